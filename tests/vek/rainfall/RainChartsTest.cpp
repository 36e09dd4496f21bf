// The rainfall frequencies: the classes, labels and points computed by hand, the years read from MonthTot (none of
// the current year or later), one year drawing nothing.
#include "tests/support/TestSupport.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/VekDataFixture.h"

#include "platform/rtl/SysUtils.h"
#include "vek/db/dbUtil.h"
#include "vek/rainfall/RainCharts.h"

#include <gtest/gtest.h>

namespace {

using namespace RainCharts;

// Ten totals from 300 to 700 fall into nine classes. The class width is 400 / 9 cut to 44, and a
// label is the middle of its class, so the first is 300 + 22 = 322 and the next 322 + 44 = 366.
TEST(RainFrequencies, NineClassesRelativeAndCumulative)
{
    const QList<int> totals = {300, 320, 410, 450, 500, 510, 550, 600, 640, 700};
    const TFrequencies relative = Frequencies(totals, false);
    EXPECT_EQ(relative.Labels, (QStringList{"322", "366", "410", "454", "498", "542", "586", "630", "674"}));
    const double ninth = 100.0 / 9;
    // Shares are counts over nine, one less than the number of totals. The smallest total, 300,
    // and 700, which lies above the last class's end at 696, are not counted, which leaves eight
    // ninths: 320 is alone in the first class, nothing lies between 344 and 388, and 500 and 510
    // share the fifth.
    const QList<double> shares = {ninth, 0, ninth, ninth, 2 * ninth, ninth, ninth, ninth, 0};
    ASSERT_EQ(relative.Points.size(), 9);
    for (int k = 0; k < 9; ++k)
        EXPECT_DOUBLE_EQ(relative.Points[k], shares[k]) << k;
    EXPECT_EQ(relative.AxisTitle, QStringLiteral("Relative Chance (%)"));
    const TFrequencies cumulative = Frequencies(totals, true);
    // Cumulative points are running sums of the same shares with the fraction cut off, not
    // rounded: five ninths are 55.6 and read 55, eight ninths are 88.9 and read 88. The last class
    // adds nothing, so the curve ends level below 100.
    EXPECT_EQ(cumulative.Points, (QList<double>{11, 11, 22, 33, 55, 66, 77, 88, 88}));
    EXPECT_EQ(cumulative.AxisTitle, QStringLiteral("% Chance of rain less than X mm."));
    // One year, or none: no points.
    EXPECT_TRUE(Frequencies({450}, true).Points.isEmpty());
    // One total has a spread of 0 and a count less one of 0, so neither a class width nor a share
    // can be worked out from it. An empty list, which has no smallest total either, ends the same
    // way.
    EXPECT_TRUE(Frequencies({}, false).Points.isEmpty());
}

// The month number counts for the monthly source alone: 3 gives March, while the 1 passed with the
// annual and growing season totals puts no January in the title. The station's name is taken over
// as it stands, quotes included.
TEST(RainFrequencies, TitlesByDataSourceAndMode)
{
    // Format settings are shared by the whole process, so they are pinned before titles are
    // compared; otherwise the result could hang on the machine or on a test that ran earlier.
    TestSupport::PinFormatSettings();
    EXPECT_EQ(FrequencyTitle(fsAnnual, 1, true, QStringLiteral("Hill")),
              QStringLiteral("Annual totals, cumulative frequencies for Hill"));
    EXPECT_EQ(FrequencyTitle(fsMonthly, 3, false, QStringLiteral("Hill")),
              QStringLiteral("March relative frequencies for Hill"));
    EXPECT_EQ(FrequencyTitle(fsGrowingSeason, 1, false, QStringLiteral("O'Neil \"Jo\"")),
              QStringLiteral("Growing season totals, relative frequencies for O'Neil \"Jo\""));
}

// Adds nothing to its base; the separate name gives the tests below a suite of their own on the
// fixture's database.
class RainFrequencyData : public TVekDataFixture {};

// The last argument is the year from which rows are left out: with 2024 the rows of 2024 and 2030
// go, with 2031 all four rows of station 5 count. Station 6 has a row for 2001 too, so a lost
// station filter would show as 77.
TEST_F(RainFrequencyData, PastYearsOnlyAsWholeNumbers)
{
    ExecValues(QStringLiteral("INSERT INTO MonthTot (ClientID, GaugeID, Year, Rain, MarTot, GSR) VALUES "
                              "(1, 5, '2001', 300.4, 10.5, 200), (1, 5, '2000', 410.6, 11.5, 250), "
                              "(1, 5, '2024', 999, 99, 99), (1, 5, '2030', 999, 99, 99), (1, 6, '2001', 77, 7, 7)"));
    // 2001 is inserted first, yet 2000 comes back first, with 410.6 as 411 and 300.4 as 300.
    EXPECT_EQ(FrequencyValues(5, fsAnnual, 1, 2024), (QList<int>{411, 300}));
    // Month 3 reads MarTot. Halves go to the even neighbour, so 11.5 becomes 12 and 10.5 becomes
    // 10; rounding halves up would give 11 for the second.
    EXPECT_EQ(FrequencyValues(5, fsMonthly, 3, 2024), (QList<int>{12, 10}));
    EXPECT_EQ(FrequencyValues(5, fsGrowingSeason, 1, 2024), (QList<int>{250, 200}));
    EXPECT_EQ(FrequencyValues(5, fsAnnual, 1, 2031).size(), 4);
    EXPECT_TRUE(FrequencyValues(9, fsAnnual, 1, 2024).isEmpty());
}

TEST_F(RainFrequencyData, AnnualTotalsOfASpanAgainstTheLongTermAverage)
{
    TestSupport::PinFormatSettings();
    ExecValues(QStringLiteral("INSERT INTO MonthTot (ClientID, GaugeID, Year, Rain, GSR, JulTot) VALUES "
                              "(1, 5, '1994', 100, 50, 1), (1, 5, '1995', 400, 250.4, 20.5), (1, 5, '1996', 500, 300, 30), "
                              "(1, 5, '1997', 600, 350, 40), (1, 5, '1998', 700, 400, 50)"));
    // Three years are selected, and their rain of 400, 500 and 600 averages 500. The number in the
    // title is padded to a fixed width, which is why the 0 further down has two more blanks before
    // it.
    TAnnualTotals t = AnnualTotals(5, QStringLiteral("Hill"), QStringLiteral("1995"), QStringLiteral("1997"));
    EXPECT_EQ(t.Title, (QStringList{"Annual Totals for Hill : From 1995 to 1997", " Average for Selected Years   500"}));
    EXPECT_EQ(t.Labels, (QStringList{"1995", "1996", "1997"}));
    EXPECT_EQ(t.Growing, (QList<double>{250, 300, 350}));
    // The rest of the year is what the growing season leaves: for 1995, 400 less 250.4 is shown as
    // 150, so both parts together still make the year's 400.
    EXPECT_EQ(t.NonGrowing, (QList<double>{150, 200, 250}));
    // No LngtRmav row exists yet. The average then has no points at all, rather than a line at 0,
    // and its title says it is unknown.
    EXPECT_TRUE(t.Average.isEmpty());
    EXPECT_EQ(t.AverageTitle, QStringLiteral(" Annual Average (Unknown)"));
    Exec(QStringLiteral("INSERT INTO LngtRmav (ClientID, GaugeID, LtRain) VALUES (1, 5, 455.6)"));
    // 1999 has no row, so two years remain: (600 + 700) / 2 = 650. The average gets one point for
    // each year found, here two of 455.6 rounded to 456.
    t = AnnualTotals(5, QStringLiteral("Hill"), QStringLiteral("1997"), QStringLiteral("1999"));
    EXPECT_EQ(t.Average, (QList<double>{456, 456}));
    EXPECT_EQ(t.AverageTitle, QStringLiteral(" Annual Average (456)"));
    EXPECT_EQ(t.Title.last(), QStringLiteral(" Average for Selected Years   650"));
    // No year in the span.
    EXPECT_EQ(AnnualTotals(5, QStringLiteral("Hill"), QStringLiteral("2001"), QStringLiteral("2002")).Title.last(),
              QStringLiteral(" Average for Selected Years     0"));
    EXPECT_EQ(StationYears(5), (QStringList{"1994", "1995", "1996", "1997", "1998"}));

    // The 7 picks JulTot, and 20.5 becomes 20, again the even neighbour.
    const TMonthTotals m = AnnualMonthTotals(5, QStringLiteral("Hill"), 7, QStringLiteral("1995"), QStringLiteral("1997"));
    EXPECT_EQ(m.Title, QStringLiteral("July Totals for Hill : 1995 to 1997"));
    EXPECT_EQ(m.SeriesTitle, QStringLiteral("July Totals"));
    EXPECT_EQ(m.Labels, (QStringList{"1995", "1996", "1997"}));
    EXPECT_EQ(m.Values, (QList<double>{20, 30, 40}));
}

// The seeded numbers show where they come from: 8 is August 2004, 108 is August 2005 and 80.4 is
// August 2001. The years 2002 and 2006 have no row, and the cases that run on into a following
// year depend on that.
TEST_F(RainFrequencyData, MonthlyTotalsFromAStartMonthIntoTheNextYear)
{
    TestSupport::PinFormatSettings();
    // Month m of 2004 holds m, of 2005 holds 100 + m, of 2001 holds 10 * m + 0.4.
    for (const auto &[year, base, factor] : {std::tuple{2004, 0.0, 1.0}, std::tuple{2005, 100.0, 1.0}, std::tuple{2001, 0.4, 10.0}}) {
        QStringList values;
        for (int m = 1; m <= 12; ++m)
            values << QString::number(base + factor * m);
        ExecValues(QStringLiteral("INSERT INTO MonthTot (ClientID, GaugeID, Year, JanTot, FebTot, MarTot, AprTot, MayTot, "
                                  "JunTot, JulTot, AugTot, SepTot, OctTot, NovTot, DecTot) VALUES (1, 5, '%1', %2)")
                       .arg(year)
                       .arg(values.join(QStringLiteral(", "))));
    }
    Exec(QStringLiteral("INSERT INTO LngtRmav (ClientID, GaugeID, Jan, Feb, Mar, Apr, May, Jun, Jul, Aug, Sep, Oct, Nov, "
                        "Dec) VALUES (1, 5, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2.4)"));
    const QString hill = QStringLiteral("Hill");
    // Bars from January: the year's months against the averages.
    TMonthlySeries m = MonthlyTotals(5, hill, QStringLiteral("2004"), 1, QLatin1String(CompareAverages), false);
    EXPECT_EQ(m.Title, QStringLiteral("Monthly Totals Hill : 2004 Versus Long Term Averages"));
    EXPECT_EQ(m.Series1Title, QStringLiteral("Monthly Totals 2004"));
    EXPECT_EQ(m.Labels.first(), QStringLiteral("Jan"));
    EXPECT_EQ(m.Values1, (QList<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(m.Values2.last(), 2);
    // From July: July to December 2004, then January to June 2005.
    m = MonthlyTotals(5, hill, QStringLiteral("2004"), 7, QLatin1String(CompareNothing), false);
    EXPECT_EQ(m.Title, QStringLiteral("Monthly Totals: Hill : starting July 2004"));
    EXPECT_EQ(m.Series1Title, QStringLiteral("Monthly Totals starting Jul 2004"));
    EXPECT_FALSE(m.Series2Visible);
    EXPECT_EQ(m.Labels, (QStringList{"Jul", "Aug", "Sep", "Oct", "Nov", "Dec", "Jan", "Feb", "Mar", "Apr", "May", "Jun"}));
    EXPECT_EQ(m.Values1, (QList<double>{7, 8, 9, 10, 11, 12, 101, 102, 103, 104, 105, 106}));
    // The station's last year from July: six bars only.
    EXPECT_EQ(MonthlyTotals(5, hill, QStringLiteral("2005"), 7, QLatin1String(CompareNothing), false).Labels.size(), 6);
    // Against 2001 from July, without 2002: it stops after December; the compared year keeps its decimals.
    m = MonthlyTotals(5, hill, QStringLiteral("2004"), 7, QStringLiteral("2001"), false);
    // Both years must be able to go on past December. 2005 follows 2004, but nothing follows 2001,
    // so the two series end together after six months.
    EXPECT_EQ(m.Labels.size(), 6);
    EXPECT_EQ(m.Values2.first(), 70.4);
    EXPECT_EQ(m.Title, QStringLiteral("Monthly Totals Hill : starting July : 2004 Versus 2001"));
    EXPECT_EQ(m.Series2Title, QStringLiteral("Monthly Totals starting Jul 2001"));
    // Running sums: the averages' and a year's, the year's made whole after each month.
    m = MonthlyTotals(5, hill, QStringLiteral("2004"), 1, QLatin1String(CompareAverages), true);
    EXPECT_EQ(m.Title, QStringLiteral("Cumulative Totals Hill : Versus Long Term Averages"));
    EXPECT_EQ(m.Values1.last(), 78);
    EXPECT_EQ(m.Values2.last(), 18); // whole averages: six of 1, five of 2 and 2.4 read as 2
    m = MonthlyTotals(5, hill, QStringLiteral("2004"), 1, QStringLiteral("2001"), true);
    EXPECT_EQ(m.Title, QStringLiteral("Cumulative Monthly Totals Hill : 2004 Versus 2001"));
    // Rounding happens inside the sum: 10.4 becomes 10, 10 + 20.4 becomes 30 and 30 + 30.4 becomes
    // 60. Adding up first and rounding last would give 61 for March, from 61.2.
    EXPECT_EQ(m.Values2.mid(0, 3), (QList<double>{10, 30, 60}));
    m = MonthlyTotals(5, hill, QStringLiteral("2005"), 7, QLatin1String(CompareAverages), true);
    EXPECT_EQ(m.Title, QStringLiteral("Cumulative Totals Hill : starting Jul 2005 Versus Long Term Averages"));
    EXPECT_EQ(m.Series2Title, QStringLiteral("Long Term Averages Jul"));
    // Past the station's last year the running sum stays level.
    ASSERT_EQ(m.Values1.size(), 12);
    // July to December 2005 add up to 107 + 108 + ... + 112 = 657, and the six points after that
    // repeat it. The running form therefore keeps twelve points where the plain bars from the same
    // start have six.
    EXPECT_EQ(m.Values1[5], m.Values1[11]);
    m = MonthlyTotals(5, hill, QStringLiteral("2004"), 3, QStringLiteral("2001"), true);
    EXPECT_EQ(m.Title,
              QStringLiteral("Cumulative Totals Hill starting Mar 2004 versus Cumulative Totals starting Mar 2001"));
}

TEST_F(RainFrequencyData, PatternOverTenYearsAndDecilesAgainstAYear)
{
    // Fifteen years from 1990, January holding the year's last two digits.
    for (int year = 1990; year < 2005; ++year)
        ExecValues(QStringLiteral("INSERT INTO MonthTot (ClientID, GaugeID, Year, JanTot, JunTot, AprTot, MayTot) VALUES "
                                  "(1, 5, '%1', %2, 6.5, 40, 50)")
                       .arg(year)
                       .arg(year % 100));
    // Ten of the fifteen years are taken, 10 * 12 = 120 points. Index 9 * 12 = 108 is thus January
    // of the tenth year, 1999, which holds 99.
    TPattern p = RainPattern(5, QStringLiteral("Hill"), 1990);
    EXPECT_EQ(p.Title, QStringLiteral("Monthly Totals: Hill : Versus Long Term Averages"));
    ASSERT_EQ(p.Totals.size(), 120);
    EXPECT_EQ(p.Labels.mid(0, 12), (QStringList{"J", "", "", "", "", "90", "", "", "", "", "", "D"}));
    EXPECT_EQ(p.Totals[0], 90);
    // Index 5 is June, whose 6.5 goes to the even 6.
    EXPECT_EQ(p.Totals[5], 6);
    EXPECT_EQ(p.Totals[108], 99);
    EXPECT_TRUE(p.Averages.isEmpty());
    Exec(QStringLiteral("INSERT INTO LngtRmav (ClientID, GaugeID, Jan, Dec) VALUES (1, 5, 33, 44)"));
    p = RainPattern(5, QStringLiteral("Hill"), 1985);
    EXPECT_EQ(p.Labels[5], QStringLiteral("90")) << "a missing start year starts at the next recorded year";
    // The ten years from 1985 reach to 1994, and of these 1990 to 1994 have rows, which agrees
    // with 5 * 12 = 60 points. The long-term values are laid out by month, January at 0 and
    // December at 11.
    ASSERT_EQ(p.Averages.size(), 60);
    EXPECT_EQ(p.Averages[0], 33);
    EXPECT_EQ(p.Averages[11], 44);

    ExecValues(QStringLiteral("INSERT INTO DecileDet (ClientID, GaugeID, Month, MonthLabel, Decile1, Decile5, Decile9) "
                              "VALUES (1, 5, 0, 'Summer', 1, 2, 3), (1, 5, 1, 'Apr', 10, 20, 30.6), "
                              "(1, 5, 2, 'Apr-May', 15, 25, 35)"));
    // The start month is April. The DecileDet row with Month 0 gives no label and no band, and the
    // 30.6 of the first band becomes 31.
    TDecileChart d = DecileChart(5, QStringLiteral("Hill"), QStringLiteral("1995"), 4);
    EXPECT_EQ(d.Title, QStringLiteral("Deciles for : Hill"));
    EXPECT_EQ(d.Labels, (QStringList{"Apr", "Apr-May"}));
    EXPECT_EQ(d.Decile9, (QList<double>{31, 35}));
    EXPECT_EQ(d.Decile1, (QList<double>{10, 15}));
    // The year's line is a running sum, to match bands that each take in one month more: April
    // alone is 40, April and May are 40 + 50 = 90.
    EXPECT_EQ(d.Actual, (QList<double>{40, 90}));
    // A year without a row: the bands without the line; a start late in the year stops at December.
    EXPECT_TRUE(DecileChart(5, QStringLiteral("Hill"), QStringLiteral("2020"), 4).Actual.isEmpty());
    EXPECT_EQ(DecileChart(5, QStringLiteral("Hill"), QStringLiteral("1995"), 12).Actual.size(), 1);
}

// A period begins on the first of its start month and ends on the last day of its last month,
// carrying over the year where needed: three months from November 2003 end on 31 January 2004.
TEST_F(RainFrequencyData, DailyWeatherPeriodsAndTheWidenedAxis)
{
    TestSupport::PinFormatSettings();
    using SysUtils::EncodeDate;
    const struct {
        int Start, Months;
        TDateTime From, To;
    } periods[] = {{11, 3, EncodeDate(2003, 11, 1), EncodeDate(2004, 1, 31)},
                   {1, 12, EncodeDate(2003, 1, 1), EncodeDate(2003, 12, 31)},
                   {1, 24, EncodeDate(2003, 1, 1), EncodeDate(2004, 12, 31)}};
    for (const auto &p : periods) {
        const TDailyWeather w = DailyWeather(5, 1, QStringLiteral("Hill"), 2003, p.Start, p.Months, {true});
        EXPECT_EQ(w.From, p.From) << p.Start << " " << p.Months;
        EXPECT_EQ(w.To, p.To) << p.Start << " " << p.Months;
    }
    EXPECT_EQ(DailyWeather(5, 1, QStringLiteral("Hill"), 2003, 11, 3, {true}).Title,
              (QStringList{"Daily Weather Data For -Hill", "1/11/2003-31/01/2004"}));
    // The three days cover a plain reading, a missing rainfall and a temperature below zero, so
    // one set of rows serves both charts below.
    for (const auto &[day, rain, temp] : {std::tuple{1, "2", "38"}, std::tuple{2, "NULL", "20"}, std::tuple{3, "4", "-3"}})
        Exec(QStringLiteral("INSERT INTO WeatherStationData (ClientID, GaugeID, TheDate, Rainfall, MinTemp) VALUES (1, 5, "
                            "%1, %2, %3)")
                 .arg(dbUtil::DateToSQL(EncodeDate(2003, 1, day)))
                 .arg(QLatin1String(rain), QLatin1String(temp)));
    Exec(QStringLiteral("INSERT INTO WeatherStationData (ClientID, GaugeID, TheDate, Rainfall) VALUES (2, 5, %1, 99)")
             .arg(dbUtil::DateToSQL(EncodeDate(2003, 1, 5))));
    // Rainfall only: the axis stays at 0 to 10; the other client's row is not read.
    TDailyWeather w = DailyWeather(5, 1, QStringLiteral("Hill"), 2003, 1, 1, {true});
    ASSERT_EQ(w.Points[0].size(), 3);
    // A NULL rainfall still makes a point, at 0, so the days with rows stay complete in the
    // series.
    EXPECT_EQ(w.Points[0][1].second, 0);
    EXPECT_TRUE(w.Points[2].isEmpty());
    EXPECT_EQ(w.AxisMaximum, 10);
    // The minimum temperature ticked: up to 38 makes the left axis 43, and -3 lowers its minimum.
    w = DailyWeather(5, 1, QStringLiteral("Hill"), 2003, 1, 1, {true, false, true});
    // The third flag fills the third list of points. The top of the axis gets a margin of 5 above
    // the highest reading, the bottom none.
    EXPECT_EQ(w.Points[2].size(), 3);
    EXPECT_EQ(w.AxisMaximum, 43);
    EXPECT_EQ(w.AxisMinimum, -3);
}

} // namespace
