// The lists the map dialogs pick layers, layer groups and stored images from, on each kind of control.
#include "lib/ovglob/MultiOutline.h"
#include "lib/ovmap/MapStoreFill.h"
#include "platform/dbcontrols/Grids.h"
#include "tests/lib/ovmap/MapModelFixture.h"

#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

using namespace MapModelFixture;
using namespace MapStoreFill;
using namespace MapStore;

namespace {

// Fills grids, trees, combos and lists from a map's layers and from rows of the Images table, then
// checks the texts, order, attached data and selected entry that come out. The layer test builds
// its map in memory and passes it to one fill overload after another. The image tests insert rows
// in SetUp and let FillImages read them back, with the client ID held by TMapManager deciding
// whose images show. That ID is static and outlives a test, so TearDown sets it back to 0 before
// the base fixture ends.
class MapStoreFillers : public MapModel {
protected:
    void TearDown() override
    {
        TMapManager::SetClientID(0);
        MapModel::TearDown();
    }
};

TEST_F(MapStoreFillers, LayersOnGridTreeAndCombo)
{
    TMap *map = NewMap();
    TMapLayerGroup *shown = map->CreateLayerGroup(QStringLiteral("Farm"));
    TMapLayer *weeds = map->CreateLayer(shown, QStringLiteral("Weeds"));
    TMapLayer *bounds = map->CreateLayer(shown, QStringLiteral("Boundaries"));
    // Visibility does not decide whether a layer is listed: Boundaries still gets its grid row and
    // combo entry, and in the tree it has an unchecked box.
    bounds->SetVisible(false);
    TMapLayerGroup *manual = map->CreateLayerGroup(QStringLiteral("Survey"));
    // Soil turns up in none of the lists below, and FillLayerGroups leaves Survey out as well.
    manual->SetFlags(manual->Flags() | gfManualLoading);
    map->CreateLayer(manual, QStringLiteral("Soil"));
    TMapLayerGroup *hidden = map->CreateLayerGroup(QStringLiteral("Water"));
    // The grid fill leaves the hidden group out, Dams with it; FillLayers2 still shows Water in
    // the tree, and the combo fills still offer Dams and Water.
    hidden->SetFlags(hidden->Flags() | gfHidden);
    TMapLayer *dams = map->CreateLayer(hidden, QStringLiteral("Dams"));
    const int selected = weeds->GetID();

    TStringGrid grid;
    // Nine rows beforehand, so that the 3 counted afterwards show that the fill sets the row count
    // itself.
    grid.SetRowCount(9);
    FillLayers(map, &grid, selected);
    ASSERT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.ColCount(), 1);
    EXPECT_EQ(grid.FixedRows(), 0);
    // The group takes a row of its own, followed by its layers by name: Boundaries comes before
    // Weeds although it was created after it.
    const std::pair<const char *, void *> rows[] = {{"Farm", shown}, {"Boundaries", bounds}, {"Weeds", weeds}};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(grid.Cells(0, r), QLatin1String(rows[r].first));
        EXPECT_EQ(grid.Objects(0, r), rows[r].second) << r;
    }
    EXPECT_EQ(grid.Row(), 2);

    QTreeWidget tree;
    // This one selects by layer pointer, where the grid and combo fills take the layer's ID.
    FillLayers2(map, &tree, weeds);
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), QStringLiteral("Water"));
    QTreeWidgetItem *farm = tree.topLevelItem(1);
    EXPECT_EQ(farm->data(0, ImageIndexRole).toInt(), 3);
    ASSERT_EQ(farm->childCount(), 2);
    EXPECT_EQ(farm->child(0)->text(0), QStringLiteral("Boundaries"));
    EXPECT_EQ(farm->child(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(farm->child(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(farm->child(1)->data(0, ObjectRole).value<void *>(), weeds);
    EXPECT_EQ(farm->child(1)->data(0, SelectedImageIndexRole).toInt(), 0);
    EXPECT_EQ(tree.currentItem(), farm->child(1));

    QComboBox combo;
    // A combo gets no group rows, so the layers of Farm and Water run together in name order:
    // Boundaries, Dams, Weeds.
    FillLayers(map, &combo, selected);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Boundaries"));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Dams"));
    EXPECT_EQ(combo.itemData(1).value<void *>(), dams);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Weeds"));
    FillLayerGroups(map, &combo, hidden);
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Water"));
    // With no group to select, the fill ends on Farm and does not keep Water from the call before.
    FillLayerGroups(map, &combo, nullptr);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Farm"));
    // Filling from one group keeps the order of creation, Weeds then Boundaries, unlike the sorted
    // fill from a whole map.
    FillLayers(shown, &combo);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Weeds"));
    EXPECT_EQ(combo.itemData(1).value<void *>(), bounds);

    QListWidget list;
    // The inner catch checks the text and rethrows; without the rethrow EXPECT_THROW would see no
    // exception and fail.
    EXPECT_THROW(
        try { FillLayers(map, &list, selected); } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("FillLayers: QListWidget not supported"));
            throw;
        },
        Exception);

    // Only a group loaded by hand: nothing listed, one empty grid row.
    TMap *survey = NewMap(mcWGS84, QStringLiteral("Survey"));
    TMapLayerGroup *only = survey->CreateLayerGroup(QStringLiteral("Survey"));
    only->SetFlags(only->Flags() | gfManualLoading);
    survey->CreateLayer(only, QStringLiteral("Soil"));
    // The grid still holds three rows from the first fill. It is left with one blank row whose
    // object is null, so code that reads the chosen row has to expect null.
    FillLayers(survey, &grid, -1);
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.Cells(0, 0), QString());
    EXPECT_EQ(grid.Objects(0, 0), nullptr);
    FillLayers(survey, &tree, -1);
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    FillLayers(survey, &combo, -1);
    EXPECT_EQ(combo.count(), 0);
}

// Adds five stored images that differ in farm, paddock, year, kind and client, and works as client
// 5.
class MapImageLists : public MapStoreFillers {
protected:
    void SetUp() override
    {
        MapStoreFillers::SetUp();
        dbMapUtil::MapDataExecSQL(QStringLiteral("INSERT INTO DataGroups ([Group], GroupID) VALUES ('Home', 1)"));
        dbMapUtil::MapDataExecSQL(QStringLiteral("INSERT INTO DataAreas ([Group], Area, GroupID, AreaID) VALUES "
                                                 "('Home', 'North', 1, 101)"));
        TovQuery insert;
        insert.SetDatabaseName(MapAlias);
        insert.SetSQL(QStringLiteral(
            "INSERT INTO Images (ImageID, Description, ImagePath, ImageInMemo, GroupID, AreaID, [Year], Generated, "
            "ClientID, CoordSystem, West, North, East, South) VALUES (:ID, :D, :P, :M, :G, :A, :Y, :Gen, :C, :S, "
            "150, -30, 150.5, -30.5)"));
        // Empty variants stand for nulls. Images 1 and 5 have no client and are still listed for
        // client 5; image 4 belongs to client 6. Areas 102 and 201 have no row in DataAreas.
        const struct {
            int ID;
            const char *Description, *Path;
            bool InMemo;
            QVariant Group, Area, Year;
            bool Generated;
            QVariant Client;
            const char *System;
        } rows[] = {
            {1, "a", "C:\\Pictures\\one.jpg", false, {}, {}, {}, false, {}, "WGS84"},
            {2, "b", "/srv/two.png", true, 1, 101, {}, false, 5, "WGS84"},
            {3, "c", "/srv/yield.png", false, 1, 102, QStringLiteral("2024"), true, 5, "WGS84"},
            {4, "d", "/srv/other.png", false, 2, 201, QStringLiteral("2023"), true, 6, "WGS84"},
            {5, "e", "/srv/five.png", false, 2, 201, {}, false, {}, "Bogus"},
        };
        for (const auto &r : rows) {
            const QList<std::pair<const char *, QVariant>> values{{"ID", r.ID},
                                                                  {"D", QLatin1String(r.Description)},
                                                                  {"P", QLatin1String(r.Path)},
                                                                  {"M", r.InMemo},
                                                                  {"G", r.Group},
                                                                  {"A", r.Area},
                                                                  {"Y", r.Year},
                                                                  {"Gen", r.Generated},
                                                                  {"C", r.Client},
                                                                  {"S", QLatin1String(r.System)}};
            // The one query serves all five rows, so nulls are set too; otherwise image 5 would
            // keep the client 6 bound for image 4.
            for (const auto &[name, value] : values)
                insert.ParamByName(QLatin1String(name)).SetValue(value);
            insert.ExecSQL();
        }
        TMapManager::SetClientID(5);
    }
    // Gives the IDs in the order shown, so one comparison checks both the choice and the sorting.
    // For images ObjectRole holds the ID itself, not a pointer as for layers.
    static QList<int> IDs(const QListWidget &List)
    {
        QList<int> ids;
        for (int i = 0; i < List.count(); ++i)
            ids << List.item(i)->data(ObjectRole).toInt();
        return ids;
    }
};

TEST_F(MapImageLists, TheFilterChoosesByFarmPaddockYearKindAndClient)
{
    // A value of -1 leaves that filter out, and a GroupID of -2 asks for images without a farm.
    // Precision picks by the Generated column: for 2023 nothing is found, as the one such image,
    // 4, belongs to client 6.
    const struct {
        bool Precision;
        int GroupID, AreaID, Year;
        QList<int> Expected;
    } cases[] = {
        // Another client's image (4) never shows; newest description first.
        {false, -1, -1, -1, {5, 2, 1}}, {false, -2, -1, -1, {1}},  {false, 1, -1, -1, {2}}, {false, -1, 201, -1, {5}},
        {false, 2, 201, -1, {5}},       {false, 1, 201, -1, {}},   {true, -1, -1, -1, {3}}, {true, -1, -1, 2024, {3}},
        {true, -1, -1, 2023, {}},       {true, 1, 102, 2024, {3}}, {true, -2, -1, -1, {}},
    };
    QListWidget list;
    for (const auto &c : cases) {
        // The list is not cleared between cases, so a result such as the empty one for farm 1 with
        // paddock 201 also shows that the fill removes the old items.
        FillImages(&list, -1, c.Precision, c.GroupID, c.AreaID, c.Year);
        EXPECT_EQ(IDs(list), c.Expected) << c.Precision << ' ' << c.GroupID << ' ' << c.AreaID << ' ' << c.Year;
    }
    TMapManager::SetClientID(6);
    FillImages(&list, -1, true, -1, -1, -1);
    EXPECT_EQ(IDs(list), QList<int>{4});
}

TEST_F(MapImageLists, EachControlShowsItsTexts)
{
    QListWidget checks;
    FillImages(&checks, -1, false, -1, -1, -1);
    ASSERT_EQ(checks.count(), 3);
    // The farm and paddock follow only while any farm is listed; an unknown paddock says so.
    EXPECT_EQ(checks.item(0)->text(), QStringLiteral("five.png   (No Group / Area assigned)"));
    EXPECT_EQ(checks.item(1)->text(), QStringLiteral("two.png   (North / Home)"));
    // The folder is cut off at backslashes as well as at slashes, and an image without a farm gets
    // no suffix.
    EXPECT_EQ(checks.item(2)->text(), QStringLiteral("one.jpg"));
    EXPECT_TRUE(checks.item(2)->flags() & Qt::ItemIsUserCheckable);
    FillImages(&checks, -1, false, 1, -1, -1);
    EXPECT_EQ(checks.item(0)->text(), QStringLiteral("two.png"));

    QTreeWidget view;
    FillImages(&view, 2, false, -1, -1, -1);
    ASSERT_EQ(view.topLevelItemCount(), 3);
    QTreeWidgetItem *bogus = view.topLevelItem(0), *inDB = view.topLevelItem(1), *file = view.topLevelItem(2);
    // An unrecognised coordinate system ends the row after one message column; a known one is
    // followed by four corner texts, which makes 3 + 4 = 7 columns.
    EXPECT_EQ(bogus->columnCount(), 4);
    EXPECT_EQ(bogus->text(3), QStringLiteral("Unknown: Bogus"));
    EXPECT_EQ(inDB->text(0), QStringLiteral("b"));
    // An image kept in the database shows this mark in place of its path, /srv/two.png.
    EXPECT_EQ(inDB->text(1), QStringLiteral("<In DB>"));
    EXPECT_EQ(inDB->text(2), QStringLiteral("WGS84"));
    ASSERT_EQ(inDB->columnCount(), 7);
    for (int c = 3; c < 7; ++c)
        EXPECT_FALSE(inDB->text(c).isEmpty() || inDB->text(c).startsWith(QLatin1String("Unknown"))) << c;
    EXPECT_NE(inDB->text(3), inDB->text(5)); // west and east differ
    EXPECT_EQ(file->text(1), QStringLiteral("C:\\Pictures\\one.jpg"));
    EXPECT_EQ(view.currentItem(), inDB);
    EXPECT_EQ(inDB->data(0, ObjectRole).toInt(), 2);

    TMultiOutline outline;
    FillImages(&outline, -1, false, -1, -1, -1);
    QStringList items;
    // Outline items count from 1, hence the start and the inclusive end.
    for (int i = 1; i <= outline.ItemCount(); ++i) {
        TOutlineNode *node = outline.Items(i);
        // One dash for each level below the first, then the text and the number kept in Data:
        // image 5 on level 3 becomes "--e=5", and a heading without an image ends in "=0".
        items << QString(node->Level() - 1, QLatin1Char('-')) + node->Text + QLatin1Char('=') +
                     QString::number(qintptr(node->Data));
    }
    // Both kinds are listed under their headings although Precision is false: the outline does not
    // filter by it.
    EXPECT_EQ(items, QStringList(
                         {"Images=0", "-General Images=0", "--e=5", "--b=2", "--a=1", "-Precision Images=0", "--c=3"}));

    // A combo is not filled with images and keeps its old item, with no exception, where
    // FillLayers throws for a control it does not support.
    QComboBox other;
    other.addItem(QStringLiteral("kept"));
    FillImages(&other, -1, false, -1, -1, -1);
    EXPECT_EQ(other.count(), 1);
}

} // namespace
