// Record ID counters: the counter row, IDs drawn by several processes, the year span and the largest ID.
#include "tests/support/TestSupport.h"
#include "tests/vek/db/FormulaeFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "platform/db/Savepoints.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"

#include <QProcess>
#include <QScopeGuard>
#include <QSet>

#include <cstdio>

using namespace Formulae;
using FormulaeTests::FormulaeTest;
using TestSupport::MessageOf;

namespace {

// The parent sets this variable for its children, and its presence is what turns the drawer test
// on; an ordinary run finds it empty and skips.
const char *const kDrawerEnv = "VEK_ID_DRAWER_DB";
constexpr int kIDsPerProcess = 1000;

} // namespace

TEST_F(FormulaeTest, NextIDLiftsToTheJobCounterAndCountsZeroAsAThousand)
{
    FixClock(2012);
    // SetRow has not run, so the first draw has to make the row itself, with a year span taken
    // from the fixed clock: 2012 gives 2010 to 2014. PrimaryId holds the next ID to give, hence
    // 1001 after 1000 was drawn.
    EXPECT_EQ(GetNextPrimaryID(), 1000);
    EXPECT_EQ(Primary(), QStringLiteral("1001"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Year1 & '-' & Year2 & '-' & JobId FROM Formulae")),
              QStringLiteral("2010-2014-1000"));

    struct Case {
        // Kept as text because it goes straight into the SQL, which lets null counters be cases as
        // well.
        QString primary, job;
        int id;
        QString after;
    };
    // PrimaryId is lifted only when it lies below JobId, and then to one past it: 500 against 2000
    // gives 2001. Equal counters stay, so 3000 against 3000 gives 3000. A null counts as zero, and
    // zero as 1000.
    const Case cases[] = {{"0", "0", 1000, "1001"},
                          {"500", "2000", 2001, "2002"},
                          {"3000", "3000", 3000, "3001"},
                          {"NULL", "NULL", 1000, "1001"},
                          {"4000", "NULL", 4000, "4001"}};
    for (const Case &c : cases) {
        SetRow(c.primary, c.job);
        EXPECT_EQ(GetNextPrimaryID(), c.id) << c.primary.toStdString() << "/" << c.job.toStdString();
        EXPECT_EQ(Primary(), c.after);
    }
    // Reported errors collect in Traps instead of failing a draw, so an empty list has to be
    // checked separately.
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(FormulaeTest, IDsOfARolledBackTransactionComeBackAndAreNeverInUseTwice)
{
    SetRow(QStringLiteral("1000"), QStringLiteral("0"));
    // A database object of its own, under another name but on the same alias. The draws below take
    // no database argument and must still fall inside its transaction.
    TovDatabase main;
    main.SetDatabaseName(QStringLiteral("MainForIDs"));
    main.SetAliasName(QStringLiteral("VekLocal"));
    main.StartTransaction();
    // The two draws move the stored counter from 1000 to 1002, but only within the open
    // transaction.
    const int first = GetNextPrimaryID();
    const int second = GetNextPrimaryID();
    EXPECT_EQ(first, 1000);
    EXPECT_EQ(second, 1001);
    main.Execute(QStringLiteral("INSERT INTO Farms (FarmID, Farm) VALUES (%1, 'A')").arg(first));
    main.Execute(QStringLiteral("INSERT INTO Farms (FarmID, Farm) VALUES (%1, 'B')").arg(second));
    main.Rollback();
    // The counter and the rows that used its IDs went back together.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Farms")), QStringLiteral("0"));
    // Giving out 1000 again is right here, because the farm that used it was rolled back too. This
    // draw is outside a transaction and stays, so the next one gets 1001.
    EXPECT_EQ(GetNextPrimaryID(), 1000);
    main.StartTransaction();
    const int kept = GetNextPrimaryID();
    main.Execute(QStringLiteral("INSERT INTO Farms (FarmID, Farm) VALUES (%1, 'C')").arg(kept));
    main.Commit();
    EXPECT_EQ(kept, 1001);
    EXPECT_EQ(GetNextPrimaryID(), 1002);
}

TEST_F(FormulaeTest, BlockDrawsLeaveTheIDsAndCounterOfSingleDrawsAndNeverGiveAnIDTwice)
{
    // The same object that ID draws go through; whether it has an open transaction decides if a
    // scope takes blocks or draws singly.
    TDatabase &main = *dbUtil::MainDatabaseObject();
    auto draw = [](int count) {
        QList<int> ids;
        for (int i = 0; i < count; ++i)
            ids << GetNextPrimaryID();
        return ids;
    };
    // Builds the unbroken sequence that single draws would have given, for comparison with what a
    // scope hands out.
    auto run = [](int first, int count) {
        QList<int> ids;
        for (int i = 0; i < count; ++i)
            ids << first + i;
        return ids;
    };

    // Across a block's end, lifted to the job counter, then given back at Finish; a second scope in the same
    // transaction goes on from there.
    SetRow(QStringLiteral("500"), QStringLiteral("2000"));
    main.StartTransaction();
    {
        TIDBlockScope scope;
        // The first ID is 2001 because the job counter of 2000 is higher than 500. Any gap or
        // repeat where one block ends and the next begins would break the match.
        EXPECT_EQ(draw(300), run(2001, 300));
        scope.Finish();
        // Finish must lower the stored counter to just past the last ID used: 2001 + 300 = 2301.
        EXPECT_EQ(Primary(), QStringLiteral("2301"));
    }
    {
        TIDBlockScope scope;
        EXPECT_EQ(draw(3), run(2301, 3));
        // A nested scope changes nothing; the outer one's end gives the rest back.
        {
            TIDBlockScope inner;
            EXPECT_EQ(draw(2), run(2304, 2));
        }
        // The inner scope gave out 2304 and 2305. Had its end closed the outer block or started a
        // new one, this draw would not be 2306.
        EXPECT_EQ(GetNextPrimaryID(), 2306);
    }
    // Finish was not called this time, so the destructor has to give the rest back, and it does so
    // before the commit.
    EXPECT_EQ(Primary(), QStringLiteral("2307"));
    main.Commit();
    EXPECT_EQ(Primary(), QStringLiteral("2307"));

    // Without a transaction the scope draws one by one.
    {
        TIDBlockScope scope;
        EXPECT_EQ(draw(2), run(2307, 2));
        // Read while the scope is still open: the counter stands just past the two IDs, so nothing
        // was reserved ahead.
        EXPECT_EQ(Primary(), QStringLiteral("2309"));
    }

    // A rollback inside the scope gives the block back with the rows; the next draw starts from the counter.
    {
        // Here the scope is older than the transaction, so it outlives the rollback and has to
        // notice that its block is gone. If it went on from memory, the next draw would be 2314
        // and not 2309.
        TIDBlockScope scope;
        main.StartTransaction();
        EXPECT_EQ(draw(5), run(2309, 5));
        main.Rollback();
        EXPECT_EQ(GetNextPrimaryID(), 2309);
        EXPECT_EQ(Primary(), QStringLiteral("2310"));
    }

    // A savepoint undone after a block was taken inside it: its IDs come back with its rows, as single draws'
    // would; the IDs drawn before it stay used (later ones come after them); Finish leaves the counter past all.
    {
        main.StartTransaction();
        TIDBlockScope scope;
        // These IDs are drawn before the savepoint, so undoing it must not make them available
        // again.
        const QList<int> before = draw(250);
        DBSavepoints::Start(&main);
        draw(10);
        DBSavepoints::RollbackTo(&main);
        const QList<int> later = draw(3);
        // The exact first ID is left open, since a gap after the undone part is allowed. What
        // counts is that it lies above the earlier IDs and that the three are consecutive.
        EXPECT_GT(later.first(), before.last());
        EXPECT_EQ(later, run(later.first(), 3));
        scope.Finish();
        EXPECT_EQ(Primary(), QString::number(later.last() + 1));
        main.Commit();
    }
    // Something else lowering the counter inside the block does not bring handed-out IDs back.
    {
        main.StartTransaction();
        TIDBlockScope scope;
        const int first = GetNextPrimaryID();
        // For example, if the first ID is 3000, the counter is set to 3001 while the scope still
        // holds its block. The next draws must be 3001 to 3003, and Finish must leave 3004.
        Exec(QStringLiteral("UPDATE Formulae SET PrimaryId = %1").arg(first + 1));
        EXPECT_EQ(draw(3), run(first + 1, 3));
        scope.Finish();
        EXPECT_EQ(Primary(), QString::number(first + 4));
        main.Commit();
    }
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

// Runs only as a child of the test below: draws IDs from the database named in the environment.
TEST(FormulaeDrawer, Run)
{
    const QString path = qEnvironmentVariable(kDrawerEnv);
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the two-process test's child";
    // A plain TEST has no fixture, so the shell that collects reported errors is made here, before
    // the first draw can need it.
    TScriptedShell shell;
    // Points the alias used by the draws at the parent's database file, so both children share one
    // counter.
    ovData::ovSession()->AddStandardAlias(QStringLiteral("VekLocal"), path);
    // One bare number per line lets the parent tell the IDs from the test runner's own output.
    for (int i = 0; i < kIDsPerProcess; ++i)
        std::printf("%d\n", GetNextPrimaryID());
    std::fflush(stdout);
    EXPECT_TRUE(shell.Traps.isEmpty());
}

TEST_F(FormulaeTest, TwoProcessesDrawingFromOneDatabaseNeverGetTheSameID)
{
    // The row is set before the children start, so neither has to create it and the final counter
    // can be worked out exactly.
    SetRow(QStringLiteral("1000"), QStringLiteral("1000"));
    // Closes the parent's session first, so that it does not hold the database open while the
    // children draw.
    ovData::ovSession()->Close();
    QProcess children[2];
    // Both children are started before either is waited for; starting and waiting in one loop
    // would run them one after the other and prove nothing about sharing.
    for (QProcess &child : children) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kDrawerEnv), ClientFile());
        child.setProcessEnvironment(env);
        // On Linux this path leads to the running test program itself. The filter keeps the child
        // to the drawer test, so it cannot start children of its own.
        child.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--gtest_filter=FormulaeDrawer.Run")});
    }
    QSet<int> ids;
    int drawn = 0;
    for (QProcess &child : children) {
        // Waits up to ten minutes for each child, as the two may hold each other up on the shared
        // file.
        ASSERT_TRUE(child.waitForFinished(600000));
        const QByteArray out = child.readAllStandardOutput();
        EXPECT_EQ(child.exitCode(), 0) << out.right(3000).toStdString();
        for (const QByteArray &line : out.split('\n')) {
            bool ok = false;
            const int id = line.trimmed().toInt(&ok);
            // Lines of the test runner's report do not parse as a whole number and drop out here.
            if (ok) {
                ids.insert(id);
                ++drawn;
            }
        }
    }
    // The line count shows that no draw was lost, and the size of the set that no ID came twice.
    // The counter then shows that none was skipped: 1000 + 2000 = 3000.
    EXPECT_EQ(drawn, 2 * kIDsPerProcess);
    EXPECT_EQ(ids.size(), 2 * kIDsPerProcess);
    EXPECT_EQ(Primary(), QString::number(1000 + 2 * kIDsPerProcess));
}

TEST_F(FormulaeTest, SingleFieldsAreReadAndWrittenWithOneErrorMessage)
{
    FixClock(2020);
    QVariant value;
    // The row is made on this first read, so the year is 2020 - 2 = 2018 and the default "x" is
    // not used.
    GetFormulaeValue(QStringLiteral("Year1"), QStringLiteral("x"), QString(), value);
    EXPECT_EQ(value.toString(), QStringLiteral("2018"));
    // A new row leaves IrriUnits null, and a null field gives the caller's default. After the
    // write below, the same call returns the stored 25.
    GetFormulaeValue(QStringLiteral("IrriUnits"), 11, QStringLiteral("VekLocal"), value);
    EXPECT_EQ(value.toInt(), 11);
    SetFormulaeValue(QStringLiteral("IrriUnits"), 25, QString());
    GetFormulaeValue(QStringLiteral("IrriUnits"), 11, QString(), value);
    EXPECT_EQ(value.toInt(), 25);
    EXPECT_EQ(MessageOf([&] { GetFormulaeValue(QStringLiteral("NoSuchField"), 0, QString(), value); }),
              QStringLiteral("Field \"NoSuchField\" not found in Formulae table!"));
    // MessageOf compares only the text, so the exception's type needs a check of its own.
    EXPECT_THROW(GetFormulaeValue(QStringLiteral("NoSuchField"), 0, QString(), value), EInternal);
    EXPECT_EQ(MessageOf([] { SetFormulaeValue(QStringLiteral("NoSuchField"), 1, QString()); }),
              QStringLiteral("Field \"NoSuchField\" not found in Formulae table!"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Formulae")), QStringLiteral("1"));
}

TEST_F(FormulaeTest, DefaultRowReplacesBlankRowsOnTheChosenDatabase)
{
    FixClock(2012);
    // This row has a year but no counters, which makes it blank for this purpose; it must be
    // replaced, not joined by a second row.
    Exec(QStringLiteral("INSERT INTO Formulae (Year1) VALUES ('1999')"));
    CreateDefaultFormulaeRecord(nullptr);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Formulae")), QStringLiteral("1"));
    std::unique_ptr<TovQuery> row = dbUtil::OpenQuery(QStringLiteral("Formulae"), dbUtil::ooReRaise);
    EXPECT_EQ(row->FieldByName(QStringLiteral("Year1"))->AsString(), QStringLiteral("2010"));
    EXPECT_EQ(row->FieldByName(QStringLiteral("Year2"))->AsString(), QStringLiteral("2014"));
    EXPECT_EQ(row->FieldByName(QStringLiteral("PrimaryId"))->AsInteger(), 1000);
    EXPECT_EQ(row->FieldByName(QStringLiteral("JobId"))->AsInteger(), 1000);
    EXPECT_DOUBLE_EQ(row->FieldByName(QStringLiteral("SummerRn"))->AsFloat(), 30);
    EXPECT_DOUBLE_EQ(row->FieldByName(QStringLiteral("TurningPo"))->AsFloat(), 10.5);
    EXPECT_DOUBLE_EQ(row->FieldByName(QStringLiteral("IncAbove"))->AsFloat(), 0.2);
    EXPECT_EQ(row->FieldByName(QStringLiteral("Gsrstop"))->AsInteger(), 12);
    // Stays null so that GetFormulaeValue can still tell "not set" from a stored number.
    EXPECT_TRUE(row->FieldByName(QStringLiteral("IrriUnits"))->IsNull());
    EXPECT_EQ(row->FieldByName(QStringLiteral("ClientID"))->AsInteger(), 0);
    // A row that is there is kept; a database that cannot take it is reported.
    CreateDefaultFormulaeRecordOn(QStringLiteral("VekLocal"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Formulae")), QStringLiteral("1"));
    CreateDefaultFormulaeRecordOn(QStringLiteral("VekWorkLocal"));
    // The failure is reported through the shell and not thrown. ASSERT is needed because the next
    // line reads the first entry.
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Formulae.CreateDefaultFormulaeRecord()"));
}

TEST_F(FormulaeTest, YearSpanWidensToAGivenYearOrIsRecomputedFromTheData)
{
    SetRow(QStringLiteral("1000"), QStringLiteral("0"));
    // True means that the year lay outside the span and one end was moved. 2012 lies inside 2010
    // to 2030, so it gives false and leaves the row alone.
    EXPECT_TRUE(UpdateFormulaeYears(2030));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Year1 & '-' & Year2 FROM Formulae")), QStringLiteral("2010-2030"));
    EXPECT_FALSE(UpdateFormulaeYears(2012));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Year1 & '-' & Year2 FROM Formulae")), QStringLiteral("2010-2030"));
    EXPECT_TRUE(UpdateFormulaeYears(2005));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Year1 & '-' & Year2 FROM Formulae")), QStringLiteral("2005-2030"));

    // Recomputed: the lowest and highest years of the record tables and the paddock statistics.
    Exec(QStringLiteral("INSERT INTO fpystats (PdkID, [Year]) VALUES (1, '2009')"));
    Exec(QStringLiteral("INSERT INTO fpystats (PdkID, [Year]) VALUES (1, '2015')"));
    Exec(QStringLiteral("INSERT INTO fpystats_Budget (PdkID, [Year]) VALUES (1, '2016')"));
    Exec(QStringLiteral("INSERT INTO CropRecs (PdkID, [Year]) VALUES (1, '2008')"));
    Exec(QStringLiteral("INSERT INTO MachRecs (PdkID, [Year]) VALUES (1, '2011')"));
    // -1 asks for a new span from the data, which may also shrink it: 2005-2030 becomes 2008, from
    // CropRecs, to 2016, from the budget statistics. The result is false although the row changed,
    // so it says nothing about a recomputation.
    EXPECT_FALSE(UpdateFormulaeYears(-1));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Year1 & '-' & Year2 FROM Formulae")), QStringLiteral("2008-2016"));

    // Stored years of 1 or less are replaced by the lowest paddock-statistics year.
    Exec(QStringLiteral("UPDATE Formulae SET Year1 = '0', Year2 = '1'"));
    // Both stored years are first replaced by 2009, the lowest in fpystats; the 2008 in CropRecs
    // does not count here. Then 2012 widens the upper end, giving 2009-2012.
    EXPECT_TRUE(UpdateFormulaeYears(2012));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Year1 & '-' & Year2 FROM Formulae")), QStringLiteral("2009-2012"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

TEST_F(FormulaeTest, LargestIDFoundInTheListedIDColumnsWithAMargin)
{
    // The replacement adds the IsID value to each row, turning "('Farms', 'FarmID')" into
    // "('Farms', 'FarmID', True)".
    for (const char *row : {"('Farms', 'FarmID')", "('ChemRecs', 'JobNo')", "('ChemRecs', 'AutoRecID')",
                            "('NoSuchTable', 'ID')", "('ChemRecsTgt', 'AutoRecID')"})
        dbUtil::ExecQueriesSQL(QStringLiteral("INSERT INTO FieldList (TableName, FieldName, IsID) VALUES ") +
                               QString::fromLatin1(row).replace(QLatin1Char(')'), QStringLiteral(", True)")));
    // Only the registered tables count: an unregistered table's IDs (a user's copy, an old import) do not lift the
    // counter.
    for (const char *table : {"Farms", "ChemRecs", "NoSuchTable"})
        dbUtil::ExecQueriesSQL(
            QStringLiteral("INSERT INTO TableList (TableName) VALUES ('%1')").arg(QLatin1String(table)));
    // The table list was just changed by plain SQL, so cached copies must go before it is read.
    // The guard clears them again at the end, so that later tests do not see these tables.
    dbUtil::ClearTableListCaches();
    const auto forget = qScopeGuard([] { dbUtil::ClearTableListCaches(); });
    // AutoRecID is listed as an ID column, but ChemRecsTgt is not registered, so 90000 must not
    // count.
    Exec(QStringLiteral("INSERT INTO ChemRecsTgt (AutoRecID, ChemRecsKey) VALUES (90000, 1)"));
    dbUtil::ExecQueriesSQL(QStringLiteral("INSERT INTO FieldList (TableName, FieldName, IsID) VALUES "
                                          "('Farms', 'MapReportView', False)"));
    SetRow(QStringLiteral("400"), QStringLiteral("0"));
    Exec(QStringLiteral("INSERT INTO Farms (FarmID, MapReportView) VALUES (700, 99999)"));
    // The 99999 sits in a column not marked as an ID and is passed over. The counter of 400 and
    // the farm ID of 700 both lie below 1000, which is the least this can return.
    EXPECT_EQ(GetMaxIDNumber(), 1000);

    SetRow(QStringLiteral("3000"), QStringLiteral("0"));
    Exec(QStringLiteral("INSERT INTO ChemRecs (JobNo) VALUES (5000)"));
    // Switched on only now, so the trace checked below comes from the second count.
    dbUtil::DebugMode = true;
    // The 5000 in ChemRecs is above the stored 3000, and the result is placed 1000 beyond it.
    // NoSuchTable is both registered and listed, yet it must be passed over without an error.
    EXPECT_EQ(GetMaxIDNumber(), 6000);
    const QString trace = QString::fromLatin1(TestSupport::FileBytes(dbUtil::DebugLogFileName()));
    for (const char *line : {"Start Formulae.GetMaxIDNumber()", "Getting Database TableNames", "Removing Unused Tables",
                             "Default Result = 3000", "Querying Tables using VEKQueries.FieldList", "Result = 6000",
                             "End Formulae.GetMaxIDNumber()"})
        EXPECT_TRUE(trace.contains(QLatin1String(line))) << line;
    // Counts again and stores the result as the next ID to give, clear of the IDs found in the
    // data.
    EXPECT_EQ(UpdateFormulaePrimaryIDWithMaxIDNumber(), 6000);
    EXPECT_EQ(Primary(), QStringLiteral("6000"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}
