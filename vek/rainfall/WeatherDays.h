#pragma once
// The daily weather of one month of a station-year: WeatherStationData rows shown as a grid of day texts, and
// saved back with the daily and monthly rainfall derived from them.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace WeatherDays {

// The seven measurements of a day, in the grid's order.
const QStringList &Fields();
// The grid's column titles ("~" breaks the line), the day label column first.
const QStringList &Titles();
// " ddd d" and, in the English interface, the ordinal suffix ("st.", "nd.", "rd.", "th.").
QString DayLabel(int Year, int Month, int Day, bool English);

// The texts of the month's days: one list of seven per day of the month, empty where nothing is stored.
QList<QStringList> LoadMonth(int GaugeID, int Year, int Month);
// Stores the grid: a day with any text gets its row (appended or edited), a day left empty loses its row; each
// day's rainfall (0 when empty or not a number) goes into the DayTotal row with the running Wets and MonthTot, the
// month's totals into MonthTot, and Rain and Gsr are recalculated. A text that is not a number fails the save.
// Without write permission for Weather nothing is written. Failures go to the error trap as
// "Rainfall.SaveWeatherData()"; the days stored before stay. True when the month was stored.
bool SaveMonth(int GaugeID, int Year, int Month, const QList<QStringList> &Days);

// The weather rows of one station over a period (the browse view), and the same in report order.
QString BrowseSQL(int GaugeID, TDateTime From, TDateTime To);
QString ReportSQL(int GaugeID, TDateTime From, TDateTime To);
// The earliest year of the daily weather rows of every station; 1900 when there are none.
int FirstYear();
// "Daily Weather Data for <station> for the Period <from> to <to>", dates in the short date format.
QString BrowseTitle(const QString &Station, TDateTime From, TDateTime To);

} // namespace WeatherDays
