// Standard layers, names, thinning, bitmaps and the view exported as a registered image.

#include "lib/ovmap/MapLayerUtil.h"
#include "tests/lib/ovmap/MapViewFixture.h"

#include <QFile>

using namespace MapViewFixture;
using namespace MapUtil;

namespace {

using MapLayerUtil = MapModel;
using MapViewExport = MapViewTest;

// The names come in list order, which is drawing order with the bottom layer first.
QStringList LayerNames(const TMapLayerGroup *Group)
{
    QStringList names;
    for (const TMapLayer *layer : Group->Layers())
        names << layer->Description();
    return names;
}

// The suite is reported under the alias MapLayerUtil, while the fixture that runs is MapModel.
TEST_F(MapLayerUtil, StandardLayersUniqueNamesAndTheAerialPhotoLayer)
{
    TMap *map = NewMap();
    // The name differs from the standard one in case and by a trailing blank. It must still be
    // recognised, or a second group would be made and the count below would be 2.
    TMapLayerGroup *group = map->CreateLayerGroup(QStringLiteral("standard farm layers "));
    group->CreateLayer(QStringLiteral("Farm"));
    group->CreateLayer(QStringLiteral("Symbols"));
    TMapLayer *print = PrepareFarmMapLayers(map);
    EXPECT_EQ(print->Description(), QStringLiteral("Print Areas"));
    EXPECT_EQ(map->Groups().Count(), 1);
    QStringList expected{"Farm", "Symbols"};
    // Layers already there keep their places, and the missing ones follow in the order of the
    // standard list.
    for (const QString &name : StandardFarmLayers())
        if (!expected.contains(name))
            expected << name;
    EXPECT_EQ(Joined(LayerNames(group)), Joined(expected));
    EXPECT_EQ(PrepareFarmMapLayers(map), print) << "a second call adds nothing";
    // The expected names come from StandardFarmLayers() itself and would follow any change to it.
    // The fixed number pins the total.
    EXPECT_EQ(group->Layers().Count(), 16);

    NewLayer(map, QStringLiteral("Paddocks (2)"));
    // "(2)" is taken, so the next number is used. A name that is still free, such as "Tracks",
    // comes back unchanged.
    EXPECT_EQ(GetUniqueLayerName(QStringLiteral("Paddocks")), QStringLiteral("Paddocks (3)"));
    EXPECT_EQ(GetUniqueLayerName(QStringLiteral("Tracks")), QStringLiteral("Tracks"));

    TMap *other = NewMap();
    TMapLayerGroup *own = other->CreateLayerGroup(StandardFarmLayersGroup);
    own->CreateLayer(QStringLiteral("A"));
    own->CreateLayer(QStringLiteral("B"));
    TMapLayer *aerial = own->CreateLayer(AerialPhotosLayer);
    EXPECT_EQ(MakeAerialPhotoLayer(other), aerial);
    // The existing layer was on top and is moved to the front of the list, so it is drawn first. A
    // photo drawn later would cover the layers A and B.
    EXPECT_EQ(Joined(LayerNames(own)), "Aerial Photos|A|B");
    TMap *bare = NewMap();
    TMapLayer *made = MakeAerialPhotoLayer(bare);
    EXPECT_EQ(made->Group()->Description(), StandardFarmLayersGroup);
}

TEST_F(MapLayerUtil, FileSafeLayerNames)
{
    EXPECT_EQ(LayerNameToFileName(QStringLiteral("Roads/Tracks: 2004")), QStringLiteral("Roads_Tracks_ 2004"));
    // The blanks at both ends are dropped, and each character that file names can't hold becomes
    // one underscore. Blanks inside a name stay, as in the line above.
    EXPECT_EQ(LayerNameToFileName(QStringLiteral(" a\\b*c?d\"e<f>g|h ")), QStringLiteral("a_b_c_d_e_f_g_h"));
    EXPECT_EQ(LayerNameToFileName(QString(300, QLatin1Char('x'))).size(), 200);
    const QString unnamed = LayerNameToFileName(QString());
    ASSERT_TRUE(unnamed.startsWith(QStringLiteral("Unnamed-")));
    bool number = false;
    // Eight is the length of "Unnamed-". The number is not fixed, so just its range is checked.
    const int n = unnamed.mid(8).toInt(&number);
    EXPECT_TRUE(number && n >= 0 && n <= 32776) << unnamed.toStdString();
}

TEST_F(MapLayerUtil, ThinningObjectsAndLayers)
{
    TMapLayer *layer = NewLayer(NewMap());
    const auto line = [&] {
        auto *object = new TMapObject(layer, 2);
        // Ten points from 150.000 to 150.009 in steps of 0.001, so a point's X tells its original
        // position.
        for (int i = 0; i < 10; ++i)
            TMapPoint::Create(object, 150 + i * 0.001, -30, 0);
        return object;
    };
    TMapObject *half = line();
    EXPECT_EQ(SubSampleObject(half, 50), 5);
    ASSERT_EQ(half->PointCount(), 5);
    EXPECT_NEAR(half->Point(0)->GetX(), 150.001, 1e-9) << "positions 0, 2, 4, 6, 8 went";
    struct Case {
        double Percent;
        int Removed;
        int Left; // -1: the object was freed
    };
    // The results fit a step of 100 / (100 - Percent), with the points at its multiples removed.
    // 90 gives a step of 10 and takes position 0 alone. 20 gives 1.25, cut to 1, so all ten points
    // go and the object with them. 100 and 150 give no usable step and remove nothing.
    for (const Case c : {Case{100, 0, 10}, Case{90, 1, 9}, Case{20, 10, -1}, Case{150, 0, 10}}) {
        TMapObject *object = line();
        // Counted after the object was added, so a freed object shows as one less. The pointer
        // must not be touched in that case, which is why the layer is asked instead.
        const int before = layer->Objects().Count();
        EXPECT_EQ(SubSampleObject(object, c.Percent), c.Removed) << c.Percent;
        if (c.Left < 0)
            EXPECT_EQ(layer->Objects().Count(), before - 1) << c.Percent;
        else
            EXPECT_EQ(object->PointCount(), c.Left) << c.Percent;
    }
    TMapObject *gate = Shape(layer, 3, {{150, -30}});
    // A step of 2 would take position 0, the object's sole point. Such an object is left whole.
    EXPECT_EQ(SubSampleObject(gate, 50), 0);

    TMapLayer *points = NewLayer(NewMap(), QStringLiteral("Gates"));
    for (int i = 0; i < 10; ++i)
        Shape(points, 3, {{150 + i * 0.001, -30}});
    EXPECT_EQ(SubSampleLayer(points, 100), 0);
    EXPECT_EQ(SubSampleLayer(points, -50), 0) << "a step below 1 takes nothing";
    // On a layer the same rule removes whole objects instead of points: 0, 2, 4, 6 and 8 go, and
    // the one at 150.001 becomes the first.
    EXPECT_EQ(SubSampleLayer(points, 50), 5);
    ASSERT_EQ(points->Objects().Count(), 5);
    EXPECT_NEAR(points->Objects().GetObject(0)->Point(0)->GetX(), 150.001, 1e-9);
    // 5 points at 75 %: a step of 4 takes positions 0 and 4.
    EXPECT_EQ(SubSampleLayer(points, 75), 2);
    EXPECT_EQ(points->Objects().Count(), 3);
}

TEST_F(MapLayerUtil, BitmapsOnDiskAndRepaletting)
{
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(qRgb(200, 40, 40));
    for (const char *name : {"/pic.jpg", "/pic.bmp", "/pic.JPG"}) {
        const QString file = Dir + QLatin1String(name);
        SaveBitmap(file, picture);
        QImage back;
        LoadBitmap(file, back);
        EXPECT_EQ(back.size(), picture.size()) << name;
        // JPEG is lossy, so the red value may be off by a little.
        EXPECT_LT(std::abs(qRed(back.pixel(3, 3)) - 200), 8) << name;
    }
    EXPECT_TRUE(QFile(Dir + QStringLiteral("/pic.bmp")).open(QIODevice::ReadOnly));
    // BMP files begin with these two bytes, so the extension really chose the format.
    EXPECT_TRUE(TestSupport::FileBytes(Dir + QStringLiteral("/pic.bmp")).startsWith("BM"));
    QImage none;
    EXPECT_EQ(TestSupport::MessageOf([&] { LoadBitmap(Dir + QStringLiteral("/gone.bmp"), none); }),
              QStringLiteral("File \"%1/gone.bmp\" not found - unable to load your image.").arg(Dir));

    QImage indexed(4, 2, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    indexed.fill(1);
    QImage target;
    TLogPalette two{0x0300, 2, {{10, 20, 30, 0}, {40, 50, 60, 0}}};
    // The pixels keep their indexes and just the colour table is replaced: index 1 was white and
    // now reads 40, 50, 60.
    Change256ColorBitmapPalette(indexed, target, &two);
    ASSERT_FALSE(target.isNull());
    EXPECT_EQ(target.pixel(0, 0), qRgb(40, 50, 60));
    EXPECT_EQ(target.pixelIndex(3, 1), 1);
    Change256ColorBitmapPalette(picture, target, &two);
    // A source without a palette clears the target, so the image from the call before is not left
    // standing as a result. A null palette does the same.
    EXPECT_TRUE(target.isNull());
    Change256ColorBitmapPalette(indexed, target, nullptr);
    EXPECT_TRUE(target.isNull());
}

TEST_F(MapViewExport, TheViewIsSavedAsARegisteredImageWithItsMetadata)
{
    QString chosen = Dir + QStringLiteral("/view.png");
    // The hook stands in for the dialog, and its reference parameters carry values both ways. It
    // captures chosen by reference, so the new name assigned further down is used by the second
    // export without a new hook.
    MapViewDialogs().ShowFormExportBMP = [&](QString &File, QString &Description, bool &Metadata, bool &Rx) {
        EXPECT_TRUE(Metadata) << "offered and checked at start";
        EXPECT_FALSE(Rx);
        File = chosen;
        Description = QString();
        return true;
    };
    // A decimal comma is set during the export, to show that the numbers in the ".vdm" file don't
    // follow the locale.
    SysUtils::FormatSettings().DecimalSeparator = QLatin1Char(',');
    ASSERT_TRUE(ExportScreenToBitmap(View.get()));
    // The ".png" ending is replaced by ".bmp", while the chosen name is kept as the description
    // because none was entered.
    const QString written = Dir + QStringLiteral("/view.bmp");
    EXPECT_TRUE(QFileInfo::exists(written));
    EXPECT_FALSE(QFileInfo::exists(chosen));
    EXPECT_EQ(Hooks.Messages.takeLast(),
              QStringLiteral("The contents of  the current map view have been saved in the file\n") + written);
    const QString first = Rows(QStringLiteral("SELECT ImageID, ImagePath, Description, CoordSystem, TransparentColour "
                                              "FROM Images"));
    // A fresh ID from the manager's counter, which makes the missing key.
    EXPECT_EQ(first.toStdString(), QStringLiteral("10001|%1|%2|WGS84|16777216").arg(written, chosen).toStdString());

    // The ".vdm" edges read back whatever the locale.
    const QStringList vdm =
        QString::fromLatin1(TestSupport::FileBytes(Dir + QStringLiteral("/view.vdm"))).split(QStringLiteral("\r\n"));
    // Stops here if the file is too short, since fixed positions up to 21 are read next.
    ASSERT_GE(vdm.size(), 25);
    EXPECT_EQ(vdm[0], QStringLiteral("$Verdosk"));
    EXPECT_EQ(vdm[12], QStringLiteral("  Datum=WGS84"));
    EXPECT_TRUE(vdm[13].startsWith(QStringLiteral("  East=150.4"))) << vdm[13].toStdString();
    // These four lines hold the edges, the numbers that a comma would spoil.
    for (int i = 13; i <= 16; ++i)
        EXPECT_FALSE(vdm[i].contains(QLatin1Char(','))) << vdm[i].toStdString();
    EXPECT_EQ(vdm[21], QStringLiteral("  Width=400"));
    // The setting is global, so it is put back before the next export.
    SysUtils::FormatSettings().DecimalSeparator = QLatin1Char('.');

    // A second export draws a fresh ID; a JPEG keeps its name; Cancel writes nothing.
    chosen = Dir + QStringLiteral("/view2.jpg");
    ASSERT_TRUE(ExportScreenToBitmap(View.get()));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ImageID, ImagePath FROM Images WHERE ImageID > 10001")).toStdString(),
              QStringLiteral("10002|%1").arg(chosen).toStdString());
    MapViewDialogs().ShowFormExportBMP = [](QString &, QString &, bool &, bool &) { return false; };
    EXPECT_FALSE(ExportScreenToBitmap(View.get()));
    // Still the two rows from before: the cancelled export registered nothing.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Images")), QStringLiteral("2"));
}

} // namespace
