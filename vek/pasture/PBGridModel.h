#pragma once
// What the planner's five grids show, built from a plan's model without any widget: the budget grid (stock classes
// by period: tally, DSE rating, intake), the paddock grid (the two allocation slots and the stocking rate of each
// paddock and period, with an optional capacity row), its footer of totals, the growth-rate grid and the
// supplements grid. The column and row arithmetic, the colour and hint rules, typed entries, the drag rules and
// the allocation of stock classes to paddocks live here; the window's grids only show the cells and forward the
// user's gestures.
//
// The budget, paddock and footer grids have two fixed columns, then three columns per period and one last column;
// the growth-rate and supplements grids two fixed columns and one column per period. Every call reads the loaded
// plan's record (PB_Globals::BudgetInfo) for the periods.

#include "vek/pasture/PBClasses.h"

#include <QList>
#include <QString>
#include <QVector>

namespace PB_Grids {

enum TGridKind { gkBudget, gkPaddock, gkFooter, gkPGR, gkSupplements };

// The text colour a rule asks for besides the contrast colours.
enum TTextColour { tcNormal, tcBlue, tcRed };

struct TPBCell {
    QString Text;
    // Cells joined to this one to the right and below (1: the cell alone); a cell covered by another has 0.
    int ColSpan = 1, RowSpan = 1;
    bool Bold = false;
    TTextColour TextColour = tcNormal;
    // The cell's object: a stock class or a paddock (at most one), and the period date of a heading cell.
    PB_Classes::TBudgetObj *Class = nullptr;
    PB_Classes::TPaddockObj *Paddock = nullptr;
    TDateTime Date = 0;
};

struct TPBGrid {
    int ColCount = 0, RowCount = 0, FixedCols = 2, FixedRows = 1;
    QVector<TPBCell> Cells;
    void Resize(int Cols, int Rows);
    TPBCell &At(int Col, int Row) { return Cells[Row * ColCount + Col]; }
    const TPBCell &At(int Col, int Row) const { return Cells[Row * ColCount + Col]; }
    bool Valid(int Col, int Row) const { return Col >= 0 && Row >= 0 && Col < ColCount && Row < RowCount; }
    void Join(int Col, int Row, int Cols, int Rows);
};

// The scheme colours of the string-grid style ($00BBGGRR); FixedDark is the fixed colour darkened.
struct TPBScheme {
    int Title = 0xC0C0C0, Fixed = 0xD8E4E8, FixedDark = 0xB0C0C4, Normal = 0xFFFFFF, ReadOnly = 0xE0F0F0;
};
constexpr int SkyBlue = 0xF0CAA6; // $00F0CAA6
struct TPBLook {
    int Background = 0;
    int Text = 0; // black 0, white $FFFFFF, blue $FF0000, red $0000FF
};

// Black text on a colour lighter than the middle, white otherwise ((max + min) / 2 of R, G and B above 127).
int ContrastText(int Colour);

class TPBGridModel {
public:
    explicit TPBGridModel(PB_Classes::TMasterObj *Master);

    PB_Classes::TMasterObj *Master;
    bool ViewIntake = false, ViewCC = false, ViewDSETotals = false;
    // The words of the headings (the user terminology and the area unit).
    QString DSEWord = QStringLiteral("DSE"), PaddockWord = QStringLiteral("Paddock"), AreaUnit = QStringLiteral("ha");
    // Set by every change the grids make; the window reads and clears it.
    bool Modified = false;

    int RowsPerPaddock() const { return ViewCC ? 2 : 1; }
    QList<TDateTime> Periods() const { return FPeriods; }
    // Re-reads the periods of the loaded plan.
    void RefreshPeriods();

    // ---- Column and row arithmetic
    // The first column of the period group holding column C of the budget, paddock or footer grid.
    static int PeriodStartColumn(int C) { return ((C - 2) / 3) * 3 + 2; }
    // The period date of a column of a three-column grid (0 outside the periods); PGRColumn: of a one-column grid.
    TDateTime PeriodDateOfColumn(int C) const;
    TDateTime PGRDateOfColumn(int C) const;
    int BudgetColCount() const { return 2 + 3 * int(FPeriods.size()) + 1; }
    int BlockFirstRow(int R) const { return ((R - 1) / RowsPerPaddock()) * RowsPerPaddock() + 1; }
    bool IsCapacityRow(int R) const { return ViewCC && R >= 1 && (R + 1) % 2 == 1; }
    PB_Classes::TBudgetObj *ClassOfRow(int R) const;
    PB_Classes::TPaddockObj *PaddockOfRow(int R) const;
    PB_Classes::TPaddockObj *PaddockOfListRow(int R) const; // growth-rate and supplements grids
    int RowOfClass(int StockClassID) const;

    // ---- The grids
    TPBGrid BuildBudgetGrid() const;
    TPBGrid BuildPaddockGrid() const;
    TPBGrid BuildPaddockFooter() const;
    TPBGrid BuildPGRGrid() const;
    TPBGrid BuildSupplementsGrid() const;

    // The colours of a cell; CurCol and CurRow are the grid's current cell.
    TPBLook CellLook(TGridKind Kind, const TPBGrid &Grid, int Col, int Row, int CurCol, int CurRow,
                     const TPBScheme &Scheme) const;
    // The hint of a cell; "<B>" and "</B>" mark its bold parts. Empty: no hint.
    QString CellHint(TGridKind Kind, const TPBGrid &Grid, int Col, int Row) const;

    // ---- Typed entries (the cell's new text is the answer; the caller rebuilds the grids)
    bool IsEditable(TGridKind Kind, const TPBGrid &Grid, int Col, int Row) const;
    QString EnterBudget(int Col, int Row, const QString &Text);
    QString EnterPaddock(int Col, int Row, const QString &Text);
    QString EnterPGR(int Col, int Row, const QString &Text);

    // ---- Dragging: the source set when a drag may start there.
    bool StartDrag(TGridKind Kind, const TPBGrid &Grid, int Col, int Row);
    void CancelDrag() { FDragKind = -1; }
    bool Dragging() const { return FDragKind >= 0; }
    // Whether the running drag may drop there; Col and Row -1: outside every cell.
    bool CanDrop(TGridKind Target, int Col, int Row) const;
    // Drops the running drag; false when the target is refused (the drag ends either way).
    bool Drop(TGridKind Target, int Col, int Row);

    // Allocates N head (or with S, the stock class's free head) to the slot of paddock block R at column C.
    void AllocateToPaddock(int C, int R, int N, PB_Classes::TBudgetObj *S, bool FromOtherPeriod, bool MoveInPeriod);

    // ---- The fill-right commands of the budget and paddock grids' popups.
    void FillBudgetRight(int Col, int Row);
    void FillPaddockRight(int Col, int Row);

private:
    void CopyPeriodValues(int FromCol, int Row, int ToCol);
    int SlotTally(const PB_Classes::TPaddockObj *P, int Slot, TDateTime Date) const;
    PB_Classes::TBudgetObj *SlotClass(const PB_Classes::TPaddockObj *P, int Slot, TDateTime Date) const;
    bool ClassExactlyPlaced(const PB_Classes::TBudgetObj *B, TDateTime Date) const;
    QString ClassHint(const PB_Classes::TBudgetObj *B, TDateTime Date) const;
    void AfterAllocation(TDateTime Date);

    QList<TDateTime> FPeriods;
    int FDragKind = -1, FDragCol = -1, FDragRow = -1;
};

} // namespace PB_Grids
