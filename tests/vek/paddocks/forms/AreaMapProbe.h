#pragma once
// What the Map tab's tests read of its map view, kept apart from the area page's header: the page's grid header
// and the map view's header declare clashing names.

#include <QList>
#include <QPoint>

#include "tests/vek/support/MapSquare.h"

class QWidget;
class TMapObject;
class TMapView;

namespace AreaMapProbe {

QList<TMapObject *> Selectable(const TMapView *View);
void ClearSelectable(TMapView *View);
QWidget *Widget(TMapView *View);
// The view shows the 0.001-degree pixel grid from 150 E, 30 S, one degree-thousandth a pixel, and repaints.
void ShowPixelGrid(TMapView *View);
// The device point of a map point.
QPoint Device(TMapView *View, double X, double Y);
// The view is read-only, and so is the map it shows (false without a map).
bool ReadOnly(const TMapView *View);
bool MapReadOnly(const TMapView *View);

} // namespace AreaMapProbe
