#pragma once
// "Time Sheet Quick Add": the hours staff and contractors worked in a period, typed one line per person, day, area,
// task and work method, kept in the sheet until "Save and Exit" writes every line as a paddock job.

#include "vek/machinery/TimeSheet.h"

#include <QDialog>
#include <QList>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class TAreaList;
class TovDBDateEdit;

class TTimeSheetForm : public QDialog {
    Q_OBJECT
public:
    explicit TTimeSheetForm(QWidget *Parent = nullptr);
    ~TTimeSheetForm() override;

    // Fills the lists and sets the default period from the program's clock.
    void Prepare();
    bool SaveToDatabase();
    const QList<TimeSheet::TLine> &Lines() const { return m_Lines; }

    QComboBox *cbEmployee, *cbSeason, *cbPaddock, *cbCrop, *cbTaskType, *cbOperation, *cbMachine, *cbProject;
    TovDBDateEdit *edStartDate, *edEndDate, *edDate;
    QLineEdit *edHours;
    QTableWidget *grdTimeSheet;
    QLabel *lblEmployee, *lblDate, *lblSeason, *lblHours, *lblAreas, *lblPaddock, *lblCrop, *lblTaskType,
        *lblOperation, *lblMachine, *lblMessage, *lblAreaCount, *lblHourTotal;
    QPushButton *btnAdd, *btnRepeat, *btnEdit, *btnDelete, *btnSaveLine, *btnCancelLine, *btnAreas, *btnTools,
        *btnSaveExit, *btnCancel;
    QWidget *pnlProject;

protected:
    void reject() override;

private:
    bool Editing() const { return m_Inserting || m_EditIndex >= 0; }
    TDateTime StartDate() const;
    TDateTime EndDate() const;
    void StartDateChanged();
    void EmployeeChanged();
    void AddClick();
    void EditClick();
    void SaveLineClick();
    void CancelLineClick();
    void RepeatClick();
    void DeleteClick();
    void AreasClick();
    void SaveExitClick();
    void ToolsClick();
    void DateChanged();
    void PaddockChanged();
    void CropChanged();
    void TaskTypeChanged();
    void OperationChanged();
    void GridRowChanged();

    void FillPaddocks();
    void FillProjects();
    void FillCrops(bool Inserting);
    void FillOperations(bool Inserting);
    void FillMachines(bool Inserting);
    void ShowLine(const TimeSheet::TLine &Line);
    void ResetLabels();
    void Mark(QLabel *Label);
    void DropRowSelection(int RowJobNo);
    void CopyRowSelectionWorkRecords(int OldRowJobNo, int NewRowJobNo, int PerennialID, int PdkID);
    void ClearAreaList();
    void RefreshGrid();
    void UpdateState();
    void ShowHourTotal();
    int CurrentRow() const;

    QList<TimeSheet::TLine> m_Lines;
    TimeSheet::TLine m_Line; // the line being entered
    bool m_Inserting = false;
    int m_EditIndex = -1;
    bool m_Loading = false;
    TDateTime m_DefaultDate = 0;
    QString m_DefaultSeason;
    QString m_CostTypes;
    std::unique_ptr<TAreaList> m_Areas;
};

namespace TimeSheetForm {

// The screen: True when the sheet was saved.
bool ShowTimeSheetQuickAdd();

} // namespace TimeSheetForm
