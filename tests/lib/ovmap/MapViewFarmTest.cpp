// The map view end to end on the fixture's farm map, read back from a map database made from the schema: the
// mouse tools driven by QtTest, the notices they raise, the picture compared with a control image, and printing.

#include "lib/ovmapbase/MapGlyphs.h"
#include "tests/lib/ovmap/MapViewFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QPrinter>

using namespace MapViewFixture;

namespace {

using MapViewFarm = FarmViewTest;

TEST_F(MapViewFarm, AFarmMapDrivenWithTheMouse)
{
    EXPECT_EQ(View->Projection()->GetCoordSystem(), mcMGA94);
    TMapLayer *boundaries = Layer(QStringLiteral("Paddock Boundaries"));
    TMapLayer *marks = Layer(QStringLiteral("Marks"));
    TMapLayer *tanks = Layer(QStringLiteral("Tanks"));
    ASSERT_TRUE(boundaries && marks && tanks);
    ASSERT_EQ(boundaries->Objects().Count(), 2);
    TMapObject *paddock = boundaries->Objects().GetObject(0);
    ASSERT_EQ(paddock->PointCount(), 8) << "the vertices were read for drawing";

    // Zooming by command and by box; every change of window says so.
    TakeLog();
    const double width = View->MapWindow().East - View->MapWindow().West;
    View->ZoomIn();
    // The grid projection fits the window in metres, so widths in degrees follow closely, not exactly.
    EXPECT_NEAR(View->MapWindow().East - View->MapWindow().West, width * 0.8, width * 1e-3);
    View->ZoomOut();
    EXPECT_NEAR(View->MapWindow().East - View->MapWindow().West, width * 0.8 * 1.4, width * 1e-3);
    EXPECT_EQ(Joined(TakeLog()), Joined({"ScaleChanged", "ScaleChanged"}));
    View->SetMapWindow(149.9985, -29.9985, 150.0105, -30.0105);
    View->Edit()->SetEditMode(emSelectObject);
    TakeLog();
    Drag(At(150.0, -30.0), At(150.008, -30.008), {}, Qt::RightButton);
    // The box becomes the window, widened to the view's shape about its centre.
    EXPECT_NEAR((View->MapWindow().West + View->MapWindow().East) / 2, 150.004, 5e-5);
    EXPECT_NEAR((View->MapWindow().North + View->MapWindow().South) / 2, -30.004, 5e-5);
    EXPECT_NEAR(View->MapWindow().North - View->MapWindow().South, 0.008, 1e-4);
    EXPECT_EQ(Joined(TakeLog()),
              Joined({"Changing emZoom", "EditModeChanged emZoom", "ScaleChanged", "ScaleChanged", "Changing emEndZoom",
                      "EditModeChanged emSelectObject", "Changed emSelectObject"}));
    View->SetMapWindow(149.9985, -29.9985, 150.0105, -30.0105);
    TakeLog();

    // A click takes the topmost object: the tank's symbol over the paddock.
    // Overlapping hits go to the picker, topmost first; the user takes the first.
    QList<TMapObject *> offered;
    MapViewDialogs().UserPickObject = [&](const QList<TMapObject *> &Objects) {
        offered = Objects;
        return Objects.first();
    };
    Click(At(150.002, -30.002).x(), At(150.002, -30.002).y());
    TMapObject *tank = View->Edit()->ActiveObject();
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->Layer(), tanks);
    EXPECT_EQ(tank->ObjectType, 5);
    ASSERT_EQ(offered.size(), 3);
    EXPECT_EQ(offered[1]->ObjectType, 6) << "the tank's label, then the paddock below";
    EXPECT_EQ(offered[2]->Layer(), boundaries);
    EXPECT_EQ(View->Edit()->EditMode(), emMovePoint);
    EXPECT_EQ(Joined(TakeLog()),
              Joined({"ObjectChanged", "Changing emMovePoint", "ObjectChanged", "EditModeChanged emMovePoint",
                      "Changed emMovePoint", "LayerChanged", "ObjectArea text"}));
    // Dragged whole (grabbed away from its vertex), its linked label follows.
    TMapObjectStyle big = tank->Style();
    big.stFontHeight = 40;
    tank->SetStyle(big);
    TMapObject *label = tanks->FindObjectID(tank->ExtraID);
    ASSERT_NE(label, nullptr);
    const double labelX = label->Point(0)->GetX();
    const QPoint grab = At(tank->Point(0)->GetX(), tank->Point(0)->GetY()) + QPoint(14, 14);
    Drag(grab, grab + QPoint(20, 0));
    EXPECT_NEAR(label->Point(0)->GetX() - labelX, tank->Point(0)->GetX() - 150.002, 1e-9);
    EXPECT_GT(tank->Point(0)->GetX(), 150.002);
    EXPECT_TRUE(TakeLog().contains(QStringLiteral("ObjectMoved")));

    // Hatch fills and a rotated label for the picture.
    TMapObjectStyle hatch = paddock->Style();
    hatch.stFontID = M->GetFontID(MapGlyphs::HatchFontName);
    hatch.stFillChar = u'C';
    hatch.stFillStyle = mfChar;
    hatch.stFillColor = 0x80FFC0;
    hatch.stFontColor = 0x008000;
    hatch.stFontUnits = fuFontFixed;
    hatch.stFontHeight = 9;
    paddock->SetStyle(hatch);
    TMapObject *gateLabel = nullptr;
    for (TMapObject *object : marks->Objects())
        if (object->ObjectType == 6)
            gateLabel = object;
    ASSERT_NE(gateLabel, nullptr);
    TMapObjectStyle rotated = gateLabel->Style();
    rotated.stFontEscapement = 450;
    gateLabel->SetStyle(rotated);

    // Shift-clicks on paddocks build a selection and take one out again.
    View->Edit()->SetActiveLayer(boundaries);
    View->Edit()->SetActiveObject(paddock);
    TMapObject *lease = boundaries->Objects().GetObject(1);
    const QPoint onLease = At(150.0035, -30.0088);
    const QPoint onPaddock = At(150.001, -30.001);
    Click(onLease.x(), onLease.y(), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(View->Edit()->Selection, (QList<TMapObject *>{paddock, lease}));
    EXPECT_TRUE(MatchesControl(View->grab().toImage(), QStringLiteral("mapview-selection.png"), 0.02));
    Click(onPaddock.x(), onPaddock.y(), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(View->Edit()->Selection, QList<TMapObject *>{lease});

    // A polygon drawn on the fence layer, with its rubber band showing before the last point.
    TMapLayer *fences = Layer(QStringLiteral("Fences"));
    View->Edit()->SetActiveLayer(fences);
    View->EditMode(emCreateObject, fences, 1);
    for (const auto &[x, y] : {std::pair{150.009, -30.001}, {150.0102, -30.001}})
        Click(At(x, y).x(), At(x, y).y());
    QTest::mouseMove(Box(), At(150.0102, -30.006));
    EXPECT_TRUE(View->Rubber()->Shown());
    EXPECT_TRUE(MatchesControl(View->grab().toImage(), QStringLiteral("mapview-drawing.png"), 0.02));
    Click(At(150.0102, -30.006).x(), At(150.0102, -30.006).y());
    Click(0, 0, Qt::RightButton);
    ASSERT_EQ(fences->Objects().Count(), 2);
    TMapObject *drawn = fences->Objects().GetObject(1);
    EXPECT_EQ(drawn->PointCount(), 3);

    // Measuring along the fence line.
    std::vector<TMapMeasure> measured;
    View->OnMeasure = [&](TMapView *, const TMapMeasure &M) { measured.push_back(M); };
    View->Edit()->SetEditMode(emMeasureDistance);
    Click(At(150.0, -30.004).x(), At(150.0, -30.004).y());
    Click(At(150.008, -30.004).x(), At(150.008, -30.004).y());
    ASSERT_FALSE(measured.empty());
    EXPECT_NEAR(measured.back().Distance, 771, 8) << "0.008 degrees of longitude at 30 south";
    // Measured on the grid: east along a parallel is 270 less the grid convergence (1.5 degrees here).
    EXPECT_NEAR(measured.back().Bearing, 268.3, 0.1);
    View->Edit()->SetEditMode(emSelectObject);

    // The drawn polygon is saved with the map; the measuring line never is.
    View->SaveMapsToFile();
    EXPECT_FALSE(View->GetModified());
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Points3d WHERE ObjectID = %1").arg(drawn->GetID())),
              QStringLiteral("3"));
}

TEST_F(MapViewFarm, TheWindowPrintsToPdfAndTheViewComesBack)
{
    const TMapRect window = View->MapWindow();
    const QString pdf = Dir + QStringLiteral("/map.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    View->Print(&printer);
    const QByteArray bytes = TestSupport::FileBytes(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GT(bytes.size(), 2000);
    EXPECT_FALSE(View->GetPrinting());
    EXPECT_TRUE(View->DoubleBuffer());
    EXPECT_EQ(View->MapWindow().West, window.West);
    EXPECT_EQ(View->ViewPort().Right, 400);
    EXPECT_EQ(View->Projection()->GetCoordSystem(), mcLoMetric) << "until the next geographic window";
    View->SetMapWindow(window.West, window.North, window.East, window.South);
    EXPECT_EQ(View->Projection()->GetCoordSystem(), mcMGA94);
}

} // namespace
