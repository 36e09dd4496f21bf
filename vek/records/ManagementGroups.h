#pragma once
// Small services of the paddock records that other screens share: the areas of each management group (a named
// set of paddock-seasons), finding an area in an area list by its key.

#include <QString>

class TAreaInfo;
class TAreaList;
class TStringList;

namespace PadGlobals {

// The separator between a group's name and its number of areas in a management groups list item.
inline const QString ManagementGroupSeparator = QStringLiteral("!KRN!");

// Adds to the list, in GroupName order, one item "name!KRN!count" per group not yet in it (names compared without
// case), with a TAreaList of the group's areas as its object. PdkID -999 and an empty season mean any. The caller
// owns the list and its area lists (ClearManagementGroupsAreasList frees them). A null list raises.
void GetManagementGroupsAreasList(TStringList *List, int PdkID, const QString &Season);
// Frees every area list of the list and clears it; null is ignored.
void ClearManagementGroupsAreasList(TStringList *List);
// The first area whose PdkID in decimal followed by its Year and CropCode equals Key (any case); null when none.
// Without a list the job's area list is searched; raises when there is neither.
TAreaInfo *FindSameAreaObject(const QString &Key, TAreaList *List);

} // namespace PadGlobals
