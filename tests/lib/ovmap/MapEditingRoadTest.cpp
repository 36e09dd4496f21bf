// The editing road end to end on the fixture farm map, offscreen and driven as a user would: the drawing toolbar
// opens the layer manager, which makes, renames, hides and merges layers and locks a group; a polygon is drawn on
// the chosen layer and restyled, a symbol gets its label, the view options switch the grid, a point is placed
// through the coordinates dialog and the Measuring window shows a measurement.

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovmap/MapDrawBar.h"
#include "lib/ovmap/MapGetCoords.h"
#include "lib/ovmap/MapLayerManager.h"
#include "lib/ovmap/MapMeasure.h"
#include "lib/ovmap/MapPickStyle.h"
#include "lib/ovmap/MapPickSymbol.h"
#include "lib/ovmap/MapViewOptions.h"
#include "tests/lib/ovmap/MapViewFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

using namespace MapViewFixture;

namespace {

class MapEditingRoad : public FarmViewTest {
protected:
    void SetUp() override
    {
        FarmViewTest::SetUp();
        ConfigFiler::SetConfigUserName(QStringLiteral("Tester"), true);
        ConfigFiler::SetConfigDatabase(2, DataAlias);
        ConfigFiler::SetConfigDatabase(3, DataAlias);
    }
    void TearDown() override
    {
        MapDrawBar::CloseDrawBar();
        MapMeasure::FreeMeasureForm();
        ConfigFiler::FinaliseConfigFiler();
        FarmViewTest::TearDown();
    }
    void Shot(QWidget *Window, const QString &Name)
    {
        if (qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR"))
            Window->grab().save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + QLatin1Char('/') + Name);
    }
};

TEST_F(MapEditingRoad, FromTheLayerManagerToTheMeasuringWindow)
{
    MapDrawBar::ShowDrawBar(View.get(), true);
    TMapDrawBarForm *bar = MapDrawBar::MapDrawBarForm();
    ASSERT_NE(bar, nullptr);

    // The layer manager through the toolbar's Layers button.
    WhenShown<TLayerManagerForm>([this](TLayerManagerForm *Form) {
        QTimer::singleShot(0, Form, [Form] { Form->reject(); }); // whatever fails below
        Form->SetCurrentLayer(Layer(QStringLiteral("Fences")));
        WhenShown<TNewLayerForm>([](TNewLayerForm *New) {
            New->edName->setText(QStringLiteral("Tracks"));
            New->btnOK->click();
        });
        Form->btnNewLayer->click();
        WhenShown<TMapRenameForm>([](TMapRenameForm *Rename) {
            Rename->edName->setText(QStringLiteral("Farm tracks"));
            Rename->btnOK->click();
        });
        Form->btnRenameLayer->click();
        Form->btnLayerDown->click();
        const int aerial = Form->RowOfLayer(Layer(QStringLiteral("Aerial")));
        QTest::mouseClick(Form->GridViewport(true), Qt::LeftButton, {}, Form->CellCentre(true, 2, aerial));
        // Crops merged into Marks, the emptied layer kept.
        Form->StartDrag(Form->RowOfLayer(Layer(QStringLiteral("Crops"))));
        WhenShown<TMapLayerMoveForm>([](TMapLayerMoveForm *Move) {
            Move->rbMerge->setChecked(true);
            Move->btnOK->click();
        });
        Form->DropOnLayer(Form->RowOfLayer(Layer(QStringLiteral("Marks"))));
        Form->SetCurrentLayer(Layer(QStringLiteral("Paddock Boundaries")));
        Form->btnLockGroup->click();
        Form->SetCurrentLayer(Layer(QStringLiteral("Farm tracks")));
        Shot(Form, QStringLiteral("MapEditingRoad-LayerManager.png"));
        Form->btnOK->click();
    });
    bar->btnLayers->click();
    TMapLayer *tracks = Layer(QStringLiteral("Farm tracks"));
    ASSERT_NE(tracks, nullptr);
    EXPECT_EQ(View->Edit()->ActiveLayer(), tracks);
    EXPECT_EQ(bar->pnLayer->text(), QStringLiteral("Farm tracks"));
    EXPECT_TRUE(MapLayerManager::LayersModified);
    EXPECT_FALSE(View->LayerVisible(Layer(QStringLiteral("Aerial"))));
    EXPECT_EQ(Layer(QStringLiteral("Crops"))->Objects().Count(), 0);
    EXPECT_TRUE(Layer(QStringLiteral("Paddock Boundaries"))->Group()->Flags() & gfLayersLocked);
    EXPECT_EQ(Hooks.Messages.takeLast(), QStringLiteral("\"Farm\" locked"));

    // A polygon drawn on it with the toolbar's object type and tool.
    bar->Button(2001)->click();
    bar->Button(103)->click();
    ASSERT_EQ(View->Edit()->EditMode(), emCreateObject);
    for (const auto &[x, y] : {std::pair{150.001, -30.001}, {150.004, -30.001}, {150.004, -30.004}})
        Click(At(x, y).x(), At(x, y).y());
    Click(1, 1, Qt::RightButton);
    ASSERT_EQ(tracks->Objects().Count(), 1);
    TMapObject *drawn = tracks->Objects().GetObject(0);
    EXPECT_EQ(drawn->ObjectType, 1);
    EXPECT_EQ(drawn->PointCount(), 3);

    // The style window restyles the selected polygon and, through its apply button, the layer.
    View->Edit()->SetActiveObject(drawn);
    WhenShown<TMapPickStyleForm>([this](TMapPickStyleForm *Style) {
        QTimer::singleShot(0, Style, [Style] { Style->reject(); });
        Style->btnSolidFill->click();
        Hooks.Answers << TAppAnswer::Yes;
        Style->btnApplyLayer->click();
        Style->btnOK->click();
    });
    bar->btnStyle->click();
    EXPECT_EQ(drawn->Style().stFillChar, u'!');
    EXPECT_EQ(tracks->DefaultStyle.stFillChar, u'!');
    Shot(View.get(), QStringLiteral("MapEditingRoad-View.png"));

    // A tank symbol gets a new label text through the symbol picker.
    TMapLayer *tanks = Layer(QStringLiteral("Tanks"));
    TMapObject *tank = nullptr;
    for (TMapObject *o : tanks->Objects())
        if (o->ObjectType == 5)
            tank = o;
    ASSERT_NE(tank, nullptr);
    View->Edit()->SetActiveLayer(tanks);
    View->Edit()->SetEditMode(emSelectObject);
    View->Edit()->SetActiveObject(tank);
    WhenShown<TMapPickSymbolForm>([](TMapPickSymbolForm *Symbol) {
        QTimer::singleShot(0, Symbol, [Symbol] { Symbol->reject(); });
        Symbol->edText->setText(QStringLiteral("Big tank"));
        Symbol->btnOK->click();
    });
    bar->btnStyle->click();
    TMapObject *label = M->FindObjectID(tank->ExtraID);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(static_cast<TMapPointText *>(label->Point(0))->Text(), QStringLiteral("Big tank"));

    // The view options switch the grid on, in decimal degrees.
    WhenShown<TMapViewOptionsForm>([](TMapViewOptionsForm *Options) {
        QTimer::singleShot(0, Options, [Options] { Options->reject(); });
        Options->cbShowGrid->setChecked(true);
        Options->rbLinesFull->setChecked(true);
        Options->cbDegreeFormat->setCurrentIndex(2);
        Options->cbDegreeFormat->activated(2);
        Options->btnOK->click();
    });
    EXPECT_TRUE(MapViewOptions::ShowMapViewOptionsDlg(View.get()));
    EXPECT_TRUE(View->ShowGrid);
    EXPECT_EQ(View->CoordDisplay, cdDecimalDegrees);
    EXPECT_EQ(View->CoordDisplaySystem, mcWGS84);

    // A point placed through the coordinates dialog, typed as a grid position.
    TMapLayer *marks = Layer(QStringLiteral("Marks"));
    marks->SetFlags(marks->Flags() | lfEditable);
    View->Edit()->SetActiveLayer(marks);
    const int points = marks->Objects().Count();
    double e = 0, n = 0, zone = 0;
    MapCoords::ConvertCoords(mcWGS84, 150.005, -30.005, 0, mcMGA94, e, n, zone);
    WhenShown<TMapGetCoordsForm>([&](TMapGetCoordsForm *Coords) {
        QTimer::singleShot(0, Coords, [Coords] { Coords->reject(); });
        EXPECT_TRUE(Coords->Easting->text().isEmpty());
        Coords->Pages->setCurrentIndex(0);
        Coords->GridSystem->setCurrentIndex(1);
        Coords->Easting->setText(QString::number(e, 'f', 2));
        Coords->Northing->setText(QString::number(n, 'f', 2));
        Coords->edZone->setText(QString::number(int(zone)));
        Coords->btnOK->click();
    });
    View->CreatePointViaDlg();
    ASSERT_EQ(marks->Objects().Count(), points + 1);
    TMapObject *placed = marks->Objects().GetObject(points);
    EXPECT_NEAR(placed->Point(0)->GetX(), 150.005, 1e-6);
    EXPECT_NEAR(placed->Point(0)->GetY(), -30.005, 1e-6);

    // The measuring tool feeds the Measuring window.
    View->OnMeasure = [](TMapView *, const TMapMeasure &Measure) { MapMeasure::UpdateMeasureForm(Measure); };
    bar->Button(105)->click();
    Click(At(150.0, -30.004).x(), At(150.0, -30.004).y());
    Click(At(150.008, -30.004).x(), At(150.008, -30.004).y());
    TMapMeasureForm *measure = MapMeasure::MeasureForm();
    ASSERT_NE(measure, nullptr);
    EXPECT_TRUE(measure->isVisible());
    EXPECT_FALSE(measure->laDistance->text().isEmpty());
    EXPECT_TRUE(measure->laBearing->text().contains(QStringLiteral("\u00B0)")));
    Shot(measure, QStringLiteral("MapEditingRoad-Measure.png"));
    MapMeasure::ShowMeasureForm(false);
    EXPECT_EQ(View->Edit()->EditMode(), emSelectObject);
}

} // namespace
