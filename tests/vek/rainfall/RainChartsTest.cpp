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

} // namespace
