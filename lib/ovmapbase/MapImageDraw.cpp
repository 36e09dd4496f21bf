// The drawing of an image into a map window: the systems reconciled, the window clipped to the picture, the
// covering source pixels stretched onto the canvas, ECW windows handed to the renderer.

#include "lib/ovmapbase/CoordConverter.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovmapbase/MapImage.h"
#include "lib/ovmapbase/MapProj.h"
#include "lib/ovmapbase/MapUtil.h"
#include "lib/ovmapbase/Redfern.h"
#include "lib/ovutil/AppRequests.h"

#include <QPainter>

#include <cmath>

namespace {

// The fraction keeps the sign of the value: 2.5 gives 0.5 and -2.5 gives -0.5. The vertical shift
// in ImageStretchRects depends on that sign.
double Frac(double Value)
{
    return Value - std::trunc(Value);
}

// Cuts toward zero, so 2.7 becomes 2 and -2.7 becomes -2. The value must fit an int.
int Trunc(double Value)
{
    return int(std::trunc(Value));
}

// A TColor carries red in its lowest byte, while QRgb carries blue there, so the bytes are
// swapped: 0xFF8040 becomes red 0x40, green 0x80, blue 0xFF. qRgb also sets alpha to 255.
QRgb ToRgb(TColor Colour)
{
    return qRgb(Colour & 0xFF, (Colour >> 8) & 0xFF, (Colour >> 16) & 0xFF);
}

// Converts in place through a local, because Rect is still the input during the conversion. The
// zone that the result landed in is dropped, so use this only where the caller need not know it.
void ConvertRect(TMapCoordSystem From, TMapRect &Rect, double Zone, TMapCoordSystem To)
{
    TMapRect converted;
    double zone = 0;
    MapCoords::ConvertMapRectCoords(From, Rect, Zone, To, converted, zone);
    Rect = converted;
}

// Window and extent into a zoned grid in one zone, the window's: each rectangle landing in the zone of its own
// west edge would set an image beside a zone boundary apart from the window it lies in.
void ConvertPair(TMapCoordSystem From, TMapRect &Window, TMapRect &Extent, double Zone, TMapCoordSystem To)
{
    if (!(MapCoords::CoordSystemHasZone(To) && EllipsoidSystems.Contains(From))) {
        ConvertRect(From, Window, Zone, To);
        ConvertRect(From, Extent, Zone, To);
        return;
    }
    TMapRect w;
    double zone = 0;
    // The window goes first because its conversion yields the zone that both corners of the extent
    // are then given.
    MapCoords::ConvertMapRectCoords(From, Window, Zone, To, w, zone);
    TMapRect e;
    CoordConverter::TranslateCoords(From, Extent.West, Extent.North, zone, To, e.West, e.North);
    CoordConverter::TranslateCoords(From, Extent.East, Extent.South, zone, To, e.East, e.South);
    Window = w;
    Extent = e;
}

// Both corners of a geographic rectangle in one given zone of the grid.
void ToZone(TMapRect &Rect, double Zone)
{
    // Only the north-west and south-east corners are projected, and they span the new rectangle.
    // The coordinate set has to be chosen with Redfern::SetCoordSet beforehand, as Render does.
    double e = 0, n = 0;
    Redfern::LongLatToGridEx(Rect.West, Rect.North, Zone, e, n);
    double e2 = 0, n2 = 0;
    Redfern::LongLatToGridEx(Rect.East, Rect.South, Zone, e2, n2);
    Rect = {e, n, e2, n2};
}

} // namespace

namespace MapImage {

// Each side is handled on its own, and a side already inside the extent is left alone. With Ux 10,
// a window starting 25 units west of the extent moves Left by 2 pixels, not 2.5. Device y grows
// downward, so a cut in the north moves Top down and a cut in the south moves Bottom up.
void ClipToExtent(TMapRect &Window, const TMapRect &Extent, double Ux, double Uy, int &Left, int &Top, int &Right,
                  int &Bottom)
{
    if (Window.West < Extent.West) {
        Left += Trunc((Extent.West - Window.West) / Ux);
        Window.West = Extent.West;
    }
    if (Window.East > Extent.East) {
        Right -= Trunc((Window.East - Extent.East) / Ux);
        Window.East = Extent.East;
    }
    if (Window.South < Extent.South) {
        Bottom -= Trunc((Extent.South - Window.South) / Uy);
        Window.South = Extent.South;
    }
    if (Window.North > Extent.North) {
        Top += Trunc((Window.North - Extent.North) / Uy);
        Window.North = Extent.North;
    }
}

// Window is taken by value because the clipping changes it. Stretch is written only when the
// result is true.
bool ImageStretchRects(const QRect &DestRect, TMapRect Window, const TMapRect &Extent, QSize Picture, double Ux,
                       double Uy, TImageStretch &Stretch)
{
    const int width = Picture.width(), height = Picture.height();
    if (width <= 0 || height <= 0 || Ux <= 0 || Uy <= 0 || !MapCoords::DoMapRectIntersect(Window, Extent))
        return false;
    int left = DestRect.left(), top = DestRect.top();
    // Exclusive edges are built from the width and height, since QRect::right() and bottom() lie
    // one pixel short of them.
    int right = left + DestRect.width(), bottom = top + DestRect.height();
    ClipToExtent(Window, Extent, Ux, Uy, left, top, right, bottom);
    // From here px and py are map units per picture pixel, whereas Ux and Uy are map units per
    // device pixel; px / Ux is therefore the drawn width of one picture pixel.
    const double px = (Extent.East - Extent.West) / width, py = (Extent.North - Extent.South) / height;
    // Picture rows count down from the north edge. For an extent 1000 units wide shown by 100
    // pixels, px is 10, and a window from 25 to 225 units east of its west edge gives sx 2 and sw
    // 20.
    const int sx = Trunc((Window.West - Extent.West) / px), sy = Trunc((Extent.North - Window.North) / py);
    int sw = Trunc((Window.East - Window.West) / px), sh = Trunc((Window.North - Window.South) / py);
    int tw = right - left, th = bottom - top;
    // The last, partly visible source pixel is completed, and a start between two pixels takes one more; each
    // only while the source stays inside the picture.
    if (sx + sw + 1 <= width) {
        ++sw;
        tw += Trunc((px - MapUtil::fmod(Window.East - Window.West, px)) / Ux);
    }
    if (sy + sh + 1 <= height) {
        ++sh;
        th += Trunc((py - MapUtil::fmod(Window.North - Window.South, py)) / Uy);
    }
    // The source starts on a whole pixel, so the target starts earlier by the part of that pixel
    // lying west of the window. With px 10, Ux 2 and a window starting 25 units in, the fraction
    // 0.5 gives 2.5, so left moves back 2 pixels, and the extra source pixel widens the target by
    // 5.
    const int shiftX = Trunc(Frac((Window.West - Extent.West) / px) * px / Ux);
    if (shiftX != 0 && sw < width) {
        left -= shiftX;
        if (sx + sw + 1 <= width) {
            ++sw;
            tw += Trunc(px / Ux);
        }
    }
    // After clipping the window's north is never above the extent's, so this shift is zero or
    // negative and adding it moves top upward. It mirrors the subtraction made for left.
    const int shiftY = Trunc(Frac((Window.North - Extent.North) / py) * py / Uy);
    if (shiftY != 0 && sh < height) {
        top += shiftY;
        if (sy + sh + 1 <= height) {
            ++sh;
            th += Trunc(py / Uy);
        }
    }
    Stretch.Source = QRect(sx, sy, std::max(1, sw), std::max(1, sh));
    Stretch.Target = QRect(left, top, tw, th);
    return true;
}

QImage TransparentCopy(const QImage &Picture, const QRect &Source, QRgb Key)
{
    // Only the visible part is copied, which leaves the picture itself unchanged. The 32-bit
    // format is what allows a scan line to be read as QRgb values below.
    QImage copy = Picture.copy(Source).convertToFormat(QImage::Format_ARGB32);
    const QRgb key = Key & 0xFFFFFF;
    for (int y = 0; y < copy.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(copy.scanLine(y));
        for (int x = 0; x < copy.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key)
                line[x] = 0;
    }
    return copy;
}

} // namespace MapImage

// True means the caller may convert in the ordinary way, and AZone is then left untouched. False
// means the image straddles two neighbouring zones, and AZone names the one to use for all of it.
bool TMapImage::IsInOneUTMZone(double &AZone) const
{
    if (NonGeographicSystem.Contains(CoordSystem))
        return true;
    const double middle = (BoundRect.North + BoundRect.South) / 2;
    double we = 0, wn = 0, wz = 0, ee = 0, en = 0, ez = 0;
    MapCoords::ConvertCoords(CoordSystem, BoundRect.West, middle, Zone, mcMGA94, we, wn, wz);
    MapCoords::ConvertCoords(CoordSystem, BoundRect.East, middle, Zone, mcMGA94, ee, en, ez);
    const int west = Trunc(wz), east = Trunc(ez);
    // Edges two or more zones apart also count as true; only direct neighbours get a common zone.
    if (west == east || std::abs(west - east) >= 2)
        return true;
    // 500000 is the easting of a zone's central meridian. The edge farther from its own meridian
    // lies nearer the shared boundary, so the other edge's zone is taken. A west edge at 650000 in
    // zone 55 and an east edge at 260000 in zone 56 are 150000 and 240000 away, which gives 55.
    AZone = std::abs(ee - 500000) >= std::abs(we - 500000) ? west : east;
    return false;
}

// Window and extent are first brought into one system, then either the renderer draws the window
// or the matching part of Bitmap is stretched. AWindow and AExtent are both in ACoordSystem and
// AZone.
void TMapImage::Render(QPainter *Canvas, const QRect &DestRect, const TMapRect &AWindow, const TMapRect &AExtent,
                       double AZone, TMapCoordSystem ACoordSystem, TMapProjection *Projection)
{
    if (!Canvas || !Projection || GetWidth() == 0 || GetHeight() == 0)
        return;
    try {
        TMapRect window = AWindow, extent = AExtent;
        TMapCoordSystem s = Projection->GetCoordSystem();
        if (s != mcLoMetric) {
            // Wavelet images go by way of WGS84 whatever the projection uses; s is changed with
            // them so that the corner conversion further down starts from the right system.
            if (ImageType == itWavelet) {
                ConvertRect(ACoordSystem, window, AZone, mcWGS84);
                ConvertRect(ACoordSystem, extent, AZone, mcWGS84);
                s = mcWGS84;
            } else if (EllipsoidSystems.Contains(ACoordSystem) && EllipsoidSystems.Contains(s)) {
                ConvertRect(ACoordSystem, window, AZone, s);
                ConvertRect(ACoordSystem, extent, AZone, s);
            } else {
                double zone = 0;
                if (IsInOneUTMZone(zone)) {
                    if (ACoordSystem != s)
                        ConvertPair(ACoordSystem, window, extent, AZone, s);
                } else {
                    // Both rectangles are put in the zone that IsInOneUTMZone picked, so they stay
                    // in one plane even though the image crosses a zone boundary.
                    Redfern::SetCoordSet(csWGS84);
                    ToZone(window, zone);
                    ToZone(extent, zone);
                }
            }
        }
        if (!MapCoords::DoMapRectIntersect(window, extent))
            return;
        // A positive scale of the projection wins; otherwise it follows from the window, so 2000
        // units over 400 pixels give 5. The lower bound of 1 prevents division by zero for an
        // empty target.
        const double ux = Projection->ScaleX > 0 ? Projection->ScaleX
                                                 : (window.East - window.West) / std::max(1, DestRect.width());
        const double uy = Projection->ScaleY > 0 ? Projection->ScaleY
                                                 : (window.North - window.South) / std::max(1, DestRect.height());
        // Without a Renderer a wavelet image falls through to the bitmap path, where a null Bitmap
        // has no pixels and nothing is drawn.
        if (ImageType == itWavelet && Renderer) {
            // The renderer expects corners in the file's own system. The window is not clipped to
            // the extent here; it is handed over whole with the full DestRect.
            TMapRect corners = window;
            if (WaveletCoordSystem != s) {
                if (EllipsoidSystems.Contains(s) && GridSystems.Contains(WaveletCoordSystem)) {
                    // A grid file gets both corners with its own WaveletZone, rather than a zone
                    // derived from the window.
                    CoordConverter::TranslateCoords(s, window.West, window.North, AZone, WaveletCoordSystem,
                                                    corners.West, corners.North, WaveletZone);
                    CoordConverter::TranslateCoords(s, window.East, window.South, AZone, WaveletCoordSystem,
                                                    corners.East, corners.South, WaveletZone);
                } else {
                    double zone = 0;
                    MapCoords::ConvertMapRectCoords(s, window, AZone, WaveletCoordSystem, corners, zone);
                }
            }
            const int w = DestRect.width(), h = DestRect.height();
            // The view is set, then read, then drawn, each time with the same corners and size.
            Renderer->SetView(BandCount, BandList, w, h, corners.West, corners.North, corners.East, corners.South);
            Renderer->ReadImage(corners.West, corners.North, corners.East, corners.South, w, h);
            Renderer->DrawImage(Canvas, DestRect.left(), DestRect.top(), DestRect.left() + w, DestRect.top() + h,
                                corners.West, corners.North, corners.East, corners.South);
            MapGlobal::DebugOutput(QStringLiteral("ECW.SetView ") + MapCoords::MapRectToText(corners, mcNone, mcNone) +
                                   QStringLiteral(" .. render to ") +
                                   MapCoords::RectToText({DestRect.left(), DestRect.top(), DestRect.left() + w,
                                                          DestRect.top() + h}));
            return;
        }
        MapImage::TImageStretch stretch;
        if (!MapImage::ImageStretchRects(DestRect, window, extent, Bitmap.size(), ux, uy, stretch))
            return;
        Canvas->save();
        // Without smoothing, neighbouring picture pixels are not blended when enlarged.
        Canvas->setRenderHint(QPainter::SmoothPixmapTransform, false);
        // The transparent copy is already cut to the source part, so it is drawn whole; the plain
        // picture needs the source rectangle.
        if (Transparent)
            Canvas->drawImage(stretch.Target, MapImage::TransparentCopy(Bitmap, stretch.Source, ToRgb(TransparentColour)));
        else
            Canvas->drawImage(stretch.Target, Bitmap, stretch.Source);
        Canvas->restore();
    } catch (...) {
        // A failure while drawing ends here as debug text, so it does not reach the caller's
        // paint.
        MapGlobal::DebugOutput(AppHooks::ExceptionMessage(std::current_exception()));
    }
}

// Window and extent are ignored: the whole target gets the crossed box with a notice over it.
void TMapImage::RenderPreview(QPainter *Canvas, const QRect &DestRect, const TMapRect &, const TMapRect &)
{
    DrawMissingImage(Canvas, DestRect);
    DrawRenderInfo(Canvas, DestRect, QStringLiteral("Image preview not available in this mode."));
}

// Draws a grey frame with both diagonals; the brush is off, so the map beneath stays visible.
void TMapImage::DrawMissingImage(QPainter *Canvas, const QRect &Rect)
{
    if (!Canvas)
        return;
    Canvas->save();
    Canvas->setPen(QPen(Qt::gray, 1));
    Canvas->setBrush(Qt::NoBrush);
    Canvas->drawLine(Rect.topRight(), Rect.bottomLeft());
    Canvas->drawLine(Rect.topLeft(), Rect.bottomRight());
    Canvas->drawRect(Rect);
    Canvas->restore();
}

void TMapImage::DrawRenderInfo(QPainter *Canvas, const QRect &Rect, const QString &Text)
{
    if (!Canvas)
        return;
    Canvas->save();
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    Canvas->setFont(font);
    Canvas->setPen(QColor(0, 255, 0));
    // The opaque black background keeps the green text readable over any map colours. TextDontClip
    // lets a long text run beyond Rect.
    Canvas->setBackgroundMode(Qt::OpaqueMode);
    Canvas->setBackground(Qt::black);
    Canvas->drawText(Rect, Qt::TextDontClip, Text);
    Canvas->restore();
}
