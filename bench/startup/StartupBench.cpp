// Start-up time of the program to its main window on the demonstration install: the program itself is run, with
// scripted answers, and reports when its main window is up (the figure measured, from the start of main); the
// window then closes again. "FirstRun" starts each time with a fresh home folder (the data folder is made from
// the started templates), "SteppedFirstRun" the same from a copy of the program folder without them (every data
// step runs: the baseline), "NextRun" on a home folder that ran before. The table gives each in milliseconds; the
// ratio line is the first start over the stepped one.
//
//   bench/startup/startup_bench --benchmark_repetitions=3

#include "bench/RatioReporter.h"
#include "tests/vek/support/ProgramEnvironment.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <functional>

namespace {

// The processor time of the program runs so far, in milliseconds (the benchmark's own CPU column is this
// process's, which only waits).
double ProgramCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The milliseconds the program reports, or -1 when it did not reach its main window.
double RunOnce(const QString &Home, const QString &Program = QStringLiteral(VEK_PROGRAM))
{
    QProcess process;
    const QProcessEnvironment env = ProgramEnvironment(Home, QStringLiteral("Update Financials=7,Backup Data=7"));
    process.setProcessEnvironment(env);
    process.start(Program, {QStringLiteral("/nosplash")});
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return -1;
    const auto match = QRegularExpression(QStringLiteral("Main window shown after (\\d+) ms"))
                           .match(QString::fromLocal8Bit(process.readAllStandardError()));
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

// One run's figure, and the program's processor time of the whole run (start, main window, close) as the
// "program_cpu_ms" column.
void Report(benchmark::State &State, const std::function<double()> &Run)
{
    const double before = ProgramCpuMs();
    const double ms = Run();
    State.counters["program_cpu_ms"] += ProgramCpuMs() - before;
    if (ms < 0) {
        State.SkipWithError("the program did not reach its main window");
        return;
    }
    State.SetIterationTime(ms / 1000.0);
}

void Averaged(benchmark::State &State)
{
    State.counters["program_cpu_ms"] =
        benchmark::Counter(State.counters["program_cpu_ms"], benchmark::Counter::kAvgIterations);
}

void FirstRun(benchmark::State &State)
{
    for (auto _ : State) {
        QTemporaryDir home;
        Report(State, [&] { return RunOnce(home.path()); });
    }
    Averaged(State);
}
BENCHMARK(FirstRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void SteppedFirstRun(benchmark::State &State)
{
    QTemporaryDir folder;
    const QString program =
        CopyProgramFiles(QStringLiteral(VEK_PROGRAM), folder.path(), {QStringLiteral("Started")});
    for (auto _ : State) {
        QTemporaryDir home;
        Report(State, [&] { return RunOnce(home.path(), program); });
    }
    Averaged(State);
}
BENCHMARK(SteppedFirstRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void NextRun(benchmark::State &State)
{
    QTemporaryDir home;
    RunOnce(home.path());
    for (auto _ : State)
        Report(State, [&] { return RunOnce(home.path()); });
    Averaged(State);
}
BENCHMARK(NextRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void ScaledClientRun(benchmark::State &State)
{
    QTemporaryDir home;
    RunOnce(home.path());
    QProcess maker;
    maker.start(QStringLiteral(VEK_SCALED_CLIENT_MAKER), {home.path(), QStringLiteral("20000")});
    if (!maker.waitForFinished(600000) || maker.exitCode() != 0) {
        State.SkipWithError("the scaled client could not be made");
        return;
    }
    for (auto _ : State)
        Report(State, [&] { return RunOnce(home.path()); });
    Averaged(State);
}
BENCHMARK(ScaledClientRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("first start / first start running every data step", "FirstRun", "SteppedFirstRun", "0.6");
    benchmark::Shutdown();
    return 0;
}
