// The general-purpose diary: notes kept under the day they were typed for, the day marks, readings and reminders
// with their lists, the navigator and the month controls.
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovglob/GlobalTools.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/reports/forms/DateRangeDlg.h"
#include "vek/shell/GPDiary.h"
#include "lib/ovcont/DatePanel.h"
#include "vek/shell/GPDiaryReportForms.h"
#include "vek/base/widgets/KeyForms.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QTest>
#include <QComboBox>
#include <QSplitter>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Gives the tests a database, a settings store, a main window for the diary to dock in and
// permission to write. The diary form is a single object behind GPDiary::DiaryForm() that outlives
// one call to Open, so TearDown frees it; a form left over would bring its last shown day into the
// next test.
class GPDiaryTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        Global::SetMainForm(&Main);
        // The diary asks this registry entry whether notes and lists may be changed. A test that
        // wants a read-only diary puts another function here and opens the diary again.
        Registry::Entry<GPDiary::TWritePermission>() = [] { return true; };
    }
    void TearDown() override
    {
        // The form goes first, while the main window, the settings store and the database it works
        // with are still in place. The later steps take these away in the reverse order of SetUp.
        GPDiary::FreeDiaryForm();
        Registry::Entry<GPDiary::TWritePermission>() = nullptr;
        Global::SetMainForm(nullptr);
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
    // Global keeps just the address of this window, which is why TearDown clears it before the
    // fixture and its member are destroyed.
    QMainWindow Main;
    // The date counts when the form is newly made. If the form still exists, it comes back on the
    // day it showed last, whatever date is passed here, so a caller that needs a given day frees
    // the form first.
    TGPDiaryForm *Open(int Year, int Month, int Day)
    {
        GPDiary::ShowGPDiaryAtDate(SysUtils::EncodeDate(Year, Month, Day));
        return GPDiary::DiaryForm();
    }
    // Shows the diary's window and clicks "Add Reminder for this day" as a person does.
    void ClickAddReminder(TGPDiaryForm *Diary)
    {
        Main.show();
        Main.activateWindow();
        // Key presses are later sent to the widget with the focus, and there is none until the
        // window is active. A failed assertion here returns from this helper alone, so callers
        // wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Main));
        QPushButton *add = nullptr;
        // The form is given no accessor for this button here, so it is found by its caption. A
        // changed caption leaves add null and stops at the assertion below.
        for (QPushButton *b : Diary->MainPanel()->findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("Add Reminder for this day"))
                add = b;
        ASSERT_TRUE(add);
        QTest::mouseClick(add, Qt::LeftButton);
    }
    // Reads the notes back from the table, not from the form, so a match proves that they were
    // stored. Rows come in date order as day/month=text joined by commas, without the year: a note
    // for 4 May 2023 reads "4/5=Sprayed the fence line", and an empty table gives an empty string.
    QString Notes()
    {
        TovQuery q;
        q.SetDatabaseName(QStringLiteral("VekLocal"));
        q.SetSQL(QStringLiteral("SELECT TheDate, Jotting FROM Jottings ORDER BY TheDate"));
        q.Open();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next())
            rows << SysUtils::FormatDateTime(QStringLiteral("d/m"), q.Field(0)->AsDateTime()) + QLatin1Char('=') +
                        q.Field(1)->AsString();
        return rows.join(QLatin1Char(','));
    }
};

} // namespace

TEST_F(GPDiaryTest, ANoteIsSavedUnderTheDayItWasTypedFor)
{
    // The answer given to the save question and what the table should then hold. Cancel is
    // expected to end like No: nothing is stored and the diary still leaves the day.
    struct {
        const char *what;
        QList<int> answers;
        const char *notes;
    } cases[] = {
        {"Yes", {VekMessage::mrYes}, "4/5=Sprayed the fence line"},
        {"No", {VekMessage::mrNo}, ""},
        {"Cancel", {VekMessage::mrCancel}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The table and the message list are emptied for each case, so that the count of one
        // message and the notes read below belong to this answer alone.
        Exec(QStringLiteral("DELETE FROM Jottings"));
        Shell.Messages.clear();
        Shell.MessageAnswers = c.answers;
        TGPDiaryForm *diary = Open(2023, 5, 4);
        // Text set from code counts as an edit, which the enabled Save button confirms. Without
        // that the move below would have nothing to ask about.
        diary->Note()->setPlainText(QStringLiteral("Sprayed the fence line"));
        EXPECT_TRUE(diary->btnSave()->isEnabled());
        // Leaving the 4th for the 9th is what raises the save question. The note must go to the
        // day being left, not to the day just chosen.
        diary->SetCalendarDate(QDate(2023, 5, 9));
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("General Purpose Diary"));
        EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Save Diary Notes?..."));
        EXPECT_TRUE(Shell.Messages[0].Text.startsWith(
            QStringLiteral("Do you wish to save the changes made do your Diary notes ?\n\n for ")));
        // The layout of the date in the question is left open; the test asks for no more than that
        // the year is in it.
        EXPECT_TRUE(Shell.Messages[0].Text.contains(QStringLiteral("2023"))) << Shell.Messages[0].Text.toStdString();
        EXPECT_EQ(Notes(), QLatin1String(c.notes));
        // The new day shows its own (empty) note, not the one typed.
        EXPECT_EQ(diary->Note()->toPlainText(), QString());
        EXPECT_FALSE(diary->NoteEditing());
        // Both days lie in May, so the month's marks still cover the 4th after the move. The mark
        // must agree with the table: set after Yes, clear after No and Cancel.
        EXPECT_EQ(diary->MonthData().value(QDate(2023, 5, 4)).HasJottings, c.answers[0] == VekMessage::mrYes);
        // Without this the next case's Open would return the same form, still on 9 May, and its
        // note would be typed for the wrong day.
        GPDiary::FreeDiaryForm();
    }
}

TEST_F(GPDiaryTest, SavingAnEmptyNoteDeletesItAndTheMarksFollowTheDay)
{
    // Date literals between # signs have the month first, so #6/10/2024# is 10 June, as the
    // reminders title and the "10/6" from Notes() confirm.
    Exec(QStringLiteral("INSERT INTO Jottings (TheDate, Jotting, ClientID) VALUES (#6/10/2024#, 'Old note', 1)"));
    Exec(QStringLiteral("INSERT INTO RemindersSet (Reminder, TheDate, ClientID) VALUES ('Vet', #6/10/2024#, 1)"));
    Exec(QStringLiteral("INSERT INTO NumericData (DataType, DataValue, TheDate, ClientID) VALUES ('Rain', 4, "
                        "#6/10/2024#, 1)"));
    TGPDiaryForm *diary = Open(2024, 6, 10);
    EXPECT_EQ(diary->Note()->toPlainText(), QStringLiteral("Old note"));
    // This is a copy of the day's marks. It does not follow later changes, so it is fetched again
    // after the note is deleted.
    TMonthData marks = diary->MonthData().value(QDate(2024, 6, 10));
    EXPECT_TRUE(marks.HasJottings && marks.HasReminders && marks.HasNumerics);
    EXPECT_EQ(diary->RemindersTitle()->text(), QStringLiteral("Reminders for Monday 10th. June 2024"));
    EXPECT_EQ(diary->NumericData()->RecordCount(), 1);
    EXPECT_EQ(diary->RemindersSet()->RecordCount(), 1);

    // Alt+S in the note saves it as the button does, without a question.
    diary->Note()->setPlainText(QStringLiteral("Newer note"));
    // The event is handed straight to the note and handled before sendEvent returns, so the window
    // needs neither to be shown nor to have the focus.
    QKeyEvent altS(QEvent::KeyPress, Qt::Key_S, Qt::AltModifier);
    QApplication::sendEvent(diary->Note(), &altS);
    EXPECT_EQ(Notes(), QStringLiteral("10/6=Newer note"));
    EXPECT_FALSE(diary->btnSave()->isEnabled());

    // Saving an empty text must remove the row. A row kept with an empty jotting would show in
    // Notes() as "10/6=" and not as an empty string.
    diary->Note()->clear();
    diary->btnSave()->click();
    // Covers both saves above: neither the key nor the button may ask anything.
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_EQ(Notes(), QString());
    marks = diary->MonthData().value(QDate(2024, 6, 10));
    EXPECT_FALSE(marks.HasJottings);
    // Deleting the note clears its own mark and leaves those of the reminder and the reading,
    // whose rows are still there for the day.
    EXPECT_TRUE(marks.HasReminders && marks.HasNumerics);
}

TEST_F(GPDiaryTest, ReadingsAndRemindersNeedANameAndGrowTheirLists)
{
    Exec(QStringLiteral("INSERT INTO RemTags (ReminderTag) VALUES ('Vet')"));
    TGPDiaryForm *diary = Open(2024, 7, 2);
    // An empty name is refused without a row being made, which the count of 0 below proves.
    diary->AddReminder(QString());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM RemindersSet")), QStringLiteral("0"));
    diary->AddReminder(QStringLiteral("Vet"));
    diary->AddReminder(QStringLiteral("Shear"));
    diary->AddNumeric(QStringLiteral("Tank"), 80);
    // "Vet" was in the list already and is not added twice, while "Shear" is new and goes to the
    // end. The tag for readings starts from an empty table and gets "Tank" in the same way.
    EXPECT_EQ(diary->ReminderTags(), QStringList({"Vet", "Shear"}));
    EXPECT_EQ(diary->NumericTags(), QStringList{QStringLiteral("Tank")});
    // Both new reminders must carry a MergeJobNo above zero as well as the day shown, so the count
    // is 2 only if both values were filled in.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM RemindersSet WHERE TheDate = #7/2/2024# AND MergeJobNo > 0")),
              QStringLiteral("2"));
    const TMonthData marks = diary->MonthData().value(QDate(2024, 7, 2));
    EXPECT_TRUE(marks.HasReminders && marks.HasNumerics);
    EXPECT_FALSE(marks.HasJottings);
    // Two reminders exist and three deletions follow, so that the last one meets an empty day.
    diary->DeleteReminderClick();
    diary->DeleteReminderClick();
    diary->DeleteReminderClick(); // an empty day refuses quietly
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM RemindersSet")), QStringLiteral("0"));
    EXPECT_FALSE(diary->MonthData().value(QDate(2024, 7, 2)).HasReminders);
}

// A reminder typed for a day and left by choosing another day stays on the day it was added for.
TEST_F(GPDiaryTest, AReminderLeftByChoosingAnotherDayStaysOnItsDay)
{
    Exec(QStringLiteral("INSERT INTO RemTags (ReminderTag) VALUES ('Vet')"));
    TGPDiaryForm *diary = Open(2027, 1, 8);
    // The click opens a new reminder row and leaves the focus in the grid. The keys below depend
    // on it, so a failure in the helper must end the test here.
    ASSERT_NO_FATAL_FAILURE(ClickAddReminder(diary));
    // Each key goes where the focus is, as typing does: the first opens the cell's editor.
    for (const QChar c : QStringLiteral("Vet")) {
        // The focus is looked up again for each key because the first one opens an editor that
        // takes the focus from the grid. A null widget cannot be sent a key, hence the assertion.
        ASSERT_TRUE(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    // The week after, chosen on the calendar with the keyboard.
    auto *days = diary->Calendar()->findChild<QAbstractItemView *>();
    ASSERT_TRUE(days);
    // Taking the focus leaves the cell with "Vet" typed but not confirmed. The Down key then moves
    // the calendar by one row, a week, from 8 to 15 January.
    days->setFocus();
    QTest::keyClick(days, Qt::Key_Down);
    EXPECT_EQ(diary->Calendar()->selectedDate(), QDate(2027, 1, 15));
    // The count over the whole table and the count for the 8th are both 1, so the reminder was
    // stored once and no second row went to the 15th.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM RemindersSet")), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM RemindersSet WHERE TheDate = #1/8/2027# AND Reminder = "
                                    "'Vet'")),
              QStringLiteral("1"));
    EXPECT_TRUE(diary->MonthData().value(QDate(2027, 1, 8)).HasReminders);
    EXPECT_FALSE(diary->MonthData().value(QDate(2027, 1, 15)).HasReminders);
    // The list on the form has moved on to the 15th, which has no reminders.
    EXPECT_EQ(diary->RemindersSet()->RecordCount(), 0);
}

TEST_F(GPDiaryTest, NavigatorAndMonthControlsMoveTheCalendar)
{
    // Three days with notes give the navigator its stops. The dates are again month first: 5
    // January, 20 March and 22 March.
    for (const char *day : {"#1/5/2024#", "#3/20/2024#", "#3/22/2024#"})
        Exec(QStringLiteral("INSERT INTO Jottings (TheDate, Jotting, ClientID) VALUES (%1, 'x', 1)").arg(QLatin1String(day)));
    TGPDiaryForm *diary = Open(2024, 1, 31);
    // Choosing February from 31 January cannot keep the day, so it drops to the 29th, the last day
    // of that month in the leap year 2024.
    diary->MonthChosen(2);
    EXPECT_EQ(diary->Calendar()->selectedDate(), QDate(2024, 2, 29));
    // The next stop is the next day that has data, not the next day of the calendar: from 29
    // February it jumps to 20 March.
    diary->Navigate(TGPDiaryForm::nbNext);
    EXPECT_EQ(diary->Calendar()->selectedDate(), QDate(2024, 3, 20));
    diary->Navigate(TGPDiaryForm::nbNext);
    EXPECT_EQ(diary->Calendar()->selectedDate(), QDate(2024, 3, 22));
    // There is nothing after 22 March, so the calendar stays where it is.
    diary->Navigate(TGPDiaryForm::nbNext);
    EXPECT_EQ(diary->Calendar()->selectedDate(), QDate(2024, 3, 22));
    diary->Navigate(TGPDiaryForm::nbFirst);
    EXPECT_EQ(diary->Calendar()->selectedDate(), QDate(2024, 1, 5));
    EXPECT_EQ(SysUtils::DateTimeToQDate(diary->CurrentDay), QDate(2024, 1, 5));
    // Opened again, the diary shows the day it showed last.
    Open(2030, 1, 1);
    // The date passed to Open just above is not used because the form still exists. It keeps 5
    // January, where the navigator left it.
    EXPECT_EQ(GPDiary::DiaryForm()->Calendar()->selectedDate(), QDate(2024, 1, 5));
}

TEST_F(GPDiaryTest, LineBreaksAreRemovedAndWithoutWritePermissionNothingCanBeChanged)
{
    Exec(QStringLiteral("INSERT INTO Jottings (TheDate, Jotting, ClientID) VALUES (#8/1/2024#, 'two\r\nlines', 1)"));
    TGPDiaryForm *diary = Open(2024, 8, 1);
    // Answers the question that comes before the change. It is the first message; "Process
    // Complete" is the second.
    Shell.MessageAnswers = {VekMessage::mrYes};
    diary->RemoveAllLineBreaks();
    // The pair of carriage return and line feed becomes one space, so the two words neither run
    // together nor stand two spaces apart.
    EXPECT_EQ(Notes(), QStringLiteral("1/8=two lines"));
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[1].Text, QStringLiteral("Process Complete"));
    EXPECT_EQ(diary->windowTitle(), QStringLiteral("General Purpose Diary"));

    // The permission changes while the form exists. Opening the diary again applies it to that
    // same form, so the pointer held in diary stays good for the checks below.
    Registry::Entry<GPDiary::TWritePermission>() = [] { return false; };
    Open(2024, 8, 1);
    EXPECT_FALSE(diary->Note()->isEnabled());
    EXPECT_FALSE(diary->btnLists()->isEnabled());
    EXPECT_FALSE(diary->NumericGrid()->isEnabled());
    // The calendar remains enabled, so days can still be looked at when nothing may be changed.
    EXPECT_TRUE(diary->Calendar()->isEnabled());
}

TEST_F(GPDiaryTest, MonthAndYearControlsKeepTheDayWithinTheMonth)
{
    // Each case uses one of the three controls and leaves the others at 0. The field month is
    // counted from 1, so 2 is February, while years and months are numbers of steps with a sign.
    struct {
        QDate from;
        int years, months, month;
        QDate to;
    } cases[] = {
        {QDate(2024, 2, 29), 1, 0, 0, QDate(2025, 2, 28)},
        // Each step lowers the day where it must, so four steps back from 29 February stay on the 28th.
        {QDate(2024, 2, 29), -4, 0, 0, QDate(2020, 2, 28)},
        {QDate(2024, 1, 31), 0, 1, 0, QDate(2024, 2, 29)},
        {QDate(2024, 3, 31), 0, -1, 0, QDate(2024, 2, 29)},
        {QDate(2024, 12, 15), 0, 1, 0, QDate(2025, 1, 15)},
        {QDate(2023, 1, 31), 0, 0, 2, QDate(2023, 2, 28)},
    };
    TGPDiaryForm *diary = Open(2024, 1, 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString());
        // Also puts the month box on the starting month. The choice further down is therefore a
        // real change of index, without which the box would send no signal.
        diary->SetCalendarDate(c.from);
        // Years go one step at a time because the day is lowered at each step. From 29 February
        // 2024 the first step back gives 28 February 2023, and the 29th does not come back on
        // reaching 2020.
        for (int i = 0; i < std::abs(c.years); ++i)
            diary->YearStep(c.years > 0 ? 1 : -1);
        if (c.months)
            diary->MonthStep(c.months);
        if (c.month)
            diary->MonthBox()->setCurrentIndex(c.month - 1);
        EXPECT_EQ(diary->Calendar()->selectedDate(), c.to);
        EXPECT_EQ(SysUtils::DateTimeToQDate(diary->CurrentDay), c.to);
        // The tool bar follows the calendar.
        EXPECT_EQ(diary->YearLabel()->text(), QString::number(c.to.year()));
        EXPECT_EQ(diary->MonthBox()->currentIndex(), c.to.month() - 1);
    }
}

TEST_F(GPDiaryTest, LayoutIsKeptPerUserAndRestoredWithDefaultsFromTheWindow)
{
    // The default sizes are fractions of the window, so it gets a fixed size, is shown and has its
    // events processed before anything is measured.
    Main.resize(1000, 700);
    TGPDiaryForm *diary = Open(2024, 5, 1);
    Main.show();
    QApplication::processEvents();
    // Makes sure that the panes were really laid out, so that the thirds and halves below are
    // taken from a height worth dividing.
    ASSERT_GT(diary->SplitterLeft()->height(), 300);
    // Nothing stored: a third of the width for the left side, a third of its height for the calendar, half the
    // right side for the note.
    diary->RestoreLayout();
    // The handle takes its share before the rest is divided. With a panel 1000 wide and a handle
    // of 5, the left side would be 995 / 3 - 4 = 327; the tolerance of 2 allows for rounding.
    const int handle = diary->SplitterMain()->handleWidth();
    EXPECT_NEAR(diary->SplitterMain()->sizes()[0], (diary->MainPanel()->width() - handle) / 3 - 4, 2);
    EXPECT_NEAR(diary->SplitterLeft()->sizes()[0], (diary->SplitterLeft()->height() - handle) / 3, 2);
    EXPECT_NEAR(diary->SplitterRight()->sizes()[1], (diary->SplitterRight()->height() - handle) / 2, 2);
    EXPECT_GT(diary->ReminderWidth(), 0);
    EXPECT_GT(diary->DataTypeWidth(), diary->DataValueWidth());
    EXPECT_EQ(diary->NumericData()->FieldByName(QStringLiteral("DataType"))->DisplayWidth(), diary->DataTypeWidth());
    // Saves a picture of the diary when the environment names a folder for it. Without the
    // variable the test does nothing here.
    if (qEnvironmentVariableIsSet("VEK_SHOT_DIR"))
        Main.grab().save(qEnvironmentVariable("VEK_SHOT_DIR") + QStringLiteral("/gpdiary.png"));

    // Stored values win; a size below the minimum is raised to it.
    const QString key = QStringLiteral("Form.GPDiaryForm.");
    // Settings are stored by user under the form's name, the control and the property. 350 is
    // expected back unchanged, while the calendar height of 5 is raised to MinPaneSize.
    ConfigFiler::SetConfigInteger(2, key + QStringLiteral("paLeftSide.Width"), 350);
    ConfigFiler::SetConfigInteger(2, key + QStringLiteral("Calendar.Height"), 5);
    ConfigFiler::SetConfigInteger(2, key + QStringLiteral("Reminders.Reminder.DisplayWidth"), 17);
    diary->RestoreLayout();
    EXPECT_EQ(diary->SplitterMain()->sizes()[0], 350);
    EXPECT_EQ(diary->SplitterLeft()->sizes()[0], TGPDiaryForm::MinPaneSize);
    EXPECT_EQ(diary->RemindersSet()->FieldByName(QStringLiteral("Reminder"))->DisplayWidth(), 17);

    // Hiding the diary writes the six values back and closes its tables.
    diary->SplitterMain()->setSizes({280, diary->SplitterMain()->width() - 280 - handle});
    // Leaves a note unsaved, so that hiding the diary also has to ask about it and store it before
    // the tables close.
    diary->Note()->setPlainText(QStringLiteral("typed"));
    Shell.MessageAnswers = {VekMessage::mrYes};
    // Taking the panel out of the main window is what hides the diary. The form itself lives on,
    // which lets the test look at its closed tables and emptied marks afterwards.
    Global::SetMainPanel(nullptr);
    EXPECT_EQ(ConfigFiler::GetConfigInteger(2, key + QStringLiteral("paLeftSide.Width"), 0), 280);
    // The stored 17 went into the field's display width on loading and must come back the same
    // when the layout is written.
    EXPECT_EQ(ConfigFiler::GetConfigInteger(2, key + QStringLiteral("Reminders.Reminder.DisplayWidth"), 0), 17);
    EXPECT_FALSE(diary->NumericData()->Active());
    EXPECT_EQ(Notes(), QStringLiteral("1/5=typed"));
    EXPECT_TRUE(diary->MonthData().isEmpty());
}

TEST_F(GPDiaryTest, CalendarHeadingTakesTheSchemeGridTitleColourAndCloseUndocks)
{
    // Comes before the first use of ovGlobal, and DoneUnit ends it once the colours have been
    // checked.
    GlobalTools::InitUnit();
    ovGlobal->DBGridStyle.Title.Color = TColor(0x0000FF); // red in the platform's BGR order
    TGPDiaryForm *diary = Open(2024, 5, 1);
    EXPECT_EQ(diary->CalendarFixedColor(), QColor(255, 0, 0));
    ovGlobal->DBGridStyle.Title.Color = TColor(0xFF0000);
    // The style has changed under an open form, and this call makes the form read it again.
    // 0xFF0000 has its high byte in the blue place, so blue is expected both from the form and in
    // the calendar's header format.
    diary->ApplyCalendarColour();
    EXPECT_EQ(diary->CalendarFixedColor(), QColor(0, 0, 255));
    EXPECT_EQ(diary->Calendar()->headerTextFormat().background().color(), QColor(0, 0, 255));
    GlobalTools::DoneUnit();

    // While the diary is docked, its panel is the main panel. Close takes it out and leaves none,
    // and the form is still there for TearDown to free.
    EXPECT_EQ(Global::MainPanel(), diary->MainPanel());
    diary->btnClose()->click();
    EXPECT_EQ(Global::MainPanel(), nullptr);
}

TEST_F(GPDiaryTest, ReportsMenuSavesThePendingNoteAndPrintsNotesOfAPeriod)
{
    TGPDiaryForm *diary = Open(2024, 6, 3);
    QStringList captions;
    // Captions are compared to the letter, with the & of their shortcut keys and their odd spaces.
    // The order matters too, since the report is later picked by its index.
    for (QAction *action : diary->btnReports()->menu()->actions())
        captions << action->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("&Search Notes for Key Words"),
                                     QStringLiteral("List Dates With  &Reminders"),
                                     QStringLiteral("&List Dates with Numeric Data"),
                                     QStringLiteral("Print &Monthly Calendar "), QStringLiteral("Print Selected &Notes"),
                                     QStringLiteral("Graph Numeric &Data")}));
    // The note typed is saved (with the question) before the period is asked; the period has no notes.
    diary->Note()->setPlainText(QStringLiteral("Typed for the 3rd"));
    Shell.MessageAnswers = {VekMessage::mrYes};
    // The period is asked with the reports' date selection.
    KeyForms::SetModalRunner([](QDialog *Dialog) {
        // The runner takes the place of the modal loop: it gets the dialog, fills it in and
        // returns its result. The cast fails if some other dialog was opened. EXPECT is used since
        // ASSERT cannot return from a function with a result.
        auto *form = qobject_cast<TGPD_ReportInfoP *>(Dialog);
        EXPECT_NE(form, nullptr);
        if (!form)
            return 2;
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Date Selection..."));
        // The period is July, while the note just saved belongs to 3 June. The report therefore
        // finds nothing, which leads to the message checked at the end.
        form->DatePanel1->SetFromDate(SysUtils::EncodeDate(2024, 7, 1));
        form->DatePanel1->SetToDate(SysUtils::EncodeDate(2024, 7, 31));
        return 1;
    });
    // Index 4 is "Print Selected &Notes" in the list of captions above.
    diary->btnReports()->menu()->actions()[4]->trigger();
    // The runner is shared by the whole program and would otherwise answer the dialogs of later
    // tests.
    KeyForms::SetModalRunner(nullptr);
    EXPECT_EQ(Notes(), QStringLiteral("3/6=Typed for the 3rd"));
    // The first message is the question about the note, the second the report's answer, which
    // shows that saving came before printing.
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[1].Caption, QStringLiteral("General Purpose Diary"));
    EXPECT_TRUE(Shell.Messages[1].Text.startsWith(QStringLiteral("There were no records found")));
}

TEST_F(GPDiaryTest, AReminderTypedLongerThanItsColumnStopsInTheCellAndIsStoredAsShown)
{
    TGPDiaryForm *diary = Open(2027, 1, 8);
    ASSERT_NO_FATAL_FAILURE(ClickAddReminder(diary));
    QString typed;
    // The letters run from a to z over and over. The 50th has index 49, and 49 % 26 is 23, an x,
    // so a text cut at another place or with letters missing would not match.
    for (int i = 0; i < 300; ++i)
        typed += QChar(u'a' + i % 26);
    for (const QChar c : typed) {
        ASSERT_TRUE(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    // The focus is still in the cell's editor after 300 keys; the cast also proves that the typing
    // ended in a line edit.
    auto *cell = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(cell);
    // The cell takes 50 letters and refuses the other 250, so the user sees while typing where the
    // text ends.
    EXPECT_EQ(cell->text(), typed.left(50));
    auto *days = diary->Calendar()->findChild<QAbstractItemView *>();
    ASSERT_TRUE(days);
    days->setFocus();
    QTest::keyClick(days, Qt::Key_Down);
    // Leaving the cell by way of the calendar must store just what it showed, neither cut again
    // nor refused for its length.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Reminder FROM RemindersSet WHERE TheDate = #1/8/2027#")), typed.left(50));
}
