#pragma once
// What the map model's source files share and nothing else sees.

#include "lib/ovmap/MapStore.h"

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

// The map store's readers of stored points and objects; unset until the store is started.
using TObjectLoader = std::function<void(TMapObject *Object)>;
using TLayerLoader = std::function<void(TMapLayer *Layer)>;
TObjectLoader &ObjectLoader();
TLayerLoader &LayerLoader();
// Change tracking's history copy of an object about to change (set by the change history).
using TTrackChanges = std::function<void(TMapObject *Object, TDateTime Now)>;
TTrackChanges &TrackChanges();

} // namespace MapStoreIntern
