#pragma once
// What the entry screens ask of the inventory: whether batch numbers are tracked and must be entered for a kind of
// consumable, the stock on hand of an item (optionally of one batch or storage location) at a moment, and the SQL
// expression that reads a record's batch number only where batches are tracked.

#include "platform/rtl/SysUtils.h"

#include <QString>

class TDataSet;

namespace InvStock {

// Consumable kinds of the batch rules (the Type values of the lists' Consumables table; 64 a variety's seed).
enum TInvKind : int {
    ikFertiliser = 1,
    ikChemical = 2,
    ikSundry = 4,
    ikLiquidFertiliser = 9,
    ikTreatment = 16,
    ikFeed = 32,
    ikSeed = 64
};

// Whether the tracking rule of the kind (for chemicals, of the type letter) is mandatory; never in the Sedrowick
// edition, and never for a chemical letter without a rule.
bool IsBatchNoTrackingMandatory(int Kind, const QString &ChemType);
// Whether batch numbers must be entered: not in the Sedrowick edition, and the rule is mandatory or storage
// locations are tracked.
bool IsBatchNoEntryRequired(int Kind, const QString &ChemType);

// The kind codes whose tracking is effective, joined by ", " in the order "1, 9", "4", "16", "32", "64", then "2"
// when a chemical type is tracked; empty in the Sedrowick edition. Callers place it inside an IN (...) list.
QString GetBatchTrackedConsumableTypes();
// The tracked chemical type letters, quoted, joined by ", " in the order A, D, E, F, G, H, I, O, R, S, T, W.
QString GetBatchTrackedChemicalTypes();

// Movement captions: "Purchase", "Write On/Off", "Transfer", "StockTake", "Adjustment", "Consumption"; an empty
// code reads by the purchase flag, 'A' and 'P' only against the right flag, anything else empty.
QString GetInventoryTransactionTypeCaption(const QString &Code, bool IsPurchase);
// Whether the dataset's current row (or, without a dataset, the code) is a transfer half: a code beginning 'T' in
// either case. An empty dataset is not; no dataset and a blank code, or a dataset without TransactionType, raise.
bool IsIventoryTransferRecord(TDataSet *Dataset, const QString &Code);

// Options of CalculateStockOnHand.
enum TStockOption : int { soBatch = 1, soLocation = 2 };
// Stock on hand of the item as at AsAt from InventoryTransactions: the movements ("Z" rows) less the usage ("A"
// rows) dated on or after the item's first movement. With soBatch only the batch BatchNo (empty: the rows without
// a batch) where batches of the row's kind are tracked; with soLocation only LocationID (-2 or below 1: no
// location). Only the client's rows count. Kind 64 reads the varieties' rows, any other kind the
// consumables'. Items not above 0 have none; values within 1e-7 of 0 are 0.
double CalculateStockOnHand(int Options, int ClientID, int ItemID, int LocationID, TDateTime AsAt,
                            const QString &BatchNo, int Kind = ikChemical);
inline double GetStockOnHand(int Options, int ClientID, int ItemID, int LocationID, TDateTime AsAt,
                             const QString &BatchNo, int Kind = ikChemical)
{
    return CalculateStockOnHand(Options, ClientID, ItemID, LocationID, AsAt, BatchNo, Kind);
}

// The expression that reads Table's BatchNo where the row's kind (Table.Type, Table.ChemType) is tracked, else NULL
// (or the quoted Replacement), in parentheses; with Alias followed by " AS BatchNo ".
QString BatchNoSQLExpression(const QString &Table, bool Alias, const QString &Replacement = QString());
inline QString GetInvBatchNoExpression(const QString &Table, bool Named, const QString &Default)
{
    return BatchNoSQLExpression(Table, Named, Default);
}

// The earliest date of a purchase row of Inventory, 0 without one.
TDateTime FirstPurchaseDate();
// Whether usage since the first purchase of any item counts (the consumable interfacing mode): the program's flag,
// which reads false on this engine, unless a test forced it.
bool ConsumableInterfacing();
void ForceConsumableInterfacingForTests(bool On);

// Options of BuildStockOnHandTable.
enum TStockTableOption : int { stBatch = 1, stLocation = 2, stLeaveOutZero = 4 };
// Empties the work table InvSOH and fills it with one row per item (and location, and batch, by the options) as at
// AsAt. The lists are comma-separated IDs, empty for all; -2 in the locations stands for no location.
void BuildStockOnHandTable(int Options, const QString &ItemIDs, const QString &LocationIDs, TDateTime AsAt);

} // namespace InvStock
