// The rainfall file import (RainImport::ImportRainfall) of a 100-year daily LST file (37,200 lines, every day
// of every month holding rain) into an empty station, "Overwrite", daily destination. Goal: under 2 s on an
// optimised build; printed beside it, its ratio to parsing the same lines without writing, in the same run.
// Run: rain_import_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/rainfall/RainBenchClient.h"
#include "vek/db/dbUtil.h"
#include "vek/rainfall/RainImport.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

const RainImport::TRainFile &File()
{
    static RainImport::TRainFile file = [] {
        RainImport::TRainFile made;
        made.Lines << QStringLiteral("benchmark file");
        for (int y = 1901; y <= 2000; ++y)
            for (int m = 1; m <= 12; ++m)
                for (int d = 1; d <= 31; ++d)
                    made.Lines << QStringLiteral("dr DAYTOT %1 %2 %3 0 0 %4  1  1  1  0#")
                                      .arg(y)
                                      .arg(m, 2, 10, QLatin1Char('0'))
                                      .arg(d, 2, 10, QLatin1Char('0'))
                                      .arg((y + m + d) % 7 * 1.5, 6, 'f', 2);
        return made;
    }();
    return file;
}

void MakeClient()
{
    MakeRainBenchClient([] {
        dbUtil::ExecSQL(QStringLiteral("INSERT INTO RainGauges (ClientID, GaugeID, Gauge) VALUES (1, 1, 'Bench')"));
    });
}

void BM_Import(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State) {
        State.PauseTiming();
        dbUtil::ExecSQL(QStringLiteral("DELETE FROM DayTotal"));
        dbUtil::ExecSQL(QStringLiteral("DELETE FROM MonthTot"));
        State.ResumeTiming();
        RainImport::ImportRainfall(File(), {1, 1901, 2000, true, true});
    }
    State.counters["days"] = dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT Count(*) FROM DayTotal"), 0);
}

// Every line parsed and nothing written: the part of the import no database work can shorten.
void BM_ParseOnly(benchmark::State &State)
{
    for (auto _ : State) {
        double sum = 0;
        RainImport::TParsedLine line;
        for (int i = 0; i < File().Lines.size(); ++i)
            if (File().Parse(i, line))
                sum += line.Value;
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("import / parse only", "BM_Import", "BM_ParseOnly", "none set; the import's goal is under 2 s");
    benchmark::Shutdown();
    return 0;
}
