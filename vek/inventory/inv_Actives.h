#pragma once
// Active ingredients of inventory purchases: the rows in InvActiveIngredients that belong to the purchases
// (Inventory rows) of a consumable.

namespace inv_Actives {

// Deletes the InvActiveIngredients rows of every purchase of the consumable; nothing for an ID of 0 or less.
// Returns the number of rows removed; a failure goes to the error trap and gives -1. Joins the caller's
// transaction on the client database.
int DeleteInvActiveRecsForConID(int ConID);

} // namespace inv_Actives
