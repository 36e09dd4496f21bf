#pragma once
// A month grid: one title row of day names and six rows of day numbers, the current cell on the day shown.

#include "platform/dbcontrols/Grids.h"
#include "platform/rtl/SysUtils.h"

#include <functional>

using TDayOfWeek = int; // 0 = Sunday .. 6 = Saturday

class TovCalendar : public TStringGrid {
    Q_OBJECT
public:
    explicit TovCalendar(QWidget *parent = nullptr);

    TDateTime CalendarDate() const { return m_date; }
    void SetCalendarDate(TDateTime date);
    bool StoreCalendarDate() const { return !m_useCurrentDate; }

    // 1 year, 2 month, 3 day; -1 for any other index.
    int GetDateElement(int index) const;
    void SetDateElement(int index, int value);
    int Year() const { return GetDateElement(1); }
    int Month() const { return GetDateElement(2); }
    int Day() const { return GetDateElement(3); }
    void SetYear(int v) { SetDateElement(1, v); }
    void SetMonth(int v) { SetDateElement(2, v); }
    void SetDay(int v) { SetDateElement(3, v); }

    TDayOfWeek StartOfWeek() const { return m_startOfWeek; }
    void SetStartOfWeek(TDayOfWeek d);
    bool UseCurrentDate() const { return m_useCurrentDate; }
    void SetUseCurrentDate(bool b);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool b) { m_readOnly = b; }

    void PrevMonth() { ChangeMonth(-1); }
    void NextMonth() { ChangeMonth(1); }
    void PrevYear();
    void NextYear();
    void PrevDay() { ChangeDay(-1); }
    void NextDay() { ChangeDay(1); }
    void PrevWeek() { ChangeWeek(-1); }
    void NextWeek() { ChangeWeek(1); }

    virtual int DaysPerMonth(int year, int month) const;
    virtual int DaysThisMonth() const;
    virtual bool IsLeapYear(int year) const;
    virtual void UpdateCalendar();
    QString GetCellText(int col, int row) const;

    // Range selection: with MultiSelect a drag or a Shift+click extends the selection from the day clicked before;
    // a plain click or a date set starts it afresh. Start and end are in order; without MultiSelect both are the date.
    bool MultiSelect() const { return m_multiSelect; }
    void SetMultiSelect(bool b);
    TDateTime SelectionStart() const;
    TDateTime SelectionEnd() const;
    void SetDateRange(TDateTime start, TDateTime end);
    bool IsDateSelected(TDateTime date) const;
    // The day of a cell; 0 for a cell without one.
    TDateTime CellDate(int col, int row) const;

    std::function<void()> OnChange;
    std::function<void(int col, int row, int day, int month, int year, QPainter &p, const QRect &rect,
                       TGridDrawState state)>
        OnDrawDay;

protected:
    void DrawCell(int col, int row, QPainter &p, const QRect &rect, TGridDrawState state) override;
    bool SelectCell(int col, int row) override;
    void Click() override;
    virtual void Change();
    void resizeEvent(QResizeEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    // Page Up and Down change the month, with Control the year.
    void keyPressEvent(QKeyEvent *e) override;

private:
    void ChangeMonth(int delta);
    void ChangeDay(int delta);
    void ChangeWeek(int delta);

    TDateTime m_date = 0;
    bool m_useCurrentDate = true;
    TDayOfWeek m_startOfWeek = 0;
    bool m_readOnly = false;
    int m_offset = 0;
    bool m_updating = false;
    bool m_multiSelect = false, m_extending = false;
    TDateTime m_anchor = 0;
};
