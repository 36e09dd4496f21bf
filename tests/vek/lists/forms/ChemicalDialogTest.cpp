// The chemical product dialog: the products offered from each source, the details a product brings, the checks
// of OK, the unit change, and the chemical with its actives and manufacturer saved all or nothing.
#include "tests/vek/lists/forms/ConsumableDialogsFixture.h"
#include "tests/vek/lists/ListsTestSupport.h"
#include "vek/db/widgets/ListMappedCombo.h"
#include "vek/lists/forms/ListsSetupCommands.h"
#include "vek/lists/forms/fmChemicals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

using namespace fmChemicals;

namespace {

// Runs the chemical dialog against up to three databases: the client's own tables, the master
// lists in VEKCBLocal and, where a test asks for it, the chemical database. A test hands Answer a
// script, then calls AddChemical or EditChemical, which opens the dialog and runs that script;
// locals captured by reference bring back what the dialog showed. The stored rows, messages and
// traps are checked afterwards. Anything a script needs, such as queued message answers or changed
// rows, must be in place before the dialog reaches it.
class ChemicalDialog : public ConsumableDialogsFixture {
protected:
    void SetUp() override
    {
        ConsumableDialogsFixture::SetUp();
        // Roundup is the one chemical. Urea and Twine have other types and serve as names already
        // taken; the three rows are the baseline for the later counts.
        for (const char *sql : {
                 "INSERT INTO Consumables (ConID, Consumable, Type, ChemType, PurchUnits, ApplUnits, ShortName) "
                 "VALUES (3001, 'Roundup', 2, 'H', 6, 6, 'ROUNDU')",
                 "INSERT INTO Consumables (ConID, Consumable, Type, PurchUnits, ApplUnits) VALUES (3002, 'Urea', 1, 3, "
                 "2)",
                 "INSERT INTO Consumables (ConID, Consumable, Type, SundUnitId) VALUES (3003, 'Twine', 4, 16)",
             })
            Exec(QLatin1String(sql));
        // Spray Seed has an empty code here and a filled one in Herbicides, while its groups
        // differ between the two tables, which shows which source wins for each detail. Label
        // Product is set apart by its CorvalumeID.
        for (const char *sql : {
                 "INSERT INTO Chemicals (ChemicalName, ChemicalType, CA_Code, Group1, Group2, WHP, REI) VALUES "
                 "('Roundup', 'H', 'H1', 'M', NULL, 7, 0)",
                 "INSERT INTO Chemicals (ChemicalName, ChemicalType, CA_Code, Group1, Group2, WHP, REI) VALUES "
                 "('Spray Seed', 'H', '', 'l', 'Group D', 1, 12)",
                 "INSERT INTO Chemicals (ChemicalName, ChemicalType, CA_Code, WHP) VALUES "
                 "('An Extremely Long Herbicide Name That Runs Well Past Fifty Characters', 'H', 'H9', 0)",
                 "INSERT INTO Chemicals (ChemicalName, ChemicalType, CA_Code, WHP) VALUES ('Mancozeb', 'F', 'F1', 14)",
                 "INSERT INTO Chemicals (ChemicalName, ChemicalType, CorvalumeID) VALUES ('Label Product', 'H', 77)",
                 "INSERT INTO Herbicides (Herbicide_name, CA_Code, Group1, Group2) VALUES ('Spray Seed', 'HX2', 'Z', "
                 "'Y')",
             })
            Exec(QLatin1String(sql), QStringLiteral("VEKCBLocal"));
    }

    // Left out of SetUp because it changes where products come from. Call it before the dialog is
    // opened or the form is made.
    void SeedChemicalDatabase()
    {
        // The rows carry deliberate flaws: a constituent repeated in capitals with another amount,
        // one that no list of actives knows, a post code with a trailing blank and a contact name
        // with two blanks.
        for (const char *sql : {
                 // A registered product of each provider: the registered products are a view of these rows.
                 "INSERT INTO Kestrabase_PRODUCT (CompanyCode, PRODUCT, CHEMTYPE, CHEMGROUP1, CHEMGROUP2, UNITID, "
                 "INDUSTRYTYPE, REGISTERED, NRACODE, BRAND, WHPWINE, WHPTABLE) VALUES ('InfoPest', 'Vinekill 200', "
                 "'H', 'b', 'Group C', 4, 'V', True, '5123', 'AGCO', 14, 21)",
                 "INSERT INTO Kestrabase_PRODUCT (CompanyCode, PRODUCT, CHEMTYPE, REGISTERED, NRACODE) VALUES "
                 "('InfoPest', 'Mildew Stop', 'F', True, '6000')",
                 "INSERT INTO Kestrabase_CONSTIT (CompanyCode, PRODUCT, CONSTITUEN, Amount, DenominatorUnitID, "
                 "NumeratorUnitID) VALUES ('InfoPest', 'Vinekill 200', 'Glyphosate', 200, 6, 1)",
                 "INSERT INTO Kestrabase_CONSTIT (CompanyCode, PRODUCT, CONSTITUEN, Amount, DenominatorUnitID, "
                 "NumeratorUnitID) VALUES ('InfoPest', 'Vinekill 200', 'GLYPHOSATE', 999, 6, 1)",
                 "INSERT INTO Kestrabase_CONSTIT (CompanyCode, PRODUCT, CONSTITUEN, Amount, DenominatorUnitID, "
                 "NumeratorUnitID) VALUES ('InfoPest', 'Vinekill 200', 'Unobtainium', 1, 6, 1)",
                 "INSERT INTO Kestrabase_CONSTIT (CompanyCode, PRODUCT, CONSTITUEN, Amount, DenominatorUnitID, "
                 "NumeratorUnitID) VALUES ('InfoPest', 'Vinekill 200', 'Diquat', 50, 6, 1)",
                 "INSERT INTO Kestrabase_COMPANY (BRAND, COMP_NAME, ADDRESS, CITY, STATE, CODE, PHONE, Contact) VALUES "
                 "('AGCO', 'Agco Chemicals', '1 Main St', 'Toowoomba', 'QLD', '4350 ', '07 1234', 'Jane  Citizen')",
             })
            Exec(QLatin1String(sql), KestrabaseGlobal::kKestrabaseAlias);
        for (const char *sql : {"INSERT INTO Actives (ActiveID, Active) VALUES (11, 'glyphosate')",
                                "INSERT INTO Actives (ActiveID, Active) VALUES (12, 'Diquat')"})
            Exec(QLatin1String(sql), QStringLiteral("VEKCBLocal"));
        // With this on, the herbicides offered are the chemical database's: Vinekill 200 alone,
        // and none of the master list's.
        Options.ChemicalDatabaseInUse = true;
    }

    // Looks the type up by the letter kept as item data, so it does not depend on the text shown.
    static void Choose(TfrmChemicals *Form, const QString &Letter)
    {
        Form->cbChemType()->setCurrentIndex(Form->cbChemType()->findData(Letter));
    }
    // Goes through the combo's line edit because a name need not be among the offered ones.
    static void TypeName(TfrmChemicals *Form, const QString &Name) { Type(Form->cbName()->lineEdit(), Name); }
};

// Changing the type refills the offered names. The long herbicide name is cut to its first 50
// characters, ending in "Well Pa". OK is never pressed, so AddChemical returns false and the
// consumables stay at three.
TEST_F(ChemicalDialog, ProductsOfferedFromTheMasterListLeaveOutExistingNamesAndCutLongOnes)
{
    QStringList herbicides, fungicides;
    Answer<TfrmChemicals>([&](TfrmChemicals *form) {
        Choose(form, QStringLiteral("H"));
        herbicides = form->OfferedNames();
        Choose(form, QStringLiteral("F"));
        fungicides = form->OfferedNames();
    });
    auto query = Consumables();
    EXPECT_FALSE(AddChemical(query.get()));
    // Roundup is a chemical already; the label product belongs to label-product mode only.
    EXPECT_EQ(herbicides, QStringList({QStringLiteral("An Extremely Long Herbicide Name That Runs Well Pa"),
                                       QStringLiteral("Spray Seed")}));
    EXPECT_EQ(fungicides, QStringList({QStringLiteral("Mancozeb")}));
    EXPECT_EQ(Captions, QStringList({QStringLiteral("Add a Chemical")}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Consumables")), QStringLiteral("3"));
}

// Walks three products through the dialog: one found in both master tables, one in the first alone
// and one in neither.
TEST_F(ChemicalDialog, AddingAMasterProductCopiesItsDetailsAndTheTypeDefaultsToHerbicide)
{
    struct TCase {
        const char *letter; // "" leaves the type unchosen
        const char *name;
        const char *expected; // ChemType|CACode|ChemGroup|ChemScndGroup|ChemWithHold|ShortName
    };
    // A one-letter group "l" becomes "L Group", while the longer "Group D" is merely put in
    // capitals. The short name is the first six characters in capitals without a trailing blank:
    // "Spray Seed" gives "SPRAY", "My Own Brew" gives "MY OWN".
    const TCase cases[] = {
        // The register's row first; the per-type list fills only what it left empty.
        {"H", "Spray Seed", "H|HX2|L Group|GROUP D|1|SPRAY"},
        {"F", "Mancozeb", "F|F1|<null>|<null>|14|MANCOZ"},
        {"", "My Own Brew", "H|<null>|<null>|<null>|<null>|MY OWN"},
    };
    // New chemicals are numbered from 5000 in this fixture, so the counter finds the row of each
    // case as long as every add before it succeeded.
    int conID = 5000;
    for (const TCase &c : cases) {
        Answer<TfrmChemicals>([&](TfrmChemicals *form) {
            if (*c.letter)
                Choose(form, QLatin1String(c.letter));
            TypeName(form, QLatin1String(c.name));
            form->btOK()->click();
        });
        auto query = Consumables();
        // Stops the test on failure, since the IDs expected by later cases would no longer match;
        // the notes and traps are printed to show why.
        ASSERT_TRUE(AddChemical(query.get())) << c.name << Notes().join(QLatin1Char('\n')).toStdString()
                                              << Shell.TrapTexts().join(QLatin1Char('\n')).toStdString();
        // Nz keeps null apart from an empty string; joined with & alone, the two would look the
        // same.
        EXPECT_EQ(
            Scalar(QStringLiteral("SELECT ChemType & '|' & Nz(CACode, '<null>') & '|' & Nz(ChemGroup, '<null>') & "
                                  "'|' & Nz(ChemScndGroup, '<null>') & '|' & Nz(ChemWithHold, '<null>') & '|' & "
                                  "ShortName FROM Consumables WHERE ConID = %1")
                       .arg(conID)),
            QLatin1String(c.expected))
            << c.name;
        // Holds for all three cases, including the product typed by hand: both units are 6, and
        // CurrentlyInUse is True, read as -1.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Type & '|' & PurchUnits & '|' & ApplUnits & '|' & CurrentlyInUse FROM "
                                        "Consumables WHERE ConID = %1")
                             .arg(conID)),
                  QStringLiteral("2|6|6|-1"))
            << c.name;
        ++conID;
    }
    // Neither list is cleared in the loop, so this covers the three adds together.
    EXPECT_TRUE(Shell.Messages.isEmpty()) << Notes().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(QLatin1Char('\n')).toStdString();
}

// Runs adds and edits through the same name check, with Roundup as the chemical being edited.
TEST_F(ChemicalDialog, NameChecksRefuseTakenNamesOfAnyTypeAndKeepTheDialogOpen)
{
    struct TCase {
        bool adding;
        const char *name;
        const char *note; // empty: accepted
        // The name row 3001 must hold afterwards; null skips that check for the adds.
        const char *storedName;
    };
    // "urea" is reported as "Urea", so the match ignores case and the note quotes the stored
    // spelling. "ROUNDUP" is accepted because its only match is the record being edited. It must
    // stay last: it renames the row that the case before it expects to be "Roundup".
    const TCase cases[] = {
        {true, "  ", "\"Chemical\" must have a value\n\nPlease try again.", nullptr},
        {true, "urea", "Chemical \"Urea\" already exists\n\nPlease try again.", nullptr},
        {true, "Twine", "Chemical \"Twine\" already exists\n\nPlease try again.", nullptr},
        {false, "Twine", "Edited Chemical already exists\n\nPlease try again.", "Roundup"},
        {false, "ROUNDUP", "", "ROUNDUP"},
    };
    for (const TCase &c : cases) {
        Shell.Messages.clear();
        bool stayedOpen = false;
        QString nameAfterRefusal;
        Answer<TfrmChemicals>([&](TfrmChemicals *form) {
            TypeName(form, QLatin1String(c.name));
            form->btOK()->click();
            // A result of 0 after the click means OK did not close the dialog. It is read inside
            // the script, as the dialog is ended afterwards.
            stayedOpen = form->result() == 0;
            nameAfterRefusal = form->cbName()->currentText();
        });
        // Limited to Roundup so that an edit lands on that record.
        auto query = Consumables(QStringLiteral(" WHERE ConID = 3001"));
        const bool saved = c.adding ? AddChemical(query.get()) : EditChemical(query.get());
        const QString note = QLatin1String(c.note);
        EXPECT_EQ(saved, note.isEmpty()) << c.name;
        EXPECT_EQ(stayedOpen, !note.isEmpty()) << c.name;
        if (note.isEmpty()) {
            EXPECT_TRUE(Shell.Messages.isEmpty()) << Notes().join(QLatin1Char('\n')).toStdString();
        } else {
            ASSERT_EQ(Shell.Messages.size(), 1) << c.name;
            EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Chemicals"));
            EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Please Note"));
            EXPECT_EQ(Shell.Messages[0].Text, note);
        }
        if (c.storedName) {
            EXPECT_EQ(Scalar(QStringLiteral("SELECT Consumable FROM Consumables WHERE ConID = 3001")),
                      QLatin1String(c.storedName));
            // A refused edit puts the stored name back in the box: after "Twine" it shows
            // "Roundup" again.
            if (!note.isEmpty()) {
                EXPECT_EQ(nameAfterRefusal, QLatin1String(c.storedName)) << "set back on refusal";
            }
        }
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Consumables")), QStringLiteral("3"));
}

// Checks what the dialog shows, not what it stores: without OK, EditChemical returns false.
TEST_F(ChemicalDialog, ChangingTheMassPurchaseUnitToLiquidMovesTheApplicationUnit)
{
    QString applShown;
    Answer<TfrmChemicals>([&](TfrmChemicals *form) {
        form->cbPurchaseUnits()->SetValue(QStringLiteral("2"));
        form->cbPurchaseUnits()->SetValue(QStringLiteral("6"));
        applShown = form->cbApplUnits()->currentText();
    });
    // The script above has not run yet, so the dialog opens on this changed row. With both units
    // at 2, "Litres" in the application box proves that it moved; on the seeded 6 it would have
    // been there from the start.
    Exec(QStringLiteral("UPDATE Consumables SET PurchUnits = 2, ApplUnits = 2 WHERE ConID = 3001"));
    auto query = Consumables(QStringLiteral(" WHERE ConID = 3001"));
    EXPECT_FALSE(EditChemical(query.get()));
    EXPECT_EQ(applShown, QStringLiteral("Litres"));
}

// Covers a user who changes the purchase unit, presses OK and then answers No to recalculating the
// stock already bought.
TEST_F(ChemicalDialog, DecliningTheUnitBackCalculationRestoresTheUnitsAndKeepsTheDialogOpen)
{
    // A purchase of 20 gives the back-calculation something to convert.
    Exec(QStringLiteral("INSERT INTO Inventory (ConID, Quantity, InventoryID, Purchase, Cost) VALUES (3001, 20, 71, "
                        "True, 100)"));
    bool stayedOpen = false;
    QString purchaseShown;
    Answer<TfrmChemicals>([&](TfrmChemicals *form) {
        form->cbPurchaseUnits()->SetValue(QStringLiteral("5"));
        // Queued before the click, because OK asks the question while it runs.
        Shell.MessageAnswers = {VekMessage::mrNo};
        form->btOK()->click();
        stayedOpen = form->result() == 0;
        purchaseShown = form->cbPurchaseUnits()->currentText();
    });
    auto query = Consumables(QStringLiteral(" WHERE ConID = 3001"));
    EXPECT_FALSE(EditChemical(query.get()));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(purchaseShown, QStringLiteral("Litres"));
    // Nothing may be half done: the units stay at 6 and 6, and the purchase below keeps its
    // quantity of 20.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PurchUnits & '|' & ApplUnits FROM Consumables WHERE ConID = 3001")),
              QStringLiteral("6|6"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Quantity FROM Inventory WHERE InventoryID = 71")), QStringLiteral("20"));
}

// Follows one product from the chemical database through to the client's tables: the chemical, its
// actives and its maker.
TEST_F(ChemicalDialog, ChemicalDatabaseProductBringsNormalisedDetailsActivesAndItsManufacturer)
{
    SeedChemicalDatabase();
    QStringList offered;
    Answer<TfrmChemicals>([&](TfrmChemicals *form) {
        Choose(form, QStringLiteral("H"));
        offered = form->OfferedNames();
        TypeName(form, QStringLiteral("Vinekill 200"));
        form->btOK()->click();
    });
    auto query = Consumables();
    ASSERT_TRUE(AddChemical(query.get()));
    EXPECT_EQ(offered, QStringList({QStringLiteral("Vinekill 200")}));
    // "b" and "Group C" both end as a letter followed by "Group". The withholding period is the
    // table grape value 21, not the wine value 14, and the purchase unit is 6 although the product
    // row has 4.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ChemType & '|' & CACode & '|' & ChemGroup & '|' & ChemScndGroup & '|' & "
                                    "ChemWithHold & '|' & PurchUnits FROM Consumables WHERE ConID = 5000")),
              QStringLiteral("H|5123|B Group|C Group|21|6"));
    // Glyphosate once (its second spelling is a repeat), the unknown constituent left out.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) & '|' & Sum(Quantity) FROM ConsumablesActiveIngredients WHERE "
                                    "ConID = 5000")),
              QStringLiteral("2|250"));
    // The client's list had no such active. It takes the ID 11 from the master list but the
    // spelling of the constituent, "Glyphosate" rather than "glyphosate".
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Active FROM Actives WHERE ActiveID = 11")), QStringLiteral("Glyphosate"));
    // State and post code are joined by two blanks with the code's own trailing blank removed, and
    // the contact is split into first name and surname. Nz makes an unset Is_Client read as 0.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT Supplier & '|' & Postal_Address_Line3 & '|' & Contact_First_Name & '|' & "
                              "Contact_Surname & '|' & Is_Vendor & '|' & Is_Manufacturer & '|' & Nz(Is_Client, 0) FROM "
                              "InvSuppliers")),
        QStringLiteral("Agco Chemicals|QLD  4350|Jane|Citizen|-1|-1|0"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(QLatin1Char('\n')).toStdString();
}

// Forces an error late in the save: the chemical gets 5000, then the supplier asks for 5001 and
// collides. By then the chemical has been posted, so a clean result needs the whole save to be
// undone.
TEST_F(ChemicalDialog, AFailureAfterTheChemicalWasPostedLeavesNothingBehind)
{
    SeedChemicalDatabase();
    // The manufacturer's new contact would take the ID after the chemical's: one that is taken.
    Exec(QStringLiteral("INSERT INTO InvSuppliers (SupplierID, Supplier) VALUES (5001, 'Someone Else')"));
    // Must be queued before OK, since the trap is raised inside its handler.
    Shell.TrapAnswers = {5};
    bool closed = false;
    Answer<TfrmChemicals>([&](TfrmChemicals *form) {
        Choose(form, QStringLiteral("H"));
        TypeName(form, QStringLiteral("Vinekill 200"));
        form->btOK()->click();
        // Unlike a refused name, a failed save closes the dialog, with the result 2.
        closed = form->result() == 2;
    });
    auto query = Consumables();
    EXPECT_FALSE(AddChemical(query.get()));
    EXPECT_TRUE(closed);
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("TfrmChemicals.btOKClick()"));
    // Each table the save writes to is counted on its own. Actives is the client's list, empty
    // before the save; the master list is in another database.
    for (const char *sql :
         {"SELECT Count(*) FROM Consumables WHERE ConID = 5000", "SELECT Count(*) FROM ConsumablesActiveIngredients",
          "SELECT Count(*) FROM Actives", "SELECT Count(*) FROM InvSuppliers WHERE Supplier = 'Agco Chemicals'"})
        EXPECT_EQ(Scalar(QLatin1String(sql)), QStringLiteral("0")) << sql;
    // The caller's dataset no longer shows the chemical either.
    EXPECT_FALSE(query->Locate(QStringLiteral("Consumable"), QStringLiteral("Vinekill 200"), {}));
}

// Calls LoadProductDetails on a form that is never shown, to see the details before OK turns them
// into stored text.
TEST_F(ChemicalDialog, ProductDetailsOfTheChemicalDatabase)
{
    SeedChemicalDatabase();
    TfrmChemicals form(nullptr, true);
    TConsumableInfo info;
    info.ProductName = QStringLiteral("Vinekill 200");
    // Works as a filter as well as a detail: the product is looked up within this type.
    info.ChemType = QStringLiteral("H");
    form.LoadProductDetails(info);
    // The info holds bare letters: "b" as it was and "Group C" cut down to "C". GroupText later
    // adds the capitals and the word.
    EXPECT_EQ(info.Group1, QStringLiteral("b"));
    EXPECT_EQ(info.Group2, QStringLiteral("C"));
    EXPECT_EQ(info.RegistrationCode, QStringLiteral("5123"));
    EXPECT_EQ(info.WithholdingPeriod, 21);
    // The product row's unit of 4 is not passed on.
    EXPECT_EQ(info.Unit, 0);
    ASSERT_EQ(info.Actives.size(), 2u);
    // Diquat comes before Glyphosate although it was seeded last, so callers must not count on the
    // order of the rows.
    EXPECT_EQ(info.Actives[0].ActiveID, 12);
    EXPECT_EQ(info.Actives[1].ActiveID, 11);
    // Of the two spellings the first one's amount is kept; the 999 of the repeat is dropped, not
    // added.
    EXPECT_DOUBLE_EQ(info.Actives[1].Amount, 200);
    EXPECT_EQ(GroupText(info.Group1), QStringLiteral("B Group"));
    EXPECT_EQ(GroupText(info.Group2), QStringLiteral("C Group"));
    EXPECT_EQ(GroupText(QStringLiteral("group m")), QStringLiteral("GROUP M"));

    // A product of another type than the filter's is not found: the info keeps what it had.
    TConsumableInfo other;
    other.ProductName = QStringLiteral("Vinekill 200");
    other.ChemType = QStringLiteral("F");
    other.RegistrationCode = QStringLiteral("kept");
    form.LoadProductDetails(other);
    EXPECT_EQ(other.RegistrationCode, QStringLiteral("kept"));
    EXPECT_TRUE(other.Actives.empty());

    // Without the alias's file the module cannot be made: nothing changes and the user is told.
    ovData::ovSession()->DeleteAlias(KestrabaseGlobal::kKestrabaseAlias);
    // Keep this part at the end: once the alias is deleted, later loads in this test could not
    // reach the chemical database.
    TConsumableInfo missing;
    missing.ProductName = QStringLiteral("Vinekill 200");
    form.LoadProductDetails(missing);
    EXPECT_TRUE(missing.RegistrationCode.isEmpty());
    ASSERT_EQ(KestrabaseMessages().size(), 1);
    EXPECT_TRUE(KestrabaseMessages()[0].startsWith(QStringLiteral("Unable to create Chemical Database Data module...")));
}

// An active of the chemical database that the master list lacks joins the list and the chemical: with the ID the
// database's own master list gives it when that is free here, else the next one; the client's own actives' IDs count
// as taken. A constituent the database does not list as an active stays out.
TEST_F(ChemicalDialog, AnActiveOfTheChemicalDatabaseTheMasterListLacksJoinsIt)
{
    // The master list now holds 11 and 12, which decides the IDs given out below.
    SeedChemicalDatabase();
    // Paraquat asks for 11, which is taken, and Simazine for 40, which is free. The constituent is
    // spelled "paraquat" and still matches "Paraquat", so case is ignored. Unobtainium has no row
    // in Kestrabase_ACTIVE.
    for (const char *sql :
         {"INSERT INTO Kestrabase_PRODUCT (CompanyCode, PRODUCT, CHEMTYPE, REGISTERED, NRACODE) VALUES ('InfoPest', "
          "'Duo', 'H', True, '7100')",
          "INSERT INTO Kestrabase_CONSTIT (CompanyCode, PRODUCT, CONSTITUEN, Amount) VALUES ('InfoPest', 'Duo', "
          "'paraquat', 250)",
          "INSERT INTO Kestrabase_CONSTIT (CompanyCode, PRODUCT, CONSTITUEN, Amount) VALUES ('InfoPest', 'Duo', "
          "'Simazine', 500)",
          "INSERT INTO Kestrabase_CONSTIT (CompanyCode, PRODUCT, CONSTITUEN, Amount) VALUES ('InfoPest', 'Duo', "
          "'Unobtainium', 1)",
          "INSERT INTO Kestrabase_ACTIVE (CompanyCode, CONSTITUEN) VALUES ('InfoPest', 'Paraquat')",
          "INSERT INTO Kestrabase_ACTIVE (CompanyCode, CONSTITUEN) VALUES ('InfoPest', 'Simazine')",
          "INSERT INTO Actives (ActiveID, Active) VALUES (11, 'Paraquat')",
          "INSERT INTO Actives (ActiveID, Active) VALUES (40, 'Simazine')"})
        Exec(QLatin1String(sql), KestrabaseGlobal::kKestrabaseAlias);
    // Goes to the client's own database and lifts the highest ID in use from 12 to 30, so the next
    // one is 31 rather than 13.
    Exec(QStringLiteral("INSERT INTO Actives (ActiveID, Active) VALUES (30, 'Local Only')"));
    TfrmChemicals form(nullptr, true);
    TConsumableInfo info;
    info.ProductName = QStringLiteral("Duo");
    info.ChemType = QStringLiteral("H");
    form.LoadProductDetails(info);
    QStringList taken;
    for (const TActiveIngredientInfo &a : info.Actives)
        taken << a.Active + QLatin1Char('|') + QString::number(a.ActiveID) + QLatin1Char('|') +
                     QString::number(a.Amount);
    // 11 is glyphosate's here: paraquat takes the next after the client's 30.
    EXPECT_EQ(taken, QStringList({QStringLiteral("paraquat|31|250"), QStringLiteral("Simazine|40|500")}));
    // Both actives were written to the master list by the load alone; no dialog was confirmed.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) & '|' & Max(ActiveID) FROM Actives WHERE Active IN ('Paraquat', "
                                    "'Simazine')"),
                     QStringLiteral("VEKCBLocal")),
              QStringLiteral("2|40"));
    // A second pick finds them in the list.
    TConsumableInfo again = info;
    // The info passed in already holds two actives, so a size of 2 afterwards shows that the load
    // replaces them instead of appending.
    form.LoadProductDetails(again);
    EXPECT_EQ(again.Actives.size(), 2u);
    // Glyphosate and Diquat from the seed plus the two that joined: the second load added nothing.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Actives"), QStringLiteral("VEKCBLocal")), QStringLiteral("4"));
}

// Covers the mapping from type letters to sets, then the conditions built from such sets.
TEST_F(ChemicalDialog, TypeSetsAndFilterConditionsOfTheChemicalDatabase)
{
    // The two functions differ on unknown letters: this one gives an empty set, while the one for
    // several letters falls back to "any". Lower case is shown to work for the latter, with "hf".
    EXPECT_EQ(ChemTypeSetOfLetter(QStringLiteral("H")), TKestrabaseChemTypes({cdctHerbicides}));
    EXPECT_EQ(ChemTypeSetOfLetter(QStringLiteral("E")), TKestrabaseChemTypes({cdctRodenticides}));
    EXPECT_TRUE(ChemTypeSetOfLetter(QStringLiteral("Q")).empty());
    EXPECT_TRUE(ChemTypeSetOfLetter(QString()).empty());
    EXPECT_EQ(GetKestrabaseChemicalTypesForConsumableTypes(QStringLiteral("hf")),
              TKestrabaseChemTypes({cdctHerbicides, cdctFungicides}));
    EXPECT_EQ(GetKestrabaseChemicalTypesForConsumableTypes(QStringLiteral("xy")), TKestrabaseChemTypes({cdctAny}));

    SeedChemicalDatabase();
    TovQuery query;
    query.SetDatabaseName(KestrabaseGlobal::kKestrabaseAlias);
    query.SetSQL(QStringLiteral("SELECT PRODUCT FROM Kestrabase_RegisteredProducts ORDER BY PRODUCT"));
    // The statement already ends in ORDER BY, so the condition has to go in before it. Vinekill
    // 200 and Mildew Stop both pass, one through each type.
    Kestrabase_SetSQLWhereClause(&query, {cdccInfoPest}, {cditAny}, {cdctHerbicides, cdctFungicides},
                                 QStringLiteral("Kestrabase_RegisteredProducts"));
    query.Open();
    EXPECT_EQ(query.RecordCount(), 2);
    query.Close();
    query.SetSQL(
        QStringLiteral("SELECT PRODUCT FROM Kestrabase_RegisteredProducts WHERE PRODUCT <> 'x' ORDER BY PRODUCT"));
    // This time the statement has its own WHERE, and the condition must be joined to it. No seeded
    // product belongs to this provider, so 0 rows show that the condition took effect.
    Kestrabase_SetSQLWhereClause(&query, {cdccMerado}, {}, {}, QStringLiteral("Kestrabase_RegisteredProducts"));
    query.Open();
    EXPECT_EQ(query.RecordCount(), 0);
    // A null query must be ignored; returning without a crash is the whole check.
    Kestrabase_SetSQLWhereClause(nullptr, {cdccInfoPest}, {}, {}, QStringLiteral("T"));
}

// Follows a full removal, from the two questions to the rows that hang on the chemical.
TEST_F(ChemicalDialog, DeleteChemicalAsksTwiceAndRemovesEverythingOfTheChemical)
{
    // Gives the chemical a dependent row, so that a delete of the Consumables row alone would be
    // noticed.
    Exec(QStringLiteral("INSERT INTO ConsumablesActiveIngredients (ConID, ActiveID, Quantity) VALUES (3001, 11, 450)"));
    ListsTestSupport::RegisterClientTables();
    auto query = Consumables(QStringLiteral(" WHERE ConID = 3001"));
    // One answer for each question.
    Shell.MessageAnswers = {VekMessage::mrYes, VekMessage::mrYes};
    EXPECT_TRUE(DeleteChemical(query.get()));
    EXPECT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Remove a Chemical"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ConsumablesActiveIngredients")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Consumables WHERE ConID = 3001")), QStringLiteral("0"));
}

} // namespace

namespace {

// Replaces the dialog of the chemical database with a handler that plays the user's choice, and
// checks when the old actives give way.
TEST_F(ChemicalDialog, UpdateActivesReplacesThemOnlyWithAPickedProductThatHasConstituents)
{
    SeedChemicalDatabase();
    Exec(QStringLiteral("INSERT INTO ConsumablesActiveIngredients (ConID, ActiveID, Quantity) VALUES (3001, 99, 1)"));
    const QString actives = QStringLiteral("SELECT Count(*) & ':' & Sum(ActiveID) FROM ConsumablesActiveIngredients "
                                           "WHERE ConID = 3001");
    struct TCase {
        int result;
        const char *picked;
        bool replaced;
        const char *actives;
    };
    // The actives read as count and sum of IDs: "1:99" is the old row untouched, "2:23" is 11 plus
    // 12. The replacing case has to come last, since the others expect to find 99.
    const TCase cases[] = {
        {1, "Vinekill 200", false, "1:99"}, // closed without a pick
        {3, "Mildew Stop", false, "1:99"},  // a product without constituents
        {3, "Vinekill 200", true, "2:23"},
    };
    QList<TKestrabaseDlgRequest> requests;
    for (const TCase &c : cases) {
        // Leaves the chosen product in the globals, as UpdateActives reads it from there. The
        // first case sets a good product too but returns 1, which shows that the globals count
        // only together with a pick.
        KestrabaseGlobal::SetKestrabaseDialog([&](const TKestrabaseDlgRequest &Request) {
            requests << Request;
            KestrabaseGlobal::gLastProduct = QLatin1String(c.picked);
            KestrabaseGlobal::gLastChemTypeCode = QStringLiteral("H");
            return c.result;
        });
        EXPECT_EQ(ListsSetup::UpdateActives(3001, QStringLiteral("Roundup"), QStringLiteral("H"), QStringLiteral("H1")),
                  c.replaced)
            << c.picked;
        EXPECT_EQ(Scalar(actives), QLatin1String(c.actives)) << c.picked;
    }
    ASSERT_EQ(requests.size(), 3);
    // The request opens on the consumable's present name, code and type, with the letter "H"
    // turned into a set.
    EXPECT_EQ(requests[0].Mode, KestrabaseGlobal::kdmSelectProperties);
    EXPECT_EQ(requests[0].Product, QStringLiteral("Roundup"));
    EXPECT_EQ(requests[0].Code, QStringLiteral("H1"));
    EXPECT_EQ(requests[0].ChemTypes, TKestrabaseChemTypes({cdctHerbicides}));
    // Without a consumable the call gives up before asking: the handler is still installed, yet
    // the number of requests stays at 3.
    EXPECT_FALSE(ListsSetup::UpdateActives(0, QStringLiteral("Roundup"), QStringLiteral("H"), QString()));
    EXPECT_EQ(requests.size(), 3);
}

} // namespace
