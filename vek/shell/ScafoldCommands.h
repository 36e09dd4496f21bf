#pragma once
// The main window's menu and toolbar commands: the conventions every command shares (repaint, undock, the
// long-command bracket, the report budget context, the guards) and the commands of the "&Data Entry" menu, the
// toolbar and the pop-up menus. The other menus' commands live in their own units (ScafoldReportCommands,
// ScafoldUtilityCommands, ScafoldConfigCommands, DatabaseMaintenance, DemoData); RegisterMainMenuCommands
// registers them all.
//
// Most commands only open a screen of another part of the program. Those screens are reached by the name of their
// creator routine ("ShowSoilTestRecords") through RegisterScreen, so that each part connects its own screens when
// it is built; a command whose screen is not connected tells the user plainly that it is not available yet.

#include "vek/base/Screens.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

class QAction;

namespace ScafoldCommands {

// ---- Screens of other parts, by creator routine name (the registry: Screens.h)
// Runs the creator and returns what it returns; without one the user is told that the chosen item is not
// available and an invalid QVariant comes back.
QVariant OpenScreen(const QString &Creator, const QVariantList &Args = {});
// The note for a screen that is not in this build, naming the menu item last chosen (or What).
void ShowNotAvailable(const QString &What);
// The note for a menu item that has no command, naming it by its caption (accelerators and "..." dropped).
void ShowNoCommand(const QString &Caption);
// The note for a help topic while the help file is not installed.
void ShowHelpFileMissing(const QString &Caption);

// ---- Conventions
// Repaints the active form (processing pending events with ProcessMessages).
void Repaint(bool ProcessMessages);
// Releases the view docked in the main panel.
void Undock();
// Refreshes whichever view is docked in the main panel.
void RefreshDockedView();
// Records which budget the report is for (the main window's SetReportBudget); a paddock-season view without a
// budget selected stops the command silently after its note.
void SetReportBudgetContext();
// The tag of the menu item last chosen (0 without one).
int LastMenuTag();
// The menu item last chosen, or nullptr.
QAction *LastMenuItem();

// The main window's timers are stopped while it lives and restarted however the command ends.
class TLongCommand {
public:
    TLongCommand();
    ~TLongCommand();
    TLongCommand(const TLongCommand &) = delete;
    TLongCommand &operator=(const TLongCommand &) = delete;
};

// ---- Guard conditions (read when the command runs; the menu rules may hide the items as well)
bool CropDiaryEdition();
bool CropOnlyEdition();
bool EnterpriseMode();
bool VitOnlyDataset();
bool LivestockInUse();
bool HorticultureQA();
bool IsAdministrator();

// ---- A simple command: a guard, steps around one screen, the screen's creator and its arguments.
enum TGuard {
    gNone,
    gVitOnly,
    gNotVitOnly,
    gLivestock,
    gHorticultureQA,
    gNotCropDiary,
    gNotCropOnly,
    gSprayer, // outside the crop-diary edition, not Wendmoor, horticulture quality assurance on
    gMultiClient,
    gPrecisionMaps,
    gConsumableInterfacing,
    gGeneralOverheads,
    gOrbanvaleAdmin,
};
bool GuardHolds(TGuard Guard);

enum TStep : unsigned {
    sRepaint = 1,         // repaint before
    sUndock = 2,          // undock before
    sBudget = 4,          // report budget context before
    sLong = 8,            // long command around the screen
    sRepaintAfter = 16,   // repaint with message processing after
    sRefreshDocked = 32,  // refresh the docked view after
    sMarkListsIfTrue = 64 // mark all lists as changed when the screen returned true
};

// An argument "$tag" is replaced by the chosen item's tag, "$budget" by the report budget.
struct TCommandDef {
    QStringList Items;
    TGuard Guard = gNone;
    unsigned Steps = 0;
    QString Creator;
    QVariantList Args;
};
// Runs one definition as its items' command.
QVariant RunCommandDef(const TCommandDef &Def);
// Registers each definition under each of its items.
void RegisterCommandDefs(const QList<TCommandDef> &Defs);
// Registers items that exist in the menus without a command of their own: choosing one tells the user plainly that
// it has none, so that no item does nothing.
void RegisterNoCommandItems(const QStringList &Items);

// "Individual Animals Traits && Weights Browse...": the per-user-and-client "ShowAnimalsMenuTag" is stored as -1
// when missing, then the selection opens.
void AnimalTraitsBrowse();

// The "&Data Entry" menu, the toolbar buttons and the pop-up menus.
void RegisterDataEntryCommands();

// Every command of the "&Data Entry", "&Reports", "&Utilities", "&Help" (but "&About..."), "&Configuration",
// "&Precision Maps", "&Individual Animals" and "&KVS" menus, the toolbar and the pop-up menus. Call it before the
// units that own screens register their own commands, so that theirs take the place of these.
void RegisterMainMenuCommands();

} // namespace ScafoldCommands
