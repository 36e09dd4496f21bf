#pragma once
// "Machinery Types": the list of types and the record dialog that adds or edits one on a given object.

#include "vek/machinery/MachineryTypes.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

class TfrmMachTypesMaint : public QDialog {
    Q_OBJECT
public:
    TfrmMachTypesMaint(TMachineryType &Type, const QString &Caption, QWidget *Parent = nullptr);
    // The dialog's values into the object (the name through SetName).
    void Apply();
    void UpdateOK();

    QLineEdit *edName, *edServiceInterval, *edReminderInterval;
    QComboBox *cbServiceIntervalType;
    QLabel *lblUnit;
    QWidget *pnlService;
    QPushButton *btOK, *btCancel;

private:
    TMachineryType &FType;
};

class TfrmMachTypes : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMachTypes(QWidget *Parent = nullptr);
    // Reloads the list and moves to the row of that number (from 1) when above 0.
    void Load(int RecordNo);

    QTableWidget *grdTypes;
    QPushButton *btnAdd, *btnEdit, *btnDelete, *btnClose, *btnHelp;

private:
    void UpdateStates();
    void ButtonClick(QPushButton *Button);
    bool CurrentType(TMachineryType &Type) const;
    QList<TMachineryType> FTypes;
};

namespace MachineryTypesForms {

bool AddMachineryType(TMachineryType &Type);
bool EditMachineryType(TMachineryType &Type);

} // namespace MachineryTypesForms
