#pragma once
// "Breed Value": adds or edits a breed value definition (names, decimals, an optional range, sex, breeds, export
// name, flags). When an edited definition's range is switched on, off or changed, the stored records' validity is
// re-marked after asking.

#include "vek/animals/BreedValueObjects.h"
#include "vek/base/widgets/KeyForms.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TBreedFields;
class TRightEdit;

class TfmBreedValue : public T_KeyForm {
    Q_OBJECT
public:
    // BreedValue: the definition as it stood at opening (edited), or a fresh one with ID -1 (added).
    TfmBreedValue(bool Add, TBVObj &BreedValue, QWidget *Parent = nullptr);
    QLabel *pnlTitle;
    TBreedFields *Fields;
    TRightEdit *edtLongName, *edtShortName, *edtRangeFrom, *edtRangeTo, *edtExportName;
    QSpinBox *spnDecimalPlaces;
    QCheckBox *chkApplyRange, *chkCurrent, *chkDeletable, *chkValidateOnImport;
    QComboBox *cbxSex;
    QListWidget *lbxBreeds;
    QPlainTextEdit *mmComment;
    QPushButton *btnOK, *btnCancel;

    // The three steps of OK in their order; True when the dialog may close.
    bool CheckOK();
    bool Validate();
    // The save (the error trap on a failure); False when it failed.
    bool Save();
    // The re-marking of the records after an edit changed the range; False when a question was not answered Yes.
    bool CheckRangeValidity();

private:
    bool FAdd;
    TBVObj &FBreedValue;
};

namespace BreedValueEditForm {

// True with the new BreedValueID when saved; else False and -1.
bool AddBreedValue(int &BreedValueID);
bool EditBreedValue(TBVObj &BreedValue);

} // namespace BreedValueEditForm
