#pragma once
// The crop summaries of perennial plantings (vines, trees, lucerne) kept in step with the seasons the plantings
// live in. A per-client mark "Perennials_<season>" (budgets: "Perennials_<season>_<budget>") records that the
// rows of every planting have been built for a season.

#include <QString>

namespace PadGlobals {

// Removes the planting's summary rows of seasons before it was established or after it was retired (of the
// current budget in budget mode), clearing the marks of those seasons.
void CleanupPerennialCropStatsRecords(const QString &PerennialID);
// Brings every planting summary row of both tables in line with the plantings.
void SyncPerennialCropStats();
// Makes the summary rows of the paddock's plantings alive in the season.
void CreatePerennialCropStatsForPaddockSeason(int PdkID, const QString &Season);
// Builds the planting rows of all current paddocks for a season once (until its mark is cleared).
void EnsurePerennialCropStatsForSeason(const QString &Season);
// Deletes the marks of a season (every season when empty), of one budget (BudgetID above 0) or of all budgets.
void ClearPerennialsConfigDomains(const QString &Season, int BudgetID, bool AllBudgets);
// The domain of a season's mark in the current mode.
QString PerennialsConfigDomain(const QString &Season);

} // namespace PadGlobals
