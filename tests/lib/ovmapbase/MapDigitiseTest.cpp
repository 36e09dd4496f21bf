// Control points to an MGA94 extent: the scales, the aligned-points warnings, zones, and the save into Images and
// ImageDigitise.
#include "lib/ovmapbase/CoordConverter.h"
#include "lib/ovmapbase/MapDigitise.h"
#include "lib/ovmapbase/MapImage.h"
#include "tests/lib/ovmapbase/MapModelFixture.h"
#include "tests/vek/support/RawSQL.h"

#include <cmath>

using namespace MapDigitise;
using MapModelFixture::MapModel;

namespace {

using MapDigitiser = MapModel;

// Degrees of longitude and latitude for metres east and north near a latitude (the sphere of the great circle).
double LngFor(double Metres, double Lat)
{
    return Metres / (6371000.0 * std::cos(Lat * M_PI / 180) * M_PI / 180);
}
double LatFor(double Metres)
{
    return Metres / (6371000.0 * M_PI / 180);
}

} // namespace

TEST_F(MapDigitiser, OppositeCornersGiveTheScaleAndAnUnturnedExtent)
{
    // 1,000 pixels and 500 m apart east-west, 800 pixels and 400 m north-south.
    const double lat0 = -35.0, lng0 = 146.0;
    const double lat1 = lat0 - LatFor(400), lng1 = lng0 + LngFor(500, (lat0 + lat1) / 2);
    const QList<TControlPoint> points{{0, 800, lng0, lat0, 55}, {1000, 0, lng1, lat1, 55}};
    TGridExtent e;
    ASSERT_TRUE(RecalculateMeshEx(points, true, 1000, 800, nullptr, e));
    EXPECT_NEAR(e.MppH, 0.5, 0.005);
    EXPECT_NEAR(e.MppV, 0.5, 0.005);
    EXPECT_NEAR(e.Angle, 0, 1.5);
    EXPECT_EQ(e.ZoneWest, 55);
    double east = 0, north = 0, zone = 0;
    ASSERT_TRUE(CoordConverter::TranslateCoords(mcWGS84, lng0, lat0, 55, mcMGA94, east, north, zone));
    EXPECT_NEAR(e.West, east, 1);
    EXPECT_NEAR(e.North, north, 1);
    EXPECT_NEAR(e.East - e.West, 1000 * e.MppH, 1);
    EXPECT_NEAR(e.North - e.South, 800 * e.MppV, 1);
    EXPECT_TRUE(Hooks.Messages.isEmpty());

    // Replacement pixels (a turned picture's) take the points' places.
    const QList<QPoint> turned{{0, 400}, {500, 0}};
    TGridExtent half;
    ASSERT_TRUE(RecalculateMeshEx(points, true, 500, 400, &turned, half));
    EXPECT_NEAR(half.MppH, 1.0, 0.01);
}

TEST_F(MapDigitiser, AlignedPointsWarnAndOnePointGivesNothing)
{
    const QList<TControlPoint> one{{10, 10, 146.0, -35.0, 55}};
    TGridExtent e;
    EXPECT_FALSE(RecalculateMeshEx(one, true, 100, 100, nullptr, e));
    EXPECT_EQ(e.MppH, 0);
    EXPECT_TRUE(Hooks.Messages.isEmpty());

    // Same pixel row: no vertical scale.
    const QList<TControlPoint> row{{0, 50, 146.0, -35.0, 55}, {900, 50, 146.01, -35.004, 55}};
    EXPECT_FALSE(RecalculateMeshEx(row, true, 1000, 800, nullptr, e));
    ASSERT_EQ(Hooks.Messages.size(), 1);
    EXPECT_TRUE(Hooks.Messages.first().startsWith(
        QStringLiteral("Warning: Some of your digitised points are either vertically or horizontally aligned.\r\r")));
    Hooks.Messages.clear();
    EXPECT_FALSE(RecalculateMeshEx(row, false, 1000, 800, nullptr, e));
    EXPECT_TRUE(Hooks.Messages.isEmpty());

    // A third point on the first one's pixel column and the second one's longitude: it has no east-west scale
    // with either, so it is used one way only, the second warning.
    const QList<TControlPoint> three{{0, 800, 146.0, -35.0, 55},
                                     {1000, 0, 146.0055, -35.0036, 55},
                                     {0, 400, 146.0055, -35.0018, 55}};
    EXPECT_TRUE(RecalculateMeshEx(three, true, 1000, 800, nullptr, e));
    EXPECT_EQ(Hooks.Messages.size(), 1);
    EXPECT_TRUE(Hooks.Messages.first().contains(QStringLiteral("and are not being used")));
}

TEST_F(MapDigitiser, PointsAcrossTwoZonesUseTheWestZoneAndTheSaveReplacesThePoints)
{
    const QList<TControlPoint> points{{0, 800, 149.99, -33.0, 55}, {1000, 0, 150.01, -33.004, 56}};
    TGridExtent e;
    ASSERT_TRUE(RecalculateMeshEx(points, true, 1000, 800, nullptr, e));
    EXPECT_EQ(e.ZoneWest, 55);
    EXPECT_EQ(e.ZoneEast, 56);

    TMapImage image;
    image.ImagePath = Dir + QStringLiteral("/scan.bmp");
    image.Description = QStringLiteral("Scanned plan");
    image.Bitmap = QImage(1000, 800, QImage::Format_RGB32);
    image.CoordSystem = mcWGS84;
    image.SaveImageInfo();
    ASSERT_GT(image.ImageID, 0);
    SaveDigitised(image, points, e);
    SaveDigitised(image, points, e);
    EXPECT_EQ(Rows(QStringLiteral("SELECT X, Y, East, North, Zone FROM ImageDigitise WHERE ImageID=%1 ORDER BY X")
                       .arg(image.ImageID)),
              QStringLiteral("0|800|149.99|-33|55;1000|0|150.01|-33.004|56"));
    const QString extent = Rows(QStringLiteral("SELECT Zone FROM Images WHERE ImageID=%1").arg(image.ImageID));
    EXPECT_EQ(extent, QStringLiteral("55"));
    EXPECT_NEAR(image.BoundRect.West, 149.99, 0.001);
    EXPECT_NEAR(image.BoundRect.North, -33.0, 0.001);

    // A save that fails at its second point keeps the stored points and extent as they were.
    const QString stored = Rows(QStringLiteral("SELECT West, North, East, South FROM Images WHERE ImageID=%1")
                                    .arg(image.ImageID));
    RawSQL(Dir + QStringLiteral("/map.db"), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON ImageDigitise "
                                                           "WHEN NEW.X = 1000 BEGIN SELECT RAISE(ABORT, 'injected'); "
                                                           "END"));
    QList<TControlPoint> moved = points;
    moved[0].X = 149.98;
    TGridExtent other;
    ASSERT_TRUE(RecalculateMeshEx(moved, false, 1000, 800, nullptr, other));
    EXPECT_ANY_THROW(SaveDigitised(image, moved, other));
    RawSQL(Dir + QStringLiteral("/map.db"), QStringLiteral("DROP TRIGGER InjectedFault"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT X, East FROM ImageDigitise WHERE ImageID=%1 ORDER BY X").arg(image.ImageID)),
              QStringLiteral("0|149.99;1000|150.01"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT West, North, East, South FROM Images WHERE ImageID=%1").arg(image.ImageID)),
              stored);
    EXPECT_NEAR(image.BoundRect.West, 149.99, 0.001);
}
