/*
 * Runs a modal selector for labour reports: the user picks a report, then staff or activities,
 * paddocks, seasons or dates and, when projects are on, projects, and the choices become the SQL
 * of a standard report. The index in cbReportList drives everything, choosing the story text, the
 * step 2 list, the filter fields and the query. Staff and activities share the one list
 * AvailableItems, so two flags record which of them it holds. The form is built in the
 * constructor, finished in FormCreate and given its first report in FormShow; btDoItClick gathers
 * the choices and shows the report.
 */
#include "vek/cropreports/forms/StaffReportForms.h"

#include "lib/ovcont/DatePanel.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/MultiClient.h"
#include "vek/cropreports/AnnualSelection.h"
#include "vek/cropreports/CottonReports.h"
#include "vek/cropreports/StaffReports.h"
#include "vek/db/ClientFlags.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/reports/ReportSelections.h"
#include "vek/reports/forms/StdReport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

#include <algorithm>
#include <tuple>

namespace {

// The story of every entry, with the lower-case paddock word; the paddock listing names it twice.
QString Story(int Entry)
{
    // One ending per report entry, in entry order, so a new entry needs its ending here at the
    // same position. The ending for index 2 has a placeholder of its own, which is why the paddock
    // word is passed twice; the other endings use only the first. The index is clamped, so -1 from
    // a box with no choice gives the first ending.
    static const char *const Groups[StaffReports::EntryCount] = {
        "staff or contractor names.", "activity.", "%s.", "staff or contractor names then by Activity.",
        "activity then by staff or contractor."};
    const QString paddock = Global::FarmPaddockTermsLower().Paddock;
    return SysUtils::Format(QStringLiteral("This report lists selected activities on selected %s and show the labour "
                                           "involved. The report groups records by ") +
                                QLatin1String(Groups[std::clamp(Entry, 0, StaffReports::EntryCount - 1)]),
                            {paddock, paddock});
}

// Read by both the selector kind and the activities query, so the two follow the same flag.
bool LivestockOn()
{
    return ClientFeatures::ClientFlags().Livestock;
}

} // namespace

// Builds the controls and connects them, but runs no query; the project years are filled later, in
// FormCreate. The Projects page is made whether or not projects are in use, and becomes a tab only
// in FormCreate.
TLabourReports::TLabourReports(QWidget *Parent) : T_ReportSelector(Parent)
{
    setObjectName(QStringLiteral("LabourReports"));
    setWindowTitle(QStringLiteral("Staff & Contractor Reports"));
    for (int i = 0; i < StaffReports::EntryCount; ++i)
        cbReportList->addItem(QLatin1String(StaffReports::Entry(i).Caption));

    // The staff kinds above the staff list (one firm's).
    pnlStaffKinds = new QWidget(grpSelect_1);
    pnlStaffKinds->setObjectName(QStringLiteral("pnlStaffKinds"));
    pnlStaffKinds->setGeometry(4, 16, 200, 24);
    int x = 0;
    for (auto [box, name, caption] : {std::tuple{&cbSalaryStaff, "cbSalaryStaff", "Salary Staff"},
                                      {&cbWagesStaff, "cbWagesStaff", "Wages Staff"},
                                      {&cbContractors, "cbContractors", "Contractors"}}) {
        *box = new QCheckBox(QLatin1String(caption), pnlStaffKinds);
        (*box)->setObjectName(QLatin1String(name));
        (*box)->setChecked(true);
        (*box)->setGeometry(x, 2, 100, 20);
        x += 100;
        // The clicked signal comes from the user and not from setChecked, so ticking the boxes
        // above starts no reload while the form is being built.
        connect(*box, &QCheckBox::clicked, this, [this] {
            try {
                CheckboxClick();
            } catch (...) {
                // A throw can skip the matching end call, so the busy cursor is reset outright
                // before the error is shown. The error is handled here because exceptions must not
                // travel out of a slot through Qt's event loop.
                Global::ResetBusyCursor();
                Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TLabourReports.CheckboxClick()"));
            }
        });
    }
    pnlStaffKinds->hide();

    // The Projects page.
    tbsProjects = new QWidget;
    tbsProjects->setObjectName(QStringLiteral("tbsProjects"));
    auto *limit = new QLabel(QStringLiteral("Limit to projects between: "), tbsProjects);
    limit->setGeometry(6, 8, 150, 20);
    cbProjectStartYear = new QComboBox(tbsProjects);
    cbProjectStartYear->setObjectName(QStringLiteral("cbProjectStartYear"));
    cbProjectStartYear->setGeometry(158, 6, 66, 22);
    auto *andLabel = new QLabel(QStringLiteral("and"), tbsProjects);
    andLabel->setGeometry(230, 8, 26, 20);
    cbProjectEndYear = new QComboBox(tbsProjects);
    cbProjectEndYear->setObjectName(QStringLiteral("cbProjectEndYear"));
    cbProjectEndYear->setGeometry(258, 6, 66, 22);
    lbProjects = new QListWidget(tbsProjects);
    lbProjects->setObjectName(QStringLiteral("lbProjects"));
    lbProjects->setSelectionMode(QAbstractItemView::MultiSelection);
    lbProjects->setGeometry(6, 36, 230, 300);
    int y = 36;
    for (auto [button, name, caption, tag] :
         {std::tuple{&btnProjectsAll, "btnProjectsAll", "Select All", 12},
          {&btnProjectsNone, "btnProjectsNone", "De-Select All", 13},
          {&btnProjectsInvert, "btnProjectsInvert", "Invert Selections", 14}}) {
        *button = new QPushButton(QLatin1String(caption), tbsProjects);
        (*button)->setObjectName(QLatin1String(name));
        (*button)->setGeometry(242, y, 116, 24);
        y += 28;
        // A plain copy for the lambda to capture, since C++17 does not let a lambda capture a
        // structured binding. Tag 14 inverts; for the other two the test t == 12 gives the state
        // to set, so 12 selects all and 13 clears all.
        const int t = tag;
        connect(*button, &QPushButton::clicked, this, [this, t] {
            Global::BeginBusyCursor();
            lbProjects->setUpdatesEnabled(false);
            if (t == 14)
                InvertAll(lbProjects);
            else
                SetAll(lbProjects, t == 12);
            lbProjects->setUpdatesEnabled(true);
            Global::EndBusyCursor();
        });
    }
    // Both year boxes share one handler, as it reads the two years together whichever of them
    // changed.
    for (QComboBox *c : {cbProjectStartYear, cbProjectEndYear})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            try {
                cbProjectStartYearChange();
            } catch (...) {
                Global::ResetBusyCursor();
                Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TLabourReports.cbProjectStartYearChange()"));
            }
        });
}

bool TLabourReports::Projects() const
{
    return CompanySettings::UseProjects();
}

// FReady is set last, so ArrangeSelectionControls leaves the staff boxes alone on any call the
// base makes before this point.
void TLabourReports::FormCreate()
{
    T_ReportSelector::FormCreate();
    SelectorKind = LivestockOn() ? 3 : 1;
    chkClientGrouping->hide();
    if (Projects()) {
        pcPaddocks->addTab(tbsProjects, QStringLiteral("Projects"));
        FillProjectYears();
    }
    FReady = true;
}

void TLabourReports::FormShow()
{
    T_ReportSelector::FormShow();
    cbReportList->setCurrentIndex(0);
    // Setting index 0 raises no change signal when the box already stands there, so the handler is
    // called directly to set the first title and story.
    cbReportListChange();
}

void TLabourReports::cbReportListChange()
{
    const int entry = std::clamp(cbReportList->currentIndex(), 0, StaffReports::EntryCount - 1);
    grpSelect_1->setTitle(StaffReports::Entry(entry).Staff ? QStringLiteral("Step &2 Select Staff/Contractor(s)")
                                                           : QStringLiteral("Step &2 Select Activity"));
    TheStory->setText(Story(entry));
    // While the form is hidden, only the title and the story are changed here, without loading the
    // step 2 list.
    if (isVisible())
        PrepareSelections(true, false);
    T_ReportSelector::cbReportListChange();
}

// Refills step 2 only when the wanted kind is not the one already loaded. Going from one staff
// report to another therefore keeps the list and its selections, while going from staff to
// activities clears it. Each branch sets its own flag and drops the other, because the list can
// hold only one kind at a time.
void TLabourReports::PrepareSelections(bool Reload, bool Second)
{
    T_ReportSelector::PrepareSelections(Reload, Second);
    if (!Reload)
        return;
    const bool staff = StaffReports::Entry(cbReportList->currentIndex()).Staff;
    if (staff && !StaffLoaded) {
        AvailableItems->clear();
        dBLists::FillLabour(AvailableItems, 0);
        StaffLoaded = true;
        ActivitiesLoaded = false;
    } else if (!staff && !ActivitiesLoaded) {
        AvailableItems->clear();
        auto q = dbUtil::OpenQuery(StaffReports::ActivitiesSQL(LivestockOn()), dbUtil::ooReRaise);
        // Activities with a blank name are left out of the list.
        for (q->First(); !q->Eof(); q->Next())
            if (const QString activity = q->Fields()[0]->AsString(); !activity.isEmpty())
                AvailableItems->addItem(activity);
        ActivitiesLoaded = true;
        StaffLoaded = false;
    }
}

void TLabourReports::ArrangeSelectionControls()
{
    T_ReportSelector::ArrangeSelectionControls();
    if (!FReady)
        return; // the base's design is still being made
    const bool kinds = StaffReports::StaffKindsShown() && StaffReports::Entry(cbReportList->currentIndex()).Staff;
    pnlStaffKinds->setVisible(kinds);
    if (!kinds)
        return;
    // The list and its buttons move below the boxes.
    const int shift = pnlStaffKinds->y() + pnlStaffKinds->height() + 2 - AvailableItems->y();
    // The height shrinks by as much as the top moves, so the bottom edge stays put. The panel ends
    // at 16 + 24 = 40, so the list starts at 42: from a top of 20 the shift is 22, and from 42 it
    // is 0, so a repeated call moves nothing further.
    AvailableItems->setGeometry(AvailableItems->x(), AvailableItems->y() + shift, AvailableItems->width(),
                                AvailableItems->height() - shift);
    for (QPushButton *b : {SelectAll, DeSelectAll, Invert})
        b->move(b->x(), b->y() + shift);
}

// The caller's overheads argument is ignored, and the program option is passed to the base in its
// place.
void TLabourReports::FillListsByKind(bool, int AreaID)
{
    T_ReportSelector::FillListsByKind(ProgramOptions::Flags().GeneralOverheads, AreaID);
    if (!Projects())
        return;
    // With projects on, the paddock group moves onto its own tab beside the Projects page. Qt
    // hides a widget when its parent changes, so the show call below is needed.
    grpSelect_2->setParent(tbsPaddocks);
    grpSelect_2->setGeometry(2, 2, 360, 340);
    grpSelect_2->show();
    pcPaddocks->show();
    pcPaddocks->setCurrentWidget(tbsPaddocks);
    if (const int groups = pcPaddocks->indexOf(tbsManagementGroups); groups >= 0)
        pcPaddocks->setTabVisible(groups, false);
    bvlIndicatorSeparate->hide();
    if (const int page = pcPaddocks->indexOf(tbsProjects); page >= 0)
        pcPaddocks->setTabVisible(page, true);
}

void TLabourReports::FillProjectYears()
{
    const int thisYear = SysUtils::YearOf(dbUtil::GetCurrentDateTime());
    // Both ends start at the current year and are replaced only by a real date. If this year is
    // 2024, the first date is null and the last falls in 2026, the span is 2024 to 2026.
    int first = thisYear, last = thisYear;
    auto q = dbUtil::OpenQuery(StaffReports::ProjectSpanSQL(MultiClient::GetUserID()), dbUtil::ooReRaise);
    if (!q->IsEmpty()) {
        if (TField *from = q->Fields()[0]; !from->IsNull() && from->AsDateTime() > 0)
            first = SysUtils::YearOf(from->AsDateTime());
        if (TField *to = q->Fields()[1]; !to->IsNull() && to->AsDateTime() > 0)
            last = SysUtils::YearOf(to->AsDateTime());
    }
    const QStringList years = AnnualSelection::ProjectYears(first, last);
    for (QComboBox *c : {cbProjectStartYear, cbProjectEndYear}) {
        // Signals are blocked because clearing and filling a box would otherwise run the change
        // handler several times, with one box still unfilled. The single call after the loop then
        // loads the projects once.
        const QSignalBlocker block(c);
        c->clear();
        c->addItems(years);
        c->setCurrentIndex(0);
    }
    cbProjectStartYearChange();
}

// Rebuilds the project list from scratch, so projects selected earlier are lost when either year
// changes. A box with no text counts as year 0.
void TLabourReports::cbProjectStartYearChange()
{
    lbProjects->clear();
    dBLists::FillProjectsByYears(lbProjects, cbProjectStartYear->currentText().toInt(),
                                 cbProjectEndYear->currentText().toInt());
}

void TLabourReports::CheckboxClick()
{
    // Without clearing this flag, PrepareSelections would take the staff list as current and skip
    // the refill.
    StaffLoaded = false;
    PrepareSelections(true, false);
}

void TLabourReports::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    Global::BeginBusyCursor();
    // Lowers the busy cursor on every way out, including an exception from the queries or the
    // report.
    const auto lower = qScopeGuard([] { Global::ResetBusyCursor(); });
    QString season;
    GetSelections(season);
    StaffReports::TChoice choice;
    choice.Projects = Projects();
    // With projects off, the ID list stays empty and the Projects page is not read.
    if (choice.Projects)
        for (QListWidgetItem *project : lbProjects->selectedItems())
            choice.ProjectIDs << Global::SlotID(Global::ItemObject(project));
    choice.Dates = UsesTwoDates();
    choice.From = DatePanel1->FromDate();
    choice.To = DatePanel1->ToDate();
    choice.AllSeasons = ReportSelections::AllYearsSelected;
    choice.Seasons = ReportSelections::SelectedYears().ToStringList();
    // The same entry picks the report name, filter fields and SQL, so the three must stay matched
    // for each entry.
    const int entry = cbReportList->currentIndex();
    StdReport::ShowStandardReport(StaffReports::ReportName(entry, choice.Projects),
                                  QLatin1String(StaffReports::Entry(entry).FilterFields),
                                  StaffReports::ReportSQL(entry, choice),
                                  CottonReports::Suffix(season, choice.Dates, choice.From, choice.To),
                                  FullorSummary->ItemIndex() == 0, StandardReports::sroNone);
}

namespace StaffReportForms {

void ShowStaffContractorReports()
{
    // The form is held by this local owner, so it lives until the modal call returns.
    auto form = T_ReportSelector::Create<TLabourReports>(QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

} // namespace StaffReportForms
