/*
 * Turns points marked on an image, each with a WGS84 position and a pixel position, into the
 * image's ground extent, and stores the result. RecalculateMeshEx puts the points on the MGA94
 * grid, averages metres per pixel along each axis and extends the outermost point positions to the
 * image edges. SaveDigitised takes such an extent, converts its corners to the image's own system
 * and writes the bounds and points in one transaction. Call it only with an extent from a
 * calculation that returned true, since a false return leaves most extent fields unset.
 */
#include "lib/ovmapbase/MapDigitise.h"

#include "lib/ovmapbase/CoordConverter.h"
#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/MapImage.h"
#include "lib/ovmapbase/MapManager.h"
#include "lib/ovmapbase/MapStoreIntern.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovutil/AppRequests.h"

#include <cmath>

namespace MapDigitise {

namespace {

// A control point on the MGA94 grid. Eastings compare directly only between points of the same
// zone.
struct TGridPoint {
    double East = 0, North = 0, Zone = 0;
};

} // namespace

// Needs at least two points. On false, MppH and MppV are 0 and the other extent fields keep their
// earlier values; a point that cannot be converted throws instead.
bool RecalculateMeshEx(const QList<TControlPoint> &Points, bool ShowWarnings, int Width, int Height,
                       const QList<QPoint> *Pixels, TGridExtent &Extent)
{
    Extent.MppV = Extent.MppH = 0;
    const int n = int(Points.size());
    if (n < 2)
        return false;
    QList<TGridPoint> grid;
    QList<QPoint> pixel;
    for (int i = 0; i < n; ++i) {
        const TControlPoint &p = Points[i];
        TGridPoint g;
        if (!CoordConverter::TranslateCoords(mcWGS84, p.X, p.Y, p.Zone, mcMGA94, g.East, g.North, g.Zone))
            throw ECoordsError(QStringLiteral("The point %1, %2 could not be converted to MGA 94").arg(p.X).arg(p.Y));
        grid.append(g);
        // Keeps pixel parallel to Points and grid. A Pixels list shorter than Points falls back to
        // the point's own pixel position for the rest.
        pixel.append(Pixels && i < Pixels->size() ? Pixels->at(i) : QPoint(p.PixelX, p.PixelY));
    }
    double westEasting = grid[0].East, westZone = grid[0].Zone, eastZone = grid[0].Zone, north = grid[0].North;
    int minPixelX = pixel[0].x(), maxPixelY = pixel[0].y();
    for (int i = 1; i < n; ++i) {
        const TGridPoint &g = grid[i];
        // Zone outranks easting: a point at 700000 in zone 55 lies west of one at 300000 in zone
        // 56, though its easting is larger.
        if (g.Zone < westZone || (g.Zone <= westZone && g.East < westEasting)) {
            westEasting = g.East;
            westZone = g.Zone;
        }
        eastZone = std::max(eastZone, g.Zone);
        north = std::max(north, g.North);
        minPixelX = std::min(minPixelX, pixel[i].x());
        maxPixelY = std::max(maxPixelY, pixel[i].y());
    }
    double sumH = 0, sumV = 0;
    int countH = 0, countV = 0;
    // Each point after the first looks for a partner per axis and takes the first usable one, so
    // the two axes may use different partners. Point 0 serves only as a partner, which makes n - 1
    // the highest possible count.
    for (int i = 1; i < n; ++i) {
        bool haveH = false, haveV = false;
        for (int j = 0; j < n && !(haveH && haveV); ++j) {
            if (j == i)
                continue;
            const TControlPoint &a = Points[i], &b = Points[j];
            // Measuring along the mean latitude and the mean longitude splits the separation into
            // a pure east-west and a pure north-south part.
            const double midLat = (a.Y + b.Y) / 2, midLng = (a.X + b.X) / 2;
            const double dH = CoordConverter::GCDistance(a.X, midLat, b.X, midLat);
            const double dV = CoordConverter::GCDistance(midLng, a.Y, midLng, b.Y);
            const int px = std::abs(pixel[i].x() - pixel[j].x()), py = std::abs(pixel[i].y() - pixel[j].y());
            // A zero pixel difference would divide by zero, and a ground distance of 10 or less is
            // too short to give a scale. Pixel columns 100 and 600 with 1000 metres between them
            // add 2 metres per pixel.
            if (!haveH && px != 0 && std::abs(dH) > 10) {
                sumH += dH / px;
                ++countH;
                haveH = true;
            }
            if (!haveV && py != 0 && std::abs(dV) > 10) {
                sumV += dV / py;
                ++countV;
                haveV = true;
            }
        }
    }
    if (countH == 0 || countV == 0) {
        if (ShowWarnings)
            AppHooks::ShowMessage(QStringLiteral(
                "Warning: Some of your digitised points are either vertically or horizontally aligned.\r\rThis "
                "significantly reduces the accuracy of the digitising process.  Try and use locations that are not "
                "closely aligned."));
        return false;
    }
    // The scale still comes from the pairs that were found, and points without a partner still
    // count towards the outermost positions above. A shortfall on the vertical axis alone stays
    // silent when the caller supplies Pixels.
    if (countH < n - 1 || (countV < n - 1 && ShowWarnings && !Pixels))
        if (ShowWarnings)
            AppHooks::ShowMessage(QStringLiteral("Warning: Some of your digitised points are either vertically or "
                                                 "horizontally aligned, and are not being used ..  Try and use "
                                                 "locations that are not closely aligned."));
    Extent.MppH = sumH / countH;
    Extent.MppV = sumV / countV;
    Extent.ZoneWest = westZone;
    Extent.ZoneEast = eastZone;
    Extent.West = std::round(westEasting - minPixelX * Extent.MppH);
    // Pixel Y counts upwards from the bottom edge, so Height - maxPixelY is the strip above the
    // highest point. With Height 1000, maxPixelY 900, MppV 2 and north 6000000, North is 6000200
    // and South 5998200.
    Extent.North = std::round((Height - maxPixelY) * Extent.MppV + north);
    Extent.South = std::round(Extent.North - Height * Extent.MppV);
    Extent.East = std::round(Width * Extent.MppH + Extent.West);
    // Compares the top-left to bottom-right diagonal on the ground with the same diagonal in
    // pixels, so it departs from zero when the two scales differ. A 1000 by 1000 image with MppH 2
    // and MppV 2.2 gives about 222.3 - 225 = -2.7 degrees.
    Extent.Angle = MapCoords::LogPtBearing({Extent.West, Extent.North}, {Extent.East, Extent.South}) -
                   MapCoords::LogPtBearing({0, double(Height)}, {double(Width), 0});
    return true;
}

void SaveDigitised(TMapImage &Image, const QList<TControlPoint> &Points, const TGridExtent &Extent)
{
    TMapRect r;
    // Both corners use ZoneWest because East was reached by adding the image width to West, so it
    // is an easting of the west zone even where the image crosses into the next.
    if (!CoordConverter::TranslateCoords(mcMGA94, Extent.West, Extent.North, Extent.ZoneWest, Image.CoordSystem, r.West,
                                         r.North) ||
        !CoordConverter::TranslateCoords(mcMGA94, Extent.East, Extent.South, Extent.ZoneWest, Image.CoordSystem, r.East,
                                         r.South))
        throw ECoordsError(QStringLiteral("The digitised extent could not be converted"));
    Image.Zone = Extent.ZoneWest;
    MapCoords::ValidateBoundRectCoords(Image.CoordSystem, r, Image.Zone);
    const double angle = std::abs(Extent.Angle);
    // Neither message ends the save. Exactly 5 counts as major, and exactly 1.5 passes without a
    // message.
    if (angle >= 5)
        AppHooks::ShowMessage(
            QStringLiteral("A major rotation error of %1 degrees has been detected in your image.  This is usually "
                           "because the points have been incorrectly positioned, the coordinates entered incorrectly, "
                           "or the supplied coordinates are incorrect.\r\rSuggest you try re-entering your coordinates "
                           "again - only two points are required - diagonally opposite is best.")
                .arg(Extent.Angle, 0, 'f', 6));
    else if (angle > 1.5)
        AppHooks::ShowMessage(
            QStringLiteral("A minor rotation error of %1 degrees has been detected in your image.  This may be because "
                           "the points have been incorrectly positioned, or that the image needs rotation to make it "
                           "north aligned.   You can choose to rotate this image using a graphics package, re-enter "
                           "your coordinates again, or continue with the image as it is.")
                .arg(Extent.Angle, 0, 'f', 6));
    // The extent and the points are stored together or not at all: a failure part-way keeps the earlier ones.
    MapStoreIntern::TStoreTransaction transaction(QStringLiteral("MapDigitiseSave"));
    const TMapRect before = Image.BoundRect;
    Image.BoundRect = r;
    try {
        Image.SaveImageInfo();
        const int id = Image.ImageID;
        TovQuery del;
        del.SetDatabaseName(TMapManager::DatabaseName());
        // Clearing the image's earlier points first keeps a repeated save from mixing old and new
        // ones; an empty Points list leaves none stored.
        del.SetSQL(QStringLiteral("DELETE FROM ImageDigitise WHERE ImageID=:ImageID"));
        del.ParamByName(QStringLiteral("ImageID")).SetValue(id);
        del.ExecSQL();
        TovQuery insert;
        insert.SetDatabaseName(TMapManager::DatabaseName());
        insert.SetSQL(QStringLiteral("INSERT INTO ImageDigitise (ClientID, ImageID, X, Y, North, East, Zone) VALUES "
                                     "(:ClientID, :ImageID, :X, :Y, :North, :East, :Zone)"));
        for (const TControlPoint &p : Points) {
            insert.ParamByName(QStringLiteral("ClientID")).SetValue(Image.ClientID > 0 ? Image.ClientID : 0);
            insert.ParamByName(QStringLiteral("ImageID")).SetValue(id);
            insert.ParamByName(QStringLiteral("X")).SetValue(p.PixelX);
            insert.ParamByName(QStringLiteral("Y")).SetValue(p.PixelY);
            // North and East hold the point's WGS84 latitude and longitude in degrees, not grid
            // metres, while X and Y hold its pixel position.
            insert.ParamByName(QStringLiteral("North")).SetValue(p.Y);
            insert.ParamByName(QStringLiteral("East")).SetValue(p.X);
            insert.ParamByName(QStringLiteral("Zone")).SetValue(int(p.Zone));
            insert.ExecSQL();
        }
        transaction.Commit();
    } catch (...) {
        // Puts the in-memory bounds back to match the stored ones, then passes the exception on to
        // the caller.
        Image.BoundRect = before;
        throw;
    }
}

} // namespace MapDigitise
