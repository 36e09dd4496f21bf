// The paddock activities diary report by paddock on the scaled cropping client of about 20,000 jobs (48 paddocks
// over four seasons, 104 jobs each): the diary report table filled for the four seasons and the listing prepared
// to pages as the preview prepares it, against the same table fill followed by the listing's query opened and
// stepped through bare; the same over about a tenth of the dates (about 2,000 jobs). Goal: the report at most 2
// times its baseline, and that ratio at 20,000 at most 1.2 times the ratio at 2,000.
//
//   VEK_BUILD_DIR=build-rel VEK_BUILD_TYPE=Release scripts/configure
//   cmake --build build-rel -j4 --target padiary_bench
//   QT_QPA_PLATFORM=offscreen build-rel/bench/cropreports/padiary_bench --benchmark_repetitions=3
#include "bench/RatioReporter.h"
#include "bench/cropreports/ScaledPreview.h"
#include "lib/ovdata/ovData.h"
#include "platform/report/QRPreview.h"
#include "vek/cropreports/PADiaryReports.h"
#include "vek/cropreports/forms/PADiaryReportForms.h"
#include "vek/db/dbUtil.h"
#include "vek/records/DiaryLines.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>

namespace {

// Every actual record between the dates, no activity left out.
void FillTable(bool Tenth)
{
    const TDateTime from = SysUtils::EncodeDate(Tenth ? 2024 : 2021, 1, 1);
    const TDateTime to = Tenth ? SysUtils::EncodeDate(2024, 5, 26) : SysUtils::EncodeDate(2024, 12, 31);
    PadGlobals::BuildPADiaryReportTable(PADiaryReports::Condition(from, to, -999), PADiaryReports::Exclusions({}, {}),
                                        true, false, PADiaryReports::RecordKinds(true, false, false), false);
}

void DiaryByPaddock(benchmark::State &state, bool Tenth)
{
    TPreparingPreview &preview = *ScaledPreview();
    for (auto _ : state) {
        FillTable(Tenth);
        PADiaryReportForms::PreviewPaddockActivitiesByPaddock(QStringLiteral("2021 to 2024"), false, true, -999);
    }
    state.counters["pages"] = preview.Pages;
}

void Bare(benchmark::State &state, bool Tenth)
{
    ScaledPreview();
    int rows = 0;
    for (auto _ : state) {
        FillTable(Tenth);
        rows = 0;
        TovQuery q;
        q.SetDatabaseName(dbUtil::CurrentWorkAlias);
        q.SetRequestLive(false);
        q.SetSQL(QStringLiteral("SELECT PaDiaryReport.* FROM PaDiaryReport ORDER BY Farm, Pdk, TheDate, JobNo"));
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            ++rows;
    }
    state.counters["rows"] = rows;
}

void BM_DiaryByPaddock(benchmark::State &state) { DiaryByPaddock(state, false); }
void BM_TableAndBareQuery(benchmark::State &state) { Bare(state, false); }
void BM_TenthDiaryByPaddock(benchmark::State &state) { DiaryByPaddock(state, true); }
void BM_TenthTableAndBareQuery(benchmark::State &state) { Bare(state, true); }
BENCHMARK(BM_DiaryByPaddock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableAndBareQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenthDiaryByPaddock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenthTableAndBareQuery)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("diary by paddock / table and bare query at 20,000 jobs", "BM_DiaryByPaddock", "BM_TableAndBareQuery",
                   "2");
    reporter.Print("diary by paddock / table and bare query at 2,000 jobs", "BM_TenthDiaryByPaddock",
                   "BM_TenthTableAndBareQuery", "-");
    if (const double small = reporter.RealRatio("BM_TenthDiaryByPaddock", "BM_TenthTableAndBareQuery"); small > 0)
        std::printf("growth of the ratio from 2,000 to 20,000 jobs: %.2f wall (target <= 1.2)\n",
                    reporter.RealRatio("BM_DiaryByPaddock", "BM_TableAndBareQuery") / small);
    QRPreview::RegisterPreviewHandler(nullptr);
    benchmark::Shutdown();
    return 0;
}
