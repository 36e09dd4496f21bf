// The master's log-in of an update file: lists merged with their ID pairs, deletions by URI, rows updated and
// appended with the remote's IDs moved above the master's, clashing jobs moved and logged, jottings merged, the
// counter raised, the log-out row logged in, the recalculations handed the touched seasons and days; the header's
// refusals and a failure half-way change nothing.

#include "tests/support/HostileNames.h"
#include "tests/support/KilledWriter.h"
#include "tests/vek/exchange/DataMergingFixture.h"
#include "tests/vek/support/RawSQL.h"
#include "vek/base/VekMessage.h"
#include "vek/vineyard/ViticultureOnly.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>


namespace {

// Writes a remote's update file, passes it through the log-in and compares the client database,
// the messages, the log and the recalculations asked for with worked values. Every test starts
// from the same seeded master rows, with the ID counter at 7010. The log-out row has to be there
// before the log-in, which refuses a file without one unless the run asks for a merge without a
// log-out. The refusal, failure and kill tests compare a snapshot taken just before the log-in
// with one taken after it, so rows must be arranged before that snapshot.
class ClientLogInTest : public TDataMerging {
  protected:
    using TR = TRecord;
    void SetUp() override
    {
        TDataMerging::SetUp();
        // Answers yes to whatever is asked and keeps the text, so a test can tell both that a
        // message came and that none did.
        VekMessage::SetPresenter([this](const VekMessage::TMessageRequest &R) {
            Shown << R.Caption + S(" | ") + R.Heading + S(" | ") + R.Text;
            return int(VekMessage::mrYes);
        });
        // The master at its log-out: PrimaryId 7000 (last ID 6999 handed out), since then its own rows to 7009.
        Exec(S("UPDATE Formulae SET PrimaryId = 7010"));
        // Found again by its URI: the file brings c10 under another name, and the master's name
        // has to win.
        Exec(S("INSERT INTO CropNames (CropID, CropName, URI) VALUES (10, 'Wheat', 'c10')"));
        // Found again by its name only: the file brings "barley" in lower case under another ID
        // and URI.
        Exec(S("INSERT INTO CropNames (CropID, CropName, URI) VALUES (11, 'Barley', 'c11')"));
        // Job 100 dates from before the log-out, so both sides know it. The file edits this row by
        // its URI and also brings a new row, r2, that claims the same job number.
        Exec(S("INSERT INTO ChemRecs (AutoRecID, JobNo, PdkID, [Year], TheDate, URI, Rate) VALUES (1, 100, 5, '2026', "
               "46010, 'a1', 1.5)"));
        // The row the remote deleted; it goes by its URI, a2.
        Exec(S("INSERT INTO ChemRecs (AutoRecID, JobNo, PdkID, [Year], TheDate, URI, Rate) VALUES (2, 101, 6, '2026', "
               "46011, 'a2', 2)"));
        // Job 7005 was drawn by the master after the log-out, from the range the remote was
        // numbering in too. This overlap is why the remote's IDs have to be moved.
        Exec(S("INSERT INTO ChemRecs (AutoRecID, JobNo, PdkID, [Year], TheDate, URI, Rate) VALUES (3, 7005, 7, '2026', "
               "46012, 'master-own', 3)"));
        Exec(S("INSERT INTO Jottings (JotID, TheDate, Jotting, URI) VALUES (1, 46010, 'Rain overnight', 'j1')"));
        // 46025 is 3/1/2026, a day the file does not bring, so the repeated date that ends this
        // table's merge comes from the file itself.
        Exec(S("INSERT INTO GPDDates (TheDate, URI) VALUES (46025, 'g0')"));
    }
    void TearDown() override
    {
        // The presenter captures this fixture, so it is taken out before the fixture is destroyed;
        // a later message would otherwise call into a dead object.
        VekMessage::SetPresenter({});
        TDataMerging::TearDown();
    }
    // The remote's answer to log-out 0, first remote ID 6999.
    QString RemoteFile()
    {
        // IDs from 6999 up are the remote's own, lower ones come from the master. Some rows leave
        // fields out on purpose: r1 has no Rate, and one deletion has no URI. The last table's
        // name holds SQL text and has to be skipped as an unknown table.
        return WriteUpdateFile(
            6999, 0,
            {{S("CropNames"),
              {TR{{S("CropID"), S("10")}, {S("CropName"), S("Wheat (remote)")}, {S("URI"), S("c10")}},
               TR{{S("CropID"), S("7000")}, {S("CropName"), S("Oats")}, {S("URI"), S("c7000")}},
               TR{{S("CropID"), S("7001")}, {S("CropName"), S("barley")}, {S("URI"), S("c7001")}}}},
             {S("ChemRecs"),
              {// edited: found by its URI
               TR{{S("AutoRecID"), S("1")}, {S("JobNo"), S("100")}, {S("PdkID"), S("5")}, {S("Year"), S("2026")},
                  {S("TheDate"), S("19/12/2025")}, {S("URI"), S("a1")}, {S("Rate"), S("1.75")}},
               // new on the remote: its job moves above the master's IDs
               TR{{S("AutoRecID"), S("50")}, {S("JobNo"), S("7002")}, {S("SprayID"), S("7003")}, {S("PdkID"), S("8")},
                  {S("Year"), S("2027")}, {S("TheDate"), S("22/12/2025")}, {S("URI"), S("r1")}},
               // new on the remote in a job the master has: a clash, moved and logged
               TR{{S("AutoRecID"), S("51")}, {S("JobNo"), S("100")}, {S("SprayID"), S("300")}, {S("PdkID"), S("6")},
                  {S("Year"), S("2026")}, {S("TheDate"), S("20/12/2025")}, {S("URI"), S("r2")}}}},
             {S("CropStats"),
              {TR{{S("AutoRecID"), S("60")}, {S("CropID"), S("7000")}, {S("PdkID"), S("8")}, {S("Year"), S("2027")},
                  {S("URI"), S("s1")}},
               TR{{S("AutoRecID"), S("61")}, {S("CropID"), S("7001")}, {S("PdkID"), S("8")}, {S("Year"), S("2027")},
                  {S("URI"), S("s2")}}}},
             {S("Jottings"),
              {TR{{S("JotID"), S("1")}, {S("TheDate"), S("19/12/2025")}, {S("Jotting"), S("Rain overnight\nCreek up\n\nGate shut")},
                  {S("URI"), S("j1")}}}},
             {S("GPDDates"),
              {TR{{S("TheDate"), S("29/12/2025")}, {S("URI"), S("g1")}},
               TR{{S("TheDate"), S("30/12/2025")}, {S("URI"), S("g2")}},
               TR{{S("TheDate"), S("30/12/2025")}, {S("URI"), S("g3")}},
               TR{{S("TheDate"), S("31/12/2025")}, {S("URI"), S("g4")}}}},
             {S("EditDelete"),
              {TR{{S("TableName"), S("ChemRecs"), }, {S("EditOrDelete"), S("D")}, {S("URIField"), S("a2")}},
               TR{{S("TableName"), S("ChemRecs")}, {S("EditOrDelete"), S("D")}},
               TR{{S("TableName"), S("ChemRecs")}, {S("EditOrDelete"), S("E")}, {S("URIField"), S("a1")}}}},
             {S("ChemRecs] ; DROP TABLE ChemRecs; --"), {TR{{S("URI"), S("x")}}}}});
    }
    // One entry for each message, as "caption | heading | text".
    QStringList Shown;
};

TEST_F(ClientLogInTest, TheUpdateFileIsMergedIntoTheMaster)
{
    // Gives the log-in the log-out row it looks for and later marks as logged in.
    LoggedOutOnce();
    ClientLogIn::TLogInRun run = LogInRun(RemoteFile());
    ClientLogIn::LogInClientData(run);
    EXPECT_EQ(Shown, QStringList());
    // The renamed crop keeps the master's name, Oats comes in with a new ID, "barley" is the master's Barley.
    EXPECT_EQ(QueryRows(S("SELECT CropID, CropName, URI FROM CropNames ORDER BY CropID")),
              QStringList({S("10|Wheat|c10"), S("11|Barley|c11"), S("7010|Oats|c7000")}));
    // The remote's crops reach its rows through the pairs; its IDs sit above the master's (offset 7010 - 6999).
    EXPECT_EQ(QueryRows(S("SELECT CropID, URI FROM CropStats ORDER BY URI")),
              QStringList({S("7010|s1"), S("11|s2")}));
    // The offset is 7010 - 6999 = 11: r1 goes from job 7002 to 7013 and from spray 7003 to 7014.
    // The clashing r2 moves by the same 11, from 100 to 111 and from 300 to 311, while the edited
    // a1 keeps job 100. Oats taking 7010 for itself does not change the offset.
    EXPECT_EQ(QueryRows(S("SELECT JobNo, SprayID, PdkID, [Year], Rate, URI FROM ChemRecs ORDER BY URI")),
              QStringList({S("100|-|5|2026|1.75|a1"), S("7005|-|7|2026|3|master-own"), S("7013|7014|8|2027|-|r1"),
                           S("111|311|6|2026|-|r2")}));
    // Row a2 was deleted by its URI; the deletion without one deleted nothing else.
    EXPECT_EQ(Scalar(S("SELECT Count(*) FROM ChemRecs WHERE URI = 'a2'")), S("0"));
    // The line both sides hold is not repeated, the file's empty line is dropped, and each added
    // line follows after a blank one.
    EXPECT_EQ(QueryRows(S("SELECT Jotting FROM Jottings")),
              QStringList({S("Rain overnight\r\n\r\nCreek up\r\n\r\nGate shut")}));
    // A date the table already holds ends its merge: 29/12 and 30/12 in, the repeat and 31/12 not.
    EXPECT_EQ(Scalar(S("SELECT Count(*) FROM GPDDates")), S("3"));
    // 46022 is 31/12/2025, the row after the repeated date.
    EXPECT_EQ(Scalar(S("SELECT Count(*) FROM GPDDates WHERE TheDate = 46022")), S("0"));
    // The counter holds the next ID to hand out: the highest moved ID is 7014, so it goes to 7015.
    // Left at 7010, it would hand out IDs the merged rows already use.
    EXPECT_EQ(Scalar(S("SELECT PrimaryId FROM Formulae")), S("7015"));
    EXPECT_EQ(Scalar(S("SELECT LoggedIn FROM BackupLog")), S("True"));
    // Set by r2, whose job 100 the master already had.
    EXPECT_TRUE(run.DuplicatesIndicator);
    const QStringList log = LogLines();
    // What came in and what changed is named: the new crop, the remote's new spray, the edited one.
    for (const char *line : {"Record Inserted : CropName = Oats", "Record Inserted : URI = r1", "Record Updated : URI = a1"})
        EXPECT_TRUE(log.contains(S(line))) << line << '\n' << log.join(u'\n').toStdString();
    // The log names the job by its number in the file, 100, not by the 111 it was stored under.
    EXPECT_TRUE(log.contains(S("Record Inserted : DUPLICATE Record Inserted : JobNo : 100, JobDate : 20/12/2025")))
        << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.contains(S("Data  : ChemRecs] ; DROP TABLE ChemRecs; -- : Table skipped - Not required or does not "
                               "exist in Database.")))
        << log.join(u'\n').toStdString();
    // Every season and day touched reaches the recalculations.
    Totals.sort();
    // PdkID and season of the touched rows. 6 with 2026 is listed once although a2 and r2 both
    // carry it, and 7 is missing because the master's own row was not touched.
    EXPECT_EQ(Totals, QStringList({S("5!!2026"), S("6!!2026"), S("8!!2027")}));
    EXPECT_TRUE(Diary.contains(S("19/12/2025")) && Diary.contains(S("20/12/2025")) && Diary.contains(S("22/12/2025")))
        << Diary.join(u',').toStdString();
}

// Each case spoils one condition and leaves the others good, so the message shown tells which
// check refused. The file carries one new crop, which would show in the snapshot if anything were
// merged.
TEST_F(ClientLogInTest, TheHeaderRefusesAFileWithoutALogOutAViticultureMismatchOrAnIDAboveTheMasters)
{
    struct TCase {
        const char *Name;
        bool LoggedOut, MergeWithoutLogOut, Viticulture;
        int FirstRemoteID;
        const char *Message;
    };
    const TCase cases[] = {
        {"no log-out row", false, false, false, 6999,
         "Data Import | Problem | The data file for this client has not been previously Logged Out from this system, or "
         "you have reset your Logged Out status, and cannot be Logged In."},
        {"logged in already", true, false, false, 6999,
         "Data Import | Problem | The data in this file has already been Logged In, and cannot be Logged In again."},
        {"viticulture", true, false, true, 6999,
         "Data Import | Please Note | The data for this client and the Update/Master file are not both the same "
         "Viticulture Specific version!"},
        {"first remote ID too high", false, true, false, 8000,
         "Data Import | Please Note | The PrimaryID in the XML file is greater than the Current Primary ID of the dataset "
         "you are logging into!\n\nThis process will now cancel"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases share one database, so the log-out row of the case before has to go first.
        Exec(S("DELETE FROM BackupLog"));
        if (c.LoggedOut)
            LoggedOutOnce();
        if (QLatin1String(c.Name) == QLatin1String("logged in already"))
            Exec(S("UPDATE BackupLog SET LoggedIn = True"));
        // Set in every round, so that the viticulture case does not leak into the next one.
        Version::Flags().UseViticulture = c.Viticulture;
        const QStringList before = Snapshot();
        Shown.clear();
        // The master's counter stands at 7010: a first remote ID of 6999 lies below it, 8000
        // above.
        ClientLogIn::TLogInRun run = LogInRun(
            WriteUpdateFile(c.FirstRemoteID, 0,
                            {{S("CropNames"), {TR{{S("CropID"), S("9000")}, {S("CropName"), S("Rye")}, {S("URI"), S("r")}}}}}),
            c.MergeWithoutLogOut);
        // The user has already been told by the message, so the refusal leaves as a silent abort.
        EXPECT_THROW(ClientLogIn::LogInClientData(run), EAbort);
        EXPECT_EQ(Shown, QStringList({S(c.Message)}));
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(ClientLogInTest, AFailureInTheDataStepTakesTheWholeLogInBack)
{
    LoggedOutOnce();
    const QStringList before = Snapshot();
    // The third data table of the file fails to take its row.
    RawSQL(ClientFile(), S("CREATE TRIGGER Full BEFORE INSERT ON Jottings BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    // With j1 still there the file's jotting would be merged into it by an update, and the insert
    // trigger would not fire.
    Exec(S("DELETE FROM Jottings"));
    const QStringList empty = Snapshot();
    ClientLogIn::TLogInRun run = LogInRun(RemoteFile());
    // RAISE(ABORT) undoes only the failing statement and leaves the transaction open, so the
    // log-in itself has to take back the tables merged before Jottings.
    EXPECT_ANY_THROW(ClientLogIn::LogInClientData(run));
    EXPECT_TRUE(run.ErrorIndicator);
    EXPECT_EQ(Snapshot(), empty);
    // Shows that the snapshot does notice a change in Jottings, so the equality above is no empty
    // check.
    EXPECT_NE(empty, before);
    // No recalculation may be asked for seasons whose rows were taken back.
    EXPECT_EQ(Totals, QStringList());
    EXPECT_TRUE(LogLines().join(u'\n').contains(S("disk full"))) << LogLines().join(u'\n').toStdString();
}

TEST_F(ClientLogInTest, HostileNamesComeInAsTheyAreLongValuesAreCutAndAShortFileMergesNothing)
{
    LoggedOutOnce();
    QList<TR> crops;
    int id = 8000;
    // The braces are evaluated from left to right, so the URI sees the raised number: crop 8000
    // gets h8001. The URIs stay distinct, which is all the merge needs.
    for (const QString &name : TestSupport::HostileNames())
        crops << TR{{S("CropID"), QString::number(id++)}, {S("CropName"), name}, {S("URI"), S("h%1").arg(id)}};
    // 61 characters, of which the column keeps the first 50, so the accented letter at the end is
    // cut off.
    const QString tooLong = QString(60, QLatin1Char('x')) + QStringLiteral("é");
    crops << TR{{S("CropID"), S("8100")}, {S("CropName"), tooLong}, {S("URI"), S("long")}};
    const QString file = WriteUpdateFile(6999, 0, {{S("CropNames"), crops}});
    // The same file cut inside its tables first: nothing of it stays.
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray whole = in.readAll();
    in.close();
    QFile cut(Dir() + S("/cut.xml"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // Cut just before the closing tag: every row is complete, and only the missing end tells that
    // the file is short.
    cut.write(whole.left(whole.indexOf("</CropNames>")));
    cut.close();
    const QStringList before = Snapshot();
    ClientLogIn::TLogInRun shortRun = LogInRun(Dir() + S("/cut.xml"));
    EXPECT_ANY_THROW(ClientLogIn::LogInClientData(shortRun));
    EXPECT_EQ(Snapshot(), before);

    // This also shows that the failed run left the log-out row open; otherwise the file would be
    // refused as logged in already.
    ClientLogIn::TLogInRun run = LogInRun(file);
    ClientLogIn::LogInClientData(run);
    QStringList expected = TestSupport::HostileNames();
    expected << tooLong.left(50);
    // The master's own crops are 10 and 11, so this picks the incoming ones. New IDs are given in
    // file order, which makes the lists comparable.
    QStringList stored = QueryRows(S("SELECT CropName FROM CropNames WHERE CropID > 7000 ORDER BY CropID"));
    EXPECT_EQ(stored, expected);
    // The 2 are Wheat and Barley; a higher count would mean rows left over from the cut file.
    EXPECT_EQ(Scalar(S("SELECT Count(*) FROM CropNames")), QString::number(2 + expected.size()));
}

// The livestock list is replaced whole or left alone, not merged: Old Yard and New Yard have
// different URIs, yet just one of them is expected. A merge without a log-out takes the file's
// list even with lsedit 0.
TEST_F(ClientLogInTest, LivestockListsFollowLSEditAndAMergeWithoutLogOutDropsClashingJobs)
{
    struct TCase {
        const char *Name;
        const char *LSEdit;
        bool MergeWithoutLogOut;
        const char *Yards;
        const char *ClashRows; // ChemRecs rows of job 100
    };
    const TCase cases[] = {
        {"not edited remotely", "0", false, "Old Yard", "2"},
        {"edited remotely", "1", false, "New Yard", "2"},
        {"merged without a log-out", "0", true, "New Yard", "1"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        Exec(S("DELETE FROM BackupLog"));
        Exec(S("DELETE FROM QV_Yards"));
        // A row left by the case before would be found by its URI and updated, and the clash would
        // not arise again.
        Exec(S("DELETE FROM ChemRecs WHERE URI = 'clash'"));
        Exec(S("INSERT INTO QV_Yards (YardID, Yard, URI) VALUES (1, 'Old Yard', 'y1')"));
        LoggedOutOnce();
        const QString flags = S("  <lsedit>%1</lsedit>\r\n  <isvitonly>0</isvitonly>\r\n  <isvitpromoted>0</isvitpromoted>\r\n"
                                "  <remotekeeplsedit>0</remotekeeplsedit>\r\n")
                                  .arg(QLatin1String(c.LSEdit));
        const QString file = WriteUpdateFile(
            6999, 0,
            {{S("QV_Yards"), {TR{{S("YardID"), S("2")}, {S("Yard"), S("New Yard")}, {S("URI"), S("y2")}}}},
             {S("ChemRecs"), {TR{{S("JobNo"), S("100")}, {S("TheDate"), S("21/12/2025")}, {S("URI"), S("clash")}}}}},
            S("update.xml"), flags);
        ClientLogIn::TLogInRun run = LogInRun(file, c.MergeWithoutLogOut);
        run.Catalogue << Entry(S("QV_Yards"), {}, {}, true);
        ClientLogIn::LogInClientData(run);
        EXPECT_EQ(QueryRows(S("SELECT Yard FROM QV_Yards")), QStringList({S(c.Yards)}));
        // The row is looked for by URI as well because a moved clash no longer has job 100: a1 and
        // the moved row make 2, and with the clash dropped only a1 is left.
        EXPECT_EQ(Scalar(S("SELECT Count(*) FROM ChemRecs WHERE JobNo = 100 OR URI = 'clash'")), S(c.ClashRows));
    }
}

TEST_F(ClientLogInTest, AKillDuringTheLogInLeavesTheMasterAsItWas)
{
    LoggedOutOnce();
    QList<TR> rows;
    // The target texts alone come to more than 4000 x 35 = 140,000 bytes, well past the 65,536
    // allowed below, so the limit is reached while the rows are being written.
    for (int i = 0; i < 4000; ++i)
        rows << TR{{S("AutoRecID"), QString::number(100 + i)}, {S("JobNo"), QString::number(7100 + i)},
                   {S("Target"), S("A long target text for page growth %1").arg(i)}, {S("URI"), S("k%1").arg(i)}};
    const QString file = WriteUpdateFile(6999, 0, {{S("ChemRecs"), rows}});
    const QStringList before = Snapshot();
    ClientLogIn::TLogInRun run = LogInRun(file);
    // Measured after the log-out row and the update file are written, so the allowance is for the
    // log-in's own growth.
    const long limit = long(QFileInfo(ClientFile()).size()) + 65536;
    EXPECT_TRUE(TestSupport::KilledWhileWriting(limit, [&] { ClientLogIn::LogInClientData(run); }));
    // Checks the pages of the file first, since a row count from a damaged file would prove
    // nothing.
    EXPECT_EQ(RawClientScalar("PRAGMA integrity_check"), S("ok"));
    // The three seeded rows: a1, a2 and the master's own.
    EXPECT_EQ(RawClientScalar("SELECT Count(*) FROM ChemRecs"), S("3"));
    EXPECT_EQ(Snapshot(), before);
}

} // namespace
