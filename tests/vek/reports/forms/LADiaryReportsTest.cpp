// The printed livestock diary read back from its prepared pages: grouped by date and by paddock, a job's notes
// once under its first row, the masks of the text columns, and the selection filter (areas, else an item named).

#include "tests/vek/livestock/LivestockTestBase.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "vek/livestock/LSReportHooks.h"
#include "vek/reports/ReportSelections.h"
#include "vek/reports/forms/LADiaryReports.h"
#include "vek/reports/forms/ReportsForms.h"

#include "platform/rtl/Classes.h"

using namespace LivestockFixture;

namespace {

// Puts five diary rows into the work table, has the diary reports print them into a recorder
// instead of a preview window, and compares the recorded texts. SetUp registers the recorder as
// preview handler, each test then calls a report, and the report's prepared pages come back by
// printable name through Named or by detail column through Recorder->Column. The texts by name are
// replaced at each preview, so a test must read them before it shows the next report. The report
// selections are shared between tests and are therefore reset both before and after each one.
class LADiaryReport : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        QRPreview::RegisterPreviewHandler(Recorder);
        ReportSelections::ResetSelections();
        // Job 1 (three lines, its notes on each), job 2 without notes, job 3 the next day.
        const struct {
            int Day, Job;
            const char *Farm, *Pdk, *Mob, *Activity, *Item, *Rate, *Cost, *Total, *Notes;
            int Number;
        } rows[] = {
            {6, 1, "Riverbend", "Top", "RAMS", "Drench", "Ivomec", "2.5", "1.5", "30", "Check weights", 20},
            {6, 1, "Riverbend", "Flat", "EWES", "Drench", "Ivomec", "2.5", "1.5", "45", "Check weights", 30},
            {6, 1, "Hillside", "Gully", "WETHERS", "Drench", "Ivomec", "0", "0", "0", "Check weights", 16},
            {6, 2, "Hillside", "Ridge", "STEERS", "Movement", "", "", "", "", "", 20},
            {7, 3, "Riverbend", "Flat", "EWES", "Feeding", "Hay bales", "1.25", "12", "360.5", "Windy", 30},
        };
        for (const auto &r : rows) {
            // An empty text is written as NULL and not as an empty string, so job 2 has neither
            // rate nor notes, whereas the "0" of the Gully row is a real value. The rate column
            // checks rely on that difference.
            const auto text = [](const char *v) {
                return QString::fromLatin1(v).isEmpty() ? QStringLiteral("NULL")
                                                        : QLatin1Char('\'') + QLatin1String(v) + QLatin1Char('\'');
            };
            // Each arg call fills the lowest place marker still left: the date takes %1, the job
            // %2, the nine texts %3 to %11 and the number %12. A new column has to keep the
            // markers and the args in the same order.
            Exec(QStringLiteral("INSERT INTO LaDiaryReport (ClientID, TheDate, JobNo, Farm, Pdk, Mob, Activity, Item, "
                                "RateHd, Cost, TotCost, Notes, Number, [Group]) VALUES (1, %1, %2, %3, %4, %5, %6, %7, "
                                "%8, %9, %10, %11, %12, 'g')")
                     .arg(dbUtil::DateToSQL(Day(r.Day)))
                     .arg(r.Job)
                     .arg(text(r.Farm), text(r.Pdk), text(r.Mob), text(r.Activity), text(r.Item), text(r.Rate),
                          text(r.Cost), text(r.Total), text(r.Notes))
                     .arg(r.Number),
                 QStringLiteral("VekWorkLocal"));
        }
    }
    void TearDown() override
    {
        // Leaves no chosen areas or items and no handler behind for the next test, before the base
        // fixture is taken down.
        ReportSelections::ResetSelections();
        QRPreview::RegisterPreviewHandler(nullptr);
        TLivestockTest::TearDown();
    }
    // Gives the texts of one printable over all pages, first lines only. A name that was not
    // printed gives an empty list, which is how the tests check that something is absent.
    QStringList Named(const QString &Name) const { return Recorder->ByName.value(Name); }
    std::shared_ptr<TNamedRecorder> Recorder = std::make_shared<TNamedRecorder>();
};

} // namespace

TEST_F(LADiaryReport, ByDateEachDayItsRowsAndAJobsNotesOnce)
{
    ReportsForms::RegisterLivestockReports();
    // Registration has to fill the hook first; the assertion ends the test here rather than
    // letting it call an empty one.
    ASSERT_TRUE(Registry::Entry<LSReportHooks::THooks>().ShowLADiaryByDateReport);
    // The name stays set for the later previews of this test, so when VEK_SHOT_DIR is given the
    // picture ends up showing the last report.
    Recorder->Shot = QStringLiteral("la-diary-by-date.png");
    // The first flag takes all rows regardless of the selections, the second prints the notes.
    Registry::Entry<LSReportHooks::THooks>().ShowLADiaryByDateReport(QStringLiteral("July 2024"), true, true);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Livestock Activities Diary Report : Activities Grouped by  Date"));
    // The printed heading adds the period to the report's title, here after a colon; the paddock
    // report adds it without one. The doubled space before "Date" is part of the expected text.
    EXPECT_EQ(
        Named(QStringLiteral("QRTitle")),
        QStringList{QStringLiteral("Livestock Activities Diary Report : Activities Grouped by  Date : July 2024")});
    EXPECT_EQ(Named(QStringLiteral("txtGroup")),
              (QStringList{SysUtils::DateToStr(Day(6)), SysUtils::DateToStr(Day(7))}));
    // Within a day by job, then mob.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtMob")),
              (QStringList{QStringLiteral("EWES"), QStringLiteral("RAMS"), QStringLiteral("WETHERS"),
                           QStringLiteral("STEERS"), QStringLiteral("EWES")}));
    // The masks: no zero shown, two decimals for money.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtRateHd")),
              (QStringList{QStringLiteral("2.5"), QStringLiteral("2.5"), QStringLiteral(" "), QString(),
                           QStringLiteral("1.25")}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtCost")).first(), QStringLiteral("1.50"));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtTotCost")).last(), QStringLiteral("$360.50"));
    // Job 1 stores its notes on three rows and they appear once; job 2 has none. Two notes are
    // left, and the label is counted too because it must print only along with them.
    EXPECT_EQ(Named(QStringLiteral("txtNotes")),
              (QStringList{QStringLiteral("Check weights"), QStringLiteral("Windy")}));
    EXPECT_EQ(Named(QStringLiteral("lblNotes")).size(), 2);

    // Without notes; and prepared again the notes start over.
    LADiaryReports::ShowLADiaryByDateReport(QStringLiteral("July 2024"), true, false);
    EXPECT_TRUE(Named(QStringLiteral("txtNotes")).isEmpty());
    LADiaryReports::ShowLADiaryByDateReport(QStringLiteral("July 2024"), true, true);
    // Still two: if the report remembered job 1 as already printed from the earlier run, its notes
    // would be missing here.
    EXPECT_EQ(Named(QStringLiteral("txtNotes")).size(), 2);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(LADiaryReport, ByPaddockEachPaddockItsRowsByDate)
{
    Recorder->Shot = QStringLiteral("la-diary-by-paddock.png");
    LADiaryReports::ShowLADiaryByPaddockReport(QStringLiteral("July 2024"), true, true);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(
        Named(QStringLiteral("QRTitle")),
        QStringList{QStringLiteral("Livestock Activities Diary Report : Activities Grouped by  Paddock July 2024")});
    // Farms come before paddocks in the order: Hillside's Gully and Ridge, then Riverbend's Flat
    // and Top. By paddock name alone Flat would lead. Flat has two rows but one heading.
    EXPECT_EQ(Named(QStringLiteral("txtGroup")), (QStringList{QStringLiteral("Gully"), QStringLiteral("Ridge"),
                                                              QStringLiteral("Flat"), QStringLiteral("Top")}));
    // With the paddock in the group heading, the paddock column carries the date instead, and its
    // label changes to match.
    EXPECT_EQ(Named(QStringLiteral("lblPdk")), QStringList{QStringLiteral("Date")});
    // Flat gives the third and fourth dates, the 6th and then the 7th. Top follows with the 6th
    // again, since dates are sorted only within a paddock.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtPdk")),
              (QStringList{SysUtils::DateToStr(Day(6)), SysUtils::DateToStr(Day(6)), SysUtils::DateToStr(Day(6)),
                           SysUtils::DateToStr(Day(7)), SysUtils::DateToStr(Day(6))}));
    // Job 1's notes under its first row (Gully), not again on Flat or Top; job 3's under Flat.
    EXPECT_EQ(Named(QStringLiteral("txtNotes")),
              (QStringList{QStringLiteral("Check weights"), QStringLiteral("Windy")}));
}

TEST_F(LADiaryReport, TheFilterTakesTheChosenPaddocksAndRowsNamingAChosenItem)
{
    // An area is named as paddock, colon, farm.
    ReportSelections::SelectedAreas().Add(QStringLiteral("Top: Riverbend"));
    // Lower case and only part of the name, yet it has to find "Hay bales".
    ReportSelections::SelectedItems().Add(QStringLiteral("hay"));
    LADiaryReports::ShowLADiaryByDateReport(QStringLiteral("July 2024"), false, true);
    // Either match is enough: RAMS is in Top but was given Ivomec, and EWES is in Flat but was fed
    // hay. The ewes' drench row on the 6th meets neither condition and drops out.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtMob")),
              (QStringList{QStringLiteral("RAMS"), QStringLiteral("EWES")}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtItem")),
              (QStringList{QStringLiteral("Ivomec"), QStringLiteral("Hay bales")}));
    // All rows: the filter is dropped.
    LADiaryReports::ShowLADiaryByDateReport(QStringLiteral("July 2024"), true, true);
    // The selections are still filled at this point, so getting all five rows back is due to the
    // flag alone.
    EXPECT_EQ(Recorder->Rows.size(), 5u);
}
