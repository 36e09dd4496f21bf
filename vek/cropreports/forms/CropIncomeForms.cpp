/*
 * Lets the user choose and preview the crop income, cropped area and phenology reports. One
 * selector, TREP_PdkIncExp1, serves the three families: it fills the report list and the crop or
 * paddock lists, and on the button click builds the SQL and hands it to the standard report or to
 * one of the functions at the end. Those functions create a listing form, settle its titles and
 * visible columns, open its query and preview it. The listing constructors share the layout
 * helpers, whose width lists must agree with the columns they describe. Record filtering relies on
 * the shared ReportSelections and FarmFilterServices state, read while the query runs.
 */
#include "vek/cropreports/forms/CropIncomeForms.h"

#include "platform/rtl/SysUtils.h"
#include "vek/cropreports/forms/ListingText.h"
#include "vek/base/Scafold.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Context.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/Global.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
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
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalBlocker>

using namespace CropIncomeReports;

using ListingText::Bold;
using ListingText::Float;
using ListingText::Int;
using ListingText::Str;
static const auto &Text = ListingText::Str;

namespace {

const QString Money = QStringLiteral("########.00;-########.00; ");
// Here the negative section is blank as well, so a figure shows up when it is above zero and
// leaves its place empty otherwise.
const QString Areas = QStringLiteral("########.##; ; ");

// One column: its heading and its detail field.
struct TColumn {
    // Caption and Field are kept as bare pointers, so they have to be string literals or other
    // text that outlives the layout call. The mask is optional and also decides the alignment in
    // Columns.
    TColumn(const char *C, const char *F, int W, const QString &M = QString()) : Caption(C), Field(F), Width(W), Mask(M) {}
    const char *Caption, *Field;
    int Width;
    QString Mask;
};

// Lays the columns out left to right; the Season column's printables are returned for hiding.
QList<TQRPrintable *> Columns(T_StdListingForm &F, std::initializer_list<TColumn> List)
{
    QList<TQRPrintable *> season;
    int left = 0;
    for (const TColumn &c : List) {
        const QString field = QLatin1String(c.Field);
        // Spaces are taken out of the field to make the name: Baling Date gives lblBalingDate and
        // txtBalingDate, and Year gives lblYear and txtYear. Other code here finds the printables
        // by these names, so changing a column's field changes what it must look for.
        TQRLabel *l = T_StdListingForm::AddLabel(F.ColHead, QStringLiteral("lbl") + field.simplified().remove(u' '),
                                                 QLatin1String(c.Caption), left, 3, c.Width);
        Bold(l);
        TQRDBText *t = T_StdListingForm::AddDBText(F.Details, QStringLiteral("txt") + field.simplified().remove(u' '),
                                                   field, left, 1, c.Width);
        // A mask marks a numeric column. The heading is right-justified along with the value so
        // that both end at the same edge.
        if (!c.Mask.isEmpty()) {
            t->SetMask(c.Mask);
            t->SetAlignment(taRightJustify);
            l->SetAlignment(taRightJustify);
        }
        // The test is on the caption, not the field, since the listings here caption the field
        // Year or Season alike as Season. Heading and value are both returned, because hiding one
        // would leave the other standing.
        if (QLatin1String(c.Caption) == QLatin1String("Season"))
            season << l << t;
        left += c.Width + 5;
    }
    return season;
}

// The left edge of a column laid out by Columns.
int LeftOf(std::initializer_list<int> Widths, int Index)
{
    // Index counts from zero and the gap of 5 must match the one in Columns. For widths 80, 40, 80
    // the index 2 gives 80 + 5 + 40 + 5 = 130. An index past the end gives the width of all
    // columns with their gaps.
    int left = 0, i = 0;
    for (int w : Widths) {
        if (i++ == Index)
            return left;
        left += w + 5;
    }
    return left;
}

// Takes a whole expression, so a footer can show a ratio of sums as well as a plain sum. The
// band's name is put before Name, which lets several bands carry the same set of totals. Reset
// belongs on group footers; a report total leaves it off to keep adding.
TQRExpr *SumExpr(TQRCustomBand *Band, const QString &Name, const QString &Expression, int Left, int Width,
               const QString &Mask, bool Reset)
{
    auto *e = new TQRExpr(Band, Band->Name() + Name);
    e->SetBounds(Left, 3, Width, 17);
    e->SetExpression(Expression);
    e->SetMask(Mask);
    e->SetAlignment(taRightJustify);
    e->SetResetAfterPrint(Reset);
    Bold(e);
    return e;
}

void BandCaption(TQRCustomBand *Band, const QString &Name, const QString &Text, int Left = 0, int Width = 120)
{
    Bold(T_StdListingForm::AddLabel(Band, Name, Text, Left, 3, Width));
}

// Makes the band break on Field and show its value. Field serves both as the group expression and
// as the field to print, so it has to be a plain field name and not a calculation.
void Group(TQRGroup *Group, const QString &Field, const QString &Caption)
{
    // The band's present contents are switched off before the new caption and value are added;
    // done afterwards, this would hide the new ones too.
    for (TQRPrintable *p : Group->Printables())
        p->SetEnabled(false);
    Group->SetEnabled(true);
    Group->SetExpression(Field);
    Group->SetHeight(22);
    T_StdListingForm::AddLabel(Group, Group->Name() + QStringLiteral("Caption"), Caption, 0, 3, 70);
    Bold(T_StdListingForm::AddDBText(Group, Group->Name() + QStringLiteral("Value"), Field, 75, 3, 300));
}

// Takes a group level out of the listing. The footer is passed separately because it is a band of
// its own and would still print if the group header alone were disabled.
void NoGroup(TQRGroup *Group, TQRCustomBand *Footer)
{
    Group->SetExpression(QString());
    Group->SetEnabled(false);
    Footer->SetEnabled(false);
}

void Filter(T_StdListingForm &F, const QString &Fields)
{
    F.Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    F.Qry->SetRequestLive(false);
    // Fields is captured by value because the filter runs long after this call has returned. The
    // selections and the farm filter are looked up record by record, and a record has to pass
    // both; the dataset therefore needs a Farm field besides those listed.
    F.Qry->OnFilterRecord = [Fields](TDataSet *DataSet, bool &Accept) {
        Accept = ReportSelections::FilterRecordBySelections(DataSet, Fields) &&
                 FarmFilterServices::IsFarmIncluded(Text(DataSet, QStringLiteral("Farm")));
    };
}

// Accepts one to four digits with a value above zero: 2019 passes, while 0, an empty text, or a
// list such as 2018,2019 does not. Titles uses it to decide whether a season column would just
// repeat the title.
bool IsOneSeason(const QString &Season)
{
    static const QRegularExpression whole(QStringLiteral("^[0-9]{1,4}$"));
    return whole.match(Season).hasMatch() && Season.toInt() > 0;
}

// The titles of the grouped listings: the season or budget, the season column hidden for one season, "(Summary)".
void Titles(T_StdListingForm &F, const QString &Season, bool Full, const QList<TQRPrintable *> &SeasonColumn)
{
    // Starts from the form's caption, so any change to the caption has to come before this call.
    // With season 2019 and no detail rows, "Yields and Areas Report: Grouped by Crops" becomes
    // "Yields and Areas Report: Grouped by Crops 2019 (Summary)".
    QString title = F.Caption();
    if (Season != QLatin1String("9999")) {
        title += QStringLiteral(" ") + Season;
        // For a budget's name or several seasons the column stays. The pointers are used without a
        // test, so the listing must have both printables the caller looked up.
        if (IsOneSeason(Season))
            for (TQRPrintable *p : SeasonColumn)
                p->SetEnabled(false);
    }
    if (!Full) {
        F.Details->SetEnabled(false);
        title += QStringLiteral(" (Summary)");
    }
    F.SetCaption(title);
    F.QRTitle->SetCaption(title);
}

// The last step of a listing: layout, titles and hidden bands have to be settled before it, since
// the preview is made here. Safe chooses between SafeOpenDataset and a plain Open.
void Run(T_StdListingForm &F, const QString &SQL, bool Safe)
{
    Global::BeginBusyCursor();
    // The guard covers every way out, a failed open included. The query is closed after Preview
    // has returned, because the report reads its records until then.
    const auto done = qScopeGuard([&F] {
        Global::ResetBusyCursor();
        F.Qry->Close();
    });
    // The SQL and the filter switch are set on a closed query, so that the records opened next all
    // belong to the new text and pass through the filter.
    F.Qry->Close();
    F.Qry->SetSQL(SQL);
    F.Qry->SetFiltered(true);
    if (Safe)
        dbUtil::SafeOpenDataset(F.Qry);
    else
        F.Qry->Open();
    Global::ResetBusyCursor();
    F.QR.Preview();
}

// The "Hay" prefix of the hay-yields and yields-by-crop captions for one season of hay rows.
void HayPrefix(T_StdListingForm &F, const QString &Season, const QString &SQL)
{
    // Hay rows are recognised by the text harvtype in the SQL, in upper or lower case, so the
    // caption depends on how the query is written. It has to run before Titles, which builds the
    // title from the caption.
    if (Season != QLatin1String("9999") && SQL.contains(QLatin1String("harvtype"), Qt::CaseInsensitive))
        F.SetCaption(QStringLiteral("Hay ") + F.Caption());
}

// The footers of the yields and hay listings by crop, "Totals " ... "& Averages".
void CropTotals(T_StdListingForm &F, const QString &Yield, std::initializer_list<int> W, bool NetFromIncome)
{
    // Both bands get the same figures at the same places. The ones on PdkFooter reset after each
    // crop and those on Summary run on, so the last band covers the whole report.
    for (TQRCustomBand *band : {static_cast<TQRCustomBand *>(F.PdkFooter), static_cast<TQRCustomBand *>(F.Summary)}) {
        const bool reset = band == F.PdkFooter;
        for (TQRPrintable *p : band->Printables())
            p->SetEnabled(false);
        BandCaption(band, QStringLiteral("lblTotals"), QStringLiteral("Totals "), 0, 60);
        BandCaption(band, QStringLiteral("lblAverages"), QStringLiteral("& Averages"), LeftOf(W, 2), 80);
        SumExpr(band, QStringLiteral("Area"), QStringLiteral("Sum(Area)"), LeftOf(W, 4), 55, Areas, reset);
        SumExpr(band, QStringLiteral("Costs"), QStringLiteral("Sum(TotalCosts)"), LeftOf(W, 5), 70, Money, reset);
        SumExpr(band, QStringLiteral("Yield"), QStringLiteral("Sum(%1)").arg(Yield), LeftOf(W, 6), 60, Areas, reset);
        // A yield per hectare is total yield over total area, not the mean of the rows' own
        // figures. Rows of 50 from 10 ha and 90 from 30 ha give 140 / 40 = 3.5, where the mean of
        // 5 and 3 would be 4.
        SumExpr(band, QStringLiteral("YieldHa"), QStringLiteral("Sum(%1)/Sum(Area)").arg(Yield), LeftOf(W, 8), 60, Areas,
              reset);
        SumExpr(band, QStringLiteral("Income"), QStringLiteral("Sum(Income)"), LeftOf(W, 10), 70, Money, reset);
        // NetFromIncome says where the net comes from: income less costs, or the query's own Net
        // field. With false the query has to return Net, though no column shows it.
        SumExpr(band, QStringLiteral("NetHa"),
              NetFromIncome ? QStringLiteral("(Sum(Income)-Sum(TotalCosts))/Sum(Area)") : QStringLiteral("Sum(Net)/Sum(Area)"),
              LeftOf(W, 11), 65, Money, reset);
    }
}

// The columns of the yields and hay yields by crop, the yield from Yield; grouped by crop.
const std::initializer_list<int> CropYieldWidths = {80, 40, 80, 70, 55, 70, 60, 50, 60, 60, 70, 65};
void CropYieldLayout(T_StdListingForm &F, const char *Yield, const QString &GroupCaption)
{
    Filter(F, QStringLiteral("Variety;Crop;Year"));
    F.QR.SetOrientation(poLandscape);
    // The widths repeat CropYieldWidths in the same order, and CropTotals places its sums by them.
    // Area, at index 4, starts at 80 + 40 + 80 + 70 plus four gaps of 5, which is 290; a change to
    // one list alone would shift the totals off their columns.
    Columns(F, {{"Paddock", "Pdk", 80},
                {"Season", "Year", 40},
                {"Farm", "Farm", 80},
                {"Variety", "Variety", 70},
                {"Area", "Area", 55, Areas},
                {"Total Costs", "TotalCosts", 70, Money},
                {"Total Yield", Yield, 60, Areas},
                {"", "HarvestUnit", 50},
                {"Yield per Ha     ", "Yld_Ha", 60, Areas},
                {"Price", "Price", 60, Money},
                {"Income", "Income", 70, Money},
                {"Net per Ha", "NetperHa", 65, Money}});
    // One level of grouping is used: the outer group and its footer go, and the inner one, whose
    // footer CropTotals fills, breaks on the crop.
    NoGroup(F.QRGroup2, F.Footer);
    Group(F.PdkGroup, QStringLiteral("Crop"), GroupCaption);
}

} // namespace

// ---- The selector

TREP_PdkIncExp1::TREP_PdkIncExp1(TFamily Family, QWidget *Parent) : T_ReportSelector(Parent), Family(Family)
{
    setObjectName(QStringLiteral("REP_PdkIncExp1"));
    setWindowTitle(Family == fYields      ? QStringLiteral("Cropped Areas Reports")
                   : Family == fPhenology ? QStringLiteral("Phenology Timings Report")
                                          : QStringLiteral("Crop Income and Expenses Reports"));
    grpSelect_2->setTitle(QStringLiteral("Step &2 : Crops"));
}

// Gathers the settings that the report list and the stories depend on. It is built anew on each
// call, and BudgetID has to be set before the list is filled, since Budget follows from it.
TListInput TREP_PdkIncExp1::ListInput() const
{
    TListInput in;
    in.Family = Family;
    in.Budget = BudgetID > 0;
    in.VitOnly = Global::VitOnly();
    in.HayOrFodder = ProgramOptions::Flags().Hay || ProgramOptions::Flags().Fodder;
    in.Currency = SysUtils::FormatSettings().CurrencyString.trimmed();
    in.PerArea = SysUtils::Format(Global::GetPerAreaFormat(), {in.Currency});
    in.PaddockWord = Global::FarmPaddockTermsCapitalised().Paddock;
    in.PaddocksWord = Global::FarmPaddockTermsCapitalised().PaddockPlural;
    return in;
}

// The combo box and FEntries share their order, so the index picks the entry. With nothing
// selected (-1) or an empty list the answer falls back to eIncomePerArea.
TEntryKind TREP_PdkIncExp1::CurrentKind() const
{
    const int i = cbReportList->currentIndex();
    return i >= 0 && i < FEntries.size() ? FEntries[i].Kind : eIncomePerArea;
}

void TREP_PdkIncExp1::FillReportList()
{
    FEntries = Entries(ListInput());
    // Clearing, adding and selecting would each signal a change while the list is half built. The
    // signals are held back, and FormCreate calls cbReportListChange itself once the list is
    // complete.
    const QSignalBlocker block(cbReportList);
    cbReportList->clear();
    for (const TEntry &e : FEntries)
        cbReportList->addItem(e.Text);
    cbReportList->setCurrentIndex(0);
}

void TREP_PdkIncExp1::FormCreate()
{
    T_ReportSelector::FormCreate();
    // While this flag is set, cbReportListChange stops before it fills the crop or paddock lists.
    // The guard clears it on the early return for phenology and on an exception.
    SelectReport::SelectorFilling = true;
    const auto filled = qScopeGuard([] { SelectReport::SelectorFilling = false; });
    SelectorKind = 0;
    // No item step: the report list chooses the figures, and the steps after the crops or paddocks count on from 3.
    grpSelect_1->setVisible(false);
    GrpReportDateType->Box()->setTitle(QStringLiteral("Step &3 : Report Date Selection"));
    FullorSummary->Box()->setTitle(QStringLiteral("Step &4 : Select Report Style"));
    if (Family == fPhenology) {
        // One season's growth stages of the chosen paddocks, by long or short stage names.
        SelectorKind = 1;
        cbReportList->setVisible(false);
        chkClientGrouping->setVisible(false);
        // The phenology family has one report, so a label takes the place of the hidden combo box.
        // The label belongs to grpReport, which deletes it.
        auto *only = new QLabel(QStringLiteral("Phenology Timings Report"), grpReport);
        only->setObjectName(QStringLiteral("lblReportName"));
        only->setGeometry(cbReportList->geometry());
        ReportTitle->setText(QStringLiteral("Phenology Timings Report"));
        TheStory->setText(QStringLiteral("This report lists the first date of each growth stage of the selected "
                                         "paddocks in the selected season."));
        grpSelect_1->setVisible(true);
        grpSelect_1->setTitle(QStringLiteral("Step &2 : Growth Stage Selection"));
        grpSelect_2->setTitle(QStringLiteral("Step &3 : %1").arg(Global::FarmPaddockTermsCapitalised().Paddock));
        GrpReportDateType->SetItemIndex(0);
        GrpReportDateType->setEnabled(false);
        GrpReportDateType->Box()->setTitle(QStringLiteral("Step &4 : Report Date Selection"));
        FullorSummary->Box()->setTitle(QStringLiteral("Step &5 : Select Report Style"));
        // The full-or-summary control is reused for the stage names: index 1, Short Names, is what
        // btDoItClick passes on as ShortNames.
        FullorSummary->Item(0)->setText(QStringLiteral("Long Names"));
        FullorSummary->Item(1)->setText(QStringLiteral("Short Names"));
        // One season at a time: btDoItClick loops over the selected items and keeps the text of
        // the last, so several would quietly become one.
        YearList->setSelectionMode(QAbstractItemView::SingleSelection);
        for (QPushButton *b : {Select3, DeselectAll3, Invert3})
            b->setEnabled(false);
        // Phenology leaves here with FEntries still empty; the later code tests the family before
        // it asks for an entry.
        return;
    }
    // Zero stands for no budget, and a negative ID is brought to zero as well. This comes before
    // FillReportList, whose entries depend on whether there is a budget.
    BudgetID = Scafold::ReportBudgetID > 0 ? Scafold::ReportBudgetID : 0;
    if (BudgetID > 0)
        lblBudgetReport2->setText(PABR::GetPABRValue(QStringLiteral("PABRName"),
                                                     QStringLiteral(" (PABRID = %1) ").arg(BudgetID),
                                                     QStringLiteral("Unknown"), true)
                                      .toString());
    FillReportList();
    // Cleared by hand ahead of the guard, because the next call would otherwise stop short and
    // leave the lists of a yields selector unfilled.
    SelectReport::SelectorFilling = false;
    cbReportListChange();
}

void TREP_PdkIncExp1::FormShow()
{
    T_ReportSelector::FormShow();
    // "Group by Business Unit" with the enterprise feature, outside the phenology timings.
    chkClientGrouping->setVisible(Family != fPhenology && ProgramOptions::LastInputs().EnterpriseMode());
}

void TREP_PdkIncExp1::PrepareSelections(bool Reload, bool Refill)
{
    T_ReportSelector::PrepareSelections(Reload, Refill);
    // For phenology the item list holds growth stages in place of what the base put there. The
    // chosen ones come back through ReportSelections::SelectedItems in btDoItClick.
    if (Family == fPhenology && Reload) {
        AvailableItems->clear();
        dBLists::FillGrowthStages(AvailableItems, -1);
    }
}

void TREP_PdkIncExp1::cbReportListChange()
{
    // The guard makes the base's handler run last on whichever path leaves this method, so the
    // early returns below need no call of their own.
    const auto base = qScopeGuard([this] { T_ReportSelector::cbReportListChange(); });
    if (Family == fPhenology)
        return;
    const TEntryKind kind = CurrentKind();
    const TListInput in = ListInput();
    TheStory->setText(Story(kind, in));
    // The income reports select by crop throughout, so once the story is set nothing else depends
    // on the entry.
    if (Family == fIncome)
        return;
    FullorSummary->setEnabled(kind != eRankedByYield);
    if (SelectReport::SelectorFilling)
        return;
    // Paddock lists are filled at every change to such a report. Clearing CropListsFilled makes
    // the next crop report fill its lists again, as both kinds use the same controls.
    if (SelectsPaddocks(kind)) {
        SelectorKind = 1;
        grpSelect_2->setTitle(QStringLiteral("Step &2 : %1").arg(in.PaddockWord));
        FillSelectionLists(-999);
        CropListsFilled = false;
    } else {
        const bool wasPaddocks = SelectorKind == 1;
        SelectorKind = 0;
        grpSelect_2->setTitle(QStringLiteral("Step &2 : Crops"));
        // Going from one crop report to another leaves the lists alone, so the user's choice of
        // crops survives. They are filled on the first use and after a paddock report.
        if (wasPaddocks || !CropListsFilled) {
            FillSelectionLists(-999);
            CropListsFilled = true;
        }
    }
}

// A hook that runs before the standard report prints. It acts on the crop yield estimates listing
// when metric units are off, giving SetExpr the metric expression, its imperial replacement and a
// mask; for another form or report, or with metric units, it leaves the report as it is.
void TREP_PdkIncExp1::AdjustYieldEstimateUnits(TQuickRep *Report, bool &)
{
    auto *form = dynamic_cast<T_StdListingForm1 *>(T_StdListingForm::ListingOf(Report));
    if (!form || form->ReportName.compare(QLatin1String("qrep_CropYieldEstimates"), Qt::CaseInsensitive) != 0 ||
        AppContext::Current.Settings.UseMetricUnits)
        return;
    form->SetExpr(QStringLiteral("Details"), YieldEstimateExpression(), ImperialYieldEstimateExpression(),
                  QStringLiteral("#########.#; ; "));
}

void TREP_PdkIncExp1::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    if (Family == fPhenology) {
        QString season;
        GetSelections(season);
        // The selected list item overrides the text from GetSelections; when no item is selected,
        // that text stays in use.
        for (QListWidgetItem *item : YearList->selectedItems())
            season = item->text();
        QStringList stages;
        // The stage names are copied into a list of their own, since they later serve to pick
        // columns of the result and not to filter records.
        for (int i = 0; i < ReportSelections::SelectedItems().Count(); ++i)
            stages << ReportSelections::SelectedItems()[i];
        CropIncomeForms::ShowPhenologyTimingsReport(season, PhenologySQL(season), stages, FullorSummary->ItemIndex() == 1);
        return;
    }
    TGenerateInput in;
    TGenerated run;
    {
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
        in.Kind = CurrentKind();
        in.BudgetID = BudgetID;
        in.BudgetName = lblBudgetReport2->text();
        GetSelections(in.SeasonText);
        run = BuildRun(in);
    }
    const bool full = FullorSummary->ItemIndex() == 0;
    switch (run.Runner) {
    case rStandard:
        // AlwaysFull overrides the chosen style for reports that have no summary form. The hook is
        // attached when the run asks for it; otherwise an empty one is passed.
        StdReport::ShowStandardReport(run.ReportName, run.FilterFields, run.SQL, run.Suffix, run.AlwaysFull || full, 0,
                                      QString(), QString(), QString(),
                                      run.YieldEstimateHook ? TReportBeforePrint(&TREP_PdkIncExp1::AdjustYieldEstimateUnits)
                                                            : TReportBeforePrint());
        break;
    case rRanked:
    // Both ranked runs use one listing; the last argument tells it whether to keep the crop group.
    case rRankedByCrop:
        CropIncomeForms::ShowCropIncExpRankedReport(run.Suffix, run.SQL, full, run.Runner == rRankedByCrop);
        break;
    case rHayYields:
        CropIncomeForms::ShowHayYieldsAreasReport(run.Suffix, run.SQL, full);
        break;
    case rHayRanked:
        // This listing is given no style, so its rows print whatever the full or summary choice
        // says.
        CropIncomeForms::ShowHayStrawFodderRankedReport(run.Suffix, run.SQL);
        break;
    case rYieldsByCrop:
        CropIncomeForms::ShowYieldsAreasByCropReport(run.Suffix, run.SQL, full);
        break;
    case rYieldsByPaddock:
        CropIncomeForms::ShowYieldsAreasByPaddockReport(run.Suffix, run.SQL, full);
        break;
    }
}

// ---- The listings

TCrop_GM2::TCrop_GM2() : T_StdListingForm(QStringLiteral("Crop Income and Expenses : Ranked by Net $/Ha : Grouped by Crops"))
{
    Filter(*this, QStringLiteral("Variety;Crop;Year"));
    Columns(*this, {{"Farm", "Farm", 80},
                    {"Paddock", "Pdk", 80},
                    {"Season", "Year", 40},
                    {"Crop", "Crop", 70},
                    {"Variety", "Variety", 70},
                    {"Area", "Area", 50, Areas},
                    {"Yield/Ha", "AvgYield", 50, Areas},
                    {"Total Cost", "TotalCosts", 70, Money},
                    {"Total Income", "GrossIncome", 70, Money},
                    {"Net/Ha", "Net_Ha", 65, Money}});
    // Repeats the column widths above in order, for placing the footer. The crop name goes at
    // index 3, which is 80 + 80 + 40 plus three gaps of 5, or 215, and its 140 runs across the
    // Crop and Variety columns.
    const std::initializer_list<int> w = {80, 80, 40, 70, 70, 50, 50, 70, 70, 65};
    NoGroup(QRGroup2, Footer);
    Group(PdkGroup, QStringLiteral("Crop"), QStringLiteral("Crop :"));
    // The group is needed for its break on the crop, not for a heading: the name stands in the
    // footer instead. This has to follow the Group call, which sets a height of 22 and adds the
    // printables being hidden here.
    PdkGroup->SetHeight(1);
    for (TQRPrintable *p : PdkGroup->Printables())
        p->SetEnabled(false);
    for (TQRPrintable *p : PdkFooter->Printables())
        p->SetEnabled(false);
    Bold(AddDBText(PdkFooter, QStringLiteral("txtFooterCrop"), QStringLiteral("Crop"), LeftOf(w, 3), 3, 140));
    SumExpr(PdkFooter, QStringLiteral("Area"), QStringLiteral("sum(Area)"), LeftOf(w, 5), 50, Areas, true);
    // TotYield here and Net below are not among the columns, but the query must return them for
    // these ratios.
    SumExpr(PdkFooter, QStringLiteral("Yield"), QStringLiteral("sum(TotYield)/Sum(Area)"), LeftOf(w, 6), 50, Areas, true);
    SumExpr(PdkFooter, QStringLiteral("Costs"), QStringLiteral("sum(TotalCosts)"), LeftOf(w, 7), 70, Money, true);
    SumExpr(PdkFooter, QStringLiteral("Income"), QStringLiteral("sum(GrossIncome)"), LeftOf(w, 8), 70, Money, true);
    SumExpr(PdkFooter, QStringLiteral("NetHa"), QStringLiteral("Sum(Net) / sum(Area)"), LeftOf(w, 9), 65, Money, true);
    Summary->SetEnabled(false);
}

Tqrep_HayYieldsAreasbyCrop::Tqrep_HayYieldsAreasbyCrop()
    : T_StdListingForm(QStringLiteral("Hay Yields and Areas Report: Grouped by Crops"))
{
    CropYieldLayout(*this, "SumofTotUnits", QStringLiteral("Hay Crop :"));
    // False takes the net per hectare from the Net field, whereas the yields listing further down
    // works it out from income and costs.
    CropTotals(*this, QStringLiteral("SumOfTotUnits"), CropYieldWidths, false);
}

TCrop_Areas1::TCrop_Areas1() : T_StdListingForm(QStringLiteral("Hay, Straw & Fodder Report : Ranked By Yield Per Hectare"))
{
    Filter(*this, QStringLiteral("Variety;CropName;Year"));
    Columns(*this, {{"Paddock", "Pdk", 80},
                    {"Season", "Year", 40},
                    {"Farm", "Farm", 80},
                    {"Variety", "Variety", 70},
                    {"Area", "Area", 50, Areas},
                    {"Crop ", "CropName", 70},
                    {"Baling  Date", "Baling Date", 65},
                    {"Total Yield", "Total Yield", 60, Areas},
                    {"Yield Per Ha", "Yield", 60, Areas},
                    {"Price", "Average Price", 60, Money}});
    const std::initializer_list<int> w = {80, 40, 80, 70, 50, 70, 65, 60, 60, 60};
    // Columns made this name from the field Baling Date by dropping the space. It creates its
    // values as TQRDBText, which is what makes the static_cast valid.
    if (TQRPrintable *date = Details->FindPrintable(QStringLiteral("txtBalingDate")))
        static_cast<TQRDBText *>(date)->SetMask(QStringLiteral("dd/mm/yyyy"));
    NoGroup(QRGroup2, Footer);
    Group(PdkGroup, QStringLiteral("Type"), QStringLiteral("Type :"));
    // After each type's rows; its sums are never reset, so the last one holds the report's.
    for (TQRPrintable *p : PdkFooter->Printables())
        p->SetEnabled(false);
    BandCaption(PdkFooter, QStringLiteral("lblTotalsAverages"), QStringLiteral("Totals and Averages :"), 0, 140);
    BandCaption(PdkFooter, QStringLiteral("lblTotals"), QStringLiteral("Totals "), LeftOf(w, 5), 60);
    SumExpr(PdkFooter, QStringLiteral("Yield"), QStringLiteral("Sum([Total Yield])"), LeftOf(w, 7), 60, Areas, false);
    SumExpr(PdkFooter, QStringLiteral("YieldHa"), QStringLiteral("Sum([Total Yield])/Sum(Area)"), LeftOf(w, 8), 60, Areas,
          false);
    // The price is weighted by yield: 100 units at 50 and 300 at 70 give (5000 + 21000) / 400 =
    // 65, where a plain mean gives 60. The brackets are needed for field names that contain a
    // space.
    SumExpr(PdkFooter, QStringLiteral("Price"), QStringLiteral("Sum([Total Yield]*[Average Price])/Sum([Total Yield])"),
          LeftOf(w, 9), 60, Money, false);
    Summary->SetEnabled(false);
}

Tqrep_YieldsAreasbyCrop::Tqrep_YieldsAreasbyCrop() : T_StdListingForm(QStringLiteral("Yields and Areas Report: Grouped by Crops"))
{
    CropYieldLayout(*this, "TotYield", QStringLiteral("Crop :"));
    CropTotals(*this, QStringLiteral("TotYield"), CropYieldWidths, true);
    // The page footer is made higher to fit the note, which starts at 22.
    PageFooter->SetHeight(40);
    AddLabel(PageFooter, QStringLiteral("lblCostNote"), QStringLiteral("*Total Cost excludes Non Main Crop Costs"), 0, 22, 400);
}

Tqrep_YieldsAreasbyPdk::Tqrep_YieldsAreasbyPdk() : T_StdListingForm(QStringLiteral("Yields and Areas Report: Grouped by Paddocks"))
{
    Filter(*this, QStringLiteral("Farm;Pdk;Year"));
    QR.SetOrientation(poLandscape);
    Columns(*this, {{"Season", "Year", 40},
                    {"Crop", "Crop", 70},
                    {"Variety", "Variety", 70},
                    {"Area", "Area", 50, QStringLiteral("#####.0")},
                    {"Total Costs", "TotalCosts", 65, QStringLiteral("########")},
                    {"Total Yield", "TotYield", 60, QStringLiteral("####.00; ; ")},
                    {"", "HarvestUnit", 50},
                    {"Yield per Ha", "Yld_Ha", 60, QStringLiteral("###.0; ; ")},
                    {"Price", "Price", 60, Money},
                    {"Income", "Income", 65, QStringLiteral("######;-######; ")},
                    {"Net per Ha", "NetperHa", 65, Money}});
    // Must follow the widths of the columns above. Area, at index 3, starts at 40 + 70 + 70 plus
    // three gaps of 5, which is 195.
    const std::initializer_list<int> w = {40, 70, 70, 50, 65, 60, 50, 60, 60, 65, 65};
    Group(QRGroup2, QStringLiteral("Farm"), QStringLiteral("Farm :"));
    Group(PdkGroup, QStringLiteral("Pdk"), QStringLiteral("Paddock :"));
    for (TQRCustomBand *band : {static_cast<TQRCustomBand *>(PdkFooter), static_cast<TQRCustomBand *>(Footer),
                                static_cast<TQRCustomBand *>(Summary)}) {
        // Paddock and farm figures start afresh after each footer; those on Summary go on to the
        // end of the report.
        const bool reset = band != Summary;
        SumExpr(band, QStringLiteral("Area"), QStringLiteral("Sum(Area)"), LeftOf(w, 3), 50, QStringLiteral("#####.0"), reset);
        SumExpr(band, QStringLiteral("Costs"), QStringLiteral("Sum(TotalCosts)"), LeftOf(w, 4), 65, QStringLiteral("########"),
              reset);
        SumExpr(band, QStringLiteral("Yield"), QStringLiteral("Sum(TotYield)"), LeftOf(w, 5), 60,
              QStringLiteral("####.00; ; "), reset);
        SumExpr(band, QStringLiteral("YieldHa"), QStringLiteral("Sum(TotYield)/Sum(Area)"), LeftOf(w, 7), 60,
              QStringLiteral("###.0; ; "), reset);
        SumExpr(band, QStringLiteral("NetHa"), QStringLiteral("(Sum(Income)-Sum(TotalCosts))/Sum(Area)"), LeftOf(w, 10), 65,
              Money, reset);
    }
}

// Lays out the fixed part of the listing. The stage columns depend on which fields the query
// returns, so BuildStageColumns adds them after it has been opened.
TPhenologyTimings::TPhenologyTimings() : T_StdListingForm(QStringLiteral("Phenology Timings"))
{
    Filter(*this, QStringLiteral("Farm;Pdk"));
    QR.SetOrientation(poLandscape);
    const QList<TQRPrintable *> season = Columns(*this, {{"Crop", "Crop", 90}, {"Season", "Season", 45}});
    // The season is already in the title, so its column is hidden; it still takes up room in the
    // layout.
    for (TQRPrintable *p : season)
        p->SetEnabled(false);
    Group(QRGroup2, QStringLiteral("Farm"), QStringLiteral("Farm :"));
    Group(PdkGroup, QStringLiteral("Pdk"), QStringLiteral("Paddock :"));
    // The group's value runs from 75 to 375, so the area caption at 380 stands clear of it on the
    // same line.
    AddLabel(PdkGroup, QStringLiteral("lblAreaCaption"), QStringLiteral("Area :"), 380, 3, 40);
    TQRDBText *area = AddDBText(PdkGroup, QStringLiteral("txtArea"), QStringLiteral("Area"), 425, 3, 80);
    area->SetMask(Areas);
    for (TQRCustomBand *band : {static_cast<TQRCustomBand *>(PdkFooter), static_cast<TQRCustomBand *>(Footer)}) {
        for (TQRPrintable *p : band->Printables())
            p->SetEnabled(false);
        BandCaption(band, QStringLiteral("lblAverages"), QStringLiteral("Averages :"), 0, 90);
    }
    Summary->SetEnabled(false);
}

// Call it once on an open query and before the preview: it reads the field names of the result and
// sets the handlers that fill the stage labels. An empty Stages means all stages found.
void TPhenologyTimings::BuildStageColumns(const QStringList &Stages, bool ShortNames)
{
    FStages.clear();
    static const QStringList rowFields = {QStringLiteral("Farm"), QStringLiteral("Crop"), QStringLiteral("Pdk"),
                                          QStringLiteral("Area"), QStringLiteral("Season")};
    QStringList fields;
    for (int i = 0; i < Qry->FieldCount(); ++i) {
        const QString name = Qry->Field(i)->FieldName();
        // Whatever is not a fixed row field counts as a stage, so a new plain column in the SQL
        // has to be added to rowFields as well. The columns keep the query's order, not that of
        // Stages.
        if (!rowFields.contains(name, Qt::CaseInsensitive) && (Stages.isEmpty() || Stages.contains(name, Qt::CaseInsensitive)))
            fields << name;
    }
    // The fixed columns end here: 90 for the crop, a gap of 5 and 45 for the season make 140.
    int left = 140;
    for (const QString &field : fields) {
        // Stages that no longer fit the page are left out. With a report width of 1000 the last
        // possible left edge is 910, so columns at 140, 215 and so on up to 890 fit, eleven in
        // all.
        if (left + 70 > QR.Width() - 20)
            break;
        QString heading = field;
        if (ShortNames) {
            // One lookup is made per stage, with the name bound as a parameter. A stage without a
            // row or with a blank short name keeps its full name.
            auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT ShortName FROM GrowthStagesMaster WHERE Stage = :S"),
                                            {{QStringLiteral("S"), field}});
            if (!q->Eof() && !q->Field(0)->AsString().trimmed().isEmpty())
                heading = q->Field(0)->AsString().trimmed();
        }
        // The number is the stage's position in FStages, taken before it is added, so it gives the
        // printables distinct names.
        const QString n = QString::number(FStages.size());
        Bold(AddLabel(ColHead, QStringLiteral("lblStage") + n, heading, left, 3, 70));
        TStage stage;
        stage.Field = field;
        stage.Detail = AddLabel(Details, QStringLiteral("txtStage") + n, QString(), left, 1, 70);
        stage.PaddockMean = AddLabel(PdkFooter, QStringLiteral("lblPaddockMean") + n, QString(), left, 3, 70);
        stage.FarmMean = AddLabel(Footer, QStringLiteral("lblFarmMean") + n, QString(), left, 3, 70);
        FStages.push_back(stage);
        left += 75;
    }
    // The mean date of each stage over a paddock's and a farm's rows that have one.
    auto mean = [](double Sum, int Count) { return Count > 0 ? SysUtils::DateToStr(TDateTime(Sum / Count)) : QString(); };
    Details->BeforePrint = [this](TQRCustomBand *, bool &) {
        for (TStage &s : FStages) {
            TField *f = Qry->FindField(s.Field);
            // A null or zero value means the stage has no date: it prints as a blank and stays out
            // of both averages. Without the test for zero, such rows would pull the mean far into
            // the past.
            const bool dated = f && !f->IsNull() && f->AsFloat() != 0;
            s.Detail->SetCaption(dated ? SysUtils::DateToStr(TDateTime(f->AsFloat())) : QString());
            if (dated) {
                // Dates are added up as day numbers. Each row counts towards the paddock and the
                // farm separately, because the paddock's figures are cleared earlier.
                s.PaddockSum += f->AsFloat();
                s.FarmSum += f->AsFloat();
                ++s.PaddockCount;
                ++s.FarmCount;
            }
        }
    };
    // Prints the paddock's mean and then clears its sum for the next one. Day numbers 45000 and
    // 45003 average 45001.5, which shows as day 45001, the half being a time of day. mean is
    // captured by value, as the local goes out of scope before printing.
    PdkFooter->BeforePrint = [this, mean](TQRCustomBand *, bool &) {
        for (TStage &s : FStages) {
            s.PaddockMean->SetCaption(mean(s.PaddockSum, s.PaddockCount));
            s.PaddockSum = 0;
            s.PaddockCount = 0;
        }
    };
    // The farm's mean is taken over its rows, not over the paddock means: rows 45000 and 45002 in
    // one paddock and 45010 in another give 135012 / 3 = 45004, not 45005.5.
    Footer->BeforePrint = [this, mean](TQRCustomBand *, bool &) {
        for (TStage &s : FStages) {
            s.FarmMean->SetCaption(mean(s.FarmSum, s.FarmCount));
            s.FarmSum = 0;
            s.FarmCount = 0;
        }
    };
}

namespace CropIncomeForms {

namespace {

// The family is fixed when the selector is created and decides its reports and steps. The form
// lives until the modal dialog has closed.
void ShowSelector(TFamily Family)
{
    auto form = T_ReportSelector::Create<TREP_PdkIncExp1>(Family, QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

} // namespace

void ShowCropGrossMarginReportsSelection()
{
    ShowSelector(fIncome);
}

void ShowCropYieldsAreasReportsSelection()
{
    ShowSelector(fYields);
}

void ShowPhenologyTimingsReportSelection()
{
    ShowSelector(fPhenology);
}

void ShowPhenologyTimingsReport(const QString &Season, const QString &SQL, const QStringList &Stages, bool ShortNames)
{
    auto form = T_StdListingForm::Create<TPhenologyTimings>();
    const QString title = QStringLiteral("Phenology Timings Report ") + Season;
    form->SetCaption(title);
    form->QRTitle->SetCaption(title);
    Global::BeginBusyCursor();
    const auto done = qScopeGuard([&form] {
        Global::ResetBusyCursor();
        form->Qry->Close();
    });
    QString sql = SQL;
    // The rows have to arrive sorted by farm and paddock, since a group breaks whenever its value
    // changes; unsorted rows would split a paddock over several groups. The sort order is set on a
    // copy because SQL is const.
    dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("Farm;Pdk;Crop"), QString());
    form->Qry->SetSQL(sql);
    form->Qry->SetFiltered(true);
    dbUtil::SafeOpenDataset(form->Qry);
    // An empty result is reported in a message in place of a blank preview. The cursor is restored
    // before the message appears, and the guard closes the query on return.
    if (form->Qry->IsEmpty()) {
        Global::ResetBusyCursor();
        VekMessage::ShowMessageBox(title, QStringLiteral("Please Note"),
                                   QStringLiteral("No records were found for your selections."), VekMessage::mkNote,
                                   VekMessage::taCenter);
        return;
    }
    // Needs the open query for its field names, and must come before Preview so that the new
    // columns and handlers take part in printing.
    form->BuildStageColumns(Stages, ShortNames);
    Global::ResetBusyCursor();
    form->QR.Preview();
}

void ShowCropIncExpRankedReport(const QString &Season, const QString &SQL, bool Full, bool GroupedByCrop)
{
    auto form = T_StdListingForm::Create<TCrop_GM2>();
    // The form is built with the crop group, so the plain ranking removes the group with its
    // footer and takes a caption that does not mention crops. Rows then run in the order of the
    // SQL.
    if (!GroupedByCrop) {
        form->SetCaption(QStringLiteral("Crop Income and Expenses : Ranked by Net $/Ha"));
        form->PdkGroup->SetExpression(QString());
        form->PdkGroup->SetEnabled(false);
        form->PdkFooter->SetEnabled(false);
    }
    form->Details->SetEnabled(Full);
    // The line above the crop totals separates them from the rows, so it is drawn when rows are
    // printed and dropped in the summary.
    form->PdkFooter->Frame().DrawTop = Full;
    QString title = form->Caption();
    if (Season != QLatin1String("9999"))
        title += QStringLiteral(" ") + Season;
    form->SetCaption(title);
    form->QRTitle->SetCaption(title);
    Run(*form, SQL, true);
}

void ShowHayYieldsAreasReport(const QString &Season, const QString &SQL, bool Full)
{
    auto form = T_StdListingForm::Create<Tqrep_HayYieldsAreasbyCrop>();
    HayPrefix(*form, Season, SQL);
    // The two names come from the column on field Year, as Columns builds them. They are looked up
    // on their own bands, the heading on ColHead and the value on Details.
    Titles(*form, Season, Full, {form->ColHead->FindPrintable(QStringLiteral("lblYear")),
                                 form->Details->FindPrintable(QStringLiteral("txtYear"))});
    Run(*form, SQL, false);
}

void ShowHayStrawFodderRankedReport(const QString &Season, const QString &SQL)
{
    auto form = T_StdListingForm::Create<TCrop_Areas1>();
    QString title = form->Caption();
    if (Season != QLatin1String("9999"))
        title += QStringLiteral(" ") + Season;
    form->SetCaption(title);
    form->QRTitle->SetCaption(title);
    Run(*form, SQL, false);
}

void ShowYieldsAreasByCropReport(const QString &Season, const QString &SQL, bool Full)
{
    auto form = T_StdListingForm::Create<Tqrep_YieldsAreasbyCrop>();
    // Comes before Titles so that the prefix is part of the title: hay rows of 2019 give "Hay
    // Yields and Areas Report: Grouped by Crops 2019".
    HayPrefix(*form, Season, SQL);
    Titles(*form, Season, Full, {form->ColHead->FindPrintable(QStringLiteral("lblYear")),
                                 form->Details->FindPrintable(QStringLiteral("txtYear"))});
    Run(*form, SQL, false);
}

void ShowYieldsAreasByPaddockReport(const QString &Season, const QString &SQL, bool Full)
{
    auto form = T_StdListingForm::Create<Tqrep_YieldsAreasbyPdk>();
    // With Full false this disables the season rows and leaves the farm and paddock bands with
    // their totals.
    Titles(*form, Season, Full, {form->ColHead->FindPrintable(QStringLiteral("lblYear")),
                                 form->Details->FindPrintable(QStringLiteral("txtYear"))});
    Run(*form, SQL, false);
}

} // namespace CropIncomeForms
