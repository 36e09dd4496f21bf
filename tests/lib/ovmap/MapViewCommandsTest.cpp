// The object and layer commands of the view with their dialogs scripted.

#include "lib/ovmap/MapPickCheckpoint.h"
#include "lib/ovmap/MapExportImage.h"
#include "tests/lib/ovmap/MapViewFixture.h"

#include <QPushButton>

using namespace MapViewFixture;

namespace {

using MapViewCommands = MapViewTest;

TEST_F(MapViewCommands, ACircleResizedKeepsItsCentre)
{
    // Nothing is active yet, so the command refuses with a message. Taking the message off the
    // list keeps later checks free of it.
    EXPECT_FALSE(View->ShowCircleRadiusDlg());
    EXPECT_EQ(Hooks.Messages.takeLast(), QStringLiteral("You need to select a circle object first..."));
    // 200 m across on the MGA grid, as corners of its bounding square.
    double e = 0, n = 0, zone = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0, z = 0;
    // The centre is projected to a metre grid, because equal distances in degrees of longitude and
    // latitude are not equal on the ground. The zone found here is needed to convert the corners
    // back.
    MapCoords::ConvertCoords(mcWGS84, 150.2, -30.15, 0, mcMGA94, e, n, zone);
    MapCoords::ConvertCoords(mcMGA94, e - 100, n + 100, zone, mcWGS84, x1, y1, z);
    MapCoords::ConvertCoords(mcMGA94, e + 100, n - 100, zone, mcWGS84, x2, y2, z);
    TMapObject *trough = Shape(Lower, 4, {{x1, y1}, {x2, y2}});
    View->Edit()->SetActiveObject(trough);
    // For this kind of object Length is the radius: the square runs from e - 100 to e + 100, so
    // 100 and not 200.
    ASSERT_NEAR(trough->Length(), 100, 0.01);
    double offered = 0;
    // The radius goes in and out through the reference: the present one is noted before the new
    // one replaces it.
    MapViewDialogs().ShowCircleRadiusDlg = [&](double &Radius) {
        offered = Radius;
        Radius = 50;
        return true;
    };
    EXPECT_TRUE(View->ShowCircleRadiusDlg());
    EXPECT_NEAR(offered, 100, 0.01);
    EXPECT_NEAR(trough->Length(), 50, 0.01);
    double cx = 0, cy = 0, cz = 0;
    // The midpoint of the two stored corners is projected back to metres, so that the tolerance of
    // 0.01 means a centimetre. It must match the centre the corners were built around.
    MapCoords::ConvertCoords(mcWGS84, (trough->Point(0)->GetX() + trough->Point(1)->GetX()) / 2,
                             (trough->Point(0)->GetY() + trough->Point(1)->GetY()) / 2, 0, mcMGA94, cx, cy, cz);
    EXPECT_NEAR(cx, e, 0.01);
    EXPECT_NEAR(cy, n, 0.01);
    // A cancelled dialog must leave the radius at the 50 set before.
    MapViewDialogs().ShowCircleRadiusDlg = [](double &) { return false; };
    EXPECT_FALSE(View->ShowCircleRadiusDlg());
    EXPECT_NEAR(trough->Length(), 50, 0.01);
}

TEST_F(MapViewCommands, MovingAndCopyingObjectsToAnotherLayer)
{
    TMapObject *a = PixelShape(Lower, 1, {{10, 10}, {50, 10}, {50, 50}});
    TMapObject *b = PixelShape(Lower, 1, {{60, 10}, {90, 10}, {90, 50}});
    // The scripted dialog captures this variable by reference, so changing it later redirects the
    // answer without installing the dialog again.
    TMapLayer *target = Upper;
    int asked = 0;
    MapViewDialogs().ChooseLayer = [&](TMapView *, TMap *, int, TMapLayer *&Layer) {
        ++asked;
        Layer = target;
        return true;
    };
    QStringList events;
    View->OnBeforeDeleteLayer = [&](TMapView *, TMapLayer *Layer) { events << Layer->Description(); };

    EXPECT_EQ(View->ShowMoveObjectToNewLayerDlg(), nullptr);
    EXPECT_EQ(Hooks.Messages.takeLast(), QStringLiteral("You need to select an object first..."));
    // A selection without an active object copies nothing.
    View->Edit()->Selection = {a, b};
    EXPECT_EQ(View->ShowCopyObjectToNewLayerDlg(), nullptr);
    // Both refusals above come before the layer dialog is opened.
    EXPECT_EQ(asked, 0);

    View->Edit()->SetActiveLayer(Lower);
    View->Edit()->SetEditMode(emMovePoint);
    // b is the active object and also part of the selection, so handling the two separately would
    // copy it twice and give three objects.
    View->Edit()->SetActiveObject(b);
    View->Edit()->Selection = {a, b};
    EXPECT_EQ(View->ShowCopyObjectToNewLayerDlg(), Upper);
    EXPECT_EQ(Upper->Objects().Count(), 2) << "each object once";
    EXPECT_EQ(Upper->Objects().GetObject(0)->ObjectIDValue(), 0);
    EXPECT_TRUE(Upper->Objects().GetObject(0)->Flags() & ofModified);
    EXPECT_EQ(Lower->Objects().Count(), 2);

    // To its own layer: nothing, no error; the event comes before the dialog.
    target = Lower;
    EXPECT_EQ(View->ShowMoveObjectToNewLayerDlg(), nullptr);
    // One entry only: neither the refused move nor the copy raised the event. It is raised here
    // even though the move then comes to nothing.
    EXPECT_EQ(events, QStringList{"Paddocks"});
    target = Upper;
    EXPECT_EQ(View->ShowMoveObjectToNewLayerDlg(), Upper);
    EXPECT_EQ(Lower->Objects().Count(), 0);
    // The two copies made before plus the two moved originals.
    EXPECT_EQ(Upper->Objects().Count(), 4);
    // After a move neither a nor b stays active or selected, so the next command starts without an
    // object.
    EXPECT_EQ(View->Edit()->ActiveObject(), nullptr);
    EXPECT_TRUE(View->Edit()->Selection.isEmpty());
}

TEST_F(MapViewCommands, APointByCoordinatesAndTheDrawingOrder)
{
    View->CreatePointViaDlg();
    EXPECT_EQ(Hooks.Messages.takeLast(), QStringLiteral("Please choose a layer first..."));
    View->Edit()->SetActiveLayer(Upper);
    // The scripted dialog reads x and y when it is called, so the later change of x moves the next
    // point.
    double x = 150.1, y = -30.1;
    MapViewDialogs().ShowMapGetCoordsDlg = [&](TMapCoordSystem System, double &X, double &Y, double &Z) {
        EXPECT_EQ(System, mcWGS84);
        EXPECT_EQ(X, 0);
        X = x;
        Y = y;
        Z = 3;
        return true;
    };
    View->CreatePointViaDlg();
    ASSERT_EQ(Upper->Objects().Count(), 1);
    EXPECT_EQ(Upper->Objects().GetObject(0)->ObjectType, 3);
    // The window contains 150.1, -30.1, so the point is created without a question.
    EXPECT_TRUE(Hooks.Questions.isEmpty());
    // Outside the window: Abort leaves nothing, Yes zooms to it.
    x = 151;
    // One answer for each of the two calls below: the first is declined and the count stays at 1,
    // the second is accepted and adds the point.
    Hooks.Answers << TAppAnswer::Cancel << TAppAnswer::Yes;
    View->CreatePointViaDlg();
    EXPECT_EQ(Hooks.Questions.takeLast(), QStringLiteral("Point is not within current view!\n\nZoom to point?"));
    EXPECT_EQ(Upper->Objects().Count(), 1);
    View->CreatePointViaDlg();
    EXPECT_EQ(Upper->Objects().Count(), 2);
    // Zooming puts the new point in the middle of the window, not merely inside it.
    EXPECT_NEAR((View->MapWindow().West + View->MapWindow().East) / 2, 151, 1e-6);

    // Front and back keep the selection's order, the active object last.
    FitView();
    TMapObject *a = PixelShape(Lower, 1, {{10, 10}, {50, 10}, {50, 50}});
    TMapObject *b = PixelShape(Lower, 1, {{20, 10}, {60, 10}, {60, 50}});
    TMapObject *c = PixelShape(Lower, 1, {{30, 10}, {70, 10}, {70, 50}});
    TMapObject *d = PixelShape(Lower, 1, {{40, 10}, {80, 10}, {80, 50}});
    View->MoveObjectToFront();
    EXPECT_EQ(Hooks.Messages.takeLast(), QStringLiteral("You need to select an object first..."));
    View->Edit()->SetActiveLayer(Lower);
    View->Edit()->SetEditMode(emMovePoint);
    View->Edit()->SetActiveObject(a);
    // The active object a is deliberately not in the selection, and c stands before b, against
    // their order in the layer.
    View->Edit()->Selection = {c, b};
    View->MoveObjectToFront();
    // Lists the layer from back to front, as the end of the list is the front.
    const auto order = [&] {
        QList<TMapObject *> objects;
        for (TMapObject *object : Lower->Objects())
            objects << object;
        return objects;
    };
    // It comes out as if c, b and a were each moved to the end in turn: a b c d, a b d c, a d c b,
    // d c b a. The unselected d is left at the back.
    EXPECT_EQ(order(), (QList<TMapObject *>{d, c, b, a}));
    View->MoveObjectToBack();
    // The same turns towards the start: c d b a, b c d a, a b c d. The object handled last ends up
    // furthest back, so the selection comes out reversed.
    EXPECT_EQ(order(), (QList<TMapObject *>{a, b, c, d}));
}

TEST_F(MapViewCommands, DialogCommandsGiveTheirDialogsAnswers)
{
    // The checkpoints window is the default; the relocation's first question is answered No.
    EXPECT_TRUE(View->ShowCheckpointToolbar());
    // An ASSERT, because the next line dereferences the form.
    ASSERT_NE(MapPickCheckpoint::CheckpointsForm(), nullptr);
    EXPECT_EQ(MapPickCheckpoint::CheckpointsForm()->MapView(), View.get());
    // The form keeps a pointer to the view, which belongs to the fixture, so it is freed before
    // the view goes.
    MapPickCheckpoint::FreeCheckpointsForm();
    // The export window is the default; its Close ends it with Cancel.
    MapModelFixture::WhenShown<TMapExportImageForm>([](TMapExportImageForm *F) { F->btnClose->click(); });
    EXPECT_FALSE(View->ShowExportImageDlg());
    EXPECT_FALSE(View->ShowMapRelocateDlg());
    QStringList opened;
    // The comma operator logs the name first and then returns the value on its right. Differing
    // return values show that each command passes on its own dialog's answer.
    MapViewDialogs().ShowMapCheckpointsForm = [&](TMapView *) { return opened << "checkpoints", true; };
    MapViewDialogs().ShowExportImageDlg = [&] { return opened << "export", false; };
    MapViewDialogs().ShowMapRelocateDlg = [&](TMapView *) { return opened << "relocate", true; };
    // This dialog returns nothing, so the log of its options is the only evidence: pdReportMode
    // arrives as 2.
    MapViewDialogs().ShowMapPrintDlg = [&](TMapView *, int Options) {
        opened << QStringLiteral("print %1").arg(Options);
    };
    MapViewDialogs().ChooseLayer = [&](TMapView *, TMap *Map, int, TMapLayer *&Layer) {
        opened << Map->Description;
        Layer = Upper;
        return true;
    };
    EXPECT_TRUE(View->ShowCheckpointToolbar());
    EXPECT_FALSE(View->ShowExportImageDlg());
    EXPECT_TRUE(View->ShowMapRelocateDlg());
    View->PrintDesignDlg(TMapView::pdReportMode);
    View->ShowLayerManager();
    // The log proves both that each command reached its own dialog and that the layer dialog was
    // given the map, whose description is the last entry.
    EXPECT_EQ(Joined(opened), "checkpoints|export|relocate|print 2|Test farm");
    // The layer picked in the dialog becomes the active one; nothing else in this test sets it.
    EXPECT_EQ(View->Edit()->ActiveLayer(), Upper);
}

} // namespace
