#pragma once
// What the rainfall reports print, from the rainfall tables: a station's weekly totals over a span of dates, Monday
// to Sunday, in the work table dailyrain.

#include "platform/rtl/SysUtils.h"

#include <QString>

namespace RainReports {

// Empties dailyrain and fills it with one row per week (its Monday and its total) of the station's days from From
// to To: the first week starts on the Monday of From's week, each later one on the Monday of its first recorded
// day, so that weeks after a missing month keep their own dates. Returns the number of weeks; errors propagate.
int FillWeeklyRainfall(int GaugeID, const QString &Station, TDateTime From, TDateTime To);
// The Monday of the date's week.
TDateTime MondayOf(TDateTime Date);

} // namespace RainReports
