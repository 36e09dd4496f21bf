// A drawing exchange file and a MapInfo file imported through the farm map's GIS Data menu in the program itself
// on a fresh home folder: the drawing's layer in its "(DXF)" group and the MapInfo region in the "MapInfo" group
// stored with their vertices once the map is saved; then the map's layers exported to a drawing through the export
// dialog and the system question.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

QString Escaped(QString Path)
{
    return Path.replace(QLatin1Char('%'), QStringLiteral("%25")).replace(QLatin1Char(' '), QStringLiteral("%20"));
}

void Write(const QString &FileName, const QByteArray &Bytes)
{
    QFile f(FileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
}

TEST(GisExchangeJourney, ADrawingAndAMapInfoFileImportedFromTheFarmMapAreStored)
{
    QTemporaryDir home;
    const QString dxf = home.path() + QStringLiteral("/paddocks.dxf");
    // A closed polyline on layer BOUNDARY in red, and a polyline on layer TRACKS.
    Write(dxf, "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
               "  0\r\nLWPOLYLINE\r\n  8\r\nBOUNDARY\r\n 62\r\n1\r\n 70\r\n1\r\n"
               " 10\r\n150.125\r\n 20\r\n-30.25\r\n 10\r\n150.5\r\n 20\r\n-30.25\r\n 10\r\n150.5\r\n 20\r\n-30.75\r\n"
               "  0\r\nLWPOLYLINE\r\n  8\r\nTRACKS\r\n 70\r\n0\r\n"
               " 10\r\n150.25\r\n 20\r\n-30.5\r\n 10\r\n150.375\r\n 20\r\n-30.625\r\n"
               "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    const QString mif = home.path() + QStringLiteral("/dams.mif");
    Write(mif, "Version 300\nCharset \"WindowsLatin1\"\nColumns 1\n  Name Char(10)\nData\n\n"
               "Region 1\n  3\n150.125 -30.125\n150.25 -30.125\n150.25 -30.375\n"
               "    Pen (1,2,255)\n    Brush (2,16711680,0)\n");

    const QString out = home.path() + QStringLiteral("/farm.dxf");
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral("DisplayFarmMap1,@FarmMapPanel: ImportDXF,@FarmMapPanel: ImportMapInfo,"
                         "@FarmMapPanel: ExportDXF,@FarmMapPanel: SaveMap")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("dlgMapFile: fileNameEdit=") + Escaped(dxf) + QStringLiteral(" btnAccept;dlgMapFile: fileNameEdit=") +
              Escaped(mif) + QStringLiteral(" btnAccept;MapExportLayersForm: rbAll edDir=") + Escaped(out) +
              QStringLiteral(" btnOK;MapPickCoordsForm1: cbSystem=WGS84 btnOK")}});
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Lines.filter(QStringLiteral("Trap:")), QStringList()) << run.Lines.join(u'\n').toStdString();
    const QString store = home.path() + QStringLiteral("/Documents/VEK/Mapping.mdb");
    // Group, layer, object type, vertex count, line colour and fill style of every imported object.
    EXPECT_EQ(Rows(store, QStringLiteral(
                              "SELECT LayerGroups.Description, Layers.Description, Objects.ObjectType, (SELECT "
                              "Count(*) FROM Points3d WHERE Points3d.ObjectID = Objects.ObjectID), "
                              "Objects.stLineColor, Objects.stFillStyle FROM Objects INNER JOIN Layers ON "
                              "Objects.LayerID = Layers.LayerID INNER JOIN LayerGroups ON Layers.LayerGroupID = "
                              "LayerGroups.LayerGroupID WHERE LayerGroups.Description IN ('paddocks (DXF)', "
                              "'MapInfo') ORDER BY Layers.Description")),
              (QStringList{QStringLiteral("paddocks (DXF)|BOUNDARY|1|3|255|1"),
                           QStringLiteral("MapInfo|dams.mif|1|3|16711680|0"),
                           QStringLiteral("paddocks (DXF)|TRACKS|2|2|0|1")}))
        << run.Lines.join(u'\n').toStdString();
    // The polygon's corners as the drawing gives them.
    EXPECT_EQ(Rows(store, QStringLiteral("SELECT Points3d.X, Points3d.Y FROM Points3d INNER JOIN Objects ON "
                                         "Points3d.ObjectID = Objects.ObjectID INNER JOIN Layers ON Objects.LayerID "
                                         "= Layers.LayerID WHERE Layers.Description = 'BOUNDARY' ORDER BY "
                                         "Points3d.PointID")),
              (QStringList{QStringLiteral("150.125|-30.25"), QStringLiteral("150.5|-30.25"),
                           QStringLiteral("150.5|-30.75")}));
    // The drawing holds the imported layers, each polygon a closed polyline, written with "." in WGS 84.
    QFile drawing(out);
    ASSERT_TRUE(drawing.open(QIODevice::ReadOnly)) << run.Lines.join(u'\n').toStdString();
    const QByteArray written = drawing.readAll();
    EXPECT_TRUE(written.startsWith("  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1009\r\n"));
    for (const char *layer : {"BOUNDARY", "TRACKS", "dams.mif"})
        EXPECT_TRUE(written.contains(QByteArray(QByteArray("  0\r\nLAYER\r\n  2\r\n") + layer + "\r\n"))) << layer;
    EXPECT_TRUE(written.contains("  0\r\nVERTEX\r\n  8\r\nBOUNDARY\r\n  10\r\n150.125000000\r\n  20\r\n-30.250000000\r\n"));
    EXPECT_EQ(run.Lines.filter(QStringLiteral("objects to ") + out).size(), 1) << run.Lines.join(u'\n').toStdString();
}

} // namespace
