// The list-control helpers on every control kind: freeing attached objects once, emptying, finding by ID,
// dates in combos and month names.
#include "lib/ovcont/ovTreeView.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/dbcontrols/Grids.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "tests/vek/support/ScriptedShell.h"
#include "tests/vek/db/widgets/TrackedObject.h"
#include "vek/db/widgets/ListControls.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTreeWidget>

#include <functional>

namespace {

// One control kind: how to make it with texts and slots, and how to read an item's slot back.
struct TKind {
    // Goes into SCOPED_TRACE, so a failed check inside the loop over the kinds says which control
    // it was on.
    const char *Name;
    // texts and slots run in parallel, so slots must be at least as long as texts. The outline and
    // the ov tree view also read the first entry unasked, so texts must not be empty. The control
    // comes back without a parent, and the test has to free it.
    std::function<QObject *(const QStringList &texts, const QList<void *> &slots)> Make;
    std::function<int(QObject *)> Count;
    std::function<void *(QObject *, int)> Slot; // by the index FindID reports
    int FirstIndex;                             // outlines count from 1, grids from their first data row
};

// Builds the table that the tests loop over, one row per control kind. Texts go in so that item i
// of Make is read back by Slot at FirstIndex + i, whatever the shape of the control: a flat list,
// a tree or grid rows.
QList<TKind> Kinds()
{
    using namespace Global;
    return {
        {"list box",
         [](const QStringList &texts, const QList<void *> &slots) {
             auto *list = new QListWidget;
             for (int i = 0; i < texts.size(); ++i)
                 SetItemObject(new QListWidgetItem(texts[i], list), slots[i]);
             return static_cast<QObject *>(list);
         },
         [](QObject *o) { return static_cast<QListWidget *>(o)->count(); },
         [](QObject *o, int i) { return ItemObject(static_cast<QListWidget *>(o)->item(i)); }, 0},
        {"combo box",
         [](const QStringList &texts, const QList<void *> &slots) {
             auto *combo = new QComboBox;
             for (int i = 0; i < texts.size(); ++i) {
                 combo->addItem(texts[i]);
                 // A combo has no item object to hand over, so its slot is set by control and
                 // index, after the item exists.
                 SetItemObject(combo, i, slots[i]);
             }
             return static_cast<QObject *>(combo);
         },
         [](QObject *o) { return static_cast<QComboBox *>(o)->count(); },
         [](QObject *o, int i) { return ItemObject(static_cast<QComboBox *>(o), i); }, 0},
        {"outline",
         [](const QStringList &texts, const QList<void *> &slots) {
             auto *outline = new TMultiOutline;
             // A parent with children, so that nodes of every level are visited.
             const int top = outline->AddObject(0, texts[0], slots[0]);
             // The parent is node 1 and text i becomes node i + 1, so counting from 1 still
             // follows the order of the texts.
             for (int i = 1; i < texts.size(); ++i)
                 outline->AddChildObject(top, texts[i], slots[i]);
             return static_cast<QObject *>(outline);
         },
         [](QObject *o) { return static_cast<TMultiOutline *>(o)->ItemCount(); },
         [](QObject *o, int i) { return static_cast<TMultiOutline *>(o)->Items(i)->Data; }, 1},
        {"ov tree view",
         [](const QStringList &texts, const QList<void *> &slots) {
             auto *tree = new TovTreeView;
             auto *top = new QTreeWidgetItem(tree, QStringList{texts[0]});
             SetItemObject(top, slots[0]);
             for (int i = 1; i < texts.size(); ++i)
                 SetItemObject(new QTreeWidgetItem(top, QStringList{texts[i]}), slots[i]);
             // The tree goes into the tests with a selected node, so emptying it also has to deal
             // with a selection on a node that goes away.
             tree->SelectNode(top, true);
             return static_cast<QObject *>(tree);
         },
         [](QObject *o) { return int(static_cast<TovTreeView *>(o)->AllNodes().size()); },
         [](QObject *o, int i) { return ItemObject(static_cast<TovTreeView *>(o)->AllNodes().at(i)); }, 0},
        {"tree view",
         [](const QStringList &texts, const QList<void *> &slots) {
             auto *tree = new QTreeWidget;
             // Null just for the first text, which becomes a top-level node. After that every node
             // is the parent of the next, so walking the tree from the top meets the nodes in the
             // order of the texts.
             QTreeWidgetItem *parent = nullptr;
             for (int i = 0; i < texts.size(); ++i) {
                 // A chain of three levels.
                 auto *node = parent ? new QTreeWidgetItem(parent, QStringList{texts[i]})
                                     : new QTreeWidgetItem(tree, QStringList{texts[i]});
                 SetItemObject(node, slots[i]);
                 parent = node;
             }
             return static_cast<QObject *>(tree);
         },
         [](QObject *o) {
             int n = 0;
             // The iterator goes through nodes of every depth, parents before children, and yields
             // null after the last one, which ends the loop.
             for (QTreeWidgetItemIterator it(static_cast<QTreeWidget *>(o)); *it; ++it)
                 ++n;
             return n;
         },
         [](QObject *o, int i) {
             QTreeWidgetItemIterator it(static_cast<QTreeWidget *>(o));
             // Steps i nodes on from the first, in the same order as the count above. i must be
             // below the count, as beyond the last node *it is null.
             for (int k = 0; k < i; ++k)
                 ++it;
             return ItemObject(*it);
         },
         0},
        {"string grid",
         [](const QStringList &texts, const QList<void *> &slots) {
             auto *grid = new TStringGrid;
             grid->SetColCount(2);
             // One row more than there are texts: row 0 holds the heading and text i goes to row i
             // + 1. Count takes that row off again, so four texts count as 4 here too.
             grid->SetRowCount(texts.size() + 1);
             grid->SetCells(0, 0, QStringLiteral("Heading"));
             for (int i = 0; i < texts.size(); ++i) {
                 grid->SetCells(0, i + 1, texts[i]);
                 SetGridObject(grid, 0, i + 1, slots[i]);
             }
             return static_cast<QObject *>(grid);
         },
         [](QObject *o) { return static_cast<TStringGrid *>(o)->RowCount() - 1; },
         [](QObject *o, int i) { return GridObject(static_cast<TStringGrid *>(o), 0, i); }, 1},
    };
}

TEST(ListControls, ClearObjectsFreesEachObjectOnceOnEveryKind)
{
    for (const TKind &kind : Kinds()) {
        SCOPED_TRACE(kind.Name);
        // The tracked objects count their destruction in this variable, so it is declared before
        // them and must outlive them. It starts again at 0 for the next kind.
        int destroyed = 0;
        auto *shared = new TTracked(destroyed);
        auto *own = new TTracked(destroyed);
        // The same object on two items, one object, and an ID that must never be taken for an object.
        QObject *control = kind.Make({"a", "b", "c", "d"}, {shared, own, Global::IDSlot(7), shared});
        // Taken after the two objects were made, so it includes them and must fall by exactly 2.
        const int before = TListObject::LiveCount();

        Global::ClearObjects(control);
        // Three of the four slots hold an object, but two of those hold the same one. A count of 3
        // would mean that shared was deleted twice.
        EXPECT_EQ(destroyed, 2);
        EXPECT_EQ(TListObject::LiveCount(), before - 2);
        // Only the slots are emptied, the items stay. The loop below then also expects null where
        // ID 7 was, so IDs are cleared along with the objects.
        ASSERT_EQ(kind.Count(control), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(kind.Slot(control, kind.FirstIndex + i), nullptr) << i;

        // A second pass finds nothing left to free.
        Global::ClearObjects(control);
        EXPECT_EQ(destroyed, 2);

        // Frees the control as well and sets the caller's pointer to null. The slots are already
        // empty, so the count of destroyed objects stays at 2.
        EXPECT_TRUE(Global::ClearList(control, true, true));
        EXPECT_EQ(control, nullptr);
        EXPECT_EQ(destroyed, 2);
    }
}

TEST(ListControls, ClearListEmptiesEveryKindAndFreesOnlyWhenAsked)
{
    for (const TKind &kind : Kinds()) {
        SCOPED_TRACE(kind.Name);
        int destroyed = 0;
        // The unique_ptr stays the owner throughout. It is declared after destroyed, so it dies
        // first at the end of the loop body and the counter still exists when the object adds to
        // it.
        auto object = std::make_unique<TTracked>(destroyed);
        QObject *control = kind.Make({"a", "b"}, {object.get(), Global::IDSlot(3)});
        // Turns null by itself when the control is destroyed, which shows that the delete below
        // really ended it.
        QPointer<QObject> watch(control);

        // Without FreeObjects the object stays the caller's; without FreeList the control stays.
        EXPECT_TRUE(Global::ClearList(control, false, false));
        EXPECT_EQ(destroyed, 0);
        ASSERT_NE(control, nullptr);
        // A grid is emptied by blanking its data cells, while the other kinds lose their items, so
        // the two need different checks.
        if (qobject_cast<TStringGrid *>(control)) {
            EXPECT_EQ(kind.Count(control), 2); // the row count stays
            EXPECT_EQ(static_cast<TStringGrid *>(control)->Cells(0, 1), QString());
            EXPECT_EQ(kind.Slot(control, 1), nullptr);
        } else {
            EXPECT_EQ(kind.Count(control), 0);
        }
        // ClearList was told not to free the control, so the test does it. The attached object
        // must survive this too, hence the check of destroyed afterwards.
        delete control;
        EXPECT_TRUE(watch.isNull());
        EXPECT_EQ(destroyed, 0);
    }
}

TEST(ListControls, ClearListOnNothingOrAnUnknownKindDoesNothing)
{
    TScriptedShell shell;
    // ClearList may set the pointer to null, so it needs a QObject * variable of exactly that
    // type, not a temporary. The same goes for obj below.
    QObject *none = nullptr;
    EXPECT_FALSE(Global::ClearList(none, true, true));

    auto *label = new QLabel(QStringLiteral("x"));
    QObject *obj = label;
    EXPECT_FALSE(Global::ClearList(obj, true, true));
    EXPECT_EQ(obj, label); // not freed
    EXPECT_EQ(label->text(), QStringLiteral("x"));
    Global::ClearObjects(obj);
    // Unlike FindID, neither ClearList nor ClearObjects reports a trap for a control kind it does
    // not know.
    EXPECT_TRUE(shell.Traps.isEmpty());
    delete label;
}

TEST(ListControls, ClearListOnAStringGridKeepsHeadingsAndRowCount)
{
    TStringGrid grid;
    grid.SetColCount(3);
    // With a single row and no fixed rows there is no data row. Row 0 still counts as the heading
    // and keeps its text.
    grid.SetRowCount(1);
    grid.SetFixedRows(0);
    grid.SetCells(0, 0, QStringLiteral("Paddock"));
    QObject *obj = &grid;
    EXPECT_TRUE(Global::ClearList(obj, false, false));
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.Cells(0, 0), QStringLiteral("Paddock"));

    grid.SetFixedRows(1);
    grid.SetRowCount(5);
    for (int row = 1; row < 5; ++row)
        for (int col = 0; col < 3; ++col) {
            grid.SetCells(col, row, QStringLiteral("r%1c%2").arg(row).arg(col));
            // Gives every data cell its own non-zero ID, from 10 for row 1, column 0 to 42 for row
            // 4, column 2, so a slot left uncleared in any column shows up.
            Global::SetGridObject(&grid, col, row, Global::IDSlot(row * 10 + col));
        }
    EXPECT_TRUE(Global::ClearList(obj, false, false));
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.Cells(0, 0), QStringLiteral("Paddock"));
    for (int row = 1; row < 5; ++row)
        for (int col = 0; col < 3; ++col) {
            EXPECT_EQ(grid.Cells(col, row), QString());
            EXPECT_EQ(Global::GridObject(&grid, col, row), nullptr);
        }
}

TEST(ListControls, StringListsFreeTheirObjectsOnceWhetherOrNotTheyOwnThem)
{
    int destroyed = 0;
    {
        // Not owning: the helper frees every object once, also one attached to two items.
        auto list = std::make_unique<TStringList>();
        auto *shared = new TTracked(destroyed);
        // The cast hands the object over as a bare void * slot, as an ID is. The owning list
        // further down gets the typed pointer instead.
        list->AddObject(QStringLiteral("a"), static_cast<void *>(shared));
        list->AddObject(QStringLiteral("b"), static_cast<void *>(shared));
        list->AddObject(QStringLiteral("c"), Global::IDSlot(5));
        Global::ClearObjects(list.get());
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(list->Count(), 3);
        EXPECT_EQ(list->Objects(0), nullptr);
        // This form takes the unique_ptr itself and leaves it empty when the list is to be freed.
        EXPECT_TRUE(Global::ClearList(list, true, true));
        EXPECT_EQ(list, nullptr);
    }
    destroyed = 0;
    {
        // Owning: the list frees its typed objects itself, and nothing is freed a second time.
        TStringList list;
        list.SetOwnsObjects(true);
        list.AddObject(QStringLiteral("a"), new TTracked(destroyed));
        list.AddObject(QStringLiteral("b"), new TTracked(destroyed));
        // The list lies on the stack, so this form takes a plain pointer and empties the list
        // without freeing it.
        EXPECT_TRUE(Global::ClearList(&list, true));
        EXPECT_EQ(destroyed, 2);
        EXPECT_EQ(list.Count(), 0);
    }
    // Checked again after the list's own destructor has run, which must find nothing more to free.
    EXPECT_EQ(destroyed, 2);
    std::unique_ptr<TStringList> none;
    EXPECT_FALSE(Global::ClearList(none, true, true));
}

TEST(ListControls, FindIDOnEveryKind)
{
    TScriptedShell shell;
    for (const TKind &kind : Kinds()) {
        SCOPED_TRACE(kind.Name);
        int destroyed = 0;
        auto object = std::make_unique<TTracked>(destroyed);
        QObject *control =
            kind.Make({"a", "b", "c", "d"}, {Global::IDSlot(5), object.get(), Global::IDSlot(42), Global::IDSlot(42)});
        // The first of two equal IDs; an object's address is never an ID.
        EXPECT_EQ(Global::FindID(control, 42), kind.FirstIndex + 2);
        EXPECT_EQ(Global::FindID(control, 5), kind.FirstIndex);
        EXPECT_EQ(Global::FindID(control, 6), -1);
        // Where pointers are 64 bits wide the cast keeps the low 32 bits of the address. A search
        // that merely cut slots down to int would match here, so -1 shows that objects are told
        // apart from IDs first.
        EXPECT_EQ(Global::FindID(control, int(reinterpret_cast<std::intptr_t>(object.get()))), -1);
        delete control;
    }
    TStringList list;
    list.AddObject(QStringLiteral("x"), Global::IDSlot(1));
    list.AddObject(QStringLiteral("y"), Global::IDSlot(42));
    EXPECT_EQ(Global::FindID(&list, 42), 1);
    EXPECT_EQ(Global::FindID(&list, 2), -1);
    // An ID that is not found is an ordinary result, -1 without a trap. Only an unsuitable control
    // raises one, as the next test shows.
    EXPECT_TRUE(shell.Traps.isEmpty());
}

TEST(ListControls, FindIDOnAnotherControlShowsTheTrapOnce)
{
    TScriptedShell shell;
    QLabel label;
    EXPECT_EQ(Global::FindID(&label, 1), -1);
    // ASSERT rather than EXPECT, because the lines below read the first entry and need it to
    // exist.
    ASSERT_EQ(shell.Traps.size(), 1);
    EXPECT_EQ(shell.Traps[0].Routine, QStringLiteral("Global.FindID()"));
    EXPECT_EQ(shell.Traps[0].ClassName, QStringLiteral("EBadParam"));
}

TEST(ListControls, GetComboIndexForDate)
{
    QComboBox combo;
    for (int day : {1, 5, 9}) {
        combo.addItem(QString::number(day));
        Global::SetItemObject(&combo, combo.count() - 1, Global::IDSlot(day));
    }
    // A date picks the last item whose day is not after it: 6 lies between 5 and 9 and gives index
    // 1, as does 5.75. Day 0, before the first item, and day 12, past the last, both give -1.
    const struct {
        double Date;
        int Index;
    } cases[] = {{5, 1}, {5.75, 1}, {6, 1}, {1, 0}, {9, 2}, {0, -1}, {12, -1}};
    for (const auto &c : cases)
        EXPECT_EQ(Global::GetComboIndexForDate(&combo, c.Date), c.Index) << c.Date;
    QListWidget list;
    EXPECT_EQ(Global::GetComboIndexForDate(&list, 5), -1);
    QComboBox empty;
    EXPECT_EQ(Global::GetComboIndexForDate(&empty, 5), -1);
}

TEST(ListControls, MonthNamesReplaceTheItemsWithTheirNumbers)
{
    const TFormatSettings saved = SysUtils::FormatSettings();
    // Fixes the language first, so that the expected English names do not depend on the settings
    // of the machine.
    SysUtils::FormatSettings() = TFormatSettings::Australian();
    QComboBox combo;
    // An item already there shows that the names replace the contents: the count must be 12, not
    // 13.
    combo.addItem(QStringLiteral("old"));
    Global::FillObjectWithMonthNames(&combo, true);
    ASSERT_EQ(combo.count(), 12);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("January"));
    EXPECT_EQ(combo.itemText(11), QStringLiteral("December"));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Global::SlotID(Global::ItemObject(&combo, i)), i + 1);

    QListWidget list;
    Global::FillObjectWithMonthNames(&list, false);
    ASSERT_EQ(list.count(), 12);
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("Feb"));
    EXPECT_EQ(Global::SlotID(Global::ItemObject(list.item(8))), 9);
    // IDs run from 1 and indexes from 0, so December has ID 12 at index 11.
    EXPECT_EQ(Global::FindID(&list, 12), 11);
    SysUtils::FormatSettings() = saved;
}

} // namespace

namespace {

// "text/ID" of every cell of a grid's rows, row by row, for compact checks of moved cells.
QStringList GridRows(const TStringGrid &grid)
{
    QStringList rows;
    // Starts at row 0, so heading rows are part of the result. A blank cell with an empty slot
    // reads "/0", since an empty slot gives ID 0.
    for (int row = 0; row < grid.RowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < grid.ColCount(); ++col)
            cells << QStringLiteral("%1/%2")
                         .arg(grid.Cells(col, row))
                         .arg(Global::SlotID(Global::GridObject(&grid, col, row)));
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

// Text and ID both name the cell's first position: row 2, column 1 gets "c1" and ID 21. After a
// move, a text parted from its slot is then easy to see. IDs stay unique up to 10 columns.
void FillGrid(TStringGrid &grid, int rows, int cols)
{
    grid.SetColCount(cols);
    grid.SetRowCount(rows);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            grid.SetCells(col, row, QStringLiteral("%1%2").arg(QChar(u'a' + row)).arg(col));
            Global::SetGridObject(&grid, col, row, Global::IDSlot(row * 10 + col));
        }
}

TEST(ListControls, FindInObjectExOnGridsCombosAndStringLists)
{
    TStringGrid grid;
    FillGrid(grid, 6, 3);
    grid.SetCells(2, 2, QStringLiteral("North Paddock"));
    grid.SetCells(1, 5, QStringLiteral("north paddock"));
    // Start values that no search returns, so the checks show that the call really set both.
    int pos = -5, col = -5;
    EXPECT_EQ(Global::FindInObjectEx(&grid, QStringLiteral("PADDOCK"), true, false, pos, 0, 0, col), 2);
    EXPECT_EQ(col, 2);
    // Positions count from 1: "North " takes six characters, so "Paddock" begins at 7. A failed
    // search gives position 0 and column -1.
    EXPECT_EQ(pos, 7);
    // From row 3 onward, and case-sensitive.
    EXPECT_EQ(Global::FindInObjectEx(&grid, QStringLiteral("PADDOCK"), true, false, pos, 0, 3, col), 5);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(Global::FindInObjectEx(&grid, QStringLiteral("North"), true, true, pos, 0, 3, col), -1);
    EXPECT_EQ(col, -1);
    EXPECT_EQ(pos, 0);
    // Whole texts only without Partial; columns before StartCol are skipped.
    EXPECT_EQ(Global::FindInObjectEx(&grid, QStringLiteral("north"), false, false, pos, 0, 0, col), -1);
    EXPECT_EQ(Global::FindInObjectEx(&grid, QStringLiteral("north paddock"), false, false, pos, 2, 0, col), 2);
    EXPECT_EQ(pos, 1);

    QComboBox combo;
    combo.addItems({QStringLiteral("Wheat"), QStringLiteral("Barley"), QStringLiteral("barley malt")});
    // The whole text must match, so "barley malt" would not do. With Partial, as in the next
    // check, "malt" is found inside it.
    EXPECT_EQ(Global::FindInObject(&combo, QStringLiteral("BARLEY"), false, false), 1);
    EXPECT_EQ(Global::FindInObject(&combo, QStringLiteral("malt"), true, true), 2);
    // Case-sensitive and partial from a negative start, which counts as 0.
    EXPECT_EQ(Global::FindInObjectEx(&combo, QStringLiteral("barley"), true, true, pos, 0, -3, col), 2);
    EXPECT_EQ(pos, 1);

    TStringList list{QStringLiteral("Oats"), QStringLiteral("Canola")};
    // The start row and the column result can be left out for a plain list. "nol" begins at the
    // third character of "Canola", so the position is 3.
    EXPECT_EQ(Global::FindInObjectEx(&list, QStringLiteral("NOL"), true, false, pos, 0), 1);
    EXPECT_EQ(pos, 3);
    QLabel label;
    EXPECT_EQ(Global::FindInObject(&label, QStringLiteral("x"), true, false), -1);
}

TEST(ListControls, StringGridRowsMoveWithTheirObjects)
{
    TStringGrid grid;
    FillGrid(grid, 4, 2);
    // Returns the index of the new row. The old rows 2 and 3 move down to 3 and 4 with their
    // slots, and the row between is blank with empty slots.
    EXPECT_EQ(Global::InsertStringGridRow(&grid, 2), 2);
    EXPECT_EQ(GridRows(grid), (QStringList{"a0/0 a1/1", "b0/10 b1/11", "/0 /0", "c0/20 c1/21", "d0/30 d1/31"}));

    Global::SwapStringGridRows(&grid, 1, 4);
    EXPECT_EQ(GridRows(grid), (QStringList{"a0/0 a1/1", "d0/30 d1/31", "/0 /0", "c0/20 c1/21", "b0/10 b1/11"}));

    // The new row goes to the end, so its index is the old row count, 5.
    EXPECT_EQ(Global::AddStringGridRow(&grid), 5);
    EXPECT_EQ(grid.RowCount(), 6);
    EXPECT_EQ(GridRows(grid).last(), QStringLiteral("/0 /0"));

    Global::DeleteStringGridRow(&grid, 2);
    EXPECT_EQ(GridRows(grid), (QStringList{"a0/0 a1/1", "d0/30 d1/31", "c0/20 c1/21", "b0/10 b1/11", "/0 /0"}));
    // The selection ends on the deleted index, where the row from below, "c0", now stands.
    EXPECT_EQ(grid.Row(), 2);
}

TEST(ListControls, DeleteStringGridRowKeepsOneDataRow)
{
    TStringGrid grid;
    FillGrid(grid, 3, 2); // one fixed row, two data rows
    Global::DeleteStringGridRow(&grid, 1);
    EXPECT_EQ(GridRows(grid), (QStringList{"a0/0 a1/1", "c0/20 c1/21"}));
    // Row 1 is now the last data row, so it is blanked instead of removed and the grid keeps two
    // rows.
    Global::DeleteStringGridRow(&grid, 1);
    EXPECT_EQ(GridRows(grid), (QStringList{"a0/0 a1/1", "/0 /0"}));
}

TEST(ListControls, DeleteStringGridColumn)
{
    TStringGrid grid;
    FillGrid(grid, 2, 3); // one fixed column
    // A column below 0 is ignored and the grid stays as it is.
    Global::DeleteStringGridColumn(&grid, -1);
    EXPECT_EQ(grid.ColCount(), 3);
    Global::DeleteStringGridColumn(&grid, 1);
    EXPECT_EQ(GridRows(grid), (QStringList{"a0/0 a2/2", "b0/10 b2/12"}));
    // Col 1 is not beyond the one fixed column, so that column is no longer fixed.
    EXPECT_EQ(grid.FixedCols(), 0);
    // Column 0 can be deleted like any other; the column to its right moves into its place with
    // texts and slots.
    Global::DeleteStringGridColumn(&grid, 0);
    EXPECT_EQ(GridRows(grid), (QStringList{"a2/2", "b2/12"}));
    Global::DeleteStringGridColumn(&grid, 0);
    EXPECT_EQ(GridRows(grid), (QStringList{"/0", "/0"})); // the last column stays, empty
}

} // namespace
