#pragma once
// The sundry item dialog: adds or edits one sundry item (a Consumables row of Type 4 with a single unit) on the
// caller's live dataset. Beside it: the deletion of a sundry item.

#include "vek/lists/forms/ConsumableDialogControls.h"
#include "vek/base/widgets/KeyForms.h"

#include <QVariant>

class QCheckBox;
class QLineEdit;
class TDataSet;
class TwwDBComboBox;

class TfrmSundries : public T_KeyDlgDBTranForm {
    Q_OBJECT
public:
    TfrmSundries(TDataSet *DataSet, bool Adding, QWidget *Parent = nullptr);

    QLineEdit *edName() const { return FName; }
    QLineEdit *edCost() const { return FCost; }
    TwwDBComboBox *cbUnits() const { return FUnits; }
    QCheckBox *chkInclude() const { return FInclude; }
    // The name was changed and saved while editing.
    bool NameChanged() const { return FNameChanged; }

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void FormShow();
    void LoadControls();
    void NameExit();
    void OKClick();

    TDataSet *FDataSet;
    bool FAdding;
    ConsumableDialogs::TDialogOptions FOptions;
    QVariant FNameAtOpening;
    int FUnitAtOpening = 0;
    bool FLoading = false;
    bool FUnitsFilled = false;
    bool FNameChanged = false;

    QLineEdit *FName = nullptr;
    QLineEdit *FCost = nullptr;
    TwwDBComboBox *FUnits = nullptr;
    QCheckBox *FInclude = nullptr;
};

namespace fmSundries {

// True on OK with the record posted. The flag is not used.
bool AddSundry(TDataSet *DataSet, bool Flag = false);
// Also refreshes the docked main view when the name was changed and saved.
bool EditSundry(TDataSet *DataSet, bool Flag = false);
bool DeleteSundry(TDataSet *DataSet);

} // namespace fmSundries
