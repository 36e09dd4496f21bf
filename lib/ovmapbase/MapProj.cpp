/*
 * Converts longitude and latitude to a flat plane and on to device pixels, and back, for plain
 * degrees, metric plans, zoned grids, New Zealand grids, Mercator variants and a sliding local
 * zone. A projection supplies LLToXY and XYtoLL, and the shared code adds centre, scale and the
 * downward device axis. InitParams sets the limits and the ellipsoid, then SetMapWindow must run
 * before pixel conversions, because it stores the centres, scales and zone they read. Projecting a
 * point can also change PointZone, so the order of calls matters where zones are compared. Windows
 * and points that cannot be handled mostly end as zero scales or marker values at the device
 * level, not as exceptions.
 */
#include "lib/ovmapbase/MapProj.h"

#include "lib/ovmapbase/CoordConverter.h"
#include "lib/ovmapbase/Geomath.h"
#include "lib/ovmapbase/ProjApi.h"
#include "lib/ovmapbase/Redfern.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Rad = Pi / 180;
// Put into both device coordinates when a point cannot be drawn, so callers have to test for it
// before using the pixels.
constexpr int CannotDraw = -32000;

[[noreturn]] void Failed()
{
    throw ECoordsError(QStringLiteral("The point cannot be projected"));
}

double SignOf(double Value)
{
    // Zero counts as positive, so the result is never 0 and can serve directly as a direction.
    return Value < 0 ? -1 : 1;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// The base

void TMapProjection::SetEllipsoid(double A, double F)
{
    SemiMajorAxis = A;
    Flattening = F;
    // The squared eccentricity follows from the flattening: 1 / 298.257223563 gives about
    // 0.00669438. The powers are stored because the pole formula of TMapTM uses them. All of them
    // must change together, so set an ellipsoid through this method.
    EccentricitySq = 2 * F - F * F;
    Eccentricity = std::sqrt(EccentricitySq);
    EccentricityPow4 = EccentricitySq * EccentricitySq;
    EccentricityPow6 = EccentricityPow4 * EccentricitySq;
}

void TMapProjection::InitParams()
{
    // The defaults are the WGS84 ellipsoid and limits in degrees. Derived classes call this first
    // and then replace what differs, since a later call would undo their values.
    SetEllipsoid(6378137, 1 / 298.257223563);
    MinX = -180;
    MaxX = 180;
    MinY = -90;
    MaxY = 90;
    MinWidth = MinHeight = 0.00005;
    MaxWidth = 180;
    MaxHeight = 90;
}

bool TMapProjection::ClipWindow(double &Left, double &Top, double &Right, double &Bottom)
{
    // The limits apply to plane coordinates, so the corners are projected first and turned back at
    // the end. Swapped corners are put in order without counting as clipped.
    double l = 0, t = 0, r = 0, b = 0;
    LLToXY(Left, Top, l, t);
    LLToXY(Right, Bottom, r, b);
    if (l > r)
        std::swap(l, r);
    if (b > t)
        std::swap(b, t);
    bool clipped = false;
    const auto limit = [&] {
        if (l < MinX) {
            l = MinX;
            clipped = true;
        }
        if (r > MaxX) {
            r = MaxX;
            clipped = true;
        }
        if (b < MinY) {
            b = MinY;
            clipped = true;
        }
        if (t > MaxY) {
            t = MaxY;
            clipped = true;
        }
    };
    // Keeps the middle and changes only the size. In a plane of degrees with a MaxWidth of 180, a
    // window from -180 to 180 is 360 wide and becomes -90 to 90.
    const auto resize = [&](double &Low, double &High, double Size) {
        const double middle = (Low + High) / 2;
        Low = middle - Size / 2;
        High = middle + Size / 2;
        clipped = true;
    };
    // Limits come first, then growth to the minimum, then shrinking to the maximum. Each resize
    // can push an edge past the limits again, hence the repeated limit call.
    limit();
    if (r - l < MinWidth) {
        resize(l, r, MinWidth);
        limit();
    }
    if (t - b < MinHeight) {
        resize(b, t, MinHeight);
        limit();
    }
    if (r - l > MaxWidth) {
        resize(l, r, MaxWidth);
        limit();
    }
    if (t - b > MaxHeight) {
        resize(b, t, MaxHeight);
        limit();
    }
    XYtoLL(l, t, Left, Top);
    XYtoLL(r, b, Right, Bottom);
    return clipped;
}

void TMapProjection::LLToXYRect(const TMapRect &Rect, TMapRect &PlaneRect)
{
    // Only the north-west and south-east corners are projected. Under a curved projection the
    // other two corners need not lie on the resulting rectangle.
    LLToXY(Rect.West, Rect.North, PlaneRect.West, PlaneRect.North);
    LLToXY(Rect.East, Rect.South, PlaneRect.East, PlaneRect.South);
}

void TMapProjection::XYtoLLRect(const TMapRect &PlaneRect, TMapRect &Rect)
{
    XYtoLL(PlaneRect.West, PlaneRect.North, Rect.West, Rect.North);
    XYtoLL(PlaneRect.East, PlaneRect.South, Rect.East, Rect.South);
}

void TMapProjection::PlaneToDevice(double PX, double PY, int &DX, int &DY) const
{
    // A scale of 0 marks a window that could not be set up.
    if (ScaleX == 0 || ScaleY == 0) {
        DX = DY = CannotDraw;
        return;
    }
    // The Y term is subtracted because plane Y grows upwards and device Y downwards. With CentreY
    // 100, ScaleY 2 and DevCentreY 50, a plane Y of 110 lands on pixel 45.
    const double x = std::round((PX - CentreX) / ScaleX) + DevCentreX;
    const double y = DevCentreY - std::round((PY - CentreY) / ScaleY);
    // The bound of 2e9 stays below the largest 32-bit int, so the casts below are defined. The
    // comparison is made on doubles for the same reason.
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 2e9 || std::fabs(y) > 2e9) {
        DX = DY = CannotDraw;
        return;
    }
    DX = int(x);
    DY = int(y);
}

void TMapProjection::MapLPtoDP(double X, double Y, int &DX, int &DY)
{
    try {
        double px = 0, py = 0;
        LLToXY(X, Y, px, py);
        // LLToXY has just set PointZone in the zoned grids; a point from a zone the window does
        // not use would get an easting measured from another origin. Projections without zones
        // leave PointZone alone, so it still equals the Zone copied by SetMapWindow.
        if (PointZone != Zone && PointZone != SecondZone) {
            DX = DY = CannotDraw;
            return;
        }
        PlaneToDevice(px, py, DX, DY);
    } catch (...) {
        DX = DY = CannotDraw;
    }
}

void TMapProjection::MapDPtoLP(int DX, int DY, double &X, double &Y)
{
    try {
        // The exact reverse of PlaneToDevice apart from its rounding: X is added and Y subtracted
        // from the centre.
        XYtoLL(CentreX + (DX - DevCentreX) * ScaleX, CentreY - (DY - DevCentreY) * ScaleY, X, Y);
    } catch (...) {
        X = Y = CannotCompute;
    }
}

void TMapProjection::MapLPtoDPRect(const TMapRect &Rect, TRect &DeviceRect)
{
    MapLPtoDP(Rect.West, Rect.North, DeviceRect.Left, DeviceRect.Top);
    MapLPtoDP(Rect.East, Rect.South, DeviceRect.Right, DeviceRect.Bottom);
}

void TMapProjection::MapDPtoLPRect(const TRect &DeviceRect, TMapRect &Rect)
{
    MapDPtoLP(DeviceRect.Left, DeviceRect.Top, Rect.West, Rect.North);
    MapDPtoLP(DeviceRect.Right, DeviceRect.Bottom, Rect.East, Rect.South);
}

void TMapProjection::ScaleLPtoDP(double DX, double DY, int &PX, int &PY)
{
    if (ScaleX == 0 || ScaleY == 0) {
        PX = PY = CannotDraw;
        return;
    }
    // Converts sizes, not positions, so no centre is involved and the sign is dropped: -10 plane
    // units at a scale of 2 become 5 pixels.
    const double x = std::round(std::fabs(DX / ScaleX));
    const double y = std::round(std::fabs(DY / ScaleY));
    if (!std::isfinite(x) || !std::isfinite(y) || x > 2e9 || y > 2e9) {
        PX = PY = CannotDraw;
        return;
    }
    PX = int(x);
    PY = int(y);
}

void TMapProjection::MakeIsotropic(int AnchorDX, int AnchorDY, int RefDX, int RefDY, int &DX, int &DY)
{
    try {
        // Pixels go through logical coordinates to the plane, because equal lengths on both axes
        // only make sense there.
        const auto toPlane = [this](int X, int Y) {
            double lx = 0, ly = 0, px = 0, py = 0;
            MapDPtoLP(X, Y, lx, ly);
            LLToXY(lx, ly, px, py);
            return TLogPoint{px, py};
        };
        const TLogPoint anchor = toPlane(AnchorDX, AnchorDY);
        const TLogPoint ref = toPlane(RefDX, RefDY);
        TLogPoint moving = toPlane(DX, DY);
        // With reference and anchor on the same spot there is no direction to follow, so the
        // moving point collapses onto the anchor.
        if (ref.X == anchor.X && ref.Y == anchor.Y) {
            moving = anchor;
        } else {
            // Both axes get the same offset k, so anchor and result are opposite corners of a
            // square in the plane. The moving point decides its size, the reference only the
            // quadrant.
            const double k = MapCoords::Distance(anchor.X, anchor.Y, moving.X, moving.Y) * 0.7853981633974483;
            moving = {anchor.X + k * SignOf(ref.X - anchor.X), anchor.Y + k * SignOf(ref.Y - anchor.Y)};
        }
        double x = 0, y = 0;
        XYtoLL(moving.X, moving.Y, x, y);
        MapLPtoDP(x, y, DX, DY);
    } catch (...) {
        DX = DY = CannotDraw;
    }
}

void TMapProjection::MoveIsotropically(double AnchorX, double AnchorY, double RefX, double RefY, double &X, double &Y)
{
    try {
        double ax = 0, ay = 0, rx = 0, ry = 0, px = 0, py = 0;
        LLToXY(AnchorX, AnchorY, ax, ay);
        LLToXY(RefX, RefY, rx, ry);
        LLToXY(X, Y, px, py);
        // This case must leave before the divisions by d below, which would be 0.
        if (rx == ax && ry == ay) {
            XYtoLL(ax, ay, X, Y);
            return;
        }
        // The result lies on the ray from anchor to reference at the moving point's own distance.
        // With the anchor at 0, 0, the reference at 3, 4 and a moving point 10 away, it becomes 6,
        // 8.
        const double d = MapCoords::Distance(ax, ay, rx, ry);
        const double d2 = MapCoords::Distance(ax, ay, px, py);
        // Always towards the reference: the signs are those of reference minus anchor.
        XYtoLL(ax + d2 * std::fabs(rx - ax) / d * SignOf(rx - ax), ay + d2 * std::fabs(ry - ay) / d * SignOf(ry - ay),
               X, Y);
    } catch (...) {
        X = Y = CannotCompute;
    }
}

void TMapProjection::SetCentreAndScales(double Left, double Top, double Right, double Bottom, double PlaneLeft,
                                        double PlaneTop, double PlaneRight, double PlaneBottom, int DevLeft, int DevTop)
{
    CentreLongitude = (Left + Right) / 2;
    DevCentreX = int(std::trunc(DevLeft + std::abs(DevWidth) / 2.0));
    DevCentreY = int(std::trunc(DevTop + std::abs(DevHeight) / 2.0));
    // This is in logical units and keeps its sign, unlike ScaleY, which is in plane units and
    // never negative.
    MapUnitsPerPixelY = DevHeight != 0 ? (Top - Bottom) / DevHeight : 0;
    CentreX = (PlaneLeft + PlaneRight) / 2;
    CentreY = (PlaneTop + PlaneBottom) / 2;
    // Plane units per pixel: 4000 units over 800 pixels give 5. An empty device side gives 0,
    // which the pixel conversions report as CannotDraw.
    ScaleX = DevWidth != 0 ? std::fabs(PlaneRight - PlaneLeft) / std::abs(DevWidth) : 0;
    ScaleY = DevHeight != 0 ? std::fabs(PlaneTop - PlaneBottom) / std::abs(DevHeight) : 0;
    // Both scales are dropped together, so that one usable axis cannot draw a distorted picture.
    if (!std::isfinite(ScaleX) || !std::isfinite(ScaleY))
        ScaleX = ScaleY = 0;
    Window = {Left, Top, Right, Bottom};
}

void TMapProjection::SetMapWindow(TMapCoordSystem, double &Left, double &Top, double &Right, double &Bottom,
                                  int DevLeft, int DevTop, int DevRight, int DevBottom)
{
    DevWidth = DevRight - DevLeft;
    DevHeight = DevBottom - DevTop;
    bool fit = true;
    try {
        // The edges are references: the caller gets back the clipped and widened window, not the
        // one it passed.
        ClipWindow(Left, Top, Right, Bottom);
    } catch (...) {
        fit = false;
    }
    const double w = Right - Left;
    const double h = Top - Bottom;
    if (fit && h != 0 && DevHeight != 0) {
        // The window is only ever widened to the device's shape, about its middle. A window of 10
        // by 10 on 200 by 100 pixels has ratio 1 against 2, so its width becomes 200 * (10 / 100)
        // = 20.
        if (std::fabs(w / h) < std::fabs(double(DevWidth) / DevHeight)) {
            const double width = DevWidth * (h / DevHeight);
            const double middle = (Left + Right) / 2;
            Left = middle - width / 2;
            Right = middle + width / 2;
        } else {
            const double height = DevHeight * (w / DevWidth);
            const double middle = (Top + Bottom) / 2;
            Top = middle + height / 2;
            Bottom = middle - height / 2;
        }
    }
    try {
        double cx = 0, cy = 0;
        LLToXY((Left + Right) / 2, (Top + Bottom) / 2, cx, cy);
        // The zone is that of the window's middle. It has to be copied now, because projecting the
        // corners below can overwrite PointZone.
        Zone = PointZone;
        double pl = 0, pt = 0, pr = 0, pb = 0;
        LLToXY(Left, Top, pl, pt);
        LLToXY(Right, Bottom, pr, pb);
        SetCentreAndScales(Left, Top, Right, Bottom, pl, pt, pr, pb, DevLeft, DevTop);
    } catch (...) {
        ScaleX = ScaleY = 0;
    }
}

void TMapProjection::FitPlane(double Width, double Height, double &PlaneLeft, double &PlaneTop, double &PlaneRight,
                              double &PlaneBottom) const
{
    if (DevHeight == 0 || DevWidth == 0 || Height == 0)
        return;
    // Does in the plane what the base SetMapWindow does in logical units. A size of 1000 by 1000
    // on 200 by 100 pixels gives 10 units per pixel and a shortfall of 100 pixels, so 500 units
    // are added on each side. The size is passed separately from the corners because zoned grids
    // may measure it another way.
    if (std::fabs(Width / Height) > std::fabs(double(DevWidth) / DevHeight)) {
        const double unitsPerPixel = Width / DevWidth;
        const double d = unitsPerPixel * (DevHeight - Height / unitsPerPixel) / 2;
        PlaneTop += d;
        PlaneBottom -= d;
    } else {
        const double unitsPerPixel = Height / DevHeight;
        const double d = unitsPerPixel * (DevWidth - Width / unitsPerPixel) / 2;
        PlaneLeft -= d;
        PlaneRight += d;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Linear and metric

void TMapLinear::InitParams()
{
    TMapProjection::InitParams();
    // The plane is the degrees themselves, so the whole range from -90 to 90 is 180 high; the base
    // value of 90 would cut it in half.
    MaxHeight = 180;
}

void TMapLinear::LLToXY(double X, double Y, double &PX, double &PY)
{
    PX = X;
    PY = Y;
}

void TMapLinear::XYtoLL(double PX, double PY, double &X, double &Y)
{
    X = PX;
    Y = PY;
}

void TMapMetric::InitParams()
{
    TMapProjection::InitParams();
    MinX = MinY = -1000000;
    MaxX = MaxY = 1000000;
    MinWidth = MinHeight = 2;
    MaxWidth = MaxHeight = 1000000;
}

void TMapMetric::LLToXY(double X, double Y, double &PX, double &PY)
{
    PX = X;
    PY = Y;
}

void TMapMetric::XYtoLL(double PX, double PY, double &X, double &Y)
{
    X = PX;
    Y = PY;
}

int TMapMetric::GetDPI_X() const
{
    // By this formula 254 window units make an inch: 508 units across 192 pixels give 96. A window
    // without width returns 0 instead of dividing by it.
    const double inches = std::fabs((Window.East - Window.West) / 100 / 2.54);
    return inches == 0 ? 0 : int(std::trunc(DevWidth / inches));
}

int TMapMetric::GetDPI_Y() const
{
    const double inches = std::fabs((Window.North - Window.South) / 100 / 2.54);
    return inches == 0 ? 0 : int(std::trunc(DevHeight / inches));
}

// ---------------------------------------------------------------------------------------------------------
// Zoned grids

void TMapZonedGrid::InitParams()
{
    TMapProjection::InitParams();
    MinX = 150000;
    MaxX = 850000;
    MinY = 0;
    MaxY = 20000000;
    MinWidth = MinHeight = 0.01;
    MaxWidth = MaxHeight = 10000000000.0;
}

void TMapZonedGrid::LLToXYRect(const TMapRect &Rect, TMapRect &PlaneRect)
{
    // Both corners in the window's zone.
    const bool spans = SpansZones;
    // LLToXY reads these two members, so they are switched for the call and put back on success
    // and on failure alike. Without this each corner could take its own zone, and eastings from
    // different zones cannot form one rectangle.
    const double second = SecondZone;
    SpansZones = true;
    SecondZone = Zone;
    try {
        TMapProjection::LLToXYRect(Rect, PlaneRect);
    } catch (...) {
        SpansZones = spans;
        SecondZone = second;
        throw;
    }
    SpansZones = spans;
    SecondZone = second;
}

bool TMapZonedGrid::ClipZoned(double &Left, double &Top, double &Right, double &Bottom, bool MapZoneRule)
{
    // With the edges in order, the left corner cannot normally have the higher zone, which the
    // check further down relies on.
    if (Left > Right)
        std::swap(Left, Right);
    if (Bottom > Top)
        std::swap(Bottom, Top);
    // Must be cleared before projecting, otherwise LLToXY would force both corners into the
    // SecondZone of an earlier window and hide their own zones.
    SpansZones = false;
    double l = 0, t = 0, r = 0, b = 0;
    LLToXY(Left, Top, l, t);
    const double leftZone = PointZone;
    LLToXY(Right, Bottom, r, b);
    const double rightZone = PointZone;
    if (leftZone > rightZone)
        throw Exception(QStringLiteral("RightZone>LeftZone"));
    Zone = leftZone;
    // A window starting in the zone just east of the map's zone still uses the map's zone while
    // its left easting is below 400000. With MapZone 55, a left edge in zone 56 at 350000 is drawn
    // in zone 55, and both corners are projected anew for it.
    if (MapZoneRule && MapZone > 0 && leftZone == MapZone + 1 && l < 400000) {
        // The window belongs to the map's own zone.
        SpansZones = true;
        SecondZone = MapZone;
        LLToXY(Left, Top, l, t);
        LLToXY(Right, Bottom, r, b);
        Zone = SecondZone;
    } else if (leftZone != rightZone) {
        // The window crosses a zone boundary, so the right corner is projected again in the left
        // corner's zone. SpansZones stays set afterwards, and until the next window each point is
        // projected into SecondZone; without it, points of neighbouring zones are not drawn.
        SpansZones = true;
        SecondZone = leftZone;
        LLToXY(Right, Bottom, r, b);
        if (!MapZoneRule)
            Zone = SecondZone;
    }
    if (r - l < MinWidth)
        r = l + MinWidth;
    if (t - b < MinHeight)
        t = b + MinHeight;
    // The way back reads Zone, so it must be final by this line.
    XYtoLL(l, t, Left, Top);
    XYtoLL(r, b, Right, Bottom);
    return false;
}

void TMapZonedGrid::SetMapWindow(TMapCoordSystem, double &Left, double &Top, double &Right, double &Bottom, int DevLeft,
                                 int DevTop, int DevRight, int DevBottom)
{
    try {
        SpansZones = false;
        ClipWindow(Left, Top, Right, Bottom);
        double width = 0, height = 0;
        // Across zones the size is measured as distances along the middle latitude and the middle
        // longitude instead of being taken from the plane corners.
        if (SpansZones) {
            const double midLat = (Top + Bottom) / 2;
            const double midLng = (Left + Right) / 2;
            width = MapCoords::LogPtDistance(mcWGS84, {Left, midLat}, {Right, midLat});
            height = MapCoords::LogPtDistance(mcWGS84, {midLng, Top}, {midLng, Bottom});
        }
        double pl = 0, pt = 0, pr = 0, pb = 0;
        LLToXY(Left, Top, pl, pt);
        LLToXY(Right, Bottom, pr, pb);
        if (!SpansZones) {
            width = pr - pl;
            height = pt - pb;
        }
        if (height < MinWidth || MinWidth > width)
            height = MinWidth;
        DevWidth = DevRight - DevLeft;
        DevHeight = DevBottom - DevTop;
        // Fitting moves the plane corners, so the logical edges are computed again from them
        // before the centre and scales are stored.
        FitPlane(width, height, pl, pt, pr, pb);
        XYtoLL(pl, pt, Left, Top);
        XYtoLL(pr, pb, Right, Bottom);
        SetCentreAndScales(Left, Top, Right, Bottom, pl, pt, pr, pb, DevLeft, DevTop);
    } catch (...) {
        ScaleX = ScaleY = 0;
    }
}

bool TMapMGA::ClipWindow(double &Left, double &Top, double &Right, double &Bottom)
{
    return ClipZoned(Left, Top, Right, Bottom, true);
}

void TMapZonedGrid::RedfernToGrid(int Set, double Longitude, double Latitude, double &PX, double &PY)
{
    // The set is chosen before each conversion, because the Redfern functions share it and another
    // projection may have switched it.
    Redfern::SetCoordSet(TCoordSet(Set));
    if (SpansZones) {
        Redfern::LongLatToGridEx(Longitude, Latitude, SecondZone, PX, PY);
        // A forced zone is recorded as the point's zone, so the comparison in MapLPtoDP accepts
        // the point. In the other branch the point's natural zone is reported.
        PointZone = SecondZone;
    } else {
        Redfern::LongLatToGrid(Longitude, Latitude, PX, PY, PointZone);
    }
}

void TMapZonedGrid::RedfernFromGrid(int Set, double PX, double PY, double &Longitude, double &Latitude)
{
    Redfern::SetCoordSet(TCoordSet(Set));
    // Plane coordinates do not carry a zone; they are read as lying in the window's Zone, which
    // makes an earlier SetMapWindow necessary.
    Redfern::GridToLongLat(PX, PY, Zone, Longitude, Latitude);
}

void TMapMGA::LLToXY(double X, double Y, double &PX, double &PY)
{
    RedfernToGrid(csWGS84, X, Y, PX, PY);
}

void TMapMGA::XYtoLL(double PX, double PY, double &X, double &Y)
{
    RedfernFromGrid(csWGS84, PX, PY, X, Y);
}

void TMapUTM::InitParams()
{
    TMapZonedGrid::InitParams();
    MinX = -180;
    MaxX = 180;
    MinY = -90;
    MaxY = 90;
    MinWidth = MinHeight = 0.00005;
}

void TMapUTM::LLToXY(double X, double Y, double &PX, double &PY)
{
    // In a forced zone a failed conversion throws. In the other branch a finite easting is
    // accepted as well.
    bool ok = false;
    if (SpansZones) {
        ok = CoordConverter::TranslateCoords(mcWGS84, X, Y, SecondZone, mcUTM, PX, PY);
        PointZone = SecondZone;
    } else {
        double zone = 0;
        ok = CoordConverter::TranslateCoords(mcWGS84, X, Y, 0, mcUTM, PX, PY, zone);
        PointZone = zone;
        // Outside the zones the nearest zone's value still stands, as the converter gives it.
        ok = ok || std::isfinite(PX);
    }
    if (!ok)
        Failed();
}

void TMapUTM::XYtoLL(double PX, double PY, double &X, double &Y)
{
    double zone = 0;
    if (!CoordConverter::TranslateCoords(mcUTM, PX, PY, Zone, mcWGS84, X, Y, zone))
        Failed();
}

void TMapAMG::InitParams()
{
    TMapZonedGrid::InitParams();
    SetEllipsoid(6378160, 1 / 298.25);
}

bool TMapAMG::ClipWindow(double &Left, double &Top, double &Right, double &Bottom)
{
    // Without the map zone rule the window takes the left corner's zone, whatever MapZone holds.
    return ClipZoned(Left, Top, Right, Bottom, false);
}

void TMapAMG::LLToXY(double X, double Y, double &PX, double &PY)
{
    // Callers work in WGS84, so the datum shift to AGD84 comes before the projection. XYtoLL runs
    // the two steps in reverse order; mixing them up would shift the points.
    double lng = X, lat = Y, height = 1;
    Geomath::wgs84_agd84(lng, lat, height);
    RedfernToGrid(csAGD84, lng, lat, PX, PY);
}

void TMapAMG::XYtoLL(double PX, double PY, double &X, double &Y)
{
    RedfernFromGrid(csAGD84, PX, PY, X, Y);
    double height = 1;
    Geomath::agd84_wgs84(X, Y, height);
}

// ---------------------------------------------------------------------------------------------------------
// One-zone grids

void TMapOneZone::MapLPtoDP(double X, double Y, int &DX, int &DY)
{
    try {
        double px = 0, py = 0;
        LLToXY(X, Y, px, py);
        // Unlike the base method there is no zone comparison, as these grids have a single zone.
        PlaneToDevice(px, py, DX, DY);
    } catch (...) {
        DX = DY = CannotDraw;
    }
}

void TMapOneZone::SetMapWindow(TMapCoordSystem, double &Left, double &Top, double &Right, double &Bottom, int DevLeft,
                               int DevTop, int DevRight, int DevBottom)
{
    try {
        double pl = 0, pt = 0, pr = 0, pb = 0;
        LLToXY(Left, Top, pl, pt);
        LLToXY(Right, Bottom, pr, pb);
        const double width = pr - pl;
        double height = pt - pb;
        if (height < MinWidth || width < MinWidth)
            height = MinWidth;
        DevWidth = DevRight - DevLeft;
        DevHeight = DevBottom - DevTop;
        // The window is fitted in the plane and not clipped first, so the limits from InitParams
        // are not applied here.
        FitPlane(width, height, pl, pt, pr, pb);
        XYtoLL(pl, pt, Left, Top);
        XYtoLL(pr, pb, Right, Bottom);
        // A window across the 180 degree meridian stays east of it.
        if (Right < 0 && Left > 0) {
            // Left must be computed before Right is overwritten. A window from 170 to -170 becomes
            // 160.1 to 179.9. The plane corners are unchanged, so this affects the reported edges,
            // Window and CentreLongitude but not the plane centre or scales.
            Left = Left - 179.9 - Right;
            Right = 179.9;
        }
        SetCentreAndScales(Left, Top, Right, Bottom, pl, pt, pr, pb, DevLeft, DevTop);
    } catch (...) {
        ScaleX = ScaleY = 0;
    }
}

void TMapNZMG::InitParams()
{
    TMapProjection::InitParams();
    MinX = 1500000;
    MaxX = 3100000;
    MinY = 2000000;
    MaxY = 10000000;
    MinWidth = MinHeight = 0.1;
    MaxWidth = MaxHeight = 10000000000.0;
}

namespace {

ProjApi::TProjHandle NZMGObject()
{
    try {
        // The handle is created once and shared. If Get throws, the static stays uninitialised and
        // the next call tries again.
        static const ProjApi::TProjHandle handle =
            ProjApi::Get(QStringLiteral("+proj=nzmg +ellps=intl +lon_0=173 +lat_0=-41"));
        return handle;
    } catch (const Exception &) {
        throw Exception(QStringLiteral("Unable to initialise NZMG."));
    }
}

} // namespace

void TMapNZMG::LLToXY(double X, double Y, double &PX, double &PY)
{
    double lng = X, lat = Y, height = 0;
    // The grid is defined on the old datum, so the shift to NZGD49 comes first. Trans works in
    // place and takes radians on the geographic side, hence the factor Rad; XYtoLL divides by it
    // and shifts the datum last.
    Geomath::wgs84_nzgd49(lng, lat, height);
    double x = lng * Rad, y = lat * Rad;
    if (!ProjApi::Trans(NZMGObject(), true, x, y))
        Failed();
    PX = x;
    PY = y;
    PointZone = 1;
}

void TMapNZMG::XYtoLL(double PX, double PY, double &X, double &Y)
{
    double x = PX, y = PY;
    if (!ProjApi::Trans(NZMGObject(), false, x, y))
        Failed();
    X = x / Rad;
    Y = y / Rad;
    double height = 0;
    Geomath::nzgd49_wgs84(X, Y, height);
}

void TMapNZTM::LLToXY(double X, double Y, double &PX, double &PY)
{
    double zone = 0;
    if (!CoordConverter::TranslateCoords(mcWGS84, X, Y, 1, mcNZTM, PX, PY, zone))
        Failed();
    PointZone = 1;
}

void TMapNZTM::XYtoLL(double PX, double PY, double &X, double &Y)
{
    double zone = 0;
    if (!CoordConverter::TranslateCoords(mcNZTM, PX, PY, 1, mcWGS84, X, Y, zone))
        Failed();
}

// ---------------------------------------------------------------------------------------------------------
// Mercator and transverse Mercator

namespace {

QString Ellipsoid(const TMapProjection &P)
{
    // The leading space lets this be appended to a definition. PROJ takes the reciprocal of the
    // flattening as rf, so Flattening must not be 0.
    return QStringLiteral(" +a=") + ProjApi::Num(P.SemiMajorAxis) + QStringLiteral(" +rf=") +
           ProjApi::Num(1 / P.Flattening);
}

// The longitude difference from the centre, within half a turn.
double FromCentre(double Longitude, double Centre)
{
    double d = Longitude - Centre;
    // Longitude 170 seen from a centre of -170 differs by 340, which becomes -20, the short way
    // round. Exactly 180 and -180 stay as they are.
    while (d > 180)
        d -= 360;
    while (d < -180)
        d += 360;
    return d;
}

} // namespace

void TMapMercator::InitParams()
{
    TMapProjection::InitParams();
    CentreLongitude = 120;
}

void TMapMercator::LLToXY(double X, double Y, double &PX, double &PY)
{
    try {
        const double d = FromCentre(X, CentreLongitude);
        // Easting in Mercator is proportional to the longitude difference, so it is computed
        // directly and only the northing comes from the library.
        PX = d * SemiMajorAxis * Pi / 180;
        if (std::fabs(Y) >= 90) {
            // The pole lies at infinity in this projection. The huge but finite value lets the
            // arithmetic go on, and at ordinary scales PlaneToDevice turns it into CannotDraw.
            PY = 1E100;
            return;
        }
        double x = d * Rad, y = Y * Rad;
        // The definition has lon_0 at 0 because d is already relative to the centre, so the same
        // text serves whatever CentreLongitude is.
        if (!ProjApi::Trans(ProjApi::Get(QStringLiteral("+proj=merc +lon_0=0") + Ellipsoid(*this)), true, x, y))
            Failed();
        PY = y;
    } catch (...) {
        // Failures, including the one thrown above, end as 0, 0 and do not reach the caller as an
        // exception.
        PX = PY = 0;
    }
}

void TMapMercator::XYtoLL(double PX, double PY, double &X, double &Y)
{
    try {
        double x = PX, y = PY;
        if (!ProjApi::Trans(ProjApi::Get(QStringLiteral("+proj=merc +lon_0=0") + Ellipsoid(*this)), false, x, y))
            Failed();
        X = PX / SemiMajorAxis * 180 / Pi + CentreLongitude;
        Y = y / Rad;
    } catch (...) {
        X = Y = 0;
    }
}

void TMapTM::InitParams()
{
    TMapMercator::InitParams();
}

void TMapTM::LLToXY(double X, double Y, double &PX, double &PY)
{
    try {
        if (std::fabs(Y) >= 90) {
            // At the poles: on the central meridian at the scaled meridian distance.
            const double e2 = EccentricitySq, e4 = EccentricityPow4, e6 = EccentricityPow6;
            // The pole is one point whatever its longitude, hence PX of 0. At plus or minus 90
            // degrees the sine terms vanish apart from rounding, so the a0 term decides the
            // result: about 9997965 for the WGS84 ellipsoid, negative at the south pole.
            const double phi = Y >= 0 ? Pi / 2 : -Pi / 2;
            const double a0 = 1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256;
            const double a2 = 3 * e2 / 8 + 3 * e4 / 32 + 45 * e6 / 1024;
            const double a4 = 15 * e4 / 256 + 45 * e6 / 1024;
            const double a6 = 35 * e6 / 3072;
            PX = 0;
            PY = 0.9996 * SemiMajorAxis *
                 (a0 * phi - a2 * std::sin(2 * phi) + a4 * std::sin(4 * phi) - a6 * std::sin(6 * phi));
            return;
        }
        double x = FromCentre(X, CentreLongitude) * Rad, y = Y * Rad;
        // The scale factor 0.9996 appears in this definition, in the pole formula and in XYtoLL;
        // the three must agree or positions will not survive a round trip.
        if (!ProjApi::Trans(
                ProjApi::Get(QStringLiteral("+proj=tmerc +approx +lat_0=0 +lon_0=0 +k_0=0.9996") + Ellipsoid(*this)),
                true, x, y))
            Failed();
        PX = x;
        PY = y;
    } catch (...) {
        PX = PY = 0;
    }
}

void TMapTM::XYtoLL(double PX, double PY, double &X, double &Y)
{
    try {
        double x = PX, y = PY;
        if (!ProjApi::Trans(
                ProjApi::Get(QStringLiteral("+proj=tmerc +approx +lat_0=0 +lon_0=0 +k_0=0.9996") + Ellipsoid(*this)),
                false, x, y))
            Failed();
        // Folds the sum back into -180 to 180: an offset of 20 from a centre of 170 gives 190,
        // which becomes -170.
        X = FromCentre(x / Rad + CentreLongitude, 0);
        Y = y / Rad;
    } catch (...) {
        X = Y = 0;
    }
}

// ---- Sliding zone ------------------------------------------------------------------------------------------------

void TMapSliding::InitParams()
{
    TMapProjection::InitParams();
    MaxHeight = 180;
}

bool TMapSliding::ClipWindow(double &, double &, double &, double &)
{
    // The window is taken as given, with no limits applied.
    return false;
}

int TMapSliding::UTMZoneOf(double Longitude)
{
    // Zones are 6 degrees wide and counted from 1 at -180: longitude 147 gives floor(327 / 6) + 1
    // = 55.
    return int(std::floor((Longitude + 180) / 6)) + 1;
}

void TMapSliding::LLToXY(double X, double Y, double &PX, double &PY)
{
    // Geographic is a transform from the window's degree rectangle to its metric one, built by
    // SetMapWindow, which therefore has to run first.
    const TPt p = Geographic.Direct(TPt(X, Y));
    PX = p.X;
    PY = p.Y;
}

void TMapSliding::XYtoLL(double PX, double PY, double &X, double &Y)
{
    const TPt p = Geographic.Inverse(TPt(PX, PY));
    X = p.X;
    Y = p.Y;
}

void TMapSliding::MapLPtoDP(double X, double Y, int &DX, int &DY)
{
    const TPt d = Device.Direct(Geographic.Direct(TPt(X, Y)));
    // Same range test as in PlaneToDevice, needed here because this method goes through the two
    // transforms and not through the stored centre and scale.
    if (!std::isfinite(d.X) || !std::isfinite(d.Y) || std::fabs(d.X) > 2e9 || std::fabs(d.Y) > 2e9) {
        DX = DY = CannotDraw;
        return;
    }
    DX = int(std::lround(d.X));
    DY = int(std::lround(d.Y));
}

void TMapSliding::MapDPtoLP(int DX, int DY, double &X, double &Y)
{
    // The inverses run in the opposite order: pixels to metres, then metres to degrees.
    const TPt p = Geographic.Inverse(Device.Inverse(TPt(DX, DY)));
    if (!std::isfinite(p.X) || !std::isfinite(p.Y)) {
        X = Y = CannotCompute;
        return;
    }
    X = p.X;
    Y = p.Y;
}

void TMapSliding::SetMapWindow(TMapCoordSystem, double &Left, double &Top, double &Right, double &Bottom,
                               int DevLeft, int DevTop, int DevRight, int DevBottom)
{
    // The window's edges are kept as passed; unlike the other SetMapWindow methods, this one does
    // not widen the caller's values.
    WindowRect = TMBR(Left, Bottom, Right, Top);
    DeviceRect = TMBR(DevLeft, DevTop, DevRight, DevBottom);
    // One zone, that of the middle longitude, is used for all four measurements. Otherwise a
    // window across a zone boundary would subtract eastings with different origins.
    const int zone = UTMZoneOf((Left + Right) / 2);
    const double midLat = (Top + Bottom) / 2, midLng = (Left + Right) / 2;
    const auto utm = [zone](double Lng, double Lat, double &E, double &N) {
        if (!CoordConverter::TranslateCoords(mcWGS84, Lng, Lat, zone, mcUTM, E, N))
            E = N = 0;
    };
    double e1 = 0, n1 = 0, e2 = 0, n2 = 0;
    // The width is taken along the middle latitude and the height along the middle longitude, so
    // the scale suits the middle of the window best.
    utm(Left, midLat, e1, n1);
    utm(Right, midLat, e2, n2);
    const double width = std::fabs(e2 - e1);
    utm(midLng, Top, e1, n1);
    utm(midLng, Bottom, e2, n2);
    const double height = std::fabs(n2 - n1);
    MetricRect = TMBR(TPt(0, 0), width, height);
    Geographic = TTransform(WindowRect, MetricRect);
    Device = TTransform();
    // Fit has to come before the flip, since the flip adjusts the finished transform to a device
    // whose Y grows downwards.
    Device.Fit(MetricRect, DeviceRect);
    Device.FlipVertical(0);
    CentreLongitude = midLng;
    // The metres per pixel the device transform draws with, on both axes.
    ScaleX = ScaleY = Device.Scale.X != 0 ? 1 / Device.Scale.X : 0;
    DevCentreX = int(DevLeft + std::abs(DevRight - DevLeft) / 2.0);
    DevCentreY = int(DevTop + std::abs(DevBottom - DevTop) / 2.0);
    // The centre is in degrees here, while the scales are in metres per pixel. The pixel
    // conversions of this class do not read it, as they use the transforms.
    CentreX = midLng;
    CentreY = midLat;
    Zone = zone;
}
