// The annual paddock summary on the scaled cropping client of about 20,000 jobs (48 paddocks over four seasons,
// 104 jobs each): every operation ticked and split, prepared to pages as the preview prepares it, against its
// section queries (the same completed texts, opened and stepped through, every season, paddock and section) run
// bare; the same over a tenth of the paddocks (about 2,000 jobs). Goal: the report's ratio to its bare queries at
// 20,000 at most 1.2 times the ratio at 2,000 (nothing per row that grows with the client). Every section text is
// new to the SQL translator's cache in each run of the report, as in the bare run.
//
//   VEK_BUILD_DIR=build-rel VEK_BUILD_TYPE=Release scripts/configure
//   cmake --build build-rel -j4 --target cropreports_bench
//   QT_QPA_PLATFORM=offscreen build-rel/bench/cropreports/cropreports_bench --benchmark_repetitions=3
#include "bench/RatioReporter.h"
#include "bench/cropreports/ScaledPreview.h"
#include "platform/report/QRPreview.h"
#include "vek/clients/MultiClient.h"
#include "vek/cropreports/AnnualSections.h"
#include "vek/cropreports/forms/AnnualPdkSummary.h"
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

// The current cropped paddocks (every one, or a tenth) and the four seasons.
void Select(bool Tenth)
{
    using namespace ReportSelections;
    SelectedAreas().Clear();
    SelectedAreas().SetOwnsObjects(true);
    auto q = dbUtil::OpenQuery(QStringLiteral("SELECT PdkStats.PdkID, PdkStats.FarmID, Farms.Farm, PdkStats.Pdk FROM "
                                              "PdkStats INNER JOIN Farms ON Farms.FarmID = PdkStats.FarmID WHERE "
                                              "PdkStats.FarmID > 0 AND PdkStats.IsCurrent <> 0 ORDER BY Farms.Farm, "
                                              "PdkStats.Pdk"),
                               dbUtil::ooReRaise);
    int n = 0;
    for (q->First(); !q->Eof(); q->Next(), ++n) {
        if (Tenth && n % 10 != 0)
            continue;
        auto *a = new TReportAreaObject;
        a->ClientID = 1;
        a->PdkID = q->FieldByName(QStringLiteral("PdkID"))->AsInteger();
        a->FarmID = q->FieldByName(QStringLiteral("FarmID"))->AsInteger();
        a->Farm = q->FieldByName(QStringLiteral("Farm"))->AsString();
        a->Pdk = q->FieldByName(QStringLiteral("Pdk"))->AsString();
        SelectedAreas().AddObject(a->Pdk, a);
    }
    SelectedYears().Clear();
    auto years = dbUtil::OpenQuery(QStringLiteral("SELECT DISTINCT [Year] FROM fpystats ORDER BY [Year]"), dbUtil::ooReRaise);
    for (years->First(); !years->Eof(); years->Next())
        SelectedYears().Add(years->FieldByName(QStringLiteral("Year"))->AsString());
    SelectedItems().Clear();
    SelectedItems().AddStrings(Operations());
    AllItemsSelected = true;
}

void BM_AnnualSummary(benchmark::State &state, bool Tenth)
{
    TPreparingPreview &preview = *ScaledPreview();
    Select(Tenth);
    for (auto _ : state)
        ShowAnnualPaddockSummaryReport(0, true, false, true, false, true, true, false, false);
    state.counters["pages"] = preview.Pages;
}

void BM_BareSectionQueries(benchmark::State &state, bool Tenth)
{
    using namespace AnnualSections;
    ScaledPreview();
    Select(Tenth);
    TARDIList sections;
    BuildARDIList(sections, true, Operations(), 0);
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (int y = 0; y < ReportSelections::SelectedYears().Count(); ++y)
            for (int a = 0; a < ReportSelections::SelectedAreas().Count(); ++a) {
                const TReportAreaObject *area = ReportSelections::AsAreaObject(ReportSelections::SelectedAreas().Objects(a));
                for (const auto &s : sections) {
                    auto q = dbUtil::OpenQuery(
                        BuildSectionSQL(*s, 1, ReportSelections::SelectedYears().Strings(y), area->PdkID, 0),
                        dbUtil::ooReRaise);
                    for (q->First(); !q->Eof(); q->Next())
                        ++rows;
                }
            }
    }
    state.counters["rows"] = rows;
}

void BM_AnnualSummary20000(benchmark::State &state) { BM_AnnualSummary(state, false); }
void BM_BareSectionQueries20000(benchmark::State &state) { BM_BareSectionQueries(state, false); }
void BM_AnnualSummary2000(benchmark::State &state) { BM_AnnualSummary(state, true); }
void BM_BareSectionQueries2000(benchmark::State &state) { BM_BareSectionQueries(state, true); }
BENCHMARK(BM_AnnualSummary20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSectionQueries20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnnualSummary2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSectionQueries2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("annual summary / bare section queries at 20,000 jobs", "BM_AnnualSummary20000",
                   "BM_BareSectionQueries20000", "1.2 x the ratio at 2,000");
    reporter.Print("annual summary / bare section queries at 2,000 jobs", "BM_AnnualSummary2000",
                   "BM_BareSectionQueries2000", "-");
    const double big = reporter.RealRatio("BM_AnnualSummary20000", "BM_BareSectionQueries20000");
    const double small = reporter.RealRatio("BM_AnnualSummary2000", "BM_BareSectionQueries2000");
    if (big > 0 && small > 0)
        std::printf("ratio growth 20,000 / 2,000 jobs: %.2f wall (target <= 1.2)\n", big / small);
    QRPreview::RegisterPreviewHandler(nullptr);
    benchmark::Shutdown();
    return 0;
}
