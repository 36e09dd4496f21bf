// Saved views in the five view tables of a map database made from the schema.

#include "lib/ovmap/MapLayerUtil.h"
#include "lib/ovmapbase/MapViewRows.h"
#include "lib/ovmapbase/dbMapUtil.h"
#include "platform/db/WriteFaults.h"
#include "tests/lib/ovmap/MapViewFixture.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace MapViewFixture;

namespace {

using MapViewSaved = MapViewTest;

// A second view of the fixture's size and projection, loaded with a stored view.
void LoadInto(TMapView &View, int ViewID)
{
    // Size, port and projection are set before the stored view is loaded. The tests compare the
    // loaded window's edges with the first view's to 1e-9, which rests on both views having the
    // same pixel shape and the same linear projection.
    View.resize(400, 300);
    View.ForceLinearProjection = true;
    View.SetMapViewPort(0, 0, 400, 300);
    View.SetViewID(ViewID);
}

// Dark pixels in a device rectangle of the picture.
int InkIn(const QImage &Picture, const QRect &Box)
{
    // The box is clipped to the picture first, so a box partly or wholly outside counts just what
    // lies inside, and pixel() is not asked for a point off the image. QRect's right and bottom
    // are the last pixels within it, hence the inclusive comparisons. A grey of 200 is not ink,
    // while pure blue is: qGray gives 255 * 5 / 32 = 39.
    int ink = 0;
    for (int y = std::max(Box.top(), 0); y <= std::min(Box.bottom(), Picture.height() - 1); ++y)
        for (int x = std::max(Box.left(), 0); x <= std::min(Box.right(), Picture.width() - 1); ++x)
            ink += qGray(Picture.pixel(x, y)) < 128;
    return ink;
}

// The fixture's A4 sheet shown whole: the page fitted in the middle, its frame drawn on all four sides, the
// title inside it at the top and the section with its scale bar below, nothing outside the frame.
void ExpectWholePage(TMapView &Sheet, const QImage &Picture)
{
    // Sheet heights grow upwards and device rows grow downwards, so callers pass the left upper
    // corner first and the right lower one second to get a valid rectangle. Both converted points
    // belong to the result, which makes it one pixel wider and higher than their difference.
    const auto device = [&Sheet](double X1, double Y1, double X2, double Y2) {
        TPoint a, b;
        Sheet.MapLPtoDP(X1, Y1, a);
        Sheet.MapLPtoDP(X2, Y2, b);
        return QRect(QPoint(a.X, a.Y), QPoint(b.X, b.Y));
    };
    // The frame runs from 100 to 2000 across and from 100 to 2870 up a page of 2100 by 2970 units.
    // In a picture 300 pixels high with the page fitted to its height, one unit is about 0.101
    // pixel, so the frame is about 192 by 280 pixels.
    const QRect frame = device(100, 2870, 2000, 100);
    // The second corner is a filler here: topLeft() gives back the first converted point, so the
    // rectangle helper doubles as a point conversion. 1050 and 1485 are half the page's width and
    // height.
    const QPoint page = device(1050, 1485, 0, 0).topLeft(), title = device(999.5, 2800, 0, 0).topLeft();
    // An ASSERT in a helper returns from the helper alone, so the calling test goes on to its
    // delete checks after a failure here. The frame must lie inside the picture because InkIn
    // clips its boxes and would report a side off the picture as blank.
    ASSERT_TRUE(Picture.rect().contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_NEAR(page.x(), Picture.width() / 2, 2);
    EXPECT_NEAR(page.y(), Picture.height() / 2, 2);
    // With 300 rows the frame's 2770 of 2970 units come to about 280 pixels, above the limit of
    // 270. A page fitted by its width or drawn at a smaller scale would miss it.
    EXPECT_GT(frame.height(), Picture.height() * 9 / 10) << "the page's height fills the view";
    // The four sides are probed at their middles with boxes three pixels across the line, from one
    // pixel before it to one after, so a rounding step of one pixel does not miss the line.
    const int midX = frame.center().x(), midY = frame.center().y();
    for (const QRect &side : {QRect(frame.left() - 1, midY, 3, 1), QRect(frame.right() - 1, midY, 3, 1),
                              QRect(midX, frame.top() - 1, 1, 3), QRect(midX, frame.bottom() - 1, 1, 3)})
        EXPECT_GT(InkIn(Picture, side), 0) << "a side of the frame at " << side.x() << "," << side.y();
    EXPECT_GT(InkIn(Picture, QRect(title.x() - 20, title.y() - 8, 40, 16)), 10) << "the title";
    // Below the title only the map section (the farm through its view) and its scale bar draw.
    const QRect section = device(200, 2600, 1800, 900), bar = device(200, 800, 800, 750).adjusted(0, 0, 20, 0);
    EXPECT_GT(InkIn(Picture, section), 0) << "the section shows the farm";
    EXPECT_GT(InkIn(Picture, bar), 0) << "the scale bar";
    // The strip leaves out three pixels at the left and right of the frame, so the frame's own
    // lines are not counted and whatever ink it finds is a drawing that does not belong there.
    const auto strip = [&](int Top, int Bottom) {
        return InkIn(Picture, QRect(QPoint(frame.left() + 3, Top), QPoint(frame.right() - 3, Bottom)));
    };
    // The title sits 70 units, about 7 pixels, below the frame's top and the section starts about
    // 27 pixels below it. Starting at 20 skips the title's text and leaves roughly seven rows that
    // must be blank.
    EXPECT_EQ(strip(frame.top() + 20, section.top() - 1), 0);
    // From 900 down to 800 units is a gap of about ten pixels. Keeping eight rows clear of the bar
    // leaves one or two to check, so a taller margin would make this check empty.
    EXPECT_EQ(strip(section.bottom() + 1, bar.top() - 8), 0);
    EXPECT_EQ(strip(bar.bottom() + 8, frame.bottom() - 3), 0);
    EXPECT_EQ(InkIn(Picture, QRect(0, 0, frame.left() - 2, Picture.height())), 0) << "nothing left of the page";
}

// The first half checks the rows that two saves leave behind, the second half undoes the state in
// memory and loads the view, so that what comes back can only have come from the store.
TEST_F(MapViewSaved, AViewSavedTwiceUnderOneIDAndLoadedIntoAnotherView)
{
    TMap *second = NewMap(mcWGS84, QStringLiteral("Neighbour"));
    TMapLayer *roads = NewLayer(second, QStringLiteral("Roads"));
    View->AddMap(second);
    // Adding a map twice must not show it twice: the count of ViewsMaps rows below stays at 2, one
    // for Farm and one for Neighbour.
    View->AddMap(Farm); // already shown
    // A hidden layer stays in the view's list with Shown off, so it still gets a ViewsLayers row,
    // with Visible False, and keeps its place in the order.
    View->AddVisibleLayer(Upper, false);
    // The lock is the reverse of the editable flag: clearing lfEditable here is what stores Locked
    // as True for this layer.
    Upper->SetFlags(Upper->Flags() & ~lfEditable);
    Farm->Groups().GetLayerGroup(0)->Collapsed = true;
    View->Background.BrushColour = QColor(0, 0, 255);
    FitView();
    View->ActiveView = QStringLiteral("Home paddocks");
    ASSERT_TRUE(View->SaveViewToFile());
    // takeLast also removes the note from the list. Together with the clear after the second save
    // this leaves the list empty before the load, so the closing isEmpty check speaks for the load
    // alone.
    EXPECT_EQ(Hooks.Messages.takeLast(), QStringLiteral("Note: More than 1 map exists for this view..."));
    const int id = View->GetViewID();
    // The second save has to replace the rows of the first. A save that only inserted would leave
    // two rows in Views and four in ViewsMaps.
    ASSERT_TRUE(View->SaveViewToFile());
    EXPECT_EQ(View->GetViewID(), id);
    Hooks.Messages.clear();
    const QString view = QString::number(id);
    // Rows joins fields with a bar and records with a semicolon. The colour is stored with blue in
    // the high byte, so QColor(0, 0, 255) becomes 255 * 65536 = 16711680.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ViewType, Description, BackGroundColor FROM Views")).toStdString(),
              "0|Home paddocks|16711680");
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM ViewsMaps WHERE ViewID=") + view), QStringLiteral("2"));
    // Orders run on across maps.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ZOrder, Collapsed FROM ViewsLayerGroups ORDER BY ZOrder")).toStdString(),
              "0|True;1|False");
    // Farm's two layers take orders 0 and 1, and the layer of the second map goes on with 2
    // instead of starting at 0 again.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT LayerID, Visible, Locked, ZOrder FROM ViewsLayers ORDER BY ZOrder")).toStdString(),
        QStringLiteral("%1|True|False|0;%2|False|True|1;%3|True|False|2")
            .arg(Lower->GetID())
            .arg(Upper->GetID())
            .arg(roads->GetID())
            .toStdString());
    EXPECT_TRUE(TakeLog().contains(QStringLiteral("ViewsChanged")));

    // Loaded into a second view: same window, layers, visibility and locks.
    Upper->SetFlags(Upper->Flags() | lfEditable);
    // The map objects are shared by both views. Loading writes the stored locks and collapsed
    // groups back into them, and without this reset the checks on Upper and the group would pass
    // even if the load changed nothing.
    Farm->Groups().GetLayerGroup(0)->Collapsed = false;
    TMapView other;
    LoadInto(other, id);
    EXPECT_EQ(other.ActiveView, QStringLiteral("Home paddocks"));
    EXPECT_EQ(other.ViewIDValue(), id);
    EXPECT_EQ(other.Maps().Count(), 2);
    EXPECT_NEAR(other.MapWindow().West, View->MapWindow().West, 1e-9);
    EXPECT_NEAR(other.SavedExtent().North, View->MapWindow().North, 1e-9);
    // This one is an ASSERT because the next lines index the list and follow the pointer they get.
    ASSERT_EQ(other.VisibleLayerCount(), 3);
    EXPECT_EQ(other.GetVisibleLayer(1)->Layer, Upper);
    EXPECT_FALSE(other.GetVisibleLayer(1)->Shown);
    EXPECT_FALSE(Upper->Flags() & lfEditable);
    EXPECT_TRUE(Farm->Groups().GetLayerGroup(0)->Collapsed);
    EXPECT_TRUE(Hooks.Messages.isEmpty()) << Hooks.Messages.join(QLatin1Char('|')).toStdString();
}

// Walks the fallbacks in order: an empty store, an unknown ID with views present, a name that
// exists under another type, and an empty name. The steps build on each other, since the view made
// by the first is the one the later ones fall back to.
TEST_F(MapViewSaved, MissingViewsFallBackToTheLowestOfTheFamilyOrADefaultView)
{
    // No view at all and no stored user map: a new user map with the farm layers.
    TMapView fresh;
    fresh.SetViewID(77);
    EXPECT_EQ(fresh.ActiveView, QStringLiteral("Default View"));
    // The new view holds a map of its own. Farm exists in memory but has not been saved, so it
    // does not count as a stored user map, and the map list below has a single entry.
    ASSERT_EQ(fresh.Maps().Count(), 1);
    EXPECT_TRUE(fresh.GetDefaultMap()->Description.startsWith(QStringLiteral("User Map ")));
    EXPECT_NE(fresh.GetDefaultMap()->FindLayer(QStringLiteral("Print Areas")), nullptr);
    EXPECT_EQ(Rows(QStringLiteral("SELECT Description FROM Views")), QStringLiteral("Default View"));
    const QList<TMapFileInfo> maps = GetMapList();
    ASSERT_EQ(maps.size(), 1);
    EXPECT_EQ(maps[0].MapID, fresh.GetDefaultMap()->GetID());
    EXPECT_EQ(maps[0].Description, fresh.GetDefaultMap()->Description);
    EXPECT_EQ(maps[0].FileType, ftDatabase);
    // This ID is the lowest in the table because the view saved next gets its row afterwards. It
    // is kept for the lookup by an unknown ID.
    const int first = fresh.ViewIDValue();

    View->ActiveView = QStringLiteral("Later");
    ASSERT_TRUE(View->SaveViewToFile());
    TMapView other;
    other.SetViewID(123456);
    EXPECT_EQ(other.ViewIDValue(), first) << "the lowest user view";
    // A name stored only as another type behaves like a missing view.
    other.ViewType = vtPrintView;
    // The name is looked up together with the view's type. Later is stored as a user view, so a
    // print view does not find it, and with no print view to take instead the object ends on the
    // default user view.
    other.SetActiveView(QStringLiteral("Later"));
    EXPECT_EQ(other.ActiveView, QStringLiteral("Default View"));
    EXPECT_EQ(other.ViewType, vtUserView);
    // The fallback has switched the object's type to vtUserView, so the very same call now finds
    // the row.
    other.SetActiveView(QStringLiteral("Later"));
    EXPECT_EQ(other.ViewIDValue(), View->ViewIDValue());
    other.SetActiveView(QString());
    EXPECT_TRUE(other.ActiveView.isEmpty());
}

// The return value of EnsureUserMap tells whether something was made: true on a store without a
// user map, false once there is one. Running it again must leave the row counts as they were.
TEST_F(MapViewSaved, AStoreWithoutAUserMapGetsItOnceWithTheViewSetViewIDOpens)
{
    // The fixture's view shows Farm, so it is released before the maps are cleared.
    View.reset();
    M->Clear();
    // One row of six numbers: user maps, views, then the view's map, group and layer rows, and
    // last the layer rows that are visible or locked. MapType 0 is a user map, while a print
    // layout is stored with 1.
    const auto counts = [] {
        return Rows(QStringLiteral("SELECT (SELECT Count(*) FROM Maps WHERE MapType=0), (SELECT Count(*) FROM Views), "
                                   "(SELECT Count(*) FROM ViewsMaps), (SELECT Count(*) FROM ViewsLayerGroups), "
                                   "(SELECT Count(*) FROM ViewsLayers), (SELECT Count(*) FROM ViewsLayers WHERE "
                                   "Visible <> 0 OR Locked <> 0)"));
    };
    const QString store = TMapManager::DatabaseName();
    EXPECT_TRUE(MapUtil::EnsureUserMap(store));
    // The call works on the store it is given and must leave the manager pointing to the same
    // database, with no map left in memory.
    EXPECT_EQ(TMapManager::DatabaseName(), store);
    EXPECT_EQ(M->Maps().Count(), 0) << "nothing of the store stays loaded";
    EXPECT_EQ(counts(), QStringLiteral("1|1|1|1|16|0")) << "the standard layers, unticked and unlocked";
    // The joins go through ViewsMaps, so a row appears only if the view is really linked to the
    // map. The new map has no objects, yet its view is stored with a definite window, north 1100
    // and west -100.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Maps.Description, Views.Description, Views.ViewType, Views.North, "
                                  "Views.West FROM (Maps INNER JOIN ViewsMaps ON Maps.MapID = ViewsMaps.MapID) "
                                  "INNER JOIN Views ON Views.ViewID = ViewsMaps.ViewID")),
              QStringLiteral("User Map 1|Default View|0|1100|-100"));
    EXPECT_FALSE(MapUtil::EnsureUserMap(store)) << "a second run";
    EXPECT_EQ(counts(), QStringLiteral("1|1|1|1|16|0"));

    // A view opens on it as on any stored view, making nothing new.
    TMapView fresh;
    // No view has the ID -1, so this takes the same path as an unknown ID and opens the lowest
    // user view.
    fresh.SetViewID(-1);
    EXPECT_EQ(fresh.ActiveView, QStringLiteral("Default View"));
    ASSERT_EQ(fresh.Maps().Count(), 1);
    EXPECT_EQ(fresh.GetDefaultMap()->Description, QStringLiteral("User Map 1"));
    // The list counts hidden layers too: all 16 are in it, although none of them was stored as
    // visible.
    EXPECT_EQ(fresh.VisibleLayerCount(), 16);
    EXPECT_EQ(counts(), QStringLiteral("1|1|1|1|16|0"));

}

// Three maps are stored and none of them has a view. The default view must skip the layout,
// although it has the lowest ID, and take the first user map without making another one.
TEST_F(MapViewSaved, WithoutViewsTheDefaultViewGoesOnTheFirstStoredUserMap)
{
    TMap *layout = NewMap(mcLoMetric, QStringLiteral("Sheet"));
    layout->MapType = mtPrintMap;
    // The ID is set by hand so that the layout sorts before Farm. The ASSERT_LT lines below check
    // this order, without which the test would not show that the map type is looked at.
    layout->SetID(100);
    Shape(NewLayer(layout, QStringLiteral("Page")), 11, {{100, 2000}, {1000, 100}});
    Shape(Lower, 1, {{150.1, -30.1}, {150.2, -30.1}, {150.2, -30.2}});
    TMap *second = NewMap(mcWGS84, QStringLiteral("Lease"));
    Shape(NewLayer(second, QStringLiteral("Paddocks")), 1, {{151, -31}, {151.1, -31}, {151.1, -31.1}});
    ASSERT_LT(layout->GetID(), Farm->GetID()) << "the layout comes first, and is no user map";
    ASSERT_LT(Farm->GetID(), second->GetID());
    M->SaveMapsToFile();
    // The ID is copied out now, because Farm must not be used once the maps have been cleared.
    const int farmID = Farm->GetID();
    View.reset();
    M->Clear();

    TMapView fresh;
    // The view gets its size and port before the load, since the default view fits its window to
    // the map's objects and needs a shape to fit them into.
    fresh.resize(400, 300);
    fresh.SetMapViewPort(0, 0, 400, 300);
    fresh.SetViewID(5);
    EXPECT_EQ(fresh.ActiveView, QStringLiteral("Default View"));
    EXPECT_EQ(fresh.ViewType, vtUserView);
    ASSERT_EQ(fresh.Maps().Count(), 1);
    EXPECT_EQ(fresh.GetDefaultMap()->GetID(), farmID);
    EXPECT_EQ(fresh.GetDefaultMap()->Description, QStringLiteral("Test farm"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Maps")), QStringLiteral("3")) << "no new map";
    // The window shows the map's objects.
    EXPECT_LE(fresh.MapWindow().West, 150.1);
    EXPECT_GE(fresh.MapWindow().East, 150.2);
    EXPECT_GE(fresh.MapWindow().North, -30.1);
    EXPECT_LE(fresh.MapWindow().South, -30.2);
    EXPECT_EQ(Rows(QStringLiteral("SELECT Views.Description, ViewsMaps.MapID FROM Views INNER JOIN ViewsMaps ON "
                                  "Views.ViewID = ViewsMaps.ViewID")),
              QStringLiteral("Default View|%1").arg(farmID));
    // The view takes the ID of the row that was written, not the 5 that was asked for.
    EXPECT_EQ(fresh.ViewIDValue(), Rows(QStringLiteral("SELECT ViewID FROM Views")).toInt());
}

// The save fails while the simulated full disk lasts, and the very same call succeeds after it.
// The name After stays in the view object throughout, so the user can save again without redoing
// the change.
TEST_F(MapViewSaved, AViewSavedOnAFullDiskSaysSoPlainlyAndKeepsThePreviousRows)
{
    View->ActiveView = QStringLiteral("Before");
    ASSERT_TRUE(View->SaveViewToFile());
    const QString before = Rows(QStringLiteral("SELECT ViewID, Description FROM Views"));
    View->ActiveView = QStringLiteral("After");
    {
        // The fault lasts as long as this object lives, so the inner block ends it before the
        // later reads and the retry.
        const WriteFaults::TDiskFull full;
        EXPECT_FALSE(View->SaveViewToFile());
    }
    // The whole list is compared, which also shows that the first save said nothing and that the
    // failure was reported just once.
    EXPECT_EQ(Hooks.Messages,
              QStringList{QStringLiteral("There is not enough disk space to save. Free some space and save again.")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT ViewID, Description FROM Views")), before);
    ASSERT_TRUE(View->SaveViewToFile());
    EXPECT_EQ(Rows(QStringLiteral("SELECT Description FROM Views")), QStringLiteral("After"));
}

// A save deletes the view's rows and writes them anew, so a failure in the middle has to bring
// back all four tables together. The failure is provoked by an index that the second layer row
// breaks.
TEST_F(MapViewSaved, AFailedSaveLeavesThePreviousRowsWhole)
{
    View->AddVisibleLayer(Upper, false);
    View->Background.BrushColour = QColor(0, 0, 255);
    View->ActiveView = QStringLiteral("Before");
    ASSERT_TRUE(View->SaveViewToFile());
    // Reads all four tables into one list so that the state before and after can be compared in
    // one step. Entry 3 is the layers, ordered by ZOrder.
    const auto stored = [] {
        QStringList tables;
        for (const char *sql :
             {"SELECT ViewID, Description, BackGroundColor FROM Views", "SELECT ViewID, MapID FROM ViewsMaps",
              "SELECT ViewID, LayerGroupID, ZOrder FROM ViewsLayerGroups",
              "SELECT ViewID, LayerID, Visible, ZOrder FROM ViewsLayers ORDER BY ZOrder"})
            tables << Rows(QLatin1String(sql));
        return tables;
    };
    const QStringList before = stored();
    ASSERT_EQ(before[3].count(QLatin1Char(';')), 1) << "two layer rows";
    // The store takes one layer of a view a visibility: showing both fails the save at its second layer row,
    // after the view's old rows were deleted and its new header, map and group rows written.
    dbMapUtil::MapSQLExec(QStringLiteral("CREATE UNIQUE INDEX OneEach ON ViewsLayers (ViewID, Visible)"));
    // Until now the layers differ in visibility, one True and one False, so the index could be
    // created on the stored rows. With both shown, the pair of view ID and True occurs twice and
    // the second insert fails.
    View->AddVisibleLayer(Upper, true);
    View->Background.BrushColour = QColor(255, 0, 0);
    View->ActiveView = QStringLiteral("After");
    // Empties the log, so that the check for ViewsChanged below does not find the event of the
    // first, successful save.
    TakeLog();
    EXPECT_FALSE(View->SaveViewToFile());
    ASSERT_EQ(Hooks.Messages.size(), 1);
    // Just the start and the end of the message are fixed. The text between them is left open
    // because it comes from the error itself.
    EXPECT_TRUE(Hooks.Messages[0].startsWith(QStringLiteral("Error Saving View .. ")));
    EXPECT_TRUE(Hooks.Messages[0].endsWith(QStringLiteral(" .. aborted")));
    // The old colour and name are back as well, so the new header row, which had gone in before
    // the layer row failed, was undone along with the rest.
    EXPECT_EQ(stored(), before);
    EXPECT_FALSE(TakeLog().contains(QStringLiteral("ViewsChanged")));
    // Once the store takes them again, the next save writes the view whole.
    dbMapUtil::MapSQLExec(QStringLiteral("DROP INDEX OneEach ON ViewsLayers"));
    // The view object is still usable after the failure and its changes are intact: nothing is set
    // again before this save.
    ASSERT_TRUE(View->SaveViewToFile());
    EXPECT_EQ(Rows(QStringLiteral("SELECT Description FROM Views")), QStringLiteral("After"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Visible FROM ViewsLayers ORDER BY ZOrder")), QStringLiteral("True;True"));
}

// A snapshot is a row of its own. Taking one must hand the view back with its own ID, name and
// type, and two in a row must not overwrite each other.
TEST_F(MapViewSaved, SnapshotsTemporaryViewsAndDeleting)
{
    View->ActiveView = QStringLiteral("Mine");
    ASSERT_TRUE(View->SaveViewToFile());
    const int own = View->GetViewID();
    const int snap1 = View->TakeSnapshot();
    const int snap2 = View->TakeSnapshot();
    EXPECT_NE(snap1, own);
    EXPECT_NE(snap2, snap1);
    EXPECT_EQ(View->GetViewID(), own);
    EXPECT_EQ(View->ActiveView, QStringLiteral("Mine"));
    EXPECT_EQ(View->ViewType, vtUserView);
    EXPECT_EQ(Rows(QStringLiteral("SELECT ViewType FROM Views WHERE ViewID=%1").arg(snap1)), QStringLiteral("3"));
    // MapViewDelete refuses type 3 with an error, so the snapshot's row survives and can still be
    // restored below.
    EXPECT_EQ(TestSupport::MessageOf([&] { MapViewDelete(snap1); }), QStringLiteral("Delete of unknown view type 3"));
    MapViewDelete(999999); // missing: nothing
    View->RestoreSnapshot(snap1);
    EXPECT_EQ(View->ViewIDValue(), snap1);

    TMapView temp;
    temp.AddMap(Farm);
    temp.SaveAsTempView();
    // The second call reuses the row with the reserved name, otherwise the count would be 2.
    temp.SaveAsTempView();
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Views WHERE Description='@@@ZTempWorkView'")),
              QStringLiteral("1"));

    // Deleting a user view takes its layer rows along with its header.
    MapViewDelete(own);
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Views WHERE ViewID=%1").arg(own)), QStringLiteral("0"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM ViewsLayers WHERE ViewID=%1").arg(own)), QStringLiteral("0"));
    TMapView print;
    print.ViewType = vtPrintView;
    EXPECT_EQ(TestSupport::MessageOf([&] { print.CreateView(QStringLiteral("Page")); }),
              QStringLiteral("Create View only available for User views"));
}

// A save clears the view's old rows much as a delete does, but must leave the layout map and the
// views in its sections alone. A real delete takes both with it.
TEST_F(MapViewSaved, SavingALayoutKeepsItsMapRowsWhileDeletingItCascades)
{
    TMap *layout = NewMap(mcLoMetric, QStringLiteral("A4"));
    layout->MapType = mtPrintMap;
    TMapLayer *page = NewLayer(layout, QStringLiteral("Page"));
    TMapObject *section = Shape(page, 10, {{100, 2000}, {1100, 1000}});
    // Saved once before the section is linked, so the object is already stored when its ExtraID
    // changes.
    layout->SaveToFile();
    TMapView sheet;
    sheet.ViewType = vtPrintView;
    sheet.AddMap(layout);
    sheet.PrintInfo.Printer = QStringLiteral("Office");
    sheet.PrintInfo.PageWidth = 2100;
    sheet.ActiveView = QStringLiteral("Sheet");
    // The section's embedded view, saved first.
    TMapView embedded;
    embedded.ViewType = vtEmbeddedView;
    embedded.AddMap(Farm);
    ASSERT_TRUE(embedded.SaveViewToFile());
    // ExtraID of a section holds the ID of the view it shows, so the embedded view has to be saved
    // first to have one.
    section->ExtraID = embedded.GetViewID();
    // ExtraID is assigned directly, so the object is marked as modified for the next save to write
    // it again. Without the mark the stored section might not name its view, and the delete could
    // not follow the link.
    section->SetFlags(section->Flags() | ofModified);
    layout->SaveToFile();
    ASSERT_TRUE(sheet.SaveViewToFile());
    // The second save is the one at risk: now there are old rows to clear, and the counts below
    // would drop to 0 if clearing them cascaded.
    ASSERT_TRUE(sheet.SaveViewToFile());
    const QString mapRow = QStringLiteral("SELECT Count(*) FROM Maps WHERE MapID=%1").arg(layout->GetID());
    EXPECT_EQ(Rows(mapRow), QStringLiteral("1")) << "saving again keeps the layout's map row";
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Views WHERE ViewID=%1").arg(embedded.GetViewID())),
              QStringLiteral("1"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Printer, PageWidth FROM ViewsPrintInfo")), QStringLiteral("Office|2100"));

    TMapView reader;
    reader.ViewType = vtPrintView;
    reader.SetViewID(sheet.GetViewID());
    EXPECT_EQ(reader.PrintInfo.Printer, QStringLiteral("Office"));

    MapViewDelete(sheet.GetViewID());
    EXPECT_EQ(Rows(mapRow), QStringLiteral("0"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Views")), QStringLiteral("0")) << "the embedded view too";
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM ViewsPrintInfo")), QStringLiteral("1"))
        << "print rows outlive a delete";
}

// The whole road on the fixture's farm and layout maps read back from the store: a user view saved and loaded
// into another view, a print layout with a map section and its scale bar saved as a copy, saved again, loaded and
// deleted, and the user view exported as a registered image.
TEST_F(MapViewSaved, EndToEndOnTheFixtureFarm)
{
    // Farm is taken out of the view before the maps are cleared, so the view does not go on
    // showing a map that is gone.
    View->RemoveMap(Farm);
    const TFarmMaps ids = BuildFarmMaps(1);
    M->Clear();
    TMap *home = M->LoadMapID(ids.Farm);
    ASSERT_NE(home, nullptr);
    // Writes group, layer, edit flag and collapsed state into one line per layer, in the map's
    // order. Comparing two such lists checks the order of groups and layers, the locks and the
    // collapsing at once.
    auto layers = [home] {
        QStringList names;
        for (TMapLayerGroup *group : home->Groups())
            for (TMapLayer *layer : group->Layers())
                names << group->Description() + QLatin1Char('/') + layer->Description() +
                             (layer->Flags() & lfEditable ? QStringLiteral(" edit") : QString()) +
                             (group->Collapsed ? QStringLiteral(" collapsed") : QString());
        return names;
    };
    // The list orders layers within their groups only; the groups' order is the maps'.
    auto shown = [](const TMapView &V) {
        QStringList names;
        for (int i = 0; i < V.VisibleLayerCount(); ++i)
            names << V.GetVisibleLayer(i)->Layer->Description() + (V.GetVisibleLayer(i)->Shown ? "" : " hidden");
        names.sort();
        return names;
    };

    // The user's arrangement: improvements above the farm group and collapsed, tanks first, fences hidden,
    // only the paddocks editable, a grey background.
    View->AddMap(home);
    // The second group moves to the front, and the improvements group fetched next is therefore at
    // index 0.
    home->Groups().Move(1, 0);
    TMapLayerGroup *improvements = home->Groups().GetLayerGroup(0);
    improvements->Collapsed = true;
    TMapLayer *tanks = home->FindLayer(QStringLiteral("Tanks"));
    improvements->Layers().Move(improvements->Layers().IndexOf(tanks), 0);
    for (TMapLayerGroup *group : home->Groups())
        for (TMapLayer *layer : group->Layers()) {
            // Both branches set the flag outright, so the outcome does not depend on how the
            // layers were loaded.
            layer->SetFlags(layer->Description() == QLatin1String("Paddock Boundaries") ? layer->Flags() | lfEditable
                                                                                        : layer->Flags() & ~lfEditable);
            View->AddVisibleLayer(layer, layer->Description() != QLatin1String("Fences"));
        }
    View->Background.BrushColour = QColor(200, 200, 200);
    View->SetMapWindow(149.9985, -29.9985, 150.0105, -30.0105);
    View->ActiveView = QStringLiteral("Home paddocks");
    ASSERT_TRUE(View->SaveViewToFile());
    ASSERT_TRUE(View->SaveViewToFile());
    const int userView = View->GetViewID();
    // Both lists are taken now, before the arrangement is undone, as the measure for what the load
    // brings back.
    const QStringList arranged = layers();
    const QStringList visible = shown(*View);
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM ViewsLayers WHERE ViewID=%1").arg(userView)),
              QString::number(arranged.size()))
        << "one row per layer after two saves";
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM ViewsLayerGroups WHERE ViewID=%1").arg(userView)),
              QStringLiteral("2"));

    // Undo it all in memory, then load the view into a second one.
    home->Groups().Move(0, 1);
    improvements->Collapsed = false;
    improvements->Layers().Move(0, 2);
    for (TMapLayerGroup *group : home->Groups())
        for (TMapLayer *layer : group->Layers())
            layer->SetFlags(layer->Flags() | lfEditable);
    TMapView second;
    LoadInto(second, userView);
    EXPECT_EQ(second.ActiveView, QStringLiteral("Home paddocks"));
    ASSERT_EQ(second.Maps().Count(), 1);
    // The lambda reads the same map object as before, so this shows that the load has restored the
    // order, locks and collapsed group in the shared map.
    EXPECT_EQ(layers(), arranged);
    EXPECT_EQ(shown(second), visible);
    EXPECT_NEAR(second.MapWindow().West, View->MapWindow().West, 1e-9);
    EXPECT_NEAR(second.MapWindow().South, View->MapWindow().South, 1e-9);
    // Equal parts of 200 give 200 * (65536 + 256 + 1) = 13158600 in any byte order.
    EXPECT_EQ(Rows(QStringLiteral("SELECT BackGroundColor FROM Views WHERE ViewID=%1").arg(userView)),
              QStringLiteral("13158600"));

    // A print layout with a map section showing the farm and the section's scale bar.
    TMap *layout = M->LoadMapID(ids.Layout);
    ASSERT_NE(layout, nullptr);
    TMapLayer *page = layout->FindLayer(QStringLiteral("Title"));
    // The layer's objects are brought in before new ones are added to it. The same call after the
    // second load is needed for FindObjectID to find the section and the scale.
    page->ForceLoad();
    // ExpectWholePage looks for ink and blank strips at these same coordinates, so the two
    // rectangles here and those in the helper must be changed together.
    TMapObject *section = Shape(page, 10, {{200, 2600}, {1800, 900}});
    TMapObject *scale = Shape(page, 9, {{200, 800}, {800, 750}});
    TMapView embedded;
    embedded.ViewType = vtEmbeddedView;
    embedded.AddMap(home);
    ASSERT_TRUE(embedded.SaveViewToFile());
    section->ExtraID = embedded.GetViewID();
    // The links form a chain: the scale bar names its section's object ID and the section names
    // its view's ID. A copy with new IDs has to carry both ends along.
    scale->ExtraID = section->GetID();
    layout->SaveToFile();
    // Read back, the section shows the live view of its ID.
    const int oldSection = section->GetID(), scaleID = scale->GetID();
    delete layout;
    layout = M->LoadMapID(ids.Layout);
    layout->FindLayer(QStringLiteral("Title"))->ForceLoad();
    section = M->FindObjectID(oldSection);
    scale = M->FindObjectID(scaleID);
    ASSERT_NE(section, nullptr);
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(section->EmbeddedView, &embedded);
    embedded.OwnerObject = scale;

    TMapView sheet;
    sheet.ViewType = vtPrintView;
    sheet.AddMap(layout);
    sheet.PrintInfo.Printer = QStringLiteral("Office");
    // Stands in for the user's answers. The check inside confirms that the dialog is asked with
    // the sheet's own type.
    MapViewDialogs().MapViewSaveAsDlg = [](QString &Name, int &Overwrite, TMapViewType Type) {
        EXPECT_EQ(Type, vtPrintView);
        Name = QStringLiteral("Farm sheet");
        Overwrite = -1;
        return true;
    };
    ASSERT_TRUE(sheet.SaveAsViewToFile(false));
    // The layout object in memory becomes the copy and takes the new ID, while the row under the
    // old ID remains. The section and the scale are therefore still the same pointers with new
    // IDs.
    EXPECT_NE(layout->MapID(), ids.Layout) << "the layout is a copy under a new ID";
    EXPECT_EQ(layout->Description, QStringLiteral("Print Layout %1").arg(layout->MapID()));
    EXPECT_NE(section->ObjectIDValue(), oldSection);
    EXPECT_EQ(scale->ExtraID, section->ObjectIDValue()) << "the scale bar follows its section";
    const QString copyRow = QStringLiteral("SELECT Description, MapType FROM Maps WHERE MapID=%1").arg(layout->MapID());
    EXPECT_EQ(Rows(copyRow), QStringLiteral("Print Layout %1|1").arg(layout->MapID()));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Maps WHERE MapID=%1").arg(ids.Layout)), QStringLiteral("1"))
        << "the original stays";
    // The remapped link must be in the store as well, not just in memory, or the copied bar would
    // point to the original's section after the next load.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ExtraID FROM Objects WHERE ObjectID=%1").arg(scale->ObjectIDValue())),
              QString::number(section->ObjectIDValue()));
    const int sheetView = sheet.GetViewID();
    ASSERT_TRUE(sheet.SaveViewToFile());
    EXPECT_EQ(sheet.GetViewID(), sheetView);
    EXPECT_EQ(Rows(copyRow), QStringLiteral("Print Layout %1|1").arg(layout->MapID())) << "saved again, kept";

    // Loaded into another sheet, the scale bar owns the section's view again.
    embedded.OwnerObject = nullptr;
    TMapView reader;
    reader.ViewType = vtPrintView;
    reader.resize(400, 300);
    reader.SetViewID(sheetView);
    EXPECT_EQ(reader.ActiveView, QStringLiteral("Farm sheet"));
    EXPECT_EQ(reader.PrintInfo.Printer, QStringLiteral("Office"));
    EXPECT_EQ(embedded.OwnerObject, scale);
    reader.ForceLinearProjection = true;
    reader.show();
    reader.SetMapViewPort(0, 0, 400, 300);
    // The window is given as west, north, east and south. The page of 2100 by 2970 is narrower
    // than the view of 400 by 300, so its height decides the scale and it is about 212 pixels
    // wide.
    reader.SetMapWindow(0, 2970, 2100, 0);
    const QImage sheetPicture = reader.DrawToUserBitmap();
    sheetPicture.save(QCoreApplication::applicationDirPath() + QStringLiteral("/ovmap-output-saved-layout.png"));
    ExpectWholePage(reader, sheetPicture);

    // The delete goes from the sheet to the layout map and on to the view in its section, but must
    // stop there: the user view that shows the same farm stays.
    MapViewDelete(sheetView);
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Maps WHERE MapID=%1").arg(layout->MapID())),
              QStringLiteral("0"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Views WHERE ViewID IN (%1, %2)")
                       .arg(sheetView)
                       .arg(embedded.GetViewID())),
              QStringLiteral("0"))
        << "the layout's section view goes with it";
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Views WHERE ViewID=%1").arg(userView)), QStringLiteral("1"));
    // The hook table is reached through a free function and is not part of this test's locals, so
    // the answer is taken out again once it has served.
    MapViewDialogs().MapViewSaveAsDlg = nullptr;

    // The user view exported: an unknown extension writes a bitmap, registered and named as written, with its
    // ".vdm" edges readable under a comma locale.
    const QString chosen = Dir + QStringLiteral("/farm.view");
    MapViewDialogs().ShowFormExportBMP = [&](QString &File, QString &Description, bool &Metadata, bool &) {
        File = chosen;
        Description = QStringLiteral("Home paddocks");
        Metadata = true;
        return true;
    };
    second.show();
    // The comma is set before the export and stays for the reading, so both the writing and the
    // parsing of the edges run under it.
    SysUtils::FormatSettings().DecimalSeparator = QLatin1Char(',');
    const bool exported = MapUtil::ExportScreenToBitmap(&second);
    const QStringList vdm =
        QString::fromLatin1(TestSupport::FileBytes(Dir + QStringLiteral("/farm.vdm"))).split(QStringLiteral("\r\n"));
    double east = 0;
    for (const QString &line : vdm)
        if (line.trimmed().startsWith(QLatin1String("East=")))
            east = dbMapUtil::SQLFloat(line.section(QLatin1Char('='), 1));
    // Put back before the ASSERT below, because a failed ASSERT leaves the test at once and the
    // comma would stay for the tests after it.
    SysUtils::FormatSettings().DecimalSeparator = QLatin1Char('.');
    ASSERT_TRUE(exported);
    const QString written = Dir + QStringLiteral("/farm.bmp");
    EXPECT_TRUE(QFileInfo::exists(written));
    EXPECT_TRUE(Hooks.Messages.last().endsWith(written));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ImagePath, Description FROM Images WHERE ImageID >= 10000")),
              written + QStringLiteral("|Home paddocks"))
        << "a fresh ID, not the fixture's image 7";
    // The tolerance is wider than the 1e-9 used elsewhere because this value has been through a
    // text file.
    EXPECT_NEAR(east, second.MapWindow().East, 1e-6);
    QImage(written).save(QCoreApplication::applicationDirPath() + QStringLiteral("/ovmap-output-exported-view.png"));
}

// The table is sorted by description, so A view comes first although it was saved second, and the
// edit lands on that row.
TEST_F(MapViewSaved, TheViewsTableIsLiveAndFollowsTheDatabase)
{
    View->ActiveView = QStringLiteral("B view");
    ASSERT_TRUE(View->SaveViewToFile());
    TMapView other;
    other.AddMap(Farm);
    other.ActiveView = QStringLiteral("A view");
    ASSERT_TRUE(other.SaveViewToFile());
    TovQuery *views = View->GetViewsTable();
    EXPECT_EQ(views->FieldByName(QStringLiteral("Description"))->AsString(), QStringLiteral("A view"));
    views->Edit();
    views->FieldByName(QStringLiteral("Description"))->SetAsString(QStringLiteral("C view"));
    // Post writes straight to the store: the separate query below already sees the new name
    // without the view being saved.
    views->Post();
    EXPECT_EQ(Rows(QStringLiteral("SELECT Description FROM Views ORDER BY Description")),
              QStringLiteral("B view;C view"));
    EXPECT_EQ(View->GetViewsTable(), views) << "made once";
    // With no database name the table can no longer be opened. Asking for it then has to raise the
    // error instead of handing out the table made earlier.
    TMapManager::SetDatabaseName(QString());
    EXPECT_TRUE(TestSupport::MessageOf([&] {
                    View->GetViewsTable();
                }).startsWith(QStringLiteral("Unable to get View Table open ... ")));
}

} // namespace
