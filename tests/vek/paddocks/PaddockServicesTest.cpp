// Paddock services of the area page: the screens reached through hooks are the installed ones; the farms and
// paddocks list changes nothing until one is installed.
#include "tests/vek/support/VekDataFixture.h"

#include "vek/paddocks/PaddockServices.h"
#include "vek/records/AreaInfo.h"
#include "vek/base/Registry.h"

namespace {

class PaddockServicesTest : public TVekDataFixture {};

TEST_F(PaddockServicesTest, ScreensThroughHooks)
{
    TAreaList areas;
    EXPECT_FALSE(PaddockServices::ShowFarmsAndPaddocksList(-1));
    QStringList calls;
    Registry::Entry<PaddockServices::TShowManagementGroupsHook>() = [&](TAreaList *list, const QString &year) {
        calls << QStringLiteral("groups %1 %2").arg(list == &areas).arg(year);
        return true;
    };
    Registry::Entry<PaddockServices::TShowFarmsAndPaddocksListHook>() = [&](int pdk) {
        calls << QStringLiteral("paddocks %1").arg(pdk);
        return false;
    };
    EXPECT_TRUE(PaddockServices::ShowManagementGroups(&areas, QStringLiteral("2024")));
    EXPECT_FALSE(PaddockServices::ShowFarmsAndPaddocksList(12));
    EXPECT_EQ(calls, (QStringList{"groups 1 2024", "paddocks 12"}));
    Registry::Entry<PaddockServices::TShowManagementGroupsHook>() = nullptr;
    Registry::Entry<PaddockServices::TShowFarmsAndPaddocksListHook>() = nullptr;
}

} // namespace
