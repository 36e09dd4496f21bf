/*
 * Turns the state of the open client into an ordered list of named update steps for a caller to
 * run. CurrentConditions takes a snapshot of edition flags and settings, and BuildClientDataSteps
 * weighs it against the validation options to decide which steps go in. The list holds callables,
 * so apart from one database ID call, building it does not do the updates themselves. The order of
 * the add calls is the order of the list, and some later steps count on what earlier ones have
 * cleaned up.
 */
#include "vek/clients/ClientData.h"

#include "vek/clients/ClientDataServices.h"
#include "vek/clients/ClientDataSteps.h"
#include "vek/clients/ViticultureLivestockUpdates.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovmapbase/MapViewRows.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/GlobalSystem.h"
#include "vek/db/Version.h"
#include "vek/base/Registry.h"

namespace ClientData {

namespace {

} // namespace

TClientDataConditions CurrentConditions()
{
    // The edition flags are read once by reference, and ClientID is filled first because the
    // dataset test below takes it.
    const Version::TVersionFlags &f = Version::Flags();
    TClientDataConditions c;
    c.ClientID = MultiClient::CurrentClientID;
    c.VitOnlyDataset = ClientDataServices::IsVitOnlyDataset(c.ClientID);
    // A viticulture installation counts as crop-only too, so either flag drops every livestock
    // step.
    c.CropOnly = f.UseCropOnly || f.UseViticulture;
    c.Enterprise = f.UseEnterprise || f.UseKZQ;
    // An installed flag callable wins over the stored setting. Without one, the setting is looked
    // up at location 3 when UseEnterprise is on and at location 4 otherwise, with False when it is
    // absent.
    c.Horticulture =
        Registry::Entry<THorticultureFlag>()
            ? Registry::Entry<THorticultureFlag>()()
            : ConfigFiler::GetConfigBoolean(f.UseEnterprise ? 3 : 4, QStringLiteral("UseHorticulture"), false);
    // Location 6 is the client database itself, so this answer belongs to the file being opened,
    // while the agistment record below is shared by the installation.
    c.VEK6DB = ConfigFiler::GetConfigBoolean(6, QStringLiteral("VEK6DB"), false);
    c.FixAgistment1162Issue = ConfigFiler::GetConfigBoolean(4, QStringLiteral("FixAgistment1162Issue"), false);
    c.WeatherAndRainfall = ConfigFiler::GetConfigBoolean(3, QStringLiteral("Weather"), false) &&
                           ConfigFiler::GetConfigBoolean(3, QStringLiteral("Rainfall"), false);
    return c;
}

DataUpdates::TUpdateStepList BuildClientDataSteps(TValidateOptions Options, const TClientDataConditions &C)
{
    namespace S = ClientDataSteps;
    namespace V = ViticultureLivestockUpdates;
    // Gates every step except UpdateClientID2 and CreateUserMap1, which have conditions of their
    // own.
    const bool data = DataUpdates::ClientDataProcessed(Options);
    const bool forced = Options.Contains(vdForceDataUpdates);
    const bool livestock = data && !C.CropOnly;
    DataUpdates::TUpdateStepList list;
    // The name is also the key of the step's done flag, so changing even its last digit makes
    // databases that already ran the step run it again. When is worked out while the list is
    // built, not when the step runs.
    const auto add = [&](bool When, const char *Name, std::function<void()> Proc) {
        if (When)
            list.push_back({QString::fromLatin1(Name), std::move(Proc)});
    };
    // Not run a second time, even when every step is forced.
    const auto neverForced = [&](const char *Name) {
        // Without forcing this is true whatever the flag says; with forcing it is true only while
        // the flag is False. The name passed here must match the one given to add, or the wrong
        // flag is tested.
        return !forced || !ConfigFiler::GetConfigBoolean(6, QString::fromLatin1(Name), false);
    };
    // Left out of a forced run altogether.
    const auto notWhenForced = [&](const char *Name) {
        // Stricter than neverForced: with the flag still False, a forced run lists a neverForced
        // step but not this one, and with the flag True this one is left out of an ordinary run
        // too.
        return !forced && !ConfigFiler::GetConfigBoolean(6, QString::fromLatin1(Name), false);
    };
    // Local copies let the steps capture plain values. A step that captured C by reference could
    // outlive the caller's conditions.
    const int client = C.ClientID;
    const bool horticulture = C.Horticulture;

    add(data, "SetConsumableContaminants", S::SetConsumableContaminants);
    // Takes effect at once, so it comes before even the step added above it has run, and it
    // happens when data is False as well.
    Global::CreateUniqueDataBaseID();
    add(data, "FixDupConsumables1", S::FixDupConsumables1);
    add(data, "FixDupVEK6DBConfigFlag1", S::FixDupVEK6DBConfigFlag1);
    add(data, "RemoveDuplicateTestItems1", S::RemoveDuplicateTestItems1);
    // Needs no data option, only a database that is not shared between clients and a real client
    // number; 0 leaves it out.
    add(!C.Enterprise && client > 0, "UpdateClientID2", [client] { S::UpdateDefaultClientID(client); });
    add(data, "PABRDefaults1", S::PABRDefaults1);
    add(data && C.VitOnlyDataset && neverForced("VitiMasterLists1"), "VitiMasterLists1", V::VitiMasterLists1);
    add(data && C.VitOnlyDataset, "VitiRecs1", V::VitiRecs1);
    add(data && C.VitOnlyDataset, "VitiMapMeradoIDs1", V::VitiMapMeradoIDs1);
    add(data, "PEXFactors1", S::PEXFactors1);
    add(data, "PestStageDefaults1", S::PestStageDefaults1);
    add(data, "PastureRecsToPA_Diary1", [client] { S::PastureRecsToPA_Diary1(client); });
    add(data && neverForced("MigrateProduceAcquirers1"), "MigrateProduceAcquirers1", S::MigrateProduceAcquirers1);
    add(data && neverForced("MigrateLabrListToContacts2"), "MigrateLabrListToContacts2", S::MigrateLabrListToContacts2);
    add(data && neverForced("MigrateLSSuppliersToContacts1"), "MigrateLSSuppliersToContacts1",
        S::MigrateLSSuppliersToContacts1);
    add(data && C.VEK6DB && neverForced("MigrateInvSuppliersToContacts1"), "MigrateInvSuppliersToContacts1",
        S::MigrateInvSuppliersToContacts1);
    add(data, "SetPermanentStaff", S::SetPermanentStaff);
    add(data, "SetHarvestDest", S::SetHarvestDest);
    add(data, "FixInvLocID1", S::FixInvLocID1);
    add(data, "UpdateOpAct1", S::UpdateOpAct1);
    add(data, "UpdateOpAct2", S::UpdateOpAct2);
    add(livestock, "PopulateLSAttributes", S::PopulateLSAttributes);
    add(livestock, "InitIARAnimalMobPdk2", V::InitIARAnimalMobPdk2);
    // Held back by the installation's record besides the done flag, so once that record is True,
    // another database opened here does not get the step.
    add(livestock && !C.FixAgistment1162Issue, "FixAgistment1162Issue", S::FixAgistment1162Issue);
    add(livestock && C.VEK6DB && neverForced("SystemMinLSRebuildDate2"), "SystemMinLSRebuildDate2",
        V::SystemMinLSRebuildDate2);
    add(livestock, "RemoveEIDSpaces", V::RemoveEIDSpaces);
    add(livestock, "UpdateSAJobFields", S::UpdateSAJobFields);
    // Kept so that databases which ran it keep the same record; it has nothing left to do.
    add(livestock, "UpdateIARAssignDates", [] {});
    add(livestock, "RemoveRogueSplits3", S::RemoveRogueSplits3);
    add(livestock, "UpdateBirthsActivityID", S::UpdateBirthsActivityID);
    add(livestock, "UpdateShearing3", S::UpdateShearing3);
    add(livestock, "UpdateLSAttribXYZ2", S::UpdateLSAttribXYZ2);
    add(livestock, "SetShearingNames2", S::SetShearingNames2);
    add(livestock, "SetSelectByIAR3", S::SetSelectByIAR3);
    add(livestock, "SetLS_SplitsGroupField1", S::SetLS_SplitsGroupField1);
    add(livestock, "UpdateLSOperation4", S::UpdateLSOperation4);
    // Databases made while the master list held no livestock operations ran the step above with nothing to copy.
    add(livestock, "UpdateLSOperation5", S::UpdateLSOperation4);
    add(livestock, "AddLSEventTypes4", S::AddLSEventTypes4);
    add(livestock, "UpdateSACSVExportFormat", S::UpdateSACSVExportFormat);
    add(livestock, "UpdateLSAlterNumRecs1", S::UpdateLSAlterNumRecs1);
    add(livestock, "UpdateCSVFormats", S::UpdateCSVFormats);
    add(livestock, "UpdateSAWeights", S::UpdateSAWeights);
    add(livestock, "UpdateSAWeights2", S::UpdateSAWeights2);
    add(livestock, "DefaultSequence", S::DefaultSequence);
    add(livestock, "SetDateSequence8", S::SetDateSequence8);
    add(livestock, "SetSequenceAssignToMob", S::SetSequenceAssignToMob);
    add(livestock, "SetAttributeVisibility2", S::SetAttributeVisibility2);
    add(livestock, "SetDefaultIARStatus", S::SetDefaultIARStatus);
    add(data, "UpdateCottonMicronaire2", S::UpdateCottonMicronaire2);
    add(data, "UpdateMachOps1", S::UpdateMachOps1);
    add(data, "UpdateWorkList1", S::UpdateWorkList1);
    add(data, "UpdateNullInventoryID1", S::UpdateNullInventoryID1);
    add(livestock, "UpdateCatMG", S::UpdateCatMG);
    add(livestock, "DefaultSA_AllAnimalsForFieldSET", S::DefaultSA_AllAnimalsForFieldSET);
    add(data, "UpdateGPDiary1", S::UpdateGPDiary1);
    add(data, "SystemNewKSeedUnit2", [client] { S::SystemNewKSeedUnit2(client); });
    add(data, "SystemNewCMUnit2", [client] { S::SystemNewCMUnit2(client); });
    add(data, "SystemNewFluidOunceUnit1", [client] { S::SystemNewFluidOunceUnit1(client); });
    add(data, "SystemNewImperialBaleUnit1", [client] { S::SystemNewImperialBaleUnit1(client); });
    add(data, "SystemNewImperialAreaTypeUnits1", [client] { S::SystemNewImperialAreaTypeUnits1(client); });
    add(data, "SystemUpdateImperialUnits1", S::SystemUpdateImperialUnits1);
    add(data, "SystemUpdateUnitFlags2", S::SystemUpdateUnitFlags2);
    add(data, "SystemUpdateVolumetricUnits1", S::SystemUpdateVolumetricUnits1);
    add(livestock, "UpdateLS_AttributesBW1", V::UpdateLS_AttributesBW1);
    add(livestock && notWhenForced("UpdateLS_Matings1"), "UpdateLS_Matings1", V::UpdateLS_Matings1);
    // Comes before the row record step because it deletes row details without a section. Were 1
    // such detail left beside 10 good rows, the block would count 11, and a job covering all 10
    // would be kept as a part of the block.
    add(data && notWhenForced("UpdatePerennials1"), "UpdatePerennials1",
        [horticulture] { S::UpdatePerennials1(horticulture); });
    add(data && horticulture, "FixJobAndLabourRowRecs1", S::FixJobAndLabourRowRecs1);
    add(data, "UpdatePerennialRowLengths1", S::UpdatePerennialRowLengths1);
    add(data, "AddGeneralOverheadsFarm1", [client] { S::AddGeneralOverheadsFarm1(client); });
    // Must stay ahead of FixChemSprayRecords2, which joins on ClientID and would pass over spray
    // records whose ClientID is still null or wrong.
    add(data, "FixChemSprayRecords1", [client] { S::FixChemSprayRecords1(client); });
    add(data, "FixChemSprayRecords2", S::FixChemSprayRecords2);
    add(data, "FixCropRecsSeedDetails1", S::FixCropRecsSeedDetails1);
    add(data, "DefaultWaterSourceReportUnitID1", S::DefaultWaterSourceReportUnitID1);
    add(data, "UpdatePABRHasRecheckDateFlag", S::UpdatePABRHasRecheckDateFlag);
    add(data && neverForced("AddNewCropStatsIsActiveField"), "AddNewCropStatsIsActiveField",
        S::AddNewCropStatsIsActiveField);
    add(data && horticulture, "FixFilter_AreasRecs1", S::FixFilter_AreasRecs1);
    add(data, "RemoveFodderCrops1", S::RemoveFodderCrops1);
    add(data, "UpdateChemRecsTgtRemoveOrphanRecords1", S::UpdateChemRecsTgtRemoveOrphanRecords1);
    add(data && C.WeatherAndRainfall, "UpdateDailyWeatherRecords1",
        [client] { ClientDataServices::UpdateWeatherStationData(client); });
    add(data, "UpdateClearLegacyMapIDs1", S::UpdateClearLegacyMapIDs1);
    add(data, "UpdateMapLinksRemoveDuplicates1", [] { ClientDataServices::RemoveDuplicateMapLinks(-999); });
    // Stores made before every new store had its user map: without one no job can be entered on the map.
    const bool mapping = !Options.Contains(vdVEKData) || Options.Contains(vdMappingData);
    // Left out only when vdVEKData is given without vdMappingData; it does not depend on data or
    // on the client's modules.
    add(mapping, "CreateUserMap1", [] { MapUtil::EnsureUserMap(QStringLiteral("MappingLocal")); });
    return list;
}

} // namespace ClientData
