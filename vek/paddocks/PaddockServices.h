#pragma once
// Paddock services the area page calls: the management groups screen and the farms and paddocks list open through
// hooks (tests install their own; without one the groups screen the paddocks screens registered is shown, while the
// list shows nothing until its screen exists).

#include <QString>

#include <functional>

class TAreaList;

namespace PaddockServices {

// What the paddocks screens put here at start-up (PaddocksForms::Register): the groups screen shown when no hook
// is set; unset, nothing is shown and no group changes.
struct TPaddockScreens {
    std::function<bool(TAreaList *Areas, const QString &Year)> ShowManagementGroups;
};

// The management groups screen for the areas and season; true when groups changed.
using TShowManagementGroupsHook = std::function<bool(TAreaList *Areas, const QString &Year)>;
void SetShowManagementGroupsHook(TShowManagementGroupsHook Hook);
bool ShowManagementGroups(TAreaList *Areas, const QString &Year);

// The farms and paddocks list, opened on a paddock (-1 none); true when something changed.
using TShowFarmsAndPaddocksListHook = std::function<bool(int PdkID)>;
void SetShowFarmsAndPaddocksListHook(TShowFarmsAndPaddocksListHook Hook);
bool ShowFarmsAndPaddocksList(int PdkID);

// The assignment of a map object (by its ID) to a paddock: the map's paddock selection dialog; true when a link
// was made or removed. Without a hook nothing is assigned.
using TPickPaddockForMapObjectHook = std::function<bool(int ObjectID)>;
void SetPickPaddockForMapObjectHook(TPickPaddockForMapObjectHook Hook);
bool PickPaddockForMapObject(int ObjectID);

} // namespace PaddockServices
