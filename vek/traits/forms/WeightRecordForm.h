#pragma once
// "Weight": adds or changes one weighing of one animal from the register's weights page. A weight outside the range
// of the weight type the animal's age gives is refused, one weighing a day is kept (asking before another goes),
// and a new weighing cannot be dated before the animal's latest transfer in.

#include "vek/base/widgets/KeyForms.h"
#include "vek/traits/TraitRecords.h"

#include <optional>

class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TRightEdit;

class TfmWeight : public T_KeyForm {
    Q_OBJECT
public:
    // Old: the weighing edited; none adds one.
    TfmWeight(int AnimalID, const QString &VisualID, std::optional<TraitRecords::TWeighing> Old,
              QWidget *Parent = nullptr);
    QLabel *pnlTitle, *txtVisualID, *lblTransfer;
    TRightEdit *edtWeight;
    QDateEdit *edtDate;
    QPlainTextEdit *mmComment;
    QPushButton *btnOK, *btnCancel, *btnWeightList;

    // The checks of OK in their order; True when the dialog may close (a confirmed overwrite has removed the
    // other weighing of that day).
    bool CheckOK();
    TraitRecords::TWeighing Weighing() const;
    // Writes the weighing (after OK).
    void Save() const;

private:
    int FAnimalID;
    QString FVisualID;
    std::optional<TraitRecords::TWeighing> FOld;
};

namespace WeightRecordForm {

// True when a weighing was saved.
bool AddWeightRecord(int AnimalID, const QString &VisualID);
bool EditWeightRecord(int AnimalID, const QString &VisualID, const TraitRecords::TWeighing &Weighing);

} // namespace WeightRecordForm
