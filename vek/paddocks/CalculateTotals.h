#pragma once
// The rebuild of the crop and paddock-season summaries from the records: every paddock and season of the data
// span and then every budget, or one paddock and season; and the repair of the livestock activity records' unit
// costs. Each runs in the "Calculating Totals..." window (a one-paddock rebuild may run hidden).

#include <QString>

namespace CalculateTotals {

// The full rebuild in its modal window; true when it completed (not aborted, no error).
bool ShowCalculateAllTotals();
// The rebuild of one paddock and season, in the modal window with Show, else hidden in the caller's call; true
// when it completed.
bool CalculateTotalsForPaddockYear(int PdkID, const QString &Season, bool Show);
// Asks, then repairs the unit costs of the livestock activity records in the modal window.
void ShowRebuildLivestockCosts();

// The screen "RecalculateLivestockCosts" of the maintenance menu, and the paddock-season totals of the lists'
// deletions (RecDeleteServices).
void RegisterCalculateTotalsCommands();

} // namespace CalculateTotals
