#pragma once
// The notices' pick lists (stations, other charges, transport modes, yards, trucking combinations): which table a
// page keeps, the checks before a row is posted, and deleting an item that other rows may refer to.

#include <QString>

namespace SupplierLists {

struct TPickList {
    const char *Table;
    const char *NameColumn;
    const char *KeyColumn;
    const char *Label; // the word of the messages
};
// Pages 1 stations, 2 other charges, 3 transport modes, 4 yards, 5 trucking combinations.
const TPickList &PickList(int Page);
// The page opened for a requested one: anything unknown, and stations when their page is hidden, give 3.
int PageToOpen(int Page, bool StationsShown);
// Which pages are shown: cattle-station mode and the farming-corporation mode decide.
bool PageShown(int Page, bool CattleStation, bool FarmingCorporation);

// The message refusing a row's post, or empty: a new row whose name is exactly (letter case counts) that of
// another row of the client, or an empty name.
QString PostCheck(int Page, const QString &Name, bool IsNew, int Key);
// Stores a row (Key 0: a new one, keyed by GetNextPrimaryID and current); returns its key. Runs PostCheck first
// and raises its message as an Exception.
int SaveItem(int Page, int Key, const QString &Name, bool IsCurrent);
// The rows that refer to the item through the columns FieldList names.
int CountReferences(int Page, int Key);
// Deletes an item nothing refers to (True); otherwise, when ClearCurrentWhenUsed, only clears its IsCurrent
// (False). In one transaction; errors propagate.
bool DeleteOrRetire(int Page, int Key, bool ClearCurrentWhenUsed);

} // namespace SupplierLists
