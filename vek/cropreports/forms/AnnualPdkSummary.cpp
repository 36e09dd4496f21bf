/*
 * Prints one block per selected area and season: a paddock heading, its records section by section
 * with subtotals, and a footer that sets the summed records against the paddock's statistics. No
 * dataset drives the report; WriteBands walks two indexes over the selected seasons and areas,
 * calls the BeforePrint methods itself and prints each band after them. Those methods share the
 * current statistics, the open section query and three nested sets of totals, so their order
 * matters. Setup has to run after the options are set and before printing. In discrepancy mode the
 * pages are only prepared, and the collected lines go to a text file.
 */
#include "vek/cropreports/forms/AnnualPdkSummary.h"

#include "lib/ovdata/ovData.h"
#include "platform/report/QRPreview.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/LogViewer.h"
#include "vek/base/VekMessage.h"
#include "vek/cropreports/OverheadAllocation.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/records/OverheadsGlobal.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/reports/ReportSelections.h"

#include <QApplication>
#include <QDir>
#include <QScopeGuard>
#include <QWidget>

#include <cmath>

using namespace AnnualSections;

namespace {

const QColor MoneyGreen(0xC0, 0xDC, 0xC0);
const char *const Headings[8] = {"Date", "Area", "Item", "Rate or Yield", "Cost/Ha", "Unit Cost or Price",
                                 "Total Costs", "Total Income"};
const char *const HeadingNames[8] = {"QRLabel2", "QRLabel3", "QRLabel4", "QRLabel5", "cost2", "cost1", "cost4", "cost5"};
// The columns' left edges and widths: date, area, item, rate, unit, unit cost, cost per area, total cost, income.
constexpr int kDate = 0, kArea = 62, kItem = 112, kRate = 262, kUnit = 322, kCost = 372, kCostHa = 442,
              kTotCost = 512, kTotInc = 602;
// The entries follow the order of Headings, which is not left to right: index 4 (Cost/Ha) sits at
// 442 and index 5 (the unit cost) at 372. FHeadingShown uses the same indexes, so a reordering has
// to be carried through all of these arrays, HideFinancials and HideDetailHeadings.
constexpr int kHeadingLeft[8] = {kDate, kArea, kItem, kRate, kCostHa, kCost, kTotCost, kTotInc};
// The rate heading reaches over the unit column beside it, which has none, so "Rate or Yield" prints whole.
constexpr int kHeadingWidth[8] = {60, 48, 148, kCost - kRate - 2, 68, 68, 88, 88};

TQRLabel *Text(TQRCustomBand *Band, const QString &Name, const QString &Caption, int Left, int Top, int Width,
               bool Right = false)
{
    TQRLabel *l = T_StdListingForm::AddLabel(Band, Name, Caption, Left, Top, Width);
    if (Right)
        l->SetAlignment(taRightJustify);
    return l;
}

void Bold(TQRPrintable *P)
{
    QFont f = P->Font();
    f.setBold(true);
    P->SetFont(f);
}

// A column the query doesn't have reads as 0, just like a null one. The sections run different
// SQL, so infoBeforePrint can ask each of them for the same column names without failing.
double Float(TDataSet *Row, const QString &Name)
{
    TField *f = Row->FindField(Name);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

// Counts a missing column as null, so a caller that has tested a name here can go on to use
// FieldByName with it.
bool IsNull(TDataSet *Row, const QString &Name)
{
    TField *f = Row->FindField(Name);
    return !f || f->IsNull();
}

// A number or text column read as a number (blank gives 0).
double AsNumber(TDataSet *Row, const QString &Name)
{
    TField *f = Row->FindField(Name);
    if (!f || f->IsNull())
        return 0;
    // Some columns arrive as text from one section and as a number from another. Text is parsed
    // with 0 as the fallback, so wording in such a column adds nothing to the totals.
    if (f->DataType() == ftString || f->DataType() == ftMemo)
        return Global::SafeStrToFloat(f->AsString(), 0);
    return f->AsFloat();
}

QString F2(double Value)
{
    return SysUtils::Format(QStringLiteral("%.2f"), {Value});
}

} // namespace

namespace AnnualPdkSummary {

QString Caption()
{
    return SysUtils::Format(QStringLiteral("Annual %s Summary Report"), {Global::FarmPaddockTerms().Paddock});
}

QString DiscrepancyFile()
{
    return QDir(Global::GetUserPath()).filePath(QStringLiteral("APSResults.txt"));
}

} // namespace AnnualPdkSummary

TAnnualPdkSummaryRep::TAnnualPdkSummaryRep() : T_StdListingForm(QStringLiteral("Annual Paddock Summary Report"))
{
    QR.SetOrientation(poPortrait);
    // No master dataset: the bands walk the selections themselves.
    QR.SetDataSet(nullptr);
    // The framework's own listing bands print nothing here.
    for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(Details), static_cast<TQRCustomBand *>(PdkFooter),
                             static_cast<TQRCustomBand *>(Footer), static_cast<TQRCustomBand *>(Summary),
                             static_cast<TQRCustomBand *>(QRGroup2), static_cast<TQRCustomBand *>(PdkGroup),
                             static_cast<TQRCustomBand *>(ProjectFooter)})
        b->SetEnabled(false);

    // Read before OnStartPage changes the band's height, so that the heading copies are placed
    // below what the page header already holds.
    const int top = PageHeaderBand->Height();
    ColHead->SetHeight(18);
    for (int i = 0; i < 8; ++i) {
        const bool right = i >= 4;
        ColHeadings[i] = Text(ColHead, QLatin1String(HeadingNames[i]), QLatin1String(Headings[i]), kHeadingLeft[i], 1,
                              kHeadingWidth[i], right);
        Bold(ColHeadings[i]);
        PageHeadings[i] = Text(PageHeaderBand, QLatin1String(HeadingNames[i]) + QStringLiteral("Copy"),
                               QLatin1String(Headings[i]), kHeadingLeft[i], top, kHeadingWidth[i], right);
        Bold(PageHeadings[i]);
    }

    // The detail bands have no dataset of their own. They appear on paper only when WriteBands
    // passes them to PrintBand, so the order of creation here does not decide the order of
    // printing.
    grpFarm = new TQRBand(&QR, rbSubDetail, QStringLiteral("grpFarm"));
    grpFarm->SetHeight(22);
    Text(grpFarm, QStringLiteral("lblFarmCaption"), QStringLiteral("Farm :"), 0, 3, 45);
    lblfarm = Text(grpFarm, QStringLiteral("lblfarm"), QString(), 50, 3, 300);
    Bold(lblfarm);
    Text(grpFarm, QStringLiteral("lblYearCaption"), QStringLiteral("Season :"), 400, 3, 55);
    lblyear = Text(grpFarm, QStringLiteral("lblyear"), QString(), 460, 3, 100);
    Bold(lblyear);

    grpPdk = new TQRBand(&QR, rbSubDetail, QStringLiteral("grpPdk"));
    grpPdk->SetHeight(40);
    grpPdk->Frame().DrawTop = true;
    Text(grpPdk, QStringLiteral("lblPdkCaption"), QStringLiteral("Paddock :"), 0, 3, 60);
    lblpdkhdr = Text(grpPdk, QStringLiteral("lblpdkhdr"), QString(), 65, 3, 250);
    Bold(lblpdkhdr);
    lblArable = Text(grpPdk, QStringLiteral("lblArable"), QStringLiteral("Arable Area :"), 330, 3, 80);
    lblArableFigure = Text(grpPdk, QStringLiteral("dbtArable"), QString(), 412, 3, 100);
    Text(grpPdk, QStringLiteral("lblTotalAreaCaption"), QStringLiteral("Total Area :"), 330, 21, 80);
    lblTotalArea = Text(grpPdk, QStringLiteral("QRDBText22"), QString(), 412, 21, 100);
    lblRain1 = Text(grpPdk, QStringLiteral("lblRain1"), QStringLiteral("Rain/G.S.Rain :"), 530, 3, 90);
    lblRain2 = Text(grpPdk, QStringLiteral("lblRain2"), QString(), 620, 3, 40, true);
    lblRain3 = Text(grpPdk, QStringLiteral("lblRain3"), QStringLiteral("/"), 662, 3, 8);
    lblRain4 = Text(grpPdk, QStringLiteral("lblRain4"), QString(), 672, 3, 40);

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
    lbltotinc = Text(info, QStringLiteral("lbltotinc"), QString(), kTotInc, 1, 88, true);
    lblBand = Text(info, QStringLiteral("lblBand"), QStringLiteral("Band%:"), kItem + 150, 1, 60);
    lblconfig = Text(info, QStringLiteral("lblconfig"), QStringLiteral("Conf%:"), kItem + 150, 1, 60);
    lblBand->SetEnabled(false);
    lblconfig->SetEnabled(false);

    SubItemFooter = new TQRBand(&QR, rbGroupFooter, QStringLiteral("SubItemFooter"));
    SubItemFooter->SetHeight(20);
    SubItemFooter->Frame().DrawTop = true;
    lblfootoptype = Text(SubItemFooter, QStringLiteral("lblfootoptype"), QString(), 10, 2, 200);
    // Tag 1 marks what HideFinancials switches off in this band and in ChildBand1. A money label
    // added here without the tag would stay visible when the financial figures are hidden.
    Text(SubItemFooter, QStringLiteral("lblfootarable"), QStringLiteral("Costs and income for the arable area :"), 215,
         2, 220)
        ->SetTag(1);
    lblfootcostha = Text(SubItemFooter, QStringLiteral("lblfootcostha"), QString(), kCostHa, 2, 68, true);
    lblfoottotcost = Text(SubItemFooter, QStringLiteral("lblfoottotcost"), QString(), kTotCost, 2, 88, true);
    lblfoottotinc = Text(SubItemFooter, QStringLiteral("lblfoottotinc"), QString(), kTotInc, 2, 88, true);
    for (TQRLabel *l : {lblfootcostha, lblfoottotcost, lblfoottotinc})
        l->SetTag(1);

    // Hangs below SubItemFooter and is not printed by WriteBands directly.
    // SubItemFooterBeforePrint therefore has to fill it and switch it on or off before its parent
    // is printed.
    ChildBand1 = new TQRChildBand(&QR, QStringLiteral("ChildBand1"));
    ChildBand1->SetParentBand(SubItemFooter);
    ChildBand1->SetHeight(20);
    ChildBand1->Frame().DrawTop = true;
    lblfootop = Text(ChildBand1, QStringLiteral("lblfootop"), QString(), 0, 2, 200);
    Bold(lblfootop);
    Text(ChildBand1, QStringLiteral("lblopfootarable"), QStringLiteral("Costs and income for the arable area :"), 215,
         2, 220)
        ->SetTag(1);
    lblopfootcostha = Text(ChildBand1, QStringLiteral("lblopfootcostha"), QString(), kCostHa, 2, 68, true);
    lblopfoottotcost = Text(ChildBand1, QStringLiteral("lblopfoottotcost"), QString(), kTotCost, 2, 88, true);
    lblopfoottotinc = Text(ChildBand1, QStringLiteral("lblopfoottotinc"), QString(), kTotInc, 2, 88, true);
    for (TQRLabel *l : {lblopfootcostha, lblopfoottotcost, lblopfoottotinc})
        l->SetTag(1);

    grpPdkFooter = new TQRBand(&QR, rbGroupFooter, QStringLiteral("grpPdkFooter"));
    grpPdkFooter->SetHeight(172);
    grpPdkFooter->Frame().DrawTop = true;
    // Both lambdas below capture y by reference, so a label lands on whatever row y has reached,
    // and each step of 17 starts a new row. Ten rows put the last one at 3 + 9 * 17 = 156, which
    // the height of 172 is made for; another row needs a taller band. Tag 1 marks the rows down to
    // the carried costs and tag 2 the rows below them, which Setup moves up for a budget.
    int y = 3;
    auto line = [&](const QString &Name, const QString &Caption, int Tag) {
        TQRLabel *l = Text(grpPdkFooter, Name, Caption, 0, y, 300);
        l->SetTag(Tag);
        return l;
    };
    auto figure = [&](const QString &Name, int Left, int Tag) {
        TQRLabel *l = Text(grpPdkFooter, Name, QString(), Left, y, 88, true);
        l->SetTag(Tag);
        return l;
    };
    Text(grpPdkFooter, QStringLiteral("lblTotals"), QStringLiteral("Totals :"), 0, y, 50);
    lblfootpdk = Text(grpPdkFooter, QStringLiteral("lblfootpdk"), QString(), 55, y, 300);
    Bold(lblfootpdk);
    lblfootpdktotcost = figure(QStringLiteral("lblfootpdktotcost"), kTotCost, 1);
    lblfootpdktotinc = figure(QStringLiteral("lblfootpdktotinc"), kTotInc, 1);
    y += 17;
    lblOtherCostsAndInc = line(QStringLiteral("lblOtherCostsAndInc"), QStringLiteral("Other Costs and Income:"), 1);
    lblOtherCosts = figure(QStringLiteral("lblOtherCosts"), kTotCost, 1);
    lblOtherIncome = figure(QStringLiteral("lblOtherIncome"), kTotInc, 1);
    y += 17;
    lblInsurance = line(QStringLiteral("lblInsurance"), QStringLiteral("Total Crop Insurance charges:"), 1);
    lblInsCst = figure(QStringLiteral("lblInsCst"), kTotCost, 1);
    y += 17;
    lblCarried = line(QStringLiteral("lblCarried"), QStringLiteral("Carried Costs from Prior Seasons:"), 1);
    lblCarriedCosts = figure(QStringLiteral("lblCarriedCosts"), kTotCost, 1);
    y += 17;
    lblTotals2 = line(QStringLiteral("lblTotals2"), QStringLiteral("Total Costs and Income:"), 2);
    lblfootpdktotcosts2 = figure(QStringLiteral("lblfootpdktotcosts2"), kTotCost, 2);
    lblfootpdktotinc2 = figure(QStringLiteral("lblfootpdktotinc2"), kTotInc, 2);
    y += 17;
    lblNet = line(QStringLiteral("lblNet"), QStringLiteral("Net Income or Loss:"), 2);
    lblfootpdktotNet1 = figure(QStringLiteral("lblfootpdktotNet1"), kTotInc, 2);
    y += 17;
    lblBreakdown = line(QStringLiteral("lblBreakdown"), QStringLiteral("Breakdown by Areas: (Incl. Carried Costs)"), 2);
    lblCostsHa = figure(QStringLiteral("lblCostsHa"), kTotCost, 2);
    lblCostsHa->SetCaption(QStringLiteral("Costs/Ha"));
    lblNetHa = figure(QStringLiteral("lblNetHa"), kTotInc, 2);
    lblNetHa->SetCaption(QStringLiteral("Net/Ha"));
    y += 17;
    lblPerArable = line(QStringLiteral("lblPerArable"), QStringLiteral("Costs and Net income per Ha (Arable Area):"), 2);
    lblArableCost = figure(QStringLiteral("lblArableCost"), kTotCost, 2);
    lblArableNet = figure(QStringLiteral("lblArableNet"), kTotInc, 2);
    y += 17;
    lblPerTotal = line(QStringLiteral("lblPerTotal"), QStringLiteral("Costs and Net income per Ha (Total Area):"), 2);
    lblTotalCost = figure(QStringLiteral("lblTotalCost"), kTotCost, 2);
    lblTotalNet = figure(QStringLiteral("lblTotalNet"), kTotInc, 2);
    y += 17;
    lblDiscrepancies = line(QStringLiteral("lblDiscrepancies"), QStringLiteral("Discrepancies:"), 2);
    lblDiscCost = figure(QStringLiteral("lblDiscCost"), kTotCost, 2);
    lblDiscInc = figure(QStringLiteral("lblDiscInc"), kTotInc, 2);

    grpPdkFooterNotes = new TQRChildBand(&QR, QStringLiteral("grpPdkFooterNotes"));
    grpPdkFooterNotes->SetParentBand(grpPdkFooter);
    grpPdkFooterNotes->SetHeight(45);
    grpPdkFooterNotes->Frame().DrawBottom = true;
    lblNotesHead = Text(grpPdkFooterNotes, QStringLiteral("lblNotesHead"), QStringLiteral("Season Notes:"), 0, 3, 100);
    Bold(lblNotesHead);
    memo = new TQRMemo(grpPdkFooterNotes, QStringLiteral("memo"));
    memo->SetBounds(0, 22, grpPdkFooterNotes->Width(), 15);
    memo->SetAutoStretch(true);
    memo->SetWordWrap(true);

    // Page 1 shows the column headings below the title; later pages carry their copy in the page header.
    QR.OnStartPage = [this](TQuickRep *R) {
        // The heading row of 18 moves from one band to the other: page 1 has it in ColHead, and
        // later pages shrink ColHead to 1 and raise the page header from 25 to 25 + 18 = 43. The
        // labels are enabled again on each page, so a heading is hidden through FHeadingShown; a
        // SetEnabled made elsewhere would be overwritten here.
        const bool first = R->PageNumber() <= 1;
        ColHead->SetHeight(first ? 18 : 1);
        PageHeaderBand->SetHeight(first ? 25 : 43);
        for (int i = 0; i < 8; ++i) {
            ColHeadings[i]->SetEnabled(first && FHeadingShown[i]);
            PageHeadings[i]->SetEnabled(!first && FHeadingShown[i]);
        }
    };
    FWorkQry = std::make_unique<TovQuery>();
    FWorkQry->SetDatabaseName(dbUtil::CurrentWorkAlias);
    // Hands the whole run to WriteBands, since there is no master dataset for the report engine to
    // step through.
    QR.BandWriter = [this](TQuickRep *) { WriteBands(); };
}

TAnnualPdkSummaryRep::~TAnnualPdkSummaryRep() = default;

// Applies the options once, before the run. The order counts: the budget branch shortens the
// paddock footer by a row, and HideFinancials later sets that height outright, so calling it first
// would take the row off a band that is already down to 23.
void TAnnualPdkSummaryRep::Setup()
{
    const QString pdkTerm = Global::FarmPaddockTerms().Paddock;
    if (PABRID != 0) {
        BaseStatisticsSQL = AnnualSummary::BaseStatisticsSQL(PABRID);
        const QString name = PABR::GetPABRValue(QStringLiteral("PABRName"), QStringLiteral("PABRID = %1").arg(PABRID),
                                                QString(), true)
                                 .toString();
        SetCaption(SysUtils::Format(QStringLiteral("%s Budget Summary Report"), {pdkTerm}) + QStringLiteral(" - ") + name);
        QRTitle->SetCaption(Caption());
        for (TQRLabel *l : {lblRain1, lblRain2, lblRain3, lblRain4, lblBreakdown, lblCostsHa, lblNetHa, lblCarried,
                            lblCarriedCosts})
            l->SetEnabled(false);
        // The budget has no carried costs: the lines below them move up into their place.
        const int gap = lblCarried->Height();
        // Relies on the tags given in the constructor: the rows with tag 2 are exactly those below
        // the carried costs. The labels of the breakdown row are disabled above but keep their
        // place, so that row stays as an empty line.
        for (TQRPrintable *p : grpPdkFooter->Printables())
            if (p->Tag() == 2)
                p->SetTop(p->Top() - gap);
        grpPdkFooter->SetHeight(grpPdkFooter->Height() - gap);
    } else {
        BaseStatisticsSQL = AnnualSummary::BaseStatisticsSQL(0);
        SetCaption(AnnualPdkSummary::Caption());
    }
    // These two flags only affect how record dates are written: infoBeforePrint passes
    // MonthlyBudget to BudgetDateText for a budget and uses the plain date otherwise. IsBudget
    // also goes to ReadStatistics.
    IsBudget = PABR::GetPABRType(PABRID) == 3;
    MonthlyBudget = IsBudget && PABR::GetPABRValue(QStringLiteral("BudgetType"),
                                                   QStringLiteral("PABRID = %1").arg(PABRID), 0, true)
                                        .toInt() == 0;
    // Without the split by activity type the heading has nothing to say; its height and frame are
    // cleared here, and grpOpTypeBeforePrint also refuses to print it.
    if (!SplitActivities) {
        grpOpType->SetHeight(0);
        grpOpType->Frame() = TQRFrame();
    }
    DisableBusinessUnitGroup();
    BuildARDIList(Sections, SplitActivities, ReportSelections::SelectedItems().ToStringList(), PABRID);
    OverheadAllocation::AddOnFarmOverheadARDIToList(Sections, AllocateOverheads, PABRID);
    if (!ShowFinancials)
        HideFinancials();
    if (SummaryOnly)
        HideDetailHeadings();
    if (!AnnualSummary::ShowRainFigures())
        for (TQRLabel *l : {lblRain1, lblRain2, lblRain3, lblRain4})
            l->SetEnabled(false);
    // For this kind of installation two header labels carry grades instead of the arable area and
    // the rain. The grade is written into the caption itself, which is why the labels are widened
    // to 160 and the separate area figure is switched off.
    if (BrowseSupport::IsMarrick()) {
        lblArableFigure->SetEnabled(false);
        lblArable->SetWidth(160);
        lblRain1->SetWidth(160);
    }
    const QString costs = Global::GetOtherCostsCaption(), income = Global::GetOtherIncomeCaption();
    // A term that still has its default wording is passed as an empty string, so OtherCostsCaption
    // can tell it from one that has been renamed.
    lblOtherCostsAndInc->SetCaption(AnnualSummary::OtherCostsCaption(
        costs == QLatin1String("Other Costs") ? QString() : costs,
        income == QLatin1String("Other Income") ? QString() : income));
    // The walk still goes through each record in a summary, because infoBeforePrint is what adds
    // up the totals and moves the query on. The detail bands are therefore flattened to height 0
    // and lose their frames, which would otherwise still draw lines. SubItemFooter keeps its
    // height and becomes the one line per section.
    if (SummaryOnly) {
        for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(grpOp), static_cast<TQRCustomBand *>(grpOpType),
                                 static_cast<TQRCustomBand *>(info), static_cast<TQRCustomBand *>(ChildBand1)}) {
            b->SetHeight(0);
            b->Frame() = TQRFrame();
        }
        SubItemFooter->Frame().DrawTop = false;
    }
    lblitem->SetWidth(AllocateOverheads ? 340 : 148);
}

// Leaves a report of quantities. The total cost column stays in use but shows units, which
// infoBeforePrint works out, so its heading changes too. The paddock footer shrinks to 23, room
// for the first row with the paddock's name and no more.
void TAnnualPdkSummaryRep::HideFinancials()
{
    // Indexes 4, 5 and 7 are the cost per area, the unit cost and the income. They are hidden
    // through the flags because OnStartPage enables the labels anew on each page.
    FHeadingShown[4] = FHeadingShown[5] = FHeadingShown[7] = false;
    for (TQRLabel **copy : {ColHeadings, PageHeadings})
        copy[6]->SetCaption(QStringLiteral("Total Units"));
    for (TQRLabel *l : {lblcost, lblcostha, lbltotinc, lblRain1, lblRain2, lblRain3, lblRain4})
        l->SetEnabled(false);
    for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(SubItemFooter), static_cast<TQRCustomBand *>(ChildBand1)})
        for (TQRPrintable *p : b->Printables())
            if (p->Tag() == 1)
                p->SetEnabled(false);
    for (TQRPrintable *p : grpPdkFooter->Printables())
        if (p->Tag() == 1 || p->Tag() == 2)
            p->SetEnabled(false);
    grpPdkFooter->SetHeight(23);
    ChildBand1->SetHeight(0);
    ChildBand1->Frame() = TQRFrame();
}

// Leaves indexes 4, 6 and 7, the columns that the section subtotals fill. If HideFinancials has
// run as well, only index 6 remains.
void TAnnualPdkSummaryRep::HideDetailHeadings()
{
    for (int i : {0, 1, 2, 3, 5})
        FHeadingShown[i] = false;
}

// The levels nest: clearing one also clears those below it. Level 2 (paddock) clears everything
// including the overhead sums, level 3 (operation) the operation and type sums, and level 4 only
// the type sums. Clearing an outer level alone would let old inner amounts leak into the next
// subtotal.
void TAnnualPdkSummaryRep::ResetTotals(int Level)
{
    if (Level == -1 || Level == 2) {
        FPdk = TSums();
        FOverheadCost = FOverheadIncome = 0;
    }
    if (Level == -1 || Level == 2 || Level == 3)
        FOp = TSums();
    if (Level == -1 || Level == 2 || Level == 3 || Level == 4)
        FOpType = TSums();
}

// The colour changes with the job, not with the row, so the lines of one job stay together. Each
// section starts white with FLastJobNo at 0: jobs 5, 5, 7 come out green, green, white. Rows
// without a job number read as 0 and leave the colour of a fresh section as it is.
void TAnnualPdkSummaryRep::ToggleBanding(int JobNo)
{
    if (JobNo == FLastJobNo)
        return;
    FLastJobNo = JobNo;
    info->SetColor(info->Color() == MoneyGreen ? QColor(Qt::white) : MoneyGreen);
}

// Puts the walk back at the first season and area, so that the same form can run more than once.
// Without clearing DiscrepancyList a second run would list its paddocks twice, and without
// clearing the printed farm and year the first farm heading could be left out.
void TAnnualPdkSummaryRep::QRStartReport()
{
    T_StdListingForm::QRStartReport();
    lblfarm->SetCaption(QStringLiteral("farm999-1"));
    lblyear->SetCaption(QStringLiteral("year999-1"));
    lblpdkhdr->SetCaption(QStringLiteral("paddockhdr999-1"));
    lblop->SetCaption(QStringLiteral("operation999-1"));
    FYear = FArea = FSection = 0;
    FFarmBreak = FBreakPending = false;
    FPrintedFarm.clear();
    FPrintedYear.clear();
    ResetTotals(-1);
    DiscrepancyList.clear();
}

// Both indexes must be in range. AdvanceIndexes sets both to their counts after the last paddock,
// which is how the loops in WriteBands end.
bool TAnnualPdkSummaryRep::AreaValid() const
{
    return FYear < ReportSelections::SelectedYears().Count() && FArea < ReportSelections::SelectedAreas().Count();
}

// Call it only while AreaValid holds, since FArea is used as an index without a check. After
// AdvanceIndexes it already gives the next paddock, or nothing valid at the end.
TReportAreaObject *TAnnualPdkSummaryRep::Area() const
{
    return ReportSelections::AsAreaObject(ReportSelections::SelectedAreas().Objects(FArea));
}

// The outer loop covers one farm in one season, the inner one its paddocks, and the innermost the
// sections. The indexes move in one place only, grpPdkFooterBeforePrint, so leaving out that call
// would repeat the same paddock without end. Each BeforePrint call comes ahead of its PrintBand
// because it sets the captions that are printed.
void TAnnualPdkSummaryRep::WriteBands()
{
    // FRows points at one of the two queries, so it is cleared before they are closed. The guard
    // does this also when an exception ends the run.
    const auto finish = qScopeGuard([this] {
        FRows = nullptr;
        Qry->Close();
        FWorkQry->Close();
    });
    while (AreaValid()) {
        // A farm record.
        FFarmBreak = false;
        FFarmID = Area()->FarmID;
        FSection = 0;
        // A pending page break belongs to the next heading that really prints. If the farm heading
        // is left out, the flag stays set and the paddock heading takes the new page instead.
        grpFarm->SetForceNewPage(FBreakPending);
        bool printFarm = true;
        grpFarmBeforePrint(printFarm);
        if (printFarm) {
            QR.PrintBand(grpFarm);
            FBreakPending = false;
        }
        // Its paddocks.
        while (AreaValid() && !FFarmBreak && Area()->FarmID == FFarmID) {
            // Neither value matches a real section, so the first section with rows in this paddock
            // prints its operation heading even if the paddock before ended on the same operation.
            FOpHeading = QStringLiteral("none");
            FActivityID = -999;
            FSection = 0;
            grpPdk->SetForceNewPage(FBreakPending);
            FBreakPending = false;
            grpPdkBeforePrint();
            QR.PrintBand(grpPdk);
            // For each section grpOpBeforePrint has to come first: it opens the query and sets
            // FNoRows, which the later steps rely on. A section without rows is skipped whole,
            // with no type heading and no subtotal.
            for (FSection = 0; FSection < int(Sections.size()); ++FSection) {
                bool heading = true;
                grpOpBeforePrint(heading);
                if (heading)
                    QR.PrintBand(grpOp);
                if (FNoRows)
                    continue;
                bool type = true;
                grpOpTypeBeforePrint(type);
                if (type)
                    QR.PrintBand(grpOpType);
                while (SectionHasRow()) {
                    infoBeforePrint();
                    QR.PrintBand(info);
                }
                bool footer = true;
                SubItemFooterBeforePrint(footer);
                if (footer)
                    QR.PrintBand(SubItemFooter);
            }
            // After this call the indexes already point at the next paddock. The footer still
            // prints the right one because its captions were set before the move.
            grpPdkFooterBeforePrint();
            QR.PrintBand(grpPdkFooter);
        }
    }
    FFarmID = -7777;
}

// The heading prints when the farm name or the season differs from the last one printed. The same
// farm therefore gets a new heading when the walk starts again at the first area for the next
// season.
void TAnnualPdkSummaryRep::grpFarmBeforePrint(bool &Print)
{
    TReportAreaObject *a = Area();
    const QString season = ReportSelections::SelectedYears().Strings(FYear);
    Print = a->Farm != FPrintedFarm || season != FPrintedYear;
    if (!Print)
        return;
    FPrintedFarm = a->Farm;
    FPrintedYear = season;
    ResetTotals(-1);
    lblfarm->SetCaption(a->Farm);
    lblyear->SetCaption(season);
    // Kept for the overhead rows: infoBeforePrint passes this figure to ProRate together with the
    // paddock's own arable area.
    FClientArableArea = OverheadsGlobal::SumCurrentPaddockField(a->ClientID, 0, QStringLiteral("AArea"), QString());
}

// Has to run before the paddock's sections, since it loads FStats. grpOpBeforePrint needs that to
// fill the overhead work table, infoBeforePrint to share out overheads, and the subtotals to
// divide by the arable area.
void TAnnualPdkSummaryRep::grpPdkBeforePrint()
{
    ResetTotals(2);
    TReportAreaObject *a = Area();
    const QString season = ReportSelections::SelectedYears().Strings(FYear);
    lblpdkhdr->SetCaption(a->Pdk);
    FStats = AnnualSummary::ReadStatistics(BaseStatisticsSQL, IsBudget, a->ClientID, a->PdkID, season);
    const QString unit = Global::GetAreaUnitShortName().isEmpty() ? QString() : Global::GetAreaUnitShortNameDot();
    // The pattern has no compulsory digit, so an area of 0 gives an empty text. The unit is then
    // left off as well, so that it doesn't stand alone: 120.5 with the unit "ha." prints "120.5
    // ha.", while 0 prints nothing.
    auto area = [&](double v) {
        const QString t = SysUtils::FormatFloat(QStringLiteral("#########.###"), v);
        return t.isEmpty() || unit.isEmpty() ? t : t + QStringLiteral(" ") + unit;
    };
    lblArableFigure->SetCaption(FStats.Found ? area(FStats.AArea) : QString());
    lblTotalArea->SetCaption(FStats.Found ? area(FStats.Size) : QString());
    lblRain2->SetCaption(SysUtils::FormatFloat(QStringLiteral("#########"), FStats.Rain));
    lblRain4->SetCaption(SysUtils::FormatFloat(QStringLiteral("#########"), FStats.Gsr));
    // Both captions are set back for each paddock because the branch below overwrites them.
    // Otherwise a paddock without statistics would show the grades of the one before.
    lblArable->SetCaption(QStringLiteral("Arable Area :"));
    lblRain1->SetCaption(QStringLiteral("Rain/G.S.Rain :"));
    if (BrowseSupport::IsMarrick() && FStats.Found) {
        const QString where = QStringLiteral(" WHERE ClientID = %1 AND PdkID = %2 AND [Year] = %3")
                                  .arg(a->ClientID)
                                  .arg(a->PdkID)
                                  .arg(dbUtil::QuoteSQLString(season));
        lblArable->SetCaption(QStringLiteral("Forecast Grade:") +
                              dbUtil::GetSQLString(QStringLiteral("SELECT ForecastGrade FROM CropStats") + where,
                                                   QString(), dbUtil::CurrentDataAlias));
        lblRain1->SetCaption(QStringLiteral("Actual Grade:") +
                             dbUtil::GetSQLString(QStringLiteral("SELECT Class FROM HarvRecs") + where, QString(),
                                                  dbUtil::CurrentDataAlias));
    }
}

// Tested before each row in WriteBands; the row itself is passed over at the end of
// infoBeforePrint. A section whose query failed has FRows null and counts as having no rows.
bool TAnnualPdkSummaryRep::SectionHasRow() const
{
    return FRows && FRows->Active() && !FRows->Eof();
}

// Does two jobs: it opens the section's rows for the current paddock and decides on the operation
// heading. Several sections in a row can share an ActivityID, and the heading and the reset of the
// operation totals come only with the first of them that has rows. FOp therefore goes on adding up
// across them.
void TAnnualPdkSummaryRep::grpOpBeforePrint(bool &Print)
{
    Qry->Close();
    FWorkQry->Close();
    FRows = nullptr;
    const TARDI &s = *Sections[size_t(FSection)];
    TReportAreaObject *a = Area();
    const QString season = ReportSelections::SelectedYears().Strings(FYear);
    try {
        // Overhead sections read from a work table that is filled for this paddock just before the
        // query opens. Without statistics the table is emptied instead, so that the rows of an
        // earlier paddock don't show up here.
        if (AllocateOverheads && s.Has(afOverheadRows)) {
            if (FStats.Found)
                OverheadAllocation::PopulateOverheadsWorkTable(
                    {s.Flags, a->ClientID, FStats.IsCurrent, season, ReportSelections::SelectedItems().ToStringList(),
                     PABRID, AllocateOverheads});
            else
                OverheadAllocation::ClearOverheadsWorkTable();
            QString sql = s.SQL;
            dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("AnnualReportWork.TheDate;AnnualReportWork.JobNo"),
                                        QStringLiteral("AA"));
            FWorkQry->SetDatabaseName(dbUtil::CurrentWorkAlias);
            FWorkQry->SetSQL(sql);
            FRows = FWorkQry.get();
        } else {
            Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
            Qry->SetSQL(BuildSectionSQL(s, a->ClientID, season, a->PdkID, PABRID));
            FRows = Qry;
        }
        FRows->Open();
    } catch (...) {
        // A failing section is reported and then treated as empty, so the rest of the report still
        // prints.
        Errors::ShowErrorTrapDataSet(std::current_exception(), FRows, FOpHeading + QStringLiteral(" : ") + s.Caption);
        FRows = nullptr;
    }
    FNoRows = !FRows || FRows->IsEmpty();
    Print = !FNoRows && s.ActivityID != FActivityID;
    if (Print) {
        ResetTotals(3);
        FOpHeading = s.Heading;
        FActivityID = s.ActivityID;
        lblop->SetCaption(s.Heading);
    }
}

// Called for each section with rows, even when the heading itself is not wanted, because it also
// clears the type totals and restarts the shading. Skipping the call would carry one section's
// subtotal into the next.
void TAnnualPdkSummaryRep::grpOpTypeBeforePrint(bool &Print)
{
    const TARDI &s = *Sections[size_t(FSection)];
    ResetTotals(4);
    FLastJobNo = 0;
    info->SetColor(Qt::white);
    lbloptype->SetCaption(s.Caption);
    Print = !FNoRows && !(AllocateOverheads && s.Has(afOverheadRows)) && !SummaryOnly && SplitActivities &&
            !s.Has(afManualTask);
    if (Print)
        grpOpType->SetHeight(18);
}

// Fills the line from the current row, adds its amounts to all three levels of totals and moves on
// to the next row. It has to be called exactly once per row: a second call would skip a record,
// and no call would leave the loop in WriteBands standing still.
void TAnnualPdkSummaryRep::infoBeforePrint()
{
    const TARDI &s = *Sections[size_t(FSection)];
    const bool overhead = s.Has(afOverheadRows);
    TDataSet *r = FRows;
    // The labels are reused for each row, so they are set back first. Many of the assignments
    // below happen only for a value that is present or not 0, and would otherwise leave the
    // previous row's text in place.
    lbldate->SetCaption(QStringLiteral("n/a"));
    lblarea->SetCaption(QStringLiteral("0.0"));
    lblitem->SetCaption(QStringLiteral("n/a"));
    for (TQRLabel *l : {lblrate, lblunit})
        l->SetCaption(QString());
    for (TQRLabel *l : {lblcost, lblcostha, lbltotcost, lbltotinc})
        l->SetCaption(QStringLiteral(" "));
    lblBand->SetEnabled(false);
    lblconfig->SetEnabled(false);
    if (ShadedBackground)
        ToggleBanding(int(Float(r, QStringLiteral("JobNo"))));

    // The band and configuration percentages are looked up per spray record and shown only if one
    // of them differs from 100. 100 and 100 prints nothing extra, 50 and 100 prints both. An error
    // in the lookup is reported, and the rest of the line is still filled and counted.
    if (ProgramOptions::Flags().ChemicalsBAndC && s.Has(afChemical) && !IsNull(r, QStringLiteral("SprayID"))) {
        try {
            std::unique_ptr<TovQuery> spray = dbUtil::OpenQuery(
                QStringLiteral("SELECT bandpc, configpc FROM ChemRecsSpray WHERE ClientID = %1 AND SprayID = %2")
                    .arg(Area()->ClientID)
                    .arg(r->FieldByName(QStringLiteral("SprayID"))->AsInteger()),
                dbUtil::ooReRaise);
            if (!spray->IsEmpty()) {
                const double band = Float(spray.get(), QStringLiteral("bandpc")),
                             config = Float(spray.get(), QStringLiteral("configpc"));
                if (band != 100 || config != 100) {
                    lblBand->SetCaption(QStringLiteral("B%: ") + SysUtils::FormatFloat(QStringLiteral("#########0.#"), band));
                    lblconfig->SetCaption(QStringLiteral("C%: ") +
                                          SysUtils::FormatFloat(QStringLiteral("#########0.#"), config));
                    lblBand->SetEnabled(true);
                    lblconfig->SetEnabled(true);
                }
            }
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), Caption() + QStringLiteral(" Cannot retrieve Band and Config % figures."));
        }
    }

    if (!IsNull(r, QStringLiteral("TheDate"))) {
        const TDateTime d = r->FieldByName(QStringLiteral("TheDate"))->AsDateTime();
        lbldate->SetCaption(IsBudget ? AnnualSummary::BudgetDateText(d, MonthlyBudget) : SysUtils::DateToStr(d));
    }
    lblarea->SetCaption(overhead ? QString() : SysUtils::FormatFloat(QStringLiteral("########0.###"), Float(r, QStringLiteral("Area"))));
    if (!IsNull(r, QStringLiteral("Item")))
        lblitem->SetCaption(r->FieldByName(QStringLiteral("Item"))->AsString());
    if (!IsNull(r, QStringLiteral("Unit")))
        lblunit->SetCaption(r->FieldByName(QStringLiteral("Unit"))->AsString());
    // A text rate prints as it stands, since it may hold more than a number. A numeric rate of 0
    // is left blank.
    if (TField *rate = r->FindField(QStringLiteral("Rate")); rate && !rate->IsNull()) {
        if (rate->DataType() == ftString || rate->DataType() == ftMemo)
            lblrate->SetCaption(rate->AsString());
        else if (rate->AsFloat() != 0)
            lblrate->SetCaption(SysUtils::FormatFloat(QStringLiteral("#########0.###"), rate->AsFloat()));
    }
    const double unitCost = AsNumber(r, QStringLiteral("Cost"));
    if (unitCost != 0)
        lblcost->SetCaption(F2(unitCost));
    double costHa = AsNumber(r, QStringLiteral("CostPerHa"));
    double incHa = AsNumber(r, QStringLiteral("IncomePerHa"));
    double cost = 0, income = 0;
    if (!IsNull(r, QStringLiteral("TotCst"))) {
        cost = Float(r, QStringLiteral("TotCst"));
        // An overhead row holds the amount for the whole client, so it is cut down to this
        // paddock's share. The cost per area is then worked out anew from that share, replacing
        // the row's own figure: a share of 500 on 250 of arable area gives 2.00.
        if (overhead && FStats.Found) {
            cost = OverheadAllocation::ProRate(cost, FStats.AArea, FClientArableArea);
            costHa = Global::SafeDivide(cost, FStats.AArea);
        }
        // With the financial figures hidden, cost changes its meaning here from money to quantity:
        // 1200 at a unit cost of 4 becomes 300.00. The quantity is also what goes into the totals
        // below.
        if (ShowFinancials) {
            if (cost != 0)
                lbltotcost->SetCaption(F2(cost));
        } else {
            // Without money the column shows the units: the cost over the unit cost.
            cost = Global::SafeDivide(cost, unitCost);
            lbltotcost->SetCaption(overhead ? QString() : F2(cost));
        }
        // Counted apart from FPdk as well, since the footer calculation takes the overhead part as
        // a separate input.
        if (overhead)
            FOverheadCost += cost;
    }
    if (!IsNull(r, QStringLiteral("TotInc"))) {
        income = Float(r, QStringLiteral("TotInc"));
        if (overhead && FStats.Found) {
            income = OverheadAllocation::ProRate(income, FStats.AArea, FClientArableArea);
            incHa = Global::SafeDivide(income, FStats.AArea);
        }
        if (ShowFinancials) {
            if (income != 0)
                lbltotinc->SetCaption(F2(income));
        } else if (!overhead) {
            lbltotinc->SetCaption(F2(income));
        }
        if (overhead)
            FOverheadIncome += income;
    }
    if (costHa != 0)
        lblcostha->SetCaption(F2(costHa));
    // One row feeds the paddock, operation and type totals at once. They differ only in when
    // ResetTotals clears them, so a subtotal needs no summing up of its own.
    for (TSums *sums : {&FPdk, &FOp, &FOpType})
        sums->Add(costHa, incHa, cost, income);
    // Comes last because everything above reads the current row. The captions are already copied
    // into the labels, so the line can be printed after the move.
    r->Next();
}

// Prints the subtotal of the section just listed, and only with the financial figures shown.
// Overhead sections are named by their operation heading, the others by their own caption.
void TAnnualPdkSummaryRep::SubItemFooterBeforePrint(bool &Print)
{
    Print = !FNoRows && ShowFinancials;
    if (!Print)
        return;
    const TARDI &s = *Sections[size_t(FSection)];
    lblfootoptype->SetCaption(s.ActivityID == opGeneralOverheads || s.ActivityID == opOverheadAllocation ? FOpHeading
                                                                                                        : s.Caption);
    // The figure is the section's total cost over the paddock's whole arable area, not the sum of
    // the rows' costs per area, which may each refer to a smaller area. A cost of 3000 on 120
    // gives 25.00. The summed CostPerArea only decides whether anything is printed.
    lblfootcostha->SetCaption(FOpType.CostPerArea != 0 ? F2(Global::SafeDivide(FOpType.Cost, FStats.AArea)) : QString());
    lblfoottotcost->SetCaption(FOpType.Cost != 0 ? F2(FOpType.Cost) : QString());
    lblfoottotinc->SetCaption(FOpType.Income != 0 ? F2(FOpType.Income) : QString());
    bool child = true;
    ChildBand1BeforePrint(child);
    ChildBand1->SetEnabled(child);
}

// An operation subtotal is made for the chemicals alone, and only when they are split into types.
// Once the next section in the list belongs to another activity, or there is none, the FOp totals
// are printed below the type subtotal.
void TAnnualPdkSummaryRep::ChildBand1BeforePrint(bool &Print)
{
    // The first test has to stay in front: for the last section it keeps the index FSection + 1
    // from reading past the end of the list.
    const bool nextOther = FSection + 1 >= int(Sections.size()) || Sections[size_t(FSection + 1)]->ActivityID != FActivityID;
    Print = Sections.size() >= 2 && SplitActivities && FActivityID == opChemicals && nextOther;
    if (!Print)
        return;
    lblfootop->SetCaption(FOpHeading);
    lblopfootcostha->SetCaption(FOp.CostPerArea != 0 ? F2(Global::SafeDivide(FOp.Cost, FStats.AArea)) : QString());
    lblopfoottotcost->SetCaption(FOp.Cost != 0 ? F2(FOp.Cost) : QString());
    lblopfoottotinc->SetCaption(FOp.Income != 0 ? F2(FOp.Income) : QString());
}

QString TAnnualPdkSummaryRep::Figure(double Value) const
{
    // The statistics' own figures show "$0.00" for a paddock without a statistics row.
    return FStats.Found ? SysUtils::FormatFloat(QStringLiteral("###,###,##0.00"), Value) : QStringLiteral("$0.00");
}

// Takes the sums of the printed records and the paddock's statistics to AnnualFooter::Compute and
// shows both sides with the differences. It also closes the paddock: it stores the discrepancy
// lines, prepares the notes and moves the indexes on.
void TAnnualPdkSummaryRep::grpPdkFooterBeforePrint()
{
    // The line that closes the paddock belongs to the last band printed. With notes switched on
    // that is grpPdkFooterNotes, which draws its own bottom line.
    grpPdkFooter->Frame().DrawBottom = !ShowNotes;
    TReportAreaObject *a = Area();
    lblfootpdk->SetCaption(a->Pdk);
    lblfootpdktotcost->SetCaption(F2(FPdk.Cost));
    lblfootpdktotinc->SetCaption(F2(FPdk.Income));

    AnnualFooter::TFooterInput in;
    in.C = FPdk.Cost;
    in.I = FPdk.Income;
    in.HasStatistics = FStats.Found;
    in.O = FStats.Other1;
    in.N = FStats.InsCst;
    in.K = FStats.CarriedCosts;
    in.S = FStats.Total;
    in.SI = FStats.Income;
    in.OI = FStats.OtherIncome;
    in.A = FStats.AArea;
    in.Z = FStats.Size;
    in.AllocateOverheads = AllocateOverheads;
    in.OverheadCost = FOverheadCost;
    in.OverheadIncome = FOverheadIncome;
    FFooter = AnnualFooter::Compute(in);

    lblOtherCosts->SetCaption(Figure(in.O));
    lblOtherIncome->SetCaption(Figure(in.OI));
    lblInsCst->SetCaption(Figure(in.N));
    lblCarriedCosts->SetCaption(Figure(in.K));
    lblArableCost->SetCaption(F2(FFooter.CostPerArable));
    lblArableNet->SetCaption(F2(FFooter.NetPerArable));
    lblTotalCost->SetCaption(F2(FFooter.CostPerTotal));
    lblTotalNet->SetCaption(F2(FFooter.NetPerTotal));
    lblfootpdktotcosts2->SetCaption(F2(FFooter.TotalCosts));
    lblfootpdktotinc2->SetCaption(F2(FFooter.TotalIncome));
    lblfootpdktotNet1->SetCaption(SysUtils::Format(QStringLiteral("%m"), {FFooter.Net}));
    lblDiscCost->SetCaption(F2(FFooter.DC));
    lblDiscInc->SetCaption(F2(FFooter.DI));
    // ShowDiscrepancies is also told whether all items were selected, since records listed for
    // only some items can't be expected to add up to statistics covering the paddock.
    const bool show = FFooter.ShowDiscrepancies(ShowFinancials, ReportSelections::AllItemsSelected);
    for (TQRLabel *l : {lblDiscrepancies, lblDiscCost, lblDiscInc})
        l->SetEnabled(show);

    // Farm and season are read back from the heading labels, so these captions are data as well as
    // display. Changing their wording in grpFarmBeforePrint would change the discrepancy file too.
    if (DiscrepancyMode && FFooter.HasDiscrepancy())
        DiscrepancyList << AnnualFooter::DiscrepancyLines(lblfarm->Caption(), a->Pdk, a->PdkID, lblyear->Caption(),
                                                          FFooter.DC, FFooter.DI);

    bool notes = true;
    grpPdkFooterNotesBeforePrint(notes);
    grpPdkFooterNotes->SetEnabled(notes);
    // Must stay below everything that uses the current paddock, including the notes. The farm and
    // area reached by Area() change with this call.
    AdvanceIndexes();
    // Tested after the move, so the last paddock doesn't ask for a new page that would stay empty.
    FBreakPending = PageBreaks && AreaValid();
}

void TAnnualPdkSummaryRep::grpPdkFooterNotesBeforePrint(bool &Print)
{
    Print = ShowNotes;
    if (!Print)
        return;
    const QString notes = FStats.Notes.trimmed();
    const bool any = !notes.isEmpty();
    // With notes switched on but none entered, the band shrinks to 1 instead of being dropped,
    // because its frame draws the line below the paddock. Notes made up of blanks count as none.
    grpPdkFooterNotes->SetHeight(any ? 45 : 1);
    lblNotesHead->SetEnabled(any);
    memo->SetEnabled(any);
    memo->SetLines(any ? notes.split(u'\n') : QStringList());
}

// Areas run fastest, then seasons. With 3 areas and 2 seasons the pairs of season and area go 0/0,
// 0/1, 0/2, 1/0, 1/1, 1/2, and then the indexes become 2 and 3, which AreaValid rejects.
void TAnnualPdkSummaryRep::AdvanceIndexes()
{
    const int areas = ReportSelections::SelectedAreas().Count(), years = ReportSelections::SelectedYears().Count();
    if (FArea < areas - 1) {
        const int farm = Area()->FarmID;
        ++FArea;
        FFarmBreak = Area()->FarmID != farm;
    } else if (FYear < years - 1) {
        ++FYear;
        FArea = 0;
        // Set even if the first area belongs to the same farm as the last one, because the farm
        // heading also carries the season and has to be printed again.
        FFarmBreak = true;
    } else {
        FArea = areas;
        FYear = years;
    }
}

void ShowAnnualPaddockSummaryReport(int PABRID, bool ShowFinancials, bool SummaryOnly, bool ShowNotes,
                                    bool DiscrepancyMode, bool SplitActivities, bool ShadedBackground,
                                    bool AllocateOverheads, bool PageBreaks)
{
    auto form = T_StdListingForm::Create<TAnnualPdkSummaryRep>();
    TAnnualPdkSummaryRep &f = *form;
    // The closing steps run on every path, also when the preview fails.
    const auto finish = qScopeGuard([&f] {
        Global::ResetBusyCursor();
        f.Qry->Close();
        f.Sections.clear();
        OverheadAllocation::ClearOverheadsWorkTable();
        // DiscrepancyList was filled while the pages were prepared. This runs before the form is
        // destroyed, since the guard was declared after it, so the list and the caption are still
        // there to use.
        if (f.DiscrepancyMode) {
            const QString file = AnnualPdkSummary::DiscrepancyFile();
            AnnualFooter::WriteDiscrepancyFile(file, f.DiscrepancyList);
            if (f.DiscrepancyList.isEmpty()) {
                VekMessage::ShowMessageBox(f.Caption(), QStringLiteral("Please Note"),
                                           QStringLiteral("No Discrepancies found."), VekMessage::mkNote, VekMessage::taCenter);
            } else {
                VekMessage::ShowMessageBox(
                    f.Caption(), QStringLiteral("Please Note"),
                    AnnualFooter::DiscrepancyNote(f.DiscrepancyList, 4, QDir::toNativeSeparators(QDir(Global::GetUserPath()).path() + QStringLiteral("/")),
                                                  QStringLiteral("APSResults.txt")),
                    VekMessage::mkNote, VekMessage::taCenter);
                LogViewer::ShowLogFile(file, f.Caption(), 600, 400, false, 9);
            }
        }
    });
    Global::BeginBusyCursor();
    f.PABRID = PABRID;
    f.ShowFinancials = ShowFinancials;
    f.SummaryOnly = SummaryOnly;
    f.ShowNotes = ShowNotes;
    f.DiscrepancyMode = DiscrepancyMode;
    f.SplitActivities = SplitActivities;
    f.ShadedBackground = ShadedBackground;
    f.AllocateOverheads = AllocateOverheads;
    f.PageBreaks = PageBreaks;
    // All options have to be in place by now: Setup builds the sections and the layout from them,
    // and changing one afterwards would leave the two out of step.
    f.Setup();
    Global::ResetBusyCursor();
    if (f.Sections.empty() || ReportSelections::SelectedAreas().Count() == 0 ||
        ReportSelections::SelectedItems().Count() == 0) {
        VekMessage::ShowMessageBox(AnnualPdkSummary::Caption(), QStringLiteral("Please Note"),
                                   QStringLiteral("There were no records found using your Report Options.\n\nPlease "
                                                  "adjust your Report Options and try again."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    if (DiscrepancyMode) {
        Global::BeginBusyCursor();
        QWidget *active = QApplication::activeWindow();
        if (active)
            Global::DisableChildControls(active, true);
        // Declared inside this block, so it ends before the outer guard does. The window's
        // controls are therefore usable again by the time the message box and the log window open.
        const auto enable = qScopeGuard([active] {
            if (active)
                Global::DisableChildControls(active, false);
        });
        // The pages are not shown and go away at the end of the block. Preparing them is what runs
        // WriteBands and so collects the discrepancy lines.
        TPreparedReport pages;
        f.QR.PrepareTo(pages);
    } else {
        f.QR.Preview();
    }
}
