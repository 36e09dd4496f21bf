#pragma once
// "Breed Value": adds or changes the breeding value record of one animal for one breed value, from the register's
// breeding values page. An animal holds one record per breed value: the save replaces whatever it had.

#include "vek/base/widgets/KeyForms.h"
#include "vek/traits/TraitRecords.h"

#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TRightEdit;

class TfmBVEdit : public T_KeyForm {
    Q_OBJECT
public:
    // Record: the record edited (TraitID the breed value), none adds one.
    TfmBVEdit(int AnimalID, const QString &VisualID, std::optional<TTraitRecObj> Record, QWidget *Parent = nullptr);
    QLabel *pnlTitle, *txtVisualID, *lblRange;
    QDateEdit *edtDate;
    QComboBox *cbxBreedValueList, *cbxPrimaryBreed;
    TRightEdit *edtValue, *edtAccuracy;
    QPlainTextEdit *mmComment;
    QPushButton *btnOK, *btnCancel, *btnBreedValues;

    void ChooseBreedValue();
    // The checks of OK in their order; True when the dialog may close.
    bool CheckOK();
    TraitRecords::TBreedValueRecord Values() const;
    void Save() const;

private:
    const TTraitObj *BreedValue() const;
    int FAnimalID;
    std::optional<TTraitRecObj> FRecord;
    QList<TTraitObj> FBreedValues;
};

namespace BreedValueRecordForm {

bool AddBreedValueRecord(int AnimalID, const QString &VisualID);
bool EditBreedValueRecord(int AnimalID, const QString &VisualID, const TTraitRecObj &Record);

} // namespace BreedValueRecordForm
