// Summaries and the diary table on the scaled cropping client (about 10,000 jobs): the full rebuild of the diary
// table (target under 2 s), the rebuild of one day, and the pair a save runs afterwards, the paddock-year rebuild
// with the recomputation of its crops (each target under 20 ms).
// Run: summaries_bench

#include "bench/QtBenchMain.h"
#include "bench/records/ScaledClient.h"
#include "vek/records/CropStatsCosts.h"
#include "vek/records/FPYStatsCosts.h"
#include "vek/records/PADiary.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

namespace CF = CroppingFixture;

void BM_ValidatePADFull(benchmark::State &state)
{
    MakeScaledClient();
    for (auto _ : state)
        PadGlobals::ValidatePAD(CF::ClientID, 0, 0);
}

void BM_ValidatePADOneDay(benchmark::State &state)
{
    MakeScaledClient();
    // A day the scaled jobs use in every paddock (the first of the season).
    const TDateTime day = SysUtils::EncodeDate(2024, 1, 1);
    for (auto _ : state)
        PadGlobals::ValidatePAD(CF::ClientID, 0, day);
}

void BM_AfterSavePair(benchmark::State &state)
{
    MakeScaledClient();
    const dbRecs::TRecsIDSet kinds = FPYStatsCosts::KindRange(3, 22);
    for (auto _ : state) {
        FPYStatsCosts::UpdateFPYCosts(CF::PdkTop, CF::SeasonNew, kinds, true);
        CropStatsCosts::RecalcCropStatsCosts(CF::PdkTop, CF::SeasonNew, QStringLiteral("#"), -1, kinds, true);
    }
}

BENCHMARK(BM_ValidatePADFull)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ValidatePADOneDay)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_AfterSavePair)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
