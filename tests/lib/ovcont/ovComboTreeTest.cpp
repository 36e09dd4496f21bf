// The searching combo box and the multi-select tree view.
#include "lib/ovcont/ovCombo.h"
#include "lib/ovcont/ovTreeView.h"
#include "tests/lib/ovglob/RecordingHooks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <QTest>

namespace {

// Pineapple contains "apple" but starts with another letter, which lets the tests tell a search
// anywhere in the text from one at its start.
class SearchingCombo : public ::testing::Test {
protected:
    void SetUp() override
    {
        combo.addItems({"Apple", "Pineapple", "Banana"});
        // Adding items to an empty combo box selects the first one. Clearing that makes a later
        // "Apple" the result of a search.
        combo.setCurrentIndex(-1);
    }
    // Sent as events with their text, since the test library's key map asserts on some punctuation ("#").
    void Type(const QString &keys)
    {
        for (const QChar ch : keys) {
            // Qt's key codes for Latin letters are the codes of the capitals, so "a" has to be
            // raised to give Qt::Key_A; digits and "#" stay as they are.
            const auto key = Qt::Key(ch.toUpper().unicode());
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(&combo, &press);
            QApplication::sendEvent(&combo, &release);
        }
    }
    void BackSpace() { QTest::keyClick(&combo, Qt::Key_Backspace); }
    QStringList Visible() const
    {
        QStringList items;
        for (int i = 0; i < combo.count(); ++i)
            items << combo.itemText(i);
        return items;
    }
    // Declared before the combo, so the hooks exist when it is built and are still there when it
    // is destroyed.
    TRecordingHooks hooks;
    TovComboBox combo;
};

}  // namespace

// A key that leaves no match is taken back: "apx" finds nothing, so the search text returns to
// "ap" and Apple stays selected. The next keys continue from there to "appl", and backspace cuts
// it to "app".
TEST_F(SearchingCombo, TypingSearchesAndStaysAtTheLastValidSearch)
{
    Type(QStringLiteral("ap"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Apple"));
    EXPECT_EQ(combo.SearchText(), QStringLiteral("ap"));
    Type(QStringLiteral("x"));
    EXPECT_EQ(combo.SearchText(), QStringLiteral("ap"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Apple"));
    Type(QStringLiteral("pl"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Apple"));
    BackSpace();
    EXPECT_EQ(combo.SearchText(), QStringLiteral("app"));

    combo.KeysAlphaSearchTextType = sttFromStart;
    // Drops the "app" left from above, so "p" is searched by itself. Apple contains a p too, but
    // only Pineapple starts with one.
    combo.Reset();
    Type(QStringLiteral("p"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Pineapple")) << "from the start";
}

// With staying switched off, one failing key loses both the selection and the whole search text,
// not just the last letter.
TEST_F(SearchingCombo, WithoutStayingTheSelectionClears)
{
    combo.StayAtLastValidSelection = false;
    Type(QStringLiteral("ban"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Banana"));
    Type(QStringLiteral("q"));
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_TRUE(combo.SearchText().isEmpty());
}

// The digit's search type decides what happens to the text before it. After "a", a "1" with
// sttFromStart starts afresh and gives "1"; with sttAnywhere it is appended and gives "a1".
TEST_F(SearchingCombo, KeyClassesRestartOrContinueTheSearchText)
{
    struct Case {
        TSearchTextType numericType;
        QString expected;
    };
    for (const Case &c : {Case{sttFromStart, "1"}, Case{sttAnywhere, "a1"}}) {
        SetUp();
        combo.Reset();
        combo.StayAtLastValidSelection = false;
        combo.KeysNumericSearchTextType = c.numericType;
        combo.clear();
        combo.addItems({"a1 block", "1 paddock"});
        combo.ResetMasterList();
        Type(QStringLiteral("a1"));
        EXPECT_EQ(combo.SearchText(), c.expected);
    }
    // Earlier keys may have beeped already, so the count is compared with this starting value.
    const int beeps = hooks.Beeps;
    combo.KeysOther.remove(QChar('#'));
    Type(QStringLiteral("#"));
    EXPECT_GE(hooks.Beeps, beeps + 1);
    combo.KeysAlphaEnabled = false;
    const QString before = combo.SearchText();
    Type(QStringLiteral("b"));
    EXPECT_EQ(combo.SearchText(), before) << "a switched-off class is dropped";
}

// The master list keeps all three items while the visible list shrinks. "an" leaves Banana alone;
// after one backspace "a" matches all three, since case is ignored. The current index is kept as a
// number, so 0 means Banana while filtered and Apple once the full list is back.
TEST_F(SearchingCombo, FilteringShowsMatchesAndAllAgainWhenEmpty)
{
    combo.SetMasterItemsList();
    combo.SetFilterVisibleListBySearchText(true);
    Type(QStringLiteral("an"));
    EXPECT_EQ(Visible(), QStringList{"Banana"});
    EXPECT_EQ(combo.currentIndex(), 0);
    BackSpace();
    EXPECT_EQ(Visible(), (QStringList{"Apple", "Pineapple", "Banana"}));
    BackSpace();
    EXPECT_EQ(Visible(), (QStringList{"Apple", "Pineapple", "Banana"}));
    EXPECT_EQ(combo.currentIndex(), 0) << "the same numeric item index";
    EXPECT_EQ(combo.MasterItems().size(), 3);
}

TEST_F(SearchingCombo, ChangeFiresOnExitNotWhileTyping)
{
    int changes = 0, exits = 0;
    combo.OnChange = [&](QObject *) { ++changes; };
    combo.OnExit = [&](QObject *) { ++exits; };
    QWidget host;
    combo.setParent(&host);
    auto *other = new QWidget(&host);
    other->setFocusPolicy(Qt::StrongFocus);
    host.show();
    QApplication::setActiveWindow(&host);
    // Qt gives keyboard focus only within the active window, so without this the focus change that
    // fires OnChange would not happen.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    combo.setFocus();
    Type(QStringLiteral("pine"));
    EXPECT_EQ(changes, 0);
    other->setFocus();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Pineapple"));
    // A parent deletes its children, and host goes out of scope before the fixture does. Detaching
    // the combo keeps host from deleting a member of the fixture.
    combo.setParent(nullptr);
}

namespace {

// Farm (Paddock A, Paddock B), Shed.
struct TreeRig {
    TovTreeView tree;
    // The tree owns these items through their parents; the pointers are just shortcuts for the
    // tests.
    QTreeWidgetItem *farm, *a, *b, *shed;
    TreeRig()
    {
        tree.MultiSelect = true;
        farm = new QTreeWidgetItem(&tree, {"Farm"});
        a = new QTreeWidgetItem(farm, {"Paddock A"});
        b = new QTreeWidgetItem(farm, {"Paddock B"});
        shed = new QTreeWidgetItem(&tree, {"Shed"});
    }
    // Names come in the order of AllNodes, not in the order of selecting, so expected lists are
    // written from the top of the tree down.
    QStringList Selected() const
    {
        QStringList names;
        for (QTreeWidgetItem *n : tree.AllNodes())
            if (tree.NodeIsSelected(n))
                names << n->text(0);
        return names;
    }
};

}  // namespace

// With the default options a parent is selected as long as one of its children is, and selecting a
// parent takes its children along. GetLowestNodeSelectedCount leaves Farm out and counts the two
// paddocks.
TEST(MultiSelectTree, ParentsFollowTheirChildren)
{
    TreeRig r;
    r.tree.SelectNode(r.a, true);
    EXPECT_EQ(r.Selected(), (QStringList{"Farm", "Paddock A"}));
    r.tree.SelectNode(r.b, true);
    r.tree.SelectNode(r.a, false);
    EXPECT_EQ(r.Selected(), (QStringList{"Farm", "Paddock B"})) << "another child still selected";
    r.tree.SelectNode(r.b, false);
    EXPECT_TRUE(r.Selected().isEmpty());
    r.tree.SelectNode(r.farm, true);
    EXPECT_EQ(r.Selected(), (QStringList{"Farm", "Paddock A", "Paddock B"}));
    EXPECT_EQ(r.tree.GetLowestNodeSelectedCount(), 2);
}

// The options are separate flags. With sioSelectChildren alone, Farm still brings its children in,
// but selecting Paddock A afterwards removes Farm and leaves Paddock B. With no flags a parent and
// its descendants exclude each other.
TEST(MultiSelectTree, WithoutTheOptions)
{
    TreeRig r;
    r.tree.SelectItemOptions = sioSelectChildren;
    r.tree.SelectNode(r.farm, true);
    r.tree.SelectNode(r.a, true);
    EXPECT_EQ(r.Selected(), (QStringList{"Paddock A", "Paddock B"})) << "selecting a child removes its parent";
    r.tree.SelectItemOptions = 0;
    r.tree.SelectNode(r.farm, true);
    EXPECT_EQ(r.Selected(), QStringList{"Farm"}) << "selecting without children drops the descendants";
    r.tree.MultiSelect = false;
    r.tree.SelectNode(r.shed, true);
    EXPECT_EQ(r.Selected(), QStringList{"Shed"}) << "without multi-selection a new selection replaces the list";
}

TEST(MultiSelectTree, WholeTreeOperationsAndColours)
{
    TreeRig r;
    r.tree.SelectNode(r.a, true);
    // Inverting flips each node by itself, without the parent rule: Farm and Paddock A go out,
    // Paddock B and Shed come in, and Farm stays unselected above a selected child.
    r.tree.InvertSelectedNodes();
    EXPECT_EQ(r.Selected(), (QStringList{"Paddock B", "Shed"}));
    EXPECT_EQ(r.tree.currentItem(), r.farm);
    r.tree.SelectAllNodes();
    EXPECT_EQ(r.tree.SelectedItems().size(), 4);
    r.tree.UnSelectAllNodes();
    EXPECT_TRUE(r.tree.SelectedItems().isEmpty());
    // The lowest nodes are those without children, selected or not, so the top-level Shed belongs
    // here as well.
    EXPECT_EQ(r.tree.GetLowestNodeList(), (QList<QTreeWidgetItem *>{r.a, r.b, r.shed}));
    r.tree.ExpandAllNodes();
    EXPECT_TRUE(r.farm->isExpanded());
    r.tree.CollapseAllNodes();
    EXPECT_FALSE(r.farm->isExpanded());

    r.tree.SetSelectedItemColour(clRed);
    r.tree.SelectNode(r.shed, true);
    QColor brush, text;
    ASSERT_TRUE(r.tree.NodeColours(r.shed, false, brush, text));
    EXPECT_EQ(brush, QColor(Qt::red));
    // For an unselected node NodeColours returns false, so its output colours must not be used.
    EXPECT_FALSE(r.tree.NodeColours(r.b, false, brush, text));

    TovTreeView flat;
    auto *x = new QTreeWidgetItem(&flat, {"x"});
    auto *y = new QTreeWidgetItem(&flat, {"y"});
    EXPECT_EQ(flat.GetLowestNodeList(), (QList<QTreeWidgetItem *>{x, y}));
}

TEST(MultiSelectTree, SpaceAndMouseToggleMembership)
{
    TreeRig r;
    r.tree.resize(200, 150);
    // An item under a collapsed parent has no visible rectangle, and the click on Paddock A below
    // needs one.
    r.tree.expandAll();
    r.tree.show();
    int clicks = 0;
    r.tree.OnClick = [&](QObject *) { ++clicks; };
    r.tree.setCurrentItem(r.shed);
    QTest::keyClick(&r.tree, Qt::Key_Space);
    EXPECT_TRUE(r.tree.NodeIsSelected(r.shed));
    // Space counts as a click on the current item: it sets the hit test as the mouse would and
    // fires OnClick.
    EXPECT_EQ(r.tree.MouseLastHitTests(), int(htOnItem));
    EXPECT_EQ(clicks, 1);
    const QRect itemRect = r.tree.visualItemRect(r.a);
    QTest::mouseClick(r.tree.viewport(), Qt::LeftButton, {}, itemRect.center());
    EXPECT_TRUE(r.tree.NodeIsSelected(r.a));
    // This point lies below the fourth and last row, so it hits no item.
    QTest::mouseClick(r.tree.viewport(), Qt::LeftButton, {}, QPoint(5, 140));
    EXPECT_EQ(r.tree.MouseLastHitTests(), int(htNowhere));
}
