#pragma once
// What the map model's source files share and nothing else sees.

#include "lib/ovdata/ovData.h"
#include "lib/ovmapbase/MapStore.h"

#include <functional>

namespace MapStoreIntern {

inline TMapManager *Manager()
{
    return TMapManager::Instance();
}

// Runs Change on a list with its change events silenced (memory bookkeeping that no owner must hear of).
template <typename F> void Quietly(TMapList &List, F Change)
{
    auto before = std::move(List.OnBeforeModify);
    auto after = std::move(List.OnModify);
    List.OnBeforeModify = nullptr;
    List.OnModify = nullptr;
    try {
        Change(List);
    } catch (...) {
        List.OnBeforeModify = std::move(before);
        List.OnModify = std::move(after);
        throw;
    }
    List.OnBeforeModify = std::move(before);
    List.OnModify = std::move(after);
}

// Frees every vertex and empties the list without telling its owner.
void FreePointsQuietly(TMapPoints &Points);

QString OutOfBoundsText();

// One part of the map store's transaction on the manager's database, named Name: a map save, an object's
// rewrite, an object's deletion. Inside another part it undoes only itself. Rolled back when left uncommitted.
class TStoreTransaction {
public:
    explicit TStoreTransaction(const QString &Name);
    ~TStoreTransaction();
    TStoreTransaction(const TStoreTransaction &) = delete;
    TStoreTransaction &operator=(const TStoreTransaction &) = delete;
    void Commit();

private:
    TovDatabase FDatabase;
};

// An object's point rows and its Objects row, together; nothing for an ID without a row.
void DeleteStoredObject(int ObjectID);

// Frees the hidden views made for the Map Sections the store loaded.
void FreeStoreViews();

} // namespace MapStoreIntern
