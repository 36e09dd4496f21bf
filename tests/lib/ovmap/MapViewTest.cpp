// The view control, its window and zoom, and hit testing.

#include "lib/ovdata/ConfigFiler.h"
#include "tests/lib/ovmap/MapViewFixture.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QToolButton>

using namespace MapViewFixture;

namespace {

// Keeps the windows the view asks for, before the projection fits them to the viewport.
class TRecordingProjection : public TMapLinear {
public:
    void SetMapWindow(TMapCoordSystem System, double &Left, double &Top, double &Right, double &Bottom, int DevLeft,
                      int DevTop, int DevRight, int DevBottom) override
    {
        Asked.push_back({Left, Top, Right, Bottom});
        TMapLinear::SetMapWindow(System, Left, Top, Right, Bottom, DevLeft, DevTop, DevRight, DevBottom);
    }
    std::vector<TMapRect> Asked;
};

QWidget *ToolBar(std::initializer_list<int> Tags)
{
    auto *bar = new QWidget;
    auto *layout = new QHBoxLayout(bar);
    for (int tag : Tags) {
        auto *button = new QToolButton(bar);
        button->setCheckable(true);
        button->setEnabled(false);
        button->setProperty("Tag", tag);
        layout->addWidget(button);
    }
    return bar;
}

QToolButton *Button(QWidget *Bar, int Tag)
{
    for (QToolButton *button : Bar->findChildren<QToolButton *>())
        if (button->property("Tag").toInt() == Tag)
            return button;
    return nullptr;
}

using MapView = MapViewTest;

// ---- View control -------------------------------------------------------------------------------------------

TEST_F(MapView, CreationDefaultsAndTheRegistryOfLiveViews)
{
    TMapView fresh;
    EXPECT_EQ(fresh.Edit()->EditMode(), emNone);
    EXPECT_EQ(fresh.Edit()->ObjectType(), 1);
    EXPECT_EQ(fresh.CoordSystem(), mcNone);
    EXPECT_EQ(fresh.SnapStyle, ssNone);
    EXPECT_EQ(fresh.SnapMode(), smFine);
    EXPECT_EQ(fresh.SnapToleranceX, 0);
    EXPECT_TRUE(fresh.SnapShowPoints());
    EXPECT_EQ(fresh.GridType, gtCrosses);
    EXPECT_EQ(fresh.ViewType, vtUserView);
    EXPECT_EQ(fresh.TextZoom, 1.0);
    EXPECT_EQ(fresh.ViewOptions, voShowWaitCursorOnDraw);
    EXPECT_TRUE(fresh.DoubleBuffer());
    EXPECT_EQ(fresh.HighlightColour, QColor(Qt::red));
    EXPECT_FALSE(fresh.GetReadOnly());
    EXPECT_EQ(fresh.Projection()->GetCoordSystem(), mcWGS84); // the linear projection
    EXPECT_FALSE(fresh.SetMapWindow(0, 1, 1, 0)) << "no coordinate system yet";

    // Creation order; a search gives IDs to the views it asks on the way.
    ASSERT_EQ(ViewManager::View(ViewManager::Count() - 2), View.get());
    ASSERT_EQ(ViewManager::View(ViewManager::Count() - 1), &fresh);
    const int id = fresh.GetViewID();
    View->SetViewID(0);
    EXPECT_EQ(GetMapViewByID(id), &fresh);
    EXPECT_NE(View->GetViewID(), 0);
    EXPECT_EQ(GetMapViewByID(-5), nullptr);
}

TEST_F(MapView, MapsAndTheVisibleLayerListPushedToAndFetchedFromTheModel)
{
    ASSERT_EQ(View->VisibleLayerCount(), 2);
    EXPECT_EQ(View->GetVisibleLayer(0)->Layer, Lower);
    EXPECT_EQ(View->TopmostVisibleLayer(), Upper);

    // Adding a shown map again: no fetch, no change of system.
    TMap *paper = NewMap(mcLoMetric, QStringLiteral("Paper"));
    View->AddMap(paper);
    View->MoveLayerToLastOfGroup(Lower);
    View->AddMap(Farm);
    EXPECT_EQ(View->CoordSystem(), mcLoMetric);
    EXPECT_EQ(View->GetVisibleLayer(1)->Layer, Lower);
    EXPECT_EQ(Farm->Groups().GetLayerGroup(0)->Layers().GetLayer(0), Upper) << "the model follows the list";
    View->RemoveMap(paper);
    EXPECT_EQ(View->Maps().Count(), 1);

    // An entry shown off hides its layer; an empty list hides every layer.
    View->AddVisibleLayer(Upper, false);
    View->ApplyVisibleLayersToMaps();
    EXPECT_FALSE(Upper->GetVisible());
    EXPECT_TRUE(Lower->GetVisible());
    EXPECT_FALSE(View->LayerVisible(Upper));
    EXPECT_EQ(View->TopmostVisibleLayer(), Lower);
    View->ClearVisibleLayers();
    View->ApplyVisibleLayersToMaps();
    EXPECT_FALSE(Lower->GetVisible());
    EXPECT_FALSE(Upper->GetVisible());

    // Fetching rebuilds the list in the model's order with the layers' own flags.
    Lower->SetVisible(true);
    View->FetchVisibleLayersFromMap(nullptr);
    ASSERT_EQ(View->VisibleLayerCount(), 2);
    EXPECT_EQ(View->GetVisibleLayer(0)->Layer, Upper);
    EXPECT_TRUE(View->GetVisibleLayer(1)->Shown);
    EXPECT_FALSE(View->GetVisibleLayer(0)->Shown);

    // A layer the model frees leaves the list.
    Upper->Delete();
    EXPECT_EQ(View->VisibleLayerCount(), 1);
    View->ApplyVisibleLayersToMaps();
    EXPECT_EQ(View->VisibleLayerIndexOf(Lower), 0);

    TMapView empty;
    EXPECT_EQ(TestSupport::MessageOf([&] { empty.FetchVisibleLayersFromMap(nullptr); }),
              QStringLiteral("No map set in FVLFM"));
    EXPECT_EQ(TestSupport::MessageOf([&] { empty.AddVisibleLayer(nullptr, true); }), QStringLiteral("AVL"));
}

TEST_F(MapView, LayerMovesRaiseTheLayersNoticeAlsoWhenNothingMoves)
{
    View->MoveLayerToFirstOfGroup(Lower);
    EXPECT_EQ(View->GetVisibleLayer(0)->Layer, Lower);
    EXPECT_EQ(TakeLog(), QStringList{QStringLiteral("LayersChanged")});
    View->MoveLayerToFirstOfGroup(Upper);
    EXPECT_EQ(View->GetVisibleLayer(0)->Layer, Upper);
    EXPECT_EQ(Farm->Groups().GetLayerGroup(0)->Layers().GetLayer(0), Upper);
    EXPECT_EQ(TakeLog(), QStringList{QStringLiteral("LayersChanged")});
}

TEST_F(MapView, WorkAndLegendLayersAreMadeOnceWithFreeNames)
{
    NewLayer(Farm, QStringLiteral("/$Work_Layer"));
    TMapLayer *work = View->GetWorkLayer();
    EXPECT_EQ(work->Description(), QStringLiteral("/$Work_Layer (2)"));
    EXPECT_TRUE(work->Flags() & lfSystemWork);
    EXPECT_TRUE(work->GetVisible());
    EXPECT_EQ(work->DefaultStyle.stFillStyle, mfCross);
    EXPECT_EQ(work->DefaultStyle.stFillColor, 0xC0C0C0);
    EXPECT_EQ(View->GetWorkLayer(), work);
    EXPECT_EQ(work->Map()->CoordSystem, mcWGS84);
    EXPECT_GE(View->Maps().IndexOf(work->Map()), 0);
    EXPECT_EQ(View->GetDefaultMap(), Farm);

    M->SetNow(45000.5);
    TMapLayer *legend = View->GetLegendLayer();
    EXPECT_EQ(legend->Description(), QStringLiteral("/$Legend_Layer 12:00:00"));
    EXPECT_FALSE(legend->Flags() & (lfVisible | lfEditable));
    EXPECT_EQ(View->GetLegendLayer(), legend);
}

TEST_F(MapView, BatchedRedrawNestsAndSavingWithoutChangesAsksNothing)
{
    View->BeginUpdate();
    View->BeginUpdate();
    View->EndUpdate();
    EXPECT_TRUE(View->GetDrawing());
    View->EndUpdate();
    EXPECT_FALSE(View->GetDrawing());

    Farm->SaveToFile();
    ASSERT_FALSE(View->GetModified());
    EXPECT_EQ(View->SaveChanges(), TAppAnswer::Yes);
    EXPECT_TRUE(Hooks.Questions.isEmpty());
    PixelShape(Lower, 1, {{10, 10}, {50, 10}, {50, 50}});
    Hooks.Answers << TAppAnswer::Cancel;
    EXPECT_EQ(View->SaveChanges(), TAppAnswer::Cancel);
    EXPECT_EQ(Hooks.Questions, QStringList{QStringLiteral("Save changes?")});
    EXPECT_TRUE(View->GetModified());
}

TEST_F(MapView, ToolbarsFollowTheEditModeByTag)
{
    std::unique_ptr<QWidget> bar(ToolBar({5, 99, 100, 101, 102, 103, 104, 105}));
    std::unique_ptr<QWidget> objects(ToolBar({2001, 2002, 2004, 2011}));
    View->AddEditToolbar(bar.get());
    View->AddEditToolbar(bar.get());
    EXPECT_EQ(View->GetEditToolBarCount(), 1);
    EXPECT_TRUE(Button(bar.get(), 99)->isEnabled());
    EXPECT_FALSE(Button(bar.get(), 105)->isEnabled()) << "the measure button is never enabled by the view";
    View->EditMode(emSelectObject, Lower, 1);
    EXPECT_TRUE(Button(bar.get(), 99)->isChecked());
    View->Edit()->SetEditMode(emDragMap);
    EXPECT_TRUE(Button(bar.get(), 5)->isChecked());
    EXPECT_FALSE(Button(bar.get(), 99)->isChecked());
    View->Edit()->SetEditMode(emCreateObject);
    EXPECT_TRUE(Button(bar.get(), 103)->isChecked());

    View->SetObjectsToolbar(objects.get());
    View->Edit()->SetObjectType(4);
    EXPECT_TRUE(Button(objects.get(), 2004)->isChecked());
    EXPECT_EQ(View->GetObjectBarSelection(), 4);
    View->Edit()->SetObjectType(6); // no Label button: Polygon
    EXPECT_EQ(View->Edit()->ObjectType(), 1);
    EXPECT_TRUE(Button(objects.get(), 2001)->isChecked());
    Button(objects.get(), 2001)->setChecked(false);
    EXPECT_EQ(TestSupport::MessageOf([&] { View->GetObjectBarSelection(); }),
              QStringLiteral("Unknown object type selected."));
    EXPECT_EQ(TestSupport::MessageOf([&] { TMapView::GetObjectBarSelectionEx(nullptr); }),
              QStringLiteral("No Object bar to get default object type..."));
    View->RemoveToolBar(bar.get());
    EXPECT_EQ(View->GetEditToolBarCount(), 0);
}

TEST_F(MapView, AnObjectThatCannotBeDrawnIsLeftOutAndThePaintGoesOn)
{
    PixelShape(Lower, 99, {{100, 100}, {120, 120}}); // a kind drawn by the host
    PixelShape(Lower, 99, {{130, 100}, {150, 120}});
    int calls = 0;
    View->OnDrawObject = [&](TMapView *, QPainter *, TMapObject *) {
        ++calls;
        throw Exception(QStringLiteral("no arrow"));
    };
    TakeLog();
    View->InvalidateMap();
    Box()->repaint();
    EXPECT_EQ(calls, 2) << "the second object is drawn after the first failed";
    EXPECT_TRUE(TakeLog().isEmpty());
    View->OnDrawObject = nullptr;
    Box()->repaint();
    EXPECT_TRUE(TakeLog().isEmpty());
}

// ---- Window and zoom ----------------------------------------------------------------------------------------

TEST_F(MapView, TheWindowIsOrderedAndZoomCommandsMoveEverySide)
{
    TMap *page = NewMap(mcOneToOne, QStringLiteral("Plan"));
    TMapView plan;
    plan.resize(400, 300);
    plan.AddMap(page);
    auto *recording = new TRecordingProjection;
    plan.SetProjection(std::unique_ptr<TMapProjection>(recording));
    const auto asked = [&] { return recording->Asked.back(); };
    const auto expectAsked = [&](TMapRect R, const char *What) {
        EXPECT_NEAR(asked().West, R.West, 1e-9) << What;
        EXPECT_NEAR(asked().North, R.North, 1e-9) << What;
        EXPECT_NEAR(asked().East, R.East, 1e-9) << What;
        EXPECT_NEAR(asked().South, R.South, 1e-9) << What;
    };
    ASSERT_TRUE(plan.SetMapWindow(110, -10, -10, 110));
    expectAsked({-10, 110, 110, -10}, "ordered");

    const auto window = [&](double W, double N, double E, double S) {
        plan.SetMapWindow(W, N, E, S);
        // The projection fits the asked window to the viewport; the zoom starts from what it keeps.
        return plan.MapWindow();
    };
    TMapRect w = window(0, 50, 100, 0);
    plan.Zoom(20);
    const double cw = w.East - w.West, ch = w.North - w.South;
    expectAsked({w.West - cw * 0.2, w.North + ch * 0.2, w.East + cw * 0.2, w.South - ch * 0.2}, "zoom 20");

    struct Case {
        bool In, Ctrl, Shift;
        double Percent;
    };
    const Case zooms[] = {{true, false, false, -10}, {true, false, true, -25}, {true, true, true, -1},
                          {false, false, false, 20}, {false, false, true, 50}, {false, true, false, 2}};
    for (const Case &c : zooms) {
        w = window(0, 50, 100, 0);
        Keys.Ctrl = c.Ctrl;
        Keys.Shift = c.Shift;
        c.In ? plan.ZoomIn() : plan.ZoomOut();
        const double p = c.Percent / 100;
        const double width = w.East - w.West;
        EXPECT_NEAR(asked().East - asked().West, width * (1 + 2 * p), 1e-9) << c.Percent;
    }
    Keys = {};

    // A default zoom in then out does not come back: 0.8 × 1.4 = 1.12.
    w = window(0, 50, 100, 0);
    plan.ZoomIn();
    plan.ZoomOut();
    EXPECT_NEAR((plan.MapWindow().East - plan.MapWindow().West) / (w.East - w.West), 1.12, 1e-6);

    // An object of 200 × 100 asks for 240 × 120 about its centre; no zoom events for it.
    TMapObject *shed = Shape(NewLayer(page), 11, {{100, 300}, {300, 200}});
    int zoomEvents = 0;
    plan.BeforeZoom = [&](TMapView *) { ++zoomEvents; };
    plan.ZoomToObject(shed);
    expectAsked({80, 310, 320, 190}, "object");
    EXPECT_EQ(zoomEvents, 0);
    plan.SetMapWindowCentre(10, 20);
    EXPECT_EQ(zoomEvents, 1);
    EXPECT_EQ(TestSupport::MessageOf([&] { plan.PrintMap(QStringLiteral("Design")); }),
              QStringLiteral("PrintMap via Design Name not supported"));
}

TEST_F(MapView, TheProjectionFollowsTheGeographicWindow)
{
    View->ForceLinearProjection = false;
    ConfigFiler::SetConfigDatabase(2, DataAlias);
    struct Case {
        double West, North, East, South;
        int GridSetting; // 0: not set
        TMapCoordSystem Expected;
    };
    const Case cases[] = {
        {150, -30, 151, -30.75, 0, mcMGA94},  // about 96 km wide
        {150, -30, 152, -31.5, 0, mcWGS84},   // about 193 km: linear
        {150, -30, 151, -30.75, 10, mcUTM},   //
        {150, -30, 151, -30.75, 3, mcMGA94},  // any other setting
        {172, -40, 172.5, -40.4, 0, mcNZMG},  // New Zealand
        {172, -40, 172.5, -40.4, 8, mcNZTM},  //
        {172, -25, 172.5, -25.4, 0, mcMGA94}, // north of 30 degrees south
    };
    for (const Case &c : cases) {
        ConfigFiler::SetConfigInteger(2, QStringLiteral("MA_GridSystem"), c.GridSetting ? c.GridSetting : 8);
        if (c.Expected == mcNZMG)
            ConfigFiler::SetConfigInteger(2, QStringLiteral("MA_GridSystem"), 9);
        ASSERT_TRUE(View->SetMapWindow(c.West, c.North, c.East, c.South));
        EXPECT_EQ(View->Projection()->GetCoordSystem(), c.Expected) << c.West << " " << c.North << " " << c.East;
    }
    View->ForceLinearProjection = true;
    View->SetMapWindow(150, -30, 150.5, -30.3);
    EXPECT_EQ(View->Projection()->GetCoordSystem(), mcWGS84);

    // Past 180 degrees the window is shifted west with its width kept (a 10 × 7.5 degree window fits as is).
    View->SetMapWindow(175, -30, 185, -37.5);
    EXPECT_NEAR(View->MapWindow().East, 179.9, 1e-6);
    EXPECT_NEAR(View->MapWindow().West, 169.9, 1e-6);
    ConfigFiler::FinaliseConfigFiler();

    // A page has a plane of its own: the whole sheet, not the 180 by 90 units the linear plane keeps to.
    TMapView sheet;
    sheet.AddMap(NewMap(mcLoMetric, QStringLiteral("Sheet")));
    sheet.SetMapViewPort(0, 0, 400, 300);
    ASSERT_TRUE(sheet.SetMapWindow(0, 2970, 2100, 0));
    EXPECT_EQ(sheet.Projection()->GetCoordSystem(), mcLoMetric);
    EXPECT_NEAR(sheet.MapWindow().North - sheet.MapWindow().South, 2970, 1e-6);
    EXPECT_NEAR((sheet.MapWindow().West + sheet.MapWindow().East) / 2, 1050, 1e-6);
}

TEST_F(MapView, ConversionsGiveTheirSentinelsAndUnitsPerPixel)
{
    TPoint p;
    EXPECT_TRUE(View->MapLPtoDPBool(X(32767), Y(0), p));
    EXPECT_EQ(p.X, 32767);
    EXPECT_FALSE(View->MapLPtoDPBool(X(40000), Y(0), p));
    EXPECT_FALSE(View->MapLPtoDPBool(X(0), Y(-32768), p));
    TLogPoint lp;
    View->MapDPtoLP(100, 100, lp);
    EXPECT_NEAR(lp.X, 150.1, 1e-9);
    EXPECT_NEAR(lp.Y, -30.1, 1e-9);
    double width = 0, height = 0;
    MapCoords::MapRectDimensions(View->MapWindow(), mcWGS84, width, height);
    EXPECT_NEAR(View->GetUnitsPerPixelX(), width / 400, 1e-9);
    EXPECT_NEAR(View->GetUnitsPerPixelY(), height / 300, 1e-9);
    View->SetMapViewPort(0, 0, 0, 0);
    EXPECT_EQ(View->GetUnitsPerPixelX(), 0);
    View->MapLPtoDP(150, -30, p);
    EXPECT_EQ(p.X, std::numeric_limits<int>::max());
    EXPECT_FALSE(View->MapLPtoDPBool(150, -30, p));

    // A projection that cannot convert never reaches the caller.
    struct TBroken : TMapLinear {
        void MapLPtoDP(double, double, int &, int &) override { throw ECoordsError(QStringLiteral("scale")); }
        void MapDPtoLP(int, int, double &, double &) override { throw ECoordsError(QStringLiteral("scale")); }
    };
    View->SetProjection(std::make_unique<TBroken>());
    View->MapDPtoLP(10, 10, lp);
    EXPECT_EQ(lp.X, 2147483647.0);
    EXPECT_EQ(lp.Y, 2147483647.0);
    View->MapLPtoDP(150, -30, p);
    EXPECT_EQ(p.Y, std::numeric_limits<int>::max());
    EXPECT_FALSE(View->MapLPtoDPBool(150, -30, p));
}

TEST_F(MapView, ARestrictedViewClampsPerSideAndRefusesAScrollPastItsEdge)
{
    Farm->RestrictRect = {150.1, -30.05, 150.3, -30.2};
    View->SetRestrictedView(true);
    EXPECT_TRUE(View->HorzScrollBar()->isVisible());
    EXPECT_TRUE(View->GetRestrictedView());
    View->SetMapWindow(149, -29, 151, -31);
    const TMapRect w = View->MapWindow();
    EXPECT_GE(w.West, 150.1 - 1e-9);
    EXPECT_LE(w.East, 150.3 + 1e-9);
    EXPECT_LE(w.North, -30.05 + 1e-9);
    EXPECT_GE(w.South, -30.2 - 1e-9);
    EXPECT_TRUE(View->IsPointInMapRestriction({150.2, -30.1}));
    EXPECT_FALSE(View->IsPointInMapRestriction({150.35, -30.1}));

    // A window in the middle, half the restricted width: a scroll past the east edge is refused.
    View->SetMapWindow(150.15, -30.1, 150.25, -30.175);
    const TMapRect before = View->MapWindow();
    const int thumb = View->HorzScrollBar()->value();
    EXPECT_EQ(View->OnScrollbar(false, thumb + 5000), thumb);
    EXPECT_EQ(View->MapWindow().West, before.West);
    EXPECT_EQ(View->HorzScrollBar()->value(), thumb);
    EXPECT_EQ(View->OnScrollbar(false, thumb + 1000), thumb + 1000);
    EXPECT_NEAR(View->MapWindow().West, before.West + 0.02, 1e-9);
}

TEST_F(MapView, PointsToPolyDropsShortClosedPartsAndOutOfRangePoints)
{
    TMapObject *object = PixelShape(
        Lower, 1,
        {{10, 10}, {50, 10}, {50, 50}, {10, 50}, {20, 20}, {30, 20}, {60, 60}, {70, 60}, {70, 70}, {40000, 70}});
    object->Point(4)->SetFlags(pfBreak);
    object->Point(6)->SetFlags(pfBreak);
    std::vector<QPoint> points;
    std::vector<int> sizes;
    int parts = 0, count = 0;
    View->PointsToPoly(object, points, parts, sizes, count);
    EXPECT_EQ(parts, 2);
    EXPECT_EQ(sizes, (std::vector<int>{4, 3}));
    EXPECT_EQ(count, 7);
    EXPECT_EQ(points[4], QPoint(60, 60));
}

// ---- Hit testing ----------------------------------------------------------------------------------------------

TEST_F(MapView, VertexSnapUsesTheCheapDistanceAndNeverTheActiveObject)
{
    PixelShape(Lower, 2, {{100, 100}, {200, 100}});
    View->SnapStyle = ssSnapToVisiblePoints;
    View->SetSnapMode(smFine); // 5 and 5: limit 7.07
    View->Edit()->SetActiveLayer(Upper);
    View->EditMode(emCreateObject, Upper, 2);
    struct Case {
        int DX, DY;
        bool Snapped;
    };
    for (const Case c : {Case{4, 4, false}, Case{3, 3, true}, Case{7, 0, true}, Case{8, 0, false}}) {
        TLogPoint lp;
        ASSERT_TRUE(View->InMapRect(100 - c.DX, 100 + c.DY, lp));
        EXPECT_EQ(lp.X == X(100) && lp.Y == Y(100), c.Snapped) << c.DX << "," << c.DY;
    }
    TMapObject *own = PixelShape(Upper, 2, {{300, 200}, {301, 250}});
    View->Edit()->SetActiveObject(own);
    TLogPoint lp;
    View->InMapRect(302, 202, lp);
    EXPECT_NEAR(lp.X, X(302), 1e-9);
    TLogPoint outside;
    EXPECT_FALSE(View->InMapRect(400, 10, outside));
    EXPECT_FALSE(View->InMapRect(-1, 10, outside));
}

TEST_F(MapView, GridSnapMovesToTheNextGridLine)
{
    TMap *page = NewMap(mcLoMetric, QStringLiteral("Page"));
    TMapView plan;
    plan.resize(400, 300);
    plan.AddMap(page);
    plan.SetProjection(std::make_unique<TMapMetric>());
    plan.SetMapViewPort(0, 0, 400, 300);
    plan.SetMapWindow(-200, 150, 200, -150);
    TMapLayer *frames = NewLayer(page, QStringLiteral("Frames"));
    Shape(frames, 11, {{-100, 100}, {100, -100}});
    plan.SnapStyle = ssSnapToLogCoords;
    plan.SnapToleranceX = plan.SnapToleranceY = 50;
    plan.Edit()->SetActiveLayer(frames);
    plan.EditMode(emCreateObject, frames, 11);
    const std::pair<int, double> cases[] = {{320, 150}, {350, 200}, {170, 0}, {200, 50}};
    for (const auto &[pixel, snapped] : cases) {
        TLogPoint lp;
        ASSERT_TRUE(plan.InMapRect(pixel, 150, lp));
        EXPECT_DOUBLE_EQ(lp.X, snapped) << pixel;
    }
    plan.EditMode(emSelectObject, frames, 11);
    TLogPoint lp;
    plan.InMapRect(320, 150, lp);
    EXPECT_DOUBLE_EQ(lp.X, 120) << "no snapping outside the drawing tools";
}

TEST_F(MapView, HitsComeTopmostFirstFromEditableLayersAndOverlapsGoToThePicker)
{
    TMapObject *low = PixelShape(Lower, 1, {{50, 50}, {150, 50}, {150, 150}, {50, 150}});
    TMapObject *high = PixelShape(Upper, 11, {{100, 100}, {200, 200}});
    EXPECT_EQ(View->GetObjectsAtPt(nullptr, nullptr, 120, 120), (QList<TMapObject *>{high, low}));
    EXPECT_EQ(View->GetObjectsAtPt(Lower, nullptr, 120, 120), QList<TMapObject *>{low});
    EXPECT_EQ(View->GetObjectsAtPt(nullptr, high, 120, 120), QList<TMapObject *>{high});
    EXPECT_EQ(View->GetObjectAtPt(nullptr, nullptr, 60, 60), low);

    QList<TMapObject *> offered;
    MapViewDialogs().UserPickObject = [&](const QList<TMapObject *> &Objects) {
        offered = Objects;
        return static_cast<TMapObject *>(nullptr); // cancelled
    };
    EXPECT_EQ(View->GetObjectAtPt(nullptr, nullptr, 120, 120), nullptr);
    EXPECT_EQ(offered.size(), 2);

    Upper->SetFlags(Upper->Flags() & ~lfEditable);
    EXPECT_EQ(View->GetObjectsAtPt(nullptr, nullptr, 120, 120), QList<TMapObject *>{low});
    View->AddVisibleLayer(Lower, false);
    EXPECT_TRUE(View->GetObjectsAtPt(nullptr, nullptr, 120, 120).isEmpty());

    // The redraw region of a point: its 13-pixel square widened by 9 on each side.
    TMapObject *gate = PixelShape(Lower, 3, {{300, 200}});
    QRegion region;
    View->AddObjectToRgn(region, gate);
    EXPECT_EQ(region.boundingRect(), QRect(285, 185, 31, 31));
}

TEST_F(MapView, VertexPicksAreHalfOpenAndLinesAreHitBySampledSegmentPoints)
{
    TMapObject *fence = PixelShape(Lower, 2, {{100, 100}, {250, 100}});
    EXPECT_EQ(View->GetPointAtPt(fence, 108, 100), fence->Point(0));
    EXPECT_EQ(View->GetPointAtPt(fence, 109, 100), nullptr);
    EXPECT_EQ(View->GetPointAtPt(fence, 91, 91), fence->Point(0));
    EXPECT_EQ(View->GetPointAtPt(fence, 90, 100), nullptr);
    EXPECT_EQ(View->GetPointAtPt(nullptr, 0, 0), nullptr);

    // Samples every 10 pixels from 110 to 250: the first vertex itself is not one.
    EXPECT_FALSE(View->HitObject(fence, 100, 100));
    EXPECT_TRUE(View->HitObject(fence, 105, 100));
    EXPECT_TRUE(View->HitObject(fence, 180, 108));
    EXPECT_FALSE(View->HitObject(fence, 180, 110));

    // The closing segment of a polygon counts, that of a line does not.
    TMapObject *paddock = PixelShape(Lower, 1, {{100, 150}, {200, 150}, {200, 250}});
    TMapObject *track = PixelShape(Lower, 2, {{100, 150}, {200, 150}, {200, 250}});
    TLogPoint a, b;
    int index = -1;
    const TLogPoint nearClosing{X(148), Y(202)};
    EXPECT_LT(GetNearestPointsEx(paddock, nearClosing, a, View.get(), index, b), 6);
    EXPECT_EQ(index, 0);
    EXPECT_NEAR(a.X, X(200), 1e-9);
    EXPECT_GT(GetNearestPointDistance(track, nearClosing, View.get()), 40);
    EXPECT_EQ(TestSupport::MessageOf([&] { GetNearestPointDistance(nullptr, nearClosing, View.get()); }),
              QStringLiteral("No object passed to GetNearest"));
}

} // namespace
