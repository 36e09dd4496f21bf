/*
 * Builds the statement and the printed texts of the inventory transactions report; it holds no
 * state and opens no query itself. ConsumablesSQL stacks its conditions one by one and adds the
 * sort order last, while the text functions turn one value each into what is printed, mostly
 * leaving a blank where there is nothing worth showing.
 */
#include "vek/inventory/InvTransactionsReport.h"

#include "vek/db/dbUtil.h"

#include <cmath>

namespace InvTransactionsReport {

namespace {

// 1 November 1997 and 1 January 1990 as day numbers.
constexpr double CutOff = 35735;
constexpr double EarliestManufacture = 32874;

} // namespace

QString ConsumablesSQL(TDateTime From, TDateTime To, bool PurchasesOnly, const QList<int> &Items)
{
    QString sql = QStringLiteral("select * from InventoryTransactions");
    // From is cut to its midnight and To is carried to the end of its day: a To of 45000.25
    // becomes 45000.99999, about 23:59:59, so movements late on the last day are still listed.
    dbUtil::InsertSQLWhere(sql, QStringLiteral("(TheDate >= %1) AND (TheDate <= %2)")
                                    .arg(dbUtil::DateToSQL(std::floor(static_cast<double>(From))),
                                         dbUtil::DateTimeToSQL(std::floor(static_cast<double>(To)) + 0.99999)));
    if (PurchasesOnly)
        dbUtil::InsertSQLWhere(sql, QStringLiteral("(QuantityIn <> 0)"));
    dbUtil::InsertSQLWhere(sql, QStringLiteral("(TheDate > %1)").arg(dbUtil::DateToSQL(CutOff)));
    if (!Items.isEmpty()) {
        QStringList ids;
        for (int id : Items)
            ids << QString::number(id);
        dbUtil::InsertSQLWhere(sql, QStringLiteral("(ConID IN (%1))").arg(ids.join(QStringLiteral(", "))));
    }
    // The sort order is appended only after the last InsertSQLWhere, as a WHERE clause must stand
    // before ORDER BY.
    return sql + QStringLiteral(" ORDER BY Consumable, TheDate, MergeJobNo");
}

QString Title(TDateTime From, TDateTime To, bool PurchasesOnly)
{
    return QStringLiteral("Inventory Transactions for Selected Period") +
           (PurchasesOnly ? QStringLiteral(" - Purchases Only") : QString()) + u' ' + SysUtils::DateToStr(From) +
           QStringLiteral(" - ") + SysUtils::DateToStr(To);
}

QString QuantityText(double Quantity, const QString &Unit)
{
    // The mask's third part, a single space, serves zero, so 0 prints blank; 2.5 with the unit "
    // kg " gives "2.50 kg".
    const QString text = SysUtils::FormatFloat(QStringLiteral("#########.00;-#########.00; "), Quantity);
    if (text.trimmed().isEmpty() || Quantity == 0)
        return text.trimmed().isEmpty() ? QString() : text;
    return Unit.trimmed().isEmpty() ? text : text + u' ' + Unit.trimmed();
}

QString CostText(double Cost)
{
    return SysUtils::FormatFloat(QStringLiteral("#########.00; ; "), Cost).trimmed();
}

QString TotalCostText(double Cost)
{
    // With two parts in the mask the first serves zero too, so a total of 0 prints ".00" where
    // CostText prints nothing; a negative total is blank.
    return SysUtils::FormatFloat(QStringLiteral("#########.00; "), Cost).trimmed();
}

QString AdjustmentMarker(const QString &TableType, bool IsPurchase)
{
    return TableType == QLatin1String("Z") && !IsPurchase ? QStringLiteral("Adj") : QString();
}

QString ManufactureDateText(bool IsNull, TDateTime Date)
{
    return !IsNull && static_cast<double>(Date) > EarliestManufacture ? SysUtils::DateToStr(Date) : QString();
}

} // namespace InvTransactionsReport
