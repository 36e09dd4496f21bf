// The map manager, maps, layer groups and layers in memory, and a farm map built end to end.
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovutil/NTReg.h"
#include "tests/lib/ovmapbase/MapModelFixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QSet>

using namespace MapModelFixture;

namespace {

// Drives the map model through a shared fixture and checks what it holds in memory and what
// reaches its database. Two empty fixture classes group the tests: one for the manager (ID
// counters, clock, fast-add mode, notices, settings), one for maps, layer groups and layers. Tests
// act through the manager pointer M and read tables back as text, with "|" between fields and ";"
// between rows. Database names, client ID and the link hook are set by static calls, so tests that
// change them often put them back themselves. One test starts the same executable again to compete
// for IDs.
class MapManager : public MapModel {};
class MapMaps : public MapModel {};

TEST_F(MapManager, IDsComeFromTheIDTable)
{
    // A draw without a key name is counted under Generic. The table keeps the last number given
    // out, not the next one, so after the first draw of 10001 the row itself reads 10001.
    EXPECT_EQ(M->GetNextID(QString()), 10001);
    EXPECT_EQ(Rows(QStringLiteral("SELECT KeyName, ID FROM ID")), QStringLiteral("Generic|10001"));
    const int layer = M->NextLayerID();
    EXPECT_EQ(M->NextLayerID(), layer + 1);
    EXPECT_EQ(M->NextLayerGroupID(), 10001); // a key of its own
    // Counted down from -100 for the whole process, so earlier tests may have drawn some.
    const int readOnly = M->NextReadOnlyID();
    EXPECT_LE(readOnly, -101);
    EXPECT_EQ(M->NextReadOnlyID(), readOnly - 1);

    // Without a database the settings store counts, from 2.
    ConfigFiler::SetConfigDatabase(2, QStringLiteral("\\HKCU\\Software\\VEKMapTest"));
    M->UseDatabase = false;
    // With UseDatabase off the draw never touches the ID table. The same key name therefore has
    // two independent counters, one in the settings store and one in the database.
    EXPECT_EQ(M->GetNextID(QStringLiteral("ObjectID")), 2);
    EXPECT_EQ(M->GetNextID(QStringLiteral("ObjectID")), 3);
    M->UseDatabase = true;
    ConfigFiler::FinaliseConfigFiler();
    // The two draws from the settings store left the table's ObjectID counter alone, so the first
    // database draw is still 10001.
    EXPECT_EQ(M->NextObjectID(), 10001);

    // An empty database name with UseDatabase on raises an error; the draw does not fall back to
    // the settings store.
    TMapManager::SetDatabaseName(QString());
    EXPECT_EQ(TestSupport::MessageOf([this] { M->GetNextID(QStringLiteral("MapID")); }),
              QStringLiteral("No Database specified."));
}

// The other side of the next test: a second program drawing from the same key of the same file.
TEST(MapIDsChild, DrawsFromTheSharedKey)
{
    // The variable is both switch and argument: it holds the path of the database file to share.
    // In an ordinary run it is unset and the test skips itself, so it does no work unless the
    // parent test starts it.
    const QByteArray target = qgetenv("VEK_MAP_ID_CHILD");
    if (target.isEmpty())
        GTEST_SKIP() << "run by MapManager.TwoProgramsNeverDrawTheSameID";
    // A plain TEST has no fixture behind it, so the session, the alias and the database name must
    // be set up here, in that order, before the first draw.
    ovData::Initialise();
    ovData::ovSession()->AddStandardAlias(MapAlias, QString::fromLocal8Bit(target));
    TMapManager::SetDatabaseName(MapAlias);
    QStringList ids;
    for (int i = 0; i < 250; ++i)
        ids << QString::number(TMapManager::Instance()->GetNextID(QStringLiteral("Shared")));
    // The "IDS " prefix lets the parent find this line among the test framework's own output. The
    // numbers follow on one line, separated by commas.
    std::printf("IDS %s\n", ids.join(QLatin1Char(',')).toLatin1().constData());
    TMapManager::SetDatabaseName(QString());
    ovData::ovSession()->Close();
}

TEST_F(MapManager, TwoProgramsNeverDrawTheSameID)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child gets the fixture's own database file, so both processes count in the same row of
    // the same ID table.
    env.insert(QStringLiteral("VEK_MAP_ID_CHILD"), Dir + QStringLiteral("/map.db"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=MapIDsChild.*")});
    // Waiting for the start, and not for the end, lets the child draw while the loop below draws,
    // so the two can compete for the counter.
    ASSERT_TRUE(child.waitForStarted());
    QSet<int> mine;
    for (int i = 0; i < 250; ++i)
        mine << M->GetNextID(QStringLiteral("Shared"));
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    const int at = out.indexOf(QStringLiteral("IDS "));
    ASSERT_GE(at, 0) << out.toStdString();
    QSet<int> theirs;
    // Skips the four characters of "IDS ", then cuts at the first line break so that later
    // framework output is not read as numbers.
    for (const QString &id : out.mid(at + 4).section(QLatin1Char('\n'), 0, 0).split(QLatin1Char(',')))
        theirs << id.toInt();
    // Sets drop duplicates, so a size of 250 shows that no number came twice within one process.
    // The intersection then rules out a number shared between the two.
    EXPECT_EQ(mine.size(), 250);
    EXPECT_EQ(theirs.size(), 250);
    EXPECT_FALSE(mine.intersects(theirs));
    // Two times 250 draws starting at 10001 end at 10500. The exact figure shows that no draw was
    // lost and no number skipped.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ID FROM ID WHERE KeyName='Shared'")), QStringLiteral("10500"));
}

// A layer's save draws its new objects' IDs at once: the numbers single draws give, in the layer's order, and what
// a save cut short by a failing object did not use goes back. A block is drawn only inside a write transaction
// and is not used once that transaction is undone.
TEST_F(MapManager, IDBlocksGiveTheNumbersSingleDrawsGive)
{
    // Uses up 10001, so the objects saved below start at 10002.
    EXPECT_EQ(M->NextObjectID(), 10001);
    const auto counter = [] { return Rows(QStringLiteral("SELECT ID FROM ID WHERE KeyName='ObjectID'")); };
    TMap *map = NewMap();
    TMapLayer *layer = NewLayer(map);
    std::vector<TMapObject *> objects;
    for (int i = 0; i < 4; ++i)
        objects.push_back(Shape(layer, 2, {{150 + i * 0.01, -30}, {150.005 + i * 0.01, -30}}));
    TMapObject *empty = Shape(layer, 2, {}); // no points: not stored, its ID drawn to delete it
    // The store refuses two vertices of one object at the same easting: the third object fails.
    TMapPoint::Create(objects[2], 150.02, -30.01, 0);
    // objects[2] runs from 150.02 to 150.025, so its extra vertex at 150.02 breaks this index. The
    // other objects have distinct eastings and can be stored.
    dbMapUtil::MapSQLExec(QStringLiteral("CREATE UNIQUE INDEX OneX ON Points3d (ObjectID, X)"));
    map->SaveToFile();
    // The failed save does not raise to the caller: it reports one message and leaves the map
    // marked as modified, so a later save tries again.
    ASSERT_EQ(Hooks.Messages.size(), 1);
    EXPECT_TRUE(map->GetModified());
    // The failing third object keeps the number it was given, 10004. The fourth was never reached
    // and stays at 0.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(objects[size_t(i)]->ObjectIDValue(), 10002 + i);
    EXPECT_EQ(objects[3]->ObjectIDValue(), 0);
    // Five objects needed numbers, 10002 to 10006, but the save stopped after using 10004. The
    // counter goes back to that number, so 10005 and 10006 are not lost.
    EXPECT_EQ(counter(), QStringLiteral("10004"));
    // The two objects written before the failure stay stored; the failing one leaves no row
    // behind.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ObjectID FROM Objects ORDER BY ObjectID")), QStringLiteral("10002;10003"));

    dbMapUtil::MapSQLExec(QStringLiteral("DROP INDEX OneX ON Points3d"));
    map->SaveToFile();
    EXPECT_FALSE(map->GetModified());
    // The second save reuses 10004 for the object that failed and draws just the two numbers still
    // needed, 10005 and 10006.
    EXPECT_EQ(objects[3]->ObjectIDValue(), 10005);
    EXPECT_EQ(empty->ObjectIDValue(), 10006);
    EXPECT_EQ(counter(), QStringLiteral("10006"));
    // Object 10004 now has its three vertices. 10006, the object without points, has a number but
    // no rows.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ObjectID, Count(*) FROM Points3d GROUP BY ObjectID")),
              QStringLiteral("10002|2;10003|2;10004|3;10005|2"));

    M->BeginIDBlock(QStringLiteral("ObjectID"), 5); // no transaction: nothing drawn ahead
    EXPECT_EQ(counter(), QStringLiteral("10006"));
    EXPECT_EQ(M->NextObjectID(), 10007);
    M->EndIDBlock();
    TovDatabase db;
    db.SetDatabaseName(QStringLiteral("IDBlockTest"));
    db.SetAliasName(MapAlias);
    db.StartTransaction();
    M->BeginIDBlock(QStringLiteral("ObjectID"), 5);
    // The counter stood at 10007, so a block of five moves it to 10012 at once and reserves 10008
    // to 10012. The draws that follow are served from the block without moving the counter.
    EXPECT_EQ(counter(), QStringLiteral("10012"));
    EXPECT_EQ(M->NextObjectID(), 10008);
    // The rollback returns the row to 10007 and with it the reservation of 10008 to 10012. Going
    // on with 10009 from the old block would skip a number, and another program could be given the
    // same one.
    db.Rollback();
    EXPECT_EQ(M->NextObjectID(), 10008); // from the table again
    M->EndIDBlock();
    // Ending the undone block must not write to the counter: it stays at 10008, the last number
    // really drawn.
    EXPECT_EQ(counter(), QStringLiteral("10008"));
}

// A store put back from a backup carries the counter of its day: an object number drawn still stands above every
// object stored, every object the run holds and every number the links outside the store hold (read once after the
// maps are cleared).
TEST_F(MapManager, ObjectNumbersStandAboveStoredHeldAndLinkedNumbers)
{
    TMap *map = NewMap();
    TMapLayer *layer = NewLayer(map);
    Shape(layer, 2, {{150, -30}, {150.005, -30}});
    map->SaveToFile();
    const int stored = Rows(QStringLiteral("SELECT Max(ObjectID) FROM Objects")).toInt();
    // Plays the restored backup: it sets the counter below numbers already in use. Without a floor
    // the next draw would be 10001 again.
    const auto counterBack = [] { dbMapUtil::MapSQLExec(QStringLiteral("UPDATE ID SET ID=10000 WHERE KeyName='ObjectID'")); };

    counterBack();
    EXPECT_EQ(M->NextObjectID(), stored + 1);

    TMapObject *held = Shape(layer, 2, {{150.01, -30}, {150.015, -30}});
    held->SetObjectID(stored + 40); // loaded, or drawn before the store was put back: not stored
    counterBack();
    // The held object counts although it has no row. If stored is 10001, it holds 10041 and the
    // next number is 10042.
    EXPECT_EQ(M->NextObjectID(), stored + 41);

    // The links' numbers are read once after the maps are cleared.
    int linked = stored + 90;
    TMapManager::ObjectLinkFloorHook() = [&linked] { return linked; };
    // The hook is static and captures a local variable by reference, so it must be gone before the
    // test returns. The guard also removes it when a failed check or an exception ends the test
    // early.
    const auto unhook = qScopeGuard([] { TMapManager::ObjectLinkFloorHook() = nullptr; });
    counterBack();
    // The earlier draws already read the floor for links, before the hook was set. The linked
    // number stored + 90 is therefore not seen yet, and the held object still decides.
    EXPECT_EQ(M->NextObjectID(), stored + 41);
    M->Clear();
    counterBack();
    // Clear drops the held object and the remembered link floor. The next draw calls the hook,
    // gets stored + 90 and gives one more.
    EXPECT_EQ(M->NextObjectID(), stored + 91);
    linked = stored + 200;
    counterBack();
    // The hook would now answer stored + 200, but the value read after the last Clear still holds,
    // and the result is again stored + 91. Code that adds higher links during a run can't rely on
    // this floor to follow.
    EXPECT_EQ(M->NextObjectID(), stored + 91);
    M->Clear();
    counterBack();
    EXPECT_EQ(M->NextObjectID(), stored + 201);
}

TEST_F(MapManager, ClockUpdatesAndFastAdd)
{
    const TDateTime before = SysUtils::Now();
    for (const TDateTime over : {0.0, 0.5}) {
        // Neither 0.0 nor 0.5 is taken as a fixed time: GetNow still follows the real clock.
        // 45000.25 below is taken exactly as given.
        M->SetNow(over);
        EXPECT_GE(M->GetNow(), before) << over;
    }
    M->SetNow(45000.25);
    EXPECT_EQ(M->GetNow(), 45000.25);
    TMap *map = NewMap();
    TMapLayer *layer = NewLayer(map);
    // A new object takes its creation date from the manager's clock, not from the system, so a
    // fixed clock gives a fixed date.
    EXPECT_EQ(Shape(layer, 1, {{150, -30}, {150.1, -30}, {150.1, -30.1}})->CreateDate, 45000.25);
    M->SetNow(0);

    // Fast-add mode: no bounds and no modified marks until it is switched off (with the pass or without it).
    map->ClearModifiedFlags();
    M->SetFastAdd(true);
    TMapObject *quiet = Shape(layer, 2, {{151, -31}, {151.1, -31}});
    EXPECT_FALSE(MapRectValid(quiet->BoundRect()));
    EXPECT_FALSE(quiet->Flags() & ofModified);
    M->SetFastAddNoUpdate(false);
    // Switched off without the pass, the object keeps its invalid bounds. Whoever uses this way
    // out must see to the bounds later.
    EXPECT_FALSE(MapRectValid(quiet->BoundRect()));
    // Switching on and off again the ordinary way runs the pass. It also reaches the object added
    // in the earlier round, whose bounds are still missing.
    M->SetFastAdd(true);
    M->SetFastAdd(false);
    // The bounds lie slightly outside the vertices: the western edge is the vertex at 151 less a
    // small margin.
    EXPECT_NEAR(quiet->BoundRect().West, 151 - 0.0001079335, 1e-12);
    EXPECT_GE(map->BoundRect().East, 151.1);
    // The pass fills in bounds but must not mark the map as changed.
    EXPECT_FALSE(map->GetModified());

    // Notices: not while updating (not counted), and a handler that raises ends the round.
    TRecordingView first;
    TRecordingView second;
    M->BeginUpdate();
    M->BeginUpdate();
    M->BroadcastStatistic(siObjectChanged, nullptr);
    // One EndUpdate is enough after two BeginUpdate calls. A nested pair therefore ends the quiet
    // period for the outer one as well.
    M->EndUpdate();
    M->BroadcastStatistic(siObjectMoved, nullptr);
    // Just the move notice arrives. The change notice sent during the update was dropped, not kept
    // for later.
    EXPECT_EQ(first.Calls, QStringList{QStringLiteral("Statistic 3")});
    first.OnStatistics = [](TMapViewBase *, TStatisticID, void *) { throw Exception(QStringLiteral("view broke")); };
    M->BroadcastStatistic(siLayerChanged, nullptr);
    // The first view raised, so the second never got the layer notice and still lists the move
    // alone. The exception does not reach the sender; its text is reported as an error instead.
    EXPECT_EQ(second.Calls, QStringList{QStringLiteral("Statistic 3")});
    EXPECT_EQ(Hooks.Errors, QStringList{QStringLiteral("view broke")});
}

TEST_F(MapManager, OperationsOverAllMapsLeaveTheWorkMapAlone)
{
    TMapLayerGroup *work = M->GetWorkLayerGroup();
    EXPECT_EQ(M->GetWorkLayerGroup(), work);
    EXPECT_EQ(work->Description(), QStringLiteral("/$Work_Layer_Group"));
    TMapLayer *scratch = TMapLayer::Create(work);
    Shape(scratch, 1, {{150, -30}, {150.1, -30}, {150.1, -30.1}});
    // The work layer holds a new, unsaved object, yet the manager reports no change, because the
    // work map is left out of the question.
    EXPECT_FALSE(M->GetModified());
    TMap *user = NewMap(mcWGS84, QStringLiteral("User"));
    NewMap(mcWGS84, QStringLiteral("Other"));
    // Two new maps without layers do not count as modified; the first object drawn in a layer
    // makes the difference.
    EXPECT_FALSE(M->GetModified());
    Shape(NewLayer(user), 2, {{150, -30}, {150.1, -30}});
    EXPECT_TRUE(M->GetModified());

    ASSERT_EQ(M->Maps().GetMap(0), work->Map()); // the work map first
    // User goes although it has unsaved changes, and no question is asked. Its pointer must not be
    // used after this call.
    M->UnloadAllMaps();
    ASSERT_EQ(M->Maps().Count(), 1);
    EXPECT_EQ(M->Maps().GetMap(0), work->Map());
    EXPECT_FALSE(M->GetModified());

    // Objects that fail validation are freed.
    TMapObject *bad = Shape(scratch, 1, {{150, -30}, {150.1, -30}});
    const int count = scratch->Objects().Count();
    M->ValidateObjects();
    EXPECT_EQ(scratch->Objects().Count(), count - 1);
    // Just the address is compared here. The object has been freed and must not be read.
    EXPECT_EQ(scratch->Objects().IndexOf(bad), -1);
    EXPECT_EQ(TestSupport::MessageOf([this] { M->PreLoadMapsInRect({}); }),
              QStringLiteral("redunant function preload maps in rect"));
}

TEST_F(MapManager, DatabaseNamesClientRegistryAndAdministrators)
{
    // The same name again reloads nothing: a font row added behind the manager's back stays unknown.
    dbMapUtil::MapSQLExec(QStringLiteral("INSERT INTO Fonts (FontID, FontName) VALUES (500, 'Behind')"));
    TMapManager::SetDatabaseName(MapAlias);
    // A font number the manager does not know gives Arial, so the fallback shows that nothing was
    // reloaded.
    EXPECT_EQ(M->GetFontName(500), QStringLiteral("Arial"));
    // Setting the empty name first makes the next call a real change of name, which reloads the
    // fonts.
    TMapManager::SetDatabaseName(QString());
    EXPECT_EQ(gMapDatabaseName, QString());
    TMapManager::SetDatabaseName(MapAlias);
    EXPECT_EQ(M->GetFontName(500), QStringLiteral("Behind"));
    EXPECT_EQ(gMapDatabaseName, MapAlias);

    EXPECT_TRUE(M->IsDatabaseOk());
    EXPECT_TRUE(M->LastDatabaseError.isEmpty());
    dbMapUtil::MapSQLExec(QStringLiteral("DROP TABLE Formulae"));
    // The check looks at the tables afresh on each of these calls: it passed a moment ago and
    // fails once one table is gone.
    EXPECT_FALSE(M->IsDatabaseOk());
    EXPECT_FALSE(M->LastDatabaseError.isEmpty());
    TMapManager::SetDataDatabaseName(QString());
    EXPECT_EQ(TestSupport::MessageOf([this] { M->NeedDataDatabase(); }),
              QStringLiteral("No Mapping Data Database Name specified!"));

    // Earlier lines must go, because the whole list is compared below, including order and
    // indentation.
    Debug.clear();
    TMapManager::SetClientID(7);
    EXPECT_EQ(M->GetClientID(), 7);
    EXPECT_EQ(Debug, (QStringList{QStringLiteral("  Start MapStore.TMapManager.SetClientID()"),
                                  QStringLiteral("    FilterID set to 7"),
                                  QStringLiteral("    FilterIDFieldName set to \"ClientID\""),
                                  QStringLiteral("    FilterIDActive set to OFF"),
                                  QStringLiteral("  End MapStore.TMapManager.SetClientID()")}));
    TMapManager::SetClientID(0);

    {
        // The inner block ends the registry object's life before the new manager reads the same
        // key.
        TNTRegistry reg;
        reg.SetRootKey(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Olvenmar\\Mapping\\"), true));
        reg.WriteInteger(QStringLiteral("LockRetries"), 3);
        reg.WriteInteger(QStringLiteral("BoundRectMode"), 1);
        reg.WriteInteger(QStringLiteral("PreferredZone"), 55);
    }
    // The constructor reads the settings, so a second manager is needed to see the values just
    // written. Settings without a stored value keep their defaults, here 250 and false.
    TMapManager fresh;
    EXPECT_EQ(fresh.LockRetries, 3);
    EXPECT_TRUE(fresh.BoundRectMode);
    EXPECT_EQ(fresh.PreferredZone, 55);
    EXPECT_EQ(fresh.LockTimeoutMilliSecs, 250);
    EXPECT_FALSE(fresh.DrawObjectID);
    {
        TNTRegistry reg;
        reg.SetRootKey(HKEY_CURRENT_USER);
        // Removes the key so that managers constructed by later tests start from the defaults.
        reg.DeleteKey(QStringLiteral("\\Software\\Olvenmar\\Mapping\\"));
    }

    EXPECT_NO_THROW(M->EnsureUserIsAdmin());
    M->UserIsAdmin = false;
    EXPECT_EQ(TestSupport::MessageOf([this] { M->EnsureUserIsAdmin(); }),
              QStringLiteral("Function only available to Map administrators"));
    M->UserIsAdmin = true;
    // Without a handler the name is made from the number. The handler set below replaces that text
    // completely.
    EXPECT_EQ(M->GetUserName(12), QStringLiteral("User #12"));
    M->OnGetUserName = [](TMapManager *, int ID) { return QStringLiteral("Ann (%1)").arg(ID); };
    EXPECT_EQ(M->GetUserName(12), QStringLiteral("Ann (12)"));
    M->OnGetUserName = nullptr;
    Debug.clear();
    MemDebug(QStringLiteral("After load"));
    ASSERT_EQ(Debug.size(), 1);
    // The amount of memory differs from run to run, so the test asks for a positive number after
    // the label and no more.
    EXPECT_GT(Debug[0].mid(QStringLiteral("After load: ").size()).toLongLong(), 0) << Debug[0].toStdString();
}

TEST_F(MapManager, ErrorsAreRaisedOnceThenAbortSilently)
{
    EXPECT_EQ(TestSupport::MessageOf([this] { M->RaiseErrorOnce(QStringLiteral("Bad\r\nrow")); }),
              QStringLiteral("Bad\r\nrow"));
    // The texts differ in their line-break characters alone and count as the same error. A repeat
    // raises EAbort, which stops the work without a second message.
    EXPECT_THROW(M->RaiseErrorOnce(QStringLiteral("Bad\n\rrow")), EAbort);
    EXPECT_THROW(M->RaiseErrorOnce(QStringLiteral("Bad\r\rrow")), EAbort);
    EXPECT_THROW(M->RaiseErrorOnce(QStringLiteral("Other")), Exception);
    try {
        throw Exception(QStringLiteral("disk full"));
    } catch (...) {
        EXPECT_THROW(TMapManager::HandleException(std::current_exception(), QStringLiteral("SaveMap")), EAbort);
    }
    // One entry: HandleException reports the wrapped text itself before it raises EAbort.
    // RaiseErrorOnce leaves the reporting to whoever catches its exception, so its texts are not
    // listed.
    EXPECT_EQ(Hooks.Errors,
              QStringList{QStringLiteral("Unexpected error \"disk full\" while in function \"SaveMap\"")});
}

TEST_F(MapMaps, NewMapsAndWhatMarksThemModified)
{
    TMap *map = NewMap();
    EXPECT_EQ(map->Flags(), mfVisible | mfEditable);
    EXPECT_EQ(map->MapType, mtUserMap);
    // A new map has the placeholder -9999. A real number is drawn when GetID is first called, so
    // maps that nobody asks about use none.
    EXPECT_EQ(map->MapID(), -9999);
    EXPECT_EQ(map->CoordSystem, DefaultCoordSystem);
    EXPECT_EQ(map->BoundRect().West, M->DefaultMapBounds.West);
    EXPECT_EQ(map->GetID(), 10001);
    auto *viewOnly = new TMap();
    viewOnly->SetReadOnly(true);
    // The read-only counter runs down for the whole process, so no fixed number can be expected.
    // Drawing one here and expecting the next one lower works whatever ran before.
    const int readOnly = M->NextReadOnlyID();
    EXPECT_EQ(viewOnly->GetID(), readOnly - 1);
    // The number 10001 belongs to the first map since its GetID call. The constructor raises, and
    // the count of 2 below shows that the refused map did not stay in the list.
    EXPECT_EQ(TestSupport::MessageOf([] { new TMap(10001); }),
              QStringLiteral("An attempt to load the same map into memory twice occurred - Aborted."));
    EXPECT_EQ(M->Maps().Count(), 2);

    const struct {
        int Add;
        bool Modified;
    } flags[] = {{mfRestricted, true}, {mfVisible, false}, {mfSystemWork, false}};
    for (const auto &f : flags) {
        TMap *m = NewMap(mcWGS84, QStringLiteral("M"));
        // The visible flag is set on a new map, so it is cleared first; otherwise adding it would
        // change nothing. The modified mark is then reset, so the result comes from the added flag
        // alone.
        m->SetFlags(m->Flags() & ~mfVisible);
        m->SetModified(false);
        m->SetFlags(m->Flags() | f.Add);
        EXPECT_EQ(m->GetModified(), f.Modified) << f.Add;
    }
    EXPECT_EQ(map->GetCoordSystemText(), MapCoords::CoordSystemAsText(mcWGS84));
    map->SetCoordSystemText(QStringLiteral("MGA94"));
    EXPECT_EQ(map->CoordSystem, mcMGA94);
    EXPECT_EQ(TestSupport::MessageOf([map] { map->CreateMap(); }),
              QStringLiteral("CreateMap not supported in this release"));
}

TEST_F(MapMaps, LookUpsIgnoreCaseAndBlanks)
{
    TMap *map = NewMap();
    TMapLayerGroup *farm = map->CreateLayerGroup(QStringLiteral("Farm"));
    EXPECT_EQ(map->FindLayerGroup(QStringLiteral(" fARM ")), farm);
    EXPECT_EQ(map->FindLayerGroup(QStringLiteral("Far")), nullptr);
    // A group can't be given its own present name again: that too is refused as a duplicate.
    EXPECT_EQ(TestSupport::MessageOf([farm] { farm->SetDescription(QStringLiteral("Farm")); }),
              QStringLiteral("A layer group by the name Farm already exists."));
    EXPECT_THROW(map->CreateLayerGroup(QStringLiteral("farm")), EMapError);
    EXPECT_EQ(map->Groups().Count(), 1);

    TMapLayer *fences = map->CreateLayer(farm, QStringLiteral("Fences"));
    EXPECT_EQ(farm->FindLayer(QStringLiteral(" FENCES")), fences);
    EXPECT_EQ(map->FindLayer(QStringLiteral("fences")), fences);
    // The two searches differ: the group's ignores case and outer blanks, the map's ignores case
    // but not blanks.
    EXPECT_EQ(map->FindLayer(QStringLiteral(" fences")), nullptr);
    // GetID draws the number on the first call, so the order of calls matters here: the layer
    // takes id, then the group takes id + 1.
    const int id = fences->GetID();
    EXPECT_EQ(map->FindLayerID(id), fences);
    EXPECT_EQ(map->FindLayerGroupID(farm->GetID()), farm);
    EXPECT_EQ(farm->GetID(), id + 1); // groups draw from the layers' key

    TMapLayer *autoNamed = farm->CreateLayer(QStringLiteral("$AUTO$"));
    EXPECT_EQ(autoNamed->Description(), QStringLiteral("Layer 10001"));
    // A duplicate name is made unique, with a warning.
    TMapLayer *twice = map->CreateLayer(map->CreateLayerGroup(QStringLiteral("Second")), QStringLiteral("fences"));
    // Names are compared across the whole map and without case: Fences is in the group Farm, the
    // new layer in Second. The new layer is kept and renamed, not refused.
    EXPECT_EQ(twice->Description(), QStringLiteral("fences (2)"));
    EXPECT_EQ(Hooks.Messages, QStringList{QStringLiteral(
                                  "Warning: Layer 'fences' already existed whilst loading .. renamed to fences (2)")});

    TMapObject *post = Shape(fences, 3, {{150, -30}});
    const int postID = post->GetID();
    EXPECT_EQ(map->FindObjectID(postID), post);
    EXPECT_EQ(M->FindObjectID(postID), post);
    EXPECT_EQ(map->FindObjectID(1), nullptr);

    // Locked groups take no new or renamed layers.
    farm->SetFlags(farm->Flags() | gfLayersLocked);
    const QString locked = QStringLiteral("Layer Group \"Farm\" is locked - layers cannot be added, removed or renamed "
                                          "while the Layer Group is locked.  Please create/choose an alternate Layer "
                                          "Group.");
    EXPECT_EQ(TestSupport::MessageOf([farm] { farm->CreateLayer(QStringLiteral("More")); }), locked);
    EXPECT_EQ(TestSupport::MessageOf([fences] { fences->SetDescription(QStringLiteral("Rails")); }), locked);
    // Fences and the automatically named layer are still there; the refused one left nothing
    // behind.
    EXPECT_EQ(farm->Layers().Count(), 2);
}

TEST_F(MapMaps, ReadOnlyGivesEditingBackOnlyWhereItWas)
{
    TMap *map = NewMap();
    TMapLayer *roads = NewLayer(map, QStringLiteral("Roads"));
    TMapLayer *fixed = NewLayer(map, QStringLiteral("Fixed"));
    // This layer loses its edit flag before the map becomes read-only. On the way back Roads must
    // regain the flag and this one must not, so the map can't simply set it everywhere.
    fixed->SetFlags((fixed->Flags() | lfFixed) & ~lfEditable);
    EXPECT_EQ(map->FixedLayersCount(), 1);
    EXPECT_EQ(map->UserLayersCount(), 1);
    map->SetReadOnly(true);
    EXPECT_FALSE(roads->Flags() & lfEditable);
    roads->SetFlags(roads->Flags() | lfEditable); // refused while view only
    EXPECT_FALSE(roads->Flags() & lfEditable);
    map->SetReadOnly(false);
    EXPECT_TRUE(roads->Flags() & lfEditable);
    EXPECT_FALSE(fixed->Flags() & lfEditable);

    const struct {
        int Flags;
        const char *Text;
    } texts[] = {{lfVisible | lfEditable | lfInMemory | lfModified, "[Visible,Modified,Edit,InMemory]"},
                 {lfFixed | lfHasData | lfSystemWork | lfManualLoading | lfTrackChanges,
                  "[Locked,Fixed,HasData,Work,ManualLoad,TrackChanges]"}};
    EXPECT_EQ(NewLayer(map, QStringLiteral("New"))->FlagsToStr(), QLatin1String(texts[0].Text));
    TMapLayer *work = NewLayer(map, QStringLiteral("Work"));
    work->SetFlags(texts[1].Flags);
    EXPECT_EQ(work->FlagsToStr(), QLatin1String(texts[1].Text));
    TMapLayerGroup *group = map->CreateLayerGroup(QStringLiteral("Flags"));
    group->SetFlags(gfFixed | gfSystemWork | gfManualLoading);
    EXPECT_EQ(group->FlagsToStr(), QStringLiteral("[Fixed,Work,ManualLoad]"));
    // The flags passed in did not include gfModified: the change itself set it. FlagsToStr does
    // not show it for a group.
    EXPECT_TRUE(group->Flags() & gfModified);
}

TEST_F(MapMaps, ModifiedIgnoresUnsavedObjectsAndWorkLayers)
{
    TMap *map = NewMap();
    TMapLayer *layer = NewLayer(map);
    TMapLayer *work = NewLayer(map, QStringLiteral("Work"));
    work->SetFlags(work->Flags() | lfSystemWork);
    auto *key = new TMapObject(layer, 13);
    TMapObject *scratch = Shape(work, 2, {{150, -30}, {150.1, -30}});
    map->ClearModifiedFlags();
    // In this mode a mark on an object does not climb to its layer and map. Otherwise the flags
    // set below would make the map modified by themselves.
    M->SetFastAddNoUpdate(true); // marks the objects only
    key->SetFlags(key->Flags() | ofModified);
    scratch->SetFlags(scratch->Flags() | ofModified);
    M->SetFastAddNoUpdate(false);
    work->SetFlags(work->Flags() | lfModified);
    // Three marks are set, on the key object, on the work layer's object and on the work layer,
    // and none of them counts. The same layer flag on an ordinary layer does.
    EXPECT_FALSE(map->GetModified());
    layer->SetFlags(layer->Flags() | lfModified);
    EXPECT_TRUE(map->GetModified());
    map->ClearModifiedFlags();
    EXPECT_FALSE(layer->Flags() & lfModified);
    EXPECT_FALSE(scratch->Flags() & ofModified);
}

TEST_F(MapMaps, LayerCopiesNearestObjectsAndAttachedObjects)
{
    TMap *map = NewMap();
    TMapLayer *tracked = NewLayer(map, QStringLiteral("Tracked"));
    tracked->SetFlags(tracked->Flags() | lfTrackChanges);
    TMapObject *current = Shape(tracked, 2, {{150, -30}, {150.1, -30}});
    TMapObject *history = Shape(tracked, 2, {{150, -30}, {150.2, -30}});
    history->SetExpiryDate(45000);
    TMapLayer *copy = tracked->Copy(QStringLiteral("Copy"));
    // The object with an expiry date is history and is not copied, so the copy holds one object
    // out of two.
    ASSERT_EQ(copy->Objects().Count(), 1);
    EXPECT_TRUE(copy->Objects().GetObject(0)->Equals(current));
    EXPECT_EQ(copy->Group(), tracked->Group());

    // Expired objects are searched too: at 150.19 just the history line is there. Both lines pass
    // through 150.01, where the earlier object is returned.
    EXPECT_EQ(tracked->GetNearestObject(150.19, -30), history);
    EXPECT_EQ(tracked->GetNearestObject(150.01, -30), current);
    EXPECT_EQ(NewLayer(map, QStringLiteral("Empty"))->GetNearestObject(0, 0), nullptr);

    current->ExtraID = 5;
    history->ExtraID = 5;
    Shape(tracked, 3, {{150, -30}})->ExtraID = 6;
    // Objects are matched by ExtraID, and the expired one goes as well.
    tracked->DeleteAttachedObjects(5);
    EXPECT_EQ(tracked->Objects().Count(), 1);
    EXPECT_EQ(tracked->Objects().GetObject(0)->ExtraID, 6);
}

TEST_F(MapMaps, StoredGroupsLayersAndObjectsAreDeletedWithTheirPoints)
{
    // The rows are written straight into the tables, so the map in memory knows none of them. The
    // deletion must find layers, objects and points through the store.
    TMap *map = NewMap();
    dbMapUtil::MapSQLExec(QStringLiteral("INSERT INTO LayerGroups (LayerGroupID, MapID) VALUES (1, 1)"));
    dbMapUtil::MapSQLExec(QStringLiteral("INSERT INTO Layers (LayerID, LayerGroupID, MapID) VALUES (2, 1, 1)"));
    dbMapUtil::MapSQLExec(QStringLiteral("INSERT INTO Layers (LayerID, LayerGroupID, MapID) VALUES (3, 9, 1)"));
    // Layer 2 is in group 1 and goes with its objects 10 and 11, whose points lie in two different
    // tables. Layer 3 belongs to group 9, so object 12 must survive.
    for (const auto &[object, layer, table] : {std::tuple{10, 2, 1}, {11, 2, 2}, {12, 3, 1}})
        dbMapUtil::MapSQLExec(
            QStringLiteral("INSERT INTO Objects (ObjectID, LayerID, PointTableID) VALUES (%1, %2, %3)")
                .arg(object)
                .arg(layer)
                .arg(table));
    for (const int object : {10, 12})
        dbMapUtil::MapSQLExec(
            QStringLiteral("INSERT INTO Points3d (ClientID, PointID, ObjectID, X, Y, Z) VALUES (0, 0, %1, 1, 2, 0)")
                .arg(object));
    dbMapUtil::MapSQLExec(QStringLiteral(
        "INSERT INTO Points3dText (ClientID, PointID, ObjectID, X, Y, Z, [Text]) VALUES (0, 0, 11, 1, 2, 0, 'Dam')"));
    map->DeleteObjectFromFile(99); // no row: nothing
    map->DeleteLayerGroupFromFile(1);
    EXPECT_EQ(Rows(QStringLiteral("SELECT LayerGroupID FROM LayerGroups")), QString());
    EXPECT_EQ(Rows(QStringLiteral("SELECT LayerID FROM Layers")), QStringLiteral("3"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ObjectID FROM Objects")), QStringLiteral("12"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ObjectID FROM Points3d")), QStringLiteral("12"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Points3dText")), QStringLiteral("0"));

    // The layer and group probes.
    TMapLayer *layer = NewLayer(map);
    // The probe goes by number: with 3 the new layer matches the row left over above. Its group
    // matches none, as the last group row was deleted.
    layer->SetLayerID(3);
    EXPECT_TRUE(layer->ExistsOnDisk());
    EXPECT_FALSE(layer->Group()->ExistsOnDisk());
}

TEST_F(MapMaps, TheTextDumpListsEveryLoadedVertex)
{
    TMap *map = NewMap(mcMGA94);
    TMapLayer *layer = NewLayer(map);
    layer->SetLayerID(42);
    TMapObjectStyle style = layer->DefaultStyle;
    style.stLineColor = 255;
    style.stLineWidth = 2;
    style.stFillStyle = mfCross;
    TMapObject *fence = Shape(layer, 2, {{1.5, 2.25}, {-3, 4}});
    fence->SetStyle(style);
    // Points count from 0, so this is the second vertex; the height 7.25 appears in the second
    // line of the dump.
    fence->Point(1)->SetZ(7.25);
    Shape(layer, 3, {{10, 20}})->Unload(); // modified: stays loaded
    auto *unloaded = Shape(layer, 3, {{30, 40}});
    // Unload keeps a modified object in memory, as the one above shows, so the mark is cleared
    // first. This object then has no line in the dump.
    unloaded->SetFlags(unloaded->Flags() & ~ofModified);
    unloaded->Unload();
    const QString file = Dir + QStringLiteral("/dump.txt");
    map->SaveToTextFile(file);
    // One line per vertex with fixed column widths and CRLF endings. Bytes are compared, so a
    // change of spacing counts as a change of format.
    EXPECT_EQ(TestSupport::FileBytes(file),
              QByteArray("       1.50       2.25          42         255           1        0.00          26 "
                         "...........\r\n"
                         "      -3.00       4.00          42         255           1        7.25          26 "
                         "...........\r\n"
                         "      10.00      20.00          42           0           2        0.00          11 "
                         "...........\r\n"));
    EXPECT_THROW(map->SaveToTextFile(Dir + QStringLiteral("/no/such/folder/dump.txt")), Exception);
}

TEST_F(MapMaps, UserPointTablesOnlyCheckTheirDataType)
{
    TMap *map = NewMap();
    const std::vector<TMapField> fields{TMap::MapField(mfDouble, QStringLiteral("Yield"), 8)};
    EXPECT_EQ(fields[0].Name, QStringLiteral("Yield"));
    EXPECT_NO_THROW(map->CreateUserPointTable(5, QStringLiteral("Yield"), fields));
    // Type 5 was accepted above; a negative type and 16385 are refused with the same message.
    for (const int type : {-1, 16385})
        EXPECT_EQ(TestSupport::MessageOf([&] { map->CreateUserPointTable(type, QStringLiteral("Yield"), fields); }),
                  QStringLiteral("DataType out of range when trying to create a user point table"))
            << type;
}

// A farm map built through the constructors, walked up to the map and watched by a view.
TEST_F(MapMaps, AFarmMapEndToEnd)
{
    TRecordingView view;
    TMap *map = NewMap(mcWGS84, QStringLiteral("Home farm"));
    TMapLayerGroup *farm = map->CreateLayerGroup(QStringLiteral("Farm"));
    farm->SetFlags(farm->Flags() | gfFixed);
    TMapLayer *boundaries = map->CreateLayer(farm, QStringLiteral("Boundaries"));
    boundaries->SetFlags(boundaries->Flags() | lfFixed);
    TMapLayer *symbols = map->CreateLayer(farm, QStringLiteral("Symbols"));
    // From here the layer accepts objects of type 5 alone. The symbol without a label below fits;
    // one with a label needs a second object of another type.
    symbols->SetRestrictedObjectType(5);
    TMapLayerGroup *notes = map->CreateLayerGroup(QStringLiteral("Notes"));
    TMapLayer *marks = map->CreateLayer(notes, QStringLiteral("Marks"));

    // A paddock with a dam cut out of it, and a paddock in two parts.
    auto *paddock = new TMapObject(boundaries, 1);
    for (const auto &[x, y] : {std::pair{150.0, -30.0}, {150.01, -30.0}, {150.01, -30.01}, {150.0, -30.01}})
        TMapPoint::Create(paddock, x, y, 0);
    // The break flag sits on the first vertex of a new part. The four points before it form the
    // paddock's edge, the four from here on the dam.
    TMapPoint::Create(paddock, 150.004, -30.004, 0)->SetFlags(pfBreak);
    for (const auto &[x, y] : {std::pair{150.006, -30.004}, {150.006, -30.006}, {150.004, -30.006}})
        TMapPoint::Create(paddock, x, y, 0);
    auto *split = new TMapObject(boundaries, 1);
    for (const auto &[x, y] : {std::pair{150.02, -30.0}, {150.03, -30.0}, {150.03, -30.01}})
        TMapPoint::Create(split, x, y, 0);
    // Here the second part lies outside the first, so it is more land and not a hole.
    TMapPoint::Create(split, 150.04, -30.0, 0)->SetFlags(pfBreak);
    for (const auto &[x, y] : {std::pair{150.05, -30.0}, {150.05, -30.01}})
        TMapPoint::Create(split, x, y, 0);
    TMapObject *fence = Shape(boundaries, 2, {{150.0, -30.02}, {150.05, -30.02}});
    TMapObject *gate =
        TMapObject::CreatePoint(marks, 150.01, -30.02, 0, 255, QStringLiteral("Gate"), 0, 10, fuFontFixed);
    TMapObject *trough = Shape(marks, 4, {{150.02, -30.02}, {150.021, -30.021}});
    TMapObject *tank = TMapObject::CreateSymbol(symbols, 150.03, -30.03, 0, QLatin1Char('T'), 255, 12, fuFontFixed,
                                                QString(), 0, 10, fuFontFixed);
    // The symbol's label must go elsewhere: the symbols layer takes symbols only.
    EXPECT_THROW(TMapObject::CreateSymbol(symbols, 150.03, -30.03, 0, QLatin1Char('T'), 255, 12, fuFontFixed,
                                          QStringLiteral("Tank"), 0, 10, fuFontFixed),
                 ERestrictedObjectType);
    TMapObject *pump = TMapObject::CreateSymbol(marks, 150.035, -30.03, 0, QLatin1Char('P'), 255, 12, fuFontFixed,
                                                QStringLiteral("Pump"), 0, 10, fuFontFixed);
    TMapObject *title =
        TMapObject::CreateLabel(marks, 150.0, -29.99, 0, QStringLiteral("Home farm"), 0, 14, fuFontFixed);
    auto *note = new TMapObject(marks, 7);
    TMapPointText::Create(note, 150.04, -30.04, 0, QStringLiteral("Spray in spring"));
    TMapPointText::Create(note, 150.045, -30.045, 0, QString());
    TMapObject *shed = Shape(marks, 11, {{150.046, -30.046}, {150.047, -30.047}});

    // Just the tank: the symbol whose label was refused has been taken out of the layer again.
    EXPECT_EQ(symbols->Objects().Count(), 1);
    EXPECT_EQ(boundaries->Objects().Count(), 3);
    EXPECT_EQ(note->PointTableID, 3);
    // A symbol's label is an object of its own in the same layer, and the symbol's ExtraID holds
    // its number. The test for a positive number comes first, so no search is made without a link.
    EXPECT_TRUE(pump->ExtraID > 0 && marks->FindObjectID(pump->ExtraID)->GetText() == QStringLiteral("Pump"));
    EXPECT_EQ(gate->Style().stLineColor, 255);
    EXPECT_TRUE(paddock->GetIsMultiPart());
    for (TMapObject *o : {paddock, split, fence, gate, trough, tank, pump, title, note, shed})
        EXPECT_TRUE(o->Validate()) << o->ObjectType;

    // Measures: the dam is taken out of the paddock; the split paddock adds its parts.
    const double outer = Shape(marks, 11, {{150.0, -30.0}, {150.01, -30.01}})->Area();
    const double dam = Shape(marks, 11, {{150.004, -30.004}, {150.006, -30.006}})->Area();
    // The reference areas come from two-corner rectangles over the same ground. They are another
    // kind of shape, so half a percent of difference is allowed.
    EXPECT_NEAR(paddock->Area(), outer - dam, outer * 0.005);
    // The fence is in this layer too but adds nothing to its area.
    EXPECT_NEAR(boundaries->Area(), paddock->Area() + split->Area(), 1e-6);
    EXPECT_EQ(boundaries->AreaString(), MapCoords::BestTextArea(boundaries->Area()));
    EXPECT_TRUE(fence->MeasureString().startsWith(QStringLiteral("Length : ")));
    EXPECT_TRUE(shed->MeasureString().contains(QStringLiteral(", Perimeter : ")));

    // Flags and bounds up to the map.
    EXPECT_TRUE(boundaries->Flags() & lfModified);
    EXPECT_TRUE(map->GetModified());
    map->UpdateBounds();
    for (TMapObject *o : {paddock, split, fence, gate, tank, pump, title, note, shed}) {
        EXPECT_LE(map->BoundRect().West, o->BoundRect().West);
        EXPECT_GE(map->BoundRect().North, o->BoundRect().North);
        EXPECT_GE(map->BoundRect().East, o->BoundRect().East);
        EXPECT_LE(map->BoundRect().South, o->BoundRect().South);
    }
    // The split paddock and the fence both end at 150.05. The bounds reach a little beyond the
    // vertices, hence the tolerance.
    EXPECT_NEAR(farm->BoundRect().East, 150.05, 1e-3);
    EXPECT_NEAR(notes->BoundRect().North, -29.99 + 8.952909e-05, 1e-9); // the title's pick border

    // A read-only round trip.
    map->ClearModifiedFlags();
    map->SetReadOnly(true);
    EXPECT_FALSE(marks->Flags() & lfEditable);
    map->SetReadOnly(false);
    EXPECT_TRUE(marks->Flags() & lfEditable);
    // The marks were cleared before the round trip. Taking the edit flags away and giving them
    // back must not look like a change that needs saving.
    EXPECT_FALSE(map->GetModified());

    // What the view hears: the active object let go, the layer dropped and redrawn, the notice, the map freed.
    view.Active = trough;
    marks->Delete();
    // The order matters: the trough is the active object and is in the deleted layer, so the view
    // lets go of it first. The layer is then dropped from view, and the general notice comes last.
    EXPECT_EQ(view.Calls,
              (QStringList{QStringLiteral("SetActiveObject"), QStringLiteral("DelVisibleLayer Marks"),
                           QStringLiteral("InvalidateMap"), QStringLiteral("Statistic %1").arg(int(siLayersChanged))}));
    EXPECT_TRUE(map->GetModified());
    view.Calls.clear();
    delete map;
    // Layers leave the view one by one, each with a redraw, before the map itself is removed.
    // Marks is missing because it was deleted above, and the list starts empty because the calls
    // were cleared.
    EXPECT_EQ(view.Calls, (QStringList{QStringLiteral("DelVisibleLayer Boundaries"), QStringLiteral("InvalidateMap"),
                                       QStringLiteral("DelVisibleLayer Symbols"), QStringLiteral("InvalidateMap"),
                                       QStringLiteral("RemoveMap Home farm")}));
}

} // namespace
