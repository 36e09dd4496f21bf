#pragma once
// The package and harvest unit dialog: adds or edits one row of Packages, a named size of a unit of measure (a drum
// of 20 litres) or a harvest unit. The inventory entry opens it with the item's unit fixed; the units screen and the
// harvest panels reach it through UnitsOfMeasure::UnitsDialogs(), which InventoryForms::Register fills.

#include "vek/base/widgets/KeyForms.h"

#include <QString>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class TovPanel;
class TovTable;
class TwwDBSpinEdit;

class TNewPackFprm : public T_KeyDlgForm {
    Q_OBJECT
public:
    // IsPackage: a consumable package, else a harvest unit.
    TNewPackFprm(bool IsPackage, bool IsEdit, QWidget *Parent = nullptr);
    ~TNewPackFprm() override;

    QLineEdit *edtPackName() const { return FName; }
    QComboBox *cboUnits() const { return FUnits; }
    QPushButton *btnNewUnit() const { return FNewUnit; }
    TwwDBSpinEdit *edtMultiples() const { return FMultiples; }
    QLineEdit *edtShortName() const { return FShort; }
    QLabel *lblDetails() const { return FDetails; }

    // Adding: the unit list as UnitID and FixedUnit ask, and a new row.
    void PrepareAdd(int UnitID, bool FixedUnit);
    // Editing: the units of UnitID's type (all when unknown), UnitName chosen, the row of that exact name. False
    // when no package has that name.
    bool PrepareEdit(int UnitID, const QString &PackName, const QString &UnitName);

    // The checks in order, then the row stored; False (with the reason shown) keeps the dialog open.
    bool Save();
    QString SavedName() const { return FSavedName; }
    int SavedUnitID() const { return FSavedUnitID; }

private:
    QString KindWord() const;
    int ChosenUnitID() const;
    void FillUnits(const QString &SQL);
    void NewUnitClick();
    bool Refuse(QWidget *Control, const QString &Text);

    bool FIsPackage;
    bool FIsEdit;
    QString FLoadedName;
    QString FSavedName;
    int FSavedUnitID = -1;
    std::unique_ptr<TovTable> FTable;
    QLineEdit *FName, *FShort;
    QComboBox *FUnits;
    QPushButton *FNewUnit;
    TwwDBSpinEdit *FMultiples;
    QLabel *FDetails;
};

namespace inv_AddNewPackage {

// UnitID -1 or 0: every unit. True when a package was added; NewUnitID and PackName give its unit and name.
bool ShowNewPackage(int UnitID, int &NewUnitID, QString &PackName, bool IsPackage, bool FixedUnit);
// Edits the package named PackName exactly; UnitID and PackName come back as stored. True on OK.
bool ShowEditPackage(int &UnitID, QString &PackName, const QString &UnitName, bool IsPackage);

// The units screen's and harvest panels' forms: any unit, not fixed; the kind read from the row.
inline bool ShowNewPackage(bool HarvestUnit, QString &PackName)
{
    int unit = -1;
    return ShowNewPackage(-1, unit, PackName, !HarvestUnit, false);
}
bool EditPackage(int UnitID, QString &PackName, const QString &LongUnit);

} // namespace inv_AddNewPackage
