#include "vek/paddocks/forms/ProjectAssign.h"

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
    QObject::disconnect(btOK(), &QPushButton::clicked, this, nullptr);
    QObject::connect(btOK(), &QPushButton::clicked, this, [this] { btnOkClick(); });
    QObject::connect(FNone, &QPushButton::clicked, this, [this] { btnNoneClick(); });
    QObject::connect(FProjects, &QPushButton::clicked, this, [this] { btnProjectsClick(); });
    QObject::connect(FList, &QListWidget::itemSelectionChanged, this, [this] { lbClick(); });

    dBLists::FillProjects(FList, 0);
    SelectProject(ProjectAssign::ProjectOfJob(FJobNo));
    lbClick();
}

int TfmAssignProject::SelectedProjectID() const
{
    const QListWidgetItem *item = FList->currentItem();
    if (!item || !item->isSelected())
        return -1;
    return Global::SlotID(Global::ItemObject(item));
}

void TfmAssignProject::SelectProject(int ProjectID)
{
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
    const int selected = SelectedProjectID();
    if (const auto &show = Registry::Entry<WorkLists::TShowWorkLists>())
        show(WorkLists::pgProjects, 1);
    dBLists::FillProjects(FList, 2);
    SelectProject(selected);
    lbClick();
}

void TfmAssignProject::btnOkClick()
{
    const int project = SelectedProjectID();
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

} // namespace ProjectAssign
