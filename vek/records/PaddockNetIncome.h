#pragma once
// A paddock's net income over a period from its actual activity records: harvests and other harvests (fodder, hay,
// straw) bring in their units at their unit price, every other record table its total cost.

#include "platform/rtl/SysUtils.h"

namespace PaddockNetIncome {

// Income minus costs of the paddock's actual records (PABRID 0) dated From to To, both days whole; Costs and
// Income are set; 0 when nothing is recorded.
double PaddockNetIncomeForPeriod(int PdkID, double &Costs, double &Income, TDateTime From, TDateTime To);

} // namespace PaddockNetIncome
