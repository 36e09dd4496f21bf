#pragma once
// The program's feature flags and the state of the main window's menus and toolbar that follows from them. The
// flags come from the edition and modules of the configuration file, the settings store, the company switches,
// the user's permissions and a few files beside the program; every screen reads them. Reading the flags and
// applying them to the menus are separate steps: ReadProgramFlags fills a TProgramFlags, and the menu rules are a
// table (item name -> state as a function of the flags), so both can be tested over editions, modules and
// datasets without a window. The flags and inputs themselves are settings values (vek/db/Settings.h).

#include "vek/db/Settings.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QAction;

namespace ProgramOptions {

// The inputs as the program holds them now.
TOptionInputs CurrentInputs();
// Whether the user's rights allow the named menu item or button now: false when the rules would offer it (and every
// menu above it) to an administrator but hide or disable it for this user. Commands check it before they run, so
// that a shortcut or a stale menu never bypasses a right; what features hide is left to the commands' own guards.
bool RightsAllow(const QString &Item);

// Reads the flags from the settings store into Flags, in the order the rules need (flags read only under a
// condition keep their earlier value). Writes the fixed settings and the write-backs the rules name.
void ReadProgramFlags(const TOptionInputs &In, TProgramFlags &Flags);
// The livestock members alone, which ReadProgramFlags reads only while livestock features are on (the program
// settings read them when livestock is switched on there).
void ReadLivestockFlags(const TOptionInputs &In, TProgramFlags &Flags);

// One item's state after a run; a member left empty keeps the item's state.
struct TItemState {
    std::optional<bool> Visible;
    std::optional<bool> Enabled;
    std::optional<QString> Caption;
    std::optional<QString> Hint;
};

// The menu and toolbar rules: the state of each named item for the flags and inputs. The items not named keep
// their design state or are set elsewhere (client, data-merging and cotton items).
using TMenuRule = std::function<TItemState(const TOptionInputs &, const TProgramFlags &)>;
struct TNamedRule {
    QString Item;
    TMenuRule Rule;
};
const QList<TNamedRule> &MenuRules();
// Every rule evaluated, in table order (a later rule of an item overrides the members it sets).
QHash<QString, TItemState> EvaluateMenuRules(const TOptionInputs &In, const TProgramFlags &Flags);

// The lab-test rule shared by the laboratory tests sub-menu, its pop-up and the toolbar button.
bool LabTestsVisible(const TProgramFlags &Flags);

// The chemical-database prerequisites: the library file's name beside the program, and the problems found
// (empty when none).
extern const QString KestrabaseLibraryFile;
QString KestrabasePrerequisiteProblems(const QString &ProgramFolder, const QString &AliasPath);

} // namespace ProgramOptions
