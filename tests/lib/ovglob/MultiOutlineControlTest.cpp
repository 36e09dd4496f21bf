// The outline control: row geometry, keyboard map, mouse ticks and expansion, and screenshots of two styles.
#include "lib/ovglob/MultiOutline.h"
#include "tests/lib/ovglob/RecordingHooks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

#include <QDir>
#include <QScrollBar>
#include <QTest>

namespace {

// Farm 1 (1) > P1 (2), P2 (3) > Lane (4); Farm 2 (5) > P3 (6); Yards (7).
class OutlineControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        // At 14 pixels a row, 200 pixels hold all seven rows (98 pixels). Nothing scrolls, so
        // RowPoint can work from the row number alone.
        o.resize(220, 200);
        QFont f(QStringLiteral("Arial"));
        f.setPointSize(8);
        o.setFont(f);
        Build();
        // The handlers are attached after the first Build, so making the tree leaves no entries in
        // the lists a test looks at.
        o.OnChange = [this](TOutlineNode *n) { changes << n->Text; };
        o.OnSelect = [this] { ++selects; };
        o.show();
    }
    // Item numbers count from 1 in the order the tree is read from the top, not per level. The
    // tests use them directly, so adding or moving an item here shifts the numbers they rely on.
    void Build()
    {
        o.Clear();
        const int farm1 = o.Add(0, QStringLiteral("Farm 1"));
        o.AddChild(farm1, QStringLiteral("P1"));
        const int p2 = o.AddChild(farm1, QStringLiteral("P2"));
        o.AddChild(p2, QStringLiteral("Lane"));
        const int farm2 = o.Add(0, QStringLiteral("Farm 2"));
        o.AddChild(farm2, QStringLiteral("P3"));
        o.Add(0, QStringLiteral("Yards"));
    }
    // Needs a current item, as it looks the item up by number.
    QString Current() { return o.Items(o.SelectedItem())->Text; }
    // Rows count from 0, unlike items. With 14-pixel rows, row 1 gives y = 14 + 7 = 21, the middle
    // of the second visible row.
    QPoint RowPoint(int row, int x) { return QPoint(x, row * o.DefaultRowHeight() + o.DefaultRowHeight() / 2); }

    TMultiOutline o;
    QStringList changes;
    // Counts the OnSelect calls, which report ticks. Moves of the current item go to changes
    // instead.
    int selects = 0;
};

}  // namespace

TEST_F(OutlineControl, RowHeightFromTheFont)
{
    // The pixel heights hold for 96 dpi: 8 points are 8 * 96 / 72 = 10.7, rounded to 11, and 10
    // points are 13.3, rounded to 13.
    if (o.logicalDpiY() != 96)
        GTEST_SKIP() << "screen is not 96 dpi";
    EXPECT_EQ(o.FontHeight(), 11);
    EXPECT_EQ(o.DefaultRowHeight(), 14);
    EXPECT_EQ(o.ItemHeight(), 14);
    QFont big = o.font();
    big.setPointSize(10);
    // A new font must refresh the row height by itself, with no further call.
    o.setFont(big);
    EXPECT_EQ(o.FontHeight(), 13);
    EXPECT_EQ(o.DefaultRowHeight(), 18) << "17 is odd and goes up by one";
}

TEST_F(OutlineControl, KeyboardMap)
{
    struct Case {
        const char *name;
        int key;  // a Qt key, or a character below 128
        Qt::KeyboardModifiers mods;
        QString expectedCurrent;
        std::function<bool(TMultiOutline &)> check;
    };
    const auto none = [](TMultiOutline &) { return true; };
    // The expanding keys differ in reach. Right and + open one level of the current item, * opens
    // its whole branch, and Ctrl with the keypad * opens the whole tree, including Farm 2. Down
    // lands on Farm 2 because Farm 1 is still collapsed.
    const std::vector<Case> cases = {
        {"Enter expands the row's item", Qt::Key_Return, Qt::NoModifier, "Farm 1",
         [](TMultiOutline &t) { return t.Items(1)->Expanded(); }},
        {"Right expands the current item", Qt::Key_Right, Qt::NoModifier, "Farm 1",
         [](TMultiOutline &t) { return t.Items(1)->Expanded() && !t.Items(3)->Expanded(); }},
        {"Down moves to the next row", Qt::Key_Down, Qt::NoModifier, "Farm 2", none},
        {"End goes to the last visible item", Qt::Key_End, Qt::NoModifier, "Yards", none},
        {"Ctrl+Down to the next sibling", Qt::Key_Down, Qt::ControlModifier, "Farm 2", none},
        {"Ctrl+keypad * expands everything", '*', Qt::ControlModifier | Qt::KeypadModifier, "Farm 1",
         [](TMultiOutline &t) { return t.Items(3)->Expanded() && t.Items(5)->Expanded(); }},
        {"* expands the current item fully", '*', Qt::NoModifier, "Farm 1",
         [](TMultiOutline &t) { return t.Items(3)->Expanded() && !t.Items(5)->Expanded(); }},
        {"+ expands the current item", '+', Qt::NoModifier, "Farm 1",
         [](TMultiOutline &t) { return t.Items(1)->Expanded() && !t.Items(3)->Expanded(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Builds the tree anew for each case, because an item left expanded would change where the
        // next key leads.
        Build();
        o.SetSelectedItem(1);
        // Characters and Qt keys need different keyClick overloads. '*' is 42 and goes as a
        // character, while Qt::Key_Return is far above 128.
        if (c.key < 128)
            QTest::keyClick(&o, char(c.key), c.mods);
        else
            QTest::keyClick(&o, Qt::Key(c.key), c.mods);
        EXPECT_EQ(Current(), c.expectedCurrent);
        EXPECT_TRUE(c.check(o));
    }
}

// Esc is the window's: the outline leaves it to its dialog, which closes as from any other control.
TEST(OutlineInADialog, EscClosesTheDialog)
{
    QDialog dialog;
    auto *outline = new TMultiOutline(&dialog);
    outline->Add(0, QStringLiteral("Farm 1"));
    outline->Add(0, QStringLiteral("Farm 2"));
    outline->SetSelectedItem(2);
    dialog.show();
    outline->setFocus();
    QTest::keyClick(outline, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The current item is unchanged, so the outline did not act on the key before passing it on.
    EXPECT_EQ(outline->SelectedItem(), 2);
}

TEST_F(OutlineControl, KeyboardWithinAnExpandedFarm)
{
    // Records the beeps so that the test can count them.
    TRecordingHooks hooks;
    o.FullExpand();
    o.SetSelectedItem(3);  // P2
    QTest::keyClick(&o, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Current(), QStringLiteral("P1"));
    // P1 is the first child of Farm 1. The key stays on the same level and does not climb to the
    // parent, so it beeps and P1 remains current.
    QTest::keyClick(&o, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(hooks.Beeps, 1) << "no earlier sibling";
    QTest::keyClick(&o, Qt::Key_Left);
    EXPECT_EQ(Current(), QStringLiteral("Farm 1")) << "Left first goes to the top-level item";
    EXPECT_TRUE(o.Items(1)->Expanded());
    QTest::keyClick(&o, Qt::Key_Left);
    EXPECT_FALSE(o.Items(1)->Expanded()) << "and then collapses it";
    // Farm 1 is already collapsed, so minus has nothing left to close and the outline must cope
    // with that.
    QTest::keyClick(&o, '-');
    QTest::keyClick(&o, Qt::Key_End);
    EXPECT_EQ(Current(), QStringLiteral("Yards"));
    QTest::keyClick(&o, Qt::Key_Home);
    EXPECT_EQ(Current(), QStringLiteral("Farm 1"));
    EXPECT_FALSE(changes.isEmpty());
    EXPECT_EQ(changes.last(), QStringLiteral("Farm 1"));
}

TEST_F(OutlineControl, SpaceTicksTheChildrenOfAFarm)
{
    o.Items(1)->Expand();
    o.SetSelectedItem(1);
    QTest::keyClick(&o, Qt::Key_Space);
    // One call per child ticked, P1 and P2, and two more when the second Space clears them. The
    // farm itself is never ticked.
    EXPECT_EQ(selects, 2);
    EXPECT_TRUE(o.Items(2)->Selected() && o.Items(3)->Selected());
    EXPECT_FALSE(o.Items(1)->Selected());
    QTest::keyClick(&o, Qt::Key_Space);
    EXPECT_EQ(selects, 4);
    EXPECT_FALSE(o.Items(2)->Selected() || o.Items(3)->Selected());
}

TEST_F(OutlineControl, MouseTicksRightOfTheFirstRowHeightAndExpandsInsideIt)
{
    // With Farm 1 open the rows are Farm 1, P1, P2, Farm 2 and Yards, numbered 0 to 4 for
    // RowPoint. P1 is therefore row 1 and Farm 2 row 3.
    o.Items(1)->Expand();
    // The width of the expanding area equals the row height. The clicks at three row heights are
    // well to its right and tick, while the one at half a row height is inside it.
    const int rh = o.DefaultRowHeight();
    QTest::mouseClick(o.viewport(), Qt::LeftButton, {}, RowPoint(1, rh * 3));  // P1
    EXPECT_TRUE(o.Items(2)->Selected());
    EXPECT_EQ(selects, 1);
    QTest::mouseClick(o.viewport(), Qt::LeftButton, {}, RowPoint(1, rh * 3));
    EXPECT_FALSE(o.Items(2)->Selected());
    EXPECT_EQ(selects, 2);
    // Farm 2 on row 4: a click in the first row-height pixels toggles its expansion without ticking.
    QTest::mouseClick(o.viewport(), Qt::LeftButton, {}, RowPoint(3, rh / 2));
    EXPECT_TRUE(o.Items(5)->Expanded());
    EXPECT_EQ(selects, 2);
    EXPECT_EQ(Current(), QStringLiteral("Farm 2"));
    // GetItem takes a point and returns an item number, with 0 for no item. Farm 2 is now open as
    // well, so six rows of 14 pixels end at 84, well above y 190.
    EXPECT_EQ(o.GetItem(5, RowPoint(3, 5).y()), 5);
    EXPECT_EQ(o.GetItem(5, 190), 0) << "below the last row";
}

TEST_F(OutlineControl, ScreenshotsOfTwoStyles)
{
    o.FullExpand();
    // P2 is ticked and P3 is current, so both states can be seen in the pictures.
    o.Items(3)->SetSelect(true);
    o.SetSelectedItem(6);
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    // The style is changed on the same control, so both pictures show the same expansion, tick and
    // current item.
    for (auto [style, name] : {std::pair{osWin95Picture, "outline-win95picture.png"},
                               std::pair{osTreePictureText, "outline-treepicture.png"}}) {
        o.SetOutlineStyle(style);
        const QImage shot = o.grab().toImage();
        ASSERT_TRUE(shot.save(dir + QLatin1Char('/') + QLatin1String(name)));
    }
    EXPECT_GT(o.ColumnWidth(), 0);
}
