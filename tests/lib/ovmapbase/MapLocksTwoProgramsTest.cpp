// Layer locks between two programs on one map file: each program is a user of its own connection.
#include "tests/lib/ovmapbase/MapModelFixture.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>

using namespace MapModelFixture;

namespace {

// The other program: user 2 loads the map, changes the named layer and, when asked, saves; it prints what came
// of it.
TEST(MapLocksChild, EditsOneLayerAsUserTwo)
{
    const QByteArray file = qgetenv("VEK_MAP_LOCK_FILE");
    if (file.isEmpty())
        GTEST_SKIP() << "run by MapLocksTwoPrograms";
    TRecordingRequests hooks;
    ovData::Initialise();
    ovData::ovSession()->AddStandardAlias(MapAlias, QString::fromLocal8Bit(file));
    TMapManager::SetDatabaseName(MapAlias);
    TMapManager *m = TMapManager::Instance();
    m->UserID = 2;
    m->LockRetries = 1;
    SetLockSleeper([](int) {});
    TMap *map = m->LoadMapID(qEnvironmentVariableIntValue("VEK_MAP_LOCK_MAP"));
    TMapLayer *layer = map->FindLayer(qEnvironmentVariable("VEK_MAP_LOCK_LAYER"));
    QString result = QStringLiteral("LOCKED");
    try {
        layer->ForceLoad();
        auto *line = new TMapObject(layer, 2);
        TMapPoint::Create(line, 150, -30.5, 0);
        TMapPoint::Create(line, 150.1, -30.5, 0);
        if (qEnvironmentVariableIsSet("VEK_MAP_LOCK_SAVE")) {
            map->SaveToFile();
            result = hooks.Messages.isEmpty() ? QStringLiteral("SAVED") : hooks.Messages.join(QLatin1Char(' '));
        }
    } catch (const std::exception &) {
        result = AppHooks::ExceptionMessage(std::current_exception());
    }
    std::printf("RESULT %s\n", result.toLocal8Bit().constData());
    m->Clear();
    TMapManager::SetDatabaseName(QString());
    ovData::ovSession()->Close();
}

class MapLocksTwoPrograms : public MapModel {
protected:
    void TearDown() override
    {
        M->UserID = 0;
        M->LockRetries = 10;
        SetLockSleeper([](int) {});
        MapModel::TearDown();
    }
    // What the other program made of changing Layer.
    QString OtherUser(int MapID, const QString &Layer, bool Save)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VEK_MAP_LOCK_FILE"), Dir + QStringLiteral("/map.db"));
        env.insert(QStringLiteral("VEK_MAP_LOCK_MAP"), QString::number(MapID));
        env.insert(QStringLiteral("VEK_MAP_LOCK_LAYER"), Layer);
        if (Save)
            env.insert(QStringLiteral("VEK_MAP_LOCK_SAVE"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=MapLocksChild.*")});
        if (!child.waitForStarted() || !child.waitForFinished(120000))
            return QStringLiteral("no child");
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
        const int at = out.indexOf(QStringLiteral("RESULT "));
        return at < 0 ? out : out.mid(at + 7).section(QLatin1Char('\n'), 0, 0);
    }
};

TEST_F(MapLocksTwoPrograms, EachProgramSeesTheOthersLocksAndRevisions)
{
    TMap *map = NewMap();
    TMapLayer *paddocks = NewLayer(map, QStringLiteral("Paddocks"));
    TMapLayer *marks = NewLayer(map, QStringLiteral("Marks"));
    TMapLayer *fences = NewLayer(map, QStringLiteral("Fences"));
    for (TMapLayer *layer : {paddocks, marks, fences})
        Shape(layer, 2, {{150, -30}, {150.1, -30}});
    map->SaveToFile();
    const int id = map->GetID();
    M->UserID = 1;
    int sleeps = 0;
    SetLockSleeper([&sleeps](int) { ++sleeps; });

    // The other user keeps Paddocks locked: this user's change waits the configured attempts, then is refused.
    EXPECT_EQ(OtherUser(id, QStringLiteral("Paddocks"), false), QStringLiteral("LOCKED"));
    M->LockRetries = 2;
    EXPECT_EQ(TestSupport::MessageOf([&] {
                  Shape(paddocks, 2, {{151, -30}, {151.1, -30}});
              }),
              QStringLiteral("Layer \"Paddocks\" is currently locked by another user and cannot be edited."));
    EXPECT_EQ(sleeps, 2);
    TMapLockInfo info;
    paddocks->GetLockInfo(info);
    EXPECT_EQ(info.UserID, 2);

    // The other user saves Marks: its lock is gone but its revision moved on past the one loaded here.
    EXPECT_EQ(OtherUser(id, QStringLiteral("Marks"), true), QStringLiteral("SAVED"));
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT LockedByID IS NULL, Revision FROM Layers WHERE LayerID=%1").arg(marks->GetID())),
        QStringLiteral("-1|2"));
    EXPECT_TRUE(TestSupport::MessageOf([&] {
                    Shape(marks, 2, {{151, -30}, {151.1, -30}});
                }).startsWith(QStringLiteral("You cannot edit this layer, as another user has edited it")));

    // This user holds Fences: the other program is refused at once, and gets it after this user's save.
    Shape(fences, 2, {{151, -30}, {151.1, -30}});
    EXPECT_EQ(OtherUser(id, QStringLiteral("Fences"), false),
              QStringLiteral("Layer \"Fences\" is currently locked by another user and cannot be edited."));
    map->SaveToFile();
    EXPECT_FALSE(map->GetModified());
    EXPECT_EQ(OtherUser(id, QStringLiteral("Fences"), true), QStringLiteral("SAVED"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Objects WHERE LayerID=%1").arg(fences->GetID())),
              QStringLiteral("3"));
}

} // namespace
