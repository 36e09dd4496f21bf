#include "lib/ovutil/Datefuncs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Datefuncs;
using SysUtils::EncodeDate;

namespace {

TEST(DatefuncsTest, PartsOfADateAndValuesThatAreNoDate)
{
    const TDateTime date = EncodeDate(2004, 3, 15) + 0.75;
    EXPECT_EQ(Year(date), 2004);
    EXPECT_EQ(Month(date), 3);
    EXPECT_EQ(DayOfMonth(date), 15);
    EXPECT_TRUE(IsDateValid(date));
    EXPECT_EQ(Year(EncodeDate(1899, 12, 29) - 0.25), 1899); // before the epoch, with a time

    for (const double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 3.0e6, -7.0e5, 1.0e300}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(IsDateValid(bad));
        EXPECT_EQ(Year(bad), 0);
        EXPECT_EQ(Month(bad), 0);
        EXPECT_EQ(DayOfMonth(bad), 0);
    }
}

TEST(DatefuncsTest, DateTextFollowsTheCurrentSettings)
{
    EXPECT_TRUE(IsDate(QStringLiteral("29/02/2004")));
    EXPECT_FALSE(IsDate(QStringLiteral("29/02/2005")));
    EXPECT_FALSE(IsDate(QStringLiteral("12/13/2004")));
    EXPECT_FALSE(IsDate(QStringLiteral("soon")));
}

TEST(DatefuncsTest, LeapYearsAndMonthLengths)
{
    struct Case {
        int year, month, days;
    };
    for (const Case &c : std::vector<Case>{{2000, 2, 29},
                                           {1900, 2, 28},
                                           {2004, 2, 29},
                                           {2003, 2, 28},
                                           {2003, 1, 31},
                                           {2003, 4, 30},
                                           {2003, 9, 30},
                                           {2003, 12, 31}}) {
        SCOPED_TRACE(c.year * 100 + c.month);
        EXPECT_EQ(LastDayInMonth(c.year, c.month), c.days);
        EXPECT_EQ(IsLeapYear(c.year), c.year % 4 == 0 && c.year != 1900);
    }
    EXPECT_THROW(LastDayInMonth(2003, 0), EConvertError);
    EXPECT_THROW(LastDayInMonth(2003, 13), EConvertError);
}

TEST(DatefuncsTest, MonthEndsAndQuarters)
{
    struct Case {
        TDateTime date, lastMonthEnd, startLast, endLast, startThis;
    };
    const std::vector<Case> cases = {
        {EncodeDate(2004, 3, 15) + 0.5, EncodeDate(2004, 2, 29), EncodeDate(2003, 10, 1), EncodeDate(2003, 12, 31),
         EncodeDate(2004, 1, 1)},
        {EncodeDate(2005, 2, 10), EncodeDate(2005, 1, 31), EncodeDate(2004, 10, 1), EncodeDate(2004, 12, 31),
         EncodeDate(2005, 1, 1)},
        {EncodeDate(2005, 1, 1), EncodeDate(2004, 12, 31), EncodeDate(2004, 10, 1), EncodeDate(2004, 12, 31),
         EncodeDate(2005, 1, 1)},
        {EncodeDate(2005, 4, 30), EncodeDate(2005, 3, 31), EncodeDate(2005, 1, 1), EncodeDate(2005, 3, 31),
         EncodeDate(2005, 4, 1)},
        {EncodeDate(2005, 9, 30), EncodeDate(2005, 8, 31), EncodeDate(2005, 4, 1), EncodeDate(2005, 6, 30),
         EncodeDate(2005, 7, 1)},
        {EncodeDate(2005, 12, 31) + 0.99, EncodeDate(2005, 11, 30), EncodeDate(2005, 7, 1), EncodeDate(2005, 9, 30),
         EncodeDate(2005, 10, 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(SysUtils::DateToStr(c.date).toStdString());
        EXPECT_EQ(GetLastMonthEnd(c.date), c.lastMonthEnd);
        EXPECT_EQ(StartLastQtr(c.date), c.startLast);
        EXPECT_EQ(EndLastQtr(c.date), c.endLast);
        EXPECT_EQ(StartThisQtr(c.date), c.startThis);
    }
}

TEST(DatefuncsTest, FinancialYearStartsOnTheFirstOfJuly)
{
    struct Case {
        TDateTime date;
        TDateTime start;
        const char *text;
    };
    const std::vector<Case> cases = {
        {EncodeDate(2004, 6, 30) + 0.9, EncodeDate(2003, 7, 1), "2003/2004"},
        {EncodeDate(2004, 7, 1), EncodeDate(2004, 7, 1), "2004/2005"},
        {EncodeDate(2004, 3, 10), EncodeDate(2003, 7, 1), "2003/2004"},
        {EncodeDate(2004, 12, 31), EncodeDate(2004, 7, 1), "2004/2005"},
        {EncodeDate(2000, 1, 1), EncodeDate(1999, 7, 1), "1999/2000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GetFinYearStart(c.date), c.start);
        EXPECT_EQ(GetFinYearText(c.date), QString::fromLatin1(c.text));
    }
    EXPECT_EQ(GetFinYearText(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("0/1"));
}

TEST(DatefuncsTest, DayExtensions)
{
    struct Case {
        int day;
        const char *text;
    };
    for (const Case &c : std::vector<Case>{{1, "st."},
                                           {2, "nd."},
                                           {3, "rd."},
                                           {4, "th."},
                                           {11, "th."},
                                           {12, "th."},
                                           {13, "th."},
                                           {21, "st."},
                                           {22, "nd."},
                                           {23, "rd."},
                                           {30, "th."},
                                           {31, "st."}}) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(GetDayExtention(c.day), QString::fromLatin1(c.text));
    }
}

} // namespace
