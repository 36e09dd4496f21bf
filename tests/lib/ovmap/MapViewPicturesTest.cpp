// What the drawing pass puts on screen, compared with control images: every object type in several styles, the
// highlighting rules and diagnostic texts, and the coordinate grid in grid and geographic views.

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovmapbase/MapGlyphs.h"
#include "tests/lib/ovmap/MapViewFixture.h"

using namespace MapViewFixture;

namespace {

// Builds small scenes on two visible layers, draws them to a bitmap and compares the result with
// stored control images. Shapes are placed in pixels or map units, given a common base style with
// a few changes, and rendered only when the picture is requested, so flags set anywhere before
// that affect the whole image. Two tests cover object styles and highlighting; the third moves the
// window to see which projection and grid follow. Any change to positions, styles or the order of
// creation can alter a control image. Drawing flags and the metric flag are shared, so they are
// reset after each test.
class MapViewPictures : public MapViewTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it provides the view and layers used below.
        MapViewTest::SetUp();
        SavedMetric = gMetric;
        View->AddVisibleLayer(Lower, true);
        View->AddVisibleLayer(Upper, true);
    }
    void TearDown() override
    {
        // These flags belong to M, not to the view, and would otherwise appear in the pictures of
        // later tests.
        M->DrawCircleCentres = M->DrawBoundingRects = M->DrawObjectID = M->DrawCoordInfo = false;
        gMetric = SavedMetric;
        MapViewTest::TearDown();
    }
    // Overwrites the line and fill fields with a fixed base, a thin black line and a solid fill,
    // then lets Change adjust it, so a caller's values win. Fields outside the base, such as the
    // font, keep what the object already had. The object is returned so that creation and styling
    // fit in one expression.
    TMapObject *Styled(TMapObject *Object, const std::function<void(TMapObjectStyle &)> &Change)
    {
        TMapObjectStyle style = Object->Style();
        style.stLineColor = 0x000000;
        style.stLineWidth = 1;
        style.stLineStyle = 0;
        style.stFillColor = 0x40C040;
        style.stFillStyle = mfSolid;
        Change(style);
        Object->SetStyle(style);
        return Object;
    }
    // Makes a text object on Lower at a pixel position. Escapement is in tenths of a degree, so
    // 450 turns the text by 45 degrees. Flags are added to those the new object already has.
    TMapObject *Text(int Type, int X, int Y, const QString &Text, int Escapement, TMapObjectFlags Flags = 0)
    {
        auto *object = new TMapObject(Lower, Type);
        // The parameters X and Y hide the fixture's pixel-to-map functions of the same names,
        // hence the qualified calls.
        TMapPointText::Create(object, MapViewTest::X(X), MapViewTest::Y(Y), 0, Text);
        object->SetFlags(object->Flags() | Flags);
        return Styled(object, [Escapement](TMapObjectStyle &S) {
            S.stFontHeight = 9;
            S.stFontUnits = fuFontFixed;
            S.stFontColor = 0x800000;
            S.stFontEscapement = Escapement;
        });
    }
    bool SavedMetric = false;
    // Invalidates before drawing, because the tests change styles, flags and view fields directly
    // and the bitmap has to show their latest state.
    QImage Picture()
    {
        View->InvalidateMap();
        return View->DrawToUserBitmap();
    }
};

TEST_F(MapViewPictures, EveryObjectTypeInItsStyles)
{
    // Row 1: the eight brush fills.
    for (int f = 0; f < 8; ++f)
        Styled(PixelShape(Lower, 1, {{10 + f * 48, 10}, {50 + f * 48, 10}, {50 + f * 48, 50}, {10 + f * 48, 50}}),
               [f](TMapObjectStyle &S) {
                   // The loop number is used as the enum value, so the squares follow the enum's
                   // order. Each is 40 pixels wide at a step of 48, the last running from 346 to
                   // 386.
                   S.stFillStyle = TMapObjectFillStyle(f);
                   S.stFillColor = 0x008000;
               });
    // Row 2: character fills (opaque and transparent) and picture fills (solid), then lines in the five styles
    // and three widths.
    const int hatch = M->GetFontID(MapGlyphs::HatchFontName);
    // The picture fill receives the same font and character settings as the two character fills.
    for (const auto &[x, fill] : {std::pair{10, mfChar}, {60, mfTransparentChar}, {110, mfBitmapTile}}) {
        Styled(PixelShape(Lower, 1, {{x, 60}, {x + 40, 60}, {x + 40, 100}, {x, 100}}), [&](TMapObjectStyle &S) {
            S.stFillStyle = fill;
            S.stFontID = hatch;
            S.stFillChar = u'C';
            S.stFontUnits = fuFontFixed;
            S.stFontHeight = 9;
            S.stFontColor = 0x0000C0;
            S.stFillColor = 0xC0FFFF;
        });
    }
    // Nine pixels apart, from y = 62 to y = 98, which keeps the five lines level with the 40-pixel
    // squares beside them.
    for (int l = 0; l < 5; ++l)
        Styled(PixelShape(Lower, 2, {{170, 62 + l * 9}, {260, 62 + l * 9}}), [l](TMapObjectStyle &S) {
            S.stLineStyle = l;
            S.stLineColor = 0xC00000;
        });
    // The width also sets the position: widths 1, 2 and 3 start at x = 295, 320 and 345.
    for (int w = 1; w <= 3; ++w)
        Styled(PixelShape(Lower, 2, {{270 + w * 25, 60}, {290 + w * 25, 100}}),
               [w](TMapObjectStyle &S) { S.stLineWidth = w; });
    // Row 3: standard points (filled and hollow), a fixed circle, symbols, circles with their centres, rectangles.
    M->DrawCircleCentres = true;
    // An empty change keeps the base style, whose solid fill makes this the filled point; the next
    // one clears the fill.
    Styled(PixelShape(Lower, 3, {{20, 130}}), [](TMapObjectStyle &) {});
    Styled(PixelShape(Lower, 3, {{45, 130}}), [](TMapObjectStyle &S) { S.stFillStyle = mfClear; });
    // For a point the font fields carry other meanings than for text: the escapement holds the
    // kind of point and the orientation its size in tenths of a millimetre.
    Styled(PixelShape(Lower, 3, {{75, 130}}), [](TMapObjectStyle &S) {
        S.stFontEscapement = ptFixedCircle;
        S.stFontOrientation = 30; // 3 mm
        S.stFillColor = 0x0080FF;
    });
    // Takes its colour and size as arguments and is not passed through Styled.
    TMapObject::CreateSymbol(Lower, X(110), Y(130), 0, QLatin1Char('T'), 0xFF0000, 14, fuFontFixed, QString(), 0, 0,
                             fuFontFixed);
    Styled(PixelShape(Lower, 4, {{130, 115}, {160, 145}}), [](TMapObjectStyle &S) { S.stFillStyle = mfCross; });
    Styled(PixelShape(Lower, 4, {{170, 115}, {200, 145}}), [hatch](TMapObjectStyle &S) {
        S.stFillStyle = mfChar;
        S.stFontID = hatch;
        S.stFillChar = u'C';
        S.stFontUnits = fuFontFixed;
        S.stFontHeight = 8;
    });
    Styled(PixelShape(Lower, 11, {{210, 115}, {250, 145}}), [](TMapObjectStyle &S) { S.stFillStyle = mfVertical; });
    Styled(PixelShape(Lower, 11, {{260, 115}, {300, 145}}), [](TMapObjectStyle &S) { S.stFillStyle = mfClear; });
    // Row 4: labels flat, with the vertical-centre and offset flags, turned 45 and 90 degrees; a note cut short.
    Text(6, 10, 175, QStringLiteral("Flat"), 0);
    Text(6, 60, 175, QStringLiteral("Centred"), 0, ofLabelCenterVertical);
    Text(6, 130, 175, QStringLiteral("Offset"), 0, ofLabelOffset);
    Text(6, 230, 200, QStringLiteral("Turned 45"), 450);
    Text(6, 300, 230, QStringLiteral("Upright"), 900, ofLabelCenterVertical);
    TMapObject *note = Text(7, 20, 220, QStringLiteral("Spray the northern paddocks in spring before the rain"), 0);
    // A second, empty text point gives the note its opposite corner. The box is then 100 by 35
    // pixels, too small for the sentence.
    TMapPointText::Create(note, X(120), Y(255), 0, QString());
    EXPECT_TRUE(MatchesControl(Picture(), QStringLiteral("mapview-styles.png"), 0.01));
}

TEST_F(MapViewPictures, HighlightingAndDiagnostics)
{
    // Clear squares of 40 pixels, so that highlighting can be told from an ordinary fill.
    const auto square = [&](TMapLayer *Layer, int X, int Y) {
        return Styled(PixelShape(Layer, 1, {{X, Y}, {X + 40, Y}, {X + 40, Y + 40}, {X, Y + 40}}),
                      [](TMapObjectStyle &S) { S.stFillStyle = mfClear; });
    };
    // Choose mode: the candidates in the first colour, a cropped one in the second.
    TMapObject *candidate = square(Lower, 10, 10);
    TMapObject *cropped = square(Lower, 60, 10);
    cropped->SetFlags(cropped->Flags() | ofSelectedColor_CroppedArea);
    // In neither list, so it shows how an object that is no candidate looks beside the two that
    // are.
    square(Lower, 110, 10);
    View->ChooseObjectIDs = {candidate->GetID(), cropped->GetID()};
    View->Edit()->SetEditMode(emChooseObject);
    EXPECT_TRUE(MatchesControl(Picture(), QStringLiteral("mapview-choose.png"), 0.01));
    // Choose mode must end before the second picture. The three squares above stay on Lower and
    // are drawn in that picture as well.
    View->Edit()->SetEditMode(emSelectObject);

    // Selectable objects in two colours, a selected polygon red, a polygon being drawn in outline, snap points.
    TMapObject *paddock = square(Upper, 10, 80);
    TMapObject *uncropped = square(Upper, 60, 80);
    uncropped->SetFlags(uncropped->Flags() | ofSelectableColor_PaddockOrUnCroppedArea);
    View->SelectableObjects = {paddock, uncropped};
    View->SetSelectable(true);
    // Assigned again after SetSelectable() so that the list in force is this one, whatever that
    // call did to it.
    View->SelectableObjects = {paddock, uncropped};
    TMapObject *selected = square(Upper, 110, 80);
    TMapObject *drawing = Styled(PixelShape(Upper, 1, {{170, 80}, {230, 80}, {200, 130}}),
                                 [](TMapObjectStyle &S) { S.stFillStyle = mfSolid; });
    // The layer and mode are set before the active object and the selection, so that neither is
    // assigned ahead of a mode change.
    View->Edit()->SetActiveLayer(Upper);
    View->Edit()->SetEditMode(emCreateObject);
    View->Edit()->SetActiveObject(drawing);
    View->Edit()->Selection = {selected};
    // Confirms that the editing state held. Without it the picture would differ for a reason the
    // image comparison could not tell.
    ASSERT_EQ(View->Edit()->ActiveObject(), drawing);
    ASSERT_EQ(View->Edit()->EditMode(), emCreateObject);
    View->SnapStyle = ssSnapToVisiblePoints;
    View->SnapToleranceX = View->SnapToleranceY = 3;
    // The diagnostics: object IDs, bounding rectangles, the coordinate line; the restricted area hatched.
    M->DrawObjectID = true;
    M->DrawBoundingRects = true;
    M->DrawCoordInfo = true;
    // The sides are given as west, north, east, south, here converted from a rectangle 300 by 200
    // pixels at the window's corner.
    Farm->RestrictRect = {X(0), Y(0), X(300), Y(200)};
    Farm->SetFlags(Farm->Flags() | mfRestricted);
    View->ShadeRestricted = true;
    EXPECT_TRUE(MatchesControl(Picture(), QStringLiteral("mapview-highlight.png"), 0.01));
    // The tear-down of this class resets only M's flags and the metric flag, so the farm, the
    // editor and the view are put back here.
    Farm->SetFlags(Farm->Flags() & ~mfRestricted);
    View->Edit()->SetEditMode(emSelectObject);
    View->Edit()->Selection.clear();
    View->SetSelectable(false);
}

TEST_F(MapViewPictures, GridsInGridAndGeographicViews)
{
    ConfigFiler::SetConfigDatabase(2, DataAlias);
    ConfigFiler::SetConfigInteger(2, QStringLiteral("MA_GridSystem"), 8);
    gMetric = true;
    View->ShowGrid = true;
    View->ForceLinearProjection = false;
    // The first two windows are a few hundredths of a degree wide and must get the local grid of
    // their place, MGA94 near 150.5 east and NZTM near 172 east. The 2.4-degree windows must stay
    // geographic. The last two rows differ only in the grid type.
    const struct {
        const char *Name;
        double West, North, East, South;
        int GridSetting;
        TMapGridType Type;
        TMapCoordSystem Projection;
    } cases[] = {
        {"mapview-grid-mga.png", 150.5, -30, 150.53, -30.02, 8, gtFullLines, mcMGA94},
        {"mapview-grid-nztm.png", 172, -40, 172.05, -40.04, 8, gtCrosses, mcNZTM},
        {"mapview-grid-wgs84.png", 150, -30, 152.4, -31.8, 8, gtNone, mcWGS84},
        {"mapview-grid-wgs84-lines.png", 150, -30, 152.4, -31.8, 8, gtFullLines, mcWGS84},
    };
    for (const auto &c : cases) {
        ConfigFiler::SetConfigInteger(2, QStringLiteral("MA_GridSystem"), c.GridSetting);
        View->GridType = c.Type;
        // Asserted because a refused window would leave the previous one in force and make the
        // remaining checks meaningless.
        ASSERT_TRUE(View->SetMapWindow(c.West, c.North, c.East, c.South));
        // The projection is never set here; it has to follow from the window, with the linear one
        // not forced.
        ASSERT_EQ(View->Projection()->GetCoordSystem(), c.Projection) << c.Name;
        // A field in the middle of the window under the grid.
        const TMapRect w = View->MapWindow();
        // Measured from the window the view reports, not from the row's figures. A quarter is left
        // free on each side.
        const double dx = (w.East - w.West) / 4, dy = (w.North - w.South) / 4;
        // Shape takes map coordinates, unlike PixelShape. Fields from earlier passes remain on
        // Lower, so a window that overlaps an earlier one also contains its field, and the order
        // of the rows matters.
        Styled(Shape(Lower, 1, {{w.West + dx, w.North - dy}, {w.East - dx, w.North - dy}, {w.East - dx, w.South + dy}}),
               [](TMapObjectStyle &S) { S.stFillColor = 0xC0E0C0; });
        EXPECT_TRUE(MatchesControl(Picture(), QString::fromLatin1(c.Name), 0.01)) << c.Name;
    }
}

} // namespace
