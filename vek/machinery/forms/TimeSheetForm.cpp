/*
 * Collects hours worked by staff as lines in the in-memory list m_Lines, shows them in a grid and
 * hands the whole list to the database on Save and Exit. A line is put together in the entry
 * boxes, checked, and then either appended or put back at the index it was opened from, with
 * m_Inserting marking a new line and m_EditIndex the place of an existing one. The boxes depend on
 * each other: season and paddock decide the crops, task type decides the operations, and those
 * decide the machines, so they are filled in that order. While m_Loading is set the change
 * handlers stay quiet, which lets code fill the boxes without discarding chosen areas or vine
 * rows. After a change of lines or of mode, the grid, the hour total and the enabled state are
 * refreshed from the list and the flags.
 */
#include "vek/machinery/forms/TimeSheetForm.h"

#include "lib/ovcont/ovDBDate.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormulaeYears.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/widgets/ListFillPaddocks.h"
#include "vek/machinery/WorkLists.h"
#include "vek/base/Registry.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/PadOperations.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/VineRows.h"
#include "lib/ovglob/HeaderFit.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace TimeSheet;

namespace {

const QString Caption = QStringLiteral("Time Sheet Quick Add");
// Text of the first crop entry, whose code is "#". ShowLine also looks it up by this text when a
// line's crop code is not in the list.
const QString NoCrop = QStringLiteral("None");

// Gives -999 when nothing is chosen, so an empty box differs from a stored ID of 0. Callers that
// need 0 for "none" clamp it: std::max(0, -999) makes ProjectID 0.
int ComboID(const QComboBox *Combo)
{
    const int index = Combo->currentIndex();
    return index < 0 ? -999 : Global::SlotID(Global::ItemObject(Combo, index));
}

// The pointer is borrowed from the box's item and dies when the paddocks are refilled, so take
// what is needed from it before FillPaddocks runs.
TAreaInfo *ComboArea(const QComboBox *Combo)
{
    const int index = Combo->currentIndex();
    return index < 0 ? nullptr : static_cast<TAreaInfo *>(Global::ItemObject(Combo, index));
}

// The first entry with the ID wins. An ID that is no longer listed clears the choice, so the box
// cannot go on showing an unrelated entry.
void SelectID(QComboBox *Combo, int ID)
{
    for (int i = 0; i < Combo->count(); ++i)
        if (Global::SlotID(Global::ItemObject(Combo, i)) == ID) {
            Combo->setCurrentIndex(i);
            return;
        }
    Combo->setCurrentIndex(-1);
}

QLabel *Label(const QString &Text, const char *Name, QWidget *Parent)
{
    auto *label = new QLabel(Text, Parent);
    label->setObjectName(QLatin1String(Name));
    return label;
}

// Hands the widget back so that it can be created, named and assigned in one expression.
template <typename T> T *Named(T *Widget, const char *Name)
{
    Widget->setObjectName(QLatin1String(Name));
    return Widget;
}

// The date boxes show dates in the short date format, which may name the month; what the box can read back, else
// the date it was last given while it still shows it.
void SetDate(TovDBDateEdit *Edit, TDateTime Date)
{
    Edit->SetValue(Date);
    Edit->setProperty("ShownDate", Date);
}

// A readable typed date wins, with its time of day cut off: 45000.75 gives 45000. Otherwise the
// remembered date counts only while the text is still exactly what that date formats to; once the
// user has changed it to something unreadable the result is 0, which callers treat as no date.
TDateTime DateOf(const TovDBDateEdit *Edit)
{
    const double typed = Edit->Value();
    if (typed > 0)
        return std::floor(typed);
    const double shown = Edit->property("ShownDate").toDouble();
    return shown > 0 && Edit->text() == SysUtils::DateToStr(shown) ? std::floor(shown) : 0;
}

// Up to three decimals without trailing zeros: 7.50 becomes 7.5 and 8 stays 8.
QString Hours(double Value)
{
    return SysUtils::FormatFloat(QStringLiteral("#########0.###"), Value);
}

} // namespace

// Only builds and connects the widgets; the lists and dates are filled by Prepare, which has to
// run before the dialog is shown.
TTimeSheetForm::TTimeSheetForm(QWidget *Parent) : QDialog(Parent), m_Areas(std::make_unique<TAreaList>())
{
    setObjectName(QStringLiteral("TimeSheetForm"));
    setWindowTitle(Caption);
    auto *outer = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    lblEmployee = Label(QStringLiteral("&Employee :"), "lblEmployee", this);
    cbEmployee = Named(new QComboBox(this), "cbEmployee");
    lblEmployee->setBuddy(cbEmployee);
    edStartDate = Named(new TovDBDateEdit(this), "edStartDate");
    edEndDate = Named(new TovDBDateEdit(this), "edEndDate");
    lblHourTotal = Label(QString(), "lblHourTotal", this);
    top->addWidget(lblEmployee);
    top->addWidget(cbEmployee, 1);
    top->addWidget(new QLabel(QStringLiteral("Period :"), this));
    top->addWidget(edStartDate);
    top->addWidget(new QLabel(QStringLiteral("to"), this));
    top->addWidget(edEndDate);
    top->addWidget(lblHourTotal);
    outer->addLayout(top);

    grdTimeSheet = Named(new QTableWidget(0, 11, this), "grdTimeSheet");
    grdTimeSheet->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTimeSheet->setSelectionMode(QAbstractItemView::SingleSelection);
    grdTimeSheet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTimeSheet->verticalHeader()->hide();
    const struct {
        QString Heading;
        int Width;
    } columns[] = {{QStringLiteral("Employee"), 20},
                   {QStringLiteral("Date"), 9},
                   {QStringLiteral("Season"), 7},
                   {QStringLiteral("Receipt\nNumber"), 7},
                   {QStringLiteral("Cost"), 10},
                   {QStringLiteral("Hours"), 6},
                   {Global::ApplyTerminologyToText(QStringLiteral("Farm and Paddock")), 27},
                   {QStringLiteral("Variety and Crop"), 26},
                   {QStringLiteral("Task Type"), 17},
                   {QStringLiteral("Operation"), 25},
                   {QStringLiteral("Task or Machine"), 25}};
    // The widths in the table count characters. With an average character of 7 pixels the Employee
    // column becomes 20 * 7 + 8 = 148 pixels wide.
    const int charWidth = fontMetrics().averageCharWidth();
    for (int c = 0; c < 11; ++c) {
        grdTimeSheet->setHorizontalHeaderItem(c, new QTableWidgetItem(columns[c].Heading));
        grdTimeSheet->setColumnWidth(c, columns[c].Width * charWidth + 8);
    }
    HeaderFit::FitSectionsToTitles(grdTimeSheet->horizontalHeader());
    outer->addWidget(grdTimeSheet, 1);

    auto *entry = new QGridLayout;
    int row = 0;
    // Puts a label and its field side by side in the current grid row. The row counter is captured
    // by reference, so each ++row below moves later calls down. The buddy makes the letter after &
    // in a label jump to its field.
    auto add = [&](QLabel *LabelWidget, QWidget *Widget, int Column = 0) {
        entry->addWidget(LabelWidget, row, Column);
        entry->addWidget(Widget, row, Column + 1);
        if (LabelWidget->buddy() == nullptr)
            LabelWidget->setBuddy(Widget);
    };
    lblDate = Label(QStringLiteral("&Date :"), "lblDate", this);
    edDate = Named(new TovDBDateEdit(this), "edDate");
    add(lblDate, edDate);
    lblSeason = Label(QStringLiteral("Season :"), "lblSeason", this);
    cbSeason = Named(new QComboBox(this), "cbSeason");
    add(lblSeason, cbSeason, 2);
    ++row;
    lblHours = Label(QStringLiteral("&Hours :"), "lblHours", this);
    edHours = Named(new QLineEdit(this), "edHours");
    add(lblHours, edHours);
    ++row;
    lblPaddock = Label(QStringLiteral("&Paddock :"), "lblPaddock", this);
    cbPaddock = Named(new QComboBox(this), "cbPaddock");
    add(lblPaddock, cbPaddock);
    lblCrop = Label(QStringLiteral("Crop :"), "lblCrop", this);
    cbCrop = Named(new QComboBox(this), "cbCrop");
    add(lblCrop, cbCrop, 2);
    ++row;
    lblAreas = Label(QStringLiteral("Areas :"), "lblAreas", this);
    btnAreas = Named(new QPushButton(QStringLiteral("Select multiple Areas"), this), "btnAreas");
    lblAreaCount = Label(QString(), "lblAreaCount", this);
    entry->addWidget(lblAreas, row, 0);
    entry->addWidget(btnAreas, row, 1);
    entry->addWidget(lblAreaCount, row, 2, 1, 2);
    ++row;
    lblTaskType = Label(QStringLiteral("Task Type :"), "lblTaskType", this);
    cbTaskType = Named(new QComboBox(this), "cbTaskType");
    // The position in this box is what a line stores as TaskTypeID and what ShowLine selects
    // again, so the order of the two entries must not change.
    cbTaskType->addItem(QStringLiteral("Manual Task"));
    cbTaskType->addItem(QStringLiteral("Machinery Operation"));
    add(lblTaskType, cbTaskType);
    lblOperation = Label(QStringLiteral("Operation :"), "lblOperation", this);
    cbOperation = Named(new QComboBox(this), "cbOperation");
    add(lblOperation, cbOperation, 2);
    ++row;
    lblMachine = Label(QStringLiteral("&Manual Task :"), "lblMachine", this);
    cbMachine = Named(new QComboBox(this), "cbMachine");
    add(lblMachine, cbMachine);
    ++row;
    pnlProject = Named(new QWidget(this), "pnlProject");
    auto *projectRow = new QHBoxLayout(pnlProject);
    projectRow->setContentsMargins(0, 0, 0, 0);
    cbProject = Named(new QComboBox(pnlProject), "cbProject");
    projectRow->addWidget(new QLabel(QStringLiteral("Project :"), pnlProject));
    projectRow->addWidget(cbProject, 1);
    entry->addWidget(pnlProject, row, 0, 1, 4);
    ++row;
    lblMessage = Label(QString(), "lblMessage", this);
    entry->addWidget(lblMessage, row, 0, 1, 4);
    outer->addLayout(entry);

    auto *lineButtons = new QHBoxLayout;
    btnAdd = Named(new QPushButton(QStringLiteral("&Add Record(s)"), this), "btnAdd");
    btnRepeat = Named(new QPushButton(QStringLiteral("&Repeat Selected"), this), "btnRepeat");
    btnEdit = Named(new QPushButton(QStringLiteral("Edit"), this), "btnEdit");
    btnDelete = Named(new QPushButton(QStringLiteral("Delete"), this), "btnDelete");
    btnSaveLine = Named(new QPushButton(QStringLiteral("Save"), this), "btnSaveLine");
    btnCancelLine = Named(new QPushButton(QStringLiteral("&Cancel"), this), "btnCancelLine");
    for (QPushButton *b : {btnAdd, btnRepeat, btnEdit, btnDelete, btnSaveLine, btnCancelLine})
        lineButtons->addWidget(b);
    outer->addLayout(lineButtons);
    auto *formButtons = new QHBoxLayout;
    btnTools = Named(new QPushButton(QStringLiteral("Tools"), this), "btnTools");
    btnSaveExit = Named(new QPushButton(QStringLiteral("Save and Exit"), this), "btnSaveExit");
    btnCancel = Named(new QPushButton(QStringLiteral("Cance&l"), this), "btnCancel");
    formButtons->addWidget(btnTools);
    formButtons->addStretch();
    formButtons->addWidget(btnSaveExit);
    formButtons->addWidget(btnCancel);
    outer->addLayout(formButtons);
    resize(1100, 640);

    // Connects a signal to a handler that takes no arguments. m_Loading is read when the signal
    // fires, not when it is connected, so one flag silences all handlers made here while boxes are
    // filled by code.
    auto on = [this](auto *Sender, auto Signal, void (TTimeSheetForm::*Handler)()) {
        connect(Sender, Signal, this, [this, Handler] {
            if (!m_Loading)
                AppHooks::Guarded([this, Handler] { (this->*Handler)(); });
        });
    };
    on(cbEmployee, &QComboBox::currentIndexChanged, &TTimeSheetForm::EmployeeChanged);
    // The date boxes report changes through a callback instead of a signal, so the same loading
    // check is written out for them.
    edStartDate->OnChange = [this] {
        if (!m_Loading)
            AppHooks::Guarded([this] { StartDateChanged(); });
    };
    edDate->OnChange = [this] {
        if (!m_Loading)
            AppHooks::Guarded([this] { DateChanged(); });
    };
    on(cbPaddock, &QComboBox::currentIndexChanged, &TTimeSheetForm::PaddockChanged);
    on(cbCrop, &QComboBox::currentIndexChanged, &TTimeSheetForm::CropChanged);
    on(cbTaskType, &QComboBox::currentIndexChanged, &TTimeSheetForm::TaskTypeChanged);
    on(cbOperation, &QComboBox::currentIndexChanged, &TTimeSheetForm::OperationChanged);
    on(grdTimeSheet, &QTableWidget::itemSelectionChanged, &TTimeSheetForm::GridRowChanged);
    on(btnAdd, &QPushButton::clicked, &TTimeSheetForm::AddClick);
    on(btnEdit, &QPushButton::clicked, &TTimeSheetForm::EditClick);
    on(btnSaveLine, &QPushButton::clicked, &TTimeSheetForm::SaveLineClick);
    on(btnCancelLine, &QPushButton::clicked, &TTimeSheetForm::CancelLineClick);
    on(btnRepeat, &QPushButton::clicked, &TTimeSheetForm::RepeatClick);
    on(btnDelete, &QPushButton::clicked, &TTimeSheetForm::DeleteClick);
    on(btnAreas, &QPushButton::clicked, &TTimeSheetForm::AreasClick);
    on(btnSaveExit, &QPushButton::clicked, &TTimeSheetForm::SaveExitClick);
    on(btnTools, &QPushButton::clicked, &TTimeSheetForm::ToolsClick);
    // Connected without the loading check. QDialog also calls reject for the Escape key, so both
    // ways out ask the same question.
    connect(btnCancel, &QPushButton::clicked, this, &TTimeSheetForm::reject);
}

// The combo box and the list hold plain pointers to area objects, so these are freed by hand. This
// body runs before Qt deletes the child widgets, so cbPaddock still exists here.
TTimeSheetForm::~TTimeSheetForm()
{
    dBLists::FreeAreaInfoObjects(cbPaddock);
    m_Areas->ClearAndFree();
    if (PadGlobals::RowTrackingOn())
        ClearRowSelections();
}

// Fills the lists and sets the first period. The loading flag is on throughout, because each list
// filled and each date set could otherwise start handlers that rely on boxes not yet filled.
void TTimeSheetForm::Prepare()
{
    m_Loading = true;
    auto loaded = qScopeGuard([this] { m_Loading = false; });
    // Only methods whose every rate is per area unit or per hour can be priced from hours.
    m_CostTypes = QStringLiteral("'A','T'");
    dBLists::FillLabour(cbEmployee, 1);
    cbEmployee->setCurrentIndex(-1);
    Formulae::FillYears(cbSeason);
    FillPaddocks();
    const TDateTime start = DefaultPeriodStart(SysUtils::ProgramNow());
    // The period first runs from the default start to seven days later, for example 45000 to
    // 45007. New lines take their date and season from the same start.
    SetDate(edStartDate, start);
    SetDate(edEndDate, start + 7);
    m_DefaultDate = start;
    m_DefaultSeason = QString::number(PadGlobals::CalculateSeason(start));
    pnlProject->setVisible(CompanySettings::UseProjects());
    // The guard is there for an exception during the fills. On the normal path the flag is cleared
    // by hand, so that the form is already live when its labels and buttons are set.
    loaded.dismiss();
    m_Loading = false;
    ResetLabels();
    UpdateState();
}

void TTimeSheetForm::FillPaddocks()
{
    // Free first, then clear: once the entries are gone, so are the pointers to the area objects.
    dBLists::FreeAreaInfoObjects(cbPaddock);
    cbPaddock->clear();
    // With projects the areas come from the area selection, which knows their projects.
    if (CompanySettings::UseProjects())
        return;
    int options = dBLists::fpCurrentOnly | dBLists::fpFarmPdkTexts;
    if (ProgramOptions::Flags().GeneralOverheads)
        options |= dBLists::fpOverheads;
    dBLists::FillFarmsAndPaddocks(cbPaddock, options, 0, QString());
    // Nothing is preselected, so the paddock has to be a deliberate choice.
    cbPaddock->setCurrentIndex(-1);
}

// Reads the line's date from edDate, so callers set that box first, as AddClick and ShowLine do.
// Without projects the box stays empty and lines are saved with project 0.
void TTimeSheetForm::FillProjects()
{
    cbProject->clear();
    if (!CompanySettings::UseProjects())
        return;
    // As the activity wizard lists them: those running at the line's date, or the current ones.
    if (AppContext::Current.Settings.ClientProjectMode && DateOf(edDate) > 0)
        dBLists::FillProjectsForDate(cbProject, 0, DateOf(edDate));
    else
        dBLists::FillProjects(cbProject, 2);
    cbProject->setCurrentIndex(-1);
}

TDateTime TTimeSheetForm::StartDate() const
{
    return DateOf(edStartDate);
}

TDateTime TTimeSheetForm::EndDate() const
{
    return DateOf(edEndDate);
}

// Brings the other dates into line with a new period start: the end follows PeriodEndFor, and a
// line date before the start moves up to it. With a start of 45007, a line dated 45003 becomes
// 45007. AddClick and SaveLineClick also call it directly, so both work with a settled period. An
// unreadable start changes nothing.
void TTimeSheetForm::StartDateChanged()
{
    const TDateTime start = StartDate();
    if (start <= 0)
        return;
    const TDateTime end = PeriodEndFor(start, EndDate());
    // Keeps the date changes below from starting handlers again. The flag ends up off whatever it
    // was before, so a caller must run this ahead of its own loading block, as AddClick does.
    m_Loading = true;
    auto loaded = qScopeGuard([this] { m_Loading = false; });
    if (end != EndDate())
        SetDate(edEndDate, end);
    if (Editing() && DateOf(edDate) > 0 && DateOf(edDate) < start)
        SetDate(edDate, start);
    m_DefaultDate = start;
}

// The hour total belongs to the chosen employee, and the Add button is open only while one is
// chosen, so both are renewed.
void TTimeSheetForm::EmployeeChanged()
{
    ShowHourTotal();
    UpdateState();
}

// Worked out from m_Lines on every call, so it has to be called after lines are added, replaced or
// removed.
void TTimeSheetForm::ShowHourTotal()
{
    lblHourTotal->setText(QStringLiteral("Total Hours : ") + Hours(HourTotal(m_Lines, ComboID(cbEmployee))));
}

// Undoes Mark. A label that SaveLineClick can mark must be in this list, or it would stay red
// after its fault has been corrected.
void TTimeSheetForm::ResetLabels()
{
    for (QLabel *label : {lblEmployee, lblDate, lblSeason, lblHours, lblAreas, lblPaddock, lblCrop, lblTaskType,
                          lblOperation, lblMachine}) {
        label->setFont(font());
        label->setStyleSheet(QString());
    }
    lblMessage->clear();
}

void TTimeSheetForm::Mark(QLabel *Label)
{
    QFont bold = font();
    bold.setBold(true);
    Label->setFont(bold);
    Label->setStyleSheet(QStringLiteral("color: red"));
}

// Starts an empty line for the chosen employee. Nothing enters m_Lines until SaveLineClick accepts
// it, so cancelling has no line to take out again.
void TTimeSheetForm::AddClick()
{
    StartDateChanged();
    m_Loading = true;
    auto loaded = qScopeGuard([this] { m_Loading = false; });
    m_Line = TLine();
    m_Line.EmployeeID = ComboID(cbEmployee);
    m_Line.Employee = cbEmployee->currentText();
    m_Line.TheDate = m_DefaultDate;
    m_Line.Season = m_DefaultSeason;
    // With row tracking the number is needed before the line is saved, because the area selection
    // is given it as the job its vine rows belong to.
    if (PadGlobals::RowTrackingOn())
        m_Line.RowJobNo = Formulae::GetNextPrimaryID();
    m_Inserting = true;
    ClearAreaList();
    SetDate(edDate, m_Line.TheDate);
    // Set while loading, so that a change of the date box cannot replace the season carried over
    // from the last saved line.
    cbSeason->setCurrentText(m_Line.Season);
    edHours->clear();
    cbPaddock->setCurrentIndex(-1);
    cbCrop->clear();
    cbTaskType->setCurrentIndex(-1);
    cbOperation->clear();
    cbMachine->clear();
    // Comes after the date is set, since the projects offered can depend on it.
    FillProjects();
    loaded.dismiss();
    m_Loading = false;
    ResetLabels();
    UpdateState();
    edDate->setFocus();
}

// Works on a copy, so cancelling leaves the list as it was, and what has no box here, such as
// JobNo and RowJobNo, is carried through to saving. m_EditIndex stays right because the grid,
// Repeat and Delete are disabled during the edit.
void TTimeSheetForm::EditClick()
{
    const int row = CurrentRow();
    if (row < 0)
        return;
    m_EditIndex = row;
    m_Line = m_Lines[row];
    ShowLine(m_Line);
    ResetLabels();
    UpdateState();
}

// Fills the boxes from a line in order of dependence: season and paddock before crops, task type
// before operations, operation before machines, date before projects. The handlers are silent
// here, so each dependent list is filled by an explicit call; passing false leaves the choice to
// the line's own values.
void TTimeSheetForm::ShowLine(const TLine &Line)
{
    m_Loading = true;
    auto loaded = qScopeGuard([this] { m_Loading = false; });
    SetDate(edDate, Line.TheDate);
    cbSeason->setCurrentText(Line.Season);
    edHours->setText(QString::number(Line.Hours, 'g', 10));
    cbPaddock->setCurrentIndex(-1);
    for (int i = 0; i < cbPaddock->count(); ++i)
        if (const TAreaInfo *a = static_cast<TAreaInfo *>(Global::ItemObject(cbPaddock, i)); a && a->PdkID == Line.PdkID)
            cbPaddock->setCurrentIndex(i);
    FillCrops(false);
    const int crop = cbCrop->findData(Line.CropCode);
    // A crop code missing from the list falls back to the None entry. When there is no paddock the
    // list is empty, findText gives -1 and nothing is chosen.
    cbCrop->setCurrentIndex(crop >= 0 ? crop : cbCrop->findText(NoCrop));
    cbTaskType->setCurrentIndex(Line.TaskTypeID);
    FillOperations(false);
    SelectID(cbOperation, Line.OperationID);
    FillMachines(false);
    SelectID(cbMachine, Line.MachineID);
    FillProjects();
    SelectID(cbProject, Line.ProjectID);
}

// Only a new line lets its season follow the date. An existing line keeps the season it was saved
// with unless the user picks another.
void TTimeSheetForm::DateChanged()
{
    const TDateTime date = DateOf(edDate);
    if (!m_Inserting || date <= 0)
        return;
    try {
        cbSeason->setCurrentText(QString::number(PadGlobals::CalculateSeason(date)));
    } catch (const Exception &) {
        // A date still being typed has no season yet.
    }
}

void TTimeSheetForm::DropRowSelection(int RowJobNo)
{
    // The TimeSheet:: prefix on the call is essential: the member has the same name, and without
    // the prefix it would call itself without end.
    if (PadGlobals::RowTrackingOn() && RowJobNo > 0)
        TimeSheet::DropRowSelection(RowJobNo);
}

// A single paddock replaces an earlier choice of several areas, and the vine rows picked for the
// old choice no longer apply. Must not run when code changes the box, which is why such changes
// are made under m_Loading.
void TTimeSheetForm::PaddockChanged()
{
    ClearAreaList();
    DropRowSelection(m_Line.RowJobNo);
    FillCrops(m_Inserting);
}

void TTimeSheetForm::CropChanged()
{
    ClearAreaList();
    DropRowSelection(m_Line.RowJobNo);
}

// Lists None and then the crops of the chosen paddock in the chosen season, each with its crop
// code as item data. The code, not the text, is what gets stored. The previous loading state is
// put back at the end, so ShowLine can call this in the middle of its own loading.
void TTimeSheetForm::FillCrops(bool Inserting)
{
    const bool loading = m_Loading;
    m_Loading = true;
    auto loaded = qScopeGuard([this, loading] { m_Loading = loading; });
    cbCrop->clear();
    const TAreaInfo *area = ComboArea(cbPaddock);
    // Without a paddock the box stays quite empty and does not even offer None.
    if (!area)
        return;
    cbCrop->addItem(NoCrop, QStringLiteral("#"));
    // The left joins keep a crop in the list even when its name or variety record is missing; that
    // part of the text is then blank.
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT s.CropCode, v.Variety, n.CropName FROM (CropStats s LEFT JOIN CropNames n ON "
                       "n.CropID = s.CropID) LEFT JOIN CropVarieties v ON v.VarietyID = s.VarietyID WHERE "
                       "s.PdkID = :Pdk AND s.[Year] = :Year ORDER BY s.CropCode"),
        {{QStringLiteral("Pdk"), area->PdkID}, {QStringLiteral("Year"), cbSeason->currentText()}});
    for (q->First(); !q->Eof(); q->Next()) {
        const QString code = q->FieldByName(QStringLiteral("CropCode"))->AsString();
        cbCrop->addItem(q->FieldByName(QStringLiteral("Variety"))->AsString() + QStringLiteral(" - ") +
                            q->FieldByName(QStringLiteral("CropName"))->AsString() + QStringLiteral(" [") + code +
                            QLatin1Char(']'),
                        code);
    }
    // Entry 0 is None, so with two crops there are three entries and a new line starts on index 1,
    // the first real crop. With None alone it starts on index 0.
    if (Inserting)
        cbCrop->setCurrentIndex(cbCrop->count() > 1 ? 1 : 0);
    else if (cbCrop->count() == 1)
        cbCrop->setCurrentIndex(0);
}

// Operations go first because FillMachines reads the chosen operation. FillOperations silences
// OperationChanged, so the machines have to be filled here explicitly.
void TTimeSheetForm::TaskTypeChanged()
{
    FillOperations(m_Inserting);
    FillMachines(m_Inserting);
}

// Rebuilds the operations for the task type and renames the label of the box below, which holds
// manual tasks or machines accordingly. Without a task type the list stays empty, and FillMachines
// then leaves its own list empty too.
void TTimeSheetForm::FillOperations(bool Inserting)
{
    const bool loading = m_Loading;
    m_Loading = true;
    auto loaded = qScopeGuard([this, loading] { m_Loading = loading; });
    cbOperation->clear();
    const bool manual = cbTaskType->currentIndex() == ttManualTask;
    lblMachine->setText(QStringLiteral("&") + (manual ? QStringLiteral("Manual Task") : QStringLiteral("Machine")) +
                        QStringLiteral(" :"));
    if (cbTaskType->currentIndex() < 0)
        return;
    if (manual)
        dBLists::FillObjectFromSQLEx(cbOperation,
                                     QStringLiteral("SELECT Description, MachOpID FROM MachOps WHERE ((IsManual <> 0) "
                                                    "OR (MachOpID = 0)) AND (IsCurrent <> 0) ORDER BY Description"),
                                     QStringLiteral("Description"), QStringLiteral("MachOpID"), dBLists::foMapped);
    else
        dBLists::FillMachOps(cbOperation, 1, -1);
    // Inserted after the fill so that it stands on top whatever the sort order. It carries the
    // AllOperations ID, so ComboID reads it like any other operation, and new lines start on it.
    cbOperation->insertItem(0, QStringLiteral("* ") + QStringLiteral("All Operations") + QStringLiteral(" *"));
    Global::SetItemObject(cbOperation, 0, Global::IDSlot(AllOperations));
    cbOperation->setCurrentIndex(Inserting ? 0 : -1);
}

void TTimeSheetForm::OperationChanged()
{
    FillMachines(m_Inserting);
}

// Offers only methods that fit both the operation and the cost types in m_CostTypes. Both task
// type and operation must be chosen first. A new line gets the first entry; for an existing one
// the caller selects the stored ID afterwards.
void TTimeSheetForm::FillMachines(bool Inserting)
{
    const bool loading = m_Loading;
    m_Loading = true;
    auto loaded = qScopeGuard([this, loading] { m_Loading = loading; });
    cbMachine->clear();
    if (cbTaskType->currentIndex() < 0 || cbOperation->currentIndex() < 0)
        return;
    const int operation = ComboID(cbOperation);
    if (cbTaskType->currentIndex() == ttManualTask)
        dBLists::FillManualTasks(cbMachine, 1, operation, m_CostTypes);
    else
        dBLists::FillWorkListMethods(cbMachine, 1, operation, m_CostTypes);
    cbMachine->setCurrentIndex(Inserting && cbMachine->count() > 0 ? 0 : -1);
}

// The count label describes this list, so the two are emptied together.
void TTimeSheetForm::ClearAreaList()
{
    m_Areas->ClearAndFree();
    lblAreaCount->clear();
}

// Lets a new line cover several areas. The area screen works on the shared wizard data, so that is
// reset, loaded with this line's details, and read back only if the screen was confirmed.
void TTimeSheetForm::AreasClick()
{
    if (!m_Inserting)
        return;
    // The season goes to the area screen as the job's year, so it is required before the screen
    // opens.
    if (cbSeason->currentText().trimmed().isEmpty()) {
        VekMessage::ShowMessageBox(Caption, QStringLiteral("Please Note"),
                                   QStringLiteral("Please specify the %1 before proceeding.").arg(QStringLiteral("Season")),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    TWizardData &job = WizardData();
    job.Reset();
    TOperation operation;
    operation.Operation = QStringLiteral("Area Selection");
    operation.UsesPaddocks = operation.UsesCroppedAreas = operation.MultipleAllowed = operation.NeedArea = true;
    // The shared data points at a local variable from here on. The guard below takes the pointer
    // out again on every way out of the method, including an exception, before the variable is
    // destroyed.
    job.Operation = &operation;
    auto release = qScopeGuard([&job] {
        job.Operation = nullptr;
        job.AreaList->ClearAndFree();
    });
    job.Year = cbSeason->currentText();
    job.TheDate = DateOf(edDate) > 0 ? DateOf(edDate) : m_DefaultDate;
    job.RowsJobNo = m_Line.RowJobNo;
    job.ProjectID = std::max(0, ComboID(cbProject));
    // The screen gets copies, so leaving it without confirming keeps the areas chosen earlier
    // untouched.
    job.AreaList->AddCopiesFrom(*m_Areas);
    // No data-entry map is prepared for the sheet; areas already chosen keep their vine rows.
    const int options = 1 | (m_Areas->Count() > 0 ? 8 : 0);
    const bool ok = ScafoldCommands::OpenScreenFor(QStringLiteral("Select multiple Areas"),
                                                   ScafoldCommands::Screen<"ShowAreasDialog">(), {options},
                                                   QStringLiteral("TTimeSheetForm.btnAreasClick()"))
                        .toBool();
    if (!ok)
        return;
    m_Areas->ClearAndFree();
    m_Areas->AddCopiesFrom(*job.AreaList);
    {
        // Several areas replace the single paddock. Without the loading flag, emptying these boxes
        // would run PaddockChanged and wipe the list just copied, along with its vine rows.
        m_Loading = true;
        auto loaded = qScopeGuard([this] { m_Loading = false; });
        cbPaddock->setCurrentIndex(-1);
        cbCrop->clear();
    }
    // Adds up the worked areas, not the full paddock sizes: 1.5, 2.25 and 0.5 are shown as 3 areas
    // totaling 4.25.
    double total = 0;
    for (int i = 0; i < m_Areas->Count(); ++i)
        total += m_Areas->Items(i)->WorkedArea;
    lblAreaCount->setText(QStringLiteral("(%1 Area(s) selected totaling %2 %3)")
                              .arg(m_Areas->Count())
                              .arg(SysUtils::FormatFloat(QStringLiteral("########0.###"), total),
                                   Global::GetAreaUnitShortName()));
}

// Checks the boxes, turns them into one line or one per chosen area, and puts the result in
// m_Lines. On a fault it marks the label, shows the message and returns with the edit still open;
// SaveExitClick relies on that to tell a refusal from a success.
void TTimeSheetForm::SaveLineClick()
{
    if (!Editing())
        return;
    StartDateChanged();
    ResetLabels();
    TLineInputs in;
    in.Employee = m_Line.Employee;
    in.DateText = edDate->text();
    in.Date = DateOf(edDate);
    in.Season = cbSeason->currentText();
    in.HoursText = edHours->text();
    in.Paddock = cbPaddock->currentText();
    in.Crop = cbCrop->currentText();
    in.TaskType = cbTaskType->currentText();
    in.Operation = cbOperation->currentText();
    in.Machine = cbMachine->currentText();
    in.HasAreaList = m_Areas->Count() > 0;
    in.OperationEnabled = cbOperation->isEnabled();
    const TLineFault fault = CheckLine(in, StartDate(), EndDate());
    double hours = 0;
    // CheckLine is handed the hours as text. Text that passes it but still does not convert to a
    // number is reported here as the same hours fault.
    if (fault == vfNone && !SysUtils::TryStrToFloat(in.HoursText, hours)) {
        Mark(lblHours);
        lblMessage->setText(FaultMessage(vfHours, StartDate(), EndDate()));
        return;
    }
    if (fault != vfNone) {
        switch (fault) {
        case vfEmployee: Mark(lblEmployee); break;
        case vfDate:
        case vfDateOutsidePeriod: Mark(lblDate); break;
        case vfSeason: Mark(lblSeason); break;
        case vfHours: Mark(lblHours); break;
        // Paddock and crop faults also mark the Areas label, because choosing areas is the other
        // way to supply them.
        case vfPaddock: Mark(lblAreas); Mark(lblPaddock); break;
        case vfCrop: Mark(lblAreas); Mark(lblCrop); break;
        case vfTaskType: Mark(lblTaskType); break;
        case vfOperation: Mark(lblOperation); break;
        default: Mark(lblMachine); break;
        }
        lblMessage->setText(FaultMessage(fault, StartDate(), EndDate()));
        return;
    }
    // Starts from m_Line so that the employee and the job numbers carry over. m_Line itself is not
    // changed.
    TLine line = m_Line;
    line.TheDate = std::floor(in.Date);
    line.Season = in.Season;
    line.Hours = hours;
    line.TaskTypeID = cbTaskType->currentIndex();
    line.TaskType = in.TaskType;
    line.OperationID = ComboID(cbOperation);
    line.Operation = in.Operation;
    line.MachineID = ComboID(cbMachine);
    line.Machine = in.Machine;
    line.ProjectID = std::max(0, ComboID(cbProject));
    QList<TLine> made;
    if (m_Areas->Count() == 0) {
        const TAreaInfo *area = ComboArea(cbPaddock);
        // With no area object behind the box the line gets paddock 0 and whatever text the box
        // shows.
        line.PdkID = area ? area->PdkID : 0;
        line.FarmPaddock = area ? AreaInfo::GetAreaInfoFarmPdkText(*area) : in.Paddock;
        // An empty code is stored as "#", the same code the None entry carries, so there is one
        // value for "no crop".
        line.CropCode = cbCrop->currentData().toString().isEmpty() ? QStringLiteral("#") : cbCrop->currentData().toString();
        line.Crop = in.Crop.isEmpty() ? NoCrop : in.Crop;
        line.PerennialID = 0;
        line.Area = GetPaddockOrCroppedArea(line.PdkID, line.Season, line.CropCode);
        // An existing line keeps its job number, and with it the tie to other lines of the same
        // job that DeleteClick removes together. Only a line without a number draws a new one.
        if (m_Inserting || line.JobNo <= 0)
            line.JobNo = Formulae::GetNextPrimaryID();
        made << line;
    } else {
        QList<TAreaPart> parts;
        for (int i = 0; i < m_Areas->Count(); ++i) {
            const TAreaInfo &a = *m_Areas->Items(i);
            QString crop;
            // Built in the same form as the entries of the crop box, so grid lines read alike
            // whichever way the area was chosen.
            if (!a.CropCode.isEmpty() && a.CropCode != QLatin1String("#"))
                crop = a.VarietyText + QStringLiteral(" - ") + a.CropName + QStringLiteral(" [") + a.CropCode +
                       QLatin1Char(']');
            parts << TAreaPart{a.PdkID, AreaInfo::GetAreaInfoFarmPdkText(a), a.CropCode, crop, a.WorkedArea,
                               std::max(0, a.PerennialID)};
        }
        // One new ID is drawn for the whole split. The function that draws further IDs is passed
        // only with row tracking; otherwise an empty one goes in.
        const bool rows = PadGlobals::RowTrackingOn();
        made = SplitOverAreas(line, parts, Formulae::GetNextPrimaryID(),
                              rows ? std::function<int()>(Formulae::GetNextPrimaryID) : std::function<int()>());
        for (int i = 0; i < made.size(); ++i) {
            TLine &part = made[i];
            // The vine rows of all areas were chosen under the line's own RowJobNo. Each later
            // part has the rows of its paddock and perennial moved to its own number; the first
            // part is passed over.
            if (rows && i > 0)
                MoveRowSelection(line.RowJobNo, part.RowJobNo, part.PdkID, part.PerennialID);
        }
    }
    // Puts the changed line back where it was, so the grid order holds: index 2 is removed and
    // refilled at 2. Areas can be chosen only for new lines, so an edit yields exactly one line
    // here.
    if (m_EditIndex >= 0) {
        m_Lines.removeAt(m_EditIndex);
        for (int i = 0; i < made.size(); ++i)
            m_Lines.insert(m_EditIndex + i, made[i]);
    } else {
        m_Lines << made;
    }
    m_DefaultDate = line.TheDate;
    // The next new line starts with this season.
    m_DefaultSeason = line.Season;
    // Both marks are cleared before UpdateState, which would otherwise keep the form locked in
    // entry mode.
    m_Inserting = false;
    m_EditIndex = -1;
    ClearAreaList();
    RefreshGrid();
    ShowHourTotal();
    UpdateState();
}

// Only a new line drops its vine rows, since nothing will refer to its RowJobNo any more. An
// edited line is still in the list with that number.
void TTimeSheetForm::CancelLineClick()
{
    if (m_Inserting)
        DropRowSelection(m_Line.RowJobNo);
    m_Inserting = false;
    m_EditIndex = -1;
    ResetLabels();
    ClearAreaList();
    UpdateState();
}

// Grid rows and m_Lines share their indexes, so the row can be used directly on the list. The
// upper bound covers a grid that still has more rows than the list; -1 means no usable row.
int TTimeSheetForm::CurrentRow() const
{
    const int row = grdTimeSheet->currentRow();
    return row >= 0 && row < m_Lines.size() ? row : -1;
}

// Takes perennial before paddock, while CopyRowSelection wants paddock before perennial; both are
// int, so the compiler will not notice a swap. An error is shown and not passed on, so the
// repeated line is still added.
void TTimeSheetForm::CopyRowSelectionWorkRecords(int OldRowJobNo, int NewRowJobNo, int PerennialID, int PdkID)
{
    try {
        CopyRowSelection(OldRowJobNo, NewRowJobNo, PdkID, PerennialID);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TTimeSheetForm.CopyRowSelectionWorkRecords()"));
    }
}

// Appends a copy of the selected line only, not of other lines in its job. The copy gets its own
// JobNo, or deleting it would remove the original as well.
void TTimeSheetForm::RepeatClick()
{
    const int row = CurrentRow();
    if (row < 0 || Editing())
        return;
    TLine line = m_Lines[row];
    if (PadGlobals::RowTrackingOn()) {
        // The old number is kept aside because the rows are copied from it to the new one after
        // the line has been renumbered.
        const int old = line.RowJobNo;
        line.RowJobNo = Formulae::GetNextPrimaryID();
        CopyRowSelectionWorkRecords(old, line.RowJobNo, line.PerennialID, line.PdkID);
    }
    line.JobNo = Formulae::GetNextPrimaryID();
    m_Lines << line;
    RefreshGrid();
    // The new row exists only after the refresh. Selecting it also brings the copy into the entry
    // boxes through GridRowChanged.
    grdTimeSheet->selectRow(int(m_Lines.size()) - 1);
    ShowHourTotal();
    UpdateState();
}

void TTimeSheetForm::DeleteClick()
{
    const int row = CurrentRow();
    if (row < 0 || Editing())
        return;
    const int answer = VekMessage::AskYesNoCancel(
        Caption, QStringLiteral("Confirmation"),
        QStringLiteral("Are you sure you want to Delete this record?") + QLatin1Char(' ') +
            QStringLiteral("and for all other paddocks for the selected job (if applicable)") +
            QStringLiteral("\n\nDo you wish to proceed?"),
        VekMessage::mkQuestion, VekMessage::taCenter);
    // No and Cancel both leave the lines alone.
    if (answer != VekMessage::mrYes)
        return;
    // A copy, not a reference: the list is altered below while the job number is still being
    // compared.
    const TLine line = m_Lines[row];
    if (PadGlobals::RowTrackingOn() && line.RowJobNo > 0)
        TimeSheet::DropRowSelection(line.RowJobNo, false);
    // Removes every line of the job, not just the selected one. With job numbers 7, 8, 8 and the
    // second row selected, only 7 remains.
    m_Lines.removeIf([&line](const TLine &l) { return l.JobNo == line.JobNo; });
    RefreshGrid();
    ShowHourTotal();
    UpdateState();
}

// Does nothing during an entry, so a change of row cannot overwrite what is being typed. m_Line is
// left alone; EditClick sets it.
void TTimeSheetForm::GridRowChanged()
{
    const int row = CurrentRow();
    if (row < 0 || Editing())
        return;
    try {
        // The boxes follow the line without changing it.
        ShowLine(m_Lines[row]);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TTimeSheetForm.tbTimeSheetAfterScroll()"));
    }
}

// Rebuilds all rows from m_Lines, which keeps row and list index equal. Loading is set so that
// selection changes during the rebuild do not refill the entry boxes. setItem takes ownership of
// each new item and deletes the one it replaces.
void TTimeSheetForm::RefreshGrid()
{
    const bool loading = m_Loading;
    m_Loading = true;
    auto loaded = qScopeGuard([this, loading] { m_Loading = loading; });
    grdTimeSheet->setRowCount(int(m_Lines.size()));
    for (int r = 0; r < m_Lines.size(); ++r) {
        const TLine &l = m_Lines[r];
        // The order must match the column headings set in the constructor, and the count of 11
        // must match too. The Cost cell is left blank.
        const QString texts[] = {l.Employee,
                                 SysUtils::DateToStr(l.TheDate),
                                 l.Season,
                                 l.ReceiptNumber,
                                 QString(),
                                 SysUtils::FormatFloat(QStringLiteral("#########.####"), l.Hours),
                                 l.FarmPaddock,
                                 l.Crop,
                                 l.TaskType,
                                 l.Operation,
                                 l.Machine};
        for (int c = 0; c < 11; ++c)
            grdTimeSheet->setItem(r, c, new QTableWidgetItem(texts[c]));
    }
}

// Switches the form between browsing and entering a line. It reads the mode and the list as they
// are now, so it is called last, after both are settled. Employee, period and grid are locked
// during an entry, because the line and its index depend on them.
void TTimeSheetForm::UpdateState()
{
    const bool editing = Editing();
    const bool hasLines = !m_Lines.isEmpty();
    for (QWidget *w : std::initializer_list<QWidget *>{cbEmployee, edStartDate, edEndDate, grdTimeSheet, btnSaveExit})
        w->setEnabled(!editing);
    for (QWidget *w : std::initializer_list<QWidget *>{edDate, edHours, cbPaddock, cbCrop, cbTaskType, cbMachine,
                                                       btnSaveLine, btnCancelLine, cbSeason, cbProject})
        w->setEnabled(editing);
    cbOperation->setEnabled(editing);
    // Open only for new lines: an existing line is one area and is replaced by one line.
    btnAreas->setEnabled(m_Inserting);
    btnRepeat->setEnabled(!editing && hasLines);
    btnEdit->setEnabled(!editing && hasLines);
    btnDelete->setEnabled(!editing && hasLines);
    btnAdd->setEnabled(!editing && cbEmployee->currentIndex() >= 0);
}

// Opens one of the maintenance screens and then refills the lists that may have changed there,
// selecting the former entries again by ID. Something no longer listed ends up unselected.
void TTimeSheetForm::ToolsClick()
{
    QMenu menu(this);
    QAction *machinery = menu.addAction(QStringLiteral("Maintain Machinery..."));
    QAction *manual = menu.addAction(QStringLiteral("Maintain Manual Tasks..."));
    QAction *staff = menu.addAction(QStringLiteral("Maintain Staff and Contractors..."));
    QAction *chosen = menu.exec(btnTools->mapToGlobal(QPoint(0, btnTools->height())));
    // Closing the menu without a choice changes nothing, so the refill is skipped.
    if (!chosen)
        return;
    const WorkLists::TShowWorkLists &lists = Registry::Entry<WorkLists::TShowWorkLists>();
    if (chosen == machinery && lists)
        lists(WorkLists::pgMachinery, 0);
    else if (chosen == manual && lists)
        lists(WorkLists::pgManualTasks, 0);
    else if (chosen == staff)
        ScafoldCommands::OpenScreenFor(QStringLiteral("Contacts"), ScafoldCommands::Screen<"ShowContacts">(), {0},
                                       QStringLiteral("TTimeSheetForm.ToolsClick()"));
    // Without this the refill would count as the user's own change of paddock and discard the
    // chosen areas and vine rows.
    m_Loading = true;
    auto loaded = qScopeGuard([this] { m_Loading = false; });
    const int employee = ComboID(cbEmployee);
    dBLists::FillLabour(cbEmployee, 1);
    SelectID(cbEmployee, employee);
    const QString season = cbSeason->currentText();
    Formulae::FillYears(cbSeason);
    cbSeason->setCurrentText(season);
    // The ID is read now because FillPaddocks frees the area object it comes from. No paddock
    // gives -1.
    const int pdk = ComboArea(cbPaddock) ? ComboArea(cbPaddock)->PdkID : -1;
    FillPaddocks();
    for (int i = 0; i < cbPaddock->count(); ++i)
        if (const TAreaInfo *a = static_cast<TAreaInfo *>(Global::ItemObject(cbPaddock, i)); a && a->PdkID == pdk)
            cbPaddock->setCurrentIndex(i);
    if (Editing()) {
        const int operation = ComboID(cbOperation), method = ComboID(cbMachine);
        // The operation is selected again before the machines are filled, since their list is
        // limited to it.
        FillOperations(false);
        SelectID(cbOperation, operation);
        FillMachines(false);
        SelectID(cbMachine, method);
    }
}

// The dialog is disabled during the write so no input can reach it; the guard enables it again
// even after an error. A failure is shown and returned as false, which keeps the dialog open.
bool TTimeSheetForm::SaveToDatabase()
{
    setEnabled(false);
    auto enable = qScopeGuard([this] { setEnabled(true); });
    try {
        TimeSheet::SaveToDatabase(m_Lines);
        return true;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TTimeSheetForm.SaveToDatabase()"));
        return false;
    }
}

void TTimeSheetForm::SaveExitClick()
{
    if (Editing()) {
        SaveLineClick();
        // Still in entry mode means the line was refused, so the dialog stays open with the fault
        // marked.
        if (Editing())
            return;
    }
    if (SaveToDatabase())
        accept();
}

// Asks only when there are lines to lose, and anything but Yes returns to the form. A successful
// save leaves through accept, so it never meets this question.
void TTimeSheetForm::reject()
{
    if (!m_Lines.isEmpty()) {
        const int answer = VekMessage::AskYesNoNoDefault(
            Caption, QStringLiteral("Confirmation"),
            QStringLiteral("\nALL records are about to be lost!\n\nAre you sure you wish to Cancel all changes?\n\n"
                           "Do you wish to proceed?"),
            VekMessage::mkQuestion, VekMessage::taCenter);
        if (answer != VekMessage::mrYes)
            return;
    }
    QDialog::reject();
}

namespace TimeSheetForm {

// Runs the dialog modally and returns true only when it closed through Save and Exit after the
// save succeeded. Prepare must come before exec, as the constructor leaves the lists empty.
bool ShowTimeSheetQuickAdd()
{
    TTimeSheetForm form(Global::MainForm());
    form.Prepare();
    return form.exec() == QDialog::Accepted;
}

} // namespace TimeSheetForm
