#pragma once
// Back-dating: the current price of list items applied to the records already entered with them, either the actual
// records (with plans, recommendations and verifiable jobs) of a period or the records of one budget. One rule per
// kind of item says which records of which tables change, which fields are recomputed and how they are rounded;
// each changed cropping record refreshes its crop's season costs, the paddock-season totals and the diary.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace BackDate {

// The kinds of items, as the list screens name them.
enum TKind : int {
    bkChemicals = 0,
    bkFertilisers = 1,
    bkSundries = 2,
    bkFeeds = 3,
    bkTreatments = 4,
    bkMachinery = 5,
    bkLabour = 6,
    bkManualTasks = 7,
    bkVarieties = 8,
    bkHarvestClasses = 9,
    bkPumps = 10
};

// One run over the selected items of a kind.
struct TRunState {
    int Kind = bkChemicals;
    // The period of actual records (both days included).
    TDateTime From = 0, To = 0;
    // Otherwise the records of this budget.
    bool Budget = false;
    int BudgetPABRID = 0;
    // The average inventory price of the period (purchases, or sales for harvest classes) in place of the listed one.
    bool UseAverageInventory = false;
    // Budgets: the listed price raised or lowered by PlusMinus percent (consumables and varieties).
    bool UsePlusMinus = false;
    double PlusMinus = 0;
    // Records selected by the run's queries.
    int Count = 0;
    // Tells an item skipped for units that do not fit (the note's text).
    std::function<void(const QString &Note)> OnNote;
};

// One selected item: its ID, or for a harvest class its name and crop.
struct TItem {
    TItem(int ItemID = -777) : ID(ItemID) {}
    TItem(const QString &ClassName, int Crop) : Class(ClassName), CropID(Crop) {}
    int ID = -777;
    QString Class;
    int CropID = -1;
};

// Re-prices the records of one item by its kind's rule.
void PriceItem(TRunState &State, const TItem &Item);
// Re-prices every item in one transaction of the client database: on a failure everything of the run is undone and
// the error raised. Returns the records selected. Budget runs use the budget's season totals meanwhile.
int Run(TRunState &State, const QList<TItem> &Items);

// Half away from zero to N decimals, and half to even to whole numbers (pumps' output).
double RoundHalfEven(double Value);

} // namespace BackDate
