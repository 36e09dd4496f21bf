// The crop gross margin ranking and the zone incidence listing on the scaled cropping client of about 20,000 jobs
// (48 paddocks over four seasons, 104 jobs each), every paddock and season chosen, prepared to pages as the
// preview prepares them, against their finished queries opened and stepped through bare; the same over a tenth of
// the paddocks (about 2,000 jobs). Goal: each listing at most 3 times its bare query, and that ratio at 20,000 at
// most 1.2 times the ratio at 2,000.
//
//   VEK_BUILD_DIR=build-rel VEK_BUILD_TYPE=Release scripts/configure
//   cmake --build build-rel -j4 --target cropincome_bench
//   QT_QPA_PLATFORM=offscreen build-rel/bench/cropreports/cropincome_bench --benchmark_repetitions=3
#include "bench/RatioReporter.h"
#include "bench/cropreports/ScaledPreview.h"
#include "lib/ovdata/ovData.h"
#include "platform/report/QRPreview.h"
#include "vek/cropreports/CropIncomeReports.h"
#include "vek/cropreports/CropMonitoringReports.h"
#include "vek/cropreports/forms/CropIncomeForms.h"
#include "vek/cropreports/forms/CropMonitoringForms.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>

namespace {

// Nothing chosen: every paddock, season and item passes the record filters.
void SelectAll()
{
    ReportSelections::ResetSelections();
}

// The text with, for Tenth, only every tenth paddock's rows of Table.
QString Narrowed(QString SQL, const QString &Table, bool Tenth)
{
    if (!Tenth)
        return SQL;
    QStringList ids;
    auto q = dbUtil::OpenQuery(QStringLiteral("SELECT PdkID FROM PdkStats ORDER BY PdkID"), dbUtil::ooReRaise);
    int n = 0;
    for (q->First(); !q->Eof(); q->Next(), ++n)
        if (n % 10 == 0)
            ids << q->FieldByName(QStringLiteral("PdkID"))->AsString();
    dbUtil::InsertSQLWhere(SQL, QStringLiteral("(%1.PdkID IN (%2))").arg(Table, ids.join(QStringLiteral(", "))));
    return SQL;
}

QString RankedSQL(bool Tenth)
{
    CropIncomeReports::TGenerateInput in;
    in.Kind = CropIncomeReports::eIncomeRankedByCrop;
    return Narrowed(CropIncomeReports::BuildRun(in).SQL, QStringLiteral("CropStatsBrowse"), Tenth);
}

QString ZoneSQL(bool Tenth)
{
    CropMonitoringReports::TGenerateInput in;
    in.Kind = CropMonitoringReports::eObsByZone;
    return Narrowed(CropMonitoringReports::BuildRun(in).SQL, QStringLiteral("CMonRecs"), Tenth);
}

void Ranked(benchmark::State &state, bool Tenth)
{
    TPreparingPreview &preview = *ScaledPreview();
    SelectAll();
    const QString sql = RankedSQL(Tenth);
    for (auto _ : state)
        CropIncomeForms::ShowCropIncExpRankedReport(QStringLiteral("9999"), sql, true, true);
    state.counters["pages"] = preview.Pages;
}

void Zones(benchmark::State &state, bool Tenth)
{
    TPreparingPreview &preview = *ScaledPreview();
    SelectAll();
    const QString sql = ZoneSQL(Tenth);
    for (auto _ : state)
        CropMonitoringForms::ShowCropMonitoringByZoneReport(8, sql, QStringLiteral("9999"), false, 0, 0, false, {}, true,
                                                            QStringLiteral("Crop Observations Table"));
    state.counters["pages"] = preview.Pages;
}

void Bare(benchmark::State &state, const QString &SQL)
{
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        TovQuery q;
        q.SetDatabaseName(dbUtil::CurrentDataAlias);
        q.SetRequestLive(false);
        q.SetSQL(SQL);
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            ++rows;
    }
    state.counters["rows"] = rows;
}

void BM_Ranked(benchmark::State &state) { Ranked(state, false); }
void BM_RankedBare(benchmark::State &state) { ScaledPreview(); Bare(state, RankedSQL(false)); }
void BM_TenthRanked(benchmark::State &state) { Ranked(state, true); }
void BM_TenthRankedBare(benchmark::State &state) { ScaledPreview(); Bare(state, RankedSQL(true)); }
void BM_Zones(benchmark::State &state) { Zones(state, false); }
void BM_ZonesBare(benchmark::State &state) { ScaledPreview(); Bare(state, ZoneSQL(false)); }
void BM_TenthZones(benchmark::State &state) { Zones(state, true); }
void BM_TenthZonesBare(benchmark::State &state) { ScaledPreview(); Bare(state, ZoneSQL(true)); }
BENCHMARK(BM_Ranked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RankedBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenthRanked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenthRankedBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zones)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZonesBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenthZones)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenthZonesBare)->Unit(benchmark::kMillisecond);

void Growth(TRatioReporter &Reporter, const char *What, const char *Big, const char *BigBare, const char *Small,
            const char *SmallBare)
{
    if (const double small = Reporter.RealRatio(Small, SmallBare); small > 0)
        std::printf("%s: growth of the ratio from 2,000 to 20,000 jobs: %.2f wall (target <= 1.2)\n", What,
                    Reporter.RealRatio(Big, BigBare) / small);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("ranked gross margins / bare query at 20,000 jobs", "BM_Ranked", "BM_RankedBare", "3");
    reporter.Print("ranked gross margins / bare query at 2,000 jobs", "BM_TenthRanked", "BM_TenthRankedBare", "-");
    reporter.Print("zone incidence / bare query at 20,000 jobs", "BM_Zones", "BM_ZonesBare", "3");
    reporter.Print("zone incidence / bare query at 2,000 jobs", "BM_TenthZones", "BM_TenthZonesBare", "-");
    Growth(reporter, "ranked gross margins", "BM_Ranked", "BM_RankedBare", "BM_TenthRanked", "BM_TenthRankedBare");
    Growth(reporter, "zone incidence", "BM_Zones", "BM_ZonesBare", "BM_TenthZones", "BM_TenthZonesBare");
    QRPreview::RegisterPreviewHandler(nullptr);
    benchmark::Shutdown();
    return 0;
}
