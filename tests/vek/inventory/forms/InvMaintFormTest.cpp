// The inventory entry dialog offscreen, answered by a scripted user: a purchase in packages stored in purchase units
// with the default price written back; a write-off stored negative (also after a refused tracking check); a
// transfer's two halves; a fault at the receiving half leaving every row as it was with the dialog open; a refused
// destination writing nothing; Cancel removing the posted copy; the layouts; the seed batch proposal.
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/KilledChild.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/ScriptedShell.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovcont/RightEdit.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBSpinEdit.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/BatchNoTracking.h"
#include "vek/db/Context.h"
#include "vek/db/Settings.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/inventory/InvStock.h"
#include "vek/inventory/forms/InvMaintForm.h"
#include "vek/inventory/forms/inv_ActivesForm.h"
#include "vek/inventory/forms/inv_AddNewPackage.h"
#include "vek/records/WorkTables.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QComboBox>
#include "lib/ovglob/GlobalTools.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

// Most tests compare whole rows through this one projection, with the values joined by a bar:
// "9201|-5|3|TW-1|-|False|W|9301|False" is a write-off of 5 rolls with no location, the dash
// standing for the null LocID. Ordering by InvID puts the source row ahead of the rows posted from
// it. Stored flags read back as True or False, while a comparison computed in SQL, as in some
// queries below, reads back as -1 when it holds.
const QString Columns = QStringLiteral(
    "SELECT ConID, Quantity, Cost, BatchNo, LocID, Purchase, TransactionType, PackID, UseThisCost FROM Inventory "
    "ORDER BY InvID");

// Gives the tests two items, two packages and two stores, and plays the user by replacing the
// modal runner. A test installs its answer first and then calls the entry point, because the
// dialog is opened and answered inside that call.
class InvMaintFormTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        // The base part runs first; the client number is read and the rows are inserted only after
        // it.
        TVekDataFixture::SetUp();
        const QString client = QString::number(AppContext::CurrentClientID);
        // The two names show up in different places: the singular in the total, "(Total roll :
        // 40)", the long one in the unit list of the package dialog.
        ExecValues(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale) VALUES (9101, 'roll', "
                                  "'rolls', 'Q', 1)"));
        // Type 4 is what the dialog lists as "Sundry Item" and type 2 what it lists as "Chemical".
        // The cost is per roll, so twine at 2.5 comes to 50 for a box of 20. TheDate is an old
        // 40000, which lets a test see that a new price also moved the date.
        ExecValues(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ChemType, PurchUnits, "
                                  "Cost, CurrentlyInUse, TheDate) VALUES (%1, 9201, 'Baling Twine', 4, NULL, 9101, "
                                  "2.5, -1, 40000), (%1, 9202, 'Glyphosate', 2, 'H', 9101, 8, -1, 40000)")
                       .arg(client));
        ExecValues(QStringLiteral("INSERT INTO Packages (PackID, PackName, Multiples, UnitID, HarvestUnit) VALUES "
                                  "(9301, 'Box of 20', 20, 9101, 0), (9302, 'Box of 5', 5, 9101, 0)"));
        // Two stores are needed for a transfer, since the dialog leaves the sending store out of
        // the destinations.
        ExecValues(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination, OnFarm, InventoryStore) "
                                  "VALUES (%1, 9401, 'Shed A', 0, -1), (%1, 9402, 'Shed B', 0, -1)")
                       .arg(client));
    }
    // Puts back process-wide state that a test may have changed, also when an ASSERT ended it
    // early. Without this a later test would run with another test's faults or tracking rules.
    void TearDown() override
    {
        // Several runners capture locals of their test by reference, so none may stay installed
        // once the test is over.
        KeyForms::SetModalRunner(nullptr);
        InvMaintForm::TransferFaultHook() = nullptr;
        InvMaintForm::BatchRenameFaultHook() = nullptr;
        // These three flags are switched on together by the tracking tests and so go off together.
        ProgramOptions::Flags().InvLocationTracking = false;
        PadGlobals::InventoryInUse = false;
        PadGlobals::InvLocationTracking = false;
        TVekDataFixture::TearDown();
    }
    // The user's part: Fill runs on the shown dialog, then OK is pressed; when OK left it open WhileOpen runs, and
    // Cancel follows unless that closed it.
    static void Answer(std::function<void(TInventoryMaintenanceForm &)> Fill, int *ClicksLeftOpen = nullptr,
                       std::function<void(TInventoryMaintenanceForm &)> WhileOpen = nullptr)
    {
        // The runner is called after Answer has returned, so it captures its functions by copy;
        // references to the parameters would dangle. ClicksLeftOpen is copied as a pointer, and
        // the counter behind it must live until the dialog has been answered.
        KeyForms::SetModalRunner([=](QDialog *Dialog) {
            // The cast is used unchecked, so Answer suits only entries that open no other dialog.
            // Tests in which a second dialog appears install a runner of their own and tell the
            // two apart.
            auto &form = *qobject_cast<TInventoryMaintenanceForm *>(Dialog);
            Fill(form);
            // Clearing the result first means that a 1 read afterwards can only come from this
            // press of OK.
            form.setResult(0);
            form.btOK()->click();
            if (form.result() == 1)
                return 1;
            // Counts the times OK was refused, so a test can prove that the dialog really stayed
            // open.
            if (ClicksLeftOpen)
                ++*ClicksLeftOpen;
            if (WhileOpen)
                WhileOpen(form);
            // WhileOpen may have pressed OK again with success, so the result is read once more: 1
            // accepts, 2 cancels.
            return form.result() == 1 ? 1 : 2;
        });
    }
    // A purchase of 40 rolls of twine at Shed A, batch TW-1, as the register lists it.
    std::unique_ptr<TovQuery> Purchase()
    {
        // The row is written by SQL and not through the dialog, so the adjustment and transfer
        // tests do not depend on the purchase path. UseThisCost is not given and reads back as
        // False, unlike in a purchase entered in the dialog.
        ExecValues(QStringLiteral("INSERT INTO Inventory (ClientID, ConID, TheDate, Quantity, Cost, BatchNo, LocID, "
                                  "Purchase, PackID, Package, InventoryID, MergeJobNo, TransactionType) VALUES "
                                  "(%1, 9201, 46000, 40, 3, 'TW-1', 9401, -1, 9301, 'Box of 20', 7001, 7002, 'P')")
                       .arg(AppContext::CurrentClientID));
        // The adjustments, transfers and edits take their source from an open query on
        // InventoryRecords. The caller owns it and must keep it until the entry call has returned.
        return dbUtil::OpenQuery(QStringLiteral("SELECT * FROM InventoryRecords WHERE InventoryID = 7001"));
    }
};

// The total paid is the same before and after the conversion: 2 boxes at 60 are 120, and so are 40
// rolls at 3.
TEST_F(InvMaintFormTest, APurchaseInPackagesIsStoredInPurchaseUnitsAndSetsTheDefaultPrice)
{
    TScriptedShell shell;
    Answer([](TInventoryMaintenanceForm &F) {
        F.cbKind->setCurrentText(QStringLiteral("Sundry Item"));
        F.cbItem->setCurrentText(QStringLiteral("Baling Twine"));
        // The unit price stays when the package changes: 2.50 a roll is 50.00 a box.
        F.cbPackage->setCurrentText(QStringLiteral("Box of 20"));
        // 2.5 a roll times 20 rolls. The package is chosen before a price is typed because
        // choosing it recalculates the price shown.
        EXPECT_DOUBLE_EQ(F.edPrice->Value(), 50);
        F.edQuantity->setText(QStringLiteral("2"));
        // The price typed is for one box: 60 / 20 = 3 a roll, which is the cost stored below and
        // the new default price of the item.
        F.edPrice->setText(QStringLiteral("60"));
        // 2 boxes of 20 rolls, shown in the purchase unit before anything is stored.
        EXPECT_EQ(F.lbTotal->text(), QStringLiteral("(Total roll : 40)"));
        F.edBatchNo->setText(QStringLiteral("TW-1"));
        F.cbLocation->setCurrentText(QStringLiteral("Shed A"));
    });
    ASSERT_TRUE(InvMaintForm::AddPurchase(2, 1));
    EXPECT_EQ(QueryRows(Columns), QStringList{QStringLiteral("9201|40|3|TW-1|9401|True|P|9301|True")});
    // The purchase gets two positive numbers of its own which differ from each other; their values
    // are not fixed, so only these relations are compared.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT InventoryID > 0, MergeJobNo > 0, InventoryID <> MergeJobNo, Package "
                                       "FROM Inventory")),
              QStringList{QStringLiteral("-1|-1|-1|Box of 20")});
    // The price of the item follows, dated today and current.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Cost, TheDate > 40000, CurrentlyInUse FROM Consumables WHERE ConID = "
                                       "9201")),
              QStringList{QStringLiteral("3|-1|True")});
    // A trapped error might still leave plausible rows behind, so the test also requires that none
    // was reported.
    EXPECT_TRUE(shell.Traps.isEmpty());
}

// "New..." beside the packages: a package of the item's own unit, which cannot be changed; the new package is
// chosen, its multiples taken, the quantity set to 1 and the package price kept.
TEST_F(InvMaintFormTest, ANewPackageFromTheEntryHasTheItemsUnitFixed)
{
    TScriptedShell shell;
    // The user counts as an administrator for this test. The source is a process-wide registry
    // entry, so the guard clears it however the test ends.
    Registry::Entry<AppContext::TUserIsAdminSource>() = [] { return true; };
    const auto admin = qScopeGuard([] { Registry::Entry<AppContext::TUserIsAdminSource>() = nullptr; });
    QStringList units;
    bool unitFixed = false;
    // One runner serves both dialogs and is entered a second time while its first call is still
    // running: the click on "New..." opens the package dialog from inside the entry's answer. The
    // type of the dialog decides which part is played.
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        if (auto *pack = qobject_cast<TNewPackFprm *>(Dialog)) {
            for (int i = 0; i < pack->cboUnits()->count(); ++i)
                units << pack->cboUnits()->itemText(i);
            // Both ways to another unit must be closed, the list itself and the button that adds a
            // unit.
            unitFixed = !pack->cboUnits()->isEnabled() && !pack->btnNewUnit()->isEnabled();
            pack->edtPackName()->setText(QStringLiteral("Pallet of 100"));
            pack->edtMultiples()->setText(QStringLiteral("100"));
            SaveShot(pack, QStringLiteral("package-from-entry.png"));
            pack->setResult(0);
            pack->btOK()->click();
            return pack->result() == 1 ? 1 : 2;
        }
        auto &F = *qobject_cast<TInventoryMaintenanceForm *>(Dialog);
        F.cbKind->setCurrentText(QStringLiteral("Sundry Item"));
        F.cbItem->setCurrentText(QStringLiteral("Baling Twine"));
        // The price is typed before the new package exists. Unlike the choice of a listed package,
        // which turned 2.50 into 50, a new package leaves the 200 alone and takes it as the price
        // of one pallet.
        F.edPrice->setText(QStringLiteral("200"));
        EXPECT_TRUE(F.btnNewPackage->isEnabled());
        F.btnNewPackage->click();
        EXPECT_EQ(F.cbPackage->currentText(), QStringLiteral("Pallet of 100"));
        EXPECT_DOUBLE_EQ(F.edQuantity->Value(), 1);
        EXPECT_DOUBLE_EQ(F.edPrice->Value(), 200);
        F.setResult(0);
        F.btOK()->click();
        return F.result() == 1 ? 1 : 2;
    });
    ASSERT_TRUE(InvMaintForm::AddPurchase(2, 1));
    // The list holds one entry, so no unit other than that of the twine was ever on offer.
    EXPECT_EQ(units, QStringList{QStringLiteral("rolls")});
    EXPECT_TRUE(unitFixed);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PackName, UnitID, Multiples, HarvestUnit FROM Packages WHERE PackName "
                                       "= 'Pallet of 100'")),
              QStringList{QStringLiteral("Pallet of 100|9101|100|False")});
    // One pallet at 200: 100 rolls at 2 each.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Quantity, Cost, Package FROM Inventory")),
              QStringList{QStringLiteral("100|2|Pallet of 100")});
    EXPECT_TRUE(shell.Traps.isEmpty()) << shell.TrapTexts().join(u'\n').toStdString();
}

// The sign is the risk here: OK is pressed twice on one dialog, and a quantity negated by the
// refused press must not be negated again by the second.
TEST_F(InvMaintFormTest, AWriteOffIsStoredNegativeAlsoAfterARefusedTrackingCheck)
{
    TScriptedShell shell;
    std::unique_ptr<TovQuery> source = Purchase();
    // Locations tracked: the write-off is checked; the first answer refuses, the second goes on.
    ProgramOptions::Flags().InvLocationTracking = PadGlobals::InventoryInUse = PadGlobals::InvLocationTracking = true;
    int leftOpen = 0;
    Answer(
        [](TInventoryMaintenanceForm &F) {
            // A new adjustment starts as a write-off, so the 5 typed next is a quantity to take
            // away.
            EXPECT_TRUE(F.rbWriteOff->isChecked());
            F.edQuantity->setText(QStringLiteral("5"));
            // The location comes filled from the source; clearing it leaves the adjustment with no
            // store, which is the dash in the row expected below.
            F.cbLocation->setCurrentIndex(-1);
        },
        &leftOpen,
        [](TInventoryMaintenanceForm &F) {
            // The second press works on the same dialog with nothing retyped, so it starts from
            // whatever the refused one left behind.
            F.btOK()->click();
            EXPECT_EQ(F.result(), 1);
        });
    // The answers are used up in order, one for each press of OK: 7 is No and 6 is Yes.
    shell.MessageAnswers = {7, 6};
    ASSERT_TRUE(InvMaintForm::AddAdjustment(source.get(), 4, 1));
    // Exactly one press was refused; a count of 0 would mean that the check never stopped the
    // posting.
    EXPECT_EQ(leftOpen, 1);
    EXPECT_EQ(shell.Messages.size(), 2);
    // The second press posted the write-off as -5, not +5 or -(-5).
    EXPECT_EQ(QueryRows(Columns), (QStringList{QStringLiteral("9201|40|3|TW-1|9401|True|P|9301|False"),
                                               QStringLiteral("9201|-5|3|TW-1|-|False|W|9301|False")}));
}

// A movement of type W tells its direction only by the sign of its quantity, so the edit must find
// the direction from the stored row.
TEST_F(InvMaintFormTest, WriteOnLiftsTheLimitAndAnEditedWriteOnKeepsItsSign)
{
    TScriptedShell shell;
    std::unique_ptr<TovQuery> source = Purchase();
    Answer([](TInventoryMaintenanceForm &F) {
        // Stock of 40 on hand: a write-off is limited to it, a write-on is not.
        EXPECT_EQ(F.lbTotal->text(), QStringLiteral("(Stock On Hand : 40.00)"));
        // The limit is the stock of the source, 40 bought and nothing yet used. It follows the
        // chosen direction at once, without OK being pressed.
        EXPECT_DOUBLE_EQ(F.edQuantity->EdtMax(), 40);
        F.rbWriteOn->setChecked(true);
        EXPECT_DOUBLE_EQ(F.edQuantity->EdtMax(), 9999999);
        F.edQuantity->setText(QStringLiteral("7"));
    });
    ASSERT_TRUE(InvMaintForm::AddAdjustment(source.get(), 4, 1));
    std::unique_ptr<TovQuery> writeOn =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM InventoryRecords WHERE TransactionType = 'W'"));
    // Nothing is changed in this edit. Opening and accepting it must leave +7 in place, which
    // fails if loading or storing turns the sign.
    Answer([](TInventoryMaintenanceForm &F) {
        EXPECT_TRUE(F.rbWriteOn->isChecked());
        EXPECT_EQ(F.windowTitle(), QStringLiteral("Edit an Inventory Write-On / Write-Off Record..."));
    });
    ASSERT_TRUE(InvMaintForm::EditPurchaseOrAdjustment(writeOn.get(), 4, 1));
    EXPECT_EQ(QueryRows(Columns), (QStringList{QStringLiteral("9201|40|3|TW-1|9401|True|P|9301|False"),
                                               QStringLiteral("9201|7|3|TW-1|9401|False|W|9301|False")}));
}

// The order inside is: a copy with quantity 0 is posted when the dialog opens, OK turns it into
// the sending half and adds the receiving half, Cancel deletes it. The first part stops between
// the two halves, the second lets them through.
TEST_F(InvMaintFormTest, ATransferWritesBothHalvesOrNothing)
{
    TScriptedShell shell;
    std::unique_ptr<TovQuery> source = Purchase();
    const QStringList before = QueryRows(Columns);
    // A fault at the receiving half: the sending half rolls back to the zero copy and the dialog stays open.
    InvMaintForm::TransferFaultHook() = [] { throw EDatabaseError(QStringLiteral("disk full")); };
    int leftOpen = 0;
    Answer(
        [](TInventoryMaintenanceForm &F) {
            EXPECT_EQ(F.lbFromLocation->text(), QStringLiteral(" Shed A"));
            // The store the stock comes from is not offered as its own destination.
            EXPECT_EQ(F.cbLocation->findText(QStringLiteral("Shed A")), -1);
            F.edQuantity->setText(QStringLiteral("3"));
            F.cbLocation->setCurrentText(QStringLiteral("Shed B"));
        },
        &leftOpen,
        [&](TInventoryMaintenanceForm &) {
            // Read while the dialog is still open: the copy is back at 0 and not at -3, so the
            // sending half did not survive alone. The list is copied first because the operator
            // appends to it and the original is compared again later.
            EXPECT_EQ(QueryRows(Columns), QStringList(before) << QStringLiteral("9201|0|3|TW-1|9401|False|T|9301|False"));
        });
    EXPECT_FALSE(InvMaintForm::AddTransfer(source.get(), 4, 1));
    EXPECT_EQ(leftOpen, 1);
    // The fault reaches the user as one reported error and does not leave the entry call as an
    // exception.
    EXPECT_EQ(shell.TrapTexts().size(), 1);
    // Cancel deleted the copy.
    EXPECT_EQ(QueryRows(Columns), before);

    // Without the fault both halves are written, sharing the merge number.
    InvMaintForm::TransferFaultHook() = nullptr;
    // A new answer is installed because the first one expected the dialog to stay open. The same
    // source query is used again after the cancelled attempt.
    Answer([](TInventoryMaintenanceForm &F) {
        F.edQuantity->setText(QStringLiteral("3"));
        F.cbLocation->setCurrentText(QStringLiteral("Shed B"));
    });
    ASSERT_TRUE(InvMaintForm::AddTransfer(source.get(), 4, 1));
    // The quantities add up to zero, -3 at Shed A and +3 at Shed B, so the total stock stays at
    // 40.
    EXPECT_EQ(QueryRows(Columns), QStringList(before) << QStringLiteral("9201|-3|3|TW-1|9401|False|T|9301|False")
                                                      << QStringLiteral("9201|3|3|TW-1|9402|False|T|9301|False"));
    // Two rows with one merge number between them, while each half keeps an InventoryID of its
    // own.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(DISTINCT MergeJobNo), COUNT(DISTINCT InventoryID) FROM "
                                       "Inventory WHERE TransactionType = 'T'")),
              QStringList{QStringLiteral("1|2")});
}

TEST_F(InvMaintFormTest, ARefusedDestinationWritesNothing)
{
    TScriptedShell shell;
    std::unique_ptr<TovQuery> source = Purchase();
    const QStringList before = QueryRows(Columns);
    ProgramOptions::Flags().InvLocationTracking = PadGlobals::InventoryInUse = PadGlobals::InvLocationTracking = true;
    shell.MessageAnswers = {7};
    int leftOpen = 0;
    // No destination is chosen, and with locations tracked that leads to the one question, which
    // is answered No.
    Answer([](TInventoryMaintenanceForm &F) { F.edQuantity->setText(QStringLiteral("3")); }, &leftOpen,
           [&](TInventoryMaintenanceForm &) {
               // While the dialog is open there is one row more than before, the copy posted on
               // opening; cancelling then takes it away.
               EXPECT_EQ(QueryRows(Columns).size(), before.size() + 1);
           });
    EXPECT_FALSE(InvMaintForm::AddTransfer(source.get(), 4, 1));
    EXPECT_EQ(leftOpen, 1);
    EXPECT_EQ(shell.Messages.size(), 1);
    EXPECT_EQ(QueryRows(Columns), before);
}

TEST_F(InvMaintFormTest, EachMovementHasItsLayout)
{
    std::unique_ptr<TovQuery> source = Purchase();
    // One row for each way into the dialog. The flags say which panels show, and the caption
    // number also selects the entry call below and the name of the picture.
    const struct {
        int Movement; // 0 purchase, 1 adjustment, 2 transfer, 3 edit
        const char *Caption, *Quantity, *Date;
        bool Supplier, Price, Adjust, FromLocation, Package;
    } cases[] = {
        {0, "Add an Inventory Stock Addition Record...", "Quantity of Packages or Units", "Purchase Date", true, true,
         false, false, true},
        {1, "Add an Inventory Write-On / Write-Off Record...", "Quantity to Adjust", "Adjustment Date", false, false,
         true, false, false},
        {2, "Add an Inventory Transfer Record...", "Quantity to Transfer", "Transfer Date", false, false, false, true,
         false},
        {3, "Edit an Inventory Stock Addition Record...", "Quantity of Packages or Units", "Purchase Date", true, true,
         false, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Movement);
        // The runner refers to the current case by reference, which holds because the dialog is
        // opened further down in the same pass and the next pass installs a new runner.
        KeyForms::SetModalRunner([&](QDialog *Dialog) {
            auto &F = *qobject_cast<TInventoryMaintenanceForm *>(Dialog);
            // A new purchase starts without an item, so one is chosen here; the other movements
            // bring theirs from the source row.
            if (c.Movement == 0) {
                F.cbKind->setCurrentText(QStringLiteral("Sundry Item"));
                F.cbItem->setCurrentText(QStringLiteral("Baling Twine"));
            }
            EXPECT_EQ(F.windowTitle(), QLatin1String(c.Caption));
            EXPECT_EQ(F.lbQuantity->text(), QLatin1String(c.Quantity));
            EXPECT_EQ(F.lbDate->text(), QLatin1String(c.Date));
            // Visibility is asked relative to the form, which tells whether the panel belongs to
            // the layout even when the form itself is not on the screen.
            EXPECT_EQ(F.paSupplier->isVisibleTo(&F), c.Supplier);
            EXPECT_EQ(F.paPrice->isVisibleTo(&F), c.Price);
            EXPECT_EQ(F.paAdjustType->isVisibleTo(&F), c.Adjust);
            EXPECT_EQ(F.paFromLocation->isVisibleTo(&F), c.FromLocation);
            EXPECT_EQ(F.paPackage->isVisibleTo(&F), c.Package);
            // The kind can be chosen only for a new purchase. The batch number stays open when a
            // purchase is edited too, while an adjustment or transfer keeps the batch it was made
            // from.
            EXPECT_EQ(F.cbKind->isEnabled(), c.Movement == 0);
            EXPECT_EQ(F.edBatchNo->isEnabled(), c.Movement == 0 || c.Movement == 3);
            SaveShot(&F, QStringLiteral("inventory-entry-%1.png").arg(c.Movement));
            // Cancels in each case, so the four passes do not build on each other's rows.
            return 2;
        });
        switch (c.Movement) {
        case 0:
            InvMaintForm::AddPurchase(2, 1);
            break;
        case 1:
            InvMaintForm::AddAdjustment(source.get(), 4, 1);
            break;
        case 2:
            InvMaintForm::AddTransfer(source.get(), 4, 1);
            break;
        default:
            InvMaintForm::EditPurchaseOrAdjustment(source.get(), 4, 1);
        }
    }
    // Every cancelled copy is gone again.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM Inventory")), QStringList{QStringLiteral("1")});
}

// Glyphosate and twine both have a batch "G'1%"; the glyphosate's is used by a spray (with a batch row) and a
// write-off, the twine's by a sundry record (with its own batch row) and a write-off.
class BatchRenameTest : public InvMaintFormTest {
protected:
    void SetUp() override
    {
        InvMaintFormTest::SetUp();
        const QString client = QString::number(AppContext::CurrentClientID);
        // A doubled quote in SQL stands for one, so the batch is G'1%. Its percent sign is
        // followed by a quote and not by a digit, so QString::arg does not take it for a place
        // marker.
        ExecValues(QStringLiteral("INSERT INTO Inventory (ClientID, ConID, TheDate, Quantity, Cost, BatchNo, Purchase, "
                                  "InventoryID, MergeJobNo, TransactionType) VALUES (%1, 9202, 46000, 10, 8, 'G''1%', "
                                  "-1, 7101, 7102, 'P'), (%1, 9202, 46001, -1, 8, 'G''1%', 0, 7103, 7104, 'W'), "
                                  "(%1, 9201, 46000, 10, 3, 'G''1%', -1, 7105, 7106, 'P'), (%1, 9201, 46001, -1, 3, "
                                  "'G''1%', 0, 7107, 7108, 'W')")
                       .arg(client));
        ExecValues(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, TheDate, ConID, BatchNo, BatchID) "
                                  "VALUES (%1, 800, 10, 46002, 9202, 'G''1%', 800)")
                       .arg(client));
        ExecValues(QStringLiteral("INSERT INTO SundRecs (ClientID, JobNo, PdkID, TheDate, ConID, BatchNo, BatchID) "
                                  "VALUES (%1, 801, 10, 46002, 9201, 'G''1%', 801)")
                       .arg(client));
        // These rows are given no item number. Whose batch one is follows only from the JobNo and
        // BatchID it shares with a usage record, 800 for the spray and 801 for the sundry, so a
        // rename by batch number alone would also hit the twine.
        ExecValues(QStringLiteral("INSERT INTO ChemRecsBatch (ClientID, JobNo, BatchID, BatchNo, BatchPC) VALUES (%1, "
                                  "800, 800, 'G''1%', 100), (%1, 801, 801, 'G''1%', 100)")
                       .arg(client));
    }
    static QStringList Batches()
    {
        // The letter in front names the table and the number the row, so one sorted list shows at
        // a glance which rows changed. The livestock records are not in it and are queried
        // separately where they matter.
        return QueryRows(QStringLiteral("SELECT 'I', InventoryID, BatchNo FROM Inventory UNION ALL SELECT 'C', JobNo, "
                                        "BatchNo FROM ChemRecs UNION ALL SELECT 'S', JobNo, BatchNo FROM SundRecs "
                                        "UNION ALL SELECT 'B', BatchID, BatchNo FROM ChemRecsBatch ORDER BY 1, 2"));
    }
    // Edits the purchase InventoryID (the glyphosate's unless given) of kind Kind to the batch New.
    static bool Edit(const QString &New, int InventoryID = 7101, int Kind = 2)
    {
        // Kind has to fit the item of the purchase edited, 2 for the glyphosate and 16 for the
        // drench. Questions asked on the way are answered by the test's shell, so its answers must
        // be set before this call.
        Answer([New](TInventoryMaintenanceForm &F) { F.edBatchNo->setText(New); });
        std::unique_ptr<TovQuery> source = dbUtil::OpenQuery(
            QStringLiteral("SELECT * FROM InventoryRecords WHERE InventoryID = %1").arg(InventoryID));
        return InvMaintForm::EditPurchaseOrAdjustment(source.get(), Kind, 1);
    }
};

TEST_F(BatchRenameTest, YesRenamesThisItemsRowsOnlyAndAFaultLeavesThemAll)
{
    TScriptedShell shell;
    const QStringList before = Batches();
    // A fault at the second statement: the purchase and every usage row keep the old number.
    InvMaintForm::BatchRenameFaultHook() = [] { throw EDatabaseError(QStringLiteral("disk full")); };
    shell.MessageAnswers = {6};
    EXPECT_FALSE(Edit(QStringLiteral("G;2 [x]")));
    // The purchase and its usage rows change together or not at all; a new number on the purchase
    // alone would cut it off from its usage.
    EXPECT_EQ(Batches(), before);
    EXPECT_EQ(shell.TrapTexts().size(), 1);
    InvMaintForm::BatchRenameFaultHook() = nullptr;

    // The first Yes was used up by the failed attempt, and the question is asked again for this
    // one, which makes two messages in all.
    shell.MessageAnswers = {6};
    ASSERT_TRUE(Edit(QStringLiteral("G;2 [x]")));
    ASSERT_EQ(shell.Messages.size(), 2);
    EXPECT_EQ(shell.Messages.back().Heading, QStringLiteral("Confirmation"));
    // Four rows change: the spray and its batch row, the purchase and its write-off. The twine's
    // four rows keep the same old number.
    EXPECT_EQ(Batches(), (QStringList{"B|800|G;2 [x]", "B|801|G'1%", "C|800|G;2 [x]", "I|7101|G;2 [x]",
                                      "I|7103|G;2 [x]", "I|7105|G'1%", "I|7107|G'1%", "S|801|G'1%"}));
}

TEST_F(BatchRenameTest, NoOrACaseOnlyChangeOrAnUnusedNumberRenamesOnlyThePurchase)
{
    TScriptedShell shell;
    // A change of letter case only asks nothing.
    ASSERT_TRUE(Edit(QStringLiteral("g'1%")));
    EXPECT_TRUE(shell.Messages.isEmpty());
    shell.MessageAnswers = {7};
    // The purchase now reads g'1% while its usage rows still read G'1%. That the question comes at
    // all shows that the search for usage ignores letter case.
    ASSERT_TRUE(Edit(QStringLiteral("G-3")));
    EXPECT_EQ(shell.Messages.size(), 1);
    // After No, the purchase alone takes the new number; the write-off 7103 and the spray keep the
    // old one.
    EXPECT_EQ(Batches(), (QStringList{"B|800|G'1%", "B|801|G'1%", "C|800|G'1%", "I|7101|G-3", "I|7103|G'1%",
                                      "I|7105|G'1%", "I|7107|G'1%", "S|801|G'1%"}));
    // G-3 is carried by nothing else: no question.
    ASSERT_TRUE(Edit(QStringLiteral("G-4")));
    EXPECT_EQ(shell.Messages.size(), 1);
}

// A drench of the same batch number, used by a treatment of two mobs sharing one batch row: its rename reaches its
// livestock records and their batch row, and leaves the glyphosate's rows alone.
TEST_F(BatchRenameTest, ATreatmentsRenameReachesItsMobRecordsOnly)
{
    TScriptedShell shell;
    // The version flags are shared by the whole process, so the old value is kept and put back by
    // the guard.
    const bool livestock = Version::Flags().UseLivestock;
    Version::Flags().UseLivestock = true;
    const auto restore = qScopeGuard([livestock] { Version::Flags().UseLivestock = livestock; });
    const QString client = QString::number(AppContext::CurrentClientID);
    ExecValues(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, PurchUnits, Cost, "
                              "CurrentlyInUse, TheDate) VALUES (%1, 9203, 'Drench', 16, 9101, 4, -1, 40000)")
                   .arg(client));
    ExecValues(QStringLiteral("INSERT INTO Inventory (ClientID, ConID, TheDate, Quantity, Cost, BatchNo, Purchase, "
                              "InventoryID, MergeJobNo, TransactionType) VALUES (%1, 9203, 46000, 10, 4, 'G''1%', -1, "
                              "7109, 7110, 'P')")
                   .arg(client));
    // Two records of one job share BatchID 802, so the rename has two livestock rows but a single
    // batch row to reach.
    ExecValues(QStringLiteral("INSERT INTO ls_MobRecs (ClientID, JobNo, MobID, PdkID, TheDate, ConID, BatchNo, "
                              "BatchID, RateHd, Tally) VALUES (%1, 802, 101, 10, 46002, 9203, 'G''1%', 802, 1, 20), "
                              "(%1, 802, 102, 11, 46002, 9203, 'G''1%', 802, 1, 30)")
                   .arg(client));
    ExecValues(QStringLiteral("INSERT INTO ChemRecsBatch (ClientID, JobNo, BatchID, BatchNo, BatchPC) VALUES (%1, 802, "
                              "802, 'G''1%', 100)")
                   .arg(client));
    // Taken after the inserts above, so it already holds the drench's purchase and batch row under
    // the old number.
    const QStringList others = Batches();
    shell.MessageAnswers = {6};
    ASSERT_TRUE(Edit(QStringLiteral("D\"2"), 7109, 16)) << shell.TrapTexts().join(u'\n').toStdString();
    ASSERT_EQ(shell.Messages.size(), 1);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, BatchNo FROM ls_MobRecs ORDER BY MobID")),
              (QStringList{"101|D\"2", "102|D\"2"}));
    QStringList expected = others;
    // The expected list is the old one with just two entries exchanged, so a change to any other
    // row in it fails the comparison.
    expected.replaceInStrings(QStringLiteral("B|802|G'1%"), QStringLiteral("B|802|D\"2"));
    expected.replaceInStrings(QStringLiteral("I|7109|G'1%"), QStringLiteral("I|7109|D\"2"));
    EXPECT_EQ(Batches(), expected);
    // Replacing text that is not found changes nothing. This proves that the replacements took
    // hold, so the comparison above was not made with the old list.
    EXPECT_NE(expected, others);
}

// The actives of a chemical purchase: the consumable's defaults copied once, a row without an active dropped without
// a word, an active from the master list added to the client's own; cancelling the purchase takes them away.
TEST_F(InvMaintFormTest, ActivesOfAPurchaseFollowItsRow)
{
    TScriptedShell shell;
    // These go into the master database, not the client's own, where the last part of the test
    // looks for what was taken over.
    for (const char *row : {"501, 'Glyphosate acid'", "502, 'Diquat'"})
        Exec(QStringLiteral("INSERT INTO Actives (ActiveID, Active) VALUES (%1)").arg(QLatin1String(row)),
             QStringLiteral("VEKCBLocal"));
    ExecValues(QStringLiteral("INSERT INTO ConsumablesActiveIngredients (ConID, ActiveID, Quantity, NumeratorUnitID, "
                              "DenominatorUnitID) VALUES (9202, 501, 360, 9101, 9101)"));
    // The link to a purchase is tested as InventoryID > 0, since the number itself is given out at
    // run time.
    const QString actives = QStringLiteral("SELECT ActiveID, Quantity, InventoryID > 0 FROM InvActiveIngredients "
                                           "ORDER BY ActiveID");
    int opened = 0;
    // Both dialogs are answered here, and the actives dialog is opened twice from inside the
    // answer to the entry dialog.
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        if (auto *a = qobject_cast<TinvActives *>(Dialog)) {
            ++opened;
            EXPECT_EQ(a->lbTitle->text(), QStringLiteral("Glyphosate"));
            if (opened == 1) {
                // The one row is the default of the consumable, 501 with 360, copied on the first
                // opening.
                EXPECT_EQ(a->Actives()->RecordCount(), 1);
                a->btnAdd->click();
                a->btnAdd->click(); // the empty row goes without a word
                a->Actives()->FieldByName(QStringLiteral("ActiveID"))->SetAsInteger(502);
                a->Actives()->FieldByName(QStringLiteral("Quantity"))->SetAsFloat(5);
                // This last click again leaves an empty row at the end, which must be gone when
                // the dialog closes.
                a->btnAdd->click();
            } else {
                // Two rows, not three: the defaults were not copied a second time, and the empty
                // row left at the first closing was not kept.
                EXPECT_EQ(a->Actives()->RecordCount(), 2);
                SaveShot(a, QStringLiteral("inventory-actives.png"));
            }
            return 1;
        }
        auto &F = *qobject_cast<TInventoryMaintenanceForm *>(Dialog);
        F.cbKind->setCurrentText(QStringLiteral("Chemical"));
        F.cbItem->setCurrentText(QStringLiteral("Glyphosate"));
        EXPECT_TRUE(F.btnActives->isVisibleTo(&F));
        F.btnActives->click();
        F.btnActives->click();
        // The actives are already stored while the purchase is still open, tied to the row posted
        // for it, which is why cancelling has to remove them.
        EXPECT_EQ(QueryRows(actives), (QStringList{"501|360|-1", "502|5|-1"}));
        return 2;
    });
    EXPECT_FALSE(InvMaintForm::AddPurchase(2, 1));
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(shell.Messages.isEmpty());
    // Only the active picked in the dialog was added to the client's list; 501 came with the
    // defaults and was not. The addition stays although the purchase was cancelled.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ActiveID, Active FROM Actives")), QStringList{"502|Diquat"});
    // The purchase was cancelled: its actives went with it.
    EXPECT_EQ(QueryRows(actives), QStringList());
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM Inventory")), QStringList{"0"});
}

// A new storage location from the dialog: a name with both quote kinds and SQL's own characters is stored and chosen
// as typed; one differing from an existing store only in letter case is refused.
TEST_F(InvMaintFormTest, ANewLocationIsStoredAsTypedAndACaseOnlyDuplicateRefused)
{
    TScriptedShell shell;
    // The leading blank is the one thing that is not kept: the name is expected trimmed both in
    // the list and in the table.
    const QString hostile = QStringLiteral(" O'Neil \"B\" %_*[;");
    QStringList typed{hostile, QStringLiteral("SHED A")};
    QStringList asked;
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        // A failed cast means that this is the prompt for the name, opened by a click on the
        // form's own button while the form is being answered.
        auto *form = qobject_cast<TInventoryMaintenanceForm *>(Dialog);
        if (!form) {
            // The dialog says what it asks for: a heading and a prompt beside the box.
            asked << Dialog->windowTitle() + u'|' + Dialog->findChild<TovPanel *>(QStringLiteral("lbPrompt"))->Caption() +
                         u'|' + Dialog->findChild<QLabel *>(QStringLiteral("lblEditPrompt"))->text();
            // Each prompt takes the next name, so the list needs one for every prompt that
            // appears.
            Dialog->findChild<QLineEdit *>()->setText(typed.takeFirst());
            return 1;
        }
        form->cbKind->setCurrentText(QStringLiteral("Sundry Item"));
        form->cbItem->setCurrentText(QStringLiteral("Baling Twine"));
        form->btnNewLocation->click();
        EXPECT_EQ(form->cbLocation->currentText(), hostile.trimmed());
        // "SHED A" meets the existing "Shed A" and is refused, and the location chosen before
        // stays selected.
        form->btnNewLocation->click();
        EXPECT_EQ(form->cbLocation->currentText(), hostile.trimmed());
        form->btOK()->click();
        return form->result();
    });
    ASSERT_TRUE(InvMaintForm::AddPurchase(2, 1));
    // Read through the LocID of the purchase, so it shows both that the store was created and that
    // the purchase points to it.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT HarDsLst.Destination, HarDsLst.InventoryStore, HarDsLst.OnFarm FROM "
                                       "Inventory INNER JOIN HarDsLst ON Inventory.LocID = HarDsLst.HarvDestID")),
              QStringList{hostile.trimmed() + QStringLiteral("|True|False")});
    ASSERT_EQ(shell.Messages.size(), 1);
    EXPECT_EQ(shell.Messages[0].Text, QStringLiteral("Delivery Destination \"SHED A\" already exists\n\nPlease try again."));
    // Two clicks gave two prompts: after the refusal the name is not asked for again by itself.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], QStringLiteral("New Inventory Location|Please enter the name of the new Inventory Location|Name"));
}

// Items and batch numbers users name with quotes, wildcards, a separator, a leading blank or letters beyond ASCII:
// the item is found in the list by its name, the purchase stores the batch as typed, and the stock of exactly that
// batch is found again.
TEST_F(InvMaintFormTest, HostileItemAndBatchNamesAreStoredAndFoundAgain)
{
    TScriptedShell shell;
    // With batch numbers mandatory, also for sundries, a batch lost on its way from the box to the
    // row could not pass as one left empty. The guard frees the rules, which are shared by the
    // process.
    BatchNoTracking::CreateInventoryBatchNoTracking(false)->Mandatory = true;
    BatchNoTracking::InventoryBatchNoTracking()->Sundries.Mandatory = true;
    const auto rules = qScopeGuard([] { BatchNoTracking::FreeInventoryBatchNoTracking(); });
    const QStringList names{QStringLiteral("O'Neil's \"twine\""), QStringLiteral("50% wire"),
                            QStringLiteral("net_2"),     QStringLiteral("*clips*"),
                            QStringLiteral("[ties]"),    QStringLiteral("tags; DELETE FROM Inventory"),
                            QStringLiteral(" leading"),  QStringLiteral("Ölçü fût")};
    int id = 9600;
    for (const QString &name : names) {
        ++id;
        // The names are bound as parameters because several would break or change the statement if
        // they were put into its text.
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, PurchUnits, "
                                            "Cost, CurrentlyInUse, TheDate) VALUES (:ClientID, :ConID, :Name, 4, "
                                            "9101, 1, -1, 40000)"),
                             {{QStringLiteral("ClientID"), AppContext::CurrentClientID},
                              {QStringLiteral("ConID"), id},
                              {QStringLiteral("Name"), name}});
    }
    // Counting starts again at 9600, so the second loop meets each name with the number it was
    // stored under, 9601 for the first.
    id = 9600;
    for (const QString &name : names) {
        ++id;
        const std::string at = name.toStdString();
        Answer([&](TInventoryMaintenanceForm &F) {
            F.cbKind->setCurrentText(QStringLiteral("Sundry Item"));
            F.cbItem->setCurrentText(name);
            // Shows that the choice took hold; a name missing from the list would leave another
            // text, and the purchase would be for the wrong item.
            EXPECT_EQ(F.cbItem->currentText(), name) << at;
            F.edQuantity->setText(QStringLiteral("3"));
            F.edBatchNo->setText(name);
            F.cbLocation->setCurrentText(QStringLiteral("Shed A"));
        });
        ASSERT_TRUE(InvMaintForm::AddPurchase(4, 1)) << at;
        // No package is chosen, so the quantity is stored as typed, 3 and not a multiple.
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT BatchNo, Quantity FROM Inventory WHERE ConID = %1").arg(id)),
                  QStringList{name + QStringLiteral("|3")})
            << at;
        EXPECT_DOUBLE_EQ(InvStock::CalculateStockOnHand(InvStock::soBatch, AppContext::CurrentClientID, id, 0, 80000,
                                                        name, InvStock::ikSundry),
                         3)
            << at;
        // The counterpart: "50% WIREx" differs from the stored batch by more than letter case and
        // must find nothing, so the text is neither matched as a pattern nor by its beginning.
        EXPECT_DOUBLE_EQ(InvStock::CalculateStockOnHand(InvStock::soBatch, AppContext::CurrentClientID, id, 0, 80000,
                                                        name.toUpper() + QStringLiteral("x"), InvStock::ikSundry),
                         0)
            << at;
    }
    // One purchase for each name, which also shows that the name containing a DELETE was stored as
    // text and never run.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM Inventory")), QStringList{QString::number(names.size())});
    EXPECT_TRUE(shell.Traps.isEmpty()) << shell.TrapTexts().join(u'\n').toStdString();
}

// Transfers posted by a child process killed at moments spread over its run: reopened, every transfer has both its
// halves or neither (the zero copies a dialog posts while open aside).
TEST_F(InvMaintFormTest, TransfersKilledAnywhereHaveBothHalvesOrNeither)
{
    // Only the row is wanted here. The returned query is dropped at once, and each child opens its
    // own.
    Purchase();
    constexpr int Transfers = 20;
    // Runs in the child process, so it opens its own source and installs its own runner. It throws
    // when a transfer is not posted, so that a run which fell short does not look complete.
    const auto post = [] {
        std::unique_ptr<TovQuery> source =
            dbUtil::OpenQuery(QStringLiteral("SELECT * FROM InventoryRecords WHERE InventoryID = 7001"));
        KeyForms::SetModalRunner([](QDialog *Dialog) {
            auto &F = *qobject_cast<TInventoryMaintenanceForm *>(Dialog);
            F.edQuantity->setText(QStringLiteral("1"));
            F.cbLocation->setCurrentText(QStringLiteral("Shed B"));
            F.btOK()->click();
            return F.result();
        });
        for (int i = 0; i < Transfers; ++i)
            if (!InvMaintForm::AddTransfer(source.get(), 4, 1))
                throw Exception(QStringLiteral("a transfer was not posted"));
    };
    // Packs two results into one number: the merge numbers whose rows are not exactly two adding
    // up to zero, times 100000, plus the count of transfer rows. 20 whole transfers give 40; with
    // one receiving half missing it would be 100000 + 39.
    const char *unpaired = "SELECT (SELECT COUNT(*) FROM (SELECT MergeJobNo FROM Inventory WHERE TransactionType = 'T' "
                           "AND Quantity <> 0 GROUP BY MergeJobNo HAVING COUNT(*) <> 2 OR SUM(Quantity) <> 0)) * 100000 "
                           "+ (SELECT COUNT(*) FROM Inventory WHERE TransactionType = 'T' AND Quantity <> 0)";
    // Clears the transfers after each reading, so every run starts with the purchase alone.
    const char *clear = "DELETE FROM Inventory WHERE TransactionType = 'T'";
    // The connections of this process are closed before a child works on the same file.
    dbUtil::CloseAllDatabases();
    QElapsedTimer clock;
    clock.start();
    // A first run is left to finish, both to measure its length and to show that all 20 transfers
    // arrive when nothing interferes. The measured time includes starting the child.
    ASSERT_TRUE(KilledChild::RunKilledAfter(0, post));
    const long span = long(clock.nsecsElapsed() / 1000);
    ASSERT_EQ(KilledChild::Read(ClientFile(), unpaired, clear), 2 * Transfers);
    constexpr int Runs = 8;
    int killed = 0;
    for (int run = 1; run <= Runs; ++run) {
        // The moments divide the measured time into ninths: with a span of 900000 microseconds the
        // first kill comes at 100000 and the last at 800000, so none falls at the very start or
        // end. A run that finishes before its moment is not counted as killed.
        killed += KilledChild::RunKilledAfter(span * run / (Runs + 1), post) ? 0 : 1;
        const long long found = KilledChild::Read(ClientFile(), unpaired, clear);
        // Below 100000 the first part of the number is zero, so no merge number was left with half
        // a transfer.
        EXPECT_LT(found, 100000) << "run " << run << ": a transfer with one half";
        EXPECT_EQ(found % 2, 0) << "run " << run;
    }
    // If every run had finished in time, the checks above would have passed without testing
    // anything.
    EXPECT_GT(killed, 0) << "no run was cut short";
}

TEST_F(InvMaintFormTest, TheSeedBatchProposal)
{
    // Both parts are joined by " - " only when both hold something, and blanks count as nothing.
    // In the last case the certification has 36 characters and is cut to 25 while the generation
    // stays whole, 25 + 3 + 2 = 30 in all.
    const struct {
        const char *Certification, *Generation, *Proposal;
    } cases[] = {{"ABC123", "2", "ABC123 - 2"}, {"CERT-9", "", "CERT-9"}, {"", "3", "3"}, {" ", " ", ""},
                 {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "12", "ABCDEFGHIJKLMNOPQRSTUVWXY - 12"}};
    for (const auto &c : cases)
        EXPECT_EQ(InvMaintForm::ProposeSeedBatchNumber(QLatin1String(c.Certification), QLatin1String(c.Generation)),
                  QLatin1String(c.Proposal))
            << c.Certification;
}

} // namespace
