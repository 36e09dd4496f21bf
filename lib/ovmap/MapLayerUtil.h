#pragma once
// A view saved as an image registered among the map's background images.

#include "lib/ovmapbase/MapLayerUtil.h"

class TMapView;

namespace MapUtil {

// Saves what View shows as an image file, registers it in Images and writes its ".vdm" file when asked; False
// when the dialog was cancelled. The file written is the one registered and named.
bool ExportScreenToBitmap(TMapView *View);

} // namespace MapUtil
