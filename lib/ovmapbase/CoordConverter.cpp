/*
 * Converts points between geographic systems and map grids, and measures great-circle distances.
 * Fixed tables describe the spheroids, datums and grids; the first lookup builds the system
 * objects from them. Translate chains up to three steps: grid to longitude and latitude, datum
 * change through WGS 84, and projection onto the target grid, with PROJ doing the arithmetic
 * behind ProjApi. Angles are degrees between the steps and radians at the projection calls. The
 * hemisphere flag is shared state that changes UTM northings, so it must be set before converting.
 */
#include "lib/ovmapbase/CoordConverter.h"

#include "lib/ovmapbase/ProjApi.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace CoordConverter {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Rad = Pi / 180;

// Affects mcUTM alone. It is a plain process-wide value without locking, so a change reaches the
// later UTM conversions of all callers.
bool g_northern = false;

TSpheroidData Spheroid(const char *Name, const char *Code, double A, double InvF)
{
    // The fourth value is the semi-minor axis: for WGS 84, 6378137 * (1 - 1 / 298.257223563) is
    // about 6356752.314. InvF must not be 0, so a perfect sphere cannot be described this way.
    return {QLatin1String(Name), QLatin1String(Code), A, A * (1 - 1 / InvF), InvF};
}

const TSpheroidData &FindSpheroid(const TGeoSystemData &Geo)
{
    for (const TSpheroidData &s : Spheroids())
        if (s.Code == Geo.SpheroidCode)
            return s;
    throw Exception(QStringLiteral("Spheroid \"") + Geo.SpheroidCode + QStringLiteral("\" is not found. ") + Geo.Name +
                    QStringLiteral(" geographic system is defined incorrectly."));
}

// The systems, made at first use and kept for the process.
struct TSystems {
    // Indexed by the TMapCoordSystem value. A slot whose system is not in the matching table stays
    // null, which is how GeoSystem and GridSystem report an unknown ID.
    std::array<std::unique_ptr<TGeoSystem>, MapCoordSystemCount> Geo;
    std::array<std::unique_ptr<TGridSystem>, MapCoordSystemCount> Grid;

    TSystems()
    {
        // The geographic systems come first because the grids below look theirs up by name in Geo.
        for (const TGeoSystemData &g : GeoSystemTable())
            Geo[g.System] = std::make_unique<TGeoSystem>(FindSpheroid(g), g);
        for (const TGridSystemData &d : GridSystemTable()) {
            const TGeoSystem *geo = nullptr;
            for (const auto &g : Geo)
                if (g && g->Data().Name == d.GeoSystemName)
                    geo = g.get();
            if (!geo)
                throw Exception(QStringLiteral("Geograpic system \"") + d.GeoSystemName +
                                QStringLiteral("\" is not found. ") + d.Name +
                                QStringLiteral(" projected system is defined incorrectly."));
            // NZMG is not a transverse Mercator grid, so it needs the subclass with its own
            // projection.
            if (d.System == mcNZMG)
                Grid[d.System] = std::make_unique<TGridNZMG>(d, *geo);
            else
                Grid[d.System] = std::make_unique<TGridSystem>(d, *geo);
        }
    }
};

TSystems &Systems()
{
    // If the constructor throws, the static counts as not initialised and the next call tries
    // again, so a bad table row fails each lookup and not just the first.
    static TSystems systems;
    return systems;
}

bool InGrids(TMapCoordSystem System)
{
    return GridSystems.Contains(System);
}

// Geographic to geographic through WGS 84, unless both sides are the same datum.
bool ChangeDatum(const TGeoSystem &From, const TGeoSystem &To, double &Longitude, double &Latitude)
{
    if (From.Data().System == To.Data().System)
        return true;
    // The height starts at 0 and whatever the first step makes of it goes into the second. A
    // failure in the second step leaves the coordinates already changed, so callers pass working
    // copies.
    double height = 0;
    return From.ToWGS84(Longitude, Latitude, height) && To.FromWGS84(Longitude, Latitude, height);
}

TGeoSystem &GeoOf(TMapCoordSystem System)
{
    TGeoSystem *geo = GeoSystem(System);
    if (!geo)
        throw Exception(QStringLiteral("The definition of the geographic system Id = \"") +
                        QString::number(int(System)) + QStringLiteral(" is not found."));
    return *geo;
}

TGridSystem &GridOf(TMapCoordSystem System)
{
    TGridSystem *grid = GridSystem(System);
    if (!grid)
        throw Exception(QStringLiteral("The definition of projected system Id = \"") + QString::number(int(System)) +
                        QStringLiteral(" is not found."));
    return *grid;
}

bool Translate(TMapCoordSystem From, double X, double Y, double Zone, TMapCoordSystem To, double &X2, double &Y2,
               double &Zone2, bool ZoneGiven)
{
    // Equal systems are copied through without any check of range, zone or whether the system is
    // defined.
    if (From == To) {
        X2 = X;
        Y2 = Y;
        Zone2 = Zone;
        return true;
    }
    // GeoOf and GridOf throw for undefined systems; here that becomes a plain false, so callers
    // have a single failure signal.
    try {
        const bool fromGrid = InGrids(From);
        const bool toGeo = EllipsoidSystems.Contains(To);
        double lng = X;
        double lat = Y;
        if (fromGrid) {
            TGridSystem &grid = GridOf(From);
            // The zone arrives as a double and is cut towards zero: 55.9 means zone 55. If this
            // step fails, the outputs are still untouched.
            if (!grid.GridToGeo(int(std::trunc(Zone)), X, Y, lng, lat))
                return false;
            // A geographic target has no zone, so Zone2 keeps the caller's value here and in the
            // other geographic branch.
            if (toGeo) {
                if (!ChangeDatum(grid.GeoSystem(), GeoOf(To), lng, lat))
                    return false;
                X2 = lng;
                Y2 = lat;
                return true;
            }
            TGridSystem &target = GridOf(To);
            if (!ChangeDatum(grid.GeoSystem(), target.GeoSystem(), lng, lat))
                return false;
            int zone = int(std::trunc(Zone));
            // False does not always mean empty outputs: for a longitude outside the grid's zones,
            // X2, Y2 and the zone are filled for the nearest zone and ok is false.
            const bool ok = target.GeoToGrid(X2, Y2, ZoneGiven, zone, lng, lat);
            Zone2 = zone;
            return ok;
        }
        TGeoSystem &geo = GeoOf(From);
        if (toGeo) {
            TGeoSystem &target = GeoOf(To);
            // Between two such systems, for example GDA 94 and WGS 84, the numbers are copied
            // exactly, without a round trip through PROJ that could alter the last digits.
            if (geo.Data().SameAsWGS84 && target.Data().SameAsWGS84) {
                X2 = X;
                Y2 = Y;
                return true;
            }
            if (!ChangeDatum(geo, target, lng, lat))
                return false;
            X2 = lng;
            Y2 = lat;
            return true;
        }
        TGridSystem &target = GridOf(To);
        if (!ChangeDatum(geo, target.GeoSystem(), lng, lat))
            return false;
        int zone = int(std::trunc(Zone));
        const bool ok = target.GeoToGrid(X2, Y2, ZoneGiven, zone, lng, lat);
        Zone2 = zone;
        return ok;
    } catch (...) {
        return false;
    }
}

} // namespace

const std::vector<TSpheroidData> &Spheroids()
{
    static const std::vector<TSpheroidData> table = {
        Spheroid("WGS 84", "WGS84", 6378137, 298.257223563),
        Spheroid("Australian National Spheroid", "ANS", 6378160, 298.25),
        Spheroid("GRS 1980", "GRS80", 6378137, 298.257222101),
        Spheroid("International 1924", "Int24", 6378388, 297),
    };
    return table;
}

const std::vector<TGeoSystemData> &GeoSystemTable()
{
    // In rows flagged true the zero shifts are not used for conversion, because ToWGS84 and
    // FromWGS84 return before building a pipeline.
    static const std::vector<TGeoSystemData> table = {
        {QStringLiteral("WGS 84"), QStringLiteral("WGS84"), mcWGS84, true, 0, 0, 0, 0, 0, 0, 0},
        {QStringLiteral("GDA 94"), QStringLiteral("GRS80"), mcGDA94, true, 0, 0, 0, 0, 0, 0, 0},
        {QStringLiteral("AGD 66"), QStringLiteral("ANS"), mcAGD66, false, -133, -48, 148, 0, 0, 0, 0},
        {QStringLiteral("AGD 84"), QStringLiteral("ANS"), mcAGD84, false, -117.763, -51.51, 139.061, -0.292, -0.443,
         -0.277, -0.191},
        {QStringLiteral("NZGD 49"), QStringLiteral("Int24"), mcNZGD49, false, 54.4, -20.1, 183.1, 0, 0, 0, 0},
        {QStringLiteral("NZGD 2000"), QStringLiteral("GRS80"), mcNZGD2000, true, 0, 0, 0, 0, 0, 0, 0},
    };
    return table;
}

const std::vector<TGridSystemData> &GridSystemTable()
{
    // The AMG 84 row starts at zone 48 with its west edge at 102 degrees; width 6 and offset 3 put
    // that zone's central meridian at 105, and 11 zones reach zone 58, ending at 168. The second
    // name must match a GeoSystemTable name exactly, or building the systems throws.
    static const std::vector<TGridSystemData> table = {
        {QStringLiteral("AMG 84"), QStringLiteral("AGD 84"), mcAMG84, 48, 11, 0, 0, 3, 102, 6, 0.9996, 500000,
         10000000},
        {QStringLiteral("MGA 94"), QStringLiteral("GDA 94"), mcMGA94, 1, 60, 0, 0, 3, -180, 6, 0.9996, 500000,
         10000000},
        {QStringLiteral("NZMG"), QStringLiteral("NZGD 49"), mcNZMG, 1, 1, -41, 173, 0, 150, 30, 1, 2510000, 6023150},
        {QStringLiteral("NZTM 2000"), QStringLiteral("NZGD 2000"), mcNZTM, 1, 1, 0, 173, 0, 150, 30, 0.9996, 1600000,
         10000000},
        {QStringLiteral("UTM"), QStringLiteral("WGS 84"), mcUTM, 1, 60, 0, 0, 3, -180, 6, 0.9996, 500000, 10000000},
    };
    return table;
}

TGeoSystem *GeoSystem(TMapCoordSystem System)
{
    return int(System) < MapCoordSystemCount ? Systems().Geo[System].get() : nullptr;
}

TGridSystem *GridSystem(TMapCoordSystem System)
{
    return int(System) < MapCoordSystemCount ? Systems().Grid[System].get() : nullptr;
}

// Builds the PROJ steps: degrees to radians, to earth-centred coordinates on this spheroid,
// Helmert shift, back to angles on the WGS 84 ellipsoid, and to degrees. FromWGS84 runs the same
// pipeline in reverse, so one definition covers both directions.
QString TGeoSystem::PipelineToWGS84() const
{
    using ProjApi::Num;
    // Scale is written together with the rotations, so a scale on a row without rotations would
    // have no effect.
    const bool rotated = FData.RX != 0 || FData.RY != 0 || FData.RZ != 0;
    QString helmert = QStringLiteral("+step +proj=helmert +x=") + Num(FData.DX) + QStringLiteral(" +y=") +
                      Num(FData.DY) + QStringLiteral(" +z=") + Num(FData.DZ);
    // Without rotations only the translation applies.
    if (rotated)
        helmert += QStringLiteral(" +rx=") + Num(FData.RX) + QStringLiteral(" +ry=") + Num(FData.RY) +
                   QStringLiteral(" +rz=") + Num(FData.RZ) + QStringLiteral(" +s=") + Num(FData.Scale);
    // The convention fixes the sign of the rotations; under position_vector the same RX, RY and RZ
    // would turn the other way.
    helmert += QStringLiteral(" +convention=coordinate_frame ");
    return QStringLiteral("+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=cart +a=") +
           Num(FSpheroid.A) + QStringLiteral(" +rf=") + Num(FSpheroid.InvFlattening) + QLatin1Char(' ') + helmert +
           QStringLiteral("+step +inv +proj=cart +ellps=WGS84 +step +proj=unitconvert +xy_in=rad +xy_out=deg");
}

bool TGeoSystem::ToWGS84(double &Longitude, double &Latitude, double &Height) const
{
    if (FData.SameAsWGS84)
        return true;
    return ProjApi::Trans(ProjApi::Get(PipelineToWGS84()), true, Longitude, Latitude, Height);
}

bool TGeoSystem::FromWGS84(double &Longitude, double &Latitude, double &Height) const
{
    if (FData.SameAsWGS84)
        return true;
    return ProjApi::Trans(ProjApi::Get(PipelineToWGS84()), false, Longitude, Latitude, Height);
}

TGridSystem::TGridSystem(const TGridSystemData &Data, const TGeoSystem &GeoSystem) : FData(Data), FGeo(GeoSystem)
{
    // A single-zone grid takes its meridian straight from the table and is numbered 1;
    // FirstWestEdge and CMOffset are not used.
    if (FData.ZoneCount == 1) {
        FZones.push_back({1, FData.CentralMeridian, 150, 180});
        return;
    }
    // For MGA 94, j = 54 gives zone 55: west edge -180 + 54 * 6 = 144, central meridian 147, east
    // edge 150.
    for (int j = 0; j < FData.ZoneCount; ++j) {
        const double west = FData.FirstWestEdge + j * FData.ZoneWidth;
        FZones.push_back({FData.FirstZone + j, west + FData.CMOffset, west, west + FData.ZoneWidth});
    }
}

QString TGridSystem::Definition(double CentralMeridian) const
{
    using ProjApi::Num;
    // With the northern hemisphere set, UTM northings count up from 0 at the equator; otherwise
    // the equator lies at 10000000 and values fall towards the south. The other grids keep their
    // table value.
    const double falseNorthing = FData.System == mcUTM && g_northern ? 0 : FData.FalseNorthing;
    return QStringLiteral("+proj=tmerc +a=") + Num(FGeo.Spheroid().A) + QStringLiteral(" +rf=") +
           Num(FGeo.Spheroid().InvFlattening) + QStringLiteral(" +lat_0=") + Num(FData.LatOrigin) +
           QStringLiteral(" +lon_0=") + Num(CentralMeridian) + QStringLiteral(" +k_0=") + Num(FData.K0) +
           QStringLiteral(" +x_0=") + Num(FData.FalseEasting) + QStringLiteral(" +y_0=") + Num(falseNorthing) +
           QStringLiteral(" +units=m");
}

void *TGridSystem::ZoneObject(int Index, double CentralMeridian)
{
    // Separate lists per hemisphere, because the definitions differ in false northing. With one
    // list, a handle made before SetDefaultHemisphere would go on being used after it.
    std::vector<void *> &objects = FObjects[FData.System == mcUTM && g_northern ? 1 : 0];
    // A zone outside the list has no slot, so its handle is requested from ProjApi on each call.
    if (Index < 0 || Index >= int(FZones.size()))
        return ProjApi::Get(Definition(CentralMeridian));
    if (objects.empty())
        objects.resize(FZones.size(), nullptr);
    void *&slot = objects[size_t(Index)];
    if (!slot)
        slot = ProjApi::Get(Definition(CentralMeridian));
    return slot;
}

bool TGridSystem::GeoToGrid(double &Easting, double &Northing, bool ZoneGiven, int &Zone, double Longitude,
                            double Latitude)
{
    bool inside = true;
    double centralMeridian = FZones.front().CentralMeridian;
    if (FZones.size() == 1) {
        // The caller's zone is overwritten even when ZoneGiven is set, and the longitude is not
        // checked against any limits.
        Zone = 1;
    } else {
        int index = 0;
        if (ZoneGiven) {
            // A zone beyond the list is the caller's: its meridian follows the same rule.
            index = Zone - FData.FirstZone;
        } else {
            // Longitude 147.5 in MGA 94 gives 327.5 / 6 = 54.58, so index 54 and zone 55. Rounding
            // down matters below the first edge: 100 in AMG 84 gives -0.33 and so -1, outside,
            // where cutting towards zero would accept it as index 0.
            index = int(std::floor((Longitude - FData.FirstWestEdge) / FData.ZoneWidth));
            if (index < 0 || index >= int(FZones.size())) {
                // The point is still projected, in the nearest zone, but the method returns false.
                // Longitude 180 in MGA 94 gives index 60, which becomes 59, zone 60.
                index = std::clamp(index, 0, int(FZones.size()) - 1);
                inside = false;
            }
            Zone = FData.FirstZone + index;
        }
        centralMeridian = FData.FirstWestEdge + index * FData.ZoneWidth + FData.CMOffset;
    }
    double x = Longitude * Rad;
    double y = Latitude * Rad;
    // Taken again from Zone, which both branches above leave matching the chosen meridian.
    const int index = FZones.size() == 1 ? 0 : Zone - FData.FirstZone;
    if (!ProjApi::Trans(static_cast<ProjApi::TProjHandle>(ZoneObject(index, centralMeridian)), true, x, y))
        return false;
    Easting = x;
    Northing = y;
    return inside;
}

bool TGridSystem::GridToGeo(int Zone, double Easting, double Northing, double &Longitude, double &Latitude)
{
    int index = Zone - FData.FirstZone;
    bool inside = true;
    if (FZones.size() == 1) {
        index = 0;
    } else if (index < 0 || index >= int(FZones.size())) {
        // Unlike a given zone in GeoToGrid, one beyond the list is not extrapolated: zone 47 in
        // AMG 84 is read as 48. The coordinates are written, but the result is false, so Translate
        // stops there.
        index = std::clamp(index, 0, int(FZones.size()) - 1);
        inside = false;
    }
    double x = Easting;
    double y = Northing;
    if (!ProjApi::Trans(static_cast<ProjApi::TProjHandle>(ZoneObject(index, FZones[size_t(index)].CentralMeridian)),
                        false, x, y))
        return false;
    Longitude = x / Rad;
    Latitude = y / Rad;
    return inside;
}

namespace {

ProjApi::TProjHandle NZMG()
{
    try {
        // This text alone defines the projection. The origin and false offsets in the NZMG row of
        // GridSystemTable are not read by TGridNZMG's two conversions, so editing that row does
        // not move their results.
        return ProjApi::Get(QStringLiteral("+proj=nzmg +ellps=intl +lon_0=173 +lat_0=-41"));
    } catch (const Exception &) {
        throw Exception(QStringLiteral("Unable to initialise NZMG."));
    }
}

} // namespace

bool TGridNZMG::GeoToGrid(double &Easting, double &Northing, bool, int &Zone, double Longitude, double Latitude)
{
    double x = Longitude * Rad;
    double y = Latitude * Rad;
    // Set before the projection, so the zone is 1 even when the call fails.
    Zone = 1;
    if (!ProjApi::Trans(NZMG(), true, x, y))
        return false;
    Easting = x;
    Northing = y;
    return true;
}

bool TGridNZMG::GridToGeo(int, double Easting, double Northing, double &Longitude, double &Latitude)
{
    double x = Easting;
    double y = Northing;
    if (!ProjApi::Trans(NZMG(), false, x, y))
        return false;
    Longitude = x / Rad;
    Latitude = y / Rad;
    return true;
}

bool TranslateCoords(TMapCoordSystem From, double X, double Y, double Zone, TMapCoordSystem To, double &X2, double &Y2,
                     double &Zone2)
{
    // The target zone is worked out from the longitude and returned in Zone2; the incoming Zone
    // matters for a grid source.
    return Translate(From, X, Y, Zone, To, X2, Y2, Zone2, false);
}

bool TranslateCoords(TMapCoordSystem From, double X, double Y, double Zone, TMapCoordSystem To, double &X2, double &Y2)
{
    // Here Zone is also forced on the target grid, which keeps neighbouring points in one zone:
    // longitude 150.5 would fall in MGA zone 56, but with Zone 55 it is projected in 55. The local
    // copy takes the zone output, which this overload does not return.
    double zone = Zone;
    return Translate(From, X, Y, Zone, To, X2, Y2, zone, true);
}

double GCDistance(double Lng1, double Lat1, double Lng2, double Lat2)
{
    const double phi1 = Lat1 * Rad;
    const double phi2 = Lat2 * Rad;
    // Spherical law of cosines: c is the cosine of the angle between the points, and the return
    // scales that angle so that half a turn is 20001600. One degree of arc is therefore 20001600 /
    // 180 = 111120.
    const double c = std::sin(phi1) * std::sin(phi2) + std::cos(phi1) * std::cos(phi2) * std::cos((Lng2 - Lng1) * Rad);
    // Rounding can carry the cosine of equal points just past 1, where arccos has no value.
    return std::acos(std::clamp(c, -1.0, 1.0)) * 20001600 / Pi;
}

double SubLng(double Longitude1, double Longitude2)
{
    // Handles a step eastwards across the 180 degree meridian: -179 and 179 give -179 + 360 - 179
    // = 2, not -358.
    if (Longitude1 < 0 && Longitude2 > 0)
        return Longitude1 + 360 - Longitude2;
    return Longitude1 - Longitude2;
}

double SubLng(TMapCoordSystem, double Longitude1, double Zone1, double Longitude2, double Zone2)
{
    return Zone1 == Zone2 ? Longitude2 - Longitude1 : 0;
}

QString NameOfCS(TMapCoordSystem System)
{
    // Grids are tried first, then geographic systems; an ID found in neither gives an empty string
    // and no exception.
    if (const TGridSystem *grid = GridSystem(System))
        return grid->Data().Name;
    if (const TGeoSystem *geo = GeoSystem(System))
        return geo->Data().Name;
    return QString();
}

void SetDefaultHemisphere(bool Northern)
{
    // Handles already made stay valid, since ZoneObject keeps a list for each hemisphere; the next
    // UTM conversion simply picks the other one.
    g_northern = Northern;
}

bool GetDefaultHemisphere()
{
    return g_northern;
}

} // namespace CoordConverter
