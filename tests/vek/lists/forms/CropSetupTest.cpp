// The crop setup screen: the write rule and the page configuration over options, editions and rights, the first
// page, selection and the disabled state, cotton classes, the notes for typing into empty grids, the closing post
// order, the test-guide notes and question, and the viticulture-only mode with its propagation.
#include "tests/vek/lists/ListsTestSupport.h"
#include "tests/vek/support/VitOnlyEdition.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/dBLists.h"
#include "vek/db/Global.h"
#include "vek/lists/forms/CropSetup.h"
#include "vek/lists/forms/Rootstock.h"
#include "vek/lists/forms/fmCropNames.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/shell/MemoEdit.h"
#include "vek/vineyard/ViticultureOnly.h"

#include <QAction>
#include <QScopeGuard>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace CropSetup;
using ListsTestSupport::RowsOf;

namespace {

// Configure turns a plain set of inputs into page and control flags, so this table needs neither a
// form nor a database.
TEST(CropSetupRules, PagesAndControlsFollowOptionsEditionsAndRights)
{
    struct TCase {
        const char *name;
        // Filled by position, with omitted members keeping their defaults: {} is the administrator
        // with all on, {false} differs in the first member alone. Inserting or moving a member of
        // TConfigInputs would shift the meaning of these rows. The number ending the long rows
        // holds the option bits: 7 has the lowest bit set, 6 has it clear, which is the "inventory
        // bit clear" row.
        TConfigInputs in;
        // Indexes of the pages that are shown. Switching the options off removes 1, 3 and 4, and
        // the viticulture-only mode removes 0, the varieties.
        QList<int> pages;
        bool editing, deleteCommands, season, cropList, browse, inventoryEnabled, merado;
    } cases[] = {
        {"administrator, all on", {}, {0, 1, 2, 3, 4, 5, 6}, true, true, true, true, true, true, false},
        {"reader", {false}, {0, 1, 2, 3, 4, 5, 6}, false, false, true, true, true, true, false},
        {"reporter mode keeps editing but not deleting",
         {true, false, true, true, true, true, false, false, true, false, false, false, false, 7},
         {0, 1, 2, 3, 4, 5, 6},
         true,
         false,
         true,
         true,
         true,
         true,
         false},
        {"options off",
         {true, false, false, false, false, false},
         {0, 2, 5, 6},
         true,
         true,
         false,
         true,
         true,
         true,
         false},
        {"Sedrowick edition",
         {true, false, true, true, true, true, true},
         {0, 2, 3, 4, 5, 6},
         true,
         true,
         true,
         true,
         true,
         false,
         false},
        {"viticulture-only", {true, true}, {1, 2, 3, 4, 5, 6}, true, true, false, false, false, true, true},
        {"bureau client, inventory bit clear",
         {true, false, true, true, true, true, false, true, true, false, false, true, false, 6},
         {0, 1, 2, 3, 4, 5, 6},
         true,
         true,
         true,
         true,
         false,
         false,
         false},
    };
    for (const TCase &c : cases) {
        const TConfig cfg = Configure(c.in);
        QList<int> pages;
        // The page flags are gathered into a list of indexes, so a failure prints which pages
        // differ instead of a single flag.
        for (int p = 0; p < kPageCount; ++p)
            if (cfg.Page[p])
                pages << p;
        EXPECT_EQ(pages, c.pages) << c.name;
        EXPECT_EQ(cfg.Editing, c.editing) << c.name;
        EXPECT_EQ(cfg.DeleteCommands, c.deleteCommands) << c.name;
        EXPECT_EQ(cfg.GrowingSeason, c.season) << c.name;
        EXPECT_EQ(cfg.CropList, c.cropList) << c.name;
        EXPECT_EQ(cfg.Browse, c.browse) << c.name;
        EXPECT_EQ(cfg.InventoryEnabled, c.inventoryEnabled) << c.name;
        EXPECT_EQ(cfg.MeradoColumns, c.merado) << c.name;
        // The two column sets exclude each other: a configuration shows either the Merado columns
        // or the days columns.
        EXPECT_EQ(cfg.DaysColumns, !c.merado) << c.name;
    }
    // The back-dating buttons follow option bits 1 and 2.
    TConfigInputs in;
    // 9 is binary 1001, so bits 1 and 2 are both clear; 6 is binary 0110, so both are set.
    in.Options = 9;
    EXPECT_FALSE(Configure(in).BackDateCosts);
    EXPECT_FALSE(Configure(in).BackDateIncome);
    in.Options = 6;
    EXPECT_TRUE(Configure(in).BackDateCosts);
    EXPECT_TRUE(Configure(in).BackDateIncome);
}

TEST(CropSetupRules, FirstPageAndTheUndeletableFodder)
{
    TConfigInputs all;
    TConfigInputs vitNoPestsNoCmon;
    // This configuration has neither varieties, pests nor crop monitoring, so it shows what
    // FirstPage falls back to when the wanted page is hidden.
    vitNoPestsNoCmon.VitOnly = true;
    vitNoPestsNoCmon.Pests = vitNoPestsNoCmon.Cmon = false;
    struct TCase {
        TConfigInputs in;
        // The number comes from the entry panels and is not a page index: 0 and 1 both mean
        // varieties, and 8 leads to growth stages just as 3 does. When the wanted page is hidden,
        // 4 and 5 fall back to growth stages, while 0 yields -1.
        int number, expected;
    } cases[] = {
        {all, 0, pgVarieties},
        {all, 1, pgVarieties},
        {all, 3, pgGrowthStages},
        {all, 5, pgCMon},
        {all, 7, pgHarvMon},
        {all, 8, pgGrowthStages},
        {vitNoPestsNoCmon, 4, pgGrowthStages},
        {vitNoPestsNoCmon, 5, pgGrowthStages},
        {vitNoPestsNoCmon, 0, -1}, // neither varieties nor crop monitoring: the page control keeps its page
        {vitNoPestsNoCmon, 6, pgHarvestClasses},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(FirstPage(c.number, Configure(c.in)), c.expected) << c.number;

    // The whole name is compared, ignoring case and surrounding spaces. "Fodder Oats" merely
    // begins with the word and can be deleted, and so can an empty name.
    for (const char *name : {"Fodder", "fodder", "  FODDER "})
        EXPECT_FALSE(CanDeleteCrop(name)) << name;
    for (const char *name : {"Fodder Oats", "Wheat", ""})
        EXPECT_TRUE(CanDeleteCrop(name)) << name;
}

// The grid column of a field, -1 when it is not shown.
int ColumnOf(TDBGrid *Grid, const QString &Field)
{
    // A column may have no field behind it, so the pointer is tested before its name is read.
    for (int c = 0; c < Grid->ColumnCount(); ++c)
        if (Grid->ColumnField(c) && Grid->ColumnField(c)->FieldName() == Field)
            return c;
    return -1;
}

// Adds to the database fixture what the crop setup screen reads besides its tables: a settings
// store and the user's rights. Tests start as administrator, and a test about missing rights takes
// them away itself before it creates its form.
class CropSetupTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        UserCaps::SetUserIsAdmin(true);
        Exec("INSERT INTO Formulae (PrimaryId, JobId) VALUES (900, 0)");
    }
    void TearDown() override
    {
        // The runners often capture locals of a test by reference. Clearing them here also covers
        // a test that an ASSERT ended early.
        KeyForms::SetModalRunner(nullptr);
        // Undoes the "/reporter" parameter that one of the tests sets; user flags and settings
        // follow, before the base fixture goes.
        Global::ClearParamList();
        UserCaps::ResetUserFlags();
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
    void Crops()
    {
        // Each row serves a check: Wheat (5) has one variety and one class, "Fodder " (6) ends in
        // a space to show that the deletion rule trims, "Beans & Peas" (7) has an ampersand and no
        // variety, and -999 is the master crop that the ordinary list leaves out.
        for (const char *sql : {
                 "INSERT INTO CropNames (ClientID, CropID, CropName, CropType) VALUES (1, 5, 'Wheat', 'Cereal')",
                 "INSERT INTO CropNames (ClientID, CropID, CropName, CropType) VALUES (1, 6, 'Fodder ', 'Fodder')",
                 "INSERT INTO CropNames (ClientID, CropID, CropName, CropType) VALUES (1, 7, 'Beans & Peas', "
                 "'Pulse')",
                 "INSERT INTO CropNames (ClientID, CropID, CropName, CropType) VALUES (1, -999, 'Grapes (master)', "
                 "'Vine')",
                 "INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety, IsCurrent) VALUES (1, 51, 5, "
                 "'Janz', True)",
                 "INSERT INTO HarvestClasses (ClientID, CropID, Class, IsCurrent) VALUES (1, 5, 'APW', True)",
             })
            Exec(QLatin1String(sql));
    }
    static QStringList Items(QListWidget *List)
    {
        QStringList texts;
        for (int i = 0; i < List->count(); ++i)
            texts << List->item(i)->text();
        return texts;
    }
    static QAction *DeleteCropItem(TCropSetupForm &Form) { return Form.findChild<QAction *>("mniDeleteCrop"); }
};

TEST_F(CropSetupTest, SelectionFollowsTheCropListAndFodderStays)
{
    Crops();
    TCropSetupForm form(7);
    // With false the old selection is not kept, so the first name in the list is selected. An
    // optional second argument names the crop to select instead.
    form.FillCropList(false);
    // The master crop is left out; the first crop is selected.
    EXPECT_EQ(Items(form.CropList()), (QStringList{"Beans & Peas", "Fodder ", "Wheat"}));
    EXPECT_EQ(form.CropID(), 7);
    // The ampersand is shown, not read as an accelerator.
    EXPECT_EQ(form.CropCaption()->text(), "Beans & Peas");
    EXPECT_EQ(form.CropCaption()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(DeleteCropItem(form)->isEnabled());

    form.CropList()->setCurrentRow(1);
    // Row 1 is "Fodder " with its trailing space, and its delete command must still be disabled.
    EXPECT_EQ(form.CropID(), 6);
    EXPECT_FALSE(DeleteCropItem(form)->isEnabled());

    form.CropList()->setCurrentRow(2);
    EXPECT_EQ(form.CropID(), 5);
    // VEK_SCREENSHOT_DIR keeps the screen for a look by eye.
    if (qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR"))
        form.grab().save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + "/CropSetup.png");
    ASSERT_NE(form.Detail(pgVarieties), nullptr);
    // The detail data sets follow the list selection: on Wheat there is the one variety Janz and
    // the class APW.
    EXPECT_EQ(form.Detail(pgVarieties)->RecordCount(), 1);
    EXPECT_EQ(form.Detail(pgHarvestClasses)->FieldByName("Class")->AsString(), "APW");
    // Keeping the selection finds the crop again by name.
    form.FillCropList(true);
    EXPECT_EQ(form.CropID(), 5);

    // A crop that cannot be located disables the screen.
    try {
        // The exception has to reach the caller with the screen already disabled, because the
        // checks after the catch find it so. ADD_FAILURE covers the case where nothing is thrown.
        form.SelectCrop("Barley");
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Unable to Locate Crop Name record\n\nBarley");
    }
    EXPECT_TRUE(form.Disabled());
    EXPECT_FALSE(form.Button("btAddVariety")->isEnabled());

    // The first page for the entry panels' page numbers.
    form.ShowFirstPage(4);
    // Entry number 4 stands for pests and 0 for varieties. The page is switched even though the
    // screen was disabled just above.
    EXPECT_EQ(form.Pages()->currentIndex(), int(pgPests));
    form.ShowFirstPage(0);
    EXPECT_EQ(form.Pages()->currentIndex(), int(pgVarieties));
}

// What the header and the grids show carries its units: long unit names (per a singular area unit), money with its
// symbol and two decimals, a check box for a Yes/No column.
TEST_F(CropSetupTest, UnitsMoneyAndYesNoShowAsAPersonReadsThem)
{
    Crops();
    for (const char *row : {"2, 'kg', 'Kilograms', 'M'", "3, 't', 'Tonnes', 'M'", "11, 'ha', 'Hectares', 'A'"})
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type) VALUES (%1)").arg(QLatin1String(row)));
    // Plant units are 2 per 11 and harvest units 3 per 11, that is kilograms and tonnes per
    // hectare. "Hectares" is stored in the plural and has to lose its "s" after "per".
    Exec("UPDATE CropNames SET PlantUnits = 2, PlantUnitsPer = 11, HarvestUnit = 3, HarvestUnitPer = 11 WHERE CropID = 5");
    Exec("UPDATE CropVarieties SET SeedCost = 9500 WHERE VarietyID = 51");
    Exec("UPDATE HarvestClasses SET BasePrice = 6.5 WHERE CropID = 5");
    TCropSetupForm form(7);
    form.FillCropList(false);
    // Needed because the list starts on "Beans & Peas", while the units and prices above were
    // stored for Wheat.
    form.SelectCrop("Wheat");
    EXPECT_EQ(form.findChild<QLabel *>("lblPlantUnits")->text(), "Kilograms per Hectare");
    EXPECT_EQ(form.findChild<QLabel *>("lblHarvestUnits")->text(), "Tonnes per Hectare");
    // DisplayText is the formatted value: the stored 9500 becomes $9,500.00 and 6.5 becomes $6.50,
    // while the table keeps the bare numbers.
    EXPECT_EQ(form.Detail(pgVarieties)->FieldByName("SeedCost")->DisplayText(), "$9,500.00");
    EXPECT_EQ(form.Detail(pgHarvestClasses)->FieldByName("BasePrice")->DisplayText(), "$6.50");
    for (CropSetup::TPage page : {pgVarieties, pgHarvestClasses}) {
        TDBGrid *grid = form.Grid(page);
        const int column = ColumnOf(grid, "IsCurrent");
        // ColumnOf gives -1 for a column that is not shown, so this is asserted before the column
        // is asked for its kind.
        ASSERT_GE(column, 0) << page;
        EXPECT_TRUE(grid->IsCheckBoxColumn(column)) << page;
    }
}

TEST_F(CropSetupTest, AnEmptyClientOpensDisabledAndTypingIntoEmptyGridsIsRefused)
{
    // No crop has been inserted yet, so the list has nothing to select.
    TCropSetupForm form(7);
    form.FillCropList(false);
    EXPECT_TRUE(form.Disabled());
    // Adding a crop is the way out of the empty screen, so this button stays usable while the
    // others are off.
    EXPECT_TRUE(form.NewCropButton()->isEnabled());
    EXPECT_FALSE(form.Button("btEditClass")->isEnabled());

    Crops();
    // Crop 5 is now selected but has no detail rows, which tells an empty grid apart from a
    // disabled screen.
    Exec("DELETE FROM CropVarieties");
    Exec("DELETE FROM HarvestClasses");
    form.FillCropList(false, 5);
    EXPECT_FALSE(form.Disabled());
    struct TCase {
        TPage page;
        const char *text, *caption;
    } cases[] = {
        {pgVarieties, "Before editing this record a variety must first be added.", "Varieties"},
        {pgNutrients, "Before editing this record a Nutrient must first be added.", "Nutrients Removed"},
        {pgHarvestClasses, "Before editing this record a Class must first be added.", "Harvest Classes"},
        {pgGrowthStages, "Before editing this record a Growth Stage must first be added.", "Add/Remove Growth Stages"},
        {pgCMon, "Before editing this record a Monitoring Item must first be added.", "Add/Remove Monitoring Items"},
    };
    for (const TCase &c : cases) {
        Shell.Messages.clear();
        // The refusal must give one message, return false and leave the data set browsing, so that
        // no half-begun row waits to be posted.
        EXPECT_FALSE(form.GridInsert(c.page)) << c.caption;
        ASSERT_EQ(Shell.Messages.size(), 1) << c.caption;
        EXPECT_EQ(Shell.Messages[0].Text, c.text);
        EXPECT_EQ(Shell.Messages[0].Caption, c.caption);
        EXPECT_EQ(form.Detail(c.page)->State(), dsBrowse) << c.caption;
    }
    // Without a class row the class commands only say so.
    Shell.Messages.clear();
    form.EditClass();
    form.DeleteClass();
    // One message from each of the two commands. The text of the second, from DeleteClass, is the
    // one compared.
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[1].Text, "No CropID for Harvest Class found!?");
    EXPECT_EQ(Shell.Messages[1].Caption, "Harvest Classes");
}

TEST_F(CropSetupTest, NewCropLiftsTheEmptyScreenAndACottonCropGetsItsClass)
{
    TCropSetupForm form(7);
    form.FillCropList(false);
    ASSERT_TRUE(form.Disabled());
    // Plays the user of the crop names dialog. Any other dialog gets 2, the answer here for one
    // that was not accepted. A result of 0 after the OK handler means the input was refused and
    // the dialog would have stayed open; it is also turned into 2, so the call ends and the checks
    // below fail.
    KeyForms::SetModalRunner([](QDialog *Dialog) {
        auto *crop = qobject_cast<TfrmCropNames *>(Dialog);
        if (!crop)
            return 2;
        crop->cbCropType()->setEditText("Cotton");
        crop->cbCropName()->setEditText("Cotton Dry");
        crop->btOKClick();
        return crop->result() == 0 ? 2 : crop->result();
    });
    form.NewCrop();
    // On failure the errors trapped by the shell are printed, since the cause would otherwise not
    // show.
    EXPECT_FALSE(form.Disabled()) << Shell.TrapTexts().join("; ").toStdString();
    EXPECT_EQ(Items(form.CropList()), QStringList{"Cotton Dry"});
    // Creating the crop also added its class, and the count below shows that the open detail data
    // set has taken up the new row.
    EXPECT_EQ(RowsOf("SELECT Class FROM HarvestClasses"), QStringList{"COTTON"});
    EXPECT_EQ(form.Detail(pgHarvestClasses)->RecordCount(), 1);
}

TEST_F(CropSetupTest, CottonCropsGetOneCottonClassEach)
{
    Crops();
    Exec("INSERT INTO CropNames (ClientID, CropID, CropName, CropType) VALUES (1, 8, 'Cotton Dry', 'Cotton')");
    Exec("INSERT INTO CropNames (ClientID, CropID, CropName, CropType) VALUES (1, 9, 'Cotton Irr', 'Cotton')");
    // Crop 9 already has its class in another spelling, so the search for an existing one must
    // ignore case or a second class would be added.
    Exec("INSERT INTO HarvestClasses (ClientID, CropID, Class, IsCurrent) VALUES (1, 9, 'Cotton', True)");
    // The result is the number of classes added: 1 for crop 8, as crop 9 has one and Wheat is no
    // cotton crop. A second run finds nothing to do and returns 0, so the function can be
    // repeated.
    EXPECT_EQ(AddCottonHarvestClasses(), 1);
    EXPECT_EQ(AddCottonHarvestClasses(), 0);
    EXPECT_EQ(RowsOf("SELECT CropID, Class, IsCurrent, ClientID FROM HarvestClasses"),
              (QStringList{"5|APW|True|1", "8|COTTON|True|1", "9|Cotton|True|1"}));
}

TEST_F(CropSetupTest, ClosingPostsPendingEditsInItsOrder)
{
    Crops();
    Exec("INSERT INTO GrowthStagesMaster (GrowthID, Stage, ClientID) VALUES (1, 'Tillering', 1)");
    // Crop 5 needs a growth stage row, as there would otherwise be nothing to edit on that page.
    Exec("INSERT INTO GrowthStages (CropID, GrowthID, ClientID, DaysFromOrigin) VALUES (5, 1, 1, 10)");
    TCropSetupForm form(7);
    form.FillCropList(false, 5);
    ASSERT_FALSE(form.Detail(pgGrowthStages)->IsEmpty());
    // The edits begin with stages, then classes, varieties and the crop. The expected order posts
    // varieties before classes, so it cannot be a mere repeat of the order of editing.
    form.Detail(pgGrowthStages)->Edit();
    form.Detail(pgGrowthStages)->FieldByName("DaysFromOrigin")->SetAsInteger(25);
    form.Detail(pgHarvestClasses)->Edit();
    form.Detail(pgHarvestClasses)->FieldByName("BasePrice")->SetAsFloat(310);
    form.Detail(pgVarieties)->Edit();
    form.Detail(pgVarieties)->FieldByName("IsCurrent")->SetAsBoolean(false);
    // Puts the crops data set on Wheat before it is edited, so that the short name goes to the
    // right row.
    ASSERT_TRUE(form.LocateCrop(5));
    form.Crops()->Edit();
    form.Crops()->FieldByName("ShortName")->SetAsString("WHT");
    form.FormCloseQuery();
    EXPECT_EQ(form.PostOrder(), (QStringList{"GrowthStages", "CropVarieties", "HarvestClasses", "CropNames"}));
    // Read back from the tables, not from the form, to show that all four edits were really
    // stored.
    EXPECT_EQ(Scalar("SELECT DaysFromOrigin FROM GrowthStages WHERE CropID = 5"), "25");
    EXPECT_EQ(Scalar("SELECT BasePrice FROM HarvestClasses WHERE CropID = 5"), "310");
    EXPECT_EQ(Scalar("SELECT IsCurrent FROM CropVarieties WHERE VarietyID = 51"), "False");
    EXPECT_EQ(Scalar("SELECT ShortName FROM CropNames WHERE CropID = 5"), "WHT");
    // Outside the viticulture-only mode nothing is recorded for copying.
    EXPECT_TRUE(form.ChangedTables().isEmpty());
}

TEST_F(CropSetupTest, TestGuidesNeedItemsAndAVariety)
{
    Crops();
    TCropSetupForm form(7);
    form.FillCropList(false, 7); // no variety
    // No leaf items: the question; No ends it.
    Shell.MessageAnswers = {VekMessage::mrNo};
    form.LeafTestGuides();
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, "Setup Leaf Test Items");
    EXPECT_EQ(Shell.Messages[0].Heading, "Confirmation");
    EXPECT_EQ(Shell.Messages[0].Text, "Leaf test items have not yet been setup or selected.\n\nWould you like to "
                                      "select / setup leaf test items now?");
    // Items but no variety: the note.
    Exec("INSERT INTO SapTest (ID, LongName, UserPick) VALUES (1, 'Nitrate', 1)");
    Shell.Messages.clear();
    form.SapTestGuides();
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, "Setup Sap Test Items");
    EXPECT_EQ(Shell.Messages[0].Text, "Please select at least one Variety to configure a Sap Test Item guide.");
    Shell.Messages.clear();
    // Monitoring guides go straight to the variety note here, with no question about items, and
    // under the caption "Varieties".
    form.ObservationGuides();
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, "Varieties");
    EXPECT_EQ(Shell.Messages[0].Text, "Please select at least one Variety to configure a Monitoring Item guide.");
}

TEST_F(CropSetupTest, WithoutTheWriteRightNothingCanBeChanged)
{
    Crops();
    // The parameter is set first, then the flags are reset and the permissions rebuilt, so that
    // the rights are worked out anew with "/reporter" in force.
    Global::SetParamList({"/reporter"});
    UserCaps::ResetUserFlags();
    UserCaps::RebuildPermissions(0, 0);
    // The precondition of the test: if the right were still there, the refusals below would prove
    // nothing.
    ASSERT_FALSE(Rootstock::CanWriteVineyardLists());
    TCropSetupForm form(7);
    form.FillCropList(false, 5);
    EXPECT_FALSE(form.Config().Editing);
    for (const char *name :
         {"btNewCrop", "btAddVariety", "btEditVariety", "btDeleteVariety", "btAddClass", "btPick2", "btMapStyle"})
        EXPECT_FALSE(form.Button(name)->isEnabled()) << name;
    // Leaving and browsing change no data, so they stay enabled without the write right.
    EXPECT_TRUE(form.Button("btClose")->isEnabled());
    EXPECT_TRUE(form.Button("btBrowse")->isEnabled());
    EXPECT_FALSE(form.Grid(pgVarieties)->Options() & dgEditing);
    EXPECT_FALSE(form.GridInsert(pgVarieties));
    // The methods are called directly, past their disabled buttons, so they have to refuse by
    // themselves. Any dialog that opens fails the test.
    KeyForms::SetModalRunner([](QDialog *) {
        ADD_FAILURE() << "no dialog expected";
        return 2;
    });
    form.AddVariety();
    form.NewCrop();
    // Still the one variety that Crops() inserted.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CropVarieties"), "1");
}

TEST_F(CropSetupTest, TheMonitoringStageIsChosenFromTheCropsGrowthStages)
{
    Crops();
    // Crop 5 uses stages 1 and 2 and crop 7 uses stage 3, though all three are in the master list.
    // A pick list filled from the master list would therefore offer too many. Item 40 is monitored
    // on crop 5 at stage 2, Heading.
    for (const char *sql : {
             "INSERT INTO GrowthStagesMaster (GrowthID, Stage, ClientID) VALUES (1, 'Sowing', 1)",
             "INSERT INTO GrowthStagesMaster (GrowthID, Stage, ClientID) VALUES (2, 'Heading', 1)",
             "INSERT INTO GrowthStagesMaster (GrowthID, Stage, ClientID) VALUES (3, 'Podding', 1)",
             "INSERT INTO GrowthStages (CropID, GrowthID, ClientID) VALUES (5, 1, 1)",
             "INSERT INTO GrowthStages (CropID, GrowthID, ClientID) VALUES (5, 2, 1)",
             "INSERT INTO GrowthStages (CropID, GrowthID, ClientID) VALUES (7, 3, 1)",
             "INSERT INTO CMonItemsMaster (ItemID, Item) VALUES (40, 'Aphids')",
             "INSERT INTO CMonItems (ClientID, ItemID, CropID, GrowthID) VALUES (1, 40, 5, 2)",
         })
        Exec(QLatin1String(sql));
    TCropSetupForm form(7);
    form.FillCropList(false, 5);
    TDBGrid *grid = form.Grid(pgCMon);
    const int column = ColumnOf(grid, "GrowthID");
    ASSERT_GE(column, 0);
    EXPECT_EQ(grid->ColumnField(column)->DisplayLabel(), "Performed at Growth Stage");
    const QModelIndex cell = grid->Model()->index(0, column);
    // The stage's name is shown, not its ID.
    EXPECT_EQ(grid->CellText(cell), "Heading");

    // Asks the grid's delegate for its cell editor, as the grid would when a user starts editing.
    // The test owns the editor here and deletes it before the form and its grid go, as it was
    // created after them.
    std::unique_ptr<QWidget> editor(grid->itemDelegate()->createEditor(grid->viewport(), QStyleOptionViewItem(), cell));
    auto *combo = qobject_cast<QComboBox *>(editor.get());
    ASSERT_NE(combo, nullptr);
    QStringList offered;
    for (int i = 0; i < combo->count(); ++i)
        offered << combo->itemText(i);
    // The names come in alphabetical order, Heading (2) before Sowing (1), so a position in the
    // list cannot be taken for an ID.
    EXPECT_EQ(offered, (QStringList{"Heading", "Sowing"})); // this crop's stages only
    grid->itemDelegate()->setEditorData(combo, cell);
    EXPECT_EQ(combo->currentText(), "Heading");
    // Choosing a stage stores its ID.
    combo->setCurrentIndex(combo->findText("Sowing"));
    grid->itemDelegate()->setModelData(combo, grid->Model(), cell);
    // Stored once the row is left.
    grid->DataSource()->DataSet()->CheckBrowseMode();
    EXPECT_EQ(Scalar("SELECT GrowthID FROM CMonItems WHERE ItemID = 40"), "1");
    EXPECT_EQ(grid->CellText(cell), "Sowing");

    // Another crop offers its own stages.
    form.FillCropList(false, 7);
    // The pick list is rebuilt when the crop changes. Each entry pairs the name shown with the ID
    // stored, here Podding with 3.
    EXPECT_EQ(grid->PickList("GrowthID").size(), 1);
    EXPECT_EQ(grid->PickList("GrowthID").value(0).Text, "Podding");
    EXPECT_EQ(grid->PickList("GrowthID").value(0).Value.toInt(), 3);
}

TEST_F(CropSetupTest, TheScreenOpensAndClosesTheSharedListsItUses)
{
    Crops();
    // The alias points the shared lists at this test's client file. It has to exist before any of
    // them is opened.
    ovData::ovSession()->AddStandardAlias("Vek", ClientFile());
    Lists = new TLists;
    // Runs even when an ASSERT leaves the test early. The data modules are freed before the alias
    // they use is deleted.
    const auto cleanup = qScopeGuard([] {
        dBLists::FreeDataModules();
        ovData::ovSession()->DeleteAlias("Vek");
    });
    // Counts how many of the seven shared lists are open at the moment of the call.
    const auto active = [] {
        QStringList open;
        for (TDataSet *d : {static_cast<TDataSet *>(Lists->CropNames()), static_cast<TDataSet *>(Lists->CropVarieties()),
                            static_cast<TDataSet *>(Lists->MasterNutrients()),
                            static_cast<TDataSet *>(Lists->GrowthStagesMaster()),
                            static_cast<TDataSet *>(Lists->CMonItemsMaster()),
                            static_cast<TDataSet *>(Lists->TargetsList()),
                            static_cast<TDataSet *>(Lists->HarvMonMaster())})
            if (d->Active())
                open << d->Name();
        return open.size();
    };
    // The two crop lists are opened beforehand, so that finding them closed while the dialog is up
    // shows that ShowCropSetup closed them.
    Lists->CropNames()->Open();
    Lists->CropVarieties()->Open();
    // Stays at -1 if the dialog is never run, which the comparison with 5 below would then reveal.
    int whileShown = -1;
    KeyForms::SetModalRunner([&](QDialog *) {
        whileShown = active();
        // The crop lists were closed for fresh rows; the five name look-ups are open.
        EXPECT_FALSE(Lists->CropNames()->Active());
        EXPECT_TRUE(Lists->GrowthStagesMaster()->Active());
        EXPECT_TRUE(Lists->HarvMonMaster()->Active());
        return 1;
    });
    ShowCropSetup(7);
    // Seven lists less the two crop lists.
    EXPECT_EQ(whileShown, 5);
    EXPECT_EQ(active(), 0); // all closed on leaving

    // The form alone closes the nutrients and growth stages.
    OpenSharedLists();
    {
        // The form lives in a scope of its own, so its destruction is what closes two of the
        // lists. The others, such as TargetsList, wait for CloseSharedLists.
        TCropSetupForm form(7);
    }
    EXPECT_FALSE(Lists->MasterNutrients()->Active());
    EXPECT_FALSE(Lists->GrowthStagesMaster()->Active());
    EXPECT_TRUE(Lists->TargetsList()->Active());
    CloseSharedLists(false);
    EXPECT_EQ(active(), 0);
}

TEST_F(CropSetupTest, NotesAreKeptOnTheCropAndEditsAreLogged)
{
    Crops();
    struct TCase {
        const char *typed;
        const char *stored;
    };
    // Notes made up of nothing but spaces are stored as NULL, which reads back here as "<null>".
    const TCase cases[] = {{"Sow early.", "Sow early."}, {"   ", "<null>"}};
    TCropSetupForm form(7);
    form.FillCropList(false, 5);
    for (const TCase &c : cases) {
        // Starts with the opposite of the expected value, so the check also fails if the notes
        // editor never opens.
        bool readOnly = true;
        KeyForms::SetModalRunner([&](QDialog *Dialog) {
            // An unchecked cast: it relies on EditNotes running no other dialog than the memo
            // editor.
            auto *editor = static_cast<TMemoEditForm *>(Dialog);
            readOnly = editor->Memo()->isReadOnly();
            editor->Memo()->setPlainText(QString::fromLatin1(c.typed));
            return 1;
        });
        form.EditNotes();
        EXPECT_FALSE(readOnly);
        EXPECT_EQ(Scalar("SELECT Notes FROM CropNames WHERE CropID = 5").trimmed(), c.stored) << c.typed;
        // Editing the notes must leave LinkedDocuments of the same crop row NULL.
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CropNames WHERE CropID = 5 AND LinkedDocuments IS NULL"), "1");
    }

    // Without the write right the notes open read-only and nothing is stored.
    Exec("UPDATE CropNames SET Notes = 'Kept' WHERE CropID = 5");
    // The right is withdrawn before a second form is created; the first form was made with full
    // rights and is used again below.
    UserCaps::SetUserIsAdmin(false);
    TCropSetupForm reader(7);
    reader.FillCropList(false, 5);
    bool viewOnly = false;
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto *editor = static_cast<TMemoEditForm *>(Dialog);
        viewOnly = editor->Memo()->isReadOnly();
        // setPlainText works from code even on a read-only memo. The runner also returns 1 as if
        // accepted, so it is EditNotes that has to discard the text.
        editor->Memo()->setPlainText("changed");
        return 1;
    });
    reader.EditNotes();
    EXPECT_TRUE(viewOnly);
    EXPECT_EQ(Scalar("SELECT Notes FROM CropNames WHERE CropID = 5"), "Kept");
    // The logged edits below need the write right again.
    UserCaps::SetUserIsAdmin(true);

    // With the edit log on, edits of the crop and of its detail rows are logged under their tables.
    EditOrDelete::GetEditOrDelete()->SetRecordEditsDeletes(true);
    // Switches the log off and frees its object however the test ends, so that the next test does
    // not record edits.
    const auto off = qScopeGuard([] {
        EditOrDelete::GetEditOrDelete()->SetRecordEditsDeletes(false);
        EditOrDelete::FreeEditOrDelete();
    });
    form.FillCropList(false, 5);
    TDataSet *crop = form.Crops();
    // The crop, a variety and a class are each edited and posted once, which must give one "E" row
    // apiece, each under the name of its own table.
    crop->Edit();
    crop->FieldByName("CACode")->SetAsString("WHT");
    crop->Post();
    TDataSet *varieties = form.Detail(pgVarieties);
    varieties->Edit();
    varieties->FieldByName("SeedCost")->SetAsFloat(2.5);
    varieties->Post();
    TDataSet *classes = form.Detail(pgHarvestClasses);
    classes->Edit();
    classes->FieldByName("BasePrice")->SetAsFloat(300);
    classes->Post();
    EXPECT_EQ(RowsOf("SELECT TableName, EditOrDelete FROM EditDelete ORDER BY TableName"),
              (QStringList{"CropNames|E", "CropVarieties|E", "HarvestClasses|E"}));
}

// The same screen in the viticulture-only mode, where the user works on the master crop -999 and
// the changes are copied to the grape crops.
class CropSetupVitTest : public CropSetupTest {
protected:
    void SetUp() override
    {
        CropSetupTest::SetUp();
        // The master has stage 1 at day 0, Shiraz (3) has a different stage at day 7 and Merlot
        // (4) has none. Copying the master must thus both replace rows and add them.
        for (const char *sql : {
                 "INSERT INTO CropNames (ClientID, CropID, CropName, CropType, Viticulture) VALUES (1, -999, "
                 "'Grapes (master)', 'Vine', True)",
                 "INSERT INTO CropNames (ClientID, CropID, CropName, CropType, Viticulture) VALUES (1, 3, 'Shiraz', "
                 "'Vine', True)",
                 "INSERT INTO CropNames (ClientID, CropID, CropName, CropType, Viticulture) VALUES (1, 4, 'Merlot', "
                 "'Vine', True)",
                 "INSERT INTO GrowthStagesMaster (GrowthID, Stage, ClientID) VALUES (1, 'Budburst', 1)",
                 "INSERT INTO GrowthStagesMaster (GrowthID, Stage, ClientID) VALUES (2, 'Flowering', 1)",
                 "INSERT INTO GrowthStages (CropID, GrowthID, ClientID, DaysFromOrigin) VALUES (-999, 1, 1, 0)",
                 "INSERT INTO GrowthStages (CropID, GrowthID, ClientID, DaysFromOrigin) VALUES (3, 2, 1, 7)",
             })
            Exec(QLatin1String(sql));
        // Comes after the database set-up and the rows, as the flag is stored for the current
        // client. The tests mean nothing without it, hence the ASSERT.
        ASSERT_TRUE(ViticultureOnly::VitiSetConfigFlag("VitOnly", true, MultiClient::CurrentClientID));
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so it spans the
    // whole test.
    const TVitOnlyByFlag Edition;
};

TEST_F(CropSetupVitTest, OnlyTheMasterCropAndItsChangesReachEveryGrapeCrop)
{
    ViticultureOnly::VitiAutoPromoteCurrentDataset();
    const QString stages = "SELECT CropID, GrowthID, DaysFromOrigin FROM GrowthStages";
    // Taken after the promotion call above, so whatever that call changes does not count as
    // copying done by the screen.
    const QStringList before = RowsOf(stages);
    // Closing without changes copies nothing.
    KeyForms::SetModalRunner([](QDialog *Dialog) {
        auto *form = qobject_cast<TCropSetupForm *>(Dialog);
        // EXPECT with an if, because ASSERT returns without a value and cannot be used in a lambda
        // that returns one.
        EXPECT_NE(form, nullptr);
        if (form) {
            // The screen was asked for with crop 3 but stands on the master crop, and the crop
            // list is hidden so that no other can be chosen.
            EXPECT_EQ(form->CropID(), -999);
            EXPECT_FALSE(form->CropList()->isVisibleTo(form));
            EXPECT_FALSE(form->Pages()->isTabVisible(pgVarieties));
            EXPECT_EQ(form->Pages()->currentIndex(), int(pgGrowthStages));
            if (qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR"))
                form->grab().save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + "/CropSetupVitOnly.png");
        }
        return 1;
    });
    ShowCropSetupForCrop(3, 3, 9);
    EXPECT_EQ(RowsOf(stages), before);

    // A growth stage of the master crop edited and posted: every grape crop gets the master's stages.
    KeyForms::SetModalRunner([](QDialog *Dialog) {
        auto *form = qobject_cast<TCropSetupForm *>(Dialog);
        if (!form)
            return 2;
        // The edit is posted inside the dialog, and the copying to the other crops is checked once
        // ShowCropSetupForCrop has returned.
        TDataSet *d = form->Detail(pgGrowthStages);
        d->Edit();
        d->FieldByName("DaysFromOrigin")->SetAsInteger(3);
        d->Post();
        return 1;
    });
    ShowCropSetupForCrop(3, 3, 9);
    // Shiraz loses its own stage 2 at day 7 and gets the master's stage 1 at day 3; Merlot, which
    // had no stage, gets the same row.
    EXPECT_EQ(RowsOf(stages), (QStringList{"-999|1|3", "3|1|3", "4|1|3"}));
}

TEST_F(CropSetupVitTest, AMeradoIDIsStoredOnTheMasterStage)
{
    TCropSetupForm form(9);
    form.FillCropList(false, -999);
    TDataSet *stages = form.Detail(pgGrowthStages);
    EXPECT_FALSE(form.SetMeradoID(pgGrowthStages, 17)); // only while the row is edited
    stages->Edit();
    EXPECT_TRUE(form.SetMeradoID(pgGrowthStages, 17));
    stages->Post();
    // The number lands in the master list of stages and not in the crop's own row, which is why
    // the form is filled again before the value is read from the detail.
    EXPECT_EQ(RowsOf("SELECT GrowthID, MeradoGrowthStageID FROM GrowthStagesMaster"),
              (QStringList{"1|17", "2|<null>"}));
    // Every crop using the stage shows it.
    form.FillCropList(false, -999);
    EXPECT_EQ(form.Detail(pgGrowthStages)->FieldByName("MeradoGrowthStageID")->AsInteger(), 17);
}

TEST_F(CropSetupVitTest, AMeradoIDTypedInTheGridGoesToTheMasterListRow)
{
    // The pest starts with Merado ID 4 in TargetsList, while PestList just links it to the master
    // crop. The typed value has to travel from the crop's grid to that list.
    Exec("INSERT INTO TargetsList (ClientID, ItemID, ItemName, ItemType, MeradoID) VALUES (1, 30, 'Mildew', 0, 4)");
    Exec("INSERT INTO PestList (PestID, CropID, ClientID) VALUES (30, -999, 1)");
    TCropSetupForm form(9);
    form.FillCropList(false, -999);
    struct TCase {
        TPage page;
        const char *field, *typed, *check, *stored;
    };
    // The rows build on each other: 88 is typed with spaces and stored trimmed, then the last row
    // empties the same cell, so it clears a value known to be there.
    const TCase cases[] = {
        {pgGrowthStages, "MeradoGrowthStageID", "23",
         "SELECT GrowthID, MeradoGrowthStageID FROM GrowthStagesMaster", "1|23,2|<null>"},
        {pgPests, "MeradoID", " 88 ", "SELECT ItemID, MeradoID FROM TargetsList", "30|88"},
        // Emptied: the master row's ID is cleared.
        {pgPests, "MeradoID", "", "SELECT ItemID, MeradoID FROM TargetsList", "30|<null>"},
    };
    for (const TCase &c : cases) {
        TDBGrid *grid = form.Grid(c.page);
        const int column = ColumnOf(grid, c.field);
        ASSERT_GE(column, 0) << c.field;
        const QModelIndex cell = grid->Model()->index(0, column);
        // The column belongs to another table than the one the grid edits, so it is checked first
        // that the cell accepts typing at all.
        ASSERT_TRUE(grid->Model()->flags(cell) & Qt::ItemIsEditable) << c.field;
        EXPECT_TRUE(grid->Model()->setData(cell, QString(c.typed), Qt::EditRole)) << grid->Model()->LastError().toStdString();
        // Written once the row is left.
        grid->DataSource()->DataSet()->CheckBrowseMode();
        EXPECT_EQ(RowsOf(c.check).join(','), c.stored) << c.field;
        // The grid shows the stored value at once, read from the master list.
        EXPECT_EQ(grid->Model()->data(cell, Qt::DisplayRole).toString(), QString(c.typed).trimmed()) << c.field;
        // What is recorded is the crop's detail table of that page, GrowthStages or PestList,
        // although the number itself was written to the master list.
        EXPECT_TRUE(form.ChangedTables().contains(c.page == pgGrowthStages ? "GrowthStages" : "PestList"));
    }
    // Text that is no number is refused and nothing is written.
    TDBGrid *grid = form.Grid(pgGrowthStages);
    const QModelIndex cell = grid->Model()->index(0, ColumnOf(grid, "MeradoGrowthStageID"));
    EXPECT_FALSE(grid->Model()->setData(cell, QString("x1"), Qt::EditRole));
    // Still the 23 typed in the first case.
    EXPECT_EQ(Scalar("SELECT MeradoGrowthStageID FROM GrowthStagesMaster WHERE GrowthID = 1"), "23");
}

TEST_F(CropSetupVitTest, TheMasterCropMustExist)
{
    // With the master crop gone there is nothing to edit in this mode. The call has to throw
    // before it shows a dialog, and the runner reports any that appears.
    Exec("DELETE FROM CropNames WHERE CropID = -999");
    KeyForms::SetModalRunner([](QDialog *) {
        ADD_FAILURE() << "nothing should be shown";
        return 2;
    });
    try {
        ShowCropSetupForCrop(3, 0, 9);
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Unable to Locate Master Crop!");
    }
}

} // namespace
