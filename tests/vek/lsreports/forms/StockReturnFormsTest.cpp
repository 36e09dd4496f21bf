// The stock return listings read back from their prepared pages and their PDFs on the month of livestock data: the
// standard return (a page per category, the year labels, the re-class columns), the client-company return with its
// year-to-date lines and filled cells, the consolidated return with the on-station total, category numbers over all
// farms beside the by-farm listing; the selectors' controls, proposal and runs, and the screens reached through
// StartupServices::Connect().

#include "tests/vek/lsreports/forms/GenerateOnShow.h"
#include "tests/vek/lsreports/forms/PdfLines.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "lib/ovcont/DatePanel.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/lsreports/StockReturnFixture.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "tests/vek/support/SaveShot.h"
#include "vek/StartupServices.h"
#include "vek/base/Screens.h"
#include "vek/db/Version.h"
#include "vek/base/widgets/KeyForms.h"
#include <QPushButton>
#include "lib/ovdata/ConfigFiler.h"
#include <QScopeGuard>
#include "vek/livestock/LSData.h"
#include "vek/lsreports/forms/LSReportsForms.h"
#include "vek/lsreports/forms/ReconReports.h"
#include "vek/lsreports/forms/StockReturnForms.h"
#include "vek/reports/ReportSelections.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Also counts the filled cells (rectangles of the printables named "...Fill...").
class TFillRecorder : public TNamedRecorder {
public:
    void Preview(TQRBaseReport &Report) override
    {
        TNamedRecorder::Preview(Report);
        Filled = 0;
        for (const TQRPage &p : Report.PreparedPages().Pages)
            for (const TQRPageItem &item : p.Items)
                if (item.Kind == ikRect && item.Printable().contains(QLatin1String("Fill")))
                    ++Filled;
    }
    int Filled = 0;
};

class StockReturnForms_ : public TStockReturnTest {
protected:
    void SetUp() override
    {
        TStockReturnTest::SetUp();
        TestSupport::PinFormatSettings();
        ReportSelections::ResetSelections();
        Recorder->PdfFile = Pdf.filePath(QStringLiteral("report.pdf"));
        QRPreview::RegisterPreviewHandler(Recorder);
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        ReportSelections::ResetSelections();
        TStockReturnTest::TearDown();
    }
    QStringList Named(const QString &Name) const { return Recorder->ByName.value(Name); }
    // The first page of the last PDF against its control image (the printing time in the footer differs).
    ::testing::AssertionResult MatchesControl(const QString &Name) const
    {
        return ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 50), Name, 0.01);
    }
    std::vector<QStringList> PdfPages() const { return PdfLinePages(Recorder->PdfFile); }

    QTemporaryDir Pdf;
    std::shared_ptr<TFillRecorder> Recorder = std::make_shared<TFillRecorder>();
};

} // namespace

TEST_F(StockReturnForms_, TheStandardReturnPrintsAPagePerCategory)
{
    Recorder->Shot = QStringLiteral("stock-return-standard.png");
    StockReturnForms::RunStockReturnReport({Sheep, Cattle}, QStringLiteral(" For the Month of July,2024"), false, 0, 1,
                                           false, Day(1), Day(31));
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Stock Return For the Month of July,2024"));
    // Cattle first; each category's classes by sub-category, newest year first, the mixed-age row nine years
    // before the end year.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtYearVal")),
              (QStringList{QStringLiteral("2024"), QStringLiteral("2015+"), QStringLiteral("2025"),
                           QStringLiteral("2024"), QStringLiteral("2015+"), QStringLiteral("2024"),
                           QStringLiteral("2023"), QStringLiteral("2015+")}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtSumOfOpening")), QStringList(8, QStringLiteral("0")));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtSumofReclassFrom")),
              (QStringList{QString(), QString(), QString(), QString(), QString(), QString(), QStringLiteral("5"),
                           QStringLiteral("3")}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtSumOfReclassTo")),
              (QStringList{QString(), QString(), QString(), QStringLiteral("5"), QString(), QString(),
                           QStringLiteral("3"), QString()}));
    // Sub-category totals: calves, lambs, adults.
    EXPECT_EQ(Named(QStringLiteral("sumSumOfDeathsSubCat")),
              (QStringList{QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("2")}));
    EXPECT_EQ(Named(QStringLiteral("lblCategoryTotal")), (QStringList{Cattle, Sheep}));
    EXPECT_EQ(Named(QStringLiteral("lblHerd")), QStringList{QStringLiteral("Herd: ") + Cattle});
    EXPECT_EQ(Named(QStringLiteral("lblSubtraction")), QStringList(2, QStringLiteral("SUBTRACTION")));
    EXPECT_TRUE(Named(QStringLiteral("bfSumOfPurchases")).isEmpty()); // no year-to-date lines
    // In the PDF: the cattle on page 1, the sheep on page 2, each class line's opening, movements and closing.
    const std::vector<QStringList> pages = PdfPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(LineStarting(pages[0], QStringLiteral("2015+")), QStringLiteral("2015+ 0 0"));
    EXPECT_EQ(LineStarting(pages[0], QStringLiteral("2024")), QStringLiteral("2024 0 1 0"));
    EXPECT_EQ(LineStarting(pages[1], QStringLiteral("2023")), QStringLiteral("2023 0 6 4 3 5 3 0"));
    EXPECT_TRUE(MatchesControl(QStringLiteral("lsreports-standard-return.png")));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(StockReturnForms_, TheClientCompanyReturnWithItsYearToDateLines)
{
    UseQuvo(true);
    Recorder->Shot = QStringLiteral("stock-return-quvo.png");
    StockReturnForms::RunStockReturnReport({Sheep}, QStringLiteral(" For the Month of July,2024"), false, 0, 1, false,
                                           Day(1), Day(31));
    ASSERT_EQ(Recorder->Calls, 1);
    // Crossbred (females by its flag) omits 2024, Merino keeps three years: last digits, mixed age as "n+".
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtYearVal")),
              (QStringList{QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1+"),
                           QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2+")}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtSumOfOpening")),
              (QStringList{QStringLiteral("12"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("25"),
                           QStringLiteral("0"), QStringLiteral("41"), QStringLiteral("30")}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtSumOfClosing")),
              (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("25"),
                           QStringLiteral("0"), QStringLiteral("41"), QStringLiteral("33")}));
    EXPECT_EQ(Named(QStringLiteral("lblSexTotal")), (QStringList{QStringLiteral("Total Ewes"), QStringLiteral("Total Rams")}));
    EXPECT_EQ(Named(QStringLiteral("sumSumOfClosingSex")), (QStringList{QStringLiteral("25"), QStringLiteral("74")}));
    // Year to date from 1 July (year basis 1): nothing brought forward; the month's movements of the category, the
    // opening of 30 June's stocking and the listing's closing.
    EXPECT_EQ(Named(QStringLiteral("bfSumOfPurchases")), QStringList{QStringLiteral("0")});
    const struct {
        const char *Field, *Value;
    } ytd[] = {{"SumOfOpening", "107"}, {"SumOfPurchases", "7"}, {"SumOfTransfersIn", "6"}, {"SumOfBirths", "5"},
               {"SumOfRecoveries", "2"}, {"SumOfSales", "3"},    {"SumOfTransfersOut", "4"}, {"SumOfRations", "1"},
               {"SumOfDeaths", "1"},    {"SumOfAgistments", "-6"}, {"SumOfClosing", "99"}};
    for (const auto &c : ytd)
        EXPECT_EQ(Named(QStringLiteral("ytd") + QString::fromLatin1(c.Field)), QStringList{QString::fromLatin1(c.Value)})
            << c.Field;
    const std::vector<QStringList> pages = PdfPages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(LineStarting(pages[0], QStringLiteral("Year To Date")),
              QStringLiteral("Year To Date 107 7 6 5 2 3 4 1 1 -6 99"));
    EXPECT_EQ(LineStarting(pages[0], QStringLiteral("2+")), QStringLiteral("2+ 30 7 1 2 3 33"));
    EXPECT_TRUE(MatchesControl(QStringLiteral("lsreports-quvo-return.png")));
    // The filled cells: opening, adjustments and closing brought forward, adjustments of the year to date.
    EXPECT_EQ(Recorder->Filled, 4);
}

TEST_F(StockReturnForms_, TheConsolidatedReturnWithTheOnStationTotal)
{
    Recorder->Shot = QStringLiteral("stock-return-consolidated.png");
    ReconReports::RunConsolidatedStockReturn({Sheep, Cattle}, QStringLiteral(" For the period : 1/07/2024 to 31/07/2024"),
                                             0, true, false, Day(1), Day(31));
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Stock Return For the period : 1/07/2024 to 31/07/2024"));
    // Two-digit years, the steers' agisted-in head out of the closing and back in the on-station total.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtYearVal")),
              (QStringList{QStringLiteral("22"), QStringLiteral("20"), QStringLiteral("23"), QStringLiteral("++"),
                           QStringLiteral("25")}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtOnStationTotal")),
              (QStringList{QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("19"),
                           QStringLiteral("0")}));
    EXPECT_EQ(Named(QStringLiteral("lblCategoryTotal")).first(), QStringLiteral("Totals for Category:"));
    EXPECT_EQ(Named(QStringLiteral("lblNote")).size(), 2u);
    EXPECT_EQ(Named(QStringLiteral("sumOnStationTotalReport")), QStringList{QStringLiteral("109")});
    EXPECT_EQ(Named(QStringLiteral("lblSumOfBirths")), QStringList(2, QStringLiteral("Births")));

    // Grouped by neither herd nor business unit: the sums over both categories per sub-category and year.
    ReconReports::RunConsolidatedStockReturn({Sheep, Cattle}, QString(), 0, false, false, Day(1), Day(31));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtYearVal")),
              (QStringList{QStringLiteral("23"), QStringLiteral("22"), QStringLiteral("20"), QStringLiteral("25"),
                           QStringLiteral("++")}));
    EXPECT_TRUE(Named(QStringLiteral("lblCategoryTotal")).isEmpty());
}

TEST_F(StockReturnForms_, TheStockReturnSelectorProposesLastMonthAndRunsIt)
{
    auto form = T_ReportSelector::Create<TfrmStockReturnSel>();
    form->show();
    QApplication::processEvents();
    // Opened on 1 August 2024: July of 2024; one category at a time.
    EXPECT_EQ(form->cbMonth->currentText(), QStringLiteral("July"));
    EXPECT_EQ(form->seYear->value(), 2024);
    EXPECT_EQ(form->seYear->minimum(), 1998);
    EXPECT_EQ(form->seYear->maximum(), 2050);
    EXPECT_EQ(form->AvailableItems->selectionMode(), QAbstractItemView::SingleSelection);
    ASSERT_EQ(form->AvailableItems->count(), 2);
    EXPECT_EQ(form->SelectedCategories(), QStringList{Cattle});
    EXPECT_TRUE(form->MonthMode());
    EXPECT_TRUE(form->grpSelect_2->isHidden());
    SaveShot(form.get(), QStringLiteral("stock-return-selector.png"));
    form->AvailableItems->setCurrentRow(1);
    form->btDoItClick();
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Stock Return For the Month of July,2024"));
    EXPECT_EQ(Named(QStringLiteral("lblCategoryTotal")), QStringList{Sheep});
    // Between two dates: the period's suffix.
    form->GrpReportDateType->SetItemIndex(1);
    form->GrpReportDateTypeClick();
    form->DatePanel1->SetFromDate(Day(5));
    form->DatePanel1->SetToDate(Day(6));
    form->btDoItClick();
    EXPECT_EQ(Recorder->Title, QStringLiteral("Stock Return For the period : 5/07/2024 to 6/07/2024"));
}

TEST_F(StockReturnForms_, TheReconciliationSelectorsEntriesAndCategoryNumbers)
{
    LSDataModule::GetLSData();
    auto form = T_ReportSelector::Create<TLS_ReconReps>();
    form->show();
    QApplication::processEvents();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Livestock Reconciliation Reports"));
    EXPECT_EQ(form->cbReportList->count(), 5);
    EXPECT_EQ(form->AvailableItems->selectionMode(), QAbstractItemView::MultiSelection);
    EXPECT_EQ(form->DatePanel1->FromDate(), SysUtils::DateOf(LSJobServices::GetTodaysDate()));
    EXPECT_TRUE(form->rgSRGrouping->isHidden());
    SaveShot(form.get(), QStringLiteral("reconciliation-selector.png"));
    // Overall totals as at 20 July: both farms' mobs under their category and sex, without the farm lines.
    form->cbReportList->setCurrentIndex(1);
    form->cbReportListChange();
    EXPECT_TRUE(form->FullorSummary->isVisibleTo(form.get()));
    form->DatePanel1->SetFromDate(Day(20));
    form->btDoItClick();
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Livestock Reconciliation Report as at ") + SysUtils::DateToStr(Day(20)));
    EXPECT_TRUE(Named(QStringLiteral("txtFarmTotal")).isEmpty());
    EXPECT_EQ(Named(QStringLiteral("sumSumOfTallyCategory")),
              (QStringList{QStringLiteral("20"), QStringLiteral("95")}));
    EXPECT_EQ(Named(QStringLiteral("sumSumOfTallyReport")), QStringList{QStringLiteral("115")});
    // The by-farm listing of the same day totals each farm: Hillside the rams, wethers and steers, Riverbend the ewes.
    form->cbReportList->setCurrentIndex(0);
    form->cbReportListChange();
    form->btDoItClick();
    EXPECT_EQ(Named(QStringLiteral("sumSumOfTallyFarm")), (QStringList{QStringLiteral("85"), QStringLiteral("30")}));
    // The age-sex table over all farms: "Mixed" and 2016 to 2025, a line per sex in the order of the mobs; the
    // wethers' missing year falls in no column.
    form->cbReportList->setCurrentIndex(3);
    form->cbReportListChange();
    EXPECT_TRUE(form->TheStory->text().endsWith(QStringLiteral("Filtered by selected Farms and Paddocks")))
        << form->TheStory->text().toStdString();
    Recorder->Shot = QStringLiteral("age-sex-report.png");
    form->btDoItClick();
    Recorder->Shot.clear();
    EXPECT_EQ(Recorder->Title, QStringLiteral("Age-Sex-Category Report as at ") + SysUtils::DateToStr(Day(20)));
    EXPECT_EQ(Named(QStringLiteral("lblColumn0")), QStringList{QStringLiteral("Mixed")});
    EXPECT_EQ(Named(QStringLiteral("lblColumn1")), QStringList{QStringLiteral("2016")});
    EXPECT_EQ(Named(QStringLiteral("lblColumn10")), QStringList{QStringLiteral("2025")});
    EXPECT_EQ(Named(QStringLiteral("txtSexName")),
              (QStringList{QStringLiteral("Mixed"), QStringLiteral("Ewes"), QStringLiteral("Rams"),
                           QStringLiteral("Wethers")}));
    EXPECT_EQ(Named(QStringLiteral("cntSex11")),
              (QStringList{QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("0")}));
    EXPECT_EQ(Named(QStringLiteral("cntSex7")),
              (QStringList{QStringLiteral("20"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));
    EXPECT_EQ(Named(QStringLiteral("cntCategory8")), (QStringList{QStringLiteral("0"), QStringLiteral("40")}));
    EXPECT_EQ(Named(QStringLiteral("cntReport5")), QStringList{QStringLiteral("30")});
    EXPECT_EQ(Named(QStringLiteral("cntReport11")), QStringList{QStringLiteral("90")});
    EXPECT_TRUE(Named(QStringLiteral("lblFarmGroup")).isEmpty());
    // Each sex line's cells in the PDF.
    const std::vector<QStringList> ageSex = PdfPages();
    ASSERT_EQ(ageSex.size(), 1u);
    EXPECT_TRUE(ageSex[0].contains(QStringLiteral("Rams 0 0 0 0 0 0 0 0 40 0 0 40"))) << ageSex[0].join(u'|').toStdString();
    EXPECT_TRUE(ageSex[0].contains(QStringLiteral("Report Totals : 0 0 0 0 0 30 0 20 40 0 0 90")));
    EXPECT_TRUE(MatchesControl(QStringLiteral("lsreports-age-sex.png")));
    // By farm: Hillside's rams and steers, Riverbend's ewes.
    form->cbReportList->setCurrentIndex(2);
    form->cbReportListChange();
    form->btDoItClick();
    EXPECT_EQ(Named(QStringLiteral("cntFarm11")), (QStringList{QStringLiteral("60"), QStringLiteral("30")}));
    Recorder->Shot.clear();
    // The stock return of a period: two dates, no paddock lists.
    form->cbReportList->setCurrentIndex(4);
    form->cbReportListChange();
    EXPECT_TRUE(form->grpSelect_2->isHidden());
    EXPECT_FALSE(form->FullorSummary->isVisibleTo(form.get()));
    form->AvailableItems->item(0)->setSelected(true);
    form->DatePanel1->SetFromDate(Day(1));
    form->DatePanel1->SetToDate(Day(31));
    form->btDoItClick();
    EXPECT_EQ(Recorder->Title, QStringLiteral("Stock Return For the period : 1/07/2024 to 31/07/2024"));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtSumOfClosing")), QStringList{QStringLiteral("15")});
}

TEST_F(StockReturnForms_, TheMobTallyHistoryPrintsWhereTheStockingChanges)
{
    QString sql = LSDataModule::GetLSData()->DesignSQL(QStringLiteral("ReconReps3"));
    dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("LS_Categories.Category;LS_Mobslist.MobCode"), QStringLiteral("AA"));
    Recorder->Shot = QStringLiteral("tally-history.png");
    ReconReports::RunMobTallyHistoryReport(sql, Day(1), Day(31));
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Livestock Reconciliation Report From 1/07/2024 to 31/07/2024"));
    // Steers; ewes, rams, wethers, the mixed mob leaving Top on the 10th; every mob's last day.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtTally")),
              (QStringList{QStringLiteral("20"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("30"),
                           QStringLiteral("40"), QStringLiteral("40"), QStringLiteral("25"), QStringLiteral("25"),
                           QStringLiteral("12"), QStringLiteral("0"), QStringLiteral("0")}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtMoves")),
              (QStringList{QString(), QStringLiteral("0"), QString(), QStringLiteral("0"), QString(),
                           QStringLiteral("0"), QString(), QStringLiteral("0"), QString(), QStringLiteral("-12"),
                           QString()}));
    // The mixed mob's 10 July: no activity or split that day.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtRecorded")).at(9), QString());
    EXPECT_EQ(Named(QStringLiteral("txtCategory")), (QStringList{Cattle, Sheep}));
    EXPECT_EQ(Named(QStringLiteral("txtMobCode")).size(), 5);
    // The day lines of each mob in the PDF, the ewes' on the sheep's page.
    const std::vector<QStringList> pages = PdfPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[1].contains(QStringLiteral("10/07/2024 0 -12"))) << pages[1].join(u'|').toStdString();
    EXPECT_TRUE(pages[1].contains(QStringLiteral("1/07/2024 30"))) << pages[1].join(u'|').toStdString();
    EXPECT_TRUE(MatchesControl(QStringLiteral("lsreports-tally-history.png")));
}

TEST_F(StockReturnForms_, TheReconciliationSelectorInEnterpriseMode)
{
    UseConfigTables();
    const Version::TVersionFlags saved = Version::Flags();
    const auto restore = qScopeGuard([&] {
        Version::Flags() = saved;
        ConfigFiler::FinaliseConfigFiler();
    });
    Version::Flags().UseEnterprise = true;
    ConfigFiler::SetConfigInteger(2, QStringLiteral("ReportsSRGroupingOption"), 0);
    {
        auto form = T_ReportSelector::Create<TLS_ReconReps>();
        form->show();
        QApplication::processEvents();
        EXPECT_EQ(form->cbReportList->count(), 5);
        EXPECT_FALSE(form->chkClientGrouping->isHidden());
        // The grouping options show for the stock return only, from their setting.
        EXPECT_TRUE(form->rgSRGrouping->isHidden());
        form->cbReportList->setCurrentIndex(4);
        form->cbReportListChange();
        EXPECT_FALSE(form->rgSRGrouping->isHidden());
        EXPECT_EQ(form->rgSRGrouping->ItemIndex(), 0);
        form->rgSRGrouping->SetItemIndex(1);
        form->rgActivityGrouping->SetItemIndex(0);
    }
    // Both items are kept when the selector closes.
    EXPECT_EQ(ConfigFiler::GetConfigInteger(2, QStringLiteral("ReportsSRGroupingOption"), -1), 1);
    EXPECT_EQ(ConfigFiler::GetConfigInteger(2, QStringLiteral("ReportsActivtiesGroupingOption"), -1), 0);
    // With the client company as well, the stock return of a period is not offered.
    UseQuvo(true);
    auto quvo = T_ReportSelector::Create<TLS_ReconReps>();
    EXPECT_EQ(quvo->cbReportList->count(), 4);
    EXPECT_EQ(quvo->cbReportList->findText(QStringLiteral("Stock Return : For Selected Period")), -1);
}

TEST_F(StockReturnForms_, TheMenusScreensThroughTheProgramsWiring)
{
    StartupServices::Connect();
    // The program's preview window is in place now; the recorder stands in for it.
    QRPreview::RegisterPreviewHandler(Recorder);
    UseQuvo(true);
    QStringList seen;
    GenerateOnShow(seen);
    const auto restore = qScopeGuard([] { KeyForms::SetModalRunner(nullptr); });
    const struct {
        const char *Caption, *Screen, *Title;
    } commands[] = {
        {"Stock Return Report...", "ShowStockReturnReports", "Stock Return For the Month of July,2024"},
        {"&Stock Return Reports...", "ShowStockReconReports", "Stock Return For the Month of July, 2024"},
        {"&Reconciliation Reports...", "ShowReconciliationReports", "Livestock Reconciliation Report as at 1/08/2024"},
        {"&Livestock Mobs QA Reports...", "ShowMobsQAReports", "Withholding Period  Report Between 1/08/2024 and 1/08/2024"},
    };
    int calls = 0;
    for (const auto &c : commands) {
        ScafoldCommands::OpenScreenFor(QLatin1String(c.Caption), QLatin1String(c.Screen), {}, QStringLiteral("test"));
        EXPECT_EQ(Recorder->Calls, ++calls) << c.Screen;
        EXPECT_EQ(Recorder->Title, QLatin1String(c.Title)) << c.Screen;
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Stock Return Report"), QStringLiteral("Stock Reconciliation Reports"),
                                 QStringLiteral("Livestock Reconciliation Reports"),
                                 QStringLiteral("Livestock Mobs Quality Assurance Reports")}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST(LSReportsFormsWiring, TheMenusScreensAreRegistered)
{
    ScafoldCommands::ResetScreens();
    LSReportsForms::Register(ScafoldCommands::RegisterScreen);
    EXPECT_TRUE(ScafoldCommands::ScreenAvailable(QStringLiteral("ShowStockReturnReports")));
    EXPECT_TRUE(ScafoldCommands::ScreenAvailable(QStringLiteral("ShowReconciliationReports")));
    ScafoldCommands::ResetScreens();
}
