// The staff hours screen, the staff list, the payroll dialog, the alternate contacts dialog and the machinery costs
// calculator offscreen: what each stores as a user works it, the questions asked and what a refusal keeps.

#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/ScriptedShell.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/Wwdate.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Units.h"
#include "vek/db/widgets/PickDate.h"
#include "lib/ovcont/ovCalendar.h"
#include "vek/machinery/forms/AlternateContactsForm.h"
#include "vek/machinery/forms/MachineCostsForm.h"
#include "vek/machinery/forms/MachineReport.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "vek/machinery/forms/StaffHoursForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Gives the tests one way to name a calendar day. EncodeDate takes 16-bit parts, hence the casts.
// The result is a day count that converts to double, which is how several tests put it into SQL as
// a plain number; a time of day is then the fraction, so 0.25 is 06:00.
TDateTime Day(int Y, int M, int D)
{
    return SysUtils::EncodeDate(quint16(Y), quint16(M), quint16(D));
}

// Shared ground for the tests here: a database with two current staff of client 1, a settings
// store and a scripted shell. The shell records the messages shown and answers questions from
// MessageAnswers in the order they were queued.
class StaffHoursForms : public TVekDataFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the INSERT below needs its database.
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        UserCaps::SetUserIsAdmin(true);
        // Ann and Bob have ascending IDs and sort in the same order by name, so in a fresh grid
        // row 0 is Ann and row 1 is Bob. Their employee IDs are what the payroll lines start with.
        ExecValues(QStringLiteral("INSERT INTO LabrList (LabrID, ClientID, LabrName, Staff, IsCurrent, EmployeeID) VALUES "
                                  "(1, 1, 'Ann', True, True, 'E1'), (2, 1, 'Bob', True, True, 'E2')"));
    }
    void TearDown() override
    {
        // The runners set by the tests are lambdas that capture test locals by reference. Clearing
        // the runner here keeps one from outliving its test, also when an ASSERT leaves the test
        // early.
        KeyForms::SetModalRunner(nullptr);
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
    // As a member it is built before SetUp and destroyed after TearDown, so it covers the whole
    // life of each test.
    TScriptedShell Shell;
};

// Drives the screen through its methods without showing it. The row counts build on one another: 2
// rows on 2 March, 2 more on 3 March, then 3 and 2 after the deletions, so a step added in the
// middle shifts the later expectations.
TEST_F(StaffHoursForms, HoursAreEnteredCopiedDownAndDeletedDayByDay)
{
    TStaffHoursMain screen;
    screen.LoadDates();
    EXPECT_EQ(screen.grdHours->rowCount(), 0);
    // A new day for all staff, then the times typed and copied down to the next row.
    screen.rbAllStaff->setChecked(true);
    // With copying off the new rows start without times, which the colour and NULL checks below
    // depend on.
    screen.cbCopyTimes->setChecked(false);
    screen.BulkAdd(Day(2026, 3, 2));
    ASSERT_EQ(screen.grdHours->rowCount(), 2);
    EXPECT_EQ(screen.lbDate->text(), QStringLiteral("Mon  2  Mar  2026"));
    // Grid columns are 0 member, 1 day start, 2 break start, 3 break end and 4 day end. The end of
    // 06:15 lies before the start of 07:30, so it is taken as the next morning and the cell gets
    // its own colour instead of being refused.
    screen.SetTime(0, 1, QStringLiteral("07:30"));
    screen.SetTime(0, 4, QStringLiteral("06:15"));
    EXPECT_EQ(screen.grdHours->item(0, 4)->background().color(), QColor(255, 220, 150)) << "the following day";
    EXPECT_EQ(screen.grdHours->item(0, 2)->background().color(), QColor(255, 190, 190)) << "not entered";
    // A bad time has to end in one message, not an exception, and the cell stays empty because
    // nothing was stored there before.
    EXPECT_NO_THROW(screen.SetTime(0, 2, QStringLiteral("25:00")));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("'25:00' is not a valid time"));
    EXPECT_EQ(screen.grdHours->item(0, 2)->text(), QString());
    Shell.Messages.clear();
    // Copies row 0 to the row below it. The missing break goes along as NULL, which QueryRows
    // prints as "-", so Bob ends up with exactly Ann's times.
    screen.CopyDown(0);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT LabrID, Format(DayStartTime, 'hh:nn'), BreakStartTime, Format(DayEndTime, "
                                       "'hh:nn') FROM LabrHours ORDER BY LabrID")),
              (QStringList{"1|07:30|-|06:15", "2|07:30|-|06:15"}));
    // A single row is stored once it has a member; the next day copies the shown day's times.
    screen.AddSingle();
    EXPECT_EQ(screen.grdHours->rowCount(), 3);
    // Member 0 stands for nobody chosen. The row stays in the grid as the third one, but the table
    // still holds 2 rows.
    screen.SetMember(2, 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM LabrHours")), QStringLiteral("2")) << "no member: not stored";
    // The second bulk add takes its staff from the day on show. The row without a member adds
    // nothing: 3 March gets Ann and Bob, each with the 07:30 copied from 2 March.
    screen.rbShownStaff->setChecked(true);
    screen.cbCopyTimes->setChecked(true);
    screen.BulkAdd(Day(2026, 3, 3));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT LabrID, Format(DayStartTime, 'hh:nn') FROM LabrHours WHERE TheDate = ") +
                        dbUtil::DateToSQL(Day(2026, 3, 3))),
              (QStringList{"1|07:30", "2|07:30"}));
    SaveShot(&screen, QStringLiteral("staff-hours.png"));
    // The questions: No keeps the rows, Yes deletes.
    Shell.MessageAnswers = {VekMessage::mrNo, VekMessage::mrYes, VekMessage::mrYes};
    // The question names the member and day of the current cell's row, so the cell is set first;
    // row 0 of 3 March is Ann.
    screen.grdHours->setCurrentCell(0, 1);
    screen.DeleteSelected();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM LabrHours")), QStringLiteral("4"));
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_EQ(Shell.Messages[0].Text,
              QStringLiteral("Are you sure you want to delete this Staff Record?\n\nAnn\n\nTue 3 Mar 2026"));
    screen.DeleteSelected();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM LabrHours")), QStringLiteral("3"));
    // Bob is the one row left on 3 March. Deleting the day removes him, leaves the 2 rows of 2
    // March and makes the screen fall back to that day.
    screen.DeleteDay();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM LabrHours")), QStringLiteral("2"));
    EXPECT_EQ(screen.ShownDay(), Day(2026, 3, 2)) << "the latest day left";
    screen.SaveOptions();
    // The default passed is false, so a setting that was never written would fail this check.
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(2, QStringLiteral("SH_BulkAddCurr"), false));
}

// Times typed into the grid as a person types them: the digits alone read as the time box's mask reads them, a
// text that is no time is refused with a note and the cell keeps what is stored, and the screen goes on taking
// times. The rows of a bulk add belong to the open client.
TEST_F(StaffHoursForms, TypedTimesAreReadAsTheMaskReadsThemAndARefusalKeepsTheScreenWorking)
{
    TStaffHoursMain screen;
    screen.resize(900, 400);
    screen.show();
    screen.activateWindow();
    // Key events go to the focus widget, and focus needs an active window, so the test stops here
    // if the window does not become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    screen.LoadDates();
    screen.rbAllStaff->setChecked(true);
    screen.cbCopyTimes->setChecked(false);
    // The runner takes the place of the dialog's modal loop: it sets the calendar as the user
    // would and returns the result code the caller acts on. Without it the click below would have
    // no one to pick a day.
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        if (auto *form = qobject_cast<TPickDateForm2 *>(Dialog))
            form->mc->SetCalendarDate(Day(2026, 3, 2));
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(screen.btBulkAdd, Qt::LeftButton);
    // The lambda answers Accepted to whatever dialog comes up, so it is removed once the one
    // expected dialog is done.
    KeyForms::SetModalRunner(nullptr);
    ASSERT_EQ(screen.grdHours->rowCount(), 2);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT LabrID, ClientID FROM LabrHours ORDER BY LabrID")),
              (QStringList{"1|1", "2|1"}));
    // Types into a cell through its real editor: F2 opens it, Ctrl+A selects the old text so that
    // the new text replaces it, Return commits. The ASSERT inside leaves just the lambda, not the
    // test, so the callers check the outcome themselves.
    const auto type = [&](int Row, int Column, const QString &Text) {
        screen.grdHours->setFocus();
        screen.grdHours->setCurrentCell(Row, Column);
        QTest::keyClick(screen.grdHours, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != screen.grdHours);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, Text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view closes its editor from the event loop.
        QApplication::processEvents();
    };
    // Four digits without a colon are split in the middle: 0730 becomes 07:30.
    type(0, 1, QStringLiteral("0730"));
    // Every text the time cannot be read from gets the note, none empties a cell without a word.
    for (const char *typed : {"abc", "12.30", "25:00", "7:75", "12:30:00"}) {
        Shell.Messages.clear();
        type(0, 2, QLatin1String(typed));
        ASSERT_EQ(Shell.Messages.size(), 1) << typed;
        EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("'%1' is not a valid time").arg(QLatin1String(typed)));
        EXPECT_EQ(screen.grdHours->item(0, 2)->text(), QString());
    }
    Shell.Messages.clear();
    // The same cell that refused five texts must now accept a valid one.
    type(0, 2, QStringLiteral("1200"));
    type(0, 3, QStringLiteral("1230"));
    type(0, 4, QStringLiteral("16:15"));
    // With three digits the first is the hour: 745 becomes 07:45. This goes to row 1, so Bob gets
    // a start and his other times stay NULL.
    type(1, 1, QStringLiteral("745"));
    EXPECT_EQ(screen.grdHours->item(0, 1)->text(), QStringLiteral("07:30"));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT LabrID, Format(DayStartTime, 'hh:nn'), Format(BreakStartTime, 'hh:nn'), "
                                       "Format(BreakEndTime, 'hh:nn'), Format(DayEndTime, 'hh:nn') FROM LabrHours "
                                       "ORDER BY LabrID")),
              (QStringList{"1|07:30|12:00|12:30|16:15", "2|07:45|-|-|-"}));
    EXPECT_EQ(Shell.Messages.size(), 0);
    EXPECT_TRUE(Shell.TrapTexts().isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

// A row added to a filled day and given a member that sorts before the others: the day comes back sorted by name
// and the highlight goes with the new row, so the times typed next are the new member's and nobody else's.
TEST_F(StaffHoursForms, TheHighlightFollowsTheRowJustAddedThroughTheResort)
{
    ExecValues(QStringLiteral("INSERT INTO LabrList (LabrID, ClientID, LabrName, Staff, IsCurrent) VALUES "
                              "(3, 1, 'Jane', True, True)"));
    // Jane's times as fractions of a day: 0.3125 x 24 = 7.5, so 07:30, and 0.822916666666667 x 24
    // = 19.75, so 19:45.
    ExecValues(QStringLiteral("INSERT INTO LabrHours (ClientID, LabrID, TheDate, DayStartTime, DayEndTime) VALUES (1, 3, ") +
               QString::number(double(Day(2027, 1, 4))) + QStringLiteral(", 0.3125, 0.822916666666667)"));
    TStaffHoursMain screen;
    screen.resize(900, 400);
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    screen.LoadDates();
    ASSERT_EQ(screen.grdHours->rowCount(), 1);
    QTest::mouseClick(screen.btAddSingle, Qt::LeftButton);
    ASSERT_EQ(screen.grdHours->rowCount(), 2);
    // Choosing a member makes the screen rebuild its rows, and the combo box in the cell may be
    // destroyed with them. The QPointer turns null in that case, which the wait after Return tests
    // before it touches the list.
    const QPointer<QComboBox> member = qobject_cast<QComboBox *>(screen.grdHours->cellWidget(1, 0));
    ASSERT_TRUE(member && member->isVisible());
    // The new row's list opened by a click: blank, then Ann, Bob, Jane; Bob is picked in it.
    QTest::mouseClick(member, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([member] { return member->view()->isVisible(); }));
    // Steps down until Bob is highlighted. The row limit ends the loop at the last entry if the
    // name is not in the list.
    while (member->view()->currentIndex().data().toString() != QStringLiteral("Bob") &&
           member->view()->currentIndex().row() < member->count() - 1)
        QTest::keyClick(member->view(), Qt::Key_Down);
    QTest::keyClick(member->view(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([member] { return !member || !member->view()->isVisible(); }));
    // Lets the work queued by the choice finish before the grid is read again.
    QApplication::processEvents();
    ASSERT_EQ(screen.grdHours->rowCount(), 2);
    // Fetched anew from row 0, since the earlier pointer belonged to the combo box in row 1 before
    // the sort.
    auto *first = qobject_cast<QComboBox *>(screen.grdHours->cellWidget(0, 0));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->currentText(), QStringLiteral("Bob")) << "the day is sorted by name again";
    EXPECT_EQ(screen.grdHours->currentRow(), 0) << "the highlight is on Bob's row";
    // The times typed next, from the highlighted cell across to Day End.
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    screen.grdHours->setFocus();
    // Four steps right lead from the member column, 0, to day end, column 4. The row is not set by
    // the test, so the typed time lands wherever the screen left the highlight.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(screen.grdHours, Qt::Key_Right);
    QTest::keyClick(screen.grdHours, Qt::Key_F2);
    QWidget *editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != screen.grdHours);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("0700"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    // Bob (2) has the new 07:00 and no start; Jane (3) keeps 07:30 to 19:45. A highlight left on
    // the old row number would have overwritten Jane's end.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT LabrID, Format(DayStartTime, 'hh:nn'), Format(DayEndTime, 'hh:nn') "
                                       "FROM LabrHours ORDER BY LabrID")),
              (QStringList{"2|-|07:00", "3|07:30|19:45"}));
    EXPECT_TRUE(Shell.TrapTexts().isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

// The bulk-add button asks for the day first: a cancelled calendar adds nothing, OK adds the chosen day's rows.
TEST_F(StaffHoursForms, BulkAddTakesTheDayPickedAndNothingWhenCancelled)
{
    TStaffHoursMain screen;
    screen.LoadDates();
    screen.rbAllStaff->setChecked(true);
    // Collects the title of each dialog, which shows at the end that the calendar was opened for
    // the cancelled click as well as for the accepted one.
    QStringList captions;
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        captions << Dialog->windowTitle();
        return int(QDialog::Rejected);
    });
    screen.btBulkAdd->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM LabrHours")), QStringLiteral("0"));
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        captions << Dialog->windowTitle();
        auto *form = qobject_cast<TPickDateForm2 *>(Dialog);
        // An ASSERT cannot be used in a lambda that returns int, because it returns without a
        // value; hence the EXPECT followed by the null test.
        EXPECT_NE(form, nullptr);
        if (form)
            form->mc->SetCalendarDate(Day(2026, 4, 7));
        return int(QDialog::Accepted);
    });
    screen.btBulkAdd->click();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT LabrID FROM LabrHours WHERE TheDate = ") +
                        dbUtil::DateToSQL(Day(2026, 4, 7)) + QStringLiteral(" ORDER BY LabrID")),
              (QStringList{"1", "2"}));
    EXPECT_EQ(captions, (QStringList{"Select A Date", "Select A Date"}));
    EXPECT_TRUE(Shell.TrapTexts().isEmpty());
}

// Row numbers follow the name order: Bob is row 1 at the start and still row 1 after Cy O'Brien is
// added behind him.
TEST_F(StaffHoursForms, TheStaffListRefusesTakenNamesAndDeletesAfterTheQuestion)
{
    // Hours for both members on the same day, so that the deletion of one can be seen to leave the
    // other's alone.
    ExecValues(QStringLiteral("INSERT INTO LabrHours (ClientID, LabrID, TheDate) VALUES (1, 2, 46000), (1, 1, 46000)"));
    TfmStaffList list;
    ASSERT_EQ(list.grdStaff->rowCount(), 2);
    // Names are compared without regard to case, so Bob cannot become ANN while Ann exists.
    EXPECT_FALSE(list.Rename(1, QStringLiteral("ANN")));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Staff Member \"ANN\" already exists"));
    // The apostrophe has to survive the trip into SQL. The second attempt differs in case and
    // outer spaces alone and still counts as the same name.
    EXPECT_TRUE(list.AddMember(QStringLiteral("Cy O'Brien"), QStringLiteral("E3")));
    EXPECT_FALSE(list.AddMember(QStringLiteral(" cy o'brien "), QString()));
    Shell.MessageAnswers = {VekMessage::mrNo, VekMessage::mrYes};
    // The same row is tried twice: No returns false and keeps Bob, Yes returns true and removes
    // him.
    EXPECT_FALSE(list.DeleteRow(1));
    EXPECT_TRUE(list.DeleteRow(1));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT LabrName, EmployeeID, IsCurrent, Staff FROM LabrList ORDER BY LabrName")),
              (QStringList{"Ann|E1|True|True", "Cy O'Brien|E3|True|True"}));
    // Bob's hours went with him; the row left is Ann's.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT LabrID FROM LabrHours")), QStringList{"1"});
    EXPECT_TRUE(list.Changed());
    SaveShot(&list, QStringLiteral("staff-list.png"));
}

// Runs the export twice with the same file name, first over a period without hours and then over
// one that includes them, to show that an empty period leaves no file behind.
TEST_F(StaffHoursForms, ThePayrollDialogWritesThePeriodsLines)
{
    ExecValues(QStringLiteral("INSERT INTO LabrHours (ClientID, LabrID, TheDate, DayStartTime, DayEndTime) VALUES (1, 1, ") +
               QString::number(double(Day(2026, 3, 2))) + QStringLiteral(", 0.25, 0.75)"));
    TForm2 dialog;
    EXPECT_TRUE(dialog.edFileName->text().startsWith(QStringLiteral("Payroll_")));
    dialog.edFolder->setText(Dir() + QStringLiteral("/pay"));
    // The dot in the name is dropped and the extension added, so Week.1 is written as Week1.TXT.
    dialog.edFileName->setText(QStringLiteral("Week.1"));
    dialog.DatePanel->SetFromDate(Day(2026, 4, 1));
    dialog.DatePanel->SetToDate(Day(2026, 4, 30));
    EXPECT_FALSE(dialog.Export());
    EXPECT_EQ(Shell.Messages.last().Text, QStringLiteral("No data found in your date range..."));
    EXPECT_FALSE(QFile::exists(Dir() + QStringLiteral("/pay/Week1.TXT")));
    // Moving just the start is enough: the period becomes 1 March to 30 April and takes in Ann's
    // day, 2 March.
    dialog.DatePanel->SetFromDate(Day(2026, 3, 1));
    EXPECT_TRUE(dialog.Export());
    QFile f(Dir() + QStringLiteral("/pay/Week1.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The fields are employee ID, date as day/month/year, start, break start, break end, end and
    // hours. From 0.25 to 0.75 is 06:00 to 18:00, which gives 12.00; the missing break leaves two
    // empty fields. The line ends in CR LF.
    EXPECT_EQ(f.readAll(), QByteArray("E1,02/03/2026,06:00,,,18:00,12.00\r\n"));
    // The folder used for an export is remembered in the settings.
    EXPECT_EQ(ConfigFiler::GetConfigString(2, QStringLiteral("ExportDir"), QString()), Dir() + QStringLiteral("/pay"));
    SaveShot(&dialog, QStringLiteral("payroll.png"));
}

// The period chosen on the dialog as a person does, by typing its two dates: the lines of each day in it are
// written, and hours of a member the payroll cannot name (no employee ID) are named in the note.
TEST_F(StaffHoursForms, ThePayrollPeriodIsTypedOnTheDialogAndItsHoursAreWritten)
{
    ExecValues(QStringLiteral("INSERT INTO LabrList (LabrID, ClientID, LabrName, Staff, IsCurrent) VALUES "
                              "(3, 1, 'Jane', True, True)"));
    // Ann works on 1, 4 and 5 January and Jane on 1 January, each from 07:30 (0.3125) to 16:30
    // (0.6875). Ann's 5 January lies just past the period typed below.
    for (const auto &[member, day] : QList<std::pair<int, int>>{{1, 1}, {1, 4}, {3, 1}, {1, 5}})
        ExecValues(QStringLiteral("INSERT INTO LabrHours (ClientID, LabrID, TheDate, DayStartTime, DayEndTime) "
                                  "VALUES (1, %1, %2, 0.3125, 0.6875)")
                       .arg(member)
                       .arg(double(Day(2027, 1, day))));
    TForm2 dialog;
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // The range's boxes are shown inside the dialog, with room for them.
    for (QWidget *box : {static_cast<QWidget *>(dialog.DatePanel->edFromDate),
                         static_cast<QWidget *>(dialog.DatePanel->edToDate)}) {
        ASSERT_TRUE(box->isVisible());
        const QRect at(box->mapTo(&dialog, QPoint(0, 0)), box->size());
        EXPECT_TRUE(dialog.rect().contains(at)) << box->objectName().toStdString();
        EXPECT_FALSE(box->visibleRegion().isEmpty()) << box->objectName().toStdString();
    }
    // Fills a box by click and keyboard. The text goes to the focus widget rather than to Box,
    // because the click may put the focus on an editor inside it. Tab moves on, so the entry is
    // finished as when a user leaves the box.
    const auto type = [](QWidget *Box, const QString &Text) {
        QTest::mouseClick(Box, Qt::LeftButton);
        QTest::keyClick(Box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), Text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    };
    type(dialog.edFolder, Dir() + QStringLiteral("/pay"));
    type(dialog.edFileName, QStringLiteral("Jan"));
    type(dialog.DatePanel->edFromDate, QStringLiteral("01/01/2027"));
    type(dialog.DatePanel->edToDate, QStringLiteral("04/01/2027"));
    QTest::mouseClick(dialog.btOK(), Qt::LeftButton);
    QFile f(Dir() + QStringLiteral("/pay/Jan.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Both ends of the period count: 1 and 4 January are written, 5 January is not. Jane has no
    // employee ID, so she gets no line and is named in the message instead. 16:30 less 07:30 is
    // 9.00 hours.
    EXPECT_EQ(f.readAll(), QByteArray("E1,01/01/2027,07:30,,,16:30,9.00\r\nE1,04/01/2027,07:30,,,16:30,9.00\r\n"));
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_EQ(Shell.Messages.last().Text, QStringLiteral("Created file ") + Dir() +
                                              QStringLiteral("/pay/Jan.TXT\n\nNo Employee ID on the Staff List for: Jane"));
}

// Uses two dialogs on the same main contact: the first makes a change and takes it back, the
// second makes a real one. The names contain single and double quotes so that lists, search and
// SQL have to cope with them.
TEST_F(StaffHoursForms, AlternatesAskOnlyOnARealChange)
{
    // Contact 2 already points to contact 1 through MainSupplierID and so starts in the selected
    // list. Contacts 2 and 3 are both agents.
    ExecValues(QStringLiteral("INSERT INTO InvSuppliers (SupplierID, ClientID, Supplier, IsCurrent, RequiresValidation, "
                              "MainSupplierID, Is_Agent) VALUES (1, 1, 'Main', True, False, NULL, False), (2, 1, 'Alt "
                              "''one''', True, False, 1, True), (3, 1, 'Free \"two\"', True, False, NULL, True)"));
    TfrmSupplierAssociates dialog(1, QStringLiteral("Main"));
    ASSERT_EQ(dialog.lbSelectedList->count(), 1);
    EXPECT_EQ(dialog.lbAvailableList->count(), 2) << "Main and Free \"two\"";
    // Entry 6 of the filter is agents. Contact 2 passes it, so it shows up in the available list
    // once excluded; otherwise value(0) below would give a null item.
    dialog.cbFilter->setCurrentIndex(6);
    EXPECT_EQ(dialog.lbAvailable->text(), QStringLiteral("&Available Contacts (Filtered  by Agents)"));
    // Out and back in: no change, no question.
    dialog.lbSelectedList->item(0)->setSelected(true);
    dialog.btExclude->click();
    dialog.lbAvailableList->findItems(QStringLiteral("Alt 'one'"), Qt::MatchExactly).value(0)->setSelected(true);
    dialog.btInclude->click();
    // The close check goes by the resulting selection, not by whether buttons were pressed.
    EXPECT_TRUE(dialog.CloseAsked());
    EXPECT_TRUE(Shell.Messages.isEmpty());
    SaveShot(&dialog, QStringLiteral("alternates.png"));
    TfrmSupplierAssociates again(1, QStringLiteral("Main"));
    // Lower case and an open double quote, to show that the search ignores case and takes the
    // quote as an ordinary character.
    again.edSearch->setText(QStringLiteral("free \""));
    again.FillAvailable();
    ASSERT_EQ(again.lbAvailableList->count(), 1);
    again.lbAvailableList->item(0)->setSelected(true);
    // A release without a press is enough, as the list reacts when the key comes up.
    QTest::keyRelease(again.lbAvailableList, Qt::Key_Space);
    ASSERT_EQ(again.lbSelectedList->count(), 2) << "the space bar includes";
    // Cancel makes CloseAsked return false and keeps the dialog open with its change pending; Yes
    // on the second try saves it and lets it close.
    Shell.MessageAnswers = {VekMessage::mrCancel, VekMessage::mrYes};
    EXPECT_FALSE(again.CloseAsked());
    EXPECT_EQ(Shell.Messages.last().Text, QStringLiteral("Do you want to save changes?"));
    EXPECT_TRUE(again.CloseAsked());
    EXPECT_TRUE(again.Saved());
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT SupplierID, MainSupplierID FROM InvSuppliers ORDER BY SupplierID")),
              (QStringList{"1|-", "2|1", "3|1"}));
}

// Works the calculator from an empty machine list to the stored rates. An amount and its
// percentage of the price form a pair, and the form recalculates one side when the other or the
// price changes.
TEST_F(StaffHoursForms, TheCalculatorKeepsPairsAndWritesTheRunningRate)
{
    {
        // The business-unit box shows only while no machine is selected.
        TfrmMachines none;
        none.FillOutline();
        none.SelectMachine(-999);
        // The form is never shown, so isVisible would be false in any case; isHidden tells whether
        // the box itself was hidden.
        EXPECT_FALSE(none.cbUpdateBUCosts->isHidden());
    }
    // Tractor is the machine under test, with figures chosen for round results. Old ute is not
    // current and carries a cost of 7 that must come through untouched.
    ExecValues(QStringLiteral("INSERT INTO WorkList (ClientID, MethodID, Method, Manual, IsCurrent, WorkCostType, "
                              "FuelCostType, DefaultHaHr, WorkCost, Fuel, Price, SaleValue, Life, Useage, Units, FuelPrice, "
                              "FuelCons, nRepairs) VALUES (1, 5, 'Tractor', False, True, 'A', 'T', 2, 1, 1, 100000, "
                              "20000, 10, 500, 'T', 2, 2, 3000), (1, 6, 'Old ute', False, False, 'T', 'T', 0, 7, 7, 0, "
                              "0, 0, 0, 'D', 0, 0, 0)"));
    ConfigFiler::SetConfigBoolean(2, QStringLiteral("MCCMachCosts"), true);
    ConfigFiler::SetConfigInteger(2, QStringLiteral("MCCMachCostingType"), 1);
    TfrmMachines form;
    // Old ute is not current and would otherwise be left out of the list.
    form.cbHideNonCurrent->setChecked(false);
    form.FillOutline();
    // With machines in the list, an ID that matches none of them leads to the first entry. By name
    // that is Old ute, method 6.
    form.SelectMachine(-999);
    ASSERT_EQ(form.olMachines->topLevelItemCount(), 2);
    EXPECT_EQ(form.olMachines->topLevelItem(0)->foreground(0).color(), QColor(Qt::darkGray)) << "Old ute";
    EXPECT_EQ(form.MethodID(), 6);
    form.SelectMachine(5);
    EXPECT_TRUE(form.cbUpdateBUCosts->isHidden());
    EXPECT_EQ(form.lbTitle->text(), QStringLiteral("Tractor"));
    // Price less sale value, spread over the life: (100000 - 20000) / 10 = 8000 a year.
    EXPECT_EQ(form.Result("nDepreciation")->text(), QStringLiteral("8,000.00"));
    // 500 a year typed for insurance at a price of 100000 is 0.5 %; the price halved keeps the amount.
    form.Spin("nInsurance")->setValue(500);
    EXPECT_DOUBLE_EQ(form.Spin("Insurance")->value(), 0.5);
    // The typed amount of 500 leads, so the percentage gives way: 500 of 50000 is 1 %.
    form.Spin("Price")->setValue(50000);
    EXPECT_DOUBLE_EQ(form.Spin("nInsurance")->value(), 500);
    EXPECT_DOUBLE_EQ(form.Spin("Insurance")->value(), 1);
    SaveShot(&form, QStringLiteral("calculator.png"));
    form.CloseCalculator();
    // Variable costs 5000 (fuel 2000, repairs 3000) over 500 hours less fuel: 6 an hour, 3 a hectare at 2 ha/h.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Price, nInsurance, Insurance, WorkCost, Fuel FROM WorkList WHERE MethodID = 5")),
              QStringList{"50000|500|1|3|1"});
    // Old ute was selected for a while but not edited, and its stored cost is still 7.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT WorkCost FROM WorkList WHERE MethodID = 6")), QStringLiteral("7"));
    EXPECT_EQ(ConfigFiler::GetConfigInteger(2, QStringLiteral("MCCMachCostingType"), 0), 1);
}

// The machine report reads the fuel price as cents and the lubricants as a percentage; without annual usage its
// per-unit lines print 0, not an infinite rate.
TEST_F(StaffHoursForms, TheMachineReportPrintsItsOwnFigures)
{
    // Takes the place of the report preview and keeps the title, the number of reports and the
    // printed values by label name.
    auto recorder = std::make_shared<TNamedRecorder>();
    recorder->Shot = QStringLiteral("machine-report.png");
    QRPreview::RegisterPreviewHandler(recorder);
    // Header uses 500 x 2 x 2 = 2000 cents of fuel, which prints as 20.00; 0.1 % of that for
    // lubricants is .02. Idle has no usage, and its repairs are 10 % of 1000, so 100.00.
    ExecValues(QStringLiteral("INSERT INTO WorkList (ClientID, MethodID, Method, Manual, Price, Useage, Units, FuelPrice, "
                              "FuelCons, OilGrease, Repairs) VALUES (1, 5, 'Header \"big\"', False, 100000, 500, 'T', 2, "
                              "2, 0.1, 2), (1, 6, 'Idle', False, 1000, 0, 'T', 0, 0, 0, 10)"));
    QTemporaryDir pdfDir;
    ASSERT_TRUE(pdfDir.isValid());
    recorder->PdfFile = pdfDir.filePath(QStringLiteral("machine.pdf"));
    MachineReport::ShowMachineDetailsReport(5);
    ASSERT_EQ(recorder->Calls, 1);
    // The printed page as the PDF holds it, against its control image (fonts may move a few pixels).
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(recorder->PdfFile, 1, 72),
                                           QStringLiteral("machine-report.png"), 0.01));
    recorder->PdfFile.clear();
    EXPECT_EQ(recorder->Title, QStringLiteral("Machine Details and Costs Report - Header \"big\""));
    // The currency sign is read from the format settings, so the expected texts hold whatever sign
    // is set.
    const QString dollar = SysUtils::FormatSettings().CurrencyString;
    EXPECT_EQ(recorder->ByName.value(QStringLiteral("valnFuelCost")), QStringList{dollar + QStringLiteral("20.00")});
    EXPECT_EQ(recorder->ByName.value(QStringLiteral("valnLubeCosts")), QStringList{dollar + QStringLiteral(".02")});
    EXPECT_EQ(recorder->ByName.value(QStringLiteral("afterUseage")), QStringList{QStringLiteral("Hours")});
    MachineReport::ShowMachineDetailsReport(6);
    EXPECT_EQ(recorder->ByName.value(QStringLiteral("valnVCLessFuelPerUnit")), QStringList{dollar + QStringLiteral(".00")});
    EXPECT_EQ(recorder->ByName.value(QStringLiteral("valnVCLessFuel")), QStringList{dollar + QStringLiteral("100.00")});
    // In imperial units the words after the figures follow: gallons, and acres for a machine costed by area.
    const bool metric = Units::UseMetricUnits;
    Units::UseMetricUnits = false;
    ExecValues(QStringLiteral("UPDATE WorkList SET Units = 'A' WHERE MethodID = 5"));
    MachineReport::ShowMachineDetailsReport(5);
    Units::UseMetricUnits = metric;
    EXPECT_EQ(recorder->ByName.value(QStringLiteral("afterFuelPrice")), QStringList{QStringLiteral("cents per Gallon")});
    EXPECT_EQ(recorder->ByName.value(QStringLiteral("afterFuelCons")), QStringList{QStringLiteral("Gallons per Acre")});
    EXPECT_EQ(recorder->ByName.value(QStringLiteral("afternFuelCon")), QStringList{QStringLiteral("Gallons")});
    MachineReport::ShowMachineDetailsReport(99);
    // The three calls are Header, Idle and Header again; the unknown machine 99 adds none.
    EXPECT_EQ(recorder->Calls, 3) << "no machine, no report";
    // The handler is registered globally and the fixture's TearDown does not reset it, so the test
    // takes it out itself.
    QRPreview::RegisterPreviewHandler(nullptr);
}

} // namespace
