#pragma once
// The register of purchases and adjustments: the statement of its list (the two filters and the fourteen sort
// orders), the texts it shows per row, and the deletion of a row.

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>

#include <array>

namespace InvRegister {

// One sort order of the "Sort By" menu: its tag (stored in InvSortIndex), caption and ORDER BY fields.
struct TSortOrder {
    int Tag;
    const char *Caption;
    QStringList Fields;
};
const std::array<TSortOrder, 14> &SortOrders();
// The order of the tag (the Date order for an unknown tag) with its ORDER BY fields; orders other than Date end
// with TheDate DESC and InventoryID DESC.
const TSortOrder &SortOrder(int Tag);
// The field names an order sorts by, without DESC, in their order.
QStringList SortFieldNames(int Tag);

// The list's statement over InventoryRecords: consumed batches left out (rows without a batch stay), rows older
// than twelve months before Today left out, ordered by the sort order of the tag.
QString RegisterSQL(bool HideConsumed, bool HideOld, int SortTag, TDateTime Today);

// The quantity as shown: two decimals, a blank and the unit when the row has one; else the value as stored.
QString QuantityText(double Quantity, bool IsNull, const QString &Unit);
// The cost as shown: money, " / " and the unit when the row has a unit and a cost; else the value as stored.
QString CostText(double Cost, bool IsNull, const QString &Unit);

// What a deletion removes.
struct TDeletedRow {
    int InventoryID = 0;
    int MergeJobNo = 0;
    bool Purchase = false;
    bool Transfer = false;
};
// Deletes the row in one transaction: a transfer with both its halves (the rows of its MergeJobNo with code T), a
// purchase with its active ingredients, anything else alone. A failure undoes the whole deletion and raises.
void DeleteRegisterRow(const TDeletedRow &Row, bool DeleteActives);

} // namespace InvRegister
