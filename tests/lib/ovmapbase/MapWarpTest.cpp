// Warping a picture onto a quadrilateral and rotating it: sizes, point shifts, the pixels drawn, progress and the
// allocation failure.
#include "lib/ovmapbase/MapWarp.h"
#include "platform/rtl/SysUtils.h"
#include "tests/lib/ovutil/RecordingRequests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace MapWarp;

namespace {

// Every pixel names its own position, so a drawn pixel tells where in the source it came from.
QImage Numbered(int W, int H)
{
    QImage image(W, H, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < W; ++x)
            line[x] = qRgb(x & 255, y & 255, ((x >> 8) << 4) | (y >> 8));
    }
    return image;
}

QPoint SourceOf(QRgb c)
{
    return {qRed(c) | ((qBlue(c) >> 4) << 8), qGreen(c) | ((qBlue(c) & 15) << 8)};
}

} // namespace

TEST(MapWarp, RotatedSizesAndPointsFollowTheCorners)
{
    const double pi = std::numbers::pi;
    struct Case {
        const char *What;
        int W, H;
        double Angle;
        int NewW, NewH; // within one pixel
    };
    const Case cases[] = {
        {"no turn", 100, 50, 0, 100, 50},
        {"a quarter turn", 100, 50, pi / 2, 50, 100},
        {"a half turn", 100, 50, pi, 100, 50},
        {"an eighth turn", 100, 50, pi / 4, 106, 106},
        {"back a quarter", 31, 7, -pi / 2, 7, 31},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        const QImage src = Numbered(c.W, c.H);
        // Inside the picture: the quadrilateral's corner pixels themselves are single-pixel spans, left undrawn.
        const std::vector<QPoint> was{{c.W / 4, c.H / 4}, {3 * c.W / 4, c.H / 2}, {c.W / 2, 3 * c.H / 4}};
        std::vector<QPoint> points = was;
        QImage dest;
        int w = 0, h = 0;
        RotateImageEx(dest, src, &points, c.Angle, nullptr, false, w, h);
        EXPECT_NEAR(w, c.NewW, 1);
        EXPECT_NEAR(h, c.NewH, 1);
        ASSERT_EQ(dest.size(), QSize(w, h));
        EXPECT_EQ(dest.format(), src.format());
        // The points turned with the picture: where each landed, the picture shows what was under it.
        for (size_t i = 0; i < points.size(); ++i) {
            const QPoint p = points[i];
            ASSERT_TRUE(dest.rect().contains(p)) << i;
            EXPECT_LE((SourceOf(dest.pixel(p)) - was[i]).manhattanLength(), 2) << i;
        }
    }
}

TEST(MapWarp, NoTurnCopiesThePictureAndAHalfTurnMirrorsBothWays)
{
    const QImage src = Numbered(40, 20);
    QImage same;
    RotateImage(same, src, 0);
    EXPECT_EQ(same, src);

    QImage half;
    int w = 0, h = 0;
    std::vector<QPoint> corner{{0, 0}};
    RotateImageEx(half, src, &corner, std::numbers::pi, nullptr, false, w, h);
    ASSERT_EQ(half.size(), src.size());
    EXPECT_EQ(corner.front(), QPoint(39, 19));
    int wrong = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            if (SourceOf(half.pixel(x, y)) != QPoint(39 - x, 19 - y))
                ++wrong;
    // Nearest-pixel sampling along float steps may land one pixel off at a few places, no more.
    EXPECT_LE(wrong, 40);

    // Outside the turned picture the destination is white, also when a destination of the right size is reused.
    QImage eighth;
    RotateImage(eighth, src, std::numbers::pi / 4);
    EXPECT_EQ(eighth.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(eighth.pixel(eighth.width() - 1, eighth.height() - 1), qRgb(255, 255, 255));
    eighth.fill(Qt::red);
    const QImage::Format kept = eighth.format();
    RotateImage(eighth, src, std::numbers::pi / 4);
    EXPECT_EQ(eighth.format(), kept);
    EXPECT_EQ(eighth.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(eighth.pixel(0, eighth.height() / 2 + 15), qRgb(255, 255, 255));
    EXPECT_LE((SourceOf(eighth.pixel(eighth.width() / 2, eighth.height() / 2)) - QPoint(20, 10)).manhattanLength(), 2);
}

TEST(MapWarp, SizeOnlyLeavesTheDestinationAloneAndStillMovesThePoints)
{
    const QImage src = Numbered(100, 50);
    QImage dest(3, 3, QImage::Format_RGB32);
    dest.fill(Qt::red);
    const QImage before = dest;
    std::vector<QPoint> points{{0, 0}, {99, 49}};
    int w = 0, h = 0;
    RotateImageEx(dest, src, &points, std::numbers::pi, nullptr, true, w, h);
    EXPECT_EQ(dest, before);
    EXPECT_EQ(QSize(w, h), QSize(100, 50));
    EXPECT_EQ(points, (std::vector<QPoint>{{99, 49}, {0, 0}}));
}

TEST(MapWarp, ASkewedQuadrilateralReceivesThePictureAndNothingElseChanges)
{
    const QImage src = Numbered(64, 32);
    QImage dest(200, 150, QImage::Format_RGB32);
    dest.fill(Qt::black);
    // A parallelogram: source x runs along (3, 1) per pixel step of 63, source y along (-1, 2) per step of 31.
    const QPoint p1(40, 20), ex(126, 42), ey(-31, 93);
    const QPoint p2 = p1 + ex, p3 = p1 + ex + ey, p4 = p1 + ey;
    WarpImage(dest, src, p1.x(), p1.y(), p2.x(), p2.y(), p3.x(), p3.y(), p4.x(), p4.y());
    const double det = double(ex.x()) * ey.y() - double(ex.y()) * ey.x();
    int drawn = 0, inside = 0, off = 0, outsideDrawn = 0;
    for (int y = 0; y < dest.height(); ++y)
        for (int x = 0; x < dest.width(); ++x) {
            // Where the pixel lies in the source, by the inverse of the parallelogram's map.
            const double dx = x - p1.x(), dy = y - p1.y();
            const double s = (dx * ey.y() - dy * ey.x()) / det, t = (dy * ex.x() - dx * ex.y()) / det;
            const double u = s * 63, v = t * 31;
            const bool deepInside = u > 2 && u < 61 && v > 2 && v < 29;
            const bool farOutside = u < -3 || u > 66 || v < -3 || v > 34;
            const QRgb c = dest.pixel(x, y);
            const bool wasDrawn = c != qRgb(0, 0, 0) || (x == p1.x() && y == p1.y());
            if (deepInside) {
                ++inside;
                if (!wasDrawn)
                    continue;
                ++drawn;
                const QPoint from = SourceOf(c);
                if (std::abs(from.x() - u) > 1.5 || std::abs(from.y() - v) > 1.5)
                    ++off;
            } else if (farOutside && wasDrawn) {
                ++outsideDrawn;
            }
        }
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(drawn, inside);
    EXPECT_EQ(off, 0);
    EXPECT_EQ(outsideDrawn, 0);
}

TEST(MapWarp, ProgressStartsAtZeroAndRisesEveryHundredthOfTheHeight)
{
    const QImage src = Numbered(20, 20);
    QImage dest(30, 1000, QImage::Format_RGB32);
    QList<int> calls;
    WarpImage(dest, src, 0, 0, 29, 0, 29, 999, 0, 999, [&calls](int Percent) { calls.append(Percent); });
    ASSERT_EQ(calls.size(), 100);
    EXPECT_EQ(calls.first(), 0);
    EXPECT_EQ(calls.last(), 99);
    for (int i = 1; i < calls.size(); ++i)
        EXPECT_GT(calls[i], calls[i - 1]);

    // A callback that raises stops the warp at that line.
    QImage stopped(30, 1000, QImage::Format_RGB32);
    stopped.fill(Qt::black);
    int seen = 0;
    EXPECT_THROW(WarpImage(stopped, src, 0, 0, 29, 0, 29, 999, 0, 999,
                           [&seen](int Percent) {
                               if (++seen == 3)
                                   throw EAbort();
                               (void)Percent;
                           }),
                 EAbort);
    EXPECT_NE(stopped.pixel(5, 10), qRgb(0, 0, 0));
    EXPECT_EQ(stopped.pixel(5, 900), qRgb(0, 0, 0));

    // All four corners on one line: nothing to report.
    calls.clear();
    WarpImage(dest, src, 0, 5, 29, 5, 20, 5, 3, 5, [&calls](int Percent) { calls.append(Percent); });
    EXPECT_TRUE(calls.isEmpty());
}

TEST(MapWarp, APictureTooLargeToTurnIsRefusedWithTheMessage)
{
    TRecordingRequests hooks;
    const QImage src(400000, 1, QImage::Format_RGB32);
    QImage dest;
    int w = 0, h = 0;
    EXPECT_THROW(RotateImageEx(dest, src, nullptr, std::numbers::pi / 4, nullptr, false, w, h), EAbort);
    ASSERT_EQ(hooks.Messages.size(), 1);
    EXPECT_TRUE(hooks.Messages.first().startsWith(QStringLiteral("Error trying to allocate image memory .. %1 x %2 .. ")
                                                      .arg(w)
                                                      .arg(h)));
    EXPECT_TRUE(hooks.Messages.first().endsWith(QStringLiteral("\rTry reducing the image size")));
    EXPECT_TRUE(dest.isNull());
}
