/*
 * Takes TDateTime values apart with the rtl's date routines and builds month, quarter and
 * financial-year dates from the parts. Month, DayOfMonth and Year check the range first and give 0
 * outside it, whereas the quarter and year-start functions hand the value straight to DecodeDate.
 * Quarters are numbered from 0, so quarter 0 is the one whose predecessor lies in the year before.
 */
#include "lib/ovutil/Datefuncs.h"

#include <cmath>

namespace {

// 1/01/0001 and the last moment of 31/12/9999.
constexpr double MinDate = -693593.0;
// An exclusive bound: 31/12/9999 is day 2958465, and its times of day lie below the next whole
// number.
constexpr double MaxDate = 2958466.0;

// The calendar routines of the rtl are defined for these dates only.
bool InRange(TDateTime date)
{
    return std::isfinite(date) && date >= MinDate && date < MaxDate;
}

} // namespace

namespace Datefuncs {

int Month(TDateTime date)
{
    return InRange(date) ? SysUtils::MonthOf(date) : 0;
}

int DayOfMonth(TDateTime date)
{
    return InRange(date) ? SysUtils::DayOf(date) : 0;
}

int Year(TDateTime date)
{
    return InRange(date) ? SysUtils::YearOf(date) : 0;
}

bool IsDateValid(TDateTime date)
{
    return InRange(date);
}

bool IsDate(const QString &text)
{
    TDateTime date;
    return SysUtils::TryStrToDate(text, date);
}

bool IsLeapYear(int year)
{
    return SysUtils::IsLeapYear(year);
}

int LastDayInMonth(int year, int month)
{
    if (month < 1 || month > 12)
        throw EConvertError(SysUtils::Format("Invalid month %d", month));
    return SysUtils::DaysInMonth(year, month);
}

TDateTime GetLastMonthEnd(TDateTime date)
{
    int y, m, d;
    SysUtils::DecodeDate(date, y, m, d);
    // The day before the 1st, so neither month lengths nor the step from January back to December
    // need a case of their own.
    return SysUtils::EncodeDate(y, m, 1) - 1;
}

TDateTime StartLastQtr(TDateTime date)
{
    int y, m, d;
    SysUtils::DecodeDate(date, y, m, d);
    const int quarter = (m - 1) / 3;
    // August gives quarter (8 - 1) / 3 = 2, and 2 * 3 - 2 = 4: the last quarter began on 1 April.
    return quarter == 0 ? SysUtils::EncodeDate(y - 1, 10, 1) : SysUtils::EncodeDate(y, quarter * 3 - 2, 1);
}

TDateTime EndLastQtr(TDateTime date)
{
    int y, m, d;
    SysUtils::DecodeDate(date, y, m, d);
    const int quarter = (m - 1) / 3;
    if (quarter == 0)
        return SysUtils::EncodeDate(y - 1, 12, 31);
    const int lastMonth = quarter * 3;
    return SysUtils::EncodeDate(y, lastMonth, SysUtils::DaysInMonth(y, lastMonth));
}

TDateTime StartThisQtr(TDateTime date)
{
    int y, m, d;
    SysUtils::DecodeDate(date, y, m, d);
    return SysUtils::EncodeDate(y, (m - 1) / 3 * 3 + 1, 1);
}

QString GetDayExtention(int day)
{
    // 11, 12 and 13 reach the default and take "th.".
    switch (day) {
    case 1:
    case 21:
    case 31:
        return QStringLiteral("st.");
    case 2:
    case 22:
        return QStringLiteral("nd.");
    case 3:
    case 23:
        return QStringLiteral("rd.");
    default:
        return QStringLiteral("th.");
    }
}

TDateTime GetFinYearStart(TDateTime date)
{
    int y, m, d;
    SysUtils::DecodeDate(date, y, m, d);
    // March 2004 gives 1 July 2003, and July 2004 gives 1 July 2004.
    return SysUtils::EncodeDate(m > 6 ? y : y - 1, 7, 1);
}

QString GetFinYearText(TDateTime date)
{
    const int month = Month(date);
    const int year = Year(date);
    const int first = month >= 1 && month <= 6 ? year - 1 : year;
    return QString::number(first) + QLatin1Char('/') + QString::number(first + 1);
}

} // namespace Datefuncs
