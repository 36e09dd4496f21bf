#pragma once
// The client's own units of measure: the add / edit dialog over one row of Units, and the deletion of a unit
// that nothing refers to any more. The program's units list is reloaded after each of the three operations.

#include "vek/base/widgets/KeyForms.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class TDataSet;

class TfrmUnitsMaint : public T_KeyDlgForm {
    Q_OBJECT
public:
    // Dataset: the Units table, already appended (add) or positioned on the unit (edit).
    TfrmUnitsMaint(TDataSet *DataSet, const QString &Caption, QWidget *Parent = nullptr);

    QLineEdit *edtLongUnit() const { return FLongUnit; }
    QLineEdit *edtUnit() const { return FUnit; }
    QComboBox *cboType() const { return FType; }
    QLineEdit *edtScale() const { return FScale; }
    QLabel *lblBaseUnit() const { return FBaseUnit; }
    QLabel *lblScale() const { return FScaleLabel; }

    // The type letters in the order of the type list.
    static QString TypeLetter(int Index);

    // Empty or not above 0: the stored scale becomes 1. A scale below 1 stays (a quarter of the base unit).
    static void FixScale(TDataSet *DataSet);
    // The scale rule and the measurement system of the moment: run before every post of the row.
    static void PrepareForPost(TDataSet *DataSet);

private:
    void LoadControls();
    void ShowScaleLine();
    void ControlEdited(const QString &FieldName, const QString &Text);
    void OKClick();
    bool Invalid(QLineEdit *Edit, const QString &Text);

    TDataSet *FDataSet;
    QString FOldLongUnit;
    bool FLoading = false;
    QLineEdit *FLongUnit;
    QLineEdit *FUnit;
    QComboBox *FType;
    QLineEdit *FScale;
    QLabel *FScaleLabel;
    QLabel *FBaseUnit;
};

namespace fmUnitsMaint {

// The new unit's ID, or -1 when the user cancelled or the row could not be saved.
int AddUserUnitOfMeasure();
// True when the unit was changed and saved; false at once for a unit that does not exist.
bool EditUnit(int UnitID);
inline bool EditUserUnitOfMeasure(int UnitID)
{
    return EditUnit(UnitID);
}
// Refuses (with a note) while packages or any column registered as referring to units still hold the unit.
// Inside a caller's transaction the deletion joins it and the caller decides; otherwise more than one row
// removed is confirmed first. True when the unit is gone.
bool DelUnit(int UnitID);

} // namespace fmUnitsMaint
