// The cropped area summaries' work table on the cropping fixture with the budget of the new season: the four actual
// seasons and the budget row by row (two crops of one paddock, "Out of Crop" rows at the whole arable area, the
// out-of-crop total of the budget season only), the percentages of each season and of each season and farm (a
// farm named with both quote kinds, a season total of 0 left empty), and the listings' crosstab columns.
#include "vek/reports/AreaSummaries.h"

#include "tests/support/TestSupport.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"

#include <gtest/gtest.h>

namespace {

using namespace CroppingFixture;

const QString Hostile = QStringLiteral("O'Brien \"North\"");

class AreaSummariesTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        TestSupport::PinFormatSettings();
        CroppingFixture::BuildWithSettingsIn({2, 3, 4});
        CroppingFixture::AddGraphData();
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE CropNames SET CropType = 'Cereal' WHERE CropID <> :C"),
                             {{QStringLiteral("C"), CropShiraz}});
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE Farms SET Farm = :N WHERE FarmID = :F"),
                             {{QStringLiteral("N"), Hostile}, {QStringLiteral("F"), FarmNorth}});
    }
    // The work table's rows of a season key in the fill's order: farm, crop type, crop, variety, area, percentage.
    static QStringList Rows(const QString &Key)
    {
        QStringList rows;
        auto q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT Farm, CropType, CropName, Variety, Area, [Percentage] FROM AreaSummaryReport "
                           "WHERE Season = :S"),
            {{QStringLiteral("S"), Key}}, dbUtil::CurrentWorkAlias);
        for (; !q->Eof(); q->Next()) {
            QStringList row;
            for (int i = 0; i < 5; ++i)
                row << q->Field(i)->AsString();
            row << (q->Field(5)->IsNull() ? QStringLiteral("-") : QString::number(q->Field(5)->AsFloat(), 'f', 2));
            rows << row.join(u'|');
        }
        return rows;
    }
};

TEST_F(AreaSummariesTest, TheFillListsEachCurrentPaddocksCropsOrItsAreaOutOfCrop)
{
    const AreaSummaries::TFill fill = AreaSummaries::FillAreaSummaryTable(2020, 2024, BudgetID);
    EXPECT_EQ(fill.SeasonKeys, (QStringList{"xxA2020", "xxA2021", "xxA2022", "xxA2023", "xxB2024"}));
    // The budget crops only Top: the other current paddocks' arable areas, 50 + 25 + 40 + 0 + 18.
    EXPECT_DOUBLE_EQ(fill.OutOfCrop, 133);
    // By farm, then paddock: Top (10) with two crops, Creek (11), Fallow (16), Sold (17); Office; Vines.
    const QString n = Hostile;
    EXPECT_EQ(Rows(QStringLiteral("xxA2023")),
              (QStringList{n + "|Cereal|Wheat|Mace|60|-", n + "|Cereal|Barley||30|-", n + "|Cereal|Wheat|Mace|40|-",
                           n + "|Out of Crop| | |25|-", n + "|Out of Crop| | |40|-", "Overheads|Out of Crop| | |0|-",
                           "South||Shiraz|Clone 1654|15|-"}));
    EXPECT_EQ(Rows(QStringLiteral("xxA2021")).size(), 6);
    EXPECT_EQ(Rows(QStringLiteral("xxA2021")).value(0), n + "|Out of Crop| | |90|-");
    EXPECT_EQ(Rows(QStringLiteral("xxB2024")),
              (QStringList{n + "|Cereal|Wheat||60|-", n + "|Out of Crop| | |50|-", n + "|Out of Crop| | |25|-",
                           n + "|Out of Crop| | |40|-", "Overheads|Out of Crop| | |0|-", "South|Out of Crop| | |18|-"}));
    // A second fill starts from an empty table.
    AreaSummaries::FillAreaSummaryTable(2020, 2024, BudgetID);
    EXPECT_EQ(Rows(QStringLiteral("xxA2023")).size(), 7);
}

TEST_F(AreaSummariesTest, PercentagesOfEachSeasonOrOfEachSeasonAndFarm)
{
    AreaSummaries::FillAreaSummaryTable(2020, 2024, BudgetID);
    // Grouped: the hostile farm's 2023 total 60 + 30 + 40 + 25 + 40 = 195; the overheads farm's 0 stays empty.
    AreaSummaries::UpdatePercentages(true);
    QStringList rows = Rows(QStringLiteral("xxA2023"));
    EXPECT_TRUE(rows.value(0).endsWith(QString::number(60 * 100.0 / 195, 'f', 2))) << rows.value(0).toStdString();
    EXPECT_TRUE(rows.value(5).endsWith(QStringLiteral("|-"))) << rows.value(5).toStdString();
    EXPECT_TRUE(rows.value(6).endsWith(QStringLiteral("|100.00"))) << rows.value(6).toStdString();
    // Not grouped: of the season's 210.
    AreaSummaries::UpdatePercentages(false);
    rows = Rows(QStringLiteral("xxA2023"));
    EXPECT_TRUE(rows.value(0).endsWith(QString::number(60 * 100.0 / 210, 'f', 2))) << rows.value(0).toStdString();
    EXPECT_TRUE(rows.value(6).endsWith(QString::number(15 * 100.0 / 210, 'f', 2))) << rows.value(6).toStdString();
}

TEST_F(AreaSummariesTest, TheListingsCrosstabHasAColumnPerSeasonKey)
{
    AreaSummaries::FillAreaSummaryTable(2020, 2024, BudgetID);
    for (const bool grouped : {true, false}) {
        SCOPED_TRACE(grouped);
        auto q = std::make_unique<TovQuery>();
        q->SetDatabaseName(dbUtil::CurrentWorkAlias);
        q->SetSQL(AreaSummaries::ListingSQL(false, grouped));
        q->Open();
        for (const char *key : {"xxA2020", "xxA2023", "xxB2024"})
            EXPECT_TRUE(q->FindField(QString::fromLatin1(key))) << key;
        // The out-of-crop line sums every paddock without a crop: 2021 all current paddocks, 90 + 50 + 25 + 40 + 18.
        double outOfCrop2021 = 0;
        int lines = 0;
        for (; !q->Eof(); q->Next(), ++lines)
            if (q->FieldByName(QStringLiteral("CropType"))->AsString() == QLatin1String("Out of Crop"))
                outOfCrop2021 += q->FieldByName(QStringLiteral("xxA2021"))->AsFloat();
        EXPECT_DOUBLE_EQ(outOfCrop2021, 223);
        // Grouped: per farm, wheat with and without its variety, barley, shiraz, out of crop; else across farms.
        EXPECT_EQ(lines, grouped ? 7 : 5);
    }
    AreaSummaries::EmptyWorkTable();
    EXPECT_TRUE(Rows(QStringLiteral("xxA2023")).isEmpty());
}

} // namespace
