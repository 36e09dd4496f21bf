#include "lib/ovmap/MapCoords.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/CoordConverter.h"
#include "lib/ovmap/MapGlobal.h"
#include "lib/ovmap/MapManager.h"
#include "lib/ovmap/Redfern.h"
#include "lib/ovmap/UnitInfo.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QRect>

#include <cmath>

#include <array>

TMapCoordSystem DefaultCoordSystem = mcWGS84;

namespace MapCoords {
namespace {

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
    for (int i = 1; i < MapCoordSystemCount; ++i)
        if (name.compare(QLatin1String(Names[size_t(i)]), Qt::CaseInsensitive) == 0)
            return TMapCoordSystem(i);
    throw ECoordsError(QCoreApplication::translate("MapCoords", "Unknown coordinate system ") + QLatin1Char('"') +
                       name.toUpper() + QLatin1Char('"'));
}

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
    if (From == To) {
        X2 = X;
        Y2 = Y;
        Zone2 = Zone;
        return true;
    }
    if (From == mcNone || To == mcNone) {
        X2 = Y2 = Zone2 = 0;
        return true;
    }
    if (From == mcLoMetric)
        throw ECoordsError(Tr("Metric coords not convertable!"));
    if (From == mcOneToOne)
        throw ECoordsError(Tr("mcOneToOne coords not convertable!"));
    const QString names = CoordSystemAsText(From) + QStringLiteral(" to ") + CoordSystemAsText(To);
    if (To == mcLoMetric || From == mcAMG84 || From == mcMGA94 || From == mcUTM || From == mcNZTM) {
        AppHooks::ShowMessage(Tr("Grid transformations not available") + QStringLiteral(" ... (") + names +
                              QLatin1Char(')'));
        throw EAbort();
    }
    if (EllipsoidSystems.Contains(From))
        AppHooks::ShowMessage(QStringLiteral("Note: Ellipsoid transformations from ") + names +
                              QStringLiteral(" not currently supported\r\rThis may result in a 0-150 metre offset "
                                             "from the intended location"));
    return false;
}

void ConvertMapRectCoords(TMapCoordSystem From, const TMapRect &Rect, double Zone, TMapCoordSystem To, TMapRect &Rect2,
                          double &Zone2)
{
    if (EllipsoidSystems.Contains(From)) {
        Zone2 = From == mcNZGD49 || From == mcNZGD2000 ? 1 : std::floor((Rect.West + 180) / 6) + 1;
        CoordConverter::TranslateCoords(From, Rect.West, Rect.North, Zone2, To, Rect2.West, Rect2.North);
        CoordConverter::TranslateCoords(From, Rect.East, Rect.South, Zone2, To, Rect2.East, Rect2.South);
        return;
    }
    double zone = 0;
    ConvertCoords(From, Rect.West, Rect.North, Zone, To, Rect2.West, Rect2.North, zone);
    ConvertCoords(From, Rect.East, Rect.South, Zone, To, Rect2.East, Rect2.South, Zone2);
}

double ConvertMetresToLats(double Metres, TMapCoordSystem System)
{
    if (EllipsoidSystems.Contains(System)) {
        SetCoordSystem(System);
        double lng = 0, lat1 = 0, lat2 = 0;
        Redfern::GridToLongLat(500200, 6100200, 51, lng, lat1);
        Redfern::GridToLongLat(500200, 6100200 + Metres, 51, lng, lat2);
        return std::fabs(lat1 - lat2);
    }
    if (System == mcLoMetric)
        return Metres * 10000;
    return Metres;
}

void ValidateCoords(TMapCoordSystem System, double X, double Y, double)
{
    if (IsGrid(System))
        return;
    if (!EllipsoidSystems.Contains(System))
        throw ECoordsError(Tr("No coordinate system specified!"));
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
    if (Rect.West > Rect.East)
        throw ECoordsError(Tr("East less than West!"));
    if (Rect.North < Rect.South)
        throw ECoordsError(Tr("North less than South!"));
}

void GetCoordinateText(double X, double Y, double Zone, TMapCoordSystem From, TMapCoordSystem To, QString &XText,
                       QString &YText, TMapCoordDisplay Display)
{
    using SysUtils::Format;
    if (From == mcNone || To == mcNone) {
        XText.clear();
        YText.clear();
        return;
    }
    if (From == mcLoMetric) {
        if (To != mcLoMetric)
            throw ECoordsError(Tr("Metric coords only displayable as mm!"));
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

QString RectToText(const QRect &Rect)
{
    return QStringLiteral("(%1,%2)-(%3,%4)").arg(Rect.left()).arg(Rect.top()).arg(Rect.right()).arg(Rect.bottom());
}

QString DegreesToText(double Degrees, TMapCoordDisplay Display)
{
    using SysUtils::Format;
    try {
        if (!std::isfinite(Degrees))
            return QStringLiteral("<invalid>");
        if (Display == cdDecimalDegrees)
            return Format(QStringLiteral("%g"), Degrees);
        const int d = int(std::trunc(Degrees));
        if (Display == cdDegreesDecimalMinutes)
            return Format(QStringLiteral("%d") + Degree + QStringLiteral(" %g'"), d, (Degrees - d) * 60);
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
        if (!std::isfinite(Degrees))
            return QStringLiteral("<invalid>");
        const QString letter = Degrees >= 0 ? (IsLongitude ? QStringLiteral("E") : QStringLiteral("N"))
                                            : (IsLongitude ? QStringLiteral("W") : QStringLiteral("S"));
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
        if (unit && unit->IsMetric && unit->Scale > 0) {
            name = unit->NameShort;
            size = unit->Scale;
        }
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
    if (Metres < 5000)
        return gMetric ? Format(QStringLiteral("%.2f Metres"), Metres)
                       : Format(QStringLiteral("%.2f Feet"), Metres / 0.3048);
    return gMetric ? Format(QStringLiteral("%.4f Km"), Metres / 1000)
                   : Format(QStringLiteral("%.4f Mi"), Metres / 1609.344);
}

void FillObjWithCoordSystems(QObject *Control, TMapCoordSystems Systems)
{
    auto *combo = qobject_cast<QComboBox *>(Control);
    if (!combo)
        return;
    combo->clear();
    int selected = 0;
    for (int i = 0; i < MapCoordSystemCount; ++i) {
        const auto system = TMapCoordSystem(i);
        if (!Systems.Contains(system))
            continue;
        if (system == DefaultCoordSystem)
            selected = combo->count();
        combo->addItem(CoordSystemAsText(system), i);
    }
    combo->setCurrentIndex(combo->count() ? selected : -1);
}

} // namespace MapCoords
