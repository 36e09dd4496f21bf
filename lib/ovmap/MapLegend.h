#pragma once
// The legends in the map screens' selection controls.

#include "lib/ovmapbase/MapLegend.h"

class QObject;

namespace MapLegend {

// A combo box (else "FillLegends: <class> not supported") with the titled legends of the manager, each item
// carrying its legend ID; LegendID's item selected, else the first. A negative LegendID keeps the selection.
void FillLegends(QObject *Control, int LegendID);

} // namespace MapLegend
