// The data grid over a memory table: columns and titles from the fields, colour hooks, in-place editing.
#include "platform/db/MemTable.h"
#include "platform/dbcontrols/DBGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTest>

namespace {

class DataGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.FieldDefs().Add(QStringLiteral("Name"), ftString, 30);
        table.FieldDefs().Add(QStringLiteral("Area"), ftFloat);
        table.CreateTable();
        // The "~" marks a line break in a title; the first test expects it back as "\n".
        table.FieldByName(QStringLiteral("Name"))->SetDisplayLabel(QStringLiteral("Paddock~Name"));
        table.AppendRecord({QStringLiteral("Creek"), 12.5});
        table.AppendRecord({QStringLiteral("Hill"), 40.0});
        // Appending leaves the dataset away from the first record, so it is moved back and every
        // test starts on Creek.
        table.First();
        source.SetDataSet(&table);
        grid.SetDataSource(&source);
        grid.resize(300, 150);
    }
    TMemTable table;
    TDataSource source;
    TDBGrid grid;
};

} // namespace

TEST_F(DataGrid, ColumnsAndTitlesComeFromTheFields)
{
    ASSERT_EQ(grid.ColumnCount(), 2);
    EXPECT_EQ(grid.ColumnField(0)->FieldName(), QStringLiteral("Name"));
    EXPECT_EQ(grid.model()->rowCount(), 2);
    // TitleText is static and needs only the label, so "Paddock~Name" becomes two lines without a
    // grid being asked.
    EXPECT_EQ(TDBGrid::TitleText(grid.ColumnField(0)->DisplayLabel()), QStringLiteral("Paddock\nName"));
    EXPECT_EQ(grid.model()->data(grid.model()->index(1, 0)).toString(), QStringLiteral("Hill"));
    // An index past the last column gives null, so callers can test the result instead of checking
    // the range first.
    EXPECT_EQ(grid.ColumnField(5), nullptr);
}

TEST_F(DataGrid, ColourHooksDecideCellAndTitleAttributes)
{
    std::vector<std::pair<QString, bool>> asked;
    // The hook gets the attributes already filled with the grid's defaults and changes only what
    // it wants. Here it notes each call and colours only the Area column.
    grid.OnCalcCellColors = [&](TDBGrid *, TField *f, int, bool highlight, TCellAttributes &a) {
        asked.emplace_back(f->FieldName(), highlight);
        if (f->FieldName() == QLatin1String("Area"))
            a.Brush = Qt::yellow;
    };
    grid.OnCalcTitleAttributes = [](TDBGrid *, TField *, TCellAttributes &a) { a.FontColor = Qt::blue; };
    EXPECT_EQ(grid.CellAttributes(grid.model()->index(0, 1)).Brush, QColor(Qt::yellow));
    // The hook leaves Name alone, so its brush is still the grid's own colour.
    EXPECT_EQ(grid.CellAttributes(grid.model()->index(0, 0)).Brush, grid.Color());
    EXPECT_EQ(grid.TitleAttributesFor(0).FontColor, QColor(Qt::blue));
    // Two cell questions make two calls: the title question goes through OnCalcTitleAttributes and
    // does not reach the cell hook. The assertion must stop the test on failure, because asked[0]
    // is read next.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].first, QStringLiteral("Area"));
}

TEST_F(DataGrid, EditingGoesThroughTheDatasetAndPostsWhenTheRowIsLeft)
{
    // The dataset stands on row 0, so writing to row 1 also has to move it there before the edit
    // begins. The text "41.5" is converted to the field's float.
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(1, 1), QStringLiteral("41.5")));
    EXPECT_EQ(table.State(), dsEdit);
    // Leaving the edited row is what posts it. First moves from Hill to Creek, and Last comes
    // back, so the 41.5 read below is the stored value and not the edit buffer.
    table.First();
    table.Last();
    EXPECT_DOUBLE_EQ(table.FieldByName(QStringLiteral("Area"))->AsFloat(), 41.5);
    EXPECT_EQ(table.State(), dsBrowse);
    // A value the field cannot take is refused and the row stays as it was.
    EXPECT_FALSE(grid.model()->setData(grid.model()->index(1, 1), QStringLiteral("lots")));
    // The model keeps the reason for the refusal, since setData itself can only return false.
    EXPECT_FALSE(grid.Model()->LastError().isEmpty());
    // Ends whatever edit state the refused write may have left, so the check below reads the
    // posted 41.5.
    table.Cancel();
    EXPECT_DOUBLE_EQ(table.FieldByName(QStringLiteral("Area"))->AsFloat(), 41.5);

    grid.show();
    grid.setCurrentIndex(grid.model()->index(0, 0));
    grid.edit(grid.currentIndex());
    // Item views create their editors as children of the viewport, so the search starts there and
    // not at the grid.
    auto *editor = grid.viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Swamp"));
    // The delegate is called directly, which commits the text without depending on focus changes
    // or key events.
    grid.itemDelegate()->setModelData(editor, grid.model(), grid.currentIndex());
    EXPECT_EQ(table.State(), dsEdit);
    EXPECT_EQ(table.FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Swamp"));
    // The text had reached only the edit buffer: "Swamp" is dropped and the posted "Creek"
    // returns.
    table.Cancel();
    EXPECT_EQ(table.FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Creek"));
}

TEST_F(DataGrid, OptionsShowTitlesAndIndicator)
{
    // SetOptions replaces the whole set, so passing dgEditing alone switches titles and indicator
    // off.
    grid.SetOptions(dgEditing);
    // The grid is not shown in this test, so isVisible would be false in either case. isVisibleTo
    // asks whether the header would appear if the grid did.
    EXPECT_FALSE(grid.horizontalHeader()->isVisibleTo(&grid));
    EXPECT_EQ(grid.IndicatorWidth(), 0);
    grid.SetOptions(dgTitles | dgIndicator | dgRowSelect);
    EXPECT_TRUE(grid.horizontalHeader()->isVisibleTo(&grid));
    EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectRows);
}

namespace {

// Six rows to pick from with the mouse.
class DataGridRows : public ::testing::Test {
protected:
    // Fills one integer column with 1 to 6, so row n of the grid holds the value n + 1.
    void SetUp() override
    {
        table.FieldDefs().Add(QStringLiteral("Row"), ftInteger);
        table.CreateTable();
        for (int i = 1; i <= 6; ++i)
            table.AppendRecord({i});
        table.First();
        source.SetDataSet(&table);
        grid.SetDataSource(&source);
        // Here dgMultiSelect is set without dgRowSelect, so rows are picked while the cells are
        // not switched to whole-row selection.
        grid.SetOptions(dgTitles | dgColLines | dgRowLines | dgMultiSelect);
        // A click reaches a row only if the row lies inside the viewport, so the height has to
        // leave room for all six.
        grid.resize(300, 300);
        grid.show();
        // Attached last, so the counter does not include changes caused by the set-up itself.
        grid.OnSelectionChanged = [this](TDBGrid *) { ++changes; };
    }
    // Clicks the middle of a row's only cell, with Row counted from zero. visualRect answers in
    // viewport coordinates, so the event is sent to the viewport; sent to the grid it would be off
    // by the header's height.
    void Click(int Row, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        const QRect cell = grid.visualRect(grid.model()->index(Row, 0));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Modifiers, cell.center());
    }
    TMemTable table;
    TDataSource source;
    TDBGrid grid;
    int changes = 0;
};

} // namespace

TEST_F(DataGridRows, ClicksPickRowsWithShiftRangesAndCtrlToggles)
{
    // The plain click picks row 1 and makes it the anchor. Shift on row 4 then fills 1 to 4, Ctrl
    // on row 2 takes that one out, and Ctrl on row 5 adds it without touching the rest.
    Click(1);
    EXPECT_EQ(grid.SelectedRows(), QList<int>{1});
    Click(4, Qt::ShiftModifier);
    EXPECT_EQ(grid.SelectedRows(), (QList<int>{1, 2, 3, 4}));
    Click(2, Qt::ControlModifier);
    EXPECT_EQ(grid.SelectedRows(), (QList<int>{1, 3, 4}));
    Click(5, Qt::ControlModifier);
    EXPECT_EQ(grid.SelectedRows(), (QList<int>{1, 3, 4, 5}));
    // A plain click starts again; the dataset follows the clicked row.
    Click(0);
    EXPECT_EQ(grid.SelectedRows(), QList<int>{0});
    // RecNo counts from one and grid rows from zero, so row 0 is record 1.
    EXPECT_EQ(table.RecNo(), 1);
    // Only that the event fires is fixed here; the number of calls per click is left open.
    EXPECT_GT(changes, 0);
}

TEST_F(DataGridRows, RowsPickedByCallsStayWhenTheDatasetMoves)
{
    // These calls pick rows without a click, and the picks belong to the row numbers and not to
    // the current record: moving to the last record and back neither adds to them nor clears them.
    grid.SetRowSelected(2, true);
    grid.SetRowSelected(5, true);
    table.Last();
    table.First();
    EXPECT_EQ(grid.SelectedRows(), (QList<int>{2, 5}));
    EXPECT_TRUE(grid.IsRowSelected(5));
    EXPECT_FALSE(grid.IsRowSelected(4));
    // Passing false takes out that one row and leaves the pick of row 5 standing.
    grid.SetRowSelected(2, false);
    EXPECT_EQ(grid.SelectedRows(), QList<int>{5});
    grid.SelectAllRows();
    EXPECT_EQ(grid.SelectedRows().size(), 6);
    grid.UnselectAllRows();
    EXPECT_TRUE(grid.SelectedRows().isEmpty());
}

TEST_F(DataGrid, CellDialogsOpenOnSpaceF2AndDoubleClickInsteadOfEditing)
{
    // Tells whether an in-place editor is open. The search covers all descendants, and the
    // visibility test keeps a hidden line edit from counting as one.
    auto editing = [this] {
        for (QLineEdit *e : grid.findChildren<QLineEdit *>())
            if (e->isVisible())
                return true;
        return false;
    };
    QStringList opened;
    // The field is given as "name" and still matches "Name": the lookup ignores case.
    grid.SetCellDialog(QStringLiteral("name"), [&](TDBGrid *, TField *f) { opened << f->FieldName(); });
    EXPECT_TRUE(grid.HasCellDialog(0));
    EXPECT_FALSE(grid.HasCellDialog(1));
    grid.show();
    // The keys and the double click below need a window that is really on screen, with its cells
    // laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.setCurrentIndex(grid.model()->index(1, 0));
    // Space and F2 act on the current cell in row 1, while the double click opens the dialog for
    // row 0. The callback receives the field and not the row, so all three entries read "Name".
    QTest::keyClick(&grid, Qt::Key_Space);
    QTest::keyClick(&grid, Qt::Key_F2);
    const QRect cell = grid.visualRect(grid.model()->index(0, 0));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(opened, (QStringList{QStringLiteral("Name"), QStringLiteral("Name"), QStringLiteral("Name")}));
    EXPECT_FALSE(editing());
    // The other column edits in place as before; without its dialog the first does too.
    grid.setCurrentIndex(grid.model()->index(0, 1));
    // The current cell is now in Area, which has no dialog, so the call reports false and opens
    // nothing.
    EXPECT_FALSE(grid.OpenCellDialog());
    grid.ClearCellDialog(QStringLiteral("Name"));
    grid.setCurrentIndex(grid.model()->index(0, 0));
    QTest::keyClick(&grid, Qt::Key_F2);
    // Still three: after ClearCellDialog, F2 no longer reaches the callback and starts the line
    // editor.
    EXPECT_EQ(opened.size(), 3);
    EXPECT_TRUE(editing());
}

// A dialog-only cell (a read-only combo with its button): typing opens no editor, a click on the button opens the
// dialog, a click elsewhere in the cell only moves there; the other column still edits in place.
TEST_F(DataGrid, DialogOnlyCellsOpenFromTheirButtonAndCannotBeTyped)
{
    auto editing = [this] {
        for (QLineEdit *e : grid.findChildren<QLineEdit *>())
            if (e->isVisible())
                return true;
        return false;
    };
    int opened = 0;
    // The last argument makes the column dialog-only. Without it the dialog opens on the keys and
    // the double click, but typing is not blocked.
    grid.SetCellDialog(
        QStringLiteral("Name"), [&](TDBGrid *, TField *) { ++opened; }, true);
    EXPECT_TRUE(grid.IsDialogOnlyColumn(0));
    EXPECT_FALSE(grid.IsDialogOnlyColumn(1));
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.setCurrentIndex(grid.model()->index(0, 0));
    QTest::keyClick(&grid, Qt::Key_A);
    EXPECT_FALSE(editing());
    // The typed letter must not reach the field either, by an editor or directly.
    EXPECT_EQ(table.FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Creek"));
    const QRect cell = grid.visualRect(grid.model()->index(1, 0));
    // Three pixels inside the left edge is clear of the button, which sits at the right end of the
    // cell; the next click lands three pixels inside the right edge and hits it.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.left() + 3, cell.center().y()));
    EXPECT_EQ(opened, 0);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.right() - 3, cell.center().y()));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(grid.currentIndex().row(), 1);
    // Set again without the flag, the cell is typed in as before.
    grid.SetCellDialog(QStringLiteral("Name"), [&](TDBGrid *, TField *) { ++opened; });
    // A second SetCellDialog for the same field replaces the first, including its dialog-only
    // flag.
    EXPECT_FALSE(grid.IsDialogOnlyColumn(0));
    grid.setCurrentIndex(grid.model()->index(0, 1));
    QTest::keyClick(&grid, Qt::Key_5);
    EXPECT_TRUE(editing());
}

// With dgShowFooter a line under the rows shows each column's footer text; the rows keep their room above it, also
// after a resize. Without the option there is no footer.
TEST_F(DataGrid, TheFooterLineSitsUnderTheRowsWithItsColumnTexts)
{
    EXPECT_EQ(grid.Footer(), nullptr);
    // Adding the flag to the current options keeps the others; a bare dgShowFooter would switch
    // off the titles and the rest.
    grid.SetOptions(grid.Options() | dgShowFooter);
    grid.SetColumnFooter(QStringLiteral("area"), QStringLiteral("Total: 52.5"));
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // The first size equals the one from the set-up, the second is larger both ways, so the
    // footer's position has to be worked out again.
    for (const QSize size : {QSize(300, 150), QSize(400, 220)}) {
        grid.resize(size);
        // Lets pending layout and resize events run before any geometry is read.
        QApplication::processEvents();
        QWidget *footer = grid.Footer();
        ASSERT_NE(footer, nullptr);
        EXPECT_TRUE(footer->isVisible());
        const QRect view = grid.viewport()->geometry();
        // QRect::bottom() is the last pixel row inside the rectangle, top + height - 1. A viewport
        // at top 20 and 100 high ends at 119, so a footer that touches it without overlap starts
        // at 120.
        EXPECT_EQ(footer->geometry().top(), view.bottom() + 1) << size.height();
        EXPECT_EQ(footer->geometry().width(), view.width());
        EXPECT_LE(footer->geometry().bottom(), grid.height());
    }
    // The text was set under "area" and is read under "Area", so footers too are found without
    // regard to case.
    EXPECT_EQ(grid.ColumnFooter(QStringLiteral("Area")), QStringLiteral("Total: 52.5"));
    EXPECT_EQ(grid.ColumnFooter(QStringLiteral("Name")), QString());
    // Rendering the grid runs the paint code, the footer's included; only the presence of a
    // picture is checked, not its pixels.
    const QImage shot = grid.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    // Clearing the option removes the footer widget itself, so Footer() must be asked again after
    // a change of options and an old pointer not kept.
    grid.SetOptions(grid.Options() & ~dgShowFooter);
    EXPECT_EQ(grid.Footer(), nullptr);
}

// A lookup on a composite key: two rows show the same batch in two stores; the editor lists them under the
// titles, starts on the row of the record's key, and choosing the other writes both key fields and the cell.
TEST(DataGridLookup, ARowOfACompositeKeyWritesEveryKeyFieldAndTheCell)
{
    TMemTable table;
    table.FieldDefs().Add(QStringLiteral("Shown"), ftString, 40);
    table.FieldDefs().Add(QStringLiteral("BatchNo"), ftString, 20);
    table.FieldDefs().Add(QStringLiteral("LocID"), ftInteger);
    table.CreateTable();
    table.AppendRecord({QStringLiteral("G-17 / Shed"), QStringLiteral("G-17"), 3});
    table.First();
    // The key fields are hidden, which leaves Shown as the grid's only column and makes its cell
    // index (0, 0).
    for (const char *hidden : {"BatchNo", "LocID"})
        table.FieldByName(QLatin1String(hidden))->SetVisible(false);
    TDataSource source;
    source.SetDataSet(&table);
    TDBGrid grid;
    grid.SetDataSource(&source);
    // Each row gives its key values in the order of "BatchNo;LocID", then its texts in the order
    // of the titles. The first text is the one written to the Shown field.
    grid.SetLookupCombo(QStringLiteral("Shown"), QStringLiteral("BatchNo;LocID"),
                        {QStringLiteral("Batch Number"), QStringLiteral("Location"), QStringLiteral("Stock")},
                        {{{QStringLiteral("G-17"), 3}, {QStringLiteral("G-17 / Shed"), QStringLiteral("Shed"), "40"}},
                         {{QStringLiteral("G-17"), 4}, {QStringLiteral("G-17 / Barn"), QStringLiteral("Barn"), "12"}}});
    grid.resize(400, 150);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QModelIndex cell = grid.model()->index(0, 0);
    const TDBGrid::TLookupCombo *lookup = grid.LookupComboAt(cell);
    ASSERT_NE(lookup, nullptr);
    // Both rows have batch G-17, so only the second key part, 3, singles out row 0.
    EXPECT_EQ(grid.CurrentLookupRow(*lookup), 0);
    grid.setCurrentIndex(cell);
    grid.edit(cell);
    auto *combo = grid.findChild<QComboBox *>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentIndex(), 0);
    ASSERT_EQ(combo->model()->columnCount(), 3);
    EXPECT_EQ(combo->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Stock"));
    // The closed combo shows the first text column, the same text the cell will hold.
    EXPECT_EQ(combo->itemText(1), QStringLiteral("G-17 / Barn"));
    combo->setCurrentIndex(1);
    // Writes all of row 1 to the record: the shown text, G-17 and 4. BatchNo is the same in both
    // rows, so LocID proves that the key was written.
    grid.itemDelegate()->setModelData(combo, grid.model(), cell);
    EXPECT_EQ(table.FieldByName(QStringLiteral("Shown"))->AsString(), QStringLiteral("G-17 / Barn"));
    EXPECT_EQ(table.FieldByName(QStringLiteral("BatchNo"))->AsString(), QStringLiteral("G-17"));
    EXPECT_EQ(table.FieldByName(QStringLiteral("LocID"))->AsInteger(), 4);
    // The row is found again from the record's present key, so it follows the edit without the
    // lookup being set anew.
    EXPECT_EQ(grid.CurrentLookupRow(*lookup), 1);
    // A key no row has: no row.
    table.FieldByName(QStringLiteral("LocID"))->SetAsInteger(9);
    // BatchNo still matches both rows, but (G-17, 9) matches neither in full, and a part match
    // does not count.
    EXPECT_EQ(grid.CurrentLookupRow(*lookup), -1);
}

// Date and date-time cells edit in a box with a calendar: it starts on the stored value (today when empty), and
// a date cell keeps the day only.
TEST(DataGridDates, DateCellsEditInACalendarBoxAndStoreWhatIsChosen)
{
    TMemTable table;
    table.FieldDefs().Add(QStringLiteral("Sown"), ftDate);
    table.FieldDefs().Add(QStringLiteral("Stamp"), ftDateTime);
    table.CreateTable();
    // A TDateTime counts days, with the time as the fraction of a day. Adding 7:30 adds 0.3125,
    // and day + 2 is 12 June.
    const TDateTime day = SysUtils::EncodeDate(2024, 6, 10);
    // Sown is left null to test the empty start; Stamp holds 10 June 7:30.
    table.AppendRecord({QVariant(), day + SysUtils::EncodeTime(7, 30, 0, 0)});
    table.First();
    TDataSource source;
    source.SetDataSet(&table);
    TDBGrid grid;
    grid.SetDataSource(&source);
    grid.resize(400, 150);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // Each case names the column, the format, what the box must start on, what is then chosen and
    // what must be stored. In column 0 the 15:00 chosen on 12 June is dropped and day + 2 remains;
    // in column 1 the 16:45 is kept, as day + 1 plus about 0.698.
    const struct {
        int Column;
        const char *Format;
        QDateTime Shown, Chosen;
        TDateTime Stored;
    } cases[] = {
        {0, "d/MM/yyyy", QDateTime(QDate::currentDate(), QTime()), QDateTime(QDate(2024, 6, 12), QTime(15, 0)),
         day + 2},
        {1, "d/MM/yyyy h:mm AP", QDateTime(QDate(2024, 6, 10), QTime(7, 30)),
         QDateTime(QDate(2024, 6, 11), QTime(16, 45)), day + 1 + SysUtils::EncodeTime(16, 45, 0, 0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Column);
        const QModelIndex cell = grid.model()->index(0, c.Column);
        grid.setCurrentIndex(cell);
        grid.edit(cell);
        // The editor is taken from the cell if the view knows one for it, otherwise from the
        // widget that has the focus after edit().
        auto *edit =
            qobject_cast<QDateTimeEdit *>(grid.indexWidget(cell) ? grid.indexWidget(cell) : grid.focusWidget());
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->calendarPopup());
        EXPECT_EQ(edit->displayFormat(), QLatin1String(c.Format));
        EXPECT_EQ(edit->date(), c.Shown.date());
        // The date cell shows no time, so its time part is not compared.
        if (c.Column == 1) {
            EXPECT_EQ(edit->time(), c.Shown.time());
        }
        edit->setDateTime(c.Chosen);
        grid.itemDelegate()->setModelData(edit, grid.model(), cell);
        // The tolerance is in days: 1e-6 is just under a tenth of a second, enough for rounding in
        // the fraction but not for a wrong minute.
        EXPECT_NEAR(table.Fields()[c.Column]->AsDateTime(), c.Stored, 1e-6);
        // The box is closed before the next case opens its own, so the search by focus does not
        // meet the old one.
        grid.closePersistentEditor(cell);
        QApplication::processEvents();
    }
}

TEST_F(DataGrid, InsertAppendsCtrlDeleteDeletesAndTabSkipsReadOnlyColumns)
{
    // Both key behaviours are options: dgAppendKeys for Insert and Ctrl+Delete, dgTabEditableOnly
    // for the way Tab moves.
    grid.SetOptions(grid.Options() | dgAppendKeys | dgTabEditableOnly);
    grid.show();
    grid.setCurrentIndex(grid.model()->index(0, 0));
    table.First();
    QTest::keyClick(&grid, Qt::Key_Insert);
    EXPECT_EQ(table.State(), dsInsert);
    table.FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Flat"));
    table.Post();
    // Last finds "Flat", so Insert placed the new record at the end although the dataset stood on
    // the first.
    table.Last();
    EXPECT_EQ(table.FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Flat"));
    EXPECT_EQ(table.RecordCount(), 3);
    // Deletes the current record, which is the one just added, and takes the count from 3 back to
    // 2.
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(table.RecordCount(), 2);
    // Tab passes over a read-only column.
    table.FieldByName(QStringLiteral("Area"))->SetReadOnly(true);
    grid.setCurrentIndex(grid.model()->index(0, 0));
    QTest::keyClick(&grid, Qt::Key_Tab);
    // With Area read-only, Name is the only column Tab may stop in, so it ends in column 0 again.
    // Once Area is writable, the same key goes to column 1.
    EXPECT_EQ(grid.currentIndex().column(), 0);
    table.FieldByName(QStringLiteral("Area"))->SetReadOnly(false);
    QTest::keyClick(&grid, Qt::Key_Tab);
    EXPECT_EQ(grid.currentIndex().column(), 1);
    // Ctrl+Delete on an empty grid does nothing.
    table.Delete();
    table.Delete();
    // Two records were left, so two deletes empty the table. The key press below must then neither
    // fail nor start an edit or insert.
    ASSERT_TRUE(table.IsEmpty());
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_EQ(table.State(), dsBrowse);
}

TEST_F(DataGrid, ANumberColumnWithBoundsEditsInASpinBoxWithinThem)
{
    grid.SetNumberBounds(QStringLiteral("Area"), 10, 30);
    grid.show();
    grid.setCurrentIndex(grid.model()->index(0, 1));
    grid.edit(grid.currentIndex());
    // The bounds change the kind of editor: the cell opens a spin box instead of a line edit.
    auto *spin = grid.viewport()->findChild<QDoubleSpinBox *>();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->minimum(), 10);
    EXPECT_EQ(spin->maximum(), 30);
    // QDoubleSpinBox holds its value within its range, so 99 becomes 30 before the delegate reads
    // it, and 30 is what the field gets.
    spin->setValue(99);
    grid.itemDelegate()->setModelData(spin, grid.model(), grid.currentIndex());
    table.First();
    EXPECT_DOUBLE_EQ(table.FieldByName(QStringLiteral("Area"))->AsFloat(), 30);
    grid.ClearNumberBounds(QStringLiteral("Area"));
    // Null means that the column has no bounds.
    EXPECT_EQ(grid.NumberBounds(QStringLiteral("Area")), nullptr);
}

TEST_F(DataGrid, MovedColumnsMoveTheirFieldsAndTrackedWidthsFollowTheUser)
{
    QStringList clicked;
    grid.OnTitleClick = [&](TDBGrid *, TField *f) { clicked << f->FieldName(); };
    QList<std::pair<int, int>> moves;
    grid.OnColumnMoved = [&](TDBGrid *, int from, int to) { moves.append({from, to}); };
    grid.show();
    // Without moving switched on the header's own move is left alone.
    grid.horizontalHeader()->moveSection(1, 0);
    EXPECT_EQ(grid.ColumnField(0)->FieldName(), QStringLiteral("Name"));
    // Puts the header back in its first order, so the next move starts from Name, Area.
    grid.horizontalHeader()->moveSection(0, 1);
    // With it the field moves: the columns keep following the fields' order, and the header stays in step.
    grid.SetColumnsMovable(true);
    grid.horizontalHeader()->moveSection(1, 0);
    EXPECT_EQ(grid.ColumnField(0)->FieldName(), QStringLiteral("Area"));
    EXPECT_EQ(table.Field(0)->FieldName(), QStringLiteral("Area"));
    // The header's visual order is back to the plain one, since the fields themselves changed
    // places. Had both moved, the columns would appear swapped twice.
    EXPECT_EQ(grid.horizontalHeader()->logicalIndex(0), 0);
    EXPECT_EQ(moves, (QList<std::pair<int, int>>{{1, 0}}));
    // A title click names the field under it.
    QApplication::processEvents();
    // After the move, section 1 is Name. The click lands five pixels inside it, and the expected
    // text shows that the field is looked up in the new order.
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid.horizontalHeader()->sectionPosition(1) + 5, 5));
    EXPECT_EQ(clicked, QStringList{QStringLiteral("Name")});
    // Widths: untracked, a resize leaves the field alone; tracked, the field's width follows in characters.
    TField *name = table.FieldByName(QStringLiteral("Name"));
    const int before = name->DisplayWidth();
    grid.setColumnWidth(1, grid.ColumnWidthFor(7));
    // ColumnWidthFor turns a number of characters into pixels; with tracking off, the pixel width
    // changes but the field's DisplayWidth does not.
    EXPECT_EQ(name->DisplayWidth(), before);
    grid.SetTrackWidths(true);
    // (Wider than the title, which the narrower width before was widened to.)
    grid.setColumnWidth(1, grid.ColumnWidthFor(14));
    EXPECT_EQ(name->DisplayWidth(), 14);
    // More title lines make the title row higher.
    const int two = grid.horizontalHeader()->sizeHint().height();
    grid.SetTitleLines(3);
    EXPECT_GT(grid.horizontalHeader()->sizeHint().height(), two);
}

// Cost and Rate get widths far too small for their titles and Notes one that is ample, so widening
// and leaving alone are both seen in one grid.
TEST(DataGridTitles, AColumnIsWidenedToItsTitleOnlyWhereTheTitleWouldBeCut)
{
    TMemTable table;
    table.FieldDefs().Add(QStringLiteral("Cost"), ftFloat);
    table.FieldDefs().Add(QStringLiteral("Rate"), ftFloat);
    table.FieldDefs().Add(QStringLiteral("Notes"), ftString, 60);
    table.CreateTable();
    table.FieldByName(QStringLiteral("Cost"))->SetDisplayLabel(QStringLiteral("Total Cost / ha"));
    table.FieldByName(QStringLiteral("Cost"))->SetDisplayWidth(3);
    // Broken at "~": the widest line counts, not the whole label.
    table.FieldByName(QStringLiteral("Rate"))->SetDisplayLabel(QStringLiteral("Rate or~Quantity"));
    table.FieldByName(QStringLiteral("Rate"))->SetDisplayWidth(2);
    table.FieldByName(QStringLiteral("Notes"))->SetDisplayLabel(QStringLiteral("N"));
    table.FieldByName(QStringLiteral("Notes"))->SetDisplayWidth(40);
    table.AppendRecord({1.0, 2.0, QStringLiteral("x")});
    TDataSource source;
    source.SetDataSet(&table);
    TDBGrid grid;
    grid.SetDataSource(&source);
    // Measured in the title's own font, which need not be that of the cells.
    const QFontMetrics fm(grid.TitleAttributesFor(0).Font);
    EXPECT_GE(grid.columnWidth(0), fm.horizontalAdvance(QStringLiteral("Total Cost / ha")) + 4);
    EXPECT_GE(grid.columnWidth(1), fm.horizontalAdvance(QStringLiteral("Quantity")) + 4);
    // Two lines need only the width of "Quantity", so the column must stay narrower than the label
    // on one line.
    EXPECT_LT(grid.columnWidth(1), fm.horizontalAdvance(QStringLiteral("Rate or Quantity")));
    // A width the form gives that holds the title stands.
    EXPECT_EQ(grid.columnWidth(2), grid.ColumnWidthFor(40));
    // A width the program sets later is held to the title as well.
    grid.setColumnWidth(0, 10);
    // Ten pixels would cut the title, so the column gets exactly the least width that holds it.
    EXPECT_EQ(grid.columnWidth(0), grid.TitleWidth(0));
    grid.setColumnWidth(2, grid.ColumnWidthFor(30));
    EXPECT_EQ(grid.columnWidth(2), grid.ColumnWidthFor(30));
    // A larger title font needs more room.
    QFont bold = grid.TitleAttributes.Font;
    bold.setPointSize(bold.pointSize() + 4);
    grid.TitleAttributes.Font = bold;
    // fm still measures the former font, so this compares the new need with the old one.
    EXPECT_GT(grid.TitleWidth(0), fm.horizontalAdvance(QStringLiteral("Total Cost / ha")) + 4);
    // Applies the new least widths to the columns that exist already.
    grid.FitColumnsToTitles();
    EXPECT_EQ(grid.columnWidth(0), grid.TitleWidth(0));
}
