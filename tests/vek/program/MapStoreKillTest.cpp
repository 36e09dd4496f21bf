// The client's map store, with the program wired, cut short by SIGKILL at random points of a save and of a run of
// object deletions, each in a forked child working on a fresh copy of the store. The parent reads the file with
// a connection of its own after every kill and counts the outcomes: a save leaves the whole old map or the whole new
// one, never a mix; a deletion never leaves an object without its points or points without their object.

#include "tests/vek/program/WiredFixture.h"

#include "lib/ovmapbase/MapStore.h"
#include "platform/db/Engine.h"
#include "tests/support/HostileNames.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QMap>

#include <sqlite3.h>

#include <csignal>
#include <functional>
#include <random>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int Paddocks = 16, Vertices = 12, NewLines = 10, Runs = 150;
constexpr int Deleted = 6; // objects a deletion run removes one by one

// The layer the user draws on, named as a user may name it.
QString LayerName()
{
    return TestSupport::HostileNames().value(13);
}

int g_statements = 0;
int g_killAt = 0;
int g_delayMicros = 0;

void KillSelf(int)
{
    ::kill(::getpid(), SIGKILL);
}

// Kills the process at its g_killAt-th statement, or g_delayMicros later (somewhere inside that statement or the
// commit it starts).
int CountStatement(unsigned, void *, void *, void *)
{
    if (++g_statements != g_killAt)
        return 0;
    if (g_delayMicros <= 0)
        KillSelf(0);
    std::signal(SIGALRM, KillSelf);
    itimerval timer{};
    timer.it_value.tv_usec = g_delayMicros;
    setitimer(ITIMER_REAL, &timer, nullptr);
    return 0;
}

// Runs Work in a forked child killed as above (KillAt 0: never); the statements Work ran when the child finished,
// -1 when it was killed.
int RunChild(const std::function<void()> &Prepare, const std::function<void()> &Work, int KillAt, int DelayMicros)
{
    int channel[2];
    if (pipe(channel) != 0)
        return -2;
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(channel[0]);
        int code = 0;
        try {
            Prepare();
            g_statements = 0;
            g_killAt = KillAt;
            g_delayMicros = DelayMicros;
            sqlite3_trace_v2(TEngine::Instance().Handle(), SQLITE_TRACE_STMT, CountStatement, nullptr);
            Work();
            sqlite3_trace_v2(TEngine::Instance().Handle(), 0, nullptr, nullptr);
            if (write(channel[1], &g_statements, sizeof g_statements) != sizeof g_statements)
                code = 4;
        } catch (const std::exception &e) {
            std::fprintf(stderr, "child: %s\n", e.what());
            code = 3;
        } catch (...) {
            code = 3;
        }
        _exit(code);
    }
    ::close(channel[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    int statements = -2;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        statements = -1;
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "child ended with status %d\n", status);
    else if (read(channel[0], &statements, sizeof statements) != sizeof statements)
        statements = -2;
    ::close(channel[0]);
    return statements;
}

// The store as a connection of its own reads it (rolling back what a killed writer left half done).
class TStoreFile {
public:
    explicit TStoreFile(const QString &Path)
    {
        sqlite3_open_v2(Path.toUtf8().constData(), &FDb, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~TStoreFile() { sqlite3_close(FDb); }
    TStoreFile(const TStoreFile &) = delete;
    TStoreFile &operator=(const TStoreFile &) = delete;

    QStringList Rows(const char *SQL)
    {
        QStringList rows;
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(FDb, SQL, -1, &st, nullptr) != SQLITE_OK)
            return {QStringLiteral("<error> ") + QString::fromUtf8(sqlite3_errmsg(FDb))};
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList fields;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                fields << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
            rows << fields.join(u'|');
        }
        sqlite3_finalize(st);
        return rows;
    }
    // Every row the map store writes: the map, its groups and layers, its objects and their points, the counters.
    QString Dump()
    {
        QStringList parts;
        for (const char *sql :
             {"SELECT * FROM Maps ORDER BY MapID", "SELECT * FROM LayerGroups ORDER BY LayerGroupID",
              "SELECT * FROM Layers ORDER BY LayerID", "SELECT * FROM Objects ORDER BY ObjectID",
              "SELECT ObjectID, PointID, quote(X), quote(Y), quote(Z) FROM Points3d ORDER BY ObjectID, PointID",
              "SELECT * FROM ID ORDER BY KeyName"})
            parts << Rows(sql).join(u'\n');
        return parts.join(QStringLiteral("\n--\n"));
    }
    int ObjectsWithoutPoints()
    {
        return Rows("SELECT COUNT(*) FROM Objects o WHERE NOT EXISTS (SELECT 1 FROM Points3d p WHERE p.ObjectID = "
                    "o.ObjectID)")
            .value(0)
            .toInt();
    }
    int PointsWithoutObject()
    {
        return Rows("SELECT COUNT(*) FROM Points3d p WHERE NOT EXISTS (SELECT 1 FROM Objects o WHERE o.ObjectID = "
                    "p.ObjectID)")
            .value(0)
            .toInt();
    }
    QString Integrity() { return Rows("PRAGMA integrity_check").join(u' '); }

private:
    sqlite3 *FDb = nullptr;
};

class MapStoreKill : public TWiredFixture {
protected:
    void SetUp() override
    {
        TWiredFixture::SetUp();
        Store = Dir() + QStringLiteral("/map.db");
        Pristine = Dir() + QStringLiteral("/map-old.db");
        WiredStore::MakeStore(Store);
        TMapManager *m = TMapManager::Instance();
        m->SetNow(45000);
        TMap *map = m->LoadMapID(5);
        ASSERT_TRUE(map);
        TMapLayer *layer = map->CreateLayer(map->CreateLayerGroup(TestSupport::HostileNames().value(0)), LayerName());
        for (int p = 0; p < Paddocks; ++p) {
            auto *paddock = new TMapObject(layer, 1);
            for (int v = 0; v < Vertices; ++v)
                TMapPoint::Create(paddock, 150 + p * 0.01 + v * 0.0005, -30 - (v % 2) * 0.004, 0);
            ObjectIDs << paddock->GetID();
        }
        map->SaveToFile();
        ASSERT_FALSE(map->GetModified());
        WiredStore::CloseStore(Store);
        // This process lets go of the file, so the children and the reading connection see only what is on disk.
        ASSERT_EQ(TStoreFile(Store).Rows("SELECT COUNT(*) FROM Objects"), QStringList{QString::number(Paddocks)});
        const QStringList attached = [] {
            QStringList files;
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(TEngine::Instance().Handle(), "PRAGMA database_list", -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                files << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 2)));
            sqlite3_finalize(st);
            return files;
        }();
        for (const QString &file : attached)
            ASSERT_FALSE(file.endsWith(QStringLiteral("/map.db"))) << file.toStdString();
        ASSERT_TRUE(QFile::copy(Store, Pristine));
    }

    void TearDown() override
    {
        WiredStore::CloseStore(Store);
        TWiredFixture::TearDown();
    }

    void Restore()
    {
        QFile::remove(Store);
        QFile::remove(Store + QStringLiteral("-journal"));
        ASSERT_TRUE(QFile::copy(Pristine, Store));
    }

    // The kill points of the runs: statements spread over the whole work (a tenth past its end, which finishes),
    // every other run killed a little after its statement began.
    template <typename Each> void KillRuns(int Statements, Each Run)
    {
        std::mt19937 random(20261228);
        std::uniform_int_distribution<int> at(1, Statements + Statements / 10 + 1);
        std::uniform_int_distribution<int> delay(1, 3000);
        for (int run = 0; run < Runs; ++run)
            Run(at(random), run % 2 ? delay(random) : 0);
    }

    QString Store, Pristine;
    QList<int> ObjectIDs;
};

} // namespace

TEST_F(MapStoreKill, ASaveKilledAnywhereLeavesTheWholeOldMapOrTheWholeNewOne)
{
    // The user moves every vertex, draws ten fences and removes two paddocks, then saves the map.
    const QList<int> gone = ObjectIDs.mid(0, 2);
    const auto edit = [this, gone] {
        WiredStore::OpenStore(Store);
        TMapManager *m = TMapManager::Instance();
        m->SetNow(45001);
        TMap *map = m->LoadMapID(5);
        TMapLayer *layer = map->FindLayer(LayerName());
        layer->ForceLoad();
        for (TMapObject *object : layer->Objects()) {
            object->ForceLoad();
            for (int v = 0; v < object->PointCount(); ++v)
                object->Point(v)->SetX(object->Point(v)->GetX() + 0.5);
        }
        for (const int id : gone)
            m->DeleteObject(id);
        for (int f = 0; f < NewLines; ++f) {
            auto *fence = new TMapObject(layer, 2);
            TMapPoint::Create(fence, 151 + f * 0.01, -30.1, 0);
            TMapPoint::Create(fence, 151 + f * 0.01, -30.2, 0);
        }
    };
    const auto save = [] {
        TMap *map = TMapManager::Instance()->FindMapID(5);
        map->SaveToFile();
        if (map->GetModified())
            throw Exception(QStringLiteral("The save failed"));
    };

    Restore();
    const QString before = TStoreFile(Store).Dump();
    const int statements = RunChild(edit, save, 0, 0);
    ASSERT_GT(statements, 0) << "the uninterrupted save";
    const QString after = TStoreFile(Store).Dump();
    {
        TStoreFile saved(Store);
        ASSERT_EQ(saved.Rows("SELECT COUNT(*) FROM Objects"), QStringList{QString::number(Paddocks - 2 + NewLines)});
        ASSERT_EQ(saved.Rows("SELECT COUNT(*) FROM Points3d WHERE X < 150.5"), QStringList{QStringLiteral("0")});
    }

    int old = 0, whole = 0, mixed = 0, torn = 0;
    KillRuns(statements, [&](int KillAt, int Delay) {
        Restore();
        const int ran = RunChild(edit, save, KillAt, Delay);
        ASSERT_GE(ran, -1) << "the child failed at statement " << KillAt;
        TStoreFile file(Store);
        EXPECT_EQ(file.Integrity(), QStringLiteral("ok"));
        if (file.ObjectsWithoutPoints() > 0 || file.PointsWithoutObject() > 0)
            ++torn;
        const QString state = file.Dump();
        if (state == before)
            ++old;
        else if (state == after)
            ++whole;
        else
            ++mixed;
    });
    std::printf("%d saves killed of %d statements: %d old, %d new, %d mixed, %d with torn objects\n", Runs, statements,
                old, whole, mixed, torn);
    EXPECT_EQ(mixed, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(old + whole, Runs);
    // The kill points reach both sides of the commit.
    EXPECT_GT(old, 0);
    EXPECT_GT(whole, 0);
}

TEST_F(MapStoreKill, DeletionsKilledAnywhereNeverLeaveAnObjectWithoutItsPoints)
{
    const QList<int> doomed = ObjectIDs.mid(0, Deleted);
    const auto load = [this] {
        WiredStore::OpenStore(Store);
        TMapManager::Instance()->LoadMapID(5);
    };
    const auto remove = [doomed] {
        TMap *map = TMapManager::Instance()->FindMapID(5);
        for (const int id : doomed)
            map->DeleteObjectFromFile(id);
    };
    Restore();
    const int statements = RunChild(load, remove, 0, 0);
    ASSERT_GT(statements, 0) << "the uninterrupted deletions";
    ASSERT_EQ(TStoreFile(Store).Rows("SELECT COUNT(*) FROM Objects"), QStringList{QString::number(Paddocks - Deleted)});

    QMap<int, int> byDeleted; // objects gone -> runs
    int torn = 0;
    KillRuns(statements, [&](int KillAt, int Delay) {
        Restore();
        ASSERT_GE(RunChild(load, remove, KillAt, Delay), -1) << "the child failed at statement " << KillAt;
        TStoreFile file(Store);
        EXPECT_EQ(file.Integrity(), QStringLiteral("ok"));
        // Every object whole (its row and its twelve points) or gone with all of them.
        const QStringList counts =
            file.Rows("SELECT o.ObjectID, (SELECT COUNT(*) FROM Points3d p WHERE p.ObjectID = o.ObjectID) FROM "
                      "Objects o ORDER BY o.ObjectID");
        bool whole = file.PointsWithoutObject() == 0;
        for (const QString &row : counts)
            whole = whole && row.section(u'|', 1).toInt() == Vertices;
        if (!whole)
            ++torn;
        ++byDeleted[Paddocks - int(counts.size())];
    });
    QStringList outcomes;
    for (auto it = byDeleted.cbegin(); it != byDeleted.cend(); ++it)
        outcomes << QStringLiteral("%1 gone: %2 runs").arg(it.key()).arg(it.value());
    std::printf("%d deletions killed of %d statements: %s; %d with an object torn\n", Runs, statements,
                qPrintable(outcomes.join(QStringLiteral(", "))), torn);
    EXPECT_EQ(torn, 0);
    // Kills fell before the first deletion, between deletions and after the last.
    EXPECT_GE(byDeleted.size(), 3);
}
