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

void TovDBDateEdit::DoExit()
{
    if (!DateValidateonExit || HoldsDate()) {
        TwwDBSpinEdit::DoExit();
        return;
    }
    if (DateBeeponInvalidDate)
        AppHooks::Beep();
    if (DateAllowInvalidExit) {
        if (DateResettoTodayonInvalidExit)
            SetValue(SysUtils::Now());
        TwwDBSpinEdit::DoExit();
    } else if (isVisible() && isEnabled()) {
        setFocus();
        setCursorPosition(text().length());
    }
}
