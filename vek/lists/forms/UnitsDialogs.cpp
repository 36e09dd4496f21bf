/*
 * Points the add, edit and delete entries of the shared units dialogs record at the fmUnitsMaint
 * routines and leaves its other entries alone.
 */
#include "vek/lists/forms/UnitsDialogs.h"

#include "vek/lists/forms/fmUnitsMaint.h"

namespace UnitsDialogs {

void RegisterUnitsDialogs()
{
    UnitsOfMeasure::TUnitsDialogs &dialogs = UnitsOfMeasure::UnitsDialogs();
    dialogs.AddUserUnitOfMeasure = [] { return fmUnitsMaint::AddUserUnitOfMeasure(); };
    dialogs.EditUserUnitOfMeasure = [](int UnitID) { return fmUnitsMaint::EditUserUnitOfMeasure(UnitID); };
    dialogs.DelUnit = [](int UnitID) { fmUnitsMaint::DelUnit(UnitID); };
}

} // namespace UnitsDialogs
