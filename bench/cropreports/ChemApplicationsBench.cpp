// The applications-by-paddock listing on the scaled cropping client of about 20,000 jobs (48 paddocks over four
// seasons, 104 jobs each) with half the paddocks chosen, prepared to pages as the preview prepares it, against
// its finished query opened and stepped through bare, and against the same query stepped with the listing's
// record filter on (the filter runs for every row); the same over a tenth of the paddocks (about 2,000 jobs).
// Goal: the listing at most 3 times its bare query, and that ratio at 20,000 at most 1.2 times the ratio at
// 2,000; the filter's share is printed.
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

// The finished query; with Tenth, only every tenth paddock's applications (about 2,000 jobs).
QString ListingSQL(bool Tenth = false)
{
    TGenerateInput in;
    QString sql = BuildSQL(in).SQL;
    if (Tenth) {
        QStringList ids;
        auto q = dbUtil::OpenQuery(QStringLiteral("SELECT PdkID FROM PdkStats ORDER BY PdkID"), dbUtil::ooReRaise);
        int n = 0;
        for (q->First(); !q->Eof(); q->Next(), ++n)
            if (n % 10 == 0)
                ids << q->FieldByName(QStringLiteral("PdkID"))->AsString();
        dbUtil::InsertSQLWhere(sql, QStringLiteral("(ChemRecs.PdkID IN (%1))").arg(ids.join(QStringLiteral(", "))));
    }
    return FinishSQL(sql, DispatchOf(eApplicationsByArea, false, 0), eApplicationsByArea, false, 0, 0);
}

void ApplicationsByPaddock(benchmark::State &state, bool Tenth)
{
    TPreparingPreview &preview = *ScaledPreview();
    SelectHalf();
    const QString sql = ListingSQL(Tenth);
    for (auto _ : state)
        ChemListings::PreviewChemicalsByPaddocks(QStringLiteral("9999"), sql, true);
    state.counters["pages"] = preview.Pages;
}

void Bare(benchmark::State &state, bool Filtered, bool Tenth = false)
{
    ScaledPreview();
    SelectHalf();
    const QString sql = ListingSQL(Tenth);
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

void BM_ApplicationsByPaddock(benchmark::State &state) { ApplicationsByPaddock(state, false); }
void BM_BareQuery(benchmark::State &state) { Bare(state, false); }
void BM_FilteredQuery(benchmark::State &state) { Bare(state, true); }
void BM_TenthApplicationsByPaddock(benchmark::State &state) { ApplicationsByPaddock(state, true); }
void BM_TenthBareQuery(benchmark::State &state) { Bare(state, false, true); }
BENCHMARK(BM_ApplicationsByPaddock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilteredQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenthApplicationsByPaddock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenthBareQuery)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("applications by paddock / bare query at 20,000 jobs", "BM_ApplicationsByPaddock", "BM_BareQuery",
                   "3");
    reporter.Print("filtered query / bare query (the record filter's share)", "BM_FilteredQuery", "BM_BareQuery", "-");
    reporter.Print("applications by paddock / bare query at 2,000 jobs", "BM_TenthApplicationsByPaddock",
                   "BM_TenthBareQuery", "-");
    if (const double small = reporter.RealRatio("BM_TenthApplicationsByPaddock", "BM_TenthBareQuery"); small > 0)
        std::printf("growth of the ratio from 2,000 to 20,000 jobs: %.2f wall (target <= 1.2)\n",
                    reporter.RealRatio("BM_ApplicationsByPaddock", "BM_BareQuery") / small);
    QRPreview::RegisterPreviewHandler(nullptr);
    benchmark::Shutdown();
    return 0;
}
