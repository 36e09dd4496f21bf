#include "lib/ovcont/ovDBDate.h"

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

#include "lib/ovcont/ovDateDlg.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovutil/Datefuncs.h"
#include "platform/dbcontrols/DBCtrls.h"

TovDBDateEdit::TovDBDateEdit(QWidget *parent) : TwwDBSpinEdit(parent)
{
    SetUnboundDataType(wwEdtDate);
    SetValue(SysUtils::Now());
}

bool TovDBDateEdit::HoldsDate() const
{
    const QString t = SysUtils::Trim(text());
    return !t.isEmpty() && Datefuncs::IsDate(t);
}

void TovDBDateEdit::KeyPress(QChar &key)
{
    // Esc is the window's: it goes on to close a dialog or cancel its edit.
    if (key == QChar(27))
        return;
    const bool allowed = key == QLatin1Char('/') || key == QChar(8) || (key >= QLatin1Char('0') && key <= QLatin1Char('9'));
    if (!allowed)
        key = QChar();
    else
        TwwDBSpinEdit::KeyPress(key);
}

void TovDBDateEdit::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    const bool plain = !(shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if ((key == Qt::Key_F2 || key == Qt::Key_Space) && plain) {
        ovShowCalendar(this);
        key = 0;
        return;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Escape) {
        if (HoldsDate()) {
            TwwDBSpinEdit::KeyDown(key, shift);
        } else {
            SetValue(SysUtils::Now());
            key = 0;
        }
        return;
    }
    TwwDBSpinEdit::KeyDown(key, shift);
}

void TovDBDateEdit::UpClick()
{
    if (HoldsDate())
        TwwDBSpinEdit::UpClick();
    else
        SetValue(SysUtils::Now());
}

void TovDBDateEdit::DownClick()
{
    if (HoldsDate())
        TwwDBSpinEdit::DownClick();
    else
        SetValue(SysUtils::Now());
}

void TovDBDateEdit::DblClick()
{
    ovShowCalendar(this);
}

namespace {

// What a note calls the box: the label that names it, else its window.
QString BoxName(const QWidget *Box)
{
    const QString caption = DBCtrls::BoxCaption(Box);
    return caption.isEmpty() ? Box->window()->windowTitle() : caption;
}

} // namespace

void TovDBDateEdit::DoExit()
{
    if (!DateValidateonExit || HoldsDate()) {
        m_dateRefused = false;
        TwwDBSpinEdit::DoExit();
        return;
    }
    if (DateBeeponInvalidDate)
        AppHooks::Beep();
    // A text that is no date (31/02/2026, an emptied box) is never made another day: unless the box may be left so,
    // it is refused with a note, once for that text, and the box keeps it and the focus.
    if (DateAllowInvalidExit && !DateResettoTodayonInvalidExit) {
        TwwDBSpinEdit::DoExit();
        return;
    }
    if (const QString typed = SysUtils::Trim(text()); !m_dateRefused || typed != m_refusedDate) {
        m_dateRefused = true;
        m_refusedDate = typed;
        TAppMessageRequest note;
        note.Caption = window()->windowTitle();
        note.Heading = QStringLiteral("Please Note");
        note.Text = typed.isEmpty() ? QStringLiteral("%1 needs a date.").arg(BoxName(this))
                                    : QStringLiteral("'%1' is not a valid date for %2.").arg(typed, BoxName(this));
        AppHooks::Hooks().ShowMessageBox(note);
    }
    // Once the note has gone and its window has given the focus back to where it was going.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && isEnabled()) {
            setFocus();
            selectAll();
        }
    });
}
