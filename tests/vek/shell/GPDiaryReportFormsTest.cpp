// The diary's option dialogs, its two listing reports and the numeric data graph, over a schema-made database.
#include "lib/ovcont/DatePanel.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/clients/MultiClient.h"
#include "vek/shell/GPDiaryReportForms.h"
#include "vek/base/widgets/KeyForms.h"

#include <QComboBox>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <memory>

namespace {

// Runs the diary's option dialogs, listing reports and graph without a person at the screen. A
// modal runner takes the place of the dialog's own loop: it receives the dialog, fills it in and
// returns 1 for OK or 2 for Cancel. A recorder registered as preview handler collects what the
// reports print. A test stores its rows, installs the runner, and only then calls the Ask or Show
// function, reading the result from the recorder or from Shell.Messages. Both hooks outlive a
// test, so TearDown removes them.
class GPDiaryReportFormsTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        QRPreview::RegisterPreviewHandler(Recorder);
        // The tests rely on this order: the tick list shows Rain as item 0, Tank as 1 and Gauge as
        // 2.
        for (const char *tag : {"Rain", "Tank", "Gauge"})
            Exec(QStringLiteral("INSERT INTO NumericTags (NumericTag, ClientID) VALUES ('%1', 1)").arg(QLatin1String(tag)));
        for (const char *tag : {"Vet", "Shear"})
            Exec(QStringLiteral("INSERT INTO RemTags (ReminderTag) VALUES ('%1')").arg(QLatin1String(tag)));
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        // The runner set by Choose holds a pointer to this fixture and must not stay behind after
        // it.
        KeyForms::SetModalRunner(nullptr);
        TVekDataFixture::TearDown();
    }
    void Reading(const QString &Type, int Day, double Value, int Month = 3)
    {
        // The date literal has the month first: day 30 with the default month becomes #3/30/2024#.
        Exec(QStringLiteral("INSERT INTO NumericData (ClientID, TheDate, DataType, DataValue) VALUES (1, #%1/%2/2024#, "
                            "'%3', %4)")
                 .arg(Month)
                 .arg(Day)
                 .arg(Type)
                 .arg(Value));
    }
    // The user ticks Names in the next tick-list dialog, picks March 2024 and presses OK (or Cancel).
    void Choose(const QStringList &Names, int Result = 1)
    {
        // Names and Result are captured by value, because the runner is called only after Choose
        // has returned.
        KeyForms::SetModalRunner([this, Names, Result](QDialog *Dialog) {
            ++Dialogs;
            auto *form = qobject_cast<TGPDTickListForm *>(Dialog);
            // A dialog of another kind is counted and answered with Cancel, without being touched.
            if (!form)
                return 2;
            // Names that are not in the list are ignored, and no tick is removed, so an empty
            // Names leaves the dialog as it opened.
            for (int i = 0; i < form->Names()->count(); ++i)
                if (Names.contains(form->Names()->item(i)->text()))
                    form->Names()->item(i)->setCheckState(Qt::Checked);
            form->DatePanel()->SetFromDate(SysUtils::EncodeDate(2024, 3, 1));
            form->DatePanel()->SetToDate(SysUtils::EncodeDate(2024, 3, 31));
            return Result;
        });
    }
    // The recorder is shared with the preview registration. Each test has a new one, so Calls
    // starts again for every test.
    std::shared_ptr<TReportRecorder> Recorder = std::make_shared<TReportRecorder>();
    int Dialogs = 0;
};

} // namespace

TEST_F(GPDiaryReportFormsTest, NumericOptionsNeedOneTickedTypeAndGiveTheTickedTypesAndPeriod)
{
    bool okAtFirst = true, okAfterTick = false;
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto *form = static_cast<TGPDTickListForm *>(Dialog);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Diary"));
        EXPECT_EQ(form->Heading()->text(), QStringLiteral("Select Numeric Data Types"));
        EXPECT_EQ(form->HelpContext(), 14014);
        EXPECT_EQ(form->Names()->count(), 3);
        // The state of the OK button is copied out before and after ticking, since the dialog is
        // out of reach once the runner has returned.
        okAtFirst = form->btOK()->isEnabled();
        // Gauge is ticked before Rain on purpose: the result is expected in list order, Rain then
        // Gauge, not in the order of ticking.
        form->Names()->item(2)->setCheckState(Qt::Checked);
        form->Names()->item(0)->setCheckState(Qt::Checked);
        okAfterTick = form->btOK()->isEnabled();
        EXPECT_EQ(form->DatePanel()->cbDate->count(), 12);
        form->DatePanel()->SetFromDate(SysUtils::EncodeDate(2024, 2, 3));
        form->DatePanel()->SetToDate(SysUtils::EncodeDate(2024, 4, 5));
        // The picture goes to the folder named by VEK_SHOT_DIR, or to the test sandbox when that
        // is not set.
        form->grab().save(qEnvironmentVariable("VEK_SHOT_DIR", TestSupport::SandboxDir()) +
                          QStringLiteral("/gpdreportinfon.png"));
        return 1;
    });
    // The list starts with an entry that is not offered, to show that OK replaces the caller's
    // list instead of adding to it.
    QStringList types{QStringLiteral("Old")};
    TDateTime from = 0, to = 0;
    ASSERT_TRUE(GPDiaryReportForms::AskNumericDataOptions(types, from, to));
    EXPECT_FALSE(okAtFirst);
    EXPECT_TRUE(okAfterTick);
    EXPECT_EQ(types, (QStringList{QStringLiteral("Rain"), QStringLiteral("Gauge")}));
    EXPECT_EQ(from, SysUtils::EncodeDate(2024, 2, 3));
    EXPECT_EQ(to, SysUtils::EncodeDate(2024, 4, 5));

    // Cancel leaves the caller's list alone; the keyword dialog gives its text.
    Choose({QStringLiteral("Tank")}, 2);
    EXPECT_FALSE(GPDiaryReportForms::AskNumericDataOptions(types, from, to));
    // Tank was ticked before the dialog was cancelled, yet the caller still has the two types from
    // the first call.
    EXPECT_EQ(types.size(), 2);
    KeyForms::SetModalRunner([](QDialog *Dialog) {
        auto *form = static_cast<TGPDReportInfoForm *>(Dialog);
        EXPECT_EQ(form->SearchText()->text(), QStringLiteral("<<Enter Search Word(s) Here>>"));
        form->SearchText()->setText(QStringLiteral("fence"));
        return 1;
    });
    QString text;
    ASSERT_TRUE(GPDiaryReportForms::AskDiarySearch(text, from, to));
    EXPECT_EQ(text, QStringLiteral("fence"));
}

TEST_F(GPDiaryReportFormsTest, NumericReportListsTheChosenTypesInThePeriodOrTellsThereAreNone)
{
    // The 30 March reading is stored before the one of 2 March, so the report can show them in
    // date order only by sorting.
    Reading(QStringLiteral("Rain"), 30, 12.5);
    Reading(QStringLiteral("Rain"), 2, 4);
    Reading(QStringLiteral("Tank"), 3, 900);
    Reading(QStringLiteral("Gauge"), 4, 1);
    // This Rain reading falls on 2 April, after the period that Choose sets, and must not be
    // listed.
    Reading(QStringLiteral("Rain"), 2, 8, 4);
    Choose({QStringLiteral("Rain"), QStringLiteral("Tank")});
    GPDiaryReportForms::ShowNumericDataReport();
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Diary Numeric Data Values Report")));
    // Three of the five readings remain: Gauge was not chosen and the April reading is too late.
    // Dates are printed with the day first, unlike in the SQL text.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtDate")),
              (QStringList{QStringLiteral("2/03/2024"), QStringLiteral("3/03/2024"), QStringLiteral("30/03/2024")}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtType")),
              (QStringList{QStringLiteral("Rain"), QStringLiteral("Tank"), QStringLiteral("Rain")}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtValue")),
              (QStringList{QStringLiteral("4"), QStringLiteral("900"), QStringLiteral("12.5")}));

    Choose({QStringLiteral("Gauge")});
    // Removing the only Gauge reading leaves a valid choice without data.
    Exec(QStringLiteral("DELETE FROM NumericData WHERE DataType = 'Gauge'"));
    GPDiaryReportForms::ShowNumericDataReport();
    // The count is still 1 from the first report: with no records a message takes the place of the
    // preview.
    EXPECT_EQ(Recorder->Calls, 1);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Dates with Data Values : General Purpose Diary Report"));
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QStringLiteral("There were no records found")));
}

TEST_F(GPDiaryReportFormsTest, ReminderReportShowsTheGlobalTextOfLinkedRemindersOfTheClient)
{
    Exec(QStringLiteral("INSERT INTO GlobalReminders (ReminderID, Notes) VALUES (7, 'Vet visit for the ewes')"));
    // Four reminders, each differing in one respect: this one is linked to a global text, the next
    // is a plain Vet reminder, the third belongs to client 2 and the last has a label that is not
    // chosen.
    Exec(QStringLiteral("INSERT INTO RemindersSet (ClientID, Reminder, TheDate, ReminderID) VALUES (1, 'Vet', #3/5/2024#, 7)"));
    Exec(QStringLiteral("INSERT INTO RemindersSet (ClientID, Reminder, TheDate) VALUES (1, 'Vet', #3/2/2024#)"));
    Exec(QStringLiteral("INSERT INTO RemindersSet (ClientID, Reminder, TheDate) VALUES (2, 'Vet', #3/3/2024#)"));
    Exec(QStringLiteral("INSERT INTO RemindersSet (ClientID, Reminder, TheDate) VALUES (1, 'Shear', #3/4/2024#)"));
    // The report takes its client from this global, so it is set before the report is asked for.
    MultiClient::CurrentClientID = 1;
    Choose({QStringLiteral("Vet")});
    GPDiaryReportForms::ShowReminderDatesReport();
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Diary reminders report")));
    // The plain reminder of 2 March prints its label, while the linked one of 5 March prints the
    // global notes instead of "Vet".
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtReminder")),
              (QStringList{QStringLiteral("Vet"), QStringLiteral("Vet visit for the ewes")}));

    // Cancel, or OK with nothing ticked: nothing at all; a label without reminders: the plain notice.
    Choose({QStringLiteral("Vet")}, 2);
    GPDiaryReportForms::ShowReminderDatesReport();
    Choose({});
    GPDiaryReportForms::ShowReminderDatesReport();
    EXPECT_EQ(Recorder->Calls, 1);
    EXPECT_TRUE(Shell.Messages.isEmpty());
    // Only the reminder goes; the label stays in RemTags, so it can still be ticked in the dialog.
    Exec(QStringLiteral("DELETE FROM RemindersSet WHERE Reminder = 'Shear'"));
    Choose({QStringLiteral("Shear")});
    GPDiaryReportForms::ShowReminderDatesReport();
    EXPECT_EQ(Recorder->Calls, 1);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("No items where found"));
}

TEST_F(GPDiaryReportFormsTest, GraphDrawsEvenlySpacedPointsWithTheRoundedAverageAndIsShownOnlyWhenConfirmed)
{
    Reading(QStringLiteral("Rain"), 1, 1);
    Reading(QStringLiteral("Rain"), 2, 2);
    Reading(QStringLiteral("Rain"), 30, 4);
    Reading(QStringLiteral("Tank"), 9, 5);
    Choose({QStringLiteral("Rain"), QStringLiteral("Tank"), QStringLiteral("Gauge")});
    TGPDGraph graph;
    EXPECT_EQ(graph.windowTitle(), QStringLiteral("Numeric data graphs - General Purpose Diary"));
    ASSERT_TRUE(graph.SelectData());
    TChart &chart = graph.Chart();
    ASSERT_EQ(chart.SeriesCount(), 2); // Gauge has no readings
    TChartSeries *rain = chart.Series(0);
    // The average is (1 + 2 + 4) / 3 = 2.33, shown as 2.
    EXPECT_EQ(rain->Title, QStringLiteral("Rain Average 2"));
    ASSERT_EQ(rain->Count(), 3);
    // The steps are equal although the dates are 1 day and then 28 days apart.
    EXPECT_EQ(rain->Point(1).X - rain->Point(0).X, rain->Point(2).X - rain->Point(1).X);
    EXPECT_EQ(rain->Point(2).Y, 4);
    // The period replaces the first title line; the graph window's second line stays.
    EXPECT_EQ(chart.Title, QStringList({QStringLiteral("Data between 1/03/2024 and 31/03/2024"), QString()}));
    graph.resize(800, 500);
    graph.grab().save(qEnvironmentVariable("VEK_SHOT_DIR", Dir()) + QStringLiteral("/gpdgraph.png"));

    // Cancelled at once: the window is never shown.
    Dialogs = 0;
    Choose({QStringLiteral("Rain")}, 2);
    GPDiaryReportForms::ShowNumericDataGraph();
    // The runner counts every dialog it is handed, so 1 means that only the options dialog came
    // up.
    EXPECT_EQ(Dialogs, 1);
}
