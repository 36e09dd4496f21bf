#pragma once
// Connects the units of measure screen to the add, edit and delete of user-defined units (fmUnitsMaint). Start-up
// calls RegisterUnitsDialogs once. The package dialog lives with the inventory screens (inv_AddNewPackage.h), which
// fill the package entries of UnitsOfMeasure::UnitsDialogs(); the two routines below forward to them.

#include "vek/clients/UnitsOfMeasure.h"

#include <QString>

namespace UnitsDialogs {

// A new package or harvest unit; True on OK with PackName the stored name.
inline bool ShowNewPackage(bool HarvestUnit, QString &PackName)
{
    const auto &show = UnitsOfMeasure::UnitsDialogs().ShowNewPackage;
    return show && show(HarvestUnit, PackName);
}
// Edits the package of that name; PackName comes back as stored. True on OK.
inline bool EditPackage(int UnitID, QString &PackName, const QString &LongUnit)
{
    const auto &edit = UnitsOfMeasure::UnitsDialogs().EditPackage;
    return edit && edit(UnitID, PackName, LongUnit);
}

// Fills the unit entries of UnitsOfMeasure::UnitsDialogs().
void RegisterUnitsDialogs();

} // namespace UnitsDialogs
