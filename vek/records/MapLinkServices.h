#pragma once
// The farm map as the records reach it, filled by the map's library at start-up (MapLinks::Register): the area of
// a link's map objects and the map links of a saved record's area. Without it the records see no map objects: no
// area to compare, no links saved.

#include <QString>

#include <functional>

class TAreaInfo;

namespace AreaInfo {

struct TMapLinkServices {
    // Square metres of the objects of the link the map manager holds.
    std::function<double(int DataLinkID)> DataLinkObjectsArea;
    std::function<bool(int RecsID, const TAreaInfo &Area)> CanSaveDataLink;
    std::function<void(int RecsID, int DataLinkID, const TAreaInfo &Area)> SaveMapDataLinks;
};

} // namespace AreaInfo
