#pragma once
// The "Select A Date" pickers over the month calendar: one day, or a range of days chosen by dragging or
// Shift+click.

#include "platform/rtl/SysUtils.h"

#include <QDialog>

class QLabel;
class QPushButton;
class TovCalendar;

class TPickDateForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TPickDateForm2(QWidget *Parent = nullptr);

    QLabel *lblMonth, *lblInfo;
    QPushButton *btPrior, *btNext, *OK, *Cancel;
    TovCalendar *mc;

    // The month and year shown above the days.
    void ShowMonth();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
};

namespace Global {
// True on OK (or a double click on a day); TheDate then holds the day. A date that cannot be shown starts on today.
bool PickDate(TDateTime &TheDate);
// True on OK; StartDate and EndDate then hold the first and last day chosen.
bool PickDateRange(TDateTime &StartDate, TDateTime &EndDate);
// The form as the pickers prepare it, for a caller that shows it itself.
void PrepareRange(TPickDateForm2 &Form, TDateTime StartDate, TDateTime EndDate);
void PrepareDate(TPickDateForm2 &Form, TDateTime TheDate);
} // namespace Global
