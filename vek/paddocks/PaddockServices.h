#pragma once
// Paddock services the area page calls: the management groups screen and the farms and paddocks list open through
// hooks (tests install their own; without one the groups screen is shown, while the list shows nothing until its
// screen exists), and the growth stage of a perennial planting is stored here.

#include "platform/rtl/SysUtils.h"

#include <QString>

#include <functional>

class TAreaList;

namespace PaddockServices {

// The management groups screen for the areas and season; true when groups changed.
using TShowManagementGroupsHook = std::function<bool(TAreaList *Areas, const QString &Year)>;
void SetShowManagementGroupsHook(TShowManagementGroupsHook Hook);
bool ShowManagementGroups(TAreaList *Areas, const QString &Year);

// The farms and paddocks list, opened on a paddock (-1 none); true when something changed.
using TShowFarmsAndPaddocksListHook = std::function<bool(int PdkID)>;
void SetShowFarmsAndPaddocksListHook(TShowFarmsAndPaddocksListHook Hook);
bool ShowFarmsAndPaddocksList(int PdkID);

// The planting's growth stage and the day it was set.
void SetPerennialGrowthStage(int PerennialID, int GrowthID, TDateTime Date);

} // namespace PaddockServices
