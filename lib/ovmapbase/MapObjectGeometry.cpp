/*
 * Works out the geometry of map objects: bounding rectangles, area, length, centre, hit tests,
 * splitting and validation. Vertices come from the object's own point list and the coordinate
 * system from the map above its layer, and that system decides whether figures are taken straight
 * from grid metres or through a conversion. UpdateBounds turns the vertices into the object's
 * rectangle and passes it up to layer, group and map; the hit test and RotateBounds then rely on
 * that rectangle. An empty rectangle is stored inverted, so that widening and union need no
 * special case. Apart from an area already known, the measurements need the vertices in memory and
 * otherwise answer zero or empty text.
 */
#include "lib/ovmapbase/FieldsByName.h"
#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovmapbase/MapStore.h"
#include "lib/ovmapbase/MapStoreIntern.h"
#include "platform/db/DB.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace MapCoords;
using namespace MapStoreIntern;

namespace {

// About a metre, in degrees.
constexpr double ToleranceX = 1.079335e-05;
constexpr double ToleranceY = 8.952909e-06;
constexpr double Pi = 3.141592653589793;

// The in-range test is negated so that NaN counts as absurd too: its comparisons are false, and a
// plain "below or above the limit" test would let it through.
bool Absurd(double Value)
{
    return !(Value >= -ClearedBound && Value <= ClearedBound);
}

// Reversed, out-of-range or NaN edges turn the whole rectangle into the cleared one. A cleared
// rectangle has North below South, so it comes out unchanged, and a single point with equal edges
// is kept.
void CheckBoundRect(TMapRect &Rect)
{
    if (Rect.North < Rect.South || Rect.East < Rect.West || Absurd(Rect.West) || Absurd(Rect.North) ||
        Absurd(Rect.East) || Absurd(Rect.South))
        ClearBoundRect(Rect);
}

// Relies on an inverted start: with West at the high limit and East at the low one, the first
// vertex replaces all four edges, and later ones can only push an edge outwards.
void Widen(TMapRect &Rect, double X, double Y)
{
    Rect.West = std::min(Rect.West, X);
    Rect.East = std::max(Rect.East, X);
    Rect.South = std::min(Rect.South, Y);
    Rect.North = std::max(Rect.North, Y);
}

TLogPoint At(const TMapObject *Object, int Index)
{
    const TMapPoint *p = Object->Point(Index);
    return {p->GetX(), p->GetY()};
}

// An object with no map above it yields mcNone, so callers need no null check of their own.
TMapCoordSystem SystemOf(const TMapObject *Object)
{
    const TMap *map = Object->GetMap();
    return map ? map->CoordSystem : mcNone;
}

struct TGridPoint {
    double E = 0, N = 0;
};

// The area of one ring of geographic vertices, measured on the MGA grid in the westmost zone the ring touches.
// The area of a ring of grid coordinates (metres), whichever way round it runs.
double PlaneRingArea(const std::vector<const TMapPoint *> &Ring)
{
    const size_t n = Ring.size();
    if (n < 3)
        return 0;
    // Shoelace sum, with the modulo closing the ring from last vertex to first. For (0,0), (10,0),
    // (10,5), (0,5) the terms are 0, 50, 50 and 0, so twice is 100 and the area 50. The sign
    // depends on the direction of travel and is dropped at the end.
    double twice = 0;
    for (size_t i = 0; i < n; ++i) {
        const TMapPoint *a = Ring[i], *b = Ring[(i + 1) % n];
        twice += a->GetX() * b->GetY() - b->GetX() * a->GetY();
    }
    return std::abs(twice) / 2;
}

double RingArea(const std::vector<const TMapPoint *> &Ring)
{
    const size_t n = Ring.size();
    if (n < 3)
        return 0;
    // The first pass converts each vertex just to learn its zone and keeps the lowest number; 999
    // is a start value for the minimum.
    double zone = 999;
    for (const TMapPoint *p : Ring) {
        double e = 0, north = 0, z = 0;
        p->XYAsGrid(e, north, z, mcMGA94, -1);
        zone = std::min(zone, z);
    }
    // The second pass forces the whole ring into that one zone. Eastings taken from different
    // zones have different origins and could not be combined into triangles.
    std::vector<TGridPoint> grid(n);
    for (size_t i = 0; i < n; ++i) {
        double z = zone;
        Ring[i]->XYAsGrid(grid[i].E, grid[i].N, z, mcMGA94, zone);
    }
    // The ring is turned to start at its westmost vertex. Seen from there the others lie to the
    // east, so their atan2 angles stay between -90 and 90 degrees and can be compared without a
    // wrap at 180.
    size_t anchor = 0;
    for (size_t i = 1; i < n; ++i)
        if (grid[i].E < grid[anchor].E)
            anchor = i;
    std::rotate(grid.begin(), grid.begin() + std::ptrdiff_t(anchor), grid.end());
    const TGridPoint &p = grid[0];
    double sum = 0;
    // Fans triangles out from the first vertex, each with an area of half the product of two sides
    // and the sine between them. The sign follows the turning direction, so concave stretches
    // cancel out. With p (0,0), a (10,0) and b (10,10) the angles are 0 and 45 degrees: 0.5 *
    // 14.14 * (0.7071 * 10) = 50.
    for (size_t k = 0; k + 2 < n; ++k) {
        try {
            const TGridPoint &a = grid[k + 1];
            const TGridPoint &b = grid[k + 2];
            const double angleA = std::atan2(a.N - p.N, a.E - p.E);
            const double angleB = std::atan2(b.N - p.N, b.E - p.E);
            const double sign = angleB > angleA ? 1 : -1;
            sum += sign * 0.5 * Distance(p.E, p.N, b.E, b.N) *
                   (std::fabs(std::sin(angleA - angleB)) * Distance(p.E, p.N, a.E, a.N));
        } catch (const std::exception &) {
            // One triangle that cannot be measured is left out.
        }
    }
    return std::fabs(sum);
}

} // namespace

// West and South go to the high limit, North and East to the low one. Any real rectangle united
// with this gives the real rectangle back.
void ClearBoundRect(TMapRect &Rect)
{
    Rect = {ClearedBound, -ClearedBound, -ClearedBound, ClearedBound};
}

// North alone is enough to tell, because clearing sets it to exactly -ClearedBound and the first
// real vertex raises it.
bool MapRectValid(const TMapRect &Rect)
{
    return Rect.North > -ClearedBound;
}

// Grows Dest in place. A cleared Source changes nothing, and a cleared Dest simply becomes Source.
void UnionBoundRect(TMapRect &Dest, const TMapRect &Source)
{
    Dest.South = std::min(Dest.South, Source.South);
    Dest.North = std::max(Dest.North, Source.North);
    Dest.West = std::min(Dest.West, Source.West);
    Dest.East = std::max(Dest.East, Source.East);
}

void LoadBoundRect(TMapRect &Rect, TDataSet *DataSet)
{
    TFieldsByName fields(DataSet);
    LoadBoundRect(Rect, fields);
}

// North stands for the whole record when testing for null. Stored values are still checked
// afterwards, so a damaged row reads as cleared instead of giving an absurd extent.
void LoadBoundRect(TMapRect &Rect, TFieldsByName &Fields)
{
    // A row whose rectangle was never written holds nothing: it reads as cleared.
    if (Fields(QStringLiteral("North"))->IsNull()) {
        ClearBoundRect(Rect);
        return;
    }
    Rect.West = Fields(QStringLiteral("West"))->AsFloat();
    Rect.East = Fields(QStringLiteral("East"))->AsFloat();
    Rect.South = Fields(QStringLiteral("South"))->AsFloat();
    Rect.North = Fields(QStringLiteral("North"))->AsFloat();
    CheckBoundRect(Rect);
}

void NormaliseBoundRect(TMapRect &Rect)
{
    CheckBoundRect(Rect);
}

// The caller's rectangle may be changed as well: a bad one is cleared before it is written. The
// fields are only set here, and posting the record is left to the caller.
void SaveBoundRect(TMapRect &Rect, TDataSet *DataSet)
{
    CheckBoundRect(Rect);
    DataSet->FieldByName(QStringLiteral("North"))->SetAsFloat(Rect.North);
    DataSet->FieldByName(QStringLiteral("South"))->SetAsFloat(Rect.South);
    DataSet->FieldByName(QStringLiteral("East"))->SetAsFloat(Rect.East);
    DataSet->FieldByName(QStringLiteral("West"))->SetAsFloat(Rect.West);
}

// Gives thin or single-vertex objects a rectangle with some width, since a rectangle of zero size
// could hardly be hit. The border is one unit on a grid, and otherwise ten times the metre
// tolerances above, about ten metres in degrees.
void TMapObject::ApplyPickBorder()
{
    const bool grid = GridSystems.Contains(SystemOf(this));
    double bx = grid ? 1.0 : 0.0001079335;
    double by = grid ? 1.0 : 8.952909e-05;
    // A line that runs nearly straight up or across gets a double border in its thin direction,
    // judged by its first two vertices. A vertical line in degrees has bx raised from 0.0001079335
    // to 0.000215867.
    if (ObjectType == 2 && PointCount() >= 2) {
        const TLogPoint a = At(this, 0), b = At(this, 1);
        if (std::fabs(a.X - b.X) < bx)
            bx *= 2;
        if (std::fabs(a.Y - b.Y) < by)
            by *= 2;
    }
    InflateMapRect(FBoundRect, bx, by);
}

void TMapObject::UpdateBounds()
{
    // An object whose vertices are not loaded keeps the rectangle it has, so unloading does not
    // lose its extent.
    if (!(FFlags & ofInMemory) || !FPoints)
        return;
    TMap *map = GetMap();
    const TMapCoordSystem system = map ? map->CoordSystem : mcNone;
    // The multipart flag is derived data, rebuilt from the vertices' break flags on each run, so
    // it also goes away when the last break is removed.
    FFlags &= ~ofMultipart;
    for (const TMapPoint *p : *FPoints)
        if (p->Flags() & pfBreak)
            FFlags |= ofMultipart;
    TMapRect rect;
    ClearBoundRect(rect);
    if (!Manager()->BoundRectMode) {
        for (const TMapPoint *p : *FPoints)
            Widen(rect, p->GetX(), p->GetY());
    } else {
        bool convert = EllipsoidSystems.Contains(system);
        double firstZone = 0;
        // Runs at most twice. The first pass measures on the AMG84 grid; if a vertex falls in
        // another zone than the first one, the eastings cannot be compared, so everything starts
        // again on the raw coordinates. Clearing the rectangle at the top discards what the
        // abandoned pass had gathered.
        for (bool restarted = false;;) {
            bool restart = false;
            ClearBoundRect(rect);
            for (int i = 0; i < FPoints->Count() && !restart; ++i) {
                double x = FPoints->GetPoint(i)->GetX(), y = FPoints->GetPoint(i)->GetY();
                if (convert) {
                    double gx = 0, gy = 0, zone = 0;
                    ConvertCoords(system, x, y, map->Zone, mcAMG84, gx, gy, zone);
                    if (i == 0)
                        firstZone = zone;
                    else if (zone != firstZone && !restarted)
                        restart = true;
                    x = gx;
                    y = gy;
                }
                Widen(rect, x, y);
            }
            if (!restart)
                break;
            restarted = true;
            convert = false;
        }
        // A box on the grid is slightly skewed in degrees, so its corners are converted back
        // separately and the outer of the two west and the two east values is used. A pass that
        // ended on raw coordinates needs no way back.
        if (convert && MapRectValid(rect)) {
            double wnX = 0, wnY = 0, wsX = 0, wsY = 0, enX = 0, enY = 0, esX = 0, esY = 0, z = 0;
            ConvertCoords(mcAMG84, rect.West, rect.North, firstZone, system, wnX, wnY, z);
            ConvertCoords(mcAMG84, rect.West, rect.South, firstZone, system, wsX, wsY, z);
            ConvertCoords(mcAMG84, rect.East, rect.North, firstZone, system, enX, enY, z);
            ConvertCoords(mcAMG84, rect.East, rect.South, firstZone, system, esX, esY, z);
            rect = {std::min(wnX, wsX), wnY, std::max(enX, esX), esY};
        }
    }
    FBoundRect = rect;
    if (GetEditCaps() & ecNeedPickBorder)
        ApplyPickBorder();
    if (!FLayer)
        return;
    // The enclosing rectangles are only ever widened here. Moving or shrinking an object therefore
    // does not pull in the bounds of its layer, group or map.
    TMapRect r = FLayer->BoundRect();
    UnionBoundRect(r, FBoundRect);
    FLayer->SetBoundRect(r);
    if (TMapLayerGroup *group = FLayer->Group()) {
        r = group->BoundRect();
        UnionBoundRect(r, FBoundRect);
        group->SetBoundRect(r);
        if (TMap *m = group->Map()) {
            r = m->BoundRect();
            UnionBoundRect(r, FBoundRect);
            m->SetBoundRect(r);
        }
    }
}

double TMapObject::Area() const
{
    // A known area, zero included, wins over any calculation and even over the in-memory test; a
    // negative value means none is known.
    if (FKnownArea >= 0)
        return FKnownArea;
    try {
        if (!(FFlags & ofInMemory) || PointCount() < 2)
            return 0;
        const TMapCoordSystem system = SystemOf(this);
        // For a circle Length() returns the radius, not the circumference, so the two methods must
        // change together.
        if (ObjectType == 4) {
            const double radius = Length();
            return Pi * radius * radius;
        }
        // The two stored points are opposite corners. Width and height are measured from the first
        // corner along each axis and multiplied.
        if (ObjectType == 11) {
            const TLogPoint a = At(this, 0), b = At(this, 1);
            return LogPtDistance(system, a, {b.X, a.Y}) * LogPtDistance(system, a, {a.X, b.Y});
        }
        if (PointCount() < 3 || (ObjectType != 1 && ObjectType != 2))
            return 0;
        // Grid coordinates are metres on the ground already: their rings are measured on the plane, longitudes and
        // latitudes through the grid they convert to. Page coordinates (a print layout's) have no ground area.
        const bool grid = GridSystems.Contains(system) && system != mcLoMetric;
        if (!grid && !EllipsoidSystems.Contains(system)) {
            MapGlobal::DebugOutput(QStringLiteral("Illegal coord system in GetArea - ") + CoordSystemAsText(system));
            return 0;
        }
        const auto ringArea = [grid](const std::vector<const TMapPoint *> &Ring) {
            return grid ? PlaneRingArea(Ring) : RingArea(Ring);
        };
        // The parts as lists of vertices.
        std::vector<std::vector<const TMapPoint *>> parts(1);
        // A vertex with the break flag is the first of a new part. The test for an empty list
        // keeps a flag on the very first vertex from opening a part without vertices.
        for (const TMapPoint *p : *FPoints) {
            if ((p->Flags() & pfBreak) && !parts.back().empty())
                parts.emplace_back();
            parts.back().push_back(p);
        }
        if (parts.size() == 1)
            return ringArea(parts[0]);
        // A part whose first vertex lies inside another part is a hole and is subtracted. An outer
        // ring of 100 with a ring of 20 inside it gives 80, whichever way round the rings run. One
        // vertex decides, so rings are expected not to cross.
        double area = 0;
        for (size_t k = 0; k < parts.size(); ++k) {
            bool hole = false;
            const TMapPoint *first = parts[k].front();
            for (size_t other = 0; other < parts.size() && !hole; ++other) {
                if (other == k)
                    continue;
                TMapPoints ring;
                for (const TMapPoint *p : parts[other])
                    ring.Add(const_cast<TMapPoint *>(p));
                hole = IsPointInPoly(ring, first->GetX(), first->GetY(), system, grid ? system : mcMGA94);
            }
            area += hole ? -ringArea(parts[k]) : ringArea(parts[k]);
        }
        return area;
    } catch (...) {
        return 0;
    }
}

// The meaning depends on the type: radius for type 4, perimeter for types 1 and 11, and the run
// along the vertices otherwise.
double TMapObject::Length() const
{
    if (!(FFlags & ofInMemory) || PointCount() < 2)
        return 0;
    const TMapCoordSystem system = SystemOf(this);
    const int n = PointCount();
    if (ObjectType == 4) {
        if (!EllipsoidSystems.Contains(system))
            return 0;
        const TLogPoint a = At(this, 0), b = At(this, 1);
        try {
            // The radius is half the east-west width of the circle's box: both ends are taken at
            // the first point's northing. Eastings of 500000 and 500200 give 100. If the
            // conversion fails, the distance is taken on the raw coordinates instead.
            double e0 = 0, n0 = 0, e1 = 0, n1 = 0, z = 0;
            ConvertCoords(system, a.X, a.Y, 0, mcMGA94, e0, n0, z);
            ConvertCoords(system, b.X, b.Y, 0, mcMGA94, e1, n1, z);
            return Distance(e0, n0, e1, n0) / 2;
        } catch (const ECoordsError &) {
            return Distance(a.X, a.Y, b.X, b.Y) / 2;
        }
    }
    if (ObjectType == 11) {
        const TLogPoint a = At(this, 0), b = At(this, 1);
        return 2 * LogPtDistance(system, a, {b.X, a.Y}) + 2 * LogPtDistance(system, a, {a.X, b.Y});
    }
    double length = 0;
    for (int i = 0; i + 1 < n; ++i)
        length += LogPtDistance(system, At(this, i), At(this, i + 1));
    // A polygon does not store its first vertex again at the end, so the closing side is added
    // separately.
    if (ObjectType == 1)
        length += LogPtDistance(system, At(this, n - 1), At(this, 0));
    return length;
}

QString TMapObject::AreaString() const
{
    if (!(FFlags & ofInMemory) || !(GetEditCaps() & ecHasArea))
        return QString();
    const double area = Area();
    return area > 0 ? BestTextArea(area) : QString();
}

QString TMapObject::LengthString() const
{
    if (!(FFlags & ofInMemory) || !(GetEditCaps() & ecHasLength))
        return QString();
    const double length = Length();
    if (length <= 0)
        return QString();
    const QString word = ObjectType == 4   ? QStringLiteral("Radius")
                         : ObjectType == 2 ? QStringLiteral("Length")
                                           : QStringLiteral("Perimeter");
    return word + QStringLiteral(" : ") + BestTextDistance(length);
}

// The area comes first and brings its separator along, so an object without one starts directly
// with its length.
QString TMapObject::MeasureString() const
{
    QString text = AreaString();
    if (!text.isEmpty())
        text += QStringLiteral(", ");
    return text + LengthString();
}

// The result says whether a centre was computed from the shape. Types other than 1 and 4 get
// false, yet Point then holds the middle of the bounds; with the vertices not loaded Point is left
// alone.
bool TMapObject::Center(TLogPoint &Point) const
{
    if (!(FFlags & ofInMemory))
        return false;
    const int n = PointCount();
    if (ObjectType == 4) {
        if (n < 2)
            return false;
        const TLogPoint a = At(this, 0), b = At(this, 1);
        Point = {(a.X + b.X) / 2, (a.Y + b.Y) / 2};
        return true;
    }
    if (ObjectType == 1) {
        if (n < 3)
            return true;
        // Area-weighted centroid, where s is twice the signed area. For the square (0,0), (2,0),
        // (2,2), (0,2) s is 8 and cx is 24, so X is 24 / (3 * 8) = 1. Direction does not matter
        // because the signs cancel. A zero s skips the division.
        double s = 0, cx = 0, cy = 0;
        for (int i = 0; i < n; ++i) {
            const TLogPoint prev = At(this, (i + n - 1) % n), cur = At(this, i);
            const double cross = prev.X * cur.Y - cur.X * prev.Y;
            s += cross;
            cx += cross * (cur.X + prev.X);
            cy += cross * (cur.Y + prev.Y);
        }
        Point = s == 0 ? TLogPoint{cx, cy} : TLogPoint{cx / (3 * s), cy / (3 * s)};
        return true;
    }
    Point = MapRectMiddle(FBoundRect);
    return false;
}

bool TMapObject::IsPointInside(double X, double Y) const
{
    if (!(FFlags & ofInMemory) || !(GetEditCaps() & ecHasArea))
        return false;
    // The cheap rectangle test comes first and settles most misses. It also means that a type
    // without a polygon test throws only for points within its bounds.
    if (!IsLogPtInRect({X, Y}, FBoundRect))
        return false;
    if (ObjectType == 11)
        return true;
    if (ObjectType != 1)
        throw Exception(ObjectTypeToStr(ObjectType) + QStringLiteral(" cannot be used for this operation"));
    const TMapCoordSystem system = SystemOf(this);
    if (!EllipsoidSystems.Contains(system))
        return false;
    return IsPointInPoly(*FPoints, X, Y, system, mcMGA94);
}

// Turns the vertices by -Angle about the middle of the bounds, boxes them upright, then turns that
// box by Angle. The outcome fits the object along the rotated axes, where rotating the existing
// bounds would give a looser box.
void TMapObject::RotateBounds(TMapRect &Rect, double Angle) const
{
    const TLogPoint centre = MapRectMiddle(FBoundRect);
    Rect = {1e38, -1e38, -1e38, 1e38};
    for (int i = 0; i < PointCount(); ++i) {
        double x = 0, y = 0;
        PtRotate(centre.X, centre.Y, Point(i)->GetX(), Point(i)->GetY(), -Angle, x, y);
        Widen(Rect, x, y);
    }
    MapRectRotate(centre.X, centre.Y, Angle, Rect);
}

// Splits this polygon along a line whose two ends coincide with polygon vertices, adding two new
// polygons to Layer. This object and the line are left as they are, since vertices are copied.
// Unsuitable input throws, while too few vertices give false.
bool TMapObject::Intersect(TMapObject *Line, TMapLayer *Layer)
{
    if (ObjectType != 1 || !Line || Line->ObjectType != 2)
        throw EMapError(QStringLiteral("Unsupported Function"));
    if (GetParts()->GetPartCount() != 1)
        throw EMapError(QStringLiteral("Object too complex to split"));
    const int ln = Line->PointCount();
    const int pn = PointCount();
    if (ln < 2 || pn < 3)
        return false;
    int a = FPoints->IndexOfCoord(Line->Point(0));
    int b = FPoints->IndexOfCoord(Line->Point(ln - 1));
    if (a < 0 || b < 0)
        throw EMapError(QStringLiteral("Line not part of polygon!"));
    // With a below b the ring divides into a..b and b..a around the end. For vertices 0 to 3 and a
    // line from 1 over m to 3, the first polygon is 1, 2, 3, m and the second 3, 0, 1, m.
    if (b < a)
        std::swap(a, b);
    // The line's end points are left out because the polygon's own vertices already supply them;
    // repeating them would give sides of zero length.
    auto addInner = [Line, ln](TMapObject *Target, bool InOrder) {
        if (InOrder)
            for (int i = 1; i < ln - 1; ++i)
                TMapPoint::Create(Target, Line->Point(i)->GetX(), Line->Point(i)->GetY(), Line->Point(i)->GetZ());
        else
            for (int i = ln - 2; i >= 1; --i)
                TMapPoint::Create(Target, Line->Point(i)->GetX(), Line->Point(i)->GetY(), Line->Point(i)->GetZ());
    };
    auto copyVertex = [this](TMapObject *Target, int I) {
        TMapPoint::Create(Target, Point(I)->GetX(), Point(I)->GetY(), Point(I)->GetZ());
    };
    auto *first = new TMapObject(Layer, 1);
    for (int i = a; i <= b; ++i)
        copyVertex(first, i);
    // The first polygon stops at b, so the line has to be walked from b back to a: forwards if it
    // starts at b, backwards otherwise. The second polygon stops at a and asks the same about a.
    addInner(first, Point(b)->IsSameCoord(*Line->Point(0)));
    auto *second = new TMapObject(Layer, 1);
    for (int i = b; i < pn; ++i)
        copyVertex(second, i);
    for (int i = 0; i <= a; ++i)
        copyVertex(second, i);
    addInner(second, Point(a)->IsSameCoord(*Line->Point(0)));
    return true;
}

// Vertices are compared pairwise from the start, so the same ring beginning at another vertex is
// not equal. Style, text and height play no part.
bool TMapObject::Equals(const TMapObject *Other) const
{
    if (!Other || ObjectType != Other->ObjectType || PointCount() != Other->PointCount())
        return false;
    for (int i = 0; i < PointCount(); ++i)
        if (std::fabs(Point(i)->GetX() - Other->Point(i)->GetX()) > ToleranceX ||
            std::fabs(Point(i)->GetY() - Other->Point(i)->GetY()) > ToleranceY)
            return false;
    return true;
}

// Not a pure check: parts with too few vertices are removed and freed along the way, and the
// object can still pass with what remains.
bool TMapObject::Validate()
{
    if (!(FFlags & ofInMemory))
        return false;
    const TEditCaps caps = GetEditCaps();
    const int n = PointCount();
    if (((caps & ecMin2Points) && n < 2) || ((caps & ecMin3Points) && n < 3) ||
        ((caps & ecHasText) && GetText().isEmpty()))
        return false;
    if (FFlags & ofMultipart) {
        TMapObjectParts *parts = GetParts();
        // Runs from the last part down, because removing a part renumbers those after it. The
        // pointers are collected before the removal, which resets the part's First and Last.
        for (int k = parts->GetPartCount() - 1; k >= 0; --k) {
            TMapObjectPart *part = parts->GetPart(k);
            if (((caps & ecMin2Points) && part->GetCount() < 2) || ((caps & ecMin3Points) && part->GetCount() < 3)) {
                // The part's removal leaves its vertices to the caller, as the vertex editor's does.
                std::vector<TMapPoint *> gone;
                for (int i = part->First; i <= part->Last && i >= 0; ++i)
                    gone.push_back(Point(i));
                part->Delete();
                for (TMapPoint *p : gone)
                    delete p;
            }
        }
        if (PointCount() == 0)
            return false;
    }
    // A tenth of a degree of slack lets 180.05 pass as rounding at the edge of the world, while
    // 181 is refused.
    if (EllipsoidSystems.Contains(SystemOf(this)))
        for (const TMapPoint *p : *FPoints)
            if (p->GetX() < -180.1 || p->GetX() > 180.1 || p->GetY() < -90.1 || p->GetY() > 90.1)
                return false;
    return true;
}
