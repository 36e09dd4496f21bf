/*
 * Each function forwards to the map view it is given and keeps no state, so callers manage with a
 * forward-declared view.
 */
#include "tests/vek/paddocks/forms/AreaMapProbe.h"

#include "lib/ovmap/MapView.h"

namespace AreaMapProbe {

QList<TMapObject *> Selectable(const TMapView *View)
{
    return View->SelectableObjects;
}

void ClearSelectable(TMapView *View)
{
    View->SelectableObjects.clear();
}

QWidget *Widget(TMapView *View)
{
    // The conversion to the base class needs the full view class, which callers may lack.
    return View;
}

void ShowPixelGrid(TMapView *View)
{
    View->ForceLinearProjection = true;
    // Latitude falls down the screen, so the height is subtracted: a 400 by 300 view spans 150 to
    // 150.4 and -30 to -30.3. The size is read now, so lay the view out first.
    View->SetMapWindow(150, -30, 150 + View->width() * 0.001, -30 - View->height() * 0.001);
    View->InvalidateMap();
}

QPoint Device(TMapView *View, double X, double Y)
{
    TPoint p;
    View->MapLPtoDP(X, Y, p);
    return {p.X, p.Y};
}

bool ReadOnly(const TMapView *View)
{
    return View->GetReadOnly();
}

bool MapReadOnly(const TMapView *View)
{
    const TMap *map = View->GetDefaultMap();
    return map && map->ReadOnly();
}

} // namespace AreaMapProbe
