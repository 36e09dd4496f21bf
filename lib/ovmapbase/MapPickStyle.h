#pragma once
// The style samples that the style editor, the legend and other windows draw.

#include "lib/ovmapbase/MapStyle.h"

class QPainter;
class QRect;

namespace MapPickStyle {

// Samples of a style for an object type in a rectangle of any canvas.
void DrawStyle(QPainter &Canvas, const QRect &Rect, const TMapObjectStyle &Style, int ObjectType);
void SetupCanvasViaStyle(QPainter &Canvas, const TMapObjectStyle &Style);
void DrawNoStyle(QPainter &Canvas, const QRect &Rect);
void DrawFillStyle(QPainter &Canvas, const QRect &Rect, const TMapObjectStyle &Style);
void DrawLineStyle(QPainter &Canvas, const QRect &Rect, const TMapObjectStyle &Style);
void DrawPointStyle(QPainter &Canvas, const QRect &Rect, const TMapObjectStyle &Style);
void DrawSymbolStyle(QPainter &Canvas, const QRect &Rect, const TMapObjectStyle &Style);
void DrawFontStyle(QPainter &Canvas, const QRect &Rect, const TMapObjectStyle &Style);

} // namespace MapPickStyle
