// Seasons: a date's season and a season's dates over the crop-cycle month and season-year settings, where the
// settings are read, perennial seasons of use and their checks, and the crop-summary look-ups.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/db/Version.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"

using namespace PadGlobals;
namespace CF = CroppingFixture;

namespace {

// Each test starts with settings kept in configuration tables and with the cropping client's data.
// A test writes its settings first and then calls the season functions, which must pick up the
// values in force at that moment. Location 3 holds the client's settings, location 4 the
// program-wide ones.
class Seasons : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
        ConfigFiler::SetConfigDatabase(4, QStringLiteral("VEKCBLocal"));
        CF::Build();
    }
    void TearDown() override
    {
        // Company flags, the configuration and its user name can outlast a test: the Wendmoor test
        // sets a flag and writes as Admin. They are undone before the base tears down its data.
        Version::ResetCompanySettings();
        ConfigFiler::FinaliseConfigFiler();
        ConfigFiler::SetConfigUserName(QString(), false);
        TVekDataFixture::TearDown();
    }
    static void Settings(int Location, int CycleMonth, int SeasonYear)
    {
        ConfigFiler::SetConfigInteger(Location, QStringLiteral("CropCycleMonth"), CycleMonth);
        ConfigFiler::SetConfigInteger(Location, QStringLiteral("SeasonYear"), SeasonYear);
    }
    static QString Day(TDateTime Date) { return SysUtils::FormatDateTime(QStringLiteral("d/m/yyyy"), Date); }
};

TEST_F(Seasons, SeasonOfADateAndDatesOfASeason)
{
    // With season year 0 a July season bears the year in which it ends, with 1 the year in which
    // it starts: 15/8/2020 and 15/3/2021 lie in one season, 2021 with 0 and 2020 with 1. A January
    // cycle makes both the same. The May rows stand on either side of the cycle's first day:
    // 1/5/2020 already opens a new season, 30/4/2020 still closes the old one.
    const struct {
        int cycle, seasonYear;
        int y, m, d;
        int season;      // of the date
        // Equals season in all rows but the last. The two functions are not strict inverses: with
        // a March cycle 15/2/2020 counts as 2020, yet the range of 2020 starts on 1/3/2020.
        int rangeSeason; // the season whose range is checked
        const char *first, *last;
    } cases[] = {
        {7, 0, 2020, 8, 15, 2021, 2021, "1/7/2020", "30/6/2021"},
        {7, 0, 2021, 3, 15, 2021, 2021, "1/7/2020", "30/6/2021"},
        {7, 1, 2020, 8, 15, 2020, 2020, "1/7/2020", "30/6/2021"},
        {7, 1, 2021, 3, 15, 2020, 2020, "1/7/2020", "30/6/2021"},
        {1, 0, 2020, 12, 31, 2020, 2020, "1/1/2020", "31/12/2020"},
        {1, 1, 2020, 1, 1, 2020, 2020, "1/1/2020", "31/12/2020"},
        // Cycles starting in February to April: dates by calendar year, ranges over two years.
        {3, 1, 2020, 2, 15, 2020, 2020, "1/3/2020", "28/2/2021"},
        {3, 0, 2020, 2, 15, 2020, 2020, "1/3/2020", "28/2/2021"},
        {2, 1, 2023, 1, 10, 2023, 2023, "1/2/2023", "31/1/2024"},
        {3, 1, 2023, 6, 1, 2023, 2023, "1/3/2023", "29/2/2024"},
        {5, 0, 2020, 5, 1, 2021, 2021, "1/5/2020", "30/4/2021"},
        {5, 1, 2020, 4, 30, 2019, 2019, "1/5/2019", "30/4/2020"},
        {12, 1, 2020, 11, 30, 2019, 2020, "1/12/2020", "30/11/2021"},
    };
    for (const auto &c : cases) {
        Settings(3, c.cycle, c.seasonYear);
        SCOPED_TRACE(QStringLiteral("%1/%2 %3-%4-%5").arg(c.cycle).arg(c.seasonYear).arg(c.y).arg(c.m).arg(c.d)
                         .toStdString());
        EXPECT_EQ(CalculateSeason(SysUtils::EncodeDate(c.y, c.m, c.d)), c.season);
        TDateTime first = 0, last = 0;
        GetSeasonRange(c.rangeSeason, first, last);
        EXPECT_EQ(Day(first), QLatin1String(c.first));
        EXPECT_EQ(Day(last), QLatin1String(c.last));
    }
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(Seasons, InvalidDateRaisesAndDefaults)
{
    try {
        // TDateTime counts days from 30/12/1899, so -700000 falls before year 1, where there is no
        // date to decode.
        CalculateSeason(-700000);
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Supplied date is invalid"));
    }
    // Without settings: cycle month 1 and season year 1, the calendar year.
    int cycle = 0, seasonYear = 0;
    // This test writes no settings and both variables start at 0, so the 11 (1 * 10 + 1) can only
    // come from the defaults.
    GetSeasonSettings(cycle, seasonYear);
    EXPECT_EQ(cycle * 10 + seasonYear, 11);
    EXPECT_EQ(CalculateSeason(SysUtils::EncodeDate(2019, 11, 2)), 2019);
}

TEST_F(Seasons, SettingsAreTheClientsOrProgramWideUnderWendmoor)
{
    Settings(3, 7, 0);
    // Program-wide settings are written by administrators only.
    ConfigFiler::SetConfigUserName(QStringLiteral("Admin"), true);
    Settings(4, 10, 1);
    int cycle = 0, seasonYear = 0;
    // Month and season year are packed into one number, month * 10 + season year: 70 is month 7
    // with 0, 101 is month 10 with 1. Location 4 is already filled here, but does not count until
    // the company flag is set.
    GetSeasonSettings(cycle, seasonYear);
    EXPECT_EQ(cycle * 10 + seasonYear, 70);
    Version::SetCompanyFlag("wendmoor", true);
    GetSeasonSettings(cycle, seasonYear);
    EXPECT_EQ(cycle * 10 + seasonYear, 101);
    // 1 September lies before the October start, so the season began in 2019 and, with season year
    // 1, bears that year. The client's 7 and 0 would give 2021.
    EXPECT_EQ(CalculateSeason(SysUtils::EncodeDate(2020, 9, 1)), 2019);
}

TEST_F(Seasons, PerennialBlocksSeasonsOfUseAndChecks)
{
    EXPECT_TRUE(IsPerennialCropID(CF::CropShiraz));
    EXPECT_FALSE(IsPerennialCropID(CF::CropWheat));
    EXPECT_FALSE(IsPerennialCropID(-1));
    EXPECT_FALSE(IsPerennialCropID(999));

    Exec(QStringLiteral("UPDATE PerennialCrops SET CropYear = '2010', RetiredYear = '2015'"));
    int first = -1, last = -1;
    // The last argument picks the source: true takes the configured CropYear and RetiredYear,
    // false looks at what was recorded on the block. Both years are compared at once as 2010 *
    // 10000 + 2015.
    GetMaxYearOfUseForPerennial(CF::PerennialBlock, first, last, true);
    EXPECT_EQ(first * 10000 + last, 20102015);
    // From its use: records on the block's crops in 2023 (scaled below) and 2024, and a noted summary in 2021.
    Exec(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, Area, PerennialID, Notes) "
                        "VALUES (1, 13, '2021', 'A', 7, 15, 1, 'pruned late')"));
    Exec(QStringLiteral("INSERT INTO SapRecs (ClientID, JobNo, PdkID, [Year], CropCode) VALUES (1, 91, 13, '2023', "
                        "'A')"));
    GetMaxYearOfUseForPerennial(CF::PerennialBlock, first, last, false);
    EXPECT_EQ(first, 2021);
    EXPECT_EQ(last, 2023);
    Exec(QStringLiteral("INSERT INTO IrriRecs (ClientID, JobNo, PdkID, [Year], CropCode, PABRID) VALUES (1, 92, 13, "
                        "'2024', 'A', 0)"));
    GetMaxYearOfUseForPerennial(CF::PerennialBlock, first, last, false);
    EXPECT_EQ(last, 2024);

    // Both ends of 2010 to 2015 are allowed, and the years just outside are refused with one
    // message. A season that is empty or not a number passes without a message, so true does not
    // mean that the text is a valid year.
    const struct {
        const char *season;
        bool valid;
        int messages;
    } cases[] = {{"2009", false, 1}, {"2016", false, 1}, {"2010", true, 0}, {"2015", true, 0},
                 {"abc", true, 0},   {"", true, 0}};
    for (const auto &c : cases) {
        Shell.Messages.clear();
        EXPECT_EQ(ValidateSeasonForPerennialCrop(CF::PerennialBlock, QLatin1String(c.season), true), c.valid)
            << c.season;
        EXPECT_EQ(Shell.Messages.size(), c.messages) << c.season;
    }
    Shell.Messages.clear();
    ValidateSeasonForPerennialCrop(CF::PerennialBlock, QStringLiteral("2009"), true);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Please Note"));
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(
        QStringLiteral("The Perennial crop assigned to these activities has been configured with a Season Established "
                       "value of ... \n\n2010\n\nYou are attempting")));
    EXPECT_TRUE(Shell.Messages[0].Text.endsWith(QStringLiteral(
        "\n\nPlease adjust your settings for this Perennial crop via the Configuration / Farms and Paddock List menu "
        "option before proceeding.")));
    Shell.Messages.clear();
    // The last argument governs the message only; the season is refused all the same.
    EXPECT_FALSE(ValidateSeasonForPerennialCrop(CF::PerennialBlock, QStringLiteral("2016"), false));
    EXPECT_TRUE(Shell.Messages.isEmpty());
    // A paddock's blocks: the first that refuses stops the check.
    Exec(QStringLiteral("INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, CropYear, RetiredYear) VALUES (9001, 1, 13, "
                        "7, '2012', '')"));
    Shell.Messages.clear();
    // 2013 suits both blocks, the second having no retirement year. 2011 suits the first, which
    // starts in 2010, but not the second, which starts in 2012.
    EXPECT_TRUE(ValidateSeasonForPaddockPerennials(CF::PdkVines, QStringLiteral("2013"), true));
    EXPECT_FALSE(ValidateSeasonForPaddockPerennials(CF::PdkVines, QStringLiteral("2011"), true));
    EXPECT_EQ(Shell.Messages.size(), 1); // the second block's
    Shell.Messages.clear();
    // Both refuse 2009; the check stops at the first.
    EXPECT_FALSE(ValidateSeasonForPaddockPerennials(CF::PdkVines, QStringLiteral("2009"), true));
    EXPECT_EQ(Shell.Messages.size(), 1);
    // After the update above any block it covered would refuse 1900, so true means that this
    // paddock has no block to ask.
    EXPECT_TRUE(ValidateSeasonForPaddockPerennials(CF::PdkTop, QStringLiteral("1900"), true));
}

TEST_F(Seasons, CropSummaryLookups)
{
    QVariant value;
    // The condition may come with or without WHERE, as the next call shows. The last argument is
    // the result when there is no value to return: -1 for a paddock without a summary, -2 for the
    // missing variety.
    GetCropStatsValue(QStringLiteral("Area"), PABR::NoPABRID, QStringLiteral("(PdkID = 10) AND (CropCode = 'B')"),
                      value, -1);
    EXPECT_EQ(value.toDouble(), 30.0);
    GetCropStatsValue(QStringLiteral("Area"), CF::BudgetID, QStringLiteral("WHERE (PdkID = 10)"), value, -1);
    EXPECT_EQ(value.toDouble(), 60.0);
    GetCropStatsValue(QStringLiteral("Area"), CF::RecommendationID, QStringLiteral("(PdkID = 99)"), value, -1);
    EXPECT_EQ(value.toInt(), -1);
    GetCropStatsValue(QStringLiteral("VarietyID"), 0, QStringLiteral("(PdkID = 10) AND (CropCode = 'B')"), value, -2);
    EXPECT_EQ(value.toInt(), -2);

    EXPECT_TRUE(PaddockYearHasCropStats(CF::PdkCreek, QStringLiteral("2024")));
    EXPECT_FALSE(PaddockYearHasCropStats(CF::PdkHill, QStringLiteral("2024")));
    // PaddockYearHasCropStats takes no PABR argument but follows this shared context. Once it
    // points to the budget, Creek no longer has a summary for 2024, while Top has one.
    PABR::Context() = {3, CF::BudgetID, 0, false};
    EXPECT_FALSE(PaddockYearHasCropStats(CF::PdkCreek, QStringLiteral("2024")));
    EXPECT_TRUE(PaddockYearHasCropStats(CF::PdkTop, QStringLiteral("2024")));
}

} // namespace
