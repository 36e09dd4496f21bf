/*
 * Forwards each call to a function held in the registry and returns false when none is set.
 */
#include "vek/paddocks/PaddockServices.h"

#include "vek/base/Registry.h"

namespace PaddockServices {

bool ShowManagementGroups(TAreaList *Areas, const QString &Year)
{
    // A hook takes precedence, and its answer is final: the registered screen is not tried after
    // it returns false.
    if (const auto &show = Registry::Entry<TShowManagementGroupsHook>())
        return show(Areas, Year);
    const auto &screen = Registry::Entry<TPaddockScreens>().ShowManagementGroups;
    return screen && screen(Areas, Year);
}

bool ShowFarmsAndPaddocksList(int PdkID)
{
    const auto &show = Registry::Entry<TShowFarmsAndPaddocksListHook>();
    return show ? show(PdkID) : false;
}

bool PickPaddockForMapObject(int ObjectID)
{
    const auto &pick = Registry::Entry<TPickPaddockForMapObjectHook>();
    return pick && pick(ObjectID);
}

} // namespace PaddockServices
