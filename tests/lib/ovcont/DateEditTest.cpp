/*
 * Tests the date edit box, first alone and then bound to a table field. The unbound tests send
 * keys or call the step and exit methods, then read back the text, the focus and the notes raised.
 * Leaving the box is governed by three flags, whose combinations are run from a table of cases
 * with message boxes diverted to a recorder. The bound tests open the date dialog from the
 * keyboard, and have to queue the dialog's own key presses before the key that opens it.
 */
#include "lib/ovcont/ovDBDate.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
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
#include "lib/ovcont/Wwdate.h"
#include "lib/ovglob/AppHooks.h"
#include "tests/lib/ovcont/ModalHelper.h"

#include "platform/db/MemTable.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using SysUtils::EncodeDate;

namespace {

bool IsToday(const QString &text)
{
    return text == SysUtils::DateToStr(SysUtils::Date());
}

TEST(ovDBDateEditTest, OnlyDateCharactersCanBeTyped)
{
    TovDBDateEdit ed;
    ed.clear();
    QTest::keyClicks(&ed, QStringLiteral("1a-/2x3"));
    // The letters and the dash are dropped one by one while the slash and digits stay, so 1a-/2x3
    // leaves 1/23.
    EXPECT_EQ(ed.text(), QStringLiteral("1/23"));
    QTest::keyClick(&ed, Qt::Key_Backspace);
    EXPECT_EQ(ed.text(), QStringLiteral("1/2"));
}

TEST(ovDBDateEditTest, ArrowsStepAValidDateAndResetAnythingElseToNow)
{
    TovDBDateEdit ed;
    ed.setText(QStringLiteral("28/02/2023"));
    QTest::keyClick(&ed, Qt::Key_Up);
    // 2023 is not a leap year, so one day after 28 February is 1 March. The day is written without
    // a leading zero, the month with one.
    EXPECT_EQ(ed.text(), QStringLiteral("1/03/2023"));
    ed.DownClick();
    EXPECT_EQ(ed.text(), QStringLiteral("28/02/2023"));
    // Neither an empty text nor 31 February gives a date to step from, so Up goes to today itself
    // and not to the day after. The key and the direct call must agree.
    for (const QString &bad : {QString(), QStringLiteral("31/02/2023")}) {
        ed.setText(bad);
        QTest::keyClick(&ed, Qt::Key_Up);
        EXPECT_TRUE(IsToday(ed.text())) << bad.toStdString();
        ed.setText(bad);
        ed.UpClick();
        EXPECT_TRUE(IsToday(ed.text())) << bad.toStdString();
    }
}

// Esc in a date edit that holds a date is the window's: a dialog closes as it does from any other control.
TEST(ovDBDateEditTest, EscGoesOnToTheDialog)
{
    QDialog dialog;
    auto *ed = new TovDBDateEdit(&dialog);
    ed->setText(QStringLiteral("28/02/2023"));
    dialog.show();
    ed->setFocus();
    QTest::keyClick(ed, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(ed->text(), QStringLiteral("28/02/2023"));
}

// One way of leaving the box: the three exit flags, the text in it, and whether OnExit should
// fire. The text itself must survive in each case.
struct ExitCase {
    const char *name;
    bool validate, allowInvalid, resetToday;
    QString text;
    bool exitFired;
    QString note; // the note shown on leaving, empty for none
};

// The notes the box shows, kept instead of shown.
class TNoteHooks : public TAppHooks {
public:
    int ShowMessageBox(const TAppMessageRequest &request) override
    {
        // Answers at once, so the exit code under test gets a result without a dialog waiting for
        // a user.
        Notes << request.Text;
        return kAppResultYes;
    }
    QStringList Notes;
};

// A text that is no date is never made today: it is refused with a note naming the box, kept with the focus, and
// leaving again with it says nothing more; only a box set to let it go is left with it.
TEST(ovDBDateEditTest, ExitRules)
{
    // Allowing an invalid exit is not enough by itself: 31/02/2024 is refused while the reset flag
    // is also on, and leaves silently once that flag is off. With validation off the other two
    // flags do not matter for it, and a real date such as 1/02/2024 leaves even when invalid exits
    // are disallowed.
    const ExitCase cases[] = {
        {"defaults refuse a date that is none", true, true, true, QStringLiteral("31/02/2024"), false,
         QStringLiteral("'31/02/2024' is not a valid date for Birth Date.")},
        {"an emptied box is refused", true, true, true, QString(), false, QStringLiteral("Birth Date needs a date.")},
        {"invalid kept without reset", true, true, false, QStringLiteral("31/02/2024"), true, QString()},
        {"no validation", false, false, true, QStringLiteral("31/02/2024"), true, QString()},
        {"valid date leaves", true, false, true, QStringLiteral("1/02/2024"), true, QString()},
        {"invalid exit refused", true, false, true, QStringLiteral("99/99"), false,
         QStringLiteral("'99/99' is not a valid date for Birth Date.")},
    };
    TNoteHooks hooks;
    // The recorder is a local object, so it has to be unhooked at the end of the test before it
    // goes out of scope.
    AppHooks::SetHooks(&hooks);
    for (const ExitCase &c : cases) {
        hooks.Notes.clear();
        QWidget form;
        auto *label = new QLabel(QStringLiteral("&Birth Date:"), &form);
        auto *ed = new TovDBDateEdit(&form);
        // The note takes the box's name from its buddy label: "&Birth Date:" appears as "Birth
        // Date", without the ampersand and the colon.
        label->setBuddy(ed);
        auto *other = new QLineEdit(&form);
        auto *layout = new QVBoxLayout(&form);
        layout->addWidget(label);
        layout->addWidget(ed);
        layout->addWidget(other);
        form.show();
        ed->DateValidateonExit = c.validate;
        ed->DateAllowInvalidExit = c.allowInvalid;
        ed->DateResettoTodayonInvalidExit = c.resetToday;
        int exits = 0;
        ed->OnExit = [&] { ++exits; };
        ed->setText(c.text);
        ed->setCursorPosition(0);
        ed->DoExit();
        EXPECT_EQ(ed->text(), c.text) << c.name;
        EXPECT_EQ(exits, c.exitFired ? 1 : 0) << c.name;
        EXPECT_EQ(hooks.Notes, c.note.isEmpty() ? QStringList() : QStringList{c.note}) << c.name;
        if (!c.exitFired) {
            // Left again with the same text: no second note, and the box still holds it.
            ed->DoExit();
            // Still one note in total, counting both attempts to leave.
            EXPECT_EQ(hooks.Notes.size(), 1) << c.name;
            EXPECT_EQ(ed->text(), c.text) << c.name;
        }
    }
    AppHooks::SetHooks(nullptr);
}

// A whole date typed over the box gives that date, whatever the box held: after Ctrl+A, and after a click into the
// box from another control (wherever the click lands); leaving it keeps the date typed.
TEST(ovDBDateEditTest, AWholeDateTypedOverTheBoxReplacesIt)
{
    struct Case {
        const char *name;
        bool click;
        int at; // where the click lands: characters from the left
    } const cases[] = {{"Ctrl+A", false, 0}, {"click in the day", true, 1}, {"click at the end", true, 10}};
    for (const Case &c : cases) {
        QWidget form;
        auto *ed = new TovDBDateEdit(&form);
        auto *other = new QLineEdit(&form);
        auto *layout = new QVBoxLayout(&form);
        layout->addWidget(ed);
        layout->addWidget(other);
        form.show();
        // Focus changes are only real in an active window, and both the click and the Tab below
        // depend on them.
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ed->setText(QStringLiteral("28/12/2026"));
        if (c.click) {
            other->setFocus();
            // Turns a character count into a pixel position. The text has 10 characters, so 10
            // lands just past its end and 1 lands just after the first digit.
            const int x = ed->fontMetrics().horizontalAdvance(ed->text().left(c.at)) + 3;
            QTest::mouseClick(ed, Qt::LeftButton, Qt::NoModifier, QPoint(x, ed->height() / 2));
        } else {
            ed->setFocus();
            // Moving the cursor drops any selection made on gaining focus, so it is Ctrl+A that
            // selects the text here.
            ed->setCursorPosition(2);
            QTest::keyClick(ed, Qt::Key_A, Qt::ControlModifier);
        }
        ASSERT_TRUE(ed->hasFocus()) << c.name;
        QTest::keyClicks(ed, QStringLiteral("20/12/2026"));
        QTest::keyClick(ed, Qt::Key_Tab);
        EXPECT_EQ(ed->text(), QStringLiteral("20/12/2026")) << c.name;
        EXPECT_TRUE(other->hasFocus()) << c.name;
    }
}

// Binds the box to a posted record holding 10 April 2024. The table starts out browsing, so a
// later edit state comes from the box. The box is declared last and so is destroyed before the
// source and table it uses.
class BoundDateEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.FieldDefs().Add(QStringLiteral("TheDate"), ftDate);
        table.CreateTable();
        table.Append();
        table.FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(EncodeDate(2024, 4, 10));
        table.Post();
        source.SetDataSet(&table);
        ed.SetDataSource(&source);
        ed.SetDataField(QStringLiteral("TheDate"));
    }
    TMemTable table;
    TDataSource source;
    TwwDBDateEdit ed;
};

TEST_F(BoundDateEdit, F2EditsTheRecordEvenWhenTheDialogIsCancelled)
{
    // Queued before the key press, because the click does not return until the dialog has closed;
    // the action runs inside the dialog's event loop.
    OnNextModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
    QTest::keyClick(&ed, Qt::Key_F2);
    // Opening the dialog is what puts the record into edit state. Cancelling leaves it there, with
    // the field and the modified flag untouched.
    EXPECT_EQ(table.State(), dsEdit);
    EXPECT_FALSE(ed.isModified());
    EXPECT_EQ(table.FieldByName(QStringLiteral("TheDate"))->AsDateTime(), EncodeDate(2024, 4, 10));
}

TEST_F(BoundDateEdit, AcceptedDateGoesIntoTheFieldAndMarksTheEdit)
{
    OnNextModal([](QWidget *w) {
        // Right moves the dialog from 10 to 11 April and Return accepts it. The new date must
        // reach the field without a separate post or exit.
        QTest::keyClick(w, Qt::Key_Right);
        QTest::keyClick(w, Qt::Key_Return);
    });
    QTest::keyClick(&ed, Qt::Key_Space);
    EXPECT_EQ(table.FieldByName(QStringLiteral("TheDate"))->AsDateTime(), EncodeDate(2024, 4, 11));
    EXPECT_TRUE(ed.isModified());
    EXPECT_EQ(ed.text(), QStringLiteral("11/04/2024"));
}

}  // namespace
