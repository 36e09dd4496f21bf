// The farm map through the program itself on a fresh home folder: opened from its menu command, a paddock drawn
// with the drawing tools and saved, then found again after a restart, and the save question when the program
// closes with unsaved changes.

#include "tests/vek/support/ProgramEnvironment.h"
#include "tests/vek/support/ProgramFile.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

// The program's transcript lines (standard error) after a scripted run of Commands.
QStringList RunScripted(const QString &Home, const QString &Answers, const QString &Commands, const QString &Shot = {})
{
    QProcess process;
    QProcessEnvironment env = ProgramEnvironment(Home, QStringLiteral("Update Financials=7,Backup Data=7,") + Answers);
    env.insert(QStringLiteral("VEK_SCRIPTED_COMMANDS"), Commands);
    // Its clicks are at points of the map as the platform's own 800 by 800 screen frames it.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!Shot.isEmpty())
        env.insert(QStringLiteral("VEK_SCREENSHOT"), Shot);
    process.setProcessEnvironment(env);
    process.start(ProgramFile(), {QStringLiteral("/nosplash")});
    const TStartedProgram started(process);
    const bool finished = process.waitForFinished(180000);
    if (!finished)
        process.kill();
    QStringList lines;
    for (const QString &line : QString::fromLocal8Bit(process.readAllStandardError()).split(u'\n'))
        if (line.startsWith(QLatin1String("Trap:")) || line.startsWith(QLatin1String("Window:")) ||
            line.startsWith(QLatin1String("Message: Farm Map")) || line.startsWith(QLatin1String("Command:")) ||
            line.contains(QLatin1String("Delete the currently select")) ||
            line == QLatin1String("Close refused"))
            lines << line;
    // A run that died is a line of its own, which no expected transcript holds.
    if (const QString death = finished ? started.Death(process) : QString(); !death.isEmpty())
        lines << death;
    else if (!finished || process.exitCode() != 0)
        lines << QStringLiteral("exit %1").arg(finished ? process.exitCode() : -1);
    return lines;
}

// The rows of a statement on a map store, fields joined by "|": the client's under Home, or the one the program
// folder's templates ship.
QStringList Stored(const QString &Home, const char *SQL)
{
    sqlite3 *db = nullptr;
    QStringList rows;
    const QString file = Home.isEmpty() ? QFileInfo(ProgramFile()).absolutePath() +
                                              QStringLiteral("/Template/Mapping.mdb")
                                        : Home + QStringLiteral("/Documents/VEK/Mapping.mdb");
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return {QStringLiteral("<no map store>")};
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, SQL, -1, &statement, nullptr) == SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList fields;
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                fields << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, i)));
            rows << fields.join(u'|');
        }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

const char *const kPaddocks =
    "SELECT Objects.ObjectType, (SELECT Count(*) FROM Points3d WHERE Points3d.ObjectID = Objects.ObjectID) FROM "
    "Objects INNER JOIN Layers ON Objects.LayerID = Layers.LayerID WHERE Layers.Description = 'Paddocks' ORDER BY "
    "Objects.ObjectID";

// Opened, the drawing tools' new polygon tool chosen, three corners clicked (the last twice, which ends it).
const QString kDraw = QStringLiteral(
    "DisplayFarmMap1,@FarmMapPanel: DrawingTools,@MapDrawBarForm: Tool103 Tool2001,"
    "@FarmMapPanel: MapView@200x150 MapView@500x150 MapView@@500x400");

TEST(FarmMapJourney, APaddockDrawnAndSavedIsThereAfterARestart)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    // Saved, then the paddock selected to show its area.
    const QStringList drawn = RunScripted(home.path(), QString(),
                                          kDraw + QStringLiteral(",@FarmMapPanel: SaveMap,@MapDrawBarForm: Tool99,"
                                                                 "@FarmMapPanel: MapView@420x220"),
                                  shots.isEmpty() ? QString() : shots + QStringLiteral("/farm-map-%1.png"));
    EXPECT_EQ(drawn, (QStringList{QStringLiteral("Command: DisplayFarmMap1 -> 7.2.9  ~  Main Dataset"),
                                  QStringLiteral("Window: FarmMapPanel: DrawingTools -> done"),
                                  QStringLiteral("Window: MapDrawBarForm: Tool103 Tool2001 -> done"),
                                  QStringLiteral("Window: FarmMapPanel: MapView@200x150 MapView@500x150 "
                                                 "MapView@@500x400 -> done"),
                                  QStringLiteral("Window: FarmMapPanel: SaveMap -> done"),
                                  QStringLiteral("Window: MapDrawBarForm: Tool99 -> done"),
                                  QStringLiteral("Window: FarmMapPanel: MapView@420x220 -> done")}))
        << "saved: the close asks nothing";
    // The store shares its user map with the demonstration data, whose paddock boundaries it ships.
    const QStringList shipped = Stored(QString(), kPaddocks);
    EXPECT_EQ(Stored(home.path(), kPaddocks), shipped + QStringList{QStringLiteral("1|3")})
        << "one polygon of three corners";

    // After a restart (through the toolbar button) the paddock is where it was drawn: the opened map frames all of
    // the user map, the shipped paddocks with it, so the drawn triangle shows smaller; a click inside it, clear of
    // the shipped paddocks, selects it and its delete is asked (and refused); saving again stores it once.
    const QStringList again =
        RunScripted(home.path(), QStringLiteral("7"),
                    QStringLiteral("FarmMap,@FarmMapPanel: DrawingTools,@MapDrawBarForm: Tool99,"
                                   "@FarmMapPanel: MapView@320x312 DeleteObject,@FarmMapPanel: SaveMap"),
                    shots.isEmpty() ? QString() : shots + QStringLiteral("/farm-map-again-%1.png"));
    EXPECT_EQ(again.filter(QStringLiteral("Trap:")), QStringList()) << again.join(u'\n').toStdString();
    EXPECT_EQ(again.filter(QStringLiteral("Delete the currently select object? -> 7")).size(), 1)
        << again.join(u'\n').toStdString();
    EXPECT_EQ(Stored(home.path(), kPaddocks), shipped + QStringList{QStringLiteral("1|3")});
    EXPECT_EQ(Stored(home.path(), "SELECT Description FROM Maps WHERE MapType = 0"),
              QStringList{QStringLiteral("User Map 1")});
}

TEST(FarmMapJourney, ClosingWithUnsavedChangesAsksAndCancelKeepsTheProgramOpen)
{
    QTemporaryDir home;
    // Cancel first: the program stays open, and the scripted close is tried again: No drops the drawing.
    const QStringList lines = RunScripted(home.path(), QStringLiteral("2,7"), kDraw);
    EXPECT_EQ(lines.filter(QStringLiteral("Message: Farm Map")),
              (QStringList{QStringLiteral("Message: Farm Map | Confirmation | Save changes to Map? -> 2"),
                           QStringLiteral("Message: Farm Map | Confirmation | Save changes to Map? -> 7")}))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Close refused"))) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("Trap:")), QStringList());
    EXPECT_EQ(Stored(home.path(), kPaddocks), Stored(QString(), kPaddocks)) << "nothing saved";
}

} // namespace
