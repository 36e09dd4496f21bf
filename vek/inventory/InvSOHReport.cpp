/*
 * Fills the stock work table for a day and returns the statement that reads it, with the option
 * bits, title, rounding and running totals the report needs. Fill translates the report's bits
 * through TableOptions before building the table, and the rows read back are meant to go through
 * TTotals::Add.
 */
#include "vek/inventory/InvSOHReport.h"

#include "vek/inventory/InvStock.h"

#include <cmath>

namespace InvSOHReport {

double RoundHalfEven(double X, int Decimals)
{
    // At four decimals 0.12345 scales to 1234.5 and gives 0.1234, while 0.12355 scales to 1235.5
    // and gives 0.1236. Flooring keeps this right for negatives: -1234.5 has floor -1235, which is
    // odd, so it goes to -1234.
    const double scale = std::pow(10.0, Decimals);
    const double scaled = X * scale;
    const double below = std::floor(scaled);
    const double fraction = scaled - below;
    // A binary fraction holds most halves only nearly: a hair either way still counts as the half.
    if (std::fabs(fraction - 0.5) < 1e-7)
        return (std::fmod(below, 2.0) == 0 ? below : below + 1) / scale;
    return std::round(scaled) / scale;
}

int Options(bool ByBatch, bool Prices, bool Summary, bool ExcludeZero, bool ByLocation)
{
    // Sets exactly one grouping bit; by batch with prices, grouped by location, is 2 + 16 + 128 =
    // 146.
    return (ByBatch ? roByBatch : 0) | (Prices ? roPrices : 0) | (Summary ? roSummary : 0) |
           (ExcludeZero ? roExcludeZero : 0) | (ByLocation ? roByLocation : roByType);
}

int TableOptions(int Options)
{
    return ((Options & roByBatch) ? InvStock::stBatch : 0) | ((Options & roByLocation) ? InvStock::stLocation : 0) |
           ((Options & roExcludeZero) ? InvStock::stLeaveOutZero : 0);
}

QString Title(int Options, TDateTime Day)
{
    const QString kind = (Options & roByBatch) ? QStringLiteral("Stock on Hand Report by Batch Number")
                                               : QStringLiteral("Stock on Hand Report");
    const QString grouping = (Options & roByLocation) ? QStringLiteral("Grouped by Location")
                                                      : QStringLiteral("Grouped by Item Type");
    return QStringLiteral("%1 - %2 as at %3").arg(kind, grouping, SysUtils::DateToStr(Day));
}

namespace {

QString IDs(const QList<int> &List)
{
    QStringList out;
    for (int id : List)
        out << QString::number(id);
    return out.join(u',');
}

} // namespace

QString Fill(int Options, const QList<int> &Items, const QList<int> &Locations, TDateTime Day)
{
    const bool byLocation = Options & roByLocation;
    // Drops any time in Day and takes the last moment before midnight, so 45000.25 becomes
    // 45000.999999 and the whole day counts.
    InvStock::BuildStockOnHandTable(TableOptions(Options), IDs(Items), byLocation ? IDs(Locations) : QString(),
                                    std::floor(static_cast<double>(Day)) + 0.999999);
    QStringList where;
    if (!Items.isEmpty())
        where << QStringLiteral("(ConID IN (%1))").arg(IDs(Items));
    // An empty list must add no condition, as "IN ()" is not valid SQL.
    if (byLocation && !Locations.isEmpty())
        where << QStringLiteral("(LocID IN (%1))").arg(IDs(Locations));
    return QStringLiteral("SELECT * FROM InvSOH") +
           (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "))) +
           (byLocation ? QStringLiteral(" ORDER BY Location, Type, Consumable, BatchNo, TheDate")
                       : QStringLiteral(" ORDER BY Type, Consumable, BatchNo, TheDate"));
}

double TTotals::Add(double Quantity, double LastPurchasePrice)
{
    // The price is rounded before multiplying: 3 at 0.12345 gives 3 * 0.1234 = 0.3702, not 0.3704.
    const double value = Value(Price(LastPurchasePrice), Quantity);
    ItemQuantity += Quantity;
    ItemValue += value;
    GroupValue += value;
    return value;
}

} // namespace InvSOHReport
