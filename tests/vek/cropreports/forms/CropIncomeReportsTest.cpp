// The crop income, expense and yield reports on the cropping client: the selector's entry lists by feature and
// budget, the query and listing or standard report of each entry, the ranked report's order on the net per area,
// the listings' titles, season column, summary style, zero areas, the hay ranking's running totals and the yield
// estimate's imperial units, with figures against the test's own arithmetic. No report writes client data.

#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "vek/base/Scafold.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/cropreports/CropIncomeReports.h"
#include "vek/cropreports/forms/CropIncomeForms.h"
#include "vek/db/Context.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"
#include "vek/reports/forms/StdReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>
#include <QListWidget>

using namespace CroppingFixture;
using namespace CropIncomeReports;

namespace {

// SetUp loads a seed, gives three crops of 2024 round figures through Money, routes previews to
// Recorder and copies the tables the reports read. A test selects seasons, builds the SQL with
// Run, hands it to a listing and reads the outcome from Recorder. Much of the state involved is
// global (selections, budget, feature flags, units), so TearDown resets it after comparing the
// tables with the copy. A test that changes one of those tables itself must renew its entry in
// Before.
class CropIncomeReportsTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        // The seed has to be loaded before the calls of Money, which update existing rows and
        // insert none.
        LoadSeed(QStringLiteral("StandardReportsCropIncome.xml"));
        // 2024: Top's wheat (60 ha) and barley (30 ha) both net 80 a hectare; Creek's wheat (40 ha) 40.
        Money(PdkTop, QStringLiteral("A"), 6000, 1200, 120);
        // Barley nets (2700 - 300) / 30 = 80 a hectare, the same as wheat's (6000 - 1200) / 60,
        // which creates the tie that the ranking test needs.
        Money(PdkTop, QStringLiteral("B"), 2700, 300, 45);
        Money(PdkCreek, QStringLiteral("A"), 2000, 400, 40);
        QRPreview::RegisterPreviewHandler(Recorder);
        // Copied after Money has run, so that the figures set above belong to the expected state.
        for (const QString &t : ReadTables)
            Before[t] = QueryRows(QStringLiteral("SELECT * FROM ") + t);
    }
    void TearDown() override
    {
        for (const QString &t : ReadTables)
            EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM ") + t), Before.value(t)) << t.toStdString();
        // Everything from here on lives outside the fixture object and would carry over into the
        // next test.
        QRPreview::RegisterPreviewHandler(nullptr);
        KeyForms::SetModalRunner(nullptr);
        ReportSelections::ResetSelections();
        // The selector test for budgets sets this; left standing, it would turn the next
        // selector's list into the shorter budget list.
        Scafold::ReportBudgetID = 0;
        ProgramOptions::Flags().Hay = ProgramOptions::Flags().Fodder = false;
        Global::SetVitOnly(false);
        // The yield estimate test ends its loop in imperial units, so metric has to be restored
        // for the tests that follow.
        AppContext::Current.Settings.UseMetricUnits = true;
        TCroppingClientTest::TearDown();
    }
    // Writes the 2024 row of one crop, found by paddock and crop code; a pair that matches no row
    // changes nothing. The price is derived so that yield times price gives the income, as in 6000
    // / 120 = 50, and Yield must therefore not be zero.
    void Money(int Pdk, const QString &Code, double Income, double Fert, double Yield)
    {
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE CropStats SET TotInc = :I, FertCost = :F, TotYield = :Y, "
                                            "AvgHarvPrice = :P WHERE PdkID = :K AND CropCode = :C AND [Year] = '2024'"),
                             {{QStringLiteral("I"), Income}, {QStringLiteral("F"), Fert}, {QStringLiteral("Y"), Yield},
                              {QStringLiteral("P"), Income / Yield}, {QStringLiteral("K"), Pdk},
                              {QStringLiteral("C"), Code}});
    }
    // Adds to the selection and does not replace it, so a second season widens the reports that
    // follow. TearDown empties it.
    void SelectSeason(const QString &Season)
    {
        ReportSelections::SelectedYears().Add(Season);
    }
    // Fills in the kind alone and leaves the rest of the input at its defaults. Tests that want
    // one season select it before calling this, and the caller passes the SQL on to a listing
    // itself.
    QString Run(TEntryKind Kind)
    {
        TGenerateInput in;
        in.Kind = Kind;
        return BuildRun(in).SQL;
    }
    // The member initialiser fixes the list before SetUp runs, so SetUp and TearDown go through
    // the same tables.
    const QStringList ReadTables = {QStringLiteral("CropStats"), QStringLiteral("CropRecs"),
                                    QStringLiteral("HarvRecsOther"), QStringLiteral("PdkStats")};
    std::shared_ptr<TReportRecorder> Recorder = std::make_shared<TReportRecorder>();
    QMap<QString, QStringList> Before;
};

QString M(double V)
{
    return SysUtils::FormatFloat(QStringLiteral("########.00;-########.00; "), V);
}

} // namespace

// Needs no client data: the list depends on the input structure alone, so this is a plain test
// without the fixture.
TEST(CropIncomeEntries, TheListsFollowTheFamilyTheFeaturesAndTheBudget)
{
    // Hay adds one entry to the income list (5 to 6) and two to the yield list (4 to 6). The vine
    // setting outweighs hay and ends the yield list with the estimates, and a budget cuts it to
    // three whatever the hay setting.
    const struct {
        TFamily Family;
        bool Budget, VitOnly, Hay;
        int Count;
        const char *Last;
    } cases[] = {
        {fIncome, false, false, false, 5, "Farm Crop Income and Expenditure : Values in $ / Ha"},
        {fIncome, false, false, true, 6, "Hay Crop Yield, Income and Expenditure"},
        {fYields, false, false, false, 4, "Yields and Areas Report : Grouped By Paddock"},
        {fYields, false, false, true, 6, "Hay Crop Yields : Ranked by Yield"},
        {fYields, false, true, true, 5, "Yield Estimates Report"},
        {fYields, true, false, true, 3, "Yields and Areas Report : Grouped By Paddock"},
    };
    for (const auto &c : cases) {
        TListInput in;
        in.Family = c.Family;
        in.Budget = c.Budget;
        in.VitOnly = c.VitOnly;
        in.HayOrFodder = c.Hay;
        const QList<TEntry> list = Entries(in);
        // Stops the test on a wrong count, because last() and first() below need a list that is
        // not empty.
        ASSERT_EQ(list.size(), c.Count) << c.Last;
        EXPECT_EQ(list.last().Text, QLatin1String(c.Last));
        // The opening entry of the yield family is worded for vines or for sown crops, depending
        // on VitOnly alone.
        if (c.Family == fYields) {
            EXPECT_EQ(list.first().Text, c.VitOnly ? QStringLiteral("Vines Planted and Planted Areas : Grouped by Crops")
                                                   : QStringLiteral("Seed Used and Planted Areas : Grouped by Crops"));
        }
    }
}

TEST_F(CropIncomeReportsTest, TheRankedReportOrdersByNetPerAreaThenCropAndPrintsEachCropsNet)
{
    // Equal nets per area (Top's barley and wheat) fall back on the crop name.
    const QString sql = Run(eIncomeRanked);
    // No season has been selected yet, so the query may return other years as well; the loop keeps
    // the rows of 2024 and preserves their order.
    auto q = dbUtil::OpenBoundQuery(sql, {});
    QStringList ranked;
    for (q->First(); !q->Eof(); q->Next())
        if (q->FieldByName(QStringLiteral("Year"))->AsString() == QLatin1String("2024"))
            ranked << q->FieldByName(QStringLiteral("Crop"))->AsString() + QStringLiteral("/") +
                          q->FieldByName(QStringLiteral("Pdk"))->AsString();
    // Barley and wheat on Top tie at 80 and so go by name, Creek's wheat follows at 40, and the
    // vines without any net come last.
    EXPECT_EQ(ranked, (QStringList{QStringLiteral("Barley/Top"), QStringLiteral("Wheat/Top"), QStringLiteral("Wheat/Creek"),
                           QStringLiteral("Shiraz/Vines")}))
        << sql.toStdString();

    // Selected before Run is called again, so that the second query is built for this season.
    SelectSeason(QStringLiteral("2024"));
    Recorder->PdfFile = QDir(Dir()).filePath(QStringLiteral("ranked.pdf"));
    CropIncomeForms::ShowCropIncExpRankedReport(QStringLiteral("2024"), Run(eIncomeRankedByCrop), true, true);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Crop Income and Expenses : Ranked by Net $/Ha : Grouped by Crops 2024"));
    // Crops by name (the vines' shiraz nets nothing); within wheat, Top (80) before Creek (40); the wheat
    // footer's net is (4800 + 1600) / 100 ha.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtPdk")),
              (QStringList{QStringLiteral("Top"), QStringLiteral("Vines"), QStringLiteral("Top"), QStringLiteral("Creek")}));
    // Runs parallel to the paddocks above: barley on Top 80, the vines' zero as a blank, then
    // wheat at 80 and 40. The ranking thus holds inside a crop, not across the listing.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtNet_Ha")), (QStringList{M(80), M(0), M(80), M(40)}));
    const std::vector<QStringList> pages = ReportTest::PdfPageTexts(Recorder->PdfFile);
    // One page is required before front() is read, and it also means that all groups and footers
    // are on the page searched below.
    ASSERT_EQ(pages.size(), 1u);
    const QString page = pages.front().join(u'\n');
    // Wheat's footer: income 8000, costs 1600 and a net of 6400 over 100 ha, which is 64. This is
    // weighted by area; the plain mean of 80 and 40 would be 60.
    for (const QString &figure : {M(64), M(6000 + 2000), M(1200 + 400), M(80)})
        EXPECT_TRUE(page.contains(figure)) << figure.toStdString() << "\n" << page.toStdString();
    // Compares the drawn page with a stored picture, which catches shifts in layout that the text
    // checks cannot see.
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 50),
                                           QStringLiteral("crop-gross-margin-ranked.png"), 0.01));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(CropIncomeReportsTest, AZeroAreaPrintsItsAveragesBlank)
{
    // Barley keeps its income and costs and loses its area, so its averages have nothing to be
    // divided by.
    Exec(QStringLiteral("UPDATE CropStats SET Area = 0 WHERE PdkID = %1 AND CropCode = 'B'").arg(PdkTop));
    // The test has just changed the table on purpose, so the copy is renewed; otherwise TearDown
    // would blame the report for it.
    Before[QStringLiteral("CropStats")] = QueryRows(QStringLiteral("SELECT * FROM CropStats"));
    SelectSeason(QStringLiteral("2024"));
    // The false asks for the summary style, which leaves the group figures as the place where the
    // averages show.
    CropIncomeForms::ShowCropIncExpRankedReport(QStringLiteral("2024"), Run(eIncomeRankedByCrop), false, true);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_TRUE(Recorder->Rows.empty()); // the summary style
    const QString texts = Recorder->Texts.join(u'|');
    // Barley's net of 2400 over no area: blank, never an infinity; wheat's 64 stays.
    EXPECT_FALSE(texts.contains(QLatin1String("inf"), Qt::CaseInsensitive)) << texts.toStdString();
    EXPECT_TRUE(Recorder->Texts.contains(M(2700))) << texts.toStdString();
    // 2400.00 would appear if the zero area were replaced by 1 in the division, so its absence
    // shows that the average is left out altogether.
    EXPECT_FALSE(Recorder->Texts.contains(M(2400))) << texts.toStdString();
    EXPECT_TRUE(Recorder->Texts.contains(M(64))) << texts.toStdString();
}

TEST_F(CropIncomeReportsTest, YieldListingsTitleTheSeasonHideItsColumnAndSummarise)
{
    SelectSeason(QStringLiteral("2024"));
    CropIncomeForms::ShowYieldsAreasByCropReport(QStringLiteral("2024"), Run(eYieldsByCrop), true);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Yields and Areas Report: Grouped by Crops 2024"));
    // With one season named in the title, a column repeating it on each row is dropped.
    EXPECT_FALSE(Recorder->Texts.contains(QStringLiteral("Season")));
    // Wheat: 160 t on 100 ha; its net per area (8000 - 1600) / 100.
    EXPECT_TRUE(Recorder->Texts.contains(SysUtils::FormatFloat(QStringLiteral("########.##; ; "), 1.6)))
        << Recorder->Texts.join('|').toStdString();
    // The yield listing must arrive at the same 64 as the ranked report's wheat footer, since both
    // rest on the rows that Money wrote.
    EXPECT_TRUE(Recorder->Texts.contains(M(64)));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("*Total Cost excludes Non Main Crop Costs")));

    // A budget title keeps the season column; the summary prints no detail rows.
    CropIncomeForms::ShowYieldsAreasByPaddockReport(QStringLiteral(" - Budget: Plan"), Run(eYieldsByPaddock), false);
    // The double space comes from the listing's own separator followed by the suffix, which itself
    // starts with a space. The query is still the one for real crops: the suffix passed in is what
    // brings the season column back.
    EXPECT_EQ(Recorder->Title, QStringLiteral("Yields and Areas Report: Grouped by Paddocks  - Budget: Plan (Summary)"));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Season")));
    EXPECT_TRUE(Recorder->Rows.empty());
    // Every season: no title suffix.
    ReportSelections::SelectedYears().Add(QStringLiteral("2023"));
    CropIncomeForms::ShowYieldsAreasByPaddockReport(QStringLiteral("9999"), Run(eYieldsByPaddock), true);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Yields and Areas Report: Grouped by Paddocks"));
    // Counts the detail rows of the added season, five in all, which shows that the season column
    // is filled per row.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtYear")).count(QStringLiteral("2023")), 5);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(CropIncomeReportsTest, TheHayRankingRanksWithinTypesAndKeepsItsTotalsRunning)
{
    // Hay 100 units on its 10 ha at 5, fodder 30 at 10, straw 50 at 2; a second hay cut of 300 on 10 ha at 4.
    Exec(QStringLiteral("UPDATE HarvRecsOther SET TotUnits = CASE HarvType WHEN 'H' THEN 100 WHEN 'F' THEN 30 ELSE 50 END, "
                        "UnitPrice = CASE HarvType WHEN 'H' THEN 5 WHEN 'F' THEN 10 ELSE 2 END, Area = 10"));
    // Copies the hay row's paddock, season and date, so the two cuts differ in job number, units
    // and price. Its yield of 300 / 10 = 30 must put it ahead of the older cut with 10.
    Exec(QStringLiteral("INSERT INTO HarvRecsOther (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, PABRID, "
                        "HarvType, TotUnits, UnitPrice) SELECT ClientID, 60, PdkID, [Year], CropCode, 10, TheDate, 0, "
                        "'H', 300, 4 FROM HarvRecsOther WHERE HarvType = 'H'"));
    // The table is checked against its changed rows.
    Before[QStringLiteral("HarvRecsOther")] = QueryRows(QStringLiteral("SELECT * FROM HarvRecsOther"));
    SelectSeason(QStringLiteral("2024"));
    Recorder->PdfFile = QDir(Dir()).filePath(QStringLiteral("hay.pdf"));
    CropIncomeForms::ShowHayStrawFodderRankedReport(QStringLiteral("2024"), Run(eHayRanked));
    // Done before the path is cleared below, since the rendering reads the file that the report
    // has just written.
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 50),
                                           QStringLiteral("hay-ranked-by-yield.png"), 0.01));
    // Without a path the second listing in this test cannot overwrite the ranking's file.
    Recorder->PdfFile.clear();
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Hay, Straw & Fodder Report : Ranked By Yield Per Hectare 2024"));
    const QString two = QStringLiteral("########.##; ; ");
    // Types come first and yield second: fodder opens the listing with 30 / 10 = 3 although that
    // is the lowest, then hay with 30 and 10, then straw with 50 / 10 = 5.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtYield")),
              (QStringList{SysUtils::FormatFloat(two, 3), SysUtils::FormatFloat(two, 30), SysUtils::FormatFloat(two, 10),
                           SysUtils::FormatFloat(two, 5)}));
    // After fodder 30 units; after hay the running 430; after straw the report's 480 over 40 ha at (150*... )/480.
    int totals = 0;
    for (const QString &t : Recorder->Texts)
        totals += t == QLatin1String("Totals and Averages :") ? 1 : 0;
    // One totals line for each of the three types and none besides. Because the sums are never
    // reset, the last line already covers the whole report.
    EXPECT_EQ(totals, 3);
    // The sums run 30, then 30 + 300 + 100 = 430, then 430 + 50 = 480. A total restarted for hay
    // would show 400 instead. The last value is the mean yield, 480 over four areas of 10 ha,
    // which is 12.
    for (double v : {30.0, 430.0, 480.0, 480.0 / 40})
        EXPECT_TRUE(Recorder->Texts.contains(SysUtils::FormatFloat(two, v))) << v << Recorder->Texts.join('|').toStdString();
    // The mean price is weighted by units: fodder 30 x 10, hay 300 x 4 and 100 x 5, straw 50 x 2,
    // together 2100 over 480 units. The plain mean of the four prices would be 5.25.
    EXPECT_TRUE(Recorder->Texts.contains(M((300 + 1200 + 500 + 100) / 480.0)));

    // Hay yields with income by crop: one season of hay rows, the caption prefixed when the text names the type.
    CropIncomeForms::ShowHayYieldsAreasReport(QStringLiteral("2024"),
                                              Run(eHayIncome) .replace(QStringLiteral("ORDER BY"),
                                                                       QStringLiteral("ORDER BY HarvType,")),
                                              true);
    // The first "Hay" is the prefix for the type and the second belongs to the caption. The prefix
    // depends on HarvType standing in the query's ORDER BY, which the replacement above puts
    // there.
    EXPECT_EQ(Recorder->Title, QStringLiteral("Hay Hay Yields and Areas Report: Grouped by Crops 2024"));
    EXPECT_FALSE(Recorder->Rows.empty());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(CropIncomeReportsTest, TheSelectorRunsEveryEntryOfBothFamiliesAndABudget)
{
    // Switched on before the forms are created, since their entry lists depend on it: with hay
    // both families have six entries, as the list test shows.
    ProgramOptions::Flags().Hay = true;
    SelectSeason(QStringLiteral("2024"));
    for (const TFamily family : {fIncome, fYields}) {
        auto form = T_ReportSelector::Create<TREP_PdkIncExp1>(family);
        // The handler is called directly and the window is not shown, so the checks use
        // isVisibleTo, which tells whether a control would be visible if the form were. Plain
        // isVisible would be false for all of them.
        form->FormShow();
        EXPECT_EQ(form->windowTitle(), family == fIncome ? QStringLiteral("Crop Income and Expenses Reports")
                                                         : QStringLiteral("Cropped Areas Reports"));
        ASSERT_EQ(form->cbReportList->count(), 6);
        EXPECT_FALSE(form->chkClientGrouping->isVisibleTo(form.get()));
        // The steps a person sees count 1 to 4: report, crops or paddocks, dates, style.
        EXPECT_FALSE(form->grpSelect_1->isVisibleTo(form.get()));
        // Counted with the destinations step hidden: the dates move up to 3 and the style to 4, so
        // the numbers on screen have no gap.
        EXPECT_TRUE(form->GrpReportDateType->Box()->title().startsWith(QLatin1String("Step &3 ")));
        EXPECT_TRUE(form->FullorSummary->Box()->title().startsWith(QLatin1String("Step &4 ")));
        SaveShot(form.get(), family == fIncome ? QStringLiteral("crop-income-selector.png")
                                               : QStringLiteral("crop-yields-selector.png"));
        for (int entry = 0; entry < form->cbReportList->count(); ++entry) {
            form->cbReportList->setCurrentIndex(entry);
            // The change handler is called after the index is set, so that the description and the
            // kind of selection belong to this entry before they are checked.
            form->cbReportListChange();
            EXPECT_EQ(form->TheStory->text(), Story(form->CurrentKind(), form->ListInput()));
            // The paddock report switches the second list from crops to paddocks, with
            // SelectorKind 1, and the other entries must switch it back. Since one form goes
            // through all entries, a kind left over from the entry before would show here.
            if (form->CurrentKind() == eYieldsByPaddock) {
                EXPECT_EQ(form->SelectorKind, 1);
                EXPECT_EQ(form->grpSelect_2->title(), QStringLiteral("Step &2 : ") + Global::FarmPaddockTermsCapitalised().Paddock);
            } else {
                EXPECT_EQ(form->SelectorKind, 0);
            }
            // Comparing with the count before the click shows that each entry produces exactly one
            // report, whichever entries ran earlier.
            const int before = Recorder->Calls;
            form->btDoItClick();
            EXPECT_EQ(Recorder->Calls, before + 1) << form->cbReportList->currentText().toStdString();
            EXPECT_FALSE(Recorder->Title.isEmpty());
        }
    }
    // A budget: three yield entries, the paddock one titled with the budget; the enterprise's business units.
    Scafold::ReportBudgetID = BudgetID;
    ProgramOptions::LastInputs().UseEnterprise = true;
    // Resets the setting even when an assertion leaves the test early. TearDown does not touch
    // this one, so the guard is what keeps it from the next test.
    const auto noEnterprise = qScopeGuard([] { ProgramOptions::LastInputs().UseEnterprise = false; });
    auto budget = T_ReportSelector::Create<TREP_PdkIncExp1>(fYields);
    budget->FormShow();
    EXPECT_TRUE(budget->chkClientGrouping->isVisibleTo(budget.get()));
    // Three entries although hay is still switched on, in line with the budget case of the list
    // test. The paddock report is the last of them, hence index 2.
    ASSERT_EQ(budget->cbReportList->count(), 3);
    budget->cbReportList->setCurrentIndex(2);
    budget->cbReportListChange();
    EXPECT_EQ(budget->SelectorKind, 1);
    budget->btDoItClick();
    EXPECT_TRUE(Recorder->Title.startsWith(QStringLiteral("Yields and Areas Report: Grouped by Paddocks  - Budget: ")))
        << Recorder->Title.toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_TRUE(Shell.Messages.isEmpty());
}

TEST_F(CropIncomeReportsTest, TheYieldEstimateIsDividedIn32000InImperialUnits)
{
    // Two readings for the same vines and season, bunches per vine and the weight of a bunch,
    // which together with the number of plants make up the estimate.
    for (const auto &[id, name, reading] : {std::tuple{71, "Bunch Number per Vine", 50}, {72, "Bunch Weight", 200}}) {
        Exec(QStringLiteral("INSERT INTO CMonItemsMaster (ItemID, Item) VALUES (%1, '%2')").arg(id).arg(QLatin1String(name)));
        Exec(QStringLiteral("INSERT INTO CMonRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, CmonType, "
                            "ProblemID, Reading) VALUES (1, 70, %1, '2024', 'A', 45500, 0, 0, %2, %3)")
                 .arg(PdkVines).arg(id).arg(reading));
    }
    // Chosen with the two readings so that the metric estimate comes to exactly 32000, which makes
    // the imperial figure a round 1.
    Exec(QStringLiteral("UPDATE PerennialCrops SET TotalPlants = 3200000 WHERE AutoRecID = %1").arg(PerennialBlock));
    SelectSeason(QStringLiteral("2024"));
    TGenerateInput in;
    in.Kind = eYieldEstimates;
    const TGenerated run = BuildRun(in);
    // Both rounds use the SQL built once above, so the conversion has to come from the adjustment
    // passed to the report and not from the query.
    for (const bool metric : {true, false}) {
        AppContext::Current.Settings.UseMetricUnits = metric;
        StdReport::ShowStandardReport(run.ReportName, run.FilterFields, run.SQL, run.Suffix, true, 0, QString(), QString(),
                                      QString(), &TREP_PdkIncExp1::AdjustYieldEstimateUnits);
        // The lookup compares whole texts, so "1" is not satisfied by a digit inside some longer
        // figure.
        const QString estimate = metric ? QStringLiteral("32000") : QStringLiteral("1");
        EXPECT_TRUE(Recorder->Texts.contains(estimate)) << metric << " " << Recorder->Texts.join('|').toStdString();
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(CropIncomeReportsTest, ThePhenologyTimingsListTheFirstDateOfEachStageWithTheirMeans)
{
    for (const auto &[id, stage, shortName] : {std::tuple{61, "Budburst", "BB"}, {62, "Veraison", "VR"}})
        Exec(QStringLiteral("INSERT INTO GrowthStagesMaster (GrowthID, Stage, ShortName) VALUES (%1, '%2', '%3')")
                 .arg(id).arg(QLatin1String(stage), QLatin1String(shortName)));
    // Top's budburst on 10 and 12 September (the first counts), Creek's on 20 September; Top's veraison in January.
    const TDateTime sep10 = SysUtils::EncodeDate(2023, 9, 10), sep12 = SysUtils::EncodeDate(2023, 9, 12),
                    sep20 = SysUtils::EncodeDate(2023, 9, 20), jan15 = SysUtils::EncodeDate(2024, 1, 15);
    // The 12th is inserted before the 10th, so picking whichever row comes first would give the
    // wrong date. Creek gets no veraison at all, which tests the empty cell.
    for (const auto &[pdk, growth, date] : {std::tuple{PdkTop, 61, sep12}, {PdkTop, 61, sep10}, {PdkCreek, 61, sep20},
                                           {PdkTop, 62, jan15}})
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO PhenologyDates (ClientID, PdkID, [Year], VarietyID, GrowthID, TheDate) "
                                            "VALUES (1, :P, '2024', :V, :G, :D)"),
                             {{QStringLiteral("P"), pdk}, {QStringLiteral("V"), VarietyMace}, {QStringLiteral("G"), growth},
                              {QStringLiteral("D"), date}});
    // An empty list of stages means all of them, and the false asks for the full stage names.
    CropIncomeForms::ShowPhenologyTimingsReport(QStringLiteral("2024"), PhenologySQL(QStringLiteral("2024")), {}, false);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Phenology Timings Report 2024"));
    // Creek before Top within North; the farm's mean budburst is 15 September.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtStage0")),
              (QStringList{SysUtils::DateToStr(sep20), SysUtils::DateToStr(sep10)}));
    // Creek still has its row, with an empty text where the date is missing, so the columns stay
    // in step with the paddocks.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtStage1")), (QStringList{QString(), SysUtils::DateToStr(jan15)}));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Budburst")));
    // The mean is taken over the first dates, 10 and 20 September. Including the 12th would give
    // the 14th, and using it in place of the 10th would give the 16th.
    EXPECT_TRUE(Recorder->Texts.contains(SysUtils::DateToStr(SysUtils::EncodeDate(2023, 9, 15))))
        << Recorder->Texts.join('|').toStdString();
    EXPECT_EQ(Recorder->Texts.count(QStringLiteral("Averages :")), 3); // two paddocks, one farm
    // Short names, and only the stages chosen.
    CropIncomeForms::ShowPhenologyTimingsReport(QStringLiteral("2024"), PhenologySQL(QStringLiteral("2024")),
                                                {QStringLiteral("Veraison")}, true);
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("VR")));
    EXPECT_FALSE(Recorder->Texts.contains(QStringLiteral("BB")));
    // Columns are numbered by the stages chosen, so veraison moves from txtStage1 to txtStage0
    // when it stands alone. Creek remains listed with a blank.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtStage0")), (QStringList{QString(), SysUtils::DateToStr(jan15)}));

    // The selector: no report list, growth stages as items, one season.
    auto form = T_ReportSelector::Create<TREP_PdkIncExp1>(fPhenology);
    form->FormShow();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Phenology Timings Report"));
    EXPECT_FALSE(form->cbReportList->isVisibleTo(form.get()));
    EXPECT_FALSE(form->AvailableItems->findItems(QStringLiteral("Budburst"), Qt::MatchExactly).isEmpty());
    // The same kind as for the paddock report above: the second list holds paddocks, while the
    // first is used for the growth stages.
    EXPECT_EQ(form->SelectorKind, 1);
    EXPECT_FALSE(form->GrpReportDateType->isEnabled());
    // With the report list hidden, the report's name is shown by a label that is looked up by its
    // object name, so renaming that label would make findChild return null here.
    EXPECT_EQ(form->grpReport->findChild<QLabel *>(QStringLiteral("lblReportName"))->text(), QStringLiteral("Phenology Timings Report"));
    SaveShot(form.get(), QStringLiteral("phenology-selector.png"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}
