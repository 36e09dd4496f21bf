// The log-out's stamps and log-out row, the remote's update file (the rows chosen by their IDs and the edit log,
// the header, the value forms, the archive) and the refresh (tables replaced all or nothing, local counters kept,
// the question before another client's data, refusals changing nothing).

#include "platform/zip/Zip.h"
#include "tests/support/KilledWriter.h"
#include "tests/vek/exchange/DataMergingFixture.h"
#include "tests/vek/support/RawSQL.h"
#include "vek/backup/ClientLogOut.h"
#include "vek/base/Progress.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Formulae.h"
#include "vek/db/GlobalSystem.h"
#include "vek/exchange/ClientRefresh.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>


#include <gtest/gtest.h>

namespace {

class ClientUpdateTest : public TDataMerging {
  protected:
    void SetUp() override
    {
        TDataMerging::SetUp();
        VekMessage::SetPresenter([this](const VekMessage::TMessageRequest &R) {
            Shown << R.Caption + S(" | ") + R.Heading + S(" | ") + R.Text;
            return Answer;
        });
    }
    void TearDown() override
    {
        VekMessage::SetPresenter({});
        TDataMerging::TearDown();
    }
    QStringList Lines(const QString &File) const
    {
        QFile f(File);
        if (!f.open(QIODevice::ReadOnly))
            return {S("<no file>")};
        QStringList lines = Win1252::Decode(f.readAll()).split(S("\r\n"));
        lines.removeLast();
        return lines;
    }
    // The master's rows the cycle starts from.
    void MasterRows()
    {
        Exec(S("INSERT INTO CropNames (CropID, CropName, URI) VALUES (10, 'Wheat', 'c10')"));
        Exec(S("INSERT INTO ChemRecs (AutoRecID, JobNo, PdkID, [Year], TheDate, URI, Rate) VALUES (1, 6990, 5, "
               "'2026', 46010, 'a1', 1.5)"));
        Exec(S("INSERT INTO ChemRecs (AutoRecID, JobNo, PdkID, [Year], TheDate, URI, Rate) VALUES (2, 6995, 5, "
               "'2026', 46011.5, 'a2', 2)"));
    }
    void LogOut(const QString &File)
    {
        ClientLogOut::TLogOutHost host;
        host.FileName = File;
        ClientLogOut::ExportLogOutData(host);
    }
    ClientExchange::TUpdateFileHost UpdateHost(const QString &Zip = QString())
    {
        ClientExchange::TUpdateFileHost host;
        host.XMLFile = Dir() + S("/work/update.xml");
        QDir().mkpath(Dir() + S("/work"));
        host.ZipFile = Zip;
        host.Catalogue = {Entry(S("CropNames"), S("CropName"), S("CropID"))};
        return host;
    }
    QStringList Shown;
    int Answer = VekMessage::mrYes;
};

TEST_F(ClientUpdateTest, TheLogOutStampsTheExportIDsAndRecordsItsRowWithTheLoggedOutState)
{
    Global::SetLoggedOutState(false, true);
    MasterRows();
    LogOut(Dir() + S("/logout.xml"));
    EXPECT_EQ(QueryRows(S("SELECT ExportedPrimaryID, ExportedDBID, ExportedClientID, ExportedID FROM Formulae")),
              QStringList({S("6999|") + Global::GetUniqueDataBaseID() + S("|1|0")}));
    EXPECT_EQ(QueryRows(S("SELECT ClientID, exportedid, LastPrimaryID, LoggedIn FROM BackupLog")),
              QStringList({S("1|0|7000|False")}));
    EXPECT_NE(Scalar(S("SELECT DateTimeLoggedOut FROM BackupLog")), S("<null>"));
    // The stamps travel in the file's Formulae row.
    EXPECT_TRUE(Lines(Dir() + S("/logout.xml")).contains(S("        <ExportedPrimaryID>6999</ExportedPrimaryID>")));
    Global::LoadLoggedOutState();
    EXPECT_TRUE(Global::LoggedOut());
}

TEST_F(ClientUpdateTest, ALogOutRowThatCannotBeWrittenLeavesTheDatasetLoggedIn)
{
    Global::SetLoggedOutState(false, true);
    RawSQL(ClientFile(), S("CREATE TRIGGER NoLog BEFORE INSERT ON BackupLog BEGIN SELECT RAISE(ABORT, 'log full'); END"));
    EXPECT_ANY_THROW(LogOut(Dir() + S("/logout.xml")));
    EXPECT_EQ(Scalar(S("SELECT Count(*) FROM BackupLog")), S("0"));
    Global::LoadLoggedOutState();
    EXPECT_FALSE(Global::LoggedOut());
}

TEST_F(ClientUpdateTest, TheUpdateFileHoldsTheHeaderAndOnlyTheRowsTheRemoteMadeOrEdited)
{
    MasterRows();
    dbUtil::ExecQueriesSQL(S("INSERT INTO FieldList (TableName, FieldName, IsID, IsKey) VALUES ('Formulae', "
                             "'PrimaryId', 1, 0)"));
    Exec(S("UPDATE Formulae SET ExportedPrimaryID = 7000, ExportedID = 3, ExportedDBID = 'M1', ExportedClientID = 1, "
           "SystemFlags = 'secret', PrimaryId = 7003"));
    // Made on the remote: a job at the first remote ID, a spray above it, and one with a zero date.
    Exec(S("INSERT INTO ChemRecs (AutoRecID, JobNo, PdkID, [Year], TheDate, URI) VALUES (3, 7000, 5, '2026', 46012, "
           "'a3')"));
    Exec(S("INSERT INTO ChemRecs (AutoRecID, JobNo, SprayID, PdkID, [Year], TheDate, URI) VALUES (4, 12, 7002, 5, "
           "'2026', 0, 'a4')"));
    // Edited on the remote, through the edit log: row 2 is chosen by its key text, row 1 is not.
    EditOrDelete::GetEditOrDelete()->SetRecordEditsDeletes(true);
    {
        auto q = dbUtil::OpenQuery(S("SELECT * FROM ChemRecs WHERE AutoRecID = 2"), dbUtil::ooLive | dbUtil::ooReRaise);
        EditOrDelete::GetEditOrDelete()->BeforeEdit(q.get(), S("ChemRecs"));
        q->Edit();
        q->FieldByName(S("Rate"))->SetAsFloat(2.25);
        EditOrDelete::GetEditOrDelete()->BeforePost(q.get(), S("ChemRecs"));
        q->Post();
    }
    ASSERT_EQ(QueryRows(S("SELECT TableName, NewKeyValues, EditOrDelete FROM EditDelete")),
              QStringList({S("ChemRecs|2|E")}));
    ClientExchange::Flags().LSEdit = true;
    Global::SetLoggedOutState(true, true);
    ClientExchange::CreateClientUpdateFile(UpdateHost());
    const QStringList lines = Lines(Dir() + S("/work/update.xml"));
    ASSERT_GE(lines.size(), 16);
    EXPECT_EQ(lines.mid(0, 15),
              QStringList({S("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), S("<root>"), S("  <databaseid>M1</databaseid>"),
                           S("  <clientid>1</clientid>"), S("  <primaryid>7000</primaryid>"),
                           S("  <exportedid>3</exportedid>"), S("  <lsedit>1</lsedit>"), S("  <isvitonly>0</isvitonly>"),
                           S("  <isvitpromoted>0</isvitpromoted>"), S("  <remotekeeplsedit>0</remotekeeplsedit>"),
                           S("  <contactdetails>"), S("    <record>"), S("      <childname>Smith &amp; Sons</childname>"),
                           S("    </record>"), S("  </contactdetails>")}));
    QStringList uris, dates;
    for (const QString &line : lines) {
        if (line.startsWith(S("        <URI>")))
            uris << line.trimmed();
        if (line.startsWith(S("        <TheDate>")))
            dates << line.trimmed();
        EXPECT_FALSE(line.contains(S("systemflags"), Qt::CaseInsensitive)) << line.toStdString();
    }
    // The crop list whole, then rows 2 (edited), 3 and 4 (the remote's) of ChemRecs.
    EXPECT_EQ(uris, QStringList({S("<URI>c10</URI>"), S("<URI>a2</URI>"), S("<URI>a3</URI>"), S("<URI>a4</URI>")}));
    EXPECT_EQ(dates, QStringList({S("<TheDate>20/12/2025 12:00:00</TheDate>"), S("<TheDate>21/12/2025 00:00:00</TheDate>"),
                                  S("<TheDate></TheDate>")}));
    EXPECT_TRUE(lines.contains(S("        <PrimaryId>7003</PrimaryId>")));
    EXPECT_TRUE(lines.contains(S("        <EditOrDelete>E</EditOrDelete>")));
    // The remote's livestock data entry stops with the update.
    Global::LoadLoggedOutState();
    EXPECT_FALSE(Global::AllowLSEdit());
    EXPECT_TRUE(Global::LoggedOut());
}

TEST_F(ClientUpdateTest, TheUpdateFileIsZippedAndTheRemoteKeepsLivestockEditingWhenTold)
{
    Global::SetLoggedOutState(true, true);
    ClientExchange::Flags().RemoteKeepLSEdit = true;
    const QString zip = Dir() + S("/Update.zip");
    ClientExchange::CreateClientUpdateFile(UpdateHost(zip));
    EXPECT_FALSE(QFile::exists(Dir() + S("/work/update.xml")));
    const QList<Zip::TZipMember> members = Zip::ListMembers(zip);
    ASSERT_EQ(members.size(), 1);
    EXPECT_EQ(members[0].Name, S("update.xml"));
    Global::LoadLoggedOutState();
    EXPECT_TRUE(Global::AllowLSEdit());
    // The archive gives its file back.
    const QString back = ClientExchange::ExchangeFileFromChosen(zip, Dir() + S("/work"));
    EXPECT_TRUE(Lines(back).contains(S("  <remotekeeplsedit>1</remotekeeplsedit>")));
}

TEST_F(ClientUpdateTest, AnArchiveGivesUpOneXMLMemberAndRefusesEveryOtherShape)
{
    struct TCase {
        const char *Name;
        QList<std::pair<QString, QByteArray>> Members;
        qint64 Cap;
        const char *Refusal; // empty: accepted
    };
    const QByteArray xml = "<?xml version=\"1.0\"?>\r\n<root>\r\n</root>\r\n";
    const TCase cases[] = {
        {"one, any case", {{S("Data.XML"), xml}, {S("readme.txt"), "x"}}, 1000, ""},
        {"none", {{S("readme.txt"), "x"}}, 1000, "holds no XML file"},
        {"two", {{S("a.xml"), xml}, {S("b.xml"), xml}}, 1000, "more than one XML file"},
        {"climbing", {{S("../x.xml"), xml}}, 1000, "not accepted"},
        {"in a folder", {{S("sub/x.xml"), xml}}, 1000, "not accepted"},
        {"too large", {{S("big.xml"), QByteArray(5000, 'x')}}, 1000, "larger than"},
    };
    const QString folder = Dir() + S("/private");
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        const QString zip = Dir() + S("/case.zip");
        QFile::remove(zip);
        {
            // The writer refuses unsafe names: such a member is stored under a safe name of the same length, which
            // is then patched in the archive's bytes (the checksum covers the data only).
            Zip::TZipWriter writer(zip);
            for (const auto &[name, data] : c.Members)
                writer.AddData(name.startsWith(S("..")) ? S("zz") + name.mid(2) : name, data);
            writer.Commit();
        }
        for (const auto &[name, data] : c.Members) {
            if (!name.startsWith(S("..")))
                continue;
            QFile f(zip);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            QByteArray bytes = f.readAll();
            bytes.replace((S("zz") + name.mid(2)).toLatin1(), name.toLatin1());
            f.seek(0);
            f.write(bytes);
        }
        if (!*c.Refusal) {
            const QString file = ClientExchange::ExchangeFileFromChosen(zip, folder, c.Cap);
            EXPECT_EQ(file, folder + S("/Data.XML"));
            EXPECT_EQ(Lines(file).value(1), S("<root>"));
            continue;
        }
        try {
            ClientExchange::ExchangeFileFromChosen(zip, folder, c.Cap);
            ADD_FAILURE() << "accepted";
        } catch (const Zip::EZipError &E) {
            EXPECT_TRUE(E.Message().contains(QLatin1String(c.Refusal))) << E.Message().toStdString();
        }
        EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        EXPECT_FALSE(QFile::exists(Dir() + S("/x.xml")));
    }
    // A plain XML file is used as it is.
    EXPECT_EQ(ClientExchange::ExchangeFileFromChosen(S("/some/file.xml"), folder), S("/some/file.xml"));
}

class ClientRefreshTest : public ClientUpdateTest {
  protected:
    // The master's file, then the remote's own state: other rows, its counters, its logs.
    QString MasterFileAndRemoteState()
    {
        MasterRows();
        Exec(S("INSERT INTO Jottings (JotID, TheDate, Jotting, URI) VALUES (1, 46010, 'Sprayed & checked', 'j1')"));
        const QString file = Dir() + S("/logout.xml");
        LogOut(file);
        Exec(S("DELETE FROM ChemRecs WHERE AutoRecID = 1"));
        Exec(S("INSERT INTO ChemRecs (AutoRecID, JobNo, URI) VALUES (9, 9, 'remote')"));
        Exec(S("UPDATE Formulae SET SundID = 42, SystemFlags = 'remote flags', ExportedID = 5"));
        Exec(S("INSERT INTO EditDelete (TableName, EditOrDelete) VALUES ('ChemRecs', 'E')"));
        return file;
    }
    bool Refresh(const QString &File, TProgress *Progress = nullptr)
    {
        return ClientRefresh::RefreshClientData(File, Progress);
    }
};

TEST_F(ClientRefreshTest, TheRefreshReplacesTheTablesKeepsTheLocalCountersAndEmptiesTheLogs)
{
    const QString file = MasterFileAndRemoteState();
    dbUtil::ExecQueriesSQL(S("UPDATE TableList SET IsDMRemoteRefreshExcluded = 1 WHERE TableName = 'GPDDates'"));
    dbUtil::ClearTableListCaches();
    Exec(S("INSERT INTO GPDDates (TheDate) VALUES (46001)"));
    ASSERT_TRUE(Refresh(file));
    EXPECT_EQ(QueryRows(S("SELECT AutoRecID, JobNo, URI, Rate FROM ChemRecs ORDER BY AutoRecID")),
              QStringList({S("1|6990|a1|1.5"), S("2|6995|a2|2")}));
    EXPECT_EQ(QueryRows(S("SELECT Jotting FROM Jottings")), QStringList({S("Sprayed & checked")}));
    // A date-time comes back whole.
    EXPECT_EQ(Scalar(S("SELECT Count(*) FROM ChemRecs WHERE AutoRecID = 2 AND TheDate = 46011.5")), S("1"));
    EXPECT_EQ(QueryRows(S("SELECT SundID, SystemFlags, ExportedID, ExportedPrimaryID FROM Formulae")),
              QStringList({S("42|remote flags|0|6999")}));
    EXPECT_EQ(Scalar(S("SELECT Count(*) FROM EditDelete")), S("0"));
    EXPECT_EQ(Scalar(S("SELECT Count(*) FROM BackupLog")), S("0"));
    // The excluded table is passed over, logged, and keeps its row.
    EXPECT_EQ(Scalar(S("SELECT Count(*) FROM GPDDates")), S("1"));
    EXPECT_TRUE(LogLines().contains(S("Data  : GPDDates : Table skipped - Not required or does not exist in Database.")))
        << LogLines().join(u'\n').toStdString();
    // Nothing was asked: the file is this client's.
    EXPECT_EQ(Shown, QStringList());
}

TEST_F(ClientRefreshTest, AnotherClientsFileIsReadOnlyAfterYes)
{
    const QString file = MasterFileAndRemoteState();
    Exec(S("UPDATE ClientBudget SET ChildName = 'Jones' WHERE ID = 1"), S("VEKCBLocal"));
    const QStringList before = Snapshot();
    Answer = VekMessage::mrNo;
    EXPECT_FALSE(Refresh(file));
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown[0], S("Refresh Data | Confirmation | You are about to overwrite dataset(s).\n\nIncoming Data from "
                          "...\n\nSmith & Sons\n\n... will replace all information for ...\n\nJones\n\nDo you wish to "
                          "proceed?"));
    EXPECT_EQ(Snapshot(), before);
    Answer = VekMessage::mrYes;
    EXPECT_TRUE(Refresh(file));
    EXPECT_EQ(Scalar(S("SELECT Count(*) FROM ChemRecs WHERE URI = 'remote'")), S("0"));
}

TEST_F(ClientRefreshTest, AFailingTableAStopOrAShortFileChangesNothing)
{
    const QString file = MasterFileAndRemoteState();
    const QStringList before = Snapshot();
    // The fourth table of the file (sorted: ChemRecs, CropNames, EditDelete, Formulae) ends the transaction.
    RawSQL(ClientFile(), S("CREATE TRIGGER Gone BEFORE INSERT ON Formulae BEGIN SELECT RAISE(ROLLBACK, 'disk gone'); END"));
    EXPECT_ANY_THROW(Refresh(file));
    EXPECT_EQ(Snapshot(), before);
    RawSQL(ClientFile(), S("DROP TRIGGER Gone"));

    TProgress stopped;
    stopped.cancel();
    EXPECT_FALSE(Refresh(file, &stopped));
    EXPECT_EQ(Snapshot(), before);

    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray text = in.readAll();
    in.close();
    QFile cut(Dir() + S("/cut.xml"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(text.left(text.indexOf("<Formulae>")));
    cut.close();
    EXPECT_THROW(Refresh(Dir() + S("/cut.xml")), Exception);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ClientRefreshTest, ATruncatedFileOrABadRowIsRefusedWholeWithItsError)
{
    const QString file = MasterFileAndRemoteState();
    const QStringList before = Snapshot();
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray text = in.readAll();
    in.close();
    const qsizetype secondRow = text.indexOf("<URI>a2</URI>");
    ASSERT_GT(secondRow, 0);
    const struct {
        const char *Name;
        QByteArray Bytes;
        const char *Trigger;
        const char *Error;
    } cases[] = {
        // Cut inside the first table, at the end of a table, before the closing tags.
        {"inside a row", text.left(secondRow), nullptr, "ends before its tables do"},
        {"after a table", text.left(text.indexOf("<CropNames>")), nullptr, "ends before its tables do"},
        {"without its end", text.left(text.lastIndexOf("</tables>")), nullptr, "ends before its tables do"},
        // A row the database refuses, a value that is no number for a number column.
        {"refused row", text, "CREATE TRIGGER Bad BEFORE INSERT ON ChemRecs WHEN NEW.URI = 'a2' BEGIN SELECT "
                              "RAISE(ABORT, 'row refused'); END", "row refused"},
        {"bad value", QByteArray(text).replace("<Rate>2</Rate>", "<Rate>two</Rate>"), nullptr, "two"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        QFile out(Dir() + S("/case.xml"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.Bytes);
        out.close();
        if (c.Trigger)
            RawSQL(ClientFile(), QString::fromLatin1(c.Trigger));
        try {
            Refresh(Dir() + S("/case.xml"));
            ADD_FAILURE() << "the refresh was not refused";
        } catch (const Exception &E) {
            EXPECT_TRUE(E.Message().contains(QLatin1String(c.Error))) << E.Message().toStdString();
        }
        if (c.Trigger)
            RawSQL(ClientFile(), S("DROP TRIGGER Bad"));
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(ClientRefreshTest, AKillDuringTheRefreshLeavesTheRemoteAsItWas)
{
    RawSQL(ClientFile(), S("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 4099) INSERT "
                           "INTO ChemRecs (AutoRecID, JobNo, Target, BatchNo, URI) SELECT i, i, 'Target text for growth ' "
                           "|| i, 'Batch number ' || i, 'k' || i FROM n"));
    const QString file = Dir() + S("/logout.xml");
    LogOut(file);
    Exec(S("DELETE FROM ChemRecs"));
    Exec(S("INSERT INTO ChemRecs (AutoRecID, JobNo, URI) VALUES (9, 9, 'remote')"));
    // The file shrunk to its rows, so that the refresh's rows need new pages, past the limit.
    RawSQL(ClientFile(), S("VACUUM"));
    const QStringList before = Snapshot();
    const long limit = long(QFileInfo(ClientFile()).size()) + 32768;
    EXPECT_TRUE(TestSupport::KilledWhileWriting(limit, [&] { Refresh(file); }));
    EXPECT_EQ(RawClientScalar("PRAGMA integrity_check"), S("ok"));
    const QStringList after = Snapshot();
    EXPECT_TRUE(after == before) << after.size() << " rows of tables, " << before.size() << " before";
}

} // namespace

namespace {

// The whole cycle on one client file: the master's state is copied aside while the same file plays the remote,
// and put back before the remote's update file is logged in.
class ClientCycleTest : public ClientRefreshTest {
  protected:
    void CopyAside()
    {
        for (const QString &t : Tables() + QStringList{S("BackupLog")})
            RawSQL(ClientFile(), S("CREATE TABLE [Master_%1] AS SELECT * FROM [%1]").arg(t));
    }
    void PutBack()
    {
        for (const QString &t : Tables() + QStringList{S("BackupLog")}) {
            RawSQL(ClientFile(), S("DELETE FROM [%1]").arg(t));
            RawSQL(ClientFile(), S("INSERT INTO [%1] SELECT * FROM [Master_%1]").arg(t));
        }
    }
    // A change of a ChemRecs row through the edit log, as the record screens make it.
    void EditLogged(int AutoRecID, const std::function<void(TovQuery &)> &Change)
    {
        auto q = dbUtil::OpenQuery(S("SELECT * FROM ChemRecs WHERE AutoRecID = %1").arg(AutoRecID),
                                   dbUtil::ooLive | dbUtil::ooReRaise);
        Change(*q);
    }
};

TEST_F(ClientCycleTest, LogOutRefreshUpdateAndLogInBringTheRemotesWorkBack)
{
    MasterRows();
    // The master logs the client out.
    LogOut(Dir() + S("/logout.xml"));
    CopyAside();
    // The remote refreshes its copy, keeping its own counters.
    Exec(S("UPDATE Formulae SET SundID = 42, SystemFlags = 'remote'"));
    ASSERT_TRUE(Refresh(Dir() + S("/logout.xml")));
    EXPECT_EQ(QueryRows(S("SELECT SundID, SystemFlags, ExportedPrimaryID, PrimaryId FROM Formulae")),
              QStringList({S("42|remote|6999|7000")}));
    // The remote's work with its edit log on: an edit, a deletion, a new crop and rows of its own.
    TEditOrDelete *log = EditOrDelete::GetEditOrDelete();
    log->SetRecordEditsDeletes(true);
    EditLogged(2, [log](TovQuery &Q) {
        log->BeforeEdit(&Q, S("ChemRecs"));
        Q.Edit();
        Q.FieldByName(S("Rate"))->SetAsFloat(2.5);
        log->BeforePost(&Q, S("ChemRecs"));
        Q.Post();
    });
    EditLogged(1, [log](TovQuery &Q) {
        log->BeforeDelete(&Q, S("ChemRecs"));
        Q.Delete();
    });
    const int oats = Formulae::GetNextPrimaryID();
    const int job = Formulae::GetNextPrimaryID();
    Exec(S("INSERT INTO CropNames (CropID, CropName, URI) VALUES (%1, 'Oats', 'c-oats')").arg(oats));
    Exec(S("INSERT INTO ChemRecs (JobNo, PdkID, [Year], TheDate, URI) VALUES (%1, 8, '2027', 46020.25, 'r1')").arg(job));
    Exec(S("INSERT INTO CropStats (CropID, PdkID, [Year], URI) VALUES (%1, 8, '2027', 's1')").arg(oats));
    ClientExchange::CreateClientUpdateFile(UpdateHost(Dir() + S("/Update.zip")));

    // Back on the master, which drew IDs of its own meanwhile.
    PutBack();
    Exec(S("UPDATE Formulae SET PrimaryId = 7003"));
    Exec(S("INSERT INTO ChemRecs (JobNo, URI) VALUES (7002, 'm1')"));
    ClientLogIn::TLogInRun run = LogInRun(ClientExchange::ExchangeFileFromChosen(Dir() + S("/Update.zip"), Dir()));
    ClientLogIn::LogInClientData(run);
    EXPECT_FALSE(run.ErrorIndicator);
    EXPECT_EQ(QueryRows(S("SELECT CropID, CropName FROM CropNames ORDER BY CropID")),
              QStringList({S("10|Wheat"), S("7003|Oats")}));
    // The remote's job moved by 7003 - 6999; the edit arrived; the deleted row went; the master's own row stayed.
    EXPECT_EQ(QueryRows(S("SELECT JobNo, Rate, URI FROM ChemRecs ORDER BY URI")),
              QStringList({S("6995|2.5|a2"), S("7002|-|m1"), S("7005|-|r1")}));
    EXPECT_EQ(Scalar(S("SELECT Count(*) FROM ChemRecs WHERE URI = 'r1' AND TheDate = 46020.25")), S("1"));
    EXPECT_EQ(QueryRows(S("SELECT CropID, URI FROM CropStats")), QStringList({S("7003|s1")}));
    EXPECT_EQ(Scalar(S("SELECT PrimaryId FROM Formulae")), S("7006"));
    EXPECT_EQ(QueryRows(S("SELECT exportedid, LoggedIn FROM BackupLog")), QStringList({S("0|True")}));
}

// The cycle with the second spray's rate changed on both sides since the log-out and its target on the master only
// (the remote changes the first spray's rate too); the copy of the log-out kept here removed first when told. Gives
// the stored rates and targets.
class ClientBothSidesTest : public ClientCycleTest {
  protected:
    QStringList BothSides(bool RemoveCopy)
    {
        MasterRows();
        Exec(S("UPDATE ChemRecs SET Target = 'Ryegrass' WHERE AutoRecID = 2"));
        LogOut(Dir() + S("/logout.xml"));
        Copy = ClientLogOut::KeptLogOutFolder() + Scalar(S("SELECT FileName FROM BackupLog"));
        EXPECT_TRUE(QFile::exists(Copy)) << Copy.toStdString();
        CopyAside();
        EXPECT_TRUE(Refresh(Dir() + S("/logout.xml")));
        TEditOrDelete *log = EditOrDelete::GetEditOrDelete();
        log->SetRecordEditsDeletes(true);
        for (const auto &[row, rate] : {std::pair{1, 1.625}, std::pair{2, 2.5}})
            EditLogged(row, [log, rate](TovQuery &Q) {
                log->BeforeEdit(&Q, S("ChemRecs"));
                Q.Edit();
                Q.FieldByName(S("Rate"))->SetAsFloat(rate);
                log->BeforePost(&Q, S("ChemRecs"));
                Q.Post();
            });
        ClientExchange::CreateClientUpdateFile(UpdateHost(Dir() + S("/Update.zip")));
        log->SetRecordEditsDeletes(false);
        PutBack();
        Exec(S("UPDATE ChemRecs SET Rate = 3, Target = 'Wild oats' WHERE AutoRecID = 2"));
        if (RemoveCopy)
            QFile::remove(Copy);
        Run = LogInRun(ClientExchange::ExchangeFileFromChosen(Dir() + S("/Update.zip"), Dir()));
        ClientLogIn::LogInClientData(Run);
        EXPECT_FALSE(Run.ErrorIndicator);
        EXPECT_EQ(QueryRows(S("SELECT LoggedIn FROM BackupLog")), QStringList({S("True")}));
        return QueryRows(S("SELECT Rate, Target FROM ChemRecs ORDER BY AutoRecID"));
    }
    QString Copy;
    ClientLogIn::TLogInRun Run;
};

// A value changed here and on the remote since the log-out is named in the log with both values, the file's kept;
// a value only this side changed keeps what was typed here.
TEST_F(ClientBothSidesTest, AValueChangedOnBothSidesIsNamedInTheLogAndOneChangedHereOnlyStays)
{
    EXPECT_EQ(BothSides(false), QStringList({S("1.625|-"), S("2.5|Wild oats")}));
    EXPECT_EQ(Run.Conflicts, 1);
    const QStringList log = LogLines();
    EXPECT_EQ(log.filter(S("Conflict")),
              QStringList({S("Conflict : ChemRecs, URI = a2 (JobNo 6995, 20/12/2025 12:00:00), Rate : \"3\" here, "
                             "\"2.5\" in the file: changed on both sides since the log-out; the file's value was "
                             "kept.")}))
        << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.contains(S("1 value(s) had been changed both here and on the remote since the log-out: the "
                               "remote's values were kept, each named above with the value it replaced.")))
        << log.join(u'\n').toStdString();
    // The log-out is logged in: its copy has gone.
    EXPECT_FALSE(QFile::exists(Copy));
}

// Without the copy of the log-out kept here, the log says that it cannot tell, and the file's values are taken.
TEST_F(ClientBothSidesTest, WithoutTheKeptCopyTheLogSaysItCannotTell)
{
    EXPECT_EQ(BothSides(true), QStringList({S("1.625|-"), S("2.5|Ryegrass")}));
    EXPECT_EQ(Run.Conflicts, 0);
    const QStringList log = LogLines();
    EXPECT_EQ(log.filter(S("Conflict")), QStringList()) << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.contains(S("The copy of the log-out kept here is not found: a value changed both here and on the "
                               "remote since the log-out cannot be told, and the file's value is taken.")))
        << log.join(u'\n').toStdString();
}

} // namespace

namespace {

// Names in several scripts, one beginning with a byte-order mark character, come through the log-out, the
// remote's refresh from it and the update file's log-in on the master character for character.
TEST_F(ClientCycleTest, EveryCharacterOfANameComesThroughTheLogOutRefreshAndLogIn)
{
    const QString master = QChar(0xFEFF) + S("\"Jo\" Łódź Ω Nguyễn 北 \U0001D11E");
    const QString remote = S("Éclat Süd ;%2 北");
    MasterRows();
    Exec(S("UPDATE CropNames SET CropName = '%1' WHERE CropID = 10").arg(master));
    LogOut(Dir() + S("/logout.xml"));
    CopyAside();
    Exec(S("UPDATE CropNames SET CropName = 'changed'"));
    ASSERT_TRUE(Refresh(Dir() + S("/logout.xml")));
    EXPECT_EQ(QueryRows(S("SELECT CropName FROM CropNames")), QStringList({master}));
    Exec(S("INSERT INTO CropNames (CropID, CropName, URI) VALUES (%1, '%2', 'c-new')")
             .arg(Formulae::GetNextPrimaryID())
             .arg(remote));
    ClientExchange::CreateClientUpdateFile(UpdateHost(Dir() + S("/Update.zip")));
    PutBack();
    Exec(S("UPDATE CropNames SET CropName = 'changed'"));
    ClientLogIn::TLogInRun run = LogInRun(ClientExchange::ExchangeFileFromChosen(Dir() + S("/Update.zip"), Dir()));
    ClientLogIn::LogInClientData(run);
    EXPECT_FALSE(run.ErrorIndicator);
    EXPECT_EQ(QueryRows(S("SELECT CropName FROM CropNames ORDER BY CropID")), QStringList({S("changed"), remote}));
}

} // namespace
