/*
 * The job editor dialog reopens a saved job on one page per record table, and changes or converts
 * it. ShowPadEdit builds the pages, fills the work tables from the job's rows, works out which
 * area was opened and runs the dialog. Pages are driven by named events through Fire and share job
 * state through WizardData(), so the current activity, date, areas and job number must be set
 * there before a page runs. Saving deletes the old rows and lets the pages post new ones in a
 * single transaction; a failure rolls back and restores the in-memory job.
 */
#include "vek/entry/forms/PadEditRecs.h"

#include "lib/ovcont/ovDBDate.h"
#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovmapbase/dbMapUtil.h"
#include "platform/dbcontrols/DBSpinEdit.h"
#include "vek/base/BusyCursor.h"
#include "vek/entry/forms/PadDateEdit.h"
#include "vek/paddocks/forms/PdkYearCommands.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/GlobalText.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/entry/panels/ChemPanel.h"
#include "vek/entry/panels/MultiPanel.h"
#include "vek/lists/RecDelete.h"
#include "vek/paddocks/forms/AreaPanel.h"
#include "vek/paddocks/PdkSetupAreaChange.h"
#include "vek/records/AreaInfo.h"
#include "vek/farmmap/DataEntryMap.h"
#include "vek/records/forms/EntryCaptions.h"
#include "vek/records/PABR.h"
#include "vek/records/PADiary.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/PadOperations.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/VineRows.h"
#include "vek/records/WorkTables.h"
#include "vek/records/YearAlloc.h"
#include "vek/records/forms/CopyInfo.h"
#include "vek/records/forms/DiaryRows.h"
#include "vek/records/forms/PadWizard.h"
#include "vek/base/Registry.h"
#include "vek/entry/forms/PadDateEdit.h"
#include "vek/records/DiaryServices.h"
#include "vek/db/widgets/ListFillRecords.h"
#include "vek/db/widgets/JobNotesEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

using namespace PadEditJob;

namespace {

// Fallback for the sprayer method and type lookups when they find nothing. Being negative, it
// fails the SprayerMethodID > 0 tests that guard the type lookup and the default machinery row.
constexpr int NoValue = -999;

// The tolerance is absolute: 12.5 and 12.5000005 count as equal, 12.5 and 12.50001 do not. Area
// totals are recomputed in floating point, so a plain == could report a change after a dialog in
// which nothing was edited.
bool Near(double A, double B)
{
    return std::fabs(A - B) <= 0.000001;
}

// A page hands out its entry table by implementing TEntryDatasetSource. A page without that
// interface, or one that returns null, raises here, which makes CreateFormPanels report the error
// and return false. PrepareFormsForEditing can therefore use NewRecs without a null test.
TDataSet *FindNewRecs(QWidget *Form)
{
    TDataSet *found = nullptr;
    if (const auto *source = dynamic_cast<const PadWizGlobals::TEntryDatasetSource *>(Form))
        found = source->FindEntryDataset(QStringLiteral("NewRecs"));
    if (!found)
        throw Exception(QStringLiteral("PadEditRecsForm.FindNewRecs() - Unable to find NewRecs on Form ") +
                        Form->objectName());
    return found;
}

// Both conditions are needed: the record table must be one the editor can load, and a page factory
// must be registered for the activity. FindJobPages uses this as its filter, so a new kind of page
// has to be added to the list as well as registered.
bool HasPageClass(const TJobPage &Page)
{
    static const QList<int> withPanels = {3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 22};
    return withPanels.contains(Page.RecsID) && PadWizard::HasPageFactory(Page.ActivityID);
}

// The editor's in-memory job as it was when Save was pressed, put back when the save fails.
struct TJobSnapshot {
    // RowInfo.JobNo and WizardData().JobNo are separate copies, and both are overwritten before
    // the pages post, so each is kept.
    int RowJobNo = 0, JobNo = 0, PABRID = 0;
    // Holds copies, because saving a single area takes the other areas out of the live list, and a
    // failed save has to rebuild that list.
    TAreaList Areas;
    std::unique_ptr<TAreaInfo> Edited;
    // RemoveOtherAreas strikes link IDs from the live list. Without this copy, a second Save after
    // a failure would leave those links out.
    QList<int> DataLinkIDs;
    QStringList Notes;
    QString Documents;
};

} // namespace

// Null for a page that is not a TMultiPanelForm. PrepareFormsForEditing relies on that to tell
// which pages carry a cost allocation to pass in and read back.
TMultiPanelForm *TPanelForm::MultiPanel() const
{
    return qobject_cast<TMultiPanelForm *>(Form.data());
}

namespace PadEditRecs {

// The open editor, or null when there is none. ShowPadEdit sets it and keeps the ownership; the
// hooks installed in Register read it and give neutral answers while it is null.
TPadEditRecsForm *PadEditRecsForm = nullptr;

} // namespace PadEditRecs

// Builds the controls, connects them and prepares the shared wizard state, but loads nothing of
// the job. ShowPadEdit fills RowInfo afterwards and then calls CreateFormPanels and
// PrepareFormsForEditing, in that order.
TPadEditRecsForm::TPadEditRecsForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("PadEditRecsForm"));
    setWindowTitle(QStringLiteral("Editing Existing Activity..."));
    resize(780, 570);
    setMinimumSize(780, 570);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);

    auto *outer = new QVBoxLayout(this);
    pnlDates = new QWidget(this);
    pnlDates->setObjectName(QStringLiteral("pnlDates"));
    auto *dates = new QHBoxLayout(pnlDates);
    dates->setContentsMargins(5, 2, 5, 2);
    lblJobDateEd = new QLabel(QStringLiteral("Job &Date :"), pnlDates);
    edJobDate = new TovDBDateEdit(pnlDates);
    edJobDate->setObjectName(QStringLiteral("edJobDate"));
    lblJobDateEd->setBuddy(edJobDate);
    edBudgetDates = new QComboBox(pnlDates);
    edBudgetDates->setObjectName(QStringLiteral("edBudgetDates"));
    lblSeasonEd = new QLabel(QStringLiteral("Season :"), pnlDates);
    lblSeasonEd2 = new QLabel(pnlDates);
    lblSeasonEd2->setObjectName(QStringLiteral("lblSeasonEd2"));
    lblWithinEd = new QLabel(QStringLiteral("&within :"), pnlDates);
    edRecDays = new TwwDBSpinEdit(pnlDates);
    edRecDays->setObjectName(QStringLiteral("edRecDays"));
    edRecDays->SetIncrement(1);
    lblWithinEd->setBuddy(edRecDays);
    lbldaysEd = new QLabel(QStringLiteral("days"), pnlDates);
    cbxRecheck = new QCheckBox(QStringLiteral("Set a re-check date"), pnlDates);
    cbxRecheck->setObjectName(QStringLiteral("cbxRecheck"));
    edRecheckDate = new TovDBDateEdit(pnlDates);
    edRecheckDate->setObjectName(QStringLiteral("edRecheckDate"));
    DoNow = new QPushButton(pnlDates);
    DoNow->setToolTip(QStringLiteral("Select the current time"));
    DoNow->setVisible(false);
    for (QWidget *w :
         std::initializer_list<QWidget *>{lblJobDateEd, edJobDate, edBudgetDates, lblSeasonEd, lblSeasonEd2,
                                          lblWithinEd, edRecDays, lbldaysEd, cbxRecheck, edRecheckDate})
        dates->addWidget(w);
    dates->addStretch(1);
    PanelTitle = new QLabel(this);
    PanelTitle->setObjectName(QStringLiteral("PanelTitle"));
    outer->addWidget(pnlDates);

    Container = new QWidget(this);
    Container->setObjectName(QStringLiteral("Container"));
    m_ContainerLayout = new QVBoxLayout(Container);
    m_ContainerLayout->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Container, 1);

    auto *buttons = new QHBoxLayout;
    ShowAreas = new QPushButton(QStringLiteral("&Areas..."), this);
    ShowAreas->setObjectName(QStringLiteral("ShowAreas"));
    ShowAreas->setToolTip(QStringLiteral("Show areas for this job..."));
    EditJobNotes = new QPushButton(QStringLiteral("Notes"), this);
    EditJobNotes->setObjectName(QStringLiteral("EditJobNotes"));
    EditJobNotes->setToolTip(QStringLiteral("Enter / Edit Job Notes"));
    cbApply = new QCheckBox(QStringLiteral("Apply changes"), this);
    cbApply->setObjectName(QStringLiteral("cbApply"));
    // Ticked before the toggled signal is connected further down, so this first tick does not
    // start a rescale of work rows.
    cbApply->setChecked(true);
    QPalette red = cbApply->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    cbApply->setPalette(red);
    Label1 = new QLabel(QStringLiteral("to all x Areas"), this);
    Label1->setVisible(false);
    btnHelp = new QPushButton(QStringLiteral("help"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    // The caption goes at the first showing; the glyph stays, so the button never shows blank.
    btnHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    btnHelp->setToolTip(QStringLiteral("Help"));
    btnPrevious = new QPushButton(QStringLiteral("Back (F5)"), this);
    btnPrevious->setObjectName(QStringLiteral("btnPrevious"));
    btnPrevious->setToolTip(QStringLiteral("Move to previous screen..."));
    btnPrevious->setEnabled(false);
    btnNext = new QPushButton(QStringLiteral("Next (F8)"), this);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnNext->setToolTip(QStringLiteral("Move to next screen..."));
    btnNext->setEnabled(false);
    Save = new QPushButton(QStringLiteral("Save (F10)"), this);
    Save->setObjectName(QStringLiteral("Save"));
    Save->setToolTip(QStringLiteral("Save changes to job"));
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    Cancel->setToolTip(QStringLiteral("Cancel editing of job"));
    for (QWidget *w : std::initializer_list<QWidget *>{ShowAreas, EditJobNotes, cbApply, Label1})
        buttons->addWidget(w);
    buttons->addStretch(1);
    for (QWidget *w : std::initializer_list<QWidget *>{btnHelp, btnPrevious, btnNext, Save, Cancel})
        buttons->addWidget(w);
    outer->addLayout(buttons);
    // Stays hidden and out of the layout: it carries the job's linked documents between loading,
    // the notes editor and saving. The save snapshot keeps its HTML.
    LinkedDocuments = new QTextEdit(this);
    LinkedDocuments->setVisible(false);

    // Wraps a handler so that it runs inside AppHooks::Guarded, which keeps exceptions from
    // travelling through Qt's signal dispatch.
    const auto guarded = [](auto Handler) { return [Handler] { AppHooks::Guarded(Handler); }; };
    connect(Save, &QPushButton::clicked, this, guarded([this] { SaveClick(); }));
    connect(Cancel, &QPushButton::clicked, this, guarded([this] { CancelClick(); }));
    connect(btnNext, &QPushButton::clicked, this, guarded([this] {
                if (btnNext->isEnabled())
                    ShowPanel(CurrentPanel + 1);
            }));
    connect(btnPrevious, &QPushButton::clicked, this, guarded([this] {
                if (btnPrevious->isEnabled())
                    ShowPanel(CurrentPanel - 1);
            }));
    connect(ShowAreas, &QPushButton::clicked, this, guarded([this] { ShowAreasClick(); }));
    connect(EditJobNotes, &QPushButton::clicked, this, guarded([this] { EditJobNotesClick(); }));
    // cbApplyClick multiplies work rows, so a tick set by the code itself must not reach it.
    // UpdateApplyCheckBox turns m_Handlers off around its own changes for this reason.
    connect(cbApply, &QCheckBox::toggled, this, [this] {
        if (m_Handlers)
            AppHooks::Guarded([this] { cbApplyClick(); });
    });
    connect(cbxRecheck, &QCheckBox::toggled, this, guarded([this] { cbxRecheckClick(); }));
    // HelpContext is read at the moment of the click, so the button follows the page shown last
    // that has a help context of its own.
    connect(btnHelp, &QPushButton::clicked, this, [this] { AppHooks::Hooks().ShowHelp(this, HelpContext); });
    edJobDate->OnChange = [this] { AppHooks::Guarded([this] { edJobDateChange(); }); };
    edRecDays->OnChange = [this] { AppHooks::Guarded([this] { edRecDaysChange(); }); };
    connect(edBudgetDates, &QComboBox::currentIndexChanged, this, guarded([this] { edBudgetDatesChange(); }));

    // FormCreate
    FChangesHold.emplace();
    TWizardData &d = WizardData();
    d.EntryRowCount = 0;
    // The area list and the notes belong to the shared wizard data and outlast the editor. The
    // destructor empties them instead of freeing them, so they are created here just when missing.
    if (!d.AreaList)
        d.AreaList = std::make_unique<TAreaList>();
    if (!d.JobNotes)
        d.JobNotes = std::make_unique<TStringList>();
    if (PadGlobals::RowTrackingOn()) {
        d.RowsJobNo = 0;
        d.SelectedRows = 0;
        d.SelectedPlants = 0;
    }
    SavedAreas = std::make_unique<TAreaList>();
    PadGlobals::PrepareDataEntryMap();
    PadGlobals::ClearDataEntryMapObjects();
}

// Puts the shared state back to "no job open": conversion mode and PABR fields to 0, areas, notes
// and edited area emptied. A conversion mode left standing would turn the next ordinary edit into
// a conversion.
TPadEditRecsForm::~TPadEditRecsForm()
{
    // FormDestroy
    FChangesHold.reset();
    PABR::TPABRContext &context = PABR::Context();
    context.CurrentPABRMode = 0;
    context.CurrentPABRID = 0;
    context.PABRConversion = 0;
    TWizardData &d = WizardData();
    DataLinkIDs.clear();
    if (d.JobNotes)
        d.JobNotes->Clear();
    if (d.AreaList)
        d.AreaList->ClearAndFree();
    d.EditedArea.reset();
    // An exception must not leave a destructor, so failures while releasing map and row data are
    // swallowed. ReleaseMapObjects comes first because it shows the hidden sub-areas again while
    // the data-entry layer still exists.
    try {
        ReleaseMapObjects();
        PadGlobals::ReleaseDataEntryMap();
        if (PadGlobals::RowTrackingOn() && d.RowsJobNo > 0) {
            PadGlobals::ClearRowWorkRecs(d.RowsJobNo, true, true);
            d.RowsJobNo = 0;
            d.SelectedRows = 0;
            d.SelectedPlants = 0;
        }
    } catch (...) {
    }
    DestroyFormPanels();
}

// Runs one page event by name. EditActivityID is set first because handlers share WizardData() and
// would otherwise act for whichever page ran last. It is set even when the page has no handler for
// the event; an unknown event name runs nothing, and a page without a wizard panel is skipped
// altogether.
void TPadEditRecsForm::Fire(TPanelForm &P, const char *Event, QObject *Sender)
{
    TovWizardPanel *w = P.WizPanel;
    if (!w)
        return;
    const QByteArray e(Event);
    WizardData().EditActivityID = P.Page.ActivityID;
    const TWizardNotifyEvent *handler = nullptr;
    if (e == "OnCreate")
        handler = &w->OnCreate;
    else if (e == "OnNew")
        handler = &w->OnNew;
    else if (e == "OnEntry")
        handler = &w->OnEntry;
    else if (e == "OnExit")
        handler = &w->OnExit;
    else if (e == "OnActivate")
        handler = &w->OnActivate;
    else if (e == "OnBeforePost")
        handler = &w->OnBeforePost;
    else if (e == "OnPost")
        handler = &w->OnPost;
    else if (e == "OnAfterPost")
        handler = &w->OnAfterPost;
    else if (e == "OnCancel")
        handler = &w->OnCancel;
    else if (e == "OnDestroy")
        handler = &w->OnDestroy;
    if (handler && *handler)
        (*handler)(Sender);
}

// Creates the pages in display order and fires OnCreate and OnNew on them before any rows are
// loaded. JobTables collects the RecsIDs on the way and must be complete before
// PrepareFormsForEditing, which uses it to clear work tables and to see whether a chemical page
// exists. Returns false after an error, which it has already shown, and also when no page could be
// made.
bool TPadEditRecsForm::CreateFormPanels(int &OperationID)
{
    OperationID = -1;
    try {
        const std::vector<TJobPage> pages = FindJobPages(RowInfo.JobNo, RowInfo.RecsID, &HasPageClass, OperationID);
        const bool converting = PABR::Context().PABRConversion != 0;
        for (const TJobPage &page : pages) {
            auto p = std::make_unique<TPanelForm>();
            p->Page = page;
            p->Form = PadWizard::CreatePage(page.ActivityID);
            if (!p->Form)
                continue;
            p->WizPanel = ovWizard::FindWizPanel(p->Form);
            p->Form->setWindowTitle(QStringLiteral("%1 %2 Details...")
                                        .arg(converting ? QStringLiteral("Convert") : QStringLiteral("Edit"),
                                             dbRecs::GetDisplayNameForRecsID(page.RecsID)));
            p->NewRecs = FindNewRecs(p->Form);
            if (page.RecsID <= 55)
                JobTables.set(size_t(page.RecsID));
            TPanelForm &ref = *p;
            // The page goes into Panels before its first event, so that DestroyFormPanels still
            // finds and frees it if OnCreate or OnNew raises. The reference stays valid when the
            // vector grows, because the vector holds pointers.
            Panels.push_back(std::move(p));
            Fire(ref, "OnCreate", ref.Form);
            Fire(ref, "OnNew", ref.Form);
            dbMapUtil::OpenTb(ref.NewRecs);
        }
        return !Panels.empty();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PadEditRecsForm.CreateFormPanels()"));
        return false;
    }
}

void TPadEditRecsForm::DestroyFormPanels()
{
    try {
        for (auto &p : Panels) {
            if (!p->Form)
                continue;
            WizardData().EditActivityID = p->Page.ActivityID;
            // ShowPanel moved the wizard panel into Container. It goes back to its own form first,
            // so that OnDestroy sees the form complete and deleting the form also deletes the
            // panel.
            if (p->WizPanel) {
                p->WizPanel->setParent(p->Form);
                if (auto *layout = p->Form->layout())
                    layout->addWidget(p->WizPanel);
            }
            Fire(*p, "OnDestroy", p->Form);
            delete p->Form.data();
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PadEditRecsForm.DestroyFormPanels()"));
    }
    Panels.clear();
}

QWidget *TPadEditRecsForm::FindPanelForm(int ActivityID) const
{
    for (const auto &p : Panels)
        if (p->Page.ActivityID == ActivityID)
            return p->Form;
    return nullptr;
}

// Leaves the current page and enters the one at Index; an index out of range is ignored.
// CurrentPanel changes after OnExit has run, so an exception from OnExit leaves the user on the
// page they were on. The scope guard resets the direction flags and the buttons in that case too.
void TPadEditRecsForm::ShowPanel(int Index)
{
    if (Index < 0 || Index >= int(Panels.size()))
        return;
    auto finish = qScopeGuard([this] {
        MovingForward = false;
        MovingBack = false;
        Saving = false;
        UpdateNavigationButtons();
    });
    // Set before OnExit fires, so a page being left can tell forward from back. For the first
    // showing, index and CurrentPanel are both 0 and both flags stay false.
    MovingForward = Index > CurrentPanel;
    MovingBack = Index < CurrentPanel;
    Saving = false;
    TPanelForm &old = *Panels[size_t(CurrentPanel)];
    // The first ShowPanel(0) comes before the dialog is visible and has no page to leave, so no
    // OnExit runs for it.
    if (isVisible() && Index != CurrentPanel)
        Fire(old, "OnExit", old.Form);
    if (old.WizPanel && Index != CurrentPanel) {
        old.WizPanel->setVisible(false);
        old.WizPanel->setEnabled(false);
    }
    CurrentPanel = Index;
    TPanelForm &p = *Panels[size_t(Index)];
    dbMapUtil::OpenTb(p.NewRecs);
    WizardData().EditActivityID = p.Page.ActivityID;
    if (const int help = HelpContextForActivity(p.Page.ActivityID))
        HelpContext = help;
    if (p.WizPanel) {
        p.WizPanel->setEnabled(true);
        // The control states are read before the panel changes parent and applied afterwards. Qt
        // hides a widget when its parent changes, which is why the panel is also made visible
        // explicitly.
        ovWizard::GetControlStates(p.WizPanel);
        p.WizPanel->setParent(Container);
        m_ContainerLayout->addWidget(p.WizPanel);
        ovWizard::SetControlStates();
        p.WizPanel->setVisible(true);
    }
    Fire(p, "OnEntry", p.Form);
    // The date controls are filled from the job once, before the dialog has been shown. Filling
    // them at later page changes would overwrite a date the user has typed.
    if (!Activated)
        ArrangeDateControls(true);
    PadGlobals::DecorateEntryPage(p.Form, nullptr, p.Page.ActivityID, RowInfo.PABRID < 1 ? QString() : RowInfo.PABRName,
                                  true);
}

void TPadEditRecsForm::UpdateNavigationButtons()
{
    btnPrevious->setEnabled(CurrentPanel > 0);
    btnNext->setEnabled(CurrentPanel < int(Panels.size()) - 1);
}

// With a single page there is nothing to move to, so the navigation buttons go. Hiding them also
// turns off F5 and F8, since keyReleaseEvent clicks visible buttons only.
void TPadEditRecsForm::ArrangeForSinglePanel()
{
    if (Panels.size() != 1)
        return;
    btnPrevious->setVisible(false);
    btnNext->setVisible(false);
    ShowAreas->setFixedWidth(90);
}

// Loads the job's row assignments into the work tables and totals the selected rows and plants.
// With no row selected the totals stay 0 and the calculation is skipped.
void TPadEditRecsForm::LoadJobRows()
{
    TWizardData &d = WizardData();
    d.RowsJobNo = RowInfo.JobNo;
    PadGlobals::FillJobRowTempTables();
    double area = 0;
    int rows = 0, plants = 0;
    // A job without chosen rows has none selected (the totals' fallback to the areas' rows cannot take the job's
    // condition).
    const QString job = QStringLiteral("(JobNo = %1)").arg(d.RowsJobNo);
    if (dbUtil::GetSQLIntegerEx(
            QStringLiteral("SELECT COUNT(*) FROM JobRowRecs WHERE %1 AND (IsSelected <> 0)").arg(job), 0,
            dbUtil::CurrentWorkAlias) > 0)
        PadGlobals::CalcSelectedVineRowTotals(0, QStringLiteral("JobRowRecs"), job, QString(), 0, 0, area, rows,
                                              plants);
    d.SelectedRows = rows;
    d.SelectedPlants = plants;
    TAreaInfo *only = d.AreaList && d.AreaList->Count() == 1 ? d.AreaList->Items(0) : nullptr;
    // Crop observations and yield estimates may carry no worked area. A lone area then takes its
    // crop area, or the area of the selected rows when that is 0 as well: crop area 0 and selected
    // rows of 3.2 give a worked area of 3.2.
    if (only && only->WorkedArea <= 0 && (JobTables.test(rcCropObs) || JobTables.test(rcYieldEst))) {
        only->WorkedArea = only->CropArea > 0 ? only->CropArea : area;
        d.TotalWorkedArea = only->WorkedArea;
    }
}

// Loads the pages one after another: query, areas, map objects, work tables, job-wide values, then
// OnEntry so the page picks up its rows. Page order matters, because the machinery page needs the
// sprayer method that the chemical page put into WizardData(). On an error the message is shown
// and false returned.
bool TPadEditRecsForm::PrepareFormsForEditing()
{
    TWizardData &d = WizardData();
    try {
        ClearWorkTables(JobTables);
        bool first = true, sprayLoaded = false;
        for (size_t i = 0; i < Panels.size(); ++i) {
            CurrentPanel = int(i);
            TPanelForm &p = *Panels[i];
            const QString sql = BuildRecordSelectSQL(RowInfo.JobNo, p.Page.RecsID, p.Page.CMonType, p.Page.HarvType);
            dbUtil::DebugLog(QStringLiteral("PadEditRecsForm.PrepareFormsForEditing()"), sql);
            std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
            // The areas come from the first page that has rows, and later pages share them.
            // SavedAreas and OriginalTotalArea keep the job as loaded; saving compares the sowing
            // area with them and uses them when marking converted rows.
            if (!q->IsEmpty() && first) {
                first = false;
                d.EditActivityID = p.Page.ActivityID;
                if (const int help = HelpContextForActivity(p.Page.ActivityID))
                    HelpContext = help;
                LoadJobAreas(q.get(), RowInfo, JobTables);
                SavedAreas->ClearAndFree();
                SavedAreas->AddCopiesFrom(*d.AreaList);
                OriginalTotalArea = d.TotalWorkedArea;
            }
            if (!q->IsEmpty() && p.Page.RecsID != rcPasture)
                PrepareMapObjects(q.get(), p.Page.RecsID, RowInfo.PABRID, RowInfo.PabrType == PABR::ptBudget,
                                  DataLinkIDs);
            d.EditActivityID = p.Page.ActivityID;
            // The whole cost falls in the first year unless the page has its own split. The array
            // goes into LoadWorkTables and comes back changed, so it is copied out of the page
            // before and into it again after.
            PadWizGlobals::TYearPercents split{100, 0, 0, 0, 0};
            TMultiPanelForm *multi = p.MultiPanel();
            if (multi)
                split = multi->CostAllocation;
            LoadWorkTables(p.Page, q.get(), p.NewRecs, split, sprayLoaded);
            if (multi)
                multi->CostAllocation = split;
            // Values that several pages need are lifted out of the work tables here: water rate,
            // mix and sprayer from the spray rows, total units and pack from the harvest rows,
            // operation and cost unit from manual and machinery rows. The work tables must already
            // be filled.
            if (p.Page.RecsID == rcChemical) {
                d.WaterRate = dbUtil::GetSQLFloat(QStringLiteral("SELECT First(WaterRate) FROM ChemRecsSprayWork"),
                                                  dbUtil::CurrentWorkAlias, 50);
                d.SprayMixID = dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT First(MixID) FROM ChemRecsSprayWork"), 0,
                                                       dbUtil::CurrentWorkAlias);
                d.SprayerMethodID =
                    dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT First(SprayerMethodID) FROM ChemRecsSprayWork"),
                                            NoValue, dbUtil::CurrentWorkAlias);
                if (d.SprayerMethodID > 0)
                    d.SprayerTypeID = dbUtil::GetSQLIntegerEx(
                        QStringLiteral("SELECT SprayerTypeID FROM WorkList WHERE MethodID = %1").arg(d.SprayerMethodID),
                        NoValue, dbUtil::CurrentDataAlias);
            } else if (p.Page.RecsID == rcHarvest) {
                d.HarvestUnits = dbUtil::GetSQLFloat(QStringLiteral("SELECT Sum(TotUnits) FROM HarvRecsWork"),
                                                     dbUtil::CurrentWorkAlias, 0);
                if (TField *f = q->FindField(QStringLiteral("PackID")); f && !q->IsEmpty())
                    d.CostPackID = f->AsInteger();
            } else if (p.Page.RecsID == rcFodder || p.Page.RecsID == rcHay || p.Page.RecsID == rcStraw) {
                // The quantity the cost pages share by, as the page hands it on when left.
                d.HarvestUnits = dbUtil::GetSQLFloat(QStringLiteral("SELECT Sum(TotUnits) FROM HarvRecsOtherWork"),
                                                     dbUtil::CurrentWorkAlias, 0);
                if (TField *f = q->FindField(QStringLiteral("PackID")); f && !q->IsEmpty() && f->AsInteger() > 0)
                    d.CostPackID = f->AsInteger();
                else if (!q->IsEmpty())
                    d.CostUnitID = 3;
            } else if ((p.Page.RecsID == rcManual || p.Page.RecsID == rcMachinery) && !q->IsEmpty()) {
                const bool machinery = p.Page.RecsID == rcMachinery;
                if (TField *f = q->FindField(QStringLiteral("MachOpID")); f && machinery)
                    d.MachOpID = f->AsInteger();
                if (TField *f = q->FindField(QStringLiteral("CostUnitID")))
                    d.CostUnitID = f->AsInteger();
                if (TField *f = q->FindField(QStringLiteral("CostPackID")))
                    d.CostPackID = f->AsInteger();
                // The job's sprayer works on the machinery page as it does in the wizard.
                if (machinery && JobTables.test(rcChemical) && d.SprayerMethodID > 0)
                    PadWizGlobals::InsertDefaultMachineryWorkTablesRecordForMethodID(d.SprayerMethodID, 1);
            }
            // The entry table is closed and opened again so that it shows the rows just written. A
            // page may close it during OnEntry, hence the second check before going to the first
            // row.
            TDataSet *e = p.NewRecs;
            if (e->Active())
                e->Close();
            e->Open();
            e->First();
            Fire(p, "OnEntry", p.Form);
            if (!e->Active())
                e->Open();
            e->First();
        }
        if (PadGlobals::RowTrackingOn())
            LoadJobRows();
        CurrentPanel = 0;
        return true;
    } catch (...) {
        CurrentPanel = 0;
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PadEditRecsForm.PrepareFormsForEditing()"));
        return false;
    }
}

// ---- Dates and areas

void TPadEditRecsForm::ArrangeDateControls(bool Fill)
{
    // Shows the date controls that fit the kind of job: a plain date, a budget period, or a date
    // with "within" days and a re-check date. With Fill the values are set as well; without it
    // only the visibility changes, which keeps what the user has entered.
    TWizardData &d = WizardData();
    const int type = PABR::Context().CurrentPABRMode;
    const int conversion = PABR::Context().PABRConversion;
    // The previous state is put back instead of simply switching the handlers on, so the method
    // can run while a caller has them off.
    const bool saved = m_Handlers;
    m_Handlers = false;
    auto back = qScopeGuard([this, saved] { m_Handlers = saved; });
    if (Fill) {
        edJobDate->SetValue(std::floor(d.TheDate));
        lblSeasonEd2->setText(d.Year);
        if (type == PABR::ptRecommendation) {
            if (cbxRecheck->isChecked())
                edRecheckDate->SetValue(std::floor(RowInfo.StartOrRecheckedDate));
            edRecDays->SetValue(std::floor(RowInfo.EndDate) - std::floor(d.TheDate));
        }
    }
    lblSeasonEd2->setVisible(false);
    edBudgetDates->setVisible(false);
    edJobDate->setVisible(true);
    if (type == PABR::ptBudget) {
        if (conversion != 0) {
            lblSeasonEd2->setVisible(true);
        } else {
            edJobDate->setVisible(false);
            if (Fill) {
                const QString where = PABR::BuildPABRIDWhere(RowInfo.PABRID);
                const bool monthly = PABR::GetPABRValue(QStringLiteral("BudgetType"), where, 0, true).toInt() == 0;
                TDateTime start = 0, end = 0;
                d.TheDate = PadGlobals::SnapDateToBudgetPeriod(false, monthly, start, end, d.TheDate);
                // The budget's periods, its own dates left as they are: showing the job writes nothing, and a job
                // outside them still finds its period.
                start = std::min(
                    d.TheDate,
                    std::floor(
                        PABR::GetPABRValue(QStringLiteral("StartOrRecheckedDate"), where, 0.0, true).toDouble()));
                end = std::max(d.TheDate,
                               std::floor(PABR::GetPABRValue(QStringLiteral("EndDate"), where, 0.0, true).toDouble()));
                edBudgetDates->clear();
                PadGlobals::FillObjectWithBudgetDates(edBudgetDates, monthly, start, end);
                // The items carry their dates as data. An exact match on the day is tried first,
                // then the period that fits the date; when neither is found nothing is selected
                // and TheDate stays as it was.
                int index = Global::FindID(edBudgetDates, int(d.TheDate));
                if (index < 0)
                    index = Global::GetComboIndexForDate(edBudgetDates, d.TheDate);
                edBudgetDates->setCurrentIndex(index);
                if (index >= 0)
                    d.TheDate = edBudgetDates->itemData(index).toDouble();
            }
            edBudgetDates->setVisible(true);
        }
    }
    // isVisible() is false for a child of a dialog that is not showing yet, so the first call,
    // from ShowPanel, leaves this label hidden. showEvent runs the arrangement again, and then the
    // label follows the season text.
    lblSeasonEd->setVisible(lblSeasonEd2->isVisible());
    const bool within = type == PABR::ptRecommendation && conversion == 0;
    for (QWidget *w : std::initializer_list<QWidget *>{lblWithinEd, edRecDays, lbldaysEd, cbxRecheck})
        w->setVisible(within);
    edRecheckDate->setVisible(within && cbxRecheck->isChecked());
}

// Works out which of the job's areas the editor was opened on, by paddock and crop code, and takes
// the first area when none matches. It has to run again whenever the area list changes, because
// the worked area and the caption are copies.
void TPadEditRecsForm::SetCurrentArea()
{
    TWizardData &d = WizardData();
    d.EditedArea.reset();
    CurrentAreaCaption.clear();
    CurrentAreaWorked = 0;
    if (!d.AreaList || d.AreaList->Count() == 0)
        return;
    const TAreaInfo *found = d.AreaList->Items(0);
    // An opened row may carry "@" where the area list has "#". Without the mapping such a row
    // would match no area and the first one would be taken in its place.
    const QString crop = RowInfo.CropCode == QLatin1String("@") ? QStringLiteral("#") : RowInfo.CropCode;
    for (int i = 0; i < d.AreaList->Count(); ++i) {
        const TAreaInfo *a = d.AreaList->Items(i);
        if (a->PdkID == RowInfo.PdkID && a->CropCode.compare(crop, Qt::CaseInsensitive) == 0) {
            found = a;
            break;
        }
    }
    // A clone, so the edited area survives the area list being cleared or thinned out during a
    // save.
    d.EditedArea = AreaInfo::CloneAreaInfo(*found);
    CurrentAreaWorked = found->WorkedArea;
    const QString crops = QString(found->CropName + QLatin1Char(' ') + found->VarietyText).trimmed();
    CurrentAreaCaption = crops.isEmpty() ? found->Pdk : QStringLiteral("%1 / %2").arg(found->Pdk, crops);
}

// A hidden check box counts as "all areas". This also holds before the dialog is on screen,
// because isVisible() is false then.
bool TPadEditRecsForm::ApplyToAll() const
{
    return !cbApply->isVisible() || cbApply->isChecked();
}

// Shows the check box when the choice exists: a listed record kind, more than one area, no valve
// irrigation and not conversion mode 6. With Tick false the user's choice is kept and only caption
// and visibility are refreshed.
void TPadEditRecsForm::UpdateApplyCheckBox(bool Tick)
{
    const TWizardData &d = WizardData();
    static const QList<int> kinds = {3, 4, 5, 6, 9, 10, 14};
    const int areas = d.AreaList ? d.AreaList->Count() : 0;
    const bool visible =
        kinds.contains(RowInfo.RecsID) && areas > 1 && PABR::Context().PABRConversion != 6 && !d.ValveIrrigation;
    const bool saved = m_Handlers;
    m_Handlers = false;
    cbApply->setVisible(visible);
    if (visible) {
        cbApply->setToolTip(QStringLiteral("Untick to apply changes to \"%1\" only").arg(CurrentAreaCaption));
        cbApply->setText(QStringLiteral("Apply changes to all %1 Areas").arg(areas));
    }
    Label1->setVisible(false);
    if (Tick)
        cbApply->setChecked(true);
    m_Handlers = saved;
}

// The work rows hold quantities either for the whole job or for the edited area's share, and the
// tick decides which. With 40 in total and 10 in the edited area, unticking turns a quantity of
// 200 into 200 * 10 / 40 = 50, and ticking again gives 50 * 40 / 10 = 200.
void TPadEditRecsForm::cbApplyClick()
{
    const TWizardData &d = WizardData();
    // Ticked: the rows go from the edited area's share back to the job; unticked the other way.
    if (cbApply->isChecked()) {
        UpdateWorkTablesForAreaChange(false, d.TotalWorkedArea, CurrentAreaWorked);
    } else {
        UpdateWorkTablesForAreaChange(false, CurrentAreaWorked, d.TotalWorkedArea);
        if (PadGlobals::RowTrackingOn() && isVisible() && !Saving && d.SelectedRows > 0)
            VekMessage::ShowMessageBox(
                windowTitle(), QStringLiteral("Please Note"),
                QStringLiteral("You have chosen to apply changes only to the selected area of...\n\n%1\n\nVEK cannot "
                               "resolve the row assignments for all other areas.\n\nAfter saving, please check ALL "
                               "row assignments for ALL areas associated with this job.\n\nIf you have included any "
                               "Labour costings, then please check the row assignments for these as well.")
                    .arg(CurrentAreaCaption),
                VekMessage::mkNote, VekMessage::taCenter);
    }
}

// Multiplies the area-dependent values of all pages by Factor / Divisor. The two numbers are
// passed on separately, so that scaling there and back does not collect rounding from a
// precomputed ratio.
void TPadEditRecsForm::UpdateWorkTablesForAreaChange(bool FromAreaDialog, double Factor, double Divisor)
{
    // A zero, negative or undefined ratio would wipe out or spoil the quantities, so it becomes 1.
    // The test is written as !(x > 0) so that 0 / 0, which is NaN, is caught too; isfinite catches
    // a division such as 10 / 0.
    if (!(Factor / Divisor > 0) || !std::isfinite(Factor / Divisor))
        Factor = Divisor = 1;
    const bool budget = PABR::Context().CurrentPABRMode == PABR::ptBudget;
    // Labour, batch and spray work tables are shared between pages, so each is scaled once however
    // many pages use it. Without the flags, a job with fertiliser and chemical pages would scale a
    // batch of 200 by 1/4 twice, giving 12.5 instead of 50.
    bool labourDone = false, batchesDone = false, sprayDone = false;
    for (auto &p : Panels) {
        const int kind = p->Page.RecsID;
        UpdateWorkRecsFromAreaChange(p->NewRecs, kind,
                                     RescaleFields(kind, FromAreaDialog, budget, WizardData().ValveIrrigation), Factor,
                                     Divisor);
        if (!labourDone && (kind == rcManual || kind == rcMachinery)) {
            labourDone = true;
            ScaleLabourWorkRows(Factor, FromAreaDialog, Divisor);
        }
        if (!batchesDone && (kind == rcChemical || kind == rcFertiliser || kind == rcSowing || kind == rcSundries)) {
            batchesDone = true;
            ScaleBatchWorkRows(Factor, Divisor);
        }
        if (!sprayDone && kind == rcChemical) {
            sprayDone = true;
            // The job's water follows its area.
            if (auto *chem = qobject_cast<TChemPanelForm *>(p->Form.data()))
                if (TovQuery *spray = chem->ChemRecsSprayWork.get(); spray && spray->Active() && !spray->IsEmpty()) {
                    TField *water = spray->FieldByName(QStringLiteral("TotalWater"));
                    // The change handler is taken off while the total is scaled, so that only this
                    // value changes, and is put back afterwards. With 2000 of water and areas 10
                    // and 40, the new total is 500.
                    auto handler = std::move(water->OnChange);
                    water->OnChange = nullptr;
                    spray->Edit();
                    water->SetAsFloat(water->AsFloat() * Factor / Divisor);
                    spray->Post();
                    water->OnChange = std::move(handler);
                }
        }
    }
}

// Opens the area dialog for the whole job and then scales the work rows to the new areas. The
// dialog reads its rules from WizardData().Operation, so a temporary operation is put there that
// combines the demands of the pages.
void TPadEditRecsForm::ShowAreasClick()
{
    TWizardData &d = WizardData();
    TOperation *kept = d.Operation;
    auto operation = std::make_unique<TOperation>();
    d.Operation = operation.get();
    // Covers exceptions: without it the shared data would keep a pointer to the local operation
    // after it is gone. On the normal path the guard is dismissed and the same steps are done by
    // hand, before the rescale needs the right EditActivityID.
    auto restore = qScopeGuard([&] {
        d.Operation = kept;
        if (!Panels.empty())
            d.EditActivityID = Panels[size_t(CurrentPanel)]->Page.ActivityID;
    });
    const bool wasInteractive = d.EditPanelsReady;
    d.EditPanelsReady = true;
    const bool sowing = JobTables.test(rcSowing);
    if (d.EditActivityID == 15 || sowing) {
        operation->OperationID = 1144;
        d.EditActivityID = 15;
    } else if (d.EditActivityID == 27) {
        operation->OperationID = 1180;
    } else if (d.EditActivityID == 8) {
        operation->OperationID = 1142;
    } else {
        operation->OperationID = 32767;
    }
    // The permissions start as true, and one page that lacks one takes it away for the whole job.
    // UniqueCrops works the other way round: one page that needs it switches it on.
    operation->UsesPaddocks = operation->UsesCroppedAreas = operation->MultipleAllowed = operation->NeedArea = true;
    operation->UniqueCrops = false;
    {
        Global::BeginBusyCursor();
        auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        std::unique_ptr<TovQuery> acts =
            dbUtil::OpenQuery(QStringLiteral("SELECT Activities.* FROM Activities"), dbUtil::ooReRaise);
        for (size_t i = 0; i < Panels.size(); ++i) {
            const int id = Panels[i]->Page.ActivityID;
            if (!acts->Locate(QStringLiteral("ActivityID"), id))
                throw Exception(QStringLiteral("PadEditRecsForm.ShowAreasClick()\n\nActivity not found!?"));
            if (i == 0)
                operation->Operation = dbRecs::GetDisplayNameForActivityID(id);
            const auto flag = [&](const char *Name) { return acts->FieldByName(QLatin1String(Name))->AsBoolean(); };
            if (!flag("UsesPaddocks") && operation->OperationID != 1180)
                operation->UsesPaddocks = false;
            if (!flag("UsesCroppedAreas"))
                operation->UsesCroppedAreas = false;
            if (!flag("MultipleAllowed"))
                operation->MultipleAllowed = false;
            if (flag("UniqueCrops"))
                operation->UniqueCrops = true;
            if (!flag("NeedArea"))
                operation->NeedArea = false;
        }
    }
    // Taken before the dialog, because CalcJobAreaTotals overwrites the totals afterwards and the
    // old sizes are the divisors of the rescale.
    const double oldWorked = d.TotalWorkedArea, oldArea = d.TotalCropArea, oldEdited = CurrentAreaWorked;
    const bool applyAll = ApplyToAll();
    const bool ok = AreaPanel::ShowAreasDialog(0);
    d.EditPanelsReady = wasInteractive;
    PadWizGlobals::CalcJobAreaTotals();
    restore.dismiss();
    d.Operation = kept;
    if (!Panels.empty())
        d.EditActivityID = Panels[size_t(CurrentPanel)]->Page.ActivityID;
    if (!ok)
        return;
    if (Near(d.TotalWorkedArea, oldWorked) && Near(d.TotalCropArea, oldArea)) {
        SetCurrentArea();
        UpdateApplyCheckBox(true);
        return;
    }
    // For the whole job the ratio is new total to old total: going from 40 to 50 turns 200 into
    // 250. In single-area mode only the edited area counts: going from 10 to 12 turns 50 into 60,
    // whatever happened to the other areas.
    double factor = d.TotalWorkedArea, divisor = oldWorked;
    if (!applyAll) {
        // The rows hold the edited area's share: they follow that area from its old to its new size.
        SetCurrentArea();
        factor = CurrentAreaWorked;
        divisor = oldEdited;
    }
    // Runs after the rescale. The tick stays as it was, because the rows still hold the same
    // scope, job or single area, as before the dialog.
    auto after = qScopeGuard([this, applyAll] {
        SetCurrentArea();
        UpdateApplyCheckBox(applyAll);
    });
    UpdateWorkTablesForAreaChange(true, factor, divisor);
}

// Changes made while the editor is still being filled are ignored: EditPanelsReady becomes true
// once the first page is up. The time of day is cut off.
void TPadEditRecsForm::edJobDateChange()
{
    const TWizardData &d = WizardData();
    if (!m_Handlers || !d.EditMode || !d.EditPanelsReady)
        return;
    WizardData().TheDate = std::floor(edJobDate->Value());
    Save->setEnabled(true);
}

// Suggests a re-check a week after the last day of the window: job date 45000 and 10 days give
// 45017.
void TPadEditRecsForm::edRecDaysChange()
{
    if (!m_Handlers || !WizardData().EditMode || !WizardData().EditPanelsReady)
        return;
    edRecheckDate->SetValue(std::floor(edJobDate->Value()) + std::floor(edRecDays->Value()) + 7);
}

void TPadEditRecsForm::edBudgetDatesChange()
{
    if (!m_Handlers || !WizardData().EditMode || !WizardData().EditPanelsReady)
        return;
    if (edBudgetDates->currentIndex() >= 0)
        WizardData().TheDate = edBudgetDates->currentData().toDouble();
}

// When the box brings the date field into view, two weeks after the job date are suggested.
// ShowPadEdit ticks the box before the dialog is visible, so the suggestion is made there as well;
// for a recommendation ArrangeDateControls then replaces it with the stored date.
void TPadEditRecsForm::cbxRecheckClick()
{
    const bool wasHidden = !edRecheckDate->isVisible();
    edRecheckDate->setVisible(cbxRecheck->isChecked() && lblWithinEd->isVisible());
    if (cbxRecheck->isChecked() && wasHidden)
        edRecheckDate->SetValue(std::floor(edJobDate->Value()) + 14);
}

// ---- Saving

void TPadEditRecsForm::RemoveOtherAreas()
{
    // Cuts the area list down to the edited area once that area gets a job number of its own.
    // Areas match by paddock and crop code, as in SetCurrentArea, and without an edited area
    // nothing is removed.
    TWizardData &d = WizardData();
    const TAreaInfo *edited = d.EditedArea.get();
    if (!edited || !d.AreaList)
        return;
    // The search starts again from the first entry after a removal, since removing shifts the
    // positions behind it. The loop ends when nothing but the edited area is left.
    for (;;) {
        TAreaInfo *other = nullptr;
        for (int i = 0; i < d.AreaList->Count() && !other; ++i) {
            TAreaInfo *a = d.AreaList->Items(i);
            if (!(a->PdkID == edited->PdkID && a->CropCode.compare(edited->CropCode, Qt::CaseInsensitive) == 0))
                other = a;
        }
        if (!other)
            break;
        if (PadGlobals::RowTrackingOn())
            PadGlobals::DeleteJobRowRecsForArea(*other);
        // EraseDataLinks deletes the map links in this list. The links of areas that stay with the
        // old job must come off it, or their map objects would be lost.
        if (other->DataLinkID > 0)
            DataLinkIDs.removeAll(other->DataLinkID);
        d.AreaList->Remove(other);
    }
    PadWizGlobals::CalcJobAreaTotals();
}

// Saves or converts the job inside one database transaction. It settles the job number, splits off
// a single area if asked, then for each page deletes the old rows and fires the post events. It
// returns false when the save failed; the transaction is then rolled back and the in-memory job
// put back.
bool TPadEditRecsForm::SavePanelFormData()
{
    TWizardData &d = WizardData();
    PABR::TPABRContext &context = PABR::Context();
    const int conversion = context.PABRConversion;
    Global::BeginBusyCursor();
    auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
    // A re-check date that is missing or lies before the job date is moved to the end of the
    // window: job date 45000 and 10 days give 45010.
    if (context.CurrentPABRMode == PABR::ptRecommendation &&
        (!(edRecheckDate->Value() > 0) || std::floor(edRecheckDate->Value()) < std::floor(edJobDate->Value())))
        edRecheckDate->SetValue(std::floor(edJobDate->Value()) + std::floor(edRecDays->Value()));

    const int oldJob = RowInfo.JobNo;
    SetCurrentArea();
    UpdateApplyCheckBox(false);
    // Read once, before the area list shrinks. After RemoveOtherAreas a single area is left, the
    // check box is hidden, and ApplyToAll() would then answer true even though the user chose one
    // area.
    const bool applyAll = ApplyToAll();

    TJobSnapshot snap;
    snap.RowJobNo = RowInfo.JobNo;
    snap.JobNo = d.JobNo;
    snap.PABRID = context.CurrentPABRID;
    snap.Areas.AddCopiesFrom(*d.AreaList);
    if (d.EditedArea)
        snap.Edited = AreaInfo::CloneAreaInfo(*d.EditedArea);
    snap.DataLinkIDs = DataLinkIDs;
    snap.Notes = d.JobNotes ? d.JobNotes->ToStringList() : QStringList();
    snap.Documents = LinkedDocuments->toHtml();

    TDatabase *db = dbUtil::MainDatabaseObject();
    TPanelForm *current = nullptr;
    try {
        if (!db->Connected())
            db->Open();
        db->StartTransaction();
        int job = oldJob;
        // Takes a fresh number at the first call and returns the same one afterwards, so the
        // branches below can ask more than once and still use up a single number.
        const auto newNumber = [&] {
            if (job == oldJob)
                job = Formulae::GetNextPrimaryID();
            return job;
        };
        // Three cases: a conversion that needs a new job number takes one and drops the unselected
        // areas; an edit of one area splits it off into a new job; otherwise the job keeps its
        // number at this point and its rows are replaced.
        if (ConversionGivesNewNumber(conversion, context.RetainPlans)) {
            newNumber();
            if (!applyAll)
                RemoveOtherAreas();
        } else if (!applyAll && d.EditedArea) {
            const int fresh = newNumber();
            // Comes before RemoveOtherAreas, which recalculates TotalWorkedArea. The split needs
            // the total of the undivided job: with 40 in total and 10 edited, 30 / 40 is the share
            // that stays with the old job.
            SplitEditedArea(oldJob, fresh, *d.EditedArea, d.TotalWorkedArea, CurrentAreaWorked);
            if (PadGlobals::RowTrackingOn()) {
                // The row assignments of the edited area move to the new number. The perennial is
                // added to the condition when known, because one paddock can hold more than one
                // planting in the same job.
                QString condition = Global::GetPdkWhereClause(d.EditedArea->PdkID, true) +
                                    QStringLiteral(" AND (JobNo = %1) ").arg(oldJob);
                if (d.EditedArea->PerennialID > 0)
                    condition += QStringLiteral(" AND (PerennialID = %1) ").arg(d.EditedArea->PerennialID);
                dbUtil::ExecSQL(QStringLiteral("UPDATE JobRowRecs SET JobNo = %1").arg(fresh) + condition);
                dbUtil::ExecSQL(QStringLiteral("UPDATE LabrRowRecs SET JobNo = %1").arg(fresh) + condition);
            }
            RemoveOtherAreas();
        }
        if (conversion >= 1 && conversion <= 10 && conversion != 6) {
            context.CurrentPABRID = ConvertedPABRID(conversion, context.CurrentPABRID);
            if (applyAll)
                newNumber();
        }
        // The number must be in the shared data before the pages run, since their exit and post
        // handlers work for the job named there.
        RowInfo.JobNo = job;
        d.JobNo = job;
        d.JobNos = {job};
        SetCurrentArea();
        UpdateApplyCheckBox(false);
        // All pages hand over their values before the first one deletes or posts, so a page can
        // rely on what a later page keeps in the shared data.
        for (auto &p : Panels)
            Fire(*p, "OnExit", this);
        if (conversion != 0)
            CopyProjectLink(oldJob, job);
        bool linksErased = false;
        // The order within a page matters: old year splits and rows go first and the page posts
        // afterwards. Posting before deleting would remove the new rows along with the old ones,
        // as both carry the same job number.
        for (auto &p : Panels) {
            current = p.get();
            Fire(*p, "OnExit", this);
            JobWhere = QStringLiteral(" WHERE (JobNo = %1) ").arg(job);
            DeleteYearSplits(p->Page, job, applyAll ? nullptr : d.EditedArea.get());
            // The link list covers the whole job, so it is erased once, before the first page
            // posts and may store new links.
            if (!linksErased) {
                linksErased = true;
                EraseDataLinks(DataLinkIDs);
            }
            DeletePageRows(p->Page, job, applyAll);
            if (conversion != 0 && conversion != 6)
                MarkConvertedRows(p->Page, oldJob, job, *d.AreaList, *SavedAreas, conversion);
            Fire(*p, "OnBeforePost", this);
            Fire(*p, "OnPost", this);
            Fire(*p, "OnAfterPost", this);
            // The recommendation's own record follows the dates in the dialog. The end date is the
            // job date plus the window, 45000 and 10 giving 45010, and the re-check date is
            // written as 0 when the box is not ticked.
            if (context.CurrentPABRMode == PABR::ptRecommendation && conversion == 0) {
                const QString where = PABR::BuildPABRIDWhere(context.CurrentPABRID);
                const QString name =
                    PABR::GetPABRValue(QStringLiteral("PABRName"), where, QStringLiteral("00001"), true).toString();
                const int number = PABR::GetPABRValue(QStringLiteral("RecNum"), where, 1, true).toInt();
                const bool recheck = cbxRecheck->isChecked();
                PABR::UpdatePABRRecord(context.CurrentPABRID, name, PABR::ptRecommendation,
                                       recheck ? std::floor(edRecheckDate->Value()) : 0,
                                       std::floor(edJobDate->Value()) + std::floor(edRecDays->Value()), number, 0,
                                       recheck);
            }
            // A changed sowing area also affects other records of the paddocks, so the areas as
            // loaded are compared with the areas now. A conversion skips this step.
            if (p->Page.RecsID == rcSowing && conversion == 0 && !Near(d.TotalWorkedArea, OriginalTotalArea)) {
                int count = 0;
                PdkSetup::UpdateRecordsForAreaChange(*SavedAreas, *d.AreaList, 2, windowTitle(), count);
            }
            // In these modes the source record does not outlive its conversion. The rows are
            // looked up under the old job number, and only those of areas still in the list are
            // deleted, so areas left out of the conversion keep theirs.
            if (conversion == 7 || (conversion == 1 && !context.RetainPlans)) {
                RecDelete::TRecDeleteOptions options =
                    RecDelete::DefaultRecDeleteOptions & ~RecDelete::TRecDeleteOptions(1);
                options |= 64;
                // The job's query joins the crop summary and cannot delete: each converted row is deleted
                // through a live query of its own record.
                QList<qint64> convertedRows;
                std::unique_ptr<TovQuery> source =
                    dbUtil::OpenQuery(BuildRecordSelectSQL(oldJob, p->Page.RecsID, p->Page.CMonType, p->Page.HarvType),
                                      dbUtil::ooReRaise);
                for (source->First(); !source->Eof(); source->Next()) {
                    const int pdk = source->FieldByName(QStringLiteral("PdkID"))->AsInteger();
                    const QString crop = source->FieldByName(QStringLiteral("CropCode"))->AsString();
                    bool converted = false;
                    for (int i = 0; i < d.AreaList->Count() && !converted; ++i) {
                        const TAreaInfo *a = d.AreaList->Items(i);
                        // "#" and "@" count as the same blank crop, in either combination: an area
                        // with "#" matches a row with "@" in the same paddock.
                        const bool blank = (a->CropCode == QLatin1String("#") || a->CropCode == QLatin1String("@")) &&
                                           (crop == QLatin1String("#") || crop == QLatin1String("@"));
                        converted = a->PdkID == pdk && (a->CropCode.compare(crop, Qt::CaseInsensitive) == 0 || blank);
                    }
                    if (converted)
                        convertedRows << source->FieldByName(QStringLiteral("AutoRecID"))->AsLargeInt();
                }
                source.reset();
                const QString table = dbRecs::GetTableNameForRecsID(p->Page.RecsID);
                for (const qint64 row : std::as_const(convertedRows)) {
                    std::unique_ptr<TovQuery> record =
                        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM [%1] WHERE AutoRecID = %2").arg(table).arg(row),
                                          dbUtil::ooLive | dbUtil::ooReRaise);
                    record->SetName(p->Page.TableName);
                    // A refused deletion aborts the entire save. EAbort leads to the rollback
                    // below but shows no error message.
                    if (!record->IsEmpty() && !RecDelete::DeleteJobOrRecord(record.get(), p->Page.TableName, options))
                        throw EAbort();
                }
            }
        }
        // From here on a failure no longer belongs to a page, so the error message names the job
        // instead of a work table.
        current = nullptr;
        PadWizGlobals::SaveWizardJobNotes(job, d.EntryRowCount, true, PadGlobals::LinkedDocumentsOf(LinkedDocuments),
                                          d.JobNotes.get());
        LinkedDocuments->clear();
        if (context.CurrentPABRID == -1 && (conversion == 2 || conversion == 4)) {
            int number = 0;
            QString name;
            PABR::GetNextPlanNumberDisplay(d.Year, number, name);
            if (number > 0)
                PABR::AddPlanRecord(job, number, name, d.Year);
        }
        if (PadGlobals::RowTrackingOn())
            PadGlobals::UpdateJobRowDetails();
        // The old job lost rows to the new number, so its year allocation is recalculated as well.
        // Both runs happen before the commit and are undone with it on failure.
        if (job != oldJob)
            PadGlobals::RecalcYearAllocForJob(QString::number(oldJob));
        PadGlobals::RecalcYearAllocForJob(QString::number(job));
        db->Commit();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (db->InTransaction())
            db->Rollback();
        // The job as it was loaded, so that another Save starts from it.
        RowInfo.JobNo = snap.RowJobNo;
        d.JobNo = snap.JobNo;
        d.JobNos = {snap.JobNo};
        context.CurrentPABRID = snap.PABRID;
        // The live list is filled with new copies, so pointers to its former entries are no longer
        // valid. The totals are recalculated because RemoveOtherAreas may have reduced them to one
        // area.
        d.AreaList->ClearAndFree();
        d.AreaList->AddCopiesFrom(snap.Areas);
        PadWizGlobals::CalcJobAreaTotals();
        d.EditedArea = std::move(snap.Edited);
        DataLinkIDs = snap.DataLinkIDs;
        if (d.JobNotes) {
            d.JobNotes->Clear();
            for (const QString &line : snap.Notes)
                d.JobNotes->Add(line);
        }
        LinkedDocuments->setHtml(snap.Documents);
        Global::ResetBusyCursor();
        // An abort has already been settled with the user and stays silent. Other failures name
        // the page being saved, for example "HarvRecsWork" for table HarvRecs, or "Job" outside
        // the page loop.
        if (!AppHooks::IsAbort(failure)) {
            const QString table =
                current && current->NewRecs ? current->Page.TableName + QStringLiteral("Work") : QStringLiteral("Job");
            VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Error"),
                                       QStringLiteral("Error Saving ") + table +
                                           QStringLiteral(" Activity Data :\n\nError : ") +
                                           AppHooks::ExceptionMessage(failure),
                                       VekMessage::mkError, VekMessage::taCenter);
        }
        return false;
    }
    if (d.AreaList->Count() > 0 && d.EditedArea)
        d.LastPdkID = d.EditedArea->PdkID;
    return true;
}

// The dialog closes only when the save succeeded; otherwise it stays open with the job restored.
// Saving is set for the duration and cleared on every way out.
void TPadEditRecsForm::SaveClick()
{
    Saving = true;
    auto off = qScopeGuard([this] { Saving = false; });
    if (!SavePanelFormData())
        return;
    const TWizardData &d = WizardData();
    PadGlobals::ValidatePAD(AppContext::CurrentClientID, PadGlobals::vpReportErrors, d.TheDate);
    // When a job moves to another day, both days are validated, as the day it left has changed
    // too. The comparison is by whole days, so a different time of day does not count.
    if (std::floor(d.TheDate) != std::floor(LoadedJobDate))
        PadGlobals::ValidatePAD(AppContext::CurrentClientID, PadGlobals::vpReportErrors, LoadedJobDate);
    accept();
}

// Calls QDialog::reject() directly: the override below leads back here, and calling it would
// recurse without end.
void TPadEditRecsForm::CancelClick()
{
    if (!Panels.empty())
        Fire(*Panels[size_t(CurrentPanel)], "OnCancel", this);
    QDialog::reject();
}

// Escape and the window's close button arrive here through QDialog, so they give the current page
// its OnCancel just as the Cancel button does.
void TPadEditRecsForm::reject()
{
    AppHooks::Guarded([this] { CancelClick(); });
}

void TPadEditRecsForm::EditJobNotesClick()
{
    TWizardData &d = WizardData();
    if (d.JobNotes)
        NotesEditor::ShowNotesEditor(*d.JobNotes, 44, LinkedDocuments, QString());
}

// F10, F8 and F5 stand for Save, Next and Back. Going through click() takes the same guarded path
// as the mouse.
void TPadEditRecsForm::keyReleaseEvent(QKeyEvent *Event)
{
    QPushButton *button = nullptr;
    if (Event->key() == Qt::Key_F10)
        button = Save;
    else if (Event->key() == Qt::Key_F8)
        button = btnNext;
    else if (Event->key() == Qt::Key_F5)
        button = btnPrevious;
    if (!button) {
        QDialog::keyReleaseEvent(Event);
        return;
    }
    // A disabled or hidden button is not clicked, but the key still counts as handled.
    if (button->isEnabled() && button->isVisible())
        button->click();
    Event->accept();
}

void TPadEditRecsForm::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    if (!Panels.empty())
        AppHooks::Guarded([this] { Fire(*Panels[size_t(CurrentPanel)], "OnActivate", this); });
    if (!Activated) {
        Activated = true;
        btnHelp->setText(QString());
        btnHelp->setFixedWidth(btnHelp->sizeHint().height() + 8);
        // Second pass, now that the children report their real visibility. Fill is false because
        // the values were already set by the first ShowPanel.
        ArrangeDateControls(false);
    }
}

namespace PadEditRecs {

namespace {

// Reads the job from the dataset's current row. JobNo, TheDate and Year are required; the other
// fields may be absent and then keep their defaults. A failure while reading is replaced by one
// general message. PABRName is not read and stays empty.
PadEditJob::TJobRow RowFromDataSet(TDataSet *DataSet)
{
    PadEditJob::TJobRow row;
    try {
        const auto field = [DataSet](const char *Name) { return DataSet->FindField(QLatin1String(Name)); };
        row.JobNo = DataSet->FieldByName(QStringLiteral("JobNo"))->AsInteger();
        row.TheDate = DataSet->FieldByName(QStringLiteral("TheDate"))->AsFloat();
        if (TField *f = field("TheTime"))
            row.TheTime = f->AsFloat();
        // The kind of record comes from the dataset's name, so a caller must name the dataset
        // after its record table.
        row.RecsID = dbRecs::GetRecsIDForTableName(DataSet->Name());
        row.Year = DataSet->FieldByName(QStringLiteral("Year"))->AsString();
        if (TField *f = field("Pabrid"))
            row.PABRID = f->AsInteger();
        // A dataset without the type column has it looked up by PABRID, since the type decides
        // which date controls appear.
        if (TField *f = field("PabrType"))
            row.PabrType = f->AsInteger();
        else
            row.PabrType = PadGlobals::CopyPABRTypeForPABRID(row.PABRID);
        if (TField *f = field("PdkID"))
            row.PdkID = f->AsInteger();
        if (TField *f = field("CropCode"))
            row.CropCode = f->AsString();
        if (TField *f = field("StartOrRecheckedDate"))
            row.StartOrRecheckedDate = f->AsFloat();
        if (TField *f = field("EndDate"))
            row.EndDate = f->AsFloat();
        if (TField *f = field("HasRecheckDate"))
            row.HasRecheckDate = f->AsBoolean();
        if (TField *f = field("ValveID"))
            row.ValveID = f->AsInteger();
    } catch (...) {
        throw Exception(QStringLiteral("ShowPadEdit() - Unable to edit activity - cannot extract record info"));
    }
    return row;
}

PadEditJob::TJobRow RowFromInfo(const TDiaryGridRowInfo &Info)
{
    PadEditJob::TJobRow row;
    row.JobNo = Info.JobNo;
    row.TheDate = Info.TheDate;
    row.TheTime = Info.TheTime;
    row.RecsID = Info.RecsID;
    row.Year = Info.Year;
    row.PABRID = Info.PABRID;
    row.PabrType = Info.PabrType;
    row.PABRName = Info.PABRName;
    row.PdkID = Info.PdkID;
    row.CropCode = Info.CropCode;
    row.StartOrRecheckedDate = Info.StartOrRecheckedDate;
    row.EndDate = Info.EndDate;
    row.HasRecheckDate = Info.HasRecheckDate;
    row.ValveID = Info.ValveID;
    return row;
}

} // namespace

// Opens the editor for the job in DataSet or, when that is null, in Row, so one of the two must be
// given. Raises when the job number or season is missing. Returns true after a successful save and
// false when the user cancelled or the job could not be loaded.
bool ShowPadEdit(TDiaryGridRowInfo *Row, TDataSet *DataSet)
{
    bool result = false;
    const PadEditJob::TJobRow row = DataSet ? RowFromDataSet(DataSet) : RowFromInfo(*Row);
    if (row.JobNo <= 0)
        throw Exception(QStringLiteral("Unable to edit activity.\n\nNo job number value found."));
    if (row.Year.isEmpty())
        throw Exception(QStringLiteral("Unable to edit activity.\n\nNo Year/Season value found."));
    Global::BeginBusyCursor();
    TWizardData &d = WizardData();
    TOperation *keptOperation = d.Operation;
    auto operation = std::make_unique<TOperation>();
    std::unique_ptr<TPadEditRecsForm> editor;
    bool shown = false;
    // Runs on every way out, including exceptions and the early returns. It is declared after the
    // operation and the editor, so it runs before either is destroyed and the shared data never
    // keeps a pointer to the local operation. Global pointer and cursor are reset once the editor
    // is gone, and the diary datasets are closed only if the dialog was shown.
    auto cleanup = qScopeGuard([&] {
        d.ValveIrrigation = false;
        d.EditMode = false;
        d.EditPanelsReady = false;
        d.Operation = keptOperation;
        editor.reset();
        PadEditRecsForm = nullptr;
        Global::ResetBusyCursor();
        if (shown) {
            Global::CloseDiaryDatasets({Global::cddo_PADEdit, Global::cddo_IgnorePADDatasets});
        }
    });
    editor = std::make_unique<TPadEditRecsForm>();
    PadEditRecsForm = editor.get();
    TPadEditRecsForm *f = editor.get();
    f->RowInfo = row;
    f->LoadedJobDate = row.TheDate;
    f->cbxRecheck->setChecked(row.HasRecheckDate);
    f->JobWhere = QStringLiteral(" WHERE (JobNo = %1) ").arg(row.JobNo);
    PABR::TPABRContext &context = PABR::Context();
    context.CurrentPABRID = row.PABRID;
    context.CurrentPABRMode = row.PabrType;
    if (context.PABRConversion != 0) {
        f->setWindowTitle(QStringLiteral("Convert Activity..."));
        f->Save->setText(QStringLiteral("Convert"));
    }
    PadGlobals::LoadJobNotes(row.JobNo, d.JobNotes.get(), f->LinkedDocuments);
    d.EditMode = true;
    d.EditPanelsReady = false;
    d.ValveIrrigation = false;
    d.Operation = operation.get();
    int operationID = -1;
    if (!f->CreateFormPanels(operationID))
        return false;
    operation->OperationID = operationID;
    if (!f->PrepareFormsForEditing())
        return false;
    // Needs the area list that PrepareFormsForEditing has just loaded. The check box follows,
    // because its tooltip uses the caption worked out here.
    f->SetCurrentArea();
    f->UpdateApplyCheckBox(true);
    f->ArrangeForSinglePanel();
    f->CurrentPanel = 0;
    f->ShowPanel(0);
    // Set last: until now the change handlers ignored the values being filled in. From here on
    // they react to the user.
    d.EditPanelsReady = true;
    Global::ResetBusyCursor();
    shown = true;
    result = f->exec() == QDialog::Accepted;
    if (result)
        for (const auto &p : f->Panels)
            ListRefresh::MarkListChanged(quint8(p->Page.RecsID));
    return result;
}

// DateChanged is set only after a successful save and compares whole days: 45000.4 against 45000
// counts as unchanged. ShowPadEdit leaves TheDate in the shared data, which is why it can be read
// after the editor has closed. The const_cast is sound because Row is only read.
bool EditJob(const TDiaryGridRowInfo &Row, bool &DateChanged)
{
    const TDateTime before = std::floor(Row.TheDate);
    const bool saved = ShowPadEdit(const_cast<TDiaryGridRowInfo *>(&Row), nullptr);
    DateChanged = saved && std::floor(WizardData().TheDate) != before;
    return saved;
}

void Register()
{
    // The paddock diary edits a job and changes the day's dates through the entry screens.
    PadView::TDiaryServices &diary = Registry::Entry<PadView::TDiaryServices>();
    diary.EditJob = &EditJob;
    diary.ChangeDates = [](TCopyInfoList &List) {
        return PadDateEdit::ShowPadDateChange(List, false, QString(), nullptr, false);
    };
    // The season view edits its jobs and changes their dates through the same screens.
    PdkYearCommands::TServices &view = Registry::Entry<PdkYearCommands::TServices>();
    view.ShowPadEdit = &ShowPadEdit;
    view.ShowPadDateChange = [](TCopyInfoList &Items, const QString &Season, TDataSet *DataSet) {
        return PadDateEdit::ShowPadDateChange(Items, true, Season, DataSet, true);
    };
    // These hooks let the entry pages ask about the open editor without depending on it. With no
    // editor open they answer "all areas", area 0 and no page, which suits a page used outside the
    // editor.
    PadWizGlobals::TJobEditorHooks &hooks = Registry::Entry<PadWizGlobals::TJobEditorHooks>();
    hooks.ApplyToAll = [] { return !PadEditRecsForm || PadEditRecsForm->ApplyToAll(); };
    hooks.EditedRecordArea = [] { return PadEditRecsForm ? PadEditRecsForm->CurrentAreaWorked : 0.0; };
    hooks.HasActivityPage = [](int ActivityID) {
        return PadEditRecsForm && PadEditRecsForm->FindPanelForm(ActivityID) != nullptr;
    };
    hooks.ActivityPage = [](int ActivityID) -> QWidget * {
        return PadEditRecsForm ? PadEditRecsForm->FindPanelForm(ActivityID) : nullptr;
    };
    // Moves the job date forward to Day if it is earlier and never back: 45008 with Day 45010.6
    // becomes 45010. isHidden() tests whether the control was hidden on purpose, as for a budget,
    // so the hook also works before the dialog is on screen.
    hooks.JobDateAtLeast = [](double Day) {
        if (!PadEditRecsForm || PadEditRecsForm->edJobDate->isHidden())
            return;
        if (std::floor(Day) > std::floor(PadEditRecsForm->edJobDate->Value()))
            PadEditRecsForm->edJobDate->SetValue(std::floor(Day));
    };
}

} // namespace PadEditRecs
