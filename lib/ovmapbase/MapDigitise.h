#pragma once
// Geo-referencing a picture without coordinates from up to five control points: each ties a pixel (row counted
// from the bottom of the picture) to a WGS 84 longitude and latitude. The points give the metres per pixel each
// way, the picture's MGA94 extent and a rotation check; saving stores the extent in the image's row and the points
// in ImageDigitise. The picture is taken as north-aligned: the points only scale and place it.

#include <QList>
#include <QPoint>
#include <QString>

class TMapImage;

namespace MapDigitise {

constexpr int MaxControlPoints = 5;

struct TControlPoint {
    int PixelX = 0;
    int PixelY = 0; // from the bottom of the picture
    double X = 0;   // longitude
    double Y = 0;   // latitude
    double Zone = 0;
};

// All in MGA94: whole metres, the zones of the west and east points, metres per pixel, and the rotation in degrees.
struct TGridExtent {
    double North = 0, East = 0, South = 0, West = 0;
    double ZoneWest = 0, ZoneEast = 0;
    double MppV = 0, MppH = 0;
    double Angle = 0;
};

// The extent from the points (Pixels, when given, replacing their pixel positions in the same order). False with
// fewer than two points, or when the points are aligned so that one way has no scale (the first warning, shown
// when ShowWarnings); points left out of a scale give the second warning. MppV and MppH are 0 unless computed.
bool RecalculateMeshEx(const QList<TControlPoint> &Points, bool ShowWarnings, int Width, int Height,
                       const QList<QPoint> *Pixels, TGridExtent &Extent);

// The extent put into the image's coordinate system (the west zone for both corners) and validated, the rotation
// warnings shown (information only), the row saved and the image's ImageDigitise rows replaced by the points.
void SaveDigitised(TMapImage &Image, const QList<TControlPoint> &Points, const TGridExtent &Extent);

} // namespace MapDigitise
