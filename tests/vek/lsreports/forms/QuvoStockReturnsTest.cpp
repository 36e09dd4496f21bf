// The client stock return reports on the month of livestock data: the stock advice notice summary (a page per
// station, herd totals, cancelled notices and other categories left out), the stock return and summary as one
// document with its pages numbered through, a part that fails showing the message and previewing nothing, and the
// selector "Stock Reconciliation Reports" with its entries, month proposal and runs.

#include "tests/vek/lsreports/StockReturnFixture.h"
#include "tests/vek/lsreports/forms/PdfLines.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/support/TestSupport.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/lsreports/forms/QuvoStockReturns.h"
#include "vek/reports/ReportSelections.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTest>

namespace {

class QuvoStockReturnsTest : public TStockReturnTest {
protected:
    void SetUp() override
    {
        TStockReturnTest::SetUp();
        TestSupport::PinFormatSettings();
        ReportSelections::ResetSelections();
        QRPreview::RegisterPreviewHandler(Recorder);
        // The stations are the client file's own business units.
        Exec(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName) VALUES (1, 'Riverbend O''Neil \"Big\";%2')"));
        // Notices: an external sale and a group transfer of the rams, the wethers sent away, a cancelled purchase
        // of the ewes, the steers' sale.
        const struct {
            int SAN, Type;
            bool Cancelled;
            const char *Where;
        } notices[] = {{71, 0, false, "Sales = 3"},
                       {72, 3, false, "Transfers = 4"},
                       {73, 7, false, "Agistments = -10"},
                       {74, 1, true, "Purchases = 7"},
                       {75, 0, false, "Sales = 1"}};
        for (const auto &n : notices) {
            LSBoundSQL::Insert(QStringLiteral("QV_san"), {{QStringLiteral("SANID"), n.SAN},
                                                          {QStringLiteral("ClientID"), 1},
                                                          {QStringLiteral("TheDate"), double(Day(6))},
                                                          {QStringLiteral("SANType"), n.Type},
                                                          {QStringLiteral("StationID"), 1},
                                                          {QStringLiteral("Cancelled"), LSBoundSQL::YesNo(n.Cancelled)}});
            Exec(QStringLiteral("UPDATE LS_MobStats SET SANID = %1 WHERE %2").arg(n.SAN).arg(QLatin1String(n.Where)));
        }
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        ReportSelections::ResetSelections();
        TStockReturnTest::TearDown();
    }
    QStringList Named(const QString &Name) const { return Recorder->ByName.value(Name); }
    std::shared_ptr<TPdfRecorder> Recorder = std::make_shared<TPdfRecorder>();
};

} // namespace

TEST_F(QuvoStockReturnsTest, TheNoticeSummaryByStationAndHerd)
{
    Recorder->Shot = QStringLiteral("san-summary.png");
    Recorder->PdfFile = QDir(qEnvironmentVariable("TMPDIR", QStringLiteral("/tmp")))
                            .filePath(QStringLiteral("san-summary-%1.pdf").arg(QCoreApplication::applicationPid()));
    const auto removePdf = qScopeGuard([pdf = Recorder->PdfFile] { QFile::remove(pdf); });
    QuvoStockReturns::RunSANSummaryReport({Sheep}, QStringLiteral(" For the Month of July, 2024"), false, Day(1),
                                          Day(31));
    ASSERT_EQ(Recorder->Calls, 1);
    // The printed headings read whole: each pair's heading over its two columns, each column's own below it.
    const std::vector<QStringList> pages = PdfLinePages(Recorder->PdfFile);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(LineStarting(pages[0], QStringLiteral("Purchases")), QStringLiteral("Purchases Sales Agistments"))
        << pages[0].join(u'\n').toStdString();
    EXPECT_EQ(LineStarting(pages[0], QStringLiteral("SAN No.")),
              QStringLiteral("SAN No. External Transfers In External Transfers Out Away Return"))
        << pages[0].join(u'\n').toStdString();
    Recorder->PdfFile.clear();
    EXPECT_EQ(Recorder->Title, QStringLiteral("SAN Summaries Report"));
    EXPECT_EQ(Named(QStringLiteral("lblStationTitle")),
              QStringList{QStringLiteral("SAN Summaries Report For the Month of July, 2024")});
    EXPECT_EQ(Named(QStringLiteral("txtStation")), QStringList{QStringLiteral("Riverbend O'Neil \"Big\";%2")});
    EXPECT_EQ(Named(QStringLiteral("lblSANNo")), QStringList{QStringLiteral("SAN No.")});
    // Outside the client-company mode the group columns are transfers.
    EXPECT_EQ(Named(QStringLiteral("lblGroupPurchase")), QStringList{QStringLiteral("Transfers In")});
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtSANID")),
              (QStringList{QStringLiteral(" 71"), QStringLiteral(" 72"), QStringLiteral(" 73")}));
    EXPECT_EQ(Named(QStringLiteral("sumExternalSales")), QStringList{QStringLiteral("3  ")});
    EXPECT_EQ(Named(QStringLiteral("sumGroupSale")), QStringList{QStringLiteral("4  ")});
    EXPECT_EQ(Named(QStringLiteral("sumAgistAway")), QStringList{QStringLiteral("10  ")});
    EXPECT_EQ(Named(QStringLiteral("sumExternalPurchases")), QStringList{QStringLiteral("  ")});
    // A period without notices prints no station page.
    QuvoStockReturns::RunSANSummaryReport({Sheep}, QString(), false, Day(1, 8), Day(31, 8));
    EXPECT_TRUE(Named(QStringLiteral("txtStation")).isEmpty());
}

TEST_F(QuvoStockReturnsTest, TheCombinedReportNumbersItsPagesThroughAndAFailedPartPreviewsNothing)
{
    QuvoStockReturns::RunStockReturnAndSANSummary({Sheep}, QStringLiteral(" For the Month of July, 2024"), false, 0, 1,
                                                  Day(1), Day(31));
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Combined Stock Return And SAN Summary Report"));
    // The stock return's page, then the summary's, numbered 1 and 2.
    EXPECT_EQ(Named(QStringLiteral("Page2")), (QStringList{QStringLiteral("Page 1"), QStringLiteral("Page 2")}));
    EXPECT_EQ(Named(QStringLiteral("lblCategoryTotal")), QStringList{Sheep});
    EXPECT_EQ(Named(QStringLiteral("sumGroupSale")), QStringList{QStringLiteral("4  ")});

    RawSQL(WorkFile(), QStringLiteral("CREATE TRIGGER InjectFault BEFORE INSERT ON StockReturn WHEN NEW.Deaths = 2 "
                                      "BEGIN SELECT RAISE(ABORT, 'injected fault'); END"));
    Shell.Messages.clear();
    QuvoStockReturns::RunStockReturnAndSANSummary({Sheep}, QString(), false, 0, 1, Day(1), Day(31));
    EXPECT_EQ(Recorder->Calls, 1);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Livestock Report"));
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Problem"));
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QStringLiteral("Unable to create composite report.\n\nStock Return\n\n")))
        << Shell.Messages[0].Text.toStdString();
    EXPECT_TRUE(Shell.Messages[0].Text.contains(QStringLiteral("injected fault")));
    RawSQL(WorkFile(), QStringLiteral("DROP TRIGGER InjectFault"));
}

TEST_F(QuvoStockReturnsTest, TheSelectorsEntriesAndRuns)
{
    auto form = T_ReportSelector::Create<TLS_ReconReps1>();
    form->show();
    QApplication::processEvents();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Stock Reconciliation Reports"));
    ASSERT_EQ(form->cbReportList->count(), 3);
    EXPECT_EQ(form->cbReportList->itemText(1), QStringLiteral("SAN Summary Report"));
    EXPECT_EQ(form->cbMonth->currentText(), QStringLiteral("July"));
    EXPECT_EQ(form->seYear->value(), 2024);
    // Entry 0: one category, the summary box outside the client-company mode; entry 2: several, by herd.
    EXPECT_EQ(form->AvailableItems->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_TRUE(form->cbSANSummary->isVisibleTo(form.get()));
    EXPECT_FALSE(form->cbGroupByHerd->isVisibleTo(form.get()));
    SaveShot(form.get(), QStringLiteral("stock-reconciliation-selector.png"));
    form->AvailableItems->setCurrentRow(1);
    form->cbSANSummary->setChecked(true);
    form->btDoItClick();
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Combined Stock Return And SAN Summary Report"));
    form->cbReportList->setCurrentIndex(1);
    form->cbReportListChange();
    EXPECT_EQ(form->TheStory->text(),
              QStringLiteral("This report lists SAN's recorded for the selected period showing totals for the selected "
                             "category"));
    form->btDoItClick();
    EXPECT_EQ(Recorder->Title, QStringLiteral("SAN Summaries Report"));
    form->cbReportList->setCurrentIndex(2);
    form->cbReportListChange();
    EXPECT_EQ(form->AvailableItems->selectionMode(), QAbstractItemView::MultiSelection);
    EXPECT_TRUE(form->cbGroupByHerd->isVisibleTo(form.get()));
    EXPECT_TRUE(form->cbGroupByHerd->isChecked());
    form->AvailableItems->item(0)->setSelected(true);
    form->btDoItClick();
    EXPECT_EQ(Recorder->Title, QStringLiteral("Stock Return For the Month of July, 2024"));
    // Active stock classes only: the zero classes are left out.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtYearVal")).size(), 5);
    // The marker of Ctrl+Shift+F12 changes the caption only.
    QTest::keyClick(form.get(), Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Stock Reconciliation Reports [PBD]"));
    QTest::keyClick(form.get(), Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Stock Reconciliation Reports [SRD]"));
}

TEST_F(QuvoStockReturnsTest, InTheClientCompanyModeTheTotalsBasisShowsAndTheSummaryBoxDoesNot)
{
    UseQuvo(true);
    auto form = T_ReportSelector::Create<TLS_ReconReps1>();
    form->show();
    QApplication::processEvents();
    EXPECT_FALSE(form->rgTotalsBasis->isHidden());
    EXPECT_TRUE(form->rgTotalsBasis->isEnabled());
    EXPECT_TRUE(form->cbSANSummary->isHidden());
    form->cbReportList->setCurrentIndex(2);
    form->cbReportListChange();
    EXPECT_FALSE(form->rgTotalsBasis->isEnabled());
    // January to December: the year to date from 1 January.
    form->cbReportList->setCurrentIndex(0);
    form->cbReportListChange();
    form->rgTotalsBasis->SetItemIndex(0);
    form->AvailableItems->setCurrentRow(1);
    form->btDoItClick();
    ASSERT_EQ(Recorder->Calls, 1);
    // Brought forward from 1 January to 30 June: the rams' June births.
    EXPECT_EQ(Named(QStringLiteral("bfSumOfBirths")), QStringList{QStringLiteral("9")});
}
