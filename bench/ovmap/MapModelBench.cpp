// The area page's pattern: a layer of 5,000 polygons of 50 vertices built in fast-add mode (one bounds pass at the
// end), then the sum of their areas on a geographic map. The map store: that map saved to a map database made from
// the schema (250,000 point rows, one savepoint an object); loaded again with its objects and points; and one such
// layer of a map of two loaded.
#include "lib/ovdata/ovData.h"
#include "lib/ovmapbase/MapStore.h"
#include "tests/lib/ovddf/SchemaFixture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace {

constexpr int Polygons = 5000;
constexpr int Vertices = 50;

// A ring of 50 vertices about 100 m across, the rings laid out on a grid of paddocks near 150 E, 30 S.
void AddPolygon(TMapLayer *Layer, int Index)
{
    const double cx = 150 + (Index % 100) * 0.002;
    const double cy = -30 - (Index / 100) * 0.002;
    auto *polygon = new TMapObject(Layer, 1);
    for (int v = 0; v < Vertices; ++v) {
        const double a = 2 * 3.141592653589793 * v / Vertices;
        TMapPoint::Create(polygon, cx + 0.0005 * std::cos(a), cy + 0.0005 * std::sin(a), 0);
    }
}

TMapLayer *BuildLayer(TMap *Map, const QString &Name = QStringLiteral("Areas"))
{
    TMapManager *manager = TMapManager::Instance();
    manager->SetFastAdd(true);
    TMapLayerGroup *group = Map->FindLayerGroup(QStringLiteral("Paddocks"));
    TMapLayer *layer = Map->CreateLayer(group ? group : Map->CreateLayerGroup(QStringLiteral("Paddocks")), Name);
    for (int i = 0; i < Polygons; ++i)
        AddPolygon(layer, i);
    manager->SetFastAdd(false);
    return layer;
}

void BM_BuildLayerFastAdd(benchmark::State &state)
{
    for (auto _ : state) {
        auto *map = new TMap();
        benchmark::DoNotOptimize(BuildLayer(map)->Objects().Count());
        state.PauseTiming();
        delete map;
        state.ResumeTiming();
    }
}

void BM_SumOfAreas(benchmark::State &state)
{
    auto *map = new TMap();
    TMapLayer *layer = BuildLayer(map);
    for (auto _ : state) {
        double sum = 0;
        for (TMapObject *object : layer->Objects())
            sum += object->Area();
        benchmark::DoNotOptimize(sum);
    }
    delete map;
}

// A fresh map database for each save, so every save appends all its rows.
QString NewStore(QTemporaryDir &Dir)
{
    static int n = 0;
    const QString file = Dir.filePath(QStringLiteral("map%1.db").arg(++n));
    SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), file);
    const QString alias = QStringLiteral("MappingBench%1").arg(n);
    ovData::ovSession()->AddStandardAlias(alias, file);
    MapStore::FillPointTables(alias);
    TMapManager::SetDatabaseName(alias);
    return alias;
}

// A map of Layers layers of 5,000 polygons each, marked for saving as an importer marks what it made.
TMap *BuildMap(int Layers)
{
    auto *map = new TMap();
    for (int l = 0; l < Layers; ++l) {
        TMapLayer *layer = BuildLayer(map, l == 0 ? QStringLiteral("Areas") : QStringLiteral("Areas %1").arg(l));
        for (TMapObject *object : layer->Objects())
            object->SetFlags(object->Flags() | ofModified);
    }
    return map;
}

// The points of a layer's objects, loaded.
int LoadLayer(TMapLayer *Layer)
{
    int points = 0;
    Layer->ForceLoad();
    for (TMapObject *object : Layer->Objects()) {
        object->ForceLoad();
        points += object->PointCount();
    }
    return points;
}

void Finish()
{
    TMapManager::Instance()->Clear();
    TMapManager::SetDatabaseName(QString());
}

void BM_SaveMap(benchmark::State &state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        NewStore(dir);
        TMapManager::Instance()->Clear();
        TMap *map = BuildMap(1);
        state.ResumeTiming();
        map->SaveToFile();
        state.PauseTiming();
        if (map->GetModified())
            state.SkipWithError("the map was not saved whole");
        state.ResumeTiming();
    }
    state.counters["rows"] =
        benchmark::Counter(double(Polygons * Vertices), benchmark::Counter::kIsIterationInvariantRate);
    Finish();
}

// Load timed on a stored map of Layers layers, each time on an empty manager; Load gives the points it read.
void TimeLoads(benchmark::State &state, int Layers, const std::function<int(TMap *)> &Load)
{
    QTemporaryDir dir;
    NewStore(dir);
    TMap *map = BuildMap(Layers);
    map->SaveToFile();
    const int id = map->GetID();
    for (auto _ : state) {
        state.PauseTiming();
        TMapManager::Instance()->Clear();
        state.ResumeTiming();
        if (Load(TMapManager::Instance()->LoadMapID(id)) != Polygons * Vertices)
            state.SkipWithError("the load lost points");
    }
    state.counters["rows"] =
        benchmark::Counter(double(Polygons * Vertices), benchmark::Counter::kIsIterationInvariantRate);
    Finish();
}

// The saved map read back whole: headers, then every layer's objects and every object's points.
void BM_LoadMap(benchmark::State &state)
{
    TimeLoads(state, 1, [](TMap *Map) {
        int points = 0;
        for (TMapLayerGroup *group : Map->Groups())
            for (TMapLayer *layer : group->Layers())
                points += LoadLayer(layer);
        return points;
    });
}

// One layer of a map of two read back: its objects and their points found among the other layer's rows.
void BM_LoadOneLayer(benchmark::State &state)
{
    TimeLoads(state, 2, [](TMap *Map) {
        TMapLayer *layer = Map->FindLayer(QStringLiteral("Areas"));
        return layer ? LoadLayer(layer) : 0;
    });
}

BENCHMARK(BM_BuildLayerFastAdd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SumOfAreas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveMap)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadOneLayer)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ovData::Initialise();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    MapStore::Finalise();
    return 0;
}
