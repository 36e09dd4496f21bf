// The livestock numbers listings on the month of livestock data with money: the sales by category, paddock and
// sales class with their weighted averages per group, the purchases' per-head prices, the deaths with a line per
// cause, the kills for use by employee; the selector's entries and controls, the losses balances generated at once
// and the standard reports of all changes and of losses by paddock.

#include "tests/vek/lsreports/forms/GenerateOnShow.h"
#include "tests/vek/lsreports/forms/PdfLines.h"
#include "tests/vek/lsreports/NumbersFixture.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/support/TestSupport.h"
#include "lib/ovcont/DatePanel.h"
#include "vek/StartupServices.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/livestock/forms/LSDiaryForm.h"
#include "vek/lsreports/forms/NumbersReports.h"
#include "vek/reports/ReportSelections.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

using namespace NumbersReports;

namespace {

class NumbersReportsTest : public TNumbersTest {
protected:
    void SetUp() override
    {
        TNumbersTest::SetUp();
        TestSupport::PinFormatSettings();
        ReportSelections::ResetSelections();
        QRPreview::RegisterPreviewHandler(Recorder);
    }
    // Only the runs that read their PDF print one.
    void PrintPdf() { Recorder->PdfFile = Pdf.filePath(QStringLiteral("report.pdf")); }
    QTemporaryDir Pdf;
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        ReportSelections::ResetSelections();
        TNumbersTest::TearDown();
    }
    QStringList Named(const QString &Name) const { return Recorder->ByName.value(Name); }
    // The seven sales figures of one footer level, row by row.
    QStringList SalesFooters(int Level) const
    {
        QStringList rows;
        const QStringList sales = Named(QStringLiteral("sumSales%1").arg(Level));
        for (int i = 0; i < sales.size(); ++i) {
            QStringList row;
            for (const char *f : {"Sales", "AveWeight", "PriceKg", "PricePerHead", "TotVal", "MiscCosts", "MiscIncome"})
                row << Named(QStringLiteral("sum%1%2").arg(QLatin1String(f)).arg(Level)).value(i);
            rows << row.join(u'|');
        }
        return rows;
    }
    QString SQL(int Entry) const { return LSNumbers::EntrySQL(Entry, Day(1), Day(31), false, 1); }
    std::shared_ptr<TNamedRecorder> Recorder = std::make_shared<TNamedRecorder>();
    const QString Suffix = QStringLiteral(" Between 1/07/2024 and 31/07/2024");
};

} // namespace

TEST_F(NumbersReportsTest, SalesListingsWithWeightedAveragesPerGroup)
{
    Recorder->Shot = QStringLiteral("ls-sales-by-category.png");
    PrintPdf();
    RunSalesByCategoryReport(Suffix, SQL(LSNumbers::neSalesByMob), false);
    Recorder->Shot.clear();
    // In the PDF: each category's totals line under its rows, the report's last.
    {
        const std::vector<QStringList> pages = PdfLinePages(Recorder->PdfFile);
        ASSERT_EQ(pages.size(), 1u);
        QStringList totals;
        for (const QString &line : pages[0])
            if (line.startsWith(QLatin1String("Totals & Averages")))
                totals << line;
        EXPECT_EQ(totals, (QStringList{"Totals & Averages : 1 400.00 3.00 1200.00 1200.00 0.00 0.00",
                                       "Totals & Averages : 1 400.00 3.00 1200.00 1200.00 0.00 0.00",
                                       "Totals & Averages : 5 54.00 4.55 240.00 1200.00 30.00 10.00",
                                       "Totals & Averages : 5 54.00 4.55 240.00 1200.00 30.00 10.00",
                                       "Totals & Averages: 6 111.67 3.33 400.00 2400.00 30.00 10.00"}));
        // The page against its control image (the printing time in the footer differs).
        EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 50),
                                               QStringLiteral("lsreports-sales-by-category.png"), 0.01));
    }
    Recorder->PdfFile.clear();
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Livestock Sales : Listed By Category  Between 1/07/2024 and 31/07/2024"));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtMobCode")),
              (QStringList{QStringLiteral("U-22-005-02A"), QStringLiteral("M-22-001-01A"), QStringLiteral("M-22-001-01A")}));
    // Cattle: the one steer. Sheep: 5 head, (3 x 50 + 2 x 60) / 5 kg, (4 x 50 + 5 x 60) / 110 $/kg,
    // (200 x 3 + 300 x 2) / 5 $/head. The report: 6 head, 670 / 6 kg, 1700 / 510 $/kg, 2400 / 6 $/head.
    const QStringList cattle{QStringLiteral("1|400.00|3.00|1200.00|1200.00|0.00|0.00")};
    const QString sheep = QStringLiteral("5|54.00|4.55|240.00|1200.00|30.00|10.00");
    EXPECT_EQ(SalesFooters(0), cattle + QStringList{sheep});
    EXPECT_EQ(SalesFooters(1), cattle + QStringList{sheep});
    EXPECT_EQ(SalesFooters(3), QStringList{QStringLiteral("6|111.67|3.33|400.00|2400.00|30.00|10.00")});
    EXPECT_TRUE(SalesFooters(2).isEmpty());
    EXPECT_EQ(Named(QStringLiteral("QRGroup2Text")), (QStringList{Cattle, Sheep}));

    // By paddock: farms outermost (the sale off farm has none), the category inside each paddock, the sale group in
    // the farm column; the paddock column left out.
    RunSalesByPaddockReport(Suffix, SQL(LSNumbers::neSalesByPaddock), false);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Livestock Sales : Listed By Paddock  Between 1/07/2024 and 31/07/2024"));
    EXPECT_EQ(Named(QStringLiteral("sumSales0")), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Named(QStringLiteral("sumSales2")), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Named(QStringLiteral("sumAveWeight2")), (QStringList{"400.00", "60.00", "50.00"}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtFarm")), (QStringList{"ST", "RA", "RA"}));
    EXPECT_TRUE(Named(QStringLiteral("txtPdk")).isEmpty());
    EXPECT_EQ(Named(QStringLiteral("lblFarm")), QStringList{QStringLiteral("Sub Category")});

    // By sales class: the class is the inner group, its column left out.
    RunSalesBySalesClassReport(Suffix, SQL(LSNumbers::neSalesByClass), false);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Livestock Sales : Listed By Sales Class  Between 1/07/2024 and 31/07/2024"));
    EXPECT_TRUE(Named(QStringLiteral("txtclassName")).isEmpty());
    EXPECT_EQ(Named(QStringLiteral("sumSales3")), QStringList{QStringLiteral("6")});
}

TEST_F(NumbersReportsTest, PurchasesPerHeadDeathCausesAndKillsForUse)
{
    Recorder->Shot = QStringLiteral("ls-purchases-by-mob.png");
    RunPurchasesByMobReport(Suffix, SQL(LSNumbers::nePurchasesByMob), false);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtTally")), (QStringList{"7", "3"}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtPriceExcl")), (QStringList{"100.00", "100.00"}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtPriceIncl")), (QStringList{"110.00", "100.00"}));
    // Mob totals, then the sheep: 10 head, 1000 without the 70 of misc. costs, 1070 with them.
    EXPECT_EQ(Named(QStringLiteral("sum0Level0")), (QStringList{"7", "3"}));
    EXPECT_EQ(Named(QStringLiteral("sum1Level1")), QStringList{QStringLiteral("100.00")});
    EXPECT_EQ(Named(QStringLiteral("sum2Level1")), QStringList{QStringLiteral("1000.00")});
    EXPECT_EQ(Named(QStringLiteral("sum3Level1")), QStringList{QStringLiteral("70.00")});
    EXPECT_EQ(Named(QStringLiteral("sum4Level2")), QStringList{QStringLiteral("107.00")});
    EXPECT_EQ(Named(QStringLiteral("sum5Level2")), QStringList{QStringLiteral("1070.00")});
    // Outside the cattle station there is no notice number.
    EXPECT_TRUE(Named(QStringLiteral("lblSanId")).isEmpty());

    Recorder->Shot = QStringLiteral("ls-deaths-by-mob.png");
    RunDeathsByCategoryReport(Suffix, SQL(LSNumbers::neDeathsByMob));
    Recorder->Shot.clear();
    EXPECT_EQ(Named(QStringLiteral("PdkGroupText")), (QStringList{"F-22-002-01A", "X-MX-004-01B"}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("memCauses")),
              (QStringList{QStringLiteral("Fox (1)\nHeat O'Neil \"Big\" (1)"), QString()}));
    EXPECT_EQ(Named(QStringLiteral("sumDeathsOuter")).size(), 1);
    EXPECT_EQ(Named(QStringLiteral("sumDeathsOuter")).value(0).toDouble(), 1.0);
    RunDeathsByPaddockReport(Suffix, SQL(LSNumbers::neDeathsByPaddock));
    EXPECT_EQ(Named(QStringLiteral("QRGroup2Text")), QStringList{LivestockFixture::FarmRiverName});
    EXPECT_EQ(Named(QStringLiteral("PdkGroupText")), (QStringList{"Flat", "Top"}));

    // Kills by employee: the employee's one and reinstated one make 0, the dogs' 2; no purpose or employee column.
    RunKilledForUseReport(Suffix, SQL(LSNumbers::neKilledByEmployee), false, true);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Livestock Kill For Use Report :  Listed by Employee  Between 1/07/2024 "
                                              "and 31/07/2024"));
    EXPECT_EQ(Named(QStringLiteral("QRGroup2Text")), (QStringList{Employee + QStringLiteral(" (E7)"), "Dogs"}));
    EXPECT_EQ(Named(QStringLiteral("sumNumberGroup")).size(), 2);
    EXPECT_EQ(Named(QStringLiteral("sumNumberGroup")).value(0).toDouble(), 0.0);
    EXPECT_EQ(Named(QStringLiteral("sumNumberGroup")).value(1).toDouble(), 2.0);
    EXPECT_TRUE(Named(QStringLiteral("txtPurpose")).isEmpty());
    // By business unit in summary: no detail lines, the unit's total.
    RunKilledForUseReport(Suffix, SQL(LSNumbers::neKilledByUnit), true, false);
    EXPECT_TRUE(Named(QStringLiteral("txtMobCode")).isEmpty());
    EXPECT_EQ(Named(QStringLiteral("QRGroup2Text")), QStringList{QStringLiteral("Main Unit")});
    EXPECT_EQ(Named(QStringLiteral("sumNumberReport")).value(0).toDouble(), 2.0);
}

TEST_F(NumbersReportsTest, SelectorEntriesStandardReportsAndTheLossesBalances)
{
    LoadSeed(QStringLiteral("StandardReportsLSNumbers.xml"));
    auto form = T_ReportSelector::Create<TLSNumbersRepForm>();
    form->show();
    form->FormShow();
    QApplication::processEvents();
    ASSERT_EQ(form->cbReportList->count(), 10);
    SaveShot(form.get(), QStringLiteral("ls-numbers-selector.png"));
    ASSERT_TRUE(form->SelectEntry(LSNumbers::nePurchasesByMob));
    form->cbReportListChange();
    EXPECT_TRUE(form->pcPaddocks->isHidden());
    EXPECT_FALSE(form->grpSelect_1->isHidden());
    EXPECT_TRUE(form->FullorSummary->isHidden());
    ASSERT_TRUE(form->SelectEntry(LSNumbers::neLossBalances));
    form->cbReportListChange();
    EXPECT_TRUE(form->grpSelect_1->isHidden());
    EXPECT_TRUE(form->grpDateSelection->isHidden());
    EXPECT_FALSE(form->FullorSummary->isHidden());
    EXPECT_EQ(form->TheStory->text(), LSNumbers::Story(LSNumbers::neLossBalances));
    SaveShot(form.get(), QStringLiteral("ls-numbers-selector-balances.png"));

    // All changes of the 1st to the 5th through the standard report.
    ASSERT_TRUE(form->SelectEntry(LSNumbers::neAllChanges));
    form->cbReportListChange();
    form->DatePanel1->SetFromDate(Day(1));
    form->DatePanel1->SetToDate(Day(5));
    Recorder->Shot = QStringLiteral("ls-all-changes.png");
    form->btDoItClick();
    Recorder->Shot.clear();
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_TRUE(Recorder->Title.startsWith(QStringLiteral("All Number Changes: Between 1/07/2024 and 5/07/2024")))
        << Recorder->Title.toStdString();
    const QString all = Recorder->Texts.join(u' ');
    for (const char *code : {"F-22-002-01A", "M-22-001-01A", "X-MX-004-01B"})
        EXPECT_TRUE(all.contains(QLatin1String(code))) << code;
    EXPECT_FALSE(all.contains(QLatin1String("N-22-003-01B")));

    // Losses by paddock.
    ASSERT_TRUE(form->SelectEntry(LSNumbers::neLossesByPaddock));
    form->cbReportListChange();
    form->DatePanel1->SetToDate(Day(31));
    form->btDoItClick();
    ASSERT_EQ(Recorder->Calls, 2);
    EXPECT_TRUE(Recorder->Texts.join(u' ').contains(QLatin1String("X-MX-004-01B")));
    form.reset();

    // The diary's item: generated at once, all time, the mobs whose losses and finds cancel left out.
    ShowLivestockNumbersReports(LSNumbers::neLossBalances);
    ASSERT_EQ(Recorder->Calls, 3);
    EXPECT_EQ(Recorder->Title.left(36), QStringLiteral("Losses and Found balances - All Mobs"));
    const QString balances = Recorder->Texts.join(u' ');
    EXPECT_TRUE(balances.contains(QLatin1String("F-22-002-01A")));
    EXPECT_TRUE(balances.contains(QLatin1String("M-22-001-01A")));
    EXPECT_FALSE(balances.contains(QLatin1String("X-MX-004-01B")));
}

TEST_F(NumbersReportsTest, TheMenuAndTheDiarysLossesItemThroughTheProgramsWiring)
{
    LoadSeed(QStringLiteral("StandardReportsLSNumbers.xml"));
    SettingsStoreFixture::Use();
    StartupServices::Connect();
    QRPreview::RegisterPreviewHandler(Recorder);
    UseQuvo(true);
    QStringList seen;
    GenerateOnShow(seen);
    const auto restore = qScopeGuard([] {
        KeyForms::SetModalRunner(nullptr);
        LSDiaryForm::FreeForm();
        SettingsStoreFixture::Release();
    });
    // The menu's entry (-1) shows the selector; its first entry is all the number changes.
    ScafoldCommands::OpenScreenFor(QStringLiteral("&Deaths, Sales, Purchases etc Reports..."),
                                   QStringLiteral("ShowLivestockNumbersReports"), {-1}, QStringLiteral("test"));
    EXPECT_EQ(seen, QStringList{QStringLiteral("Livestock Numbers Reports")});
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_TRUE(Recorder->Title.startsWith(QStringLiteral("All Number Changes"))) << Recorder->Title.toStdString();

    // The client company's diary: its losses item is shown, enabled with the screen and generates at once.
    LSDiaryForm::ShowLSDiary(false, Day(31));
    TLS_DiaryForm *diary = LSDiaryForm::Form();
    ASSERT_TRUE(diary);
    QAction *losses = diary->findChild<QAction *>(QStringLiteral("Report8"));
    ASSERT_TRUE(losses);
    EXPECT_TRUE(losses->isVisible());
    Q_EMIT diary->ReportsMenu->aboutToShow();
    EXPECT_TRUE(losses->isEnabled());
    losses->trigger();
    ASSERT_EQ(Recorder->Calls, 2);
    EXPECT_EQ(Recorder->Title.left(36), QStringLiteral("Losses and Found balances - All Mobs"));
    EXPECT_EQ(seen.size(), 1);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    // Without the screen the item is disabled.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowLivestockNumbersReports"), {});
    Q_EMIT diary->ReportsMenu->aboutToShow();
    EXPECT_FALSE(losses->isEnabled());
}

TEST_F(NumbersReportsTest, CattleStationTitlesHeadingsAndEntries)
{
    ProgramOptions::Flags().CattleStation = true;
    const auto station = qScopeGuard([] {
        ProgramOptions::Flags().CattleStation = false;
        CompanySettings::SetCompanySwitch(CompanySettings::csPemberlo, false);
    });
    const QString period = QStringLiteral("  Between 1/07/2024 and 31/07/2024");
    const struct {
        bool Quvo, Transfers, Purchases;
        const char *Title, *Heading;
    } cases[] = {
        {false, true, false, "Stock Transfers Out : Listed By Category", "Transfers Out"},
        {true, true, false, "Livestock Group Transfers : Listed By Category", "Sales"},
        {true, false, false, "Livestock External Sales : Listed By Category", "Sales"},
        {false, true, true, "Stock Transfers In : Listed By Mobs", "Transfers In"},
        {true, true, true, "Livestock Group Purchases : Listed By Mobs", "Group Transfers In"},
        {true, false, true, "Livestock External Purchases : Listed By Mobs", "External Purchases"},
        {false, false, true, "Livestock Purchases : Listed By Mobs", "Purchases"},
    };
    for (const auto &c : cases) {
        UseQuvo(c.Quvo);
        const int entry = c.Purchases ? (c.Transfers ? LSNumbers::neTransfersInByMob : LSNumbers::nePurchasesByMob)
                                      : (c.Transfers ? LSNumbers::neTransfersOutByMob : LSNumbers::neSalesByMob);
        if (c.Purchases)
            RunPurchasesByMobReport(Suffix, SQL(entry), c.Transfers);
        else
            RunSalesByCategoryReport(Suffix, SQL(entry), c.Transfers);
        EXPECT_EQ(Recorder->Title, QLatin1String(c.Title) + period) << c.Title;
        // The heading wraps: its first line under its name, the whole among the page's texts.
        const QString heading = QLatin1String(c.Heading);
        EXPECT_EQ(Named(c.Purchases ? QStringLiteral("lblTally") : QStringLiteral("lblSales")),
                  QStringList{heading.section(u' ', 0, 0)})
            << c.Title;
        EXPECT_TRUE(Recorder->Texts.join(u' ').contains(heading)) << c.Title;
        if (c.Purchases) // the notice number has its column on a station
            EXPECT_EQ(Named(QStringLiteral("lblSanId")), QStringList{QStringLiteral("SAN")}) << c.Title;
        else // the sale group's label
            EXPECT_EQ(Named(QStringLiteral("PdkGroupLabel")).value(0), QStringLiteral("Sale Group:")) << c.Title;
    }
    // The group transfers out of the rams (4 head), in (6).
    UseQuvo(false);
    RunSalesByCategoryReport(Suffix, SQL(LSNumbers::neTransfersOutByMob), true);
    EXPECT_EQ(Named(QStringLiteral("sumSales3")), QStringList{QStringLiteral("4")});
    RunPurchasesByMobReport(Suffix, SQL(LSNumbers::neTransfersInByMob), true);
    EXPECT_EQ(Named(QStringLiteral("sum0Level2")), QStringList{QStringLiteral("6")});

    // The selector: 0 to 13 on a station, all sixteen for Pemberlo with the client company's words.
    EXPECT_EQ(T_ReportSelector::Create<TLSNumbersRepForm>()->cbReportList->count(), 14);
    UseQuvo(true);
    CompanySettings::SetCompanySwitch(CompanySettings::csPemberlo, true);
    auto form = T_ReportSelector::Create<TLSNumbersRepForm>();
    ASSERT_EQ(form->cbReportList->count(), 16);
    EXPECT_EQ(form->cbReportList->itemText(10), QStringLiteral("Group Transfers Out report : Listed by Mobs"));
    EXPECT_EQ(form->cbReportList->itemText(3), QStringLiteral("External Sales report : Listed by Mobs"));
}
