#pragma once
// The "Da&tabase Maintenance" commands: compacting one database file or all of them, repairing and validating,
// re-running the named data fixes, giving record URIs to every row, the dataset maintenance and fix-up items (shown
// and hidden by "Enable Fixup Menu"), rebuilding totals, and re-enabling livestock entry on a logged-out dataset.
//
// Every file-level operation closes all connections first and reopens the databases afterwards, and every command
// marks all cached lists as changed, so that the screens reload what they show.

#include "vek/db/GlobalPaths.h"
#include "vek/base/Registry.h"

#include <QString>
#include <QStringList>

#include <functional>

class QMenu;

namespace DatabaseMaintenance {

// Compacts one file (False after a reported failure); tests look on. Empty puts dbUtil::CompactDB back.
struct TCompactor : std::function<bool(const QString &FileName, bool AlsoWork)> {
    using function::function;
    using function::operator=;
};
// The alias's file compacted (and the work database after it with AlsoWork).
bool CompactAliasDatabase(Global::TVekAlias Alias, bool AlsoWork);

// The files compact-all works on, in order: every registered dataset but the demonstration data (ID 2), then the
// work database and the map store when their paths are known.
QStringList CompactAllFileNames();

void CompactOne(int Tag);
void CompactAll();
void RepairAndValidate();
void ValidateStructure();
void DataFixesAndUpdates();
// Gives a URI to every row of every client table with a URI field: all of them with Overwrite, else only those
// whose URI is NULL, empty or "0". The questions come first in RecreateURIsCommand.
void RecreateURIs(bool Overwrite);
void RecreateURIsCommand();
// The dataset maintenance screen in the mode of the chosen item (administrators only), then the refresh.
void DatasetMaintenance(const QString &ItemName);
// Shows or hides the fix-up items of the maintenance menu by their tags (100 inverted, 101 with cropping in use,
// 102 with livestock in use).
void EnableFixupMenu(QMenu *Maintenance, bool CroppingInUse, bool LivestockInUse);
void RebuildFinancials();
void RebuildLivestockCosts();
void ResetLivestockLogout();
void ToggleStaffHoursRecording();

void RegisterDatabaseMaintenanceCommands();

} // namespace DatabaseMaintenance
