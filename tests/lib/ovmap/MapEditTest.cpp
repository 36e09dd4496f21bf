// The editor's modes and state, and the mouse tools driven by synthesized events.

#include "lib/ovmapbase/MapGlyphs.h"
#include "tests/lib/ovmap/MapViewFixture.h"

#include <QMenu>
#include <QMimeData>

using namespace MapViewFixture;

namespace {

using MapEdit = MapViewTest;

// Turns the style's numeric font ID into a name through the manager singleton, so the tests
// compare names and do not depend on which IDs the manager handed out.
QString FontOf(const TMapObjectStyle &Style)
{
    return TMapManager::Instance()->GetFontName(Style.stFontID);
}

// ---- Editor ---------------------------------------------------------------------------------------------------

TEST_F(MapEdit, TheModeMachineRaisesItsEvents)
{
    TMapEdit *edit = View->Edit();
    edit->SetEditMode(emSelectObject);
    // TakeLog also empties the log: the next expectation lists the zoom's two events alone. The
    // order matters to listeners, with Changing raised first and Changed last.
    EXPECT_EQ(TakeLog(),
              (QStringList{"Changing emSelectObject", "EditModeChanged emSelectObject", "Changed emSelectObject"}));
    // A zoom box returns to the mode before it; no completed-change event for the zoom itself.
    edit->SetEditMode(emZoom);
    EXPECT_EQ(TakeLog(), (QStringList{"Changing emZoom", "EditModeChanged emZoom"}));
    // Inside a zoom, emEndZoom acts as a request to return to PrevEditMode. Here that is
    // emSelectObject, and PrevEditMode stays emSelectObject instead of becoming emZoom, so a later
    // return cannot land back in the zoom.
    edit->SetEditMode(emEndZoom);
    EXPECT_EQ(edit->EditMode(), emSelectObject);
    EXPECT_EQ(edit->PrevEditMode(), emSelectObject) << "the end of a zoom keeps the previous mode";
    TakeLog();
    // Outside a zoom the end of a zoom is a mode of its own.
    edit->SetEditMode(emEndZoom);
    EXPECT_EQ(edit->EditMode(), emEndZoom);
    // The editor stores this mode as emChooseObject plus the ChooseAny flag, so code that compares
    // EditMode() sees one value for both. Setting emChooseObject directly has to clear the flag
    // again.
    edit->SetEditMode(emChooseAnyObject);
    EXPECT_EQ(edit->EditMode(), emChooseObject);
    EXPECT_TRUE(edit->ChooseAny);
    edit->SetEditMode(emChooseObject);
    EXPECT_FALSE(edit->ChooseAny);

    // Drawing without a layer: the error comes after the mode switched.
    TakeLog();
    // The exception does not roll the mode back. A caller that catches it finds the editor already
    // in emCreateObject, with the final Changed event missing from the log.
    EXPECT_EQ(TestSupport::MessageOf([&] { edit->SetEditMode(emCreateObject); }),
              QStringLiteral("Please pick a layer to draw onto first..."));
    EXPECT_EQ(edit->EditMode(), emCreateObject);
    EXPECT_EQ(TakeLog(), (QStringList{"Changing emCreateObject", "EditModeChanged emCreateObject"}));

    // A read-only view refuses the editing modes silently.
    edit->SetEditMode(emSelectObject);
    View->SetReadOnly(true);
    // Unlike the missing layer above, this refusal comes before the mode changes, so the editor
    // still reports emSelectObject. Dragging the map edits nothing and is still allowed.
    EXPECT_THROW(edit->SetEditMode(emMovePoint), EAbort);
    EXPECT_EQ(edit->EditMode(), emSelectObject);
    edit->SetEditMode(emDragMap);
    EXPECT_EQ(edit->Cursor, crFlatHand);
    View->SetReadOnly(false);

    // Both constructors need a view and raise on null, so neither object can exist without one.
    EXPECT_THROW(TMapEdit(nullptr), EMapViewError);
    EXPECT_THROW(TRubber(nullptr), EMapViewError);
}

// A drawn object can be left in two ways, by changing the active object or by FinishObject. Both
// lead to validation, and the handler can then ask for removal through its Delete reference.
TEST_F(MapEdit, LeavingADrawnObjectValidatesItAndRaisesOnNewObjectOnce)
{
    TMapEdit *edit = View->Edit();
    int raised = 0;
    // Captured by reference, so setting it later changes the handler's answer without installing a
    // new handler.
    bool remove = false;
    View->OnNewObject = [&](TMapView *, TMapObject *, bool &Delete) {
        ++raised;
        Delete = remove;
    };
    edit->SetActiveLayer(Lower);
    // A line of one point fails validation: freed.
    View->EditMode(emCreateObject, Lower, 2);
    // PixelShape puts the object on the layer straight away, so deselecting it has to take it off
    // again for the count to be 0. The pointer must not be used after that, because the object is
    // freed.
    TMapObject *stub = PixelShape(Lower, 2, {{10, 10}});
    edit->SetActiveObject(stub);
    edit->SetActiveObject(nullptr);
    EXPECT_TRUE(edit->Disposed);
    EXPECT_EQ(Lower->Objects().Count(), 0);
    EXPECT_EQ(raised, 0);

    // A valid one is handed over once and kept among the view's sketch objects.
    TMapObject *fence = PixelShape(Lower, 2, {{10, 10}, {60, 10}});
    edit->SetActiveObject(fence);
    // Finishing raises the event and moves the editor on to emMovePoint. The deselection that
    // follows leaves the same object a second time and must not announce it again, so the counter
    // stays at 1.
    edit->FinishObject();
    EXPECT_EQ(edit->EditMode(), emMovePoint);
    EXPECT_EQ(raised, 1);
    edit->SetActiveObject(nullptr);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(View->SketchObjects.contains(fence));

    // A handler that says Delete frees it.
    remove = true;
    // The previous FinishObject left the editor in emMovePoint, so drawing mode has to be set
    // again before the second object.
    View->EditMode(emCreateObject, Lower, 2);
    TMapObject *second = PixelShape(Lower, 2, {{10, 20}, {60, 20}});
    edit->SetActiveObject(second);
    edit->FinishObject();
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(edit->Disposed);
    // The one object left is the fence from the step before. The active object has to be null as
    // well, or the editor would keep a pointer to the freed line.
    EXPECT_EQ(Lower->Objects().Count(), 1);
    EXPECT_EQ(edit->ActiveObject(), nullptr);
}

// With Shift held, activating a polygon toggles it in Selection: a then b gives {a, b}, c makes it
// {a, b, c}, and b a second time leaves {a, c}. The order of selection is kept.
TEST_F(MapEdit, ShiftSelectsPolygonsInTheMovePointTool)
{
    TMapEdit *edit = View->Edit();
    TMapObject *a = PixelShape(Lower, 1, {{10, 10}, {50, 10}, {50, 50}});
    TMapObject *b = PixelShape(Lower, 1, {{60, 10}, {90, 10}, {90, 50}});
    TMapObject *c = PixelShape(Lower, 1, {{100, 10}, {130, 10}, {130, 50}});
    TMapObject *line = PixelShape(Lower, 2, {{10, 80}, {90, 80}});
    edit->SetActiveLayer(Lower);
    edit->SetEditMode(emMovePoint);
    edit->SetActiveObject(a);
    // SetActiveObject takes no modifier argument and no mouse event is sent here, so the Shift
    // state is supplied through the fixture's Keys.
    Keys.Shift = true;
    edit->SetActiveObject(b);
    EXPECT_EQ(edit->Selection, (QList<TMapObject *>{a, b}));
    edit->SetActiveObject(c);
    edit->SetActiveObject(b);
    EXPECT_EQ(edit->Selection, (QList<TMapObject *>{a, c}));
    edit->SetActiveObject(line);
    EXPECT_EQ(edit->Selection.size(), 2) << "a line keeps the selection";
    EXPECT_EQ(edit->GetSelectedObjectIDs().size(), 2);
    Keys.Shift = false;
    // Without Shift the call is a plain activation and empties the selection, even though a was a
    // member of it.
    edit->SetActiveObject(a);
    EXPECT_TRUE(edit->Selection.isEmpty());
}

// Changing the object type rewrites the font fields of the style for the next object. A font
// height means nothing without its unit, so both change together: 150 in fuFontMetres for type 5,
// 12 in fuFontFixed for type 6.
TEST_F(MapEdit, ObjectTypesBringTheirFonts)
{
    TMapEdit *edit = View->Edit();
    EXPECT_EQ(FontOf(edit->Style), MapGlyphs::HatchFontName);
    edit->Style.stFontID = M->GetFontID(QStringLiteral("Arial"));
    edit->SetObjectType(5);
    EXPECT_EQ(FontOf(edit->Style), MapGlyphs::SymbolFontName);
    EXPECT_EQ(edit->Style.stFontHeight, 150);
    EXPECT_EQ(edit->Style.stFontUnits, fuFontMetres);
    EXPECT_EQ(edit->Style.stFillChar, u'G');
    // Type 5 replaced Arial with the symbol font, yet type 6 comes back with Arial, so a symbol
    // drawn in between does not leave its font behind for text.
    edit->SetObjectType(6);
    EXPECT_EQ(FontOf(edit->Style), QStringLiteral("Arial"));
    EXPECT_EQ(edit->Style.stFontHeight, 12);
    EXPECT_EQ(edit->Style.stFontUnits, fuFontFixed);
    // The fill is made a character fill before the switch to type 1, which must then give the
    // hatch font and the manager's fill height, not the 12 left over from type 6.
    edit->Style.stFillStyle = mfChar;
    edit->SetObjectType(1);
    EXPECT_EQ(FontOf(edit->Style), MapGlyphs::HatchFontName);
    EXPECT_EQ(edit->Style.stFontHeight, M->FillFontHeight);
    EXPECT_EQ(edit->GetBaseObjectType(), 1);
    // Type 17 is a drawing type of its own but shares base type 1, so code that depends on the
    // shape should ask for the base type.
    edit->SetObjectType(17);
    EXPECT_EQ(edit->GetBaseObjectType(), 1);
}

TEST_F(MapEdit, DeletingAsksAndNeverDeletesZones)
{
    TMapEdit *edit = View->Edit();
    // With no active object the call shows a message and returns. It does not throw, so no
    // exception is expected here.
    edit->DeleteActiveObject(false);
    EXPECT_EQ(Hooks.Messages.takeLast(), QStringLiteral("Please choose an object to delete first..."));

    TMapObject *zone = PixelShape(Lower, 1, {{10, 10}, {50, 10}, {50, 50}});
    // The zone is an ordinary type 1 polygon; the refusal is expected once its layer carries
    // lfDataEntry. Passing true to DeleteActiveObject does not get round it.
    Lower->SetFlags(Lower->Flags() | lfDataEntry);
    edit->SetActiveObject(zone);
    edit->DeleteActiveObject(true);
    EXPECT_EQ(Hooks.Messages.takeLast(), QStringLiteral("Zones can only be deleted via the Tools menu"));
    EXPECT_EQ(Lower->Objects().Count(), 1);

    TMapObject *shed = PixelShape(Upper, 11, {{100, 100}, {120, 120}});
    QStringList deletions;
    View->OnBeforeDeleteObject = [&](TMapView *, TMapObject *) { deletions << QStringLiteral("before"); };
    // The two events are recorded in one list to check their order. The final list holds a single
    // pair, which also shows that the deletion answered No raised neither of them.
    View->OnAfterDeleteObject = [&](TMapView *, bool &Deleted) {
        deletions << (Deleted ? QStringLiteral("deleted") : QStringLiteral("kept"));
    };
    edit->SetActiveObject(shed);
    edit->DeleteActiveObject(false); // answered No
    EXPECT_EQ(Hooks.Questions.takeLast(), QStringLiteral("Delete the currently select object?"));
    EXPECT_EQ(Upper->Objects().Count(), 1);
    // Answers is a queue for the questions to come. It was empty for the call above, which counted
    // as No; this entry answers the next question with Yes.
    Hooks.Answers << TAppAnswer::Yes;
    edit->DeleteActiveObject(false);
    EXPECT_EQ(Upper->Objects().Count(), 0);
    EXPECT_EQ(edit->EditMode(), emSelectObject);
    EXPECT_EQ(deletions, (QStringList{"before", "deleted"}));
    EXPECT_FALSE(View->DeleteObject(nullptr));
}

// For type 3 a single click completes an object, and the editor stays in emCreateObject instead of
// going on to emMovePoint. Two clicks therefore give two objects, both listed in SketchObjects.
TEST_F(MapEdit, MultiCreateTypesStayReadyForTheNextObject)
{
    View->Edit()->SetActiveLayer(Upper);
    View->EditMode(emCreateObject, Upper, 3);
    Click(100, 100);
    Click(150, 120);
    EXPECT_EQ(Upper->Objects().Count(), 2);
    EXPECT_EQ(View->Edit()->EditMode(), emCreateObject);
    EXPECT_EQ(View->SketchObjects.size(), 2);

    // Sketch mode: objects drawn in it go when it ends.
    View->SetSketching(true);
    EXPECT_EQ(View->Edit()->SketchLayer(), Upper);
    EXPECT_EQ(View->SelectionRestrictionLayer, Upper);
    View->AddToSketchObjects(Lower);
    View->SetSketching(false);
    EXPECT_TRUE(View->SketchObjects.isEmpty());
    View->Edit()->SetActiveLayer(nullptr);
    EXPECT_EQ(TestSupport::MessageOf([&] { View->SetSketching(true); }),
              QStringLiteral("An active layer must be set prior to setting Sketching mode"));
}

TEST_F(MapEdit, CursorsFollowTheModeAndWhatLiesUnderThePointer)
{
    TMapEdit *edit = View->Edit();
    TMapObject *gate = PixelShape(Lower, 3, {{200, 150}});
    TMapObject *paddock = PixelShape(Lower, 1, {{20, 20}, {80, 20}, {80, 80}});
    struct Case {
        TMapEditMode Mode;
        TMapObject *Active;
        QPoint At;
        int Cursor;
    };
    // The gate is probed 4 pixels from its vertex and still counts as hit. The paddock gives the
    // arrow at 60,40, away from its vertices, and the cross exactly on 80,80. For the insert tool,
    // 21,21 is one pixel each way from the corner at 20,20.
    const Case cases[] = {
        {emDragMap, nullptr, {0, 0}, crFlatHand},
        {emDraggingMap, nullptr, {0, 0}, crGrabHand},
        {emInformation, nullptr, {0, 0}, Qt::CrossCursor},
        {emSelectObject, nullptr, {0, 0}, Qt::ArrowCursor},
        {emMovePoint, gate, {204, 150}, Qt::CrossCursor},
        {emMovePoint, paddock, {60, 40}, Qt::ArrowCursor},
        {emMovePoint, paddock, {80, 80}, Qt::CrossCursor},
        {emInsertPoint, paddock, {21, 21}, Qt::CrossCursor},
        {emInsertPoint, paddock, {50, 50}, Qt::ArrowCursor},
    };
    for (const Case &c : cases) {
        // The cursor depends on the mode and the active object as well as the position, so both
        // are set before the point is probed.
        edit->SetEditMode(c.Mode);
        edit->SetActiveObject(c.Active);
        edit->SetCursor(c.At.x(), c.At.y());
        EXPECT_EQ(edit->Cursor, c.Cursor) << TMapEditModes[c.Mode] << " at " << c.At.x() << "," << c.At.y();
    }
    // A symbol that can be dragged whole shows the flat hand away from its vertex.
    TMapObject *tank = PixelShape(Lower, 5, {{300, 200}});
    // SetStyle replaces the whole style. The lambda copies the current one and changes four
    // fields, so the others keep their values.
    tank->SetStyle([&] {
        TMapObjectStyle s = tank->Style();
        s.stFontID = M->GetFontID(MapGlyphs::SymbolFontName);
        s.stFontUnits = fuFontFixed;
        s.stFontHeight = 40;
        s.stFillChar = u'G';
        return s;
    }());
    edit->SetEditMode(emMovePoint);
    edit->SetActiveObject(tank);
    // The point is 15 pixels right of and 10 below the symbol's vertex: too far to catch the
    // vertex, but still on a glyph 40 high.
    edit->SetCursor(315, 210);
    EXPECT_EQ(edit->Cursor, crFlatHand);
    // The editor keeps its own cursor code, while the paint box receives the matching Qt shape.
    EXPECT_EQ(View->PaintBox()->cursor().shape(), Qt::OpenHandCursor);
}

// ---- Mouse tools ----------------------------------------------------------------------------------------------

TEST_F(MapEdit, MouseDownRulesOfEveryTool)
{
    QStringList downs;
    View->OnMouseDown = [&](TMapView *, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
        downs << QStringLiteral("%1,%2").arg(X).arg(Y);
    };
    View->OnMouseUp = [&](TMapView *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { downs << "up"; };
    // Only the left button raises it; outside the viewport nothing happens.
    Click(10, 10, Qt::RightButton, Qt::ShiftModifier);
    // x = 405 lies outside the view, and neither a press nor a release is logged for it. The list
    // below is the right button's "up" followed by the press and release at 20,30.
    Click(405, 10);
    Click(20, 30);
    EXPECT_EQ(downs, (QStringList{"up", "20,30", "up"})) << "every button's release raises OnMouseUp";
    // The press of a double click is ignored.
    downs.clear();
    Click(40, 40);
    QTest::mouseDClick(Box(), Qt::LeftButton, {}, QPoint(40, 40));
    // Only the "40,40" entries are counted, so releases do not matter. The count stays at 1 after
    // the double click, and the plain click that follows brings it to 2.
    EXPECT_EQ(downs.count(QStringLiteral("40,40")), 1);
    Click(40, 40);
    EXPECT_EQ(downs.count(QStringLiteral("40,40")), 2) << "only that press";
    // Ctrl + click recentres without the event.
    downs.clear();
    const TMapRect before = View->MapWindow();
    TLogPoint target;
    // The target has to be converted before the click. Recentring moves the map window, and
    // afterwards pixel 100,100 stands for another place.
    View->MapDPtoLP(100, 100, target);
    Click(100, 100, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(downs, QStringList{"up"});
    EXPECT_NEAR((View->MapWindow().West + View->MapWindow().East) / 2, target.X, 1e-6);
    EXPECT_NEAR((View->MapWindow().North + View->MapWindow().South) / 2, target.Y, 1e-6);
    // An unchanged width shows that the map was moved and not zoomed.
    EXPECT_NEAR(View->MapWindow().East - View->MapWindow().West, before.East - before.West, 1e-9);
    // OnMouseUp only in emNone; a locked view ignores the mouse.
    View->Edit()->SetEditMode(emDragMap);
    downs.clear();
    Click(50, 50);
    EXPECT_EQ(downs, QStringList{"50,50"});
    View->ViewLocked = true;
    Click(60, 60);
    EXPECT_EQ(downs.size(), 1);
}

TEST_F(MapEdit, ATinyZoomBoxPopsUpTheMenuAndALargerOneZooms)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Properties"));
    View->PopupMenu = &menu;
    View->Edit()->SetEditMode(emSelectObject);
    int zooms = 0;
    View->AfterZoom = [&](TMapView *) { ++zooms; };
    // A box 7 pixels wide and 20 high counts as a click for the menu. The view must then be as if
    // no zoom had begun: no AfterZoom, and the earlier mode back.
    Drag({100, 100}, {107, 120}, {}, Qt::RightButton);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(zooms, 0);
    EXPECT_EQ(View->Edit()->EditMode(), emSelectObject);
    // An open popup takes the mouse input in Qt, so it is closed before the next drag.
    menu.hide();
    // The box is 100 by 75 pixels, the same 4:3 shape as the 400 by 300 view, so its west and east
    // edges become those of the window without adjustment. X() keeps to the fixture's fixed
    // mapping and is not affected by the zoom.
    Drag({100, 100}, {200, 175}, {}, Qt::RightButton);
    EXPECT_EQ(zooms, 1);
    EXPECT_NEAR(View->MapWindow().West, X(100), 1e-6);
    EXPECT_NEAR(View->MapWindow().East, X(200), 1e-6);
    EXPECT_EQ(View->Edit()->EditMode(), emSelectObject);
    EXPECT_FALSE(View->Rubber()->Shown());
}

TEST_F(MapEdit, DrawingAPolygonAndDroppingATwoPointOne)
{
    TMapEdit *edit = View->Edit();
    QList<TMapObject *> made;
    View->OnNewObject = [&](TMapView *, TMapObject *Object, bool &) { made << Object; };
    edit->SetActiveLayer(Lower);
    View->EditMode(emCreateObject, Lower, 1);
    Click(50, 50);
    Click(150, 50);
    EXPECT_TRUE(View->Rubber()->Shown());
    EXPECT_EQ(View->Rubber()->Type(), rt3PointLine);
    Click(150, 150);
    // The right click ends the polygon and adds no vertex of its own: the object has the 3 points
    // clicked before, and nothing at 0,0.
    Click(0, 0, Qt::RightButton);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0]->PointCount(), 3);
    EXPECT_EQ(edit->EditMode(), emMovePoint);

    View->EditMode(emCreateObject, Lower, 1);
    Click(200, 200);
    Click(250, 200);
    // Two points make no polygon, so the object is dropped without OnNewObject. The editor stays
    // in emCreateObject, ready for another try, whereas a finished polygon leaves it in
    // emMovePoint.
    Click(0, 0, Qt::RightButton);
    EXPECT_EQ(made.size(), 1);
    EXPECT_EQ(Lower->Objects().Count(), 1);
    EXPECT_EQ(edit->EditMode(), emCreateObject);

    // Without a type or on a layer that cannot be edited the click raises.
    Upper->SetFlags(Upper->Flags() & ~lfEditable);
    edit->SetActiveLayer(Upper);
    // The click handler's exception does not come out of Click; it arrives at the application's
    // error handler, where Hooks collects it.
    Click(10, 10);
    EXPECT_EQ(Hooks.Errors.takeLast(), QStringLiteral("You cannot manually edit the layer \"Sheds\".\n\nPlease "
                                                      "choose another layer to draw/edit."));
}

TEST_F(MapEdit, InsertingMovingAndDeletingVertices)
{
    TMapEdit *edit = View->Edit();
    // Points 0 to 3 are the outline and 4 to 6 the inner ring. The break flag on point 4 is what
    // starts the second part.
    TMapObject *paddock =
        PixelShape(Lower, 1, {{50, 50}, {250, 50}, {250, 250}, {50, 250}, {100, 100}, {150, 100}, {150, 150}});
    paddock->Point(4)->SetFlags(pfBreak); // a hole
    edit->SetActiveLayer(Lower);
    edit->SetEditMode(emInsertPoint);
    Click(150, 52); // picks the paddock
    ASSERT_EQ(edit->ActiveObject(), paddock);
    // The paddock is active now, so pressing 2 pixels from its top edge inserts a vertex and
    // starts dragging it. Press, move and release are sent separately so that the state in the
    // middle of the drag can be checked.
    QTest::mousePress(Box(), Qt::LeftButton, {}, QPoint(150, 52));
    EXPECT_EQ(edit->EditMode(), emMoveNewPoint);
    EXPECT_EQ(View->Rubber()->Type(), rt3PointLine);
    QTest::mouseMove(Box(), QPoint(150, 40));
    QTest::mouseRelease(Box(), Qt::LeftButton, {}, QPoint(150, 40));
    EXPECT_EQ(edit->EditMode(), emInsertPoint);
    // 7 points plus the new one. It goes between the first two, at index 1, and moves the later
    // ones up by one: the corner at 250,250 is now point 3, which the next drag relies on.
    ASSERT_EQ(paddock->PointCount(), 8);
    EXPECT_NEAR(paddock->Point(1)->GetX(), X(150), 1e-9);
    EXPECT_NEAR(paddock->Point(1)->GetY(), Y(40), 1e-9);

    // A vertex dragged in the move tool.
    edit->SetEditMode(emMovePoint);
    Drag({250, 250}, {260, 270});
    EXPECT_NEAR(paddock->Point(3)->GetX(), X(260), 1e-9);
    EXPECT_NEAR(paddock->Point(3)->GetY(), Y(270), 1e-9);

    // Deleting: a three-point hole goes whole, the outline keeps three points.
    edit->SetEditMode(emDeletePoint);
    edit->SetActiveObject(paddock);
    // Removing one vertex of the hole would leave a ring of two, so its three go together: 8 - 3 =
    // 5, and one part remains.
    Click(150, 150);
    EXPECT_EQ(paddock->PointCount(), 5);
    EXPECT_EQ(paddock->GetParts()->GetPartCount(), 1);
    // These two clicks remove the inserted vertex and the corner at 50,250, which brings the
    // outline from 5 points to its minimum of 3. The next click is refused with a message and
    // changes nothing.
    Click(150, 40);
    Click(50, 250);
    EXPECT_EQ(paddock->PointCount(), 3);
    Click(50, 50);
    EXPECT_EQ(paddock->PointCount(), 3);
    EXPECT_EQ(Hooks.Messages.takeLast(),
              QStringLiteral("Point not deleted - You can't have less than three points!\n\nHint: use the delete "
                             "object button if you want to remove the object."));
}

TEST_F(MapEdit, SharedVerticesMoveTogetherWithShiftAndDragsStayInTheRestriction)
{
    TMapEdit *edit = View->Edit();
    TMapObject *west = PixelShape(Lower, 1, {{50, 50}, {100, 50}, {100, 100}, {50, 100}});
    TMapObject *east = PixelShape(Lower, 1, {{100, 50}, {150, 50}, {150, 100}, {100, 100}});
    edit->SetActiveLayer(Lower);
    edit->SetEditMode(emMovePoint);
    edit->SetActiveObject(west);
    // The squares meet at 100,100, which is point 2 of west and point 3 of east. Only west is
    // active, yet Shift takes the coinciding vertex of east along.
    Drag({100, 100}, {110, 120}, Qt::ShiftModifier);
    EXPECT_NEAR(west->Point(2)->GetX(), X(110), 1e-9);
    EXPECT_NEAR(east->Point(3)->GetX(), X(110), 1e-9);
    EXPECT_NEAR(east->Point(3)->GetY(), Y(120), 1e-9);
    // Without Shift only the active object's vertex moves.
    Drag({110, 120}, {100, 100});
    EXPECT_NEAR(west->Point(2)->GetX(), X(100), 1e-9);
    EXPECT_NEAR(east->Point(3)->GetX(), X(110), 1e-9);

    // A rectangle dragged whole; not past the restricted area.
    TMapObject *shed = PixelShape(Upper, 11, {{200, 200}, {240, 230}});
    edit->SetActiveLayer(Upper);
    edit->SetEditMode(emMovePoint);
    edit->SetActiveObject(shed);
    TakeLog();
    // The press is inside the rectangle and away from its corners, so the whole shed moves by
    // 10,10 and its first point goes from 200 to 210.
    Drag({220, 215}, {230, 225});
    EXPECT_NEAR(shed->Point(0)->GetX(), X(210), 1e-9);
    EXPECT_TRUE(TakeLog().contains(QStringLiteral("ObjectMoved")));
    Farm->RestrictRect = {X(0), Y(0), X(260), Y(260)};
    Farm->SetFlags(Farm->Flags() | mfRestricted);
    FitView();
    edit->SetActiveObject(shed);
    // The shed now reaches from 210,210 to 250,240. Moving it 30 right would put its edge at 280,
    // beyond the limit of 260. Even the halfway step of 15 gives 265, so no part of the move is
    // applied.
    Drag({220, 215}, {250, 240});
    EXPECT_NEAR(shed->Point(0)->GetX(), X(210), 1e-9) << "a vertex would leave the restriction";
}

TEST_F(MapEdit, PanningARestrictedMapStopsAtItsRectanglePerAxis)
{
    // The margin is 0.05 on the west and east sides but 0.001 on the north and south. A move that
    // does not fit is dropped for that axis and not shortened to the margin, so North stays
    // exactly where it was.
    Farm->RestrictRect = {X(0) - 0.05, Y(0) + 0.001, X(400) + 0.05, Y(300) - 0.001};
    Farm->SetFlags(Farm->Flags() | mfRestricted);
    FitView();
    View->Edit()->SetEditMode(emDragMap);
    const TMapRect before = View->MapWindow();
    Drag({200, 150}, {180, 120}); // the map moves 0.02 west and 0.03 north: only the east-west move fits
    EXPECT_NEAR(View->MapWindow().West, before.West + 0.02, 1e-9);
    EXPECT_NEAR(View->MapWindow().North, before.North, 1e-9);
    EXPECT_EQ(View->Edit()->EditMode(), emDragMap);
}

TEST_F(MapEdit, MeasuringADistance)
{
    std::vector<TMapMeasure> steps;
    View->OnMeasure = [&](TMapView *, const TMapMeasure &Measure) { steps.push_back(Measure); };
    View->Edit()->SetEditMode(emMeasureDistance);
    Click(100, 150);
    EXPECT_EQ(View->Edit()->EditMode(), emMeasureDistanceGotFirst);
    Click(200, 150);
    ASSERT_FALSE(steps.empty());
    // The handler may run more than once for two clicks, so the last report is the one checked.
    const TMapMeasure last = steps.back();
    EXPECT_NEAR(last.Distance, MapCoords::LogPtDistance(mcWGS84, {X(100), Y(150)}, {X(200), Y(150)}), 1e-6);
    EXPECT_NEAR(View->MeasuredDistance, last.Distance, 1e-6);
    // With a single segment the total equals that segment. Both clicks are on the same row, which
    // is why the north-south part is 0.
    EXPECT_NEAR(last.TotalDistance, last.Distance, 1e-6);
    EXPECT_NEAR(last.YDistance, 0, 1e-6);
    EXPECT_NEAR(last.Bearing, 270, 1e-6);
    TMapObject *line = View->Edit()->ActiveObject();
    ASSERT_NE(line, nullptr);
    // The measuring line is a real map object, but it lives on the work layer and is flagged as
    // not saved, which keeps it apart from the user's layers. The right click below removes it, so
    // the pointer must not be used after that.
    EXPECT_EQ(line->Layer(), View->GetWorkLayer());
    EXPECT_TRUE(line->Flags() & ofNotSaved);
    // A right click starts over; leaving the tool takes the line away.
    Click(0, 0, Qt::RightButton);
    EXPECT_EQ(View->Edit()->EditMode(), emMeasureDistance);
    EXPECT_EQ(View->GetWorkLayer()->Objects().Count(), 0);
    EXPECT_EQ(View->MeasuredDistance, 0);
}

TEST_F(MapEdit, ChoosingObjectsAndTheInformationTool)
{
    TMapObject *gate = PixelShape(Lower, 3, {{100, 100}});
    TMapObject *shed = PixelShape(Upper, 11, {{200, 100}, {240, 140}});
    QList<TMapObject *> chosen;
    View->OnChooseObject = [&](TMapView *, TMapObject *Object) { chosen << Object; };
    // The list limits emChooseObject to the shed, so the click on the gate reports nothing.
    // emChooseAnyObject ignores the list, and the same click then reports the gate.
    View->SelectableObjects << shed;
    View->Edit()->SetEditMode(emChooseObject);
    Click(100, 100); // not selectable
    Click(220, 120);
    EXPECT_EQ(chosen, QList<TMapObject *>{shed});
    View->Edit()->SetEditMode(emChooseAnyObject);
    Click(100, 100);
    EXPECT_EQ(chosen.last(), gate);

    QStringList info;
    View->OnInfoMouseDown = [&](TMapView *, Qt::MouseButton, Qt::KeyboardModifiers, int X, int, TMapObject *O) {
        info << QStringLiteral("down %1 %2").arg(X).arg(O == nullptr);
    };
    View->OnInfoMouseMove = [&](TMapView *, Qt::KeyboardModifiers, int X, int, TMapObject *O) {
        info << QStringLiteral("move %1 %2").arg(X).arg(O == nullptr);
    };
    View->OnInfoMouseUp = [&](TMapView *, Qt::MouseButton, Qt::KeyboardModifiers, int X, int, TMapObject *O) {
        info << QStringLiteral("up %1 %2").arg(X).arg(O == nullptr);
    };
    View->Edit()->SetEditMode(emInformation);
    Drag({100, 100}, {120, 100});
    // Drag sends a press, a move to the halfway point, a move to the end and a release, hence 110
    // between 100 and 120. The trailing 1 means that the handler received a null object.
    EXPECT_EQ(Joined(info), Joined({"down 100 1", "move 110 1", "move 120 1", "up 120 1"}));
}

TEST_F(MapEdit, DragsOverTheViewAreForwardedAndTheDragDropToolStartsOne)
{
    QMimeData data;
    data.setText(QStringLiteral("Paddock 4"));
    // Sends one drag event straight to the paint box and tells whether it was accepted. A leave
    // event carries neither position nor answer, so true is returned for it without meaning
    // anything.
    const auto send = [&](QEvent::Type Type, QPoint At) {
        if (Type == QEvent::DragLeave) {
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(Box(), &leave);
            return true;
        }
        // Qt derives the enter and move events from QDropEvent, so one pointer can hold any of the
        // three.
        std::unique_ptr<QDropEvent> e;
        if (Type == QEvent::DragEnter)
            e = std::make_unique<QDragEnterEvent>(At, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        else if (Type == QEvent::DragMove)
            e = std::make_unique<QDragMoveEvent>(At, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        else
            e = std::make_unique<QDropEvent>(At, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Box(), e.get());
        return e->isAccepted();
    };
    EXPECT_TRUE(Box()->acceptDrops());
    EXPECT_FALSE(send(QEvent::DragEnter, {50, 60})) << "refused without a handler";

    // Accepted left of the middle only; a drag from another program has no source.
    QStringList drags;
    View->OnDragOver = [&](TMapView *V, QObject *Source, int X, int Y, TDragState State, bool &Accept) {
        EXPECT_EQ(V, View.get());
        EXPECT_TRUE(Accept);
        drags << QStringLiteral("over %1 %2,%3 %4").arg(int(State)).arg(X).arg(Y).arg(Source == nullptr);
        // Accept arrives as true and the handler may withdraw it: 50 is accepted, 250 is refused.
        Accept = X < 200;
    };
    View->OnDragDrop = [&](TMapView *, QObject *Source, int X, int Y) {
        drags << QStringLiteral("drop %1,%2 %3").arg(X).arg(Y).arg(Source == nullptr);
    };
    EXPECT_TRUE(send(QEvent::DragEnter, {50, 60}));
    EXPECT_FALSE(send(QEvent::DragMove, {250, 60}));
    // Qt gives no position with a leave, so the view reports the last one it saw, 250,60. In the
    // log, state 0 is the enter, 2 the move and 1 the leave; the drop raises OnDragDrop without
    // another OnDragOver.
    send(QEvent::DragLeave, {});
    send(QEvent::DragEnter, {70, 80});
    EXPECT_TRUE(send(QEvent::Drop, {70, 80}));
    EXPECT_EQ(Joined(drags),
              Joined({"over 0 50,60 1", "over 2 250,60 1", "over 1 250,60 1", "over 0 70,80 1", "drop 70,80 1"}));
    // A failing handler goes to the application's handler, not to Qt.
    View->OnDragOver = [](TMapView *, QObject *, int, int, TDragState, bool &) {
        throw Exception(QStringLiteral("No paddock there"));
    };
    send(QEvent::DragEnter, {50, 60});
    EXPECT_EQ(Hooks.Errors, QStringList{QStringLiteral("No paddock there")});

    // The drag-drop tool: the first selectable object hit becomes active and goes off in a drag of the view.
    TMapObject *paddock = PixelShape(Lower, 1, {{10, 10}, {90, 10}, {90, 90}, {10, 90}});
    TMapObject *shed = PixelShape(Upper, 11, {{200, 100}, {240, 140}});
    QStringList starts;
    View->OnStartDrag = [&](TMapView *, QMimeData *DragObject) {
        // The drag carries the object's ID as text under the map object MIME type, which is what
        // the test compares with the shed's ID.
        starts << QString::fromLatin1(DragObject->data(QString::fromLatin1(MapObjectMimeType)));
    };
    View->SelectableObjects << paddock << shed;
    View->Edit()->SetEditMode(emDragDrop);
    Click(300, 250); // nothing there
    EXPECT_TRUE(starts.isEmpty());
    Click(220, 120);
    EXPECT_EQ(starts, QStringList{QString::number(shed->GetID())});
    EXPECT_EQ(View->ActiveObject(), shed);
    EXPECT_EQ(View->Edit()->ActivePoint, shed->Point(0));
    // A polygon cannot be dragged: it is made active and refused.
    Hooks.Errors.clear();
    Click(50, 50);
    EXPECT_EQ(Hooks.Errors, QStringList{QStringLiteral("Undraggable object in select list")});
    EXPECT_EQ(View->ActiveObject(), paddock);
    EXPECT_EQ(starts.size(), 1);
    // A locked view still drags but does not ask its host.
    View->Edit()->SetActiveObject(shed);
    View->ViewLocked = true;
    View->BeginDrag();
    EXPECT_EQ(starts.size(), 1);
}

TEST_F(MapEdit, TheScaleOfAMapSection)
{
    TMap *sheet = NewMap(mcLoMetric, QStringLiteral("Sheet"));
    TMapLayer *page = NewLayer(sheet, QStringLiteral("Page"));
    TMapObject *section = Shape(page, 10, {{100, 2000}, {1100, 1000}}); // 100 mm wide
    // The section is 1100 - 100 = 1000 units of 0.1 mm wide, which is 100 mm. The scale is the
    // view's width in millimetres over that: a view of 500 m would give 500 * 1000 / 100 = 5000.
    const double metres = View->GetScaleWidth();
    EXPECT_NEAR(GetMapViewObjectScale(section, View.get()), metres * 1000 / 100, 1e-6);
    TMapObject *empty = Shape(page, 10, {{100, 2000}, {100, 1000}});
    // A section without width would mean a division by zero; the result is 1 instead.
    EXPECT_EQ(GetMapViewObjectScale(empty, View.get()), 1);
    TMapView unset;
    // Each case breaks one precondition and expects its own code: a type other than 10, a null
    // view, a section with a single point, and a view that was given no map. The valid section is
    // reused where the view is at fault.
    const std::pair<std::function<void()>, const char *> failures[] = {
        {[&] {
             GetMapViewObjectScale(Shape(page, 11, {{0, 0}, {1, 1}}), View.get());
         },
         "GMVOS/1"},
        {[&] { GetMapViewObjectScale(section, nullptr); }, "GMVOS/2"},
        {[&] {
             GetMapViewObjectScale(Shape(page, 10, {{0, 0}}), View.get());
         },
         "GMVOS/3"},
        {[&] { GetMapViewObjectScale(section, &unset); }, "GMVOS/4"},
    };
    for (const auto &[call, text] : failures)
        EXPECT_EQ(TestSupport::MessageOf(call), QString::fromLatin1(text));
}

} // namespace
