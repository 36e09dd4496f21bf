// The stock take screen offscreen: the lists by location tracking, a generation of the ticked types, Escape during
// one leaving the grid empty, a count typed and "Adjust Stock" writing the difference and generating again, the
// counting sheet with the columns of the tracking, and the choices kept.
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/ScriptedShell.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/Registry.h"
#include "vek/db/BatchNoTracking.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/inventory/forms/InvSOHMaintenance.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Drives a real TInvSOHMaintenance form over two seeded purchases, 100 of glyphosate in a store
// and 20 of twine with no store or batch. The test ticks types, generates the work table, types a
// count into it and applies it, then reads the result from the Inventory table, the regenerated
// grid and the printed sheet. A second form, built after location tracking is switched on, picks
// up the settings the first one stored. The clock, batch tracking, location flag and preview
// handler are program-wide, so SetUp installs them and TearDown puts them back.
class StockTakeFormTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        // Day 46020 is 29 December 2025 and .5 is noon; the fixed clock keeps the date in the
        // sheet's heading from changing with the day of the run.
        Registry::Entry<dbUtil::TClock>() = [] { return TDateTime(46020.5); };
        // The tracking object has to be created before the next line can fetch it and set the
        // herbicide rule.
        BatchNoTracking::CreateInventoryBatchNoTracking(false)->Mandatory = true;
        BatchNoTracking::InventoryBatchNoTracking()->Chemicals.Herbicide.Mandatory = true;
        ExecValues(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ChemType, Cost) VALUES "
                                  "(1, 301, 'Glyphosate', 2, 'H', 8), (1, 305, 'Twine', 4, NULL, 2)"));
        // The quotes, semicolon and %2 in the name show that it is carried as plain text; the
        // store is ticked further down by exactly this text.
        ExecValues(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination) VALUES (1, 3, 'Shed "
                                  "\"A\"; %2')"));
        // Both ids lie below 804, so a later query for InventoryID > 804 sees only rows the form
        // has written.
        ExecValues(QStringLiteral(
            "INSERT INTO Inventory (ClientID, InventoryID, MergeJobNo, ConID, TheDate, Quantity, Cost, BatchNo, LocID, "
            "Purchase, TransactionType) VALUES (1, 701, 801, 301, 46000, 100, 8, 'G-17', 3, -1, 'P'), (1, 704, 804, "
            "305, 46001, 20, 2, NULL, NULL, -1, 'P')"));
        Recorder = std::make_shared<TNamedRecorder>();
        QRPreview::RegisterPreviewHandler(Recorder);
    }
    // Runs even when an ASSERT has ended the test early, so the location flag is cleared here and
    // not in the test body.
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        Registry::Entry<dbUtil::TClock>() = nullptr;
        BatchNoTracking::FreeInventoryBatchNoTracking();
        ProgramOptions::Flags().InvLocationTracking = false;
        TVekDataFixture::TearDown();
    }
    // A text that matches no entry ticks nothing and reports nothing; the record counts checked
    // afterwards have to reveal it.
    static void Tick(QListWidget *List, const QString &Text)
    {
        for (QListWidgetItem *i : List->findItems(Text, Qt::MatchExactly))
            i->setCheckState(Qt::Checked);
    }
    std::shared_ptr<TNamedRecorder> Recorder;
};

TEST_F(StockTakeFormTest, GenerateCountAdjustAndPrint)
{
    TScriptedShell shell;
    {
        TInvSOHMaintenance form(-1);
        form.show();
        EXPECT_TRUE(form.lbLocations->isHidden());
        EXPECT_EQ(form.lbTypes->count(), 2);
        // Nothing ticked lists nothing.
        form.btnGenerate->click();
        EXPECT_EQ(form.Work()->RecordCount(), 0);
        Tick(form.lbTypes, QStringLiteral("Chemical"));
        Tick(form.lbTypes, QStringLiteral("Sundry Item"));
        // Escape during the run stops it with an empty grid.
        QApplication::postEvent(form.grdSOH, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        // The posted key waits in the queue until the run itself processes events, so no other
        // event processing may come between the two.
        form.btnGenerate->click();
        EXPECT_EQ(form.Work()->RecordCount(), 0);
        // The same ticks now give two rows, which shows that the empty grid before came from
        // Escape and not from the choices.
        form.btnGenerate->click();
        ASSERT_EQ(form.Work()->RecordCount(), 2);
        SaveShot(&form, QStringLiteral("stocktake-by-batch.png"));
        form.show();
        EXPECT_TRUE(form.grdSOH->isEnabled());
        // Edit and the field access below work on the current row, so the twine has to be found
        // first.
        ASSERT_TRUE(form.Work()->Locate(QStringLiteral("ConID"), 305));
        form.Work()->Edit();
        form.Work()->FieldByName(QStringLiteral("ObservedSOH"))->SetAsFloat(18);
        // No Post is called after the count is set, so the click meets a row that is still being
        // edited and has to take its value.
        form.btnApply->click();
        // 18 counted less 20 in stock gives -2. The glyphosate has no count and gets no row, so an
        // empty count is not read as zero.
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT ConID, Quantity FROM Inventory WHERE InventoryID > 804")),
                  QStringList{"305|-2"});
        // Generated again: the twine's stock is the count.
        ASSERT_TRUE(form.Work()->Locate(QStringLiteral("ConID"), 305));
        EXPECT_DOUBLE_EQ(form.Work()->FieldByName(QStringLiteral("SOH"))->AsFloat(), 18);
        EXPECT_TRUE(form.Work()->FieldByName(QStringLiteral("ObservedSOH"))->IsNull());
        // The counting sheet: type by name, batch column with batch tracking, no location column.
        form.btnPrintForm->click();
        ASSERT_EQ(Recorder->Calls, 1);
        EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Stock Take WorkSheet as at Monday, 29 December 2025")))
            << Recorder->Texts.join(u'|').toStdString();
        EXPECT_EQ(Recorder->Column(QStringLiteral("lblType")), (QStringList{"Chemical", "Sundry Item"}));
        EXPECT_EQ(Recorder->Column(QStringLiteral("lblBatchNo")), (QStringList{"G-17", ""}));
        EXPECT_EQ(Recorder->Column(QStringLiteral("lblSOH")), (QStringList{"100.0", "18.0"}));
        EXPECT_TRUE(Recorder->ByName.value(QStringLiteral("hdLocation")).isEmpty());
        form.StoreSettings();
    }
    EXPECT_EQ(ConfigFiler::GetConfigString(2, QStringLiteral("InvSOHItemType"), QString()), QStringLiteral("2,4"));
    // With location tracking the stores are listed, "Un-specified" among them, and the stored types ticked again.
    ProgramOptions::Flags().InvLocationTracking = true;
    // The flag is set before this form is built, because the location list is already expected to
    // be there without a call to show.
    TInvSOHMaintenance tracked(-1);
    EXPECT_FALSE(tracked.lbLocations->isHidden());
    EXPECT_EQ(tracked.lbLocations->count(), 2);
    EXPECT_EQ(tracked.lbTypes->item(0)->checkState(), Qt::Checked);
    // No store ticked: the generation lists nothing.
    tracked.btnGenerate->click();
    // The types are ticked from the settings, so the missing store alone keeps the list empty.
    EXPECT_EQ(tracked.Work()->RecordCount(), 0);
    Tick(tracked.lbLocations, QStringLiteral("Shed \"A\"; %2"));
    tracked.btnGenerate->click();
    // Only the glyphosate lies in this store; the twine has no LocID and stays out although its
    // type is ticked.
    EXPECT_EQ(tracked.Work()->RecordCount(), 1);
    SaveShot(&tracked, QStringLiteral("stocktake-by-location.png"));
    EXPECT_TRUE(shell.Traps.isEmpty()) << shell.TrapTexts().join(u'\n').toStdString();
}

} // namespace
