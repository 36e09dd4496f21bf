// Paddock services of the area page: a planting's growth stage is stored with its day; the screens reached
// through hooks are the installed ones; the farms and paddocks list changes nothing until one is installed.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/paddocks/PaddockServices.h"
#include "vek/records/AreaInfo.h"

namespace CF = CroppingFixture;

namespace {

class PaddockServicesTest : public TVekDataFixture {};

TEST_F(PaddockServicesTest, GrowthStageOfAPlanting)
{
    CF::Build();
    Exec(QStringLiteral("INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, VarietyID, GrowthID) VALUES "
                        "(2, 1, %1, %2, %3, 3)")
             .arg(CF::PdkVines)
             .arg(CF::CropShiraz)
             .arg(CF::VarietyShiraz));
    PaddockServices::SetPerennialGrowthStage(CF::PerennialBlock, 17, SysUtils::EncodeDate(2024, 10, 3));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GrowthID FROM PerennialCrops WHERE AutoRecID = %1").arg(CF::PerennialBlock)),
              QStringLiteral("17"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Format(GrowthIDLastUpdated, 'yyyy-mm-dd') FROM PerennialCrops WHERE "
                                    "AutoRecID = %1")
                         .arg(CF::PerennialBlock)),
              QStringLiteral("2024-10-03"));
    // The other planting keeps its stage.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GrowthID FROM PerennialCrops WHERE AutoRecID = 2")), QStringLiteral("3"));
}

TEST_F(PaddockServicesTest, ScreensThroughHooks)
{
    TAreaList areas;
    EXPECT_FALSE(PaddockServices::ShowFarmsAndPaddocksList(-1));
    QStringList calls;
    PaddockServices::SetShowManagementGroupsHook([&](TAreaList *list, const QString &year) {
        calls << QStringLiteral("groups %1 %2").arg(list == &areas).arg(year);
        return true;
    });
    PaddockServices::SetShowFarmsAndPaddocksListHook([&](int pdk) {
        calls << QStringLiteral("paddocks %1").arg(pdk);
        return false;
    });
    EXPECT_TRUE(PaddockServices::ShowManagementGroups(&areas, QStringLiteral("2024")));
    EXPECT_FALSE(PaddockServices::ShowFarmsAndPaddocksList(12));
    EXPECT_EQ(calls, (QStringList{"groups 1 2024", "paddocks 12"}));
    PaddockServices::SetShowManagementGroupsHook(nullptr);
    PaddockServices::SetShowFarmsAndPaddocksListHook(nullptr);
}

} // namespace
