#include "vek/inventory/InvSOH_Tolerances.h"

TInvSOH_Tolerances::TInvSOH_Tolerances() = default;
