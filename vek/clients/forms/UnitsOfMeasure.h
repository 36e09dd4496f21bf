#pragma once
// The client's units of measure and package sizes on four pages: the program's standard units of the current
// measurement system (read only), the user-defined units, the package names of the inventory of consumables and
// the special harvest units (bales, bins, punnets). Changes are stored as they are made; users who are not
// administrators only look. The dialogs it opens come through UnitsOfMeasure::TUnitsDialogs.

#include "vek/clients/UnitsOfMeasure.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;
class TDBGrid;
class TDataSource;
class TovQuery;

namespace UnitsOfMeasure {

bool ShowUnitsOfMeasure();
void RegisterUnitsOfMeasureCommands();

} // namespace UnitsOfMeasure

class TUnitsForm : public QDialog {
    Q_OBJECT
public:
    explicit TUnitsForm(QWidget *Parent = nullptr);
    ~TUnitsForm() override;

    QTabWidget *PageControl() const { return FPages; }
    TovQuery *QryStdUnits() const { return FStd.get(); }
    TovQuery *qryUserUnits() const { return FUser.get(); }
    TovQuery *qryInvPackages() const { return FInv.get(); }
    TovQuery *qryHarvestUnits() const { return FHarv.get(); }
    TDBGrid *StdUnitsGrid() const { return FStdGrid; }
    TDBGrid *grd() const { return FUserGrid; }
    TDBGrid *grd1() const { return FInvGrid; }
    TDBGrid *HUGrid() const { return FHarvGrid; }
    // Tags 0 add, 1 edit, 2 delete of the user units; 0 to 5 of the package pages (inventory, then harvest).
    QPushButton *UnitButton(int Tag) const { return FUnitButtons[Tag]; }
    QPushButton *PackButton(int Tag) const { return FPackButtons[Tag]; }

    // Opens the lists (the opening steps of the dialog).
    void Prepare(bool Metric);
    void AddUnitClick(int Tag);
    void AddPackClick(int Tag);
    void SetButtons();

private:
    std::unique_ptr<TovQuery> FStd, FUser, FInv, FHarv;
    std::unique_ptr<TDataSource> FStdSrc, FUserSrc, FInvSrc, FHarvSrc;
    QTabWidget *FPages;
    TDBGrid *FStdGrid, *FUserGrid, *FInvGrid, *FHarvGrid;
    QPushButton *FUnitButtons[3];
    QPushButton *FPackButtons[6];
    bool FReadOnly = false;

    void SetFieldTexts();
};
