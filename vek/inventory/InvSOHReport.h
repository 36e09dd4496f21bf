#pragma once
// The stock-on-hand report's figures: its option bits, the statement over the filled work table InvSOH, the
// prices and values rounded to four decimals half to even, and the item and group totals, which add the rounded
// values as printed.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>

namespace InvSOHReport {

enum TOption : int {
    roByBatch = 2,
    roExcludeZero = 8,
    roPrices = 16,
    roSummary = 32,
    roByType = 64,
    roByLocation = 128
};

// Rounds to Decimals with a tie (within a hair of the half) going to the even neighbour; prices and values of the
// report round so, apart from the half-away-from-zero rounding of the variances.
double RoundHalfEven(double X, int Decimals);
inline double Price(double LastPurchasePrice)
{
    return RoundHalfEven(LastPurchasePrice, 4);
}
inline double Value(double Price, double Quantity)
{
    return RoundHalfEven(Price * Quantity, 4);
}

// The options of the options dialog's choices.
int Options(bool ByBatch, bool Prices, bool Summary, bool ExcludeZero, bool ByLocation);
// The options of BuildStockOnHandTable for the report's options.
int TableOptions(int Options);
// The report's title: by batch number or not, grouped by location or item type, as at the day.
QString Title(int Options, TDateTime Day);

// Fills InvSOH as at the end of Day for the items (IDs, empty: all) and locations (IDs with -2 for none, empty:
// all), and gives the statement the listing reads: sorted for its grouping, narrowed to the items and, grouped by
// location, to the locations.
QString Fill(int Options, const QList<int> &Items, const QList<int> &Locations, TDateTime Day);

// The running totals: of an item (quantity and value) and of the outer group (value), each reset at its header.
struct TTotals {
    double ItemQuantity = 0, ItemValue = 0, GroupValue = 0;
    void StartGroup() { GroupValue = 0; }
    void StartItem() { ItemQuantity = ItemValue = 0; }
    // Adds a row; returns its printed value.
    double Add(double Quantity, double LastPurchasePrice);
};

} // namespace InvSOHReport
