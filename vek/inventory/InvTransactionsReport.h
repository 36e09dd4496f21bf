#pragma once
// The inventory transactions report of consumables: its statement over a period and the printed figures (the
// quantity and cost masks, the unit after a quantity, the adjustment marker and the manufacture-date rule).

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>

namespace InvTransactionsReport {

// The consumables' movements of the period (its last day whole), purchases and adjustments only when asked,
// of the items (empty: all), never before 2 November 1997, by item, date and movement.
QString ConsumablesSQL(TDateTime From, TDateTime To, bool PurchasesOnly, const QList<int> &Items);
QString Title(TDateTime From, TDateTime To, bool PurchasesOnly);
// A quantity as printed: blank for 0, else two decimals and the trimmed unit when there is one.
QString QuantityText(double Quantity, const QString &Unit);
QString CostText(double Cost);
QString TotalCostText(double Cost);
// The marker of an inventory row that is no purchase.
QString AdjustmentMarker(const QString &TableType, bool IsPurchase);
// The manufacture date only when it is set and after 1 January 1990.
QString ManufactureDateText(bool IsNull, TDateTime Date);

} // namespace InvTransactionsReport
