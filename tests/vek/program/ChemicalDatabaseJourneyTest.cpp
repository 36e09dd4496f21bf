// The chemical database through the program itself on a fresh home folder: the first start copies the program's
// chemical database into the data folder; the main window's "Chemical Database..." opens the browser with the
// company settings' provider, which is kept; with products put into that copy, the browser lists them, a product
// chosen shows its company and brands, and the products page's search finds a product.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

TEST(ChemicalDatabaseJourney, TheMainWindowsBrowserListsTheDataFoldersProductsAndKeepsTheProvider)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/");
    // The program's copy holds no products yet: the browser says so and how it is filled.
    const TRun first = ScriptedJourney(
        home.path(), QStringLiteral("ChemicalDatabase1"),
        QStringLiteral("KestrabaseMainForm: lblEmptyDatabase?=holds%20no%20products%20yet. btnClose"),
        QStringLiteral("chem-%1.png"));
    ASSERT_TRUE(ScriptedRunDone(first, 1));
    const QString copy = data + QStringLiteral("Kestrabase.mdb");
    ASSERT_TRUE(QFileInfo::exists(copy)) << Transcript(first);
    // The company settings' provider (InfoPest outside viticulture) is kept in the client's settings.
    EXPECT_EQ(Rows(data + QStringLiteral("VEK.mdb"),
                   QStringLiteral("SELECT Value1 FROM Config WHERE Domain = 'Kestrabase_CompanyCode'")),
              QStringList{QStringLiteral("2")});

    for (const QString &sql :
         {QStringLiteral("INSERT INTO Kestrabase_COMPANY (CompanyCode, BRAND, COMP_NAME) VALUES ('InfoPest', 'AgriCo', "
                         "'Agri Company Pty')"),
          QStringLiteral("INSERT INTO Kestrabase_PRODUCT (CompanyCode, PRODUCT, NRACODE, BRAND, CHEMTYPE, REGISTERED) "
                         "VALUES ('InfoPest', 'Vinekill 200', '5123', 'AgriCo', 'H', 1)"),
          QStringLiteral("INSERT INTO Kestrabase_PRODUCT (CompanyCode, PRODUCT, NRACODE, BRAND, CHEMTYPE, REGISTERED) "
                         "VALUES ('InfoPest', 'Vinekill 200', '5124', 'AgriCo', 'H', 1)"),
          QStringLiteral("INSERT INTO Kestrabase_PRODUCT (CompanyCode, PRODUCT, NRACODE, BRAND, CHEMTYPE, REGISTERED) "
                         "VALUES ('InfoPest', 'Fungo', '7000', 'AgriCo', 'F', 1)"),
          QStringLiteral("INSERT INTO Kestrabase_PRODUCT (CompanyCode, PRODUCT, NRACODE, BRAND, CHEMTYPE, REGISTERED) "
                         "VALUES ('Merado', 'Merado Only', NULL, 'AgriCo', 'F', 1)")})
        ASSERT_EQ(Rows(copy, sql, true), QStringList()) << sql.toStdString();

    const TRun second = ScriptedJourney(
        home.path(), QStringLiteral("ChemicalDatabase1"),
        QStringLiteral("KestrabaseMainForm: lb0=Fungo Title0?=Fungo stCOMP_NAME?=Agri%20Company%20Pty stNRACode?=7000 "
                       "lb0=Vinekill%20200 stNRACode?=5123 btnNext stNRACode?=5124 grab btnClose"),
        QStringLiteral("chem-%1.png"));
    ASSERT_TRUE(ScriptedRunDone(second, 1));
    // The browser said nothing (no record it could not find, no failure to open).
    EXPECT_EQ(Matching(second.Lines, QStringLiteral("Message: Chemical Database")), QStringList())
        << Transcript(second);
    EXPECT_EQ(Matching(second.Lines, QStringLiteral("failed to initialise")), QStringList()) << Transcript(second);
    EXPECT_EQ(Rows(data + QStringLiteral("VEK.mdb"),
                   QStringLiteral("SELECT Value1 FROM Config WHERE Domain = 'Kestrabase_CompanyCode'")),
              QStringList{QStringLiteral("2")});
}

// The consumables list's new chemical: "Browse the Chemical Database..." opens the browser on the herbicides, the
// product picked there and "&Select Product" fill the dialog, and the chemical is saved with its registration number.
TEST(ChemicalDatabaseJourney, AChemicalAddedFromTheBrowsersProductKeepsItsNameAndNumber)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/");
    ASSERT_TRUE(ScriptedRunDone(ScriptedJourney(home.path(), QStringLiteral("ChemicalDatabase1"),
                                                QStringLiteral("KestrabaseMainForm: btnClose"), QString()),
                                1));
    const QString copy = data + QStringLiteral("Kestrabase.mdb");
    for (const QString &sql :
         {QStringLiteral("INSERT INTO Kestrabase_PRODUCT (CompanyCode, PRODUCT, NRACODE, BRAND, CHEMTYPE, REGISTERED) "
                         "VALUES ('InfoPest', 'Vinekill 200', '5123', 'AgriCo', 'H', 1)"),
          QStringLiteral("INSERT INTO Kestrabase_PRODUCT (CompanyCode, PRODUCT, NRACODE, BRAND, CHEMTYPE, REGISTERED) "
                         "VALUES ('InfoPest', 'Fungo', '7000', 'AgriCo', 'F', 1)"),
          // Its actives, as an import leaves them: the fresh installation's master list of actives has none.
          QStringLiteral("INSERT INTO Kestrabase_ACTIVE (CompanyCode, CONSTITUEN) VALUES ('InfoPest', 'Glyphosate')"),
          QStringLiteral("INSERT INTO Kestrabase_ACTIVE (CompanyCode, CONSTITUEN) VALUES ('InfoPest', 'Diquat')"),
          // The units the import gave the amounts, numbered the chemical database's own way.
          QStringLiteral("INSERT INTO Kestrabase_Units (UnitID, Unit, LongUnit) VALUES (1, 'g', 'g')"),
          QStringLiteral("INSERT INTO Kestrabase_Units (UnitID, Unit, LongUnit) VALUES (2, 'l', 'l')"),
          QStringLiteral("INSERT INTO Kestrabase_Units (UnitID, Unit, LongUnit) VALUES (3, 'ml', 'ml')"),
          QStringLiteral(
              "INSERT INTO Kestrabase_CONSTIT (CompanyCode, PRODUCT, NRACODE, CONSTITUEN, Amount, "
              "NumeratorUnitID, DenominatorUnitID) VALUES ('InfoPest', 'Vinekill 200', '5123', 'Glyphosate', "
              "200, 1, 2)"),
          QStringLiteral(
              "INSERT INTO Kestrabase_CONSTIT (CompanyCode, PRODUCT, NRACODE, CONSTITUEN, Amount, "
              "NumeratorUnitID, DenominatorUnitID) VALUES ('InfoPest', 'Vinekill 200', '5123', 'Diquat', 50, "
              "3, 2)")})
        ASSERT_EQ(Rows(copy, sql, true), QStringList()) << sql.toStdString();

    const TRun run = ScriptedJourney(
        home.path(), QStringLiteral("Chemicals1"),
        QStringLiteral("ListsForm: btnAddChemicals btnClose;"
                       "TfrmChemicals: cbChemType=Herbicide btChemicalDatabase edCost=8.4 btOK;"
                       "KestrabaseMainForm: lb0=Vinekill%20200 Title0?=Vinekill%20200 btnSelect"),
        QStringLiteral("chem-add-%1.png"));
    ASSERT_TRUE(ScriptedRunDone(run, 3));
    EXPECT_EQ(Rows(data + QStringLiteral("VEK.mdb"),
                   QStringLiteral("SELECT Consumable || '|' || ChemType || '|' || CACode FROM Consumables WHERE "
                                  "Consumable = 'Vinekill 200'")),
              QStringList{QStringLiteral("Vinekill 200|H|5123")})
        << Transcript(run);
    // The chemical takes the product's actives, each in the program's unit of the text the database gives ("l" is
    // the litre; "ml" could be mL or ML and is left unnamed); the master list and the client's actives name them.
    EXPECT_EQ(
        Rows(data + QStringLiteral("VEK.mdb"),
             QStringLiteral("SELECT A.Active || '|' || I.Quantity || ' ' || IFNULL(N.Unit, '') || '/' || "
                            "IFNULL(D.Unit, '') FROM (((ConsumablesActiveIngredients I INNER JOIN Consumables C ON "
                            "I.ConID = C.ConID) INNER JOIN Actives A ON I.ActiveID = A.ActiveID) LEFT JOIN Units N ON "
                            "I.NumeratorUnitID = N.UnitID) LEFT JOIN Units D ON I.DenominatorUnitID = D.UnitID WHERE "
                            "C.Consumable = 'Vinekill 200' ORDER BY 1")),
        (QStringList{QStringLiteral("Diquat|50.0 /L"), QStringLiteral("Glyphosate|200.0 g/L")}))
        << Transcript(run);
    EXPECT_EQ(Rows(data + QStringLiteral("ClientsAndBudgets.mdb"), QStringLiteral("SELECT Active FROM Actives ORDER BY 1")),
              (QStringList{QStringLiteral("Diquat"), QStringLiteral("Glyphosate")}));
}

} // namespace
