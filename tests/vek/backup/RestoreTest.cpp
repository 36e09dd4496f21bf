// The restore engine's reading of a backup's XML: dates day first whatever the locale, an unreadable date becoming
// today with its log line, unknown elements ignored, a record breaking a key logged while the rest is restored,
// Sequence taking JobNo where missing; and the member name of a catalogue's path, Windows paths included.

#include "tests/lib/ovddf/SchemaFixture.h"
#include "platform/rtl/TextFiles.h"
#include "platform/rtl/Win1252.h"
#include "platform/db/WriteFaults.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/LyingZip.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/support/KilledChild.h"
#include "platform/db/FileReplace.h"
#include "tests/platform/volumes/FakeVolumes.h"
#include "tests/vek/backup/BackupRegister.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/backup/Restore.h"
#include "vek/backup/pt_Globals.h"
#include "vek/db/BulkTables.h"
#include "tests/vek/backup/BackupTestData.h"
#include "vek/backup/Backup.h"
#include "vek/base/Registry.h"
#include "vek/clients/ClientScreenSwitch.h"
#include "vek/clients/ClientSwitch.h"
#include "vek/clients/MultiClient.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Version.h"

#include <QDirIterator>

#include <chrono>
#include <QFile>

#include <sqlite3.h>
#include <sys/stat.h>
#include <zip.h>

#include <gtest/gtest.h>

namespace {

// Returns one string per result row, columns joined by "|", so a table's content can be compared
// as a plain list. It opens its own read-only connection to the file on disk, outside the
// program's data layer, so the tests judge what was really written and cannot alter it by looking.
QStringList FileRows(const QString &File, const char *Sql)
{
    QStringList rows;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(File.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    // A missing file, an unreadable one or bad SQL ends up here, and the database's message
    // becomes the only row. The comparison in the test then fails showing the reason instead of an
    // empty list that could pass for "no rows".
    if (sqlite3_prepare_v2(db, Sql, -1, &st, nullptr) != SQLITE_OK)
        rows << QString::fromUtf8(sqlite3_errmsg(db));
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        QStringList columns;
        // A NULL column gives a null pointer from SQLite, which becomes an empty string: a crop 2
        // named Oats with no yield reads "2|Oats|". NULL and empty text therefore look alike in
        // these lists.
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            columns << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
        rows << columns.join(u'|');
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

TEST(RestoreNames, TheMemberOfACataloguePathIsItsFileNameWhicheverTheSeparator)
{
    // Each case gives a path as a catalogue may hold it and the member expected: folders cut at
    // either separator, the extension dropped, "KRN " put before and ".xml" after. The third path
    // mixes both separators and climbs upwards, yet gives just "KRN Mapping.xml"; the letter case
    // of the name is kept, as in CLIENT7.
    const struct {
        const char *Path, *Member;
    } cases[] = {{"C:\\Program Files\\VEK\\Clients\\CLIENT7.MDB", "KRN CLIENT7.xml"},
                 {"/home/jo/Documents/VEK/VEK.mdb", "KRN VEK.xml"},
                 {"..\\..\\evil/..\\Mapping.mdb", "KRN Mapping.xml"},
                 {"NoExtension", "KRN NoExtension.xml"}};
    for (const auto &c : cases)
        EXPECT_EQ(Restore::MemberNameOfPath(QString::fromLatin1(c.Path)), QString::fromLatin1(c.Member)) << c.Path;
}

TEST(RestoreDates, ABackupsDatesReadDayFirstUnderEveryShortDateFormat)
{
    // The format settings are shared by the whole process, so the old value is put back on the
    // last line. The checks in between are EXPECTs, which carry on after a failure; an ASSERT
    // would return early and leave the changed format to later tests.
    auto &fs = SysUtils::FormatSettings();
    const QString saved = fs.ShortDateFormat;
    const TDateTime march5 = SysUtils::EncodeDate(2026, 3, 5);
    // A TDateTime counts days, so a time of day is a fraction of one: 13:04:05 is 46800 + 240 + 5
    // = 47045 seconds, and 47045 / 86400 is about 0.5445. Added to march5 it gives the date with
    // its time.
    const double oneOhFour = (13 * 3600 + 4 * 60 + 5) / 86400.0;
    // The accepted texts cover day-first dates, with and without a time, the ISO form and a bare
    // time, which yields the fraction alone. The refused ones are a day the month does not have,
    // an hour past 23 and plain words; for those the value is not looked at.
    const struct {
        const char *Text;
        int Type;
        bool Read;
        double Value;
    } cases[] = {{"05/03/2026", ftDate, true, march5},
                 {"05/03/2026 13:04:05", ftDateTime, true, march5 + oneOhFour},
                 {"2026-03-05T13:04:05", ftDateTime, true, march5 + oneOhFour},
                 {"13:04:05", ftTime, true, oneOhFour},
                 {"31/02/2026", ftDate, false, 0},
                 {"05/03/2026 25:00:00", ftDateTime, false, 0},
                 {"not a date", ftDate, false, 0}};
    // The second format is the one that matters: a reader that followed it would take 05/03/2026
    // as 3 May, and march5 would not match.
    for (const char *format : {"dd/mm/yyyy", "M/d/yyyy"}) {
        fs.ShortDateFormat = QString::fromLatin1(format);
        for (const auto &c : cases) {
            TDateTime value = 0;
            EXPECT_EQ(Restore::ReadBackupDate(QString::fromLatin1(c.Text), c.Type, value), c.Read) << format << " " << c.Text;
            if (c.Read) {
                // The tolerance of 1e-6 of a day is about 0.09 seconds, enough for rounding of the
                // fraction but far less than one second, so a lost second still fails.
                EXPECT_NEAR(value, c.Value, 1e-6) << format << " " << c.Text;
            }
        }
    }
    fs.ShortDateFormat = saved;
}

// Drives the filling step alone, without archive, targets or screens: an XML file written by the
// test goes into an empty database made from the schema. The fixture's table list decides which
// elements of that XML count as tables.
class RestoreFill : public TBackupRegister {
protected:
    void SetUp() override
    {
        TBackupRegister::SetUp();
        GlobalFileIO::CreateGlobalFileIO();
        Mdb = Dir() + QStringLiteral("/new.mdb");
        SchemaFixture::CreateDatabase(QStringLiteral("VEK"), Mdb);
        Xml = Dir() + QStringLiteral("/KRN client.xml");
        // The tables a restore takes: those of the program's table list.
        Exec(QStringLiteral("DELETE FROM TableList WHERE TableName IN ('CropNames', 'LS_MobStats')"), QStringLiteral("VEKQueriesLocal"));
        Exec(QStringLiteral("INSERT INTO TableList (TableName) VALUES ('CropNames')"), QStringLiteral("VEKQueriesLocal"));
        Exec(QStringLiteral("INSERT INTO TableList (TableName) VALUES ('LS_MobStats')"), QStringLiteral("VEKQueriesLocal"));
        // The list was just changed by direct SQL, behind the back of the code that caches it, so
        // the caches are emptied to have the fill see the two tables named above.
        dbUtil::ClearTableListCaches();
    }
    void TearDown() override
    {
        // Taken down before the base class, in the reverse of SetUp, since these services were
        // created on top of the register that the base provides.
        GlobalFileIO::FreeGlobalFileIO();
        pt_Globals::FreePT_DBTools();
        TBackupRegister::TearDown();
    }
    // Wraps the given lines in the declaration, root and tables elements and overwrites Xml, so a
    // test writes just the table elements. The fill reads from that same path.
    void WriteXml(const QStringList &Tables)
    {
        TextFiles::WriteAllLines(Xml, QStringList{QStringLiteral("<?xml version=\"1.0\"?>"), QStringLiteral("<root>"),
                                                  QStringLiteral("  <tables>")} +
                                          Tables + QStringList{QStringLiteral("  </tables>"), QStringLiteral("</root>")});
    }
    // The database being filled and the XML it is filled from, both in the test's own folder;
    // SetUp sets the paths, and the XML exists only once a test has written it.
    QString Mdb, Xml;
};

TEST_F(RestoreFill, RecordsAreStoredFieldByFieldAndAFailingOneIsLoggedAlone)
{
    // The first record carries escaped text, an unknown column and a decimal number. Further down,
    // the first LS_MobStats record has no Sequence and should get its JobNo, 77, while the second
    // has its own 5 that must not be overwritten, along with a date that does not exist.
    WriteXml({QStringLiteral("    <CropNames>"),
              QStringLiteral("      <record>"), QStringLiteral("        <ClientID>1</ClientID>"),
              QStringLiteral("        <CropID>1</CropID>"), QStringLiteral("        <CropName>Wheat &amp; &lt;Barley&gt;</CropName>"),
              QStringLiteral("        <NoSuchColumn>ignored</NoSuchColumn>"),
              QStringLiteral("        <PotentialYieldGS>1.25</PotentialYieldGS>"), QStringLiteral("      </record>"),
              // The same key again: logged, the records after it still restored.
              QStringLiteral("      <record>"), QStringLiteral("        <CropID>1</CropID>"),
              QStringLiteral("        <CropName>Twice</CropName>"), QStringLiteral("      </record>"),
              QStringLiteral("      <record>"), QStringLiteral("        <CropID>2</CropID>"),
              QStringLiteral("        <CropName>Oats</CropName>"), QStringLiteral("      </record>"),
              QStringLiteral("    </CropNames>"),
              QStringLiteral("    <NotATableOfThisProgram>"), QStringLiteral("      <record>"),
              QStringLiteral("        <X>1</X>"), QStringLiteral("      </record>"), QStringLiteral("    </NotATableOfThisProgram>"),
              QStringLiteral("    <LS_MobStats>"),
              QStringLiteral("      <record>"), QStringLiteral("        <JobNo>77</JobNo>"),
              QStringLiteral("        <TheDate>05/03/2026</TheDate>"), QStringLiteral("      </record>"),
              QStringLiteral("      <record>"), QStringLiteral("        <JobNo>78</JobNo>"),
              QStringLiteral("        <Sequence>5</Sequence>"), QStringLiteral("        <TheDate>31/02/2026</TheDate>"),
              QStringLiteral("      </record>"),
              QStringLiteral("    </LS_MobStats>")});
    auto &fs = SysUtils::FormatSettings();
    const QString saved = fs.ShortDateFormat;
    // Month first on purpose: if the fill read dates by the user's format, 05/03/2026 would be
    // stored as 3 May instead of 5 March.
    fs.ShortDateFormat = QStringLiteral("M/d/yyyy");
    Restore::TRestoreRun run;
    const bool filled = run.FillMDBFromXMLFile(Xml, Mdb, false);
    // Put back before the ASSERT below, which would leave the function on failure and pass the
    // changed format on to later tests.
    fs.ShortDateFormat = saved;
    ASSERT_TRUE(filled);
    // Crop 1 keeps the name of its first record, so the repeated key did not overwrite it, and
    // crop 2 shows that the fill went on afterwards. Crop 2 has no yield element, hence the empty
    // last column.
    EXPECT_EQ(FileRows(Mdb, "SELECT CropID, CropName, PotentialYieldGS FROM CropNames ORDER BY CropID"),
              QStringList({QStringLiteral("1|Wheat & <Barley>|1.25"), QStringLiteral("2|Oats|")}));
    const qint64 march5 = qint64(SysUtils::EncodeDate(2026, 3, 5));
    const qint64 today = qint64(SysUtils::Date());
    // Dates are compared as whole day numbers: the cast drops a fraction, and both expected values
    // are cut to integers in the same way.
    EXPECT_EQ(FileRows(Mdb, "SELECT JobNo, Sequence, CAST(TheDate AS INTEGER) FROM LS_MobStats ORDER BY JobNo"),
              QStringList({QStringLiteral("77|77|") + QString::number(march5),
                           QStringLiteral("78|5|") + QString::number(today)}));
    // Fatal because the next checks index the log. Two entries are expected: the repeated key and
    // the unreadable date. The unknown column, the unknown table and the missing Sequence leave no
    // line.
    ASSERT_EQ(run.ErrorLog.size(), 2) << run.ErrorLog.join(u'\n').toStdString();
    // Just the start is compared: table, the record's fields as given in the XML, and the
    // function. The rest of the entry is left open.
    EXPECT_TRUE(run.ErrorLog[0].startsWith(QStringLiteral("CropNames : CropID = 1, CropName = Twice, Function : "
                                                         "FillMDBFromXMLFile() ")))
        << run.ErrorLog[0].toStdString();
    EXPECT_EQ(run.ErrorLog[1], QStringLiteral("LS_MobStats : TheDate = 31/02/2026 (unreadable date, today's date stored instead)"));
}

// Two ways for a fill to report that it is not complete: XML with no tables element, and a fill
// that finds the service already cancelled. In the second case the XML is good, so the empty table
// at the end is due to the abort alone.
TEST_F(RestoreFill, AFileWithoutTablesOrAnAbortedFillIsNotComplete)
{
    TextFiles::WriteAllLines(Xml, {QStringLiteral("<?xml version=\"1.0\"?>"), QStringLiteral("<root>"), QStringLiteral("</root>")});
    Restore::TRestoreRun run;
    EXPECT_FALSE(run.FillMDBFromXMLFile(Xml, Mdb, false));
    WriteXml({QStringLiteral("    <CropNames>"), QStringLiteral("      <record>"), QStringLiteral("        <CropID>3</CropID>"),
              QStringLiteral("      </record>"), QStringLiteral("    </CropNames>")});
    GlobalFileIO::fmGlobalFileIO()->Cancelled = true;
    EXPECT_FALSE(run.FillMDBFromXMLFile(Xml, Mdb, false));
    EXPECT_EQ(FileRows(Mdb, "SELECT Count(*) FROM CropNames"), QStringList({QStringLiteral("0")}));
}

} // namespace

namespace {

// The datasets' files backed up into Zip by the backup writer (its catalogue edited first when Edit is given), and
// the catalogue read back as the selection screen leaves it for the restore; false when the backup failed.
bool BackUp(const QString &Zip, const QList<pt_Globals::TClientObj> &Datasets,
            const std::function<void(QStringList &)> &Edit = {})
{
    // Filled in by WriteBackupInf with the path of the catalogue it writes; the lines below read,
    // edit and pack the file at that path.
    QString catalogue;
    pt_Globals::WriteBackupInf(Datasets, catalogue);
    // The edit has to come between writing the catalogue and packing it, so that the archive and
    // the later read-back both see the changed lines. Tests use it to give the backup another
    // version or data type.
    if (Edit) {
        QStringList lines = TextFiles::ReadAllLines(catalogue);
        Edit(lines);
        TextFiles::WriteAllLines(catalogue, lines);
    }
    GlobalFileIO::fmGlobalFileIO()->CatalogueFile = catalogue;
    Backup::TBackupRun backup;
    backup.OperationName = backup.StepCaption = QStringLiteral("Backup");
    backup.ZipFileName = Zip;
    // An archive left by an earlier call under the same name is removed first; some tests back up
    // to one path twice and must get only the second backup's content.
    QFile::remove(Zip);
    // The catalogue goes in first, as a file with no dataset attached. The datasets follow, each
    // with the path the register gives for its client; the flag picks the maps' file instead of
    // the data file.
    backup.DatabaseFiles = {Backup::TDatabaseFile{catalogue, {}}};
    for (const pt_Globals::TClientObj &d : Datasets)
        backup.DatabaseFiles << Backup::TDatabaseFile{MultiClient::GetDBPathForClientID(d.ID, d.Kind == pt_Globals::dkMapping), d};
    // The backup reports success as 0, turned here into true. The catalogue is read back even
    // after a failure, and the caller gets the backup's own result.
    const bool done = backup.DoXMLZIPBackup() == 0;
    TDateTime when = 0;
    bool client = false, multi = false;
    int version = 0;
    double backupVersion = 0;
    // The values read into these variables are dropped; the call is made for the state that
    // reading the catalogue leaves behind for the restore.
    pt_Globals::ReadBackupInf(catalogue, when, client, multi, version, backupVersion);
    return done;
}

// A register with two clients backed up, then restored onto the existing client and as a new one.
class RestoreRun : public TBackupRegister {
protected:
    void SetUp() override
    {
        TBackupRegister::SetUp();
        // These rows go in before the register's client file is copied below, so both copies hold
        // them. The quotes in the crop name make its way through the XML part of what the tests
        // compare.
        InsertRow(QStringLiteral("CropNames"), {{"ClientID", 7}, {"CropID", 9}, {"CropName", QStringLiteral("Canola \"7\"")}});
        InsertRow(QStringLiteral("Formulae"), {{"ClientID", 7}, {"GUID", QStringLiteral("{GUID-OF-7}")}});
        ASSERT_TRUE(QFile::copy(ClientFile(), Data + QStringLiteral("VEK.mdb")));
        ASSERT_TRUE(QFile::copy(ClientFile(), Data + QStringLiteral("Clients/CLIENT7.mdb")));
        SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), Data + QStringLiteral("Mapping.mdb"));
        SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), Data + QStringLiteral("Clients/MAP7.mdb"));
        // The register's row for client 7 gets the identity that the Formulae row of its file
        // holds, so the two agree before anything is restored.
        Exec(QStringLiteral("UPDATE ClientBudget SET [GUID] = '{GUID-OF-7}' WHERE ID = 7"), QStringLiteral("VEKCBLocal"));
        Exec(QStringLiteral("DELETE FROM TableList WHERE TableName IN ('CropNames', 'Formulae')"), QStringLiteral("VEKQueriesLocal"));
        Exec(QStringLiteral("INSERT INTO TableList (TableName) VALUES ('CropNames')"), QStringLiteral("VEKQueriesLocal"));
        Exec(QStringLiteral("INSERT INTO TableList (TableName) VALUES ('Formulae')"), QStringLiteral("VEKQueriesLocal"));
        dbUtil::ClearTableListCaches();
        // The program's folder with its schema-made templates of a new database.
        QDir().mkpath(Dir() + QStringLiteral("/program/Template"));
        // New databases are made from templates under the program folder, so it is pointed at one
        // in the test's own folder and filled with templates made from the schema just below.
        Global::SetProgramFolder(Dir() + QStringLiteral("/program/"));
        SchemaFixture::CreateDatabase(QStringLiteral("VEK"), Dir() + QStringLiteral("/program/Template/VEK.mdb"));
        SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), Dir() + QStringLiteral("/program/Template/Mapping.mdb"));
        GlobalFileIO::CreateGlobalFileIO();
        // A fixed identity in place of a generated one lets a test name the exact GUID that a new
        // client must receive, in the register and in its file.
        Restore::IdentitySource().GUID = [] { return QStringLiteral("{NEW-GUID}"); };
        // Stands in for switching the program to another client: it notes the client asked for and
        // reports that it opened. Switches thus shows which clients were opened, and in what
        // order.
        Registry::Entry<ClientScreenSwitch::TSwitcher>() = [this](int ID, TSwitchOptions, TValidateOptions, TProgress *, bool) {
            Switches << ID;
            return true;
        };
        // The backup of client 7 and its maps.
        Zip = Dir() + QStringLiteral("/backup.zip");
        // Last, because the backup must hold the state built above. A fatal failure in SetUp keeps
        // the test body from running, so no test works with a missing archive.
        ASSERT_TRUE(BackUp(Zip, {{QStringLiteral("c"), 7, pt_Globals::dkClient}, {QStringLiteral("d"), 7, pt_Globals::dkMapping}}));
    }
    void TearDown() override
    {
        // These entries outlive the fixture and the switcher refers to it, so they are emptied
        // before the object goes; a later call would otherwise use a destroyed fixture.
        Registry::Entry<ClientScreenSwitch::TSwitcher>() = nullptr;
        Registry::Entry<Restore::TAskTarget>() = nullptr;
        // The real generator goes back in, since the identity source is shared and later tests
        // would otherwise hand out one GUID repeatedly.
        Restore::IdentitySource().GUID = [] { return MultiClient::CreateGUIDString(); };
        Global::SetProgramFolder(QString());
        GlobalFileIO::FreeGlobalFileIO();
        pt_Globals::FreePT_DBTools();
        TBackupRegister::TearDown();
    }
    // The path of the archive holding client 7's data and maps; some tests back up again to the
    // same path.
    QString Zip;
    QList<int> Switches;
};

// Two runs over one archive. The first finds its target by the dataset's name and must keep the
// client's identity; the second is told to create a client and must give it a new identity, in the
// register and inside the file alike.
TEST_F(RestoreRun, TheBackupGoesOntoItsClientOrAsANewOneKeepingOrGivingTheIdentity)
{
    const QString client7 = Data + QStringLiteral("Clients/CLIENT7.mdb");
    // Changed after the backup.
    EXPECT_EQ(FileRows(client7, "SELECT Count(*) FROM CropNames"), QStringList({QStringLiteral("1")}));
    {
        sqlite3 *db = nullptr;
        sqlite3_open(client7.toUtf8().constData(), &db);
        // One row altered and one added after the backup: a restore that merged instead of
        // replacing would leave crop 10 behind, and one that skipped existing keys would leave the
        // name 'changed'.
        sqlite3_exec(db, "UPDATE CropNames SET CropName = 'changed'; INSERT INTO CropNames (ClientID, CropID, CropName) "
                         "VALUES (7, 10, 'later')", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    Restore::TRestoreRun run;
    run.FileName = Zip;
    // A dataset is asked for by its client's name and a kind, 1 for the client's data and 2 for
    // its maps. The same name appears twice because both belong to one client.
    run.Datasets = {{QStringLiteral("Smith & Sons"), 1}, {QStringLiteral("Smith & Sons"), 2}};
    run.AutoReplaceCreate = true;
    // DoRestore does the whole job, from unpacking through building and placing the files to
    // switching clients. On failure the trapped errors are printed, as the bare false would not
    // tell why.
    ASSERT_TRUE(run.DoRestore()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
    EXPECT_EQ(FileRows(client7, "SELECT CropID, CropName FROM CropNames"), QStringList({QStringLiteral("9|Canola \"7\"")}));
    EXPECT_EQ(FileRows(client7, "SELECT [GUID] FROM Formulae"), QStringList({QStringLiteral("{GUID-OF-7}")}));
    EXPECT_EQ(FileRows(client7, "PRAGMA integrity_check"), QStringList({QStringLiteral("ok")}));
    // Made from the schema, the restored file is marked so: the switch does not upgrade it again.
    EXPECT_EQ(FileRows(client7, "SELECT ClientID, Value1 FROM Config WHERE [Domain] = 'VEK6DB'"),
              QStringList({QStringLiteral("-2|1")}));
    // Opened and left again; no file of the run left beside the data.
    EXPECT_EQ(Switches, QList<int>({7, 1}));
    // The patterns match the working copies and the set-aside old files that a replacement makes
    // beside its target; none may be left once the run is over.
    EXPECT_EQ(QDir(Data + QStringLiteral("Clients")).entryList({QStringLiteral("*.vekcopy-*"), QStringLiteral("*.old*")}),
              QStringList());
    EXPECT_EQ(QDir(GlobalFileIO::fmGlobalFileIO()->PrivateFolder()).entryList(QDir::Files), QStringList());

    // As a new client named in the target dialog: registered with a GUID of its own (not the client of the backup's
    // name), its maps following it.
    Registry::Entry<Restore::TAskTarget>() = [](const QString &, const QString &, int, QString &File, QString &Name) {
        // Stands in for the target dialog: a name not yet in the register and a file name reserved
        // for a new client, with true meaning that the user went ahead.
        Name = QStringLiteral("New Farm");
        pt_Globals::GetNewClientDBFileName(pt_Globals::dkClient, false, File);
        return true;
    };
    // Cleared so that the final check sees the second run's switches alone.
    Switches.clear();
    Restore::TRestoreRun asNew;
    asNew.FileName = Zip;
    asNew.Datasets = {{QStringLiteral("Smith & Sons"), 1}, {QStringLiteral("Smith & Sons"), 2}};
    ASSERT_TRUE(asNew.DoRestore()) << Shell.TrapTexts().join(u'\n').toStdString();
    TovQuery reg;
    reg.SetDatabaseName(QStringLiteral("VEKCBLocal"));
    reg.SetSQL(QStringLiteral("SELECT ID, ParentMDB, ChildMDB, ChildType, [GUID] FROM ClientBudget WHERE ChildName = 'New Farm'"));
    reg.Open();
    ASSERT_FALSE(reg.Eof());
    const int id = reg.FieldByName(QStringLiteral("ID"))->AsInteger();
    // Clients 7 and 8 are in the register already, so a larger number shows that a new row was
    // made and not an existing one taken over.
    EXPECT_GT(id, 8);
    EXPECT_EQ(reg.FieldByName(QStringLiteral("ParentMDB"))->AsString(), QStringLiteral("VEK.MDB"));
    const QString file = MultiClient::GetDBPathForClientID(id);
    // The register holds the bare file name in capitals, whatever the case on disk, so the
    // expected value is raised to capitals as well.
    EXPECT_EQ(reg.FieldByName(QStringLiteral("ChildMDB"))->AsString(), QFileInfo(file).fileName().toUpper());
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("CLIENT")));
    EXPECT_EQ(reg.FieldByName(QStringLiteral("ChildType"))->AsString(), QStringLiteral("CLIENT"));
    EXPECT_EQ(reg.FieldByName(QStringLiteral("GUID"))->AsString(), QStringLiteral("{NEW-GUID}"));
    EXPECT_EQ(FileRows(file, "SELECT CropID, CropName FROM CropNames"), QStringList({QStringLiteral("9|Canola \"7\"")}));
    // The backup carried {GUID-OF-7}; had it stayed, two clients would share one identity. The
    // file must hold the same new value as the register row.
    EXPECT_EQ(FileRows(file, "SELECT [GUID] FROM Formulae"), QStringList({QStringLiteral("{NEW-GUID}")}));
    // The maps were backed up as client 7's. They must land at the path that belongs to the new
    // client, though the dialog answered for the data file only.
    EXPECT_TRUE(QFile::exists(MultiClient::GetMappingDBPathForClientID(id)));
    EXPECT_EQ(Switches, QList<int>({id, 1}));
}

} // namespace

namespace {

// Abort pressed while the client's maps are read, after its data was: neither file is touched. Pressed once every
// file is in place (while the first dataset is switched to), it is too late: they all stay restored.
TEST_F(RestoreRun, AnAbortBeforeTheFilesGoInPlaceTouchesNoneAndAfterItKeepsThemAll)
{
    const QString client7 = Data + QStringLiteral("Clients/CLIENT7.mdb");
    const QString maps7 = Data + QStringLiteral("Clients/MAP7.mdb");
    {
        sqlite3 *db = nullptr;
        sqlite3_open(client7.toUtf8().constData(), &db);
        // Marks the data as changed since the backup; 'changed' after a run means the old file is
        // in place, the original name means the restored one.
        sqlite3_exec(db, "UPDATE CropNames SET CropName = 'changed'", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        sqlite3_open(maps7.toUtf8().constData(), &db);
        // A table the schema does not have marks the old maps file, as a file built by the restore
        // cannot contain it. Its presence later tells the old file from the restored one.
        sqlite3_exec(db, "CREATE TABLE OnlyInTheOldFile (x)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    QFile before(maps7);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    // The bytes are taken after the marker table was added and the connection closed, so they are
    // the exact state that the aborted run must leave.
    const QByteArray mapBytes = before.readAll();
    before.close();
    {
        Restore::TRestoreRun run;
        run.FileName = Zip;
        run.Datasets = {{QStringLiteral("Smith & Sons"), 1}, {QStringLiteral("Smith & Sons"), 2}};
        run.AutoReplaceCreate = true;
        // The run announces each dataset by name, the maps with this ending. By then the client's
        // data has been dealt with but not put in place, so the abort falls between the two
        // datasets.
        run.SetDatasetName = [](const QString &Name) {
            if (Name.endsWith(QStringLiteral(" - Mapping Data")))
                GlobalFileIO::fmGlobalFileIO()->CancelArchiveOperation();
        };
        EXPECT_FALSE(run.DoRestore());
        // An abort is the user's choice: the run returns false, but without an error trap and
        // without having switched clients.
        EXPECT_EQ(Shell.TrapTexts(), QStringList());
        EXPECT_EQ(Switches, QList<int>());
        EXPECT_EQ(FileRows(client7, "SELECT CropName FROM CropNames"), QStringList({QStringLiteral("changed")}));
        QFile after(maps7);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), mapBytes);
        EXPECT_EQ(QDir(GlobalFileIO::fmGlobalFileIO()->PrivateFolder()).entryList(QDir::Files), QStringList());
        // The journal records a replacement under way; after a run that replaced nothing, none may
        // remain for the next start to act on.
        EXPECT_FALSE(QFile::exists(Restore::JournalFile()));
    }
    // Switching comes after the files are in place, so pressing abort here tests the late case.
    // The switch itself still reports success.
    Registry::Entry<ClientScreenSwitch::TSwitcher>() = [](int, TSwitchOptions, TValidateOptions, TProgress *, bool) {
        GlobalFileIO::fmGlobalFileIO()->CancelArchiveOperation();
        return true;
    };
    Restore::TRestoreRun run;
    run.FileName = Zip;
    run.Datasets = {{QStringLiteral("Smith & Sons"), 1}, {QStringLiteral("Smith & Sons"), 2}};
    run.AutoReplaceCreate = true;
    // True in spite of the abort. This run uses the same service object that the first run
    // cancelled, so it also shows that an earlier abort does not carry over.
    EXPECT_TRUE(run.DoRestore());
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
    EXPECT_EQ(FileRows(client7, "SELECT CropName FROM CropNames"), QStringList({QStringLiteral("Canola \"7\"")}));
    // The marker table is gone, so the maps were replaced too, and not just the client's data.
    EXPECT_EQ(FileRows(maps7, "SELECT Count(*) FROM sqlite_master WHERE name = 'OnlyInTheOldFile'"),
              QStringList({QStringLiteral("0")}));
    EXPECT_EQ(QDir(GlobalFileIO::fmGlobalFileIO()->PrivateFolder()).entryList(QDir::Files), QStringList());
    EXPECT_FALSE(QFile::exists(Restore::JournalFile()));
}

} // namespace

namespace {

// A switch that cannot open the restored file puts the old one back in its place, and the run says so.
TEST_F(RestoreRun, ASwitchThatCannotOpenTheRestoredFilePutsTheOldOneBack)
{
    const QString client7 = Data + QStringLiteral("Clients/CLIENT7.mdb");
    {
        sqlite3 *db = nullptr;
        sqlite3_open(client7.toUtf8().constData(), &db);
        sqlite3_exec(db, "UPDATE CropNames SET CropName = 'kept'", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // Client 7 is refused and other clients open, so the run can still leave for client 1 after
    // the failure.
    Registry::Entry<ClientScreenSwitch::TSwitcher>() = [this](int ID, TSwitchOptions, TValidateOptions, TProgress *, bool) {
        Switches << ID;
        return ID != 7;
    };
    Restore::TRestoreRun run;
    run.FileName = Zip;
    run.Datasets = {{QStringLiteral("Smith & Sons"), 1}};
    run.AutoReplaceCreate = true;
    EXPECT_FALSE(run.DoRestore());
    // Client 7 is tried first, fails, and the run then goes to client 1, as it does after a
    // successful restore.
    EXPECT_EQ(Switches, QList<int>({7, 1}));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QStringLiteral("Unable to copy file ..."))) << Shell.Messages[0].Text.toStdString();
    // 'kept' was written after the backup, so it can only come from the old file having been put
    // back; the integrity check that follows shows that it came back whole.
    EXPECT_EQ(FileRows(client7, "SELECT CropName FROM CropNames"), QStringList({QStringLiteral("kept")}));
    EXPECT_EQ(FileRows(client7, "PRAGMA integrity_check"), QStringList({QStringLiteral("ok")}));
    EXPECT_EQ(QDir(Data + QStringLiteral("Clients")).entryList({QStringLiteral("*.vekcopy-*"), QStringLiteral("*.old*")}),
              QStringList());

    // Restored as a new client whose file cannot be opened: neither its file nor its register row stays.
    QString file;
    // The lambda also hands the chosen path to the test through the reference, since the new
    // file's name is not known beforehand and is needed to check that the file is gone.
    Registry::Entry<Restore::TAskTarget>() = [&file](const QString &, const QString &, int, QString &File, QString &Name) {
        Name = QStringLiteral("New Farm");
        pt_Globals::GetNewClientDBFileName(pt_Globals::dkClient, false, File);
        file = File;
        return true;
    };
    // The new client's number is not known in advance, so the rule is turned round: everything but
    // client 1 is refused.
    Registry::Entry<ClientScreenSwitch::TSwitcher>() = [this](int ID, TSwitchOptions, TValidateOptions, TProgress *, bool) {
        Switches << ID;
        return ID == 1;
    };
    Shell.Messages.clear();
    Restore::TRestoreRun asNew;
    asNew.FileName = Zip;
    asNew.Datasets = {{QStringLiteral("Smith & Sons"), 1}};
    EXPECT_FALSE(asNew.DoRestore());
    ASSERT_EQ(Shell.Messages.size(), 1);
    // Shows that the target question was really asked. With an empty path the next check would
    // pass without having tested anything.
    EXPECT_FALSE(file.isEmpty());
    EXPECT_FALSE(QFile::exists(file));
    TovQuery reg;
    reg.SetDatabaseName(QStringLiteral("VEKCBLocal"));
    reg.SetSQL(QStringLiteral("SELECT Count(*) FROM ClientBudget WHERE ChildName = 'New Farm'"));
    reg.Open();
    EXPECT_EQ(reg.Field(0)->AsInteger(), 0);
}

} // namespace

namespace {

// A target logged out after the backup was taken asks first; No leaves it byte for byte, Yes restores it.
TEST_F(RestoreRun, ALoggedOutTargetIsOverwrittenOnlyWhenTheUserAgrees)
{
    const QString client7 = Data + QStringLiteral("Clients/CLIENT7.mdb");
    {
        sqlite3 *db = nullptr;
        sqlite3_open(client7.toUtf8().constData(), &db);
        // Puts the target in the logged-out state after the backup was made, with two log entries
        // of different times, and marks its data with 'remote edits'. The archive knows nothing of
        // this, so the warning has to come from the target itself.
        sqlite3_exec(db, "UPDATE CropNames SET CropName = 'remote edits'; "
                         "INSERT INTO Config ([Domain], Value1) VALUES ('LoggedOut', 'T'); "
                         "INSERT INTO BackupLog (ClientID, LastPrimaryID, LoggedIn, DateTimeLoggedOut) VALUES (7, 20, 0, 1.0); "
                         "INSERT INTO BackupLog (ClientID, LastPrimaryID, LoggedIn, DateTimeLoggedOut) VALUES (7, 500, 0, 2.0)",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    QFile f(client7);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Whole bytes and not a query, because a refusal must leave the file untouched in every
    // respect, its log rows included.
    const QByteArray before = f.readAll();
    f.close();
    Version::Flags().UseDataMerging = true;
    // No has to come first: it leaves the target logged out and marked, which is the very state
    // that the Yes pass starts from. The other way round, the file would already be overwritten.
    for (const int answer : {int(VekMessage::mrNo), int(VekMessage::mrYes)}) {
        Shell.Messages.clear();
        // The answer is queued ahead, since the message box is answered inside DoRestore with
        // nobody there to press a button.
        Shell.MessageAnswers = {answer};
        Restore::TRestoreRun run;
        run.FileName = Zip;
        run.Datasets = {{QStringLiteral("Smith & Sons"), 1}};
        run.AutoReplaceCreate = true;
        // The run's result follows the answer: true for Yes, false for No.
        EXPECT_EQ(run.DoRestore(), answer == VekMessage::mrYes);
        ASSERT_FALSE(Shell.Messages.isEmpty());
        EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Warning"));
        EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QStringLiteral("The Dataset you about to overwrite is currently Logged Out.")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        if (answer == VekMessage::mrNo)
            EXPECT_EQ(f.readAll(), before);
        else
            EXPECT_EQ(FileRows(client7, "SELECT CropName FROM CropNames"), QStringList({QStringLiteral("Canola \"7\"")}));
        f.close();
    }
}

} // namespace

namespace {

// A restore of one subset starts from the target's data: the subset's and the system tables take the backup's rows,
// every other table keeps the target's.
TEST_F(RestoreRun, APartialRestoreReplacesOnlyTheChosenSubsetAndTheSystemTables)
{
    // Flags the table as part of a backup and of the crop subset; -1 is the true value of the old
    // database format. The next update does the same for Formulae, as a system table.
    Exec(QStringLiteral("UPDATE TableList SET IsBackup = -1, IsCrop = -1 WHERE TableName = 'CropNames'"),
         QStringLiteral("VEKQueriesLocal"));
    Exec(QStringLiteral("UPDATE TableList SET IsBackup = -1, IsSystem = -1 WHERE TableName = 'Formulae'"),
         QStringLiteral("VEKQueriesLocal"));
    const QString client7 = Data + QStringLiteral("Clients/CLIENT7.mdb");
    {
        sqlite3 *db = nullptr;
        sqlite3_open(client7.toUtf8().constData(), &db);
        // Two changes with opposite fates: the crop name lies in the chosen subset and must be
        // replaced, while the unit lies outside it and does not exist in the backup, so it
        // survives only if the run starts from the target's own data.
        sqlite3_exec(db, "UPDATE CropNames SET CropName = 'changed'; "
                         "INSERT INTO Units (UnitID, Unit) VALUES (990, 'kept unit')",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    Restore::TRestoreRun run;
    run.FileName = Zip;
    run.Datasets = {{QStringLiteral("Smith & Sons"), 1}};
    run.AutoReplaceCreate = true;
    // With RestoreAll off, the subset switches decide; this one selects the tables flagged IsCrop.
    run.RestoreAll = false;
    run.PaddocksAndCrops = true;
    ASSERT_TRUE(run.DoRestore()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The run's list holds the system table first and then the subset's, in lower case. Units is
    // not in it, which is why its row stays.
    EXPECT_EQ(run.TablesToCopy, QStringList({QStringLiteral("formulae"), QStringLiteral("cropnames")}));
    EXPECT_EQ(FileRows(client7, "SELECT CropName FROM CropNames"), QStringList({QStringLiteral("Canola \"7\"")}));
    EXPECT_EQ(FileRows(client7, "SELECT Unit FROM Units WHERE UnitID = 990"), QStringList({QStringLiteral("kept unit")}));
    EXPECT_EQ(FileRows(client7, "SELECT [GUID] FROM Formulae"), QStringList({QStringLiteral("{GUID-OF-7}")}));
}

} // namespace

namespace {

// Changes a database file directly and fails the test with SQLite's message. It returns nothing
// because ASSERT needs that, and such a failure leaves this helper alone: the calling test goes
// on.
void RunSql(const QString &File, const char *Sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(File.toUtf8().constData(), &db), SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, Sql, nullptr, nullptr, &error);
    // The text is copied before its buffer is freed, and the connection is closed before the
    // result is checked, so a failing statement leaves neither behind.
    const QString why = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << why.toStdString();
}

// A crop QA export of season 2008 (client 8's file, its block marked as such), imported into client 7, which holds
// 2007 and 2008, with the program's own table list.
class CropQAImport : public TBackupRegister {
protected:
    void SetUp() override
    {
        TBackupRegister::SetUp();
        // The program's own table list replaces the fixture's, as the import depends on how the
        // real list flags its tables; the caches are then emptied so the new list is read.
        Exec(QStringLiteral("DELETE FROM TableList"), QStringLiteral("VEKQueriesLocal"));
        LoadSeed(QStringLiteral("VEKQueries.xml"));
        dbUtil::ClearTableListCaches();
        QDir().mkpath(Dir() + QStringLiteral("/program/Template"));
        Global::SetProgramFolder(Dir() + QStringLiteral("/program/"));
        SchemaFixture::CreateDatabase(QStringLiteral("VEK"), Dir() + QStringLiteral("/program/Template/VEK.mdb"));
        ASSERT_TRUE(QFile::copy(TestSupport::SourcePath(QStringLiteral("schema/dbSchema.xml")),
                                Dir() + QStringLiteral("/program/dbSchema.xml")));
        GlobalFileIO::CreateGlobalFileIO();
        // Opening a client always succeeds here; these tests are about the files' content and not
        // about the switching.
        Registry::Entry<ClientScreenSwitch::TSwitcher>() = [](int, TSwitchOptions, TValidateOptions, TProgress *, bool) {
            return true;
        };
        Target = Data + QStringLiteral("Clients/CLIENT7.mdb");
        Export = Data + QStringLiteral("Clients/client8.mdb");
        SchemaFixture::CreateDatabase(QStringLiteral("VEK"), Target);
        SchemaFixture::CreateDatabase(QStringLiteral("VEK"), Export);
        // Labour 100 belongs to the machinery job of 2007, labour 200 to the manual job of 2008,
        // and 300 to no job. Sprays 11 and 12 belong to the jobs of 2007 and 2008. Importing 2008
        // should thus keep 100 and 11 and drop 200, 300 and 12.
        RunSql(Target,
               "INSERT INTO CropNames (CropID, CropName) VALUES (1, 'Wheat');"
               "INSERT INTO ChemRecs (JobNo, [Year], SprayID) VALUES (1, '2007', 11), (2, '2008', 12);"
               "INSERT INTO ChemRecsSpray (SprayID, Vigour) VALUES (11, 'spray of 2007'), (12, 'spray of 2008');"
               "INSERT INTO MachRecs (JobNo, [Year], WorkRecsKey) VALUES (3, '2007', 100);"
               "INSERT INTO ManuRecs (JobNo, [Year], WorkRecsKey, ContractRecsKey) VALUES (4, '2008', 200, NULL);"
               "INSERT INTO LabrRecs (WorkRecsKey, HoursWorked) VALUES (100, 1), (200, 2), (300, 3);"
               "INSERT INTO Units (UnitID, Unit) VALUES (990, 'kept unit');"
               "INSERT INTO Formulae ([GUID]) VALUES ('{GUID-OF-7}')");
        // The CropQAExport row names the season being exported. The keys differ from the target's,
        // so a row's number tells which file it came from; CropNames has one crop more than the
        // target to show that the list is replaced.
        RunSql(Export,
               "INSERT INTO CropQAExport ([Year]) VALUES ('2008');"
               "INSERT INTO CropNames (CropID, CropName) VALUES (1, 'Wheat'), (2, 'Barley');"
               "INSERT INTO ChemRecs (JobNo, [Year], SprayID) VALUES (5, '2008', 15);"
               "INSERT INTO ChemRecsSpray (SprayID, Vigour) VALUES (15, 'exported spray');"
               "INSERT INTO ManuRecs (JobNo, [Year], WorkRecsKey) VALUES (6, '2008', 500);"
               "INSERT INTO LabrRecs (WorkRecsKey, HoursWorked) VALUES (500, 5)");
    }
    void TearDown() override
    {
        // The dialog and switch entries are shared by the process, so they are emptied here,
        // before the services and the register go.
        Registry::Entry<ClientScreenSwitch::TSwitcher>() = nullptr;
        Registry::Entry<Restore::TAskTarget>() = nullptr;
        Global::SetProgramFolder(QString());
        GlobalFileIO::FreeGlobalFileIO();
        pt_Globals::FreePT_DBTools();
        TBackupRegister::TearDown();
    }
    // The export's archive: client 8's file backed up with its block marked as a crop QA export.
    QString MakeArchive()
    {
        const QString zip = Dir() + QStringLiteral("/export.zip");
        // An ordinary backup of client 8 becomes an export by one changed word in its catalogue,
        // made before packing. Should the catalogue no longer write DataType=RECORDS, the
        // replacement finds nothing and the archive stays a plain backup.
        EXPECT_TRUE(BackUp(zip, {{QStringLiteral("c"), 8, pt_Globals::dkClient}}, [](QStringList &Lines) {
            for (QString &line : Lines)
                line.replace(QStringLiteral("DataType=RECORDS"), QStringLiteral("DataType=CROPQADATA"));
        }));
        return zip;
    }
    // Runs an import with the target dialog answered by the given file and name. The file may
    // exist or not, which decides between merging into it and making a new client from the export.
    bool Import(const QString &Zip, const QString &TargetFile, const QString &TargetName)
    {
        // The answers are captured by copy, because the entry stays registered after this function
        // returns and references to its parameters would then be dead.
        Registry::Entry<Restore::TAskTarget>() = [=, this](const QString &, const QString &, int Kind, QString &File,
                                                           QString &Name) {
            AskedKinds << Kind;
            File = TargetFile;
            Name = TargetName;
            return true;
        };
        Restore::TRestoreRun run;
        run.FileName = Zip;
        // Selects the import of crop QA data; the same number reaches the target dialog as its
        // Kind, which the first test checks through AskedKinds.
        run.Mode = 4;
        run.Datasets = {{QStringLiteral("Able Downs"), 1}};
        return run.DoRestore();
    }
    // Names the files still in the service's private folder, where the runs do their work; the
    // tests expect none after success or failure.
    QStringList LeftInPrivateFolder() const
    {
        return QDir(GlobalFileIO::fmGlobalFileIO()->PrivateFolder()).entryList(QDir::Files);
    }
    // Target is client 7's file, which takes the import, and Export is client 8's, from which the
    // archive is made. AskedKinds gathers the kind passed each time the dialog is asked.
    QString Target, Export;
    QList<int> AskedKinds;
};

TEST_F(CropQAImport, TheSeasonIsReplacedOtherSeasonsAndTheirDetailStayOrphansGo)
{
    const QString zip = MakeArchive();
    // The import may point the current data alias at its working copy, so the alias is noted here
    // and must read the same afterwards.
    const QString savedAlias = dbUtil::CurrentDataAlias;
    ASSERT_TRUE(Import(zip, Target, QStringLiteral("Smith & Sons"))) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
    EXPECT_EQ(AskedKinds, QList<int>({4}));
    // The season's records are the export's; 2007 stays with its spray detail; the spray of the replaced 2008 job
    // has lost its parent and goes.
    EXPECT_EQ(FileRows(Target, "SELECT JobNo, [Year], SprayID FROM ChemRecs ORDER BY JobNo"),
              QStringList({QStringLiteral("1|2007|11"), QStringLiteral("5|2008|15")}));
    // Spray 12 hung on job 2 of 2008, which the import replaced, so it goes with its job; 11 still
    // has its job of 2007, and 15 came with the export's job 5.
    EXPECT_EQ(FileRows(Target, "SELECT SprayID, Vigour FROM ChemRecsSpray ORDER BY SprayID"),
              QStringList({QStringLiteral("11|spray of 2007"), QStringLiteral("15|exported spray")}));
    // Labour of the other season's machinery job stays; that of the replaced manual job and the orphan go.
    EXPECT_EQ(FileRows(Target, "SELECT WorkRecsKey, HoursWorked FROM LabrRecs ORDER BY WorkRecsKey"),
              QStringList({QStringLiteral("100|1.0"), QStringLiteral("500|5.0")}));
    // Manual job 4 was of the imported season, so the export's job 6 takes its place.
    EXPECT_EQ(FileRows(Target, "SELECT JobNo FROM ManuRecs ORDER BY JobNo"), QStringList({QStringLiteral("6")}));
    // The export has no machinery jobs, and the one in the target is of 2007, outside the imported
    // season, so it stays.
    EXPECT_EQ(FileRows(Target, "SELECT JobNo FROM MachRecs"), QStringList({QStringLiteral("3")}));
    // Lists are the export's, whole; tables outside the import are the target's; the identity is kept.
    EXPECT_EQ(FileRows(Target, "SELECT CropID, CropName FROM CropNames ORDER BY CropID"),
              QStringList({QStringLiteral("1|Wheat"), QStringLiteral("2|Barley")}));
    EXPECT_EQ(FileRows(Target, "SELECT Unit FROM Units WHERE UnitID = 990"), QStringList({QStringLiteral("kept unit")}));
    // The export's file is another client's; the target must remain client 7 and not take over a
    // foreign identity.
    EXPECT_EQ(FileRows(Target, "SELECT [GUID] FROM Formulae"), QStringList({QStringLiteral("{GUID-OF-7}")}));
    // The list made again has its indexes back.
    EXPECT_FALSE(FileRows(Target, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'CropNames'").isEmpty());
    EXPECT_EQ(FileRows(Target, "PRAGMA integrity_check"), QStringList({QStringLiteral("ok")}));
    EXPECT_EQ(dbUtil::CurrentDataAlias, savedAlias);
    EXPECT_EQ(LeftInPrivateFolder(), QStringList());
}

// With no target file to merge into, the new client consists of the export's season alone, and a
// register row is added for it.
TEST_F(CropQAImport, ATargetThatDoesNotExistIsMadeFromTheExportAlone)
{
    const QString zip = MakeArchive();
    QString fresh;
    pt_Globals::GetNewClientDBFileName(pt_Globals::dkClient, false, fresh);
    // Checks the premise: the name handed out belongs to no file yet, so the import really takes
    // the path that creates one.
    ASSERT_FALSE(QFile::exists(fresh));
    ASSERT_TRUE(Import(zip, fresh, QStringLiteral("Fresh Farm"))) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(FileRows(fresh, "SELECT JobNo, [Year] FROM ChemRecs"), QStringList({QStringLiteral("5|2008")}));
    EXPECT_EQ(FileRows(fresh, "SELECT CropName FROM CropNames ORDER BY CropID"),
              QStringList({QStringLiteral("Wheat"), QStringLiteral("Barley")}));
    EXPECT_EQ(FileRows(fresh, "SELECT WorkRecsKey FROM LabrRecs"), QStringList({QStringLiteral("500")}));
    // Exactly one row: the new client is registered, and not twice.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ClientBudget WHERE ChildName = 'Fresh Farm'"),
                     QStringLiteral("VEKCBLocal")),
              QStringLiteral("1"));
    EXPECT_EQ(LeftInPrivateFolder(), QStringList());
}

TEST_F(CropQAImport, AnExportWithoutItsSeasonOrAFailedWorkCopyCancelsLeavingTheTargetAsItWas)
{
    // Removed before the archive is made, so the export arrives without a season and the import
    // cannot know which records to replace.
    RunSql(Export, "DELETE FROM CropQAExport");
    const QString zip = MakeArchive();
    QFile f(Target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared at the very end, after both failed imports. The second one aims at another file, so
    // client 7's file has to come through the pair unchanged.
    const QByteArray before = f.readAll();
    f.close();
    const QString savedAlias = dbUtil::CurrentDataAlias;
    EXPECT_FALSE(Import(zip, Target, QStringLiteral("Smith & Sons")));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Warning"));
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Import process failed\n\nNo Year in Export File!\n\nProcess Cancelled"));
    // A target that is not a database cannot be copied to work on.
    const QString broken = Data + QStringLiteral("Clients/broken.mdb");
    {
        QFile b(broken);
        ASSERT_TRUE(b.open(QIODevice::WriteOnly));
        b.write("not a database at all");
    }
    // The season is put back and the archive made anew, so the second failure can come from the
    // broken target alone and not from the export.
    RunSql(Export, "INSERT INTO CropQAExport ([Year]) VALUES ('2008')");
    Shell.Messages.clear();
    EXPECT_FALSE(Import(MakeArchive(), broken, QStringLiteral("Broken")));
    ASSERT_EQ(Shell.Messages.size(), 1);
    // The middle of the message depends on the error met, so just its fixed beginning and end are
    // compared.
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QStringLiteral("Import process failed\n\n"))) << Shell.Messages[0].Text.toStdString();
    EXPECT_TRUE(Shell.Messages[0].Text.endsWith(QStringLiteral("\n\nProcess Cancelled")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(dbUtil::CurrentDataAlias, savedAlias);
    EXPECT_EQ(LeftInPrivateFolder(), QStringList());
}

} // namespace

namespace {

// Restored maps get their one-off fix-ups while the map store is open on the restored file, before it goes in place.
// Maps backed up by an older version get that version's one-off fix-ups, run on the restored file while the map
// store is open on it, before it goes in place; maps this version backed up come back as the archive holds them.
TEST_F(RestoreRun, RestoredMapsOfAnOlderVersionAreFixedUpOnTheRestoredFileAndThisVersionsAreNot)
{
    MultiClient::TSwitchScreens &screens = Registry::Entry<MultiClient::TSwitchScreens>();
    // A copy of the whole set of hooks; the two replaced below refer to variables of the loop and
    // must not stay registered after a pass.
    const MultiClient::TSwitchScreens saved = screens;
    const QString maps7 = Data + QStringLiteral("Clients/MAP7.mdb");
    // The mapping alias is given a known path, so the check at the end of each pass can tell that
    // the run put it back after pointing it at the restored file.
    ASSERT_TRUE(Global::SetVekDBPath(Global::TVekAlias::Mapping, Data + QStringLiteral("Mapping.mdb")));
    const QString mappingBefore = Global::GetAliasPath(Global::TVekAlias::Mapping);
    for (const bool older : {true, false}) {
        SCOPED_TRACE(older ? "older" : "this version");
        // The older version exists just as text in the catalogue: 7.2.9 becomes 7.1.0 before
        // packing. The text replaced has to match the version that the backup writes; otherwise
        // nothing changes and the first pass sees no fix-ups.
        if (older)
            ASSERT_TRUE(BackUp(Zip, {{QStringLiteral("c"), 7, pt_Globals::dkClient}, {QStringLiteral("d"), 7, pt_Globals::dkMapping}},
                               [](QStringList &Lines) { Lines.replaceInStrings(QStringLiteral("Version=7.2.9"), QStringLiteral("Version=7.1.0")); }));
        else
            ASSERT_TRUE(BackUp(Zip, {{QStringLiteral("c"), 7, pt_Globals::dkClient}, {QStringLiteral("d"), 7, pt_Globals::dkMapping}}));
        // Records the calls in order, so that the comparison below covers their sequence as well
        // as their presence.
        QStringList calls;
        // The file name is taken from the alias at the moment of the call, which shows that the
        // map store is opened on the unpacked file and not on MAP7.mdb.
        screens.PrepareVEKMapping = [&] {
            calls << QStringLiteral("prepare ") + QFileInfo(Global::GetAliasPath(Global::TVekAlias::Mapping)).fileName();
        };
        screens.UnPrepareVEKMapping = [&] { calls << QStringLiteral("unprepare"); };
        Registry::Entry<Restore::TMapFixUps>() = [&] {
            const QString mapping = Global::GetAliasPath(Global::TVekAlias::Mapping);
            // Still the old target in place while the fix-ups run on the restored file.
            calls << QStringLiteral("fix-ups ") + QFileInfo(mapping).fileName() +
                         (QFileInfo(mapping).absolutePath() == QFileInfo(GlobalFileIO::fmGlobalFileIO()->PrivateFolder()).absolutePath()
                              ? QStringLiteral(" in the private folder")
                              : QString());
            // Stands in for real fix-ups by leaving a table in the file the alias points at. Found
            // later in MAP7.mdb, it proves that the file fixed up is the one that went into place.
            sqlite3 *db = nullptr;
            sqlite3_open(mapping.toUtf8().constData(), &db);
            sqlite3_exec(db, "CREATE TABLE FixedUp (x)", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        };
        Restore::TRestoreRun run;
        run.FileName = Zip;
        run.Datasets = {{QStringLiteral("Smith & Sons"), 1}, {QStringLiteral("Smith & Sons"), 2}};
        run.AutoReplaceCreate = true;
        const bool done = run.DoRestore();
        // The hooks capture this pass's variables, so they are taken out before an ASSERT can
        // leave the test.
        screens = saved;
        Registry::Entry<Restore::TMapFixUps>() = nullptr;
        ASSERT_TRUE(done) << Shell.TrapTexts().join(u'\n').toStdString();
        EXPECT_EQ(calls, older ? QStringList({QStringLiteral("prepare KRN map7.mdb"),
                                              QStringLiteral("fix-ups KRN map7.mdb in the private folder"),
                                              QStringLiteral("unprepare")})
                               : QStringList({QStringLiteral("prepare KRN map7.mdb"), QStringLiteral("unprepare")}));
        // In the second pass MAP7.mdb still holds the first pass's table when the run starts, so
        // its absence afterwards also shows that the file was replaced.
        EXPECT_EQ(FileRows(maps7, "SELECT name FROM sqlite_master WHERE name = 'FixedUp'"),
                  older ? QStringList({QStringLiteral("FixedUp")}) : QStringList());
        EXPECT_EQ(Global::GetAliasPath(Global::TVekAlias::Mapping), mappingBefore);
    }
}

} // namespace

namespace {

// An unreadable path gives a marker text and not empty bytes, so a file that vanished cannot pass
// for an empty one. Folders, which cannot be opened as files, give the marker too.
QByteArray FileBytes(const QString &Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A member of an archive read whole (found without regard to case), or written: (name, bytes, Unix mode or 0).
QByteArray ReadMember(const QString &Zip, const QString &Name)
{
    int error = 0;
    zip_t *za = zip_open(QFile::encodeName(Zip).constData(), ZIP_RDONLY, &error);
    // Ignoring case matters because tests ask for names such as "KRN CLIENT7.xml" while the stored
    // spelling may differ. An archive that did not open gives -1, and the result is then empty.
    const zip_int64_t index = za ? zip_name_locate(za, Name.toUtf8().constData(), ZIP_FL_NOCASE) : -1;
    QByteArray out;
    if (zip_file_t *f = index >= 0 ? zip_fopen_index(za, zip_uint64_t(index), 0) : nullptr) {
        char buffer[8192];
        for (zip_int64_t n; (n = zip_fread(f, buffer, sizeof buffer)) > 0;)
            out.append(buffer, qsizetype(n));
        zip_fclose(f);
    }
    if (za)
        zip_discard(za);
    return out;
}

// Builds an archive entry by entry with the names exactly as given, separators and climbs
// included, which the program's own backup writer would not produce. An archive of that name is
// replaced.
void WriteArchive(const QString &Zip, const QList<std::tuple<QByteArray, QByteArray, unsigned>> &Members)
{
    QFile::remove(Zip);
    int error = 0;
    zip_t *za = zip_open(QFile::encodeName(Zip).constData(), ZIP_CREATE, &error);
    ASSERT_NE(za, nullptr);
    for (const auto &[name, data, mode] : Members) {
        // The library takes ownership of this buffer (the final 1) and reads it when the archive
        // is closed, after the loop, so each member needs its own heap copy. At least one byte is
        // asked for because malloc(0) may return null.
        void *copy = malloc(size_t(std::max<qsizetype>(1, data.size())));
        memcpy(copy, data.constData(), size_t(data.size()));
        const zip_int64_t at = zip_file_add(za, name.constData(), zip_source_buffer(za, copy, zip_uint64_t(data.size()), 1),
                                            ZIP_FL_ENC_RAW);
        ASSERT_GE(at, 0) << name.constData();
        // Unix modes sit in the upper 16 bits of the attributes, hence the shift; this is how an
        // entry is declared to be a link and not a file. With mode 0 the library's default stays.
        if (mode != 0)
            zip_file_set_external_attributes(za, zip_uint64_t(at), 0, ZIP_OPSYS_UNIX, zip_uint32_t(mode) << 16);
    }
    // The members are written out by the close, so failures of writing show here and not in the
    // loop.
    ASSERT_EQ(zip_close(za), 0);
}

// Everything under the test's folder but the service's own, as (path, bytes).
QStringList Outside(const QString &Root, const QString &Private)
{
    QStringList out;
    // Hidden and system entries are included, the latter so that dangling links are seen too;
    // without them something planted there would go unnoticed.
    QDirIterator it(Root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The data layer's own lock files come and go with its connections.
        if (!path.startsWith(Private) && !path.endsWith(QStringLiteral("-lock")))
            out << path + QLatin1Char('=') + QString::number(qHash(FileBytes(path)));
    }
    // A folder is listed in no fixed order, so the lines are sorted to make two snapshots
    // comparable. The hashes are meant for comparison within one process.
    out.sort();
    return out;
}

// The client's member under a backslash climb after a link of the same name; the maps' member absolute, with a link
// planted under its name in the service's folder. The client is restored from what was extracted inside the folder;
// nothing is written outside it, through a link, or read through one.
TEST_F(RestoreRun, AHostileArchiveWritesNothingOutsideTheServicesFolderNorThroughALink)
{
    const QString client7 = Data + QStringLiteral("Clients/CLIENT7.mdb");
    const QString maps7 = Data + QStringLiteral("Clients/MAP7.mdb");
    RunSql(client7, "UPDATE CropNames SET CropName = 'changed'");
    const QByteArray client = ReadMember(Zip, QStringLiteral("KRN CLIENT7.xml"));
    const QByteArray maps = ReadMember(Zip, QStringLiteral("KRN map7.xml"));
    ASSERT_FALSE(client.isEmpty());
    ASSERT_FALSE(maps.isEmpty());
    const QString victim = Dir() + QStringLiteral("/victim.xml");
    TextFiles::WriteAllLines(victim, {QStringLiteral("not yours")});
    // The file that both links point at; if extraction wrote through either of them, these bytes
    // would change.
    const QByteArray victimBytes = FileBytes(victim);
    const QString hostile = Dir() + QStringLiteral("/hostile.zip");
    // The first entry is a link under the client's member name, and the second holds the real
    // client data under a climbing path with the same file name. The third aims above the folder,
    // and the fourth gives the maps an absolute path. All four end in names or places that
    // extraction must not follow.
    WriteArchive(hostile, {{"KRN CLIENT7.xml", QFile::encodeName(victim), S_IFLNK | 0777},
                           {"..\\..\\KRN CLIENT7.xml", client, 0},
                           {"../../escape.xml", "climb", 0},
                           {QFile::encodeName(Dir() + QStringLiteral("/KRN map7.xml")), maps, 0}});
    const QString folder = GlobalFileIO::fmGlobalFileIO()->PrivateFolder();
    // A link waits at the very name under which the maps would be unpacked, so writing there
    // without care would land in the victim file.
    ASSERT_TRUE(QFile::link(victim, folder + QStringLiteral("KRN map7.xml")));
    const QByteArray mapBytes = FileBytes(maps7);
    // Taken after the archive, the victim and the link are in place, so that the later difference
    // holds nothing but the run's own doing.
    const QStringList before = Outside(Dir(), folder);

    Restore::TRestoreRun run;
    run.FileName = hostile;
    run.Datasets = {{QStringLiteral("Smith & Sons"), 1}, {QStringLiteral("Smith & Sons"), 2}};
    run.AutoReplaceCreate = true;
    // A dataset that cannot be extracted ends the run: a restore puts back all it was asked or nothing.
    EXPECT_FALSE(run.DoRestore()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The client's data still carries the later edit, so it was not replaced even though the
    // archive held data for it.
    EXPECT_EQ(FileRows(client7, "SELECT CropName FROM CropNames"), QStringList({QStringLiteral("changed")}));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QStringLiteral("Restore process cannot locate extracted dataset! ...")))
        << Shell.Messages[0].Text.toStdString();
    EXPECT_TRUE(Shell.Messages[0].Text.endsWith(QStringLiteral("Nothing has been restored: your data is as it was.")))
        << Shell.Messages[0].Text.toStdString();
    EXPECT_EQ(FileBytes(maps7), mapBytes);
    EXPECT_EQ(FileBytes(victim), victimBytes);
    // Outside the folder only the restored client changed.
    QStringList after = Outside(Dir(), folder), changed;
    // A snapshot line is "path=hash": a new or altered file gives a line absent before, and its
    // path is noted. The second loop finds paths that have disappeared, skipping those already
    // noted as altered.
    for (const QString &line : after)
        if (!before.contains(line))
            changed << line.section(u'=', 0, 0);
    for (const QString &line : before)
        if (!after.contains(line) && !changed.contains(line.section(u'=', 0, 0)))
            changed << line.section(u'=', 0, 0) + QStringLiteral(" (gone)");
    EXPECT_EQ(changed, QStringList());
    // Links and folders are counted here besides files, so the planted link has to be gone as
    // well.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), QStringList());
}

// Abort pressed while the archive is extracted: the run stops there and no target is touched.
TEST_F(RestoreRun, AnAbortDuringTheExtractionStopsTheRunBeforeAnyTarget)
{
    const QString client7 = Data + QStringLiteral("Clients/CLIENT7.mdb");
    const QByteArray clientBytes = FileBytes(client7);
    Restore::TRestoreRun run;
    run.FileName = Zip;
    run.Datasets = {{QStringLiteral("Smith & Sons"), 1}, {QStringLiteral("Smith & Sons"), 2}};
    run.AutoReplaceCreate = true;
    // Counts the forward steps and makes sure that abort is pressed once, at the first of them.
    int reported = 0;
    run.SetProgress = [&](int Percent) {
        // The first step forward is the extraction's.
        if (Percent > 0 && reported++ == 0)
            GlobalFileIO::fmGlobalFileIO()->CancelArchiveOperation();
    };
    EXPECT_FALSE(run.DoRestore());
    // Proves that progress was reported and the abort really pressed; otherwise the false above
    // could have another cause.
    EXPECT_GT(reported, 0);
    EXPECT_EQ(Switches, QList<int>());
    EXPECT_EQ(FileBytes(client7), clientBytes);
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
    EXPECT_EQ(QDir(GlobalFileIO::fmGlobalFileIO()->PrivateFolder()).entryList(QDir::Files), QStringList());
}

// A member that would fill the volume (it may declare any size, and packs small) is refused before anything is
// written.
TEST_F(RestoreRun, MembersLargerThanTheFreeSpaceAreRefusedBeforeExtraction)
{
    const QString client7 = Data + QStringLiteral("Clients/CLIENT7.mdb");
    const QByteArray clientBytes = FileBytes(client7);
    const QString bomb = Dir() + QStringLiteral("/bomb.zip");
    // 32 << 20 is 33,554,432 blanks, which pack to under 1 MiB, as the next line checks: the
    // archive's own size gives no hint of what it unpacks to.
    WriteArchive(bomb, {{"KRN CLIENT7.xml", QByteArray(32 << 20, ' '), 0}});
    ASSERT_LT(QFileInfo(bomb).size(), 1 << 20);
    TFakeVolumesScope volumes;
    // The pretended volume has 8 << 20 = 8,388,608 bytes free, a quarter of what the member
    // declares, so the refusal does not depend on the real disk.
    volumes.Set(QStringLiteral("/"), Volumes::vtFixed, 8 << 20);
    Restore::TRestoreRun run;
    run.FileName = bomb;
    run.Datasets = {{QStringLiteral("Smith & Sons"), 1}};
    run.AutoReplaceCreate = true;
    EXPECT_FALSE(run.DoRestore());
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QStringLiteral("There is not enough free space"))) << Shell.Messages[0].Text.toStdString();
    EXPECT_EQ(FileBytes(client7), clientBytes);
    EXPECT_EQ(QDir(GlobalFileIO::fmGlobalFileIO()->PrivateFolder()).entryList(QDir::Files), QStringList());
}

// A crop named in several scripts comes back from its backup as it was (the archive's XML is UTF-8 and says so);
// an archive of an earlier version, its XML in the code page without a declared encoding, still restores.
TEST_F(RestoreRun, EveryCharacterComesBackAndAnEarlierArchiveStillRestores)
{
    const QString client7 = Data + QStringLiteral("Clients/CLIENT7.mdb");
    // Polish, Greek, Vietnamese and Chinese letters together fit no single Windows code page, so
    // the name survives only if the whole way out and back is Unicode.
    const QString name = QStringLiteral("Łódź Ω Nguyễn 北");
    RunSql(client7, QStringLiteral("UPDATE CropNames SET CropName = '%1'").arg(name).toUtf8().constData());
    ASSERT_TRUE(BackUp(Zip, {{QStringLiteral("c"), 7, pt_Globals::dkClient}}));
    const QByteArray member = ReadMember(Zip, QStringLiteral("KRN CLIENT7.xml"));
    // The declaration must be the member's very first bytes, as the restore has to know the
    // encoding before it reads any text.
    EXPECT_TRUE(member.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << member.left(60).constData();
    RunSql(client7, "UPDATE CropNames SET CropName = 'changed'");
    // Restores the given archive onto client 7 and returns the crop names then in its file, so
    // that both forms of archive go through the same steps.
    const auto restore = [&](const QString &Archive) {
        Restore::TRestoreRun run;
        run.FileName = Archive;
        run.Datasets = {{QStringLiteral("Smith & Sons"), 1}};
        run.AutoReplaceCreate = true;
        EXPECT_TRUE(run.DoRestore()) << Shell.TrapTexts().join(u'\n').toStdString();
        return FileRows(client7, "SELECT CropName FROM CropNames");
    };
    EXPECT_EQ(restore(Zip), QStringList({name}));

    // The earlier writer's form: no encoding declared, the code page's bytes (the euro sign is 0x80 there).
    const QString earlier = QStringLiteral("Crème Brûlée €5");
    // The earlier form is made from the new member, so the two differ just in the declaration, the
    // crop name and the encoding of the bytes.
    QString text = QString::fromUtf8(member);
    text.replace(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), QStringLiteral("<?xml version=\"1.0\"?>"));
    text.replace(name, earlier);
    const QByteArray oldMember = Win1252::Encode(text);
    // Checks the test's own data: è, û, é and € as single bytes. The literal is split after \xE9
    // and \x80 because the "e" and "5" that follow would otherwise be read as further hex digits.
    ASSERT_TRUE(oldMember.contains("Cr\xE8me Br\xFBl\xE9" "e \x80" "5"));
    const QString old = Dir() + QStringLiteral("/earlier.zip");
    WriteArchive(old, {{"Backup.inf", ReadMember(Zip, QStringLiteral("Backup.inf")).mid(3), 0}, {"KRN CLIENT7.xml", oldMember, 0}});
    // Marked again, since the first restore has put the original row back and a second run that
    // did nothing must not pass.
    RunSql(client7, "UPDATE CropNames SET CropName = 'changed'");
    EXPECT_EQ(restore(old), QStringList({earlier}));
}

// A name that begins with a byte-order mark character and holds quotes, ";" and "%2", and a text holding each kind
// of line end, come back from the backup as they were, character for character.
TEST_F(RestoreRun, ALeadingByteOrderMarkQuotesAndLineEndsComeBackAsTheyWere)
{
    const QString client7 = Data + QStringLiteral("Clients/CLIENT7.mdb");
    // The parts are chosen for what could spoil them: the leading mark may be dropped as a file's
    // own, "%2" filled in as a placeholder, and quotes, "&" and "]]>" misread as markup. The
    // character written as \U0001D11E takes two units in UTF-16.
    const QString name = QChar(0xFEFF) + QStringLiteral("\"Jo\" O'Neil;%2 Łódź 北 \U0001D11E <&]]>");
    const QString type = QStringLiteral("a\nb\r\nc\rd");
    // The apostrophe is doubled for SQL, and the line ends are built with char() so that the exact
    // bytes are stored. The name goes in by a single arg call, so its own "%2" is not filled in.
    RunSql(client7, QStringLiteral("UPDATE CropNames SET CropName = '%1', CropType = 'a' || char(10) || 'b' || "
                                   "char(13, 10) || 'c' || char(13) || 'd'")
                        .arg(QString(name).replace(u'\'', QStringLiteral("''")))
                        .toUtf8()
                        .constData());
    // Read as hex so that no text conversion on the way can hide a lost mark or a changed line
    // end. The ASSERT after it makes sure that the right bytes were there before the backup.
    const QStringList stored = FileRows(client7, "SELECT hex(CropName), hex(CropType) FROM CropNames");
    ASSERT_EQ(stored, QStringList({QString::fromLatin1(name.toUtf8().toHex().toUpper() + '|' +
                                                       type.toUtf8().toHex().toUpper())}));
    ASSERT_TRUE(BackUp(Zip, {{QStringLiteral("c"), 7, pt_Globals::dkClient}}));
    const QByteArray member = ReadMember(Zip, QStringLiteral("KRN CLIENT7.xml"));
    EXPECT_TRUE(member.contains("<CropName>\xEF\xBB\xBF&quot;Jo&quot; O&apos;Neil;%2 ")) << member.constData();
    // The carriage returns stand raw in the member. By XML's own rule a parser reads both CR LF
    // and a lone CR as LF, so the last check depends on the restore keeping them as written.
    EXPECT_TRUE(member.contains("<CropType>a\nb\r\nc\rd</CropType>")) << member.constData();
    RunSql(client7, "UPDATE CropNames SET CropName = 'changed', CropType = 'changed'");
    Restore::TRestoreRun run;
    run.FileName = Zip;
    run.Datasets = {{QStringLiteral("Smith & Sons"), 1}};
    run.AutoReplaceCreate = true;
    EXPECT_TRUE(run.DoRestore()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(FileRows(client7, "SELECT hex(CropName), hex(CropType) FROM CropNames"), stored);
}

// A backup whose dataset inflates past the size it declares (it passes the free-space check on that size) is
// refused with the restore's error once the declared size is passed; what was unpacked goes and no target changes.
TEST_F(RestoreRun, AMemberInflatingPastItsDeclaredSizeIsRefusedAndRemoved)
{
    const QString client7 = Data + QStringLiteral("Clients/CLIENT7.mdb");
    const QString maps7 = Data + QStringLiteral("Clients/MAP7.mdb");
    const QByteArray clientBytes = FileBytes(client7), mapBytes = FileBytes(maps7);
    const QString bomb = Dir() + QStringLiteral("/lying.zip");
    // The maps' member is intact and comes first; the client's has 8 << 20 blanks added after its
    // XML, which pack small.
    WriteArchive(bomb, {{"KRN map7.xml", ReadMember(Zip, QStringLiteral("KRN map7.xml")), 0},
                        {"KRN CLIENT7.xml", ReadMember(Zip, QStringLiteral("KRN CLIENT7.xml")) + QByteArray(8 << 20, ' '), 0}});
    // From here the archive declares 1000 bytes for a member that unpacks to more than 8 MiB.
    ASSERT_TRUE(TestSupport::DeclareMemberSize(bomb, "KRN CLIENT7.xml", 1000));
    TFakeVolumesScope volumes;
    // 4 MiB free lies between the two: the declared sizes fit, the real content would not. The
    // refusal must therefore come while unpacking and not from the check before it.
    volumes.Set(QStringLiteral("/"), Volumes::vtFixed, 4 << 20);
    Restore::TRestoreRun run;
    run.FileName = bomb;
    run.Datasets = {{QStringLiteral("Smith & Sons"), 1}, {QStringLiteral("Smith & Sons"), 2}};
    run.AutoReplaceCreate = true;
    EXPECT_FALSE(run.DoRestore());
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Restore Data from Backup"));
    EXPECT_TRUE(Shell.Messages[0].Text.contains(QStringLiteral("\"KRN CLIENT7.xml\" holds more than the 1000 bytes it declares")))
        << Shell.Messages[0].Text.toStdString();
    EXPECT_EQ(Switches, QList<int>());
    EXPECT_EQ(FileBytes(client7), clientBytes);
    EXPECT_EQ(FileBytes(maps7), mapBytes);
    // An empty folder means that the partly unpacked member was removed.
    EXPECT_EQ(QDir(GlobalFileIO::fmGlobalFileIO()->PrivateFolder()).entryList(QDir::Files), QStringList());
}

// A restore on a full disk says so in the plain words every save gives, once, with no error trap; nothing is
// replaced and nothing of the run is left.
TEST_F(RestoreRun, OnAFullDiskARestoreSaysSoPlainlyAndReplacesNothing)
{
    const QString client7 = Data + QStringLiteral("Clients/CLIENT7.mdb");
    const QString maps7 = Data + QStringLiteral("Clients/MAP7.mdb");
    const QByteArray clientBytes = FileBytes(client7), mapBytes = FileBytes(maps7);
    Restore::TRestoreRun run;
    run.FileName = Zip;
    run.Datasets = {{QStringLiteral("Smith & Sons"), 1}, {QStringLiteral("Smith & Sons"), 2}};
    run.AutoReplaceCreate = true;
    // Starts as true so that the check for false below depends on the run's answer.
    bool done = true;
    {
        // The disk counts as full for this block only; when the object goes, writing works again
        // for the checks that follow.
        const WriteFaults::TDiskFull full;
        done = run.DoRestore();
    }
    EXPECT_FALSE(done);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The folder that holds the run's own (gone with it).
    const QString work = QFileInfo(QDir(GlobalFileIO::fmGlobalFileIO()->PrivateFolder()).absolutePath()).absolutePath();
    // The complete text is compared as a list of one, so a second message would fail as well.
    // TakeMessageTexts hands over what was shown during the run.
    EXPECT_EQ(Shell.TakeMessageTexts(),
              QStringList{QStringLiteral("There is not enough disk space in the folder \"%1\" to restore the backup. "
                                         "Free some space there and try again.\n\nNothing has been restored: your "
                                         "data is as it was.")
                              .arg(QDir::toNativeSeparators(work))});
    EXPECT_EQ(Switches, QList<int>());
    EXPECT_EQ(FileBytes(client7), clientBytes);
    EXPECT_EQ(FileBytes(maps7), mapBytes);
    EXPECT_EQ(QDir(GlobalFileIO::fmGlobalFileIO()->PrivateFolder()).entryList(QDir::Files), QStringList());
}

// The disk fills once the restore has made its dataset's file: as it points the program's setting of the source
// at it (the settings' write refused: the plain words name the settings' folder), or while it copies the tables
// into it (the restore's own words, naming the folder of its work). No error trap; nothing is replaced.
TEST_F(RestoreRun, ADiskThatFillsPartWayIsToldNamingTheFolderAndReplacesNothing)
{
    const QString client7 = Data + QStringLiteral("Clients/CLIENT7.mdb");
    const QByteArray clientBytes = FileBytes(client7);
    // The settings live in a file of their own, so a write refused there has to name this folder
    // and not the one where the restore works.
    const QString settings = QFileInfo(TRegistryStore::RootFileName(HKEY_CURRENT_USER)).absolutePath();
    for (const bool atTheSetting : {true, false}) {
        SCOPED_TRACE(atTheSetting ? "at the setting" : "at the tables");
        Shell.Messages.clear();
        // The settings written through the file system that fills up, or not at all.
        TRegistryStore::CloseRoots();
        Restore::TRestoreRun run;
        run.FileName = Zip;
        run.Datasets = {{QStringLiteral("Smith & Sons"), 1}};
        run.AutoReplaceCreate = true;
        // The bar's first step once the dataset's file is made comes before the source's setting; its steps
        // above 0 are the tables'.
        QString work;
        // Fills the disk from inside the run, at a moment told by two signs: a database file in
        // the private folder and the percentage. For the setting, the first report after the file
        // exists is enough; for the tables, it has to be above 0.
        run.SetProgress = [&work, atTheSetting](int Percent) {
            const QString folder = GlobalFileIO::fmGlobalFileIO()->PrivateFolder();
            if ((atTheSetting || Percent > 0) &&
                !QDir(folder).entryList({QStringLiteral("*.mdb")}, QDir::Files).isEmpty()) {
                // Noted now because the run's own folder is gone by the time the message is
                // checked. A non-empty value also proves that the disk was filled at all.
                work = QFileInfo(QDir(folder).absolutePath()).absolutePath();
                WriteFaults::SetDiskFull(true);
            }
        };
        // Ends the full disk however this pass is left, by an early return from an ASSERT
        // included; later tests would otherwise fail to write.
        const auto clear = qScopeGuard([] { WriteFaults::SetDiskFull(false); });
        bool done = true;
        // A refused write must end as a message and a false result, not as an exception reaching
        // the caller.
        EXPECT_NO_THROW(done = run.DoRestore());
        WriteFaults::SetDiskFull(false);
        EXPECT_FALSE(done);
        EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
        ASSERT_FALSE(work.isEmpty()) << "the disk never filled";
        EXPECT_EQ(Shell.TakeMessageTexts(),
                  QStringList{atTheSetting ? QStringLiteral("There is not enough disk space in the folder \"%1\" to save. "
                                                            "Free some space there and save again.")
                                                 .arg(QDir::toNativeSeparators(settings))
                                           : QStringLiteral("There is not enough disk space in the folder \"%1\" to "
                                                            "restore the backup. Free some space there and try "
                                                            "again.\n\nNothing has been restored: your data is as it "
                                                            "was.")
                                                 .arg(QDir::toNativeSeparators(work))});
        EXPECT_EQ(Switches, QList<int>());
        EXPECT_EQ(FileBytes(client7), clientBytes);
    }
}

// A backup with one byte flipped inside a dataset's part is refused before anything is replaced, whichever part
// it is: the message names the part, and the client's data and its maps stay byte for byte as they were.
TEST_F(RestoreRun, AnArchiveWithADamagedPartRestoresNothingAndNamesThePart)
{
    const QString client7 = Data + QStringLiteral("Clients/CLIENT7.mdb");
    const QString maps7 = Data + QStringLiteral("Clients/MAP7.mdb");
    // Makes the current data differ from the backup, so a restore that did go through would show
    // in the bytes.
    RunSql(client7, "UPDATE CropNames SET CropName = 'changed'");
    const QByteArray clientBytes = FileBytes(client7), mapBytes = FileBytes(maps7);
    // Both parts are tried in turn. With the maps damaged, the client's own part is good, and yet
    // its data must not be replaced: the run takes both or neither.
    for (const char *member : {"KRN client7.xml", "KRN map7.xml"}) {
        SCOPED_TRACE(member);
        const QString damaged = Dir() + QStringLiteral("/damaged.zip");
        // QFile::copy does not overwrite, so the archive of the previous pass has to go first.
        QFile::remove(damaged);
        ASSERT_TRUE(QFile::copy(Zip, damaged));
        ASSERT_TRUE(TestSupport::FlipMemberByte(damaged, member));
        Shell.Messages.clear();
        Switches.clear();
        Restore::TRestoreRun run;
        run.FileName = damaged;
        run.Datasets = {{QStringLiteral("Smith & Sons"), 1}, {QStringLiteral("Smith & Sons"), 2}};
        run.AutoReplaceCreate = true;
        EXPECT_FALSE(run.DoRestore());
        EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Restore Data from Backup"));
        const QString text = Shell.Messages[0].Text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("The backup file is damaged: its part \"%1\" fails its check.\n\n%2\n\n")
                                        .arg(QLatin1String(member), damaged)))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("Nothing has been restored: your data is as it was. Restore from "
                                                 "another backup file.")))
            << text.toStdString();
        // The run's list of what it restored must be empty as well, so that nothing is reported as
        // done.
        EXPECT_EQ(run.Restored, (QList<QPair<QString, int>>()));
        EXPECT_EQ(Switches, QList<int>());
        EXPECT_EQ(FileBytes(client7), clientBytes);
        EXPECT_EQ(FileBytes(maps7), mapBytes);
        EXPECT_EQ(QDir(GlobalFileIO::fmGlobalFileIO()->PrivateFolder()).entryList(QDir::Files), QStringList());
    }
}

} // namespace

namespace {

// A restore killed anywhere (at points over the whole run's time, and at every step of putting its files in place)
// leaves, once the next start has completed or rolled back what it was doing, the client's data file and its maps
// both old or both restored, whole and passing the integrity check, never one of each.
TEST_F(RestoreRun, KilledAnywhereLeavesAllTheOldFilesOrAllTheRestoredOnes)
{
    const QString client7 = Data + QStringLiteral("Clients/CLIENT7.mdb");
    const QString maps7 = Data + QStringLiteral("Clients/MAP7.mdb");
    // Clean copies of the prepared old files, kept outside the Clients folder, from which each
    // pass starts afresh.
    const QString cleanClient = Dir() + QStringLiteral("/client7.before"), cleanMaps = Dir() + QStringLiteral("/map7.before");
    RunSql(client7, "UPDATE CropNames SET CropName = 'changed'; INSERT INTO CropNames (ClientID, CropID, CropName) "
                    "VALUES (7, 10, 'later')");
    RunSql(maps7, "CREATE TABLE OnlyInTheOldFile (x)");
    ASSERT_TRUE(QFile::copy(client7, cleanClient));
    ASSERT_TRUE(QFile::copy(maps7, cleanMaps));
    // Kill after that many microseconds (0: never), or at the Step-th step of putting the files in place (0: none);
    // then the next start's recovery.
    const auto runKilled = [&](long Micros, int Step) {
        // Both targets go back to the old state before each run, as the previous pass may have
        // left them restored.
        for (const auto &[from, to] : {std::pair{cleanClient, client7}, std::pair{cleanMaps, maps7}}) {
            QFile::remove(to);
            EXPECT_TRUE(QFile::copy(from, to));
        }
        // The restore runs in a child process, so that killing it leaves the files as a crash
        // would, with no destructor or cleanup run. The hook set inside it does not reach the
        // test's own process.
        const int status = KilledChild::RunKilledAfterStatus(Micros, [&] {
            if (Step > 0)
                DBFiles::ReplaceHook() = [Step, seen = 0](DBFiles::TReplaceStep) mutable {
                    // Counts the steps of the replacement and ends the process when the wanted one
                    // is reached, without returning to the code that was replacing the files.
                    if (++seen == Step)
                        KilledChild::KillSelf(0);
                };
            Restore::TRestoreRun run;
            run.FileName = Zip;
            run.Datasets = {{QStringLiteral("Smith & Sons"), 1}, {QStringLiteral("Smith & Sons"), 2}};
            run.AutoReplaceCreate = true;
            // A restore that reports failure must not look like a finished one, so it leaves by an
            // exception instead of a normal return.
            if (!run.DoRestore())
                throw 3;
        });
        // Plays the part of the program's next start, in the surviving process: it finishes or
        // undoes what the journal tells of. Afterwards the journal must be gone, or a later start
        // would act on it again.
        Restore::CompleteInterruptedRestore();
        EXPECT_FALSE(QFile::exists(Restore::JournalFile()));
        return status;
    };
    int old = 0, restored = 0;
    // Sorts the outcome into one of two allowed states and counts it; a mixture, such as restored
    // data with the old maps, is a failure.
    const auto check = [&] {
        EXPECT_EQ(FileRows(client7, "PRAGMA integrity_check"), QStringList({QStringLiteral("ok")}));
        EXPECT_EQ(FileRows(maps7, "PRAGMA integrity_check"), QStringList({QStringLiteral("ok")}));
        const QStringList crops = FileRows(client7, "SELECT CropID, CropName FROM CropNames ORDER BY CropID");
        // The extra table exists only in the old maps, so one row here means that the old file is
        // in place.
        const bool oldMaps = FileRows(maps7, "SELECT Count(*) FROM sqlite_master WHERE name = 'OnlyInTheOldFile'") ==
                             QStringList({QStringLiteral("1")});
        if (crops == QStringList({QStringLiteral("9|changed"), QStringLiteral("10|later")}) && oldMaps)
            ++old;
        else if (crops == QStringList({QStringLiteral("9|Canola \"7\"")}) && !oldMaps)
            ++restored;
        else
            ADD_FAILURE() << crops.join(u',').toStdString() << (oldMaps ? " with the old maps" : " with the restored maps");
        // Nothing of the replacement left beside the targets.
        EXPECT_EQ(QDir(Data + QStringLiteral("Clients")).entryList({QStringLiteral("*.vekcopy-*"), QStringLiteral("*.old*")}),
                  QStringList());
    };
    // The first run is never killed: it shows that the restore succeeds and measures how long one
    // pass takes, with the copying of the files and the recovery included.
    const auto start = std::chrono::steady_clock::now();
    const int whole = runKilled(0, 0);
    const long total =
        long(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
    ASSERT_TRUE(WIFEXITED(whole) && WEXITSTATUS(whole) == 0);
    check();
    ASSERT_EQ(restored, 1);
    // Every step of putting the two files in place: the journal, each copy, the turn forward, each rename.
    old = restored = 0;
    int steps = 0;
    // Goes one step further each time until the child ends by itself, which means that the
    // replacement has fewer steps than asked for. The number of steps is thus found and not
    // assumed.
    for (int step = 1;; ++step) {
        SCOPED_TRACE(step);
        const int status = runKilled(0, step);
        check();
        if (WIFEXITED(status))
            break;
        EXPECT_TRUE(WIFSIGNALED(status));
        ++steps;
        // A bound, so that a child which is killed at every step cannot keep the loop going for
        // ever.
        ASSERT_LT(step, 50);
    }
    EXPECT_EQ(steps, 6);
    // Kills at steps 1 to 3 end with the old files, as the replacement has not yet been committed
    // to and is rolled back.
    EXPECT_EQ(old, 3);
    // With 6 steps this is 6 + 1 - 3 = 4: the kills at steps 4, 5 and 6, which recovery carries
    // forward, and the last pass, which ran to its end. A change in the number or order of steps
    // alters these three figures.
    EXPECT_EQ(restored, steps + 1 - 3);
    // Points over the whole run, then on until a run outlives its timer.
    old = restored = 0;
    for (int k = 0;; ++k) {
        // Twenty even parts of the measured time: k = 0 gives 1 microsecond, k = 10 about half the
        // run and k = 20 just over the whole. The 1 added keeps the value from being 0, which
        // would mean no kill.
        const long micros = 1 + total * k / 20;
        SCOPED_TRACE(micros);
        const int status = runKilled(micros, 0);
        check();
        // After the planned points the loop goes on until a child finishes before its timer, since
        // a run may take longer than the one measured.
        if (k >= 20 && WIFEXITED(status))
            break;
        // At k = 300 the timer is 15 times the measured run; a child still killed then points to a
        // restore that hangs, so the test gives up with a failure.
        if (k >= 300) {
            ADD_FAILURE() << "no run outlived its timer";
            break;
        }
    }
    // Both outcomes must have occurred, or the chosen moments fell on one side of the replacement
    // and the test has shown less than it claims.
    EXPECT_GT(old, 0);
    EXPECT_GT(restored, 0);
}

} // namespace
