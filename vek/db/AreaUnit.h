#pragma once
// The program's area unit: the unit every area caption and per-area rate is written in. Rebuilt whenever the
// country (and with it the measurement system) changes.

#include "lib/ovmapbase/UnitInfo.h"

namespace dbRecs {

// The area unit, or nullptr when none could be made (no units list, or the list lacks the unit).
TUnitInfo *GlobalAreaUnit();
// Hectare (unit 11) in metric mode, acre (unit 25) in imperial mode, copied from the units list; True when made.
bool CreateGlobalAreaUnitObject();
void FreeGlobalAreaUnitObject();

} // namespace dbRecs
