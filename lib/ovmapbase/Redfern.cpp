/*
 * Converts between longitude and latitude in degrees and transverse Mercator grid metres, leaving
 * the projection itself to PROJ. One coordinate set, held for the whole process, supplies the
 * ellipsoid; SetCoordSet has to select it before a conversion, which otherwise raises. Both
 * directions take their PROJ object from ZoneObject, so a zone's definition is the same each way.
 */
#include "lib/ovmapbase/Redfern.h"

#include "lib/ovmapbase/ProjApi.h"

#include <array>
#include <cmath>
#include <numbers>

namespace Redfern {
namespace {

// Radians per degree: PROJ takes and returns angles in radians, callers use degrees.
constexpr double Rad = std::numbers::pi / 180;

TCoordSetInfo g_set;

void CheckDefined()
{
    if (!g_set.Defined)
        throw EGeoMathErr(QStringLiteral("CoordSet not defined!"));
}

bool OutOfRange(double Longitude, double Latitude)
{
    return Longitude < -360 || Longitude > 360 || Latitude < -360 || Latitude > 360;
}

// A conversion PROJ refuses is an error of the formulae.
[[noreturn]] void Failed()
{
    throw EGeoMathErr(QStringLiteral("Grid conversion failed"));
}

} // namespace

// csNone only clears Defined and leaves the other fields as they were. An unsupported value raises
// before any field is written, so the earlier selection stays in force.
void SetCoordSet(TCoordSet Set)
{
    struct TRow {
        const char *Datum;
        const char *Ellipsoid;
        double A;
        double InvF;
    };
    TRow row{};
    switch (Set) {
    case csNone:
        g_set.Defined = false;
        return;
    case csWGS84:
        row = {"WGS84", "WGS84", 6378137, 298.257223563};
        break;
    case csGDA94:
        row = {"GDA94", "GRS80", 6378137, 298.257222101};
        break;
    case csAGD84:
        row = {"AGD84", "ANS", 6378160, 298.25};
        break;
    case csNZGD2000:
        row = {"NZGD2000", "GRS80", 6378137, 298.257222101};
        break;
    case csNZGD49:
        row = {"NZGD49", "NZGD", 6378388, 297};
        break;
    case csGRS80:
        row = {"GRS80", "GRS80", 6378137, 298.257222101};
        break;
    default:
        throw EGeoMathErr(QStringLiteral("Unsupported CoordSet"));
    }
    g_set.Set = Set;
    g_set.DatumName = QLatin1String(row.Datum);
    g_set.EllipsoidName = QLatin1String(row.Ellipsoid);
    g_set.A = row.A;
    g_set.InvFlattening = row.InvF;
    // F comes first, as B and E2 are worked out from it. For AGD84, 1 / 298.25 gives F of about
    // 0.0033529, B about 6356774.72 and E2 about 0.0066945.
    g_set.F = 1 / row.InvF;
    g_set.B = row.A * (1 - g_set.F);
    g_set.E2 = 2 * g_set.F - g_set.F * g_set.F;
    g_set.Defined = true;
}

// Refers to the live selection, so a later SetCoordSet changes what the caller sees.
const TCoordSetInfo &CoordSet()
{
    return g_set;
}

// Only the ellipsoid's size and shape enter the text, so GDA94 and GRS80 give the same definition.
// The equator at a zone's centre comes out as easting 500000, northing 10000000.
QString ZoneDefinition(double Zone)
{
    using ProjApi::Num;
    return QStringLiteral("+proj=tmerc +a=") + Num(g_set.A) + QStringLiteral(" +rf=") + Num(g_set.InvFlattening) +
           QStringLiteral(" +lat_0=0 +lon_0=") + Num(ZoneWidth * Zone + ZoneZeroCentre) +
           QStringLiteral(" +k_0=0.9996 +x_0=500000 +y_0=10000000 +units=m");
}

void LongLatToGrid(double Longitude, double Latitude, double &Easting, double &Northing, double &Zone)
{
    CheckDefined();
    if (OutOfRange(Longitude, Latitude)) {
        Easting = Northing = Zone = 0;
        return;
    }
    // The fraction is dropped: a quotient of 55.7 gives zone 55.
    Zone = std::trunc((Longitude - ZoneZeroWestEdge) / ZoneWidth);
    LongLatToGridEx(Longitude, Latitude, Zone, Easting, Northing);
}

namespace {

// The object of a zone on the selected set, kept by set and zone for the zones a longitude can give.
ProjApi::TProjHandle ZoneObject(double Zone)
{
    // One row per set, indexed by the set's numeric value, which must stay below 7. Columns are
    // zones -60 to 60 shifted by 60, so zone 55 is in column 115.
    static std::array<std::array<ProjApi::TProjHandle, 121>, 7> cache{};
    const int zone = int(Zone);
    // A fractional zone such as 55.5 has no column and goes by its definition text instead.
    if (zone != Zone || zone < -60 || zone > 60)
        return ProjApi::Get(ZoneDefinition(Zone));
    ProjApi::TProjHandle &slot = cache[size_t(g_set.Set)][size_t(zone + 60)];
    // If Get raises, the slot stays null and the next call tries again.
    if (!slot)
        slot = ProjApi::Get(ZoneDefinition(Zone));
    return slot;
}

} // namespace

void LongLatToGridEx(double Longitude, double Latitude, double Zone, double &Easting, double &Northing)
{
    CheckDefined();
    if (OutOfRange(Longitude, Latitude)) {
        Easting = Northing = 0;
        return;
    }
    double x = Longitude * Rad;
    double y = Latitude * Rad;
    if (!ProjApi::Trans(ZoneObject(Zone), true, x, y))
        Failed();
    // Reached only on success, so a failed conversion leaves both results unwritten.
    Easting = x;
    Northing = y;
}

// Zone must be the one the coordinates were made with, since the same easting and northing occur
// in other zones too.
void GridToLongLat(double Easting, double Northing, double Zone, double &Longitude, double &Latitude)
{
    CheckDefined();
    double x = Easting;
    double y = Northing;
    if (!ProjApi::Trans(ZoneObject(Zone), false, x, y))
        Failed();
    Longitude = x / Rad;
    Latitude = y / Rad;
}

} // namespace Redfern
