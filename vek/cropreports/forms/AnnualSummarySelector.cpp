/*
 * Shows one modal selector for the annual and budget reports and starts the report picked in it.
 * The constructor builds the controls, FormCreate sets season, dates and the projects page, and
 * FormShow picks the opening entry. From then on cbReportListChange reshapes the window for each
 * entry and refills the lists through PrepareSelections. btDoItClick gathers the ticks and
 * launches the report through the function table that Creators() hands out. The reports get their
 * seasons and areas not as arguments but through the shared ReportSelections lists, which must
 * therefore be filled before a launch.
 */
#include "vek/cropreports/forms/AnnualSummarySelector.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Scafold.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/widgets/ListBoxForm.h"
#include "vek/clients/MultiClient.h"
#include "vek/cropreports/AnnualSelection.h"
#include "vek/cropreports/forms/AnnualCropSummary.h"
#include "vek/cropreports/forms/AnnualPdkSummary.h"
#include "vek/cropreports/forms/OpsFinancialSummary.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/PadOperations.h"
#include "vek/reports/ReportSelections.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>

using namespace AnnualSelection;

namespace AnnualSummarySelector {

// The table of report launchers, filled with the real reports on first use. Callers get a
// reference, so an entry replaced in it stays replaced for later launches until ResetCreators puts
// the real ones back.
TCreators &Creators()
{
    static TCreators creators;
    static bool set = false;
    if (!set) {
        // Must be set before ResetCreators, which itself calls Creators(): with the flag still
        // false the two would call each other without end.
        set = true;
        ResetCreators();
    }
    return creators;
}

void ResetCreators()
{
    TCreators &c = Creators();
    c.AnnualPaddock = &ShowAnnualPaddockSummaryReport;
    c.AnnualCrop = &ShowAnnualCropSummaryReport;
    c.OpsFinancial = &ShowOpsAndFinancialSummaryReport;
    c.OpsProjects = &ShowOpsAndFinancialProjectsReport;
}

// Opens the selector and returns when it is closed. BudgetID 0 means actual records, PdkID -1 no
// particular paddock and Season -1 no fixed season. The form is held by a local smart pointer, so
// it lives until the modal run has ended.
void ShowAnnualPaddockSummaryReports(int BudgetID, int PdkID, int Season, bool OpenOnCropReport)
{
    // Written for a real budget only; opening the selector for actual records leaves the number
    // from an earlier budget in place.
    if (BudgetID > 0)
        Scafold::ReportBudgetID = BudgetID;
    auto form = T_ReportSelector::Create<TREP_PdkIncExp2>(BudgetID, PdkID, Season, OpenOnCropReport,
                                                          QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

} // namespace AnnualSummarySelector

namespace {

// Makes an option box of 170 by 18, a size that fits the 176 by 21 grid in which ArrangeCheckBoxes
// places the boxes. The position is left to the caller.
QCheckBox *Box(QWidget *Parent, const char *Name, const QString &Caption)
{
    auto *b = new QCheckBox(Caption, Parent);
    b->setObjectName(QLatin1String(Name));
    b->resize(170, 18);
    return b;
}

// Makes a button that carries its command number in the "Tag" property, so that several buttons
// can share one click handler.
QPushButton *Button(QWidget *Parent, const char *Name, const QString &Caption, int Tag)
{
    auto *b = new QPushButton(Caption, Parent);
    b->setObjectName(QLatin1String(Name));
    b->setProperty("Tag", Tag);
    b->resize(90, 24);
    return b;
}

QString PaddockTerm()
{
    return Global::FarmPaddockTerms().Paddock;
}

} // namespace

// Builds the controls and connects them; what depends on the chosen entry waits for
// cbReportListChange. A PdkID of -1 is turned into -999, the value that the rest of the class
// tests for "no paddock passed".
TREP_PdkIncExp2::TREP_PdkIncExp2(int BudgetID, int PdkID, int Season, bool OpenOnCropReport, QWidget *Parent)
    : T_ReportSelector(Parent), BudgetID(BudgetID), IsBudget(BudgetID != 0), OpenOnCropReport(OpenOnCropReport),
      PassedPdkID(PdkID == -1 ? -999 : PdkID), FSeason(Season)
{
    setObjectName(QStringLiteral("REP_PdkIncExp2"));
    setWindowTitle(IsBudget ? QStringLiteral("Budget Summary Report") : QStringLiteral("Annual Paddock Summary Reports"));
    ReportTitle->setText(IsBudget ? QStringLiteral("Budget Summary Report") : QStringLiteral("Annual Paddock Summary Report"));
    // While this shared flag is set, cbReportListChange skips its refill of the lists, so filling
    // the entry list below cannot start queries on a half-built form. The guard clears the flag on
    // an exception too.
    SelectReport::SelectorFilling = true;
    const auto filled = qScopeGuard([] { SelectReport::SelectorFilling = false; });
    SelectorKind = 1;

    // The options sit in the right column below the paddocks, the report style below them.
    grpCheckBoxes = new QGroupBox(QStringLiteral("Report Options"), pnlBack);
    grpCheckBoxes->setObjectName(QStringLiteral("grpCheckBoxes"));
    grpCheckBoxes->setGeometry(344, 432, 368, 112);
    cbSummaryReport = Box(grpCheckBoxes, "cbSummaryReport", QStringLiteral("Summary Report Only"));
    HideWaterUseInfo = Box(grpCheckBoxes, "HideWaterUseInfo", QStringLiteral("Hide Water Use Info."));
    ShowNotes = Box(grpCheckBoxes, "ShowNotes", QStringLiteral("Show Season Notes"));
    SplitChems = Box(grpCheckBoxes, "SplitChems", QStringLiteral("Split Activities by Type"));
    cbColourBanding = Box(grpCheckBoxes, "cbColourBanding", QStringLiteral("Shaded Background?"));
    cbOperatingPaddocks = Box(grpCheckBoxes, "cbOperatingPaddocks", QStringLiteral("Operating Paddocks"));
    cbCapitalPaddocks = Box(grpCheckBoxes, "cbCapitalPaddocks", QStringLiteral("Capital Paddocks"));
    cbNewPage = Box(grpCheckBoxes, "cbNewPage", QStringLiteral("Paddock Page Breaks?"));
    // Placed in grpSelect_1 and not with the other options, because grpCheckBoxes is hidden for
    // the client-specific entries, and those are where this box appears.
    cbxHideZeros = Box(grpSelect_1, "cbxHideZeros", QStringLiteral("Hide Zero Values"));
    cbxHideZeros->hide();
    SplitChems->setChecked(true);
    FullorSummary->Box()->setTitle(QStringLiteral("Step &5 : Select Report Style"));
    // The doubled ampersand shows as a single one; alone it would mark a shortcut key, as it does
    // in "Step &5" above. Item 0 is the choice that btDoItClick reads as "with financials".
    FullorSummary->Item(0)->setText(QStringLiteral("Show Costs && Income"));
    FullorSummary->Item(1)->setText(QStringLiteral("Hide Financials"));
    for (int i = 0; i < 2; ++i)
        FullorSummary->Item(i)->setMinimumWidth(220);
    FullorSummary->SetItemIndex(0);
    lblDiscrepancy = new QLabel(QStringLiteral("Discrepancy Reporting ON"), this);
    lblDiscrepancy->setObjectName(QStringLiteral("lblDiscrepancy"));
    lblDiscrepancy->setGeometry(270, 628, 120, 20);
    lblDiscrepancy->setStyleSheet(QStringLiteral("color: red"));
    lblDiscrepancy->hide();

    // The Projects page (projects mode only).
    tsProjects = new QWidget;
    tsProjects->setObjectName(QStringLiteral("tsProjects"));
    auto *limit = new QLabel(QStringLiteral("Limit to projects between:"), tsProjects);
    limit->setGeometry(6, 8, 160, 20);
    cbProjectStartYear = new QComboBox(tsProjects);
    cbProjectStartYear->setObjectName(QStringLiteral("cbProjectStartYear"));
    cbProjectStartYear->setToolTip(QStringLiteral("Select Season"));
    cbProjectStartYear->setGeometry(170, 6, 70, 22);
    cbProjectEndYear = new QComboBox(tsProjects);
    cbProjectEndYear->setObjectName(QStringLiteral("cbProjectEndYear"));
    cbProjectEndYear->setToolTip(QStringLiteral("Select Season"));
    cbProjectEndYear->setGeometry(250, 6, 70, 22);
    lbProjects = new QListWidget(tsProjects);
    lbProjects->setObjectName(QStringLiteral("lbProjects"));
    lbProjects->setSelectionMode(QAbstractItemView::MultiSelection);
    lbProjects->setGeometry(6, 36, 250, 300);
    // The numbers are the commands of the shared handler below: 12 selects every project, 13 none,
    // 14 inverts the selection.
    btnProjectsAll = Button(tsProjects, "btnProjectsAll", QStringLiteral("Select All"), 12);
    btnProjectsNone = Button(tsProjects, "btnProjectsNone", QStringLiteral("De-Select All"), 13);
    btnProjectsInvert = Button(tsProjects, "btnProjectsInvert", QStringLiteral("Invert Selections"), 14);
    for (QPushButton *b : {btnProjectsAll, btnProjectsNone, btnProjectsInvert})
        b->resize(100, 24);
    btnProjectsAll->move(260, 36);
    btnProjectsNone->move(260, 64);
    btnProjectsInvert->move(260, 92);
    lbProjects->resize(246, 300);
    for (QPushButton *b : {btnProjectsAll, btnProjectsNone, btnProjectsInvert})
        connect(b, &QPushButton::clicked, this, [this, b] {
            // Updates are held back while the rows change, so a long list is repainted once and
            // not row by row.
            lbProjects->setUpdatesEnabled(false);
            const int tag = b->property("Tag").toInt();
            if (tag == 14)
                InvertAll(lbProjects);
            else
                SetAll(lbProjects, tag == 12);
            lbProjects->setUpdatesEnabled(true);
        });
    for (QComboBox *c : {cbProjectStartYear, cbProjectEndYear})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            // Errors are caught and shown here because Qt does not support exceptions that leave a
            // slot; the query in FillProjectList raises on failure.
            try {
                FillProjectList();
            } catch (...) {
                Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TREP_PdkIncExp2.cbProjectYearChange()"));
            }
        });
    // The summary box depends on the page in front, as the projects page allows no summary, so it
    // is set again on each page change.
    connect(pcPaddocks, &QTabWidget::currentChanged, this, [this] { UpdateSummaryCheckBox(); });

    // The overhead allocation panel of the client's own entries, in the items' place.
    pnlAllocatedInfo = new QWidget(pnlBack);
    pnlAllocatedInfo->setObjectName(QStringLiteral("pnlAllocatedInfo"));
    pnlAllocatedInfo->setGeometry(8, 58, 330, 190);
    lblAllocatedInfo = new QLabel(pnlAllocatedInfo);
    lblAllocatedInfo->setObjectName(QStringLiteral("lblAllocatedInfo"));
    lblAllocatedInfo->setGeometry(4, 4, 322, 36);
    lblAllocatedInfo->setWordWrap(true);
    grdAllocatedInfo = new QTableWidget(pnlAllocatedInfo);
    grdAllocatedInfo->setObjectName(QStringLiteral("grdAllocatedInfo"));
    grdAllocatedInfo->setGeometry(4, 44, 322, 142);
    grdAllocatedInfo->setColumnCount(2);
    grdAllocatedInfo->setHorizontalHeaderLabels({QStringLiteral("Business Unit"), QStringLiteral("Last Month Allocated")});
    grdAllocatedInfo->horizontalHeader()->setStretchLastSection(true);
    grdAllocatedInfo->verticalHeader()->hide();
    grdAllocatedInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pnlAllocatedInfo->hide();

    connect(cbSummaryReport, &QCheckBox::clicked, this, [this] { cbSummaryReportClick(); });
    // Only the client-specific entries have the allocation panel, and its month follows the year
    // clicked.
    connect(YearList, &QListWidget::itemClicked, this, [this] {
        if (ClientSpecific) {
            try {
                ShowAllocationInfo();
            } catch (...) {
                Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TREP_PdkIncExp2.YearListClick()"));
            }
        }
    });
    // The pending flag is set in FormShow when a paddock was passed. The first click on the farm
    // button then works through the entry again, and later clicks skip this step.
    connect(btnSelectFarm, &QPushButton::clicked, this, [this] {
        if (FarmSelectionPending) {
            FarmSelectionPending = false;
            cbReportListChange();
        }
    });

    // Creator steps: the entries, the budget's name, the passed season, the grouping box.
    cbReportList->addItems(EntryNames(BrowseSupport::IsMarrick(), IsBudget));
    if (IsBudget)
        lblBudgetReport2->setText(PABR::GetPABRValue(QStringLiteral("PABRName"), PABR::BuildPABRIDWhere(BudgetID),
                                                     QStringLiteral("Unknown"), true)
                                      .toString());
}

// The current row, compared throughout with the re... constants. It is -1 while the list has no
// current row.
int TREP_PdkIncExp2::Entry() const
{
    return cbReportList->currentIndex();
}

// Budgets never work by project, even where the company setting is on.
bool TREP_PdkIncExp2::ProjectsMode() const
{
    return CompanySettings::UseProjects() && !IsBudget;
}

// Second creation step, run on the finished controls. It narrows the seasons to a passed one,
// opens the date panel, places the groups and adds the projects page where projects are in use.
void TREP_PdkIncExp2::FormCreate()
{
    T_ReportSelector::FormCreate();
    SelectorKind = 1;
    // A passed season is the only one offered.
    if (FSeason != -1) {
        YearList->clear();
        // The single season is selected at once, so the report can be run without a click in the
        // year list.
        YearList->addItem(QString::number(FSeason));
        YearList->item(0)->setSelected(true);
        for (QWidget *w : {static_cast<QWidget *>(YearList), static_cast<QWidget *>(Select3),
                           static_cast<QWidget *>(DeselectAll3), static_cast<QWidget *>(Invert3)})
            w->setVisible(true);
    }
    // The date panel opens on this financial year to date.
    if (DatePanel1->cbDate->count() > 3) {
        DatePanel1->cbDate->setCurrentIndex(3);
        DatePanel1->cbDateChange();
    }
    // The seasons or the dates take the hidden date type's place, the report style below them.
    GrpReportDateType->hide();
    // Seasons and dates share one rectangle, as cbReportListChange shows one of the two groups at
    // a time. The style box is placed from the bottom of that rectangle, so it has to come after
    // it.
    grpYearSelection->move(8, GrpReportDateType->y());
    grpDateSelection->setGeometry(grpYearSelection->geometry());
    FullorSummary->setGeometry(8, grpYearSelection->geometry().bottom() + 6, 330, 68);
    chkClientGrouping->setVisible(Global::VitOnly() && Version::Flags().UseEnterprise);
    // The page joins the tabs only here. Until then, and where projects are not in use,
    // indexOf(tsProjects) gives -1, which is why other methods test the index before using it.
    if (ProjectsMode()) {
        pcPaddocks->addTab(tsProjects, QStringLiteral("Projects"));
        FillProjectYears();
    }
}

// Sets the opening entry once the window is shown and makes the first fill of the lists.
// FFirstShow has to be cleared before cbReportListChange, or that call would skip the fill.
void TREP_PdkIncExp2::FormShow()
{
    T_ReportSelector::FormShow();
    chkClientGrouping->setVisible(Global::VitOnly() && Version::Flags().UseEnterprise);
    // First activation: a passed paddock belonging to the overheads farm takes no allocation.
    if (PassedPdkID != -999) {
        FarmSelectionPending = true;
        if (dBLists::GetFarmIDForPdkID(PassedPdkID) == -20)
            cbxAllocateOverheadsToPaddocks->hide();
    }
    cbColourBanding->setText(QStringLiteral("Shaded Background?"));
    FFirstShow = false;
    {
        // The signal is blocked and the handler called by hand below, so it runs exactly once,
        // even when the wanted row is already the current one and Qt would send no signal.
        const QSignalBlocker block(cbReportList);
        cbReportList->setCurrentIndex(OpenOnCropReport ? int(reAnnualPaddockCrop) : int(reAnnualPaddock));
    }
    cbReportListChange();
    // Cleared only after the call above, because PrepareSelections hands the passed paddock to the
    // list refresh. Later refills then run without it.
    PassedPdkID = -999;
}

// Fits the whole window to the chosen entry. The order matters: ClientSpecific is worked out first
// because later steps and PrepareSelections read it, and the option boxes are arranged after their
// visibility is settled. It may be called repeatedly for the same entry.
void TREP_PdkIncExp2::cbReportListChange()
{
    const int entry = Entry();
    // 1.
    ClientSpecific = BrowseSupport::IsMarrick() && IsClientSpecific(entry);
    // 2.
    cbxAllocateOverheadsToPaddocks->setVisible(ProgramOptions::Flags().GeneralOverheads &&
                                               (entry == reAnnualPaddock || entry == reOpsFinancial));
    // Relies on the order of the entry numbers: the page-break box shows for entries up to and
    // including reAnnualCropping.
    cbNewPage->setVisible(entry <= reAnnualCropping);
    // 3.
    const bool dates = entry == reOpsFinancial || entry == reCapitalRecharge;
    // The date type group itself is hidden, but its index is still kept in step with the entry: 1
    // for the two entries that work by dates, 0 for those that work by seasons.
    GrpReportDateType->SetItemIndex(dates ? 1 : 0);
    grpYearSelection->setVisible(!dates);
    grpDateSelection->setVisible(dates);
    grpYearSelection->setEnabled(!dates);
    grpDateSelection->setEnabled(dates);
    grpDateSelection->setTitle(entry == reCapitalRecharge ? QStringLiteral("Step &3: Date Selection")
                                                          : QStringLiteral("Step &4: Date Selection"));
    FullorSummary->setVisible(!dates);
    ShowNotes->setVisible(!dates);
    SplitChems->setVisible(!dates);
    // 4.
    grpSelect_1->setTitle(entry == reBlockCosting || entry == reROCE ? QStringLiteral("Step &2: Included Costs Information")
                          : entry == reCapitalRecharge               ? QStringLiteral("Step &2: Report Options")
                                                                     : QStringLiteral("Step &2: Select Operations"));
    // 5.
    HideWaterUseInfo->setVisible(!Global::VitOnly() && OpenOnCropReport && !IsBudget &&
                                 (entry == reAnnualPaddockCrop || entry == reAnnualCropping));
    // The tick counts even though the box is hidden here, since btDoItClick passes its state
    // without looking at visibility. Budgets and this kind of installation thus run the crop
    // report without water use.
    if (IsBudget || Global::VitOnly())
        HideWaterUseInfo->setChecked(true);
    // 6.
    if (ProjectsMode()) {
        const int page = pcPaddocks->indexOf(tsProjects);
        if (page >= 0)
            pcPaddocks->setTabVisible(page, entry == reOpsFinancial);
    }
    cbOperatingPaddocks->setVisible(ProjectsMode() && entry == reOpsFinancial);
    cbCapitalPaddocks->setVisible(ProjectsMode() && entry == reOpsFinancial);
    // Runs after the boxes have been shown or hidden above; earlier, it would leave gaps or place
    // two boxes on the grid as if both sets were in use.
    ArrangeCheckBoxes();
    // 7.
    YearList->setSelectionMode(ClientSpecific ? QAbstractItemView::SingleSelection : QAbstractItemView::MultiSelection);
    pnlAllocatedInfo->hide();
    // This line can hide the pages but not bring them back: if they are not visible now, they stay
    // hidden. In projects mode FillListsByKind shows them again on the next fill.
    pcPaddocks->setVisible(entry != reCapitalRecharge && pcPaddocks->isVisible());
    grpSelect_2->setVisible(entry != reCapitalRecharge);
    // 8.
    cbxHideZeros->setVisible(ClientSpecific && entry == reCapitalRecharge);
    if (ClientSpecific && entry == reCapitalRecharge)
        chkClientGrouping->hide();
    if (ClientSpecific && entry != reCapitalRecharge) {
        grpYearSelection->setTitle(QStringLiteral("Step &4 : Financial Year Selection"));
        ShowAllocationInfo();
    } else {
        grpYearSelection->setTitle(QStringLiteral("Season Selection"));
    }
    // The items and options give way for client-specific entries, whose allocation panel lies in
    // the same place.
    for (QWidget *w : {static_cast<QWidget *>(AvailableItems), static_cast<QWidget *>(SelectAll),
                       static_cast<QWidget *>(DeSelectAll), static_cast<QWidget *>(Invert),
                       static_cast<QWidget *>(grpCheckBoxes)})
        w->setVisible(!ClientSpecific);
    if (ClientSpecific)
        FullorSummary->hide();
    // 9.
    UpdateSummaryCheckBox();
    const QString story = Story(entry, PaddockTerm());
    if (!story.isEmpty())
        TheStory->setText(story);
    // 10.
    if (!SelectReport::SelectorFilling && !FFirstShow) {
        // Kind 0 lists crops, kind 1 paddocks. CropSelection records that the crop entry itself
        // forced kind 0. From kind 1, choosing that entry gives kind 0 with the flag set, and
        // leaving it gives kind 1 again. If kind 0 was already set, the flag stays false and
        // leaving the entry keeps kind 0.
        if (entry == reAnnualCropping) {
            if (SelectorKind != 0)
                CropSelection = true;
            SelectorKind = 0;
            grpSelect_2->setTitle(QStringLiteral("Step &3 : Crop Selection "));
        } else {
            if (CropSelection)
                SelectorKind = 1;
            CropSelection = false;
            grpSelect_2->setTitle(QStringLiteral("Step &3 : Paddock Selection "));
        }
        Global::RefreshActiveForm(false);
        if (entry != reCapitalRecharge)
            PrepareSelections(true, true);
    }
    // 11.
    T_ReportSelector::cbReportListChange();
    // Set after the base handler, so the budget title stands whatever that handler has written.
    if (IsBudget)
        ReportTitle->setText(QStringLiteral("Budget Summary Report"));
}

// Names the summary box for the entry. It is enabled first, so leaving the projects page makes it
// usable again, but a tick removed there does not come back.
void TREP_PdkIncExp2::UpdateSummaryCheckBox()
{
    cbSummaryReport->setEnabled(true);
    if (Entry() == reOpsFinancial) {
        cbSummaryReport->setText(SysUtils::Format(QStringLiteral("%s Summary"), {Global::FarmPaddockTerms().Farm}));
        if (ProjectsMode() && pcPaddocks->currentWidget() == tsProjects) {
            cbSummaryReport->setChecked(false);
            cbSummaryReport->setEnabled(false);
        }
    } else {
        cbSummaryReport->setText(QStringLiteral("Summary Report Only"));
    }
}

// Packs the shown boxes into columns of four, filled downwards. The fifth shown box starts the
// second column at x = 8 + 176 = 184, y = 20. The fourth row ends at 20 + 63 + 18 = 101, inside
// the group's height of 112; eight boxes fill two columns.
void TREP_PdkIncExp2::ArrangeCheckBoxes()
{
    int col = 0, row = 0;
    for (QCheckBox *b : {cbSummaryReport, HideWaterUseInfo, ShowNotes, SplitChems, cbColourBanding, cbOperatingPaddocks,
                         cbCapitalPaddocks, cbNewPage}) {
        // isHidden tests the box's own state. isVisible would also be false while the window or
        // the group is not on screen, and every box would be passed over.
        if (b->isHidden())
            continue;
        b->move(8 + col * 176, 20 + row * 21);
        if (++row == 4) {
            row = 0;
            ++col;
        }
    }
}

void TREP_PdkIncExp2::ArrangeSelectionControls()
{
    T_ReportSelector::ArrangeSelectionControls();
    if (!cbxHideZeros)
        return; // the base's design is still being made
    // The items list leaves room for "Hide Zero Values" below it.
    if (!cbxHideZeros->isHidden()) {
        // The 22 covers the box's 18 and a small gap above and below it. A list at y 20 with
        // height 200 shrinks to 178, and the box then stands from 200 to 218, within the old
        // bottom edge of 220.
        AvailableItems->resize(AvailableItems->width(), AvailableItems->height() - 22);
        cbxHideZeros->move(AvailableItems->x(), AvailableItems->y() + AvailableItems->height() + 2);
    }
}

// Refills the selection lists and, when FillItems is set, the operations, which then lose their
// selection. Query errors are raised to the caller, and the guard still gives back the busy
// cursor.
void TREP_PdkIncExp2::PrepareSelections(bool Reload, bool FillItems)
{
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    RefreshSelectionLists(Reload, FillItems, PassedPdkID);
    if (FillItems) {
        AvailableItems->clear();
        auto q = dbUtil::OpenQuery(OperationsSQL(Global::VitOnly()), dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next())
            AvailableItems->addItem(PadOperations::GetOperationName(q->FieldByName(QStringLiteral("OperationID"))->AsInteger()));
    }
    // Comes after the refill, because the panel reads the selected year.
    if (ClientSpecific)
        ShowAllocationInfo();
}

// Extends the base fill in two ways: a visible, ticked allocation box forces the overheads into
// the lists, and projects mode moves the selection group onto the paddocks page. A tick on a
// hidden box does not count.
void TREP_PdkIncExp2::FillListsByKind(bool WithOverheads, int AreaID)
{
    if (!cbxAllocateOverheadsToPaddocks->isHidden() && cbxAllocateOverheadsToPaddocks->isChecked())
        WithOverheads = true;
    T_ReportSelector::FillListsByKind(WithOverheads, AreaID);
    if (ProjectsMode()) {
        // Qt hides a widget when its parent is set, so show() is needed after the move, even if
        // the group was visible before.
        grpSelect_2->setParent(tbsPaddocks);
        grpSelect_2->setGeometry(2, 2, 360, 340);
        grpSelect_2->show();
        pcPaddocks->show();
        pcPaddocks->setCurrentWidget(tbsPaddocks);
        const int groups = pcPaddocks->indexOf(tbsManagementGroups);
        if (groups >= 0)
            pcPaddocks->setTabVisible(groups, false);
        bvlIndicatorSeparate->hide();
        const int page = pcPaddocks->indexOf(tsProjects);
        if (page >= 0)
            pcPaddocks->setTabVisible(page, Entry() == reOpsFinancial);
    }
}

// Shows how far overheads have been allocated for the chosen financial year. When the number of
// clients equals the number allocated in the closing month, one line of text is enough; otherwise
// several business units get a grid, and a single one gets the last month found.
void TREP_PdkIncExp2::ShowAllocationInfo()
{
    const int entry = Entry();
    if (!(ClientSpecific && (entry == reBlockCosting || entry == reROCE))) {
        pnlAllocatedInfo->hide();
        return;
    }
    const TDateTime today = SysUtils::Date();
    const int current = PadGlobals::CalculateSeason(today);
    // Without a selected year the current season is used.
    int season = current;
    if (!YearList->selectedItems().isEmpty())
        season = YearList->selectedItems().front()->text().toInt();
    const TDateTime end = AllocationEndDate(season, current, today);
    const QDate e = SysUtils::DateTimeToQDate(end);
    // The month tested runs from its first day to the end date: an end of 30 June 2024 gives a
    // start of 1 June 2024.
    const TDateTime start = SysUtils::EncodeDate(e.year(), e.month(), 1);
    const QString month = SysUtils::FormatDateTime(QStringLiteral("mmmm yyyy"), end);
    const int user = MultiClient::GetUserID();
    const int clients = dbUtil::GetSQLIntegerDef(ClientCountSQL(user), 0);
    const int allocated = dbUtil::GetSQLIntegerDef(AllocatedCountSQL(user, start, end), 0);
    pnlAllocatedInfo->show();
    pnlAllocatedInfo->raise();
    const bool several = MultiClient::HasMultipleClients();
    if (clients == allocated) {
        grdAllocatedInfo->hide();
        lblAllocatedInfo->setEnabled(false);
        lblAllocatedInfo->setText(
            SysUtils::Format(several ? QStringLiteral("All selected Business Units have Overheads allocated for %s")
                                     : QStringLiteral("Overheads allocated for %s"),
                             {month}));
        return;
    }
    // A financial year is named after the year it ends in, so season 2024 is read from 1 July
    // 2023.
    auto q = dbUtil::OpenQuery(AllocateInfoSQL(user, SysUtils::EncodeDate(season - 1, 7, 1), end), dbUtil::ooReRaise);
    grdAllocatedInfo->setRowCount(0);
    QString last = QStringLiteral("None");
    for (q->First(); !q->Eof(); q->Next()) {
        const int row = grdAllocatedInfo->rowCount();
        grdAllocatedInfo->insertRow(row);
        TField *date = q->FieldByName(QStringLiteral("LastAllocated"));
        // A missing date becomes 0, which counts as "never allocated": the row still appears in
        // the grid, but the month kept in "last" is not touched. That month comes from the last
        // row with a date, in the query's order.
        const TDateTime d = date->IsNull() ? 0 : date->AsDateTime();
        grdAllocatedInfo->setItem(row, 0, new QTableWidgetItem(q->FieldByName(QStringLiteral("ChildName"))->AsString()));
        grdAllocatedInfo->setItem(row, 1, new QTableWidgetItem(AllocatedMonthText(d)));
        if (d > 0)
            last = SysUtils::FormatDateTime(QStringLiteral("mmmm yyyy"), d);
    }
    if (several) {
        lblAllocatedInfo->setEnabled(true);
        lblAllocatedInfo->setText(SysUtils::Format(
            QStringLiteral("Selected Business Units Overheads costs allocation for %s\nNote : Select a financial year "
                           "to adjust display"),
            {month}));
        grdAllocatedInfo->show();
    } else {
        grdAllocatedInfo->hide();
        lblAllocatedInfo->setEnabled(false);
        lblAllocatedInfo->setText(
            SysUtils::Format(QStringLiteral("No Overheads allocated for %s\nLast Allocated : %s"), {month, last}));
    }
}

// Fills both year boxes from the span of the project dates. With no rows, or a null or zero date,
// this year stands in for the missing end of the span.
void TREP_PdkIncExp2::FillProjectYears()
{
    const int thisYear = SysUtils::DateTimeToQDate(SysUtils::Date()).year();
    auto q = dbUtil::OpenQuery(ProjectYearsSQL(MultiClient::GetUserID()), dbUtil::ooReRaise);
    int earliest = thisYear, latest = thisYear;
    if (!q->IsEmpty()) {
        TField *from = q->FieldByName(QStringLiteral("FirstDate")), *to = q->FieldByName(QStringLiteral("LastDate"));
        if (!from->IsNull() && from->AsDateTime() > 0)
            earliest = SysUtils::DateTimeToQDate(from->AsDateTime()).year();
        if (!to->IsNull() && to->AsDateTime() > 0)
            latest = SysUtils::DateTimeToQDate(to->AsDateTime()).year();
    }
    const QStringList years = ProjectYears(earliest, latest);
    for (QComboBox *c : {cbProjectStartYear, cbProjectEndYear}) {
        // Both boxes are filled silently, then the projects are listed once. Otherwise each change
        // would run the project query, at times with only one of the boxes filled.
        const QSignalBlocker block(c);
        c->clear();
        c->addItems(years);
        c->setCurrentIndex(0);
    }
    FillProjectList();
}

// Lists the projects that touch the chosen years. The list is cleared first, so it stays empty
// when a year box has no usable value.
void TREP_PdkIncExp2::FillProjectList()
{
    lbProjects->clear();
    const int from = cbProjectStartYear->currentText().toInt(), to = cbProjectEndYear->currentText().toInt();
    if (from <= 0 || to <= 0)
        return;
    // The least form of filling projects by years: each project's name with its code, its ID kept on the row.
    const QString sql =
        QStringLiteral("SELECT DISTINCT Projects.ProjectName, Projects.Code, Projects.ProjectID FROM Projects INNER JOIN "
                       "ClientProjects ON Projects.ProjectID = ClientProjects.ProjectID WHERE (ClientProjects.ClientID "
                       "IN (SELECT DISTINCT ClientID FROM rptFarmFilter WHERE UserID = %1)) AND ((Projects.StartDate IS "
                       "NULL) OR (Projects.StartDate < %3)) AND ((Projects.EndDate IS NULL) OR (Projects.EndDate >= %2)) "
                       "ORDER BY Projects.ProjectName")
            .arg(QString::number(MultiClient::GetUserID()), dbUtil::DateToSQL(SysUtils::EncodeDate(std::min(from, to), 1, 1)),
                 dbUtil::DateToSQL(SysUtils::EncodeDate(std::max(from, to) + 1, 1, 1)));
    auto q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next()) {
        auto *item = new QListWidgetItem(q->FieldByName(QStringLiteral("ProjectName"))->AsString() + QStringLiteral(" [") +
                                             q->FieldByName(QStringLiteral("Code"))->AsString() + QStringLiteral("]"),
                                         lbProjects);
        // SelectProjectPaddocks and btDoItClick read the ID back from this role; the row's text is
        // for display only.
        item->setData(Qt::UserRole, q->FieldByName(QStringLiteral("ProjectID"))->AsInteger());
    }
}

// Replaces the area selection by the paddocks of the selected projects. A paddock shared by two
// projects is selected once, and with no project selected no area stays selected.
void TREP_PdkIncExp2::SelectProjectPaddocks()
{
    for (int i = 0; i < AvailableAreas->count(); ++i)
        AvailableAreas->item(i)->setSelected(false);
    const int user = MultiClient::GetUserID();
    for (QListWidgetItem *project : lbProjects->selectedItems()) {
        auto q = dbUtil::OpenQuery(ProjectPdksSQL(project->data(Qt::UserRole).toInt(), user), dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next()) {
            const int pdk = q->FieldByName(QStringLiteral("PdkID"))->AsInteger();
            for (int i = 0; i < AvailableAreas->count(); ++i) {
                QListWidgetItem *entry = AvailableAreas->item(i);
                if (entry->isSelected())
                    continue;
                // The search goes on after a match, so every row that carries this paddock is
                // selected. Rows without an area object are passed over.
                if (TReportAreaObject *a = ReportSelections::AsAreaObject(Global::ItemObject(entry)); a && a->PdkID == pdk)
                    entry->setSelected(true);
            }
        }
    }
    SyncAreaSelection(true);
}

// Turns the selections into the crop areas that the crop report prints, and replaces the shared
// area and year lists with them. It returns false once an error has been shown, and btDoItClick
// then starts no report.
bool TREP_PdkIncExp2::BuildCropAreas(int Entry)
{
    using namespace ReportSelections;
    try {
        auto q = dbUtil::OpenQuery(CropAreaSQL(BudgetID), dbUtil::ooReRaise);
        const QString unit = Global::GetAreaUnitShortName();
        // Names the query fields by which a record is matched to the selections: by crop for the
        // cropping entry, by farm and paddock for the other, and by year for both.
        const QString fields = Entry == reAnnualCropping ? QStringLiteral("Variety;CropName;Year")
                                                         : QStringLiteral("Farm;Pdk;Year");
        TStringList areas;
        areas.SetOwnsObjects(true);
        QStringList seasons;
        // The seasons in the year list, and those of them that are selected. An empty "chosen" is
        // taken as no restriction, so all offered seasons then pass.
        QSet<QString> offered, chosen;
        for (int i = 0; i < YearList->count(); ++i) {
            offered.insert(YearList->item(i)->text());
            if (YearList->item(i)->isSelected())
                chosen.insert(YearList->item(i)->text());
        }
        for (q->First(); !q->Eof(); q->Next()) {
            if (!FilterRecordBySelections(q.get(), fields))
                continue;
            TReportAreaObject *a = CropAreaOf(q.get(), unit);
            areas.AddObject(AreaKey(*a), a);
            // A season enters once, in the order the records bring it, and only if the year list
            // offers it.
            if (offered.contains(a->Season) && (chosen.isEmpty() || chosen.contains(a->Season)) &&
                !seasons.contains(a->Season))
                seasons << a->Season;
        }
        // The shared lists are cleared after the query has been read to its end, so an error while
        // reading leaves them as they were.
        SelectedAreas().Clear();
        SelectedAreas().SetOwnsObjects(true);
        for (int i = 0; i < areas.Count(); ++i) {
            // Copies are stored because "areas" owns its objects and frees them when this method
            // ends; the shared list owns the copies. The area is rounded to two decimals in the
            // copy.
            TReportAreaObject *copy = AsAreaObject(areas.Objects(i))->Clone();
            copy->Area = Global::RoundToDecimals(2, copy->Area);
            SelectedAreas().AddObject(areas.Strings(i), copy);
        }
        SelectedYears().Clear();
        SelectedYears().AddStrings(seasons);
        // The choice of crops belongs to the paddock and crop entry alone, and can be offered only
        // now that the areas and seasons are known.
        if (Entry == reAnnualPaddockCrop && OffersCropChoice(SelectedAreas(), SelectedYears().Count())) {
            SelectCropAreas();
            Global::RefreshActiveForm(false);
        }
        return true;
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), CropAreasRoutine);
        return false;
    }
}

// Lets the user narrow the areas. The captions are built in the order of SelectedAreas, so a
// position in the list box is also a position in that list, which KeepAreas relies on.
void TREP_PdkIncExp2::SelectCropAreas()
{
    using namespace ReportSelections;
    QStringList captions;
    for (int i = 0; i < SelectedAreas().Count(); ++i)
        captions << AsAreaObject(SelectedAreas().Objects(i))->Text;
    const QList<int> kept = ListBoxForm::ShowListBox(
        QStringLiteral("Select Crops"), QStringLiteral("Select Crops For Report"),
        QStringLiteral("More than one crop or cropped area found in your selected paddock... Please select one, all or "
                       "several..."),
        captions, true);
    KeepAreas(SelectedAreas(), kept);
}

// Checks the options, collects the selections and starts the report for the entry. The project
// check comes before the busy cursor, so its message appears under the normal cursor and nothing
// has been collected yet when it returns.
void TREP_PdkIncExp2::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    const int entry = Entry();
    if (ProjectsMode() && entry == reOpsFinancial && !cbOperatingPaddocks->isChecked() && !cbCapitalPaddocks->isChecked()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Problem"),
                                   SysUtils::Format(QStringLiteral("You must selected at least Operating or Capital %s to "
                                                                   "include in %s"),
                                                    {Global::FarmPaddockTermsCapitalised().PaddockPlural,
                                                     cbReportList->currentText()}),
                                   VekMessage::mkWarning, VekMessage::taCenter);
        return;
    }
    Global::BeginBusyCursor();
    const auto done = qScopeGuard([] { Global::ResetBusyCursor(); });
    // The project list counts only when its page is in front and not hidden; otherwise the paddock
    // page decides, even if projects are still selected.
    const bool projectsPage = ProjectsMode() && pcPaddocks->currentWidget() == tsProjects && !tsProjects->isHidden();
    // The projects' paddocks have to be selected before GetSelections, which collects the
    // selections for the report.
    if (projectsPage)
        SelectProjectPaddocks();
    QString season;
    GetSelections(season);
    const bool financials = FullorSummary->ItemIndex() == 0;
    const bool summary = cbSummaryReport->isChecked();
    // These two boxes come and go with the entry and keep their ticks while hidden, so visibility
    // is tested as well. A tick made for one entry then has no effect on another that does not
    // offer it.
    const bool allocate = !cbxAllocateOverheadsToPaddocks->isHidden() && cbxAllocateOverheadsToPaddocks->isChecked();
    const bool pageBreaks = !cbNewPage->isHidden() && cbNewPage->isChecked();
    AnnualSummarySelector::TCreators &run = AnnualSummarySelector::Creators();
    switch (entry) {
    case reAnnualPaddock:
        run.AnnualPaddock(BudgetID, financials, summary, ShowNotes->isChecked(), DiscrepancyMode, SplitChems->isChecked(),
                          cbColourBanding->isChecked(), allocate, pageBreaks);
        break;
    case reAnnualPaddockCrop:
    case reAnnualCropping:
        // The crop report reads the lists that this call fills, so it runs only on success.
        if (BuildCropAreas(entry))
            run.AnnualCrop(BudgetID, financials, summary, HideWaterUseInfo->isChecked(), ShowNotes->isChecked(),
                           DiscrepancyMode, SplitChems->isChecked(), cbColourBanding->isChecked(), pageBreaks);
        break;
    case reOpsFinancial: {
        const TDateTime from = DatePanel1->FromDate(), to = DatePanel1->ToDate();
        if (ProjectsMode()) {
            TStringList projects;
            if (projectsPage) {
                // No selected project means all listed projects. From the paddock page the list is
                // passed on empty.
                const bool none = lbProjects->selectedItems().isEmpty();
                for (int i = 0; i < lbProjects->count(); ++i) {
                    QListWidgetItem *p = lbProjects->item(i);
                    if (none || p->isSelected())
                        projects.AddObject(p->text(), new TIntegerObj(p->data(Qt::UserRole).toInt()));
                }
            }
            // The second argument asks for detail, the opposite of the summary tick. Note the
            // order: the dates stand between the operating and the capital flag.
            run.OpsProjects(BudgetID, !summary, cbOperatingPaddocks->isChecked(), from, to, cbCapitalPaddocks->isChecked(),
                            allocate, projects);
        } else {
            run.OpsFinancial(BudgetID, !summary, allocate, from, to);
        }
        break;
    }
    case reBlockCosting:
    case reROCE:
        // These two entries have no report of their own.
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                   QStringLiteral("This report is not available."), VekMessage::mkNote,
                                   VekMessage::taCenter);
        break;
    case reCapitalRecharge:
        // Its stored procedure belongs to a server database that this system's files do not have.
        if (BrowseSupport::IsMarrick())
            VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                       QStringLiteral("This report is not available on this system."),
                                       VekMessage::mkNote, VekMessage::taCenter);
        break;
    default: break;
    }
}

// Flips the mode and shows it in the red label. The flag goes to the paddock and crop reports on
// the next run; the operations reports do not take it.
void TREP_PdkIncExp2::ToggleDiscrepancyMode()
{
    DiscrepancyMode = !DiscrepancyMode;
    lblDiscrepancy->setVisible(DiscrepancyMode);
}

// A summary has no use for splitting or shading, so both boxes are cleared and locked. Unticking
// the summary unlocks them but does not bring their ticks back. It is connected to clicked, so a
// change made by code does not come through here.
void TREP_PdkIncExp2::cbSummaryReportClick()
{
    const bool on = cbSummaryReport->isChecked();
    for (QCheckBox *b : {SplitChems, cbColourBanding}) {
        b->setEnabled(!on);
        if (on)
            b->setChecked(false);
    }
}

// Ctrl+Shift+1 switches discrepancy mode. Both key codes are tested because, with Shift held, many
// keyboard layouts report the exclamation mark instead of the 1. The key is used up here; all
// others go to the base class.
void TREP_PdkIncExp2::keyPressEvent(QKeyEvent *Event)
{
    if ((Event->modifiers() & Qt::ControlModifier) && (Event->modifiers() & Qt::ShiftModifier) &&
        (Event->key() == Qt::Key_1 || Event->key() == Qt::Key_Exclam)) {
        ToggleDiscrepancyMode();
        return;
    }
    T_ReportSelector::keyPressEvent(Event);
}
