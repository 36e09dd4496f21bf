#pragma once
// A white 60 x 60 square of the 0.001-degree grid from 150 E, 30 S (one degree-thousandth a pixel of a view showing
// that grid), Left thousandths east, 20 to 80 south: a map object with points for tests of map drawing and copying.

#include "lib/ovmapbase/MapStore.h"

#include <utility>

inline TMapObject *MapSquare(TMapLayer *Layer, int Left)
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
