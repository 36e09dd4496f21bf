/*
 * Checks the string grid: row banding, entry checks and formatting by column, block sums, movement
 * between cells, editing, the ellipsis button and title drawing. The first tests use a bare grid
 * or free functions. Those on GridFixture need a shown, active form, since they depend on focus
 * and the in-place editor. Cells are addressed column first, then row, and MoveCurrent is the gate
 * that read-only settings, the exit handler and the entry check can each close.
 */
#include "lib/ovcont/ovStringGrid.h"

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

#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

using namespace ovStringGrid;

namespace {

// The arguments are row, rows per band and number of bands. Row 0 is the title; below it the band
// is ((row - 1) div frequency) mod bands, so row 7 with 3 and 3 gives 6 div 3 = 2. A row ends its
// band when it is a multiple of the frequency.
TEST(ovStringGridBands, BandNumbersAndBandBottoms)
{
    const int expected[] = {0, 0, 0, 1, 1, 0, 0};  // rows 0..6, frequency 2
    for (int row = 0; row <= 6; ++row)
        EXPECT_EQ(Calculate_BandNo(row, 2, 2), expected[row]) << row;
    EXPECT_EQ(Calculate_BandNo(7, 3, 3), 2);
    EXPECT_TRUE(IsBottomofBand(2, 2));
    EXPECT_FALSE(IsBottomofBand(1, 2));
    EXPECT_TRUE(IsBottomofBand(4, 2));
    EXPECT_EQ(Calculate_BandNo(5, 0, 2), 0);  // no frequency, no bands
}

struct EntryCase {
    const char *format;
    double min;
    const char *text;
    bool valid;
};

// The check also runs while the user types, so unfinished numbers may pass: "-" if the minimum is
// negative, "." if the format has decimals. Blank text passes for a number column. A format
// without a percent sign counts as text, and %x accepts nothing here. An integer column refuses a
// lone "." but takes "7.5".
TEST(ovStringGridEntry, FormatsCheckEntries)
{
    const EntryCase cases[] = {
        {"%.2f", 0, "-", false},         {"%.2f", -10, "-", true},       {"%.2f", 0, ".", true},
        {"%d", 0, ".", false},           {"%.2f", 0, "abc", false},      {"%.2f", 0, "12.5", true},
        {"%d", 0, "7.5", true},          {"%d", 0, "100", false},        {"%.2f", 0, "  ", true},
        {"%s", 0, "anything", true},     {"plain", 0, "text", true},     {"%x", 0, "1", false},
        {"%d", 0, "-1", false},
    };
    for (const EntryCase &c : cases) {
        TovStringGrid grid;
        grid.SetColFormats({QString::fromLatin1(c.format)});
        grid.MinNumber = c.min;
        grid.MaxNumber = 99;
        EXPECT_EQ(grid.ValidEntry(0, QString::fromLatin1(c.text)), c.valid) << c.format << " '" << c.text << "'";
    }
}

// Two formats cover columns 0 and 1, so column 2 is treated as text. Text that is no number comes
// back unchanged from a number column.
TEST(ovStringGridEntry, ColumnsBeyondTheFormatsUseText)
{
    TovStringGrid grid;
    grid.SetColFormats({QStringLiteral("%s"), QStringLiteral("%.2f")});
    EXPECT_TRUE(grid.ValidEntry(2, QStringLiteral("abc")));
    EXPECT_EQ(grid.FormattedText(2, QStringLiteral("1.5")), QStringLiteral("1.5"));
    EXPECT_EQ(grid.FormattedText(1, QStringLiteral("1.5")), QStringLiteral("1.50"));
    EXPECT_EQ(grid.FormattedText(1, QStringLiteral("n/a")), QStringLiteral("n/a"));
    // An empty list does not clear the formats; the two set before stay in force.
    grid.SetColFormats({});  // ignored
    EXPECT_EQ(grid.ColumnFormats().size(), 2);
    grid.SetColFormats({QStringLiteral("%5d"), QStringLiteral("~")});
    EXPECT_EQ(grid.FormattedText(0, QStringLiteral("42")), QStringLiteral("   42"));
    // The "~" format yields a null string, not merely an empty one.
    EXPECT_TRUE(grid.FormattedText(1, QStringLiteral("x")).isNull());
}

// Blanks and text count as 0 and spaces around a number are dropped, giving 1.5 + 2 = 3.5. Corners
// given in reverse order cover no cells, so the sum is 0.
TEST(ovStringGridSum, SumBlockSkipsBlanksAndText)
{
    TovStringGrid grid;
    grid.SetCells(1, 1, QStringLiteral("1.5"));
    grid.SetCells(1, 2, QString());
    grid.SetCells(2, 1, QStringLiteral("x"));
    grid.SetCells(2, 2, QStringLiteral(" 2 "));
    EXPECT_DOUBLE_EQ(grid.SumBlock(1, 1, 2, 2), 3.5);
    EXPECT_DOUBLE_EQ(grid.SumBlock(2, 2, 1, 1), 0);
}

// The form owns the grid as its child, so the raw pointer is never deleted here. Column 1 is the
// number column, limited to 0 to 100, and the tests start in its cell (1, 1).
class GridFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&form);
        grid = new TovStringGrid(&form);
        layout->addWidget(grid);
        grid->SetColCount(4);
        grid->SetRowCount(5);
        grid->SetOptions(grid->Options() | goEditing);
        grid->SetColFormats({QStringLiteral("%s"), QStringLiteral("%.2f"), QStringLiteral("%s"), QStringLiteral("%s")});
        grid->MinNumber = 0;
        grid->MaxNumber = 100;
        form.resize(400, 300);
        form.show();
        QApplication::setActiveWindow(&form);
        grid->setFocus();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // from another cell.
        ASSERT_TRUE(grid->MoveCurrent(1, 1, true));
    }
    QWidget form;
    TovStringGrid *grid = nullptr;
};

TEST_F(GridFixture, CellExitVetoKeepsTheCurrentCell)
{
    int asked = 0;
    grid->OnCellExit = [&](TovStringGrid *, int oldCol, int oldRow, int, int, bool &accept) {
        ++asked;
        EXPECT_EQ(oldCol, 1);
        EXPECT_EQ(oldRow, 1);
        accept = false;
    };
    EXPECT_FALSE(grid->MoveCurrent(2, 2, true));
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(asked, 1);
}

TEST_F(GridFixture, ReadOnlyCellsAndTheEllipsisColumnCannotBeEntered)
{
    grid->SetReadOnlyCols({QStringLiteral("2")});
    // The entry is column, then row: it blocks row 3 of column 1, while row 2 of that column can
    // still be entered.
    grid->SetReadOnlyCells({QStringLiteral("1,3")});
    grid->setEllipseColumn(3);
    grid->setEllipseWidth(16);
    EXPECT_FALSE(grid->MoveCurrent(2, 1, true));
    EXPECT_FALSE(grid->MoveCurrent(1, 3, true));
    EXPECT_FALSE(grid->MoveCurrent(3, 1, true));
    EXPECT_TRUE(grid->MoveCurrent(1, 2, true));
}

TEST_F(GridFixture, InvalidTypingIsRefusedAndACellFailingTheCheckCannotBeLeft)
{
    grid->SetCells(1, 1, QStringLiteral("5"));
    QTest::keyClick(grid, Qt::Key_F2);
    ASSERT_TRUE(grid->EditorMode());
    // Drops the selection and puts the cursor after the 5, so the typed 0 is appended; otherwise
    // it would replace the text.
    grid->InplaceEditor()->end(false);
    QTest::keyClicks(grid->InplaceEditor(), QStringLiteral("0"));
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("50"));
    QTest::keyClicks(grid->InplaceEditor(), QStringLiteral("0"));  // 500 is above the maximum
    // The refused 500 does not fall back to 50 but to 5, the text editing started with.
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("5"));
    // A text put in from outside that fails the check pins the cell.
    grid->SetCells(1, 1, QStringLiteral("abc"));
    // The failed check both refuses the move and puts the 5 back into the cell.
    EXPECT_FALSE(grid->MoveCurrent(1, 2, true));
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("5"));
}

TEST_F(GridFixture, EscRestoresTheTextEditingStartedWith)
{
    grid->SetCells(1, 1, QStringLiteral("12"));
    QTest::keyClick(grid, Qt::Key_F2);
    // F2 selects the whole text, so the 3 replaces 12, and the cell takes it at once. Esc must
    // therefore write the old text back to the cell as well as the editor.
    QTest::keyClicks(grid->InplaceEditor(), QStringLiteral("3"));
    ASSERT_EQ(grid->Cells(1, 1), QStringLiteral("3"));
    QTest::keyClick(grid->InplaceEditor(), Qt::Key_Escape);
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("12"));
    EXPECT_EQ(grid->InplaceEditor()->text(), QStringLiteral("12"));
    EXPECT_EQ(grid->InplaceEditor()->selectedText(), QStringLiteral("12"));
}

TEST_F(GridFixture, EllipsisClickWithoutHandlerFocusesTheParent)
{
    form.setFocusPolicy(Qt::StrongFocus);
    grid->setEllipseColumn(3);
    grid->setEllipseWidth(16);
    const QRect r = grid->CellRect(3, 2);
    // Four pixels in from the right edge lies within the 16 pixel wide button.
    const QPoint onButton(r.right() - 4, r.center().y());
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, onButton);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, onButton);
    EXPECT_TRUE(form.hasFocus());
}

TEST_F(GridFixture, EllipsisClickFiresAndReturnsToTheNearestEditableCell)
{
    grid->SetReadOnlyCols({QStringLiteral("2")});
    grid->setEllipseColumn(3);
    grid->setEllipseWidth(16);
    int clicks = 0;
    grid->OnEllipseClick = [&](TovStringGrid *) { ++clicks; };
    const QRect r = grid->CellRect(3, 2);
    const QPoint onButton(r.right() - 4, r.center().y());
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, onButton);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, onButton);
    EXPECT_EQ(clicks, 1);
    // The clicked column cannot be entered and column 2 is read-only, so the grid goes left to
    // column 1 in the clicked row and opens the editor there.
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_TRUE(grid->EditorMode());
}

// The tilde splits the title when it is drawn; the cell itself keeps it. The drawing goes straight
// into an image, so no window is needed.
TEST(ovStringGridDraw, TitleWithTildeIsDrawnOnTwoLines)
{
    TovStringGrid grid;
    grid.SetTitleHeight(40);
    grid.SetTitles({QStringLiteral("Fixed"), QStringLiteral("Paddock~Name")});
    EXPECT_EQ(grid.Cells(1, 0), QStringLiteral("Paddock~Name"));
    EXPECT_EQ(grid.RowHeights(0), 40);
    const QRect rect(0, 0, 120, 40);
    auto inkRows = [&](int col) {
        QImage img(rect.size(), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        grid.GridDrawCell(col, 0, p, rect, gdFixed);
        // Painting must be finished before the pixels are read.
        p.end();
        // Count bands of rows holding text pixels (pure white title text on navy).
        int bands = 0;
        bool inBand = false;
        for (int y = 2; y < rect.height() - 2; ++y) {
            bool ink = false;
            // Ink is a pixel that differs from the background, sampled at (1, 1), and from the
            // grey of the frame.
            for (int x = 3; x < rect.width() - 3 && !ink; ++x)
                ink = img.pixelColor(x, y) != img.pixelColor(1, 1) && img.pixelColor(x, y) != QColor(128, 128, 128);
            // Counts a band where an inked row follows a blank one, so two lines of text give 2 as
            // long as a blank row separates them.
            bands += ink && !inBand;
            inBand = ink;
        }
        return bands;
    };
    EXPECT_EQ(inkRows(0), 1);
    EXPECT_EQ(inkRows(1), 2);
}

}  // namespace
