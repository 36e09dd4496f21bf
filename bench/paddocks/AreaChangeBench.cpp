// A paddock's arable area change carried into its records: about 1,000 records of one paddock over ten seasons
// whose area is the paddock's arable area get the new area and their totals (target under 2 s).
// Run: area_change_bench

#include "bench/QtBenchMain.h"
#include "bench/records/ScaledClient.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/dbUtil.h"
#include "vek/paddocks/PdkSetupAreaChange.h"
#include "vek/paddocks/forms/CalcTotalsForm.h"
#include "vek/records/AreaInfo.h"

#include <benchmark/benchmark.h>

namespace {

namespace CF = CroppingFixture;

constexpr double ArableArea = 45;

void MakeClient()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    // 200 jobs per paddock and season over ten seasons: on the top paddock about 1,000 of them in tables with an
    // area, all worked on its whole arable area.
    MakeBenchProgram({0, 8, 200});
    // The change shows its progress in the shared progress window, as start-up connects it.
    CalculateTotals::InstallCalcProgress();
    dbUtil::ExecSQL(QStringLiteral("UPDATE PdkStats SET AArea = %1 WHERE PdkID = %2").arg(ArableArea).arg(CF::PdkTop));
    for (const QString &table : CF::RecordTables()) {
        // Observation tables carry no area.
        if (!dbUtil::OpenQuery(QStringLiteral("SELECT * FROM %1 WHERE PdkID = -1").arg(table), dbUtil::ooReRaise)
                 ->FindField(QStringLiteral("Area")))
            continue;
        dbUtil::ExecSQL(QStringLiteral("UPDATE %1 SET Area = %2 WHERE PdkID = %3 AND JobNo >= 100000")
                            .arg(table)
                            .arg(ArableArea)
                            .arg(CF::PdkTop));
    }
    ListRefresh::MarkAllListsChanged();
}

void BM_ArableAreaChangeIntoRecords(benchmark::State &state)
{
    MakeClient();
    double from = ArableArea, to = ArableArea + 5;
    int count = 0;
    for (auto _ : state) {
        TAreaList olds, news;
        auto item = std::make_unique<TAreaInfo>();
        item->LoadForPaddock(CF::PdkTop);
        item->AArea = from;
        auto copy = AreaInfo::CloneAreaInfo(*item);
        copy->AArea = to;
        olds.Add(std::move(item));
        news.Add(std::move(copy));
        count = 0;
        PdkSetup::UpdateRecordsForAreaChange(olds, news, 1, QStringLiteral("Paddock arable area update"), count);
        std::swap(from, to);
    }
    state.counters["records"] = count;
}

BENCHMARK(BM_ArableAreaChangeIntoRecords)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
