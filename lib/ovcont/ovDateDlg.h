#pragma once
// The borderless pop-up date dialog that the date edits open, and the routines that show it.

#include "platform/rtl/SysUtils.h"

#include <QDialog>

class QLabel;
class QFrame;
class QToolButton;
class TwwDBSpinEdit;

enum TBevelStyle { bsLowered, bsRaised };

class TovCalender : public QDialog {
    Q_OBJECT
public:
    explicit TovCalender(QWidget *parent = nullptr);

    TBevelStyle Style() const { return m_style; }
    void SetStyle(TBevelStyle s);

    // Shows the dialog next to sender for a date text; the date shown when it closed, accepted or not.
    static QString PickDate(QWidget *sender, const QString &dateText);

    // The date being shown.
    int Year() const { return m_year; }
    int Month() const { return m_month; }
    int Day() const { return m_day; }
    int FocusDay() const { return m_focusDay; }
    int DaysInMonth() const { return m_daysInMonth; }
    // Number of day rows: 5, or 6 for a long month starting late in the week.
    int RowCount() const;
    void SetDate(TDateTime date);
    TDateTime SelectedDate() const;

    void IncreaseMonth();
    void DecreaseMonth();
    void SetFocusDay(int d);
    void SetDaysInMonth(int m);
    static bool IsLeapYear(int y) { return SysUtils::IsLeapYear(y); }
    void UpdateDate();
    // Paints the days (paint true), or returns the day under (x, y) (-1 for none).
    int DrawDays(QPainter *p, int x, int y);

    QLabel *MonthYearPanel() const { return m_monthYear; }

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void FormKeyDown(int key);
    void StepYear(int delta);
    void DrawTitles(QPainter &p);
    void DrawBorder(QPainter &p);

    QToolButton *m_prevMonth, *m_nextMonth, *m_prevYear, *m_nextYear, *m_toToday, *m_ok, *m_cancel;
    QLabel *m_monthYear;
    QFrame *m_dayTitles;
    TBevelStyle m_style = bsLowered;
    int m_year = 1900, m_month = 1, m_day = 1, m_daysInMonth = 31, m_focusDay = 1, m_firstWeekday = 1;
};

// Shows the dialog under (or above) the edit, starting from its date, and writes the picked date back to
// the edit's field, or its text when unbound. True when the user accepted.
bool ovShowCalendar(TwwDBSpinEdit *edit);
bool wwCalendarSpinEdit(TwwDBSpinEdit *edit);
