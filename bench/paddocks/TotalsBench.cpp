// The rebuild of every crop and paddock-season summary from the records on a scaled client of 100 paddocks, 10
// seasons, about 10,000 jobs and two budgets (target under 10 s), in its window, without painting.
// Run: totals_rebuild_bench

#include "bench/QtBenchMain.h"
#include "bench/records/ScaledClient.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/dbUtil.h"
#include "vek/paddocks/forms/CalcTotalsForm.h"
#include "vek/records/PABR.h"

#include <benchmark/benchmark.h>

namespace {

namespace CF = CroppingFixture;

constexpr int SecondBudgetID = 601;

void MakeClient()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    // 95 paddocks beside the base five, eight seasons before the base two, ten jobs per paddock and season.
    MakeBenchProgram({95, 8, 10});
    PABR::InsertPABRRecord(CF::ClientID, SecondBudgetID, QStringLiteral("Second Budget"), 3,
                           SysUtils::EncodeDate(2024, 1, 1), SysUtils::EncodeDate(2024, 12, 31), 0, 0, 2024, true);
    ListRefresh::MarkAllListsChanged();
}

void BM_FullRebuildOfTheSummaries(benchmark::State &state)
{
    MakeClient();
    for (auto _ : state)
        if (!CalculateTotals::ShowCalculateAllTotals()) {
            state.SkipWithError("the rebuild did not complete");
            return;
        }
    int records = 0;
    for (const QString &table : CF::RecordTables())
        records += dbUtil::GetSQLInteger(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    state.counters["records"] = records;
    state.counters["paddock_seasons"] = dbUtil::GetSQLInteger(QStringLiteral("SELECT COUNT(*) FROM fpystats"));
}

BENCHMARK(BM_FullRebuildOfTheSummaries)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
