// Selecting, counting and searching list items, string-list arithmetic, mapped combos and width fitting.
#include "lib/ovglob/MultiOutline.h"
#include "platform/dbcontrols/Grids.h"
#include "platform/rtl/Classes.h"
#include "tests/vek/support/ScriptedShell.h"
#include "tests/vek/db/widgets/TrackedObject.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListMappedCombo.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QStyle>

namespace {

// Farms with paddocks: 1 Home, 2 North (tick), 3 nOrth2, 4 Back, 5 Creek (tick, no object), 6 Nook.
std::unique_ptr<TMultiOutline> FarmOutline()
{
    // The adding order fixes the indexes the tests rely on. Items are numbered from 1 through the
    // whole tree, so Back becomes 4 only because Home and its two paddocks are added first. A new
    // item in the middle shifts the ticks below and the indexes expected elsewhere.
    auto outline = std::make_unique<TMultiOutline>();
    const int home = outline->AddObject(0, QStringLiteral("Home"), Global::IDSlot(1));
    outline->AddChildObject(home, QStringLiteral("North"), Global::IDSlot(10));
    outline->AddChildObject(home, QStringLiteral("nOrth2"), Global::IDSlot(11));
    const int back = outline->AddObject(0, QStringLiteral("Back"), Global::IDSlot(2));
    outline->AddChild(back, QStringLiteral("Creek"));
    outline->AddChildObject(back, QStringLiteral("Nook"), Global::IDSlot(12));
    // One tick is on an item with an object and one on an item without, so that a count restricted
    // to objects gives a different result from a plain one.
    outline->Items(2)->SetSelect(true);
    outline->Items(5)->SetSelect(true);
    return outline;
}

TEST(ListSelection, OutlineTicksSetCountedAndInverted)
{
    auto outline = FarmOutline();
    struct TCase {
        int Level;
        bool WithObjectOnly;
        int Count;
    };
    // Level 0 counts through the whole tree and level 1 is the farms, of which none is ticked.
    // Restricting the count to items with an object drops Creek and leaves North, hence 1.
    for (const TCase &c : {TCase{0, false, 2}, TCase{2, false, 2}, TCase{1, false, 0}, TCase{0, true, 1}}) {
        SCOPED_TRACE(c.Level * 10 + c.WithObjectOnly);
        EXPECT_EQ(Global::GetSelectedCount(outline.get(), c.Level, c.WithObjectOnly), c.Count);
    }
    // Six items with two ticked become four ticked: Home, nOrth2, Back and Nook. Farms are
    // inverted along with their paddocks.
    Global::SelectObjectItems(outline.get(), Global::smInvert);
    EXPECT_EQ(Global::GetSelectedCount(outline.get(), 0, false), 4);
    EXPECT_FALSE(outline->Items(2)->Selected());
    Global::SelectObjectItems(outline.get(), Global::smAll);
    EXPECT_EQ(Global::GetSelectedCount(outline.get(), 1, false), 2);
    Global::SelectObjectItems(outline.get(), Global::smNone);
    EXPECT_EQ(Global::GetSelectedCount(outline.get(), 0, false), 0);
}

TEST(ListSelection, ListBoxSelectionOnlyWhenMultiSelect)
{
    QListWidget list;
    // Items 0 to 2 get the IDs 1 to 3, and the last gets a null object for the object-only count
    // below.
    for (int i = 0; i < 4; ++i)
        Global::SetItemObject(new QListWidgetItem(QString::number(i), &list), i == 3 ? nullptr : Global::IDSlot(i + 1));
    Global::SelectObjectItems(&list, Global::smAll);
    EXPECT_EQ(Global::GetSelectedCount(&list, 0, false), 0); // single-select boxes are left alone
    // A QListWidget starts in single selection, so the mode has to change before more than one
    // item can be selected.
    list.setSelectionMode(QAbstractItemView::MultiSelection);
    list.item(1)->setSelected(true);
    // With only item 1 selected, inverting leaves 0, 2 and 3 selected.
    Global::SelectObjectItems(&list, Global::smInvert);
    EXPECT_EQ(Global::GetSelectedCount(&list, 0, false), 3);
    EXPECT_FALSE(list.item(1)->isSelected());
    EXPECT_EQ(Global::GetSelectedCount(&list, 0, true), 2); // item 3 has no object
    // A control that is neither an outline nor a list box counts as having no selection, rather
    // than failing.
    QComboBox other;
    EXPECT_EQ(Global::GetSelectedCount(&other, 0, false), 0);
}

TEST(ListSelection, PathElementsOfTheCurrentNode)
{
    auto outline = FarmOutline();
    outline->FullExpand();
    outline->SetSelectedItem(6);
    // Path elements are numbered from 1 at the top. Nook lies at level 2 under Back, so element 3
    // is past the end of the path and gives an empty string, as does an outline without items.
    EXPECT_EQ(Global::GetSelectedOutlinePathItem(outline.get(), 1), QStringLiteral("Back"));
    EXPECT_EQ(Global::GetSelectedOutlinePathItem(outline.get(), 2), QStringLiteral("Nook"));
    EXPECT_EQ(Global::GetSelectedOutlinePathItem(outline.get(), 3), QString());
    TMultiOutline empty;
    EXPECT_EQ(Global::GetSelectedOutlinePathItem(&empty, 1), QString());
}

TEST(ListSelection, FirstLetterMovesToTheNextMatchAndWraps)
{
    auto outline = FarmOutline();
    // The search begins after the current item. From Home it finds North, nOrth2 and Nook, passing
    // over Back and Creek, and the fourth call comes round to North again.
    outline->SetSelectedItem(1);
    const QList<int> expected = {2, 3, 6, 2}; // paddocks only, any case, wrapping past the end
    for (int index : expected) {
        Global::SelectByFirstLetter(outline.get(), QLatin1Char('n'));
        EXPECT_EQ(outline->SelectedItem(), index);
    }

    TStringGrid grid;
    grid.SetRowCount(5);
    const QStringList rows = {"Heading", "apple", "Banana", "avocado", "cherry"};
    for (int r = 0; r < rows.size(); ++r)
        grid.SetCells(0, r, rows[r]);
    // From apple in row 1 the next match is avocado in row 3, and the one after that wraps back to
    // row 1. The capital A matches the lower-case texts, and a letter without a match leaves the
    // row where it is.
    grid.SetRow(1);
    Global::SelectByFirstLetter(&grid, QLatin1Char('A'));
    EXPECT_EQ(grid.Row(), 3);
    Global::SelectByFirstLetter(&grid, QLatin1Char('A'));
    EXPECT_EQ(grid.Row(), 1);
    Global::SelectByFirstLetter(&grid, QLatin1Char('z'));
    EXPECT_EQ(grid.Row(), 1);
}

TEST(ListSelection, RemovingItemsKeepsTheListsAligned)
{
    // Declared before the list because each TTracked holds a reference to this counter and
    // increments it on destruction, so it must outlive them.
    int destroyed = 0;
    TStringList strings;
    strings.AddObject(QStringLiteral("Apple"), new TTracked(destroyed));
    strings.AddObject(QStringLiteral("pear"), Global::IDSlot(4));
    strings.AddObject(QStringLiteral("APPLE"), new TTracked(destroyed));
    auto *plum = new TTracked(destroyed);
    strings.AddObject(QStringLiteral("Plum"), plum);
    // "apple" twice removes two occurrences; "fig" is not there; an ID slot is never freed.
    Global::RemoveListItems(strings, QStringList{"apple", "fig", "PEAR", "apple"}, false, true);
    // Matching ignores case, so the two "apple" entries take out Apple and APPLE, one each. Only
    // those two carried tracked objects, hence a count of 2.
    ASSERT_EQ(strings.Count(), 1);
    EXPECT_EQ(strings.Strings(0), QStringLiteral("Plum"));
    EXPECT_EQ(destroyed, 2);

    Global::RemoveListItemsInArray(strings, QVariantList{QStringLiteral("plum")}, true, false);
    EXPECT_EQ(strings.Count(), 0);
    EXPECT_EQ(destroyed, 2); // not freed without FreeObjects: still the caller's
    // Deleted only after the count has been checked, since this raises it to 3.
    delete plum;
}

TEST(ListSelection, MissingItemsAreAddedWithTheirObjects)
{
    TStringList target{QStringLiteral("a"), QStringLiteral("B")};
    TStringList source;
    source.AddObject(QStringLiteral("b"), Global::IDSlot(2));
    source.AddObject(QStringLiteral("c"), Global::IDSlot(3));
    // "b" already matches "B" without regard to case and is not added again. Only "c" is appended,
    // bringing its ID slot with it.
    Global::AddMissingItems(target, source);
    ASSERT_EQ(target.Count(), 3);
    EXPECT_EQ(target.Strings(2), QStringLiteral("c"));
    EXPECT_EQ(Global::SlotID(target.Objects(2)), 3);
    Global::LowerCaseStrings(target);
    EXPECT_EQ(target.Strings(1), QStringLiteral("b"));
}

TEST(ListSelection, MappedCombosFindByValueAndTakeMonthNames)
{
    TScriptedShell shell;
    TwwDBComboBox combo;
    // With both flags set the combo holds full month names mapped to the month numbers, so index 2
    // shows March with the value "3". FindID then compares mapped values: 12 is at index 11, and
    // 13 gives -1.
    Global::FillObjectWithMonthNames(&combo, true, true);
    ASSERT_EQ(combo.count(), 12);
    EXPECT_TRUE(combo.MapList());
    EXPECT_EQ(combo.itemText(2), QStringLiteral("March"));
    EXPECT_EQ(combo.MappedValue(2), QStringLiteral("3"));
    EXPECT_EQ(Global::FindID(&combo, 12), 11);
    EXPECT_EQ(Global::FindID(&combo, 13), -1);

    // Filling the same combo again replaces its items and turns mapping off, so Jan stands at
    // index 0.
    Global::FillObjectWithMonthNames(&combo, false, false);
    EXPECT_FALSE(combo.MapList());
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Jan"));
    EXPECT_EQ(Global::FindID(&combo, 2), 1); // by the item object now

    TwwDBComboBox mapped;
    mapped.SetMapList(true);
    // Duplicates are judged by the displayed text, with case respected, and not by the value. The
    // second "Seven" adds no item, "seven" does, and another "seven" after ApplyList is still
    // refused, which leaves two items.
    Global::AddComboMapItem(&mapped, 7, QStringLiteral("Seven"));
    Global::AddComboMapItem(&mapped, 8, QStringLiteral("Seven"));
    Global::AddComboMapItem(&mapped, 9, QStringLiteral("seven"));
    mapped.ApplyList();
    Global::AddComboMapItem(&mapped, 10, QStringLiteral("seven"));
    EXPECT_EQ(mapped.count(), 2);
    EXPECT_EQ(mapped.MappedValue(1), QStringLiteral("9"));
    EXPECT_TRUE(mapped.SetValue(QStringLiteral("9")));
    EXPECT_EQ(mapped.currentIndex(), 1);
    EXPECT_TRUE(shell.Traps.isEmpty());
}

TEST(ListSelection, WidthsFitTheWidestItem)
{
    QComboBox combo;
    combo.resize(40, 20);
    combo.addItem(QStringLiteral("a"));
    combo.addItem(QStringLiteral("a much longer item text"));
    const int widest = Global::GetMaxItemWidth(&combo);
    // The comparison uses the upper-case text because items are measured in capitals, and it is
    // strict because the scroll bar's width is added.
    EXPECT_GT(widest, combo.fontMetrics().horizontalAdvance(QStringLiteral("A MUCH LONGER ITEM TEXT")));
    Global::FitComboDropDownWidth(&combo);
    EXPECT_EQ(combo.maxVisibleItems(), 20);

    TwwDBComboBox empty;
    empty.resize(0, 20);
    EXPECT_EQ(Global::GetMaxItemWidth(&empty), 0);
    // With nothing to measure and a control of zero width, the drop-down still gets a width of
    // 200.
    Global::FitComboDropDownWidth(&empty);
    EXPECT_EQ(empty.DropDownWidth(), 200);

    // Mapped items are measured without their values.
    TwwDBComboBox mapped;
    mapped.SetMapList(true);
    mapped.AddItem(QStringLiteral("ab\t123456789012345"));
    EXPECT_EQ(Global::GetMaxItemWidth(&mapped), mapped.fontMetrics().horizontalAdvance(QStringLiteral("AB")) +
                                                    mapped.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                                                &mapped));

    QListWidget list;
    list.resize(30, 100);
    new QListWidgetItem(QStringLiteral("wider than thirty pixels"), &list);
    Global::FitListBoxScrollWidth(&list);
    EXPECT_EQ(Global::ListBoxScrollWidth(&list), Global::GetMaxItemWidth(&list));
    // Once the box is wider than its text the scroll width goes back to 0, so a value from an
    // earlier, narrower size does not linger.
    list.resize(2000, 100);
    Global::FitListBoxScrollWidth(&list);
    EXPECT_EQ(Global::ListBoxScrollWidth(&list), 0);
}

TEST(ListSelection, TrimmingTextToAWidth)
{
    QFont font;
    const QFontMetrics fm(font);
    const QString text = QStringLiteral("Paddock name");
    const int full = fm.horizontalAdvance(text);
    EXPECT_EQ(Global::TrimTextToWidth(fm, full + 5, text, false), text);
    EXPECT_EQ(Global::TrimTextToWidth(fm, 0, text, false), text); // nothing would remain
    // The last argument selects the end that is cut: false keeps the start of the text, true keeps
    // its end.
    const QString right = Global::TrimTextToWidth(fm, full / 2, text, false);
    const QString left = Global::TrimTextToWidth(fm, full / 2, text, true);
    EXPECT_TRUE(text.startsWith(right) && right.size() < text.size());
    EXPECT_TRUE(text.endsWith(left) && left.size() < text.size());
    EXPECT_LE(fm.horizontalAdvance(right), full / 2);
    // One more character would no longer fit, so the result is the longest start of the text
    // within the width, not merely a short enough one.
    EXPECT_GT(fm.horizontalAdvance(text.left(right.size() + 1)), full / 2);
}

} // namespace
