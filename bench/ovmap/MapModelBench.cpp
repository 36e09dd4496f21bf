// The area page's pattern: a layer of 5,000 polygons of 50 vertices built in fast-add mode (one bounds pass at the
// end), then the sum of their areas on a geographic map. The map store: that map saved to a map database made from
// the schema (250,000 point rows, one savepoint an object), then loaded again with every layer's objects and points.
#include "lib/ovdata/ovData.h"
#include "lib/ovmap/MapStore.h"
#include "tests/lib/ovddf/SchemaFixture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cmath>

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

TMapLayer *BuildLayer(TMap *Map)
{
    TMapManager *manager = TMapManager::Instance();
    manager->SetFastAdd(true);
    TMapLayer *layer = Map->CreateLayer(Map->CreateLayerGroup(QStringLiteral("Paddocks")), QStringLiteral("Areas"));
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

void BM_SaveAndLoadMap(benchmark::State &state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        NewStore(dir);
        TMapManager::Instance()->Clear();
        auto *map = new TMap();
        // Built in bulk, then marked for saving as an importer marks what it made.
        for (TMapObject *object : BuildLayer(map)->Objects())
            object->SetFlags(object->Flags() | ofModified);
        state.ResumeTiming();
        map->SaveToFile();
        const int id = map->GetID();
        TMapManager::Instance()->Clear();
        TMap *loaded = TMapManager::Instance()->LoadMapID(id);
        int points = 0;
        for (TMapLayerGroup *group : loaded->Groups())
            for (TMapLayer *layer : group->Layers()) {
                layer->ForceLoad();
                for (TMapObject *object : layer->Objects()) {
                    object->ForceLoad();
                    points += object->PointCount();
                }
            }
        if (points != Polygons * Vertices)
            state.SkipWithError("the loaded map lost points");
        state.counters["rows"] = benchmark::Counter(double(points), benchmark::Counter::kIsIterationInvariantRate);
    }
    TMapManager::Instance()->Clear();
    TMapManager::SetDatabaseName(QString());
}

BENCHMARK(BM_BuildLayerFastAdd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SumOfAreas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAndLoadMap)->Unit(benchmark::kMillisecond)->Iterations(1);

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
