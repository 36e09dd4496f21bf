// Paddock records on the scaled cropping client (10,000 jobs): loading 5,000 areas in bulk against reading the
// same rows alone (target: at most twice), the season span over all record tables, and the record queries of one
// paddock-season (each under 50 ms).
// Run: records_bench (it prints the ratio after the timings).

#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/vek/support/CroppingFixture.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/db/RecsIDs.h"
#include "vek/records/dbRecs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

// Record rows carry no cropped-area column: each crop's area comes from its sowing row.
const QString kAreaRows =
    QStringLiteral("SELECT PdkID, [Year], CropCode, Area, MapId AS MapID FROM (%1) WHERE JobNo < 105000");

QString AreaSQL()
{
    return kAreaRows.arg(PadGlobals::BuildSQLFromAllCroppingRecs(
        QStringLiteral("SELECT JobNo, PdkID, [Year], CropCode, Area, MapId FROM %s WHERE JobNo >= 100000"),
        QStringLiteral("UNION ALL"), QStringList{QStringLiteral("CMonRecs"), QStringLiteral("DiseaseAssessmentRecs")},
        0));
}

int ReadAreaRows()
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(AreaSQL(), dbUtil::ooReRaise);
    double sum = 0;
    for (q->First(); !q->Eof(); q->Next())
        for (int i = 0; i < q->Fields().Count(); ++i)
            sum += q->Field(i)->AsString().size();
    benchmark::DoNotOptimize(sum);
    return q->RecordCount();
}

int BulkLoadAreas()
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(AreaSQL(), dbUtil::ooReRaise);
    AreaInfo::BeginAreaInfoBulkLoad(q.get(), QStringLiteral("2024"));
    TAreaList list;
    for (q->First(); !q->Eof(); q->Next()) {
        auto area = std::make_unique<TAreaInfo>();
        area->LoadFromBoundFields(q.get());
        list.Add(std::move(area));
    }
    AreaInfo::EndAreaInfoBulkLoad();
    const int count = list.Count();
    list.ClearAndFree();
    return count;
}

// Each side runs once untimed first: the first pass pays for reading the tables' pages from the file and preparing
// the statements, a cost both share once per session and not per load.
void BM_ReadAreaRows(benchmark::State &state)
{
    MakeScaledClient();
    ReadAreaRows();
    for (auto _ : state)
        state.counters["rows"] = ReadAreaRows();
}

void BM_BulkLoadAreas(benchmark::State &state)
{
    MakeScaledClient();
    BulkLoadAreas();
    for (auto _ : state)
        state.counters["areas"] = BulkLoadAreas();
}

void BM_SeasonSpan(benchmark::State &state)
{
    MakeScaledClient();
    for (auto _ : state) {
        QVariant low, high;
        PadGlobals::GetValueFromCroppingRecs(QString(), 1, QStringLiteral("Min([Year])"), QString(), 2, 0, low);
        PadGlobals::GetValueFromCroppingRecs(QString(), 2, QStringLiteral("Max([Year])"), QString(), 2, 0, high);
        benchmark::DoNotOptimize(low);
    }
}

void BM_PaddockYearRecordQueries(benchmark::State &state)
{
    MakeScaledClient();
    TRecs *recs = dbRecs::GetRecs();
    const QStringList names = {"ChemRecs", "FertRecs", "HayRecs",  "IrriRecs", "SundRecs",   "CObsRecs",
                               "MachRecs", "ManuRecs", "CropRecs", "HarvRecs", "PastureRecs"};
    for (auto _ : state) {
        int rows = 0;
        for (const QString &name : names) {
            TovQuery *q = recs->Query(name);
            QString sql = recs->DesignSQL(name);
            const QString table = dbRecs::GetTableNameForRecsID(dbRecs::GetRecsIDForTableName(name));
            dbUtil::InsertSQLWhere(sql, PABR::BuildPABRIDPdkIDYearWhere(0, 1003, QStringLiteral("2023"), false, table));
            q->SetSQL(sql);
            q->Open();
            rows += q->RecordCount();
            q->Close();
        }
        state.counters["rows"] = rows;
    }
}

BENCHMARK(BM_ReadAreaRows)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BulkLoadAreas)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SeasonSpan)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PaddockYearRecordQueries)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("bulk area load / reading the rows", "BM_BulkLoadAreas", "BM_ReadAreaRows", "2.0");
    benchmark::Shutdown();
    return 0;
}
