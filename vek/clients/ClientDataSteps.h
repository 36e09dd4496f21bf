#pragma once
// The procedures of the client data update steps, by family. Each is one step of the list ClientData builds; a
// procedure raises to fail its step, and statements whose failure must not fail the step are run without errors.
// Steps that need the current client or the horticulture flag take them as arguments, so the list decides them
// once when it is built.

#include <QString>

namespace ClientDataSteps {

// ---- Consumables, test items, plan register, settings
void SetConsumableContaminants();
// Candidates are compared with "=" (without regard to case), never LIKE: a name holding *, ?, # or [ would
// match other names and skip free candidates.
void FixDupConsumables1();
void FixDupVEK6DBConfigFlag1();
void RemoveDuplicateTestItems1();
void UpdateDefaultClientID(int ClientID);
void PABRDefaults1();
void PEXFactors1();
void PestStageDefaults1();
void PastureRecsToPA_Diary1(int ClientID);

// ---- Contacts and inventory
void MigrateProduceAcquirers1();
void MigrateLabrListToContacts2();
void MigrateLSSuppliersToContacts1();
void MigrateInvSuppliersToContacts1();
void SetPermanentStaff();
void SetHarvestDest();
void FixInvLocID1();
void UpdateOpAct1();
void UpdateOpAct2();
void UpdateCottonMicronaire2();
void UpdateMachOps1();
void UpdateWorkList1();
void UpdateNullInventoryID1();
void UpdateGPDiary1();

// ---- Units
void SystemNewKSeedUnit2(int ClientID);
void SystemNewCMUnit2(int ClientID);
void SystemNewFluidOunceUnit1(int ClientID);
void SystemNewImperialBaleUnit1(int ClientID);
void SystemNewImperialAreaTypeUnits1(int ClientID);
void SystemUpdateImperialUnits1();
void SystemUpdateUnitFlags2();
void SystemUpdateVolumetricUnits1();

// ---- Livestock and individual animals
void PopulateLSAttributes();
void FixAgistment1162Issue();
void UpdateSAJobFields();
void RemoveRogueSplits3();
void UpdateBirthsActivityID();
void UpdateShearing3();
void UpdateLSAttribXYZ2();
void SetShearingNames2();
void SetSelectByIAR3();
void SetLS_SplitsGroupField1();
void UpdateLSOperation4();
void AddLSEventTypes4();
void UpdateSACSVExportFormat();
void UpdateLSAlterNumRecs1();
void UpdateCSVFormats();
void UpdateSAWeights();
void UpdateSAWeights2();
void DefaultSequence();
void SetDateSequence8();
void SetSequenceAssignToMob();
void SetAttributeVisibility2();
void SetDefaultIARStatus();
void UpdateCatMG();
void DefaultSA_AllAnimalsForFieldSET();

// ---- Perennial crops, row records, spray, seed, fodder and map links
void UpdatePerennials1(bool Horticulture);
void FixJobAndLabourRowRecs1();
void UpdatePerennialRowLengths1();
void AddGeneralOverheadsFarm1(int ClientID);
void FixChemSprayRecords1(int ClientID);
void FixChemSprayRecords2();
void FixCropRecsSeedDetails1();
void DefaultWaterSourceReportUnitID1();
void UpdatePABRHasRecheckDateFlag();
void AddNewCropStatsIsActiveField();
void FixFilter_AreasRecs1();
void RemoveFodderCrops1();
void UpdateChemRecsTgtRemoveOrphanRecords1();
void UpdateClearLegacyMapIDs1();
// Every Yes/No column of the client's tables left NULL becomes 0 (No), its default.
void SetYesNoDefaults1();

} // namespace ClientDataSteps
