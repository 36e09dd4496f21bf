// The time sheet's save (SaveToDatabase) of a 500-line sheet on the cropping client: every line a paddock job with
// its labour row, the summaries and the diary, in one transaction. Printed beside it: lines per second, and its
// ratio to posting the same 500 labour rows through a bound INSERT loop in one transaction in the same run.
// Run: timesheet_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "tests/vek/support/TimeSheetLines.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/machinery/TimeSheet.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

constexpr int kLines = 500;

// The client with the sheet's people and methods, made on the first call of the run.
void MakeClient()
{
    [[maybe_unused]] static const bool made = [] {
        MakeBenchDatabases(true);
        CroppingFixture::Build();
        TimeSheetLines::AddPeopleAndMethods();
        return true;
    }();
}

void ClearSheet()
{
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM ManuRecs WHERE JobNo > 3000"));
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM MachRecs WHERE JobNo > 3000"));
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM LabrRecs WHERE LabrID IN (901, 902, 903)"));
}

// Times Write on a sheet cleared of what the last run wrote.
void RunOnClearSheet(benchmark::State &State, const std::function<void(const QList<TimeSheet::TLine> &)> &Write)
{
    MakeClient();
    const QList<TimeSheet::TLine> lines = TimeSheetLines::Sheet(kLines);
    for (auto _ : State) {
        State.PauseTiming();
        ClearSheet();
        State.ResumeTiming();
        Write(lines);
    }
    State.counters["lines/s"] = benchmark::Counter(double(kLines) * State.iterations(), benchmark::Counter::kIsRate);
}

void BM_SaveSheet(benchmark::State &State)
{
    RunOnClearSheet(State, TimeSheet::SaveToDatabase);
}

// The labour rows alone, one bound INSERT each: the floor of any save that writes them row by row.
void BM_BoundLabourInsert(benchmark::State &State)
{
    RunOnClearSheet(State, [](const QList<TimeSheet::TLine> &Lines) {
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
            int key = 0;
            for (const TimeSheet::TLine &line : Lines)
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID, HoursWorked, "
                                                    "TotalCost) VALUES (:Client, :Key, :LabrID, :Hours, :Cost)"),
                                     {{QStringLiteral("Client"), MultiClient::CurrentClientID},
                                      {QStringLiteral("Key"), ++key},
                                      {QStringLiteral("LabrID"), line.EmployeeID},
                                      {QStringLiteral("Hours"), line.Hours},
                                      {QStringLiteral("Cost"), line.Hours * 30}});
        });
    });
}

} // namespace

BENCHMARK(BM_SaveSheet)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BoundLabourInsert)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    return RunRatioBenchmarks(argc, argv, "sheet save / bound labour inserts", "BM_SaveSheet", "BM_BoundLabourInsert",
                              "none set");
}
