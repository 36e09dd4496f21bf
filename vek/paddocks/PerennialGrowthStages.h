#pragma once
// The growth stages of the plantings: the phenology screen's work table filled from the plantings and its changed
// rows written back, and one planting's stage set directly (the area page).

#include "platform/rtl/SysUtils.h"

namespace CropPhenology {

// Refills the work table CropPhenologyWork with every planting of the client, none marked changed.
void FillWorkTable();
// Writes the stage and its day (time cut off) of every changed row back to its planting; an emptied stage or day
// is stored empty. Errors reach the caller.
void WriteBack();
// Every row of the crop in the work table gets the stage, observed on Date, and is marked changed.
void ApplyStageToCrop(int CropID, int GrowthID, TDateTime Date);
// The planting's growth stage and the day it was observed (time cut off); errors reach the caller.
void SetPerennialGrowthStage(int AutoRecID, int GrowthID, TDateTime Date);

} // namespace CropPhenology
