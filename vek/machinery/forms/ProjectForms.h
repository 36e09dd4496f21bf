#pragma once
// "Add a Project" / "Edit a Project" on the caller's project: the name always; with the capital-project options the
// CAPEX tick, code, start and end dates and business unit, otherwise the current tick. OK is enabled only for what
// would be accepted. Saving failures go to the error trap ("Saving Project", "Modify Project") and give False.

#include "vek/machinery/Project.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

class TfrmProjects : public QDialog {
    Q_OBJECT
public:
    TfrmProjects(TProject &Project, bool Adding, QWidget *Parent = nullptr);
    // The dialog's values into the project (the end date only when after the start).
    void Apply();
    void UpdateOK();

    QLineEdit *edProjectName, *edProjectCode;
    QCheckBox *cbxCapexProject, *cbxIsCurrent;
    QDateEdit *dpStartDate, *dpEndDate;
    QPushButton *btnClearStart, *btnClearEnd;
    QComboBox *cbBusinessUnit;
    QWidget *paCapital, *paCurrent;
    QPushButton *btOK, *btCancel;

private:
    // A project built from the dialog; throws what the setters raise.
    TProject Scratch() const;
    void StartLeft();
    void EndLeft();

    TProject &FProject;
};

namespace ProjectForms {

bool AddProjectDialog(TProject &Project);
bool EditProjectDialog(TProject &Project);
inline bool AddProjectRecord(TProject &Project)
{
    return AddProjectDialog(Project);
}
inline bool EditProjectRecord(TProject &Project)
{
    return EditProjectDialog(Project);
}

} // namespace ProjectForms
