#pragma once
// Zoned transverse Mercator grids (MGA, AMG and their relatives) from geographic coordinates and back, on one of
// a few named ellipsoids selected beforehand. The southern false northing is always applied. The selected set is
// process-wide: every caller selects the set it needs right before converting. GUI thread only.

#include "platform/rtl/SysUtils.h"

#include <QString>

enum TCoordSet { csNone, csWGS84, csGDA94, csAGD84, csNZGD2000, csNZGD49, csGRS80 };

class EGeoMathErr : public Exception {
public:
    using Exception::Exception;
};

constexpr int ZoneWidth = 6;
constexpr double ZoneZeroWestEdge = -186;
constexpr double ZoneZeroCentre = -183;
constexpr double Zone1Longitude = -177;

namespace Redfern {

struct TCoordSetInfo {
    TCoordSet Set = csNone;
    QString DatumName;
    QString EllipsoidName;
    double A = 0;
    double InvFlattening = 0;
    double F = 0;
    double B = 0;
    double E2 = 0;
    bool Defined = false;
};

// csNone only clears the "defined" flag; an unknown code raises "Unsupported CoordSet".
void SetCoordSet(TCoordSet Set);
const TCoordSetInfo &CoordSet();
// The zone from the longitude. Beyond ±360 degrees all three results are 0, without an error.
void LongLatToGrid(double Longitude, double Latitude, double &Easting, double &Northing, double &Zone);
// In a given zone (the point may lie outside it).
void LongLatToGridEx(double Longitude, double Latitude, double Zone, double &Easting, double &Northing);
void GridToLongLat(double Easting, double Northing, double Zone, double &Longitude, double &Latitude);
// The PROJ definition of a zone on the selected set (radians in, metres out).
QString ZoneDefinition(double Zone);

} // namespace Redfern
