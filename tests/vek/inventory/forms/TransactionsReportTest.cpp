// The consumables' inventory transactions report: the period's last day whole, the 1997 cut-off and the items
// chosen in the dialog; the printed rows with their units, blanks for zero, the adjustment marker and the
// manufacture-date rule; the item sums, the report total and the three options.
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/ScriptedShell.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/inventory/InvTransactionsReport.h"
#include "vek/inventory/forms/InvReps.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TransactionsReportTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        ExecValues(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale) VALUES (9101, 'roll ', "
                                  "'rolls', 'Q', 1)"));
        ExecValues(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, PurchUnits) VALUES "
                                  "(1, 301, 'Glyphosate', 2, NULL), (1, 305, 'Twine', 4, 9101)"));
        // Twine: a purchase on 1 December with a manufacture date, a write-off on the 5th whose manufacture date is
        // too old to print, one on the 10th late in the day; glyphosate in 1997 and in December.
        ExecValues(QStringLiteral(
            "INSERT INTO Inventory (ClientID, InventoryID, MergeJobNo, ConID, TheDate, Quantity, Cost, BatchNo, "
            "Purchase, ManufactureDate, TransactionType) VALUES "
            "(1, 701, 801, 305, 45992, 20, 2, 'TW-1', -1, 45900, 'P'), "
            "(1, 702, 802, 305, 45996, -5, 2, 'TW-1', 0, 30000, 'W'), "
            "(1, 703, 803, 305, 46001.75, -1, 2, 'TW-1', 0, NULL, 'W'), "
            "(1, 704, 804, 301, 35700, 9, 8, NULL, -1, NULL, 'P'), "
            "(1, 705, 805, 301, 45993, 10, 8, NULL, -1, NULL, 'P')"));
        Recorder = std::make_shared<TNamedRecorder>();
        QRPreview::RegisterPreviewHandler(Recorder);
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        TVekDataFixture::TearDown();
    }
    std::shared_ptr<TNamedRecorder> Recorder;
};

TEST_F(TransactionsReportTest, ThePeriodItemsAndPrintedTexts)
{
    using namespace InvTransactionsReport;
    auto ids = [](const QString &SQL) {
        return QueryRows(QStringLiteral("SELECT ConID, TheDate FROM (") + SQL.section(QStringLiteral(" ORDER BY"), 0, 0) +
                         QStringLiteral(") ORDER BY TheDate"));
    };
    // The 10th counts whole; 1997's row never does.
    EXPECT_EQ(ids(ConsumablesSQL(35000, 46001, false, {})).size(), 4);
    EXPECT_EQ(ids(ConsumablesSQL(35000, 46000, false, {})).size(), 3);
    // Write-offs are inventory rows: the view counts them in, negative.
    EXPECT_EQ(ids(ConsumablesSQL(35000, 46001, true, {})).size(), 4);
    EXPECT_EQ(ids(ConsumablesSQL(35000, 46001, false, {301})).size(), 1);
    EXPECT_EQ(QuantityText(0, QStringLiteral("roll")), QString());
    EXPECT_EQ(QuantityText(2.5, QStringLiteral(" roll ")), QStringLiteral("2.50 roll"));
    EXPECT_EQ(QuantityText(-3, QString()), QStringLiteral("-3.00"));
    EXPECT_EQ(CostText(0), QString());
    EXPECT_EQ(AdjustmentMarker(QStringLiteral("Z"), false), QStringLiteral("Adj"));
    EXPECT_EQ(AdjustmentMarker(QStringLiteral("A"), false), QString());
    EXPECT_EQ(ManufactureDateText(false, 32000), QString());
    EXPECT_EQ(Title(45992, 46001, true),
              QStringLiteral("Inventory Transactions for Selected Period - Purchases Only 1/12/2025 - 10/12/2025"));
}

TEST_F(TransactionsReportTest, TheListingsRowsSumsAndOptions)
{
    TScriptedShell shell;
    TInventoryReportForm dialog(2);
    EXPECT_EQ(dialog.cbFirst->text(), QStringLiteral("Show Purchase Costs?"));
    dialog.DatePanel->SetFromDate(45992);
    dialog.DatePanel->SetToDate(46001);
    dialog.cbFirst->setChecked(true);
    dialog.cbPurchasesOnly->setChecked(false);
    QTemporaryDir pdfDir;
    Recorder->PdfFile = pdfDir.filePath(QStringLiteral("transactions.pdf"));
    dialog.btOK()->click();
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 72),
                                           QStringLiteral("inventory-transactions.png"), 0.01));
    Recorder->PdfFile.clear();
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Inventory Transactions for Selected Period 1/12/2025 - "
                                                        "10/12/2025")));
    EXPECT_EQ(Recorder->ByName.value(QStringLiteral("QRLabel22")), (QStringList{"Glyphosate", "Twine"}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblIn")), (QStringList{"10.00", "20.00 roll", "-5.00 roll", "-1.00 roll"}));
    // Usage by the jobs' records goes out; the inventory's own rows, write-offs too, come in with their sign.
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblOut")), (QStringList{"", "", "", ""}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblBalance")),
              (QStringList{"10.00", "20.00 roll", "15.00 roll", "14.00 roll"}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblAdj")), (QStringList{"", "", "Adj", "Adj"}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblManufacture")), (QStringList{"", "31/08/2025", "", ""}));
    EXPECT_EQ(Recorder->ByName.value(QStringLiteral("ftItem")), (QStringList{"Glyphosate", "Twine"}));
    EXPECT_EQ(Recorder->ByName.value(QStringLiteral("ftBalance")), (QStringList{"10.00", "14.00 roll"}));
    EXPECT_EQ(Recorder->ByName.value(QStringLiteral("ftTotal")), (QStringList{"80.00", "28.00"}));
    EXPECT_EQ(Recorder->ByName.value(QStringLiteral("smTotal")), QStringList{"108.00"});

    // One item chosen, purchases only, no costs, summary: one footer line, no outs, no totals.
    dialog.olItems->Items(dialog.olItems->GetTextItem(QStringLiteral("Twine")))->SetSelect(true);
    dialog.cbFirst->setChecked(false);
    dialog.cbPurchasesOnly->setChecked(true);
    dialog.rbSummary->setChecked(true);
    dialog.btOK()->click();
    EXPECT_TRUE(Recorder->Rows.empty());
    EXPECT_EQ(Recorder->ByName.value(QStringLiteral("ftItem")), QStringList{"Twine"});
    EXPECT_EQ(Recorder->ByName.value(QStringLiteral("ftIn")), QStringList{"14.00 roll"});
    EXPECT_TRUE(Recorder->ByName.value(QStringLiteral("ftOut")).isEmpty());
    EXPECT_TRUE(Recorder->ByName.value(QStringLiteral("smTotal")).isEmpty());
    EXPECT_TRUE(shell.Traps.isEmpty()) << shell.TrapTexts().join(u'\n').toStdString();
}

TEST_F(TransactionsReportTest, TheStockTakeKindPrintsNothingAndTheChoicesAreKept)
{
    {
        TInventoryReportForm dialog(3);
        EXPECT_EQ(dialog.olItems->ItemCount(), 0);
        dialog.cbPurchasesOnly->setChecked(true);
        dialog.btOK()->click();
        EXPECT_EQ(Recorder->Calls, 0);
    }
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(5, QStringLiteral("InvRepShowPurchases"), false));
    TInventoryReportForm sales(1);
    EXPECT_TRUE(sales.cbFirst->isHidden() && sales.cbPurchasesOnly->isHidden());
}

// Stored harvest: deliveries of actual harvest records into an on-farm inventory store, and the transactions of
// every kind, whose quantities count the other way round; plans and deliveries elsewhere stay out.
TEST_F(TransactionsReportTest, TheStoredHarvestViewsAndTheirReports)
{
    TScriptedShell shell;
    ExecValues(QStringLiteral("INSERT INTO CropNames (CropID, CropName) VALUES (1, 'Wheat')"));
    ExecValues(QStringLiteral("INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (11, 1, 'Mace'), (12, "
                              "1, 'Scepter')"));
    ExecValues(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination, OnFarm, InventoryStore) VALUES "
                              "(1, 5, 'Silo \"1\"', -1, -1), (1, 6, 'Silo 2', -1, -1), (1, 7, 'Buyer', 0, 0), (1, 8, "
                              "'Shed', -1, 0)"));
    ExecValues(QStringLiteral(
        "INSERT INTO HarvRecs (ClientID, JobNo, PABRID, VarietyID, TotUnits, HarvDestID, Class, UnitPrice, TheDate) "
        "VALUES (1, 1, 0, 11, 100, 5, 'H1', 300, 45995), (1, 2, 7, 11, 50, 5, 'H1', 300, 45995), (1, 3, 0, 11, 40, "
        "7, 'H1', 300, 45995), (1, 4, 0, 11, 30, 8, 'H1', 300, 45995), (1, 5, NULL, 12, 60, 6, 'APW', 280, 45996)"));
    ExecValues(QStringLiteral(
        "INSERT INTO HarvInvSales (ClientID, HarvDestID, NewHarvDestID, VarietyID, Class, TotUnits, SoldTo, TheDate, "
        "UnitPrice) VALUES (1, 5, 7, 11, 'H1', 20, 'C', 45997, 310), (1, 5, NULL, 11, 'H1', 5, 'F', 45997, 0), "
        "(1, 5, 6, 11, 'H1', 10, 'T', 45998, 0), (1, 6, 5, 11, 'H1', -10, 'L', 45998, 0), (1, 5, NULL, 11, 'H1', 2, "
        "'A', 45999, 0), (1, 6, NULL, 12, 'APW', -4, 'M', 45999, 0), (1, 6, NULL, 12, 'APW', 64, 'E', 46000, 0)"));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Destination, Variety, Class, Qty FROM StoredHarvestProduce ORDER BY "
                                       "TheDate, Destination, Qty")),
              (QStringList{"Silo \"1\"|Mace|H1|100", "Silo 2|Scepter|APW|60", "Silo \"1\"|Mace|H1|-20",
                           "Silo \"1\"|Mace|H1|-5", "Silo \"1\"|Mace|H1|-10", "Silo 2|Mace|H1|10",
                           "Silo \"1\"|Mace|H1|-2", "Silo 2|Scepter|APW|4", "Silo 2|Scepter|APW|-64"}));
    // Scepter's silo is empty and left out; Mace is in both silos.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Destination, CropName, Variety, Class, SumOfTotUnits FROM "
                                       "HarvestStockOnHand ORDER BY Destination")),
              (QStringList{"Silo \"1\"|Wheat|Mace|H1|63", "Silo 2|Wheat|Mace|H1|10"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TheDate, QtyIn, QtyOut, SoldTo, Destination, DestTo FROM "
                                       "HarvStorageTransactions WHERE Variety = 'Mace' ORDER BY TheDate, QtyOut, "
                                       "QtyIn")),
              (QStringList{"4/12/2025|100|0|-|Silo \"1\"|-", "6/12/2025|0|5|F|Silo \"1\"|-",
                           "6/12/2025|0|20|C|Silo \"1\"|Buyer", "7/12/2025|10|0|L|Silo 2|Silo \"1\"",
                           "7/12/2025|0|10|T|Silo \"1\"|Silo 2", "8/12/2025|0|2|A|Silo \"1\"|-"}));

    // The stored-harvest transactions of one variety over the period, previewed as the standard report.
    LoadSeed(QStringLiteral("StandardReportsHarvestStore.xml"));
    TInventoryReportForm dialog(0);
    EXPECT_EQ(dialog.cbPurchasesOnly->text(), QStringLiteral("Show Harvest Inventory Records?"));
    dialog.DatePanel->SetFromDate(45995);
    dialog.DatePanel->SetToDate(45998);
    dialog.cbFirst->setChecked(true);
    dialog.cbPurchasesOnly->setChecked(true);
    dialog.olItems->Items(dialog.olItems->GetTextItem(QStringLiteral("Mace")))->SetSelect(true);
    dialog.btOK()->click();
    ASSERT_EQ(Recorder->Calls, 1);
    ASSERT_EQ(Recorder->Rows.size(), 5u);
    QStringList rows;
    for (const auto &r : Recorder->Rows)
        rows << QStringList(r.values()).join(u'|').replace(u'\n', u'|');
    // Per store by date: in and out, the kind of each transaction.
    EXPECT_EQ(rows, (QStringList{"4/12/2025|Wheat|Mace|100.0| ", "6/12/2025|Wheat|Mace| |20.0|C",
                                 "6/12/2025|Wheat|Mace| |5.0|F", "7/12/2025|Wheat|Mace| |10.0|T",
                                 "7/12/2025|Wheat|Mace|10.0| |L"}));
    const QString printed = Recorder->Texts.join(u'#');
    EXPECT_TRUE(printed.contains(QStringLiteral("Silo \"1\"#4/12/2025")) && printed.contains(QStringLiteral("Totals :#100.0#35.0")))
        << printed.toStdString();
    // The sales records: what left for a buyer or another store.
    TInventoryReportForm sales(1);
    sales.DatePanel->SetFromDate(45995);
    sales.DatePanel->SetToDate(46000);
    sales.btOK()->click();
    ASSERT_EQ(Recorder->Calls, 2);
    // Scepter has no stock left, so the dialog does not offer it: its rows stay out.
    EXPECT_EQ(Recorder->Rows.size(), 5u);
    EXPECT_TRUE(shell.Traps.isEmpty()) << shell.TrapTexts().join(u'\n').toStdString();
}

} // namespace
