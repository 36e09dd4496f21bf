/*
 * Prints manual task records in two listings, by paddock (optionally within projects) and by crop
 * within paddock, and drives the dialog that picks one of them or a standard report. The dialog
 * turns the choices into a run holding a listing kind, SQL and title suffix; the matching show
 * function hands these to PreviewListing, which creates the form, prepares it and previews it.
 * While a listing prints, the lowest footers add their paddock or crop area to running totals, and
 * the footers above divide their summed costs by those totals. The figures are therefore right
 * only if bands print from the inner group outwards and the totals are cleared at each report
 * start.
 */
#include "vek/cropreports/forms/ManualTasksReportForms.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Scafold.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/cropreports/ManualTasksReports.h"
#include "vek/cropreports/forms/ListingText.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Terminology.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/records/PABR.h"
#include "vek/reports/ReportSelections.h"
#include "vek/reports/forms/StdReport.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>

using ListingText::Bold;
using namespace ManualTasksReports;

namespace {

const QString Money = QStringLiteral("#,##0.00");

// "$1,234.50 *": a cost per area in the currency format, marked.
QString CurrencyPerArea(double Value)
{
    return SysUtils::Format(QStringLiteral("%m"), {Value}) + QStringLiteral(" *");
}

// The headings double as keys: CullTitles finds the columns to hide by these texts, so a renamed
// heading must be renamed there too. The "CostPerHa" field must stay, because AddTotals places the
// cost per area label in that column.
const std::vector<WorkListing::TColumn> PaddockColumns = {
    {"Season", "Year", 40, nullptr},          {"Area", "AreaTreated", 50, "#,##0.###"},
    {"Date", "TheDate", 62, nullptr},         {"Hours", "Hours", 45, "#,##0.##"},
    {"Task Performed", "Task", 150, nullptr}, {"Cost/Ha", "CostPerHa", 80, "#,##0.00"},
    {"Total Cost", "TotalCosts", 72, "#,##0.00"}, {"Labour", "Labour", 62, "#,##0.00"},
    {"Contract", "Contract", 62, "#,##0.00"}};
// Cost/Ha is left out because a footer's rate is a division, not a sum of the rates above it.
// AreaTreated is left out too: 10 ha treated three times would add up to 30, while the footers
// divide by the paddock's arable area.
const QStringList SumFields = {QStringLiteral("Hours"), QStringLiteral("TotalCosts"), QStringLiteral("Labour"),
                               QStringLiteral("Contract")};

} // namespace

// ---- Manual tasks by paddocks

TManWorkByPdksForm::TManWorkByPdksForm(bool Projects)
    : T_StdListingForm(QStringLiteral("Manual Task Operations Listed By Paddocks")), Projects(Projects)
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    // Setting the handler filters nothing by itself. Prepare opens the query with the filter on,
    // and PreviewListing switches it off before closing the query.
    Qry->OnFilterRecord = [](TDataSet *DataSet, bool &Accept) {
        Accept = ReportSelections::FilterRecordBySelections(DataSet, ListingFilterFields);
    };
}

void TManWorkByPdksForm::QRStartReport()
{
    T_StdListingForm::QRStartReport();
    // A second run on the same form must start from zero, or areas left from an interrupted run
    // would lower every cost per area.
    FarmArea = ProjectArea = BusinessUnitArea = ReportArea = 0;
}

// Builds the bands in a fixed order: the base creates them, LayColumns places the columns, and the
// footers then reuse those places so that each sum stands under its column. The group headers
// store their names and the arable area in members, which the footers read later. Groups break
// when their expression changes, so the SQL must deliver rows sorted by project (if used), farm
// and paddock.
void TManWorkByPdksForm::FormCreate()
{
    T_StdListingForm::FormCreate();
    DisableBusinessUnitGroup();
    QRLabel22->SetEnabled(false);
    QRLabel21->SetCaption(QString());
    QRLabel23->SetCaption(QString());
    ColHead->SetHeight(22);
    Details->SetHeight(17);
    const WorkListing::TColumnPlaces places = WorkListing::LayColumns(*this, PaddockColumns, false);
    // Looked up by name, so the name must match the one LayColumns gives the Task heading.
    // CullTitles needs this pointer to be set.
    lblTask = dynamic_cast<TQRLabel *>(ColHead->FindPrintable(QStringLiteral("hdTask")));

    if (Projects) {
        ProjectHeader->SetEnabled(true);
        ProjectFooter->SetEnabled(true);
        ProjectHeader->SetExpression(QStringLiteral("Project"));
        ProjectHeader->SetHeight(20);
        TQRLabel *project = AddLabel(ProjectHeader, QStringLiteral("lblProject"), QString(), 0, 2, 500);
        Bold(project);
        ProjectHeader->BeforePrint = [this, project](TQRCustomBand *, bool &) {
            FProject = ListingText::Str(Qry, QStringLiteral("Project"));
            project->SetCaption(QStringLiteral("Project : ") + FProject);
        };
    }
    QRGroup2->SetExpression(QStringLiteral("Farm"));
    QRGroup2->SetHeight(20);
    TQRLabel *farm = AddLabel(QRGroup2, QStringLiteral("lblFarm"), QString(), 0, 2, 400);
    Bold(farm);
    QRGroup2->BeforePrint = [this, farm](TQRCustomBand *, bool &) {
        FFarm = ListingText::Str(Qry, QStringLiteral("Farm"));
        farm->SetCaption(QStringLiteral("Farm : ") + FFarm);
    };
    // With the farm in the expression, a paddock name shared by two farms still starts a new
    // group: "North" + "1" differs from "South" + "1".
    PdkGroup->SetExpression(QStringLiteral("Farm + Pdk"));
    PdkGroup->SetHeight(20);
    lblPdkName = AddLabel(PdkGroup, QStringLiteral("lblPdkName"), QString(), 10, 2, 300);
    Bold(lblPdkName);
    lblArableCaption = AddLabel(PdkGroup, QStringLiteral("lblArableCaption"), QStringLiteral("Arable Area :"), 330, 2, 80);
    lblArable = AddLabel(PdkGroup, QStringLiteral("lblArable"), QString(), 412, 2, 120);
    // The arable area is read once per paddock, from the row the header prints on, and kept in
    // FArable for the paddock footer to divide by.
    PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &) {
        FPdk = ListingText::Str(Qry, QStringLiteral("Pdk"));
        FArable = ListingText::Float(Qry, QStringLiteral("AArea"));
        lblPdkName->SetCaption(QStringLiteral("Paddock : ") + FPdk);
        lblArable->SetCaption(SysUtils::FormatFloat(QStringLiteral("########0.###"), FArable) + QLatin1Char(' ') +
                              Global::GetAreaUnitShortName());
    };

    // Footers: paddock, farm, project and the report.
    Summary->SetEnabled(true);
    Total->SetCaption(QStringLiteral("Totals :"));
    Total->SetEnabled(true);
    QList<TQRBand *> footers = {PdkFooter, Footer, Summary};
    // Index 2 puts the project footer between the farm footer and the summary. Without projects it
    // gets no handlers and stays out of the totals.
    if (Projects)
        footers.insert(2, ProjectFooter);
    for (TQRBand *band : footers) {
        band->SetHeight(22);
        band->Frame().DrawTop = true;
        TQRLabel *name = band == Summary ? nullptr : AddLabel(band, band->Name() + QStringLiteral("Name"), QString(), 0, 3, 200);
        if (name)
            Bold(name);
        // Group footers restart their sums after printing; the summary alone keeps adding over the
        // whole report.
        const WorkListing::TTotals totals = WorkListing::AddTotals(band, PaddockColumns, places, SumFields, band != Summary);
        TQRExpr *costs = totals.Costs;
        TQRLabel *perArea = totals.PerArea;
        // The paddock footer divides by its own arable area and passes that area up; the other
        // bands divide by what has been collected. Paddocks of 10 and 30 ha costing 500 and 900
        // print rates of 50 and 30, and their farm prints 1400 / 40 = 35, not the average of 40.
        band->BeforePrint = [this, band, name, costs, perArea](TQRCustomBand *, bool &) {
            const double sum = costs->Value(QR).AsNumber();
            if (band == PdkFooter) {
                name->SetCaption(FPdk);
                // A paddock without arable area has no cost per area.
                LastCostPerArea = Global::SafeDivide(sum, FArable);
                perArea->SetCaption(CurrencyPerArea(LastCostPerArea));
                // Added in the footer and not per record, so a 10 ha paddock with five tasks
                // counts as 10 ha, not 50.
                FarmArea += FArable;
                ProjectArea += FArable;
                BusinessUnitArea += FArable;
                ReportArea += FArable;
                return;
            }
            // Taken by reference from the total that belongs to the band; the last case is the
            // summary, which also has no name label.
            double &area = band == Footer ? FarmArea : band == ProjectFooter ? ProjectArea : ReportArea;
            if (name)
                name->SetCaption(band == Footer ? FFarm : QStringLiteral("Totals : ") + FProject);
            perArea->SetCaption(CurrencyPerArea(Global::SafeDivide(sum, area)));
        };
        // Cleared only after printing, because BeforePrint still divides by the total. Without
        // this the second farm's costs would be divided by the area of both farms.
        band->AfterPrint = [this, band](TQRCustomBand *, bool) {
            if (band == Footer)
                FarmArea = 0;
            else if (band == ProjectFooter)
                ProjectArea = 0;
            else if (band == Summary)
                ReportArea = 0;
        };
    }
    // The note heads the page footer, above its date and preparer, and follows the report's totals.
    for (TQRPrintable *p : PageFooter->Printables())
        p->SetTop(p->Top() + 18);
    // The band grows by the same 18 that its contents moved down, so the lowest of them still
    // fits.
    PageFooter->SetHeight(PageFooter->Height() + 18);
    AddLabel(PageFooter, QStringLiteral("PageFooterArableNote"), QStringLiteral("* Total Costs / Ha are based on Total Arable Area"),
             0, 1, 400);
    AddLabel(Summary, QStringLiteral("SummaryArableNote"), QStringLiteral("* Total Costs / Ha are based on Total Arable Area"),
             0, 22, 400);
    // The loop above set 22 for every footer, and the note starts at 22, so the summary needs the
    // extra height and must get it after the loop.
    Summary->SetHeight(42);
}

// Summary style drops what describes a single record. The paddock header's labels go as well,
// since the paddock footer prints the name beside its sums. The labels are disabled, not deleted,
// so the BeforePrint handlers can go on setting their captions.
void TManWorkByPdksForm::CullTitles()
{
    for (const char *h : {"Season", "Area", "Date"})
        for (TQRPrintable *p : ColHead->Printables())
            if (auto *l = dynamic_cast<TQRLabel *>(p); l && l->Caption() == QLatin1String(h))
                l->SetEnabled(false);
    for (TQRPrintable *p : {static_cast<TQRPrintable *>(lblPdkName), static_cast<TQRPrintable *>(lblArable),
                            static_cast<TQRPrintable *>(lblArableCaption), static_cast<TQRPrintable *>(Total),
                            static_cast<TQRPrintable *>(lblTask)})
        p->SetEnabled(false);
}

void TManWorkByPdksForm::Prepare(const QString &Suffix, const QString &SQL, bool Full)
{
    // CullTitles is passed as a callback and runs for the summary style only. This signature is
    // the one PreviewListing calls, so it must stay the same across the listings.
    WorkListing::Prepare(*this, Suffix, SQL, Full, [this] { CullTitles(); });
}

// ---- Manual tasks by crops within paddocks

TOpsByPdkForm4::TOpsByPdkForm4()
    : TCropsInPaddocksListing(QStringLiteral("Manual Tasks : Listed By Crops within Paddocks"), QStringLiteral("Task"),
                              {{"Season", "Year", 40, nullptr},
                               {"Area", "AreaTreated", 50, "#,##0.###"},
                               {"Date", "TheDate", 62, nullptr},
                               {"Hours", "Hours", 45, "#,##0.##"},
                               {"Cost/Ha", "CostPerHa", 80, "#,##0.00"},
                               {"Total Cost", "TotalCosts", 72, "#,##0.00"},
                               {"Labour", "Labour", 62, "#,##0.00"},
                               {"Contract", "Contract", 62, "#,##0.00"}},
                              {QStringLiteral("Hours"), QStringLiteral("TotalCosts"), QStringLiteral("Labour"),
                               QStringLiteral("Contract")})
{
    // These must equal the headings given above, as the base culls columns by heading.
    SummaryHidden = {QStringLiteral("Season"), QStringLiteral("Area"), QStringLiteral("Date")};
}

void TOpsByPdkForm4::QRStartReport()
{
    TCropsInPaddocksListing::QRStartReport();
    // CostPerArea adds to both totals during printing, so each run has to start them at zero.
    PaddockCroppedArea = CroppedAreaTotal = 0;
}

// Returns the rate and also keeps the area totals, so it must be called once per printed footer: a
// second call would add a crop's area twice or find the paddock's total already cleared. PdkFooter
// ends a crop here and Footer ends the paddock. Crops of 30 and 20 ha costing 600 and 500 give
// "20.00 *" and "25.00 *", and their paddock divides 1100 by 50 for a rate of 22.
QString TOpsByPdkForm4::CostPerArea(TQRCustomBand *Band, double Costs)
{
    if (Band == Footer) {
        const double area = PaddockCroppedArea;
        PaddockCroppedArea = 0;
        return CurrencyPerArea(Global::SafeDivide(Costs, area));
    }
    if (Band == Summary)
        return CurrencyPerArea(Global::SafeDivide(Costs, CroppedAreaTotal));
    // Reached by the crop and task footers. Both divide by the crop's area, but only the crop
    // footer adds it to the totals; otherwise a crop with three tasks would count three times.
    const double cropped = EndingValue(QStringLiteral("CroppedArea"));
    if (Band == PdkFooter) {
        PaddockCroppedArea += cropped;
        CroppedAreaTotal += cropped;
    }
    // A cropped area of zero or less prints "0.00 *" instead of dividing. These lines use the
    // plain number format, the paddock and report totals the currency format.
    return SysUtils::FormatFloat(Money, cropped > 0.0 ? Costs / cropped : 0.0) + QStringLiteral(" *");
}

// ---- The selector

TREP_Manuals::TREP_Manuals(bool CropMenu, QWidget *Parent) : TWorkRecordsSelector(CropMenu, Parent)
{
    setObjectName(QStringLiteral("REP_Manuals"));
    setWindowTitle(QStringLiteral("Manual Tasks "));
    const QString paddock = Global::FarmPaddockTerms().Paddock;
    // The entries must be added in the order of the e... constants, which are compared with the
    // list's current index.
    cbReportList->addItem(CropMenu ? SysUtils::Format(QStringLiteral("Manual Tasks : Grouped by %s"), {QStringLiteral("Crop")})
                                   : QStringLiteral("Manual Tasks : Grouped by Paddocks"));
    cbReportList->addItem(QStringLiteral("Manual Tasks : Grouped by Tasks"));
    cbReportList->addItem(QStringLiteral("Manual Tasks: Grouped by Task Category"));
    cbReportList->addItem(CropMenu ? SysUtils::Format(QStringLiteral("Manual Tasks : Grouped by %s"), {paddock})
                                   : SysUtils::Format(QStringLiteral("Manual Tasks : Grouped by %s / %s / %s"),
                                                      {paddock, QStringLiteral("Crop"), QStringLiteral("Variety")}));
}

// Refills the step 2 list only when it must switch between tasks and categories, because refilling
// discards the user's selection. Going from the paddock entry to the task entry keeps the chosen
// tasks; going to the category entry replaces the list.
void TREP_Manuals::PrepareSelections(bool Reload, bool Second)
{
    PrepareAreas(Reload, Second);
    const int kind = cbReportList->currentIndex() == eByCategory ? 1 : 0;
    if (kind == FItemsKind)
        return;
    AvailableItems->clear();
    if (kind == 1)
        dBLists::FillManualTaskCategories(AvailableItems);
    else
        dBLists::FillManualTasks(AvailableItems, 0, -1, QString());
    FItemsKind = kind;
}

// Sets the area kind first, then reloads the lists, then writes the description. The order matters
// because PrepareSelections reloads the areas according to SelectorKind.
void TREP_Manuals::cbReportListChange()
{
    const int entry = cbReportList->currentIndex();
    QString noun = Global::FarmPaddockTermsLower().Paddock;
    // Entry 3 of the crop menu lists paddocks while it is chosen; the crops come back afterwards.
    const bool paddocksHere = CropMenu && entry == eByPdkCrop;
    if (CropMenu) {
        const bool paddocks = entry == eByCategory || paddocksHere;
        SelectorKind = paddocks ? 1 : 0;
        ShowAreasAs(paddocks);
        if (!paddocks)
            noun = QStringLiteral("Crop").toLower();
    }
    // Runs when the method returns, so PrepareSelections and the base's handler below still see
    // the paddock kind.
    const auto restore = qScopeGuard([this, paddocksHere] {
        if (paddocksHere)
            SelectorKind = 0;
    });
    FullorSummary->setEnabled(true);
    grpSelect_1->setTitle(entry == eByCategory ? QStringLiteral("Step &2 : Select Manual Task Categories")
                                               : QStringLiteral("Step &2 : Select Manual Tasks"));
    PrepareSelections(false, false);
    QString story;
    if (entry == eByTask)
        story = QStringLiteral("This report lists selected manual tasks performed on selected %s for selected seasons "
                               "showing amounts and costs. The report groups records by tasks. That is sub-totals are "
                               "calculated for each task.");
    else if (entry == eByCategory)
        story = QStringLiteral("This report lists selected machinery operations on selected %s for selected seasons "
                               "showing amounts and costs. The report groups records by the Task Category used. That is "
                               "sub-totals are calculated for each Task Category.");
    else
        story = QStringLiteral("This report lists selected manual tasks performed on selected %s for selected seasons "
                               "showing amounts and costs. The report groups records by %s. That is sub-totals are "
                               "calculated for each %s.");
    // Every placeholder gets the same noun. On the crop menu's first entry the last text thus
    // reads "groups records by crop" and "calculated for each crop".
    TheStory->setText(story.replace(QStringLiteral("%s"), noun));
    T_ReportSelector::cbReportListChange();
}

// Checks the choices, builds the run from them and opens the preview that the run names.
void TREP_Manuals::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    const int entry = cbReportList->currentIndex();
    if (entry == eByCategory && SelectorKind == 1 && AvailableItems->selectedItems().isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                   SysUtils::Format(QStringLiteral("Please select at least one %s before proceeding."),
                                                    {QStringLiteral("Manual Task Category")}),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    TGenerated run;
    {
        // The busy cursor covers only the building of the run and is reset at the end of this
        // block, before a preview opens. That is why run is declared outside it.
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
        TGenerateInput in;
        ReadChoices(in);
        in.Projects = ManualTasksReportForms::GroupsByProjects();
        run = BuildRun(in);
    }
    const bool full = FullorSummary->ItemIndex() == 0;
    // The three listings have forms of their own and filter by fixed fields; any other run goes to
    // the standard report, which needs the report name and filter fields from the run.
    switch (run.Listing) {
    case lsByPaddocks: ManualTasksReportForms::ShowManWorkByPdksReport(run.Suffix, run.SQL, full); break;
    case lsByPaddocksInProjects: ManualTasksReportForms::ShowManualTasksByPdkProjectsReport(run.Suffix, run.SQL, full); break;
    case lsByCropsInPaddocks: ManualTasksReportForms::ShowManByPdkCropReport(run.Suffix, run.SQL, full); break;
    default:
        StdReport::ShowStandardReport(run.ReportName, run.FilterFields, run.SQL, run.Suffix, full, StandardReports::sroNone);
        break;
    }
}

namespace ManualTasksReportForms {

// Passed to BuildRun through the input's Projects field, so the flag is read anew for each report.
bool GroupsByProjects()
{
    return Version::CompanyFlag("tolvane");
}

void ShowManualTaskReports(bool CropMenu)
{
    // The smart pointer owns the dialog, which is freed once the modal call returns.
    auto form = T_ReportSelector::Create<TREP_Manuals>(CropMenu, QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

void ShowManWorkByPdksReport(const QString &Suffix, const QString &SQL, bool Full)
{
    MachineryReportForms::PreviewListing<TManWorkByPdksForm>(Suffix, SQL, Full);
}

void ShowManualTasksByPdkProjectsReport(const QString &Suffix, const QString &SQL, bool Full)
{
    MachineryReportForms::PreviewListing<TManualTasksByPdkProjects>(Suffix, SQL, Full);
}

void ShowManByPdkCropReport(const QString &Suffix, const QString &SQL, bool Full)
{
    MachineryReportForms::PreviewListing<TOpsByPdkForm4>(Suffix, SQL, Full);
}

} // namespace ManualTasksReportForms
