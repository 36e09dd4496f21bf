/*
 * Builds two harvest listings grouped by destination, and runs the dialog that picks one of five
 * harvest reports. A listing lays out its bands from a column table; while it prints, the band
 * handlers feed each accepted row's quantity into a destination total and a report total, which
 * the footers then show. The dialog turns its choices into a caption suffix and a query: the first
 * three entries go to the standard report, the last two to ShowDestinationListing. There the
 * caption, the optional summary style, the query text and the filter are all set before the query
 * is opened and previewed, and the query is closed afterwards.
 */
#include "vek/cropreports/forms/HarvestReportForms.h"

#include "lib/ovcont/DatePanel.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/cropreports/CottonReports.h"
#include "vek/cropreports/forms/ListingText.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"
#include "vek/reports/StandardReports.h"
#include "vek/reports/forms/StdReport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>

#include <algorithm>
#include <span>

using ListingText::Bold;

namespace {

// Applied to every column marked Number, so prices get thousands separators and two decimals just
// as quantities do.
const QString Quantity = QStringLiteral("#,##0.00");

// The fixed top of 3 matches Sum, so captions and totals on a footer stand on one line.
TQRLabel *Label(TQRCustomBand *Band, const QString &Name, const QString &Caption, int Left, int Width)
{
    return T_StdListingForm::AddLabel(Band, Name, Caption, Left, 3, Width);
}

// The component name is the band's name plus the field's, which keeps names apart when one field
// is on two bands. A mask also right-justifies the text, so pass one here only for figures.
TQRDBText *Field(TQRCustomBand *Band, const QString &Name, int Left, int Width, const QString &Mask = {})
{
    TQRDBText *t = T_StdListingForm::AddDBText(Band, Band->Name() + Name, Name, Left, 1, Width);
    if (!Mask.isEmpty()) {
        t->SetMask(Mask);
        t->SetAlignment(taRightJustify);
    }
    return t;
}

// The reset after printing lets the same expression serve each group in turn: with quantities 10
// and 20 in one group and 5 in the next, the footers show 30 and 5, where without it the second
// would show 35.
TQRExpr *Sum(TQRCustomBand *Band, const QString &Name, const QString &Expression, int Left, int Width)
{
    auto *e = new TQRExpr(Band, Band->Name() + Name);
    e->SetBounds(Left, 3, Width, 17);
    e->SetExpression(Expression);
    e->SetMask(Quantity);
    e->SetAlignment(taRightJustify);
    e->SetResetAfterPrint(true);
    Bold(e);
    return e;
}

// Field is both the dataset field to print and part of the control names; Number right-justifies
// the heading and gives the value the Quantity mask.
struct TColumn {
    const char *Heading, *Field;
    int Width;
    bool Number;
};

// Left to right; Price only by class.
const TColumn CropColumns[] = {{"Delivery #", "Receipt", 60, false}, {"Date ", "TheDate", 62, false},
                               {"Farm", "Farm", 90, false},         {"Paddock", "Pdk", 90, false},
                               {"Class ", "Class", 55, false},      {"Quantity", "TotUnits", 70, true},
                               {"", "Units", 40, false},            {"Season", "Year", 45, false},
                               {"Variety", "Variety", 90, false}};
// The inner group's own field is left out, as its header shows it: no Crop column by crop, no
// Class column by class. With the gap of 5 after each column both tables come to 647 (602 + 9 * 5
// and 597 + 10 * 5), so widening one column means narrowing another to keep that width.
const TColumn ClassColumns[] = {{"Delivery #", "Receipt", 55, false}, {"Date ", "TheDate", 62, false},
                                {"Farm", "Farm", 75, false},         {"Paddock", "Pdk", 75, false},
                                {"Variety", "Variety", 70, false},   {"Crop", "Crop", 65, false},
                                {"Quantity", "TotUnits", 65, true},  {"", "Units", 35, false},
                                {"Season", "Year", 40, false},       {"Price", "Price", 55, true}};

} // namespace

// ---- The destination listings

THarvestDestinationListing::THarvestDestinationListing(const QString &Caption, bool ByClass)
    : T_StdListingForm(Caption), FByClass(ByClass)
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    // A row must match the chosen items and belong to an included farm. This takes effect only
    // while the query is filtered, which ShowDestinationListing switches on before opening it.
    Qry->OnFilterRecord = [](TDataSet *DataSet, bool &Accept) {
        Accept = ReportSelections::FilterRecordBySelections(DataSet, QStringLiteral("Variety;Crop;Year;Destination")) &&
                 FarmFilterServices::IsFarmIncluded(ListingText::Str(DataSet, QStringLiteral("Farm")));
    };
}

void THarvestDestinationListing::FormCreate()
{
    T_StdListingForm::FormCreate();
    DisableBusinessUnitGroup();

    // The destination, then the crop or harvest class.
    QRGroup2->SetExpression(QStringLiteral("Destination"));
    Bold(Label(QRGroup2, QStringLiteral("lblDestinationHead"), QStringLiteral("Destination :"), 0, 80));
    TQRDBText *destination = Field(QRGroup2, QStringLiteral("Destination"), 85, 400);
    destination->SetTop(3);
    Bold(destination);
    const QString inner = FByClass ? QStringLiteral("Class") : QStringLiteral("Crop");
    PdkGroup->SetExpression(inner);
    QRLabel22->SetEnabled(false);
    Bold(Label(PdkGroup, QStringLiteral("lblInnerHead"), FByClass ? QStringLiteral("Harvest Class :") : QStringLiteral("Crop :"),
               10, 90));
    TQRDBText *innerName = Field(PdkGroup, inner, 105, 300);
    innerName->SetTop(3);
    Bold(innerName);

    // The loop notes where the totals must stand. By crop, TotUnits starts at 382 and is 70 wide,
    // so its total, 100 wide, starts at 352 and both end at 452; the extra width to the left
    // leaves room for larger sums. priceLeft stays 0 by crop, where no revenue is printed.
    int x = 0, quantityLeft = 0, unitsLeft = 0, priceLeft = 0;
    const auto columns = FByClass ? std::span<const TColumn>(ClassColumns) : std::span<const TColumn>(CropColumns);
    for (const TColumn &c : columns) {
        TQRLabel *h = Label(ColHead, QStringLiteral("hd") + QLatin1String(c.Field), QLatin1String(c.Heading), x, c.Width);
        Bold(h);
        if (c.Number)
            h->SetAlignment(taRightJustify);
        TQRDBText *t = Field(Details, QLatin1String(c.Field), x, c.Width, c.Number ? Quantity : QString());
        // The date mask is set here and not passed to Field, which would right-justify the date.
        if (QLatin1String(c.Field) == QLatin1String("TheDate"))
            t->SetMask(SysUtils::FormatSettings().ShortDateFormat);
        // Totals end where their column ends.
        if (QLatin1String(c.Field) == QLatin1String("TotUnits"))
            quantityLeft = x + c.Width - 100;
        if (QLatin1String(c.Field) == QLatin1String("Units"))
            unitsLeft = x;
        if (QLatin1String(c.Field) == QLatin1String("Price"))
            priceLeft = x + c.Width - 100;
        x += c.Width + 5;
    }
    Details->SetHeight(16);

    // The inner group's totals in the group's own unit.
    QRLabel21->SetCaption(QString());
    QRLabel23->SetCaption(QString());
    // With quantityLeft at 352 or 397 the width is 170 for both tables.
    lblInnerTotals = Label(PdkFooter, QStringLiteral("lblInnerTotals"),
                           FByClass ? QStringLiteral("Total Quantity and Revenue:") : QStringLiteral("Totals:"), 10,
                           std::min(170, quantityLeft + 40));
    Bold(lblInnerTotals);
    // Adds TotUnits as it stands, with no conversion, so it counts on the rows of one inner group
    // sharing a unit. The wider totals go through FDestination and FReport instead.
    Sum(PdkFooter, QStringLiteral("SumQuantity"), QStringLiteral("Sum(TotUnits)"), quantityLeft, 100);
    // A footer prints once the next group's first row is current: its unit and group are those of the last row
    // printed.
    lblInnerUnit = Label(PdkFooter, QStringLiteral("lblInnerUnit"), QString(), unitsLeft, 40);
    lblInnerGroup = Label(PdkFooter, QStringLiteral("lblInnerGroup"), QString(), unitsLeft + 45, 150);
    Bold(lblInnerUnit);
    Bold(lblInnerGroup);

    // The destination's and the report's quantities in one common unit.
    Bold(Label(Footer, QStringLiteral("lblDestinationCaption"), QStringLiteral("Destination Total :"), 0, 150));
    lblDestinationTotal = Label(Footer, QStringLiteral("lblDestinationTotal"), QString(), quantityLeft, 100);
    lblDestinationTotal->SetAlignment(taRightJustify);
    lblDestinationUnit = Label(Footer, QStringLiteral("lblDestinationUnit"), QString(), unitsLeft, 40);
    Summary->SetEnabled(true);
    Total->SetCaption(QStringLiteral("Report Total :"));
    Bold(Total);
    lblReportTotal = Label(Summary, QStringLiteral("lblReportTotal"), QString(), quantityLeft, 100);
    lblReportTotal->SetAlignment(taRightJustify);
    lblReportUnit = Label(Summary, QStringLiteral("lblReportUnit"), QString(), unitsLeft, 40);
    for (TQRLabel *l : {lblDestinationTotal, lblDestinationUnit, lblReportTotal, lblReportUnit})
        Bold(l);
    // Revenue is multiplied out row by row and then added, so no unit conversion is involved at
    // any level. Each band has its own expression, which restarts when that band has printed.
    if (FByClass)
        for (TQRCustomBand *band : {static_cast<TQRCustomBand *>(PdkFooter), static_cast<TQRCustomBand *>(Footer),
                                    static_cast<TQRCustomBand *>(Summary)})
            Sum(band, QStringLiteral("SumRevenue"), QStringLiteral("Sum(TotUnits * Price)"), priceLeft, 100);

    // The note under every page once a quantity could not be converted.
    PageFooter->SetHeight(40);
    // The label is also the flag for a failed conversion: QRStartReport disables it, the record
    // handler enables it, and the summary reads it to decide what to show.
    lblNote = Label(PageFooter, QStringLiteral("lblNote"),
                    QStringLiteral("* = Unable to convert all Harvest quantities to a base Unit"), 0, 400);
    lblNote->SetTop(22);

    // The total restarts with each destination, in a unit derived from that of the row current at
    // the group's header. The previous destination's footer has to print before this, or its total
    // would be lost.
    QRGroup2->BeforePrint = [this](TQRCustomBand *, bool &) {
        FDestination.Start(Units::GetLargestStandardUnitOfType(ListingText::Int(Qry, QStringLiteral("HarvestUnit"))));
    };
    // Runs for each record, in the summary style too, and is the only place that feeds the two
    // common-unit totals.
    Details->BeforePrint = [this](TQRCustomBand *, bool &) {
        const int unit = ListingText::Int(Qry, QStringLiteral("HarvestUnit"));
        const double quantity = ListingText::Float(Qry, QStringLiteral("TotUnits"));
        FDestination.Add(unit, quantity);
        // Kept for the inner footer: when Wheat is followed by Barley, the query already stands on
        // Barley as the Wheat footer prints, and reading the fields there would name the wrong
        // crop.
        lblInnerUnit->SetCaption(ListingText::Str(Qry, QStringLiteral("Units")));
        lblInnerGroup->SetCaption(ListingText::Str(Qry, FByClass ? QStringLiteral("Class") : QStringLiteral("Crop")));
        // After the first quantity that cannot be converted, the report total takes no more rows.
        // The destination total is fed regardless, so other destinations can still show theirs.
        if (!lblNote->Enabled()) {
            FReport.Add(unit, quantity);
            if (!FReport.Convertible())
                lblNote->SetEnabled(true);
        }
    };
    Footer->BeforePrint = [this](TQRCustomBand *, bool &) {
        lblDestinationTotal->SetCaption(FDestination.Text());
        lblDestinationUnit->SetCaption(FDestination.UnitName());
    };
    Summary->BeforePrint = [this](TQRCustomBand *, bool &) {
        // Once the note is on, FReport holds only part of the rows, so the text of a fresh,
        // unstarted total is shown in its place and the unit is left blank.
        lblReportTotal->SetCaption(lblNote->Enabled() ? HarvestReports::TCommonUnitTotal().Text() : FReport.Text());
        lblReportUnit->SetCaption(lblNote->Enabled() ? QString() : FReport.UnitName());
    };
}

// Clears what an earlier run of the same form left behind. The note must go off as well, since
// while it is enabled the record handler adds nothing to FReport.
void THarvestDestinationListing::QRStartReport()
{
    T_StdListingForm::QRStartReport();
    FReport.Start(HarvestReports::ReportDisplayUnit());
    // Only a placeholder unit; the first destination header starts the total again with a real
    // one.
    FDestination.Start(-1);
    lblNote->SetEnabled(false);
}

// Reduces the listing to its footers. Call it after FormCreate, because it hides just the controls
// that exist by then, and before the preview.
void THarvestDestinationListing::SetSummaryStyle()
{
    PdkGroup->SetHeight(1);
    // With the header's text hidden, lblInnerGroup in the footer is what names the crop or class
    // on each line.
    for (TQRPrintable *p : PdkGroup->Printables())
        p->SetEnabled(false);
    PdkFooter->Frame().DrawTop = false;
    lblInnerTotals->SetEnabled(false);
    // The band is flattened, not disabled, because its BeforePrint handler still has to add up the
    // quantities and note the unit and group for the footer.
    Details->SetHeight(0);
    for (TQRPrintable *p : Details->Printables())
        p->SetEnabled(false);
}

THarvestRepForm3::THarvestRepForm3()
    : THarvestDestinationListing(QStringLiteral("Harvest Summary Report : Listed By Destinations & Crops"), false)
{
}

// True groups each destination's rows by Class, uses the columns with Price and adds the revenue
// totals.
THarvestRepForm5::THarvestRepForm5()
    : THarvestDestinationListing(QStringLiteral("Harvest Summary Report : Listed By Destinations & Harvest Classes"), true)
{
}

// ---- The selector

namespace {

// Destinations decides what step 2 offers: harvest destinations if true, monitoring items if
// false. Story may hold one %s, which is replaced by the user's word for a paddock.
struct TEntryText {
    const char *Caption;
    bool Destinations;
    const char *Story;
};

// The row order is the order in the combo box, and its index goes unchanged to ReportSQL and to
// the switch over the he... values in btDoItClick. Reorder or insert rows only together with
// those.
const TEntryText EntryTexts[] = {
    {"Harvest Deliveries : Grouped By Crops", false,
     "This report lists harvest deliveries showing harvest monitoring items The report groups records by crops. "},
    {"Harvest Deliveries : Grouped By Grades", false,
     "This report lists harvest deliveries showing harvest monitoring items The report groups records by crop grades "
     "or classes. "},
    {"Harvest Deliveries : Grouped By Paddocks", false,
     "This report lists harvest deliveries showing harvest monitoring items The report groups records by their "
     "originating %s. "},
    {"Harvest Deliveries : Grouped By Destinations", true,
     "This report lists harvest deliveries. The report groups records by harvest destinations. "},
    {"Harvest Deliveries : Grouped By Destination/Grade", true,
     "This report lists harvest deliveries. The report groups records by harvest destinations then by harvest class. "},
};

} // namespace

THarvestReportsForm::THarvestReportsForm(QWidget *Parent) : T_ReportSelector(Parent)
{
    setObjectName(QStringLiteral("HarvestReportsForm"));
    setWindowTitle(QStringLiteral("Harvest Reports"));
    SelectorKind = 0;
    for (const TEntryText &e : EntryTexts)
        cbReportList->addItem(QLatin1String(e.Caption));
}

void THarvestReportsForm::FormCreate()
{
    T_ReportSelector::FormCreate();
    // The base set-up starts every selector at paddocks.
    SelectorKind = 0;
    chkClientGrouping->hide();
    FReady = true;
}

void THarvestReportsForm::FormShow()
{
    T_ReportSelector::FormShow();
    cbReportList->setCurrentIndex(0);
    // Called directly because setting the index to 0 sends no change signal when it is 0 already.
    // A second call does no harm: PrepareSelections leaves step 2 alone while its kind is the
    // same.
    cbReportListChange();
}

void THarvestReportsForm::cbReportListChange()
{
    // An index of -1, when nothing is selected, is treated as the first entry.
    const int entry = std::clamp(cbReportList->currentIndex(), 0, int(std::size(EntryTexts)) - 1);
    const TEntryText &e = EntryTexts[entry];
    FullorSummary->show();
    grpSelect_1->setTitle(e.Destinations ? QStringLiteral("Step &2 Select Harvest Destinations ")
                                         : QStringLiteral("Step &2 Select Monitoring Items "));
    // Until the window is visible only the texts are set, and the lists are not loaded from here.
    if (isVisible())
        PrepareSelections(true, false);
    TheStory->setText(SysUtils::Format(QLatin1String(e.Story), {Global::FarmPaddockTermsLower().Paddock}));
    T_ReportSelector::cbReportListChange();
}

// FLoaded records what step 2 holds: negative for nothing yet, 0 for monitoring items, 1 for
// destinations. Going from the first entry to the third keeps kind 0 and returns early; going on
// to the fourth gives 1 and refills the list.
void THarvestReportsForm::PrepareSelections(bool Reload, bool Second)
{
    // The crops and varieties are filled once; a change of report only reloads step 2, and only when its kind
    // changes, so that the chosen items stay chosen.
    if (FLoaded < 0)
        T_ReportSelector::PrepareSelections(Reload, Second);
    if (!Reload)
        return;
    const int kind = EntryTexts[std::clamp(cbReportList->currentIndex(), 0, int(std::size(EntryTexts)) - 1)].Destinations;
    if (kind == FLoaded)
        return;
    if (kind)
        FillHarvestDestinations(true, true);
    else {
        AvailableItems->clear();
        dBLists::FillObjectFromSQLEx(AvailableItems,
                                     QStringLiteral("SELECT Item, HarvMonID FROM HarvMonMaster ORDER BY Item"),
                                     QStringLiteral("Item"), QStringLiteral("HarvMonID"), 0);
    }
    // Set only after the fill, so that if filling throws, the next call tries again.
    FLoaded = kind;
}

void THarvestReportsForm::ArrangeSelectionControls()
{
    T_ReportSelector::ArrangeSelectionControls();
    if (!FReady)
        return; // the base's design is still being made
    grpSelect_2->setTitle(QStringLiteral("Step &3 : Crop Selection "));
}

void THarvestReportsForm::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    Global::BeginBusyCursor();
    // Restores the cursor on every way out, including an exception from the query or the report.
    const auto lower = qScopeGuard([] { Global::ResetBusyCursor(); });
    QString season;
    GetSelections(season);
    const bool dates = UsesTwoDates(), full = FullorSummary->ItemIndex() == 0;
    const TDateTime from = DatePanel1->FromDate(), to = DatePanel1->ToDate();
    const int entry = cbReportList->currentIndex();
    const QString suffix = CottonReports::Suffix(season, dates, from, to);
    const QString sql = HarvestReports::ReportSQL(entry, dates, from, to);
    using namespace HarvestReports;
    switch (entry) {
    case heByCrops:
    case heByGrades:
    case heByPaddocks:
        // The chosen monitoring items reach the standard report through these options and not
        // through its arguments, so they must be set before it is shown.
        StandardReports::SetStdReportOptions(ReportSelections::SelectedItems().ToStringList(), true,
                                             QStringLiteral("harvmonmaster"), MonitoringMask, QString(), WeightedMeanExpr,
                                             WeightedMeanExpr, QString());
        // Destination is not among the filter fields here, unlike in the destination listings,
        // because step 2 offers monitoring items for these entries.
        StdReport::ShowStandardReport(StandardReportName(entry), QStringLiteral("Variety;Crop;Year"), sql, suffix, full,
                                      StandardReports::sroNone | StandardReports::sroBuildColumns);
        break;
    case heByDestinations: HarvestReportForms::ShowHarvestByDestinationCropReport(suffix, sql, full); break;
    case heByDestinationGrades: HarvestReportForms::ShowHarvestByDestinationClassReport(suffix, sql, full); break;
    default: break;
    }
}

namespace HarvestReportForms {

namespace {

// Form stays the caller's. Preview must not return before the user has finished with it, because
// the query is closed on leaving and the caller then frees the form.
void ShowDestinationListing(THarvestDestinationListing *Form, const QString &Suffix, const QString &SQL, bool Full)
{
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
    // The suffix "9999" is left off. Any other is added to the form's caption first, and the
    // printed title is then copied from it so that the two agree.
    if (Suffix != QLatin1String("9999")) {
        Form->SetCaption(Form->Caption() + QLatin1Char(' ') + Suffix);
        Form->QRTitle->SetCaption(Form->Caption());
    }
    if (!Full)
        Form->SetSummaryStyle();
    Form->Qry->SetSQL(SQL);
    // Switched on before opening, so that the selections and the farm filter apply from the first
    // row.
    Form->Qry->SetFiltered(true);
    // Declared before the open, so the filter is switched off and the query closed even if opening
    // fails.
    const auto close = qScopeGuard([&] {
        Form->Qry->SetFiltered(false);
        Form->Qry->Close();
    });
    dbUtil::SafeOpenDataset(Form->Qry, dbUtil::ooReRaise);
    // The busy cursor ends here so that it does not stay on during the preview. The guard above
    // serves the case where opening throws; on the normal path it resets the cursor once more.
    Global::ResetBusyCursor();
    Form->QR.Preview();
}

} // namespace

void ShowHarvestReports()
{
    auto form = T_ReportSelector::Create<THarvestReportsForm>(QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

// The local form owns the report and lives until ShowDestinationListing returns, which is after
// the preview.
void ShowHarvestByDestinationCropReport(const QString &Suffix, const QString &SQL, bool Full)
{
    auto form = T_StdListingForm::Create<THarvestRepForm3>();
    ShowDestinationListing(form.get(), Suffix, SQL, Full);
}

void ShowHarvestByDestinationClassReport(const QString &Suffix, const QString &SQL, bool Full)
{
    auto form = T_StdListingForm::Create<THarvestRepForm5>();
    ShowDestinationListing(form.get(), Suffix, SQL, Full);
}

} // namespace HarvestReportForms
