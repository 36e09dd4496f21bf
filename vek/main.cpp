// The program: the start-up, then the main window and the message loop.

#include "vek/StartupServices.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/shell/Errors.h"
#include "vek/shell/Initialise.h"
#include "vek/shell/ScafoldForm.h"
#include "vek/shell/ScriptedAnswers.h"
#include "vek/shell/ShellHooks.h"
#include "vek/shell/VekMessage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>

namespace {

// A scripted run (see ScriptedAnswers.h) reports when the main window is up, and with VEK_EXIT_WHEN_SHOWN set
// closes it again through the normal close, with VEK_SCREENSHOT naming a PNG file the window is saved to first.
void ScriptedRun(QWidget *Form, const QElapsedTimer &Clock)
{
    QTimer::singleShot(0, Form, [Form, Clock] {
        QTextStream(stderr) << "Main window shown after " << Clock.elapsed() << " ms: " << Form->windowTitle()
                            << '\n';
        const QString screenshot = qEnvironmentVariable("VEK_SCREENSHOT");
        if (!screenshot.isEmpty())
            Form->grab().save(screenshot);
        if (qEnvironmentVariableIsSet("VEK_EXIT_WHEN_SHOWN"))
            Form->close();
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
            // The window shows itself, maximised, and runs its start (options, tips, reminders).
            auto *form = new TScafoldForm();
            form->setAttribute(Qt::WA_DeleteOnClose);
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
    dbUtil::CloseAllDatabases();
    dBLists::FreeDataModules();
    return result;
}
