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
    return View;
}

void ShowPixelGrid(TMapView *View)
{
    View->ForceLinearProjection = true;
    View->SetMapWindow(150, -30, 150 + View->width() * 0.001, -30 - View->height() * 0.001);
    View->InvalidateMap();
}

QPoint Device(TMapView *View, double X, double Y)
{
    TPoint p;
    View->MapLPtoDP(X, Y, p);
    return {p.X, p.Y};
}

TMapObject *Square(TMapLayer *Layer, int Left)
{
    auto *object = new TMapObject(Layer, 1);
    for (const auto &[x, y] :
         {std::pair(Left, 20), std::pair(Left + 60, 20), std::pair(Left + 60, 80), std::pair(Left, 80)})
        TMapPoint::Create(object, 150 + x * 0.001, -30 - y * 0.001, 0);
    TMapObjectStyle style = object->Style();
    style.stFillColor = 0xFFFFFF;
    style.stFillStyle = mfSolid;
    object->SetStyle(style);
    return object;
}

} // namespace AreaMapProbe
