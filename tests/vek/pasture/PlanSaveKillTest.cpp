// A 52-week plan's save cut short by SIGKILL at spread-out moments, each in a forked child: the plan tables then
// hold the old plan or the new one, never a mix.

#include "tests/vek/pasture/PastureFixture.h"
#include "tests/vek/support/KilledChild.h"

#include "vek/pasture/PBClasses.h"

#include <QElapsedTimer>
#include <QFile>

namespace {

using namespace PB_Classes;

// Rows and values of the series tables in one number.
const char *kSignature = "SELECT (SELECT Count(*) FROM PB_Stats) + 1000 * (SELECT Count(*) FROM PB_PdkStats) + "
                         "1000000 * (SELECT Cast(Total(Tally) AS INTEGER) FROM PB_Stats) + 1000000000000 * (SELECT "
                         "Count(*) FROM PB_PdkPGR)";

// The parent fills a plan and only forked children save it afterwards. A child's changes in memory
// end with the child, so each run starts from the same unsaved edits.
class PlanSaveKill : public TPastureTest {
protected:
    // Every class's tally and DSE and every paddock's allocation in every week, scaled by Factor.
    static void Fill(TMasterObj &Plan, int Factor)
    {
        // n restarts at each call, so the first tally is 11 with Factor 1 and 22 with Factor 2.
        // Both fills set the same cells, and the doubled tallies are what tell the new plan from
        // the old.
        int n = 0;
        for (TDateTime d : PB_Globals::PlanPeriods()) {
            for (int i = 0; i < Plan.Budgets.Count(); ++i) {
                Plan.Budgets.GetItem(i)->Tallies.SetValue(true, true, d, TCurrency::FromInt(Factor * (10 + ++n % 7)));
                Plan.Budgets.GetItem(i)->DSERatings.SetValue(true, true, d, TCurrency::FromInt(Factor));
            }
            for (int i = 0; i < Plan.Paddocks.Count(); ++i)
                Plan.Paddocks.GetItem(i)->Allocations.SetTally(ClassEwes, 0, d, TCurrency::FromInt(Factor * (i + 1)),
                                                               true, true);
        }
        // The derived figures are recalculated once, after the loops have set every week, and not
        // for each value.
        Plan.RecalcPaddockDSE();
        Plan.Budgets.RecalcIntake();
    }
};

TEST_F(PlanSaveKill, APlanSaveKilledAnywhereLeavesTheOldPlanOrTheNew)
{
    MakePlan(10, QStringLiteral("Weeks"), Day(7, 7), 1, 52, 0, {10, 11, 12, 13}, {ClassEwes, ClassLambs, ClassSteers});
    PB_Globals::LoadIntakeDefaults();
    TMasterObj plan(10);
    Fill(plan, 1);
    ASSERT_TRUE(plan.Save(0));
    // The doubled values stay in memory: the file holds the first fill, and a child's save has to
    // bring in the second.
    Fill(plan, 2);
    // Closed before the file is copied and before any fork, since a SQLite connection must not be
    // carried into a child process.
    dbUtil::CloseAllDatabases();
    const QString old = ClientFile() + QStringLiteral(".old");
    ASSERT_TRUE(QFile::copy(ClientFile(), old));
    const long long oldSignature = KilledChild::Read(ClientFile(), kSignature);
    auto restore = [&] {
        // QFile::copy does not overwrite, so the file must be removed first.
        QFile::remove(ClientFile());
        QFile::copy(old, ClientFile());
    };
    QElapsedTimer clock;
    clock.start();
    // The reference run has to finish. The lambda returns nothing, so a save that reports false is
    // turned into an exception.
    ASSERT_TRUE(KilledChild::RunKilledAfter(0, [&] {
        if (!plan.Save(0))
            throw EAbort(QString());
    }));
    // Microseconds for the whole reference run, including starting and ending the child.
    const long span = long(clock.nsecsElapsed() / 1000);
    const long long newSignature = KilledChild::Read(ClientFile(), kSignature);
    // With equal signatures the either-or check below could not tell the two plans apart.
    ASSERT_NE(oldSignature, newSignature);
    constexpr int Runs = 8;
    int killed = 0;
    for (int run = 1; run <= Runs; ++run) {
        restore();
        // The delays divide the span into ninths: for 9000 microseconds the runs are cut at 1000,
        // 2000 and so on up to 8000.
        const bool finished = KilledChild::RunKilledAfter(span * run / (Runs + 1), [&] { plan.Save(0); });
        killed += finished ? 0 : 1;
        const long long signature = KilledChild::Read(ClientFile(), kSignature);
        EXPECT_TRUE(signature == oldSignature || signature == newSignature) << "run " << run << ": " << signature;
        // Timing varies, so a run may end before its kill; then the old plan is no longer an
        // acceptable result.
        if (finished) {
            EXPECT_EQ(signature, newSignature) << run;
        }
    }
    // If every run finished, the loop would have shown nothing about interrupted saves.
    EXPECT_GT(killed, 0) << "no run was cut short";
    restore();
}

} // namespace

namespace {

// Rows of every table a copy writes, each in its own digits.
const char *kCopySignature =
    "SELECT (SELECT Count(*) FROM PB_Budgets) + 100 * (SELECT Count(*) FROM PB_Paddocks) + 10000 * (SELECT Count(*) "
    "FROM PB_UsedStockClasses) + 1000000 * (SELECT Count(*) FROM PB_Stats) + 10000000000 * (SELECT Count(*) FROM "
    "PB_PdkStats) + 100000000000000 * (SELECT Count(*) FROM PB_PdkPGR)";

class PlanSaveAsKill : public PlanSaveKill {};

// This signature counts rows, so it changes through the rows the copy adds, not through doubled
// tallies. The one budget, four paddocks and three classes made here give 1 + 400 + 30000 = 30401
// of the old value.
TEST_F(PlanSaveAsKill, ASaveAsKilledAnywhereLeavesTheOldPlansOrTheOldPlansAndTheWholeCopy)
{
    MakePlan(10, QStringLiteral("Weeks"), Day(7, 7), 1, 52, 0, {10, 11, 12, 13}, {ClassEwes, ClassLambs, ClassSteers});
    PB_Globals::LoadIntakeDefaults();
    PB_Globals::LoadBudgetInfo(10);
    TMasterObj plan(10);
    Fill(plan, 1);
    ASSERT_TRUE(plan.Save(0));
    Fill(plan, 2);
    dbUtil::CloseAllDatabases();
    const QString old = ClientFile() + QStringLiteral(".old");
    ASSERT_TRUE(QFile::copy(ClientFile(), old));
    const long long oldSignature = KilledChild::Read(ClientFile(), kCopySignature);
    auto restore = [&] {
        QFile::remove(ClientFile());
        QFile::copy(old, ClientFile());
    };
    // Both kinds of quote and the LIKE wildcards % and _ test that the name reaches the SQL as
    // plain text.
    const QString name = QStringLiteral("Copy 'of' \"weeks\" 100%_");
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(KilledChild::RunKilledAfter(0, [&] {
        if (!plan.SaveAs(20, name))
            throw EAbort(QString());
    }));
    const long span = long(clock.nsecsElapsed() / 1000);
    const long long newSignature = KilledChild::Read(ClientFile(), kCopySignature);
    ASSERT_NE(oldSignature, newSignature);
    constexpr int Runs = 8;
    int killed = 0;
    for (int run = 1; run <= Runs; ++run) {
        // Restoring also removes an earlier run's copy, so plan number 20 and the name are free
        // again.
        restore();
        const bool finished = KilledChild::RunKilledAfter(span * run / (Runs + 1), [&] { plan.SaveAs(20, name); });
        killed += finished ? 0 : 1;
        const long long signature = KilledChild::Read(ClientFile(), kCopySignature);
        EXPECT_TRUE(signature == oldSignature || signature == newSignature) << "run " << run << ": " << signature;
        if (finished) {
            EXPECT_EQ(signature, newSignature) << run;
        }
    }
    EXPECT_GT(killed, 0) << "no run was cut short";
    restore();
}

} // namespace
