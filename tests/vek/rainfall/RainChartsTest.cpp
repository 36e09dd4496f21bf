// The rainfall frequencies: the classes, labels and points computed by hand, the years read from MonthTot (none of
// the current year or later), one year drawing nothing.
#include "tests/support/TestSupport.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/rainfall/RainCharts.h"

#include <gtest/gtest.h>

namespace {

using namespace RainCharts;

TEST(RainFrequencies, NineClassesRelativeAndCumulative)
{
    const QList<int> totals = {300, 320, 410, 450, 500, 510, 550, 600, 640, 700};
    const TFrequencies relative = Frequencies(totals, false);
    EXPECT_EQ(relative.Labels, (QStringList{"322", "366", "410", "454", "498", "542", "586", "630", "674"}));
    const double ninth = 100.0 / 9;
    const QList<double> shares = {ninth, 0, ninth, ninth, 2 * ninth, ninth, ninth, ninth, 0};
    ASSERT_EQ(relative.Points.size(), 9);
    for (int k = 0; k < 9; ++k)
        EXPECT_DOUBLE_EQ(relative.Points[k], shares[k]) << k;
    EXPECT_EQ(relative.AxisTitle, QStringLiteral("Relative Chance (%)"));
    const TFrequencies cumulative = Frequencies(totals, true);
    EXPECT_EQ(cumulative.Points, (QList<double>{11, 11, 22, 33, 55, 66, 77, 88, 88}));
    EXPECT_EQ(cumulative.AxisTitle, QStringLiteral("% Chance of rain less than X mm."));
    // One year, or none: no points.
    EXPECT_TRUE(Frequencies({450}, true).Points.isEmpty());
    EXPECT_TRUE(Frequencies({}, false).Points.isEmpty());
}

TEST(RainFrequencies, TitlesByDataSourceAndMode)
{
    TestSupport::PinFormatSettings();
    EXPECT_EQ(FrequencyTitle(fsAnnual, 1, true, QStringLiteral("Hill")),
              QStringLiteral("Annual totals, cumulative frequencies for Hill"));
    EXPECT_EQ(FrequencyTitle(fsMonthly, 3, false, QStringLiteral("Hill")),
              QStringLiteral("March relative frequencies for Hill"));
    EXPECT_EQ(FrequencyTitle(fsGrowingSeason, 1, false, QStringLiteral("O'Neil \"Jo\"")),
              QStringLiteral("Growing season totals, relative frequencies for O'Neil \"Jo\""));
}

class RainFrequencyData : public TVekDataFixture {};

TEST_F(RainFrequencyData, PastYearsOnlyAsWholeNumbers)
{
    ExecValues(QStringLiteral("INSERT INTO MonthTot (ClientID, GaugeID, Year, Rain, MarTot, GSR) VALUES "
                              "(1, 5, '2001', 300.4, 10.5, 200), (1, 5, '2000', 410.6, 11.5, 250), "
                              "(1, 5, '2024', 999, 99, 99), (1, 5, '2030', 999, 99, 99), (1, 6, '2001', 77, 7, 7)"));
    EXPECT_EQ(FrequencyValues(5, fsAnnual, 1, 2024), (QList<int>{411, 300}));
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
    TAnnualTotals t = AnnualTotals(5, QStringLiteral("Hill"), QStringLiteral("1995"), QStringLiteral("1997"));
    EXPECT_EQ(t.Title, (QStringList{"Annual Totals for Hill : From 1995 to 1997", " Average for Selected Years   500"}));
    EXPECT_EQ(t.Labels, (QStringList{"1995", "1996", "1997"}));
    EXPECT_EQ(t.Growing, (QList<double>{250, 300, 350}));
    EXPECT_EQ(t.NonGrowing, (QList<double>{150, 200, 250}));
    EXPECT_TRUE(t.Average.isEmpty());
    EXPECT_EQ(t.AverageTitle, QStringLiteral(" Annual Average (Unknown)"));
    Exec(QStringLiteral("INSERT INTO LngtRmav (ClientID, GaugeID, LtRain) VALUES (1, 5, 455.6)"));
    t = AnnualTotals(5, QStringLiteral("Hill"), QStringLiteral("1997"), QStringLiteral("1999"));
    EXPECT_EQ(t.Average, (QList<double>{456, 456}));
    EXPECT_EQ(t.AverageTitle, QStringLiteral(" Annual Average (456)"));
    EXPECT_EQ(t.Title.last(), QStringLiteral(" Average for Selected Years   650"));
    // No year in the span.
    EXPECT_EQ(AnnualTotals(5, QStringLiteral("Hill"), QStringLiteral("2001"), QStringLiteral("2002")).Title.last(),
              QStringLiteral(" Average for Selected Years     0"));
    EXPECT_EQ(StationYears(5), (QStringList{"1994", "1995", "1996", "1997", "1998"}));

    const TMonthTotals m = AnnualMonthTotals(5, QStringLiteral("Hill"), 7, QStringLiteral("1995"), QStringLiteral("1997"));
    EXPECT_EQ(m.Title, QStringLiteral("July Totals for Hill : 1995 to 1997"));
    EXPECT_EQ(m.SeriesTitle, QStringLiteral("July Totals"));
    EXPECT_EQ(m.Labels, (QStringList{"1995", "1996", "1997"}));
    EXPECT_EQ(m.Values, (QList<double>{20, 30, 40}));
}

} // namespace
