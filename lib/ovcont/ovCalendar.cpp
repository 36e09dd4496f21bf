/*
 * Keeps one date and works out the text of each cell from it, without storing day numbers.
 * UpdateCalendar turns the date into m_offset, from which GetCellText, CellDate and DrawCell
 * derive a cell's day, so a new date has to pass through it. Clicks, drags and page keys end in
 * SetCalendarDate or SetDateElement, which then call Change. Change moves the range anchor to the
 * new date unless m_extending is set, so code that extends a range sets that flag around the call.
 */
#include "lib/ovcont/ovCalendar.h"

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

#include <QPainter>
#include <QResizeEvent>

TovCalendar::TovCalendar(QWidget *parent) : TStringGrid(parent)
{
    SetFixedCols(0);
    SetFixedRows(1);
    SetColCount(7);
    // Six day rows are needed at worst: with m_offset at -5, day 31 falls in row (31 + 5) / 7 + 1
    // = 6.
    SetRowCount(7);
    SetScrollBars(ssNone);
    m_date = SysUtils::Date();
    m_anchor = m_date;
    UpdateCalendar();
}

void TovCalendar::SetMultiSelect(bool b)
{
    m_multiSelect = b;
    m_anchor = m_date;
    InvalidateGrid();
}

TDateTime TovCalendar::SelectionStart() const
{
    // The anchor may lie after the date, as when dragging backwards, so the two are put in order
    // here.
    return m_multiSelect ? std::min(m_anchor, m_date) : m_date;
}

TDateTime TovCalendar::SelectionEnd() const
{
    return m_multiSelect ? std::max(m_anchor, m_date) : m_date;
}

void TovCalendar::SetDateRange(TDateTime start, TDateTime end)
{
    // The first call sets the anchor to start; the second keeps it because m_extending is set.
    // OnChange runs for both, and without multi-select only end remains.
    SetCalendarDate(start);
    m_extending = m_multiSelect;
    SetCalendarDate(end);
    m_extending = false;
}

bool TovCalendar::IsDateSelected(TDateTime date) const
{
    const double d = SysUtils::DateOf(date);
    return d >= SysUtils::DateOf(SelectionStart()) && d <= SysUtils::DateOf(SelectionEnd());
}

TDateTime TovCalendar::CellDate(int col, int row) const
{
    const QString text = GetCellText(col, row);
    return row > 0 && !text.isEmpty() ? SysUtils::EncodeDate(Year(), Month(), text.toInt()) : 0;
}

void TovCalendar::mouseMoveEvent(QMouseEvent *e)
{
    TStringGrid::mouseMoveEvent(e);
    if (!m_multiSelect || !(e->buttons() & Qt::LeftButton) || m_readOnly)
        return;
    int col = -1, row = -1;
    if (!MouseToCell(e->position().toPoint(), col, row))
        return;
    const TDateTime day = CellDate(col, row);
    // Moving within the same day changes nothing, so OnChange isn't called for each mouse move.
    if (day <= 0 || day == m_date)
        return;
    m_extending = true;
    SetCalendarDate(day);
    m_extending = false;
}

void TovCalendar::keyPressEvent(QKeyEvent *e)
{
    const bool control = e->modifiers() & Qt::ControlModifier;
    if (e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown) {
        const bool up = e->key() == Qt::Key_PageUp;
        if (control)
            up ? PrevYear() : NextYear();
        else
            up ? PrevMonth() : NextMonth();
        e->accept();
        return;
    }
    TStringGrid::keyPressEvent(e);
}

void TovCalendar::SetCalendarDate(TDateTime date)
{
    m_date = date;
    UpdateCalendar();
    Change();
}

int TovCalendar::GetDateElement(int index) const
{
    int y, m, d;
    SysUtils::DecodeDate(m_date, y, m, d);
    switch (index) {
    case 1:
        return y;
    case 2:
        return m;
    case 3:
        return d;
    default:
        return -1;
    }
}

void TovCalendar::SetDateElement(int index, int value)
{
    if (value < 1)
        return;
    int y, m, d;
    SysUtils::DecodeDate(m_date, y, m, d);
    switch (index) {
    case 1:
        if (value == y)
            return;
        y = value;
        break;
    case 2:
        if (value > 12 || value == m)
            return;
        m = value;
        break;
    case 3:
        // The limit is that of the month now shown, so set the month before the day: 31 is ignored
        // while April is shown.
        if (value > DaysThisMonth() || value == d)
            return;
        d = value;
        break;
    default:
        return;
    }
    m_date = SysUtils::EncodeDate(y, m, d); // raises for a day the new month lacks, leaving the date
    m_useCurrentDate = false;
    UpdateCalendar();
    Change();
}

void TovCalendar::SetStartOfWeek(TDayOfWeek d)
{
    if (d == m_startOfWeek || d < 0 || d > 6)
        return;
    m_startOfWeek = d;
    UpdateCalendar();
}

void TovCalendar::SetUseCurrentDate(bool b)
{
    if (b == m_useCurrentDate)
        return;
    m_useCurrentDate = b;
    if (b) {
        m_date = SysUtils::Date();
        UpdateCalendar();
    }
}

bool TovCalendar::IsLeapYear(int year) const
{
    return SysUtils::IsLeapYear(year);
}

int TovCalendar::DaysPerMonth(int year, int month) const
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int n = days[month - 1];
    if (month == 2 && IsLeapYear(year))
        ++n;
    return n;
}

int TovCalendar::DaysThisMonth() const
{
    return DaysPerMonth(Year(), Month());
}

void TovCalendar::UpdateCalendar()
{
    m_updating = true;
    int y, m, d;
    SysUtils::DecodeDate(m_date, y, m, d);
    const int first = SysUtils::DayOfWeek(SysUtils::EncodeDate(y, m, 1));
    // DayOfWeek counts from 1 for Sunday, m_startOfWeek from 0. For a month that starts on a
    // Wednesday, first is 4, and with weeks from Sunday m_offset is 2 - 4 = -2; day 1 then lands
    // in column (1 + 2) % 7 = 3, row 1.
    m_offset = 2 - ((first - m_startOfWeek + 7) % 7);
    // A remainder of 0 means day 1 belongs in the last column; left at 2, the first cell would
    // show day 2 and day 1 would have no cell.
    if (m_offset == 2)
        m_offset = -5; // day 1 always falls in the first day row
    // Needs the new m_offset, since SelectCell reads the cell's text through it. While m_updating
    // is set, SelectCell lets the move pass in a read-only calendar too.
    MoveCurrent((d - m_offset) % 7, (d - m_offset) / 7 + 1, true);
    m_updating = false;
    InvalidateGrid();
}

QString TovCalendar::GetCellText(int col, int row) const
{
    if (row == 0)
        return SysUtils::FormatSettings().ShortDayNames[(col + m_startOfWeek) % 7];
    const int n = m_offset + col + 7 * row - 7;
    if (n < 1 || n > DaysThisMonth())
        return QString();
    return QString::number(n);
}

void TovCalendar::DrawCell(int col, int row, QPainter &p, const QRect &rect, TGridDrawState state)
{
    if (DefaultDrawing()) {
        const QPalette &pal = palette();
        const TDateTime day = row > 0 ? CellDate(col, row) : 0;
        const bool sel =
            !(state & gdFixed) && ((state & gdSelected) || (m_multiSelect && day > 0 && IsDateSelected(day)));
        p.fillRect(rect, (state & gdFixed) ? pal.color(QPalette::Button)
                         : sel             ? pal.color(QPalette::Highlight)
                                           : pal.color(QPalette::Base));
        p.setPen(sel ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
        p.save();
        p.setClipRect(rect);
        const QString text = GetCellText(col, row);
        if (row == 0)
            p.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
        else
            p.drawText(rect.adjusted(3, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        p.restore();
    }
    // Called for blank cells too, where the day passed lies outside the month (-2 in the first
    // cell when m_offset is -2), so a handler has to check it.
    if (row > 0 && OnDrawDay)
        OnDrawDay(col, row, m_offset + col + 7 * row - 7, Month(), Year(), p, rect, state);
}

bool TovCalendar::SelectCell(int col, int row)
{
    if (!m_updating && m_readOnly)
        return false;
    return !GetCellText(col, row).isEmpty();
}

void TovCalendar::Click()
{
    TStringGrid::Click();
    const QString text = GetCellText(Col(), Row());
    m_extending = m_multiSelect && (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
    if (!text.isEmpty())
        SetDay(text.toInt());
    // SetDay returns early when the clicked day is already the date, and Change doesn't run then,
    // so the anchor is reset here as well.
    if (!m_extending)
        m_anchor = m_date;
    m_extending = false;
    InvalidateGrid();
}

void TovCalendar::Change()
{
    if (!m_extending)
        m_anchor = m_date;
    InvalidateGrid();
    if (OnChange)
        OnChange();
}

void TovCalendar::resizeEvent(QResizeEvent *e)
{
    TStringGrid::resizeEvent(e);
    const int w = (viewport()->width() - 6 * GridLineWidth()) / 7;
    const int h = (viewport()->height() - 6 * GridLineWidth()) / 7;
    for (int i = 0; i < 7; ++i) {
        SetColWidths(i, w);
        SetRowHeights(i, h);
    }
}

void TovCalendar::ChangeMonth(int delta)
{
    int y, m, d;
    SysUtils::DecodeDate(m_date, y, m, d);
    const int day = d;
    // With a delta of 1 or -1, one step past the month's edge lands in the neighbouring month
    // whatever its length.
    TDateTime edge = delta <= 0 ? SysUtils::EncodeDate(y, m, 1) : SysUtils::EncodeDate(y, m, DaysPerMonth(y, m));
    SysUtils::DecodeDate(edge + delta, y, m, d);
    const int len = DaysPerMonth(y, m);
    // The day is cut to the new month's length: 31 January moved forward becomes 28 or 29
    // February.
    SetCalendarDate(SysUtils::EncodeDate(y, m, day < len ? day : len));
}

void TovCalendar::NextYear()
{
    // The next year has no 29 February and EncodeDate would raise in SetYear, so the day is
    // lowered first. OnChange is called for both steps.
    if (IsLeapYear(Year()) && Month() == 2 && Day() == 29)
        SetDay(28);
    SetYear(Year() + 1);
}

void TovCalendar::PrevYear()
{
    if (IsLeapYear(Year()) && Month() == 2 && Day() == 29)
        SetDay(28);
    SetYear(Year() - 1);
}

void TovCalendar::ChangeDay(int delta)
{
    int y, m, d;
    SysUtils::DecodeDate(m_date, y, m, d);
    TDateTime next;
    // Only the sign of delta counts; the move is one day.
    if (delta < 0)
        next = d == 1 ? SysUtils::EncodeDate(y, m, 1) - 1 : m_date - 1;
    else
        next = d == DaysPerMonth(y, m) ? SysUtils::EncodeDate(y, m, d) + 1 : m_date + 1;
    SetCalendarDate(next);
}

void TovCalendar::ChangeWeek(int delta)
{
    // Each step goes through SetCalendarDate, so a move by one week calls OnChange seven times.
    for (int i = 0; i < 7; ++i)
        ChangeDay(delta);
}
