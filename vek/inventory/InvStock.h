#pragma once
// What the entry screens ask of the inventory: whether batch numbers are tracked and must be entered for a kind of
// consumable, the stock on hand of an item (optionally of one batch or storage location) at a moment, and the SQL
// expression that reads a record's batch number only where batches are tracked.

#include "platform/rtl/SysUtils.h"

#include <QString>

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

// Options of GetStockOnHand.
enum TStockOption : int { soBatch = 1, soLocation = 2 };
// Purchases and adjustments less usage (InventoryTransactions) of the client's item up to AsAt. With soBatch only
// the batch BatchNo (an empty text the unspecified batch); with soLocation only LocationID (-2 or below 1 no
// location). Items not above 0 have none; values within 1e-7 of 0 are 0. Kind 64 (seed) looks the item up by
// VarietyID, every other kind by ConID.
double GetStockOnHand(int Options, int ClientID, int ItemID, int LocationID, TDateTime AsAt, const QString &BatchNo,
                      int Kind = ikChemical);

// A SQL expression giving Table's BatchNo for records of the consumable types whose batches are tracked, else the
// quoted Default (NULL when empty); with Named it ends "AS BatchNo".
QString GetInvBatchNoExpression(const QString &Table, bool Named, const QString &Default);

} // namespace InvStock
