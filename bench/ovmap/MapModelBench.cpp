// The area page's pattern: a layer of 5,000 polygons of 50 vertices built in fast-add mode (one bounds pass at the
// end), then the sum of their areas on a geographic map. The map store: a layer of 400, 2,000 or 5,000 such
// polygons (20,000, 100,000 or 250,000 point rows) saved to a map database made from the schema, against raw
// sqlite3 writing the same rows (one prepared INSERT a table, one transaction); the map of each size loaded again
// with its objects and points, against raw sqlite3 reading them with the store's queries; and one layer of a map
// of two loaded. Besides each ratio, the growth of the save and of the load: the cost per point at 250,000 points
// over that at 20,000 (1 is linear).
#include "bench/RawSqlite.h"
#include "bench/RatioReporter.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovmapbase/MapStore.h"
#include "tests/lib/ovddf/SchemaFixture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr int Polygons = 5000;
constexpr int Vertices = 50;

// A ring of 50 vertices about 100 m across, the rings laid out on a grid of paddocks near 150 E, 30 S.
void AddPolygon(TMapLayer *Layer, int Index)
{
    const double cx = 150 + (Index % 100) * 0.002;
    const double cy = -30 - (Index / 100) * 0.002;
    auto *polygon = new TMapObject(Layer, 1);
    for (int v = 0; v < Vertices; ++v) {
        const double a = 2 * 3.141592653589793 * v / Vertices;
        TMapPoint::Create(polygon, cx + 0.0005 * std::cos(a), cy + 0.0005 * std::sin(a), 0);
    }
}

TMapLayer *BuildLayer(TMap *Map, const QString &Name = QStringLiteral("Areas"), int Count = Polygons)
{
    TMapManager *manager = TMapManager::Instance();
    manager->SetFastAdd(true);
    TMapLayerGroup *group = Map->FindLayerGroup(QStringLiteral("Paddocks"));
    TMapLayer *layer = Map->CreateLayer(group ? group : Map->CreateLayerGroup(QStringLiteral("Paddocks")), Name);
    for (int i = 0; i < Count; ++i)
        AddPolygon(layer, i);
    manager->SetFastAdd(false);
    return layer;
}

void BM_BuildLayerFastAdd(benchmark::State &state)
{
    for (auto _ : state) {
        auto *map = new TMap();
        benchmark::DoNotOptimize(BuildLayer(map)->Objects().Count());
        state.PauseTiming();
        delete map;
        state.ResumeTiming();
    }
}

void BM_SumOfAreas(benchmark::State &state)
{
    auto *map = new TMap();
    TMapLayer *layer = BuildLayer(map);
    for (auto _ : state) {
        double sum = 0;
        for (TMapObject *object : layer->Objects())
            sum += object->Area();
        benchmark::DoNotOptimize(sum);
    }
    delete map;
}

// A fresh map database for each save, so every save appends all its rows.
QString NewStore(QTemporaryDir &Dir, QString *File = nullptr)
{
    static int n = 0;
    const QString file = Dir.filePath(QStringLiteral("map%1.db").arg(++n));
    SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), file);
    const QString alias = QStringLiteral("MappingBench%1").arg(n);
    ovData::ovSession()->AddStandardAlias(alias, file);
    MapStore::FillPointTables(alias);
    TMapManager::SetDatabaseName(alias);
    if (File)
        *File = file;
    return alias;
}

// A map of Layers layers of Count polygons each, marked for saving as an importer marks what it made.
TMap *BuildMap(int Layers, int Count = Polygons)
{
    auto *map = new TMap();
    for (int l = 0; l < Layers; ++l) {
        TMapLayer *layer = BuildLayer(map, l == 0 ? QStringLiteral("Areas") : QStringLiteral("Areas %1").arg(l), Count);
        for (TMapObject *object : layer->Objects())
            object->SetFlags(object->Flags() | ofModified);
    }
    return map;
}

// The points of a layer's objects, loaded.
int LoadLayer(TMapLayer *Layer)
{
    int points = 0;
    Layer->ForceLoad();
    for (TMapObject *object : Layer->Objects()) {
        object->ForceLoad();
        points += object->PointCount();
    }
    return points;
}

void Finish()
{
    TMapManager::Instance()->Clear();
    TMapManager::SetDatabaseName(QString());
}

void BM_SaveMap(benchmark::State &state)
{
    const int count = int(state.range(0));
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        NewStore(dir);
        TMapManager::Instance()->Clear();
        TMap *map = BuildMap(1, count);
        state.ResumeTiming();
        map->SaveToFile();
        state.PauseTiming();
        if (map->GetModified())
            state.SkipWithError("the map was not saved whole");
        state.ResumeTiming();
    }
    state.counters["rows"] =
        benchmark::Counter(double(count * Vertices), benchmark::Counter::kIsIterationInvariantRate);
    Finish();
}

// ---- Raw sqlite3, the baseline -------------------------------------------------------------------------------

// A connection of its own, set as the data layer sets the files it opens.
sqlite3 *OpenRaw(const QString &File)
{
    return RawSqlite::Open(File);
}

struct TRawValue {
    int Type = SQLITE_NULL;
    sqlite3_int64 Integer = 0;
    double Float = 0;
    QByteArray Text;
};
using TRawRow = std::vector<TRawValue>;

struct TRawTable {
    std::string Name;
    int Columns = 0;
    std::vector<TRawRow> Rows;
};

// The rows the store wrote for the map: every row of the tables that a fresh store (Fresh) leaves empty.
std::vector<TRawTable> StoredRows(const QString &File, const QString &Fresh)
{
    std::vector<TRawTable> tables;
    sqlite3 *fresh = OpenRaw(Fresh);
    sqlite3 *db = OpenRaw(File);
    sqlite3_stmt *names = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'", -1,
                       &names, nullptr);
    std::vector<std::string> all;
    while (sqlite3_step(names) == SQLITE_ROW)
        all.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(names, 0)));
    sqlite3_finalize(names);
    for (const std::string &name : all) {
        sqlite3_stmt *held = nullptr;
        sqlite3_prepare_v2(fresh, ("SELECT 1 FROM \"" + name + "\" LIMIT 1").c_str(), -1, &held, nullptr);
        const bool filled = sqlite3_step(held) == SQLITE_ROW;
        sqlite3_finalize(held);
        if (filled)
            continue;
        TRawTable table{name, 0, {}};
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, ("SELECT * FROM \"" + name + "\"").c_str(), -1, &st, nullptr);
        table.Columns = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            TRawRow row(table.Columns);
            for (int c = 0; c < table.Columns; ++c) {
                TRawValue &v = row[c];
                v.Type = sqlite3_column_type(st, c);
                if (v.Type == SQLITE_INTEGER)
                    v.Integer = sqlite3_column_int64(st, c);
                else if (v.Type == SQLITE_FLOAT)
                    v.Float = sqlite3_column_double(st, c);
                else if (v.Type != SQLITE_NULL)
                    v.Text = QByteArray(reinterpret_cast<const char *>(sqlite3_column_blob(st, c)),
                                        sqlite3_column_bytes(st, c));
            }
            table.Rows.push_back(std::move(row));
        }
        sqlite3_finalize(st);
        if (!table.Rows.empty())
            tables.push_back(std::move(table));
    }
    sqlite3_close(db);
    sqlite3_close(fresh);
    return tables;
}

// The same rows written to a fresh store by raw sqlite3: one prepared INSERT a table, one transaction.
bool WriteRaw(const QString &File, const std::vector<TRawTable> &Tables)
{
    sqlite3 *db = OpenRaw(File);
    bool ok = db && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const TRawTable &table : Tables) {
        std::string sql = "INSERT INTO \"" + table.Name + "\" VALUES (?";
        for (int c = 1; c < table.Columns; ++c)
            sql += ",?";
        sql += ")";
        sqlite3_stmt *st = nullptr;
        ok = ok && sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK;
        for (size_t r = 0; ok && r < table.Rows.size(); ++r) {
            const TRawRow &row = table.Rows[r];
            for (int c = 0; c < table.Columns; ++c) {
                const TRawValue &v = row[c];
                if (v.Type == SQLITE_INTEGER)
                    sqlite3_bind_int64(st, c + 1, v.Integer);
                else if (v.Type == SQLITE_FLOAT)
                    sqlite3_bind_double(st, c + 1, v.Float);
                else if (v.Type == SQLITE_TEXT)
                    sqlite3_bind_text(st, c + 1, v.Text.constData(), int(v.Text.size()), SQLITE_STATIC);
                else if (v.Type == SQLITE_BLOB)
                    sqlite3_bind_blob(st, c + 1, v.Text.constData(), int(v.Text.size()), SQLITE_STATIC);
                else
                    sqlite3_bind_null(st, c + 1);
            }
            ok = sqlite3_step(st) == SQLITE_DONE;
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok && db)
        std::fprintf(stderr, "raw write: %s\n", sqlite3_errmsg(db));
    sqlite3_close(db);
    return ok;
}

void BM_SaveMapRaw(benchmark::State &state)
{
    const int count = int(state.range(0));
    QTemporaryDir dir;
    QString saved;
    NewStore(dir, &saved);
    TMapManager::Instance()->Clear();
    BuildMap(1, count)->SaveToFile();
    Finish();
    QString fresh;
    NewStore(dir, &fresh);
    Finish();
    const std::vector<TRawTable> rows = StoredRows(saved, fresh);
    size_t points = 0;
    for (const TRawTable &table : rows)
        points = std::max(points, table.Rows.size());
    if (points != size_t(count * Vertices))
        state.SkipWithError("the store did not hold the map's points");
    for (auto _ : state) {
        state.PauseTiming();
        QString file;
        NewStore(dir, &file);
        Finish();
        state.ResumeTiming();
        if (!WriteRaw(file, rows))
            state.SkipWithError("raw sqlite3 could not write the rows");
    }
    state.counters["rows"] =
        benchmark::Counter(double(count * Vertices), benchmark::Counter::kIsIterationInvariantRate);
}

// Load timed on a stored map of Layers layers of Count polygons, each time on an empty manager; Load gives the
// points it read.
void TimeLoads(benchmark::State &state, int Layers, int Count, const std::function<int(TMap *)> &Load)
{
    QTemporaryDir dir;
    NewStore(dir);
    TMap *map = BuildMap(Layers, Count);
    map->SaveToFile();
    const int id = map->GetID();
    for (auto _ : state) {
        state.PauseTiming();
        TMapManager::Instance()->Clear();
        state.ResumeTiming();
        if (Load(TMapManager::Instance()->LoadMapID(id)) != Count * Vertices)
            state.SkipWithError("the load lost points");
    }
    state.counters["rows"] = benchmark::Counter(double(Count * Vertices), benchmark::Counter::kIsIterationInvariantRate);
    Finish();
}

// The saved map read back whole: headers, then every layer's objects and every object's points.
void BM_LoadMap(benchmark::State &state)
{
    TimeLoads(state, 1, int(state.range(0)), [](TMap *Map) {
        int points = 0;
        for (TMapLayerGroup *group : Map->Groups())
            for (TMapLayer *layer : group->Layers())
                points += LoadLayer(layer);
        return points;
    });
}

// One layer of a map of two read back: its objects and their points found among the other layer's rows.
void BM_LoadOneLayer(benchmark::State &state)
{
    TimeLoads(state, 2, Polygons, [](TMap *Map) {
        TMapLayer *layer = Map->FindLayer(QStringLiteral("Areas"));
        return layer ? LoadLayer(layer) : 0;
    });
}

// The stored map read by raw sqlite3 with the store's queries: its header rows, the layer's objects, then each
// object's points in order.
void BM_LoadMapRaw(benchmark::State &state)
{
    const int count = int(state.range(0));
    QTemporaryDir dir;
    QString file;
    NewStore(dir, &file);
    TMap *map = BuildMap(1, count);
    map->SaveToFile();
    const int id = map->GetID();
    Finish();
    sqlite3 *db = OpenRaw(file);
    for (auto _ : state) {
        int points = 0;
        const auto each = [&](const char *sql, sqlite3_int64 key, const std::function<void(sqlite3_stmt *)> &row) {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
            sqlite3_bind_int64(st, 1, key);
            while (sqlite3_step(st) == SQLITE_ROW)
                row(st);
            sqlite3_finalize(st);
        };
        std::vector<sqlite3_int64> layers, objects;
        each("SELECT * FROM Maps WHERE MapID=?", id, [](sqlite3_stmt *) {});
        each("SELECT * FROM LayerGroups WHERE MapID=?", id, [](sqlite3_stmt *) {});
        each("SELECT * FROM Layers WHERE MapID=?", id,
             [&](sqlite3_stmt *st) { layers.push_back(sqlite3_column_int64(st, 0)); });
        for (const sqlite3_int64 layer : layers)
            each("SELECT * FROM Objects WHERE LayerID=?", layer,
                 [&](sqlite3_stmt *st) { objects.push_back(sqlite3_column_int64(st, 0)); });
        std::vector<double> xyz;
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM Points3d WHERE ObjectID=? ORDER BY PointID", -1, &st, nullptr);
        const int x = 3;
        for (const sqlite3_int64 object : objects) {
            sqlite3_bind_int64(st, 1, object);
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = x; c < x + 3; ++c)
                    xyz.push_back(sqlite3_column_double(st, c));
                ++points;
            }
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(xyz.data());
        if (points != count * Vertices)
            state.SkipWithError("the raw load lost points");
    }
    sqlite3_close(db);
    state.counters["rows"] = benchmark::Counter(double(count * Vertices), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_BuildLayerFastAdd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SumOfAreas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveMap)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(400)->Arg(2000)->Arg(5000);
BENCHMARK(BM_SaveMapRaw)->Unit(benchmark::kMillisecond)->Arg(400)->Arg(2000)->Arg(5000);
BENCHMARK(BM_LoadMap)->Unit(benchmark::kMillisecond)->Arg(400)->Arg(2000)->Arg(5000);
BENCHMARK(BM_LoadMapRaw)->Unit(benchmark::kMillisecond)->Arg(400)->Arg(2000)->Arg(5000);
BENCHMARK(BM_LoadOneLayer)->Unit(benchmark::kMillisecond);

// The cost per point of the large run over that of the small one, given how many times the small one's points the
// large one has; no target for a baseline's own growth.
void Growth(const TRatioReporter &Reporter, const char *What, const char *Large, const char *Small, double Work,
            const char *Target)
{
    const double wall = Reporter.RealRatio(Large, Small) / Work;
    if (wall <= 0) {
        std::printf("growth %s: not measured (%s and %s must both run)\n", What, Large, Small);
    } else {
        std::printf("growth %s, cost per point at 250,000 / at 20,000: %.2f wall, %.2f CPU", What, wall,
                    Reporter.CpuRatio(Large, Small) / Work);
        std::printf(*Target ? " (target <= %s)\n" : "%s\n", Target);
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ovData::Initialise();
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("map save of 20,000 points / raw sqlite3", "BM_SaveMap/400/", "BM_SaveMapRaw/400", "1.5");
    reporter.Print("map save of 100,000 points / raw sqlite3", "BM_SaveMap/2000/", "BM_SaveMapRaw/2000", "1.5");
    reporter.Print("map save of 250,000 points / raw sqlite3", "BM_SaveMap/5000/", "BM_SaveMapRaw/5000", "1.5");
    reporter.Print("map load of 20,000 points / raw sqlite3", "BM_LoadMap/400", "BM_LoadMapRaw/400", "1.5");
    reporter.Print("map load of 100,000 points / raw sqlite3", "BM_LoadMap/2000", "BM_LoadMapRaw/2000", "1.5");
    reporter.Print("map load of 250,000 points / raw sqlite3", "BM_LoadMap/5000", "BM_LoadMapRaw/5000", "1.5");
    // The same point count in each ratio's two sides: 250,000 points over 20,000 is 12.5 times the work.
    const double work = 250000.0 / 20000.0;
    Growth(reporter, "map save", "BM_SaveMap/5000/", "BM_SaveMap/400/", work, "1.1");
    Growth(reporter, "raw sqlite3 save", "BM_SaveMapRaw/5000", "BM_SaveMapRaw/400", work, "");
    Growth(reporter, "map load", "BM_LoadMap/5000", "BM_LoadMap/400", work, "1.1");
    Growth(reporter, "raw sqlite3 load", "BM_LoadMapRaw/5000", "BM_LoadMapRaw/400", work, "");
    benchmark::Shutdown();
    MapStore::Finalise();
    return 0;
}
