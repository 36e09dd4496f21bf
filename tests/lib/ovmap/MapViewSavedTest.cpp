// Saved views in the five view tables of a map database made from the schema.

#include "tests/lib/ovmap/MapViewFixture.h"

using namespace MapViewFixture;

namespace {

using MapViewSaved = MapViewTest;

TEST_F(MapViewSaved, AViewSavedTwiceUnderOneIDAndLoadedIntoAnotherView)
{
    TMap *second = NewMap(mcWGS84, QStringLiteral("Neighbour"));
    TMapLayer *roads = NewLayer(second, QStringLiteral("Roads"));
    View->AddMap(second);
    View->AddMap(Farm); // already shown
    View->AddVisibleLayer(Upper, false);
    Upper->SetFlags(Upper->Flags() & ~lfEditable);
    Farm->Groups().GetLayerGroup(0)->Collapsed = true;
    View->Background.BrushColour = QColor(0, 0, 255);
    FitView();
    View->ActiveView = QStringLiteral("Home paddocks");
    ASSERT_TRUE(View->SaveViewToFile());
    EXPECT_EQ(Hooks.Messages.takeLast(), QStringLiteral("Note: More than 1 map exists for this view..."));
    const int id = View->GetViewID();
    ASSERT_TRUE(View->SaveViewToFile());
    EXPECT_EQ(View->GetViewID(), id);
    Hooks.Messages.clear();
    const QString view = QString::number(id);
    EXPECT_EQ(Rows(QStringLiteral("SELECT ViewType, Description, BackGroundColor FROM Views")).toStdString(),
              "0|Home paddocks|16711680");
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM ViewsMaps WHERE ViewID=") + view), QStringLiteral("2"));
    // Orders run on across maps.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ZOrder, Collapsed FROM ViewsLayerGroups ORDER BY ZOrder")).toStdString(),
              "0|True;1|False");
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
    Farm->Groups().GetLayerGroup(0)->Collapsed = false;
    TMapView other;
    other.resize(400, 300);
    other.ForceLinearProjection = true;
    other.SetMapViewPort(0, 0, 400, 300);
    other.SetViewID(id);
    EXPECT_EQ(other.ActiveView, QStringLiteral("Home paddocks"));
    EXPECT_EQ(other.ViewIDValue(), id);
    EXPECT_EQ(other.Maps().Count(), 2);
    EXPECT_NEAR(other.MapWindow().West, View->MapWindow().West, 1e-9);
    EXPECT_NEAR(other.SavedExtent().North, View->MapWindow().North, 1e-9);
    ASSERT_EQ(other.VisibleLayerCount(), 3);
    EXPECT_EQ(other.GetVisibleLayer(1)->Layer, Upper);
    EXPECT_FALSE(other.GetVisibleLayer(1)->Shown);
    EXPECT_FALSE(Upper->Flags() & lfEditable);
    EXPECT_TRUE(Farm->Groups().GetLayerGroup(0)->Collapsed);
    EXPECT_TRUE(Hooks.Messages.isEmpty()) << Hooks.Messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(MapViewSaved, MissingViewsFallBackToTheLowestOfTheFamilyOrADefaultView)
{
    // No view at all and no stored user map: a new user map with the farm layers.
    TMapView fresh;
    fresh.SetViewID(77);
    EXPECT_EQ(fresh.ActiveView, QStringLiteral("Default View"));
    ASSERT_EQ(fresh.Maps().Count(), 1);
    EXPECT_TRUE(fresh.GetDefaultMap()->Description.startsWith(QStringLiteral("User Map ")));
    EXPECT_NE(fresh.GetDefaultMap()->FindLayer(QStringLiteral("Print Areas")), nullptr);
    EXPECT_EQ(Rows(QStringLiteral("SELECT Description FROM Views")), QStringLiteral("Default View"));
    const QList<TMapFileInfo> maps = GetMapList();
    ASSERT_EQ(maps.size(), 1);
    EXPECT_EQ(maps[0].MapID, fresh.GetDefaultMap()->GetID());
    EXPECT_EQ(maps[0].Description, fresh.GetDefaultMap()->Description);
    EXPECT_EQ(maps[0].FileType, ftDatabase);
    const int first = fresh.ViewIDValue();

    View->ActiveView = QStringLiteral("Later");
    ASSERT_TRUE(View->SaveViewToFile());
    TMapView other;
    other.SetViewID(123456);
    EXPECT_EQ(other.ViewIDValue(), first) << "the lowest user view";
    // A name stored only as another type behaves like a missing view.
    other.ViewType = vtPrintView;
    other.SetActiveView(QStringLiteral("Later"));
    EXPECT_EQ(other.ActiveView, QStringLiteral("Default View"));
    EXPECT_EQ(other.ViewType, vtUserView);
    other.SetActiveView(QStringLiteral("Later"));
    EXPECT_EQ(other.ViewIDValue(), View->ViewIDValue());
    other.SetActiveView(QString());
    EXPECT_TRUE(other.ActiveView.isEmpty());
}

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
    EXPECT_EQ(TestSupport::MessageOf([&] { MapViewDelete(snap1); }), QStringLiteral("Delete of unknown view type 3"));
    MapViewDelete(999999); // missing: nothing
    View->RestoreSnapshot(snap1);
    EXPECT_EQ(View->ViewIDValue(), snap1);

    TMapView temp;
    temp.AddMap(Farm);
    temp.SaveAsTempView();
    temp.SaveAsTempView();
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Views WHERE Description='@@@ZTempWorkView'")),
              QStringLiteral("1"));

    MapViewDelete(own);
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Views WHERE ViewID=%1").arg(own)), QStringLiteral("0"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM ViewsLayers WHERE ViewID=%1").arg(own)), QStringLiteral("0"));
    TMapView print;
    print.ViewType = vtPrintView;
    EXPECT_EQ(TestSupport::MessageOf([&] { print.CreateView(QStringLiteral("Page")); }),
              QStringLiteral("Create View only available for User views"));
}

TEST_F(MapViewSaved, SavingALayoutKeepsItsMapRowsWhileDeletingItCascades)
{
    TMap *layout = NewMap(mcLoMetric, QStringLiteral("A4"));
    layout->MapType = mtPrintMap;
    TMapLayer *page = NewLayer(layout, QStringLiteral("Page"));
    TMapObject *section = Shape(page, 10, {{100, 2000}, {1100, 1000}});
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
    section->ExtraID = embedded.GetViewID();
    section->SetFlags(section->Flags() | ofModified);
    layout->SaveToFile();
    ASSERT_TRUE(sheet.SaveViewToFile());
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

} // namespace
