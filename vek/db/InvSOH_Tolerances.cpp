#include "vek/db/InvSOH_Tolerances.h"

TInvSOH_Tolerances::TInvSOH_Tolerances() = default;
