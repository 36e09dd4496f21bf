// The Measuring window and the sketch pad on the fixture farm map: the measurement texts, hiding ending
// measurement, and a sketch that draws a paddock, refuses to delete what it did not draw, and ends with OK or Cancel.

#include "lib/ovmap/MapMeasure.h"
#include "lib/ovmap/MapSketch.h"
#include "tests/lib/ovmap/MapViewFixture.h"

#include <QLabel>
#include <QTimer>
#include <QPushButton>
#include <QToolButton>

using namespace MapViewFixture;

namespace {

// Drives the Measuring window and the sketch dialog with simulated clicks on the farm map of the
// fixture. The measuring test feeds figures in, compares the labels and watches how hiding the
// window changes the view's edit mode. The sketch test opens the dialog twice on one layer: a
// WhenShown handler, registered beforehand, works the form while ShowMapSketchDlg is still
// running, and the layer's object count is compared afterwards. TearDown frees the measure form
// before the fixture goes, since that form is reached through MapMeasure and not owned by a test.
class MapSketchTest : public FarmViewTest {
protected:
    void TearDown() override
    {
        MapMeasure::FreeMeasureForm();
        FarmViewTest::TearDown();
    }
    // A polygon clicked into a view in pixels, finished with the right button.
    static void DrawPolygon(TMapView *Into, std::initializer_list<QPoint> Points)
    {
        // Each left click adds one corner. The right click only ends the shape: three points give
        // an object with a PointCount of 3.
        for (const QPoint &p : Points)
            QTest::mouseClick(Into->PaintBox(), Qt::LeftButton, {}, p);
        QTest::mouseClick(Into->PaintBox(), Qt::RightButton, {}, QPoint(1, 1));
    }
};

TEST_F(MapSketchTest, TheMeasuringWindowShowsTheFiguresAndEndsMeasuring)
{
    EXPECT_EQ(MapMeasure::MeasureForm(), nullptr);
    // Showing alone does not create the window; the first UpdateMeasureForm does.
    MapMeasure::ShowMeasureForm(true); // nothing to show yet
    EXPECT_EQ(MapMeasure::MeasureForm(), nullptr);
    TMapMeasure m;
    m.Distance = 1234.5;
    m.XDistance = 1200;
    m.YDistance = 80;
    m.TotalDistance = 25000;
    m.Bearing = 268.3456;
    m.Area = 15000;
    MapMeasure::UpdateMeasureForm(m);
    TMapMeasureForm *form = MapMeasure::MeasureForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form->laDistance->text(), MapCoords::BestTextDistance(1234.5));
    EXPECT_EQ(form->laEW->text(), MapCoords::BestTextDistance(1200));
    EXPECT_EQ(form->laNS->text(), MapCoords::BestTextDistance(80));
    EXPECT_EQ(form->laCumDist->text(), MapCoords::BestTextDistance(25000));
    // Guards the comparisons above: if both distances gave the same text, swapped labels would go
    // unnoticed.
    EXPECT_NE(form->laDistance->text(), form->laCumDist->text());
    // The angle is rounded to two decimals, 268.3456 to 268.35.
    EXPECT_EQ(form->laBearing->text(), QStringLiteral("E  (268.35\u00B0)"));
    EXPECT_EQ(MapMeasure::BearingText(90), QStringLiteral("W  (90.00\u00B0)"));
    EXPECT_EQ(form->laArea->text(), MapCoords::BestTextArea(15000));
    if (qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR"))
        form->grab().save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + QStringLiteral("/MapMeasure.png"));

    // Hiding sends a measuring view back to selecting objects; a view doing something else keeps its mode.
    View->Edit()->SetActiveLayer(Layer(QStringLiteral("Fences")));
    View->Edit()->SetEditMode(emMeasureDistance);
    MapMeasure::ShowMeasureForm(false);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(View->Edit()->EditMode(), emSelectObject);
    // Updating brings the window back after it was hidden, so the hide below is a real one.
    MapMeasure::UpdateMeasureForm(m);
    View->Edit()->SetEditMode(emDragMap);
    // Hidden directly this time, not through ShowMeasureForm, and the drag mode must survive.
    form->hide();
    EXPECT_EQ(View->Edit()->EditMode(), emDragMap);
}

TEST_F(MapSketchTest, ASketchDrawsAPaddockAndDeletesOnlyItsOwn)
{
    TMapLayer *boundaries = Layer(QStringLiteral("Paddock Boundaries"));
    TMapObject *existing = boundaries->Objects().GetObject(0);
    // Also the index at which the first new object will appear, because it is appended to the
    // layer.
    const int before = boundaries->Objects().Count();
    QList<TMapObject *> reached;
    // Captures the list by reference, so both must live until the dialog calls have returned.
    const auto onNew = [&](TMapView *, TMapObject *Object, bool &) { reached << Object; };
    View->ActiveView = QStringLiteral("Home paddocks");
    ASSERT_TRUE(View->SaveViewToFile());
    WhenShown<TMapSketchForm>([&](TMapSketchForm *Form) {
        // A failing ASSERT leaves only this lambda, and the dialog would then stay open and block
        // the test. The queued reject closes it; on the good path OK has been clicked before it
        // can run, so the result stays true.
        QTimer::singleShot(0, Form, [Form] { Form->reject(); }); // whatever fails below
        EXPECT_EQ(Form->laTitle->text(), QStringLiteral("Draw the new paddock"));
        EXPECT_FALSE(Form->btnCancel->isVisible());
        EXPECT_EQ(MapSketch::SketchView(), Form->MapView);
        TMapView *pad = Form->MapView;
        ASSERT_EQ(pad->Maps().Count(), 1);
        EXPECT_EQ(pad->GetDefaultMap(), Home) << "the same maps as the caller's view";
        EXPECT_EQ(pad->Edit()->ActiveLayer(), boundaries);
        EXPECT_EQ(pad->Edit()->EditMode(), emCreateObject);
        EXPECT_TRUE(pad->Sketching());
        // The last group in the list is the one drawn on top.
        EXPECT_EQ(Home->Groups().GetLayerGroup(Home->Groups().Count() - 1), boundaries->Group()) << "drawn on top";
        const auto centre = [](const TMapRect &R) { return QPointF((R.West + R.East) / 2, (R.North + R.South) / 2); };
        // Only the centres are compared, so the pad may have another shape than the caller's view.
        EXPECT_NEAR(centre(pad->MapWindow()).x(), centre(View->MapWindow()).x(), 1e-6) << "the caller's area";
        EXPECT_NEAR(centre(pad->MapWindow()).y(), centre(View->MapWindow()).y(), 1e-6);

        DrawPolygon(pad, {QPoint(50, 50), QPoint(150, 50), QPoint(150, 150)});
        ASSERT_EQ(boundaries->Objects().Count(), before + 1);
        TMapObject *drawn = boundaries->Objects().GetObject(before);
        EXPECT_EQ(drawn->PointCount(), 3);
        // Handed over once it is finished with; the status bar tells the selected object's measure.
        pad->Edit()->SetEditMode(emSelectObject);
        pad->Edit()->SetActiveObject(existing);
        // Exactly one entry: making the existing object active must not report it as new.
        EXPECT_EQ(reached, QList<TMapObject *>{drawn}) << "the new paddock reaches the caller";
        EXPECT_EQ(Form->StatusPanel1->text(), existing->MeasureString());
        // Button 104 deletes the active object. The four clicks cover an object from before the
        // session, no object, a drawn one with the question declined, and the same one with it
        // accepted.
        Form->Button(104)->click();
        EXPECT_EQ(Hooks.Errors.takeLast(),
                  QStringLiteral("Sorry, you can only delete objects created in this session..."));
        EXPECT_EQ(boundaries->Objects().IndexOf(existing) >= 0, true);
        pad->Edit()->SetActiveObject(nullptr);
        Form->Button(104)->click();
        EXPECT_EQ(Hooks.Messages.takeLast(), QStringLiteral("Please choose an object to delete first..."));
        pad->Edit()->SetActiveObject(drawn);
        Form->Button(104)->click(); // answered No
        EXPECT_EQ(Hooks.Questions.takeLast(), QStringLiteral("Delete the currently select object?"));
        EXPECT_GE(boundaries->Objects().IndexOf(drawn), 0);
        // Queued before the click, because the question is asked and answered inside it.
        Hooks.Answers << TAppAnswer::Yes;
        Form->Button(104)->click();
        // A negative index means the layer no longer holds it. From here drawn serves only as a
        // value to compare and must not be dereferenced.
        EXPECT_LT(boundaries->Objects().IndexOf(drawn), 0);
        EXPECT_FALSE(pad->SketchObjects.contains(drawn));

        // 2007 raises an error, while 2011 below selects type 11: the type is the click's number
        // less 2000. The choice is also kept on the layer as LastObjectType.
        EXPECT_EQ(TestSupport::MessageOf([&] { Form->ObjectClick(2007); }),
                  QStringLiteral("Unknown object type selected."));
        Form->ObjectClick(2011);
        EXPECT_EQ(pad->Edit()->ObjectType(), 11);
        EXPECT_EQ(boundaries->LastObjectType, 11);
        Form->show();
        if (qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR"))
            Form->grab().save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + QStringLiteral("/MapSketch.png"));
        Form->btnOK->click();
    });
    // Returns only once the handler has closed the form, so the checks below see the finished
    // session. The count is back at its start because the one drawn paddock was deleted before OK.
    EXPECT_TRUE(MapSketch::ShowMapSketchDlg(View.get(), QStringLiteral("Draw the new paddock"), boundaries, nullptr,
                                            onNew, {}, nullptr));
    EXPECT_EQ(boundaries->Objects().Count(), before);
    EXPECT_EQ(MapSketch::SketchView(), nullptr);

    // Cancel takes the session's objects away again; the delete decision can come from the caller.
    reached.clear();
    WhenShown<TMapSketchForm>([&](TMapSketchForm *Form) {
        QTimer::singleShot(0, Form, [Form] { Form->reject(); });
        DrawPolygon(Form->MapView, {QPoint(60, 60), QPoint(160, 60), QPoint(160, 160)});
        // Dropping the selection finishes with the new object and hands it to onNew, which the
        // size check below relies on.
        Form->MapView->Edit()->SetActiveObject(nullptr);
        // Stops here if nothing was handed over, as first() needs a list that is not empty.
        ASSERT_EQ(reached.size(), 1);
        // Shows that the object really was in the layer before Cancel; without this the equal
        // count afterwards would prove nothing.
        EXPECT_GE(boundaries->Objects().IndexOf(reached.first()), 0);
        // Called directly, since the Cancel button was not visible in the session above.
        Form->CancelClick();
    });
    EXPECT_FALSE(
        MapSketch::ShowMapSketchDlg(View.get(), QStringLiteral("Again"), boundaries, nullptr, onNew, {}, nullptr));
    EXPECT_EQ(boundaries->Objects().Count(), before);
    EXPECT_TRUE(boundaries->Objects().IndexOf(existing) >= 0) << "an existing object is never the sketch's";
}

} // namespace
