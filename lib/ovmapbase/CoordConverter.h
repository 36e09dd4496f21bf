#pragma once
// The general coordinate converter: one object per geographic system (datum and ellipsoid, with its shift to
// WGS 84) and one per grid (projection and zones); a point goes grid to grid, grid to geographic, geographic to
// grid or geographic to geographic, changing datum through WGS 84. PROJ does the arithmetic (ProjApi); the
// tables, zone rules and checks are ours.

#include "lib/ovmapbase/MapCoords.h"

#include <QString>

#include <memory>
#include <vector>

namespace CoordConverter {

struct TSpheroidData {
    QString Name;
    QString Code;
    double A = 0;
    double B = 0; // a (1 - 1 / inverse flattening)
    double InvFlattening = 0;
};

struct TGeoSystemData {
    QString Name;
    QString SpheroidCode;
    TMapCoordSystem System = mcNone;
    bool SameAsWGS84 = false;
    double DX = 0, DY = 0, DZ = 0; // metres
    double RX = 0, RY = 0, RZ = 0; // seconds of arc
    double Scale = 0;              // parts per million
};

struct TGridSystemData {
    QString Name;
    QString GeoSystemName;
    TMapCoordSystem System = mcNone;
    int FirstZone = 1;
    int ZoneCount = 1;
    double LatOrigin = 0;
    double CentralMeridian = 0; // one-zone grids
    double CMOffset = 0;        // from a zone's west edge
    double FirstWestEdge = 0;
    double ZoneWidth = 0;
    double K0 = 1;
    double FalseEasting = 0;
    double FalseNorthing = 0;
};

class TGeoSystem {
public:
    TGeoSystem(const TSpheroidData &Spheroid, const TGeoSystemData &Data) : FSpheroid(Spheroid), FData(Data) {}
    const TSpheroidData &Spheroid() const { return FSpheroid; }
    const TGeoSystemData &Data() const { return FData; }
    // Degrees and metres, in place; false when the shift cannot be computed.
    bool ToWGS84(double &Longitude, double &Latitude, double &Height) const;
    bool FromWGS84(double &Longitude, double &Latitude, double &Height) const;
    // The PROJ pipeline from this datum to WGS 84 (degrees in and out).
    QString PipelineToWGS84() const;

private:
    TSpheroidData FSpheroid;
    TGeoSystemData FData;
};

class TGridSystem {
public:
    struct TZone {
        int Number = 0;
        double CentralMeridian = 0;
        double WestEdge = 0;
        double EastEdge = 0;
    };

    TGridSystem(const TGridSystemData &Data, const TGeoSystem &GeoSystem);
    virtual ~TGridSystem() = default;
    const TGridSystemData &Data() const { return FData; }
    const TGeoSystem &GeoSystem() const { return FGeo; }
    const std::vector<TZone> &Zones() const { return FZones; }
    // True when the longitude fell within the zones (ZoneGiven: the point goes into Zone) and PROJ computed it.
    virtual bool GeoToGrid(double &Easting, double &Northing, bool ZoneGiven, int &Zone, double Longitude,
                           double Latitude);
    // True when the zone exists and PROJ computed the point.
    virtual bool GridToGeo(int Zone, double Easting, double Northing, double &Longitude, double &Latitude);
    // The transverse Mercator of a central meridian (radians in, metres out).
    QString Definition(double CentralMeridian) const;

protected:
    // The object of a central meridian, kept by zone index and hemisphere.
    void *ZoneObject(int Index, double CentralMeridian);

    TGridSystemData FData;
    const TGeoSystem &FGeo;
    std::vector<TZone> FZones;
    std::vector<void *> FObjects[2];
};

// The New Zealand Map Grid, one zone, through PROJ's own projection.
class TGridNZMG : public TGridSystem {
public:
    using TGridSystem::TGridSystem;
    bool GeoToGrid(double &Easting, double &Northing, bool ZoneGiven, int &Zone, double Longitude,
                   double Latitude) override;
    bool GridToGeo(int Zone, double Easting, double Northing, double &Longitude, double &Latitude) override;
};

const std::vector<TSpheroidData> &Spheroids();
const std::vector<TGeoSystemData> &GeoSystemTable();
const std::vector<TGridSystemData> &GridSystemTable();
// The objects of a geographic system or a real grid; nullptr for the others.
TGeoSystem *GeoSystem(TMapCoordSystem System);
TGridSystem *GridSystem(TMapCoordSystem System);

// The zone of a grid target is chosen from the longitude and written to Zone2.
bool TranslateCoords(TMapCoordSystem From, double X, double Y, double Zone, TMapCoordSystem To, double &X2, double &Y2,
                     double &Zone2);
// Zone is the target zone of a grid target.
bool TranslateCoords(TMapCoordSystem From, double X, double Y, double Zone, TMapCoordSystem To, double &X2, double &Y2);

// Great-circle distance in metres between two points given in degrees (longitude, latitude).
double GCDistance(double Lng1, double Lat1, double Lng2, double Lat2);
// Longitude1 - Longitude2, across the 180 degree meridian when Longitude1 < 0 < Longitude2.
double SubLng(double Longitude1, double Longitude2);
// The same-zone form: Longitude2 - Longitude1 when the zones are equal; 0 otherwise (undefined there).
double SubLng(TMapCoordSystem System, double Longitude1, double Zone1, double Longitude2, double Zone2);
// The table name of a grid or geographic system; empty for the others.
QString NameOfCS(TMapCoordSystem System);
// UTM northings: false northing 0 in the north, 10,000,000 in the south (the start).
void SetDefaultHemisphere(bool Northern);
bool GetDefaultHemisphere();

} // namespace CoordConverter
