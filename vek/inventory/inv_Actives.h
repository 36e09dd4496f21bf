#pragma once
// Active ingredients of inventory purchases: the rows in InvActiveIngredients that belong to the purchases
// (Inventory rows) of a consumable.

#include <QHash>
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

// The master actives list's ID (in the client register) of an active named so, found without regard to case. An
// active the chemical database on ChemicalDatabaseAlias lists by that name, which the master list lacks, is added to
// it first: with the ID the database's own master list gives it when no active here holds that ID, else the next
// free one. So the list follows the chemical database it is read beside, as a fresh installation's empty list could
// not. 0 for an empty name, or one neither lists. Raises its errors.
int MasterActiveIDOrRaise(const QString &Active, const QString &ChemicalDatabaseAlias);

// The chemical database's units as the program's: a unit of the database (on its alias) stands for the program's
// unit of the same text in the client's Units, else for the one unit whose text differs from it only in letter case
// ("l" for "L", but "ml" for neither "mL" nor "ML"). The two number their units each their own way, so an amount of
// "450 g/L" keeps its units only through their texts.
class TChemicalDatabaseUnits {
public:
    // Raises its errors.
    explicit TChemicalDatabaseUnits(const QString &ChemicalDatabaseAlias);
    // 0 for a unit the database does not hold, or one the program has no unit for.
    int ProgramUnit(int ChemicalDatabaseUnitID) const;

private:
    QHash<int, int> FUnits;
};

} // namespace inv_Actives
