// A longitude-latitude picture re-projected onto grid cells: the extent, square cells, the pixels taken, black outside
// the footprint, two zones, and the refused inputs.
#include "lib/ovmapbase/CoordConverter.h"
#include "lib/ovmapbase/MapImage.h"
#include "lib/ovmapbase/MapImageProject.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Every pixel names its own column and row (counted from the south edge).
std::unique_ptr<TMapImage> Photo(double West, double North, double East, double South, int W = 120, int H = 90,
                                 TMapCoordSystem System = mcWGS84)
{
    auto image = std::make_unique<TMapImage>();
    image->Bitmap = QImage(W, H, QImage::Format_RGB32);
    // Red holds the column and green the row from the south, which works for sizes up to 256. Blue
    // is 7 in the whole picture, so even the pixel at column 0, row 0 can be told from the black
    // of an empty cell.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            image->Bitmap.setPixel(x, y, qRgb(x, H - 1 - y, 7));
    image->BoundRect = {West, North, East, South};
    image->CoordSystem = System;
    image->Description = QStringLiteral("Home block");
    return image;
}

struct TGridPoint {
    double X = 0, Y = 0, Zone = 0;
};

TGridPoint Grid(double Lng, double Lat)
{
    // The expected corners are converted point by point, without the projection class. A failed
    // conversion is recorded here, and the point returned can't be relied on then.
    TGridPoint p;
    EXPECT_TRUE(CoordConverter::TranslateCoords(mcWGS84, Lng, Lat, 0, mcMGA94, p.X, p.Y, p.Zone));
    return p;
}

} // namespace

TEST(MapImageProject, APictureInOneZoneBecomesSquareCellsAroundItsCorners)
{
    auto photo = Photo(146.0, -35.0, 146.02, -35.015);
    for (const bool inner : {false, true}) {
        SCOPED_TRACE(inner ? "inner box" : "outer box");
        TMapImageProject project;
        // The photo's corners land on a slightly turned four-sided figure. The outer box must
        // enclose it, and the inner box must fit between its sides; the comparisons below take the
        // extreme or the innermost corner of each side accordingly.
        project.InnerBox = inner;
        ASSERT_TRUE(project.Project(photo.get(), mcMGA94));
        ASSERT_TRUE(project.Projected);
        const TMapImage &out = *project.Projected;
        EXPECT_EQ(out.CoordSystem, mcMGA94);
        EXPECT_EQ(int(out.Zone), 55);
        EXPECT_EQ(out.Description, QStringLiteral("Home block"));
        EXPECT_EQ(out.Bitmap.width(), 120);
        const TMapRect &e = out.BoundRect;
        // The new picture keeps the 120 columns, so the width of the box sets the cell size. Cells
        // are square, so the height follows from the same size, and a part row left over is
        // dropped by the truncation.
        EXPECT_DOUBLE_EQ(project.CellSize, (e.East - e.West) / 120);
        EXPECT_EQ(out.Bitmap.height(), int(std::trunc((e.North - e.South) / project.CellSize)));
        const TGridPoint nw = Grid(146.0, -35.0), ne = Grid(146.02, -35.0), sw = Grid(146.0, -35.015),
                         se = Grid(146.02, -35.015);
        if (!inner) {
            EXPECT_LE(e.West, std::min(nw.X, sw.X));
            EXPECT_GE(e.East, std::max(ne.X, se.X));
            EXPECT_GE(e.North, std::max(nw.Y, ne.Y));
            EXPECT_LE(e.South, std::min(sw.Y, se.Y));
        } else {
            EXPECT_GE(e.West, std::max(nw.X, sw.X));
            EXPECT_LE(e.East, std::min(ne.X, se.X));
            EXPECT_LE(e.North, std::min(nw.Y, ne.Y));
            EXPECT_GE(e.South, std::max(sw.Y, se.Y));
        }
        // The middle cell shows the middle of the photo; the south-west cell its south-west pixel or black.
        const QRgb middle = out.Bitmap.pixel(60, out.Bitmap.height() / 2);
        // Column 60 of 120 and the middle of 90 rows should show the source pixel 60, 45. Two
        // pixels of slack allow for the turned grid and the cut-off row.
        EXPECT_NEAR(qRed(middle), 60, 2);
        EXPECT_NEAR(qGreen(middle), 45, 2);
        EXPECT_EQ(qBlue(middle), 7);
    }
}

TEST(MapImageProject, CellsOutsideTheFootprintAreBlack)
{
    // A tall, narrow photo far from the zone's meridian: the grid turns against it, so the outer box has corners
    // the photo does not reach.
    auto photo = Photo(149.5, -20.0, 149.7, -21.0, 40, 200);
    TMapImageProject project;
    ASSERT_TRUE(project.Project(photo.get(), mcMGA94));
    const QImage &out = project.Projected->Bitmap;
    // Blue tells the two kinds of cell apart. A cell that is neither black nor has blue 7, such as
    // a blend at the edge, would be counted in neither, and the closing sum would fall short of
    // the number of cells.
    int black = 0, inside = 0;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = out.pixel(x, y);
            if (c == qRgb(0, 0, 0))
                ++black;
            else if (qBlue(c) == 7)
                ++inside;
        }
    EXPECT_GT(black, 0);
    EXPECT_GT(inside, out.width() * out.height() / 2);
    EXPECT_EQ(black + inside, out.width() * out.height());
}

TEST(MapImageProject, TwoZonesGiveNoResultAndUnsuitableInputIsRefused)
{
    // The photo reaches from 149.95 to 150.05 degrees east, across the border of zones 55 and 56
    // at 150. That is an ordinary false without a result, whereas the unsuitable inputs below
    // raise an exception.
    auto across = Photo(149.95, -33.0, 150.05, -33.1);
    TMapImageProject project;
    EXPECT_FALSE(project.Project(across.get(), mcMGA94));
    EXPECT_FALSE(project.Projected);

    auto grid = Photo(500000, 6100000, 501000, 6099000, 10, 10, mcMGA94);
    EXPECT_EQ(TestSupport::MessageOf([&] { project.Project(grid.get(), mcMGA94); }),
              QStringLiteral("Source can only be from Ellipsoid projections"));
    auto photo = Photo(146.0, -35.0, 146.02, -35.015);
    EXPECT_EQ(TestSupport::MessageOf([&] { project.Project(photo.get(), mcGDA94); }),
              QStringLiteral("Destination can only be as Grid projections"));
    // The bitmap is emptied after the check of the destination, so the same photo serves both
    // refusals.
    photo->Bitmap = QImage();
    EXPECT_EQ(TestSupport::MessageOf([&] { project.Project(photo.get(), mcMGA94); }),
              QStringLiteral("Source image has no dimensions"));
}

TEST(MapImageProject, ARowRaisingStopsTheWorkAndFreesTheResult)
{
    auto photo = Photo(146.0, -35.0, 146.02, -35.015);
    // The hooks are shared by the whole process and the replacements below refer to local
    // variables, so the old set is kept and put back at the end.
    TMapImageHooks saved = MapImageHooks();
    int rows = 0, max = 0;
    MapImageHooks().RunWithProgress = [&max](const QString &Task, const QString &, int Max,
                                             const std::function<void()> &Work) {
        EXPECT_EQ(Task, QStringLiteral("Projecting image..."));
        max = Max;
        Work();
    };
    MapImageHooks().UpdateProgress = [&rows](int) {
        // The fifth row raises. The count staying at 5 shows that no further row was started, and
        // the maximum above 5 shows that rows were still left.
        if (++rows == 5)
            throw EAbort();
    };
    TMapImageProject project;
    EXPECT_THROW(project.Project(photo.get(), mcMGA94), EAbort);
    EXPECT_EQ(rows, 5);
    EXPECT_GT(max, 5);
    EXPECT_FALSE(project.Projected);
    MapImageHooks() = saved;
}
