#pragma once
// The stock take: the rows it lists (the items of the inventory grouped by location and batch, narrowed by the
// caller's item, the ticked locations and types), their calculated stock on hand in the work table InvSOH, the
// variances and the tolerance decision of a counted row, and the adjustment records that bring the stock to the
// counted figures.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace InvStockTake {

// What the rows are chosen by.
struct TSelection {
    int ItemID = 0;                // a consumable or variety; 0 or less: all items
    bool LocationTracking = false; // rows per storage location
    QList<int> Locations;          // ticked locations; -2 stands for "Un-specified"
    bool FilterTypes = true;       // the type list narrows the rows (standard mode)
    QList<int> Types;              // ticked consumable types
};
// The grouped statement over InventoryRecords, with the batch expression where batches are tracked.
QString GenerationSQL(const TSelection &Selection);
// Whether the selection can list anything: with location tracking a location must be ticked, and with the type
// list a type.
bool SelectionListsRows(const TSelection &Selection);

// Fills InvSOH with the chosen rows and their stock on hand as at AsAt (option 1 with batch tracking, 2 with
// location tracking). Progress is told after every row with its number and the row count; when it answers false
// the work table is emptied and nothing is listed. Returns the number of rows written.
int Generate(const TSelection &Selection, bool BatchTracking, TDateTime AsAt,
             const std::function<bool(int Row, int Count)> &Progress = nullptr);

// The variances of a counted row, rounded half away from zero.
struct TVariances {
    double Quantity = 0; // to 1 decimal
    double Value = 0;    // to 2 decimals
    double Percent = 0;  // to 2 decimals
};
TVariances Variances(double Calculated, double Observed, double Cost);
// The tolerance decision of a row whose decision is NULL (empty) or "I": within both tolerances "I", outside
// either an "I" becomes empty; S, W and A are kept.
QString ToleranceDecision(const QString &Decision, const TVariances &Variances, double PercentTolerance,
                          double ValueTolerance);
// A row that still needs the user: no observed value, no decision, no quantity variance, or a decision other
// than "I" without a reason.
bool IsUnresolved(std::optional<double> Observed, const QString &Decision, std::optional<double> QtyVariance,
                  const QString &Reason);

// One counted row of the work table as the adjustment reads it.
struct TCountedRow {
    int ItemID = 0;
    int Type = 0;
    int LocID = 0;
    QString BatchNo;
    double Calculated = 0;
    std::optional<double> Observed;
    QString Decision;
    QString Reason;
};
// Brings the stock of each row to its counted figure, in one transaction: rows without a count, or counted within
// one millionth of the calculated stock, are skipped; the item's matching rows (up to Day, at the row's location
// with location tracking, of the row's batch where its kind's tracking is mandatory) are marked totally consumed
// when the count is 0 and not otherwise, and a copy of the latest of them, dated Day, records the difference.
// A failure undoes every row and raises. Returns the number of adjustment records written.
int AdjustStock(const QList<TCountedRow> &Rows, bool LocationTracking, TDateTime Day,
                const std::function<void(int Row, int Count)> &Progress = nullptr);
// The counted rows of the work table, in the given order (the screen's sort), narrowed by Filter (an SQL condition
// of the program's own, empty for all).
QList<TCountedRow> CountedRows(const QString &OrderBy, const QString &Filter);

} // namespace InvStockTake
