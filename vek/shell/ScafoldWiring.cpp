// The main window's own menu commands and what the libraries below reach of it.

#include "vek/shell/ScafoldWiring.h"
#include "vek/shell/ScafoldUtilityCommands.h"

#include "vek/shell/ContactsSearch.h"

#include <QAction>
#include <QDir>
#include <QTextStream>

#include "lib/ovcont/Wwcalc2.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/MailSender.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/MenuCommandNumbers.h"
#include "vek/backup/Backup.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/backup/Restore.h"
#include "vek/backup/pt_Globals.h"
#include "vek/base/Registry.h"
#include "vek/base/Scafold.h"
#include "vek/base/Screens.h"
#include "vek/clients/ClientSwitch.h"
#include "vek/clients/Validation.h"
#include "vek/clients/forms/MultiClientCommands.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/Global.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/farmmap/FarmMap.h"
#include "vek/farmmap/forms/FarmMapView.h"
#include "vek/lists/ConsumableDialogs.h"
#include "vek/lists/RecDeleteServices.h"
#include "vek/reports/ReportServices.h"
#include "vek/shell/ClientFeatures.h"
#include "vek/shell/CompanySettings.h"
#include "vek/shell/EmailSending.h"
#include "vek/shell/FarmFilter.h"
#include "vek/shell/FormTerminology.h"
#include "vek/shell/Initialise.h"
#include "vek/shell/InitialiseSteps.h"
#include "vek/shell/Reminders.h"
#include "vek/shell/ScafoldConfigCommands.h"
#include "vek/shell/ScafoldCommands.h"
#include "vek/shell/ScafoldForm.h"
#include "vek/shell/ScafoldServices.h"
#include "vek/shell/ScafoldStatusBar.h"
#include "vek/shell/ShowTip.h"

namespace ScafoldServices {

// The window is looked up when a command runs, not when it is registered. Registration can
// therefore come before the window exists, and a command run without a window does nothing.
void RegisterScafoldCommands()
{
    Scafold::RegisterMenuCommand(QStringLiteral("NumericCalculator1"), [] {
        if (TScafoldForm *form = ScafoldFormInstance())
            form->ShowCalculator();
    });
    // Goes through close() and so through closeEvent, which asks the same closing questions as the
    // window's own close button.
    Scafold::RegisterMenuCommand(QStringLiteral("EXitfromVEK1"), [] {
        if (TScafoldForm *form = ScafoldFormInstance())
            form->close();
    });
}

} // namespace ScafoldServices

namespace ScafoldWiring {

// Fills the registry entries through which the other modules reach the window and each other's
// services. Most of the functions look up the window or the flags at the moment they are called,
// so this can run before the window is created; it must run before an entry set here is needed.
void Register()
{
    // A stored command number runs the main window's action of that name, with the user's rights checked.
    Registry::Entry<MenuCommandNumbers::TRunCommandNumber>() = [](int Number) {
        TScafoldForm *form = ScafoldFormInstance();
        if (!form)
            return false;
        // Goes through all actions of the window, passing over those without a name, since a
        // number is worked out from the name. The first match is run. True means that an action
        // was found, not that its command succeeded.
        for (QAction *action : form->findChildren<QAction *>())
            if (!action->objectName().isEmpty() && MenuCommandNumbers::NumberOf(action->objectName()) == Number) {
                form->RunUserCommand(action->objectName());
                return true;
            }
        return false;
    };
    // A copy of a main window's menu item (the paddock budget view's budget reports) runs the window's command,
    // with the copy as the item chosen.
    Registry::Entry<Scafold::TCopiedMenuCommand>().Run = [](QAction *Copy, const QString &ActionName) {
        if (TScafoldForm *form = ScafoldFormInstance())
            form->RunUserCommand(ActionName, Copy);
    };
    auto &startup = Registry::Entry<Initialise::TStartupServices>();
    // Force adds vdForceDDF; without it, the validation runs with an empty set of options.
    startup.ValidateGlobalDatabases = [](bool Force) {
        MultiClient::ValidateGlobalDatabases(Force ? TValidateOptions{vdForceDDF} : TValidateOptions{});
    };
    startup.ValidateAllClientDatabases = [](bool Force) {
        const QList<MultiClient::TValidatedDatabase> validated =
            // Run unattended (/ddfall): no progress window, its findings go to standard output.
            MultiClient::ValidateAllClientDatabases(Force ? TValidateOptions{vdForceDDF, vdNoDDFProgressDisplay}
                                                          : TValidateOptions{vdNoDDFProgressDisplay});
        QTextStream out(stdout);
        int failed = 0;
        for (const MultiClient::TValidatedDatabase &database : validated) {
            out << "Validated \"" << database.Name << "\" (" << QDir::toNativeSeparators(database.File)
                << "): " << (database.Problems.isEmpty() ? "passed" : "failed") << '\n';
            // A problem text may span several lines. Indenting its inner line breaks as well keeps
            // the whole text under its database. The text is copied first because replace changes
            // the string it is called on.
            for (const QString &problem : database.Problems)
                out << "  " << QString(problem).replace(QLatin1Char('\n'), QStringLiteral("\n  ")) << '\n';
            failed += database.Problems.isEmpty() ? 0 : 1;
        }
        // With three databases of which one has problems, this reads "3 databases validated, 1
        // failed." Qt::endl also flushes, so the report is written out before the function
        // returns.
        out << validated.size() << (validated.size() == 1 ? " database" : " databases") << " validated, " << failed
            << " failed." << Qt::endl;
        // Finding no database at all counts as a failure too, so a run that checked nothing does
        // not report success.
        return !validated.isEmpty() && failed == 0;
    };
    startup.SwitchToDB = [](int ClientID) {
        // At start-up there is no client to fall back on. A damaged file the user was told of and chose to keep
        // ends the start quietly.
        if (!MultiClient::SwitchToDB(ClientID, {}, {}, nullptr)) {
            // Asked only after the switch has failed. The damage case ends with EAbort, without a
            // further message; any other failure carries the client's ID in its text.
            if (MultiClient::ValidationFoundDamage())
                throw EAbort();
            throw Exception(QStringLiteral("Unable to open the client dataset (ID %1).").arg(ClientID));
        }
    };
    startup.PrepareVEKMapping = [] { FarmMap::PrepareVEKMapping(); };
    startup.CompleteInterruptedRestore = [] { Restore::CompleteInterruptedRestore(); };
    // A backup writes its partial archive beside the archive it makes; the default folder is where a person's
    // backups go.
    startup.RemoveLeftovers = [] { GlobalFileIO::RemoveLeftoversOfDeadRuns({pt_Globals::DefaultBackupFolder()}); };

    // The deletion engines and the consumable dialogs read the main window's feature flags.
    auto &deletions = Registry::Entry<RecDeleteServices::TServices>();
    // These are functions rather than copied values, so a feature flag that changes later is seen
    // at the next call without registering again.
    deletions.UseHorticulture = [] { return ClientFeatures::ClientFlags().UseHorticulture; };
    deletions.UseIAR = [] { return ClientFeatures::ClientFlags().UseIAR; };
    auto &consumables = Registry::Entry<ConsumableDialogs::TClientFlags>();
    consumables.UseHorticulture = [] { return ClientFeatures::ClientFlags().UseHorticulture; };
    consumables.UseCorvalume = [] { return ClientFeatures::ClientFlags().UseCorvalume; };

    Registry::Entry<MultiClient::TSwitchServices>().RefreshFarmFilter = [] { FarmFilter::RefreshFarmFilter(); };
    Registry::Entry<MultiClient::TSwitchServices>().RefreshActiveActivities = [] {
        ListRefresh::LoadDisabledActivities();
    };
    Registry::Entry<FarmFilter::TFarmFilterHooks>().ApplyCottonMenus = [] {
        if (TScafoldForm *form = ScafoldFormInstance())
            form->SetCottonMenuItems();
    };
    // The caption passed in is ignored; the window is only told to show its filter status.
    Registry::Entry<FarmFilter::TFarmFilterHooks>().ShowFilterCaption = [](const QString &) {
        if (TScafoldForm *form = ScafoldFormInstance())
            form->ShowFarmFilterStatus();
    };

    // The services that the main window itself calls when it is shown, closed, switched or asked
    // for the map. The window treats an unset one as missing and goes on, so forgetting one here
    // shows up as a silent omission rather than an error.
    auto &window = Registry::Entry<ScafoldServices::TServices>();
    // Unlike the start-up version above, this one passes the result back and throws nothing of its
    // own when the switch is refused.
    window.SwitchToDB = [](int ClientID, TSwitchOptions Switch, TValidateOptions Validate) {
        return MultiClient::SwitchToDB(ClientID, Switch, Validate, nullptr);
    };
    window.BackupData = [] {
        // Does nothing when no "ShowBackup" screen is registered. As this service is set, the
        // closing query comes here and does not fall back on the menu command.
        if (const ScafoldCommands::TScreen backup = ScafoldCommands::FindScreen(ScafoldCommands::Screen<"ShowBackup">()))
            backup({});
    };
    window.AskSaveMapChanges = [] { return FarmMap::AskSaveMapChanges(); };
    // The farm map window docked in the main panel.
    window.ShowFarmMap = [] {
        // When no view can be made, the main panel keeps what it shows. Otherwise the map is
        // docked first and its mob display refreshed afterwards.
        if (TFarmMapViewForm *form = FarmMapView::MakeFarmMapView()) {
            Global::SetMainPanel(form->ParentPanel);
            form->RefreshMobDisplay(ClientFeatures::ClientFlags().Livestock);
        }
    };
    window.FarmMapViewExists = [] {
        const TFarmMapViewForm *form = FarmMapView::FarmMapViewForm();
        // The view counts as existing only while its panel is the main panel. A map form that is
        // still in memory but not docked answers false, and CheckFarmMapOpen then stops the
        // command.
        return form && form->MapView && Global::MainPanel() == form->ParentPanel;
    };
    auto &precision = Registry::Entry<ScafoldConfigCommands::TPrecisionMapHooks>();
    precision.MapClientID = &TMapManager::ClientID;
    precision.RefreshLayerList = [] {
        if (TFarmMapViewForm *form = FarmMapView::FarmMapViewForm())
            form->RefreshLayerList();
    };
    auto &farmMap = Registry::Entry<FarmMap::TFarmMapWindowHooks>();
    farmMap.Reload = [] {
        if (TFarmMapViewForm *form = FarmMapView::FarmMapViewForm())
            form->ReloadView();
    };
    farmMap.Close = [](bool ClearPanel) {
        const TFarmMapViewForm *form = FarmMapView::FarmMapViewForm();
        // The main panel is cleared before the view is freed, so that it is not left pointing at
        // the map's panel. It is cleared only if the map is what it shows; another docked screen
        // stays in place.
        if (form && ClearPanel && Global::MainPanel() == form->ParentPanel)
            Global::SetMainPanel(nullptr);
        FarmMapView::FreeFarmMapView();
    };
    // The docked pasture planner: the unsaved-plans check, its page panels on the status bar and their clicks.
    window.PastureBudgetCanClose = [](bool Ask) {
        const auto &planner = Registry::Entry<Global::TPastureBudgetViewHooks>();
        // Closing is allowed when the planner has registered no check or is not docked. Its own
        // answer counts only when it is the screen in the main panel.
        if (!planner.CheckUnsavedPlans || !planner.Docked || !planner.Docked())
            return true;
        return planner.CheckUnsavedPlans(Ask);
    };
    auto &bar = Registry::Entry<Global::TViewStatusBar>();
    bar.ClientWidth = [] {
        TScafoldForm *form = ScafoldFormInstance();
        // A width of 0 tells the caller that there is no window or no status bar yet.
        return form && form->StatusBar1() ? form->StatusBar1()->width() : 0;
    };
    bar.FirstPanelWidth = [] {
        TScafoldForm *form = ScafoldFormInstance();
        // The count is tested first because reading panel 0 of an empty list is not allowed.
        return form && form->StatusBar1() && form->StatusBar1()->PanelCount() > 0
                   ? form->StatusBar1()->Panels()[0].Width
                   : 0;
    };
    bar.SetPanels = [](int Panel1Width, const QList<Global::TViewStatusPanel> &Panels) {
        TScafoldForm *form = ScafoldFormInstance();
        TScafoldStatusBar *status = form ? form->StatusBar1() : nullptr;
        if (!status)
            return;
        QList<TStatusPanel> &panels = status->Panels();
        // The first two panels belong to the window and stay; those after them came from the
        // docked view and are replaced. With five panels present and two passed in, the list is
        // cut to two and ends up with four. An empty list thus just removes the view's panels.
        while (panels.size() > 2)
            panels.removeLast();
        // The second panel's width is set only if that panel exists, and a negative width becomes
        // 0.
        if (panels.size() > 1)
            panels[1].Width = std::max(0, Panel1Width);
        for (const Global::TViewStatusPanel &p : Panels)
            panels << TStatusPanel{p.Width, p.Text, p.Lowered, true};
        // The list was changed directly through the reference, so the bar has to be told to
        // repaint.
        status->update();
    };
    window.ShowReminderPopup = [] { Reminders::ShowReminderPopup(); };
    window.ShowMachineServicePopup = [] { Reminders::ShowMachineServicePopup(); };
    window.FarmFilterCaption = [] { return FarmFilter::FilterCaption(); };
    window.RefreshFarmFilter = [] { FarmFilter::RefreshFarmFilter(); };
    window.ApplyFormTerminology = [](QWidget *Form) { FormTerminology::ApplyFormTerminology(Form); };
    window.SetDateTimeFormats = [] { Initialise::SetDateTimeFormats(); };
    // The result is passed back because the window's FormShow compares it with 7 to decide whether
    // the tip comes again.
    window.ShowStartupTip = [](int Tip) { return ShowTipForm::ShowStartupTip(Tip); };
    // Without a calculator program on the system, the controls' own calculator, kept over the main window.
    AppHooks::SetCalculatorFactory([]() -> QWidget * { return new TCalculator(ScafoldFormInstance()); });

    // The multi-client commands reach the main window through their hooks, looked up when they run.
    auto &mc = Registry::Entry<MultiClientCommands::TMultiClientCommandHooks>();
    mc.CheckPastureBudgets = [](bool Ask) {
        TScafoldForm *form = ScafoldFormInstance();
        // With no window there is nothing to refuse the command, so the answer is true.
        return form ? form->CheckPastureBudgets(Ask) : true;
    };
    // Must be paired with EndLongCommand, which undoes the two steps in reverse order. Without the
    // second call the timers would stay stopped and the busy cursor would remain.
    mc.BeginLongCommand = [] {
        if (TScafoldForm *form = ScafoldFormInstance())
            form->StopRunningTimers();
        Global::BeginBusyCursor();
    };
    mc.EndLongCommand = [] {
        Global::EndBusyCursor();
        if (TScafoldForm *form = ScafoldFormInstance())
            form->ReStartStoppedTimers();
    };
    mc.Undock = [] { ScafoldCommands::Undock(); };
    mc.SetClientChoiceSuppressed = [] {
        // Keeps the window from offering the client choice, both as the default screen and on
        // activation. Nothing registered here sets it back to false.
        if (TScafoldForm *form = ScafoldFormInstance())
            form->ClientChoiceSuppressed = true;
    };
    mc.RefreshAfterClientSwitch = [](bool WithReminders) {
        if (TScafoldForm *form = ScafoldFormInstance())
            form->RefreshAfterClientSwitch(WithReminders);
    };
    mc.AfterDatasetSwitch = [](int Options) {
        if (TScafoldForm *form = ScafoldFormInstance())
            form->AfterDatasetSwitch(Options);
    };
    mc.SetProgramOptions = [](bool Full) {
        if (TScafoldForm *form = ScafoldFormInstance())
            form->SetProgramOptions(Full);
    };
    mc.RefreshFarmFilter = [] { FarmFilter::RefreshFarmFilter(); };
    mc.ImportRecommendations = [] { ScafoldUtilityCommands::ImportRecommendations(); };
    mc.ExportRecommendations = [] { ScafoldUtilityCommands::ExportRecommendations(); };

    // The chemical database dialog's company code is kept in the company settings.
    // The contacts screen's search: the base statement and the contact to start on; the chosen contact's ID, or
    // nothing when cancelled.
    ScafoldCommands::RegisterScreen(QStringLiteral("SearchContact"), [](const QVariantList &Args) {
        // QList's value gives an empty variant for a missing argument, so a call without a start
        // contact begins at 0 and one without a statement passes an empty text. The same variable
        // then carries the chosen ID back; a cancelled search returns an invalid variant, which
        // differs from an ID of 0.
        int id = Args.value(1).toInt();
        return TContactsSearchForm::SearchContact(Args.value(0).toString(), id) ? QVariant(id) : QVariant();
    });
    ScafoldCommands::RegisterScreen(QStringLiteral("UpdateKestrabaseCompanyCode"), [](const QVariantList &) {
        CompanySettings::UpdateKestrabaseCompanyCode();
        return QVariant();
    });
    // The report preview's E-mail sends through the shell's mail dialog.
    Registry::Entry<MailSender::TEmailSender>() = &EmailSending::SendEmailWithAttachments;
}

} // namespace ScafoldWiring
