#pragma once
// Which paddock or perennial planting a map object stands for, and the link fields an assignment writes: the data
// side of the paddock selection dialog of the farm map and the area page's map.

#include <QString>

namespace MapPickPdk {

// What the object is assigned as; each kind has its link field in PdkStats or PerennialCrops.
enum TAssignKind : int { akPaddock, akArable, akPasture, akPerennial };
QString LinkField(TAssignKind Kind);

// The current paddock whose pasture link holds the object.
bool FindPastureForMapObjectID(int ObjectID, int &PdkID, int &DataLinkID);
// The current planting (any farm) whose link holds the object; 0 when none.
int FindPerennialLinkForMapObjectID(int ObjectID);

} // namespace MapPickPdk
