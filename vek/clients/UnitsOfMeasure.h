#pragma once
// The client's units of measure and package sizes: what their screen (forms/UnitsOfMeasure.h) shares with the lists
// and entry screens. The add and edit dialogs of units and packages, and the deletion of a unit, belong to the lists
// and inventory screens; they reach the units screen through TUnitsDialogs. A page's command whose dialog is not
// installed stays disabled.

#include <QString>

#include <functional>

namespace UnitsOfMeasure {

struct TUnitsDialogs {
    // The new unit's ID, or -1.
    std::function<int()> AddUserUnitOfMeasure;
    // True when the unit changed.
    std::function<bool(int UnitID)> EditUserUnitOfMeasure;
    // Deletes the unit (refusing one that packages use).
    std::function<void(int UnitID)> DelUnit;
    // A new inventory package (HarvestUnit false) or special harvest unit; True on OK with PackName the new name.
    std::function<bool(bool HarvestUnit, QString &PackName)> ShowNewPackage;
    // Edits the package; PackName comes back as it was saved.
    std::function<bool(int UnitID, QString &PackName, const QString &LongUnit)> EditPackage;
};
TUnitsDialogs &UnitsDialogs();

// The standard units query of the measurement system.
QString StandardUnitsSQL(bool Metric);

// Deletes the package of a list after the user's confirmations; see TUnitsForm::AddPackClick.
bool DeletePackage(int PackID, const QString &PackName, bool HarvestUnit, const QString &Caption);

} // namespace UnitsOfMeasure
