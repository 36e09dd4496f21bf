#pragma once
// The statements behind the contacts screen and its dialogs: the contacts query with its kind filter, quick search
// and sort; a contact's alternates and the contacts that may become alternates; the save of the alternates; the
// storage locations' flags, names and deletion. Typed search texts reach SQL only as bound values and match as
// typed: a "%" or "_" in them is that character, not a wildcard.

#include "vek/db/dbUtil.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ContactLinks {

// ---- Contacts screen
// The sort box's captions and columns, in order ("Unsorted" has none).
struct TSortItem {
    const char *Caption;
    const char *Field;
};
const QList<TSortItem> &SortItems();
// "SELECT * FROM InvSuppliers" with the kind filter (1 to 7; others none), the quick search (a non-empty Search
// keeps the trading names holding it, case folded; bound as :search) and the sort (an index of SortItems).
QString ContactsSQL(int KindFilter, const QString &Search, int SortIndex);
dbUtil::TBoundValues ContactsParams(const QString &Search);
// The trading name a contact is saved under: its own, else first name and surname.
QString TradingNameFor(const QString &Supplier, const QString &FirstName, const QString &Surname);
// Removes the contact's business-unit links (errors ignored, as the contact itself is already gone).
void DeleteContactLinks(int SupplierID);

// ---- Alternate contacts
QString AlternatesSQL(int MainID, bool CurrentOnly);
// The contacts that may become MainID's alternates: validated, not another contact's alternate nor a main contact
// of others, by kind filter (0 none), current only, and by a trading name starting with Search (bound as :search);
// in the enterprise editions only the business unit's. Bind with ContactsParams-like values from AvailableParams.
QString AvailableSQL(int MainID, bool CurrentOnly, int KindFilter, const QString &Search, bool Enterprise,
                     int ClientID);
dbUtil::TBoundValues AvailableParams(const QString &Search);
// Links Selected to MainID and unlinks the Start alternates no longer selected, 100 IDs to a statement, all in one
// transaction.
void SaveAlternates(int MainID, const QList<int> &Selected, const QList<int> &Start);
// The selected list differs from the start in count or at some position.
bool AlternatesChanged(const QList<int> &Start, const QList<int> &Selected);

// ---- Storage locations and harvest destinations
struct TLocationFlags {
    bool OnFarm = false, InventoryStore = false;
};
// The flags a location is saved with: a harvest destination is on-farm storage when that box is ticked (and
// enabled); otherwise the location is a store of consumables.
TLocationFlags LocationFlagsFor(bool HarvestDestination, bool OnFarmBox, bool OnFarmEnabled);
// The harvest-destination box of a stored location.
bool IsHarvestDestination(bool OnFarm, bool InventoryStore);
// Another location (other than HarvDestID) has the name, case folded.
bool LocationNameTaken(const QString &Name, int HarvDestID);
// The location and every reference to it (stock, chemical batches, harvests, sales and their new destination,
// chemical inventory), in one transaction; an error rolls it all back and propagates.
void DeleteLocation(int HarvDestID);

} // namespace ContactLinks
