/*
 * Turns a plan's stock classes, paddocks and periods into plain cell tables, and turns typed text,
 * drags and fill commands on those tables back into changes to the plan. The period list is read
 * once into FPeriods, and every column-to-date conversion depends on it, so it must be refreshed
 * when the loaded plan or its periods change. The build methods only read the model, while the
 * edit paths write to it, recalculate the paddock figures and set Modified. Paddock drops, typed
 * head counts and paddock fills all pass through AllocateToPaddock, and budget copies pass through
 * EnterBudget. Colours, hints and edit rules work from a grid built earlier, so its layout must
 * match the current view switches.
 */
#include "vek/pasture/PBGridModel.h"

#include "vek/pasture/PBGlobals.h"

#include <algorithm>
#include <cmath>

using namespace PB_Classes;
using PB_Globals::DaysInPeriod;
using namespace SysUtils;

namespace PB_Grids {

namespace {

// Integer division drops the fraction towards zero, so 12.9 head gives 12 and -0.5 gives 0.
int Whole(TCurrency Value)
{
    return static_cast<int>(Value.Units() / TCurrency::Scale);
}

QString OneDecimal(double Value)
{
    return FormatFloat(QStringLiteral("0.0"), Value);
}

// Zero and negative values become an empty string, which the colour, hint and edit rules read as
// an empty cell. As a whole number 0.4 is also blank, because the test is repeated after
// truncation.
QString Positive(TCurrency Value, bool WholeNumber)
{
    if (Value.Units() <= 0)
        return QString();
    if (WholeNumber)
        return Whole(Value) > 0 ? QString::number(Whole(Value)) : QString();
    return OneDecimal(Value.ToDouble());
}

// Halves round away from zero: 2.25 becomes 22.5, then 23, and so 2.3, while -2.25 gives -2.3.
double RoundOneDecimal(double Value)
{
    return std::round(Value * 10) / 10;
}

constexpr int Black = 0, White = 0xFFFFFF, Blue = 0xFF0000, Red = 0x0000FF;

} // namespace

// Every cell is replaced by a default one, so earlier texts, spans and object pointers are lost;
// call it before filling the grid.
void TPBGrid::Resize(int Cols, int Rows)
{
    ColCount = Cols;
    RowCount = Rows;
    Cells = QVector<TPBCell>(Cols * Rows);
}

void TPBGrid::Join(int Col, int Row, int Cols, int Rows)
{
    // The loop marks the whole block as covered, including its top left cell, so that cell must
    // get its real spans afterwards. In the other order it would end up with 0 and count as
    // covered itself.
    for (int r = Row; r < Row + Rows && r < RowCount; ++r)
        for (int c = Col; c < Col + Cols && c < ColCount; ++c) {
            At(c, r).ColSpan = 0;
            At(c, r).RowSpan = 0;
        }
    At(Col, Row).ColSpan = Cols;
    At(Col, Row).RowSpan = Rows;
}

int ContrastText(int Colour)
{
    // The colour holds red in its lowest byte. Pure red, 0x0000FF, gives (255 + 0) / 2 = 127 and
    // so white text; SkyBlue, 0xF0CAA6, gives (240 + 166) / 2 = 203 and so black text.
    const int r = Colour & 0xFF, g = (Colour >> 8) & 0xFF, b = (Colour >> 16) & 0xFF;
    const int lightness = (std::max({r, g, b}) + std::min({r, g, b})) / 2;
    return lightness > 127 ? Black : White;
}

// Master may be null: the builders then give headings with no data rows filled, and the row
// lookups return null.
TPBGridModel::TPBGridModel(TMasterObj *Master) : Master(Master)
{
    RefreshPeriods();
}

void TPBGridModel::RefreshPeriods()
{
    FPeriods = PB_Globals::PlanPeriods();
}

// With 4 periods the groups start at columns 2, 5, 8 and 11. Column 9 gives k = 2, the third
// period, and the last column, 14, gives k = 4, which is past the list and returns 0.
TDateTime TPBGridModel::PeriodDateOfColumn(int C) const
{
    if (C < 2)
        return 0;
    const int k = (C - 2) / 3;
    return k < FPeriods.size() ? FPeriods[k] : 0;
}

TDateTime TPBGridModel::PGRDateOfColumn(int C) const
{
    const int k = C - 2;
    return C >= 2 && k < FPeriods.size() ? FPeriods[k] : 0;
}

TBudgetObj *TPBGridModel::ClassOfRow(int R) const
{
    return Master && R >= 2 ? Master->Budgets.GetItem(R - 2) : nullptr;
}

// With the capacity rows shown, rows 1 and 2 both give index 0 and rows 3 and 4 give index 1, so
// either row of a block finds its paddock.
TPaddockObj *TPBGridModel::PaddockOfRow(int R) const
{
    return Master && R >= 1 ? Master->Paddocks.GetItem((R - 1) / RowsPerPaddock()) : nullptr;
}

TPaddockObj *TPBGridModel::PaddockOfListRow(int R) const
{
    return Master && R >= 1 ? Master->Paddocks.GetItem(R - 1) : nullptr;
}

int TPBGridModel::RowOfClass(int StockClassID) const
{
    const int i = Master ? Master->Budgets.IndexOfStockClass(StockClassID) : -1;
    return i < 0 ? -1 : i + 2;
}

// The first argument, 2, goes with a slot number here; AllocateToPaddock passes 1 with a stock
// class ID to get that class's head on the paddock.
int TPBGridModel::SlotTally(const TPaddockObj *P, int Slot, TDateTime Date) const
{
    return Whole(P->Allocations.GetPeriodTotal(2, Slot, Date));
}

// A negative class ID marks an empty slot and becomes null, so callers must test the result.
TBudgetObj *TPBGridModel::SlotClass(const TPaddockObj *P, int Slot, TDateTime Date) const
{
    const int s = P->Allocations.GetStockClassAt(Slot, Date);
    return s < 0 ? nullptr : Master->Budgets.GetItem(Master->Budgets.IndexOfStockClass(s));
}

// ---------------------------------------------------------------------------------------------------------------
// The grids

TPBGrid TPBGridModel::BuildBudgetGrid() const
{
    TPBGrid g;
    const int classes = Master ? Master->Budgets.Count() : 0;
    // Two heading rows and a totals row surround the classes; a plan without classes keeps one
    // blank row under the headings.
    g.Resize(BudgetColCount(), classes > 0 ? classes + 3 : 3);
    g.FixedRows = 2;
    g.At(0, 0).Text = QStringLiteral("Type");
    g.Join(0, 0, 1, 2);
    g.At(1, 0).Text = QStringLiteral("Stock Class");
    g.Join(1, 0, 1, 2);
    for (int k = 0; k < FPeriods.size(); ++k) {
        const int c = 2 + 3 * k;
        g.At(c, 0).Text = PB_Globals::GetPeriodCaption(FPeriods[k]);
        g.At(c, 0).Date = FPeriods[k];
        g.Join(c, 0, 3, 1);
        g.At(c, 1).Text = QStringLiteral("Tally");
        g.At(c + 1, 1).Text = DSEWord;
        // The third column of a period exists even when intake is hidden. The DSE cell is then
        // stretched over it, so the arithmetic of three columns per period holds in both views.
        if (ViewIntake)
            g.At(c + 2, 1).Text = QStringLiteral("Intake");
        else
            g.Join(c + 1, 1, 2, 1);
    }
    if (classes == 0)
        return g;
    for (int i = 0; i < classes; ++i) {
        TBudgetObj *b = Master->Budgets.GetItem(i);
        const int r = i + 2;
        g.At(0, r).Text = b->TypeName;
        g.At(0, r).Class = b;
        g.At(1, r).Text = b->StockClass;
        for (int k = 0; k < FPeriods.size(); ++k) {
            const int c = 2 + 3 * k;
            const TDateTime d = FPeriods[k];
            g.At(c, r).Text = Positive(b->GetValue(1, d), true);
            g.At(c + 1, r).Text = Positive(b->GetValue(2, d), false);
            if (ViewIntake)
                g.At(c + 2, r).Text = Positive(b->GetValue(3, d), false);
            else
                g.Join(c + 1, r, 2, 1);
        }
    }
    const int t = g.RowCount - 1;
    g.At(1, t).Text = QStringLiteral("Totals");
    g.At(1, t).Bold = true;
    for (int k = 0; k < FPeriods.size(); ++k) {
        const int c = 2 + 3 * k;
        const TDateTime d = FPeriods[k];
        // Totals are written even when they are zero, unlike the class cells above, which stay
        // blank.
        g.At(c, t).Text = QString::number(Whole(Master->Budgets.GetTotal(1, d)));
        g.At(c + 1, t).Text = QString::number(Whole(Master->Budgets.GetTotalDSE(d)));
        if (ViewIntake)
            g.At(c + 2, t).Text = QString::number(Whole(Master->Budgets.GetTotalIntake(d)));
        else
            g.Join(c + 1, t, 2, 1);
    }
    return g;
}

TPBGrid TPBGridModel::BuildPaddockGrid() const
{
    TPBGrid g;
    const int paddocks = Master ? Master->Paddocks.Count() : 0;
    // A paddock takes one row, or two when capacity is shown; PaddockOfRow, BlockFirstRow and
    // IsCapacityRow rely on this same layout.
    const int rpp = RowsPerPaddock();
    g.Resize(BudgetColCount(), paddocks > 0 ? 1 + paddocks * rpp : 2);
    g.At(0, 0).Text = PaddockWord + QStringLiteral(" (") + AreaUnit + QStringLiteral(")");
    if (!ViewCC)
        g.Join(0, 0, 2, 1);
    for (int k = 0; k < FPeriods.size(); ++k) {
        const int c = 2 + 3 * k;
        g.At(c, 0).Text = QStringLiteral("Tallies");
        g.At(c, 0).Date = FPeriods[k];
        g.Join(c, 0, 2, 1);
        g.At(c + 2, 0).Text = DSEWord + QStringLiteral("/") + AreaUnit;
    }
    const int last = g.ColCount - 1;
    g.At(last, 0).Text = QStringLiteral("Ave SR");
    for (int i = 0; i < paddocks; ++i) {
        TPaddockObj *p = Master->Paddocks.GetItem(i);
        const int r = 1 + i * rpp;
        g.At(0, r).Text = p->Pdk + QStringLiteral(" (") + OneDecimal(p->Area.ToDouble()) + QStringLiteral(")");
        g.At(0, r).Paddock = p;
        if (ViewCC) {
            g.At(1, r + 1).Text = QStringLiteral("CC");
            g.Join(0, r, 1, 2);
        } else {
            g.Join(0, r, 2, 1);
        }
        for (int k = 0; k < FPeriods.size(); ++k) {
            const int c = 2 + 3 * k;
            const TDateTime d = FPeriods[k];
            for (int slot = 0; slot < 2; ++slot) {
                const int tally = SlotTally(p, slot, d);
                // The class pointer is set only along with a positive tally. StartDrag, the hints
                // and the class colours test that pointer, so an empty slot cannot be dragged and
                // has no class hint.
                if (tally > 0) {
                    g.At(c + slot, r).Text = QString::number(tally);
                    g.At(c + slot, r).Class = SlotClass(p, slot, d);
                }
            }
            g.At(c + 2, r).Text = Positive(p->GetValue(1, d), false);
            if (ViewCC) {
                g.At(c, r + 1).Text = OneDecimal(p->GetValue(2, d).ToDouble());
                g.Join(c, r + 1, 3, 1);
            }
        }
    }
    // The day-weighted mean of what each row shows.
    int days = 0;
    for (TDateTime d : FPeriods)
        days += DaysInPeriod(d);
    // The average is taken from the displayed text, so it uses values already rounded to one
    // decimal, and a blank counts as 0 for its full number of days. For 10.0 over 31 days and 4.0
    // over 28 days it is (310 + 112) / 59, shown as 7.2.
    for (int r = 1; r < g.RowCount && paddocks > 0; ++r) {
        double sum = 0;
        for (int k = 0; k < FPeriods.size(); ++k) {
            // A capacity row has its text in the first column of the period, joined over three; a
            // stocking row has its rate in the third.
            const int c = 2 + 3 * k + (IsCapacityRow(r) ? 0 : 2);
            sum += StrToFloatDef(g.At(c, r).Text, 0) * DaysInPeriod(FPeriods[k]);
        }
        g.At(last, r).Text = OneDecimal(days > 0 ? sum / days : 0);
    }
    return g;
}

// The comparison uses the full currency values, not whole head, so a difference in the fraction
// alone also counts as not placed.
bool TPBGridModel::ClassExactlyPlaced(const TBudgetObj *B, TDateTime Date) const
{
    return B->GetValue(1, Date) == Master->Paddocks.GetAllocatedTally(1, B->StockClassID, Date);
}

TPBGrid TPBGridModel::BuildPaddockFooter() const
{
    TPBGrid g;
    // The unallocated row is the last one with or without the two DSE rows, so the code below and
    // CellHint find it as RowCount - 1.
    g.Resize(BudgetColCount(), ViewDSETotals ? 3 : 1);
    g.FixedRows = 0;
    QStringList captions;
    if (ViewDSETotals)
        captions << QStringLiteral("Total ") + DSEWord + QStringLiteral(" Allocated")
                 << QStringLiteral("Total ") + DSEWord + QStringLiteral(" Capacity");
    captions << QStringLiteral("Unallocated Tally");
    for (int r = 0; r < g.RowCount; ++r) {
        g.At(0, r).Text = captions[r];
        g.At(0, r).Bold = true;
        g.Join(0, r, 2, 1);
        for (int k = 0; k < FPeriods.size(); ++k)
            g.Join(2 + 3 * k, r, 3, 1);
    }
    if (!Master)
        return g;
    for (int k = 0; k < FPeriods.size(); ++k) {
        const int c = 2 + 3 * k;
        const TDateTime d = FPeriods[k];
        if (ViewDSETotals) {
            g.At(c, 0).Text = QString::number(Whole(Master->Paddocks.GetTotalDSE(d)));
            g.At(c, 1).Text = QString::number(Whole(Master->Paddocks.GetTotalCapacity(d)));
        }
        const int unallocated =
            Whole(Master->Budgets.GetTotal(1, d)) - Whole(Master->Paddocks.GetAllocatedTally(0, 0, d));
        // A sum of zero is not enough for blue, since one class may be over-allocated by what
        // another lacks. With 100 head of which 80 are placed, and 50 head of which 70 are placed,
        // the sum is 0 but the cell is red.
        bool placed = unallocated >= 0;
        for (int i = 0; placed && i < Master->Budgets.Count(); ++i) {
            const TBudgetObj *b = Master->Budgets.GetItem(i);
            if (b->GetValue(1, d).Units() > 0 && !ClassExactlyPlaced(b, d))
                placed = false;
        }
        TPBCell &cell = g.At(c, g.RowCount - 1);
        cell.Text = QString::number(unallocated);
        cell.Bold = true;
        cell.TextColour = placed ? tcBlue : tcRed;
    }
    return g;
}

TPBGrid TPBGridModel::BuildPGRGrid() const
{
    TPBGrid g;
    const int paddocks = Master ? Master->Paddocks.Count() : 0;
    // At least one period column and one paddock row are kept, so the grid has a blank body cell
    // even for an empty plan.
    g.Resize(2 + std::max(1, int(FPeriods.size())), 1 + std::max(1, paddocks));
    g.At(0, 0).Text = PaddockWord;
    g.At(1, 0).Text = QStringLiteral("Area");
    for (int k = 0; k < FPeriods.size(); ++k) {
        g.At(2 + k, 0).Text = PB_Globals::GetPeriodShortCaption(FPeriods[k]);
        g.At(2 + k, 0).Date = FPeriods[k];
    }
    for (int i = 0; i < paddocks; ++i) {
        TPaddockObj *p = Master->Paddocks.GetItem(i);
        g.At(0, i + 1).Text = p->Pdk;
        g.At(0, i + 1).Paddock = p;
        g.At(1, i + 1).Text = FormatFloat(QStringLiteral("0.00"), p->Area.ToDouble()) + QStringLiteral(" ") + AreaUnit;
        for (int k = 0; k < FPeriods.size(); ++k)
            g.At(2 + k, i + 1).Text = OneDecimal(p->GrowthRates.GetPeriodTotal(FPeriods[k]).ToDouble());
    }
    return g;
}

TPBGrid TPBGridModel::BuildSupplementsGrid() const
{
    // The growth-rate grid supplies the headings, paddock names, areas and paddock pointers; only
    // its period cells are replaced.
    TPBGrid g = BuildPGRGrid();
    for (int r = 1; r < g.RowCount; ++r) {
        TPaddockObj *p = g.At(0, r).Paddock;
        for (int k = 0; k < FPeriods.size(); ++k) {
            TPBCell &cell = g.At(2 + k, r);
            // The reset clears the growth rate that came with the copied grid; without it the
            // skipped cells below would still show that rate.
            cell = TPBCell();
            if (!p)
                continue;
            const TDateTime d = FPeriods[k];
            const bool entries = p->Supplements.CountAtDate(d) > 0;
            // A period stays blank only if it has neither a surplus nor any supplement entry. An
            // entry that brings the result to zero is therefore still shown, as a bold 0.0.
            if (p->GetSurplus(d, false).IsZero() && !entries)
                continue;
            const TCurrency surplus = p->GetSurplus(d, true);
            // The number is shown without its sign; red text is what marks a deficit.
            cell.Text = OneDecimal(std::fabs(surplus.ToDouble()));
            cell.TextColour = surplus.Units() < 0 ? tcRed : tcNormal;
            cell.Bold = entries;
        }
    }
    return g;
}

// ---------------------------------------------------------------------------------------------------------------
// Colours and hints

TPBLook TPBGridModel::CellLook(TGridKind Kind, const TPBGrid &Grid, int Col, int Row, int CurCol, int CurRow,
                               const TPBScheme &Scheme) const
{
    TPBLook look{Scheme.Normal, Black};
    if (!Grid.Valid(Col, Row))
        return look;
    const TPBCell &cell = Grid.At(Col, Row);
    const bool empty = cell.Text.isEmpty();
    const bool periodGrid = Kind == gkBudget || Kind == gkPaddock || Kind == gkFooter;
    const int last = Grid.ColCount - 1;
    // The last column also comes out as offset 0, for example (14 - 2) % 3 with 4 periods. The
    // rules that use the offset must therefore exclude that column or come after the test for it.
    const int offset = Col >= 2 ? (Col - 2) % 3 : -1;
    auto classLook = [](const TBudgetObj *B) { return TPBLook{B->Color, ContrastText(B->Color)}; };

    // The first matching rule wins, so the order matters: headings and fixed columns come before
    // the data rules, and the read-only shade comes before the class colour.
    if (Row < Grid.FixedRows)
        look.Background = Scheme.Title;
    else if (Col < Grid.FixedCols)
        look.Background = Kind == gkBudget ? Scheme.FixedDark : Scheme.Fixed;
    else if (Kind == gkFooter || (periodGrid && Col == last))
        look.Background = Scheme.FixedDark;
    else if (Kind == gkBudget && ViewIntake && offset == 2 && !empty)
        look.Background = Scheme.ReadOnly;
    else if (Kind == gkPaddock && !empty && (IsCapacityRow(Row) || offset == 2))
        look.Background = Scheme.ReadOnly;
    else if (Kind == gkPaddock && !empty && cell.Class)
        look = classLook(cell.Class);
    else if (Kind == gkBudget && offset == 0 && !empty && ClassOfRow(Row) && Row < Grid.RowCount - 1)
        look = classLook(ClassOfRow(Row));

    // A colour asked for by the cell replaces the contrast colour chosen above and leaves the
    // background alone.
    if (cell.TextColour == tcBlue)
        look.Text = Blue;
    else if (cell.TextColour == tcRed)
        look.Text = Red;

    // The current cell's row and column headings.
    const bool sameGroup = CurCol >= 2 && Col >= 2 && PeriodStartColumn(CurCol) == PeriodStartColumn(Col);
    switch (Kind) {
    case gkBudget:
        // The name column is a fixed column and was shaded as one above; here it takes the class
        // colour, except in the totals row.
        if (Col == 1 && Row >= 2 && Row < Grid.RowCount - 1 && ClassOfRow(Row))
            look = classLook(ClassOfRow(Row));
        if ((Row == CurRow && Col == 0) || (Row == 1 && Col == CurCol && Col >= 2) || (Row == 0 && sameGroup))
            look.Background = SkyBlue;
        break;
    case gkPaddock: {
        const int curOffset = CurCol >= 2 ? (CurCol - 2) % 3 : -1;
        // The heading of a period has two parts, one over both slots and one over the stocking
        // rate, and only the part above the current cell is highlighted.
        const bool heading = Row == 0 && sameGroup &&
                             ((curOffset == 2 && offset == 2) || (curOffset < 2 && offset < 2));
        // The paddock name sits in the first row of its block, so that row is highlighted even
        // when the current cell is in the capacity row below it.
        if ((Row == CurRow && Col < 2) || heading || (Col == 0 && CurRow >= 1 && Row == BlockFirstRow(CurRow)))
            look.Background = SkyBlue;
        break;
    }
    case gkPGR:
    case gkSupplements:
        if ((Row == CurRow && Col < 2) || (Row == 0 && Col == CurCol))
            look.Background = SkyBlue;
        break;
    default:
        break;
    }
    return look;
}

QString TPBGridModel::ClassHint(const TBudgetObj *B, TDateTime Date) const
{
    const int tally = Whole(B->GetValue(1, Date));
    // The allocated head is summed over all paddocks for this class and period, so the remainder
    // is negative when more is placed than the class has.
    const int allocated = Whole(Master->Paddocks.GetAllocatedTally(1, B->StockClassID, Date));
    return FormatDateTime(QStringLiteral("mmmm yyyy"), Date) + QStringLiteral("\r\n================\r\n<B>") +
           B->StockClass + QStringLiteral("\r\n\r\n</B>Available: ") + QString::number(tally) +
           QStringLiteral("\r\nAllocated: ") + QString::number(allocated) + QStringLiteral("\r\nRemainder: <B>") +
           QString::number(tally - allocated) + QStringLiteral("</B>");
}

QString TPBGridModel::CellHint(TGridKind Kind, const TPBGrid &Grid, int Col, int Row) const
{
    if (!Master || !Grid.Valid(Col, Row))
        return QString();
    const TPBCell &cell = Grid.At(Col, Row);
    const int offset = Col >= 2 ? (Col - 2) % 3 : -1;
    const TDateTime date = PeriodDateOfColumn(Col);
    switch (Kind) {
    case gkBudget: {
        TBudgetObj *b = Row < Grid.RowCount - 1 ? ClassOfRow(Row) : nullptr;
        // The date test keeps out the last column, which has offset 0 but no period.
        if (offset == 0 && b && date > 0)
            return ClassHint(b, date);
        if (ViewIntake && offset == 2 && Col < Grid.ColCount - 1) {
            if (Row == 1)
                return QStringLiteral("Daily Intake per Head");
            // The sum is put together from the texts on show: the DSE rating in the cell to the
            // left, the month's intake, and this cell as the result.
            if (b && !cell.Text.isEmpty())
                return QStringLiteral("Daily Intake per Head\r\n%1 * %2 = %3")
                    .arg(Grid.At(Col - 1, Row).Text, OneDecimal(PB_Globals::GetMonthIntake(date).ToDouble()),
                         cell.Text);
        }
        return QString();
    }
    case gkPaddock:
        if (Col < 2 || Row == 0)
            return cell.Text;
        if (!IsCapacityRow(Row) && offset < 2 && cell.Class && date > 0)
            return ClassHint(cell.Class, date);
        if (offset == 2 && !IsCapacityRow(Row))
            return cell.Text;
        return QString();
    case gkFooter: {
        if (Row != Grid.RowCount - 1 || date == 0)
            return QString();
        QString lines;
        for (int i = 0; i < Master->Budgets.Count(); ++i) {
            const TBudgetObj *b = Master->Budgets.GetItem(i);
            // Only classes with head in the period and an allocation that differs are listed; an
            // over-allocated class appears with a negative number.
            if (b->GetValue(1, date).Units() <= 0 || ClassExactlyPlaced(b, date))
                continue;
            lines += QStringLiteral("\r\n") + b->StockClass + QStringLiteral(": <B>") +
                     QString::number(Whole(b->GetValue(1, date)) -
                                     Whole(Master->Paddocks.GetAllocatedTally(1, b->StockClassID, date))) +
                     QStringLiteral("</B>");
        }
        if (lines.isEmpty())
            return QString();
        return FormatDateTime(QStringLiteral("mmmm yyyy"), date) +
               QStringLiteral("\r\n================\r\n<B>Unallocated Tally</B>\r\n") + lines;
    }
    default:
        return QString();
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Typed entries

bool TPBGridModel::IsEditable(TGridKind Kind, const TPBGrid &Grid, int Col, int Row) const
{
    if (!Grid.Valid(Col, Row) || Row < Grid.FixedRows || Col < 2)
        return false;
    const int offset = (Col - 2) % 3;
    switch (Kind) {
    case gkBudget:
        // With intake shown, its column is calculated and closed to typing. With it hidden, the
        // DSE cell covers offsets 1 and 2, and EnterBudget takes both as the rating.
        return Col < Grid.ColCount - 1 && Row < Grid.RowCount - 1 && ClassOfRow(Row) &&
               (ViewIntake ? offset < 2 : true);
    case gkPaddock:
        // A typed count carries no stock class, so only a slot that already holds one can be typed
        // over; a new class arrives by dragging.
        return Col < Grid.ColCount - 1 && !IsCapacityRow(Row) && offset < 2 && !Grid.At(Col, Row).Text.isEmpty();
    case gkPGR:
        return PaddockOfListRow(Row) && PGRDateOfColumn(Col) > 0;
    default:
        return false;
    }
}

// Text that is no number counts as 0 and a minus sign is dropped. When the row or column holds no
// class or period, the text is returned as it came and nothing changes.
QString TPBGridModel::EnterBudget(int Col, int Row, const QString &Text)
{
    TBudgetObj *b = ClassOfRow(Row);
    const TDateTime date = PeriodDateOfColumn(Col);
    if (!b || date == 0 || Col >= BudgetColCount() - 1)
        return Text;
    const double value = std::fabs(RoundOneDecimal(StrToFloatDef(Text.trimmed(), 0)));
    Modified = true;
    QString shown;
    if ((Col - 2) % 3 == 0) {
        // The value is rounded to one decimal before the fraction is cut: 12.7 gives 12 head, but
        // 12.96 first becomes 13.0 and gives 13.
        const int tally = static_cast<int>(value);
        b->Tallies.SetValue(true, true, date, TCurrency::FromInt(tally));
        // Without head the rating is cleared too, and the intake is recalculated from it. A
        // positive tally needs no new intake, because intake is per head.
        if (tally == 0) {
            b->DSERatings.SetValue(true, true, date, TCurrency());
            b->CalcIntake(date);
        } else {
            shown = QString::number(tally);
        }
    } else {
        b->DSERatings.SetValue(true, true, date, TCurrency::FromDouble(value));
        b->CalcIntake(date);
        shown = value > 0 ? OneDecimal(value) : QString();
    }
    Master->CalcPaddockDSE(date);
    Master->Paddocks.RecalcCapacity();
    return shown;
}

// Text that is not a whole number counts as 0 and sets the slot's tally to zero. The count is not
// limited to the class's free head; placing too many makes the remainder negative, which the
// footer shows in red.
QString TPBGridModel::EnterPaddock(int Col, int Row, const QString &Text)
{
    const int count = std::abs(StrToIntDef(Text.trimmed(), 0));
    AllocateToPaddock(Col, Row, count, nullptr, false, false);
    return count == 0 ? QString() : QString::number(count);
}

// Unlike tallies and ratings, a growth rate keeps its minus sign, and zero is shown as 0.0 instead
// of a blank.
QString TPBGridModel::EnterPGR(int Col, int Row, const QString &Text)
{
    TPaddockObj *p = PaddockOfListRow(Row);
    const TDateTime date = PGRDateOfColumn(Col);
    if (!p || date == 0)
        return Text;
    const double value = RoundOneDecimal(StrToFloatDef(Text.trimmed(), 0));
    p->GrowthRates.SetValue(true, true, date, TCurrency::FromDouble(value));
    p->GrowthRates.Modified = true;
    Modified = true;
    return OneDecimal(value);
}

// ---------------------------------------------------------------------------------------------------------------
// Dragging and allocation

bool TPBGridModel::StartDrag(TGridKind Kind, const TPBGrid &Grid, int Col, int Row)
{
    // Cleared first, so a refused start leaves no earlier drag running.
    FDragKind = -1;
    if (!Master || !Grid.Valid(Col, Row) || Col < 2 || Col >= Grid.ColCount - 1 || Row < Grid.FixedRows)
        return false;
    const int offset = (Col - 2) % 3;
    bool ok = false;
    if (Kind == gkBudget)
        ok = offset == 0 && Row < Grid.RowCount - 1 && ClassOfRow(Row);
    else if (Kind == gkPaddock)
        ok = offset < 2 && !IsCapacityRow(Row) && Grid.At(Col, Row).Class;
    if (ok) {
        FDragKind = Kind;
        FDragCol = Col;
        FDragRow = Row;
    }
    return ok;
}

bool TPBGridModel::CanDrop(TGridKind Target, int Col, int Row) const
{
    if (FDragKind < 0)
        return false;
    const bool outside = Col < 0 || Row < 0;
    // An outside position has no period, so it must not reach PeriodStartColumn, which would map
    // -1 to the first group.
    const bool samePeriod = !outside && PeriodStartColumn(Col) == PeriodStartColumn(FDragCol);
    if (Target == gkBudget) {
        // A paddock allocation dropped anywhere on the budget grid is taken off its paddock, so
        // the exact cell does not matter.
        if (FDragKind == gkPaddock)
            return true;
        // A budget cell can only be copied along its own row to a different period.
        return !outside && Row == FDragRow && !samePeriod && PeriodDateOfColumn(Col) > 0 &&
               Col < BudgetColCount() - 1;
    }
    if (Target != gkPaddock)
        return false;
    if (outside)
        return FDragKind == gkPaddock;
    if (Col < 2 || Col >= BudgetColCount() - 1 || (Col - 2) % 3 > 1 || IsCapacityRow(Row) || !PaddockOfRow(Row))
        return false;
    // A move between the two slots of one paddock in the same period is refused; the same paddock
    // in another period is a valid target.
    return !(FDragKind == gkPaddock && samePeriod && BlockFirstRow(Row) == BlockFirstRow(FDragRow));
}

void TPBGridModel::CopyPeriodValues(int FromCol, int Row, int ToCol)
{
    TBudgetObj *b = ClassOfRow(Row);
    const TDateTime from = PeriodDateOfColumn(FromCol);
    if (!b || from == 0)
        return;
    const TCurrency tally = b->GetValue(1, from), dse = b->GetValue(2, from);
    const int g = PeriodStartColumn(ToCol);
    // The tally must go first. A tally of 0 makes EnterBudget clear the rating, and the second
    // call then writes the source's rating back; in the other order it would be lost.
    EnterBudget(g, Row, QString::number(Whole(tally)));
    EnterBudget(g + 1, Row, OneDecimal(dse.ToDouble()));
}

bool TPBGridModel::Drop(TGridKind Target, int Col, int Row)
{
    if (!CanDrop(Target, Col, Row)) {
        FDragKind = -1;
        return false;
    }
    if (Target == gkBudget) {
        if (FDragKind == gkBudget)
            CopyPeriodValues(FDragCol, FDragRow, Col);
        else
            AllocateToPaddock(-1, -1, 0, nullptr, false, false);
    } else if (Col < 0 || Row < 0) {
        AllocateToPaddock(-1, -1, 0, nullptr, false, false);
    } else {
        const TDateTime from = PeriodDateOfColumn(FDragCol);
        TBudgetObj *s = nullptr;
        int n = 0;
        if (FDragKind == gkBudget) {
            s = ClassOfRow(FDragRow);
            n = Whole(s->GetValue(1, from));
        } else {
            TPaddockObj *q = PaddockOfRow(FDragRow);
            const int slot = FDragCol - PeriodStartColumn(FDragCol);
            s = SlotClass(q, slot, from);
            n = SlotTally(q, slot, from);
        }
        // These two flags separate the cases for AllocateToPaddock: a copy from another period, a
        // move within the period, or, with neither set, a class dragged from the budget grid.
        const bool fromPaddock = FDragKind == gkPaddock;
        const bool samePeriod = PeriodStartColumn(Col) == PeriodStartColumn(FDragCol);
        if (s)
            AllocateToPaddock(Col, Row, n, s, fromPaddock && !samePeriod, fromPaddock && samePeriod);
    }
    FDragKind = -1;
    return true;
}

// Handles removal, typed counts, drags from the budget grid, copies between periods and moves
// within one. The flags and S decide how many head are placed, in which slot, and whether they
// replace or add to what is there.
void TPBGridModel::AllocateToPaddock(int C, int R, int N, TBudgetObj *S, bool FromOtherPeriod, bool MoveInPeriod)
{
    if (!Master)
        return;
    const bool outside = C < 0 || R < 0;
    // Removal reuses the drag's source cell as the target with a count of 0, so the drag fields
    // must still hold that cell.
    if (outside) {
        C = FDragCol;
        R = FDragRow;
        N = 0;
    }
    const TDateTime date = PeriodDateOfColumn(C);
    TPaddockObj *p = PaddockOfRow(R);
    const int g = PeriodStartColumn(C);
    int slot = C - g;
    TPaddockObj *q = nullptr;
    int sourceSlot = -1;
    if (MoveInPeriod) {
        q = PaddockOfRow(FDragRow);
        // The source slot is measured from the target's period start, which is right only because
        // a move stays within one period.
        sourceSlot = FDragCol - g;
    }
    if (!p || date == 0 || slot < 0 || slot > 1)
        return;
    int s = -1;
    bool isNew = true;
    if (S) {
        s = S->StockClassID;
        if (!outside) {
            // A copy may use the free head plus what this paddock already holds, since that
            // holding is replaced. With 100 head, 70 placed and 20 of them here, the limit is 30 +
            // 20 = 50, so a copy of 60 places 50. A drag from the budget grid ignores N and takes
            // all 30 free head.
            const int free = Whole(S->GetValue(1, date)) - Whole(Master->Paddocks.GetAllocatedTally(1, s, date));
            const int onP = Whole(p->Allocations.GetPeriodTotal(1, s, date));
            if (FromOtherPeriod)
                N = std::min(N, free + onP);
            else if (!MoveInPeriod)
                N = free;
            const bool flag = FromOtherPeriod || MoveInPeriod;
            const bool targetHolds = p->Allocations.GetStockClassAt(slot, date) == s;
            if (flag || !targetHolds) {
                isNew = true;
                // A class already on the paddock keeps its slot, whichever one the user dropped
                // on, so it does not end up in both. The target slot is skipped for a budget drag
                // because it is already known not to hold the class.
                for (int j = 0; j < 2; ++j) {
                    if (j == slot && !flag)
                        continue;
                    if (p->Allocations.GetStockClassAt(j, date) == s) {
                        slot = j;
                        isNew = false;
                        // The tally is replaced below, so the head already here must be added
                        // first: moving 40 to a paddock that holds 25 of the class writes 65.
                        if (MoveInPeriod)
                            N += onP;
                        break;
                    }
                }
            }
            if (targetHolds && !flag)
                isNew = false;
        }
    } else {
        s = p->Allocations.GetStockClassAt(slot, date);
    }
    // An empty slot has no class to count, so a typed entry or a removal there changes nothing.
    if (s == -1)
        return;
    // Only a budget drag onto a class already on the paddock adds to the tally; the other cases
    // set it. A slot holding a different class is taken over.
    const bool replace = isNew || FromOtherPeriod || MoveInPeriod;
    // Over-allocation can make the free head negative, so the count is held at 0 or above.
    p->Allocations.SetTally(s, slot, date, TCurrency::FromInt(std::max(N, 0)), replace, true);
    // The source slot is emptied only for a move to another paddock; a copy from another period
    // leaves its source as it was.
    if (MoveInPeriod && q && q != p && sourceSlot >= 0)
        q->Allocations.SetTally(s, sourceSlot, date, TCurrency(), true, true);
    AfterAllocation(date);
}

void TPBGridModel::AfterAllocation(TDateTime Date)
{
    Master->CalcPaddockDSE(Date);
    Master->Paddocks.RecalcCapacity();
    Modified = true;
}

void TPBGridModel::FillBudgetRight(int Col, int Row)
{
    if (!ClassOfRow(Row) || PeriodDateOfColumn(Col) == 0)
        return;
    const int g = PeriodStartColumn(Col);
    // The loop stops before the last column, which belongs to no period. With 4 periods, a fill
    // from the first group writes the groups at 5, 8 and 11, whichever column of the group was
    // chosen.
    for (int c = g + 3; c < BudgetColCount() - 1; c += 3)
        CopyPeriodValues(g, Row, c);
}

void TPBGridModel::FillPaddockRight(int Col, int Row)
{
    TPaddockObj *p = PaddockOfRow(Row);
    const TDateTime date = PeriodDateOfColumn(Col);
    if (!p || date == 0 || IsCapacityRow(Row))
        return;
    const int slot = Col - PeriodStartColumn(Col);
    // The third column is the stocking rate, which is calculated and cannot be filled.
    if (slot > 1)
        return;
    TBudgetObj *s = SlotClass(p, slot, date);
    const int n = SlotTally(p, slot, date);
    if (!s)
        return;
    // The count is read once from the source, but each period limits it to its own available head,
    // so later periods may receive fewer. The class goes to the same slot unless the paddock
    // already holds it in the other one.
    for (int c = Col + 3; c < BudgetColCount() - 1; c += 3)
        AllocateToPaddock(c, Row, n, s, true, false);
}

} // namespace PB_Grids
