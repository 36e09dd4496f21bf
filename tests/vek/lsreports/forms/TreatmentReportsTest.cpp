// The treatments, feeding and shearing reports on the month of livestock data with treatments (one split over two
// batches, one without a batch, one in the yards), feeding over the month and a shearing: the entries by the wool
// system, each listing's lines, batch lines and totals, the feeds' rate per head per day, the selector through
// StartupServices::Connect() with its stored batch option.

#include "tests/vek/lsreports/StockReturnFixture.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/lsreports/forms/PdfLines.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/support/TestSupport.h"
#include "lib/ovcont/DatePanel.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/StartupServices.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Settings.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/lsreports/Treatments.h"
#include "vek/lsreports/forms/TreatmentReports.h"
#include "vek/reports/ReportSelections.h"
#include "vek/shell/ScafoldCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

using namespace LivestockFixture;
using namespace TreatmentReports;
using Treatments::TMode;

// Adds two activities, three consumables, one shearing, eight mob records and two batch lines to
// the stock of the base fixture, and puts a recorder in place of the print preview. A test runs a
// report straight from its SQL, or through the selector, then reads back from the recorder what
// was printed under a control's name. The expected figures below are worked out from the records
// in SetUp, so a change to one of those rows shifts totals in several tests.
class TreatmentReportsTest : public TStockReturnTest {
protected:
    // The base fixture goes first; the records added here name its mobs and paddocks.
    void SetUp() override
    {
        TStockReturnTest::SetUp();
        // The expected texts hold literal dates and money, such as 7/07/2024 and $20.00, so the
        // formats must not follow the machine's locale.
        TestSupport::PinFormatSettings();
        // The chosen items are shared by the whole process. A choice left from another test would
        // narrow these reports, so they are cleared here and again in TearDown.
        ReportSelections::ResetSelections();
        // The PDF goes to a temporary folder that is removed with the fixture; the control image
        // and the text checks read it from there.
        Recorder->PdfFile = Pdf.filePath(QStringLiteral("report.pdf"));
        QRPreview::RegisterPreviewHandler(Recorder);
        using LSBoundSQL::Insert;
        // The first name carries an apostrophe and double quotes, so a listing or filter that
        // mishandles quoting shows up in the checks on this activity.
        for (const auto &[id, name] : {std::pair{9101, "Drench O'Neil \"Big\""}, std::pair{9102, "Vaccinate"}})
            Insert(QStringLiteral("LS_Activity"), {{QStringLiteral("ActivityID"), id},
                                                   {QStringLiteral("Activity"), QString::fromUtf8(name)}});
        // The two feeds share Type 32 and Ivomec has 16, which is how the feed listings can leave
        // Ivomec out.
        for (const auto &[id, name, type] : {std::tuple{801, "Ivomec", 16}, std::tuple{802, "Lupins", 32},
                                             std::tuple{803, "Hay", 32}})
            Insert(QStringLiteral("Consumables"), {{QStringLiteral("ClientID"), 1},
                                                   {QStringLiteral("ConID"), id},
                                                   {QStringLiteral("Consumable"), QString::fromLatin1(name)},
                                                   {QStringLiteral("Type"), type}});
        // The shearing that the last mob record points to by its ShearingID; its name is what the
        // shearing report prints.
        Insert(QStringLiteral("LS_Shearings"), {{QStringLiteral("ShearingID"), 5},
                                                {QStringLiteral("ClientID"), 1},
                                                {QStringLiteral("Name"), QStringLiteral("Spring 2024")},
                                                {QStringLiteral("StartDate"), double(Day(1))}});
        // Reports run from the 1st to the 31st of July. Three treatments fall inside it, costing
        // 40 + 10 + 20 = 70, with three feedings at 30 + 12 + 8 = 50 and one shearing. The August
        // drench costs 99, so a total that lets it in is plainly wrong. A zero in Con, Batch or
        // Shearing means the record has none.
        const struct {
            int Mob, Pdk, Activity, Con;
            TDateTime Date;
            int Tally;
            double Rate, Cost;
            int Batch, Shearing;
        } recs[] = {{MobRams, PdkTop, 9101, 801, Day(5), 50, 2.5, 40, 77, 0},
                    {MobRams, Yards, 9102, 0, Day(6), 50, 1, 10, 0, 0},
                    {MobEwes, PdkFlat, 9101, 801, Day(7), 40, 2, 20, 0, 0},
                    {MobEwes, PdkFlat, 9101, 801, Day(5, 8), 40, 2, 99, 0, 0}, // after the period
                    {MobEwes, PdkFlat, 1, 802, Day(10), 40, 1.5, 30, 0, 0},
                    {MobWethers, PdkTop, 1, 802, Day(11), 20, 3, 12, 0, 0},
                    {MobWethers, PdkTop, 1, 803, Day(12), 20, 4, 8, 0, 0},
                    {MobWethers, PdkTop, 9, 0, Day(15), 25, 0, 50, 0, 5}};
        int key = 1;
        // The values in the braces are evaluated from left to right, so JobNo reads key before
        // MobRecsKey raises it: the first record gets 801 and 5001, the last 808 and 5008. Moving
        // JobNo below MobRecsKey would shift the job numbers by one.
        for (const auto &r : recs)
            Insert(QStringLiteral("ls_MobRecs"), {{QStringLiteral("ClientID"), 1},
                                                  {QStringLiteral("JobNo"), 800 + key},
                                                  {QStringLiteral("MobRecsKey"), 5000 + key++},
                                                  {QStringLiteral("MobID"), r.Mob},
                                                  {QStringLiteral("PdkID"), r.Pdk},
                                                  {QStringLiteral("TheDate"), double(r.Date)},
                                                  {QStringLiteral("ActivityID"), r.Activity},
                                                  {QStringLiteral("ConID"), r.Con},
                                                  {QStringLiteral("Tally"), r.Tally},
                                                  {QStringLiteral("RateHd"), r.Rate},
                                                  {QStringLiteral("TtlCst"), r.Cost},
                                                  {QStringLiteral("BatchID"), r.Batch},
                                                  {QStringLiteral("ShearingID"), r.Shearing},
                                                  {QStringLiteral("PABRID"), 0}});
        // LOT-B is stored before LOT-A, so a listing that starts with LOT-A has been sorted by
        // number and does not just follow the order of entry.
        for (const auto &[no, pc] : {std::pair{"LOT-B", 40.0}, std::pair{"LOT-A", 60.25}})
            Insert(QStringLiteral("ChemRecsBatch"), {{QStringLiteral("ClientID"), 1},
                                                     {QStringLiteral("BatchID"), 77},
                                                     {QStringLiteral("BatchNo"), QString::fromLatin1(no)},
                                                     {QStringLiteral("BatchPC"), pc}});
    }
    // Undoes the process-wide state before the base fixture goes: the preview handler, the chosen
    // items, and the company switch and wool system that single tests change. It runs after a
    // failed assertion too, so a test need not restore these itself.
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        ReportSelections::ResetSelections();
        CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, false);
        ListFillServices::SetWoolSystem(true);
        TStockReturnTest::TearDown();
    }
    // A control that was not printed gives an empty list, which is how the tests check that a
    // column or footer is absent.
    QStringList Named(const QString &Name) const { return Recorder->ByName.value(Name); }
    // The period starts on the 1st in these calls; a caller can move its end alone.
    static QString SQL(int Entry, TDateTime To = Day(31)) { return Treatments::ReportSQL(Entry, Day(1), To); }
    const QString Period = Treatments::PeriodText(Day(1), Day(31));
    // The first page of the last PDF against its control image (the printing time in the footer differs).
    ::testing::AssertionResult MatchesControl(const QString &Name) const
    {
        return ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 50), Name, 0.01);
    }
    QTemporaryDir Pdf;
    // Shared with the preview handler registry. The test framework builds a new fixture for each
    // test, so the count of calls starts again from the recorder's initial state.
    std::shared_ptr<TPdfRecorder> Recorder = std::make_shared<TPdfRecorder>();
};

} // namespace

// Checks the helpers behind the reports without printing anything: which entries exist, how an
// entry selects its items, and the arithmetic for days and rates.
TEST_F(TreatmentReportsTest, EntriesKindsAndPeriod)
{
    EXPECT_EQ(Treatments::Entries(true).size(), 8);
    // Entries 0 to 5 stay without the wool system; the two that go are the shearing entries.
    EXPECT_EQ(Treatments::Entries(false), (QList<int>{0, 1, 2, 3, 4, 5}));
    // Kind 3 belongs to the entries listed by paddock and kind 2 to the others checked here. The
    // items are independent of the kind: 4 and 5 both offer feeds.
    const struct {
        int Entry, Kind;
        Treatments::TItems Items;
    } kinds[] = {{0, 2, Treatments::tiActivities}, {2, 3, Treatments::tiActivities}, {4, 2, Treatments::tiFeeds},
                 {5, 3, Treatments::tiFeeds},      {6, 2, Treatments::tiShearings}};
    for (const auto &k : kinds) {
        EXPECT_EQ(Treatments::SelectorKind(k.Entry), k.Kind) << k.Entry;
        EXPECT_EQ(Treatments::ItemsOf(k.Entry), k.Items) << k.Entry;
    }
    // The text begins with a space, which accounts for the double space before "Between" in the
    // report titles.
    EXPECT_EQ(Period, QStringLiteral(" Between 1/07/2024 and 31/07/2024"));
    // The days are the difference of the dates, not a count that includes both ends: the 1st to
    // the 31st gives 30, and a single day gives 0.
    EXPECT_EQ(Treatments::PeriodDays(Day(1), Day(31)), 30);
    EXPECT_EQ(Treatments::PeriodDays(Day(3), Day(3)), 0);
    // Zero days gives a rate of zero instead of a division by zero.
    EXPECT_EQ(Treatments::RatePerHeadPerDay(90, 60, 0), 0.0);
    // 90 units over 60 head is 1.5 a head, and over 30 days that is 0.05.
    EXPECT_DOUBLE_EQ(Treatments::RatePerHeadPerDay(90, 60, 30), 0.05);
    // The batches by number; none for a record without one.
    const QList<Treatments::TBatchLine> b = Treatments::BatchLines(77);
    ASSERT_EQ(b.size(), 2);
    EXPECT_EQ(b[0].BatchNo, QStringLiteral("LOT-A"));
    // The stored 60.25 is rounded up to one decimal, while 40 prints without a trailing zero.
    EXPECT_EQ(b[0].Percent, QStringLiteral("60.3%"));
    EXPECT_EQ(b[1].Percent, QStringLiteral("40%"));
    EXPECT_TRUE(Treatments::BatchLines(0).isEmpty());
    // The treatment activities leave out feeding, shearing and crutching.
    const auto q = dbUtil::OpenBoundQuery(Treatments::TreatmentActivitiesSQL(), {});
    QStringList names;
    for (; !q->Eof(); q->Next())
        names << q->FieldByName(QStringLiteral("Activity"))->AsString();
    EXPECT_TRUE(names.contains(QStringLiteral("Drench O'Neil \"Big\"")));
    EXPECT_TRUE(names.contains(QStringLiteral("Vaccinate")));
}

// Runs the mob listing four times over the same records: in full with batches, in full without
// them, as a summary, and for one chosen activity.
TEST_F(TreatmentReportsTest, TreatmentsByMobsWithTheirBatches)
{
    Recorder->Shot = QStringLiteral("ls-treatments-by-mobs-batches.png");
    // The first flag asks for the detail lines, the second for the batch columns, and the last
    // would group by shearing instead of by mob.
    RunMobTreatmentsReport(Period, SQL(Treatments::teTreatByMobs), true, true, Treatments::tmTreatments, false);
    // Stops here if nothing was printed, as the checks below would then read an empty recorder.
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Livestock Treatments : Listed by Mobs  Between 1/07/2024 and 31/07/2024"));
    // The July treatments by mob (the ewes' code first) and date; the yards line with a blank farm.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtTheDate")),
              (QStringList{QStringLiteral("7/07/2024"), QStringLiteral("5/07/2024"), QStringLiteral("6/07/2024")}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtPdk")),
              (QStringList{QStringLiteral("Flat"), QStringLiteral("Top"), QStringLiteral("Yards")}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtFarm")),
              (QStringList{FarmRiverName, FarmRiverName, QString()}));
    // Quantity is head times rate: 40 x 2 = 80, 50 x 2.5 = 125 and 50 x 1 = 50.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtTotQty")),
              (QStringList{QStringLiteral("80"), QStringLiteral("125"), QStringLiteral("50")}));
    // The split record's two batches; the others print none.
    EXPECT_EQ(Recorder->Column(QStringLiteral("memBatchNo")),
              (QStringList{QString(), QStringLiteral("LOT-A\nLOT-B"), QString()}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("memBatchPC")),
              (QStringList{QString(), QStringLiteral("60.3%\n40%"), QString()}));
    EXPECT_EQ(Named(QStringLiteral("txtFootMob")),
              (QStringList{QStringLiteral("F-22-002-01A"), QStringLiteral("M-22-001-01A")}));
    // The ewes have one treatment at 20; the rams have two, 40 + 10 = 50.
    EXPECT_EQ(Named(QStringLiteral("PdkFooterSumTotCost")),
              (QStringList{QStringLiteral("$20.00"), QStringLiteral("$50.00")}));
    EXPECT_EQ(Named(QStringLiteral("SummarySumTotCost")), QStringList{QStringLiteral("$70.00")});
    // Head are added up per treatment, so the 50 rams count twice: 40 + 50 + 50 = 140.
    EXPECT_EQ(Named(QStringLiteral("SummarySumTally")), QStringList{QStringLiteral("140")});
    // The page as printed, figures in its text.
    EXPECT_TRUE(MatchesControl(QStringLiteral("lsreports-treatments-by-mobs.png")));
    const std::vector<QStringList> pages = PdfLinePages(Recorder->PdfFile);
    // Must hold before pages[0] is read.
    ASSERT_EQ(pages.size(), 1u);
    const QString page = pages[0].join(u'\n');
    EXPECT_TRUE(page.contains(QStringLiteral("LOT-A"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("60.3%"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("40%"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("$70.00"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("125"))) << page.toStdString();

    // Without the batch option the batch columns go and the text columns take their width.
    Recorder->Shot.clear();
    // The shot name was cleared above, so this and the later runs do not replace the picture of
    // the full listing.
    RunMobTreatmentsReport(Period, SQL(Treatments::teTreatByMobs), true, false, Treatments::tmTreatments, false);
    EXPECT_TRUE(Named(QStringLiteral("lblBatchNo")).isEmpty());
    // Summary: totals only.
    RunMobTreatmentsReport(Period, SQL(Treatments::teTreatByMobs), false, true, Treatments::tmTreatments, false);
    // With the detail lines off, the batch memo goes as well even though its option is on, and the
    // grand total stays the same.
    EXPECT_TRUE(Named(QStringLiteral("txtTheDate")).isEmpty());
    EXPECT_TRUE(Named(QStringLiteral("memBatchNo")).isEmpty());
    EXPECT_EQ(Named(QStringLiteral("SummarySumTotCost")), QStringList{QStringLiteral("$70.00")});

    // Only the chosen activity.
    ReportSelections::SelectedItems().Add(QStringLiteral("Vaccinate"));
    // The choice is matched by the activity's name and stays in force until TearDown clears it, so
    // a run over all activities has to come before this one.
    RunMobTreatmentsReport(Period, SQL(Treatments::teTreatByMobs), true, false, Treatments::tmTreatments, false);
    // The rams in the yards have the one vaccination on record.
    EXPECT_EQ(Named(QStringLiteral("txtPdk")), QStringList{QStringLiteral("Yards")});
}

// Prints the same treatments grouped by activity and by paddock, then uses the mob listing in its
// shearing mode.
TEST_F(TreatmentReportsTest, ActivitiesPaddocksAndShearing)
{
    RunActivityTreatmentsReport(Period, SQL(Treatments::teTreatByActivities), true, false);
    EXPECT_EQ(Named(QStringLiteral("txtFootActivity")),
              (QStringList{QStringLiteral("Drench O'Neil \"Big\""), QStringLiteral("Vaccinate")}));
    // The two July drenches cost 40 + 20 = 60 and the vaccination 10.
    EXPECT_EQ(Named(QStringLiteral("FooterSumTotCost")),
              (QStringList{QStringLiteral("$60.00"), QStringLiteral("$10.00")}));
    // The drench quantities from both mobs, 125 + 80 = 205. value(0) gives an empty text instead
    // of failing when the footer is missing.
    EXPECT_EQ(Named(QStringLiteral("PdkFooterSumTotQty")).value(0), QStringLiteral("205"));

    RunPaddockTreatmentsReport(Period, SQL(Treatments::teTreatByPaddocks), true, false);
    // The yards (no farm) first, then Riverbend's Flat and Top.
    EXPECT_EQ(Named(QStringLiteral("txtFootPdk")),
              (QStringList{QStringLiteral("Yards"), QStringLiteral("Flat"), QStringLiteral("Top")}));
    // Three paddocks but two totals, as these footers belong to the farm: 10 for the yards without
    // one, and 20 + 40 = 60 for Flat and Top together.
    EXPECT_EQ(Named(QStringLiteral("FooterSumTotCost")),
              (QStringList{QStringLiteral("$10.00"), QStringLiteral("$60.00")}));

    // The mob report serves shearing too: the mode changes the title and the column heading, and
    // the last flag groups by shearing.
    RunMobTreatmentsReport(Period, SQL(Treatments::teShearingByShearing), true, false, Treatments::tmShearing, true);
    EXPECT_EQ(Recorder->Title,
              QStringLiteral("Shearing & Crutching : Listed by Mobs From  Between 1/07/2024 and 31/07/2024"));
    EXPECT_EQ(Named(QStringLiteral("lblConsumable")), QStringList{QStringLiteral("Shearing")});
    EXPECT_EQ(Named(QStringLiteral("txtConsumable")), QStringList{QStringLiteral("Spring 2024")});
    // Grouped by shearing, the mob footer carries the shearing's name in place of a mob code, and
    // the group footer below is not printed.
    EXPECT_EQ(Named(QStringLiteral("txtFootMob")), QStringList{QStringLiteral("Spring 2024")});
    EXPECT_TRUE(Named(QStringLiteral("txtFootGroup")).isEmpty());
}

// Checks the quantities and daily rates by feed, then the average rate per head for a feed within
// a paddock.
TEST_F(TreatmentReportsTest, FeedingByFeedsAndPaddocks)
{
    CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, true);
    // The report does not work out the days itself: the caller passes them, here 30 for the 1st to
    // the 31st.
    RunFeedsReport(Period, SQL(Treatments::teFeedByFeeds), true, false, 30);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Supplementary Feeding : Listed by Feeds :  Between 1/07/2024 and 31/07/2024"));
    EXPECT_EQ(Named(QStringLiteral("txtFootFeed")), (QStringList{QStringLiteral("Hay"), QStringLiteral("Lupins")}));
    // Hay 80 over 20 head, 30 days: 0.133; lupins (60 + 60) over 60 head: 0.067.
    EXPECT_EQ(Named(QStringLiteral("txtRatePerDay")), (QStringList{QStringLiteral("0.133*"), QStringLiteral("0.067*")}));
    // Hay is 20 head x 4 = 80; lupins are 40 x 1.5 + 20 x 3 = 120.
    EXPECT_EQ(Named(QStringLiteral("PdkFooterSumTotQty")), (QStringList{QStringLiteral("80"), QStringLiteral("120")}));
    EXPECT_EQ(Named(QStringLiteral("lblRateNote")).value(0), QStringLiteral("* Rate per Head per Day"));
    // One day: no days, no rate.
    RunFeedsReport(Period, SQL(Treatments::teFeedByFeeds), true, false, 0);
    EXPECT_EQ(Named(QStringLiteral("txtRatePerDay")), (QStringList{QStringLiteral("0*"), QStringLiteral("0*")}));

    Recorder->Shot = QStringLiteral("ls-feeds-by-paddocks.png");
    RunPaddockFeedsReport(Period, SQL(Treatments::teFeedByPaddocks), true, false);
    // Flat comes before Top, and within Top the feeds run by name, so Lupins appears once for each
    // paddock.
    EXPECT_EQ(Named(QStringLiteral("txtFootFeed")),
              (QStringList{QStringLiteral("Lupins"), QStringLiteral("Hay"), QStringLiteral("Lupins")}));
    // Quantity over head within the paddock: 60 / 40 = 1.50 in Flat, then 80 / 20 = 4.00 for hay
    // and 60 / 20 = 3.00 for lupins in Top.
    EXPECT_EQ(Named(QStringLiteral("txtAverage")),
              (QStringList{QStringLiteral("Average: 1.50"), QStringLiteral("Average: 4.00"),
                           QStringLiteral("Average: 3.00")}));
    EXPECT_EQ(Named(QStringLiteral("SummarySumTotCost")), QStringList{QStringLiteral("$50.00")});
}

TEST_F(TreatmentReportsTest, TheSelectorThroughTheProgramsWiring)
{
    StartupServices::Connect();
    // Registered again after Connect(), so that reports started from the selector still reach the
    // recorder whatever the wiring has set.
    QRPreview::RegisterPreviewHandler(Recorder);
    UseConfigTables();
    // Runs when the test ends, also after an early exit, and after the modal runner is taken away,
    // since guards are released in reverse order.
    const auto finalise = qScopeGuard([] { ConfigFiler::FinaliseConfigFiler(); });
    // Stored before the selector opens, so the ticked box seen below comes from the setting.
    ConfigFiler::SetConfigBoolean(2, kShowBatchKey, true);
    QStringList titles;
    // Called in place of the dialog's modal loop; its return value stands for the dialog's result.
    // The lambda returns an int, so ASSERT macros, which return nothing, cannot be used inside it;
    // hence the explicit exit when the cast fails.
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto *form = qobject_cast<TlsTreatRepForm *>(Dialog);
        EXPECT_TRUE(form);
        if (!form)
            return 2;
        form->show();
        QApplication::processEvents();
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Livestock Treatments and Activities Reports"));
        EXPECT_EQ(form->cbReportList->count(), 8);
        EXPECT_TRUE(form->cbxShowBatchNo->isChecked());
        EXPECT_EQ(form->SelectorKind, 2);
        QStringList items;
        for (int i = 0; i < form->AvailableItems->count(); ++i)
            items << form->AvailableItems->item(i)->text();
        EXPECT_TRUE(items.contains(QStringLiteral("Vaccinate")));
        SaveShot(form, QStringLiteral("ls-treatments-selector.png"));
        form->DatePanel1->SetFromDate(Day(1));
        form->DatePanel1->SetToDate(Day(31));
        form->btDoItClick();
        // The recorder keeps the title of the last report, so it is copied after each run.
        titles << Recorder->Title;
        EXPECT_EQ(Named(QStringLiteral("memBatchNo")), QStringList{QStringLiteral("LOT-A")});
        // The paddock entry lists all paddocks; the feeds entry lists the feeds.
        form->cbReportList->setCurrentIndex(Treatments::teFeedByPaddocks);
        EXPECT_EQ(form->SelectorKind, 3);
        // Hay and Lupins; Ivomec is a consumable but not a feed.
        EXPECT_EQ(form->AvailableItems->count(), 2);
        SaveShot(form, QStringLiteral("ls-treatments-selector-feeds-paddocks.png"));
        // Clicked instead of set, so that the handler runs which disables the options for the full
        // listing.
        form->FullorSummary->Item(1)->click();
        EXPECT_FALSE(form->grpFullOptions->isEnabled());
        form->btDoItClick();
        titles << Recorder->Title;
        form->cbReportList->setCurrentIndex(Treatments::teShearingByMobs);
        // The one shearing on record, Spring 2024.
        EXPECT_EQ(form->AvailableItems->count(), 1);
        // Changed after the last report, so it affects just the value that is stored as the
        // selector closes.
        form->cbxShowBatchNo->setChecked(false);
        form->hide();
        return 2;
    });
    // The runner refers to locals of this test, so it must be taken away before they go.
    const auto restore = qScopeGuard([] { KeyForms::SetModalRunner(nullptr); });
    ScafoldCommands::OpenScreenFor(QStringLiteral("&Treatments, Feeding and Operations Reports..."),
                                   QStringLiteral("ShowTreatmentReports"), {}, QStringLiteral("test"));
    // Two titles: the shearing entry was selected but not printed.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Livestock Treatments : Listed by Mobs  Between 1/07/2024 and "
                                                  "31/07/2024"),
                                   QStringLiteral("Supplementary Feeding : Listed by Paddock  Between 1/07/2024 and "
                                                  "31/07/2024")}));
    // The option is stored as the selector closes.
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(2, kShowBatchKey, true));
    // Without the wool system the shearing entries are not offered.
    ListFillServices::SetWoolSystem(false);
    auto form = T_ReportSelector::Create<TlsTreatRepForm>();
    // Entries 0 to 5 remain. TearDown turns the wool system on again.
    EXPECT_EQ(form->cbReportList->count(), 6);
}
