/*
 * Builds PROJ definitions as text and runs points through them, for datum shifts and for one grid
 * projection. The shift functions choose ellipsoids and parameter signs by direction, and Shift
 * applies the result in place or throws. AmgLat chains a shift to AGD84 with a transverse Mercator
 * projection. Its zone comes from file-level state that SetZone writes and GetZone reports, shared
 * by all callers.
 */
#include "lib/ovmapbase/Geomath.h"

#include "lib/ovmapbase/ProjApi.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <numbers>

namespace Geomath {
namespace {

int g_forcedZone = 0;
int g_lastZone = 0;

// Geographic on one ellipsoid, Cartesian, the similarity transformation, geographic on the other.
QString ShiftDefinition(const char *SourceEllipsoid, const char *TargetEllipsoid, const QString &Helmert)
{
    // The cart steps are needed because the Helmert parameters act on Cartesian metres, not on
    // angles. The coordinate_frame convention fixes the sign of the rotations; position_vector
    // would turn them the other way.
    return QStringLiteral("+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=cart ") +
           QLatin1String(SourceEllipsoid) + QStringLiteral(" +step +proj=helmert ") + Helmert +
           QStringLiteral(" +convention=coordinate_frame +step +inv +proj=cart ") + QLatin1String(TargetEllipsoid) +
           QStringLiteral(" +step +proj=unitconvert +xy_in=rad +xy_out=deg");
}

void Shift(const QString &Definition, double &Longitude, double &Latitude, double &Height)
{
    if (!ProjApi::Trans(ProjApi::Get(Definition), true, Longitude, Latitude, Height))
        throw Exception(QStringLiteral("Datum shift failed"));
}

const char *const WGS84 = "+ellps=WGS84";
const char *const ANS = "+a=6378160 +rf=298.25";
const char *const Int24 = "+ellps=intl";

} // namespace

void wgs84agd84(double &Longitude, double &Latitude, double &Height, bool AgdToWgs)
{
    // The reverse uses the same seven values negated.
    const double sign = AgdToWgs ? 1 : -1;
    using ProjApi::Num;
    // Sign and ellipsoid order must change together. Negating the seven values gives a close
    // approximation of the inverse, so a round trip returns within about a millimetre rather than
    // exactly.
    const QString helmert = QStringLiteral("+x=") + Num(sign * -116.00) + QStringLiteral(" +y=") + Num(sign * -50.47) +
                            QStringLiteral(" +z=") + Num(sign * 141.69) + QStringLiteral(" +rx=") + Num(sign * -0.23) +
                            QStringLiteral(" +ry=") + Num(sign * -0.39) + QStringLiteral(" +rz=") + Num(sign * -0.344) +
                            QStringLiteral(" +s=") + Num(sign * 0.0983);
    Shift(AgdToWgs ? ShiftDefinition(ANS, WGS84, helmert) : ShiftDefinition(WGS84, ANS, helmert), Longitude, Latitude,
          Height);
}

void agd84_wgs84(double &Longitude, double &Latitude, double &Height)
{
    wgs84agd84(Longitude, Latitude, Height, true);
}

void wgs84_agd84(double &Longitude, double &Latitude, double &Height)
{
    wgs84agd84(Longitude, Latitude, Height, false);
}

void nzgd49wgs84(double &Longitude, double &Latitude, double &Height, bool WgsToNzgd)
{
    // The flag runs opposite to the one in wgs84agd84: true here means away from WGS 84, true
    // there means towards it. With translations alone, negating the values gives the exact
    // inverse.
    const double sign = WgsToNzgd ? -1 : 1;
    using ProjApi::Num;
    const QString helmert = QStringLiteral("+x=") + Num(sign * 54.4) + QStringLiteral(" +y=") + Num(sign * -20.1) +
                            QStringLiteral(" +z=") + Num(sign * 183.1);
    Shift(WgsToNzgd ? ShiftDefinition(WGS84, Int24, helmert) : ShiftDefinition(Int24, WGS84, helmert), Longitude,
          Latitude, Height);
}

void nzgd49_wgs84(double &Longitude, double &Latitude, double &Height)
{
    nzgd49wgs84(Longitude, Latitude, Height, false);
}

void wgs84_nzgd49(double &Longitude, double &Latitude, double &Height)
{
    nzgd49wgs84(Longitude, Latitude, Height, true);
}

void SetZone(int Zone)
{
    // The zone stays in force for later AmgLat calls until SetZone(0) restores the choice by
    // longitude.
    g_forcedZone = Zone;
}

int GetZone()
{
    return g_lastZone;
}

void AmgLat(double &X, double &Y, double &Height, int, int, int Mode)
{
    // Modes 3 and 5 (grid back to geographic) were never finished and have no caller.
    if (Mode != 4)
        return;
    double longitude = X;
    double latitude = Y;
    // The shift comes first, so the zone below is chosen from the AGD84 longitude. Height is
    // shifted in place as well.
    wgs84_agd84(longitude, latitude, Height);
    // Longitude 151.2 gives trunc(25.2) + 31 = zone 56, whose central meridian below is 6 × 56 -
    // 183 = 153.
    const int zone = g_forcedZone != 0 ? g_forcedZone : int(std::trunc(longitude / 6)) + 31;
    g_lastZone = zone;
    using ProjApi::Num;
    const QString definition = QStringLiteral("+proj=tmerc +a=6378160 +rf=298.25 +lat_0=0 +lon_0=") +
                               Num(6.0 * zone - 183) +
                               QStringLiteral(" +k_0=0.9996 +x_0=500000 +y_0=10000000 +units=m");
    // The pipeline in the shift returns degrees, but a bare tmerc definition takes radians.
    double x = longitude * std::numbers::pi / 180;
    double y = latitude * std::numbers::pi / 180;
    if (!ProjApi::Trans(ProjApi::Get(definition), true, x, y))
        throw Exception(QStringLiteral("AMG conversion failed"));
    // X and Y are replaced only once the projection has succeeded; on an exception they still hold
    // the input.
    X = x;
    Y = y;
}

} // namespace Geomath
