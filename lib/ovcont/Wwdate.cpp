#include "lib/ovcont/Wwdate.h"

#include "lib/ovcont/ovDateDlg.h"

TwwDBDateEdit::TwwDBDateEdit(QWidget *parent) : TwwDBSpinEdit(parent)
{
    SetUnboundDataType(wwEdtDate);
    SetValue(SysUtils::Date());
}

void TwwDBDateEdit::PickDate()
{
    if (Field())
        DataLink().Edit();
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
        key = 0;
        return;
    }
    TwwDBSpinEdit::KeyDown(key, shift);
}

void TwwDBDateEdit::DblClick()
{
    PickDate();
}
