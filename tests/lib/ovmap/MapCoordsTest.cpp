// The coordinate systems' routing of conversions, validation, and the texts of points, degrees and distances.
#include "lib/ovmap/MapCoords.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovmapbase/MapManager.h"
#include "lib/ovmapbase/Redfern.h"
#include "lib/ovmapbase/UnitInfo.h"
#include "tests/lib/ovglob/RecordingHooks.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QRect>

#include <cmath>

#include <gtest/gtest.h>

using namespace MapCoords;

namespace {
// Given by code point, so the expected texts do not depend on how the source file's bytes are
// read.
const QString Deg = QString(QChar(0x00B0));
}

TEST(MapCoords, RoutesConversions)
{
    TRecordingHooks hooks;
    double x = 1, y = 2, zone = 3;
    // Between real systems: the converter, with its flag.
    EXPECT_TRUE(ConvertCoords(mcGDA94, 150, -35, 0, mcMGA94, x, y, zone));
    // Longitude 150 is the west edge of zone 56, (150 + 180) / 6 + 1, and lies three degrees west
    // of its central meridian. The easting therefore falls well below the 500000 given to the
    // meridian itself.
    EXPECT_NEAR(x, 226201.9037, 0.001);
    EXPECT_EQ(zone, 56);
    // A failed conversion leaves "cannot compute", never the caller's old values.
    x = y = zone = 5;
    EXPECT_FALSE(ConvertCoords(mcNZMG, 1e9, 1e9, 1, mcNZGD49, x, y, zone));
    EXPECT_EQ(x, CannotCompute);
    EXPECT_EQ(y, CannotCompute);
    EXPECT_EQ(zone, 0);
    // Equal systems copy, page and plain ones too.
    for (TMapCoordSystem s : {mcLoMetric, mcOneToOne, mcMGA94}) {
        // 10, 20 and zone 7 are no sensible MGA94 position, so getting them back shows that equal
        // systems skip both conversion and range checks.
        EXPECT_TRUE(ConvertCoords(s, 10, 20, 7, s, x, y, zone));
        EXPECT_EQ(x, 10);
        EXPECT_EQ(zone, 7);
    }
    // No system on either side: zeros.
    for (auto [from, to] : {std::pair{mcNone, mcWGS84}, std::pair{mcMGA94, mcNone}, std::pair{mcLoMetric, mcNone}}) {
        x = y = zone = 9;
        // The 9s set before each call must be overwritten. A missing system gives 0, unlike a
        // failed conversion, which gives CannotCompute.
        ConvertCoords(from, 10, 20, 7, to, x, y, zone);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        EXPECT_EQ(zone, 0);
    }
    // A page or plain source is refused by an exception that names the source: the second call has
    // a page target as well, yet its text speaks of mcOneToOne.
    EXPECT_EQ(TestSupport::MessageOf([&] { ConvertCoords(mcLoMetric, 1, 1, 0, mcWGS84, x, y, zone); }),
              QStringLiteral("Metric coords not convertable!"));
    EXPECT_EQ(TestSupport::MessageOf([&] { ConvertCoords(mcOneToOne, 1, 1, 0, mcLoMetric, x, y, zone); }),
              QStringLiteral("mcOneToOne coords not convertable!"));
    // Into page or plain coordinates: refused.
    struct TRefusal {
        TMapCoordSystem From, To;
        const char *Message; // nullptr: nothing shown
        // True when the refusal ends in EAbort after its message; false when the call returns
        // false to the caller.
        bool Aborts;
    };
    const TRefusal refusals[] = {
        {mcWGS84, mcLoMetric, "Grid transformations not available ... (WGS84 to LOMETRIC)", true},
        {mcMGA94, mcOneToOne, "Grid transformations not available ... (MGA94 to OneToOne)", true},
        {mcNZTM, mcOneToOne, "Grid transformations not available ... (NZTM2000 to OneToOne)", true},
        {mcAGD84, mcOneToOne,
         "Note: Ellipsoid transformations from AGD84 to OneToOne not currently supported\r\rThis may result in a "
         "0-150 metre offset from the intended location",
         false},
        {mcNZMG, mcOneToOne, nullptr, false},
    };
    for (const TRefusal &r : refusals) {
        // Emptied each round, so the comparison below sees this pair's message alone.
        hooks.Messages.clear();
        bool aborted = false;
        try {
            EXPECT_FALSE(ConvertCoords(r.From, 1, 1, 0, r.To, x, y, zone));
        } catch (const EAbort &) {
            aborted = true;
        }
        EXPECT_EQ(aborted, r.Aborts) << int(r.From);
        EXPECT_EQ(hooks.Messages, r.Message ? QStringList{QLatin1String(r.Message)} : QStringList()) << int(r.From);
        // Checked after an abort as well: a caller that catches it finds CannotCompute and not an
        // older position.
        EXPECT_EQ(x, CannotCompute);
    }
}

TEST(MapCoords, RectanglesLandInTheWestEdgesZone)
{
    // The order is West, North, East, South; north is the larger latitude, so -34 comes before
    // -35.
    const TMapRect rect{150.2, -34, 151.5, -35};
    TMapRect out;
    double zone = 0;
    ConvertMapRectCoords(mcWGS84, rect, 0, mcMGA94, out, zone);
    EXPECT_EQ(zone, 56);
    double x = 0, y = 0, z = 0;
    ConvertCoords(mcWGS84, 150.2, -34, 0, mcMGA94, x, y, z);
    EXPECT_NEAR(out.West, x, 1e-6);
    EXPECT_NEAR(out.North, y, 1e-6);
    EXPECT_GT(out.East, out.West);
    // Across a zone edge the east corner stays in the west edge's zone.
    ConvertMapRectCoords(mcWGS84, TMapRect{149.5, -34, 150.5, -35}, 0, mcMGA94, out, zone);
    // 149.5 belongs to zone 55, which ends at 150, while 150.5 by itself would fall in zone 56.
    // Keeping it in 55 puts it 3.5 degrees east of meridian 147, hence an easting above 800000;
    // with mixed zones East could come out smaller than West.
    EXPECT_EQ(zone, 55);
    EXPECT_GT(out.East, 800000);
    ConvertMapRectCoords(mcNZGD2000, TMapRect{172, -41, 173, -42}, 0, mcNZTM, out, zone);
    // NZTM has a single zone, reported as 1.
    EXPECT_EQ(zone, 1);
    // From a grid: the given zone, and the second corner's zone back.
    TMapRect back;
    // x and y are the corner computed above in zone 56. A grid position repeats in every zone, so
    // the zone must be passed in for the way back to 150.2, -34.
    ConvertMapRectCoords(mcMGA94, TMapRect{x, y, x + 1000, y - 1000}, 56, mcWGS84, back, zone);
    EXPECT_NEAR(back.West, 150.2, 1e-9);
    EXPECT_NEAR(back.North, -34, 1e-9);
}

TEST(MapCoords, MetresAsLatitudesAndValidation)
{
    // A degree of latitude is taken as about 110.9 km, so 1000 m becomes roughly 0.00902 degrees.
    EXPECT_NEAR(ConvertMetresToLats(1000, mcWGS84), 1000 / 110900.0, 2e-5);
    EXPECT_NEAR(ConvertMetresToLats(1000, mcAGD66), ConvertMetresToLats(1000, mcAGD84), 1e-15);
    // Page units are tenths of a millimetre: 12.5 m is 12500 mm, or 125000 units. Grid and plain
    // systems already count in metres and return the number unchanged.
    EXPECT_EQ(ConvertMetresToLats(12.5, mcLoMetric), 125000);
    EXPECT_EQ(ConvertMetresToLats(12.5, mcMGA94), 12.5);
    EXPECT_EQ(ConvertMetresToLats(12.5, mcOneToOne), 12.5);
    EXPECT_EQ(TestSupport::MessageOf([] { SetCoordSystem(mcMGA94); }),
              QStringLiteral("SetCoordSystem: MGA94 is not ellipsoid"));
    // mcNone is accepted where a grid system is refused, and leaves the shared ellipsoid settings
    // undefined.
    SetCoordSystem(mcNone);
    EXPECT_FALSE(Redfern::CoordSet().Defined);

    TestSupport::PinFormatSettings();
    // Up to 0.1 degree past the limits is tolerated, and 180.11 below is not. These calls stand
    // bare because an exception from any of them would fail the test.
    ValidateCoords(mcWGS84, 180.1, -90.1, 0);
    ValidateCoords(mcWGS84, -180.1, 90.1, 0);
    // Grid positions have no range check here, not even at 1e9.
    ValidateCoords(mcMGA94, 1e9, -1e9, 0);
    // 0.11 of a degree is 6.6 minutes, printed as 6' 36.000"; the minutes are padded to three
    // places, which gives the two blanks.
    EXPECT_EQ(TestSupport::MessageOf([] { ValidateCoords(mcWGS84, 180.11, 0, 0); }).toStdString(),
              QString(QStringLiteral("Invalidate Longitude (west/east) of 180") + Deg +
                      QStringLiteral("  6' 36.000\" - valid range is -180 (west) to +180 (east)"))
                  .toStdString());
    EXPECT_TRUE(TestSupport::MessageOf([] {
                    ValidateCoords(mcGDA94, 0, -90.2, 0);
                }).startsWith(QStringLiteral("Invalidate Latitude (north/south) of -90")));
    EXPECT_EQ(TestSupport::MessageOf([] { ValidateCoords(mcOneToOne, 0, 0, 0); }),
              QStringLiteral("No coordinate system specified!"));
    EXPECT_EQ(TestSupport::MessageOf([] {
                  // Both rectangles have corners within the valid range, so the message must come
                  // from comparing the edges with each other.
                  ValidateBoundRectCoords(mcWGS84, TMapRect{151, -34, 150, -35}, 0);
              }),
              QStringLiteral("East less than West!"));
    EXPECT_EQ(TestSupport::MessageOf([] {
                  ValidateBoundRectCoords(mcWGS84, TMapRect{150, -35, 151, -34}, 0);
              }),
              QStringLiteral("North less than South!"));
}

TEST(MapCoords, TextsUnderAPinnedLocale)
{
    // The Got texts are made while the array below is being built, so the separators have to be
    // fixed before it.
    TestSupport::PinFormatSettings();
    struct TCase {
        QString Got;
        QString Expected;
    };
    const QString sec = QStringLiteral("\"");
    // DegreesToText carries the sign into every part, so -35.5 reads -35 and -30', while
    // DegreesToText2 drops it for a letter, with zero counted as E or N. 150.0875 splits into 5.25
    // minutes, then 5' 15". -3e9 is past the range of a 32-bit int and must be caught before it is
    // cut to whole degrees. Points hold east first, but their texts put north first.
    const TCase cases[] = {
        {DegreesToText(-35.5, cdDegreesMinutesSeconds),
         QStringLiteral("-35") + Deg + QStringLiteral(" -30' 0.000") + sec},
        {DegreesToText(150.0875, cdDegreesMinutesSeconds),
         QStringLiteral("150") + Deg + QStringLiteral("  5' 15.000") + sec},
        {DegreesToText(-35.5, cdDecimalDegrees), QStringLiteral("-35.5")},
        {DegreesToText(150.25, cdDegreesDecimalMinutes), QStringLiteral("150") + Deg + QStringLiteral(" 15'")},
        {DegreesToText(NAN, cdDecimalDegrees), QStringLiteral("<invalid>")},
        // A damaged file's number past the whole degrees an int counts.
        {DegreesToText(1.84276e+165, cdDegreesMinutesSeconds), QStringLiteral("<invalid>")},
        {DegreesToText2(-3e9, true, cdDegreesDecimalMinutes), QStringLiteral("<invalid>")},
        {DegreesToText2(-35.5, false, cdDegreesMinutesSeconds),
         QStringLiteral("35") + Deg + QStringLiteral(" 30' 0.000") + sec + QStringLiteral("S")},
        {DegreesToText2(0, true, cdDecimalDegrees), QStringLiteral("0 E")},
        {DegreesToText2(-150.25, true, cdDegreesDecimalMinutes),
         QStringLiteral("150") + Deg + QStringLiteral(" 15' W")},
        {DegreesToText2(INFINITY, true, cdDecimalDegrees), QStringLiteral("<invalid>")},
        {LogPtToText(mcLoMetric, {1234, 567}, cdDecimalDegrees), QStringLiteral("X: 123.4mm  Y: 56.7mm")},
        {LogPtToText(mcMGA94, {226201.94, 6122843.31}, cdDecimalDegrees),
         QStringLiteral("North: 6122843.3  East: 226201.9")},
        {LogPtToText(mcWGS84, {150.5, -35.25}, cdDecimalDegrees),
         QStringLiteral("Latitude: 35.25 S  Longitude: 150.5 E")},
        {LogPtToText(mcOneToOne, {1, 2}, cdDecimalDegrees), QStringLiteral("(Unknown coord system!)")},
        {GPSLogPtToText(mcMGA94, {1, 2, 0, QStringLiteral("Gate")}), QStringLiteral("Gate North: 2.0  East: 1.0")},
        {GPSLogPtToText(mcWGS84, {150.5, -35.5, 0, QStringLiteral("Gate")}),
         QStringLiteral("Gate: 35") + Deg + QStringLiteral(" 30' 0.000") + sec + QStringLiteral("S  150") + Deg +
             QStringLiteral(" 30' 0.000") + sec + QStringLiteral("E")},
        {RectToText(TRect{1, 2, 30, 40}), QStringLiteral("(1,2)-(30,40)")},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(c.Got, c.Expected);

    QString xText, yText;
    gMetric = true;
    GetCoordinateText(150, -35, 0, mcGDA94, mcMGA94, xText, yText, cdDecimalDegrees);
    EXPECT_EQ(xText, QStringLiteral("226201.9E"));
    EXPECT_EQ(yText, QStringLiteral("6122843.3N"));
    // The same easting in feet: 226201.9037 / 0.3048 = 742132.2.
    gMetric = false;
    GetCoordinateText(150, -35, 0, mcGDA94, mcMGA94, xText, yText, cdDecimalDegrees);
    EXPECT_EQ(xText, QStringLiteral("742132.2E"));
    // Page positions stay in millimetres although gMetric is false; 1234 units are 123.4 mm, shown
    // here with two decimals.
    GetCoordinateText(1234, 5678, 0, mcLoMetric, mcLoMetric, xText, yText, cdDecimalDegrees);
    EXPECT_EQ(xText, QStringLiteral("123.40mm"));
    GetCoordinateText(1.25, 2, 0, mcOneToOne, mcOneToOne, xText, yText, cdDecimalDegrees);
    // 1.25 is exact in binary, so this is a true tie, and it rounds up to 1.3 and not to the even
    // 1.2.
    EXPECT_EQ(xText, QStringLiteral("1.3"));
    GetCoordinateText(1, 2, 0, mcNone, mcWGS84, xText, yText, cdDecimalDegrees);
    // xText still held "1.3" from the call before, so both texts must be cleared and not just left
    // alone.
    EXPECT_TRUE(xText.isEmpty() && yText.isEmpty());
    EXPECT_EQ(TestSupport::MessageOf(
                  [&] { GetCoordinateText(1, 2, 0, mcLoMetric, mcWGS84, xText, yText, cdDecimalDegrees); }),
              QStringLiteral("Metric coords only displayable as mm!"));
    EXPECT_EQ(TestSupport::MessageOf(
                  [&] { GetCoordinateText(1, 2, 0, mcOneToOne, mcMGA94, xText, yText, cdDecimalDegrees); }),
              QStringLiteral("OneToOne coords only displayable as OneToOne!"));
    EXPECT_EQ(MapRectToText(TMapRect{150.5, -35.5, 151, -36}, mcWGS84, mcWGS84),
              QStringLiteral("NW: -35") + Deg + QStringLiteral(" -30' 0.000") + sec + QStringLiteral(" 150") + Deg +
                  QStringLiteral(" 30' 0.000") + sec + QStringLiteral("  SE: -36") + Deg +
                  QStringLiteral("  0' 0.000") + sec + QStringLiteral(" 151") + Deg + QStringLiteral("  0' 0.000") +
                  sec);

    // The locale's separator in the fixed conversions.
    SysUtils::FormatSettings().DecimalSeparator = QLatin1Char(',');
    EXPECT_EQ(LogPtToText(mcLoMetric, {1234, 567}, cdDecimalDegrees), QStringLiteral("X: 123,4mm  Y: 56,7mm"));
    // Typed text is read with the locale's separator too: "30,5" minutes are 30.5 / 60 of a
    // degree.
    EXPECT_EQ(TextToDegrees(QStringLiteral("35"), QStringLiteral("30,5"), QStringLiteral("0")), 35 + 30.5 / 60);
    // The settings are shared by the whole process, so a comma left here would upset later tests.
    TestSupport::PinFormatSettings();
}

TEST(MapCoords, ReadsTypedDegrees)
{
    TestSupport::PinFormatSettings();
    struct TCase {
        const char *D, *M, *S;
        double Degrees;
    };
    // The sign is taken from the degrees text, since the number in "-0" has none: "-0" and 30
    // minutes give -0.5. A minus on the minutes as well does not turn them back, so -35 and -30
    // are still -35.5. Blanks inside a number are dropped: "3 6" is 36 seconds, or 0.01 of a
    // degree.
    for (const TCase c :
         {TCase{"35", "30", "0", 35.5}, TCase{"-35", "30", "0", -35.5}, TCase{" -35 ", "-30", "0", -35.5},
          TCase{"-0", "30", "0", -0.5}, TCase{"0", "30", "3 6", 0.51}, TCase{"150", "0", "36", 150.01}})
        EXPECT_NEAR(TextToDegrees(QLatin1String(c.D), QLatin1String(c.M), QLatin1String(c.S)), c.Degrees, 1e-12)
            << c.D << " " << c.M << " " << c.S;
    // Empty minutes are an error and do not count as 0; the message repeats the parts as they were
    // typed.
    EXPECT_EQ(TestSupport::MessageOf([] { TextToDegrees(QStringLiteral("35"), QString(), QStringLiteral("0")); }),
              QStringLiteral("Coordinate 35") + Deg + QStringLiteral(" ' 0\" is invalid!"));
    // The wording is left open here; MessageOf returns "<no exception>" when nothing was thrown.
    EXPECT_NE(
        TestSupport::MessageOf([] { TextToDegrees(QStringLiteral("35S"), QStringLiteral("0"), QStringLiteral("0")); }),
        QStringLiteral("<no exception>"));
}

TEST(MapCoords, DistancesAndTheSystemsCombo)
{
    TestSupport::PinFormatSettings();
    struct TCase {
        bool Metric;
        double Metres;
        const char *Text;
    };
    // Metric texts change to kilometres at 5000 m, so 4999.994 is still in metres. 3.048 / 0.3048
    // gives the 10 feet, and 5000 / 1609.344 the 3.1069 miles.
    for (const TCase c : {TCase{true, 4999.994, "4999.99 Metres"}, TCase{true, 5000, "5.0000 Km"},
                          TCase{false, 3.048, "10.00 Feet"}, TCase{false, 5000, "3.1069 Mi"}}) {
        gMetric = c.Metric;
        EXPECT_EQ(BestTextDistance(c.Metres), QLatin1String(c.Text));
    }
    gMetric = false;

    QComboBox combo;
    // Filling must empty the combo first, or this item would make the count below 7.
    combo.addItem(QStringLiteral("stale"));
    DefaultCoordSystem = mcMGA94;
    FillObjWithCoordSystems(&combo, CommonCoordSystems);
    ASSERT_EQ(combo.count(), 6);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("WGS84"));
    EXPECT_EQ(combo.itemData(5).toInt(), int(mcNZGD49));
    EXPECT_EQ(combo.currentText(), QStringLiteral("MGA94"));
    // AGD66 is not in the common list, so the selection falls back to the first entry instead of
    // being left empty.
    DefaultCoordSystem = mcAGD66;
    FillObjWithCoordSystems(&combo, CommonCoordSystems);
    EXPECT_EQ(combo.currentIndex(), 0);
    // The default is a global shared with other code, so it is set back to WGS84.
    DefaultCoordSystem = mcWGS84;
    QObject notACombo;
    // An object of another class is passed over without an exception.
    FillObjWithCoordSystems(&notACombo, CommonCoordSystems);
}

TEST(MapCoords, AreasJustBelowAndAtEveryThreshold)
{
    TestSupport::PinFormatSettings();
    TUnitsList units;
    auto acres = std::make_unique<TUnitInfo>();
    acres->UnitID = 25;
    acres->NameShort = QStringLiteral("ac");
    // An imperial unit's scale is not in square metres: with 1 here, 1000000 m² still reads 247
    // ac. The hectare below has 10000, its size in square metres.
    acres->Scale = 1;
    acres->IsImperial = true;
    units.Add(std::move(acres));
    auto hectares = std::make_unique<TUnitInfo>();
    hectares->UnitID = 11;
    hectares->NameShort = QStringLiteral("ha");
    hectares->Scale = 10000;
    hectares->IsMetric = true;
    units.Add(std::move(hectares));
    // The source hands out a pointer to a list on this test's stack, so it has to be taken away
    // again before the test returns.
    MapGlobal::SetUnitsSource([&units] { return &units; });

    struct TCase {
        bool Metric;
        int Unit;
        double SquareMetres;
        const char *Text;
    };
    // Metric texts change at 10000, 1000000 and 100000000 m², imperial ones at 1000, 1000000 and
    // 100000000. The limit is compared before rounding, so 9999.6 prints as 10000m² and not as
    // 1.000 Ha. A chosen unit is used only if it is in the list and fits the gMetric setting; its
    // short name then replaces the built-in one, "ha" for "Ha".
    const TCase cases[] = {
        {true, 0, 9999.4, "9999m²"},
        {true, 0, 9999.6, "10000m²"},
        {true, 0, 10000, "1.000 Ha"},
        {true, 0, 999999, "100.000 Ha"},
        {true, 0, 1000000, "100.00 Ha"},
        {true, 0, 99999999, "10000.00 Ha"},
        {true, 0, 100000000, "100.00 Km²"},
        {true, 0, 150000000, "150.00 Km²"},
        {true, 11, 10000, "1.000 ha"},
        {true, 11, 1000000, "100.00 ha"},
        {true, 25, 10000, "1.000 Ha"}, // an imperial unit is not used for metric
                                       // texts
        {true, 99, 10000, "1.000 Ha"}, // an ID the list does not hold
        {false, 0, 999.9, "10763f²"},
        {false, 0, 1000, "0.2 Ac"},
        {false, 0, 999999, "247.1 Ac"},
        {false, 0, 1000000, "247 Ac"},
        {false, 0, 99999999, "24711 Ac"},
        {false, 0, 100000000, "38.6 mi²"},
        {false, 25, 1000000, "247 ac"},
        {false, 11, 1000, "0.2 Ac"},
    };
    for (const TCase &c : cases) {
        gMetric = c.Metric;
        gAreaUnit = c.Unit;
        // The expected texts hold "²", more than one byte in UTF-8, so QLatin1String would split
        // it into wrong characters.
        EXPECT_EQ(BestTextArea(c.SquareMetres), QString::fromUtf8(c.Text)) << c.SquareMetres << " unit " << c.Unit;
    }
    gMetric = false;
    gAreaUnit = 0;
    // Must happen while units is still alive, or the global source would keep a reference to a
    // destroyed list.
    MapGlobal::SetUnitsSource(nullptr);
}
