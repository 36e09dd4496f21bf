#pragma once
// Paddock services the area page calls: the management groups screen and the farms and paddocks list open through
// registry entries (tests install their own; without one the groups screen the paddocks screens registered is
// shown, while the list shows nothing until its screen exists).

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
struct TShowManagementGroupsHook : std::function<bool(TAreaList *Areas, const QString &Year)> {
    using std::function<bool(TAreaList *Areas, const QString &Year)>::function;
};
bool ShowManagementGroups(TAreaList *Areas, const QString &Year);

// The farms and paddocks list, opened on a paddock (-1 none); true when something changed.
struct TShowFarmsAndPaddocksListHook : std::function<bool(int PdkID)> {
    using std::function<bool(int PdkID)>::function;
};
bool ShowFarmsAndPaddocksList(int PdkID);

// The assignment of a map object (by its ID) to a paddock: the map's paddock selection dialog; true when a link
// was made or removed. Without a hook nothing is assigned.
struct TPickPaddockForMapObjectHook : std::function<bool(int ObjectID)> {
    using std::function<bool(int ObjectID)>::function;
};
bool PickPaddockForMapObject(int ObjectID);

} // namespace PaddockServices
