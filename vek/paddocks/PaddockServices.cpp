#include "vek/paddocks/PaddockServices.h"

#include "vek/base/Registry.h"
#include "vek/paddocks/MgmtGroups.h"

namespace PaddockServices {

bool ShowManagementGroups(TAreaList *Areas, const QString &Year)
{
    const auto &show = Registry::Entry<TShowManagementGroupsHook>();
    return show ? show(Areas, Year) : PdkGroups::ShowManagementGroups(Areas, Year);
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
