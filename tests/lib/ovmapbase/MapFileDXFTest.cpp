// Drawing exchange files: drawings written by ogr2ogr and hand-made release 12 drawings read into one layer per
// drawing layer and compared with what ogrinfo prints; the coordinate question and the conversion into the map's
// system; the per-line messages, the binary refusal and damaged files; and the program's own drawings read back by
// GDAL, vertex for vertex, and by the importer, under any decimal separator.

#include "lib/ovmapbase/MapFileDXF.h"
#include "lib/ovmapbase/CoordConverter.h"
#include "lib/ovmapbase/MapFontFill.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "tests/lib/ovmapbase/MapFileGdalFixture.h"

#include <QLocale>

using namespace MapFileGdal;
using namespace MapFileDXF;

namespace {

class MapFileDXFTest : public MapFileShapeExportTest {
protected:
    TMapLayerGroup *Import(const QString &File, TMapCoordSystem System = mcWGS84)
    {
        TMap *map = NewMap(System);
        TMapLayerGroup *group = map->CreateLayerGroup(QStringLiteral("drawing (DXF)"));
        Shown.clear();
        DoDXFImport(group, File, [this](TMapLayer *Layer) { Shown << Layer->Description(); });
        return group;
    }
    static QString Fixture(const char *Name) { return TestSupport::FixturePath(QStringLiteral("ovmap/") + QLatin1String(Name)); }
    // Layer names are unique among all layers: a name met before has its number, left out here.
    static QString Plain(const QString &Name)
    {
        static const QRegularExpression number(QStringLiteral(" \\(\\d+\\)$"));
        return QString(Name).remove(number);
    }
    static QStringList LayerNames(TMapLayerGroup *Group)
    {
        QStringList names;
        for (TMapLayer *l : Group->Layers())
            names << Plain(l->Description()) + QLatin1Char('=') + QString::number(l->Objects().Count());
        return names;
    }
    static TMapLayer *Layer(TMapLayerGroup *Group, const QString &Name)
    {
        for (TMapLayer *l : Group->Layers())
            if (Plain(l->Description()) == Name)
                return l;
        ADD_FAILURE() << Name.toStdString();
        return Group->Layers().GetLayer(0);
    }
    QStringList Shown;
};

TEST_F(MapFileDXFTest, DrawingsWrittenByGdalGiveOgrinfosVertices)
{
    const QString csv = Dir + QStringLiteral("/in.csv");
    Write(csv, "WKT,Layer\n\"LINESTRING (150.125 -30.25,150.5 -30.123456789,151 -31)\",FENCES\n"
               "\"LINESTRING (150 -30,150.25 -30.5)\",FENCES\n\"POINT (150.0625 -30.0625)\",GATES\n"
               "\"POINT (151.1 -31.2)\",GATES\n");
    const QString dxf = Dir + QStringLiteral("/gdal.dxf");
    Run(QStringLiteral("ogr2ogr"), {QStringLiteral("-f"), QStringLiteral("DXF"), dxf, csv, QStringLiteral("-oo"),
                                    QStringLiteral("GEOM_POSSIBLE_NAMES=WKT"), QStringLiteral("-oo"),
                                    QStringLiteral("KEEP_GEOM_COLUMNS=NO")});
    const QList<TFeature> want = OgrFeatures(dxf);
    ASSERT_EQ(want.size(), 4);
    M->SetFastAddNoUpdate(false);
    TMapLayerGroup *group = Import(dxf);
    EXPECT_FALSE(M->FastAdd());
    EXPECT_EQ(MapGlobal::CursorWaitCount(), 0);
    EXPECT_EQ(LayerNames(group), (QStringList{QStringLiteral("FENCES=2"), QStringLiteral("GATES=2")}));
    EXPECT_EQ(Shown, (QStringList{QStringLiteral("FENCES"), QStringLiteral("GATES")}));
    QList<TFeature> got;
    for (TMapLayer *l : group->Layers())
        for (TMapObject *o : l->Objects()) {
            EXPECT_EQ(o->ObjectType, l->Description() == QLatin1String("GATES") ? 3 : 2);
            EXPECT_TRUE(o->Flags() & ofModified);
            got << Parts(o);
        }
    EXPECT_EQ(got, want);
    EXPECT_TRUE(Hooks.Messages.isEmpty()) << Hooks.Messages.join(u'\n').toStdString();
}

TEST_F(MapFileDXFTest, ReleaseTwelveEntitiesColoursAndTexts)
{
    const QString file = Fixture("r12.dxf");
    // GDAL reads the entities it knows with the same vertices (REGION and SHAPE it does not read).
    const QList<TFeature> gdal = OgrFeatures(file);
    TMapLayerGroup *group = Import(file);
    EXPECT_EQ(LayerNames(group), (QStringList{QStringLiteral("FENCES=2"), QStringLiteral("PADDOCKS=3"),
                                              QStringLiteral("GATES=1"), QStringLiteral("NAMES=2")}));
    TMapLayer *fences = Layer(group, QStringLiteral("FENCES"));
    TMapLayer *paddocks = Layer(group, QStringLiteral("PADDOCKS"));
    TMapLayer *names = Layer(group, QStringLiteral("NAMES"));
    TMapObject *fence = fences->Objects().GetObject(0);
    // The header's placeholder point is dropped.
    EXPECT_EQ(Parts(fence), gdal.at(0));
    EXPECT_EQ(fence->ObjectType, 2);
    EXPECT_EQ(fence->Style().stLineColor, 0x0000FF);
    // The closed polyline is a polygon without fill; colour 256 (by layer) is grey; GDAL repeats the first point.
    TMapObject *closed = paddocks->Objects().GetObject(0);
    EXPECT_EQ(closed->ObjectType, 1);
    EXPECT_EQ(closed->Style().stFillStyle, mfClear);
    EXPECT_EQ(closed->Style().stLineColor, 0xC0C0C0);
    EXPECT_EQ(Parts(closed).first(), gdal.at(1).first().mid(0, 3));
    TMapObject *line = fences->Objects().GetObject(1);
    EXPECT_EQ(Parts(line), gdal.at(2));
    EXPECT_EQ(line->Style().stLineColor, 0xFF0000);
    TMapObject *gate = Layer(group, QStringLiteral("GATES"))->Objects().GetObject(0);
    EXPECT_EQ(gate->ObjectType, 3);
    EXPECT_EQ(Parts(gate), gdal.at(3));
    EXPECT_EQ(gate->Style().stLineColor, 0x00FF00);
    // REGION and SHAPE are polygons.
    EXPECT_EQ(paddocks->Objects().GetObject(1)->ObjectType, 1);
    EXPECT_EQ(Parts(paddocks->Objects().GetObject(2)),
              (TFeature{{{153, -33}, {153.5, -33}, {153.5, -33.5}}}));
    EXPECT_EQ(paddocks->Objects().GetObject(2)->Style().stLineColor, 0x00FFFF);
    // Texts: 12.7 high is 12 metres; 0.05 gives kilometre units and the layer's height.
    TMapObject *home = names->Objects().GetObject(0), *creek = names->Objects().GetObject(1);
    EXPECT_EQ(home->ObjectType, 6);
    EXPECT_EQ(home->GetText(), QStringLiteral("Home"));
    EXPECT_EQ(Parts(home), gdal.at(4));
    EXPECT_EQ(home->Style().stFontUnits, fuFontMetres);
    EXPECT_EQ(home->Style().stFontHeight, 12);
    EXPECT_EQ(creek->Style().stFontUnits, fuFontKilometres);
    EXPECT_EQ(creek->Style().stFontHeight, names->DefaultStyle.stFontHeight);
    // Circles, arcs, an entity without layer and one with unequal lists are skipped, silently.
    EXPECT_TRUE(Hooks.Messages.isEmpty());

    // A drawing held in its blocks: nothing in pass 1, the block's entities in pass 2.
    TMapLayerGroup *blocks = Import(Fixture("blocks.dxf"));
    EXPECT_EQ(LayerNames(blocks), QStringList{QStringLiteral("TREES=1")});
    EXPECT_EQ(blocks->Layers().GetLayer(0)->Objects().GetObject(0)->ObjectType, 1);
}

TEST_F(MapFileDXFTest, MetricDrawingsAskOnceAndLandInTheMapsSystem)
{
    QByteArray text = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    for (const char *xy : {"500000|6680000", "510000|6690000"})
        text += QByteArray("  0\r\nLWPOLYLINE\r\n  8\r\nROADS\r\n 10\r\n") + QByteArray(xy).split('|')[0] +
                "\r\n 20\r\n" + QByteArray(xy).split('|')[1] + "\r\n 10\r\n505000\r\n 20\r\n6685000\r\n";
    text += "  0\r\nTEXT\r\n  8\r\nNAMES\r\n  1\r\nGate\r\n 40\r\n20\r\n 10\r\n500000\r\n 20\r\n6680000\r\n";
    text += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    const QString file = Dir + QStringLiteral("/metric.dxf");
    Write(file, text);
    int asked = 0;
    MapShapeHooks().PickCoordSystem = [&](TMapCoordSystem &System, double &Zone) {
        ++asked;
        EXPECT_EQ(MapGlobal::CursorWaitCount(), 0);
        System = mcMGA94;
        Zone = 56;
        return true;
    };
    // On a WGS 84 map the points become degrees; the text's height is added to its Y before converting.
    TMapLayerGroup *wgs = Import(file);
    EXPECT_EQ(asked, 1);
    const TMapPoint *p = Layer(wgs, QStringLiteral("ROADS"))->Objects().GetObject(1)->Point(0);
    double e = 0, n = 0;
    ASSERT_TRUE(CoordConverter::TranslateCoords(mcWGS84, p->GetX(), p->GetY(), 56, mcMGA94, e, n));
    EXPECT_NEAR(e, 510000, 0.01);
    EXPECT_NEAR(n, 6690000, 0.01);
    const TMapPoint *gate = Layer(wgs, QStringLiteral("NAMES"))->Objects().GetObject(0)->Point(0);
    ASSERT_TRUE(CoordConverter::TranslateCoords(mcWGS84, gate->GetX(), gate->GetY(), 56, mcMGA94, e, n));
    EXPECT_NEAR(n, 6680020, 0.01);
    // On an MGA94 map the grid values are the map's: they stay (they are not read as degrees). Layer names are
    // unique among all layers.
    TMapLayerGroup *mga = Import(file, mcMGA94);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(LayerNames(mga), (QStringList{QStringLiteral("ROADS=2"), QStringLiteral("NAMES=1")}));
    EXPECT_EQ(mga->Layers().GetLayer(0)->Description(), QStringLiteral("ROADS (2)"));
    EXPECT_EQ(Parts(mga->Layers().GetLayer(0)->Objects().GetObject(0)),
              (TFeature{{{500000, 6680000}, {505000, 6685000}}}));

    // A cancelled question: the silent abort, with fast-add mode, the hourglass and the empty layer kept.
    MapShapeHooks().PickCoordSystem = [](TMapCoordSystem &, double &) { return false; };
    M->SetFastAddNoUpdate(false);
    TMap *map = NewMap();
    TMapLayerGroup *group = map->CreateLayerGroup(QStringLiteral("cancelled"));
    EXPECT_THROW(DoDXFImport(group, file, {}), EAbort);
    EXPECT_FALSE(M->FastAdd());
    EXPECT_EQ(MapGlobal::CursorWaitCount(), 0);
    // Only the first four entities are checked: a metric entity after four in degrees is taken as it is.
    QByteArray late = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    for (int i = 0; i < 5; ++i)
        late += "  0\r\nPOINT\r\n  8\r\nP\r\n 10\r\n" + QByteArray(i == 4 ? "500000" : "150") + "\r\n 20\r\n-30\r\n";
    late += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    Write(file, late);
    // Were it asked, the cancelled question would end the import; the metric point is kept as it is (and then
    // refused by the model as no position in degrees).
    EXPECT_EQ(LayerNames(Import(file)), QStringList{QStringLiteral("P=4")});
}

TEST_F(MapFileDXFTest, BadLinesBinaryAndDamagedFiles)
{
    const QString file = Dir + QStringLiteral("/bad.dxf");
    // A first line that is no code: its message, then the second line read as a code line.
    Write(file, "ABC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nPOINT\r\n  8\r\nP\r\n 10\r\n1.2.3\r\n 10\r\n150\r\n"
                " 20\r\n-30\r\n 62\r\nred\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    TMapLayerGroup *group = Import(file);
    EXPECT_EQ(Hooks.Messages,
              (QStringList{QStringLiteral("Non-numeric where group code expected at line 1"),
                           QStringLiteral("'1.2.3' is not a valid floating point value at line 11"),
                           QStringLiteral("'red' is not a valid integer value at line 17")}));
    EXPECT_EQ(LayerNames(group), QStringList{QStringLiteral("P=1")});

    // Windows-1252 texts and line ends of a lone CR.
    Hooks.Messages.clear();
    Write(file, "  0\rSECTION\r  2\rENTITIES\r  0\rTEXT\r  8\rN\xe4mes\r  1\rCaf\xe9 gate\r 40\r5\r"
                " 10\r150\r 20\r-30\r  0\rENDSEC\r  0\rEOF\r");
    TMapLayerGroup *texts = Import(file);
    EXPECT_EQ(LayerNames(texts), QStringList{QStringLiteral("N\u00e4mes=1")});
    EXPECT_EQ(texts->Layers().GetLayer(0)->Objects().GetObject(0)->GetText(), QStringLiteral("Caf\u00e9 gate"));
    EXPECT_TRUE(Hooks.Messages.isEmpty());
    // A text height past what the style holds (the fuzzer's find, fuzz/found/dxf) is the largest it holds; one that
    // is not a number is none.
    Write(file, "  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  8\nN\n  1\nHuge\n 40\n2.2e77\n 10\n150\n 20\n-30\n"
                "  0\nTEXT\n  8\nN\n  1\nNone\n 40\nnan\n 10\n150\n 20\n-30\n  0\nENDSEC\n");
    TMapLayer *heights = Import(file)->Layers().GetLayer(0);
    ASSERT_EQ(heights->Objects().Count(), 2);
    EXPECT_EQ(heights->Objects().GetObject(0)->Style().stFontUnits, fuFontMetres);
    EXPECT_EQ(heights->Objects().GetObject(0)->Style().stFontHeight, 2147483647);
    EXPECT_EQ(heights->Objects().GetObject(1)->Style().stFontUnits, fuFontKilometres);

    // A binary drawing: one message.
    Hooks.Messages.clear();
    Write(file, QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22) + QByteArray(200, '\x01'));
    EXPECT_TRUE(Import(file)->Layers().Count() == 0);
    EXPECT_EQ(Hooks.Messages, QStringList{BinaryDXFText});

    // Cut short, an odd last line, unequal lists, an unterminated polyline: what is whole comes, nothing hangs.
    const struct {
        const char *What;
        QByteArray Text;
        QStringList Layers;
    } cases[] = {
        {"cut in a value", "  0\nSECTION\n  2\nENTITIES\n  0\nPOINT\n  8\nP\n 10\n150\n 20\n-30\n  0\nPOINT\n  8\nP\n 10", {QStringLiteral("P=1")}},
        {"no ENDSEC", "  0\nSECTION\n  2\nENTITIES\n  0\nPOINT\n  8\nP\n 10\n150\n 20\n-30\n", {QStringLiteral("P=1")}},
        {"more X than Y", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\nL\n 10\n150\n 11\n151\n 20\n-30\n  0\nENDSEC\n", {}},
        {"vertices without end", "  0\nSECTION\n  2\nENTITIES\n  0\nPOLYLINE\n  8\nL\n  0\nVERTEX\n 10\n150\n 20\n-30\n  0\nVERTEX\n 10\n151\n 20\n-31\n", {QStringLiteral("L=1")}},
        {"empty", "", {}},
    };
    for (const auto &c : cases) {
        Write(file, c.Text);
        EXPECT_EQ(LayerNames(Import(file)), c.Layers) << c.What;
    }
    // A file that cannot be opened: the file helpers' error.
    EXPECT_TRUE(TestSupport::MessageOf([&] { Import(Dir + QStringLiteral("/missing.dxf")); })
                    .startsWith(QStringLiteral("Unable to open the file named ")));
}

TEST_F(MapFileDXFTest, ColourIndexesByNearestColour)
{
    const struct {
        TMapColor Colour;
        int Index;
    } cases[] = {{0x000000, 0}, {0x0000FF, 1}, {0x0000F0, 1}, {0xFF0000, 5}, {0x808080, 11},
                 {0x000040, 0}, {0xC0C0C0, 11}, {0xFFFFFF, 2}, {0x00FF40, 3}};
    for (const auto &c : cases)
        EXPECT_EQ(NearestColourIndex(c.Colour), c.Index) << std::hex << c.Colour;
    EXPECT_EQ(ColourOfIndex(12), 0xC0C0C0);
    EXPECT_EQ(ColourOfIndex(-1), 0xC0C0C0);
    EXPECT_EQ(ColourOfIndex(9), 0xFF00FF);
}

TEST_F(MapFileDXFTest, TheFarmMapReadByGdalInWgs84AndMga94)
{
    const MapModelFixture::TFarmMaps maps = MapModelFixture::BuildFarmMaps(2);
    TMap *farm = M->FindMapID(maps.Farm);
    ASSERT_NE(farm, nullptr);
    QList<TMapLayer *> layers;
    for (TMapLayerGroup *g : farm->Groups())
        for (TMapLayer *l : g->Layers())
            layers << l;
    // A layer holding nothing that can be exported gets no table entry but counts among the visible ones.
    TMapLayer *empty = farm->CreateLayer(farm->FindLayerGroup(QStringLiteral("Improvements")), QStringLiteral("Empty"));
    layers << empty;
    // Written with "." whatever the user's separator.
    SysUtils::FormatSettings().DecimalSeparator = QLatin1Char(',');
    QLocale::setDefault(QLocale(QLocale::German));
    for (const TMapCoordSystem target : {mcWGS84, mcMGA94}) {
        const QString file = Dir + (target == mcWGS84 ? QStringLiteral("/wgs.dxf") : QStringLiteral("/mga.dxf"));
        TDXFExport e;
        e.Layers = layers;
        e.VisibleLayerCount = int(layers.size()) + 2;
        e.From = mcWGS84;
        e.Target = target;
        e.Filter.Visible = {149.9, -29.9, 150.2, -30.2};
        const int written = WriteDXF(file, e);
        const QString text = QString::fromLatin1(Bytes(file));
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\r\n-?[0-9]+,[0-9]+\r\n"))));
        EXPECT_TRUE(text.contains(QStringLiteral("  0\r\nTABLE\r\n  2\r\nLAYER\r\n  70\r\n%1\r\n").arg(layers.size() + 2)))
            << "the visible layers are counted";
        EXPECT_EQ(text.count(QStringLiteral("\r\nLAYER\r\n  2\r\n")), layers.size() - 2) << "Aerial and Empty";
        EXPECT_TRUE(text.startsWith(QStringLiteral("  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1009\r\n")));
        ReadsCleanly(file);
        const QJsonArray features = GeoJsonFeatures(file);
        // The model's features as the file should hold them: one line string per part (closed ones repeat their
        // first point), a rectangle's four corners, a circle from its east point, texts moved down by their height.
        const auto conv = [&](double X, double Y) {
            double x = 0, y = 0, zone = 0;
            MapCoords::ConvertCoords(mcWGS84, X, Y, 0, target, x, y, zone);
            return std::pair{QString::asprintf("%.9f", x).toDouble(), QString::asprintf("%.9f", y).toDouble()};
        };
        struct TWant {
            QString Type, Text;
            TRing Points;
            bool Rectangle = false;
        };
        QList<TWant> want;
        int objects = 0;
        for (TMapLayer *l : layers)
            for (TMapObject *o : l->Objects()) {
                if (!(o->GetEditCaps() & ecCanExport) || o->PointCount() == 0)
                    continue;
                const int type = o->ObjectType;
                if (type == 1 || type == 2) {
                    for (TRing part : Parts(o)) {
                        for (auto &p : part)
                            p = conv(p.first, p.second);
                        if (type == 1)
                            part << part.first();
                        want << TWant{QStringLiteral("LineString"), {}, part};
                    }
                } else if (type == 11) {
                    const double x1 = o->Point(0)->GetX(), y1 = o->Point(0)->GetY(), x2 = o->Point(1)->GetX(),
                                 y2 = o->Point(1)->GetY();
                    want << TWant{QStringLiteral("LineString"), {},
                                  {conv(x1, y1), conv(x2, y1), conv(x2, y2), conv(x1, y2), conv(x1, y1)}, true};
                } else if (type == 3) {
                    want << TWant{QStringLiteral("Point"), {}, {conv(o->Point(0)->GetX(), o->Point(0)->GetY())}};
                } else if (type == 4) {
                    const auto a = conv(o->Point(0)->GetX(), o->Point(0)->GetY()),
                               b = conv(o->Point(1)->GetX(), o->Point(1)->GetY());
                    const double r = QString::asprintf("%.9f", std::fabs(b.first - a.first) / 2).toDouble();
                    const double cx = QString::asprintf("%.9f", (a.first + b.first) / 2).toDouble();
                    const double cy = QString::asprintf("%.9f", (a.second + b.second) / 2).toDouble();
                    want << TWant{QStringLiteral("LineString"), {}, {{cx + r, cy}}};
                } else if (type == 5 || type == 6) {
                    const double h = GetFontHeight(o->Style(), target);
                    double x = 0, y = 0, zone = 0;
                    MapCoords::ConvertCoords(mcWGS84, o->Point(0)->GetX(), o->Point(0)->GetY(), 0, target, x, y, zone);
                    want << TWant{QStringLiteral("Point"), type == 5 ? QStringLiteral("*") : o->GetText(),
                                  {{QString::asprintf("%.9f", x).toDouble(), QString::asprintf("%.9f", y - h).toDouble()}}};
                } else {
                    continue;
                }
                ++objects;
            }
        EXPECT_EQ(written, objects);
        ASSERT_EQ(features.size(), want.size());
        int rectangles = 0;
        for (int i = 0; i < want.size(); ++i) {
            const QJsonObject g = features[i].toObject()[QStringLiteral("geometry")].toObject();
            EXPECT_EQ(g[QStringLiteral("type")].toString(), want[i].Type) << i;
            TRing got;
            const QJsonArray c = g[QStringLiteral("coordinates")].toArray();
            if (want[i].Type == QLatin1String("Point"))
                got << std::pair{c[0].toDouble(), c[1].toDouble()};
            else
                for (const QJsonValue v : c)
                    got << std::pair{v[0].toDouble(), v[1].toDouble()};
            if (want[i].Points.size() == 1 && got.size() > 1) {
                // A circle, as GDAL draws it from its centre and radius: its first point is the east one.
                EXPECT_NEAR(got[0].first, want[i].Points[0].first, 1e-6) << i;
                EXPECT_EQ(got[0].second, want[i].Points[0].second) << i;
                continue;
            }
            EXPECT_TRUE(Same(got, want[i].Points)) << i << " of " << (target == mcWGS84 ? "WGS 84" : "MGA94") << ": "
                                                   << QJsonDocument(g).toJson(QJsonDocument::Compact).toStdString()
                                                   << " " << want[i].Points.value(0).first << " "
                                                   << want[i].Points.value(0).second;
            rectangles += want[i].Rectangle && got.size() == 5 && got[0].second == got[1].second &&
                          got[1].first == got[2].first && got[0] != got[2];
            if (!want[i].Text.isEmpty()) {
                EXPECT_EQ(features[i].toObject()[QStringLiteral("properties")].toObject()[QStringLiteral("Text")].toString(),
                          want[i].Text);
            }
        }
        if (target != mcWGS84)
            continue;
        // Rectangles with their four corners, on the axes of the view's system.
        EXPECT_EQ(rectangles, 2);
        // Read back by the importer: the same layers and objects (circles are not read).
        SysUtils::FormatSettings().DecimalSeparator = QLatin1Char('.');
        TMapLayerGroup *back = Import(file);
        SysUtils::FormatSettings().DecimalSeparator = QLatin1Char(',');
        int read = 0;
        for (TMapLayer *l : back->Layers())
            read += l->Objects().Count();
        int circles = 0, multipart = 0;
        for (TMapLayer *l : layers)
            for (TMapObject *o : l->Objects()) {
                circles += o->ObjectType == 4;
                multipart += (o->GetEditCaps() & ecCanExport) && o->ObjectType <= 2 && o->GetIsMultiPart();
            }
        EXPECT_EQ(read, objects - circles + multipart);
        EXPECT_EQ(Parts(Layer(back, QStringLiteral("Fences"))->Objects().GetObject(0)),
                  (TFeature{{conv(150, -29.9995), conv(150.009, -29.9995)}}));
    }
    QLocale::setDefault(QLocale::c());
    TestSupport::PinFormatSettings();
}

} // namespace
