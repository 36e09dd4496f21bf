// The date pickers on a pinned clock: one day, a range by Shift+click or drag, a date that cannot be shown falling
// back to today, the keys that change month and year, and a double click closing with OK.

#include "lib/ovcont/ovCalendar.h"
#include "lib/ovglob/GlobalTools.h"
#include "tests/vek/livestock/LivestockTestBase.h"
#include "tests/vek/support/SaveShot.h"
#include "vek/livestock/forms/LSPickDate.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

namespace {

class TPickDateTest : public TLivestockTest {
protected:
    // The centre of the cell of the day in the month shown.
    static QPoint DayPoint(TovCalendar *C, TDateTime Day)
    {
        for (int row = 1; row < 7; ++row)
            for (int col = 0; col < 7; ++col)
                if (C->CellDate(col, row) == Day)
                    return C->CellRect(col, row).center();
        ADD_FAILURE() << "day not shown";
        return {};
    }
    static void Mouse(TovCalendar *C, QEvent::Type Type, TDateTime Day, Qt::MouseButtons Buttons,
                      Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        const QPoint at = DayPoint(C, Day);
        QMouseEvent e(Type, at, C->viewport()->mapToGlobal(at), Qt::LeftButton, Buttons, Modifiers);
        QApplication::sendEvent(C->viewport(), &e);
    }
    static void ClickDay(TovCalendar *C, TDateTime Day, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(C->viewport(), Qt::LeftButton, Modifiers, DayPoint(C, Day));
    }
};

TEST_F(TPickDateTest, ARangeIsDraggedOrExtendedWithShift)
{
    GlobalTools::InitUnit();
    ovGlobal->DBGridStyle.Title.Color = TColor(0x0000FF); // red in the platform's BGR order
    TPickDateForm2 form;
    LSPickDate::PrepareRange(form, Day(5), Day(9));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Select A Date Range"));
    EXPECT_TRUE(form.lblInfo->text().endsWith(
        QStringLiteral(" To select multiple dates, left click and drag across the calendar.")));
    EXPECT_EQ(form.lblMonth->text(), QStringLiteral("July 2024"));
    EXPECT_EQ(form.lblMonth->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(form.mc->SelectionStart(), Day(5));
    EXPECT_EQ(form.mc->SelectionEnd(), Day(9));
    // Shift+click extends from the first day; a plain click starts again.
    ClickDay(form.mc, Day(12), Qt::ShiftModifier);
    EXPECT_EQ(form.mc->SelectionStart(), Day(5));
    EXPECT_EQ(form.mc->SelectionEnd(), Day(12));
    ClickDay(form.mc, Day(20));
    EXPECT_EQ(form.mc->SelectionStart(), Day(20));
    EXPECT_EQ(form.mc->SelectionEnd(), Day(20));
    // A drag from the 24th back to the 16th.
    Mouse(form.mc, QEvent::MouseButtonPress, Day(24), Qt::LeftButton);
    Mouse(form.mc, QEvent::MouseButtonRelease, Day(24), Qt::NoButton);
    Mouse(form.mc, QEvent::MouseButtonPress, Day(24), Qt::LeftButton);
    Mouse(form.mc, QEvent::MouseMove, Day(18), Qt::LeftButton);
    Mouse(form.mc, QEvent::MouseMove, Day(16), Qt::LeftButton);
    Mouse(form.mc, QEvent::MouseButtonRelease, Day(16), Qt::NoButton);
    EXPECT_EQ(form.mc->SelectionStart(), Day(16));
    EXPECT_EQ(form.mc->SelectionEnd(), Day(24));
    EXPECT_TRUE(form.mc->IsDateSelected(Day(20)));
    EXPECT_FALSE(form.mc->IsDateSelected(Day(25)));
    SaveShot(&form, QStringLiteral("ls_date_range.png"));
    GlobalTools::DoneUnit();
}

TEST_F(TPickDateTest, OneDayTheKeysAndADoubleClick)
{
    TPickDateForm2 form;
    // A date the calendar cannot show starts on today (the pinned clock's 1 August 2024).
    LSPickDate::PrepareDate(form, -700000);
    EXPECT_EQ(form.mc->CalendarDate(), Day(1, 8));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Select A Date"));
    EXPECT_FALSE(form.mc->MultiSelect());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::keyClick(form.mc, Qt::Key_PageDown);
    EXPECT_EQ(form.mc->CalendarDate(), Day(1, 9));
    QTest::keyClick(form.mc, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(form.mc->CalendarDate(), Day(1, 9, 2023));
    EXPECT_EQ(form.lblMonth->text(), QStringLiteral("September 2023"));
    form.hide();

    // A double click on a day closes the picker with that day.
    TDateTime picked = Day(10);
    QTimer::singleShot(0, [this] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TPickDateForm2 *>(w); f && f->isVisible()) {
                const QPoint at = DayPoint(f->mc, Day(14));
                QTest::mouseClick(f->mc->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                QTest::mouseDClick(f->mc->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                return;
            }
        ADD_FAILURE() << "picker not shown";
    });
    EXPECT_TRUE(LSPickDate::PickADate(picked));
    EXPECT_EQ(picked, Day(14));
}

} // namespace
