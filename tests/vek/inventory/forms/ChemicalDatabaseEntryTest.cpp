// The entry dialog with the chemical database (a fixture made from its schema file): the product list of the
// item's actives, a product's brand as the manufacturer (imported as a contact only when the database lists it as
// a company), the product's constituents as the purchase's actives, the database button picking a product, the
// actives dialog's "View"; with the database unavailable the product controls stay hidden.
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/ScriptedShell.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/kestrabase/KestrabaseGlobal.h"
#include "lib/kestrabase/dbKestrabase.h"
#include "lib/ovcont/RightEdit.h"
#include "lib/ovdata/ovData.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "vek/base/Registry.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Context.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/inventory/forms/InvMaintForm.h"
#include "vek/inventory/forms/inv_ActivesForm.h"
#include "vek/lists/ConsumableDialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// A brand with both quote kinds and the pattern characters, listed as a company.
const QString HostileBrand = QStringLiteral("O'Brien \"Agri\" %_*[;");

// Seeds one herbicide, item 9202, for the current client and a small chemical database beside it.
// The tests drive the modal dialogs through a runner function instead of a user, so the checks on
// a form run inside that runner, while the checks on stored rows follow once the call that opened
// the dialog has returned.
class ChemicalDatabaseEntryTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        const QString client = QString::number(AppContext::CurrentClientID);
        ExecValues(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale) VALUES (9101, 'L', "
                                  "'Litre', 'L', 1), (9102, 'mL', 'MilliLitre', 'L', 0.001)"));
        ExecValues(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ChemType, PurchUnits, "
                                  "Cost, CurrentlyInUse, TheDate) VALUES (%1, 9202, 'Glyphosate 450', 2, 'H', 9101, "
                                  "8, -1, 40000)")
                       .arg(client));
        // Gives the item its default active: number 11 at 450 of unit 9102 per unit 9101. A new
        // purchase starts with this row, and its name, Glyphosate, decides which products the
        // combo offers.
        ExecValues(QStringLiteral("INSERT INTO ConsumablesActiveIngredients (ConID, ActiveID, Quantity, "
                                  "NumeratorUnitID, DenominatorUnitID) VALUES (9202, 11, 450, 9102, 9101)"));
        ExecValues(QStringLiteral("INSERT INTO Actives (ActiveID, Active) VALUES (11, 'Glyphosate')"));
        // Diquat goes only into VEKCBLocal, not into the client's Actives above, yet the first
        // test expects a row for active 12. Dropping it here would lose that row, just as
        // Unobtainium, which is inserted in neither place, yields none.
        for (const char *sql : {"INSERT INTO Actives (ActiveID, Active) VALUES (11, 'Glyphosate')",
                                "INSERT INTO Actives (ActiveID, Active) VALUES (12, 'Diquat')"})
            ExecValues(QLatin1String(sql), QStringLiteral("VEKCBLocal"));
        SchemaFixture::CreateDatabase(QStringLiteral("Kestrabase"), Dir() + QStringLiteral("/kestrabase.db"));
        // The alias has to exist before the loop below, which runs its inserts through that name.
        ovData::ovSession()->AddStandardAlias(KestrabaseGlobal::kKestrabaseAlias,
                                              Dir() + QStringLiteral("/kestrabase.db"));
        // The products differ so that each tests one rule: Vinekill and Weedaway hold Glyphosate
        // and are registered, Fungo is registered but holds another active, and Oldkill holds
        // Glyphosate but is not registered. The doubled quote is SQL escaping; the stored brand
        // equals HostileBrand, which the tests compare against.
        const QString products = QStringLiteral(
            "INSERT INTO Kestrabase_PRODUCT (CompanyCode, PRODUCT, BRAND, REGISTERED, NRACODE) VALUES "
            "('InfoPest', 'Vinekill 200', 'O''Brien \"Agri\" %_*[;', True, '5123'), "
            "('InfoPest', 'Weedaway', 'NoCo', True, '7000'), ('InfoPest', 'Fungo', 'NoCo', True, '8000'), "
            "('InfoPest', 'Oldkill', 'NoCo', False, '9000')");
        // Vinekill's constituents: a unit the client lacks, and an active missing from the master list.
        const QString constituents = QStringLiteral(
            "INSERT INTO Kestrabase_CONSTIT (CompanyCode, PRODUCT, NRACODE, CONSTITUEN, Amount, NumeratorUnitID, "
            "DenominatorUnitID, Sequence) VALUES ('InfoPest', 'Vinekill 200', '5123', 'Glyphosate', 200, 9102, 77, "
            "1), ('InfoPest', 'Vinekill 200', '5123', 'Unobtainium', 1, 9102, 9101, 2), ('InfoPest', 'Vinekill "
            "200', '5123', 'Diquat', 50, 9102, 9101, 3), ('InfoPest', 'Weedaway', '7000', 'Glyphosate', 360, 9102, "
            "9101, 1), ('InfoPest', 'Fungo', '8000', 'Mancozeb', 750, 9102, 9101, 1), ('InfoPest', 'Oldkill', "
            "'9000', 'Glyphosate', 1, 9102, 9101, 1)");
        // NoCo is deliberately absent here, so picking Weedaway gives a manufacturer text for
        // which no contact is created.
        const QString company = QStringLiteral(
            "INSERT INTO Kestrabase_COMPANY (CompanyCode, BRAND, COMP_NAME) VALUES ('InfoPest', 'O''Brien \"Agri\" "
            "%_*[;', 'Obrien Agri')");
        // The database's units, which stand for the client's by their texts; unit 77 is none of them.
        const QString units = QStringLiteral(
            "INSERT INTO Kestrabase_Units (UnitID, Unit, LongUnit) VALUES (9101, 'L', 'Litre'), (9102, 'mL', 'mL')");
        for (const QString &sql : {products, constituents, company, units})
            ExecValues(sql, KestrabaseGlobal::kKestrabaseAlias);
        Options.ChemicalDatabaseInUse = true;
        // The lambda returns a copy of the member at the time of the call, so a test can change
        // Options after SetUp and the next dialog sees the new value. It captures this and must
        // therefore be cleared before the fixture is destroyed.
        Registry::Entry<ConsumableDialogs::TOptionsSource>() = [this] { return Options; };
    }
    void TearDown() override
    {
        // The runner and the database dialog hook capture locals of the test body by reference.
        // Both are dropped here, since those locals are already gone by the time TearDown runs.
        KeyForms::SetModalRunner(nullptr);
        KestrabaseGlobal::SetKestrabaseDialog(nullptr);
        Registry::Entry<ConsumableDialogs::TOptionsSource>() = nullptr;
        // The data module goes first, while both aliases removed below are still registered. The
        // second of them has the module's own alias name and is not the one added in SetUp.
        DestroyKestrabaseDataModule();
        KestrabaseGlobal::ResetState();
        CompanySettings::ResetCompanySettingsState();
        ovData::ovSession()->DeleteAlias(KestrabaseGlobal::kKestrabaseAlias);
        ovData::ovSession()->DeleteAlias(TKestrabaseDataModule::AliasName());
        TVekDataFixture::TearDown();
    }
    // Runs Fill on the shown entry dialog, then presses OK.
    static void Answer(std::function<void(TInventoryMaintenanceForm &)> Fill)
    {
        // Captures Fill by value because the runner is called later, from AddPurchase, after
        // Answer has returned. The dialog has to be an entry form: the cast result is dereferenced
        // unchecked.
        KeyForms::SetModalRunner([=](QDialog *Dialog) {
            auto &form = *qobject_cast<TInventoryMaintenanceForm *>(Dialog);
            Fill(form);
            // Clearing the result first means that a 1 read after the click can only come from the
            // OK button. If the form refuses to close, the runner returns 2, the same answer as a
            // cancel, and AddPurchase does not report success.
            form.setResult(0);
            form.btOK()->click();
            return form.result() == 1 ? 1 : 2;
        });
    }
    static QStringList Texts(const QComboBox *Combo)
    {
        QStringList texts;
        for (int i = 0; i < Combo->count(); ++i)
            texts << Combo->itemText(i);
        // Sorting makes the comparison independent of the combo's own order. Duplicates are kept,
        // which the list for an unknown code relies on.
        texts.sort();
        return texts;
    }
    static void Choose(TInventoryMaintenanceForm &F)
    {
        // The kind is set before the item. On a combo that is not editable, setCurrentText does
        // nothing when no entry matches, so an item that is not yet listed would simply stay
        // unselected.
        F.cbKind->setCurrentText(QStringLiteral("Chemical"));
        F.cbItem->setCurrentText(QStringLiteral("Glyphosate 450"));
    }
    ConsumableDialogs::TDialogOptions Options;
    // QueryRows joins the columns with bars and shows NULL as a dash: "11|450|9102|9101|-" is
    // active 11, quantity 450, the two units and no URI.
    const QString Actives = QStringLiteral("SELECT a.ActiveID, a.Quantity, a.NumeratorUnitID, a.DenominatorUnitID, "
                                           "a.URI FROM InvActiveIngredients a ORDER BY a.ActiveID");
};

TEST_F(ChemicalDatabaseEntryTest, AProductsBrandBecomesTheManufacturerAndItsConstituentsTheActives)
{
    TScriptedShell shell;
    QStringList products, defaults;
    Answer([&](TInventoryMaintenanceForm &F) {
        EXPECT_EQ(F.lbItem->text(), QStringLiteral("On Farm Chemical Name"));
        Choose(F);
        // The registered products holding the item's default active, once per matching constituent.
        products = Texts(F.cbProduct);
        // isVisibleTo asks whether the control would show if the form did, so the answer does not
        // depend on the window really being on screen.
        EXPECT_TRUE(F.cbProduct->isVisibleTo(&F) && F.cbProduct->isEnabled() && F.btnChemicalDatabase->isEnabled());
        // Without a product: the consumable's defaults.
        defaults = QueryRows(Actives);
        // findText returns -1 when the text is missing, which would clear the selection and make
        // the manufacturer check below fail.
        F.cbProduct->setCurrentIndex(F.cbProduct->findText(QStringLiteral("Vinekill 200 (%1)").arg(HostileBrand)));
        EXPECT_EQ(F.cbManufacturer->currentText(), HostileBrand);
        SaveShot(&F, QStringLiteral("inventory-chemical-database.png"));
    });
    ASSERT_TRUE(InvMaintForm::AddPurchase(2, 1));
    EXPECT_EQ(products, (QStringList{QStringLiteral("Vinekill 200 (%1)").arg(HostileBrand),
                                     QStringLiteral("Weedaway (NoCo)")}));
    EXPECT_EQ(defaults, QStringList{QStringLiteral("11|450|9102|9101|-")});
    // Unobtainium has no master entry; the unit 77 is not the client's.
    EXPECT_EQ(QueryRows(Actives), (QStringList{QStringLiteral("11|200|9102|-|-"), QStringLiteral("12|50|9102|9101|-")}));
    // The inner join returns a row only if ManufacturerID points to a contact, so this proves both
    // the import and the link. The last column is a comparison, -1 for true, showing that the
    // actives were stored under this purchase's InventoryID.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT i.NRACode, c.Supplier, i.InventoryID = (SELECT MIN(InventoryID) FROM "
                                       "InvActiveIngredients) FROM Inventory i INNER JOIN ContactsBrowse c ON "
                                       "c.SupplierID = i.ManufacturerID")),
              QStringList{QStringLiteral("5123|%1|-1").arg(HostileBrand)});
    // Edited again, the purchase shows its product.
    QString shown;
    // Replaces the runner set by Answer. It only reads the combo and cancels with 2, which is why
    // the edit below returns false.
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        shown = qobject_cast<TInventoryMaintenanceForm *>(Dialog)->cbProduct->currentText();
        return 2;
    });
    std::unique_ptr<TovQuery> source = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM InventoryRecords"));
    EXPECT_FALSE(InvMaintForm::EditPurchaseOrAdjustment(source.get(), 2, 1));
    EXPECT_EQ(shown, QStringLiteral("Vinekill 200 (%1)").arg(HostileBrand));
    EXPECT_TRUE(shell.Traps.isEmpty()) << shell.TrapTexts().join(u'\n').toStdString();
}

TEST_F(ChemicalDatabaseEntryTest, TheDatabaseButtonPicksAProductAndABrandThatIsNoCompanyIsSavedEmpty)
{
    TScriptedShell shell;
    QList<TKestrabaseDlgRequest> requests;
    // Stands in for the database dialog: it leaves the chosen code where the form looks for it and
    // reports a selection. The code must be set before returning, and 7000 is Weedaway.
    KestrabaseGlobal::SetKestrabaseDialog([&](const TKestrabaseDlgRequest &Request) {
        requests << Request;
        Kestrabase_SetLastSelectedNRACode(QStringLiteral("7000"));
        return int(cdrtItemSelected);
    });
    QStringList unknownCode;
    Answer([&](TInventoryMaintenanceForm &F) {
        Choose(F);
        // A code that matches nothing lists every registered product; a hostile code is only a value.
        F.FillProductCombo(QStringLiteral("x'\"%;"));
        unknownCode = Texts(F.cbProduct);
        F.FillProductCombo(QString());
        F.btnChemicalDatabase->click();
        EXPECT_EQ(F.cbProduct->currentText(), QStringLiteral("Weedaway (NoCo)"));
        EXPECT_EQ(F.cbManufacturer->currentText(), QStringLiteral("NoCo"));
    });
    ASSERT_TRUE(InvMaintForm::AddPurchase(2, 1));
    // Vinekill appears three times because it has three constituents. Fungo is listed although it
    // lacks the item's active, while the unregistered Oldkill stays out.
    EXPECT_EQ(unknownCode, (QStringList{QStringLiteral("Fungo (NoCo)"), QStringLiteral("Vinekill 200 (%1)").arg(HostileBrand),
                                        QStringLiteral("Vinekill 200 (%1)").arg(HostileBrand),
                                        QStringLiteral("Vinekill 200 (%1)").arg(HostileBrand),
                                        QStringLiteral("Weedaway (NoCo)")}));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].Caption, QStringLiteral("Chemical Database"));
    EXPECT_EQ(requests[0].Mode, KestrabaseGlobal::kdmSelectProduct | KestrabaseGlobal::kdmSelectProperties);
    // NoCo is not a company of the database: no contact, the manufacturer empty.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT NRACode, ManufacturerID FROM Inventory")),
              QStringList{QStringLiteral("7000|-")});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM ContactsBrowse WHERE Supplier = 'NoCo'")),
              QStringList{QStringLiteral("0")});
    // Weedaway's 360 has replaced the item's default 450.
    EXPECT_EQ(QueryRows(Actives), QStringList{QStringLiteral("11|360|9102|9101|-")});
    EXPECT_TRUE(shell.Traps.isEmpty()) << shell.TrapTexts().join(u'\n').toStdString();
}

TEST_F(ChemicalDatabaseEntryTest, TheActivesDialogViewsTheDatabaseAndEverythingHidesWithoutIt)
{
    TScriptedShell shell;
    QList<TKestrabaseDlgRequest> requests;
    KestrabaseGlobal::SetKestrabaseDialog([&](const TKestrabaseDlgRequest &Request) {
        requests << Request;
        return int(cdrtOkay);
    });
    for (const bool available : {true, false}) {
        Options.ChemicalDatabaseInUse = available;
        // viewShown starts as the opposite of what is expected, so the check also fails if the
        // actives dialog never opens.
        bool productShown = true, viewShown = !available;
        KeyForms::SetModalRunner([&](QDialog *Dialog) {
            // One runner serves both dialogs: pressing btnActives below opens the actives dialog
            // inside the entry dialog's run and enters this lambda again. This test must come
            // first, since the code after it assumes an entry form.
            if (auto *actives = qobject_cast<TinvActives *>(Dialog)) {
                viewShown = actives->btnView->isVisibleTo(actives);
                if (available)
                    actives->btnView->click();
                return 1;
            }
            auto &F = *qobject_cast<TInventoryMaintenanceForm *>(Dialog);
            Choose(F);
            // Joined with "or" so that, with the database unavailable, a single control left
            // visible fails the test.
            productShown = F.cbProduct->isVisibleTo(&F) || F.btnChemicalDatabase->isVisibleTo(&F) ||
                           F.lbProduct->isVisibleTo(&F);
            F.cbProduct->setCurrentIndex(F.cbProduct->findText(QStringLiteral("Weedaway (NoCo)")));
            F.btnActives->click();
            return 2;
        });
        EXPECT_FALSE(InvMaintForm::AddPurchase(2, 1));
        EXPECT_EQ(productShown, available);
        EXPECT_EQ(viewShown, available);
    }
    // The list spans both passes, so one request means that the pass without the database opened
    // nothing.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].Caption, QStringLiteral("Chemical Database"));
    EXPECT_EQ(requests[0].Active, QStringLiteral("Glyphosate"));
    EXPECT_EQ(requests[0].Code, QStringLiteral("7000"));
    // Cancelled purchases keep no actives.
    EXPECT_EQ(QueryRows(Actives), QStringList());
    EXPECT_TRUE(shell.Traps.isEmpty()) << shell.TrapTexts().join(u'\n').toStdString();
}

} // namespace
