/*
 * Gives each test private copies of two template databases, reached through two fixed session
 * aliases that SetUp adds and TearDown deletes. The TMapManager instance outlives the tests, so
 * SetUp brings it back to known settings and TearDown empties it before the session closes. The
 * static helpers build maps, layers and objects on that manager, and Rows turns a query result
 * into one string to compare. BuildFarmMaps saves through the manager's current databases, so it
 * can run only after SetUp.
 */
#pragma once
// The map model on a map database and a map-data database made from the schema (the point table definitions
// added as the program adds them), the manager reset around each test, its debug lines kept, and a view that
// records what the model asks of it.

#include "lib/ovdata/ovData.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovmapbase/MapStore.h"
#include "lib/ovmapbase/MapViews.h"
#include "lib/ovmapbase/dbMapLists.h"
#include "lib/ovmapbase/dbMapUtil.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/lib/ovutil/RecordingRequests.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace MapModelFixture {

inline const QString MapAlias = QStringLiteral("MappingLocal");
inline const QString DataAlias = QStringLiteral("MappingDataLocal");

// Made once per test program: creating from the schema is the slow part.
inline QString Templates()
{
    // The lambda runs on the first call and later calls return the stored folder. SetUp copies
    // these files and never opens them in place, so they keep their freshly created state.
    static const QString dir = [] {
        const QString folder = TestSupport::SandboxDir() + QStringLiteral("/model-templates");
        QDir().mkpath(folder);
        SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), folder + QStringLiteral("/map.db"));
        SchemaFixture::CreateDatabase(QStringLiteral("VEK"), folder + QStringLiteral("/vek.db"));
        return folder;
    }();
    return dir;
}

// Appends a line to Calls for each notice, in order of arrival, so a test can compare the whole
// list. A test may set Active directly, which leaves no line.
class TRecordingView : public TMapViewBase {
public:
    TRecordingView()
    {
        // The handler captures this, so it is valid only while the view stays at its address.
        OnStatistics = [this](TMapViewBase *, TStatisticID ID, void *) {
            Calls << QStringLiteral("Statistic %1").arg(int(ID));
        };
    }
    TMapObject *ActiveObject() const override { return Active; }
    void SetActiveObject(TMapObject *Object) override
    {
        Calls << QStringLiteral("SetActiveObject");
        Active = Object;
    }
    // Only text is kept, so Calls can still be read after the map is gone.
    void RemoveMap(TMap *Map) override { Calls << QStringLiteral("RemoveMap ") + Map->Description; }
    void DelVisibleLayer(TMapLayer *Layer) override
    {
        Calls << QStringLiteral("DelVisibleLayer ") + Layer->Description();
    }
    void InvalidateMap() override { Calls << QStringLiteral("InvalidateMap"); }

    QStringList Calls;
    TMapObject *Active = nullptr;
};

// The map fixture of the map issues: on the manager's databases, a farm map (WGS84) with a fixed group of paddock
// boundaries (per paddock a two-part polygon with a hole in its first part), fences, gates with labels, tank
// symbols with labels, a tracked layer with a checkpoint, notes, circles and rectangles, an image row with its
// Image object; a print layout map in page units; the farms and paddocks in the map-data database. Scale paddocks
// (at least 1) in rows of ten, 0.01 degrees apart. Both maps are saved; returns their IDs (farm, layout).
struct TFarmMaps {
    int Farm = 0;
    int Layout = 0;
};

inline TFarmMaps BuildFarmMaps(int Scale)
{
    TMapManager *m = TMapManager::Instance();
    // Times count in days: start + 1 is the next day. A fixed start gives the same times on each
    // run.
    const TDateTime start = 45000;
    m->SetNow(start);
    auto *farm = new TMap();
    farm->CoordSystem = mcWGS84;
    farm->Description = QStringLiteral("Home farm");
    TMapLayerGroup *fixed = farm->CreateLayerGroup(QStringLiteral("Farm"));
    fixed->SetFlags(fixed->Flags() | gfFixed);
    TMapLayer *boundaries = farm->CreateLayer(fixed, QStringLiteral("Paddock Boundaries"));
    boundaries->SetFlags(boundaries->Flags() | lfFixed | lfDataEntry);
    TMapLayerGroup *user = farm->CreateLayerGroup(QStringLiteral("Improvements"));
    TMapLayer *fences = farm->CreateLayer(user, QStringLiteral("Fences"));
    TMapLayer *marks = farm->CreateLayer(user, QStringLiteral("Marks"));
    TMapLayer *tanks = farm->CreateLayer(user, QStringLiteral("Tanks"));
    TMapLayer *tracked = farm->CreateLayer(user, QStringLiteral("Crops"));
    tracked->SetFlags(tracked->Flags() | lfTrackChanges);
    TMapLayer *images = farm->CreateLayer(user, QStringLiteral("Aerial"));
    auto vertex = [](TMapObject *Object, double X, double Y, bool Break = false) {
        TMapPoint *p = TMapPoint::Create(Object, X, Y, 0);
        if (Break)
            p->SetFlags(pfBreak);
    };
    for (int i = 0; i < Scale; ++i) {
        // Columns run east and rows south: i = 23 gives x = 150.03 and y = -30.02. The integer
        // division keeps all ten paddocks of a row on one latitude.
        const double x = 150 + (i % 10) * 0.01, y = -30 - (i / 10) * 0.01;
        auto *paddock = new TMapObject(boundaries, 1);
        for (const auto &[dx, dy] : {std::pair{0.0, 0.0}, {0.008, 0.0}, {0.008, -0.008}, {0.0, -0.008}})
            vertex(paddock, x + dx, y + dy);
        // Vertex 4 starts the hole. It is 0.001 degrees a side in a square of 0.008, so it takes
        // about 1/64 off the area.
        vertex(paddock, x + 0.003, y - 0.003, true); // a dam
        for (const auto &[dx, dy] : {std::pair{0.004, -0.003}, {0.004, -0.004}, {0.003, -0.004}})
            vertex(paddock, x + dx, y + dy);
        // Each part has three vertices. Validation drops a polygon part of two, so none can be
        // taken away here without losing the part.
        auto *lease = new TMapObject(boundaries, 1); // two parts side by side
        for (const auto &[dx, dy] : {std::pair{0.0, -0.0085}, {0.004, -0.0085}, {0.004, -0.0095}})
            vertex(lease, x + dx, y + dy);
        vertex(lease, x + 0.005, y - 0.0085, true);
        for (const auto &[dx, dy] : {std::pair{0.008, -0.0085}, {0.008, -0.0095}})
            vertex(lease, x + dx, y + dy);
        auto *fence = new TMapObject(fences, 2);
        vertex(fence, x, y + 0.0005);
        vertex(fence, x + 0.009, y + 0.0005);
        // Adds two objects to the layer, the point and its label, each holding the other's ID in
        // ExtraID. The symbol below does the same, so object counts grow by two per call.
        TMapObject::CreatePoint(marks, x + 0.001, y, 0, 255, QStringLiteral("Gate %1").arg(i + 1), 0, 10, fuFontFixed);
        // The label text holds an apostrophe and double quotes, so saving has to carry both kinds
        // of quote through.
        TMapObject::CreateSymbol(tanks, x + 0.002, y - 0.002, 0, QLatin1Char('T'), 0xFF0000, 12, fuFontFixed,
                                 QStringLiteral("Tank's \"%1\"").arg(i + 1), 0, 10, fuFontFixed);
        auto *crop = new TMapObject(tracked, 1);
        for (const auto &[dx, dy] : {std::pair{0.001, -0.001}, {0.007, -0.001}, {0.007, -0.007}})
            vertex(crop, x + dx, y + dy);
        auto *note = new TMapObject(marks, 7);
        TMapPointText::Create(note, x + 0.004, y - 0.001, 0, QStringLiteral("Spray in spring"));
        TMapPointText::Create(note, x + 0.006, y - 0.002, 0, QString());
        // Two opposite corners define the circle. Its radius is half the east-west extent, here
        // 0.0001 degrees.
        auto *trough = new TMapObject(marks, 4);
        vertex(trough, x + 0.005, y - 0.005);
        vertex(trough, x + 0.0052, y - 0.0052);
        auto *shed = new TMapObject(marks, 11);
        vertex(shed, x + 0.006, y - 0.006);
        vertex(shed, x + 0.0065, y - 0.0065);
    }
    dbMapUtil::MapSQLExec(QStringLiteral("INSERT INTO Images (ImageID, Description, ImagePath) VALUES (7, 'Aerial "
                                         "2024', 'aerial.png')"));
    auto *image = new TMapImage;
    image->ImageID = 7;
    // Set before the object is made: its constructor takes ExtraID from ImageID and places its two
    // vertices at the corners of this rectangle, given as west, north, east, south.
    image->BoundRect = {150, -30, 150.1, -30.1};
    new TMapObject(images, image);
    farm->SaveToFile();
    // A checkpoint a day later, then a change that keeps the old crop.
    m->SetNow(start + 1);
    farm->CreateCheckpoint(QStringLiteral("Sowing"), start + 1);
    m->SetNow(start + 2);
    // Moves the first crop's first vertex from 150.001 to 150.0012. The clock is already past the
    // checkpoint, so the edit is dated after it. This needs a first crop, hence a Scale of at
    // least 1.
    tracked->Objects().GetObject(0)->Point(0)->SetX(150.0012);
    farm->SaveToFile();

    auto *layout = new TMap();
    layout->CoordSystem = mcLoMetric;
    layout->MapType = mtPrintMap;
    layout->Description = QStringLiteral("A4 layout");
    TMapLayer *page = layout->CreateLayer(layout->CreateLayerGroup(QStringLiteral("Page")), QStringLiteral("Title"));
    // A4 is 2100 by 2970 tenths of a millimetre, so this frame leaves a margin of 10 mm on all
    // sides.
    auto *frame = new TMapObject(page, 11);
    vertex(frame, 100, 2870);
    vertex(frame, 2000, 100);
    TMapObject::CreateLabel(page, 999.5, 2800, 0, QStringLiteral("Home farm"), 0, 14, fuFontFixed);
    layout->SaveToFile();

    // One farm per full ten of Scale, but at least one: 5 gives 1 and 25 gives 2. Each has three
    // paddocks whatever the Scale.
    for (int f = 1; f <= std::max(1, Scale / 10); ++f) {
        // Group is an SQL keyword, hence the brackets. One arg fills both places marked %1.
        dbMapUtil::MapDataExecSQL(
            QStringLiteral("INSERT INTO DataGroups ([Group], GroupID) VALUES ('Farm %1', %1)").arg(f));
        for (int p = 1; p <= 3; ++p)
            dbMapUtil::MapDataExecSQL(QStringLiteral("INSERT INTO DataAreas ([Group], Area, GroupID, AreaID) VALUES "
                                                     "('Farm %1', 'Paddock %2', %1, %3)")
                                          .arg(f)
                                          .arg(p)
                                          .arg(f * 100 + p));
    }
    m->SetNow(0);
    return {farm->GetID(), layout->GetID()};
}

class MapModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::PinFormatSettings();
        ovData::Initialise();
        const QString templates = Templates();
        static int run = 0;
        // QFile::copy does not overwrite an existing file, so each test needs a folder of its own.
        Dir = TestSupport::SandboxDir() + QStringLiteral("/model%1").arg(++run);
        QDir().mkpath(Dir);
        for (const char *name : {"map.db", "vek.db"})
            ASSERT_TRUE(QFile::copy(templates + QLatin1Char('/') + QLatin1String(name),
                                    Dir + QLatin1Char('/') + QLatin1String(name)));
        // The aliases must exist before the point tables are filled and the manager is given their
        // names.
        ovData::ovSession()->AddStandardAlias(MapAlias, Dir + QStringLiteral("/map.db"));
        ovData::ovSession()->AddStandardAlias(DataAlias, Dir + QStringLiteral("/vek.db"));
        MapStore::FillPointTables(MapAlias);
        M = TMapManager::Instance();
        M->Clear();
        M->Legends.clear();
        M->UserID = 0;
        M->UseDatabase = true;
        M->SetFastAddNoUpdate(false);
        M->SetNow(0);
        M->EndUpdate();
        M->BoundRectMode = false;
        M->OnSetText = nullptr;
        // The alias is the same in each test while the file behind it is new. Going through the
        // empty name makes the next call a change of name even if the manager still held this one.
        TMapManager::SetDatabaseName(QString());
        TMapManager::SetDatabaseName(MapAlias);
        TMapManager::SetDataDatabaseName(DataAlias);
        MapGlobal::SetDebugSink([this](const QString &Text) { Debug << Text; });
        // The image's questions take the answer that stops (a missing picture is given up, not looked for);
        // tests that ask script them.
        SavedImageHooks = MapImageHooks();
        MapImageHooks() = {};
    }
    void TearDown() override
    {
        // Comes first because objects freed while terminating skip their notices to views and
        // layers, and Clear follows.
        MapStore::SetTerminating(false);
        M->Clear();
        MapImageHooks() = SavedImageHooks;
        M->Legends.clear();
        M->Images.clear();
        // The sink captures this fixture, so it must be gone before the fixture is destroyed.
        MapGlobal::SetDebugSink({});
        if (MapLists)
            MapLists->CloseAll();
        TMapManager::SetDatabaseName(QString());
        dbMapUtil::MapClearSQL();
        MapGlobal::ForceDefaultCursor();
        // Lists, database name and prepared SQL are let go before the session closes. The aliases
        // go last, so that the next SetUp can add the same names again.
        ovData::ovSession()->Close();
        ovData::ovSession()->DeleteAlias(MapAlias);
        ovData::ovSession()->DeleteAlias(DataAlias);
    }

    static TMap *NewMap(TMapCoordSystem System = mcWGS84, const QString &Name = QStringLiteral("Farm"))
    {
        auto *map = new TMap();
        map->CoordSystem = System;
        map->Description = Name;
        return map;
    }
    // Layers made on one map share a single group, so two calls give one group with two layers.
    static TMapLayer *NewLayer(TMap *Map, const QString &Name = QStringLiteral("Paddocks"))
    {
        TMapLayerGroup *group = Map->FindLayerGroup(QStringLiteral("Group"));
        if (!group)
            group = Map->CreateLayerGroup(QStringLiteral("Group"));
        return Map->CreateLayer(group, Name);
    }
    // On a restricted map a vertex outside the limits throws, and the object stays in the layer
    // with the vertices added before it.
    static TMapObject *Shape(TMapLayer *Layer, int Type, std::initializer_list<std::pair<double, double>> Points)
    {
        auto *object = new TMapObject(Layer, Type);
        for (const auto &[x, y] : Points)
            TMapPoint::Create(object, x, y, 0);
        return object;
    }
    // Two rows of two fields read as 1|North;2|South. Separators inside values are not escaped,
    // and no rows give an empty string. Row order is the query's, so add ORDER BY where it
    // matters.
    static QString Rows(const QString &SQL)
    {
        auto q = dbMapUtil::MapCreateQuery(SQL);
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList fields;
            for (int i = 0; i < q->FieldCount(); ++i)
                fields << q->Field(i)->AsString();
            rows << fields.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char(';'));
    }

    QString Dir;
    TMapManager *M = nullptr;
    // Collects from SetUp onwards, so a test clears it just before the step it checks.
    QStringList Debug;
    TMapImageHooks SavedImageHooks;
    TRecordingRequests Hooks;
};

} // namespace MapModelFixture
