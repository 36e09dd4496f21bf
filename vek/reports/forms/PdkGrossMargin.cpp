/*
 * Runs the paddock income and expense reports: a selector form chooses the listing, and three
 * printed listings show the figures per hectare, as totals or ranked. The selector's btDoItClick
 * builds the SQL and calls a Preview function, which creates the listing, sets its options and
 * passes it to the shared Preview to set up, filter, open and show. While printing, each listing's
 * detail handler calls AddRowSums, which feeds the overhead allocation and the farm and report
 * sums in FSums; the footer and summary handlers then print from these. The detail handler must
 * therefore run for each row, even when detail lines are not shown.
 */
#include "vek/reports/forms/PdkGrossMargin.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"
#include "vek/base/Scafold.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/records/PABR.h"
#include "vek/reports/CropReportHooks.h"
#include "vek/reports/ReportSelections.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>

#include <cmath>

namespace {

using namespace PaddockGrossMargins;

// The entry is recognised by this text, not by its position, both when the listing is worked out
// and when the entry is removed for budgets.
const QString SummaryEntry = QStringLiteral("Operations and Financial Summary Report");

QString StoryFor(int Listing)
{
    const QString pdks = Global::FarmPaddockTermsLower().PaddockPlural;
    switch (Listing) {
    case glPerArea:
        return QStringLiteral("This report lists income and expenses for %1 shown as $ Per Ha. The report groups records by "
                              "farms. That is sub-totals are calculated for each farm.")
            .arg(pdks);
    case glOpsSummary:
        return QStringLiteral("This report lists all paddock details, income and expenses for %1 with Totals for each "
                              "Operation. The report groups records by paddocks and farms.")
            .arg(pdks);
    // Covers the totals and also the ranked listing, which share one description.
    default:
        return QStringLiteral("This report lists income and expenses for %1 shown as total $'s. The report groups records "
                              "by farms. That is sub-totals are calculated for each farm.")
            .arg(pdks);
    }
}

// Half to even, as the engine rounds.
double RoundTo(int Decimals, double X)
{
    // Scales up, rounds to a whole number and scales back. RoundTo(0, 2.5) gives 2 and RoundTo(0,
    // 3.5) gives 4; RoundTo(2, 1.237) goes through 123.7 and 124 to 1.24. nearbyint follows the
    // current rounding mode, which is half to even by default.
    const double f = std::pow(10.0, Decimals);
    return std::nearbyint(X * f) / f;
}

// Uses no mask, so a zero shows as 0, where the # masks used elsewhere leave a blank.
QString Plain(double X)
{
    return SysUtils::FloatToStr(X);
}

// A figure in whole dollars as a mask of whole digits prints it.
double WholeDollars(double X)
{
    // Going through the text makes the number equal to what the mask would print: 12.6 becomes
    // "13" and then 13. The mask is 0 and not #, because a zero under # gives an empty text, which
    // cannot be turned back into a number.
    return SysUtils::StrToFloat(SysUtils::FormatFloat(QStringLiteral("0"), X));
}

double Field(TDataSet *Set, const char *Name)
{
    return Set->FieldByName(QString::fromLatin1(Name))->AsFloat();
}

} // namespace

// ---- Selector

TREP_PdkIncExp::TREP_PdkIncExp(QWidget *Parent) : T_ReportSelector(Parent)
{
    setObjectName(QStringLiteral("REP_PdkIncExp"));
    setWindowTitle(QStringLiteral("Paddock Income and Expenses Reports"));
    SelectorKind = 1;
    // The order matters: for all but the summary, Listing returns the position in this list as the
    // listing's number, so the entries must stay in line with the gl constants. The summary stands
    // last, so removing it does not shift the others.
    cbReportList->addItems({QStringLiteral("Income and expenditure : Values in $/Ha"),
                            QStringLiteral("Income and expenditure : Values in Total $'s"),
                            QStringLiteral("Income and expenditure : Ranked by Net $/Ha"), SummaryEntry});
    FullorSummary->Box()->setTitle(QStringLiteral("Step &4 : Select Report Style"));
}

void TREP_PdkIncExp::FormCreate()
{
    T_ReportSelector::FormCreate();
    // Set again after the base's FormCreate has run, so that the value holds whatever that call
    // did to it.
    SelectorKind = 1;
    // The ranges are added once; filling a list that already has entries could double them.
    if (DatePanel1->cbDate->count() == 0)
        Global::FillDateRangeSelections(DatePanel1);
    DatePanel1->cbDate->setCurrentIndex(3);
    // Called directly because Qt sends no index-change signal when the entry was already the
    // current one, and the dates must match the range in either case.
    DatePanel1->cbDateChange();
    // Other methods take the hidden state of this box to mean that overheads cannot be allocated,
    // so it has to be settled here first.
    cbxAllocateOverheadsToPaddocks->setVisible(GeneralOverheadsOn());
}

// The summary is found by its text, the others by position. With nothing selected the index is -1,
// which lands in the default branch wherever the result is switched on.
int TREP_PdkIncExp::Listing() const
{
    return cbReportList->currentText() == SummaryEntry ? glOpsSummary : cbReportList->currentIndex();
}

void TREP_PdkIncExp::cbReportListChange()
{
    GrpReportDateType->SetItemIndex(0);
    FullorSummary->setEnabled(true);
    FullorSummary->show();
    // The date type is put back to the first choice for any listing, and the summary then moves it
    // to the second. The click handler is called after both steps so that it sees the final
    // choice.
    if (Listing() == glOpsSummary)
        GrpReportDateType->SetItemIndex(1);
    GrpReportDateTypeClick();
    TheStory->setText(StoryFor(Listing()));
    // Whether overhead paddocks are listed depends on the chosen report, so the lists are refilled
    // when it changes. The base's version is called directly, which skips the override's busy
    // cursor.
    if (GeneralOverheadsOn())
        T_ReportSelector::FillListsByKind(ListOverheadPaddocks(), -999);
    T_ReportSelector::cbReportListChange();
}

// Overhead paddocks are offered when overheads are in use and either the summary is chosen with
// its allocation box unticked, or IncludeOverheadPaddocks is set. Once the box is ticked their
// costs are spread over the other paddocks, so the summary no longer asks for them as rows.
bool TREP_PdkIncExp::ListOverheadPaddocks() const
{
    if (!GeneralOverheadsOn())
        return false;
    // isHidden is used and not isVisible, because a Qt widget counts as not visible until its
    // window is shown, and this method already runs before the selector is shown.
    return (Listing() == glOpsSummary && !cbxAllocateOverheadsToPaddocks->isHidden() &&
            !cbxAllocateOverheadsToPaddocks->isChecked()) ||
           IncludeOverheadPaddocks;
}

// The caller's WithOverheads is ignored: the answer is worked out again from the current report
// and allocation box, so the lists agree with them whoever asks.
void TREP_PdkIncExp::FillListsByKind(bool WithOverheads, int AreaID)
{
    Q_UNUSED(WithOverheads)
    Global::BeginBusyCursor();
    const auto lower = qScopeGuard([] { Global::ResetBusyCursor(); });
    T_ReportSelector::FillListsByKind(ListOverheadPaddocks(), AreaID);
}

void TREP_PdkIncExp::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    Global::BeginBusyCursor();
    const auto lower = qScopeGuard([] { Global::ResetBusyCursor(); });
    const int budget = Scafold::ReportBudgetID;
    const int listing = Listing();
    // The first style is the full report; any other choice gives totals without detail lines.
    const bool full = FullorSummary->ItemIndex() == 0;
    // A hidden box counts as no allocation even if it is ticked.
    const bool allocate = !cbxAllocateOverheadsToPaddocks->isHidden() && cbxAllocateOverheadsToPaddocks->isChecked();
    QString season;
    if (listing == glOpsSummary) {
        // The selections have to be gathered before the report runs. The season text is filled too
        // but is not used in this branch.
        GetSelections(season);
        // This report is reached through a hook that is registered elsewhere; when none is set,
        // the call ends in EAbort before any report starts.
        const auto &show = Registry::Entry<CropReportHooks::THooks>().ShowOpsAndFinancialSummaryReport;
        if (!show)
            throw EAbort(QStringLiteral("The operations and financial summary is not available."));
        show(budget, full, allocate, DatePanel1->FromDate(), DatePanel1->ToDate());
        return;
    }
    const QString sql = SourceSQL(listing, budget);
    GetSelections(season);
    // A budget's name replaces the season in the title. The label was filled when the selector
    // opened.
    if (budget > 0)
        season = QStringLiteral(" - Budget: ") + lblBudgetReport2->text();
    switch (listing) {
    case glPerArea: PdkGrossMargin::PreviewPaddockIncomePerArea(season, sql, full, allocate); break;
    case glTotals: PdkGrossMargin::PreviewPaddockIncomeTotals(season, sql, full, allocate); break;
    // The ranked listing takes no full flag because its lines always print. The default branch
    // also catches a listing number that matches neither case above.
    default: PdkGrossMargin::PreviewPaddockIncomeRanked(season, sql, allocate);
    }
}

// ---- Listings

TPdkGMListing::TPdkGMListing(const QString &Caption) : T_StdListingForm(Caption)
{
    DisableBusinessUnitGroup();
    // Farm is the one grouping these listings use, so the base's paddock and project bands are
    // turned off.
    for (TQRCustomBand *band : std::initializer_list<TQRCustomBand *>{PdkFooter, PdkGroup, ProjectHeader, ProjectFooter})
        band->SetEnabled(false);
    QRGroup2->SetExpression(QStringLiteral("Farm"));
    // FSums[0] and the allocation's farm part belong to the farm being printed. They restart in
    // its header, after the previous farm's footer has used them.
    QRGroup2->BeforePrint = [this](TQRCustomBand *, bool &) {
        Allocation.StartFarm();
        FSums[0] = TSums();
    };
}

// Clears the farm and report levels so that running the same form again does not add to the
// figures of the run before.
void TPdkGMListing::QRStartReport()
{
    T_StdListingForm::QRStartReport();
    Allocation.StartReport();
    FSums[0] = FSums[1] = TSums();
}

// To be called once for each row, first thing in the detail handler: the handler goes on to read
// the allocation's share for this row, which AddRow has just worked out. A second call for the
// same row would count it twice.
void TPdkGMListing::AddRowSums()
{
    if (Allocate)
        Allocation.AddRow(*Qry, BudgetID);
    // Each row goes into the farm and the report level alike. The sums stay unrounded; rounding is
    // left to the handlers that print them.
    for (TSums &s : FSums) {
        s.Total += Field(Qry, "Total");
        s.Net += Field(Qry, "Net");
        s.Area += Field(Qry, "Arable Area");
        s.Other += Field(Qry, "OtherCosts");
    }
}

// Makes an empty label whose caption a BeforePrint handler fills in. Its size is fixed, because a
// label that sized itself to its text would no longer line up on the column's right edge.
TQRLabel *TPdkGMListing::AddValue(TQRCustomBand *Band, const QString &Name, int Left, int Width)
{
    // On the detail band level with the data texts.
    TQRLabel *l = AddLabel(Band, Name, QString(), Left, Band == Details ? 1 : 3, Width);
    l->SetAutoSize(false);
    l->SetAlignment(taRightJustify);
    return l;
}

TQRExpr *TPdkGMListing::AddExpr(TQRCustomBand *Band, const QString &Name, const QString &Expression,
                                const QString &Mask, int Left, int Width)
{
    auto *e = new TQRExpr(Band, Name);
    e->SetBounds(Left, 3, Width, 17);
    e->SetExpression(Expression);
    e->SetMask(Mask);
    // Farm footers restart their expressions after each print so that the next farm begins at
    // zero, while the summary's run on over the whole report.
    e->SetResetAfterPrint(Band != Summary);
    e->SetAutoSize(false);
    e->SetAlignment(taRightJustify);
    return e;
}

namespace {

// A null Field marks a column whose value is worked out in code. Sum has two uses: in the
// per-hectare listing it names the field to add up, in the totals listing it holds the print mask.
struct TColumn {
    const char *Name, *Caption, *Field, *Sum;
};
const int PdkWidth = 84, SeasonWidth = 40;

} // namespace

// Builds all columns from one table. Those with a field get a data text and two average
// expressions; overheads, total cost and net get plain labels, because their values depend on the
// allocation, which the expressions cannot see.
TPdkGM_Ha::TPdkGM_Ha()
    : TPdkGMListing(QStringLiteral("Paddock Income and Expenditure : Displayed as $/Ha : Grouped by Farm"))
{
    QR.SetOrientation(poLandscape);
    const TColumn columns[] = {{"Seed", "Seed", "Seed_Ha", "Seed"},
                               {"Chem", "Chem", "Chem_Ha", "Chem"},
                               {"Fert", "Fert", "Fert_Ha", "Fert"},
                               {"Mach", "Mach", "Machinery_Ha", "Machinery"},
                               {"Contr", "Contr", "Contract_Ha", "Contract"},
                               {"Fuel", "Fuel", "Fuel_Ha", "Fuel"},
                               {"Labour", "Labour", "Labour_Ha", "Labour"},
                               {"Sundr", "Sundr.", "Sund_Ha", "Sundries"},
                               {"Insur", "Insur.", "InsCst_Ha", "InsCst"},
                               {"Irrig", "Irrig'n", "Irri_Ha", "Irrigation"},
                               {"OtherCosts", "Other", "OtherCosts_Ha", "OtherCosts"},
                               {"OHeads", "OHeads", nullptr, nullptr},
                               {"OtherIncome", "Other", "OtherIncome_Ha", "OtherIncome"},
                               {"TotCst", "Tot.Cst", nullptr, nullptr},
                               {"Income", "Income", "Income_Ha", "Income"},
                               {"Net", "Net", nullptr, nullptr},
                               {"Carried", "Carried", "Carried_Ha", "CarriedCosts"}};
    const int width = 50;
    AddLabel(ColHead, QStringLiteral("lblPaddock"), QStringLiteral("Paddock"), 4, 3, PdkWidth);
    AddLabel(ColHead, QStringLiteral("lblSeason"), QStringLiteral("Season"), 4 + PdkWidth + 2, 3, SeasonWidth);
    AddDBText(Details, QStringLiteral("dbPaddock"), QStringLiteral("Pdk"), 4, 1, PdkWidth);
    AddDBText(Details, QStringLiteral("dbSeason"), QStringLiteral("Year"), 4 + PdkWidth + 2, 1, SeasonWidth);
    TQRDBText *farm = AddDBText(QRGroup2, QStringLiteral("dbFarm"), QStringLiteral("Farm"), 4, 2, 300);
    // The lambda is called on the spot to give a bold copy of the default font, which itself stays
    // as it is.
    farm->SetFont([] {
        QFont f = QRPaint::DefaultFont();
        f.setBold(true);
        return f;
    }());
    lblFarmAverages = AddLabel(Footer, QStringLiteral("lblFarmAverages"), QString(), 4, 3, PdkWidth + SeasonWidth);
    lblAverages = AddLabel(Summary, QStringLiteral("lblAverages"), QStringLiteral("Averages :"), 4, 4,
                           PdkWidth + SeasonWidth);
    QRLabel23->SetEnabled(false);
    Total->SetEnabled(false);
    // The first column starts at 4 + 84 + 40 + 4 = 132 and each takes 52, so the last of the 17
    // starts at 964 and ends at 1014. A further column needs room on the landscape page.
    int left = 4 + PdkWidth + SeasonWidth + 4;
    for (const TColumn &c : columns) {
        const QString name = QString::fromLatin1(c.Name);
        TQRLabel *head = AddLabel(ColHead, QStringLiteral("lbl") + name, QString::fromLatin1(c.Caption), left, 3, width);
        head->SetAutoSize(false);
        head->SetAlignment(taRightJustify);
        // The right-hand columns close up when the overheads column is not in use.
        const bool right = name == u"OtherIncome" || name == u"TotCst" || name == u"Income" || name == u"Net";
        // Setup reads the tags when overheads are not in use: 1 is hidden, 2 moves left into the
        // gap, and 0 stays where it is. A column's head, value and totals must carry the same tag,
        // or they would part.
        if (name == u"OHeads")
            head->SetTag(1);
        if (right)
            head->SetTag(2);
        if (c.Field) {
            TQRDBText *t = AddDBText(Details, QStringLiteral("db") + name, QString::fromLatin1(c.Field), left, 1, width);
            t->SetAutoSize(false);
            t->SetAlignment(taRightJustify);
            t->SetMask(QStringLiteral("#####.0;-#####.0; "));
            t->SetTag(right ? 2 : 0);
            // This weights the average by area. Paddocks of 10 ha costing 500 and 30 ha costing
            // 300 give 800 / 40 = 20, while the plain mean of their 50 and 10 per hectare would be
            // 30.
            const QString sum = QStringLiteral("sum(%1)/Sum([Arable Area])").arg(QString::fromLatin1(c.Sum));
            AddExpr(Footer, QStringLiteral("farm") + name, sum, QStringLiteral("######.0;-#####.0; "), left, width)
                ->SetTag(right ? 2 : 0);
            AddExpr(Summary, QStringLiteral("sum") + name, sum, QStringLiteral("######.0;-####.0; "), left, width)
                ->SetTag(right ? 2 : 0);
        } else {
            // The last choice in each chain below is net, so a new column without a field needs
            // its own branch, or it would take over net's labels.
            TQRLabel *d = AddValue(Details, QStringLiteral("lbl") + name + QStringLiteral("Value"), left, width);
            TQRLabel *f = AddValue(Footer, QStringLiteral("farm") + name, left, width);
            TQRLabel *s = AddValue(Summary, QStringLiteral("sum") + name, left, width);
            for (TQRLabel *l : {d, f, s})
                l->SetTag(right ? 2 : 1);
            (name == u"OHeads" ? lblOHeads : name == u"TotCst" ? lblTotCst : lblNet) = d;
            (name == u"OHeads" ? FarmOHeads : name == u"TotCst" ? FarmTotCst : FarmNet) = f;
            (name == u"OHeads" ? SumOHeads : name == u"TotCst" ? SumTotCst : SumNet) = s;
        }
        left += width + 2;
    }
    // Runs for each row before it prints, and the sums have to be updated before the captions are
    // set.
    Details->BeforePrint = [this](TQRCustomBand *, bool &) {
        AddRowSums();
        const double area = Field(Qry, "Arable Area");
        if (Allocate) {
            const QString mask = QStringLiteral("##########.0");
            lblOHeads->SetCaption(SysUtils::FormatFloat(mask, Allocation.PerArea));
            // Total costs include the overhead share: 5000 over 100 ha with 12.5 per hectare
            // allocated prints 62.5. A row with no arable area shows the share alone and avoids
            // dividing by zero.
            lblTotCst->SetCaption(
                SysUtils::FormatFloat(mask, (area == 0 ? 0 : Field(Qry, "Total") / area) + Allocation.PerArea));
            lblNet->SetCaption(SysUtils::FormatFloat(mask, Field(Qry, "NetPerHa (Arable)") - Allocation.PerArea));
        } else {
            const QString mask = QStringLiteral("#####.0;-#####.0; ");
            lblOHeads->SetCaption(QString());
            // Without allocation the query's own figure is used, and a null is told apart from
            // zero by leaving the caption empty at once.
            TField *cost = Qry->FieldByName(QStringLiteral("CostsPerHa"));
            lblTotCst->SetCaption(cost->IsNull() ? QString() : SysUtils::FormatFloat(mask, cost->AsFloat()));
            lblNet->SetCaption(SysUtils::FormatFloat(mask, Field(Qry, "NetPerHa (Arable)")));
        }
    };
    // Shared by the farm footer (level 0) and the summary (level 1), which pass their own labels
    // and masks so that both levels are worked out alike.
    const auto totals = [this](int Level, TQRLabel *OHeads, TQRLabel *TotCst, TQRLabel *Net, const QString &NetMask,
                               const QString &PlainMask) {
        const TSums &s = FSums[Level];
        const double allocated = Level == 0 ? Allocation.FarmSum : Allocation.ReportSum;
        // With no area there is nothing to divide by. The captions must be cleared, as the labels
        // would otherwise still show the previous farm's figures.
        if (s.Area == 0) {
            for (TQRLabel *l : {OHeads, TotCst, Net})
                l->SetCaption(QString());
            return;
        }
        if (Allocate) {
            const QString mask = QStringLiteral("##########.0");
            OHeads->SetCaption(SysUtils::FormatFloat(mask, allocated / s.Area));
            // A farm with costs of 6000 on 200 ha and 1000 allocated prints 30 + 5 = 35.0. The net
            // loses the same 5 that the costs gain.
            TotCst->SetCaption(SysUtils::FormatFloat(mask, s.Total / s.Area + allocated / s.Area));
            Net->SetCaption(SysUtils::FormatFloat(NetMask, s.Net / s.Area - allocated / s.Area));
        } else {
            OHeads->SetCaption(QString());
            TotCst->SetCaption(SysUtils::FormatFloat(PlainMask, s.Total / s.Area));
            Net->SetCaption(SysUtils::FormatFloat(PlainMask, s.Net / s.Area));
        }
    };
    // The helper is captured by value because the handler runs after the constructor and its
    // locals are gone. With allocation the farm's net prints in whole dollars and the report's
    // with two decimals.
    Footer->BeforePrint = [this, totals](TQRCustomBand *, bool &) {
        totals(0, FarmOHeads, FarmTotCst, FarmNet, QStringLiteral("##########"), QStringLiteral("######.0;-#####.0; "));
    };
    Summary->BeforePrint = [this, totals](TQRCustomBand *, bool &) {
        totals(1, SumOHeads, SumTotCst, SumNet, QStringLiteral("##########.00"), QStringLiteral("######.0;-####.0; "));
    };
}

// Called once from Preview, after Full and Allocate are set and before the query opens. Calling it
// twice on one form would shift the right-hand columns twice.
void TPdkGM_Ha::Setup()
{
    lblFarmAverages->SetCaption(Global::FarmPaddockTerms().Farm + QStringLiteral(" Averages :"));
    // The lines are given no height, but their handler still has to run, since the farm and report
    // sums are gathered there.
    if (!Full)
        Details->SetHeight(0);
    if (!GeneralOverheadsOn()) {
        Allocate = false;
        int shift = 0;
        // The shift is the overheads column's width and its gap, 50 + 2 = 52.
        for (TQRPrintable *p : ColHead->Printables())
            if (p->Tag() == 1)
                shift = p->Width() + 2;
        for (TQRCustomBand *band : std::initializer_list<TQRCustomBand *>{ColHead, Details, Footer, Summary})
            for (TQRPrintable *p : band->Printables()) {
                // OtherIncome, for example, moves from 756 to 704, exactly where the overheads
                // column stood.
                if (p->Tag() == 1)
                    p->SetEnabled(false);
                else if (p->Tag() == 2)
                    p->SetLeft(p->Left() - shift);
            }
    }
}

// Here overheads have no column of their own: an allocated share goes into the other costs, and
// the note in the page footer says so. That is why OtherCosts has a null field and is worked out
// in code.
TPdk_GM::TPdk_GM() : TPdkGMListing(QStringLiteral("Paddock Income and Expenditure : Total $'s"))
{
    QR.SetOrientation(poLandscape);
    const TColumn columns[] = {{"Seed", "Seed", "Seed", "######"},
                               {"Chem", "Chem", "Chem", "######"},
                               {"Fert", "Fert", "Fert", "######"},
                               {"Mach", "Mach", "Machinery", "######"},
                               {"Contr", "Contr", "Contract", "######"},
                               {"Fuel", "Fuel", "Fuel", "######"},
                               {"Labour", "Labour", "Labour", "######"},
                               {"Sundr", "Sundr.", "Sundries", "######"},
                               {"Insur", "Insur.", "InsCst", "######"},
                               {"Irrig", "Irrig'n", "Irrigation", "######"},
                               {"OtherCosts", "Other", nullptr, nullptr},
                               {"OtherIncome", "Other", "OtherIncome", "######"},
                               {"TotCst", "Tot.Cst", nullptr, nullptr},
                               {"Income", "Income", "Income", "######"},
                               {"Net", "Net", nullptr, nullptr},
                               {"NetHa", "Net/Ha", nullptr, nullptr},
                               {"Carried", "Carried", "CarriedCosts", "######"}};
    const int width = 50;
    AddLabel(ColHead, QStringLiteral("lblPaddock"), QStringLiteral("Paddock"), 4, 3, PdkWidth);
    AddLabel(ColHead, QStringLiteral("lblSeason"), QStringLiteral("Season"), 4 + PdkWidth + 2, 3, SeasonWidth);
    AddDBText(Details, QStringLiteral("dbPaddock"), QStringLiteral("Pdk"), 4, 1, PdkWidth);
    AddDBText(Details, QStringLiteral("dbSeason"), QStringLiteral("Year"), 4 + PdkWidth + 2, 1, SeasonWidth);
    AddLabel(QRGroup2, QStringLiteral("lblFarmGroup"), QStringLiteral("Farm  :"), 4, 2, 60);
    AddDBText(QRGroup2, QStringLiteral("dbFarm"), QStringLiteral("Farm"), 68, 2, 300);
    QRLabel23->SetCaption(QStringLiteral("Farm Totals :"));
    lblNote = AddLabel(PageFooter, QStringLiteral("lblNote"), QStringLiteral("Overheads included in Other Costs values"),
                       620, 4, 260);
    // Setup turns the note on once it is known whether overheads are really allocated.
    lblNote->SetEnabled(false);
    int left = 4 + PdkWidth + SeasonWidth + 4;
    for (const TColumn &c : columns) {
        const QString name = QString::fromLatin1(c.Name);
        TQRLabel *head = AddLabel(ColHead, QStringLiteral("lbl") + name, QString::fromLatin1(c.Caption), left, 3, width);
        head->SetAutoSize(false);
        head->SetAlignment(taRightJustify);
        if (c.Field) {
            TQRDBText *t = AddDBText(Details, QStringLiteral("db") + name, QString::fromLatin1(c.Field), left, 1, width);
            t->SetAutoSize(false);
            t->SetAlignment(taRightJustify);
            t->SetMask(QString::fromLatin1(c.Sum));
            // The farm's and the report's totals add up the whole dollars the lines print.
            FShownColumns.push_back({QString::fromLatin1(c.Field),
                                     {AddValue(Footer, QStringLiteral("farm") + name, left, width),
                                      AddValue(Summary, QStringLiteral("sum") + name, left, width)}});
        } else {
            // Picks the label array of the calculated column: slot 0 is the detail line, 1 the
            // farm, 2 the report. Net per hectare is the fallback, so a new calculated column
            // needs its own test here.
            TQRLabel **slots = name == u"OtherCosts" ? Other : name == u"TotCst" ? TotCst : name == u"Net" ? Net : NetHa;
            slots[0] = AddValue(Details, QStringLiteral("lbl") + name + QStringLiteral("Value"), left, width);
            slots[1] = AddValue(Footer, QStringLiteral("farm") + name, left, width);
            slots[2] = AddValue(Summary, QStringLiteral("sum") + name, left, width);
        }
        left += width + 2;
    }
    // For each row, updates the sums and then rounds each amount, prints it and adds the rounded
    // amount to the totals. The helper returns its argument so that printing and adding use the
    // very same number.
    Details->BeforePrint = [this](TQRCustomBand *, bool &) {
        AddRowSums();
        const double a = Allocate ? Allocation.Allocated : 0;
        // A line's whole dollars as printed, added into the farm's and the report's totals.
        const auto shown = [this](const QString &Column, double Whole) {
            for (TSums &s : FSums)
                s.Shown[Column] += Whole;
            return Whole;
        };
        // Totals follow the printed lines: two rows of 10.4 print 10 and 10 and total 20, although
        // the exact sum, 20.8, would print as 21. An absent or null field counts as zero.
        for (const TShownColumn &c : FShownColumns) {
            TField *f = Qry->FindField(c.Field);
            shown(c.Field, WholeDollars(f && !f->IsNull() ? f->AsFloat() : 0));
        }
        if (Allocate) {
            // The share is added before rounding, so 100.4 with 0.4 allocated prints 101. Rounding
            // each part first would give 100.
            Other[0]->SetCaption(Plain(shown(QStringLiteral("Other"), RoundTo(0, Field(Qry, "OtherCosts") + a))));
            TotCst[0]->SetCaption(Plain(shown(QStringLiteral("Total"), RoundTo(0, Field(Qry, "Total") + a))));
            Net[0]->SetCaption(Plain(shown(QStringLiteral("Net"), RoundTo(0, Field(Qry, "Net") - a))));
            // Net per hectare is left out of the added-up columns, because ratios of different
            // paddocks cannot be summed; the totals divide net by area instead.
            NetHa[0]->SetCaption(Plain(RoundTo(2, Field(Qry, "NetPerHa (Arable)") - Allocation.PerArea)));
        } else {
            // Whole dollars in the columns' own mask, a nothing left blank as in the data's columns beside them.
            const auto whole = [](double V) { return SysUtils::FormatFloat(QStringLiteral("######"), V); };
            Other[0]->SetCaption(whole(shown(QStringLiteral("Other"), WholeDollars(Field(Qry, "OtherCosts")))));
            TotCst[0]->SetCaption(whole(shown(QStringLiteral("Total"), WholeDollars(Field(Qry, "Total")))));
            Net[0]->SetCaption(whole(shown(QStringLiteral("Net"), WholeDollars(Field(Qry, "Net")))));
            NetHa[0]->SetCaption(SysUtils::FormatFloat(QStringLiteral("#####.##"), Field(Qry, "NetPerHa (Arable)")));
        }
    };
    const auto totals = [this](int Level) {
        const TSums &s = FSums[Level];
        const double a = Allocate ? (Level == 0 ? Allocation.FarmSum : Allocation.ReportSum) : 0;
        // The arrays hold the detail label in slot 0, so farm (level 0) is slot 1 and report
        // (level 1) is slot 2. The data columns' Totals have no detail entry and are indexed by
        // the level itself.
        TQRLabel *other = Other[Level + 1], *total = TotCst[Level + 1], *net = Net[Level + 1], *perArea = NetHa[Level + 1];
        // A column no row has added to yields 0. The lookup uses find because the sums are const
        // here and indexing the map could insert an entry.
        const auto sum = [&s](const QString &Column) {
            const auto at = s.Shown.find(Column);
            return at == s.Shown.end() ? 0.0 : at->second;
        };
        for (const TShownColumn &c : FShownColumns)
            c.Totals[Level]->SetCaption(SysUtils::FormatFloat(QStringLiteral("#######"), sum(c.Field)));
        if (Allocate) {
            other->SetCaption(SysUtils::FormatFloat(QStringLiteral("##########"), sum(QStringLiteral("Other"))));
            total->SetCaption(SysUtils::FormatFloat(QStringLiteral("##########"), sum(QStringLiteral("Total"))));
            net->SetCaption(SysUtils::FormatFloat(QStringLiteral("##########"), sum(QStringLiteral("Net"))));
            // Uses the exact sums, not the rounded ones: a net of 10000 over 200 ha with 1000
            // allocated gives 50 - 5 = 45.00. Without area the caption is empty.
            perArea->SetCaption(s.Area == 0 ? QString()
                                            : SysUtils::FormatFloat(QStringLiteral("##########.00"),
                                                                    s.Net / s.Area - a / s.Area));
        } else {
            other->SetCaption(SysUtils::FormatFloat(QStringLiteral("#######"), sum(QStringLiteral("Other"))));
            total->SetCaption(SysUtils::FormatFloat(QStringLiteral("#######"), sum(QStringLiteral("Total"))));
            net->SetCaption(SysUtils::FormatFloat(QStringLiteral("#######;-#######; "), sum(QStringLiteral("Net"))));
            perArea->SetCaption(s.Area == 0 ? QString()
                                            : SysUtils::FormatFloat(QStringLiteral("######.00;-######.00; "),
                                                                    s.Net / s.Area));
        }
    };
    Footer->BeforePrint = [totals](TQRCustomBand *, bool &) { totals(0); };
    Summary->BeforePrint = [totals](TQRCustomBand *, bool &) { totals(1); };
}

void TPdk_GM::Setup()
{
    // Allocation is dropped before the note is switched, so the note cannot claim overheads that
    // were not added.
    if (!GeneralOverheadsOn())
        Allocate = false;
    if (!Full)
        Details->SetHeight(0);
    lblNote->SetEnabled(Allocate);
}

// A portrait listing without farm groups, since a ranking runs across farms; the farm becomes a
// column instead. The order of the rows comes from the SQL, as nothing here sorts them.
TPdk_GM1::TPdk_GM1() : TPdkGMListing(QStringLiteral("Paddock Income and Expenditure : Ranked by Net $/Ha"))
{
    QR.SetOrientation(poPortrait);
    QRGroup2->SetEnabled(false);
    Footer->SetEnabled(false);
    // Mask tells three kinds of column apart: an empty one is text, a filled one is a number from
    // a field, and a null one is a number worked out in code.
    struct TCol {
        const char *Name, *Caption, *Field, *Mask;
        int Width;
    };
    const TCol columns[] = {{"Paddock", "Paddock", "Pdk", "", 90},
                            {"Season", "Season", "Year", "", 44},
                            {"Farm", "Farm", "Farm", "", 90},
                            {"Area", "Area (arable)", "Arable Area", "#########.##", 70},
                            {"TotCst", "Total Costs", nullptr, nullptr, 70},
                            {"Income", "Prod. Income", "Income", "#########;-#########; ", 70},
                            {"OtherIncome", "Other Income", "OtherIncome", "#########;-#########; ", 70},
                            {"Net", "Net", nullptr, nullptr, 70},
                            {"NetHa", "Net/Ha", nullptr, nullptr, 70}};
    lblNote = AddLabel(PageFooter, QStringLiteral("lblNote"), QStringLiteral("Overheads included in Total Costs values"),
                       440, 4, 260);
    lblNote->SetEnabled(false);
    int left = 4;
    for (const TCol &c : columns) {
        const QString name = QString::fromLatin1(c.Name);
        TQRLabel *head = AddLabel(ColHead, QStringLiteral("lbl") + name, QString::fromLatin1(c.Caption), left, 3, c.Width);
        // The null test has to come first, because the second part reads the mask's first
        // character.
        const bool number = c.Mask == nullptr || *c.Mask;
        if (number) {
            head->SetAutoSize(false);
            head->SetAlignment(taRightJustify);
        }
        if (c.Field) {
            TQRDBText *t = AddDBText(Details, QStringLiteral("db") + name, QString::fromLatin1(c.Field), left, 1, c.Width);
            t->SetMask(QString::fromLatin1(c.Mask));
            if (number) {
                t->SetAutoSize(false);
                t->SetAlignment(taRightJustify);
                // Area is printed on the lines but gets no total in the summary.
                if (name != u"Area")
                    AddExpr(Summary, QStringLiteral("sum") + name, QStringLiteral("sum(%1)").arg(QString::fromLatin1(c.Field)),
                            QStringLiteral("$#########;-$#########; "), left, c.Width);
            }
        } else {
            // There are no farm totals here, so slot 1 is the report's label, where the totals
            // listing has the farm's.
            TQRLabel **slots = name == u"TotCst" ? TotCst : name == u"Net" ? Net : NetHa;
            slots[0] = AddValue(Details, QStringLiteral("lbl") + name + QStringLiteral("Value"), left, c.Width);
            slots[1] = AddValue(Summary, QStringLiteral("sum") + name, left, c.Width);
        }
        left += c.Width + 2;
    }
    // Unlike the totals listing, this handler does not keep the rounded amounts. It only prints
    // them, and the summary works from the exact sums.
    Details->BeforePrint = [this](TQRCustomBand *, bool &) {
        AddRowSums();
        if (Allocate) {
            TotCst[0]->SetCaption(Plain(RoundTo(0, Field(Qry, "Total") + Allocation.Allocated)));
            Net[0]->SetCaption(Plain(RoundTo(0, Field(Qry, "Net") - Allocation.Allocated)));
            NetHa[0]->SetCaption(Plain(RoundTo(2, Field(Qry, "NetPerHa (Arable)") - Allocation.PerArea)));
        } else {
            const QString whole = QStringLiteral("#########;-#########; ");
            TotCst[0]->SetCaption(SysUtils::FormatFloat(whole, Field(Qry, "Total")));
            Net[0]->SetCaption(SysUtils::FormatFloat(whole, Field(Qry, "Net")));
            NetHa[0]->SetCaption(
                SysUtils::FormatFloat(QStringLiteral("#########.00;-#########.00; "), Field(Qry, "NetPerHa (Arable)")));
        }
    };
    Summary->BeforePrint = [this](TQRCustomBand *, bool &) {
        // Because the sums are exact, the total can differ from the printed lines: two costs of
        // 10.4 print as 10 and 10, and the summary shows 21.
        const TSums &s = FSums[1];
        const QString cur = SysUtils::FormatSettings().CurrencyString;
        const double a = Allocate ? Allocation.ReportSum : 0;
        if (Allocate) {
            TotCst[1]->SetCaption(cur + SysUtils::FormatFloat(QStringLiteral("##########"), RoundTo(0, s.Total + a)));
            Net[1]->SetCaption(cur + SysUtils::FormatFloat(QStringLiteral("##########"), RoundTo(2, s.Net - a)));
            // A report without area leaves the figure empty instead of dividing by zero.
            NetHa[1]->SetCaption(s.Area == 0 ? QString()
                                             : cur + SysUtils::FormatFloat(QStringLiteral("0.00"), s.Net / s.Area - a / s.Area));
        } else {
            TotCst[1]->SetCaption(SysUtils::FormatFloat(QStringLiteral("$#########;-$#########; "), s.Total));
            Net[1]->SetCaption(SysUtils::FormatFloat(QStringLiteral("$#########;-$#########; "), s.Net));
            NetHa[1]->SetCaption(s.Area == 0 ? QString()
                                             : SysUtils::FormatFloat(QStringLiteral("$#########.00;-$#########.00; "),
                                                                     s.Net / s.Area));
        }
    };
}

// The full flag is not read here, as the ranked lines print in either style.
void TPdk_GM1::Setup()
{
    if (!GeneralOverheadsOn())
        Allocate = false;
    lblNote->SetEnabled(Allocate);
}

namespace PdkGrossMargin {

namespace {

// The common path of all three listings. The caller sets the flags and the title, keeps the form
// alive during the call and gets control back after the preview.
void Preview(TPdkGMListing &Form, const QString &SQL)
{
    Global::BeginBusyCursor();
    // On every way out, an exception included, the cursor is restored and the query closed. The
    // form is captured by reference and outlives the guard.
    const auto finish = qScopeGuard([&Form] {
        Global::ResetBusyCursor();
        Form.Qry->Close();
    });
    // The budget and the layout must be in place before rows print: AddRowSums passes the budget
    // on to the allocation, and Setup may switch the allocation off.
    Form.BudgetID = Scafold::ReportBudgetID;
    Form.Setup();
    Form.Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Form.Qry->SetSQL(SQL);
    // The field list names what the user's selections are matched against, so the SQL has to
    // supply Farm, Pdk and Year.
    Form.Qry->OnFilterRecord = [](TDataSet *DataSet, bool &Accept) {
        Accept = ReportSelections::FilterRecordBySelections(DataSet, QStringLiteral("Farm;Pdk;Year"));
    };
    Form.Qry->SetFiltered(true);
    dbUtil::SafeOpenDataset(Form.Qry);
    // The cursor is restored before the preview so that the user does not see it busy there; the
    // guard's reset serves the case where something failed earlier.
    Global::ResetBusyCursor();
    Form.QR.Preview();
}

} // namespace

void ShowPaddockGrossMarginReports()
{
    auto form = T_ReportSelector::Create<TREP_PdkIncExp>(QApplication::activeWindow());
    // The budget label being shown means the reports are for a budget. Its name is looked up, with
    // Unknown as the fallback, and the summary entry is taken off the list, so a budget offers the
    // other three reports.
    if (!form->lblBudgetReport->isHidden()) {
        form->lblBudgetReport2->setText(
            PABR::GetPABRValue(QStringLiteral("PABRName"), QStringLiteral("PABRID = %1").arg(Scafold::ReportBudgetID),
                               QStringLiteral("Unknown"), true)
                .toString());
        const int summary = form->cbReportList->findText(SummaryEntry);
        if (summary >= 0)
            form->cbReportList->removeItem(summary);
    }
    // The flag is up while the first report's texts and lists are filled in. The guard lowers it,
    // also on an exception, before the form is shown, so it does not stay set while the user
    // works.
    SelectReport::SelectorFilling = true;
    {
        const auto clear = qScopeGuard([] { SelectReport::SelectorFilling = false; });
        form->cbReportListChange();
    }
    KeyForms::ShowModal(form.get());
}

void PreviewPaddockIncomePerArea(const QString &SeasonText, const QString &SQL, bool Full, bool Allocate)
{
    auto form = T_StdListingForm::Create<TPdkGM_Ha>();
    form->Full = Full;
    form->Allocate = Allocate;
    // For the text 9999 the title is left as the form was created with it; any other text is added
    // at the end.
    if (SeasonText != u"9999") {
        const Global::TFarmPaddockTerms &t = Global::FarmPaddockTerms();
        // This title is put together from the user's own words for paddock and farm, whereas the
        // other two listings extend the form's caption.
        form->QRTitle->SetCaption(t.Paddock + QStringLiteral(" Income and Expenditure : Displayed as $/Ha : Grouped by ") +
                                  t.Farm + QStringLiteral(" ") + SeasonText);
    }
    Preview(*form, SQL);
}

void PreviewPaddockIncomeTotals(const QString &SeasonText, const QString &SQL, bool Full, bool Allocate)
{
    auto form = T_StdListingForm::Create<TPdk_GM>();
    form->Full = Full;
    form->Allocate = Allocate;
    if (SeasonText != u"9999")
        form->QRTitle->SetCaption(form->Caption() + QStringLiteral(" ") + SeasonText);
    Preview(*form, SQL);
}

// Has no full parameter: the form's flag keeps its own default, which this listing's Setup does
// not read.
void PreviewPaddockIncomeRanked(const QString &SeasonText, const QString &SQL, bool Allocate)
{
    auto form = T_StdListingForm::Create<TPdk_GM1>();
    form->Allocate = Allocate;
    if (SeasonText != u"9999")
        form->QRTitle->SetCaption(form->Caption() + QStringLiteral(" ") + SeasonText);
    Preview(*form, SQL);
}

} // namespace PdkGrossMargin
