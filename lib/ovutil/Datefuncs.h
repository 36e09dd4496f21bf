// Calendar helpers: parts of a date, validity, month lengths, calendar quarters and the farm financial year,
// which starts on 1 July.
#pragma once

#include "platform/rtl/SysUtils.h"

#include <QString>

namespace Datefuncs {

// 0 when the value is not a date.
int Month(TDateTime date);
int DayOfMonth(TDateTime date);
int Year(TDateTime date);
bool IsDateValid(TDateTime date);
// Whether the text converts with the current date settings.
bool IsDate(const QString &text);
bool IsLeapYear(int year);
// Raises EConvertError for a month outside 1 to 12.
int LastDayInMonth(int year, int month);
// The last day of the previous month.
TDateTime GetLastMonthEnd(TDateTime date);
TDateTime StartLastQtr(TDateTime date);
TDateTime EndLastQtr(TDateTime date);
TDateTime StartThisQtr(TDateTime date);
// "st.", "nd.", "rd." or "th."
QString GetDayExtention(int day);
TDateTime GetFinYearStart(TDateTime date);
// "2003/2004" for any date from July 2003 to June 2004.
QString GetFinYearText(TDateTime date);

} // namespace Datefuncs
