#pragma once
// A time-of-day picker: hours and minutes, read and set as the time part of a date-time (a fraction of a day).

#include "platform/rtl/SysUtils.h"

#include <QTimeEdit>

class TovTimePicker : public QTimeEdit {
    Q_OBJECT
public:
    explicit TovTimePicker(QWidget *parent = nullptr);

    // The time shown as a fraction of a day.
    TDateTime Time() const;
    // Shows the time part of Value; its date is left out.
    void SetTime(TDateTime Value);
};
