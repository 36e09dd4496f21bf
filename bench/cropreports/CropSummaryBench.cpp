// The annual crop summary on the scaled cropping client of about 20,000 jobs (48 paddocks over four seasons, 104
// jobs each): every crop area of the four seasons, every operation ticked and split, prepared to pages as the
// preview prepares it, against its section queries (the same completed texts, opened and stepped through for every
// crop area and section) run bare; the same over a tenth of the crop areas (about 2,000 jobs). Goal: the report's
// ratio to its bare queries at 20,000 at most 1.2 times the ratio at 2,000.
//
//   VEK_BUILD_DIR=build-rel VEK_BUILD_TYPE=Release scripts/configure
//   cmake --build build-rel -j4 --target cropsummary_bench
//   QT_QPA_PLATFORM=offscreen build-rel/bench/cropreports/cropsummary_bench --benchmark_repetitions=3
#include "bench/RatioReporter.h"
#include "bench/cropreports/ScaledPreview.h"
#include "platform/report/QRPreview.h"
#include "vek/clients/MultiClient.h"
#include "vek/cropreports/AnnualSections.h"
#include "vek/cropreports/AnnualSelection.h"
#include "vek/cropreports/CropSections.h"
#include "vek/cropreports/forms/AnnualCropSummary.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PadOperations.h"
#include "vek/reports/ReportSelections.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>

#include <memory>

namespace {

QStringList Operations()
{
    using namespace AnnualSections;
    QStringList names;
    for (int op : {opSowing, opChemicals, opFertiliser, opSundries, opIrrigation, opMachinery, opManualTasks, opHarvest,
                   opHay, opFodder, opStraw})
        names << PadOperations::GetOperationName(op);
    return names;
}

// The crop areas as the selector lists them (every one, or a tenth).
void Select(bool Tenth)
{
    using namespace ReportSelections;
    SelectedAreas().Clear();
    SelectedAreas().SetOwnsObjects(true);
    auto q = dbUtil::OpenQuery(AnnualSelection::CropAreaSQL(0), dbUtil::ooReRaise);
    int n = 0;
    for (q->First(); !q->Eof(); q->Next(), ++n) {
        if (Tenth && n % 10 != 0)
            continue;
        TReportAreaObject *a = AnnualSelection::CropAreaOf(q.get(), QStringLiteral("ha"));
        SelectedAreas().AddObject(AnnualSelection::AreaKey(*a), a);
    }
    SelectedItems().Clear();
    SelectedItems().AddStrings(Operations());
    AllItemsSelected = true;
}

void BM_CropSummary(benchmark::State &state, bool Tenth)
{
    TPreparingPreview &preview = *ScaledPreview();
    Select(Tenth);
    for (auto _ : state)
        ShowAnnualCropSummaryReport(0, true, false, false, true, false, true, true, false);
    state.counters["pages"] = preview.Pages;
}

void BM_BareCropSectionQueries(benchmark::State &state, bool Tenth)
{
    using namespace CropSections;
    ScaledPreview();
    Select(Tenth);
    TSQLDataList sections;
    BuildSectionList(sections, true, Operations(), 0);
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (int a = 0; a < ReportSelections::SelectedAreas().Count(); ++a) {
            const TReportAreaObject *area = ReportSelections::AsAreaObject(ReportSelections::SelectedAreas().Objects(a));
            for (const auto &s : sections) {
                auto q = dbUtil::OpenQuery(BuildSectionSQL(*s, area->PdkID, area->Season, area->CropCode, 0),
                                           dbUtil::ooReRaise);
                for (q->First(); !q->Eof(); q->Next())
                    ++rows;
            }
        }
    }
    state.counters["rows"] = rows;
}

void BM_CropSummary20000(benchmark::State &state) { BM_CropSummary(state, false); }
void BM_BareCropSectionQueries20000(benchmark::State &state) { BM_BareCropSectionQueries(state, false); }
void BM_CropSummary2000(benchmark::State &state) { BM_CropSummary(state, true); }
void BM_BareCropSectionQueries2000(benchmark::State &state) { BM_BareCropSectionQueries(state, true); }
BENCHMARK(BM_CropSummary20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCropSectionQueries20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CropSummary2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCropSectionQueries2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("crop summary / bare section queries at 20,000 jobs", "BM_CropSummary20000",
                   "BM_BareCropSectionQueries20000", "1.2 x the ratio at 2,000");
    reporter.Print("crop summary / bare section queries at 2,000 jobs", "BM_CropSummary2000",
                   "BM_BareCropSectionQueries2000", "-");
    const double big = reporter.RealRatio("BM_CropSummary20000", "BM_BareCropSectionQueries20000");
    const double small = reporter.RealRatio("BM_CropSummary2000", "BM_BareCropSectionQueries2000");
    if (big > 0 && small > 0)
        std::printf("ratio growth 20,000 / 2,000 jobs: %.2f wall (target <= 1.2)\n", big / small);
    QRPreview::RegisterPreviewHandler(nullptr);
    benchmark::Shutdown();
    return 0;
}
