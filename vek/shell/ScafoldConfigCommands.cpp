#include "vek/shell/ScafoldConfigCommands.h"

#include "platform/rtl/SysUtils.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/shell/FarmFilter.h"
#include "vek/base/Scafold.h"
#include "vek/shell/ScafoldCommands.h"
#include "vek/shell/ScafoldForm.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"

#include <QApplication>

namespace ScafoldConfigCommands {

using namespace ScafoldCommands;
using namespace SysUtils;

namespace {

class TAbsentCorbelink : public TCorbelink {
public:
    void Call(const QString &, const QString &) override { Fail(); }
    void CallWith(const QString &, const QString &, const QString &) override { Fail(); }
    void Set(const QString &, const QString &, const QString &) override { Fail(); }
    QString Get(const QString &, const QString &) override
    {
        Fail();
        return {};
    }
    QString LastError() const override { return Message(); }

private:
    static QString Message() { return QStringLiteral("The Corbelink bridge is not available on this system."); }
    [[noreturn]] static void Fail() { throw Exception(Message()); }
};

std::unique_ptr<TCorbelink> &Bridge()
{
    static std::unique_ptr<TCorbelink> bridge;
    return bridge;
}

TCorbelink &CreateCorbelink()
{
    if (!Bridge())
        Bridge() = Registry::Entry<TCorbelinkFactory>() ? Registry::Entry<TCorbelinkFactory>()()
                                                        : std::make_unique<TAbsentCorbelink>();
    return *Bridge();
}

void CheckFarmMapOpen()
{
    if (TScafoldForm *form = ScafoldFormInstance())
        form->CheckFarmMapOpen(true);
}

void ReapplyOptions()
{
    if (TScafoldForm *form = ScafoldFormInstance()) {
        form->SetProgramOptions(true);
        form->update();
    }
}

} // namespace

void FreeCorbelink()
{
    Bridge().reset();
}

void Customise()
{
    if (!OpenScreen(ScafoldCommands::Screen<"ShowProgramSettings">(), {0, true}).toBool()) {
        RefreshDockedView();
        return;
    }
    Undock();
    FarmFilter::RefreshFarmFilter();
    ListRefresh::MarkAllListsChanged();
    ReapplyOptions();
    if (TScafoldForm *form = ScafoldFormInstance())
        form->ShowDefaultScreen(true);
}

void LivestockSystemSettings()
{
    // The same settings window as Customise, but the options are applied whatever it returns and nothing is reloaded.
    OpenScreen(ScafoldCommands::Screen<"ShowProgramSettings">(), {0});
    ReapplyOptions();
    RefreshDockedView();
}

void PrecisionDataProcessor()
{
    if (!Version::Flags().UsePrecisionMaps)
        return;
    CheckFarmMapOpen();
    TPrecisionMapHooks &map = Registry::Entry<TPrecisionMapHooks>();
    if (map.EnsureContouredZones)
        map.EnsureContouredZones();
    const QString pdp = QStringLiteral("PDP");
    try {
        TCorbelink &bridge = CreateCorbelink();
        bridge.Call(pdp, QStringLiteral("Clear"));
        bridge.Set(pdp, QStringLiteral("ClientID"), QString::number(map.MapClientID ? map.MapClientID() : 0));
        bridge.CallWith(pdp, QStringLiteral("Connect"), QStringLiteral("LastDataSet"));
        bridge.Call(pdp, QStringLiteral("Run"));
    } catch (const EAbort &) {
        throw;
    } catch (...) {
        VekMessage::ShowMessageBox(
            QApplication::applicationName(), QStringLiteral("Problem"),
            QStringLiteral("The Precision Data Processor module is not Installed or has been Installed improperly.\n\n"
                           "Please download and install the latest version of the Precision Data Processor module.\n\n"
                           "Error :\n\n\"%1\"")
                .arg(Bridge() ? Bridge()->LastError() : QString()),
            VekMessage::mkError, VekMessage::taCenter);
        return;
    }
    // Not a whole number: a conversion error for the error trap.
    const int group = StrToInt(CreateCorbelink().Get(pdp, QStringLiteral("ContouredZonesLGID")));
    if (group > 0 && map.LoadLayerGroup)
        map.LoadLayerGroup(group);
    if (map.RefreshLayerList)
        map.RefreshLayerList();
}

void ImageManager()
{
    if (!Version::Flags().UsePrecisionMaps)
        return;
    CheckFarmMapOpen();
    OpenScreen(ScafoldCommands::Screen<"ShowImageManager">());
}

void VRTProject()
{
    if (!Version::Flags().UsePrecisionMaps)
        return;
    CheckFarmMapOpen();
    const int project = OpenScreen(ScafoldCommands::Screen<"PickVRTProject">()).toInt();
    if (project > 0)
        OpenScreen(ScafoldCommands::Screen<"ShowVRTProject">(), {project, 0});
}

void RegisterConfigCommands()
{
    using S = QStringList;
    RegisterCommandDefs({
        {S{"FarmPdk"}, gNone, sRefreshDocked, "ShowFarmsAndPaddocksList", {0}},
        {S{"GeneralOverheads1"}, gGeneralOverheads, sRefreshDocked, "ShowGeneralOverheads", {}},
        {S{"RootstockVarietiesandClonesLists1"}, gNone, sRefreshDocked, "ShowRootstockAndClones", {0}},
        {S{"Chemicals1"}, gNone, sRefreshDocked, "ShowConsumablesList", {0, -1, 3}},
        {S{"Pump1"}, gNone, sRefreshDocked, "ShowWaterSourcesAndStations", {0, 1}},
        {S{"mniSLWTestsSetup"}, gNone, 0, "ShowLabTestItemsSetup", {0}},
        {S{"mniStorageLocations"}, gNone, sRefreshDocked, "ShowHarvestDestinations", {}},
        {S{"mniVendors"}, gNone, sRefreshDocked, "ShowContacts", {0, 0}},
        {S{"WeedsList"}, gNone, sRefreshDocked, "ShowWeedsAndPastureList", {}},
        {S{"PestsGrowthStages1"}, gNone, sRefreshDocked, "ShowPestGrowthStagesList", {}},
        {S{"Rainfall3"}, gNone, sRefreshDocked, "ShowWeatherStations", {}},
        {S{"WeatherStationsList1"}, gNone, sRefreshDocked, "ShowWaterSourcesAndStations", {1, 1}},
        {S{"WorkingMethods1"}, gNone, sRefreshDocked, "ShowWorkLists", {0, 3}},
        {S{"Projects1"}, gNone, sRefreshDocked, "ShowWorkLists", {3, 3}},
        {S{"miNozzles"}, gNone, 0, "ShowNozzles", {}},
        {S{"mniPaymentTypes1"}, gOrbanvaleAdmin, 0, "ShowWorkLists", {5, 3}},
        {S{"mniLS_CatMobs"}, gNone, sRefreshDocked, "ShowMobsAndCategories", {}},
        {S{"mniLS_Act"}, gNone, sRefreshDocked, "ShowLSActivitiesSetup", {}},
        {S{"LSProduce"}, gNone, sRefreshDocked, "ShowLSProduceConfig", {0}},
        {S{"LivestockServices1"}, gNone, 0, "ShowTransportAndChargesLists", {1}},
        {S{"LivestockFatesList1"}, gNone, 0, "ShowLSFates", {}},
        {S{"MatingSeasonNames1"}, gNone, 0, "ShowMatingSeasons", {}},
        {S{"SATraitTaskFormula"}, gNone, sRefreshDocked, "ShowSATraitsSetup", {0}},
        {S{"EmailConnectionSettings1"}, gNone, 0, "ShowConnectionSettings", {}},
        // Individual animals.
        {S{"SARecord"}, gNone, 0, "ShowAnimalRecords", {1}},
        {S{"SAVIDList"}, gNone, 0, "ShowVIDList", {}},
        {S{"SANewAnimals"}, gNone, 0, "ShowBulkAdd", {0}},
        {S{"AssignIdentity1"}, gNone, 0, "ShowAssignIdentity", {}},
        {S{"XRefVIDEID"}, gNone, 0, "ShowFeatureNotImplemented", {}},
        {S{"CSVFile1"}, gNone, sLong, "ShowAnimalImport", {0}},
        {S{"FixedWidthFile1"}, gNone, sLong | sRepaintAfter, "ShowAnimalImport", {1}},
        {S{"PregnancyTests1"}, gNone, sLong | sRepaintAfter, "ShowAnimalImport", {3}},
        {S{"LambPlan1"}, gNone, sLong, "ShowLambPlanImport", {}},
        {S{"BreedValues1"}, gNone, sLong | sRepaintAfter, "ShowBreedPlanImport", {}},
        {S{"menuImportNZBreedSocietyWeightsMature"}, gNone, sLong | sRepaintAfter, "ShowBreedSocietyWeightsImport", {}},
        {S{"TruTestImport1"}, gNone, sLong | sRepaintAfter, "ShowAnimalImport", {5}},
        {S{"CSVFile2"}, gNotCropOnly, 0, "ShowCSVExport", {0}},
        {S{"FixedWidthFile2"}, gNone, 0, "ShowCSVExport", {1}},
        {S{"SILExport1"}, gNone, 0, "ShowCSVExport", {4}},
        {S{"LambPlanFiles1"}, gNone, 0, "ShowLambPlanExport", {}},
        {S{"NLISFiles1"}, gNone, 0, "ShowNLISExport", {}},
        {S{"menuExportNZBreedSocietyAnimals"}, gNone, 0, "ShowBreedSocietyAnimalsExport", {}},
        {S{"menuExportNZBreedSocietyWeightsMature"}, gNone, 0, "ShowBreedSocietyMatureWeightsExport", {}},
    });
    using Scafold::RegisterMenuCommand;
    RegisterMenuCommand(QStringLiteral("Crops1"), [] {
        OpenScreen(ScafoldCommands::Screen<"ShowCropSetup">(), {7});
        // The cotton items follow the crops just set up.
        if (TScafoldForm *form = ScafoldFormInstance())
            form->SetCottonMenuItems();
        RefreshDockedView();
    });
    RegisterMenuCommand(QStringLiteral("LSS1"), LivestockSystemSettings);
    RegisterMenuCommand(QStringLiteral("Customise"), Customise);
    RegisterMenuCommand(QStringLiteral("UnitsofMeasureandPackageSizes1"), [] {
        if (CropDiaryEdition())
            return;
        OpenScreen(ScafoldCommands::Screen<"ShowUnitsOfMeasure">());
        RefreshDockedView();
        Units::RefreshUnitsList();
    });
    RegisterMenuCommand(QStringLiteral("DataManager1"), PrecisionDataProcessor);
    RegisterMenuCommand(QStringLiteral("ImageManager1"), ImageManager);
    RegisterMenuCommand(QStringLiteral("VRTProject1"), VRTProject);
    RegisterMenuCommand(QStringLiteral("SAReports"), AnimalTraitsBrowse);
    RegisterNoCommandItems({"Regions1", "SelectReportingRegionsorFarms1", "LivestockWeightNames1",
                            "EartagColoursforYears1", "PaddockMonthlyADGTable1", "BureauServiceEmailAddress1",
                            "menuImportNZBreedSocietyAnimals", "PocketIARFile1", "ZarovuDUVFile1",
                            "menuExportNZBreedSocietyWeightsImmature", "NlisReconciliationsMenuOption",
                            "NlisUnAccountedForMenuOption", "NlisCommunicationsSetupMenuOption",
                            "ConnectToNlisDatabase", "NlisDirectQuery", "SetCurrentStation1", "SetKVSEmailAddress1",
                            "EmailConnectionDetails1", "OpeningStockNumbers1", "StockNumberChanges1",
                            "LiveStockWeights1", "StockAdviceNotices1",
                            "RetrieveEmailfromKVS1"});
}

} // namespace ScafoldConfigCommands
