// A positioned file imported onto the map store's first user view: the view shows the season's layer, and its
// offscreen picture has the points drawn in blue where the file put them.
#include "tests/support/TestSupport.h"
#include "tests/vek/support/ClientMapStore.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovmap/MapView.h"
#include "lib/ovmapbase/MapStore.h"
#include "vek/labtests/DataFileImport.h"
#include "vek/labtests/forms/DataFileImportMap.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace LabTests;

// Imports two positioned samples and checks them both as map data and as pixels. The path runs
// from a CSV file through LoadImportFile and ImportTestFile into the map of a TImportMapHolder,
// whose view is then grabbed as an image and searched by BluePixels. The map manager and the map
// store alias are shared, so TearDown clears the maps, then the name and alias, before the base
// class cleans up.
class ImportMapView : public TVekDataFixture {
protected:
    void TearDown() override
    {
        TMapManager::Instance()->Clear();
        TMapManager::SetDatabaseName(QString());
        ovData::ovSession()->DeleteAlias(PadGlobals::MapStoreDatabase);
        TVekDataFixture::TearDown();
    }
};

// The pixels that are plainly blue.
int BluePixels(const QImage &Image, QPoint *First = nullptr)
{
    int n = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x) {
            const QColor c = Image.pixelColor(x, y);
            if (c.blue() > 200 && c.red() < 80 && c.green() < 80) {
                // The old count is tested, so First is set at the first hit alone: the topmost
                // blue pixel, and the leftmost one in that row. Without a hit it is left
                // untouched.
                if (n++ == 0 && First)
                    *First = {x, y};
            }
        }
    return n;
}

TEST_F(ImportMapView, ThePointsAreDrawnBlueOnTheUsersView)
{
    ExecValues(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCurrent) VALUES (1, 1, 10, 'Top', 1)"));
    MakeClientMapStore(Dir());
    EXPECT_EQ(TImportMapHolder::FirstUserView(), -1);
    ExecValues(QStringLiteral("INSERT INTO Views (ViewID, ViewType, Description) VALUES (7, 1, 'Print view')"),
               PadGlobals::MapStoreDatabase);
    EXPECT_EQ(TImportMapHolder::FirstUserView(), -1) << "a print view is not the user's";
    ExecValues(QStringLiteral("INSERT INTO Views (ViewID, ViewType, Description) VALUES (3, 0, 'Farm view')"),
               PadGlobals::MapStoreDatabase);
    ExecValues(QStringLiteral("INSERT INTO ViewsMaps (ViewID, MapID) VALUES (3, 5)"), PadGlobals::MapStoreDatabase);
    ASSERT_EQ(TImportMapHolder::FirstUserView(), 3);

    const QString path = Dir() + QStringLiteral("/points.csv");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Lat,Long,Paddock,Crop,Site,Date,pH\n-35.100,149.100,Top,,W,01/02/2025,6\n-35.110,149.120,Top,,E,"
                "01/02/2025,7\n");
    }
    TDataFile file;
    ASSERT_EQ(LoadImportFile(4, path, file), QString());
    TImportMapHolder holder({}, {});
    TImportResult r;
    // The pairing of Top with paddock 10 is passed in directly, so no matching dialog is involved.
    // The holder's map receives the points.
    ASSERT_TRUE(ImportTestFile(file, QStringLiteral("2025"), {{QStringLiteral("Top"), 10}}, {}, nullptr, r, &holder.Map));
    ASSERT_EQ(r.Points, 2);
    TMapView *view = holder.View();
    ASSERT_EQ(view->VisibleLayerCount() > 0, true);
    TMapLayer *layer = view->TopmostVisibleLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Description(), QStringLiteral("2025"));
    EXPECT_FALSE(view->GetModified()) << "the points were saved with the records";

    // Framed around the two points, west left of east.
    view->resize(400, 300);
    // The frame is 0.04 degrees wide on 400 pixels, so longitude 149.10 falls near x = 100 and
    // 149.12 near x = 300.
    view->SetMapWindow(149.09, -35.09, 149.13, -35.12);
    const QImage picture = view->grab().toImage();
    QPoint first;
    const int blue = BluePixels(picture, &first);
    EXPECT_GT(blue, 0) << "no point was drawn";
    // BluePixels scans from the top, and the western point at -35.100 also lies north of the
    // eastern one at -35.110, so its pixels are met first.
    EXPECT_LT(first.x(), picture.width() / 2) << "the western point comes first";
    // An empty frame elsewhere shows none.
    view->SetMapWindow(150.09, -36.09, 150.13, -36.12);
    // The same view without the points has no blue, so the pixels counted before were the points
    // and not part of the background.
    EXPECT_EQ(BluePixels(view->grab().toImage()), 0);
}

} // namespace
