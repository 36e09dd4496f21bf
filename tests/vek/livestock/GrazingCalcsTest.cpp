// Grazing, DSE and monthly stocking figures of the reports: the days a stocking row lies in a period, the monthly
// grazing of a paddock with its feeding and lock-up corrections, the monthly live weight of a paddock and of a mob,
// and whether a date lies before the last diary day. The clock stands at noon of 1 August 2024.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "vek/livestock/LSGrazingCalcs.h"

using namespace LivestockFixture;
using namespace LSGrazingCalcs;

namespace {

constexpr double kEnd = 0.999989571759259;

class GrazingCalcs : public TLivestockTest {
protected:
    // Four months from June 2024: June and July over, August begun today, September not yet.
    QList<TDateTime> Starts = {Day(1, 6), Day(1, 7), Day(1, 8), Day(1, 9)};
    QList<TDateTime> Ends = {Day(30, 6), Day(31, 7), Day(31, 8), Day(30, 9)};

    void Stock(int StkdID, int Mob, int Pdk, TDateTime In, TDateTime Out, bool Current, int Tally, double Weight,
               double DSE)
    {
        Exec(QStringLiteral("INSERT INTO LS_StkdPdks (StkdID, ClientID, MobID, PdkID, TheDate, TheTime, OutDate, "
                            "OutTime, [Current], Tally, BodyWgt, DSE, JobNo, Sequence) VALUES (%1, 1, %2, %3, %4, 0, "
                            "%5, 0, %6, %7, %8, %9, 0, 0)")
                 .arg(StkdID)
                 .arg(Mob)
                 .arg(Pdk)
                 .arg(dbUtil::DateToSQL(In), Out > 0 ? dbUtil::DateToSQL(Out) : QStringLiteral("NULL"),
                      Current ? QStringLiteral("-1") : QStringLiteral("0"))
                 .arg(Tally)
                 .arg(Weight)
                 .arg(DSE));
    }
};

} // namespace

TEST_F(GrazingCalcs, DaysOfARowInAPeriod)
{
    const TDateTime today = Day(1, 8);
    struct TCase {
        const char *Name;
        bool Current;
        TDateTime Start, End, In, Out, InTime, OutTime;
        double Days;
    } cases[] = {
        {"current, began before, the period ending today", true, Day(1, 7), today, Day(20, 6), 0, 0, 0,
         today + kEnd - (Day(1, 7) - 1)},
        {"current, the period running past today is cut at today", true, Day(1, 7), Day(31, 8), Day(10, 7), 0, 0.25, 0,
         today + kEnd - (Day(10, 7) + 0.25)},
        {"closed inside the period", false, Day(1, 7), Day(31, 7), Day(5, 7), Day(20, 7), 0.5, 0.25, 14.75},
        {"closed after the period", false, Day(1, 7), Day(31, 7), Day(5, 7), Day(3, 8), 0, 0,
         Day(31, 7) + kEnd - Day(5, 7)},
        {"closed before the period", false, Day(1, 7), Day(31, 7), Day(1, 6), Day(30, 6), 0, 0, 0},
        {"in after the period", true, Day(1, 6), Day(30, 6), Day(1, 7), 0, 0, 0, 0},
        {"in and out at one moment", false, Day(1, 7), Day(31, 7), Day(5, 7), Day(5, 7), 0.5, 0.5, 0},
        {"current, in at the period's last moment", true, Day(1, 7), Day(31, 7), Day(31, 7), 0, kEnd, 0, 1},
        {"current, begun after today", true, Day(1, 8), Day(31, 8), Day(10, 8), 0, 0, 0, 0},
    };
    for (const TCase &c : cases)
        EXPECT_NEAR(CalcDaysInPeriod(c.Current, c.Start, c.End, c.In, c.Out, c.InTime, c.OutTime), c.Days, 1e-9)
            << c.Name;
    EXPECT_DOUBLE_EQ(CalcDSEFromWeight(45), 1.0);
    EXPECT_DOUBLE_EQ(CalcDSEFromWeight(0), 0.0);
}

TEST_F(GrazingCalcs, MonthlyGrazingOfAPaddockWithFeedingAndLockUps)
{
    // Twenty head of DSE 1.5 on Top (grazing area 20) from 5 July, still there.
    Stock(9001, MobRams, PdkTop, Day(5, 7), 0, true, 20, 60, 1.5);
    QList<TLSPdkMonthInfo> months;
    ASSERT_TRUE(CalcPdkMonthlyGrazing(months, PdkTop, false, Starts, Ends, false, 0));
    ASSERT_EQ(months.size(), 4);
    EXPECT_EQ(months[0].Name, SysUtils::FormatSettings().ShortMonthNames[5]);
    // August begins today: a month counts only once today is past its first day.
    const double july = Day(31, 7) + kEnd - Day(5, 7);
    const QList<double> grazing = {0, 1.5 * 20 * july / 20, 0, 0};
    for (int m = 0; m < 4; ++m) {
        EXPECT_NEAR(months[m].DSEDays, grazing[m], 1e-9) << m;
        EXPECT_EQ(months[m].Area, 20);
        EXPECT_FALSE(months[m].Adjusted);
    }
    // Per hundred area units the divisor is a hundredth; a tally factor scales the head.
    ASSERT_TRUE(CalcPdkMonthlyGrazing(months, PdkTop, false, Starts, Ends, true, 2));
    EXPECT_NEAR(months[1].DSEDays, 1.5 * 20 * 2 * july / 0.2, 1e-6);

    // July's feeding: 20 head at 3 a head of a feed of 1.5 kg a day (40 DSE days), and a feed without kg per day;
    // a lock-up from 20 June to 10 July at 3 DSE a day (June 10 days, July 9 days).
    Exec(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, FeedKgPerDay) VALUES "
                        "(1, 801, 'Hay', 32, 1.5)"));
    Exec(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, FeedKgPerDay) VALUES "
                        "(1, 802, 'Lick', 32, 0)"));
    for (int con : {801, 802})
        Exec(QStringLiteral("INSERT INTO LS_MobRecs (ClientID, JobNo, MobID, PdkID, TheDate, ConID, RateHd, UnitID, "
                            "ActivityID, Tally) VALUES (1, 0, %1, %2, %3, %4, 3, 0, 1, 20)")
                 .arg(MobRams)
                 .arg(PdkTop)
                 .arg(dbUtil::DateToSQL(Day(12, 7)))
                 .arg(con));
    Exec(QStringLiteral("INSERT INTO HarvRecsOther (ClientID, JobNo, PdkID, TheDate, LockedUp, DSEHa, HarvType) "
                        "VALUES (1, 0, %1, %2, %3, 3, 'F')")
             .arg(PdkTop)
             .arg(dbUtil::DateToSQL(Day(10, 7)), dbUtil::DateToSQL(Day(20, 6))));
    EXPECT_EQ(CalcSuppFeedDSEDays(PdkTop, Day(1, 7), Day(31, 7)), 40);
    EXPECT_EQ(CalcSuppFeedDSEDays(PdkTop, Day(1, 8), Day(31, 8)), 0);
    EXPECT_EQ(CalcLockupDSEDays(PdkTop, Day(1, 6), Day(30, 6)), 30);
    EXPECT_EQ(CalcLockupDSEDays(PdkTop, Day(1, 7), Day(31, 7)), 27);
    EXPECT_EQ(CalcLockupDSEDays(PdkTop, Day(1, 7), Day(5, 7)), 12); // covering the whole period: its 4 days
    ASSERT_TRUE(CalcPdkMonthlyGrazing(months, PdkTop, true, Starts, Ends, false, 0));
    EXPECT_NEAR(months[0].DSEDays, 30.0 / 20, 1e-9);
    EXPECT_NEAR(months[1].DSEDays, grazing[1] - 40.0 / 20 + 27.0 / 20, 1e-9);
    EXPECT_EQ((QList<bool>{months[0].Adjusted, months[1].Adjusted, months[2].Adjusted}),
              (QList<bool>{true, true, false}));
}

TEST_F(GrazingCalcs, PaddocksWithoutStockOrAreaAndMonthlyWeights)
{
    // Never stocked: false, the list as it was.
    QList<TLSPdkMonthInfo> months = {{QStringLiteral("kept")}};
    EXPECT_FALSE(CalcPdkMonthlyGrazing(months, 9999, false, Starts, Ends, false, 0));
    ASSERT_EQ(months.size(), 1);
    EXPECT_EQ(months[0].Name, QStringLiteral("kept"));
    // Flat has no grazing area: no grazing rather than an error.
    Stock(9002, MobEwes, PdkFlat, Day(5, 7), 0, true, 10, 50, 1);
    ASSERT_TRUE(CalcPdkMonthlyGrazing(months, PdkFlat, false, Starts, Ends, false, 0));
    EXPECT_EQ(months[1].DSEDays, 0);

    // Live weight per area unit and day: whole days of the row, divided by the month's days.
    Stock(9003, MobRams, PdkTop, Day(5, 7), Day(20, 7), false, 10, 60, 1);
    ASSERT_TRUE(CalcPdkMonthlyWeights(months, PdkTop, Starts, Ends, false));
    EXPECT_NEAR(months[1].WeightDays, 10 * 60 * 15.0 / 20 / 31, 1e-9);
    EXPECT_EQ(months[3].WeightDays, 0);
}

TEST_F(GrazingCalcs, AMobWeighedInOneMonthOnly)
{
    // The rams weighed on 5 July and gone on 20 July; neighbours without weights do not stretch the month.
    Stock(9004, MobRams, PdkTop, Day(5, 7), Day(20, 7), false, 10, 60, 1);
    QList<TLSMobMonthInfo> months;
    ASSERT_TRUE(CalcMobMonthlyWeights(months, MobRams, 4, Day(15, 6)));
    ASSERT_EQ(months.size(), 4);
    EXPECT_EQ((QList<int>{months[0].Month, months[1].Month, months[3].Month}), (QList<int>{6, 7, 9}));
    EXPECT_EQ(months[1].Days, 16);
    EXPECT_EQ(months[1].TallySum, 10);
    EXPECT_DOUBLE_EQ(months[1].AvgWeight, 60);
    EXPECT_EQ(months[0].Days + months[2].Days, 0);
    // A second row running into August makes July whole at its end and August start on its first day.
    Stock(9005, MobRams, PdkRidge, Day(20, 7), 0, true, 10, 62, 1);
    ASSERT_TRUE(CalcMobMonthlyWeights(months, MobRams, 4, Day(15, 6)));
    EXPECT_EQ(months[1].Days, 27); // 5 to 31 July
    EXPECT_EQ(months[2].Days, 1);  // 1 August, today
    EXPECT_DOUBLE_EQ(months[1].AvgWeight, 61);
    // Across the year's end the months run on into January.
    ASSERT_FALSE(CalcMobMonthlyWeights(months, MobEwes, 3, Day(1, 11)));
    EXPECT_EQ((QList<int>{months[2].Month, months[2].Year}), (QList<int>{1, 2025}));
}

TEST_F(GrazingCalcs, BeforeTheLastDiaryDay)
{
    Exec(QStringLiteral("DELETE FROM LA_Diary"));
    TDateTime last = 0;
    EXPECT_FALSE(IsBeforeLastDiaryDate(last, Day(1, 7)));
    EXPECT_EQ(last, Day(1, 8));
    Exec(QStringLiteral("INSERT INTO LA_Diary (ClientID, JobNo, TheDate) VALUES (1, 5, %1)")
             .arg(dbUtil::DateToSQL(Day(20, 7) + 0.5)));
    EXPECT_TRUE(IsBeforeLastDiaryDate(last, Day(19, 7) + 0.9));
    EXPECT_EQ(last, Day(20, 7));
    EXPECT_FALSE(IsBeforeLastDiaryDate(last, Day(20, 7)));
}
