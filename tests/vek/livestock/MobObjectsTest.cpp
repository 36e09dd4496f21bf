// Mob objects: filling from a row by the columns it has, the two head counts, deep copies, the sex rule and valid
// record IDs.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "vek/animals/AnimalCodes.h"
#include "vek/livestock/LSMobObjects.h"

using namespace LSMobObjects;
using LivestockFixture::MobEwes;
using LivestockFixture::MobSteers;

namespace {

std::unique_ptr<TMobObj> Filled(const QString &Select, TDateTime AtDate = 0, TDateTime AtTime = 0)
{
    auto mob = std::make_unique<TMobObj>();
    mob->MapSymbol = QLatin1Char('Q');
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(Select, dbUtil::ooReRaise);
    FillMobObjFromDataset(*mob, *q, AtDate, AtTime);
    return mob;
}

} // namespace

TEST_F(TLivestockTest, FillingTakesTheColumnsTheRowHas)
{
    const TDateTime at = Day(11);
    // Group and NickName: NickName wins.
    EXPECT_EQ(Filled(QStringLiteral("SELECT ' Paddock ' AS [Group], ' Nick ' AS NickName"))->Group,
              QStringLiteral("Nick"));
    EXPECT_EQ(Filled(QStringLiteral("SELECT ' Paddock ' AS [Group]"))->Group, QStringLiteral("Paddock"));
    // MapSymbol missing, empty, given.
    EXPECT_EQ(Filled(QStringLiteral("SELECT 1 AS MobID"))->MapSymbol, QLatin1Char('Q'));
    EXPECT_EQ(Filled(QStringLiteral("SELECT '' AS MapSymbol"))->MapSymbol, QLatin1Char('5'));
    EXPECT_EQ(Filled(QStringLiteral("SELECT 'Tri' AS MapSymbol"))->MapSymbol, QLatin1Char('T'));
    // TheDate with and without TheTime.
    EXPECT_DOUBLE_EQ(
        Filled(QStringLiteral("SELECT TheDate, TheTime FROM LS_StkdPdks WHERE MobID = %1").arg(MobEwes), at, 0.5)
            ->DaysIn,
        10.5);
    EXPECT_DOUBLE_EQ(
        Filled(QStringLiteral("SELECT TheDate FROM LS_StkdPdks WHERE MobID = %1").arg(MobEwes), at, 0.5)->DaysIn, 10.5);
    EXPECT_DOUBLE_EQ(Filled(QStringLiteral("SELECT 1 AS MobID"), at)->DaysIn, 0);
    // A blank DSE falls back to the category's rating (1.5 for sheep, 1 for a category without one).
    EXPECT_DOUBLE_EQ(Filled(QStringLiteral("SELECT %1 AS MobID, '' AS DSE").arg(MobEwes))->DSE, 1.5);
    EXPECT_DOUBLE_EQ(Filled(QStringLiteral("SELECT %1 AS MobID, NULL AS DSE").arg(MobSteers))->DSE, 1);
    EXPECT_DOUBLE_EQ(Filled(QStringLiteral("SELECT %1 AS MobID, 2.25 AS DSE").arg(MobEwes))->DSE, 2.25);
}

TEST_F(TLivestockTest, AFilledMobFromTheStockingView)
{
    auto mob = Filled(QStringLiteral("SELECT * FROM ls_CurrentStkdPdks WHERE MobID = %1").arg(MobEwes), Day(2));
    EXPECT_EQ(mob->MobCode, QStringLiteral("F-22-002-01A"));
    EXPECT_EQ(mob->Pdk, QStringLiteral("*Yards*"));
    EXPECT_EQ(mob->PdkID, -1);
    EXPECT_EQ(mob->Tally, 50);
    EXPECT_EQ(mob->HeadStanding(), 50);
    EXPECT_EQ(mob->HeadInJob(), 50);
    EXPECT_EQ(mob->Sex, sexFemales);
    EXPECT_EQ(mob->SubCatID, QStringLiteral("A"));
    EXPECT_EQ(mob->SubCategory, QStringLiteral("Merino"));
    EXPECT_EQ(mob->LivestockType, 1);
    EXPECT_TRUE(mob->Current);
    EXPECT_TRUE(mob->LinkToAccounts);
    EXPECT_FALSE(mob->NoAttributeTracking);
    EXPECT_FALSE(mob->Marked);
    EXPECT_DOUBLE_EQ(mob->DaysIn, 1);
}

TEST_F(TLivestockTest, HeadCountsWeightsAndDeepCopies)
{
    TMobObj mob;
    mob.Tally = 40;
    mob.TotalWeight = 900;
    mob.TotalCost = 300;
    EXPECT_EQ(mob.GetAverageWeight(), 0); // OriginalTally 0
    mob.OriginalTally = 30;
    EXPECT_DOUBLE_EQ(mob.GetAverageWeight(), 30);
    EXPECT_DOUBLE_EQ(mob.GetCostPerHead(), 10);
    EXPECT_EQ(mob.HeadStanding(), 40);
    EXPECT_EQ(mob.HeadInJob(), 30);
    mob.MobCode = QStringLiteral("A");
    auto sub = std::make_unique<TMobObj>();
    sub->MobCode = QStringLiteral("Sub");
    mob.SubMobs->Add(std::move(sub));
    std::unique_ptr<TMobObj> copy = CopyMobObject(mob);
    ASSERT_EQ(copy->SubMobs->Count(), 1);
    EXPECT_NE(copy->SubMobs->Items(0), mob.SubMobs->Items(0));
    mob.SubMobs->Items(0)->MobCode = QStringLiteral("Changed");
    EXPECT_EQ(copy->SubMobs->Items(0)->MobCode, QStringLiteral("Sub"));
    EXPECT_EQ(copy->MobCode, QStringLiteral("A"));
    EXPECT_EQ(copy->OriginalTally, 30);
    TCatObj cat;
    cat.SubCatID = QStringLiteral("B");
    cat.ADG = 0.2;
    EXPECT_EQ(CopyCatObject(cat)->SubCatID, QStringLiteral("B"));
}

TEST_F(TLivestockTest, SexCodesAndValidRecordIDs)
{
    const struct {
        TSexType Filter;
        bool Default;
        const char *Code;
        bool Matches;
    } sexes[] = {{sexFemales, false, "X", false}, {sexFemales, true, "X", true}, {sexAll, false, "M", true},
                 {sexAll, false, "X", false},     {sexMales, false, "M", true},  {sexMales, false, "F", false},
                 {sexNeuters, false, "N", true},  {sexAll, true, "U", true}};
    for (const auto &s : sexes)
        EXPECT_EQ(SexMatches(s.Filter, s.Default, QLatin1String(s.Code)), s.Matches) << s.Filter << s.Code;
    TMobObj mob;
    const struct {
        TSexType Sex;
        const char *Code;
    } codes[] = {{sexAll, "X"}, {sexMales, "M"}, {sexFemales, "F"}, {sexNeuters, "N"}};
    for (const auto &c : codes) {
        mob.Sex = c.Sex;
        EXPECT_EQ(mob.GetSexFromSexType(), QLatin1String(c.Code));
    }
    mob.Sex = sexUnknown;
    try {
        mob.GetSexFromSexType();
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TMobObj.GetSexFromSexType() - Unknown Sex Type code"));
    }
    for (int id : {1, -1000, 123456})
        EXPECT_TRUE(LSJobServices::IsValidRecordID(id)) << id;
    for (int id : {0, -1, -999})
        EXPECT_FALSE(LSJobServices::IsValidRecordID(id)) << id;
}

// The register's sex filter and the mob pages' are one type: a value passes between them unchanged.
TEST(MobSexType, TheRegisterAndTheMobPagesShareOneSexType)
{
    for (TSexType sex : {TSexType::sexMales, TSexType::sexFemales, TSexType::sexNeuters}) {
        const QString code = AnimalCodes::SexTypeToCode(sex);
        EXPECT_EQ(SexTypeOfCode(code), sex) << code.toStdString();
        EXPECT_TRUE(SexMatches(sex, false, code)) << code.toStdString();
    }
    EXPECT_EQ(SexTypeOfCode(AnimalCodes::SexTypeToCode(sexAll)), sexAll);
}
