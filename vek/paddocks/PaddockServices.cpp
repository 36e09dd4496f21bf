#include "vek/paddocks/PaddockServices.h"

#include "vek/base/Registry.h"

namespace PaddockServices {

namespace {
TShowManagementGroupsHook &GroupsHook()
{
    static TShowManagementGroupsHook hook;
    return hook;
}
TShowFarmsAndPaddocksListHook &PaddocksHook()
{
    static TShowFarmsAndPaddocksListHook hook;
    return hook;
}
TPickPaddockForMapObjectHook &PickHook()
{
    static TPickPaddockForMapObjectHook hook;
    return hook;
}
} // namespace

void SetShowManagementGroupsHook(TShowManagementGroupsHook Hook)
{
    GroupsHook() = std::move(Hook);
}

bool ShowManagementGroups(TAreaList *Areas, const QString &Year)
{
    if (GroupsHook())
        return GroupsHook()(Areas, Year);
    const auto &screen = Registry::Entry<TPaddockScreens>().ShowManagementGroups;
    return screen && screen(Areas, Year);
}

void SetShowFarmsAndPaddocksListHook(TShowFarmsAndPaddocksListHook Hook)
{
    PaddocksHook() = std::move(Hook);
}

bool ShowFarmsAndPaddocksList(int PdkID)
{
    return PaddocksHook() ? PaddocksHook()(PdkID) : false;
}

void SetPickPaddockForMapObjectHook(TPickPaddockForMapObjectHook Hook)
{
    PickHook() = std::move(Hook);
}

bool PickPaddockForMapObject(int ObjectID)
{
    return PickHook() && PickHook()(ObjectID);
}

} // namespace PaddockServices
