#include "vek/shell/ScafoldReportCommands.h"

#include "lib/ovdata/ConfigFiler.h"
#include "vek/db/NameLookups.h"
#include "vek/db/dbUtil.h"
#include "vek/rainfall/WeatherDays.h"
#include "vek/shell/CompanySettings.h"
#include "vek/base/Scafold.h"
#include "vek/shell/ScafoldCommands.h"

#include <QAction>

namespace ScafoldReportCommands {

using namespace ScafoldCommands;
using namespace SysUtils;

QString ReportTitle(const QString &Caption)
{
    QString title = QString(Caption).remove(QStringLiteral("...")).trimmed();
    title = title.replace(QStringLiteral("&&"), QStringLiteral("and")).trimmed();
    return title.remove(QLatin1Char('&')).trimmed();
}

QString PerennialLayoutsSQL(bool VitOnly)
{
    QString sql = QStringLiteral(
        "SELECT PaddockList.BusinessUnit, PaddockList.Farm, PaddockList.Pdk AS Paddock,  PaddockList.SeedArea AS "
        "[MaxWorkArea], PaddockList.LifeBegin, PaddockList.LifeEnd, CropNames.CropName, CropVarieties.Variety, "
        "PerennialCrops.Area AS CropArea, PerennialCrops.NumOfRows, PerennialCrops.RowSpacing, "
        "PerennialCrops.AvRowLength, PerennialCrops.PlantsPerMetre, PerennialCrops.TotalPlants, "
        "PerennialCrops.CropYear, %TableName%.EmmitterSpacing, PdkStats.Notes, PdkStats.SoilId, "
        "PdkStats.SoilAtDepthId, SoilList.Soil, SoilList_1.Soil AS SoilAtDepth FROM ((((((PdkStats LEFT JOIN "
        "RainGauges ON PdkStats.GaugeId = RainGauges.GaugeId) INNER JOIN PaddockList ON PdkStats.PdkID = "
        "PaddockList.PdkID) LEFT JOIN SoilList ON PdkStats.SoilId = SoilList.SoilId) LEFT JOIN SoilList AS "
        "SoilList_1 ON PdkStats.SoilAtDepthId = SoilList_1.SoilId) LEFT JOIN PerennialCrops ON PdkStats.PdkID = "
        "PerennialCrops.PdkID) LEFT JOIN CropVarieties ON PerennialCrops.VarietyID = CropVarieties.VarietyID) LEFT "
        "JOIN CropNames ON CropVarieties.CropID = CropNames.CropID WHERE ((CropNames.CropName)<> \"\") AND  "
        "((CropVarieties.Variety)<> \"\")ORDER BY CropNames.CropName, CropVarieties.Variety");
    return sql.replace(QStringLiteral("%TableName%"),
                       VitOnly ? QStringLiteral("PerennialCrops") : QStringLiteral("PdkStats"));
}

void PerennialLayoutsReport()
{
    const QString sql = PerennialLayoutsSQL(VitOnlyDataset());
    const QString title =
        ReportTitle(LastMenuItem() ? LastMenuItem()->text() : QStringLiteral("&Perennial Crop Layouts && Areas Report..."));
    if (CompanySettings::IsWendmoor())
        OpenScreen(ScafoldCommands::Screen<"ShowOrchardLayoutReport">(), {sql});
    else
        OpenScreen(ScafoldCommands::Screen<"ShowStandardReport">(),
                   {QStringLiteral("qrep_CropLayout2"), sql, QStringLiteral("9999"), title});
}

void DailyWeatherBrowse()
{
    const TDateTime now = Now();
    const QVariantList pick =
        OpenScreen(ScafoldCommands::Screen<"PickStationDates">(), {EncodeDate(YearOf(now), 1, 1), now}).toList();
    if (pick.size() < 3)
        return; // cancelled
    const QString station = pick.at(0).toString();
    const TDateTime from = pick.at(1).toDouble(), to = pick.at(2).toDouble();
    const int gauge = dBLists::GetGaugeIDByName(station);
    OpenScreen(ScafoldCommands::Screen<"BrowseDataset">(),
               {WeatherDays::BrowseSQL(gauge, from, to), WeatherDays::BrowseTitle(station, from, to), 49});
}

void DailyWeatherReport()
{
    const QVariantList pick = OpenScreen(ScafoldCommands::Screen<"PickStationYearRange">(), {YearOf(Now())}).toList();
    if (pick.size() < 2)
        return; // cancelled
    const QString station = pick.at(0).toString();
    const int year = pick.at(1).toInt();
    const int gauge = dBLists::GetGaugeIDByName(station);
    OpenScreen(ScafoldCommands::Screen<"PreviewWeatherReport">(),
               {station, year, WeatherDays::ReportSQL(gauge, EncodeDate(year, 1, 1), EncodeDate(year, 12, 31))});
}

void CropRotationReport()
{
    // The main window's report starts in the full layout.
    const QVariantList options =
        OpenScreen(ScafoldCommands::Screen<"AskCropRotationOptions">(), {YearOf(Now()) - 5, false}).toList();
    if (options.size() < 4 || !options.at(0).toBool())
        return; // cancelled
    OpenScreen(ScafoldCommands::Screen<"PreviewCropRotationReport">(), {options.at(1), options.at(2), options.at(3)});
}

void RegisterReportCommands()
{
    using S = QStringList;
    const QString budget = QStringLiteral("$budget");
    RegisterCommandDefs({
        {S{"Favourites1"}, gNone, 0, "ShowFavouriteReports", {1, 0}},
        {S{"GraphsCropped"}, gNone, 0, "ShowGraphList", {1}},
        {S{"GraphsPaddock"}, gNone, 0, "ShowGraphList", {0}},
        {S{"GraphsLivestock"}, gNone, 0, "ShowGraphList", {3}},
        {S{"RainfallGraphs2"}, gNone, 0, "ShowGraphList", {2}},
        {S{"CropRep4"}, gNone, sBudget, "ShowAnnualPaddockSummaryReports", {budget, -1, -1, 1}},
        {S{"AnnualPaddockSummaryReport1"}, gNone, sBudget, "ShowAnnualPaddockSummaryReports", {budget, -1, -1, 0}},
        {S{"CropRep3"}, gNone, sBudget, "ShowCropGrossMarginReports", {}},
        {S{"ChemReps1"}, gNone, sBudget, "ShowChemicalApplicationsReports", {1, 0}},
        {S{"Chemreps0"}, gNone, sBudget, "ShowChemicalApplicationsReports", {0, 0}},
        {S{"PesticidesApplicationRecordSheet1"}, gNone, 0, "ShowChemicalApplicationsReports", {0, 17}},
        {S{"CmonRep"}, gNone, 0, "ShowCropMonitoringReports", {}},
        {S{"CottonGinningReports1"}, gNone, 0, "ShowCottonReports", {}},
        {S{"CropRep1"}, gNone, sBudget, "ShowCropYieldReports", {}},
        {S{"FertReps2"}, gNone, sBudget, "ShowFertiliserReports", {true}},
        {S{"FertReps1"}, gNone, sBudget, "ShowFertiliserReports", {false}},
        {S{"HarvRep1"}, gNone, 0, "ShowHarvestReports", {0}},
        {S{"IrrigationReports2"}, gNone, sBudget, "ShowIrrigationReports", {true}},
        {S{"IrrigationReports3"}, gNone, sBudget, "ShowIrrigationReports", {false}},
        {S{"MachReps1"}, gNone, sBudget, "ShowMachineryReports", {true}},
        {S{"Machreps2"}, gNone, sBudget, "ShowMachineryReports", {false}},
        {S{"ManuReps1"}, gNone, sBudget, "ShowManualTasksReports", {true}},
        {S{"ManuReps2"}, gNone, sBudget, "ShowManualTasksReports", {false}},
        {S{"SundReps1"}, gNone, sBudget, "ShowSundryReports", {true}},
        {S{"SundReps2"}, gNone, sBudget, "ShowSundryReports", {false}},
        {S{"LabTests1"}, gNone, 0, "ShowSoilLeafReports", {1}},
        {S{"LabTests2", "LeafTestResults1", "SoilTestResults1"}, gNone, 0, "ShowSoilLeafReports", {0}},
        {S{"WUEReps"}, gNone, 0, "ShowWUEReports", {}},
        {S{"mniPaddockStatusReports"}, gNone, 0, "ShowPaddockStatusReports", {}},
        {S{"Paddockstatisticsreports1"}, gNone, 0, "ShowPaddockStatisticsReports", {}},
        {S{"Chemreps2"}, gNone, 0, "ShowHerbicideResistanceReports", {1}},
        {S{"NARep1"}, gNone, 0, "ShowNutrientAuditReport", {}},
        {S{"PaddockActivitiesdiary2"}, gNone, 0, "ShowPADReports", {}},
        {S{"Paddockgrossmarginreports1"}, gNone, sBudget, "ShowPaddockGrossMarginReports", {}},
        {S{"Pasture2"}, gNone, 0, "ShowPastureMonitoringReports", {}},
        {S{"ManagementGroupReports1"}, gNone, 0, "ShowManagementGroupReports", {}},
        {S{"StaffRep"}, gNone, 0, "ShowStaffReports", {}},
        {S{"ConsumablesInventoryStockTakeReport1"}, gConsumableInterfacing, sRepaintAfter,
         "ShowInventoryTransactionsReport", {3}},
        {S{"HarvestInventoryRecordsReport1"}, gNone, sRepaintAfter, "ShowInventoryTransactionsReport", {1}},
        {S{"VirusTestResults2"}, gNone, 0, "ShowVirusTestReports", {}},
        {S{"BudDissectionResults1"}, gNone, 0, "ShowBudDissectionReports", {}},
        {S{"SaltTestResults1"}, gNone, 0, "ShowSaltTestReports", {}},
        {S{"Pump2"}, gNone, 0, "ShowWaterTestReports", {}},
        {S{"ActivitiesDiaryReports1"}, gNone, 0, "ShowLSDiaryReports", {0}},
        {S{"AgistedMobsReports1"}, gNone, 0, "ShowAgistmentReports", {}},
        {S{"AverageLiveweightReports1"}, gNone, 0, "ShowAverageLiveweightReports", {}},
        {S{"DeathsSalesPurchasesBirthsetcReports1"}, gNone, 0, "ShowLivestockNumbersReports", {-1}},
        {S{"LivestockGrossMarginReports1"}, gNone, 0, "ShowLSGrossMarginReports", {}},
        {S{"MatingandOffspringPercentagesReports1"}, gNone, 0, "ShowMatedMobsReports", {}},
        {S{"MobMovementHistories1"}, gNone, 0, "ShowMobHistoryReports", {}},
        {S{"ReconciliationReports1"}, gNone, 0, "ShowReconciliationReports", {}},
        {S{"PaddockGrazingHistoriesReports1"}, gNone, 0, "ShowPaddockLSHistories", {}},
        {S{"LivestockProductionMilkEggsetcReports1"}, gNone, 0, "ShowProduceReports", {}},
        {S{"StockReturnReport1"}, gNone, 0, "ShowStockReturnReports", {}},
        {S{"StockedPaddocksReports1"}, gNone, 0, "ShowStockedPaddocksReports", {}},
        {S{"TreatmentsandOperationsReports1"}, gNone, 0, "ShowTreatmentReports", {}},
        {S{"MobWoolReports1"}, gNone, 0, "ShowWoolReports", {QStringLiteral("$tag")}},
        {S{"ShowSAN"}, gNone, 0, "DisplaySANList", {-1}},
        {S{"CombinedRep1"}, gNone, 0, "ShowCombinedReport", {}},
        {S{"SADLGainRepSel1"}, gNone, 0, "ShowDLWGReport", {}},
        {S{"DailyTotalsChart1"}, gNone, 0, "ShowDailyTotalsChart", {}},
        {S{"Withhold"}, gNone, 0, "ShowWithholdingReports", {}},
        {S{"MobsQA"}, gNone, 0, "ShowMobsQAReports", {}},
        {S{"SprayerCalibrationReport1"}, gSprayer, 0, "ShowSprayCalibrationReport", {}},
        {S{"MCP_Report"}, gNone, 0, "ShowMultiClientCropMonitoringReports", {2}},
        {S{"PaddockSummaryReport1"}, gMultiClient, 0, "ShowMultiClientReport", {0}},
        {S{"ProductsConsumed1"}, gMultiClient, 0, "ShowMultiClientReport", {2}},
        {S{"CroppedAreasReport1"}, gMultiClient, 0, "ShowMultiClientReport", {1}},
        {S{"Searchnotesforkeywords1"}, gNone, 0, "ShowSearchNotes", {QString()}},
        {S{"Printselectednotes1"}, gNone, 0, "ShowPrintNotes", {}},
    });
    using Scafold::RegisterMenuCommand;
    RegisterMenuCommand(QStringLiteral("PerennialReps"), PerennialLayoutsReport);
    RegisterMenuCommand(QStringLiteral("Daily1"), DailyWeatherBrowse);
    RegisterMenuCommand(QStringLiteral("Daily2"), DailyWeatherReport);
    RegisterMenuCommand(QStringLiteral("CropRep2"), CropRotationReport);
    RegisterMenuCommand(QStringLiteral("CropRotationReports1"), CropRotationReport);
    RegisterMenuCommand(QStringLiteral("MapReportsMenu"), [] {
        OpenScreen(ScafoldCommands::Screen<"ShowMapReports">());
        if (ScreenAvailable(ScafoldCommands::Screen<"RedrawFarmMap">()))
            OpenScreen(ScafoldCommands::Screen<"RedrawFarmMap">());
    });
    RegisterMenuCommand(QStringLiteral("QuvoStockRecReports"), [] {
        Repaint(true);
        OpenScreen(ScafoldCommands::Screen<"ShowStockReconReports">());
    });
    const auto weekly = [] {
        OpenScreen(ScafoldCommands::Screen<"ShowWeeklyTotalsReport">(), {QString(), QString::number(YearOf(Now()))});
    };
    RegisterMenuCommand(QStringLiteral("WeeklyTotalsReport1"), weekly);
    const auto monthly = [] {
        OpenScreen(ScafoldCommands::Screen<"ShowMonthlyTotalsChart">(),
                   {LastMenuTag(), QString(), QString::number(YearOf(Now()))});
    };
    RegisterMenuCommand(QStringLiteral("MonthlyTotalsChart1"), monthly);
    RegisterMenuCommand(QStringLiteral("GrowingSeasonRainfallReport1"), monthly);
    RegisterMenuCommand(QStringLiteral("SAReports1"), AnimalTraitsBrowse);
    RegisterNoCommandItems({"BreedingandBrandingPercentagesReports1", "HerdPregnancyStatusReports1",
                            "BullPercentagesReports1", "TalliesinWeightRanges1", "CarryingCapacityADG1",
                            "MSBNumberDiaryReports1", "LossesandFoundsSummaries1", "PaddockMobsBreedsViewer1",
                            "KilogramsofBeefProduced1", "FeedlotSummaryReport1"});
}

} // namespace ScafoldReportCommands
