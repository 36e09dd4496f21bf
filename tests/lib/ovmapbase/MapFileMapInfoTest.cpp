// MapInfo interchange files read into a layer: files written by ogr2ogr compared vertex for vertex with what
// ogrinfo prints, hand-made statements GDAL does not write (rectangles, ellipses, texts, fonts), the styles by
// meaning, the coordinate rule of the first coordinate with its question, line ends of every kind read without
// touching the file, and lines that cannot be read abandoned alone.

#include "lib/ovmapbase/MapFileMapInfo.h"
#include "lib/ovmapbase/CoordConverter.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "tests/lib/ovmapbase/MapFileGdalFixture.h"

using namespace MapFileGdal;
using MapFileMapInfo::DoMapInfoImport;

namespace {

class MapFileMapInfoTest : public MapFileShapeTest {
protected:
    // The layer of a new map in System holding the file's objects.
    TMapLayer *Import(const QByteArray &Text, TMapCoordSystem System = mcWGS84, const QString &Name = QStringLiteral("in.mif"))
    {
        const QString file = Dir + QLatin1Char('/') + Name;
        Write(file, Text);
        TMap *map = NewMap(System);
        TMapLayer *layer = NewLayer(map, Name);
        DoMapInfoImport(map, layer, file);
        return layer;
    }
    static QString Summary(TMapLayer *Layer)
    {
        QStringList s;
        for (TMapObject *o : Layer->Objects()) {
            QStringList points;
            for (const TMapPoint *p : o->Points())
                points << QString::number(p->GetX(), 'g', 15) + QLatin1Char(' ') + QString::number(p->GetY(), 'g', 15);
            s << QString::number(o->ObjectType) + QLatin1Char(':') + points.join(QLatin1Char(',')) +
                     (o->ObjectType == 6 ? QLatin1Char('=') + o->GetText() : QString());
        }
        return s.join(QLatin1Char(';'));
    }
};

TEST_F(MapFileMapInfoTest, FilesWrittenByGdalGiveOgrinfosVertices)
{
    const QString csv = Dir + QStringLiteral("/in.csv");
    Write(csv, "WKT,NAME\n\"POINT (150.125 -30.25)\",a\n"
               "\"LINESTRING (150.125 -30.25,150.5 -30.123456789,151 -31)\",b\n"
               "\"MULTILINESTRING ((150 -30,150.25 -30.5),(151 -31,151.5 -31.5,152 -32))\",c\n"
               "\"POLYGON ((150 -30,151 -30,151 -31,150 -31,150 -30),(150.25 -30.25,150.5 -30.25,150.5 -30.5,150.25 "
               "-30.25))\",d\n");
    const QString mif = Dir + QStringLiteral("/gdal.mif");
    Run(QStringLiteral("ogr2ogr"), {QStringLiteral("-f"), QStringLiteral("MapInfo File"), QStringLiteral("-dsco"),
                                    QStringLiteral("FORMAT=MIF"), mif, csv, QStringLiteral("-oo"),
                                    QStringLiteral("GEOM_POSSIBLE_NAMES=WKT"), QStringLiteral("-oo"),
                                    QStringLiteral("KEEP_GEOM_COLUMNS=NO")});
    const QList<TFeature> features = OgrFeatures(mif);
    ASSERT_EQ(features.size(), 4);
    const QByteArray before = Bytes(mif);
    // GDAL writes line feeds alone.
    ASSERT_FALSE(before.contains('\r'));
    TMap *map = NewMap();
    TMapLayer *layer = NewLayer(map, QStringLiteral("gdal"));
    M->SetFastAddNoUpdate(false);
    DoMapInfoImport(map, layer, mif);
    EXPECT_FALSE(M->FastAdd());
    EXPECT_EQ(MapGlobal::CursorWaitCount(), 0);
    // The file is read as it is, never rewritten.
    EXPECT_EQ(Bytes(mif), before);
    EXPECT_FALSE(QFile::exists(Dir + QStringLiteral("/gdal.$$$")));

    // One object per polygon of a region and per section of a polyline, every point as the file gives it.
    QList<TFeature> want;
    for (const TFeature &f : features)
        for (TRing r : f)
            want << TFeature{r};
    ASSERT_EQ(want.size(), 6);
    QList<TFeature> got;
    QList<int> types;
    EXPECT_TRUE(layer->Flags() & lfModified);
    for (TMapObject *o : layer->Objects()) {
        EXPECT_TRUE(o->Flags() & ofModified);
        got << Parts(o);
        types << o->ObjectType;
    }
    EXPECT_EQ(types, (QList<int>{3, 2, 2, 2, 1, 1}));
    EXPECT_EQ(got, want);
    // GDAL's pens are solid and its brush (pattern 1) none.
    EXPECT_EQ(layer->Objects().GetObject(1)->Style().stLineStyle, 0);
    EXPECT_EQ(layer->Objects().GetObject(5)->Style().stFillStyle, mfClear);
}

TEST_F(MapFileMapInfoTest, StatementsAndStylesOfWholeStatements)
{
    TMapLayer *layer = Import("Version 300\r\nColumns 1\r\n  Name Char(10)\r\nDATA\r\n"
                              "Region 2\r\n  3\r\n150 -30\r\n150.5 -30\r\n150.5 -30.5\r\n  3\r\n151 -31\r\n151.5 -31\r\n151.5 -31.5\r\n"
                              "    Pen (1,2,255)\r\n    Brush (2,16711680,0)\r\n"
                              "Pline Multiple 2\r\n  3\r\n150 -30\r\n150.1 -30\r\n150.2 -30\r\n  4\r\n151 -31\r\n151.1 -31\r\n"
                              "151.2 -31\r\n151.3 -31\r\n    Pen (3,5,65280)\r\n"
                              "Pline\r\n2\r\n150 -30\r\n150.25 -30\r\n"
                              "Rect 150 -30 150.5 -30.25\r\n    Brush (5,255)\r\n"
                              "Roundrect 150 -30 150.5 -30.25\r\n  0.1\r\n    Brush (1,0,0)\r\n"
                              "Ellipse 150 -30 150.5 -30.25\r\n    Brush (9,65280,0)\r\n"
                              "Line 150 -30 150.5 -30.5\r\n    Pen (0,1,0)\r\n"
                              "Point 150.125 -30.125\r\n    Symbol (35,0,12)\r\n"
                              "Text\r\n  \"North gate\"\r\n  150.25 -30.5 150.5 -30.25\r\n"
                              "    Font (\"Times New Roman\",3,20,16711680)\r\n"
                              "Text \"Dam\r\n  150 -30 150.125 -30.125\r\n    Font (\"Arial\",4,6,0)\r\n"
                              "Text\r\n  no quote here\r\n  150 -30 150.125 -30.125\r\n");
    EXPECT_EQ(Summary(layer),
              QStringLiteral("1:150 -30,150.5 -30,150.5 -30.5;1:151 -31,151.5 -31,151.5 -31.5;"
                             "2:150 -30,150.1 -30,150.2 -30;2:151 -31,151.1 -31,151.2 -31,151.3 -31;"
                             "2:150 -30,150.25 -30;11:150 -30,150.5 -30.25;11:150 -30,150.5 -30.25;"
                             "4:150 -30,150.5 -30.25;2:150 -30,150.5 -30.5;3:150.125 -30.125;"
                             "6:150.25 -30.25=North gate;6:150 -29.875=Dam"));
    const auto style = [&](int I) { return layer->Objects().GetObject(I)->Style(); };
    TMapObjectStyle defaults;
    InitStyle(defaults);
    // Both polygons of the region: width 1, solid, a blue line, solid red fill.
    for (int i : {0, 1}) {
        EXPECT_EQ(style(i).stLineWidth, 1);
        EXPECT_EQ(style(i).stLineStyle, 0);
        EXPECT_EQ(style(i).stLineColor, 0xFF0000);
        EXPECT_EQ(style(i).stFillStyle, mfSolid);
        EXPECT_EQ(style(i).stFillColor, 0x0000FF);
    }
    // Both sections: a broken green line of width 3.
    for (int i : {2, 3}) {
        EXPECT_EQ(style(i).stLineWidth, 3);
        EXPECT_EQ(style(i).stLineStyle, 1);
        EXPECT_EQ(style(i).stLineColor, 0x00FF00);
    }
    // Each statement starts from the defaults.
    EXPECT_EQ(style(4), defaults);
    // A brush of two values changes nothing; pattern 1 is no fill; an unknown pattern is solid.
    EXPECT_EQ(style(5), defaults);
    EXPECT_EQ(style(6).stFillStyle, mfClear);
    EXPECT_EQ(style(7).stFillStyle, mfSolid);
    EXPECT_EQ(style(7).stFillColor, 0x00FF00);
    // Pen pattern 1 is no line; width 0 keeps the width.
    EXPECT_EQ(style(8).stLineStyle, 5);
    EXPECT_EQ(style(8).stLineWidth, defaults.stLineWidth);
    // Fonts: bold and italic, 20 x 1.5 = 30 metres, blue; underlined, 6 x 1.5 below 10: 12 fixed.
    EXPECT_EQ(style(10).stFontStyle, fsBold | fsItalic);
    EXPECT_EQ(style(10).stFontHeight, 30);
    EXPECT_EQ(style(10).stFontUnits, fuFontMetres);
    EXPECT_EQ(style(10).stFontColor, 0x0000FF);
    EXPECT_EQ(style(11).stFontStyle, fsUnderline);
    EXPECT_EQ(style(11).stFontHeight, 12);
    EXPECT_EQ(style(11).stFontUnits, fuFontFixed);

    EXPECT_EQ(MapFileMapInfo::StatementTokens(QStringLiteral("Font (\"Times New Roman\",3, 20,16711680)")),
              (QStringList{QStringLiteral("font"), QStringLiteral("times new roman"), QStringLiteral("3"),
                           QStringLiteral("20"), QStringLiteral("16711680")}));
}

TEST_F(MapFileMapInfoTest, TheFirstCoordinateDecidesTheSystem)
{
    int asked = 0;
    MapShapeHooks().PickCoordSystem = [&](TMapCoordSystem &System, double &Zone) {
        ++asked;
        System = mcMGA94;
        Zone = 56;
        return true;
    };
    // Degrees: no question.
    TMapLayer *degrees = Import("Data\nPoint 175 -30\nPoint 176 -31\n");
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Summary(degrees), QStringLiteral("3:175 -30;3:176 -31"));
    // Metres: asked once, every point converted.
    TMapLayer *metres = Import("Data\nPoint 500000 6680000\nPoint 510000 6690000\n");
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(metres->Objects().Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const TMapPoint *p = metres->Objects().GetObject(i)->Point(0);
        double e = 0, n = 0;
        ASSERT_TRUE(CoordConverter::TranslateCoords(mcWGS84, p->GetX(), p->GetY(), 56, mcMGA94, e, n));
        EXPECT_NEAR(e, i == 0 ? 500000 : 510000, 0.01);
        EXPECT_NEAR(n, i == 0 ? 6680000 : 6690000, 0.01);
    }
    // On an MGA94 map the answered system is the map's: the values stay.
    TMapLayer *grid = Import("Data\nLine 500000 6680000 510000 6690000\n", mcMGA94);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Summary(grid), QStringLiteral("2:500000 6680000,510000 6690000"));
    // 200 cannot be placed: that object is skipped and the next coordinate decides.
    TMapLayer *skipped = Import("Data\nPoint 200 -30\nPoint 150 -30\nPoint 151 -31\n");
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Summary(skipped), QStringLiteral("3:150 -30;3:151 -31"));
    // Degrees on an MGA94 map are converted into it.
    TMapLayer *into = Import("Data\nPoint 153 -30\n", mcMGA94);
    ASSERT_EQ(into->Objects().Count(), 1);
    EXPECT_NEAR(into->Objects().GetObject(0)->Point(0)->GetX(), 500000, 0.01);

    // A cancelled question ends the import silently, with fast-add mode, the hourglass and the objects read kept.
    MapShapeHooks().PickCoordSystem = [](TMapCoordSystem &, double &) { return false; };
    M->SetFastAddNoUpdate(false);
    TMap *map = NewMap();
    TMapLayer *layer = NewLayer(map, QStringLiteral("cancelled"));
    const QString file = Dir + QStringLiteral("/cancel.mif");
    Write(file, "Data\nPoint 150 -30\n");
    DoMapInfoImport(map, layer, file);
    ASSERT_EQ(layer->Objects().Count(), 1);
    TMapLayer *cancelled = NewLayer(map, QStringLiteral("cancelled2"));
    Write(file, "Data\r\nRegion 1\r\n 2\r\n500000 6680000\r\n");
    EXPECT_THROW(DoMapInfoImport(map, cancelled, file), EAbort);
    EXPECT_FALSE(M->FastAdd());
    EXPECT_EQ(MapGlobal::CursorWaitCount(), 0);
    EXPECT_EQ(cancelled->Objects().Count(), 0);
}

TEST_F(MapFileMapInfoTest, CountsAndColoursPastTheirRangeAbandonTheirLine)
{
    // The fuzzer's finds (fuzz/found/mif): a region's polygon count, a section's point count, a colour and a font
    // height no whole number holds; each statement is abandoned, the points after them read as statements.
    TMapLayer *layer = Import(TestSupport::FileBytes(TestSupport::SourcePath(
        QStringLiteral("tests/lib/ovmapbase/fuzz/found/mif/counts-and-colours-past-int"))) + "Point 150 -31\n");
    EXPECT_EQ(Summary(layer), QStringLiteral("3:150 -31"));
    TMapObjectStyle defaults;
    InitStyle(defaults);
    EXPECT_EQ(layer->Objects().GetObject(0)->Style().stFillColor, defaults.stFillColor);
    EXPECT_EQ(layer->Objects().GetObject(0)->Style().stLineColor, defaults.stLineColor);
    // A count above the lines left reads the lines there are.
    EXPECT_EQ(Summary(Import("Data\nPline\n2147483647\n150 -30\n150.5 -30\n")), QStringLiteral("2:150 -30,150.5 -30"));
}

TEST_F(MapFileMapInfoTest, LineEndsMissingDataAndBadLines)
{
    // Every kind of line end, the file left as it was.
    for (const char *end : {"\n", "\r\n", "\r"}) {
        QByteArray text = "Version 300\nData\nPline 3\n150 -30\n150.5 -30\n151 -30.5\nPoint 150 -31\n";
        text.replace("\n", end);
        const QString file = Dir + QStringLiteral("/ends.mif");
        TMapLayer *layer = Import(text, mcWGS84, QStringLiteral("ends.mif"));
        EXPECT_EQ(Summary(layer), QStringLiteral("2:150 -30,150.5 -30,151 -30.5;3:150 -31")) << end;
        EXPECT_EQ(Bytes(file), text);
    }
    // Without a Data line.
    TMap *map = NewMap();
    const QString none = Dir + QStringLiteral("/none.mif");
    Write(none, "Version 300\nColumns 0\n");
    EXPECT_EQ(TestSupport::MessageOf([&] { DoMapInfoImport(map, NewLayer(map), none); }),
              QStringLiteral("No data found in file"));
    // A number that does not convert abandons its line only; a wrong token count makes nothing; an unknown
    // statement is ignored.
    TMapLayer *bad = Import("Data\nPoint 15x -30\nPoint 150 -30\nLine 150 -30 151\nRegion 1\n  3\n150 -30\n"
                            "150.5 -3o\n150.5 -30.5\n151 -31\nDelete this\nPoint 151 -31\n");
    EXPECT_EQ(Summary(bad), QStringLiteral("3:150 -30;3:151 -31"));
    // A file that cannot be read: the message, nothing raised.
    Hooks.Messages.clear();
    DoMapInfoImport(map, NewLayer(map, QStringLiteral("missing")), Dir + QStringLiteral("/missing.mif"));
    ASSERT_EQ(Hooks.Messages.size(), 1);
    EXPECT_TRUE(Hooks.Messages.first().startsWith(QStringLiteral("File error .. "))) << Hooks.Messages.first().toStdString();
    // Without a map nothing happens.
    EXPECT_NO_THROW(DoMapInfoImport(nullptr, nullptr, none));
}

} // namespace
