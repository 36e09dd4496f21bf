#pragma once
// Year allocation: a record's cost spread over later seasons of its paddock. Each YearAlloc row of an allocation
// group holds the percentage of the record's full cost that falls into its season and that share in money; when
// a cost changes the shares are recomputed and the paddock-year summaries of every season touched rebuilt.

#include <QString>

class TAreaList;

namespace PadGlobals {

// TotCst of the group's rows := Percent x 0.01 x FullCost (two decimals in the statement).
void UpdateYearAlloc(int YearPCID, double FullCost);
// One area per distinct paddock-season (PdkID, Year) of the rows of SQL, and with WithJobYear one per
// (PdkID, JobYear) too. Nothing without a list.
void FillAreaListFromSQL(const QString &SQL, TAreaList *List, bool Clear, bool WithJobYear);
// Recomputes the allocation shares of every paddock-season of the list and rebuilds their summaries.
void RecalcYearAllocForAreaList(TAreaList *List, bool RecalcPerSeason);
// The same for every paddock-season the job is recorded in or allocated to.
void RecalcYearAllocForJob(const QString &JobNo);

} // namespace PadGlobals
