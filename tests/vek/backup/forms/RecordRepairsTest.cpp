// The livestock duplicate repair, opened as the main menu opens it ("ShowDatasetMaintenance" in mode 3), on a
// client database made from schema/: two identical stockings of one mob on one paddock under jobs 12 and 15.

#include "tests/support/TestSupport.h"
#include "tests/vek/support/KilledChild.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/backup/RecordRepairs.h"
#include "vek/backup/forms/BackupForms.h"
#include "vek/base/Registry.h"
#include "vek/base/Scafold.h"
#include "vek/base/Screens.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "lib/ovdata/ovData.h"
#include "vek/backup/forms/RecordRepairsRun.h"
#include "vek/lists/RecDeleteServices.h"
#include "vek/records/PABR.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

#include <random>

namespace {

// The tables holding a stocking's records, one row per job in each. Jobs() reports them in this
// order, and the kill test counts six rows per mob by looping over this array, so a table added
// here changes the figures 6 and 300 there as well as the expected lists.
const char *const kTables[] = {"LS_StkdPdks", "LS_MobStats", "ls_MobRecs", "LS_Splits", "LS_MateSires", "LS_Moves"};

// The repair of the mode opened as the main menu opens it.
void OpenMode(int Mode)
{
    // Both fixtures call BackupForms::Register() in SetUp, before a test looks the screen up here.
    // The mode picks the repair: 3 livestock duplicates, 4 cropping duplicates, 5 crop codes, 6
    // labour costs.
    ScafoldCommands::FindScreen(ScafoldCommands::Screen<"ShowDatasetMaintenance">())({Mode, -1});
}

// The rows of SQL as "first=second", of their first two columns.
QStringList Pairs(const QString &SQL)
{
    // Rows come back in the order the query gives them, so callers that expect more than one row
    // have to put an ORDER BY in the SQL.
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(SQL, {});
    QStringList all;
    for (q->First(); !q->Eof(); q->Next())
        all << q->Fields().Field(0)->AsString() + u'=' + q->Fields().Field(1)->AsString();
    return all;
}

// Livestock fixture: four stockings, of which the repair has to leave two. Stocking 2 repeats
// stocking 1 under a later job, and stocking 4 (mob 9) is neither current nor dated out; both are
// expected to go, each with its rows in the other tables.
class RecordRepairsTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        // The base SetUp runs first because the inserts below need the client database.
        TVekDataFixture::SetUp();
        Registry::Entry<AppContext::TUserIsAdminSource>() = [] { return true; };
        // Stands in for the diary rebuild and counts the calls. It captures this fixture in a
        // process-wide registry entry, which is why TearDown has to clear it before the object
        // goes.
        Registry::Entry<RecordRepairs::TDiaryRebuild>() = [this] { ++Rebuilds; };
        BackupForms::Register();
        // Mob 7 on paddock 3 twice (jobs 12 and 15); mob 8 also under job 15; mob 9 out of the paddock, its
        // stocking not current and without an out date.
        for (const char *row : {"1, 7, 3, 12, 0, #2026-04-01#", "2, 7, 3, 15, 0, #2026-04-01#", "3, 8, 3, 15, -1, NULL",
                                "4, 9, 5, 20, 0, NULL"})
            Exec(QStringLiteral("INSERT INTO LS_StkdPdks (StkdID, MobID, PdkID, JobNo, [Current], OutDate, ClientID, "
                                "TheDate, Tally) VALUES (%1, 1, #2026-03-01#, 100)")
                     .arg(QLatin1String(row)));
        // Jobs 12 and 15 get identical rows in the other five tables, so a row left under job 15
        // afterwards shows a table the repair missed.
        for (int job : {12, 15}) {
            // Deaths, Strays and Corrections are not given here, so the test can tell that the
            // repair computes them. The comment mixes an apostrophe (doubled for SQL), double
            // quotes, a percent sign and an underscore, to show that text survives the repair
            // unchanged. The percent sign is not followed by a digit, so arg() leaves it alone.
            Exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, DeathsSA, DeathsReinst, "
                                "StraysIn, StraysOut, [Add], [Remove], Comments) VALUES (1, %1, 7, 3, 5, 2, 4, 1, 6, 2, "
                                "'O''Hara \"x\" 50%_a')")
                     .arg(job));
            Exec(QStringLiteral("INSERT INTO ls_MobRecs (ClientID, JobNo, MobID, PdkID) VALUES (1, %1, 7, 3)").arg(job));
            Exec(QStringLiteral("INSERT INTO LS_Splits (ClientID, JobNo, MobId, PdkId) VALUES (1, %1, 7, 3)").arg(job));
            Exec(QStringLiteral("INSERT INTO LS_MateSires (ClientID, JobNo, MobID, PdkID) VALUES (1, %1, 7, 3)").arg(job));
            Exec(QStringLiteral("INSERT INTO LS_Moves (ClientID, JobNo, MobID, FromPdkID, ToPdkID) VALUES (1, %1, 7, 3, 4)")
                     .arg(job));
        }
        // The statistics row that goes with mob 9's stocking under job 20. It is expected to
        // disappear together with that stocking.
        Exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, DeathsSA) VALUES (1, 20, 9, 5, 1)"));
    }
    void TearDown() override
    {
        Registry::Entry<AppContext::TUserIsAdminSource>() = nullptr;
        Registry::Entry<RecordRepairs::TDiaryRebuild>() = nullptr;
        TVekDataFixture::TearDown();
    }
    // Each table's rows as "JobNo:MobID", in order.
    QStringList Jobs()
    {
        QStringList all;
        for (const char *table : kTables) {
            // The sort by job and then mob makes the result independent of the order in which the
            // rows are stored, so two snapshots can be compared directly.
            std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
                QStringLiteral("SELECT * FROM %1 ORDER BY JobNo, MobID").arg(QLatin1String(table)), {});
            QStringList rows;
            for (q->First(); !q->Eof(); q->Next())
                rows << q->FieldByName(QStringLiteral("JobNo"))->AsString() + u':' +
                            q->FieldByName(QStringLiteral("MobID"))->AsString();
            // An emptied table still gives an entry, such as "LS_Moves=", so losing every row
            // shows up as a difference rather than as a shorter list.
            all << QLatin1String(table) + u'=' + rows.join(u',');
        }
        return all;
    }
    // Goes up once for a completed livestock repair, and stays at 0 when the user declines or the
    // group fails.
    int Rebuilds = 0;
};

TEST_F(RecordRepairsTest, OnlyTheLowerJobsCopyRemainsInAllSixTablesAndTheNetColumnsAreRecomputed)
{
    // Answers follow the Windows message box codes: 6 is Yes, 7 is No. One answer is enough for
    // the two messages of this run, since only the first is a question.
    Shell.MessageAnswers = {6};
    OpenMode(3);
    // Checked before the data, so that a trapped error appears with its text rather than only as
    // wrong rows.
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // Job 15 goes for mob 7 but stays for mob 8, so the repair has to match the mob and not the
    // job number alone. Mob 9's rows under job 20 are gone from both LS_StkdPdks and LS_MobStats.
    EXPECT_EQ(Jobs(), (QStringList{"LS_StkdPdks=12:7,15:8", "LS_MobStats=12:7", "ls_MobRecs=12:7", "LS_Splits=12:7",
                                   "LS_MateSires=12:7", "LS_Moves=12:7"}));
    // Each net column is one inserted figure less its opposite: deaths 5 - 2 = 3, strays 4 - 1 =
    // 3, corrections 6 - 2 = 4. The query has no WHERE because a single statistics row is left by
    // now.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Deaths & '|' & Strays & '|' & Corrections & '|' & Comments FROM "
                                    "LS_MobStats")),
              QStringLiteral("3|3|4|O'Hara \"x\" 50%_a"));
    EXPECT_EQ(Rebuilds, 1);
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Fix P2P Livestock Duplicate Records\n\nDo you wish to proceed?"));
    EXPECT_EQ(Shell.Messages[1].Text, QStringLiteral("Process Complete"));
}

TEST_F(RecordRepairsTest, NoChangesNothingAndAFailureInsideTheGroupLeavesItWhole)
{
    // One snapshot serves both halves: the declined run changes nothing, so the failing run starts
    // from the same rows.
    const QStringList before = Jobs();
    Shell.MessageAnswers = {7};
    OpenMode(3);
    EXPECT_EQ(Jobs(), before);

    // RAISE(ABORT) undoes only the refused DELETE and leaves an open transaction standing. For the
    // rows of the other tables to come back, the repair itself has to roll the group back.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER Refuse BEFORE DELETE ON LS_Moves BEGIN SELECT RAISE(ABORT, "
                                        "'refused'); END"));
    Shell.MessageAnswers = {6};
    OpenMode(3);
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Fix P2P Livestock Duplicate Records"));
    // The comparison covers all six tables, so a group in which only LS_Moves kept its rows would
    // fail here.
    EXPECT_EQ(Jobs(), before);
    EXPECT_EQ(Rebuilds, 0);
    // Looks at the messages of both runs. A failed livestock repair does not announce completion,
    // unlike the cropping repairs below, which still close with that message after a trapped
    // error.
    for (const auto &m : Shell.Messages)
        EXPECT_NE(m.Text, QStringLiteral("Process Complete"));
}

// Runs the repair again and again on the same database, killing it at a varying moment, and checks
// the file after each kill. Each run carries on from what the one before left behind, so the kills
// fall at different stages of the work. The repair function is called directly here, not through
// the menu.
TEST_F(RecordRepairsTest, EachGroupIsRepairedWholeOrNotAtAllWhenKilled)
{
    // Fifty more mobs, each stocked twice (jobs 1000 + m and 2000 + m) with a row in each of the six tables.
    for (int m = 100; m < 150; ++m)
        for (int job : {1000 + m, 2000 + m}) {
            // Mob 100 gets jobs 1100 and 2100, mob 149 jobs 1149 and 2149, which gives the ranges
            // queried below; the fixture's own jobs 12, 15 and 20 lie outside both. Here %1 is the
            // mob and %2 the job, the other way round from the inserts that follow.
            Exec(QStringLiteral("INSERT INTO LS_StkdPdks (MobID, PdkID, JobNo, [Current], OutDate, ClientID, TheDate, "
                                "Tally) VALUES (%1, 6, %2, 0, #2026-04-01#, 1, #2026-03-01#, 10)")
                     .arg(m)
                     .arg(job));
            Exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID) VALUES (1, %1, %2, 6)").arg(job).arg(m));
            Exec(QStringLiteral("INSERT INTO ls_MobRecs (ClientID, JobNo, MobID, PdkID) VALUES (1, %1, %2, 6)").arg(job).arg(m));
            Exec(QStringLiteral("INSERT INTO LS_Splits (ClientID, JobNo, MobId, PdkId) VALUES (1, %1, %2, 6)").arg(job).arg(m));
            Exec(QStringLiteral("INSERT INTO LS_MateSires (ClientID, JobNo, MobID, PdkID) VALUES (1, %1, %2, 6)").arg(job).arg(m));
            Exec(QStringLiteral("INSERT INTO LS_Moves (ClientID, JobNo, MobID, FromPdkID, ToPdkID) VALUES (1, %1, %2, 6, 7)")
                     .arg(job)
                     .arg(m));
        }
    // One Yes for each run of the loop below, which makes at most sixteen.
    Shell.MessageAnswers = {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6};
    // The fixed seed makes the generator's numbers repeatable. How the distribution maps them to
    // delays is left to the standard library, so the delays, in microseconds, can differ between
    // platforms.
    std::mt19937 random(153);
    std::uniform_int_distribution<long> delay(1, 120000);
    // Mobs whose second copy is still there. It ends the loop early once there is nothing left to
    // repair.
    int left = 50;
    for (int run = 0; run < 16 && left > 0; ++run) {
        const long at = delay(random);
        KilledChild::RunKilledAfter(at, [] { RecordRepairs::FixP2PLivestockDuplicates(); });
        // Per mob, the rows of its second copy across the six tables: all six or none; the kept copy stays whole.
        QStringList copies, kept;
        // Builds one SELECT per table for the copies to be removed and one for those to be kept.
        // They are joined with UNION ALL because a plain UNION would merge a mob's equal rows from
        // different tables into one and spoil the counts.
        for (const char *table : kTables) {
            copies << QStringLiteral("SELECT MobID FROM %1 WHERE JobNo BETWEEN 2100 AND 2149").arg(QLatin1String(table));
            kept << QStringLiteral("SELECT MobID FROM %1 WHERE JobNo BETWEEN 1100 AND 1149").arg(QLatin1String(table));
        }
        // A fully repaired mob has no rows and so forms no group, while an untouched one has N =
        // 6. Any other N, say 4, means a kill left that mob half repaired.
        const QString perMob = QStringLiteral("SELECT MobID, Count(*) AS N FROM (%1) GROUP BY MobID");
        // Reads the database file by its path after the child has gone. The UTF-8 buffer is a
        // temporary that lives until the call returns, so its pointer must not be kept beyond it.
        const auto read = [this](const QString &SQL) { return KilledChild::Read(ClientFile(), SQL.toUtf8().constData()); };
        EXPECT_EQ(read(QStringLiteral("SELECT Count(*) FROM (%1) WHERE N <> 6").arg(perMob.arg(copies.join(" UNION ALL ")))), 0)
            << "after a kill at " << at << " us";
        // 50 mobs in 6 tables make 300 rows of first copies. The figure has to hold after every
        // kill, however many second copies are gone.
        EXPECT_EQ(read(QStringLiteral("SELECT Count(*) FROM (%1)").arg(kept.join(" UNION ALL "))), 300)
            << "after a kill at " << at << " us";
        // Counts groups rather than rows, so one unrepaired mob counts as 1 and not as 6.
        left = int(read(QStringLiteral("SELECT Count(*) FROM (%1)").arg(perMob.arg(copies.join(" UNION ALL ")))));
    }
}

// Cropping fixture. Recalculation and revalidation are replaced by recorders that write to one
// shared list, so tests can check which seasons were handled and also in which order. The cost
// records of mode 6 are set up for every test; the others add their own rows.
class CroppingRepairsTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        Registry::Entry<AppContext::TUserIsAdminSource>() = [] { return true; };
        BackupForms::Register();
        Registry::Entry<DataMaintenance::TClientRevalidation>() = [this] { Recalculated << QStringLiteral("revalidated"); };
        // Records the plan found in the global PABR context at the moment of the call, not just
        // the arguments. That shows whether the repair switched the context to the records' own
        // plan first: "4/2027/3/9" is paddock 4, year 2027, under plan 9 of type 3. Records with
        // PABRID 0 appear as mode 0 and ID -999.
        Registry::Entry<RecDeleteServices::TServices>().CalculateTotalsForPaddockYear =
            [this](int PdkID, const QString &Year, bool) {
                Recalculated << QStringLiteral("%1/%2/%3/%4")
                                    .arg(PdkID)
                                    .arg(Year)
                                    .arg(PABR::Context().CurrentPABRMode)
                                    .arg(PABR::Context().CurrentPABRID);
            };
        // A plan of type 3, whose name holds quotes, a percent sign and an underscore to try the
        // repairs with awkward text.
        Exec(QStringLiteral("INSERT INTO PABR (ClientID, PABRID, PABRName, PABRType) VALUES (1, 9, 'Budget ''A'' 50%_', 3)"));
        // Job 30: labour 10.01 and contract 10.02 over 4 ha; job 31: a labour record of cost 0; job 32 a budget's.
        for (const char *row : {"30, 3, '2026', 4, 500, 501, 0, 1, 2, 0", "32, 4, '2027', 2, 700, 701, 9, 0, 0, 0"})
            Exec(QStringLiteral("INSERT INTO MachRecs (JobNo, PdkID, [Year], Area, WorkRecsKey, ContractRecsKey, PABRID, "
                                "OHeads, Fuel, YRPercent, ClientID, Labour, Contract) VALUES (%1, 1, 0, 0)")
                     .arg(QLatin1String(row)));
        // Labour starts at 7 so that a repair writing the zero cost of key 600 over it would be
        // noticed. Being the only row in ManuRecs, it also lets a trigger on that table fail the
        // totals alone.
        Exec(QStringLiteral("INSERT INTO ManuRecs (JobNo, PdkID, [Year], Area, WorkRecsKey, ContractRecsKey, PABRID, "
                            "ClientID, Labour, Contract) VALUES (31, 5, '2026', 3, 600, 601, 0, 1, 7, 0)"));
        // The replacement puts LabrID 1 and HoursWorked 2 between key and cost: "500, 10.01"
        // becomes "500, 1, 2, 10.01". It relies on each row having exactly one separator. Contract
        // costs sit in the same table, found by ContractRecsKey: 501 belongs to job 30, while 601
        // and 701 have no row.
        for (const char *row : {"500, 10.01", "501, 10.02", "600, 0", "700, 8"})
            Exec(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID, HoursWorked, TotalCost) VALUES "
                                "(1, %1)")
                     .arg(QString::fromLatin1(row).replace(QStringLiteral(", "), QStringLiteral(", 1, 2, "))));
    }
    void TearDown() override
    {
        Registry::Entry<AppContext::TUserIsAdminSource>() = nullptr;
        // The services are held as a group, so they are put back through their own reset instead
        // of by emptying one entry. The recorder captured this fixture and must not outlive it.
        RecDeleteServices::ResetServices();
        Registry::Entry<DataMaintenance::TClientRevalidation>() = nullptr;
        TVekDataFixture::TearDown();
    }
    QStringList Costs()
    {
        QStringList rows;
        // Machinery rows come before manual ones, so job 31 is listed after job 32 in the expected
        // values.
        for (const QString &table : {QStringLiteral("MachRecs"), QStringLiteral("ManuRecs")}) {
            std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
                QStringLiteral("SELECT JobNo, Labour, Contract, TotCst FROM %1 ORDER BY JobNo").arg(table), {});
            // arg() writes a double with up to six significant digits and no trailing zeros, so
            // 2.50 reads "2.5" and 8.00 reads "8".
            for (q->First(); !q->Eof(); q->Next())
                rows << QStringLiteral("%1 %2 %3 %4")
                            .arg(q->Fields().Field(0)->AsString())
                            .arg(q->Fields().Field(1)->AsFloat())
                            .arg(q->Fields().Field(2)->AsFloat())
                            .arg(q->Fields().Field(3)->AsFloat());
        }
        return rows;
    }
    // Calls in the order they were made: "revalidated", or paddock/year/plan type/plan ID.
    QStringList Recalculated;
};

// Job 32 has only labour: 8 over 2 ha gives 4 per ha, and with no overheads or fuel the total is 4
// x 2 = 8. Its plan is number 9, so its season has to be recalculated under that plan and not
// under the actual records.
TEST_F(CroppingRepairsTest, CostsPerAreaAreRoundedAndWrittenAndEachSeasonRecalculatedUnderItsPlan)
{
    Shell.MessageAnswers = {6};
    OpenMode(6);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // 10.01 / 4 = 2.5025 and 10.02 / 4 = 2.505 (half away from zero); totals (1 + 2 + 2.5 + 2.51) x 4; job 31 keeps
    // its labour of 7 (a labour cost of 0 writes nothing) but gets its total (7 x 3).
    EXPECT_EQ(Costs(), (QStringList{"30 2.5 2.51 32.04", "32 4 0 8", "31 7 0 21"}));
    // Paddock 5 is not in the list: job 31 had only its total rewritten, with no labour or
    // contract cost.
    EXPECT_EQ(Recalculated, (QStringList{"3/2026/0/-999", "4/2027/3/9"}));
    // The context is shared by the whole program, so the repair has to put it back after working
    // under plan 9.
    EXPECT_EQ(PABR::Context().CurrentPABRMode, 0);
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_EQ(Shell.Messages.last().Text, QStringLiteral("Process Complete\n\n3 records were fixed."));
}

// Each record reaches its crop by a different route. The code of job 42, four quotes in SQL, is a
// single apostrophe, which would break a statement built without escaping.
TEST_F(CroppingRepairsTest, InvalidCropCodesTakeTheMatchingCropOrThePaddock)
{
    // SetUp adds only plan 9. This row is the plan of the records whose PABRID is 0.
    Exec(QStringLiteral("INSERT INTO PABR (ClientID, PABRID, PABRName, PABRType) VALUES (1, 0, 'Actual', 0)"));
    Exec(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, Area) VALUES "
                        "(1, 3, '2026', 'A', 10, 20, 5)"));
    Exec(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, Area) VALUES "
                        "(1, 3, '2026', 'B', 11, 21, 8)"));
    // The budget's crop has the same paddock, year, area, crop and variety as crop A, so only the
    // plan decides that job 42 gets C and not A.
    Exec(QStringLiteral("INSERT INTO CropStats_Budget (ClientID, BudgetID, PdkID, [Year], CropCode, CropID, VarietyID, "
                        "Area) VALUES (1, 9, 3, '2026', 'C', 10, 20, 5)"));
    // 40 matches B by area, 41 no crop, 42 (coded with a quote) the budget's crop, 44 is valid; the harvest
    // matches A by crop and variety.
    for (const char *row : {"40, 'Z', 8, 0", "41, 'Z', 3, 0", "42, '''', 5, 9", "44, 'A', 9, 0"})
        Exec(QStringLiteral("INSERT INTO FertRecs (ClientID, PdkID, [Year], JobNo, CropCode, Area, PABRID) VALUES "
                            "(1, 3, '2026', %1)")
                 .arg(QLatin1String(row)));
    // Its area of 1 fits neither crop, so crop 10 with variety 20 is the only way to A.
    Exec(QStringLiteral("INSERT INTO HarvRecs (ClientID, PdkID, [Year], JobNo, CropCode, Area, PABRID, CropID, "
                        "VarietyID) VALUES (1, 3, '2026', 43, 'Y', 1, 0, 10, 20)"));
    Shell.MessageAnswers = {6};
    OpenMode(5);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // ORDER BY 1 sorts the combined rows by job, so harvest job 43 falls between the fertiliser
    // jobs.
    EXPECT_EQ(Pairs(QStringLiteral(
                  "SELECT JobNo, CropCode FROM FertRecs UNION ALL SELECT JobNo, CropCode FROM HarvRecs ORDER BY 1")),
              (QStringList{"40=B", "41=#", "42=C", "43=A", "44=A"}));
    // Several records share paddock 3 and year 2026, yet the season is recalculated once for each
    // plan and not once per record.
    EXPECT_EQ(Recalculated, (QStringList{"3/2026/0/-999", "3/2026/3/9"}));
    ASSERT_FALSE(Shell.Messages.isEmpty());
    // The three fixed are jobs 40, 42 and 43. Job 41 is counted apart because it fell back to "#",
    // and job 44 was valid: its area of 9 matches no crop, but a valid code is not questioned.
    EXPECT_EQ(Shell.Messages.last().Text,
              QStringLiteral("Process Complete\n\n3 records were fixed.\n\n1 records were reset to Paddock."));
}

// Job numbers and crop codes differ between the copies, so neither counts when records are
// compared. The first copy by AutoRecID is kept.
TEST_F(CroppingRepairsTest, DuplicateSowingsMoveTheirRecordsToTheFirstAndRepeatedRecordsLeaveOneOfEach)
{
    Exec(QStringLiteral("INSERT INTO PABR (ClientID, PABRID, PABRName, PABRType) VALUES (1, 0, 'O''Hara \"A\" 50%_', 0)"));
    for (const char *code : {"A", "B", "C"})
        Exec(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, Area) VALUES "
                            "(1, 3, '2026', '%1', 10, 20, 10)")
                 .arg(QLatin1String(code)));
    // Sowings 1 and 2 alike (crops A and B); 3 of another variety on the same day.
    for (const char *row : {"1, 50, 'A', 20", "2, 51, 'B', 20", "3, 52, 'C', 21"})
        Exec(QStringLiteral("INSERT INTO CropRecs (AutoRecID, JobNo, CropCode, VarietyId, ClientID, PdkID, [Year], "
                            "TheDate, Area, SowRate, PABRID) VALUES (%1, 1, 3, '2026', #2026-04-01#, 10, 50, 0)")
                 .arg(QLatin1String(row)));
    // Sits on crop B, which loses its sowing, so it shows whether records follow to the crop of
    // the kept sowing.
    Exec(QStringLiteral("INSERT INTO FertRecs (AutoRecID, JobNo, CropCode, ClientID, PdkID, [Year], TheDate, Area, "
                        "ConID, Rate, PABRID) VALUES (30, 60, 'B', 1, 3, '2026', #2026-05-01#, 10, 7, 2, 0)"));
    // Two pairs that differ only in product, 100 and 101. Comparing without ConID would leave one
    // record instead of two.
    for (const char *row : {"11, 70, 100", "12, 71, 100", "13, 72, 101", "14, 73, 101"})
        Exec(QStringLiteral("INSERT INTO ChemRecs (AutoRecID, JobNo, ConID, ClientID, PdkID, [Year], TheDate, Area, Rate, "
                            "CropCode, PABRID) VALUES (%1, 1, 3, '2026', #2026-06-01#, 10, 1.5, 'A', 0)")
                 .arg(QLatin1String(row)));
    Shell.MessageAnswers = {6};
    OpenMode(4);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(Pairs(QStringLiteral("SELECT AutoRecID, CropCode FROM CropRecs ORDER BY AutoRecID")),
              (QStringList{"1=A", "3=C"}));
    // The record is recoded from B to A, not deleted with the sowing it belonged to.
    EXPECT_EQ(Pairs(QStringLiteral("SELECT AutoRecID, CropCode FROM FertRecs")), QStringList{"30=A"});
    EXPECT_EQ(Pairs(QStringLiteral("SELECT AutoRecID, ConID FROM ChemRecs ORDER BY AutoRecID")),
              (QStringList{"11=100", "13=101"}));
    // Revalidation comes before the recalculation, and the season appears once although both
    // sowings and chemical records changed in it.
    EXPECT_EQ(Recalculated, (QStringList{"revalidated", "3/2026/0/-999"}));
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_EQ(Shell.Messages.last().Text, QStringLiteral("Process Complete"));

    // A kept sowing of the whole paddock ("#") stops the repair before anything changes.
    for (const char *row : {"4, 53, '#', 22", "5, 54, 'D', 22"})
        Exec(QStringLiteral("INSERT INTO CropRecs (AutoRecID, JobNo, CropCode, VarietyId, ClientID, PdkID, [Year], "
                            "TheDate, Area, SowRate, PABRID) VALUES (%1, 1, 3, '2026', #2026-04-01#, 10, 50, 0)")
                 .arg(QLatin1String(row)));
    Shell.MessageAnswers = {6};
    OpenMode(4);
    // Sowings 4 and 5 are alike and would otherwise be reduced to one, so finding both shows that
    // the repair stopped before deleting.
    EXPECT_EQ(Pairs(QStringLiteral("SELECT AutoRecID, CropCode FROM CropRecs ORDER BY AutoRecID")),
              (QStringList{"1=A", "3=C", "4=#", "5=D"}));
    EXPECT_TRUE(Shell.Messages.last().Text.startsWith(QStringLiteral("Please fix # cropcodes in ...")));
}

// The missing VarietyId and ConID are NULL, and in SQL NULL = NULL is not true. Grouping puts such
// rows together, but a plain equality match back to the records would then find none of them.
TEST_F(CroppingRepairsTest, DuplicatesWithoutAVarietyOrAProductAreRepairedToo)
{
    Exec(QStringLiteral("INSERT INTO PABR (ClientID, PABRID, PABRName, PABRType) VALUES (1, 0, 'Actual', 0)"));
    for (const char *row : {"1, 50, 'A'", "2, 51, 'B'"})
        Exec(QStringLiteral("INSERT INTO CropRecs (AutoRecID, JobNo, CropCode, ClientID, PdkID, [Year], TheDate, Area, "
                            "SowRate, PABRID) VALUES (%1, 1, 3, '2026', #2026-04-01#, 10, 50, 0)")
                 .arg(QLatin1String(row)));
    Exec(QStringLiteral("INSERT INTO FertRecs (AutoRecID, JobNo, CropCode, ClientID, PdkID, [Year], TheDate, Area, "
                        "ConID, Rate, PABRID) VALUES (30, 60, 'B', 1, 3, '2026', #2026-05-01#, 10, 7, 2, 0)"));
    for (const char *row : {"11, 70", "12, 71"})
        Exec(QStringLiteral("INSERT INTO ChemRecs (AutoRecID, JobNo, ClientID, PdkID, [Year], TheDate, Area, Rate, "
                            "CropCode, PABRID) VALUES (%1, 1, 3, '2026', #2026-06-01#, 10, 1.5, 'A', 0)")
                 .arg(QLatin1String(row)));
    Shell.MessageAnswers = {6};
    OpenMode(4);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // std::pair deduces const char * from each literal, which lets queries of different lengths
    // share one list. The query is printed on failure because the three checks share one line.
    for (const auto &[sql, rows] : {std::pair{"SELECT AutoRecID, CropCode FROM CropRecs", QStringList{"1=A"}},
                                    std::pair{"SELECT AutoRecID, CropCode FROM FertRecs", QStringList{"30=A"}},
                                    std::pair{"SELECT AutoRecID, CropCode FROM ChemRecs", QStringList{"11=A"}}})
        EXPECT_EQ(Pairs(QLatin1String(sql) + QStringLiteral(" ORDER BY 1")), rows) << sql;
}

TEST_F(CroppingRepairsTest, SowingsRecordedTwiceWithoutAPaddockAreLeftAndTheRepairEnds)
{
    // Neither sowing below names a paddock, so their PdkID is NULL.
    Exec(QStringLiteral("INSERT INTO PABR (ClientID, PABRID, PABRName, PABRType) VALUES (1, 0, 'Actual', 0)"));
    for (const char *row : {"1, 50, 'A'", "2, 51, 'B'"})
        Exec(QStringLiteral("INSERT INTO CropRecs (AutoRecID, JobNo, CropCode, ClientID, [Year], TheDate, Area, SowRate, "
                            "PABRID, VarietyId) VALUES (%1, 1, '2026', #2026-04-01#, 10, 50, 0, 20)")
                 .arg(QLatin1String(row)));
    // The pair is a group of the duplicates query, whose copy no paddock's records can be matched to.
    ASSERT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM qryDupCropRecs")), QStringLiteral("1"));
    Shell.MessageAnswers = {6};
    OpenMode(4);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // Both sowings remain, so their group is still in the duplicates query when the repair closes.
    // The repair therefore cannot wait for that query to become empty before it ends.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM CropRecs")), QStringLiteral("2"));
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_EQ(Shell.Messages.last().Text, QStringLiteral("Process Complete"));
}

// A main window whose status bar shows: the text beside the progress bar, each time a run starts.
struct TProgressWindow : TMainWindowHooks {
    bool StatusBarShowing() const override { return true; }
    // Copies the text held at the moment progress starts, so a repair has to set its caption
    // first; a caption set later would not be seen in Shown.
    void ShowStatusBarProgress(int Mode, int) override
    {
        if (Mode == 0)
            Shown << Text;
    }
    void HideStatusBarProgress() override {}
    QString Caption() const override { return QString(); }
    void SetCaption(const QString &) override {}
    void SetProgressCaption(const QString &Caption) override { Text = Caption; }
    QString Text;
    QStringList Shown;
};

TEST_F(CroppingRepairsTest, EachRepairNamesItselfBesideTheProgressBarWhileItRuns)
{
    // The cropping fixture gives no diary rebuild, and mode 3 calls one when it completes.
    Registry::Entry<RecordRepairs::TDiaryRebuild>() = [] {};
    TProgressWindow window;
    Scafold::SetScafoldForm(&window);
    // Declared after the window, so it runs before the window is destroyed and the global pointer
    // never dangles. It also runs when an ASSERT leaves the test early.
    const auto noWindow = qScopeGuard([] {
        Scafold::SetScafoldForm(nullptr);
        Registry::Entry<RecordRepairs::TDiaryRebuild>() = nullptr;
    });
    const struct {
        int Mode;
        const char *Text;
    } cases[] = {{3, "Fixing Duplicate Livestock Records"},
                 {4, "Fixing Duplicate Cropping Records"},
                 {5, "Fixing CropCodes"},
                 {6, "Fixing Labour Costs"}};
    for (const auto &c : cases) {
        window.Shown.clear();
        Shell.MessageAnswers = {6};
        OpenMode(c.Mode);
        // Without this the loop below would pass on an empty list. It holds for mode 3 too,
        // although this fixture adds no livestock records.
        ASSERT_FALSE(window.Shown.isEmpty()) << c.Mode;
        for (const QString &shown : window.Shown)
            EXPECT_EQ(shown, QString::fromLatin1(c.Text)) << c.Mode;
        // Afterwards progress shows the window's own text again.
        EXPECT_TRUE(window.Text.isEmpty()) << c.Mode;
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

// The two paddocks form separate groups, each in its own transaction. Paddock 3 succeeds first;
// paddock 4 is then refused at two different points, first when its fertiliser record is moved and
// later when its sowing is deleted.
TEST_F(CroppingRepairsTest, ACroppingDuplicateGroupFailingStaysWholeAndTheEarlierOneStaysRepaired)
{
    Exec(QStringLiteral("INSERT INTO PABR (ClientID, PABRID, PABRName, PABRType) VALUES (1, 0, 'Actual', 0)"));
    // Paddock 3 (2026) and paddock 4 (2027) each sown twice alike (crops A and B), a fertiliser record on each B.
    for (const char *row : {"1, 50, 'A', 3, '2026'", "2, 51, 'B', 3, '2026'", "3, 52, 'A', 4, '2027'",
                            "4, 53, 'B', 4, '2027'"})
        Exec(QStringLiteral("INSERT INTO CropRecs (AutoRecID, JobNo, CropCode, PdkID, [Year], VarietyId, ClientID, "
                            "TheDate, Area, SowRate, PABRID) VALUES (%1, 20, 1, #2026-04-01#, 10, 50, 0)")
                 .arg(QLatin1String(row)));
    for (const char *row : {"30, 60, 3, '2026'", "31, 61, 4, '2027'"})
        Exec(QStringLiteral("INSERT INTO FertRecs (AutoRecID, JobNo, PdkID, [Year], CropCode, ClientID, TheDate, Area, "
                            "ConID, Rate, PABRID) VALUES (%1, 'B', 1, #2026-05-01#, 10, 7, 2, 0)")
                 .arg(QLatin1String(row)));
    // Only paddock 4's record is refused, so the recoding of record 30 goes through and that of
    // record 31 does not.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE ON FertRecs WHEN OLD.PdkID = 4 BEGIN "
                                        "SELECT RAISE(ABORT, 'refused'); END"));
    const auto codes = [](const char *Table) {
        return Pairs(QStringLiteral("SELECT AutoRecID, CropCode FROM %1 ORDER BY AutoRecID").arg(QLatin1String(Table)));
    };
    Shell.MessageAnswers = {6};
    OpenMode(4);
    // A single trap: the failure of one group is reported once and does not stop the rest of the
    // routine.
    ASSERT_EQ(Shell.Traps.size(), 1) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Fix P2P Cropping Duplicate Records"));
    // Paddock 4's move was undone with its deletion; paddock 3 stays repaired.
    EXPECT_EQ(codes("CropRecs"), (QStringList{"1=A", "3=A", "4=B"}));
    EXPECT_EQ(codes("FertRecs"), (QStringList{"30=A", "31=B"}));
    // The seasons gathered are still recalculated, and the repair still closes.
    EXPECT_EQ(Recalculated, (QStringList{"revalidated", "3/2026/0/-999", "4/2027/0/-999"}));
    EXPECT_EQ(Shell.Messages.last().Text, QStringLiteral("Process Complete"));

    // A deletion the record routine refuses (it reports that itself) takes the group's moves back too, and the
    // repair still recalculates and closes.
    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER Refuse"));
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER Refuse BEFORE DELETE ON CropRecs WHEN OLD.AutoRecID = 4 BEGIN "
                                        "SELECT RAISE(ABORT, 'refused'); END"));
    // The recorder and the messages start afresh, but the traps do not, so the count of 2 below
    // means one new trap.
    Recalculated.clear();
    Shell.Messages.clear();
    Shell.MessageAnswers = {6};
    OpenMode(4);
    EXPECT_EQ(Shell.Traps.size(), 2) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(codes("CropRecs"), (QStringList{"1=A", "3=A", "4=B"}));
    // Record 31 had already been moved to A when the deletion was refused, so finding B again
    // shows that the move was rolled back with it.
    EXPECT_EQ(codes("FertRecs"), (QStringList{"30=A", "31=B"}));
    // Paddock 3 has no duplicates left after the first run, so only paddock 4's season is gathered
    // now, even though its group failed again.
    EXPECT_EQ(Recalculated, (QStringList{"revalidated", "4/2027/0/-999"}));
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_EQ(Shell.Messages.last().Text, QStringLiteral("Process Complete"));
}

// Records of one table sharing an invalid code in the same season are repaired as one unit. Job 40
// alone would match crop A by its area of 5, but it shares code Z with job 41, whose refusal takes
// both back.
TEST_F(CroppingRepairsTest, AnInvalidCropCodeRowFailingKeepsItsRecordsAndTheEarlierRowsFixed)
{
    Exec(QStringLiteral("INSERT INTO PABR (ClientID, PABRID, PABRName, PABRType) VALUES (1, 0, 'Actual', 0)"));
    Exec(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, Area) VALUES "
                        "(1, 3, '2026', 'A', 10, 20, 5)"));
    // The chemical record comes first; of the two fertiliser records of crop code Z the second refuses.
    Exec(QStringLiteral("INSERT INTO ChemRecs (ClientID, PdkID, [Year], JobNo, CropCode, Area, PABRID) VALUES "
                        "(1, 3, '2026', 45, 'Z', 5, 0)"));
    for (const char *row : {"40, 'Z', 5, 0", "41, 'Z', 3, 0"})
        Exec(QStringLiteral("INSERT INTO FertRecs (ClientID, PdkID, [Year], JobNo, CropCode, Area, PABRID) VALUES "
                            "(1, 3, '2026', %1)")
                 .arg(QLatin1String(row)));
    // Job 41 matches no crop by its area of 3, so the update refused here is its reset to "#".
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE ON FertRecs WHEN OLD.JobNo = 41 BEGIN "
                                        "SELECT RAISE(ABORT, 'refused'); END"));
    Shell.MessageAnswers = {6};
    OpenMode(5);
    ASSERT_EQ(Shell.Traps.size(), 1) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Fix Invalid CropCode assignments"));
    EXPECT_EQ(Pairs(QStringLiteral(
                  "SELECT JobNo, CropCode FROM ChemRecs UNION ALL SELECT JobNo, CropCode FROM FertRecs ORDER BY 1")),
              (QStringList{"40=Z", "41=Z", "45=A"}));
    // Only what stayed changed is counted; its season is recalculated.
    EXPECT_EQ(Recalculated, QStringList{"3/2026/0/-999"});
    // The one fixed is chemical job 45. Job 40's change and job 41's reset were undone and do not
    // count.
    EXPECT_EQ(Shell.Messages.last().Text,
              QStringLiteral("Process Complete\n\n1 records were fixed.\n\n0 records were reset to Paddock."));
}

// Labour costs are repaired in one transaction for all records, unlike the duplicate groups above.
// The labour cost of 0 writes nothing to job 31, so the trigger first fires on its total, after
// the machinery costs were written.
TEST_F(CroppingRepairsTest, ALabourCostRepairFailingInTheTotalsLeavesEveryCostAsItWas)
{
    const QStringList before = Costs();
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE ON ManuRecs BEGIN SELECT RAISE(ABORT, "
                                        "'refused'); END"));
    Shell.MessageAnswers = {6};
    OpenMode(6);
    ASSERT_EQ(Shell.Traps.size(), 1) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Fix Invalid Labour Costs"));
    // Includes the MachRecs rows, which the trigger does not touch, so their costs must have been
    // rolled back.
    EXPECT_EQ(Costs(), before);
    // The seasons were gathered before the failure and are recalculated all the same, each under
    // its own plan.
    EXPECT_EQ(Recalculated, (QStringList{"3/2026/0/-999", "4/2027/3/9"}));
    EXPECT_EQ(PABR::Context().CurrentPABRMode, 0);
    EXPECT_EQ(Shell.Messages.last().Text, QStringLiteral("Process Complete\n\n0 records were fixed."));
}

TEST(AffectedKeys, ArePutTogetherAndSplitAsWritten)
{
    // The parts are paddock, year, plan ID and plan type, each pair divided by its own marker, so
    // the splitter can tell them apart.
    EXPECT_EQ(RecordRepairs::AffectedKey(12, QStringLiteral("2026"), 9, 3), QStringLiteral("12KRN!2026KRN@9KRN*3"));
    // A paddock that is not a number reads as 0, a year may hold a slash, and a plan ID may be
    // negative.
    const RecordRepairs::TAffected a = RecordRepairs::SplitAffectedKey(QStringLiteral("xKRN!2025/26KRN@-1KRN*2"));
    EXPECT_EQ(a.PdkID, 0);
    EXPECT_EQ(a.Year, QStringLiteral("2025/26"));
    EXPECT_EQ(a.PABRID, -1);
    EXPECT_EQ(a.PABRType, 2);
    // 2.675 has no exact binary form and is stored slightly below its value, so rounding the
    // stored number would give 2.67; the expected 2.68 needs rounding on the decimal value. The
    // result is text with two decimals in every case, "0.00" for zero included.
    const struct {
        double Value;
        const char *Text;
    } rounding[] = {{2.505, "2.51"}, {2.675, "2.68"}, {-2.505, "-2.51"}, {2.5025, "2.50"}, {0, "0.00"}};
    for (const auto &r : rounding)
        EXPECT_EQ(RecordRepairs::RoundedCost(r.Value), QString::fromLatin1(r.Text)) << r.Value;
}

} // namespace
