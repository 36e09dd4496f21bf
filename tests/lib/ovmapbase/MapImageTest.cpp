// Geo-referenced images: the Images row, the picture formats with the bitmap header that carries coordinates,
// the companion files, the GeoTIFF tags, the ECW renderer seam and the drawing arithmetic.

#include "lib/ovmapbase/CoordConverter.h"
#include "lib/ovmapbase/Geomath.h"
#include "lib/ovmapbase/MapFileTIFF.h"
#include "lib/ovmapbase/MapImage.h"
#include "lib/ovmapbase/MapLayerUtil.h"
#include "lib/ovmapbase/MapLegend.h"
#include "lib/ovmapbase/MapProj.h"
#include "tests/lib/ovmapbase/MapModelFixture.h"

#include <QBuffer>
#include <QPainter>
#include <QtEndian>

#include <cstring>

namespace {

using MapModelFixture::MapModel;

// Gives each test the map model, a temporary folder for its files and WGS84 as the default system.
// The default is set after the base class has finished, so it is the value the tests run with.
class MapImageTest : public MapModel {
protected:
    void SetUp() override
    {
        MapModel::SetUp();
        DefaultCoordSystem = mcWGS84;
    }
    void TearDown() override
    {
        // These settings are static and outlive a test. The factory matters most: the one
        // installed by the ECW test refers to that test's local variables and must not be called
        // after it.
        EcwRenderer::SetFactory({});
        gAlternateHost = false;
        CoordConverter::SetDefaultHemisphere(false);
        MapModel::TearDown();
    }
    QString File(const QString &Name) const { return Dir + QLatin1Char('/') + Name; }
    static void Write(const QString &Path, const QByteArray &Bytes)
    {
        QFile f(Path);
        // A fatal assertion in a helper leaves the helper only. The test goes on, and it then
        // meets a file that is missing or old.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
    }
    static QByteArray Read(const QString &Path)
    {
        QFile f(Path);
        // A file that can't be opened gives the same empty bytes as an empty file, so callers
        // compare with text they know is not empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// A small picture with a distinct colour in every pixel.
QImage Picture(int Width, int Height, QImage::Format Format = QImage::Format_RGB32)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    // The colour follows from the position, so a shifted, mirrored or cut picture is noticed:
    // pixel 3, 2 is red 120, green 120, blue 100. The conversion to another format comes last and
    // starts from the same colours.
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            image.setPixel(x, y, qRgb(x * 40 % 256, y * 60 % 256, (x + y) * 20 % 256));
    return Format == QImage::Format_RGB32 ? image : image.convertToFormat(Format);
}

QByteArray BmpBytes(const QImage &Image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Qt writes an ordinary header without coordinates. The functions below patch these bytes to
    // make the variants that carry them.
    Image.save(&buffer, "BMP");
    return bytes;
}

void PutInt(QByteArray &Bytes, int At, qint32 Value)
{
    // Four bytes are overwritten in place and the length does not change. The caller has to see
    // that At + 4 lies within the array, as nothing checks it here.
    qToLittleEndian<qint32>(Value, Bytes.data() + At);
}

void PutFloat(QByteArray &Bytes, int At, float Value)
{
    quint32 bits = 0;
    // The bit pattern is copied and then written as an integer, so the float lands in
    // little-endian order on a host of either byte order.
    std::memcpy(&bits, &Value, 4);
    qToLittleEndian<quint32>(bits, Bytes.data() + At);
}

// An 8-bit picture with 256 palette entries: its pixels start at 1078.
QImage Indexed(int Width, int Height)
{
    QImage image(Width, Height, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table << qRgb(i, 255 - i, (i * 7) % 256);
    image.setColorTable(table);
    // In an indexed picture the value set is a palette index, not a colour: pixel 2, 1 gets 26 +
    // 31 = 57. Red equals the index in the table, so two different indexes can't show the same
    // colour.
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            image.setPixel(x, y, uint((x * 13 + y * 31) % 256));
    return image;
}

// The plain layout: pixel size in the reserved words, easting and northing in the resolution fields.
QByteArray PlainCoordsBmp(const QImage &Image, float PixelSize, int Easting, int Northing)
{
    QByteArray bytes = BmpBytes(Image);
    // The numbers go into header fields that are not needed to find or decode the pixels, which is
    // why the same bytes still load as the original picture.
    PutFloat(bytes, 6, PixelSize);
    PutInt(bytes, 38, Easting);
    PutInt(bytes, 42, Northing);
    return bytes;
}

// The extended layout: the block after the palette, the pixels moved to Offset.
QByteArray ExtendedCoordsBmp(const QImage &Image, int Offset, float PixelSize, int Easting, int Northing)
{
    const QByteArray standard = BmpBytes(Image);
    // 14 bytes of file header, 40 of picture header and 256 palette entries of 4 bytes make 1078.
    // If Qt wrote another header, the block below would be inserted in the wrong place, so this is
    // checked first.
    EXPECT_EQ(qFromLittleEndian<qint32>(standard.constData() + 10), 1078);
    // The block fills the gap between the palette and the moved pixels: 33 bytes for offset 1111,
    // 1122 for 2200. Twelve of them are used, so Offset has to be at least 1090.
    QByteArray block(Offset - 1078, '\0');
    PutFloat(block, 0, PixelSize);
    PutInt(block, 4, Easting);
    PutInt(block, 8, Northing);
    QByteArray bytes = standard.left(1078) + block + standard.mid(1078);
    // Byte 10 holds the start of the pixels. Without this change a reader would take the inserted
    // block for the first rows.
    PutInt(bytes, 10, Offset);
    return bytes;
}

bool SamePixels(const QImage &A, const QImage &B)
{
    // Both pictures are brought to one format, so an indexed and a true-colour picture count as
    // equal when their colours are. The size is compared first, which settles an unequal pair
    // without converting it.
    return A.size() == B.size() && A.convertToFormat(QImage::Format_RGB32) == B.convertToFormat(QImage::Format_RGB32);
}

// The AMG corner placed as the image places coordinate-carrying bitmaps: through AGD84 and its shift.
TLogPoint AmgCorner(double E, double N, double Zone)
{
    double x = 0, y = 0, z = 0, h = 1;
    // The two steps matter because the tests compare to rounding: a direct conversion from AMG to
    // WGS84 could differ in the last digits from the way the image goes. The shift changes x and y
    // in place.
    MapCoords::ConvertCoords(mcAMG84, E, N, Zone, mcAGD84, x, y, z);
    Geomath::agd84_wgs84(x, y, h);
    return {x, y};
}

TEST_F(MapImageTest, BitmapHeadersCarryCoordinatesInEitherLayout)
{
    const QImage indexed = Indexed(6, 4);
    // Layout is 0 for the plain form and otherwise the offset of the pixels. Missing one number is
    // enough to make the coordinates invalid, as the case with northing 0 shows. Two of the
    // extended offsets are read but give a warning, the third is read silently.
    const struct {
        const char *What;
        QByteArray Bytes;
        bool Valid;
        int Layout;
        int Warnings;
    } cases[] = {
        {"plain", PlainCoordsBmp(Picture(5, 3), 2.5f, 500000, 6100000), true, 0, 0},
        {"plain without coordinates", BmpBytes(Picture(5, 3)), false, 0, 0},
        {"plain, no northing", PlainCoordsBmp(Picture(5, 3), 2.5f, 500000, 0), false, 0, 0},
        {"extended 1111", ExtendedCoordsBmp(indexed, 1111, 0.5f, 400000, 6000000), true, 1111, 1},
        {"extended 1200", ExtendedCoordsBmp(indexed, 1200, 0.5f, 400000, 6000000), true, 1200, 1},
        {"extended 2200", ExtendedCoordsBmp(indexed, 2200, 0.5f, 400000, 6000000), true, 2200, 0},
    };
    for (const auto &c : cases) {
        // The messages pile up over the cases, so the list is emptied for the count to belong to
        // one case.
        Hooks.Messages.clear();
        const MapImage::TBitmapCoords coords = MapImage::ReadBitmapCoords(c.Bytes);
        EXPECT_EQ(coords.Valid, c.Valid) << c.What;
        EXPECT_EQ(coords.Layout, c.Layout) << c.What;
        EXPECT_EQ(Hooks.Messages.size(), c.Warnings) << c.What;
        if (c.Warnings) {
            EXPECT_EQ(Hooks.Messages.first(),
                      QStringLiteral("Warning .. unsupported scale data in image file - notify Olvenmar"));
        }
        if (c.Valid) {
            EXPECT_GT(coords.PixelSize, 0) << c.What;
        }
        // Every layout loads as the picture it was made from.
        EXPECT_TRUE(SamePixels(MapImage::DecodeBitmap(c.Bytes), c.Layout ? indexed : Picture(5, 3))) << c.What;
    }
}

TEST_F(MapImageTest, TruncatedAndLyingBitmapsAreRefused)
{
    const QByteArray good = BmpBytes(Picture(4, 4));
    // Two lies about the start of the pixels: ten bytes behind the end, and, next, a negative
    // offset, which a check against the upper limit alone would let through.
    QByteArray pastEnd = good;
    PutInt(pastEnd, 10, good.size() + 10);
    QByteArray negative = good;
    PutInt(negative, 10, -5);
    // The header says that the pixels start at 2200, but only 1500 bytes are left. The header
    // itself is complete, so the offset has to be compared with the real length.
    const QByteArray extendedCut = ExtendedCoordsBmp(Indexed(4, 4), 2200, 1, 1, 1).left(1500);
    // The first entry keeps 30 bytes, which is less than the 54 of the two headers, and the last
    // does not start like a bitmap at all. All five must end in the same message.
    for (const QByteArray &bytes : {good.left(30), pastEnd, negative, extendedCut, QByteArray("GIF89a....")}) {
        try {
            MapImage::DecodeBitmap(bytes);
            ADD_FAILURE() << "decoded " << bytes.size() << " bytes";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Not a valid bitmap file"));
        }
    }
    // Through the image: a lying file shows the loading error and leaves no picture; a file that is no bitmap
    // raises.
    Write(File(QStringLiteral("lying.bmp")), pastEnd);
    // Loading through the image treats the two failures differently. A file with a bitmap's header
    // but a wrong offset gives one message, no exception and an empty image; a file that is not a
    // bitmap gives an exception.
    TMapImage image;
    image.ReadBitmapFromFile(File(QStringLiteral("lying.bmp")));
    EXPECT_TRUE(image.GetEmpty());
    ASSERT_EQ(Hooks.Messages.size(), 1);
    EXPECT_EQ(Hooks.Messages.first(), QStringLiteral("Error loading image ") + File(QStringLiteral("lying.bmp")) +
                                          QStringLiteral(" .. Not a valid bitmap file"));
    Write(File(QStringLiteral("text.bmp")), "hello");
    EXPECT_THROW(image.ReadBitmapFromFile(File(QStringLiteral("text.bmp"))), Exception);
}

TEST_F(MapImageTest, PicturesLoadByTheirExtension)
{
    const QImage source = Picture(8, 6);
    ASSERT_TRUE(source.save(File(QStringLiteral("a.jpg")), "JPG", 100));
    ASSERT_TRUE(source.save(File(QStringLiteral("a.tif")), "TIFF"));
    ASSERT_TRUE(source.save(File(QStringLiteral("a.bmp")), "BMP"));
    Write(File(QStringLiteral("a.gif")), "GIF89a");
    // The content is a good bitmap under a .png name, so the refusal shows that the extension
    // decides and not the bytes. The GIF above is just a signature for the same reason: it is
    // turned away before decoding.
    Write(File(QStringLiteral("a.png")), BmpBytes(source));
    const struct {
        const char *Name;
        const char *Error;
    } cases[] = {
        {"a.jpg", nullptr},
        {"a.tif", nullptr},
        {"a.bmp", nullptr},
        {"a.gif", "GIF file support not available"},
        {"a.png", ".png is not a recognised file extension."},
    };
    for (const auto &c : cases) {
        TMapImage image;
        // Either way out is checked: a case that should fail but loads is caught by the first
        // expectation, and one that should load but raises by the assertion in the handler, which
        // also keeps the null text from being used.
        try {
            image.ReadBitmapFromFile(File(QLatin1String(c.Name)));
            EXPECT_EQ(c.Error, nullptr) << c.Name;
            EXPECT_EQ(image.Bitmap.size(), source.size()) << c.Name;
            EXPECT_EQ(image.GetWidth(), 8) << c.Name;
        } catch (const Exception &e) {
            ASSERT_NE(c.Error, nullptr) << c.Name << ": " << e.Message().toStdString();
            EXPECT_EQ(e.Message(), QLatin1String(c.Error));
        }
    }
    // Pixels are compared for the bitmap alone. JPEG changes colours even at quality 100, so for
    // the loop above the size has to do.
    TMapImage bmp;
    bmp.ReadBitmapFromFile(File(QStringLiteral("a.bmp")));
    EXPECT_TRUE(SamePixels(bmp.Bitmap, source));
}

TEST_F(MapImageTest, ACoordinateCarryingBitmapIsPlacedInTheChosenAmgZone)
{
    const QString path = File(QStringLiteral("pellmarsh.bmp"));
    // 40 by 20 pixels of 2.5 m cover 100 by 50 m, which puts the south-east corner at 500100,
    // 6099950 in the zone that is picked.
    Write(path, PlainCoordsBmp(Picture(40, 20), 2.5f, 500000, 6100000));
    QStringList asked;
    // Both hooks write to one list, so its order shows that the question about the kind of image
    // comes first and the zone second.
    MapImageHooks().Confirm = [&asked](const QString &Text) {
        asked << Text;
        return true;
    };
    MapImageHooks().PickZone = [&asked](double &Zone) {
        asked << QStringLiteral("zone");
        Zone = 56;
        return true;
    };
    TMapImage image;
    image.LoadFromFile(path);
    ASSERT_EQ(asked.size(), 2);
    // The first entry must be the question itself; its wording after this beginning is left open.
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("This is a Pellmarsh/Hollowfen image...")));
    const TLogPoint nw = AmgCorner(500000, 6100000, 56), se = AmgCorner(500100, 6099950, 56);
    EXPECT_DOUBLE_EQ(image.BoundRect.West, nw.X);
    EXPECT_DOUBLE_EQ(image.BoundRect.North, nw.Y);
    EXPECT_DOUBLE_EQ(image.BoundRect.East, se.X);
    EXPECT_DOUBLE_EQ(image.BoundRect.South, se.Y);
    // Zone 56 puts the corner near its central meridian of 153 degrees east.
    EXPECT_NEAR(image.BoundRect.West, 153, 0.01);
    EXPECT_EQ(image.Zone, 56);
    EXPECT_EQ(image.ImagePath, path);
    EXPECT_EQ(image.Bitmap.size(), QSize(40, 20));

    // A given zone asks nothing; Cancel of the question stops silently.
    asked.clear();
    TMapImage given;
    given.LoadFromFileZone(path, 55);
    EXPECT_TRUE(asked.isEmpty());
    // Easting 500000 is the central meridian of a zone, and for zone 55 that is 147 degrees. The
    // same file thus lands six degrees further west than under zone 56.
    EXPECT_NEAR(given.BoundRect.West, 147, 0.01);
    MapImageHooks().Confirm = [](const QString &) { return false; };
    TMapImage cancelled;
    // EAbort is the exception that ends an action without a message to the user, so declining is
    // not reported as an error.
    EXPECT_THROW(cancelled.LoadFromFile(path), EAbort);
}

TEST_F(MapImageTest, ARowSavesAndLoadsEveryColumnWithThePictureInTheRowOrInAFile)
{
    const QString path = File(QStringLiteral("field.bmp"));
    ASSERT_TRUE(Picture(6, 5).save(path, "BMP"));
    // The first pass stores the path and reads the picture from the file again, the second stores
    // the picture in the row. The other columns must come back the same either way.
    for (const bool inRow : {false, true}) {
        TMapImage image;
        image.ReadBitmapFromFile(path);
        image.ImagePath = path;
        image.ImageInMemo = inRow;
        image.Description = QStringLiteral("Yield 2024");
        // The values need not fit together; a box in degrees beside zone 55 is no matter here,
        // since the row just has to return what was put in. The fractions are exact in binary, so
        // they can be compared without a tolerance.
        image.BoundRect = {150.25, -30.5, 150.75, -31};
        image.CoordSystem = mcGDA94;
        image.Zone = 55;
        image.Transparent = true;
        image.TransparentColour = 0x00FF00;
        image.Generated = true;
        image.GroupID = 1;
        image.AreaID = 102;
        image.Year = QStringLiteral("2024");
        image.DatasetID = 4;
        image.ClientID = 3;
        image.CreatedOn = 45001.5;
        image.GetLegend()->SetDefaultTitle(QStringLiteral("Yield t/ha"));
        image.GetLegend()->Min = 1.5;
        image.SaveImageInfo();
        // The ID is read after the save, because a new image gets one when its row is inserted.
        const int id = image.ImageID;
        ASSERT_GT(id, 0);

        // Constructing an image with an ID loads the row at once, including the legend and the
        // picture.
        TMapImage loaded(id);
        EXPECT_TRUE(loaded.Loaded);
        EXPECT_EQ(loaded.Description, QStringLiteral("Yield 2024"));
        EXPECT_EQ(loaded.BoundRect.West, 150.25);
        EXPECT_EQ(loaded.BoundRect.South, -31);
        EXPECT_EQ(loaded.CoordSystem, mcGDA94);
        EXPECT_EQ(loaded.Zone, 55);
        EXPECT_TRUE(loaded.Transparent);
        EXPECT_EQ(loaded.TransparentColour, 0x00FF00);
        EXPECT_TRUE(loaded.Generated);
        EXPECT_EQ(loaded.GroupID, 1);
        EXPECT_EQ(loaded.AreaID, 102);
        EXPECT_EQ(loaded.Year, QStringLiteral("2024"));
        EXPECT_EQ(loaded.ClientID, 3);
        EXPECT_EQ(loaded.CreatedOn, 45001.5);
        EXPECT_EQ(loaded.ImageInMemo, inRow);
        EXPECT_EQ(loaded.GetLegend()->GetTitle(), QStringLiteral("Yield t/ha"));
        EXPECT_EQ(loaded.GetLegend()->Min, 1.5);
        EXPECT_TRUE(SamePixels(loaded.Bitmap, Picture(6, 5))) << inRow;
        // Two columns are checked in the table itself. HasScale is not set by the test and is
        // still stored as True for this image with a legend.
        EXPECT_EQ(Rows(QStringLiteral("SELECT DatasetID, HasScale FROM Images WHERE ImageID=%1").arg(id)),
                  QStringLiteral("4|True"));
    }
    // An unknown system name in a row leaves the default.
    dbMapUtil::MapSQLExec(QStringLiteral("INSERT INTO Images (ImageID, ImagePath, ImageInMemo, CoordSystem) VALUES "
                                         "(7, '', -1, 'Mars')"));
    TMapImage odd;
    // The system named in this row is unknown, so the image keeps the default it started with,
    // WGS84 from SetUp, and the rest of the row is still loaded.
    odd.SetImageID(7);
    EXPECT_EQ(odd.CoordSystem, mcWGS84);
    EXPECT_EQ(odd.ImageID, 7);
}

TEST_F(MapImageTest, AnUntitledImageAsksForItsTitleUnlessTheHostIsAnother)
{
    const struct {
        const char *What;
        bool Alternate;
        bool Answer;
        const char *Title;
    } cases[] = {
        {"answered", false, true, "North paddock photo"},
        {"cancelled", false, false, nullptr},
        {"alternate host", true, true, nullptr},
    };
    for (const auto &c : cases) {
        gAlternateHost = c.Alternate;
        int asked = 0;
        MapImageHooks().AskTitle = [&](QString &Title) {
            ++asked;
            // The hook fills in a title even where the answer is no. The stored description then
            // shows that the answer counts and not the text that was left in the variable.
            Title = QStringLiteral("North paddock photo");
            return c.Answer;
        };
        TMapImage image;
        image.ImagePath = File(QStringLiteral("photo.jpg"));
        image.SaveImageInfo();
        EXPECT_EQ(asked, c.Alternate ? 0 : 1) << c.What;
        // A null title in the table means that the path of the picture is stored as the
        // description: after a cancelled question, and under the alternate host, where no question
        // is asked.
        EXPECT_EQ(Rows(QStringLiteral("SELECT Description FROM Images WHERE ImageID=%1").arg(image.ImageID)),
                  c.Title ? QLatin1String(c.Title) : image.ImagePath)
            << c.What;
    }
    // Without the database only the views hear of it.
    M->UseDatabase = false;
    TMapImage image;
    // The ID is set without loading a row, so there is a known number to look for afterwards. The
    // database is switched on again before the query, which must find nothing.
    image.OverrideImageID(999);
    image.SaveImageInfo();
    M->UseDatabase = true;
    EXPECT_EQ(Rows(QStringLiteral("SELECT ImageID FROM Images WHERE ImageID=999")), QString());
}

TEST_F(MapImageTest, AKnownPathReusesItsRowAndAMissingFileGoesToTheFileFinder)
{
    const QString path = File(QStringLiteral("known.bmp"));
    ASSERT_TRUE(Picture(3, 3).save(path, "BMP"));
    TMapImage first;
    first.LoadFromFile(path);
    first.Description = QStringLiteral("Known");
    first.SaveImageInfo();
    TMapImage again;
    // Loading a path that is already in the table takes over that row, so the new object has the
    // same ID and description and saving it would not add a second row.
    again.LoadFromFile(path);
    EXPECT_EQ(again.ImageID, first.ImageID);
    EXPECT_EQ(again.Description, QStringLiteral("Known"));
    EXPECT_TRUE(TMapImage::IsFileNameKnown(path));
    EXPECT_FALSE(TMapImage::IsFileNameKnown(File(QStringLiteral("other.bmp"))));

    // Row 7 names "aerial.png", which is not there.
    dbMapUtil::MapSQLExec(QStringLiteral("INSERT INTO Images (ImageID, ImagePath) VALUES (7, 'aerial.png')"));
    const QString moved = File(QStringLiteral("moved.bmp"));
    ASSERT_TRUE(Picture(4, 2).save(moved, "BMP"));
    // Answer is what the file finder returns: 0 leaves the row alone, 1 takes the new path and 2
    // removes the old one. Rows is the path expected in the table afterwards, with null standing
    // for the new path.
    const struct {
        const char *What;
        int Answer;
        bool Loaded;
        const char *Rows;
    } cases[] = {
        {"gave up", 0, false, "aerial.png"},
        {"new path", 1, true, nullptr},
        {"deleted", 2, false, ""},
    };
    for (const auto &c : cases) {
        // The case before has stored a path that exists, so the finder would not be called again.
        // A fresh missing name brings the row back to the state this case needs.
        if (c.Answer == 2)
            dbMapUtil::MapSQLExec(QStringLiteral("UPDATE Images SET ImagePath='gone.bmp' WHERE ImageID=7"));
        QString offered;
        MapImageHooks().RelocateFile = [&](QString &FileName, bool AllowDelete) {
            offered = FileName;
            EXPECT_TRUE(AllowDelete);
            // The new name is offered in all three cases, but it may reach the table under answer
            // 1 alone.
            FileName = moved;
            return c.Answer;
        };
        TMapImage image;
        image.SetImageID(7);
        EXPECT_EQ(image.Loaded, c.Loaded) << c.What;
        EXPECT_FALSE(offered.isEmpty()) << c.What;
        EXPECT_EQ(Rows(QStringLiteral("SELECT ImagePath FROM Images WHERE ImageID=7")),
                  c.Rows ? QLatin1String(c.Rows) : moved)
            << c.What;
        // For the new path the picture itself must have been loaded, 4 by 2 pixels, and not just
        // the row corrected.
        if (c.Loaded) {
            EXPECT_EQ(image.Bitmap.size(), QSize(4, 2));
        }
    }
}

TEST_F(MapImageTest, SaveAsAsksBeforeReplacingTheSamePathOrTheSameTitle)
{
    MapModelFixture::BuildFarmMaps(1);
    // The test makes no folder "plans" itself, so saving has to provide it. The farm and paddock
    // IDs set below are needed for the names in the second question.
    const QString path = File(QStringLiteral("plans/plan.bmp"));
    auto make = [&] {
        auto image = std::make_unique<TMapImage>();
        image->Bitmap = Picture(4, 4);
        image->GroupID = 1;
        image->AreaID = 101;
        return image;
    };
    auto first = make();
    ASSERT_TRUE(first->SaveAs(path, QStringLiteral("Plan")));
    EXPECT_TRUE(QFileInfo::exists(path));
    const int id = first->ImageID;

    // The same path: No stops, Yes reuses the row.
    Hooks.Answers = {TAppAnswer::No, TAppAnswer::Yes};
    auto second = make();
    EXPECT_FALSE(second->SaveAs(path, QStringLiteral("Other")));
    EXPECT_TRUE(second->SaveAs(path, QStringLiteral("Other")));
    EXPECT_EQ(second->ImageID, id);
    ASSERT_EQ(Hooks.Questions.size(), 2);
    EXPECT_EQ(Hooks.Questions[0],
              QStringLiteral("Replace existing image \"Plan\" already saved at \"%1\"?").arg(path));

    // The same farm, paddock and title in another letter case, elsewhere.
    Hooks.Questions.clear();
    Hooks.Answers = {TAppAnswer::Yes};
    auto third = make();
    // The path is new, so the match has to come from farm, paddock and title. The row was renamed
    // to "Other" by the save before, and "OTHER" finds it without regard to case. The question
    // names the old path, which is the file about to be replaced.
    EXPECT_TRUE(third->SaveAs(File(QStringLiteral("plans/plan2.bmp")), QStringLiteral("OTHER")));
    EXPECT_EQ(third->ImageID, id);
    ASSERT_EQ(Hooks.Questions.size(), 1);
    EXPECT_EQ(Hooks.Questions[0], QStringLiteral("An image for Farm 1/Paddock 1/OTHER already exists!   Replace "
                                                 "existing image \"%1\"?")
                                      .arg(path));
    // Three successful saves have left a single row, since the second and the third each took over
    // the existing one.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM Images WHERE ImageID<>7")), QStringLiteral("1"));

    auto none = make();
    // An image without a paddock breaks a precondition and fails an assertion, while an empty path
    // raises an ordinary exception. Both come before a question could be asked, as no answers are
    // left.
    none->AreaID = 0;
    EXPECT_THROW(none->SaveAs(path, QStringLiteral("x")), EAssertionFailed);
    EXPECT_THROW(make()->SaveAs(QString(), QStringLiteral("x")), Exception);
}

TEST_F(MapImageTest, AGeneratedImageExportsWithItsCompanionsAndTheMetadataReadsBackUnderACommaLocale)
{
    MapModelFixture::BuildFarmMaps(1);
    TFormatSettings saved = SysUtils::FormatSettings();
    // Numbers in the companion files must be written and read with a point whatever the locale.
    // The comma stays in force for both directions, so a place that used the locale's separator
    // would show in the file's text or in the values read back.
    SysUtils::FormatSettings().DecimalSeparator = QLatin1Char(',');
    TMapImage image;
    image.Bitmap = Indexed(20, 10);
    image.Description = QStringLiteral("Yield \"wheat\"");
    image.BoundRect = {150.125, -30.25, 150.5, -30.5};
    image.Transparent = true;
    image.TransparentColour = 0xFFFFFF;
    image.Generated = true;
    image.GroupID = 1;
    image.AreaID = 102;
    image.Year = QStringLiteral("2024");
    // The time of day is part of the check: a creation date written without it would come back as
    // midnight and differ.
    image.CreatedOn = SysUtils::EncodeDate(2024, 3, 5) + SysUtils::EncodeTime(14, 30, 0, 0);
    TMapLegend *legend = image.GetLegend();
    legend->SetDefaultTitle(QStringLiteral("Yield t/ha"));
    legend->LegendType = ltMinMax;
    legend->Min = 0.5;
    legend->Max = 4.25;
    legend->SetPaletteID(-3);
    // The palette is kept as text before the export, to be compared with the one rebuilt from the
    // metadata.
    const QString palette = legend->GetPaletteAsString();
    const QString path = File(QStringLiteral("export.bmp"));
    ASSERT_TRUE(image.ExportToFile(path));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo::exists(File(QStringLiteral("export.vbm"))));
    const QString vdm = QString::fromLocal8Bit(Read(File(QStringLiteral("export.vdm"))));
    EXPECT_TRUE(vdm.startsWith(QStringLiteral("$Verdosk\r\n\r\nGlobal\r\n{\r\n  Description=Yield \"wheat\"\r\n")));
    // Under the comma locale this line would read 150,125 if the number went through the usual
    // conversion.
    EXPECT_TRUE(vdm.contains(QStringLiteral("  West=150.125\r\n"))) << vdm.toStdString();
    EXPECT_TRUE(vdm.contains(QStringLiteral("Precision\r\n{\r\n  Generated=1\r\n  Group=Farm 1\r\n  Area=Paddock 2")));

    TMapImage back;
    // The second image gets its picture by hand; the coordinates, texts and legend come from the
    // companion file alone.
    back.Bitmap = Indexed(20, 10);
    ASSERT_TRUE(back.ReadCoordinateFile(path));
    // The separator is put back before the results are compared, so that a failed expectation,
    // which lets the test go on, can't leave the comma behind for later tests.
    SysUtils::FormatSettings() = saved;
    EXPECT_EQ(back.BoundRect.West, 150.125);
    EXPECT_EQ(back.BoundRect.North, -30.25);
    EXPECT_EQ(back.BoundRect.East, 150.5);
    EXPECT_EQ(back.BoundRect.South, -30.5);
    EXPECT_EQ(back.Description, QStringLiteral("Yield \"wheat"));
    EXPECT_EQ(back.CreatedOn, image.CreatedOn);
    EXPECT_TRUE(back.Transparent);
    EXPECT_EQ(back.TransparentColour, 0xFFFFFF);
    EXPECT_TRUE(back.Generated);
    // The companion file names the farm and the paddock, as the text above shows, so getting the
    // two IDs back means that the names were found again in the tables built at the start.
    EXPECT_EQ(back.GroupID, 1);
    EXPECT_EQ(back.AreaID, 102);
    EXPECT_EQ(back.Year, QStringLiteral("2024"));
    EXPECT_EQ(back.GetLegend()->GetTitle(), QStringLiteral("Yield t/ha"));
    EXPECT_EQ(back.GetLegend()->Max, 4.25);
    EXPECT_EQ(back.GetLegend()->GetPaletteAsString(), palette);
    // The grid file holds the AMG corners of the same extent.
    const QString vbm = QString::fromLocal8Bit(Read(File(QStringLiteral("export.vbm"))));
    // The western edge at 150.125 degrees lies just inside zone 56, which begins at 150, hence
    // AMG56.
    EXPECT_TRUE(vbm.startsWith(QStringLiteral("[CoordSystem]\r\nGrid=AMG56\r\n \r\n[Coords]\r\nTop="))) << vbm.toStdString();
    TMapImage grid;
    grid.Bitmap = Indexed(20, 10);
    grid.ReadVBMFile(path);
    // This extent has gone to AMG metres and back, so it is compared within 0.0001 degree, about
    // ten metres, and not exactly as the metadata was.
    EXPECT_NEAR(grid.BoundRect.West, 150.125, 0.0001);
    EXPECT_NEAR(grid.BoundRect.South, -30.5, 0.0001);
}

TEST_F(MapImageTest, MetadataOfTheViewExportAndNamelessSections)
{
    const QString path = File(QStringLiteral("view.bmp"));
    // No picture is written here. The metadata is stored beside the given name, and the reader,
    // handed the same .bmp name, finds it by changing the extension.
    MapUtil::WriteViewImageMetadata(path, QStringLiteral("Whole farm"), {149.5, -29.75, 150.25, -30.125}, {300, 200},
                                    SysUtils::EncodeDate(2023, 11, 2));
    TMapImage image;
    image.ReadVDMFile(path);
    EXPECT_EQ(image.Description, QStringLiteral("Whole farm"));
    EXPECT_EQ(image.BoundRect.West, 149.5);
    EXPECT_EQ(image.BoundRect.South, -30.125);
    EXPECT_EQ(image.CreatedOn, SysUtils::EncodeDate(2023, 11, 2));
    EXPECT_TRUE(Hooks.Messages.isEmpty());

    // The text mixes CR LF, a single LF and a single CR as line ends, and writes the signature,
    // the section and the key in other letter cases. The nameless section gives one warning and
    // its value is passed over, so "Hidden" must not win; the quotes around "Shown" are taken off.
    Write(File(QStringLiteral("odd.vdm")), "$VERDOSK\r\n\r\n{\r\n  Description=Hidden\r\n}\r\n; note\r\nglobal\n{\n"
                                           "  description = \"Shown\"\r}\r\n");
    TMapImage odd;
    odd.ReadVDMFile(File(QStringLiteral("odd.bmp")));
    EXPECT_EQ(odd.Description, QStringLiteral("Shown"));
    EXPECT_EQ(Hooks.Messages, QStringList{QStringLiteral("Warning - Section start without section name in file")});

    // The section is well formed, but the first line is not the signature, so nothing of the file
    // may be used.
    Write(File(QStringLiteral("other.vdm")), "Not ours\r\nGlobal\r\n{\r\n  Description=No\r\n}\r\n");
    TMapImage other;
    other.ReadVDMFile(File(QStringLiteral("other.bmp")));
    EXPECT_TRUE(other.Description.isEmpty());
}

TEST_F(MapImageTest, CompanionsAreChosenInOrderWhateverTheirLetterCase)
{
    // The six lines of a world file: pixel width, two rotation terms, pixel height as a negative
    // number, and the easting and northing. 1500000 lies in the range taken for NZTM, so no zone
    // has to be asked for.
    const QString world = "2.5\r\n0\r\n0\r\n-2.5\r\n1500000\r\n5200000\r\n";
    const QString vdm = "$Verdosk\r\n\r\nCoordinates\r\n{\r\n  Datum=WGS84\r\n  West=170\r\n  North=-40\r\n  "
                        "East=171\r\n  South=-41\r\n}\r\n";
    // The first entry of Files is the picture, and its text is empty because the companions are
    // chosen by name. West 0 in a case that is read stands for the position of the world file. In
    // the first case both companions exist and give different places, so the result tells which
    // one was used.
    const struct {
        const char *What;
        QStringList Files; // name=text
        bool Read;
        double West;
    } cases[] = {
        {"metadata before world file", {"p.jpg", "p.VDM=" + vdm, "p.tfw=" + world}, true, 170},
        {"world file of a JPEG", {"p.jpg", "p.JGW=" + world}, true, 0},
        {"bitmap world file", {"p.bmp", "p.bpw=" + world}, true, 0},
        {"JPEG world file beside a bitmap is not read", {"p.bmp", "p.jgw=" + world}, false, 0},
        {"none", {"p.jpg"}, false, 0},
    };
    double nztmWest = 0, y = 0, z = 0;
    MapCoords::ConvertCoords(mcNZTM, 1500000, 5200000, 0, mcWGS84, nztmWest, y, z);
    int run = 0;
    for (const auto &c : cases) {
        // Each case has a folder of its own; otherwise a companion left by an earlier case could
        // be found for the next picture.
        const QString folder = File(QStringLiteral("companions%1").arg(++run));
        QDir().mkpath(folder);
        QString picture;
        for (const QString &entry : c.Files) {
            const QString name = entry.section(QLatin1Char('='), 0, 0);
            if (picture.isEmpty())
                picture = folder + QLatin1Char('/') + name;
            // Everything after the first equals sign is the content, including later equals signs,
            // which the metadata text needs for lines such as Datum=WGS84.
            Write(folder + QLatin1Char('/') + name, entry.section(QLatin1Char('='), 1).toLatin1());
        }
        TMapImage image;
        image.Bitmap = Picture(4, 2);
        EXPECT_EQ(image.ReadCoordinateFile(picture), c.Read) << c.What;
        if (c.Read) {
            // The allowance of 1e-9 degrees is far below a millimetre on the ground, so it covers
            // rounding and nothing else.
            EXPECT_NEAR(image.BoundRect.West, c.West ? c.West : nztmWest, 1e-9) << c.What;
        } else {
            EXPECT_FALSE(image.GetHasCoords()) << c.What;
        }
    }
}

TEST_F(MapImageTest, WorldFilesChooseTheirGridByEasting)
{
    const auto place = [](TMapCoordSystem System, double X, double Y, double Zone) {
        double lon = 0, lat = 0, z = 0;
        MapCoords::ConvertCoords(System, X, Y, Zone, mcWGS84, lon, lat, z);
        return TLogPoint{lon, lat};
    };
    // Small rotation terms, 0.4 and -0.7, are let through, while 1.5 is refused. A case with a
    // message expects an unplaced image and ignores System and Zone.
    const struct {
        const char *What;
        QByteArray Text;
        TMapCoordSystem System;
        double Zone;
        const char *Message;
    } cases[] = {
        {"NZTM", "0.5\n0.4\n-0.7\n-0.5\n1500000\n5200000\n", mcNZTM, 0, nullptr},
        {"NZMG", "0.5\n0\n0\n-0.5\n2500000\n6000000\n", mcNZMG, 0, nullptr},
        {"MGA, zone asked", "0.5\n0\n0\n-0.5\n400000\n6000000\n", mcMGA94, 54, nullptr},
        {"rotated", "0.5\n1.5\n0\n-0.5\n400000\n6000000\n", mcNone, 0, "indicates the image is rotated"},
        {"short", "0.5\n0\n0\n-0.5\n400000\n", mcNone, 0, "It has insufficient data (expected 6 lines)"},
        {"not numbers", "0.5\n0\nx\n-0.5\n400000\n6000000\n", mcNone, 0, "It contains non-numeric data"},
    };
    int asked = 0;
    MapImageHooks().PickZone = [&asked](double &Zone) {
        ++asked;
        Zone = 54;
        return true;
    };
    for (const auto &c : cases) {
        Hooks.Messages.clear();
        // The same file name is written again for each case, so a case reads the text that was
        // just stored.
        Write(File(QStringLiteral("w.tfw")), c.Text);
        TMapImage image;
        image.Bitmap = Picture(10, 4);
        image.ReadJPWFile(File(QStringLiteral("w.tfw")));
        if (c.Message) {
            ASSERT_EQ(Hooks.Messages.size(), 1) << c.What;
            EXPECT_TRUE(Hooks.Messages.first().contains(QLatin1String(c.Message))) << c.What;
            EXPECT_FALSE(image.GetHasCoords()) << c.What;
            continue;
        }
        const QList<QByteArray> v = c.Text.split('\n');
        const double cx = v[4].toDouble(), fy = v[5].toDouble();
        // Ten columns of 0.5 are 5 units east and four rows are 2 units south. The position in the
        // file is used as the corner without a half-pixel shift.
        const TLogPoint nw = place(c.System, cx, fy, c.Zone), se = place(c.System, cx + 5, fy - 2, c.Zone);
        EXPECT_DOUBLE_EQ(image.BoundRect.West, nw.X) << c.What;
        EXPECT_DOUBLE_EQ(image.BoundRect.North, nw.Y) << c.What;
        EXPECT_DOUBLE_EQ(image.BoundRect.East, se.X) << c.What;
        EXPECT_DOUBLE_EQ(image.BoundRect.South, se.Y) << c.What;
    }
    // Three of the unusable files have an easting of 400000 as well. The count of 1 shows that a
    // file is judged before the zone is asked for, so nobody picks a zone for a file that is then
    // refused.
    EXPECT_EQ(asked, 1);
    // Cancelling the zone leaves the image unplaced.
    MapImageHooks().PickZone = [](double &) { return false; };
    Write(File(QStringLiteral("w.tfw")), "0.5\n0\n0\n-0.5\n400000\n6000000\n");
    TMapImage cancelled;
    cancelled.Bitmap = Picture(10, 4);
    cancelled.ReadJPWFile(File(QStringLiteral("w.tfw")));
    EXPECT_FALSE(cancelled.GetHasCoords());
}

TEST_F(MapImageTest, ErMapperHeadersAreReadFromTheirRegistrationCellWithoutTouchingTheFile)
{
    const auto header = [](const QString &Projection, const QString &YDim, const QString &Cells, const char *End) {
        QString text = QStringLiteral("DatasetHeader Begin\n\tVersion\t= \"6.0\"\n\tCoordinateSpace Begin\n"
                                      "\t\tDatum\t\t= \"GDA94\"\n\t\tProjection\t= \"%1\"\n\tCoordinateSpace End\n"
                                      "\tRasterInfo Begin\n\t\tCellType\t= Unsigned8BitInteger\n"
                                      "\t\tCellInfo Begin\n\t\t\tXdimension = 2.5\n\t\t\tYdimension = %2\n"
                                      "\t\tCellInfo End\n\t\tNrOfLines\t= 4\n\t\tNrOfCellsPerLine\t= 10\n%3"
                                      "\t\tRegistrationCoord Begin\n\t\t\tEastings\t= 400000\n"
                                      "\t\t\tNorthings\t= 6000000\n\t\tRegistrationCoord End\n"
                                      "\tRasterInfo End\nDatasetHeader End\n")
                           .arg(Projection, YDim, Cells);
        // The header is written with plain line feeds and these are then replaced, so one text
        // serves for files with CR, CR LF and LF alone.
        return text.replace(QStringLiteral("\n"), QLatin1String(End)).toLatin1();
    };
    // The registration point belongs to cell 2, 1 and not to the corner. The corner is therefore
    // two cells further west and one further north: 400000 - 2 * 2.5 = 399995 and 6000000 + 2.5 =
    // 6000002.5.
    const QString cell = QStringLiteral("\t\tRegistrationCellX = 2\n\t\tRegistrationCellY = 1\n");
    const struct {
        const char *What;
        QByteArray Text;
        TMapCoordSystem System;
        double Zone;
        double West, North; // in the grid
        const char *Error;
    } cases[] = {
        {"TMAMG55", header(QStringLiteral("TMAMG55"), QStringLiteral("2.5"), QString(), "\r"), mcAMG84, 55, 400000,
         6000000, nullptr},
        {"SUTM50, CR LF", header(QStringLiteral("SUTM50"), QStringLiteral("2.5"), QString(), "\r\n"), mcMGA94, 50,
         400000, 6000000, nullptr},
        {"MGA56 with a registration cell", header(QStringLiteral("MGA56"), QStringLiteral("2.5"), cell, "\n"),
         mcMGA94, 56, 399995, 6000002.5, nullptr},
        {"GEODETIC", header(QStringLiteral("GEODETIC"), QStringLiteral("2.5"), QString(), "\n"), mcNone, 0, 0, 0,
         "Unidentified projection of GEODETIC .. expected TM<Zone>, UTM<Zone>, or TMAMG<Zone>"},
        {"no cell height", header(QStringLiteral("MGA56"), QStringLiteral("0"), QString(), "\n"), mcNone, 0, 0, 0,
         "No cell dimensions"},
    };
    for (const auto &c : cases) {
        Hooks.Messages.clear();
        const QString path = File(QStringLiteral("raster.ers"));
        Write(path, c.Text);
        TMapImage image;
        image.ReadERSFile(path);
        // The file is compared byte for byte after reading, so line ends the reader can't use
        // directly must be handled in memory and not by rewriting the file.
        EXPECT_EQ(Read(path), c.Text) << c.What;
        if (c.Error) {
            // Both unusable headers give exactly one message and no exception; the next file is
            // read with a new image.
            ASSERT_EQ(Hooks.Messages.size(), 1) << c.What;
            EXPECT_TRUE(Hooks.Messages.first().startsWith(QStringLiteral("Error reading attached .ERS file : ") +
                                                          QLatin1String(c.Error)))
                << Hooks.Messages.first().toStdString();
            continue;
        }
        EXPECT_TRUE(Hooks.Messages.isEmpty()) << c.What << Hooks.Messages.join(' ').toStdString();
        // North-west at the registration cell's corner, the raster running south and east from it.
        TLogPoint nw, se;
        // Ten cells of 2.5 m are 25 m to the east and four lines are 10 m to the south. AMG takes
        // its own way through AGD84, so its corners come from the helper and not from the direct
        // conversion.
        if (c.System == mcAMG84) {
            nw = AmgCorner(c.West, c.North, c.Zone);
            se = AmgCorner(c.West + 25, c.North - 10, c.Zone);
        } else {
            double z = 0;
            MapCoords::ConvertCoords(c.System, c.West, c.North, c.Zone, mcWGS84, nw.X, nw.Y, z);
            MapCoords::ConvertCoords(c.System, c.West + 25, c.North - 10, c.Zone, mcWGS84, se.X, se.Y, z);
        }
        EXPECT_DOUBLE_EQ(image.BoundRect.West, nw.X) << c.What;
        EXPECT_DOUBLE_EQ(image.BoundRect.North, nw.Y) << c.What;
        EXPECT_DOUBLE_EQ(image.BoundRect.East, se.X) << c.What;
        EXPECT_DOUBLE_EQ(image.BoundRect.South, se.Y) << c.What;
        // The box is kept in degrees, so the image's system is WGS84 whichever grid the header
        // named.
        EXPECT_EQ(image.CoordSystem, mcWGS84);
    }
}

// ---- GeoTIFF ---------------------------------------------------------------------------------------------------

struct TTag {
    int Tag;
    // The TIFF type codes used here are 3 for 16-bit, 4 for 32-bit and 12 for double values;
    // others are written as single bytes. Holding the values as doubles loses nothing for these,
    // since a double represents every 32-bit integer exactly.
    int Type;
    QList<double> Values;
};

// A TIFF of the given entries in either byte order (the directory at the end, long values before it).
QByteArray Tiff(const QList<TTag> &Tags, bool Big)
{
    // The header takes eight bytes: two letters for the byte order, the number 42 and, from byte
    // 4, the offset of the directory. That offset is filled in later, once the long values are in
    // place and the directory's position is known.
    QByteArray out(8, '\0');
    const auto u16 = [Big](QByteArray &B, int At, quint16 V) {
        Big ? qToBigEndian(V, B.data() + At) : qToLittleEndian(V, B.data() + At);
    };
    const auto u32 = [Big](QByteArray &B, int At, quint32 V) {
        Big ? qToBigEndian(V, B.data() + At) : qToLittleEndian(V, B.data() + At);
    };
    out[0] = out[1] = Big ? 'M' : 'I';
    u16(out, 2, 42);
    const auto encode = [&](const TTag &T) {
        QByteArray data;
        for (const double v : T.Values) {
            // The array grows by the width of the type and the value is written at the old end, in
            // the byte order of the file.
            const int at = int(data.size());
            if (T.Type == 3) {
                data.resize(at + 2);
                u16(data, at, quint16(v));
            } else if (T.Type == 4) {
                data.resize(at + 4);
                u32(data, at, quint32(v));
            } else if (T.Type == 12) {
                data.resize(at + 8);
                quint64 bits = 0;
                std::memcpy(&bits, &v, 8);
                Big ? qToBigEndian(bits, data.data() + at) : qToLittleEndian(bits, data.data() + at);
            } else {
                data.append(char(v));
            }
        }
        return data;
    };
    // One offset is kept for each tag, with 0 as a filler for short values, so that the list can
    // be indexed like Tags when the directory is written.
    QList<quint32> where;
    for (const TTag &t : Tags) {
        const QByteArray data = encode(t);
        // TIFF stores up to four bytes in the directory entry itself and longer data elsewhere. A
        // width of type 3 takes two bytes and stays in the entry; a tie point of six doubles takes
        // 48 and is written here. The padding keeps the next offset even, as the format asks.
        if (data.size() > 4) {
            where << quint32(out.size());
            out += data;
            if (out.size() % 2)
                out += '\0';
        } else {
            where << 0;
        }
    }
    const int dir = int(out.size());
    u32(out, 4, quint32(dir));
    // The directory is a two-byte count, twelve bytes for each entry and a closing offset of four:
    // 66 bytes for five tags.
    out.resize(dir + 2 + Tags.size() * 12 + 4);
    u16(out, dir, quint16(Tags.size()));
    for (int i = 0; i < Tags.size(); ++i) {
        // Within an entry the tag is at 0, the type at 2, the count at 4 and the value or its
        // offset at 8. The count is in values, not bytes, so a reader has to multiply it by the
        // size of the type.
        const int e = dir + 2 + i * 12;
        const QByteArray data = encode(Tags[i]);
        u16(out, e, quint16(Tags[i].Tag));
        u16(out, e + 2, quint16(Tags[i].Type));
        u32(out, e + 4, quint32(Tags[i].Values.size()));
        if (data.size() > 4)
            u32(out, e + 8, where[i]);
        else
            for (int b = 0; b < data.size(); ++b)
                out[e + 8 + b] = data[b];
    }
    return out;
}

QList<TTag> GeoTags(QList<double> Keys, double X, double Y, double Scale = 2.5)
{
    // The key directory starts with four numbers, the last being the count of keys, and each key
    // takes four more. Eight numbers in Keys thus give a count of 2; a list whose length is no
    // multiple of four would be miscounted.
    QList<double> directory{1, 1, 0, double(Keys.size() / 4)};
    directory += Keys;
    // In order: width, height, pixel scale, tie point and key directory. The tie point joins pixel
    // 0, 0 to X, Y, so these are the north-west corner. Other tests change entries by their index,
    // so the order has to stay.
    return {{256, 3, {40}},
            {257, 3, {20}},
            {33550, 12, {Scale, Scale, 0}},
            {33922, 12, {0, 0, 0, X, Y, 0}},
            {34735, 3, directory}};
}

TEST_F(MapImageTest, GeoTiffTagsPlaceThePictureByItsProjectionCode)
{
    // The expected box for 40 by 20 pixels of 2.5 m: the far corner is 100 m east and 50 m south
    // in the grid, and both corners are converted separately.
    const auto grid = [](TMapCoordSystem System, double Zone, double X, double Y) {
        TMapRect r;
        double z = 0;
        MapCoords::ConvertCoords(System, X, Y, Zone, mcWGS84, r.West, r.North, z);
        MapCoords::ConvertCoords(System, X + 100, Y - 50, Zone, mcWGS84, r.East, r.South, z);
        return r;
    };
    // Expected is empty for refused files, and also for the northern case, which is filled in
    // later. The case with the user-defined code has 32767 under the first key, and the usable
    // 28356 comes from the second.
    const struct {
        const char *What;
        QList<TTag> Tags;
        bool Northern;
        bool Placed;
        TMapRect Expected;
        const char *Line; // a report line, or the reason
    } cases[] = {
        {"GDA94 / MGA 55", GeoTags({1024, 0, 1, 1, 3072, 0, 1, 28355}, 500000, 6100000), false, true,
         grid(mcMGA94, 55, 500000, 6100000), "Projection: GDA / MGA - Zone 55"},
        {"WGS 84 / UTM 55 south", GeoTags({1024, 0, 1, 1, 3072, 0, 1, 32755}, 500000, 6100000), false, true,
         grid(mcMGA94, 55, 500000, 6100000), "Projection: WGS84 / UTM - Zone 55"},
        {"AGD66 / AMG 56 as AMG84", GeoTags({1024, 0, 1, 1, 3072, 0, 1, 20256}, 500000, 6100000), false, true,
         grid(mcAMG84, 56, 500000, 6100000), "Projection: AGD66 / AMG - Zone 56"},
        {"NZTM by easting", GeoTags({1024, 0, 1, 2}, 1750000, 5400000), false, true,
         grid(mcNZTM, 0, 1750000, 5400000), "Projection: NZTM200"},
        {"NZMG", GeoTags({1024, 0, 1, 1, 3072, 0, 1, 27200}, 2500000, 6000000), false, true,
         grid(mcNZMG, 0, 2500000, 6000000), "Projection: NZMG"},
        {"geographic", GeoTags({1024, 0, 1, 2, 2048, 0, 1, 4326}, 147.5, -35.2, 0.0009765625), false, true,
         {147.5, -35.2, 147.5 + 40 * 0.0009765625, -35.2 - 20 * 0.0009765625},
         "Projection Unknown - using ModelTypeGeoGraphic"},
        {"user-defined code first", GeoTags({1024, 0, 1, 1, 3072, 0, 1, 32767, 3074, 0, 1, 28356}, 500000, 6100000),
         false, true, grid(mcMGA94, 56, 500000, 6100000), "  Projection = 28356"},
        {"projected without a code", GeoTags({1024, 0, 1, 1}, 500000, 6100000), false, false, {},
         "ERROR: Projection ID not found."},
        {"northern UTM, southern default", GeoTags({1024, 0, 1, 1, 3072, 0, 1, 32655}, 500000, 4100000), false,
         false, {}, "ERROR: Projection ID 32655 not supported."},
        {"northern UTM, northern default", GeoTags({1024, 0, 1, 1, 3072, 0, 1, 32655}, 500000, 4100000), true, true,
         {}, "Projection: WGS84 / UTM - Zone 55"},
        {"no GeoTIFF tags", {{256, 3, {40}}, {257, 3, {20}}}, false, false, {}, "ERROR: No Tie Points found"},
    };
    for (const bool big : {false, true})
        for (const auto &c : cases) {
            CoordConverter::SetDefaultHemisphere(c.Northern);
            TMapRect expected = c.Expected;
            // The table is built while the southern hemisphere is still the default, and the UTM
            // conversion depends on that setting. The expected box can therefore be worked out
            // only here, after the switch.
            if (c.Northern)
                expected = grid(mcUTM, 55, 500000, 4100000);
            const QString path = File(QStringLiteral("geo.tif"));
            Write(path, Tiff(c.Tags, big));
            TMapImage image;
            // The box starts with numbers of its own, so a refused file must clear it; with a new
            // image's empty box the check further down would prove nothing.
            image.BoundRect = {1, 2, 3, 4};
            QStringList report;
            EXPECT_EQ(MapFileTIFF::ReadTiffCoords(path, &image, &report), c.Placed) << c.What << big;
            EXPECT_TRUE(report.contains(QLatin1String(c.Line))) << c.What << "\n" << report.join('\n').toStdString();
            EXPECT_EQ(report.first(), QStringLiteral("---- Tiff Tags")) << c.What;
            if (!c.Placed) {
                // When the file is refused the reason is the last line, so the report ends where
                // the reading stopped.
                EXPECT_EQ(report.last(), QLatin1String(c.Line)) << c.What;
                EXPECT_FALSE(image.GetHasCoords()) << c.What;
                continue;
            }
            EXPECT_DOUBLE_EQ(image.BoundRect.West, expected.West) << c.What;
            EXPECT_DOUBLE_EQ(image.BoundRect.North, expected.North) << c.What;
            EXPECT_DOUBLE_EQ(image.BoundRect.East, expected.East) << c.What;
            EXPECT_DOUBLE_EQ(image.BoundRect.South, expected.South) << c.What;
            // The closing line gives latitude before longitude, first for the north-west corner
            // and then for the south-east one.
            EXPECT_EQ(report.last(), QString::asprintf("NW  (%f,%f) -> (%f,%f)", expected.North, expected.West,
                                                       expected.South, expected.East));
        }
}

TEST_F(MapImageTest, TiffCountsOffsetsAndValuesPastTheirRangeAreRefusedAndTheDiagnosisGoesToTheLogFolder)
{
    QByteArray lying = Tiff(GeoTags({1024, 0, 1, 1, 3072, 0, 1, 28355}, 500000, 6100000), false);
    // The tie points' offset (the fourth entry) moved past the end.
    const int dir = qFromLittleEndian<qint32>(lying.constData() + 4);
    // From the start of the directory, 2 skips the count, 3 * 12 the first three entries, and 8
    // the tag, type and count of the fourth, which leads to its offset.
    qToLittleEndian<quint32>(quint32(lying.size() + 100), lying.data() + dir + 2 + 3 * 12 + 8);
    QByteArray huge = Tiff(GeoTags({1024, 0, 1, 1}, 500000, 6100000), true);
    // The fifth entry, the key directory, claims 0x40000000 values of two bytes. Together that is
    // 0x80000000 bytes, one more than a signed 32-bit size can hold, so the check must not be done
    // on a product that has wrapped round.
    qToBigEndian<quint32>(0x40000000, huge.data() + qFromBigEndian<qint32>(huge.constData() + 4) + 2 + 4 * 12 + 4);
    // The key directory stored as doubles, one of them no 16-bit key; a width no 32-bit number.
    QList<TTag> keys = GeoTags({1024, 0, 1, 1, 3072, 0, 1, 500000}, 500000, 6100000);
    keys[4].Type = 12;
    QList<TTag> wide = GeoTags({1024, 0, 1, 1, 3072, 0, 1, 28355}, 500000, 6100000);
    // The width has the type of a double and a value no integer can take. Converting it without a
    // range check would be undefined in C++, so it has to be refused first.
    wide[0] = {256, 12, {1.7e114}};
    // The log goes to the test's own folder, where it can be read back, and the setting is cleared
    // at the end because that folder does not outlast the test.
    MapGlobal::SetLogFolder(Dir);
    MapImageHooks().ControlHeld = [] { return true; };
    // The third file is cut at six bytes, in the middle of the directory's offset. The others have
    // a complete header and fail further on, at an offset, a count or a value.
    for (const QByteArray &bytes : {lying, huge, lying.left(6), Tiff(keys, false), Tiff(wide, true)}) {
        Hooks.Messages.clear();
        Write(File(QStringLiteral("bad.tif")), bytes);
        TMapImage image;
        QStringList report;
        EXPECT_FALSE(MapFileTIFF::ReadTiffCoords(File(QStringLiteral("bad.tif")), &image, &report));
        EXPECT_TRUE(report.last().startsWith(QStringLiteral("ERROR: Not a readable TIFF file: "))) << report.last().toStdString();
        ASSERT_EQ(Hooks.Messages.size(), 1);
        EXPECT_TRUE(Hooks.Messages.first().startsWith(QStringLiteral("GeoTiff Error: ")));
        // The log holds the report of the file just read and nothing of the ones before, so it is
        // replaced each time and not added to. The lines are joined by CR LF.
        EXPECT_EQ(QString::fromLocal8Bit(Read(File(QStringLiteral("GeoTiff.txt")))).trimmed(),
                  report.join(QStringLiteral("\r\n")));
    }
    MapGlobal::SetLogFolder(QString());
}

// ---- ECW -------------------------------------------------------------------------------------------------------

class TFakeEcw : public IEcwRenderer {
public:
    explicit TFakeEcw(QStringList *Calls) : FCalls(Calls) {}
    void Open(const QString &FileName) override { *FCalls << QStringLiteral("Open ") + QFileInfo(FileName).fileName(); }
    double OriginX() const override { return X; }
    double OriginY() const override { return Y; }
    double CellIncrementX() const override { return 2; }
    double CellIncrementY() const override { return -2; }
    // 501 cells and 251 lines at 2 m a cell. The image measures from the first cell to the last,
    // 500 and 250 steps, so the file covers 1000 by 500 m and the south-east corner is 501000,
    // 6099500.
    int CellsPerLine() const override { return 501; }
    int Lines() const override { return 251; }
    QString Projection() const override { return Proj; }
    QString Datum() const override { return QStringLiteral("GDA94"); }
    // Four bands are reported, but the image is expected to limit itself to three, both in
    // BandCount and in the view it asks for.
    int BandCount() const override { return 4; }
    // The call is recorded with the window's corners rounded to whole metres. The corners have
    // been to degrees and back by then, and the rounding removes the tiny differences.
    void SetView(int Bands, const QList<int> &List, int W, int H, double X1, double Y1, double X2, double Y2) override
    {
        *FCalls << QString::asprintf("SetView %d %d %d %d %.0f %.0f %.0f %.0f", Bands, int(List.size()), W, H, X1, Y1,
                                     X2, Y2);
    }
    void ReadImage(double, double, double, double, int, int) override { *FCalls << QStringLiteral("ReadImage"); }
    void DrawImage(QPainter *, int L, int T, int R, int B, double, double, double, double) override
    {
        *FCalls << QStringLiteral("DrawImage %1 %2 %3 %4").arg(L).arg(T).arg(R).arg(B);
    }
    double X = 500000, Y = 6100000;
    QString Proj = QStringLiteral("MGA55");

private:
    // The list belongs to the test and is just referred to, so it has to outlive the renderer held
    // by an image.
    QStringList *FCalls;
};

TEST_F(MapImageTest, EcwFilesArePlacedFromTheirRendererAndAskTheWindowInTheirOwnZone)
{
    QStringList calls;
    TFakeEcw *fake = nullptr;
    const auto install = [&](const QString &Proj, double X, double Y) {
        // The projection and the origin are copied into the factory, because they are arguments of
        // install and are gone when the image asks for its renderer. The call list is taken by
        // reference, so that all renderers write to the same one.
        EcwRenderer::SetFactory([&calls, &fake, Proj, X, Y] {
            auto made = std::make_unique<TFakeEcw>(&calls);
            made->Proj = Proj;
            made->X = X;
            made->Y = Y;
            fake = made.get();
            return made;
        });
    };
    const QString path = File(QStringLiteral("photo.ecw"));
    const auto mga = [](double E, double N) {
        double x = 0, y = 0, z = 0;
        MapCoords::ConvertCoords(mcMGA94, E, N, 55, mcWGS84, x, y, z);
        return TLogPoint{x, y};
    };
    install(QStringLiteral("MGA55"), 500000, 6100000);
    TMapImage image;
    image.ReadBitmapFromFile(path);
    EXPECT_EQ(image.ImageType, itWavelet);
    EXPECT_EQ(image.WaveletCoordSystem, mcMGA94);
    EXPECT_EQ(image.WaveletZone, 55);
    EXPECT_EQ(image.BandCount, 3);
    EXPECT_EQ(image.GetWidth(), 501);
    EXPECT_EQ(image.GetHeight(), 251);
    // The bitmap of such an image is a small picture, 100 pixels wide. The width is asked for once
    // more afterwards to show that making this picture does not change the size reported for the
    // file.
    EXPECT_EQ(image.GetBitmap().width(), 100);
    EXPECT_EQ(image.GetWidth(), 501);
    EXPECT_FALSE(image.GetCanDigitise());
    EXPECT_DOUBLE_EQ(image.BoundRect.West, mga(500000, 6100000).X);
    EXPECT_DOUBLE_EQ(image.BoundRect.South, mga(501000, 6099500).Y);

    // Drawn in a WGS84 view: the window's corners go to the renderer as zone 55 eastings and northings.
    const TLogPoint nw = mga(500200, 6099900), se = mga(500600, 6099700);
    TMapLinear projection;
    double l = nw.X, t = nw.Y, r = se.X, b = se.Y;
    projection.SetMapWindow(mcWGS84, l, t, r, b, 0, 0, 400, 200);
    QImage canvas(400, 200, QImage::Format_RGB32);
    QPainter p(&canvas);
    // Loading the file has already left calls in the list. They are dropped, so that the three
    // expected below come from the drawing alone.
    calls.clear();
    image.Render(&p, QRect(0, 0, 400, 200), {nw.X, nw.Y, se.X, se.Y}, image.BoundRect, 0, mcWGS84, &projection);
    ASSERT_EQ(calls.size(), 3) << calls.join('|').toStdString();
    EXPECT_EQ(calls[0], QStringLiteral("SetView 3 3 400 200 500200 6099900 500600 6099700"));
    EXPECT_EQ(calls[2], QStringLiteral("DrawImage 0 0 400 200"));
    p.end();

    // "LOCAL" asks for a system: answered, it places the file; cancelled with a grid origin, it is refused.
    const struct {
        const char *What;
        bool Answer;
        const char *Error;
    } local[] = {
        {"answered", true, nullptr},
        {"cancelled", false, "Unsupported ECW Projection (LOCAL) / Datum (GDA94)"},
    };
    for (const auto &c : local) {
        install(QStringLiteral("LOCAL"), 500000, 6100000);
        int asked = 0;
        // The system and the zone are filled in even when the answer is no, so the refusal must
        // come from the answer and not from missing values.
        MapImageHooks().PickCoordSystem = [&](TMapCoordSystem &System, double &Zone) {
            ++asked;
            System = mcMGA94;
            Zone = 55;
            return c.Answer;
        };
        TMapImage other;
        try {
            other.ReadBitmapFromFile(path);
            EXPECT_EQ(c.Error, nullptr) << c.What;
            EXPECT_DOUBLE_EQ(other.BoundRect.West, mga(500000, 6100000).X);
        } catch (const Exception &e) {
            ASSERT_NE(c.Error, nullptr) << c.What;
            EXPECT_EQ(e.Message(), QLatin1String(c.Error));
        }
        EXPECT_EQ(asked, 1);
    }
    // A projection it does not know with a geographic origin is taken as WGS84.
    install(QStringLiteral("Mystery"), 147.25, -35.5);
    TMapImage geographic;
    geographic.ReadBitmapFromFile(path);
    // The origin 147.25, -35.5 is possible as a longitude and latitude, so it is taken as it
    // stands. In the cancelled case above the origin was in metres, which rules this way out and
    // leads to the error.
    EXPECT_EQ(geographic.BoundRect.West, 147.25);
    // 500 steps of 2 are added as degrees. The result is no real longitude; it just shows that the
    // cell size is used unconverted.
    EXPECT_EQ(geographic.BoundRect.East, 147.25 + 500 * 2);

    // Without a renderer the file fails through the normal error path.
    EcwRenderer::SetFactory({});
    TMapImage none;
    try {
        none.ReadBitmapFromFile(path);
        ADD_FAILURE();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("ECW images are not available on this system"));
    }
}

// ---- Drawing ---------------------------------------------------------------------------------------------------

TEST_F(MapImageTest, StretchRectanglesCoverTheVisiblePixelsAndStopAtThePicturesEdge)
{
    // A 100 × 50 picture over 0..200 east and 0..100 north (2 units a pixel); 1 unit a device pixel.
    const TMapRect extent{0, 100, 200, 0};
    // The expected numbers follow from 2 units a pixel. A window from 40 to 80 starts at pixel 20
    // and spans 20 pixels; one more is taken, so 21 are drawn over 42 device pixels. Starting at
    // 41, half a pixel in, the source still begins at 20 and the target one device pixel to the
    // left, at -1.
    const QSize picture(100, 50);
    const struct {
        const char *What;
        TMapRect Window;
        QRect Dest;
        bool Drawn;
        QRect Source, Target;
    } cases[] = {
        {"inside, on pixel boundaries", {40, 80, 80, 60}, QRect(0, 0, 40, 20), true, QRect(20, 10, 21, 11),
         QRect(0, 0, 42, 22)},
        {"inside, between pixels", {41, 80, 81, 60}, QRect(0, 0, 40, 20), true, QRect(20, 10, 22, 11),
         QRect(-1, 0, 44, 22)},
        {"half over the east edge", {100, 80, 300, 60}, QRect(0, 0, 200, 20), true, QRect(50, 10, 50, 11),
         QRect(0, 0, 100, 22)},
        {"west edge on a pixel boundary, east clipped", {100, 100, 260, 0}, QRect(0, 0, 160, 100), true,
         QRect(50, 0, 50, 50), QRect(0, 0, 100, 100)},
        {"the whole picture", {0, 100, 200, 0}, QRect(10, 10, 200, 100), true, QRect(0, 0, 100, 50),
         QRect(10, 10, 200, 100)},
        {"outside", {300, 80, 400, 60}, QRect(0, 0, 100, 20), false, QRect(), QRect()},
    };
    for (const auto &c : cases) {
        MapImage::TImageStretch s;
        ASSERT_EQ(MapImage::ImageStretchRects(c.Dest, c.Window, extent, picture, 1, 1, s), c.Drawn) << c.What;
        if (!c.Drawn)
            continue;
        EXPECT_EQ(s.Source, c.Source) << c.What;
        EXPECT_EQ(s.Target, c.Target) << c.What;
        // The extra pixel must not reach beyond the picture. QRect's right and bottom name the
        // last pixel inside, so 99 and 49 are the highest allowed: a window over the east edge
        // gets pixels 50 to 99, drawn 100 wide.
        EXPECT_LE(s.Source.right(), picture.width() - 1) << c.What;
        EXPECT_LE(s.Source.bottom(), picture.height() - 1) << c.What;
    }
}

TEST_F(MapImageTest, ImagesAcrossAZoneBoundaryDrawInOneZone)
{
    // Zone 55 runs to 150 degrees east, zone 56 from there.
    const struct {
        // Two answers are possible. False comes with the zone holding the larger part, such as 56
        // for 149.9 to 152. True leaves the zone at 0, both for a picture within one zone and for
        // one that spans more than two, where no single zone is chosen.
        const char *What;
        double West, East;
        bool One;
        double Zone;
    } cases[] = {
        {"inside zone 55", 146, 148, true, 0},
        {"mostly in 56", 149.9, 152, false, 56},
        {"mostly in 55", 147, 150.2, false, 55},
        {"three zones", 143, 157, true, 0},
    };
    for (const auto &c : cases) {
        TMapImage image;
        image.BoundRect = {c.West, -30, c.East, -31};
        double zone = 0;
        EXPECT_EQ(image.IsInOneUTMZone(zone), c.One) << c.What;
        EXPECT_EQ(zone, c.Zone) << c.What;
    }
    TMapImage page;
    // A page measured in metric units has no zones, so its box, which would be out of range as
    // degrees, must not be examined as longitudes.
    page.CoordSystem = mcLoMetric;
    page.BoundRect = {0, 100, 100, 0};
    double zone = 0;
    EXPECT_TRUE(page.IsInOneUTMZone(zone));
}

TEST_F(MapImageTest, ATransparentColourShowsTheLayerBelowAndThePreviewIsACrossedFrame)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    // Each picture pixel covers ten by ten canvas pixels, so the blue one at 1, 1 fills 10 to 19
    // both ways and is probed at its middle, 15, 15.
    picture.setPixel(1, 1, qRgb(0, 0, 255));
    TMapImage image;
    image.Bitmap = picture;
    image.BoundRect = {0, 4, 4, 0};
    image.CoordSystem = mcLoMetric;
    TMapMetric projection;
    double l = 0, t = 4, r = 4, b = 0;
    projection.SetMapWindow(mcLoMetric, l, t, r, b, 0, 0, 40, 40);
    for (const bool transparent : {false, true}) {
        image.Transparent = transparent;
        // A TColor has red in the lowest byte, the reverse of Qt's order, so this number is the
        // blue set above. Taken as a Qt colour it would be red, and the wrong pixels would vanish.
        image.TransparentColour = 0xFF0000; // blue as TColor
        QImage canvas(40, 40, QImage::Format_RGB32);
        // Green stands for the layer below. It must show through at the blue pixel when the image
        // is transparent, and nowhere among the points probed when it is not.
        canvas.fill(qRgb(0, 255, 0));
        QPainter p(&canvas);
        image.Render(&p, QRect(0, 0, 40, 40), {0, 4, 4, 0}, image.BoundRect, 0, mcLoMetric, &projection);
        // Painting ends before the canvas is read, so the pixels checked are the finished ones.
        p.end();
        EXPECT_EQ(canvas.pixel(5, 5), qRgb(255, 0, 0)) << transparent;
        EXPECT_EQ(canvas.pixel(15, 15), transparent ? qRgb(0, 255, 0) : qRgb(0, 0, 255)) << transparent;
        EXPECT_EQ(canvas.pixel(39, 39), qRgb(255, 0, 0)) << transparent;
    }
    QImage canvas(61, 61, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    // The window and the extent are empty, so the preview has to manage with the target rectangle.
    // In a square of 61 the diagonals meet at 30, 30; the point 40, 30 lies on neither and stays
    // white, which shows that the frame is not filled.
    image.RenderPreview(&p, QRect(0, 0, 61, 61), {}, {});
    p.end();
    EXPECT_EQ(canvas.pixel(0, 40), QColor(Qt::gray).rgb());
    EXPECT_EQ(canvas.pixel(30, 30), QColor(Qt::gray).rgb());
    EXPECT_EQ(canvas.pixel(40, 30), qRgb(255, 255, 255));
    // The info text is lime on black.
    bool lime = false, black = false;
    // The shapes of the letters depend on the font, so the area is searched for the two colours
    // instead of probing fixed points.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 59; ++x) {
            lime |= canvas.pixel(x, y) == qRgb(0, 255, 0);
            black |= canvas.pixel(x, y) == qRgb(0, 0, 0);
        }
    EXPECT_TRUE(lime && black);
}

TEST_F(MapImageTest, ACustomPaletteIsSetAndReleasedAndALegendSplitReachesItsImage)
{
    TMapImage image;
    image.Bitmap = Indexed(8, 8);
    // Qt shares the data until one of the copies is changed, so this copy keeps the first colour
    // table when the image gets another.
    const QImage original = image.Bitmap;
    TMapLegend *legend = image.GetLegend();
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->Image, &image);
    legend->Min = 0;
    legend->Max = 255;
    legend->SetPaletteID(-3);
    legend->SplitPalette(128, spBelow);
    // The split goes through the legend's link to its image. The image puts the old picture aside
    // in SavedBitmap before it takes the new colours, so a filled SavedBitmap means that a custom
    // palette is in use.
    EXPECT_FALSE(image.SavedBitmap.isNull());
    // The picture has to use the legend's palette as it is after the split; one entry above the
    // split value is compared colour by colour.
    EXPECT_EQ(image.Bitmap.colorTable()[200], qRgb(legend->GetPalette()->palPalEntry[200].peRed,
                                                   legend->GetPalette()->palPalEntry[200].peGreen,
                                                   legend->GetPalette()->palPalEntry[200].peBlue));
    EXPECT_NE(image.Bitmap.colorTable(), original.colorTable());
    legend->ReleaseCustomPalette();
    // Releasing puts the first colours back and empties the saved picture, so a later palette
    // starts from the original again.
    EXPECT_TRUE(image.SavedBitmap.isNull());
    EXPECT_EQ(image.Bitmap.colorTable(), original.colorTable());
    // A picture that is not 8-bit keeps its colours.
    image.Bitmap = Picture(2, 2);
    image.SetPalette(legend->GetPalette());
    // A true-colour picture has no table to replace, so nothing is put aside and a later release
    // has nothing to restore.
    EXPECT_TRUE(image.SavedBitmap.isNull());
    // The image's legend leaves the manager with it.
    const int id = image.LegendID;
    {
        // The inner image enters itself and its legend with the model when it is made. At the end
        // of the block its destructor takes it out again, which leaves the outer image as the one
        // entry, with its own legend still to be found.
        TMapImage passing;
        EXPECT_NE(M->FindLegendID(passing.LegendID), nullptr);
        EXPECT_TRUE(M->Images.contains(&passing));
    }
    EXPECT_NE(M->FindLegendID(id), nullptr);
    EXPECT_EQ(M->Images.size(), 1);
}

} // namespace
