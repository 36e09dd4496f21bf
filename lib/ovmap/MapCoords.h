#pragma once
// The coordinate systems in the map screens' selection controls.

#include "lib/ovmapbase/MapCoords.h"

class QObject;

namespace MapCoords {

// Fills a combo box with the systems of the set (name and code) and selects DefaultCoordSystem, else the first.
void FillObjWithCoordSystems(QObject *Control, TMapCoordSystems Systems);

} // namespace MapCoords
