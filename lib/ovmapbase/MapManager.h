#pragma once
// The map manager: the loaded maps, IDs, fonts, point tables, the databases and the change notices. Declared with
// the rest of the map model in MapStore.h.

#include "lib/ovmapbase/MapStore.h"
