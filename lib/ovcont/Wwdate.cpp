/*
 * Starts a date box on today and sends the pick keys and a double click to one routine, which runs
 * the calendar dialog and reports a chosen date to the data link.
 */
#include "lib/ovcont/Wwdate.h"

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

TwwDBDateEdit::TwwDBDateEdit(QWidget *parent) : TwwDBSpinEdit(parent)
{
    SetUnboundDataType(wwEdtDate);
    SetValue(SysUtils::Date());
}

void TwwDBDateEdit::PickDate()
{
    // A bound field is asked into edit mode before the dialog can change the date.
    if (Field())
        DataLink().Edit();
    // Only a true result marks the box and its link as modified.
    if (wwCalendarSpinEdit(this)) {
        setModified(true);
        DataLink().Modified();
    }
}

void TwwDBDateEdit::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if ((key == Qt::Key_F2 || key == Qt::Key_Space) &&
        !(shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        PickDate();
        // The key is passed by reference, so zero tells the caller that it has been used.
        key = 0;
        return;
    }
    TwwDBSpinEdit::KeyDown(key, shift);
}

void TwwDBDateEdit::DblClick()
{
    PickDate();
}
