#pragma once
// A paddock's season row of its own: the new paddock-season of the season view.

#include <QString>

namespace PdkYearSetupNew {

// Adds the paddock-season's summary row with every amount 0 and widens the stored span of data years to the
// season; false, writing nothing, when the paddock already has that season.
bool AddPaddockSeason(int FarmID, int PdkID, const QString &Season);

} // namespace PdkYearSetupNew
