// One backup run over a register with two clients: the archive's members and catalogue, every table read back
// through the table XML reader equal to the live table, the program's own database untouched, and a run stopped
// or failing anywhere leaving the earlier archive and the destination as they were.

#include "lib/ovdata/ovData.h"
#include "platform/rtl/TextFiles.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/vek/backup/BackupRegister.h"
#include "tests/vek/backup/BackupTestData.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/DamagedFile.h"
#include "tests/vek/support/KilledChild.h"
#include "vek/backup/Backup.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/backup/XMLBase.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/TempReportFiles.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <sqlite3.h>
#include <zip.h>

#include <chrono>
#include <cmath>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace pt_Globals;

// A file that cannot be opened gives a marker text, which keeps an absent file distinct from an
// empty one in the comparisons.
QByteArray Bytes(const QString &Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Hidden files are included so that partial archives with dotted names are seen. The sort puts
// capitals before small letters, as in "KRN x.XML", "VEK Backup.zip", "older.ZIP".
QStringList Entries(const QString &Folder)
{
    return QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The member names of an archive and the members extracted into Folder.
QStringList Extract(const QString &Zip, const QString &Folder)
{
    int error = 0;
    // The consistency check makes the open fail when the headers and the directory disagree, and
    // the caller then gets a marker in place of the member names.
    zip_t *za = zip_open(QFile::encodeName(Zip).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!za)
        return {QStringLiteral("<not an archive>")};
    QStringList names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        names << QString::fromUtf8(st.name);
        EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE) << st.name;
        zip_file_t *f = zip_fopen_index(za, zip_uint64_t(i), 0);
        // The buffer has the member's recorded uncompressed size, and the read below must return
        // exactly that many bytes.
        QByteArray data(qsizetype(st.size), '\0');
        EXPECT_EQ(zip_fread(f, data.data(), st.size), zip_int64_t(st.size));
        zip_fclose(f);
        // The member name is appended as it stands, so Folder must exist and end in a slash.
        QFile out(Folder + QString::fromUtf8(st.name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(data);
    }
    zip_discard(za);
    return names;
}

// The text the XML holds for a live value, or empty for none; dates read back to the second, floats to 15 digits.
bool SameValue(TFieldType Type, const QVariant &Live, const QString &Text)
{
    // A null has to be written as no text at all, not as a zero or a word.
    if (Live.isNull())
        return Text.isEmpty();
    switch (Type) {
    case ftDate:
    case ftTime:
    case ftDateTime: {
        // Zero and negative dates count as no date. The rows with LastActDte -5.0 and StopTime 0.0
        // come through here and must have empty text.
        if (!(Live.toDouble() > 0))
            return Text.isEmpty();
        const QDateTime read = QDateTime::fromString(Text, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        // Date values count days from 30 December 1899, with the time as a fraction: 0.5 is held
        // as 1899-12-30T12:00:00.
        const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
        const double days = double(epoch.secsTo(read)) / 86400.0;
        // The text has whole seconds only, so a difference of less than one second is rounding and
        // not an error.
        return read.isValid() && std::abs(days - Live.toDouble()) * 86400.0 < 1.0;
    }
    case ftFloat:
    case ftCurrency: {
        const double v = Live.toDouble();
        // The tolerance grows with the value, about 1.2e-15 for 0.1234567890123456. For a live
        // zero it is zero, so the text must then read as exactly 0.
        return std::abs(Text.toDouble() - v) <= std::abs(v) * 1e-14;
    }
    case ftBoolean:
        return Text == (Live.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
    case ftString:
    case ftMemo:
        // Every character kept, whatever its script.
        return Text == Live.toString();
    default:
        return Text == Live.toString();
    }
}

// Every table of a database equals, row by row and column by column, what the XML file holds for it.
// Absent: tables written empty that the live database no longer holds.
void ExpectTablesEqual(const QString &Xml, const QString &Database, const QStringList &Absent = {})
{
    // Walks the tables in the order of the XML file and, for each, goes through the live rows and
    // the XML records side by side. Both must hold the rows in the same order, since records are
    // matched by position and not by a key.
    pt_XMLBase::TXMLImportBase reader;
    reader.OpenReadXMLFile(Xml);
    ASSERT_TRUE(reader.FileContainsTableData()) << Xml.toStdString();
    TovDatabase db;
    db.SetAliasName(Database);
    // This name is used only to list the tables and is closed again before the queries open the
    // database through its alias.
    db.SetDatabaseName(Database + QStringLiteral("Names"));
    db.Open();
    TStringList names;
    db.GetTableNames(names, false);
    db.Close();
    int tables = 0;
    while (reader.NextTable() == 1) {
        ++tables;
        SCOPED_TRACE(reader.TableName.toStdString());
        // Such a table cannot be queried any more, so it is only required to have no records; it
        // is still counted for the total at the end.
        if (Absent.contains(reader.TableName)) {
            EXPECT_EQ(reader.RecordCount, 0);
            continue;
        }
        TovQuery live;
        live.SetDatabaseName(Database);
        live.SetSQL(QStringLiteral("Select * from [") + reader.TableName + QLatin1Char(']'));
        live.Open();
        int record = 0;
        for (live.First(); !live.Eof(); live.Next()) {
            QHash<QString, QString> fields;
            // A row in which no column gives any text has no record in the XML. It is skipped
            // without advancing the record counter, or all later rows would be compared with the
            // wrong record.
            bool any = false;
            for (int i = 0; i < live.FieldCount(); ++i)
                any = any || !pt_XMLBase::TXMLExportBase::ColumnText(live.Fields()[i]->DataType(),
                                                                    live.Fields()[i]->Value())
                                   .isEmpty();
            if (!any)
                continue;
            // Checked before the indexing below, which would otherwise run past the end when the
            // XML holds too few records.
            ASSERT_LT(record, reader.RecordCount);
            for (const auto &f : reader.Records[size_t(record)]->Fields)
                fields.insert(f.FieldName, f.FieldValue);
            ++record;
            for (int i = 0; i < live.FieldCount(); ++i) {
                const TField *f = live.Fields()[i];
                // A column that is missing from the record gives an empty string, so a null value
                // may be left out of the XML, while a real value left out is reported.
                EXPECT_TRUE(SameValue(f->DataType(), f->Value(), fields.value(f->FieldName())))
                    << f->FieldName().toStdString() << ": " << f->AsString().toStdString() << " / "
                    << fields.value(f->FieldName()).toStdString();
            }
        }
        // Finds records in the XML that have no live row; the check inside the loop finds only the
        // opposite.
        EXPECT_EQ(record, reader.RecordCount);
    }
    // A live table missing from the XML is never visited by the loop above and shows only in this
    // total.
    EXPECT_EQ(tables, names.Count() + Absent.size());
}

// Copies one client database at three different points of its editing, so each file has its own
// CropNames: VEK.mdb holds crops 1 and 2, CLIENT7.mdb holds 2 and 9, and the program's own
// database ends with 2, 5 and 9. The order of inserts, deletes and copies in SetUp is what makes
// them differ.
class BackupRun : public TBackupRegister {
protected:
    void SetUp() override
    {
        TBackupRegister::SetUp();
        // Client 1's database: every kind of value, and tables left empty.
        InsertRow(QStringLiteral("CropNames"), {{"ClientID", 1},
                                                 {"CropID", 1},
                                                 {"CropName", QStringLiteral("Wheat & <Barley> \u03a9")},
                                                 {"Notes", QStringLiteral("line1\r\n\"q\" 'a' &lt;\r\nline3")},
                                                 {"Fodder", true},
                                                 {"PotentialYieldGS", 0.1234567890123456}});
        // A small negative number, which is usually written with an exponent, checks that this
        // form is read back too.
        InsertRow(QStringLiteral("CropNames"), {{"ClientID", 1}, {"CropID", 2}, {"CropName", QStringLiteral("Oats")},
                                                 {"PotentialYieldGS", -1e-7}});
        InsertRow(QStringLiteral("Formulae"), {{"ClientID", 1}, {"Year1", QStringLiteral("2023")}, {"LastActDte", 45000.75},
                                                {"SummerRn", 12345.678901234}});
        InsertRow(QStringLiteral("Formulae"), {{"ClientID", 1}, {"LastActDte", -5.0}});
        // A time without a date, and a zero time that has to come out as empty text.
        InsertRow(QStringLiteral("ChemRecsWeather"), {{"ClientID", 1}, {"SprayID", 3}, {"StartTime", 0.5}, {"StopTime", 0.0}});
        QDir().mkpath(Data + QStringLiteral("Clients"));
        ASSERT_TRUE(QFile::copy(ClientFile(), Data + QStringLiteral("VEK.mdb")));
        // From here on the changes no longer reach VEK.mdb, which has just been copied.
        Exec(QStringLiteral("DELETE FROM CropNames WHERE CropID = 1"));
        InsertRow(QStringLiteral("CropNames"), {{"ClientID", 7}, {"CropID", 9}, {"CropName", QStringLiteral("Canola")}});
        ASSERT_TRUE(QFile::copy(ClientFile(), Data + QStringLiteral("Clients/CLIENT7.mdb")));
        // The main dataset and client 7 each get a mapping database beside their client database,
        // so a run can include both kinds.
        SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), Data + QStringLiteral("Mapping.mdb"));
        SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), Data + QStringLiteral("Clients/MAP7.mdb"));
        // The program's own database differs from every file backed up.
        InsertRow(QStringLiteral("CropNames"), {{"ClientID", 1}, {"CropID", 5}, {"CropName", QStringLiteral("Only here")}});
        Dest = Dir() + QStringLiteral("/dest/");
        QDir().mkpath(Dest);
        GlobalFileIO::CreateGlobalFileIO();
    }
    void TearDown() override
    {
        // The service and the database tools are freed before the base fixture takes down what
        // lies beneath them.
        GlobalFileIO::FreeGlobalFileIO();
        pt_Globals::FreePT_DBTools();
        TBackupRegister::TearDown();
    }
    // A run of the datasets, as the progress window sets it up.
    void Prepare(Backup::TBackupRun &run, const QList<TClientObj> &datasets)
    {
        // Filled in by WriteBackupInf with the path of the catalogue it wrote; both the service
        // and the run need it below.
        QString catalogue;
        WriteBackupInf(datasets, catalogue);
        GlobalFileIO::fmGlobalFileIO()->CatalogueFile = catalogue;
        GlobalFileIO::fmGlobalFileIO()->OperationCaption = QStringLiteral("Backup Data");
        run.OperationName = run.StepCaption = QStringLiteral("Backup");
        run.ActivityText = QStringLiteral("Processing Datasets");
        run.ZipFileName = Dest + QStringLiteral("VEK Backup.zip");
        run.Verify = true;
        // The catalogue comes first and has an empty dataset, which makes it the first member of
        // the archive. The databases follow in the order of the list.
        run.DatabaseFiles = {Backup::TDatabaseFile{catalogue, {}}};
        for (const TClientObj &d : datasets)
            run.DatabaseFiles << Backup::TDatabaseFile{
                MultiClient::GetDBPathForClientID(d.ID, d.Kind == dkMapping), d};
    }

    QString Dest;
};

// The main test of a successful run: what the user is shown, that the live database is left alone,
// the names and order of the members, and the content of each table compared with its source file.
TEST_F(BackupRun, TheArchiveHoldsTheCatalogueAndEveryTableOfEachDatabase)
{
    // A query is left open on its second row during the run. Losing its position or its data would
    // show that the run had closed or redirected the program's own database.
    TovQuery open;
    open.SetDatabaseName(QStringLiteral("VekLocal"));
    open.SetSQL(QStringLiteral("Select * from CropNames Order By CropID"));
    open.Open();
    open.Next();
    const QList<TClientObj> datasets = {{QStringLiteral("a"), 1, dkMain}, {QStringLiteral("b"), 1, dkMapping},
                                        {QStringLiteral("c"), 7, dkClient}, {QStringLiteral("d"), 7, dkMapping}};
    Backup::TBackupRun run;
    Prepare(run, datasets);
    QList<int> progress;
    QStringList activities;
    // Both hooks only record what they get; the lists are compared after the run.
    run.SetProgress = [&](int p) { progress << p; };
    run.SetActivity = [&](const QString &t) { activities << t; };
    EXPECT_EQ(run.DoXMLZIPBackup(), 0);
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_EQ(activities, QStringList({QStringLiteral("Processing Datasets :"), QStringLiteral(" Writing Backup :"),
                                       QStringLiteral("Verifying Backup :"), QStringLiteral("Processing Datasets :")}));
    EXPECT_TRUE(progress.contains(100));

    // The program's database, its alias and a dataset open on it are as they were.
    EXPECT_TRUE(open.Active());
    // Ordered by CropID the rows are 2, 5 and 9, so the second one is crop 5, "Only here", which
    // is in none of the files being backed up.
    EXPECT_EQ(open.RecNo(), 2);
    EXPECT_EQ(open.FieldByName(QStringLiteral("CropName"))->AsString(), QStringLiteral("Only here"));
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) from CropNames")), QStringLiteral("3"));

    const QString out = Dir() + QStringLiteral("/out/");
    QDir().mkpath(out);
    // The members come in the order of DatabaseFiles. Each database is named "KRN " plus its file
    // name in small letters, so Clients/CLIENT7.mdb becomes "KRN client7.xml".
    EXPECT_EQ(Extract(run.ZipFileName, out),
              QStringList({QStringLiteral("Backup.inf"), QStringLiteral("KRN vek.xml"), QStringLiteral("KRN mapping.xml"),
                           QStringLiteral("KRN client7.xml"), QStringLiteral("KRN map7.xml")}));
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-t"), run.ZipFileName});
    ASSERT_TRUE(unzip.waitForFinished()) << "unzip is needed (scripts/install-deps)";
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();
    // The catalogue is the one written for the run, and stays in the work folder.
    EXPECT_EQ(Bytes(out + QStringLiteral("Backup.inf")), Bytes(GlobalFileIO::fmGlobalFileIO()->CatalogueFile));
    // The first four lines are fixed text, including the version and the indentation, and are
    // compared exactly.
    const QStringList headers = TextFiles::ReadAllLines(out + QStringLiteral("KRN vek.xml")).mid(0, 4);
    EXPECT_EQ(headers, QStringList({QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), QStringLiteral("<root>"),
                                    QStringLiteral("  <SourceVersion>7.2.9</SourceVersion>"),
                                    QStringLiteral("  <tables>")}));
    const struct {
        const char *Member, *File;
    } files[] = {{"KRN vek.xml", "VEK.mdb"},
                 {"KRN mapping.xml", "Mapping.mdb"},
                 {"KRN client7.xml", "Clients/CLIENT7.mdb"},
                 {"KRN map7.xml", "Clients/MAP7.mdb"}};
    for (const auto &f : files) {
        SCOPED_TRACE(f.Member);
        const QString alias = QStringLiteral("BackedUp");
        // One alias is pointed at each file in turn, so it has to be removed at the end of the
        // round before it can be added again for the next file.
        ovData::ovSession()->AddStandardAlias(alias, Data + QString::fromLatin1(f.File));
        ExpectTablesEqual(out + QString::fromLatin1(f.Member), alias);
        // The session is closed before the alias goes, so that nothing is still open through it.
        ovData::ovSession()->Close();
        ovData::ovSession()->DeleteAlias(alias);
    }
    // The service's own folder is empty again; the destination holds the archive alone.
    EXPECT_EQ(Entries(GlobalFileIO::fmGlobalFileIO()->PrivateFolder()), QStringList());
    EXPECT_EQ(Entries(Dest), QStringList({QStringLiteral("VEK Backup.zip")}));
}

// A table of the database that cannot be read is reported as the query layer reports a failed open, written as an
// empty table element, and the run goes on: the archive is whole and every other table of the client (a record of
// every cropping kind, a plan, a recommendation, a budget) reads back equal.
TEST_F(BackupRun, ATableThatCannotBeOpenedIsReportedAndWrittenEmpty)
{
    // These rows came from SetUp. They are removed so that the records made by CroppingFixture
    // stand in empty tables.
    for (const char *table : {"CropNames", "Formulae", "ChemRecsWeather"})
        Exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    // Row 1 is taken out of the register before Build and its file names are set back after it,
    // since the lookup of database paths depends on them.
    Exec(QStringLiteral("DELETE FROM ClientBudget WHERE ID = 1"), QStringLiteral("VEKCBLocal"));
    CroppingFixture::Build();
    Exec(QStringLiteral("UPDATE ClientBudget SET ChildMDB = 'VEK.MDB', ParentMDB = 'VEK.MDB' WHERE ID = 1"),
         QStringLiteral("VEKCBLocal"));
    const QString file = Data + QStringLiteral("Clients/CLIENT7.mdb");
    // QFile::copy does not overwrite, so the copy made in SetUp has to be removed first.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::copy(ClientFile(), file));
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    // A name the desktop dialect cannot write in brackets: "Select * from [Bad]Name]" fails to run.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE \"Bad]Name\" (X INTEGER); INSERT INTO \"Bad]Name\" VALUES (1)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    // The direct connection is closed before the run, which opens the same file itself.
    sqlite3_close(db);
    Backup::TBackupRun run;
    Prepare(run, {{QStringLiteral("c"), 7, dkClient}, {QStringLiteral("d"), 7, dkMapping}});
    EXPECT_EQ(run.DoXMLZIPBackup(), 0);
    // Exactly one report: the remaining tables of the client and its mapping database must open
    // without trouble.
    ASSERT_EQ(Shell.Traps.size(), 1) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Open Dataset"));

    const QString out = Dir() + QStringLiteral("/unreadable/");
    QDir().mkpath(out);
    EXPECT_EQ(Extract(run.ZipFileName, out), QStringList({QStringLiteral("Backup.inf"), QStringLiteral("KRN client7.xml"),
                                                          QStringLiteral("KRN map7.xml")}));
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-t"), run.ZipFileName});
    ASSERT_TRUE(unzip.waitForFinished()) << "unzip is needed (scripts/install-deps)";
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();
    const QStringList lines = TextFiles::ReadAllLines(out + QStringLiteral("KRN client7.xml"));
    // The element for the unreadable table has no records, so its closing tag is on the very next
    // line. The one row inserted into that table is therefore absent from the archive.
    const qsizetype at = lines.indexOf(QStringLiteral("    <Bad]Name>"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines.value(at + 1), QStringLiteral("    </Bad]Name>"));
    // The closing root tag shows that the file was written to its end after the failed table.
    EXPECT_EQ(lines.last(), QStringLiteral("</root>"));
    // The other tables, read back, equal the live ones.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    // ExpectTablesEqual could not query this table either, so it is dropped from the live file and
    // passed as absent instead.
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE \"Bad]Name\"", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const QString alias = QStringLiteral("BackedUp");
    ovData::ovSession()->AddStandardAlias(alias, file);
    ExpectTablesEqual(out + QStringLiteral("KRN client7.xml"), alias, {QStringLiteral("Bad]Name")});
    ovData::ovSession()->Close();
    ovData::ovSession()->DeleteAlias(alias);
}

// In contrast to a table that cannot be opened, damage to the file ends the whole run: no archive
// without the lost rows is offered as a backup.
TEST_F(BackupRun, ADamagedTableEndsTheRunNamingTheTableAndItsFileAndLeavesNoArchive)
{
    const QString file = Data + QStringLiteral("Clients/CLIENT7.mdb");
    // Damages the table inside the file on disk, so the file itself is still there and the fault
    // is met only in this table.
    ZeroTablePage(file, QStringLiteral("CropNames"));
    Backup::TBackupRun run;
    Prepare(run, {{QStringLiteral("c"), 7, dkClient}, {QStringLiteral("d"), 7, dkMapping}});
    // The result is -1 here, where a cancel or a failed write of the archive gives 1.
    EXPECT_EQ(run.DoXMLZIPBackup(), -1);
    // Damage is told in one ordinary message and does not also go through the error traps.
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    const QStringList shown = Shell.TakeMessageTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
    // The path is in the platform's own notation, so the expected text has to convert its
    // separators as well.
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("The data file %1 is damaged, in its table CropNames.")
                                        .arg(QDir::toNativeSeparators(file))))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("The backup was not made.")));
    EXPECT_EQ(Entries(Dest), QStringList());
}

// The failure comes while the archive is being written, after the export. It must give one message
// that names the destination folder and leave both the destination and the working folder empty.
TEST_F(BackupRun, AFullDiskIsToldOnceNamingTheFolderAndLeavesNoPartOfTheArchive)
{
    Backup::TBackupRun run;
    Prepare(run, {{QStringLiteral("a"), 1, dkMain}});
    GlobalFileIO::TfmGlobalFileIO *io = GlobalFileIO::fmGlobalFileIO();
    // The medium fills up part way through the archive.
    io->WriteFault = [](double done) { return done > 0.2 ? ENOSPC : 0; };
    EXPECT_EQ(run.DoXMLZIPBackup(), 1);
    io->WriteFault = nullptr;
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The destination path ends in a slash, and absolutePath gives it without one: "/t/dest/"
    // becomes "/t/dest", the form shown in the message.
    EXPECT_EQ(Shell.TakeMessageTexts(),
              QStringList{QStringLiteral("There is not enough disk space in the folder \"%1\" to write the archive. "
                                         "Free some space there, or choose another folder, and try again.")
                              .arg(QDir::toNativeSeparators(QFileInfo(Dest).absolutePath()))});
    EXPECT_EQ(Entries(Dest), QStringList());
    EXPECT_EQ(Entries(io->PrivateFolder()), QStringList());
}

// The same message as for a full destination, but naming the working folder, because the space
// runs out during the export and before any archive exists.
TEST_F(BackupRun, AWorkingFolderThatFillsUpIsToldOnceNamingItAndLeavesNothing)
{
    Backup::TBackupRun run;
    Prepare(run, {{QStringLiteral("a"), 1, dkMain}});
    GlobalFileIO::TfmGlobalFileIO *io = GlobalFileIO::fmGlobalFileIO();
    // The tables' text fills the disk of the working folder part way through.
    pt_XMLBase::TXMLExportBase::WriteFault = [](qint64 written) { return written > 2000 ? ENOSPC : 0; };
    // The result is kept and checked later, so that the hook is cleared before any check runs and
    // cannot reach another test.
    const int result = run.DoXMLZIPBackup();
    pt_XMLBase::TXMLExportBase::WriteFault = nullptr;
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The "x" added to the working folder gives absolutePath a file name to cut off, leaving the
    // folder without its closing slash.
    EXPECT_EQ(Shell.TakeMessageTexts(),
              QStringList{QStringLiteral("There is not enough disk space in the folder \"%1\" to write the archive. "
                                         "Free some space there, or choose another folder, and try again.")
                              .arg(QDir::toNativeSeparators(QFileInfo(io->PrivateFolder() + QStringLiteral("x"))
                                                                .absolutePath()))});
    EXPECT_EQ(Entries(Dest), QStringList());
    EXPECT_EQ(Entries(io->PrivateFolder()), QStringList());
}

// Ends the run in three ways, by a cancel during the export, by a cancel during the writing and by
// a full disk, each over a destination with files of the user in it. Then one run is allowed to
// finish, to show what the clean-up may remove.
TEST_F(BackupRun, StoppingOrFailingAnywhereLeavesTheEarlierArchiveAndTheDestination)
{
    const QString zip = Dest + QStringLiteral("VEK Backup.zip");
    // Each file contains its own name, so a file that was replaced, emptied or swapped with
    // another is noticed. older.ZIP is the one that the deletion of old files is after.
    const auto plant = [&] {
        for (const char *name : {"VEK Backup.zip", "KRN x.XML", "x.MDB", "older.ZIP"}) {
            QFile f(Dest + QString::fromLatin1(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("user's ") + name);
        }
    };
    enum TWhere { Export, Compress, WriteFault };
    for (const TWhere where : {Export, Compress, WriteFault}) {
        SCOPED_TRACE(int(where));
        QDir(Dest).removeRecursively();
        QDir().mkpath(Dest);
        plant();
        Shell.Messages.clear();
        Backup::TBackupRun run;
        Prepare(run, {{QStringLiteral("a"), 1, dkMain}, {QStringLiteral("c"), 7, dkClient}});
        GlobalFileIO::TfmGlobalFileIO *io = GlobalFileIO::fmGlobalFileIO();
        // Switched on in each stopped round too: the older archive must survive because the run
        // did not finish, not because deletion was off.
        io->DeleteOldFiles = true;
        bool writing = false;
        // Follows the run's phase by its activity text: " Writing Backup :" sets the flag and the
        // following activity clears it. The progress hook needs it, since both phases report
        // percentages.
        run.SetActivity = [&](const QString &t) { writing = t.contains(QStringLiteral("Writing")); };
        run.SetProgress = [&](int p) {
            if (where == Export && !writing && p >= 20)
                io->CancelArchiveOperation();
            if (where == Compress && writing && p >= 20)
                io->CancelArchiveOperation();
        };
        io->WriteFault = [&](double done) { return where == WriteFault && done > 0.2 ? ENOSPC : 0; };
        // All three ways of stopping give the same result; only the number of messages tells them
        // apart.
        EXPECT_EQ(run.DoXMLZIPBackup(), 1);
        EXPECT_EQ(Bytes(zip), "user's VEK Backup.zip");
        // The hidden files are listed as well, so this also rules out a partial archive.
        EXPECT_EQ(Entries(Dest), QStringList({QStringLiteral("KRN x.XML"), QStringLiteral("VEK Backup.zip"),
                                              QStringLiteral("older.ZIP"), QStringLiteral("x.MDB")}));
        EXPECT_EQ(Bytes(Dest + QStringLiteral("KRN x.XML")), "user's KRN x.XML");
        EXPECT_EQ(Entries(io->PrivateFolder()), QStringList());
        // The two cancels are silent, and the full disk is told once.
        EXPECT_EQ(Shell.Messages.size(), where == WriteFault ? 1 : 0);
        // The hook refers to variables of this round and the service outlives them, so it is
        // removed before they go out of scope.
        io->WriteFault = nullptr;
    }

    // A whole run removes the older archives only once the new one is in place, and keeps the user's other files.
    QDir(Dest).removeRecursively();
    QDir().mkpath(Dest);
    plant();
    Backup::TBackupRun run;
    Prepare(run, {{QStringLiteral("b"), 1, dkMapping}});
    GlobalFileIO::fmGlobalFileIO()->DeleteOldFiles = true;
    // Called when the new archive is finished but not yet in place. The older archive must still
    // exist then, so that there is a backup on the disk at each moment.
    GlobalFileIO::fmGlobalFileIO()->BeforeReplace = [&] {
        EXPECT_TRUE(QFileInfo::exists(Dest + QStringLiteral("older.ZIP")));
    };
    EXPECT_EQ(run.DoXMLZIPBackup(), 0);
    // Only older.ZIP is gone. x.MDB and KRN x.XML stay although their names resemble data files of
    // the program.
    EXPECT_EQ(Entries(Dest), QStringList({QStringLiteral("KRN x.XML"), QStringLiteral("VEK Backup.zip"),
                                          QStringLiteral("x.MDB")}));
    const QString out = Dir() + QStringLiteral("/only-mapping/");
    QDir().mkpath(out);
    // With a mapping dataset alone the archive has just its catalogue and one database, and the
    // catalogue marks the content as maps.
    EXPECT_EQ(Extract(zip, out), QStringList({QStringLiteral("Backup.inf"), QStringLiteral("KRN mapping.xml")}));
    EXPECT_TRUE(TextFiles::ReadAllLines(out + QStringLiteral("Backup.inf")).contains(QStringLiteral("  DataType=MAPS")));
}

// Whether the file is a whole archive with exactly these members, each reading back with its checksum.
bool WholeArchive(const QString &Zip, const QStringList &Members)
{
    int error = 0;
    zip_t *za = zip_open(QFile::encodeName(Zip).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!za)
        return false;
    QStringList names;
    bool ok = true;
    // Stops at the first member that fails; the names are then incomplete, but the result is
    // already false.
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0) && ok; ++i) {
        names << QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), 0));
        zip_file_t *f = zip_fopen_index(za, zip_uint64_t(i), 0);
        char buffer[65536];
        zip_int64_t n = 0;
        // Reads to the end and throws the data away. libzip compares the checksum when it reaches
        // the end and returns a negative number if it is wrong, so only n == 0 means that the
        // member is sound.
        while (f && (n = zip_fread(f, buffer, sizeof buffer)) > 0) {
        }
        ok = f && n == 0;
        if (f)
            zip_fclose(f);
    }
    zip_discard(za);
    // The order of the names counts as well as their number.
    return ok && names == Members;
}

// Repeats a complete run in child processes that are killed at various moments, and checks after
// each that the destination holds either the earlier archive or a complete new one.
TEST_F(BackupRun, KilledAnywhereLeavesTheEarlierArchiveOrTheNewOneWhole)
{
    const QString zip = Dest + QStringLiteral("VEK Backup.zip");
    // Any other name in the destination is accepted only if it starts like a partial archive.
    const QStringList users = {QStringLiteral("KRN x.XML"), QStringLiteral("VEK Backup.zip"), QStringLiteral("older.ZIP"),
                               QStringLiteral("x.MDB")};
    const auto plant = [&] {
        QDir(Dest).removeRecursively();
        QDir().mkpath(Dest);
        for (const QString &name : users) {
            QFile f(Dest + name);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("user's " + name.toUtf8());
        }
    };
    // Kill 0: not at all; -1: just before the rename; otherwise after that many microseconds.
    const auto runKilled = [&](long micros) {
        // The destination is filled again before each run, since the run before may have replaced
        // or removed files in it.
        plant();
        // Both 0 and -1 start the child without a timer. For -1 the hook set below ends it at the
        // rename instead.
        return KilledChild::RunKilledAfterStatus(micros > 0 ? micros : 0, [&] {
            Backup::TBackupRun run;
            Prepare(run, {{QStringLiteral("a"), 1, dkMain}, {QStringLiteral("c"), 7, dkClient}});
            GlobalFileIO::fmGlobalFileIO()->DeleteOldFiles = true;
            if (micros < 0)
                GlobalFileIO::fmGlobalFileIO()->BeforeReplace = [] { KilledChild::KillSelf(0); };
            if (run.DoXMLZIPBackup() != 0)
                throw 3;
        });
    };
    // The measured time includes filling the destination and starting the child, so it is somewhat
    // longer than the backup alone.
    const auto start = std::chrono::steady_clock::now();
    const int whole = runKilled(0);
    const long total =
        long(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
    // The later checks rely on this duration, so they make sense only if the unhindered run really
    // finished.
    ASSERT_TRUE(WIFEXITED(whole) && WEXITSTATUS(whole) == 0);
    const QStringList members = {QStringLiteral("Backup.inf"), QStringLiteral("KRN vek.xml"),
                                 QStringLiteral("KRN client7.xml")};
    ASSERT_TRUE(WholeArchive(zip, members));

    // Twenty kill points over the time the whole run took, then on past it until a run outlives its timer: a loaded
    // machine makes the killed runs slower than the one measured, and the points must reach past the rename.
    int earlier = 0, replaced = 0;
    for (int k = -1;; ++k) {
        // With a total of 200000 microseconds, step 10 is 1 + 100000 and step 20 is 1 + 200000.
        // The added 1 keeps step 0 from being 0, which would mean no timer.
        const long micros = k < 0 ? -1 : 1 + total * k / 20;
        SCOPED_TRACE(micros);
        const int status = runKilled(micros);
        const QStringList left = Entries(Dest);
        // A killed run cannot tidy up, so its partial archive is allowed to remain; the sweep at
        // the next start deals with it.
        for (const QString &name : left)
            EXPECT_TRUE(users.contains(name) || name.startsWith(QStringLiteral(".vekzip-"))) << name.toStdString();
        for (const char *name : {"KRN x.XML", "x.MDB"})
            EXPECT_EQ(Bytes(Dest + QString::fromLatin1(name)), QByteArray("user's ") + name);
        // As long as the earlier archive is in place the older one must be there too. After the
        // replacement older.ZIP is not checked, since the kill may fall before or after its
        // deletion.
        if (Bytes(zip) == "user's VEK Backup.zip") {
            ++earlier;
            EXPECT_EQ(Bytes(Dest + QStringLiteral("older.ZIP")), "user's older.ZIP");
        } else {
            ++replaced;
            EXPECT_TRUE(WholeArchive(zip, members));
        }
        // From step 20 on, the first child that ends by itself finishes the loop. A child that
        // exits earlier does not, so that all the planned points are used.
        if (k >= 20 && WIFEXITED(status))
            break;
        // Ends the loop at twenty times the measured duration, in case the runs keep being killed.
        if (k >= 400) {
            ADD_FAILURE() << "no run outlived its timer";
            break;
        }
    }
    // The kill before the rename and the one after a microsecond should both leave the earlier
    // archive; the run that ends by itself should supply at least one replacement. Without both
    // outcomes the loop would have shown little.
    EXPECT_GT(earlier, 1);
    EXPECT_GT(replaced, 0);
}

// A backup killed just before its archive goes in place leaves its partial archive beside the destination and its
// service folder in the temporary folder; the next start's sweep removes those, and only those: a live run's
// service folder, the partial archive of a process still running, and the user's own files stay.
TEST_F(BackupRun, WhatARunKilledPartWayLeavesIsRemovedAtTheNextStartAndNothingElse)
{
    const QString temp = Global::ReportTempFolder();
    const auto entries = [](const QString &Folder) {
        return QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    };
    // The killed run makes its own service; this process's comes after it, a live run's.
    GlobalFileIO::FreeGlobalFileIO();
    // No timer is used: the hook kills the child at a known point, with the archive fully written
    // but not yet renamed, so what it leaves is the same each time.
    const int status = KilledChild::RunKilledAfterStatus(0, [&] {
        GlobalFileIO::CreateGlobalFileIO();
        Backup::TBackupRun run;
        Prepare(run, {{QStringLiteral("a"), 1, dkMain}});
        GlobalFileIO::fmGlobalFileIO()->BeforeReplace = [] { KilledChild::KillSelf(0); };
        run.DoXMLZIPBackup();
    });
    // The child must have died from the signal; had it finished, it would have tidied up and there
    // would be nothing to sweep.
    ASSERT_TRUE(WIFSIGNALED(status));
    GlobalFileIO::CreateGlobalFileIO();
    const QString live = QDir(GlobalFileIO::fmGlobalFileIO()->PrivateFolder()).dirName();
    // Named like a partial archive, with the process number of this test, which is still running;
    // the sweep must therefore leave it alone.
    const QString running = QStringLiteral(".vekzip-%1-9.part").arg(::getpid());
    // The two notes files begin like the names of leftovers but do not follow their full pattern,
    // so they stand for files of the user.
    for (const QString &file : QStringList{Dest + QStringLiteral(".vekzip-notes.txt"), Dest + running,
                                           temp + QStringLiteral("archive-notes.txt")})
        TextFiles::WriteFileWhole(file, "kept");
    // What the killed run left: its partial archive, its service folder and that folder's lock.
    QStringList dead = entries(Dest).filter(QRegularExpression(QStringLiteral("^\\.vekzip-\\d+-\\d+\\.part")));
    // The pattern asks for two numbers and ".part", which leaves out the notes file. The file with
    // this process's number does match and is taken out by hand.
    dead.removeAll(running);
    ASSERT_EQ(dead.size(), 1) << entries(Dest).join(u' ').toStdString();
    // Six letters or digits must follow the dash. "archive-notes.txt" has only five before its dot
    // and does not match.
    QStringList deadInTemp = entries(temp).filter(QRegularExpression(QStringLiteral("^archive-[A-Za-z0-9]{6}")));
    deadInTemp.removeAll(live);
    deadInTemp.removeAll(live + QStringLiteral(".lock"));
    // The dead run's service folder and its lock file; those of the live service have just been
    // removed from the list.
    ASSERT_EQ(deadInTemp.size(), 2) << entries(temp).join(u' ').toStdString();
    // The expected contents are worked out before the sweep by taking away the dead names, so any
    // other file removed by it shows as a difference.
    QStringList tempAfter = entries(temp), destAfter = entries(Dest);
    for (const QString &name : deadInTemp)
        tempAfter.removeAll(name);
    destAfter.removeAll(dead[0]);
    ASSERT_TRUE(tempAfter.contains(live) && tempAfter.contains(live + QStringLiteral(".lock")))
        << tempAfter.join(u' ').toStdString();

    // Three removals: one partial archive, one service folder and one lock file.
    EXPECT_EQ(GlobalFileIO::RemoveLeftoversOfDeadRuns({Dest}), 3);
    EXPECT_EQ(entries(Dest), destAfter);
    EXPECT_EQ(entries(temp), tempAfter);
    // Nothing more the second time.
    EXPECT_EQ(GlobalFileIO::RemoveLeftoversOfDeadRuns({Dest}), 0);
    // This file was put into the temporary folder and not into the test's destination, so the test
    // removes it itself.
    QFile::remove(temp + QStringLiteral("archive-notes.txt"));
}

} // namespace
