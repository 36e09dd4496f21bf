// Feature flags and the menus and toolbar they give, as tables over editions, modules, datasets and users: each
// case builds the main window (hidden), reads the flags from a settings store made from schema/ and applies the
// menu rules, then checks what the user would see.

#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/clients/UserCaps.h"
#include "vek/livestock/LSSettings.h"
#include "vek/shell/ClientFeatures.h"
#include "vek/shell/ProgramOptions.h"
#include "vek/shell/ScafoldForm.h"

#include "lib/ovdata/ConfigFiler.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace ProgramOptions;

namespace {

// Turns option inputs and stored settings into program flags and the flags into menu states, then
// compares both with expected values. ReadProgramFlags fills the shared Flags() from the inputs
// and the settings store, and it also writes some settings back. ApplyMenuRules then applies
// inputs and flags to a window, so it has to run after the read. Flags() keeps its content between
// reads, and some flags are read only under a condition. The fixture and two of the table tests
// therefore reset it, while other tests leave it alone to see what carries over.
class ProgramOptionsTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        SettingsStoreFixture::AddMainDataset();
        // A flag whose condition is off keeps its last value, so without this reset a test could
        // see what an earlier one had read.
        Flags() = TProgramFlags();
    }
    void TearDown() override
    {
        Flags() = TProgramFlags();
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }

    // The window with the rules of the inputs applied.
    std::unique_ptr<TScafoldForm> Apply(const TOptionInputs &In)
    {
        // Each call builds a new window, so no item state from earlier inputs remains. The caller
        // owns it and must keep it while using its items.
        auto form = std::make_unique<TScafoldForm>(nullptr, false);
        // The rules take the flags as they are at the call, so the read has to come first.
        ReadProgramFlags(In, Flags());
        form->ApplyMenuRules(In, Flags());
        return form;
    }
};

// One row of the menu table. Items that a row does not list are not checked, so a change to
// another item passes unnoticed.
struct TMenuCase {
    const char *Name;
    // Changes a freshly built TOptionInputs, so a row states only how it differs from the default
    // inputs.
    std::function<void(TOptionInputs &)> Setup;
    // Settings written before the run: "location:key=value" (value 1/0 for Booleans).
    QStringList Settings;
    // Says nothing about being enabled: Utilities1 stands both here and in Disabled for the user
    // without administrator rights.
    QStringList Visible;
    QStringList Hidden;
    // Visible and disabled.
    QStringList Greyed;
    // Says nothing about being visible: DemoSwitch is both hidden and disabled in the enterprise
    // row.
    QStringList Disabled;
};

// Cuts each text at its first colon and first equals sign. In "4:Crops=1" they are at 1 and 7,
// which gives location 4, the key of 7 - 1 - 1 = 5 characters, "Crops", and the value "1". Any
// other value is stored as false. The form is not checked, so both signs must be there.
void WriteSettings(const QStringList &Settings)
{
    for (const QString &setting : Settings) {
        const int colon = setting.indexOf(QLatin1Char(':'));
        const int equals = setting.indexOf(QLatin1Char('='));
        ConfigFiler::SetConfigBoolean(setting.left(colon).toInt(), setting.mid(colon + 1, equals - colon - 1),
                                      setting.mid(equals + 1) == QLatin1String("1"));
    }
}

// Each row starts from cleared settings, default inputs, reset flags and a new window, so rows can
// be added or moved without affecting each other.
TEST_F(ProgramOptionsTest, MenusAndToolbarFollowEditionsModulesDatasetsAndUsers)
{
    const QList<TMenuCase> cases = {
        {"fresh desktop install",
         [](TOptionInputs &) {},
         {},
         {"DataEntry", "Reports1", "Utilities1", "Configuration1", "Help1", "PrecisionMenu", "PaddockActivitiesDiary",
          "PaddockSeasonSummary", "PaddockBudgetView2", "TestResults", "Rainfall", "GPD", "Calculator",
          "ViewAnyDatabaseFile", "FarmMap", "btnBackupRestore", "FarmFilter", "btnHelpMenu", "Rainfall1", "DemoSwitch"},
         {"MultiClient1", "SingleAnimal", "KVS1", "LivestockActivitiesDiary", "WoolSystem", "btnGAP", "btnMerado",
          "btnMachineryEvents", "SANListButton", "WeatherStationRecords1", "LivestockReports1", "Woolrecords1",
          "CottonRecords1", "DataMergingforMaster1", "DataMergingforRemote1", "TimeSheetWizard1"},
         {},
         {}},
        {"viticulture-only dataset",
         [](TOptionInputs &In) {
             // The store has crops switched on for this row, yet items such as Rainfall1, WUEReps
             // and CropRep2 stay hidden for a dataset with vines only.
             In.UseViticulture = true;
             In.VitOnly = true;
             In.UseHorticulture = true;
         },
         {"4:Crops=1"},
         {"WeatherStationRecords1", "WeatherStationsList1", "btnMerado", "CropPhenology1", "Phenology1",
          "SprayDiaryReport1", "RootstockVarietiesandClonesLists1"},
         {"Rainfall1", "Rainfall3", "Pasture1", "WUEReps", "CropRep2", "LivestockActivitiesDiary", "btnGAP"},
         {},
         {}},
        {"crop-diary edition",
         [](TOptionInputs &In) { In.UseCropOnlyFile = true; },
         {},
         {"PaddockBudgetView2"},
         {"HarvInvMenu", "InventoryReports1", "GPD1", "GPD", "SprayerCalibrationRecords1"},
         {"Water1", "Nutrient1", "mniInv", "InventoryofConsumablesStockTake1", "HarvestInventoryTransactionsReport1",
          "HarvestInventoryRecordsReport1", "Pump1", "Pump2", "IrrigationReports2", "IrrigationReports3"},
         {"PaddockBudgetView1", "PaddockBudgetView2", "ViewAnyDatabaseFile", "Viewanydatabasefile1", "QAReports"}},
        {"livestock with individual animals",
         [](TOptionInputs &In) {
             // These four inputs together bring up SingleAnimal. The next row sets only Livestock,
             // and there it stays hidden.
             In.UseLivestockModule = In.UseSA = true;
             In.Livestock = In.UseIAR = true;
         },
         {},
         {"LivestockActivitiesDiary", "WoolSystem", "Woolrecords1", "LivestockReports1", "SingleAnimal",
          "SATraitTaskFormula", "N35", "mniLS_CatMobs", "Pasture1", "LivestockFatesList1"},
         {"SANListButton", "LivestockServices1"},
         {},
         {}},
        {"livestock with the wool system off",
         [](TOptionInputs &In) { In.Livestock = true; },
         {"3:WoolSystem=0"},
         {"LivestockActivitiesDiary"},
         {"WoolSystem", "Woolrecords1", "MobWoolReports1", "SingleAnimal"},
         {},
         {}},
        {"user without administrator rights",
         [](TOptionInputs &In) { In.IsAdmin = false; },
         {},
         {"Utilities1", "Configuration1"},
         {"GeneralOverheads1", "UnitsofMeasureandPackageSizes1"},
         {},
         {"Utilities1", "Configuration1"}},
        {"enterprise user without administrator rights",
         [](TOptionInputs &In) {
             // A false entry under "Tests" takes away the right to write, which greys TestResults
             // and LabTests but does not hide them.
             In.UseEnterprise = true;
             In.IsAdmin = false;
             In.Write.insert(QStringLiteral("Tests"), false);
         },
         {},
         {"Utilities1", "Configuration1"},
         {"DemoSwitch"},
         {"TestResults", "LabTests"},
         {"DemoSwitch"}},
        {"multi-client installation that may create clients",
         [](TOptionInputs &In) {
             In.UseMultiClient = true;
             In.CanCreateClients = true;
         },
         {},
         {"MultiClient1", "Selectaclient1", "mniAddClient", "ReturnToMainDataset1", "N30", "MultiClientProReports1",
          "ExportRecommendations1"},
         {"UserMaintenance1"},
         {},
         {}},
        {"private data folders",
         [](TOptionInputs &In) {
             // MultiClient1 is hidden here although UseMultiClient is on, as it is in the row
             // before, where the item shows.
             In.UseMultiClient = true;
             In.PrivateDataPathMode = true;
             In.IsAdmin = false;
         },
         {},
         {"ImportConfigurationLists1"},
         {"DemoSwitch", "ReturnToMainDataset1", "BackupData", "RestoreData", "MultiClient1"},
         {},
         {}},
        {"precision maps switched off",
         [](TOptionInputs &In) { In.UsePrecisionMaps = false; },
         {},
         {},
         {"PrecisionMenu"},
         {},
         {}},
        {"weather off, machinery scheduling on",
         [](TOptionInputs &) {},
         {"3:Weather=0", "4:MachMaintenaceAndScheduling=1"},
         {"btnMachineryEvents"},
         {"Rainfall", "Rainfall1", "Rainfall2", "N3", "Rainfall3"},
         {},
         {}},
        {"cotton crops",
         [](TOptionInputs &In) { In.HasCottonCrops = true; },
         {},
         {"CottonRecords1", "CottonGinningReports1", "ImportCottonGinningResults1", "ImportExternalData"},
         {},
         {},
         {}},
    };
    for (const TMenuCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // The store lasts for the whole test, so a setting from one row, such as Weather=0, would
        // reach the rows after it. A row that uses a further key needs that key in this list. Both
        // locations are cleared, as the rows use 3 and 4.
        for (const char *key : {"Crops", "WoolSystem", "Weather", "MachMaintenaceAndScheduling"})
            for (int location : {3, 4})
                ConfigFiler::ClearConfigDomain(location, QString::fromLatin1(key));
        WriteSettings(c.Settings);
        TOptionInputs in;
        c.Setup(in);
        const auto form = Apply(in);
        for (const QString &name : c.Visible)
            EXPECT_TRUE(form->Item(name)->isVisible()) << name.toStdString();
        for (const QString &name : c.Hidden)
            EXPECT_FALSE(form->Item(name)->isVisible()) << name.toStdString();
        // A greyed item must pass both checks, since a hidden item could be disabled as well.
        for (const QString &name : c.Greyed) {
            EXPECT_TRUE(form->Item(name)->isVisible()) << name.toStdString();
            EXPECT_FALSE(form->Item(name)->isEnabled()) << name.toStdString();
        }
        for (const QString &name : c.Disabled)
            EXPECT_FALSE(form->Item(name)->isEnabled()) << name.toStdString();
        // Flags that the next row's inputs leave unread would otherwise keep this row's values.
        Flags() = TProgramFlags();
    }
}

// Reads one dataset twice, first as the viticulture edition and then outside it. The flags for
// fodder, hay, straw, pasture and water use come out false both times, but for different reasons.
TEST_F(ProgramOptionsTest, ViticultureOnlyDatasetFlags)
{
    // Everything is switched on in the store, so a false flag below comes from the rules and not
    // from a missing setting.
    WriteSettings({"4:Crops=1", "3:Fodder=1", "3:Hay=1", "3:Straw=1", "3:WUE=1", "4:Pasture=1"});
    TOptionInputs in;
    in.UseViticulture = true;
    in.VitOnly = true;
    in.Livestock = true; // even so: a vine dataset has no pasture
    ReadProgramFlags(in, Flags());
    // The viticulture edition is a crop-only edition: the flags read outside it keep their start values.
    EXPECT_FALSE(Flags().Crops);
    EXPECT_FALSE(Flags().Rainfall);
    EXPECT_TRUE(Flags().DailyWeather);
    for (bool flag : {Flags().Pasture, Flags().WUE, Flags().Fodder, Flags().Hay, Flags().Straw})
        EXPECT_FALSE(flag);

    // The same dataset outside the crop-only edition reads them and still keeps them off.
    in.UseViticulture = false;
    // Only the edition changes. The flags are not reset here, so this read works on top of the
    // first one.
    ReadProgramFlags(in, Flags());
    // Crops is now read as well, and it still comes out false although 4:Crops is stored as 1.
    for (bool flag : {Flags().Crops, Flags().Pasture, Flags().WUE, Flags().Fodder, Flags().Hay, Flags().Straw})
        EXPECT_FALSE(flag);
    EXPECT_TRUE(Flags().Perennial);
}

// Reading the flags also corrects the store. A setting that the inputs rule out, or a mode that is
// not kept, is written back, so later readers of the store see the same value as the flag.
TEST_F(ProgramOptionsTest, SettingsWrittenBackAndFixed)
{
    struct TCase {
        const char *Name;
        bool DataMerging;
        bool Stored;
        bool Expected;
    } cases[] = {
        {"data merging off: read as False", false, true, false},
        {"data merging on", true, true, true},
        {"data merging on, key off", true, false, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        ConfigFiler::SetConfigBoolean(4, QStringLiteral("LoginLogout"), c.Stored);
        TOptionInputs in;
        in.UseDataMerging = c.DataMerging;
        ReadProgramFlags(in, Flags());
        EXPECT_EQ(Flags().LoginLogout, c.Expected);
        // The fallback is the opposite of what is expected, so the check passes only if the key is
        // really stored with the right value.
        EXPECT_EQ(ConfigFiler::GetConfigBoolean(4, QStringLiteral("LoginLogout"), !c.Expected), c.Expected);
    }
    // The 3 stored here must be back at 0 after one read. The fallback of -1 in the checks below
    // shows that all three modes are in the store, the last two without this test having written
    // them.
    ConfigFiler::SetConfigInteger(4, QStringLiteral("AreaSelectionMode"), 3);
    ReadProgramFlags(TOptionInputs(), Flags());
    EXPECT_EQ(ConfigFiler::GetConfigInteger(4, QStringLiteral("AreaSelectionMode"), -1), 0);
    EXPECT_EQ(ConfigFiler::GetConfigInteger(4, QStringLiteral("PaddockCostsAllocationMode"), -1), 1);
    EXPECT_EQ(ConfigFiler::GetConfigInteger(4, QStringLiteral("PdkYearViewListMode"), -1), 0);

    // Private data folders: no backup on exit, and the setting says so.
    TOptionInputs priv;
    priv.PrivateDataPathMode = true;
    // Private data folders switch the flag off and store false as well. The fallback of true in
    // the check below would reveal a missing key.
    ReadProgramFlags(priv, Flags());
    EXPECT_FALSE(Flags().BackupOnExit);
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(5, QStringLiteral("BackupOnExit"), true));
}

// The first read overrides the store in both directions: Pasture goes from true to false and
// SoilMoisture from false to true. A second read with the same inputs must respect what was
// changed since.
TEST_F(ProgramOptionsTest, HorticultureDefaultsApplyOnceAndLaterChangesStay)
{
    TOptionInputs in;
    in.UseHorticulture = true;
    // Livestock is on, so the false Pasture flag below cannot be put down to a dataset without
    // animals.
    in.Livestock = true;
    ConfigFiler::SetConfigBoolean(4, QStringLiteral("Pasture"), true);
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("SoilMoisture"), false);
    ReadProgramFlags(in, Flags());
    EXPECT_FALSE(Flags().Pasture);
    EXPECT_FALSE(Flags().Fodder);
    EXPECT_FALSE(Flags().Hay);
    EXPECT_FALSE(Flags().Straw);
    EXPECT_TRUE(Flags().WUE);
    EXPECT_TRUE(Flags().SoilMoisture);
    // The user switches hay back on: the next run keeps it.
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("Hay"), true);
    // If the defaults were applied again here, the Hay setting just stored would be lost.
    ReadProgramFlags(in, Flags());
    EXPECT_TRUE(Flags().Hay);
}

// LSBreeding is read only while livestock is on, whereas WoolSystem is cleared at the start of
// every read. Code that moves to another dataset can therefore still see the earlier LSBreeding
// unless it resets Flags().
TEST_F(ProgramOptionsTest, ConditionalFlagsKeepTheirValueWhileTheirConditionIsOff)
{
    TOptionInputs in;
    in.Livestock = true;
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("LSBreeding"), true);
    ReadProgramFlags(in, Flags());
    EXPECT_TRUE(Flags().LSBreeding);
    // This test does not store WoolSystem, so with livestock on it comes out true by default.
    EXPECT_TRUE(Flags().WoolSystem);
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("LSBreeding"), false);
    in.Livestock = false;
    // The store now says false for LSBreeding, but with livestock off that value is not looked at
    // and the true from the first read stays.
    ReadProgramFlags(in, Flags());
    EXPECT_TRUE(Flags().LSBreeding) << "not read while livestock is off";
    EXPECT_FALSE(Flags().WoolSystem) << "reset first in every run";
}

// The LSSettings functions take no arguments and must give what ReadProgramFlags last put into the
// shared flags.
TEST_F(ProgramOptionsTest, TheLivestockUnitsSeeTheSwitchesTheOptionLoadingRead)
{
    // One store: what the option loading reads is what the livestock units and the record picker test.
    TOptionInputs in;
    in.Livestock = true;
    const struct {
        int Location;
        const char *Key;
        bool Value;
        bool (*Read)();
    } cases[] = {{4, "LSAgistAway", true, LSSettings::UseLSAgistAway},
                 {4, "LSAgistIn", false, LSSettings::UseLSAgistIn},
                 {4, "LSTransfers", true, LSSettings::UseLSTransfers},
                 {3, "LSBreeding", false, LSSettings::UseLSBreeding},
                 {3, "WoolSystem", true, LSSettings::UseWoolSystem}};
    // Two rounds give each switch both values, so a function with a constant answer fails one of
    // them. The comparison c.Value != flip inverts the value in the second round: true becomes
    // false and false becomes true.
    for (bool flip : {false, true}) {
        for (const auto &c : cases)
            ConfigFiler::SetConfigBoolean(c.Location, QString::fromLatin1(c.Key), c.Value != flip);
        ReadProgramFlags(in, Flags());
        for (const auto &c : cases)
            EXPECT_EQ(c.Read(), c.Value != flip) << c.Key << (flip ? " flipped" : "");
    }
    // Set directly, without another read: the livestock side must look at the flags at each call
    // and not keep a copy.
    Flags().CattleStation = true;
    EXPECT_TRUE(LSSettings::IsCattleStation());
}

// Any one of three inputs switches projects on: the dump program, IsTolvane or the enterprise
// edition. The crop-only edition overrides the dump program.
TEST_F(ProgramOptionsTest, ProjectsFollowCompanyEnterpriseAndTheDumpProgram)
{
    struct TCase {
        const char *Name;
        std::function<void(TOptionInputs &)> Setup;
        bool Expected;
    } cases[] = {
        {"plain desktop", [](TOptionInputs &) {}, false},
        {"dump program beside the program", [](TOptionInputs &In) { In.ProjectDataDumpExists = true; }, true},
        {"Tolvane", [](TOptionInputs &In) { In.IsTolvane = true; }, true},
        {"enterprise", [](TOptionInputs &In) { In.UseEnterprise = true; }, true},
        {"crop diary even with the dump program",
         [](TOptionInputs &In) {
             In.UseCropOnlyFile = true;
             In.ProjectDataDumpExists = true;
         },
         false},
    };
    // The flags are not reset between the cases. The last one expects false right after a true
    // one, so UseProjects has to be worked out anew in each read.
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TOptionInputs in;
        c.Setup(in);
        ReadProgramFlags(in, Flags());
        EXPECT_EQ(Flags().UseProjects, c.Expected);
    }
}

// The rules run twice on the same window, so they must be able to show an item that they hid
// before, not only hide items of a new window.
TEST_F(ProgramOptionsTest, DeathCausesShowTheFatesListInTheSameRun)
{
    TOptionInputs in;
    in.Livestock = true;
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("DeathCauses"), false);
    auto form = Apply(in);
    EXPECT_FALSE(form->Item(QStringLiteral("LivestockFatesList1"))->isVisible());
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("DeathCauses"), true);
    // Changing the store alone does nothing to the menu. The flags have to be read again before
    // the rules are applied.
    ReadProgramFlags(in, Flags());
    form->ApplyMenuRules(in, Flags());
    EXPECT_TRUE(form->Item(QStringLiteral("LivestockFatesList1"))->isVisible());
    EXPECT_EQ(form->Item(QStringLiteral("LivestockFatesList1"))->text(), QStringLiteral("Livestock Fates List..."));
}

TEST_F(ProgramOptionsTest, CaptionsFollowDatasetAndEdition)
{
    // Captions are compared as raw text. The double && is Qt's way to show one ampersand, since a
    // single & would mark the next letter as a shortcut key.
    struct TCase {
        const char *Name;
        std::function<void(TOptionInputs &)> Setup;
        const char *Item;
        const char *Caption;
    } cases[] = {
        {"customise", [](TOptionInputs &) {}, "Customise", "Customise your VEK program..."},
        {"about", [](TOptionInputs &) {}, "About1", "About VEK..."},
        {"withholding, cropping", [](TOptionInputs &) {}, "Withhold", "Chemicals Withholding period Report..."},
        {"withholding, livestock", [](TOptionInputs &In) { In.Livestock = true; }, "Withhold",
         "Chemicals && Drugs Withholding period Report..."},
        {"leaf tests", [](TOptionInputs &) {}, "LeafTests1", "Leaf Tests..."},
        {"petiole tests", [](TOptionInputs &In) { In.VitOnly = true; }, "Leaf1", "Petiole Tests..."},
        {"rainfall reports", [](TOptionInputs &) {}, "Rainfall2", "Rainfall Reports and Graphs"},
        {"weather station reports", [](TOptionInputs &In) { In.VitOnly = true; }, "Rainfall2",
         "Weather Station and Rainfall Reports and Graphs"},
        {"business units", [](TOptionInputs &In) { In.UseKZQ = true; }, "Selectaclient1", "Select a Business Unit"},
        {"perennial layouts, horticulture", [](TOptionInputs &In) { In.UseHorticulture = true; }, "PerennialReps",
         "Tree/Vine Crop Layouts && Areas Report..."},
        {"transfer data", [](TOptionInputs &In) { In.PrivateDataPathMode = true; }, "BackUpandRestoreDataFiles1",
         "Transfer Data"},
        {"storage without inventory", [](TOptionInputs &In) { In.UseCropOnlyFile = true; }, "mniStorageLocations",
         "Harvested Produce Destinations..."},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TOptionInputs in;
        c.Setup(in);
        const auto form = Apply(in);
        EXPECT_EQ(form->Item(QString::fromLatin1(c.Item))->text(), QString::fromLatin1(c.Caption));
        // Clears the flags, so that one case's dataset or edition cannot influence the caption of
        // the next.
        Flags() = TProgramFlags();
    }
}

// Type 0 shows the master menu, 1 the remote menu, 2 both and 3 neither. The command to refresh
// from the master dataset is enabled exactly when the remote menu shows.
TEST_F(ProgramOptionsTest, DataMergingMenusFollowTheLoginLogoutType)
{
    struct TCase {
        int Type;
        bool Master;
        bool Remote;
    } cases[] = {{0, true, false}, {1, false, true}, {2, true, true}, {3, false, false}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Type);
        TProgramFlags flags;
        // The type is tested with LoginLogout on. In a fresh desktop install, as the menu table
        // shows, both menus are hidden.
        flags.LoginLogout = true;
        flags.LoginLogoutType = c.Type;
        // The client rules are evaluated on their own with a local set of flags, so neither a
        // window nor the shared Flags() is involved.
        const auto states = ClientFeatures::EvaluateClientRules(TOptionInputs(), flags, {});
        // For a name without a rule, value() gives a default-built state. Reading Visible through
        // the star therefore relies on the rule having set it.
        EXPECT_EQ(*states.value(QStringLiteral("DataMergingforMaster1")).Visible, c.Master);
        EXPECT_EQ(*states.value(QStringLiteral("DataMergingforRemote1")).Visible, c.Remote);
        EXPECT_EQ(*states.value(QStringLiteral("RefreshOverwriteDatafromMasterDataset1")).Enabled, c.Remote);
    }
}

// Rules refer to items by text, which the compiler cannot check, so a misspelt or renamed item
// would show up here.
TEST_F(ProgramOptionsTest, EveryRuleNamesAnItemOfTheWindow)
{
    TScafoldForm form(nullptr, false);
    for (const TNamedRule &rule : MenuRules())
        EXPECT_NE(form.Item(rule.Item), nullptr) << rule.Item.toStdString();
    // Checks the names that come back for default inputs and flags. A name that appears only under
    // other inputs would not be covered.
    const auto client = ClientFeatures::EvaluateClientRules(TOptionInputs(), TProgramFlags(), {});
    for (auto it = client.cbegin(); it != client.cend(); ++it)
        EXPECT_NE(form.Item(it.key()), nullptr) << it.key().toStdString();
}

// The function collects its findings in one text, and an empty result means that nothing is
// missing. Each finding stands by itself: with the library present, the text still begins with the
// two line breaks that separate the alias part from the library part.
TEST_F(ProgramOptionsTest, ChemicalDatabasePrerequisites)
{
    // A new temporary folder is empty, so the library is certain to be missing in the first call.
    QTemporaryDir program;
    const QString missing = KestrabasePrerequisiteProblems(program.path(), QString());
    // The beginning and the end are checked separately, leaving open how the text goes on after
    // the folder's path.
    EXPECT_TRUE(missing.startsWith(QStringLiteral("Library File Missing\n\n\"") + program.path()));
    EXPECT_TRUE(missing.endsWith(QStringLiteral("\n\nAlias \"KRNKestrabase\" is missing")));
    QFile library(QDir(program.path()).filePath(KestrabaseLibraryFile));
    // Opening for writing creates an empty file, which is enough to satisfy the check: the file
    // has to be there, whatever it contains.
    ASSERT_TRUE(library.open(QIODevice::WriteOnly));
    library.close();
    EXPECT_EQ(KestrabasePrerequisiteProblems(program.path(), QStringLiteral("/data/kestrabase.db")), QString());
    EXPECT_EQ(KestrabasePrerequisiteProblems(program.path(), QString()),
              QStringLiteral("\n\nAlias \"KRNKestrabase\" is missing"));
}

} // namespace
