// The small dialogs the map view asks the user through: overlapping objects, a circle's radius, the bulk delete's
// choices, a loaded map, and a text object's text and font.
#include "lib/ovmap/MapDeleteObjects.h"
#include "lib/ovmap/MapGetText.h"
#include "lib/ovmap/MapPickDialog.h"
#include "lib/ovmap/MapPickObject.h"
#include "lib/ovmap/MapPickRadius.h"
#include "lib/ovmap/MapViewSaveAs.h"
#include "tests/lib/ovmap/MapModelFixture.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

using namespace MapModelFixture;

namespace {

// Drives the map's small dialogs in two ways: a form is built directly to look at its widgets, or
// opened through its entry function while a script queued with WhenShown works it. The script has
// to be queued before the entry function, which blocks until the dialog closes; for the same
// reason it can use the test's local variables by reference. Messages, errors and questions land
// in Hooks, which also supplies the answers. The checks after the call then cover the result and
// what OK or Cancel did to the caller's values.
class MapObjectDialogs : public MapModel {
protected:
    void TearDown() override
    {
        // The replacement font dialog holds a reference to a local variable of its test, so it
        // must be taken out before another test could call it.
        MapGetText::SetPickFontDialog({});
        MapModel::TearDown();
    }
    void Shot(QWidget *Window, const QString &Name)
    {
        // Pictures are written only when the variable names a folder; a normal run skips this, and
        // no check depends on it.
        if (qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR"))
            Window->grab().save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + QLatin1Char('/') + Name);
    }
};

TEST_F(MapObjectDialogs, ChooseOneOfOverlappingObjects)
{
    // An empty list returns at once. No script is queued here, so a dialog that opened would stand
    // waiting.
    EXPECT_EQ(MapPickObject::UserPickObject({}), nullptr);
    // All three shapes start at the same point and lie on separate layers, so the layer name in a
    // row tells which object it stands for.
    TMap *map = NewMap();
    TMapObject *paddock = Shape(NewLayer(map, QStringLiteral("Paddocks")), 1,
                                {{150, -30}, {150.01, -30}, {150.01, -30.01}, {150, -30.01}});
    TMapObject *fence = Shape(NewLayer(map, QStringLiteral("Fences")), 2, {{150, -30}, {150.01, -30}});
    TMapObject *trough = Shape(NewLayer(map, QStringLiteral("Water")), 4, {{150, -30}, {150.001, -30}});
    const QList<TMapObject *> objects{paddock, fence, trough};
    {
        // This form is shown without being run modally, so the test can read its grid directly.
        // The block destroys it before the modal runs begin.
        TMapPickObjectForm form(objects);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Choose Object"));
        ASSERT_EQ(form.grdObjects->rowCount(), 3);
        const auto cell = [&form](int R, int C) { return form.grdObjects->item(R, C)->text(); };
        EXPECT_EQ(cell(0, 0), ObjectTypeToStr(1));
        EXPECT_EQ(cell(0, 1), QStringLiteral("4"));
        EXPECT_EQ(cell(1, 2), QStringLiteral("Fences"));
        EXPECT_EQ(cell(0, 3), paddock->AreaString());
        EXPECT_EQ(form.grdObjects->columnWidth(2), 180);
        // The first object is selected from the start, so pressing OK straight away would give the
        // paddock.
        EXPECT_EQ(form.Selected(), paddock);
        form.show();
        Shot(&form, QStringLiteral("MapPickObject.png"));
    }
    WhenShown<TMapPickObjectForm>([](TMapPickObjectForm *Form) {
        // Rows keep the order of the list passed in, so row 2 is the trough.
        Form->grdObjects->selectRow(2);
        Form->btnOK->click();
    });
    EXPECT_EQ(MapPickObject::UserPickObject(objects), trough);
    WhenShown<TMapPickObjectForm>([](TMapPickObjectForm *Form) {
        Form->grdObjects->selectRow(1);
        // Calling the signal stands in for a real double click, which accepts the row without a
        // press of OK.
        Form->grdObjects->cellDoubleClicked(1, 0);
    });
    EXPECT_EQ(MapPickObject::UserPickObject(objects), fence);
    WhenShown<TMapPickObjectForm>([](TMapPickObjectForm *Form) { Form->reject(); });
    EXPECT_EQ(MapPickObject::UserPickObject(objects), nullptr);
}

TEST_F(MapObjectDialogs, CircleRadiusInMetres)
{
    // The extra decimals show the rounding in the edit box: 12.3456 is offered as 12.35.
    double radius = 12.3456;
    WhenShown<TCircleRadiusForm>([this](TCircleRadiusForm *Form) {
        EXPECT_EQ(Form->edRadius->text(), QStringLiteral("12.35"));
        EXPECT_EQ(Form->windowTitle(), QStringLiteral("Circle Radius"));
        Shot(Form, QStringLiteral("MapPickRadius.png"));
        // Text that is no number costs one error message and leaves the dialog open, so the same
        // run can go on with a valid entry.
        Form->edRadius->setText(QStringLiteral("wide"));
        Form->btnOK->click();
        EXPECT_EQ(Hooks.Errors.size(), 1);
        EXPECT_TRUE(Form->isVisible());
        Form->edRadius->setText(QStringLiteral("20.5"));
        Form->btnOK->click();
    });
    EXPECT_TRUE(MapPickRadius::ShowMapCircleRadiusDlg(radius));
    EXPECT_EQ(radius, 20.5);
    WhenShown<TCircleRadiusForm>([](TCircleRadiusForm *Form) {
        Form->edRadius->setText(QStringLiteral("3"));
        Form->reject();
    });
    EXPECT_FALSE(MapPickRadius::ShowMapCircleRadiusDlg(radius));
    // The radius still has the value from the first run: the 3 typed before the cancel does not
    // reach the caller's variable.
    EXPECT_EQ(radius, 20.5);
}

TEST_F(MapObjectDialogs, TheBulkDeleteChoices)
{
    // A case holds what the user does in the open dialog and the three flags that should come back
    // after OK.
    const struct {
        const char *Case;
        std::function<void(TMapDeleteObjectsForm *)> Choose;
        bool Restrict, ExcludePartial, DeleteEmpty;
    } cases[] = {
        {"as it opens", [](TMapDeleteObjectsForm *) {}, true, false, false},
        {"exclude partial, remove empty layers",
         [](TMapDeleteObjectsForm *F) {
             // Row 1 stands for leaving out partly covered objects. The first case leaves the list
             // alone and gets false, so including them is the default.
             F->lbPartial->setCurrentRow(1);
             F->cbDeleteEmpty->setChecked(true);
         },
         true, true, true},
        {"everything", [](TMapDeleteObjectsForm *F) { F->rbAll->setChecked(true); }, false, false, false},
    };
    for (const auto &c : cases) {
        WhenShown<TMapDeleteObjectsForm>([&c](TMapDeleteObjectsForm *Form) {
            // Cancel has the focus when the dialog opens, so a stray press of the space bar does
            // not start a bulk delete.
            EXPECT_EQ(Form->focusWidget(), Form->btnCancel);
            c.Choose(Form);
            Form->btnOK->click();
        });
        // All three start as false, so the true expected for restrict in the first case must have
        // been written by the dialog.
        bool restrict = false, exclude = false, empty = false;
        EXPECT_TRUE(MapDeleteObjects::ShowMapDeleteObjectsDlg(restrict, exclude, empty)) << c.Case;
        EXPECT_EQ(restrict, c.Restrict) << c.Case;
        EXPECT_EQ(exclude, c.ExcludePartial) << c.Case;
        EXPECT_EQ(empty, c.DeleteEmpty) << c.Case;
    }

    TMapDeleteObjectsForm form;
    form.show();
    Shot(&form, QStringLiteral("MapDeleteObjects.png"));
    form.rbAll->setChecked(true);
    // How to treat partly covered objects matters only under a restriction, so the list is
    // disabled while everything is to be deleted.
    EXPECT_FALSE(form.lbPartial->isEnabled());
    form.rbRestrict->setChecked(true);
    EXPECT_TRUE(form.lbPartial->isEnabled());
    // Neither option: only a program can get there.
    form.findChild<QButtonGroup *>()->setExclusive(false);
    // An exclusive group does not let its checked button be unchecked, which is why the group is
    // opened up in the line before. OK then has to handle a state with neither option set: an
    // error, and the dialog stays.
    form.rbRestrict->setChecked(false);
    form.btnOK->click();
    EXPECT_EQ(Hooks.Errors, QStringList{QStringLiteral("Please select a restriction option.")});
    EXPECT_TRUE(form.isVisible());
}

TEST_F(MapObjectDialogs, OneOfTheLoadedMaps)
{
    // Without a map the call raises an error before any dialog appears, so no script is needed.
    EXPECT_EQ(TestSupport::MessageOf([] { MapPickDialog::ShowMapPickDialog(); }), QStringLiteral("No maps loaded!"));
    NewMap(mcWGS84, QStringLiteral("Home farm"));
    TMap *lease = NewMap(mcWGS84, QStringLiteral("Lease block"));
    WhenShown<TMapPickDialogForm>([this](TMapPickDialogForm *Form) {
        ASSERT_EQ(Form->MapList->count(), 2);
        EXPECT_EQ(Form->MapList->item(0)->text(), QStringLiteral("Home farm"));
        EXPECT_EQ(Form->MapList->currentRow(), 0);
        EXPECT_EQ(Form->windowTitle(), QStringLiteral("Map Selection Dialog"));
        Shot(Form, QStringLiteral("MapPickDialog.png"));
        // The list follows the order in which the maps were made, so row 1 is the lease block and
        // not the preselected home farm.
        Form->MapList->setCurrentRow(1);
        Form->btnOK->click();
    });
    EXPECT_EQ(MapPickDialog::ShowMapPickDialog(), lease);
    WhenShown<TMapPickDialogForm>([](TMapPickDialogForm *Form) { Form->reject(); });
    EXPECT_EQ(MapPickDialog::ShowMapPickDialog(), nullptr);
}

TEST_F(MapObjectDialogs, TheTextAndFontOfATextObject)
{
    TMapLayer *marks = NewLayer(NewMap());
    TMapObject *label = TMapObject::CreateLabel(marks, 150, -30, 0, QStringLiteral("Gate"), 0, 10, fuFontFixed);
    // A text object made without points has no position to work from; it is refused by an
    // assertion before the dialog opens, and so again no script is queued.
    EXPECT_EQ(
        TestSupport::MessageOf([marks] { MapGetText::ShowMapTextDlg(new TMapObject(marks, 6), mcWGS84, QString()); }),
        QStringLiteral("Assertion failed: no points in text object (MapGetText)"));

    int picked = 0;
    // This stands in for the real font dialog. It makes the style bold and returns true, as if the
    // user had accepted, and the counter shows how often it was asked.
    MapGetText::SetPickFontDialog([&picked](TMapObjectStyle &Style, TMapCoordSystem System, TMapObject *) {
        EXPECT_EQ(System, mcWGS84);
        ++picked;
        Style.stFontStyle |= fsBold;
        return true;
    });
    // A copy by value, so it still holds the first style after the dialog has changed the label.
    const TMapObjectStyle before = label->Style();
    WhenShown<TMapGetTextForm>([this, &before](TMapGetTextForm *Form) {
        EXPECT_EQ(Form->windowTitle(), QStringLiteral("Get Text..."));
        EXPECT_EQ(Form->NewInput->text(), QStringLiteral("Gate"));
        EXPECT_EQ(Form->NewInput->maxLength(), 50);
        EXPECT_EQ(Form->laFont->text(), FontStyleDesc(before));
        Shot(Form, QStringLiteral("MapGetText.png"));
        // An empty text is refused with an error and the dialog stays open, so the run can go on
        // to the font and a proper text.
        Form->NewInput->clear();
        Form->btnOK->click();
        EXPECT_EQ(Hooks.Errors, QStringList{QStringLiteral("No text entered!")});
        EXPECT_TRUE(Form->isVisible());
        Form->btnFont->click();
        // The font button changes the form's own Style, and the description has to follow it at
        // once.
        EXPECT_EQ(Form->laFont->text(), FontStyleDesc(Form->Style));
        Form->NewInput->setText(QStringLiteral("North gate"));
        Form->btnOK->click();
    });
    EXPECT_TRUE(MapGetText::ShowMapTextDlg(label, mcWGS84, QString()));
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(label->GetText(), QStringLiteral("North gate"));
    EXPECT_TRUE(label->Style().stFontStyle & fsBold);

    // Cancel keeps both, whatever was typed or picked.
    WhenShown<TMapGetTextForm>([](TMapGetTextForm *Form) {
        EXPECT_EQ(Form->findChild<QLabel *>(QStringLiteral("laTitle"))->text(), QStringLiteral("Gate name"));
        Form->NewInput->setText(QStringLiteral("South"));
        // The style is changed straight in the form. As the label is still bold after the cancel,
        // the form must be working on a copy that is written back by OK alone.
        Form->Style.stFontStyle = 0;
        Form->reject();
    });
    EXPECT_FALSE(MapGetText::ShowMapTextDlg(label, mcWGS84, QStringLiteral("Gate name")));
    EXPECT_EQ(label->GetText(), QStringLiteral("North gate"));
    EXPECT_TRUE(label->Style().stFontStyle & fsBold);
}

} // namespace

namespace {

TEST_F(MapObjectDialogs, SaveAViewUnderANewOrAnExistingName)
{
    // Two user views, one view of another type and one temporary view: the save dialog for user
    // views must list just the first two.
    for (const auto &[id, type, name] :
         {std::tuple{3, 0, "North paddocks"}, {5, 0, "Dams"}, {8, 1, "A4 layout"}, {9, 0, "@@@Z temporary"}})
        dbMapUtil::MapSQLExec(QStringLiteral("INSERT INTO Views (ViewID, ViewType, Description) VALUES (%1, %2, '%3')")
                                  .arg(id)
                                  .arg(type)
                                  .arg(QLatin1String(name)));
    {
        TMapViewSaveAsForm form(QStringLiteral("Start"), vtUserView);
        ASSERT_EQ(form.MapViewList->count(), 2) << "the user views, temporary ones left out";
        EXPECT_EQ(form.MapViewList->item(0)->text(), QStringLiteral("Dams"));
        EXPECT_EQ(form.SaveName->text(), QStringLiteral("Start"));
        // Names are compared without regard to letter case, so a view cannot be saved twice under
        // names that differ only in capitals.
        EXPECT_EQ(form.ViewIDOf(QStringLiteral("north PADDOCKS")), 3);
        EXPECT_EQ(form.ViewIDOf(QStringLiteral("A4 layout")), -1) << "another view type";
        form.show();
        Shot(&form, QStringLiteral("MapViewSaveAs.png"));
        // The list is sorted by name, Dams before North paddocks, so item 1 is the view with ID 3.
        // A click copies its name into the edit box.
        form.MapViewList->itemClicked(form.MapViewList->item(1));
        EXPECT_EQ(form.SaveName->text(), QStringLiteral("North paddocks"));
        // An empty name: a message, the dialog stays.
        form.SaveName->clear();
        form.btnOK->click();
        EXPECT_EQ(Hooks.Messages, QStringList{QStringLiteral("Please enter a name...")});
        EXPECT_TRUE(form.isVisible());
        form.btnDelete->click();
        EXPECT_EQ(Hooks.Errors, QStringList{QStringLiteral("Please choose a name first...")});
        // Deleting a stored view after the warning; "No" keeps it.
        form.SaveName->setText(QStringLiteral("dams"));
        // No answer has been queued for this first press, and the view is still listed afterwards,
        // so nothing is deleted without a Yes.
        form.btnDelete->click();
        EXPECT_EQ(form.MapViewList->count(), 2);
        Hooks.Answers = {TAppAnswer::Yes};
        form.btnDelete->click();
        // The question quotes the name as typed, in small letters, while the row removed is the
        // one stored as Dams.
        EXPECT_EQ(Hooks.Questions.last(), QStringLiteral("Delete view \"dams\"?"));
        EXPECT_EQ(form.MapViewList->count(), 1);
        EXPECT_TRUE(form.SaveName->text().isEmpty());
        EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Views WHERE ViewID = 5")), QStringLiteral("0"));
        // A name not in the list deletes nothing and asks nothing.
        const int asked = int(Hooks.Questions.size());
        form.SaveName->setText(QStringLiteral("Nothing"));
        form.btnDelete->click();
        EXPECT_EQ(Hooks.Questions.size(), asked);
    }
    // A new name closes at once; an existing one in other letter case after the overwrite question.
    const struct {
        const char *Typed;
        QList<TAppAnswer> Answers;
        bool Accepted;
        int ViewID;
    } cases[] = {
        {"South paddocks", {}, true, -1},
        {"NORTH paddocks", {TAppAnswer::Yes}, true, 3},
        {"North paddocks", {TAppAnswer::No}, false, 0},
    };
    for (const auto &c : cases) {
        Hooks.Answers = c.Answers;
        Hooks.Questions.clear();
        WhenShown<TMapViewSaveAsForm>([&c](TMapViewSaveAsForm *Form) {
            Form->SaveName->setText(QString::fromLatin1(c.Typed));
            Form->btnOK->click();
            // After a No the dialog stays open; without this reject the modal call below would not
            // return.
            if (Form->isVisible())
                Form->reject();
        });
        QString name = QStringLiteral("first");
        // The start value 0 doubles as a marker: a new name gives -1, an overwrite gives the ID of
        // the stored view, and a declined overwrite leaves the 0 alone.
        int id = 0;
        EXPECT_EQ(MapViewSaveAs::MapViewSaveAsDlg(name, id, vtUserView), c.Accepted) << c.Typed;
        EXPECT_EQ(id, c.ViewID) << c.Typed;
        if (!c.Answers.isEmpty()) {
            EXPECT_EQ(Hooks.Questions, QStringList{QStringLiteral("Overwrite existing \"%1\"?").arg(c.Typed)});
        }
    }
    // A double click takes the name and presses OK.
    Hooks.Answers = {TAppAnswer::Yes};
    // Dams was deleted above and the dialog returns a name and an ID without storing a view, so
    // item 0 is now North paddocks. It exists already, which is why a Yes is queued first.
    WhenShown<TMapViewSaveAsForm>(
        [](TMapViewSaveAsForm *Form) { Form->MapViewList->itemDoubleClicked(Form->MapViewList->item(0)); });
    QString name;
    int id = 0;
    EXPECT_TRUE(MapViewSaveAs::MapViewSaveAsDlg(name, id, vtUserView));
    EXPECT_EQ(name, QStringLiteral("North paddocks"));
    EXPECT_EQ(id, 3);
}

} // namespace
