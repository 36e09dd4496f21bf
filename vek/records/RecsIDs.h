#pragma once
// The record-table catalogue moved to the data services (vek/db/RecsIDs.h); this name stays for the units that
// still include it here.

#include "vek/db/RecsIDs.h"
