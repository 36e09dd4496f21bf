// 1,000,000 WGS 84 points to MGA94 through ConvertCoords and through TMapMGA.LLToXY, each against one
// proj_trans_generic call on the same PROJ pipeline in the same run (goal: at most 1.2x).
#include "bench/RatioReporter.h"
#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/MapProj.h"

#include <proj.h>

#include <random>
#include <vector>

namespace {

// Feeds one fixed set of random points to four benchmarks and prints two ratios from their times.
// The two per-point benchmarks read the shared points directly, while the two bulk ones go through
// RunGeneric, which differs between them only in the ellipsoid. main runs everything first and
// then picks each pair by benchmark name, so renaming a benchmark means changing its string there
// too.
constexpr int Points = 1000000;

struct TPoints {
    std::vector<double> X, Y;
    TPoints()
    {
        // The fixed seed gives the same points on every run with the same library.
        std::mt19937 random(7);
        // Both bounds of longitude stay 0.01 degrees inside 150 to 156, the span of zone 56, so
        // the fixed central meridian of 153 suits every point.
        std::uniform_real_distribution<double> lng(150.01, 155.99), lat(-39.99, -28.01);
        for (int i = 0; i < Points; ++i) {
            X.push_back(lng(random));
            Y.push_back(lat(random));
        }
    }
};

const TPoints &Input()
{
    // Built on the first call and shared afterwards.
    static const TPoints points;
    return points;
}

// One call over all points on the pipeline the conversion runs (degrees in, zone 56 out).
void RunGeneric(benchmark::State &state, const char *Ellipsoid)
{
    PJ_CONTEXT *context = proj_context_create();
    proj_context_set_enable_network(context, 0);
    // tmerc takes radians, hence the unitconvert step before it.
    const std::string definition =
        std::string("+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=tmerc ") + Ellipsoid +
        " +lat_0=0 +lon_0=153 +k_0=0.9996 +x_0=500000 +y_0=10000000 +units=m";
    PJ *p = proj_create(context, definition.c_str());
    std::vector<double> x, y;
    for (auto _ : state) {
        // proj_trans_generic overwrites its arrays, so each pass needs fresh degrees; without the
        // copy the second pass would convert metres. The copying is kept out of the time.
        state.PauseTiming();
        x = Input().X;
        y = Input().Y;
        state.ResumeTiming();
        proj_trans_generic(p, PJ_FWD, x.data(), sizeof(double), Points, y.data(), sizeof(double), Points, nullptr, 0, 0,
                           nullptr, 0, 0);
        benchmark::DoNotOptimize(x.data());
    }
    // The transformation goes before the context it was created in.
    proj_destroy(p);
    proj_context_destroy(context);
}

void BM_ConvertCoords(benchmark::State &state)
{
    const TPoints &in = Input();
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < Points; ++i) {
            double x = 0, y = 0, zone = 0;
            MapCoords::ConvertCoords(mcWGS84, in.X[size_t(i)], in.Y[size_t(i)], 0, mcMGA94, x, y, zone);
            sum += x;
        }
        // Using the sum keeps the optimiser from dropping the conversions.
        benchmark::DoNotOptimize(sum);
    }
}

void BM_GenericGRS80(benchmark::State &state)
{
    RunGeneric(state, "+ellps=GRS80");
}

void BM_MGALLToXY(benchmark::State &state)
{
    const TPoints &in = Input();
    TMapMGA mga;
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < Points; ++i) {
            double x = 0, y = 0;
            mga.LLToXY(in.X[size_t(i)], in.Y[size_t(i)], x, y);
            sum += x;
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_GenericWGS84(benchmark::State &state)
{
    RunGeneric(state, "+ellps=WGS84");
}

BENCHMARK(BM_ConvertCoords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenericGRS80)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MGALLToXY)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenericWGS84)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("ConvertCoords / proj_trans_generic", "BM_ConvertCoords", "BM_GenericGRS80", "1.2");
    reporter.Print("TMapMGA.LLToXY / proj_trans_generic", "BM_MGALLToXY", "BM_GenericWGS84", "1.2");
    return 0;
}
