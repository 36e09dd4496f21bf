// The date edit of the record editors, group entry and bulk add: a year typed with two digits is read in the
// hundred years from 1950 when the edit is left or Enter is pressed; four digits stand as typed.

#include "vek/animals/forms/TraitValueEditors.h"

#include <QApplication>
#include <QDateEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(TraitValueEditors, ATwoDigitYearIsReadFrom1950)
{
    struct {
        const char *Typed;
        bool Enter; // else the edit is left
        QDate Expected;
    } const cases[] = {
        {"01/02/24", true, {2024, 2, 1}},  {"01/02/49", false, {2049, 2, 1}}, {"15/03/50", true, {1950, 3, 15}},
        {"31/12/99", false, {1999, 12, 31}}, {"05/06/00", true, {2000, 6, 5}},  {"05/06/1949", true, {1949, 6, 5}},
    };
    for (const auto &c : cases) {
        QWidget window;
        QDateEdit *edit = TraitValueEditors::NewDateEdit(&window);
        auto *other = new QDateEdit(&window);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        edit->setSelectedSection(QDateTimeEdit::DaySection);
        // The sections move on by themselves after their digits.
        QTest::keyClicks(edit, QString::fromLatin1(c.Typed).remove(QLatin1Char('/')));
        if (c.Enter)
            QTest::keyClick(edit, Qt::Key_Return);
        else
            other->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(edit->date(), c.Expected) << c.Typed << " shown " << edit->text().toStdString() << " " << edit->date().toString().toStdString();
    }
}

} // namespace
