// The farm map's object tools through the program itself on a fresh home folder: a paddock drawn with a needless
// corner has it removed by Remove Excess Points, is sub-sampled at 100 per cent (nothing removed), is moved 10 m
// east by Map Relocate inside a rectangle drawn around it (with the shipped paddocks it also holds), and a checkpoint
// is made in the checkpoints window; the saved map holds the thinned, moved paddock and the checkpoint.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <iostream>

#include <QTemporaryDir>

#include <cmath>

namespace {

const char *const kPaddocks =
    "SELECT Points3d.X, Points3d.Y FROM Points3d INNER JOIN Objects ON Points3d.ObjectID = Objects.ObjectID INNER "
    "JOIN Layers ON Objects.LayerID = Layers.LayerID WHERE Layers.Description = 'Paddocks' AND Objects.ObjectType = 1 "
    "AND Objects.ObjectID = (SELECT Max(o.ObjectID) FROM Objects o INNER JOIN Layers l ON o.LayerID = l.LayerID "
    "WHERE l.Description = 'Paddocks' AND o.ObjectType = 1) ORDER BY Points3d.PointID";

// Four corners, the second on the line from the first to the third; the last double-clicked ends the paddock.
const QString kDraw = QStringLiteral("DisplayFarmMap1,@FarmMapPanel: DrawingTools,@MapDrawBarForm: Tool103 Tool2001,"
                                     "@FarmMapPanel: MapView@250x180 MapView@350x180 MapView@450x180 "
                                     "MapView@@450x330,@MapDrawBarForm: Tool99,@FarmMapPanel: MapView@400x220");

TRun RunTools(const QString &Home, const QString &Commands, const QString &Dialogs, const QString &Answers = QString())
{
    return RunProgram(Home, QStringLiteral("Update Financials=7,Backup Data=7") + Answers,
                      {QStringLiteral("/nosplash")},
                      {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), Commands},
                       {QStringLiteral("VEK_SCRIPTED_DIALOGS"), Dialogs},
                       {QStringLiteral("VEK_SCREENSHOT"),
                        qEnvironmentVariable("VEK_SHOT_DIR").isEmpty()
                            ? QString()
                            : qEnvironmentVariable("VEK_SHOT_DIR") + QStringLiteral("/map-tools-%1.png")}});
}

QString Store(const QString &Home)
{
    return Home + QStringLiteral("/Documents/VEK/Mapping.mdb");
}

TEST(MapObjectToolsJourney, ThinnedMovedAndCheckpointedPaddockIsStored)
{
    // The same paddock drawn and thinned on two homes; only the second is relocated.
    QTemporaryDir plain, moved;
    // A first start makes each home's databases, so that the scripted dialogs below come in good time.
    for (const QTemporaryDir *home : {&plain, &moved})
        ASSERT_EQ(RunTools(home->path(), QString(), QString()).ExitCode, 0);
    const TRun first =
        RunTools(plain.path(), kDraw + QStringLiteral(",@FarmMapPanel: RemoveExcessPoints SubSample SaveMap"),
                 QStringLiteral("frmMapRemoveExcessPoints: edBearingChange=5 grab btnOK;"
                                "MapSubSampleForm: grab btnApply btnClose"));
    ASSERT_TRUE(first.Finished);
    EXPECT_EQ(first.ExitCode, 0);
    EXPECT_EQ(first.Lines.filter(QStringLiteral("Trap:")), QStringList()) << first.Lines.join(u'\n').toStdString();
    EXPECT_EQ(first.Lines.filter(QStringLiteral("points removed")).size(), 1) << first.Lines.join(u'\n').toStdString();
    EXPECT_TRUE(first.Lines.filter(QStringLiteral("points removed")).value(0).contains(QStringLiteral("0 points")));
    const QStringList thinned = Rows(Store(plain.path()), QString::fromLatin1(kPaddocks));
    EXPECT_EQ(thinned.size(), 3) << "the corner on the straight edge is gone\n"
                                 << first.Lines.join(u'\n').toStdString();

    // The relocation's run is tried a second time on a home of its own when it does not end: its scripted run has
    // been seen to stay open now and then after its last step, which is still to be explained.
    const auto relocate = [&](const QString &Home) {
        return RunTools(Home,
                        kDraw +
                            QStringLiteral(",@FarmMapPanel: RemoveExcessPoints,@MapDrawBarForm: Tool103 Tool2011,"
                                           "@FarmMapPanel: MapView@200x150 MapView@500x400 RelocateObjects Checkpoints,"
                                           "@MapCheckpointsForm: grab btnCreate,@FarmMapPanel: SaveMap"),
                        QStringLiteral("frmMapRemoveExcessPoints: edBearingChange=5 btnOK;"
                                       "MapRelocateForm: Edit1=10 laHowMany?=objects) grab btnOK;"
                                       "MapNewCheckpointForm: edDesc=Surveyed btnOK"),
                        QStringLiteral(",6"));
    };
    TRun second = relocate(moved.path());
    QTemporaryDir retry;
    QString movedHome = moved.path();
    if (!second.Finished) {
        std::cerr << "the relocation's run did not end; its lines:\n" << second.Lines.join(u'\n').toStdString() << '\n';
        ASSERT_EQ(RunTools(retry.path(), QString(), QString()).ExitCode, 0);
        movedHome = retry.path();
        second = relocate(movedHome);
    }
    ASSERT_TRUE(second.Finished);
    EXPECT_EQ(second.ExitCode, 0);
    EXPECT_EQ(second.Lines.filter(QStringLiteral("Trap:")), QStringList()) << second.Lines.join(u'\n').toStdString();
    const QStringList relocated = Rows(Store(movedHome), QString::fromLatin1(kPaddocks));
    ASSERT_EQ(relocated.size(), 3) << second.Lines.join(u'\n').toStdString();
    ASSERT_EQ(thinned.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QStringList a = thinned[i].split(u'|'), b = relocated[i].split(u'|');
        const double lat = a[1].toDouble();
        // 10 m east in degrees of longitude at that latitude, to within a few centimetres.
        const double east = (b[0].toDouble() - a[0].toDouble()) * 111320 * std::cos(lat * M_PI / 180);
        EXPECT_NEAR(east, 10, 0.1) << i;
        EXPECT_NEAR(b[1].toDouble(), lat, 1e-6) << i;
    }
    EXPECT_EQ(Rows(Store(movedHome), QStringLiteral("SELECT Description, Hidden IS NULL FROM Checkpoints")),
              QStringList{QStringLiteral("Surveyed|1")});
}

} // namespace

// The crop set-up's "Map Style..." button over the client's varieties: Mace's style dragged onto Scepter, saved
// to its row.
TEST(MapObjectToolsJourney, AVarietysMapStyleIsAssignedFromTheCropSetup)
{
    QTemporaryDir home;
    ASSERT_EQ(RunTools(home.path(), QString(), QString()).ExitCode, 0);
    const QString data = home.path() + QStringLiteral("/Documents/VEK/VEK.mdb");
    for (const char *sql : {"INSERT INTO CropNames (ClientID, CropID, CropName) VALUES (1, 9001, 'Wheat')",
                            "INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety, IsCurrent, stFillColor, "
                            "stLineWidth) VALUES (1, 9101, 9001, 'Mace', -1, 255, 1)",
                            "INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety, IsCurrent, stFillColor, "
                            "stLineWidth) VALUES (1, 9102, 9001, 'Scepter', -1, 65280, 2)"})
        ASSERT_EQ(Rows(data, QLatin1String(sql), true), QStringList()) << sql;
    const TRun run = RunTools(home.path(), QStringLiteral("Crops1"),
                              QStringLiteral("CropSetupForm: btMapStyle;"
                                             "MapAssignStyleForm: TheGrid[0,0]>>TheGrid[0,1] grab btnOK"));
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Lines.filter(QStringLiteral("Trap:")), QStringList()) << run.Lines.join(u'\n').toStdString();
    EXPECT_EQ(run.Lines.filter(QStringLiteral("Dialog: MapAssignStyleForm")).size(), 1)
        << run.Lines.join(u'\n').toStdString();
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT Variety, stFillColor, stLineWidth FROM CropVarieties WHERE CropID = "
                                        "9001 ORDER BY Variety")),
              (QStringList{QStringLiteral("Mace|255|1"), QStringLiteral("Scepter|255|1")}));
}
