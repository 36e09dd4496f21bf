#pragma once
// The split of a harvest job's delivered loads over the job's areas, kept while the job is entered in
// HarvRecsQtyPerAreaWork: one row per load (HarvQtyPerAreaKey) and area (PdkID, season and crop code run together).

#include <QString>

namespace PickHarvQtyPerArea {

// The area key of a row: the decimal PdkID, the season and the crop code, without separators.
QString AreaKey(int PdkID, const QString &Year, const QString &CropCode);
// The unrounded sum of the quantities of the load Key (every load when Key is not above 0) and of the area key
// (every area when it is empty); 0 when there are none.
double GetAllocatedQty(int Key, const QString &AreaKey);

} // namespace PickHarvQtyPerArea
