#pragma once
// Active ingredients of inventory purchases: the rows in InvActiveIngredients that belong to the purchases
// (Inventory rows) of a consumable.

#include <QString>

namespace inv_Actives {

// Deletes the actives of the inventory row; nothing for an ID of 0 or less. Errors go to the error trap.
void DeleteInvActiveRecsForInvID(int InventoryID);
// The same, raising its errors, for callers that undo their whole work on a failure.
void DeleteInvActiveRecsForInvIDOrRaise(int InventoryID);
// Copies the consumable's default actives to the inventory row when it has none yet; nothing unless both IDs are
// above 0. Errors go to the error trap.
void InsertDefaultActivesForConsumable(int InventoryID, int ConID);

// Deletes the InvActiveIngredients rows of every purchase of the consumable; nothing for an ID of 0 or less.
// Returns the number of rows removed; a failure goes to the error trap and gives -1. Joins the caller's
// transaction on the client database.
int DeleteInvActiveRecsForConID(int ConID);

// Appends the active with its trimmed name to the client's Actives when no row has that ID; nothing for an empty
// name. Errors go to the error trap. Joins the caller's transaction on the client database.
void AddActiveToLocalMasterList(int ActiveID, const QString &Active);
// The same, raising its errors, for callers that undo their whole work on a failure.
void AddActiveToLocalMasterListOrRaise(int ActiveID, const QString &Active);

} // namespace inv_Actives
