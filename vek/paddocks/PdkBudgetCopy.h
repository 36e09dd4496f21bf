#pragma once
// The data half of the budget dialog: a paddock budget's records copied into another budget (save-as) and moved
// to another season.

#include "platform/rtl/SysUtils.h"

#include <QString>

class TDataSet;

namespace PdkBudgetsMaint {

// The copy itself (the dialog's save-as path): every record of the source budget in the record tables with a new
// job number per source job, its job rows (notes; seed rows in the Orbanvale company mode; row rows with row
// selection) and the child rows under every key renewed, dates moved by whole years, then the source's area rows
// of OldSeason and the target's PABR dates and season. Runs in a transaction of its own unless the caller holds
// one; a failure is reported through the error trap, rolled back (own transaction) and gives false.
bool DoCopyBudgetRecs(int SourceID, int TargetID, const QString &NewSeason, const QString &OldSeason);

// The budget row posted and its records', areas' and perennial marks' season moved from OldSeason to NewSeason,
// together or not at all (in a transaction of its own unless the caller holds one). A failure is reported through
// the error trap, rolled back and gives false.
bool MoveBudgetSeason(TDataSet *Budget, int BudgetID, const QString &OldSeason, const QString &NewSeason);

// The date moved by whole years, same month and day; 29 February into a year without it becomes 28 February.
TDateTime ShiftDateByYears(TDateTime Date, int Years);

} // namespace PdkBudgetsMaint
