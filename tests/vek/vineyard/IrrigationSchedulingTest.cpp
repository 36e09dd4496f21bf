// The scheduling window's data: the outline groups and their keys, the derived fields of a reading, the stages
// offered and the next-irrigation prediction from the block's own earlier reading.
#include "tests/vek/support/VekDataFixture.h"
#include "vek/vineyard/IrrigationScheduling.h"

using namespace IrrigationScheduling;
using namespace SysUtils;

namespace {

// Holds two paddocks with neighbouring ids whose names sort the other way round, Creek (1006)
// before Top Block (1005), so sorting by id and by name give different results.
class Scheduling : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // Kept for TearDown, because the settings changed on the next line are shared by the whole
        // process.
        m_format = FormatSettings();
        FormatSettings() = TFormatSettings::Australian();
        for (const char *sql : {"INSERT INTO PdkStats (PdkID, Pdk) VALUES (1005, 'Top Block')",
                                "INSERT INTO PdkStats (PdkID, Pdk) VALUES (1006, 'Creek')"})
            Exec(QLatin1String(sql));
    }
    void TearDown() override
    {
        FormatSettings() = m_format;
        TVekDataFixture::TearDown();
    }
    // The date is written month first: "3/5/2010" is 5 March. The used index is fixed at 1, so
    // Tension2 is the reading's effective tension.
    void Reading(int Job, int Pdk, const char *Year, const char *Crop, const char *Date, double Tension2)
    {
        Exec(QStringLiteral("INSERT INTO SoilMoistureRecs (JobNo, PdkID, [Year], CropCode, TheDate, TensionAtDepth2, "
                            "TensionUsedIndex) VALUES (%1, %2, '%3', '%4', #%5#, %6, 1)")
                 .arg(Job)
                 .arg(Pdk)
                 .arg(QLatin1String(Year), QLatin1String(Crop), QLatin1String(Date))
                 .arg(Tension2));
    }

private:
    TFormatSettings m_format;
};

} // namespace

TEST_F(Scheduling, TheOutlineGroupsByYearOrByPaddockWithSharedKeys)
{
    Reading(1, 1005, "2010", "A", "3/1/2010", 20);
    Reading(2, 1005, "2010", "A", "3/5/2010", 30);
    Reading(3, 1006, "2009", "A", "3/1/2009", 20);
    Reading(4, 1006, "2010", "A", "3/1/2010", 20);
    // Flattens the groups to strings so that one comparison covers content and order.
    const auto text = [](const QList<TReadingGroup> &Groups) {
        QStringList rows;
        for (const TReadingGroup &g : Groups)
            rows << QStringLiteral("%1|%2|%3").arg(g.Pdk).arg(g.PdkID).arg(g.Year);
        return rows;
    };
    // Four readings give three groups, as the two of paddock 1005 in 2010 fall together. Grouping
    // by year puts the newest year first and sorts by paddock name within it; grouping by paddock
    // sorts by name, then newest year first.
    EXPECT_EQ(text(ReadingGroups(soByYear)), (QStringList{"Creek|1006|2010", "Top Block|1005|2010", "Creek|1006|2009"}));
    EXPECT_EQ(text(ReadingGroups(soByPaddock)),
              (QStringList{"Creek|1006|2010", "Creek|1006|2009", "Top Block|1005|2010"}));
    // A value that is not one of the two groupings raises an error and does not fall back to a
    // default.
    EXPECT_THROW(ReadingGroups(1), Exception);
    // Paddock 1005 in 2010 and paddock 1006 in 2009 share the key.
    EXPECT_EQ(NodeKey(1005, QStringLiteral("2010")), 3015);
    // The key is the sum of paddock id and year: 1005 + 2010 and 1006 + 2009 are both 3015. It
    // therefore does not identify a group by itself.
    EXPECT_EQ(NodeKey(1006, QStringLiteral("2009")), 3015);
}

TEST_F(Scheduling, DerivedFieldsOfAReading)
{
    // Only lengths above 0 count, in the sum and in the divisor: (10 + 12) / 2 = 11. With none
    // left the result is 0 and not a division by zero, 31 / 3 is rounded to 10.33, and the -4 is
    // passed over.
    EXPECT_DOUBLE_EQ(AverageShootLength({10, 0, 12, 0, 0, 0, 0, 0, 0, 0}), 11);
    EXPECT_DOUBLE_EQ(AverageShootLength({0, 0}), 0);
    EXPECT_DOUBLE_EQ(AverageShootLength({10, 10, 11}), 10.33);
    EXPECT_DOUBLE_EQ(AverageShootLength({-4, 8}), 8);
    const TDateTime today = EncodeDate(2012, 6, 1);
    // Day and month are kept and the year replaced. 29 February becomes the 28th in a season
    // without a leap day and stays in 2012. A date of 0 takes day and month from today, so season
    // 2009 gives 1 June 2009.
    struct Case {
        TDateTime date;
        int season;
        TDateTime expected;
    } cases[] = {
        {EncodeDate(2010, 3, 15), 2011, EncodeDate(2011, 3, 15)},
        {EncodeDate(2008, 2, 29), 2011, EncodeDate(2011, 2, 28)},
        {EncodeDate(2008, 2, 29), 2012, EncodeDate(2012, 2, 29)},
        {0, 2009, EncodeDate(2009, 6, 1)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MoveDateToSeason(c.date, c.season, today), c.expected) << c.season;
    for (int stage : {4, 11, 13, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 37, 39, 40, 42, 44, 45, 46})
        EXPECT_FALSE(StageOffered(stage)) << stage;
    // Values that are no listed stage, such as -1 and 47, are offered too: the check excludes
    // certain numbers and does not ask for known ones.
    for (int stage : {-1, 1, 2, 12, 34, 35, 47})
        EXPECT_TRUE(StageOffered(stage)) << stage;
    EXPECT_EQ(AppearanceHint(3), QStringLiteral("Shoot tips dead."));
    // An unknown appearance number gives an empty hint and no error.
    EXPECT_EQ(AppearanceHint(7), QString());
}

TEST_F(Scheduling, TheNextIrrigationComesFromTheBlocksOwnDryingRate)
{
    // The block's readings: 30 kPa on 1 March, 50 kPa on 5 March 2010.
    Reading(1, 1005, "2010", "A", "3/1/2010", 30);
    // These two readings give the rate: 50 - 30 = 20 kPa over 4 days is 5 kPa a day.
    Reading(2, 1005, "2010", "A", "3/5/2010", 50);
    // Later and wetter readings of another block, another season and another crop of the same paddock.
    Reading(3, 1006, "2010", "A", "3/4/2010", 10);
    // Dated after 1 March, these rows would be picked as the previous reading if paddock, year or
    // crop were not compared, and the rate would change.
    Reading(4, 1005, "2009", "A", "3/4/2010", 45);
    Reading(5, 1005, "2010", "B", "3/4/2010", 5);
    TReading reading{1005, QStringLiteral("2010"), QStringLiteral("A"), 1, 50, EncodeDate(2010, 3, 5)};
    // The days are (threshold - tension) / rate. For 100 and 50 that is 50 / 5 = 10, so 15 March.
    // With tension 46 the rate is 16 / 4 = 4, and 10 / 4 = 2.5 goes to 2 while 14 / 4 = 3.5 goes
    // to 4. (5045 - 50) / 5 = 999 is still shown; 1000 is not.
    struct Case {
        const char *name;
        const char *threshold;
        double tension;
        TDateTime date;
        const char *days;
        const char *when;
    } cases[] = {
        {"rate 5 kPa a day", "100", 50, EncodeDate(2010, 3, 5), "10 days", "Mon. 15 Mar 2010"},
        {"2.5 days halves to even (rate 4)", "56", 46, EncodeDate(2010, 3, 5), "2 days", "Sun. 7 Mar 2010"},
        {"3.5 days halves to even (rate 4)", "60", 46, EncodeDate(2010, 3, 5), "4 days", "Tue. 9 Mar 2010"},
        {"no threshold", "", 50, EncodeDate(2010, 3, 5), "", ""},
        {"threshold not a number", "abc", 50, EncodeDate(2010, 3, 5), "", ""},
        {"threshold 0", "0", 50, EncodeDate(2010, 3, 5), "", ""},
        {"falling tension", "100", 20, EncodeDate(2010, 3, 5), "", ""},
        {"equal tension", "100", 30, EncodeDate(2010, 3, 5), "", ""},
        {"already past the threshold", "40", 50, EncodeDate(2010, 3, 5), "", ""},
        {"1000 days or more", "5050", 50, EncodeDate(2010, 3, 5), "", ""},
        {"999 days", "5045", 50, EncodeDate(2010, 3, 5), "999 days", "Wed. 28 Nov 2012"},
        // The older reading: the latest other reading of the block is later.
        {"an older reading", "100", 30, EncodeDate(2010, 3, 1), "", ""},
    };
    for (const Case &c : cases) {
        // The tension under test is passed in the reading, while the stored row of 5 March keeps
        // its 50.
        reading.Tension = c.tension;
        reading.TheDate = c.date;
        const TPrediction p = PredictNextIrrigation(QLatin1String(c.threshold), reading);
        // Days and date are filled together or left empty together.
        EXPECT_EQ(p.Days, QLatin1String(c.days)) << c.name;
        EXPECT_EQ(p.Date, QLatin1String(c.when)) << c.name;
    }
    // Without an earlier reading of the block: nothing.
    reading.PdkID = 1006;
    // Paddock 1006 has a single reading, the one of this very date, so there is no earlier one to
    // work out a rate from.
    reading.TheDate = EncodeDate(2010, 3, 4);
    EXPECT_EQ(PredictNextIrrigation(QStringLiteral("100"), reading).Days, QString());
}
