// The projections of a map view: window fitting, pixels both ways and their sentinels, the zoned grids' zone
// rules, the one-zone grids across 180 degrees, Mercator and transverse Mercator.
#include "lib/ovmapbase/CoordConverter.h"
#include "lib/ovmapbase/MapProj.h"

#include <cmath>
#include <utility>

#include <gtest/gtest.h>

TEST(MapProj, LinearWindowsFitTheViewport)
{
    struct TCase {
        TMapRect Window;
        int DevRight, DevBottom;
        TMapRect Fitted;
        double Scale;
    };
    const TCase cases[] = {
        {{0, 10, 20, 0}, 200, 100, {0, 10, 20, 0}, 0.1},  // same aspect
        {{0, 10, 10, 0}, 200, 100, {-5, 10, 15, 0}, 0.1}, // widened
        {{0, 20, 10, 0}, 100, 100, {-5, 20, 15, 0}, 0.2}, // widened, tall window
        {{0, 10, 40, 0}, 200, 100, {0, 15, 40, -5}, 0.2}, // heightened
    };
    for (const TCase &c : cases) {
        TMapLinear p;
        double l = c.Window.West, t = c.Window.North, r = c.Window.East, b = c.Window.South;
        p.SetMapWindow(mcWGS84, l, t, r, b, 0, 0, c.DevRight, c.DevBottom);
        EXPECT_DOUBLE_EQ(l, c.Fitted.West);
        EXPECT_DOUBLE_EQ(t, c.Fitted.North);
        EXPECT_DOUBLE_EQ(r, c.Fitted.East);
        EXPECT_DOUBLE_EQ(b, c.Fitted.South);
        EXPECT_DOUBLE_EQ(p.ScaleX, c.Scale);
        EXPECT_DOUBLE_EQ(p.ScaleY, c.Scale);
        EXPECT_EQ(p.Window.West, l);
    }
    TMapLinear p;
    int dx = 0, dy = 0;
    // Before any window: not drawn, and no map value.
    p.MapLPtoDP(10, 5, dx, dy);
    EXPECT_EQ(dx, -32000);
    EXPECT_EQ(dy, -32000);
    p.ScaleLPtoDP(1, 1, dx, dy);
    EXPECT_EQ(dx, -32000);
    double l = 0, t = 10, r = 20, b = 0;
    p.SetMapWindow(mcWGS84, l, t, r, b, 0, 0, 200, 100);
    p.MapLPtoDP(10, 5, dx, dy);
    EXPECT_EQ(dx, 100);
    EXPECT_EQ(dy, 50);
    double x = 0, y = 0;
    p.MapDPtoLP(150, 25, x, y);
    EXPECT_DOUBLE_EQ(x, 15);
    EXPECT_DOUBLE_EQ(y, 7.5);
    p.ScaleLPtoDP(-2, 3, dx, dy);
    EXPECT_EQ(dx, 20);
    EXPECT_EQ(dy, 30);
    TRect device;
    p.MapLPtoDPRect(TMapRect{0, 10, 20, 0}, device);
    EXPECT_EQ(device.Left, 0);
    EXPECT_EQ(device.Bottom, 100);
    TMapRect back;
    p.MapDPtoLPRect(device, back);
    EXPECT_DOUBLE_EQ(back.East, 20);

    // The narrowest window, around its middle.
    TMapLinear narrow;
    l = 10;
    r = 10.00001;
    t = 5.00005;
    b = 5;
    narrow.ClipWindow(l, t, r, b);
    EXPECT_NEAR(r - l, 0.00005, 1e-12);
    EXPECT_NEAR((l + r) / 2, 10.000005, 1e-12);
    // Limits: a window beyond the plane is clipped.
    l = -200;
    r = 0;
    t = 10;
    b = 0;
    EXPECT_TRUE(narrow.ClipWindow(l, t, r, b));
    EXPECT_EQ(l, -180);
    // A window of no height keeps its clipped extent and skips the fit.
    TMapLinear flat;
    l = 0, t = 0, r = 10, b = 0;
    flat.SetMapWindow(mcWGS84, l, t, r, b, 0, 0, 200, 0);
    EXPECT_EQ(flat.ScaleY, 0);
}

TEST(MapProj, MetricPagesAndIsotropicMoves)
{
    TMapMetric page;
    EXPECT_EQ(page.GetCoordSystem(), mcLoMetric);
    // A 21 cm wide page on 827 pixels.
    double l = 0, t = 2100.0 * 1169 / 827, r = 2100, b = 0;
    page.SetMapWindow(mcLoMetric, l, t, r, b, 0, 0, 827, 1169);
    EXPECT_EQ(page.GetDPI_X(), 100);
    EXPECT_EQ(page.GetDPI_Y(), 100);

    // Always towards the reference, whatever its quadrant.
    for (auto [rx, ry] :
         {std::pair{10.0, 10.0}, std::pair{-10.0, 10.0}, std::pair{-10.0, -10.0}, std::pair{10.0, -10.0}}) {
        double x = 3, y = 4; // 5 from the anchor
        page.MoveIsotropically(0, 0, rx, ry, x, y);
        EXPECT_NEAR(x, 5 / std::sqrt(2.0) * (rx > 0 ? 1 : -1), 1e-9) << rx << "," << ry;
        EXPECT_NEAR(y, 5 / std::sqrt(2.0) * (ry > 0 ? 1 : -1), 1e-9) << rx << "," << ry;
    }
    double x = 3, y = 4;
    page.MoveIsotropically(1, 1, 1, 1, x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);

    // A dragged corner keeps equal axes from the anchor, on the reference's side.
    int dx = 0, dy = 0;
    page.MapLPtoDP(1000, 1000, dx, dy);
    int mx = dx + 30, my = dy + 40;
    page.MakeIsotropic(dx, dy, dx + 10, dy - 10, mx, my);
    EXPECT_NEAR(mx - dx, -(my - dy), 1);
    EXPECT_GT(mx, dx);
}

TEST(MapProj, ZonedGridsKeepTheirWindowInOneZone)
{
    TMapMGA mga;
    EXPECT_EQ(mga.GetCoordSystem(), mcMGA94);
    EXPECT_EQ(TMapUTM().GetCoordSystem(), mcUTM);
    // Inside one zone.
    double l = 150.1, t = -34, r = 150.9, b = -35;
    mga.SetMapWindow(mcWGS84, l, t, r, b, 0, 0, 400, 400);
    EXPECT_FALSE(mga.SpansZones);
    EXPECT_EQ(mga.Zone, 56);
    EXPECT_GT(mga.ScaleX, 0);
    int dx = 0, dy = 0;
    mga.MapLPtoDP(150.5, -34.5, dx, dy);
    EXPECT_NEAR(dx, 200, 3);
    EXPECT_NEAR(dy, 200, 3);
    double x = 0, y = 0;
    mga.MapDPtoLP(dx, dy, x, y);
    EXPECT_NEAR(x, 150.5, 0.01);
    // A point of another zone is not drawn.
    mga.MapLPtoDP(145, -34.5, dx, dy);
    EXPECT_EQ(dx, -32000);

    // Across zones 55 and 56: both corners in zone 55.
    TMapMGA across;
    l = 149, t = -34, r = 151, b = -35;
    across.SetMapWindow(mcWGS84, l, t, r, b, 0, 0, 400, 200);
    EXPECT_TRUE(across.SpansZones);
    EXPECT_EQ(across.SecondZone, 55);
    EXPECT_EQ(across.Zone, 55);
    across.MapLPtoDP(150.5, -34.5, dx, dy);
    EXPECT_NE(dx, -32000);
    EXPECT_GT(dx, 200);

    // The map's own zone: a window just east of zone 55's edge stays in 55.
    TMapMGA own;
    own.MapZone = 55;
    l = 150.1, t = -34, r = 150.4, b = -34.3;
    own.ClipWindow(l, t, r, b);
    EXPECT_TRUE(own.SpansZones);
    EXPECT_EQ(own.Zone, 55);
    EXPECT_EQ(own.SecondZone, 55);

    // AMG clips without the map zone rule, into the left zone.
    TMapAMG amg;
    amg.MapZone = 55;
    l = 150.1, t = -34, r = 150.4, b = -34.3;
    amg.ClipWindow(l, t, r, b);
    EXPECT_FALSE(amg.SpansZones);
    EXPECT_EQ(amg.Zone, 56);
    l = 149, t = -34, r = 151, b = -35;
    amg.ClipWindow(l, t, r, b);
    EXPECT_TRUE(amg.SpansZones);
    EXPECT_EQ(amg.Zone, 55);
    EXPECT_EQ(amg.SemiMajorAxis, 6378160);

    // UTM through the converter, its hemisphere the default one.
    TMapUTM utm;
    double px = 0, py = 0;
    utm.LLToXY(150, -35, px, py);
    EXPECT_NEAR(px, 226201.9037, 0.001);
    EXPECT_EQ(utm.PointZone, 56);
}

TEST(MapProj, OneZoneGridsAcross180Degrees)
{
    TMapNZTM nztm;
    double px = 0, py = 0;
    nztm.LLToXY(174.8, -41.3, px, py);
    EXPECT_NEAR(px, 1750697.5213, 0.01);
    // A window reaching past 180 degrees: the fitted right edge comes back negative.
    double l = 178, t = -40, r = 181, b = -42;
    nztm.SetMapWindow(mcWGS84, l, t, r, b, 0, 0, 300, 200);
    EXPECT_EQ(r, 179.9);
    EXPECT_LT(l, 178);
    EXPECT_GT(nztm.ScaleX, 0);
    int dx = 0, dy = 0;
    nztm.MapLPtoDP(179, -41, dx, dy);
    EXPECT_NE(dx, -32000);

    TMapNZMG nzmg;
    EXPECT_EQ(nzmg.GetCoordSystem(), mcNZMG);
    nzmg.LLToXY(174.8, -41.3, px, py);
    EXPECT_NEAR(px, 2660720.6098, 0.02);
    l = 174, t = -41, r = 176, b = -42;
    nzmg.SetMapWindow(mcWGS84, l, t, r, b, 0, 0, 200, 100);
    nzmg.MapLPtoDP(175, -41.5, dx, dy);
    EXPECT_NEAR(dx, 100, 2);
    // Far from New Zealand the grid gives nothing to draw.
    nzmg.MapLPtoDP(173, 1e300, dx, dy);
    EXPECT_EQ(dx, -32000);
    double x = 0, y = 0;
    nzmg.MapDPtoLP(2000000000, 2000000000, x, y);
    EXPECT_TRUE(x == CannotCompute || std::isfinite(x));
}

TEST(MapProj, MercatorAndTransverseMercator)
{
    TMapMercator merc;
    EXPECT_EQ(merc.GetCoordSystem(), mcUTM);
    EXPECT_EQ(merc.CentreLongitude, 120);
    double px = 0, py = 0;
    merc.LLToXY(130, 90, px, py);
    EXPECT_EQ(py, 1E100);
    for (double lat : {-80.0, -35.5, 0.0, 12.25, 85.0}) {
        merc.LLToXY(130, lat, px, py);
        double x = 0, y = 0;
        merc.XYtoLL(px, py, x, y);
        EXPECT_NEAR(y, lat, 0.0000001);
        EXPECT_NEAR(x, 130, 1e-9);
    }
    // The longitude is wrapped around the centre.
    merc.LLToXY(-100, 0, px, py);
    EXPECT_NEAR(px, 140 * 6378137 * 3.141592653589793 / 180, 1e-3);

    TMapTM tm;
    EXPECT_EQ(tm.GetCoordSystem(), mcUTM);
    for (auto [lng, lat] : {std::pair{121.0, -35.0}, std::pair{118.5, 20.0}, std::pair{123.0, -60.0}}) {
        tm.LLToXY(lng, lat, px, py);
        double x = 0, y = 0;
        tm.XYtoLL(px, py, x, y);
        EXPECT_NEAR(x, lng, 1e-8);
        EXPECT_NEAR(y, lat, 1e-8);
    }
    tm.LLToXY(120, 90, px, py);
    EXPECT_EQ(px, 0);
    EXPECT_NEAR(py, 0.9996 * 10001965.729, 1);
}

TEST(MapProj, SlidingZoneFollowsTheWindowCentre)
{
    EXPECT_EQ(TMapSliding::UTMZoneOf(150), 56);
    EXPECT_EQ(TMapSliding::UTMZoneOf(-180), 1);
    EXPECT_EQ(TMapSliding::UTMZoneOf(179.99), 60);
    EXPECT_EQ(TMapSliding::UTMZoneOf(3), 31);

    TMapSliding p;
    EXPECT_EQ(p.GetCoordSystem(), mcWGS84);
    EXPECT_EQ(p.MaxHeight, 180);
    // One degree square on the equator: about 111 km on both axes of the metric plane.
    double l = 2.5, t = 0.5, r = 3.5, b = -0.5;
    p.SetMapWindow(mcWGS84, l, t, r, b, 0, 0, 800, 600);
    EXPECT_EQ(l, 2.5);
    EXPECT_EQ(b, -0.5);
    EXPECT_FALSE(p.ClipWindow(l, t, r, b));
    EXPECT_NEAR(p.MetricRect.Width(), 111300, 700);
    EXPECT_NEAR(p.MetricRect.Height(), 110600, 700);
    EXPECT_NEAR(p.MetricRect.Width() / p.MetricRect.Height(), 1, 0.01);
    double px = 0, py = 0;
    p.LLToXY(3, 0, px, py);
    EXPECT_NEAR(px, 0, 1e-6);
    EXPECT_NEAR(py, 0, 1e-6);
    double x = 0, y = 0;
    p.XYtoLL(p.MetricRect.XMax, p.MetricRect.YMax, x, y);
    EXPECT_NEAR(x, 3.5, 1e-9);
    EXPECT_NEAR(y, 0.5, 1e-9);
    EXPECT_EQ(p.DevCentreX, 400);
    EXPECT_EQ(p.DevCentreY, 300);
    EXPECT_EQ(p.CentreX, 3);

    // The window's centre on the device centre, north up; a round trip within a pixel's worth of degrees.
    int dx = 0, dy = 0;
    p.MapLPtoDP(3, 0, dx, dy);
    EXPECT_EQ(dx, 400);
    EXPECT_EQ(dy, 300);
    p.MapLPtoDP(3, 0.25, dx, dy);
    EXPECT_LT(dy, 300);
    for (const auto &[lx, ly] : {std::pair{2.7, 0.3}, {3.41, -0.44}, {3.0001, 0.0002}}) {
        p.MapLPtoDP(lx, ly, dx, dy);
        p.MapDPtoLP(dx, dy, x, y);
        const double pixel = p.ScaleX / 111000;
        EXPECT_NEAR(x, lx, pixel) << lx;
        EXPECT_NEAR(y, ly, pixel) << ly;
    }
    // The scales are the metres per pixel drawn with, the same on both axes: a window's width in metres scaled
    // back gives the pixels it covers.
    EXPECT_EQ(p.ScaleX, p.ScaleY);
    int w = 0, h = 0;
    p.ScaleLPtoDP(p.MetricRect.Width(), p.MetricRect.Height(), w, h);
    int west = 0, east = 0, north = 0, south = 0;
    p.MapLPtoDP(2.5, 0, west, dy);
    p.MapLPtoDP(3.5, 0, east, dy);
    p.MapLPtoDP(3, 0.5, dx, north);
    p.MapLPtoDP(3, -0.5, dx, south);
    EXPECT_NEAR(w, east - west, 1);
    EXPECT_NEAR(h, south - north, 1);

    // Far south, one degree of longitude is much narrower than one of latitude.
    double l2 = 149.5, t2 = -59.5, r2 = 150.5, b2 = -60.5;
    p.SetMapWindow(mcWGS84, l2, t2, r2, b2, 0, 0, 800, 600);
    EXPECT_NEAR(p.MetricRect.Width() / p.MetricRect.Height(), 0.5, 0.02);
    EXPECT_EQ(p.Zone, 56);
}
