// Geo-referenced files written by GDAL at test time and read by the image: GeoTIFF tags, world files and ER Mapper
// headers. Corners in the file's own system must equal gdalinfo's exactly (world files half a pixel apart, their
// lines giving the centre of the top-left pixel); their WGS84 placement agrees with gdalinfo's extent.

#include "lib/ovmapbase/CoordConverter.h"
#include "lib/ovmapbase/MapFileTIFF.h"
#include "lib/ovmapbase/MapImage.h"
#include "tests/lib/ovmapbase/MapModelFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Writes one 40 by 20 picture for each test and lets GDAL's command line tools turn it into
// geo-referenced files, so that the expected numbers come from a program independent of the image
// code. Without the tools the tests are skipped, not failed.
class MapImageGdal : public MapModelFixture::MapModel {
protected:
    void SetUp() override
    {
        // The skip leaves SetUp before the base class has set anything up. GoogleTest still calls
        // TearDown after a skip, so TearDown has to cope with that state.
        if (QStandardPaths::findExecutable(QStringLiteral("gdal_translate")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("gdalinfo")).isEmpty())
            GTEST_SKIP() << "gdal-bin not installed";
        MapModel::SetUp();
        QImage source(40, 20, QImage::Format_RGB32);
        source.fill(qRgb(200, 40, 40));
        Source = Dir + QStringLiteral("/source.bmp");
        ASSERT_TRUE(source.save(Source, "BMP"));
    }
    void TearDown() override
    {
        // The default hemisphere is process-wide and the GeoTIFF test changes it, so it is put
        // back here, where a failed assertion in the test body cannot bypass it. The guard below
        // keeps the base class from tearing down what a skipped SetUp did not build.
        CoordConverter::SetDefaultHemisphere(false);
        if (M)
            MapModel::TearDown();
    }
    // gdal_translate from the source picture; the new file's path.
    QString Translate(const QStringList &Arguments, const QString &Name) const
    {
        // The options come before the source and the target on the command line. A failed or slow
        // run, 60 seconds at most, is recorded as a test failure, but the path is returned all the
        // same, so a caller may go on with a file that was not written.
        const QString out = Dir + QLatin1Char('/') + Name;
        QProcess p;
        p.start(QStringLiteral("gdal_translate"), QStringList{QStringLiteral("-q")} + Arguments + QStringList{Source, out});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return out;
    }
    static QJsonObject Info(const QString &File)
    {
        QProcess p;
        p.start(QStringLiteral("gdalinfo"), {QStringLiteral("-json"), File});
        EXPECT_TRUE(p.waitForFinished(60000));
        // Output that is not JSON gives an empty object, and numbers looked up in it read as 0. A
        // failed run therefore shows up in the comparisons that follow.
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }
    // West, north, east, south of gdalinfo's WGS84 extent.
    static TMapRect Wgs84Extent(const QJsonObject &Info)
    {
        // The box starts inside out, so the first corner replaces all four sides. If there were no
        // corners it would stay that way and fail the comparison with the image.
        TMapRect r{1e9, -1e9, -1e9, 1e9};
        // Element 0 is the outer ring of the polygon, with each point as longitude, then latitude.
        // The ring repeats its first point at the end, which does not change a minimum or a
        // maximum.
        for (const QJsonValue &p : Info[QStringLiteral("wgs84Extent")][QStringLiteral("coordinates")][0].toArray()) {
            const double x = p.toArray()[0].toDouble(), y = p.toArray()[1].toDouble();
            r = {std::min(r.West, x), std::max(r.North, y), std::max(r.East, x), std::min(r.South, y)};
        }
        return r;
    }
    QString Source;
};

// 2.5 m pixels, so every corner prints exactly.
const QStringList Mga55{QStringLiteral("-a_ullr"), QStringLiteral("500000"), QStringLiteral("6100000"),
                        QStringLiteral("500100"), QStringLiteral("6099950")};

TEST_F(MapImageGdal, GeoTiffsInEachSupportedSystem)
{
    // Corners of a box 100 m wide and 50 m high from its north-west corner. Over 40 by 20 pixels
    // this again makes 2.5 m a pixel, as in Mga55.
    const auto ullr = [](double W, double N) {
        return QStringList{QStringLiteral("-a_ullr"), QString::number(W, 'f', 10), QString::number(N, 'f', 10),
                           QString::number(W + 100, 'f', 10), QString::number(N - 50, 'f', 10)};
    };
    // Northern is the default hemisphere set before the file is read, Placed the result expected
    // from the reader, and Line a line its report must contain. The same northern UTM code appears
    // twice, since the default hemisphere decides whether it is accepted. The geographic case uses
    // 1/1024 degree a pixel, a power of two, so 40 pixels are exactly 0.0390625 degrees.
    const struct {
        const char *What;
        int Epsg;
        QStringList Corners;
        bool Northern;
        bool Placed;
        double Tolerance; // degrees, against gdalinfo's datum handling
        const char *Line;
    } cases[] = {
        {"GDA94 / MGA 55", 28355, Mga55, false, true, 2e-5, "Projection: GDA / MGA - Zone 55"},
        {"WGS 84 / UTM 55 south", 32755, Mga55, false, true, 2e-5, "Projection: WGS84 / UTM - Zone 55"},
        {"WGS 84 / UTM 55 north", 32655, ullr(500000, 4100000), true, true, 2e-5, "Projection: WGS84 / UTM - Zone 55"},
        {"WGS 84 / UTM 55 north, southern default", 32655, ullr(500000, 4100000), false, false, 0,
         "ERROR: Projection ID 32655 not supported."},
        {"NZTM", 2193, ullr(1750000, 5400000), false, true, 2e-5, "Projection: NZTM200"},
        {"NZMG", 27200, ullr(2500000, 6000000), false, true, 2e-4, "Projection: NZMG"},
        {"AGD66 / AMG 55 as AMG84", 20255, Mga55, false, true, 2e-4, "Projection: AGD66 / AMG - Zone 55"},
        {"geographic WGS 84", 4326,
         {QStringLiteral("-a_ullr"), QStringLiteral("147.5"), QStringLiteral("-35.25"),
          QString::number(147.5 + 40 / 1024.0, 'f', 12), QString::number(-35.25 - 20 / 1024.0, 'f', 12)},
         false, true, 1e-7, "Projection Unknown - using ModelTypeGeoGraphic"},
    };
    for (const auto &c : cases) {
        // Set afresh for each case, because the reader consults it when it judges the projection
        // code and the previous case may have left the other value.
        CoordConverter::SetDefaultHemisphere(c.Northern);
        // The file is named after the code, so the second case with 32655 overwrites the file of
        // the first.
        const QString file = Translate(QStringList{QStringLiteral("-a_srs"), QStringLiteral("EPSG:%1").arg(c.Epsg)} + c.Corners,
                                       QStringLiteral("geo%1.tif").arg(c.Epsg));
        const QJsonObject info = Info(file);
        const QJsonArray gt = info[QStringLiteral("geoTransform")].toArray();
        TMapImage image;
        QStringList report;
        ASSERT_EQ(MapFileTIFF::ReadTiffCoords(file, &image, &report), c.Placed) << c.What << report.join('\n').toStdString();
        EXPECT_TRUE(report.contains(QLatin1String(c.Line))) << c.What << report.join('\n').toStdString();
        // A refused file has no placement to compare; the result and the report line have been
        // checked by now.
        if (!c.Placed)
            continue;
        // The tags as read are gdalinfo's geotransform, exactly.
        EXPECT_TRUE(report.contains(QString::asprintf("  Pixel (%f,%f) --> World (%f, %f)", 0.0, 0.0, gt[0].toDouble(),
                                                      gt[3].toDouble())))
            << c.What << report.join('\n').toStdString();
        // The sixth number of a geotransform is negative for a picture with north at the top,
        // while the tag holds a positive height, hence the sign change: both numbers print as
        // 2.500000 for a 2.5 m pixel.
        EXPECT_TRUE(report.contains(QString::asprintf(" XYZ = (%f,%f,%f)", gt[1].toDouble(), -gt[5].toDouble(), 0.0)))
            << c.What;
        const QJsonArray ul = info[QStringLiteral("cornerCoordinates")][QStringLiteral("upperLeft")].toArray();
        EXPECT_EQ(ul[0].toDouble(), gt[0].toDouble());
        const TMapRect wgs = Wgs84Extent(info);
        // The image's box comes from its north-west and south-east corners, gdalinfo's from the
        // extremes of all four. Where the grid is turned a little against the meridians the two
        // differ slightly, and the tolerance has to cover that as well as the datum shift.
        EXPECT_NEAR(image.BoundRect.West, wgs.West, c.Tolerance) << c.What;
        EXPECT_NEAR(image.BoundRect.North, wgs.North, c.Tolerance) << c.What;
        EXPECT_NEAR(image.BoundRect.East, wgs.East, c.Tolerance) << c.What;
        EXPECT_NEAR(image.BoundRect.South, wgs.South, c.Tolerance) << c.What;
    }
}

TEST_F(MapImageGdal, WorldFilesAndErMapperHeaders)
{
    // The world files name the centre of the top-left pixel; the image takes it as the corner.
    const QString tif = Translate({QStringLiteral("-a_srs"), QStringLiteral("EPSG:2193"), QStringLiteral("-co"),
                                   QStringLiteral("TFW=YES"), QStringLiteral("-a_ullr"), QStringLiteral("1750000"),
                                   QStringLiteral("5400000"), QStringLiteral("1750100"), QStringLiteral("5399950")},
                                  QStringLiteral("nz.tif"));
    const QString jpg = Translate(QStringList{QStringLiteral("-of"), QStringLiteral("JPEG"), QStringLiteral("-co"),
                                   QStringLiteral("WORLDFILE=YES"), QStringLiteral("-a_srs"), QStringLiteral("EPSG:28355")} +
                                      Mga55,
                                  QStringLiteral("photo.jpg"));
    // GDAL names the world file photo.wld. The reader looks for .jgw beside a JPEG, and for .bpw
    // beside a bitmap further down, so the files are renamed first.
    ASSERT_TRUE(QFile::rename(Dir + QStringLiteral("/photo.wld"), Dir + QStringLiteral("/photo.jgw")));
    const QString bmp = Translate(QStringList{QStringLiteral("-of"), QStringLiteral("BMP"), QStringLiteral("-co"),
                                   QStringLiteral("WORLDFILE=YES"), QStringLiteral("-a_srs"), QStringLiteral("EPSG:28355")} +
                                      Mga55,
                                  QStringLiteral("plan.bmp"));
    ASSERT_TRUE(QFile::rename(Dir + QStringLiteral("/plan.wld"), Dir + QStringLiteral("/plan.bpw")));
    // For this format GDAL writes the cells to the name given and the text header beside it with
    // .ers added; the header is the file read below.
    const QString ers = Translate(QStringList{QStringLiteral("-of"), QStringLiteral("ERS"), QStringLiteral("-a_srs"),
                                   QStringLiteral("EPSG:28355")} +
                                      Mga55,
                                  QStringLiteral("raster"));
    int zones = 0;
    // A world file states no zone, so the reader has to ask for one. That happens for the JPEG and
    // the bitmap, which makes the count of 2 at the end: the NZTM file is recognised by its
    // easting, and the ER Mapper header names its zone.
    MapImageHooks().PickZone = [&zones](double &Zone) {
        ++zones;
        Zone = 55;
        return true;
    };
    const struct {
        const char *What;
        QString Picture, Info;
        TMapCoordSystem System;
        double Zone;
        double HalfPixel; // the world file's offset from gdalinfo's corner
    } cases[] = {
        {"TIFF world file (NZTM by easting)", tif, tif, mcNZTM, 0, 1.25},
        {"JPEG world file (zone asked)", jpg, jpg, mcMGA94, 55, 1.25},
        {"bitmap world file", bmp, bmp, mcMGA94, 55, 1.25},
        {"ER Mapper header", ers + QStringLiteral(".ers"), ers + QStringLiteral(".ers"), mcMGA94, 55, 0},
    };
    for (const auto &c : cases) {
        const QJsonArray gt = Info(c.Info)[QStringLiteral("geoTransform")].toArray();
        TMapImage image;
        // An empty picture of the right size is enough. A world file gives the size of a pixel but
        // not how many there are, so the far corner can't be worked out without the bitmap's width
        // and height.
        image.Bitmap = QImage(40, 20, QImage::Format_RGB32);
        if (c.Picture.endsWith(QStringLiteral(".ers")))
            image.ReadERSFile(c.Picture);
        else
            ASSERT_TRUE(image.ReadCoordinateFile(c.Picture)) << c.What;
        EXPECT_TRUE(Hooks.Messages.isEmpty()) << c.What << Hooks.Messages.join(' ').toStdString();
        // Half of a 2.5 m pixel is 1.25 m, so a corner at 500000, 6100000 is expected at
        // 500001.25, 6099998.75 when it was read from a world file, and unshifted when it came
        // from the ER Mapper header.
        const double west = gt[0].toDouble() + c.HalfPixel, north = gt[3].toDouble() - c.HalfPixel;
        TMapRect expected;
        double z = 0;
        MapCoords::ConvertCoords(c.System, west, north, c.Zone, mcWGS84, expected.West, expected.North, z);
        // The far corner is 40 * 2.5 = 100 m east and 20 * 2.5 = 50 m south. The row step in the
        // geotransform is already negative, so it is added.
        MapCoords::ConvertCoords(c.System, west + 40 * gt[1].toDouble(), north + 20 * gt[5].toDouble(), c.Zone, mcWGS84,
                                 expected.East, expected.South, z);
        // Both sides use the same conversion, so they must agree to rounding; the wider tolerances
        // of the GeoTIFF test, which compares with another program's conversion, aren't needed.
        EXPECT_DOUBLE_EQ(image.BoundRect.West, expected.West) << c.What;
        EXPECT_DOUBLE_EQ(image.BoundRect.North, expected.North) << c.What;
        EXPECT_DOUBLE_EQ(image.BoundRect.East, expected.East) << c.What;
        EXPECT_DOUBLE_EQ(image.BoundRect.South, expected.South) << c.What;
    }
    EXPECT_EQ(zones, 2);
}

} // namespace
