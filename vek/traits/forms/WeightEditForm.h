#pragma once
// "Weight Item": adds or edits a weight type (a kind of weighing of one livestock type within an age window).

#include "vek/base/widgets/KeyForms.h"
#include "vek/traits/TraitDefs.h"

class QComboBox;
class QLabel;
class QPushButton;
class TRightEdit;

class TfmWeightListEdit : public T_KeyForm {
    Q_OBJECT
public:
    TfmWeightListEdit(bool Add, int WeightID, QWidget *Parent = nullptr);
    QLabel *pnlTitle;
    TRightEdit *edtLongName, *edtShortName, *edtStartAge, *edtEndAge;
    QComboBox *cbxLivestockType;
    QPushButton *btnOK, *btnCancel;

    // The checks of OK in their order; True when the dialog may close (a confirmed removal of a clashing service
    // weight type is done at once).
    bool CheckOK();
    // The dialog's values on the definition.
    void StoreTo(TraitDefs::TWeightDef &Weight) const;

private:
    bool ServiceClash(bool LambPlan);
    bool FAdd;
    QString FNameAtOpening;
};

namespace WeightEditForm {

// Shows the dialog; on OK saves the weight type, sets Name and answers True.
bool AddWeightItem(QString &Name);
bool EditWeightItem(int WeightID, QString &Name);

} // namespace WeightEditForm
