// The seed lines of sowing jobs: the next line number of a paddock-season's crop and variety, and the copy of a
// job's lines between the client and the work database (once per target job, nothing for job 0, an unknown
// database reported).
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/db/dbUtil.h"
#include "vek/entry/dbDirect.h"

namespace CF = CroppingFixture;

namespace {

class SeedLinesTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::Build();
        // The fixture's sowing (paddock Top, 2024, wheat) gets its variety; lines 2 and 3 join line 1.
        Exec(QStringLiteral("UPDATE CropRecs SET VarietyId = %1 WHERE JobNo = %2")
                 .arg(CF::VarietyMace)
                 .arg(CF::JobSowing));
        for (int line : {2, 3})
            Exec(QStringLiteral("INSERT INTO SeedRecs (ClientID, JobNo, [LineNo], Area, CropId, VarietyId, PdkID) "
                                "VALUES (1, %1, %2, 5, %3, %4, %5)")
                     .arg(CF::JobSowing)
                     .arg(line)
                     .arg(CF::CropWheat)
                     .arg(CF::VarietyMace)
                     .arg(CF::PdkTop));
    }
};

TEST_F(SeedLinesTest, NextLineNumberOfAPaddockSeasonsCropAndVariety)
{
    const struct {
        int pdk;
        const char *season;
        int crop, variety;
        const char *next;
    } cases[] = {
        {CF::PdkTop, "2024", CF::CropWheat, CF::VarietyMace, "4"},
        {CF::PdkTop, "2023", CF::CropWheat, CF::VarietyMace, "1"}, // another season
        {CF::PdkTop, "2024", CF::CropWheat, 0, "1"},               // another variety
        {CF::PdkCreek, "2024", CF::CropWheat, CF::VarietyMace, "1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dbDirect::GetNextSeedLineNo(c.pdk, QString::fromLatin1(c.season), c.crop, c.variety),
                  QString::fromLatin1(c.next))
            << c.pdk << " " << c.season << " " << c.variety;
    // A season typed with argument markers is matched as it stands.
    Exec(QStringLiteral("UPDATE CropRecs SET [Year] = '%3%4' WHERE JobNo = ") + QString::number(CF::JobSowing));
    EXPECT_EQ(dbDirect::GetNextSeedLineNo(CF::PdkTop, QStringLiteral("%3%4"), CF::CropWheat, CF::VarietyMace),
              QStringLiteral("4"));
}

TEST_F(SeedLinesTest, CopiesOnceBetweenTheDatabasesAndReportsAnUnknownOne)
{
    const QString data = dbUtil::CurrentDataAlias, work = dbUtil::CurrentWorkAlias;
    // Into the work table under the same job, the paddock left alone.
    dbDirect::CopySeedRecs(QString(), work, CF::JobSowing, -1, CF::JobSowing);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT JobNo, [LineNo], PdkID FROM SeedRecsWork ORDER BY [LineNo]"), true),
              (QStringList{"3|1|-", "3|2|10", "3|3|10"}));
    // A target job that has lines keeps them.
    dbDirect::CopySeedRecs(data, work, CF::JobSowing, -1, CF::JobSowing);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM SeedRecsWork"), QStringLiteral("VekWorkLocal")), "3");
    // Back into the client database under another job and paddock, each line a record of its own.
    dbDirect::CopySeedRecs(work, data, CF::JobSowing, CF::PdkCreek, 900);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT [LineNo], PdkID FROM SeedRecs WHERE JobNo = 900 ORDER BY [LineNo]")),
              (QStringList{"1|11", "2|11", "3|11"}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM SeedRecs WHERE URI IN (SELECT URI FROM SeedRecs WHERE "
                                    "JobNo = 900)")),
              "3");
    // Job 0 on either side copies nothing.
    dbDirect::CopySeedRecs(data, data, 0, -1, 901);
    dbDirect::CopySeedRecs(data, data, CF::JobSowing, -1, 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM SeedRecs WHERE JobNo IN (0, 901)")), "0");
    // An unknown database is reported and copies nothing.
    dbDirect::CopySeedRecs(QStringLiteral("Elsewhere"), data, CF::JobSowing, -1, 902);
    ASSERT_EQ(Shell.TrapTexts().size(), 1);
    EXPECT_TRUE(Shell.TrapTexts().first().contains(QStringLiteral("Unsupported Database Name \"Elsewhere\"")))
        << Shell.TrapTexts().first().toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM SeedRecs WHERE JobNo = 902")), "0");
}

} // namespace

namespace {

TEST(SeedCodePattern, LettersDigitsAndLength)
{
    const struct {
        const char *text, *pattern;
        bool matches;
    } cases[] = {
        {"AB12", "AA99", true},
        {"ab12", "AA99", true},
        {"A112", "AA99", false},
        {"AB1x", "AA99", false},
        {"AB12XYZ", "AA99", true},
        {"AB1", "AA99", false},
        {"", "999", false},
        {"123", "999", true},
        {"B1234", "A9999", true},
        {"B1234C", "A9999A", true},
        {"B12345", "A9999A", false},
        {"AB12CDE34F", "AA99AAA99A", true},
        {"AB12CD334F", "AA99AAA99A", false},
        {"anything", "", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dbDirect::MatchesCodePattern(QLatin1String(c.text), QLatin1String(c.pattern)), c.matches)
            << c.text << " ~ " << c.pattern;
}

TEST_F(SeedLinesTest, PaymentTypeFillsOfferCurrentItemsByName)
{
    ExecValues(
        QStringLiteral("INSERT INTO PaymentTypes (PaymentTypeID, PaymentType, IsCurrent) VALUES (5, 'Per Tonne', "
                       "True), (6, 'Old', False), (7, 'Flat', True)"));
    ExecValues(QStringLiteral("INSERT INTO CropBasePaymentTypes (BasePaymentTypeID, BasePaymentType, IsCurrent) VALUES "
                              "(3, 'Pool', True), (4, 'Gone', False)"));
    QList<dbDirect::TListItem> items{{QStringLiteral("stale"), 1}};
    dbDirect::FillPaymentTypes(items);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0).Text, QStringLiteral("Flat"));
    EXPECT_EQ(items.at(0).ID, 7);
    EXPECT_EQ(items.at(1).Text, QStringLiteral("Per Tonne"));
    EXPECT_EQ(items.at(1).ID, 5);
    dbDirect::FillBasePaymentTypes(items);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.at(0).Text, QStringLiteral("Pool"));
    EXPECT_EQ(items.at(0).ID, 3);
}

} // namespace
