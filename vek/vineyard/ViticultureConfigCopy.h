#pragma once
// In a viticulture-only dataset the master crop carries the configuration every grape variety shares: its
// growing-season figures and its rows of the crop configuration tables are copied to the other viticulture crops.
// Only an administrator copies; anyone else leaves the rows as they are.

#include <QStringList>

namespace ViticultureOnly {

enum TConfigCopyOption : int { ccRunUnpromoted = 1, ccWarnUnpromoted = 2 };

// The tables copied when no list is given.
QStringList DefaultCropConfigurationTables();

// For each table (the default set when Tables is empty): the rows of every viticulture crop other than the master
// crop are replaced by copies of the master crop's rows, each with the crop's ID and no URI; one transaction for
// all. A dataset not yet promoted gets the note under option 2 and is copied only under option 1 (True without
// copying otherwise). Errors are shown with the routine name. False outside viticulture mode, for other users and
// on error.
bool VitiUpdateCropConfigurationItems(const QStringList &Tables = {}, int Options = 0);

// The master crop's season end, potential yield, monthly rain shares and run-off loss copied to every other
// viticulture crop. Errors are shown with the routine name. True when copied.
bool VitiUpdateGrowingSeasonDataForVitiVariety();

} // namespace ViticultureOnly
