/*
 * Offers the machinery operation reports in a selector opened from the crop or the paddock menu,
 * and builds the listing of operations by crops within paddocks. Generate fills a TGenerateInput,
 * and BuildRun decides between a message, this listing and a standard report, the last with job
 * area totals where asked for. The listing lays its columns from a table, then places sums and a
 * cost per area under them in each footer. Group headers remember their names for the footers, and
 * values of a group that ends are read by row rather than from the current record. The selector
 * changes SelectorKind for a moment when the crop menu has to list paddocks.
 */
#include "vek/cropreports/forms/MachineryReportForms.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Scafold.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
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
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>

using ListingText::Bold;
using namespace MachineryReports;

namespace {

// Up to three decimals without trailing zeros: 12.50 prints as 12.5.
const QString AreaMask = QStringLiteral("########0.###");

} // namespace

namespace WorkListing {

// Sets the columns side by side with a gap of 10 and returns each field's left edge and width, so
// that totals can be put under them. Widths of 40, 50 and 62 start at 0, 50 and 110. The places
// are kept by field name, so a field should stand in the table once.
TColumnPlaces LayColumns(T_StdListingForm &Form, const std::vector<TColumn> &Columns, bool WrapHeadings)
{
    TColumnPlaces places;
    int x = 0;
    for (const TColumn &c : Columns) {
        const QString field = QLatin1String(c.Field);
        TQRLabel *h = T_StdListingForm::AddLabel(Form.ColHead, QStringLiteral("hd") + field, QLatin1String(c.Heading), x, 2,
                                                 c.Width);
        if (WrapHeadings) {
            h->SetWordWrap(true);
            h->SetHeight(30);
        }
        Bold(h);
        TQRDBText *t = T_StdListingForm::AddDBText(Form.Details, Form.Details->Name() + field, field, x, 1, c.Width);
        // A mask marks a number, aligned right with its heading; a null mask leaves a text column
        // as it is.
        if (c.Mask) {
            t->SetMask(QLatin1String(c.Mask));
            t->SetAlignment(taRightJustify);
            h->SetAlignment(taRightJustify);
        }
        // Dates follow the user's short date format, which can't be written into the fixed table.
        if (field == QLatin1String("TheDate"))
            t->SetMask(SysUtils::FormatSettings().ShortDateFormat);
        places[field] = {x, c.Width};
        x += c.Width + 10;
    }
    return places;
}

// Adds a sum under each column named in SumFields, a hidden sum of the costs and an empty label
// for the cost per area. Places must come from LayColumns for the same columns. The caller fills
// the label before the band prints, using the hidden sum. Reset makes the sums start again after
// each printing of the band.
TTotals AddTotals(TQRCustomBand *Band, const std::vector<TColumn> &Columns, const TColumnPlaces &Places,
                  const QStringList &SumFields, bool Reset)
{
    for (const TColumn &c : Columns) {
        const QString field = QLatin1String(c.Field);
        if (!SumFields.contains(field))
            continue;
        auto *e = new TQRExpr(Band, Band->Name() + QStringLiteral("Sum") + field);
        e->SetBounds(Places.value(field).first, 3, c.Width, 17);
        e->SetAutoSize(false);
        e->SetExpression(QStringLiteral("Sum(%1)").arg(field));
        // A summed column keeps its own mask, so hours total in the form they are listed in; one
        // without a mask gets two decimals.
        e->SetMask(c.Mask ? QLatin1String(c.Mask) : QStringLiteral("#,##0.00"));
        e->SetAlignment(taRightJustify);
        e->SetResetAfterPrint(Reset);
        Bold(e);
    }
    TTotals totals;
    // This sum is there to be read, not seen: it adds up the query's TotalCosts field, is 1 wide
    // and has its text cleared on printing. Clearing the text leaves the value for the cost per
    // area.
    totals.Costs = new TQRExpr(Band, Band->Name() + QStringLiteral("Costs"));
    totals.Costs->SetExpression(QStringLiteral("Sum(TotalCosts)"));
    totals.Costs->SetResetAfterPrint(Reset);
    totals.Costs->SetBounds(0, 3, 1, 17);
    totals.Costs->SetAutoSize(false);
    totals.Costs->OnPrint = [](TQRPrintable *, QString &Value) { Value.clear(); };
    // The label stands in the CostPerHa column, so the column table has to contain that field.
    const QPair<int, int> cost = Places.value(QStringLiteral("CostPerHa"));
    totals.PerArea = T_StdListingForm::AddLabel(Band, Band->Name() + QStringLiteral("CostPerArea"), QString(), cost.first,
                                                3, cost.second);
    totals.PerArea->SetAlignment(taRightJustify);
    Bold(totals.PerArea);
    return totals;
}

// The order counts: the caption gets its suffix, then the summary mark, and only then is copied to
// the printed title. The query is opened last, with its SQL and filter in place. Suffix "2019" in
// a summary makes the title end in "2019 (Summary)"; "9999" adds no suffix. Cull is called for a
// summary only.
void Prepare(T_StdListingForm &Form, const QString &Suffix, const QString &SQL, bool Full, const std::function<void()> &Cull)
{
    if (Suffix != QLatin1String("9999"))
        Form.SetCaption(Form.Caption() + QLatin1Char(' ') + Suffix);
    Form.Qry->SetSQL(SQL);
    Form.Qry->SetFiltered(true);
    Form.Details->SetEnabled(Full);
    if (!Full) {
        Form.SetCaption(Form.Caption() + QStringLiteral(" (Summary)"));
        Cull();
    }
    Form.QRTitle->SetCaption(Form.Caption());
    dbUtil::SafeOpenDataset(Form.Qry, dbUtil::ooReRaise);
}

} // namespace WorkListing

// ---- The listing base

TCropsInPaddocksListing::TCropsInPaddocksListing(const QString &Caption, const QString &InnerField,
                                                 std::vector<TColumn> Columns, QStringList SumFields)
    : T_StdListingForm(Caption), FInnerField(InnerField), FColumns(std::move(Columns)), FSumFields(std::move(SumFields))
{
    // The query is set up here but not opened; that is left to Prepare, once the bands exist and
    // the SQL is known.
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
}

// Reads the field from the last row of the group that is ending. By the time a footer prints, the
// query may already stand on the next group, so the current record would give the wrong one. No
// such row or no such field gives 0.
double TCropsInPaddocksListing::EndingValue(const QString &Field) const
{
    const int row = EndingRow(Qry);
    TField *f = Qry->FindField(Field);
    return row >= 0 && f ? Qry->ValueAt(row, f).toDouble() : 0.0;
}

// Builds the bands once, before Prepare: headings and detail line, the paddock, crop and inner
// groups, then the footers with their sums. The column places have to be known before the footers
// are made, and the inner footer before the loop that fills it.
void TCropsInPaddocksListing::FormCreate()
{
    T_StdListingForm::FormCreate();
    DisableBusinessUnitGroup();
    QRLabel22->SetEnabled(false);
    QRLabel21->SetCaption(QString());
    QRLabel23->SetCaption(QString());

    // Headings and the record line.
    ColHead->SetHeight(34);
    Details->SetHeight(17);
    const WorkListing::TColumnPlaces places = WorkListing::LayColumns(*this, FColumns, true);
    // Columns wider than a portrait page turn it.
    int right = 0;
    for (const QPair<int, int> &place : places)
        right = std::max(right, place.first + place.second);
    // The rightmost edge is compared with the heading band. The eleven columns of the operations
    // listing take 721 plus ten gaps of 10, so they end at 821 and turn the page if the band is
    // narrower.
    if (right > ColHead->Width()) {
        QR.SetOrientation(poLandscape);
        // Both items are set against the right edge again, and the title is stretched, after the
        // turn because the places are worked out from the widths of the bands.
        for (TQRPrintable *item : {static_cast<TQRPrintable *>(Page2), static_cast<TQRPrintable *>(Advert)})
            item->SetLeft(item->Parent()->Width() - item->Width());
        QRTitle->SetWidth(Title->Width());
    }

    // Paddock, crop and inner groups; each header's words go to its footer.
    QRGroup2->SetExpression(QStringLiteral("Farm + Pdk"));
    // The group's expression joins farm and paddock, so paddocks of the same name on two farms are
    // kept apart.
    QRGroup2->SetHeight(20);
    lblPdkHead = AddLabel(QRGroup2, QStringLiteral("lblPdkHead"), QString(), 0, 2, 500);
    Bold(lblPdkHead);
    // Keeps the paddock's name when its group begins; the footer prints it later, when the query
    // may have moved on.
    QRGroup2->BeforePrint = [this](TQRCustomBand *, bool &) {
        FPdkName = ListingText::Str(Qry, QStringLiteral("Pdk"));
        lblPdkHead->SetCaption(SysUtils::Format(QStringLiteral("%s : %s"), {ListingText::Str(Qry, QStringLiteral("Farm")), FPdkName}));
    };
    PdkGroup->SetExpression(QStringLiteral("CropName + Variety"));
    PdkGroup->SetHeight(20);
    lblCropHead = AddLabel(PdkGroup, QStringLiteral("lblCropHead"), QString(), 10, 2, 500);
    Bold(lblCropHead);
    // Keeps the variety for the crop footer and writes the heading. If crop or variety is empty
    // the work counts as unassigned, with an area of 0; otherwise a crop Wheat, variety Gold and
    // area 12.50 give "Wheat : Gold (12.5 ha)" where the unit is ha.
    PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &) {
        const QString crop = ListingText::Str(Qry, QStringLiteral("CropName")),
                      variety = ListingText::Str(Qry, QStringLiteral("Variety")), unit = Global::GetAreaUnitShortName();
        FVariety = variety;
        QString caption;
        if (crop.isEmpty() || variety.isEmpty())
            caption = Global::ApplyTerminologyToText(QStringLiteral("Unassigned to Crop")) + QStringLiteral(" (0 ") + unit +
                      QStringLiteral(")");
        else
            caption = SysUtils::Format(QStringLiteral("%s : %s"), {crop, variety}) + QStringLiteral(" (") +
                      SysUtils::FormatFloat(AreaMask, ListingText::Float(Qry, QStringLiteral("CroppedArea"))) +
                      QLatin1Char(' ') + unit + QStringLiteral(")");
        lblCropHead->SetCaption(caption);
    };
    // The third level of grouping is made here, inside paddock and crop, on the field given to the
    // constructor. The footer is made first so that the group can be tied to it.
    InnerFooter = new TQRBand(&QR, rbGroupFooter, QStringLiteral("InnerFooter"));
    InnerGroup = new TQRGroup(&QR, QStringLiteral("InnerGroup"));
    InnerGroup->SetExpression(FInnerField);
    InnerGroup->SetFooterBand(InnerFooter);
    InnerGroup->SetHeight(18);
    lblInnerHead = AddLabel(InnerGroup, QStringLiteral("lblInnerHead"), QString(), 20, 1, 400);
    Bold(lblInnerHead);
    // Remembers the inner group's text for its footer, as the two outer groups do for theirs.
    InnerGroup->BeforePrint = [this](TQRCustomBand *, bool &) {
        FInner = ListingText::Str(Qry, FInnerField);
        lblInnerHead->SetCaption(FInner);
    };

    // Each footer and the summary: the group's name, its sums and its cost per area.
    Summary->SetEnabled(true);
    Total->SetCaption(QStringLiteral("Totals :"));
    Total->SetEnabled(true);
    // One pass serves the three footers and the summary. The summary gets no name label, because
    // it has the "Totals :" caption, and its sums are not reset, so they run over the whole
    // report.
    for (TQRBand *band : {InnerFooter, PdkFooter, Footer, Summary}) {
        band->SetHeight(22);
        // A line on top sets off the paddock, crop and report totals; the inner totals stay
        // without one.
        band->Frame().DrawTop = band != InnerFooter;
        if (band != Summary) {
            TQRLabel *name = AddLabel(band, band->Name() + QStringLiteral("Name"), QString(), 0, 3, 200);
            Bold(name);
            FNameLabels[band] = name;
        }
        const WorkListing::TTotals totals = WorkListing::AddTotals(band, FColumns, places, FSumFields, band != Summary);
        CostSums[band] = totals.Costs;
        CostPerAreaLabels[band] = totals.PerArea;
        // Runs just before the band prints, when its sums are complete. The band is captured by
        // value, since the loop variable is gone by then. CostPerArea is left to the derived
        // listing, which decides what area the costs are divided by.
        band->BeforePrint = [this, band](TQRCustomBand *, bool &) {
            // The lookup gives null for the summary, so its caption is left alone. The others use
            // the names stored by the group headers, not the current record.
            if (TQRLabel *name = FNameLabels.value(band))
                name->SetCaption(band == InnerFooter ? FInner : band == PdkFooter ? FVariety : FPdkName);
            CostPerAreaLabels[band]->SetCaption(CostPerArea(band, CostSums[band]->Value(QR).AsNumber()));
        };
    }
    // The inner field joins the fields matched against the selections, for example
    // "Farm;Pdk;Year;Operation". The farm must also pass the farm filter.
    Qry->OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) {
        Accept = ReportSelections::FilterRecordBySelections(DataSet, QStringLiteral("Farm;Pdk;Year;") + FInnerField) &&
                 FarmFilterServices::IsFarmIncluded(ListingText::Str(DataSet, QStringLiteral("Farm")));
    };
}

// Hides column headings by their exact caption, so the words must be those of the column table.
// The inner group is flattened to no height while its footer stays, which leaves one line of
// totals for each inner group. That footer still takes its name from FInner, set in the inner
// group's BeforePrint.
void TCropsInPaddocksListing::CullTitles(const QStringList &Headings)
{
    for (const QString &h : Headings)
        for (TQRPrintable *p : ColHead->Printables())
            if (auto *l = dynamic_cast<TQRLabel *>(p); l && l->Caption() == h)
                l->SetEnabled(false);
    InnerGroup->SetHeight(0);
    lblInnerHead->SetEnabled(false);
}

// FormCreate must have run before, as CullTitles works on the inner group and the headings made
// there.
void TCropsInPaddocksListing::Prepare(const QString &Suffix, const QString &SQL, bool Full)
{
    WorkListing::Prepare(*this, Suffix, SQL, Full, [this] { CullTitles(SummaryHidden); });
}

// ---- Machinery operations by crops within paddocks

TOpsByPdkForm2::TOpsByPdkForm2()
    : TCropsInPaddocksListing(QStringLiteral("Machinery Operations Listed By Crops within Paddocks"), QStringLiteral("Operation"),
                              {{"Season", "Year", 40, nullptr},
                               {"Area", "Area", 50, "#,##0.###"},
                               {"Date", "TheDate", 62, nullptr},
                               {"Hours", "Hours", 45, "#,##0.##"},
                               {"Machine", "Machine", 150, nullptr},
                               {"Machine Costs/Ha", "MachineCosts", 62, "#,##0.00"},
                               {"Fuel/Ha", "Fuel", 58, "#,##0.00"},
                               {"Labour/Ha", "Labour", 58, "#,##0.00"},
                               {"Contract/Ha", "Contract", 62, "#,##0.00"},
                               {"Total Cost", "TotalCost", 72, "#,##0.00"},
                               {"Cost/Ha", "CostPerHa", 62, "#,##0.00"}},
                              {QStringLiteral("TotalCost"), QStringLiteral("Hours"), QStringLiteral("MachineCosts"),
                               QStringLiteral("Fuel"), QStringLiteral("Labour"), QStringLiteral("Contract")})
{
    // These are the columns with no total in the footers; without detail lines they would be
    // headings over nothing. Hours and the cost columns stay, since their sums still print.
    SummaryHidden = {QStringLiteral("Season"), QStringLiteral("Area"), QStringLiteral("Date"), QStringLiteral("Machine")};
}

QString TOpsByPdkForm2::CostPerArea(TQRCustomBand *, double Costs)
{
    // The cropped area of the group's last record.
    const double cropped = EndingValue(QStringLiteral("CroppedArea"));
    return SysUtils::FormatFloat(QStringLiteral("#,##0.00"), cropped > 0.0 ? Costs / cropped : 0.0);
}

// ---- The selector

TWorkRecordsSelector::TWorkRecordsSelector(bool CropMenu, QWidget *Parent) : T_ReportSelector(Parent), CropMenu(CropMenu)
{
}

void TWorkRecordsSelector::FormCreate()
{
    T_ReportSelector::FormCreate();
    // 0 lists crops and 1 lists paddocks in step 3; the same value later tells ReadChoices whether
    // the run is by crops.
    SelectorKind = CropMenu ? 0 : 1;
    if (CropMenu)
        ShowAreasAs(false);
    // A budget has its own seasons, so the date type is locked and the plan's name is shown, or
    // "Unknown" if none is found.
    if (Scafold::ReportBudgetID > 0) {
        GrpReportDateType->setEnabled(false);
        lblBudgetReport2->setText(PABR::GetPABRValue(QStringLiteral("PABRName"),
                                                     QStringLiteral(" (PABRID = %1) ").arg(Scafold::ReportBudgetID),
                                                     QStringLiteral("Unknown"), true)
                                      .toString());
    }
    CheckVisible(CropMenu);
}

// The entries were added before the form is shown, so the first one is already current and setting
// it again sends no signal. The direct call fills the lists and the story.
void TWorkRecordsSelector::FormShow()
{
    T_ReportSelector::FormShow();
    cbReportList->setCurrentIndex(0);
    cbReportListChange();
}

// Loads the areas again if asked to or if the list holds the other kind, crops instead of paddocks
// or the reverse. Changing between two entries of the same kind therefore leaves the list alone.
// FAreaKind is updated after the load, so a load that throws is tried again the next time.
void TWorkRecordsSelector::PrepareAreas(bool Reload, bool Second)
{
    const bool areas = Reload || FAreaKind != SelectorKind;
    T_ReportSelector::PrepareSelections(areas, Second);
    if (areas)
        FAreaKind = SelectorKind;
}

void TWorkRecordsSelector::ShowAreasAs(bool Paddocks)
{
    grpSelect_2->setTitle(Paddocks ? QStringLiteral("Step &3 : Paddock Selection ")
                                   : QStringLiteral("Step &3 : Crop Selection "));
}

void TWorkRecordsSelector::ReadChoices(TWorkRecordsInput &In)
{
    In.Entry = cbReportList->currentIndex();
    // Tells which menu the form came from, even for the crop menu's entry that lists paddocks,
    // because cbReportListChange has put SelectorKind back to 0 by then.
    In.ByCrops = SelectorKind == 0;
    // No budget is passed on as 0, also when Scafold holds a negative number.
    In.BudgetID = Scafold::ReportBudgetID > 0 ? Scafold::ReportBudgetID : 0;
    In.BudgetName = lblBudgetReport2->text();
    GetSelections(In.SeasonText);
    In.TwoDates = UsesTwoDates();
    In.FromDate = DatePanel1->FromDate();
    In.ToDate = DatePanel1->ToDate();
}

TWorkMethReps::TWorkMethReps(bool CropMenu, QWidget *Parent) : TWorkRecordsSelector(CropMenu, Parent)
{
    setObjectName(QStringLiteral("WorkMethReps"));
    setWindowTitle(QStringLiteral("Working Methods Reports"));
    const QString paddock = Global::FarmPaddockTerms().Paddock;
    // The position of each item is its entry number, compared with the entry constants and passed
    // to BuildRun, so items can't be moved or inserted freely. The crop menu has four entries; the
    // fifth, machinery usage, is for paddocks only.
    if (CropMenu) {
        cbReportList->addItem(SysUtils::Format(QStringLiteral("Machinery Operations : Grouped by %s"), {QStringLiteral("Crop")}));
        cbReportList->addItem(QStringLiteral("Machinery Operations : Grouped by Operations"));
        cbReportList->addItem(QStringLiteral("Machinery Operations : Grouped by Machines"));
        cbReportList->addItem(SysUtils::Format(QStringLiteral("Machinery Operations : Grouped by %s"), {paddock}));
    } else {
        cbReportList->addItem(QStringLiteral("Machinery Operations : Grouped by Paddocks"));
        cbReportList->addItem(QStringLiteral("Machinery Operations : Grouped by Operations"));
        cbReportList->addItem(QStringLiteral("Machinery Operations : Grouped by Machines"));
        cbReportList->addItem(SysUtils::Format(QStringLiteral("Machinery Operations : Grouped by %s / %s / %s"),
                                               {paddock, QStringLiteral("Crop"), QStringLiteral("Variety")}));
        cbReportList->addItem(QStringLiteral("Machinery Usage : Grouped by Machine"));
    }
}

// Brings the areas up to date, then step 2, which holds machines for the two machine entries and
// operations for the others.
void TWorkMethReps::PrepareSelections(bool Reload, bool Second)
{
    PrepareAreas(Reload, Second);
    const int entry = cbReportList->currentIndex();
    const bool machines = entry == eByMachine || entry == eUsageByMachine;
    // Nothing to do if the list already holds the right kind, which keeps it as it is when moving
    // from eByArea to eByOperation. FItemsFilled is needed because before the first fill
    // ListHoldsOperations says nothing about the list.
    if (FItemsFilled && ListHoldsOperations == !machines)
        return;
    AvailableItems->clear();
    if (machines)
        dBLists::FillWorkListMethods(AvailableItems, 0, -1, QString());
    else
        dBLists::FillMachOps(AvailableItems, 0, -1);
    ListHoldsOperations = !machines;
    FItemsFilled = true;
}

void TWorkMethReps::cbReportListChange()
{
    const int entry = cbReportList->currentIndex();
    QString noun = Global::FarmPaddockTermsLower().Paddock;
    // Entry 3 of the crop menu lists paddocks while it is chosen.
    const bool paddocksHere = CropMenu && entry == eByPdkCropOps;
    // The crop menu names crops in the story except for the entry that lists paddocks.
    // SelectorKind has to change before PrepareSelections below, which compares it with the kind
    // last loaded.
    if (CropMenu) {
        ShowAreasAs(paddocksHere);
        if (paddocksHere)
            SelectorKind = 1;
        else
            noun = QStringLiteral("Crop").toLower();
    }
    // Puts the crop menu back to crops on leaving, after the base handler has run, so SelectorKind
    // is 1 only during this call.
    const auto restore = qScopeGuard([this, paddocksHere] {
        if (paddocksHere)
            SelectorKind = 0;
    });
    FullorSummary->setEnabled(true);
    // Grouping by client is offered for machinery usage in the enterprise version alone.
    chkClientGrouping->setVisible(Version::Flags().UseEnterprise && entry == eUsageByMachine);
    PrepareSelections(false, false);
    QString story;
    switch (entry) {
    case eByArea:
    case eByPdkCropOps:
        story = QStringLiteral("This report lists the hours and area worked by selected machinery on selected %s for "
                               "selected seasons. The report groups records by %s.");
        break;
    case eByOperation:
        story = QStringLiteral("This report lists selected machinery operations on selected %s for selected seasons "
                               "showing amounts and costs. The report groups records by operations. That is sub-totals "
                               "are calculated for each operation.");
        break;
    case eByMachine:
        story = QStringLiteral("This report lists selected machinery operations on selected %s for selected seasons "
                               "showing amounts and costs. The report groups records by the machinery used. That is "
                               "sub-totals are calculated for each machine.");
        break;
    default:
        story = TheStory->text();
        break;
    }
    // Each %s gets the same word: the first story uses it twice, for what is selected and for what
    // the records are grouped by.
    TheStory->setText(story.replace(QStringLiteral("%s"), noun));
    T_ReportSelector::cbReportListChange();
}

void TWorkMethReps::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    TGenerated run;
    {
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
        TGenerateInput in;
        ReadChoices(in);
        // The box must be visible as well as ticked, so a tick left from the usage entry has no
        // effect once another entry hides the box.
        ReportSelections::GroupByBusinessUnit = chkClientGrouping->isVisible() && chkClientGrouping->isChecked();
        run = BuildRun(in);
    }
    const bool full = FullorSummary->ItemIndex() == 0;
    // No report can be made from these choices, so the user is told and the selector stays open.
    if (run.Nothing) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"), QStringLiteral("This report is not available."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    if (run.Listing) {
        MachineryReportForms::ShowOpsByPdkCropReport(run.Suffix, run.SQL, full);
        return;
    }
    // Both stay empty unless the run asks for job areas, and a standard report without them prints
    // as usual.
    TReportBeforePrint start;
    TLabelPrintHook hook;
    if (run.JobAreas) {
        start = [this](TQuickRep *Report, bool &Print) { InitJobAreaLabels(Report, Print); };
        hook = [this](TQRPrintable *Sender, QString &Value) { JobAreaPrintHook(Sender, Value); };
    }
    StdReport::ShowStandardReport(run.ReportName, run.FilterFields, run.SQL, run.Suffix, full,
                                  StandardReports::sroNone, QString(), QString(), QString(), start, hook);
}

// Adds a job area label under the area total of the operation footer and of the summary. A band
// that is missing, disabled or without a Sum(Area) gets no label.
void TWorkMethReps::InitJobAreaLabels(TQuickRep *Report, bool &)
{
    auto *form = dynamic_cast<T_StdListingForm1 *>(T_StdListingForm::ListingOf(Report));
    if (!form)
        return;
    // The tally starts from zero each time the report is prepared, or printing after a preview
    // would add the same areas a second time.
    JobAreas.Reset();
    for (const auto &[bandName, labelName] : {std::pair{"Footer", "lblTotalJobAreaOp"}, {"Summary", "lblTotalJobAreaReport"}}) {
        TQRCustomBand *band = Report->FindBand(QLatin1String(bandName));
        TQRExpr *total = band && band->Enabled() ? form->FindExpr(QLatin1String(bandName), QStringLiteral("Sum(Area)")) : nullptr;
        if (!total)
            continue;
        // Made once per form: printing prepares the report again.
        auto *label = dynamic_cast<TQRLabel *>(band->FindPrintable(QLatin1String(labelName)));
        if (!label) {
            // A total at 350 that is 100 wide ends at 450, so the 150 wide label starts at 300 and
            // ends at 450 too.
            label = new TQRLabel(band, QLatin1String(labelName));
            // Under the total, ending where it ends: the columns beside it hold the other totals.
            label->SetBounds(total->Left() + total->Width() - 150, total->Top() + 16, 150, 17);
            label->SetAutoSize(false);
            label->SetAlignment(taRightJustify);
            // Makes room for the second line but never shrinks the band: with the total at 3 the
            // label ends at 36 and the band is at least 38 high.
            band->SetHeight(std::max(band->Height(), total->Top() + 16 + 19));
            label->OnPrint = [this](TQRPrintable *Sender, QString &Value) { JobAreaPrintHook(Sender, Value); };
        }
        // Only a starting text; the hook replaces it with the tally when the label prints.
        label->SetCaption(TJobAreaTally::Caption(0));
    }
}

void TWorkMethReps::JobAreaPrintHook(TQRPrintable *Sender, QString &Value)
{
    TQRCustomBand *band = Sender ? Sender->Parent() : nullptr;
    // Every printed item of the report passes here: only the operation footers and the summary matter.
    if (!band || (band->Name() != QLatin1String("Footer") && band->Name() != QLatin1String("Summary")))
        return;
    TDataSet *data = band->Report() ? band->Report()->DataSet() : nullptr;
    // Printing the operation's name in its footer is the signal that an operation has ended, and
    // its area is added to the tally here. The label below reads that tally, so the name has to
    // print before the label in the same band.
    if (auto *field = dynamic_cast<TQRDBText *>(Sender);
        field && band->Name() == QLatin1String("Footer") &&
        field->DataField().compare(QLatin1String("Operation"), Qt::CaseInsensitive) == 0 && data && !data->IsEmpty()) {
        const int last = EndingRow(data);
        JobAreas.AddOperation(data, last);
        // The footer names the operation that ends, not the next one.
        Value = data->ValueAt(last, data->FieldByName(QStringLiteral("Operation"))).toString();
        return;
    }
    // The operation label shows the area of the operation just added, the summary label that of
    // the report so far, which is complete by the time the summary prints.
    if (Sender->Name() == QLatin1String("lblTotalJobAreaOp"))
        Value = TJobAreaTally::Caption(JobAreas.Operation());
    else if (Sender->Name() == QLatin1String("lblTotalJobAreaReport"))
        Value = TJobAreaTally::Caption(JobAreas.Report());
}

namespace MachineryReportForms {

void ShowWorkMethodReports(bool CropMenu)
{
    // Declared outside the block so that it lives through the modal display, while the busy cursor
    // covers only the building of the form.
    std::unique_ptr<TWorkMethReps> form;
    {
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
        form = T_ReportSelector::Create<TWorkMethReps>(CropMenu, QApplication::activeWindow());
    }
    KeyForms::ShowModal(form.get());
}

void ShowOpsByPdkCropReport(const QString &Suffix, const QString &SQL, bool Full)
{
    // Reached from Generate when BuildRun marks the run as a listing.
    PreviewListing<TOpsByPdkForm2>(Suffix, SQL, Full);
}

} // namespace MachineryReportForms
