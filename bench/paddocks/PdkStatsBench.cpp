// The farms and paddocks list on 500 paddocks in 20 farms: building the screen, filling the tree and showing the
// first paddock (target under 500 ms), without painting.
// Run: pdkstats_bench

#include "bench/QtBenchMain.h"
#include "bench/records/ScaledClient.h"
#include "vek/db/dbUtil.h"
#include "vek/paddocks/forms/PdkStatsForm.h"

#include <benchmark/benchmark.h>

namespace {

void MakeClient()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    MakeBenchProgram({});
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM PdkStats"));
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM Farms"));
    // 20 farms of 25 paddocks give the 500 rows.
    for (int farm = 1; farm <= 20; ++farm) {
        dbUtil::ExecSQL(
            QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, %1, 'Farm %1')").arg(farm));
        for (int pdk = 1; pdk <= 25; ++pdk)
            dbUtil::ExecSQL(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, Size, AArea, "
                                           "IsCurrent) VALUES (1, %1, %2, 'Paddock %3', 50, 45, %4)")
                                .arg(farm)
                                .arg(farm * 100 + pdk)
                                .arg(pdk)
                                .arg(pdk % 10 == 0 ? 0 : -1));
    }
}

void BM_OpenFarmsAndPaddocksList(benchmark::State &state)
{
    MakeClient();
    int items = 0;
    for (auto _ : state) {
        // The form is built and destroyed in every pass, so closing it is timed along with opening
        // it, as is reading the tree's texts for the count.
        TPdkStatsForm form(0, {true, false, true});
        items = int(form.TreeTexts().size());
        benchmark::DoNotOptimize(items);
    }
    state.counters["tree items"] = items;
}

BENCHMARK(BM_OpenFarmsAndPaddocksList)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
