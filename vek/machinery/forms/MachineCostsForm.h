#pragma once
// The machinery costs calculator: the machines listed on the left, the chosen machine's ownership and running
// inputs on the right with what they cost per year and per unit of use; the paired rate and annual amount inputs
// keep each other in step; with its options ticked the calculator writes the machine's running and fuel rates into
// the machine's configuration before every save.

#include "vek/base/widgets/KeyForms.h"
#include "vek/machinery/MachineCosts.h"

#include <QHash>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QTreeWidget;

class TfrmMachines : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfrmMachines(QWidget *Parent = nullptr);

    void FillOutline();
    // Saves the machine shown (running the configuration update), then shows MethodID's (-999: the first).
    void SelectMachine(int MethodID);
    int MethodID() const { return FMethodID; }
    // Runs the configuration update and writes the machine's inputs.
    void PostMachine();
    // "&Close": saves, stores the options.
    void CloseCalculator();
    MachineCosts::TInputs Inputs() const { return FIn; }
    QDoubleSpinBox *Spin(const char *Field) const { return FSpins.value(QLatin1String(Field)); }
    QLabel *Result(const char *Name) const { return FResults.value(QLatin1String(Name)); }

    QTreeWidget *olMachines;
    QCheckBox *cbHideNonCurrent, *cbMachCosts, *cbFuelCosts, *cbUpdateBUCosts;
    QComboBox *cbCostingType, *cbUnits;
    QLabel *lbTitle;
    QPushButton *btReport, *btBrowse, *btNotes, *btClose;

private:
    void ShowMachine();
    void Typed(const QString &Field);
    void ShowResults();
    void ShowInputs();
    void UnitCaptions();

    QHash<QString, QDoubleSpinBox *> FSpins;
    QHash<QString, QLabel *> FResults;
    QList<QLabel *> FPerUnitLabels;
    MachineCosts::TInputs FIn;
    int FMethodID = 0;
    bool FGuard = false, FDirty = false;
};

namespace MachineCostsForm {
void ShowMachineryCostsCalculator(int MethodID);
} // namespace MachineCostsForm
