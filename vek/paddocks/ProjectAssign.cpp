/*
 * Lets the user pick one project for a job in a modal dialog and keeps the choice in ProjectJobs.
 * The constructor fills the list and selects the job's stored project; OK writes the selected one,
 * None deletes the link, and both close with Accepted. The functions after the dialog do the
 * reading and writing and need no form. A list item counts as chosen only when it is both current
 * and selected, and the title, the OK path and the reselection after a refill all depend on that.
 */
#include "vek/paddocks/ProjectAssign.h"

#include "lib/ovglob/GlobalTools.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Formulae.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/dbUtil.h"
#include "vek/machinery/WorkLists.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <memory>

TfmAssignProject::TfmAssignProject(int JobNo, QWidget *Parent) : T_KeyDlgForm(Parent), FJobNo(JobNo)
{
    setObjectName(QStringLiteral("fmAssignProject"));
    setWindowTitle(QStringLiteral("Assign Project for Job..."));
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    FTitle = new QLabel(body);
    FTitle->setObjectName(QStringLiteral("paTitle"));
    FTitle->setTextFormat(Qt::PlainText);
    QFont bold = FTitle->font();
    bold.setBold(true);
    FTitle->setFont(bold);
    layout->addWidget(FTitle);
    FList = new QListWidget(body);
    FList->setObjectName(QStringLiteral("lb"));
    layout->addWidget(FList);
    FProjects = new QPushButton(QStringLiteral("&Projects..."), body);
    FProjects->setObjectName(QStringLiteral("btnProjects"));
    layout->addWidget(FProjects, 0, Qt::AlignLeft);
    body->setGeometry(0, 0, 360, 266);
    resize(360, 300);
    FNone = new QPushButton(QStringLiteral("&None"), paKeyButtons());
    FNone->setObjectName(QStringLiteral("btnNone"));
    FNone->setGeometry(8, 6, 75, 24);
    // Drops what the base form connected from OK to this object, so that a click runs btnOkClick,
    // which saves before it closes.
    QObject::disconnect(btOK(), &QPushButton::clicked, this, nullptr);
    QObject::connect(btOK(), &QPushButton::clicked, this, [this] { btnOkClick(); });
    QObject::connect(FNone, &QPushButton::clicked, this, [this] { btnNoneClick(); });
    QObject::connect(FProjects, &QPushButton::clicked, this, [this] { btnProjectsClick(); });
    QObject::connect(FList, &QListWidget::itemSelectionChanged, this, [this] { lbClick(); });

    dBLists::FillProjects(FList, 0);
    SelectProject(ProjectAssign::ProjectOfJob(FJobNo));
    // Called directly because the selection may not have changed, in which case no signal would
    // set the title.
    lbClick();
}

int TfmAssignProject::SelectedProjectID() const
{
    const QListWidgetItem *item = FList->currentItem();
    // Qt can keep a current item that is no longer selected, so being current is not enough; -1
    // stands for no choice.
    if (!item || !item->isSelected())
        return -1;
    return Global::SlotID(Global::ItemObject(item));
}

void TfmAssignProject::SelectProject(int ProjectID)
{
    // IDs of 0 and below skip the lookup; they end in the same cleared selection as an ID that is
    // not found.
    const int index = ProjectID > 0 ? Global::FindID(FList, ProjectID) : -1;
    if (index >= 0) {
        FList->setCurrentRow(index);
    } else {
        FList->setCurrentRow(-1);
        FList->clearSelection();
    }
}

void TfmAssignProject::lbClick()
{
    const QListWidgetItem *item = FList->currentItem();
    FTitle->setText(item && item->isSelected() ? item->text() : QStringLiteral("Please select a Project"));
}

void TfmAssignProject::btnProjectsClick()
{
    // Remembered as an ID and not as a row, since the project may stand elsewhere in the list, or
    // be gone, after the refill.
    const int selected = SelectedProjectID();
    // The window is reached through a registry entry; when none is registered the click only
    // refills the list.
    if (const auto &show = Registry::Entry<WorkLists::TShowWorkLists>())
        show(WorkLists::pgProjects, 1);
    dBLists::FillProjects(FList, 2);
    SelectProject(selected);
    lbClick();
}

void TfmAssignProject::btnOkClick()
{
    const int project = SelectedProjectID();
    // With nothing selected OK writes nothing, so an existing link stays; removing it takes the
    // None button.
    if (project > 0)
        ProjectAssign::SaveProjectJob(project, FJobNo);
    done(QDialog::Accepted);
}

void TfmAssignProject::btnNoneClick()
{
    ProjectAssign::RemoveProjectJob(FJobNo);
    done(QDialog::Accepted);
}

namespace ProjectAssign {

void ShowAssignProject(int JobNo)
{
    if (JobNo <= 0)
        return;
    TfmAssignProject form(JobNo);
    KeyForms::ShowModal(&form);
}

int ProjectOfJob(int JobNo)
{
    return dbUtil::GetSQLIntegerDef(
        QStringLiteral("SELECT ProjectID FROM ProjectJobsBrowse WHERE Jobno = %1").arg(JobNo), 0);
}

TPaddockProjects ProjectsOfPaddock(int PdkID, TDateTime Date)
{
    // An assignment counts from its start day through its end day, and an empty end date leaves it
    // open. DateOf drops the time, so a Date of 15:00 on the last day still matches an EndDate
    // stored as that day.
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT Projects.ProjectName, Projects.Code, ProjectPdks.IsCapitalBlock FROM ProjectPdks INNER "
                       "JOIN Projects ON ProjectPdks.ProjectID = Projects.ProjectID WHERE (ProjectPdks.ClientID = "
                       ":ClientID) AND (ProjectPdks.PdkID = :PdkID) AND (ProjectPdks.StartDate <= :Day) AND "
                       "((ProjectPdks.EndDate >= :Day) OR (ProjectPdks.EndDate IS NULL)) ORDER BY "
                       "Projects.ProjectName, Projects.Code"),
        {{QStringLiteral("ClientID"), MultiClient::CurrentClientID},
         {QStringLiteral("PdkID"), PdkID},
         {QStringLiteral("Day"), double(SysUtils::DateOf(Date))}});
    TPaddockProjects projects;
    for (q->First(); !q->Eof(); q->Next()) {
        projects.Names << q->Field(0)->AsString() + QStringLiteral(" [") + q->Field(1)->AsString() + QLatin1Char(']');
        projects.CapitalBlock = q->Field(2)->AsBoolean();
    }
    return projects;
}

void SaveProjectJob(int ProjectID, int JobNo)
{
    std::unique_ptr<TovQuery> row;
    try {
        row = dbUtil::OpenQuery(QStringLiteral("SELECT ProjectJobs.* FROM ProjectJobs WHERE JobNo = %1").arg(JobNo),
                                dbUtil::ooLive | dbUtil::ooReRaise);
        TEditOrDelete *log = EditOrDelete::GetEditOrDelete();
        if (row->RecordCount() == 0) {
            row->Append();
            row->FieldByName(QStringLiteral("ProjectJobID"))->SetAsInteger(Formulae::GetNextPrimaryID());
        } else {
            // The log gets the row before Edit, while it still holds the stored values; BeforePost
            // follows once the new ones are set.
            log->BeforeEdit(row.get(), QStringLiteral("ProjectJobs"));
            row->Edit();
        }
        row->FieldByName(QStringLiteral("ProjectID"))->SetAsInteger(ProjectID);
        row->FieldByName(QStringLiteral("JobNo"))->SetAsInteger(JobNo);
        // Only an empty ClientID is filled, so an existing row keeps the client it was saved with.
        if (row->FieldByName(QStringLiteral("ClientID"))->IsNull())
            row->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(MultiClient::CurrentClientID);
        log->BeforePost(row.get(), QStringLiteral("ProjectJobs"));
        row->Post();
    } catch (...) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), row.get(),
                                     QStringLiteral("ProjectAssign.SaveProjectJob()"));
    }
}

void RemoveProjectJob(int JobNo)
{
    const QString condition = QStringLiteral(" WHERE JobNo = %1").arg(JobNo);
    // The log selects the rows by the same condition as the delete and has to run first, as
    // afterwards there would be nothing left to select.
    EditOrDelete::GetEditOrDelete()->LogDeletesForSQL(QStringLiteral("ProjectJobs"),
                                                      QStringLiteral("SELECT * FROM ProjectJobs") + condition);
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM ProjectJobs") + condition);
}

} // namespace ProjectAssign
