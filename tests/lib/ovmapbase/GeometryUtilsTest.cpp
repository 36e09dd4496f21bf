// The plane-geometry classes: directions, rectangles, transforms (with the local metric frame), lines, rings and
// point arrays, and the explicit division errors.
#include "lib/ovmapbase/CoordConverter.h"
#include "lib/ovmapbase/GeometryUtils.h"
#include "lib/ovmapbase/MapManager.h"
#include "tests/support/TestSupport.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace {
constexpr double Pi = std::numbers::pi;
// The tests compare this with the whole message of the caught error, so it must match character
// for character.
const QString DivisionByZero = QStringLiteral("Floating point division by zero");
} // namespace

TEST(Geometry, DirectionOfASegment)
{
    struct TCase {
        double X2, Y2, Radians;
    };
    // The ends cover both axes and all four quadrants, because a plain arctangent of the slope is
    // not enough: (1, 1) and (-1, -1) both have slope 1 but must give Pi/4 and -3*Pi/4. A segment
    // of no length has direction 0.
    const TCase cases[] = {
        {-1, 0, Pi},
        {0, 1, Pi / 2},
        {0, -1, -Pi / 2},
        {1, 1, Pi / 4},
        {0, 0, 0},
        {-1, -1, -3 * Pi / 4},
        {-1, 1, 3 * Pi / 4},
        {1, 0, 0},
        {2, 1, std::atan(0.5)},
        {1, 2, std::atan(2.0)},
        {-1, -2, std::atan(2.0) - Pi},
    };
    for (const TCase &c : cases) {
        const TDash dash(0, 0, c.X2, c.Y2);
        EXPECT_NEAR(dash.Dir(), c.Radians, 1e-12) << c.X2 << "," << c.Y2;
    }
    EXPECT_NEAR(TDash(0, 0, -1, -1).DirDrg(), -135, 1e-12);
    EXPECT_TRUE(TDash(TPt(3, 4)).IsSingular());
    // The square of 1e-300 underflows to zero, so a singularity check made on the squared length
    // would fail here.
    EXPECT_FALSE(TDash(0, 0, 0, 1e-300).IsSingular());

    TestSupport::PinFormatSettings();
    EXPECT_EQ(TPt(1.5, 2).Str(), QStringLiteral("(1.50,2.00)"));
    EXPECT_EQ(TDash(0, 0, 1, 1).Str(), QStringLiteral("(0.00,0.00)->(1.00,1.00) 45.00"));
    // The smaller X is in the second point and the smaller Y in the first, so the extremes must be
    // picked for each axis separately.
    const TDash d(TPt(5, -1), TPt(2, 3));
    EXPECT_EQ(d.XMin(), 2);
    EXPECT_EQ(d.XMax(), 5);
    EXPECT_EQ(d.YMin(), -1);
    EXPECT_EQ(d.YMax(), 3);
}

TEST(Geometry, RectanglesAndFitting)
{
    // Centre, width and height: 5 ± 10/2 gives 0 to 10, and 5 ± 4/2 gives 3 to 7.
    const TMBR centred(TPt(5, 5), 10, 4);
    EXPECT_EQ(centred.XMin, 0);
    EXPECT_EQ(centred.XMax, 10);
    EXPECT_EQ(centred.YMin, 3);
    EXPECT_EQ(centred.YMax, 7);
    EXPECT_TRUE(centred.IsPuffy());
    EXPECT_FALSE(centred.IsSlim());
    // Equal sides are the boundary case, and they count as slim.
    const TMBR square(0, 0, 2, 2);
    EXPECT_TRUE(square.IsSlim());
    EXPECT_FALSE(square.IsPuffy());

    TMBR grown(TPt(1, 1));
    grown.Update(TPt(3, -2));
    // (2, 0) already lies inside the rectangle, so this update must change nothing.
    grown.Update(TPt(2, 0));
    EXPECT_EQ(grown.XMin, 1);
    EXPECT_EQ(grown.XMax, 3);
    EXPECT_EQ(grown.YMin, -2);
    EXPECT_EQ(grown.YMax, 1);

    // A map rectangle is taken as it stands, north to YMax and south to YMin.
    const TMBR fromMap(TMapRect{149, -35, 150, -36});
    EXPECT_EQ(fromMap.XMin, 149);
    EXPECT_EQ(fromMap.YMax, -35);
    EXPECT_EQ(fromMap.XMax, 150);
    EXPECT_EQ(fromMap.YMin, -36);

    const TMBR source(0, 0, 100, 50);
    const TMBR target(0, 0, 200, 200);
    TTransform fit;
    // Fit uses one scale for both axes, the larger of 200/100 and 200/50. At 4 the source becomes
    // 400 wide, more than the target, and only the centres are made to coincide.
    fit.Fit(source, target);
    EXPECT_EQ(fit.Scale.X, 4);
    EXPECT_EQ(fit.Scale.Y, 4);
    const TPt centre = fit.Direct(source.Center());
    EXPECT_DOUBLE_EQ(centre.X, 100);
    EXPECT_DOUBLE_EQ(centre.Y, 100);
    // The constructor scales each axis by itself, so the source's far corner lands exactly on the
    // target's.
    const TTransform stretch(source, target);
    EXPECT_EQ(stretch.Scale.X, 2);
    EXPECT_EQ(stretch.Scale.Y, 4);
    const TPt corner = stretch.Direct(TPt(100, 50));
    EXPECT_DOUBLE_EQ(corner.X, 200);
    EXPECT_DOUBLE_EQ(corner.Y, 200);
    const TPt back = stretch.Inverse(corner);
    EXPECT_DOUBLE_EQ(back.X, 100);
    EXPECT_DOUBLE_EQ(back.Y, 50);
    TTransform flipped = stretch;
    // Flipping in a height of 200 turns 4*y into 200 - 4*y, hence the negated scale and the offset
    // of 200. X is untouched.
    flipped.FlipVertical(200);
    EXPECT_EQ(flipped.Scale.Y, -4);
    EXPECT_EQ(flipped.Offset.Y, 200);
    EXPECT_EQ(flipped.Scale.X, 2);

    // No guards: a degenerate source is a division by zero, raised as the runtime's error.
    EXPECT_EQ(TestSupport::MessageOf([&] { TTransform(TMBR(0, 0, 0, 5), target); }), DivisionByZero);
    // The width alone would give a usable scale of 200/5, but the zero height still makes the fit
    // fail.
    EXPECT_EQ(TestSupport::MessageOf([&] { fit.Fit(TMBR(0, 0, 5, 0), target); }), DivisionByZero);
    EXPECT_EQ(TestSupport::MessageOf([&] { TTransform().Inverse(TPt(1, 1)); }), DivisionByZero);
}

TEST(Geometry, PointsAreValuesOfTheirOwn)
{
    TPt a(2, 3);
    // AddPt returns a new point and leaves its own unchanged, while Add changes the point in
    // place: 2 + 10 is 12, not 13.
    const TPt sum = a.AddPt(TPt(1, 1));
    a.Add(TPt(10, 10));
    EXPECT_EQ(sum.X, 3);
    EXPECT_EQ(a.X, 12);
    const TMapPoint vertex(1, 2);
    a.Add(vertex);
    // (12, 13) plus the vertex (1, 2) is (13, 15), halved to (6.5, 7.5).
    a.Divide(2);
    EXPECT_EQ(a.X, 6.5);
    EXPECT_EQ(a.Y, 7.5);
    EXPECT_EQ(a.MulPt(TPt(2, 0)).Y, 0);
    EXPECT_EQ(a.SubPt(TPt(0.5, 0.5)).X, 6);
    EXPECT_EQ(a.DivPt(TPt(2, 3)).Y, 2.5);
    EXPECT_EQ(TestSupport::MessageOf([&] { a.Divide(0); }), DivisionByZero);
    // The failed division must leave the point as it was.
    EXPECT_EQ(a.X, 6.5);
}

TEST(Geometry, LinesInImplicitForm)
{
    // The line y = 2, written as 0*x + 1*y - 2 = 0.
    TLine horizontal;
    horizontal.A = 0;
    horizontal.B = 1;
    horizontal.C = -2;
    EXPECT_TRUE(horizontal.IsHorizontal());
    EXPECT_TRUE(horizontal.IsValid());
    EXPECT_FALSE(horizontal.IsVertical());
    EXPECT_EQ(horizontal.A0(), 2);
    EXPECT_EQ(horizontal.A1(), 0);
    EXPECT_EQ(horizontal.P(), 2);
    EXPECT_NEAR(horizontal.Alpha(), 0, 1e-15);
    TLine vertical;
    vertical.A = 1;
    EXPECT_TRUE(vertical.IsVertical());
    EXPECT_NEAR(vertical.AlphaGrad(), -90, 1e-12);
    // B is still 0 here, and the result must be an error, not an infinity.
    EXPECT_EQ(TestSupport::MessageOf([&] { vertical.A0(); }), DivisionByZero);
    EXPECT_EQ(TestSupport::MessageOf([&] { vertical.A1(); }), DivisionByZero);
    EXPECT_FALSE(TLine().IsValid());
}

TEST(Geometry, RingsAndPointArraysGrowByTen)
{
    TRing ring;
    EXPECT_EQ(ring.Capacity(), 10);
    // The eleventh point is the one that forces the growth from 10 to 20. Y cycles through 0, 1
    // and 2, which gives the bounds checked below.
    for (int i = 0; i < 11; ++i)
        ring.Add(TPt(i, i % 3));
    EXPECT_EQ(ring.Count(), 11);
    EXPECT_EQ(ring.Capacity(), 20);
    // The dash from the last point wraps round to point 0, which closes the ring without a
    // repeated point.
    const TDash closing = ring.GetDash(ring.Count() - 1);
    EXPECT_EQ(closing.P1.X, 10);
    EXPECT_EQ(closing.P2.X, 0);
    EXPECT_EQ(ring.GetDash(3).P2.X, 4);
    ring.UpdateMBR();
    EXPECT_EQ(ring.MBR().XMax, 10);
    EXPECT_EQ(ring.MBR().YMax, 2);
    EXPECT_EQ(ring.MBR().YMin, 0);
    // With no points to measure, the bounds must come out as zero.
    TRing empty;
    empty.UpdateMBR();
    EXPECT_EQ(empty.MBR().XMax, 0);

    TPtArray points;
    // X records the order of adding, so that the order of equal Y values can still be seen after
    // sorting.
    for (double y : {5.0, 1.0, 3.0, 1.0, 0.0, 9.0, 2.0, 2.0, 8.0, 7.0, 4.0})
        points.Add(TPt(points.Count(), y));
    EXPECT_EQ(points.Capacity(), 20);
    points.SortByY();
    double last = -1;
    for (int i = 0; i < points.Count(); ++i) {
        EXPECT_GE(points.GetAt(i).Y, last);
        last = points.GetAt(i).Y;
    }
    // Equal values keep their order.
    EXPECT_EQ(points.GetAt(1).X, 1);
    // The two points with Y = 1 were added as numbers 1 and 3, and follow the single point with Y
    // = 0.
    EXPECT_EQ(points.GetAt(2).X, 3);
}

TEST(Geometry, LocalMetricFrame)
{
    // Near Canberra: a degree of latitude on the sphere of the great-circle formula.
    const TPt origin(149.1, -35.3);
    const TTransform frame(origin, 1);
    EXPECT_NEAR(frame.Scale.Y, 20001600.0 / 180, 0.1);
    // A degree of longitude shrinks with the cosine of the latitude: 111,120 m * 0.816 is about
    // 90,689 m.
    EXPECT_NEAR(frame.Scale.X, 20001600.0 / 180 * std::cos(35.3 * Pi / 180), 1);
    const TPt local = frame.Direct(TPt(149.101, -35.3));
    EXPECT_NEAR(local.X, CoordConverter::GCDistance(149.101, -35.3, 149.1, -35.3), 1e-3);

    // A move by nothing is compared exactly, so it may not bring in any rounding.
    const TPt same = GeometryUtils::MoveBy(origin, 0, 0);
    EXPECT_EQ(same.X, origin.X);
    EXPECT_EQ(same.Y, origin.Y);
    const TPt moved = GeometryUtils::MoveBy(origin, 1000, -500);
    // Each distance is measured with the other coordinate held at the origin, so the two moves are
    // checked apart.
    EXPECT_NEAR(CoordConverter::GCDistance(origin.X, origin.Y, moved.X, origin.Y), 1000, 0.5);
    EXPECT_NEAR(CoordConverter::GCDistance(origin.X, origin.Y, origin.X, moved.Y), 500, 0.5);
    // Distances carry no sign, so east and south have to be checked separately.
    EXPECT_GT(moved.X, origin.X);
    EXPECT_LT(moved.Y, origin.Y);
    // A frame in kilometres.
    EXPECT_NEAR(TTransform(origin, 1000).Direct(moved).X, 1, 1e-3);
    // Equal points are 0 metres apart, never "not a number".
    EXPECT_EQ(CoordConverter::GCDistance(149.1, -35.3, 149.1, -35.3), 0);
}
