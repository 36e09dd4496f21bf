#pragma once
// The master crop of a viticulture-only dataset (CropID -999): the row whose configuration every grape crop
// receives. Only the row itself is kept here so far; copying its configuration to the grape crops joins with the
// vineyard screens.

#include <QString>

namespace ViticultureOnly {

// The master crop's name; "Grapes" unless a grape crop is already called so.
extern QString MasterCropName;
inline constexpr int kMasterCropID = -999;

// In a viticulture-only dataset and for an administrator: settles the master crop's name (stored in the settings
// store, location 6, "VitOnlyMasterCrop") and writes the master crop row. Errors propagate.
void VitiVerifyMasterCrop();
inline void EnsureVitOnlyMasterCrop()
{
    VitiVerifyMasterCrop();
}

} // namespace ViticultureOnly
