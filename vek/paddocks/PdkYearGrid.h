#pragma once
// The rows of the paddock/season view's recommendations (or budget) grid: one row per record, each with an object
// carrying what the view's commands need (job, date, period, kind, table), sorted by date and job and marked in
// month or week groups. The diary's own grid helpers take this over once they exist; the view reaches the rows only
// through these routines.

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TDataSet;
class TStringGrid;

namespace PdkYearGrid {

// The object of one grid row.
struct TGridRowInfo {
    int JobNo = 0;
    int AutoRecID = 0;
    int PABRID = 0;
    int RecsID = 0;
    int RowOrder = 0;     // order of adding, the last sort key
    TDateTime Date = 0;   // the record's date; a weekly budget's row shows the first day of its week
    int PeriodIndex = 0;  // month 1..12, or whole weeks from the budget's start
    int PeriodGroup = 0;  // +1 whenever the period index changes
    int JobGroup = 0;     // +1 whenever the job changes
    QString TableName;    // physical record table
    QString DataSetName;  // the kind's dataset
    QString CropCode;
    QStringList Cells;    // the row's texts from column 1 on
};
using TGridRows = std::vector<std::unique_ptr<TGridRowInfo>>;

// Display flags of the fill: 4 base columns, 3 more with area units, 8 financial columns.
enum TDisplayFlag : int { dfAreaUnits = 3, dfBase = 4, dfFinancials = 8 };

// Column layout: the fixed columns and, on request, the financial and plan-number columns.
enum TColumn : int { gcPeriod = 0, gcActivity, gcKind, gcDate, gcCrop, gcItem, gcRate, gcArea, gcFirstOptional };
int ColumnCount(bool ShowFins, bool ShowPlanNo);

// Empties the grid (one title row) and its row objects.
void ClearGrid(TStringGrid *Grid, TGridRows &Rows, bool ShowFins, bool ShowPlanNo);
// Appends one row per record of the open dataset. Weekly (not Monthly) rows count whole weeks from WeekStart and
// show the first day of their week.
void AddRowsFromDataset(TStringGrid *Grid, TGridRows &Rows, TDataSet *DataSet, const QString &DataSetName,
                        int RecsID, const QString &TableName, int DisplayFlags, bool ShowPlanNo, bool Monthly,
                        TDateTime WeekStart);
// Orders the rows by date, job number and row order (oldest first when Ascending) and rewrites the cells.
void SortRows(TStringGrid *Grid, TGridRows &Rows, bool Ascending);
// Job and period groups; the first column shows the short month name (Monthly) or the week's first day on the
// first row of each period group and is blank elsewhere.
void MarkGroups(TStringGrid *Grid, TGridRows &Rows, bool Monthly);
// The object of a grid row (1 = the first data row); nullptr outside the rows.
TGridRowInfo *RowInfo(const TGridRows &Rows, int GridRow);

} // namespace PdkYearGrid
