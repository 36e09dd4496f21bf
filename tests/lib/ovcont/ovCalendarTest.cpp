/*
 * Checks two date widgets: the month grid TovCalendar and the dialog TovCalender. Grid tests set a
 * date, call a step or setter, and read back the date, the cell text or the current cell. Dialog
 * tests drive the widget through key presses and button clicks, so they also cover its event
 * handling. Where the dialog runs modally, the handler is given to OnNextModal before the call
 * that opens it, because that call returns only once the dialog has closed.
 */
#include "lib/ovcont/ovCalendar.h"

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
#include "tests/lib/ovcont/ModalHelper.h"

#include "platform/dbcontrols/DBSpinEdit.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>
#include <QToolButton>

using SysUtils::EncodeDate;

namespace {

struct StepCase {
    const char *name;
    TDateTime start;
    void (TovCalendar::*step)();
    TDateTime expected;
};

// A step that lands on a day the new month lacks falls back to that month's last day: 31 Jan plus
// a month is 28 Feb in 2023 and 29 Feb in 2024. Day and week steps carry over instead, so 28 Jan
// plus a week is 4 Feb.
TEST(ovCalendarTest, StepsClampDaysToTheMonthReached)
{
    const StepCase cases[] = {
        {"next day over month end", EncodeDate(2024, 1, 31), &TovCalendar::NextDay, EncodeDate(2024, 2, 1)},
        {"prev day into leap Feb", EncodeDate(2024, 3, 1), &TovCalendar::PrevDay, EncodeDate(2024, 2, 29)},
        {"prev day into plain Feb", EncodeDate(2023, 3, 1), &TovCalendar::PrevDay, EncodeDate(2023, 2, 28)},
        {"next month 31 Jan", EncodeDate(2023, 1, 31), &TovCalendar::NextMonth, EncodeDate(2023, 2, 28)},
        {"next month 31 Jan leap", EncodeDate(2024, 1, 31), &TovCalendar::NextMonth, EncodeDate(2024, 2, 29)},
        {"prev month 31 Mar", EncodeDate(2024, 3, 31), &TovCalendar::PrevMonth, EncodeDate(2024, 2, 29)},
        {"next month over year", EncodeDate(2024, 12, 15), &TovCalendar::NextMonth, EncodeDate(2025, 1, 15)},
        {"next year from 29 Feb", EncodeDate(2024, 2, 29), &TovCalendar::NextYear, EncodeDate(2025, 2, 28)},
        {"prev year from 29 Feb", EncodeDate(2024, 2, 29), &TovCalendar::PrevYear, EncodeDate(2023, 2, 28)},
        {"next week over month", EncodeDate(2024, 1, 28), &TovCalendar::NextWeek, EncodeDate(2024, 2, 4)},
    };
    for (const StepCase &c : cases) {
        // A new calendar for each case keeps the date of one case from leaking into the next.
        TovCalendar cal;
        cal.SetCalendarDate(c.start);
        (cal.*c.step)();
        EXPECT_EQ(cal.CalendarDate(), c.expected) << c.name;
    }
}

// Row 0 holds the day names, so the 1st is always in row 1 and only its column depends on the
// start of week. Sunday the 1st moves from column 0 to column (0 - 1 + 7) mod 7 = 6 when Monday
// comes first.
TEST(ovCalendarTest, DayOneSitsInTheFirstDayRowWhateverTheStartOfWeek)
{
    TovCalendar cal;
    cal.SetCalendarDate(EncodeDate(2024, 9, 1));  // a Sunday
    EXPECT_EQ(cal.GetCellText(0, 1), QStringLiteral("1"));
    cal.SetStartOfWeek(1);  // Monday first: Sunday the 1st is the last column
    EXPECT_EQ(cal.GetCellText(6, 1), QStringLiteral("1"));
    EXPECT_EQ(cal.GetCellText(5, 1), QString());
    EXPECT_EQ(cal.GetCellText(0, 0), SysUtils::FormatSettings().ShortDayNames[1]);
    EXPECT_EQ(cal.Col(), 6);
    EXPECT_EQ(cal.Row(), 1);
    // The 30th is a Monday, which with Monday first opens row 6, the last row of the grid.
    cal.SetDay(30);
    EXPECT_EQ(cal.GetCellText(cal.Col(), cal.Row()), QStringLiteral("30"));
}

// Three outcomes are kept apart: a value outside its range is ignored, a value in range that makes
// an impossible date raises EConvertError and leaves the date alone, and a valid change is applied
// and reported once. Unlike NextMonth, SetMonth does not shorten the day: 30 Jan to month 2
// raises.
TEST(ovCalendarTest, DateElementsIgnoreOutOfRangeValuesAndRaiseForImpossibleDates)
{
    TovCalendar cal;
    int changes = 0;
    cal.OnChange = [&] { ++changes; };
    cal.SetCalendarDate(EncodeDate(2024, 1, 30));
    // Zeroed after the date is set, so the count covers just the element setters.
    changes = 0;
    cal.SetMonth(13);
    cal.SetDay(32);
    cal.SetYear(0);
    cal.SetMonth(1);  // unchanged
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(cal.GetDateElement(4), -1);
    EXPECT_THROW(cal.SetMonth(2), EConvertError);
    EXPECT_EQ(cal.CalendarDate(), EncodeDate(2024, 1, 30));
    // Ignored and refused values leave this flag set; the accepted SetMonth(3) below clears it.
    EXPECT_TRUE(cal.UseCurrentDate());
    cal.SetMonth(3);
    EXPECT_EQ(cal.CalendarDate(), EncodeDate(2024, 3, 30));
    EXPECT_FALSE(cal.UseCurrentDate());
    EXPECT_EQ(changes, 1);
}

TEST(ovCalendarTest, ReadOnlyKeepsTheUserOffDaysButNotTheCalendar)
{
    TovCalendar cal;
    cal.resize(210, 150);
    cal.show();
    cal.SetCalendarDate(EncodeDate(2024, 5, 10));
    cal.SetReadOnly(true);
    const int col = cal.Col(), row = cal.Row();
    // Picks a neighbouring column that stays within 0 to 6. The move is refused because of
    // read-only, while NextDay, called from code, still goes from the 10th to the 11th.
    EXPECT_FALSE(cal.MoveCurrent(col == 6 ? 5 : col + 1, row, true));
    cal.NextDay();
    EXPECT_EQ(cal.GetCellText(cal.Col(), cal.Row()), QStringLiteral("11"));
    cal.SetReadOnly(false);
    QApplication::processEvents();
    // Clicking a day picks it; a blank cell cannot be picked.
    QTest::mouseClick(cal.viewport(), Qt::LeftButton, {}, cal.CellRect(0, 4).center());
    // 1 May 2024 is a Wednesday, so with Sunday first row 2 opens with the 5th and cell (0, 4) is
    // the 19th.
    EXPECT_EQ(cal.Day(), cal.GetCellText(0, 4).toInt());
    EXPECT_FALSE(cal.MoveCurrent(0, 6, true));  // May 2024 leaves row 6 empty
}

// The row count is the blank days before the 1st plus the month's length, divided by 7 and rounded
// up. March gives 5 + 31 = 36, so 6 rows; February gives 4 + 29 = 33, so 5.
TEST(ovCalenderDialogTest, RowsAndKeyNavigationCrossMonths)
{
    TovCalender dlg;
    dlg.SetDate(EncodeDate(2024, 3, 1));  // 31 days starting on a Friday
    EXPECT_EQ(dlg.RowCount(), 6);
    dlg.SetDate(EncodeDate(2024, 2, 1));
    EXPECT_EQ(dlg.RowCount(), 5);
    dlg.SetDate(EncodeDate(2024, 6, 1));  // 30 days starting on a Saturday
    EXPECT_EQ(dlg.RowCount(), 6);

    struct KeyCase {
        TDateTime start;
        Qt::Key key;
        TDateTime expected;
    } cases[] = {
        {EncodeDate(2024, 3, 1), Qt::Key_Left, EncodeDate(2024, 2, 29)},
        {EncodeDate(2024, 3, 3), Qt::Key_Up, EncodeDate(2024, 2, 25)},  // 3 + 29 - 7
        {EncodeDate(2024, 1, 31), Qt::Key_Right, EncodeDate(2024, 2, 1)},
        {EncodeDate(2024, 12, 28), Qt::Key_Down, EncodeDate(2025, 1, 4)},
        {EncodeDate(2024, 3, 31), Qt::Key_PageUp, EncodeDate(2024, 2, 29)},
        {EncodeDate(2024, 3, 17), Qt::Key_End, EncodeDate(2024, 3, 31)},
        {EncodeDate(2024, 3, 17), Qt::Key_Home, EncodeDate(2024, 3, 1)},
    };
    for (const KeyCase &c : cases) {
        dlg.SetDate(c.start);
        QTest::keyClick(&dlg, c.key);
        EXPECT_EQ(dlg.SelectedDate(), c.expected) << SysUtils::DateToStr(c.start).toStdString() << " key " << c.key;
    }
}

TEST(ovCalenderDialogTest, DayUnderTheMouseAndYearButtons)
{
    TovCalender dlg;
    dlg.SetDate(EncodeDate(2024, 2, 29));
    dlg.UpdateDate();
    // Find a point that hits day 10 by scanning the grid area.
    int hit = -1;
    // With a null painter DrawDays serves as a hit test, returning the day at the point or -1. The
    // scan avoids fixing the cell size in the test.
    for (int y = 60; y < dlg.height() && hit != 10; y += 2)
        for (int x = 0; x < dlg.width() && hit != 10; x += 2)
            if (dlg.DrawDays(nullptr, x, y) == 10)
                hit = 10;
    EXPECT_EQ(hit, 10);
    EXPECT_EQ(dlg.DrawDays(nullptr, 1, 1), -1);
    // The button is found by position among the children, so its text is asserted before the click
    // in case the order changes.
    auto *next = dlg.findChildren<QToolButton *>().at(3);
    ASSERT_EQ(next->text(), QStringLiteral(">>"));
    next->click();
    EXPECT_EQ(dlg.SelectedDate(), EncodeDate(2025, 2, 28));
}

TEST(ovCalenderDialogTest, ApplicationDeactivationCancels)
{
    TwwDBSpinEdit edit;
    edit.setText(QStringLiteral("5/06/2024"));
    // The handler sends no key or click; the state change is what has to end the dialog, with the
    // edit's text untouched.
    OnNextModal([](QWidget *) {
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    });
    EXPECT_FALSE(ovShowCalendar(&edit));
    EXPECT_EQ(edit.text(), QStringLiteral("5/06/2024"));
}

TEST(ovCalenderDialogTest, AcceptedDateGoesIntoTheUnboundEdit)
{
    TwwDBSpinEdit edit;
    edit.setText(QStringLiteral("not a date"));
    OnNextModal([](QWidget *w) {
        auto *dlg = qobject_cast<TovCalender *>(w);
        // The edit's text is no date, so the handler sets a known start. Right then moves to the
        // 6th and Return accepts it.
        dlg->SetDate(EncodeDate(2024, 6, 5));
        QTest::keyClick(dlg, Qt::Key_Right);
        QTest::keyClick(dlg, Qt::Key_Return);
    });
    EXPECT_TRUE(ovShowCalendar(&edit));
    EXPECT_EQ(edit.text(), QStringLiteral("6/06/2024"));
}

// Escape does not undo the PageDown, so a caller cannot tell from the returned text that the user
// cancelled.
TEST(ovCalenderDialogTest, PickDateReturnsTheShownDateEvenWhenCancelled)
{
    QWidget host;
    host.resize(300, 200);
    OnNextModal([](QWidget *w) {
        QTest::keyClick(w, Qt::Key_PageDown);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_EQ(TovCalender::PickDate(&host, QStringLiteral("15/01/2024")), QStringLiteral("15/02/2024"));
}

}  // namespace
