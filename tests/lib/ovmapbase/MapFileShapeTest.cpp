// Shapefiles made by ogr2ogr at test time are read into layers and compared, vertex for vertex and exactly, with
// what ogrinfo prints for the same file; the program's own shapefiles are read back by GDAL and compared with the
// model. Damaged files are refused with the format's message, and a cancelled question gives fast-add mode, the
// hourglass and the files back.

#include "lib/ovmapbase/MapFileShape.h"
#include "lib/ovmapbase/CoordConverter.h"
#include "tests/lib/ovmapbase/MapFileGdalFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtEndian>

#include <utility>

using namespace MapFileShape;
using namespace MapFileGdal;

namespace {

// Both strings are rings already in their own brackets, so a row is built by wrapping them in
// "POLYGON (" and ")". Square runs clockwise and Hole anticlockwise, the directions a shapefile
// uses for shells and holes, and Hole lies inside Square.
const QString Square = QStringLiteral("(150.1 -30.1,150.2 -30.1,150.2 -30.2,150.1 -30.2,150.1 -30.1)");
const QString Hole = QStringLiteral("(150.12 -30.12,150.12 -30.15,150.15 -30.15,150.12 -30.12)");

// Each case is imported twice from one ogr2ogr file, first with its .shx and then without it, and
// both results must equal the vertices ogrinfo printed. The four base shapes are run plain, with Z
// and with M.
TEST_F(MapFileShapeTest, EveryShapeTypeGivesOgrinfosVertices)
{
    // Row A is a shell with a hole, row B three separate shells in one record. The last ring of
    // row B is written without a closing point, and the expected values below lose a last vertex
    // only where it equals the first.
    const QString polygons = QStringLiteral("\"POLYGON (") + Square + QLatin1Char(',') + Hole +
                             QStringLiteral(")\",A\n\"MULTIPOLYGON (((151.123456789012 -31,151.1 -31,151.1 -31.1,151 "
                                            "-31)),((152 -32,152.1 -32,152.1 -32.1,152 -32)),((153 -33,153.5 -33,153.5 "
                                            "-33.5)))\",B");
    const QString lines = QStringLiteral("\"LINESTRING (150 -30,150.5 -30.25,151 -30.123456789)\",A\n"
                                         "\"MULTILINESTRING ((150 -30,150.5 -30.25),(151 -31,151.5 -31.5,152 -32))\",B");
    // These coordinates carry up to 15 significant figures, which a double gives back unchanged.
    // The text ogrinfo prints can therefore be parsed and compared with the imported values
    // without a tolerance.
    const QString points = QStringLiteral("\"POINT (150.333333333333 -30.6666666666667)\",A\n\"POINT (151 -31)\",B");
    const QString multipoints = QStringLiteral("\"MULTIPOINT ((150 -30),(150.1 -30.1),(150.2 -30.2),(150.3 -30.3))\",A");
    // The Z form of a shape type adds 10 to its code and the M form adds 20, so the code modulo 10
    // is the base shape: 15 and 25 both give 5, a polygon, and 18 and 28 give 8, a multipoint.
    const struct {
        const char *Type;
        QString Rows;
        int ShapeType;
    } cases[] = {
        {"POLYGON", polygons, 5},       {"POLYGONZ", polygons, 15},  {"POLYGONM", polygons, 25},
        {"LINESTRING", lines, 3},       {"LINESTRINGZ", lines, 13},  {"LINESTRINGM", lines, 23},
        {"POINT", points, 1},           {"POINTZ", points, 11},      {"POINTM", points, 21},
        {"MULTIPOINT", multipoints, 8}, {"MULTIPOINTZ", multipoints, 18}, {"MULTIPOINTM", multipoints, 28},
    };
    for (const auto &c : cases) {
        const QString type = QLatin1String(c.Type);
        // The line rows mix single and multiple lines, so ogr2ogr is given the multi type:
        // LINESTRINGM becomes MULTILINESTRINGM. The file keeps the plain name, linestringm.shp,
        // and the removal of the index below builds the same name again.
        const QString shp = Make(type.toLower(), type.startsWith(QLatin1String("LINE")) ? QLatin1String("MULTI") + type : type,
                                 {QStringLiteral("KIND")}, c.Rows.split(QLatin1Char('\n')));
        // The shape type is a little-endian number at byte 32 of the main header. Checking it
        // first proves that ogr2ogr made the type this case is about; otherwise an M case could
        // pass on a plain file.
        EXPECT_EQ(qFromLittleEndian<qint32>(Bytes(shp).constData() + 32), c.ShapeType) << c.Type;
        // Read once, while the .shx is still there; the second pass deletes it and nothing puts it
        // back.
        const QList<TFeature> expected = OgrFeatures(shp);
        ASSERT_FALSE(expected.isEmpty()) << c.Type;
        // The order matters: the pass with the index must come first, because the other one
        // deletes the index for good.
        for (const bool withIndex : {true, false}) {
            if (!withIndex)
                QFile::remove(Dir + QLatin1Char('/') + type.toLower() + QStringLiteral(".shx"));
            // Switched off beforehand, so that the check after the import shows that the import
            // leaves the mode as it found it.
            M->SetFastAddNoUpdate(false);
            TMapLayer *layer = ImportLayer(type, shp);
            EXPECT_FALSE(M->FastAdd());
            QList<TFeature> got;
            // Base types 1 and 8 both arrive as point objects: 21 % 10 is 1 and 28 % 10 is 8.
            const bool points = c.ShapeType % 10 == 1 || c.ShapeType % 10 == 8;
            for (TMapObject *object : layer->Objects()) {
                EXPECT_TRUE(object->Flags() & ofModified);
                if (points) {
                    ASSERT_EQ(object->ObjectType, 3);
                    // A multipoint record becomes one object per point, while ogrinfo prints one
                    // feature with a ring per point. The later points are therefore gathered into
                    // the first feature. This works because the multipoint file has a single
                    // record; the points of a second one would be merged into it.
                    if (c.ShapeType % 10 == 8 && !got.isEmpty())
                        got.last() << Parts(object).first();
                    else
                        got << Parts(object);
                } else {
                    // A record with several parts stays one object, whatever the number of parts.
                    // Parts splits it at the break flags into the same rings that ogrinfo prints.
                    EXPECT_EQ(object->ObjectType, c.ShapeType % 10 == 5 ? 1 : 2);
                    got << Parts(object);
                }
            }
            // A copy for each pass, since the closing points are removed from it and the expected
            // features are needed again for the pass without an index.
            QList<TFeature> want = expected;
            for (TFeature &f : want)
                for (TRing &r : f)
                    if (c.ShapeType % 10 == 5 && r.size() >= 2 && r.first() == r.last())
                        r.removeLast(); // closing points are dropped
            // List equality covers the order of features, rings and vertices as well as the
            // values, so an import that reorders parts fails here too.
            EXPECT_EQ(got, want) << c.Type << (withIndex ? " with" : " without") << " its index";
            EXPECT_TRUE(layer->Flags() & lfModified);
        }
    }
}

// Follows a label from the .dbf to the map: the field is chosen through the hook, its text becomes
// an object in a layer of its own, and the shape's ExtraID holds the ID of that object.
TEST_F(MapFileShapeTest, LabelsFromCharacterFieldsSitAtTheBoxCentres)
{
    // The first name has blanks on both sides and the second is empty, which covers trimming and
    // the label that is not made. Both zones are filled, so the ZONE labels match the shapes by
    // index.
    const QStringList rows{QStringLiteral("\"POLYGON (") + Square + QStringLiteral(")\",  Home  ,North,7"),
                           QStringLiteral("\"POLYGON ((151 -31,151.2 -31,151.2 -31.4,151 -31))\",,South,8")};
    // Make asks ogr2ogr to detect column types, so NUM becomes a number field and two character
    // fields are left to choose from.
    const QString shp = Make(QStringLiteral("paddocks"), QStringLiteral("POLYGON"),
                             {QStringLiteral("NAME"), QStringLiteral("ZONE"), QStringLiteral("NUM")}, rows,
                             {QStringLiteral("-lco"), QStringLiteral("ENCODING=CP1252")});
    // Two character fields: the selector is asked and sees samples; the number field is no candidate.
    QStringList seen;
    // The selector answers through its arguments: it sets Selected on the fields to take and
    // returns true to go on. Returning false cancels the import, as tested further down.
    MapShapeHooks().SelectLabelFields = [&](const QString &Dbf, TShapeFields &Fields, const QList<QByteArray> &D) {
        for (TShapeField &f : Fields) {
            seen << f.Name + QLatin1Char('=') + ShapeFieldSample(Dbf, f.Name, D);
            f.Info.Selected = true;
        }
        // A field name that is not in the table gives a fixed text as its sample, not an empty one
        // and not an exception.
        seen << ShapeFieldSample(Dbf, QStringLiteral("NOPE"), D);
        return true;
    };
    TMapLayer *layer = ImportLayer(QStringLiteral("paddocks"), shp);
    // The selector was called once, with the fields in table order. The sample of NAME is already
    // trimmed, since the row holds two spaces before and after Home.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("NAME=Home"), QStringLiteral("ZONE=North"),
                                 QStringLiteral("(Field not found)")}));
    // Label layers are made in the group of the imported layer and named after it and the field,
    // joined by " - ". A change to that pattern breaks the lookups in this file.
    TMapLayer *names = layer->Group()->FindLayer(QStringLiteral("paddocks - NAME"));
    TMapLayer *zones = layer->Group()->FindLayer(QStringLiteral("paddocks - ZONE"));
    ASSERT_TRUE(names && zones);
    ASSERT_EQ(names->Objects().Count(), 1); // the blank name makes no label
    ASSERT_EQ(zones->Objects().Count(), 2);
    TMapObject *label = names->Objects().GetObject(0);
    EXPECT_EQ(label->ObjectType, 6);
    EXPECT_EQ(label->GetText(), QStringLiteral("Home"));
    // The box of the shape's own bounds. For the square it runs from 150.1 to 150.2 and from -30.1
    // to -30.2, so the label sits at about 150.15, -30.15.
    const TMapRect &box = layer->Objects().GetObject(0)->BoundRect();
    // Exact equality holds because the midpoint is worked out here as half the sum of the two
    // edges; a differently written formula could differ in the last bit.
    EXPECT_EQ(label->Point(0)->GetX(), (box.West + box.East) / 2);
    EXPECT_EQ(label->Point(0)->GetY(), (box.North + box.South) / 2);
    // With several fields the last one's label is linked.
    EXPECT_EQ(layer->Objects().GetObject(0)->ExtraID, zones->Objects().GetObject(0)->GetID());
    // The second shape has no NAME label at all, and its ZONE label is linked just the same.
    EXPECT_EQ(layer->Objects().GetObject(1)->ExtraID, zones->Objects().GetObject(1)->GetID());

    // Cancelling the selector imports nothing; one character field asks nothing.
    MapShapeHooks().SelectLabelFields = [](const QString &, TShapeFields &, const QList<QByteArray> &) { return false; };
    // A cancelled selector makes the import answer false, hence the last argument, and the layer
    // stays empty although the shapes themselves could be read.
    EXPECT_EQ(ImportLayer(QStringLiteral("cancelled"), shp, mcWGS84, false)->Objects().Count(), 0);
    // With an empty hook nobody can choose a field, so the label layer found below shows that a
    // single character field is taken by itself.
    MapShapeHooks().SelectLabelFields = {};
    const QString one = Make(QStringLiteral("one"), QStringLiteral("POINT"), {QStringLiteral("NAME")},
                             {QStringLiteral("\"POINT (150 -30)\",Gate")});
    TMapLayer *gates = ImportLayer(QStringLiteral("one"), one);
    ASSERT_NE(gates->Group()->FindLayer(QStringLiteral("one - NAME")), nullptr);
    EXPECT_EQ(gates->Group()->FindLayer(QStringLiteral("one - NAME"))->Objects().GetObject(0)->GetText(),
              QStringLiteral("Gate"));
    // A multipoint record's label goes to its last point.
    const QString multi = Make(QStringLiteral("multi"), QStringLiteral("MULTIPOINT"), {QStringLiteral("NAME")},
                               {QStringLiteral("\"MULTIPOINT ((150 -30),(150.1 -30.1))\",Pair")});
    TMapLayer *pair = ImportLayer(QStringLiteral("multi"), multi);
    ASSERT_EQ(pair->Objects().Count(), 2);
    // An ExtraID of 0 means that no label is linked. Two point objects come from this one record,
    // and the first stays without a label.
    EXPECT_EQ(pair->Objects().GetObject(0)->ExtraID, 0);
    EXPECT_NE(pair->Objects().GetObject(1)->ExtraID, 0);
}

// The coordinates are far outside the range of degrees, so the import has to ask for the system.
// The answer must hold for the whole file: two records with five points, one question.
TEST_F(MapFileShapeTest, AFileInMetresAsksOnceThenConvertsEveryPoint)
{
    const QString shp = Make(QStringLiteral("grid"), QStringLiteral("LINESTRING"), {QStringLiteral("ID")},
                             {QStringLiteral("\"LINESTRING (500000 6100000,500100 6100050,500200.5 6100100)\",1"),
                              QStringLiteral("\"LINESTRING (501000 6101000,501100 6101100)\",2")});
    int asked = 0;
    // System and Zone are handed back by reference, and true accepts them. The hooks are global,
    // but TearDown restores the saved ones, so the reference to the local counter does not stay
    // behind for the next test.
    MapShapeHooks().PickCoordSystem = [&asked](TMapCoordSystem &System, double &Zone) {
        ++asked;
        System = mcMGA94;
        Zone = 55;
        return true;
    };
    TMapLayer *layer = ImportLayer(QStringLiteral("grid"), shp);
    EXPECT_EQ(asked, 1);
    const QList<TFeature> expected = OgrFeatures(shp);
    ASSERT_EQ(layer->Objects().Count(), 2);
    for (int i = 0; i < 2; ++i) {
        TRing want;
        // The wanted values come from the same conversion, given the answered system and zone 55.
        // The zone it returns is not used.
        for (const auto &[x, y] : expected[i][0]) {
            double lon = 0, lat = 0, zone = 0;
            MapCoords::ConvertCoords(mcMGA94, x, y, 55, mcWGS84, lon, lat, zone);
            want << std::pair{lon, lat};
        }
        // No tolerance is needed, because both sides convert the same doubles with the same system
        // and zone. The fraction in 500200.5 would show up a vertex cut to whole metres.
        EXPECT_EQ(Parts(layer->Objects().GetObject(i)).first(), want);
    }

    // Cancelling the question ends in the silent abort with fast-add mode and the hourglass given back.
    MapShapeHooks().PickCoordSystem = [](TMapCoordSystem &, double &) { return false; };
    // Off before the call, so that the check behind the exception proves the mode was restored on
    // the way out.
    M->SetFastAddNoUpdate(false);
    TMap *map = NewMap();
    TMapLayer *cancelled = NewLayer(map, QStringLiteral("cancelled"));
    // The cancelled question leaves the import as an EAbort rather than as a false result; the
    // selector for label fields behaves differently and makes it return false. Callers have to
    // handle both.
    EXPECT_THROW(MapImportShapeFile(cancelled, shp, {}), EAbort);
    EXPECT_FALSE(M->FastAdd());
    // The hourglass is counted, so a count of 0 means that every start was matched by an end even
    // though an exception was thrown.
    EXPECT_EQ(MapGlobal::CursorWaitCount(), 0);
    // The file is closed: it can be replaced at once.
    EXPECT_TRUE(QFile::remove(shp));
}

// An event as the third argument puts the import into data mode: the event is called for each
// object as it is read and decides through Ignore whether the object stays.
TEST_F(MapFileShapeTest, DataModeShowsEveryObjectAndReadsNoTable)
{
    const QString shp = Make(QStringLiteral("data"), QStringLiteral("POINT"), {QStringLiteral("NAME")},
                             {QStringLiteral("\"POINT (150 -30)\",A"), QStringLiteral("\"POINT (151 -31)\",B"),
                              QStringLiteral("\"POINT (152 -32)\",C")});
    QList<int> tags;
    TMap *map = NewMap();
    TMapLayer *layer = NewLayer(map, QStringLiteral("data"));
    EXPECT_TRUE(MapImportShapeFile(layer, shp, [&tags](TMapSHPDataMode Mode, TMapObject *Object, bool &Ignore) {
        // The import passes deRead for each object; the export further down calls its event with
        // other modes.
        EXPECT_EQ(Mode, deRead);
        // Tag holds the record number, counted from 1, and is already set when the event runs.
        tags << Object->Tag;
        Ignore = Object->Tag == 2;
    }));
    EXPECT_EQ(tags, (QList<int>{1, 2, 3}));
    ASSERT_EQ(layer->Objects().Count(), 2);
    // Record 2 was ignored, so the second object kept is record 3. Tag remains the number in the
    // file and is not the position in the layer.
    EXPECT_EQ(layer->Objects().GetObject(1)->Tag, 3);
    // The table does have a NAME field, which would give a label layer in an ordinary import; in
    // data mode none is made.
    EXPECT_EQ(layer->Group()->FindLayer(QStringLiteral("data - NAME")), nullptr);
    TMapLayer *none = NewLayer(map, QStringLiteral("none"));
    // Ignoring every object is a valid outcome and leaves an empty layer.
    MapImportShapeFile(none, shp, [](TMapSHPDataMode, TMapObject *, bool &Ignore) { Ignore = true; });
    EXPECT_EQ(none->Objects().Count(), 0);
}

// Unsupported records are skipped and counted, not treated as damage: the import still answers
// true, which ImportLayer checks, and one message gives the total of 2.
TEST_F(MapFileShapeTest, MultiPatchRecordsAreCountedInANote)
{
    const QString shp = Make(QStringLiteral("patch"), QStringLiteral("TIN"), {QStringLiteral("ID")},
                             {QStringLiteral("\"TIN Z (((0 0 0,0 1 0,1 1 0,0 0 0)))\",1"),
                              QStringLiteral("\"TIN Z (((0 0 0,0 2 0,2 2 0,0 0 0)))\",2")},
                             {QStringLiteral("-lco"), QStringLiteral("SHPT=MULTIPATCH")});
    EXPECT_EQ(ImportLayer(QStringLiteral("patch"), shp)->Objects().Count(), 0);
    EXPECT_EQ(Hooks.Messages,
              QStringList{QStringLiteral("Please note: 2 unsupported \"Multipatch\" objects were not imported")});
}

// One good file is the source of the damaged ones, each differing in a single place. All of them
// must give the same one message and no object; what the import answers depends on how far it got.
TEST_F(MapFileShapeTest, DamagedFilesAreRefused)
{
    const QString good = Make(QStringLiteral("good"), QStringLiteral("POLYGON"), {QStringLiteral("NAME")},
                              {QStringLiteral("\"POLYGON (") + Square + QStringLiteral(")\",A")});
    // All three files are read before any damage is done, so that each case starts from the same
    // bytes.
    const QByteArray shp = Bytes(good), shx = Bytes(Dir + QStringLiteral("/good.shx")),
                     dbf = Bytes(Dir + QStringLiteral("/good.dbf"));
    // The array is taken by value, so the original stays as it was for the next case. Shapefiles
    // mix byte orders: the file code, the lengths and the index entries are big-endian and go
    // through this helper.
    const auto be = [](QByteArray B, int At, quint32 V) {
        qToBigEndian<quint32>(V, B.data() + At);
        return B;
    };
    // The counterpart for the contents of a record, such as its counts and part indexes, which are
    // little-endian.
    const auto le = [](QByteArray B, int At, qint32 V) {
        qToLittleEndian<qint32>(V, B.data() + At);
        return B;
    };
    // The record starts at 100: number, length, type, box (32), NumParts at 144, NumPoints at 148, part 0 at 152.
    const struct {
        const char *What;
        QByteArray Shp;
        // Without a .shx the import has to find the records through the lengths in the .shp
        // itself, which is the path the damaged content length is meant for.
        bool WithIndex;
        int Objects;
        // Refused before a record is read (its header), else stopped at the damaged record.
        bool Refused;
    } cases[] = {
        {"wrong file code", be(shp, 0, 9995), true, 0, true},
        {"file length not the size", be(shp, 24, quint32(shp.size() / 2 + 1)), true, 0, true},
        {"a short file", shp.left(60), true, 0, true},
        {"huge part count", le(shp, 144, 0x7FFFFFFF), true, 0, false},
        {"negative point count", le(shp, 148, -5), true, 0, false},
        {"huge point count", le(shp, 148, 100000000), false, 0, false},
        {"part index beyond the points", le(shp, 152, 99), true, 0, false},
        {"content length beyond the file", be(shp, 104, 0x10000000), false, 0, false},
        {"index entry beyond the file", shp, true, 0, false},
    };
    // Each case overwrites the same bad.shp, bad.dbf and bad.shx, so whatever one case leaves
    // behind has to be replaced or removed by the next.
    for (const auto &c : cases) {
        Hooks.Messages.clear();
        const QString name = Dir + QStringLiteral("/bad.shp");
        QByteArray file = c.Shp;
        // Byte 24 of the header holds the file length in 16-bit words, hence half the size.
        // Setting it right leaves the case's own damage as the only one. The two excluded cases
        // are about that length: one states a word too many, the other keeps the full length over
        // 60 bytes.
        if (qstrcmp(c.What, "a short file") != 0 && qstrcmp(c.What, "file length not the size") != 0)
            file = be(file, 24, quint32(file.size() / 2));
        Write(name, file);
        Write(Dir + QStringLiteral("/bad.dbf"), dbf);
        // An index left from the case before would otherwise be found by a case that is meant to
        // run without one.
        QFile::remove(Dir + QStringLiteral("/bad.shx"));
        if (c.WithIndex)
            Write(Dir + QStringLiteral("/bad.shx"),
                  qstrcmp(c.What, "index entry beyond the file") == 0 ? be(shx, 100, 0x100000) : shx);
        // False is expected only where the header is refused. A file that stops at a damaged
        // record still answers true, with no object here because the damaged record is the only
        // one.
        EXPECT_EQ(ImportLayer(QStringLiteral("bad"), name, mcWGS84, !c.Refused)->Objects().Count(), c.Objects) << c.What;
        EXPECT_EQ(Hooks.Messages, QStringList{InvalidShapeFileText}) << c.What;
    }
    // A table whose field runs past its record gives no labels; the shapes still come.
    QByteArray badDbf = dbf;
    // The .dbf header keeps the record length in bytes 10 and 11. Set to 5, it leaves four bytes
    // after the deletion flag, fewer than the NAME field needs.
    qToLittleEndian<quint16>(5, badDbf.data() + 10);
    Write(Dir + QStringLiteral("/good.dbf"), badDbf);
    Hooks.Messages.clear();
    TMapLayer *layer = ImportLayer(QStringLiteral("good"), good);
    EXPECT_EQ(layer->Objects().Count(), 1);
    EXPECT_EQ(layer->Group()->FindLayer(QStringLiteral("good - NAME")), nullptr);
    // Unlike a damaged .shp, an unusable table is passed over without a message.
    EXPECT_TRUE(Hooks.Messages.isEmpty());
    // Companion files are found whatever the case of their extension.
    ASSERT_TRUE(QFile::rename(Dir + QStringLiteral("/good.dbf"), Dir + QStringLiteral("/good.DBF")));
    // The name comes back as it is spelled on disk, not as it was asked for, so it can be opened
    // on a file system that tells upper from lower case. A companion that does not exist gives an
    // empty string.
    EXPECT_EQ(FindCompanionFile(good, QStringLiteral(".dbf")), Dir + QStringLiteral("/good.DBF"));
    EXPECT_EQ(FindCompanionFile(good, QStringLiteral(".prj")), QString());
}

} // namespace

namespace {


// Exports the same layers twice, in degrees and in MGA94, and checks each file GDAL reads back
// against the model: number of records, attributes, coordinates and ring directions. The project
// file written beside them is checked last.
TEST_F(MapFileShapeExportTest, TheFarmMapReadByGdalInWgs84AndMga94)
{
    const MapModelFixture::TFarmMaps maps = MapModelFixture::BuildFarmMaps(2);
    TMap *farm = M->FindMapID(maps.Farm);
    ASSERT_NE(farm, nullptr);
    // A paddock across the zone boundary at 150 degrees east, stored anticlockwise as one part.
    TMapLayer *cross = farm->CreateLayer(farm->FindLayerGroup(QStringLiteral("Improvements")), QStringLiteral("Across"));
    // The first point, at 149.995, lies in zone 55 and the points at 150.005 in zone 56. A file
    // has one zone, so in the MGA94 pass the eastern points must be converted in zone 55 as well.
    TMapObject *square = Shape(cross, 1, {{149.995, -30.02}, {149.995, -30.03}, {150.005, -30.03}, {150.005, -30.02}});
    square->UpdateBounds();
    // The layers keep the order of the groups in the map. That order decides the ids in the
    // project file, while the directory listing below is sorted by name.
    QList<TMapLayer *> layers;
    for (TMapLayerGroup *g : farm->Groups())
        for (TMapLayer *l : g->Layers())
            layers << l;
    for (const TMapCoordSystem target : {mcWGS84, mcMGA94}) {
        const QString folder = Dir + (target == mcWGS84 ? QStringLiteral("/Wgs") : QStringLiteral("/Mga"));
        const int written = ExportShapeLayers(layers, folder, target, TShapeFilter{});
        // A file is named after the layer in lower case and the kind of its objects. A layer with
        // several kinds is split: Marks gives one file for its points and one for its labels.
        QStringList files = QDir(folder).entryList({QStringLiteral("*.shp")}, QDir::Files, QDir::Name);
        EXPECT_EQ(files, (QStringList{QStringLiteral("across_polygons.shp"), QStringLiteral("crops_polygons.shp"),
                                      QStringLiteral("fences_lines.shp"), QStringLiteral("marks_labels.shp"),
                                      QStringLiteral("marks_points.shp"),
                                      QStringLiteral("paddock boundaries_polygons.shp"),
                                      QStringLiteral("tanks_labels.shp")}));
        int records = 0;
        for (const QString &file : files) {
            const QString shp = folder + QLatin1Char('/') + file;
            ReadsCleanly(shp);
            const QJsonArray features = GeoJsonFeatures(shp);
            records += int(features.size());
            TMapLayer *layer = nullptr;
            // The underscore belongs to the comparison, so that a layer whose name is merely the
            // beginning of another's does not match that one's file.
            for (TMapLayer *l : layers)
                if (file.startsWith(l->Description().toLower() + QLatin1Char('_')))
                    layer = l;
            ASSERT_NE(layer, nullptr) << file.toStdString();
            const int type = file.contains(QLatin1String("_polygons")) ? 1 : file.contains(QLatin1String("_lines")) ? 2
                             : file.contains(QLatin1String("_points")) ? 3 : 6;
            QList<TMapObject *> objects;
            // The layer's objects of this kind, in layer order. Record i is compared with object i
            // below, so the export has to keep that order.
            for (TMapObject *o : layer->Objects())
                if (o->ObjectType == type)
                    objects << o;
            ASSERT_EQ(features.size(), objects.size()) << file.toStdString();
            // Every point of a file is in the zone of its first point.
            double zone = 0, x0 = 0, y0 = 0;
            // Called only for the zone it returns; x0 and y0 are not used. It must run before the
            // lambda below is called, since that reads the zone by reference.
            MapCoords::ConvertCoords(mcWGS84, objects[0]->Point(0)->GetX(), objects[0]->Point(0)->GetY(), 0, target,
                                     x0, y0, zone);
            const auto converted = [&](const TMapPoint *P) {
                double x = 0, y = 0;
                // In WGS84 the stored values are expected as they are. For the grid the zone is
                // given explicitly, so a point beyond the zone boundary is not moved into its own
                // zone.
                if (target == mcWGS84)
                    return std::pair{P->GetX(), P->GetY()};
                CoordConverter::TranslateCoords(mcWGS84, P->GetX(), P->GetY(), zone, target, x, y);
                return std::pair{x, y};
            };
            for (int i = 0; i < objects.size(); ++i) {
                const QJsonObject f = features[i].toObject();
                const QJsonObject g = f[QStringLiteral("geometry")].toObject();
                const QJsonObject props = f[QStringLiteral("properties")].toObject();
                TMapObject *o = objects[i];
                if (type == 3 || type == 6) {
                    const auto p = converted(o->Point(0));
                    EXPECT_TRUE(Same(g[QStringLiteral("coordinates")].toArray()[0].toDouble(), p.first));
                    EXPECT_TRUE(Same(g[QStringLiteral("coordinates")].toArray()[1].toDouble(), p.second));
                    // A label record carries its own text, a point record the text of the label
                    // linked through ExtraID. The lookup is used without a check, so each point of
                    // the farm map needs such a label.
                    const QString label = type == 6 ? o->GetText()
                                                    : farm->FindObjectID(o->ExtraID)->GetText();
                    EXPECT_EQ(props[QStringLiteral("LABEL")].toString(), label);
                    EXPECT_EQ(props[QStringLiteral("CALC_AREA")].toString(), QString());
                    continue;
                }
                if (type == 2) {
                    const QJsonArray line = g[QStringLiteral("coordinates")].toArray();
                    // A line with one part arrives as a flat list of points, which is what is
                    // compared here. A line with part breaks would arrive as a list of lists and
                    // not fit.
                    ASSERT_EQ(line.size(), o->PointCount());
                    for (int k = 0; k < line.size(); ++k) {
                        const auto p = converted(o->Point(k));
                        EXPECT_TRUE(Same(line[k][0].toDouble(), p.first)) << file.toStdString() << " " << k;
                        EXPECT_TRUE(Same(line[k][1].toDouble(), p.second)) << file.toStdString() << " " << k;
                    }
                    EXPECT_EQ(props[QStringLiteral("CALC_AREA")].toString(), QString());
                    continue;
                }
                // The area is a text with four decimals: an Area() of 25000 gives "2.5000". The
                // column must be a character field, because toString answers an empty string for a
                // JSON number.
                EXPECT_EQ(props[QStringLiteral("CALC_AREA")].toString(), QString::asprintf("%0.4f", o->Area() / 10000));
                // Each ring closed, shells clockwise, holes anticlockwise, every vertex the model's (converted).
                QJsonArray rings;
                // A Polygon holds its rings directly, a MultiPolygon holds polygons that hold
                // rings. Both are flattened into one list in the order read, so that ring r can be
                // compared with part r of the object.
                if (g[QStringLiteral("type")].toString() == QLatin1String("Polygon"))
                    rings = g[QStringLiteral("coordinates")].toArray();
                else
                    for (const QJsonValue &poly : g[QStringLiteral("coordinates")].toArray())
                        for (const QJsonValue &r : poly.toArray())
                            rings << r;
                const TFeature parts = Parts(o);
                ASSERT_EQ(rings.size(), parts.size()) << file.toStdString();
                // The index of the current ring's first point among all points of the object.
                // Parts yields bare coordinates while the conversion takes model points: with a
                // first part of 4 points, ring 1 starts at point 4.
                int next = 0;
                for (int r = 0; r < rings.size(); ++r) {
                    const QJsonArray ring = rings[r].toArray();
                    // The file repeats the first vertex at the end of a ring and the model does
                    // not store it, hence one more.
                    ASSERT_EQ(ring.size(), parts[r].size() + 1);
                    EXPECT_EQ(ring.first(), ring.last());
                    // In this farm map only the paddock objects at even positions have a hole, and
                    // it is their second ring.
                    const bool hole = file.startsWith(QLatin1String("paddock")) && i % 2 == 0 && r == 1;
                    // Signed gives twice the area, positive for an anticlockwise ring: the corners
                    // 0 0, 1 0, 1 1, 0 1 give 2. The Across square is stored anticlockwise, so it
                    // passes only if the export turned it round.
                    EXPECT_EQ(Signed(ring) > 0, hole) << file.toStdString() << " ring " << r;
                    QList<std::pair<double, double>> want, got;
                    for (int k = 0; k < parts[r].size(); ++k)
                        want << converted(o->Point(next + k));
                    // Stops one short of the end to leave out the repeated closing vertex.
                    for (int k = 0; k + 1 < ring.size(); ++k)
                        got << std::pair{ring[k][0].toDouble(), ring[k][1].toDouble()};
                    next += int(parts[r].size());
                    // The same ring, perhaps read the other way round from another start.
                    QList<std::pair<double, double>> reversed(want.rbegin(), want.rend());
                    bool same = false;
                    // Tries each start in both directions until one fits. For A B C D, s = 1
                    // compares B C D A and, from the reversed list, C B A D. The direction was
                    // already checked above, so accepting either here hides nothing.
                    for (int s = 0; s < want.size() && !same; ++s) {
                        QList<std::pair<double, double>> a = want.mid(s) + want.mid(0, s);
                        QList<std::pair<double, double>> b = reversed.mid(s) + reversed.mid(0, s);
                        same = Same(got, a) || Same(got, b);
                    }
                    EXPECT_TRUE(same) << file.toStdString() << " object " << i << " ring " << r << " got "
                                      << testing::PrintToString(got) << " want " << testing::PrintToString(want);
                }
            }
        }
        // The export returns the number of records over all files, not the number of files.
        EXPECT_EQ(written, records);
        // The project: one layer per file in the order written, its system, valid XML.
        const QString axl = folder + QStringLiteral("/VEKExport.AXL");
        QProcess xml;
        xml.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), axl});
        // If xmllint cannot be started this check is left out, and the text checks below still
        // run.
        if (xml.waitForStarted()) {
            ASSERT_TRUE(xml.waitForFinished());
            EXPECT_EQ(xml.exitCode(), 0) << xml.readAllStandardError().toStdString();
        }
        const QString text = QString::fromUtf8(Bytes(axl));
        // Ids count from 0 in the order written, so with seven files the last layer has id 6. The
        // line ends are part of the text looked for.
        EXPECT_TRUE(text.contains(QStringLiteral("\r\n<LAYER type=\"featureclass\" name=\"paddock boundaries_polygons\" "
                                                 "visible=\"true\" id=\"0\">\r\n")));
        EXPECT_TRUE(text.contains(QStringLiteral("<LAYER type=\"featureclass\" name=\"tanks_labels\" visible=\"true\" "
                                                 "id=\"6\">")));
        EXPECT_EQ(text.count(QStringLiteral("<LAYER ")), files.size());
        if (target == mcWGS84) {
            EXPECT_TRUE(text.contains(QStringLiteral("<FEATURECOORDSYS string= \"GCS_WGS_1984\" />\r\n")));
            EXPECT_TRUE(text.contains(QStringLiteral("<MAPUNITS units=\"decimal_degrees\"/>\r\n")));
        } else {
            EXPECT_TRUE(text.contains(QStringLiteral("<FILTERCOORDSYS string=\"GDA_1994_MGA_Zone_56\" />\r\n")));
            EXPECT_TRUE(text.contains(QStringLiteral("<MAPUNITS units=\"meters\"/>\r\n")));
        }
        EXPECT_TRUE(text.contains(QStringLiteral("<SHAPEWORKSPACE name=\"shp_ws-0\" directory=\"") + folder +
                                  QStringLiteral("\"/>\r\n")));
    }
}

// Runs three exports over one layer: the data export with its event, the prescription export and
// the interactive one. They differ in the objects they take and in the files they write.
TEST_F(MapFileShapeExportTest, TheProgramEntryPointsAndTheRestriction)
{
    TMap *map = NewMap();
    TMapLayer *layer = NewLayer(map, QStringLiteral("Paddocks"));
    TMapObject *inside = Shape(layer, 1, {{150.1, -30.1}, {150.2, -30.1}, {150.2, -30.2}});
    // Reaches from 150.5 to 151 and so crosses the eastern edge, 150.8, of the view used below. It
    // is the object that is partly shown.
    Shape(layer, 1, {{150.5, -30.1}, {151, -30.1}, {151, -30.2}});
    // Creates the point together with its label, which counts as an object of its own in the
    // export.
    TMapObject::CreatePoint(layer, 150.15, -30.15, 0, 255, QString(68, QLatin1Char('x')), 0, 10, fuFontFixed);
    for (TMapObject *o : layer->Objects())
        o->UpdateBounds();
    // The data export: polygons only, the event told of each, the extension replaced, no .dbf of ours.
    QStringList calls;
    // The modes are recorded as numbers, with a mark when an object is passed. Ignoring the first
    // polygon shows that it is still reported but not written.
    const auto event = [&calls, inside](TMapSHPDataMode Mode, TMapObject *Object, bool &Ignore) {
        calls << QString::number(int(Mode)) + (Object ? QStringLiteral(" object") : QString());
        Ignore = Object == inside;
    };
    EXPECT_TRUE(MapExportShapeFile(Dir + QStringLiteral("/data/Out.TXT"), layer, event));
    // The event is called without an object at the start (0) and at the end (3), and with mode 1
    // for each polygon. The point and its label are not reported.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("0"), QStringLiteral("1 object"), QStringLiteral("1 object"),
                                  QStringLiteral("3")}));
    EXPECT_TRUE(QFile::exists(Dir + QStringLiteral("/data/Out.shp")));
    EXPECT_TRUE(QFile::exists(Dir + QStringLiteral("/data/Out.shx")));
    EXPECT_FALSE(QFile::exists(Dir + QStringLiteral("/data/Out.dbf")));
    EXPECT_EQ(GeoJsonFeatures(Dir + QStringLiteral("/data/Out.shp")).size(), 1);
    // The prescription export: restricted to the view, partly shown objects included.
    EXPECT_TRUE(MapExportShapeFileForVRT(layer, Dir + QStringLiteral("/vrt"), {150, -30, 150.8, -30.5}));
    const QString vrt = Dir + QStringLiteral("/vrt/vrt_paddocks.shp");
    ReadsCleanly(vrt);
    // Both polygons are written, the second although it is cut by the edge of the view.
    EXPECT_EQ(GeoJsonFeatures(vrt).size(), 2);
    // The interactive passes with partly shown objects left out (a polygon, the point and its label); a label is
    // cut to 50 characters.
    TShapeFilter filter;
    // The rectangle in Visible is meant to count with Restrict set. Objects that are partly shown
    // are left out here because the filter is not told to include them.
    filter.Restrict = true;
    filter.Visible = {150, -30, 150.8, -30.5};
    // Three records: the first polygon, the point and its label. The polygon that crosses 150.8 is
    // not among them.
    EXPECT_EQ(ExportShapeLayers({layer}, Dir + QStringLiteral("/view"), mcWGS84, filter), 3);
    const QJsonArray points = GeoJsonFeatures(Dir + QStringLiteral("/view/paddocks_points.shp"));
    ASSERT_EQ(points.size(), 1);
    EXPECT_EQ(points[0][QStringLiteral("properties")][QStringLiteral("LABEL")].toString(), QString(50, QLatin1Char('x')));
    EXPECT_EQ(GeoJsonFeatures(Dir + QStringLiteral("/view/paddocks_polygons.shp")).size(), 1);
}

} // namespace

namespace {

// Compares the whole project file with a fixed text, so a change of order, spacing or line end in
// the writer shows up here.
TEST_F(MapFileShapeTest, TheProjectFileLineByLine)
{
    TMap *map = NewMap();
    TMapLayer *layer = NewLayer(map, QStringLiteral("Dams"));
    TMapObjectStyle style;
    // Colours keep red in the lowest byte: 0x0000FF is written as "255,0,0" and 0x00FF00 as
    // "0,255,0".
    style.stLineColor = 0x0000FF;
    style.stLineWidth = 2;
    style.stFillColor = 0x00FF00;
    // The eastern triangle comes first, so the envelope's minx of 150.25 has to come from the
    // second object and its maxx of 150.75 from the first. An envelope taken from one object would
    // fail.
    for (const double x : {150.5, 150.25}) {
        TMapObject *o = Shape(layer, 1, {{x, -30.5}, {x + 0.25, -30.5}, {x + 0.25, -30.75}});
        o->SetStyle(style);
        o->UpdateBounds();
    }
    // Lies north of both triangles, so the top of the envelope comes from this point. It keeps its
    // default style, which is why its colour and width are filled into the expected text from the
    // object.
    TMapObject *gate = Shape(layer, 3, {{150.5, -30.25}});
    gate->UpdateBounds();
    // The folder is given with a trailing slash, while the directory written to the project has
    // none.
    ExportShapeLayers({layer}, Dir + QStringLiteral("/axl/"), mcWGS84, TShapeFilter{});
    // The markers stand for the folder, the point's colour, its width and the northern edge of its
    // bounds. The colour text has markers of its own, which are filled before it is put into the
    // outer text.
    const QString golden = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<!--    Generated by VEK Hollowfen QA     -->\r\n"
        "<!--       Olvenmar Technologies         -->\r\n<!--       www.olvenmar.example          -->\r\n\r\n"
        "<ARCXML version=\"1.1\">\r\n  <CONFIG>\r\n    <ENVIRONMENT>\r\n"
        "      <LOCALE country=\"AU\" language=\"en\" variant=\"\" />\r\n"
        "      <UIFONT color=\"0,0,0\" name=\"SansSerif\" size=\"12\" style=\"regular\" />\r\n    </ENVIRONMENT>\r\n"
        "<MAP>\r\n    <PROPERTIES>\r\n"
        "<ENVELOPE minx=\"150.25\" miny=\"-30.75\" maxx=\"150.75\" maxy=\"%4\" name=\"Initial_Extent\" />\r\n"
        "<MAPUNITS units=\"decimal_degrees\"/>\r\n<FEATURECOORDSYS string= \"GCS_WGS_1984\" />\r\n"
        "<FILTERCOORDSYS string=\"GCS_WGS_1984\" />\r\n</PROPERTIES>\r\n<WORKSPACES>\r\n"
        "<SHAPEWORKSPACE name=\"shp_ws-0\" directory=\"%1/axl\"/>\r\n</WORKSPACES>\r\n"
        "<LAYER type=\"featureclass\" name=\"dams_polygons\" visible=\"true\" id=\"0\">\r\n"
        "<DATASET name=\"dams_polygons\" type=\"polygon\" workspace=\"shp_ws-0\" />\r\n<SIMPLERENDERER>\r\n"
        "<SIMPLEPOLYGONSYMBOL boundarytransparency=\"1.0\" filltransparency=\"1.0\"\r\n"
        " fillcolor=\"0,255,0\" boundarycolor=\"255,0,0\" boundarywidth=\"2\" boundarycaptype=\"round\" />\r\n"
        "</SIMPLERENDERER>\r\n</LAYER>\r\n"
        "<LAYER type=\"featureclass\" name=\"dams_points\" visible=\"true\" id=\"1\">\r\n"
        "<DATASET name=\"dams_points\" type=\"point\" workspace=\"shp_ws-0\" />\r\n<SIMPLERENDERER>\r\n"
        "<SIMPLEMARKERSYMBOL color=\"%2\" width=\"%3\" />\r\n</SIMPLERENDERER>\r\n</LAYER>\r\n"
        "</MAP>\r\n</CONFIG>\r\n</ARCXML>\r\n")
                               .arg(Dir)
                               .arg(QStringLiteral("%1,%2,%3")
                                        .arg(gate->Style().stFillColor & 0xFF)
                                        .arg((gate->Style().stFillColor >> 8) & 0xFF)
                                        .arg((gate->Style().stFillColor >> 16) & 0xFF))
                               .arg(gate->Style().stLineWidth)
                               // A point's bounds keep a pick border round it.
                               .arg(gate->BoundRect().North, 0, 'g', 15);
    EXPECT_EQ(QString::fromUtf8(Bytes(Dir + QStringLiteral("/axl/VEKExport.AXL"))).toStdString(), golden.toStdString());
    // The zone becomes part of the name for a grid with zones; the New Zealand Map Grid has none,
    // and its name does not show the 0 passed in.
    EXPECT_EQ(ProjectSystemName(mcAMG84, 55), QStringLiteral("AGD_1984_AMG_Zone_55"));
    EXPECT_EQ(ProjectSystemName(mcNZMG, 0), QStringLiteral("GD_1949_New_Zealand_Map_Grid"));
    EXPECT_EQ(ProjectSystemName(mcNZTM, 0), QString());
    // The returned text brings its own quotes, so the caller must not add any.
    EXPECT_EQ(ProjectUnits(mcNZMG), QStringLiteral("\"meters\""));
    EXPECT_EQ(ProjectUnits(mcNZTM), QStringLiteral("\"decimal_degrees\""));
}

} // namespace

namespace {

// The ".prj" texts: what the export writes is read back as the same system and zone, EPSG's names of those systems
// are read too, and any other system (or a zone out of range) is not taken, so the import asks.
TEST(MapShapeProjection, WrittenTextsReadBackAndOthersAreNotTaken)
{
    // These tests use no fixture, so they need neither a map nor GDAL's tools and are not skipped
    // when those are absent.
    const struct {
        TMapCoordSystem System;
        double Zone;
    } written[] = {{mcMGA94, 55}, {mcMGA94, 49}, {mcAMG84, 50}, {mcWGS84, 0}, {mcGDA94, 0}};
    for (const auto &w : written) {
        const QString text = ProjectionText(w.System, w.Zone);
        // Both outputs start with values that no case expects, so a reader that left one unset
        // would be noticed, also where the expected zone is 0.
        TMapCoordSystem system = mcNone;
        double zone = -1;
        ASSERT_TRUE(ReadProjectionText(text, system, zone)) << text.toStdString();
        EXPECT_EQ(system, w.System) << text.toStdString();
        EXPECT_EQ(zone, w.Zone) << text.toStdString();
    }
    // The central meridian follows from the zone as 6 times the zone less 183, which is 147 for
    // zone 55, and is written with a decimal.
    EXPECT_TRUE(ProjectionText(mcMGA94, 55).contains(QStringLiteral("PARAMETER[\"Central_Meridian\",147.0]")));
    EXPECT_TRUE(ProjectionText(mcMGA94, 0).isEmpty()) << "no zone, no name";
    EXPECT_TRUE(ProjectionText(mcNZMG, 0).isEmpty());

    // The first two rows show that spaces in a name and blanks before the text do not matter. Zone
    // 61 is refused although the rest of the name is known, and an empty text is refused like a
    // foreign system.
    const struct {
        const char *Text;
        bool Taken;
        TMapCoordSystem System;
        double Zone;
    } read[] = {
        {"PROJCS[\"GDA94 / MGA zone 56\",GEOGCS[\"GDA94\"]]", true, mcMGA94, 56},
        {"  GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\"]]", true, mcWGS84, 0},
        {"PROJCS[\"GDA_1994_MGA_Zone_61\",GEOGCS[\"GCS_GDA_1994\"]]", false, mcNone, 0},
        {"PROJCS[\"NZGD2000_New_Zealand_Transverse_Mercator_2000\",GEOGCS[\"GCS_NZGD_2000\"]]", false, mcNone, 0},
        {"GEOGCS[\"GCS_North_American_1983\"]", false, mcNone, 0},
        {"", false, mcNone, 0},
    };
    for (const auto &r : read) {
        TMapCoordSystem system = mcNone;
        double zone = 0;
        EXPECT_EQ(ReadProjectionText(QLatin1String(r.Text), system, zone), r.Taken) << r.Text;
        // The outputs are compared only when the text was taken. After a refusal nothing is
        // promised about them, so a caller has to go by the returned value.
        if (r.Taken) {
            EXPECT_EQ(system, r.System) << r.Text;
            EXPECT_EQ(zone, r.Zone) << r.Text;
        }
    }
}

} // namespace
