/*
 * Runs the client menu's commands by calling hooks that other parts of the program place in one
 * shared registry entry. RegisterMultiClientCommands ties menu item names to functions, and the
 * five client commands go through Guarded, which sends errors to the error trap. Those commands
 * share a shape: an optional question about pasture budgets, a TLongCommand scope around the work,
 * then refreshes that bring lists and window in line with the dataset now open. Hooks are looked
 * up when a command runs, so they may be filled after registration.
 */
#include "vek/clients/forms/MultiClientCommands.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/SysUtils.h"
#include "vek/clients/ClientScreenSwitch.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/forms/fmClientAdd.h"
#include "vek/clients/forms/fmSelectAClient.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/Version.h"
#include "vek/base/Errors.h"
#include "vek/base/Scafold.h"
#include "vek/base/VekMessage.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>

namespace MultiClientCommands {

namespace {

// An empty hook is skipped silently, which suits services the command can do without. Screen below
// is the variant that tells the user instead.
template <typename F, typename... A>
void Call(const F &Hook, A... Args)
{
    if (Hook)
        Hook(Args...);
}

// A missing hook counts as agreement, so the commands still work when nothing has supplied the
// question. The true asks the user.
bool PastureBudgetsAgree()
{
    return !Registry::Entry<TMultiClientCommandHooks>().CheckPastureBudgets ||
           Registry::Entry<TMultiClientCommandHooks>().CheckPastureBudgets(true);
}

// The long-command bracket: the timers restart however the command ends.
class TLongCommand {
public:
    // If this hook throws, the object was never constructed, so the destructor and its
    // EndLongCommand do not run.
    TLongCommand() { Call(Registry::Entry<TMultiClientCommandHooks>().BeginLongCommand); }
    // The catch is needed because a destructor is noexcept by default: an exception leaving it
    // would end the program, even while another error is already unwinding.
    ~TLongCommand()
    {
        try {
            Call(Registry::Entry<TMultiClientCommandHooks>().EndLongCommand);
        } catch (...) {
        }
    }
    // A copy would run EndLongCommand a second time for one BeginLongCommand.
    TLongCommand(const TLongCommand &) = delete;
    TLongCommand &operator=(const TLongCommand &) = delete;
};

void Screen(const std::function<void()> &Hook)
{
    if (Hook)
        Hook();
    else
        Global::ShowNotImplemented();
}

// A command run for the main window: what it throws goes to the error trap (Abort there only ends the command).
Scafold::TMenuCommand Guarded(const QString &Routine, std::function<void()> Command)
{
    // Both values are captured by copy because the returned command outlives the call that
    // registers it.
    return [Routine, Command] {
        try {
            Command();
        } catch (const EAbort &) {
        } catch (...) {
            // Showing the error can itself raise EAbort; it is swallowed here so that nothing from
            // that route reaches the menu's caller.
            try {
                Errors::ShowErrorTrap(std::current_exception(), Routine);
            } catch (const EAbort &) {
            }
        }
    };
}

// Pairs a menu item's name with the caption quoted in its "not available" message;
// RegisterMultiClientCommands loops over the pairs.
const struct {
    const char *Item;
    const char *Caption;
} kInterfacingReports[] = {
    {"InventoryInterfaceSuccesses1", "Inventory Interface Successes"},
    {"InventoryInterfaceYettoProcess1", "Inventory Interface - Yet to Process"},
    {"InventoryInterfaceErrors1", "Inventory Interface Errors"},
    {"InventoryDataModificationsAudit1", "Inventory Data Modifications Audit"},
    {"InventoryConsumptionEvents1", "Inventory Consumption Events"},
    {"InventoryAdjustmentEvents1", "Inventory Adjustment Events"},
    {"InventoryTransferEvents", "Inventory Transfer Events"},
    {"EnterpriseStockTakeStatus1", "Enterprise Stock Take Status..."},
};

// Items the menu keeps that do nothing.
const char *const kNoCommand[] = {
    "ImportHarvesterCostsInformation1", "ImportPdkWDVHarvestData1",      "BlockInterfaceSuccesses1",
    "BlockInterfaceFailures1",          "BlockInterfaceErrors1",         "EOMCostsInterfaceSuccesses1",
    "EOMCostsInterfaceYettoProcess1",   "EOMCostsInterfaceErrors1",      "HarvestInterfaceSuccesses1",
    "HarvestInterfaceYettoProcess1",    "HarvestInterfaceErrors1",
};

} // namespace

void ShowInterfacingNotAvailable(const QString &Caption)
{
    VekMessage::ShowMessageBox(QCoreApplication::applicationName(), QStringLiteral("Please Note"),
                               QStringLiteral("\"%1\" is not available in this edition: it reads the interfacing "
                                              "database of an enterprise database server.")
                                   .arg(Caption),
                               VekMessage::mkNote, VekMessage::taCenter);
}

void MultiClientMenuOpening(QAction *SwitchToMain, QAction *SetSharedMapMode, bool ShiftDown)
{
    // One try covers both items, so a failure while reading the client type also leaves the map
    // item as it was.
    try {
        if (SwitchToMain) {
            QString type;
            Global::ReadCurrentClientInfo(2, type);
            SwitchToMain->setEnabled(MultiClient::CurrentClientID != 1 && type == QStringLiteral("CLIENT"));
        }
        // The data folder is shared by the machine's users unless each user keeps a private one.
        if (SetSharedMapMode && !MultiClient::PrivateDataMode()) {
            // Hidden first, so an item shown by an earlier opening with Shift disappears again
            // when Shift is not held. In private data mode this block is passed over and the item
            // keeps its state.
            SetSharedMapMode->setVisible(false);
            if (ShiftDown) {
                SetSharedMapMode->setText(Global::SharedMapMode()
                                              ? QStringLiteral("Set New Map Mode: Each client has their own map")
                                              : QStringLiteral("Set New Map Mode: All clients share one map"));
                SetSharedMapMode->setVisible(true);
            }
        }
    } catch (...) {
    }
}

void SelectAClientCommand()
{
    // In the crop-only edition the && stops early and the budget question is never asked.
    if (!Version::Flags().UseCropOnly && !PastureBudgetsAgree())
        return;
    bool switched = false;
    {
        TLongCommand command;
        Call(Registry::Entry<TMultiClientCommandHooks>().AskSaveMapChanges);
        Call(Registry::Entry<TMultiClientCommandHooks>().SetClientChoiceSuppressed);
        Call(Registry::Entry<TMultiClientCommandHooks>().Undock);
        try {
            switched = fmSelectAClient::SelectAClient();
        } catch (...) {
            // Even a failed choice gets its refresh, with false, and still inside the bracket; the
            // error then travels on to Guarded.
            Call(Registry::Entry<TMultiClientCommandHooks>().RefreshAfterClientSwitch, false);
            throw;
        }
        // Before the timers restart.
        Call(Registry::Entry<TMultiClientCommandHooks>().RefreshAfterClientSwitch, switched);
    }
}

void AddAClientCommand()
{
    // The budget question comes before CanCreateClients, so the user may be asked even where no
    // client can be created.
    if (!(Version::Flags().UseCropOnly || PastureBudgetsAgree()) || !MultiClient::CanCreateClients())
        return;
    // Stays at -1 until AddClientRec returns; only a positive id counts as a client added and
    // triggers the refreshes below.
    int id = -1;
    try {
        TLongCommand command;
        Call(Registry::Entry<TMultiClientCommandHooks>().Undock);
        id = fmClientAdd::AddClientRec();
        Global::RefreshActiveForm(true);
    } catch (...) {
        Global::ResetBusyCursor();
        throw;
    }
    if (id > 0) {
        // By now the bracket has closed, so these refreshes run after EndLongCommand.
        ListRefresh::MarkAllListsChanged();
        Call(Registry::Entry<TMultiClientCommandHooks>().RefreshFarmFilter);
        Call(Registry::Entry<TMultiClientCommandHooks>().AfterDatasetSwitch, 5);
        Call(Registry::Entry<TMultiClientCommandHooks>().SetProgramOptions, true);
    }
    Global::ResetBusyCursor();
}

void SwitchToMainDatasetCommand()
{
    // In the crop-only edition the command does nothing (the edition keeps no other datasets to leave).
    if (Version::Flags().UseCropOnly)
        return;
    if (!PastureBudgetsAgree())
        return;
    // The error is held rather than thrown at once, so that the bracket can close and the window
    // refresh can run before it is rethrown.
    std::exception_ptr failure;
    {
        TLongCommand command;
        Call(Registry::Entry<TMultiClientCommandHooks>().SetClientChoiceSuppressed);
        try {
            ClientScreenSwitch::SwitchToDB(1, {}, {}, nullptr);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // Also after a failed switch: the window must show where it is.
    Call(Registry::Entry<TMultiClientCommandHooks>().RefreshAfterClientSwitch, true);
    if (failure)
        std::rethrow_exception(failure);
}

void ImportConfigurationListsCommand()
{
    // Stays false when the hook is empty or reports no import, and then the lists are not marked
    // as changed. The active form is refreshed either way.
    bool ok = false;
    {
        TLongCommand command;
        Call(Registry::Entry<TMultiClientCommandHooks>().Undock);
        if (Registry::Entry<TMultiClientCommandHooks>().ImportConfigurationListsForClients)
            ok = Registry::Entry<TMultiClientCommandHooks>().ImportConfigurationListsForClients();
        else
            Global::ShowNotImplemented();
        Global::RefreshActiveForm(true);
    }
    if (ok) {
        ListRefresh::MarkAllListsChanged();
        Call(Registry::Entry<TMultiClientCommandHooks>().RefreshFarmFilter);
        Call(Registry::Entry<TMultiClientCommandHooks>().AfterDatasetSwitch, 5);
    }
    Global::ResetBusyCursor();
}

void SetSharedMapModeCommand()
{
    Global::BeginBusyCursor();
    bool ok = false;
    try {
        // SwitchToMainDatasetCommand opens a bracket of its own, so the Begin and End hooks are
        // called nested within this one.
        TLongCommand command;
        // The main dataset is selected and the map view closed before the setting flips, then
        // selected again so that it is opened under the new mode. Mapping is prepared last, on
        // that final state.
        SwitchToMainDatasetCommand();
        Call(Registry::Entry<TMultiClientCommandHooks>().CloseFarmMapView, true);
        // Toggles the mode: shared becomes per-client and the reverse.
        Global::SetSharedMappingData(!Global::SharedMapMode());
        SwitchToMainDatasetCommand();
        Call(Registry::Entry<TMultiClientCommandHooks>().PrepareVEKMapping);
        ok = true;
    } catch (...) {
        Global::EndBusyCursor();
        throw;
    }
    Global::EndBusyCursor();
    // The mode is read after the toggle, so the text names the one now in force. Starting from a
    // shared map, the setting becomes false and the message says each client has their own map.
    if (ok)
        VekMessage::ShowMessageBox(QCoreApplication::applicationName(), QStringLiteral("Map"),
                                   Global::SharedMapMode() ? QStringLiteral("All clients will now share one map")
                                                           : QStringLiteral("Each client will now have their own map."),
                                   VekMessage::mkNote, VekMessage::taCenter);
}

// The lambdas fetch their hook when the item fires rather than here, so this may run before the
// screens have filled their entries.
void RegisterMultiClientCommands()
{
    using Scafold::RegisterMenuCommand;
    RegisterMenuCommand(QStringLiteral("Selectaclient1"),
                        Guarded(QStringLiteral("Scafold.SelectAClient1Click()"), SelectAClientCommand));
    RegisterMenuCommand(QStringLiteral("mniAddClient"),
                        Guarded(QStringLiteral("Scafold.mniAddClientClick()"), AddAClientCommand));
    RegisterMenuCommand(QStringLiteral("ReturnToMainDataset1"),
                        Guarded(QStringLiteral("Scafold.ReturnToMainDataset1Click()"), SwitchToMainDatasetCommand));
    RegisterMenuCommand(QStringLiteral("ImportConfigurationListsforaClient1"),
                        Guarded(QStringLiteral("Scafold.ImportConfigurationListsforaClient1Click()"),
                                ImportConfigurationListsCommand));
    RegisterMenuCommand(QStringLiteral("miSetSharedMapMode"),
                        Guarded(QStringLiteral("Scafold.miSetSharedMapModeClick()"), SetSharedMapModeCommand));
    RegisterMenuCommand(QStringLiteral("miGrowerRep"),
                        [] { Screen(Registry::Entry<TMultiClientCommandHooks>().ShowContractGrowerReport); });
    RegisterMenuCommand(QStringLiteral("ImportRecommendations1"),
                        [] { Screen(Registry::Entry<TMultiClientCommandHooks>().ImportRecommendations); });
    RegisterMenuCommand(QStringLiteral("ExportRecommendations1"),
                        [] { Screen(Registry::Entry<TMultiClientCommandHooks>().ExportRecommendations); });
    // Outside enterprise mode the item does nothing and says nothing. The hook is tested by hand
    // instead of through Call because an empty one must produce a message.
    RegisterMenuCommand(QStringLiteral("RebuildStockNumbersforAllBusinessUnits1"), [] {
        if (!MultiClient::EnterpriseMode())
            return;
        Call(Registry::Entry<TMultiClientCommandHooks>().Undock);
        TLongCommand command;
        if (Registry::Entry<TMultiClientCommandHooks>().ShowRebuildStockNumbers)
            Registry::Entry<TMultiClientCommandHooks>().ShowRebuildStockNumbers(31, 0);
        else
            Global::ShowNotImplemented();
    });
    for (const auto &report : kInterfacingReports) {
        const QString caption = QString::fromLatin1(report.Caption);
        // The caption is captured as a QString by value, since the command runs long after this
        // loop has ended.
        RegisterMenuCommand(QString::fromLatin1(report.Item), [caption] {
            ShowInterfacingNotAvailable(caption);
            Global::RefreshActiveForm(true);
        });
    }
    // These items get an empty command so that the register still holds an entry under their
    // names.
    for (const char *item : kNoCommand)
        RegisterMenuCommand(QString::fromLatin1(item), [] {});
}

} // namespace MultiClientCommands
