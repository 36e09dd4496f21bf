// The applications-by-paddock listing on the scaled cropping client of about 20,000 jobs (48 paddocks over four
// seasons, 104 jobs each) with half the paddocks chosen, prepared to pages as the preview prepares it, against
// its finished query opened and stepped through bare, and against the same query stepped with the listing's
// record filter on (the filter runs for every row). Goal: the listing at most 3 times its bare query; the
// filter's share is printed.
//
//   VEK_BUILD_DIR=build-rel VEK_BUILD_TYPE=Release scripts/configure
//   cmake --build build-rel -j4 --target chemapplications_bench
//   QT_QPA_PLATFORM=offscreen build-rel/bench/cropreports/chemapplications_bench --benchmark_repetitions=3
#include "bench/RatioReporter.h"
#include "bench/cropreports/ScaledPreview.h"
#include "lib/ovdata/ovData.h"
#include "platform/report/QRPreview.h"
#include "vek/clients/MultiClient.h"
#include "vek/cropreports/ChemApplications.h"
#include "vek/cropreports/forms/ChemListings.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <memory>

using namespace ChemApplications;

namespace {

// Every other current paddock, every season and chemical.
void SelectHalf()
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
        if (n % 2 != 0)
            continue;
        auto *a = new TReportAreaObject;
        a->ClientID = 1;
        a->PdkID = q->FieldByName(QStringLiteral("PdkID"))->AsInteger();
        a->FarmID = q->FieldByName(QStringLiteral("FarmID"))->AsInteger();
        a->Farm = q->FieldByName(QStringLiteral("Farm"))->AsString();
        a->Pdk = q->FieldByName(QStringLiteral("Pdk"))->AsString();
        SelectedAreas().AddObject(a->Pdk + QStringLiteral(": ") + a->Farm, a);
    }
    SelectedYears().Clear();
    SelectedItems().Clear();
}

QString ListingSQL()
{
    TGenerateInput in;
    return FinishSQL(BuildSQL(in).SQL, DispatchOf(eApplicationsByArea, false, 0), eApplicationsByArea, false, 0, 0);
}

void BM_ApplicationsByPaddock(benchmark::State &state)
{
    TPreparingPreview &preview = *ScaledPreview();
    SelectHalf();
    const QString sql = ListingSQL();
    for (auto _ : state)
        ChemListings::PreviewChemicalsByPaddocks(QStringLiteral("9999"), sql, true);
    state.counters["pages"] = preview.Pages;
}

void Bare(benchmark::State &state, bool Filtered)
{
    ScaledPreview();
    SelectHalf();
    const QString sql = ListingSQL();
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        TovQuery q;
        q.SetDatabaseName(dbUtil::CurrentDataAlias);
        q.SetRequestLive(false);
        q.SetSQL(sql);
        if (Filtered) {
            q.OnFilterRecord = [](TDataSet *DataSet, bool &Accept) {
                Accept = ReportSelections::FilterRecordBySelections(DataSet, QStringLiteral("Farm;Pdk;Year;Chemical"));
            };
            q.SetFiltered(true);
        }
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            ++rows;
    }
    state.counters["rows"] = rows;
}

void BM_BareQuery(benchmark::State &state) { Bare(state, false); }
void BM_FilteredQuery(benchmark::State &state) { Bare(state, true); }
BENCHMARK(BM_ApplicationsByPaddock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilteredQuery)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("applications by paddock / bare query at 20,000 jobs", "BM_ApplicationsByPaddock", "BM_BareQuery",
                   "3");
    reporter.Print("filtered query / bare query (the record filter's share)", "BM_FilteredQuery", "BM_BareQuery", "-");
    QRPreview::RegisterPreviewHandler(nullptr);
    benchmark::Shutdown();
    return 0;
}
