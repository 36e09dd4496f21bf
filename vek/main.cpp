// The program: the start-up, then the main window and the message loop.

#include "vek/StartupServices.h"
#include "vek/paddocks/forms/PdkYearView.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/shell/GPDiary.h"
#include "vek/base/Errors.h"
#include "vek/shell/FormTerminology.h"
#include "vek/shell/Initialise.h"
#include "vek/shell/ScafoldForm.h"
#include "vek/shell/ScriptedAnswers.h"
#include "vek/shell/ShellHooks.h"
#include "vek/base/VekMessage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>

namespace {

// A scripted run (see ScriptedAnswers.h) reports when the main window is up, runs the menu commands that
// VEK_SCRIPTED_COMMANDS names (comma-separated action names, each reported with the window caption after it), and
// with VEK_EXIT_WHEN_SHOWN set closes the window again through the normal close once the dialog script is done.
// VEK_SCREENSHOT names a PNG file the window is saved to before closing; with "%1" in it, also after each command
// (%1: 0 before the first, then its number).
void ScriptedRun(TScafoldForm *Form, const QElapsedTimer &Clock)
{
    QTimer::singleShot(0, Form, [Form, Clock] {
        QTextStream(stderr) << "Main window shown after " << Clock.elapsed() << " ms: " << Form->windowTitle()
                            << '\n';
        const QString screenshot = qEnvironmentVariable("VEK_SCREENSHOT");
        const auto shot = [&](int Step) {
            if (!screenshot.isEmpty())
                Form->grab().save(screenshot.contains(QStringLiteral("%1")) ? screenshot.arg(Step) : screenshot);
        };
        shot(0);
        int step = 0;
        for (const QString &command :
             qEnvironmentVariable("VEK_SCRIPTED_COMMANDS").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            Form->RunUserCommand(command.trimmed());
            QTextStream(stderr) << "Command: " << command.trimmed() << " -> " << Form->windowTitle() << '\n';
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
            Form->close();
        });
        waiting->start(100);
    });
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VEK"));
    ShellHooks::InstallShellHooks();
    const bool scripted = ScriptedAnswers::InstallFromEnvironment();
    StartupServices::Connect();
    int result = 0;
    try {
        if (Initialise::Init()) {
            // From the main window's creation on, its terminology hook takes the start-up's place.
            FormTerminology::InstallFormTerminologyHook(true);
            // The window shows itself, maximised, and runs its start (options, tips, reminders).
            auto *form = new TScafoldForm();
            form->setAttribute(Qt::WA_DeleteOnClose);
            StartupServices::ConnectMainWindow(form);
            if (scripted)
                ScriptedRun(form, clock);
            result = app.exec();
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
