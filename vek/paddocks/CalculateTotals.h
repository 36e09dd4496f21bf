#pragma once
// The recalculation of every paddock's and season's totals, as the start-up and the maintenance menu call it.

namespace CalculateTotals {

// The modal window "Calculating Totals...". The totals tables are not part of this version yet: the window says
// so and nothing is changed.
void ShowCalculateAllTotals();

} // namespace CalculateTotals
