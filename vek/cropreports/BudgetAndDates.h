#pragma once
// What the record reports' Generate does to a query of one record table after the plan or budget condition: a
// budget reports its own crop rows (CropStats_Budget, matched to the budget's records) under its name, two dates
// narrow the records and follow the title.

#include "platform/rtl/SysUtils.h"

#include <QString>

namespace BudgetAndDates {

// Suffix becomes " - Budget: " and the name for a budget (BudgetID above 0); with TwoDates " Between ... and ..."
// follows it and the table's TheDate is kept within them.
void Narrow(QString &SQL, QString &Suffix, const QString &Table, int BudgetID, const QString &BudgetName, bool TwoDates,
            TDateTime FromDate, TDateTime ToDate);

} // namespace BudgetAndDates
