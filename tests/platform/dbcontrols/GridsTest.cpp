/*
 * Drives a TStringGrid through direct calls and simulated key and mouse events, then checks the
 * cell text, the current position, the editor's place and the column widths that result. The
 * fixture shows a 4 by 4 grid, made anew for each of its tests, so hooks, options and sizes set in
 * one don't reach the next. Tests that edit have to turn on goEditing before they open the editor,
 * by typing or by ShowEditor. The title test builds its own grid and never shows it.
 */
#include "platform/dbcontrols/Grids.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <QTest>

namespace {

class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.SetColCount(4);
        grid.SetRowCount(4);
        grid.resize(400, 200);
        grid.show();
    }
    TStringGrid grid;
};

TEST_F(GridTest, CellsOutsideTheGridReadEmptyAndIgnoreWrites)
{
    grid.SetCells(2, 3, QStringLiteral("x"));
    grid.SetCells(9, 9, QStringLiteral("lost"));
    EXPECT_EQ(grid.Cells(2, 3), QStringLiteral("x"));
    EXPECT_EQ(grid.Cells(9, 9), QString());
    // Row 3 now lies outside the grid, so the cell that held "x" reads empty.
    grid.SetRowCount(2);
    EXPECT_EQ(grid.Cells(2, 3), QString());
}

TEST_F(GridTest, FixedCellsAndVetoedCellsAreNeverCurrent)
{
    grid.OnSelectCell = [](int col, int, bool &can) { can = col != 2; };
    EXPECT_FALSE(grid.MoveCurrent(0, 1, true)); // fixed column
    EXPECT_FALSE(grid.MoveCurrent(2, 1, true));
    // Both refused moves leave the current column where it started, at 1, next to the fixed column
    // 0.
    EXPECT_EQ(grid.Col(), 1);
    // Keys skip over the refused column.
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(grid.Col(), 3);
    QTest::keyClick(&grid, Qt::Key_Left);
    EXPECT_EQ(grid.Col(), 1);
}

TEST_F(GridTest, ClickSelectsTheCellUnderTheMouse)
{
    int clicks = 0;
    grid.OnClick = [&] { ++clicks; };
    const QRect r = grid.CellRect(3, 2);
    // CellRect is used in the viewport's coordinates, so the click is sent to the viewport and not
    // to the grid.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(grid.Col(), 3);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(GridTest, TypingOpensTheEditorAndWritesTheCell)
{
    grid.SetOptions(grid.Options() | goEditing);
    grid.setFocus();
    // This key goes to the grid: it opens the editor and also becomes its first character. The
    // later ones go to the editor itself.
    QTest::keyClicks(&grid, QStringLiteral("a"));
    ASSERT_TRUE(grid.EditorMode());
    QTest::keyClicks(grid.InplaceEditor(), QStringLiteral("bc"));
    // The cell already holds the whole text while the editor is open, before Return closes it.
    EXPECT_EQ(grid.Cells(1, 1), QStringLiteral("abc"));
    QTest::keyClick(grid.InplaceEditor(), Qt::Key_Return);
    EXPECT_FALSE(grid.EditorMode());
}

TEST_F(GridTest, AnOpenEditorFollowsItsCellWhenColumnsAndRowsChangeSize)
{
    grid.SetOptions(grid.Options() | goEditing);
    ASSERT_TRUE(grid.MoveCurrent(2, 2, false));
    grid.ShowEditor();
    ASSERT_TRUE(grid.EditorMode());
    // Column 0 and row 1 lie before cell (2, 2), so the cell moves without changing its size.
    grid.SetColWidths(0, 120);
    grid.SetRowHeights(1, 40);
    EXPECT_EQ(grid.InplaceEditor()->geometry(), grid.CellRect(2, 2));
    // Built hidden and scrolled back before it shows.
    grid.hide();
    grid.SetColWidths(1, 30);
    grid.horizontalScrollBar()->setValue(1);
    grid.horizontalScrollBar()->setValue(0);
    grid.show();
    EXPECT_EQ(grid.InplaceEditor()->geometry(), grid.CellRect(2, 2));
}

TEST_F(GridTest, ReadOnlyGridOpensNoEditor)
{
    // The fixture doesn't turn on goEditing, and without it even a direct call opens nothing.
    grid.ShowEditor();
    EXPECT_FALSE(grid.EditorMode());
}

} // namespace

TEST(StringGridTitles, AColumnIsNeverNarrowerThanItsTitle)
{
    TStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(3);
    grid.SetFixedRows(1);
    const QFontMetrics fm = grid.fontMetrics();
    grid.SetColWidths(0, 20);
    grid.SetCells(0, 0, QStringLiteral("Rate or Quantity"));
    // The width of 20 came before the title, so it is the write into the fixed row that has to
    // widen the column.
    EXPECT_GE(grid.ColWidths(0), fm.horizontalAdvance(QStringLiteral("Rate or Quantity")) + 4);
    // Set after the title, a narrow width is widened; a wide one stands; a hidden column stays hidden.
    grid.SetColWidths(0, 10);
    EXPECT_EQ(grid.ColWidths(0), grid.TitleWidth(0));
    grid.SetColWidths(0, 400);
    EXPECT_EQ(grid.ColWidths(0), 400);
    grid.SetColWidths(0, 0);
    EXPECT_EQ(grid.ColWidths(0), 0);
    // Titles break at "~": the widest line counts; a body cell's text never widens the column.
    grid.SetCells(1, 0, QStringLiteral("LU~Rating"));
    grid.SetColWidths(1, 5);
    EXPECT_EQ(grid.ColWidths(1), fm.horizontalAdvance(QStringLiteral("Rating")) + 5);
    grid.SetColWidths(2, 12);
    grid.SetCells(2, 1, QStringLiteral("A long value in the body"));
    EXPECT_EQ(grid.ColWidths(2), 12);
}
