// The weekly rainfall totals in the work table: weeks from Monday to Sunday over a span of dates, a partial last
// week, a week after a missing month dated by its own Monday, station names of every kind stored as typed.
#include "tests/support/HostileNames.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "platform/rtl/SysUtils.h"
#include "vek/rainfall/RainReports.h"

#include <gtest/gtest.h>

namespace {

using SysUtils::EncodeDate;

class RainReportsData : public TVekDataFixture {
protected:
    // Day d of the month holds d (days the month lacks stay empty).
    void Month(int Year, int Month)
    {
        QStringList names, values;
        for (int d = 1; d <= 31; ++d) {
            TDateTime date = 0;
            if (!SysUtils::TryEncodeDate(Year, Month, d, date))
                continue;
            names << QStringLiteral("Day%1").arg(d);
            values << QString::number(d);
        }
        Exec(QStringLiteral("INSERT INTO DayTotal (ClientID, GaugeID, Year, Month, %1) VALUES (1, 5, '%2', %3, %4)")
                 .arg(names.join(QStringLiteral(", ")))
                 .arg(Year)
                 .arg(Month)
                 .arg(values.join(QStringLiteral(", "))));
    }
    static QStringList Weeks()
    {
        return QueryRows(QStringLiteral("SELECT gauge, Format(thedate, 'ddd d mmm yyyy'), rainfall FROM dailyrain ORDER BY "
                                        "thedate"),
                         true);
    }
};

TEST_F(RainReportsData, WeeksRunMondayToSundayAndAfterAGapKeepTheirDates)
{
    Month(2002, 12);
    Month(2003, 1);
    Month(2003, 3);
    EXPECT_EQ(RainReports::MondayOf(EncodeDate(2003, 1, 1)), EncodeDate(2002, 12, 30));
    EXPECT_EQ(RainReports::MondayOf(EncodeDate(2003, 1, 6)), EncodeDate(2003, 1, 6));
    EXPECT_EQ(RainReports::MondayOf(EncodeDate(2003, 1, 12)), EncodeDate(2003, 1, 6));
    // Wednesday 1 to Sunday 12 January: the week of 30 December holds 1 to 5 January.
    EXPECT_EQ(RainReports::FillWeeklyRainfall(5, QStringLiteral("Hill"), EncodeDate(2003, 1, 1), EncodeDate(2003, 1, 12)), 2);
    EXPECT_EQ(Weeks(), (QStringList{"Hill|Mon 30 Dec 2002|15", "Hill|Mon 6 Jan 2003|63"}));
    // An end in mid-week: the last week holds the days up to it; the table is emptied first.
    RainReports::FillWeeklyRainfall(5, QStringLiteral("Hill"), EncodeDate(2003, 1, 6), EncodeDate(2003, 1, 8));
    EXPECT_EQ(Weeks(), QStringList{"Hill|Mon 6 Jan 2003|21"});
    // February is missing: March's first week starts on the Monday of 1 March, not after the last closed week.
    RainReports::FillWeeklyRainfall(5, QStringLiteral("Hill"), EncodeDate(2003, 1, 27), EncodeDate(2003, 3, 3));
    EXPECT_EQ(Weeks(), (QStringList{"Hill|Mon 27 Jan 2003|145", "Hill|Mon 24 Feb 2003|3", "Hill|Mon 3 Mar 2003|3"}));
    // Without days in the span one empty week is stored.
    RainReports::FillWeeklyRainfall(5, QStringLiteral("Hill"), EncodeDate(2010, 1, 1), EncodeDate(2010, 1, 2));
    EXPECT_EQ(Weeks(), QStringList{"Hill|Mon 28 Dec 2009|0"});
    for (const QString &name : TestSupport::HostileNames()) {
        RainReports::FillWeeklyRainfall(5, name, EncodeDate(2003, 1, 6), EncodeDate(2003, 1, 6));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT gauge FROM dailyrain"), true), QStringList{name});
    }
}

} // namespace
