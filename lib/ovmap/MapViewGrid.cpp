// The coordinate grid of a map view: full lines with ticks, crosses at the intersections, or edge labels only,
// laid out in the projected coordinates of the view's projection with a round spacing chosen from the window.

#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovmap/MapView.h"

#include <QPainter>

#include <cmath>

// The spacing comes from a table keyed on m, the leading digits of the extent. From 1 upwards m
// runs from 10 to 99; below 1 the exponent truncates towards zero, so m runs from 1 to 10 and the
// two finest steps come into play. A metric Span of 2500 gives l = 1000 and m = 25, hence lines
// every 500 and ticks every 100. A Span of 700 gives l = 100 and m = 70, hence lines every 100 and
// ticks every 25.
bool GridSpacing(double Span, bool Metric, double &Major, double &Minor)
{
    Major = Minor = 0;
    // Written as a negation so that NaN is turned away together with zero and negative extents;
    // both outputs are then 0.
    if (!(Span > 0) || !std::isfinite(Span))
        return false;
    // The table works in feet when not metric, so that the lines are round in feet. 762 m is 2500
    // ft: lines every 500 ft, handed back as 152.4 m.
    const double span = Metric ? Span : Span / 0.3048;
    const double l = std::pow(10.0, std::trunc(std::log10(span)));
    const int m = int(std::trunc(10 * span / l));
    if (m < 5) {
        Major = l * 0.0625;
        Minor = Major / 1.25;
    } else if (m <= 9) {
        Major = l * 0.125;
        Minor = Major / 2.5;
    } else if (m <= 18) {
        Major = l * 0.25;
        Minor = Major / 5;
    } else if (m <= 48) {
        Major = l * 0.5;
        Minor = Major / 5;
    } else {
        Major = l;
        Minor = Major / 4;
    }
    if (!Metric) {
        Major *= 0.3048;
        Minor *= 0.3048;
    }
    return Major > 0 && Minor > 0;
}

namespace {

// Lines drawn per direction at most: a spacing far below the window's size would otherwise stall the pass.
constexpr int MaxGridLines = 2000;

struct TGridAxis {
    double Major = 0, Minor = 0, First = 0;
    bool Valid = false;
};

// The spacing depends on the larger of the two extents, so the X and the Y axis of one window get
// the same Major and Minor. Shift is what must be added to a plane coordinate to reach the grid
// whose round values are wanted; First comes back in plane coordinates.
TGridAxis AxisSpacing(double Edge1, double Edge2, double OtherExtent, double Shift = 0)
{
    TGridAxis a;
    const double span = std::max(std::fabs(Edge2 - Edge1), std::fabs(OtherExtent));
    const double low = std::min(Edge1, Edge2) + Shift;
    // Ticks may be ten times as many as lines. An axis over either limit is left invalid, and its
    // callers then draw nothing for it.
    a.Valid = GridSpacing(span, gMetric, a.Major, a.Minor) &&
              std::fabs(Edge2 - Edge1) / a.Major < MaxGridLines && std::fabs(Edge2 - Edge1) / a.Minor < MaxGridLines * 10;
    // Truncation goes towards zero: a low edge of 1230 with Major 500 gives 1000, just outside the
    // window, while -1230 gives -1000, already inside it.
    if (a.Valid)
        a.First = std::trunc(low / a.Major) * a.Major - Shift;
    return a;
}

} // namespace

void TMapView::DrawGrid()
{
    QPainter *p = GetDrawCanvas();
    TMapProjection *proj = FProjection.get();
    TMapCoordSystem grid = GridCoordSystem;
    // With no grid system set, the grid follows the projection, and geographic coordinates serve
    // for projections not tested here.
    if (grid == mcNone) {
        if (dynamic_cast<TMapMGA *>(proj))
            grid = mcMGA94;
        else if (dynamic_cast<TMapNZMG *>(proj))
            grid = mcNZMG;
        else if (dynamic_cast<TMapNZTM *>(proj))
            grid = mcNZTM;
        else
            grid = mcWGS84;
    }
    TLogPoint tl, br;
    MapDPtoLP(FViewPort.Left, FViewPort.Top, tl);
    MapDPtoLP(FViewPort.Right, FViewPort.Bottom, br);
    TMapRect plane;
    proj->LLToXYRect({tl.X, tl.Y, br.X, br.Y}, plane);
    const double left = plane.West, top = plane.North, right = plane.East, bottom = plane.South;
    // One sum tests four values, since a single NaN or infinity makes it non-finite. The return
    // comes before the painter is saved, so save and restore stay paired.
    if (!std::isfinite(left + top + right + bottom) || right <= left || top <= bottom)
        return;
    // Plane coordinates reach the screen by way of longitude and latitude, because MapLPtoDP takes
    // logical points.
    const auto toDevice = [&](double X, double Y) {
        double lx = 0, ly = 0;
        proj->XYtoLL(X, Y, lx, ly);
        TPoint d;
        MapLPtoDP(lx, ly, d);
        return QPoint(d.X, d.Y);
    };
    // A point the projection could not place is left out rather than drawn at its sentinel.
    const auto placed = [](const QPoint &P) { return std::abs(P.x()) < 1000000 && std::abs(P.y()) < 1000000; };
    const auto line = [&](const QPoint &A, const QPoint &B) {
        if (placed(A) && placed(B))
            p->drawLine(A, B);
    };
    const double zone = GetViewZone();
    const auto texts = [&](double X, double Y, QString &XText, QString &YText) {
        double lx = 0, ly = 0;
        proj->XYtoLL(X, Y, lx, ly);
        MapCoords::GetCoordinateText(lx, ly, zone, FCoordSystem, grid, XText, YText, CoordDisplay);
    };
    const int pw = std::abs(FViewPort.Right - FViewPort.Left), ph = std::abs(FViewPort.Bottom - FViewPort.Top);
    // Averages the percentage of width and height, so text and crosses suit both: a 1000 by 600
    // pixel view gives size(2) = (20 + 12) / 2 = 16.
    const auto size = [&](int Percent) { return int((pw * Percent / 100.0 + ph * Percent / 100.0) / 2); };

    p->save();
    p->setPen(QPen(Qt::black, 1, Qt::SolidLine));
    p->setBrush(Qt::NoBrush);
    QFont font(QStringLiteral("Arial"));
    const int h = size(2);
    if (h < 100 && h > 0)
        font.setPixelSize(h);
    p->setFont(font);
    p->setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics fm(font);
    const int t = h / 2;
    const int xx = fm.horizontalAdvance(QStringLiteral("XX"));
    // drawText places the baseline, so the ascent is added to let callers give the top of the
    // text.
    const auto textAt = [&](int X, int Top, const QString &Text) { p->drawText(X, Top + fm.ascent(), Text); };
    const int rowTop = FViewPort.Bottom - 2 * h;

    if (GridType == gtFullLines) {
        // The AMG grid lies beside MGA by a shift; its round lines are found in its own coordinates.
        double shiftX = 0, shiftY = 0;
        if (grid == mcAMG84) {
            double ax = 0, ay = 0, az = 0;
            // If the conversion fails or yields a huge value, the shift stays zero and the lines
            // fall on round values of the plane itself.
            if (MapCoords::ConvertCoords(mcMGA94, left, bottom, zone, mcAMG84, ax, ay, az) && ax < 1e300) {
                shiftX = ax - left;
                shiftY = ay - bottom;
            }
        }
        // Vertical lines rise from the bottom edge with their X labels below; horizontal ones run from the left
        // edge with their Y labels beside it.
        const auto fullLines = [&](bool Vertical, double Shift) {
            const double low = Vertical ? left : bottom, high = Vertical ? right : top;
            const TGridAxis a = AxisSpacing(low, high, Vertical ? top - bottom : right - left, Shift);
            if (!a.Valid || a.First > high)
                return;
            const auto end = [&](double V, bool Far) {
                // Far picks the opposite edge. Both ends are projected on their own, so a line may
                // run at a slant on screen.
                return Vertical ? toDevice(V, Far ? top : bottom) : toDevice(Far ? right : left, V);
            };
            // Ticks that coincide with a full line are simply drawn under it.
            for (double v = a.First + a.Minor; v < high; v += a.Minor) {
                const QPoint e = end(v, false);
                line(e, Vertical ? e - QPoint(0, t) : e + QPoint(t, 0));
            }
            for (double v = a.First; v < high; v += a.Major) {
                const QPoint e = end(v, false);
                line(end(v, true), e);
                QString xt, yt;
                texts(Vertical ? v : left, Vertical ? bottom : v, xt, yt);
                // line() has its own test for unplaced points; the label needs this one.
                if (!placed(e))
                    continue;
                if (Vertical)
                    textAt(e.x() - fm.horizontalAdvance(xt) / 2, rowTop, xt);
                else
                    p->drawText(e.x() + xx, e.y() - fm.descent(), yt);
            }
        };
        fullLines(true, shiftX);
        fullLines(false, shiftY);
    } else {
        TGridAxis ax = AxisSpacing(left, right, top - bottom);
        TGridAxis ay = AxisSpacing(bottom, top, right - left);
        // The first round line at or past the low edge.
        if (ax.Valid && ax.First < left)
            ax.First += std::ceil((left - ax.First) / ax.Major) * ax.Major;
        if (ay.Valid && ay.First < bottom)
            ay.First += std::ceil((bottom - ay.First) / ay.Major) * ay.Major;
        if (ax.Valid && ay.Valid && ax.First <= right && ay.First <= top) {
            if (GridType == gtCrosses) {
                const int arm = size(1);
                for (double x = ax.First; x <= right; x += ax.Major)
                    for (double y = ay.First; y <= top; y += ay.Major) {
                        const QPoint c = toDevice(x, y);
                        line(c - QPoint(arm, 0), c + QPoint(arm, 0));
                        line(c - QPoint(0, arm), c + QPoint(0, arm));
                    }
            }
            // The edge labels are drawn for crosses as well as for the labels-only grid.
            for (double y = ay.First; y <= top; y += ay.Major) {
                const QPoint l = toDevice(left, y);
                QString xt, yt;
                texts(left, y, xt, yt);
                // The label is kept on the canvas even when the left edge falls at a negative
                // pixel.
                if (placed(l))
                    p->drawText(std::max(0, l.x()) + xx, l.y() - fm.descent(), yt);
            }
            for (double x = ax.First; x <= right; x += ax.Major) {
                QString xt, yt;
                texts(x, bottom, xt, yt);
                const QPoint b = toDevice(x, bottom);
                const int at = b.x() - fm.horizontalAdvance(xt) / 2;
                // Labels starting within the first "XX" width are dropped, as the Y labels stand
                // in that corner.
                if (placed(b) && at > xx)
                    textAt(at, rowTop, xt);
            }
        }
    }
    p->restore();
}
