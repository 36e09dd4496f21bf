#include "lib/ovcont/ovDateDlg.h"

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

#include "platform/db/DB.h"
#include "platform/dbcontrols/DBSpinEdit.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

#include <exception>

namespace {
const QColor clSilver(192, 192, 192);
const QColor clNavy(0, 0, 128);
const QColor clTeal(0, 128, 128);
const char *const DayTitleText[7] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};

QRect ScreenRect(QWidget *w)
{
    QScreen *s = w ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}
}  // namespace

TovCalender::TovCalender(QWidget *parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setWindowTitle(QStringLiteral("Select a date"));
    setFixedSize(224, 182);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    setFont(f);
    auto button = [this](int index, const QString &text, const QString &hint, QStyle::StandardPixmap glyph) {
        auto *b = new QToolButton(this);
        b->setGeometry(index * 32, 0, 32, 20);
        if (glyph == QStyle::SP_CustomBase)
            b->setText(text);
        else
            b->setIcon(style()->standardIcon(glyph));
        b->setToolTip(hint);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(false);
        return b;
    };
    const auto none = QStyle::SP_CustomBase;
    m_prevMonth = button(0, QStringLiteral("<"), QStringLiteral("Previous Month"), none);
    m_nextMonth = button(1, QStringLiteral(">"), QStringLiteral("Next Month"), none);
    m_prevYear = button(2, QStringLiteral("<<"), QStringLiteral("Previous Year"), none);
    m_nextYear = button(3, QStringLiteral(">>"), QStringLiteral("Next Year"), none);
    m_toToday = button(4, QStringLiteral("T"), QStringLiteral("Set date to Today"), none);
    m_ok = button(5, QString(), QStringLiteral("Accept selected date"), QStyle::SP_DialogOkButton);
    m_cancel = button(6, QString(), QStringLiteral("Cancel date selection"), QStyle::SP_DialogCancelButton);
    m_monthYear = new QLabel(this);
    m_monthYear->setGeometry(2, 22, 220, 20);
    m_monthYear->setAlignment(Qt::AlignCenter);
    m_monthYear->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_dayTitles = new QFrame(this);
    m_dayTitles->setGeometry(0, 60, width(), 2);
    m_dayTitles->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    connect(m_prevMonth, &QToolButton::clicked, this, [this] { DecreaseMonth(); update(); });
    connect(m_nextMonth, &QToolButton::clicked, this, [this] { IncreaseMonth(); update(); });
    connect(m_prevYear, &QToolButton::clicked, this, [this] { StepYear(-1); });
    connect(m_nextYear, &QToolButton::clicked, this, [this] { StepYear(1); });
    connect(m_toToday, &QToolButton::clicked, this, [this] { SetDate(SysUtils::Date()); });
    connect(m_ok, &QToolButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QToolButton::clicked, this, &QDialog::reject);
    // Losing the application's focus cancels the pick, as a drop-down would close.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive && isVisible())
            reject();
    });
    SetDate(SysUtils::Date());
}

void TovCalender::SetStyle(TBevelStyle s)
{
    m_style = s;
    update();
}

void TovCalender::SetDate(TDateTime date)
{
    int y, m, d;
    SysUtils::DecodeDate(date, y, m, d);
    m_year = y;
    m_month = m;
    m_day = d;
    SetDaysInMonth(m);
    m_focusDay = d;
    UpdateDate();
    update();
}

TDateTime TovCalender::SelectedDate() const
{
    TDateTime d;
    if (SysUtils::TryEncodeDate(m_year, m_month, m_day, d))
        return d;
    return SysUtils::Date();
}

void TovCalender::StepYear(int delta)
{
    if (m_month == 2 && m_day == 29) {
        m_day = 28;
        m_focusDay = std::min(m_focusDay, 28);
    }
    m_year = std::max(0, m_year + delta);
    SetDaysInMonth(m_month);
    update();
}

void TovCalender::IncreaseMonth()
{
    if (m_month == 12) {
        m_month = 1;
        ++m_year;
    } else {
        ++m_month;
    }
    SetDaysInMonth(m_month);
}

void TovCalender::DecreaseMonth()
{
    if (m_month == 1) {
        m_month = 12;
        if (m_year > 0)
            --m_year;
    } else {
        --m_month;
    }
    SetDaysInMonth(m_month);
}

void TovCalender::SetDaysInMonth(int m)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    m_daysInMonth = days[m - 1] + (m == 2 && IsLeapYear(m_year) ? 1 : 0);
    if (m_day > m_daysInMonth)
        m_day = m_daysInMonth;
}

void TovCalender::SetFocusDay(int d)
{
    if (d < 1) {
        DecreaseMonth();
        d += m_daysInMonth;
    } else if (d > m_daysInMonth) {
        const int old = m_daysInMonth;
        IncreaseMonth();
        d -= old;
    }
    m_focusDay = d;
    m_day = d;
}

void TovCalender::UpdateDate()
{
    TDateTime first;
    if (!SysUtils::TryEncodeDate(m_year, m_month, 1, first) || m_day < 1 || m_day > m_daysInMonth) {
        int y, m, d;
        SysUtils::DecodeDate(SysUtils::Date(), y, m, d);
        m_year = y;
        m_month = m;
        m_day = d;
        SetDaysInMonth(m);
        first = SysUtils::EncodeDate(y, m, 1);
    }
    m_firstWeekday = SysUtils::DayOfWeek(first);
    m_monthYear->setText(SysUtils::FormatDateTime(QStringLiteral("d mmmm yyyy"), SelectedDate()));
}

int TovCalender::RowCount() const
{
    const int first = SysUtils::DayOfWeek(SysUtils::EncodeDate(m_year, m_month, 1));
    return (first == 6 && m_daysInMonth > 30) || (first == 7 && m_daysInMonth >= 30) ? 6 : 5;
}

int TovCalender::DrawDays(QPainter *p, int x, int y)
{
    if (m_focusDay > m_daysInMonth)
        m_focusDay = m_daysInMonth;
    const int rows = RowCount();
    const int top = m_dayTitles->geometry().bottom() + 1 + 5;
    const int rowHeight = (height() - top - 10) / rows;
    const int colWidth = (width() - 10) / 7;
    for (int k = 0; k < rows * 7; ++k) {
        const int day = k + 2 - m_firstWeekday;
        if (day < 1 || day > m_daysInMonth)
            continue;
        const QRect cell(5 + (k % 7) * colWidth, top + (k / 7) * rowHeight, colWidth, rowHeight);
        if (!p) {
            if (x > cell.left() && x < cell.right() && y > cell.top() && y < cell.bottom())
                return day;
            continue;
        }
        const int column = k % 7;
        p->setPen(column == 0 || column == 6 ? clTeal : Qt::black);
        p->drawText(cell, Qt::AlignCenter, QString::number(day));
        if (day == m_focusDay) {
            const QColor shadow = palette().color(QPalette::Dark);
            const QColor light = palette().color(QPalette::Light);
            const QColor topLeft = m_style == bsLowered ? shadow : light;
            const QColor bottomRight = m_style == bsLowered ? light : shadow;
            p->setPen(topLeft);
            p->drawLine(cell.topLeft(), cell.topRight());
            p->drawLine(cell.topLeft(), cell.bottomLeft());
            p->setPen(bottomRight);
            p->drawLine(cell.bottomLeft(), cell.bottomRight());
            p->drawLine(cell.topRight(), cell.bottomRight());
        }
    }
    return -1;
}

void TovCalender::DrawTitles(QPainter &p)
{
    p.setPen(clNavy);
    const int colWidth = (width() - 10) / 7;
    const int bottom = m_dayTitles->geometry().top() - 5;
    const QFontMetrics fm(font());
    for (int i = 0; i < 7; ++i) {
        const QString t = QString::fromLatin1(DayTitleText[i]);
        const int x = 5 + i * colWidth + (colWidth - fm.horizontalAdvance(t)) / 2;
        p.drawText(x, bottom - fm.descent(), t);
    }
}

void TovCalender::DrawBorder(QPainter &p)
{
    const QRect r = rect();
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

void TovCalender::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), clSilver);
    DrawBorder(p);
    UpdateDate();
    DrawTitles(p);
    DrawDays(&p, 0, 0);
}

void TovCalender::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    m_dayTitles->setGeometry(0, m_dayTitles->y(), width(), 2);
    update();
}

void TovCalender::mousePressEvent(QMouseEvent *e)
{
    const int d = DrawDays(nullptr, e->position().toPoint().x(), e->position().toPoint().y());
    if (d > 0) {
        SetFocusDay(d);
        update();
    }
}

void TovCalender::mouseDoubleClickEvent(QMouseEvent *)
{
    accept();
}

void TovCalender::keyPressEvent(QKeyEvent *e)
{
    FormKeyDown(e->key());
    e->accept();
}

void TovCalender::FormKeyDown(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_focusDay > 0)
            accept();
        return;
    case Qt::Key_Escape:
        if (m_focusDay > 0)
            reject();
        return;
    case Qt::Key_PageUp:
        DecreaseMonth();
        break;
    case Qt::Key_PageDown:
        IncreaseMonth();
        break;
    case Qt::Key_Home:
        SetFocusDay(1);
        break;
    case Qt::Key_End:
        SetFocusDay(m_daysInMonth);
        break;
    case Qt::Key_Left:
        SetFocusDay(m_focusDay - 1);
        break;
    case Qt::Key_Right:
        SetFocusDay(m_focusDay + 1);
        break;
    case Qt::Key_Up:
        SetFocusDay(m_focusDay - 7);
        break;
    case Qt::Key_Down:
        SetFocusDay(m_focusDay + 7);
        break;
    default:
        break;
    }
    UpdateDate();
    update();
}

QString TovCalender::PickDate(QWidget *sender, const QString &dateText)
{
    TovCalender dlg(sender ? sender->window() : nullptr);
    TDateTime start;
    dlg.SetDate(SysUtils::TryStrToDate(dateText, start) ? start : SysUtils::Date());
    if (sender) {
        QWidget *parent = sender->parentWidget();
        QPoint pos(sender->geometry().right() + 1 - 19, sender->geometry().top() - 1);
        if (parent)
            pos = parent->mapToGlobal(pos);
        const QRect screen = ScreenRect(sender);
        pos.setX(std::min(pos.x(), screen.right() + 1 - dlg.width()));
        pos.setY(std::min(pos.y(), screen.bottom() + 1 - dlg.height()));
        dlg.move(pos);
    }
    dlg.exec();
    return SysUtils::DateToStr(dlg.SelectedDate());
}

bool ovShowCalendar(TwwDBSpinEdit *edit)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TovCalender dlg(edit->window());
    QApplication::restoreOverrideCursor();
    TDateTime start;
    dlg.SetDate(SysUtils::TryStrToDate(SysUtils::Trim(edit->text()), start) ? start : SysUtils::Date());

    const QPoint topLeft = edit->mapToGlobal(QPoint(0, 0));
    const QPoint bottomRight = edit->mapToGlobal(QPoint(edit->width(), edit->height()));
    const QRect screen = ScreenRect(edit);
    int left = topLeft.x() + 1;
    if (left + dlg.width() > screen.right() + 1)
        left = screen.width() - dlg.width() - 1;
    int top = bottomRight.y() + 1;
    if (top + dlg.height() > screen.bottom() + 1)
        top = topLeft.y() - dlg.height();
    dlg.move(left, top);

    if (dlg.exec() != QDialog::Accepted)
        return false;
    const QString text = SysUtils::DateToStr(SysUtils::EncodeDate(dlg.Year(), dlg.Month(), dlg.Day()));
    TDataSource *ds = edit->DataSource();
    if (ds && !edit->DataField().isEmpty() && ds->DataSet()) {
        // The field takes the text only while its record can be edited.
        if (edit->DataLink().Edit())
            ds->DataSet()->FieldByName(edit->DataField())->SetText(text);
    } else {
        edit->setText(text);
    }
    return true;
}

bool wwCalendarSpinEdit(TwwDBSpinEdit *edit)
{
    return ovShowCalendar(edit);
}
