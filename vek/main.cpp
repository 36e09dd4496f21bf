// The program: the start-up, then the main window and the message loop.

#include "vek/StartupServices.h"
#include "platform/db/AttachmentHold.h"
#include "vek/paddocks/forms/PdkYearView.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Registry.h"
#include "platform/rtl/ProgramClock.h"
#include "platform/rtl/ProgramHeap.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/shell/GPDiary.h"
#include "vek/base/Errors.h"
#include "vek/shell/FormTerminology.h"
#include "vek/shell/Initialise.h"
#include "vek/shell/ScafoldForm.h"
#include "vek/shell/OptionBox97.h"
#include "vek/shell/ScriptedAnswers.h"
#include "vek/shell/ScriptedMenus.h"
#include "vek/base/Screens.h"
#include "vek/shell/ShellHooks.h"
#include "vek/shell/StandardIcons.h"
#include "vek/shell/VekApplication.h"
#include "vek/base/VekMessage.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTextStream>
#include <QTimer>
#include <QToolBar>

#include <sys/resource.h>

#include <cmath>
#include <memory>

namespace {

QString WidgetName(const QWidget *Widget)
{
    return Widget->objectName().isEmpty() ? QString::fromLatin1(Widget->metaObject()->className())
                                          : Widget->objectName();
}

// The commands a user can choose now, one line each: "menu | action name | captions down to it". Items of
// hidden or disabled menus, separators and sub-menu openers are left out; a toolbar button's drop-down items are
// listed when they are the window's own items (not copies of a menu's).
QStringList Commands(TScafoldForm *Form)
{
    QStringList lines;
    const QStringList own = Form->ItemNames();
    const auto walk = [&](auto &&Self, const QString &Top, const QString &Path,
                          const QList<QAction *> &Actions) -> void {
        for (QAction *action : Actions) {
            if (action->isSeparator() || !action->isVisible() || !action->isEnabled())
                continue;
            const QString caption = ScafoldCommands::PlainCaption(action->text());
            const QString path = Path.isEmpty() ? caption : Path + QStringLiteral(" > ") + caption;
            if (action->menu())
                Self(Self, Top, path, action->menu()->actions());
            else if (own.contains(action->objectName()))
                lines << Top + QStringLiteral(" | ") + action->objectName() + QStringLiteral(" | ") + path;
        }
    };
    for (QAction *top : Form->menuBar()->actions())
        if (top->menu() && top->isVisible() && top->isEnabled())
            walk(walk, ScafoldCommands::PlainCaption(top->text()), QString(), top->menu()->actions());
    for (QAction *button : Form->ToolbarPanel()->actions()) {
        if (!button->isVisible() || !button->isEnabled())
            continue;
        const QString caption = button->toolTip();
        lines << QStringLiteral("Toolbar | ") + button->objectName() + QStringLiteral(" | ") + caption;
        if (TOptionBox97 *box = Form->OptionBox(button->objectName()); box && box->DropDownMenu())
            walk(walk, QStringLiteral("Toolbar"), caption, box->DropDownMenu()->actions());
    }
    return lines;
}

// The window's copies of Item on its menu bar (the quality-assurance records copy the items of a pop-up): the same
// caption, tag and help topic.
QList<QAction *> CopiesOf(TScafoldForm *Form, QAction *Item)
{
    QList<QAction *> copies;
    const auto walk = [&](auto &&Self, QMenu *Menu) -> void {
        for (QAction *action : Menu->actions()) {
            if (action->menu())
                Self(Self, action->menu());
            else if (action != Item && action->text() == Item->text() &&
                     action->property("Tag") == Item->property("Tag") &&
                     action->property("HelpContext") == Item->property("HelpContext"))
                copies << action;
        }
    };
    for (QAction *top : Form->menuBar()->actions())
        if (top->menu())
            walk(walk, top->menu());
    return copies;
}

void ListCommands(TScafoldForm *Form)
{
    QTextStream out(stderr);
    for (const QString &line : Commands(Form))
        out << "Item: " << line << '\n';
}

// What a command may change that a user sees: the windows, the docked view, the caption and the commands on offer;
// taken before it, so that the run can tell a command that did something from a silent one.
struct TShowing {
    explicit TShowing(TScafoldForm *Form)
        : Docked(Global::MainPanel()), Caption(Form->windowTitle()), Items(Commands(Form))
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible())
                Windows << window;
    }
    // "Shown:" lines for what is new now.
    void ReportChanges(TScafoldForm *Form) const
    {
        QTextStream out(stderr);
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible() && !Windows.contains(window))
                out << "Shown: window " << WidgetName(window) << '\n';
        if (QWidget *panel = Global::MainPanel(); panel && panel != Docked)
            out << "Shown: docked " << WidgetName(Global::MainPanelHome() ? Global::MainPanelHome()->window() : panel)
                << '\n';
        if (Form->windowTitle() != Caption)
            out << "Shown: caption " << Form->windowTitle() << '\n';
        if (Commands(Form) != Items)
            out << "Shown: menus changed\n";
    }

    const QWidget *Docked;
    QString Caption;
    QStringList Items;
    QList<QPointer<QWidget>> Windows;
};

// The processor time of this process so far, its loading before main included, in whole milliseconds.
long ProcessCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000L +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000L;
}

// A scripted run (see ScriptedAnswers.h) reports when the main window is up (the time since main began and the
// process's processor time, loading included), runs the menu commands that
// VEK_SCRIPTED_COMMANDS names (comma-separated action names, each chosen from its menu or tool bar button as the user
// chooses it and reported with the window caption after it, or with why it could not be chosen), and
// with VEK_EXIT_WHEN_SHOWN set closes the window again through the normal close once the dialog script is done (a
// refused close is reported and tried once more). VEK_SCREENSHOT names a PNG file the
// window is saved to before closing; with "%1" in it, also after each command (%1: 0 before the first, then its
// number). After each command, "Shown:" lines say what it changed (TShowing), and "Shown: program <path>" another
// program it started in place of a window of its own (a calculator program found on the system). The command
// "@list" lists the commands a user can choose at that point ("Item: " lines); after "@" window steps, "Closed:" lines
// name the windows they closed. With VEK_TIME_COMMANDS set, a menu command's window is
// painted once it returns and "Command shown after N ms: name" gives the time from its start (the benchmarks').
void ScriptedRun(TScafoldForm *Form, const QElapsedTimer &Clock)
{
    // Said as the other program is started, so that one that ends at once is reported too.
    QObject::connect(Form, &TScafoldForm::OutsideProgramStarted, Form, [](const QString &Program) {
        QTextStream(stderr) << "Shown: program " << Program << '\n';
    });
    QTimer::singleShot(0, Form, [Form, Clock] {
        QTextStream(stderr) << "Main window shown after " << Clock.elapsed() << " ms (processor " << ProcessCpuMs()
                            << " ms): " << Form->windowTitle() << '\n';
        ScriptedAnswers::RestartEntryWait();
        const QString screenshot = qEnvironmentVariable("VEK_SCREENSHOT");
        const auto shot = [&](int Step) {
            if (!screenshot.isEmpty())
                Form->grab().save(screenshot.contains(QStringLiteral("%1")) ? screenshot.arg(Step) : screenshot);
        };
        ScriptedAnswers::CheckLayout(Form);
        shot(0);
        const bool timed = qEnvironmentVariableIsSet("VEK_TIME_COMMANDS");
        int step = 0;
        for (const QString &command :
             qEnvironmentVariable("VEK_SCRIPTED_COMMANDS").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (command.trimmed() == QLatin1String("@list")) {
                ListCommands(Form);
                continue;
            }
            if (command.trimmed().startsWith(QLatin1Char('@'))) {
                QList<QPointer<QWidget>> shown;
                for (QWidget *window : QApplication::topLevelWidgets())
                    if (window->isVisible())
                        shown << window;
                ScriptedAnswers::RunWindowSteps(command.trimmed().mid(1));
                // A window the steps closed (a key, a button) is said, so a run can tell it went.
                for (const QPointer<QWidget> &window : std::as_const(shown))
                    if (!window || !window->isVisible())
                        QTextStream(stderr) << "Closed: window "
                                            << (window ? WidgetName(window) : QStringLiteral("(deleted)")) << '\n';
            } else {
                const TShowing before(Form);
                QElapsedTimer took;
                took.start();
                const QString name = command.trimmed();
                QAction *action = Form->Item(name);
                if (!action)
                    action = Form->findChild<QAction *>(name);
                const QPointer<TScafoldForm> alive(Form);
                // Chosen from the menus or the tool bar, as the user chooses it.
                QString refused =
                    action ? ScriptedMenus::ChooseAction(Form, action) : QStringLiteral("no command ") + name;
                // An item a person reaches only through its copy on another menu is chosen there.
                if (!refused.isEmpty() && action && alive && Form->isVisible())
                    for (QAction *copy : CopiesOf(Form, action))
                        if (ScriptedMenus::ChooseAction(Form, copy).isEmpty()) {
                            refused.clear();
                            break;
                        }
                // A command that closes the main window (Exit) ends the commands.
                if (!alive || !Form->isVisible()) {
                    QTextStream(stderr) << "Command: " << name << " -> the main window closed\n";
                    return;
                }
                if (timed) {
                    // What the command left showing is painted before the time is taken.
                    Form->repaint();
                    QTextStream(stderr) << "Command shown after " << took.elapsed() << " ms: " << command.trimmed()
                                        << '\n';
                }
                before.ReportChanges(Form);
                ScriptedAnswers::SweepOpenersOf(Global::MainPanel());
                QTextStream(stderr) << "Command: " << name << " -> "
                                    << (refused.isEmpty() ? Form->windowTitle() : QStringLiteral("failed: ") + refused)
                                    << '\n';
            }
            ScriptedAnswers::CheckLayout(Form);
            shot(++step);
        }
        if (!qEnvironmentVariableIsSet("VEK_EXIT_WHEN_SHOWN"))
            return;
        // The dialog script runs on after the commands (a docked form's entries, the dialogs they open).
        auto *waiting = new QTimer(Form);
        QObject::connect(waiting, &QTimer::timeout, Form, [Form, waiting] {
            if (ScriptedAnswers::DialogsPending() || QApplication::activeModalWidget())
                return;
            waiting->stop();
            const QPointer<TScafoldForm> form(Form);
            // A close the user refuses (Cancel on a question) is reported and tried once more.
            if (!form->close() && form) {
                QTextStream(stderr) << "Close refused\n";
                form->close();
            }
        });
        waiting->start(100);
    });
}

// The program's switch Name among the arguments ("/ddfall" or "ddfall", without regard to case), as the start-up
// reads its switches.
bool HasSwitch(int argc, char *argv[], const char *Name)
{
    for (int i = 1; i < argc; ++i) {
        QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(QLatin1Char('/')))
            argument = argument.mid(1);
        if (argument.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// An unattended run (/ddfall, a validation started by a script or a schedule) waits for no one: what a box or the
// error trap would have shown goes to standard error, a box answered as its default button answers and the trap
// as Ignore, so that the run goes on to the next database and ends by itself.
void InstallUnattended()
{
    const auto line = [](QString Text) {
        return Text.replace(QLatin1Char('\r'), QString()).replace(QLatin1Char('\n'), QStringLiteral(" / "));
    };
    VekMessage::SetPresenter([line](const VekMessage::TMessageRequest &Request) {
        const int answer = Request.Buttons == VekMessage::TMsgButtons::OK ? int(VekMessage::mrYes) : Request.DefaultResult;
        QTextStream(stderr) << "Message: " << line(Request.Caption) << " | " << line(Request.Heading) << " | "
                            << line(Request.Text) << " -> " << answer << '\n';
        return answer;
    });
    Errors::SetPresenter([line](const Errors::TErrorTrapRequest &Request) {
        QTextStream(stderr) << "Trap: " << line(Request.Routine) << " | " << line(Request.Message) << '\n';
        return int(Errors::trIgnore);
    });
}

} // namespace

int main(int argc, char *argv[])
{
    ProgramHeap::Prepare();
    QElapsedTimer clock;
    clock.start();
    // It shows no window either, so it needs no display.
    const bool unattended = HasSwitch(argc, argv, "ddfall");
    if (unattended)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TVekApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VEK"));
    // The standard icons from their pictures as they are first drawn (a proxy of the platform's style).
    QApplication::setStyle(new TStandardIconStyle);
    ShellHooks::InstallShellHooks();
    const bool scripted = ScriptedAnswers::InstallFromEnvironment();
    if (unattended && !scripted)
        InstallUnattended();
    // A scripted run may fix the program's day (VEK_SCRIPTED_TODAY, yyyy-mm-dd), the time of day going on as the
    // machine's: a journey on the demonstration data then finds its season current whatever day it runs on.
    if (const QDate today = QDate::fromString(qEnvironmentVariable("VEK_SCRIPTED_TODAY"), Qt::ISODate);
        scripted && today.isValid())
        Registry::Entry<dbUtil::TClock>() = [start = SysUtils::QDateToDateTime(today)] {
            const TDateTime now = SysUtils::SystemNow();
            return start + (now - std::floor(now));
        };
    StartupServices::Connect();
    int result = 0;
    try {
        // The start-up closes and opens the same databases again and again (each client switch, each validation,
        // the main window's own start): their files stay attached until the main window is made.
        auto hold = std::make_unique<TAttachmentHold>();
        if (Initialise::Init()) {
            // From the main window's creation on, its terminology hook takes the start-up's place.
            FormTerminology::InstallFormTerminologyHook(true);
            // The window shows itself, maximised, and runs its start (options, tips, reminders).
            auto *form = new TScafoldForm();
            form->setAttribute(Qt::WA_DeleteOnClose);
            // Closing the main window ends the program, also while a tool window (the map's checkpoints, say) is
            // still up: the last-window rule alone then kept the program running without its main window.
            QObject::connect(form, &QObject::destroyed, &app, &QCoreApplication::quit);
            StartupServices::ConnectMainWindow(form);
            hold.reset();
            if (scripted)
                ScriptedRun(form, clock);
            result = app.exec();
        } else {
            result = Initialise::ExitCode();
        }
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        VekMessage::ShowMessageBox(QStringLiteral("VEK"), QStringLiteral("Error"),
                                   Errors::ExceptionClassName(std::current_exception()) + QStringLiteral(" : ") +
                                       e.Message(),
                                   VekMessage::mkError, VekMessage::taCenter);
    }
    GPDiary::FreeDiaryForm();
    PdkYearView::FreePdkYearView();
    dbUtil::CloseAllDatabases();
    dBLists::FreeDataModules();
    return result;
}
