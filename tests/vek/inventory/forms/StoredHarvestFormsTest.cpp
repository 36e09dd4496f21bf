// The stored-harvest windows offscreen: the transaction dialog's layout per mode and record type, its checks and
// writes, a fault at its second write keeping the dialog open with nothing written; the deletion window's list and
// a transfer deleted with its receiving row; the stock list's buttons, sort columns, settings and read-only rule.
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/inventory/HarvestStockFixture.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/SaveShot.h"

#include "lib/ovcont/RightEdit.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Settings.h"
#include "vek/db/Version.h"
#include "vek/db/widgets/ListComboControls.h"
#include "vek/inventory/forms/SellStoredHarvest.h"
#include "vek/inventory/forms/StoredHarvest.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

using namespace HarvestFixture;
using namespace HarvestStock;

// Runs the stored-harvest windows against the stock the fixture builds: the transaction dialog,
// the deletion window and the stock list with its report. The tests act through the controls or
// the form's own methods, then compare what the window shows with the rows in HarvInvSales. Units
// in those rows are positive when they leave a store and negative when they come in, and many of
// the expected texts rest on that. Shell supplies the answers to questions and collects messages
// and trapped errors. Flags, switches and the fault hook are shared by the whole program, so
// TearDown resets them.
class StoredHarvestForms : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        // Rebuilt for every test, because the read-only test takes the cropping write right away
        // and TearDown does not give it back.
        UserCaps::RebuildPermissions(1, 1);
        Build();
    }
    void TearDown() override
    {
        // The hook is cleared here as well as in its test, since an ASSERT between setting and
        // clearing it would leave it throwing in the next test.
        FaultHook() = nullptr;
        Version::Flags().UseViticulture = false;
        CompanySettings::SetCompanySwitch(CompanySettings::csWendmoor, false);
        Units::DestroyUnitsList();
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
    // The ASSERT leaves only this helper: the test carries on with the old choice, and the failure
    // names the missing text.
    static void Choose(QComboBox *Combo, const QString &Text)
    {
        const int i = Combo->findText(Text);
        ASSERT_GE(i, 0) << Text.toStdString();
        Combo->setCurrentIndex(i);
    }
    // Gives one text per row, with "-" for a null. "T|21|22|8" is a transfer of 8 out of store 21
    // into store 22.
    static QStringList Sales()
    {
        return QueryRows(QStringLiteral("SELECT SoldTo, HarvDestID, NewHarvDestID, TotUnits FROM HarvInvSales ORDER "
                                        "BY MergeJobNo"));
    }
};

TEST_F(StoredHarvestForms, TheDialogLaysItselfOutByModeAndRecordType)
{
    TSellHarvestForm sell(Row(SiloA, Barley), hmSell);
    // A child control's isVisible is true only while its window is shown, so each form is shown
    // before its layout is checked.
    sell.show();
    EXPECT_EQ(sell.windowTitle(), QStringLiteral("Sales, Use or Transfer Record..."));
    EXPECT_EQ(sell.stFrom->text(), QStringLiteral("Silo \"A\" o'Neil"));
    EXPECT_EQ(sell.edQuantity->Value(), 100);
    EXPECT_EQ(sell.edPrice->Value(), 250);
    // Each record type with the choice line it needs and that line's list.
    const struct {
        const char *Type;
        // Whether the destination box and the item box are visible for this type; at most one of
        // them is.
        bool Destination, Item;
        QStringList Choices;
    } types[] = {{"Sold Commercially", true, false, {"Buyer"}},
                 {"On Farm Stock Feed", false, true, {"Barley Grain"}},
                 {"On Farm Crop Seed", false, false, {}},
                 {"Transfer location", true, false, {"Shed", "Silo \"A\" o'Neil"}}};
    // One dialog goes through all the types in turn, so each change also has to undo the layout of
    // the type before.
    for (const auto &t : types) {
        SCOPED_TRACE(t.Type);
        Choose(sell.cbRecordType, QLatin1String(t.Type));
        EXPECT_EQ(sell.cbDestination->isVisible(), t.Destination);
        EXPECT_EQ(sell.cbItem->isVisible(), t.Item);
        // For crop seed neither box is shown and the destination list is read; it must be empty,
        // so choices left from an earlier type would fail here.
        QComboBox *list = t.Item ? sell.cbItem : sell.cbDestination;
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->itemText(i);
        EXPECT_EQ(shown, t.Choices);
        if (t.Destination)
            SaveShot(&sell, QStringLiteral("harvest-sell-%1.png").arg(t.Destination && t.Choices.size() > 1 ? 2 : 1));
    }
    TSellHarvestForm adjust(Row(SiloA, Barley), hmAdjust);
    adjust.show();
    EXPECT_EQ(adjust.windowTitle(), QStringLiteral("Adjust Stock Levels"));
    EXPECT_EQ(adjust.lbQuantity->text(), QStringLiteral("Adjust Quantity by"));
    EXPECT_TRUE(adjust.lbAdjustNote->isVisible());
    EXPECT_FALSE(adjust.edPrice->isEnabled());
    EXPECT_FALSE(adjust.cbRecordType->isVisible());
    EXPECT_FALSE(adjust.cbDestination->isVisible());
    SaveShot(&adjust, QStringLiteral("harvest-adjust.png"));
    TSellHarvestForm add(Row(SiloA, Barley), hmAdd);
    add.show();
    // Adding shares its title with selling; the hidden record type is what tells the two modes
    // apart here.
    EXPECT_EQ(add.windowTitle(), QStringLiteral("Sales, Use or Transfer Record..."));
    EXPECT_FALSE(add.cbRecordType->isVisible());
    // Viticulture offers a sale and a transfer of a variety's clone.
    Version::Flags().UseViticulture = true;
    // Built after the flag is set; the dialogs opened above keep the layout they were given.
    TSellHarvestForm viti(Row(SiloA, Barley), hmSell);
    EXPECT_EQ(viti.cbRecordType->count(), 2);
    EXPECT_EQ(viti.lbCrop->text(), QStringLiteral("Variety"));
    EXPECT_EQ(viti.lbVariety->text(), QStringLiteral("Clone"));
}

TEST_F(StoredHarvestForms, OkChecksItsLinesWritesTheRowsAndAFaultKeepsTheDialogOpen)
{
    TSellHarvestForm form(Row(SiloA, Barley), hmSell);
    form.show();
    // No record type, then a transfer without a destination: the notes, nothing written.
    form.cbRecordType->setCurrentIndex(-1);
    EXPECT_FALSE(form.OKClick());
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages.at(0).Text, QStringLiteral("\"Record Type\" must have a value\n\nPlease try again."));
    // Cleared so that the next size check counts only the message of the next attempt.
    Shell.Messages.clear();
    Choose(form.cbRecordType, QStringLiteral("Transfer location"));
    EXPECT_FALSE(form.OKClick());
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages.at(0).Text, QStringLiteral("\"Destination\" must have a value\n\nPlease try again."));
    Choose(form.cbRecordType, QStringLiteral("On Farm Stock Feed"));
    EXPECT_FALSE(form.OKClick());
    EXPECT_TRUE(Shell.Messages.last().Text.startsWith(QStringLiteral("\"Consumable\" must have a value")));
    EXPECT_TRUE(Sales().isEmpty());
    // A fault at the transfer's second write: the trap, the dialog kept, nothing written.
    Choose(form.cbRecordType, QStringLiteral("Transfer location"));
    Choose(form.cbDestination, QStringLiteral("Shed"));
    form.edQuantity->SetValue(8);
    // Quotes, a semicolon, an apostrophe and a percent sign have to come back unchanged from both
    // rows of the transfer.
    form.edComment->setText(QStringLiteral("To the \"shed\"; it's 50%"));
    FaultHook() = [](int Step) {
        if (Step == 3)
            throw EDatabaseError(QStringLiteral("disk full"));
    };
    EXPECT_FALSE(form.OKClick());
    // An ASSERT, because the next line reads the first trap and needs one to be there.
    ASSERT_EQ(Shell.Traps.size(), 1) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(Shell.Traps.at(0).Routine, QStringLiteral("TSellHarvestForm.OkClick"));
    // No row is left from the failed attempt: a transfer is written whole or not at all.
    EXPECT_TRUE(Sales().isEmpty());
    FaultHook() = nullptr;
    // The same dialog is confirmed again without entering anything anew, so the fault has not cost
    // the user the store, the quantity or the comment.
    EXPECT_TRUE(form.OKClick());
    // The transfer makes two rows: 8 out of the silo, naming the shed, and -8 for the shed, which
    // is stock coming in.
    EXPECT_EQ(Sales(), (QStringList{"T|21|22|8", "L|22|-|-8"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT DISTINCT Comment FROM HarvInvSales")),
              QStringList{"To the \"shed\"; it's 50%"});
    // The seed use asks for no destination; an adjustment down by 5 stores 5.
    TSellHarvestForm seed(Row(Shed, Barley), hmSell);
    Choose(seed.cbRecordType, QStringLiteral("On Farm Crop Seed"));
    seed.edQuantity->SetValue(2);
    EXPECT_TRUE(seed.OKClick());
    // The seed leaves the harvest store and becomes an inventory item: 2 units there are stored as
    // a quantity of 2000 here.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Quantity, BatchNo FROM Inventory WHERE VarietyID = 811 AND "
                                       "SeedGeneration = 4")),
              QStringList{"2000|C-10 - 4"});
    TSellHarvestForm adjust(Row(Shed, Barley), hmAdjust);
    adjust.edQuantity->SetValue(-5);
    EXPECT_TRUE(adjust.OKClick());
    // The sign turns round on saving: -5 in the dialog lowers the stock, and a positive 5 in the
    // table takes it out.
    EXPECT_EQ(Sales().last(), QStringLiteral("A|22|-|5"));
    // The shed: 30 + 8 in, 2 to seed, 5 adjusted down.
    EXPECT_DOUBLE_EQ(Row(Shed, Barley).SumOfTotUnits, 31);
}

TEST_F(StoredHarvestForms, TheDeletionWindowListsTheTransactionsAndDeletesATransferWhole)
{
    TTransaction t = NewTransaction(Row(SiloA, Barley), hmSell, 45500, QStringLiteral("2024"));
    t.RecordType = rtTransfer;
    t.TotUnits = 8;
    t.NewHarvDestID = Shed;
    PostTransaction(t, {}, {});
    // No record type is set here, so the one NewTransaction gives stands; the list below shows it
    // as "Sold Commercially".
    TTransaction sale = NewTransaction(Row(SiloA, Barley), hmSell, 45501, QStringLiteral("2024"));
    sale.TotUnits = 2.5;
    PostTransaction(sale, {}, {});
    TinvHarvSales form(Row(SiloA, Barley));
    form.show();
    // Reads the grid anew at each call, so it serves before and after the deletion. It needs an
    // item in every cell, as the text is read without a null check.
    const auto rows = [&form] {
        QStringList out;
        for (int r = 0; r < form.grdSales->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < form.grdSales->columnCount(); ++c)
                cells << form.grdSales->item(r, c)->text();
            out << cells.join(u'|');
        }
        return out;
    };
    EXPECT_EQ(form.lbTitle->text(), QStringLiteral("Barley : Spartacus"));
    // The newest comes first, and quantities are shown with the stock's sign, so the stored 2.5
    // reads -2.5. The transfer is one line although it is two rows in the table.
    EXPECT_EQ(rows(), (QStringList{"Sale|F1|28/07/2024|Silo \"A\" o'Neil|Sold Commercially|-2.5|$250.00",
                                   "Transfer|F1|27/07/2024|Silo \"A\" o'Neil|Shed|-8.0|$250.00"}));
    SaveShot(&form, QStringLiteral("harvest-delete.png"));
    form.grdSales->selectRow(1);
    // The answer has to be waiting before DeleteClick, which asks its question before it returns.
    // 6 lets the deletion go ahead.
    Shell.MessageAnswers = {6};
    form.DeleteClick();
    EXPECT_TRUE(form.Deleted);
    // Both rows of the transfer are gone. Had the shed's -8 stayed, the shed would hold barley
    // that never left the silo.
    EXPECT_EQ(Sales(), QStringList{"C|21|-|2.5"});
    EXPECT_EQ(rows().size(), 1);
    // No: nothing goes.
    Shell.MessageAnswers = {7};
    form.DeleteClick();
    EXPECT_EQ(Sales().size(), 1);
}

TEST_F(StoredHarvestForms, TheStockListFollowsItsOptionsAndSettings)
{
    ConfigFiler::SetConfigString(2, QStringLiteral("InvSOHLocID"), QStringLiteral("x,22"));
    ConfigFiler::SetConfigInteger(5, QStringLiteral("InvHarvSortIndex"), 5);
    {
        TSilosForm form;
        form.LoadSettings();
        form.show();
        form.Rebuild();
        // The stored "x" is ignored; the shed alone is listed, sorted by its units first.
        EXPECT_EQ(form.CheckedLocations(), QList<int>{Shed});
        EXPECT_EQ(form.grdStock->rowCount(), 1);
        // The stored sort index 5 puts the units in front, and the other columns follow behind.
        EXPECT_EQ(form.ColumnOrder().mid(0, 4),
                  (QStringList{"SumOfTotUnits", "CropName", "Variety", "MaxOfTheDate"}));
        EXPECT_FALSE(form.btnAddStock->isVisible());
        EXPECT_TRUE(form.btnSell->isEnabled());
        SaveShot(&form, QStringLiteral("harvest-stock.png"));
        form.SetSortTag(1);
        // Entry 1 is the silo; the shed, entry 0, is already ticked from the settings.
        form.cbLocations->SetChecked(1, true);
        form.Rebuild();
        EXPECT_EQ(form.grdStock->rowCount(), 3);
        EXPECT_EQ(form.ColumnOrder().first(), QStringLiteral("Destination"));
        form.SaveSettings();
    }
    // The ids are saved in the order of the list, the shed before the silo, and the unreadable "x"
    // is not written back.
    EXPECT_EQ(ConfigFiler::GetConfigString(2, QStringLiteral("InvSOHLocID"), QString()), QStringLiteral("22,21"));
    EXPECT_EQ(ConfigFiler::GetConfigInteger(5, QStringLiteral("InvHarvSortIndex"), 0), 1);
    // With no stock at all the commands are off; Wendmoor adds "Add Stock" and drops the sort.
    Exec(QStringLiteral("DELETE FROM HarvRecs"));
    CompanySettings::SetCompanySwitch(CompanySettings::csWendmoor, true);
    TSilosForm empty;
    empty.LoadSettings();
    empty.show();
    empty.Rebuild();
    for (QPushButton *b : {empty.btnSell, empty.btnAdjust, empty.btnDelete, empty.btnSortBy})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(empty.btnAddStock->isVisible());
    EXPECT_FALSE(empty.btnSortBy->isVisible());
    // Its list keeps every age, whatever the box says.
    empty.cbHideOld->setChecked(true);
    EXPECT_FALSE(empty.Options(46000).HideOld);
    CompanySettings::SetCompanySwitch(CompanySettings::csWendmoor, false);
    // The same form now answers differently, so the switch is read at each call and not remembered
    // from when the form was built.
    EXPECT_TRUE(empty.Options(46000).HideOld);
}

} // namespace

namespace {

// A saved transaction's return rebuilds the list once, with the new stock; a read-only user gets no commands.
TEST_F(StoredHarvestForms, AReturnFromTheDialogRebuildsOnceAndReadOnlyUsersGetNoCommands)
{
    TSilosForm form;
    form.LoadSettings();
    form.show();
    form.activateWindow();
    // Works off the events of showing and activating the window, so that a rebuild they cause is
    // not counted against the sale below.
    QApplication::processEvents();
    form.Rebuild();
    ASSERT_EQ(form.grdStock->rowCount(), 3);
    // The newest line is the lucerne's 40 bales: 4 sold.
    QTimer::singleShot(0, [] {
        // The click on btnSell does not return until the modal dialog closes. This function is
        // therefore queued beforehand and runs inside the dialog's own event loop, where the
        // dialog is the active modal widget.
        auto *dialog = qobject_cast<TSellHarvestForm *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->cbDestination->setCurrentIndex(dialog->cbDestination->findText(QStringLiteral("Buyer")));
        dialog->edQuantity->SetValue(4);
        dialog->btOK()->click();
    });
    // Only the difference is checked, since the form has already been rebuilt by this point.
    const int before = form.Rebuilds;
    form.btnSell->click();
    // Several passes give events that are queued by the dialog's closing, or by those events in
    // turn, time to arrive; a second rebuild would then show in the count.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(form.Rebuilds - before, 1);
    // 40 bales less the 4 sold. The current row is still the lucerne's after the rebuild.
    EXPECT_EQ(form.CurrentRow().SumOfTotUnits, 36);
    // Read-only cropping: the commands are gone, also after a rebuild.
    UserCaps::Permissions()->Cropping->SetWrite(false);
    TSilosForm readOnly;
    readOnly.LoadSettings();
    readOnly.show();
    readOnly.Rebuild();
    EXPECT_TRUE(readOnly.ReadOnly);
    for (QPushButton *b : {readOnly.btnSell, readOnly.btnAdjust, readOnly.btnAddStock})
        EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
    EXPECT_FALSE(readOnly.btnDelete->isEnabled());
    EXPECT_FALSE(readOnly.mniBackDate->isVisible());
    // Called directly, past the disabled button: the one sale made above must still be there
    // afterwards.
    readOnly.DeleteRecords();
    EXPECT_TRUE(QueryRows(QStringLiteral("SELECT COUNT(*) FROM HarvInvSales")) == QStringList{"1"});
}

} // namespace

namespace {

// "Stock on Hand Report" lists each store's holdings by location, with the store's total.
TEST_F(StoredHarvestForms, TheStockOnHandReportListsEachStoresHoldings)
{
    LoadSeed(QStringLiteral("StandardReportsHarvestStore.xml"));
    auto recorder = std::make_shared<TNamedRecorder>();
    recorder->Shot = QStringLiteral("harvest-soh-report.png");
    QRPreview::RegisterPreviewHandler(recorder);
    // TearDown in this fixture does not unregister a preview handler, so the guard does it, also
    // when an ASSERT ends the test early.
    const auto release = qScopeGuard([] { QRPreview::RegisterPreviewHandler(nullptr); });
    TSilosForm form;
    form.LoadSettings();
    form.cbHideSold->setChecked(true);
    form.show();
    form.findChild<QAction *>(QStringLiteral("mniStockOnHand"))->trigger();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    ASSERT_EQ(recorder->Calls, 1);
    QStringList rows;
    // A line break inside a printed text is turned into the same separator, so such a text counts
    // as two fields.
    for (const auto &r : recorder->Rows)
        rows << QStringList(r.values()).join(u'|').replace(u'\n', u'|');
    // The shed first; the lucerne without a class.
    EXPECT_EQ(rows, (QStringList{"Barley|Spartacus|F1|30.0", "Barley|Spartacus|F1|100.0", "Lucerne|Hunter|40.0"}));
    const QString printed = recorder->Texts.join(u'#');
    // "Shed#Barley" shows the store's heading printed directly before its first row. 140.0 is the
    // silo's own total, 100 of barley and 40 of lucerne, without the shed's 30.
    EXPECT_TRUE(printed.contains(QStringLiteral("Shed#Barley")) && printed.contains(QStringLiteral("Totals :#140.0")))
        << printed.toStdString();
}

} // namespace
