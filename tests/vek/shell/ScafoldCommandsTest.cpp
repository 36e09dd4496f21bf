// The main window's menu commands: every item reaches a command, the screens of other parts are opened with the
// arguments of their item, guards keep commands from running, screens not in this build say so, long commands
// restart the timers, and the commands worked out here (report titles and SQL, outside programs, the precision
// data processor, customising) do what the user expects.

#include "tests/support/TestSupport.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/GlobalSystem.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/shell/ClientFeatures.h"
#include "vek/shell/CompanySettings.h"
#include "vek/shell/ProgramOptions.h"
#include "vek/shell/ScafoldCommands.h"
#include "vek/shell/ScafoldConfigCommands.h"
#include "vek/shell/ScafoldForm.h"
#include "vek/shell/ScafoldMenus.h"
#include "vek/shell/ScafoldReportCommands.h"
#include "vek/shell/ScafoldServices.h"
#include "vek/shell/ScafoldUtilityCommands.h"

#include "lib/ovdata/ConfigFiler.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QScopeGuard>
#include <QTimer>

namespace {

using namespace ScafoldCommands;
using namespace SysUtils;

// One call of a fake screen creator. The arguments are kept as the creator got them, after the
// command filled in its placeholders, so a test can compare them whole.
struct TOpened {
    QString Creator;
    QVariantList Args;
};

// The commands read their flags, hooks and screens from process-wide places, so SetUp puts those
// back to defaults and TearDown does it again for the tests that follow. A test then sets just the
// state it is about, and judges a command by what landed in Opened, Shell.Messages and
// Shell.Traps.
class ScafoldCommandsTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        SettingsStoreFixture::AddMainDataset();
        Registry::Entry<ScafoldServices::TServices>() = ScafoldServices::TServices();
        ProgramOptions::Flags() = ProgramOptions::TProgramFlags();
        ProgramOptions::LastInputs() = ProgramOptions::TOptionInputs();
        ClientFeatures::ClientFlags() = ClientFeatures::TClientFlags();
        Version::Flags() = Version::TVersionFlags();
        // The commands are run by an administrator unless a test says otherwise.
        UserCaps::SetUserIsAdmin(true);
        // This covers the main menu's commands. The tests that walk over the whole menu, or expect
        // messages for items without a command, also call ScafoldServices::RegisterScafoldCommands
        // themselves.
        RegisterMainMenuCommands();
        // From here no screen has a creator, so a command that wants one reports "not available"
        // until the test calls Fake or RegisterScreen for it. Several tests lean on this to notice
        // a command that ran when it should not have.
        ResetScreens();
        Form = std::make_unique<TScafoldForm>(nullptr, false);
    }
    void TearDown() override
    {
        // The form goes first, while the commands, hooks and flags it works with are still in
        // place. The base fixture goes last.
        Form.reset();
        ResetScreens();
        // A test may have put in a StartDetached that holds a reference to one of its local
        // variables, which is gone by now, so the replacement must not stay behind.
        ScafoldUtilityCommands::ResetProcessRunner();
        // The factory set by a test refers to that test's locals. It is cleared before the bridge
        // is freed, so a later command cannot make another fake from it.
        Registry::Entry<ScafoldConfigCommands::TCorbelinkFactory>() = nullptr;
        ScafoldConfigCommands::FreeCorbelink();
        Registry::Entry<ScafoldConfigCommands::TPrecisionMapHooks>() = {};
        Registry::Entry<ScafoldServices::TServices>() = ScafoldServices::TServices();
        ProgramOptions::Flags() = ProgramOptions::TProgramFlags();
        ClientFeatures::ClientFlags() = ClientFeatures::TClientFlags();
        CompanySettings::ClearCompanySwitches();
        Version::Flags() = Version::TVersionFlags();
        // SetUp gives administrator rights to the tests here; they are taken away again so that
        // other fixtures in the same process do not inherit them.
        UserCaps::SetUserIsAdmin(false);
        Global::SetProgramFolder(QString());
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }

    // A fake creator that records its calls and returns Result.
    void Fake(const QString &Creator, QVariant Result = {})
    {
        // Result is copied into the creator when it is registered, so changing the answer takes
        // another Fake call for the same name, as the import and customise tests do. The default,
        // an invalid QVariant, plays a screen that was cancelled or has nothing to return.
        RegisterScreen(Creator, [this, Creator, Result](const QVariantList &Args) {
            // Calls to different creators share one list in the order they happen, so a command
            // that opens a picker and then a browser leaves the picker at index 0 and the browser
            // at index 1.
            Opened.append({Creator, Args});
            return Result;
        });
    }
    // Takes the name of a menu item, or of a toolbar button such as btnMachineryEvents. Errors
    // thrown by the command end up in Shell.Traps rather than in the test.
    void Run(const QString &Item) { Form->RunMenuCommand(Item); }

    std::unique_ptr<TScafoldForm> Form;
    QList<TOpened> Opened;
};

// The menu items whose commands belong to other units: the MultiClient menu, the About box and the exchange
// window's data merging commands.
QSet<QString> OtherUnitsItems()
{
    QSet<QString> items{QStringLiteral("About1"),
                        QStringLiteral("MonthlyLiveweightUpdate2"),
                        QStringLiteral("LogoutDatatoaRemoteDataset1"),
                        QStringLiteral("LoginDatafromaRemoteDataset1"),
                        QStringLiteral("RefreshOverwriteDatafromMasterDataset1"),
                        QStringLiteral("CreateUpdatefileforMasterDataset1"),
                        QStringLiteral("KVSConfigurationLists1")};
    // The set grows while the definitions are read: an item under MultiClient1 is added as a
    // parent itself, so its own children are taken too. This works in one pass as long as a
    // submenu is defined before the items in it.
    QSet<QString> parents{QStringLiteral("MultiClient1")};
    for (const ScafoldMenus::TMenuItemDef &def : ScafoldMenus::MenuItemDefs())
        if (parents.contains(def.Parent)) {
            items.insert(def.Name);
            parents.insert(def.Name);
        }
    return items;
}

TEST_F(ScafoldCommandsTest, EveryItemOfTheseMenusHasACommand)
{
    ScafoldServices::RegisterScafoldCommands();
    const QSet<QString> others = OtherUnitsItems();
    // Names are collected instead of failing at the first one, so a failing run lists all the
    // items that lack a command.
    QStringList missing;
    for (const ScafoldMenus::TMenuItemDef &def : ScafoldMenus::MenuItemDefs()) {
        // Submenus, popups and separators have nothing to run, so they need no command. The items
        // of other units are left out because their commands are not registered by this test.
        if (def.HasItems || def.Popup || def.Caption == QLatin1String("-") || others.contains(def.Name))
            continue;
        if (!Scafold::MenuCommand(def.Name))
            missing << def.Name;
    }
    EXPECT_EQ(missing, QStringList());
    // Toolbar buttons without a menu item of their own have their commands too.
    for (const char *button : {"SANListButton", "btnMachineryEvents"})
        EXPECT_TRUE(Scafold::MenuCommand(QString::fromLatin1(button))) << button;
}

TEST_F(ScafoldCommandsTest, ItemsOpenTheirScreensWithTheirArguments)
{
    // The rainfall chart is passed the current year as text, so the expected value is worked out
    // when the test runs.
    const int year = YearOf(Now());
    // Many items share a screen and differ in nothing but the arguments, so the arguments are the
    // real subject here. FertReps2 and FertReps1 both open ShowFertiliserReports, one with true
    // and the other with false; mixing them up would still open a screen.
    const struct {
        const char *Item;
        const char *Creator;
        QVariantList Args;
    } cases[] = {
        {"Soil1", "ShowSoilTestRecords", {}},
        {"SoilTests1", "ShowSoilTestRecords", {}},
        {"PetioleTestandNutritionRecommendations1", "ShowLeafTestRecords", {}},
        {"MachineryQARecords1", "ShowQualityAssuranceRecords", {7, -1}},
        {"GrainStorageRecord1", "ShowQualityAssuranceRecords", {4, -1}},
        {"WaterSourceMonitoringRecords1", "ShowQualityAssuranceRecords", {8, -1}},
        {"ZandrelQAReports2", "ShowQualityAssuranceReports", {-1}},
        {"MachineryQAReport2", "ShowQualityAssuranceReports", {7}},
        {"BarleyQAReport1", "ShowCroppedAreasQAReport", {2}},
        {"FoodCropQA2", "ShowCroppedAreasQAReport", {1}},
        {"FertReps2", "ShowFertiliserReports", {true}},
        {"FertReps1", "ShowFertiliserReports", {false}},
        {"MobWoolReports1", "ShowWoolReports", {1}},
        {"GrowingSeasonRainfallReport1", "ShowMonthlyTotalsChart", {2, QString(), QString::number(year)}},
        {"PaddockBudgeting1", "ShowPdkYearView", {1}},
        {"PaddockYearRecords1", "ShowPdkYearView", {0}},
        {"CSVFile1", "ShowAnimalImport", {0}},
        {"TruTestImport1", "ShowAnimalImport", {5}},
        {"SILExport1", "ShowCSVExport", {4}},
        {"BreedValues1", "ShowBreedPlanImport", {}},
        {"Projects1", "ShowWorkLists", {3, 3}},
        {"ExportConfigurationLists2", "ExportConfigurationLists", {73100}},
        {"DetailWithhold2", "ShowChemicalIntervalReport", {QStringLiteral("WHP")}},
        {"HarvestStockOnHandReport2", "ShowStandardReport",
         {QStringLiteral("qrep_HarvestSOH"), QStringLiteral("SELECT HarvestStockOnHand.* FROM HarvestStockOnHand"),
          QStringLiteral("9999")}},
    };
    for (const auto &c : cases) {
        Opened.clear();
        // With the earlier screens gone, this row's creator is the sole one registered. One entry
        // in Opened therefore proves the right screen was opened, and the Creator field need not
        // be compared.
        ResetScreens();
        Fake(QString::fromLatin1(c.Creator));
        Run(QString::fromLatin1(c.Item));
        ASSERT_EQ(Opened.size(), 1) << c.Item;
        EXPECT_EQ(Opened[0].Args, c.Args) << c.Item;
    }
    // A command that also tried some other screen would have left a "not available" message, so an
    // empty list rules out extra openings in all rows.
    EXPECT_TRUE(Shell.Messages.isEmpty());
}

TEST_F(ScafoldCommandsTest, AScreenNotInThisBuildSaysSoNamingTheItem)
{
    // No creator has been faked, so the command falls through to the message. The text names the
    // item by its caption, \"Soil Tests\", and not by the creator's name.
    Run(QStringLiteral("Soil1"));
    Run(QStringLiteral("CropRep4")); // after its budget context
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("\"Soil Tests\" is not available in this program."));
    EXPECT_EQ(Shell.Messages[1].Text, QStringLiteral("\"Annual Crop Summary Report\" is not available in this program."));
    // A screen this build has is opened through its hook.
    int maps = 0;
    Registry::Entry<ScafoldServices::TServices>().ShowFarmMap = [&] { ++maps; };
    // The hook was still empty when SetUp registered the commands, so registration is repeated now
    // that it is set. Both items below lead to the same hook, which makes the count 2.
    RegisterMainMenuCommands();
    Run(QStringLiteral("DisplayFarmMap1"));
    Run(QStringLiteral("FarmMap"));
    EXPECT_EQ(maps, 2);
    EXPECT_EQ(Shell.Messages.size(), 2);
}

TEST_F(ScafoldCommandsTest, ItemsWithoutACommandAndHelpWithoutItsFileSaySoInsteadOfDoingNothing)
{
    ScafoldServices::RegisterScafoldCommands();
    // A help file is named but never put in place, which is the state in which the help items must
    // give the second text instead of the first.
    Global::SetHelpFile(QStringLiteral("vek.chm"));
    const QString noCommand = QStringLiteral("\"%1\" is a menu item without a command.");
    const QString noHelp = QStringLiteral("\"%1\" opens the help file, which is not installed with this program.");
    const struct {
        const char *Item;
        const char *Caption;
        // A reference to one of the two templates above. arg() returns a new string, so the
        // template stays usable for the next row.
        const QString &Text;
    } cases[] = {
        {"LivestockForecasting1", "Livestock Forecasting", noCommand},
        {"HarvestTestsResults2", "Harvest Tests Results", noCommand},
        {"ViewErrorLog1", "View Error Log", noCommand},
        {"RestoreFromXML1", "Restore From XML", noCommand},
        {"TruncateTransactionTables1", "Truncate Transaction Tables", noCommand},
        {"Contents1", "Contents", noHelp},
        {"FrequentlyAskedQuestions1", "Frequently Asked Questions", noHelp},
    };
    for (const auto &c : cases) {
        Shell.Messages.clear();
        Run(QString::fromLatin1(c.Item));
        ASSERT_EQ(Shell.Messages.size(), 1) << c.Item;
        EXPECT_EQ(Shell.Messages[0].Text, c.Text.arg(QString::fromLatin1(c.Caption))) << c.Item;
    }
    // TearDown does not touch the help file name, so the test clears it itself.
    Global::SetHelpFile(QString());
}

TEST_F(ScafoldCommandsTest, GuardsKeepCommandsFromRunning)
{
    const struct {
        const char *Item;
        const char *Creator;
        // Puts the program into the state where the command may run (true) or must not (false).
        // The direction belongs to the row: the livestock batch report uses !on because it is
        // closed to datasets with VitOnly set, while the crop phenology row needs VitOnly.
        std::function<void(bool)> Allow;
    } cases[] = {
        {"CropPhenology1", "ShowCropPhenology", [](bool on) { ClientFeatures::ClientFlags().VitOnly = on; }},
        {"MeradoIrriSched1", "ShowIrrigationScheduling", [](bool on) { ClientFeatures::ClientFlags().VitOnly = on; }},
        {"Phenology2", "ShowPhenologyReports", [](bool on) { ClientFeatures::ClientFlags().VitOnly = on; }},
        {"LivestockBatchNumbersUseageReport1", "ShowBatchUsageReport",
         [](bool on) { ClientFeatures::ClientFlags().VitOnly = !on; }},
        {"LivestockActivitiesDiary1", "ShowLSDiary", [](bool on) { ClientFeatures::ClientFlags().Livestock = on; }},
        {"TimeSheetQuickAdd1", "ShowTimeSheetQuickAdd",
         [](bool on) { ClientFeatures::ClientFlags().UseHorticulture = on; }},
        {"SprayerCalibrationRecords1", "ShowSprayerCalibrationRecords",
         [](bool on) {
             // Horticulture is switched on in both rounds, so the company switch alone decides.
             // With on false the switch is set and the command must stay shut.
             ClientFeatures::ClientFlags().UseHorticulture = true;
             CompanySettings::SetCompanySwitch(CompanySettings::csWendmoor, !on);
         }},
        {"SprayerCalibrationReport1", "ShowSprayCalibrationReport",
         [](bool on) {
             // Also on in both rounds; otherwise the blocked round could pass because of the
             // missing horticulture flag and prove nothing about the edition.
             ClientFeatures::ClientFlags().UseHorticulture = true;
             Version::Flags().UseCropOnly = !on; // the crop-diary edition
         }},
        {"mniPaymentTypes1", "ShowWorkLists",
         [](bool on) {
             // The company is the same in both rounds, which leaves the administrator right as the
             // one difference between them.
             CompanySettings::SetCompanySwitch(CompanySettings::csOrbanvale, true);
             UserCaps::SetUserIsAdmin(on);
         }},
        {"UnitsofMeasureandPackageSizes1", "ShowUnitsOfMeasure", [](bool on) { Version::Flags().UseCropOnly = !on; }},
        {"CSVFile2", "ShowCSVExport", [](bool on) { Version::Flags().UseViticulture = !on; }},
        {"ExportRecommendations1", "ShowExportRecommendations", [](bool on) { Version::Flags().UseCropOnly = !on; }},
        {"ImageManager1", "ShowImageManager", [](bool on) { Version::Flags().UsePrecisionMaps = on; }},
        {"PaddockSummaryReport1", "ShowMultiClientReport", [](bool on) { Version::Flags().UseMultiClient = on; }},
        {"ConsumablesInventoryStockTakeReport1", "ShowInventoryTransactionsReport",
         [](bool on) { Version::Flags().UseConsumableInterfacing = on; }},
        {"GeneralOverheads1", "ShowGeneralOverheads", [](bool on) { ProgramOptions::Flags().GeneralOverheads = on; }},
        {"btnMachineryEvents", "ShowQualityAssuranceRecords",
         [](bool on) { ProgramOptions::Flags().MachMaintenaceAndScheduling = on; }},
    };
    // Answered with yes for all rows, so a missing map view cannot be the reason a command stays
    // shut in the blocked round.
    Registry::Entry<ScafoldServices::TServices>().FarmMapViewExists = [] { return true; };
    for (const auto &c : cases) {
        // The blocked round must come first. The payment types row changes the administrator
        // right, which the resets below do not restore; ending with true leaves it on for later
        // rows such as UnitsofMeasureandPackageSizes1 and GeneralOverheads1, which need it.
        for (bool allowed : {false, true}) {
            Opened.clear();
            ResetScreens();
            Fake(QString::fromLatin1(c.Creator));
            c.Allow(allowed);
            Run(QString::fromLatin1(c.Item));
            EXPECT_EQ(Opened.size(), allowed ? 1 : 0) << c.Item << " allowed " << allowed;
        }
        // Reset after both rounds, so a flag set by one row cannot open or shut the command of the
        // next. SetUp has already done the same for the first row.
        ClientFeatures::ClientFlags() = ClientFeatures::TClientFlags();
        Version::Flags() = Version::TVersionFlags();
        ProgramOptions::Flags() = ProgramOptions::TProgramFlags();
        CompanySettings::ClearCompanySwitches();
    }
    // A guarded command that does not run says nothing either.
    EXPECT_TRUE(Shell.Messages.isEmpty());
}

TEST_F(ScafoldCommandsTest, AdministratorCommandsRunForAdministratorsOnly)
{
    // Items the menus offer to administrators alone: by their own rule, or in the Utilities and Configuration
    // menus, whose shortcuts work even while the menu is disabled.
    const struct {
        const char *Item;
        const char *Creator;
    } cases[] = {
        {"GeneralOverheads1", "ShowGeneralOverheads"},
        {"UnitsofMeasureandPackageSizes1", "ShowUnitsOfMeasure"},
        {"ExportConfigurationLists2", "ExportConfigurationLists"},
        {"Projects1", "ShowWorkLists"},
    };
    // GeneralOverheads1 needs this option as well as the right. Without it the administrator round
    // would open nothing.
    ProgramOptions::Flags().GeneralOverheads = true;
    for (const auto &c : cases)
        for (bool administrator : {false, true}) {
            Opened.clear();
            ResetScreens();
            Fake(QString::fromLatin1(c.Creator));
            UserCaps::SetUserIsAdmin(administrator);
            // Goes through the form's QAction instead of Run, because a click or a shortcut
            // arrives that way and the right has to be checked there too.
            Form->Item(QString::fromLatin1(c.Item))->trigger();
            EXPECT_EQ(Opened.size(), administrator ? 1 : 0) << c.Item << " administrator " << administrator;
        }
    EXPECT_TRUE(Shell.Messages.isEmpty());

    // Every item of the two administrator menus, run by another user, does nothing at all.
    UserCaps::SetUserIsAdmin(false);
    // With no screens registered, a command that slips past the check has to report a missing
    // screen, and the empty message list below would catch it.
    ResetScreens();
    QSet<QString> menus{QStringLiteral("Utilities1"), QStringLiteral("Configuration1")};
    for (const ScafoldMenus::TMenuItemDef &def : ScafoldMenus::MenuItemDefs()) {
        if (!menus.contains(def.Parent))
            continue;
        // Adding the item's name brings in the items under it, so nested submenus of the two menus
        // are covered as well. As in OtherUnitsItems, a parent has to be defined before its
        // children.
        menus.insert(def.Name);
        if (!def.HasItems && def.Caption != QLatin1String("-"))
            Form->Item(def.Name)->trigger();
    }
    EXPECT_TRUE(Shell.Messages.isEmpty()) << Shell.Messages.size();
    // A command that started and then failed would show up here and not among the messages.
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(ScafoldCommandsTest, ReportBudgetContext)
{
    Fake(QStringLiteral("ShowAnnualPaddockSummaryReports"));
    // A budget is selected on purpose: the first argument must still come out as 0 for the main
    // menu's report, not as 12.
    Registry::Entry<ScafoldServices::TServices>().SelectedBudgetID = [] { return 12; };
    // From the main Reports menu the report is on actual records, whatever the season view has selected.
    Run(QStringLiteral("CropRep4"));
    ASSERT_EQ(Opened.size(), 1);
    EXPECT_EQ(Opened[0].Args, (QVariantList{0, -1, -1, 1}));

    // From elsewhere (the season view's own menus) the selected budget is the context ...
    TCommandDef def{{}, gNone, sBudget, QStringLiteral("ShowAnnualPaddockSummaryReports"),
                    {QStringLiteral("$budget"), -1, -1, 0}};
    // The run above left its menu item as the last command. Clearing it makes the next run count
    // as coming from elsewhere, so \"$budget\" is filled from SelectedBudgetID.
    Scafold::LastMenuCommand = nullptr;
    RunCommandDef(def);
    ASSERT_EQ(Opened.size(), 2);
    EXPECT_EQ(Opened[1].Args, (QVariantList{12, -1, -1, 0}));
    // ... and without a budget selected the command stops after its note.
    Registry::Entry<ScafoldServices::TServices>().SelectedBudgetID = [] { return -999; };
    // The definition is run directly, not through the form, so the abort reaches the test as an
    // exception.
    EXPECT_THROW(RunCommandDef(def), EAbort);
    EXPECT_EQ(Opened.size(), 2);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Please select a Budget before proceeding."));
    // Without a paddock-season view the report is on actual records.
    Registry::Entry<ScafoldServices::TServices>().SelectedBudgetID = [] { return std::optional<int>(); };
    RunCommandDef(def);
    ASSERT_EQ(Opened.size(), 3);
    EXPECT_EQ(Opened[2].Args, (QVariantList{0, -1, -1, 0}));
}

TEST_F(ScafoldCommandsTest, LongCommandsRestartTheTimersAlsoWhenTheScreenFails)
{
    QTimer diaryTimer;
    // The interval of 100 seconds is far longer than the test, so the timer does not fire and only
    // its active state matters.
    diaryTimer.start(100000);
    Form->RegisterPausableTimer(QStringLiteral("LSDiary.MsgTimer"), &diaryTimer);
    // Starts as true so that the test also fails when the creator is never called.
    bool activeInside = true;
    RegisterScreen(QStringLiteral("ShowAnimalImport"), [&](const QVariantList &) -> QVariant {
        activeInside = diaryTimer.isActive();
        // The exception leaves the screen before it can return normally, so the restart has to
        // happen on the way out of the command as well. The form then hands the error to the trap.
        throw Exception(QStringLiteral("import failed"));
    });
    Run(QStringLiteral("PregnancyTests1"));
    EXPECT_FALSE(activeInside);
    EXPECT_TRUE(diaryTimer.isActive());
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Message, QStringLiteral("import failed"));
}

TEST_F(ScafoldCommandsTest, ReportTitleFromCaption)
{
    // A doubled ampersand is a visible one and becomes \"and\", a single one marks the shortcut
    // and goes, and closing dots and outer spaces are cut. The pair has to be dealt with before
    // the single one: dropping every ampersand first would turn \"&Staff && Contractor
    // Reports...\" into a title without its \"and\".
    const std::pair<const char *, const char *> cases[] = {
        {"&Perennial Crop Layouts && Areas Report...", "Perennial Crop Layouts and Areas Report"},
        {"&Staff && Contractor Reports...", "Staff and Contractor Reports"},
        {"Crop &Yields and Areas Planted Reports...", "Crop Yields and Areas Planted Reports"},
        {" Plain ", "Plain"},
    };
    for (const auto &[caption, title] : cases)
        EXPECT_EQ(ScafoldReportCommands::ReportTitle(QString::fromLatin1(caption)), QString::fromLatin1(title));
}

TEST_F(ScafoldCommandsTest, PerennialLayoutsListOnlyPlantingsWithCropAndVariety)
{
    Exec(QStringLiteral("INSERT INTO Farms (FarmID, ClientID, Farm) VALUES (1, 1, 'Home')"));
    Exec(QStringLiteral("INSERT INTO CropNames (CropID, CropName) VALUES (5, 'Grapes')"));
    Exec(QStringLiteral("INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (50, 5, 'Shiraz')"));
    // An empty name, not a missing row: the planting in paddock 11 joins to this variety and must
    // still be left out.
    Exec(QStringLiteral("INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (51, 5, '')"));
    Exec(QStringLiteral("INSERT INTO SoilList (SoilId, Soil) VALUES (3, 'Loam')"));
    for (int pdk : {10, 11, 12})
        Exec(QStringLiteral("INSERT INTO PdkStats (PdkID, FarmID, Pdk, SoilId, EmmitterSpacing) VALUES (%1, 1, 'P%1', "
                            "3, 0.5)")
                 .arg(pdk));
    // The planting's spacing of 0.8 differs from the paddock's 0.5, so the result shows which
    // table the value came from: the planting for vitOnly, the paddock otherwise. Paddock 12 gets
    // no planting and must not be listed, which leaves one row of three paddocks.
    Exec(QStringLiteral("INSERT INTO PerennialCrops (PdkID, VarietyID, Area, EmmitterSpacing) VALUES (10, 50, 4, 0.8)"));
    Exec(QStringLiteral("INSERT INTO PerennialCrops (PdkID, VarietyID, Area, EmmitterSpacing) VALUES (11, 51, 3, 0.8)"));
    for (bool vitOnly : {false, true}) {
        auto query = dbUtil::OpenQuery(ScafoldReportCommands::PerennialLayoutsSQL(vitOnly), dbUtil::ooReRaise);
        ASSERT_EQ(query->RecordCount(), 1) << vitOnly;
        EXPECT_EQ(query->FieldByName(QStringLiteral("Paddock"))->AsString(), QStringLiteral("P10"));
        EXPECT_EQ(query->FieldByName(QStringLiteral("Soil"))->AsString(), QStringLiteral("Loam"));
        EXPECT_DOUBLE_EQ(query->FieldByName(QStringLiteral("EmmitterSpacing"))->AsFloat(), vitOnly ? 0.8 : 0.5);
    }
    // The command hands the query and the title to the standard report.
    Fake(QStringLiteral("ShowStandardReport"));
    // VitOnly is off by default, so the command must pass the query built with false. The last
    // argument is the title made from the item's caption.
    Run(QStringLiteral("PerennialReps"));
    ASSERT_EQ(Opened.size(), 1);
    EXPECT_EQ(Opened[0].Args,
              (QVariantList{QStringLiteral("qrep_CropLayout2"), ScafoldReportCommands::PerennialLayoutsSQL(false),
                            QStringLiteral("9999"), QStringLiteral("Perennial Crop Layouts and Areas Report")}));
}

TEST_F(ScafoldCommandsTest, DailyWeatherBrowseTakesTheStationsRowsOfThePeriod)
{
    Exec(QStringLiteral("INSERT INTO RainGauges (GaugeID, Gauge) VALUES (4, 'North')"));
    Exec(QStringLiteral("INSERT INTO RainGauges (GaugeID, Gauge) VALUES (5, 'South')"));
    const TDateTime from = EncodeDate(2024, 3, 1), to = EncodeDate(2024, 3, 31);
    // Station 4 has rows on the first, a middle and the last day of March, so both ends of the
    // period are tested as included. The row of station 5 lies inside the period and must be
    // dropped for its station.
    for (const auto &[gauge, day] : {std::pair{4, 1}, {4, 15}, {4, 31}, {5, 15}})
        Exec(QStringLiteral("INSERT INTO WeatherStationData (GaugeID, TheDate, [Year], MonthNumber, Rainfall) VALUES "
                            "(%1, %2, 2024, 3, 1)")
                 .arg(gauge)
                 .arg(dbUtil::DateToSQL(EncodeDate(2024, 3, day))));
    // Outside March but inside 2024: the browse must leave this row out and the year's report must
    // count it.
    Exec(QStringLiteral("INSERT INTO WeatherStationData (GaugeID, TheDate) VALUES (4, %1)")
             .arg(dbUtil::DateToSQL(EncodeDate(2024, 4, 1))));
    Fake(QStringLiteral("PickStationDates"), QVariantList{QStringLiteral("North"), from, to});
    Fake(QStringLiteral("BrowseDataset"));
    Run(QStringLiteral("Daily1"));
    ASSERT_EQ(Opened.size(), 2);
    // The picker is offered 1 January of the current year as its first date.
    EXPECT_EQ(Opened[0].Args.value(0).toDouble(), EncodeDate(YearOf(Now()), 1, 1));
    const QString sql = Opened[1].Args.value(0).toString();
    EXPECT_EQ(Opened[1].Args.value(1).toString(), ScafoldReportCommands::DailyWeatherBrowseTitle(QStringLiteral("North"), from, to));
    EXPECT_EQ(Opened[1].Args.value(2).toInt(), 49);
    // The query is run instead of compared as text, so it may be reworded freely as long as it
    // finds the rows of 1, 15 and 31 March.
    EXPECT_EQ(dbUtil::OpenQuery(sql, dbUtil::ooReRaise)->RecordCount(), 3);
    // The report covers the chosen year in report order.
    auto report = dbUtil::OpenQuery(ScafoldReportCommands::DailyWeatherReportSQL(4, EncodeDate(2024, 1, 1),
                                                                                 EncodeDate(2024, 12, 31)),
                                    dbUtil::ooReRaise);
    // The three March rows and the one of 1 April; station 5 stays out here too.
    EXPECT_EQ(report->RecordCount(), 4);
    // Cancelled: nothing is browsed.
    Opened.clear();
    // Without a result the picker counts as cancelled. BrowseDataset is still faked, so a browse
    // that went ahead would make the count 2.
    Fake(QStringLiteral("PickStationDates"));
    Run(QStringLiteral("Daily1"));
    EXPECT_EQ(Opened.size(), 1);
}

TEST_F(ScafoldCommandsTest, AnimalTraitsBrowseStoresTheMenuTagOnlyWhenMissing)
{
    Fake(QStringLiteral("ShowTraitBrowseSelect"));
    const QString key = QStringLiteral("ShowAnimalsMenuTag");
    Run(QStringLiteral("SAReports"));
    // The default of 99 tells a stored -1 apart from a missing setting, which would read as 99.
    EXPECT_EQ(ConfigFiler::GetConfigInteger(1, key, 99), -1);
    ConfigFiler::SetConfigInteger(1, key, 5);
    Run(QStringLiteral("SAReports1"));
    // The value was already there, so the second item must leave it alone, though it opens the
    // selection all the same.
    EXPECT_EQ(ConfigFiler::GetConfigInteger(1, key, 99), 5);
    EXPECT_EQ(Opened.size(), 2);
}

// ---- Outside programs

// A program that writes its arguments, one a line, into the file beside it named "args.txt".
QString WriteArgsProgram(const QString &Folder, const QString &Name)
{
    QDir().mkpath(Folder);
    const QString path = QDir(Folder).filePath(Name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // Quoting \"$@\" keeps an argument with spaces in one piece, and writing one argument a line
    // shows where the program saw them divided. The first line names the interpreter, so the .exe
    // ending of the file does not matter.
    file.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\n");
    file.close();
    // Without the execute permission the system would refuse to start the script.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QStringList ReadArgs(const QString &Folder, int WaitMs)
{
    const QString file = QDir(Folder).filePath(QStringLiteral("args.txt"));
    QElapsedTimer timer;
    timer.start();
    // The program was started detached and nobody waits for it, so its file is polled for until
    // WaitMs has passed.
    while (!QFile::exists(file) && timer.elapsed() < WaitMs)
        QTest::qWait(20);
    // The shell creates the file before the first argument is written into it, so finding it does
    // not yet mean it is complete.
    QTest::qWait(50);
    // The text ends with a newline, and skipping empty parts drops the empty piece after it. An
    // empty argument would be dropped as well.
    return QString::fromUtf8(TestSupport::FileBytes(file)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST_F(ScafoldCommandsTest, DisconnectedDesktopGetsTheClientOnItsOwnArguments)
{
    // A folder name that would break a command line joined from text.
    const QString folder = Dir() + QStringLiteral("/prog \"x\" & y;/");
    Global::SetProgramFolder(folder);
    Run(QStringLiteral("VEKDisconnectedDesktop1"));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("File Load Error"));
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Could not Find the VEK Disconnected Desktop Files in the VEK "
                                                      "Directory\n\rPlease contact Olvenmar for assistance"));
    // The first run had to find no program; from here the command sees one under the name it looks
    // for.
    WriteArgsProgram(folder, QStringLiteral("VEKRemoteClient.exe"));
    MultiClient::CurrentClientID = 1;
    Run(QStringLiteral("VEKDisconnectedDesktop1"));
    // Two entries show that the option and the client number arrived as separate arguments, with
    // the number taken from CurrentClientID.
    EXPECT_EQ(ReadArgs(folder, 5000), (QStringList{"SyncronizeOptions", "1"}));
    EXPECT_EQ(Shell.Messages.size(), 1);
}

TEST_F(ScafoldCommandsTest, RemoteSupportAndDusqualen)
{
    const QString folder = Dir() + QStringLiteral("/it's \"here\"/");
    Global::SetProgramFolder(folder);
    Run(QStringLiteral("RemoteSupport1"));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Could not locate the Remote Support Program in the VEK "
                                                      "Directory\n\rPlease contact Olvenmar for assistance"));
    QStringList started;
    // Nothing is really started: the program and its arguments go into one flat list. A list
    // holding just the path therefore also proves that no arguments were passed.
    ScafoldUtilityCommands::ProcessRunner().StartDetached = [&](const QString &Program, const QStringList &Args) {
        started << Program << Args;
        return true;
    };
    WriteArgsProgram(folder, QStringLiteral("RemoteSupport.exe"));
    Run(QStringLiteral("RemoteSupport1"));
    EXPECT_EQ(started, QStringList{QDir(folder).filePath(QStringLiteral("RemoteSupport.exe"))});

    // The pasture program is run and waited for, from the folder the machine's settings name.
    const QString key = QStringLiteral("\\Software\\Olvenmar\\Dusqualen");
    Global::SetRegistryString(HKEY_LOCAL_MACHINE, key, QStringLiteral("Path"), folder);
    // An ASSERT that fails returns from the test at once, and TearDown does not clear this
    // setting, so a guard puts it back on every way out.
    const auto reset = qScopeGuard(
        [&] { Global::SetRegistryString(HKEY_LOCAL_MACHINE, key, QStringLiteral("Path"), QString()); });
    WriteArgsProgram(folder, QStringLiteral("Dusqualen.exe"));
    Run(QStringLiteral("miDusqualen"));
    // Checked without polling, because the command must not return before the program has ended.
    // The file can only come from this program, as the start of RemoteSupport.exe was faked.
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("args.txt"))));
    // Missing: reported, nothing else.
    QFile::remove(QDir(folder).filePath(QStringLiteral("Dusqualen.exe")));
    Run(QStringLiteral("miDusqualen"));
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_TRUE(Shell.Messages[1].Text.contains(QStringLiteral("Dusqualen.exe"))) << Shell.Messages[1].Text.toStdString();
}

TEST_F(ScafoldCommandsTest, WeatherStationMaintenanceTakesTheFirstPaddockWithAStation)
{
    Fake(QStringLiteral("RunWeatherConversion"));
    // Not a viticulture-only dataset: nothing.
    Run(QStringLiteral("WeatherStationModel1"));
    EXPECT_TRUE(Shell.Messages.isEmpty());
    ClientFeatures::ClientFlags().VitOnly = true;
    Exec(QStringLiteral("INSERT INTO RainGauges (GaugeID, Gauge) VALUES (4, 'North')"));
    // A paddock without a station. Having a station in RainGauges is not enough, so the command
    // asks for the configuration first.
    Exec(QStringLiteral("INSERT INTO PdkStats (PdkID, FarmID, Pdk) VALUES (20, 1, 'No station')"));
    Run(QStringLiteral("WeatherStationDataMaintenance1"));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Please configure at least one Weather Station for a paddock via "
                                                      "the \"Farms and Paddocks List\" configuration menu before "
                                                      "proceeding."));
    EXPECT_TRUE(Opened.isEmpty());
    Exec(QStringLiteral("INSERT INTO PdkStats (PdkID, FarmID, Pdk, GaugeId) VALUES (21, 1, 'Vines', 4)"));
    Run(QStringLiteral("WeatherStationModel1"));
    ASSERT_EQ(Opened.size(), 1);
    // Paddock 20 has the lower number but no station, so the command goes on to paddock 21 with
    // station 4.
    EXPECT_EQ(Opened[0].Args, (QVariantList{4, 21, -1, QString(), 0, 1}));
    // The defaults last used win when they name a station and a paddock.
    Fake(QStringLiteral("GetWeatherStationDefaults"), QVariantList{9, 30, 2, 2024, QStringLiteral("W")});
    Run(QStringLiteral("WeatherStationModel1"));
    // The defaults are recorded as a call of their own, so the conversion is the last entry. Its
    // year and text come in the opposite order from the defaults: 2024, \"W\" is passed on as
    // \"W\", 2024.
    EXPECT_EQ(Opened.last().Args, (QVariantList{9, 30, 2, QStringLiteral("W"), 2024, 1}));
}

TEST_F(ScafoldCommandsTest, ServerProceduresSayTheyNeedTheServer)
{
    // With the livestock and enterprise flags both off the guard ends the command silently; once
    // both are set, the message shows the statement that needs the server.
    Run(QStringLiteral("ProcessTransfers1"));
    EXPECT_TRUE(Shell.Messages.isEmpty());
    ClientFeatures::ClientFlags().Livestock = true;
    Version::Flags().UseEnterprise = true;
    Run(QStringLiteral("ProcessAgistments1"));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QStringLiteral("\"exec dbo.ProcessAgistments 0\"")));
}

TEST_F(ScafoldCommandsTest, RecommendationAndHarvestImportsMarkOnlyWhatChanged)
{
    // A list can only be seen to go stale if it was marked fresh before, so this is called ahead
    // of each step that checks one.
    const auto upToDate = [](unsigned char List) {
        ListRefresh::MarkListUpToDate(List, 1);
        return List;
    };
    Fake(QStringLiteral("ShowImportDataset"), false);
    upToDate(3);
    Run(QStringLiteral("ImportRecommendations2"));
    EXPECT_TRUE(ListRefresh::IsListUpToDate(3, 1));
    // The same import now reports that something was brought in, and that answer alone must make
    // list 3 stale.
    Fake(QStringLiteral("ShowImportDataset"), true);
    Run(QStringLiteral("ImportRecommendations1"));
    EXPECT_FALSE(ListRefresh::IsListUpToDate(3, 1));
    // Index 0 is the run that changed nothing, so index 1 is the second import.
    EXPECT_EQ(Opened.value(1).Args, QVariantList{2});

    // The import above left list 3 stale. It is marked fresh again to show that the harvest import
    // touches list 7 and leaves this one alone.
    upToDate(3);
    upToDate(7);
    Fake(QStringLiteral("ImportHarvestDeliveries"), true);
    Run(QStringLiteral("ImportHarvestDeliveries1"));
    EXPECT_FALSE(ListRefresh::IsListUpToDate(7, 1));
    EXPECT_TRUE(ListRefresh::IsListUpToDate(3, 1));
}

// ---- Precision data processor

struct TFakeBridge : ScafoldConfigCommands::TCorbelink {
    // Belongs to the test and must be set before the first call. The four kinds of access write to
    // the same list in different forms, \"C.M\", \"C.M(A)\", \"C.P=V\" and \"C.P?\", so one
    // comparison checks their order as well as their values.
    QStringList *Calls;
    QString Zones;
    void Call(const QString &C, const QString &M) override { *Calls << C + "." + M; }
    void CallWith(const QString &C, const QString &M, const QString &A) override { *Calls << C + "." + M + "(" + A + ")"; }
    void Set(const QString &C, const QString &P, const QString &V) override { *Calls << C + "." + P + "=" + V; }
    QString Get(const QString &C, const QString &P) override
    {
        *Calls << C + "." + P + "?";
        // Whatever property is asked for gets this answer; the log entry shows which one it was.
        return Zones;
    }
    QString LastError() const override { return {}; }
};

TEST_F(ScafoldCommandsTest, PrecisionDataProcessorWithoutTheModuleSaysSo)
{
    Registry::Entry<ScafoldServices::TServices>().FarmMapViewExists = [] { return true; };
    QStringList map;
    auto &hooks = Registry::Entry<ScafoldConfigCommands::TPrecisionMapHooks>();
    hooks.EnsureContouredZones = [&] { map << "zones"; };
    hooks.RefreshLayerList = [&] { map << "layers"; };
    Run(QStringLiteral("DataManager1"));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Problem"));
    EXPECT_EQ(Shell.Messages[0].Text,
              QStringLiteral("The Precision Data Processor module is not Installed or has been Installed improperly.\n\n"
                             "Please download and install the latest version of the Precision Data Processor "
                             "module.\n\nError :\n\n\"The Corbelink bridge is not available on this system.\""));
    // The contoured zones are prepared before the module is tried, so that hook has run. The layer
    // list is refreshed after success only, so it has not.
    EXPECT_EQ(map, QStringList{"zones"});
    // Not configured: nothing at all.
    Version::Flags().UsePrecisionMaps = false;
    Run(QStringLiteral("DataManager1"));
    EXPECT_EQ(Shell.Messages.size(), 1);
}

TEST_F(ScafoldCommandsTest, PrecisionDataProcessorDrivesTheModuleAndLoadsItsZones)
{
    Registry::Entry<ScafoldServices::TServices>().FarmMapViewExists = [] { return true; };
    QStringList calls;
    QList<int> loaded;
    QString zones = QStringLiteral("77");
    // Captures by reference, so a bridge made later picks up the value zones has at that time. The
    // bridge keeps its own copy from then on.
    Registry::Entry<ScafoldConfigCommands::TCorbelinkFactory>() = [&] {
        auto bridge = std::make_unique<TFakeBridge>();
        bridge->Calls = &calls;
        bridge->Zones = zones;
        return bridge;
    };
    // The bridge is kept between commands, so one that already exists has to go before the factory
    // is asked for a fake.
    ScafoldConfigCommands::FreeCorbelink();
    auto &hooks = Registry::Entry<ScafoldConfigCommands::TPrecisionMapHooks>();
    hooks.MapClientID = [] { return 3; };
    hooks.LoadLayerGroup = [&](int id) { loaded << id; };
    int refreshed = 0;
    hooks.RefreshLayerList = [&] { ++refreshed; };
    Run(QStringLiteral("DataManager1"));
    // The order matters to the module: old state is cleared, the client is set from MapClientID,
    // the dataset is connected, and the zones' group is read only after the run has ended.
    EXPECT_EQ(calls, (QStringList{"PDP.Clear", "PDP.ClientID=3", "PDP.Connect(LastDataSet)", "PDP.Run",
                                  "PDP.ContouredZonesLGID?"}));
    // The module answers with text; \"77\" has to be turned into a number before the layer group
    // is loaded.
    EXPECT_EQ(loaded, QList<int>{77});
    EXPECT_EQ(refreshed, 1);
    // A value that is not a whole number reaches the error trap; the layer list is not refreshed.
    zones = QStringLiteral("x7");
    // The kept bridge still holds \"77\"; freeing it makes the next run build one with the new
    // value.
    ScafoldConfigCommands::FreeCorbelink();
    Run(QStringLiteral("DataManager1"));
    EXPECT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(refreshed, 1);
    // Still the one group from the first run: the bad value stops the command before anything is
    // loaded.
    EXPECT_EQ(loaded.size(), 1);
}

TEST_F(ScafoldCommandsTest, CustomiseRefreshesOnlyWhenSettingsWereSaved)
{
    ListRefresh::MarkListUpToDate(2, 1);
    // False stands for settings closed without saving, so list 2 must still count as up to date
    // afterwards.
    Fake(QStringLiteral("ShowProgramSettings"), false);
    Run(QStringLiteral("Customise"));
    EXPECT_TRUE(ListRefresh::IsListUpToDate(2, 1));
    // The settings are opened saying that their OK closes the open window.
    EXPECT_EQ(Opened.value(0).Args, (QVariantList{0, true}));
    Fake(QStringLiteral("ShowProgramSettings"), true);
    Run(QStringLiteral("Customise"));
    EXPECT_FALSE(ListRefresh::IsListUpToDate(2, 1));
    // The trap's texts are printed on failure, since an error during the refresh would otherwise
    // show up as nothing but a count.
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(QLatin1Char('\n')).toStdString();
}

} // namespace
