// The spray page's arithmetic: the chain of a chemical line in every direction with and without the band factor
// (failed steps give 0), cost per area, total water and water rate, the spray row of a first and of a later job,
// the default weather times, hours and footer, and the wind direction's entry rule and display.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/entry/ChemPanelCalc.h"

#include <QScopeGuard>

#include <cmath>

namespace CF = CroppingFixture;
using namespace ChemPanel;

namespace {

// Millilitres applied, litres bought; kilograms cannot be converted to either.
constexpr int Ml = 5, Litre = 6, Kg = 2;

class ChemPanelCalcTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ExecValues(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial, "
                                  "UserDefined) VALUES (5, 'ml', 'millilitres', 'L', 1, True, False, False), "
                                  "(6, 'L', 'litres', 'L', 1000, True, False, False), "
                                  "(2, 'kg', 'kilos', 'M', 1000, True, False, False)"));
        Units::RefreshUnitsList();
    }
    void TearDown() override
    {
        Units::DestroyUnitsList();
        TVekDataFixture::TearDown();
    }
    static TSprayContext Context(double Band = 100, double Config = 100, bool Option = false)
    {
        TSprayContext c;
        c.JobArea = 20;
        c.WaterRate = 100;
        c.BandPc = Band;
        c.ConfigPc = Config;
        c.BandOption = Option;
        return c;
    }
    static TChemLine Line(int Appl = Ml, int Purch = Litre)
    {
        TChemLine l;
        l.ApplUnits = Appl;
        l.PurchUnits = Purch;
        l.Cost = 8;
        return l;
    }
};

TEST_F(ChemPanelCalcTest, RateLeadsAndTheTotalComesBackThroughTheSameFactor)
{
    const struct {
        double Band, Config;
        bool Option;
        double Factor;
    } cases[] = {
        {100, 100, false, 1}, {50, 100, false, 1}, {50, 100, true, 0.5}, {100, 100, true, 1}, {80, 50, true, 0.4},
    };
    for (const auto &c : cases) {
        const TSprayContext ctx = Context(c.Band, c.Config, c.Option);
        EXPECT_DOUBLE_EQ(BandFactor(ctx), c.Factor);
        // 500 ml per area unit on 20 units: 10 L, times the factor; with 100 of water per area unit, 500 ml per 100.
        TChemLine l = Line();
        l.Rate = 500;
        RateChanged(l, ctx);
        EXPECT_DOUBLE_EQ(l.TotUnits, 10 * c.Factor) << c.Band << " " << c.Config << " " << c.Option;
        EXPECT_DOUBLE_EQ(l.PcWater, 500);
        EXPECT_DOUBLE_EQ(l.AmountToDeductFromInventory, l.TotUnits);
        EXPECT_DOUBLE_EQ(l.TotCst, l.TotUnits * 8);
        EXPECT_TRUE(l.SeasonTotalOk);
        EXPECT_DOUBLE_EQ(CostPerArea(l, ctx, 20), 8 * 0.5 * c.Factor);
        // A typed total survives the round trip.
        l.TotUnits = 12;
        TotUnitsChanged(l, ctx);
        EXPECT_DOUBLE_EQ(l.TotUnits, 12);
        EXPECT_DOUBLE_EQ(l.Rate, 600 / c.Factor);
    }
}

TEST_F(ChemPanelCalcTest, WaterAndFactorLeadAndFailedStepsGiveZero)
{
    // Dosed per 100 of water: 2.5 per 100 at 100 per area unit is 2.5 per area unit.
    TSprayContext ctx = Context();
    TChemLine l = Line(Litre, Litre);
    l.PcWater = 2.5;
    RecalcByRateType(l, 1, ctx);
    EXPECT_DOUBLE_EQ(l.Rate, 2.5);
    EXPECT_DOUBLE_EQ(l.TotUnits, 50);
    // With the factor column: the rate carries the factor and the water share stays.
    ctx.FactorVisible = true;
    l.ConcentrationFactor = 2;
    ConcentrationFactorChanged(l, ctx, true);
    EXPECT_DOUBLE_EQ(l.Rate, 5);
    EXPECT_DOUBLE_EQ(l.PcWater, 2.5);
    l.ConcentrationFactor = 0;
    ConcentrationFactorChanged(l, ctx, true);
    EXPECT_DOUBLE_EQ(l.ConcentrationFactor, 1);
    EXPECT_DOUBLE_EQ(l.Rate, 2.5);
    // No water: the water share shows 0 and typing one leaves the rate alone.
    ctx = Context();
    ctx.WaterRate = 0;
    l = Line(Litre, Litre);
    l.Rate = 3;
    l.PcWater = 9;
    PcWaterChanged(l, ctx);
    EXPECT_DOUBLE_EQ(l.Rate, 3);
    EXPECT_DOUBLE_EQ(l.PcWater, 0);
    // Incompatible units: no total; a zero band under the option: no rate; no area: no rate.
    l = Line(Ml, Kg);
    l.Rate = 4;
    l.TotUnits = 7;
    RateChanged(l, Context());
    EXPECT_DOUBLE_EQ(l.TotUnits, 0);
    EXPECT_DOUBLE_EQ(CostPerArea(l, Context(), 20), 0);
    l = Line();
    l.TotUnits = 10;
    TotUnitsChanged(l, Context(0, 100, true));
    EXPECT_DOUBLE_EQ(l.Rate, 0);
    ctx = Context();
    ctx.JobArea = 0;
    l.TotUnits = 10;
    TotUnitsChanged(l, ctx);
    EXPECT_DOUBLE_EQ(l.Rate, 0);
    EXPECT_DOUBLE_EQ(CostPerArea(l, Context(), 0), 0);
    // While the job is loading the stored deduction stays.
    ctx = Context();
    ctx.Loading = true;
    l = Line();
    l.Rate = 500;
    l.AmountToDeductFromInventory = 3;
    RateChanged(l, ctx);
    EXPECT_DOUBLE_EQ(l.AmountToDeductFromInventory, 3);
}

TEST_F(ChemPanelCalcTest, TotalWaterAndWaterRate)
{
    TSprayContext ctx = Context(50, 100, true);
    ctx.JobArea = 10;
    EXPECT_DOUBLE_EQ(WaterRateFromTotal(500, ctx), 100);
    ctx.WaterRate = 100;
    EXPECT_DOUBLE_EQ(TotalWaterFromRate(ctx), 500);
    ctx = Context();
    ctx.JobArea = 10;
    EXPECT_DOUBLE_EQ(WaterRateFromTotal(1000, ctx), 100);
    ctx.JobArea = 0;
    EXPECT_DOUBLE_EQ(WaterRateFromTotal(1000, ctx), 0);
}

TEST_F(ChemPanelCalcTest, FirstSprayEverAndTheLatestSprayCopied)
{
    CF::Build();
    Exec(QStringLiteral("DELETE FROM ChemRecsSpray"));
    TSprayDefaults d = DefaultSprayRow(40, false, false);
    EXPECT_EQ((QList<double>{d.WaterRate, d.TankVolume, d.BandPc, d.ConfigPc, d.TotalWater}),
              (QList<double>{50, 0, 100, 100, 2000}));
    // The latest by record URI wins over a later date; values keep 3 decimals; no total: recomputed.
    ExecValues(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, TheDate, URI, SprayID) VALUES "
                              "(1, 800, 45400, 'B', 71), (1, 801, 45500, 'A', 72)"));
    ExecValues(QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, WaterRate, TankVolume, BandPc, ConfigPc, "
                              "TotalWater) VALUES (1, 71, 80.12345, 600, 50, 0, 0), (1, 72, 120, 0, 100, 100, 999)"));
    d = DefaultSprayRow(40, false, true);
    EXPECT_EQ((QList<double>{d.WaterRate, d.TankVolume, d.BandPc, d.ConfigPc}), (QList<double>{80.123, 600, 50, 100}));
    EXPECT_DOUBLE_EQ(d.TotalWater, 80.123 * 40 * 0.5);
    Exec(QStringLiteral("UPDATE ChemRecsSpray SET TotalWater = 777 WHERE SprayID = 71"));
    EXPECT_DOUBLE_EQ(DefaultSprayRow(40, false, true).TotalWater, 777);
    EXPECT_DOUBLE_EQ(DefaultSprayRow(40, true, false).TotalWater, 80.123 * 40);
}

TEST_F(ChemPanelCalcTest, WeatherTimesHoursAndWindDirection)
{
    const TDateTime day = 45453, hour = 1.0 / 24;
    EXPECT_DOUBLE_EQ(DefaultWeatherStart(0, 0, day + 0.4), day + 6.5 * hour);
    EXPECT_DOUBLE_EQ(DefaultWeatherStart(day + 7 * hour, 0, day), day + 14.5 * hour);
    EXPECT_DOUBLE_EQ(DefaultWeatherStart(day + 7 * hour, day + 9.5 * hour, day), day + 10.5 * hour);
    // The afternoon of the job day, unless that is before the start.
    EXPECT_DOUBLE_EQ(DefaultWeatherStop(day + 6.5 * hour, 0, day), day + 16.5 * hour);
    EXPECT_DOUBLE_EQ(DefaultWeatherStop(day + 17 * hour, day + 16.5 * hour, day), day + 21.5 * hour);
    EXPECT_DOUBLE_EQ(DefaultWeatherStop(day + 1 + 8 * hour, 0, day), day + 1 + 12.5 * hour);
    // 07:00-09:30 and 10:00-11:00.
    const double hours = SprayHoursTotal({{day + 7 * hour, day + 9.5 * hour}, {day + 10 * hour, day + 11 * hour}});
    EXPECT_NEAR(hours, 3.5, 1e-9);
    EXPECT_EQ(SprayHoursFooter(hours), QStringLiteral("Total Hours: 3.5"));
    EXPECT_EQ(SprayHoursFooter(0), QString());
    const struct {
        char Key;
        const char *Text;
        bool Accepted;
    } keys[] = {{'4', "364", false}, {'9', "39", true},  {'0', "360", true}, {'N', "N", true},
                {'5', "N5", false},  {' ', "3 ", false}, {'-', "-", false},  {'\b', "3", true}};
    for (const auto &k : keys)
        EXPECT_EQ(WindDirKeyAccepted(QChar::fromLatin1(k.Key), QLatin1String(k.Text)), k.Accepted) << k.Text;
    EXPECT_EQ(WindDirDisplay(QStringLiteral("45")), QStringLiteral("45\u00B0"));
    EXPECT_EQ(WindDirDisplay(QStringLiteral("NNE")), QStringLiteral("NNE"));
    EXPECT_EQ(WindDirDisplay(QStringLiteral("-5")), QStringLiteral("-5"));
}

// The spray row and weather rows show their values with the units of the measurement system (the volume and area
// names are the units list's).
TEST_F(ChemPanelCalcTest, ValuesShowWithTheirUnits)
{
    const bool metric = Units::UseMetricUnits;
    auto restore = qScopeGuard([metric] { Units::UseMetricUnits = metric; });
    const struct {
        bool Metric;
        const char *Temp, *Wind;
    } cases[] = {{true, "18.5 \u00B0C", nullptr}, {false, "18.5 \u00B0F", "12.35 mph"}};
    for (const auto &c : cases) {
        Units::UseMetricUnits = c.Metric;
        SCOPED_TRACE(c.Metric);
        const QString volume = Global::GetVolumeUnitShortName();
        EXPECT_EQ(WaterRateDisplay(62.54), QStringLiteral("62.5 %1 / %2").arg(volume, Global::GetAreaUnitShortName()));
        EXPECT_EQ(WaterRateDisplay(0).section(u' ', 0, 0), QStringLiteral("0"));
        EXPECT_EQ(TotalWaterDisplay(1234.567), QStringLiteral("1234.57 %1 ").arg(volume));
        EXPECT_EQ(TempDisplay(18.46), QString::fromUtf8(c.Temp));
        // Metric speeds are the kilometre's short name per hour.
        EXPECT_EQ(WindStrDisplay(12.345),
                  c.Wind ? QString::fromUtf8(c.Wind) : QStringLiteral("12.35 ") + Global::GetSpeedUnitLabel());
    }
}

} // namespace
