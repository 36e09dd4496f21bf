/*
 * Edits one project of the caller's in a modal dialog whose fields depend on the capital projects
 * option. Changes to the controls rebuild a scratch project, and OK is enabled only when its
 * setters accept the values, its code is free and a capex project has a business unit. After OK,
 * Apply puts the same values into the real project, and RunDialog then saves or updates it. A
 * missing date is 0 in the project and the least date of its box on screen; SetDay and DayOf
 * convert between the two.
 */
#include "vek/machinery/forms/ProjectForms.h"

#include "vek/machinery/forms/ListScreenParts.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/Errors.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace {

bool CapitalProjects()
{
    return ProgramOptions::Flags().UseCapitalProjects;
}

QDateEdit *DateBox(QWidget *Parent, const char *Name)
{
    auto *edit = new QDateEdit(Parent);
    edit->setObjectName(QLatin1String(Name));
    edit->setCalendarPopup(true);
    // 30 December 1899 is day 0 of TDateTime, so the box's least date and a stored 0 are the same
    // day and any real date lies above it.
    edit->setMinimumDate(QDate(1899, 12, 30));
    // A box at its least date holds no date.
    edit->setSpecialValueText(QStringLiteral("None"));
    return edit;
}

// Zero and negative dates both show as "None".
void SetDay(QDateEdit *Edit, TDateTime Date)
{
    Edit->setDate(Date > 0 ? SysUtils::DateTimeToQDate(Date) : Edit->minimumDate());
}

// floor drops any time of day, so that the comparisons in StartLeft, EndLeft and Apply are between
// whole days.
TDateTime DayOf(const QDateEdit *Edit)
{
    return Edit->date() == Edit->minimumDate() ? 0 : std::floor(SysUtils::QDateToDateTime(Edit->date()));
}

QWidget *Row(QWidget *Parent, QWidget *Control, QPushButton *Button)
{
    auto *row = new QWidget(Parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Control, 1);
    layout->addWidget(Button);
    return row;
}

} // namespace

TfrmProjects::TfrmProjects(TProject &Project, bool Adding, QWidget *Parent) : QDialog(Parent), FProject(Project)
{
    setObjectName(QStringLiteral("frmProjects"));
    const QString caption = Adding ? QStringLiteral("Add a Project") : QStringLiteral("Edit a Project");
    setWindowTitle(caption);
    auto *outer = new QVBoxLayout(this);
    auto *names = new QFormLayout;
    edProjectName = new QLineEdit(this);
    edProjectName->setObjectName(QStringLiteral("edProjectName"));
    names->addRow(QStringLiteral("Project Name "), edProjectName);
    outer->addLayout(names);

    paCapital = new QWidget(this);
    paCapital->setObjectName(QStringLiteral("paCapital"));
    auto *capital = new QFormLayout(paCapital);
    cbxCapexProject = new QCheckBox(QStringLiteral("Is Capex Project? "), paCapital);
    cbxCapexProject->setObjectName(QStringLiteral("cbxCapexProject"));
    capital->addRow(QString(), cbxCapexProject);
    edProjectCode = new QLineEdit(paCapital);
    edProjectCode->setObjectName(QStringLiteral("edProjectCode"));
    capital->addRow(QStringLiteral("Project Code"), edProjectCode);
    dpStartDate = DateBox(paCapital, "dpStartDate");
    btnClearStart = new QPushButton(QStringLiteral("Clear"), paCapital);
    btnClearStart->setObjectName(QStringLiteral("btnClearStart"));
    capital->addRow(QStringLiteral("Project Start Date"), Row(paCapital, dpStartDate, btnClearStart));
    dpEndDate = DateBox(paCapital, "dpEndDate");
    btnClearEnd = new QPushButton(QStringLiteral("Clear"), paCapital);
    btnClearEnd->setObjectName(QStringLiteral("btnClearEnd"));
    capital->addRow(QStringLiteral("Project End Date"), Row(paCapital, dpEndDate, btnClearEnd));
    cbBusinessUnit = new QComboBox(paCapital);
    cbBusinessUnit->setObjectName(QStringLiteral("cbBusinessUnit"));
    capital->addRow(QStringLiteral("Business Unit"), cbBusinessUnit);
    outer->addWidget(paCapital);

    paCurrent = new QWidget(this);
    paCurrent->setObjectName(QStringLiteral("paCurrent"));
    auto *current = new QVBoxLayout(paCurrent);
    cbxIsCurrent = new QCheckBox(QStringLiteral("Include in current Pick Lists?"), paCurrent);
    cbxIsCurrent->setObjectName(QStringLiteral("cbxIsCurrent"));
    current->addWidget(cbxIsCurrent);
    outer->addWidget(paCurrent);

    const bool capitalShown = CapitalProjects();
    paCapital->setVisible(capitalShown);
    paCurrent->setVisible(!capitalShown);

    MachineryScreens::AddOKCancel(this, outer, btOK, btCancel);

    if (capitalShown) {
        // The unit's ID travels as item data, which findData and currentData use below; the index
        // only gives the place in the name order. A failing query is raised again and reaches
        // RunDialog's handler.
        std::unique_ptr<TovQuery> units = dbUtil::OpenClientsAndBudgetsQuery(
            QStringLiteral("SELECT [ID], ChildName FROM ClientBudget WHERE IsActive = True ORDER BY ChildName"), false,
            dbUtil::ooReRaise);
        for (units->First(); !units->Eof(); units->Next())
            cbBusinessUnit->addItem(units->Field(1)->AsString(), units->Field(0)->AsInteger());
    }

    // The project into the dialog.
    edProjectName->setText(Project.ProjectName);
    cbxCapexProject->setChecked(Project.IsCapex);
    QString code = Project.Code;
    // The proposed code is the day number padded to six digits: 1 January 2024 is day 45292 and
    // gives "P045292". Projects begun on the same day get the same proposal, and CodeInUse in
    // UpdateOK decides whether it may stand.
    if (capitalShown && code.isEmpty())
        code = QStringLiteral("P%1").arg(int(std::floor(SysUtils::Date())), 6, 10, QLatin1Char('0'));
    edProjectCode->setText(code);
    cbxIsCurrent->setChecked(Project.IsCurrent);
    // Has to come before the end date is judged, since the next lines compare it with a real
    // start.
    if (Project.StartDate <= 0)
        Project.StartDate = std::floor(SysUtils::Date());
    SetDay(dpStartDate, Project.StartDate);
    // An end before the start is shown as the start. With start 45300, an end of 45290 shows as
    // 45300, 45310 stays, and 0 stays "None".
    SetDay(dpEndDate, Project.EndDate <= 0 || Project.EndDate >= Project.StartDate ? Project.EndDate : Project.StartDate);
    cbBusinessUnit->setCurrentIndex(cbBusinessUnit->findData(Project.GetBusinessUnitID()));
    cbBusinessUnit->setEnabled(Project.IsCapex);

    // Connected only after the controls have been filled, so that loading the project doesn't set
    // off the handlers; the call at the end judges the loaded values once.
    for (QLineEdit *edit : {edProjectName, edProjectCode})
        connect(edit, &QLineEdit::textChanged, this, [this] { UpdateOK(); });
    connect(cbBusinessUnit, &QComboBox::currentIndexChanged, this, [this] { UpdateOK(); });
    connect(cbxCapexProject, &QCheckBox::toggled, this, [this](bool On) {
        cbBusinessUnit->setEnabled(On);
        UpdateOK();
    });
    // clicked comes only from the user. EndLeft's setChecked therefore doesn't come through here,
    // and EndLeft calls UpdateOK itself.
    connect(cbxIsCurrent, &QCheckBox::clicked, this, [this] { UpdateOK(); });
    // editingFinished waits for Enter or loss of focus, so a half-typed date can't clear the other
    // one.
    connect(dpStartDate, &QDateEdit::editingFinished, this, [this] { StartLeft(); });
    connect(dpEndDate, &QDateEdit::editingFinished, this, [this] { EndLeft(); });
    // Clearing the start puts today in the box, in line with the default above for a project
    // without one; only the end can be set to "None".
    connect(btnClearStart, &QPushButton::clicked, this, [this] {
        SetDay(dpStartDate, SysUtils::Date());
        UpdateOK();
    });
    connect(btnClearEnd, &QPushButton::clicked, this, [this] {
        SetDay(dpEndDate, 0);
        UpdateOK();
    });
    UpdateOK();
    adjustSize();
}

// Moving the start past the end clears the end. With end 45300, a start of 45301 clears it and a
// start of 45300 keeps it.
void TfrmProjects::StartLeft()
{
    const TDateTime end = DayOf(dpEndDate);
    if (end > 0 && end < DayOf(dpStartDate))
        SetDay(dpEndDate, 0);
    UpdateOK();
}

// Can only take the tick off, never set it. With start 45300, an end of 45300 keeps the tick and
// 45301 removes it.
void TfrmProjects::EndLeft()
{
    // An end after the start makes the project no longer current.
    if (cbxIsCurrent->isChecked() && DayOf(dpEndDate) > 0)
        cbxIsCurrent->setChecked(DayOf(dpStartDate) >= DayOf(dpEndDate));
    UpdateOK();
}

// Works on a copy, so a setter that throws halfway leaves the real project unchanged.
TProject TfrmProjects::Scratch() const
{
    TProject p = FProject;
    // The old end goes first, so that the new start is set without it; the new end follows once
    // the start is in place. Apply keeps the same order.
    p.EndDate = 0;
    p.SetProjectName(edProjectName->text());
    p.IsCapex = cbxCapexProject->isChecked();
    p.SetCode(edProjectCode->text());
    p.IsCurrent = cbxIsCurrent->isChecked();
    p.SetStartDate(DayOf(dpStartDate));
    p.SetEndDate(DayOf(dpEndDate));
    p.BusinessUnitID = cbBusinessUnit->currentIndex() < 0 ? 0 : cbBusinessUnit->currentData().toInt();
    return p;
}

// Only validation errors count as "not acceptable"; other exceptions, such as a database failure
// in the code test, go on to the caller.
void TfrmProjects::UpdateOK()
{
    bool ok = false;
    try {
        const TProject p = Scratch();
        ok = !p.CodeInUse() && (!p.IsCapex || p.GetBusinessUnitID() > 0);
    } catch (const EValidationError &) {
        ok = false;
    }
    btOK->setEnabled(ok);
}

void TfrmProjects::Apply()
{
    // The OK test has passed for the same values: a rule broken here is dropped.
    auto quietly = [](const std::function<void()> &Step) {
        // Each setter gets its own try, so one refused value doesn't keep the following ones from
        // being stored.
        try {
            Step();
        } catch (const EValidationError &) {
        }
    };
    quietly([&] { FProject.SetProjectName(edProjectName->text()); });
    FProject.IsCapex = cbxCapexProject->isChecked();
    quietly([&] { FProject.SetCode(edProjectCode->text()); });
    FProject.IsCurrent = cbxIsCurrent->isChecked();
    FProject.EndDate = 0;
    quietly([&] { FProject.SetStartDate(DayOf(dpStartDate)); });
    const TDateTime end = DayOf(dpEndDate);
    // An end equal to the start isn't stored: start 45300 and end 45300 leave EndDate at the 0 set
    // above.
    if (end > FProject.StartDate)
        quietly([&] { FProject.SetEndDate(end); });
    FProject.BusinessUnitID = cbBusinessUnit->currentIndex() < 0 ? 0 : cbBusinessUnit->currentData().toInt();
}

namespace ProjectForms {

namespace {

bool RunDialog(TProject &Project, bool Adding)
{
    // The try also covers the constructor, which runs the business unit query, so a failure to
    // open the dialog is reported and gives False like a failed save.
    try {
        TfrmProjects form(Project, Adding, Global::MainForm());
        if (KeyForms::ShowModal(&form) != QDialog::Accepted)
            return false;
        form.Apply();
        if (Adding)
            Project.Save();
        else
            Project.Update();
        return true;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), Adding ? QStringLiteral("Saving Project")
                                                               : QStringLiteral("Modify Project"));
        return false;
    }
}

} // namespace

bool AddProjectDialog(TProject &Project)
{
    // The code test treats a project being added as new.
    Project.ProjectID = -1;
    return RunDialog(Project, true);
}

bool EditProjectDialog(TProject &Project)
{
    return RunDialog(Project, false);
}

} // namespace ProjectForms
