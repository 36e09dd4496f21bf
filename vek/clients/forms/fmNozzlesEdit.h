#pragma once
// The record dialog of a spray nozzle (or droplet size): its name, whether data entry offers it, and in a
// viticulture-only dataset its maker, output and jets per head.

#include "vek/clients/forms/ListMaintenance.h"

class QDoubleSpinBox;
class QSpinBox;

class TfrmNozzlesEdit : public TNamedRecordDialog {
    Q_OBJECT
public:
    // IsEdit: edit mode (the starting name is the current row's); otherwise add mode.
    TfrmNozzlesEdit(TDataSet *Query, bool IsEdit, QWidget *Parent = nullptr);

    QLineEdit *edNozzle() const { return edName(); }
    QLineEdit *edManufacturer() const { return FManufacturer; }
    QDoubleSpinBox *edOutput() const { return FOutput; }
    QSpinBox *edNoJets() const { return FNoJets; }

    void FormShow() override;

protected:
    void AssignNew() override;
    void CopyExtras() override;

private:
    bool FVitOnly;
    QLineEdit *FManufacturer;
    QDoubleSpinBox *FOutput;
    QSpinBox *FNoJets;
};

namespace fmNozzlesEdit {

bool AddSprayNozzle(TDataSet *Query);
bool EditSprayNozzle(TDataSet *Query);
// Deletes the current nozzle after the user's confirmations; spray records keep their rows but lose the nozzle.
bool DeleteSprayNozzle(TDataSet *Query);

} // namespace fmNozzlesEdit
