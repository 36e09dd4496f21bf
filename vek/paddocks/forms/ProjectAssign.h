#pragma once
// "Assign Project for Job...": the project a job belongs to, chosen from the projects list, or none. The save
// and remove routines are also used by the activity wizard for a new job. Every change is noted in the edit and
// delete log.

#include "vek/base/widgets/KeyForms.h"
#include "vek/paddocks/ProjectJobs.h"

#include "platform/rtl/SysUtils.h"

#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

class TfmAssignProject : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit TfmAssignProject(int JobNo, QWidget *Parent = nullptr);

    QListWidget *lb() const { return FList; }
    QLabel *TitlePanel() const { return FTitle; }
    QPushButton *btnProjects() const { return FProjects; }
    QPushButton *btnNone() const { return FNone; }

    // The project selected in the list, -1 when none.
    int SelectedProjectID() const;
    void lbClick();
    void btnProjectsClick();
    void btnOkClick();
    void btnNoneClick();

private:
    void SelectProject(int ProjectID);

    int FJobNo;
    QLabel *FTitle;
    QListWidget *FList;
    QPushButton *FProjects;
    QPushButton *FNone;
};

namespace ProjectAssign {

// The dialog for one job; nothing for a job number of 0 or less.
void ShowAssignProject(int JobNo);
// The name used by the activity screens.
inline void ShowProjectAssign(int JobNo)
{
    ShowAssignProject(JobNo);
}

} // namespace ProjectAssign
