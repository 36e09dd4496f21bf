#pragma once
// What the layer manager asks of its map view (the view's header and the grid's cannot meet in one file).

class TMapView;

namespace MapLayerManagerView {

bool ShiftDown(TMapView *View);
void UpdateLayersForUser(TMapView *View);
void ClearActiveLayer(TMapView *View);
void LayersChanged(TMapView *View);

} // namespace MapLayerManagerView
