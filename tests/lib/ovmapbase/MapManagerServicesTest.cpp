// The manager's services to views and hosts: views letting go of an object being freed, legends deleted with
// the objects that show them, and the database objects that stamp posted rows with the client.
#include "lib/ovmapbase/dbMapLists.h"
#include "tests/lib/ovmapbase/MapModelFixture.h"

using namespace MapModelFixture;

namespace {

class MapManagerServices : public MapModel {};

TEST_F(MapManagerServices, ViewsLetGoOfAnObjectByItselfItsLayerOrItsGroup)
{
    TMap *map = NewMap();
    TMapLayer *layer = NewLayer(map);
    TMapObject *paddock = Shape(layer, 2, {{150, -30}, {150.1, -30}});
    TMapObject *other = Shape(layer, 2, {{151, -30}, {151.1, -30}});
    TMapLayer *elsewhere = map->CreateLayer(map->CreateLayerGroup(QStringLiteral("Other")), QStringLiteral("Else"));
    // The idle view never shows an object, so none of the cases may send it a SetActiveObject
    // call.
    TRecordingView view, idle;
    const struct {
        const char *What;
        // An object, a layer or a group is handed over as a bare pointer, so a view is affected
        // when its active object, that object's layer or that layer's group is the item given.
        void *Item;
        bool Cleared;
    } cases[] = {
        {"another object", other, false},
        {"another layer", elsewhere, false},
        {"another group", elsewhere->Group(), false},
        {"the object", paddock, true},
        {"its layer", layer, true},
        {"its group", layer->Group(), true},
    };
    for (const auto &c : cases) {
        // A matching case empties the view, so each case sets the object again and drops the calls
        // recorded before it.
        view.Active = paddock;
        view.Calls.clear();
        M->ClearActiveEdit(c.Item);
        EXPECT_EQ(view.Active == nullptr, c.Cleared) << c.What;
        EXPECT_EQ(view.Calls.contains(QStringLiteral("SetActiveObject")), c.Cleared) << c.What;
    }
    EXPECT_TRUE(idle.Calls.filter(QStringLiteral("SetActiveObject")).isEmpty());
}

TEST_F(MapManagerServices, RegisteredImagesAreFoundByTheirImageID)
{
    TMapImage first, second, same;
    first.ImageID = 4;
    second.ImageID = 9;
    same.ImageID = 9;
    // ID 9 is registered twice and the search returns the earlier entry; an ID that nobody has
    // gives null.
    M->Images = {&first, &second, &same};
    EXPECT_EQ(M->FindImageID(9), &second);
    EXPECT_EQ(M->FindImageID(4), &first);
    EXPECT_EQ(M->FindImageID(5), nullptr);
}

TEST_F(MapManagerServices, ADeletedLegendTakesEveryObjectShowingIt)
{
    for (const int id : {3, 4}) {
        M->Legends.push_back(std::make_unique<TMapLegend>());
        M->Legends.back()->LegendID = id;
    }
    TMap *first = NewMap(mcWGS84, QStringLiteral("First"));
    TMap *second = NewMap(mcWGS84, QStringLiteral("Second"));
    TMapLayer *a = NewLayer(first), *b = NewLayer(second);
    // Makes an object of kind 13 whose ExtraID names the legend it shows. Constructing it with a
    // layer is enough to put it in that layer's object list.
    auto legendObject = [](TMapLayer *Layer, int LegendID) {
        auto *object = new TMapObject(Layer, 13);
        object->ExtraID = LegendID;
        return object;
    };
    legendObject(a, 3);
    TMapObject *kept = legendObject(a, 4);
    legendObject(b, 3);
    TRecordingView view;
    // Neither -1 nor 9 belongs to a legend, so the legends stay as they are and the views are not
    // told.
    M->DeleteLegendID(-1);
    M->DeleteLegendID(9);
    EXPECT_EQ(M->Legends.size(), 2u);
    EXPECT_TRUE(view.Calls.isEmpty());

    // The deletion reaches across maps: the first loses one of its two objects and the second its
    // only one, while the object showing legend 4 stays.
    M->DeleteLegendID(3);
    ASSERT_EQ(M->Legends.size(), 1u);
    EXPECT_EQ(M->Legends.front()->LegendID, 4);
    EXPECT_EQ(a->Objects().Count(), 1);
    EXPECT_EQ(a->Objects().GetObject(0), kept);
    EXPECT_EQ(b->Objects().Count(), 0);
    EXPECT_TRUE(view.Calls.contains(QStringLiteral("Statistic %1").arg(int(siLegendChanged))));
    EXPECT_TRUE(Hooks.Messages.isEmpty());
}

TEST_F(MapManagerServices, TheDatabaseObjectsStampTheClientIntoPostedRows)
{
    TovDatabase data;
    data.SetDatabaseName(DataAlias);
    data.SetAliasName(DataAlias);
    // Besides finding the database by its name, this call gives it a BeforePost handler when it
    // has none, which the next line relies on.
    EXPECT_EQ(M->GetMapDataDatabase(), &data);
    ASSERT_TRUE(data.BeforePost);
    data.SetFilterIDFieldName(QStringLiteral("ClientID"));
    data.SetFilterID(7);
    // Posts a row that sets DataSetID alone, so any ClientID in the table must come from the
    // BeforePost handler.
    auto post = [](bool FilterByID, int ID) {
        TovTable sets;
        sets.SetDatabaseName(DataAlias);
        sets.SetTableName(QStringLiteral("MapDataSets"));
        sets.SetFilterByID(FilterByID);
        sets.Open();
        sets.Append();
        sets.FieldByName(QStringLiteral("DataSetID"))->SetAsInteger(ID);
        sets.Post();
    };
    post(true, 1); // the filter is not active yet
    // A row is stamped only when the database's filter is active and the table itself filters by
    // ID; row 3 is posted with the table's part switched off.
    data.SetFilterIDActive(true);
    post(true, 2);
    post(false, 3);
    // A handler already given is kept.
    int calls = 0;
    // The second GetMapDataDatabase call must not replace this handler. It only counts, so row 4
    // is posted without a client.
    data.BeforePost = [&calls](TDataSet *) { ++calls; };
    M->GetMapDataDatabase();
    post(true, 4);
    EXPECT_EQ(calls, 1);
    TovQuery q;
    q.SetDatabaseName(DataAlias);
    q.SetSQL(QStringLiteral("SELECT DataSetID, ClientID FROM MapDataSets ORDER BY DataSetID"));
    q.Open();
    QStringList rows;
    for (q.First(); !q.Eof(); q.Next())
        rows << q.Field(0)->AsString() + QLatin1Char('|') + q.Field(1)->AsString();
    // Only row 2 met both conditions and carries client 7; the others read 0.
    EXPECT_EQ(rows, QStringList({"1|0", "2|7", "3|0", "4|0"}));
    q.Close();

    // Without names both refuse.
    EXPECT_EQ(TestSupport::MessageOf([] { TMapLists::MapDatabaseBeforePost(nullptr); }),
              QStringLiteral("MapLists.DatabaseBeforePost() - Unsupported Dataset nil"));
    // The database object from above still exists here, so the refusal comes from the empty name
    // alone.
    TMapManager::SetDataDatabaseName(QString());
    EXPECT_EQ(TestSupport::MessageOf([this] { M->GetMapDataDatabase(); }),
              QStringLiteral("No Mapping Data Database Name specified!"));
    TMapManager::SetDatabaseName(QString());
    EXPECT_EQ(TestSupport::MessageOf([this] { M->GetMapDatabase(); }), QStringLiteral("No Database specified."));
}

} // namespace
