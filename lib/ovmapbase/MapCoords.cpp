/*
 * Converts points and rectangles between coordinate systems, checks and prints them, and measures
 * distances, bearings, overlaps and polygon membership. ConvertCoords is the centre: the text,
 * distance and polygon functions call it, and it passes geographic pairs on to CoordConverter.
 * Systems are sorted into kinds by membership sets such as EllipsoidSystems and GridSystems, and
 * many functions branch on these first. Problems show up either as ECoordsError or as the
 * CannotCompute value, so callers have to allow for both. Two outside settings steer the texts,
 * gMetric and the current area unit, while SetCoordSystem changes a setting held by Redfern.
 */
#include "lib/ovmapbase/MapCoords.h"

#include "lib/ovutil/AppRequests.h"
#include "lib/ovmapbase/CoordConverter.h"
#include "lib/ovmapbase/MapList.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovmapbase/MapManager.h"
#include "lib/ovmapbase/ProjApi.h"
#include "lib/ovmapbase/Redfern.h"
#include "lib/ovmapbase/UnitInfo.h"

#include <QCoreApplication>
#include <QDebug>

#include <geodesic.h>

#include <cmath>
#include <numbers>

#include <array>

TMapCoordSystem DefaultCoordSystem = mcWGS84;

namespace MapCoords {
namespace {

// The position in this table is the numeric value of the TMapCoordSystem entry. CoordSystemAsText
// indexes by it and TextAsCoordSystem casts the position back, so the order must follow the
// enumeration.
const std::array<const char *, MapCoordSystemCount> Names = {"<None>", "LOMETRIC", "AMG84",    "WGS84",   "GDA94",
                                                             "AGD66",  "AGD84",    "OneToOne", "MGA94",   "NZMG",
                                                             "UTM",    "NZGD49",   "NZGD2000", "NZTM2000"};

} // namespace

QString CoordSystemAsText(TMapCoordSystem System)
{
    if (int(System) >= MapCoordSystemCount)
        throw ECoordsError(QCoreApplication::translate("MapCoords", "Unknown coordinate system #") +
                           QString::number(int(System)));
    return QLatin1String(Names[System]);
}

TMapCoordSystem TextAsCoordSystem(const QString &Text)
{
    const QString name = Text.trimmed();
    // The search starts at 1, so the text "<None>" is not accepted and raises like an unknown
    // name. Case and outer blanks do not matter: " wgs84 " is found.
    for (int i = 1; i < MapCoordSystemCount; ++i)
        if (name.compare(QLatin1String(Names[size_t(i)]), Qt::CaseInsensitive) == 0)
            return TMapCoordSystem(i);
    throw ECoordsError(QCoreApplication::translate("MapCoords", "Unknown coordinate system ") + QLatin1Char('"') +
                       name.toUpper() + QLatin1Char('"'));
}

// These grids repeat the same eastings and northings in every 6-degree zone, so a position on them
// is only complete with its zone number.
bool CoordSystemHasZone(TMapCoordSystem System)
{
    return System == mcAMG84 || System == mcMGA94 || System == mcUTM;
}

namespace {

QString Tr(const char *Text)
{
    return QCoreApplication::translate("MapCoords", Text);
}

const QChar Degree(0x00B0);

bool IsGrid(TMapCoordSystem System)
{
    return GridSystems.Contains(System);
}

} // namespace

// Selects the coordinate set that Redfern uses in the calls that follow, so it has to run before
// them, as in ConvertMetresToLats. The choice stays in force after the caller returns. AGD66 and
// AGD84 share one set; a system without a case here raises ECoordsError.
void SetCoordSystem(TMapCoordSystem System)
{
    switch (System) {
    case mcNone:
        Redfern::SetCoordSet(csNone);
        return;
    case mcWGS84:
        Redfern::SetCoordSet(csWGS84);
        return;
    case mcGDA94:
        Redfern::SetCoordSet(csGDA94);
        return;
    case mcAGD66:
    case mcAGD84:
        Redfern::SetCoordSet(csAGD84);
        return;
    case mcNZGD49:
        Redfern::SetCoordSet(csNZGD49);
        return;
    case mcNZGD2000:
        Redfern::SetCoordSet(csNZGD2000);
        return;
    default:
        throw ECoordsError(Tr("SetCoordSystem: ") + CoordSystemAsText(System) + Tr(" is not ellipsoid"));
    }
}

bool ConvertCoords(TMapCoordSystem From, double X, double Y, double Zone, TMapCoordSystem To, double &X2, double &Y2,
                   double &Zone2)
{
    // Callers store what they get: a conversion that fails early must not leave their old values.
    X2 = CannotCompute;
    Y2 = CannotCompute;
    Zone2 = 0;
    // Pairs in which neither side is in NonGeographicSystem go to CoordConverter, and its verdict
    // is returned. The rest of the function deals with pairs where at least one side is in that
    // set.
    if (!NonGeographicSystem.Contains(From) && !NonGeographicSystem.Contains(To)) {
        const bool ok = CoordConverter::TranslateCoords(From, X, Y, Zone, To, X2, Y2, Zone2);
        if (!ok)
            qDebug().noquote() << QStringLiteral("ConvertCoords: %1 (%2, %3, zone %4) to %5 failed")
                                      .arg(CoordSystemAsText(From))
                                      .arg(X, 0, 'g', 15)
                                      .arg(Y, 0, 'g', 15)
                                      .arg(Zone)
                                      .arg(CoordSystemAsText(To));
        return ok;
    }
    // This test must precede the refusals below, so that a system that cannot be converted, such
    // as mcLoMetric, can still be copied onto itself.
    if (From == To) {
        X2 = X;
        Y2 = Y;
        Zone2 = Zone;
        return true;
    }
    // No system on either side counts as success with zeros, unlike a failure, which leaves
    // CannotCompute in X2 and Y2.
    if (From == mcNone || To == mcNone) {
        X2 = Y2 = Zone2 = 0;
        return true;
    }
    if (From == mcLoMetric)
        throw ECoordsError(Tr("Metric coords not convertable!"));
    if (From == mcOneToOne)
        throw ECoordsError(Tr("mcOneToOne coords not convertable!"));
    const QString names = CoordSystemAsText(From) + QStringLiteral(" to ") + CoordSystemAsText(To);
    // The user sees the message here, before EAbort unwinds the operation without a text of its
    // own.
    if (To == mcLoMetric || From == mcAMG84 || From == mcMGA94 || From == mcUTM || From == mcNZTM) {
        AppHooks::ShowMessage(Tr("Grid transformations not available") + QStringLiteral(" ... (") + names +
                              QLatin1Char(')'));
        throw EAbort();
    }
    if (EllipsoidSystems.Contains(From))
        AppHooks::ShowMessage(QStringLiteral("Note: Ellipsoid transformations from ") + names +
                              QStringLiteral(" not currently supported\r\rThis may result in a 0-150 metre offset "
                                             "from the intended location"));
    // X2 and Y2 still hold CannotCompute at this point, so a caller that ignores the result stores
    // that mark and not a position.
    return false;
}

void ConvertMapRectCoords(TMapCoordSystem From, const TMapRect &Rect, double Zone, TMapCoordSystem To, TMapRect &Rect2,
                          double &Zone2)
{
    if (EllipsoidSystems.Contains(From)) {
        // The zone is taken from the west edge and used for both corners, so a rectangle across a
        // zone border stays on one grid. West 115.9 gives floor(295.9 / 6) + 1 = 50. The two New
        // Zealand systems use 1.
        Zone2 = From == mcNZGD49 || From == mcNZGD2000 ? 1 : std::floor((Rect.West + 180) / 6) + 1;
        CoordConverter::TranslateCoords(From, Rect.West, Rect.North, Zone2, To, Rect2.West, Rect2.North);
        CoordConverter::TranslateCoords(From, Rect.East, Rect.South, Zone2, To, Rect2.East, Rect2.South);
        return;
    }
    // The zone of the north-west corner is dropped; Zone2 reports that of the south-east corner.
    double zone = 0;
    ConvertCoords(From, Rect.West, Rect.North, Zone, To, Rect2.West, Rect2.North, zone);
    ConvertCoords(From, Rect.East, Rect.South, Zone, To, Rect2.East, Rect2.South, Zone2);
}

double ConvertMetresToLats(double Metres, TMapCoordSystem System)
{
    // The answer is the latitude difference between two grid points Metres apart in northing, both
    // converted back to longitude and latitude. It therefore belongs to that one reference spot
    // and is applied everywhere. The easting is the same in both calls, and the absolute value
    // makes the sign of Metres irrelevant.
    if (EllipsoidSystems.Contains(System)) {
        SetCoordSystem(System);
        double lng = 0, lat1 = 0, lat2 = 0;
        Redfern::GridToLongLat(500200, 6100200, 51, lng, lat1);
        Redfern::GridToLongLat(500200, 6100200 + Metres, 51, lng, lat2);
        return std::fabs(lat1 - lat2);
    }
    // Coordinates in mcLoMetric count tenths of a millimetre, as the text functions show by
    // dividing by 10 for mm, so one metre is 10000 units.
    if (System == mcLoMetric)
        return Metres * 10000;
    return Metres;
}

void ValidateCoords(TMapCoordSystem System, double X, double Y, double)
{
    // Grid coordinates pass with no range check. The zone argument is unnamed because it plays no
    // part.
    if (IsGrid(System))
        return;
    if (!EllipsoidSystems.Contains(System))
        throw ECoordsError(Tr("No coordinate system specified!"));
    // A tenth of a degree of slack lets edges through that lie just past the limit: 180.05 is
    // accepted, 180.2 raises.
    if (X < -180.1 || X > 180.1)
        throw ECoordsError(QStringLiteral("Invalidate Longitude (west/east) of ") +
                           DegreesToText(X, cdDegreesMinutesSeconds) +
                           QStringLiteral(" - valid range is -180 (west) to +180 (east)"));
    if (Y < -90.1 || Y > 90.1)
        throw ECoordsError(QStringLiteral("Invalidate Latitude (north/south) of ") +
                           DegreesToText(Y, cdDegreesMinutesSeconds) +
                           QStringLiteral(" - valid range is -90 (south) to +90 (north)"));
}

void ValidateBoundRectCoords(TMapCoordSystem System, const TMapRect &Rect, double Zone)
{
    ValidateCoords(System, Rect.West, Rect.North, Zone);
    ValidateCoords(System, Rect.East, Rect.South, Zone);
    // Equal edges pass, so a rectangle may have no width or height. One across the antimeridian,
    // say west 170 and east -170, raises.
    if (Rect.West > Rect.East)
        throw ECoordsError(Tr("East less than West!"));
    if (Rect.North < Rect.South)
        throw ECoordsError(Tr("North less than South!"));
}

void GetCoordinateText(double X, double Y, double Zone, TMapCoordSystem From, TMapCoordSystem To, QString &XText,
                       QString &YText, TMapCoordDisplay Display)
{
    using SysUtils::Format;
    // Without a system on either side both texts come back empty and nothing is raised.
    if (From == mcNone || To == mcNone) {
        XText.clear();
        YText.clear();
        return;
    }
    if (From == mcLoMetric) {
        if (To != mcLoMetric)
            throw ECoordsError(Tr("Metric coords only displayable as mm!"));
        // The value is in tenths of a millimetre: 125 prints as 12.50mm.
        XText = Format(QStringLiteral("%.02fmm"), X / 10);
        YText = Format(QStringLiteral("%.02fmm"), Y / 10);
        return;
    }
    if (From == mcOneToOne) {
        if (To != mcOneToOne)
            throw ECoordsError(Tr("OneToOne coords only displayable as OneToOne!"));
        XText = Format(QStringLiteral("%.1f"), X);
        YText = Format(QStringLiteral("%.1f"), Y);
        return;
    }
    double x = 0, y = 0, zone = 0;
    ConvertCoords(From, X, Y, Zone, To, x, y, zone);
    if (IsGrid(To)) {
        // Grid values are metres; with gMetric off they are shown in feet of 0.3048 m, with the
        // same E and N suffixes.
        if (!gMetric) {
            x /= 0.3048;
            y /= 0.3048;
        }
        XText = Format(QStringLiteral("%.1fE"), x);
        YText = Format(QStringLiteral("%.1fN"), y);
    } else if (EllipsoidSystems.Contains(To)) {
        XText = DegreesToText(x, Display);
        YText = DegreesToText(y, Display);
    }
}

QString LogPtToText(TMapCoordSystem System, const TLogPoint &Point, TMapCoordDisplay Display)
{
    using SysUtils::Format;
    // Nothing is converted here: the point must already be in System, which only selects the
    // layout. A system that fits no layout gives a fixed text and no exception.
    if (System == mcLoMetric)
        return Format(QStringLiteral("X: %.1fmm  Y: %.1fmm"), Point.X / 10, Point.Y / 10);
    if (IsGrid(System))
        return Format(QStringLiteral("North: %.1f  East: %.1f"), Point.Y, Point.X);
    if (EllipsoidSystems.Contains(System))
        return QStringLiteral("Latitude: ") + DegreesToText2(Point.Y, false, Display) +
               QStringLiteral("  Longitude: ") + DegreesToText2(Point.X, true, Display);
    return QStringLiteral("(Unknown coord system!)");
}

QString GPSLogPtToText(TMapCoordSystem System, const TGPSLogPoint &Point)
{
    using SysUtils::Format;
    if (System == mcLoMetric)
        return Format(QStringLiteral("X: %.1fmm  Y: %.1fmm"), Point.X / 10, Point.Y / 10);
    if (IsGrid(System))
        return Format(QStringLiteral("%s North: %.1f  East: %.1f"), Point.Name, Point.Y, Point.X);
    if (EllipsoidSystems.Contains(System))
        return Point.Name + QStringLiteral(": ") + DegreesToText2(Point.Y, false, cdDegreesMinutesSeconds) +
               QStringLiteral("  ") + DegreesToText2(Point.X, true, cdDegreesMinutesSeconds);
    return QStringLiteral("(Unknown coord system!)");
}

QString MapRectToText(const TMapRect &Rect, TMapCoordSystem From, TMapCoordSystem To)
{
    QString west, north, east, south;
    GetCoordinateText(Rect.West, Rect.North, 51, From, To, west, north, cdDegreesMinutesSeconds);
    GetCoordinateText(Rect.East, Rect.South, 51, From, To, east, south, cdDegreesMinutesSeconds);
    return QStringLiteral("NW: ") + north + QLatin1Char(' ') + west + QStringLiteral("  SE: ") + south +
           QLatin1Char(' ') + east;
}

QString RectToText(const TRect &Rect)
{
    return QStringLiteral("(%1,%2)-(%3,%4)").arg(Rect.Left).arg(Rect.Top).arg(Rect.Right).arg(Rect.Bottom);
}

QString DegreesToText(double Degrees, TMapCoordDisplay Display)
{
    using SysUtils::Format;
    try {
        // Whole degrees are counted in an int: a number past it (a damaged file's) names no position.
        if (!std::isfinite(Degrees) || std::fabs(Degrees) >= 2147483647.0)
            return QStringLiteral("<invalid>");
        if (Display == cdDecimalDegrees)
            return Format(QStringLiteral("%g"), Degrees);
        const int d = int(std::trunc(Degrees));
        if (Display == cdDegreesDecimalMinutes)
            return Format(QStringLiteral("%d") + Degree + QStringLiteral(" %g'"), d, (Degrees - d) * 60);
        // Each part is what the larger one leaves over: 31.51 gives 31 degrees, 0.51 * 60 = 30.6
        // and so 30 minutes, then 0.01 * 3600 = 36 seconds.
        const int m = int(std::trunc((Degrees - d) * 60));
        const double s = (Degrees - d - m / 60.0) * 3600;
        // A width of 2 pads the minutes with a blank.
        return Format(QStringLiteral("%d") + Degree + QStringLiteral(" %2d' %.03f\""), d, m, s);
    } catch (...) {
        return QStringLiteral("<invalid>");
    }
}

QString DegreesToText2(double Degrees, bool IsLongitude, TMapCoordDisplay Display)
{
    using SysUtils::Format;
    try {
        // Whole degrees are counted in an int: a number past it (a damaged file's) names no position.
        if (!std::isfinite(Degrees) || std::fabs(Degrees) >= 2147483647.0)
            return QStringLiteral("<invalid>");
        const QString letter = Degrees >= 0 ? (IsLongitude ? QStringLiteral("E") : QStringLiteral("N"))
                                            : (IsLongitude ? QStringLiteral("W") : QStringLiteral("S"));
        // The letter now carries the sign, so the parts are worked out from the magnitude:
        // latitude -31.51 reads 31 degrees, 30 minutes, 36 seconds S. Zero counts as E or N.
        const double v = std::fabs(Degrees);
        if (Display == cdDecimalDegrees)
            return Format(QStringLiteral("%g"), v) + QLatin1Char(' ') + letter;
        const int d = int(std::trunc(v));
        if (Display == cdDegreesDecimalMinutes)
            return Format(QStringLiteral("%d") + Degree + QStringLiteral(" %g' %s"), d, (v - d) * 60, letter);
        const int m = int(std::trunc((v - d) * 60));
        const double s = (v - d - m / 60.0) * 3600;
        return Format(QStringLiteral("%d") + Degree + QStringLiteral(" %2d' %.03f\"%s"), d, m, s, letter);
    } catch (...) {
        return QStringLiteral("<invalid>");
    }
}

double TextToDegrees(const QString &DegreesText, const QString &MinutesText, const QString &SecondsText)
{
    QString seconds = SecondsText;
    seconds.remove(QLatin1Char(' '));
    const QString degrees = DegreesText.trimmed();
    const QString minutes = MinutesText.trimmed();
    double d = 0, m = 0, s = 0;
    if (!SysUtils::TryStrToFloat(degrees, d) || !SysUtils::TryStrToFloat(minutes, m) ||
        !SysUtils::TryStrToFloat(seconds.trimmed(), s))
        throw ECoordsError(QStringLiteral("Coordinate ") + DegreesText + Degree + QLatin1Char(' ') + MinutesText +
                           QStringLiteral("' ") + SecondsText + QStringLiteral("\" is invalid!"));
    // Magnitudes are added first and the sign comes last, otherwise the minutes of a negative
    // value would pull it towards zero. Degrees "-31", minutes "30" and seconds "36" give 31 + 0.5
    // + 0.01, returned as -31.51. A minus sign in the minutes or seconds is ignored.
    const double value = std::fabs(d) + std::fabs(m) / 60 + std::fabs(s) / 3600;
    // The sign is the degrees text's: "-0" degrees still make a southern or western value.
    return degrees.startsWith(QLatin1Char('-')) ? -value : value;
}

QString BestTextArea(double SquareMetres)
{
    using SysUtils::Format;
    const TUnitInfo *unit = MapGlobal::AreaUnit();
    const QChar squared(0x00B2);
    if (gMetric) {
        QString name = QStringLiteral("Ha");
        double size = 10000;
        // The user's unit counts only if it is metric and has a positive scale, which also rules
        // out a division by zero; otherwise hectares apply.
        if (unit && unit->IsMetric && unit->Scale > 0) {
            name = unit->NameShort;
            size = unit->Scale;
        }
        // The limits are in square metres whatever the unit, and precision falls as the area
        // grows. With hectares, 25000 prints as 2.500 Ha, while from 100 square kilometres up the
        // chosen unit is dropped for Km².
        if (SquareMetres < 10000)
            return QString::number(qRound64(SquareMetres)) + QStringLiteral("m") + squared;
        if (SquareMetres < 1000000)
            return Format(QStringLiteral("%.3f ") + name, SquareMetres / size);
        if (SquareMetres < 100000000)
            return Format(QStringLiteral("%.2f ") + name, SquareMetres / size);
        return Format(QStringLiteral("%.2f Km") + squared, SquareMetres / 1000000);
    }
    constexpr double acre = 4046.8564224;
    QString name = QStringLiteral("Ac");
    double size = acre;
    // An imperial unit's scale counts acres (as the records' area unit reads it).
    if (unit && unit->IsImperial && unit->Scale > 0) {
        name = unit->NameShort;
        size = unit->Scale * acre;
    }
    // The imperial steps are tested in square metres too: 500 is below the limit and prints as
    // 5382 square feet, from 500 / 0.09290304. From 100 square kilometres up the text is in square
    // miles.
    if (SquareMetres < 1000)
        return QString::number(qRound64(SquareMetres / 0.09290304)) + QStringLiteral("f") + squared;
    if (SquareMetres < 1000000)
        return Format(QStringLiteral("%.1f ") + name, SquareMetres / size);
    if (SquareMetres < 100000000)
        return QString::number(qRound64(SquareMetres / size)) + QLatin1Char(' ') + name;
    return Format(QStringLiteral("%.1f mi") + squared, SquareMetres / 2589988.110336);
}

QString BestTextDistance(double Metres)
{
    using SysUtils::Format;
    // Both unit families switch at 5000 metres: that distance reads 5.0000 Km or 3.1069 Mi, while
    // anything shorter stays in metres or feet.
    if (Metres < 5000)
        return gMetric ? Format(QStringLiteral("%.2f Metres"), Metres)
                       : Format(QStringLiteral("%.2f Feet"), Metres / 0.3048);
    return gMetric ? Format(QStringLiteral("%.4f Km"), Metres / 1000)
                   : Format(QStringLiteral("%.4f Mi"), Metres / 1609.344);
}

TMapRect MapRect(double Left, double Top, double Right, double Bottom)
{
    return TMapRect{Left, Top, Right, Bottom};
}

TMapRect MapSizeRect(double X1, double Y1, double X2, double Y2)
{
    return MapRect(X1, Y1, X2, Y2);
}

TMapLine MapLine(double X1, double Y1, double X2, double Y2)
{
    return TMapLine{X1, Y1, X2, Y2};
}

TLogPoint LogPoint(double X, double Y)
{
    return TLogPoint{X, Y};
}

double Distance(double X1, double Y1, double X2, double Y2)
{
    return std::hypot(X2 - X1, Y2 - Y1);
}

// The sum of the two axis differences needs no square root and is never shorter than the straight
// line: offsets of 3 and 4 give 7, where Distance gives 5.
double ApproxDistance(double X1, double Y1, double X2, double Y2)
{
    return std::fabs(X2 - X1) + std::fabs(Y2 - Y1);
}

double PtDistance(const TPoint &P1, const TPoint &P2)
{
    // One operand is widened to double before the subtraction, so points far apart cannot overflow
    // an int.
    return std::hypot(double(P2.X) - P1.X, double(P2.Y) - P1.Y);
}

int ApproxPtDistance(const TPoint &P1, const TPoint &P2)
{
    return std::abs(P2.X - P1.X) + std::abs(P2.Y - P1.Y);
}

// Metres for ellipsoid systems, plain planar units for the others. Points with different
// longitudes are first measured along the geodesic; if the result is under 500 km and both lie on
// the globe, the MGA94 grid distance replaces it, provided they fall in one zone. A failure inside
// the ellipsoid part comes back as CannotCompute.
double LogPtDistance(TMapCoordSystem System, const TLogPoint &P1, const TLogPoint &P2)
{
    if (!EllipsoidSystems.Contains(System))
        return Distance(P1.X, P1.Y, P2.X, P2.Y);
    // Latitudes are held a full degree away from the poles, so a point at 89.7 is measured as if
    // it stood at 89.
    const double lat1 = std::clamp(P1.Y, -89.0, 89.0);
    const double lat2 = std::clamp(P2.Y, -89.0, 89.0);
    // A window zoomed out past the globe has corners beyond the antimeridian: those are measured on the ellipsoid
    // only, never handed to a grid conversion (which can only fail).
    const bool onGlobe = std::fabs(P1.X) <= 180 && std::fabs(P2.X) <= 180;
    try {
        double metres = 0;
        if (P1.X != P2.X) {
            // Within an arc minute of a pole the distance has no use.
            if (90 - std::fabs(lat1) < 1.0 / 60 || 90 - std::fabs(lat2) < 1.0 / 60)
                return CannotCompute;
            // Set up once, on the first call that needs it, and reused afterwards. Each ellipsoid
            // system is measured on this GRS80 figure, whatever its own datum.
            static const geod_geodesic grs80 = [] {
                geod_geodesic g;
                ProjApi::GeodInit(g, 6378137, 1 / 298.257222101);
                return g;
            }();
            double azi1 = 0, azi2 = 0;
            ProjApi::GeodInverse(grs80, lat1, P1.X, lat2, P2.X, metres, azi1, azi2);
            if (!std::isfinite(metres))
                return CannotCompute;
        }
        if (metres < 500000 && onGlobe) {
            // Both in one MGA zone: the grid distance.
            double x1 = 0, y1 = 0, zone1 = 0, x2 = 0, y2 = 0, zone2 = 0;
            const bool ok1 = ConvertCoords(System, P1.X, lat1, 51, mcMGA94, x1, y1, zone1);
            const bool ok2 = ConvertCoords(System, P2.X, lat2, 51, mcMGA94, x2, y2, zone2);
            // Every zone counts eastings from its own origin, so coordinates from different zones
            // cannot be subtracted; such pairs keep the geodesic length.
            if (ok1 && ok2 && zone1 == zone2)
                return Distance(x1, y1, x2, y2);
        }
        return metres;
    } catch (...) {
        // An exception from a conversion ends here too, so callers test for the value and need no
        // handler.
        return CannotCompute;
    }
}

namespace {

std::array<double, 3> LatitudeWidths(TMapCoordSystem System, const TMapRect &Rect)
{
    // Parallels shorten towards the poles, so the widest line need not be an edge: between 10
    // north and 10 south it is the middle one, on the equator.
    const double middle = (Rect.North + Rect.South) / 2;
    return {LogPtDistance(System, {Rect.West, Rect.North}, {Rect.East, Rect.North}),
            LogPtDistance(System, {Rect.West, Rect.South}, {Rect.East, Rect.South}),
            LogPtDistance(System, {Rect.West, middle}, {Rect.East, middle})};
}

} // namespace

double LogPtMaxLatitudeDistance(TMapCoordSystem System, const TMapRect &Rect)
{
    const auto widths = LatitudeWidths(System, Rect);
    return std::max({widths[0], widths[1], widths[2]});
}

double LogPtAvgLatitudeDistance(TMapCoordSystem System, const TMapRect &Rect)
{
    const auto widths = LatitudeWidths(System, Rect);
    return (widths[0] + widths[1] + widths[2]) / 3;
}

void MapRectDimensions(const TMapRect &Rect, TMapCoordSystem System, double &Width, double &Height)
{
    const double midX = (Rect.West + Rect.East) / 2;
    const double midY = (Rect.North + Rect.South) / 2;
    // Both sizes are taken through the middle of the rectangle, so the width is that of the
    // central parallel and not of the north or south edge.
    Width = LogPtDistance(System, {Rect.East, midY}, {Rect.West, midY});
    Height = LogPtDistance(System, {midX, Rect.South}, {midX, Rect.North});
}

// Treats the coordinates as a flat plane and returns degrees counted anticlockwise from north, in
// the range from 0 up to but not including 360. The arctangent first gives the clockwise angle a,
// which the last line turns round: due east has a = pi / 2 and returns 270, due west returns 90.
// DegToCompass expects this direction.
double LogPtBearing2(const TLogPoint &P1, const TLogPoint &P2)
{
    constexpr double pi = std::numbers::pi;
    const double dx = P2.X - P1.X;
    const double dy = P2.Y - P1.Y;
    double a = 0;
    // Nearly equal Y values are handled separately so that dx / dy never divides by zero.
    // Identical points take that branch too and come out as 270.
    if (std::fabs(dy) - 1E-8 > 0) {
        a = std::atan(dx / dy);
        // The arctangent covers only half a turn. A southward line needs half a turn added: dx =
        // 1, dy = -1 gives -45 + 180 = 135 degrees. A line to the north-west gets a full turn to
        // make it positive.
        if (dy < 0)
            a += pi;
        else if (dx < 0)
            a += 2 * pi;
    } else {
        a = dx < 0 ? pi / 2 + pi : pi / 2;
    }
    // Due north has to give 0; without this test the subtraction below would return 360.
    if (a <= 1E-4)
        return 0;
    return 360 - a * 180 / pi;
}

double LogPtBearing(const TLogPoint &P1, const TLogPoint &P2)
{
    return LogPtBearing2(P1, P2);
}

QString DegToCompass(double Angle)
{
    // The names run anticlockwise to match LogPtBearing2, so 270 finds "E" at index 12. North
    // stands at both ends because the last half sector before 360 rounds up to index 16.
    static const std::array<const char *, 17> compass = {"N",   "NNW", "NW",  "WNW", "W",   "WSW", "SW",  "SSW", "S",
                                                         "SSE", "SE",  "ESE", "E",   "ENE", "NE",  "NNE", "N"};
    if (!std::isfinite(Angle))
        return QString();
    // Any angle into one turn, so the index stays inside the table.
    double turn = std::fmod(Angle, 360.0);
    if (turn < 0)
        turn += 360;
    // Adding half a sector centres each name on its direction: 350 gives 361.25 / 22.5 = 16.05 and
    // so "N", as does 5 with index 0.
    return QLatin1String(compass[size_t(std::min(16, int(std::trunc((turn + 11.25) / 22.5))))]);
}

double Angle(const TPoint &P1, const TPoint &P2, const TPoint &P3)
{
    const double base = PtDistance(P2, P1);
    // The result is a ratio of two lengths measured from P2: a distance of 5 to P3 and 10 to P1
    // gives 0.5. If P1 and P2 coincide, it is 0.
    return base == 0 ? 0 : PtDistance(P2, P3) / base;
}

TLogPoint MapRectMiddle(const TMapRect &Rect)
{
    return {(Rect.West + Rect.East) / 2, (Rect.North + Rect.South) / 2};
}

double MapRectDistance(const TMapRect &A, const TMapRect &B)
{
    const TLogPoint a = MapRectMiddle(A);
    const TLogPoint b = MapRectMiddle(B);
    // The distance between the centres is in coordinate units, so for longitude and latitude it is
    // in degrees and not in metres as from LogPtDistance.
    return Distance(a.X, a.Y, b.X, b.Y);
}

void MapRectOffset(TMapRect &Rect, double DX, double DY)
{
    Rect.West += DX;
    Rect.East += DX;
    Rect.North += DY;
    Rect.South += DY;
}

void InflateMapRect(TMapRect &Rect, double DX, double DY)
{
    // DX and DY are added on each side, so the width grows by twice DX. North is the larger Y
    // value, hence its plus sign. Negative amounts shrink the rectangle.
    Rect.West -= DX;
    Rect.East += DX;
    Rect.North += DY;
    Rect.South -= DY;
}

bool DoMapRectIntersect(const TMapRect &A, const TMapRect &B)
{
    // Touching edges count as an intersection, whereas IsRectInside and IsLogPtInRect are strict
    // and leave the boundary out.
    return A.East >= B.West && A.West <= B.East && A.South <= B.North && A.North >= B.South;
}

bool IsRectInside(const TMapRect &A, const TMapRect &B)
{
    return A.West > B.West && A.East < B.East && A.North < B.North && A.South > B.South;
}

bool IsLogPtInRect(const TLogPoint &Point, const TMapRect &Rect)
{
    return Rect.West < Point.X && Point.X < Rect.East && Rect.South < Point.Y && Point.Y < Rect.North;
}

bool IsPLogPtInRect(const TLogPoint *Point, const TMapRect &Rect)
{
    return Point && IsLogPtInRect(*Point, Rect);
}

void FixupRect(TRect &Rect)
{
    if (Rect.Left > Rect.Right)
        std::swap(Rect.Left, Rect.Right);
    if (Rect.Top > Rect.Bottom)
        std::swap(Rect.Top, Rect.Bottom);
}

TPoint RectMiddle(const TRect &Rect)
{
    return {(Rect.Left + Rect.Right) / 2, (Rect.Top + Rect.Bottom) / 2};
}

// The angle is in radians and turns +X towards +Y: (1, 0) about the origin by pi / 2 becomes (0,
// 1). That is anticlockwise with Y upwards and clockwise on a screen with Y downwards. The inputs
// are copies, so LogPtRotate and MapRectRotate can pass the same variables as input and output.
void PtRotate(double CentreX, double CentreY, double X, double Y, double Angle, double &RX, double &RY)
{
    const double c = std::cos(Angle);
    const double s = std::sin(Angle);
    RX = CentreX + (X - CentreX) * c - (Y - CentreY) * s;
    RY = CentreY + (X - CentreX) * s + (Y - CentreY) * c;
}

void PtRotateInt(int CentreX, int CentreY, int X, int Y, double Angle, int &RX, int &RY)
{
    double x = 0, y = 0;
    PtRotate(CentreX, CentreY, X, Y, Angle, x, y);
    // Rounds to the nearest pixel, with halves going away from zero; a plain cast would pull every
    // point towards zero.
    RX = int(std::lround(x));
    RY = int(std::lround(y));
}

void LogPtRotate(TLogPoint &Point, const TLogPoint &Centre, double Angle)
{
    PtRotate(Centre.X, Centre.Y, Point.X, Point.Y, Angle, Point.X, Point.Y);
}

void MapRectRotate(double CentreX, double CentreY, double Angle, TMapRect &Rect)
{
    // Only the two opposite corners move, and the edges are not put back in order: after half a
    // turn West is greater than East.
    PtRotate(CentreX, CentreY, Rect.West, Rect.North, Angle, Rect.West, Rect.North);
    PtRotate(CentreX, CentreY, Rect.East, Rect.South, Angle, Rect.East, Rect.South);
}

TRect RectRotateInt(int CentreX, int CentreY, double Angle, const TRect &Rect)
{
    TRect out = Rect;
    PtRotateInt(CentreX, CentreY, Rect.Left, Rect.Top, Angle, out.Left, out.Top);
    PtRotateInt(CentreX, CentreY, Rect.Right, Rect.Top, Angle, out.Right, out.Top);
    PtRotateInt(CentreX, CentreY, Rect.Left, Rect.Bottom, Angle, out.Left, out.Bottom);
    PtRotateInt(CentreX, CentreY, Rect.Right, Rect.Bottom, Angle, out.Right, out.Bottom);
    return out;
}

namespace {

const TMapPoint &PointAt(const TMapList &Points, int I)
{
    // The cast is unchecked, so the list must hold TMapPoint objects only.
    return *static_cast<const TMapPoint *>(Points.Get(I));
}

// A polygon point on the test grid, projected into the test point's zone.
TLogPoint XYAsGrid(const TMapPoint &Point, TMapCoordSystem PointSystem, TMapCoordSystem Grid, double Zone)
{
    if (PointSystem == Grid)
        return {Point.GetX(), Point.GetY()};
    TLogPoint grid;
    double zone = Zone;
    Point.XYAsGrid(grid.X, grid.Y, zone, Grid, Zone);
    return grid;
}

void CheckTestSystem(TMapCoordSystem TestSystem)
{
    if (!GridSystems.Contains(TestSystem))
        throw ECoordsError(QStringLiteral("Illegal coord system in IsPointInPoly"));
}

// Counts the edges that a ray from the point towards +X crosses; an odd number means inside. The
// ring closes itself, because j starts at the last point. In a square from 0 to 4, the point (1,
// 2) passes only the edge at x = 4 and is inside. An empty polygon gives false, since the loop
// never runs.
bool Crossings(const std::vector<TLogPoint> &Polygon, double X, double Y)
{
    bool inside = false;
    const size_t n = Polygon.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const TLogPoint &a = Polygon[i];
        const TLogPoint &b = Polygon[j];
        // Each edge includes its lower end but not its upper one, so a ray through a shared vertex
        // is not counted twice. A horizontal edge fails both tests, which also keeps b.Y - a.Y
        // from being zero in the division.
        if (((a.Y <= Y && Y < b.Y) || (b.Y <= Y && Y < a.Y)) && X < a.X + (b.X - a.X) * (Y - a.Y) / (b.Y - a.Y))
            inside = !inside;
    }
    return inside;
}

} // namespace

bool IsPointInPoly(const TMapList &Points, double X, double Y, TMapCoordSystem PointSystem, TMapCoordSystem TestSystem)
{
    std::vector<TLogPoint> polygon;
    const int n = Points.Count();
    if (n == 0)
        return false;
    if (PointSystem == TestSystem) {
        for (int i = 0; i < n; ++i)
            polygon.push_back({PointAt(Points, i).GetX(), PointAt(Points, i).GetY()});
        return Crossings(polygon, X, Y);
    }
    CheckTestSystem(TestSystem);
    double x = 0, y = 0, zone = 0;
    // The test point is converted first because its zone is then imposed on all polygon points;
    // with mixed zones their coordinates could not be compared.
    ConvertCoords(PointSystem, X, Y, 0, TestSystem, x, y, zone);
    for (int i = 0; i < n; ++i)
        polygon.push_back(XYAsGrid(PointAt(Points, i), PointSystem, TestSystem, zone));
    return Crossings(polygon, x, y);
}

bool IsPolyClockwise(const TMapList &Points, TMapCoordSystem PointSystem, TMapCoordSystem TestSystem)
{
    const int n = Points.Count();
    if (PointSystem == TestSystem) {
        double sum = 0;
        for (int i = 0; i + 1 < n; ++i)
            sum += PointAt(Points, i).GetX() * PointAt(Points, i + 1).GetY() -
                   PointAt(Points, i + 1).GetX() * PointAt(Points, i).GetY();
        return sum / 2 > 0;
    }
    CheckTestSystem(TestSystem);
    if (n == 0)
        return true;
    double x = 0, y = 0, zone = 0;
    ConvertCoords(PointSystem, PointAt(Points, 0).GetX(), PointAt(Points, 0).GetY(), 0, TestSystem, x, y, zone);
    int turns = 0;
    // Every corner votes by the sign of its cross product, and the modulo brings in the corners at
    // the closing edge. With Y upwards a right turn is negative: the square (0,0), (0,1), (1,1),
    // (1,0) gives four times -1, so turns is -4 and the result is true. A tie also gives true.
    for (int i = 0; i < n; ++i) {
        const TLogPoint p0 = XYAsGrid(PointAt(Points, i), PointSystem, TestSystem, zone);
        const TLogPoint p1 = XYAsGrid(PointAt(Points, (i + 1) % n), PointSystem, TestSystem, zone);
        const TLogPoint p2 = XYAsGrid(PointAt(Points, (i + 2) % n), PointSystem, TestSystem, zone);
        const double cross = (p1.X - p0.X) * (p2.Y - p1.Y) - (p1.Y - p0.Y) * (p2.X - p1.X);
        if (cross < 0)
            --turns;
        else if (cross > 0)
            ++turns;
    }
    return turns <= 0;
}

bool DoLinesIntersect(const TMapLine &A, const TMapLine &B)
{
    // The bounds are inclusive, so segments that only touch at an end count as intersecting.
    const auto within = [](double V, double E1, double E2) { return std::min(E1, E2) <= V && V <= std::max(E1, E2); };
    const bool verticalA = A.X1 == A.X2;
    const bool verticalB = B.X1 == B.X2;
    const double mA = verticalA ? 1E100 : (A.Y2 - A.Y1) / (A.X2 - A.X1);
    const double mB = verticalB ? 1E100 : (B.Y2 - B.Y1) / (B.X2 - B.X1);
    const double cA = A.Y1 - mA * A.X1;
    const double cB = B.Y1 - mB * B.X1;
    if (mA != mB) {
        // A vertical segment gives its own x exactly: the huge stand-in slope would move it off its segment.
        double x = 0;
        double y = 0;
        if (verticalA) {
            x = A.X1;
            y = cB + mB * x;
        } else if (verticalB) {
            x = B.X1;
            y = cA + mA * x;
        } else {
            // Sets both line equations equal: the diagonals (0,0)-(4,4) and (0,4)-(4,0) have
            // slopes 1 and -1 and intercepts 0 and 4, so x = 4 / 2 = 2. The crossing counts only
            // if it lies within both segments. For a very steep A, y comes from B, because the
            // slope would magnify a small error in x.
            x = (cB - cA) / (mA - mB);
            y = mA >= 1E10 ? cB + mB * x : cA + mA * x;
        }
        return within(x, A.X1, A.X2) && within(x, B.X1, B.X2) && within(y, A.Y1, A.Y2) && within(y, B.Y1, B.Y2);
    }
    // Equal slopes mean parallel lines, which can meet only if they are the same line: vertical
    // ones are compared by X, the others by their intercept.
    if (verticalA != verticalB || (verticalA ? A.X1 != B.X1 : cA != cB))
        return false;
    // Collinear: they meet when their extents overlap (ends included).
    if (verticalA)
        return std::max(std::min(A.Y1, A.Y2), std::min(B.Y1, B.Y2)) <=
               std::min(std::max(A.Y1, A.Y2), std::max(B.Y1, B.Y2));
    return std::max(std::min(A.X1, A.X2), std::min(B.X1, B.X2)) <= std::min(std::max(A.X1, A.X2), std::max(B.X1, B.X2));
}

void DevPointsCentre(const TPoint *Points, int Count, TPoint &Centre)
{
    // With fewer than three points there is no triangle, and Centre keeps the caller's value.
    if (Count < 3)
        return;
    double x = 0;
    double y = 0;
    // The shape is cut into a fan of Count - 2 triangles from point 0, and their centroids are
    // averaged without weighting by area. The square (0,0), (6,0), (6,6), (0,6) sums to 18 on each
    // axis, and 18 / 3 / 2 gives the centre (3, 3).
    for (int i = 1; i <= Count - 2; ++i) {
        x += double(Points[0].X) + Points[i].X + Points[i + 1].X;
        y += double(Points[0].Y) + Points[i].Y + Points[i + 1].Y;
    }
    Centre.X = int(std::trunc(x / 3 / (Count - 2)));
    Centre.Y = int(std::trunc(y / 3 / (Count - 2)));
}

} // namespace MapCoords
