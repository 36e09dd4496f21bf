// A shapefile imported through the farm map's GIS Data menu in the program itself on a fresh home folder: its
// polygon and its label stored on new layers of the "ESRI" group once the map is saved.

#include "tests/vek/program/RestoreJourney.h"
#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// "dams.shp" of one named polygon in Folder, made by GDAL's converter; empty when it cannot be made.
QString MadeDams(const QString &Folder)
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

TEST(ShapeImportJourney, AShapefileImportedFromTheFarmMapIsStored)
{
    if (QStandardPaths::findExecutable(QStringLiteral("ogr2ogr")).isEmpty())
        GTEST_SKIP() << "gdal-bin not installed";
    QTemporaryDir home;
    const QString shp = MadeDams(home.path());
    ASSERT_FALSE(shp.isEmpty());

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

namespace {

// The ".shp" files of a folder as GDAL reads them: every attribute line it lists.
QString OgrListing(const QString &Folder)
{
    QString all;
    for (const QString &shp : QDir(Folder).entryList({QStringLiteral("*.shp")}, QDir::Files)) {
        QProcess info;
        info.start(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), QDir(Folder).filePath(shp)});
        if (info.waitForFinished(60000))
            all += QString::fromUtf8(info.readAllStandardOutput());
    }
    return all;
}

// A shapefile whose names are in UTF-8 (its ".cpg" says so) imported from the farm map shows them as written; the
// layers exported again to shapefiles read back the same names through GDAL, which follows the ".cpg" written.
TEST(ShapeImportJourney, NamesInUtf8AreReadAndWrittenAsTheCodePageFileSays)
{
    if (QStandardPaths::findExecutable(QStringLiteral("ogr2ogr")).isEmpty())
        GTEST_SKIP() << "gdal-bin not installed";
    QTemporaryDir home;
    const QString name = QStringLiteral("Ünïcødé dam");
    const QString csv = home.path() + QStringLiteral("/dams.csv");
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("WKT,NAME\n\"POLYGON ((150.1 -30.1,150.2 -30.1,150.2 -30.2,150.1 -30.1))\"," + name.toUtf8() + "\n");
    f.close();
    const QString shp = home.path() + QStringLiteral("/dams.shp");
    QProcess ogr;
    ogr.start(QStringLiteral("ogr2ogr"), {QStringLiteral("-f"), QStringLiteral("ESRI Shapefile"), shp, csv,
                                          QStringLiteral("-lco"), QStringLiteral("ENCODING=UTF-8"),
                                          QStringLiteral("-oo"), QStringLiteral("GEOM_POSSIBLE_NAMES=WKT"),
                                          QStringLiteral("-oo"), QStringLiteral("KEEP_GEOM_COLUMNS=NO")});
    ASSERT_TRUE(ogr.waitForFinished(60000));
    ASSERT_EQ(ogr.exitCode(), 0);
    ASSERT_TRUE(QFile::exists(home.path() + QStringLiteral("/dams.cpg")));

    const QString out = home.path() + QStringLiteral("/out");
    QDir().mkpath(out);
    const TRun run = ScriptedJourney(
        home.path(),
        QStringLiteral("DisplayFarmMap1,@FarmMapPanel: ImportShapeFiles,@FarmMapPanel: ExportShapeFiles,"
                       "@FarmMapPanel: SaveMap"),
        QStringLiteral("dlgMapFile: fileNameEdit=") + ScriptedText(shp) +
            QStringLiteral(" btnAccept;MapExportLayersForm: rbAll btDir btnOK;dlgMapFile: fileNameEdit=") +
            ScriptedText(out) + QStringLiteral(" btnAccept;MapPickCoordSystemForm: rbWGS84 btnOK"),
        QString());
    ASSERT_TRUE(ScriptedRunDone(run, 4));
    const QString store = home.path() + QStringLiteral("/Documents/VEK/Mapping.mdb");
    EXPECT_EQ(Rows(store, QStringLiteral("SELECT t.[Text] FROM Points3dText t INNER JOIN Objects o ON o.ObjectID = "
                                         "t.ObjectID INNER JOIN Layers l ON l.LayerID = o.LayerID WHERE l.Description "
                                         "= 'dams - NAME'")),
              QStringList{name})
        << Transcript(run);
    // What was exported names its code page, and GDAL reads the names back as they were.
    QStringList pages;
    for (const QString &cpg : QDir(out).entryList({QStringLiteral("*.cpg")}, QDir::Files)) {
        QFile page(QDir(out).filePath(cpg));
        if (page.open(QIODevice::ReadOnly))
            pages << QString::fromLatin1(page.readAll());
    }
    EXPECT_FALSE(pages.isEmpty()) << QDir(out).entryList().join(u' ').toStdString();
    const QString listing = OgrListing(out);
    EXPECT_TRUE(listing.contains(QStringLiteral("LABEL (String) = ") + name)) << listing.toStdString();
    EXPECT_FALSE(listing.contains(QChar(0xFFFD))) << listing.toStdString();
}

} // namespace

namespace {

// Import ESRI Shape Files of a ".shp" whose ".dbf" is missing, then of an empty ".shp": each is refused with a note
// (the first naming the missing file), and neither leaves a layer, a group or "Shape File Import complete.".
TEST(ShapeImportJourney, AShapefileWithoutItsTableAndAnEmptyOneAreRefusedAndLeaveNothing)
{
    if (QStandardPaths::findExecutable(QStringLiteral("ogr2ogr")).isEmpty())
        GTEST_SKIP() << "gdal-bin not installed";
    QTemporaryDir home;
    const QString shp = MadeDams(home.path());
    ASSERT_FALSE(shp.isEmpty());
    ASSERT_TRUE(QFile::remove(home.path() + QStringLiteral("/dams.dbf")));
    const QString empty = home.path() + QStringLiteral("/empty.shp");
    {
        QFile e(empty);
        ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    }
    const QString store = home.path() + QStringLiteral("/Documents/VEK/Mapping.mdb");
    ASSERT_TRUE(ScriptedRunDone(ScriptedJourney(home.path(), QString(), QString(), QString()), 0));
    const QStringList layers = Rows(store, QStringLiteral("SELECT Description FROM Layers ORDER BY LayerID"));
    const QStringList groups = Rows(store, QStringLiteral("SELECT Description FROM LayerGroups ORDER BY LayerGroupID"));

    const TRun run = ScriptedJourney(
        home.path(),
        QStringLiteral("DisplayFarmMap1,@FarmMapPanel: ImportShapeFiles,@FarmMapPanel: ImportShapeFiles,"
                       "@FarmMapPanel: SaveMap"),
        QStringLiteral("dlgMapFile: fileNameEdit=") + ScriptedText(shp) + QStringLiteral(" btnAccept;dlgMapFile: fileNameEdit=") +
            ScriptedText(empty) + QStringLiteral(" btnAccept"),
        QString());
    ASSERT_TRUE(ScriptedRunDone(run, 2));
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: VEK | Please Note | \"dams.shp\" cannot be imported: its "
                                                 "attribute table \"dams.dbf\" is missing"))
                  .size(),
              1)
        << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: VEK | Please Note | This doesn't appear to be a valid .SHP "
                                                 "file"))
                  .size(),
              1)
        << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Shape File Import complete.")), QStringList()) << Transcript(run);
    EXPECT_EQ(Rows(store, QStringLiteral("SELECT Description FROM Layers ORDER BY LayerID")), layers);
    EXPECT_EQ(Rows(store, QStringLiteral("SELECT Description FROM LayerGroups ORDER BY LayerGroupID")), groups);
}

} // namespace

namespace {

// The demonstration paddocks exported to shapefiles in MGA94 and imported again: the export names its zone in
// each file's ".prj", so the import reads the file in it without a question and every imported polygon lies on
// the paddock it came from. Without the ".prj" the question comes and offers the map's own zone, 55.
TEST(ShapeImportJourney, AnExportedFileIsReadInTheProjectionItsPrjNamesAndLandsOnItsPaddocks)
{
    if (QStandardPaths::findExecutable(QStringLiteral("ogr2ogr")).isEmpty())
        GTEST_SKIP() << "gdal-bin not installed";
    QTemporaryDir home;
    ASSERT_TRUE(DemonstrationAsMain(home.path()));
    const QString store = home.path() + QStringLiteral("/Documents/VEK/Mapping.mdb");
    const QString out = home.path() + QStringLiteral("/out");
    QDir().mkpath(out);
    const QString exported = out + QStringLiteral("/paddocks_polygons.shp");
    const TRun run = ScriptedJourney(
        home.path(),
        QStringLiteral("DisplayFarmMap1,@FarmMapPanel: ExportShapeFiles,@FarmMapPanel: ImportShapeFiles,"
                       "@FarmMapPanel: SaveMap"),
        QStringLiteral("MapExportLayersForm: rbAll btDir btnOK;dlgMapFile: fileNameEdit=") + ScriptedText(out) +
            QStringLiteral(" btnAccept;MapPickCoordSystemForm: rbMGA94 btnOK;dlgMapFile: fileNameEdit=") +
            ScriptedText(exported) + QStringLiteral(" btnAccept;MapFileShapeFieldSelectorForm: btnOK"),
        QString());
    ASSERT_TRUE(ScriptedRunDone(run, 5));
    QFile prj(out + QStringLiteral("/paddocks_polygons.prj"));
    ASSERT_TRUE(prj.open(QIODevice::ReadOnly));
    EXPECT_TRUE(prj.readAll().startsWith("PROJCS[\"GDA_1994_MGA_Zone_55\""));
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: VEK | Please Note | Shape File Import complete.")).size(), 1)
        << Transcript(run);
    // Each imported polygon's corners are those of a paddock, to a few millimetres.
    const auto corners = [&store](const QString &Layer) {
        return Rows(store, QStringLiteral("SELECT p.X, p.Y FROM Points3d p INNER JOIN Objects o ON o.ObjectID = "
                                          "p.ObjectID INNER JOIN Layers l ON l.LayerID = o.LayerID WHERE o.ObjectType = 1 "
                                          "AND l.Description = '%1' ORDER BY p.X, p.Y")
                                  .arg(Layer));
    };
    const QStringList paddocks = corners(QStringLiteral("Paddocks"));
    ASSERT_FALSE(paddocks.isEmpty());
    const auto onThePaddocks = [&](const QString &Layer, const TRun &Run) {
        const QStringList imported = corners(Layer);
        ASSERT_EQ(imported.size(), paddocks.size()) << Layer.toStdString() << Transcript(Run);
        for (qsizetype i = 0; i < paddocks.size(); ++i)
            for (int axis : {0, 1})
                EXPECT_NEAR(imported[i].section(u'|', axis, axis).toDouble(),
                            paddocks[i].section(u'|', axis, axis).toDouble(), 1e-7)
                    << Layer.toStdString() << ": " << imported[i].toStdString() << " / " << paddocks[i].toStdString();
    };
    onThePaddocks(QStringLiteral("paddocks_polygons"), run);

    // Without its ".prj" the file's system is asked with the map's own zone offered: taken as offered, the polygons
    // land on the paddocks too.
    ASSERT_TRUE(prj.remove());
    const TRun asked = ScriptedJourney(
        home.path(), QStringLiteral("DisplayFarmMap1,@FarmMapPanel: ImportShapeFiles,@FarmMapPanel: SaveMap"),
        QStringLiteral("dlgMapFile: fileNameEdit=") + ScriptedText(exported) +
            QStringLiteral(" btnAccept;MapFileShapeFieldSelectorForm: btnOK;MapPickCoordsForm1: cbSystem=MGA94 btnOK"),
        QString());
    ASSERT_TRUE(ScriptedRunDone(asked, 3));
    onThePaddocks(QStringLiteral("paddocks_polygons (2)"), asked);
}

} // namespace
