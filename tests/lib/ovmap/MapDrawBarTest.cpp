// The drawing toolbar on the fixture farm map: one window for the process following its view's edit state, the
// object buttons a layer allows, the style and layer buttons, snapping and the window's place on the screen.

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovmap/MapDrawBar.h"
#include "lib/ovmap/MapPickStyle.h"
#include "tests/lib/ovmap/MapViewFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

using namespace MapViewFixture;

namespace {

class MapDrawBarTest : public FarmViewTest {
protected:
    void SetUp() override
    {
        FarmViewTest::SetUp();
        ConfigFiler::SetConfigUserName(QStringLiteral("Tester"), true);
        ConfigFiler::SetConfigDatabase(2, DataAlias);
    }
    void TearDown() override
    {
        MapDrawBar::CloseDrawBar();
        ConfigFiler::FinaliseConfigFiler();
        FarmViewTest::TearDown();
    }
    static QStringList Enabled(const TMapDrawBarForm &Form)
    {
        QStringList tags;
        for (QToolButton *button : Form.ToolBar2->findChildren<QToolButton *>())
            if (button->isEnabled())
                tags << button->property("Tag").toString() + (button->isChecked() ? QStringLiteral("*") : QString());
        return tags;
    }
};

TEST_F(MapDrawBarTest, OneWindowFollowsTheViewAndTheLayersRestriction)
{
    EXPECT_EQ(MapDrawBar::MapDrawBarForm(), nullptr);
    MapDrawBar::ShowDrawBar(View.get(), true);
    TMapDrawBarForm *form = MapDrawBar::MapDrawBarForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Drawing Tools"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form->MapView(), View.get());
    EXPECT_FALSE(form->Button(106)->isVisible());
    EXPECT_TRUE(Enabled(*form).isEmpty()) << "no active layer, no object button";
    MapDrawBar::ShowDrawBar(View.get(), true);
    EXPECT_EQ(MapDrawBar::MapDrawBarForm(), form) << "one window for the process";

    struct Case {
        const char *Layer;
        int Restriction;
        QStringList Enabled;
        int Type;
    } cases[] = {
        {"Tanks", 5, {"2005*"}, 5},
        {"Fences", 1, {"2001*", "2017", "2018"}, 1},
        {"Marks", 0, {"2001*", "2017", "2018", "2004", "2011", "2002", "2006", "2005", "2003"}, 1},
    };
    for (const Case &c : cases) {
        TMapLayer *layer = Layer(QLatin1String(c.Layer));
        layer->SetFlags(layer->Flags() | lfEditable);
        layer->SetRestrictedObjectType(c.Restriction);
        View->Edit()->SetActiveLayer(layer);
        EXPECT_EQ(Enabled(*form), c.Enabled) << c.Layer;
        EXPECT_EQ(View->Edit()->ObjectType(), c.Type) << c.Layer;
        EXPECT_EQ(form->pnLayer->text(), QLatin1String(c.Layer));
    }
    EXPECT_EQ(Layer(QStringLiteral("Tanks"))->LastObjectType, 5);

    // Object buttons choose the type and remember it on the layer; a tag outside the table is refused.
    form->Button(2002)->click();
    EXPECT_EQ(View->Edit()->ObjectType(), 2);
    EXPECT_EQ(Layer(QStringLiteral("Marks"))->LastObjectType, 2);
    EXPECT_EQ(TestSupport::MessageOf([&] { form->ObjectClick(2999); }),
              QStringLiteral("Unknown object type selected."));
    View->Edit()->SetActiveLayer(nullptr);
    EXPECT_TRUE(Enabled(*form).isEmpty());

    // The tools set the edit mode; the view keeps the pressed button in step with its mode.
    form->Button(99)->click();
    EXPECT_EQ(View->Edit()->EditMode(), emSelectObject);
    View->Edit()->SetEditMode(emMovePoint);
    EXPECT_TRUE(form->Button(102)->isChecked());
    EXPECT_FALSE(form->Button(99)->isChecked());

    // Snapping.
    form->rbSnapCoarse->click();
    EXPECT_EQ(View->SnapStyle, ssSnapToVisiblePoints);
    EXPECT_EQ(View->SnapMode(), smCourse);
    form->rbSnapFine->click();
    EXPECT_EQ(View->SnapMode(), smFine);
    form->rbSnapOff->click();
    EXPECT_EQ(View->SnapStyle, ssNone);
    form->cbShowPoints->click();
    EXPECT_FALSE(View->SnapShowPoints());

    // A capture of the view hides it.
    View->DrawToUserBitmap();
    EXPECT_FALSE(form->isVisible());
    View->ShowDrawBar(View.get(), true);
    EXPECT_TRUE(form->isVisible());

    // The map's window closing takes the bar with it; shown again for the view, it comes back.
    View->show();
    ASSERT_TRUE(form->isVisible());
    View->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(MapDrawBar::MapDrawBarForm(), form);
    View->show();
    View->ShowDrawBar(View.get(), true);
    EXPECT_TRUE(form->isVisible());

    // The close box hides the window and leaves the view selecting.
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(MapDrawBar::MapDrawBarForm(), form);
    EXPECT_EQ(View->Edit()->EditMode(), emSelectObject);
}

// The hint under the tools says how the pressed tool is used and how its drawing ends, following the buttons the
// user clicks and those the view presses as its edit mode changes.
TEST_F(MapDrawBarTest, TheHintSaysHowTheChosenToolFinishes)
{
    MapDrawBar::ShowDrawBar(View.get(), true);
    TMapDrawBarForm *form = MapDrawBar::MapDrawBarForm();
    ASSERT_NE(form, nullptr);
    TMapLayer *layer = Layer(QStringLiteral("Marks"));
    layer->SetFlags(layer->Flags() | lfEditable);
    View->Edit()->SetActiveLayer(layer);
    EXPECT_TRUE(form->laHint->isVisible());
    EXPECT_EQ(form->laHint->text(), QStringLiteral("Drag the map to move it; right-drag a box to zoom into it."));
    const struct {
        int Tool, Type;
        const char *Finish;
    } cases[] = {
        {103, 2001, "right-click to finish it."},
        {103, 2017, "right-click to finish it."},
        {103, 2002, "right-click to finish it."},
        {103, 2004, "the second click finishes it."},
        {103, 2011, "the second click finishes it."},
        {103, 2006, "then type its text."},
        {105, 2001, "right-click to end the measurement."},
    };
    for (const auto &c : cases) {
        QTest::mouseClick(form->Button(c.Tool), Qt::LeftButton);
        QTest::mouseClick(form->Button(c.Type), Qt::LeftButton);
        EXPECT_TRUE(form->laHint->text().endsWith(QLatin1String(c.Finish)))
            << c.Tool << " " << c.Type << ": " << form->laHint->text().toStdString();
    }
    // A finished drawing leaves the view moving points: the hint follows it.
    View->Edit()->SetEditMode(emMovePoint);
    EXPECT_EQ(form->laHint->text(), QStringLiteral("Drag a point of the selected object to move it."));
}

TEST_F(MapDrawBarTest, StyleAndLayerButtonsReachTheLayerAndTheNextObject)
{
    MapDrawBar::ShowDrawBar(View.get(), true);
    TMapDrawBarForm *form = MapDrawBar::MapDrawBarForm();
    TMapLayer *fences = Layer(QStringLiteral("Fences"));
    TMapObject *fence = fences->Objects().GetObject(0);
    View->Edit()->SetActiveLayer(fences);
    View->Edit()->SetActiveObject(fence);
    ASSERT_EQ(View->Edit()->ActiveObject(), fence);
    // The line window: width 3 on OK reaches the object, its layer's default and the style of new objects.
    WhenShown<TMapPickStyleForm>([](TMapPickStyleForm *Style) {
        EXPECT_FALSE(Style->gbFill->isVisible());
        Style->cbLineWidth->setCurrentIndex(3);
        Style->cbLineWidth->activated(3);
        Style->btnOK->click();
    });
    form->btnStyle->click();
    EXPECT_EQ(fence->Style().stLineWidth, 3);
    EXPECT_TRUE(fence->Flags() & ofModified);
    EXPECT_EQ(fences->DefaultStyle, fence->Style());
    EXPECT_EQ(View->Edit()->Style, fence->Style());
    // Cancel changes nothing.
    WhenShown<TMapPickStyleForm>([](TMapPickStyleForm *Style) {
        Style->cbLineWidth->setCurrentIndex(5);
        Style->cbLineWidth->activated(5);
        Style->reject();
    });
    form->btnStyle->click();
    EXPECT_EQ(fence->Style().stLineWidth, 3);

    // Without an active object the style of the next object is edited, and the layer takes it.
    View->Edit()->SetActiveObject(nullptr);
    View->Edit()->SetObjectType(1);
    WhenShown<TMapPickStyleForm>([](TMapPickStyleForm *Style) {
        EXPECT_TRUE(Style->gbFill->isVisible());
        Style->btnSolidFill->click();
        Style->btnOK->click();
    });
    form->btnStyle->click();
    EXPECT_EQ(View->Edit()->Style.stFillChar, u'!');
    EXPECT_EQ(fences->DefaultStyle.stFillChar, u'!');

    // Layers: the layer manager's choice becomes the active layer.
    TMapLayer *marks = Layer(QStringLiteral("Marks"));
    marks->SetFlags(marks->Flags() | lfEditable);
    MapViewDialogs().ChooseLayer = [&](TMapView *V, TMap *Map, int, TMapLayer *&L) {
        EXPECT_EQ(V, View.get());
        EXPECT_EQ(Map, nullptr);
        EXPECT_EQ(L, fences);
        L = marks;
        return true;
    };
    form->btnLayers->click();
    EXPECT_EQ(View->Edit()->ActiveLayer(), marks);
    EXPECT_EQ(form->pnLayer->text(), QStringLiteral("Marks"));
    if (qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR"))
        form->grab().save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + QStringLiteral("/MapDrawBar.png"));

    // The window goes with its view.
    View.reset();
    EXPECT_EQ(MapDrawBar::MapDrawBarForm(), nullptr);
}

TEST_F(MapDrawBarTest, AStoredPlaceBeyondTheScreenIsPulledBack)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ConfigFiler::SetConfigInteger(QStringLiteral("MA_DrawToolTop"), screen.height() + 500);
    ConfigFiler::SetConfigInteger(QStringLiteral("MA_DrawToolLeft"), screen.width() + 500);
    MapDrawBar::ShowDrawBar(View.get(), true);
    TMapDrawBarForm *form = MapDrawBar::MapDrawBarForm();
    EXPECT_EQ(form->x(), screen.width() - form->width());
    EXPECT_EQ(form->y(), screen.height() - form->height());
    form->move(10, 20);
    MapDrawBar::CloseDrawBar();
    EXPECT_EQ(MapDrawBar::MapDrawBarForm(), nullptr);
    EXPECT_EQ(ConfigFiler::GetConfigInteger(QStringLiteral("MA_DrawToolTop"), -1), 20);
    EXPECT_EQ(ConfigFiler::GetConfigInteger(QStringLiteral("MA_DrawToolLeft"), -1), 10);
}

} // namespace
