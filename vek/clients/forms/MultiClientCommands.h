#pragma once
// The commands of the "&MultiClient" menu: choosing, adding and leaving a client, importing configuration lists
// into clients, the shared or per-client map, and the enterprise tools. Each is registered under its menu item's
// name; the main window runs it when the item fires.
//
// The main window's own services these commands use (pasture budget question, long-command bracket, undocking,
// the refresh after a client switch ...) and the screens of other subsystems they open are reached through the
// entry below (Registry::Entry<TMultiClientCommandHooks>()), which the main window's and the screens' Register() fill;
// a hook left empty is skipped (screens: the command says that it is not available).

#include <QString>

#include "vek/base/Registry.h"

#include <functional>

class QAction;

namespace MultiClientCommands {

struct TMultiClientCommandHooks {
    // The docked pasture budget may be left (Ask: the user is asked); False ends the command.
    std::function<bool(bool Ask)> CheckPastureBudgets;
    // Stops the running timers and raises the busy cursor; EndLongCommand restarts them.
    std::function<void()> BeginLongCommand;
    std::function<void()> EndLongCommand;
    // Suppresses the automatic client choice that would otherwise follow.
    std::function<void()> SetClientChoiceSuppressed;
    std::function<void()> Undock;
    std::function<void(bool WithReminders)> RefreshAfterClientSwitch;
    std::function<void(int Options)> AfterDatasetSwitch;
    std::function<void(bool Full)> SetProgramOptions;
    std::function<void()> RefreshFarmFilter;
    std::function<void()> AskSaveMapChanges;
    std::function<void(bool ClearMainPanel)> CloseFarmMapView;
    std::function<void()> PrepareVEKMapping;
    // Other screens: the multi-client list import (True on OK), the contract grower report, the stock number
    // rebuild (options, start date), the recommendation import and export.
    std::function<bool()> ImportConfigurationListsForClients;
    std::function<void()> ShowContractGrowerReport;
    std::function<void(int Options, double StartDate)> ShowRebuildStockNumbers;
    std::function<void()> ImportRecommendations;
    std::function<void()> ExportRecommendations;
};

// Registers every command of the menu with the main window's command register.
void RegisterMultiClientCommands();

// The menu's opening step: "Switch to Main Dataset" enabled only on a "CLIENT" other than client 1; with the data
// folder shared by the machine's users "Set Shared Map Mode..." is shown only with Shift held, captioned with the
// mode it will switch to. Errors are ignored.
void MultiClientMenuOpening(QAction *SwitchToMain, QAction *SetSharedMapMode, bool ShiftDown);

// The commands themselves.
void SelectAClientCommand();
void AddAClientCommand();
void SwitchToMainDatasetCommand();
void ImportConfigurationListsCommand();
void SetSharedMapModeCommand();
// An item that reads the interfacing database of an enterprise server: not available on this edition.
void ShowInterfacingNotAvailable(const QString &Caption);

} // namespace MultiClientCommands
