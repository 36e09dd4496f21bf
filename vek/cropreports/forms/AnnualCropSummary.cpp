/*
 * Prints operations, costs, income and yield crop by crop for the areas and items held in
 * ReportSelections, and can instead gather differences between the detail rows and the stored crop
 * statistics into a text file. ShowAnnualCropSummaryReport sets the options, calls Setup once to
 * shape the layout, then previews the report or prepares its pages unseen. WriteBands drives the
 * run: it walks the selected areas by index, nesting farm and season, paddock, crop and section,
 * and calls a BeforePrint method to fill each band. The section queries share Qry, which
 * infoBeforePrint advances row by row while adding to running sums. The footers read those sums,
 * so the rows must be consumed before a footer is filled.
 */
#include "vek/cropreports/forms/AnnualCropSummary.h"

#include "lib/ovdata/ovData.h"
#include "platform/report/QRPreview.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/LogViewer.h"
#include "vek/base/VekMessage.h"
#include "vek/cropreports/AnnualFooter.h"
#include "vek/cropreports/AnnualSections.h"
#include "vek/cropreports/AnnualSummary.h"
#include "vek/db/BrowseQueries.h"
#include "vek/db/BulkTables.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/GlobalText.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/db/WaterUse.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/records/PABR.h"
#include "vek/records/VineRows.h"
#include "vek/reports/ReportSelections.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QScopeGuard>
#include <QWidget>

#include <cmath>

using namespace CropSections;
using AnnualSections::opChemicals;
using AnnualSections::opHarvest;

namespace {

// The alternate row colour for shaded jobs. infoBeforePrint compares the band's present colour
// with this value to choose the next one.
const QColor MoneyGreen(0xC0, 0xDC, 0xC0);
// These entries run parallel to HeadingNames, kHeadingLeft, kHeadingWidth, ColHeadings and
// FHeadingShown: index 4 is Cost/Ha in each of them. Setup and HideFinancials address columns by
// bare index, so inserting or reordering a heading means changing the numbers used there as well.
const char *const Headings[9] = {"Date", "Area", "Item", "Rate or Yield", "Cost/Ha", "Unit Cost or Price",
                                 "Total Costs", "Total Income", "Cost/Vine"};
const char *const HeadingNames[9] = {"chDate", "chArea", "chItem", "chRate", "cost2", "cost1", "cost4", "cost5",
                                     "lblCostPerVine1"};
// Left edges shared by the headings, the detail row and the footer figures, so a column moves as a
// whole when its constant changes.
constexpr int kDate = 0, kArea = 62, kItem = 112, kRate = 262, kUnit = 322, kCost = 372, kCostHa = 442,
              kTotCost = 512, kTotInc = 602, kVine = 660;
// Index order is not left-to-right order here: entry 4 (Cost/Ha) sits at 442, while entry 5 (Unit
// Cost or Price) sits at 372.
constexpr int kHeadingLeft[9] = {kDate, kArea, kItem, kRate, kCostHa, kCost, kTotCost, kTotInc, kVine};
// The rate heading reaches over the unit column beside it, which has none, so "Rate or Yield" prints whole.
constexpr int kHeadingWidth[9] = {60, 48, 148, kCost - kRate - 2, 68, 68, 88, 88, 56};

// Tag decides which layout switch affects the label: HideFinancials disables tag 1 in the footer
// bands, YieldOnlyLayout disables tag 2 in the crop footer, and labels left at 0 are outside both
// sweeps. A new footer figure needs the right tag, or it stays visible in a layout that should not
// show it.
TQRLabel *Text(TQRCustomBand *Band, const QString &Name, const QString &Caption, int Left, int Top, int Width,
               bool Right = false, int Tag = 0)
{
    TQRLabel *l = T_StdListingForm::AddLabel(Band, Name, Caption, Left, Top, Width);
    if (Right)
        l->SetAlignment(taRightJustify);
    l->SetTag(Tag);
    return l;
}

void Bold(TQRPrintable *P)
{
    // Font() is copied, changed and set again, so the label's family and size are kept.
    QFont f = P->Font();
    f.setBold(true);
    P->SetFont(f);
}

// A null Row, an absent column and a null value read as 0 alike, so the caller cannot tell "not
// recorded" from zero. Where that difference matters, as with TheDate or SprayID, infoBeforePrint
// asks IsNull first.
double Float(TDataSet *Row, const QString &Name)
{
    TField *f = Row ? Row->FindField(Name) : nullptr;
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

// An absent column counts as null, which lets one row routine serve section queries with differing
// columns. Unlike Float, this needs a Row that exists.
bool IsNull(TDataSet *Row, const QString &Name)
{
    TField *f = Row->FindField(Name);
    return !f || f->IsNull();
}

// Reads columns that may arrive as text: string and memo fields are parsed, with 0 for text that
// is not a number, and other types go through AsFloat. infoBeforePrint uses it for Rate, Cost,
// CostPerHa and IncomePerHa.
double AsNumber(TDataSet *Row, const QString &Name)
{
    TField *f = Row->FindField(Name);
    if (!f || f->IsNull())
        return 0;
    if (f->DataType() == ftString || f->DataType() == ftMemo)
        return Global::SafeStrToFloat(f->AsString(), 0);
    return f->AsFloat();
}

QString F2(double Value)
{
    return SysUtils::Format(QStringLiteral("%.2f"), {Value});
}

// A figure in a unit caption format ("%s / ha / mm"); the figure alone where the format is not known.
QString InFormat(const QString &Format, const QString &Figure)
{
    return Format.isEmpty() ? Figure : SysUtils::Format(Format, {Figure});
}

// Used for the text keys, such as season and crop code, that are put into SQL; numeric ids are
// inserted bare.
QString Quoted(const QString &Text)
{
    return dbUtil::QuoteSQLString(Text);
}

} // namespace

namespace AnnualCropSummary {

QString DiscrepancyFile()
{
    // The same file name is spelled out again where ShowAnnualCropSummaryReport builds its
    // DiscrepancyNote, so a change here must be made there too, or the message will name another
    // file.
    return QDir(Global::GetUserPath()).filePath(QStringLiteral("ACSResults.txt"));
}

} // namespace AnnualCropSummary

// Builds the full layout with each optional part present, since the options are not known yet.
// Setup later hides, collapses or moves parts, and works by tag, heading index and the positions
// set here.
TAnnualCropSummaryRep::TAnnualCropSummaryRep() : T_StdListingForm(QStringLiteral("Annual Crop Summary Report"))
{
    QR.SetOrientation(poPortrait);
    QR.SetDataSet(nullptr);
    // The inherited bands are switched off because WriteBands prints this form's own bands in its
    // own order, with no dataset attached to the report to drive them.
    for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(Details), static_cast<TQRCustomBand *>(PdkFooter),
                             static_cast<TQRCustomBand *>(Footer), static_cast<TQRCustomBand *>(Summary),
                             static_cast<TQRCustomBand *>(QRGroup2), static_cast<TQRCustomBand *>(PdkGroup),
                             static_cast<TQRCustomBand *>(ProjectFooter)})
        b->SetEnabled(false);
    ColHead->SetHeight(18);
    for (int i = 0; i < 9; ++i) {
        // Headings from index 4 on are right-aligned so that they stand over their right-aligned
        // figures.
        ColHeadings[i] = Text(ColHead, QLatin1String(HeadingNames[i]), QLatin1String(Headings[i]), kHeadingLeft[i], 1,
                              kHeadingWidth[i], i >= 4);
        Bold(ColHeadings[i]);
    }

    // The bands from here to info are filled and printed one at a time by WriteBands, so the order
    // in which they are created does not set the order on the page.
    grpFarm = new TQRBand(&QR, rbSubDetail, QStringLiteral("grpFarm"));
    grpFarm->SetHeight(22);
    Text(grpFarm, QStringLiteral("lblFarmCaption"), QStringLiteral("Farm :"), 0, 3, 45);
    lblfarm = Text(grpFarm, QStringLiteral("lblfarm"), QString(), 50, 3, 300);
    Bold(lblfarm);
    Text(grpFarm, QStringLiteral("lblYearCaption"), QStringLiteral("Season :"), 400, 3, 55);
    lblyear = Text(grpFarm, QStringLiteral("lblyear"), QString(), 460, 3, 100);
    Bold(lblyear);

    grpPdk = new TQRBand(&QR, rbSubDetail, QStringLiteral("grpPdk"));
    grpPdk->SetHeight(22);
    grpPdk->Frame().DrawTop = true;
    Text(grpPdk, QStringLiteral("lblPdkCaption"), QStringLiteral("Paddock :"), 0, 3, 60);
    lblpdkhdr = Text(grpPdk, QStringLiteral("lblpdkhdr"), QString(), 65, 3, 300);
    Bold(lblpdkhdr);

    grpCrop = new TQRBand(&QR, rbSubDetail, QStringLiteral("grpCrop"));
    grpCrop->SetHeight(22);
    lblCropHdr = Text(grpCrop, QStringLiteral("lblCropHdr"), QString(), 10, 3, 380);
    Bold(lblCropHdr);
    Text(grpCrop, QStringLiteral("lblTotalArea"), QStringLiteral("Total Area:"), 420, 3, 70);
    QRDBText1 = Text(grpCrop, QStringLiteral("QRDBText1"), QString(), 492, 3, 120);

    grpOp = new TQRBand(&QR, rbSubDetail, QStringLiteral("grpOp"));
    grpOp->SetHeight(20);
    lblop = Text(grpOp, QStringLiteral("lblop"), QString(), 0, 2, 400);
    Bold(lblop);

    grpOpType = new TQRBand(&QR, rbSubDetail, QStringLiteral("grpOpType"));
    grpOpType->SetHeight(18);
    lbloptype = Text(grpOpType, QStringLiteral("lbloptype"), QString(), 10, 1, 400);
    QFont italic = lbloptype->Font();
    italic.setItalic(true);
    lbloptype->SetFont(italic);

    info = new TQRBand(&QR, rbSubDetail, QStringLiteral("info"));
    info->SetHeight(17);
    lbldate = Text(info, QStringLiteral("lbldate"), QString(), kDate, 1, 60);
    lblarea = Text(info, QStringLiteral("lblarea"), QString(), kArea, 1, 48, true);
    lblitem = Text(info, QStringLiteral("lblitem"), QString(), kItem, 1, 148);
    lblrate = Text(info, QStringLiteral("lblrate"), QString(), kRate, 1, 58, true);
    lblunit = Text(info, QStringLiteral("lblunit"), QString(), kUnit, 1, 48);
    lblcost = Text(info, QStringLiteral("lblcost"), QString(), kCost, 1, 68, true);
    lblcostha = Text(info, QStringLiteral("lblcostha"), QString(), kCostHa, 1, 68, true);
    lbltotcost = Text(info, QStringLiteral("lbltotcost"), QString(), kTotCost, 1, 88, true);
    lbltotinc = Text(info, QStringLiteral("lbltotinc"), QString(), kTotInc, 1, 56, true);
    lblCostPerVine2 = Text(info, QStringLiteral("lblCostPerVine2"), QString(), kVine, 1, 56, true);
    lblBand = Text(info, QStringLiteral("lblBand"), QStringLiteral("Band%:"), kItem + 150, 1, 60);
    lblconfig = Text(info, QStringLiteral("lblconfig"), QStringLiteral("Conf%:"), kItem + 150, 1, 60);
    // Both captions here are placeholders. infoBeforePrint writes the real text and enables the
    // pair just for spray rows that need it.
    lblBand->SetEnabled(false);
    lblconfig->SetEnabled(false);

    SubItemFooter = new TQRBand(&QR, rbGroupFooter, QStringLiteral("SubItemFooter"));
    SubItemFooter->SetHeight(18);
    SubItemFooter->Frame().DrawTop = true;
    lblFootTotalsCaption = Text(SubItemFooter, QStringLiteral("lblFootTotals"), QStringLiteral("Totals :"), 10, 2, 50, false, 1);
    lblfootoptype = Text(SubItemFooter, QStringLiteral("lblfootoptype"), QString(), 62, 2, 200, false, 1);
    // Has no tag, unlike its neighbours, so the harvest yield total survives HideFinancials.
    // grpOpTypeBeforePrint switches it on or off for each section.
    lblfootTotYield = Text(SubItemFooter, QStringLiteral("lblfootTotYield"), QString(), kRate, 2, 58, true);
    lblfootcostha = Text(SubItemFooter, QStringLiteral("lblfootcostha"), QString(), kCostHa, 2, 68, true, 1);
    lblfoottotcost = Text(SubItemFooter, QStringLiteral("lblfoottotcost"), QString(), kTotCost, 2, 88, true, 1);
    lblfoottotinc = Text(SubItemFooter, QStringLiteral("lblfoottotinc"), QString(), kTotInc, 2, 56, true, 1);
    lblCostPerVine3 = Text(SubItemFooter, QStringLiteral("lblCostPerVine3"), QString(), kVine, 2, 56, true);

    ChildBand1 = new TQRChildBand(&QR, QStringLiteral("ChildBand1"));
    // Being a child of SubItemFooter, this band prints along with it. WriteBands therefore enables
    // or disables it before printing the parent and does not print it by itself.
    ChildBand1->SetParentBand(SubItemFooter);
    ChildBand1->SetHeight(18);
    ChildBand1->Frame().DrawTop = true;
    lblOpTotalsCaption = Text(ChildBand1, QStringLiteral("lblOpTotals"), QStringLiteral("Totals :"), 0, 2, 50, false, 1);
    lblfootop = Text(ChildBand1, QStringLiteral("lblfootop"), QString(), 52, 2, 200, false, 1);
    Bold(lblfootop);
    lblopfootcostha = Text(ChildBand1, QStringLiteral("lblopfootcostha"), QString(), kCostHa, 2, 68, true, 1);
    lblopfoottotcost = Text(ChildBand1, QStringLiteral("lblopfoottotcost"), QString(), kTotCost, 2, 88, true, 1);
    lblopfoottotinc = Text(ChildBand1, QStringLiteral("lblopfoottotinc"), QString(), kTotInc, 2, 56, true, 1);
    lblCostPerVine4 = Text(ChildBand1, QStringLiteral("lblCostPerVine4"), QString(), kVine, 2, 56, true);

    // The crop footer: the cost block on the left (tag 1), the water use and yield box on the right (tag 2).
    grpCropFooter = new TQRBand(&QR, rbGroupFooter, QStringLiteral("grpCropFooter"));
    grpCropFooter->Frame().DrawTop = true;
    // row and fig capture y by reference, so each "y += 16" moves whatever is created after it.
    // Both parts of a line must be created before y is advanced.
    int y = 3;
    const int cap = 0, costX = 250, netX = 330, boxX = 420;
    auto row = [&](const char *Name, const QString &Caption) { return Text(grpCropFooter, QLatin1String(Name), Caption, cap, y, 245, false, 1); };
    auto fig = [&](const char *Name, int Left) { return Text(grpCropFooter, QLatin1String(Name), QString(), Left, y, 78, true, 1); };
    Text(grpCropFooter, QStringLiteral("lblCropTotals"), QStringLiteral("Totals :"), cap, y, 50, false, 1);
    lblCropFoot = Text(grpCropFooter, QStringLiteral("lblCropFoot"), QString(), 52, y, 190, false, 1);
    Bold(lblCropFoot);
    lblFootCropTotcost = fig("lblFootCropTotcost", costX);
    lblFootCropTotinc = fig("lblFootCropTotinc", netX);
    lblCostPerVine5 = Text(grpCropFooter, QStringLiteral("lblCostPerVine5"), QString(), 170, y, 78, true);
    y += 16;
    lblOtherCostsAndIncome = row("lblOtherCostsAndIncome", QStringLiteral("Other Costs and Income:"));
    lblOther1 = fig("QRDBText2", costX);
    lblOtherIncome = fig("QRDBText3", netX);
    y += 16;
    lblFootCropInsLbl = row("lblFootCropInsLbl", QStringLiteral("Insurance charge:"));
    lblInsCost = fig("QRDBText4", costX);
    y += 16;
    row("lblCarried", QStringLiteral("Carried Costs from Prior Seasons:"));
    lblCarriedCosts = fig("QRDBText5", costX);
    y += 16;
    row("lblTotalCostsAndIncome", QStringLiteral("Total Costs and Income:"));
    lblFootCropTotcost2 = fig("lblFootCropTotcost2", costX);
    lblFootCropTotInc2 = fig("lblFootCropTotInc2", netX);
    y += 16;
    row("lblNet", QStringLiteral("Net Income or Loss:"));
    lblFootCropTotNet1 = fig("lblFootCropTotNet1", netX);
    y += 16;
    row("lblBreakdown", QStringLiteral("Breakdown by Areas: (Incl. Carried Costs)"));
    fig("lblCostsHead", costX)->SetCaption(QStringLiteral("Costs"));
    fig("lblNetHead", netX)->SetCaption(QStringLiteral("Net"));
    y += 16;
    row("lblPerCroppedArea", QStringLiteral("Costs and Net income per Ha (Cropped Area):"));
    lblfootCropCropcostha = fig("lblfootCropCropcostha", costX);
    lblfootCropCropNetha = fig("lblfootCropCropNetha", netX);
    y += 16;
    lblCropNetdperHu = row("lblCropNetdperHu", QString());
    lblCropCostdpHu = fig("lblCropCostdpHu", costX);
    lblCropNetdpHu = fig("lblCropNetdpHu", netX);
    y += 16;
    lblCropNetdperLintBale = row("lblCropNetdperLintBale", QString());
    lblCropCostdpLintBale = fig("lblCropCostdpLintBale", costX);
    lblCropNetdpLintBale = fig("lblCropNetdpLintBale", netX);
    // Lint bale figures are hidden to start with; CropFigures turns them on for a cotton crop when
    // financials are shown.
    for (TQRLabel *l : {lblCropNetdperLintBale, lblCropCostdpLintBale, lblCropNetdpLintBale})
        l->SetEnabled(false);
    y += 16;
    lblFootcropDiscrepancy = row("lblFootcropDiscrepancy", QStringLiteral("Discrepancies:"));
    lblfootCropDiscrepancycost = fig("lblfootCropDiscrepancycost", costX);
    lblfootCropDiscrepancyinc = fig("lblfootCropDiscrepancyinc", netX);
    y += 18;
    lblCropHarvMon = Text(grpCropFooter, QStringLiteral("lblCropHarvMon"), QStringLiteral("Crop Average Harvest Monitoring details"), cap, y, 300);
    Bold(lblCropHarvMon);
    HarvMondetails = new TQRMemo(grpCropFooter, QStringLiteral("HarvMondetails"));
    HarvMondetails->SetBounds(cap, y + 16, 200, 15);
    HarvMonValues = new TQRMemo(grpCropFooter, QStringLiteral("HarvMonValues"));
    HarvMonValues->SetBounds(cap + 210, y + 16, 80, 15);
    // A provisional height: y has reached 181 here, giving 185. HarvestMonitoring works out the
    // final height for each crop once it knows how many lines the memos hold.
    grpCropFooter->SetHeight(y + 4);

    // The box on the right has its own running position, b, used by boxRow and boxFig in the same
    // way that y is used on the left.
    int b = 3;
    auto boxRow = [&](const char *Name, const QString &Caption) {
        return Text(grpCropFooter, QLatin1String(Name), Caption, boxX + 4, b, 150, false, 2);
    };
    auto boxFig = [&](const char *Name) { return Text(grpCropFooter, QLatin1String(Name), QString(), boxX + 156, b, 140, false, 2); };
    lblWUEHeading = boxRow("lblWUEHeading", QStringLiteral("Water Use Efficiency and Potential Yield details"));
    lblWUEHeading->SetWidth(290);
    Bold(lblWUEHeading);
    b += 17;
    lblAvailCaption = boxRow("lblAvailCaption", QStringLiteral("Available Water :"));
    lblWUEAvail = boxFig("lblWUEAvail");
    b += 16;
    lbldperhapermm = boxRow("lbldperhapermm", QString());
    lblWUEDperhapermm = boxFig("lblWUEDperhapermm");
    b += 16;
    lblYieldCaption = boxRow("lblYieldCaption", QStringLiteral("Total Yield :"));
    lblCropYield = boxFig("lblCropYield");
    b += 16;
    lblYieldPerHaCaption = boxRow("lblYieldPerHaCaption", QStringLiteral("Total Yield / Ha :"));
    lblCropYieldperha = boxFig("lblCropYieldperha");
    b += 16;
    lblBreakEvenCaption = boxRow("lblBreakEvenCaption", QStringLiteral("Breakeven Yield / Ha :"));
    lblBreakEvenYieldperHa = boxFig("lblBreakEvenYieldperHa");
    b += 16;
    lblPotYield = boxRow("lblPotYield", QStringLiteral("Potential Yield :"));
    lblWUEPotYield = boxFig("lblWUEPotYield");
    b += 16;
    QRLabel19 = boxRow("QRLabel19", QStringLiteral("% of Potential Yield :"));
    lblWUEPercPotYield = boxFig("lblWUEPercPotYield");
    b += 16;
    lblWUECaption = boxRow("lblWUECaption", QStringLiteral("Water Use Efficiency :"));
    lblWUE = boxFig("lblWUE");
    b += 18;
    WUEShape1 = new TQRShape(grpCropFooter, QStringLiteral("WUEShape1"));
    // By now b is 150, so the frame runs from 1 to 151 and encloses the last row, which starts at
    // 132.
    WUEShape1->SetBounds(boxX, 1, 300, b);
    WUEShape1->SetShape(qrsRectangle);
    WUEShape1->SetTag(2);
    WUEShape2 = new TQRShape(grpCropFooter, QStringLiteral("WUEShape2"));
    WUEShape2->SetBounds(boxX, 18, 300, 1);
    WUEShape2->SetShape(qrsHorLine);
    WUEShape2->SetTag(2);
    // Takes the taller of the two halves: 185 from the cost block against 154 from the box, so
    // 185.
    grpCropFooter->SetHeight(std::max(grpCropFooter->Height(), b + 4));

    grpPdkFooter = new TQRBand(&QR, rbGroupFooter, QStringLiteral("grpPdkFooter"));
    grpPdkFooter->SetHeight(4);
    grpPdkFooter->Frame().DrawBottom = true;
    grpPdkFooterNotes = new TQRChildBand(&QR, QStringLiteral("grpPdkFooterNotes"));
    // Notes hang on the paddock footer as a child band, so they print after it when
    // grpPdkFooterNotesBeforePrint leaves them enabled.
    grpPdkFooterNotes->SetParentBand(grpPdkFooter);
    grpPdkFooterNotes->SetHeight(45);
    QRLabel27 = Text(grpPdkFooterNotes, QStringLiteral("QRLabel27"), QString(), 0, 3, 400);
    Bold(QRLabel27);
    memo = new TQRMemo(grpPdkFooterNotes, QStringLiteral("memo"));
    memo->SetBounds(0, 22, grpPdkFooterNotes->Width(), 15);
    memo->SetAutoStretch(true);
    memo->SetWordWrap(true);

    FAux = std::make_unique<TovQuery>();
    FAux->SetDatabaseName(dbUtil::CurrentDataAlias);
    // The callback holds this form's address, so the form must stay alive for as long as the
    // report can still run.
    QR.BandWriter = [this](TQuickRep *) { WriteBands(); };
}

TAnnualCropSummaryRep::~TAnnualCropSummaryRep() = default;

// Call once, after the option fields are set and before the report runs. Later steps override
// earlier ones, so their order matters: HideFinancials must follow the viticulture step, which
// would otherwise show the vine columns again, and the final collapse of the crop footer must
// follow YieldOnlyLayout, which enables labels and sets a height.
void TAnnualCropSummaryRep::Setup()
{
    // 1.
    Viticulture = Version::Flags().VitiSpecific;
    // A record of type 3 switches the statistics and notes queries to their _Budget tables and
    // adds a BudgetID condition to them.
    IsBudget = PABR::GetPABRType(PABRID) == 3;
    FHeadingShown[8] = Viticulture;
    for (TQRLabel *l : {lblCostPerVine2, lblCostPerVine3, lblCostPerVine4, lblCostPerVine5})
        l->SetEnabled(Viticulture);
    // 2.
    if (PABRID != 0) {
        // The caption also heads the message boxes and error texts, so it is completed before
        // QRTitle copies it below.
        SetCaption(QStringLiteral("Cropped Area Budget Summary Report") + QStringLiteral(" - ") +
                   PABR::GetPABRValue(QStringLiteral("PABRName"), PABR::BuildPABRIDWhere(PABRID), QString(), true).toString());
        MonthlyBudget = IsBudget && PABR::GetPABRValue(QStringLiteral("BudgetType"), PABR::BuildPABRIDWhere(PABRID), 0, true)
                                            .toInt() == 0;
    }
    QRTitle->SetCaption(Caption());
    DisableBusinessUnitGroup();
    // 3.
    if (!SplitActivities) {
        // Without split activities there is no type heading. The frame is cleared along with the
        // height so that no rule is drawn for an empty band.
        grpOpType->SetHeight(0);
        grpOpType->Frame() = TQRFrame();
    }
    // 4.
    BuildSectionList(Sections, SplitActivities, ReportSelections::SelectedItems().ToStringList(), PABRID);
    // 6.
    if (!ShowFinancials) {
        HideFinancials();
        // The height is not final: SubItemFooterBeforePrint gives it back for a harvest section,
        // whose yield total is wanted even without money figures.
        SubItemFooter->SetHeight(0);
        SubItemFooter->Frame() = TQRFrame();
    }
    // 7.
    if (SummaryOnly) {
        // Date, area, item and unit cost describe single rows, and a summary has no visible rows.
        for (int i : {0, 1, 2, 5})
            FHeadingShown[i] = false;
        for (TQRCustomBand *band : {static_cast<TQRCustomBand *>(grpOp), static_cast<TQRCustomBand *>(grpOpType),
                                    static_cast<TQRCustomBand *>(info)}) {
            // The row bands shrink to nothing but are still run through WriteBands.
            // infoBeforePrint must go on being called, because it builds the totals and moves Qry
            // forward.
            band->SetHeight(0);
            band->Frame() = TQRFrame();
        }
        ChildBand1->Frame().DrawTop = false;
        SubItemFooter->Frame().DrawTop = false;
        ColHeadings[3]->SetCaption(QStringLiteral("Total Yield"));
        if (!ShowFinancials)
            lblCropFoot->SetEnabled(false);
    }
    // 8.
    if (PABRID != 0 || HideWaterUse)
        YieldOnlyLayout();
    // 9.
    const QString costs = Global::GetOtherCostsCaption(), income = Global::GetOtherIncomeCaption();
    // A caption still at its default wording is passed as an empty string. An empty result leaves
    // the constructor's "Other Costs and Income:" in place.
    const QString caption = AnnualSummary::OtherCostsCaption(costs == QLatin1String("Other Costs") ? QString() : costs,
                                                             income == QLatin1String("Other Income") ? QString() : income);
    if (!caption.isEmpty())
        lblOtherCostsAndIncome->SetCaption(caption);
    // 10.
    if (!ShowFinancials) {
        // Each printable is disabled, whatever its tag, because untagged ones such as the memos
        // escape HideFinancials. The zero height set next also tells HarvestMonitoring not to
        // resize the band.
        for (TQRPrintable *p : grpCropFooter->Printables())
            p->SetEnabled(false);
        grpCropFooter->SetHeight(0);
        grpCropFooter->Frame() = TQRFrame();
    }
    // The steps above change just the flags; applying them once at the end keeps the headings in
    // line with the final combination of options.
    for (int i = 0; i < 9; ++i)
        ColHeadings[i]->SetEnabled(FHeadingShown[i]);
}

// Removes the money but keeps the quantities. The total cost column stays and is relabelled "Total
// Units", because infoBeforePrint then divides each row's cost by its unit cost.
void TAnnualCropSummaryRep::HideFinancials()
{
    FHeadingShown[4] = FHeadingShown[5] = FHeadingShown[7] = FHeadingShown[8] = false;
    ColHeadings[6]->SetCaption(QStringLiteral("Total Units"));
    // These labels are listed by name because the sweep below covers just the footer bands, and
    // there just tag 1, while the vine labels carry no tag.
    for (TQRLabel *l : {lblcost, lblcostha, lbltotinc, lblCostPerVine2, lblCostPerVine3, lblCostPerVine4, lblCostPerVine5})
        l->SetEnabled(false);
    for (TQRCustomBand *band : {static_cast<TQRCustomBand *>(SubItemFooter), static_cast<TQRCustomBand *>(ChildBand1),
                                static_cast<TQRCustomBand *>(grpCropFooter)})
        for (TQRPrintable *p : band->Printables())
            if (p->Tag() == 1)
                p->SetEnabled(false);
    ChildBand1->SetHeight(0);
    ChildBand1->Frame() = TQRFrame();
}

// Cuts the box down to three rows: total yield, yield per area and break-even. It disables
// everything with tag 2 first, then enables what is kept, so the two steps cannot be swapped.
// lblWUE stays off, which is one of the conditions that keep CropFigures from calling
// WaterUseFigures.
void TAnnualCropSummaryRep::YieldOnlyLayout()
{
    for (TQRPrintable *p : grpCropFooter->Printables())
        if (p->Tag() == 2)
            p->SetEnabled(false);
    lblWUEHeading->SetEnabled(true);
    lblWUEHeading->SetCaption(QStringLiteral("Total Yield"));
    for (TQRPrintable *p : std::initializer_list<TQRPrintable *>{WUEShape1, WUEShape2, lblYieldCaption, lblCropYield,
                                                                 lblYieldPerHaCaption, lblCropYieldperha,
                                                                 lblBreakEvenCaption, lblBreakEvenYieldperHa})
        p->SetEnabled(true);
    // Break-even moves up to the total yield's row, the total yield to the available water's, the yield per area to
    // the return per rain's.
    const int yieldTop = lblYieldCaption->Top(), availTop = lblAvailCaption->Top(), rainTop = lbldperhapermm->Top();
    // The three positions are read before anything moves. With the constructor's layout the total
    // yield goes from 52 to 20, the yield per area from 68 to 36 and break-even from 84 to 52,
    // leaving no gap. A second call would start from the moved positions and put rows on top of
    // each other.
    lblBreakEvenCaption->SetTop(yieldTop);
    lblBreakEvenYieldperHa->SetTop(yieldTop);
    lblYieldCaption->SetTop(availTop);
    lblCropYield->SetTop(availTop);
    lblYieldPerHaCaption->SetTop(rainTop);
    lblCropYieldperha->SetTop(rainTop);
    // The frame is shrunk to end 4 below break-even, now the lowest row in it.
    WUEShape1->SetHeight(lblBreakEvenYieldperHa->Top() + lblBreakEvenYieldperHa->Height() + 4 - WUEShape1->Top());
    lblCropHarvMon->SetTop(WUEShape1->Top() + WUEShape1->Height() + 4);
    HarvMondetails->SetTop(lblCropHarvMon->Top() + lblCropHarvMon->Height() + 4);
    HarvMonValues->SetTop(HarvMondetails->Top());
    grpCropFooter->SetHeight(lblCropNetdperHu->Top() + lblCropNetdperHu->Height() + 4);
}

// Level names the heading that is starting: 2 paddock, 3 crop, 4 operation, 5 operation type, and
// -1 for a fresh start. A level clears its own sums and those below it, so 3 leaves FPdk alone but
// clears FCrop, the harvest figures, FOp and FOpType. Level 1 clears nothing.
void TAnnualCropSummaryRep::ResetTotals(int Level)
{
    if (Level == -1 || Level == 2)
        FPdk = TSums();
    if (Level == -1 || Level == 2 || Level == 3) {
        FCrop = TSums();
        FHarvestYield = FHarvestIncome = 0;
    }
    if (Level == -1 || Level == 2 || Level == 3 || Level == 4)
        FOp = TSums();
    if (Level != 1)
        FOpType = TSums();
}

// Rewinds the state of a run: the area and section positions, the last printed headings, the sums
// and the collected discrepancies. Without this, a second run on the same form would begin past
// the last area and print nothing.
void TAnnualCropSummaryRep::QRStartReport()
{
    T_StdListingForm::QRStartReport();
    lblfarm->SetCaption(QStringLiteral("farm999-1"));
    lblyear->SetCaption(QStringLiteral("year999-1"));
    lblpdkhdr->SetCaption(QStringLiteral("paddockhdr999-1"));
    lblop->SetCaption(QStringLiteral("operation999-1"));
    FArea = FSection = 0;
    FBreakPending = false;
    FPrintedFarm.clear();
    FPrintedYear.clear();
    FPrintedPdk.clear();
    ResetTotals(-1);
    DiscrepancyList.clear();
}

// Must hold before Area() is called, since Area() indexes the selection with FArea unchecked.
bool TAnnualCropSummaryRep::AreaValid() const
{
    return FArea < ReportSelections::SelectedAreas().Count();
}

// Looks the object up afresh on each call, so after ++FArea it gives the next crop. Code that
// needs the old values must save them first.
TReportAreaObject *TAnnualCropSummaryRep::Area() const
{
    return ReportSelections::AsAreaObject(ReportSelections::SelectedAreas().Objects(FArea));
}

// Nested loops over one flat list: FArea moves forward in a single place, after a crop is
// finished, and the outer loops just test whether the new entry still belongs to them. The
// selection therefore has to be ordered by farm, season and paddock; entries of one paddock that
// are apart in the list print as separate groups.
void TAnnualCropSummaryRep::WriteBands()
{
    // Closes the section query however the method is left, including by an exception from a query
    // that is not caught here.
    const auto finish = qScopeGuard([this] { Qry->Close(); });
    while (AreaValid()) {
        bool farm = true;
        // A page break asked for by the previous paddock is used up by the first heading that
        // prints. If the farm heading takes it, the flag is cleared, so the paddock heading below
        // stays on the same page.
        grpFarm->SetForceNewPage(FBreakPending);
        grpFarmBeforePrint(farm);
        if (farm) {
            QR.PrintBand(grpFarm);
            FBreakPending = false;
        }
        const int farmID = Area()->FarmID;
        const QString season = Area()->Season;
        // The paddocks of the farm and season.
        while (AreaValid() && Area()->FarmID == farmID && Area()->Season == season) {
            bool pdk = true;
            grpPdk->SetForceNewPage(FBreakPending);
            grpPdkBeforePrint(pdk);
            if (pdk) {
                QR.PrintBand(grpPdk);
                FBreakPending = false;
            }
            // Saved before the crop loop, which moves FArea and so changes what Area() returns.
            const QString pdkName = Area()->Pdk;
            // The crops of the paddock.
            while (AreaValid()) {
                // Must come before the sections: it clears the crop's sums and loads FStats and
                // FVines, which the detail rows and footers divide by.
                grpCropBeforePrint();
                QR.PrintBand(grpCrop);
                for (FSection = 0; FSection < int(Sections.size()); ++FSection) {
                    bool heading = true;
                    grpOpBeforePrint(heading);
                    if (heading)
                        QR.PrintBand(grpOp);
                    // A section with no rows, or whose query failed, prints neither heading nor
                    // footer.
                    if (FNoRows)
                        continue;
                    bool type = true;
                    grpOpTypeBeforePrint(type);
                    if (type)
                        QR.PrintBand(grpOpType);
                    // The loop has no Next() of its own. infoBeforePrint fills the labels from the
                    // current row and then advances Qry, so leaving out that call would make this
                    // loop endless.
                    while (Qry->Active() && !Qry->Eof()) {
                        infoBeforePrint();
                        QR.PrintBand(info);
                    }
                    bool footer = true;
                    SubItemFooterBeforePrint(footer);
                    // The operation totals print with the type footer, as its child.
                    bool ops = true;
                    // Runs after the type footer is filled but before it is printed, because the
                    // child's enabled state must be settled by the time the parent goes out.
                    ChildBand1BeforePrint(ops);
                    ChildBand1->SetEnabled(ops);
                    if (footer)
                        QR.PrintBand(SubItemFooter);
                }
                Qry->Close();
                // The crop footer: the next crop of the same paddock follows, another paddock closes this one.
                grpCropFooterBeforePrint();
                // The footer is computed above even when it is not printed, since that step also
                // records discrepancies.
                if (ShowFinancials)
                    QR.PrintBand(grpCropFooter);
                const int farmNow = Area()->FarmID;
                ++FArea;
                // AreaValid() comes first so that Area() is not called past the end of the list.
                // Season and farm are tested as well as the name, since another farm may have a
                // paddock of the same name.
                if (!AreaValid() || Area()->Pdk != pdkName || Area()->Season != season || Area()->FarmID != farmNow)
                    break;
            }
            bool notes = true;
            grpPdkFooterNotesBeforePrint(notes);
            grpPdkFooterNotes->SetEnabled(notes);
            QR.PrintBand(grpPdkFooter);
            // Set just when another area follows, so the last paddock does not ask for a page that
            // would have nothing on it.
            FBreakPending = PageBreaks && AreaValid();
        }
    }
}

// Prints on a change of farm or of season, so one farm with two seasons gets two headings.
void TAnnualCropSummaryRep::grpFarmBeforePrint(bool &Print)
{
    TReportAreaObject *a = Area();
    Print = a->Farm != FPrintedFarm || a->Season != FPrintedYear;
    if (!Print)
        return;
    FPrintedFarm = a->Farm;
    FPrintedYear = a->Season;
    // Forgetting the paddock makes its heading print again under the new farm or season, even if
    // the name is the same as the one before.
    FPrintedPdk.clear();
    ResetTotals(-1);
    lblfarm->SetCaption(a->Farm);
    lblyear->SetCaption(a->Season);
}

void TAnnualCropSummaryRep::grpPdkBeforePrint(bool &Print)
{
    TReportAreaObject *a = Area();
    Print = a->Pdk != FPrintedPdk;
    if (!Print)
        return;
    FPrintedPdk = a->Pdk;
    ResetTotals(2);
    lblpdkhdr->SetCaption(a->Pdk);
    const QString table = IsBudget ? QStringLiteral("FPYStats_Budget") : QStringLiteral("FPYStats");
    // The values go into a single arg() call, which replaces the markers in one pass. Chained
    // calls would treat a %1 inside an already inserted value as another marker.
    QString sql = QStringLiteral("SELECT Notes FROM %1 WHERE (ClientID = %2) AND (PdkID = %3) AND ([Year] = %4)")
                      .arg(table, QString::number(a->ClientID), QString::number(a->PdkID), Quoted(a->Season));
    if (IsBudget)
        sql += QStringLiteral(" AND (BudgetID = %1)").arg(PABRID);
    // Read here, at the heading, but printed after the paddock's last crop by
    // grpPdkFooterNotesBeforePrint.
    FNotes = dbUtil::GetSQLString(sql, QString(), dbUtil::CurrentDataAlias);
}

void TAnnualCropSummaryRep::grpCropBeforePrint()
{
    TReportAreaObject *a = Area();
    FOpHeading = QStringLiteral("none");
    // A number meant to match no section, so the first section with rows prints its operation
    // heading even if the previous crop ended on the same activity.
    FActivityID = -999;
    FSection = 0;
    FCropTotals.clear();
    ResetTotals(3);
    lblCropHdr->SetCaption(a->Text);
    // The crop's statistics row; a crop without one reports zeros.
    FStats = CropFigures::TCropStats();
    FPerennialID = 0;
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE (ClientID = %2) AND (PdkID = %3) AND ([Year] = %4) AND (CropCode = %5)")
                      .arg(IsBudget ? QStringLiteral("CropStats_Budget") : QStringLiteral("CropStats"),
                           QString::number(a->ClientID), QString::number(a->PdkID), Quoted(a->Season), Quoted(a->CropCode));
    if (IsBudget)
        sql += QStringLiteral(" AND (BudgetID = %1)").arg(PABRID);
    // No handler surrounds this query. An exception here leaves WriteBands and ends the run,
    // unlike a failing section query, which is skipped.
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
    FStatsFound = !q->IsEmpty();
    if (FStatsFound) {
        TovQuery *r = q.get();
        // Filled by position, so the order must match the members of TCropStats. Reordering either
        // side would compile and quietly put costs in the wrong fields.
        FStats = {Float(r, QStringLiteral("Area")),         Float(r, QStringLiteral("ChemCost")),
                  Float(r, QStringLiteral("FertCost")),     Float(r, QStringLiteral("IrriCost")),
                  Float(r, QStringLiteral("SundCost")),     Float(r, QStringLiteral("SeedCost")),
                  Float(r, QStringLiteral("WorkCosts")),    Float(r, QStringLiteral("LabrCosts")),
                  Float(r, QStringLiteral("ContractCosts")), Float(r, QStringLiteral("FuelCosts")),
                  Float(r, QStringLiteral("Other1")),       Float(r, QStringLiteral("InsCost")),
                  Float(r, QStringLiteral("CarriedCosts")), Float(r, QStringLiteral("TotInc")),
                  Float(r, QStringLiteral("OtherIncome")),  Float(r, QStringLiteral("TotYield"))};
        FPerennialID = int(Float(r, QStringLiteral("PerennialID")));
        const QString insClass = r->FindField(QStringLiteral("InsClass")) ? r->FieldByName(QStringLiteral("InsClass"))->AsString() : QString();
        // With an InsClass of "Hail" the label reads "Insurance charge: (Hail)"; a blank class
        // gives "Insurance charge:". The label is rewritten for each crop, found or not, so that
        // the previous crop's class does not stay on it.
        lblFootCropInsLbl->SetCaption(insClass.trimmed().isEmpty()
                                          ? QString(QStringLiteral("Insurance charge") + QStringLiteral(":"))
                                          : QString(QStringLiteral("Insurance charge") + QStringLiteral(": (") + insClass +
                                                    QStringLiteral(")")));
    } else {
        lblFootCropInsLbl->SetCaption(QStringLiteral("Insurance charge") + QStringLiteral(":"));
    }
    // The crop footer needs a PdkStats row as well as the crop's own statistics; Figure prints
    // $0.00 if either is missing.
    FPdkFound = dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT COUNT(*) FROM PdkStats WHERE PdkID = %1").arg(a->PdkID), 0) > 0;
    // The divisor for the per-vine figures. It stays 0 outside viticulture or when no statistics
    // row was found.
    FVines = Viticulture && FStatsFound ? PadGlobals::GetPerennialTotalPlants(a->ClientID, a->PdkID, FPerennialID) : 0;
    const QString area = SysUtils::FormatFloat(QStringLiteral("#########.###"), FStats.Area);
    QRDBText1->SetCaption(area + QStringLiteral(" ") + Global::GetAreaUnitShortNameDot());
}

// Opens the query for the current section and decides whether its heading is due. Consecutive
// sections with the same ActivityID share one heading and one set of FOp sums, so these are reset
// just when the activity changes. This relies on Sections keeping such sections next to each
// other.
void TAnnualCropSummaryRep::grpOpBeforePrint(bool &Print)
{
    Qry->Close();
    const TSQLData &s = *Sections[size_t(FSection)];
    TReportAreaObject *a = Area();
    try {
        Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
        Qry->SetSQL(BuildSectionSQL(s, a->PdkID, a->Season, a->CropCode, PABRID));
        Qry->Open();
    } catch (...) {
        // The error is shown and the query closed, which makes FNoRows true below: this section is
        // left out and the report carries on with the next.
        Errors::ShowErrorTrapDataSet(std::current_exception(), Qry, FOpHeading + QStringLiteral(" : ") + s.Caption);
        Qry->Close();
    }
    FNoRows = !Qry->Active() || Qry->IsEmpty();
    Print = !FNoRows && s.ActivityID != FActivityID;
    if (Print) {
        ResetTotals(4);
        FOpHeading = s.Heading;
        FActivityID = s.ActivityID;
        lblop->SetCaption(s.Heading);
    }
}

// Starts the totals and the shading of one section. The work before the Print decision is needed
// even when no heading shows: FOpType must start from zero, and the caption is read later for the
// discrepancy lines.
void TAnnualCropSummaryRep::grpOpTypeBeforePrint(bool &Print)
{
    const TSQLData &s = *Sections[size_t(FSection)];
    ResetTotals(5);
    // Back to white with job 0, so the first row with a non-zero job number turns green in every
    // shaded section.
    FLastJobNo = 0;
    info->SetColor(Qt::white);
    lbloptype->SetCaption(s.Caption);
    Print = !FNoRows && !SummaryOnly && SplitActivities && s.ActivityID != 1138 && !IsMonitoring(s.ActivityID);
    if (Print)
        grpOpType->SetHeight(18);
    lblfootTotYield->SetEnabled(s.ActivityID == 1151);
}

// Fills the detail line from the current row of Qry, adds the row to the sums and moves to the
// next row. It runs for each row even when the band has no height, because the footers depend on
// the sums.
void TAnnualCropSummaryRep::infoBeforePrint()
{
    const TSQLData &s = *Sections[size_t(FSection)];
    TDataSet *r = Qry;
    // The labels are reused from row to row, so each is reset first; a column that is null in this
    // row would otherwise show the previous row's value.
    lbldate->SetCaption(QStringLiteral("n/a"));
    lblitem->SetCaption(QStringLiteral("n/a"));
    lblarea->SetCaption(QStringLiteral("0.00"));
    for (TQRLabel *l : {lblrate, lblunit})
        l->SetCaption(QString());
    for (TQRLabel *l : {lblcost, lblcostha, lblCostPerVine2, lbltotcost, lbltotinc})
        l->SetCaption(QStringLiteral(" "));
    lblBand->SetEnabled(false);
    lblconfig->SetEnabled(false);
    if (ShadedBackground) {
        const int job = int(Float(r, QStringLiteral("JobNo")));
        // The colour flips on a change of job, not on each row: jobs 5, 5, 6 print green, green,
        // white. A missing job number reads as 0 and leaves a new section white.
        if (job != FLastJobNo) {
            FLastJobNo = job;
            info->SetColor(info->Color() == MoneyGreen ? QColor(Qt::white) : MoneyGreen);
        }
    }
    // Looks up the spray's band and config percentages, which are not taken from the section row.
    // This costs one query per spray row, so it is limited to chemicals and to the program option.
    if (ProgramOptions::Flags().ChemicalsBAndC && s.ActivityID == opChemicals && !IsNull(r, QStringLiteral("SprayID"))) {
        try {
            std::unique_ptr<TovQuery> spray = dbUtil::OpenQuery(
                QStringLiteral("SELECT bandpc, configpc FROM chemrecsspray WHERE ClientID = %1 AND SprayID = %2")
                    .arg(Area()->ClientID)
                    .arg(r->FieldByName(QStringLiteral("SprayID"))->AsInteger()),
                dbUtil::ooReRaise);
            if (!spray->IsEmpty()) {
                const double band = Float(spray.get(), QStringLiteral("bandpc")), config = Float(spray.get(), QStringLiteral("configpc"));
                // Two values of 100 mean nothing worth showing. If either differs, both are
                // printed, for example "B%: 50" and "C%: 100". A null reads as 0 and is therefore
                // shown.
                if (band != 100 || config != 100) {
                    lblBand->SetCaption(QStringLiteral("B%: ") + SysUtils::FormatFloat(QStringLiteral("#########0.#"), band));
                    lblconfig->SetCaption(QStringLiteral("C%: ") + SysUtils::FormatFloat(QStringLiteral("#########0.#"), config));
                    lblBand->SetEnabled(true);
                    lblconfig->SetEnabled(true);
                }
            }
        } catch (...) {
            // The row goes on without the percentages; its costs are still printed and summed.
            Errors::ShowErrorTrap(std::current_exception(),
                                  Caption() + QStringLiteral("\n\nCannot retrieve Band and Config % figures.\n\n"));
        }
    }
    lblarea->SetCaption(SysUtils::FormatFloat(QStringLiteral("########0.###"), Float(r, QStringLiteral("NewArea"))));
    if (!IsNull(r, QStringLiteral("TheDate"))) {
        const TDateTime d = r->FieldByName(QStringLiteral("TheDate"))->AsDateTime();
        lbldate->SetCaption(IsBudget ? AnnualSummary::BudgetDateText(d, MonthlyBudget) : SysUtils::DateToStr(d));
    }
    if (!IsNull(r, QStringLiteral("Item")))
        lblitem->SetCaption(r->FieldByName(QStringLiteral("Item"))->AsString());
    if (!IsNull(r, QStringLiteral("Unit")))
        lblunit->SetCaption(r->FieldByName(QStringLiteral("Unit"))->AsString());
    const double rate = AsNumber(r, QStringLiteral("Rate"));
    if (rate != 0)
        lblrate->SetCaption(SysUtils::FormatFloat(QStringLiteral("#########0.###"), rate));
    // Summed for each kind of section, although SubItemFooterBeforePrint uses the result just for
    // harvest, where the rate column holds the yield.
    FOpType.Yield += rate;
    const double unitCost = AsNumber(r, QStringLiteral("Cost"));
    if (unitCost != 0)
        lblcost->SetCaption(F2(unitCost));
    const double costHa = AsNumber(r, QStringLiteral("CostPerHa"));
    if (costHa != 0) {
        lblcostha->SetCaption(F2(costHa));
        // The cost per area is spread over the whole crop and divided by its vines: 30 per ha on
        // 10 ha with 1500 vines gives 300 / 1500 = 0.20.
        if (Viticulture)
            lblCostPerVine2->SetCaption(F2(Global::SafeDivide(costHa * FStats.Area, FVines)));
    }
    // An asterisk marks a row that covered less than the crop's area: 12.5 per ha on 20 of 50 ha
    // prints as "12.50*". This also writes "0.00*" where the cost is zero, a case the test above
    // leaves blank.
    if (FStats.Area > Float(r, QStringLiteral("NewArea")))
        lblcostha->SetCaption(F2(costHa) + QStringLiteral("*"));
    const double incHa = AsNumber(r, QStringLiteral("IncomePerHa"));
    const double cost = Float(r, QStringLiteral("TotalCost"));
    // Without financials the column shows units: a total of 240 at a unit cost of 12 prints as
    // 20.00 under "Total Units".
    if (cost != 0)
        lbltotcost->SetCaption(ShowFinancials ? F2(cost) : F2(Global::SafeDivide(cost, unitCost)));
    const double income = Float(r, QStringLiteral("TotInc"));
    if (income != 0)
        lbltotinc->SetCaption(F2(income));
    // FCrop is left out here because its cost per area would not be used: the crop footer takes
    // that figure from FBlock.
    for (TSums *sums : {&FPdk, &FOp, &FOpType})
        sums->CostPerArea += costHa;
    for (TSums *sums : {&FPdk, &FCrop, &FOp, &FOpType}) {
        sums->IncomePerArea += incHa;
        sums->Cost += cost;
        sums->Income += income;
    }
    // Advances the row on behalf of the loop in WriteBands. It must stay last, since everything
    // above reads the current row; the labels keep their text for the PrintBand that follows.
    r->Next();
}

// Closes one section: prints its totals, passes harvest figures on to the crop and, in discrepancy
// mode, records a line for the file.
void TAnnualCropSummaryRep::SubItemFooterBeforePrint(bool &Print)
{
    const TSQLData &s = *Sections[size_t(FSection)];
    Print = !FNoRows;
    if (!Print)
        return;
    lblfootoptype->SetCaption(SplitActivities ? FOpHeading : s.Caption);
    // The height carries over between sections, so it is set both ways: monitoring sections
    // collapse the footer, and a harvest section restores it even when Setup took it away for lack
    // of financials.
    if (IsMonitoring(s.ActivityID))
        SubItemFooter->SetHeight(0);
    else if (ShowFinancials || s.ActivityID == opHarvest)
        SubItemFooter->SetHeight(18);
    lblfootcostha->SetCaption(QString());
    lblCostPerVine3->SetCaption(QString());
    if (FOpType.CostPerArea != 0) {
        // Divides the total cost by the crop's area instead of adding up the rows' costs per area,
        // which would overstate rows that covered part of the crop. Rows costing 200 and 1200 on a
        // 50 ha crop give 1400 / 50 = 28.00. The summed CostPerArea serves just as the test for
        // having anything to show.
        lblfootcostha->SetCaption(F2(Global::SafeDivide(FOpType.Cost, FStats.Area)));
        if (Viticulture)
            lblCostPerVine3->SetCaption(F2(Global::SafeDivide(FOpType.Cost, FVines)));
    }
    lblfoottotcost->SetCaption(FOpType.Cost != 0 ? F2(FOpType.Cost) : QString());
    lblfoottotinc->SetCaption(FOpType.Income != 0 ? F2(FOpType.Income) : QString());
    lblfootTotYield->SetCaption(QString());
    if (s.ActivityID == opHarvest && FOpType.Yield != 0) {
        lblfootTotYield->SetCaption(F2(FOpType.Yield));
        // The sole place where the crop's yield and harvest income are gathered. If no harvest
        // section is among the selected items, both stay 0 and the yield and water figures are
        // worked out from zero.
        FHarvestYield += FOpType.Yield;
        FHarvestIncome += FOpType.Income;
    }
    if (DiscrepancyMode) {
        // Makes a short line per section: a caption "Herbicides" with a cost of 120 and no income
        // gives "Herb : 120.00", and with an income of 30 "Herb : 120.00 / 30.00". The caption was
        // set by grpOpTypeBeforePrint, whether or not that band printed.
        QString line = lbloptype->Caption().left(4) + QStringLiteral(" : ");
        if (FOpType.Cost != 0)
            line += F2(FOpType.Cost);
        if (FOpType.Cost != 0 && FOpType.Income != 0)
            line += QStringLiteral(" / ");
        if (FOpType.Income != 0)
            line += F2(FOpType.Income);
        FCropTotals << line;
    }
}

// Operation totals are printed for chemicals alone, and just after the last chemicals section in
// the list, when the next section has another activity or there is none. FOp has by then gathered
// the rows of those sections.
void TAnnualCropSummaryRep::ChildBand1BeforePrint(bool &Print)
{
    // The size test comes first so that the last section does not look beyond the end of the list.
    const bool nextOther = FSection + 1 >= int(Sections.size()) || Sections[size_t(FSection + 1)]->ActivityID != FActivityID;
    Print = ShowFinancials && !FNoRows && AreaValid() && !Sections.empty() && FActivityID == opChemicals && nextOther;
    if (!Print)
        return;
    ChildBand1->SetHeight(18);
    lblfootop->SetCaption(FOpHeading);
    lblopfootcostha->SetCaption(FOp.CostPerArea != 0 ? F2(Global::SafeDivide(FOp.Cost, FStats.Area)) : QString());
    lblCostPerVine4->SetCaption(Viticulture ? F2(Global::SafeDivide(FOp.Cost, FVines)) : QString());
    lblopfoottotcost->SetCaption(FOp.Cost != 0 ? F2(FOp.Cost) : QString());
    lblopfoottotinc->SetCaption(FOp.Income != 0 ? F2(FOp.Income) : QString());
}

// Formats a stored statistic with thousands grouping. Both the crop row and the paddock row must
// exist; otherwise a fixed $0.00 is printed, whatever Value holds.
QString TAnnualCropSummaryRep::Figure(double Value) const
{
    return FStatsFound && FPdkFound ? SysUtils::FormatFloat(QStringLiteral("###,###,##0.00"), Value) : QStringLiteral("$0.00");
}

// Sets the crop's summed detail rows against its statistics row, fills the cost block and notes
// any discrepancy. It must follow the last section of the crop and precede ++FArea, because it
// still reads Area(). CropFigures runs last, as it uses FBlock.
void TAnnualCropSummaryRep::grpCropFooterBeforePrint()
{
    TReportAreaObject *a = Area();
    lblCropFoot->SetCaption(a->Text);
    const bool found = FStatsFound && FPdkFound;
    FBlock = CropFigures::ComputeCostBlock(found, FCrop.Cost, FCrop.Income, FStats, ReportSelections::AllItemsSelected);
    lblFootCropTotcost->SetCaption(found ? F2(FBlock.C) : QStringLiteral("$0.00"));
    lblFootCropTotinc->SetCaption(found ? F2(FCrop.Income) : QStringLiteral("$0.00"));
    lblCostPerVine5->SetCaption(Viticulture && found ? F2(Global::SafeDivide(FBlock.C, FVines)) : QString());
    lblOther1->SetCaption(Figure(FStats.Other1));
    lblOtherIncome->SetCaption(Figure(FStats.OtherIncome));
    lblInsCost->SetCaption(Figure(FStats.InsCost));
    lblCarriedCosts->SetCaption(Figure(FStats.CarriedCosts));
    lblfootCropCropcostha->SetCaption(F2(FBlock.CostPerArea));
    lblfootCropCropNetha->SetCaption(F2(FBlock.NetPerArea));
    lblFootCropTotcost2->SetCaption(F2(FBlock.T));
    lblFootCropTotInc2->SetCaption(F2(FBlock.I));
    // The net result is the one figure here formatted with %m, as money, instead of with plain F2.
    lblFootCropTotNet1->SetCaption(SysUtils::Format(QStringLiteral("%m"), {FBlock.I - FBlock.T}));
    lblfootCropDiscrepancycost->SetCaption(F2(FBlock.DC));
    lblfootCropDiscrepancyinc->SetCaption(F2(FBlock.DI));
    const bool show = FBlock.ShowDiscrepancies(ShowFinancials, ReportSelections::AllItemsSelected);
    for (TQRLabel *l : {lblFootcropDiscrepancy, lblfootCropDiscrepancycost, lblfootCropDiscrepancyinc})
        l->SetEnabled(show);
    // Recorded independently of whether the discrepancy row is shown, so the file does not depend
    // on the display options. The farm, paddock and season are taken from the heading labels,
    // which still hold this crop's values.
    if (DiscrepancyMode && FBlock.HasDiscrepancy())
        DiscrepancyList << CropFigures::DiscrepancyLines(lblfarm->Caption(), lblpdkhdr->Caption(), a->PdkID,
                                                         lblyear->Caption(), a->Text, a->CropID, a->VarietyID,
                                                         FCropTotals, FStats, FBlock);
    try {
        CropFigures();
    } catch (...) {
        // A conversion between units of different kinds ends the footer's figures.
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Cannot retrieve Water Usage Efficiency figures.\n\n"));
    }
}

// Fills the yield, break-even and per-unit figures, then the water use and harvest monitoring
// parts. It relies on FBlock and the harvest sums being ready. The method shares its name with the
// CropFigures namespace; in front of "::" the compiler looks just for namespaces and types, so the
// two do not clash.
void TAnnualCropSummaryRep::CropFigures()
{
    using namespace CropFigures;
    TReportAreaObject *a = Area();
    bool found = false, cotton = false;
    int harvestUnit = 0;
    try {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT HarvestUnit, CropType FROM CropNames WHERE CropID = %1").arg(a->CropID), dbUtil::ooReRaise);
        if (!q->IsEmpty()) {
            // A null harvest unit is passed on as "not found", so HarvestUnits can tell it from a
            // real unit numbered 0.
            found = !q->FieldByName(QStringLiteral("HarvestUnit"))->IsNull();
            harvestUnit = q->FieldByName(QStringLiteral("HarvestUnit"))->AsInteger();
            cotton = dBLists::IsCottonCropName(q->FieldByName(QStringLiteral("CropType"))->AsString());
        }
        FPotentialYieldGS = dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT PotentialYieldGS FROM CropNames WHERE CropID = %1").arg(a->CropID), 0);
    } catch (...) {
        Global::ResetBusyCursor();
        // After a failed lookup the values set before the query still stand, so the crop is
        // treated as not cotton unless its type had already been read.
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Cannot retrieve Crop Harvest Unit.\n\n"));
    }
    const THarvestUnits units = HarvestUnits(Units::UseMetricUnits, found, harvestUnit);
    // Set for each crop, because a cotton crop and another crop may follow each other on the same
    // labels.
    for (TQRLabel *l : {lblCropNetdperLintBale, lblCropCostdpLintBale, lblCropNetdpLintBale})
        l->SetEnabled(cotton && ShowFinancials);
    const QString currency = SysUtils::FormatSettings().CurrencyString;
    double lint = 0;
    if (cotton) {
        QVariant total;
        // Lint is not among the report's running sums, so it is totalled from the harvest records.
        // The PABRID condition keeps budget records and actual ones apart.
        dbUtil::GetValueFromDB(dbUtil::CurrentDataAlias, QStringLiteral("HarvRecs"), QStringLiteral("SUM(TotCottonUnits)"),
                                   QStringLiteral("TotLint"),
                                   QStringLiteral("(ClientID = %1) AND (CropID = %2) AND (VarietyID = %3) AND (CropCode = %4) AND "
                                                  "(PdkID = %5) AND ([Year] = %6) AND (PABRID = %7)")
                                       .arg(QString::number(a->ClientID), QString::number(a->CropID), QString::number(a->VarietyID),
                                            Quoted(a->CropCode), QString::number(a->PdkID), Quoted(a->Season),
                                            QString::number(PABRID)),
                                   0, total);
        lint = total.toDouble();
        lblCropNetdperLintBale->SetCaption(SysUtils::Format(QStringLiteral("Costs and Net %s per %s"), {currency, QStringLiteral("Lint Bale")}) +
                                           QStringLiteral(" :"));
        // An amount per unit converts the opposite way to a quantity: if one large unit holds 4
        // small ones, 100 small units make 25 large, but 5 per small unit is 20 per large. That is
        // why the two unit arguments are swapped compared with the lint quantities further down.
        lblCropNetdpLintBale->SetCaption(F2(Units::UnitConvert(units.B, units.G, Global::SafeDivide(FBlock.I - FBlock.T, lint))));
        lblCropCostdpLintBale->SetCaption(F2(Units::UnitConvert(units.B, units.G, Global::SafeDivide(FBlock.T, lint))));
        lblYieldCaption->SetCaption(QStringLiteral("Total Yield (Modules)") + QStringLiteral(" :"));
    } else {
        lblYieldCaption->SetCaption(QStringLiteral("Total Yield") + QStringLiteral(" :"));
    }
    const TYields y = ComputeYields(FHarvestYield, FHarvestIncome, FBlock, FStats);
    lblCropYield->SetCaption(F2(FHarvestYield) + QStringLiteral(" ") + units.Short);
    lblCropYieldperha->SetCaption(F2(y.YieldPerArea) + QStringLiteral(" ") + units.Short);
    lblBreakEvenYieldperHa->SetCaption(F2(y.BreakEven) + QStringLiteral(" ") + units.Short);
    if (cotton) {
        const QString bales = Units::GetUnitName(units.B, Units::unLong);
        // Builds the lint figure in brackets that follows the main one, such as "   (Lint : 12.50
        // ...)" with the unit name at the end. The break-even line leaves out the "Lint" word.
        const auto lintText = [&](double V, bool Label) {
            return QStringLiteral("   (") + (Label ? QStringLiteral("Lint") + QStringLiteral(" : ") : QString()) + F2(V) +
                   QStringLiteral(" ") + bales + QStringLiteral(")");
        };
        // Appends to the caption set just above, so the plain figure has to be written first or
        // the text would grow with each crop.
        lblCropYield->SetCaption(lblCropYield->Caption() + lintText(Units::UnitConvert(units.G, units.B, lint), true));
        lblCropYieldperha->SetCaption(lblCropYieldperha->Caption() +
                                      lintText(Units::UnitConvert(units.G, units.B, Global::SafeDivide(lint, FStats.Area)), true));
        lblBreakEvenYieldperHa->SetCaption(lblBreakEvenYieldperHa->Caption() +
                                           lintText(Units::UnitConvert(units.G, units.B, y.BreakEven), false));
    }
    lblCropNetdperHu->SetCaption(SysUtils::Format(QStringLiteral("Costs and Net %s per %s"), {currency, units.Long}) +
                                 QStringLiteral(" :"));
    lblCropNetdpHu->SetCaption(F2(y.NetPerUnit));
    lblCropCostdpHu->SetCaption(F2(y.CostPerUnit));
    // lblWUE doubles as a marker: YieldOnlyLayout leaves it disabled, so a reduced box does not
    // run the rainfall queries.
    if (lblWUE->Enabled() && ShowFinancials && PABRID == 0 && !HideWaterUse)
        WaterUseFigures(units, cotton);
    HarvestMonitoring();
}

// Fills the water half of the box from the crop's rainfall and irrigation. The parameter hides the
// Units namespace as a plain name, but "Units::" still finds the namespace, since a variable is
// ignored in front of "::".
void TAnnualCropSummaryRep::WaterUseFigures(const CropFigures::THarvestUnits &Units, bool Cotton)
{
    using namespace CropFigures;
    // Cleared first because the method can stop early; a crop without a rainfall row then shows
    // blanks, not the figures of the crop before it.
    for (TQRLabel *l : {lblWUEAvail, lblWUEDperhapermm, lblWUEPotYield, lblWUEPercPotYield, lblWUE})
        l->SetCaption(QString());
    const QString currency = SysUtils::FormatSettings().CurrencyString;
    lbldperhapermm->SetCaption(SysUtils::Format(Global::GetPerAreaPerRainFormat(), {currency}) + QStringLiteral(" :"));
    TReportAreaObject *a = Area();
    try {
        // The conditions are added as HAVING, so they apply to the result of the browse query and
        // rely on its text ending where such a clause may follow.
        const QString sql = BrowseQueries::BrowseSQL(QStringLiteral("CropRain")) +
                            QStringLiteral(" HAVING (CropStats.ClientID = %1) AND (CropStats.[Year] = %2) AND "
                                           "(CropStats.CropCode = %3) AND (PaddockList.FarmID = %4) AND (PaddockList.PdkID = %5)")
                                .arg(QString::number(a->ClientID), Quoted(a->Season), Quoted(a->CropCode),
                                     QString::number(a->FarmID), QString::number(a->PdkID));
        std::unique_ptr<TovQuery> rain = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
        if (rain->IsEmpty())
            return;
        TWaterInput in;
        in.Metric = Units::UseMetricUnits;
        in.Cotton = Cotton;
        in.A = FStats.Area;
        // Available water is the season's rainfall plus irrigation, both worked out from the same
        // row: 300 and 150 give 450.
        in.W = WaterUse::CalcCropSeasonRainfall(rain.get()) + WaterUse::SumIrrigationForCrop(rain.get());
        in.H = FHarvestIncome;
        in.S = FBlock.S;
        in.Y = FHarvestYield;
        in.PotentialYieldGS = Float(rain.get(), QStringLiteral("PotentialYieldGS"));
        in.Units = Units;
        const TWaterFigures w = ComputeWater(in);
        QString avail = F2(in.W) + QStringLiteral(" ") + Global::GetRainUnitShortNameDot();
        if (Cotton)
            avail += QStringLiteral(" (") + SysUtils::FormatFloat(QStringLiteral("#########0.####"), w.Volume) +
                     QStringLiteral(" ") + Global::GetVolumeUnitName() + QStringLiteral(")");
        lblWUEAvail->SetCaption(avail);
        QString perRain = InFormat(Global::GetPerAreaPerRainFormat(), F2(w.ReturnPerRain));
        if (Cotton)
            perRain += QStringLiteral(" (") + InFormat(Global::GetPerAreaPerVolumeFormat(), F2(w.ReturnPerVolume)) +
                       QStringLiteral(")");
        lblWUEDperhapermm->SetCaption(perRain);
        // Vineyards reuse the potential yield rows for yield and net return per vine, captions
        // included, and leave before the general figures below would overwrite them.
        if (Viticulture) {
            lblPotYield->SetCaption(QStringLiteral("Yield Per Vine"));
            lblWUEPotYield->SetCaption(F2(PadGlobals::GetYieldPerPlant(a->ClientID, a->PdkID, FPerennialID, FVines, a->Season)));
            QRLabel19->SetCaption(QStringLiteral("Net Return Per Vine"));
            lblWUEPercPotYield->SetCaption(F2(Global::SafeDivide(FBlock.I - FBlock.T, FVines)));
            lblWUE->SetCaption(InFormat(Global::GetMassPerAreaPerRainFormat(), F2(0)));
            return;
        }
        if (Cotton)
            lblWUEPotYield->SetCaption(F2(w.Q) + QStringLiteral(" ") + SysUtils::Format(Global::GetPerAreaFormat(), {QStringLiteral("Bls")}));
        else if (w.HasPotential)
            lblWUEPotYield->SetCaption(SysUtils::FormatFloat(QStringLiteral("#########0.##"), w.QShown) + QStringLiteral(" ") +
                                       SysUtils::Format(Global::GetPerAreaFormat(),
                                                        {Units::GetUnitName(Units::UseMetricUnits ? 3 : 20, Units::unShort)}));
        else
            lblWUEPotYield->SetCaption(QStringLiteral("n/a"));
        // "n/a" separates a percentage that cannot be worked out from a true 0.0%.
        lblWUEPercPotYield->SetCaption(w.HasMass ? SysUtils::Format(QStringLiteral("%.1f"), {w.PercentOfPotential}) + QStringLiteral("%")
                                                 : QStringLiteral("n/a"));
        lblWUE->SetCaption(Cotton ? InFormat(Global::GetBalesPerAreaPerVolumeFormat(), F2(w.Efficiency))
                                  : InFormat(Global::GetMassPerAreaPerRainFormat(), F2(w.Efficiency)));
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Cannot retrieve Water Usage Efficiency figures.\n\n"));
    }
}

// Lists the crop's average monitoring values and then sets the crop footer's final height. It runs
// for each crop, even one without readings, because the footer may have been stretched by the crop
// before.
void TAnnualCropSummaryRep::HarvestMonitoring()
{
    TReportAreaObject *a = Area();
    HarvMondetails->SetLines({});
    HarvMonValues->SetLines({});
    for (TQRMemo *m : {HarvMondetails, HarvMonValues}) {
        m->SetHeight(15);
        m->SetEnabled(false);
    }
    lblCropHarvMon->SetEnabled(false);
    try {
        // The two tables are queried one after the other and not merged, so an item recorded in
        // both appears twice, each time with its own average.
        for (const QString &table : {QStringLiteral("HarvRecs"), QStringLiteral("HarvRecsOther")}) {
            const QString sql =
                QStringLiteral("SELECT harvmonmaster.Item, IIf(SUM(%1.TotUnits) > 0, SUM(HarvRecsMon.MonItemValue * "
                               "%1.TotUnits) / SUM(%1.TotUnits), 0) AS [Value] FROM ((%1 INNER JOIN HarvRecsMon ON "
                               "(%1.ClientID = HarvRecsMon.ClientID) AND (%1.HarvRecsKey = HarvRecsMon.HarvRecsKey)) "
                               "INNER JOIN harvmonmaster ON HarvRecsMon.HarvMonID = harvmonmaster.harvmonid) INNER JOIN "
                               "PaddockList ON (%1.ClientID = PaddockList.ClientID) AND (%1.PdkID = PaddockList.PdkID) "
                               "WHERE (harvmonmaster.Item IS NOT NULL) AND (PaddockList.ClientID = %2) AND "
                               "(PaddockList.PdkID = %3) AND (%1.[Year] = %4) AND (%1.CropCode = %5) AND (%1.PABRID = %6) "
                               "GROUP BY harvmonmaster.Item ORDER BY harvmonmaster.Item")
                    .arg(table, QString::number(a->ClientID), QString::number(a->PdkID), Quoted(a->Season),
                         Quoted(a->CropCode), QString::number(PABRID));
            std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
            for (q->First(); !q->Eof(); q->Next()) {
                // Item and value go into two memos side by side, so one line must be added to each
                // per row or the pairs slip out of step.
                HarvMondetails->Lines() << q->FieldByName(QStringLiteral("Item"))->AsString() + QStringLiteral(" :");
                HarvMonValues->Lines() << F2(q->FieldByName(QStringLiteral("Value"))->AsFloat());
            }
        }
    } catch (...) {
        // Lines already read before the failure stay in the memos and are laid out below.
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Cannot retrieve Av. Harvest Monitoring figures.\n\n"));
    }
    // Setup collapsed the footer because financials are hidden; setting a height now would bring
    // it back.
    if (grpCropFooter->Height() <= 0)
        return;
    TQRLabel *baseLine = lblCropNetdperLintBale->Enabled() ? lblCropNetdperLintBale : lblCropNetdperHu;
    // The footer must reach below the lower of two things: the last per-unit row on the left and,
    // if shown, the frame on the right. In the full layout the frame ends at 151.
    const int base = std::max(baseLine->Top() + baseLine->Height(), WUEShape1->Enabled() ? WUEShape1->Top() + WUEShape1->Height() : 0);
    const int lines = int(HarvMondetails->Lines().size());
    if (lines > 0) {
        lblCropHarvMon->SetEnabled(true);
        HarvMondetails->SetEnabled(true);
        HarvMonValues->SetEnabled(true);
        // The memos are sized by hand from their line count. In the full layout they start at 197,
        // so three lines of 14 end at 239 and the footer becomes 243 high.
        const int lineHeight = QFontMetrics(HarvMondetails->Font()).height();
        HarvMondetails->SetHeight(lines * lineHeight);
        HarvMonValues->SetHeight(HarvMondetails->Height());
        const int bottom = HarvMondetails->Top() + HarvMondetails->Height();
        grpCropFooter->SetHeight(std::max(bottom, base) + 4);
    } else {
        grpCropFooter->SetHeight(base + 4);
    }
}

// Shows the paddock's notes when the option is on. A paddock without notes keeps the band enabled
// but at height 0 with its parts disabled; the height is set both ways because the band is reused
// for the next paddock.
void TAnnualCropSummaryRep::grpPdkFooterNotesBeforePrint(bool &Print)
{
    Print = ShowNotes;
    if (!Print)
        return;
    const QString notes = FNotes.trimmed();
    const bool any = !notes.isEmpty();
    grpPdkFooterNotes->SetHeight(any ? 45 : 0);
    QRLabel27->SetEnabled(any);
    memo->SetEnabled(any);
    QRLabel27->SetCaption(SysUtils::Format(QStringLiteral("%s Season Notes"), {lblpdkhdr->Caption()}) + QStringLiteral(":"));
    memo->SetLines(any ? notes.split(u'\n') : QStringList());
}

// Runs the report from options to result. In discrepancy mode the pages are prepared just to make
// the calculations happen, and the outcome is a file and a message instead of a preview.
void ShowAnnualCropSummaryReport(int PABRID, bool ShowFinancials, bool SummaryOnly, bool HideWaterUse, bool ShowNotes,
                                 bool DiscrepancyMode, bool SplitActivities, bool ShadedBackground, bool PageBreaks)
{
    auto form = T_StdListingForm::Create<TAnnualCropSummaryRep>();
    TAnnualCropSummaryRep &f = *form;
    // Runs on every way out after this point, the early return included. It is declared after the
    // form, so it is destroyed before it and f is still valid inside. In discrepancy mode the file
    // is written even when the list is empty, so DiscrepancyFile then reflects this run.
    const auto finish = qScopeGuard([&f] {
        Global::ResetBusyCursor();
        f.Qry->Close();
        f.Sections.clear();
        if (!f.DiscrepancyMode)
            return;
        const QString file = AnnualCropSummary::DiscrepancyFile();
        AnnualFooter::WriteDiscrepancyFile(file, f.DiscrepancyList);
        if (f.DiscrepancyList.isEmpty()) {
            VekMessage::ShowMessageBox(f.Caption(), QStringLiteral("Please Note"), QStringLiteral("No Discrepancies found."),
                                       VekMessage::mkNote, VekMessage::taCenter);
        } else {
            VekMessage::ShowMessageBox(
                f.Caption(), QStringLiteral("Please Note"),
                AnnualFooter::DiscrepancyNote(f.DiscrepancyList, 7,
                                              QDir::toNativeSeparators(QDir(Global::GetUserPath()).path() + QStringLiteral("/")),
                                              QStringLiteral("ACSResults.txt")),
                VekMessage::mkNote, VekMessage::taCenter);
            LogViewer::ShowLogFile(file, f.Caption(), 600, 400, false, 9);
        }
    });
    // The options must be in place before Setup, which reads them to shape the layout. The guard
    // above also looks at the form's own DiscrepancyMode, not at the parameter.
    f.PABRID = PABRID;
    f.ShowFinancials = ShowFinancials;
    f.SummaryOnly = SummaryOnly;
    f.HideWaterUse = HideWaterUse;
    f.ShowNotes = ShowNotes;
    f.DiscrepancyMode = DiscrepancyMode;
    f.SplitActivities = SplitActivities;
    f.ShadedBackground = ShadedBackground;
    f.PageBreaks = PageBreaks;
    Global::BeginBusyCursor();
    f.Setup();
    Global::ResetBusyCursor();
    // Checked after Setup because Setup builds Sections. Stopping here also keeps the report from
    // starting with nothing selected.
    if (f.Sections.empty() || ReportSelections::SelectedAreas().Count() == 0 ||
        ReportSelections::SelectedItems().Count() == 0) {
        VekMessage::ShowMessageBox(f.Caption(), QStringLiteral("Please Note"),
                                   QStringLiteral("There were no records found using your Report Options.\n\nPlease "
                                                  "adjust your Report Options and try again."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    if (DiscrepancyMode) {
        Global::BeginBusyCursor();
        // The window is remembered now, so that the same one is enabled again even if the active
        // window changes while pages are prepared.
        QWidget *active = QApplication::activeWindow();
        if (active)
            Global::DisableChildControls(active, true);
        // Declared later than the finish guard, so it runs first: the window's controls are usable
        // again before the result message and the log viewer appear, and also after an exception.
        const auto enable = qScopeGuard([active] {
            if (active)
                Global::DisableChildControls(active, false);
        });
        // The pages are dropped at the end of this block; what counts is DiscrepancyList, which
        // grpCropFooterBeforePrint fills while they are being made.
        TPreparedReport pages;
        f.QR.PrepareTo(pages);
    } else {
        f.QR.Preview();
    }
}
