// The livestock gross margins on the month of livestock data with money: the rams' sale on Top ($600 and $10 other
// income, $30 costs), the ewes' purchase on Flat ($350), the wethers' treatment on Gully ($45) and the steers' costs
// in the yards ($20): $610 income less $445 over July's 5,700 livestock-unit grazing days (Gully 1,200, Ridge 1,980,
// Flat 1,440, Top 1,080). The sources and the net rule, the paddock listing with "Allocate ALL" off and on, the
// Special report's two passes with the yards and a loss, the combined report with each paddock's cropping net, the
// mob listing, and the selector through StartupServices::Connect().

#include "tests/vek/lsreports/forms/PdfLines.h"
#include "tests/vek/lsreports/StockReturnFixture.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/support/TestSupport.h"
#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/Wwdate.h"
#include "vek/StartupServices.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/lsreports/GrossMargins.h"
#include "vek/lsreports/forms/GrossMarginReports.h"
#include "vek/records/PaddockNetIncome.h"
#include "vek/reports/ReportSelections.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

using namespace LivestockFixture;
using namespace GrossMarginReports;

// Adds money rows to the grazing data of the base fixture and checks how the gross margin reports
// share that money among paddocks and mobs. The tests call the money functions directly, run each
// report, or drive the selector; the reports go to Recorder, whose printed texts are then compared
// by label name. Paddock choices live in the shared ReportSelections, so within a test they carry
// over from one run to the next until reset. SetUp() and TearDown() reset them around each test,
// along with the preview handler.
class GrossMarginReportsTest : public TStockReturnTest {
protected:
    void SetUp() override
    {
        TStockReturnTest::SetUp();
        TestSupport::PinFormatSettings();
        ReportSelections::ResetSelections();
        QRPreview::RegisterPreviewHandler(Recorder);
        using LSBoundSQL::Insert;
        // One row for each activity with money. Day is a day of July, except that 1 is turned into
        // 1 June below, so a row meant for 1 July cannot be added here as the table stands.
        const struct {
            int Mob, Pdk, Day;
            const char *Kind;
            int Head;
            double TotVal, MiscCosts, MiscIncome;
        } money[] = {{MobRams, PdkTop, 6, "Sales", 3, 600, 30, 10},
                     {MobEwes, PdkFlat, 4, "Purchases", 7, 350, 0, 0},
                     {MobSteers, Yards, 12, "Corrections", 0, 0, 20, 0},
                     // Outside July.
                     {MobRams, PdkTop, 1, "Sales", 1, 999, 0, 0}};
        // Raised before use, so the rows take jobs 701 to 704, clear of the treatment's 710.
        int job = 700;
        for (const auto &m : money)
            Insert(QStringLiteral("LS_MobStats"),
                   {{QStringLiteral("ClientID"), 1},
                    {QStringLiteral("JobNo"), ++job},
                    {QStringLiteral("Sequence"), 0},
                    {QStringLiteral("ActivityID"), 1162},
                    {QStringLiteral("TheDate"), double(m.Day == 1 ? Day(1, 6) : Day(m.Day))},
                    {QStringLiteral("MobID"), m.Mob},
                    {QStringLiteral("PdkID"), m.Pdk},
                    {QString::fromLatin1(m.Kind), m.Head},
                    {QStringLiteral("TotVal"), m.TotVal},
                    {QStringLiteral("MiscCosts"), m.MiscCosts},
                    {QStringLiteral("MiscIncome"), m.MiscIncome}});
        // The treatment's cost comes from the mob records and not from LS_MobStats, so the tests
        // cover both places that money is read from. Its tally of 25 is what the cost per head is
        // divided by.
        Insert(QStringLiteral("ls_MobRecs"), {{QStringLiteral("ClientID"), 1},
                                              {QStringLiteral("JobNo"), 710},
                                              {QStringLiteral("MobID"), MobWethers},
                                              {QStringLiteral("PdkID"), PdkGully},
                                              {QStringLiteral("TheDate"), double(Day(9))},
                                              {QStringLiteral("ActivityID"), 1150},
                                              {QStringLiteral("Tally"), 25},
                                              {QStringLiteral("TtlCst"), 45.0},
                                              {QStringLiteral("PABRID"), 0}});
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        ReportSelections::ResetSelections();
        TStockReturnTest::TearDown();
    }
    // The texts printed under one label in the latest run, in printing order; empty if the label
    // printed nothing, which the tests use to check for blanks.
    QStringList Named(const QString &Name) const { return Recorder->ByName.value(Name); }
    // A choice is kept as one text, paddock and farm joined by a colon and a space. Add() extends
    // the choice, so an earlier paddock stays chosen until the selections are reset.
    static void ChoosePaddock(const QString &Pdk, const QString &Farm)
    {
        ReportSelections::SelectedAreas().Add(Pdk + QStringLiteral(": ") + Farm);
    }
    std::shared_ptr<TNamedRecorder> Recorder = std::make_shared<TNamedRecorder>();
    // Holds the PDF files the tests read back; QTemporaryDir deletes the folder when the fixture
    // object goes.
    QTemporaryDir Pdf;
};

} // namespace

TEST_F(GrossMarginReportsTest, TheSourcesTheNetRuleAndTheMobListingsSource)
{
    // Each money row once: the sale's proceeds and other income, its costs; the purchase; the yards' costs; the
    // treatment from the mob records.
    const GrossMargins::TMoney july = GrossMargins::PeriodMoney(QStringLiteral("ls_IncExp1"), Day(1), Day(31));
    EXPECT_DOUBLE_EQ(july.Income, 610);
    // 30 for the sale, 350 for the purchase, 20 in the yards and 45 for the treatment.
    EXPECT_DOUBLE_EQ(july.Expense, 445);
    const std::unique_ptr<TovQuery> rows = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT MobID, Pdk, Tally, Income, Expense, netperhead FROM ls_IncExp1 WHERE TheDate >= :f "
                       "ORDER BY TheDate"),
        {{QStringLiteral("f"), double(Day(1))}});
    QStringList seen;
    for (rows->First(); !rows->Eof(); rows->Next())
        seen << QStringLiteral("%1|%2|%3|%4|%5|%6")
                    .arg(rows->Field(0)->AsInteger())
                    .arg(rows->Field(1)->AsString())
                    .arg(rows->Field(2)->AsFloat())
                    .arg(rows->Field(3)->AsFloat())
                    .arg(rows->Field(4)->AsFloat())
                    .arg(rows->Field(5)->AsFloat());
    // In date order: the 4th, 6th, 9th and 12th. The last figure is income less expense over the
    // tally: (610 - 30) / 3 = 193.333, -350 / 7 = -50, -45 / 25 = -1.8. The yards' row has a tally
    // of 0 and gives 0, not a division by zero.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("102|Flat|7|0|350|-50"), QStringLiteral("101|Top|3|610|30|193.333"),
                                 QStringLiteral("103|Gully|25|0|45|-1.8"), QStringLiteral("105|Yards|0|0|20|0")}));
    EXPECT_EQ(GrossMargins::PeriodMoney(QStringLiteral("ls_IncExp2"), Day(1), Day(31)).Expense, 445);

    // The first source's income less the larger expense; the second's income is never used.
    const struct {
        double Income1, Expense1, Income2, Expense2, Net;
        const char *Source;
    } cases[] = {{100, 40, 500, 60, 40, "ls_IncExp2"}, {100, 40, 500, 30, 60, "ls_IncExp1"},
                 {100, 40, 0, 40, 60, "ls_IncExp1"}};
    for (const auto &c : cases) {
        // First case: 100 less the larger of 40 and 60 is 40, and the 500 plays no part. In the
        // third the expenses are equal, so the net is 60 either way.
        EXPECT_DOUBLE_EQ(GrossMargins::LivestockNet({c.Income1, c.Expense1}, {c.Income2, c.Expense2}), c.Net);
        // The mob listing must read the source whose expense the net used, or its totals would not
        // agree with the paddock reports; on a tie the first source wins.
        EXPECT_EQ(GrossMargins::MobSource(c.Expense1, c.Expense2), QString::fromLatin1(c.Source));
    }
}

TEST_F(GrossMarginReportsTest, ThePaddocksShareOfTheNetWithAndWithoutAllocateAll)
{
    // Both must be set before the run, since the recorder takes the picture and writes the PDF
    // while the report is being handled.
    Recorder->Shot = QStringLiteral("ls-gross-margins-by-paddock.png");
    Recorder->PdfFile = Pdf.filePath(QStringLiteral("paddocks.pdf"));
    // The first flag asks for paddock lines as well as farm totals, the second is "Allocate ALL".
    RunPaddockLivestockNetIncomeReport(true, false, Day(1), Day(31));
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Paddock - Livestock Net Income Report From 1/07/2024 to 31/07/2024"));
    EXPECT_EQ(Named(QStringLiteral("txtPdk")),
              (QStringList{QStringLiteral("Gully"), QStringLiteral("Ridge"), QStringLiteral("Flat"), QStringLiteral("Top")}));
    // $165 over 5,700 days: each paddock its days' share; Flat has no area, so nothing per hectare.
    EXPECT_EQ(Named(QStringLiteral("txtNet")), (QStringList{QStringLiteral("34.74"), QStringLiteral("57.32"),
                                                            QStringLiteral("41.68"), QStringLiteral("31.26")}));
    // The share over the area: 34.74 / 10 = 3.47, 57.32 / 50 = 1.15 and 31.26 / 20 = 1.56. Flat's
    // zero area must give 0.00 and not a division by zero.
    EXPECT_EQ(Named(QStringLiteral("txtNetPerHa")), (QStringList{QStringLiteral("3.47"), QStringLiteral("1.15"),
                                                                 QStringLiteral("0.00"), QStringLiteral("1.56")}));
    EXPECT_EQ(Named(QStringLiteral("txtFarmArea")), (QStringList{QStringLiteral("60.00"), QStringLiteral("20.00")}));
    // Farm totals add the unrounded shares: 34.7368 + 57.3158 = 92.0526 prints as 92.05, while
    // adding the printed 34.74 and 57.32 would give 92.06. The same holds for the second farm,
    // 72.95 against 72.94.
    EXPECT_EQ(Named(QStringLiteral("txtFarmNet")), (QStringList{QStringLiteral("$92.05"), QStringLiteral("$72.95")}));
    const std::vector<QStringList> pages = PdfLinePages(Recorder->PdfFile);
    // Fatal, because pages[0] is read next.
    ASSERT_EQ(pages.size(), 1u);
    // Read from the PDF itself, so this also checks that the columns land on one line in the order
    // of area, net and net per hectare.
    EXPECT_EQ(LineStarting(pages[0], QStringLiteral("Gully")), QStringLiteral("Gully 10.0 34.74 3.47"));
    // The page against its control image (the printing time in the footer differs).
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 50),
                                           QStringLiteral("lsreports-gross-margins-by-paddock.png"), 0.01));
    // Cleared so that the runs below do not write over the page and picture just checked.
    Recorder->PdfFile.clear();
    Recorder->Shot.clear();

    // Gully alone: its share of every paddock's grazing, or with "Allocate ALL" the whole net.
    ChoosePaddock(QStringLiteral("Gully"), FarmHillName);
    RunPaddockLivestockNetIncomeReport(true, false, Day(1), Day(31));
    // Still 1,200 of all 5,700 days: choosing paddocks limits what is printed, not what the net is
    // divided by.
    EXPECT_EQ(Named(QStringLiteral("txtNet")), QStringList{QStringLiteral("34.74")});
    // The divisor is now the chosen paddocks' days alone, so Gully has 1,200 of 1,200 and takes
    // all $165, or 16.50 on each of its 10 hectares.
    RunPaddockLivestockNetIncomeReport(true, true, Day(1), Day(31));
    EXPECT_EQ(Named(QStringLiteral("txtNet")), QStringList{QStringLiteral("165.00")});
    EXPECT_EQ(Named(QStringLiteral("txtNetPerHa")), QStringList{QStringLiteral("16.50")});
    // The summary style: the farm totals alone, the same figures.
    RunPaddockLivestockNetIncomeReport(false, true, Day(1), Day(31));
    EXPECT_TRUE(Named(QStringLiteral("txtNet")).isEmpty());
    EXPECT_EQ(Named(QStringLiteral("txtFarmNet")), QStringList{QStringLiteral("$165.00")});

    // No money in the period: the nets are blank, the areas print.
    ReportSelections::ResetSelections();
    // March, with the choice of Gully dropped first so that every paddock is listed again.
    RunPaddockLivestockNetIncomeReport(true, false, Day(1, 3), Day(31, 3));
    EXPECT_TRUE(Named(QStringLiteral("txtNet")).isEmpty());
    // Four lines without money: the listing starts from the paddocks, and the net is added to them
    // where there is one.
    EXPECT_EQ(Named(QStringLiteral("txtArea")).size(), 4);
}

TEST_F(GrossMarginReportsTest, TheSpecialReportsMobsOnTheirPaddocksAndTheYards)
{
    // The rams: their sale on Top, $580, over their 900 days on Top and 1,020 on Ridge.
    RunMobPaddockNetIncomeReport(true, {MobRams}, Day(1), Day(31));
    EXPECT_EQ(Recorder->Title,
              QStringLiteral("Net Income for Paddock and Selected Mobs Combinations From 1/07/2024 to 31/07/2024"));
    EXPECT_EQ(Named(QStringLiteral("txtPdk")), (QStringList{QStringLiteral("Ridge"), QStringLiteral("Top")}));
    EXPECT_EQ(Named(QStringLiteral("txtDays")), (QStringList{QStringLiteral("1020"), QStringLiteral("900")}));
    // 580 x 900 / 1,920 = 271.875, divided by the chosen mobs' days and not by all 5,700. Only
    // Top's figure is compared. Ridge's is 308.125, where rounding half up and rounding half to
    // even differ; for 271.875 both give 271.88.
    EXPECT_EQ(Named(QStringLiteral("txtNet")).value(1), QStringLiteral("271.88"));
    EXPECT_EQ(Named(QStringLiteral("txtRepNet")), QStringList{QStringLiteral("$580.00")});
    EXPECT_EQ(Named(QStringLiteral("txtRepDays")), QStringList{QStringLiteral("1920")});

    // The steers lost their $20 in the yards: Ridge's line shows it, the farm and report totals only the area.
    RunMobPaddockNetIncomeReport(true, {MobSteers}, Day(1), Day(31));
    // The yards get no line of their own; the loss made there falls on the one paddock the steers
    // grazed.
    EXPECT_EQ(Named(QStringLiteral("txtPdk")), QStringList{QStringLiteral("Ridge")});
    EXPECT_EQ(Named(QStringLiteral("txtNet")), QStringList{QStringLiteral("-20.00")});
    EXPECT_EQ(Named(QStringLiteral("txtFarmArea")), QStringList{QStringLiteral("50.00")});
    EXPECT_TRUE(Named(QStringLiteral("txtFarmNet")).isEmpty());
    EXPECT_TRUE(Named(QStringLiteral("txtRepNet")).isEmpty());
    EXPECT_EQ(Named(QStringLiteral("txtRepArea")), QStringList{QStringLiteral("50.00")});

    // Money on a paddock not chosen is left out; the yards' always counts.
    ChoosePaddock(QStringLiteral("Ridge"), FarmHillName);
    // The rams' $580 was earned on Top, which is not chosen, so it must not reach Ridge; if it
    // did, Ridge would show 560.00.
    RunMobPaddockNetIncomeReport(true, {MobRams, MobSteers}, Day(1), Day(31));
    // -$20 over the rams' 1,020 and the steers' 960 days on Ridge.
    EXPECT_EQ(Named(QStringLiteral("txtNet")), QStringList{QStringLiteral("-20.00")});
}

TEST_F(GrossMarginReportsTest, TheCombinedReportSetsEachPaddocksCroppingNetBesideItsLivestockShare)
{
    // Gully's spray ($100) and harvest (3 at $200) this month; a budget's row and last month's are left out.
    const struct {
        const char *Table, *Columns;
        // Zero for work done, non-zero for a budget's row, which must not count as money spent.
        int PABRID;
        TDateTime Date;
    } records[] = {{"ChemRecs", "TotCst", 0, Day(10)},
                   {"ChemRecs", "TotCst", 5, Day(10)},
                   {"FertRecs", "TotCst", 0, Day(10, 6)},
                   {"HarvRecs", "UnitPrice", 0, Day(20)}};
    // Jobs 801 to 804, again raised before use.
    int job = 800;
    for (const auto &r : records) {
        // A harvest is stored as a price and a number of units, the other records as one total
        // cost, so the two need different columns.
        const bool harvest = QLatin1String(r.Table) == QLatin1String("HarvRecs");
        // The column list and the value list must grow together: for a harvest, UnitPrice and
        // TotUnits are named and ":v)" becomes ":v, 3)". For the others the replacement changes
        // nothing. The budget's row is given 999 and the rest 100, so a row wrongly counted shows
        // in the total.
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO %1 (ClientID, JobNo, PdkID, TheDate, PABRID, %2) VALUES (1, "
                                            ":j, :p, :d, :b, :v)")
                                 .arg(QLatin1String(r.Table),
                                      harvest ? QStringLiteral("UnitPrice, TotUnits") : QStringLiteral("TotCst"))
                                 .replace(QStringLiteral(":v)"), harvest ? QStringLiteral(":v, 3)") : QStringLiteral(":v)")),
                             {{QStringLiteral("j"), ++job},
                              {QStringLiteral("p"), PdkGully},
                              {QStringLiteral("d"), double(r.Date)},
                              {QStringLiteral("b"), r.PABRID},
                              {QStringLiteral("v"), harvest ? 200.0 : (r.PABRID ? 999.0 : 100.0)}});
    }
    double costs = 0, income = 0;
    // 3 x 200 less 100. Counting the budget's row would give -499, and counting the June
    // fertiliser 400. The costs and the income come back through the two reference arguments.
    EXPECT_DOUBLE_EQ(PaddockNetIncome::PaddockNetIncomeForPeriod(PdkGully, costs, income, Day(1), Day(31)), 500);
    EXPECT_DOUBLE_EQ(costs, 100);
    EXPECT_DOUBLE_EQ(income, 600);
    // Ridge has no cropping records, which must give 0 and not fail.
    EXPECT_DOUBLE_EQ(PaddockNetIncome::PaddockNetIncomeForPeriod(PdkRidge, costs, income, Day(1), Day(31)), 0);

    Recorder->Shot = QStringLiteral("ls-combined-report.png");
    Recorder->PdfFile = Pdf.filePath(QStringLiteral("combined.pdf"));
    RunCombinedPaddockNetIncomeReport(true, Day(1), Day(31));
    Recorder->Shot.clear();
    {
        const std::vector<QStringList> pages = PdfLinePages(Recorder->PdfFile);
        ASSERT_EQ(pages.size(), 1u);
        // Area, cropping net, grazing days, livestock share and net per hectare, in the order of
        // the columns.
        EXPECT_EQ(LineStarting(pages[0], QStringLiteral("Gully")), QStringLiteral("Gully 10.0 500.00 1200 34.74 53.47"));
        EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 50),
                                               QStringLiteral("lsreports-combined-report.png"), 0.01));
    }
    Recorder->PdfFile.clear();
    EXPECT_EQ(Recorder->Title, QStringLiteral("Paddock Net Income Report (including Livestock and Paddock Activities) "
                                              "From 1/07/2024 to 31/07/2024"));
    EXPECT_EQ(Named(QStringLiteral("txtPdk")),
              (QStringList{QStringLiteral("Gully"), QStringLiteral("Ridge"), QStringLiteral("Flat"), QStringLiteral("Top")}));
    // Paddocks without cropping print 0.00 and not a blank, unlike the livestock net of a period
    // without money.
    EXPECT_EQ(Named(QStringLiteral("txtOther")), (QStringList{QStringLiteral("500.00"), QStringLiteral("0.00"),
                                                              QStringLiteral("0.00"), QStringLiteral("0.00")}));
    EXPECT_EQ(Named(QStringLiteral("txtLivestock")).value(0), QStringLiteral("34.74"));
    EXPECT_EQ(Named(QStringLiteral("txtDays")).value(0), QStringLiteral("1200"));
    // (34.74 + 500) / 10 ha.
    EXPECT_EQ(Named(QStringLiteral("txtPerHa")).value(0), QStringLiteral("53.47"));
    EXPECT_EQ(Named(QStringLiteral("txtFarmOther")), (QStringList{QStringLiteral("$500.00"), QStringLiteral("$0.00")}));
    // The livestock total is the whole $165, since with no paddock chosen the four shares add up
    // to the full net.
    EXPECT_EQ(Named(QStringLiteral("txtRepLivestock")), QStringList{QStringLiteral("$165.00")});
    EXPECT_EQ(Named(QStringLiteral("txtRepOther")), QStringList{QStringLiteral("$500.00")});
    EXPECT_TRUE(Named(QStringLiteral("lblNote")).value(0).startsWith(QStringLiteral("* Crop Insurance,Other Costs")));

    // The statement's two join forms give the same rows.
    for (bool withMob : {false, true}) {
        // Checked both with and without the mob, since each form of the statement has its own left
        // and right join text.
        QStringList left, right;
        for (bool rightJoins : {false, true}) {
            const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(GrossMargins::PaddockSQL(withMob, rightJoins));
            for (q->First(); !q->Eof(); q->Next()) {
                QStringList row;
                // Every column goes into the compared text, so a difference in any value or in the
                // order of the columns shows.
                for (int i = 0; i < q->FieldCount(); ++i)
                    row << q->Field(i)->AsString();
                (rightJoins ? right : left) << row.join(u'|');
            }
        }
        // Sorted because the two join forms may return their rows in a different order, which does
        // not matter here.
        left.sort();
        right.sort();
        EXPECT_EQ(left, right);
        // The names too: the listings read the columns by name.
        const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(GrossMargins::PaddockSQL(withMob, true));
        // The comparison above sees values only and would pass with a column renamed; FindField()
        // gives null for a name that is not there.
        EXPECT_TRUE(q->FindField(QStringLiteral("PdkID")) && q->FindField(QStringLiteral("Current")));
        // Keeps the equality from passing on two empty results.
        EXPECT_EQ(left.size(), 7);
    }
}

TEST_F(GrossMarginReportsTest, TheMobListingsIncomeAndExpensesByCategoryAndMob)
{
    // The mobs are given by the caller here, while the paddock choice of the other reports is read
    // from ReportSelections.
    RunMobIncomeExpenseReport(true, {MobRams, MobEwes, MobWethers, MobSteers}, Day(1), Day(31));
    EXPECT_EQ(Recorder->Title, QStringLiteral("Mob Income and Expenditure Report From 1/07/2024 to 31/07/2024"));
    // The cattle's yards costs first, then the sheep by mob code.
    EXPECT_EQ(Named(QStringLiteral("txtCategoryHead")), (QStringList{Cattle, Sheep}));
    // This listing goes by mob, so money in the yards keeps its own place name and is not moved to
    // a grazed paddock.
    EXPECT_EQ(Named(QStringLiteral("txtPdk")).value(0), QStringLiteral("Yards"));
    EXPECT_EQ(Named(QStringLiteral("txtRepIncome")), QStringList{QStringLiteral("$610.00")});
    EXPECT_EQ(Named(QStringLiteral("txtRepExpense")), QStringList{QStringLiteral("$445.00")});
    EXPECT_EQ(Named(QStringLiteral("txtRepNet")), QStringList{QStringLiteral("$165.00")});
    // Cattle: the steers' 20. Sheep: 610 - 30 - 350 - 45 = 185. Together they make the report's
    // 165.
    EXPECT_EQ(Named(QStringLiteral("txtCatNet")), (QStringList{QStringLiteral("-$20.00"), QStringLiteral("$185.00")}));
    // Only the chosen mobs; the summary style prints their totals alone.
    RunMobIncomeExpenseReport(false, {MobRams}, Day(1), Day(31));
    EXPECT_TRUE(Named(QStringLiteral("txtTheDate")).isEmpty());
    EXPECT_EQ(Named(QStringLiteral("txtMobIncome")), QStringList{QStringLiteral("$610.00")});
    // 610 less the sale's costs of 30; June's sale of $999 by the same mob stays out.
    EXPECT_EQ(Named(QStringLiteral("txtRepNet")), QStringList{QStringLiteral("$580.00")});
}

TEST_F(GrossMarginReportsTest, TheSelectorThroughTheProgramsWiring)
{
    StartupServices::Connect();
    // After Connect(), so that the recorder has the last word over any handler the wiring sets.
    QRPreview::RegisterPreviewHandler(Recorder);
    QStringList titles;
    int shown = 0;
    // One runner serves both commands below, since they open the same form class; Combined tells
    // which command opened it. The checks are EXPECT because the lambda returns a value.
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto *form = qobject_cast<TLSGrossMarginForm *>(Dialog);
        EXPECT_TRUE(form);
        if (!form)
            return 2;
        ++shown;
        form->show();
        QApplication::processEvents();
        form->DatePanel1->SetFromDate(Day(1));
        form->DatePanel1->SetToDate(Day(31));
        // The combined form has a single fixed report, so the report list and "Allocate ALL" are
        // hidden and one run is enough.
        if (form->Combined) {
            EXPECT_TRUE(form->grpReport->isHidden());
            EXPECT_EQ(form->cbReportList->currentText(), QStringLiteral("Combined Income and Expenditure"));
            EXPECT_TRUE(form->cbAllocateALL->isHidden());
            SaveShot(form, QStringLiteral("ls-gross-margins-combined-selector.png"));
            form->btDoItClick();
            titles << Recorder->Title;
            return 2;
        }
        // Read by position in the report list, so the rows must stay in the list's order and a new
        // entry needs a row here, or the loop would read past the end.
        const struct {
            bool Mobs, Paddocks, Allocate;
            const char *Shot;
        } expected[] = {{true, false, false, "ls-gross-margins-mobs-selector.png"},
                        {false, true, true, "ls-gross-margins-paddocks-selector.png"},
                        {true, true, false, "ls-gross-margins-special-selector.png"}};
        for (int e = 0; e < GrossMargins::kEntryCount; ++e) {
            form->cbReportList->setCurrentIndex(e);
            QApplication::processEvents();
            // isHidden() gives the widget's own state, while isVisible() would also depend on its
            // parents being shown.
            EXPECT_EQ(!form->grpMobs->isHidden(), expected[e].Mobs) << e;
            EXPECT_EQ(!form->grpSelect_2->isHidden(), expected[e].Paddocks) << e;
            EXPECT_EQ(!form->cbAllocateALL->isHidden(), expected[e].Allocate) << e;
            SaveShot(form, QString::fromLatin1(expected[e].Shot));
        }
        // The outline and the list keep in step by position: the third mob chosen in the list is chosen in the
        // outline; invert turns both.
        form->cbMobsAsList->setChecked(true);
        form->lbMobs->item(2)->setSelected(true);
        // The list is flat and the outline is grouped: with one mob under the first heading, the
        // second child of the second heading is the third mob.
        QTreeWidgetItem *third = form->tvMobs->topLevelItem(1)->child(1);
        EXPECT_TRUE(third->isSelected());
        form->ChangeMobs(2);
        EXPECT_FALSE(third->isSelected());
        EXPECT_FALSE(form->lbMobs->item(2)->isSelected());
        // Only the third mob was chosen, so inverting leaves all the others, one fewer than the
        // list holds.
        EXPECT_EQ(form->ChosenMobs().size(), form->lbMobs->count() - 1);
        form->ChangeMobs(1);
        for (int e = 0; e < GrossMargins::kEntryCount; ++e) {
            form->cbReportList->setCurrentIndex(e);
            form->btDoItClick();
            // Only the titles are gathered here, to show that each entry starts its own report;
            // the figures are checked in the tests above.
            titles << Recorder->Title;
        }
        form->hide();
        return 2;
    });
    // Removes the runner on every way out, before the locals it refers to are destroyed.
    const auto restore = qScopeGuard([] { KeyForms::SetModalRunner(nullptr); });
    ScafoldCommands::OpenScreenFor(QStringLiteral("&Livestock Gross Margin Reports..."),
                                   QStringLiteral("ShowLSGrossMarginReports"), {}, QStringLiteral("test"));
    // In a menu caption a single ampersand marks the shortcut letter and a double one stands for a
    // real ampersand, so the text must be given exactly so.
    ScafoldCommands::OpenScreenFor(QStringLiteral("C&ombined Livestock && Cropping Report..."),
                                   QStringLiteral("ShowCombinedReport"), {}, QStringLiteral("test"));
    // One opening for each command; with fewer, some of the runner's checks would not have run.
    EXPECT_EQ(shown, 2);
    const QString period = QStringLiteral(" From 1/07/2024 to 31/07/2024");
    // The three reports of the first opening in list order, then the combined one, so this also
    // checks that each list position runs the matching report.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Mob Income and Expenditure Report") + period,
                                   QStringLiteral("Paddock - Livestock Net Income Report") + period,
                                   QStringLiteral("Net Income for Paddock and Selected Mobs Combinations") + period,
                                   QStringLiteral("Paddock Net Income Report (including Livestock and Paddock "
                                                  "Activities)") +
                                       period}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}
