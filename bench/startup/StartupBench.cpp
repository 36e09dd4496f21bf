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

namespace {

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

void Report(benchmark::State &State, double Ms)
{
    if (Ms < 0) {
        State.SkipWithError("the program did not reach its main window");
        return;
    }
    State.SetIterationTime(Ms / 1000.0);
}

void FirstRun(benchmark::State &State)
{
    for (auto _ : State) {
        QTemporaryDir home;
        Report(State, RunOnce(home.path()));
    }
}
BENCHMARK(FirstRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void SteppedFirstRun(benchmark::State &State)
{
    QTemporaryDir folder;
    const QString program =
        CopyProgramFiles(QStringLiteral(VEK_PROGRAM), folder.path(), {QStringLiteral("Started")});
    for (auto _ : State) {
        QTemporaryDir home;
        Report(State, RunOnce(home.path(), program));
    }
}
BENCHMARK(SteppedFirstRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void NextRun(benchmark::State &State)
{
    QTemporaryDir home;
    RunOnce(home.path());
    for (auto _ : State)
        Report(State, RunOnce(home.path()));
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
        Report(State, RunOnce(home.path()));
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
