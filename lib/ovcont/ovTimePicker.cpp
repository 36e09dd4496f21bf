/*
 * Converts between the editor's time of day and a date-time's day fraction.
 */
#include "lib/ovcont/ovTimePicker.h"

#include <cmath>

TovTimePicker::TovTimePicker(QWidget *parent) : QTimeEdit(parent)
{
    setDisplayFormat(QStringLiteral("h:mm AP"));
    setTime(QTime(0, 0));
}

TDateTime TovTimePicker::Time() const
{
    return time().msecsSinceStartOfDay() / 86400000.0;
}

void TovTimePicker::SetTime(TDateTime Value)
{
    const double part = Value - std::floor(Value);
    // Rounded to the minute the picker shows.
    const int minutes = int(std::lround(part * 24 * 60)) % (24 * 60);
    setTime(QTime(minutes / 60, minutes % 60));
}
