// A shapefile imported through the farm map's GIS Data menu in the program itself on a fresh home folder: its
// polygon and its label stored on new layers of the "ESRI" group once the map is saved.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

TEST(ShapeImportJourney, AShapefileImportedFromTheFarmMapIsStored)
{
    if (QStandardPaths::findExecutable(QStringLiteral("ogr2ogr")).isEmpty())
        GTEST_SKIP() << "gdal-bin not installed";
    QTemporaryDir home;
    const QString csv = home.path() + QStringLiteral("/dams.csv");
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("WKT,NAME\n\"POLYGON ((150.1 -30.1,150.2 -30.1,150.2 -30.2,150.1 -30.1))\",Top dam\n");
    f.close();
    const QString shp = home.path() + QStringLiteral("/dams.shp");
    QProcess ogr;
    ogr.start(QStringLiteral("ogr2ogr"), {QStringLiteral("-f"), QStringLiteral("ESRI Shapefile"), shp, csv,
                                          QStringLiteral("-oo"), QStringLiteral("GEOM_POSSIBLE_NAMES=WKT"),
                                          QStringLiteral("-oo"), QStringLiteral("KEEP_GEOM_COLUMNS=NO")});
    ASSERT_TRUE(ogr.waitForFinished(60000));
    ASSERT_EQ(ogr.exitCode(), 0);

    QString path = shp;
    path.replace(QLatin1Char('%'), QStringLiteral("%25")).replace(QLatin1Char(' '), QStringLiteral("%20"));
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral("DisplayFarmMap1,@FarmMapPanel: ImportShapeFiles,@FarmMapPanel: SaveMap")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), QStringLiteral("dlgMapFile: fileNameEdit=") + path +
                                                      QStringLiteral(" btnAccept")}});
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Lines.filter(QStringLiteral("Trap:")), QStringList()) << run.Lines.join(u'\n').toStdString();
    EXPECT_EQ(run.Lines.filter(QStringLiteral("Shape File Import complete.")).size(), 1)
        << run.Lines.join(u'\n').toStdString();
    const QString store = home.path() + QStringLiteral("/Documents/VEK/Mapping.mdb");
    // The polygon's corners (its closing point dropped) and the label's one text point with the field's text.
    EXPECT_EQ(Rows(store, QStringLiteral(
                              "SELECT Layers.Description, Objects.ObjectType, (SELECT Count(*) FROM Points3d WHERE "
                              "Points3d.ObjectID = Objects.ObjectID), (SELECT Group_Concat([Text]) FROM Points3dText "
                              "WHERE Points3dText.ObjectID = Objects.ObjectID) FROM Objects INNER JOIN Layers ON "
                              "Objects.LayerID = Layers.LayerID INNER JOIN LayerGroups ON Layers.LayerGroupID = "
                              "LayerGroups.LayerGroupID WHERE LayerGroups.Description = 'ESRI' ORDER BY "
                              "Layers.Description")),
              (QStringList{QStringLiteral("dams|1|3|"), QStringLiteral("dams - NAME|6|0|Top dam")}));
}

} // namespace
