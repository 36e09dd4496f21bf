// The services beside drawing: object regions by type, viewable rectangles, the layer menu, deleting through
// the view (one object with its events, and the bulk delete for each answer), the circle statistics, the
// read-only, restriction and zone queries, and the hint at the mouse.

#include "tests/lib/ovmap/MapViewFixture.h"

#include "lib/ovmap/MapPolyAreasDlg.h"

#include <QCheckBox>
#include <QMenu>
#include <QTableWidget>
#include <QToolTip>

using namespace MapViewFixture;

namespace {

using MapViewServices = MapViewTest;

// A region's pixels as the rectangles it is made of, for a readable failure.
bool Covers(const QRegion &Region, std::initializer_list<QPoint> Points)
{
    // The first point outside decides the result. An empty list counts as covered.
    for (const QPoint &p : Points)
        if (!Region.contains(p))
            return false;
    return true;
}

TEST_F(MapViewServices, RegionsByObjectType)
{
    TMapObjectStyle plain;
    plain.stFontHeight = 12;
    plain.stFontUnits = fuFontFixed;
    // The cases hold functions, not objects, so a shape is made just before its region is asked
    // for. The points probe the outline: the circle has centre 120,120 and radius 20, so 120,102
    // is 18 away and inside, while 101,101 is about 27 away and outside, though within its box.
    // For the triangle, 45,45 lies beyond the slanted side.
    const struct {
        const char *Name;
        std::function<TMapObject *()> Make;
        std::vector<QPoint> Inside, Outside;
        bool Empty;
    } cases[] = {
        {"one-point polygon", [&] { return PixelShape(Lower, 1, {{10, 10}}); }, {}, {}, true},
        {"two-point polygon", [&] { return PixelShape(Lower, 1, {{10, 10}, {30, 20}}); },
         {{11, 11}, {28, 18}}, {{35, 15}, {20, 25}}, false},
        {"triangle", [&] { return PixelShape(Lower, 1, {{10, 10}, {50, 10}, {10, 50}}); },
         {{15, 15}}, {{45, 45}}, false},
        {"point", [&] { return PixelShape(Lower, 3, {{100, 100}}); },
         {{94, 94}, {106, 106}}, {{92, 100}, {108, 100}}, false},
        {"circle", [&] { return PixelShape(Lower, 4, {{100, 100}, {140, 140}}); },
         {{120, 120}, {120, 102}}, {{101, 101}, {139, 139}}, false},
        {"rectangle", [&] { return PixelShape(Lower, 11, {{100, 100}, {140, 120}}); },
         {{101, 101}, {138, 118}}, {{150, 110}}, false},
        {"rectangle of three points", [&] { return PixelShape(Lower, 11, {{100, 100}, {140, 120}, {150, 150}}); },
         {}, {}, true},
        {"line", [&] { return PixelShape(Lower, 2, {{10, 10}, {100, 10}}); }, {}, {}, true},
    };
    for (const auto &c : cases) {
        TMapObject *object = c.Make();
        const QRegion region = View->GetObjectRgn(object);
        EXPECT_EQ(region.isEmpty(), c.Empty) << c.Name;
        for (const QPoint &p : c.Inside)
            EXPECT_TRUE(region.contains(p)) << c.Name << " " << p.x() << "," << p.y();
        for (const QPoint &p : c.Outside)
            EXPECT_FALSE(region.contains(p)) << c.Name << " " << p.x() << "," << p.y();
        // The rectangle has to agree with the region's bounds, and an object without a region
        // gives an empty rectangle at the origin.
        EXPECT_EQ(View->GetObjectRect(object), c.Empty ? QRect(0, 0, 0, 0) : region.boundingRect()) << c.Name;
    }

    // A line has a region only when the host supplies one.
    TMapObject *line = PixelShape(Lower, 2, {{10, 10}, {100, 10}});
    // The host's path covers rows 8 to 12, so the line's own row 10 lies within it.
    View->OnGetObjectRgn = [](TMapView *, TMapObject *, QPainterPath &Path) { Path.addRect(QRect(10, 8, 90, 5)); };
    EXPECT_TRUE(View->GetObjectRgn(line).contains(QPoint(50, 10)));
    View->OnGetObjectRgn = nullptr;

    // Two parts: a field with a dam cut out of it (alternate filling).
    auto *ring = new TMapObject(Lower, 1);
    for (const auto &[x, y] : {std::pair{200, 100}, {300, 100}, {300, 200}, {200, 200}})
        TMapPoint::Create(ring, X(x), Y(y), 0);
    // The first point of the second square carries pfBreak, which starts a new part. Without it
    // the eight points would form one connected outline.
    bool first = true;
    for (const auto &[x, y] : {std::pair{230, 130}, {270, 130}, {270, 170}, {230, 170}}) {
        TMapPoint *p = TMapPoint::Create(ring, X(x), Y(y), 0);
        if (first)
            p->SetFlags(pfBreak);
        first = false;
    }
    // Alternate filling counts crossings: 210,110 lies in the outer square alone and is inside,
    // while 250,150 lies in both squares and falls out again.
    const QRegion field = View->GetObjectRgn(ring);
    EXPECT_TRUE(Covers(field, {{210, 110}, {290, 190}}));
    EXPECT_FALSE(field.contains(QPoint(250, 150))) << "the dam is not part of the field";
}

TEST_F(MapViewServices, ARotatedLabelsRegionIsItsTurnedBoxAndAPointTakesItsLabel)
{
    TMapObject *label = TMapObject::CreateLabel(Lower, X(200), Y(150), 0, QStringLiteral("Long label text"), 0, 10,
                                                fuFontFixed);
    // Measured before the turn, as proof that the text is wider than high. Otherwise the
    // comparison after the turn would show nothing.
    const QRect flat = View->GetObjectRect(label);
    ASSERT_GT(flat.width(), flat.height());
    TMapObjectStyle turned = label->Style();
    // The angle is in tenths of a degree, so 900 is 90 degrees.
    turned.stFontEscapement = 900; // a quarter turn anticlockwise
    label->SetStyle(turned);
    const QRect upright = View->GetObjectRect(label);
    EXPECT_GT(upright.height(), upright.width()) << "the box stands up";
    // The label's point is at row 150 and one row is allowed for rounding. A box turned about its
    // centre or downwards would reach further.
    EXPECT_LE(upright.bottom(), 151) << "turned about the label's point, upwards";

    // A point created with a text gets a separate label object in the same layer and refers to it
    // through ExtraID.
    TMapObject *point = TMapObject::CreatePoint(Lower, X(100), Y(100), 0, 255, QStringLiteral("Gate"), 0, 10,
                                                fuFontFixed);
    ASSERT_NE(point->ExtraID, 0);
    TMapObject *gateLabel = Lower->FindObjectID(point->ExtraID);
    ASSERT_NE(gateLabel, nullptr);
    const QRegion both = View->GetObjectRgn(point);
    EXPECT_TRUE(both.contains(QPoint(100, 100)));
    EXPECT_TRUE(both.contains(View->GetObjectRect(gateLabel).center())) << "the linked label is part of it";
}

TEST_F(MapViewServices, RectanglesAreViewableFromOneMetreAcross)
{
    // The size is judged from corner to corner. At 30 degrees south, 0.00001 degree is about 1.1 m
    // north to south and 0.96 m east to west, which gives about 1.5 m across. Half of that falls
    // below one metre.
    const struct {
        TMapRect Rect;
        bool Viewable;
    } cases[] = {
        {{150, -30, 150.001, -30.001}, true},       // about 140 m
        {{150, -30, 150.00001, -30.00001}, true},   // about 1.5 m corner to corner
        {{150, -30, 150.000005, -30.000005}, false}, // about 0.7 m
        {{150, -ClearedBound, 150.1, -30.1}, false}, // not valid
    };
    for (const auto &c : cases)
        EXPECT_EQ(View->RectIsViewable(c.Rect), c.Viewable) << c.Rect.East;
}

// With a single map the layers stand directly in the menu, with several they move into a submenu
// for each map. Refilling the menu has to drop what it held before.
TEST_F(MapViewServices, TheLayerMenuOffersFixedLayersPerMap)
{
    // The fixed flag decides what is offered: the fixture's other layer does not have it and is
    // missing from the four items.
    Lower->SetFlags(Lower->Flags() | lfFixed);
    TMapLayer *fixed2 = NewLayer(Farm, QStringLiteral("Boundaries"));
    fixed2->SetFlags(fixed2->Flags() | lfFixed);
    PixelShape(Lower, 1, {{10, 10}, {50, 10}, {10, 50}});
    Farm->UpdateBounds();
    QMenu menu;
    menu.addAction(QStringLiteral("old item"));
    QList<int> layerTags, customTags;
    const auto layerClick = [&](int Tag) { layerTags << Tag; };
    const auto customClick = [&](int Tag) { customTags << Tag; };
    View->FillLayerMenu(&menu, layerClick, customClick);
    const QList<QAction *> items = menu.actions();
    ASSERT_EQ(items.size(), 4);
    const int mapID = Farm->GetID();
    EXPECT_EQ(items[0]->text(), QStringLiteral("Paddocks"));
    // The tag packs both IDs into one number: layer 12 of map 3 would give 300012. It can be split
    // again as long as layer IDs stay below 100000. The custom item carries the map ID alone.
    EXPECT_EQ(items[0]->data().toInt(), Lower->GetID() + mapID * 100000);
    EXPECT_EQ(items[1]->text(), QStringLiteral("Boundaries"));
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3]->text(), QStringLiteral("Custom Layers..."));
    EXPECT_EQ(items[3]->data().toInt(), mapID);
    // The items are triggered to show that the layer and custom callbacks are wired separately and
    // receive the tag of their own item.
    items[0]->trigger();
    items[3]->trigger();
    EXPECT_EQ(layerTags, QList<int>{Lower->GetID() + mapID * 100000});
    EXPECT_EQ(customTags, QList<int>{mapID});

    // Two maps: a submenu each, the one outside the window disabled.
    TMap *far = NewMap(mcWGS84, QStringLiteral("Outstation"));
    TMapLayer *farLayer = NewLayer(far, QStringLiteral("Yards"));
    farLayer->SetFlags(farLayer->Flags() | lfFixed);
    // This lies about ten degrees west of the window, and the bounds are updated before the menu
    // is filled because whether a map is in the window depends on them.
    Shape(farLayer, 1, {{140, -20}, {140.1, -20}, {140.1, -20.1}});
    far->UpdateBounds();
    View->AddMap(far);
    View->FillLayerMenu(&menu, layerClick, customClick);
    ASSERT_EQ(menu.actions().size(), 2);
    QMenu *home = menu.actions()[0]->menu(), *outstation = menu.actions()[1]->menu();
    ASSERT_TRUE(home && outstation);
    EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("Test farm"));
    EXPECT_TRUE(home->isEnabled());
    EXPECT_FALSE(outstation->isEnabled());
    // One fixed layer, the separator and the custom item: a disabled submenu is still filled in
    // full.
    EXPECT_EQ(outstation->actions().size(), 3);
}

// Checks the order of the events around two deletes, first of an object that is not being edited
// and then of the active one.
TEST_F(MapViewServices, DeletingAnObjectRaisesItsEventsAlsoForTheActiveObject)
{
    QStringList events;
    View->OnBeforeDeleteObject = [&](TMapView *, TMapObject *Object) {
        events << QStringLiteral("before %1").arg(Object->ObjectType);
    };
    View->OnAfterDeleteObject = [&](TMapView *, bool &Deleted) {
        events << QStringLiteral("after %1").arg(Deleted ? "deleted" : "kept");
    };
    EXPECT_FALSE(View->DeleteObject(nullptr));
    EXPECT_TRUE(events.isEmpty());

    TMapObject *shed = PixelShape(Lower, 11, {{10, 10}, {30, 30}});
    TMapObject *yard = PixelShape(Lower, 1, {{100, 100}, {150, 100}, {150, 150}, {100, 150}});
    View->Edit()->SetActiveLayer(Lower);
    View->Edit()->SetActiveObject(yard);
    ASSERT_EQ(View->Edit()->ActiveObject(), yard);
    // The edit state must let go of an object only when that very object is deleted, or it would
    // either lose the user's selection or keep a pointer to a deleted object.
    EXPECT_TRUE(View->DeleteObject(shed));
    EXPECT_EQ(View->Edit()->ActiveObject(), yard) << "another object stays active";
    EXPECT_TRUE(View->DeleteObject(yard));
    EXPECT_EQ(View->Edit()->ActiveObject(), nullptr);
    EXPECT_EQ(Lower->Objects().Count(), 0);
    // The numbers are object types, 11 for the rectangle and 1 for the polygon. The null call has
    // added nothing. The outer brackets keep the macro from splitting the list at its commas.
    EXPECT_EQ(events, (QStringList{"before 11", "after deleted", "before 1", "after deleted"}));
}

TEST_F(MapViewServices, TheBulkDeleteFollowsTheDialogsAnswers)
{
    // The window is 400 pixels wide, so the shape from 390 to 420 is the partial one. Restricting
    // removes inside and across, and excluding partial ones keeps across as well. Without the
    // restriction all four go. The case that deletes emptied layers must stay last, since Lower
    // and Upper no longer exist after it.
    const struct {
        bool Answered, Restrict, ExcludePartial, DeleteEmpty;
        QStringList Left;
        bool LayersKept;
    } cases[] = {
        {false, true, false, false, {"inside", "across", "outside", "far"}, true},
        {true, true, false, false, {"outside", "far"}, true},
        {true, true, true, false, {"across", "outside", "far"}, true},
        {true, false, false, false, {}, true},
        {true, false, false, true, {}, false},
    };
    for (const auto &c : cases) {
        TMapLayer *farLayer = Farm->FindLayer(QStringLiteral("Far"));
        // Whatever the previous case left is removed first. Taking index 0 until the layer is
        // empty works because the remaining objects move up. The far layer does not exist in the
        // first round and is made below.
        for (TMapLayer *layer : {Lower, Upper, farLayer})
            while (layer && layer->Objects().Count() > 0)
                layer->Objects().GetObject(0)->Delete();
        if (!farLayer) {
            farLayer = NewLayer(Farm, QStringLiteral("Far"));
            View->AddVisibleLayer(farLayer, true);
        }
        // After the delete some of these pointers are dead. They serve as lookup keys, and just
        // the objects still found in the layers are looked up.
        QHash<TMapObject *, QString> names;
        names.insert(PixelShape(Lower, 11, {{10, 10}, {30, 30}}), QStringLiteral("inside"));
        names.insert(PixelShape(Lower, 11, {{390, 10}, {420, 30}}), QStringLiteral("across"));
        names.insert(Shape(Lower, 11, {{151, -30}, {151.01, -30.01}}), QStringLiteral("outside"));
        names.insert(Shape(farLayer, 11, {{152, -30}, {152.01, -30.01}}), QStringLiteral("far"));
        QStringList layersAsked;
        // Records the layers the delete announces, which lets the test see that a layer wholly
        // outside the window was not even asked about.
        View->OnBeforeDeleteLayer = [&](TMapView *, TMapLayer *Layer) { layersAsked << Layer->Description(); };
        MapViewDialogs().ShowMapDeleteObjectsDlg = [&](bool &Restrict, bool &Exclude, bool &Empty) {
            Restrict = c.Restrict;
            Exclude = c.ExcludePartial;
            Empty = c.DeleteEmpty;
            return c.Answered;
        };
        View->DeleteVisibleObjects();
        // The names are collected layer by layer and in object order, so the expected lists above
        // have to keep that order.
        QStringList left;
        for (const QString &name : {QStringLiteral("Paddocks"), QStringLiteral("Sheds"), QStringLiteral("Far")})
            if (TMapLayer *layer = Farm->FindLayer(name))
                for (TMapObject *object : layer->Objects())
                    left << names.value(object);
        EXPECT_EQ(left, c.Left) << c.Restrict << c.ExcludePartial << c.DeleteEmpty;
        // Emptied layers go with the last answer, the one that never held anything too.
        for (const QString &name : {QStringLiteral("Paddocks"), QStringLiteral("Sheds"), QStringLiteral("Far")})
            EXPECT_EQ(Farm->FindLayer(name) != nullptr, c.LayersKept) << name.toStdString();
        if (c.Answered && c.Restrict) {
            EXPECT_FALSE(layersAsked.contains(QStringLiteral("Far"))) << "a layer outside the window is left alone";
        }
    }
}

TEST_F(MapViewServices, CircleStatisticsGiveCentreRadiusAndArea)
{
    // The two points are opposite corners around the circle, so its centre is 150, -30.
    TMapObject *trough = Shape(Lower, 4, {{149.999, -29.999}, {150.001, -30.001}});
    const QString text = TMapView::CircleStatsText(trough);
    const QStringList lines = text.split(QLatin1Char('\r'));
    ASSERT_EQ(lines.size(), 4) << text.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Circle Statistics:"));
    // The centre found through the grid may land a hair west of 150 degrees.
    const QStringList centres{QStringLiteral("Centre is at ") +
                                  MapCoords::LogPtToText(mcWGS84, {150, -30}, cdDegreesMinutesSeconds),
                              QStringLiteral("Centre is at ") +
                                  MapCoords::LogPtToText(mcWGS84, {150 - 1e-10, -30}, cdDegreesMinutesSeconds)};
    // A hair below a whole degree the text can turn to the minutes and seconds of the degree
    // before, so both spellings are accepted.
    EXPECT_TRUE(centres.contains(lines[1])) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QString(QStringLiteral("Radius is ") + MapCoords::BestTextDistance(trough->Length())));
    EXPECT_EQ(lines[3], QString(QStringLiteral("Area is ") + MapCoords::BestTextArea(trough->Area())));
    View->ShowCircleStats(trough);
    EXPECT_EQ(Hooks.Messages, QStringList{text});
}

TEST_F(MapViewServices, ReadOnlyRestrictionAndZoneQueries)
{
    EXPECT_FALSE(View->GetReadOnly());
    // Empties the log, so that LayersChanged found below comes from switching to read-only.
    TakeLog();
    View->SetReadOnly(true);
    EXPECT_TRUE(View->GetReadOnly());
    EXPECT_TRUE(Farm->ReadOnly()) << "the default map follows";
    EXPECT_TRUE(TakeLog().contains(QStringLiteral("LayersChanged")));
    View->SetReadOnly(false);
    EXPECT_FALSE(View->GetReadOnly());
    Farm->SetReadOnly(true);
    EXPECT_TRUE(View->GetReadOnly()) << "a read-only map makes the view read-only";
    Farm->SetReadOnly(false);

    EXPECT_FALSE(View->GetRestrictedView());
    // Without a restriction the view's own window is given back. Afterwards both the flag and the
    // rectangle of the map are needed.
    EXPECT_EQ(View->GetRestrictedMapRect().West, View->MapWindow().West);
    Farm->RestrictRect = {150.1, -30.1, 150.2, -30.2};
    Farm->SetFlags(Farm->Flags() | mfRestricted);
    EXPECT_TRUE(View->GetRestrictedView());
    EXPECT_EQ(View->GetRestrictedMapRect().West, 150.1);
    Farm->SetFlags(Farm->Flags() & ~mfRestricted);

    View->ForceLinearProjection = false;
    View->SetMapWindow(150, -30, 150.05, -30.05);
    // The zones are six degrees wide: 150 / 6 + 31 = 56, which covers 150 to 156 degrees east.
    EXPECT_EQ(View->GetViewZone(), 56) << "the MGA zone of 150 east";
    std::unique_ptr<TMapProjection> none;
    View->SetProjection(std::move(none));
    EXPECT_EQ(View->GetViewZone(), 50) << "without projection";
    // A projection is put back, so the view does not reach the fixture's teardown without one.
    View->SetProjection(std::make_unique<TMapLinear>());
}

TEST_F(MapViewServices, HintsShowAtOnceAndHideWithTheDelaysRestored)
{
    // Taken before the first hint, since showing one changes the widget's duration to 5000 ms.
    const int duration = Box()->toolTipDuration();
    View->OnMouseMoveGetText = [](TMapView *, int X, int, QString &Text) {
        Text = X < 100 ? QStringLiteral("Paddock 1") : X < 200 ? QStringLiteral("Paddock 2") : QString();
    };
    View->DisplayHintForMapObject(50, 50);
    EXPECT_EQ(View->MapHint(), QStringLiteral("Paddock 1"));
    EXPECT_EQ(Box()->toolTip(), QStringLiteral("Paddock 1"));
    EXPECT_EQ(Box()->toolTipDuration(), 5000);
    // Moves straight from one hint to the next. The duration remembered for later must stay the
    // original one and not become the 5000 that the first hint set, which the last check would
    // reveal.
    View->DisplayHintForMapObject(150, 50);
    EXPECT_EQ(View->MapHint(), QStringLiteral("Paddock 2"));
    View->DisplayHintForMapObject(250, 50);
    EXPECT_TRUE(View->MapHint().isEmpty());
    EXPECT_TRUE(Box()->toolTip().isEmpty());
    EXPECT_EQ(Box()->toolTipDuration(), duration);
}

TEST_F(MapViewServices, ObjectAreasSumThePolygonsCirclesAndRectanglesOfEachShownLayer)
{
    // The window is 0.4 × 0.3 degrees; one field wholly in it, one across its edge.
    TMapObject *field = PixelShape(Lower, 1, {{10, 10}, {110, 10}, {110, 110}, {10, 110}});
    // One pixel is 0.001 degree here and the window ends at pixel 400, so this rectangle from 350
    // to 450 is half outside and is left out while the in-view box is ticked.
    TMapObject *across = PixelShape(Lower, 11, {{350, 10}, {450, 60}});
    PixelShape(Lower, 2, {{10, 10}, {200, 10}}); // a line has no area
    PixelShape(Upper, 3, {{50, 50}});            // nor has a point: the layer gets no row
    TMapLayer *hidden = NewLayer(Farm, QStringLiteral("Hidden"));
    PixelShape(hidden, 1, {{10, 10}, {110, 10}, {110, 110}});
    // Being on the list is not enough: this layer is in the view but not shown, so its triangle
    // adds no row.
    View->AddVisibleLayer(hidden, false);
    TPolygonAreasDialog dialog(View.get());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Object Areas"));
    EXPECT_TRUE(dialog.cbInView->isChecked());
    dialog.UpdateAreas();
    ASSERT_EQ(dialog.grdAreas->rowCount(), 1);
    EXPECT_EQ(dialog.grdAreas->item(0, 0)->text(), QStringLiteral("Paddocks"));
    EXPECT_EQ(dialog.grdAreas->item(0, 1)->text(), MapCoords::BestTextArea(field->Area()));
    EXPECT_TRUE(dialog.grdAreas->item(0, 1)->textAlignment() & Qt::AlignRight);
    // Unticking recalculates the grid by itself, with no call to UpdateAreas. The whole area of
    // the partial rectangle is then added, not just the part in the window.
    dialog.cbInView->setChecked(false);
    ASSERT_EQ(dialog.grdAreas->rowCount(), 1);
    EXPECT_EQ(dialog.grdAreas->item(0, 1)->text(), MapCoords::BestTextArea(field->Area() + across->Area()));
    dialog.show();
    // The picture is written only when the environment names a folder for it, and no check depends
    // on it.
    if (qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR"))
        dialog.grab().save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + QStringLiteral("/MapPolyAreasDlg.png"));
}

} // namespace
