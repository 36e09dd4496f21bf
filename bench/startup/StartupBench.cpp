// Start-up time of the program to its main window on the demonstration install: the program itself is run, with
// scripted answers, and reports when its main window is up (the figure measured, from the start of main; the
// "shown_cpu_ms" column is the program's processor time to that point, its loading before main included: the start-up
// goals' figure, pinned to one core); the window then closes again. "FirstRun" starts each time with a fresh home
// folder (the data folder is made from the started templates), "SteppedFirstRun" the same from a copy of the program
// folder without them (every data step runs: the baseline), "NextRun" on a home folder that ran before,
// "ScaledClientRun" on one whose main client make_scaled_client turned into a client of 20,000 jobs (goal: under 0.5
// s). "NextRunDiary" and "ScaledClientDiary" open the paddock activities diary from its menu command once the main
// window is up, on the same two home folders, and take the time from the command to the diary docked and painted (the
// program's "Command shown after" line; goal on the scaled client: under 0.5 s). The table gives each in milliseconds;
// the ratio line is the first start over the stepped one.
//
//   taskset -c 7 bench/startup/startup_bench --benchmark_repetitions=3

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
#include <memory>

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

const QString MainShown = QStringLiteral("Main window shown after (\\d+) ms");

// The milliseconds the program reports on the line Shown matches (its main window's by default), or -1 when it
// did not reach it; ShownCpu, when given, the processor time the main window's line reports.
double RunOnce(const QString &Home, const QString &Program = QStringLiteral(VEK_PROGRAM),
               const QString &Shown = MainShown, const QStringList &Commands = {}, double *ShownCpu = nullptr)
{
    QProcess process;
    QProcessEnvironment env = ProgramEnvironment(Home, QStringLiteral("Update Financials=7,Backup Data=7"));
    if (!Commands.isEmpty()) {
        env.insert(QStringLiteral("VEK_SCRIPTED_COMMANDS"), Commands.join(QLatin1Char(',')));
        env.insert(QStringLiteral("VEK_TIME_COMMANDS"), QStringLiteral("1"));
    }
    process.setProcessEnvironment(env);
    process.start(Program, {QStringLiteral("/nosplash")});
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return -1;
    const QString lines = QString::fromLocal8Bit(process.readAllStandardError());
    if (ShownCpu) {
        const auto cpu = QRegularExpression(QStringLiteral("Main window shown after \\d+ ms \\(processor (\\d+) ms\\)"))
                             .match(lines);
        *ShownCpu = cpu.hasMatch() ? cpu.captured(1).toDouble() : -1;
    }
    const auto match = QRegularExpression(Shown).match(lines);
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

// The paddock activities diary opened from its menu command once the main window is up: the time from the command
// to the diary docked and painted.
double DiaryOnce(const QString &Home)
{
    return RunOnce(Home, QStringLiteral(VEK_PROGRAM),
                   QStringLiteral("Command shown after (\\d+) ms: PaddockActivitiesDiary1"),
                   {QStringLiteral("PaddockActivitiesDiary1")});
}

// One run's figure, and the program's processor time of the whole run (start, main window, close) as the
// "program_cpu_ms" column; a Run that gives its processor time to the main window adds "shown_cpu_ms".
void Report(benchmark::State &State, const std::function<double(double *)> &Run)
{
    const double before = ProgramCpuMs();
    double shownCpu = 0;
    const double ms = Run(&shownCpu);
    State.counters["program_cpu_ms"] += ProgramCpuMs() - before;
    if (shownCpu > 0)
        State.counters["shown_cpu_ms"] += shownCpu;
    if (ms < 0 || shownCpu < 0) {
        State.SkipWithError("the program did not show what is timed");
        return;
    }
    State.SetIterationTime(ms / 1000.0);
}

void Averaged(benchmark::State &State)
{
    for (const char *name : {"program_cpu_ms", "shown_cpu_ms"})
        if (State.counters.count(name))
            State.counters[name] = benchmark::Counter(State.counters[name], benchmark::Counter::kAvgIterations);
}

void FirstRun(benchmark::State &State)
{
    for (auto _ : State) {
        QTemporaryDir home;
        Report(State,
               [&](double *Cpu) { return RunOnce(home.path(), QStringLiteral(VEK_PROGRAM), MainShown, {}, Cpu); });
    }
    Averaged(State);
}
BENCHMARK(FirstRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void SteppedFirstRun(benchmark::State &State)
{
    QTemporaryDir folder;
    const QString program = CopyProgramFiles(QStringLiteral(VEK_PROGRAM), folder.path(), {QStringLiteral("Started")});
    for (auto _ : State) {
        QTemporaryDir home;
        Report(State, [&](double *Cpu) { return RunOnce(home.path(), program, MainShown, {}, Cpu); });
    }
    Averaged(State);
}
BENCHMARK(SteppedFirstRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void NextRun(benchmark::State &State)
{
    QTemporaryDir home;
    RunOnce(home.path());
    for (auto _ : State)
        Report(State,
               [&](double *Cpu) { return RunOnce(home.path(), QStringLiteral(VEK_PROGRAM), MainShown, {}, Cpu); });
    Averaged(State);
}
BENCHMARK(NextRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A home folder whose main client make_scaled_client turned into the scaled client of 20,000 jobs, made once for
// the cases that use it; null (the case skipped) when it could not be made.
const QTemporaryDir *ScaledClientHome(benchmark::State &State)
{
    static std::unique_ptr<QTemporaryDir> home;
    static bool tried = false;
    if (!tried) {
        tried = true;
        auto made = std::make_unique<QTemporaryDir>();
        RunOnce(made->path());
        QProcess maker;
        maker.start(QStringLiteral(VEK_SCALED_CLIENT_MAKER), {made->path(), QStringLiteral("20000")});
        if (maker.waitForFinished(600000) && maker.exitCode() == 0)
            home = std::move(made);
    }
    if (!home)
        State.SkipWithError("the scaled client could not be made");
    return home.get();
}

void ScaledClientRun(benchmark::State &State)
{
    const QTemporaryDir *home = ScaledClientHome(State);
    if (!home)
        return;
    for (auto _ : State)
        Report(State,
               [&](double *Cpu) { return RunOnce(home->path(), QStringLiteral(VEK_PROGRAM), MainShown, {}, Cpu); });
    Averaged(State);
}
BENCHMARK(ScaledClientRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The diary's opening on the main dataset of a home that ran before: the baseline of the scaled client's.
void NextRunDiary(benchmark::State &State)
{
    QTemporaryDir home;
    RunOnce(home.path());
    for (auto _ : State)
        Report(State, [&](double *) { return DiaryOnce(home.path()); });
    Averaged(State);
}
BENCHMARK(NextRunDiary)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void ScaledClientDiary(benchmark::State &State)
{
    const QTemporaryDir *home = ScaledClientHome(State);
    if (!home)
        return;
    for (auto _ : State)
        Report(State, [&](double *) { return DiaryOnce(home->path()); });
    Averaged(State);
}
BENCHMARK(ScaledClientDiary)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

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
