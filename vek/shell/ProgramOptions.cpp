/*
 * Turns stored settings and facts about the running program into feature flags, and those into the
 * visibility, enabled state, captions and hints of named menu items and buttons. ReadProgramFlags
 * has to fill the flags first, because the rules read them. EvaluateMenuRules then runs a rule
 * table that is built once and merges the results by item name. The rules keep no state and see
 * just the inputs and flags handed to them. Reading the flags also writes some settings back, so
 * it is more than a query. A separate check reports missing Kestrabase prerequisites.
 */
#include "vek/shell/ProgramOptions.h"

#include "lib/ovdata/ConfigFiler.h"

#include <QDir>
#include <QFile>

namespace ProgramOptions {
namespace {

// Default is the fallback handed to ConfigFiler for the key. Where a setting is both written and
// read here, the two calls must agree on the Location number and the key spelling, as "WUE" does
// with 3 in both places.
bool B(int Location, const char *Key, bool Default)
{
    return ConfigFiler::GetConfigBoolean(Location, QString::fromLatin1(Key), Default);
}

QString S(int Location, const char *Key, const QString &Default)
{
    return ConfigFiler::GetConfigString(Location, QString::fromLatin1(Key), Default);
}

int I(int Location, const char *Key, int Default)
{
    return ConfigFiler::GetConfigInteger(Location, QString::fromLatin1(Key), Default);
}

// ---- Item states
TItemState V(bool Visible)
{
    // Assigns Visible alone. The merge in EvaluateMenuRules skips unset fields, so this shows or
    // hides an item without touching its enabled state, caption or hint.
    TItemState s;
    s.Visible = Visible;
    return s;
}

TItemState VE(bool Visible, bool Enabled)
{
    // Sets both fields, so VE(true, false) is an item that is shown but greyed. Use it instead of
    // V() when a rule must also decide Enabled.
    TItemState s;
    s.Visible = Visible;
    s.Enabled = Enabled;
    return s;
}

TItemState E(bool Enabled)
{
    // Leaves Visible unset, so a rule using this can grey an item but has no say in whether it is
    // shown.
    TItemState s;
    s.Enabled = Enabled;
    return s;
}

// Visible = X; in the crop-diary edition shown greyed instead.
TItemState GreyInCD(const TOptionInputs &In, bool Visible)
{
    // In the crop-diary edition the Visible argument is ignored. That matters because
    // ReadProgramFlags forces flags such as Irrigation and NutrientRemoval to false there:
    // V(F.Irrigation) would hide the item, while this keeps it shown and disabled. In other
    // editions Enabled is explicitly set to true, not left unset.
    return In.CropDiary() ? VE(true, false) : VE(Visible, true);
}

// Enabled = the write right of a permission node in enterprise mode, else Otherwise.
TItemState EnterpriseWrite(const TOptionInputs &In, TItemState State, bool Write, bool Otherwise)
{
    // State is a copy that keeps its visibility and caption; its Enabled is always overwritten. In
    // enterprise mode Otherwise has no effect, so a !CropDiary() passed there counts only outside
    // enterprise mode.
    State.Enabled = In.EnterpriseMode() ? Write : Otherwise;
    return State;
}

TItemState WithCaption(TItemState State, const QString &Caption)
{
    // Setting the caption does not depend on visibility: a hidden item gets its caption too, ready
    // if it is shown later.
    State.Caption = Caption;
    return State;
}

TItemState Caption(const QString &Caption)
{
    TItemState s;
    s.Caption = Caption;
    return s;
}

TItemState None()
{
    // No field is set, which means "leave the item as it is". This differs from V(false), which
    // hides the item.
    return TItemState();
}

QString Dots(const QString &Text)
{
    return Text + QStringLiteral("...");
}

// The form's text list entries the rules use.
QString Text(int Index)
{
    // Built on the first call and then shared. Entries 16, 18 and 37 hold a %1 that the caller
    // fills with arg(). A double ampersand is shown as a single one in Qt menu text. An index that
    // is not listed gives an empty string, which still counts as a set caption or hint in the
    // merge.
    static const QHash<int, QString> texts = {
        {0, QStringLiteral("Livestock Produce Items")},
        {5, QStringLiteral("Crop Inspection Report")},
        {16, QStringLiteral("Customise your %1 program")},
        {18, QStringLiteral("About %1")},
        {20, QStringLiteral("Chemicals Withholding period Report")},
        {21, QStringLiteral("Chemicals && Drugs Withholding period Report")},
        {22, QStringLiteral("Viticulture Crops, Rootstock and Varieties Lists")},
        {23, QStringLiteral("Viticulture Rootstock and Clones Lists")},
        {28, QStringLiteral("Weather Station and Rainfall Records (F11)")},
        {29, QStringLiteral("Weather Station and Rainfall Reports and Graphs")},
        {30, QStringLiteral("|Access the Weather Station and Rainfall reports and graphs")},
        {31, QStringLiteral("Crop Monitoring and Associated Lists")},
        {32, QStringLiteral("Select a Business Unit")},
        {33, QStringLiteral("Add a Business Unit")},
        {34, QStringLiteral("Business Unit Reports")},
        {35, QStringLiteral("Harvested Produce Destinations")},
        {37, QStringLiteral("%1 Layouts && Areas Report")},
        {40, QStringLiteral("Rainfall Records (F11)")},
        {41, QStringLiteral("Rainfall Reports and Graphs")},
        {42, QStringLiteral("|Access the Rainfall reports and graphs")},
    };
    return texts.value(Index);
}

bool CottonImportVisible(const TOptionInputs &In)
{
    // VitOnly cancels the cotton crops just in combination with UseEnterprise; either one alone
    // does not. The crop-diary edition rules the import out in any case.
    const bool cotton = In.HasCottonCrops && !(In.UseEnterprise && In.VitOnly);
    return cotton && !In.CropDiary();
}

QString LeafTestsCaption(const TOptionInputs &In)
{
    return Dots(In.VitOnly ? QStringLiteral("Petiole Tests") : QStringLiteral("Leaf Tests"));
}

// The same test as LabTestsVisible without its water term. With WaterSources and WaterTests as the
// only test flags on, the LabTests item shows while the LabTests1 and LabTests2 reports stay
// hidden. Sap and nutrient removal count only together with cropping; leaf and soil tests count by
// themselves.
bool LabReportsVisible(const TProgramFlags &F)
{
    return (F.Sap && F.UseCropping) || F.LeafTests || F.SoilTests || (F.NutrientRemoval && F.UseCropping);
}

using R = TNamedRule;
using In_ = const TOptionInputs &;
using F_ = const TProgramFlags &;

// Holds the rules as data, in evaluation order: if an item were given two rules, the fields set by
// the later one would win. Names are compared exactly, including case, so Viewanydatabasefile1 and
// ViewAnyDatabaseFile are separate items with rules of their own.
QList<TNamedRule> BuildRules()
{
    QList<TNamedRule> r;
    // Stores one list entry per name, so a rule shared by several items runs once for each of
    // them. The rules capture nothing and can therefore outlive this function; one that captured a
    // local by reference would dangle, because the finished list is kept for the life of the
    // program.
    auto add = [&r](std::initializer_list<const char *> Items, TMenuRule Rule) {
        for (const char *item : Items)
            r.append({QString::fromLatin1(item), Rule});
    };

    // ---- Data Entry
    add({"PaddockActivitiesDiary1", "PaddockYearRecords1"}, [](In_, F_) { return V(true); });
    // Stays visible in the crop-diary edition but cannot be used there.
    add({"PaddockBudgetView1"}, [](In_ In, F_) { return VE(true, !In.CropDiary()); });
    add({"TimeSheetQuickAdd1"},
        [](In_ In, F_) { return V(!In.CropDiary() && In.UseHorticulture && In.CanWrite(QStringLiteral("Cropping"))); });
    add({"CropPhenology1", "CropSeasonEstimates1"}, [](In_ In, F_) { return V(In.VitOnly); });
    add({"MeradoRecommendations1", "MeradoIrriSched1"}, [](In_, F_) { return V(false); });
    // With F.Weather on, exactly one of WeatherStationRecords1 and Rainfall1 shows, chosen by
    // VitOnly. N3 follows F.Weather alone and so fits either case. Keep the two conditions
    // opposite when changing one of them.
    add({"WeatherStationRecords1"}, [](In_ In, F_ F) { return V(F.Weather && In.VitOnly); });
    add({"Rainfall1"}, [](In_ In, F_ F) { return V(F.Weather && !In.VitOnly); });
    add({"N3"}, [](In_, F_ F) { return V(F.Weather); });
    add({"LivestockActivitiesDiary1", "N2"}, [](In_ In, F_) { return V(In.Livestock); });
    add({"Woolrecords1"}, [](In_ In, F_ F) { return V(In.Livestock && F.WoolSystem); });
    add({"LabTests"}, [](In_ In, F_ F) {
        TItemState s = V(LabTestsVisible(F));
        // Enabled is decided here in enterprise mode alone, by the Tests write right. In other
        // modes it stays unset and the merge does not touch it.
        if (In.EnterpriseMode())
            s.Enabled = In.CanWrite(QStringLiteral("Tests"));
        return s;
    });
    add({"Leaf1"}, [](In_ In, F_ F) { return WithCaption(V(F.LeafTests), LeafTestsCaption(In)); });
    add({"Soil1"}, [](In_, F_ F) { return V(F.SoilTests); });
    // WaterSources is forced off in the crop-diary edition, so a plain V() would hide this item
    // there; GreyInCD keeps it visible and disabled.
    add({"Water1"}, [](In_ In, F_ F) { return GreyInCD(In, F.WaterSources && F.WaterTests); });
    add({"Nutrient1"}, [](In_ In, F_ F) { return GreyInCD(In, F.NutrientRemoval); });
    add({"Sap1"}, [](In_, F_ F) { return V(F.Sap); });
    // Visibility comes from the flag in every mode. The Pasture write right decides Enabled in
    // enterprise mode; elsewhere the item is disabled only in the crop-diary edition.
    add({"Pasture1"}, [](In_ In, F_ F) {
        return EnterpriseWrite(In, V(F.Pasture), In.CanWrite(QStringLiteral("Pasture")), !In.CropDiary());
    });
    add({"PastureBudget1"}, [](In_ In, F_ F) { return VE(F.Pasture, F.Pasture && !In.CropDiary()); });
    add({"MonthlyLiveWeightUpdate1"}, [](In_ In, F_) { return V(In.IsQuvo); });
    add({"mniInv", "InventoryofConsumablesStockTake1"}, [](In_ In, F_ F) {
        // Tested first because ReadProgramFlags turns Inventory off in the crop-diary edition, and
        // V(F.Inventory) would then hide the items instead of greying them. The early return also
        // bypasses the enterprise rights.
        if (In.CropDiary())
            return VE(true, false);
        // Either write right is enough: a user who may write Livestock but not Cropping still gets
        // these items enabled.
        return EnterpriseWrite(In, V(F.Inventory),
                               In.CanWrite(QStringLiteral("Cropping")) || In.CanWrite(QStringLiteral("Livestock")), true);
    });
    add({"HarvInvMenu"}, [](In_ In, F_ F) {
        return EnterpriseWrite(In, V(F.HarvInv), In.CanWrite(QStringLiteral("Cropping")), !In.CropDiary());
    });
    add({"QARecords"}, [](In_ In, F_) {
        return EnterpriseWrite(In, V(true), In.CanWrite(QStringLiteral("Cropping")), !In.CropDiary());
    });
    // Needs horticulture, and both the crop-diary edition and IsWendmoor rule it out.
    // SprayerCalibrationReport1 repeats the same condition, so change the two together to keep
    // records and report in step.
    add({"SprayerCalibrationRecords1"},
        [](In_ In, F_) { return V(!In.CropDiary() && !In.IsWendmoor && In.UseHorticulture); });
    add({"CropSeasonProduceAcquirerAssignments1"}, [](In_, F_) { return V(false); });

    // ---- Reports
    add({"Favourites1", "PaddockYearreports1", "N19"}, [](In_, F_) { return V(true); });
    add({"CropYearreports1", "CropRep1", "CropRep3", "CropRep4"}, [](In_, F_ F) { return V(F.UseCropping); });
    add({"CropRep2"}, [](In_ In, F_ F) { return V(F.UseCropping && !In.VitOnly); });
    add({"CmonRep"}, [](In_, F_ F) { return V(F.Cmon || F.Weeds || F.Pests); });
    add({"ChemReps1", "Chemreps0", "Chemreps2", "ChemicalBatchNumberUsageReport1"},
        [](In_, F_ F) { return V(F.Chemicals); });
    add({"FertReps1", "FertReps2"}, [](In_, F_ F) { return V(F.Fertilisers); });
    add({"NARep1"}, [](In_ In, F_ F) { return VE(F.Fertilisers, !In.CropDiary()); });
    add({"IrrigationReports2", "IrrigationReports3"}, [](In_ In, F_ F) { return GreyInCD(In, F.Irrigation); });
    add({"MachReps1", "Machreps2"}, [](In_, F_ F) { return V(F.Machinery); });
    add({"ManuReps1", "ManuReps2"}, [](In_, F_ F) { return V(F.Manual); });
    add({"SundReps1", "SundReps2"}, [](In_, F_ F) { return V(F.Sundries); });
    // The caption changes only with horticulture on; otherwise it stays unset. Without VitOnly,
    // entry 37 becomes "Tree/Vine Crop Layouts && Areas Report..."; with VitOnly the paddock word
    // takes the place of "Tree/Vine Crop".
    add({"PerennialReps"}, [](In_ In, F_ F) {
        TItemState s = V(F.Perennial);
        if (In.UseHorticulture)
            s.Caption = Dots(Text(37).arg(In.VitOnly ? In.PaddockWordCapitalised : QStringLiteral("Tree/Vine Crop")));
        return s;
    });
    add({"Phenology1", "Phenology2"}, [](In_ In, F_) { return V(In.VitOnly); });
    add({"WUEReps"}, [](In_, F_ F) { return V(F.WUE); });
    add({"LabTests1", "LabTests2"}, [](In_, F_ F) { return V(LabReportsVisible(F)); });
    add({"Pasture2"}, [](In_, F_ F) { return V(F.Pasture); });
    add({"ManagementGroupReports1"}, [](In_ In, F_) { return E(!In.CropDiary()); });
    add({"MapReportsMenu"}, [](In_, F_) { return E(true); });
    add({"StaffRep"}, [](In_ In, F_ F) { return VE(F.Staff, !In.CropDiary()); });
    // Harvest inventory opens this menu only together with cropping, while the consumables
    // inventory does so alone. The crop-diary edition greys it whenever it is visible.
    add({"InventoryReports1"},
        [](In_ In, F_ F) { return VE(F.Inventory || (F.HarvInv && F.UseCropping), !In.CropDiary()); });
    add({"Pump2"}, [](In_ In, F_ F) { return GreyInCD(In, F.WaterTests); });
    add({"ConsumablesStockOnHandReport1", "ConsumablesStockonhandByBatchNumber1",
         "ConsumablesInventoryTransactionReport1"},
        [](In_, F_ F) { return V(F.Inventory); });
    add({"ConsumablesInventoryStockTakeReport1"}, [](In_, F_) { return V(false); });
    add({"HarvestInventoryTransactionsReport1", "HarvestInventoryRecordsReport1"},
        [](In_ In, F_ F) { return GreyInCD(In, F.HarvInv); });
    add({"LivestockReports1", "LS_Separator", "CombinedRep1"}, [](In_ In, F_) { return V(In.Livestock); });
    // One of the three flags is enough, but Livestock must be tested as well: without livestock
    // ReadLivestockFlags does not run, and these flags keep whatever they held before.
    add({"AgistedMobsReports1"},
        [](In_ In, F_ F) { return V(In.Livestock && (F.LSAgistAway || F.LSTransfers || F.LSAgistIn)); });
    add({"LivestockProductionMilkEggsetcReports1"}, [](In_ In, F_ F) { return V(In.Livestock && F.LSHarvest); });
    add({"MatingandOffspringPercentagesReports1"}, [](In_ In, F_ F) { return V(In.Livestock && F.LSBreeding); });
    add({"MobWoolReports1"}, [](In_ In, F_ F) { return V(In.Livestock && F.WoolSystem); });
    add({"StockReturnReport1"}, [](In_ In, F_) {
        const bool on = In.IsQuvo && !In.EnterpriseMode();
        return VE(on, on);
    });
    add({"LossesandFoundsSummaries1", "MonthlyLiveweightUpdate2"}, [](In_ In, F_) { return V(In.IsQuvo); });
    add({"Rainfall2"}, [](In_ In, F_ F) {
        TItemState s = V(F.Weather);
        // Caption and hint are picked as a pair, 29 with 30 or 41 with 42. Both must use the same
        // VitOnly test, or the hint would describe the other kind of report.
        s.Caption = Text(In.VitOnly ? 29 : 41);
        s.Hint = Text(In.VitOnly ? 30 : 42);
        return s;
    });
    add({"N5"}, [](In_, F_ F) { return V(F.Weather); });
    add({"Daily1", "Daily2"}, [](In_, F_ F) { return V(F.DailyWeather); });
    add({"QAReports"}, [](In_ In, F_) { return VE(true, !In.CropDiary()); });
    add({"BarleyQAReport1"}, [](In_ In, F_) { return V(In.IsQexaril); });
    add({"FoodCropQA", "DetailWithhold"}, [](In_, F_ F) { return V(F.UseCropping); });
    add({"PesticidesApplicationRecordSheet1", "ZandrelQAReports1"}, [](In_, F_) { return V(true); });
    // Livestock alone picks the text. With both cropping and livestock on, entry 21 (chemicals and
    // drugs) is used; with cropping only, entry 20.
    add({"Withhold"}, [](In_ In, F_ F) {
        return WithCaption(V(F.UseCropping || In.Livestock), Dots(Text(In.Livestock ? 21 : 20)));
    });
    add({"SprayDiaryReport1", "WaterSourcemonitoringReport1"}, [](In_ In, F_) { return V(In.VitOnly); });
    add({"MobsQA", "LivestockBatchNumbersUseageReport1"}, [](In_ In, F_) { return V(In.Livestock); });
    add({"StoredGrain1", "GrainStorageRecord1", "Maintenancerecord1", "UnsealedStorage1"},
        [](In_ In, F_) { return V(!In.UseHorticulture); });
    add({"SprayerCalibrationReport1"},
        [](In_ In, F_) { return V(!In.CropDiary() && !In.IsWendmoor && In.UseHorticulture); });
    add({"MultiClientProReports1"}, [](In_ In, F_) {
        TItemState s = V(In.UseMultiClient);
        if (In.EnterpriseMode())
            s.Caption = Text(34);
        return s;
    });
    // Without multi-client use the result is None(), so this rule leaves the item's state alone
    // instead of hiding it.
    add({"MCP_Report"}, [](In_ In, F_) {
        return In.UseMultiClient ? WithCaption(V(true), Dots(Text(5))) : None();
    });
    add({"CropRotationReports1"}, [](In_ In, F_ F) { return V(In.UseMultiClient && F.UseCropping && !In.VitOnly); });
    // Outside enterprise mode the write rights are not consulted and the item is left untouched.
    // In enterprise mode one of the two rights is enough.
    add({"DCF"}, [](In_ In, F_) {
        return In.EnterpriseMode() ? E(In.CanWrite(QStringLiteral("Cropping")) || In.CanWrite(QStringLiteral("Livestock")))
                                   : None();
    });

    // ---- Utilities
    add({"Utilities1", "Configuration1"}, [](In_ In, F_) { return E(In.EnterpriseMode() || In.IsAdmin); });
    // Outside enterprise mode Enabled is false in the crop-diary edition, but GPD is forced off
    // there too, so the items are hidden as well.
    add({"GPD1", "GPD"}, [](In_ In, F_ F) {
        return EnterpriseWrite(In, V(F.GPD), In.CanWrite(QStringLiteral("GPDiary")), !In.CropDiary());
    });
    add({"Viewanydatabasefile1"}, [](In_ In, F_) { return VE(true, !In.CropDiary()); });
    add({"DisplayFarmMap1"}, [](In_, F_) { return E(true); });
    add({"Farmfilter1", "N22", "CompactMapDb", "UpdatePaddockandCropFinancials1"}, [](In_, F_) { return V(true); });
    add({"Machinerylist1"}, [](In_ In, F_ F) {
        // Missing rights hide the item in enterprise mode, whereas a user who is not an
        // administrator still sees it, greyed. For example, with Machinery on, a non-administrator
        // with the Cropping right gets visible but disabled.
        const bool hiddenByRights = In.EnterpriseMode() && !In.CanWrite(QStringLiteral("Cropping"));
        return VE(F.Machinery && !hiddenByRights, In.IsAdmin);
    });
    add({"ChemicalDatabase1"}, [](In_, F_ F) { return V(F.UseKestrabase); });
    add({"WeatherStationModel1"}, [](In_, F_) { return V(false); });
    add({"miDusqualen"}, [](In_ In, F_) { return V(In.PastureProgramLinked); });
    add({"QuvoInterfacing1"}, [](In_ In, F_) { return V(In.IsQuvo); });
    add({"mniBrelmoss2Utilities1"}, [](In_, F_) { return VE(true, false); });
    add({"BackUpandRestoreDataFiles1"}, [](In_ In, F_) {
        return Caption(In.PrivateDataPathMode ? QStringLiteral("Transfer Data")
                                              : QStringLiteral("Backup, Restore and Transfer Data"));
    });
    // The administrator test applies only in private data path mode; otherwise None() leaves both
    // items as they are.
    add({"BackupData", "RestoreData"}, [](In_ In, F_) { return In.PrivateDataPathMode ? V(In.IsAdmin) : None(); });
    add({"ExportConfigurationLists2", "ImportRecommendations1"}, [](In_ In, F_) { return V(!In.CropDiary()); });
    add({"ImportConfigurationLists1", "ImportConfigurationListsforaClient1"},
        [](In_ In, F_) { return V(In.UserAbility4 || In.PrivateDataPathMode); });
    add({"ExportRecommendations1", "ExportRecommendations2", "ImportRecommendations2"},
        [](In_ In, F_) { return V(!In.CropDiary() && In.UseMultiClient); });
    add({"ExportCropQAData1", "ImportQAData1", "ExchangeAccountingData1", "CheckEmailforRemoteUpdates1",
         "SendUpdatetoRemote1", "CheckEmailforBureauServiceUpdates1", "SendUpdatetoBureauService1"},
        [](In_, F_) { return V(false); });
    add({"ImportHarvestDeliveries1"}, [](In_, F_ F) { return V(F.UseCropping); });
    // CottonImportVisible is already false in the crop-diary edition, so there the item can show
    // only through UseCropping, and then it is greyed.
    add({"ImportExternalData"},
        [](In_ In, F_ F) { return VE(F.UseCropping || CottonImportVisible(In), !In.CropDiary()); });
    add({"PromoteViticultureData1"}, [](In_ In, F_) { return V(In.VitOnly && !In.VitOnlyPromoted); });
    add({"UpdateLivestockActivitiesCosts1", "N34"}, [](In_ In, F_) { return V(In.Livestock); });
    // Enterprise mode hides the switch outright. In other modes it is hidden when private data
    // paths are in use.
    add({"DemoSwitch"}, [](In_ In, F_) {
        return In.EnterpriseMode() ? VE(false, false) : VE(!In.PrivateDataPathMode, true);
    });

    // ---- Configuration
    add({"Regions1", "LSS1", "PaddockMonthlyADGTable1"}, [](In_, F_) { return V(false); });
    add({"SelectReportingRegionsorFarms1"}, [](In_, F_) { return VE(false, false); });
    add({"GeneralOverheads1"}, [](In_ In, F_ F) { return V(F.GeneralOverheads && In.IsAdmin); });
    add({"Crops1"}, [](In_ In, F_ F) {
        return WithCaption(V(F.UseCropping),
                           In.VitOnly ? Dots(Text(31)) : Dots(QStringLiteral("Crop Types and Associated Lists && Settings")));
    });
    add({"RootstockVarietiesandClonesLists1"},
        [](In_ In, F_) { return WithCaption(V(In.VitOnly), Dots(Text(In.VitOnly ? 22 : 23))); });
    add({"Chemicals1"}, [](In_ In, F_ F) { return V(F.Chemicals || F.Fertilisers || F.Sundries || In.Livestock); });
    add({"Pump1"}, [](In_ In, F_ F) { return GreyInCD(In, F.WaterSources); });
    add({"mniSLWTestsSetup"}, [](In_, F_ F) { return V(LabTestsVisible(F)); });
    // The longer caption needs the Inventory flag and an edition other than the crop diary. With
    // Inventory off and cropping on, the item shows as "Harvested Produce Destinations...".
    add({"mniStorageLocations"}, [](In_ In, F_ F) {
        TItemState s = V(F.Inventory || F.UseCropping);
        s.Caption = In.CropDiary() || !F.Inventory ? Dots(Text(35))
                                                   : QStringLiteral("Storage Locations and Harvested Produce Destinations...");
        return s;
    });
    // Pasture is enough by itself, while Weeds needs cropping too. With Weeds on, cropping off and
    // Pasture off, the item is hidden.
    add({"WeedsList"}, [](In_ In, F_ F) {
        return WithCaption(V((F.Weeds && F.UseCropping) || F.Pasture),
                           Dots(In.VitOnly ? QStringLiteral("Weeds List") : QStringLiteral("Weeds and Pasture Species List")));
    });
    add({"PestsGrowthStages1"}, [](In_, F_ F) { return V(F.Pests && F.PestsGrowthStages && F.UseCropping); });
    add({"Rainfall3"}, [](In_ In, F_ F) { return V(F.Weather && !In.VitOnly); });
    add({"WeatherStationsList1"}, [](In_ In, F_ F) { return V(F.Weather && In.VitOnly); });
    add({"WorkingMethods1"}, [](In_, F_ F) { return V(F.Staff || F.Manual || F.Machinery); });
    add({"miNozzles"}, [](In_, F_ F) { return V(F.UseCropping); });
    add({"mniLS_CatMobs", "mniLS_Act", "LSProduce"}, [](In_ In, F_) { return V(In.Livestock); });
    add({"LivestockServices1"}, [](In_ In, F_) { return V(In.Livestock && In.CattleStation); });
    // Needs livestock, the death-causes flag and at least one of three rights: administrator,
    // IARAdmin or ConfigAdmin. The caption is set even when these hide the item.
    add({"LivestockFatesList1"}, [](In_ In, F_ F) {
        const bool rights =
            In.IsAdmin || In.CanWrite(QStringLiteral("IARAdmin")) || In.CanWrite(QStringLiteral("ConfigAdmin"));
        return WithCaption(V(In.Livestock && F.DeathCauses && rights),
                           In.UseIAR ? QStringLiteral("Livestock Fates and Disposal Codes List...")
                                     : QStringLiteral("Livestock Fates List..."));
    });
    add({"MatingSeasonNames1"}, [](In_ In, F_) {
        return V(In.Livestock && (In.IsAdmin || In.CanWrite(QStringLiteral("ConfigAdmin"))) && !In.IsQuvo);
    });
    add({"EartagColoursforYears1"}, [](In_ In, F_) { return V(In.UseEnterprise && In.IsAdmin && In.IsQuvo); });
    add({"N35"}, [](In_ In, F_) { return V(In.UseIAR); });
    add({"EmailConnectionSettings1"}, [](In_ In, F_) { return V(!In.CropDiary()); });
    // ReadProgramFlags allows both flags only with UseDataMerging, so without data merging this
    // item stays hidden.
    add({"BureauServiceEmailAddress1"}, [](In_, F_ F) { return V(F.LoginLogout && F.UseEmail); });
    add({"UnitsofMeasureandPackageSizes1"}, [](In_ In, F_) { return VE(In.IsAdmin, !In.CropDiary()); });
    add({"Customise"}, [](In_ In, F_) {
        TItemState s = V(!In.IsReadOnlyUser);
        s.Caption = Dots(Text(16).arg(In.AppTitle));
        // Copies the finished caption, so it must follow the assignment above; put before it, the
        // hint would be unset and the merge would skip it.
        s.Hint = s.Caption;
        return s;
    });

    // ---- Precision Maps, MultiClient, Individual Animals, KVS
    add({"PrecisionMenu"}, [](In_ In, F_) {
        TItemState s = V(In.UsePrecisionMaps);
        if (In.EnterpriseMode())
            s.Enabled = In.CanWrite(QStringLiteral("Mapping"));
        return s;
    });
    add({"MultiClient1"}, [](In_ In, F_) {
        // Being able to create clients is enough: a user with a single client still needs the menu
        // to add a second one.
        TItemState s = V(In.UseMultiClient && (In.HasMultipleClients || In.CanCreateClients));
        if (In.EnterpriseMode())
            s.Caption = QStringLiteral("Business Units");
        return s;
    });
    add({"Selectaclient1"}, [](In_ In, F_) { return In.EnterpriseMode() ? Caption(Text(32)) : None(); });
    add({"mniAddClient"}, [](In_ In, F_) {
        TItemState s = V(In.UseMultiClient && In.CanCreateClients);
        if (In.EnterpriseMode())
            s.Caption = Text(33);
        return s;
    });
    add({"UserMaintenance1"}, [](In_, F_) { return VE(false, false); });
    add({"GlobalReminders1"}, [](In_ In, F_) {
        return V(In.UseEnterprise && (In.IsAdmin || In.CanWrite(QStringLiteral("IslandManager")) ||
                                      In.CanWrite(QStringLiteral("OperationsManager")) ||
                                      In.CanWrite(QStringLiteral("RegionalAdmin"))));
    });
    add({"N30"}, [](In_ In, F_) { return V(In.UseMultiClient); });
    add({"ReturnToMainDataset1"}, [](In_ In, F_) { return V(In.UseMultiClient && !In.PrivateDataPathMode); });
    // Both write rights are required here, unlike DCF, where one is enough. In enterprise mode a
    // user with Cropping but not Livestock loses the item. When nothing is to be hidden the rule
    // returns None() and does not force the item visible.
    add({"LogInClientData1"}, [](In_ In, F_) {
        const bool noRights = !In.CanWrite(QStringLiteral("Cropping")) || !In.CanWrite(QStringLiteral("Livestock"));
        return In.EnterpriseMode() && noRights ? V(false) : None();
    });
    add({"EnterpriseStockTakeStatus1", "HarvestDataInterface1", "RebuildStockNumbersforAllBusinessUnits1",
         "EndofMonthOverheadsReconciliationReport1", "UseDiaryDateasSystemDate1"},
        [](In_, F_) { return V(false); });
    add({"AuditTrailSystemSettings1"}, [](In_ In, F_ F) { return V(In.UseEnterprise && In.IsAdmin && F.Auditing); });
    add({"LivestockDataLockingRegister1"},
        [](In_ In, F_) { return V(In.CanWrite(QStringLiteral("EOMLocking")) && In.IsQuvo); });
    add({"miDeathPercentages"}, [](In_ In, F_) { return V(In.UseEnterprise && In.IsAdmin && In.IsQuvo); });
    // Outside enterprise mode this rule does nothing. Inside it, the item needs both IsQuvo and an
    // administrator.
    add({"SetStockClassWeightCaps1"},
        [](In_ In, F_) { return In.EnterpriseMode() ? V(In.IsQuvo && In.IsAdmin) : None(); });
    add({"WeightShrinkageReport1", "KgsOfBeef"}, [](In_ In, F_) { return V(In.IsAdmin && In.IsQuvo); });
    add({"InterfacingReports1"}, [](In_ In, F_) {
        const bool on = In.UseConsumableInterfacing && In.IsAdmin;
        return VE(on, on);
    });
    add({"BlockInterfaceSuccesses1", "BlockInterfaceFailures1", "BlockInterfaceErrors1", "EOMCostsInterfaceSuccesses1",
         "EOMCostsInterfaceYettoProcess1", "EOMCostsInterfaceErrors1", "HarvestInterfaceSuccesses1",
         "HarvestInterfaceYettoProcess1", "HarvestInterfaceErrors1"},
        [](In_, F_) { return V(false); });
    add({"InventoryInterfaceSuccesses1", "InventoryInterfaceYettoProcess1", "InventoryInterfaceErrors1",
         "InventoryDataModificationsAudit1", "ErrorLogManagement1", "InventoryConsumptionEvents1",
         "InventoryAdjustmentEvents1", "InventoryTransferEvents"},
        [](In_ In, F_) { return V(In.UseConsumableInterfacing && In.IsAdmin); });
    // Acts only to hide: enterprise mode without the Livestock write right. With the right, the
    // items keep the state they already had.
    add({"SAImport", "SANewAnimals", "AssignIdentity1", "Import1", "Configuration2"}, [](In_ In, F_) {
        return In.EnterpriseMode() && !In.CanWrite(QStringLiteral("Livestock")) ? V(false) : None();
    });
    add({"PregnancyTests1"}, [](In_, F_) { return VE(true, true); });
    add({"LambPlan1", "LambPlanFiles1"}, [](In_, F_ F) { return E(F.SA_LambPlan); });
    // With SA_BreedPlan off both items are left untouched. With it on, country 0 and country 1
    // each show the items under their own caption, and any other country hides them. SILExport1
    // below differs: its rule hides the item when the flag is off.
    add({"menuNZBreedSocietyImport", "menuNZBreedSocietyExport"}, [](In_ In, F_ F) {
        if (!F.SA_BreedPlan)
            return None();
        if (In.IsCountry(0))
            return WithCaption(V(true), QStringLiteral("BreedPlan Australia"));
        if (In.IsCountry(1))
            return WithCaption(V(true), QStringLiteral("NZ Breed Society"));
        return V(false);
    });
    add({"SILExport1", "menuExportNZBreedSocietyWeightsImmature"},
        [](In_ In, F_ F) { return V(F.SA_BreedPlan && In.IsCountry(1)); });
    // The count of breed values matters only with UseIAR; without it the item is left as it is.
    add({"BreedValues1"}, [](In_ In, F_) { return In.UseIAR ? V(In.BreedValueCount > 0) : None(); });

    // ---- Help, pop-ups, toolbar
    add({"RemoteSupport1"}, [](In_ In, F_) { return V(In.RemoteSupportFileExists); });
    add({"About1"}, [](In_ In, F_) {
        TItemState s = Caption(Dots(Text(18).arg(In.AppTitle)));
        s.Hint = s.Caption;
        return s;
    });
    add({"ZandrelQA", "Quenalt", "BudCounts1"}, [](In_, F_) { return V(false); });
    add({"SoilTests1"}, [](In_, F_ F) { return V(F.SoilTests); });
    add({"LeafTests1"}, [](In_ In, F_ F) { return WithCaption(V(F.LeafTests), LeafTestsCaption(In)); });
    // Shown in the crop-diary edition whatever the flags say, like Water1, but Enabled is left
    // unset here instead of being turned off.
    add({"WaterTests1"}, [](In_ In, F_ F) { return V(In.CropDiary() || (F.WaterSources && F.WaterTests)); });
    add({"NutrientTests1"}, [](In_ In, F_ F) { return V(In.CropDiary() || F.NutrientRemoval); });
    add({"SapTests1"}, [](In_, F_ F) { return V(F.Sap); });
    add({"PetioleTestandNutritionRecommendations1"}, [](In_ In, F_) { return Caption(LeafTestsCaption(In)); });
    add({"VineGrowthandIrrigationScheduling1"}, [](In_ In, F_) { return V(In.VitOnly && In.IsCountry(0)); });
    add({"PestandDiseaseModelling1", "WeatherStationDataMaintenance1"},
        [](In_ In, F_) { return V(In.VitOnly && !In.SecondViticultureEdition); });
    add({"ChemicalDatabase2"}, [](In_ In, F_ F) { return V(F.UseKestrabase && In.VitOnly); });
    // Follows the same visibility test and the same Tests right as the LabTests menu item, so
    // change both rules together.
    add({"TestResults"}, [](In_ In, F_ F) {
        TItemState s = V(LabTestsVisible(F));
        if (In.EnterpriseMode())
            s.Enabled = In.CanWrite(QStringLiteral("Tests"));
        return s;
    });
    add({"PaddockActivitiesDiary", "PaddockSeasonSummary", "Calculator", "FarmMap"}, [](In_, F_) { return V(true); });
    add({"PaddockBudgetView2"}, [](In_ In, F_) { return VE(true, !In.CropDiary()); });
    add({"LivestockActivitiesDiary"}, [](In_ In, F_) { return V(In.Livestock); });
    add({"WoolSystem"}, [](In_ In, F_ F) { return V(In.Livestock && F.WoolSystem); });
    add({"Rainfall"}, [](In_ In, F_ F) {
        TItemState s = V(F.Weather);
        s.Hint = Text(In.VitOnly ? 28 : 40);
        return s;
    });
    // Country 3 shows the button on its own; elsewhere it takes horticulture without VitOnly.
    add({"btnGAP"}, [](In_ In, F_) { return V(In.IsCountry(3) || (In.UseHorticulture && !In.VitOnly)); });
    add({"btnMerado"}, [](In_ In, F_) { return V(In.VitOnly); });
    add({"btnMachineryEvents"}, [](In_, F_ F) { return V(F.MachMaintenaceAndScheduling); });
    add({"SANListButton"}, [](In_ In, F_) {
        TItemState s = V(!In.CropDiary() && In.Livestock && In.CattleStation);
        s.Hint = QStringLiteral("%1 List").arg(In.LongSAN);
        return s;
    });
    add({"ViewAnyDatabaseFile"}, [](In_ In, F_) { return E(!In.CropDiary()); });
    return r;
}

} // namespace

const QString KestrabaseLibraryFile = QStringLiteral("libvek_kestrabase.so");

// True when at least one kind of laboratory test can be used. Water needs both its sources and its
// tests: WaterTests on with WaterSources off does not count. Several rules share this function, so
// a new kind of test added here reaches the menu, the set-up item and the TestResults button at
// once.
bool LabTestsVisible(const TProgramFlags &F)
{
    return (F.Sap && F.UseCropping) || F.LeafTests || F.SoilTests || (F.WaterSources && F.WaterTests) ||
           (F.NutrientRemoval && F.UseCropping);
}

// Call it only with livestock on, as ReadProgramFlags does. It overwrites WoolSystem, which the
// caller has reset to false beforehand, and leaves flags that are not about livestock alone.
void ReadLivestockFlags(const TOptionInputs &In, TProgramFlags &F)
{
    F.LSAgistAway = B(4, "LSAgistAway", true);
    F.LSAgistIn = B(4, "LSAgistIn", true);
    F.DSEName = S(4, "DSEName", QStringLiteral("LU"));
    F.ShowinHaPerDSE = B(3, "ShowinHaPerDSE", false);
    F.LivestockUnit = I(4, "LivestockUnit", 45);
    F.LsAutoUpdateLU = B(4, "LsAutoUpdateLU", false);
    F.LSBreeding = B(3, "LSBreeding", true);
    F.LSBW = B(4, "LSBW", true);
    F.LSCS = B(4, "LSCS", true);
    // IsQuvo overrides the stored setting: even a stored true gives false there.
    F.LSEstDeaths = B(4, "LSEstDeaths", false) && !In.IsQuvo;
    F.LSHarvest = B(3, "LSHarvest", true);
    F.ShowinLUPerKm = B(4, "ShowinLUPerKm", false);
    F.TallyCorrection = B(4, "TallyCorrection", false);
    F.LSTransfers = B(4, "LSTransfers", true);
    F.LSTransfersIn = B(4, "LSTransfersIn", true);
    F.WoolSystem = B(3, "WoolSystem", true);
    F.DeathCauses = B(3, "DeathCauses", true);
    F.SA_PastoralMode = B(4, "SA_PastoralMode", false);
    F.LSMultiSelectAlterNum = B(4, "LSMultiSelectAlterNum", true);
}

// Fills F in dependency order: a flag that is combined with another, such as UseEmitter with
// Irrigation, must be read after it. The limits of the edition are applied on top of the stored
// values, so a stored true cannot switch on a feature the edition rules out with !cd. Some flags
// are set only under a condition and otherwise keep what F held on entry. The function also stores
// settings, so calling it has lasting effects.
void ReadProgramFlags(const TOptionInputs &In, TProgramFlags &F)
{
    const bool cd = In.CropDiary();
    const bool cropOnly = In.CropOnly();
    // One-time horticulture defaults, before the flags that they change are read.
    if (!cropOnly && In.UseHorticulture && B(1, "UltraDefaults1", true)) {
        // The reads further down pick these values up. With livestock on, Pasture would fall back
        // to true, but the false stored here is what gets read.
        ConfigFiler::SetConfigBoolean(4, QStringLiteral("Pasture"), false);
        ConfigFiler::SetConfigBoolean(3, QStringLiteral("WUE"), true);
        for (const char *key : {"Fodder", "Hay", "Straw"})
            ConfigFiler::SetConfigBoolean(3, QString::fromLatin1(key), false);
        ConfigFiler::SetConfigBoolean(3, QStringLiteral("SoilMoisture"), true);
        // Marks the defaults as done. Without it each call would store them again and overwrite
        // choices the user made later.
        ConfigFiler::SetConfigBoolean(1, QStringLiteral("UltraDefaults1"), false);
    }
    // ReadLivestockFlags is skipped without livestock, so this reset is what makes the flag false
    // then. The other livestock flags are not reset, which is why the menu rules that use them
    // also test In.Livestock.
    F.WoolSystem = false;

    // General and cropping.
    F.UseCapitalProjects = In.EnterpriseMode();
    F.UseCapitalPaddocks = In.UseCapitalPaddocksFile && F.UseCapitalProjects;
    // Three cases in order: the crop-diary edition never uses projects; IsTolvane or enterprise
    // mode always does; otherwise the existence of the project data dump decides.
    F.UseProjects = cd ? false : (In.IsTolvane || F.UseCapitalProjects) ? true : In.ProjectDataDumpExists;
    F.BackupOnExit = B(5, "BackupOnExit", true);
    if (In.PrivateDataPathMode) {
        F.BackupOnExit = false;
        // The setting is stored as false too, so it remains off even if private data path mode is
        // later left.
        ConfigFiler::SetConfigBoolean(5, QStringLiteral("BackupOnExit"), false);
    }
    F.Crops = B(4, "Crops", true) && !In.VitOnly;
    F.Perennial = B(3, "Perennial", true) && !cd;
    // Depends on the two lines above. With VitOnly, Crops is false and cropping rests on Perennial
    // alone.
    F.UseCropping = F.Crops || F.Perennial;
    F.Fertilisers = B(4, "Fertilisers", true);
    F.Chemicals = B(4, "Chemicals", true);
    // The fallback is true only without horticulture, but a stored value takes precedence over it.
    // Chemicals must already be read, since switching it off also switches off this flag and the
    // requirement flags that follow.
    F.ChemicalsBAndC = B(4, "ChemicalsBAndC", !In.UseHorticulture) && F.Chemicals && !cd;
    F.ChemicalsTargetsRequiredForActuals = B(4, "ChemicalsTargetsRequiredForActuals", false) && F.Chemicals && !cd;
    F.ChemicalsGrowthStageRequiredForActuals =
        B(4, "ChemicalsGrowthStageRequiredForActuals", In.VitOnly) && F.Chemicals && !cd;
    F.EnforceChemicalQACheckingForActuals = B(4, "EnforceChemicalQACheckingForActuals", false) && F.Chemicals && !cd;
    F.Irrigation = B(3, "Irrigation", true) && !cd;
    F.UseEmitter = B(3, "UseEmitter", false) && F.Irrigation && !cd;
    F.UseValves = B(3, "UseValves", false) && F.Irrigation && !cd;
    F.Sundries = B(3, "Sundries", true) && !cd;
    F.Manual = B(4, "Manual", true) && !cd;
    F.Machinery = B(4, "Machinery", true);
    F.MachMaintenaceAndScheduling = B(4, "MachMaintenaceAndScheduling", false);
    F.Staff = B(4, "Staff", true) && !cd;
    F.GPD = B(3, "GPD", true) && !cd;
    F.Inventory = B(4, "Inventory", true) && !cd;
    F.InvLocationTracking = B(4, "InvLocationTracking", true) && F.Inventory;
    F.SeasonViewR = B(5, "SeasonViewR", true);
    F.ReportPaperSize = S(4, "ReportPaperSize", QStringLiteral("A4"));
    {
        const bool row = B(4, "RowSelection", In.UseHorticulture);
        // Row selection needs both horticulture and perennial crops, whatever is stored. With both
        // on, the fallback is true, so it stays on until a false is stored.
        F.RowSelection = cd ? false : (In.UseHorticulture && F.Perennial ? row : false);
    }
    F.GeneralOverheads = B(4, "GeneralOverheads", false);
    F.GeneralOverheadsDefaultName = S(4, "GeneralOverheadsDefaultName", QStringLiteral("General Overheads"));
    F.ReportLogo = B(4, "ReportLogo", false);
    F.ShowPdkRexCosts = B(4, "ShowPdkRexCosts", false);
    F.RetainPlans = B(4, "RetainPlans", false);
    F.UseKestrabase = !In.UseCorvalume && !cd;
    F.Auditing = B(4, "Auditing", false) && In.UseEnterprise;
    F.LocalMachines = B(4, "LocalMachines", true) && In.EnterpriseMode();
    F.LocalManTasks = B(4, "LocalManTasks", true) && In.EnterpriseMode();

    // Tests, weather and crop monitoring.
    F.SoilTests = B(3, "SoilTests", true);
    F.LeafTests = B(3, "LeafTests", true);
    F.SoilLeafZone = B(3, "SoilLeafZone", true) && !cd;
    F.IndicatorPaddocks = B(4, "IndicatorPaddocks", true) && !cd;
    // The edition changes just the fallback here, so a stored true survives in the crop-diary
    // edition. WaterSources is forced off there, which keeps the water term of LabTestsVisible
    // false.
    F.WaterTests = B(3, "WaterTests", !cd);
    F.WaterSources = B(3, "WaterSources", true) && !cd;
    F.SoilMoisture = B(3, "SoilMoisture", true) && !cd;
    F.Rainfall = B(3, "Rainfall", !In.VitOnly);
    F.Weather = B(3, "Weather", true);
    F.DailyWeather = B(3, "DailyWeather", In.VitOnly);

    // For a crop-only program none of these flags is assigned, so they keep the values F came in
    // with. Rules and functions that read Pasture, Sap or NutrientRemoval then depend on what the
    // caller put there.
    if (!cropOnly) {
        // Livestock appears twice on purpose: as the fallback it turns pasture on for a livestock
        // user with nothing stored, and as a condition it overrides a stored true when livestock
        // is off.
        F.Pasture = B(4, "Pasture", In.Livestock) && In.Livestock && !In.VitOnly;
        F.WUE = B(3, "WUE", true) && !In.VitOnly;
        F.Pests = B(3, "Pests", true);
        F.PestsGrowthStages = B(3, "PestsGrowthStages", true) && !cd;
        F.PdkZones = B(3, "PdkZones", In.IsWendmoor) && !cd;
        F.Cmon = B(3, "Cmon", true);
        F.Sap = B(3, "Sap", true);
        F.NutrientRemoval = B(3, "NutrientRemoval", true) && !cd;
        F.Weeds = B(3, "Weeds", true);
        F.HarvInv = B(3, "HarvInv", true) && !cd;
        F.Fodder = B(3, "Fodder", true) && !cd && !In.VitOnly;
        F.Hay = B(3, "Hay", true) && !In.VitOnly;
        F.Straw = B(3, "Straw", true) && !cd && !In.VitOnly;
    }

    if (In.Livestock)
        ReadLivestockFlags(In, F);

    F.SA_BreedPlan = B(3, "SA_BreedPlan", false) && In.UseIAR;
    F.SA_LambPlan = B(3, "SA_LambPlan", false) && In.UseIAR;
    // Without UseIAR the display flags are left untouched, while the two plan flags above are
    // forced to false.
    if (In.UseIAR) {
        F.SA_ShowNickname = B(3, "SA_ShowNickname", true);
        F.SA_ShowOtherID = B(3, "SA_ShowOtherID", false);
        F.SA_ShowTattoo = B(3, "SA_ShowTattoo", false);
        F.SA_ShowEID = B(3, "SA_ShowEID", false);
        F.SA_ShowSex = B(3, "SA_ShowSex", false);
    }

    F.LoginLogout = B(4, "LoginLogout", false) && In.UseDataMerging;
    // Stores the limited value, not the one read. A stored true that is read while UseDataMerging
    // is off becomes a stored false, so switching data merging on later does not bring it back.
    ConfigFiler::SetConfigBoolean(4, QStringLiteral("LoginLogout"), F.LoginLogout);
    // The cast keeps the low eight bits, so the stored number should be from 0 to 255; 256 would
    // become 0.
    F.LoginLogoutType = static_cast<quint8>(I(4, "LoginLogoutType", 0));
    F.UseEmail = B(4, "UseEmail", false) && In.UseDataMerging;

    // These three modes are fixed on every call; a different value stored earlier is replaced.
    ConfigFiler::SetConfigInteger(4, QStringLiteral("AreaSelectionMode"), 0);
    ConfigFiler::SetConfigInteger(4, QStringLiteral("PaddockCostsAllocationMode"), 1);
    ConfigFiler::SetConfigInteger(4, QStringLiteral("PdkYearViewListMode"), 0);

    F.ScrStatusbar = B(5, "ScrStatusbar", true);
    // With horticulture the word depends on VitOnly: a paddock word of "Block" gives "Block
    // Layout", and without VitOnly the result is "Tree/Vine Crop Layout".
    if (In.UseHorticulture)
        F.PerennialCropWord = QStringLiteral("%1 Layout").arg(In.VitOnly ? In.PaddockWordCapitalised
                                                                        : QStringLiteral("Tree/Vine Crop"));
    else
        F.PerennialCropWord = QStringLiteral("Perennial Crop");
}

const QList<TNamedRule> &MenuRules()
{
    // Built on the first call and never changed afterwards, so the returned reference stays valid.
    // The inputs and flags are passed to the rules at evaluation, so a change in them needs no
    // rebuild.
    static const QList<TNamedRule> rules = BuildRules();
    return rules;
}

// Runs the whole table against one set of inputs and flags and returns a fresh map; nothing is
// applied to the menus here. Call it again after the flags change, since earlier results are not
// updated.
QHash<QString, TItemState> EvaluateMenuRules(const TOptionInputs &In, const TProgramFlags &Flags)
{
    QHash<QString, TItemState> states;
    for (const TNamedRule &rule : MenuRules()) {
        const TItemState s = rule.Rule(In, Flags);
        // Creates an empty state the first time a name is met, so an item whose rule returns
        // None() still has an entry, with no field set.
        TItemState &target = states[rule.Item];
        // Tests whether the field was set, not its value, so V(false) is passed on as a hide. The
        // fields are merged one by one: a later rule that sets just a caption would keep the
        // visibility given by an earlier one.
        if (s.Visible)
            target.Visible = s.Visible;
        if (s.Enabled)
            target.Enabled = s.Enabled;
        if (s.Caption)
            target.Caption = s.Caption;
        if (s.Hint)
            target.Hint = s.Hint;
    }
    return states;
}

// Returns an empty string when both prerequisites are met, otherwise text for the user. The two
// checks are independent, so both problems can be reported at once, separated by a blank line.
QString KestrabasePrerequisiteProblems(const QString &ProgramFolder, const QString &AliasPath)
{
    QString problems;
    const QString library = QDir(ProgramFolder).filePath(KestrabaseLibraryFile);
    if (!QFile::exists(library))
        problems = QStringLiteral("Library File Missing") + QStringLiteral("\n\n\"") + library + QStringLiteral("\"");
    // Only an empty path counts as missing; whether the path leads to anything is not checked
    // here.
    if (AliasPath.isEmpty())
        problems += QStringLiteral("\n\n") + QStringLiteral("Alias \"KRNKestrabase\" is missing");
    return problems;
}

} // namespace ProgramOptions
