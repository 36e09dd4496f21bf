// The generic dataset browser over a query of 100,000 fertiliser records joined to their paddocks, each against a
// baseline of the same run (target in brackets):
// - the browser set up to its first painted grid against opening the same query into its dataset alone (the goal
//   is under 2 s; the ratio shows what the window adds);
// - one sort by two columns from the titles (the statement's ORDER BY rewritten and opened again, the grid
//   painted) against opening the query with that ORDER BY alone.
//   VEK_BUILD_DIR=$PWD/build-rel VEK_BUILD_TYPE=Release scripts/configure
//   cmake --build build-rel -j5 --target backup_browse_bench
//   QT_QPA_PLATFORM=offscreen build-rel/bench/backup/backup_browse_bench --benchmark_repetitions=3

#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/backup/forms/BackupForms.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/DbWidgets.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

constexpr int kRows = 100000;
// The inner join drops any FertRecs row whose PdkID has no PdkStats row; the fill uses only IDs 1
// to 100, all present, so the full kRows rows come back. There is no ORDER BY here, so
// BM_OpenSorted can append its own.
const QString kSQL = QStringLiteral("SELECT PdkStats.Pdk, FertRecs.JobNo, FertRecs.[Year], FertRecs.TheDate, "
                                    "FertRecs.Area, FertRecs.Rate, FertRecs.Cost, FertRecs.Applied FROM FertRecs "
                                    "INNER JOIN PdkStats ON FertRecs.PdkID = PdkStats.PdkID");

void MakeData()
{
    // A function-local static runs its initialiser once per process. Google Benchmark may enter a
    // benchmark function several times while it settles the iteration count, and a second fill
    // would double the rows.
    [[maybe_unused]] static const bool made = [] {
        MakeBenchDatabases(true);
        for (int location : {1, 2, 3, 4})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VekLocal"));
        DbWidgets::Register();
        BackupForms::Register();
        // One transaction spans all 100,100 inserts, so they are not committed one by one.
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [] {
            // Names are padded to three digits so that text order equals number order: p = 7 gives
            // PdkID 8 named P007.
            for (int p = 0; p < 100; ++p)
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO PdkStats (PdkID, FarmID, ClientID, Pdk) VALUES (:P, "
                                                    "1, 1, :N)"),
                                     {{QStringLiteral("P"), p + 1}, {QStringLiteral("N"), QStringLiteral("P%1").arg(p, 3, 10, QLatin1Char('0'))}});
            // The remainders make the data repeatable: i = 12345 gives paddock 46, year 2020, date
            // 40345, area 27, rate 8.5, cost 17, not applied. Each paddock gets 1,000 records over
            // 31 different costs, so the second sort column has real work within each paddock.
            for (int i = 0; i < kRows; ++i)
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO FertRecs (ClientID, JobNo, PdkID, [Year], TheDate, Area, "
                                                    "Rate, Cost, Applied) VALUES (1, :J, :P, :Y, :D, :A, :R, :C, :B)"),
                                     {{QStringLiteral("J"), i},
                                      {QStringLiteral("P"), i % 100 + 1},
                                      {QStringLiteral("Y"), QString::number(2000 + i % 25)},
                                      {QStringLiteral("D"), 40000.0 + i % 3000},
                                      {QStringLiteral("A"), 1.0 + i % 97},
                                      {QStringLiteral("R"), 0.5 + i % 13},
                                      {QStringLiteral("C"), 10.0 + i % 31},
                                      {QStringLiteral("B"), i % 2 == 0}});
        });
        return true;
    }();
}

// The query is returned unopened and owned by the caller, which must keep it alive while a form
// browses it.
std::unique_ptr<TovQuery> Query(const QString &SQL)
{
    auto q = std::make_unique<TovQuery>();
    q->SetDatabaseName(QStringLiteral("VekLocal"));
    q->SetSQL(SQL);
    return q;
}

// The order matters: a hidden widget ignores repaint(), so the form is shown first. repaint() then
// draws the grid at once instead of queueing it, and processEvents() handles what show() left
// pending.
void Paint(TBrowseViewForm &Form)
{
    Form.show();
    Form.Grid()->viewport()->repaint();
    QApplication::processEvents();
}

void BM_BrowseToFirstPaint(benchmark::State &State)
{
    MakeData();
    // The runner paints the form and returns, so no iteration waits for a user to close the
    // window.
    BrowseView::SetModalRunner([](TBrowseViewForm &Form) { Paint(Form); });
    for (auto _ : State) {
        auto q = Query(kSQL);
        BrowseView::BrowseDataset(QStringLiteral("Fertiliser"), q.get(), {4});
    }
    BrowseView::SetModalRunner(nullptr);
}

void BM_OpenQuery(benchmark::State &State)
{
    MakeData();
    for (auto _ : State) {
        auto q = Query(kSQL);
        q->Open();
        benchmark::DoNotOptimize(q->RecordCount());
    }
}

// Only the second sort command and its repaint are timed. The loop pauses the timer, the runner
// resumes it for that step and pauses it again, and the loop resumes it before the iteration ends;
// pauses and resumes must stay paired in this order.
void BM_SortByTwoColumns(benchmark::State &State)
{
    MakeData();
    BrowseView::SetModalRunner([&State](TBrowseViewForm &Form) {
        Paint(Form);
        Form.SetSortMode(true);
        Form.ApplySortCommand(Form.Browsed()->FieldByName(QStringLiteral("Pdk")), TBrowseViewForm::scDescending);
        State.ResumeTiming();
        Form.ApplySortCommand(Form.Browsed()->FieldByName(QStringLiteral("Cost")), TBrowseViewForm::scAscending);
        Form.Grid()->viewport()->repaint();
        State.PauseTiming();
    });
    for (auto _ : State) {
        State.PauseTiming();
        auto q = Query(kSQL);
        BrowseView::BrowseDataset(QStringLiteral("Fertiliser"), q.get(), {4});
        State.ResumeTiming();
    }
    // The runner holds a reference to this call's State, so it must not stay installed after the
    // function returns.
    BrowseView::SetModalRunner(nullptr);
}

void BM_OpenSorted(benchmark::State &State)
{
    MakeData();
    for (auto _ : State) {
        // Column order and directions match the two sort commands in BM_SortByTwoColumns; change
        // them together or the ratio compares different sorts.
        auto q = Query(kSQL + QStringLiteral(" ORDER BY PdkStats.Pdk DESC, FertRecs.Cost"));
        q->Open();
        benchmark::DoNotOptimize(q->RecordCount());
    }
}

BENCHMARK(BM_BrowseToFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByTwoColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSorted)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The application object must exist before any benchmark creates a widget. It also removes the
    // Qt options it recognises from argc and argv before RunAll gets them.
    QApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("browser set up to its first painted grid / opening the query alone", "BM_BrowseToFirstPaint",
                   "BM_OpenQuery", "-");
    reporter.Print("one sort by two columns from the titles / opening the sorted query alone", "BM_SortByTwoColumns",
                   "BM_OpenSorted", "-");
    benchmark::Shutdown();
    return 0;
}
