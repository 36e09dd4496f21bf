#pragma once
// The program's feature flags and the state of the main window's menus and toolbar that follows from them. The
// flags come from the edition and modules of the configuration file, the settings store, the company switches,
// the user's permissions and a few files beside the program; every screen reads them. Reading the flags and
// applying them to the menus are separate steps: ReadProgramFlags fills a TProgramFlags, and the menu rules are a
// table (item name -> state as a function of the flags), so both can be tested over editions, modules and
// datasets without a window.

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QAction;

namespace ProgramOptions {

// What the rules read besides the settings store: the edition and module flags, the client flags, company
// switches, permissions, files and counts. Filled from the program by CurrentInputs(); tests write them.
struct TOptionInputs {
    // Editions and modules (configuration file).
    bool UseViticulture = false; // viticulture edition (UseViticulture or UseVitOnly)
    bool UseTalmerend = false;   // cropping edition
    bool UseCropOnlyFile = false;
    bool UseEnterprise = false;
    bool UseKZQ = false;
    bool SecondViticultureEdition = false;
    bool UsePrecisionMaps = true;
    bool UseMultiClient = false;
    bool UseDataMerging = false;
    bool UseConsumableInterfacing = false;
    bool UseCapitalPaddocksFile = false;
    bool UseLivestockModule = false;
    bool UseSA = false;
    // Client flags (set by the client-specific step).
    bool VitOnly = false;
    bool VitOnlyPromoted = false;
    bool Livestock = false;
    bool UseIAR = false;
    bool UseHorticulture = false;
    bool UseCorvalume = false;
    bool HasCottonCrops = false;
    // Company switches.
    bool IsQuvo = false, IsOrbanvale = false, IsQexaril = false, IsPemberlo = false, IsWendmoor = false,
         IsVantrelGroup = false, IsTolvane = false;
    bool CattleStation = false;
    // Permissions.
    bool IsAdmin = true;
    bool IsReadOnlyUser = false;
    bool UserAbility4 = true;
    // Write rights of permission nodes by name ("Cropping", "Livestock", "Tests", "Pasture", "GPDiary", "Mapping",
    // "IARAdmin", "ConfigAdmin", "IslandManager", "OperationsManager", "RegionalAdmin", "EOMLocking"); a missing
    // name has the write right.
    QHash<QString, bool> Write;
    bool CanWrite(const QString &Node) const { return Write.value(Node, true); }
    // Installation.
    bool PrivateDataPathMode = false;
    bool HasMultipleClients = false;
    bool CanCreateClients = false;
    bool PastureProgramLinked = false;
    bool RemoteSupportFileExists = false;
    bool ProjectDataDumpExists = false;
    int BreedValueCount = 0;
    // Words.
    QString AppTitle = QStringLiteral("VEK");
    QString PaddockWordCapitalised = QStringLiteral("Paddock");
    QString LongSAN = QStringLiteral("Stock Advice Notice");
    QString ShortSAN = QStringLiteral("SAN");
    // Country tests 0, 1 and 3.
    int CountryID = -1;
    bool IsCountry(int ID) const { return CountryID == ID; }

    bool CropOnly() const { return UseCropOnlyFile || UseViticulture; }
    bool CropDiary() const { return CropOnly() && !UseViticulture; }
    bool EnterpriseMode() const { return UseEnterprise || UseKZQ; }
};

// The program-wide feature flags (names as their settings keys).
struct TProgramFlags {
    bool UseCapitalProjects = false, UseCapitalPaddocks = false, UseProjects = false, BackupOnExit = false;
    bool Crops = false, Perennial = false, UseCropping = false, Fertilisers = false, Chemicals = false;
    bool ChemicalsBAndC = false, ChemicalsTargetsRequiredForActuals = false,
         ChemicalsGrowthStageRequiredForActuals = false, EnforceChemicalQACheckingForActuals = false;
    bool Irrigation = false, UseEmitter = false, UseValves = false, Sundries = false, Manual = false;
    bool Machinery = false, MachMaintenaceAndScheduling = false, Staff = false, GPD = false, Inventory = false;
    bool InvLocationTracking = false, SeasonViewR = false;
    QString ReportPaperSize;
    bool RowSelection = false, GeneralOverheads = false;
    QString GeneralOverheadsDefaultName;
    bool ReportLogo = false, ShowPdkRexCosts = false, RetainPlans = false, UseKestrabase = false;
    bool Auditing = false, LocalMachines = false, LocalManTasks = false;
    // Tests, weather and crop monitoring.
    bool SoilTests = false, LeafTests = false, SoilLeafZone = false, IndicatorPaddocks = false, WaterTests = false;
    bool WaterSources = false, SoilMoisture = false, Rainfall = false, Weather = false, DailyWeather = false;
    // Read outside the crop-only edition only.
    bool Pasture = false, WUE = false, Pests = false, PestsGrowthStages = false, PdkZones = false, Cmon = false;
    bool Sap = false, NutrientRemoval = false, Weeds = false, HarvInv = false, Fodder = false, Hay = false,
         Straw = false;
    // Livestock (read while livestock features are on).
    bool LSAgistAway = false, LSAgistIn = false;
    QString DSEName;
    bool ShowinHaPerDSE = false;
    int LivestockUnit = 0;
    bool LsAutoUpdateLU = false, LSBreeding = false, LSBW = false, LSCS = false, LSEstDeaths = false;
    bool LSHarvest = false, ShowinLUPerKm = false, TallyCorrection = false, LSTransfers = false,
         LSTransfersIn = false;
    bool WoolSystem = false, DeathCauses = false, SA_PastoralMode = false, LSMultiSelectAlterNum = false;
    // Individual animals.
    bool SA_BreedPlan = false, SA_LambPlan = false, SA_ShowNickname = false, SA_ShowOtherID = false,
         SA_ShowTattoo = false, SA_ShowEID = false, SA_ShowSex = false;
    // Data merging.
    bool LoginLogout = false;
    int LoginLogoutType = 0;
    bool UseEmail = false;
    bool ScrStatusbar = true;
    // The perennial-crop word.
    QString PerennialCropWord;
};

// The flags of this run (False before the first option loading).
TProgramFlags &Flags();
// The user's word for a perennial planting: the flags' word, "Perennial Crop" before the options are loaded.
QString PerennialTerm();
// The inputs of the last run.
TOptionInputs &LastInputs();

// The inputs as the program holds them now.
TOptionInputs CurrentInputs();
// Whether the user's rights allow the named menu item or button now: false when the rules would offer it (and every
// menu above it) to an administrator but hide or disable it for this user. Commands check it before they run, so
// that a shortcut or a stale menu never bypasses a right; what features hide is left to the commands' own guards.
bool RightsAllow(const QString &Item);

// Reads the flags from the settings store into Flags, in the order the rules need (flags read only under a
// condition keep their earlier value). Writes the fixed settings and the write-backs the rules name.
void ReadProgramFlags(const TOptionInputs &In, TProgramFlags &Flags);
// The livestock members alone, which ReadProgramFlags reads only while livestock features are on (the program
// settings read them when livestock is switched on there).
void ReadLivestockFlags(const TOptionInputs &In, TProgramFlags &Flags);

// One item's state after a run; a member left empty keeps the item's state.
struct TItemState {
    std::optional<bool> Visible;
    std::optional<bool> Enabled;
    std::optional<QString> Caption;
    std::optional<QString> Hint;
};

// The menu and toolbar rules: the state of each named item for the flags and inputs. The items not named keep
// their design state or are set elsewhere (client, data-merging and cotton items).
using TMenuRule = std::function<TItemState(const TOptionInputs &, const TProgramFlags &)>;
struct TNamedRule {
    QString Item;
    TMenuRule Rule;
};
const QList<TNamedRule> &MenuRules();
// Every rule evaluated, in table order (a later rule of an item overrides the members it sets).
QHash<QString, TItemState> EvaluateMenuRules(const TOptionInputs &In, const TProgramFlags &Flags);

// The lab-test rule shared by the laboratory tests sub-menu, its pop-up and the toolbar button.
bool LabTestsVisible(const TProgramFlags &Flags);

// The chemical-database prerequisites: the library file's name beside the program, and the problems found
// (empty when none).
extern const QString KestrabaseLibraryFile;
QString KestrabasePrerequisiteProblems(const QString &ProgramFolder, const QString &AliasPath);

} // namespace ProgramOptions
