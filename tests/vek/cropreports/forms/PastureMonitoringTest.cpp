// The pasture monitoring reports on the cropping client: the selector's entries and stories, the growth and
// carrying capacity listing (the forecast taking the intake of a week later, a month without an intake), and
// feed on offer for a single day as one list with its running weighted average.

#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "lib/ovcont/DatePanel.h"
#include "vek/cropreports/PastureMonitoring.h"
#include "vek/cropreports/forms/PastureMonitoringForms.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QStackedWidget>
#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>

using namespace CroppingFixture;
using namespace PastureMonitoring;

namespace {

// Runs the pasture monitoring reports over two known pasture records and compares the recorded
// print with figures that can be worked by hand. Set-up replaces the fixture's pasture records
// with one for Top and one for Creek, and adds monthly intakes and a default growth rate. Two
// tests work on the selector form itself; the others build a statement with GrowthSQL or
// MonitoringSQL and pass it to a report function, whose output lands in the recorder registered in
// set-up. Those report tests end by checking that the shell trapped no error.
class PastureMonitoringTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        // The averages and row lists below hold only if the two records added here are the only
        // ones.
        Exec(QStringLiteral("DELETE FROM PastureRecs"));
        // Top: 28 March, growth 30, forecast 40; Creek: 10 May (no intake for May), growth 20.
        const auto rec = [this](int Job, int Pdk, TDateTime Date, double Tdm, double PGR, double Forecast, double Area) {
            Exec(QStringLiteral("INSERT INTO PastureRecs (ClientID, JobNo, PdkID, [Year], TheDate, Tdm, PGR, ForecastPGR, "
                                "Area, PABRID, Site) VALUES (1, %1, %2, '2024', %3, %4, %5, %6, %7, 0, '1')")
                     .arg(Job).arg(Pdk).arg(dbUtil::DateToSQL(Date)).arg(Tdm).arg(PGR).arg(Forecast).arg(Area));
            // Each record also gets a result of 50 for species 1, tied to it by job number. The
            // composition test relies on this species staying out of its listing.
            Exec(QStringLiteral("INSERT INTO PastureRecsDet (ClientID, JobNo, SpeciesID, Result) VALUES (1, %1, 1, 50)").arg(Job));
        };
        // 28 March is close enough to the month's end that a week later falls in April, so the
        // forecast needs a different intake from the growth rate.
        rec(801, PdkTop, SysUtils::EncodeDate(2024, 3, 28), 2000, 30, 40, 10);
        rec(802, PdkCreek, SysUtils::EncodeDate(2024, 5, 10), 1000, 20, 0, 30);
        Exec(QStringLiteral("INSERT INTO IntakeDefaults (TheMonth, InTake) VALUES (3, 15)"));
        // March has 15 and April 8, so using the wrong month changes the result. May has no row,
        // which leaves Creek without an intake.
        Exec(QStringLiteral("INSERT INTO IntakeDefaults (TheMonth, InTake) VALUES (4, 8)"));
        Exec(QStringLiteral("INSERT INTO PdkGrowthRates (PdkID, TheMonth, PGR) VALUES (%1, 3, 45)").arg(PdkTop));
        QRPreview::RegisterPreviewHandler(Recorder);
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        // Selections are shared outside the form, so they are reset to keep one test's choices
        // from reaching the next.
        ReportSelections::ResetSelections();
        TCroppingClientTest::TearDown();
    }
    QString Printed() const { return Recorder->Texts.join(QLatin1Char('|')); }
    std::shared_ptr<TReportRecorder> Recorder = std::make_shared<TReportRecorder>();
};

} // namespace

TEST_F(PastureMonitoringTest, TheSelectorOffersFourEntriesWithTheirStories)
{
    // The flag changes the wording of the same entry: "Pasture Cover" here, "Feed on Offer" in the
    // form's own list below.
    EXPECT_EQ(Entries(true).value(1), QStringLiteral("Pasture Cover : Grouped By Paddocks"));
    auto form = T_ReportSelector::Create<TPastRecsRepForm>();
    // Called directly because this test never shows the window.
    form->FormShow();
    // Stops the test here if the list is short, since the next line reads its second entry.
    ASSERT_EQ(form->cbReportList->count(), 4);
    EXPECT_EQ(form->cbReportList->itemText(1), QStringLiteral("Feed on Offer : Grouped By Paddocks"));
    // isHidden tells whether the widget itself was hidden, so it works on a form that is not
    // shown; isVisible would be false throughout.
    EXPECT_FALSE(form->grpSelect_1->isHidden()); // the species of the composition
    form->cbReportList->setCurrentIndex(int(peGrowthRate));
    EXPECT_TRUE(form->grpSelect_1->isHidden());
    EXPECT_TRUE(form->TheStory->text().startsWith(QLatin1String("This report lists pasture growth rates. The report groups records by ")));
    EXPECT_FALSE(form->CanGroupByManagementGroup()); // not Pemberlo
}

TEST_F(PastureMonitoringTest, TheIndicatorGroupBoxSitsWhollyBelowThePaddockTree)
{
    const bool indicators = ProgramOptions::Flags().IndicatorPaddocks;
    ProgramOptions::Flags().IndicatorPaddocks = true;
    // The flag is global and tear-down does not reset it. The guard puts it back even when an
    // ASSERT leaves the test early.
    const auto restore = qScopeGuard([indicators] { ProgramOptions::Flags().IndicatorPaddocks = indicators; });
    auto form = T_ReportSelector::Create<TPastRecsRepForm>();
    // Shown for real, because the geometry read below is settled only once the layout has run.
    form->show();
    // The growth rate entry hides the species group, so stepping through it and on to another
    // entry checks the placement after each change, not just at the start.
    for (const int entry : {0, int(peGrowthRate), 1}) {
        form->cbReportList->setCurrentIndex(entry);
        const QRect box = form->cbListIndicatorPaddocks->geometry(), tree = form->NoteBook1->geometry();
        ASSERT_FALSE(form->cbListIndicatorPaddocks->isHidden());
        EXPECT_GE(box.top(), tree.bottom()) << entry;
        // A child's geometry is given in its parent's coordinates, which is what the group's
        // rect() uses too, so the two can be compared directly.
        EXPECT_TRUE(form->grpSelect_2->rect().contains(box)) << entry;
        // At less than its size hint the check box could have its caption cut off.
        EXPECT_GE(box.width(), form->cbListIndicatorPaddocks->sizeHint().width()) << entry;
    }
    // Saves a picture only when the environment variable names a folder; no check depends on it.
    if (const QString shots = qEnvironmentVariable("VEK_SHOT_DIR"); !shots.isEmpty())
        form->grab().save(QDir(shots).filePath(QStringLiteral("pasture-selector.png")));
}

TEST_F(PastureMonitoringTest, CarryingCapacityUsesTheMonthsIntakeAndTheForecastAWeekLater)
{
    PastureMonitoringForms::ShowPastureGrowthCarryingCapacityReport(
        GrowthSQL(SysUtils::EncodeDate(2024, 1, 1), SysUtils::EncodeDate(2024, 12, 31)));
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Pasture Growth Rate and Carrying Capacity Report"));
    // Creek (May, no intake): zeros; Top: 30 / 15 = 2.0 a hectare, 2 x 100 = 200, forecast 40 / April's 8 = 5.0,
    // default 45 / 15 = 3.0.
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblPaddock")), (QStringList{QStringLiteral("Creek"), QStringLiteral("Top")}));
    // A month without an intake prints zero and does not divide by it.
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblPerArea")), (QStringList{QStringLiteral("0.0"), QStringLiteral("2.0")}));
    // The total multiplies by the paddock's size of 100; the record's own area of 10 would give
    // 20.
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblTotal")), (QStringList{QStringLiteral("0"), QStringLiteral("200")}));
    // 28 March plus seven days is 4 April, hence 40 / 8. March's intake of 15 would give 2.7.
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblForecast")), (QStringList{QStringLiteral("0.0"), QStringLiteral("5.0")}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblDefault")), (QStringList{QStringLiteral("0.0"), QStringLiteral("3.0")}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(PastureMonitoringTest, FeedOnOfferForOneDayIsOneListAndTheGrowthRateAverages)
{
    TMonitoringInput in;
    in.Entry = peFeedOnOffer;
    in.DatesMode = true;
    // The same date at both ends makes a single day, which leaves out Creek's record of 10 May.
    in.FromDate = in.ToDate = SysUtils::EncodeDate(2024, 3, 28);
    PastureMonitoringForms::ShowPastureMonitoringReport(SeasonText(in, QStringLiteral("9999")), MonitoringSQL(in), in.Entry,
                                                        true, true, false, false, {});
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_TRUE(Recorder->Title.startsWith(QLatin1String("Pasture Cover(FOO) Listed By Paddock  Between "))) << Recorder->Title.toStdString();
    EXPECT_EQ(Recorder->Column(QStringLiteral("txt0")), (QStringList{QStringLiteral("Top")}));
    // With one record in the list the weighted average equals its value, whatever the weight.
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("2000.0"))) << Printed().toStdString();
    // Seasons mode, growth rates: both records, the farm's average 25.
    in.Entry = peGrowthRate;
    // The single day is still set in the input but no longer limits the rows: the average below
    // needs both records.
    in.DatesMode = false;
    PastureMonitoringForms::ShowPastureMonitoringReport(QStringLiteral("2024"), MonitoringSQL(in), in.Entry, false, false,
                                                        false, false, {});
    ASSERT_EQ(Recorder->Calls, 2);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Pasture Growth Rate Listed By Paddock 2024"));
    // The plain mean of 30 and 20. Weighting by the recorded areas of 10 and 30 would give 22.5.
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("25.0"))) << Printed().toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(PastureMonitoringTest, AnIndicatorPaddockNamesThePaddocksItRepresents)
{
    // Top stands for Creek and Hill; Creek for none.
    Exec(QStringLiteral("UPDATE PdkStats SET IndicatorPdkID = %1 WHERE PdkID IN (%2, %3)").arg(PdkTop).arg(PdkCreek).arg(PdkHill));
    TMonitoringInput in;
    in.Entry = peFeedOnOffer;
    // The last true asks for the names of the represented paddocks; the second run below differs
    // only in this argument.
    PastureMonitoringForms::ShowPastureMonitoringReport(QStringLiteral("2024"), MonitoringSQL(in), in.Entry, false, false,
                                                        false, true, {});
    ASSERT_EQ(Recorder->Calls, 1);
    const QStringList represented = Recorder->Texts.filter(QStringLiteral("Represented Paddocks :"));
    // In the order of the groups, Creek before Top. Hill has no pasture record and so no group of
    // its own.
    EXPECT_EQ(represented, (QStringList{QStringLiteral("Represented Paddocks : None"),
                                        QStringLiteral("Represented Paddocks : Creek, Hill")}))
        << Printed().toStdString();
    // Without the choice the group names nobody.
    PastureMonitoringForms::ShowPastureMonitoringReport(QStringLiteral("2024"), MonitoringSQL(in), in.Entry, false, false,
                                                        false, false, {});
    EXPECT_TRUE(Recorder->Texts.filter(QStringLiteral("Represented")).isEmpty());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(PastureMonitoringTest, TheCompositionHasAColumnPerChosenSpecies)
{
    // The detail rows carry only the species id, while the report is asked for species by name, so
    // the name has to exist here.
    Exec(QStringLiteral("INSERT INTO TargetsList (ClientID, ItemID, ItemName, ShortName, ItemType) VALUES (1, 77, "
                        "'Clover', 'Clov', 'H')"));
    for (int job : {801, 802})
        Exec(QStringLiteral("INSERT INTO PastureRecsDet (ClientID, JobNo, SpeciesID, Result) VALUES (1, %1, 77, 20)").arg(job));
    TMonitoringInput in;
    in.Entry = peComposition;
    // The last argument lists the chosen species; the other reports in these tests pass it empty.
    PastureMonitoringForms::ShowPastureMonitoringReport(QStringLiteral("2024"), MonitoringSQL(in), in.Entry, false, false,
                                                        false, false, {QStringLiteral("Clover")});
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Pasture Composition 2024"));
    // Both records' clover result of 20 under the species' name; the species not chosen has no column.
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Clover"))) << Printed().toStdString();
    // At least two, because an average of two equal results would print the same figure again.
    EXPECT_GE(Recorder->Texts.count(QStringLiteral("20.0")), 2) << Printed().toStdString();
    // Both records still hold 50 for species 1, so its absence shows that the choice limits the
    // columns.
    EXPECT_FALSE(Recorder->Texts.contains(QStringLiteral("50.0"))) << Printed().toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}
