/*
 * Connects the names of menu items and toolbar buttons to the screens they open. Most items are
 * rows of a table: RegisterCommandDefs binds each item name to RunCommandDef, which tests the
 * guard, carries out the flagged steps and opens the screen by name through OpenScreen. Items that
 * need a decision of their own have a small function instead. Handlers learn which item was chosen
 * from the shared Scafold::LastMenuCommand, so it must be set before they run for tags and
 * captions to be right. Screens are looked up at the moment of the call, and one that is not
 * registered leads to a message.
 */
#include "vek/shell/ScafoldCommands.h"
#include "vek/paddocks/CalculateTotals.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/SysUtils.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/shell/ClientFeatures.h"
#include "vek/shell/CompanySettings.h"
#include "vek/shell/ProgramOptions.h"
#include "vek/base/Scafold.h"
#include "vek/shell/DatabaseMaintenance.h"
#include "vek/shell/DemoData.h"
#include "vek/shell/FarmFilter.h"
#include "vek/shell/InitialiseSteps.h"
#include "vek/shell/ScafoldConfigCommands.h"
#include "vek/shell/ScafoldForm.h"
#include "vek/shell/ScafoldReportCommands.h"
#include "vek/shell/ScafoldServices.h"
#include "vek/shell/ScafoldUtilityCommands.h"
#include "vek/base/VekMessage.h"

#include <QAction>
#include <QApplication>
#include <QHash>

#include <optional>

namespace ScafoldCommands {

namespace {

// The table is built once at registration, so values known only when an item is chosen are written
// as marker strings and filled in here. With an item tagged 5, {"$tag", -1} becomes {5, -1}. Only
// strings are compared, so numbers and flags pass through unchanged.
QVariantList ResolveArgs(const QVariantList &Args)
{
    QVariantList out;
    for (const QVariant &a : Args) {
        if (a.typeId() == QMetaType::QString && a.toString() == QLatin1String("$tag"))
            out.append(LastMenuTag());
        else if (a.typeId() == QMetaType::QString && a.toString() == QLatin1String("$budget"))
            out.append(Scafold::ReportBudgetID);
        else
            out.append(a);
    }
    return out;
}

// Quality-assurance reports: group 7 (machinery) from an item tagged 7, else every group.
void QualityAssuranceReports()
{
    OpenScreen(Screen<"ShowQualityAssuranceReports">(), {LastMenuTag() == 7 ? 7 : -1});
    Repaint(true);
}

// ScreenAvailable is asked first because OpenScreen would show its "not available" message for a
// missing switching screen, where opening the diary afresh is the right answer. A false result
// from the switch leads to the same fallback.
void PaddockActivitiesDiary()
{
    const QString routine = QStringLiteral("Scafold.PaddockActivitiesDiary1Click()");
    Repaint(false);
    dbUtil::DebugLog(routine, QStringLiteral("Start"));
    // A docked paddock-season view switches itself, so that the paddock and season chosen carry over.
    if (!(ScreenAvailable(Screen<"PdkYearViewToDiary">()) && OpenScreen(Screen<"PdkYearViewToDiary">()).toBool()))
        OpenScreen(Screen<"ShowPadView">());
    dbUtil::DebugLog(routine, QStringLiteral("End"));
}

// The reverse of PaddockActivitiesDiary, with the same fallback. The argument 0 sets this apart
// from the paddock budget items, which open the same screen with 1.
void PaddockSeasonView()
{
    Repaint(false);
    if (!(ScreenAvailable(Screen<"PadViewToSeason">()) && OpenScreen(Screen<"PadViewToSeason">()).toBool()))
        OpenScreen(Screen<"ShowPdkYearView">(), {0});
}

// Does nothing, and shows no message, when the horticulture feature is off for the client. The
// main panel is tested because without one there is no docked view to refresh.
void TimeSheetQuickAdd()
{
    if (!HorticultureQA())
        return;
    const bool saved = OpenScreen(Screen<"ShowTimeSheetQuickAdd">()).toBool();
    // The docked view shows the new labour records only when something was saved.
    if (saved && Global::MainPanel())
        RefreshDockedView();
    Repaint(true);
}

void SANList()
{
    if (CropOnlyEdition())
        return;
    Repaint(false);
    OpenScreen(Screen<"DisplaySANList">(), {-1});
}

void MachineryEvents()
{
    if (ProgramOptions::Flags().MachMaintenaceAndScheduling)
        OpenScreen(Screen<"ShowQualityAssuranceRecords">(), {7, -1});
}

// Weather station data maintenance of the vineyard models: the station and paddock last used, or the first paddock
// that has a weather station.
void WeatherStationDataMaintenance()
{
    if (!VitOnlyDataset())
        return;
    // -999 marks a station or paddock not yet known, and -1 a block not chosen.
    int station = -999, paddock = -999, block = -1, season = 0;
    QString cropCode;
    if (ScreenAvailable(Screen<"GetWeatherStationDefaults">())) {
        // The defaults come as a list in the order station, paddock, block, season, crop code. A
        // shorter or empty list leaves the missing entries at their starting values.
        const QVariantList d = OpenScreen(Screen<"GetWeatherStationDefaults">()).toList();
        station = d.value(0, -999).toInt();
        paddock = d.value(1, -999).toInt();
        block = d.value(2, -1).toInt();
        season = d.value(3, 0).toInt();
        cropCode = d.value(4).toString();
    }
    // Either part missing makes both be read again, so that station and paddock come from the same
    // record. The query has no ORDER BY, so the database decides which record is first. Block,
    // season and crop code keep what the defaults gave.
    if (station <= 0 || paddock == -999) {
        auto q = dbUtil::OpenQuery(
            QStringLiteral("SELECT DISTINCT RainGauges.GaugeId, PdkStats.PdkID FROM RainGauges INNER JOIN PdkStats ON "
                           "RainGauges.GaugeID = PdkStats.GaugeID WHERE (PdkStats.GaugeID IS NOT NULL)"),
            dbUtil::ooReRaise);
        // An empty result gives station 0, which the next test turns into the message.
        station = q->IsEmpty() ? 0 : q->Field(0)->AsInteger();
        paddock = q->IsEmpty() ? 0 : q->Field(1)->AsInteger();
    }
    if (station <= 0) {
        VekMessage::ShowMessageBox(QApplication::applicationName(), QStringLiteral("Please Note"),
                                   QStringLiteral("Please configure at least one Weather Station for a paddock via the "
                                                  "\"Farms and Paddocks List\" configuration menu before proceeding."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    // The crop code comes before the season here, the other way round from the list of defaults.
    OpenScreen(Screen<"RunWeatherConversion">(), {station, paddock, block, cropCode, season, 1});
}

// The chemical database browser with the company settings' filters; the screen keeps the company code chosen there.
void ChemicalDatabase()
{
    OpenScreen(Screen<"ShowKestrabaseDlg">(), {QStringLiteral("Chemical Database")});
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Screens

QVariant OpenScreen(const QString &Creator, const QVariantList &Args)
{
    // A missing screen gives a message and an invalid QVariant. That converts to false, so callers
    // testing the result treat it as "nothing done".
    const TScreen screen = FindScreen(Creator);
    if (!screen) {
        ShowNotAvailable(Creator);
        return {};
    }
    return screen(Args);
}

void ShowNotAvailable(const QString &What)
{
    // The caption of the chosen item tells the user more than the screen's internal name, which is
    // used only when no item was chosen.
    ShowScreenNotAvailable(LastMenuItem() ? LastMenuItem()->text() : What);
}

void ShowNoCommand(const QString &Caption)
{
    VekMessage::ShowMessageBox(QApplication::applicationName(), QStringLiteral("Please Note"),
                               QStringLiteral("\"%1\" is a menu item without a command.").arg(PlainCaption(Caption)),
                               VekMessage::mkNote, VekMessage::taCenter);
}

void ShowHelpFileMissing(const QString &Caption)
{
    VekMessage::ShowMessageBox(QApplication::applicationName(), QStringLiteral("Please Note"),
                               QStringLiteral("\"%1\" opens the help file, which is not installed with this program.")
                                   .arg(PlainCaption(Caption)),
                               VekMessage::mkNote, VekMessage::taCenter);
}

// ---------------------------------------------------------------------------------------------------------------
// Conventions

void Repaint(bool ProcessMessages)
{
    Global::RefreshActiveForm(ProcessMessages);
}

void Undock()
{
    // Nothing is docked without the main window (or before a view was docked).
    if (Global::MainForm() && Global::MainPanel())
        Global::SetMainPanel(nullptr);
}

void RefreshDockedView()
{
    Global::RefreshMainPanelView(0);
}

// Sets the Scafold::ReportBudgetID that a "$budget" argument reads, so it must run before
// ResolveArgs. Without a main window there is no budget to take from the menu item, and the ID is
// reset to 0 so that an earlier one is not reused.
void SetReportBudgetContext()
{
    if (TScafoldForm *form = ScafoldFormInstance())
        form->SetReportBudget(LastMenuItem());
    else
        Scafold::ReportBudgetID = 0;
}

QAction *LastMenuItem()
{
    return Scafold::LastMenuCommand;
}

// Gives 0 both when no item was chosen and when the item has no "Tag" property, so a handler
// cannot tell these from a real tag of 0.
int LastMenuTag()
{
    return LastMenuItem() ? LastMenuItem()->property("Tag").toInt() : 0;
}

// Stops the main window's timers for as long as the object lives, so that they do not fire during
// a long command. The destructor starts them again, also when the command ends by an exception.
TLongCommand::TLongCommand()
{
    if (TScafoldForm *form = ScafoldFormInstance())
        form->StopRunningTimers();
}

TLongCommand::~TLongCommand()
{
    // Nothing may leave the destructor: it can run while another exception is on its way, and a
    // second one would end the program.
    try {
        if (TScafoldForm *form = ScafoldFormInstance())
            form->ReStartStoppedTimers();
    } catch (...) {
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Guards

bool CropDiaryEdition()
{
    return Version::Sedrowick();
}

bool CropOnlyEdition()
{
    return Version::CropOnlyEdition();
}

bool EnterpriseMode()
{
    return Version::Flags().UseEnterprise || Version::Flags().UseKZQ;
}

bool VitOnlyDataset()
{
    return ClientFeatures::ClientFlags().VitOnly;
}

bool LivestockInUse()
{
    return ClientFeatures::ClientFlags().Livestock;
}

bool HorticultureQA()
{
    return ClientFeatures::ClientFlags().UseHorticulture;
}

bool IsAdministrator()
{
    return UserCaps::UserIsAdmin();
}

// Decides whether a table command may run, reading the flags anew at each call, so a change of
// client or options takes effect without registering again.
bool GuardHolds(TGuard Guard)
{
    switch (Guard) {
    case gNone:
        return true;
    case gVitOnly:
        return VitOnlyDataset();
    case gNotVitOnly:
        return !VitOnlyDataset();
    case gLivestock:
        return LivestockInUse();
    case gHorticultureQA:
        return HorticultureQA();
    case gNotCropDiary:
        return !CropDiaryEdition();
    case gNotCropOnly:
        return !CropOnlyEdition();
    case gSprayer:
        // All three conditions must hold: not the crop diary edition, not that company's settings,
        // and horticulture in use.
        return !CropDiaryEdition() && !CompanySettings::IsWendmoor() && HorticultureQA();
    case gMultiClient:
        return Version::Flags().UseMultiClient;
    case gPrecisionMaps:
        return Version::Flags().UsePrecisionMaps;
    case gConsumableInterfacing:
        return Version::Flags().UseConsumableInterfacing;
    case gGeneralOverheads:
        return ProgramOptions::Flags().GeneralOverheads;
    case gOrbanvaleAdmin:
        return CompanySettings::IsOrbanvale() && IsAdministrator();
    }
    // Reached only by a value outside the cases above, which is refused.
    return false;
}

// ---------------------------------------------------------------------------------------------------------------
// Command definitions

QVariant RunCommandDef(const TCommandDef &Def)
{
    // A guard that does not hold ends the command silently, before any repainting or undocking,
    // with an invalid result.
    if (!GuardHolds(Def.Guard))
        return {};
    // The steps before the screen run in a fixed order, whatever the order of the flags in the
    // table. The budget comes last of them, just ahead of the arguments that may need it.
    if (Def.Steps & sRepaint)
        Repaint(false);
    if (Def.Steps & sUndock)
        Undock();
    if (Def.Steps & sBudget)
        SetReportBudgetContext();
    QVariant result;
    {
        // The optional starts the bracket only for sLong commands. The block ends its life before
        // the lists are marked and the docked view is refreshed, so the timers are running again
        // by then; the repaint after the screen still falls inside it.
        std::optional<TLongCommand> bracket;
        if (Def.Steps & sLong)
            bracket.emplace();
        result = OpenScreen(Def.Creator, ResolveArgs(Def.Args));
        if (Def.Steps & sRepaintAfter)
            Repaint(true);
    }
    // Only a screen that returns true marks the lists. A cancelled screen returning false, or a
    // missing one, leaves them as they were.
    if ((Def.Steps & sMarkListsIfTrue) && result.toBool())
        ListRefresh::MarkAllListsChanged();
    if (Def.Steps & sRefreshDocked)
        RefreshDockedView();
    return result;
}

// Binds all item names of a definition to the same command, so a menu item and its pop-up twin
// behave alike. Each handler holds its own copy of the definition, because the list is usually a
// temporary that is gone before an item is chosen.
void RegisterCommandDefs(const QList<TCommandDef> &Defs)
{
    for (const TCommandDef &def : Defs) {
        NoteOpenedScreen(def.Creator);
        for (const QString &item : def.Items)
            Scafold::RegisterMenuCommand(item, [def] { RunCommandDef(def); });
    }
}

void RegisterNoCommandItems(const QStringList &Items)
{
    // The caption is read when the item is chosen; the item's name stands in if no chosen item is
    // known.
    for (const QString &item : Items)
        Scafold::RegisterMenuCommand(item, [item] { ShowNoCommand(LastMenuItem() ? LastMenuItem()->text() : item); });
}

void AnimalTraitsBrowse()
{
    const QString key = QStringLiteral("ShowAnimalsMenuTag");
    // -1 is also the default for a missing key, so this writes the key with -1 when it is absent
    // and leaves any other value alone.
    if (ConfigFiler::GetConfigInteger(1, key, -1) == -1)
        ConfigFiler::SetConfigInteger(1, key, -1);
    OpenScreen(Screen<"ShowTraitBrowseSelect">());
}

// ---------------------------------------------------------------------------------------------------------------
// "&Data Entry", toolbar and pop-up menus

void RegisterDataEntryCommands()
{
    using S = QStringList;
    const QString soh = QStringLiteral("SELECT HarvestStockOnHand.* FROM HarvestStockOnHand");
    // Each row gives the item names, the guard, the step flags, the screen and its arguments.
    // Choosing PaddockBudgeting1, for example, repaints and then calls ShowPdkYearView with 1.
    // Arguments are matched by position, so their order must suit the screen.
    RegisterCommandDefs({
        {S{"PaddockBudgetView1", "PaddockBudgeting1"}, gNone, sRepaint, "ShowPdkYearView", {1}},
        {S{"CottonRecords1"}, gNone, 0, "ShowCottonGinResults", {}},
        {S{"StaffRecords1"}, gNone, 0, "ShowStaffHours", {0}},
        {S{"CropPhenology1", "CropPhenology2"}, gVitOnly, 0, "ShowCropPhenology", {-1, -1}},
        {S{"CropSeasonEstimates1", "CropSeasonEstimates2"}, gVitOnly, 0, "ShowCropSeasonEstimates", {}},
        {S{"MeradoRecommendations1", "PestandDiseaseModelling1"}, gVitOnly, sUndock, "ShowPestDiseaseModels", {}},
        {S{"MeradoIrriSched1", "VineGrowthandIrrigationScheduling1"}, gVitOnly, 0, "ShowIrrigationScheduling", {}},
        {S{"WeatherStationRecords1", "Rainfall1"}, gNone, sRepaintAfter, "ShowRainfallRecording", {}},
        {S{"LivestockActivitiesDiary1"}, gLivestock, sRepaint, "ShowLSDiary", {}},
        {S{"Woolrecords1"}, gNone, sRepaint, "ShowWoolSystem", {}},
        {S{"Leaf1", "LeafTests1", "PetioleTestandNutritionRecommendations1"}, gNone, 0, "ShowLeafTestRecords", {}},
        {S{"Nutrient1", "NutrientTests1"}, gNone, 0, "ShowNutrientTestRecords", {}},
        {S{"Sap1", "SapTests1"}, gNone, 0, "ShowSapTestRecords", {}},
        {S{"Soil1", "SoilTests1"}, gNone, 0, "ShowSoilTestRecords", {}},
        {S{"Water1", "WaterTests1"}, gNone, 0, "ShowWaterTestRecords", {}},
        {S{"SaltTest1", "SaltTest2"}, gNone, 0, "ShowSaltTestRecords", {}},
        {S{"VirusTest1", "VirusTest2"}, gNone, 0, "ShowVirusTestRecords", {}},
        {S{"BudTest1", "BudTest2"}, gNone, 0, "ShowBudDissectionRecords", {}},
        {S{"Pasture1"}, gNone, sUndock, "ShowPastureCovers", {}},
        {S{"PastureBudget1"}, gNone, 0, "ShowPastureBudget", {1}},
        {S{"mniInv"}, gNone, sRepaintAfter, "ShowInventoryOfConsumables", {1}},
        {S{"InventoryofConsumablesStockTake1"}, gNone, sRepaintAfter, "ShowStockTake", {-1}},
        {S{"HarvInvMenu"}, gNone, sRepaintAfter, "ShowHarvestInventory", {}},
        {S{"SprayerCalibrationRecords1"}, gSprayer, 0, "ShowSprayerCalibrationRecords", {-999}},
        {S{"WaterSourceMonitoringRecords1"}, gNone, 0, "ShowQualityAssuranceRecords", {8, -1}},
        // Toolbar buttons and Utilities items that share a handler.
        {S{"DisplayFarmMap1"}, gNone, sRepaint, "ShowFarmMap", {}},
        {S{"Viewanydatabasefile1"}, gNone, sRepaint, "ShowBrowseAnyDataset", {}},
        {S{"Farmfilter1"}, gNone, sRepaint, "ShowFarmFilter", {}},
        {S{"GPD1"}, gNone, sRepaint, "ShowGPDiary", {}},
        // Quality assurance, inventory and GAP pop-up items.
        {S{"ConsumablesInventoryTransactionReport1", "ConsumablesInventoryTransactionReport2"},
         gNone,
         sRepaintAfter,
         "ShowInventoryTransactionsReport",
         {2}},
        {S{"ConsumablesStockOnHandReport1", "ConsumablesStockOnHandReport2"},
         gNone,
         sRepaintAfter,
         "ShowStockOnHandReport",
         {0}},
        {S{"ConsumablesStockonhandByBatchNumber1", "ConsumablesStockonhandByBatchNumber2"},
         gNone,
         sRepaintAfter,
         "ShowStockOnHandReport",
         {1}},
        {S{"HarvestStockOnHandReport1", "HarvestStockOnHandReport2"},
         gNone,
         sRepaintAfter,
         "ShowStandardReport",
         {QStringLiteral("qrep_HarvestSOH"), soh, QStringLiteral("9999")}},
        {S{"HarvestInventoryTransactionsReport1", "HarvestInventoryTransactionsReport2"},
         gNone,
         sRepaintAfter,
         "ShowInventoryTransactionsReport",
         {0}},
        {S{"DocumentRegister1", "CorrectiveActionRecords1", "ApprovedVendorRecords1", "TrainingRecords1",
           "GrainStorageRecord1", "Maintenancerecord1", "UnsealedStorage1", "MachineryQARecords1"},
         gNone,
         0,
         "ShowQualityAssuranceRecords",
         {QStringLiteral("$tag"), -1}},
        {S{"Quenalt"}, gNone, sLong, "ShowDataFileImport", {0}},
        {S{"Phenology1", "Phenology2", "Phenology3"}, gVitOnly, 0, "ShowPhenologyReports", {}},
        {S{"BudCounts1"}, gNone, 0, "ShowBudCounts", {}},
        {S{"DCF", "DCF2"}, gNone, 0, "ShowDataCollectionForms", {}},
        {S{"mniREI", "mniREI2"}, gNone, 0, "ShowChemicalIntervalReport", {QStringLiteral("REI")}},
        {S{"DetailWithhold", "DetailWithhold2"}, gNone, 0, "ShowChemicalIntervalReport", {QStringLiteral("WHP")}},
        {S{"SprayDiaryReport1", "SprayDiaryReport2"}, gNone, 0, "ShowChemicalApplicationsReports", {0, 15}},
        {S{"ChemicalBatchNumberUsageReport1", "ChemicalBatchNumberUsageReport2"},
         gNone,
         0,
         "ShowBatchUsageReport",
         {true}},
        {S{"LivestockBatchNumbersUseageReport1"}, gNotVitOnly, 0, "ShowBatchUsageReport", {false}},
        {S{"BarleyQAReport1"}, gNone, 0, "ShowCroppedAreasQAReport", {2}},
        {S{"FoodCropQA", "FoodCropQA2"}, gNone, 0, "ShowCroppedAreasQAReport", {1}},
    });
    using Scafold::RegisterMenuCommand;
    // From here on come items that a table row cannot express, such as those with a fallback
    // screen, a condition on the result or a choice made from the tag.
    RegisterMenuCommand(QStringLiteral("PaddockActivitiesDiary1"), PaddockActivitiesDiary);
    RegisterMenuCommand(QStringLiteral("PaddockYearRecords1"), PaddockSeasonView);
    RegisterMenuCommand(QStringLiteral("TimeSheetQuickAdd1"), TimeSheetQuickAdd);
    RegisterMenuCommand(QStringLiteral("SANListButton"), SANList);
    RegisterMenuCommand(QStringLiteral("btnMachineryEvents"), MachineryEvents);
    for (const char *item : {"ZandrelQAReports1", "ZandrelQAReports2", "ZandrelQAReports3"})
        RegisterMenuCommand(QString::fromLatin1(item), QualityAssuranceReports);
    // The machinery items carry tag 7 in the form; the GAP button numbers its pop-up's items over the tags, so the
    // group is taken from the item itself.
    for (const char *item : {"MachineryQAReport1", "MachineryQAReport2"})
        RegisterMenuCommand(QString::fromLatin1(item), [] {
            OpenScreen(Screen<"ShowQualityAssuranceReports">(), {7});
            Repaint(true);
        });
    // The group is fixed at 4 here, so it does not depend on the item's tag.
    RegisterMenuCommand(QStringLiteral("StoredGrain1"), [] {
        OpenScreen(Screen<"ShowQualityAssuranceReports">(), {4});
        Repaint(true);
    });
    RegisterMenuCommand(QStringLiteral("WaterSourcemonitoringReport1"),
                        [] { OpenScreen(Screen<"ShowQualityAssuranceReports">(), {8}); });
    RegisterMenuCommand(QStringLiteral("WeatherStationModel1"), WeatherStationDataMaintenance);
    RegisterMenuCommand(QStringLiteral("WeatherStationDataMaintenance1"), WeatherStationDataMaintenance);
    RegisterMenuCommand(QStringLiteral("ChemicalDatabase1"), ChemicalDatabase);
    RegisterMenuCommand(QStringLiteral("ChemicalDatabase2"), ChemicalDatabase);
    // These names get a handler that only shows a message, so choosing one still gets an answer.
    RegisterNoCommandItems({"TimeSheetWizard1", "HarvestTestsResults1", "HarvestTestsResults2",
                            "MonthlyLiveWeightUpdate1", "LivestockForecasting1",
                            "CropSeasonProduceAcquirerAssignments1", "LivestockBudgeting1", "QARecords"});
}

// ---------------------------------------------------------------------------------------------------------------
// Everything

namespace {

// The screens of this build that other units already offer; a hook that is not connected is not available.
void RegisterBuiltScreens()
{
    // The hook is read when the screen is chosen, so that a hook connected later is used.
    const auto viaHook = [](const QString &Creator, std::function<std::function<void()>()> Hook) {
        // Hook is a function that returns the function to call, and the outer one runs at every
        // opening. Both captures are copies, since the handler outlives this call. An empty hook
        // leads to the message, and either way the result is an invalid QVariant.
        RegisterScreen(Creator, [Creator, Hook](const QVariantList &) -> QVariant {
            if (const std::function<void()> show = Hook())
                show();
            else
                ShowNotAvailable(Creator);
            return {};
        });
    };
    viaHook(Screen<"ShowFarmFilter">(), [] { return std::function<void()>(FarmFilter::ShowFarmFilter); });
    viaHook(Screen<"ShowFarmMap">(), [] { return Registry::Entry<ScafoldServices::TServices>().ShowFarmMap; });
    // Its result: whether the rebuild ran to its end (not aborted).
    RegisterScreen(Screen<"ShowCalculateAllTotals">(), [](const QVariantList &) -> QVariant {
        // The false returned for a missing screen reads as "not rebuilt" to a caller that tests
        // the result.
        if (const auto show = Registry::Entry<CalculateTotals::TAllTotalsScreen>())
            return show();
        ShowNotAvailable(Screen<"ShowCalculateAllTotals">());
        return false;
    });
    viaHook(Screen<"ShowFeatureNotImplemented">(), [] { return std::function<void()>(Global::ShowNotImplemented); });
}

} // namespace

// Fills the screen and menu registries in one go: the built-in screens, the data entry items, then
// the groups kept in other units.
void RegisterMainMenuCommands()
{
    RegisterBuiltScreens();
    RegisterDataEntryCommands();
    ScafoldReportCommands::RegisterReportCommands();
    ScafoldUtilityCommands::RegisterUtilityCommands();
    ScafoldConfigCommands::RegisterConfigCommands();
    DatabaseMaintenance::RegisterDatabaseMaintenanceCommands();
    DemoData::RegisterDemoDataCommands();
}

} // namespace ScafoldCommands
