// The layer manager on the fixture farm map: its rows, the clicks and buttons that change the model at once, the
// drag that reorders, merges and moves layers, the lock column and the small dialogs it opens.

#include "lib/ovmap/MapLayerManager.h"
#include "platform/rtl/SysUtils.h"
#include "tests/lib/ovmap/MapViewFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace MapViewFixture;

namespace {

// Each test opens a real TLayerManagerForm on the fixture map and drives it through its handlers
// or posted mouse events. Dialogs and questions block inside those calls, so a test first
// registers a WhenShown handler and queues its answer in Hooks.Answers, then triggers the action,
// and afterwards reads Hooks.Questions, Hooks.Messages or Hooks.Errors.
class MapLayerManagerTest : public FarmViewTest {
protected:
    void SetUp() override
    {
        FarmViewTest::SetUp();
        // The flag belongs to no window and outlives a test. The ChooseLayer test ends with it set
        // to true, so without this reset its own check for false would depend on the order of the
        // tests.
        MapLayerManager::LayersModified = false;
    }
    void TearDown() override
    {
        // The lock test takes the administrator's right away and installs a name callback. Both go
        // back while M can still be used, before the base class tears the fixture down.
        M->UserIsAdmin = true;
        M->OnGetUserName = nullptr;
        FarmViewTest::TearDown();
    }
    // A window on the farm map, as ChooseLayer sets it up, without showing it modally.
    std::unique_ptr<TLayerManagerForm> Open(TMapLayer *Start = nullptr)
    {
        // The map goes in before the layer, because the selection is made among the rows of that
        // map. show() returns at once, unlike a modal run, so the test keeps control. It is also
        // needed for isVisible(), which is false for any button while its window is hidden.
        auto form = std::make_unique<TLayerManagerForm>(View.get(), 0);
        form->SetMap(Home);
        form->SetCurrentLayer(Start);
        form->show();
        return form;
    }
    static QStringList Column(const TLayerManagerForm &Form, bool Layers, int Col)
    {
        QStringList cells;
        // Row 0 holds the headers, so the data starts at row 1. Layers picks the grid throughout
        // these helpers: true is the layers grid, false the groups grid.
        for (int r = 1; r < Form.RowCount(Layers); ++r)
            cells << Form.Cell(Layers, Col, r);
        return cells;
    }
    static void ClickCell(TLayerManagerForm &Form, bool Layers, int Col, int Row,
                          Qt::MouseButton Button = Qt::LeftButton)
    {
        // The event goes to the viewport, so the click passes through the grid's own press and
        // release handling. Row counts the header, and the column comes before the row.
        QTest::mouseClick(Form.GridViewport(Layers), Button, {}, Form.CellCentre(Layers, Col, Row));
    }
    // takeLast() must not be called on an empty list. The placeholder turns a missing message into
    // a failed comparison instead of a crash. Taking the text out also lets a later isEmpty()
    // check see just what was added since.
    static QString Take(QStringList &List) { return List.isEmpty() ? QStringLiteral("<none>") : List.takeLast(); }
    void Shot(QWidget *Window, const QString &Name)
    {
        // Pictures are written solely when the variable names a directory, so an ordinary run
        // leaves no files behind.
        if (qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR"))
            Window->grab().save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + QLatin1Char('/') + Name);
    }
};

TEST_F(MapLayerManagerTest, RowsShowTheListsTopmostFirstWithoutHiddenGroups)
{
    // The map now has four groups, but the groups grid is expected to list two: gfHidden and
    // gfManualLoading each keep a group out of the rows.
    Home->CreateLayerGroup(QStringLiteral("Hidden"))->SetFlags(gfHidden);
    TMapLayerGroup *manual = Home->CreateLayerGroup(QStringLiteral("On demand"));
    manual->SetFlags(gfManualLoading);
    TMapLayer *unlisted = Home->CreateLayer(manual, QStringLiteral("Yields"));
    Layer(QStringLiteral("Crops"))->SetVisible(false);
    // The flag is added to the existing ones with an OR. Tanks must stay editable, since its row
    // is expected to show both "*" and "Edit".
    Layer(QStringLiteral("Tanks"))->SetFlags(Layer(QStringLiteral("Tanks"))->Flags() | lfModified);

    auto form = Open(Layer(QStringLiteral("Tanks")));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Layer Manager"));
    EXPECT_EQ(Column(*form, false, 0), QStringList({"Improvements", "Farm"}));
    EXPECT_EQ(form->ColCount(true), 4) << "no lock column without Shift";
    EXPECT_EQ(form->Cell(true, 1, 0), QStringLiteral("Layer Name"));
    // This order gives the row numbers used in the tests below: Aerial 1, Crops 2, Tanks 3, Marks
    // 4, Fences 5. The last one is drawn first and lies at the bottom.
    EXPECT_EQ(Column(*form, true, 1), QStringList({"Aerial", "Crops", "Tanks", "Marks", "Fences"}));
    EXPECT_EQ(Column(*form, true, 0), QStringList({"", "", "*", "", ""}));
    EXPECT_EQ(Column(*form, true, 2), QStringList({"Show", "Hide", "Show", "Show", "Show"}));
    EXPECT_EQ(Column(*form, true, 3), QStringList({"Locked", "Locked", "Edit", "Locked", "Edit"}));
    EXPECT_EQ(form->SelectedRow(true), 3);
    EXPECT_EQ(form->edSelected->text(), QStringLiteral("Improvements - Tanks"));
    // Drawing: visible layers bold, the edit column green or red, headers centred, the selected group bold.
    EXPECT_TRUE(form->CellLook(true, 1, 3).Bold);
    // Row 2 is Crops, which was hidden above, so its name loses the bold face that Tanks in row 3
    // has.
    EXPECT_FALSE(form->CellLook(true, 1, 2).Bold);
    EXPECT_EQ(form->CellLook(true, 3, 3).Text, QColor(Qt::darkGreen));
    EXPECT_EQ(form->CellLook(true, 3, 1).Text, QColor(Qt::red));
    EXPECT_TRUE(form->CellLook(true, 2, 1).Centred);
    EXPECT_FALSE(form->CellLook(true, 1, 1).Centred);
    EXPECT_TRUE(form->CellLook(false, 0, 0).Centred);
    EXPECT_TRUE(form->CellLook(false, 0, 1).Bold);
    EXPECT_FALSE(form->CellLook(false, 0, 2).Bold);
    Shot(form.get(), QStringLiteral("MapLayerManager.png"));

    // A layer of an unlisted group leaves the selection as it was.
    form->SetCurrentLayer(unlisted);
    EXPECT_EQ(form->edSelected->text(), QStringLiteral("Improvements - Tanks"));
    // A click in the groups grid fills the layers of that group.
    ClickCell(*form, false, 0, 2);
    // Row 2 of the groups grid is Farm. Its one layer replaces the five rows of Improvements, and
    // the selection moves to it without a further click.
    EXPECT_EQ(Column(*form, true, 1), QStringList({"Paddock Boundaries"}));
    EXPECT_EQ(form->edSelected->text(), QStringLiteral("Farm - Paddock Boundaries"));
}

TEST_F(MapLayerManagerTest, AMapWithoutGroupsAndAViewWithoutMaps)
{
    TMap *empty = NewMap(mcWGS84, QStringLiteral("Empty"));
    // Home leaves the view so that the empty map is the one map in it. Removing a map does not
    // delete it, which is why the test deletes the empty one itself at the end.
    View->RemoveMap(Home);
    View->AddMap(empty);
    auto form = std::make_unique<TLayerManagerForm>(View.get(), 0);
    form->SetMap(empty);
    form->SetCurrentLayer(nullptr);
    // An empty grid still has two rows, the header and one blank line. A row count above 1
    // therefore doesn't prove that there is a group or layer, and the handlers have to check for a
    // selection themselves.
    EXPECT_EQ(form->RowCount(false), 2);
    EXPECT_EQ(form->RowCount(true), 2);
    EXPECT_EQ(form->Cell(false, 0, 1), QString());
    EXPECT_EQ(TestSupport::MessageOf([&] { form->OKClick(); }), QStringLiteral("No Layer Group is selected"));
    EXPECT_EQ(TestSupport::MessageOf([&] { form->DeleteLayerClick(); }), QStringLiteral("No Layer selected"));

    View->RemoveMap(empty);
    TMapLayer *layer = nullptr;
    // With no map in the view the call reports a message and returns false without opening a
    // window, so no WhenShown handler is needed here. A null view returns false too.
    EXPECT_FALSE(MapLayerManager::ChooseLayer(View.get(), nullptr, 0, layer));
    EXPECT_EQ(Take(Hooks.Messages), QStringLiteral("No maps for current view!"));
    EXPECT_FALSE(MapLayerManager::ChooseLayer(nullptr, nullptr, 0, layer));
    delete empty;
}

TEST_F(MapLayerManagerTest, ClicksToggleVisibilityAndEditingAndMovesStopAtTheEnds)
{
    auto form = Open(Layer(QStringLiteral("Marks")));
    TMapLayer *marks = Layer(QStringLiteral("Marks"));
    // Column 2 toggles visibility and column 3 editing. Marks starts as "Show" and "Locked", so
    // one click on each gives "Hide" and "Edit", with the layer and its cell changed together.
    ClickCell(*form, true, 2, 4);
    EXPECT_FALSE(marks->GetVisible());
    EXPECT_EQ(form->Cell(true, 2, 4), QStringLiteral("Hide"));
    ClickCell(*form, true, 3, 4);
    EXPECT_TRUE(marks->Flags() & lfEditable);
    EXPECT_EQ(form->Cell(true, 3, 4), QStringLiteral("Edit"));
    EXPECT_EQ(form->SelectedRow(true), 4);
    EXPECT_FALSE(form->IsChanged()) << "a click on a cell acts on the layer alone";

    // Move Up raises the layer in drawing order (a row up); the ends do nothing.
    struct Case {
        const char *Layer;
        // A step of 1 moves up a row and -1 moves down a row.
        int Step;
        // The rows expected after the step. The cases build on each other: Marks passes Tanks
        // first, Aerial at the top and Fences at the bottom then stay put, and the last step lifts
        // Fences over Tanks. Reordering the cases would change the expected rows.
        QStringList Rows;
    } cases[] = {
        {"Marks", 1, {"Aerial", "Crops", "Marks", "Tanks", "Fences"}},
        {"Aerial", 1, {"Aerial", "Crops", "Marks", "Tanks", "Fences"}},
        {"Fences", -1, {"Aerial", "Crops", "Marks", "Tanks", "Fences"}},
        {"Fences", 1, {"Aerial", "Crops", "Marks", "Fences", "Tanks"}},
    };
    for (const Case &c : cases) {
        // MoveLayerClick acts on the selected layer, so each case selects its own first. The
        // selection must follow the layer to its new row, or a repeated click would move a
        // different one.
        form->SetCurrentLayer(Layer(QLatin1String(c.Layer)));
        form->MoveLayerClick(c.Step);
        EXPECT_EQ(Column(*form, true, 1), c.Rows) << c.Layer << " " << c.Step;
        EXPECT_EQ(form->CurrentLayer(), QLatin1String(c.Layer));
    }
    EXPECT_TRUE(form->IsChanged());

    // The layers are walked row by row, and the selection goes along. Fences was selected in row 4
    // after the moves above, yet row 5 is selected afterwards.
    form->LayersClick(false);
    EXPECT_EQ(Column(*form, true, 2), QStringList({"Hide", "Hide", "Hide", "Hide", "Hide"}));
    EXPECT_EQ(form->SelectedRow(true), 5) << "the selection ends on the last row";
    form->LayersClick(true);
    EXPECT_EQ(Column(*form, true, 2), QStringList({"Show", "Show", "Show", "Show", "Show"}));

    // Groups move by the same rule.
    form->SetCurrentLayer(Layer(QStringLiteral("Paddock Boundaries")));
    // Farm is already in the last row, so -1 does nothing. The step of 1 then swaps it with
    // Improvements, and it stays selected.
    form->MoveGroupClick(-1);
    EXPECT_EQ(Column(*form, false, 0), QStringList({"Improvements", "Farm"}));
    form->MoveGroupClick(1);
    EXPECT_EQ(Column(*form, false, 0), QStringList({"Farm", "Improvements"}));
    EXPECT_EQ(form->CurrentGroup(), QStringLiteral("Farm"));
}

TEST_F(MapLayerManagerTest, DraggingReordersMergesAndMovesIntoAnotherGroup)
{
    TMapLayer *fences = Layer(QStringLiteral("Fences")), *tanks = Layer(QStringLiteral("Tanks"));
    auto form = Open(fences);
    // A drag with the mouse: pressed on column 0 of Fences (row 5), released over Tanks (row 3); merge and delete.
    WhenShown<TMapLayerMoveForm>([](TMapLayerMoveForm *Move) {
        // The texts name the dragged layer first and the target second, so they show that the drop
        // took the row under the release and not the row 4 passed on the way.
        EXPECT_EQ(Move->rbMove->text(), QStringLiteral("MOVE \"Fences\" above \"Tanks\""));
        EXPECT_EQ(Move->rbMerge->text(), QStringLiteral("MERGE \"Fences\" into \"Tanks\""));
        EXPECT_TRUE(Move->rbMove->isChecked());
        Move->rbMerge->setChecked(true);
        Move->btnOK->click();
    });
    // The answer and the handler above must be in place before the button is released. The release
    // runs the dialog, the merge and the question to the end before mouseRelease() returns.
    Hooks.Answers << TAppAnswer::Yes;
    QWidget *grid = form->GridViewport(true);
    QTest::mousePress(grid, Qt::LeftButton, {}, form->CellCentre(true, 0, 5));
    // The drag begins with the press itself, before the mouse has moved. Column 0 is the "*"
    // column, where a press toggles nothing on the layer.
    EXPECT_EQ(form->DragLayer(), fences);
    EXPECT_EQ(form->CellLook(true, 1, 5).Background, QColor(Qt::yellow));
    QTest::mouseMove(grid, form->CellCentre(true, 1, 4));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, form->CellCentre(true, 1, 3));
    // The collected errors are printed here because a merge that failed would ask no question, and
    // the reason would otherwise be lost.
    ASSERT_EQ(Hooks.Questions.size(), 1) << Hooks.Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Take(Hooks.Questions),
              QStringLiteral("Merged 1 objects from \"Fences\" into \"Tanks\"\r\rDelete the empty layer \"Fences\"?"));
    // The layer is looked up by name. The pointer fences must not be used any more once the layer
    // has been deleted.
    EXPECT_EQ(Home->FindLayer(QStringLiteral("Fences")), nullptr);
    EXPECT_EQ(tanks->Objects().Count(), 3) << "the symbol, its label and the fence";
    EXPECT_EQ(Column(*form, true, 1), QStringList({"Aerial", "Crops", "Tanks", "Marks"}));
    EXPECT_EQ(form->DragLayer(), nullptr);
    EXPECT_TRUE(form->IsChanged());

    // Move: placed just above the target in drawing order, from below and from above.
    struct Move {
        // Both are grid rows counted with the header, and they refer to the order left by the move
        // before, starting from Aerial, Crops, Tanks, Marks.
        int From, Onto;
        // The dragged layer ends up directly above the target. From below, row 4 onto row 2 puts
        // Marks into row 2. From above, row 1 onto row 4 puts Tanks into row 3, because taking it
        // out first shifts the target up to make room.
        QStringList Rows;
    } moves[] = {
        {4, 2, {"Aerial", "Marks", "Crops", "Tanks"}},
        {4, 1, {"Tanks", "Aerial", "Marks", "Crops"}},
        {1, 4, {"Aerial", "Marks", "Tanks", "Crops"}},
    };
    for (const Move &m : moves) {
        form->StartDrag(m.From);
        ASSERT_TRUE(form->CanDropOnLayer(m.Onto));
        // The refused check doesn't end the drag: the drop that follows still moves the layer.
        EXPECT_FALSE(form->CanDropOnLayer(m.From)) << "not onto itself";
        // "Move" is preselected in the dialog, so OK alone is enough. The handler is registered
        // again for each drop, since each drop opens a new dialog.
        WhenShown<TMapLayerMoveForm>([](TMapLayerMoveForm *Move) { Move->btnOK->click(); });
        form->DropOnLayer(m.Onto);
        EXPECT_EQ(Column(*form, true, 1), m.Rows) << m.From << " onto " << m.Onto;
    }
    // Cancel moves nothing.
    form->StartDrag(1);
    WhenShown<TMapLayerMoveForm>([](TMapLayerMoveForm *Move) { Move->reject(); });
    // The order must still be the one the last move left.
    form->DropOnLayer(4);
    EXPECT_EQ(Column(*form, true, 1), QStringList({"Aerial", "Marks", "Tanks", "Crops"}));

    // Onto a group: the target is highlighted (not the own group) and the layer goes on top of it.
    form->StartDrag(1);
    // The own group is accepted as a place to be over, but it sets no drag target. A true result
    // alone therefore doesn't mean that a drop would move the layer.
    EXPECT_TRUE(form->CanDropOnGroup(1));
    EXPECT_EQ(form->DragTarget(), nullptr) << "its own group";
    EXPECT_TRUE(form->CanDropOnGroup(2));
    // The highlight follows the drag target, which the CanDropOnGroup call just before has set.
    // Asking for the colour without that call would show the plain cell.
    EXPECT_EQ(form->CellLook(false, 0, 2).Background, QColor(Qt::darkGreen));
    Hooks.Answers << TAppAnswer::Yes;
    form->DropOnGroup(2);
    EXPECT_EQ(Take(Hooks.Questions), QStringLiteral("Move the layer \" Aerial \" into the layer group \" Farm \"?"));
    TMapLayer *aerial = Layer(QStringLiteral("Aerial"));
    EXPECT_EQ(aerial->Group()->Description(), QStringLiteral("Farm"));
    ASSERT_EQ(aerial->Group()->Layers().Count(), 2);
    // The group's list runs in drawing order, the reverse of the grid. Of two layers, index 1 is
    // drawn last and is the one shown in row 1.
    EXPECT_EQ(aerial->Group()->Layers().GetLayer(1), aerial) << "on top";
    // The window stays on the source group after the move, so the rows are those left in
    // Improvements.
    EXPECT_EQ(Column(*form, true, 1), QStringList({"Marks", "Tanks", "Crops"}));
}

TEST_F(MapLayerManagerTest, TheLockColumnOnlyWithShiftAndTheAdministratorsUnlock)
{
    M->UserID = 1;
    // Only user 2 has a name here; other IDs give an empty string. The current user is 1, whose
    // lock is shown as "(Me)" and not by name.
    M->OnGetUserName = [](TMapManager *, int ID) { return ID == 2 ? QStringLiteral("Jo") : QString(); };
    TMapLayer *tanks = Layer(QStringLiteral("Tanks")), *marks = Layer(QStringLiteral("Marks"));
    tanks->SetFlags(tanks->Flags() | lfModified); // takes its lock: ours
    // This lock is written straight into the table, because changing the layer's flags would take
    // the lock for user 1. The .5 in the time is half a day, that is noon.
    dbMapUtil::MapSQLExec(
        QStringLiteral("UPDATE Layers SET LockedByID=2, LockDateTime=45000.5 WHERE LayerID=%1").arg(marks->GetID()));
    // Shift has to be down before the window is opened, as it decides whether the fifth column
    // exists.
    Keys.Shift = true;
    auto form = Open(marks);
    ASSERT_EQ(form->ColCount(true), 5);
    EXPECT_EQ(form->Cell(true, 4, 0), QStringLiteral("Locked By"));
    EXPECT_EQ(form->Cell(true, 4, 3), QStringLiteral("(Me)"));
    // The expected time goes through the same formatting function as the cell, so the test doesn't
    // depend on the date format in force.
    EXPECT_EQ(form->Cell(true, 4, 4), QStringLiteral("Jo, ") + SysUtils::DateTimeToStr(45000.5));
    EXPECT_EQ(form->Cell(true, 4, 5), QString());

    // The administrator's question: No changes nothing, Yes clears the row.
    ClickCell(*form, true, 4, 4, Qt::RightButton);
    const QString question = QStringLiteral("Clear lock for layer \"Marks\" - if the user \"Jo, %1\" has legitimately "
                                            "locked this layer, they will lose all their changes!\r\n\r\nUnlock?")
                                 .arg(SysUtils::DateTimeToStr(45000.5));
    // No answer was queued for the click above, and an empty queue counts as No. The lock must
    // still be shown afterwards.
    EXPECT_EQ(Take(Hooks.Questions), question);
    EXPECT_EQ(form->Cell(true, 4, 4), QStringLiteral("Jo, ") + SysUtils::DateTimeToStr(45000.5));
    Hooks.Answers << TAppAnswer::Yes;
    ClickCell(*form, true, 4, 4, Qt::RightButton);
    EXPECT_EQ(form->Cell(true, 4, 4), QString());
    // Our own lock with changes is refused by the model.
    Hooks.Answers << TAppAnswer::Yes;
    ClickCell(*form, true, 4, 3, Qt::RightButton);
    // A Yes to the question is not enough for a lock of one's own with unsaved changes. The
    // refusal comes as an error after the answer, so the user isn't silently robbed of those
    // changes.
    EXPECT_EQ(Take(Hooks.Errors), QStringLiteral("You have the layer locked!  Save or Revert changes to unlock."));

    // Not an administrator: no question, no group lock, no Display.
    M->UserIsAdmin = false;
    Keys.Shift = false;
    // A new window is opened after each change of right or key, so that its columns and buttons
    // are set up under the new state.
    auto plain = Open(marks);
    EXPECT_EQ(plain->ColCount(true), 4);
    EXPECT_FALSE(plain->btnDisplay->isEnabled());
    EXPECT_FALSE(plain->btnLockGroup->isVisible());
    Keys.Shift = true;
    auto shifted = Open(marks);
    // The clicks answered with Yes above left their questions in the list, so the count is
    // compared instead of testing for an empty list.
    const int asked = int(Hooks.Questions.size());
    ClickCell(*shifted, true, 4, 4, Qt::RightButton);
    EXPECT_EQ(Hooks.Questions.size(), asked);
}

TEST_F(MapLayerManagerTest, LayerButtonsNewDeleteRenameAndDisplay)
{
    auto form = Open(Layer(QStringLiteral("Fences")));
    // New: the reserved name in its own letter case only, an existing name, then a symbol layer.
    WhenShown<TNewLayerForm>([this](TNewLayerForm *New) {
        EXPECT_TRUE(New->edName->text().startsWith(QStringLiteral("Layer ")));
        // The group of the selected layer, Fences, is proposed for the new one.
        EXPECT_EQ(New->cbGroup->currentText(), QStringLiteral("Improvements"));
        EXPECT_EQ(New->cbGroup->count(), 2);
        EXPECT_TRUE(New->rgRestrict[0]->isChecked());
        // Blanks around the name are ignored, so this still hits the reserved name. After a
        // refusal the dialog stays open, and the following steps go on in the same window.
        New->edName->setText(QStringLiteral(" Print Areas "));
        New->btnOK->click();
        EXPECT_EQ(Take(Hooks.Errors),
                  QStringLiteral("That layer name is reserved for system use - please choose a different name"));
        // The check for existing names ignores letter case: "fences" collides with "Fences". The
        // reserved name is compared exactly, which is why "print areas" gets through further down.
        New->edName->setText(QStringLiteral("fences"));
        New->btnOK->click();
        EXPECT_EQ(Take(Hooks.Errors), QStringLiteral("A Layer called \"fences\" already exists."));
        Shot(New, QStringLiteral("MapNewLayer.png"));
        New->edName->setText(QStringLiteral("print areas"));
        // The button index is one above the object type: button 6 gives a layer restricted to type
        // 5. Button 0, checked at the start, is the choice without a restriction.
        New->rgRestrict[6]->setChecked(true);
        New->btnOK->click();
    });
    form->NewLayerClick();
    TMapLayer *created = Home->FindLayer(QStringLiteral("print areas"));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->RestrictedObjectType(), 5);
    EXPECT_EQ(form->CurrentLayer(), QStringLiteral("print areas"));
    EXPECT_TRUE(form->IsChanged());

    // Delete: fixed and data-entry layers silently stay; others after Yes.
    form->SetCurrentLayer(Layer(QStringLiteral("Paddock Boundaries")));
    form->DeleteLayerClick();
    // The refusal shows neither a question nor a change, so the empty list is the proof that the
    // handler stopped before asking.
    EXPECT_TRUE(Hooks.Questions.isEmpty());
    EXPECT_NE(Layer(QStringLiteral("Paddock Boundaries")), nullptr);
    form->SetCurrentLayer(created);
    form->DeleteLayerClick();
    EXPECT_EQ(Take(Hooks.Questions), QStringLiteral("Delete the Layer \"print areas?\""));
    EXPECT_NE(Home->FindLayer(QStringLiteral("print areas")), nullptr) << "answered No";
    Hooks.Answers << TAppAnswer::Yes;
    form->DeleteLayerClick();
    EXPECT_EQ(Home->FindLayer(QStringLiteral("print areas")), nullptr);

    // Rename: the data-entry layer is refused, a fixed one renamed, an empty name refused by the dialog.
    form->SetCurrentLayer(Layer(QStringLiteral("Paddock Boundaries")));
    EXPECT_EQ(TestSupport::MessageOf([&] { form->RenameLayerClick(); }),
              QStringLiteral("This is a special layer which cannot be renamed here.\r\rRenaming is handled via the "
                             "Right Mouse Click menu \r\ron the layer list on the main screen"));
    TMapLayer *fences = Layer(QStringLiteral("Fences"));
    // lfFixed protects a layer from deletion but not from renaming. The refusal just above
    // concerns the data-entry layer alone.
    fences->SetFlags(fences->Flags() | lfFixed);
    form->SetCurrentLayer(fences);
    WhenShown<TMapRenameForm>([this](TMapRenameForm *Rename) {
        EXPECT_EQ(Rename->edName->text(), QStringLiteral("Fences"));
        EXPECT_FALSE(Rename->btnHelp->isVisible());
        Rename->edName->clear();
        Rename->btnOK->click();
        EXPECT_EQ(Take(Hooks.Errors), QStringLiteral("Please supply a new name, or select Cancel..."));
        Rename->edName->setText(QStringLiteral("Boundary fences"));
        Rename->btnOK->click();
    });
    form->RenameLayerClick();
    // The layer object is kept and gets a new description, so the old pointer stays valid and the
    // selection shows the new name.
    EXPECT_EQ(fences->Description(), QStringLiteral("Boundary fences"));
    EXPECT_EQ(form->CurrentLayer(), QStringLiteral("Boundary fences"));

    // Display: the range boxes, a bad number kept open, the whole group.
    fences->SetMinViewSize(500);
    WhenShown<TMapLayerViewSizeForm>([this](TMapLayerViewSizeForm *Size) {
        EXPECT_EQ(Size->edMin->text(), QStringLiteral("500"));
        // A limit that isn't set is shown as an empty box, not as 0. The same holds on the way
        // back: the minimum cleared below is stored as 0.
        EXPECT_EQ(Size->edMax->text(), QString());
        Size->edMax->setText(QStringLiteral("lots"));
        Size->btnOK->click();
        EXPECT_FALSE(Hooks.Errors.isEmpty());
        // The wording of the number error is not compared here. The list is emptied so that the
        // message doesn't linger for later checks.
        Hooks.Errors.clear();
        Size->edMin->setText(QString());
        Size->edMax->setText(QStringLiteral(" 2000 "));
        // With this box checked the range goes to each layer of the group, not just to the
        // selected one, which the loop after the dialog verifies.
        Size->cbAllLayers->setChecked(true);
        Size->btnOK->click();
    });
    form->DisplayClick();
    for (TMapLayer *layer : fences->Group()->Layers()) {
        EXPECT_EQ(layer->MinViewSize(), 0) << layer->Description().toStdString();
        EXPECT_EQ(layer->MaxViewSize(), 2000) << layer->Description().toStdString();
    }
}

TEST_F(MapLayerManagerTest, GroupButtonsNewDeleteRenameAndLock)
{
    auto form = Open(Layer(QStringLiteral("Fences")));
    // A name like an existing one (case and blanks aside) gets a message and a freshly numbered proposal.
    QString first, second;
    WhenShown<QInputDialog>([&](QInputDialog *Box) {
        EXPECT_EQ(Box->windowTitle(), QStringLiteral("New Layer Group"));
        EXPECT_EQ(Box->labelText(), QStringLiteral("Enter a name for this layer group :"));
        first = Box->textValue();
        Box->setTextValue(QStringLiteral(" improvements "));
        Box->accept();
        // The second handler is registered after the first box was accepted, so it catches the
        // next box and not the one just closing. Both strings are captured by reference, which
        // works because the boxes run inside NewGroupClick.
        WhenShown<QInputDialog>([&](QInputDialog *Again) {
            second = Again->textValue();
            Again->setTextValue(QStringLiteral("Water"));
            Again->accept();
        });
    });
    form->NewGroupClick();
    EXPECT_EQ(Take(Hooks.Messages), QStringLiteral("A layer group called \" improvements \" already exists."));
    EXPECT_TRUE(first.startsWith(QStringLiteral("Group ")));
    // Six characters are skipped, the length of "Group ". If the first proposal was "Group 7", the
    // second must be "Group 8", so a refused name still uses up a number.
    EXPECT_EQ(second.mid(6).toInt(), first.mid(6).toInt() + 1);
    EXPECT_EQ(Column(*form, false, 0), QStringList({"Water", "Improvements", "Farm"}));
    EXPECT_EQ(form->CurrentGroup(), QStringLiteral("Water"));

    // Delete: the fixed group, and a group with one fixed layer, are refused.
    form->SetCurrentLayer(Layer(QStringLiteral("Paddock Boundaries")));
    const QString refused =
        QStringLiteral("Layer Group \"Farm\" contains standard layers, which cannot be deleted\r\rIf "
                       "nescessary to delete this group, move the layers to another group");
    EXPECT_EQ(TestSupport::MessageOf([&] { form->DeleteGroupClick(); }), refused);
    TMapLayerGroup *farm = Layer(QStringLiteral("Paddock Boundaries"))->Group();
    // Clearing gfFixed leaves the fixed layer as the one reason to refuse. The same message must
    // come again, which shows that the two conditions are checked independently.
    farm->SetFlags(farm->Flags() & ~gfFixed);
    EXPECT_EQ(TestSupport::MessageOf([&] { form->DeleteGroupClick(); }), refused);
    form->SetCurrentLayer(Layer(QStringLiteral("Fences")));
    Hooks.Answers << TAppAnswer::Yes;
    form->DeleteGroupClick();
    EXPECT_EQ(Take(Hooks.Questions), QStringLiteral("Delete the Layer Group \"Improvements?\"\r\rBeware, this "
                                                    "will delete all the layers in the group also!"));
    EXPECT_EQ(Home->FindLayer(QStringLiteral("Fences")), nullptr);
    EXPECT_EQ(Column(*form, false, 0), QStringList({"Water", "Farm"}));

    // Rename, then lock: a locked group refuses renaming its layers.
    form->SetCurrentLayer(Layer(QStringLiteral("Paddock Boundaries")));
    WhenShown<TMapRenameForm>([](TMapRenameForm *Rename) {
        Rename->edName->setText(QStringLiteral("Home"));
        Rename->btnOK->click();
    });
    form->RenameGroupClick();
    EXPECT_EQ(Column(*form, false, 0), QStringList({"Water", "Home"}));
    // The same handler locks and unlocks, depending on the current state. The attempt to rename a
    // layer has to stand between the two calls, while the group is locked.
    form->LockGroupClick();
    EXPECT_EQ(Take(Hooks.Messages), QStringLiteral("\"Home\" locked"));
    EXPECT_THROW(Layer(QStringLiteral("Paddock Boundaries"))->SetDescription(QStringLiteral("x")), EMapError);
    form->LockGroupClick();
    EXPECT_EQ(Take(Hooks.Messages), QStringLiteral("\"Home\" unlocked"));
}

TEST_F(MapLayerManagerTest, ChooseLayerShowsTheWindowAndReturnsTheChoice)
{
    TMapLayer *layer = Layer(QStringLiteral("Tanks"));
    // The handler runs while ChooseLayer is still waiting in its modal window. It picks another
    // layer than the one passed in, so the result shows that layer is both the start value and the
    // returned choice.
    WhenShown<TLayerManagerForm>([this](TLayerManagerForm *Form) {
        EXPECT_EQ(Form->edSelected->text(), QStringLiteral("Improvements - Tanks"));
        EXPECT_TRUE(Form->btnNewLayer->isEnabled());
        Form->SetCurrentLayer(Layer(QStringLiteral("Fences")));
        ClickCell(*Form, true, 2, 5); // hide it
        Form->btnOK->click();
    });
    ASSERT_TRUE(MapLayerManager::ChooseLayer(View.get(), nullptr, clNotUsed, layer));
    EXPECT_EQ(layer, Layer(QStringLiteral("Fences")));
    EXPECT_FALSE(View->LayerVisible(layer)) << "the view takes the layers' flags back";
    // Hiding a layer by a click on its cell doesn't count as a modification, even though the view
    // did take over the new flag.
    EXPECT_FALSE(MapLayerManager::LayersModified);

    // Cancel after a delete: the layer stays deleted and the run counts as a change. Sketching disables the
    // creating and deleting buttons only.
    View->Edit()->SetActiveLayer(Layer(QStringLiteral("Tanks")));
    View->SetSketching(true);
    WhenShown<TLayerManagerForm>([this](TLayerManagerForm *Form) {
        // These buttons create, delete or rename, which must not happen in the middle of a sketch.
        // Moving and showing layers stays possible.
        for (QPushButton *button : {Form->btnNewLayer, Form->btnDeleteLayer, Form->btnRenameLayer, Form->btnNewGroup,
                                    Form->btnDeleteGroup, Form->btnRenameGroup})
            EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
        EXPECT_TRUE(Form->btnLayerUp->isEnabled());
        EXPECT_TRUE(Form->btnAllVisible->isEnabled());
        Hooks.Answers << TAppAnswer::Yes;
        // The handler is called directly because click() does nothing on a disabled button. The
        // selected layer is Fences, still held in layer from the first call, while the view's
        // active layer is Tanks.
        Form->DeleteLayerClick();
        Form->btnCancel->click();
    });
    // False means that no layer was chosen, not that nothing happened. A caller has to look at
    // LayersModified as well to notice the deletion.
    EXPECT_FALSE(MapLayerManager::ChooseLayer(View.get(), Home, 0, layer));
    EXPECT_TRUE(MapLayerManager::LayersModified);
    EXPECT_EQ(Home->FindLayer(QStringLiteral("Fences")), nullptr);
    View->SetSketching(false);
}

} // namespace
