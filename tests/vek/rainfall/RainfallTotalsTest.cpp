// The rainfall rules on databases made from schema/: station-years made and deleted whole, the day-row and month
// roll-ups, Rain and Gsr, long-term averages, conversions, the daily weather mirror and its one-time rebuild,
// deciles, and the station checks.
#include "tests/support/HostileNames.h"
#include "tests/vek/support/RainfallYears.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/Registry.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/rainfall/Deciles.h"
#include "vek/rainfall/RainStations.h"
#include "vek/rainfall/RainfallData.h"
#include "vek/rainfall/RainfallTotals.h"

#include <gtest/gtest.h>

namespace {

using namespace Rainfall;

// Drives the rainfall rules against real tables and reads the stored rows back as text. Tests
// build station-years, write day fields directly with SetDays, call a rule and compare. The
// failure tests share one pattern: take a snapshot with Tables, arm FailAt with the description of
// one write, call the rule and expect the same snapshot. The armed probe sits in a registry that
// outlives the test, so a test that repeats the failed write has to clear it first, and TearDown
// clears it for the next one.
class RainfallTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ExecValues(QStringLiteral("INSERT INTO RainGauges (ClientID, GaugeID, Gauge) VALUES (1, 7, 'North'), (1, 8, "
                                  "'South')"));
        // The season runs from April to October. Roll-ups that are given no season are measured
        // against it: after a day edit June counts towards Gsr and January does not.
        Formulae::SetFormulaeValue(QStringLiteral("gsrStart"), 4, QStringLiteral("VekLocal"));
        Formulae::SetFormulaeValue(QStringLiteral("gsrStop"), 10, QStringLiteral("VekLocal"));
    }
    void TearDown() override
    {
        Registry::Entry<TWriteProbe>() = nullptr;
        TVekDataFixture::TearDown();
    }
    // Fails the write whose description is Step.
    void FailAt(const QString &Step)
    {
        // The probe throws only on an exact match, so writes with other descriptions go through
        // and the failure can come with work already done. If a rule's description changes, the
        // step named in the test has to change with it, or the expected failure does not come.
        Registry::Entry<TWriteProbe>() = [Step](const QString &At) {
            if (At == Step)
                throw Exception(QStringLiteral("injected at ") + At);
        };
    }
    QStringList Tables()
    {
        // The rows are joined table after table into one list, without ORDER BY, so two snapshots
        // match only when the rows come back in the same order with the same contents. A table
        // that a rule starts to write to has to be added here, or what a failed call leaves in it
        // goes unseen.
        QStringList all;
        for (const char *table : {"MonthTot", "DayTotal", "LngtRmav", "WeatherStationData", "DecileDet", "DecileMast",
                                  "RainGauges", "PdkStats"})
            all << QueryRows(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
        return all;
    }
    void SetDays(int Gauge, const char *Year, int Month, const QString &Assignments)
    {
        // Writes past the roll-ups: Wets, the row's MonthTot and the MonthTot table stay as they
        // were until a rule re-derives them.
        Exec(QStringLiteral("UPDATE DayTotal SET %1 WHERE GaugeID = %2 AND [Year] = '%3' AND [Month] = %4")
                 .arg(Assignments)
                 .arg(Gauge)
                 .arg(QLatin1String(Year))
                 .arg(Month));
    }
};

TEST_F(RainfallTest, TheTablesHoldExactlyTheFieldsTheRulesWalk)
{
    std::unique_ptr<TovQuery> day = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM DayTotal"), dbUtil::ooReRaise);
    QStringList days;
    // Walks the fields in the table's own order, so the comparison fixes the order as well as the
    // names. A missing day, or another column that IsDayField lets through, would break it.
    for (int i = 0; i < day->FieldCount(); ++i)
        if (IsDayField(day->Field(i)->FieldName()))
            days << day->Field(i)->FieldName();
    QStringList expected;
    for (int d = 1; d <= 31; ++d)
        expected << QStringLiteral("Day%1").arg(d);
    EXPECT_EQ(days, expected);
    std::unique_ptr<TovQuery> month = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM MonthTot"), dbUtil::ooReRaise);
    QStringList totals;
    // Cut to three letters, JanTot becomes Jan. A wet-day field such as Janwet, if it were let
    // through, would show up as a second Jan.
    for (int i = 0; i < month->FieldCount(); ++i)
        if (IsMonthTotalField(month->Field(i)->FieldName()))
            totals << month->Field(i)->FieldName().left(3);
    EXPECT_EQ(totals, (QStringList{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}));
    // Years are text in both, so a year compares as quoted text.
    EXPECT_EQ(day->FieldByName(QStringLiteral("Year"))->DataType(), ftString);
    EXPECT_EQ(month->FieldByName(QStringLiteral("Year"))->DataType(), ftString);
}

TEST_F(RainfallTest, AStationYearIsMadeWholeOnEitherBasisOrNotAtAll)
{
    // True makes twelve day rows besides the year's row in MonthTot; false makes the MonthTot row
    // alone, which is why the query over DayTotal lists station 7 only. The count of distinct
    // MergeJobNo values shows that no two of the twelve rows share one.
    ASSERT_TRUE(CreateStationYear(7, QStringLiteral("2024"), true));
    ASSERT_TRUE(CreateStationYear(8, QStringLiteral("2024"), false));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT GaugeID, [Year], Rain, JanTot, Decwet, GSR, ClientID FROM MonthTot "
                                       "ORDER BY GaugeID")),
              (QStringList{"7|2024|0|0|0|0|1", "8|2024|0|0|0|0|1"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT GaugeID, Count(*), Sum(Day31), Count(DISTINCT MergeJobNo) FROM "
                                       "DayTotal GROUP BY GaugeID")),
              QStringList{"7|12|0|12"});
    EXPECT_EQ(RainStations::StationYearProblem(7, QStringLiteral("2024")).Message, QStringLiteral("Station / Year already exists"));
    EXPECT_EQ(RainStations::StationYearProblem(8, QStringLiteral("2024")).Message, QStringLiteral("Station / Year already exists"));

    // A failure at a late month leaves no trace of the year.
    const QStringList before = Tables();
    FailAt(QStringLiteral("DayTotal 9"));
    EXPECT_FALSE(CreateStationYear(7, QStringLiteral("2025"), true));
    EXPECT_EQ(Tables(), before);
    // The size is asserted first because the next line indexes the list. It also shows that the
    // failure was reported once and not a second time by an outer call.
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Function - Populate Daily Total"));
}

TEST_F(RainfallTest, StationYearDialogChecks)
{
    CreateStationYear(7, QStringLiteral("2024"), false);
    struct {
        int Gauge;
        const char *Year, *Message, *Caption;
    } const cases[] = {
        {0, "2024", "Please select a Station before continuing.", "Station records"},
        {7, "1849", "Please enter a Year after 1850 before continuing.", "Station records"},
        {7, "", "Please enter a Year after 1850 before continuing.", "Station records"},
        {7, "1850", "", ""},
        {7, "2024", "Station / Year already exists", "Add Station records"},
    };
    // The first case has a good year, so its message comes from the missing station alone. The
    // year's limit lies between 1849, refused, and 1850, accepted, and an empty year is answered
    // like one that is too early. The duplicate has a caption of its own.
    for (const auto &c : cases) {
        const RainStations::TStationYearProblem problem = RainStations::StationYearProblem(c.Gauge, QLatin1String(c.Year));
        EXPECT_EQ(problem.Message, QLatin1String(c.Message)) << c.Year;
        EXPECT_EQ(problem.Caption, QLatin1String(c.Caption)) << c.Year;
    }
}

TEST_F(RainfallTest, DayRowsRollUpIntoTheirMonthAndTheYear)
{
    CreateStationYear(7, QStringLiteral("2024"), true);
    struct {
        int Month;
        const char *Days;
        const char *DayRow;  // Wets|MonthTot
        const char *Totals;  // month total|wet days|Rain|Gsr after the save
    } const cases[] = {
        {4, "Day3 = 5.2, Day30 = 0.4", "2|5.6", "5.6|2|5.6|5.6"},
        {1, "Day1 = 12.3456", "1|12.35", "12.35|1|17.95|5.6"},
        {2, "Day1 = 0", "0|0", "0|0|17.95|5.6"},
        // A day the month lacks still counts.
        {6, "Day31 = 2", "1|2", "2|1|19.95|7.6"},
    };
    // The order of the cases matters, since each builds on the totals left by those before. April
    // brings 5.2 + 0.4 = 5.6 into Rain and Gsr. January's 12.3456 is rounded to 12.35 and raises
    // Rain to 17.95, but leaves Gsr alone because it lies outside the season. A zero in February
    // is no wet day. June adds 2 to both, giving 19.95 and 7.6.
    for (const auto &c : cases) {
        SetDays(7, "2024", c.Month, QLatin1String(c.Days));
        UpdateMonthlyTotalFromDay(7, QStringLiteral("2024"), c.Month);
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT Wets, MonthTot FROM DayTotal WHERE GaugeID = 7 AND [Month] = %1")
                                .arg(c.Month)),
                  QStringList{QLatin1String(c.DayRow)})
            << c.Days;
        const QString m = MonthAbbreviation(c.Month);
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT %1Tot, %1wet, Rain, Gsr FROM MonthTot WHERE GaugeID = 7").arg(m)),
                  QStringList{QLatin1String(c.Totals)})
            << c.Days;
    }
}

TEST_F(RainfallTest, RainAndGsrCountEmptyMonthsAsNothingAndNoMonthWhenTheSeasonIsReversed)
{
    // Rain is 10 + 20 + 30 + 40 = 100 whatever the season, with the NULL March counting as 0. For
    // 4 to 10 Gsr takes April and October, 20 + 30 = 50. A start after the stop, as in 11 to 3,
    // gives 0 and does not wrap round the end of the year.
    Exec(QStringLiteral("INSERT INTO MonthTot (GaugeID, [Year], JanTot, MarTot, AprTot, OctTot, NovTot) VALUES (7, "
                        "'2020', 10, NULL, 20, 30, 40)"));
    struct {
        int Start, Stop;
        const char *Expected;
    } const cases[] = {{4, 10, "100|50"}, {1, 12, "100|100"}, {11, 3, "100|0"}, {5, 9, "100|0"}};
    for (const auto &c : cases) {
        RecalcRainAndGsr(7, QStringLiteral("2020"), {c.Start, c.Stop});
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT Rain, Gsr FROM MonthTot")), QStringList{QLatin1String(c.Expected)})
            << c.Start << "-" << c.Stop;
    }
    // The season change reaches every station-year of the client.
    Exec(QStringLiteral("UPDATE MonthTot SET ClientID = 1"));
    Exec(QStringLiteral("INSERT INTO MonthTot (ClientID, GaugeID, [Year], JanTot, AprTot) VALUES (1, 8, '2021', 1, "
                        "2)"));
    // No station is named in the call: January to April gives 10 + 20 = 30 for station 7 and 1 + 2
    // = 3 for station 8. Rain is worked out by the same call, since the row of station 8 was
    // inserted without one.
    ASSERT_TRUE(AdjustGrowingSeasonRainfall({1, 4}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Rain, Gsr FROM MonthTot ORDER BY GaugeID")),
              (QStringList{"100|30", "3|3"}));
    const QStringList before = Tables();
    FailAt(QStringLiteral("MonthTot Rain"));
    EXPECT_FALSE(AdjustGrowingSeasonRainfall({4, 10}));
    EXPECT_EQ(Tables(), before);
    EXPECT_EQ(Shell.Traps.value(0).Routine, QStringLiteral("Rainfall.AdjustGrowingSeasonRainfall()"));
}

TEST_F(RainfallTest, LongTermAveragesCountZeroYearsAndKeepTheirUri)
{
    for (const char *row : {"'2020', 400, 100, 2, 3", "'2021', 500, 300, 4, 5", "'2022', 0, 0, 0, 0"})
        Exec(QStringLiteral("INSERT INTO MonthTot (GaugeID, [Year], Rain, JanTot, Janwet, Febwet) VALUES (7, %1)")
                 .arg(QLatin1String(row)));
    Exec(QStringLiteral("INSERT INTO LngtRmav (GaugeID, URI, LtRain) VALUES (7, 'KEEP-ME', 999)"));
    // The averages divide by three years, the zero year included: (400 + 500 + 0) / 3 = 300 for
    // LtRain, 400 / 3 for Jan, 6 / 3 = 2 and 8 / 3 for the wet days. The 999 stored before is
    // replaced, while the URI is carried over.
    ASSERT_TRUE(GenerateLongTermAverages(7));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT LtRain, Jan, LtJan, LtFeb, URI FROM LngtRmav")),
              QStringList{"300|133.333333333333|2|2.66666666666667|KEEP-ME"});
    // LtWets averages the year sums; a NULL month leaves that year out of it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT LtWets FROM LngtRmav")), QStringLiteral("<null>"));

    const QStringList before = Tables();
    FailAt(QStringLiteral("LngtRmav insert"));
    EXPECT_FALSE(GenerateLongTermAverages(7));
    EXPECT_EQ(Tables(), before) << "the typed long-term values survive";
    EXPECT_EQ(Shell.Traps.value(0).Routine, QStringLiteral("Rainfall.GenerateLongTermAverages()"));
}

TEST_F(RainfallTest, ConversionsRoundDailyValuesOnlyAndFailWhole)
{
    CreateStationYear(7, QStringLiteral("2024"), true);
    SetDays(7, "2024", 1, QStringLiteral("Day1 = 100"));
    SetDays(7, "2024", 5, QStringLiteral("Day2 = 33.33"));
    // SetDays left the totals stale, so the conversion has to re-derive them as well. 100 points
    // become 25.4 mm, 33.33 * 0.254 = 8.46582 is stored as 8.47, and Rain is the sum of the
    // rounded months, 33.87. The same call fills the daily mirror for the two days with rain.
    ASSERT_TRUE(ConvertRainfallUnits(7, QStringLiteral("2024"), PointsToMillimetres, false));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Day1, Day2, MonthTot FROM DayTotal WHERE [Month] IN (1, 5) ORDER BY "
                                       "[Month]")),
              (QStringList{"25.4|0|25.4", "0|8.47|8.47"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT JanTot, MayTot, Rain FROM MonthTot")), QStringList{"25.4|8.47|33.87"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT DayNumber, MonthNumber, Rainfall FROM WeatherStationData ORDER BY "
                                       "TheDate")),
              (QStringList{"1|1|25.4", "2|5|8.47"}));
    // On the way back 25.4 * 3.937 is 99.9998; the rounding to two decimals makes it 100 again.
    ASSERT_TRUE(ConvertRainfallUnits(7, QStringLiteral("2024"), MillimetresToPoints, false));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Day1 FROM DayTotal WHERE [Month] = 1")), QStringLiteral("100"));

    // Monthly basis: unrounded.
    Exec(QStringLiteral("INSERT INTO MonthTot (GaugeID, [Year], JanTot, FebTot) VALUES (8, '2020', 1.111, 2)"));
    // Station 8 has no day rows, so the monthly totals themselves are converted, and 1.111 * 3.937
    // = 4.374007 keeps its decimals.
    ASSERT_TRUE(ConvertRainfallUnits(8, QStringLiteral("2020"), MillimetresToPoints, false));
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("SELECT JanTot FROM MonthTot WHERE GaugeID = 8")).toDouble(),
                     1.111 * 3.937);

    const QStringList before = Tables();
    FailAt(QStringLiteral("DayTotal convert 5"));
    EXPECT_FALSE(ConvertRainfallUnits(7, QStringLiteral("2024"), PointsToMillimetres, false));
    EXPECT_EQ(Tables(), before) << "no year in mixed units";
    EXPECT_EQ(Shell.Traps.value(0).Routine, QStringLiteral("Rainfall.ConvertRainfallUnits()"));
}

TEST_F(RainfallTest, DeletingAStationYearTakesItsRowsOnlyAndFailsWhole)
{
    CreateStationYear(7, QStringLiteral("2024"), true);
    CreateStationYear(7, QStringLiteral("2023"), true);
    SetDays(7, "2024", 3, QStringLiteral("Day4 = 9"));
    // Without this call and the next, WeatherStationData and LngtRmav would be empty and the last
    // two counts would prove nothing. The deletion takes the year's DayTotal and MonthTot rows but
    // leaves the mirrored day and the averages.
    SyncMonthToWeatherData(7, QStringLiteral("2024"), 3);
    GenerateLongTermAverages(7);
    const QStringList before = Tables();
    FailAt(QStringLiteral("MonthTot delete"));
    EXPECT_FALSE(DeleteStationYear(7, QStringLiteral("2024")));
    EXPECT_EQ(Tables(), before);
    EXPECT_EQ(Shell.Traps.value(0).Routine, QStringLiteral("Rainfall.DeleteStationYear()"));
    // Disarmed first, or the retry would fail at the same write. The 2023 rows show that the
    // deletion keeps to one year.
    Registry::Entry<TWriteProbe>() = nullptr;
    ASSERT_TRUE(DeleteStationYear(7, QStringLiteral("2024")));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT [Year], Count(*) FROM DayTotal GROUP BY [Year]")), QStringList{"2023|12"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT [Year] FROM MonthTot")), QStringList{"2023"});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM WeatherStationData")), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LngtRmav")), QStringLiteral("1"));
}

TEST_F(RainfallTest, TheSingleDayMirror)
{
    const auto rows = [] {
        return QueryRows(QStringLiteral("SELECT DayNumber, Rainfall, MaxTemp FROM WeatherStationData ORDER BY "
                                        "DayNumber"));
    };
    // After the year come rain, day and month, so 5, 3, 4 means 5 of rain on 3 April. The second
    // call has to find that day's row and change it; a second row would show in the list.
    UpdateWeatherStationData_SingleDay(0, 7, 2024, 5, 3, 4);
    UpdateWeatherStationData_SingleDay(0, 7, 2024, 6, 3, 4);
    EXPECT_EQ(rows(), QStringList{"3|6|-"}) << "inserted, then updated";
    UpdateWeatherStationData_SingleDay(0, 7, 2024, 2, 31, 4);
    EXPECT_EQ(rows(), QStringList{"3|6|-"}) << "31 April is no day";
    Exec(QStringLiteral("INSERT INTO WeatherStationData (ClientID, GaugeID, [Year], MonthNumber, DayNumber, Rainfall, "
                        "MaxTemp) VALUES (1, 7, 2024, 4, 7, 3, 21)"));
    // Zero rain empties the rainfall and removes the row if it holds nothing else. Day 7 has a
    // MaxTemp of 21 and stays; day 3 had rain only and goes.
    UpdateWeatherStationData_SingleDay(0, 7, 2024, 0, 7, 4);
    UpdateWeatherStationData_SingleDay(0, 7, 2024, 0, 3, 4);
    EXPECT_EQ(rows(), QStringList{"7|-|21"}) << "a day of rain alone goes; temperatures stay";
    // An update does not supply a missing date: the row of day 7 was inserted without TheDate and
    // still has none, while the row made next for day 8 gets its date as a whole day number.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CLng(TheDate) FROM WeatherStationData WHERE DayNumber = 7")),
              QStringLiteral("<null>"));
    UpdateWeatherStationData_SingleDay(0, 7, 2024, 1.5, 8, 4);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CLng(TheDate) FROM WeatherStationData WHERE DayNumber = 8")),
              QString::number(qint64(SysUtils::EncodeDate(2024, 4, 8))));
    FailAt(QStringLiteral("WeatherStationData 2024-4-9"));
    // The exception passes through to the caller, unlike in CreateStationYear, which turns it into
    // false and a recorded trap. Code that calls this has to expect the throw.
    EXPECT_THROW(UpdateWeatherStationData_SingleDay(0, 7, 2024, 1, 9, 4), Exception);
}

TEST_F(RainfallTest, AnImportsDaysAreCopiedWhereTheyHoldRain)
{
    CreateStationYear(7, QStringLiteral("2024"), true);
    SetDays(7, "2024", 5, QStringLiteral("Day1 = 3, Day2 = 0, Day31 = 1"));
    // A zero day leaves an existing row alone.
    Exec(QStringLiteral("INSERT INTO WeatherStationData (ClientID, GaugeID, [Year], MonthNumber, DayNumber, Rainfall) "
                        "VALUES (1, 7, 2024, 5, 2, 6)"));
    // Takes no station or date. Day1 and Day31 hold rain and get new rows; Day2 is 0, so the 6
    // stored for 2 May is not overwritten. The copy can add rain but does not clear it.
    CopyDailyTotalsToWeatherData();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT DayNumber, Rainfall FROM WeatherStationData ORDER BY DayNumber")),
              (QStringList{"1|3", "2|6", "31|1"}));
}

TEST_F(RainfallTest, TheOneTimeRebuildIsWholeAndNeedsItsConnection)
{
    // The rebuild is reached through a registry entry that is filled by RainfallData::Register.
    // With the entry empty the call must throw, since a quiet return would look like a finished
    // rebuild.
    Registry::Entry<ClientDataServices::TWeatherStationRebuild>() = nullptr;
    EXPECT_THROW(ClientDataServices::UpdateWeatherStationData(0), Exception) << "unconnected, the step is not done";
    RainfallData::Register();
    CreateStationYear(7, QStringLiteral("2024"), true);
    CreateStationYear(8, QStringLiteral("2024"), true);
    // February has no day 30, so the 9 must not reach the mirror, although a roll-up would count
    // it in the month's total. A mirror row needs a real date.
    SetDays(7, "2024", 2, QStringLiteral("Day1 = 4, Day30 = 9"));
    SetDays(8, "2024", 12, QStringLiteral("Day31 = 2"));
    const QStringList before = Tables();
    // The write for station 8 fails, and the equal snapshot shows that no row for station 7 is
    // left behind either: both stations belong to one unit of work.
    FailAt(QStringLiteral("WeatherStationData 2024-12-31"));
    EXPECT_THROW(ClientDataServices::UpdateWeatherStationData(0), Exception);
    EXPECT_EQ(Tables(), before);
    Registry::Entry<TWriteProbe>() = nullptr;
    ClientDataServices::UpdateWeatherStationData(0);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT GaugeID, MonthNumber, DayNumber, Rainfall FROM WeatherStationData "
                                       "ORDER BY GaugeID")),
              (QStringList{"7|2|1|4", "8|12|31|2"}));
    // Emptied again because the entry outlives the test, and TearDown resets the write probe only.
    Registry::Entry<ClientDataServices::TWeatherStationRebuild>() = nullptr;
}

TEST_F(RainfallTest, DecilesTakeTheOrderStatisticsOfTheirPeriods)
{
    AddMonthlyYears(7, 2001, 9, [](int I) { return std::array<double, 12>{1, 1, 1, I * 10.0, 0, 0, 0, 0, 0, 0, 0, 0}; });
    EXPECT_EQ(GenerateDeciles(7, {4, 10}, false), doTooFewYears);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM DecileDet")), QStringLiteral("0"));
    // The tenth year has an empty month in summer: its summer sum counts as 0.
    Exec(QStringLiteral("INSERT INTO MonthTot (GaugeID, [Year], JanTot, AprTot) VALUES (7, '2010', 1, 100)"));
    EXPECT_EQ(GenerateDeciles(7, {4, 10}, true), doDailyWeatherMode);
    ASSERT_EQ(GenerateDeciles(7, {4, 10}, false), doGenerated);
    const QStringList rows = QueryRows(QStringLiteral("SELECT [Month], MonthLabel, Decile1, Decile5, Decile9 FROM "
                                                      "DecileDet ORDER BY [Month]"));
    // With ten years sorted, the deciles are the values at positions 1, 5 and 9, counted from 0.
    // April holds 10, 20 and so on to 100, which gives 20, 60 and 100. The Apr-Oct sums are 0, 10
    // and so on to 90, which gives 10, 50 and 90.
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows[0], QStringLiteral("0|Summer|3|3|3"));
    EXPECT_EQ(rows[1], QStringLiteral("1|Apr|20|60|100"));
    EXPECT_EQ(rows[7], QStringLiteral("7|Apr-Oct|10|50|90")) << "the 2010 row's empty months make its sum 0, the lowest";
    // A second run replaces the rows of the first instead of adding to them, so the counts stay at
    // eight and one.
    ASSERT_EQ(GenerateDeciles(7, {4, 10}, false), doGenerated);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM DecileDet")), QStringLiteral("8"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM DecileMast")), QStringLiteral("1"));

    // 25 years: positions 2, 10 and 18.
    TCDecileList none(8, 3);
    // The list is built before station 8 has a year: having no data is allowed, while station 0 or
    // a second argument of 12 throws.
    EXPECT_EQ(none.YearCount(), 0);
    EXPECT_THROW(TCDecileList(0, 3), EDecileError);
    EXPECT_THROW(TCDecileList(7, 12), EDecileError);
    // The totals go in from largest to smallest, 1025.004 down to 1001.004, so the result depends
    // on the sort. Step is 25 / 10 = 2 in whole numbers, and the deciles lie 1, 5 and 9 steps in.
    // Position 2, counted from 0, holds 1003.004, which is rounded to 1003.
    for (int i = 1; i <= 25; ++i)
        Exec(QStringLiteral("INSERT INTO MonthTot (GaugeID, [Year], JanTot, FebTot, MarTot, AprTot) VALUES (8, '%1', "
                            "0, 0, 0, %2)")
                 .arg(1980 + i)
                 .arg(1000 + 26 - i + 0.004));
    TCDecileList list(8, 3);
    list.ComputeAll();
    EXPECT_EQ(list.Step(), 2);
    EXPECT_DOUBLE_EQ(list.Results()[1].Decile1, 1003);
    EXPECT_DOUBLE_EQ(list.Results()[1].Decile5, 1011);
    EXPECT_DOUBLE_EQ(list.Results()[1].Decile9, 1019);

    const QStringList before = Tables();
    // The deciles from the earlier run must survive a failure part of the way through writing the
    // new ones.
    FailAt(QStringLiteral("DecileDet 3"));
    EXPECT_EQ(GenerateDeciles(7, {4, 10}, false), doFailed);
    EXPECT_EQ(Tables(), before);
    EXPECT_EQ(Shell.Traps.value(0).Routine, QStringLiteral("Rainfall.GenerateDeciles() - qryDecileDet"));
}

TEST_F(RainfallTest, StationNamesAreCheckedWithoutRegardToCaseAndStoredAsTyped)
{
    struct {
        const char *Name, *Previous;
        bool Adding;
        int Gauge;
        const char *Problem;
    } const cases[] = {
        {"  ", "", true, 0, "\"Weather Station\" must have a value"},
        {"NORTH", "", true, 0, "Weather Station \"NORTH\" already exists"},
        {"West", "", true, 0, ""},
        {"NORTH", "North", false, 7, ""},
        {"south", "North", false, 7, "Edited Weather Station already exists"},
        {"East", "North", false, 7, ""},
    };
    // Gauge is the station being edited and is left out of the search for duplicates: station 7
    // may become NORTH, but south clashes with station 8. A name made of blanks counts as no name.
    for (const auto &c : cases)
        EXPECT_EQ(RainStations::StationNameProblem(QLatin1String(c.Name), QLatin1String(c.Previous), c.Adding, c.Gauge),
                  QLatin1String(c.Problem))
            << c.Name;
    QStringList names = TestSupport::HostileNames();
    // The signs *, _ and % are wildcards in SQL patterns, so a lookup that used the name as a
    // pattern could match other stations. The raised 2 lies outside ASCII.
    names << QStringLiteral("Rain * ² _ %");
    for (const QString &name : names) {
        const int id = RainStations::AddStation(name);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Gauge FROM RainGauges WHERE GaugeID = %1").arg(id)), name);
        // With 0 no station is left out, so the upper-case name must be found. With the station's
        // own id left out the name is free again, which also requires that no two names in the
        // list differ in case alone.
        EXPECT_TRUE(RainStations::StationNameTaken(name.toUpper(), 0)) << name.toStdString();
        EXPECT_FALSE(RainStations::StationNameTaken(name, id)) << name.toStdString();
    }
    // The new name differs from the old one in case only and must still be stored; a check that
    // ignored case could take it for no change.
    RainStations::RenameStation(7, QStringLiteral("nORTH"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Gauge FROM RainGauges WHERE GaugeID = 7")), QStringLiteral("nORTH"));
}

TEST_F(RainfallTest, RemovingAStationUnlinksItsPaddocksUnlessDeclined)
{
    ExecValues(QStringLiteral("INSERT INTO PdkStats (ClientID, PdkID, Pdk, GaugeId) VALUES (1, 50, 'A', 7), (1, "
                              "51, 'B', 8)"));
    CreateStationYear(7, QStringLiteral("2024"), true);
    // The client's tables as the queries database lists them: the deletion reaches these.
    for (const char *table : {"RainGauges", "MonthTot", "DayTotal", "LngtRmav", "PdkStats"})
        dbUtil::ExecQueriesSQL(QStringLiteral("INSERT INTO TableList (TableName) VALUES ('%1')").arg(QLatin1String(table)));
    // The table list is cached, so the names just added count only after the caches are cleared.
    dbUtil::ClearTableListCaches();
    const auto station = [] {
        return dbUtil::OpenQuery(QStringLiteral("SELECT * FROM RainGauges WHERE GaugeID = 7"),
                                 dbUtil::ooLive | dbUtil::ooReRaise);
    };
    const QStringList before = Tables();
    for (int declined : {1, 2}) {
        // Answers are used up in the order of the questions; 7 declines and 6 agrees. The first
        // round stops at the first question, the second agrees once and then declines, and neither
        // may change a row.
        Shell.MessageAnswers = declined == 1 ? QList<int>{7} : QList<int>{6, 7};
        std::unique_ptr<TovQuery> row = station();
        EXPECT_FALSE(RainStations::DeleteRainGauge(row.get())) << declined;
        EXPECT_EQ(Tables(), before) << declined;
    }
    // Declined inside a caller's transaction, the paddocks keep their station as well.
    TDatabase *db = dbUtil::MainDatabaseObject();
    db->StartTransaction();
    Shell.MessageAnswers = {7};
    {
        // Scoped so that the live query is gone before the rollback below.
        std::unique_ptr<TovQuery> row = station();
        EXPECT_FALSE(RainStations::DeleteRainGauge(row.get()));
    }
    // Read before the rollback, which would put the link back and so hide paddocks that were
    // unlinked too early.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GaugeId FROM PdkStats WHERE PdkID = 50")), QStringLiteral("7"));
    db->Rollback();
    Shell.MessageAnswers = {6, 6};
    std::unique_ptr<TovQuery> row = station();
    ASSERT_TRUE(RainStations::DeleteRainGauge(row.get())) << Shell.TrapTexts().join(u'\n').toStdString();
    // Paddock 50 keeps its row and loses only the link, while paddock 51 stays with station 8.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, GaugeId FROM PdkStats ORDER BY PdkID")),
              (QStringList{"50|-", "51|8"}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM DayTotal")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM RainGauges")), QStringLiteral("1"));
}

} // namespace

#include "vek/clients/UserCaps.h"
#include "vek/rainfall/WeatherDays.h"

namespace {

TEST_F(RainfallTest, WeatherDayLabelsAndMonthLengths)
{
    struct {
        int Day;
        const char *Suffix;
    } const cases[] = {{1, "st."}, {2, "nd."}, {3, "rd."}, {4, "th."}, {11, "th."}, {12, "th."}, {13, "th."},
                       {21, "st."}, {22, "nd."}, {23, "rd."}, {31, "st."}};
    // The ending follows the last digit, except that 11, 12 and 13 take "th."; 21, 22, 23 and 31
    // go back to the short endings. 1 January 2024 is a Monday, so the first label is a space
    // followed by "Mon 1st." when the suffix is asked for.
    for (const auto &c : cases) {
        const QString plain = QLatin1Char(' ') +
                              SysUtils::FormatDateTime(QStringLiteral("ddd d"), SysUtils::EncodeDate(2024, 1, c.Day));
        EXPECT_EQ(WeatherDays::DayLabel(2024, 1, c.Day, true), plain + QLatin1String(c.Suffix)) << c.Day;
        EXPECT_EQ(WeatherDays::DayLabel(2024, 1, c.Day, false), plain) << c.Day;
    }
    // No weather is stored here, so the size comes from the calendar: one entry for each day, 29
    // in the leap year 2024.
    EXPECT_EQ(WeatherDays::LoadMonth(7, 2024, 2).size(), 29);
    EXPECT_EQ(WeatherDays::LoadMonth(7, 2023, 2).size(), 28);
}

TEST_F(RainfallTest, SavingTheWeatherGridDerivesTheDailyAndMonthlyRainfall)
{
    UserCaps::SetUserIsAdmin(true);
    CreateStationYear(7, QStringLiteral("2024"), true);
    // January gets a total that its day row, still holding zeros, does not support. The April save
    // may re-derive April only: Rain must come to 7 + 12.5 = 19.5, and a rebuild of the whole year
    // from its days would make it 12.5.
    Exec(QStringLiteral("UPDATE MonthTot SET JanTot = 7"));
    // Day 6 held rain and is cleared; day 9 holds only a temperature.
    ExecValues(QStringLiteral("INSERT INTO WeatherStationData (ClientID, GaugeID, [Year], MonthNumber, DayNumber, "
                              "Rainfall) VALUES (1, 7, 2024, 4, 6, 4)"));
    SetDays(7, "2024", 4, QStringLiteral("Day6 = 4"));
    QList<QStringList> days = WeatherDays::LoadMonth(7, 2024, 4);
    ASSERT_EQ(days.size(), 30);
    EXPECT_EQ(days[5][0], QStringLiteral("4"));
    // Entries count from 0, so days[5] is 6 April; within a day, text 0 is the rainfall, 1 the
    // evaporation and 3 the MaxTemp. Clearing a day that held rain alone removes its row, whereas
    // the 0 typed for 4 April leaves a row with an empty rainfall.
    days[5][0].clear();
    days[2][0] = QStringLiteral("2.5");
    days[3][0] = QStringLiteral("0");
    days[9] = QStringList{QStringLiteral("10"), QStringLiteral("3.5"), QString(), QString(), QString(), QString(), QString()};
    days[8][3] = QStringLiteral("21.5");
    ASSERT_TRUE(WeatherDays::SaveMonth(7, 2024, 4, days));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT DayNumber, Rainfall, Evaporation, MaxTemp FROM WeatherStationData "
                                       "ORDER BY DayNumber")),
              (QStringList{"3|2.5|-|-", "4|-|-|-", "9|-|-|21.5", "10|10|3.5|-"}));
    // Days 3 and 10 make two wet days and 2.5 + 10 = 12.5. In DayTotal the cleared day 6 and the
    // day with only a temperature are both 0.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Day3, Day6, Day9, Day10, Wets, MonthTot FROM DayTotal WHERE [Month] = 4")),
              QStringList{"2.5|0|0|10|2|12.5"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AprTot, Aprwet, Rain, Gsr FROM MonthTot")), QStringList{"12.5|2|19.5|12.5"})
        << "Rain and Gsr by the station-year's rule";

    // A text that is no number fails the save where it stands; what was stored stays.
    days[11][2] = QStringLiteral("warm");
    EXPECT_FALSE(WeatherDays::SaveMonth(7, 2024, 4, days));
    EXPECT_EQ(Shell.Traps.value(0).Routine, QStringLiteral("Rainfall.SaveWeatherData()"));

    // A user who may not change the weather writes nothing.
    days[11][2].clear();
    // Chosen to show up: if the save went through, Day3 would read 99 instead of 2.5. The admin
    // flag is taken away together with the write permission, and is given back before the result
    // is read.
    days[2][0] = QStringLiteral("99");
    UserCaps::SetUserIsAdmin(false);
    UserCaps::Permissions()->Weather->SetWrite(false);
    EXPECT_FALSE(WeatherDays::SaveMonth(7, 2024, 4, days));
    UserCaps::SetUserIsAdmin(true);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Day3 FROM DayTotal WHERE [Month] = 4")), QStringLiteral("2.5"));
}

} // namespace

namespace {

TEST_F(RainfallTest, TypedLongTermAveragesGiveTheirAnnualSumsAfterTheYearIsRederived)
{
    CreateStationYear(7, QStringLiteral("2024"), true);
    // Set without a roll-up, so March's 4 + 1 = 5 and its two wet days reach MonthTot only if the
    // save below re-derives the months.
    SetDays(7, "2024", 3, QStringLiteral("Day1 = 4, Day2 = 1"));
    Exec(QStringLiteral("INSERT INTO LngtRmav (GaugeID, URI) VALUES (7, 'U')"));
    QList<double> rain(12, 0.0), wets(12, 0.0);
    rain[0] = 20.5;
    rain[11] = 9.5;
    wets[0] = 3;
    wets[5] = 2;
    // The lists run from January at index 0 to December at 11. LtRain becomes the sum 20.5 + 9.5 =
    // 30 and LtWets 3 + 2 = 5, not averages over the months, and the URI already in the row is
    // kept.
    ASSERT_TRUE(SaveLongTermRow(7, QStringLiteral("2024"), rain, wets));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Jan, Dec, LtJan, LtJun, LtRain, LtWets, URI FROM LngtRmav")),
              QStringList{"20.5|9.5|3|2|30|5|U"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MarTot, Marwet, Rain FROM MonthTot")), QStringList{"5|2|5"})
        << "the displayed year's months re-derived from its days";
    const QStringList before = Tables();
    FailAt(QStringLiteral("LngtRmav save"));
    // The two lists are swapped so that a value kept from the failed save would differ from the
    // stored row; the same lists again could hide it.
    EXPECT_FALSE(SaveLongTermRow(7, QStringLiteral("2024"), wets, rain));
    EXPECT_EQ(Tables(), before);
    EXPECT_EQ(Shell.Traps.value(0).Routine, QStringLiteral("Rainfall.SaveLongTermRow()"));
}

} // namespace
