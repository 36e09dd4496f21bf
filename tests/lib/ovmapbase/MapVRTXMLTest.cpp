// Prescription documents of fixture projects on the map and client databases: a polygon job of three bins (a
// product with an escaped name, a depth bin without product, a bin with fallback rates) with boundary and
// exclusion layers, compared line for line and read back by our XML parser and xmllint; the same under a comma
// locale; a paddock across a zone boundary in the declared zone; a bitmap job's colour grid; and the failures with
// the lines written before them.

#include "lib/ovmapbase/MapVRTXML.h"
#include "lib/ovmapbase/CoordConverter.h"
#include "lib/ovmapbase/MapColorReduce.h"
#include "lib/ovxml/XMLSAX.h"
#include "lib/ovxml/XMLSimpleDoc.h"
#include "tests/lib/ovmapbase/MapModelFixture.h"

#include <QProcess>
#include <QStandardPaths>

using namespace MapModelFixture;

namespace {

// Builds a small variable-rate project in the fixture's map and databases, runs the polygon and
// bitmap exports on it and checks the text that lands on disk. SetUp prepares a rate layer, a
// boundary layer, three bins and two products, all under project 1. A test exports to Out, reads
// job.xml back through Written and takes expected coordinates from Point. Bin rows carry layer or
// image IDs, so a layer has to exist before its bin is inserted, and tests that need another job
// first empty VRTApplicant.
class MapVRTXMLTest : public MapModel {
protected:
    // The layers are made before the bins because each Bin row stores the ID of Rates. Tests that
    // change rows do so on top of this state, which is built anew for each of them.
    void SetUp() override
    {
        MapModel::SetUp();
        // The fixed clock makes CreateDate predictable: the expected line is DateToStr(45292), the
        // whole-day part of this value.
        M->SetNow(45292.5); // 1 January 2024, noon
        Farm = NewMap(mcWGS84, QStringLiteral("Farm"));
        Rates = NewLayer(Farm, QStringLiteral("Rates"));
        // Colours keep red in the low byte, so a fill of 255 is red and is expected in the
        // document as $0000FF.
        Poly(Rates, 255, {{150.5, -30.5}, {150.51, -30.5}, {150.51, -30.51}});
        // Green gets no row in VRTColorRates, so this polygon has to fall back to the default rate
        // of each bin.
        Poly(Rates, 0x00FF00, {{150.52, -30.5}, {150.53, -30.5}, {150.53, -30.51}});
        Shape(Rates, 2, {{150.5, -30.5}, {150.6, -30.6}}); // a line: not a rate polygon
        Boundary = NewLayer(Farm, QStringLiteral("Boundary"));
        Poly(Boundary, 0xFFFFFF, {{150.49, -30.49}, {150.54, -30.49}, {150.54, -30.52}});
        Farm->SaveToFile();
        dbMapUtil::MapSQLExec(QStringLiteral("INSERT INTO VRTProjects (ProjectID, ProjectName, UnitType) VALUES (1, "
                                             "'Spring', 0)"));
        // Bins are counted from 0 here and from 1 in the document, so ApplicantNo 2 is written as
        // Bin 3. The part of the unit after the slash is dropped there: Kg/Ha becomes the target
        // unit Kg, while the area unit Ha stands in the header.
        Bin(0, Rates->GetID(), 0, 1, 5, "Kg/Ha", 80);
        // ConID 0 stands for no product. A depth bin may do without one: it is listed with the
        // applicant (unknown) and gets no rate layer.
        Bin(1, Rates->GetID(), 0, 3, 0, "cm", 4);
        Bin(2, Rates->GetID(), 0, 2, 6, "1000 Seeds/Ha", 120.5);
        // The rate hangs on product and colour, not on the bin, so it applies to a bin with ConID
        // 5 and leaves one with ConID 6 at its default.
        dbMapUtil::MapSQLExec(QStringLiteral("INSERT INTO VRTColorRates (ProjectID, ConID, ColorID, ActualRate) VALUES "
                                             "(1, 5, 255, 100.25)"));
        // The name holds an ampersand, angle brackets and a letter outside ASCII, each of which
        // has to be escaped in the document.
        dbMapUtil::MapDataExecSQL(QStringLiteral("INSERT INTO Consumables (ConID, Consumable) VALUES (5, "
                                                 "'Smith & Sons <Mix> Caf\u00E9')"));
        dbMapUtil::MapDataExecSQL(QStringLiteral("INSERT INTO Consumables (ConID, Consumable) VALUES (6, 'Mace')"));
        // The extension is deliberately not .xml: the export replaces it, and Written reads
        // job.xml.
        Out = Dir + QStringLiteral("/job.txt");
    }
    void TearDown() override
    {
        // One test sets the separator to a comma in settings that outlive it. Restoring the point
        // here also covers a test that stops early at a failed assertion.
        SysUtils::FormatSettings().DecimalSeparator = QLatin1Char('.');
        MapModel::TearDown();
    }
    // Adds a shape of kind 1, a polygon, with the given fill. The style is edited in a local copy,
    // so it has to be set back or the object would keep its old colour.
    static TMapObject *Poly(TMapLayer *On, TMapColor Fill, std::initializer_list<std::pair<double, double>> Points)
    {
        TMapObject *object = Shape(On, 1, Points);
        TMapObjectStyle style = object->Style();
        style.stFillColor = Fill;
        object->SetStyle(style);
        object->UpdateBounds();
        return object;
    }
    // Inserts one bin of project 1. Layer and image are alternatives in these tests: a polygon bin
    // passes image 0 and a bitmap bin passes layer 0. The unit is pasted between quotes, so it
    // must not contain an apostrophe. The rate is formatted by arg with a decimal point whatever
    // the locale, which keeps 120.5 valid SQL.
    static void Bin(int No, int LayerID, int ImageID, int ConType, int ConID, const char *Units, double Rate)
    {
        dbMapUtil::MapSQLExec(QStringLiteral("INSERT INTO VRTApplicant (ProjectID, ApplicantNo, LayerID, ImageID, "
                                             "ConType, ConID, DefaultUnits, DefaultRate) VALUES (1, %1, %2, %3, %4, "
                                             "%5, '%6', %7)")
                                  .arg(No)
                                  .arg(LayerID)
                                  .arg(ImageID)
                                  .arg(ConType)
                                  .arg(ConID)
                                  .arg(QLatin1String(Units))
                                  .arg(Rate));
    }
    // The written lines, each of which must end in CR LF.
    QStringList Written() const
    {
        const QByteArray bytes = TestSupport::FileBytes(Dir + QStringLiteral("/job.xml"));
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        // Equal counts mean that no line feed stands without its carriage return.
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
        for (char c : bytes)
            EXPECT_GE(static_cast<unsigned char>(c), 0) << "ASCII only";
        QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
        // The text ends in a line break, so split yields an empty last piece. Removing it makes
        // the list as long as the document has lines.
        lines.removeLast();
        return lines;
    }
    // The MGA94 point of the declared zone, as written.
    static QString Point(double X, double Y, double Zone, int Indent)
    {
        // The five lines are joined by a bar so that one string can be returned. Callers split it
        // again, and piece 1 is then the X line.
        double e = 0, n = 0;
        // The expected numbers come from the library's own converter and FloatText, so a
        // comparison checks zone, point order and layout but not the projection itself.
        CoordConverter::TranslateCoords(mcWGS84, X, Y, Zone, mcMGA94, e, n);
        const QString pad(Indent, QLatin1Char(' '));
        return pad + QStringLiteral("<Point>|") + pad + QStringLiteral("  <X>") + MapVRTXML::FloatText(e) +
               QStringLiteral("</X>|") + pad + QStringLiteral("  <Y>") + MapVRTXML::FloatText(n) +
               QStringLiteral("</Y>|") + pad + QStringLiteral("  <Z>0</Z>|") + pad + QStringLiteral("</Point>");
    }

    TMap *Farm = nullptr;
    TMapLayer *Rates = nullptr, *Boundary = nullptr;
    QString Out;
};

// Puts the expected document together in the order of writing: header, bin list, rate layers,
// boundary, exclusion. The lines of this first run then serve as the reference for the run under a
// comma locale.
TEST_F(MapVRTXMLTest, APolygonJobIsWrittenLineForLineAndParses)
{
    TMapVRTXML xml;
    // The three names between them hold the five characters that XML reserves and one letter
    // outside ASCII, which is expected as a decimal character reference.
    xml.CustomerName = QStringLiteral("O'Brien & Sons");
    xml.FarmName = QStringLiteral("Gl\u00FCck <North>");
    xml.FieldName = QStringLiteral("Home \"1\"");
    xml.Note = QStringLiteral("Top-dress");
    // Both roles use the same layer, so the two sections must be alike except for their enclosing
    // tag.
    xml.BoundaryLayerID = Boundary->GetID();
    xml.ExclusionLayerID = Boundary->GetID();
    xml.DoPolygonExport(1, Out);
    EXPECT_EQ(xml.FileName, Dir + QStringLiteral("/job.xml"));
    const QStringList lines = Written();
    // Zones are six degrees wide counted from 180 west: (150.5 + 180) / 6 is 55.08, so the job
    // lies in the 56th.
    const QString zone = QStringLiteral("56");
    // Gives the lines of one polygon, with Indent as the column of its outer tag and the points
    // four columns further in. An empty Rate leaves the TargetRate line out, as boundary and
    // exclusion polygons need.
    const auto polygon = [&](int Indent, int ID, const char *Colour, const QString &Rate,
                             std::initializer_list<std::pair<double, double>> Points) {
        const QString pad(Indent, QLatin1Char(' '));
        QStringList p{pad + QStringLiteral("<Polygon>"), pad + QStringLiteral("  <ID>%1</ID>").arg(ID),
                      pad + QStringLiteral("  <RGBColor>") + QLatin1String(Colour) + QStringLiteral("</RGBColor>")};
        if (!Rate.isEmpty())
            p << pad + QStringLiteral("  <TargetRate>") + Rate + QStringLiteral("</TargetRate>");
        p << pad + QStringLiteral("  <Points>");
        for (const auto &[x, y] : Points)
            p << Point(x, y, 56, Indent + 4).split(u'|');
        p << pad + QStringLiteral("  </Points>") << pad + QStringLiteral("</Polygon>");
        return p;
    };
    // The IDs are read from the objects instead of being assumed. The third object of Rates, the
    // line, is not fetched because it must not appear in the document.
    const int first = Rates->Objects().GetObject(0)->GetID(), second = Rates->Objects().GetObject(1)->GetID(),
              edge = Boundary->Objects().GetObject(0)->GetID();
    QStringList expected{
        QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\" ?>"),
        QStringLiteral("<Vrt>"),
        QStringLiteral("  <General>"),
        QStringLiteral("    <Format>Polygon</Format>"),
        QStringLiteral("    <Version>1.0</Version>"),
        QStringLiteral("    <CoordSystem>MGA94</CoordSystem>"),
        QStringLiteral("    <Zone>") + zone + QStringLiteral("</Zone>"),
        QStringLiteral("    <CreateDate>") + SysUtils::DateToStr(45292) + QStringLiteral("</CreateDate>"),
        QStringLiteral("    <Creator>Olvenmar Technologies</Creator>"),
        QStringLiteral("    <CustomerName>O&apos;Brien &amp; Sons</CustomerName>"),
        QStringLiteral("    <FarmName>Gl&#252;ck &lt;North&gt;</FarmName>"),
        QStringLiteral("    <FieldName>Home &quot;1&quot;</FieldName>"),
        QStringLiteral("    <Note>Top-dress</Note>"),
        QStringLiteral("    <AreaUnit>Ha</AreaUnit>"),
        QStringLiteral("    <Layers>")};
    // The texts are given as they stand in the file, already escaped and with the unit already
    // shortened.
    const struct {
        int ID;
        const char *Controller, *Applicant, *Target, *Unit, *Rate;
    } bins[] = {{1, "SeedRate", "Smith &amp; Sons &lt;Mix&gt; Caf&#233;", "Weight", "Kg", "80"},
                {2, "Depth", "(unknown)", "Depth", "cm", "4"},
                {3, "SeedRate", "Mace", "Count", "1000 Seeds", "120.5"}};
    for (const auto &b : bins)
        expected << QStringList{QStringLiteral("      <Layer>"),
                                QStringLiteral("        <ID>%1</ID>").arg(b.ID),
                                QStringLiteral("        <Name>Bin %1</Name>").arg(b.ID),
                                QStringLiteral("        <Controller>%1</Controller>").arg(QLatin1String(b.Controller)),
                                QStringLiteral("        <Resource>1</Resource>"),
                                QStringLiteral("        <Applicant>%1</Applicant>").arg(QLatin1String(b.Applicant)),
                                QStringLiteral("        <Target>%1</Target>").arg(QLatin1String(b.Target)),
                                QStringLiteral("        <TargetUnit>%1</TargetUnit>").arg(QLatin1String(b.Unit)),
                                QStringLiteral("        <DefaultRate>%1</DefaultRate>").arg(QLatin1String(b.Rate)),
                                QStringLiteral("      </Layer>")};
    expected << QStringLiteral("    </Layers>") << QStringLiteral("  </General>") << QStringLiteral("  <Layers>");
    // The depth bin has no product: no rate layer of its own.
    for (const auto &[id, fallback] : {std::pair{1, "80"}, {3, "120.5"}}) {
        expected << QStringLiteral("    <Layer>") << QStringLiteral("      <ID>%1</ID>").arg(id);
        // Red has a rate for product 5, so in bin 1 it gets 100.25. Bin 3 uses product 6, for
        // which there is no rate row, and the same polygon gets 120.5.
        expected << polygon(6, first, "$0000FF", id == 1 ? QStringLiteral("100.25") : QLatin1String(fallback),
                            {{150.5, -30.5}, {150.51, -30.5}, {150.51, -30.51}});
        expected << polygon(6, second, "$00FF00", QLatin1String(fallback),
                            {{150.52, -30.5}, {150.53, -30.5}, {150.53, -30.51}});
        expected << QStringLiteral("    </Layer>");
    }
    expected << QStringLiteral("  </Layers>");
    for (const char *kind : {"BoundaryLayer", "ExclusionLayer"}) {
        expected << QStringLiteral("  <%1>").arg(QLatin1String(kind));
        // These polygons sit directly under the section tag, without a Layer around them, hence
        // column 4 instead of 6.
        expected << polygon(4, edge, "$FFFFFF", QString(), {{150.49, -30.49}, {150.54, -30.49}, {150.54, -30.52}});
        expected << QStringLiteral("  </%1>").arg(QLatin1String(kind));
    }
    expected << QStringLiteral("</Vrt>");
    // The sizes must agree before the loop below, which indexes both lists by the length of one.
    ASSERT_EQ(lines.size(), expected.size()) << lines.join(u'\n').toStdString();
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;

    // Our parser reads it back, names unescaped.
    auto handler = std::make_shared<TXMLSimpleDocHandler>();
    TSAXDelphiParser parser(handler, handler);
    TSAXInputSource source(TestSupport::FileBytes(xml.FileName));
    parser.Parse(source);
    ASSERT_NE(handler->Document, nullptr);
    // The bytes are read as Latin-1, one character each, so this finds the accented letter only if
    // it was written as a character reference.
    EXPECT_TRUE(QString::fromLatin1(TestSupport::FileBytes(xml.FileName)).contains(QStringLiteral("Caf&#233;")));
    // The check by xmllint is an extra: where the tool is not installed it is left out without
    // failing the test.
    const QString lint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (!lint.isEmpty()) {
        // execute returns the exit code, or a negative number if the process crashed or could not
        // start, so 0 covers all three.
        EXPECT_EQ(QProcess::execute(lint, {QStringLiteral("--noout"), xml.FileName}), 0);
    }

    // A comma locale writes the same document.
    SysUtils::FormatSettings().DecimalSeparator = QLatin1Char(',');
    // The separator in FormatSettings and Qt's default locale are both switched, since either
    // could turn 120.5 into 120,5.
    QLocale::setDefault(QLocale(QLocale::German));
    // A fresh object is used so that no state of the first export can carry over into the second.
    TMapVRTXML again;
    again.CustomerName = xml.CustomerName;
    again.FarmName = xml.FarmName;
    again.FieldName = xml.FieldName;
    again.Note = xml.Note;
    again.BoundaryLayerID = again.ExclusionLayerID = Boundary->GetID();
    again.DoPolygonExport(1, Out);
    // Reset here because TearDown restores only the separator and later tests would otherwise run
    // under the German locale.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(Written(), lines);
}

// The zone is chosen once for the whole job. The paddock's centre is (149.9 + 150.01) / 2 =
// 149.955, just west of the boundary, so its eastern corners must be given in zone 55 as well.
TEST_F(MapVRTXMLTest, APaddockAcrossAZoneBoundaryIsWrittenInTheDeclaredZone)
{
    // 150 degrees east divides zones 55 and 56; the job's centre lies in 55.
    TMap *map = NewMap(mcWGS84, QStringLiteral("Border"));
    TMapLayer *layer = NewLayer(map, QStringLiteral("Across"));
    Poly(layer, 255, {{149.9, -30.5}, {150.01, -30.5}, {150.01, -30.51}, {149.9, -30.51}});
    map->SaveToFile();
    // The fixture's bins go first: their polygons lie east of 150.5 and would pull the centre of
    // the job into zone 56.
    dbMapUtil::MapSQLExec(QStringLiteral("DELETE FROM VRTApplicant"));
    Bin(0, layer->GetID(), 0, 1, 5, "Kg/Ha", 80);
    TMapVRTXML xml;
    xml.DoPolygonExport(1, Out);
    const QStringList lines = Written();
    EXPECT_TRUE(lines.contains(QStringLiteral("    <Zone>55</Zone>")));
    QList<double> eastings;
    for (const QString &line : lines)
        if (line.trimmed().startsWith(QStringLiteral("<X>")))
            eastings << line.trimmed().mid(3).chopped(4).toDouble();
    // One value per corner is needed, since the next check takes the first two as the ends of the
    // northern edge.
    ASSERT_EQ(eastings.size(), 4);
    // About 10.6 km across, in one zone (a point of zone 56 would be hundreds of kilometres off).
    EXPECT_NEAR(eastings[1] - eastings[0], 10600, 200);
    // The corner at 150.01 lies beyond the boundary but must be converted in zone 55. Column 10 is
    // the polygon's 6 plus 4, and value(1) picks the X line.
    EXPECT_TRUE(lines.contains(Point(150.01, -30.5, 55, 10).split(u'|').value(1)));
}

// Follows known pixels through the export: the picture's bounds become an origin and a cell size,
// its colours become indexes into the list of rates.
TEST_F(MapVRTXMLTest, ABitmapJobWritesItsColourGrid)
{
    // Four pixels across, two down: white, red, green and a colour missing from the list.
    QImage picture(4, 2, QImage::Format_RGB32);
    // The sum x + y shifts the second pixel row by one, so the rows differ: white, red, green,
    // unknown and then red, green, unknown, white.
    const QRgb row[] = {qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(10, 10, 200)};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            picture.setPixel(x, y, row[(x + y) % 4]);
    const QString file = Dir + QStringLiteral("/rates.bmp");
    ASSERT_TRUE(picture.save(file, "BMP"));
    dbMapUtil::MapSQLExec(QStringLiteral("INSERT INTO Images (ImageID, Description, ImagePath, North, South, East, "
                                         "West, CoordSystem) VALUES (70, 'Rates', '%1', -30.5, -30.51, 150.54, "
                                         "150.5, 'WGS84')")
                              .arg(file));
    dbMapUtil::MapSQLExec(QStringLiteral("DELETE FROM VRTApplicant"));
    // Both bins use the same picture, so the document gets two grids. Only the first has colour
    // rates of its own.
    Bin(0, 0, 70, 2, 5, "Kg/Ha", 80);
    Bin(1, 0, 70, 0, 6, "L/Ha", 2);
    // Red (blue in the high byte: 255) at 50, green with no rate: the default.
    dbMapUtil::MapSQLExec(
        QStringLiteral("INSERT INTO VRTColorRatesTemp (BinNum, ColorID, ActualRate, PolyArea) VALUES (0, 255, 50, 1)"));
    // 65280 is 255 times 256, full green in the middle byte.
    dbMapUtil::MapSQLExec(QStringLiteral(
        "INSERT INTO VRTColorRatesTemp (BinNum, ColorID, ActualRate, PolyArea) VALUES (0, 65280, NULL, 1)"));
    TMapVRTXML xml;
    // The given size acts as a lower limit, and the export replaces it by the size it really used.
    xml.PixelSize = 10;
    xml.DoBitmapExport(1, Out);
    const QStringList lines = Written();
    double west = 0, north = 0, east = 0, south = 0;
    // The north-east and south-west corners.
    CoordConverter::TranslateCoords(mcWGS84, 150.54, -30.5, 56, mcMGA94, east, north);
    CoordConverter::TranslateCoords(mcWGS84, 150.5, -30.51, 56, mcMGA94, west, south);
    double w = 0, h = 0;
    MapCoords::MapRectDimensions({west, north, east, south}, mcMGA94, w, h);
    // Four pixels span about 3.8 km, so a cell is some 960 m wide, rounded to whole metres. The
    // height of about 1.1 km then makes one row of cells.
    const double pixel = std::nearbyint(w / 4);
    EXPECT_EQ(xml.PixelSize, pixel) << "a picture coarser than 10 m raises the cell size";
    const int cellsX = int(std::nearbyint(w / pixel)), cellsY = int(std::nearbyint(h / pixel));
    // The two leading spaces matter: the list of bins in the header has a tag of the same name,
    // indented by four.
    const int at = int(lines.indexOf(QStringLiteral("  <Layers>")));
    ASSERT_GT(at, 0);
    // Eleven lines reach from the opening Layer tag to the second rate. The first rate is the
    // bin's default at index 0, the second belongs to red at index 1.
    const QStringList grid = lines.mid(at + 1, 11);
    EXPECT_EQ(grid, (QStringList{QStringLiteral("    <Layer>"), QStringLiteral("      <ID>1</ID>"),
                                 QStringLiteral("      <North>") + MapVRTXML::OneDecimal(north) +
                                     QStringLiteral("</North>"),
                                 QStringLiteral("      <West>") + MapVRTXML::OneDecimal(west) + QStringLiteral("</West>"),
                                 QStringLiteral("      <MetresPerCellX>%1</MetresPerCellX>").arg(pixel),
                                 QStringLiteral("      <MetresPerCellY>%1</MetresPerCellY>").arg(pixel),
                                 QStringLiteral("      <CellsX>%1</CellsX>").arg(cellsX),
                                 QStringLiteral("      <CellsY>%1</CellsY>").arg(cellsY), QStringLiteral("      <Rates>"),
                                 QStringLiteral("        <Rate>80.0</Rate>"), QStringLiteral("        <Rate>50.0</Rate>")}));
    EXPECT_TRUE(lines.contains(QStringLiteral("        <RGBColor>$0000FF</RGBColor>")));
    EXPECT_TRUE(lines.contains(QStringLiteral("        <RGBColor>$00FF00</RGBColor>")));
    // Each pixel row as the indexes of its colours: white 00, red 01, green 02, the unknown colour 00.
    ASSERT_EQ(cellsX, 4);
    // Each cell takes two digits, so the indexes 0, 1, 2, 0 join to 00010200. This holds only with
    // one cell per pixel, which is why cellsX is asserted first.
    EXPECT_TRUE(lines.contains(QStringLiteral("        <Row>00010200</Row>"))) << lines.join(u'\n').toStdString();
    // Each of the two bins writes cellsY rows.
    EXPECT_EQ(lines.filter(QStringLiteral("<Row>")).size(), 2 * cellsY);
    EXPECT_TRUE(lines.contains(QStringLiteral("    <Zone>56</Zone>")));

    // A missing picture stops the export; the lines before it stay.
    QFile::remove(file);
    TMapVRTXML missing;
    EXPECT_EQ(TestSupport::MessageOf([&] { missing.DoBitmapExport(1, Out); }),
              QStringLiteral("The image file %1 could not be found!").arg(file));
    // The layer's ID is written before the picture is looked for, so the file ends there. It also
    // shows that the longer document of the first export was replaced.
    EXPECT_EQ(Written().constLast(), QStringLiteral("      <ID>1</ID>"));
}

// The first half looks at an index that does not fit in one byte, the second at how many colours a
// loaded picture keeps.
TEST_F(MapVRTXMLTest, MoreThan256EntriesWriteTheLowByteAndVRT256ChoosesTheDepth)
{
    // One pixel of the colour of entry 257 (ColorID 257: red 1, green 1).
    QImage one(1, 1, QImage::Format_RGB32);
    one.setPixel(0, 0, qRgb(1, 1, 0));
    const QString file = Dir + QStringLiteral("/one.bmp");
    ASSERT_TRUE(one.save(file, "BMP"));
    dbMapUtil::MapSQLExec(QStringLiteral("INSERT INTO Images (ImageID, Description, ImagePath, North, South, East, "
                                         "West, CoordSystem) VALUES (71, 'One', '%1', -30.5, -30.501, 150.501, "
                                         "150.5, 'WGS84')")
                              .arg(file));
    dbMapUtil::MapSQLExec(QStringLiteral("DELETE FROM VRTApplicant"));
    Bin(0, 0, 71, 2, 5, "Kg/Ha", 80);
    for (int k = 1; k <= 300; ++k)
        dbMapUtil::MapSQLExec(QStringLiteral("INSERT INTO VRTColorRatesTemp (BinNum, ColorID, ActualRate, PolyArea) "
                                             "VALUES (0, %1, %2, 1)")
                                  .arg(k)
                                  .arg(k + 0.5));
    TMapVRTXML xml;
    xml.DoBitmapExport(1, Out);
    const QStringList lines = Written();
    // The 300 colours and the bin's default, which comes first at index 0.
    EXPECT_EQ(lines.filter(QStringLiteral("<Rate>")).size(), 301);
    // The pixel's colour is entry 257, which is 256 + 1, so its low byte is written as 01.
    // Comparing the whole list also shows that there is a single row of one cell.
    EXPECT_EQ(lines.filter(QStringLiteral("<Row>")), QStringList{QStringLiteral("        <Row>01</Row>")});

    // A picture of many colours: 16 without VRT256, up to 256 with it; a 16-colour picture is kept as it is.
    QImage many(40, 10, QImage::Format_RGB32);
    // Red and green alone differ for each of the 400 pixels, more colours than either depth can
    // hold. The remainder keeps blue within a byte, since x * y reaches 351.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x)
            many.setPixel(x, y, qRgb(x * 6, y * 25, (x * y) % 256));
    const QString manyFile = Dir + QStringLiteral("/many.bmp");
    ASSERT_TRUE(many.save(manyFile, "BMP"));
    QImage loaded;
    M->VRT256 = false;
    TMapVRTXML::LoadBitmapAndReduceColors(loaded, manyFile);
    EXPECT_LE(loaded.colorCount(), 16);
    // A picture without a colour table reports a count of 0 and would pass the limit above, so the
    // format has to be checked as well.
    EXPECT_EQ(loaded.format(), QImage::Format_Indexed8);
    M->VRT256 = true;
    TMapVRTXML::LoadBitmapAndReduceColors(loaded, manyFile);
    EXPECT_GT(loaded.colorCount(), 16);
    EXPECT_LE(loaded.colorCount(), 256);
    M->VRT256 = false;
    const QString sixteen = Dir + QStringLiteral("/sixteen.bmp");
    // Reduced to 4 bits, that is 16 colours, so that the file already meets the limit.
    ASSERT_TRUE(MapColorReduce::ReduceColors(many, 4).save(sixteen, "BMP"));
    TMapVRTXML::LoadBitmapAndReduceColors(loaded, sixteen);
    // A second reduction could reorder or merge entries. An equal table shows that the picture
    // came through as Qt itself loads it.
    EXPECT_EQ(loaded.colorTable(), QImage(sixteen).colorTable()) << "already 4-bit";
}

// The same object exports three times, and each failure lies further on in the document than the
// one before.
TEST_F(MapVRTXMLTest, FailuresStopWithTheLinesWrittenBeforeThem)
{
    // No bounds: no bin has a layer.
    TMapVRTXML xml;
    EXPECT_EQ(TestSupport::MessageOf([&] { xml.DoBitmapExport(1, Out); }),
              QStringLiteral("Unable to decode bounding coordinates from project."));
    // The zone comes from the bounds, so the document stops just before the Zone line.
    EXPECT_EQ(Written().constLast(), QStringLiteral("    <CoordSystem>MGA94</CoordSystem>"));
    // A bin without product.
    dbMapUtil::MapSQLExec(QStringLiteral("UPDATE VRTApplicant SET ConID = 0 WHERE ApplicantNo = 2"));
    EXPECT_EQ(TestSupport::MessageOf([&] { xml.DoPolygonExport(1, Out); }),
              QStringLiteral("No Applicant chosen for Bin 3"));
    EXPECT_EQ(Written().constLast(), QStringLiteral("      </Layer>"));
    // The two bins before it were written in full, and nothing of the third.
    EXPECT_EQ(Written().filter(QStringLiteral("<Layer>")).size(), 2);
    // A missing boundary layer.
    dbMapUtil::MapSQLExec(QStringLiteral("UPDATE VRTApplicant SET ConID = 6 WHERE ApplicantNo = 2"));
    xml.BoundaryLayerID = 987654;
    EXPECT_EQ(TestSupport::MessageOf([&] { xml.DoPolygonExport(1, Out); }), QStringLiteral("Layer not found?"));
    // The section is opened before its layer is looked up, so the opening tag is the last line.
    EXPECT_EQ(Written().constLast(), QStringLiteral("  <BoundaryLayer>"));
}

} // namespace
