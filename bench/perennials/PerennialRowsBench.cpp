// A section change on a perennial crop of 2,000 rows in 20 sections, saved in one transaction: the first section
// gains or loses a row, so the 1,900 rows behind it move up or down one ID with their 2,000 job and labour row
// references (target under 1 s).
// Run: perennial_rows_bench

#include "bench/QtBenchMain.h"
#include "bench/records/ScaledClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/paddocks/PerennialRows.h"

#include <benchmark/benchmark.h>

namespace {

namespace CF = CroppingFixture;

constexpr int Crop = CF::PerennialBlock;
constexpr int Sections = 20, RowsPerSection = 100;

void MakeClient()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    MakeBenchProgram({0, 0, 0});
    TDatabase *db = dbUtil::MainDatabaseObject();
    db->StartTransaction();
    for (int s = 1; s <= Sections; ++s) {
        const int section = 5000 + s;
        dbUtil::ExecSQL(
            QStringLiteral("INSERT INTO PerennialRowSections (ClientID, PerennialID, SectionID, SectionNumber, "
                           "NumberOfRows, VineFirstRow, VineLastRow) VALUES (1, %1, %2, %3, %4, 100, 120)")
                .arg(Crop)
                .arg(section)
                .arg(s)
                .arg(RowsPerSection));
        PerennialRows::RebuildSectionRows(Crop, section, 100, 120, RowsPerSection, 1.5);
    }
    // One job and one labour reference per row of every section but the first.
    for (const char *table : {"JobRowRecs", "LabrRowRecs"})
        dbUtil::ExecSQL(
            QStringLiteral("INSERT INTO %1 (ClientID, JobNo, PdkID, PerennialID, SectionID, RowID) SELECT 1, "
                           "RowID, %2, PerennialID, SectionID, RowID FROM PerennialRowDetail WHERE SectionID <> "
                           "5001")
                .arg(QLatin1String(table))
                .arg(CF::PdkVines));
    db->Commit();
}

void BM_SectionChangeOn2000Rows(benchmark::State &state)
{
    MakeClient();
    int rows = RowsPerSection;
    for (auto _ : state) {
        rows = rows == RowsPerSection ? RowsPerSection + 1 : RowsPerSection;
        TDatabase *db = dbUtil::MainDatabaseObject();
        db->StartTransaction();
        dbUtil::ExecSQL(
            QStringLiteral("UPDATE PerennialRowSections SET NumberOfRows = %1 WHERE SectionID = 5001").arg(rows));
        PerennialRows::RebuildSectionRows(Crop, 5001, 100, 120, rows, 1.5);
        db->Commit();
    }
    state.counters["rows"] = dbUtil::GetSQLIntegerEx(
        QStringLiteral("SELECT COUNT(*) FROM PerennialRowDetail WHERE PerennialID = %1").arg(Crop), 0,
        dbUtil::CurrentDataAlias);
}

BENCHMARK(BM_SectionChangeOn2000Rows)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
