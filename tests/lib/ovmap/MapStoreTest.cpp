// The map store on a map database made from the schema: saves and lazy loads, the stored shapes of points and
// part breaks, the flushes of deleted rows, damaged rows, and the layer locks between two users.
#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmap/MapView.h"
#include "platform/db/Engine.h"
#include "platform/db/WriteFaults.h"
#include "tests/lib/ovmap/MapModelFixture.h"

using namespace MapModelFixture;

namespace {

// Saves maps to a real database, frees them, loads them again and compares the result with the
// model, with rows read by SQL and with the messages gathered in Hooks. BuildFarm makes and saves
// the map that many tests start from, and Reload clears the manager M before it reads, so pointers
// taken earlier are dead afterwards and tests carry IDs across it. Loading goes in steps: the map
// brings headers, a layer's ForceLoad brings its objects, an object's ForceLoad its points. Tests
// also alter rows by SQL behind the model, to play another user, an importer or damage.
class MapStoreIO : public MapModel {
protected:
    // A farm map with a fixed group and a user group: a two-part polygon, a line, a label holding both quote
    // characters, a symbol with its label, a note, a circle and a rectangle.
    int BuildFarm()
    {
        TMap *map = NewMap(mcWGS84, QStringLiteral("Farm"));
        map->Author = QStringLiteral("Ann");
        map->Zone = 56;
        // The order is West, North, East, South, so the -32 checked after loading is the south
        // edge.
        map->RestrictRect = {149, -29, 152, -32};
        map->SetFlags(map->Flags() | mfRestricted);
        TMapLayerGroup *fixed = map->CreateLayerGroup(QStringLiteral("Fixed"));
        fixed->SetFlags(fixed->Flags() | gfFixed | gfHasData);
        TMapLayer *paddocks = map->CreateLayer(fixed, QStringLiteral("Paddocks"));
        paddocks->SetFlags(paddocks->Flags() | lfFixed | lfDataEntry);
        paddocks->SetMinViewSize(2);
        paddocks->SetMaxViewSize(5000);
        auto *two = new TMapObject(paddocks, 1);
        for (const auto &[x, y] : {std::pair{150.0, -30.0}, {150.01, -30.0}, {150.01, -30.01}, {150.0, -30.01}})
            TMapPoint::Create(two, x, y, 1.5);
        // This point opens the second part. In memory the break is a flag on the point; in the
        // table it becomes a marker row of its own before the point.
        TMapPoint::Create(two, 150.02, -30.0, 0)->SetFlags(pfBreak);
        // The sum 0.1 + 0.2 is not the double nearest to 0.3, so an altitude written with too few
        // digits would not compare equal after loading.
        for (const auto &[x, y] : {std::pair{150.03, -30.0}, {150.03, -30.01}})
            TMapPoint::Create(two, x, y, 0.1 + 0.2);
        two->Tag = 7;
        two->CreateDate = 45000.5;
        two->UserID = 3;
        // Values away from the plain ones, so that a style column lost on the way shows up when
        // the styles are compared.
        TMapObjectStyle style = two->Style();
        style.stFillChar = u'#';
        style.stFontStyle = fsItalic | fsUnderline;
        style.stFillColor = 0x00123456;
        two->SetStyle(style);
        // The first easting has no short decimal form, which puts the exact comparison of
        // coordinates to the test.
        Shape(paddocks, 2, {{150 + 0.1 / 3, -30.0}, {150.05, -30.02}});
        TMapLayerGroup *user = map->CreateLayerGroup(QStringLiteral("User"));
        TMapLayer *marks = map->CreateLayer(user, QStringLiteral("Marks"));
        // The apostrophe and the double quotes have to pass through the store's SQL unchanged.
        TMapObject::CreateLabel(marks, 150.0, -30.0, 0, QStringLiteral("Bob's \"best\" paddock"), 255, 10, fuFontFixed);
        // This one call makes two objects, the symbol and its label, so Marks ends up with six in
        // all.
        TMapObject::CreateSymbol(marks, 150.2, -30.2, 0, QLatin1Char('T'), 255, 12, fuFontFixed, QStringLiteral("Tank"),
                                 0, 10, fuFontFixed);
        auto *note = new TMapObject(marks, 7);
        TMapPointText::Create(note, 150.3, -30.3, 0, QStringLiteral("Spray"));
        TMapPointText::Create(note, 150.31, -30.31, 0, QStringLiteral("in spring"));
        Shape(marks, 4, {{150.4, -30.4}, {150.41, -30.41}});
        Shape(marks, 11, {{150.5, -30.5}, {150.51, -30.51}});
        // A layer without objects has nothing left to load, so it is expected to count as in
        // memory straight after the map is read.
        map->CreateLayer(user, QStringLiteral("Empty"));
        map->SaveToFile();
        return map->GetID();
    }

    // The loaded map of that ID, freshly read: every map freed first.
    TMap *Reload(int MapID)
    {
        // This frees the maps, layers and objects held by the manager; callers have to take the
        // IDs they need before this call.
        M->Clear();
        return M->LoadMapID(MapID);
    }
};

// Compares two layers object by object, in order. A must already be in memory with its points,
// since ForceLoad is called for the objects of B alone. The ASSERT lines leave this function but
// not the calling test.
void ExpectSameObjects(TMapLayer *A, TMapLayer *B)
{
    ASSERT_EQ(A->Objects().Count(), B->Objects().Count()) << A->Description().toStdString();
    for (int i = 0; i < A->Objects().Count(); ++i) {
        TMapObject *a = A->Objects().GetObject(i);
        TMapObject *b = B->Objects().GetObject(i);
        b->ForceLoad();
        SCOPED_TRACE(QStringLiteral("%1 #%2").arg(A->Description()).arg(i).toStdString());
        EXPECT_EQ(a->ObjectIDValue(), b->ObjectIDValue());
        EXPECT_EQ(a->ObjectType, b->ObjectType);
        EXPECT_EQ(a->PointTableID, b->PointTableID);
        EXPECT_EQ(a->ExtraID, b->ExtraID);
        EXPECT_EQ(a->Tag, b->Tag);
        EXPECT_EQ(a->UserID, b->UserID);
        EXPECT_DOUBLE_EQ(a->CreateDate, b->CreateDate);
        EXPECT_EQ(a->ExpiryDate, b->ExpiryDate);
        EXPECT_EQ(a->Style(), b->Style());
        EXPECT_EQ(a->GetIsMultiPart(), b->GetIsMultiPart());
        // A fatal check, because the loop below reads both objects by the same index.
        ASSERT_EQ(a->PointCount(), b->PointCount());
        for (int p = 0; p < a->PointCount(); ++p) {
            // Every vertex exactly, bit for bit.
            EXPECT_EQ(a->Point(p)->GetX(), b->Point(p)->GetX()) << p;
            EXPECT_EQ(a->Point(p)->GetY(), b->Point(p)->GetY()) << p;
            EXPECT_EQ(a->Point(p)->GetZ(), b->Point(p)->GetZ()) << p;
            EXPECT_EQ(a->Point(p)->Flags(), b->Point(p)->Flags()) << p;
        }
        EXPECT_EQ(a->GetText(), b->GetText());
        // Loading must not count as a change, or merely looking at a map would leave it modified.
        EXPECT_FALSE(b->Flags() & ofModified);
    }
}

TEST_F(MapStoreIO, ASavedMapReadsBackTheSame)
{
    const int id = BuildFarm();
    TMap *saved = M->FindMapID(id);
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->GetModified());
    // Failures of a save arrive as messages and not as exceptions, so an empty list is what shows
    // that the save went through.
    EXPECT_TRUE(Hooks.Messages.isEmpty()) << Hooks.Messages.join(QLatin1Char('\n')).toStdString();
    // The two-part polygon: 4 + 3 points as 8 rows, the marker (999, 999, 0) at PointID 4.
    const int polygon = saved->FindLayer(QStringLiteral("Paddocks"))->Objects().GetObject(0)->ObjectIDValue();
    // The first part takes PointID 0 to 3, the marker 4, and the three points of the second part 5
    // to 7.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PointID, X, Y, Z FROM Points3d WHERE ObjectID=%1 AND X=999").arg(polygon)),
              QStringLiteral("4|999|999|0"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Points3d WHERE ObjectID=%1").arg(polygon)),
              QStringLiteral("8"));
    // In this SQL dialect true reads as -1: the creation date is stored, while an expiry date that
    // was not set is null.
    EXPECT_EQ(Rows(QStringLiteral("SELECT CreateDate IS NULL, ExpiryDate IS NULL, UserID FROM Objects WHERE "
                                  "ObjectID=%1")
                       .arg(polygon)),
              QStringLiteral("0|-1|3"));

    // Keep the saved model beside the loaded one: make a second manager's worth by loading after a copy of counts.
    QStringList groupNames, layerNames;
    for (TMapLayerGroup *g : saved->Groups()) {
        groupNames << g->Description() + QLatin1Char('/') + QString::number(g->Flags());
        // The two masked bits describe the state in memory: the saved layers are loaded, while a
        // freshly read one may hold just its header.
        for (TMapLayer *l : g->Layers())
            layerNames << l->Description() + QLatin1Char('/') +
                              QString::number(l->Flags() & ~(lfInMemory | lfModified));
    }
    // The saved objects stay alive in a second map made from the first map's layers: detach the saved map first.
    auto *kept = new TMap();
    kept->CoordSystem = mcWGS84;
    for (TMapLayerGroup *g : saved->Groups())
        for (TMapLayer *l : g->Layers()) {
            // The group is looked up first, so layers that shared a group share one in the copy as
            // well.
            TMapLayer *copy =
                kept->CreateLayer(kept->FindLayerGroup(g->Description()) ? kept->FindLayerGroup(g->Description())
                                                                         : kept->CreateLayerGroup(g->Description()),
                                  l->Description());
            for (TMapObject *o : l->Objects()) {
                // The comparison further down includes ObjectID and ExtraID, so both are carried
                // over from the original by hand.
                TMapObject *c = o->CopyToLayer(copy);
                c->SetObjectID(o->ObjectIDValue());
                c->ExtraID = o->ExtraID;
            }
        }
    // The saved map goes before the load, so what is compared comes from the database and not from
    // the objects that were just saved.
    delete saved;
    TMap *loaded = M->LoadMapID(id);
    EXPECT_EQ(loaded->Description, QStringLiteral("Farm"));
    EXPECT_EQ(loaded->Author, QStringLiteral("Ann"));
    EXPECT_EQ(loaded->Zone, 56);
    EXPECT_TRUE(loaded->Flags() & mfRestricted);
    EXPECT_EQ(loaded->RestrictRect.South, -32);
    QStringList loadedGroups, loadedLayers;
    for (TMapLayerGroup *g : loaded->Groups()) {
        loadedGroups << g->Description() + QLatin1Char('/') + QString::number(g->Flags());
        for (TMapLayer *l : g->Layers())
            loadedLayers << l->Description() + QLatin1Char('/') +
                                QString::number(l->Flags() & ~(lfInMemory | lfModified));
    }
    EXPECT_EQ(loadedGroups, groupNames);
    EXPECT_EQ(loadedLayers, layerNames);
    // Headers only: the layers with objects wait to be loaded; the one with none is in memory already.
    TMapLayer *paddocks = loaded->FindLayer(QStringLiteral("Paddocks"));
    EXPECT_FALSE(paddocks->Flags() & lfInMemory);
    EXPECT_EQ(paddocks->Objects().Count(), 0);
    EXPECT_TRUE(loaded->FindLayer(QStringLiteral("Empty"))->Flags() & lfInMemory);
    EXPECT_EQ(paddocks->MaxViewSize(), 5000);
    // The middle step of loading: the objects arrive with their headers, but their points stay in
    // the table until the object itself is loaded.
    paddocks->ForceLoad();
    TMapObject *first = paddocks->Objects().GetObject(0);
    EXPECT_FALSE(first->Flags() & ofInMemory); // points on demand
    EXPECT_EQ(first->PointCount(), 0);
    for (const QString &name : {QStringLiteral("Paddocks"), QStringLiteral("Marks")}) {
        TMapLayer *layer = loaded->FindLayer(name);
        // Paddocks was loaded above already, so this also shows that a second ForceLoad does not
        // add its objects twice.
        layer->ForceLoad();
        ExpectSameObjects(kept->FindLayer(name), layer);
    }
    EXPECT_FALSE(loaded->GetModified());
    // The test made this map with new and frees it itself.
    delete kept;
}

TEST_F(MapStoreIO, EmptyDescriptionsLabelsOnTheWrongTableAndRestrictedLayers)
{
    // With an empty description the save makes one up from the manager's clock, here "Untitled @ "
    // and the number 45100.25.
    TMap *map = NewMap(mcWGS84, QString());
    M->SetNow(45100.25);
    TMapLayer *symbols = NewLayer(map, QStringLiteral("Symbols"));
    TMapObject::CreateSymbol(symbols, 150, -30, 0, QLatin1Char('x'), 0, 8, fuFontFixed, QString(), 0, 8, fuFontFixed);
    TMapLayer *labels = NewLayer(map, QStringLiteral("Labels"));
    TMapObject *label = TMapObject::CreateLabel(labels, 150, -30, 0, QStringLiteral("Kept"), 0, 8, fuFontFixed);
    TMapObject *lost = TMapObject::CreateLabel(labels, 150.1, -30, 0, QStringLiteral("Lost"), 0, 8, fuFontFixed);
    M->SaveMapsToFile();
    EXPECT_EQ(map->Description, QStringLiteral("Untitled @ ") + SysUtils::FloatToStr(45100.25));
    const int id = map->GetID();
    const int symbolsID = symbols->GetID();
    // Rows of another type on the symbols-only layer, and a label said to be on the plain point table.
    symbols->SetRestrictedObjectType(5);
    map->SaveToFile();
    dbMapUtil::MapSQLExec(QStringLiteral("INSERT INTO Objects (ObjectID, LayerID, ObjectType, PointTableID) VALUES "
                                         "(90001, %1, 1, 1)")
                              .arg(symbolsID));
    // A label's text is in the text point table. Once its row points to table 1 the label is
    // dropped on loading, while its neighbour still comes through.
    dbMapUtil::MapSQLExec(QStringLiteral("UPDATE Objects SET PointTableID=1 WHERE ObjectID=%1").arg(lost->GetID()));
    // Taken now, because Reload frees the label.
    const int keptID = label->GetID();
    TMap *loaded = Reload(id);
    TMapLayer *s = loaded->FindLayer(QStringLiteral("Symbols"));
    s->ForceLoad();
    ASSERT_EQ(s->Objects().Count(), 1);
    EXPECT_EQ(s->Objects().GetObject(0)->ObjectType, 5);
    TMapLayer *l = loaded->FindLayer(QStringLiteral("Labels"));
    l->ForceLoad();
    ASSERT_EQ(l->Objects().Count(), 1);
    EXPECT_EQ(l->Objects().GetObject(0)->ObjectIDValue(), keptID);
    l->Objects().GetObject(0)->ForceLoad();
    EXPECT_EQ(l->Objects().GetObject(0)->GetText(), QStringLiteral("Kept"));
}

// Deletes at three levels, an object, a layer and a group, and checks after one save that the rows
// below them are gone too. IDs are read before the delete, as the objects cannot be asked
// afterwards.
TEST_F(MapStoreIO, DeletedObjectsLayersAndGroupsLeaveTheStore)
{
    const int id = BuildFarm();
    TMap *map = M->FindMapID(id);
    TMapLayer *marks = map->FindLayer(QStringLiteral("Marks"));
    const int marksID = marks->GetID();
    TMapLayer *paddocks = map->FindLayer(QStringLiteral("Paddocks"));
    TMapObject *line = paddocks->Objects().GetObject(1);
    const int lineID = line->GetID();
    delete line;
    // An object in memory without points goes at the layer's save too.
    TMapObject *polygon = paddocks->Objects().GetObject(0);
    const int polygonID = polygon->GetID();
    while (polygon->PointCount() > 0) {
        TMapPoint *point = polygon->Point(0);
        // Remove takes the point out of the object without freeing it, so the loop deletes it.
        // Index 0 is right throughout, since the remaining points move up.
        polygon->Remove(0);
        delete point;
    }
    delete marks;
    TMapLayerGroup *user = map->FindLayerGroup(QStringLiteral("User"));
    const int userID = user->GetID();
    // The group still holds the layer named Empty when it is deleted.
    delete user;
    map->SaveToFile();
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT Count(*) FROM Objects WHERE ObjectID IN (%1, %2)").arg(lineID).arg(polygonID)),
        QStringLiteral("0"));
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT Count(*) FROM Points3d WHERE ObjectID IN (%1, %2)").arg(lineID).arg(polygonID)),
        QStringLiteral("0"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Layers WHERE LayerID=%1").arg(marksID)), QStringLiteral("0"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM LayerGroups WHERE LayerGroupID=%1").arg(userID)),
              QStringLiteral("0"));
    // The text points belonged to Marks alone, so the whole table must be empty: deleting the
    // layer also took the points of its objects.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Points3dText")), QStringLiteral("0"));
    EXPECT_FALSE(map->GetModified());
}

// Guards against a save that takes the objects in memory for the whole layer: the six stored ones
// have not been read when the seventh is added.
TEST_F(MapStoreIO, AnObjectAddedToALayerNotYetReadIsSavedWithTheStoredOnes)
{
    const int id = BuildFarm();
    const int stored =
        Rows(QStringLiteral("SELECT Count(*) FROM Objects o INNER JOIN Layers l ON o.LayerID = l.LayerID WHERE "
                            "l.MapID=%1 AND l.Description='Marks'")
                 .arg(id))
            .toInt();
    // With no stored objects the later count of stored + 1 would prove nothing about keeping them.
    ASSERT_GT(stored, 0);
    delete M->FindMapID(id);
    TMap *map = M->LoadMapID(id);
    TMapLayer *marks = map->FindLayer(QStringLiteral("Marks"));
    ASSERT_TRUE(marks);
    // The test depends on this state; had the layer been read already, the save would have the
    // full list in hand.
    ASSERT_FALSE(marks->Flags() & lfInMemory);
    TMapObject::CreateLabel(marks, 150.5, -30.5, 0, QStringLiteral("Gate"), 255, 10, fuFontFixed);
    map->SaveToFile();
    EXPECT_FALSE(map->GetModified());
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Objects o INNER JOIN Layers l ON o.LayerID = l.LayerID WHERE "
                                  "l.MapID=%1 AND l.Description='Marks'")
                       .arg(id))
                  .toInt(),
              stored + 1);
    delete map;
    // Reading once more shows that the layer, and not just the table, has the old objects and the
    // new one together.
    TMap *again = M->LoadMapID(id);
    TMapLayer *read = again->FindLayer(QStringLiteral("Marks"));
    read->ForceLoad();
    EXPECT_EQ(read->Objects().Count(), stored + 1);
}

TEST_F(MapStoreIO, BreakMarkersRealVerticesNearThemAndRowsNotStartingAtZero)
{
    // A print layout in page units: vertices in the marker's band are real vertices.
    TMap *page = NewMap(mcLoMetric, QStringLiteral("Layout"));
    TMapLayer *layer = NewLayer(page);
    // Of these vertices the third, with altitude 0, equals the break marker exactly. The others
    // share a coordinate with it or lie close to it.
    TMapObject *frame = Shape(layer, 2, {{999.5, 12}, {999, 5}, {999, 999}, {1000, 999}});
    // The last vertex becomes (1000, 999, 0.5), near the marker but not equal to it.
    frame->Point(3)->SetZ(0.5);
    page->SaveToFile();
    const int id = page->GetID();
    const int frameID = frame->GetID();
    // Rows an importer wrote from PointID 5.
    auto *imported = new TMapObject(layer, 3);
    TMapPoint::Create(imported, 1, 1, 0);
    page->SaveToFile();
    const int importedID = imported->GetID();
    // The single point moves from PointID 0 to 5, and the insert below adds 6, so the object's
    // rows run from 5 to 6.
    dbMapUtil::MapSQLExec(QStringLiteral("UPDATE Points3d SET PointID=PointID+5 WHERE ObjectID=%1").arg(importedID));
    dbMapUtil::MapSQLExec(
        QStringLiteral("INSERT INTO Points3d (ClientID, PointID, ObjectID, X, Y, Z) VALUES (0, 6, %1, 2, 2, 0)")
            .arg(importedID));
    TMap *loaded = Reload(id);
    TMapLayer *l = loaded->Groups().GetLayerGroup(0)->Layers().GetLayer(0);
    l->ForceLoad();
    TMapObject *back = l->FindObjectID(frameID);
    back->ForceLoad();
    // (999, 999, 0) on the plain table is a marker as written; the others are vertices.
    ASSERT_EQ(back->PointCount(), 3);
    EXPECT_EQ(back->Point(0)->GetX(), 999.5);
    EXPECT_EQ(back->Point(1)->GetY(), 5);
    EXPECT_EQ(back->Point(2)->GetX(), 1000);
    EXPECT_EQ(back->Point(2)->Flags(), pfBreak);
    TMapObject *rows = l->FindObjectID(importedID);
    rows->ForceLoad();
    // The points are taken in the order of their rows, so a first PointID of 5 neither loses
    // points nor leaves gaps.
    ASSERT_EQ(rows->PointCount(), 2);
    EXPECT_EQ(rows->Point(1)->GetX(), 2);
}

// Plain points are read straight from their rows: a null coordinate reads as 0, numbers written as text or as
// integers read as the numbers the column keeps, and a row the dataset refuses is refused the same way.
TEST_F(MapStoreIO, PlainPointsStoredInEveryFormReadAsTheDatasetReadsThem)
{
    TMap *map = NewMap(mcLoMetric, QStringLiteral("Forms"));
    TMapLayer *layer = NewLayer(map);
    TMapObject *plain = Shape(layer, 2, {{1.25, 2.5}, {3, 4}, {5, 6}, {7, 8}});
    // A separate object for the refused row, so that its failure does not touch the readings of
    // the first one.
    TMapObject *bad = Shape(layer, 2, {{1, 1}, {2, 2}});
    map->SaveToFile();
    const int id = map->GetID();
    const int plainID = plain->GetID();
    const int badID = bad->GetID();
    // The index counts from the object's lowest PointID, so 1 means its second point wherever the
    // numbering starts. The object's ID fills both places marked %2.
    const auto set = [](int object, int index, const QString &assignment) {
        dbMapUtil::MapSQLExec(QStringLiteral("UPDATE Points3d SET %1 WHERE ObjectID=%2 AND PointID=(SELECT "
                                             "MIN(PointID)+%3 FROM Points3d WHERE ObjectID=%2)")
                                  .arg(assignment)
                                  .arg(object)
                                  .arg(index));
    };
    set(plainID, 1, QStringLiteral("X=NULL, Z=7"));
    set(plainID, 2, QStringLiteral("X='12.75'"));
    set(plainID, 3, QStringLiteral("Y=9"));
    set(badID, 1, QStringLiteral("Y='north'"));

    TMap *loaded = Reload(id);
    TMapLayer *l = loaded->Groups().GetLayerGroup(0)->Layers().GetLayer(0);
    l->ForceLoad();
    TMapObject *back = l->FindObjectID(plainID);
    back->ForceLoad();
    ASSERT_EQ(back->PointCount(), 4);
    // Point 0 is untouched. Point 1 has a null X read as 0 and the altitude 7, point 2 an X
    // written as text, and point 3 a Y written as the integer 9.
    const double expected[4][3] = {{1.25, 2.5, 0}, {0, 4, 7}, {12.75, 6, 0}, {7, 9, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(back->Point(i)->GetX(), expected[i][0]) << i;
        EXPECT_EQ(back->Point(i)->GetY(), expected[i][1]) << i;
        EXPECT_EQ(back->Point(i)->GetZ(), expected[i][2]) << i;
    }
    EXPECT_TRUE(back->Flags() & ofInMemory);
    EXPECT_FALSE(back->Flags() & ofModified);

    TMapObject *refused = l->FindObjectID(badID);
    // The word 'north' is no number. An object's ForceLoad lets the error out, where a layer's
    // ForceLoad reports it as a message.
    EXPECT_THROW(refused->ForceLoad(), std::exception);
}

// The objects' rows are read straight from their statement when they hold what the program writes, nulls
// included; a layer with a row of another form (a fraction in a whole column, bytes in a text one) is read by the
// dataset instead, and every other object comes out the same either way.
TEST_F(MapStoreIO, ObjectRowsReadTheSameStraightAndThroughTheDataset)
{
    const int id = BuildFarm();
    TMap *map = M->FindMapID(id);
    TMapLayer *paddocks = map->FindLayer(QStringLiteral("Paddocks"));
    TMapLayer *marks = map->FindLayer(QStringLiteral("Marks"));
    const int polygon = paddocks->Objects().GetObject(0)->GetID();
    const int line = paddocks->Objects().GetObject(1)->GetID();
    const int label = marks->Objects().GetObject(0)->GetID();
    const int note = marks->Objects().GetObject(2)->GetID();
    // Changes the stored row alone; the model sees it after the next Reload.
    const auto set = [](int Object, const QString &Assignments) {
        dbMapUtil::MapSQLExec(QStringLiteral("UPDATE Objects SET %1 WHERE ObjectID=%2").arg(Assignments).arg(Object));
    };
    set(polygon, QStringLiteral("UserID=NULL, CreateDate=NULL, stLineWidth=NULL, stFillChar=NULL, ExtraID=NULL"));
    set(line, QStringLiteral("North=NULL, ExtraID=41, stFillChar=''"));
    set(label, QStringLiteral("stFillChar='\u00e9', ExpiryDate=45001"));
    // A column the table no longer has keeps the style's default.
    dbMapUtil::MapSQLExec(QStringLiteral("ALTER TABLE Objects DROP COLUMN stFontUnits"));

    // Packs an object into one line, so two readings can be compared as text. Seventeen
    // significant digits tell any two doubles apart. The line starts with the ID and a space and
    // names its tag, which the correction for the changed tag relies on further down.
    const auto describe = [](TMapObject *Object) {
        const TMapObjectStyle s = Object->Style();
        const TMapRect r = Object->BoundRect();
        return QStringLiteral("%1 type %2 table %3 extra %4 tag %5 user %6 dates %7 %8 | %9 %10 %11 %12 %13 %14 %15 "
                              "%16 %17 %18 %19 %20 %21 | %22 %23 %24 %25 | %26")
            .arg(Object->ObjectIDValue())
            .arg(Object->ObjectType)
            .arg(Object->PointTableID)
            .arg(Object->ExtraID)
            .arg(Object->Tag)
            .arg(Object->UserID)
            .arg(Object->CreateDate, 0, 'g', 17)
            .arg(Object->ExpiryDate, 0, 'g', 17)
            .arg(s.stLineColor)
            .arg(s.stLineWidth)
            .arg(s.stLineStyle)
            .arg(s.stFillColor)
            .arg(s.stFillStyle)
            .arg(int(s.stFillChar))
            .arg(s.stFontColor)
            .arg(s.stFontID)
            .arg(s.stFontStyle)
            .arg(s.stFontHeight)
            .arg(s.stFontEscapement)
            .arg(s.stFontOrientation)
            .arg(s.stFontUnits)
            .arg(r.West, 0, 'g', 17)
            .arg(r.North, 0, 'g', 17)
            .arg(r.East, 0, 'g', 17)
            .arg(r.South, 0, 'g', 17)
            .arg(int(Object->Flags()));
    };
    // Each object of the two layers in the layers' order, freshly loaded.
    const auto load = [&](TMapObject **Polygon = nullptr, TMapObject **Line = nullptr, TMapObject **Label = nullptr) {
        // Each call reloads the map, which frees the objects found by the call before. A caller
        // that wants the three pointers passes all three again, since the first one alone decides
        // whether they are set.
        QStringList objects;
        TMap *loaded = Reload(id);
        for (const QString &name : {QStringLiteral("Paddocks"), QStringLiteral("Marks")}) {
            TMapLayer *layer = loaded->FindLayer(name);
            layer->ForceLoad();
            for (TMapObject *object : layer->Objects())
                objects << describe(object);
        }
        if (Polygon) {
            *Polygon = loaded->FindObjectID(polygon);
            *Line = loaded->FindObjectID(line);
            *Label = loaded->FindObjectID(label);
        }
        return objects;
    };
    TMapObject *p = nullptr, *l = nullptr, *t = nullptr;
    const QStringList straight = load(&p, &l, &t);
    ASSERT_TRUE(p && l && t);
    // Nulls and a missing column are ordinary input here and must not be reported as damage.
    EXPECT_TRUE(Hooks.Messages.isEmpty()) << Hooks.Messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(p->UserID, 0);
    EXPECT_EQ(p->CreateDate, 0);
    EXPECT_EQ(p->Style().stLineWidth, 0);
    // A null fill character becomes a space, and so does the empty string stored for the line, as
    // checked below.
    EXPECT_EQ(p->Style().stFillChar, u' ');
    EXPECT_EQ(p->ExtraID, 0) << "a polygon's null ExtraID keeps the default";
    EXPECT_EQ(p->Style().stFontUnits, DefaultFontUnits);
    // One null edge is enough to make the whole rectangle invalid.
    EXPECT_FALSE(MapRectValid(l->BoundRect()));
    EXPECT_EQ(l->ExtraID, 41);
    EXPECT_EQ(l->Style().stFillChar, u' ');
    EXPECT_EQ(t->Style().stFillChar, u'\u00e9');
    EXPECT_EQ(t->ExpiryDate, 45001);
    // Two objects in Paddocks and six in Marks, where the symbol and its label count separately.
    EXPECT_EQ(straight.size(), 8);

    set(line, QStringLiteral("Tag=2.5"));
    // The same character as bytes, written past the dataset's dialect, which has no CAST.
    TEngine::Instance().Exec(
        QStringLiteral("UPDATE %1.Objects SET stFillChar=CAST(stFillChar AS BLOB) WHERE ObjectID=%2")
            .arg(SqlName(ovData::ovSession()->FindDatabase(TMapManager::DatabaseName())->Schema()))
            .arg(note));
    TMapObject *lineRead = nullptr;
    const QStringList dataset = load(&p, &lineRead, &t);
    // The fraction 2.5 in a whole column comes out as 3, not cut to 2.
    EXPECT_EQ(lineRead->Tag, 3);
    // The second reading must equal the first except for this one tag. Matching the ID with the
    // space after it keeps 12 from also matching 120.
    QStringList expected = straight;
    for (QString &object : expected)
        if (object.startsWith(QString::number(line) + QLatin1Char(' ')))
            object.replace(QStringLiteral(" tag 0 "), QStringLiteral(" tag 3 "));
    // Joined into one text, so that a wrong order, a missing object or a changed field fails
    // alike.
    EXPECT_EQ(dataset.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
    EXPECT_TRUE(Hooks.Messages.isEmpty()) << Hooks.Messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MapStoreIO, ADamagedRowIsReportedWithItsStep)
{
    const int id = BuildFarm();
    const int layer = M->FindMapID(id)->FindLayer(QStringLiteral("Paddocks"))->GetID();
    // Both objects of the layer get a word in a numeric column, yet the load below gives one
    // message and not two.
    dbMapUtil::MapSQLExec(QStringLiteral("UPDATE Objects SET stLineColor='red' WHERE LayerID=%1").arg(layer));
    TMap *loaded = Reload(id);
    TMapLayer *paddocks = loaded->FindLayer(QStringLiteral("Paddocks"));
    paddocks->ForceLoad();
    ASSERT_EQ(Hooks.Messages.size(), 1);
    // Just the start is compared, because the rest is the system's own wording.
    EXPECT_TRUE(Hooks.Messages[0].startsWith(QStringLiteral("Mapping Data Base is Damaged. ErrorCode=19\r\rLayer: "
                                                            "Paddocks\r\rObject Type: Polygon\r\rPoint Table: 1\r\r"
                                                            "System Message: ")))
        << Hooks.Messages[0].toStdString();
    // The layer counts as loaded even after the failure, but not as modified, so the failed read
    // does not pass for an edit that needs saving.
    EXPECT_TRUE(paddocks->Flags() & lfInMemory);
    EXPECT_FALSE(paddocks->Flags() & lfModified);
}

// A section of a print layout refers to a stored view through its ExtraID. The test follows that
// link from saving to loading, first with no live view of the ID and then with one.
TEST_F(MapStoreIO, AMapSectionSavesAndLoadsItsView)
{
    TMap *farm = NewMap(mcWGS84, QStringLiteral("Home"));
    Shape(NewLayer(farm, QStringLiteral("Paddocks")), 1, {{150, -30}, {150.01, -30}, {150.01, -30.01}});
    farm->SaveToFile();
    auto embedded = std::make_unique<TMapView>();
    embedded->ViewType = vtEmbeddedView;
    embedded->ForceLinearProjection = true;
    embedded->AddMap(farm);
    // The view has to be stored first, as the section needs its ID.
    ASSERT_TRUE(embedded->SaveViewToFile());
    const int viewID = embedded->GetViewID();
    const QString window = QStringLiteral("SELECT West, North FROM Views WHERE ViewID=%1").arg(viewID);

    TMap *layout = NewMap(mcLoMetric, QStringLiteral("A4"));
    layout->MapType = mtPrintMap;
    TMapLayer *page = NewLayer(layout, QStringLiteral("Page"));
    TMapObject *section = Shape(page, 10, {{100, 2000}, {1100, 1000}});
    section->ExtraID = viewID;
    // The section holds a bare pointer; the view is still owned by the unique_ptr above.
    section->EmbeddedView = embedded.get();
    // Sections without a view ID and with a view that is not stored have nothing to load.
    TMapObject *blank = Shape(page, 10, {{100, 900}, {1100, 100}});
    TMapObject *dangling = Shape(page, 10, {{1200, 900}, {2000, 100}});
    // An ID 50 past the one stored view, so no row matches it.
    dangling->ExtraID = viewID + 50;
    // Saving the section saves its view with it.
    embedded->SetMapWindow(150.001, -30.001, 150.009, -30.009);
    layout->SaveToFile();
    const TMapRect saved = embedded->MapWindow();
    // Compared with what the view reports as its window, not with the four numbers passed in.
    EXPECT_EQ(Rows(window), QStringLiteral("%1|%2").arg(SysUtils::FloatToStr(embedded->MapWindow().West),
                                                        SysUtils::FloatToStr(embedded->MapWindow().North)));
    const int sectionID = section->GetID(), blankID = blank->GetID(), danglingID = dangling->GetID();
    const int layoutID = layout->GetID();
    const QString views = QStringLiteral("SELECT Count(*) FROM Views");
    ASSERT_EQ(Rows(views), QStringLiteral("1"));

    // Reloaded with no live view of that ID: a hidden embedded view of the stored one, made for it.
    embedded.reset();
    TMap *loaded = Reload(layoutID);
    loaded->FindLayer(QStringLiteral("Page"))->ForceLoad();
    TMapObject *read = loaded->FindObjectID(sectionID);
    ASSERT_NE(read, nullptr);
    TMapView *view = read->EmbeddedView;
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isHidden());
    EXPECT_EQ(view->parentWidget(), nullptr);
    EXPECT_FALSE(view->DoubleBuffer());
    EXPECT_EQ(view->ViewType, vtEmbeddedView);
    EXPECT_EQ(view->ViewIDValue(), viewID);
    EXPECT_EQ(view->ActiveView, QStringLiteral("Embedded View %1").arg(viewID));
    ASSERT_EQ(view->Maps().Count(), 1);
    EXPECT_EQ(view->GetDefaultMap()->Description, QStringLiteral("Home"));
    EXPECT_EQ(view->SavedExtent().West, saved.West);
    // Neither a section without a view ID nor one whose view is not stored gets a view, and no
    // message is raised for them.
    EXPECT_EQ(loaded->FindObjectID(blankID)->EmbeddedView, nullptr);
    EXPECT_EQ(loaded->FindObjectID(danglingID)->EmbeddedView, nullptr);
    EXPECT_EQ(Rows(views), QStringLiteral("1")) << "no default view made on the way";
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Maps")), QStringLiteral("2")) << "nor a map for it";
    EXPECT_TRUE(Hooks.Messages.isEmpty()) << Hooks.Messages.join(QLatin1Char('\n')).toStdString();

    // A live view of that ID is shown as it is; the views the store made go with the loaded maps.
    TMapView live;
    live.ViewType = vtEmbeddedView;
    live.SetViewID(viewID);
    // A QPointer turns null when its widget is destroyed, which makes it possible to ask about the
    // view after Reload has freed it.
    const QPointer<TMapView> made = view;
    loaded = Reload(layoutID);
    EXPECT_TRUE(made.isNull());
    loaded->FindLayer(QStringLiteral("Page"))->ForceLoad();
    // The live view's own address: the section takes the view that exists and builds no second
    // one.
    EXPECT_EQ(loaded->FindObjectID(sectionID)->EmbeddedView, &live);
}

TEST_F(MapStoreIO, ProgressIsReportedInOrder)
{
    QStringList events;
    // The callback writes to a local list by reference, so it is taken off again before the list
    // goes out of scope.
    M->OnProgress = [&events](TMap *Map, TProgressState State, int Value, const QString &) {
        events << QStringLiteral("%1:%2:%3")
                      .arg(Map ? QStringLiteral("map") : QStringLiteral("-"))
                      .arg(int(State))
                      .arg(Value);
    };
    TMap *map = NewMap();
    TMapLayer *layer = NewLayer(map);
    Shape(layer, 2, {{150, -30}, {150.1, -30}});
    map->SaveToFile();
    M->OnProgress = nullptr;
    // One group, one layer, one object: started with the total, each counted, finished.
    EXPECT_EQ(events, (QStringList{QStringLiteral("map:0:3"), QStringLiteral("-:1:1"), QStringLiteral("-:1:2"),
                                   QStringLiteral("-:1:3"), QStringLiteral("map:3:0")}));
}

// Puts back the manager's user, its number of attempts and the sleeper, which these tests change.
class MapLocks : public MapStoreIO {
protected:
    void TearDown() override
    {
        M->UserID = 0;
        M->LockRetries = 10;
        // A test's sleeper may hold a reference to one of its local variables, so it is replaced
        // here once that variable is gone.
        SetLockSleeper([](int) {});
        MapStoreIO::TearDown();
    }
};

TEST_F(MapLocks, AnotherUsersLockTheRevisionAndTheRelease)
{
    int sleeps = 0;
    // Counts the waits in place of sleeping, so the attempts take no real time and the 250
    // milliseconds asked for can be checked.
    SetLockSleeper([&sleeps](int Milliseconds) {
        EXPECT_EQ(Milliseconds, 250);
        ++sleeps;
    });
    const int id = BuildFarm(); // user 0: no lock statements
    TMap *map = M->FindMapID(id);
    TMapLayer *paddocks = map->FindLayer(QStringLiteral("Paddocks"));
    TMapLayer *marks = map->FindLayer(QStringLiteral("Marks"));
    const int paddocksID = paddocks->GetID();
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Layers WHERE LockedByID IS NOT NULL")), QStringLiteral("0"));

    M->UserID = 1;
    // A layer never saved locks at once.
    TMapLayer *fresh = NewLayer(map, QStringLiteral("Fresh"));
    // With the modified flag off, the next edit is a first change again and has to go through
    // locking.
    fresh->SetFlags(fresh->Flags() & ~lfModified);
    Shape(fresh, 2, {{150, -30}, {150.1, -30}});
    EXPECT_TRUE(fresh->Flags() & lfModified);
    EXPECT_TRUE(fresh->IsLockedByMe());
    EXPECT_EQ(sleeps, 0);
    // Another user holds Paddocks: the configured attempts, each followed by a wait, then the busy message.
    dbMapUtil::MapSQLExec(QStringLiteral("UPDATE Layers SET LockedByID=2 WHERE LayerID=%1").arg(paddocksID));
    // Three attempts are allowed and all fail, so three waits are counted, one after each.
    M->LockRetries = 3;
    EXPECT_EQ(TestSupport::MessageOf([&] {
                  Shape(paddocks, 2, {{150, -30}, {150.1, -30}});
              }),
              QStringLiteral("Layer \"Paddocks\" is currently locked by another user and cannot be edited."));
    EXPECT_EQ(sleeps, 3);
    EXPECT_FALSE(paddocks->Flags() & lfModified);
    // With no retries the edit fails at once: the count of waits stays at 3.
    M->LockRetries = 0;
    EXPECT_THROW(paddocks->SetMinViewSize(9), EMapLockError);
    EXPECT_EQ(sleeps, 3);
    // Still the 2 set by BuildFarm, so the lock is asked for before the new value is stored.
    EXPECT_EQ(paddocks->MinViewSize(), 2);

    TMapLockInfo info;
    paddocks->GetLockInfo(info);
    EXPECT_EQ(info.UserID, 2);
    EXPECT_FALSE(paddocks->IsLockedByMe());
    M->UserIsAdmin = false;
    paddocks->ForceReleaseLock(); // not an administrator: nothing
    EXPECT_EQ(Rows(QStringLiteral("SELECT LockedByID FROM Layers WHERE LayerID=%1").arg(paddocksID)),
              QStringLiteral("2"));
    M->UserIsAdmin = true;

    // Marks is free: the first change takes it, the save gives it back.
    M->LockRetries = 10;
    Shape(marks, 2, {{150, -30}, {150.1, -30}});
    EXPECT_EQ(Rows(QStringLiteral("SELECT LockedByID FROM Layers WHERE LayerID=%1").arg(marks->GetID())),
              QStringLiteral("1"));
    // An administrator cannot force a lock that is his own: it guards unsaved changes, which have
    // to be saved or reverted first.
    EXPECT_EQ(TestSupport::MessageOf([&] { marks->ForceReleaseLock(); }),
              QStringLiteral("You have the layer locked!  Save or Revert changes to unlock."));
    map->SaveToFile();
    // The -1 means that the lock column is null again. The revision is 2 because this was the
    // second save of Marks.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT LockedByID IS NULL, Revision FROM Layers WHERE LayerID=%1").arg(marks->GetID())),
        QStringLiteral("-1|2"));

    // Another user saved Paddocks since it was loaded: its stored revision moved on.
    dbMapUtil::MapSQLExec(
        QStringLiteral("UPDATE Layers SET LockedByID=NULL, Revision=Revision+1 WHERE LayerID=%1").arg(paddocksID));
    // The lock is free this time. The edit is refused because the stored revision no longer
    // matches the one that was loaded, and saving over it would lose the other user's work.
    EXPECT_EQ(
        TestSupport::MessageOf([&] { paddocks->SetMinViewSize(9); }),
        QStringLiteral("You cannot edit this layer, as another user has edited it in since you have loaded "
                       "it.\r\nYou will need to revert/restart mapping to get the latest revision of the layer."));

    // Clearing one user's locks names the holder's column.
    dbMapUtil::MapSQLExec(QStringLiteral("UPDATE Layers SET LockedByID=2"));
    dbMapUtil::MapSQLExec(QStringLiteral("UPDATE Layers SET LockedByID=3 WHERE LayerID=%1").arg(paddocksID));
    // Paddocks is held by user 3, so it is the one lock left. User 0 in the next call clears the
    // rest, whoever holds them.
    M->ClearLayerLocks(2);
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Layers WHERE LockedByID IS NOT NULL")), QStringLiteral("1"));
    M->ClearLayerLocks(0);
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Layers WHERE LockedByID IS NOT NULL")), QStringLiteral("0"));
}

// One save meets a layer it may not write and one it may. The held layer must keep its changes in
// memory without stopping the other.
TEST_F(MapLocks, ALayerHeldByAnotherUserKeepsItsChangesForTheNextSave)
{
    const int id = BuildFarm();
    TMap *map = M->FindMapID(id);
    TMapLayer *paddocks = map->FindLayer(QStringLiteral("Paddocks"));
    TMapLayer *marks = map->FindLayer(QStringLiteral("Marks"));
    // Paddocks changed while working alone, Marks under this user's lock; the other user takes Paddocks.
    TMapObject *fence = Shape(paddocks, 2, {{150, -30.2}, {150.1, -30.2}});
    M->UserID = 1;
    Shape(marks, 2, {{150, -30.3}, {150.1, -30.3}});
    dbMapUtil::MapSQLExec(QStringLiteral("UPDATE Layers SET LockedByID=2 WHERE LayerID=%1").arg(paddocks->GetID()));
    map->SaveToFile();
    // The save reports the held layer and goes on; it does not throw.
    ASSERT_EQ(Hooks.Messages.size(), 1);
    EXPECT_TRUE(
        Hooks.Messages[0].startsWith(QStringLiteral("The Layer \"Paddocks\" appears to be locked by another user")));
    // The layer, its object and the map stay modified together. If one of the flags were cleared,
    // the next save could pass the fence by.
    EXPECT_TRUE(map->GetModified());
    EXPECT_TRUE(paddocks->Flags() & lfModified);
    EXPECT_TRUE(fence->Flags() & ofModified);
    EXPECT_FALSE(marks->Flags() & lfModified);
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Objects WHERE ObjectID=%1").arg(fence->GetID())),
              QStringLiteral("0"));
    // Once the other user lets go, the next save writes the kept change.
    dbMapUtil::MapSQLExec(QStringLiteral("UPDATE Layers SET LockedByID=1 WHERE LayerID=%1").arg(paddocks->GetID()));
    map->SaveToFile();
    EXPECT_FALSE(map->GetModified());
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Objects WHERE ObjectID=%1").arg(fence->GetID())),
              QStringLiteral("1"));
}

} // namespace

namespace {

TEST_F(MapStoreIO, AFailedObjectLeavesItsStoredPointsWholeAndTheMapModified)
{
    TMap *map = NewMap();
    // Two groups, saved one after the other, so that the effect of a failure in the second on the
    // first can be seen.
    TMapLayer *first = map->CreateLayer(map->CreateLayerGroup(QStringLiteral("First")), QStringLiteral("Fences"));
    TMapLayer *second = map->CreateLayer(map->CreateLayerGroup(QStringLiteral("Second")), QStringLiteral("Paddocks"));
    TMapObject *fence = Shape(first, 2, {{150, -30}, {150.1, -30}});
    TMapObject *paddock = Shape(second, 1, {{150, -30}, {150.1, -30}, {150.05, -30.1}});
    map->SaveToFile();
    ASSERT_FALSE(map->GetModified());
    // The store refuses a second vertex of one object at the same easting: the paddock's rewrite fails midway.
    dbMapUtil::MapSQLExec(QStringLiteral("CREATE UNIQUE INDEX OneX ON Points3d (ObjectID, X)"));
    TMapPoint::Create(fence, 150.2, -30, 0);
    // These two vertices share the easting 150.07, so the second one breaks the index after the
    // first was written. The fence gets a new easting and saves normally.
    TMapPoint::Create(paddock, 150.07, -30.05, 0);
    TMapPoint::Create(paddock, 150.07, -30.06, 0);
    map->SaveToFile();
    ASSERT_EQ(Hooks.Messages.size(), 1);
    EXPECT_TRUE(Hooks.Messages[0].startsWith(QStringLiteral("Error during save at stage \"Saving object points\"\r\r"
                                                            "Unable to save Layer Group \"Second\"\r\rSave of Layer "
                                                            "Paddocks failed.\r")))
        << Hooks.Messages[0].toStdString();
    EXPECT_TRUE(map->GetModified());
    // The fence has its third point: what was saved before the failure is kept.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Points3d WHERE ObjectID=%1").arg(fence->GetID())),
              QStringLiteral("3"));
    // The paddock's row and points are as the first save left them.
    EXPECT_EQ(Rows(QStringLiteral("SELECT X FROM Points3d WHERE ObjectID=%1 ORDER BY PointID").arg(paddock->GetID())),
              QStringLiteral("150;150.1;150.05"));
    // The flag stays, so the new vertices are not taken for saved.
    EXPECT_TRUE(paddock->Flags() & ofModified);
}

} // namespace

namespace {

class MapTracking : public MapModel {};

// Follows the rule for history: a change leaves a copy of the old version when the object is older
// than the last checkpoint or has no date, and not otherwise.
TEST_F(MapTracking, OneHistoryCopyACheckpointPeriod)
{
    const TDateTime T = 45000; // the checkpoint
    M->SetNow(T - 10);
    TMap *map = NewMap();
    TMapLayer *layer = NewLayer(map, QStringLiteral("Tracked"));
    layer->SetFlags(layer->Flags() | lfTrackChanges);
    TMapObject *dated = Shape(layer, 2, {{150, -30}, {150.1, -30}});
    TMapObject *undated = Shape(layer, 2, {{151, -30}, {151.1, -30}});
    // A creation date of 0 means that the age is not known, so the object is treated as one whose
    // old version must be kept.
    undated->CreateDate = 0;
    // No checkpoint yet: a dated object changes in place, an undated one leaves a copy.
    M->SetNow(T - 5);
    dated->Point(0)->SetX(150.01);
    EXPECT_EQ(layer->Objects().Count(), 2);
    undated->Point(0)->SetX(151.01);
    ASSERT_EQ(layer->Objects().Count(), 3);
    // The copy is added at the end and holds the old easting, 151, while the object itself moved
    // to 151.01.
    EXPECT_EQ(layer->Objects().GetObject(2)->Point(0)->GetX(), 151);

    // A checkpoint in the future is refused with nothing written; one now draws from key "Generic".
    M->SetNow(T + 1);
    // The clock stands at T + 1 and the checkpoint asks for T + 2, so it is refused.
    EXPECT_EQ(TestSupport::MessageOf([&] { map->CreateCheckpoint(QStringLiteral("Later"), T + 2); }),
              QStringLiteral("You cannot create a checkpoint in the future!"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Checkpoints")), QStringLiteral("0"));
    EXPECT_EQ(map->CreateCheckpoint(QStringLiteral("Bob's \"spring\" check"), T), 10001);
    EXPECT_EQ(map->GetLastCheckpointDate(), T);
    EXPECT_EQ(Rows(QStringLiteral("SELECT Description FROM Checkpoints")), QStringLiteral("Bob's \"spring\" check"));
    EXPECT_EQ(dbMapUtil::MapSQLScalarFloat(QStringLiteral("SELECT CheckpointDate FROM Checkpoints"), 0), T);

    // The first change after the checkpoint keeps the old version once; the second keeps nothing more.
    const TDateTime moved = T + 2;
    M->SetNow(moved);
    const int id = dated->GetID();
    // The count serves as the index of the copy too, as new objects go to the end of the list.
    const int before = layer->Objects().Count();
    dated->Point(1)->SetY(-30.05);
    ASSERT_EQ(layer->Objects().Count(), before + 1);
    TMapObject *old = layer->Objects().GetObject(before);
    // The live object keeps its ID, so references to it still hold, and the copy gets a new one.
    EXPECT_EQ(dated->GetID(), id);
    // The date moves to the time of the change. That is later than the checkpoint, so the next
    // edit finds nothing to keep.
    EXPECT_EQ(dated->CreateDate, moved);
    EXPECT_NE(old->GetID(), id);
    EXPECT_EQ(old->Point(1)->GetY(), -30);
    EXPECT_EQ(old->Point(0)->GetX(), 150.01);
    // One day is 1.0, so a second is 1 / 86400. The old version ends a second before the new one
    // begins, and the two are not current at the same moment.
    EXPECT_DOUBLE_EQ(old->ExpiryDate, moved - 1.0 / 86400);
    dated->Point(1)->SetY(-30.06);
    EXPECT_EQ(layer->Objects().Count(), before + 1);
    EXPECT_TRUE(old->IsCurrent(moved - 2.0 / 86400));
    EXPECT_FALSE(old->IsCurrent(moved));
    EXPECT_FALSE(dated->IsCurrent(moved - 1.0 / 86400));
    EXPECT_TRUE(dated->IsCurrent(moved));

    // A copy is not copied again, and a layer copy takes current objects only.
    EXPECT_EQ(layer->Copy(QStringLiteral("Current"))->Objects().Count(), 2);

    // Deleting a version older than the checkpoint leaves its copy, current until a second before.
    M->SetNow(T + 3);
    const int count = layer->Objects().Count();
    TMapObject *older = Shape(layer, 2, {{152, -30}, {152.1, -30}});
    // Dated one day before the checkpoint, so deleting it has to leave a trace.
    older->CreateDate = T - 1;
    older->Delete();
    // The object was added and then deleted, which comes to nothing; the one extra is its copy.
    ASSERT_EQ(layer->Objects().Count(), count + 1);
    TMapObject *left = layer->Objects().GetObject(count);
    EXPECT_DOUBLE_EQ(left->ExpiryDate, T + 3 - 1.0 / 86400);
    EXPECT_TRUE(left->IsCurrent(T + 2));
    EXPECT_FALSE(left->IsCurrent(T + 3));
}

TEST_F(MapTracking, AStoredCheckpointInTheFutureWarnsOncePerText)
{
    M->SetNow(45000);
    TMap *map = NewMap();
    // Written by SQL, because CreateCheckpoint would refuse a date in the future.
    dbMapUtil::MapSQLExec(QStringLiteral("INSERT INTO Checkpoints (MapID, CheckpointID, CheckpointDate) VALUES (%1, 1, "
                                         "45000.5)")
                              .arg(map->GetID()));
    // Day 45000 is 15/3/2023, and the half added to it is noon, twelve hours ahead of the
    // manager's clock.
    const QString message = TestSupport::MessageOf([map] { map->UpdateLastCheckpointDate(); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Error! Last checkpoint is in the future! (15/3/2023 12:00:00.000 .. "
                                                  "today is 15/3/2023 00:00:00.000) \r\n")))
        << message.toStdString();
    // The same text a second time stops the work with EAbort in place of showing the message
    // again.
    EXPECT_THROW(map->UpdateLastCheckpointDate(), EAbort);
    EXPECT_EQ(map->LastCheckpointDate, 45000.5); // the cache keeps the future date
    // Thirty seconds ahead is within the minute allowed.
    dbMapUtil::MapSQLExec(
        QStringLiteral("UPDATE Checkpoints SET CheckpointDate=%1").arg(45000 + 30.0 / 86400, 0, 'g', 17));
    EXPECT_NO_THROW(map->UpdateLastCheckpointDate());
}

} // namespace

namespace {

class MapLookUps : public MapStoreIO {
protected:
    void TearDown() override
    {
        // A global flag that would otherwise carry over into the tests that follow.
        gAlternateHost = false;
        MapStoreIO::TearDown();
    }
};

TEST_F(MapLookUps, WalksFindsAndLoadsOnDemand)
{
    const int id = BuildFarm();
    TMap *map = M->FindMapID(id);
    TMapLayer *marks = map->FindLayer(QStringLiteral("Marks"));
    // The rectangle was added last, so the circle is the last but one.
    TMapObject *circle = marks->Objects().GetObject(marks->Objects().Count() - 2);
    const int circleID = circle->GetID();
    const int marksID = marks->GetID();
    const int groupID = marks->Group()->GetID();
    // Names are compared without regard to case, and the group look-up two lines down also ignores
    // spaces around the name.
    EXPECT_EQ(M->FindLayer(QStringLiteral("marks")), marks);
    EXPECT_EQ(M->FindLayerID(marksID), marks);
    EXPECT_EQ(M->FindLayerGroup(QStringLiteral(" user ")), marks->Group());
    EXPECT_EQ(M->FindLayerGroupID(groupID), marks->Group());

    // A hidden layer: the manager's walk visits it always, the finder only while the host does not hide layers.
    marks->SetVisible(false);
    int visited = 0;
    // The sum goes up by one when the circle is met, so the 2 checked below means once in each of
    // the two walks.
    M->EnumAllObjects([&visited, circle](TMapObject *Object, void *, bool &) { visited += Object == circle; }, nullptr);
    EXPECT_EQ(M->FindObjectID(circleID), circle);
    gAlternateHost = true;
    EXPECT_EQ(M->FindObjectID(circleID), nullptr);
    M->EnumAllObjects([&visited, circle](TMapObject *Object, void *, bool &) { visited += Object == circle; }, nullptr);
    EXPECT_EQ(visited, 2);
    gAlternateHost = false;

    // Loading on demand: nothing is loaded, then the object brings its map, layer and points.
    M->Clear();
    // An ID that is not stored gives null and leaves no map behind from the search.
    EXPECT_EQ(M->ForceLoadObjectID(987654), nullptr);
    EXPECT_EQ(M->Maps().Count(), 0);
    TMapObject *loaded = M->ForceLoadObjectID(circleID);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->ObjectType, 4);
    EXPECT_EQ(loaded->PointCount(), 2);
    EXPECT_TRUE(loaded->Layer()->Flags() & lfInMemory);
    // The layer and its group are there already, so the same objects come back and the number of
    // maps stays at 1.
    EXPECT_EQ(M->ForceLoadLayerID(marksID), loaded->Layer());
    EXPECT_EQ(M->ForceLoadLayerGroupID(groupID), loaded->Layer()->Group());
    EXPECT_EQ(M->Maps().Count(), 1);

    // The last of two Image objects of one image; data sets by name; legends by ID.
    auto *one = new TMapObject(loaded->Layer(), 8);
    auto *two = new TMapObject(loaded->Layer(), 8);
    one->ExtraID = two->ExtraID = 55;
    EXPECT_EQ(M->FindObjectWithImageID(55), two);
    EXPECT_EQ(M->FindObjectWithImageID(56), nullptr);
    EXPECT_EQ(TMapManager::FindDatasetID(QStringLiteral("MicroTrak")), 4);
    EXPECT_EQ(TestSupport::MessageOf([] { TMapManager::FindDatasetID(QStringLiteral("Yield")); }),
              QStringLiteral("Unsupported Dataset \"Yield\"!"));
    EXPECT_EQ(M->FindLegendID(-1), nullptr);
    // The manager owns its legends through unique_ptr, so the test keeps no pointer to free.
    M->Legends.push_back(std::make_unique<TMapLegend>());
    M->Legends.back()->LegendID = 3;
    EXPECT_EQ(M->FindLegendID(3), M->Legends.back().get());
}

} // namespace

namespace {

class MapImages : public MapModel {};

TEST_F(MapImages, StoredPicturesAreLoadedAndDeletedWithTheirObjects)
{
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::green);
    // A picture file is read by its extension; the row keeps whatever picture it was given.
    const QString file = Dir + QStringLiteral("/aerial.bmp");
    ASSERT_TRUE(picture.save(file));
    TovQuery insert;
    insert.SetDatabaseName(MapAlias);
    insert.SetSQL(QStringLiteral(
        "INSERT INTO Images (ImageID, ImageInMemo, ImagePath, Image) VALUES (:ID, :InMemo, :Path, :Image)"));
    // A picture held in its row: every byte of the file kept in the binary column.
    QFile png(file);
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    const QByteArray bytes = png.readAll();
    // Three cases: a file that exists, a path with no file behind it, and a picture held in the
    // row itself.
    const struct {
        int ID;
        bool InMemo;
        QString Path;
        QVariant Image;
    } rows[] = {{2, false, file, {}}, {3, false, Dir + QStringLiteral("/gone.png"), {}}, {6, true, {}, bytes}};
    for (const auto &r : rows) {
        insert.ParamByName(QStringLiteral("ID")).SetValue(r.ID);
        insert.ParamByName(QStringLiteral("InMemo")).SetValue(r.InMemo);
        insert.ParamByName(QStringLiteral("Path")).SetValue(r.Path);
        insert.ParamByName(QStringLiteral("Image")).SetValue(r.Image);
        insert.ExecSQL();
    }
    const QImage held = M->LoadImageID(6);
    EXPECT_EQ(held.size(), QSize(8, 6));
    // The last pixel of the 8 by 6 picture, which would be wrong if the stored bytes had been cut
    // short.
    EXPECT_EQ(held.pixelColor(7, 5), QColor(Qt::green));
    EXPECT_EQ(M->LoadImageID(2).pixelColor(0, 0), QColor(Qt::green));
    EXPECT_TRUE(M->LoadImageID(3).isNull());
    // Emptied first, so that the list compared below holds the message for image 4 alone.
    Debug.clear();
    EXPECT_TRUE(M->LoadImageID(4).isNull());
    EXPECT_EQ(Debug, QStringList{QStringLiteral("ImageID 4 not found in Images database")});

    // Image 2 is shown by a stored object and a loaded one; deleting it takes both, their points and the file.
    TMap *map = NewMap();
    TMapLayer *layer = NewLayer(map);
    // The picture is handed to the map object, and the test does not delete it.
    auto *image = new TMapImage;
    image->ImageID = 2;
    image->BoundRect = {150, -30, 150.1, -30.1};
    auto *shown = new TMapObject(layer, image);
    map->SaveToFile();
    const int shownID = shown->GetID();
    dbMapUtil::MapSQLExec(QStringLiteral("INSERT INTO ImageDigitise (ImageID, X, Y) VALUES (2, 1, 1)"));
    // The picture's rectangle is stored as two points.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Points3d WHERE ObjectID=%1").arg(shownID)),
              QStringLiteral("2"));
    // With false the file on disk stays. The object in the loaded layer goes as well as the rows
    // in Objects, Points3d, ImageDigitise and Images.
    M->DeleteImageID(2, false);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(layer->Objects().Count(), 0);
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Objects WHERE ObjectID=%1").arg(shownID)), QStringLiteral("0"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Points3d WHERE ObjectID=%1").arg(shownID)),
              QStringLiteral("0"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM ImageDigitise")), QStringLiteral("0"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Images WHERE ImageID=2")), QStringLiteral("0"));
    // A new row for the same file, which the first deletion left in place; with true the file goes
    // too.
    dbMapUtil::MapSQLExec(QStringLiteral("INSERT INTO Images (ImageID, ImagePath) VALUES (5, '%1')").arg(file));
    M->DeleteImageID(5, true);
    EXPECT_FALSE(QFile::exists(file));
}

} // namespace

namespace {

TEST_F(MapStoreIO, TheFarmFixtureSavesAndReadsBackWhole)
{
    // The fixture saves its maps itself, so the tables can be counted straight away.
    const TFarmMaps maps = BuildFarmMaps(12);
    EXPECT_TRUE(Hooks.Messages.isEmpty()) << Hooks.Messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(M->GetModified());
    // Per paddock: two boundaries, a fence, a gate with its label, a tank with its label, a crop, a note, a trough
    // and a shed; one history copy of the changed crop, one image object, and the layout's frame and title.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Objects")), QString::number(12 * 11 + 1 + 1 + 2));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Objects WHERE ExpiryDate IS NOT NULL")), QStringLiteral("1"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Checkpoints")), QStringLiteral("1"));
    EXPECT_EQ(dbMapUtil::MapDataSQLScalar(QStringLiteral("SELECT Count(*) FROM DataAreas")), 3);
    M->Clear();
    int objects = 0, points = 0;
    // The farm and the layout are walked down to the points, and the totals must match what was
    // saved: 12 * 11 + 4 = 136 objects.
    for (const int id : {maps.Farm, maps.Layout}) {
        TMap *map = M->LoadMapID(id);
        for (TMapLayerGroup *group : map->Groups())
            for (TMapLayer *layer : group->Layers()) {
                layer->ForceLoad();
                for (TMapObject *object : layer->Objects()) {
                    object->ForceLoad();
                    ++objects;
                    points += object->PointCount();
                }
            }
    }
    EXPECT_EQ(objects, 12 * 11 + 4);
    // The numbers in brackets add up to 29 points a paddock, 348 for twelve. The history copy, the
    // image, the frame and the title add 3 + 2 + 2 + 1 = 8, so 356 in all.
    EXPECT_EQ(points, 12 * (8 + 6 + 2 + 1 + 1 + 1 + 1 + 3 + 2 + 2 + 2) + 3 + 2 + 2 + 1);
    EXPECT_EQ(M->FindMapID(maps.Layout)->MapType, mtPrintMap);
    EXPECT_EQ(M->FindMapID(maps.Layout)->CoordSystem, mcLoMetric);
}

// Saved on a full disk, the map is told in plain words, not as a failed statement, and stays in the window
// modified; once there is room again, the next save writes it.
TEST_F(MapStoreIO, AMapSavedOnAFullDiskSaysSoPlainlyAndIsSavedAgainLater)
{
    TMap *map = NewMap();
    TMapObject *fence =
        Shape(map->CreateLayer(map->CreateLayerGroup(QStringLiteral("First")), QStringLiteral("Fences")), 2,
              {{150, -30}, {150.1, -30}});
    {
        // The disk is full for as long as this object lives, so the block around it limits the
        // fault to the first save.
        const WriteFaults::TDiskFull full;
        map->SaveToFile();
    }
    EXPECT_EQ(Hooks.Messages,
              QStringList{QStringLiteral("There is not enough disk space to save. Free some space and save again.")});
    EXPECT_TRUE(map->GetModified());
    // No row of the failed save is left behind, so the second save starts from a clean table.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Objects WHERE ObjectID=%1").arg(fence->GetID())),
              QStringLiteral("0"));
    map->SaveToFile();
    EXPECT_FALSE(map->GetModified());
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Objects WHERE ObjectID=%1").arg(fence->GetID())),
              QStringLiteral("1"));
}

} // namespace
