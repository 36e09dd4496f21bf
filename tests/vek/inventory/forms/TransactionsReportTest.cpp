// The consumables' inventory transactions report: the period's last day whole, the 1997 cut-off and the items
// chosen in the dialog; the printed rows with their units, blanks for zero, the adjustment marker and the
// manufacture-date rule; the item sums, the report total and the three options.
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
    dialog.btOK()->click();
    ASSERT_EQ(Recorder->Calls, 1);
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

} // namespace
