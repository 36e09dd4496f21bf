// The one-time daily weather rebuild (RebuildWeatherStationRainfall) on a generated client: 10 stations with 30
// daily-basis years each, every day of every month holding rain (about 110,000 days). Goal: under 3 s on an
// optimised build; printed beside it, its ratio to one bulk INSERT ... SELECT of the same rows in the same run.
// Run: rainfall_rebuild_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/rainfall/RainBenchClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/rainfall/RainfallTotals.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QStringList>

namespace {

constexpr int kStations = 10, kYears = 30;

void MakeClient()
{
    MakeRainBenchClient([] {
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [] {
            QStringList days;
            for (int d = 1; d <= 31; ++d)
                days << QStringLiteral("Day%1").arg(d);
            for (int s = 1; s <= kStations; ++s)
                for (int y = 1991; y < 1991 + kYears; ++y)
                    for (int m = 1; m <= 12; ++m) {
                        QStringList values;
                        for (int d = 1; d <= 31; ++d)
                            values << QString::number((s + y + m + d) % 7 * 1.5);
                        dbUtil::ExecSQL(QStringLiteral("INSERT INTO DayTotal (ClientID, GaugeID, [Year], [Month], %1) "
                                                       "VALUES (1, %2, '%3', %4, %5)")
                                            .arg(days.join(QStringLiteral(", ")))
                                            .arg(s)
                                            .arg(y)
                                            .arg(m)
                                            .arg(values.join(QStringLiteral(", "))));
                    }
        });
    });
}

void BM_Rebuild(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State) {
        State.PauseTiming();
        dbUtil::ExecSQL(QStringLiteral("DELETE FROM WeatherStationData"));
        State.ResumeTiming();
        Rainfall::RebuildWeatherStationRainfall(0);
    }
    State.counters["rows"] = dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT Count(*) FROM WeatherStationData"), 0);
}

// The same rows by one statement per day field: the floor any rebuild could reach.
void BM_BulkInsert(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State) {
        State.PauseTiming();
        dbUtil::ExecSQL(QStringLiteral("DELETE FROM WeatherStationData"));
        State.ResumeTiming();
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [] {
            for (int d = 1; d <= 31; ++d)
                dbUtil::ExecSQL(QStringLiteral("INSERT INTO WeatherStationData (ClientID, GaugeID, [Year], "
                                               "MonthNumber, DayNumber, TheDate, Rainfall) SELECT ClientID, GaugeID, "
                                               "Val([Year]), [Month], %1, DateSerial(Val([Year]), [Month], %1), Day%1 "
                                               "FROM DayTotal WHERE Day%1 > 0 AND Day(DateSerial(Val([Year]), "
                                               "[Month], %1)) = %1")
                                    .arg(d));
        });
    }
}

} // namespace

BENCHMARK(BM_Rebuild)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BulkInsert)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("rebuild / bulk insert", "BM_Rebuild", "BM_BulkInsert", "none set; the rebuild's goal is under 3 s");
    benchmark::Shutdown();
    return 0;
}
