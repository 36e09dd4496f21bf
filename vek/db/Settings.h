#pragma once
// The settings values every unit reads: the program's feature flags with the inputs they were read from, and the
// switches of a few client firms with what follows from them. The routines that load them and the screens that
// change them stay with the main window (vek/shell/ProgramOptions.h, vek/shell/CompanySettings.h).

#include "lib/kestrabase/KestrabaseTypes.h"
#include "vek/base/OptionSet.h"
#include "vek/base/Registry.h"

#include <QHash>
#include <QString>

#include <functional>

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
    // Livestock (read while livestock features are on). CattleStation is set by the company settings and the
    // livestock settings page.
    bool CattleStation = false, LSAgistAway = false, LSAgistIn = false;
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

} // namespace ProgramOptions

namespace CompanySettings {

enum TCompanySwitch { csQuvo, csOrbanvale, csQexaril, csPemberlo, csWendmoor, csVantrelGroup, csTolvane };
bool CompanySwitch(TCompanySwitch Switch);
void SetCompanySwitch(TCompanySwitch Switch, bool Value);
inline bool IsQuvo() { return CompanySwitch(csQuvo); }
inline bool IsOrbanvale() { return CompanySwitch(csOrbanvale); }
inline bool IsQexaril() { return CompanySwitch(csQexaril); }
inline bool IsPemberlo() { return CompanySwitch(csPemberlo); }
inline bool IsWendmoor() { return CompanySwitch(csWendmoor); }
inline bool IsVantrelGroup() { return CompanySwitch(csVantrelGroup); }
inline bool IsTolvane() { return CompanySwitch(csTolvane); }
bool UseProjects();
void SetUseProjects(bool Value);

// Livestock features are on and the pasture web service program is installed on the machine.
bool DusqualenInstalled();

// The livestock consignment terms (global settings, read at a client switch).
struct TLivestockTerms {
    QString LSLongSAN = QStringLiteral("Stock Advice Notice");
    QString LSShortSAN = QStringLiteral("SAN");
    QString LSSANPrefix = QStringLiteral("VUR");
    QString LSCCRegNo;
    int LSSANStart = 1;
};
TLivestockTerms &LivestockTerms();

// The filter handed to the chemical database dialog.
struct TKestrabaseFilter {
    TOptionSet<TKestrabaseCompanyCode> CompanyCodes;
    TOptionSet<TKestrabaseIndustryType> IndustryTypes{cditAny};
    TOptionSet<TKestrabaseChemType> ChemTypes{cdctAny};
    bool Filtered = false;
};
TKestrabaseFilter &KestrabaseFilter();

// The company code last chosen in the chemical database dialog (0 when its filter was empty); the chemical
// database installs its own, until then 0.
struct TLastSelectedCompanyCodeSource : std::function<int()> {
    using function::function;
    using function::operator=;
};
void InitKestrabaseCompanyCodes();
void UpdateKestrabaseCompanyCode();

// Every firm switch (also Marrick and Brackenwold, which the configuration file clears alike) and UseProjects off.
void ClearCompanySwitches();
// Puts the terms, the filter and the code source back to their start values (tests, a restart of the start-up).
void ResetCompanySettingsState();

} // namespace CompanySettings
