#pragma once
// The stock-on-hand tolerance settings of the inventory; the settings join here.

class TInvSOH_Tolerances {
public:
    TInvSOH_Tolerances();
};
