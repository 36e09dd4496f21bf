// The area map's clickable objects rebuilt for paddock picks on a map of 2,000 objects: the boundaries and arable
// areas of 1,000 paddocks, looked up through their links and made selectable (target under 200 ms).
// Run: area_map_bench

#include "bench/QtBenchMain.h"
#include "bench/records/ScaledClient.h"
#include "lib/ovmapbase/MapManager.h"
#include "lib/ovmap/MapView.h"
#include "vek/db/dbUtil.h"
#include "vek/paddocks/forms/AreaMapView.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Paddocks = 1000;

void MakeClient()
{
    // The benchmark function can be entered more than once in a run; the flag keeps the rows and
    // map objects from being added twice.
    static bool made = false;
    if (made)
        return;
    made = true;
    MakeBenchProgram({});
    // Clears the paddocks, links and map objects already there, so that the counts come from the
    // rows below alone.
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM PdkStats"));
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM MapLinks"));
    TMapManager *map = TMapManager::Instance();
    map->Clear();
    for (int pdk = 1; pdk <= Paddocks; ++pdk) {
        // Paddock 7 gets boundary object 10007 and arable object 20007. The two ranges stay apart
        // as long as there are fewer than 10,000 paddocks.
        dbUtil::ExecSQL(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCurrent, PdkMapID, "
                                       "ArableMapID) VALUES (1, 1, %1, 'Paddock %1', -1, %2, %3)")
                            .arg(pdk)
                            .arg(10000 + pdk)
                            .arg(20000 + pdk));
        // One link per object, two per paddock, with the object's number serving as both
        // DataLinkID and ObjectID.
        for (int link : {10000 + pdk, 20000 + pdk})
            dbUtil::ExecSQL(QStringLiteral("INSERT INTO MapLinks (ClientID, DataLinkID, ObjectID, PdkID, [Year], "
                                           "CropCode, SubArea) VALUES (1, %1, %1, %2, '', '#', 0)")
                                .arg(link)
                                .arg(pdk));
    }
    for (int pdk = 1; pdk <= Paddocks; ++pdk) {
        // The object numbers must match those stored in PdkStats and MapLinks above, or the links
        // lead to nothing on the map.
        map->AddObject({10000 + pdk, 500000, 1, 0});
        map->AddObject({20000 + pdk, 450000, 1, 0});
    }
}

void BM_ClickableObjectsForPaddockPicks(benchmark::State &state)
{
    MakeClient();
    // One view serves all passes, so each pass after the first updates a view that already holds
    // selectable objects.
    TMapView view;
    const AreaMapView::TSelectableInputs in;
    int selectable = 0;
    for (auto _ : state) {
        AreaMapView::UpdateSelectableMapObjects(&view, in, false);
        selectable = int(view.SelectableObjects.size());
        benchmark::DoNotOptimize(selectable);
    }
    state.counters["selectable"] = selectable;
}

BENCHMARK(BM_ClickableObjectsForPaddockPicks)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
