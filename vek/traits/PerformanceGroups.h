#pragma once
// The performance group listing: the group periods of chosen animals that start on a date or between two dates,
// gathered into the work table SA_PerformanceGroupRpt of the work database and listed from it.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>

namespace PerformanceGroups {

constexpr int BatchSize = 50;

// Empties the work table (a failure there is ignored), then fills it with one row per period of the animals, in
// statements of at most BatchSize animals, all in one transaction: periods starting on From, or with Between those
// starting from From to To (both included). Answers the number of statements run.
int FillListing(const QList<int> &AnimalIDs, TDateTime From, TDateTime To, bool Between);
// The listing's rows, by Visual ID and group.
QString ListingSQL();

} // namespace PerformanceGroups
