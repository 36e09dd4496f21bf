#pragma once
// Pictures mapped onto a quadrilateral of another picture, and rotated about their centre: an inverse scan-line
// mapping with nearest-pixel sampling (no smoothing, no blending), worked on the images' scan lines.

#include <QImage>
#include <QPoint>

#include <functional>
#include <vector>

namespace MapWarp {

// Called with a percentage from 0 to 100; may raise to stop the work at the current line.
using TWarpProgress = std::function<void(int Percent)>;

// Draws Src into the quadrilateral (X1, Y1) .. (X4, Y4) of Dest, which receive Src's corners (0, 0), (W - 1, 0),
// (W - 1, H - 1) and (0, H - 1) in that order. Dest keeps its size and its pixels outside the quadrilateral;
// pixels falling outside Dest are left out. Src is converted to Dest's format when the two differ.
void WarpImage(QImage &Dest, const QImage &Src, int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4,
               const TWarpProgress &Progress = nullptr);

// Rotates Src about its centre by Angle (radians, as PtRotateInt turns points) into Dest, which takes Src's
// format and the rotated size, filled white first. The points, when given, turn with the picture. With SizeOnly
// only the sizes and the points are worked out and Dest is left alone. A picture too large to allocate shows
// "Error trying to allocate image memory .. " and ends with the silent abort.
void RotateImageEx(QImage &Dest, const QImage &Src, std::vector<QPoint> *Points, double Angle,
                   const TWarpProgress &Progress, bool SizeOnly, int &NewWidth, int &NewHeight);
void RotateImage(QImage &Dest, const QImage &Src, double Angle, const TWarpProgress &Progress = nullptr);

} // namespace MapWarp
