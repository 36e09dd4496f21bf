#pragma once
// Projections of a map view: each turns a map window and a device viewport into a centre and scales, fits the
// window to the viewport's aspect, converts points and rectangles both ways and keeps the window within its
// limits. Concrete classes give the plane: identity (longitude/latitude or page units), the zoned grids (MGA,
// UTM, AMG), the one-zone New Zealand grids, Mercator and transverse Mercator. Conversions never raise to the
// caller: pixels fall back to -32000, map values to 1.7E308.

#include "lib/ovmapbase/GeometryUtils.h"
#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/MapManager.h"

class TMapProjection {
public:
    TMapProjection() { TMapProjection::InitParams(); }
    virtual ~TMapProjection() = default;
    TMapProjection(const TMapProjection &) = delete;
    TMapProjection &operator=(const TMapProjection &) = delete;

    virtual TMapCoordSystem GetCoordSystem() const = 0;
    virtual void InitParams();
    // True when a limit was applied.
    virtual bool ClipWindow(double &Left, double &Top, double &Right, double &Bottom);
    // Map coordinates to plane coordinates and back; raise when they cannot be computed.
    virtual void LLToXY(double X, double Y, double &PX, double &PY) = 0;
    virtual void XYtoLL(double PX, double PY, double &X, double &Y) = 0;
    virtual void LLToXYRect(const TMapRect &Rect, TMapRect &PlaneRect);
    virtual void XYtoLLRect(const TMapRect &PlaneRect, TMapRect &Rect);
    virtual void MapLPtoDP(double X, double Y, int &DX, int &DY);
    virtual void MapDPtoLP(int DX, int DY, double &X, double &Y);
    // Puts the moved point on the line through anchor and reference, at its distance from the anchor, on the
    // reference's side.
    virtual void MoveIsotropically(double AnchorX, double AnchorY, double RefX, double RefY, double &X, double &Y);
    // Fits the window (map units, changed in place) to the viewport and sets centre and scales.
    virtual void SetMapWindow(TMapCoordSystem System, double &Left, double &Top, double &Right, double &Bottom,
                              int DevLeft, int DevTop, int DevRight, int DevBottom);

    void MapLPtoDPRect(const TMapRect &Rect, TRect &DeviceRect);
    void MapDPtoLPRect(const TRect &DeviceRect, TMapRect &Rect);
    // Device points of a dragged corner: the moving point keeps equal axes from the anchor.
    void MakeIsotropic(int AnchorDX, int AnchorDY, int RefDX, int RefDY, int &DX, int &DY);
    void ScaleLPtoDP(double DX, double DY, int &PX, int &PY);

    double SemiMajorAxis = 0;
    double Flattening = 0;
    double Eccentricity = 0;
    double EccentricitySq = 0;
    double EccentricityPow4 = 0;
    double EccentricityPow6 = 0;
    double ScaleX = 0; // 0: not set
    double ScaleY = 0;
    double MapUnitsPerPixelY = 0;
    double Reserved = 0;
    double MinWidth = 0, MinHeight = 0;
    double MaxWidth = 0, MaxHeight = 0;
    double MinX = 0, MaxX = 0, MaxY = 0, MinY = 0;
    int DevCentreX = 0, DevCentreY = 0;
    int DevWidth = 0, DevHeight = 0;
    double CentreX = 0, CentreY = 0;
    TMapRect Window;
    double CentreLongitude = 0;
    double Zone = 0;
    double PointZone = 0;
    bool SpansZones = false;
    double SecondZone = 0;
    double MapZone = 0;

protected:
    void SetEllipsoid(double A, double F);
    // Centre, device centre, units per pixel and scales from the fitted window and its plane corners.
    void SetCentreAndScales(double Left, double Top, double Right, double Bottom, double PlaneLeft, double PlaneTop,
                            double PlaneRight, double PlaneBottom, int DevLeft, int DevTop);
    // The symmetric aspect fit of the plane corners to the device size.
    void FitPlane(double Width, double Height, double &PlaneLeft, double &PlaneTop, double &PlaneRight,
                  double &PlaneBottom) const;
    // Pixel of a plane point; (-32000, -32000) without scales.
    void PlaneToDevice(double PX, double PY, int &DX, int &DY) const;
};

// The identity plane on longitude and latitude: the view's default.
class TMapLinear : public TMapProjection {
public:
    TMapLinear() { TMapLinear::InitParams(); }
    TMapCoordSystem GetCoordSystem() const override { return mcWGS84; }
    void InitParams() override;
    void LLToXY(double X, double Y, double &PX, double &PY) override;
    void XYtoLL(double PX, double PY, double &X, double &Y) override;
};

// Page coordinates in tenths of a millimetre.
class TMapMetric : public TMapProjection {
public:
    TMapMetric() { TMapMetric::InitParams(); }
    TMapCoordSystem GetCoordSystem() const override { return mcLoMetric; }
    void InitParams() override;
    void LLToXY(double X, double Y, double &PX, double &PY) override;
    void XYtoLL(double PX, double PY, double &X, double &Y) override;
    // Device pixels per inch of the page.
    int GetDPI_X() const;
    int GetDPI_Y() const;
};

// What the zoned grids share: a window across zones is shown in one zone.
class TMapZonedGrid : public TMapProjection {
public:
    void InitParams() override;
    void LLToXYRect(const TMapRect &Rect, TMapRect &PlaneRect) override;
    void SetMapWindow(TMapCoordSystem System, double &Left, double &Top, double &Right, double &Bottom, int DevLeft,
                      int DevTop, int DevRight, int DevBottom) override;

protected:
    // The zoned clipping; the map's own zone rule only for MGA and UTM.
    bool ClipZoned(double &Left, double &Top, double &Right, double &Bottom, bool MapZoneRule);
    // The zoned formulae on a coordinate set: into the zone of the longitude, or SecondZone while the window
    // spans zones; back from Zone.
    void RedfernToGrid(int Set, double Longitude, double Latitude, double &PX, double &PY);
    void RedfernFromGrid(int Set, double PX, double PY, double &Longitude, double &Latitude);
};

// The Map Grid of Australia on WGS 84 points.
class TMapMGA : public TMapZonedGrid {
public:
    TMapMGA() { TMapMGA::InitParams(); }
    TMapCoordSystem GetCoordSystem() const override { return mcMGA94; }
    bool ClipWindow(double &Left, double &Top, double &Right, double &Bottom) override;
    void LLToXY(double X, double Y, double &PX, double &PY) override;
    void XYtoLL(double PX, double PY, double &X, double &Y) override;
};

class TMapUTM : public TMapMGA {
public:
    TMapUTM() { TMapUTM::InitParams(); }
    TMapCoordSystem GetCoordSystem() const override { return mcUTM; }
    void InitParams() override;
    void LLToXY(double X, double Y, double &PX, double &PY) override;
    void XYtoLL(double PX, double PY, double &X, double &Y) override;
};

// The Australian Map Grid: WGS 84 points shifted to AGD84, then the zoned grid.
class TMapAMG : public TMapZonedGrid {
public:
    TMapAMG() { TMapAMG::InitParams(); }
    TMapCoordSystem GetCoordSystem() const override { return mcAMG84; }
    void InitParams() override;
    bool ClipWindow(double &Left, double &Top, double &Right, double &Bottom) override;
    void LLToXY(double X, double Y, double &PX, double &PY) override;
    void XYtoLL(double PX, double PY, double &X, double &Y) override;
};

// One-zone grids: no zone test when drawing, and windows across 180 degrees kept east of it.
class TMapOneZone : public TMapProjection {
public:
    void MapLPtoDP(double X, double Y, int &DX, int &DY) override;
    void SetMapWindow(TMapCoordSystem System, double &Left, double &Top, double &Right, double &Bottom, int DevLeft,
                      int DevTop, int DevRight, int DevBottom) override;
};

class TMapNZMG : public TMapOneZone {
public:
    TMapNZMG() { TMapNZMG::InitParams(); }
    TMapCoordSystem GetCoordSystem() const override { return mcNZMG; }
    void InitParams() override;
    void LLToXY(double X, double Y, double &PX, double &PY) override;
    void XYtoLL(double PX, double PY, double &X, double &Y) override;
};

// Keeps the base limits: its window is never clipped.
class TMapNZTM : public TMapOneZone {
public:
    TMapCoordSystem GetCoordSystem() const override { return mcNZTM; }
    void LLToXY(double X, double Y, double &PX, double &PY) override;
    void XYtoLL(double PX, double PY, double &X, double &Y) override;
};

// Ellipsoidal Mercator centred on the window's middle longitude.
class TMapMercator : public TMapProjection {
public:
    TMapMercator() { TMapMercator::InitParams(); }
    TMapCoordSystem GetCoordSystem() const override { return mcUTM; }
    void InitParams() override;
    void LLToXY(double X, double Y, double &PX, double &PY) override;
    void XYtoLL(double PX, double PY, double &X, double &Y) override;
};

// Transverse Mercator (scale 0.9996) centred on the window's middle longitude, without a false origin.
class TMapTM : public TMapMercator {
public:
    TMapTM() { TMapTM::InitParams(); }
    void InitParams() override;
    void LLToXY(double X, double Y, double &PX, double &PY) override;
    void XYtoLL(double PX, double PY, double &X, double &Y) override;
};

// WGS 84 longitude and latitude on a local metric plane measured on the UTM grid of the window centre's zone,
// built afresh for every window: a window anywhere is drawn in true proportions without zone boundaries. ScaleX
// and ScaleY both hold the metres per pixel of the device transform, so ScaleLPtoDP matches what is drawn.
class TMapSliding : public TMapProjection {
public:
    TMapSliding() { TMapSliding::InitParams(); }
    TMapCoordSystem GetCoordSystem() const override { return mcWGS84; }
    void InitParams() override;
    bool ClipWindow(double &Left, double &Top, double &Right, double &Bottom) override;
    void LLToXY(double X, double Y, double &PX, double &PY) override;
    void XYtoLL(double PX, double PY, double &X, double &Y) override;
    void MapLPtoDP(double X, double Y, int &DX, int &DY) override;
    void MapDPtoLP(int DX, int DY, double &X, double &Y) override;
    // The window is not changed.
    void SetMapWindow(TMapCoordSystem System, double &Left, double &Top, double &Right, double &Bottom, int DevLeft,
                      int DevTop, int DevRight, int DevBottom) override;
    static int UTMZoneOf(double Longitude);

    TMBR WindowRect, MetricRect, DeviceRect;
    TTransform Geographic, Device;
};
