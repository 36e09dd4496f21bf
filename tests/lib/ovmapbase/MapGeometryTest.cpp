// Plain geometry on map points: distances with the grid shortcut, bearings and the compass, rectangle
// predicates at their edges, rotations, polygons and segments.
#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/MapList.h"
#include "lib/ovmapbase/MapManager.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

using namespace MapCoords;

namespace {
constexpr double Pi = std::numbers::pi;

// A polygon as the map keeps it: a list of vertex pointers.
struct TPolygon {
    // List holds the addresses of these elements, so the vector must not grow or be replaced once
    // the constructor has run.
    std::vector<TMapPoint> Points;
    TMapList List;
    explicit TPolygon(std::initializer_list<std::pair<double, double>> XY)
    {
        // Two loops on purpose: push_back may move the elements, and pointers put into List during
        // this loop could be left dangling.
        for (auto [x, y] : XY)
            Points.push_back(TMapPoint{x, y});
        for (TMapPoint &p : Points)
            List.Add(&p);
    }
};
} // namespace

TEST(MapGeometry, DistancesOnTheGridOrTheEllipsoid)
{
    double gridX1 = 0, gridY1 = 0, gridX2 = 0, gridY2 = 0, zone = 0;
    // Both ends lie on longitude 150 and so in the same zone, which makes the two grid positions
    // comparable; the second call simply overwrites zone.
    ConvertCoords(mcWGS84, 150, -35, 0, mcMGA94, gridX1, gridY1, zone);
    ConvertCoords(mcWGS84, 150, -34, 0, mcMGA94, gridX2, gridY2, zone);
    struct TCase {
        TMapCoordSystem System;
        TLogPoint P1, P2;
        // A tolerance of 0 asks for the exact result, which the 3-4-5 triangles on plane systems
        // give.
        double Metres, Tolerance;
    };
    const TCase cases[] = {
        // Plane systems: Euclidean.
        {mcMGA94, {0, 0}, {3, 4}, 5, 0},
        {mcLoMetric, {10, 10}, {13, 14}, 5, 0},
        // Equal longitudes inside one zone: the grid distance.
        {mcWGS84, {150, -35}, {150, -34}, Distance(gridX1, gridY1, gridX2, gridY2), 1e-6},
        // The geodesic (600 km; 10 km across a zone edge) is checked against the control points.
    };
    for (const TCase &c : cases)
        EXPECT_NEAR(LogPtDistance(c.System, c.P1, c.P2), c.Metres, c.Tolerance) << c.P1.X << "," << c.P1.Y;
    // Latitudes beyond 89 are measured at 89.
    EXPECT_EQ(LogPtDistance(mcWGS84, {10, 90}, {20, 90}), LogPtDistance(mcWGS84, {10, 89}, {20, 89}));
    EXPECT_EQ(LogPtDistance(mcWGS84, {10, -95}, {20, -89}), LogPtDistance(mcWGS84, {10, -89}, {20, -89}));

    const TMapRect rect{150.1, -34, 150.9, -35};
    double width = 0, height = 0;
    MapRectDimensions(rect, mcWGS84, width, height);
    // One degree of latitude is about 111 km. The width is 0.8 degrees of longitude at the middle
    // latitude, 0.8 × 111320 × cos 34.5°, or about 73.4 km.
    EXPECT_NEAR(height, 111000, 1000);
    EXPECT_NEAR(width, 0.8 * 111320 * std::cos(34.5 * Pi / 180), 300);
    // Meridians draw together towards the pole, so the edge at -34 is wider than the middle at
    // -34.5. On a plane system there is no such difference and the width is plainly 100.
    EXPECT_GT(LogPtMaxLatitudeDistance(mcWGS84, rect), LogPtAvgLatitudeDistance(mcWGS84, rect));
    EXPECT_EQ(LogPtMaxLatitudeDistance(mcMGA94, MapRect(0, 10, 100, 0)), 100);
}

TEST(MapGeometry, BearingsAndTheCompass)
{
    struct TCase {
        TLogPoint To;
        double Bearing;
        const char *Compass;
    };
    // Bearings grow anticlockwise from north: west is 90 and east 270. DegToCompass expects the
    // same direction, which is why 45 reads "NW".
    for (const TCase c : {TCase{{1, 0}, 270, "E"}, TCase{{0, 1}, 0, "N"}, TCase{{0, -1}, 180, "S"},
                          TCase{{-1, 0}, 90, "W"}, TCase{{-1, 1}, 45, "NW"}}) {
        EXPECT_NEAR(LogPtBearing({0, 0}, c.To), c.Bearing, 1e-9) << c.To.X << "," << c.To.Y;
        EXPECT_EQ(DegToCompass(LogPtBearing2({0, 0}, c.To)), QLatin1String(c.Compass));
    }
    struct TAngle {
        double Angle;
        const char *Compass;
    };
    // Each of the sixteen names covers 22.5 degrees, so north runs from 348.75 up to but not
    // including 371.25: 348.74 is already "NNE" and 371.25 is "NNW". Negative angles and whole
    // extra turns are folded first, so 720 + 180 reads "S".
    for (const TAngle a :
         {TAngle{348.74, "NNE"}, TAngle{348.75, "N"}, TAngle{359.99, "N"}, TAngle{360, "N"}, TAngle{371.25, "NNW"},
          TAngle{-11.25, "N"}, TAngle{-11.26, "NNE"}, TAngle{-90, "E"}, TAngle{720 + 180, "S"}})
        EXPECT_EQ(DegToCompass(a.Angle), QLatin1String(a.Compass)) << a.Angle;
    EXPECT_EQ(Angle({0, 0}, {0, 0}, {5, 5}), 0);
    EXPECT_EQ(Angle({3, 4}, {0, 0}, {6, 8}), 2);
}

TEST(MapGeometry, RectanglesAtTheirEdges)
{
    const TMapRect a = MapRect(0, 10, 10, 0);
    const TMapRect touching = MapRect(10, 10, 20, 0);
    // Intersection counts a shared edge, while the inside tests below are strict: a rectangle is
    // not inside itself, and a point on an edge is not in it.
    EXPECT_TRUE(DoMapRectIntersect(a, touching));
    EXPECT_FALSE(DoMapRectIntersect(a, MapRect(10.01, 10, 20, 0)));
    EXPECT_FALSE(IsRectInside(a, a));
    EXPECT_TRUE(IsRectInside(MapRect(1, 9, 9, 1), a));
    EXPECT_FALSE(IsLogPtInRect({0, 5}, a));
    EXPECT_FALSE(IsLogPtInRect({5, 10}, a));
    EXPECT_TRUE(IsLogPtInRect({5, 5}, a));
    const TLogPoint inside{1, 1};
    EXPECT_TRUE(IsPLogPtInRect(&inside, a));
    EXPECT_FALSE(IsPLogPtInRect(nullptr, a));

    TMapRect moved = a;
    MapRectOffset(moved, 2, -3);
    EXPECT_EQ(moved.West, 2);
    EXPECT_EQ(moved.North, 7);
    // North is the larger y, so inflating raises North and lowers South: the offset gives 2, 7,
    // 12, -3 and the inflation 1, 8, 13, -4.
    InflateMapRect(moved, 1, 1);
    EXPECT_EQ(moved.West, 1);
    EXPECT_EQ(moved.East, 13);
    EXPECT_EQ(moved.North, 8);
    EXPECT_EQ(moved.South, -4);
    EXPECT_EQ(MapRectMiddle(a).X, 5);
    // Measured between the middles: (5, 5) to (8, 9) is 3 across and 4 up, hence 5.
    EXPECT_EQ(MapRectDistance(a, MapRect(3, 14, 13, 4)), 5);
    // Corners as given, also when they are the wrong way round: a dragged box before it is ordered.
    const TMapRect dragged = MapSizeRect(8, -2, 3, 6);
    EXPECT_EQ((std::vector<double>{dragged.West, dragged.North, dragged.East, dragged.South}),
              (std::vector<double>{8, -2, 3, 6}));
    EXPECT_FALSE(IsLogPtInRect({5, 2}, dragged)) << "an unordered rectangle holds no point";

    TRect r{10, 20, -4, -7};
    // Swaps each pair that is the wrong way round. In this integer rectangle Top is the smaller
    // value, so 20 and -7 end with Bottom = 20.
    FixupRect(r);
    EXPECT_EQ(r.Left, -4);
    EXPECT_EQ(r.Bottom, 20);
    EXPECT_EQ(RectMiddle(r).X, 3);
    // Integer halving drops the fraction towards zero: -5 / 2 is -2, not -3.
    EXPECT_EQ(RectMiddle(TRect{-5, 0, 0, 0}).X, -2);
}

TEST(MapGeometry, Rotations)
{
    double x = 0, y = 0;
    // The centre comes first, then the point. A positive angle turns anticlockwise with y up, so
    // the point one to the right of (1, 1) moves to one above it.
    PtRotate(1, 1, 2, 1, Pi / 2, x, y);
    EXPECT_NEAR(x, 1, 1e-12);
    EXPECT_NEAR(y, 2, 1e-12);
    int ix = 0, iy = 0;
    // The integer version rounds to nearest: 10 × cos 30° = 8.66 becomes 9, where cutting off
    // would give 8.
    PtRotateInt(0, 0, 10, 0, Pi / 6, ix, iy);
    EXPECT_EQ(ix, 9);
    EXPECT_EQ(iy, 5);
    TLogPoint p{2, 0};
    LogPtRotate(p, {0, 0}, Pi);
    EXPECT_NEAR(p.X, -2, 1e-12);
    TMapRect m = MapRect(1, 1, 2, 0);
    // The north-west corner (1, 1) goes to (-1, 1) and the south-east corner (2, 0) to (0, 2). The
    // result is not put in order again, so North ends up below South here.
    MapRectRotate(0, 0, Pi / 2, m);
    EXPECT_NEAR(m.West, -1, 1e-12);
    EXPECT_NEAR(m.North, 1, 1e-12);
    EXPECT_NEAR(m.East, 0, 1e-12);
    EXPECT_NEAR(m.South, 2, 1e-12);
    // A quarter turn: each later corner overwrites the edges the earlier wrote.
    const TRect rotated = RectRotateInt(0, 0, Pi / 2, TRect{0, 0, 10, 20});
    // top-left (0,0)->(0,0); top-right (10,0)->(0,10); bottom-left (0,20)->(-20,0); bottom-right (10,20)->(-20,10).
    EXPECT_EQ(rotated.Left, -20);
    EXPECT_EQ(rotated.Top, 10);
    EXPECT_EQ(rotated.Right, -20);
    EXPECT_EQ(rotated.Bottom, 10);
}

TEST(MapGeometry, PolygonsAndSegments)
{
    const TPolygon square({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_TRUE(IsPointInPoly(square.List, 5, 5, mcMGA94, mcMGA94));
    EXPECT_FALSE(IsPointInPoly(square.List, 15, 5, mcMGA94, mcMGA94));
    // Points on the boundary depend on the side: the left edge of this square counts as inside and
    // the right edge does not.
    EXPECT_TRUE(IsPointInPoly(square.List, 0, 5, mcMGA94, mcMGA94));
    EXPECT_FALSE(IsPointInPoly(square.List, 10, 5, mcMGA94, mcMGA94));
    // Plane points cannot be tested in a geographic system; the call throws instead of returning
    // an answer.
    EXPECT_THROW(IsPointInPoly(square.List, 5, 5, mcMGA94, mcWGS84), ECoordsError);
    // Anticlockwise in a y-up plane gives a positive sum.
    EXPECT_TRUE(IsPolyClockwise(square.List, mcOneToOne, mcOneToOne));
    const TPolygon reversed({{0, 10}, {10, 10}, {10, 0}, {0, 0}});
    EXPECT_FALSE(IsPolyClockwise(reversed.List, mcOneToOne, mcOneToOne));
    // Geographic points tested on the MGA grid by their turns.
    const TPolygon field({{150.1, -35.1}, {150.1, -35}, {150.2, -35}, {150.2, -35.1}});
    EXPECT_TRUE(IsPolyClockwise(field.List, mcWGS84, mcMGA94));
    EXPECT_TRUE(IsPointInPoly(field.List, 150.15, -35.05, mcWGS84, mcMGA94));
    EXPECT_FALSE(IsPointInPoly(field.List, 150.25, -35.05, mcWGS84, mcMGA94));

    struct TCase {
        TMapLine A, B;
        bool Intersect;
    };
    const TCase cases[] = {
        {MapLine(5, 0, 5, 10), MapLine(0, 5, 10, 5), true},    // vertical across horizontal
        {MapLine(0, 0, 10, 10), MapLine(0, 10, 10, 0), true},  // crossing diagonals
        {MapLine(0, 0, 10, 0), MapLine(0, 1, 10, 1), false},   // parallel
        {MapLine(0, 0, 10, 10), MapLine(10, 10, 20, 0), true}, // shared end
        {MapLine(0, 0, 4, 4), MapLine(5, 0, 9, -4), false},    // lines cross beyond the segments
        {MapLine(0, 0, 5, 5), MapLine(3, 3, 8, 8), true},      // collinear, overlapping
        {MapLine(0, 0, 2, 2), MapLine(3, 3, 8, 8), false},     // collinear, apart
        {MapLine(1, 0, 1, 5), MapLine(1, 5, 1, 9), true},      // vertical, touching
        {MapLine(1, 0, 1, 5), MapLine(2, 0, 2, 5), false},     // vertical, parallel
    };
    for (const TCase &c : cases)
        EXPECT_EQ(DoLinesIntersect(c.A, c.B), c.Intersect) << c.A.X1 << "," << c.A.Y1 << " " << c.B.X1 << "," << c.B.Y1;

    const TPoint points[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // Starts at a value no real centre of these points has, so the next check can tell "left
    // alone" from "computed": two points span no area and the output is not written.
    TPoint centre{-1, -1};
    DevPointsCentre(points, 2, centre);
    EXPECT_EQ(centre.X, -1);
    DevPointsCentre(points, 4, centre);
    // Two triangles, not weighted: ((0+10+10) + (0+10+0)) / 3 / 2 = 5.
    EXPECT_EQ(centre.X, 5);
    EXPECT_EQ(centre.Y, 5);
}
