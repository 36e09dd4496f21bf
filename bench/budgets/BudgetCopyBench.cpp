// Save-as of a paddock budget: about 5,000 budget records over the record tables, every chemical record with its
// spray, target and batch rows, every machinery record with its labour rows, every job with notes, copied into a
// new budget two seasons on (target under 10 s).
// Run: budget_copy_bench

#include "bench/QtBenchMain.h"
#include "bench/records/ScaledClient.h"
#include "vek/db/dbUtil.h"
#include "vek/paddocks/PdkBudgetCopy.h"
#include "vek/records/PABR.h"

#include <benchmark/benchmark.h>

namespace {

namespace CF = CroppingFixture;

int Records()
{
    int records = 0;
    for (const QString &table : CF::RecordTables())
        records += dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT Count(*) FROM %1 WHERE PABRID = 600").arg(table), 0);
    return records;
}

void MakeClient()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    // 8 paddocks over ten seasons with 60 jobs each: 4,800 scaled jobs, all moved into budget 600 of 2024.
    MakeBenchProgram({5, 8, 60});
    for (const QString &table : CF::RecordTables())
        dbUtil::ExecSQL(QStringLiteral("UPDATE %1 SET PABRID = 600, [Year] = '2024' WHERE JobNo >= 100000").arg(table));
    dbUtil::ExecSQL(QStringLiteral("UPDATE ChemRecs SET SprayID = JobNo + 1000000, ChemRecsKey = JobNo + 2000000, "
                                   "BatchID = JobNo + 3000000 WHERE PABRID = 600"));
    dbUtil::ExecSQL(QStringLiteral("UPDATE MachRecs SET WorkRecsKey = JobNo + 4000000 WHERE PABRID = 600"));
    const QStringList children = {
        QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, WaterRate) SELECT 1, SprayID, 80 FROM ChemRecs "
                       "WHERE PABRID = 600"),
        QStringLiteral("INSERT INTO ChemRecsTgt (ClientID, ChemRecsKey, TargetID) SELECT 1, ChemRecsKey, 1 FROM "
                       "ChemRecs WHERE PABRID = 600"),
        QStringLiteral("INSERT INTO ChemRecsBatch (ClientID, JobNo, BatchID, BatchNo) SELECT 1, JobNo, BatchID, 'B' "
                       "FROM ChemRecs WHERE PABRID = 600"),
        QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID, HoursWorked) SELECT 1, WorkRecsKey, 3, 2 "
                       "FROM MachRecs WHERE PABRID = 600"),
    };
    for (const QString &sql : children)
        dbUtil::ExecSQL(sql);
    for (const QString &table : CF::RecordTables())
        dbUtil::ExecSQL(QStringLiteral("INSERT INTO JobNotes (ClientID, JobNo, Notes) SELECT 1, JobNo, 'Note' FROM %1 "
                                       "WHERE PABRID = 600 AND JobNo >= 100000")
                            .arg(table));
}

void BM_SaveBudgetAs(benchmark::State &state)
{
    MakeClient();
    const int records = Records();
    int target = 700000;
    for (auto _ : state) {
        state.PauseTiming();
        ++target;
        PABR::InsertPABRRecord(CF::ClientID, target, QStringLiteral("Copy %1").arg(target), 3,
                               SysUtils::EncodeDate(2024, 1, 1), SysUtils::EncodeDate(2024, 12, 1), 0, 0, 2024, true);
        state.ResumeTiming();
        if (!PdkBudgetsMaint::DoCopyBudgetRecs(CF::BudgetID, target, QStringLiteral("2026"), QStringLiteral("2024")))
            state.SkipWithError("the copy failed");
    }
    state.counters["records"] = records;
}

BENCHMARK(BM_SaveBudgetAs)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
