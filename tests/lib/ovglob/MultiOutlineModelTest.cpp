// The outline's item model without a window: numbering, item operations, errors and the text format.
#include "lib/ovglob/MultiOutline.h"
#include "tests/lib/ovglob/RecordingHooks.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

// "text/level" of every item in index order, checked against an independent pre-order walk.
QStringList Dump(TCustomMultiOutline &o)
{
    // The walk uses child links alone and never reads Index(), so it can disagree with the
    // numbering. The lambda is held in a std::function because it calls itself, and it captures
    // itself and walk by reference, which holds since both live until Dump returns.
    QStringList walk;
    std::function<void(TOutlineNode *)> visit = [&](TOutlineNode *n) {
        for (int i = 0; i < n->ChildCount(); ++i) {
            walk << n->GetNode(i)->Text + QLatin1Char('/') + QString::number(n->GetNode(i)->Level());
            visit(n->GetNode(i));
        }
    };
    // The root is only the starting point and is not listed. Its children are the level 1 items.
    visit(o.RootNode());
    QStringList byIndex;
    // Items are numbered from 1 to ItemCount() inclusive; Items(0) is an error.
    for (int i = 1; i <= o.ItemCount(); ++i) {
        TOutlineNode *n = o.Items(i);
        EXPECT_EQ(n->Index(), i);
        byIndex << n->Text + QLatin1Char('/') + QString::number(n->Level());
    }
    // EXPECT keeps going after a mismatch, so the caller still compares the returned list with its
    // own expectation.
    EXPECT_EQ(byIndex, walk);
    return byIndex;
}

// A farm outline: A(1) > B(2) > C(3); D(4).
void Farm(TCustomMultiOutline &o)
{
    // A failed ASSERT returns from Farm only. The calling test runs on with a partly built
    // outline, so its later failures may be mere consequences. Each expected value is the new
    // item's index, and the tests below use these numbers directly.
    ASSERT_EQ(o.Add(0, QStringLiteral("A")), 1);
    ASSERT_EQ(o.AddChild(1, QStringLiteral("B")), 2);
    ASSERT_EQ(o.AddChild(2, QStringLiteral("C")), 3);
    ASSERT_EQ(o.Add(0, QStringLiteral("D")), 4);
}

QByteArray Save(TCustomMultiOutline &o)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    o.SaveToStream(b);
    return b.data();
}

void Load(TCustomMultiOutline &o, const QByteArray &data)
{
    // QBuffer needs a pointer to a changeable array, hence the copy. It is declared before the
    // buffer so that it outlives it.
    QByteArray copy = data;
    QBuffer b(&copy);
    b.open(QIODevice::ReadOnly);
    o.LoadFromStream(b);
}

// Runs the step and turns an EOutlineError into its message. Any other exception type passes
// through and fails the test in the framework. The fallback text equals none of the expected
// messages, so a step that does not throw cannot pass by accident.
QString ErrorOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const EOutlineError &e) {
        return e.Message();
    }
    return QStringLiteral("(no error)");
}

}  // namespace

TEST(OutlineModel, NumberingFollowsEveryStructuralChange)
{
    struct Case {
        const char *name;
        std::function<void(TCustomMultiOutline &)> change;
        QStringList expected;
    };
    // Indexes passed to a change are those before it. Add(2, "E") makes a sibling of B behind B's
    // whole subtree, so E gets 4 and D moves on to 5. Move takes the destination first, then the
    // source: Move(4, 2, oaAddChild) carries B with its child C under D, and destination 0 stands
    // for the root. Raising C to level 1 puts it directly behind A's remaining subtree. Lowering D
    // by one makes it A's last child; level 3 puts it under B, behind C.
    const std::vector<Case> cases = {
        {"insert before the first item", [](TCustomMultiOutline &o) { EXPECT_EQ(o.Insert(1, QStringLiteral("Z")), 1); },
         {"Z/1", "A/1", "B/2", "C/3", "D/1"}},
        {"insert before a child", [](TCustomMultiOutline &o) { EXPECT_EQ(o.Insert(3, QStringLiteral("Z")), 3); },
         {"A/1", "B/2", "Z/3", "C/3", "D/1"}},
        {"add a sibling of a child", [](TCustomMultiOutline &o) { EXPECT_EQ(o.Add(2, QStringLiteral("E")), 4); },
         {"A/1", "B/2", "C/3", "E/2", "D/1"}},
        {"delete a subtree", [](TCustomMultiOutline &o) { o.Delete(2); }, {"A/1", "D/1"}},
        {"move a subtree under the last item", [](TCustomMultiOutline &o) { o.Move(4, 2, oaAddChild); },
         {"A/1", "D/1", "B/2", "C/3"}},
        {"move a later item before an earlier one", [](TCustomMultiOutline &o) { o.Move(1, 4, oaInsert); },
         {"D/1", "A/1", "B/2", "C/3"}},
        {"move into its own subtree does nothing", [](TCustomMultiOutline &o) { o.Move(3, 1, oaAddChild); },
         {"A/1", "B/2", "C/3", "D/1"}},
        {"move to the top level", [](TCustomMultiOutline &o) { o.Move(0, 3, oaAddChild); },
         {"A/1", "B/2", "D/1", "C/1"}},
        {"level up", [](TCustomMultiOutline &o) { o.Items(3)->SetLevel(1); }, {"A/1", "B/2", "C/1", "D/1"}},
        {"level down", [](TCustomMultiOutline &o) { o.Items(4)->ChangeLevelBy(1); },
         {"A/1", "B/2", "C/3", "D/2"}},
        {"level down twice", [](TCustomMultiOutline &o) { o.Items(4)->SetLevel(3); },
         {"A/1", "B/2", "C/3", "D/3"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new outline for each case keeps one structural change from affecting the next.
        TCustomMultiOutline o;
        Farm(o);
        c.change(o);
        EXPECT_EQ(Dump(o), c.expected);
    }
}

TEST(OutlineModel, ErrorTexts)
{
    struct Case {
        const char *message;
        std::function<void(TCustomMultiOutline &)> step;
    };
    // Two kinds of bad index are told apart: one that can never name an item here, such as 0 or
    // -1, is invalid, while one past the four items is not found. Add accepts 0 as the root, but
    // Delete, Items and Move with oaAdd do not. B cannot go a level deeper because it has no
    // earlier sibling to become its parent, and it cannot be expanded while A is still collapsed.
    const std::vector<Case> cases = {
        {"Invalid outline index", [](TCustomMultiOutline &o) { o.Add(-1, QStringLiteral("x")); }},
        {"Invalid outline index", [](TCustomMultiOutline &o) { o.AddChild(-1, QStringLiteral("x")); }},
        {"Invalid outline index", [](TCustomMultiOutline &o) { o.Insert(-1, QStringLiteral("x")); }},
        {"Invalid outline index", [](TCustomMultiOutline &o) { o.Delete(0); }},
        {"Outline index not found", [](TCustomMultiOutline &o) { o.Delete(99); }},
        {"Invalid outline index", [](TCustomMultiOutline &o) { o.Items(0); }},
        {"Outline index not found", [](TCustomMultiOutline &o) { o.Items(5); }},
        {"Invalid outline index", [](TCustomMultiOutline &o) { o.Move(0, 1, oaAdd); }},
        {"Outline index not found", [](TCustomMultiOutline &o) { o.Move(1, 9, oaAdd); }},
        {"Invalid value for current item", [](TCustomMultiOutline &o) { o.SetCurItem(-1); }},
        {"Outline index not found", [](TCustomMultiOutline &o) { o.SetCurItem(7); }},
        {"Incorrect level assignment", [](TCustomMultiOutline &o) { o.Items(1)->SetLevel(0); }},
        {"Incorrect level assignment", [](TCustomMultiOutline &o) { o.Items(2)->ChangeLevelBy(1); }},
        {"Parent must be expanded", [](TCustomMultiOutline &o) { o.Items(2)->Expand(); }},
        {"Invalid selection", [](TCustomMultiOutline &o) { o.SetSelectedItem(-1); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        TCustomMultiOutline o;
        Farm(o);
        EXPECT_EQ(ErrorOf([&] { c.step(o); }), QLatin1String(c.message));
    }
}

TEST(OutlineModel, FailedAttachGoesToTheExceptionHandlerAndReturnsZero)
{
    // The hooks have to be installed before the failing call, and being declared first they are
    // removed only after both outlines are gone.
    TRecordingHooks hooks;
    TCustomMultiOutline o;
    Farm(o);
    // Only four items exist, so 42 names nothing. Unlike Delete(99), which throws to its caller,
    // Add passes this error to the handler and returns 0, a value no item can have as its index.
    EXPECT_EQ(o.Add(42, QStringLiteral("x")), 0);
    EXPECT_EQ(o.ItemCount(), 4);
    ASSERT_EQ(hooks.Errors, QStringList{QStringLiteral("Outline index not found")});

    // Items down to level 256, then one more child is refused.
    TCustomMultiOutline deep;
    // The chain has one item per level, so each item's index equals its level and last ends at
    // 256.
    int last = deep.Add(0, QStringLiteral("L1"));
    for (int level = 2; level <= 256; ++level)
        last = deep.AddChild(last, QStringLiteral("L%1").arg(level));
    ASSERT_EQ(deep.Items(last)->Level(), 256);
    // The refused child must leave no trace: the result is 0 and the count stays at 256.
    EXPECT_EQ(deep.AddChild(last, QStringLiteral("too deep")), 0);
    EXPECT_EQ(deep.ItemCount(), 256);
    // The list already holds the error from Add(42), so only its newest entry is compared.
    EXPECT_EQ(hooks.Errors.last(), QStringLiteral("Maximum outline depth exceeded"));
}

TEST(OutlineModel, LookupsAndPaths)
{
    TCustomMultiOutline o;
    Farm(o);
    // Only the addresses of these two matter: one is attached to an item, the other to none.
    int tag = 0, other = 0;
    o.Items(3)->Data = &tag;
    o.Items(2)->SetText(QStringLiteral("Paddock A"));
    // The lookup ignores case. It answers 0 when nothing matches, as does GetDataItem.
    EXPECT_EQ(o.GetTextItem(QStringLiteral("paddock a")), 2);
    EXPECT_EQ(o.GetTextItem(QStringLiteral("nowhere")), 0);
    EXPECT_EQ(o.GetDataItem(&tag), 3);
    EXPECT_EQ(o.GetDataItem(&other), 0);
    // Character 178 is U+00B2, the same one written as an escape in the expected path.
    o.ItemSeparator = QString(QChar(178));
    EXPECT_EQ(o.Items(3)->GetFullPath(), QStringLiteral("A\u00B2Paddock A\u00B2C"));
    EXPECT_EQ(o.RootNode()->GetFullPath(), QString());
    // From C the parents lead through B to A, which has index 1.
    EXPECT_EQ(o.Items(3)->GetTopItem(), 1);
    // This is the last index in A's whole subtree, which is C at 3, not A's last direct child B at
    // 2.
    EXPECT_EQ(o.Items(1)->GetLastIndex(), 3);
    // Only direct children count, so the one after A is D at 4, with B and C passed over. These
    // child functions report "none" as -1, whereas the lookups above use 0.
    EXPECT_EQ(o.RootNode()->GetNextChild(1), 4);
    EXPECT_EQ(o.RootNode()->GetNextChild(4), -1);
    EXPECT_EQ(o.RootNode()->GetPrevChild(4), 1);
    EXPECT_EQ(o.Items(1)->GetFirstChild(), 2);
    EXPECT_EQ(o.Items(3)->GetLastChild(), -1);
}

TEST(OutlineModel, ExpansionAndVisibleRows)
{
    TCustomMultiOutline o;
    Farm(o);
    std::vector<int> expanded, collapsed;
    o.OnExpand = [&](int i) { expanded.push_back(i); };
    o.OnCollapse = [&](int i) { collapsed.push_back(i); };
    // New items start collapsed, so only A and D have rows.
    EXPECT_EQ(o.RowCount(), 2);
    o.Items(1)->FullExpand();
    EXPECT_EQ(o.RowCount(), 4);
    // Rows count from 0 here: A, B, C are 0, 1, 2. Asked through the root node, the same item is
    // number 3.
    EXPECT_EQ(o.GetVisibleNode(2)->Text, QStringLiteral("C"));
    EXPECT_EQ(o.RootNode()->GetVisibleNode(3)->Text, QStringLiteral("C"));
    EXPECT_EQ(o.RootNode()->ExpandCount(), 4);
    // A reports before B. C and D have no children and report nothing.
    EXPECT_EQ(expanded, (std::vector<int>{1, 2}));
    o.Items(1)->Collapse();
    EXPECT_EQ(o.RowCount(), 2);
    EXPECT_FALSE(o.Items(2)->Expanded()) << "collapsing closes the descendants";
    // B was closed along with A but raised no event of its own; only the item asked to collapse
    // reports.
    EXPECT_EQ(collapsed, (std::vector<int>{1}));
    o.KeepExpanded = true;
    o.Items(1)->Expand();
    o.Items(1)->Collapse();
    EXPECT_EQ(collapsed.size(), 1u) << "KeepExpanded collapses silently";
    // The flag suppresses the event, not the collapse itself.
    EXPECT_FALSE(o.Items(1)->Expanded());

    // Deleting the last child of an expanded parent collapses the parent.
    o.Items(1)->FullExpand();
    // C was B's only child. A parent left marked as expanded with nothing below it is what the
    // next two checks rule out.
    o.Delete(3);
    EXPECT_FALSE(o.Items(2)->Expanded());
    EXPECT_FALSE(o.Items(2)->HasChildren());
}

TEST(OutlineModel, TicksOfAParentChangeItsChildrenWithOneSelectEach)
{
    TCustomMultiOutline o;
    const int farm = o.Add(0, QStringLiteral("Farm"));
    for (const char *p : {"P1", "P2", "P3"})
        o.AddChild(farm, QLatin1String(p));
    // The grandchild goes in right behind P1 and takes index 3, so P2 becomes 4 and P3 becomes 5.
    // The checks below rely on this numbering.
    o.AddChild(2, QStringLiteral("grandchild"));
    int selects = 0;
    QStringList currentDuringSelect;
    o.OnSelect = [&] {
        // Reading SelectedItem() inside the event shows that each child is made the current item
        // while its own event runs. Afterwards the parent is current again, as checked below.
        ++selects;
        currentDuringSelect << o.Items(o.SelectedItem())->Text;
    };
    o.Items(farm)->Expand();
    o.SetSelectedItem(farm);
    o.ToggleNodeSelect();
    EXPECT_EQ(selects, 3);
    EXPECT_EQ(currentDuringSelect, (QStringList{"P1", "P2", "P3"}));
    EXPECT_TRUE(o.Items(2)->Selected() && o.Items(4)->Selected() && o.Items(5)->Selected());
    EXPECT_FALSE(o.Items(farm)->Selected()) << "the parent's own tick is not changed";
    EXPECT_FALSE(o.Items(3)->Selected()) << "grandchildren are not changed";
    EXPECT_EQ(o.SelectedItem(), farm);

    // Leaves P1 and P3 ticked and P2 not, a mixed state. SetSelect raises no OnSelect: the count
    // goes from 3 to 6 through the toggle alone, which reports P2 too although it was already
    // unticked.
    o.Items(4)->SetSelect(false);
    o.ToggleNodeSelect();  // any ticked child: all are unticked
    EXPECT_EQ(selects, 6);
    EXPECT_FALSE(o.Items(2)->Selected() || o.Items(4)->Selected() || o.Items(5)->Selected());

    // P2 has no children, so the toggle changes its own tick and raises one event.
    o.SetSelectedItem(4);
    o.ToggleNodeSelect();
    EXPECT_TRUE(o.Items(4)->Selected());
    EXPECT_EQ(selects, 7);
    // Switching multi-selection off keeps the existing tick, and the toggle then does nothing.
    o.MultiSelect = false;
    o.ToggleNodeSelect();
    EXPECT_TRUE(o.Items(4)->Selected()) << "no ticks without multi-selection";
    // Clearing works even with multi-selection off, and raises no OnSelect.
    o.ClearSelected();
    EXPECT_FALSE(o.Items(4)->Selected());
    EXPECT_EQ(selects, 7);
}

TEST(OutlineModel, SelectedItemDefaultsToTheGridRowAndFollowsCollapse)
{
    TCustomMultiOutline o;
    // An empty outline has no current item, which is reported as 0.
    EXPECT_EQ(o.SelectedItem(), 0);
    Farm(o);
    EXPECT_EQ(o.SelectedItem(), 1) << "the item on the first row";
    o.Items(1)->FullExpand();
    o.SetSelectedItem(3);
    // Rows count from 0 while items count from 1, so C, item 3, is on row 2.
    EXPECT_EQ(o.Row(), 2);
    o.Items(1)->Collapse();
    EXPECT_EQ(o.SelectedItem(), 1) << "a hidden current item moves to its visible ancestor";
    // Deleting A takes B and C with it and renumbers D to 1. The current item must name an item
    // that still exists.
    o.Delete(1);
    EXPECT_EQ(o.Items(o.SelectedItem())->Text, QStringLiteral("D"));
}

TEST(OutlineModel, TextFormatRoundTrip)
{
    TCustomMultiOutline o;
    // An item has one TAB less than its level, and each line ends in CR LF.
    const QByteArray text("A\r\n\tB\r\n\t\tC\r\nD\r\n");
    Load(o, text);
    EXPECT_EQ(Dump(o), (QStringList{"A/1", "B/2", "C/3", "D/1"}));
    EXPECT_FALSE(o.Items(1)->Expanded()) << "loaded items are collapsed";
    EXPECT_EQ(o.SelectedItem(), 1);
    // Saving must give back the loaded bytes exactly, including the line end after the last item.
    EXPECT_EQ(Save(o), text);
    EXPECT_EQ(o.Lines().ToStringList(), (QStringList{"A", "\tB", "\t\tC", "D"}));
}

TEST(OutlineModel, TextFormatReading)
{
    struct Case {
        const char *name;
        QByteArray data;
        QStringList expected;  // or the error text as the one entry
    };
    // One character over the limit: 4095 characters before the line end still load, as a case
    // below shows.
    const QByteArray longLine = QByteArray(4096, 'x') + "\r\n";
    // The first line sets the base, whatever its indent: after "\tA" another line with one TAB is
    // again level 1, and one with none would be level 0, which is an error. A line may be at most
    // one level deeper than the one before. The end mark's literal is split because the C after it
    // would otherwise be read as another hex digit of the escape. B is kept and C is dropped.
    const std::vector<Case> cases = {
        {"first line with one TAB is top-level", "\tA\r\n\tB\r\n", {"A/1", "B/1"}},
        {"blanks count as levels", "A\r\n B\r\n", {"A/1", "B/2"}},
        {"two levels deeper", "A\r\n\t\tB\r\n", {"File load error"}},
        {"climbing past the root", "\tA\r\nB\r\n", {"File load error"}},
        {"end mark stops the data", "A\r\nB\x1a" "C\r\n", {"A/1", "B/1"}},
        {"last line without line end", "A\r\n\tB", {"A/1", "B/2"}},
        {"line longer than the buffer", longLine, {"Line too long"}},
        {"longest line that fits", QByteArray(4095, 'y') + "\r\n", {QString(4095, QLatin1Char('y')) + "/1"}},
        {"Windows-1252 text", "Caf\xe9\r\n", {QStringLiteral("Caf\u00e9/1")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TCustomMultiOutline o;
        QStringList got;
        try {
            Load(o, c.data);
            got = Dump(o);
        } catch (const EOutlineError &e) {
            // The message takes the place of the dump, so a single comparison covers both
            // outcomes.
            got = QStringList{e.Message()};
        }
        EXPECT_EQ(got, c.expected);
    }
}

TEST(OutlineModel, SavingRefusesALineTheLoaderCouldNotRead)
{
    TCustomMultiOutline o;
    // Adding so long a text is accepted; the limit of 4095 characters applies only when the text
    // is written or read.
    o.Add(0, QString(5000, QLatin1Char('z')));
    EXPECT_EQ(ErrorOf([&] { Save(o); }), QStringLiteral("Line too long"));
}

TEST(OutlineModel, StringsViewAddsByLeadingTabs)
{
    struct Case {
        QStringList lines;
        QStringList expected;
    };
    // Here a line's level depends on the items already present, not on the first line's indent.
    // With "\tA" then "\tB", A is level 1 as there is nothing before it, and B's one TAB after a
    // level 1 item gives level 2; the stream reader makes both level 1. Three TABs after A would
    // need an item of level 3, so that case fails.
    const std::vector<Case> cases = {
        {{"A", "\tB", "\t\tC", "D"}, {"A/1", "B/2", "C/3", "D/1"}},
        // d TABs after an item of level d or more give level d + 1.
        {{"A", "\tB", "\tC"}, {"A/1", "B/2", "C/2"}},
        {{"A", "B"}, {"A/1", "B/1"}},
        {{"\tA", "\tB"}, {"A/1", "B/2"}},
        {{"A", "\t\t\tB"}, {"File load error"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines.join(QLatin1Char('|')).toStdString());
        TCustomMultiOutline o;
        QStringList got;
        try {
            o.SetStrings(c.lines);
            got = Dump(o);
        } catch (const EOutlineError &e) {
            got = QStringList{e.Message()};
        }
        EXPECT_EQ(got, c.expected);
    }
    TCustomMultiOutline o;
    // Positions in the strings view count from 0, unlike item indexes.
    EXPECT_EQ(o.Lines().Add(QStringLiteral("first")), 0);
    EXPECT_EQ(o.Lines().Add(QStringLiteral("\tsecond")), 1);
    // The list is now zero, first, second, so position 2 is the child "\tsecond".
    o.Lines().Insert(0, QStringLiteral("zero"));
    o.Lines().Delete(2);
    EXPECT_EQ(o.Lines().ToStringList(), (QStringList{"zero", "first"}));
}
