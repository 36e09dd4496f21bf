#pragma once
// The coordinate systems of maps, layers, images and files: their enumeration, stored names and classes.

#include "platform/rtl/SysUtils.h"

#include <QString>

#include <cstdint>
#include <initializer_list>

enum TMapCoordSystem : std::uint8_t {
    mcNone,
    mcLoMetric,
    mcAMG84,
    mcWGS84,
    mcGDA94,
    mcAGD66,
    mcAGD84,
    mcOneToOne,
    mcMGA94,
    mcNZMG,
    mcUTM,
    mcNZGD49,
    mcNZGD2000,
    mcNZTM
};
constexpr int MapCoordSystemCount = 14;

// A set of systems (16 bits).
class TMapCoordSystems {
public:
    constexpr TMapCoordSystems(std::initializer_list<TMapCoordSystem> Systems)
    {
        for (TMapCoordSystem s : Systems)
            FBits = std::uint16_t(FBits | (1u << s));
    }
    constexpr bool Contains(TMapCoordSystem System) const { return (FBits >> System) & 1u; }
    constexpr bool Empty() const { return FBits == 0; }

private:
    std::uint16_t FBits = 0;
};

// Shown as easting and northing (page coordinates included).
constexpr TMapCoordSystems GridSystems{mcLoMetric, mcAMG84, mcMGA94, mcNZMG, mcUTM, mcNZTM};
// Longitude and latitude in degrees.
constexpr TMapCoordSystems EllipsoidSystems{mcWGS84, mcGDA94, mcAGD66, mcAGD84, mcNZGD49, mcNZGD2000};
constexpr TMapCoordSystems CommonCoordSystems{mcWGS84, mcGDA94, mcMGA94, mcNZMG, mcUTM, mcNZGD49};
// Never converted into another system.
constexpr TMapCoordSystems NonGeographicSystem{mcNone, mcLoMetric, mcOneToOne};

class ECoordsError : public Exception {
public:
    using Exception::Exception;
};

class QRect;
class TMapList;
struct TMapRect;

// The GUI library's integer point and rectangle (Right and Bottom as stored, not Qt's inclusive edges).
struct TPoint {
    int X = 0;
    int Y = 0;
};
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

enum TMapCoordDisplay { cdDegreesMinutesSeconds, cdDecimalDegrees, cdDegreesDecimalMinutes };

// A map point: longitude and latitude in degrees, easting and northing in metres, or page units.
struct TLogPoint {
    double X = 0;
    double Y = 0;
};

struct TMapLine {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

struct TGPSLogPoint {
    double X = 0;
    double Y = 0;
    qint32 Tag = 0; // the GPS code's own; not read here
    QString Name;
};

// The system pickers preselect; the map store sets it when it starts.
extern TMapCoordSystem DefaultCoordSystem;

// "Cannot compute": the value conversions write before they start.
constexpr double CannotCompute = 1.7E308;

namespace MapCoords {

// The stored name ("NZTM2000" for mcNZTM).
QString CoordSystemAsText(TMapCoordSystem System);
// The system of a stored name, trimmed and without regard to case; "<None>" and unknown names raise ECoordsError.
TMapCoordSystem TextAsCoordSystem(const QString &Text);
// True for the zoned grids AMG, MGA and UTM.
bool CoordSystemHasZone(TMapCoordSystem System);
// Selects the Redfearn ellipsoid of a geographic system; other systems raise.
void SetCoordSystem(TMapCoordSystem System);

// One point from one system into another. Between real systems the converter decides (the zone of a zoned grid
// target from the longitude); the outputs start as 1.7E308 and zone 0, so a failed conversion never leaves old
// values. Conversions into page or plain coordinates are refused (a message, and the silent abort for grids).
// The converter's success flag.
bool ConvertCoords(TMapCoordSystem From, double X, double Y, double Zone, TMapCoordSystem To, double &X2, double &Y2,
                   double &Zone2);
// Both corners; from a geographic system the whole rectangle lands in the zone of its west edge.
void ConvertMapRectCoords(TMapCoordSystem From, const TMapRect &Rect, double Zone, TMapCoordSystem To, TMapRect &Rect2,
                          double &Zone2);
// A distance in the units of the system: degrees of latitude, tenths of a millimetre, or metres.
double ConvertMetresToLats(double Metres, TMapCoordSystem System);
// Geographic input within ±180.1 and ±90.1 degrees, bounds included; grids pass.
void ValidateCoords(TMapCoordSystem System, double X, double Y, double Zone);
void ValidateBoundRectCoords(TMapCoordSystem System, const TMapRect &Rect, double Zone);

void GetCoordinateText(double X, double Y, double Zone, TMapCoordSystem From, TMapCoordSystem To, QString &XText,
                       QString &YText, TMapCoordDisplay Display);
QString LogPtToText(TMapCoordSystem System, const TLogPoint &Point, TMapCoordDisplay Display);
QString GPSLogPtToText(TMapCoordSystem System, const TGPSLogPoint &Point);
QString MapRectToText(const TMapRect &Rect, TMapCoordSystem From, TMapCoordSystem To);
QString RectToText(const TRect &Rect);

// Signed on every part, no hemisphere letter; "<invalid>" when it cannot be formatted.
QString DegreesToText(double Degrees, TMapCoordDisplay Display);
// Unsigned with its hemisphere letter.
QString DegreesToText2(double Degrees, bool IsLongitude, TMapCoordDisplay Display);
// Degrees, minutes and seconds typed by the user (each a number in the user's locale); negative when the degrees
// text starts with "-".
double TextToDegrees(const QString &DegreesText, const QString &MinutesText, const QString &SecondsText);

// An area in the unit that suits its size: square metres, the user's area unit (else hectares) and square
// kilometres; square feet, the user's imperial unit (else acres) and square miles when not metric.
QString BestTextArea(double SquareMetres);
// A length in metres or kilometres (feet or miles when imperial).
QString BestTextDistance(double Metres);

// ---- Plain geometry on map points, rectangles, segments and screen points.

TMapRect MapRect(double Left, double Top, double Right, double Bottom);
// The rectangle of two corners as given (West X1, North Y1, East X2, South Y2), never reordered.
TMapRect MapSizeRect(double X1, double Y1, double X2, double Y2);
TMapLine MapLine(double X1, double Y1, double X2, double Y2);
TLogPoint LogPoint(double X, double Y);

double Distance(double X1, double Y1, double X2, double Y2);
double ApproxDistance(double X1, double Y1, double X2, double Y2);
double PtDistance(const TPoint &P1, const TPoint &P2);
int ApproxPtDistance(const TPoint &P1, const TPoint &P2);
// Metres between two map points: plane for non-geographic systems; the grid distance when both fall in one MGA
// zone and lie within 500 km; else the geodesic on GRS 1980. 1.7E308 when it cannot be measured.
double LogPtDistance(TMapCoordSystem System, const TLogPoint &P1, const TLogPoint &P2);
// The largest and the mean of the widths along the top edge, the bottom edge and the middle latitude.
double LogPtMaxLatitudeDistance(TMapCoordSystem System, const TMapRect &Rect);
double LogPtAvgLatitudeDistance(TMapCoordSystem System, const TMapRect &Rect);
void MapRectDimensions(const TMapRect &Rect, TMapCoordSystem System, double &Width, double &Height);
// Degrees counter-clockwise from north: due east is 270.
double LogPtBearing(const TLogPoint &P1, const TLogPoint &P2);
double LogPtBearing2(const TLogPoint &P1, const TLogPoint &P2);
// The compass text of a counter-clockwise angle, any angle brought into 0 to 360 first.
QString DegToCompass(double Angle);
// PtDistance(P2, P3) / PtDistance(P2, P1); 0 when P1 equals P2.
double Angle(const TPoint &P1, const TPoint &P2, const TPoint &P3);

TLogPoint MapRectMiddle(const TMapRect &Rect);
double MapRectDistance(const TMapRect &A, const TMapRect &B);
void MapRectOffset(TMapRect &Rect, double DX, double DY);
void InflateMapRect(TMapRect &Rect, double DX, double DY);
// Touching rectangles intersect.
bool DoMapRectIntersect(const TMapRect &A, const TMapRect &B);
// A strictly inside B on all four sides.
bool IsRectInside(const TMapRect &A, const TMapRect &B);
// Edges are outside.
bool IsLogPtInRect(const TLogPoint &Point, const TMapRect &Rect);
bool IsPLogPtInRect(const TLogPoint *Point, const TMapRect &Rect);
void FixupRect(TRect &Rect);
TPoint RectMiddle(const TRect &Rect);

// Counter-clockwise rotations by radians in a y-up plane.
void PtRotate(double CentreX, double CentreY, double X, double Y, double Angle, double &RX, double &RY);
void PtRotateInt(int CentreX, int CentreY, int X, int Y, double Angle, int &RX, int &RY);
void LogPtRotate(TLogPoint &Point, const TLogPoint &Centre, double Angle);
void MapRectRotate(double CentreX, double CentreY, double Angle, TMapRect &Rect);
// The four corners in the order top-left, top-right, bottom-left, bottom-right, each overwriting its edges.
TRect RectRotateInt(int CentreX, int CentreY, double Angle, const TRect &Rect);

// Points is a list of TMapPoint. With different systems the test runs on the grid TestSystem.
bool IsPointInPoly(const TMapList &Points, double X, double Y, TMapCoordSystem PointSystem, TMapCoordSystem TestSystem);
bool IsPolyClockwise(const TMapList &Points, TMapCoordSystem PointSystem, TMapCoordSystem TestSystem);
// Ends included; collinear segments intersect when they overlap.
bool DoLinesIntersect(const TMapLine &A, const TMapLine &B);
// The plain mean of the fan triangles' centroids; fewer than 3 points leave Centre alone.
void DevPointsCentre(const TPoint *Points, int Count, TPoint &Centre);

} // namespace MapCoords
