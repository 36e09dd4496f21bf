// Databases, the query cache, the open-dataset count, progress display, dataset descriptions and the trace.
#include "tests/support/TestSupport.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Global.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/shell/Initialise.h"
#include "vek/base/Scafold.h"

#include "lib/ovddf/ProcDDFAccess.h"

#include <QDataStream>
#include <QFile>
#include <QRegularExpression>

using namespace dbUtil;
using TestSupport::FileBytes;
using TestSupport::MessageOf;

namespace {

// Runs the database helpers and judges them largely by their side effects: the trace file, the
// recorded pauses, and the traps and messages that the fixture's Shell collects. SetUp turns on
// DebugMode, without which no trace is written, and replaces the sleeper so that retry pauses cost
// no time. Tests that need a main or start-up window install a fake and read back the calls it
// recorded. Many tests also set process-wide state, such as registry entries and the dBLists
// pointers, so the order of steps within a test matters.
class Databases : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        DebugMode = true;
        // Pauses are noted in milliseconds and return at once. The lambda captures the fixture, so
        // it is valid only while this test's object lives.
        Registry::Entry<dbUtil::TSleeper>() = [this](int ms) { Sleeps << ms; };
    }

    // Reads the whole file anew at each call, so a test that wants one fixed state keeps a copy.
    // Latin-1 turns each byte into one character, so no byte is lost or merged.
    QString Trace() { return QString::fromLatin1(FileBytes(DebugLogFileName())); }
    QList<int> Sleeps;
};

// Records status bar calls as text, in order, and keeps the caption as a plain string. Showing is
// the answer to StatusBarShowing, so a test can hide the bar between two calls.
class TFakeMainWindow : public TMainWindowHooks {
public:
    bool Showing = true;
    QString Title;
    QStringList Calls;
    bool StatusBarShowing() const override { return Showing; }
    void ShowStatusBarProgress(int Mode, int Value) override
    {
        Calls << QStringLiteral("show %1 %2").arg(Mode).arg(Value);
    }
    void HideStatusBarProgress() override { Calls << QStringLiteral("hide"); }
    QString Caption() const override { return Title; }
    void SetCaption(const QString &c) override { Title = c; }
};

class TFakeSplash : public TInitialiseHooks {
public:
    QStringList Calls;
    void DDFProgress(int Kind, int Value) override { Calls << QStringLiteral("%1 %2").arg(Kind).arg(Value); }
};

// Writes the low byte first whatever the machine's own order: 0x20004 becomes 04 00 02 00.
void Put32(QByteArray &bytes, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(char((v >> (8 * i)) & 0xff));
}

// The length counts bytes and no terminator follows, so an empty text is just four zero bytes.
void PutText(QByteArray &bytes, const QByteArray &text)
{
    Put32(bytes, quint32(text.size()));
    bytes.append(text);
}

// Truncation matters because tests rewrite one path with shorter contents. The file is flushed and
// closed when f goes out of scope, before the caller's next step reads it. A failed assertion
// leaves only this helper, not the calling test.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

TEST_F(Databases, OpeningTriesThreeTimesWithTwoPausesThenRaises)
{
    EXPECT_THROW(OpenDatabase(QStringLiteral("NoSuchAlias")), EDatabaseError);
    // Pauses fall only between attempts, so three attempts give two.
    EXPECT_EQ(Sleeps, (QList<int>{1000, 1000}));
    const QString trace = Trace();
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(trace.contains(QStringLiteral("Attempt #%1 of 3").arg(n))) << n;
    EXPECT_TRUE(trace.contains(QLatin1String("Open Database Options : None")));
    // The failure line appears once more than there are attempts: four times for three.
    EXPECT_EQ(trace.count(QLatin1String("**** FAILED to open Database \"NoSuchAlias\"")), 4);
    EXPECT_EQ(trace.count(QLatin1String("Sleeping for 1000ms before trying again")), 2);

    struct Case {
        int options;
        QString text;
        bool attemptLines;
    };
    // Either option alone leaves a single try. With odo_IgnoreWait the trace still numbers it as
    // attempt 1 of 3; with odo_IgnoreRetry it has no attempt line.
    const Case cases[] = {{odo_IgnoreWait, QStringLiteral("odo_IgnoreWait"), true},
                          {odo_IgnoreRetry, QStringLiteral("odo_IgnoreRetry"), false},
                          {odo_TestMode | odo_IgnoreRetry, QStringLiteral("odo_TestMode, odo_IgnoreRetry"), false}};
    for (const Case &c : cases) {
        // The old trace and pauses must go first, or the checks for absent text would find what an
        // earlier case left.
        QFile::remove(DebugLogFileName());
        Sleeps.clear();
        EXPECT_EQ(OpenDatabaseOptionsText(c.options), c.text);
        EXPECT_THROW(OpenDatabase(QStringLiteral("NoSuchAlias"), c.options), EDatabaseError);
        EXPECT_TRUE(Sleeps.isEmpty());
        EXPECT_EQ(Trace().contains(QLatin1String("Attempt #1 of 3")), c.attemptLines) << c.options;
        EXPECT_FALSE(Trace().contains(QLatin1String("Attempt #2")));
    }
    EXPECT_EQ(OpenDatabaseOptionsText(odo_TestMode | odo_IgnoreWait | odo_IgnoreRetry),
              QStringLiteral("odo_TestMode, odo_IgnoreWait, odo_IgnoreRetry"));
}

TEST_F(Databases, OpenedTestedAndClosedByAlias)
{
    std::unique_ptr<TovDatabase> db = OpenDatabase(QStringLiteral("VekLocal"));
    ASSERT_TRUE(db);
    EXPECT_TRUE(db->Connected());
    EXPECT_FALSE(db->KeepConnection());
    EXPECT_EQ(db->AliasName(), QStringLiteral("VekLocal"));
    EXPECT_TRUE(Trace().contains(QLatin1String("Database \"VekLocal\" opened successfully.")));
    // Test mode opens the database, closes and destroys it again and returns null, so success
    // shows only in the trace and in the absence of an exception.
    EXPECT_EQ(OpenDatabase(QStringLiteral("VekLocal"), odo_TestMode), nullptr);
    EXPECT_TRUE(Trace().contains(QLatin1String("TestMode : Closing Database")));
    EXPECT_TRUE(Trace().contains(QLatin1String("TestMode : Component Destroyed")));

    // The alias is matched without regard to case. The trace repeats it as the caller spelt it,
    // but gives the database's own name as stored. The object stays owned by db, merely
    // disconnected, so it can be opened again below.
    CloseDatabase(QStringLiteral("vEKlOCAL"));
    EXPECT_FALSE(db->Connected());
    EXPECT_TRUE(Trace().contains(QLatin1String("Closing Database(s) for Alias \"vEKlOCAL\"")));
    EXPECT_TRUE(Trace().contains(QLatin1String("Database closed : Owner : NIL  Component Name : \"\"  DatabaseName : "
                                               "\"VekLocal\"")));

    db->Open();
    // An open query is needed to show that closing all databases also closes the datasets on them.
    std::unique_ptr<TovQuery> farms = OpenQuery(QStringLiteral("Farms"));
    CloseAllDatabases();
    EXPECT_FALSE(db->Connected());
    EXPECT_FALSE(db->KeepConnection());
    EXPECT_FALSE(farms->Active());
    EXPECT_TRUE(Trace().contains(QLatin1String("AliasName : \"VekLocal\"  DatabaseName : \"VekLocal\"")));
    // The trace is balanced again after the routines that finished.
    EXPECT_EQ(TraceIndent(), 0);
}

TEST_F(Databases, WorkDatabaseIsCompactedOnlyAboveTwoMillionBytes)
{
    const QString junk = Dir() + QStringLiteral("/junk.db");
    // The alias is pointed at a file whose size and contents the test controls.
    ovData::ovSession()->DeleteAlias(QStringLiteral("VEKWork"));
    ovData::ovSession()->AddStandardAlias(QStringLiteral("VEKWork"), junk);
    // Exactly 2,000,000 bytes: nothing is tried, so a file that is no database gives no error either.
    WriteFile(junk, QByteArray(2000000, 'x'));
    CompactWorkDatabase(false);
    EXPECT_TRUE(Shell.Traps.isEmpty());
    // One byte more, or forced: compaction is tried, and this file is no database: the user is told plainly that a
    // data file is damaged, and the work it was part of is abandoned.
    WriteFile(junk, QByteArray(2000001, 'x'));
    EXPECT_THROW(CompactWorkDatabase(false), EAbort);
    WriteFile(junk, QByteArray(10, 'x'));
    EXPECT_THROW(CompactWorkDatabase(true), EAbort);
    ASSERT_EQ(Shell.Messages.size(), 2);
    for (const VekMessage::TMessageRequest &message : Shell.Messages)
        EXPECT_TRUE(message.Text.startsWith(QLatin1String("A data file is damaged."))) << message.Text.toStdString();
    // Damage is reported as a message plus EAbort, not as a trap. The two messages come from the
    // file of 2,000,001 bytes and from the forced run on ten bytes.
    EXPECT_TRUE(Shell.Traps.isEmpty());
    // Without its file, the trap tells what is missing.
    QFile::remove(junk);
    // A missing file raises nothing here: the call returns normally and leaves one trap.
    CompactWorkDatabase(false);
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Compact Work Database"));
    // The busy count must be back at zero even though two of the calls above ended in an
    // exception.
    EXPECT_EQ(Global::BusyCount(), 0);
}

TEST_F(Databases, CompactionClosesTheDatabasesAndReopensTheWorkDatabase)
{
    TovDatabase work;
    work.SetDatabaseName(QStringLiteral("VekWorkLocal"));
    work.SetAliasName(QStringLiteral("VEKWork"));
    // Starts exclusive so that the later check proves the database was reopened in shared mode,
    // not just left as it was.
    work.SetExclusive(true);
    work.Open();
    dBLists::WorkDatabase = &work;
    ExecWorkSQL(QStringLiteral("DELETE FROM ZDDFInfo"));
    // One marker row, counted again after compaction, shows that the contents survived.
    ExecWorkSQL(QStringLiteral("INSERT INTO ZDDFInfo (VersionDate) VALUES (3)"));
    CompactWorkDatabase(true);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_TRUE(work.Connected());
    EXPECT_FALSE(work.Exclusive());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ZDDFInfo"), QStringLiteral("VekWorkLocal")), "1");

    TovDatabase main;
    main.SetDatabaseName(QStringLiteral("MainForCompact"));
    main.SetAliasName(QStringLiteral("VekLocal"));
    main.Open();
    // Unlike the work database above, this one stays closed afterwards. The query that follows
    // shows the compacted file can still be read.
    EXPECT_TRUE(CompactDB(ClientFile(), false));
    EXPECT_FALSE(main.Connected());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Formulae")), "0");
    // A missing file gives false and one trap rather than an exception.
    EXPECT_FALSE(CompactDB(Dir() + QStringLiteral("/none.db"), false));
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("dbUtil.CompactDB()"));
    EXPECT_EQ(Global::BusyCount(), 0);
    // The global pointer refers to a local object, so it is cleared before that object is
    // destroyed.
    dBLists::WorkDatabase = nullptr;
}

TEST_F(Databases, OpenDatasetCountGoesToTheMainWindowCaptionWithTheSwitch)
{
    // Drops whatever is still open, so that the counts below start from nothing.
    ovData::ovSession()->Close();
    TovDatabase main;
    main.SetDatabaseName(QStringLiteral("VekLocal"));
    main.SetAliasName(QStringLiteral("VekLocal"));
    dBLists::MainDatabase = &main;
    TFakeMainWindow window;
    window.Title = QStringLiteral("VEK");
    Scafold::SetScafoldForm(&window);

    std::unique_ptr<TovQuery> farms = OpenQuery(QStringLiteral("Farms"));
    EXPECT_EQ(window.Title, QStringLiteral("VEK"));
    SetShowCount(true);
    // Opening a dataset refreshes the caption once the switch is on. The count is 2, not 1,
    // because the query opened before the switch is included. The caption is rebuilt from "VEK"
    // each time, not added to the previous text.
    std::unique_ptr<TovQuery> more = OpenQuery(QStringLiteral("Formulae"));
    EXPECT_EQ(window.Title, QStringLiteral("VEK: 2   C+B: 0   Work: 0"));
    SafeCloseDataset(farms.get());
    EXPECT_EQ(window.Title, QStringLiteral("VEK: 1   C+B: 0   Work: 0"));
    EXPECT_TRUE(Trace().contains(QLatin1String("dbUtil.ShowTableCount() - VEK: 1   C+B: 0   Work: 0")));
    // With no main database set, the caption loses its other two parts and the count reads 0.
    dBLists::MainDatabase = nullptr;
    SafeCloseDataset(more.get());
    EXPECT_EQ(window.Title, QStringLiteral("VEK: 0"));
}

TEST_F(Databases, ProgressGoesToTheStartUpWindowOrTheStatusBar)
{
    TAccessDDF processor;
    AttachDDFProgress(&processor);
    // With neither window installed no handler is attached, and the two direct calls below must
    // simply return.
    EXPECT_FALSE(processor.OnProgress);
    UpdateStatusBarProgress(0, 10);
    ResetStatusBarProgress();

    TFakeMainWindow window;
    Scafold::SetScafoldForm(&window);
    AttachDDFProgress(&processor);
    processor.DDFProgress(dpMax, 10);
    processor.DDFProgress(dpInc, 0);
    // A call made while the bar is hidden is dropped, so "show 1 5" is expected once although it
    // is sent twice. Hiding and resetting each record a "hide".
    window.Showing = false;
    UpdateStatusBarProgress(1, 5);
    window.Showing = true;
    UpdateStatusBarProgress(1, 5);
    HideStatusBarProgress();
    ResetStatusBarProgress();
    EXPECT_EQ(window.Calls, (QStringList{QStringLiteral("show 0 10"), QStringLiteral("show 2 0"),
                                         QStringLiteral("show 1 5"), QStringLiteral("hide"), QStringLiteral("hide")}));

    TFakeSplash splash;
    Initialise::SetInitialiseForm(&splash);
    // Attaching again is what switches the target: with both windows installed, the start-up
    // window is chosen.
    AttachDDFProgress(&processor);
    processor.DDFProgress(dpPosition, 3);
    EXPECT_EQ(splash.Calls, QStringList{QStringLiteral("1 3")});
    EXPECT_NO_THROW(AttachDDFProgress(nullptr));

    int seen = -1;
    Registry::Entry<dbUtil::TProgressEvent>() = [&](int, int value) { seen = value; };
    ProgressEvent()(0, 7);
    EXPECT_EQ(seen, 7);
    // The handler refers to the local variable seen, so it is removed before the test ends. An
    // empty entry comes back as an empty handler.
    Registry::Entry<dbUtil::TProgressEvent>() = nullptr;
    EXPECT_FALSE(ProgressEvent());
}

TEST_F(Databases, QueryCacheLoadsWhatItTrustsAndRefusesDamagedFiles)
{
    const QString file = Dir() + QStringLiteral("/Queries.dat");
    QByteArray good;
    Put32(good, 0x80000);
    // A record is this tag followed by four texts. The first two become the keys in lower case,
    // the third is the SQL and the fourth is read but not checked.
    Put32(good, 0x20004);
    PutText(good, "Reports");
    PutText(good, "PaddockList");
    // The single byte e9 must come back as U+00E9, so texts are read as Latin-1, not UTF-8.
    PutText(good, "SELECT * FROM Farms WHERE Farm = 'Caf\xe9'");
    PutText(good, "ignored");
    // Only the tag's own four bytes are skipped; the next record starts right after them.
    Put32(good, 7); // an unknown tag is skipped
    Put32(good, 0x20004);
    PutText(good, "A");
    PutText(good, "B");
    // A record with empty SQL is still kept, which makes two in all.
    PutText(good, "");
    PutText(good, "");
    Put32(good, 0x80001);
    Put32(good, 0xdeadbeef); // nothing after the end tag is read
    WriteFile(file, good);
    LoadQueries(file);
    ASSERT_EQ(QueryRecs().size(), 2u);
    EXPECT_EQ(QueryRecs()[0].Key1, QStringLiteral("reports"));
    EXPECT_EQ(QueryRecs()[0].Key2, QStringLiteral("paddocklist"));
    EXPECT_EQ(QueryRecs()[0].SQL, QStringLiteral("SELECT * FROM Farms WHERE Farm = 'Caf\u00e9'"));
    EXPECT_EQ(QueryRecs()[1].SQL, QString());

    ClearQueryRecs();
    QByteArray empty;
    Put32(empty, 0x80000);
    Put32(empty, 0x80001);
    WriteFile(file, empty);
    EXPECT_NO_THROW(LoadQueries(file));
    EXPECT_TRUE(QueryRecs().empty());
    EXPECT_NO_THROW(LoadQueries(Dir() + QStringLiteral("/missing.dat")));

    const QString unknown = QStringLiteral("dbUtil.LoadQueries() - Unknown file format ") + file;
    QByteArray lying;
    Put32(lying, 0x80000);
    Put32(lying, 0x20004);
    // The length claims 2,147,483,647 bytes where six follow, so it has to be checked against the
    // file before it is used.
    Put32(lying, 0x7fffffff); // a length far beyond the file
    lying.append("SELECT");
    QByteArray wrongHeader;
    Put32(wrongHeader, 0x80001);
    // Cut inside a text, cut inside the end tag, a lying length, a wrong header, no header.
    for (const QByteArray &bytes :
         {good.left(good.size() / 2), good.left(116), lying, wrongHeader, QByteArray("\x00\x00", 2)}) {
        WriteFile(file, bytes);
        EXPECT_EQ(MessageOf([&] { LoadQueries(file); }), unknown) << bytes.size();
    }
}

TEST_F(Databases, DatasetsAreDescribedForErrorReports)
{
    TovQuery query;
    query.SetName(QStringLiteral("qryFarms"));
    query.SetSQL(QStringLiteral("SELECT * FROM Farms"));
    // Only the start is compared, so text after the SQL is left open.
    EXPECT_TRUE(DescribeDatasetWithSQL(&query).startsWith(
        QStringLiteral("TovQuery Named\"qryFarms\", (No Owner)\r\n\r\nSELECT * FROM Farms")));
    TovQuery unnamed;
    EXPECT_EQ(DescribeDataset(&unnamed, false), QStringLiteral("TovQuery (No Owner)"));
    TovTable table;
    table.SetName(QStringLiteral("tbl"));
    table.SetTableName(QStringLiteral("Farms"));
    // With true, a table's description gains its table name. The memory table below gets just its
    // class name and a trailing space, and null gives a fixed text.
    EXPECT_EQ(DescribeDataset(&table, true),
              QStringLiteral("TovTable Named\"tbl\", (No Owner), TableName : \"Farms\""));
    TMemTable mem;
    EXPECT_EQ(DescribeDataset(&mem, true), QStringLiteral("TMemTable "));
    EXPECT_EQ(DescribeDataset(nullptr, true), QStringLiteral("(Dataset Un-Identifiable)"));
}

TEST_F(Databases, TraceFileMatchesItsFormatToTheCharacter)
{
    // A fixed clock makes each time stamp predictable, so the file can be compared byte for byte.
    Registry::Entry<dbUtil::TClock>() = [] {
        return SysUtils::EncodeDate(2026, 12, 17) + SysUtils::EncodeTime(3, 4, 5, 67);
    };
    // Fixed formats write "/" and ":" whatever the locale's separators are.
    SysUtils::FormatSettings().DateSeparator = QLatin1Char('-');
    SysUtils::FormatSettings().TimeSeparator = QLatin1Char('.');
    DebugLog(QStringLiteral("Lists.OpenDatabases()"), QStringLiteral("Start"));
    DebugLogLine(QStringLiteral("Opening"));
    DebugLog(QStringLiteral("Unit.Routine()"), QStringLiteral("two\r\nlines"));
    DebugLog(QStringLiteral("Inner.Step()"), QStringLiteral("Start"));
    // Written two levels deep, inside both open routines, so the expected file covers the indent
    // of a list.
    DebugLogList({QStringLiteral("three"), QStringLiteral("levels")});
    DebugLog(QStringLiteral("Inner.Step()"), QStringLiteral("End"));
    DebugLog(QStringLiteral("Lists.OpenDatabases()"), QStringLiteral("End"));
    DebugLogFmt(QStringLiteral("%s"), {QStringLiteral("after")});
    EXPECT_EQ(FileBytes(DebugLogFileName()), FileBytes(TestSupport::FixturePath(QStringLiteral("vek/VekDebug.txt"))));
    // The separators are process-wide and would otherwise leak into later tests.
    TestSupport::PinFormatSettings();
}

TEST_F(Databases, TraceIndentIsResetWhenOutOfRangeAndNothingIsWrittenOutsideDebugMode)
{
    for (int i = 0; i < 31; ++i)
        DebugLog(QStringLiteral("R()"), QStringLiteral("begin"));
    // Reaching 31 is not corrected at once; the next line written finds it out of range and resets
    // it to 0.
    EXPECT_EQ(TraceIndent(), 31);
    QFile::remove(DebugLogFileName());
    DebugLogStrings(QStringLiteral("R()"), {QStringLiteral("flat")});
    EXPECT_EQ(TraceIndent(), 0);
    // The file was removed first, so the pattern can cover it whole: date, time and text with
    // single spaces and no indent.
    EXPECT_TRUE(Trace().contains(QRegularExpression(QStringLiteral("^\\S+ \\S+ R\\(\\) - flat\r\n$"))));
    // A negative indent is reset too, and the closing line does not push it below 0.
    SetTraceIndent(-4);
    DebugLog(QStringLiteral("R()"), QStringLiteral("END"));
    EXPECT_EQ(TraceIndent(), 0);

    DebugMode = false;
    QFile::remove(DebugLogFileName());
    // Outside debug mode an opening line neither writes nor deepens the indent, so switching the
    // mode on later starts level.
    DebugLog(QStringLiteral("R()"), QStringLiteral("Start"));
    EXPECT_EQ(TraceIndent(), 0);
    EXPECT_FALSE(QFile::exists(DebugLogFileName()));
}

TEST_F(Databases, StartOfTheTraceKeepsOrClearsTheOldFile)
{
    DebugLogLine(QStringLiteral("old"));
    DebugMode = false;
    StartDebugLog();
    EXPECT_TRUE(Trace().contains(QLatin1String("old")));
    // An administrator gets a fresh file even outside debug mode.
    UserCaps::SetUserIsAdmin(true);
    StartDebugLog();
    // The old file is deleted but not replaced, since DebugMode is still off and nothing is
    // written.
    EXPECT_FALSE(QFile::exists(DebugLogFileName()));

    DebugMode = true;
    DebugLogLine(QStringLiteral("old"));
    // With this parameter the old trace is kept and the new start is written after it.
    Global::SetParamList({QStringLiteral("/debug"), QStringLiteral("APPEND")});
    StartDebugLog();
    const QStringList lines = Trace().split(QStringLiteral("\r\n"));
    // Every trace line ends with a line break, so four lines split into five pieces, the last one
    // empty.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].endsWith(QLatin1String(" old")));
    EXPECT_TRUE(lines[2].endsWith(QString(80, QLatin1Char('*'))));
    EXPECT_TRUE(lines[3].endsWith(QLatin1Char(' ')));
}
