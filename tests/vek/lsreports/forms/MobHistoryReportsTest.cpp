// The mob history reports on the month of livestock data with three moves of the rams (into the yards at 10:30,
// out to Hillside at midnight, a hidden one) and a treatment: the histories of operations and of movements with the
// yards passing any farm filter, the lost and found listing, the selector's entries with the tally history that
// Ctrl+Shift+1 adds once, and the menu's screen reached through StartupServices::Connect().

#include "tests/vek/lsreports/forms/GenerateOnShow.h"
#include "tests/vek/lsreports/StockReturnFixture.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/support/TestSupport.h"
#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/Wwdate.h"
#include "vek/StartupServices.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/lsreports/MobHistories.h"
#include "vek/lsreports/forms/MobHistoryReports.h"
#include "vek/lsreports/forms/MobWhereabouts.h"
#include "vek/lsreports/forms/NumbersReports.h"
#include "vek/reports/ReportSelections.h"

#include <QComboBox>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>

namespace {

using namespace LivestockFixture;

// Runs the mob history reports on known rows and compares what a recorder caught with the expected
// lines. The fixture adds its moves and a treatment of the rams to the data of TStockReturnTest
// and registers the recorder as the preview handler, so a test can read a report's values back by
// control name. A test may narrow the mobs or the farms, then hands the SQL of EntrySQL() to a Run
// function, or drives the selector form instead. Selections, farm filter and preview handler live
// outside the fixture object, so TearDown() has to put them back. Column() fetches the mob codes
// that expected values are built from.
QStringList Column(const QString &SQL, const LSBoundSQL::TBinds &Binds)
{
    QStringList values;
    LSBoundSQL::Read(SQL, Binds, [&](TovQuery &Q) { values << Q.Field(0)->AsString(); });
    return values;
}

class MobHistoryReportsTest : public TStockReturnTest {
protected:
    void SetUp() override
    {
        // The base comes first, because the inserts below and the lookup of the rams' code need
        // its database and mobs.
        TStockReturnTest::SetUp();
        // The expected texts, such as 3/07/2024 10:30 AM, hold only under fixed date and time
        // formats.
        TestSupport::PinFormatSettings();
        ReportSelections::ResetSelections();
        QRPreview::RegisterPreviewHandler(Recorder);
        using LSBoundSQL::Insert;
        // Times are fractions of a day: 0.4375 x 24 = 10.5, so 10:30 AM. The last move has Display
        // 0, which keeps it out of the operations listing but not out of the movements. Sequence
        // numbers the moves in the order they happened.
        const struct {
            int From, To;
            TDateTime Date, Time;
            int Display, Sequence;
        } moves[] = {{PdkTop, Yards, Day(3), 0.4375, 1, 1}, {Yards, PdkRidge, Day(4), 0.0, 1, 2},
                     {PdkRidge, PdkGully, Day(5), 0.0, 0, 3}};
        // All three rows share one job and one mob. The group name carries an apostrophe, double
        // quotes, a semicolon and %2, which would show up as a changed text if a step on the way
        // built SQL by quoting or filled in placeholders.
        for (const auto &m : moves)
            Insert(QStringLiteral("LS_Moves"), {{QStringLiteral("ClientID"), 1},
                                                {QStringLiteral("JobNo"), 600},
                                                {QStringLiteral("MobID"), MobRams},
                                                {QStringLiteral("FromPdkID"), m.From},
                                                {QStringLiteral("ToPdkID"), m.To},
                                                {QStringLiteral("Group"), QStringLiteral("Rams O'Neil \"Big\";%2")},
                                                {QStringLiteral("Display"), m.Display},
                                                {QStringLiteral("TheDate"), double(m.Date)},
                                                {QStringLiteral("TheTime"), double(m.Time)},
                                                {QStringLiteral("Sequence"), m.Sequence},
                                                {QStringLiteral("Tally"), 40}});
        Insert(QStringLiteral("Consumables"), {{QStringLiteral("ClientID"), 1},
                                               {QStringLiteral("ConID"), 801},
                                               {QStringLiteral("Consumable"), QStringLiteral("Drench")},
                                               {QStringLiteral("Type"), 16}});
        // The treatment of 2 July points at the drench through ConID 801. It has no activity here;
        // the operations test gives it one.
        Insert(QStringLiteral("ls_MobRecs"), {{QStringLiteral("ClientID"), 1},
                                              {QStringLiteral("JobNo"), 700},
                                              {QStringLiteral("MobID"), MobRams},
                                              {QStringLiteral("PdkID"), PdkTop},
                                              {QStringLiteral("TheDate"), double(Day(2))},
                                              {QStringLiteral("ConID"), 801},
                                              {QStringLiteral("Tally"), 40.0},
                                              {QStringLiteral("PABRID"), 0}});
        // Looked up instead of written out, so the tests follow whatever code the base data gives
        // the rams. OnlyRams() depends on it, so it must be filled before a test body runs.
        Rams = Column(QStringLiteral("SELECT MobCode FROM LS_MobsList WHERE MobID = :m"), {{QStringLiteral("m"), MobRams}})
                   .value(0);
    }
    void TearDown() override
    {
        // The movements test leaves its last filter set; without this line it would go on hiding
        // farms in the tests that follow.
        Registry::Entry<FarmFilterServices::TFarmFilter>().IsFarmIncluded = nullptr;
        QRPreview::RegisterPreviewHandler(nullptr);
        ReportSelections::ResetSelections();
        TStockReturnTest::TearDown();
    }
    // A selected mob is written as its code, a colon, a space and its category. With no selection
    // the reports take in all mobs.
    void OnlyRams() { ReportSelections::SelectedAreas().Add(Rams + QStringLiteral(": ") + Sheep); }
    // A control name that was never recorded gives an empty list, so a misspelt name looks the
    // same as a control that printed nothing.
    QStringList Named(const QString &Name) const { return Recorder->ByName.value(Name); }
    std::shared_ptr<TNamedRecorder> Recorder = std::make_shared<TNamedRecorder>();
    QString Rams;
};

} // namespace

// Runs the same entry three times, under two farm filters and two periods. The filter looks at the
// paddock a move goes to, not the one it leaves, and a move into the yards passes whatever the
// filter says.
TEST_F(MobHistoryReportsTest, TheMovementsListTheYardsWhateverTheFarmFilterAndPrintTimesAboveMidnight)
{
    using namespace MobHistories;
    OnlyRams();
    // A user who sees only Hillside: the move into the yards still shows, the hidden one too (movements only).
    Registry::Entry<FarmFilterServices::TFarmFilter>().IsFarmIncluded = [](const QString &Farm) {
        return Farm.trimmed().compare(FarmHillName, Qt::CaseInsensitive) == 0;
    };
    MobHistoryReports::RunMobHistoryReport(TitleSuffix(heMovements, Day(1), Day(31)),
                                           EntrySQL(heMovements, Day(1), Day(31)));
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title,
              QStringLiteral("Mob Histories Report  Mob Movements only:  Between 1/07/2024 and 31/07/2024"));
    // A time above zero is printed after the date; the moves stored with time 0.0 show the date
    // alone.
    EXPECT_EQ(Named(QStringLiteral("txtDate")),
              (QStringList{QStringLiteral("3/07/2024 10:30 AM"), QStringLiteral("4/07/2024"),
                           QStringLiteral("5/07/2024")}));
    EXPECT_EQ(Named(QStringLiteral("txtPdk")),
              (QStringList{QStringLiteral("*Yards*"), QStringLiteral("Ridge"), QStringLiteral("Gully")}));
    EXPECT_EQ(Named(QStringLiteral("txtItem")),
              (QStringList{QStringLiteral("Moved from Top"), QStringLiteral("Moved from *Yards*"),
                           QStringLiteral("Moved from Ridge")}));
    EXPECT_EQ(Named(QStringLiteral("txtGroup")).value(0), QStringLiteral("Rams O'Neil \"Big\";%2"));
    EXPECT_EQ(Named(QStringLiteral("txtMobCode")), QStringList{Rams});

    // Seeing only Riverbend: the yards alone.
    Registry::Entry<FarmFilterServices::TFarmFilter>().IsFarmIncluded = [](const QString &Farm) {
        return Farm.trimmed().compare(FarmRiverName, Qt::CaseInsensitive) == 0;
    };
    MobHistoryReports::RunMobHistoryReport(QString(), EntrySQL(heMovements, Day(1), Day(31)));
    // The move from the yards to Ridge is gone although it starts in the yards: its destination
    // lies on Hillside, which this filter shuts out.
    EXPECT_EQ(Named(QStringLiteral("txtPdk")), QStringList{QStringLiteral("*Yards*")});

    // A move after the period is left out.
    MobHistoryReports::RunMobHistoryReport(QString(), EntrySQL(heMovements, Day(4), Day(31)));
    EXPECT_EQ(Named(QStringLiteral("txtPdk")), QStringList());
}

// Mixes records from several tables in one listing and checks item, date and tally as three
// parallel lists, so position n in each list describes the same line.
TEST_F(MobHistoryReportsTest, TheOperationsAndTransactionsOfTheRamsInDateOrder)
{
    using namespace MobHistories;
    using LSBoundSQL::Insert;
    for (const auto &[id, name] : {std::pair{9001, "Weighed O'Neil"}, std::pair{9002, "Drenching"}})
        Insert(QStringLiteral("LS_Activity"),
               {{QStringLiteral("ActivityID"), id}, {QStringLiteral("Activity"), QString::fromLatin1(name)}});
    // With an activity the treatment's item reads as activity, colon, product: "Drenching:
    // Drench".
    LSBoundSQL::Exec(QStringLiteral("UPDATE ls_MobRecs SET ActivityID = 9002 WHERE JobNo = 700"), {});
    // The tally of 39 differs from the 40 of the moves and the treatment, so the tally column
    // shows that the weighing prints its own record's count.
    Insert(QStringLiteral("LS_MobStats"), {{QStringLiteral("ClientID"), 1},
                                           {QStringLiteral("JobNo"), 651},
                                           {QStringLiteral("ActivityID"), 9001},
                                           {QStringLiteral("TheDate"), double(Day(6))},
                                           {QStringLiteral("MobID"), MobRams},
                                           {QStringLiteral("PdkID"), PdkRidge},
                                           {QStringLiteral("CurrentMobTally"), 39}});
    OnlyRams();
    const TDateTime from = Day(1), to = Day(31);
    MobHistoryReports::RunMobHistoryReport(TitleSuffix(heOperations, from, to), EntrySQL(heOperations, from, to));
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Mob Histories Report  Between 1/07/2024 and 31/07/2024"));
    // The treatment, the two shown moves, the weighing, the fixture's number changes and its split by date; the
    // hidden move is not listed. A number change without an activity name is named by the count it changed.
    const QString ewes =
        Column(QStringLiteral("SELECT MobCode FROM LS_MobsList WHERE MobID = :m"), {{QStringLiteral("m"), MobEwes}}).value(0);
    // Nine lines in date order. "Births" on 5 July comes from the base data; the hidden move to
    // Gully of the same day is absent. The weighing and the sale share 6 July, with the weighing
    // first.
    EXPECT_EQ(Named(QStringLiteral("txtItem")),
              (QStringList{QStringLiteral("Drenching: Drench"), QStringLiteral("Moved from Top"),
                           QStringLiteral("Moved from *Yards*"), QStringLiteral("Births"),
                           QStringLiteral("Weighed O'Neil"), QStringLiteral("Sales"), QStringLiteral("Transfers"),
                           QStringLiteral("Transfers"), QStringLiteral("Split off to ") + ewes}));
    EXPECT_EQ(Named(QStringLiteral("txtDate")),
              (QStringList{QStringLiteral("2/07/2024"), QStringLiteral("3/07/2024 10:30 AM"),
                           QStringLiteral("4/07/2024"), QStringLiteral("5/07/2024"), QStringLiteral("6/07/2024"),
                           QStringLiteral("6/07/2024"), QStringLiteral("7/07/2024"), QStringLiteral("8/07/2024"),
                           QStringLiteral("10/07/2024")}));
    // A line's tally is the head it counts: the mob's for a treatment, a move or a weighing, the change's own for a
    // number change (the fixture's births, sale and transfers), the head split off.
    EXPECT_EQ(Named(QStringLiteral("txtTally")),
              (QStringList{QStringLiteral("40"), QStringLiteral("40"), QStringLiteral("40"), QStringLiteral("5"),
                           QStringLiteral("39"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("6"),
                           QStringLiteral("3")}));
}

// Opens the selector as the menu does and works it from inside a modal runner, so no dialog waits
// for a user. The tally history ends in the reconciliation report, not in the mob histories one,
// which the recorded title shows.
TEST_F(MobHistoryReportsTest, TheSelectorsEntriesAndTheTallyHistoryKeyThroughTheProgramsWiring)
{
    StartupServices::Connect();
    // Registered again after Connect(), so that the recorder is the handler in force whatever
    // Connect() has wired up.
    QRPreview::RegisterPreviewHandler(Recorder);
    int shown = 0;
    // The runner is handed the dialog and its return value stands for the dialog's result. It
    // captures local variables by reference, so it must not outlive this test.
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto *form = qobject_cast<TMobHistoryRepsForm *>(Dialog);
        EXPECT_TRUE(form);
        // An ASSERT macro returns without a value and would not compile in a lambda that returns
        // int, so the null form is caught by hand before it is used.
        if (!form)
            return 2;
        ++shown;
        form->show();
        QApplication::processEvents();
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Mob History Reports "));
        EXPECT_EQ(form->cbReportList->count(), 4);
        EXPECT_EQ(form->cbReportList->currentIndex(), 0);
        EXPECT_TRUE(form->TheStory->text().startsWith(QStringLiteral("This report will list all recorded")));
        // The whereabouts are as at one date, from today.
        form->cbReportList->setCurrentIndex(MobHistories::heWhereabouts);
        // isHidden() tells whether the control itself was hidden, whatever the state of its
        // parents. Choosing the lost and found entry below must bring the second date back.
        EXPECT_TRUE(form->DatePanel1->edToDate->isHidden());
        EXPECT_EQ(form->DatePanel1->laStartingDate->text(), QStringLiteral("Date"));
        form->cbReportList->setCurrentIndex(MobHistories::heLostAndFound);
        EXPECT_FALSE(form->DatePanel1->edToDate->isHidden());
        SaveShot(form, QStringLiteral("mob-history-selector.png"));
        // The tally history once, however often the keys are pressed.
        QTest::keyClick(form, Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
        // The second press must leave the count at five: four entries at the start and one added.
        QTest::keyClick(form, Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(form->cbReportList->count(), 5);
        form->cbReportList->setCurrentIndex(MobHistories::heTallyHistory);
        EXPECT_EQ(form->TheStory->text(),
                  QStringLiteral("This report will list mob tallies for all dates where tallies have been altered."));
        form->DatePanel1->SetFromDate(Day(1));
        form->DatePanel1->SetToDate(Day(31));
        form->btDoItClick();
        form->hide();
        return 2;
    });
    // The guard clears the runner on each way out, including the early return of a failed ASSERT
    // below.
    const auto restore = qScopeGuard([] { KeyForms::SetModalRunner(nullptr); });
    ScafoldCommands::OpenScreenFor(QStringLiteral("Mob &Histories..."), QStringLiteral("ShowMobHistoryReports"), {},
                                   QStringLiteral("test"));
    // Proves that the runner was called; otherwise the expectations inside it would have gone
    // unchecked without a word.
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Livestock Reconciliation Report From 1/07/2024 to 31/07/2024"));
    EXPECT_FALSE(Named(QStringLiteral("txtTally")).isEmpty());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// Records two lost ewes on 12 July, then moves the start of the period past that day. No mobs are
// selected, so the ewes are found without naming them.
TEST_F(MobHistoryReportsTest, TheLostAndFoundRecordsOfThePeriod)
{
    using namespace MobHistories;
    LSBoundSQL::Insert(QStringLiteral("LS_MobStats"), {{QStringLiteral("ClientID"), 1},
                                                       {QStringLiteral("JobNo"), 650},
                                                       {QStringLiteral("ActivityID"), 1163},
                                                       {QStringLiteral("TheDate"), double(Day(12))},
                                                       {QStringLiteral("MobID"), MobEwes},
                                                       {QStringLiteral("PdkID"), PdkFlat},
                                                       {QStringLiteral("Losses"), 2.0}});
    const QString sql = EntrySQL(heLostAndFound, Day(1), Day(31));
    NumbersReports::RunLossesReport(TitleSuffix(heLostAndFound, Day(1), Day(31)), sql, false);
    ASSERT_EQ(Recorder->Calls, 1);
    // Only the end of the title is compared, which is the part TitleSuffix() supplies; the wording
    // before it belongs to the losses report.
    EXPECT_TRUE(Recorder->Title.endsWith(QStringLiteral(" Between 1/07/2024 and 31/07/2024"))) << Recorder->Title.toStdString();
    EXPECT_TRUE(Recorder->Texts.join(u' ').contains(QStringLiteral("12/07/2024"))) << Recorder->Texts.join(u'|').toStdString();
    // None in a period without losses.
    NumbersReports::RunLossesReport(QString(), EntrySQL(heLostAndFound, Day(13), Day(31)), false);
    EXPECT_FALSE(Recorder->Texts.join(u' ').contains(QStringLiteral("12/07/2024")));
}

// Uses one SQL text for several dates, since the date goes to the Run function and not into
// EntrySQL(), which gets zeros here.
TEST_F(MobHistoryReportsTest, TheWhereaboutsOfTheRamsOnAPastDateAndOnTheLastDiaryDate)
{
    using namespace MobHistories;
    OnlyRams();
    const QString sql = EntrySQL(heWhereabouts, 0, 0);
    // 5 July, before the last diary date: the stay on Top from 1 June to 15 July, no longer current.
    MobWhereabouts::RunMobWhereaboutsForMobs(sql, true, Day(5));
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Mob Whereabouts Report as at 5/07/2024"));
    // SetUp() records a move out of Top on 3 July, yet Top is expected on 5 July: the report goes
    // by the stays in the paddocks, not by the rows of LS_Moves.
    EXPECT_EQ(Named(QStringLiteral("txtPdk")), QStringList{QStringLiteral("Top")});
    EXPECT_EQ(Named(QStringLiteral("txtDateIn")), QStringList{QStringLiteral("1/06/2024")});
    // 40 head at 1.5 livestock units each make 60.
    EXPECT_EQ(Named(QStringLiteral("txtTotalLU")), QStringList{QStringLiteral("60")});
    EXPECT_EQ(Named(QStringLiteral("txtSumTally")), QStringList{QStringLiteral("40")});
    // 20 July by the in and out dates, 31 July (the last diary date) by the current flag: Ridge.
    for (const int day : {20, 31}) {
        MobWhereabouts::RunMobWhereaboutsForMobs(sql, true, Day(day));
        EXPECT_EQ(Named(QStringLiteral("txtPdk")), QStringList{QStringLiteral("Ridge")}) << day;
        EXPECT_EQ(Named(QStringLiteral("txtFarm")), QStringList{FarmHillName}) << day;
    }
    // All mobs on 5 July, totals only: no lines, the five stays' 127 head and 190.5 livestock units.
    ReportSelections::ResetSelections();
    MobWhereabouts::RunMobWhereaboutsForMobs(sql, false, Day(5));
    EXPECT_TRUE(Named(QStringLiteral("txtPdk")).isEmpty());
    EXPECT_EQ(Named(QStringLiteral("txtSumTally")), QStringList{QStringLiteral("127")});
    // 127 head x 1.5 = 190.5, which falls exactly between two whole numbers. The expected value
    // goes through the same formatter, so the test does not depend on which way a half is rounded,
    // and comparing as numbers ignores padding.
    EXPECT_EQ(Named(QStringLiteral("txtSumLU")).value(0).toDouble(), SysUtils::FormatFloat(QStringLiteral("######"), 190.5).toDouble());
}
