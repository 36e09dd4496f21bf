// The zoned grid formulae, the datum shifts and the coordinate converter beyond the control points: zone rules,
// ranges, the selected set, the hemisphere, the paths of TranslateCoords and PROJ failures.
#include "lib/ovmapbase/CoordConverter.h"
#include "lib/ovmapbase/Geomath.h"
#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/Redfern.h"
#include "tests/support/TestSupport.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace CoordConverter;

TEST(Redfern, ZoneRuleRangesAndTheSelectedSet)
{
    Redfern::SetCoordSet(csNone);
    double e = 1, n = 1, zone = 1;
    EXPECT_EQ(TestSupport::MessageOf([&] { Redfern::LongLatToGrid(150, -35, e, n, zone); }),
              QStringLiteral("CoordSet not defined!"));
    EXPECT_EQ(TestSupport::MessageOf([&] { Redfern::GridToLongLat(500000, 6000000, 56, e, n); }),
              QStringLiteral("CoordSet not defined!"));
    EXPECT_EQ(TestSupport::MessageOf([] { Redfern::SetCoordSet(TCoordSet(7)); }),
              QStringLiteral("Unsupported CoordSet"));

    Redfern::SetCoordSet(csAGD84);
    EXPECT_EQ(Redfern::CoordSet().EllipsoidName, QStringLiteral("ANS"));
    EXPECT_NEAR(Redfern::CoordSet().B, 6378160 * (1 - 1 / 298.25), 1e-6);
    Redfern::SetCoordSet(csGDA94);
    struct TZoneCase {
        double Longitude;
        double Zone;
    };
    for (const TZoneCase c : {TZoneCase{150, 56}, TZoneCase{144, 55}, TZoneCase{143.999, 54}, TZoneCase{-177, 1},
                              TZoneCase{-180, 1}, TZoneCase{179.9, 60}, TZoneCase{0, 31}, TZoneCase{-183, 0}}) {
        Redfern::LongLatToGrid(c.Longitude, -30, e, n, zone);
        EXPECT_EQ(zone, c.Zone) << c.Longitude;
        // The point sits on its zone's meridian band: the easting within 500 km of the false easting.
        EXPECT_LT(std::fabs(e - 500000), 400000) << c.Longitude;
    }
    // Beyond a full turn: zeros, no error.
    Redfern::LongLatToGrid(400, -35, e, n, zone);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(zone, 0);
    e = n = 5;
    Redfern::LongLatToGridEx(150, -400, 56, e, n);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(n, 0);
    // Forced into the next zone, and back.
    Redfern::LongLatToGridEx(150, -35, 55, e, n);
    EXPECT_GT(e, 700000);
    double lng = 0, lat = 0;
    Redfern::GridToLongLat(e, n, 55, lng, lat);
    EXPECT_NEAR(lng, 150, 1e-9);
    EXPECT_NEAR(lat, -35, 1e-9);
    // The southern false northing is applied in the north too.
    Redfern::LongLatToGrid(150, 10, e, n, zone);
    EXPECT_NEAR(n, 11106908.85, 0.5);
}

TEST(Geomath, ShiftsReturnWithinAMillimetreAndAmgLatModes)
{
    struct TCase {
        double Longitude, Latitude;
    };
    for (const TCase c : {TCase{150, -35}, TCase{115.86, -31.95}, TCase{131, -12.5}}) {
        double lng = c.Longitude, lat = c.Latitude, h = 0;
        Geomath::agd84_wgs84(lng, lat, h);
        EXPECT_GT(std::fabs(lat - c.Latitude), 1e-4);
        Geomath::wgs84_agd84(lng, lat, h);
        // 1e-8 degrees is about a millimetre.
        EXPECT_NEAR(lng, c.Longitude, 1e-8);
        EXPECT_NEAR(lat, c.Latitude, 1e-8);
        EXPECT_NEAR(h, 0, 1e-3);
    }
    double lng = 172.6, lat = -43.5, h = 0;
    Geomath::nzgd49_wgs84(lng, lat, h);
    Geomath::wgs84_nzgd49(lng, lat, h);
    EXPECT_NEAR(lng, 172.6, 1e-8);
    EXPECT_NEAR(lat, -43.5, 1e-8);

    // Every mode but the complete one leaves the point alone.
    for (int mode : {0, 3, 5}) {
        double x = 150, y = -35, height = 1;
        Geomath::AmgLat(x, y, height, 0, 0, mode);
        EXPECT_EQ(x, 150);
        EXPECT_EQ(y, -35);
    }
}

TEST(CoordConverter, TablesNamesAndHelpers)
{
    EXPECT_EQ(NameOfCS(mcMGA94), QStringLiteral("MGA 94"));
    EXPECT_EQ(NameOfCS(mcNZGD49), QStringLiteral("NZGD 49"));
    EXPECT_EQ(NameOfCS(mcOneToOne), QString());
    ASSERT_NE(GridSystem(mcAMG84), nullptr);
    const auto &amg = GridSystem(mcAMG84)->Zones();
    ASSERT_EQ(amg.size(), 11u);
    EXPECT_EQ(amg.front().Number, 48);
    EXPECT_EQ(amg.front().CentralMeridian, 105);
    EXPECT_EQ(amg.back().Number, 58);
    EXPECT_EQ(amg.back().EastEdge, 168);
    EXPECT_EQ(GridSystem(mcNZTM)->Zones().front().WestEdge, 150);
    EXPECT_EQ(GeoSystem(mcMGA94), nullptr);
    EXPECT_EQ(GridSystem(mcLoMetric), nullptr);
    EXPECT_NEAR(Spheroids()[1].B, 6356774.719, 1e-3);

    EXPECT_EQ(SubLng(-170, 170), 20);
    EXPECT_EQ(SubLng(10, -10), 20);
    EXPECT_EQ(SubLng(mcMGA94, 150, 56, 151, 56), 1);
    EXPECT_NEAR(GCDistance(0, 0, 90, 0), 10000800, 1e-6);
    // Equal points: a few centimetres of rounding in the arccos, never "not a number".
    EXPECT_LT(GCDistance(150, -35, 150, -35), 0.2);
    EXPECT_LT(GCDistance(0.1, 89.9, 0.1, 89.9), 0.2);
}

TEST(CoordConverter, PathsZonesAndTheHemisphere)
{
    double x = 0, y = 0, zone = 0;
    // The same system: a copy.
    EXPECT_TRUE(TranslateCoords(mcMGA94, 1, 2, 55, mcMGA94, x, y, zone));
    EXPECT_EQ(x, 1);
    EXPECT_EQ(zone, 55);
    // Datums treated as WGS 84 copy the values.
    for (TMapCoordSystem same : {mcGDA94, mcNZGD2000}) {
        EXPECT_TRUE(TranslateCoords(same, 150.123456789, -35.987654321, 0, mcWGS84, x, y, zone));
        EXPECT_EQ(x, 150.123456789);
        EXPECT_EQ(y, -35.987654321);
    }
    // Longitudes beyond either end of the zones: the first or last zone, and false.
    EXPECT_FALSE(TranslateCoords(mcWGS84, 200, -35, 0, mcMGA94, x, y, zone));
    EXPECT_EQ(zone, 60);
    EXPECT_FALSE(TranslateCoords(mcWGS84, -190, -35, 0, mcMGA94, x, y, zone));
    EXPECT_EQ(zone, 1);
    EXPECT_FALSE(TranslateCoords(mcAGD84, 170, -35, 0, mcAMG84, x, y, zone));
    EXPECT_EQ(zone, 58);
    // A given zone: the point goes into it.
    double forced = 0;
    EXPECT_TRUE(TranslateCoords(mcWGS84, 150, -35, 55, mcMGA94, x, forced));
    EXPECT_GT(x, 700000);
    EXPECT_TRUE(TranslateCoords(mcMGA94, x, forced, 55, mcWGS84, x, y));
    EXPECT_NEAR(x, 150, 1e-9);
    EXPECT_NEAR(y, -35, 1e-9);
    // Grid to grid across datums in a chosen zone.
    EXPECT_TRUE(TranslateCoords(mcMGA94, 315290.1689, 6236040.8605, 56, mcAMG84, x, y));
    EXPECT_NEAR(x, 315184.3947, 0.01);
    // A grid zone that does not exist: the nearest, and false.
    EXPECT_FALSE(TranslateCoords(mcAMG84, 315184.3947, 6235849.9036, 70, mcWGS84, x, y, zone));
    // Systems without geography are no conversion.
    EXPECT_FALSE(TranslateCoords(mcLoMetric, 1, 1, 0, mcWGS84, x, y, zone));
    EXPECT_FALSE(TranslateCoords(mcWGS84, 150, -35, 0, mcOneToOne, x, y, zone));

    // The UTM hemisphere.
    EXPECT_FALSE(GetDefaultHemisphere());
    EXPECT_TRUE(TranslateCoords(mcWGS84, 150, 10, 0, mcUTM, x, y, zone));
    EXPECT_NEAR(y, 11106908.85, 0.5);
    SetDefaultHemisphere(true);
    EXPECT_TRUE(GetDefaultHemisphere());
    EXPECT_TRUE(TranslateCoords(mcWGS84, 150, 10, 0, mcUTM, x, y, zone));
    EXPECT_NEAR(y, 1106908.85, 0.5);
    // MGA keeps its southern false northing.
    EXPECT_TRUE(TranslateCoords(mcWGS84, 150, 10, 0, mcMGA94, x, y, zone));
    EXPECT_NEAR(y, 11106908.85, 0.5);
    SetDefaultHemisphere(false);
}

TEST(CoordConverter, ProjFailuresTurnTheResultFalse)
{
    double x = 7, y = 8, zone = 0;
    // Grid coordinates far outside the New Zealand Map Grid: PROJ reports an error.
    EXPECT_FALSE(TranslateCoords(mcNZMG, 1e9, 1e9, 1, mcNZGD49, x, y, zone));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    // A latitude past the pole gives no finite grid value.
    EXPECT_FALSE(TranslateCoords(mcNZGD49, 173, 1e300, 0, mcNZMG, x, y, zone));
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
    EXPECT_FALSE(TranslateCoords(mcWGS84, 150, NAN, 0, mcMGA94, x, y, zone));
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
}

TEST(MapCoords, NamesBothWays)
{
    struct TCase {
        const char *Text;
        TMapCoordSystem System;
    };
    for (const TCase c : {TCase{" nztm2000 ", mcNZTM}, TCase{"OneToOne", mcOneToOne}, TCase{"onetoone", mcOneToOne},
                          TCase{"LOMETRIC", mcLoMetric}, TCase{"wgs84", mcWGS84}})
        EXPECT_EQ(MapCoords::TextAsCoordSystem(QLatin1String(c.Text)), c.System) << c.Text;
    for (int i = 1; i < MapCoordSystemCount; ++i)
        EXPECT_EQ(MapCoords::TextAsCoordSystem(MapCoords::CoordSystemAsText(TMapCoordSystem(i))), TMapCoordSystem(i));
    EXPECT_EQ(MapCoords::CoordSystemAsText(mcNZTM), QStringLiteral("NZTM2000"));
    EXPECT_EQ(TestSupport::MessageOf([] { MapCoords::TextAsCoordSystem(QStringLiteral("<None>")); }),
              QStringLiteral("Unknown coordinate system \"<NONE>\""));
    EXPECT_EQ(TestSupport::MessageOf([] { MapCoords::TextAsCoordSystem(QStringLiteral(" nztm ")); }),
              QStringLiteral("Unknown coordinate system \"NZTM\""));
    EXPECT_EQ(TestSupport::MessageOf([] { MapCoords::CoordSystemAsText(TMapCoordSystem(14)); }),
              QStringLiteral("Unknown coordinate system #14"));
    EXPECT_TRUE(MapCoords::CoordSystemHasZone(mcUTM));
    EXPECT_FALSE(MapCoords::CoordSystemHasZone(mcNZTM));
    EXPECT_TRUE(GridSystems.Contains(mcLoMetric));
    EXPECT_FALSE(EllipsoidSystems.Contains(mcMGA94));
}
