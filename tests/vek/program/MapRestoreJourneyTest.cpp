// A restore of the maps through the program itself: on the demonstration data as the main dataset, two polygons
// drawn and a shapefile imported on the farm map and the map saved, then backed up from the menu; the drawing changed
// after the backup; "Restore Data Files..." with Yes to the shared maps' overwrite question puts the archive's map
// back; after a restart the map window shows it, and a polygon drawn then takes an object number that nothing of the
// archive uses; the map dataset restored alone puts the archive's map back again. With the map window open through
// a restore of the maps alone, the window shows the archive's map, and what is drawn, moved and saved afterwards
// takes numbers that neither a loaded object nor a link of the dataset kept holds.

#include "tests/vek/program/RestoreJourney.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// A polygon drawn with the drawing tools' new polygon tool: three corners clicked, the last twice, which ends it.
QString DrawnPolygon(int X, int Y)
{
    return QStringLiteral("@MapDrawBarForm: Tool103 Tool2001,@FarmMapPanel: MapView@%1x%2 MapView@%3x%2 MapView@@%3x%4")
        .arg(X)
        .arg(Y)
        .arg(X + 120)
        .arg(Y + 90);
}

// A shapefile of one polygon with a name, made by GDAL's converter; empty when it cannot be made.
QString MadeShapefile(const QString &Folder)
{
    const QString csv = Folder + QStringLiteral("/dams.csv");
    QFile f(csv);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write("WKT,NAME\n\"POLYGON ((150.1 -30.1,150.2 -30.1,150.2 -30.2,150.1 -30.1))\",Top dam\n");
    f.close();
    const QString shp = Folder + QStringLiteral("/dams.shp");
    QProcess ogr;
    ogr.start(QStringLiteral("ogr2ogr"), {QStringLiteral("-f"), QStringLiteral("ESRI Shapefile"), shp, csv,
                                          QStringLiteral("-oo"), QStringLiteral("GEOM_POSSIBLE_NAMES=WKT"),
                                          QStringLiteral("-oo"), QStringLiteral("KEEP_GEOM_COLUMNS=NO")});
    return ogr.waitForFinished(60000) && ogr.exitCode() == 0 ? shp : QString();
}

// The map store's objects, layers and points, a line each: what a restore must give back whole.
QStringList MapRows(const QString &Store)
{
    QStringList out;
    for (const char *sql :
         {"SELECT 'object', ObjectID, LayerID, ObjectType FROM Objects", "SELECT 'layer', LayerID, Description FROM Layers",
          "SELECT 'point', ObjectID, PointID, X, Y FROM Points3d", "SELECT 'text', ObjectID, [Text] FROM Points3dText"})
        out << Rows(Store, QString::fromLatin1(sql));
    out.sort();
    return out;
}

TEST(MapRestoreJourney, TheArchivesMapIsRestoredAndTheNextObjectTakesANewNumber)
{
    if (QStandardPaths::findExecutable(QStringLiteral("ogr2ogr")).isEmpty())
        GTEST_SKIP() << "gdal-bin not installed";
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/");
    const QString store = data + QStringLiteral("Mapping.mdb");
    ASSERT_TRUE(DemonstrationAsMain(home.path()));
    const QStringList firstStart = MapRows(store);
    const QString shp = MadeShapefile(home.path());
    ASSERT_FALSE(shp.isEmpty());

    // Drawn and imported on the farm map, and saved.
    const TRun drawn = ScriptedJourney(home.path(),
                                       QStringLiteral("DisplayFarmMap1,@FarmMapPanel: DrawingTools,") +
                                           DrawnPolygon(200, 150) + u',' + DrawnPolygon(420, 330) +
                                           QStringLiteral(",@FarmMapPanel: ImportShapeFiles,@FarmMapPanel: SaveMap"),
                                       QStringLiteral("dlgMapFile: fileNameEdit=") + ScriptedText(shp) +
                                           QStringLiteral(" btnAccept"),
                                       QStringLiteral("map-restore-%1.png"));
    ASSERT_TRUE(ScriptedRunDone(drawn, 1));
    const QStringList saved = MapRows(store);
    ASSERT_EQ(saved.filter(QStringLiteral("object|")).size(), firstStart.filter(QStringLiteral("object|")).size() + 4)
        << "two polygons, the shapefile's polygon and its label\n"
        << saved.join(u'\n').toStdString();

    const QString zip = BackedUpFromMenu(home.path());
    ASSERT_FALSE(zip.isEmpty());

    // After the backup one more polygon is drawn and saved: the restore takes it away again.
    const TRun after = ScriptedJourney(home.path(),
                                       QStringLiteral("DisplayFarmMap1,@FarmMapPanel: DrawingTools,") +
                                           DrawnPolygon(300, 500) + QStringLiteral(",@FarmMapPanel: SaveMap"),
                                       QString(), QString());
    ASSERT_TRUE(ScriptedRunDone(after, 0));
    ASSERT_NE(MapRows(store).join(u'\n').toStdString(), saved.join(u'\n').toStdString());

    // With the map window open; afterwards it is opened again and saved.
    const TRun restore = RestoredFromMenu(
        home.path(), zip, QStringLiteral("DisplayFarmMap1,RestoreData,DisplayFarmMap1,@FarmMapPanel: SaveMap"));
    ASSERT_TRUE(restore.Finished && restore.ExitCode == 0) << Transcript(restore);
    EXPECT_EQ(Matching(restore.Lines, QStringLiteral("Message: Restore Maps | Map Overwrite!")).size(), 1)
        << Transcript(restore);
    // The map window opened again after the restore shows the archive's map: saving it keeps that map.
    EXPECT_EQ(MapRows(store).join(u'\n').toStdString(), saved.join(u'\n').toStdString());

    // After a restart the map is the archive's, and a polygon drawn takes a number above every object and link.
    const TRun again = ScriptedJourney(home.path(),
                                       QStringLiteral("DisplayFarmMap1,@FarmMapPanel: DrawingTools,") +
                                           DrawnPolygon(560, 150) + QStringLiteral(",@FarmMapPanel: SaveMap"),
                                       QString(), QString());
    ASSERT_TRUE(ScriptedRunDone(again, 0));
    const QStringList restarted = MapRows(store);
    QStringList added;
    for (const QString &row : restarted)
        if (!saved.contains(row))
            added << row;
    const QStringList newObjects = added.filter(QStringLiteral("object|"));
    ASSERT_EQ(newObjects.size(), 1) << added.join(u'\n').toStdString();
    for (const QString &row : saved)
        EXPECT_TRUE(restarted.contains(row)) << row.toStdString();
    const int id = newObjects.first().section(u'|', 1, 1).toInt();
    const int stored = Rows(store, QStringLiteral("SELECT Max(ObjectID) FROM Objects WHERE ObjectID <> %1").arg(id))
                           .value(0)
                           .toInt();
    const int linked = Rows(data + QStringLiteral("VEK.mdb"), QStringLiteral("SELECT Max(ObjectID) FROM MapLinks"))
                           .value(0)
                           .toInt();
    EXPECT_GT(linked, 0) << "the demonstration's paddocks are linked to its map";
    EXPECT_GT(id, stored);
    EXPECT_GT(id, linked);

    // The map dataset alone restored (its records' line unticked): the polygon drawn since goes again.
    const TRun mapsOnly = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7,Restore Maps=6"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("RestoreData")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), QStringLiteral("Tpt_RestoreDataForm: edFName=") + ScriptedText(zip) +
                                                      QStringLiteral(" Datasets=Main%20Dataset btOK")}});
    ASSERT_TRUE(ScriptedRunDone(mapsOnly, 1));
    EXPECT_EQ(Matching(mapsOnly.Lines, QStringLiteral("Message: Restore Maps | Map Overwrite!")).size(), 1)
        << Transcript(mapsOnly);
    EXPECT_EQ(MapRows(store).join(u'\n').toStdString(), saved.join(u'\n').toStdString());
}

// The ".shp" files of a folder and the features GDAL counts in each, "name|count" sorted.
QStringList FeatureCounts(const QString &Folder)
{
    QStringList counts;
    for (const QString &shp : QDir(Folder).entryList({QStringLiteral("*.shp")}, QDir::Files)) {
        QProcess info;
        info.start(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-so"), QStringLiteral("-al"),
                                               QDir(Folder).filePath(shp)});
        info.waitForFinished(60000);
        const QString listing = QString::fromUtf8(info.readAllStandardOutput());
        const qsizetype at = listing.indexOf(QStringLiteral("Feature Count: "));
        counts << shp + u'|' + (at < 0 ? QStringLiteral("?") : listing.mid(at + 15).section(u'\n', 0, 0));
    }
    counts.sort();
    return counts;
}

TEST(MapRestoreJourney, WithTheMapOpenTheRestoredMapIsShownAndWhatIsDrawnAfterTakesNumbersNothingHolds)
{
    if (QStandardPaths::findExecutable(QStringLiteral("ogrinfo")).isEmpty())
        GTEST_SKIP() << "gdal-bin not installed";
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/");
    const QString store = data + QStringLiteral("Mapping.mdb");
    const QString zip = BackedUpDemonstration(home.path());
    ASSERT_FALSE(zip.isEmpty());
    const QStringList archived = MapRows(store);
    const int archivedHighest = Rows(store, QStringLiteral("SELECT Max(ObjectID) FROM Objects")).value(0).toInt();

    // After the backup a polygon P is drawn and saved, selected and assigned to the first paddock (added to the
    // objects it has), and saved again.
    const TRun drawn = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7,VEK=6"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral("DisplayFarmMap1,@FarmMapPanel: DrawingTools,") + DrawnPolygon(300, 500) +
              QStringLiteral(",@FarmMapPanel: SaveMap,@MapDrawBarForm: Tool99,@FarmMapPanel: MapView@400x520 "
                             "AssignToPaddock SaveMap")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), QStringLiteral("MapPickPdkForm: btPaddock")}});
    ASSERT_TRUE(ScriptedRunDone(drawn, 1));
    const QStringList p = Rows(store, QStringLiteral("SELECT ObjectID, LayerID FROM Objects WHERE ObjectID > %1")
                                          .arg(archivedHighest));
    ASSERT_EQ(p.size(), 1) << Transcript(drawn);
    const int pID = p[0].section(u'|', 0, 0).toInt();
    const QString main = data + QStringLiteral("VEK.mdb");
    ASSERT_EQ(Rows(main, QStringLiteral("SELECT Count(*) FROM MapLinks WHERE ObjectID = %1").arg(pID)),
              QStringList{QStringLiteral("1")})
        << Transcript(drawn);

    // The map open, the maps alone restored (the dataset keeps its link to P); the map shown again (the restore
    // leaves the main window's panel empty), a polygon Q drawn, moved 10 m east with Map Relocate inside a
    // rectangle drawn around it, saved and every layer exported to shapefiles.
    const QString out = home.path() + QStringLiteral("/out");
    QDir().mkpath(out);
    const TRun restore = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7,Restore Maps=6,6"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral("DisplayFarmMap1,@FarmMapPanel: DrawingTools,RestoreData,DisplayFarmMap1,"
                         "@FarmMapPanel: DrawingTools,") +
              DrawnPolygon(560, 150) +
              QStringLiteral(",@MapDrawBarForm: Tool103 Tool2011,@FarmMapPanel: MapView@540x130 MapView@700x260 "
                             "RelocateObjects SaveMap ExportShapeFiles")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("Tpt_RestoreDataForm: edFName=") + ScriptedText(zip) +
              QStringLiteral(" Datasets=Main%20Dataset btOK;MapRelocateForm: Edit1=10 btnOK;"
                             "MapExportLayersForm: rbAll btDir btnOK;dlgMapFile: fileNameEdit=") +
              ScriptedText(out) + QStringLiteral(" btnAccept;MapPickCoordSystemForm: rbWGS84 btnOK")}});
    ASSERT_TRUE(ScriptedRunDone(restore, 5)) << Transcript(restore);
    EXPECT_EQ(Matching(restore.Lines, QStringLiteral("Message: Restore Maps | Map Overwrite!")).size(), 1)
        << Transcript(restore);
    const QStringList added = Rows(store, QStringLiteral("SELECT ObjectID, LayerID, ObjectType FROM Objects WHERE "
                                                         "ObjectID > %1 ORDER BY ObjectID").arg(archivedHighest));
    ASSERT_EQ(added.size(), 2) << "P is gone with the restore; Q and the rectangle around it are stored\n"
                               << added.join(u'\n').toStdString() << Transcript(restore);
    for (const QString &row : added)
        EXPECT_GT(row.section(u'|', 0, 0).toInt(), pID) << "P's number is held by the dataset's link";
    const QString q = added.filter(QRegularExpression(QStringLiteral("\\|1$"))).value(0);
    ASSERT_FALSE(q.isEmpty()) << added.join(u'\n').toStdString();
    const int qID = added.last().section(u'|', 0, 0).toInt();
    EXPECT_EQ(Rows(store, QStringLiteral("SELECT Count(*) FROM Points3d WHERE ObjectID = %1").arg(pID)),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(Matching(restore.Lines, QStringLiteral("Message: VEK | Please Note | Exported ")).size(), 1)
        << Transcript(restore);
    for (const QString &row : archived)
        EXPECT_TRUE(MapRows(store).contains(row)) << row.toStdString();
    // The export holds what the store holds: P is not drawn once it is not stored.
    const QString layer = Rows(store, QStringLiteral("SELECT Description FROM Layers WHERE LayerID = %1")
                                          .arg(q.section(u'|', 1, 1)))
                              .value(0);
    const int polygons = Rows(store, QStringLiteral("SELECT Count(*) FROM Objects o INNER JOIN Layers l ON "
                                                    "l.LayerID = o.LayerID WHERE l.Description = '%1' AND "
                                                    "o.ObjectType = 1").arg(layer))
                             .value(0)
                             .toInt();
    EXPECT_TRUE(FeatureCounts(out).contains(layer.toLower() + QStringLiteral("_polygons.shp|") + QString::number(polygons)))
        << layer.toStdString() << ": " << FeatureCounts(out).join(u' ').toStdString();

    // After a restart the map shows what is stored, and the next polygon takes a number above Q's.
    const TRun again = ScriptedJourney(home.path(),
                                       QStringLiteral("DisplayFarmMap1,@FarmMapPanel: DrawingTools,") +
                                           DrawnPolygon(200, 150) + QStringLiteral(",@FarmMapPanel: SaveMap"),
                                       QString(), QString());
    ASSERT_TRUE(ScriptedRunDone(again, 0));
    EXPECT_EQ(Rows(store, QStringLiteral("SELECT Count(*) FROM Objects WHERE ObjectID > %1").arg(qID)),
              QStringList{QStringLiteral("1")})
        << Transcript(again);
}

} // namespace
