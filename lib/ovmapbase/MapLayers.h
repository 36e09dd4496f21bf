#pragma once
// Maps, layer groups and layers. Declared with the rest of the map model in MapStore.h.

#include "lib/ovmapbase/MapStore.h"
