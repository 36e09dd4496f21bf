// Water-use efficiency: the crop season's effective rain over the twelve months ending with the crop's end month,
// the irrigation of a crop with the whole-paddock records, and the potential yield rules with their settings.
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"
#include "vek/db/WaterUse.h"

using namespace WaterUse;

namespace {

// Rain rows are stored under this gauge and the crop-season row names it, so both must use the
// same number or the calculation finds no rain.
constexpr int Gauge = 3;

class WaterUseTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        // The base setup comes first because the statements below need its database.
        TVekDataFixture::SetUp();
        Formulae::CreateDefaultFormulaeRecordOn(QStringLiteral("VekLocal"));
        // The rules' own defaults apply where nothing is stored.
        Exec(QStringLiteral("UPDATE Formulae SET SummerRn = NULL, RunOff = NULL, PotYield = NULL, Gsrstart = NULL"));
    }
    // A gauge's year whose month M holds Base + M mm.
    void Rain(const QString &Year, double Base, double GSR = 0)
    {
        // Values are joined in January to December order, which must match the column list below.
        // Rain("2020", 100) stores 101 for January up to 112 for December.
        QStringList values;
        for (int m = 1; m <= 12; ++m)
            values << QString::number(Base + m);
        Exec(QStringLiteral("INSERT INTO MonthTot (ClientID, GaugeID, [Year], JanTot, FebTot, MarTot, AprTot, MayTot, "
                            "JunTot, JulTot, AugTot, SepTot, OctTot, NovTot, DecTot, GSR) VALUES (1, %1, '%2', %3, %4)")
                 .arg(Gauge)
                 .arg(Year, values.join(','), QString::number(GSR)));
    }
    // The crop-season row as the water-use views give it.
    std::unique_ptr<TovQuery> Row(int EndMonth, const QString &Season, const QString &Harvest, double Percent)
    {
        // Builds twelve columns, PercRain01 to PercRain12. The month is padded to two digits
        // because the column names carry a leading zero.
        QStringList percents;
        for (int m = 1; m <= 12; ++m)
            percents << QStringLiteral("%1 AS PercRain%2").arg(Percent).arg(m, 2, 10, QLatin1Char('0'));
        // A SELECT without a table yields one row of literals. Harvest goes in unquoted, so the
        // caller passes SQL text: NULL for no harvest date, or a date literal between # signs.
        // Soil moisture is fixed at 40 and run-off loss at 25, which is where those two numbers in
        // the expected totals come from.
        return dbUtil::OpenQuery(QStringLiteral("SELECT %1 AS CropEndMonth, '%2' AS [Year], %3 AS MaxOfTheDate, 40 AS "
                                                "SoilMoisture, %4 AS GaugeID, 25 AS LossToRunOff, %5")
                                     .arg(EndMonth)
                                     .arg(Season, Harvest)
                                     .arg(Gauge)
                                     .arg(percents.join(',')),
                                 dbUtil::ooReRaise);
    }
};

// The months From..To of a year whose month M holds Base + M, weighted by Percent.
double Sum(double Base, int From, int To, double Percent)
{
    // Sum(0, 11, 12, 50) is (11 + 12) * 50 / 100 = 11.5. The arithmetic is repeated here so that
    // the expected values do not come from the code under test.
    double s = 0;
    for (int m = From; m <= To; ++m)
        s += (Base + m) * Percent / 100;
    return s;
}

} // namespace

TEST_F(WaterUseTest, CropSeasonRainfallOverTheTwelveMonthsEndingWithTheCropsEndMonth)
{
    // There is no row for 2021, which the missing-year cases rely on. The bases differ by year, so
    // a month taken from the wrong year changes the total.
    Rain(QStringLiteral("2019"), 0);
    Rain(QStringLiteral("2020"), 100);
    Rain(QStringLiteral("2022"), 300);
    struct Case {
        const char *what;
        int end;
        QString season, harvest;
        double percent;
        double expected;
    };
    // With a harvest date the season text is ignored: 1999 has no rain, yet both harvest cases
    // find some. March is 7 months from October, so the season is 2020 and the total is 40 + 11.5
    // + 527.5 - 25 = 554. August is 2 months away, so the season is 2021 and November and December
    // 2020 give 40 + 111.5 - 25 = 126.5. Run-off still comes off when a row is found but adds
    // nothing (15); with no rows at all the 40 stays whole.
    const Case cases[] = {
        {"October 2020: November 2019 to October 2020", 10, "2020", "NULL", 50,
         40 + Sum(0, 11, 12, 50) + Sum(100, 1, 10, 50) - 25},
        {"harvest 7 months from the end month counts for the season before", 10, "1999", "#3/15/2021#", 50,
         40 + Sum(0, 11, 12, 50) + Sum(100, 1, 10, 50) - 25},
        {"harvest 2 months from the end month: its own year", 10, "1999", "#8/15/2021#", 50,
         40 + Sum(100, 11, 12, 50) - 25},
        {"December: the season's calendar year only", 12, "2020", "NULL", 80, 40 + Sum(100, 1, 12, 80) - 25},
        {"December with only the next year's row", 12, "2021", "NULL", 80, 40 - 25},
        {"a missing first year: the end months of the next", 3, "2022", "NULL", 100, 40 + Sum(300, 1, 3, 100) - 25},
        {"end month outside 1 to 12", 0, "2020", "NULL", 50, 40 - 25},
        {"every percentage 0", 6, "2020", "NULL", 0, 40 - 25},
        {"no rain rows: soil moisture alone", 6, "2030", "NULL", 50, 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TovQuery> row = Row(c.end, c.season, c.harvest, c.percent);
        EXPECT_NEAR(CalcCropSeasonRainfall(row.get()), c.expected, 1e-9);
    }
    // No gauge has the number -1, so the dataset opens without a row. The result is then 0, not
    // the soil moisture.
    std::unique_ptr<TovQuery> empty = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM MonthTot WHERE GaugeID = -1"),
                                                        dbUtil::ooReRaise);
    EXPECT_EQ(CalcCropSeasonRainfall(empty.get()), 0);
    // The browse module's calculated fields reach it without a hook installed.
    std::unique_ptr<TovQuery> row = Row(12, QStringLiteral("2020"), QStringLiteral("NULL"), 80);
    // The same row through the browse module's entry point: 40 + 1278 * 0.8 - 25 = 1037.4.
    EXPECT_NEAR(BrowseSupport::CalcCropSeasonRainfall(row.get()), 40 + Sum(100, 1, 12, 80) - 25, 1e-9);
}

TEST_F(WaterUseTest, IrrigationOfACropCountsWholePaddockRecordsOfEveryKind)
{
    // The crop row further down carries farm and paddock names, while irrigation records hold a
    // PdkID. These rows let the names lead to the number.
    Exec(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'North')"));
    Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCurrent) VALUES (1, 1, 10, 'Top', -1)"));
    Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCurrent) VALUES (1, 1, 11, 'Creek', -1)"));
    struct Rec {
        int pdk;
        const char *year, *code;
        int pabr;
        double mm;
    };
    // The first five records count for crop A: its own code, the codes # and @, and the PABRID
    // values 0, -1 and 600. The other three differ in crop, season or paddock and hold 100 mm
    // each, so one counted by mistake lifts the total of 44 well past the expected figure.
    const Rec recs[] = {{10, "2024", "A", 0, 20},   {10, "2024", "#", 0, 5},   {10, "2024", "@", 0, 3},
                        {10, "2024", "A", -1, 7},   {10, "2024", "A", 600, 9}, {10, "2024", "B", 0, 100},
                        {10, "2023", "A", 0, 100},  {11, "2024", "A", 0, 100}};
    int job = 0;
    for (const Rec &r : recs)
        Exec(QStringLiteral("INSERT INTO IrriRecs (ClientID, JobNo, PdkID, [Year], CropCode, PABRID, AppRate, TheDate) "
                            "VALUES (1, %1, %2, '%3', '%4', %5, %6, 45400)")
                 .arg(++job)
                 .arg(r.pdk)
                 .arg(QLatin1String(r.year), QLatin1String(r.code))
                 .arg(r.pabr)
                 .arg(r.mm));
    std::unique_ptr<TovQuery> row = dbUtil::OpenQuery(
        QStringLiteral("SELECT 'North' AS Farm, 'Top' AS Pdk, '2024' AS [Year], 'A' AS CropCode"), dbUtil::ooReRaise);
    EXPECT_DOUBLE_EQ(SumIrrigationForCrop(row.get()), 20 + 5 + 3 + 7 + 9);
    EXPECT_DOUBLE_EQ(BrowseSupport::SumIrrigationForCrop(row.get()), 20 + 5 + 3 + 7 + 9);
}

TEST_F(WaterUseTest, PotentialYieldFromGrowingSeasonAndSummerRain)
{
    // 250 mm growing-season rain; January to April 40, 30, 20, 10 (and more later that never counts).
    Exec(QStringLiteral("INSERT INTO MonthTot (ClientID, GaugeID, [Year], JanTot, FebTot, MarTot, AprTot, MayTot, "
                        "JunTot, JulTot, GSR) VALUES (1, %1, '2020', 40, 30, 20, 10, 0, 0, 500, 250)")
                 .arg(Gauge));
    // February to April stay NULL here and must count as 0. The fractions show that months are
    // rounded before they are added: 0.4 becomes 0 and 60.5 becomes 61.
    Exec(QStringLiteral("INSERT INTO MonthTot (ClientID, GaugeID, [Year], JanTot, MayTot, JunTot, GSR) VALUES "
                        "(1, %1, '2021', 0.4, 50, 60.5, 100)")
             .arg(Gauge));
    // A season typed with argument markers finds its own row.
    Exec(QStringLiteral("INSERT INTO MonthTot (ClientID, GaugeID, [Year], JanTot, FebTot, MarTot, AprTot, GSR) VALUES "
                        "(1, ") +
         QString::number(Gauge) + QStringLiteral(", '%1%2', 40, 30, 20, 10, 250)"));
    struct Case {
        const char *what;
        QString settings; // SET clause, empty: the defaults
        QString year;
        double expected;
    };
    // The default case is (250 + 30 - 110) * 15 * 0.001 = 2.55. Gsrstart is the last month counted
    // as summer rain: 2 takes January and February (70 mm), while 9 stops at June. In 2021 the
    // defaults give 100 - 110, below 0, so the result becomes 0.
    const Case cases[] = {
        {"defaults", "", "2020", (250 + 100 * 0.3 - 110) * 15 * 0.001},
        {"a season of argument markers", "", "%1%2", (250 + 100 * 0.3 - 110) * 15 * 0.001},
        {"gsrstart 9 counts January to June only", "Gsrstart = 9", "2021",
         (100 + (0 + 50 + 61) * 0.3 - 110) * 15 * 0.001},
        {"gsrstart 2", "Gsrstart = 2", "2020", (250 + 70 * 0.3 - 110) * 15 * 0.001},
        {"not above 0 becomes 0", "", "2021", 0},
        {"no row", "", "2019", 0},
        {"PotYield 0", "PotYield = 0", "2020", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case stored, since settings stay in the table between cases.
        Exec(QStringLiteral("UPDATE Formulae SET SummerRn = NULL, RunOff = NULL, PotYield = NULL, Gsrstart = NULL"));
        // An empty clause would leave an UPDATE with nothing after SET.
        if (!c.settings.isEmpty())
            Exec(QStringLiteral("UPDATE Formulae SET ") + c.settings);
        EXPECT_NEAR(PotentialYieldForGaugeYear(c.year, Gauge), c.expected, 1e-9);
    }
    // The last case left PotYield at 0, which would turn the results below into 0.
    Exec(QStringLiteral("UPDATE Formulae SET SummerRn = NULL, RunOff = NULL, PotYield = NULL, Gsrstart = NULL"));
    // Growing-season rain is the first argument and summer rain the second.
    EXPECT_NEAR(PotentialYield(250, 100), 2.55, 1e-9);
    // (100 - 110) * 15 * 0.001. The floor at 0 belongs to PotentialYieldForGaugeYear, not to this
    // function.
    EXPECT_NEAR(PotentialYield(100, 0), -0.15, 1e-9); // no floor
    // SummerRn is a percentage, so 50 counts half of the summer rain: (20 + 200 - 100) * 20 *
    // 0.001 = 2.4.
    Exec(QStringLiteral("UPDATE Formulae SET SummerRn = 50, RunOff = 100, PotYield = 20"));
    EXPECT_NEAR(PotentialYield(200, 40), (40 * 0.5 + 200 - 100) * 20 * 0.001, 1e-9);
}
