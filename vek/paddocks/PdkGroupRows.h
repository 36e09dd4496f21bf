#pragma once
// The management groups' rows: a group of areas saved for a season under a name, deleted, renamed, and the rows
// without a name removed. Every change is noted in the edit and delete log; names that cannot be quoted are
// refused (EAbort) so that every stored name stays quotable.

#include <QString>

class TAreaList;

namespace PdkGroups {

// Replaces the season's group of that name by one row per area (the arable area for a whole paddock, else the
// cropped area), in one transaction: a failure leaves the old group.
void SaveGroup(const QString &Name, const QString &Season, TAreaList *Areas);
// The group's rows of the season.
void DeleteGroup(const QString &Name, const QString &Season);
// The group of the season under its new name.
void RenameGroup(const QString &Name, const QString &Season, const QString &NewName);
// Removes the rows without a group name (every season).
void DropNamelessGroups();

} // namespace PdkGroups
