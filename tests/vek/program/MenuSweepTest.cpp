// Every command of the main window's menus and toolbar, one run of the program each, on a fresh home folder and on
// the demonstration dataset: each run ends with exit code 0 and without an error trap, and no command opens a screen
// that is not connected. The commands that only say they have no command (or that the help file is not installed)
// are listed by menu, and so are those that showed nothing at all.

#include "tests/support/TestSupport.h"
#include "tests/vek/support/ProgramEnvironment.h"
#include "tests/vek/support/ProgramFile.h"
#include "tests/vek/support/QtPrint.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <memory>

namespace {

const QString Answers = QStringLiteral("Update Financials=7,Backup Data=7");

struct TItem {
    QString Menu;
    QString Name;
    QString Path;
};

struct TRun {
    TItem Item;
    bool Demo = false;
    // The number boxes of every dialog the run cancels are swept first (VEK_SCRIPTED_SWEEP).
    bool Sweep = false;
    // The PATH of the run's environment (where the program looks for a calculator program); empty: the test's own.
    QString Path;
    std::unique_ptr<QTemporaryDir> Home;
    std::unique_ptr<QProcess> Process;
    std::unique_ptr<TStartedProgram> Started;
    QDeadlineTimer Deadline;
    bool TimedOut = false;
    int ExitCode = -1;
    // Why the run died (a signal, a core left); empty when it ended by itself.
    QString Death;
    QStringList Lines;
};

QStringList ReadLines(const QString &File)
{
    QFile file(File);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The registries of a run live in its home folder, so that runs side by side never share one: the machine's is
// the installation's copy, the user's is made by the run's start.
QProcessEnvironment Environment(const QString &Home)
{
    QProcessEnvironment env = ProgramEnvironment(Home, Answers);
    env.insert(QStringLiteral("VEK_REGISTRY_DIR"), Home + QStringLiteral("/registry"));
    return env;
}

void Start(TRun &Run, const QString &Prepared)
{
    Run.Home = std::make_unique<QTemporaryDir>();
    TestSupport::CopyTree(Prepared, Run.Home->path());
    Run.Process = std::make_unique<QProcess>();
    QProcessEnvironment env = Environment(Run.Home->path());
    env.insert(QStringLiteral("VEK_SCRIPTED_COMMANDS"),
               (Run.Demo ? QStringLiteral("DemoSwitch,") : QString()) + Run.Item.Name);
    if (!Run.Path.isEmpty())
        env.insert(QStringLiteral("PATH"), Run.Path);
    if (Run.Sweep)
        env.insert(QStringLiteral("VEK_SCRIPTED_SWEEP"), QStringLiteral("1"));
    Run.Process->setProcessEnvironment(env);
    // A file, not a pipe: nobody reads while many runs go at once.
    Run.Process->setStandardErrorFile(Run.Home->filePath(QStringLiteral("run.txt")));
    Run.Process->setStandardOutputFile(QProcess::nullDevice());
    Run.Process->start(ProgramFile(), {QStringLiteral("/nosplash")});
    Run.Started = std::make_unique<TStartedProgram>(*Run.Process);
    Run.Deadline = QDeadlineTimer(120000);
}

bool Finish(TRun &Run)
{
    if (Run.Process->state() != QProcess::NotRunning && !Run.Process->waitForFinished(5)) {
        if (!Run.Deadline.hasExpired())
            return false;
        Run.TimedOut = true;
        Run.Process->kill();
        Run.Process->waitForFinished(5000);
    }
    Run.ExitCode = Run.Process->exitStatus() == QProcess::NormalExit ? Run.Process->exitCode() : -1;
    if (!Run.TimedOut)
        Run.Death = Run.Started->Death(*Run.Process);
    Run.Lines = ReadLines(Run.Home->filePath(QStringLiteral("run.txt")));
    Run.Process.reset();
    Run.Home.reset();
    return true;
}

// Runs them all, a few at a time: twice as many as there are cores, since a run waits for its disk writes part of
// the time, but never so many that their home folders crowd the disk.
void RunAll(std::vector<TRun> &Runs, const QString &Prepared)
{
    const int parallel = qBound(2, QThread::idealThreadCount() * 2, 8);
    size_t next = 0;
    std::vector<TRun *> running;
    while (next < Runs.size() || !running.empty()) {
        while (next < Runs.size() && int(running.size()) < parallel) {
            Start(Runs[next], Prepared);
            running.push_back(&Runs[next++]);
        }
        std::erase_if(running, [](TRun *Run) { return Finish(*Run); });
    }
}

// The lines the command itself wrote: after the switch to the demonstration data, up to its "Command:" line.
QStringList CommandLines(const TRun &Run)
{
    QStringList lines;
    bool started = false;
    for (const QString &line : Run.Lines) {
        if (!started) {
            started = Run.Demo ? line.startsWith(QStringLiteral("Command: DemoSwitch "))
                               : line.startsWith(QStringLiteral("Main window shown after "));
            continue;
        }
        if (line.startsWith(QStringLiteral("Command: ")))
            break;
        if (line.startsWith(QStringLiteral("Message: ")) || line.startsWith(QStringLiteral("Dialog: ")) ||
            line.startsWith(QStringLiteral("Shown: ")) || line.startsWith(QStringLiteral("Trap: ")) ||
            line.startsWith(QStringLiteral("Tip: ")))
            lines << line;
    }
    return lines;
}

// The notes of a command that does nothing else: an item without a command, a help topic without the help file, a
// screen the program does not connect.
const QString NoCommand = QStringLiteral(" is a menu item without a command.");
const QString NoHelpFile = QStringLiteral(" opens the help file, which is not installed with this program.");
const QString NotConnected = QStringLiteral(" is not available in this program.");

// The README's list of what this system does not do, its lines joined.
QString NotDoneList()
{
    QFile file(TestSupport::SourcePath(QStringLiteral("README.md")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype start = text.indexOf(QStringLiteral("\n## What it does not do"));
    if (start < 0)
        return {};
    const qsizetype end = text.indexOf(QStringLiteral("\n## "), start + 1);
    return text.mid(start, end < 0 ? -1 : end - start).simplified();
}

// The list names the command Path ("submenu > caption"): its caption in double quotes, alone or after its submenus.
bool NamedIn(const QString &List, const QString &Path)
{
    const QStringList parts = Path.split(QStringLiteral(" > "));
    for (qsizetype i = 0; i < parts.size(); ++i)
        if (List.contains(QLatin1Char('"') + parts.mid(i).join(QStringLiteral(" > ")) + QLatin1Char('"')))
            return true;
    return false;
}

bool OnlySays(const QStringList &Lines, const QString &Note)
{
    if (Lines.isEmpty())
        return false;
    for (const QString &line : Lines)
        if (!(line.startsWith(QStringLiteral("Message: ")) && line.contains(Note)))
            return false;
    return true;
}

bool OnlyNotAvailable(const QStringList &Lines)
{
    return OnlySays(Lines, NoCommand) || OnlySays(Lines, NoHelpFile) || OnlySays(Lines, NotConnected);
}

QList<TItem> Items(const QStringList &Lines, const QString &After)
{
    // "Item: menu | name | path", in the block that follows the line starting with After.
    QList<TItem> items;
    bool inBlock = After.isEmpty();
    for (const QString &line : Lines) {
        if (!inBlock) {
            inBlock = line.startsWith(After);
            continue;
        }
        if (!line.startsWith(QStringLiteral("Item: "))) {
            if (!items.isEmpty())
                break;
            continue;
        }
        const QStringList parts = line.mid(6).split(QStringLiteral(" | "));
        if (parts.size() == 3)
            items.append({parts[0], parts[1], parts[2]});
    }
    return items;
}

QString ByMenu(const std::vector<TRun> &Runs, const std::function<bool(const TRun &)> &Take)
{
    QMap<QString, QStringList> menus;
    int count = 0;
    for (const TRun &run : Runs)
        if (Take(run)) {
            menus[run.Item.Menu] << run.Item.Path + QStringLiteral(" (") + run.Item.Name + QLatin1Char(')');
            ++count;
        }
    QString text;
    QTextStream out(&text);
    out << count << " commands\n";
    for (auto it = menus.cbegin(); it != menus.cend(); ++it) {
        out << "  " << it.key() << ":\n";
        for (const QString &item : it.value())
            out << "    " << item << '\n';
    }
    return text;
}

// One first start, running Commands, makes in Prepared the home folder that every run starts from; its transcript
// in Lines.
void Prepare(const QTemporaryDir &Prepared, const QString &Commands, QStringList &Lines)
{
    QDir(Prepared.path()).mkpath(QStringLiteral("registry"));
    ASSERT_TRUE(QFile::copy(QFileInfo(ProgramFile()).dir().filePath(QStringLiteral("registry-machine.db")),
                            Prepared.filePath(QStringLiteral("registry/registry-machine.db"))));
    QProcess first;
    QProcessEnvironment env = Environment(Prepared.path());
    env.insert(QStringLiteral("VEK_SCRIPTED_COMMANDS"), Commands);
    first.setProcessEnvironment(env);
    first.start(ProgramFile(), {QStringLiteral("/nosplash")});
    const TStartedProgram started(first);
    ASSERT_TRUE(first.waitForFinished(180000));
    Lines = QString::fromLocal8Bit(first.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(started.Death(first), QString()) << Lines.join(u'\n').toStdString();
    ASSERT_EQ(first.exitCode(), 0) << Lines.join(u'\n').toStdString();
    // The user's registry names the folders of this home (documents, aliases); each run's start makes its own.
    ASSERT_TRUE(QFile::remove(Prepared.filePath(QStringLiteral("registry/registry-user.db"))));
}

// The calculator's menu item and its tool bar button (F3).
const QStringList CalculatorCommands = {QStringLiteral("NumericCalculator1"), QStringLiteral("Calculator")};

// A stand-in calculator program in Folder, under the name the program looks for first: it ends at once. Its path.
QString StandInCalculator(const QTemporaryDir &Folder)
{
    return WriteStandIn(Folder.filePath(QStringLiteral("gnome-calculator")), "exit 0");
}

TEST(MenuSweep, EveryCommandOnAFreshHomeAndOnTheDemonstrationDataEndsWithoutATrap)
{
    // One first start makes the home folder that every run starts from, and lists the commands on both datasets.
    QTemporaryDir prepared;
    QStringList firstLines;
    ASSERT_NO_FATAL_FAILURE(Prepare(prepared, QStringLiteral("@list,DemoSwitch,@list"), firstLines));
    const QList<TItem> main = Items(firstLines, QStringLiteral("Main window shown after "));
    const QList<TItem> demo = Items(firstLines, QStringLiteral("Command: DemoSwitch "));
    // The menus of a user's program: far more than a handful, the main ones among them.
    ASSERT_GT(main.size(), 100) << firstLines.join(u'\n').toStdString();
    ASSERT_GT(demo.size(), 100) << firstLines.join(u'\n').toStdString();
    const auto has = [](const QList<TItem> &Items, const QString &Name) {
        return std::any_of(Items.begin(), Items.end(), [&](const TItem &I) { return I.Name == Name; });
    };
    // The individual animals' menu too: livestock and its animals are on in a new installation.
    for (const char *name : {"PaddockActivitiesDiary1", "Selectaclient1", "Customise", "About1", "GPD", "SARecord"})
        EXPECT_TRUE(has(main, QString::fromLatin1(name))) << name;
    EXPECT_TRUE(has(demo, QStringLiteral("DemoSwitch")));

    // Whatever calculator programs the machine has, the runs find a stand-in first: a command that starts another
    // program answers with it.
    QTemporaryDir tools;
    const QString calculator = StandInCalculator(tools);
    std::vector<TRun> runs;
    for (const auto &[items, onDemo] : {std::pair{main, false}, std::pair{demo, true}})
        for (const TItem &item : items) {
            TRun &run = runs.emplace_back();
            run.Item = item;
            run.Demo = onDemo;
            run.Path = tools.path() + u':' + qEnvironmentVariable("PATH");
        }
    RunAll(runs, prepared.path());

    for (const TRun &run : runs) {
        const QString where = run.Item.Path + QStringLiteral(" (") + run.Item.Name +
                              (run.Demo ? QStringLiteral(", demonstration data)") : QStringLiteral(")"));
        const QString all = run.Lines.join(u'\n');
        EXPECT_FALSE(run.TimedOut) << where.toStdString() << '\n' << all.toStdString();
        EXPECT_EQ(run.Death, QString()) << where.toStdString() << '\n' << all.toStdString();
        EXPECT_EQ(run.ExitCode, 0) << where.toStdString() << '\n' << all.toStdString();
        QStringList traps;
        for (const QString &line : run.Lines)
            if (line.startsWith(QStringLiteral("Trap:")))
                traps << line;
        EXPECT_EQ(traps, QStringList()) << where.toStdString();
        // The command ran and the window was closed through the normal close.
        EXPECT_TRUE(std::any_of(run.Lines.begin(), run.Lines.end(),
                                [&](const QString &L) {
                                    return L.startsWith(QStringLiteral("Command: ") + run.Item.Name +
                                                        QStringLiteral(" -> "));
                                }))
            << where.toStdString() << '\n' << all.toStdString();
    }

    // The calculator's menu item and tool bar button (F3) start the calculator program found, and say so.
    int calculatorRuns = 0;
    for (const TRun &run : runs)
        if (CalculatorCommands.contains(run.Item.Name)) {
            ++calculatorRuns;
            EXPECT_TRUE(CommandLines(run).contains(QStringLiteral("Shown: program ") + calculator))
                << run.Item.Path.toStdString() << '\n' << run.Lines.join(u'\n').toStdString();
        }
    EXPECT_EQ(calculatorRuns, 4);

    // No command does nothing, but for those whose own rules say so: the toolbar's option boxes only repaint (their
    // drop-downs carry the commands), the date shift does nothing outside the maker's acceptance-test mode, and the
    // switch to the main dataset finds it open already.
    const QStringList quiet = {QStringLiteral("TestResults"), QStringLiteral("btnBackupRestore"),
                               QStringLiteral("btnHelpMenu"), QStringLiteral("SetDemoDates1")};
    for (const TRun &run : runs) {
        if (!CommandLines(run).isEmpty())
            continue;
        EXPECT_TRUE(quiet.contains(run.Item.Name) ||
                    (!run.Demo && run.Item.Name == QLatin1String("ReturnToMainDataset1")))
            << run.Item.Path.toStdString() << " (" << run.Item.Name.toStdString() << (run.Demo ? ", demo" : "")
            << ") shows nothing";
    }

    // Every screen a command opens is connected: none says only that it is not available.
    for (const TRun &run : runs)
        EXPECT_FALSE(std::any_of(run.Lines.begin(), run.Lines.end(),
                                 [](const QString &L) { return L.contains(NotConnected); }))
            << run.Item.Path.toStdString() << " (" << run.Item.Name.toStdString() << (run.Demo ? ", demo" : "")
            << ") opens a screen that is not connected";

    // A command with nothing behind it is one this system leaves out on purpose: the README's list of what it does
    // not do names each.
    const QString notDone = NotDoneList();
    ASSERT_TRUE(notDone.contains(QStringLiteral("is a menu item without a command"))) << notDone.toStdString();
    for (const TRun &run : runs) {
        const QStringList lines = CommandLines(run);
        if (std::any_of(lines.begin(), lines.end(), [](const QString &L) {
                return L.startsWith(QStringLiteral("Message: ")) &&
                       (L.contains(NoCommand) || L.contains(QStringLiteral("This function is not part of ")));
            })) {
            EXPECT_TRUE(NamedIn(notDone, run.Item.Path))
                << run.Item.Menu.toStdString() << " > " << run.Item.Path.toStdString() << " ("
                << run.Item.Name.toStdString() << (run.Demo ? ", demo" : "") << ")" << NoCommand.toStdString()
                << " The README's \"What it does not do\" does not name it:\n"
                << lines.join(u'\n').toStdString();
        }
    }

    const auto notAvailable = [](const TRun &Run) { return OnlyNotAvailable(CommandLines(Run)); };
    const auto silent = [](const TRun &Run) { return CommandLines(Run).isEmpty(); };
    std::cout << "Not available, fresh home folder: "
              << ByMenu(runs, [&](const TRun &R) { return !R.Demo && notAvailable(R); }).toStdString()
              << "Not available, demonstration data: "
              << ByMenu(runs, [&](const TRun &R) { return R.Demo && notAvailable(R); }).toStdString()
              << "Showing nothing, fresh home folder: "
              << ByMenu(runs, [&](const TRun &R) { return !R.Demo && silent(R); }).toStdString()
              << "Showing nothing, demonstration data: "
              << ByMenu(runs, [&](const TRun &R) { return R.Demo && silent(R); }).toStdString();
}

// Every dialog a command of the demonstration data opens is swept before it is cancelled, and so is each dialog its
// Add, New and Edit buttons (and those of a docked screen the command opens) open: "-2", "1e300" and "abc"
// typed into each number box, "31/02/2026" into each date box, each left by Tab. No box drops a character or shows
// another day without a word, none that refused a value lets its window be stored by OK, and no error trap opens.
TEST(MenuSweep, EveryNumberAndDateBoxOfTheWindowsItOpensKeepsOrRefusesWhatIsTyped)
{
    QTemporaryDir prepared;
    QStringList firstLines;
    ASSERT_NO_FATAL_FAILURE(Prepare(prepared, QStringLiteral("DemoSwitch,@list"), firstLines));
    const QList<TItem> demo = Items(firstLines, QStringLiteral("Command: DemoSwitch "));
    ASSERT_GT(demo.size(), 100) << firstLines.join(u'\n').toStdString();
    QTemporaryDir tools;
    const QString calculator = StandInCalculator(tools);
    std::vector<TRun> runs;
    for (const TItem &item : demo) {
        TRun &run = runs.emplace_back();
        run.Item = item;
        run.Demo = true;
        run.Sweep = true;
        run.Path = tools.path() + u':' + qEnvironmentVariable("PATH");
    }
    RunAll(runs, prepared.path());
    int swept = 0, refused = 0;
    for (const TRun &run : runs) {
        const std::string where = QString(run.Item.Path + QStringLiteral(" (") + run.Item.Name + u')').toStdString();
        EXPECT_FALSE(run.TimedOut) << where;
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << where;
        for (const QString &line : Matching(run.Lines, QStringLiteral("Sweep: "))) {
            ++swept;
            refused += line.endsWith(QStringLiteral("-> refused")) ? 1 : 0;
            EXPECT_FALSE(line.contains(QStringLiteral("-> changed to")) || line.contains(QStringLiteral("but shows")) ||
                         line.contains(QStringLiteral("date became")) ||
                         line.contains(QStringLiteral("stored after its refusal")))
                << where << '\n' << line.toStdString();
        }
    }
    // What took a negative or a huge number without a word, for the record: boxes whose columns allow them.
    QStringList taken;
    for (const TRun &run : runs)
        for (const QString &line : Matching(run.Lines, QStringLiteral("Sweep: ")))
            if (line.endsWith(QStringLiteral("-> taken")) && !line.contains(QStringLiteral("'abc'")))
                taken << line;
    taken.removeDuplicates();
    std::cout << swept << " boxes swept, " << refused << " refusals; taken without a word:\n"
              << taken.join(u'\n').toStdString() << '\n';
    // The sweep reached the boxes, those of the dialogs behind the Add, New and Edit buttons too (some 110 in all),
    // and the rule refused there.
    EXPECT_GT(swept, 90);
    EXPECT_GT(refused, 60);
}

// On a machine without a calculator program, the calculator's menu item and tool bar button open the program's own
// calculator window, on a fresh home and on the demonstration data, and start nothing.
TEST(MenuSweep, TheCalculatorIsTheProgramsOwnWindowWhereNoCalculatorProgramIsOnThePath)
{
    QTemporaryDir prepared, nothing;
    QStringList firstLines;
    ASSERT_NO_FATAL_FAILURE(Prepare(prepared, QString(), firstLines));
    std::vector<TRun> runs;
    for (const bool demo : {false, true})
        for (const QString &command : CalculatorCommands) {
            TRun &run = runs.emplace_back();
            run.Item.Name = command;
            run.Demo = demo;
            run.Path = nothing.path();
        }
    RunAll(runs, prepared.path());
    for (const TRun &run : runs) {
        const std::string all = run.Item.Name.toStdString() + (run.Demo ? ", demonstration data\n" : ", fresh home\n") +
                                run.Lines.join(u'\n').toStdString();
        EXPECT_FALSE(run.TimedOut) << all;
        EXPECT_EQ(run.Death, QString()) << all;
        EXPECT_EQ(run.ExitCode, 0) << all;
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all;
        EXPECT_EQ(CommandLines(run), QStringList({QStringLiteral("Shown: window TCalculator")})) << all;
    }
}

} // namespace
