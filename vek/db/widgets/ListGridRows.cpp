// Searching list items and moving string-grid rows and columns with their cell objects.
#include "platform/dbcontrols/Grids.h"
#include "platform/rtl/Classes.h"
#include "vek/db/widgets/ListControls.h"

#include <QComboBox>

namespace {

// 1-based position of Text in Item (whole text or inside it), 0 when it does not match.
int MatchIn(QString item, const QString &text, bool partial, bool caseSensitive)
{
    if (!caseSensitive)
        item = item.toLower();
    if (!partial)
        return item == text ? 1 : 0;
    return int(item.indexOf(text)) + 1;
}

void MoveCell(TStringGrid *grid, int fromCol, int fromRow, int toCol, int toRow)
{
    grid->SetCells(toCol, toRow, grid->Cells(fromCol, fromRow));
    Global::SetGridObject(grid, toCol, toRow, Global::GridObject(grid, fromCol, fromRow));
}

void ClearCell(TStringGrid *grid, int col, int row)
{
    grid->SetCells(col, row, QString());
    Global::SetGridObject(grid, col, row, nullptr);
}

void ClearRow(TStringGrid *grid, int row)
{
    for (int col = 0; col < grid->ColCount(); ++col)
        ClearCell(grid, col, row);
}

} // namespace

namespace Global {

int FindInObjectEx(const TStringList *List, const QString &Text, bool Partial, bool CaseSensitive, int &MatchPos,
                   int StartIndex)
{
    MatchPos = 0;
    if (!List)
        return -1;
    const QString text = CaseSensitive ? Text : Text.toLower();
    for (int i = std::max(StartIndex, 0); i < List->Count(); ++i)
        if (const int pos = MatchIn(List->Strings(i), text, Partial, CaseSensitive)) {
            MatchPos = pos;
            return i;
        }
    return -1;
}

int FindInObjectEx(QObject *Obj, const QString &Text, bool Partial, bool CaseSensitive, int &MatchPos, int StartCol,
                   int StartIndex, int &Col)
{
    Col = -1;
    MatchPos = 0;
    const QString text = CaseSensitive ? Text : Text.toLower();
    StartIndex = std::max(StartIndex, 0);
    if (auto *combo = qobject_cast<QComboBox *>(Obj)) {
        for (int i = StartIndex; i < combo->count(); ++i)
            if (const int pos = MatchIn(combo->itemText(i), text, Partial, CaseSensitive)) {
                MatchPos = pos;
                return i;
            }
    } else if (auto *grid = qobject_cast<TStringGrid *>(Obj)) {
        for (int row = StartIndex; row < grid->RowCount(); ++row)
            for (int col = std::max(StartCol, 0); col < grid->ColCount(); ++col)
                if (const int pos = MatchIn(grid->Cells(col, row), text, Partial, CaseSensitive)) {
                    MatchPos = pos;
                    Col = col;
                    return row;
                }
    }
    return -1;
}

int FindInObject(QObject *Obj, const QString &Text, bool Partial, bool CaseSensitive)
{
    int matchPos = 0;
    int col = -1;
    return FindInObjectEx(Obj, Text, Partial, CaseSensitive, matchPos, 0, 0, col);
}

int AddStringGridRow(TStringGrid *Grid)
{
    const int row = Grid->RowCount();
    Grid->SetRowCount(row + 1);
    ClearRow(Grid, row);
    return row;
}

int InsertStringGridRow(TStringGrid *Grid, int Row)
{
    const int last = Grid->RowCount() - 1;
    Grid->SetRowCount(last + 2);
    for (int row = last; row >= Row; --row)
        for (int col = 0; col < Grid->ColCount(); ++col)
            MoveCell(Grid, col, row, col, row + 1);
    ClearRow(Grid, Row);
    return Row;
}

void SwapStringGridRows(TStringGrid *Grid, int RowA, int RowB)
{
    for (int col = 0; col < Grid->ColCount(); ++col) {
        const QString text = Grid->Cells(col, RowA);
        void *object = GridObject(Grid, col, RowA);
        MoveCell(Grid, col, RowB, col, RowA);
        Grid->SetCells(col, RowB, text);
        SetGridObject(Grid, col, RowB, object);
    }
}

void DeleteStringGridRow(TStringGrid *Grid, int Row)
{
    const int last = Grid->RowCount() - 1;
    for (int row = Row; row < last; ++row)
        for (int col = 0; col < Grid->ColCount(); ++col)
            MoveCell(Grid, col, row + 1, col, row);
    ClearRow(Grid, last);
    // One row below the fixed rows always stays.
    if (Grid->RowCount() > Grid->FixedRows() + 1)
        Grid->SetRowCount(Grid->RowCount() - 1);
    if (Row > Grid->FixedRows() - 1 && Row < Grid->RowCount() - 1)
        Grid->SetRow(Row);
}

void DeleteStringGridColumn(TStringGrid *Grid, int Col)
{
    if (Col < 0)
        return;
    const int last = Grid->ColCount() - 1;
    for (int row = 0; row < Grid->RowCount(); ++row) {
        for (int col = Col; col < last; ++col)
            MoveCell(Grid, col + 1, row, col, row);
        ClearCell(Grid, last, row);
    }
    if (Grid->FixedCols() > 0 && Col <= Grid->FixedCols())
        Grid->SetFixedCols(Grid->FixedCols() - 1);
    if (Grid->ColCount() > 1 && Grid->ColCount() > Grid->FixedCols())
        Grid->SetColCount(Grid->ColCount() - 1);
}

} // namespace Global
