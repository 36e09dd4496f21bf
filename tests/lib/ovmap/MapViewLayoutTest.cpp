// Print-layout objects on a page map (tenths of a millimetre) drawn offscreen by a page view: a map section
// showing the fixture farm map through its embedded view, scale bars and their placeholders, a north arrow, a
// legend, a logo picture and a metafile placeholder, compared with control images; the parent's layer visibility
// after a section draws; scale bar objects made on page maps only.

#include "lib/ovmapbase/MapLegend.h"
#include "tests/lib/ovmap/MapViewFixture.h"

#include <QPainter>

using namespace MapViewFixture;

namespace {

class MapLayout : public FarmViewTest {
protected:
    void SetUp() override
    {
        FarmViewTest::SetUp();
        // The farm view becomes the section's embedded view, drawing into the page's painter.
        View->SetDoubleBuffer(false);
        View->ViewType = vtEmbeddedView;
        Page = NewMap(mcLoMetric, QStringLiteral("Layout"));
        Sheet = NewLayer(Page, QStringLiteral("Sheet"));
        PageView = std::make_unique<TMapView>();
        PageView->ViewType = vtPrintView;
        PageView->SetDoubleBuffer(false);
        PageView->resize(840, 600);
        PageView->AddMap(Page);
        PageView->SetMapViewPort(0, 0, 840, 600);
        PageView->SetMapWindow(0, 1000, 1400, 0); // 140 x 100 mm at 6 pixels a millimetre
    }
    void TearDown() override
    {
        PageView.reset();
        FarmViewTest::TearDown();
    }
    TMapObject *Box(int Type, double X1, double Y1, double X2, double Y2)
    {
        auto *object = new TMapObject(Sheet, Type);
        TMapPoint::Create(object, X1, Y1, 0);
        TMapPoint::Create(object, X2, Y2, 0);
        return object;
    }
    TMapObject *Section(double X1, double Y1, double X2, double Y2, TMapView *Embedded)
    {
        TMapObject *section = Box(10, X1, Y1, X2, Y2);
        section->EmbeddedView = Embedded;
        return section;
    }
    QImage DrawPage()
    {
        QImage image(840, 600, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter p(&image);
        PageView->SetCanvasOverride(&p);
        PageView->DrawMaps();
        PageView->SetCanvasOverride(nullptr);
        return image;
    }
    static int Count(const QImage &I, const QRect &R, QRgb Colour)
    {
        int n = 0;
        for (int y = R.top(); y <= R.bottom(); ++y)
            for (int x = R.left(); x <= R.right(); ++x)
                n += I.pixel(x, y) == Colour;
        return n;
    }
    TMap *Page = nullptr;
    TMapLayer *Sheet = nullptr;
    std::unique_ptr<TMapView> PageView;
};

TEST_F(MapLayout, ScaleBarTextsAndWhyABarCannotBeDrawn)
{
    const struct {
        double Scale;
        const char *Texts;
    } texts[] = {
        {10000, "0 m|200 m|400 m|600 m|Scale  1:10,000"},
        {50000, "0 Km|1 Km|2 Km|3 Km|Scale  1:50,000"},
        {2500.4, "0 m|50 m|100 m|150 m|Scale  1:2,500"},
        {1234567, "0 Km|25 Km|49 Km|74 Km|Scale  1:1,234,567"},
    };
    for (const auto &c : texts)
        EXPECT_EQ(Joined(ScaleBarTexts(c.Scale)), c.Texts) << c.Scale;

    TMapObject *section = Section(50, 950, 650, 450, View.get());
    TMapObject *blind = Section(700, 950, 800, 850, nullptr);
    TMapObject *scale = PageView->CreateScaleObject(Sheet, 350, 420, 123, section->GetID());
    EXPECT_EQ(scale->ObjectType, 9);
    EXPECT_EQ(scale->Point(0)->GetX(), 20);
    EXPECT_EQ(scale->Point(1)->GetX(), 680);
    EXPECT_EQ(scale->Point(1)->GetY(), 340) << "66 x 8 mm below Y; the length is not used";
    EXPECT_EQ(ScaleObjectProblem(scale), QString());
    const struct {
        int ExtraID;
        const char *Problem;
    } problems[] = {{99999, "Embedded map missing"}, {Sheet->Objects().GetObject(0)->GetID(), ""}};
    for (const auto &c : problems) {
        scale->ExtraID = c.ExtraID;
        EXPECT_EQ(ScaleObjectProblem(scale), QLatin1String(c.Problem));
    }
    scale->ExtraID = blind->GetID();
    EXPECT_EQ(ScaleObjectProblem(scale), QStringLiteral("MapView is nil"));
    TMapObject *label = Box(6, 1, 1, 2, 2);
    scale->ExtraID = label->GetID();
    EXPECT_EQ(ScaleObjectProblem(scale), QStringLiteral("Embedded map missing")) << "not a map section";

    // Off a page map: no scale object is made, and one that is there shows why it cannot be drawn.
    EXPECT_EQ(TestSupport::MessageOf([&] { View->CreateScaleObject(Layer(QStringLiteral("Marks")), 0, 0, 0, 1); }),
              QStringLiteral("Scalebar's can only put placed on Metric canvases"));
    auto *stray = new TMapObject(Layer(QStringLiteral("Marks")), 9);
    EXPECT_EQ(ScaleObjectProblem(stray), QStringLiteral("Not LoMetric"));
    delete stray;
}

TEST_F(MapLayout, APageOfLayoutObjects)
{
    // A close section of the farm with its scale bar in metres, and a wide one whose bar is in kilometres.
    TMapObject *section = Section(50, 950, 650, 450, View.get());
    PageView->CreateScaleObject(Sheet, 350, 420, 0, section->GetID());
    TMapView wide;
    wide.SetDoubleBuffer(false);
    wide.ViewType = vtEmbeddedView;
    wide.AddMap(Home);
    wide.SetMapViewPort(0, 0, 100, 100);
    wide.SetMapWindow(149.9, -29.9, 150.3, -30.2);
    TMapObject *far = Section(700, 420, 1000, 170, &wide);
    PageView->CreateScaleObject(Sheet, 1030, 150, 0, far->GetID());
    // Placeholders: a deleted section, and a section without its view (which is itself left out).
    PageView->CreateScaleObject(Sheet, 350, 280, 0, 99999);
    TMapObject *blind = Section(1300, 60, 1350, 10, nullptr);
    PageView->CreateScaleObject(Sheet, 350, 150, 0, blind->GetID());
    Box(12, 700, 950, 800, 750); // north arrow
    TMapLegend *legend = TMapLegend::Create();
    legend->LegendType = ltMinMax;
    legend->Min = 0;
    legend->Max = 100;
    legend->Interval = 25;
    legend->SetDefaultTitle(QStringLiteral("Yield t/ha"));
    legend->SetPalette(MapPalette::FileDataGetPalette(cmHighMedLow));
    Box(13, 850, 950, 1350, 450)->ExtraID = legend->LegendID;
    TMapObject *logo = Box(15, 1050, 420, 1200, 270);
    logo->Picture = QImage(20, 20, QImage::Format_RGB32);
    logo->Picture.fill(QColor(0, 128, 0));
    Box(14, 1220, 420, 1370, 270); // a metafile: no playback here

    const QImage page = DrawPage();
    EXPECT_TRUE(MatchesControl(page, QStringLiteral("layout-page.png"), 0.02));
    if (qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR"))
        page.save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + QStringLiteral("/LayoutPage.png"));

    // 0.6 pixels a page unit: the close section is 30..390 x 30..330 px.
    EXPECT_EQ(Count(page, QRect(0, 0, 840, 600), qRgb(255, 0, 255)), 0) << "the page is drawn all over";
    EXPECT_EQ(Count(page, QRect(30, 30, 360, 1), qRgb(0, 0, 255)), 0) << "no border without the option";
    EXPECT_GT(Count(page, QRect(630, 348, 90, 90), qRgb(0, 128, 0)), 85 * 85) << "the logo's picture";
    EXPECT_GT(Count(page, QRect(732, 348, 90, 90), qRgb(0xC0, 0xC0, 0xC0)), 200) << "the metafile placeholder";
    EXPECT_GT(Count(page, QRect(10, 425, 400, 60), qRgb(255, 0, 0)), 400) << "the deleted section's red frame";
    EXPECT_GT(Count(page, QRect(10, 505, 400, 60), qRgb(255, 0, 0)), 400) << "the viewless section's red frame";
    EXPECT_TRUE(MapRectValid(View->HomeWindow)) << "the first drawing keeps the home window";

    View->ViewOptions |= voDrawBorderOnPrint;
    const QImage bordered = DrawPage();
    EXPECT_TRUE(MatchesControl(bordered, QStringLiteral("layout-page-border.png"), 0.02));
    EXPECT_GT(Count(bordered, QRect(30, 30, 360, 1), qRgb(0, 0, 255)), 350) << "the blue border";
    EXPECT_EQ(Count(bordered, QRect(420, 252, 180, 1), qRgb(0, 0, 255)), 0) << "the wide view has no border";
}

TEST_F(MapLayout, PlaceholdersOffThePageAndForMissingObjects)
{
    // A scale bar on the farm map shows why it cannot be drawn.
    QImage farm(400, 300, QImage::Format_RGB32);
    farm.fill(Qt::white);
    QPainter p(&farm);
    auto *stray = new TMapObject(Layer(QStringLiteral("Marks")), 9);
    TMapPoint::Create(stray, 150, -30, 0);
    TMapPoint::Create(stray, 150.005, -30.002, 0);
    View->DrawScaleObject(&p, stray);
    const QRect box = QRect(Dev(150, -30), Dev(150.005, -30.002)).normalized();
    EXPECT_GT(Count(farm, box, qRgb(255, 0, 0)), box.width()) << "the red frame of \"No Scale: Not LoMetric\"";
    delete stray;

    // The missing-object placeholder: a silver frame with its diagonals, and the text below the middle.
    QImage page(840, 600, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter q(&page);
    TMapObject *missing = Box(14, 100, 900, 600, 400);
    PageView->DrawMissingObject(&q, missing, QString());
    // Ink under the middle, away from the diagonals: none until the text is written.
    const QRect lower(150, 212, 40, 14);
    EXPECT_EQ(Count(page, lower, qRgb(255, 255, 255)), lower.width() * lower.height());
    EXPECT_GT(Count(page, QRect(60, 60, 301, 1), qRgb(0xC0, 0xC0, 0xC0)), 290) << "the frame's top";
    PageView->DrawMissingObject(&q, missing, QStringLiteral("Logo file missing"));
    q.end();
    EXPECT_LT(Count(page, lower, qRgb(255, 255, 255)), lower.width() * lower.height() - 20) << "the text";
    if (qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR"))
        page.save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + QStringLiteral("/LayoutMissing.png"));
}

TEST_F(MapLayout, ASectionLeavesTheParentsLayersAsTheyWere)
{
    // A second view of the farm hides the fences; drawn as a section inside the farm view, the farm view's own
    // visibility comes back afterwards because the two share the farm's layers.
    TMapView inner;
    inner.SetDoubleBuffer(false);
    inner.ViewType = vtEmbeddedView;
    inner.AddMap(Home);
    inner.AddVisibleLayer(Layer(QStringLiteral("Fences")), false);
    inner.SetMapViewPort(0, 0, 100, 100);
    inner.SetMapWindow(149.9985, -29.9985, 150.0105, -30.0105);
    View->ApplyVisibleLayersToMaps();
    ASSERT_TRUE(Layer(QStringLiteral("Fences"))->GetVisible());
    auto *section = new TMapObject(Layer(QStringLiteral("Marks")), 10);
    TMapPoint::Create(section, 150, -30, 0);
    TMapPoint::Create(section, 150.005, -30.005, 0);
    section->EmbeddedView = &inner;
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter p(&image);
    bool hiddenWhileDrawing = true;
    inner.OnDrawObject = [&](TMapView *, QPainter *, TMapObject *) {
        hiddenWhileDrawing &= !Layer(QStringLiteral("Fences"))->GetVisible();
    };
    View->DrawMapViewObject(&p, section);
    EXPECT_TRUE(hiddenWhileDrawing);
    EXPECT_TRUE(Layer(QStringLiteral("Fences"))->GetVisible());
    EXPECT_FALSE(p.hasClipping()) << "the clip is put back";

    section->EmbeddedView = nullptr;
    EXPECT_EQ(TestSupport::MessageOf([&] { View->DrawMapViewObject(&p, section); }),
              QStringLiteral("Assertion failed: a map section without its view (Maps/MapView)"));
    delete section;
}

} // namespace
