#pragma once
// The livestock numbers reports' data: the selector's entries by mode, each entry's statement narrowed to the
// dates and sorted, the losses balances statement, and the sales and purchases group figures (weighted averages
// and per-head prices with their zero guards).

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>

namespace LSNumbers {

enum TEntryIndex {
    neAllChanges = 0, neDeathsByMob, neDeathsByPaddock, neSalesByMob, neSalesByPaddock, neSalesByClass,
    nePurchasesByMob, neLossesByMob, neLossesByPaddock, neLossBalances, neTransfersOutByMob, neTransfersOutByPaddock,
    neTransfersOutByClass, neTransfersInByMob, neKilledByUnit, neKilledByEmployee
};

struct TEntry {
    int Index = 0;
    QString Caption;
};

// The entries the selector offers: 10 to 15 only in the cattle-station mode, 14 and 15 only for Pemberlo; the
// client company's renames.
QList<TEntry> Entries(bool CattleStation, bool Quvo, bool Pemberlo);
QString Story(int Index);

// The entry's statement from the livestock data module, its condition for the dates and its sort; the losses
// balances take no dates.
QString EntrySQL(int Index, TDateTime From, TDateTime To, bool Quvo, int ClientID);
QString LossBalancesSQL(int ClientID);

// One group level of the sales listing.
struct TSalesTotals {
    double Sales = 0, SalesWeight = 0, KgPrice = 0, Weight = 0, HeadPrice = 0, Income = 0, MiscCosts = 0,
           MiscIncome = 0;
    void Add(double RowSales, double AveWeight, double PriceKg, double PricePerHead, double TotVal, double RowMiscCosts,
             double RowMiscIncome);
    double AverageWeight() const;
    double PricePerKg() const;
    double PricePerHead() const;
    // Sums that are not positive show as 0.
    static double Positive(double Value) { return Value > 0 ? Value : 0; }
};

// One group level of the purchases listing, and a row's own figures.
struct TPurchaseTotals {
    double Tally = 0, TotVal = 0, MiscCosts = 0;
    void Add(double RowTally, double RowTotVal, double RowMiscCosts);
    double PriceExclMisc() const; // (TotVal - MiscCosts) / Tally, 0 for no head
    double CostsExclMisc() const { return TotVal - MiscCosts; }
    double PriceInclMisc() const; // TotVal / Tally, 0 for no head
};

// A death cause line: "Name (n)".
QString CauseLine(const QString &Name, int Deaths);

} // namespace LSNumbers
