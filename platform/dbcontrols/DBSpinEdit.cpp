/*
 * Keeps a line edit, its two arrow buttons and an optional dataset field in step. Typing and
 * stepping put the field into edit and mark the link modified; the link's callbacks then carry
 * text both ways, DataChange from field to box and UpdateData from box to field. Losing the focus
 * runs DoExit, which settles the typed text before OnExit is heard. Events from Qt reach the
 * virtual steps mostly through Guard, so an exception in a descendant's step does not travel into
 * Qt's event loop.
 */
#include "platform/dbcontrols/DBSpinEdit.h"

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

#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>

#include <QMessageBox>

#include <cmath>
#include <exception>
#include <utility>

namespace {
// Our handlers may raise; Qt must never see it.
template <typename F> void Guard(F &&f)
{
    // The exception is dropped without a word, so a step that has something to tell the user must
    // do so itself, as Settle does.
    try {
        f();
    } catch (const std::exception &) {
    }
}
} // namespace

TwwDBSpinEdit::TwwDBSpinEdit(QWidget *parent) : QLineEdit(parent), m_link(std::make_unique<TFieldDataLink>())
{
    m_link->Control = this;
    m_link->OnDataChange = [this] { DataChange(); };
    m_link->OnUpdateData = [this] { UpdateData(); };
    m_up = new QToolButton(this);
    m_down = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {m_up, m_down}) {
        // Without focus of their own, the buttons leave it in the box, so a click on them does not
        // set off DoExit.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        b->setCursor(Qt::ArrowCursor);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { Guard([this] { UpClick(); }); });
    connect(m_down, &QToolButton::clicked, this, [this] { Guard([this] { DownClick(); }); });
    // textEdited comes from the user's typing only, not from setText, so showing a field's value
    // in DataChange does not mark the link modified.
    connect(this, &QLineEdit::textEdited, this, [this] {
        Guard([this] {
            if (m_link->Field() && m_link->Edit())
                m_link->Modified();
        });
    });
    // textChanged comes from setText too, so OnChange also hears of steps and of values arriving
    // from the dataset.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            Guard([this] { OnChange(); });
    });
    // The right margin equals the button width in resizeEvent; change both together or text runs
    // under the buttons.
    setTextMargins(0, 0, 14, 0);
}

TwwDBSpinEdit::~TwwDBSpinEdit()
{
    // The link is a member and goes after this body, so its callbacks are cut first and cannot
    // reach an edit that is partly destroyed.
    m_link->OnDataChange = nullptr;
    m_link->OnUpdateData = nullptr;
}

void TwwDBSpinEdit::resizeEvent(QResizeEvent *e)
{
    QLineEdit::resizeEvent(e);
    // At height 25 the halves meet at 12: the up button takes 11 pixels from 1, the down button 12
    // pixels from 12, leaving one pixel of frame at the bottom.
    const int w = 14, h = height() / 2;
    m_up->setGeometry(width() - w - 1, 1, w, h - 1);
    m_down->setGeometry(width() - w - 1, h, w, height() - h - 1);
}

double TwwDBSpinEdit::Value() const
{
    const QString t = SysUtils::Trim(text());
    double v = 0;
    if (m_dataType == wwEdtDate) {
        if (SysUtils::TryStrToDate(t, v) || SysUtils::TryStrToDateTime(t, v))
            return v;
        return 0;
    }
    return SysUtils::TryStrToFloat(t, v) ? v : 0;
}

void TwwDBSpinEdit::SetValue(double v)
{
    QString t;
    // The data type picks the text form for a bound field as well. Integers drop the fraction
    // towards zero: 2.7 gives 2 and -2.7 gives -2.
    switch (m_dataType) {
    case wwEdtDate:
        t = SysUtils::DateToStr(v);
        break;
    case wwEdtInteger:
        t = SysUtils::IntToStr(static_cast<qint64>(std::trunc(v)));
        break;
    case wwEdtFloat:
        t = SysUtils::FloatToStr(v);
        break;
    }
    if (m_link->Field() && m_link->Edit()) {
        setText(t);
        // setText does not emit textEdited, so the link has to be told of the change here.
        m_link->Modified();
    } else {
        setText(t);
    }
}

void TwwDBSpinEdit::Step(int direction)
{
    if (isReadOnly())
        return;
    // With "7" and an increment of 5, down gives 2. Text that cannot be read counts as 0, so up
    // then gives 5. There is no upper or lower limit.
    SetValue(Value() + direction * m_increment);
    setCursorPosition(text().length());
}

void TwwDBSpinEdit::UpClick()
{
    Step(1);
}

void TwwDBSpinEdit::DownClick()
{
    Step(-1);
}

void TwwDBSpinEdit::DblClick() {}

void TwwDBSpinEdit::KeyDown(int &key, Qt::KeyboardModifiers)
{
    switch (key) {
    // The arrow is consumed even when the box is read-only and Step does nothing.
    case Qt::Key_Up:
        UpClick();
        key = 0;
        break;
    case Qt::Key_Down:
        DownClick();
        key = 0;
        break;
    case Qt::Key_Escape:
        // Esc gives up the typing and shows the field's value again.
        if (m_link->Field() && m_link->IsModified()) {
            m_link->Reset();
            key = 0;
        }
        break;
    default:
        break;
    }
}

void TwwDBSpinEdit::KeyPress(QChar &) {}

void TwwDBSpinEdit::keyPressEvent(QKeyEvent *e)
{
    const bool used = DBCtrls::DispatchEditKey(
        *this, *e, [this](int &key, Qt::KeyboardModifiers shift) { KeyDown(key, shift); },
        [this](QChar &key) { KeyPress(key); });
    if (!used)
        QLineEdit::keyPressEvent(e);
}

void TwwDBSpinEdit::mouseDoubleClickEvent(QMouseEvent *e)
{
    QLineEdit::mouseDoubleClickEvent(e);
    Guard([this] { DblClick(); });
}

void TwwDBSpinEdit::DoEnter()
{
    if (OnEnter)
        OnEnter();
}

// An override that does not call this one has to call Settle itself, or the typed text is not
// written on leaving. OnExit stays silent while the text is refused.
void TwwDBSpinEdit::DoExit()
{
    if (!Settle())
        return;
    if (OnExit)
        OnExit();
}

bool TwwDBSpinEdit::Settle()
{
    if (!m_link->Field() || !m_link->IsModified())
        return true;
    try {
        m_link->UpdateRecord();
        return true;
    } catch (const Exception &e) {
        // Text the field cannot take is refused, as a grid cell refuses it: the box keeps it and the focus. The
        // message is given once for the text: a click on another control that settles it again says nothing more.
        if (text() != m_refused) {
            // Remembered before the box opens, since the message runs its own event loop and
            // Settle may be entered again meanwhile.
            m_refused = text();
            QMessageBox::warning(this, QApplication::applicationName(), e.Message());
        }
        // Once the message has gone and its window has given the focus back to where it was going.
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && isEnabled()) {
                setFocus();
                selectAll();
            }
        });
        return false;
    }
}

void TwwDBSpinEdit::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    m_refused.clear();
    // A date is typed whole: a click into the box takes all of it, so what is typed replaces the old date.
    m_selectOnRelease = m_dataType == wwEdtDate && e->reason() == Qt::MouseFocusReason;
    Guard([this] { DoEnter(); });
}

void TwwDBSpinEdit::mouseReleaseEvent(QMouseEvent *e)
{
    QLineEdit::mouseReleaseEvent(e);
    // Selecting waits for the release because the press that follows the focus change would place
    // the caret and undo it. The flag is cleared at once, so later clicks place the caret as
    // usual, and a selection made by dragging is kept.
    if (std::exchange(m_selectOnRelease, false) && !hasSelectedText())
        selectAll();
}

void TwwDBSpinEdit::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason)
        return; // a menu or another window does not leave the edit
    Guard([this] { DoExit(); });
}

void TwwDBSpinEdit::DataChange()
{
    TField *f = m_link->Field();
    setText(f ? f->Text() : QString());
    setModified(false);
}

void TwwDBSpinEdit::UpdateData()
{
    // If the field raises on this text, the line after it is not reached and the edit's own
    // modified flag stays.
    if (TField *f = m_link->Field())
        DBCtrls::SetTypedText(*f, text());
    setModified(false);
}
