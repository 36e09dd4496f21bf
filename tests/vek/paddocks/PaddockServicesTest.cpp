// Paddock services of the area page: the screens reached through hooks are the installed ones, the groups screen
// otherwise the registered one; the farms and paddocks list changes nothing until one is installed.
#include "tests/vek/support/VekDataFixture.h"

#include "vek/base/Registry.h"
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

// Without a hook the groups screen is the one the paddocks screens registered; with neither nothing is shown and
// no group changed. A hook comes first.
TEST_F(PaddockServicesTest, TheGroupsScreenIsTheHookElseTheRegisteredScreen)
{
    TAreaList areas;
    QStringList calls;
    auto &screens = Registry::Entry<PaddockServices::TPaddockScreens>();
    const auto saved = screens;
    const struct {
        const char *what;
        bool hook, registered;
        bool result;
        QStringList calls;
    } cases[] = {
        {"neither", false, false, false, {}},
        {"the registered screen", false, true, true, {"screen 1 2025"}},
        {"the hook before the screen", true, true, false, {"hook 1 2025"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        screens.ShowManagementGroups = nullptr;
        if (c.registered)
            screens.ShowManagementGroups = [&](TAreaList *list, const QString &year) {
                calls << QStringLiteral("screen %1 %2").arg(list == &areas).arg(year);
                return true;
            };
        Registry::Entry<PaddockServices::TShowManagementGroupsHook>() = nullptr;
        if (c.hook)
            Registry::Entry<PaddockServices::TShowManagementGroupsHook>() = [&](TAreaList *list, const QString &year) {
                calls << QStringLiteral("hook %1 %2").arg(list == &areas).arg(year);
                return false;
            };
        EXPECT_EQ(PaddockServices::ShowManagementGroups(&areas, QStringLiteral("2025")), c.result);
        EXPECT_EQ(calls, c.calls);
    }
    Registry::Entry<PaddockServices::TShowManagementGroupsHook>() = nullptr;
    screens = saved;
}

} // namespace
