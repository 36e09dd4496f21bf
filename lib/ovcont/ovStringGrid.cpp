/*
 * Extends a string grid with read-only columns and cells, column formats, number limits, colour
 * bands and a small button inside one column. Cells keep the raw text; FormattedText shapes it for
 * painting, while ValidEntry judges it when the user types or leaves the cell. m_lastAccepted is
 * the cell the user is held to: SelectCell moves it once the entry is valid and OnCellExit agrees,
 * and otherwise returns to it. m_oldText, taken in GetEditText, is what a refused or cancelled
 * entry falls back to. Colours and fonts come from the global scheme once a TovGlobalForm is set,
 * else from the grid's own settings.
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

#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/GlobalTools.h"
#include "platform/rtl/SysUtils.h"

#include <QMouseEvent>
#include <QPainter>

#include <exception>

namespace {
const QColor navy(0, 0, 128);
const QColor silver(192, 192, 192);
const QColor gray(128, 128, 128);

bool ReadNumber(const QString &text, double &v)
{
    return SysUtils::TryStrToFloat(text, v);
}
}  // namespace

namespace ovStringGrid {

// Rows count from 1 because row 0 holds the titles. With frequency 3 and count 2, rows 1 to 3 give
// band 0, rows 4 to 6 band 1, and row 7 gives (6 / 3) % 2 = 0 again.
int Calculate_BandNo(int row, int frequency, int count)
{
    if (frequency <= 0 || count <= 0)
        return 0;  // no bands rather than a division by zero
    return frequency < row ? ((row - 1) / frequency) % count : 0;
}

// A row ends its band when the next row has another number: with frequency 3 that is row 3, since
// row 4 is band 1. A frequency of 0 or less puts the rows in one band, so no row ends it.
bool IsBottomofBand(int row, int frequency)
{
    return Calculate_BandNo(row, frequency, 2) != Calculate_BandNo(row + 1, frequency, 2);
}

// The caller sets the brush for the face and, for bsWin31, the pen for the outline. The painter's
// pen may be changed on return, so the caller must set it again before drawing text. The result is
// the area left for content, moved by one pixel while the button is down.
QRect ovGridDrawButtonFace(QPainter &p, const QRect &client, int bevelWidth, TButtonStyle style, bool isRounded,
                           bool isDown, bool isFocused)
{
    const QPalette pal;
    const QColor light = pal.color(QPalette::Light), shadow = pal.color(QPalette::Dark);
    // A one-pixel outline drawn by drawRect reaches one pixel past the rectangle's size, so the
    // rectangle is made smaller to stay within client.
    const QRect r = client.adjusted(0, 0, -1, -1);
    if (style != bsWin31) {
        p.fillRect(client, p.brush());
        p.setPen(isDown ? shadow : light);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(isDown ? light : Qt::black);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    } else {
        p.drawRect(r);
        if (isRounded) {
            const QColor b = p.brush().color();
            // Painting the four corner pixels in the face colour makes the outline look rounded.
            for (const QPoint &pt : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
                p.fillRect(QRect(pt, QSize(1, 1)), b);
        }
        if (isFocused)
            p.drawRect(r.adjusted(1, 1, -1, -1));
        const QRect inner = r.adjusted(1, 1, -1, -1);
        if (isDown) {
            p.setPen(shadow);
            p.drawLine(inner.topLeft(), inner.topRight());
            p.drawLine(inner.topLeft(), inner.bottomLeft());
        } else {
            for (int i = 0; i < bevelWidth; ++i) {
                // Each pass draws a ring one pixel further in, so bevelWidth is the thickness of
                // the raised edge.
                const QRect b = inner.adjusted(i, i, -i, -i);
                p.setPen(light);
                p.drawLine(b.topLeft(), b.topRight());
                p.drawLine(b.topLeft(), b.bottomLeft());
                p.setPen(shadow);
                p.drawLine(b.bottomLeft(), b.bottomRight());
                p.drawLine(b.topRight(), b.bottomRight());
            }
        }
    }
    QRect result = client.adjusted(1, 1, -2, -2);
    if (isDown)
        result.translate(1, 1);
    return result;
}

}  // namespace ovStringGrid

using namespace ovStringGrid;

namespace {

class TLeaveWatcher : public QObject {
public:
    explicit TLeaveWatcher(TovStringGrid *Grid) : QObject(Grid), FGrid(Grid) {}

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(Event)->reason();
            // Qt has already switched to the new focus widget when FocusOut arrives. Null means
            // that the focus went to no widget of this program, and the cell is then not treated
            // as left.
            QWidget *now = QApplication::focusWidget();
            // Focus lost for other reasons, such as a popup or a change of the active window, does
            // not count as leaving the cell. Nor does a move to a child of the grid, or a time
            // when no cell has been accepted yet.
            if ((reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                 reason == Qt::ShortcutFocusReason) &&
                now && now != FGrid && !FGrid->isAncestorOf(now) && FGrid->LastAcceptedCell().x() >= 0)
                AppHooks::Guarded([this] { FGrid->CanCellExit(); });
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    TovStringGrid *FGrid;
};

} // namespace

TovStringGrid::TovStringGrid(QWidget *parent) : TStringGrid(parent)
{
    m_colour1 = m_colour2 = palette().color(QPalette::Base);
    m_titleFont = m_readOnlyFont = m_dataFont = font();
    SetRowHeights(0, m_titleHeight);
    SetDefaultDrawing(false);
    // With default drawing off, the cells are painted through this handler; replacing it replaces
    // the whole look of the grid, titles included.
    OnDrawCell = [this](int c, int r, QPainter &p, const QRect &rect, TGridDrawState st) {
        GridDrawCell(c, r, p, rect, st);
    };
    // The cell being typed into is left when the user takes the focus out of the grid (a click on the page's Next
    // or OK, Tab out of it), as when another cell is chosen, so that what was typed counts even where no other cell
    // can be chosen (a grid of one editable cell).
    InplaceEditor()->installEventFilter(new TLeaveWatcher(this));
}

TovGlobalForm *TovStringGrid::ovGlobalForm() const
{
    return qobject_cast<TovGlobalForm *>(m_globalForm.data());
}

void TovStringGrid::SetGlobalForm(TovGlobalForm *form)
{
    // Null is ignored, so a form once set can be exchanged but not removed through this method.
    if (!form || form == ovGlobalForm())
        return;
    m_globalForm = form;
    InvalidateGrid();
}

void TovStringGrid::StyledBy(TovGlobalForm *styler)
{
    // A form set earlier wins over the styler passed in. The repaint follows in either case,
    // because the scheme's values may have changed behind the same form.
    if (!ovGlobalForm())
        SetGlobalForm(styler);
    InvalidateGrid();
}

void TovStringGrid::ApplyScheme(TGridDrawState state, QColor &titleColour, QFont &titleFont, QColor &titlePen,
                                QColor &readOnlyColour, QFont &readOnlyFont, QColor &readOnlyPen,
                                QColor &dataColour, QFont &dataFont, QColor &dataPen, QColor &emptyReadOnly)
{
    // Without a global scheme the arguments keep the caller's values, so they must be filled with
    // defaults before the call.
    if (!ovGlobal)
        return;
    const TControlStyle &s = ovGlobal->DBGridStyle;
    using ovColors::ToQColor;
    titleColour = ToQColor(s.Fixed.Color);
    titleFont = s.Title.Font;
    titlePen = ToQColor(s.Title.FontColor);
    readOnlyColour = ToQColor(s.ReadOnly.Color);
    readOnlyFont = s.ReadOnly.Font;
    readOnlyPen = ToQColor(s.ReadOnly.FontColor);
    dataColour = ToQColor(s.Normal.Color);
    dataFont = s.Normal.Font;
    dataPen = ToQColor(s.Normal.FontColor);
    emptyReadOnly = titleColour;
    // This runs during painting, and a changed font or palette asks for another paint. Comparing
    // first lets the grid come to rest after one change.
    if (InplaceEditor() && InplaceEditor()->font() != dataFont)
        InplaceEditor()->setFont(dataFont);
    QPalette pal = viewport()->palette();
    if (pal.color(QPalette::Window) != titleColour) {
        pal.setColor(QPalette::Window, titleColour);
        viewport()->setPalette(pal);
    }
    // The highlight changes just the data colours, so a selected read-only cell keeps its
    // read-only look.
    if ((state & gdSelected) && !(state & gdFixed)) {
        dataColour = navy;
        dataPen = Qt::white;
    }
}

void TovStringGrid::SetTitles(const QStringList &titles)
{
    m_titles = titles;
    // The list index is the column. A list shorter than the grid leaves the remaining titles as
    // they were.
    for (int i = 0; i < titles.size(); ++i)
        SetCells(i, 0, titles[i]);
}

void TovStringGrid::SetTitleAlign(Qt::Alignment a)
{
    if (a == m_titleAlign)
        return;
    m_titleAlign = a;
    if (!m_titles.isEmpty())
        InvalidateGrid();
}

void TovStringGrid::SetDataAlign(Qt::Alignment a)
{
    if (a != m_dataAlign) {
        m_dataAlign = a;
        InvalidateGrid();
    }
}

void TovStringGrid::SetTitleHeight(int h)
{
    m_titleHeight = h;
    if (RowHeights(0) != h)
        SetRowHeights(0, h);
}

void TovStringGrid::SetReadOnlyCols(const QStringList &cols)
{
    m_readOnlyCols = cols;
    InvalidateGrid();
}

void TovStringGrid::SetReadOnlyCells(const QStringList &cells)
{
    m_readOnlyCells = cells;
    InvalidateGrid();
}

void TovStringGrid::SetColFormats(const QStringList &formats)
{
    // An empty list keeps the formats in force, so they can be replaced but not cleared here.
    if (formats.isEmpty())
        return;
    m_formats = formats;
    InvalidateGrid();
}

void TovStringGrid::SetAlternateColours(bool b)
{
    if (b != m_alternate) {
        m_alternate = b;
        InvalidateGrid();
    }
}

// Bands are coloured from a frequency of 2 upwards, while the line under a band is drawn for 1 as
// well, there under each data row.
void TovStringGrid::SetFrequency(int f)
{
    if (f != m_frequency) {
        m_frequency = f;
        InvalidateGrid();
    }
}

void TovStringGrid::SetColour1(const QColor &c)
{
    if (c == m_colour1)
        return;
    m_colour1 = c;
    if (m_alternate)
        InvalidateGrid();
}

void TovStringGrid::SetColour2(const QColor &c)
{
    if (c == m_colour2)
        return;
    m_colour2 = c;
    if (m_alternate)
        InvalidateGrid();
}

void TovStringGrid::SetEmptyReadOnlyColour(const QColor &c)
{
    if (c != m_emptyReadOnly) {
        m_emptyReadOnly = c;
        InvalidateGrid();
    }
}

void TovStringGrid::SetDrawLineAtSectionBottom(bool b)
{
    if (b != m_lineAtBottom) {
        m_lineAtBottom = b;
        InvalidateGrid();
    }
}

void TovStringGrid::setEllipseColumn(int c)
{
    if (c == m_ellipseCol)
        return;
    m_ellipseCol = c;
    if (c >= 0)
        InvalidateGrid();
}

void TovStringGrid::setEllipseWidth(int w)
{
    if (w != m_ellipseWidth) {
        m_ellipseWidth = w;
        InvalidateGrid();
    }
}

bool TovStringGrid::IsReadOnlyColumn(int col) const
{
    return m_readOnlyCols.contains(QString::number(col));
}

// Entries are compared as text in the form column, comma, row without blanks: "2,5" is column 2 in
// row 5, and "2, 5" would not match.
bool TovStringGrid::IsReadOnlyCell(int col, int row) const
{
    return m_readOnlyCells.contains(QString::number(col) + QLatin1Char(',') + QString::number(row));
}

QString TovStringGrid::ColumnFormat(int col) const
{
    // A column beyond the list shows plain text. A blank entry inside the list is different: it
    // yields an empty format, for which FormattedText shows nothing while ValidEntry accepts free
    // text.
    if (col < 0 || col >= m_formats.size())
        return QStringLiteral("%s");
    return SysUtils::Trim(m_formats[col]);
}

// Judges text that may still be half typed, so an empty entry passes. The format letter is looked
// for anywhere in the format, and an s is tested first and lets everything through.
bool TovStringGrid::ValidEntry(int col, const QString &text) const
{
    const QString t = SysUtils::Trim(text);
    if (t.isEmpty())
        return true;
    QString fmt = ColumnFormat(col);
    if (!fmt.contains(QLatin1Char('%')))
        fmt = QStringLiteral("%s");
    if (fmt.contains(QLatin1Char('s')))
        return true;
    const bool isFloat = fmt.contains(QLatin1Char('f'));
    if (isFloat || fmt.contains(QLatin1Char('d'))) {
        // A lone minus sign is the start of a negative number and passes if the limits allow one.
        // A lone decimal separator passes for f formats alone. With limits -5 and 5, "-" and "-3"
        // are accepted and "7" is refused.
        if (t == QLatin1String("-"))
            return MinNumber < 0;
        if (t == QString(SysUtils::FormatSettings().DecimalSeparator))
            return isFloat;
        double v;
        return ReadNumber(t, v) && v >= MinNumber && v <= MaxNumber;
    }
    return false;
}

// With "%.2f" the text "3" is shown as "3" with two decimals, while "abc" is shown as it stands,
// so a wrong value remains visible. A failed Format call falls back to the raw text too.
QString TovStringGrid::FormattedText(int col, const QString &text) const
{
    const QString fmt = ColumnFormat(col);
    double v;
    int i;
    if (fmt.contains(QLatin1Char('f'))) {
        if (ReadNumber(SysUtils::Trim(text), v)) {
            try {
                return SysUtils::Format(fmt, v);
            } catch (const std::exception &) {
            }
        }
        return text;
    }
    if (fmt.contains(QLatin1Char('s'))) {
        try {
            return SysUtils::Format(fmt, text);
        } catch (const std::exception &) {
            return text;
        }
    }
    if (fmt.contains(QLatin1Char('d'))) {
        if (SysUtils::TryStrToInt(SysUtils::Trim(text), i)) {
            try {
                return SysUtils::Format(fmt, i);
            } catch (const std::exception &) {
            }
        }
        return text;
    }
    // A format with none of the three letters yields a null string, and the cell is painted
    // without text.
    return QString();
}

// Both corners belong to the block. Blank or unreadable cells add nothing, and a block whose left
// lies beyond its right gives 0. The raw text is summed, so rounding in the display has no effect.
double TovStringGrid::SumBlock(int left, int top, int right, int bottom) const
{
    double sum = 0;
    for (int c = left; c <= right; ++c)
        for (int r = top; r <= bottom; ++r) {
            double v;
            if (ReadNumber(SysUtils::Trim(Cells(c, r)), v))
                sum += v;
        }
    return sum;
}

// Without a handler leaving is allowed. The handler gets the last accepted cell as the one being
// left, which can differ from the grid's current cell.
bool TovStringGrid::CanCellExit()
{
    bool accept = true;
    if (OnCellExit)
        OnCellExit(this, m_lastAccepted.x(), m_lastAccepted.y(), Col(), Row(), accept);
    return accept;
}

void TovStringGrid::SetFocusToCell(int col, int row)
{
    HideEditor();
    InvalidateCell(m_lastAccepted.x(), m_lastAccepted.y());
    MoveCurrent(col, row, false);
}

bool TovStringGrid::SelectCell(int col, int row)
{
    // The button's column cannot become current; GridMouseUp deals with its clicks.
    if (col == m_ellipseCol && m_ellipseWidth > 0) {
        m_ellipseDown = false;
        InvalidateCell(col, row);
        return false;
    }
    if (IsReadOnlyColumn(col) || IsReadOnlyCell(col, row))
        return false;
    // Reached for editable cells alone, so a click on a read-only cell keeps typing refused until
    // an editable cell is chosen.
    m_typingRefused = false;
    // Before the first choice there is no entry to check, but the exit handler still runs and must
    // cope with negative coordinates.
    const bool noneYet = m_lastAccepted.x() < 0 && m_lastAccepted.y() < 0;
    if (noneYet || ValidEntry(m_lastAccepted.x(), Cells(m_lastAccepted.x(), m_lastAccepted.y()))) {
        const bool accept = CanCellExit();
        QPoint target(col, row);
        if (accept)
            m_lastAccepted = target;
        else
            target = m_lastAccepted;
        // A refusal by the handler also comes through here, with the last accepted cell as target,
        // so the user is taken back to it.
        SetFocusToCell(target.x(), target.y());
        return accept;
    }
    // The entry breaks its column's format or limits: the user returns to that cell and its
    // earlier text is put back.
    MoveCurrent(m_lastAccepted.x(), m_lastAccepted.y(), false);
    SetCells(m_lastAccepted.x(), m_lastAccepted.y(), m_oldText);
    return false;
}

QString TovStringGrid::GetEditText(int col, int row)
{
    // This copy must be taken when an edit begins, since SetEditText, KeyPress and SelectCell
    // restore the cell from it.
    m_oldText = Cells(col, row);
    return m_oldText;
}

void TovStringGrid::SetEditText(int col, int row, const QString &text)
{
    // With the old text "12" in a "%d" column, "12x" is not a number and the cell gets "12" again.
    SetCells(col, row, ValidEntry(col, text) ? text : m_oldText);
}

void TovStringGrid::KeyPress(QChar &key)
{
    TInplaceEdit *ed = InplaceEditor();
    if (m_typingRefused && !EditorMode() && key.isPrint()) {
        QApplication::beep();
        key = QChar();
        return;
    }
    // Escape first undoes the typing. Clearing the modified mark lets a second Escape pass this
    // branch.
    if (key == QChar(27) && ed && EditorMode() && ed->isModified()) {
        ed->setModified(false);
        SetCells(Col(), Row(), m_oldText);
        ed->setText(m_oldText);
        ed->setFocus();
        ed->selectAll();
        key = QChar();  // the editor stays open on the restored text
        return;
    }
    if (!ValidEntry(Col(), Cells(Col(), Row()))) {
        SetCells(Col(), Row(), m_oldText);
        key = QChar();
    }
}

bool TovStringGrid::OnEllipseButton(int col, int row, const QPoint &pt) const
{
    if (col != m_ellipseCol || m_ellipseWidth <= 0)
        return false;
    const QRect r = CellRect(col, row);
    // The button covers the rightmost m_ellipseWidth pixels: with a right edge at 99 and a width
    // of 16, x from 84 to 99 hits it. GridDrawCell paints the button over the same pixels, so both
    // must change together.
    return r.contains(pt) && pt.x() > r.right() - m_ellipseWidth;
}

void TovStringGrid::GridMouseDown(QMouseEvent *e)
{
    const QPoint pt = e->position().toPoint();
    int c, r;
    if (MouseToCell(pt, c, r) && c >= FixedCols() && r >= FixedRows()) {
        // GridMouseUp compares this with the cell of the release, so that a press in one cell and
        // a release in another is no click.
        m_lastPressed = QPoint(c, r);
        if (IsReadOnlyColumn(c) || IsReadOnlyCell(c, r)) {
            // The cell clicked takes no typing: the editor of the cell that is still current closes, and what is
            // typed next is refused rather than written into that other cell.
            HideEditor();
            m_typingRefused = true;
        } else {
            // OnEllipseClick is given just the grid, so the clicked row has to be current before
            // the release calls it.
            if (r != Row())
                MoveCurrent(Col(), r, true);
            if (OnEllipseButton(c, r, pt) && OnEllipseClick) {
                m_ellipseDown = true;
                InvalidateCell(c, r);
            }
        }
    }
    TStringGrid::GridMouseDown(e);
}

void TovStringGrid::GridMouseUp(QMouseEvent *e)
{
    const QPoint pt = e->position().toPoint();
    int c, r;
    if (!MouseToCell(pt, c, r) || c < FixedCols() || r < FixedRows()) {
        TStringGrid::GridMouseUp(e);
        return;
    }
    if (QPoint(c, r) != m_lastPressed) {
        InvalidateCell(m_lastPressed.x(), m_lastPressed.y());
        TStringGrid::GridMouseUp(e);
        return;
    }
    if (!IsReadOnlyColumn(c) && !IsReadOnlyCell(c, r) && OnEllipseButton(c, r, pt)) {
        TStringGrid::GridMouseUp(e);
        if (OnEllipseClick) {
            m_ellipseDown = false;
            InvalidateCell(c, r);
            OnEllipseClick(this);
            // After the handler, editing goes on in the nearest editable column to the left of the
            // button: with the button in column 4 and column 3 read-only, that is column 2. If
            // there is none, the target stays the button's column, which SelectCell refuses, and
            // no editor opens.
            int target = m_ellipseCol;
            for (int i = m_ellipseCol - 1; i >= FixedCols(); --i)
                if (!IsReadOnlyColumn(i) && !IsReadOnlyCell(i, r)) {
                    target = i;
                    break;
                }
            if (SelectCell(target, r) && (Options() & goEditing)) {
                ShowEditor();
                if (InplaceEditor()) {
                    InplaceEditor()->selectAll();
                    InplaceEditor()->setFocus();
                }
            }
        } else if (parentWidget()) {
            parentWidget()->setFocus();
        }
    }
    TStringGrid::GridMouseUp(e);
}

// Starts from the grid's own colours and fonts, lets the scheme replace them, and then paints
// either a title cell or a data cell. The scheme must be applied before the bands, because the
// band colour overrides the scheme's read-only colour.
void TovStringGrid::GridDrawCell(int col, int row, QPainter &p, const QRect &rect, TGridDrawState state)
{
    QColor titleColour = navy, readOnlyColour = silver, dataColour = palette().color(QPalette::Base);
    QFont titleFont = m_titleFont, readOnlyFont = m_readOnlyFont, dataFont = m_dataFont;
    QColor titlePen = m_titleFontColour, readOnlyPen = m_readOnlyFontColour, dataPen = m_dataFontColour;
    QColor emptyReadOnly = m_emptyReadOnly;
    if (m_globalForm && ovGlobal) {
        // A banded grid takes the scheme too (titles, fonts, editable cells); its bands keep colouring the
        // read-only cells, and empty ones keep the grid's own colour rather than the scheme's dark fixed one.
        const QColor ownEmpty = emptyReadOnly;
        ApplyScheme(state, titleColour, titleFont, titlePen, readOnlyColour, readOnlyFont, readOnlyPen, dataColour,
                    dataFont, dataPen, emptyReadOnly);
        if (m_alternate)
            emptyReadOnly = ownEmpty;
    } else if (state & gdFixed) {
        // The title font starts black and the title colour navy: keep the font colour where it reads on the
        // title, else take the first of the scheme's text colours that does.
        QList<QColor> candidates{titlePen};
        if (ovGlobal) {
            const TControlStyle &s = ovGlobal->DBGridStyle;
            for (const TStyle *role : {&s.Title, &s.Fixed, &s.Normal, &s.ReadOnly, &s.Required})
                candidates << ovColors::ToQColor(role->FontColor);
        }
        titlePen = ovColors::ReadableOn(titleColour, candidates);
    }

    if (state & gdFixed) {
        QString text = Cells(col, row);
        // A tilde in a title marks a line break: "Net~weight" is drawn on two lines.
        text.replace(QLatin1Char('~'), QLatin1Char('\n'));
        p.fillRect(rect, titleColour);
        p.setFont(titleFont);
        p.setBrush(titleColour);
        p.setPen(gray);
        ovGridDrawButtonFace(p, rect.adjusted(-1, -1, 1, 1), 1, bsWin31, false, false, false);
        // The button face leaves its own pen in the painter, so the text colour is set after it.
        p.setPen(titlePen);
        if (text.contains(QLatin1Char('\n')))
            p.drawText(rect.adjusted(2, 0, 0, 0), m_titleAlign | Qt::AlignVCenter | Qt::TextWordWrap, text);
        else
            p.drawText(rect, m_titleAlign | Qt::AlignVCenter | Qt::TextSingleLine, text);
        return;
    }

    // Null when the column's format shows no text; the cell is filled all the same, so nothing stale
    // shows through (cells never assigned included).
    const QString text = FormattedText(col, Cells(col, row));
    // With frequency 3, read-only cells in rows 1 to 3 take m_colour2 and those in rows 4 to 6
    // take m_colour1. Editable cells keep the data colour.
    if (m_alternate && m_frequency > 1)
        readOnlyColour = Calculate_BandNo(row, m_frequency, 2) == 1 ? m_colour1 : m_colour2;
    const bool readOnly = IsReadOnlyColumn(col) || IsReadOnlyCell(col, row);
    QColor fill = readOnly ? readOnlyColour : dataColour;
    // The raw text decides whether the cell is empty, not the formatted one. An invalid
    // m_emptyReadOnly leaves the read-only or band colour in place.
    if (readOnly && emptyReadOnly.isValid() && SysUtils::Trim(Cells(col, row)).isEmpty())
        fill = emptyReadOnly;
    p.fillRect(rect, fill);
    p.setFont(readOnly ? readOnlyFont : dataFont);
    QRect textRect = rect;
    if (col == m_ellipseCol && m_ellipseWidth > 0 && !readOnly) {
        // The text area gives up the button's width, so long text is not drawn under the button.
        textRect.setRight(rect.right() - m_ellipseWidth);
        const QRect button(textRect.right() + 1, rect.top(), m_ellipseWidth, rect.height());
        // The button face of the desktop, not the grid's (styling gives the grid the scheme's fixed colour).
        p.setBrush(ovColors::ToQColor(clBtnFace));
        p.setPen(Qt::black);
        ovGridDrawButtonFace(p, button, 1, bsWin31, false, m_ellipseDown, false);
        QFont bold(QStringLiteral("Arial"), 8, QFont::Bold);
        p.setFont(bold);
        p.setPen(Qt::black);
        p.drawText(button, Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("..."));
        p.setFont(dataFont);
    }
    p.setPen(readOnly ? readOnlyPen : dataPen);
    const QRect inner = textRect.adjusted(2, 2, -2, -2);
    if (!text.isEmpty())
        p.drawText(inner, m_dataAlign | Qt::AlignVCenter | Qt::TextSingleLine, text);
    // The line is three pixels high: in a cell whose bottom is 19 it covers 18 to 20, one pixel
    // below the cell. It is painted last so that the fill and the button do not cover it.
    if (m_lineAtBottom && IsBottomofBand(row, m_frequency))
        p.fillRect(QRect(rect.left(), inner.bottom() + 1, rect.width(), 3), Qt::black);
}
