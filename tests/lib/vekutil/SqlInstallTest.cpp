// The install scripts, the server check and the data folder against a recording connection, and every server
// export without one.
#include "tests/lib/vekutil/InstallFixture.h"

#include "lib/vekutil/SqlInstall.h"

#include <QFile>

using namespace SqlInstall;

namespace {

// What the fake connection answers and what it was asked, kept outside the connection because the
// exports create connections of their own through the factory. Tests set the answers before a call
// and read the lists after it.
struct TRecord {
    QStringList Statements;
    QList<TServerLogin> Logins;
    QStringList Servers{QStringLiteral("FARMSQL"), QStringLiteral("OTHER\\SQLEXPRESS")};
    QStringList MasterRows{QStringLiteral("C:\\Program Files\\SQL\\DATA\\master.mdf")};
    // A statement holding one of these fails with its text as the message.
    QStringList FailOn;
    bool RefuseLogin = false;
};

// Stands in for the server and keeps no state of its own. It holds a reference, so the record must
// outlive it.
class TRecordingConnection : public TServerConnection {
public:
    explicit TRecordingConnection(TRecord &Record) : m_record(Record) {}
    void Connect(const TServerLogin &Login) override
    {
        // Noted before the refusal, so Logins counts attempts and not successes.
        m_record.Logins.append(Login);
        if (m_record.RefuseLogin)
            throw Exception(QStringLiteral("Login failed for user 'sa'."));
    }
    void Disconnect() override {}
    void Execute(const QString &Sql) override
    {
        // Noted before the failure check, so a failing statement is the last one in the list when
        // a run stops at it.
        m_record.Statements.append(Sql);
        for (const QString &bad : m_record.FailOn)
            if (Sql.contains(bad))
                throw Exception(QStringLiteral("Invalid object ") + bad);
    }
    QStringList QueryColumn(const QString &Sql) override
    {
        // Answers with MasterRows whatever the query is, and FailOn does not apply here. A test
        // that cares about the query must compare Statements.
        m_record.Statements.append(Sql);
        return m_record.MasterRows;
    }
    QStringList EnumerateServers() override { return m_record.Servers; }

private:
    TRecord &m_record;
};

// Installs the recording connection and a counter in place of the dialog for a missing engine.
// Both are set for the whole module and not per call, which is why TearDown has to take them back.
class ServerScripts : public TInstallTest {
protected:
    void SetUp() override
    {
        TInstallTest::SetUp();
        // Each call makes a new connection, and all of them write to the one Record. The function
        // captures the fixture, so it must not stay installed after the test.
        SetConnectionFactory([this] { return std::make_unique<TRecordingConnection>(Record); });
        SetEngineMissingHandler([this] { ++EngineDialogs; });
    }
    void TearDown() override
    {
        SetConnectionFactory(nullptr);
        SetEngineMissingHandler(nullptr);
        TInstallTest::TearDown();
    }
    QString Script() const { return Dir() + QStringLiteral("/install.sql"); }
    void WriteScript(const QByteArray &Text) const
    {
        QFile f(Script());
        // Truncate lets a test write a shorter script over a longer one. The file is flushed and
        // closed when f goes out of scope, before an export reads it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Text);
    }
    // A full set of script variables with two deliberate edge cases: an empty AUTH_MODE and an
    // NT_DOMAIN of three blanks. The folders end in a backslash because scripts put file names
    // straight after them.
    void PutVars(TBlock &b) const
    {
        b.Put("SQL_SERVER", QStringLiteral("FarmSql"));
        b.Put("AUTH_MODE", QString());
        b.Put("SQL_USERNAME", QStringLiteral("sa"));
        b.Put("SQL_PWORD", QStringLiteral("s3cret"));
        b.Put("SQL_SRCPATH", QStringLiteral("D:\\src\\"));
        b.Put("SQL_DSTPATH", QStringLiteral("E:\\data\\"));
        b.Put("SQL_SCRIPT", Script());
        b.Put("GRP_ADMIN", QStringLiteral("VekAdmins"));
        b.Put("VEK_DBNAME", QStringLiteral("Vek"));
        b.Put("NT_SERVER", QStringLiteral("HOST1"));
        b.Put("NT_DOMAIN", QStringLiteral("   "));
    }

    TRecord Record;
    int EngineDialogs = 0;
};

} // namespace

TEST_F(ServerScripts, VariablesAreLoggedWithThePasswordMaskedAndTheLoginFollowsTheMode)
{
    TBlock b;
    PutVars(b);
    EXPECT_EQ(TestVars(&b.Block), 0);
    const QStringList log = LogLines();
    // Stops the test here when lines are missing, as the checks below read fixed positions up to
    // 17.
    ASSERT_GE(log.size(), 18);
    // The stamp is followed directly by the text, with no blank between; the two blanks before a
    // variable's name belong to the text.
    const QString stamp = QStringLiteral("7/3/2026 09:05.04");
    EXPECT_EQ(log.at(0), stamp + QStringLiteral("begin GetSQLVarsFromWise()"));
    EXPECT_EQ(log.at(1), stamp + QStringLiteral("  SQL Server = \"FarmSql\""));
    EXPECT_EQ(log.at(2), stamp + QStringLiteral("  Auth Mode = "));
    EXPECT_EQ(log.at(4), stamp + QStringLiteral("  Password = ********"));
    EXPECT_EQ(log.at(7), stamp + QStringLiteral("  SQL_SCRIPT = ") + Script());
    // A domain of blanks takes the server's name.
    EXPECT_EQ(log.at(16), stamp + QStringLiteral("  NT_DOMAIN = \"HOST1\""));
    EXPECT_EQ(log.at(17), stamp + QStringLiteral("end GetSQLVarsFromWise()"));
    // Looks through the whole log, not just the password line, for the plain password.
    EXPECT_FALSE(TestSupport::FileBytes(LogPath()).contains("s3cret"));

    // An empty mode is the server's own login.
    ASSERT_EQ(Record.Logins.size(), 1);
    EXPECT_EQ(Record.Logins.first().Server, QStringLiteral("FarmSql"));
    EXPECT_FALSE(Record.Logins.first().WindowsAuthentication);
    // The mask is for the log and the message only: the login itself gets the real password.
    EXPECT_EQ(Record.Logins.first().Password, QStringLiteral("s3cret"));
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings.first().startsWith(QStringLiteral("SQL_SERVER=FarmSql\r\nSQL_USERNAME=sa\r\nSQL_PWORD=********\r\n")));
    EXPECT_TRUE(Warnings.first().endsWith(QStringLiteral("NT_SERVER=HOST1\r\nNT_DOMAIN=HOST1\r\n")));

    // A block with nothing but the mode: "1" asks for Windows authentication. The login is read
    // with last() because Record still holds the one from the first call.
    TBlock windows;
    windows.Put("AUTH_MODE", QStringLiteral("1"));
    EXPECT_EQ(TestVars(&windows.Block), 0);
    EXPECT_TRUE(Record.Logins.last().WindowsAuthentication);
}

TEST_F(ServerScripts, PlaceholdersAreFilledWithoutCaseAndTheFilledScriptIsSavedBesideIt)
{
    // Covers the ways a placeholder can be met: in lower or mixed case, two side by side with a
    // backslash between, one known but not set by PutVars (MAP_OPTION, which becomes empty) and an
    // unknown one, which stays as written with its percent signs.
    WriteScript("CREATE DATABASE %vek_dbname% ON '%DestPath%vek.mdf' FROM '%SOURCEPATH%'\r\n"
                "GRANT x TO [%NT_SERVER%\\%GRP_ADMIN%] -- %MAP_OPTION%|%unknown%\r\n");
    TBlock b;
    PutVars(b);
    // The result is written under the script's name with the extension .txt, so install.sql gives
    // install.txt. This export logs in as well, although it sends no statement: without a server
    // it answers -1.
    EXPECT_EQ(ParseSQLScript(&b.Block), 0);
    const QByteArray filled = "CREATE DATABASE Vek ON 'E:\\data\\vek.mdf' FROM 'D:\\src\\'\r\n"
                              "GRANT x TO [HOST1\\VekAdmins] -- |%unknown%\r\n";
    EXPECT_EQ(TestSupport::FileBytes(Dir() + QStringLiteral("/install.txt")), filled);
    // Preparing runs nothing.
    EXPECT_TRUE(Record.Statements.isEmpty());
    EXPECT_TRUE(Warnings.isEmpty());
}

TEST_F(ServerScripts, BatchesEndAtLinesHoldingOnlyGo)
{
    struct Case {
        const char *What;
        QString Script;
        QStringList Executed;
    };
    // The separator is a line that holds only GO in upper, lower or mixed case, with blanks around
    // it allowed. "category", "ago" and "goods" contain the letters but share their line with
    // other text. Two separators in a row, or nothing after the last one, send no empty statement.
    const Case cases[] = {
        {"two batches, an empty remainder",
         "CREATE TABLE a (x int)\r\nGO\r\nINSERT INTO a VALUES (1)\r\ngo\r\n",
         {"CREATE TABLE a (x int)", "INSERT INTO a VALUES (1)"}},
        {"a word holding go is no separator",
         "SELECT category, ago FROM goods\r\n  Go  \r\nSELECT 2\r\n",
         {"SELECT category, ago FROM goods", "SELECT 2"}},
        {"the remainder is joined and run",
         "SELECT 1\nGO\nUPDATE a\nSET x = 2\n",
         {"SELECT 1", "UPDATE aSET x = 2"}},
        {"lines ended by CR alone, empty batches skipped",
         "SELECT 1\rGO\rGO\rSELECT 3",
         {"SELECT 1", "SELECT 3"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        // The record is shared by all cases, so the statements of the case before must go first.
        Record.Statements.clear();
        EXPECT_TRUE(ExecuteSQLScriptText(c.Script));
        EXPECT_EQ(Record.Statements, c.Executed);
    }
    EXPECT_TRUE(Warnings.isEmpty());
}

TEST_F(ServerScripts, AFailingBatchStopsTheRunUnlessItIsMarked)
{
    // The two names keep the outcomes apart: a batch is made to fail simply by containing one of
    // them.
    Record.FailOn = {QStringLiteral("bad1"), QStringLiteral("bad2")};
    // Marked: logged and passed over.
    EXPECT_TRUE(ExecuteSQLScriptText(QStringLiteral("DROP bad1 -- IGNORE ERROR\r\nGO\r\nSELECT 2\r\nGO\r\n")));
    // Two statements: the failing DROP, noted before it failed, and the SELECT after it, which
    // shows that the run went on.
    EXPECT_EQ(Record.Statements.size(), 2);
    EXPECT_TRUE(LogLines().contains(QStringLiteral("7/3/2026 09:05.04Error: Invalid object bad1")));
    EXPECT_TRUE(Warnings.isEmpty());

    // Not marked: the run stops there.
    Record.Statements.clear();
    EXPECT_FALSE(ExecuteSQLScriptText(QStringLiteral("SELECT 1\r\nGO\r\nDROP bad2\r\nGO\r\nSELECT 3\r\nGO\r\n")));
    // The third batch is absent, so nothing is sent after an unmarked failure. The message below
    // carries the server's text and then the batch that failed.
    EXPECT_EQ(Record.Statements, (QStringList{QStringLiteral("SELECT 1"), QStringLiteral("DROP bad2")}));
    EXPECT_EQ(Warnings, QStringList{QStringLiteral("ERROR! Invalid object bad2 whilst executing: \r\nDROP bad2")});

    // A marker further on changes the message only.
    Warnings.clear();
    Record.Statements.clear();
    EXPECT_FALSE(ExecuteSQLScriptText(QStringLiteral("DROP bad2\r\nGO\r\nSELECT 3 -- IGNORE ERROR\r\nGO\r\n")));
    EXPECT_EQ(Record.Statements.size(), 1);
    EXPECT_EQ(Warnings,
              QStringList{QStringLiteral("Note: Ignoring error Invalid object bad2 whilst executing: \r\nDROP bad2")});

    // The joined remainder: passed over only with the comment marker.
    Warnings.clear();
    // With no GO line the text never becomes a batch of its own and runs as the remainder. "--
    // IGNORE ERROR" lets it pass without a message; the same words without the dashes do not, so
    // only the second call adds a warning.
    EXPECT_TRUE(ExecuteSQLScriptText(QStringLiteral("DROP bad1 -- IGNORE ERROR")));
    EXPECT_FALSE(ExecuteSQLScriptText(QStringLiteral("DROP bad1 IGNORE ERROR")));
    EXPECT_EQ(Warnings.size(), 1);
}

// Joins the two halves: the placeholders are filled first and the batches then run from the filled
// text, so the server sees "USE Vek". A failing batch turns the answer from 0 to -1.
TEST_F(ServerScripts, RunSQLScriptPreparesAndRuns)
{
    WriteScript("USE %VEK_DBNAME%\r\nGO\r\nSELECT 1\r\n");
    TBlock b;
    PutVars(b);
    EXPECT_EQ(RunSQLScript(&b.Block), 0);
    EXPECT_EQ(Record.Statements, (QStringList{QStringLiteral("USE Vek"), QStringLiteral("SELECT 1")}));
    Record.FailOn = {QStringLiteral("USE")};
    EXPECT_EQ(RunSQLScript(&b.Block), -1);
}

TEST_F(ServerScripts, AMissingScriptIsReportedByBothExports)
{
    // No WriteScript here, so Script() names a file that does not exist. Each export reports it
    // once with the same text, and nothing reaches the server.
    TBlock b;
    PutVars(b);
    EXPECT_EQ(ParseSQLScript(&b.Block), -1);
    EXPECT_EQ(RunSQLScript(&b.Block), -1);
    const QString message = QStringLiteral("SQL install script \"") + Script() + QStringLiteral("\" not found!?");
    EXPECT_EQ(Warnings, (QStringList{message, message}));
    EXPECT_TRUE(Record.Statements.isEmpty());
}

TEST_F(ServerScripts, TheDataFolderComesFromTheMasterDatabase)
{
    TBlock b;
    PutVars(b);
    EXPECT_EQ(GetSQLDataPath(&b.Block), 0);
    EXPECT_EQ(b.Get("SQL_DSTPATH"), QStringLiteral("C:\\Program Files\\SQL\\DATA\\"));
    EXPECT_EQ(Record.Statements, QStringList{QStringLiteral("SELECT filename FROM sysfiles WHERE name='master'")});

    // A variable the script did not define is added.
    TBlock fresh;
    fresh.Put("SQL_SERVER", QStringLiteral("x"));
    Record.MasterRows.clear();
    EXPECT_EQ(GetSQLDataPath(&fresh.Block), 0);
    EXPECT_EQ(fresh.Get("SQL_DSTPATH"), QStringLiteral("\\"));
    EXPECT_EQ(Warnings, QStringList{QStringLiteral("Master db not found?!")});

    // A failed login.
    Warnings.clear();
    // Makes Connect throw, so the export fails before any query. Its message is a fixed opening
    // followed by the text of the exception.
    Record.RefuseLogin = true;
    EXPECT_EQ(GetSQLDataPath(&b.Block), -1);
    EXPECT_EQ(Warnings, QStringList{QStringLiteral("Unable to connect - Login failed for user 'sa'.")});
}

TEST_F(ServerScripts, TheServerIsLookedForWithoutCase)
{
    TBlock b;
    // The list from EnumerateServers holds OTHER\SQLEXPRESS, so this lower-case spelling must
    // still match. A name not in the list gives -1 and calls the handler for a missing engine
    // once, and that handler takes the place of a warning.
    b.Put("SQL_SERVER", QStringLiteral("other\\sqlexpress"));
    EXPECT_EQ(DoesServerExist(&b.Block), 0);
    EXPECT_EQ(EngineDialogs, 0);
    TBlock missing;
    missing.Put("SQL_SERVER", QStringLiteral("ELSEWHERE"));
    EXPECT_EQ(DoesServerExist(&missing.Block), -1);
    EXPECT_EQ(EngineDialogs, 1);
    EXPECT_TRUE(Warnings.isEmpty());
}

TEST_F(ServerScripts, WithoutAServerEveryExportSaysSoAndFails)
{
    // Takes away the factory that SetUp installed, which leaves the exports with no way to
    // connect.
    SetConnectionFactory(nullptr);
    WriteScript("SELECT 1\r\n");
    TBlock b;
    PutVars(b);
    const QString message = QStringLiteral("Unable to connect - SQL Server is not available on this system.");
    EXPECT_EQ(GetSQLDataPath(&b.Block), -1);
    EXPECT_EQ(ParseSQLScript(&b.Block), -1);
    EXPECT_EQ(RunSQLScript(&b.Block), -1);
    // TestVars shows the same message as the three exports above but still answers 0, so the
    // warnings number four while only three calls have failed.
    EXPECT_EQ(TestVars(&b.Block), 0);
    EXPECT_EQ(Warnings, (QStringList{message, message, message, message}));
    EXPECT_EQ(DoesServerExist(&b.Block), -1);
    EXPECT_EQ(EngineDialogs, 1);
    // A failed lookup leaves the variable as it was, here the value from PutVars.
    EXPECT_EQ(b.Get("SQL_DSTPATH"), QStringLiteral("E:\\data\\"));
}
