#pragma once
// The features of the open client dataset as the units read them: set by the main window's library at every option
// loading (ClientFeatures::SetClientSpecificFeatureFlags), read by the screens below it.

namespace ClientFeatures {

struct TClientFlags {
    bool VitOnly = false;
    bool Livestock = false;
    bool UseIAR = false;
    bool UsePrecisionMaps = true;
    bool UseHorticulture = false;
    bool UseCorvalume = false;
    bool HasCottonCrops = false;
};
// The flags of the open client (False before the first loading).
TClientFlags &ClientFlags();

} // namespace ClientFeatures
