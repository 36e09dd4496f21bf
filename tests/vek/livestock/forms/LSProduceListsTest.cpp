// The livestock produce items list: its pages and columns by mode, the produce item, breed and named-item dialogs
// with their name checks, and deleting only items no record uses.

#include "tests/vek/livestock/forms/LSSetupTestBase.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Units.h"
#include "vek/livestock/forms/LSProduceConfig.h"
#include "vek/livestock/forms/LSProduceDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Fixture for the produce list tests. SetUp seeds two rows of each kind on top of the base class's
// data, one used by a record and one free. Dialogs are modal, so a test registers its answers
// before the call that opens them. Those handlers run inside the call, and what they note in local
// variables is checked after it returns.
class TLSProduceListsTest : public TLSSetupTest {
protected:
    void SetUp() override
    {
        TLSSetupTest::SetUp();
        // The flag is static and would outlast the test, so its value is kept here and put back in
        // TearDown.
        m_metric = Units::UseMetricUnits;
        Units::UseMetricUnits = true;
        // ID, short, long, type
        InsertRows(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial, "
                                  "UserDefined)"),
                   {"2, 'kg', 'Kilogram', 'M', 1000, True, False, False", "6, 'L', 'Litre', 'L', 1, True, False, False",
                    "7, 'kL', 'Kilolitre', 'L', 1000, True, False, False",
                    "11, 'ha', 'Hectare', 'A', 1, True, False, False", "16, 'ea', 'Each', 'O', 1, True, True, False"});
        // The list is built after the Units rows are in, because the tests expect its names, such
        // as Litre for unit 6.
        Units::CreateUnitsList();
        Units::RefreshUnitsList();
        // The IDs are the highest the tests expect before an add, so a new item is found with
        // HarvestID > 802. The prices have fewer than four decimals so that the grid's padding
        // shows: 0.3 becomes 0.3000.
        InsertRows(QStringLiteral("INSERT INTO LS_HarvestTypes (HarvestID, ClientID, Item, UnitID, Price, TheDate)"),
                   {"801, 1, 'Milk', 6, 0.55, #7/1/2024#", "802, 1, 'Eggs', 16, 0.3, #7/1/2024#"});
        InsertRows(QStringLiteral("INSERT INTO QV_Breeds (BreedID, ClientID, Breed, BreedShortName)"),
                   {"811, 1, 'Merino', 'Mer'", "812, 1, 'Angus', 'Ang'"});
        InsertRows(QStringLiteral("INSERT INTO LS_SaleClasses (SalesClassID, ClientID, className)"),
                   {"821, 1, 'Prime'", "822, 1, 'Store'"});
        // WoolListID and WoolBrandID differ on purpose. Brands 831 and 832 have one row each,
        // which the last check of the delete test changes.
        InsertRows(QStringLiteral("INSERT INTO LS_WoolList (WoolListID, WoolBrandID, Descr, WoolType, LongName, "
                                  "IsCurrent)"),
                   {"1, 831, 'AAA', 'F', 'Fine Fleece', True", "2, 832, 'BB', 'P', 'Pieces', False"});
        InsertRows(QStringLiteral("INSERT INTO LS_MarketCategories (MarketCategoryID, ClientID, MarketCategory, Code, "
                                  "MarketCategoryType)"),
                   {"841, 1, 'Export', 'EX', 2", "842, 1, 'Local', 'LO', 1"});
        // Uses: Milk by a harvest record, Merino and Prime by mob statistics.
        Exec(QStringLiteral("INSERT INTO LS_Harvest (ClientID, JobNo, MobID, HarvestID) VALUES (1, 7, 102, 801)"));
        // Each of the two statistics rows fills just one key, so a refusal to delete Merino comes
        // from BreedID and one for Prime from SalesClassID.
        Exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, MobID, BreedID) VALUES (1, 9, 102, 811)"));
        Exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, MobID, SalesClassID) VALUES (1, 8, 102, 821)"));
        // With both flags on, the wool brand page (0) and the produce page (1) can be opened. A
        // test that needs another mode sets it before Open.
        ProgramOptions::Flags().LSHarvest = true;
        ProgramOptions::Flags().WoolSystem = true;
        ConfigFiler::SetConfigBoolean(4, QStringLiteral("ShowCACode"), false);
    }
    void TearDown() override
    {
        Units::UseMetricUnits = m_metric;
        Units::DestroyUnitsList();
        TLSSetupTest::TearDown();
    }
    // The form is prepared but not shown, so tests ask isTabVisible or isVisibleTo, since
    // isVisible would be false for everything on it. The caller owns the form.
    std::unique_ptr<TlsProduceConfig> Open(int Page)
    {
        auto form = std::make_unique<TlsProduceConfig>();
        form->Prepare(Page);
        return form;
    }
    // Header labels of the columns not hidden, in column order. Labels come back as they are,
    // leading spaces included, as in " Commodity".
    static QStringList Columns(TDBGrid *Grid)
    {
        QStringList columns;
        for (int c = 0; c < Grid->ColumnCount(); ++c)
            if (!Grid->isColumnHidden(c))
                columns << Grid->ColumnField(c)->DisplayLabel();
        return columns;
    }
    // One string per row with the visible cells joined by a bar, such as
    // "Milk|1/07/2024|0.5500|Litre". Hidden columns are left out, so the text depends on the mode
    // the form was opened in.
    static QStringList Cells(TDBGrid *Grid)
    {
        QStringList rows;
        for (int r = 0; r < Grid->model()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < Grid->ColumnCount(); ++c)
                if (!Grid->isColumnHidden(c))
                    cells << Grid->CellText(Grid->model()->index(r, c));
            rows << cells.join(u'|');
        }
        return rows;
    }

private:
    bool m_metric = true;
};

// Each case sets the global modes, opens a fresh form and compares its visible pages, the page it
// landed on and its column headers.
TEST_F(TLSProduceListsTest, PagesAndColumnsFollowTheModes)
{
    // The price header contains the currency string, so it is fixed here for the expected "Price
    // ($)".
    SysUtils::FormatSettings().CurrencyString = QStringLiteral("$");
    struct TCase {
        bool company, pemberlo, wool, harvest, useIAR, breedPlan, caCode;
        // The page asked for and the page that really opens. They differ when the first is hidden
        // or does not exist.
        int page, shownPage;
        const char *pages; // visible page indexes
        const char *breedColumns;
    };
    // Page 0 follows wool, page 1 follows harvest, page 2 is there in each case, page 3 goes in
    // either company mode and page 4 comes with the first of them. A page that cannot be shown
    // gives way to the first visible one: 0 opens 1 without wool, 3 opens 2, and 7, beyond the
    // last page, opens 2. In the third case the company columns win although useIAR and breedPlan
    // are on.
    const TCase cases[] = {
        {false, false, true, true, true, true, true, 2, 2, "0,1,2,3", "Breed|Is Primary Breed|Breed Society Code"},
        {false, false, false, true, false, false, false, 0, 1, "1,2,3", "Breed"},
        {true, false, false, false, true, true, false, 7, 2, "2,4", "Breed|Master Breed|Short Name"},
        {false, true, true, false, false, false, false, 3, 2, "0,2", "Breed"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.pages);
        // The modes are global, so what the previous case left is reset first. All of them must be
        // set before Open, because the form's pages and columns are checked as they stand after
        // it.
        CompanySettings::ResetCompanySettingsState();
        CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, c.company);
        CompanySettings::SetCompanySwitch(CompanySettings::csPemberlo, c.pemberlo);
        ProgramOptions::Flags().WoolSystem = c.wool;
        ProgramOptions::Flags().LSHarvest = c.harvest;
        ProgramOptions::Flags().SA_BreedPlan = c.breedPlan;
        ConfigFiler::SetConfigBoolean(4, QStringLiteral("ShowCACode"), c.caCode);
        SetUseIAR(c.useIAR);
        auto form = Open(c.page);
        QStringList pages;
        for (int p = 0; p < 5; ++p)
            if (form->pcLists->isTabVisible(p))
                pages << QString::number(p);
        EXPECT_EQ(pages.join(u','), QLatin1String(c.pages));
        EXPECT_EQ(form->pcLists->currentIndex(), c.shownPage);
        EXPECT_EQ(Columns(form->Grids[2]).join(u'|'), QLatin1String(c.breedColumns));
        // The columns are right even when the page is hidden: the last two cases have no harvest
        // page, yet its grid is still checked.
        EXPECT_EQ(Columns(form->Grids[1]).join(u'|'),
                  c.caCode ? QStringLiteral(" Commodity|Updated|Price ($)| Unit| CA Code")
                           : QStringLiteral(" Commodity|Updated|Price ($)| Unit"));
        // The wool brands stay read-only until their dialogs are part of the program; market categories have no
        // commands.
        for (QPushButton *b : form->Buttons[0] + form->Buttons[4])
            EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        EXPECT_TRUE(form->btMasterBreeds->isHidden());
        // Category type 2 reads External and type 1 Internal. The rows are compared where page 4
        // is visible.
        if (c.company) {
            EXPECT_EQ(Cells(form->Grids[4]), (QStringList{"Export|EX|External", "Local|LO|Internal"}));
        }
    }
    // Prices with four decimals, units by their long names.
    CompanySettings::SetCompanySwitch(CompanySettings::csPemberlo, false);
    // The last case left harvest off, which would hide page 1 and open another. Wool is still on
    // from that case, so page 0 is there for the pictures below.
    ProgramOptions::Flags().LSHarvest = true;
    ConfigFiler::SetConfigBoolean(4, QStringLiteral("ShowCACode"), false);
    auto form = Open(1);
    // Rows come by name, not by ID: Eggs (802) stands before Milk (801). The seeded #7/1/2024# is
    // month first and reads 1 July in the grid.
    EXPECT_EQ(Cells(form->Grids[1]), (QStringList{"Eggs|1/07/2024|0.3000|Each", "Milk|1/07/2024|0.5500|Litre"}));
    EXPECT_EQ(Cells(form->Grids[0]), (QStringList{"AAA|F", "BB|P"}));
    // Page 4 is left out because it is hidden outside the company mode.
    for (int p : {0, 1, 2, 3}) {
        form->pcLists->setCurrentIndex(p);
        SaveShot(form.get(), QStringLiteral("LSProduceConfig-page%1.png").arg(p));
    }
}

TEST_F(TLSProduceListsTest, WithoutRightsEveryCommandIsOffAndDoubleClicksDoNothing)
{
    SetRights(false, false, false);
    auto form = Open(1);
    EXPECT_TRUE(form->stViewOnly->isVisibleTo(form.get()));
    EXPECT_EQ(form->stViewOnly->text(), QStringLiteral(" View Mode Only "));
    for (int p = 0; p < 5; ++p)
        for (QPushButton *b : form->Buttons[p])
            EXPECT_FALSE(b->isEnabled()) << p << b->text().toStdString();
    // An answer is registered although no dialog is expected: if the double click did open one, it
    // would be answered and its caption would land in Captions, failing the check below.
    Answer<TLSProduceForm>([](TLSProduceForm *) {});
    form->grdDblClick(1);
    EXPECT_TRUE(Captions.isEmpty());
    // With the configuration right the Edit and Delete buttons follow the rows.
    SetRights(false, true, false);
    // The rows go before the form is opened, so page 3 starts empty. With no row to act on, Add
    // alone stays enabled.
    Exec(QStringLiteral("DELETE FROM LS_SaleClasses"));
    auto editable = Open(3);
    for (QPushButton *b : editable->Buttons[3])
        EXPECT_EQ(b->isEnabled(), b->text() == u"&Add...") << b->text().toStdString();
}

TEST_F(TLSProduceListsTest, ProduceItemsAreCheckedPricedAndLimitedToTheirUnitType)
{
    // Adding: "MILK" beside "Milk" is refused and the dialog stays; then a new item.
    QStringList units;
    // Counts refusals. A dialog's result stays 0 until it is accepted, so 0 straight after the OK
    // click means that "MILK" was turned down and the dialog is still open.
    int attempts = 0;
    // The handler makes two attempts in a single showing of the dialog, first with the taken name
    // and then with a free one.
    Answer<TLSProduceForm>([&](TLSProduceForm *d) {
        for (int i = 0; i < d->cbUnits->count(); ++i)
            units << d->cbUnits->itemData(i).toString();
        Type(d->PackName, QStringLiteral("MILK"));
        d->btOK()->click();
        attempts += d->result() == 0;
        Type(d->PackName, QStringLiteral("cream o'neil \"top\""));
        d->cbUnits->setCurrentIndex(d->cbUnits->findData(7));
        Type(d->edtPrice, QStringLiteral("12.5"));
        // The price is reformatted when the field loses focus. The event is sent by hand so that
        // this does not depend on the window really having the focus.
        QFocusEvent leave(QEvent::FocusOut);
        QApplication::sendEvent(d->edtPrice, &leave);
        EXPECT_EQ(d->edtPrice->text(), QStringLiteral("12.5000"));
        d->btOK()->click();
    });
    // Both are filled by the call: the unit chosen and the name as it was stored.
    int unit = 0;
    QString name;
    ASSERT_TRUE(LSProduceDialogs::AddLSProduceItem(unit, name));
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Livestock Produce Maintenance | Please Note | Commodity \"MILK\" "
                                                  "already exists\n\nPlease specify another Commodity before "
                                                  "proceeding.")});
    // Mass, liquid and other units only.
    units.sort();
    // The sort is by text, so 16 comes before 2. Hectare (11), an area unit, is the seeded unit
    // that is not offered.
    EXPECT_EQ(units.join(u'|'), QStringLiteral("16|2|6|7"));
    // Capitals go to the first letter of a word after a space: "cream" becomes "Cream", but the n
    // after the apostrophe and the t after the quote stay small. Both quote marks must also
    // survive the SQL that stores the name.
    EXPECT_EQ(name, QStringLiteral("Cream O'neil \"top\""));
    EXPECT_EQ(unit, 7);
    // The date comparison yields -1 for true, so the item is dated with the pinned clock's today,
    // 1 August 2024. The price is stored as 12.5, without the padding of the edit field.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Item, UnitID, Price, TheDate = #8/1/2024#, ClientID FROM "
                                       "LS_HarvestTypes WHERE HarvestID > 802")),
              QStringList{QStringLiteral("Cream O'neil \"top\"|7|12.5|-1|1")});

    // Editing: the units of the item's type, the price with four decimals, letters stored as 0, a case-only
    // rename accepted.
    QString shownPrice, caption, title;
    int chosen = 0;
    Answer<TLSProduceForm>([&](TLSProduceForm *d) {
        // The list still holds the units from the add and is emptied before it is filled again.
        units.clear();
        for (int i = 0; i < d->cbUnits->count(); ++i)
            units << d->cbUnits->itemData(i).toString();
        chosen = d->cbUnits->currentData().toInt();
        // The price, caption and title are read before anything is typed, so they show how the
        // dialog opened.
        shownPrice = d->edtPrice->text();
        caption = d->windowTitle();
        title = d->paTitle->text();
        Type(d->PackName, QStringLiteral("MILK"));
        Type(d->edtPrice, QStringLiteral("abc"));
        d->btOK()->click();
    });
    // For an edit the two variables are also input: they name the item to open, Milk in litres.
    unit = 6;
    name = QStringLiteral("Milk");
    Shell.Messages.clear();
    ASSERT_TRUE(LSProduceDialogs::EditLSProduceItem(unit, name, Units::GetUnitName(6, Units::unLong)));
    EXPECT_TRUE(Shown().isEmpty());
    units.sort();
    // Units 6 and 7 share the liquid type of Milk's unit. Kilogram and Each, offered when adding,
    // are gone.
    EXPECT_EQ(units.join(u'|'), QStringLiteral("6|7"));
    EXPECT_EQ(chosen, 6);
    EXPECT_EQ(shownPrice, QStringLiteral("0.5500"));
    EXPECT_EQ(caption, QStringLiteral("Edit Livestock Produce Details..."));
    EXPECT_EQ(title, QStringLiteral("Milk"));
    // Both fields are joined into one value: the new spelling is saved, and "abc" has become a
    // price of 0.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Item & '|' & Price FROM LS_HarvestTypes WHERE HarvestID = 801")),
              QStringLiteral("MILK|0"));

    // An item that is not there.
    name = QStringLiteral("Wool");
    // No seeded item has this name, so the edit must end with the one message and return false.
    Shell.Messages.clear();
    EXPECT_FALSE(LSProduceDialogs::EditLSProduceItem(unit, name, QString()));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Livestock Produce Maintenance... | Problem | Error : Unable to "
                                                  "Locate Commodity...\n\nWool\n\nProcess Cancelled")});
}

TEST_F(TLSProduceListsTest, BreedsAreCheckedAndTheEditCaptionNamesTheBreed)
{
    // In this mode a breed needs a master breed, which the first OK in the handler below relies
    // on.
    CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, true);
    InsertRows(QStringLiteral("INSERT INTO LS_MasterBreeds (MasterBreedID, ClientID, MasterBreed)"),
               {"851, 1, 'British'", "852, 1, 'Zebu'"});
    QStringList notes;
    // Three OK clicks in one showing. Each refused click has a single thing wrong, first the
    // missing master breed and then the taken name, so the expected messages do not depend on the
    // order of the checks.
    Answer<TBreedsMaintForm>([&](TBreedsMaintForm *d) {
        Type(d->BreedName, QStringLiteral("hereford"));
        d->btOK()->click(); // no master breed chosen
        d->MasterBreeds->setCurrentIndex(d->MasterBreeds->findText(QStringLiteral("British")));
        Type(d->BreedName, QStringLiteral("ANGUS"));
        d->btOK()->click(); // taken
        Type(d->BreedName, QStringLiteral("hereford"));
        Type(d->edtShortName, QStringLiteral("her"));
        d->btOK()->click();
    });
    int id = 0;
    QString name;
    ASSERT_TRUE(LSProduceDialogs::AddLSBreed(id, name));
    EXPECT_EQ(name, QStringLiteral("Hereford"));
    EXPECT_EQ(Shown(), (QStringList{"New... | Please Note | Please specify the Master Breed before proceeding.",
                                    "Livestock Breeds Maintenance | Please Note | Breed \"ANGUS\" already exists\n\n"
                                    "Please specify another Breed before proceeding."}));
    // The new breed is the one above the seeded IDs. It carries 851, the ID of British, and its
    // short name was capitalised from "her" to "Her".
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Breed, MasterBreedID, BreedShortName FROM QV_Breeds WHERE BreedID > "
                                       "812")),
              QStringList{QStringLiteral("Hereford|851|Her")});

    // Outside the client-company mode no master breed is asked for.
    CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, false);
    QString caption;
    Answer<TBreedsMaintForm>([&](TBreedsMaintForm *d) {
        caption = d->windowTitle();
        // An apostrophe and double quotes in one name, so neither kind of SQL quoting can be taken
        // for granted.
        Type(d->BreedName, QStringLiteral("Merino's \"Fine\""));
        d->btOK()->click();
    });
    name = QStringLiteral("Merino");
    ASSERT_TRUE(LSProduceDialogs::EditLSBreed(811, name, QString()));
    EXPECT_EQ(caption, QStringLiteral("Edit Breed Details..."));
    EXPECT_EQ(name, QStringLiteral("Merino's \"Fine\""));
    // Compared with the name handed back, which shows that the caller and the table agree.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Breed FROM QV_Breeds WHERE BreedID = 811")), name);
}

TEST_F(TLSProduceListsTest, TheNamedItemDialogSavesInItsOwnTransaction)
{
    auto form = Open(3);
    // The page's own data set. An edit command works on its current row, so the test moves it
    // before each edit.
    TovQuery *classes = form->DataSets[3];
    struct TCase {
        bool adding;
        const char *name;
        bool saved;
        const char *note;
    };
    // The cases share one table and run in order. Adding "store" clashes with Store whatever the
    // case of the letters. Both edits start from Prime (821): "Store" belongs to another row and
    // is refused, while "PRIME" matches just its own row and is saved.
    const TCase cases[] = {
        {true, " ", false,
         "Sales Class or Grade | Please Note | \"Sales Class or Grade\" must have a value\n\nPlease "
         "try again."},
        {true, "store", false,
         "Sales Class or Grade | Please Note | Sales Class or Grade \"store\" already exists\n\n"
         "Please specify another Sales Class or Grade before proceeding."},
        {true, "Cull's \"B\"", true, ""},
        {false, "Store", false,
         "Sales Class or Grade | Please Note | Edited Sales Class or Grade already exists\n\n"
         "Please specify another Sales Class or Grade before proceeding."},
        {false, "PRIME", true, ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        Shell.Messages.clear();
        Captions.clear();
        Answer<TNewClassForm>([&](TNewClassForm *d) {
            d->edtClassName->setText(QLatin1String(c.name));
            d->btOK()->click();
        });
        if (!c.adding) {
            ASSERT_TRUE(classes->Locate(QStringLiteral("SalesClassID"), 821));
        }
        form->RunCommand(c.adding ? TlsProduceConfig::cmAddClass : TlsProduceConfig::cmEditClass);
        EXPECT_EQ(Shown().join(u'\n'), QLatin1String(c.note));
        // value(0) gives an empty string when no dialog was opened, so the check fails instead of
        // reading past the end of the list.
        EXPECT_EQ(Captions.value(0), c.adding ? QStringLiteral("Add a Sales Class or Grade")
                                              : QStringLiteral("Edit a Sales Class or Grade"));
        // Checked after refused and saved names alike, as neither may leave a transaction open.
        EXPECT_FALSE(dbUtil::MainDatabaseObject()->InTransaction());
    }
    // The refused names left no rows: there are the two seeded classes, one of them renamed, and
    // the single one added.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT className, ClientID FROM LS_SaleClasses ORDER BY SalesClassID")),
              (QStringList{"PRIME|1", "Store|1", "Cull's \"B\"|1"}));
    EXPECT_TRUE(form->Changed);

    // A failure while saving leaves every table (and the ID counter) as it was and reports the row.
    Raw(QStringLiteral("CREATE TRIGGER FailClass BEFORE INSERT ON LS_SaleClasses BEGIN SELECT RAISE(ABORT, "
                       "'class refused'); END"));
    // Formulae is compared as well, so an ID taken for the failed row must be given back along
    // with the insert.
    const QStringList tables = {QStringLiteral("LS_SaleClasses"), QStringLiteral("Formulae")};
    const QStringList before = Snapshot(tables);
    Shell.Traps.clear();
    Answer<TNewClassForm>([](TNewClassForm *d) {
        d->edtClassName->setText(QStringLiteral("Vealer"));
        d->btOK()->click();
    });
    form->RunCommand(TlsProduceConfig::cmAddClass);
    EXPECT_EQ(Snapshot(tables), before);
    // Asserted, not just expected, because the next lines read the first entry.
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("NewClassForm.ShowForm()"));
    EXPECT_TRUE(Shell.Traps[0].Message.contains(QStringLiteral("class refused")));
    EXPECT_FALSE(dbUtil::MainDatabaseObject()->InTransaction());
}

TEST_F(TLSProduceListsTest, ItemsUsedByAnyRecordAreNotDeleted)
{
    auto form = Open(1);
    // The tag is the command to run and the key the row to delete. The text is the refusal
    // expected after the confirmation, empty when the delete goes through.
    struct TCase {
        int page, tag, key;
        const char *keyField, *table;
        bool deleted;
        const char *text;
    };
    // For each page the used item comes first and then the free one, so both outcomes are seen
    // with the same command.
    const TCase cases[] = {
        {1, TlsProduceConfig::cmDeleteProduce, 801, "HarvestID", "LS_HarvestTypes", false,
         "Problem | \nThe item you are trying to delete has already been used in your records\n\nMilk ?"},
        {1, TlsProduceConfig::cmDeleteProduce, 802, "HarvestID", "LS_HarvestTypes", true, ""},
        {2, TlsProduceConfig::cmDeleteBreed, 811, "BreedID", "QV_Breeds", false,
         "Problem | \nThe Breed name you are trying to delete has already been used in your records\n\nMerino ?"},
        {2, TlsProduceConfig::cmDeleteBreed, 812, "BreedID", "QV_Breeds", true, ""},
        {3, TlsProduceConfig::cmDeleteClass, 821, "SalesClassID", "LS_SaleClasses", false,
         "Problem | \nThe Sales Class name you are trying to delete has already been used in your records\n\nPrime ?"},
        {3, TlsProduceConfig::cmDeleteClass, 822, "SalesClassID", "LS_SaleClasses", true, ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.key);
        // The delete command takes the current row, so the data set has to stand on the item
        // first.
        ASSERT_TRUE(form->DataSets[c.page]->Locate(QLatin1String(c.keyField), c.key));
        Shell.Messages.clear();
        // Yes answers the confirmation. For a used item the refusal comes after that as a second
        // message.
        Shell.MessageAnswers = {VekMessage::mrYes};
        form->RunCommand(c.tag);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM %1 WHERE %2 = %3")
                             .arg(QLatin1String(c.table), QLatin1String(c.keyField))
                             .arg(c.key)),
                  c.deleted ? QStringLiteral("0") : QStringLiteral("1"));
        // Two messages for a refusal, one for a delete. Asserting the count keeps the reads of the
        // first and second message within the list.
        ASSERT_EQ(Shown().size(), *c.text ? 2 : 1);
        EXPECT_TRUE(Shown()[0].startsWith(QStringLiteral("Livestock Produce Items List | Confirmation | \nAre you sure "
                                                         "you wish to remove this ")));
        if (*c.text) {
            EXPECT_EQ(Shown()[1], QStringLiteral("Livestock Produce Items List | ") + QLatin1String(c.text));
        }
    }
    // No keeps the item; the wool brands count every livestock table with the key, the brand's own row aside.
    ASSERT_TRUE(form->DataSets[0]->Locate(QStringLiteral("WoolBrandID"), 831));
    Shell.MessageAnswers = {VekMessage::mrNo};
    // Called directly because the buttons of the wool brand page are disabled, so no command leads
    // here.
    EXPECT_FALSE(form->DeleteUnusedItem(form->DataSets[0], QStringLiteral("item"), QStringLiteral("LS_WoolList"),
                                        QStringLiteral("LS_*"), QStringLiteral("Descr"),
                                        QStringLiteral("WoolBrandID")));
    // Brand 831 has one row in LS_WoolList, which is the brand's own and does not count as a use.
    EXPECT_TRUE(LSSetupLists::ItemInUse(QStringLiteral("LS_WoolList"), QStringLiteral("LS_*"),
                                        QStringLiteral("WoolBrandID"), 831) == false);
    // Now two rows carry 831. Setting one aside as the brand's own leaves one, so the brand counts
    // as used.
    Exec(QStringLiteral("UPDATE LS_WoolList SET WoolBrandID = 831 WHERE WoolListID = 2"));
    EXPECT_TRUE(LSSetupLists::ItemInUse(QStringLiteral("LS_WoolList"), QStringLiteral("LS_*"),
                                        QStringLiteral("WoolBrandID"), 831));
}

} // namespace

// The screens are reached by name, as a menu would. In the second half a diary row that belongs to
// no record serves as a marker: it survives a mere look at the list and disappears when the diary
// is rebuilt.
TEST_F(TLSProduceListsTest, TheFourSetupScreensOpenAndTheProduceListRebuildsTheDiaryOnlyAfterAChange)
{
    // The names the menus open, each showing its window (closed again at once).
    const QList<std::pair<QString, QString>> screens = {
        {QStringLiteral("ShowLSFates"), QStringLiteral("TFatesForm")},
        {QStringLiteral("ShowLSActivitiesSetup"), QStringLiteral("TfrmJobsList")},
        {QStringLiteral("ShowMatingSeasons"), QStringLiteral("TfmMatingSeasons")},
        {QStringLiteral("ShowLSProduceConfig"), QStringLiteral("TlsProduceConfig")}};
    for (const auto &[name, form] : screens) {
        QStringList opened;
        // The comma operator first records the window's class name and then makes the lambda
        // return true. The list is new for each screen, so exactly one window must have opened.
        AnswerAll({[&opened](QDialog *D) { return opened << QLatin1String(D->metaObject()->className()), true; }});
        // Asserted before FindScreen, whose result is called at once on the next line.
        ASSERT_TRUE(ScafoldCommands::ScreenAvailable(name)) << name.toStdString();
        ScafoldCommands::FindScreen(name)({0});
        EXPECT_EQ(opened, QStringList{form}) << name.toStdString();
    }

    // Counts the marker row: 1 means the diary was left alone, 0 that it was rebuilt.
    const QString stale = QStringLiteral("SELECT Count(*) FROM LA_Diary WHERE TheDate = #1/1/2000#");
    Exec(QStringLiteral("INSERT INTO LA_Diary (ClientID, JobNo, TheDate) VALUES (1, 0, #1/1/2000#)"));
    // Opened on the page asked for, looked at and closed: the diary stays.
    QString page;
    AnswerAll({On<TlsProduceConfig>(
        [&page](TlsProduceConfig *F) { page = F->pcLists->tabText(F->pcLists->currentIndex()); })});
    // The number in the list is the page to open, here Breeds. The call returns after the window
    // has closed, so the page name and the diary can be checked straight away.
    ScafoldCommands::FindScreen(QStringLiteral("ShowLSProduceConfig"))({TlsProduceConfig::pgBreeds});
    EXPECT_EQ(page, QStringLiteral("Breeds"));
    EXPECT_EQ(Scalar(stale), QStringLiteral("1"));

    // A breed renamed: closing rebuilds the diary from the records.
    AnswerAll({On<TlsProduceConfig>([](TlsProduceConfig *F) {
                   // This handler runs while the list is open. Its edit command opens the breed
                   // dialog on top, which the second entry answers.
                   ASSERT_TRUE(F->DataSets[TlsProduceConfig::pgBreeds]->Locate(QStringLiteral("Breed"),
                                                                               QStringLiteral("Angus")));
                   F->RunCommand(TlsProduceConfig::cmEditBreed);
                   // RunCommand comes back once the breed dialog is closed, so the flag is already
                   // set here, while the list itself is still open.
                   EXPECT_TRUE(F->Changed);
               }),
               On<TBreedsMaintForm>([](TBreedsMaintForm *D) {
                   Type(D->BreedName, QStringLiteral("Angus Cross"));
                   D->btOK()->click();
               })});
    ScafoldCommands::FindScreen(QStringLiteral("ShowLSProduceConfig"))({TlsProduceConfig::pgBreeds});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Breed FROM QV_Breeds WHERE BreedID = 812")), QStringLiteral("Angus Cross"));
    // The rename set Changed, so closing the list rebuilt the diary and the marker is gone.
    EXPECT_EQ(Scalar(stale), QStringLiteral("0"));
}
