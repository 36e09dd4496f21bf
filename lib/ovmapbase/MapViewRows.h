#pragma once
// A stored view's rows (Views, ViewsMaps, ViewsLayerGroups, ViewsLayers), written for the map views and for the
// store's own user map, and the user map with its "Default View" that every client's store starts with.

#include "lib/ovmapbase/MapStore.h"

#include <QList>
#include <QString>

#include <QVariant>

#include <initializer_list>
#include <utility>

namespace MapUtil {

// A statement on the map store's database with its values bound by name.
void ExecBound(const QString &SQL, std::initializer_list<std::pair<const char *, QVariant>> Params);

// What a view stores of itself; the layers' visibility and edit lock are read from the layers.
struct TViewRows {
    int ViewID = 0;
    int ViewType = 0; // 0 a user view
    QString Description;
    TMapRect Window;
    int BackgroundColour = 0xFFFFFF;
    QList<TMap *> Maps; // without the work maps
};

// Inserts the view's rows; the caller removes the old ones and holds the transaction.
void WriteViewRows(const TViewRows &View);

// The window of a new view, until it is shown on a map with bounds.
TMapRect NewViewWindow();

// The store's first user map (MapType 0), else a new one named "User Map 1" with the standard farm
// layers, saved; then a new user view "Default View" on it over the map's bounds (else Window) with every layer
// hidden, saved in one transaction. The view's ID.
int CreateDefaultUserView(const TMapRect &Window);

// A store (Database) without a user map gets one with its "Default View"; a store with one is left alone. True
// when one was made. The map is not kept loaded.
bool EnsureUserMap(const QString &Database);

} // namespace MapUtil
