// The form, menu and dataset helpers: read-only forms, child controls, moving and colouring controls, tags,
// colours, date ranges and date edits, the notes button, menu copies, safe post and cancel, and fill-down.
#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/ovDBDate.h"
#include "lib/ovcont/ovOutlookBar.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/GlobalTools.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/rtl/Classes.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/dbUtil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

#include <memory>

using namespace Global;

namespace {

// Exercises the form, menu and dataset helpers, first on small widget trees built inside each test
// and then on database rows read through queries. Many of the helpers find their targets by
// walking the object tree, so the parent given to a control decides whether it is reached. Widgets
// are freed by their parent or by the test's scope, while datasets are held by unique_ptr and
// attached to a form through a TDataSetComponent. The tests that need records use a fixture that
// adds two farms beforehand. Expected colours are built with red in the lowest byte, the order
// TColor uses.
TColor RGB(int R, int G, int B)
{
    return TColor(R | (G << 8) | (B << 16));
}

// Returns an open query that the caller owns. It asks for a live result so that rows can be edited
// and posted, and its name is what the error report of a failed post is expected to contain.
std::unique_ptr<TovQuery> LiveQuery(const QString &SQL)
{
    auto Query = std::make_unique<TovQuery>();
    Query->SetName(QStringLiteral("qyFarms"));
    Query->SetDatabaseName(QStringLiteral("VekLocal"));
    Query->SetRequestLive(true);
    Query->SetSQL(SQL);
    Query->Open();
    return Query;
}

} // namespace

TEST(FormHelpers, MakeFormReadOnlySwitchesOffEditingCommandsOnly)
{
    QWidget Form;
    struct TCase {
        const char *Caption;
        bool Disabled;
    };
    // An ampersand does not hide a word, as "&Add Item" shows. The arrows count only as a whole
    // caption: ">>" and "<" are switched off, while ">>>" and "Next >" contain the same characters
    // and stay enabled.
    const TCase Cases[] = {{"&Add Item", true}, {"New...", true},  {"Back Date", true}, {">>", true},
                           {"<", true},         {"&Rename", true}, {"Undo", true},      {"Print", false},
                           {"&Close", false},   {">>>", false},    {"Next >", false}};
    QList<QAbstractButton *> Buttons;
    for (const TCase &Case : Cases)
        Buttons << new QPushButton(QString::fromLatin1(Case.Caption), &Form);
    // Puts a button, a query and a grid one level further down, so a helper that looked at direct
    // children only would miss them.
    auto *Nested = new QFrame(&Form);
    auto *Speed = new QToolButton(Nested);
    Speed->setText(QStringLiteral("Edit &Notes"));
    QMenu Menu(&Form);
    QAction *Delete = Menu.addAction(QStringLiteral("&Delete Record"));
    QAction *Report = Menu.addAction(QStringLiteral("&Report"));
    auto Table = std::make_unique<TovTable>();
    auto Query = std::make_unique<TovQuery>();
    // Set beforehand so that the False found afterwards is the helper's doing. A table is made
    // read-only by its ReadOnly flag, a query by giving up its live result.
    Query->SetRequestLive(true);
    new TDataSetComponent(&Form, Table.get());
    new TDataSetComponent(Nested, Query.get());
    auto *Grid = new TDBGrid(Nested);
    // Without this starting state, the check that inserting is off afterwards would prove nothing.
    ASSERT_TRUE(Grid->Options() & dgAllowInsert);

    MakeFormReadOnly(&Form);

    for (int I = 0; I < Buttons.size(); ++I)
        EXPECT_EQ(Buttons[I]->isEnabled(), !Cases[I].Disabled) << Cases[I].Caption;
    EXPECT_FALSE(Speed->isEnabled());
    EXPECT_FALSE(Delete->isEnabled());
    EXPECT_TRUE(Report->isEnabled());
    EXPECT_TRUE(Table->ReadOnly());
    EXPECT_FALSE(Query->RequestLive());
    // Its grid adds and deletes no rows from the keyboard; it still shows and edits what it may.
    EXPECT_FALSE(Grid->Options() & (dgAllowInsert | dgAllowDelete));
    EXPECT_TRUE(Grid->Options() & dgEditing);
}

TEST(FormHelpers, DisableChildControlsChangesLeavesButNotContainersOrLabels)
{
    QWidget Container;
    auto *Edit = new QLineEdit(&Container);
    auto *Label = new QLabel(QStringLiteral("Name"), &Container);
    auto *Inner = new QFrame(&Container);
    auto *InnerCombo = new QComboBox(Inner);
    auto *EmptyFrame = new QFrame(&Container);

    DisableChildControls(&Container, true);
    EXPECT_FALSE(Edit->isEnabled());
    EXPECT_FALSE(InnerCombo->isEnabled());
    EXPECT_FALSE(EmptyFrame->isEnabled()); // no children: changed itself
    EXPECT_TRUE(Label->isEnabled());
    // In Qt a widget also reports itself disabled when its parent is. Inner still being enabled
    // therefore shows that the combo box was switched off itself.
    EXPECT_TRUE(Inner->isEnabled());
    EXPECT_TRUE(Container.isEnabled());

    DisableChildControls(&Container, false);
    EXPECT_TRUE(Edit->isEnabled());
    EXPECT_TRUE(InnerCombo->isEnabled());

    QLineEdit Lone;
    // A control without children is handled as a leaf even when it is the one passed in.
    DisableChildControls(&Lone, true);
    EXPECT_FALSE(Lone.isEnabled());
}

TEST(FormHelpers, ShiftPanelControlsMovesControlsBelowTheLine)
{
    QWidget Panel;
    auto *RightLow = new QWidget(&Panel);
    RightLow->setGeometry(60, 120, 10, 10);
    auto *LeftLow = new QWidget(&Panel);
    LeftLow->setGeometry(20, 120, 10, 10);
    auto *High = new QWidget(&Panel);
    High->setGeometry(60, 80, 10, 10);

    // The line is at y 100, and the last two numbers are the shift down and the shift right.
    // RightLow at (60, 120) is below the line and to the right of x 50, so it moves to (70, 150).
    // LeftLow at x 20 moves down only, and High at y 80 stays put although its x is past 50.
    ShiftPanelControls(&Panel, 100, 50, 30, 10);
    EXPECT_EQ(RightLow->pos(), QPoint(70, 150));
    EXPECT_EQ(LeftLow->pos(), QPoint(20, 150));
    EXPECT_EQ(High->pos(), QPoint(60, 80));
}

TEST(FormHelpers, DarkenColorLowersEachComponentBy21)
{
    // Red 10 would fall to -11 and stops at 0 instead of borrowing from its neighbour; 100 gives
    // 79 and 255 gives 234.
    EXPECT_EQ(DarkenColor(RGB(10, 100, 255)), RGB(0, 79, 234));
    // The values around the limit: 21 and 20 both end at 0, and 22 leaves 1.
    EXPECT_EQ(DarkenColor(RGB(21, 20, 22)), RGB(0, 0, 1));
    // The high byte (system colours, palette flags) is dropped.
    EXPECT_EQ(DarkenColor(TColor(0x02FFFFFF)), RGB(234, 234, 234));
}

TEST(FormHelpers, SetParentColorRecursiveColoursUntaggedPanelsAllTheWayDown)
{
    TovPanel Top;
    Top.SetColor(RGB(200, 10, 10));
    auto *Frame = new QFrame(&Top);
    auto *Inner = new TovPanel(Frame);
    auto *Tagged = new TovPanel(&Top);
    // A panel with a tag of its own keeps its colour; the helper must change neither.
    Tagged->SetTag(5);
    Tagged->SetColor(RGB(1, 2, 3));
    auto *Label = new QLabel(&Top);

    // Frame takes the colour of its parent Top and hands it on to Inner. Both are marked with tag
    // 2, which sets a colour that was passed down apart from a tag chosen by the form.
    SetParentColorRecursive(Frame);
    EXPECT_EQ(Frame->palette().color(QPalette::Window), QColor(200, 10, 10));
    EXPECT_EQ(GlobalTools::Tag(Frame), 2);
    EXPECT_EQ(ovColors::ColorToRGB(Inner->Color()), RGB(200, 10, 10));
    EXPECT_EQ(Inner->Tag(), 2);

    SetParentColorRecursive(&Top); // no parent: only its children
    EXPECT_EQ(Tagged->Color(), RGB(1, 2, 3));
    EXPECT_EQ(Tagged->Tag(), 5);
    // A label is not a panel, so it is passed over and gets no mark.
    EXPECT_EQ(GlobalTools::Tag(Label), 0);
}

TEST(FormHelpers, TrySetFocusAndTags)
{
    QWidget Form;
    auto *Edit = new QLineEdit(&Form);
    auto *Hidden = new QLineEdit(&Form);
    auto *Disabled = new QLineEdit(&Form);
    Disabled->setEnabled(false);
    Form.show();
    Hidden->hide();
    // The result is a number, not an error: 1 for the control that is shown and enabled, 0 for the
    // hidden one, the disabled one and null.
    EXPECT_EQ(TrySetFocus(Edit), 1);
    EXPECT_EQ(TrySetFocus(Hidden), 0);
    EXPECT_EQ(TrySetFocus(Disabled), 0);
    EXPECT_EQ(TrySetFocus(nullptr), 0);

    GlobalTools::SetTag(Edit, 7);
    QAction Item(QStringLiteral("Item"));
    GlobalTools::SetTag(&Item, 3);
    EXPECT_EQ(GetTagForControl(Edit), 7);
    EXPECT_EQ(GetTagForControl(&Item), 3);
    // Tags are read from widgets and actions. A bare QObject is neither, and it raises an error
    // instead of giving 0.
    QObject Other;
    EXPECT_EQ(TestSupport::MessageOf([&] { GetTagForControl(&Other); }),
              QStringLiteral("Global.GetTagForControl()\n\nUnknown Control type!?"));
}

TEST(FormHelpers, FillDateRangeSelectionsGivesTheTwelveRanges)
{
    TDatePanel Panel;
    FillDateRangeSelections(&Panel);
    const TStringList &Items = Panel.DateSelectionItems();
    // Stops here on a wrong count, since the checks below index into the list up to 11.
    ASSERT_EQ(Items.Count(), 12);
    EXPECT_EQ(Items[0], QStringLiteral("This Month-to-date"));
    // The IDs start at 100 and follow the position, so the last entry, at index 11, has 111.
    EXPECT_EQ(DatePanel::ObjectID(Items.Objects(0)), 100);
    EXPECT_EQ(Items[7], QStringLiteral("Last Quarter"));
    EXPECT_EQ(Items[11], QStringLiteral("Custom"));
    EXPECT_EQ(DatePanel::ObjectID(Items.Objects(11)), 111);
    EXPECT_EQ(Panel.cbDate->count(), 12);
    FillDateRangeSelections(nullptr); // nothing happens
}

TEST(FormHelpers, DateOKChecksTheDateEdit)
{
    // Fixes the date format, so that the text below is read the same way whatever the locale of
    // the machine.
    TestSupport::PinFormatSettings();
    TovDBDateEdit Edit;
    QLabel Error;
    // Shown first, so that finding it hidden after a good date is the helper's work.
    Error.show();
    Edit.setText(QStringLiteral("5/03/2007"));
    EXPECT_TRUE(DateOK(&Edit, &Error));
    EXPECT_TRUE(Error.isHidden());

    Edit.setText(QStringLiteral("not a date"));
    EXPECT_FALSE(DateOK(&Edit, &Error));
    EXPECT_FALSE(Error.isHidden());
    // The label is optional: without one the answer is still False.
    EXPECT_FALSE(DateOK(&Edit, nullptr));

    // A control of the wrong class raises an error, which keeps it apart from a bad date that
    // merely gives False.
    QLineEdit Plain;
    EXPECT_EQ(TestSupport::MessageOf([&] { DateOK(&Plain, nullptr); }),
              QStringLiteral("Global.DateOK() - component is not TovDBDateEdit class."));
}

// ---------------------------------------------------------------------------------------------------------------
// Menus

TEST(FormHelpers, CopyMenuItemsToPopupTwiceLeavesOneSetOfWorkingClones)
{
    QMenu Main;
    QAction *Top = Main.addAction(QStringLiteral("&Records"));
    auto *Sub = new QMenu(&Main);
    Top->setMenu(Sub);
    int Clicks = 0;
    QAction *First = Sub->addAction(QStringLiteral("&Open"));
    // The handler is connected to the source item alone, so a click on a clone can be counted only
    // if the clone passes it on.
    QObject::connect(First, &QAction::triggered, [&] { ++Clicks; });
    First->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    GlobalTools::SetTag(First, 4);
    Sub->addSeparator();
    QAction *Second = Sub->addAction(QStringLiteral("&More"));
    Second->setEnabled(false);
    auto *More = new QMenu(Sub);
    Second->setMenu(More);
    More->addAction(QStringLiteral("Deeper"));

    QMenu Popup;
    Popup.setObjectName(QStringLiteral("pmRecords"));
    CopyMenuItemsToPopup(Top, &Popup);
    // The second copy has to replace the first. The menu then holds three entries, two items and
    // the separator, and not six.
    CopyMenuItemsToPopup(Top, &Popup);

    const QList<QAction *> Items = Popup.actions();
    ASSERT_EQ(Items.size(), 3);
    // The first copy's clones are gone, not only taken off the menu.
    int Clones = 0;
    // Looks at direct children only, so the entries of the cloned submenu are not counted. Clones
    // are recognised by the popup's object name, which starts theirs and is followed by their
    // position.
    for (QAction *Child : Popup.findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly))
        Clones += Child->objectName().startsWith(QStringLiteral("pmRecords")) ? 1 : 0;
    EXPECT_EQ(Clones, 3);
    EXPECT_EQ(Items[0]->objectName(), QStringLiteral("pmRecords0"));
    EXPECT_EQ(Items[0]->text(), QStringLiteral("&Open"));
    EXPECT_EQ(Items[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(GlobalTools::Tag(Items[0]), 4);
    EXPECT_TRUE(Items[1]->isSeparator());
    EXPECT_FALSE(Items[2]->isEnabled());
    ASSERT_NE(Items[2]->menu(), nullptr);
    ASSERT_EQ(Items[2]->menu()->actions().size(), 1);
    EXPECT_EQ(Items[2]->menu()->actions()[0]->text(), QStringLiteral("Deeper"));

    Items[0]->trigger();
    // One click on the clone gives one call of the source's handler, even though the source was
    // copied twice.
    EXPECT_EQ(Clicks, 1);
}

TEST(FormHelpers, CopyFreeAndEnableMenuItems)
{
    QMenu Main;
    QAction *Source = Main.addAction(QStringLiteral("Source"));
    Source->setMenu(new QMenu(&Main));
    Source->menu()->addAction(QStringLiteral("A"));
    Source->menu()->addAction(QStringLiteral("B"));
    QAction *Dest = Main.addAction(QStringLiteral("Dest"));
    // The clones are named after the destination, so its second entry becomes miDest1.
    Dest->setObjectName(QStringLiteral("miDest"));

    CopyMenuItems(Source, Dest);
    // Dest had no menu before the first call, which made one. Repeating the copy must leave two
    // entries in it, not four.
    CopyMenuItems(Source, Dest);
    ASSERT_NE(Dest->menu(), nullptr);
    ASSERT_EQ(Dest->menu()->actions().size(), 2);
    EXPECT_EQ(Dest->menu()->actions()[1]->objectName(), QStringLiteral("miDest1"));

    SetMenuItemEnabledRecursive(Dest, false);
    EXPECT_FALSE(Dest->isEnabled());
    EXPECT_FALSE(Dest->menu()->actions()[0]->isEnabled());
    EXPECT_FALSE(Dest->menu()->actions()[1]->isEnabled());

    // A QPointer turns null when its object is deleted. Both being null right after FreeMenuItem
    // shows that the item and its children are destroyed at once, not merely taken off the menu or
    // left for the event loop.
    QPointer<QAction> Child = Dest->menu()->actions()[0];
    QPointer<QAction> Gone = Dest;
    FreeMenuItem(Dest);
    EXPECT_TRUE(Gone.isNull());
    EXPECT_TRUE(Child.isNull());
    EXPECT_EQ(Main.actions().size(), 1);
}

// ---------------------------------------------------------------------------------------------------------------
// With data

class FormHelpersData : public TVekDataFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the inserts need its database.
        TVekDataFixture::SetUp();
        Exec(QStringLiteral("INSERT INTO Farms (FarmID, ClientID, Farm) VALUES (1, 5, 'Home')"));
        Exec(QStringLiteral("INSERT INTO Farms (FarmID, ClientID, Farm) VALUES (2, 5, 'Hill')"));
    }
};

TEST_F(FormHelpersData, PostIfEditingAndCancelIfEditing)
{
    EXPECT_FALSE(PostIfEditing(nullptr));
    auto Query = LiveQuery(QStringLiteral("SELECT * FROM Farms ORDER BY FarmID"));
    EXPECT_TRUE(PostIfEditing(Query.get())); // browse state: nothing to post
    // Errors reported by the helpers are collected here, so an empty list means that nothing went
    // wrong unnoticed.
    EXPECT_TRUE(Shell.Traps.isEmpty());

    Query->Edit();
    Query->FieldByName(QStringLiteral("Farm"))->SetAsString(QStringLiteral("Homestead"));
    EXPECT_TRUE(PostIfEditing(Query.get()));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Farm FROM Farms WHERE FarmID = 1")), QStringLiteral("Homestead"));

    // A key that is taken: the post fails, is reported naming the dataset, and gives False.
    Query->Last();
    Query->Edit();
    // Row 2 is given the key of row 1, which makes the post fail on the duplicate.
    Query->FieldByName(QStringLiteral("FarmID"))->SetAsInteger(1);
    EXPECT_FALSE(PostIfEditing(Query.get()));
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Global.PostIfEditing(qyFarms)"));
    EXPECT_EQ(Shell.Traps[0].DataSet, Query.get());

    // The failed post left the record in editing with its bad key. Cancelling returns the dataset
    // to browse state and brings back the stored 2.
    CancelIfEditing(Query.get());
    EXPECT_EQ(Query->State(), dsBrowse);
    EXPECT_EQ(Query->FieldByName(QStringLiteral("FarmID"))->AsInteger(), 2);
    CancelIfEditing(nullptr);
}

TEST_F(FormHelpersData, FillDownFieldValueFillsOnlyEmptyRows)
{
    struct TCase {
        const char *Name;
        const char *Field;
        QStringList Before; // row values in FarmID order; the current row is the first
        QStringList After;
    };
    // In the text row "", "0" and "-1" count as empty and are filled, while "Spread" is kept. The
    // last row gets "Spray" from the current record, not "Spread" from the row just above it. In
    // the next two cases the current value is itself empty or 0, so nothing is copied. For the
    // yes/no field False counts as empty.
    const QList<TCase> Cases = {
        {"text", "NearestTown", {"Spray", "", "0", "Spread", "-1"}, {"Spray", "Spray", "Spray", "Spread", "Spray"}},
        {"zero", "NearestTown", {"0", "", "Spread", "", ""}, {"0", "", "Spread", "", ""}},
        {"empty", "NearestTown", {"", "x", "", "y", ""}, {"", "x", "", "y", ""}},
        {"yes/no", "IsDairyFarm", {"True", "False", "True", "False", "False"}, {"True", "True", "True", "True", "True"}},
    };
    for (const TCase &Case : Cases) {
        // The fixture's farms and the rows of the case before have to go, since the new rows are
        // numbered from 1 again.
        Exec(QStringLiteral("DELETE FROM Farms"));
        for (int I = 0; I < Case.Before.size(); ++I) {
            const QString Value = Case.Before[I];
            // A yes/no field stores True as -1 and False as 0, and empty text goes in as NULL
            // instead of an empty string.
            QString SQLValue;
            if (QLatin1String(Case.Field) == QLatin1String("IsDairyFarm"))
                SQLValue = Value == QLatin1String("True") ? QStringLiteral("-1") : QStringLiteral("0");
            else
                SQLValue = Value.isEmpty() ? QStringLiteral("NULL") : dbUtil::QuoteSQLString(Value);
            Exec(QStringLiteral("INSERT INTO Farms (FarmID, ClientID, Farm, %1) VALUES (%2, 5, 'F', %3)")
                     .arg(QLatin1String(Case.Field))
                     .arg(I + 1)
                     .arg(SQLValue));
        }
        auto Query = LiveQuery(QStringLiteral("SELECT * FROM Farms ORDER BY FarmID"));
        Query->First();
        FillDownFieldValue(Query.get(), QLatin1String(Case.Field));
        // Filling walks down through the rows, but the cursor must be back on the record it
        // started from.
        EXPECT_EQ(Query->RecNo(), 1) << Case.Name;
        QStringList After;
        // A second query reads what was stored, so a value that never left the first dataset's
        // buffer would not pass.
        auto Check = LiveQuery(QStringLiteral("SELECT * FROM Farms ORDER BY FarmID"));
        for (Check->First(); !Check->Eof(); Check->Next())
            After << Check->FieldByName(QLatin1String(Case.Field))->AsString();
        EXPECT_EQ(After, Case.After) << Case.Name;
    }
    FillDownFieldValue(nullptr, QStringLiteral("Farm"));
}

TEST_F(FormHelpersData, UpdateNotesButtonShowsWhetherTheRecordHasNotes)
{
    QWidget Main;
    auto *Images = new TImageList(QSize(16, 16), &Main);
    // The helper finds the image list by this name below the main form. The first image stands for
    // no notes and the second for notes, and their colours make the two easy to tell apart.
    Images->setObjectName(QStringLiteral("ImageList_Notes"));
    QPixmap None(16, 16), Some(16, 16);
    None.fill(Qt::white);
    Some.fill(Qt::red);
    Images->Images << None << Some;
    QPushButton Button;
    // Without the main window's image list nothing changes.
    UpdateNotesButton(&Button, nullptr, nullptr, nullptr);
    EXPECT_FALSE(Button.property("NotesImageIndex").isValid());

    SetMainForm(&Main);
    // Job 77 has a stored note for client 5 and job 12 has none, so the job number alone decides
    // whether this source counts.
    Exec(QStringLiteral("INSERT INTO JobNotes (ClientID, JobNo, Notes) VALUES (5, 77, 'wet')"));
    auto Job = [&](int JobNo, const QString &Notes) {
        auto Query = std::make_unique<TovQuery>();
        Query->SetDatabaseName(QStringLiteral("VekLocal"));
        // The values are constants and the table only supplies a row to carry them. That is why a
        // Formulae record is inserted before the first call; an empty table would give no record
        // at all.
        Query->SetSQL(QStringLiteral("SELECT %1 AS JobNo, 5 AS ClientID, %2 AS Notes FROM Formulae")
                          .arg(JobNo)
                          .arg(dbUtil::QuoteSQLString(Notes)));
        Query->Open();
        return Query;
    };
    Exec(QStringLiteral("INSERT INTO Formulae (ClientID) VALUES (5)"));
    struct TCase {
        const char *Name;
        int JobNo;
        const char *Notes;
        bool List, Rich;
        int Image;
    };
    // After the first row, exactly one source of notes is filled each time, which shows that any
    // of the four is enough to give image 1.
    const TCase Cases[] = {{"nothing", 12, "", false, false, 0},
                           {"notes field", 12, "frost", false, false, 1},
                           {"job notes", 77, "", false, false, 1},
                           {"notes list", 12, "", true, false, 1},
                           {"rich edit", 12, "", false, true, 1}};
    for (const TCase &Case : Cases) {
        auto Query = Job(Case.JobNo, QString::fromLatin1(Case.Notes));
        TStringList List;
        if (Case.List)
            List.Add(QStringLiteral("line"));
        QTextEdit Rich;
        if (Case.Rich)
            Rich.setPlainText(QStringLiteral("line"));
        UpdateNotesButton(&Button, Query.get(), &List, &Rich);
        EXPECT_EQ(Button.property("NotesImageIndex").toInt(), Case.Image) << Case.Name;
        // Reads a pixel of the icon itself, as the property could be right while the button still
        // shows the old picture.
        EXPECT_EQ(Button.icon().pixmap(16, 16).toImage().pixelColor(3, 3),
                  Case.Image ? QColor(Qt::red) : QColor(Qt::white))
            << Case.Name;
    }
    // Main is local to this test, so the global must let go of it before it is destroyed.
    SetMainForm(nullptr);
}

TEST_F(FormHelpersData, SetControlsVisibleByFieldNameFindsControlsFieldsAndLabels)
{
    QWidget Form;
    auto *Code = new TovDBDateEdit(&Form);
    Code->SetDataField(QStringLiteral("CACode"));
    auto *Other = new TovDBDateEdit(&Form);
    Other->SetDataField(QStringLiteral("TheDate"));
    // The label is matched by its object name, "la" followed by the field name. The other label
    // has the field name as its caption but not in its object name, and so it stays visible.
    auto *Label = new QLabel(QStringLiteral("Code"), &Form);
    Label->setObjectName(QStringLiteral("laCACode"));
    auto *Plain = new QLabel(QStringLiteral("cacode"), &Form);
    Plain->setObjectName(QStringLiteral("laName"));
    auto Query = std::make_unique<TovQuery>();
    Query->SetDatabaseName(QStringLiteral("VekLocal"));
    // The alias gives the dataset a field with the name sought. Farm is the neighbour that must be
    // left alone.
    Query->SetSQL(QStringLiteral("SELECT Farm, Farmcode AS CACode FROM Farms"));
    Query->Open();
    new TDataSetComponent(&Form, Query.get());
    Form.show();

    // The name is passed in lower case while the controls and the field use CACode: the match
    // ignores case.
    SetControlsVisibleByFieldName(&Form, QStringLiteral("cacode"), false);
    EXPECT_TRUE(Code->isHidden());
    EXPECT_FALSE(Other->isHidden());
    EXPECT_TRUE(Label->isHidden());
    EXPECT_FALSE(Plain->isHidden());
    EXPECT_FALSE(Query->FieldByName(QStringLiteral("CACode"))->Visible());
    EXPECT_TRUE(Query->FieldByName(QStringLiteral("Farm"))->Visible());

    // The setting is off unless set.
    SetControlsVisibleByFieldName(&Form, QStringLiteral("cacode"), true);
    ShowCACodeControls(&Form);
    EXPECT_TRUE(Code->isHidden());
    EXPECT_FALSE(Query->FieldByName(QStringLiteral("CACode"))->Visible());
}

TEST(FormHelpers, PopupMenuBelowControlOpensUnderItsLowerLeftCorner)
{
    QWidget Form;
    Form.setGeometry(100, 100, 300, 200);
    auto *Button = new QPushButton(QStringLiteral("Menu"), &Form);
    Button->setGeometry(20, 30, 80, 24);
    Form.show();
    QMenu Menu;
    Menu.addAction(QStringLiteral("One"));
    PopupMenuBelowControl(&Menu, Button);
    EXPECT_TRUE(Menu.isVisible());
    // The button is 24 high, so the menu opens at its local point (0, 25), one pixel below the
    // lower edge.
    EXPECT_EQ(Menu.pos(), Button->mapToGlobal(QPoint(0, Button->height() + 1)));
    Menu.hide();

    QObject NotAControl;
    // An object that is no widget has no place on the screen, so the call does nothing. The menu
    // was hidden just before, so opening it by mistake would show.
    PopupMenuBelowControl(&Menu, &NotAControl);
    EXPECT_FALSE(Menu.isVisible());
}
