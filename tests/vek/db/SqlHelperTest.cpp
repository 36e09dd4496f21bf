// The query helpers: factories, safe open and close, runners, the fetch query, readers, record tests, deletes.
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Global.h"
#include "vek/db/dbUtil.h"

#include "lib/ovdata/ConfigFiler.h"
#include "tests/support/HostileNames.h"
#include "tests/support/TestSupport.h"

#include <QFile>

#include <stdexcept>

using namespace dbUtil;

namespace {

// Gives the tests three known farms and a way to read the debug log. The helpers under test act on
// the databases, and their failures show up either as exceptions or as entries in Shell.Traps,
// while warnings land in Shell.Messages. Both lists grow during a test, so a count covers
// everything since the last clear. Scalar reads a value back through a separate path, so a write
// is not judged by the helper that made it.
class SqlHelper : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The three Pellmarsh values, True, False and Null, let the integer readers show a stored
        // -1, a stored 0 and the fall back to a default. Clients 1, 1 and 2 make a filter on
        // ClientID give a different count from the whole table. Tests rely on these IDs, names and
        // counts, so changing a row here changes expected numbers below.
        Exec(QStringLiteral("INSERT INTO Farms (FarmID, Farm, Pellmarsh, ClientID) VALUES (1, 'North', True, 1)"));
        Exec(QStringLiteral("INSERT INTO Farms (FarmID, Farm, Pellmarsh, ClientID) VALUES (2, 'South', False, 1)"));
        Exec(QStringLiteral("INSERT INTO Farms (FarmID, Farm, Pellmarsh, ClientID) VALUES (3, 'East', Null, 2)"));
    }

    // Latin-1 maps each byte to one character, so decoding cannot fail whatever the log holds. The
    // result is the whole log so far, not just the latest entry.
    QString TraceText() { return QString::fromLatin1(TestSupport::FileBytes(DebugLogFileName())); }
};

} // namespace

TEST_F(SqlHelper, FactoriesPrefixAnythingThatIsNotASelect)
{
    struct Case {
        QString sql;
        int rows;
    };
    const Case cases[] = {
        {QStringLiteral("SELECT * FROM Farms"), 3},
        {QStringLiteral("   select Farm from Farms where FarmID > 1"), 2},
        {QStringLiteral("Farms"), 3},
        {QStringLiteral("Farms WHERE ClientID = 1"), 2},
    };
    for (const Case &c : cases) {
        std::unique_ptr<TovQuery> q = OpenQuery(c.sql);
        ASSERT_TRUE(q->Active()) << c.sql.toStdString();
        EXPECT_EQ(q->RecordCount(), c.rows) << c.sql.toStdString();
        // The expectation repeats the rule by hand: trim, then look for "select" in any case. "
        // select Farm ..." therefore counts as a SELECT and must stay without the prefix, while
        // "Farms" must get it.
        const bool prefixed = !SysUtils::Trim(c.sql).startsWith(QLatin1String("select"), Qt::CaseInsensitive);
        // The second half of the condition is for the first case, whose own text already begins
        // with "SELECT * FROM " although nothing was added. For "   select Farm ..." both halves
        // are false, so the prefix must be absent.
        EXPECT_EQ(q->SQLText().startsWith(QLatin1String("SELECT * FROM ")), prefixed || c.sql.startsWith("SELECT *"));
    }
    // A crosstab or a bracketed text is not a SELECT by the rule: it gets the prefix (so callers must not pass one).
    const QString crosstab =
        QStringLiteral("TRANSFORM Count(FarmID) SELECT ClientID FROM Farms GROUP BY ClientID PIVOT Farm");
    // The prefixed crosstab is not valid SQL and cannot open. ooSilent keeps that from becoming an
    // exception or a trap, so the text that was built can still be inspected on the closed query.
    std::unique_ptr<TovQuery> q = OpenQuery(crosstab, ooSilent);
    EXPECT_EQ(q->SQLText().trimmed(), QStringLiteral("SELECT * FROM ") + crosstab);
    EXPECT_FALSE(q->Active());
    q = OpenQuery(QStringLiteral("(SELECT * FROM Farms)"), ooSilent);
    // Only the text is checked here. Whether the engine accepts a bracketed SELECT after FROM is
    // left open.
    EXPECT_EQ(q->SQLText().trimmed(), QStringLiteral("SELECT * FROM (SELECT * FROM Farms)"));
    EXPECT_TRUE(Shell.Traps.isEmpty());

    std::unique_ptr<TovQuery> work = OpenWorkQuery(QStringLiteral("ZDDFInfo"), true);
    EXPECT_TRUE(work->Active());
    EXPECT_TRUE(work->RequestLive());
    EXPECT_EQ(work->DatabaseName(), QStringLiteral("VekWorkLocal"));
    // OpenWorkQuery takes a plain bool for a live result where OpenWorkQueryEx takes option flags;
    // both must end in the same RequestLive setting.
    EXPECT_TRUE(OpenWorkQueryEx(QStringLiteral("ZDDFInfo"), ooLive)->RequestLive());
    EXPECT_EQ(OpenQueriesQuery(QStringLiteral("FieldList"))->DatabaseName(), QStringLiteral("VEKQueriesLocal"));
    // RequestLive only tells what was asked for. CanModify on the open query shows that the
    // request was granted.
    EXPECT_TRUE(OpenQuery(QStringLiteral("Farms"), ooLive)->CanModify());
}

TEST_F(SqlHelper, SafeOpenReportsReRaisesOrSwallowsByItsOptions)
{
    const QString bad = QStringLiteral("SELECT Nothing FROM NoSuchTable");
    // Each call builds a new, closed query with the failing text. The factories are not used
    // because they would open it themselves, before the options under test come into play.
    auto query = [&] {
        auto q = std::make_unique<TovQuery>();
        q->SetDatabaseName(QStringLiteral("VekLocal"));
        q->SetSQL(bad);
        return q;
    };
    {
        auto q = query();
        // With no options a failure is reported once and does not reach the caller, so callers
        // must look at Active() to learn whether the open worked.
        SafeOpenDataset(q.get());
        EXPECT_FALSE(q->Active());
        ASSERT_EQ(Shell.Traps.size(), 1);
        EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Open Dataset"));
        // The trap holds the dataset's address, so it is compared while q is still alive; the list
        // is emptied once the block has ended.
        EXPECT_EQ(Shell.Traps[0].DataSet, q.get());
        EXPECT_TRUE(Shell.Traps[0].DataSetText.contains(bad));
    }
    Shell.Traps.clear();
    // ooReRaise wins when both flags are set: silence suppresses the report, not the exception.
    // The int cast gives both list elements one type, which the braced list in a range-for needs.
    for (int options : {int(ooReRaise), ooReRaise | ooSilent}) {
        auto q = query();
        EXPECT_THROW(SafeOpenDataset(q.get(), options), EDatabaseError) << options;
    }
    {
        auto q = query();
        EXPECT_NO_THROW(SafeOpenDataset(q.get(), ooSilent));
        EXPECT_FALSE(q->Active());
    }
    // The list was cleared before the loop, so this covers both the re-raised and the silent
    // failures: neither may leave a report.
    EXPECT_TRUE(Shell.Traps.isEmpty());
    // Choosing Abort in the trap unwinds the caller silently.
    Shell.TrapAnswers = {Errors::trAbort};
    auto q = query();
    // EAbort rather than EDatabaseError: the user has already seen the error in the trap, and the
    // exception now serves only to leave the calling code.
    EXPECT_THROW(SafeOpenDataset(q.get()), EAbort);
    // An open dataset is left alone; closing nil is ignored.
    auto farms = OpenQuery(QStringLiteral("Farms"));
    // Moving to record 2 makes a reopen visible, since a freshly opened query would stand on
    // record 1 again.
    farms->Next();
    SafeOpenDataset(farms.get(), ooReRaise);
    EXPECT_EQ(farms->RecNo(), 2);
    SafeCloseDataset(farms.get());
    EXPECT_FALSE(farms->Active());
    EXPECT_NO_THROW(SafeCloseDataset(nullptr));
}

TEST_F(SqlHelper, RunnersRaiseReportOrStaySilent)
{
    const QString bad = QStringLiteral("UPDATE NoSuchTable SET X = 1");
    EXPECT_THROW(ExecSQL(bad), EDatabaseError);
    EXPECT_THROW(RunWorkSQL(bad), EDatabaseError);
    EXPECT_NO_THROW(ExecSQLNoError(bad));
    EXPECT_NO_THROW(ExecWorkSQLNoError(bad));
    EXPECT_NO_THROW(ExecQueriesSQLNoError(bad));
    EXPECT_NO_THROW(ExecClientsAndBudgetsSQLNoError(bad));
    EXPECT_TRUE(Shell.Traps.isEmpty());
    // The Try form turns the failure into a false result and one trap, with the caller's context
    // text as the routine name. That the count is 1 also shows that the six failing calls above
    // added none.
    EXPECT_FALSE(TryExecSQL(bad, QStringLiteral("Test.Context()")));
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Test.Context()"));
    EXPECT_TRUE(TryExecSQL(QStringLiteral("UPDATE Farms SET Farm = 'N' WHERE FarmID = 1"), QStringLiteral("T")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Farm FROM Farms WHERE FarmID = 1")), QStringLiteral("N"));

    // Each runner reaches its own database.
    ExecWorkSQL(QStringLiteral("DELETE FROM ZDDFInfo"));
    // The table was emptied just before, so the later count of 2 is made up of this row and the
    // one inserted through ExecSQLOnAlias.
    ExecWorkSQL(QStringLiteral("INSERT INTO ZDDFInfo (VersionDate) VALUES (1)"));
    ExecQueriesSQL(QStringLiteral("INSERT INTO TableList (TableName) VALUES ('Farms')"));
    ExecClientsAndBudgetsSQL(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName) VALUES (5, 'X')"));
    ExecSQLOnAlias(QStringLiteral("INSERT INTO ZDDFInfo (VersionDate) VALUES (2)"), QStringLiteral("VekWorkLocal"));
    // An empty alias selects the main database: the farm renamed from 'N' to 'M' is the row that
    // Scalar reads without an alias.
    ExecSQLOnAlias(QStringLiteral("UPDATE Farms SET Farm = 'M' WHERE FarmID = 1"), QString());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ZDDFInfo"), QStringLiteral("VekWorkLocal")), "2");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM TableList"), QStringLiteral("VEKQueriesLocal")), "1");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ChildName FROM ClientBudget"), QStringLiteral("VEKCBLocal")), "X");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Farm FROM Farms WHERE FarmID = 1")), QStringLiteral("M"));
    // Here the target is given as a database object instead of an alias. Setting its name is all
    // the test does before passing it on.
    TovDatabase db;
    db.SetDatabaseName(QStringLiteral("VekWorkLocal"));
    ExecSQLOnDatabase(&db, QStringLiteral("DELETE FROM ZDDFInfo"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ZDDFInfo"), QStringLiteral("VekWorkLocal")), "0");
}

TEST_F(SqlHelper, FormattedRunnersWriteNumbersWithAPointWhateverTheLocale)
{
    // This is a reference to shared settings, not a copy, so the next two assignments change
    // number formatting for the helpers as well.
    TFormatSettings &fs = SysUtils::FormatSettings();
    fs.DecimalSeparator = QLatin1Char(',');
    fs.ThousandSeparator = QLatin1Char('.');
    // With the comma in force, a plain %.2f of 2.5 would give "2,50". The stored text must be
    // "2.50", because SQL reads a comma as a separator between items.
    ExecSQLFmtDot(QStringLiteral("UPDATE Farms SET MapReportView = %d, Farm = '%.2f' WHERE FarmID = %d"), {7, 2.5, 1});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Farm FROM Farms WHERE FarmID = 1")), QStringLiteral("2.50"));
    EXPECT_THROW(ExecSQLFmtDot(QStringLiteral("UPDATE NoSuchTable SET X = %.1f"), {1.5}), EDatabaseError);
    // The caller's separators must be in place after a successful run and also after the one that
    // threw. A switch to the point that was undone only on the normal path would fail here.
    EXPECT_EQ(fs.DecimalSeparator, QLatin1Char(','));
    EXPECT_EQ(fs.ThousandSeparator, QLatin1Char('.'));
    ExecSQLFmt(QStringLiteral("UPDATE Farms SET Farm = '%s' WHERE FarmID = %d"), {QStringLiteral("Fmt"), 2});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Farm FROM Farms WHERE FarmID = 2")), QStringLiteral("Fmt"));
}

TEST_F(SqlHelper, StatementTypeComesFromTheFirstSixCharactersAsGiven)
{
    struct Case {
        const char *sql;
        int type;
    };
    // Six characters are enough to tell the kinds of DROP apart: "DROP T" and "drop i" give 5,
    // while "DROP VIEW v" in the next loop stops at "DROP V" and is not known. Table and index
    // changes share type 5, and letter case does not matter.
    const Case cases[] = {{"SELECT 1", 1},          {"select * from x", 1}, {"UPDATE x SET a=1", 2},
                          {"DELETE FROM x", 3},     {"INSERT INTO x", 4},   {"DROP TABLE x", 5},
                          {"drop index i on x", 5}, {"ALTER TABLE x", 5},   {"CREATE TABLE x (a LONG)", 5},
                          {"TRANSFORM Sum(a)", 6}};
    for (const Case &c : cases)
        EXPECT_EQ(GetSQLStatementType(QString::fromLatin1(c.sql)), c.type) << c.sql;
    // Nothing is trimmed, so one leading space turns the key into " SELEC" and the lookup fails.
    // The message repeats the statement unchanged after two carriage returns; for an empty text it
    // simply ends there.
    for (const char *sql : {" SELECT 1", "\r\nSELECT 1", "DROP VIEW v", "(SELECT 1)", ""})
        EXPECT_EQ(TestSupport::MessageOf([&] { GetSQLStatementType(QString::fromLatin1(sql)); }),
                  QStringLiteral("Unidentified SQL statement type?\r\r") + QString::fromLatin1(sql))
            << sql;
}

TEST_F(SqlHelper, FetchQueryOpensSelectsExecutesTheRestAndWarnsOnceForAForgottenClear)
{
    // The pointer belongs to the helper, so the test does not delete it. It is not used again
    // after the next FetchSQL, which replaces the query, until it is assigned anew.
    TovQuery *q = FetchSQL(QStringLiteral("SELECT Farm FROM Farms ORDER BY FarmID"));
    ASSERT_TRUE(q->Active());
    EXPECT_EQ(q->Field(0)->AsString(), QStringLiteral("North"));
    // The second use without ClearSQL: one warning, then the new text runs on a fresh query.
    TovQuery *second = FetchSQL(QStringLiteral("UPDATE Farms SET Farm = 'X' WHERE FarmID = 3"));
    ASSERT_EQ(Shell.Messages.size(), 1);
    const VekMessage::TMessageRequest &warning = Shell.Messages[0];
    EXPECT_EQ(warning.Caption, QStringLiteral("FetchSQL"));
    EXPECT_EQ(warning.Heading, QStringLiteral("Problem"));
    EXPECT_EQ(warning.Text, QStringLiteral("Warning: FetchSQL() found that the last use didn't call ClearSQL"));
    EXPECT_EQ(warning.MsgKind, 2);
    EXPECT_EQ(warning.Alignment, 1);
    // An UPDATE has no rows to show, so the returned query is closed even though the statement
    // ran. Active() cannot be used as a sign of success for such statements.
    EXPECT_FALSE(second->Active());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Farm FROM Farms WHERE FarmID = 3")), QStringLiteral("X"));
    ClearSQL();
    FetchSQL(QStringLiteral("SELECT Farm FROM Farms"));
    ClearSQL();
    // Still the one message from before: a fetch that follows ClearSQL gives no warning.
    EXPECT_EQ(Shell.Messages.size(), 1);

    // A crosstab is executed, not opened.
    q = FetchSQL(QStringLiteral("TRANSFORM Count(FarmID) SELECT ClientID FROM Farms GROUP BY ClientID PIVOT Farm"));
    EXPECT_FALSE(q->Active());
    ClearSQL();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();

    // A SELECT after a line break is not recognised: reported, and the closed query comes back.
    Global::BeginBusyCursor();
    // Two levels are begun so that the result can tell one release from a reset. The failed fetch
    // must bring the count from 2 to 1; starting from 1, both would end at 0.
    Global::BeginBusyCursor();
    q = FetchSQL(QStringLiteral("\r\nSELECT * FROM Farms"));
    EXPECT_FALSE(q->Active());
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("dbUtil.FetchSQL()"));
    EXPECT_TRUE(Shell.Traps[0].Message.startsWith(QLatin1String("Unidentified SQL statement type?")));
    EXPECT_EQ(Global::BusyCount(), 1);
}

TEST_F(SqlHelper, ClearWithoutAnOpenFetchOnlyTraces)
{
    // The misplaced clear is visible only in the trace, so tracing must be on before the first
    // call. Two calls must leave two entries, as the second is not suppressed as a repeat.
    DebugMode = true;
    ClearSQL();
    ClearSQL();
    EXPECT_EQ(TraceText().count(QLatin1String("dbUtil.ClearSQL() - Closed but not open (possible coding error)")), 2);
    EXPECT_TRUE(Shell.Traps.isEmpty());
    EXPECT_TRUE(Shell.Messages.isEmpty());
}

TEST_F(SqlHelper, SingleValuesFallBackToTheirDefaults)
{
    // The engine stores True as -1, not 1, so callers should test for a value other than 0.
    EXPECT_EQ(GetSQLInteger(QStringLiteral("SELECT Pellmarsh FROM Farms WHERE FarmID = 1")), -1);
    EXPECT_EQ(GetSQLInteger(QStringLiteral("SELECT Pellmarsh FROM Farms WHERE FarmID = 2")), 0);
    // Farm 3 holds Null, which gives the default of 9. A stored False, as for farm 2 above, is a
    // real 0 and does not.
    EXPECT_EQ(GetSQLIntegerDef(QStringLiteral("SELECT Pellmarsh FROM Farms WHERE FarmID = 3"), 9), 9);
    // No matching row is treated like Null, and GetSQLInteger's own default is 0. The caller
    // cannot tell this from a stored 0 unless it uses the Def form with another value.
    EXPECT_EQ(GetSQLInteger(QStringLiteral("SELECT FarmID FROM Farms WHERE FarmID = 99")), 0);
    EXPECT_EQ(GetSQLIntegerDef(QStringLiteral("SELECT Max(FarmID) FROM Farms"), 9), 3);
    // An empty text touches no database: even a wrong alias is not looked at.
    EXPECT_EQ(GetSQLIntegerEx(QString(), 42, QStringLiteral("NoSuchAlias")), 42);
    EXPECT_THROW(GetSQLInteger(QStringLiteral("SELECT X FROM NoSuchTable")), EDatabaseError);

    // The query returns one row for each of the three farms; the reader takes a single value from
    // the result and does not object to the rest.
    EXPECT_DOUBLE_EQ(GetSQLFloat(QStringLiteral("SELECT 2.5 FROM Farms"), QString(), 1), 2.5);
    EXPECT_DOUBLE_EQ(GetSQLFloat(QStringLiteral("SELECT FarmMapID FROM Farms"), QString(), 1.5), 1.5);
    // Date literals between # signs are read month first, so this is 9 July and not 7 September.
    EXPECT_DOUBLE_EQ(GetSQLDateTime(QStringLiteral("SELECT #7/9/2012# FROM Farms"), QString(), 0),
                     SysUtils::EncodeDate(2012, 7, 9));
    // An aggregate over no values still returns one row, with Null in it, so the default of 5
    // comes from the Null test and not from a missing row.
    EXPECT_DOUBLE_EQ(GetSQLDate(QStringLiteral("SELECT Max(TheDate) FROM ChemRecs"), QString(), 5), 5);
    EXPECT_EQ(GetSQLString(QStringLiteral("SELECT Farm FROM Farms WHERE FarmID = 2"), QStringLiteral("-"), QString()),
              QStringLiteral("South"));
    EXPECT_EQ(GetSQLString(QStringLiteral("SELECT NearestTown FROM Farms"), QStringLiteral("-"), QString()),
              QStringLiteral("-"));
    EXPECT_EQ(GetSQLString(QStringLiteral("SELECT Count(*) FROM TableList"), QStringLiteral("-"),
                           QStringLiteral("VEKQueriesLocal")),
              QStringLiteral("0"));
    // The condition is passed without the word WHERE. Client 1 owns farms 1 and 2, so the maximum
    // is 2; the empty condition in the next call takes in all three rows.
    EXPECT_EQ(
        GetIntegerFromTable(QStringLiteral("Max(FarmID)"), QStringLiteral("Farms"), QStringLiteral("ClientID = 1")), 2);
    EXPECT_EQ(GetIntegerFromTable(QStringLiteral("Count(*)"), QStringLiteral("Farms"), QString()), 3);
    // The shared fetch query must be closed after all these reads, including the one that threw.
    // Left open, it would make the next FetchSQL warn about a forgotten clear.
    EXPECT_FALSE(FetchQuery()->Active());
}

TEST_F(SqlHelper, RecordTestsBindTheirValuesAsParameters)
{
    // Each parameter takes the name of its field, which ties the values to the conditions. Further
    // fields are joined with "and", so a record must match them all.
    EXPECT_EQ(BuildRecordExistsSQL(QStringLiteral("Farms"), {QStringLiteral("FarmID")}),
              QStringLiteral("select count(*) from Farms\r\nwhere\r\nFarmID= :FarmID"));
    EXPECT_EQ(BuildRecordExistsSQL(QStringLiteral("Farms"), {QStringLiteral("Farm"), QStringLiteral("ClientID")}),
              QStringLiteral("select count(*) from Farms\r\nwhere\r\nFarm= :Farm\r\nand ClientID= :ClientID"));
    EXPECT_TRUE(RecordExists(QStringLiteral("Farms"), {QStringLiteral("FarmID")}, {2}));
    EXPECT_FALSE(RecordExists(QStringLiteral("Farms"), {QStringLiteral("FarmID")}, {7}));
    // "east" finds 'East', so text compares without regard to case, and the second field must
    // match too: that farm belongs to client 2.
    EXPECT_TRUE(RecordExists(QStringLiteral("Farms"), {QStringLiteral("Farm"), QStringLiteral("ClientID")},
                             {QStringLiteral("east"), 2}));
    // A value that would break quoted SQL is only a value here.
    EXPECT_FALSE(RecordExists(QStringLiteral("Farms"), {QStringLiteral("Farm")}, {QStringLiteral("x' OR '1'='1")}));
    EXPECT_FALSE(RecordExistsInWork(QStringLiteral("ZDDFInfo"), {QStringLiteral("VersionDate")}, {1}));
    EXPECT_THROW(RecordExists(QStringLiteral("NoSuchTable"), {QStringLiteral("A")}, {1}), EDatabaseError);
}

TEST_F(SqlHelper, NamesAreTakenWhateverTheCaseOfAnyLetter)
{
    const QStringList names = TestSupport::HostileNames();
    int id = 100;
    for (const QString &name : names) {
        TovQuery insert;
        insert.SetDatabaseName(QStringLiteral("VekLocal"));
        insert.SetSQL(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (3, :ID, :Name)"));
        // Binding goes by name, not position. The counter rises before use, so the first name gets
        // 101, clear of farms 1 to 3; the list has to stay below 100 names to keep clear of the
        // 200 used further down.
        BindValues(insert, {{QStringLiteral("ID"), ++id}, {QStringLiteral("Name"), name}});
        insert.ExecSQL();
    }
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        for (const QString &typed : {name, name.toUpper(), name.toLower()})
            EXPECT_TRUE(NameTaken(QStringLiteral("Farms"), QStringLiteral("Farm"), typed)) << typed.toStdString();
        // One added letter must make the name free again, which shows that the whole name is
        // compared and not just its beginning. This holds as long as no listed name equals another
        // with an x added.
        EXPECT_FALSE(NameTaken(QStringLiteral("Farms"), QStringLiteral("Farm"), name + QStringLiteral("x")));
        // The extra field narrows the search to one client. The names were stored under client 3,
        // so the same name is taken there and free for client 4.
        EXPECT_TRUE(
            NameTaken(QStringLiteral("Farms"), QStringLiteral("Farm"), name, {QStringLiteral("ClientID")}, {3}));
        EXPECT_FALSE(
            NameTaken(QStringLiteral("Farms"), QStringLiteral("Farm"), name, {QStringLiteral("ClientID")}, {4}));
    }
    // "éclat" is the name "Éclat": case folds for every letter, not for ASCII alone.
    ExecSQL(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (3, 200, 'Éclat')"));
    EXPECT_TRUE(NameTaken(QStringLiteral("Farms"), QStringLiteral("Farm"), QStringLiteral("éclat")));
    // Only case is folded. Dropping the accent gives a different name.
    EXPECT_FALSE(NameTaken(QStringLiteral("Farms"), QStringLiteral("Farm"), QStringLiteral("eclat")));
}

TEST_F(SqlHelper, UniqueSearchesWithoutMovingTheRecord)
{
    std::unique_ptr<TovQuery> farms = OpenQuery(QStringLiteral("SELECT * FROM Farms ORDER BY FarmID"));
    // The cursor is put on record 3 while the matches sit on records 1 and 2, so a search that
    // moved it would show in RecNo. The check is repeated after the failing search.
    farms->Last();
    EXPECT_FALSE(Unique(farms.get(), QStringLiteral("Farm"), QStringLiteral("NORTH")));
    EXPECT_TRUE(Unique(farms.get(), QStringLiteral("Farm"), QStringLiteral("West")));
    EXPECT_FALSE(Unique(farms.get(), QStringLiteral("FarmID"), 2));
    EXPECT_EQ(farms->RecNo(), 3);
    // A failing search is reported and counts as unique.
    EXPECT_TRUE(Unique(farms.get(), QStringLiteral("NoSuchField"), 1));
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("dbUtil.Unique()"));
    EXPECT_EQ(farms->RecNo(), 3);
}

TEST_F(SqlHelper, FieldsAreSetWhenTheyExistAndForcedPastReadOnly)
{
    std::unique_ptr<TovQuery> farms = OpenQuery(QStringLiteral("SELECT * FROM Farms WHERE FarmID = 1"), ooLive);
    // Fields can be written only while the record is in edit state, and that in turn needs the
    // live query opened above.
    farms->Edit();
    SetFieldIfExists(farms.get(), QStringLiteral("NearestTown"), QStringLiteral("Dubbo"));
    SetFieldIfExists(farms.get(), QStringLiteral("NoSuchField"), 1);
    // The value cannot be converted, so it is reported with the field name joined straight onto
    // the routine name. The single trap also proves that the missing field before it was passed
    // over without a report.
    SetFieldIfExists(farms.get(), QStringLiteral("FarmMapID"), QStringLiteral("not a number"));
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("dbUtil.SetFieldIfExists()FarmMapID"));

    TField *town = farms->FieldByName(QStringLiteral("NearestTown"));
    town->SetReadOnly(true);
    TDataSource source(farms.get());
    TField *changed = nullptr;
    // The sender starts as a real address and the field as null, so both must change. Finding
    // nullptr in sender afterwards proves that the handler ran and was given no source.
    void *sender = &source;
    source.OnDataChange = [&](TDataSource *s, TField *f) {
        sender = s;
        changed = f;
    };
    ForceFieldValue(town, QStringLiteral("Orange"), &source);
    EXPECT_EQ(town->AsString(), QStringLiteral("Orange"));
    // The field was writable just long enough to take the value; its read-only flag must be back
    // afterwards.
    EXPECT_TRUE(town->ReadOnly());
    EXPECT_EQ(changed, town);
    EXPECT_EQ(sender, nullptr);
    // Unlike SetFieldIfExists, this helper lets a conversion error reach the caller. The record is
    // still in edit state afterwards, so the next call can set 4, and a null source merely means
    // that nobody is notified.
    EXPECT_THROW(ForceFieldValue(farms->FieldByName(QStringLiteral("FarmMapID")), QStringLiteral("x"), nullptr),
                 Exception);
    ForceFieldValue(farms->FieldByName(QStringLiteral("FarmMapID")), 4, nullptr);
    farms->Post();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NearestTown FROM Farms WHERE FarmID = 1")), QStringLiteral("Orange"));
}

TEST_F(SqlHelper, ReadOnlyModeNeedsADashOrASlash)
{
    struct Case {
        QStringList params;
        bool readOnly;
    };
    // The switch may stand at any position and in any case, but takes exactly one leading dash or
    // slash: "//readonly" leaves "/readonly" after the first, which does not match.
    const Case cases[] = {
        {{QStringLiteral("/readonly")}, true},   {{QStringLiteral("debug"), QStringLiteral("-ReadOnly")}, true},
        {{QStringLiteral("/READONLY")}, true},   {{QStringLiteral("readonly")}, false},
        {{QStringLiteral("//readonly")}, false}, {{}, false}};
    for (const Case &c : cases) {
        // The parameter list is global and each call replaces it. The last case is the empty list,
        // so that is what remains when the loop ends.
        Global::SetParamList(c.params);
        EXPECT_EQ(IsReadOnlyMode(), c.readOnly) << c.params.join(u' ').toStdString();
    }
}

TEST_F(SqlHelper, DeleteWhereLogsTheRowsBeforeItDeletesThem)
{
    ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
    ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
    // The rows flagged IsKey in FieldList decide which fields make up a logged key. With FarmID
    // and ClientID flagged, farm 1 of client 1 is logged as "1;1".
    ExecQueriesSQL(QStringLiteral("INSERT INTO FieldList (TableName, FieldName, IsID, IsKey) VALUES "
                                  "('Farms', 'FarmID', True, True)"));
    ExecQueriesSQL(QStringLiteral("INSERT INTO FieldList (TableName, FieldName, IsID, IsKey) VALUES "
                                  "('Farms', 'ClientID', False, True)"));
    // Gives each farm its own URI, 'u1' for farm 1, so the log entry can be traced to the row it
    // came from.
    Exec(QStringLiteral("UPDATE Farms SET URI = 'u' & FarmID"));
    EditOrDelete::GetEditOrDelete()->SetRecordEditsDeletes(true);

    DeleteWhere(QStringLiteral("Farms"), QStringLiteral("ClientID = 1"));
    // Farms 1 and 2 belong to client 1 and are gone; farm 3 of client 2 is left. The log must hold
    // the two deleted rows and no more.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Farms")), QStringLiteral("1"));
    std::unique_ptr<TovQuery> log = OpenQuery(QStringLiteral("SELECT * FROM EditDelete ORDER BY OldKeyValues"));
    ASSERT_EQ(log->RecordCount(), 2);
    EXPECT_EQ(log->FieldByName(QStringLiteral("TableName"))->AsString(), QStringLiteral("Farms"));
    EXPECT_EQ(log->FieldByName(QStringLiteral("OldKeyValues"))->AsString(), QStringLiteral("1;1"));
    // A delete has no new key, so the old one is repeated here instead of leaving the field empty.
    EXPECT_EQ(log->FieldByName(QStringLiteral("NewKeyValues"))->AsString(), QStringLiteral("1;1"));
    EXPECT_EQ(log->FieldByName(QStringLiteral("EditOrDelete"))->AsString(), QStringLiteral("D"));
    EXPECT_EQ(log->FieldByName(QStringLiteral("URIField"))->AsString(), QStringLiteral("u1"));

    // With logging off nothing is written; a failure reaches the caller, or the trap for TryDeleteWhere.
    EditOrDelete::GetEditOrDelete()->SetRecordEditsDeletes(false);
    // An empty condition means the whole table, so a caller that builds its condition from parts
    // must make sure that it did not come out empty.
    DeleteWhere(QStringLiteral("Farms"), QString());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Farms")), QStringLiteral("0"));
    // Still the two entries from the first delete: farm 3 went without being logged.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM EditDelete")), QStringLiteral("2"));
    EXPECT_THROW(DeleteWhere(QStringLiteral("NoSuchTable"), QString()), EDatabaseError);
    TryDeleteWhere(QStringLiteral("NoSuchTable"), QStringLiteral("X = 1"), QStringLiteral("Test.Purge()"));
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Test.Purge() - NoSuchTable"));
    // Ends the configuration state that this test set up at its start.
    ConfigFiler::FinaliseConfigFiler();
}

TEST_F(SqlHelper, MemoryTableLoadsFromTheWorkDatabaseWithItsStructure)
{
    ExecWorkSQL(QStringLiteral("DELETE FROM ZDDFInfo"));
    ExecWorkSQL(QStringLiteral("INSERT INTO ZDDFInfo (VersionDate) VALUES (#1/2/2020#)"));
    TMemTable mem;
    // The table was given no fields beforehand; its structure comes from the source along with the
    // row. The date is read month first, so 1/2/2020 must arrive as 2 January.
    LoadMemTableFromWorkSQL(&mem, QStringLiteral("ZDDFInfo"));
    ASSERT_TRUE(mem.Active());
    EXPECT_EQ(mem.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(mem.FieldByName(QStringLiteral("VersionDate"))->AsDateTime(), SysUtils::EncodeDate(2020, 1, 2));
}

namespace {

// A dataset whose opening fails with the error it is given.
class TFailingDataSet : public TMemTable {
public:
    // Must be set before the dataset is opened, because calling an empty std::function throws
    // std::bad_function_call, which is not one of the errors under test.
    std::function<void()> Fail;

protected:
    void InternalOpen() override { Fail(); }
};

} // namespace

TEST_F(SqlHelper, SafeOpenTellsEngineErrorsFromOthers)
{
    TFailingDataSet ds;
    struct Case {
        std::function<void()> fail;
        int options;
        int traps; // reports expected
    };
    // A trap count of -1 means that an exception is expected instead. The engine's "No current
    // record" is swallowed without a report even with no options, though ooReRaise still passes it
    // on. Other engine errors and conversion errors are reported once by default and dropped under
    // ooSilent.
    const Case cases[] = {
        {[] { throw EDBEngineError(QStringLiteral("Dataset: No current record."), 1, QString()); }, 0, 0},
        {[] { throw EDBEngineError(QStringLiteral("No current record"), 1, QString()); }, ooReRaise, -1},
        {[] { throw EDBEngineError(QStringLiteral("disk I/O error"), 10, QString()); }, 0, 1},
        {[] { throw EDBEngineError(QStringLiteral("disk I/O error"), 10, QString()); }, ooSilent, 0},
        {[] { throw EConvertError(QStringLiteral("'x' is not a valid date")); }, 0, 1},
        {[] { throw EConvertError(QStringLiteral("'x' is not a valid date")); }, ooSilent, 0},
        {[] { throw EConvertError(QStringLiteral("'x' is not a valid date")); }, ooReRaise | ooSilent, -1},
    };
    for (const Case &c : cases) {
        // The one dataset serves all cases, since it never gets as far as being open. Only the
        // traps carry over, so they are cleared to make each count belong to its own case.
        Shell.Traps.clear();
        ds.Fail = c.fail;
        if (c.traps < 0) {
            EXPECT_THROW(SafeOpenDataset(&ds, c.options), Exception);
        } else {
            EXPECT_NO_THROW(SafeOpenDataset(&ds, c.options));
            EXPECT_EQ(Shell.Traps.size(), c.traps);
        }
        EXPECT_FALSE(ds.Active());
    }
    // Anything outside the exception tree is not this layer's to judge.
    ds.Fail = [] { throw std::runtime_error("bad_alloc-like"); };
    // std::runtime_error is not derived from the library's Exception, so even ooSilent must let it
    // through.
    EXPECT_THROW(SafeOpenDataset(&ds, ooSilent), std::runtime_error);
}
