// The drawing pass of the map view told as tables: which layers and objects are drawn (view-size limits,
// printing, change tracking, culling and loading, failing objects, aborting), the pens it picks, the segment
// limit, text magnification, the stretch of pictures and the grid spacing.

#include "tests/lib/ovmap/MapViewFixture.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

using namespace MapViewFixture;

namespace {

class MapViewDrawing : public MapViewTest {
protected:
    void SetUp() override
    {
        MapViewTest::SetUp();
        View->OnDrawObject = [this](TMapView *, QPainter *, TMapObject *Object) {
            Drawn << Names.value(Object);
            if (Object == Throwing)
                throw Exception(QStringLiteral("cannot draw"));
            if (Object == Aborting)
                View->AbortDrawing();
        };
    }
    // An object of a kind the pass hands to OnDrawObject, named for the log.
    TMapObject *Named(TMapLayer *Layer, const QString &Name, std::initializer_list<std::pair<int, int>> Pixels = {
                                                                {100, 100}, {120, 120}})
    {
        return Register(PixelShape(Layer, 99, Pixels), Name);
    }
    TMapObject *Register(TMapObject *Object, const QString &Name)
    {
        Names.insert(Object, Name);
        if (View->VisibleLayerIndexOf(Object->Layer()) < 0)
            View->AddVisibleLayer(Object->Layer(), true);
        return Object;
    }
    QStringList Draw()
    {
        Drawn.clear();
        View->DrawMaps();
        return Drawn;
    }
    QRgb Pixel(int X, int Y) const { return View->Bitmap().pixel(X, Y) & 0xFFFFFF; }

    QHash<TMapObject *, QString> Names;
    QStringList Drawn;
    TMapObject *Throwing = nullptr;
    TMapObject *Aborting = nullptr;
};

TEST_F(MapViewDrawing, LayerViewSizeLimitsCountOnlyWhenBothAreAboveOneEndsIncluded)
{
    Named(Lower, QStringLiteral("field"));
    double width = 0, height = 0;
    MapCoords::MapRectDimensions(View->MapWindow(), mcWGS84, width, height);
    ASSERT_GT(width, 30000);
    const struct {
        double Min, Max;
        bool Drawn;
    } cases[] = {
        {0, 5000, true},           // no limits: a minimum of 0 does not count
        {1, 5000, true},           // nor does 1
        {100, 5000, false},        // the window is wider than 5 km
        {100, width, true},        // the upper end is included
        {width, width * 2, true},  // and the lower one
        {width * 1.01, 1e9, false},
        {2, width * 0.99, false},
    };
    for (const auto &c : cases) {
        Lower->SetMinViewSize(c.Min);
        Lower->SetMaxViewSize(c.Max);
        EXPECT_EQ(Draw(), c.Drawn ? QStringList{QStringLiteral("field")} : QStringList()) << c.Min << " " << c.Max;
    }
}

TEST_F(MapViewDrawing, PrintingLeavesOutWorkLayersNotFlaggedToPrintAndUnprintedObjects)
{
    // Page coordinates are tenths of a millimetre: these objects lie near the bottom-left corner of the page.
    TMapLayer *work = NewLayer(Farm, QStringLiteral("Work"));
    work->SetFlags(work->Flags() | lfSystemWork);
    TMapLayer *printedWork = NewLayer(Farm, QStringLiteral("Printed work"));
    printedWork->SetFlags(printedWork->Flags() | lfSystemWork | lfSystemWorkPrint);
    const auto near = [&](TMapLayer *Layer, const QString &Name) {
        return Register(Shape(Layer, 99, {{100, 50}, {110, 60}}), Name);
    };
    near(Lower, QStringLiteral("paddock"));
    TMapObject *note = near(Lower, QStringLiteral("note"));
    note->SetFlags(note->Flags() | ofNotPrinted);
    near(work, QStringLiteral("work"));
    near(printedWork, QStringLiteral("printed work"));
    View->SetMapWindow(99, 61, 111, 49);
    EXPECT_EQ(Draw(), (QStringList{"paddock", "note", "work", "printed work"}));

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
    Drawn.clear();
    View->Print(&printer);
    EXPECT_EQ(Drawn, (QStringList{"paddock", "printed work"}));
}

TEST_F(MapViewDrawing, TrackedLayersShowTheObjectsCurrentAtTheDrawingDate)
{
    Farm->SaveToFile();
    Farm->CreateCheckpoint(QStringLiteral("Sowing"), 45001);
    Upper->SetFlags(Upper->Flags() | lfTrackChanges);
    // Dates as the store keeps them; 0 is no date.
    const auto dated = [&](TMapLayer *Layer, const QString &Name, TDateTime Created, TDateTime Expired) {
        TMapObject *object = Named(Layer, Name);
        object->CreateDate = Created;
        object->ExpiryDate = Expired;
    };
    dated(Upper, QStringLiteral("always"), 0, 0);
    dated(Upper, QStringLiteral("sown later"), 45010, 0);
    dated(Upper, QStringLiteral("ploughed out"), 0, 45005);
    dated(Lower, QStringLiteral("untracked"), 0, 45005); // a layer without tracking shows everything
    M->SetNow(45030);
    const struct {
        TDateTime Date;
        QStringList Drawn;
        bool ReadOnly;
    } cases[] = {
        {45000, {"untracked", "always", "ploughed out"}, true},
        {45005, {"untracked", "always", "ploughed out"}, true},
        {45007, {"untracked", "always"}, true},
        {45020, {"untracked", "always", "sown later"}, true},
        {-2, {"untracked", "always", "sown later"}, false}, // the present
        {0, {"untracked", "always", "sown later"}, false},  // not above 0 counts as the present
    };
    EXPECT_TRUE(View->GetTrackingChanges());
    EXPECT_EQ(View->GetLastCheckpointDate(), 45001);
    for (const auto &c : cases) {
        View->SetDrawingDate(c.Date);
        EXPECT_EQ(Draw(), c.Drawn) << c.Date;
        EXPECT_EQ(View->GetReadOnly(), c.ReadOnly) << c.Date;
    }
    // The read-only switch itself: set only for a date on or before the last checkpoint, kept by later dates.
    View->SetDrawingDate(45020);
    View->SetReadOnly(false);
    View->SetDrawingDate(45020);
    View->SetDrawingDate(-2);
    EXPECT_FALSE(View->GetReadOnly());
    View->SetDrawingDate(45001);
    View->SetDrawingDate(-2);
    EXPECT_FALSE(View->GetReadOnly()) << "the present makes the view editable again";

    // A report shows its objects whatever their dates.
    View->SetDrawingDate(45007);
    View->SetReporting(true);
    TMapReportObject entry;
    entry.MapObject = Upper->Objects().GetObject(1);
    entry.ObjectID = entry.MapObject->GetID();
    View->AddReportObject(entry);
    EXPECT_TRUE(Draw().contains(QStringLiteral("sown later")));
}

TEST_F(MapViewDrawing, TheDrawingDateIsShownBottomRightWhileTracking)
{
    Farm->SaveToFile();
    Upper->SetFlags(Upper->Flags() | lfTrackChanges);
    View->DrawMaps();
    const QRect corner(300, 280, 99, 19);
    const auto inked = [this](const QRect &R) {
        int n = 0;
        for (int y = R.top(); y <= R.bottom(); ++y)
            for (int x = R.left(); x <= R.right(); ++x)
                n += Pixel(x, y) != 0xFFFFFF;
        return n;
    };
    EXPECT_EQ(inked(corner), 0);
    View->SetDrawingDate(45000);
    View->DrawMaps();
    EXPECT_GT(inked(corner), 20);
}

TEST_F(MapViewDrawing, CheckpointHighlightingPaintsNewerObjectsRedTwoPixelsWide)
{
    Farm->SaveToFile();
    Farm->CreateCheckpoint(QStringLiteral("Sowing"), 45001);
    TMapObjectStyle blue;
    blue.stLineColor = 0xFF0000; // blue as a TColor
    blue.stLineWidth = 1;
    TMapObject *older = PixelShape(Lower, 2, {{20, 50}, {380, 50}});
    older->SetStyle(blue);
    older->CreateDate = 45000;
    TMapObject *newer = PixelShape(Lower, 2, {{20, 100}, {380, 100}});
    newer->SetStyle(blue);
    newer->CreateDate = 45002;
    View->AddVisibleLayer(Lower, true);
    const struct {
        int Options;
        QRgb Old, New, NewBelow;
    } cases[] = {
        {0, 0x0000FF, 0x0000FF, 0xFFFFFF},
        {voHighlightCheckpointObjects, 0x0000FF, 0xFF0000, 0xFF0000},
    };
    for (const auto &c : cases) {
        View->SetMapViewOptions(c.Options);
        View->DrawMaps();
        EXPECT_EQ(Pixel(200, 50), c.Old);
        EXPECT_EQ(Pixel(200, 100), c.New);
        // A 2-pixel pen covers the row next to the line as well.
        EXPECT_EQ(Pixel(200, 99) == 0xFF0000 || Pixel(200, 101) == 0xFF0000, c.NewBelow == 0xFF0000);
    }
}

TEST_F(MapViewDrawing, AFailingObjectLeavesTheRestOfItsLayerAndAbortingStopsThePass)
{
    Named(Lower, QStringLiteral("first"));
    Throwing = Named(Lower, QStringLiteral("second"));
    Named(Lower, QStringLiteral("third"));
    Named(Upper, QStringLiteral("upper"));
    EXPECT_EQ(Draw(), (QStringList{"first", "second", "third", "upper"}));
    Throwing = nullptr;
    Aborting = Lower->Objects().GetObject(1);
    EXPECT_EQ(Draw(), (QStringList{"first", "second"}));
    EXPECT_TRUE(View->DrawingAborted());
    Aborting = nullptr;
    EXPECT_EQ(Draw(), (QStringList{"first", "second", "third", "upper"})) << "the next pass clears the flag";
    // Painting keeps going too: nothing reaches Qt.
    Throwing = Lower->Objects().GetObject(0);
    View->InvalidateMap();
    TakeLog();
    Box()->repaint();
    EXPECT_TRUE(TakeLog().isEmpty());
}

TEST_F(MapViewDrawing, ObjectsOutsideTheRepaintedAreaAreCulled)
{
    Named(Lower, QStringLiteral("inside"), {{10, 10}, {30, 30}});
    Named(Lower, QStringLiteral("outside"), {{300, 200}, {320, 220}});
    View->SetDoubleBuffer(false);
    std::vector<QRect> areas;
    View->OnDrawObject = [&](TMapView *V, QPainter *, TMapObject *Object) {
        Drawn << Names.value(Object);
        areas.push_back(V->GetDrawCanvas()->clipBoundingRect().toAlignedRect());
    };
    Drawn.clear();
    Box()->repaint(0, 0, 50, 50);
    EXPECT_EQ(Drawn, QStringList{QStringLiteral("inside")});
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0], QRect(0, 0, 50, 50));
    View->SetDoubleBuffer(true);
}

TEST_F(MapViewDrawing, SegmentsBeyondTheDeviceLimitLeaveAGap)
{
    TMapObject *line = PixelShape(Lower, 2, {{-39700, 150}, {300, 150}, {300, 250}});
    TMapObjectStyle black;
    black.stLineColor = 0;
    black.stLineWidth = 1;
    line->SetStyle(black);
    View->AddVisibleLayer(Lower, true);
    View->DrawMaps();
    EXPECT_EQ(Pixel(200, 150), 0xFFFFFFu) << "40,000 pixels across: skipped";
    EXPECT_EQ(Pixel(300, 200), 0u) << "the next segment is drawn from where the pen moved";
}

TEST_F(MapViewDrawing, TextMagnificationStepsByAQuarterBetweenItsLimits)
{
    Named(Lower, QStringLiteral("field"));
    const struct {
        void (TMapView::*Step)();
        int Times;
        double Zoom;
    } cases[] = {
        {&TMapView::TextZoomIncrease, 1, 1.25}, {&TMapView::TextZoomIncrease, 20, 3.0},
        {&TMapView::TextZoomDecrease, 1, 2.75}, {&TMapView::TextZoomDecrease, 20, 0.25},
        {&TMapView::TextZoomReset, 1, 1.0},
    };
    for (const auto &c : cases) {
        for (int i = 0; i < c.Times; ++i)
            (View.get()->*c.Step)();
        EXPECT_DOUBLE_EQ(View->TextZoom, c.Zoom);
    }
    // A reset at 1.0 changes nothing and so draws nothing.
    Box()->repaint();
    Drawn.clear();
    View->TextZoomReset();
    Box()->repaint();
    EXPECT_TRUE(Drawn.isEmpty());
    View->TextZoomIncrease();
    Box()->repaint();
    EXPECT_EQ(Drawn, QStringList{QStringLiteral("field")});
}

TEST_F(MapViewDrawing, PicturesStretchOntoTheirRectangleClippedToTheWindow)
{
    // A window of 100 × 100 units on 200 × 200 pixels (half a unit a pixel); pictures of 50 × 50 pixels.
    const TMapRect window{0, 100, 100, 0};
    const QRect port(0, 0, 200, 200);
    const struct {
        TMapRect Rect;
        bool Drawn;
        QRect Source, Target;
    } cases[] = {
        // The picture covers the window: the middle of it, 4 units a picture pixel, moved back by the half pixel
        // cut and one source pixel wider.
        {{-50, 150, 150, -50}, true, QRect(12, 12, 26, 26), QRect(-4, -4, 208, 208)},
        // The picture inside the window: all of it, onto its own place.
        {{20, 80, 70, 30}, true, QRect(0, 0, 50, 50), QRect(40, 40, 100, 100)},
        // Half over the right edge: its left half.
        {{50, 80, 150, 30}, true, QRect(0, 0, 26, 50), QRect(100, 40, 104, 100)},
        // Off the window.
        {{150, 80, 250, 30}, false, QRect(), QRect()},
    };
    for (const auto &c : cases) {
        TBitmapStretch s;
        ASSERT_EQ(BitmapStretchRects(window, port, c.Rect, QSize(50, 50), s), c.Drawn) << c.Rect.West;
        if (!c.Drawn)
            continue;
        EXPECT_EQ(s.Source, c.Source) << c.Rect.West;
        EXPECT_EQ(s.Target, c.Target) << c.Rect.West;
    }
    EXPECT_FALSE(BitmapStretchRects(window, port, {20, 80, 70, 30}, QSize(0, 50), *std::make_unique<TBitmapStretch>()));
}

TEST_F(MapViewDrawing, ABitmapObjectWithoutPictureIsAFrameAndTransparencyShowsWhatIsBelow)
{
    View->SetMapWindow(150, -30, 150.4, -30.3);
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    picture.setPixel(0, 0, qRgb(255, 0, 255));
    QImage canvasImage(400, 300, QImage::Format_RGB32);
    canvasImage.fill(Qt::white);
    QPainter canvas(&canvasImage);
    const TMapRect rect{X(100), Y(100), X(140), Y(140)};
    View->DrawBitmapObject(&canvas, &picture, rect, true, qRgb(255, 0, 255));
    View->DrawBitmapObject(&canvas, nullptr, {X(200), Y(200), X(240), Y(240)}, false, 0);
    canvas.end();
    EXPECT_EQ(canvasImage.pixel(102, 102) & 0xFFFFFF, 0xFFFFFFu) << "the transparent colour";
    EXPECT_EQ(canvasImage.pixel(130, 130) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(canvasImage.pixel(200, 220) & 0xFFFFFF, 0u) << "the frame of a missing picture";
    EXPECT_EQ(canvasImage.pixel(220, 220) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(MapViewDrawing, GridSpacingIsARoundNumberFromTheLargerExtent)
{
    const struct {
        double Span;
        bool Metric;
        double Major, Minor;
    } cases[] = {
        {2300, true, 500, 100},                   // m = 23
        {2300, false, 304.8, 76.2},               // 7,546 ft: m = 75, 1,000 ft and 250 ft
        {0.5, true, 0.125, 0.05},                 // degrees: l = 1, m = 5
        {0.3, true, 0.0625, 0.05},                // m = 3: a sixteenth of l
        {4000, true, 500, 100},                   // m = 40
        {1000, true, 250, 50},                    // m = 10
        {1900, true, 500, 100},                   // m = 19
        {4900, true, 1000, 250},                  // m = 49
        {0.05, true, 0.0125, 0.005},              // l = 0.1 (truncation towards zero), m = 5
    };
    for (const auto &c : cases) {
        double major = 0, minor = 0;
        ASSERT_TRUE(GridSpacing(c.Span, c.Metric, major, minor)) << c.Span;
        EXPECT_NEAR(major, c.Major, 1e-9) << c.Span;
        EXPECT_NEAR(minor, c.Minor, 1e-9) << c.Span;
    }
    double major = 1, minor = 1;
    EXPECT_FALSE(GridSpacing(0, true, major, minor)) << "no extent, no grid";
    EXPECT_FALSE(GridSpacing(-5, true, major, minor));
    EXPECT_EQ(major, 0);
}

TEST_F(MapViewDrawing, AGridOverAWindowWithoutExtentIsNotDrawn)
{
    View->ShowGrid = true;
    for (const TMapGridType type : {gtFullLines, gtCrosses, gtNone}) {
        View->GridType = type;
        View->SetMapViewPort(0, 0, 0, 0);
        View->DrawMaps(); // returns: no spacing, no loop
        FitView();
        View->DrawMaps();
    }
    // Labels only: no line crosses the middle of the map.
    View->GridType = gtNone;
    View->DrawMaps();
    int inked = 0;
    for (int x = 120; x < 380; ++x)
        inked += Pixel(x, 150) != 0xFFFFFF;
    EXPECT_EQ(inked, 0);
    View->GridType = gtFullLines;
    View->DrawMaps();
    inked = 0;
    for (int x = 120; x < 380; ++x)
        inked += Pixel(x, 150) != 0xFFFFFF;
    EXPECT_GT(inked, 0);
}

// The farm map read back from its database: objects arrive without their vertices.
class MapViewLoading : public MapViewTest {
protected:
    void SetUp() override
    {
        MapViewTest::SetUp();
        View->RemoveMap(Farm);
        const TFarmMaps ids = BuildFarmMaps(1);
        M->Clear();
        Home = M->LoadMapID(ids.Farm);
        ASSERT_NE(Home, nullptr);
        View->AddMap(Home);
        View->SetMapViewPort(0, 0, 400, 300);
    }
    TMapObject *Find(const QString &Layer, int Type) const
    {
        for (TMapObject *object : Home->FindLayer(Layer)->Objects())
            if (object->ObjectType == Type)
                return object;
        return nullptr;
    }
    static bool Loaded(const TMapObject *Object) { return Object->Flags() & ofInMemory; }
    TMap *Home = nullptr;
};

TEST_F(MapViewLoading, ObjectsAreCulledBeforeTheirPointsAreReadAndManualLayersNeverLoad)
{
    // A window around the shed (150.006 .. 150.0065 east): the trough beside it lies outside.
    View->SetMapWindow(150.0059, -30.0059, 150.0067, -30.0067);
    const struct {
        const char *Layer;
        int Type;
        bool Loaded;
    } cases[] = {
        {"Marks", 11, true},  // the shed, in view
        {"Marks", 4, false},  // the trough, culled
        {"Fences", 2, false}, // the fence along the north edge
        {"Tanks", 5, true},   // a symbol is never culled by its bounds
    };
    // The layers' rows come first; each object's vertices are read when it is drawn.
    for (const char *name : {"Marks", "Fences", "Tanks"})
        Home->FindLayer(QString::fromLatin1(name))->ForceLoad();
    for (const auto &c : cases) {
        ASSERT_NE(Find(QString::fromLatin1(c.Layer), c.Type), nullptr) << c.Layer << " " << c.Type;
        ASSERT_FALSE(Loaded(Find(QString::fromLatin1(c.Layer), c.Type))) << c.Layer << " " << c.Type;
    }

    // The preload pass reads what lies in view and draws nothing.
    QImage before = View->Bitmap().copy();
    View->PreloadObjectsInView();
    EXPECT_EQ(View->Bitmap(), before);
    for (const auto &c : cases)
        EXPECT_EQ(Loaded(Find(QString::fromLatin1(c.Layer), c.Type)), c.Loaded) << c.Layer << " " << c.Type;

    // A manual-loading layer keeps its objects unread through a drawing pass.
    TMapLayer *fences = Home->FindLayer(QStringLiteral("Fences"));
    fences->SetFlags(fences->Flags() | lfManualLoading);
    View->SetMapWindow(149.999, -29.999, 150.01, -30.001);
    View->DrawMaps();
    EXPECT_FALSE(Loaded(Find(QStringLiteral("Fences"), 2)));
    EXPECT_TRUE(Loaded(Find(QStringLiteral("Marks"), 3))) << "the gate beside it is read";
}

} // namespace
