// The food quality assurance report on the scaled cropping client of about 20,000 jobs: 50 crop areas with the
// rainfall and irrigation charts, prepared to pages and written to a PDF, against its section queries (the same
// completed texts and filters, opened and stepped through for every area and section) run bare; the same over 5
// areas; and the 50 areas without charts, for the share the charts take.
//
//   VEK_BUILD_DIR=build-rel VEK_BUILD_TYPE=Release scripts/configure
//   cmake --build build-rel -j4 --target foodqa_bench
//   QT_QPA_PLATFORM=offscreen build-rel/bench/cropreports/foodqa_bench --benchmark_repetitions=3
#include "bench/RatioReporter.h"
#include "bench/cropreports/ScaledPreview.h"
#include "lib/ovdata/ovData.h"
#include "platform/report/QRChart.h"
#include "platform/report/QRExport.h"
#include "platform/report/QRPreview.h"
#include "vek/cropreports/FoodQA.h"
#include "vek/cropreports/forms/FoodQAReport.h"
#include "vek/db/dbUtil.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Prepares the pages and writes them to a PDF, as printing to a PDF file does.
class TPdfPreview : public TQRPreviewHandler {
public:
    // Prepare has to come first, because both the export and the page count read the pages it
    // leaves in the report. The PDF writing falls inside the timed loop of BM_FoodQA, so its cost
    // is part of the measured ratio.
    void Preview(TQRBaseReport &Report) override
    {
        Report.Prepare({});
        QRExport::ExportPDF(Report.PreparedPages(), Dir.filePath(QStringLiteral("foodqa.pdf")), {});
        Pages = int(Report.PreparedPages().Pages.size());
    }
    // Owns the folder the PDF goes into, and removes it when the handler is destroyed.
    QTemporaryDir Dir;
    int Pages = 0;
};

// Takes up to Count crop areas, newest season first, and returns fewer if the client holds fewer.
// The PDF handler is registered after ScaledPreview(), so it is the last one set; the static
// pointer makes every benchmark here share one handler and one folder.
std::vector<FoodQA::TArea> Areas(int Count)
{
    ScaledPreview();
    static std::shared_ptr<TPdfPreview> pdf = std::make_shared<TPdfPreview>();
    QRPreview::RegisterPreviewHandler(pdf);
    std::vector<FoodQA::TArea> areas;
    auto q = dbUtil::OpenQuery(QStringLiteral("SELECT PdkStats.FarmID, CropStats.PdkID, CropStats.[Year], "
                                              "CropStats.CropCode FROM CropStats INNER JOIN PdkStats ON CropStats.PdkID = "
                                              "PdkStats.PdkID ORDER BY CropStats.[Year] DESC, CropStats.PdkID"),
                               dbUtil::ooReRaise);
    // Fields are read by position into the aggregate, so the order of the SELECT list must stay in
    // step with the members of TArea.
    for (q->First(); !q->Eof() && int(areas.size()) < Count; q->Next())
        areas.push_back({q->Field(0)->AsInteger(), q->Field(1)->AsInteger(), q->Field(2)->AsString(), q->Field(3)->AsString()});
    return areas;
}

// Areas, form and sections are set up once outside the loop, so only the preview itself is timed,
// on the same form each time.
void BM_FoodQA(benchmark::State &state, int Count, bool Charts)
{
    const std::vector<FoodQA::TArea> areas = Areas(Count);
    auto form = T_StdListingForm::Create<TAnnualCropSummaryRep1>();
    form->Options = {Charts, true, false, true, true, true};
    form->ApplyOptions();
    form->Areas = areas;
    // Built from the options set above, so the report's sections follow the same flags.
    form->Sections = FoodQA::BuildSections(form->Options);
    if (!Charts)
        form->IrrigationChart->SetEnabled(false);
    for (auto _ : state)
        form->QR.Preview();
}

void BM_BareSections(benchmark::State &state, int Count)
{
    const std::vector<FoodQA::TArea> areas = Areas(Count);
    // These are the flags BM_FoodQA sets with Charts true; change both together, or the ratio
    // compares different sections.
    const std::vector<FoodQA::TSqlData> sections = FoodQA::BuildSections({true, true, false, true, true, true});
    int rows = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter shows the rows of one pass and not a sum over
        // iterations.
        rows = 0;
        for (const FoodQA::TArea &a : areas)
            for (const FoodQA::TSqlData &s : sections) {
                TovQuery q;
                q.SetDatabaseName(dbUtil::CurrentDataAlias);
                q.SetSQL(FoodQA::SectionSQL(s, a));
                // Sections with operation 1148 run on their SQL text alone; the others are also
                // narrowed to the area by a filter set before opening.
                if (s.OperationID != 1148) {
                    q.SetFilter(FoodQA::SectionFilter(a));
                    q.SetFiltered(true);
                }
                q.Open();
                for (q.First(); !q.Eof(); q.Next())
                    ++rows;
            }
    }
    state.counters["rows"] = rows;
}

void BM_FoodQA50(benchmark::State &state) { BM_FoodQA(state, 50, true); }
void BM_FoodQA50NoCharts(benchmark::State &state) { BM_FoodQA(state, 50, false); }
void BM_BareSections50(benchmark::State &state) { BM_BareSections(state, 50); }
void BM_FoodQA5(benchmark::State &state) { BM_FoodQA(state, 5, true); }
void BM_BareSections5(benchmark::State &state) { BM_BareSections(state, 5); }
// The function names double as the keys main() passes to the reporter, so a rename must be made in
// both places.
BENCHMARK(BM_FoodQA50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FoodQA50NoCharts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSections50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FoodQA5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSections5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("food QA report / bare section queries, 50 areas", "BM_FoodQA50", "BM_BareSections50", "-");
    reporter.Print("food QA report / bare section queries, 5 areas", "BM_FoodQA5", "BM_BareSections5", "-");
    reporter.Print("food QA report without charts / with charts, 50 areas", "BM_FoodQA50NoCharts", "BM_FoodQA50", "-");
    const double big = reporter.RealRatio("BM_FoodQA50", "BM_BareSections50");
    const double small = reporter.RealRatio("BM_FoodQA5", "BM_BareSections5");
    // Skips the line when either ratio is not positive, which also avoids dividing by zero. Ratios
    // of 6 and 5 would print 1.20.
    if (big > 0 && small > 0)
        std::printf("ratio growth 50 / 5 areas: %.2f wall\n", big / small);
    // Time without charts over time with them: 0.75 prints a share of 25 %.
    const double without = reporter.RealRatio("BM_FoodQA50NoCharts", "BM_FoodQA50");
    if (without > 0)
        std::printf("share of the charts, 50 areas: %.0f %%\n", (1 - without) * 100);
    // Drops the registered handler while the application still exists; the static pointer in
    // Areas() keeps the object itself until exit.
    QRPreview::RegisterPreviewHandler(nullptr);
    benchmark::Shutdown();
    return 0;
}
