#pragma once
// The cotton ginning report's data: the ginned bales of each module (an actual cotton harvest record with its
// module number) with their lint, quality codes, income, discounts and premiums; the step 2 destinations the cotton
// harvests use.

#include "platform/rtl/SysUtils.h"

#include <QString>

namespace CottonReports {

// One row per bale: the module's harvest (crop, variety, paddock, season, date, destination or "<none>") and the
// bale's own columns; BaleDiscounts and BalePremiums are the bale's discounts and premiums times its lint weight,
// 0 when it has no lint weight.
QString GinningSQL();
// The ginning rows of actual records (optionally harvested between two dates, both days included), sorted by crop
// and variety, the later harvest dates first, then module and bale.
QString ReportSQL(bool Dates, TDateTime From, TDateTime To);
// The title suffix: the season (none for "9999" when dates are chosen) and " Between ... and ..." for dates.
QString Suffix(const QString &Season, bool Dates, TDateTime From, TDateTime To);
// The destinations of cotton harvests, each once.
QString DestinationsSQL();

} // namespace CottonReports
