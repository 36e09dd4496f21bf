// The register of purchases and adjustments offscreen: the buttons of an empty list and of a transfer row, a
// read-only user, the Delete key taking a transfer's both halves after Yes, the sort putting its columns first,
// and the choices stored at close.
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/ScriptedShell.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/clients/UserCaps.h"
#include "vek/inventory/forms/inv_purchase.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test builds its rows first and then a TInventoryForm, because the form lists what the
// database and the stored settings hold when it opens. A form is then driven through its buttons,
// its sort tag or key presses, and the results are read from the widgets, the current row of
// List(), the settings store or the tables themselves. The tests share the write permissions,
// which SetUp() switches on again before each one, since the first test ends with them off. A
// TScriptedShell answers message boxes and records them, along with any trapped errors.
class RegisterFormTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        UserCaps::Permissions()->Cropping->SetWrite(true);
        UserCaps::Permissions()->Livestock->SetWrite(true);
    }
    void Rows()
    {
        ExecValues(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type) VALUES (1, 305, "
                                  "'Twine', 4)"));
        ExecValues(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination) VALUES (1, 3, 'Shed "
                                  "\"A\"'), (1, 4, 'Shed B')"));
        // Row 701 is a plain purchase of 20 at location 3. Rows 710 and 711 are the two halves of
        // one transfer: they share MergeJobNo 900 and the date, and move 5 from location 3 (-5) to
        // location 4 (+5). Both halves are dated later than the purchase, so a list led by the
        // newest row starts on a transfer.
        ExecValues(QStringLiteral(
            "INSERT INTO Inventory (ClientID, InventoryID, MergeJobNo, ConID, TheDate, Quantity, LocID, Purchase, "
            "TransactionType) VALUES (1, 701, 801, 305, 46000, 20, 3, -1, 'P'), (1, 710, 900, 305, 46010, -5, 3, 0, "
            "'T'), (1, 711, 900, 305, 46010, 5, 4, 0, 'T')"));
    }
};

TEST_F(RegisterFormTest, ButtonsFollowTheRowsAndTheUsersRights)
{
    // Declared ahead of the forms, so it outlives them and its trap list can still be checked at
    // the end.
    TScriptedShell shell;
    {
        // Built before Rows() has run, so the list has nothing in it; the inner scope destroys
        // this form before the next one is made.
        TInventoryForm empty(1);
        SaveShot(&empty, QStringLiteral("register-empty.png"));
        EXPECT_TRUE(empty.btnAdd->isEnabled());
        for (QPushButton *b : {empty.btnAdjust, empty.btnEdit, empty.btnDelete, empty.btnTransfer, empty.btnReports})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_TRUE(empty.btnTools->isEnabled() && empty.btnSortBy->isEnabled());
        // With the list still empty, this one click is enough to turn off the two buttons that
        // were enabled just before.
        empty.cbHideConsumed->click();
        EXPECT_FALSE(empty.btnTools->isEnabled() || empty.btnSortBy->isEnabled());
    }
    Rows();
    {
        // Sorted by location: the location, item and batch columns lead; the newest row (a transfer half) is current
        // and cannot be edited.
        TInventoryForm form(1);
        form.cbHideOld->setChecked(false);
        // The tag takes effect through the OpenList() that follows, and the button states are
        // brought up to date after that, for the row then current.
        form.SetSortTag(0);
        form.OpenList();
        form.EnableButtons();
        EXPECT_EQ(form.List()->FieldByName(QStringLiteral("TransactionType"))->AsString(), QStringLiteral("T"));
        EXPECT_FALSE(form.btnEdit->isEnabled());
        EXPECT_TRUE(form.btnDelete->isEnabled() && form.btnTransfer->isEnabled());
        form.SetSortTag(5);
        form.OpenList();
        SaveShot(&form, QStringLiteral("register-by-location.png"));
        EXPECT_EQ(form.grdInventory->ColumnField(0)->FieldName(), QStringLiteral("Destination"));
        EXPECT_EQ(form.grdInventory->ColumnField(1)->FieldName(), QStringLiteral("DisplayItem"));
        form.StoreSettings();
        // The fallbacks passed here, -1 and true, differ from the expected 5 and false, so a
        // setting that was never written fails the test instead of passing by default.
        EXPECT_EQ(ConfigFiler::GetConfigInteger(2, QStringLiteral("InvSortIndex"), -1), 5);
        EXPECT_FALSE(ConfigFiler::GetConfigBoolean(2, QStringLiteral("InvHideOld"), true));
    }
    // Reading only: nothing that writes, no tools, no transfer.
    UserCaps::Permissions()->Cropping->SetWrite(false);
    UserCaps::Permissions()->Livestock->SetWrite(false);
    TInventoryForm reader(1);
    EXPECT_TRUE(reader.ReadOnlyUser());
    SaveShot(&reader, QStringLiteral("register-read-only.png"));
    // Add was enabled even on the empty list, so finding it disabled here shows the effect of the
    // rights, not of the rows.
    for (QPushButton *b : {reader.btnAdd, reader.btnAdjust, reader.btnEdit, reader.btnDelete})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // isHidden() is true only for a widget hidden itself; a test for not being visible would also
    // pass for any child of a window that isn't shown.
    EXPECT_TRUE(reader.btnTransfer->isHidden() && reader.btnTools->isHidden());
    EXPECT_TRUE(shell.Traps.isEmpty()) << shell.TrapTexts().join(u'\n').toStdString();
}

// Quantities carry the item's purchase unit and costs read as money per that unit: a chemical's purchase unit, a
// sundry's own unit, a variety's harvest unit; an item without a unit shows the number as stored and money.
TEST_F(RegisterFormTest, QuantitiesCarryTheirUnitAndCostsReadAsMoney)
{
    ExecValues(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type) VALUES (6, 'L', 'Litres', 'L'), "
                              "(3, 't', 'Tonnes', 'M'), (9, 'ea', 'Each', 'O')"));
    // The unit sits in a different column for each item: 301 has PurchUnits 6 (L), 305 has
    // SundUnitId 9 (ea), and 306 has neither.
    ExecValues(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, PurchUnits, SundUnitId) "
                              "VALUES (1, 301, 'Roundup', 1, 6, NULL), (1, 305, 'Twine', 4, NULL, 9), "
                              "(1, 306, 'Gypsum', 2, NULL, NULL)"));
    ExecValues(QStringLiteral("INSERT INTO CropNames (ClientID, CropID, CropName, HarvestUnit) VALUES (1, 5, 'Wheat', 3)"));
    // Row 703 reaches its unit in steps: variety 51 belongs to crop 5, whose HarvestUnit 3 is "t".
    ExecValues(QStringLiteral("INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety) VALUES (1, 51, 5, 'Mace')"));
    ExecValues(QStringLiteral(
        "INSERT INTO Inventory (ClientID, InventoryID, ConID, VarietyID, TheDate, Quantity, Cost, Purchase, "
        "TransactionType) VALUES (1, 701, 301, NULL, 46000, 103.25, 6.5, -1, 'P'), (1, 702, 305, NULL, 46001, 4, 1200, "
        "-1, 'P'), (1, 703, NULL, 51, 46002, 2.5, 350, -1, 'P'), (1, 704, 306, NULL, 46003, 1.5, 45, -1, 'P')"));
    // Stored before the form is built, as this test doesn't touch the check box or call OpenList()
    // itself.
    ConfigFiler::SetConfigBoolean(2, QStringLiteral("InvHideOld"), false);
    TInventoryForm form(1);
    QStringList shown;
    for (form.List()->First(); !form.List()->Eof(); form.List()->Next())
        shown << form.List()->FieldByName(QStringLiteral("InventoryID"))->AsString() + u'|' +
                     form.List()->FieldByName(QStringLiteral("Quantity"))->DisplayText() + u'|' +
                     form.List()->FieldByName(QStringLiteral("Cost"))->DisplayText();
    // Sorting makes the comparison independent of the list's own order; the IDs all have three
    // digits, so text order equals number order.
    shown.sort();
    // A unit also brings two decimals, so 4 reads "4.00 ea", while 704 without one stays "1.5";
    // its cost is still formatted as money.
    EXPECT_EQ(shown, (QStringList{"701|103.25 L|$6.50 / L", "702|4.00 ea|$1,200.00 / ea", "703|2.50 t|$350.00 / t",
                                  "704|1.5|$45.00"}));
}

TEST_F(RegisterFormTest, TheDeleteKeyTakesATransfersBothHalvesAfterYes)
{
    TScriptedShell shell;
    Rows();
    ConfigFiler::SetConfigBoolean(2, QStringLiteral("InvHideOld"), false);
    TInventoryForm form(1);
    form.show();
    // The cursor must be on 711, the receiving half, so that the loss of 710 below can only come
    // from the link between the two.
    ASSERT_EQ(form.List()->FieldByName(QStringLiteral("InventoryID"))->AsInteger(), 711);
    // Answer 7 leaves all three rows in place; answer 6, given further down, lets the deletion go
    // ahead.
    shell.MessageAnswers = {7};
    QTest::keyClick(form.grdInventory, Qt::Key_Delete);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM Inventory")), QStringList{"3"});
    shell.MessageAnswers = {6};
    QTest::keyClick(form.grdInventory, Qt::Key_Delete);
    // An assertion that stops the test, because the next line indexes the second message.
    ASSERT_EQ(shell.Messages.size(), 2);
    EXPECT_EQ(shell.Messages[1].Text, QStringLiteral("\nAre you sure you want to Delete this record?"));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT InventoryID FROM Inventory")), QStringList{"701"});
    // The open list has dropped the deleted rows too, without the test reopening it.
    EXPECT_EQ(form.List()->RecordCount(), 1);
    EXPECT_TRUE(shell.Traps.isEmpty()) << shell.TrapTexts().join(u'\n').toStdString();
}

} // namespace
