// The stock-on-hand report through its options dialog and the listing's printed pages: the option bits from the
// dialog's choices, grouping by item type and by location (with "Un-specified"), by batch number, a summary, and
// prices left off; totals add the rounded values.
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/ScriptedShell.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/base/Registry.h"
#include "vek/db/BatchNoTracking.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/inventory/forms/InvSOHReportForms.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SOHReportTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        Registry::Entry<dbUtil::TClock>() = [] { return TDateTime(46020.5); };
        BatchNoTracking::CreateInventoryBatchNoTracking(false)->Mandatory = true;
        BatchNoTracking::InventoryBatchNoTracking()->Chemicals.Herbicide.Mandatory = true;
        ExecValues(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ChemType) VALUES "
                                  "(1, 301, 'Glyphosate', 2, 'H'), (1, 305, 'Twine \"O''Brien\"', 4, NULL)"));
        ExecValues(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination) VALUES (1, 3, 'Shed A')"));
        ExecValues(QStringLiteral(
            "INSERT INTO Inventory (ClientID, InventoryID, ConID, TheDate, Quantity, Cost, BatchNo, LocID, Purchase, "
            "TransactionType) VALUES (1, 701, 301, 46000, 3, 0.33335, 'G-17', 3, -1, 'P'), (1, 703, 301, 46006, 2, "
            "10, 'G-18', 3, -1, 'P'), (1, 704, 305, 46001, 20, 2, NULL, NULL, -1, 'P')"));
        Recorder = std::make_shared<TNamedRecorder>();
        QRPreview::RegisterPreviewHandler(Recorder);
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        Registry::Entry<dbUtil::TClock>() = nullptr;
        BatchNoTracking::FreeInventoryBatchNoTracking();
        ProgramOptions::Flags().InvLocationTracking = false;
        TVekDataFixture::TearDown();
    }
    std::shared_ptr<TNamedRecorder> Recorder;
};

TEST_F(SOHReportTest, TheDialogsChoicesMakeTheOptionsAndAreRemembered)
{
    TScriptedShell shell;
    ProgramOptions::Flags().InvLocationTracking = true;
    {
        Tinv_SOHDate dialog(true);
        SaveShot(&dialog, QStringLiteral("soh-options.png"));
        EXPECT_EQ(dialog.lbTitle->text(), QStringLiteral("Stock on Hand by Batch Number"));
        EXPECT_EQ(dialog.ReportOptions(), 2 + 16 + 8 + 64);
        EXPECT_FALSE(dialog.lbLocations->isEnabled());
        dialog.rbByLocation->setChecked(true);
        EXPECT_TRUE(dialog.lbLocations->isEnabled());
        dialog.cbShowCosts->setChecked(false);
        dialog.cbSummary->setChecked(true);
        dialog.cbHideZero->setChecked(false);
        EXPECT_EQ(dialog.ReportOptions(), 2 + 32 + 128);
        // No item ticked: every item; a ticked one alone.
        EXPECT_EQ(dialog.ReportItems(), (QList<int>{301, 305}));
        dialog.olItems->Items(dialog.olItems->GetTextItem(QStringLiteral("Glyphosate")))->SetSelect(true);
        EXPECT_EQ(dialog.ReportItems(), QList<int>{301});
        EXPECT_EQ(dialog.lbLocations->item(0)->text(), QStringLiteral("Un-specified"));
        EXPECT_EQ(dialog.ReportLocations(), (QList<int>{-2, 3}));
        dialog.btOK()->click();
        EXPECT_EQ(Recorder->Calls, 1);
        EXPECT_TRUE(dialog.isVisible() || !dialog.result());
    }
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(5, QStringLiteral("InvRepConsohroShowCosts"), true));
    EXPECT_EQ(ConfigFiler::GetConfigInteger(5, QStringLiteral("InvRepConSOHGroupBy"), 0), 1);
    Tinv_SOHDate again(false);
    EXPECT_TRUE(again.rbByLocation->isChecked() && again.cbSummary->isChecked() && !again.cbShowCosts->isChecked());
    EXPECT_TRUE(shell.Traps.isEmpty()) << shell.TrapTexts().join(u'\n').toStdString();
}

TEST_F(SOHReportTest, ThePagesByTypeByLocationByBatchAndAsSummary)
{
    using namespace InvSOHReportForms;
    const QString dollar = SysUtils::FormatSettings().CurrencyString;
    // By item type with prices: a row per item; the herbicide's last price is 10.
    ShowStockOnHandReport(16 + 64, {}, {}, 46020);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Stock on Hand Report - Grouped by Item Type"));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Stock on Hand Report - Grouped by Item Type as at 29/12/2025")));
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblItem")),
              (QStringList{QStringLiteral("Glyphosate"), QStringLiteral("Twine \"O'Brien\"")}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblQuantity")), (QStringList{"5.000", "20.000"}));
    EXPECT_EQ(Recorder->ByName.value(QStringLiteral("QRLabel22")), (QStringList{"Chemical", "Sundry Item"}));
    EXPECT_EQ(Recorder->ByName.value(QStringLiteral("lblGroupValue")),
              (QStringList{dollar + QStringLiteral("50.00"), dollar + QStringLiteral("40.00")}));
    EXPECT_TRUE(Recorder->ByName.value(QStringLiteral("lblFooterValue")).isEmpty());

    // By batch and location: the twine under "Un-specified"; an item footer per item with its rounded total.
    ProgramOptions::Flags().InvLocationTracking = true;
    Recorder->Shot = QStringLiteral("soh-report-by-location.png");
    QTemporaryDir pdfDir;
    Recorder->PdfFile = pdfDir.filePath(QStringLiteral("soh.pdf"));
    ShowStockOnHandReport(2 + 16 + 128, {}, {-2, 3}, 46020);
    // The printed page against its control image (fonts may move a few pixels; the footer's clock differs).
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 72),
                                           QStringLiteral("soh-report-by-location.png"), 0.01));
    Recorder->PdfFile.clear();
    EXPECT_EQ(Recorder->Title, QStringLiteral("Stock on Hand Report by Batch Number - Grouped by Location"));
    EXPECT_EQ(Recorder->ByName.value(QStringLiteral("QRLabel22")), (QStringList{"Shed A", "Un-specified"}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblBatch")), (QStringList{"G-17", "G-18", ""}));
    // 3 at 0.3334 is 1.0002, printed 1.00; with 2 at 10 the store holds 21.0002.
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblPrice")),
              (QStringList{dollar + QStringLiteral("0.33"), dollar + QStringLiteral("10.00"),
                           dollar + QStringLiteral("2.00")}));
    EXPECT_EQ(Recorder->ByName.value(QStringLiteral("lblFooterValue")),
              (QStringList{dollar + QStringLiteral("21.00"), dollar + QStringLiteral("40.00")}));
    EXPECT_EQ(Recorder->ByName.value(QStringLiteral("lblFooterQuantity")), (QStringList{"5", "20"}));
    // The footers name their own group, printed after the next group's first row was read.
    EXPECT_EQ(Recorder->ByName.value(QStringLiteral("lblFooterItem")),
              (QStringList{QStringLiteral("Glyphosate"), QStringLiteral("Twine \"O'Brien\"")}));
    EXPECT_EQ(Recorder->ByName.value(QStringLiteral("lblGroupName")), (QStringList{"Shed A", "Un-specified"}));

    Recorder->Shot.clear();
    // A summary without prices: no detail rows, no values, no group footers.
    ShowStockOnHandReport(32 + 128, {305}, {-2}, 46020);
    EXPECT_TRUE(Recorder->Rows.empty());
    EXPECT_EQ(Recorder->ByName.value(QStringLiteral("lblFooterItem")), QStringList{QStringLiteral("Twine \"O'Brien\"")});
    EXPECT_TRUE(Recorder->ByName.value(QStringLiteral("lblFooterValue")).isEmpty());
    EXPECT_TRUE(Recorder->ByName.value(QStringLiteral("lblGroupValue")).isEmpty());
}

// Sprays took 1 of G-17 from Shed A and 0.5 from no batch and no location: the report by location lists the 0.5
// under "Un-specified", the report by batch under no batch, and both add up to the same 3.5 of glyphosate. The
// "Totally Consumed" footnote is printed once a listed row is marked so, and only then.
TEST_F(SOHReportTest, TheReportsByLocationAndByBatchAgreeAndTheFootnoteOnlyWithAMarkedRow)
{
    using namespace InvSOHReportForms;
    ProgramOptions::Flags().InvLocationTracking = true;
    ExecValues(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, TheDate, ConID, "
                              "AmountToDeductFromInventory, BatchID, PABRID) VALUES (1, 900, 10, 46010, 301, 1, 900, 0), "
                              "(1, 901, 10, 46011, 301, 0.5, NULL, 0)"));
    ExecValues(QStringLiteral("INSERT INTO ChemRecsBatch (ClientID, JobNo, BatchID, BatchNo, BatchPC, LocID, Quantity) "
                              "VALUES (1, 900, 900, 'G-17', 100, 3, 1)"));
    const auto glyphosate = [this](const QString &Column) {
        QStringList out;
        const QStringList items = Recorder->Column(QStringLiteral("lblItem"));
        const QStringList values = Recorder->Column(Column);
        for (int i = 0; i < items.size() && i < values.size(); ++i)
            if (items[i] == QLatin1String("Glyphosate"))
                out << values[i];
        return out;
    };
    ShowStockOnHandReport(128, {301}, {}, 46020);
    EXPECT_EQ(Recorder->ByName.value(QStringLiteral("QRLabel22")), (QStringList{"Shed A", "Un-specified"}));
    EXPECT_EQ(glyphosate(QStringLiteral("lblQuantity")), (QStringList{"4.000", "-0.500"}));
    EXPECT_FALSE(Recorder->Texts.join(u'\n').contains(QLatin1String("Totally Consumed")));
    ShowStockOnHandReport(2 + 64, {301}, {}, 46020);
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblBatch")), (QStringList{"", "G-17", "G-18"}));
    EXPECT_EQ(glyphosate(QStringLiteral("lblQuantity")), (QStringList{"-0.500", "2.000", "2.000"}));
    EXPECT_FALSE(Recorder->Texts.join(u'\n').contains(QLatin1String("Totally Consumed")));

    ExecValues(QStringLiteral("UPDATE Inventory SET Finished = -1 WHERE InventoryID = 703"));
    ShowStockOnHandReport(2 + 64, {301}, {}, 46020);
    EXPECT_TRUE(Recorder->Texts.join(u'\n').contains(
        QLatin1String("* One or more Batch Numbers for this Item has been marked as Totally Consumed")))
        << Recorder->Texts.join(u'\n').toStdString();
}

} // namespace
