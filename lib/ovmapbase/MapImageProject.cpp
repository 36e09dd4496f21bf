/*
 * Warps a longitude/latitude picture onto a grid system by working backwards: the size and extent
 * of the result come first, then each of its cells is converted back to find its source pixel.
 * Project checks its input, converts the four corners, fills in the fields and creates the empty
 * bitmap. DoProject then reads those same fields to colour the cells, either directly or from
 * within the progress hook, so it has to run after that part of Project. A failure on the way
 * frees the result.
 */
#include "lib/ovmapbase/MapImageProject.h"

#include "lib/ovmapbase/CoordConverter.h"
#include "lib/ovmapbase/MapImage.h"

#include <algorithm>
#include <cmath>

namespace {

struct TCorner {
    double X = 0, Y = 0, Zone = 0;
};

// A corner that cannot be converted raises instead of returning a flag, because without all four
// corners there is no extent; the catch in Project then frees the half-made result.
TCorner ToGrid(TMapCoordSystem From, double Lng, double Lat, double Zone, TMapCoordSystem To)
{
    TCorner c;
    if (!CoordConverter::TranslateCoords(From, Lng, Lat, Zone, To, c.X, c.Y, c.Zone))
        throw ECoordsError(QStringLiteral("The corner %1, %2 of the image could not be converted").arg(Lng).arg(Lat));
    return c;
}

} // namespace

TMapImageProject::TMapImageProject() = default;
TMapImageProject::~TMapImageProject() = default;

bool TMapImageProject::Project(TMapImage *Image, TMapCoordSystem Target)
{
    if (!EllipsoidSystems.Contains(Image->CoordSystem))
        throw Exception(QStringLiteral("Source can only be from Ellipsoid projections"));
    // mcLoMetric is refused by name as well as by the set, so membership of GridSystems alone does
    // not make a target acceptable.
    if (!GridSystems.Contains(Target) || Target == mcLoMetric)
        throw Exception(QStringLiteral("Destination can only be as Grid projections"));
    const QImage &source = Image->Bitmap;
    if (source.width() == 0 || source.height() == 0)
        throw Exception(QStringLiteral("Source image has no dimensions"));
    SourceImage = Image;
    TargetSystem = Target;
    Projected = std::make_unique<TMapImage>();
    try {
        const TMapRect &r = Image->BoundRect;
        const TCorner nw = ToGrid(Image->CoordSystem, r.West, r.North, Image->Zone, Target);
        const TCorner ne = ToGrid(Image->CoordSystem, r.East, r.North, Image->Zone, Target);
        const TCorner sw = ToGrid(Image->CoordSystem, r.West, r.South, Image->Zone, Target);
        const TCorner se = ToGrid(Image->CoordSystem, r.East, r.South, Image->Zone, Target);
        ZoneWest = nw.Zone;
        ZoneEast = ne.Zone;
        // Only the whole part of a zone counts, so 55.2 and 55.9 are the same zone while 55.9 and
        // 56.1 are not. Eastings of two zones have different origins and cannot share one extent,
        // hence the refusal.
        if (std::trunc(ZoneWest) != std::trunc(ZoneEast) || std::trunc(sw.Zone) != std::trunc(se.Zone) ||
            std::trunc(nw.Zone) != std::trunc(sw.Zone)) {
            Projected.reset();
            return false;
        }
        Zone = ZoneWest;
        Width = source.width();
        SourcePixelX = (r.East - r.West) / source.width();
        SourcePixelY = (r.North - r.South) / source.height();
        TMapRect extent;
        // The projected corners seldom form an upright rectangle. The outer box keeps the whole
        // picture and leaves black wedges at its edges, while the inner box trims the slanted
        // edges away.
        if (!InnerBox) {
            extent.West = std::min(sw.X, nw.X);
            extent.East = std::max(se.X, ne.X);
            extent.North = std::max(ne.Y, nw.Y);
            extent.South = std::min(se.Y, sw.Y);
        } else {
            extent.West = std::max(sw.X, nw.X);
            extent.East = std::min(se.X, ne.X);
            extent.North = std::min(ne.Y, nw.Y);
            extent.South = std::max(se.Y, sw.Y);
        }
        Projected->BoundRect = extent;
        Projected->CoordSystem = Target;
        Projected->Zone = Zone;
        // The width in pixels is kept and the height follows from the cell size, which makes the
        // cells square. An extent of 2000 by 1500 units at 1000 pixels gives cells of 2 units and
        // 750 rows.
        CellSize = (extent.East - extent.West) / Width;
        Height = CellSize > 0 ? int(std::trunc((extent.North - extent.South) / CellSize)) : 0;
        // An inner box can come out inverted, so a negative height is clamped. An image of no rows
        // is null as well, which is why a null bitmap counts as a memory failure only when Height
        // is above 0.
        Projected->Bitmap = QImage(Width, std::max(Height, 0), QImage::Format_RGB32);
        if (Height > 0 && Projected->Bitmap.isNull())
            throw Exception(QStringLiteral("Error trying to allocate image memory .. %1 x %2").arg(Width).arg(Height));
        Projected->Bitmap.fill(Qt::black);
        Projected->Description = Image->Description;
        const TMapImageHooks &hooks = MapImageHooks();
        if (ShowProgress && hooks.RunWithProgress)
            hooks.RunWithProgress(QStringLiteral("Projecting image..."), QStringLiteral("Progress"), Height,
                                  [this] { DoProject(); });
        else
            DoProject();
        return true;
    } catch (...) {
        Projected.reset();
        throw;
    }
}

// Going from target to source gives each cell exactly one colour, so stretching leaves no holes.
// Zone, taken from the north-west corner, serves for the whole picture, which holds because
// Project has turned away sources that span two zones.
void TMapImageProject::DoProject()
{
    const TMapImage *src = SourceImage;
    // The scan lines are read below as QRgb values, which is valid only for a 32-bit format;
    // palette and 24-bit sources are converted here first.
    const QImage source = src->Bitmap.convertToFormat(QImage::Format_RGB32);
    QImage &target = Projected->Bitmap;
    const TMapRect &extent = Projected->BoundRect;
    const int sw = source.width(), sh = source.height();
    const TMapImageHooks &hooks = MapImageHooks();
    const bool report = ShowProgress && hooks.UpdateProgress;
    for (int r = 0; r < Height; ++r) {
        // Rows count from the south edge in both pictures; the pictures' own lines run from the top.
        auto *line = reinterpret_cast<QRgb *>(target.scanLine(Height - 1 - r));
        const double y = extent.South + r * CellSize;
        for (int c = 0; c < Width; ++c) {
            const double x = extent.West + c * CellSize;
            double lng = 0, lat = 0;
            QRgb colour = qRgb(0, 0, 0);
            if (CoordConverter::TranslateCoords(TargetSystem, x, y, Zone, src->CoordSystem, lng, lat)) {
                // Offsets from the west and south edges are divided by the pixel size and rounded
                // to the nearest index: 0.00005 degrees at 0.00002 a pixel is 2.5, giving column
                // 3. An index outside the picture leaves the cell black.
                const long column = std::lround((lng - src->BoundRect.West) / SourcePixelX);
                const long row = std::lround((lat - src->BoundRect.South) / SourcePixelY);
                if (column >= 0 && column < sw && row >= 0 && row < sh)
                    colour = reinterpret_cast<const QRgb *>(source.constScanLine(int(sh - 1 - row)))[column];
            }
            line[c] = colour;
        }
        if (report)
            hooks.UpdateProgress(r);
    }
}
