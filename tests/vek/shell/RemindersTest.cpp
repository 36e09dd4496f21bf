// The reminder and machinery service pop-ups over a client database made from schema/.

#include "platform/dbcontrols/Grids.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/dbUtil.h"
#include "vek/shell/Reminders.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Monday, 5 March 2007.
const TDateTime kToday = SysUtils::EncodeDate(2007, 3, 5);

// The result goes into the INSERT statements without added quotes, so it has to be a complete SQL
// date literal by itself. Negative offsets give past days.
QString Day(int Offset)
{
    return dbUtil::DateToSQL(kToday + Offset);
}

// Fixture that pins the clock and catches print jobs through the Registry, so results depend on
// kToday and no printer is used. The helpers fill the client tables; Rows and Due turn a form or
// query result into plain strings, which lets a test compare content and order at once.
class RemindersTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The clock carries a time of day, 0.4 of a day being 9:36, while the stored dates are
        // whole days. Items dated today must still count as today.
        Registry::Entry<dbUtil::TClock>() = [] { return kToday + 0.4; };
        Registry::Entry<Reminders::TGridPrinter>() = [this](QTreeWidget *, const QString &Title) { Printed << Title; };
    }
    void TearDown() override
    {
        // The printer entry captures this fixture, so it is cleared before the fixture goes away.
        Registry::Entry<Reminders::TGridPrinter>() = nullptr;
        TVekDataFixture::TearDown();
    }
    // Gives "kind:text" per row, taking RowKinds as parallel to the grid's rows. In the expected
    // lists kind 1 is a day heading, 2 a system item and 0 a reminder the user set.
    QStringList Rows(TGPReminderForm &Form)
    {
        QStringList rows;
        for (int r = 0; r < Form.RowKinds.size(); ++r)
            rows << QStringLiteral("%1:%2").arg(int(Form.RowKinds[r])).arg(Form.Grid->Cells(0, r));
        return rows;
    }
    // Machines of a type: MachineryTypeID, name, interval type, service interval, reminder interval.
    void MachineType(int ID, const QString &Name, int Type, int Interval, int Reminder)
    {
        // The interval type picks the measure for both intervals: 0 is hours, 1 the odometer and 2
        // days since the last service.
        Exec(QStringLiteral("INSERT INTO MachineryTypes (MachineryTypeID, Name, ServiceIntervalType, ServiceInterval, "
                            "ReminderInterval) VALUES (%1, '%2', %3, %4, %5)")
                 .arg(ID)
                 .arg(Name)
                 .arg(Type)
                 .arg(Interval)
                 .arg(Reminder));
    }
    void Machine(int MethodID, int TypeID, const QString &Name)
    {
        // The method ID also makes the registration and code distinct: 10 gives REG10 and A10.
        Exec(QStringLiteral("INSERT INTO WorkList (ClientID, MethodID, Method, MachineryTypeID, SprayerID, ACCode) "
                            "VALUES (1, %1, '%2', %3, 'REG%1', 'A%1')")
                 .arg(MethodID)
                 .arg(Name)
                 .arg(TypeID));
    }
    void Service(int JobNo, int MethodID, int DaysAgo, double Hours, double Odometer)
    {
        // Action 3 marks a service. Hours and Odometer are the readings on that day; a test passes
        // 0 for the one its machine type does not use.
        Exec(QStringLiteral("INSERT INTO MachineryQARecs (JobNo, ClientID, Action, MethodID, TheDate, Hours, "
                            "OdometerStart) VALUES (%1, 1, 3, %2, %3, %4, %5)")
                 .arg(JobNo)
                 .arg(MethodID)
                 .arg(Day(-DaysAgo))
                 .arg(Hours)
                 .arg(Odometer));
    }
    // Runs the SQL the program itself builds and keeps the order in which the query returns its
    // rows, so a comparison with Due checks the sorting too.
    QStringList Due()
    {
        TovQuery query;
        query.SetDatabaseName(QStringLiteral("VekLocal"));
        query.SetSQL(Reminders::BuildServiceDueSQL());
        query.Open();
        QStringList rows;
        for (query.First(); !query.Eof(); query.Next())
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(query.FieldByName(QStringLiteral("Machine"))->AsString())
                        .arg(query.FieldByName(QStringLiteral("MachineType"))->AsString())
                        .arg(query.FieldByName(QStringLiteral("CurrentValue"))->AsFloat())
                        .arg(query.FieldByName(QStringLiteral("ServiceDue"))->AsFloat());
        return rows;
    }
    QStringList Printed;
};

TEST_F(RemindersTest, DateLinesCarryTheOrdinalOfTheDay)
{
    // The three dates cover different endings: 5th, then 1st four days earlier and 22nd seventeen
    // days later. A day heading starts with a blank.
    EXPECT_EQ(Reminders::TodaysDateText(kToday), QStringLiteral("Today's Date : Monday, 5th. March 2007"));
    EXPECT_EQ(Reminders::DayHeading(kToday - 4), QStringLiteral(" Thursday, 1st. March 2007"));
    EXPECT_EQ(Reminders::DayHeading(kToday + 17), QStringLiteral(" Thursday, 22nd. March 2007"));
}

TEST_F(RemindersTest, ListsTheNextSevenDaysByDayWithSystemItemsFirst)
{
    // The line break and the double blank in the note must come out as one blank, since a reminder
    // takes a single grid row.
    ExecValues(QStringLiteral("INSERT INTO GlobalReminders (ReminderID, Notes) VALUES (5, 'Check the\r\n  trough')"));
    // The range includes both ends: today and day 7 (12 March) are listed, day 8 and yesterday are
    // not. 'Water' gets its details through ReminderID 5.
    ExecValues(QStringLiteral("INSERT INTO RemindersSet (Reminder, TheDate, ReminderID, ClientID) VALUES "
                              "('Rams & ewes', %1, 0, 1), ('Water', %2, 5, 1), ('Too late', %3, 0, 1), "
                              "('Yesterday', %4, 0, 1)")
                   .arg(Day(0), Day(7), Day(8), Day(-1)));
    // The first two items share a date and differ in the viewed flag: -1 hides an item, while 0
    // and NULL both leave it listed.
    ExecValues(QStringLiteral("INSERT INTO SystemReminders (ClientID, DoBy, Item, ReminderViewed) VALUES "
                              "(1, %1, 'Service tractor', 0), (1, %1, 'Seen already', -1), (1, %2, 'Spray WHP', NULL)")
                   .arg(Day(0), Day(3)));
    TGPReminderForm form;
    ASSERT_TRUE(form.Fill());
    // Days without items get no heading, so the list jumps from the 5th to the 8th and the 12th.
    // The ampersand is doubled, as Qt labels take a single one for a shortcut mark.
    EXPECT_EQ(Rows(form), QStringList({QStringLiteral("1: Monday, 5th. March 2007"),
                                       QStringLiteral("2:  *Service tractor"), QStringLiteral("0:  Rams && ewes"),
                                       QStringLiteral("1: Thursday, 8th. March 2007"),
                                       QStringLiteral("2:  *Spray WHP"),
                                       QStringLiteral("1: Monday, 12th. March 2007"),
                                       QStringLiteral("0:  Water Details : Check the trough")}));
    // Row 0 is a heading, so the selection starts on the first item below it.
    EXPECT_EQ(form.Grid->Row(), 1);
    EXPECT_TRUE(form.lblHint->isHidden());
    // Headings cannot be selected.
    form.Grid->SetRow(3);
    // Row 3 is the heading of 8 March; the attempt leaves the selection where it was.
    EXPECT_EQ(form.Grid->Row(), 1);
}

TEST_F(RemindersTest, NothingDueShowsNoWindow)
{
    ExecValues(QStringLiteral("INSERT INTO RemindersSet (Reminder, TheDate, ClientID) VALUES ('Later', %1, 1)")
                   .arg(Day(8)));
    EXPECT_TRUE(Reminders::DueReminders().isEmpty());
    TGPReminderForm form;
    EXPECT_FALSE(form.Fill());
    // The pop-up of a client opened: no window comes up.
    QStringList shown;
    // A modal window would run its own event loop and block the test. The timer fires inside that
    // loop, notes the window and closes it.
    QTimer::singleShot(0, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            shown << modal->objectName();
            modal->close();
        }
    });
    Reminders::ShowReminderPopup();
    // With no window there was no loop to fire the timer. It is run here, while the captured list
    // still exists.
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.isEmpty());
}

// The pop-up as a client is opened: the reminder window, its rows read from the client just opened.
TEST_F(RemindersTest, SomethingDueShowsTheWindowWithItsRows)
{
    ExecValues(QStringLiteral("INSERT INTO RemindersSet (Reminder, TheDate, ClientID) VALUES ('Drench ewes', %1, 1)")
                   .arg(Day(2)));
    QStringList shown;
    // Must be set before the pop-up is called, as that call returns only when the window closes.
    // The rows are read while the form is still up, then reject ends its loop.
    QTimer::singleShot(0, [&] {
        if (auto *form = qobject_cast<TGPReminderForm *>(QApplication::activeModalWidget())) {
            shown << form->objectName() << Rows(*form);
            form->reject();
        }
    });
    Reminders::ShowReminderPopup();
    EXPECT_EQ(shown, QStringList({QStringLiteral("GPReminderForm"), QStringLiteral("1: Wednesday, 7th. March 2007"),
                                  QStringLiteral("0:  Drench ewes")}));
}

TEST_F(RemindersTest, MachinesAreListedOnceTheirUseSinceServiceNearsTheInterval)
{
    // A machine is listed when its use since service exceeds the interval less the reminder
    // interval. For tractors that is 250 - 25 = 225 hours, for utes 9500 on the odometer, for
    // pumps 25 days and for bikes -2, which even no use at all exceeds.
    MachineType(1, QStringLiteral("Tractor"), 0, 250, 25);
    MachineType(2, QStringLiteral("Ute"), 1, 10000, 500);
    MachineType(3, QStringLiteral("Pump"), 2, 30, 5);
    MachineType(4, QStringLiteral("Bike"), 2, 3, 5);
    Machine(10, 1, QStringLiteral("JD 6R"));
    Machine(11, 1, QStringLiteral("JD 8R"));
    Machine(20, 2, QStringLiteral("Hilux"));
    Machine(30, 3, QStringLiteral("Bore pump"));
    Machine(31, 3, QStringLiteral("Dam pump"));
    Machine(40, 4, QStringLiteral("Quad"));
    // JD 6R serviced at 1000 hours, now 1226: due at 1250. JD 8R at 1225 is not yet listed.
    Service(1, 10, 100, 1000, 0);
    Service(2, 11, 100, 1000, 0);
    // Hours are added up per machine: 1000 + 226 = 1226, which is 226 since service and over the
    // limit, while 1225 gives exactly 225 and stays out. The 500 hours belong to client 2; if they
    // counted, JD 8R would be listed.
    ExecValues(QStringLiteral("INSERT INTO MachRecs (ClientID, MethodID, Hours) VALUES (1, 10, 1000), (1, 10, 226), "
                              "(1, 11, 1225), (2, 11, 500)"));
    // Hilux: serviced at 40000, checked at 49600 (due at 50000).
    Service(3, 20, 200, 0, 40000);
    // Action 4 supplies a newer odometer reading without restarting the interval: 49600 - 40000 =
    // 9600, above 9500.
    ExecValues(QStringLiteral("INSERT INTO MachineryQARecs (JobNo, ClientID, Action, MethodID, TheDate, OdometerStart) "
                              "VALUES (4, 1, 4, 20, %1, 49600)")
                   .arg(Day(-2)));
    // Bore pump serviced 26 days ago (listed), dam pump 20 days ago (not); the quad, never serviced, is listed
    // only because its interval is below its reminder interval.
    Service(5, 30, 26, 0, 0);
    Service(6, 31, 20, 0, 0);
    // For hours and odometer the last value is the reading at service plus the interval; for days
    // it is the interval itself, beside the days gone by. The rows run from the lowest due value
    // to the highest.
    EXPECT_EQ(Due(), QStringList({QStringLiteral("Quad|Bike|0|3"), QStringLiteral("Bore pump|Pump|26|30"),
                                  QStringLiteral("JD 6R|Tractor|1226|1250"),
                                  QStringLiteral("Hilux|Ute|49600|50000")}));
}

TEST_F(RemindersTest, TheLatestServiceCounts)
{
    MachineType(1, QStringLiteral("Tractor"), 0, 250, 25);
    Machine(10, 1, QStringLiteral("JD 6R"));
    // Counting from the later service gives 1230 - 1000 = 230 hours, over 225, and 1250 as due.
    // Counting from the older one would show 750.
    Service(1, 10, 300, 500, 0);
    Service(2, 10, 100, 1000, 0);
    ExecValues(QStringLiteral("INSERT INTO MachRecs (ClientID, MethodID, Hours) VALUES (1, 10, 1230)"));
    EXPECT_EQ(Due(), QStringList{QStringLiteral("JD 6R|Tractor|1230|1250")});
}

TEST_F(RemindersTest, DisplayTextsFollowTheIntervalType)
{
    // Hours are shown without decimals, the odometer keeps them. For days the due text is a date:
    // 30 less the 26 gone leaves 4, and 5 March plus 4 is 9 March.
    struct Case {
        int Type;
        double Current, Due, Interval;
        const char *CurrentText, *DueText;
    } cases[] = {
        {0, 1234.4, 1250, 250, "1234Hrs", "1250"},
        {1, 49600.5, 50000, 10000, "49600.5", "50000"},
        {2, 26, 30, 30, "26Days", "9/03/2007"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Reminders::CurrentValueText(c.Type, c.Current), QString::fromLatin1(c.CurrentText)) << c.Type;
        EXPECT_EQ(Reminders::ServiceDueText(c.Type, c.Due, c.Interval, c.Current, kToday),
                  QString::fromLatin1(c.DueText))
            << c.Type;
    }
}

TEST_F(RemindersTest, MachinesOfOneTypeFoldUnderTheFirstAndPrintOnlyOnYes)
{
    MachineType(1, QStringLiteral("Tractor"), 0, 250, 25);
    MachineType(2, QStringLiteral("Ute"), 0, 250, 25);
    for (int id : {10, 11, 12})
        Machine(id, 1, QStringLiteral("T%1").arg(id));
    Machine(20, 2, QStringLiteral("U20"));
    // None of these machines has a service record, so use counts from zero: 300 hours against a
    // first service due at 250.
    ExecValues(QStringLiteral("INSERT INTO MachRecs (ClientID, MethodID, Hours) VALUES (1, 10, 300), (1, 11, 300), "
                              "(1, 12, 300), (1, 20, 300)"));
    TovQuery query;
    query.SetDatabaseName(QStringLiteral("VekLocal"));
    query.SetSQL(Reminders::BuildServiceDueSQL());
    query.Open();
    TfmMachineServicing form;
    // The result counts machines, not top-level rows: three tractors and one ute make 4, shown as
    // two groups.
    EXPECT_EQ(form.Fill(&query), 4);
    ASSERT_EQ(form.Grid->topLevelItemCount(), 2);
    // The first tractor is itself the group's row, so just the other two are its children.
    EXPECT_EQ(form.Grid->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(form.Grid->topLevelItem(1)->childCount(), 0);
    EXPECT_FALSE(form.Grid->topLevelItem(0)->isExpanded());
    EXPECT_EQ(form.Grid->topLevelItem(0)->text(5), QStringLiteral("300Hrs"));
    EXPECT_EQ(form.Grid->topLevelItem(0)->text(6), QStringLiteral("250"));

    // The client's name in the report title comes from this row, which lives in a different
    // database from the machinery tables.
    Exec(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName, ChildType) VALUES (1, 'Main Dataset', 'CLIENT')"),
         QStringLiteral("VEKCBLocal"));
    // One answer is used up per Print call, in this order. No and Cancel must both leave Printed
    // empty.
    Shell.MessageAnswers = {VekMessage::mrNo, VekMessage::mrCancel, VekMessage::mrYes};
    form.Print();
    form.Print();
    EXPECT_TRUE(Printed.isEmpty());
    form.Print();
    ASSERT_EQ(Printed.size(), 1);
    EXPECT_EQ(Printed[0], QStringLiteral("Main Dataset - Machinery Requiring Service as at: 5/03/2007\n"))
        << Printed[0].toStdString();
    // The group was folded after Fill; printing has opened it.
    EXPECT_TRUE(form.Grid->topLevelItem(0)->isExpanded());
    ASSERT_EQ(Shell.Messages.size(), 3);
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Print Grid as Report"));
    EXPECT_EQ(Shell.Messages[0].DefaultResult, int(VekMessage::mrYes));
}

} // namespace
