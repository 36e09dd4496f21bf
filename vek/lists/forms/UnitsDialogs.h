#pragma once
// Connects the units of measure screen to its dialogs: the add, edit and delete of user-defined units
// (fmUnitsMaint) and the package dialog below. Start-up calls RegisterUnitsDialogs once.
//
// TfrmPackageMaint is the least form of the inventory's package dialog: the package name, its short name, the
// unit and how many of the unit one package holds. Names are unique among all packages.

#include "vek/base/widgets/KeyForms.h"

#include <QString>

class QComboBox;
class QLineEdit;

class TfrmPackageMaint : public T_KeyDlgForm {
    Q_OBJECT
public:
    // PackID 0: a new package (HarvestUnit says which list it joins).
    TfrmPackageMaint(int PackID, bool HarvestUnit, QWidget *Parent = nullptr);

    QLineEdit *edtPackName() const { return FName; }
    QLineEdit *edtShortName() const { return FShort; }
    QComboBox *cboUnit() const { return FUnit; }
    QLineEdit *edtMultiples() const { return FMultiples; }

    // Checks and stores the row; False (with the reason shown) leaves the dialog open.
    bool Save();
    QString SavedName() const { return FSavedName; }

private:
    int FPackID;
    bool FHarvestUnit;
    QString FSavedName;
    QLineEdit *FName, *FShort, *FMultiples;
    QComboBox *FUnit;
};

namespace UnitsDialogs {

// A new package; True on OK with PackName the stored name.
bool ShowNewPackage(bool HarvestUnit, QString &PackName);
// Edits the package of that name; PackName comes back as stored. True on OK.
bool EditPackage(int UnitID, QString &PackName, const QString &LongUnit);

// Fills UnitsOfMeasure::UnitsDialogs().
void RegisterUnitsDialogs();

} // namespace UnitsDialogs
