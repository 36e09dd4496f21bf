/*
 * Checks how map text is sized and how shapes are filled, partly by computed values and partly by
 * drawing into small in-memory images and reading pixels back. The fixture fixes the screen
 * resolution so that font heights in points equal pixels, and supplies a default style and a blank
 * image. The drawing tests wrap the image in a QPainter and that in a TMapCanvas, whose
 * FontPixels, Escapement and TextOutCount show what the font setup and the fill did. Painters live
 * in inner blocks where pixels are read afterwards, so that painting has ended by then.
 */
#include "lib/ovmapbase/MapFontFill.h"
#include "lib/ovmapbase/MapGlyphs.h"
#include "tests/lib/ovmapbase/MapModelFixture.h"

#include <QPainter>

using namespace MapModelFixture;

namespace {

class MapFontFill : public MapModel {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the resolution is changed only
        // while the model exists.
        MapModel::SetUp();
        SetScreenPixelsPerInchY(72); // a point is a pixel, so glyph sizes are whole numbers
    }
    void TearDown() override
    {
        SetScreenPixelsPerInchY(0);
        MapModel::TearDown();
    }
    // InitStyle fills in the defaults first, so a test sets just the fields it is about.
    // Escapement is in tenths of a degree, 1800 being half a turn.
    TMapObjectStyle Style(int Height, TMapFontUnits Units, int Escapement = 0) const
    {
        TMapObjectStyle s;
        InitStyle(s);
        s.stFontHeight = Height;
        s.stFontUnits = Units;
        s.stFontEscapement = Escapement;
        return s;
    }
    // White all over, so a pixel that is no longer white was drawn by the code under test.
    static QImage Blank()
    {
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }
};

TEST_F(MapFontFill, FontHeightsFollowUnitsAndCoordinateSystem)
{
    struct Case {
        int Height;
        TMapFontUnits Units;
        TMapCoordSystem System;
        double Expected;
    };
    // Ground systems expect their own unit: 10 mm is 0.01 on the metre grid but a tiny fraction of
    // a degree in WGS84. mcLoMetric counts tenths of a millimetre, so 5 mm is 50 and a height of 2
    // with the centimetre factor is 200. Imperial and fixed heights pass through unchanged.
    const Case cases[] = {
        {10, fuFontMillimetres, mcWGS84, MapCoords::ConvertMetresToLats(0.01, mcWGS84)},
        {10, fuFontMillimetres, mcMGA94, 0.01},
        {3, fuFontKilometres, mcUTM, 3000},
        {2, fuFontKilometres, mcLoMetric, 200}, // on paper every unit above millimetres takes the centimetre factor
        {2, fuFontMetres, mcLoMetric, 200},
        {5, fuFontMillimetres, mcLoMetric, 50},
        {7, fuFontImperial, mcLoMetric, 7},
        {12, fuFontFixed, mcWGS84, 12},
        {4, fuFontCentimetres, mcOneToOne, 4},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(GetFontHeight(Style(c.Height, c.Units), c.System), c.Expected)
            << c.Height << " units " << int(c.Units) << " in system " << int(c.System);
    // The first case takes its expected value from ConvertMetresToLats, so these bounds check the
    // size independently: 0.01 m over roughly 111,000 m per degree is about 9e-8.
    EXPECT_GT(GetFontHeight(Style(10, fuFontMillimetres), mcWGS84), 0);
    EXPECT_LT(GetFontHeight(Style(10, fuFontMillimetres), mcWGS84), 1e-6);
}

TEST_F(MapFontFill, TextSizeLimitsAndEscapementFolding)
{
    QImage image = Blank();
    QPainter painter(&image);
    TMapCanvas canvas(&painter);
    // Metres on a grid at one metre a pixel: the height is the pixel height.
    EXPECT_FALSE(SetupMapFont(canvas, Style(1, fuFontMetres), mcMGA94, 1, 1));
    EXPECT_TRUE(SetupMapFont(canvas, Style(2, fuFontMetres), mcMGA94, 1, 1));
    EXPECT_EQ(canvas.FontPixels, 2);
    // The upper limit applies to upright text; the same height with an escapement is accepted just
    // below.
    EXPECT_FALSE(SetupMapFont(canvas, Style(2001, fuFontMetres), mcMGA94, 1, 1));
    EXPECT_TRUE(SetupMapFont(canvas, Style(2001, fuFontMetres, 100), mcMGA94, 1, 1));
    EXPECT_EQ(canvas.FontPixels, 2001);
    // The text zoom factor applies after the conversion; a height that cannot be computed draws nothing.
    EXPECT_TRUE(SetupMapFont(canvas, Style(10, fuFontMetres), mcMGA94, 0.5, 2));
    // 10 × 0.5 / 2 = 2.5, which ends as 2 pixels.
    EXPECT_EQ(canvas.FontPixels, 2);
    EXPECT_FALSE(SetupMapFont(canvas, Style(10, fuFontMetres), mcMGA94, 1, 0));
    EXPECT_TRUE(SetupMapFont(canvas, Style(12, fuFontFixed), mcWGS84, 1, 1));
    // A fixed height is set in points rather than pixels, and the escapement of 100 left by an
    // earlier call is back to 0.
    EXPECT_EQ(canvas.FontPoints, 12);
    EXPECT_EQ(canvas.Escapement, 0);

    // Beyond a quarter turn either way the text is turned by 1800 so that it does not stand on its
    // head: 1200 - 1800 = -600 and -1000 + 1800 = 800. Exactly 900 and -900 stay as given.
    const std::pair<int, int> folds[] = {{1200, -600}, {-1000, 800}, {900, 900}, {-900, -900}, {450, 450}};
    for (const auto &[given, drawn] : folds) {
        ASSERT_TRUE(SetupMapFont(canvas, Style(20, fuFontMetres, given), mcMGA94, 1, 1));
        EXPECT_EQ(canvas.Escapement, drawn) << given;
    }
}

TEST_F(MapFontFill, ScaleStepsAndRounding)
{
    // Pairs on both sides of the limits: 250000 already takes the next step, while 500000 still
    // belongs to the lower one. A negative scale falls through to the largest step.
    const std::pair<double, int> steps[] = {{99.9, 10},      {100, 100},      {999, 100},     {1000, 500},
                                            {99999, 1000},   {100000, 5000},  {249999, 5000}, {250000, 10000},
                                            {500000, 10000}, {500001, 50000}, {-5, 50000}};
    for (const auto &[scale, step] : steps)
        EXPECT_EQ(GetScaleAdjustment(scale), step) << scale;
    // The scale is rounded to a multiple of its step: 249999 has step 5000 and becomes 50 × 5000 =
    // 250000, and 55 has step 10 and goes up to 60.
    const std::pair<double, int> rounded[] = {{12345, 12000}, {2750, 3000}, {249999, 250000}, {55, 60}, {0, 0}};
    for (const auto &[scale, result] : rounded)
        EXPECT_EQ(RoundScale(scale), result) << scale;
}

TEST_F(MapFontFill, ColourIndexAndBackgroundDefaults)
{
    EXPECT_EQ(GetMapColourIndex(0x0000FF), 12);
    EXPECT_EQ(GetMapColourIndex(0xFFFFFF), 15);
    EXPECT_EQ(GetMapColourIndex(0x123456), 0);
    // Map colours keep red in the lowest byte, so 0x0000FF is red and not blue.
    EXPECT_EQ(MapQColor(0x0000FF), QColor(Qt::red));
    TMapBackground background;
    EXPECT_EQ(background.Mode, bmBrush);
    EXPECT_EQ(background.BrushColour, QColor(Qt::white));
    EXPECT_EQ(background.GetImageID(), -1);
    background.BrushColour = Qt::green;
    background.Mode = bmBitmap;
    TMapBackground copy;
    copy.Assign(background);
    EXPECT_EQ(copy.BrushColour, QColor(Qt::green));
    EXPECT_EQ(copy.Mode, bmBitmap);
}

TEST_F(MapFontFill, SolidPolygonsFillWhileEllipsesOfTheSameStyleAreOnlyOutlined)
{
    TMapObjectStyle style = Style(10, fuFontFixed);
    style.stFillStyle = mfSolid;
    style.stFillColor = 0x00FF00;
    const std::vector<QPoint> square{{10, 10}, {50, 10}, {50, 50}, {10, 50}};
    QImage image = Blank();
    {
        QPainter painter(&image);
        TMapCanvas canvas(&painter);
        DrawMapPolygon(canvas, QRect(10, 10, 40, 40), square, 1, mcMGA94, nullptr, style, 1, {}, 4);
        DrawMapEllipse(QPoint(60, 10), QPoint(100, 50), canvas, 1, mcMGA94, nullptr, style, QRect(60, 10, 40, 40));
    }
    EXPECT_EQ(image.pixelColor(30, 30), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(80, 30), QColor(Qt::white));
    EXPECT_NE(image.pixelColor(60, 30), QColor(Qt::white)); // the ellipse's outline

    // "!" fills unless the fill is transparent; a blank character with another style outlines.
    style.stFillChar = u'!';
    style.stFillStyle = mfTransparentChar;
    QImage outlined = Blank();
    {
        QPainter painter(&outlined);
        TMapCanvas canvas(&painter);
        DrawMapPolygon(canvas, QRect(10, 10, 40, 40), square, 1, mcMGA94, nullptr, style, 1, {}, 4);
    }
    EXPECT_EQ(outlined.pixelColor(30, 30), QColor(Qt::white));
    EXPECT_NE(outlined.pixelColor(30, 10), QColor(Qt::white));
}

TEST_F(MapFontFill, HatchFillsTileRowsClippedToTheShape)
{
    TMapObjectStyle style = Style(10, fuFontFixed);
    style.stFontID = M->GetFontID(MapGlyphs::HatchFontName);
    style.stFillChar = u'C';
    style.stFillStyle = mfChar;
    style.stFillColor = 0x00FF00;
    style.stFontColor = 0x0000FF;
    const std::vector<QPoint> triangle{{10, 10}, {100, 10}, {10, 55}};
    QImage image = Blank();
    int rows = 0;
    bool clippedAfter = true;
    {
        QPainter painter(&image);
        TMapCanvas canvas(&painter);
        // A 90 × 45 rectangle in glyphs of 10 pixels: Round(45 / 10) + 1 = 5 rows of Round(90 / 10 + 1) = 10.
        DrawMapPolygon(canvas, QRect(10, 10, 90, 45), triangle, 1, mcMGA94, nullptr, style, 1, {}, 3);
        rows = canvas.TextOutCount;
        // Read while the painter is still active: the fill must take its clip off again, or later
        // drawing on the same painter would be cut to this triangle.
        clippedAfter = painter.hasClipping();
    }
    EXPECT_EQ(rows, 5);
    EXPECT_FALSE(clippedAfter);
    // Opaque hatch: the cells inside take the fill colour or the glyph colour; nothing outside the triangle.
    EXPECT_NE(image.pixelColor(20, 20), QColor(Qt::white));
    // Inside the bounding rectangle but outside the triangle, whose slanted side is at y = 15 for
    // x = 90, so this pixel tests the clip and not just the extent of the rows.
    EXPECT_EQ(image.pixelColor(90, 50), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(110, 60), QColor(Qt::white));

    // A hatch that cannot be set up (one pixel) falls back to the outline.
    style.stFontHeight = 1;
    QImage fallback = Blank();
    {
        QPainter painter(&fallback);
        TMapCanvas canvas(&painter);
        DrawMapPolygon(canvas, QRect(10, 10, 90, 45), triangle, 1, mcMGA94, nullptr, style, 1, {}, 3);
        EXPECT_EQ(canvas.TextOutCount, 0);
    }
    EXPECT_EQ(fallback.pixelColor(20, 20), QColor(Qt::white));
}

TEST_F(MapFontFill, OutlinesLeaveOutOverlongSegmentsOnlyWithTheCoordinateLimit)
{
    const std::vector<QPoint> points{{10, 10}, {50, 10}, {50, 40000}};
    for (const bool limit : {false, true}) {
        QImage image = Blank();
        {
            QPainter painter(&image);
            TMapCanvas canvas(&painter);
            DrawPolyOutline(canvas, points, 1, {}, 3, limit);
        }
        EXPECT_NE(image.pixelColor(30, 10), QColor(Qt::white)) << limit;
        // The long side and the closing line drop together.
        EXPECT_EQ(image.pixelColor(50, 40) == QColor(Qt::white), limit);
        // The closing line from (50, 40000) back to (10, 10) has hardly left x = 10 at y = 40, so
        // this pixel shows whether it was drawn. Comparing with limit checks both passes: drawn
        // without the limit, white with it.
        EXPECT_EQ(image.pixelColor(10, 40) == QColor(Qt::white), limit);
    }
}

} // namespace
