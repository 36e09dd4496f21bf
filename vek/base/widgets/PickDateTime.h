#pragma once
// The small drop-down picker of a date and a time of day: a month calendar with an hour (1 to 12), a minute and
// am / pm, opened just below a control (or above it when there is no room below) and confirmed with OK, a
// double-click or the space bar in the calendar.

#include "platform/rtl/SysUtils.h"

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

class QCalendarWidget;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

class TPickDateTimeForm : public QDialog {
    Q_OBJECT
public:
    explicit TPickDateTimeForm(QWidget *Parent = nullptr);

    QWidget *pnlCal() const { return FPnlCal; }
    QWidget *pnlTime() const { return FPnlTime; }
    QCalendarWidget *mc() const { return FCalendar; }
    QComboBox *cbHour() const { return FHour; }
    QComboBox *cbMin() const { return FMin; }
    QRadioButton *rbAM() const { return FAM; }
    QRadioButton *rbPM() const { return FPM; }
    QPushButton *btnOK() const { return FOK; }
    QPushButton *btnCancel() const { return FCancel; }

    bool ShowDate = false;
    bool ShowTime = false;
    bool MultiSelect = false;
    TDateTime StartDate = 0;
    TDateTime EndDate = 0;
    QWidget *Anchor = nullptr;

    // Fills the controls from the options and places the form (the show step).
    void Prepare();
    // The calendar's date plus the chosen time, seconds 0; False (and a message) for an hour or minute outside
    // the clock.
    bool ChosenValue(TDateTime &Value) const;
    // The minute box as "%.2d" (non-numbers "00") and the hour box as "%.1d" (non-numbers "12").
    void TidyMinute();
    void TidyHour();

    // Where the form goes: below the anchor's rectangle (screen co-ordinates), pulled left to stay 2 pixels
    // inside the screen, and above the anchor when its bottom would pass the work area.
    static QPoint PlaceBelow(const QRect &Anchor, const QSize &Form, const QRect &WorkArea, int ScreenWidth);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    QWidget *FPnlCal;
    QWidget *FPnlTime;
    QCalendarWidget *FCalendar;
    QComboBox *FHour;
    QComboBox *FMin;
    QRadioButton *FAM;
    QRadioButton *FPM;
    QPushButton *FOK;
    QPushButton *FCancel;

    void OKClick();
};

namespace PickDateTime {

// True when the user confirmed: Value then holds the chosen date plus time. Raises without a control that sits
// on a parent window ("Control must have Parent window").
bool SelectDateTime(QWidget *Control, TDateTime &Value);

} // namespace PickDateTime
