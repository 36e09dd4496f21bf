/*
 * Keeps a text and a caller's pointer for each cell, paints the cells in view and lets the user
 * move between them and type. Changes of the row, column or fixed counts end in ResizeCells, which
 * brings storage, current cell and scroll position back into range. Keys, clicks and program calls
 * move the current cell through MoveCurrent, which asks SelectCell, closes the editor and scrolls.
 * Typed text goes from the editor through EditorTextChanged and SetEditText into SetCells at each
 * edit, so closing the editor has nothing left to store. CellRect supplies the geometry for
 * painting, scrolling and editor placement, and MouseToCell must follow the same layout.
 */
#include "platform/dbcontrols/Grids.h"
#include "platform/dbcontrols/DBCtrls.h"
#include "platform/rtl/TextFiles.h"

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

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <exception>

// The editor is a child of the viewport, not of the grid, so rectangles from CellRect can be used
// as its geometry unchanged.
TInplaceEdit::TInplaceEdit(TStringGrid *grid) : QLineEdit(grid->viewport()), m_grid(grid)
{
    setFrame(false);
    // Hidden explicitly, otherwise Qt would show it together with its parent and PlaceEditor would
    // take it for an open editor.
    hide();
}

// The grid sees the key first. EditorKey accepts what it has used up; a key it leaves ignored is
// edited into the line by QLineEdit.
void TInplaceEdit::keyPressEvent(QKeyEvent *e)
{
    m_grid->EditorKey(e);
    if (!e->isAccepted())
        QLineEdit::keyPressEvent(e);
}

TStringGrid::TStringGrid(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    m_editor = new TInplaceEdit(this);
    // textEdited fires for the user's edits only, not for setText. Code that fills the editor
    // itself must therefore call EditorTextChanged if the cell is to get the text.
    connect(m_editor, &QLineEdit::textEdited, this, [this](const QString &t) { EditorTextChanged(t); });
    ResizeCells();
}

TStringGrid::~TStringGrid() = default;

// Brings everything that depends on the counts back in step. It must run after each change of a
// row, column or fixed count, because the other methods index the vectors by m_rowCount and
// m_colCount without looking at their sizes.
void TStringGrid::ResizeCells()
{
    m_cells.resize(m_rowCount);
    for (auto &r : m_cells)
        r.resize(m_colCount);
    m_objects.resize(m_rowCount);
    for (auto &r : m_objects)
        r.resize(m_colCount);
    m_colWidths.resize(m_colCount);
    m_rowHeights.resize(m_rowCount);
    // Entries added by resize start at 0, which is how they are recognised here and given the
    // default size.
    for (auto &w : m_colWidths)
        if (w <= 0)
            w = m_defaultColWidth;
    for (auto &h : m_rowHeights)
        if (h <= 0)
            h = m_defaultRowHeight;
    // At least one column and row stay outside the fixed area, so there is a place for the current
    // cell: with 3 columns, asking for 5 fixed ones gives 2.
    m_fixedCols = std::min(m_fixedCols, std::max(0, m_colCount - 1));
    m_fixedRows = std::min(m_fixedRows, std::max(0, m_rowCount - 1));
    // The upper bound is raised to the fixed count because std::clamp needs its low bound not to
    // exceed its high one. The fixed counts must already be corrected at this point.
    m_col = std::clamp(m_col, m_fixedCols, std::max(m_fixedCols, m_colCount - 1));
    m_row = std::clamp(m_row, m_fixedRows, std::max(m_fixedRows, m_rowCount - 1));
    m_topRow = std::clamp(m_topRow, m_fixedRows, std::max(m_fixedRows, m_rowCount - 1));
    m_leftCol = std::clamp(m_leftCol, m_fixedCols, std::max(m_fixedCols, m_colCount - 1));
    UpdateScrollBars();
    viewport()->update();
}

QString TStringGrid::Cells(int col, int row) const
{
    if (row < 0 || row >= m_rowCount || col < 0 || col >= m_colCount)
        return QString();
    return m_cells[row][col];
}

void TStringGrid::SetCells(int col, int row, const QString &text)
{
    if (row < 0 || col < 0)
        return;
    if (row >= m_rowCount || col >= m_colCount)
        return;
    // Unchanged text stops here, before any repaint or measuring of the title.
    if (m_cells[row][col] == text)
        return;
    m_cells[row][col] = text;
    // An open editor follows a change made by the program. When the change came from typing, the
    // editor already holds this text and is left alone, since setText would move the cursor to the
    // end and drop the undo history.
    if (col == m_col && row == m_row && EditorMode() && m_editor->text() != text)
        m_editor->setText(text);
    InvalidateCell(col, row);
    // A title wider than its column widens the column: titles are read whole.
    if (row < m_fixedRows && m_colWidths[col] > 0 && m_colWidths[col] < TitleWidth(col))
        SetColWidths(col, m_colWidths[col]);
}

// Measures the widest line of the column's fixed cells, with "~" and a newline both breaking
// lines: "Net~weight" needs the width of the wider word, not of both. Blank lines count for
// nothing, so a column without a title gives 0 and sets no minimum. col must be a valid column;
// both callers here check it first.
int TStringGrid::TitleWidth(int col) const
{
    int widest = 0;
    const QFontMetrics fm = fontMetrics();
    for (int row = 0; row < m_fixedRows && row < m_rowCount; ++row)
        for (const QString &line : QString(m_cells[row][col]).replace(QLatin1Char('~'), QLatin1Char('\n')).split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                widest = std::max(widest, fm.horizontalAdvance(line) + 5);
    return widest;
}

void *TStringGrid::Objects(int col, int row) const
{
    if (row < 0 || row >= m_rowCount || col < 0 || col >= m_colCount)
        return nullptr;
    return m_objects[row][col];
}

void TStringGrid::SetObjects(int col, int row, void *object)
{
    if (row < 0 || row >= m_rowCount || col < 0 || col >= m_colCount)
        return;
    m_objects[row][col] = object;
}

void TStringGrid::ClearRow(int row)
{
    if (row < 0 || row >= m_rowCount)
        return;
    for (int col = 0; col < m_colCount; ++col) {
        m_cells[row][col].clear();
        m_objects[row][col] = nullptr;
    }
    InvalidateGrid();
}

void TStringGrid::SetColCount(int n)
{
    m_colCount = std::max(1, n);
    ResizeCells();
}
void TStringGrid::SetRowCount(int n)
{
    m_rowCount = std::max(1, n);
    ResizeCells();
}
void TStringGrid::SetFixedCols(int n)
{
    // Changing the fixed count also scrolls back to the first column after the fixed ones, so the
    // scroll position can't lie inside the fixed area.
    m_fixedCols = m_leftCol = std::max(0, n);
    ResizeCells();
}
void TStringGrid::SetFixedRows(int n)
{
    m_fixedRows = m_topRow = std::max(0, n);
    ResizeCells();
}

// Overwrites the width of each existing column, so individual widths have to be set after this
// call.
void TStringGrid::SetDefaultColWidth(int w)
{
    m_defaultColWidth = w;
    m_colWidths.fill(w);
    UpdateScrollBars();
    viewport()->update();
}
void TStringGrid::SetDefaultRowHeight(int h)
{
    m_defaultRowHeight = h;
    m_rowHeights.fill(h);
    UpdateScrollBars();
    viewport()->update();
}
int TStringGrid::ColWidths(int col) const
{
    return col >= 0 && col < m_colCount ? m_colWidths[col] : m_defaultColWidth;
}
void TStringGrid::SetColWidths(int col, int w)
{
    if (col >= 0 && col < m_colCount) {
        // A width the program gives stands wherever the column's title fits it; a hidden column stays hidden.
        m_colWidths[col] = w > 0 ? std::max(w, TitleWidth(col)) : w;
        UpdateScrollBars();
        PlaceEditor();
        viewport()->update();
    }
}
int TStringGrid::RowHeights(int row) const
{
    return row >= 0 && row < m_rowCount ? m_rowHeights[row] : m_defaultRowHeight;
}
void TStringGrid::SetRowHeights(int row, int h)
{
    if (row >= 0 && row < m_rowCount) {
        m_rowHeights[row] = h;
        UpdateScrollBars();
        PlaceEditor();
        viewport()->update();
    }
}
void TStringGrid::SetGridLineWidth(int w)
{
    m_gridLineWidth = std::max(0, w);
    viewport()->update();
}

void TStringGrid::SetScrollBars(TScrollStyle s)
{
    m_scrollBars = s;
    setHorizontalScrollBarPolicy(s == ssHorizontal || s == ssBoth ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(s == ssVertical || s == ssBoth ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    UpdateScrollBars();
}

// The bars count cells beyond the fixed ones, not pixels. With 10 rows, 1 of them fixed, the range
// is 0 to 8, and value 8 puts row 9, the last, on top.
void TStringGrid::UpdateScrollBars()
{
    verticalScrollBar()->setRange(0, std::max(0, m_rowCount - m_fixedRows - 1));
    verticalScrollBar()->setValue(m_topRow - m_fixedRows);
    horizontalScrollBar()->setRange(0, std::max(0, m_colCount - m_fixedCols - 1));
    horizontalScrollBar()->setValue(m_leftCol - m_fixedCols);
}

// The pixel distances are ignored: the position is read back from the bars in whole cells, and
// everything is repainted because the fixed cells must stay where they are.
void TStringGrid::scrollContentsBy(int, int)
{
    m_topRow = m_fixedRows + verticalScrollBar()->value();
    m_leftCol = m_fixedCols + horizontalScrollBar()->value();
    PlaceEditor();
    viewport()->update();
}

void TStringGrid::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    PlaceEditor();
}

void TStringGrid::PlaceEditor()
{
    // Also while the grid itself is hidden: an editor opened on a grid built hidden shows where its cell is.
    if (m_editor && !m_editor->isHidden())
        m_editor->setGeometry(CellRect(m_col, m_row));
}

// Fixed cells are laid out first, then the cells from m_leftCol and m_topRow on. With widths of
// 64, a line of 1, one fixed column and m_leftCol at 3, column 4 starts at 65 + 65 = 130, and
// column 2 is scrolled off and gives an empty rectangle. A cell beyond the right or bottom edge
// still gets its real rectangle; MakeVisible relies on that to see how far to scroll.
QRect TStringGrid::CellRect(int col, int row) const
{
    if (col < 0 || row < 0 || col >= m_colCount || row >= m_rowCount)
        return QRect();
    if ((col >= m_fixedCols && col < m_leftCol) || (row >= m_fixedRows && row < m_topRow))
        return QRect();
    int x = 0;
    for (int c = 0; c < m_fixedCols && c < col; ++c)
        x += m_colWidths[c] + m_gridLineWidth;
    for (int c = m_leftCol; c < col; ++c)
        x += m_colWidths[c] + m_gridLineWidth;
    int y = 0;
    for (int r = 0; r < m_fixedRows && r < row; ++r)
        y += m_rowHeights[r] + m_gridLineWidth;
    for (int r = m_topRow; r < row; ++r)
        y += m_rowHeights[r] + m_gridLineWidth;
    return QRect(x, y, m_colWidths[col], m_rowHeights[row]);
}

bool TStringGrid::MouseToCell(const QPoint &pt, int &col, int &row) const
{
    col = row = -1;
    // Walks one axis in the order CellRect lays it out, skipping the cells scrolled away between
    // the fixed ones and first. A grid line belongs to the cell before it: with a size of 64 and a
    // line of 1, positions 0 to 64 hit the first cell and 65 the next one shown. Beyond the last
    // cell the answer is -1.
    auto find = [this](int v, int fixed, int first, int count, const QVector<int> &sizes) {
        int pos = 0;
        for (int i = 0; i < count; ++i) {
            if (i >= fixed && i < first)
                continue;
            const int end = pos + sizes[i] + m_gridLineWidth;
            if (v >= pos && v < end)
                return i;
            pos = end;
        }
        return -1;
    };
    col = find(pt.x(), m_fixedCols, m_leftCol, m_colCount, m_colWidths);
    row = find(pt.y(), m_fixedRows, m_topRow, m_rowCount, m_rowHeights);
    return col >= 0 && row >= 0;
}

void TStringGrid::InvalidateCell(int col, int row)
{
    const QRect r = CellRect(col, row);
    // One pixel more on each side takes in the edge of the neighbouring grid lines.
    if (!r.isEmpty())
        viewport()->update(r.adjusted(-1, -1, 1, 1));
}

// Without a handler each cell may be selected; a handler refuses by setting its last argument to
// false.
bool TStringGrid::SelectCell(int col, int row)
{
    bool can = true;
    if (OnSelectCell)
        OnSelectCell(col, row, can);
    return can;
}

// Returns whether the current cell is now the one asked for. Fixed cells and cells outside the
// grid are refused, whatever ask says.
bool TStringGrid::MoveCurrent(int col, int row, bool ask)
{
    if (col < m_fixedCols || row < m_fixedRows || col >= m_colCount || row >= m_rowCount)
        return false;
    if (ask && !SelectCell(col, row))
        return false;
    // Staying on the same cell counts as success and leaves an open editor open, so a click on the
    // current cell still reaches Click.
    if (col == m_col && row == m_row)
        return true;
    // Noted before HideEditor, which would make it false. The editor has to close while m_col and
    // m_row still name the old cell, because HideEditor repaints that cell; it then reopens on the
    // new one if it was open before.
    const bool editing = EditorMode();
    HideEditor();
    InvalidateCell(m_col, m_row);
    m_col = col;
    m_row = row;
    MakeVisible(col, row);
    InvalidateCell(m_col, m_row);
    if (editing || (m_options & goAlwaysShowEditor))
        ShowEditor();
    return true;
}

void TStringGrid::MakeVisible(int col, int row)
{
    if (m_scrollBars == ssNone)
        return; // a grid without scroll bars is sized to show every cell
    if (row < m_topRow)
        m_topRow = row;
    else
        while (m_topRow < row && CellRect(col, row).bottom() > viewport()->height())
            ++m_topRow;
    if (col < m_leftCol)
        m_leftCol = col;
    else
        while (m_leftCol < col && CellRect(col, row).right() > viewport()->width())
            ++m_leftCol;
    UpdateScrollBars();
    viewport()->update();
}

bool TStringGrid::MoveBy(int dc, int dr)
{
    int c = m_col + dc, r = m_row + dr;
    // Skip cells that refuse selection, as far as the grid reaches.
    while (c >= m_fixedCols && c < m_colCount && r >= m_fixedRows && r < m_rowCount) {
        if (MoveCurrent(c, r, true))
            return true;
        // A step of nothing would try the same refused cell forever.
        if (dc == 0 && dr == 0)
            break;
        c += dc;
        r += dr;
    }
    return false;
}

void TStringGrid::SetEditorMode(bool on)
{
    if (on)
        ShowEditor();
    else
        HideEditor();
}

void TStringGrid::ShowEditor()
{
    if (!(m_options & goEditing))
        return;
    // The cell is empty here when it is scrolled off or has no size; the editor then stays closed.
    // Callers that go on to use it check EditorMode first.
    const QRect r = CellRect(m_col, m_row);
    if (r.isEmpty())
        return;
    m_settingEditor = true;
    m_editor->setText(GetEditText(m_col, m_row));
    m_settingEditor = false;
    m_editor->setModified(false);
    m_editor->setGeometry(r);
    m_editor->show();
    m_editor->setFocus();
    m_editor->selectAll();
}

void TStringGrid::HideEditor()
{
    if (!m_editor->isVisible())
        return;
    // Must be read before hide, which takes the focus away. The grid takes the focus back so that
    // the arrow keys go on working after the editor closes.
    const bool hadFocus = m_editor->hasFocus();
    m_editor->hide();
    if (hadFocus)
        setFocus();
    InvalidateCell(m_col, m_row);
}

// GetEditText and SetEditText are the pair a derived grid overrides to edit something other than
// the plain cell text. SetEditText may refuse a text by throwing; EditorTextChanged catches that.
QString TStringGrid::GetEditText(int col, int row)
{
    return Cells(col, row);
}

void TStringGrid::SetEditText(int col, int row, const QString &text)
{
    SetCells(col, row, text);
}

void TStringGrid::EditorTextChanged(const QString &text)
{
    if (m_settingEditor)
        return;
    // Keeps a change that SetEditText causes in the editor from coming back in here.
    m_settingEditor = true;
    try {
        SetEditText(m_col, m_row, text);
    } catch (const std::exception &) {
        // a refused edit leaves the cell as it was
    }
    m_settingEditor = false;
}

void TStringGrid::KeyPress(QChar &) {}

void TStringGrid::EditorKey(QKeyEvent *e)
{
    // Starts as ignored, so each path below that doesn't accept the key leaves it to the line
    // editor.
    e->ignore();
    const int k = e->key();
    // These keys move between cells even while editing. Left, Right, Home and End are missing on
    // purpose of the test: they go on to the line editor and move its text cursor.
    if (k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown ||
        (k == Qt::Key_Tab && (m_options & goTabs)) || k == Qt::Key_Backtab) {
        keyPressEvent(e);
        e->accept();
        return;
    }
    QChar ch = DBCtrls::KeyPressChar(*e);
    if (ch.isNull())
        return;
    try {
        KeyPress(ch);
    } catch (const std::exception &) {
        // A KeyPress that throws counts as one that dropped the key.
        ch = QChar();
    }
    if (ch.isNull()) {
        e->accept();
        return;
    }
    // Return (13) and Escape (27) both just close the editor; neither writes or restores the cell,
    // as accepted edits are already in it.
    if (ch == QChar(13)) {
        HideEditor();
        e->accept();
    } else if (ch == QChar(27)) {
        HideEditor();
        e->accept();
    }
}

void TStringGrid::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Left:
        MoveBy(-1, 0);
        return;
    case Qt::Key_Right:
        MoveBy(1, 0);
        return;
    case Qt::Key_Up:
        MoveBy(0, -1);
        return;
    case Qt::Key_Down:
        MoveBy(0, 1);
        return;
    case Qt::Key_PageUp:
        // Page keys move 10 rows, stopping at the first or last row that isn't fixed. Unlike
        // MoveBy, they don't look for another cell when the target refuses selection.
        MoveCurrent(m_col, std::max(m_fixedRows, m_row - 10), true);
        return;
    case Qt::Key_PageDown:
        MoveCurrent(m_col, std::min(m_rowCount - 1, m_row + 10), true);
        return;
    case Qt::Key_Home:
        MoveCurrent(m_fixedCols, m_row, true);
        return;
    case Qt::Key_End:
        MoveCurrent(m_colCount - 1, m_row, true);
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (m_options & goTabs) {
            const int dc = e->key() == Qt::Key_Tab ? 1 : -1;
            // At the end of a row Tab wraps to the next one: with 5 columns, 1 fixed, it goes from
            // column 4 of row 2 to column 1 of row 3. Backtab does the reverse. Before the first
            // or after the last row MoveCurrent refuses and the cell stays.
            if (!MoveBy(dc, 0))
                MoveCurrent(dc > 0 ? m_fixedCols : m_colCount - 1, m_row + dc, true);
            return;
        }
        break;
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ShowEditor();
        return;
    default:
        break;
    }
    QChar ch = e->text().isEmpty() ? QChar() : e->text().at(0);
    if (!ch.isNull()) {
        try {
            KeyPress(ch);
        } catch (const std::exception &) {
            ch = QChar();
        }
        // Typing on a cell opens the editor and replaces the old text with the character. Control
        // characters reach KeyPress too but open nothing.
        if (!ch.isNull() && ch.isPrint() && (m_options & goEditing)) {
            ShowEditor();
            if (EditorMode()) {
                // setText leaves the cursor after the character, so the next key appends to it. It
                // also clears the modified mark and emits no textEdited, hence the two calls that
                // follow.
                m_editor->setText(QString(ch));
                m_editor->setModified(true);
                EditorTextChanged(m_editor->text());
            }
        }
        return;
    }
    QAbstractScrollArea::keyPressEvent(e);
}

void TStringGrid::Click()
{
    if (OnClick)
        OnClick();
}

void TStringGrid::GridMouseDown(QMouseEvent *e)
{
    int c, r;
    if (!MouseToCell(e->position().toPoint(), c, r))
        return;
    // A refused cell gets no Click.
    if (MoveCurrent(c, r, true))
        Click();
}

void TStringGrid::GridMouseUp(QMouseEvent *) {}

// The first press of the double click has already tried to move the current cell, so the editor
// opens on whichever cell is current now.
void TStringGrid::GridDblClick(QMouseEvent *)
{
    ShowEditor();
}

void TStringGrid::mousePressEvent(QMouseEvent *e)
{
    setFocus();
    // Handlers may throw, and Qt doesn't support exceptions passing through its event loop, so
    // they stop here, as they do in the other mouse events and in painting.
    try {
        GridMouseDown(e);
    } catch (const std::exception &) {
    }
}

void TStringGrid::mouseReleaseEvent(QMouseEvent *e)
{
    try {
        GridMouseUp(e);
    } catch (const std::exception &) {
    }
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent *e)
{
    try {
        GridDblClick(e);
    } catch (const std::exception &) {
    }
}

void TStringGrid::DefaultDrawCell(int col, int row, QPainter &p, const QRect &rect, TGridDrawState state)
{
    const QPalette &pal = palette();
    QColor bg = (state & gdFixed) ? pal.color(QPalette::Button) : pal.color(QPalette::Base);
    QColor fg = (state & gdFixed) ? pal.color(QPalette::ButtonText) : pal.color(QPalette::Text);
    if ((state & gdSelected) && !(state & gdFixed)) {
        bg = pal.color(QPalette::Highlight);
        fg = pal.color(QPalette::HighlightedText);
    }
    p.fillRect(rect, bg);
    p.setPen(fg);
    p.drawText(rect.adjusted(2, 2, -2, -2), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Cells(col, row));
}

void TStringGrid::DrawCell(int col, int row, QPainter &p, const QRect &rect, TGridDrawState state)
{
    if (m_defaultDrawing)
        DefaultDrawCell(col, row, p, rect, state);
    // The handler draws on top of the default drawing. It is clipped to the cell, and save and
    // restore keep its pen, font and clip from reaching the next cell.
    if (OnDrawCell) {
        p.save();
        p.setClipRect(rect);
        OnDrawCell(col, row, p, rect, state);
        p.restore();
    }
}

void TStringGrid::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), palette().color(QPalette::Window));
    const QColor lineColour = palette().color(QPalette::Mid);
    for (int r = 0; r < m_rowCount; ++r) {
        if (r >= m_fixedRows && r < m_topRow)
            continue;
        for (int c = 0; c < m_colCount; ++c) {
            if (c >= m_fixedCols && c < m_leftCol)
                continue;
            const QRect rect = CellRect(c, r);
            // Columns run left to right, so the rest of the row is out of sight too.
            if (rect.left() > viewport()->width())
                break;
            TGridDrawState st = 0;
            if (c < m_fixedCols || r < m_fixedRows)
                st |= gdFixed;
            else if (c == m_col && r == m_row) {
                st |= gdSelected;
                if (hasFocus() || m_editor->hasFocus())
                    st |= gdFocused;
            }
            try {
                DrawCell(c, r, p, rect, st);
            } catch (const std::exception &) {
            }
            if (m_gridLineWidth > 0) {
                // QRect's right() is the last pixel inside, so the line starts one further: a cell
                // at 65 with width 64 ends at 128 and its line is at 129. The vertical line also
                // covers the corner below it.
                if (!OnJoinedRight || !OnJoinedRight(c, r))
                    p.fillRect(QRect(rect.right() + 1, rect.top(), m_gridLineWidth, rect.height() + m_gridLineWidth),
                               lineColour);
                if (!OnJoinedBelow || !OnJoinedBelow(c, r))
                    p.fillRect(QRect(rect.left(), rect.bottom() + 1, rect.width(), m_gridLineWidth), lineColour);
            }
        }
        if (CellRect(0, r).top() > viewport()->height())
            break;
    }
}

// Reads one line with a quote switch: a,"b,c","d ""e""" gives the three values a then b,c then d
// "e". Commas count as separators only while the switch is off, and an unclosed quote takes in the
// rest of the line. An empty line gives one empty value, not none.
QStringList TStringGrid::SplitDelimited(const QString &line)
{
    QStringList values;
    QString value;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            if (quoted && i + 1 < line.size() && line[i + 1] == u'"') {
                value += c;
                ++i;
            } else
                quoted = !quoted;
        } else if (c == u',' && !quoted) {
            values << value;
            value.clear();
        } else
            value += c;
    }
    values << value;
    return values;
}

QString TStringGrid::JoinDelimited(const QStringList &values)
{
    QStringList out;
    out.reserve(values.size());
    for (const QString &v : values)
        out << (v.contains(u',') || v.contains(u'"') ? u'"' + QString(v).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"'
                                                     : v);
    return out.join(u',');
}

void TStringGrid::LoadFromCSV(const QString &fileName)
{
    // The file is read before the grid is touched, so an error raised here leaves the grid as it
    // was.
    const QStringList lines = TextFiles::ReadAllLines(fileName);
    std::vector<QStringList> rows;
    rows.reserve(size_t(lines.size()));
    int cols = 1;
    for (const QString &line : lines) {
        rows.push_back(SplitDelimited(line));
        cols = std::max(cols, int(rows.back().size()));
    }
    // Room for one column and row beyond the fixed ones is kept even for a short file; otherwise
    // ResizeCells would lower the fixed counts.
    SetColCount(std::max(cols, m_fixedCols + 1));
    SetRowCount(std::max(int(rows.size()), m_fixedRows + 1));
    m_csvLengths.assign(size_t(m_rowCount), 0);
    // Short lines are filled up with empty cells, and rows without a line are emptied. The cells
    // are written directly, so the title widening in SetCells doesn't run.
    for (int r = 0; r < m_rowCount; ++r)
        for (int c = 0; c < m_colCount; ++c)
            m_cells[r][c] = size_t(r) < rows.size() ? rows[size_t(r)].value(c) : QString();
    for (size_t r = 0; r < rows.size(); ++r)
        m_csvLengths[r] = int(rows[r].size());
    ResizeCells();
    viewport()->update();
}

void TStringGrid::SaveToCSV(const QString &fileName) const
{
    QStringList lines;
    for (int r = 0; r < m_rowCount; ++r) {
        // The length read keeps trailing empty values: a line of 5 values whose last two are blank
        // is written with 5 again. A row read with 2 values and later filled in column 6 is
        // written with 7. Rows without a stored length start from 0.
        int length = size_t(r) < m_csvLengths.size() ? m_csvLengths[size_t(r)] : 0;
        for (int c = m_colCount - 1; c >= length; --c)
            if (!m_cells[r][c].isEmpty()) {
                length = c + 1;
                break;
            }
        QStringList values;
        for (int c = 0; c < std::min(length, m_colCount); ++c)
            values << m_cells[r][c];
        lines << JoinDelimited(values);
    }
    TextFiles::WriteAllLines(fileName, lines);
}

void TStringGrid::InsertRow(int row)
{
    row = std::clamp(row, 0, m_rowCount);
    SetRowCount(m_rowCount + 1);
    // The new row was added at the end, and rows move down from the bottom up so that none is
    // overwritten before it is copied: inserting at 1 in a grid of 4 copies 3 to 4, 2 to 3, then 1
    // to 2.
    for (int r = m_rowCount - 1; r > row; --r) {
        m_cells[r] = m_cells[r - 1];
        m_objects[r] = m_objects[r - 1];
    }
    m_cells[row] = QVector<QString>(m_colCount);
    m_objects[row] = QVector<void *>(m_colCount, nullptr);
    // The new row has no length from a file, so it is saved up to its last value. When added past
    // the stored lengths it needs no entry, as SaveToCSV takes a missing one for 0.
    if (size_t(row) < m_csvLengths.size())
        m_csvLengths.insert(m_csvLengths.begin() + row, 0);
    viewport()->update();
}

void TStringGrid::DeleteRow(int row)
{
    // The last row outside the fixed ones can't be deleted.
    if (row < 0 || row >= m_rowCount || m_rowCount <= m_fixedRows + 1)
        return;
    m_cells.erase(m_cells.begin() + row);
    m_objects.erase(m_objects.begin() + row);
    m_rowHeights.erase(m_rowHeights.begin() + row);
    if (size_t(row) < m_csvLengths.size())
        m_csvLengths.erase(m_csvLengths.begin() + row);
    // Comes after the erasures: the vectors are one shorter already, so the resize to the new
    // count cuts off no further row.
    SetRowCount(m_rowCount - 1);
    viewport()->update();
}
