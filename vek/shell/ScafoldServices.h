#pragma once
// The services of other parts of the program that the main window calls: the client switch, the backup, the
// pop-ups, the map, the farm filter, the tips and the terminology hook. Each is a hook that the start-up connects
// to its owner; an empty hook is a part that is not in this build, and the window then does what the program does
// without that part (no pop-up, nothing to save, the main dataset stays open). Tests install fakes.

#include "vek/clients/SwitchOptions.h"

#include <QString>

#include "vek/base/Registry.h"

#include <functional>
#include <optional>

class QWidget;

namespace ScafoldServices {

struct TServices {
    // The client switch; False when it failed.
    std::function<bool(int ClientID, TSwitchOptions, TValidateOptions)> SwitchToDB;
    // The "Backup Data Files" command.
    std::function<void()> BackupData;
    // A start-up tip (0 demonstration data, 1 inventory tracking); 7 when the user ticked "do not show again".
    std::function<int(int Tip)> ShowStartupTip;
    std::function<void()> ShowReminderPopup;
    std::function<void()> ShowMachineServicePopup;
    // Unsaved map changes: False when the user cancelled.
    std::function<bool()> AskSaveMapChanges;
    // The farm map window and its view exist; its panel is the one docked.
    std::function<bool()> FarmMapViewExists;
    std::function<void()> ShowFarmMap;
    // The pasture budget view's unsaved-changes check (Ask passed on); empty: no such view.
    std::function<bool(bool Ask)> PastureBudgetCanClose;
    // The farm filter caption (farm names joined by " / ") and its refresh.
    std::function<QString()> FarmFilterCaption;
    std::function<void()> RefreshFarmFilter;
    // The terminology hook applied to a form.
    std::function<void(QWidget *Form)> ApplyFormTerminology;
    std::function<void()> SetDateTimeFormats;
    // The budget selected in the paddock-season view (-999 none); nullopt while no paddock-season view exists.
    std::function<std::optional<int>()> SelectedBudgetID;
    // The calculator program to start.
    std::function<QString()> CalculatorProgram;
};

// Registers the window's own commands: the calculator and "Exit".
void RegisterScafoldCommands();

} // namespace ScafoldServices
