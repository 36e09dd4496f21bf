// An image object of the fixture's farm map drawn by the view's own drawing pass, in a geographic view and in the
// MGA and New Zealand grid views the view picks for Australia and New Zealand: the picture lands on its extent.

#include "lib/ovmapbase/MapImage.h"
#include "tests/lib/ovmap/MapViewFixture.h"

using namespace MapViewFixture;

namespace {

using MapViewImageObject = FarmViewTest;

TEST_F(MapViewImageObject, APictureLandsOnItsExtentInGeographicAndGridViews)
{
    TMapLayer *aerial = Layer(QStringLiteral("Aerial"));
    ASSERT_NE(aerial, nullptr);
    TMapObject *photo = aerial->Objects().GetObject(0);
    ASSERT_NE(photo->LinkedImage(), nullptr);
    // West half blue, east half yellow.
    QImage picture(100, 100, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 0));
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 50; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 255));
    photo->LinkedImage()->Bitmap = picture;
    View->AddVisibleLayer(aerial, true);
    const struct {
        const char *What;
        bool Linear;
        double West, North; // of the picture, 0.1 degree square
        TMapCoordSystem Projection;
    } cases[] = {
        {"geographic", true, 150, -30, mcWGS84},
        {"MGA", false, 150, -30, mcMGA94},
        {"New Zealand grid", false, 172, -41, mcNZMG},
    };
    for (const auto &c : cases) {
        photo->Point(0)->SetX(c.West);
        photo->Point(0)->SetY(c.North);
        photo->Point(1)->SetX(c.West + 0.1);
        photo->Point(1)->SetY(c.North - 0.1);
        photo->UpdateBounds();
        photo->LinkedImage()->BoundRect = photo->BoundRect();
        View->ForceLinearProjection = c.Linear;
        View->SetMapWindow(c.West - 0.02, c.North + 0.02, c.West + 0.12, c.North - 0.12);
        EXPECT_EQ(View->Projection()->GetCoordSystem(), c.Projection) << c.What;
        const QImage shot = View->DrawToUserBitmap();
        const auto colour = [&](double X, double Y) { return shot.pixel(At(X, Y)); };
        EXPECT_EQ(colour(c.West + 0.02, c.North - 0.05), qRgb(0, 0, 255)) << c.What;
        EXPECT_EQ(colour(c.West + 0.08, c.North - 0.05), qRgb(255, 255, 0)) << c.What;
        // Outside the picture the view's background shows.
        EXPECT_NE(colour(c.West - 0.01, c.North - 0.05), qRgb(0, 0, 255)) << c.What;
        EXPECT_NE(colour(c.West + 0.11, c.North - 0.05), qRgb(255, 255, 0)) << c.What;
        EXPECT_NE(colour(c.West + 0.05, c.North - 0.11), qRgb(255, 255, 0)) << c.What;
        shot.save(QCoreApplication::applicationDirPath() + QStringLiteral("/ovmap-output-image-object-") +
                  QLatin1String(c.What) + QStringLiteral(".png"));
    }
}

} // namespace
