#pragma once
// "Machinery Operations" and "Manual Task Categories": the list of MachOps rows of one kind (row 0 first), and the
// record dialog that adds or edits one row of a caller's MachOps dataset.

#include "vek/base/widgets/KeyForms.h"
#include "vek/machinery/MachineryOperations.h"

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TovQuery;

class TfrmMachOpsMaint : public T_KeyDlgDBTranForm {
    Q_OBJECT
public:
    TfrmMachOpsMaint(MachineryOperations::TMode Mode, TDataSet *Row, bool Adding, bool UserDefined,
                     QWidget *Parent = nullptr);

    QLabel *lblOperation, *lblVEKOperation;
    QLineEdit *edtOperation;
    QComboBox *cbVEKOperation;
    QCheckBox *cbIsCurrent;
    QWidget *paName, *paVEKOperation, *paIsCurrent;

private:
    void OKClick();
    void Store();

    MachineryOperations::TMode FMode;
    TDataSet *FRow;
    bool FAdding;
    QString FStartName;
};

class TfrmMachOps : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMachOps(MachineryOperations::TMode Mode, QWidget *Parent = nullptr);
    ~TfrmMachOps() override;
    // Creates row 0 when missing, then lists the rows of the mode; the row of MachOpID is made current.
    void Load(int MachOpID = -1);
    // The current row's MachOpId; -1 when there is none.
    int CurrentID() const;

    QTableWidget *grdOperations;
    QPushButton *btnAdd, *btnEdit, *btnDelete, *btnClose, *btnHelp;

private:
    void UpdateStates();
    void ButtonClick(QPushButton *Button);

    MachineryOperations::TMode FMode;
    struct TRow {
        int ID;
        bool UserDefined;
    };
    std::vector<TRow> FRows;
};

namespace MachineryOperationsForms {

// The record dialog on a MachOps dataset: add appends a row; edit works on the current one. True when saved.
bool AddMachineryOperation(TDataSet *DataSet);
bool AddManualTaskCategory(TDataSet *DataSet);
bool EditMachineryOperation(TDataSet *DataSet);
bool EditManualTaskCategory(TDataSet *DataSet);
// The dataset the list's commands and the work-list dialogs' "New" buttons add to: every row of MachOps, live; new
// rows are current and of the mode's kind.
std::unique_ptr<TovQuery> OpenMachOps(MachineryOperations::TMode Mode);

} // namespace MachineryOperationsForms
