#pragma once
// The colours of the area page's map: selected whole paddocks and crops, selectable crops and un-cropped areas.
// They are Windows colour values (low byte red), kept per client in the settings store; painting converts them.

#include "lib/ovmapbase/MapStyle.h"

class TMapView;

struct TAreaMapColours {
    TMapColor SelectedPaddock = 16512;
    TMapColor SelectedCrop = 32768;
    TMapColor SelectableCrop = 8454143;
    TMapColor SelectableUnCropped = 8454016;
};

namespace AreaMapColours {

// The client's colours. The first use stores the defaults; the un-cropped colour is given its default once more
// for clients that stored colours before it existed.
TAreaMapColours LoadAreaMapColours();
void SaveAreaMapColours(const TAreaMapColours &Colours);
// The selectable and selected colours painted by the view.
void ApplyAreaMapColours(const TAreaMapColours &Colours, TMapView *View);

} // namespace AreaMapColours
