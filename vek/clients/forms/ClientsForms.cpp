/*
 * Connects the client switch, the validation and the multi-client commands to the main window, the
 * farm map and the progress window through the registry. Register only stores callbacks; they run
 * later, during a switch or validation, and look up the main window at each call, so it need not
 * exist yet when Register runs.
 */
#include "vek/clients/forms/ClientsForms.h"

#include "lib/ovcont/ovProgress.h"
#include "vek/base/Progress.h"
#include "vek/base/Registry.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/base/widgets/ProgressForm.h"
#include "vek/clients/ClientSwitch.h"
#include "vek/clients/Validation.h"
#include "vek/clients/forms/MultiClientCommands.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/farmmap/FarmMap.h"

#include <QLabel>
#include <QWidget>

namespace ClientsForms {
namespace {

// Work runs inside the window's modal loop. Each new text is a report of the window's, which lets the user's Abort
// through as the progress object's cancel.
void ShowProgress(const QString &Caption, const QString &Text, TProgress &Progress, std::function<void()> Work)
{
    // Progress and Work are captured by reference, which holds only because the modal call lasts
    // until the work has ended.
    ovProgress::OpenProgress(Caption, Text, 0, [&Progress, &Work] {
        ProgressForm::FollowProgress(&Progress, ovProgress::GetProgressBarControl());
        const QMetaObject::Connection reports =
            QObject::connect(&Progress, &TProgress::textChanged, [&Progress](const QString &Now) {
                try {
                    ovProgress::UpdateProgress(Now);
                } catch (...) {
                    // An exception must not pass through a Qt signal, so the abort is turned into
                    // a cancel that the work can notice.
                    Progress.cancel();
                }
            });
        try {
            Work();
        } catch (...) {
            // The connection has no receiver to end it. Left in place, it would send later texts
            // of Progress to a window already gone, so both ways out disconnect it.
            QObject::disconnect(reports);
            throw;
        }
        QObject::disconnect(reports);
        ovProgress::CloseProgress();
    });
}

} // namespace

void Register()
{
    MultiClientCommands::RegisterMultiClientCommands();
    // The multi-client commands save, close and reopen the farm map around a switch.
    auto &hooks = Registry::Entry<MultiClientCommands::TMultiClientCommandHooks>();
    hooks.AskSaveMapChanges = [] { FarmMap::AskSaveMapChanges(); };
    hooks.CloseFarmMapView = [](bool ClearMainPanel) { FarmMap::CloseFarmMapView(ClearMainPanel); };
    hooks.PrepareVEKMapping = [] { FarmMap::PrepareVEKMapping(); };

    Registry::Entry<MultiClient::TSwitchScreens>().ClearMainPanel = [] {
        if (Global::MainForm())
            Global::SetMainPanel(nullptr);
    };
    MultiClient::TValidationScreens &validation = Registry::Entry<MultiClient::TValidationScreens>();
    validation.EnableMainWindow = [](bool Enabled) {
        QWidget *window = Global::MainForm();
        if (window)
            window->setEnabled(Enabled);
        return window != nullptr;
    };
    validation.ShowProgress = &ShowProgress;
}

} // namespace ClientsForms
