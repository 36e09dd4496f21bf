/*
 * Builds and previews landscape listings of a paddock budget spread over months, one for income
 * and expenditure and one for consumables. The creator functions at the end drive each run: they
 * fill work data, open the form's query on it, let the form build a column per month from that
 * query, preview, and clear the work data on the way out. The shared base form turns the query's
 * month columns into headings, cells and separators, and the derived forms add their own item
 * fields and per-row styling through print handlers. Those handlers read the query's current
 * record, so the query must stay open until the preview ends. The mode setters have to run before
 * the columns are built, because column building reads their flags.
 */
#include "vek/reports/forms/BudgetedMonthly.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Scafold.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/Context.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/MonthlySpreadsheets.h"

#include <QApplication>
#include <QPalette>
#include <QScopeGuard>

#include <cmath>

namespace {

using namespace MonthlySpreadsheets;

// The sections are for positive, negative and zero values, so a zero month prints as a blank
// instead of a 0.
const QString NumberMask = QStringLiteral("#########;-#########; ");

// A column that yields no month from 1 to 12 comes back under its own name. The name arrays start
// at 0, so month 3 reads entry 2.
QString MonthName(const QString &Column, bool Long)
{
    const int month = MonthOfColumn(Column);
    if (month < 1 || month > 12)
        return Column;
    const auto &fs = SysUtils::FormatSettings();
    return Long ? fs.LongMonthNames[month - 1] : fs.ShortMonthNames[month - 1];
}

// The blank test comes first so that a cell the mask left empty stays empty. The figure is
// formatted from the field's number, not parsed back from the printed text: -1250 gives 1250.
QString Absolute(const QString &Value, double Number)
{
    return Value.trimmed().isEmpty() ? Value : SysUtils::FormatFloat(QStringLiteral("#########"), std::fabs(Number));
}

} // namespace

// ---- The month columns

TMonthlyListing::TMonthlyListing(const QString &Caption) : T_StdListingForm(Caption)
{
    Qry->SetDatabaseName(dbUtil::CurrentWorkAlias);
    Qry->SetRequestLive(false);
    QR.SetOrientation(poLandscape);
    DisableBusinessUnitGroup();
    for (TQRCustomBand *band : std::initializer_list<TQRCustomBand *>{QRGroup2, PdkGroup, PdkFooter, Footer,
                                                                      ProjectHeader, ProjectFooter})
        band->SetEnabled(false);
}

// Places a one-pixel vertical line two pixels right of the given control, so a control at 165 with
// width 45 gets its line at 212. The height is the band's at this moment; code that later resizes
// the band must resize the line as well.
TQRShape *TMonthlyListing::AddSeparator(TQRCustomBand *Band, TQRPrintable *After)
{
    auto *line = new TQRShape(Band, After->Name() + QStringLiteral("Line"));
    line->SetShape(qrsVertLine);
    line->SetBounds(After->Left() + After->Width() + 2, 0, 1, Band->Height());
    return line;
}

// Needs Qry open, since the month columns are taken from it. The inherited BuildColumns creates
// the controls, and the loop then finds them by their generated names to attach handlers and
// separators. A null SummaryBand means no column sums.
void TMonthlyListing::BuildMonthColumns(bool LongNames, int MinWidth, int MaxWidth, TQRCustomBand *SummaryBand,
                                        const std::function<bool()> &AbsoluteValue)
{
    FMonthColumns = MonthlySpreadsheets::MonthColumns(*Qry);
    ColumnList.Clear();
    for (const QString &c : FMonthColumns)
        ColumnList.Add(c);
    T_StdListingForm::BuildColumns(&QR, ColumnList, ColHead, Details, SummaryBand, nullptr, nullptr, nullptr, false,
                                   QString(), NumberMask, QStringLiteral("Sum($)"), QString(), QString(), QString(),
                                   MinWidth, MaxWidth, true, false, false);
    // Counted after the inherited call, which is handed ColumnList, so the loop follows the list
    // as it stands then.
    const int built = ColumnList.Count();
    for (int i = 0; i < built; ++i) {
        const QString column = ColumnList[i];
        if (auto *heading = ColHead->FindPrintable(QStringLiteral("lblCol%1").arg(i)))
            heading->OnPrint = [column, LongNames](TQRPrintable *, QString &Value) {
                if (column != QLatin1String("Total"))
                    Value = MonthName(column, LongNames);
            };
        if (auto *text = Details->FindPrintable(QStringLiteral("txtCol%1").arg(i))) {
            // The captures are copies because the handler runs during the preview, long after this
            // method and the caller's temporary function object are gone. AbsoluteValue is asked
            // again for each printed cell, so its answer can depend on the current record.
            text->OnPrint = [this, column, AbsoluteValue](TQRPrintable *, QString &Value) {
                if (AbsoluteValue())
                    Value = Absolute(Value, Qry->FieldByName(column)->AsFloat());
            };
            AddSeparator(Details, text);
        }
        // The last column gets no line in the summary: with 13 columns built, only indexes 0 to 11
        // do.
        if (SummaryBand && i + 1 < built)
            if (auto *sum = SummaryBand->FindPrintable(QStringLiteral("exprCol%1_1").arg(i)))
                AddSeparator(SummaryBand, sum);
    }
}

// ---- Income and expenses

TBudgetedMonthlyIESpreadSheetForm::TBudgetedMonthlyIESpreadSheetForm()
    : TMonthlyListing(QStringLiteral("Paddock Budget - Income and Expenditure by Month"))
{
    lblMarker = AddLabel(Details, QStringLiteral("lblMarker"), QString(), 0, 1, 14);
    lblMarker->SetEnabled(false);
    AddLabel(ColHead, QStringLiteral("lblItemHeading"), QStringLiteral("Item"), 20, 3, 150);
    AddDBText(Details, QStringLiteral("dbItem"), QStringLiteral("Item"), 20, 1, 150);
    // This is the inherited total label under a second name, not a new control, so a change to one
    // shows in the other.
    lblBalance = Total;
    lblBalance->SetCaption(QStringLiteral("Balance"));
    lblBalance->SetLeft(20);
    auto child = [this](TQRCustomBand *Parent, const char *Name, const QString &Caption) {
        auto *band = new TQRChildBand(&QR, QLatin1String(Name));
        band->SetParentBand(Parent);
        band->SetHeight(20);
        band->SetEnabled(false);
        AddLabel(band, QLatin1String(Name) + QStringLiteral("Caption"), Caption, 20, 2, 150);
        return band;
    };
    // Each band hangs from the one before, which fixes the order as budget, actuals, variance.
    // They stay disabled until SetVersusActuals turns them on.
    BudgetBalance = child(Summary, "BudgetBalance", QStringLiteral("Budget Balance"));
    ActualsBalance = child(BudgetBalance, "ActualsBalance", QStringLiteral("Actuals Balance"));
    Variance = child(ActualsBalance, "Variance", QStringLiteral("Variance"));
    Variance->Frame().DrawBottom = true;
    Details->BeforePrint = [this](TQRCustomBand *, bool &) { DetailsBeforePrint(); };
}

// Call it once, before BuildColumns and before the budget name is added to the caption, because
// turning it on replaces the whole caption. Passing false only records the flag, as the
// constructor already leaves the form laid out for the budget alone.
void TBudgetedMonthlyIESpreadSheetForm::SetVersusActuals(bool On)
{
    VersusActuals = On;
    if (!On)
        return;
    lblMarker->SetEnabled(true);
    AddSeparator(Details, lblMarker);
    // Summary is flattened, not disabled, because BudgetBalance is its child band and the balance
    // rows hang from it.
    Summary->SetHeight(0);
    lblBalance->SetEnabled(false);
    for (TQRCustomBand *band : {BudgetBalance, ActualsBalance, Variance})
        band->SetEnabled(true);
    SetCaption(QStringLiteral("Paddock Budget vs Actuals - Income and Expenditure by Month"));
}

// Runs before every detail row. The same controls serve all rows, so font, marker and colour are
// set afresh each time; otherwise a heading's bold type or tint would carry over to the next row.
void TBudgetedMonthlyIESpreadSheetForm::DetailsBeforePrint()
{
    // A negative RecsID marks a heading row.
    const bool heading = Qry->FieldByName(QStringLiteral("RecsID"))->AsInteger() < 0;
    auto *item = static_cast<TQRDBText *>(Details->FindPrintable(QStringLiteral("dbItem")));
    QFont font = item->Font();
    font.setBold(heading);
    item->SetFont(font);
    if (!VersusActuals)
        return;
    const QString order = Qry->FieldByName(QStringLiteral("ReportOrder"))->AsString();
    if (heading) {
        lblMarker->SetCaption(QString());
        // Taking the tint from the palette makes headings follow the desktop's tooltip colour.
        Details->SetColor(QApplication::palette().color(QPalette::ToolTipBase));
    } else if (order.endsWith(u'a')) {
        // A ReportOrder ending in a lower-case "a" is the budget row of a pair; any other ending
        // is treated as actuals.
        lblMarker->SetCaption(QStringLiteral("B"));
        Details->SetColor(Qt::white);
    } else {
        lblMarker->SetCaption(QStringLiteral("A"));
        Details->SetColor(QColor(192, 220, 192));
    }
}

void TBudgetedMonthlyIESpreadSheetForm::BuildColumns()
{
    // Rows whose ReportOrder starts with E, in either case, print without their sign. Against
    // actuals no summary band is passed, since the balance rows built below take the place of the
    // column sums.
    BuildMonthColumns(true, 40, 80, VersusActuals ? nullptr : Summary, [this] {
        return Qry->FieldByName(QStringLiteral("ReportOrder"))->AsString().startsWith(u'E', Qt::CaseInsensitive);
    });
    if (!VersusActuals)
        return;
    // The three balance rows under each month and, under the total, their sums over the months.
    struct TCell {
        QString Year;
        int Month;
        TQRLabel *Labels[3];
    };
    // Shared ownership keeps the cells alive for the print handler, which runs after this method
    // has returned.
    auto cells = std::make_shared<std::vector<TCell>>();
    TQRLabel *totals[3] = {};
    TQRCustomBand *bands[] = {BudgetBalance, ActualsBalance, Variance};
    for (int i = 0; i < ColumnList.Count(); ++i) {
        auto *text = Details->FindPrintable(QStringLiteral("txtCol%1").arg(i));
        if (!text)
            continue;
        const QString column = ColumnList[i];
        TQRLabel *labels[3];
        for (int b = 0; b < 3; ++b) {
            // The labels copy the left edge and width of the detail cell, so the balances line up
            // under their month.
            labels[b] = AddLabel(bands[b], bands[b]->Name() + QStringLiteral("Col%1").arg(i), QString(), text->Left(),
                                 2, text->Width());
            labels[b]->SetAutoSize(false);
            labels[b]->SetAlignment(taRightJustify);
            if (i + 1 < ColumnList.Count())
                AddSeparator(bands[b], labels[b]);
        }
        // The Total column has no month to look up, so its labels are kept apart. If there is no
        // such column they stay null, and the handler skips them.
        if (column == QLatin1String("Total"))
            std::copy(labels, labels + 3, totals);
        else
            cells->push_back({column.left(column.indexOf(u'_')), MonthOfColumn(column), {labels[0], labels[1], labels[2]}});
    }
    // Fills the labels of all three bands at once, which works because BudgetBalance prints ahead
    // of the two bands chained below it. Sums are local, so a second print starts again from zero.
    BudgetBalance->BeforePrint = [cells, totals](TQRCustomBand *, bool &) {
        double sums[3] = {};
        const auto put = [](TQRLabel *L, double V) {
            if (L)
                L->SetCaption(SysUtils::FormatFloat(QStringLiteral("##########"), V));
        };
        for (const TCell &c : *cells) {
            const double b = Balance(c.Year, c.Month, true), a = Balance(c.Year, c.Month, false);
            // Variance is budget less actuals: 1200 against 900 gives 300, and a negative figure
            // means the actuals balance is the higher.
            const double v[3] = {b, a, b - a};
            for (int k = 0; k < 3; ++k) {
                put(c.Labels[k], v[k]);
                // Unrounded values are added, so the total can differ from the printed months:
                // three months of 10.4 print as 10 each but total 31.
                sums[k] += v[k];
            }
        }
        for (int k = 0; k < 3; ++k)
            put(totals[k], sums[k]);
    };
}

// ---- Consumables

TBudgetedMonthlyConsumablesForm::TBudgetedMonthlyConsumablesForm()
    : TMonthlyListing(QStringLiteral("Paddock Budget - Consumables Required by Month"))
{
    AddLabel(ColHead, QStringLiteral("lblItemHeading"), QStringLiteral("Consumable"), 0, 3, 160);
    lblUnitHeading = AddLabel(ColHead, QStringLiteral("lblUnitHeading"), QStringLiteral("Unit"), 165, 3, 45);
    dbType = AddDBText(Details, QStringLiteral("dbType"), QStringLiteral("Type"), 0, 1, 160);
    QFont bold = dbType->Font();
    bold.setBold(true);
    dbType->SetFont(bold);
    // Only text that parses as a whole number is looked up as a type; anything else prints
    // unchanged.
    dbType->OnPrint = [](TQRPrintable *, QString &Value) {
        bool number = false;
        const int type = Value.toInt(&number);
        if (number)
            Value = dBLists::GetConsumableTypeName(type);
    };
    dbItem = AddDBText(Details, QStringLiteral("dbItem"), QStringLiteral("Item"), 10, 1, 150);
    dbItem->SetAutoSize(false);
    dbItem->SetWordWrap(true);
    dbItem->SetAutoStretch(true);
    dbUnit = AddDBText(Details, QStringLiteral("dbUnit"), QStringLiteral("Unit"), 165, 1, 45);
    UnitSeparator = AddSeparator(Details, dbUnit);
    // The probe has the item field's position and width and exists to count wrapped lines. It
    // stays disabled so that it never prints over the item.
    FProbe = AddLabel(Details, QStringLiteral("lblItemProbe"), QString(), dbItem->Left(), dbItem->Top(), dbItem->Width());
    FProbe->SetAutoSize(false);
    FProbe->SetWordWrap(true);
    FProbe->SetEnabled(false);
    Total->SetCaption(QStringLiteral("Total"));
    Details->BeforePrint = [this](TQRCustomBand *, bool &Print) {
        // The month placeholders have no type and never print.
        Print = !Qry->FieldByName(QStringLiteral("Type"))->IsNull();
        if (Print)
            AlignDetailControls();
    };
}

// Costs get a summary, while quantities get the unit column instead, as their rows can be in
// different units. Call it before BuildColumns, which chooses the summary band by this flag.
void TBudgetedMonthlyConsumablesForm::SetCosts(bool On)
{
    Costs = On;
    Summary->SetEnabled(On);
    for (TQRPrintable *p : std::initializer_list<TQRPrintable *>{lblUnitHeading, dbUnit, UnitSeparator})
        p->SetEnabled(!On);
}

// Lays out one row for the current record. A null Item makes it a heading that shows the type;
// otherwise the item shows and the type is hidden, as both start near the left edge.
void TBudgetedMonthlyConsumablesForm::AlignDetailControls()
{
    const bool heading = Qry->FieldByName(QStringLiteral("Item"))->IsNull();
    dbType->SetEnabled(heading);
    dbItem->SetEnabled(!heading);
    // The separators reach the wrapped item's height; the other fields sit in the middle.
    FProbe->SetCaption(heading ? QString() : Qry->FieldByName(QStringLiteral("Item"))->AsString());
    const int lines = std::max(1, CountWrappedLines(FProbe));
    // With an item field 14 high at top 1, three wrapped lines give 3 * 14 + 2 = 44.
    const int height = lines * dbItem->Height() + 2 * dbItem->Top();
    Details->SetHeight(std::max(18, height));
    for (TQRPrintable *p : Details->Printables()) {
        if (p == dbItem || p == FProbe)
            continue;
        // Separators are the shapes on this band and take the row height. Other controls are
        // centred but never rise above the item's top: in a row of 44, one 14 high goes to 15.
        if (dynamic_cast<TQRShape *>(p))
            p->SetHeight(height);
        else
            p->SetTop(std::max(dbItem->Top(), (height - p->Height()) / 2));
    }
}

void TBudgetedMonthlyConsumablesForm::BuildColumns()
{
    // Every cell prints without its sign here, whatever the record.
    BuildMonthColumns(false, 40, 55, Costs ? Summary : nullptr, [] { return true; });
}

// ---- Creators

namespace BudgetedMonthly {

void ShowBudgetedMonthlyIESpreadsheet(int PABRID, bool VersusActuals)
{
    Global::BeginBusyCursor();
    auto form = T_StdListingForm::Create<TBudgetedMonthlyIESpreadSheetForm>();
    // Declared after the form, so on any exit it runs while the form still exists, and only once
    // Preview has returned.
    const auto cleanUp = qScopeGuard([&form] {
        ClearIncomeAndExpenses();
        Global::ResetBusyCursor();
        form->Qry->Close();
    });
    form->PABRID = PABRID;
    form->SetVersusActuals(VersusActuals);
    const TBudget budget = ReadBudget(PABRID);
    form->SetCaption(form->Caption() + QStringLiteral(" - Budget : ") + budget.Name);
    form->QRTitle->SetCaption(form->Caption());
    // What the budget's gross margin counts and no month can show is named under the title, so that the two nets
    // are seen to differ by it.
    if (const QString undated = UndatedBudgetItems(PABRID); !undated.isEmpty()) {
        // The old title height becomes the new label's top, so the note sits in the strip just
        // added: a title of 40 grows to 58 with the label at 40.
        const int top = form->Title->Height();
        form->Title->SetHeight(top + 18);
        T_StdListingForm::AddLabel(form->Title, QStringLiteral("lblUndated"),
                                   QStringLiteral("Not in the months (the budget holds no date for them): ") + undated,
                                   0, top, 700);
    }
    // The order matters from here: the work data must be filled before the query opens, and the
    // query open before the columns are built from it.
    FillIncomeAndExpenses(PABRID, VersusActuals, budget.Start, budget.End, ClientDataFile(),
                          Version::Flags().Horticulture);
    form->WorkTable = QStringLiteral("BudgetedMonthlyIESpreadSheet");
    form->Qry->SetSQL(IncomeAndExpensesSQL());
    form->Qry->Open();
    form->BuildColumns();
    form->QR.Preview();
}

// Kind decides where the period comes from: recommended and planned use the calendar year of
// Season, anything else reads the budget PABRID.
void PreviewConsumablesByMonth(int PABRID, bool Costs, int Kind, int Season)
{
    if (!Costs && BrowseSupport::IsMarrick())
        return;
    Global::BeginBusyCursor();
    auto form = T_StdListingForm::Create<TBudgetedMonthlyConsumablesForm>();
    const auto cleanUp = qScopeGuard([&form] {
        ClearConsumables();
        Global::ResetBusyCursor();
        form->Qry->Close();
    });
    form->SetCosts(Costs);
    TDateTime start = 0, end = 0;
    QString title;
    if (Kind == ckRecommended || Kind == ckPlanned) {
        start = SysUtils::EncodeDate(Season, 1, 1);
        end = SysUtils::EncodeDate(Season, 12, 31);
        const QString who = Kind == ckRecommended ? QStringLiteral("Recommended") : QStringLiteral("Planned");
        form->SetCaption(who + (Costs ? QStringLiteral(" - Consumables Costs by Month")
                                      : QStringLiteral(" - Consumables Required by Month")));
        title = form->Caption() + QStringLiteral(" - Season ") + QString::number(Season);
    } else {
        const TBudget budget = ReadBudget(PABRID);
        start = budget.Start;
        // Twelve months: to the end of the month eleven months after the start.
        unsigned short y = 0, m = 0, d = 0;
        // A start of 15 July 2023 moves to 15 June 2024 and the period ends on 30 June 2024. The
        // budget's own end date is not used here.
        SysUtils::DecodeDate(SysUtils::IncMonth(start, 11), y, m, d);
        end = SysUtils::EncodeDate(y, m, SysUtils::DaysInMonth(y, m));
        if (Costs)
            form->SetCaption(QStringLiteral("Paddock Budget - Consumables Costs by Month"));
        title = form->Caption() + QStringLiteral(" - Budget : ") + budget.Name;
    }
    form->QRTitle->SetCaption(title);
    form->QR.SetReportTitle(title);
    FillConsumables(Kind, PABRID, Season, start, end, AppContext::CurrentClientID);
    form->Qry->SetSQL(ConsumablesSQL(Costs));
    form->Qry->Open();
    form->BuildColumns();
    form->QR.Preview();
}

void ShowBudgetConsumablesPerMonth(int PABRID)
{
    Scafold::ReportBudgetID = PABRID;
    // The season of 0 plays no part in the dates, which come from the budget for this kind.
    PreviewConsumablesByMonth(PABRID, true, ckBudget, 0);
}

} // namespace BudgetedMonthly
