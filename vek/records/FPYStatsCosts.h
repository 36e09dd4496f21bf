#pragma once
// The paddock-year summaries (fpystats, or fpystats_Budget in budget mode): one row per paddock and season that
// totals what the season's records cost and earned. Derived data: rebuilt from the record tables after every
// change of records, only for the record kinds that changed.

#include "platform/rtl/SysUtils.h"
#include "vek/db/RecsIDs.h"

#include <QString>

#include <functional>

namespace FPYStatsCosts {

// The record kinds whose summary columns depend on them.
constexpr int rkChem = 3, rkIrri = 4, rkFert = 5, rkManu = 6, rkHarv = 7, rkHarvOther = 8, rkSowing = 9,
              rkMach = 10, rkFodder = 11, rkHay = 12, rkStraw = 13, rkSundries = 14;
// The kinds from First to Last, both included.
dbRecs::TRecsIDSet KindRange(int First, int Last);

// True when the budget tables are used: budget mode with no conversion, or copying into a budget.
bool BudgetTablesInUse();
// The record filter of the summaries, "(T.PABRID = n)": the current budget with the budget tables, else 0.
QString RecordFilter(const QString &TableName = QString());

// Rebuilds the paddock-year row, making it when missing. Failures are reported unless Quiet, never passed on.
void UpdateFPYCosts(int PdkID, const QString &Year, const dbRecs::TRecsIDSet &Kinds, bool Quiet);
// Refreshes carried costs, other costs and other income of the paddock-year and, with costs allocated by crop
// area, spreads them over its crop summaries.
void UpdateOtherProRateCosts(int PdkID, const QString &Year);
// The lookup of the season's costs and income not assigned to a crop ("@" and "#" records); empty on failure.
void BuildFPYCostsAndIncome_LookupSQL_UnAssignedRecs(int ClientID, const QString &Year, int PABRID, QString &SQL);
// Actual records of the paddock dated FromDate to ToDate, both included; gives Income - Costs.
double GetPdkCostsAndIncomeForDates(int PdkID, double &Costs, double &Income, TDateTime FromDate, TDateTime ToDate);

// Called with 1 between the look-up that found no row and the append, with 2 between a duplicate-key failure
// and the look-up again: lets a test play a second writer (Registry::Entry<TAppendRaceHook>()). Empty in the program.
struct TAppendRaceHook : std::function<void(int Stage)> {
    using std::function<void(int Stage)>::function;
};

} // namespace FPYStatsCosts
