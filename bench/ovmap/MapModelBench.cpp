// The area page's pattern: a layer of 5,000 polygons of 50 vertices built in fast-add mode (one bounds pass at the
// end), then the sum of their areas on a geographic map.
#include "lib/ovmap/MapStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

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

BENCHMARK(BM_BuildLayerFastAdd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SumOfAreas)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    MapStore::Finalise();
    return 0;
}
