// The matings, births and pregnancy test reports on the month of livestock data: the ewes mated with recorded sires
// and the steers in the yards without; two offspring mobs from one mating of the ewes on consecutive lines and one
// from a mating without mothers; pregnancy scans of the ewes (counted embryos) and the steers (none). The sire tally,
// the sires block, the mothers counted once, the percentages and the scanning layout's sums; the selector through
// StartupServices::Connect().

#include "tests/vek/lsreports/StockReturnFixture.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/lsreports/forms/PdfLines.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/support/TestSupport.h"
#include "lib/ovcont/DatePanel.h"
#include "vek/StartupServices.h"
#include "vek/base/Registry.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/lsreports/Matings.h"
#include "vek/lsreports/forms/MatingReports.h"
#include "vek/reports/ReportSelections.h"
#include "vek/shell/ScafoldCommands.h"

#include <QComboBox>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

using namespace LivestockFixture;
using namespace MatingReports;

// Adds its own matings, births and scans to the fixture's month, then lets each report print into
// Recorder, which keeps the printed texts by item name for the tests to read back. The figures are
// chosen so that a wrong rule changes a total, so a changed tally here means working out the
// expected texts again.
class MatingReportsTest : public TStockReturnTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the statements below delete from and insert
        // into the data it provides.
        TStockReturnTest::SetUp();
        TestSupport::PinFormatSettings();
        // Cleared here and again in TearDown, so that selections kept outside the fixture cannot
        // pass from one test to the next.
        ReportSelections::ResetSelections();
        // The path is set once, so each report of a test prints to the same PDF; read the file
        // before running the next report.
        Recorder->PdfFile = Pdf.filePath(QStringLiteral("report.pdf"));
        QRPreview::RegisterPreviewHandler(Recorder);
        using LSBoundSQL::Insert;
        // Births already in the month would add to the sums. With them gone the offspring totals
        // come from the three rows below alone: 30 + 14 + 5 = 49.
        LSBoundSQL::Exec(QStringLiteral("DELETE FROM LS_MobStats WHERE Births > 0"), {});
        // Activity -1 rows are read by the mating reports and -2 rows by the pregnancy reports.
        // Rate changes its meaning with them: the sire percentage for a mating (2.5), the result
        // of the test for a scan (85, printed as 85.0).
        const struct {
            int Mob, Pdk, Activity, Job;
            TDateTime Date;
            int Tally;
            double Rate;
        } recs[] = {{MobEwes, PdkFlat, -1, 710, Day(2), 40, 2.5},
                    {MobSteers, Yards, -1, 711, Day(3), 20, 2.5},
                    {MobEwes, PdkFlat, -2, 720, Day(20), 40, 85},
                    {MobSteers, PdkRidge, -2, 721, Day(21), 20, 50}};
        // Post-incremented in the insert, so the four rows get the keys 6001 to 6004.
        int key = 1;
        for (const auto &r : recs)
            Insert(QStringLiteral("ls_MobRecs"), {{QStringLiteral("ClientID"), 1},
                                                  {QStringLiteral("JobNo"), r.Job},
                                                  {QStringLiteral("MobRecsKey"), 6000 + key++},
                                                  {QStringLiteral("MobID"), r.Mob},
                                                  {QStringLiteral("PdkID"), r.Pdk},
                                                  {QStringLiteral("TheDate"), double(r.Date)},
                                                  {QStringLiteral("ActivityID"), r.Activity},
                                                  {QStringLiteral("Tally"), r.Tally},
                                                  {QStringLiteral("RateHd"), r.Rate},
                                                  {QStringLiteral("PABRID"), 0}});
        // Two rams are recorded for the ewes' job 710, while 40 x 2.5% would calculate one, so a
        // printed 2 can only be the recorded tally. Job 711 gets no sires, which leaves the
        // steers' line to the calculated figure.
        Insert(QStringLiteral("LS_MateSires"), {{QStringLiteral("ClientID"), 1},
                                                {QStringLiteral("JobNo"), 710},
                                                {QStringLiteral("MobID"), MobRams},
                                                {QStringLiteral("PdkID"), PdkFlat},
                                                {QStringLiteral("Tally"), 2}});
        // 20 + 9 + 1 = 30 of the 40 ewes carry 20 + 18 + 3 = 41 embryos. The steers' job 721 has
        // no such row, so the scanning layout also has to print a line without counts.
        Insert(QStringLiteral("LS_Attributes"), {{QStringLiteral("ClientID"), 1},
                                                 {QStringLiteral("JobNo"), 720},
                                                 {QStringLiteral("MobID"), MobEwes},
                                                 {QStringLiteral("PdkID"), PdkFlat},
                                                 {QStringLiteral("OneEmbryo"), 20},
                                                 {QStringLiteral("TwoEmbryos"), 9},
                                                 {QStringLiteral("ThreeEmbryos"), 1},
                                                 {QStringLiteral("FourEmbryos"), 0}});
        // The first two rows share job, mothers' mob and the 40 mothers. Adding both would give 80
        // mothers and 61.25% instead of 40 and 122.5%. The third row is another job with a mother
        // tally of 0, the division by zero case.
        const struct {
            int Mob, Job, Births, DamTally;
            TDateTime Date;
        } births[] = {{MobMixed, 730, 30, 40, Day(25)}, {MobWethers, 730, 14, 40, Day(25)}, {MobWethers, 731, 5, 0, Day(26)}};
        for (const auto &b : births)
            Insert(QStringLiteral("LS_MobStats"), {{QStringLiteral("ClientID"), 1},
                                                   {QStringLiteral("JobNo"), b.Job},
                                                   {QStringLiteral("Sequence"), 0},
                                                   {QStringLiteral("ActivityID"), 1160},
                                                   {QStringLiteral("TheDate"), double(b.Date)},
                                                   {QStringLiteral("MobID"), b.Mob},
                                                   {QStringLiteral("PdkID"), PdkFlat},
                                                   {QStringLiteral("Births"), b.Births},
                                                   {QStringLiteral("DamMobID"), MobEwes},
                                                   {QStringLiteral("DamTally"), b.DamTally}});
    }
    void TearDown() override
    {
        // The handler is held outside the fixture, so it is taken out before the base class clears
        // up; otherwise reports of a later test could still reach this Recorder.
        QRPreview::RegisterPreviewHandler(nullptr);
        ReportSelections::ResetSelections();
        TStockReturnTest::TearDown();
    }
    // A name that was not recorded gives an empty list, so an isEmpty() check proves something
    // only when the name is spelt exactly as the report has it.
    QStringList Named(const QString &Name) const { return Recorder->ByName.value(Name); }
    // The range covers the whole month, so each row seeded on days 2 to 26 falls inside it.
    static QString SQL(int Entry, bool Scanning = false) { return Matings::EntrySQL(Entry, Day(1), Day(31), Scanning); }
    // The leading space belongs to the suffix: the expected titles have two spaces before
    // "Between".
    const QString Suffix = QStringLiteral(" Between 1/07/2024 and 31/07/2024");
    // The first page of the last PDF against its control image (the printing time in the footer differs).
    ::testing::AssertionResult MatchesControl(const QString &Name) const
    {
        // Reads the PDF from disk, so it has to be called before another report prints to the same
        // path.
        return ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 50), Name, 0.01);
    }
    // Declared before Recorder and therefore destroyed after it; the directory and the PDF in it
    // go with the fixture object.
    QTemporaryDir Pdf;
    std::shared_ptr<TPdfRecorder> Recorder = std::make_shared<TPdfRecorder>();
};

} // namespace

TEST_F(MatingReportsTest, SireTallyMothersAndPercentRules)
{
    // The exact products are 1, 0.5, 1.5, 1.5 and 2.5, and the expected sires 1, 0, 2, 2 and 2: a
    // half goes to the even neighbour. Rounding halves up would give 1 sire for 20 mated and 3 for
    // 100 at 2.5%.
    const struct {
        double Tally, Percent;
        int Sires;
    } sires[] = {{40, 2.5, 1}, {20, 2.5, 0}, {60, 2.5, 2}, {100, 1.5, 2}, {100, 2.5, 2}};
    for (const auto &s : sires)
        EXPECT_EQ(Matings::SireTally(s.Tally, s.Percent), s.Sires) << s.Tally << " x " << s.Percent;
    // The counter compares each line with the one before it: a new key returns its mothers, a
    // repeated key returns 0 and leaves counted false.
    Matings::TMothersCount mothers;
    bool counted = false;
    EXPECT_EQ(mothers.Add(102, 730, 11, 40, counted), 40);
    EXPECT_EQ(mothers.Add(102, 730, 11, 40, counted), 0);
    EXPECT_FALSE(counted);
    // Another job with the same mob and paddock arguments is a new mating, so its 12 mothers
    // count.
    EXPECT_EQ(mothers.Add(102, 731, 11, 12, counted), 12);
    // Only consecutive lines share their mothers.
    EXPECT_EQ(mothers.Add(102, 730, 11, 40, counted), 40);
    // Without the reset the next call would repeat the line just added and return 0.
    mothers.Reset();
    EXPECT_EQ(mothers.Add(102, 730, 11, 40, counted), 40);
    // Both percentages give 0 for an empty divisor, which the births without mothers depend on.
    EXPECT_EQ(Matings::Percent(5, 0), 0.0);
    EXPECT_EQ(Matings::ExpectedPercent(0, 0), 0.0);
    // 20 + 2 x 9 + 3 x 1 + 4 x 0 = 41 offspring expected of 40 ewes, 41 / 40 = 102.5%.
    EXPECT_DOUBLE_EQ(Matings::ExpectedPercent(Matings::ExpectedTally(20, 9, 1, 0), 40), 102.5);
    EXPECT_EQ(Matings::Story(1, QStringLiteral("Block")),
              QStringLiteral("This report lists mated mobs and their mating details listed by Block, for the selected "
                             "date range."));
}

TEST_F(MatingReportsTest, MatedMobsWithTheirSires)
{
    Recorder->Shot = QStringLiteral("ls-mated-mobs.png");
    RunMatedMobsReport(Suffix, SQL(Matings::meMatedByPaddocks), false);
    // Stops here if nothing was printed, since the checks below would then compare empty lists.
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Mated Mobs Report  Between 1/07/2024 and 31/07/2024"));
    // The yards (no farm) first: the steers, no sires recorded, 20 x 2.5% rounds to 0; the ewes with their ram.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtMobCode")),
              (QStringList{QStringLiteral("U-22-005-02A"), QStringLiteral("F-22-002-01A")}));
    // The ewes' entry is empty because their recorded sires take the place of the calculated
    // tally.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtSireTally")), (QStringList{QStringLiteral("0"), QString()}));
    EXPECT_EQ(Named(QStringLiteral("memSires")).size(), 1);
    EXPECT_TRUE(Named(QStringLiteral("memSires")).value(0).startsWith(QStringLiteral("M-22-001-01A")));
    EXPECT_EQ(Named(QStringLiteral("txtSireTotal")), QStringList{QStringLiteral("2")});
    // One footer for each paddock, in the order of the lines above: the yards' 20, then the flat's
    // 40.
    EXPECT_EQ(Named(QStringLiteral("PdkFooterSumTally")), (QStringList{QStringLiteral("20"), QStringLiteral("40")}));

    // Every farm filtered out: the yards' mating stays.
    auto &filter = Registry::Entry<FarmFilterServices::TFarmFilter>().IsFarmIncluded;
    // The filter is a reference into the registry, so assigning to it changes the filter for the
    // whole program until the saved one is put back.
    const auto saved = filter;
    filter = [](const QString &) { return false; };
    RunMatedMobsReport(Suffix, SQL(Matings::meMatedByPaddocks), false);
    filter = saved;
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtMobCode")), QStringList{QStringLiteral("U-22-005-02A")});

    // The by-mobs layout drops the mob heading from the columns and prints a paddock heading
    // instead.
    RunMatedMobsReport(Suffix, SQL(Matings::meMatedByMobs), true);
    EXPECT_TRUE(Named(QStringLiteral("lblMobCode")).isEmpty());
    EXPECT_EQ(Named(QStringLiteral("lblPdk")), QStringList{QStringLiteral("Paddock")});
}

TEST_F(MatingReportsTest, OffspringCountsTheMothersOnce)
{
    Recorder->Shot = QStringLiteral("ls-offspring-percentages.png");
    RunOffspringByMobsReport(Suffix, SQL(Matings::meOffspringByMobs));
    ASSERT_EQ(Recorder->Calls, 1);
    // 30 and 14 born of one mating of 40 ewes: mothers once; the 5 of a mating without mothers at 0%.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtMothers")),
              (QStringList{QStringLiteral("40"), QString(), QStringLiteral("0")}));
    // 30 / 40 and 14 / 40: the second line still divides by the 40 mothers, although its own
    // mothers column stays blank.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtPercent")),
              (QStringList{QStringLiteral("75"), QStringLiteral("35"), QString()}));
    // 49 born to 40 mothers: 122.5%.
    EXPECT_EQ(Named(QStringLiteral("PdkFooterBirths")), QStringList{QStringLiteral("49")});
    EXPECT_EQ(Named(QStringLiteral("PdkFooterMothers")), QStringList{QStringLiteral("40")});
    EXPECT_EQ(Named(QStringLiteral("PdkFooterPercent")), QStringList{QStringLiteral("122.5")});
    // The births form a single group, so the grand total repeats that group's footer.
    EXPECT_EQ(Named(QStringLiteral("SummaryPercent")), QStringList{QStringLiteral("122.5")});
    // The page as printed, figures in its text.
    EXPECT_TRUE(MatchesControl(QStringLiteral("lsreports-offspring-percentages.png")));
    const std::vector<QStringList> pages = PdfLinePages(Recorder->PdfFile);
    // Has to be an ASSERT, because pages[0] is read next.
    ASSERT_EQ(pages.size(), 1u);
    const QString page = pages[0].join(u'\n');
    EXPECT_TRUE(page.contains(QStringLiteral("122.5"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Grand Totals :"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("75"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("35"))) << page.toStdString();

    // Grouping by paddock must not change the totals: the mothers are still counted once.
    RunOffspringByPaddocksReport(Suffix, SQL(Matings::meOffspringByPaddocks));
    EXPECT_EQ(Named(QStringLiteral("FooterBirths")), QStringList{QStringLiteral("49")});
    EXPECT_EQ(Named(QStringLiteral("FooterMothers")), QStringList{QStringLiteral("40")});
}

TEST_F(MatingReportsTest, PregnancyTestsAndTheScanningLayout)
{
    RunPregnancyTestsByMobsReport(Suffix, SQL(Matings::mePregnancyByMobs));
    EXPECT_EQ(Recorder->Title, QStringLiteral("Pregancy Tests Report  Between 1/07/2024 and 31/07/2024"));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtRateHd")), (QStringList{QStringLiteral("50.0"), QStringLiteral("85.0")}));
    // 40 ewes and 20 steers.
    EXPECT_EQ(Named(QStringLiteral("SummarySumTally")), QStringList{QStringLiteral("60")});

    Recorder->Shot = QStringLiteral("ls-scanning-by-paddocks.png");
    // The scanning layout needs its statement built with Scanning set, unlike the plain listing
    // above.
    RunScanningByPaddocksReport(Suffix, SQL(Matings::mePregnancyByPaddocks, true));
    // The ewes' 20 + 2 x 9 + 3 x 1 = 41 expected of 40: 102.5%; the steers none counted: 0.
    // Hillside's ridge (the steers) before Riverbend's flat.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtExpected")), (QStringList{QStringLiteral("0"), QStringLiteral("41")}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtExpectedPC")),
              (QStringList{QStringLiteral("0.0"), QStringLiteral("102.5")}));
    EXPECT_EQ(Named(QStringLiteral("SummaryExpected")), QStringList{QStringLiteral("41")});
    EXPECT_EQ(Named(QStringLiteral("SummaryTally")), QStringList{QStringLiteral("60")});
    // 41 / 60 = 68.3%: the 20 steers stay in the divisor although they have no embryo counts.
    EXPECT_EQ(Named(QStringLiteral("SummaryExpectedPC")), QStringList{QStringLiteral("68.3")});
    EXPECT_EQ(Named(QStringLiteral("FooterTwoEmbryos")), (QStringList{QStringLiteral("0"), QStringLiteral("9")}));
}

TEST_F(MatingReportsTest, TheSelectorThroughTheProgramsWiring)
{
    StartupServices::Connect();
    // Registered again after Connect(), so that Recorder is the handler in force whatever the
    // wiring has set.
    QRPreview::RegisterPreviewHandler(Recorder);
    QStringList titles;
    // Stands in for the modal loop: the lambda does the user's steps on the dialog and its return
    // value serves as the result.
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto *form = qobject_cast<TMatedMobsReps *>(Dialog);
        EXPECT_TRUE(form);
        // EXPECT_TRUE does not stop the lambda, and ASSERT cannot be used in one that returns a
        // value, so the null case leaves here.
        if (!form)
            return 2;
        form->show();
        QApplication::processEvents();
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Mated Mobs and Offspring Percentages Reports"));
        EXPECT_EQ(form->cbReportList->count(), 6);
        EXPECT_FALSE(form->FullorSummary->isVisible());
        SaveShot(form, QStringLiteral("ls-matings-selector.png"));
        form->DatePanel1->SetFromDate(Day(1));
        form->DatePanel1->SetToDate(Day(31));
        // Titles are collected after each run because the next report replaces Recorder->Title.
        form->btDoItClick();
        titles << Recorder->Title;
        // The entry constant is used as the list index, so the order of the combo box has to
        // follow the Matings entries.
        form->cbReportList->setCurrentIndex(Matings::meOffspringByPaddocks);
        EXPECT_TRUE(form->FullorSummary->isVisibleTo(form)) << form->cbReportList->currentIndex();
        SaveShot(form, QStringLiteral("ls-matings-selector-offspring.png"));
        form->btDoItClick();
        titles << Recorder->Title;
        form->hide();
        return 2;
    });
    // The runner captures locals of this test by reference, so it must be removed on every way out
    // of the function.
    const auto restore = qScopeGuard([] { KeyForms::SetModalRunner(nullptr); });
    ScafoldCommands::OpenScreenFor(QStringLiteral("&Matings, Births and Offspring Percentages Reports..."),
                                   QStringLiteral("ShowMatedMobsReports"), {}, QStringLiteral("test"));
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Mated Mobs Report  Between 1/07/2024 and 31/07/2024"),
                                   QStringLiteral("Offspring Percentages and Numbers Report  Between 1/07/2024 and "
                                                  "31/07/2024")}));
    // The selector's last report gives the same 49 births as the direct call in the offspring
    // test.
    EXPECT_EQ(Named(QStringLiteral("FooterBirths")), QStringList{QStringLiteral("49")});
}
