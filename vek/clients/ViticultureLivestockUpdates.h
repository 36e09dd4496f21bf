#pragma once
// The larger client data update steps of viticulture-only datasets and of the livestock and individual-animal
// modules: the viticulture model's reference tables and its activities, the links of test items and targets to
// the model's IDs, opening rows of individual animals, the earliest livestock rebuild date, electronic IDs without
// blanks, attribute body weights and the split of the old mating rows.

#include <QString>

namespace ViticultureLivestockUpdates {

void VitiMasterLists1();
// Nothing for a user who is not an administrator.
void VitiRecs1();
void VitiMapMeradoIDs1();
void InitIARAnimalMobPdk2();
void SystemMinLSRebuildDate2();
void RemoveEIDSpaces();
void UpdateLS_AttributesBW1();
void UpdateLS_Matings1();

// Walks the rows of Table matching Condition from the greatest OrderField down: when a row holds ID in
// MappingField, the rows before it lose their mapping; when none does, the first row takes ID. True when any row
// matched the condition.
bool AssignMappingIDByName(const QString &Table, const QString &Condition, const QString &OrderField,
                           const QString &MappingField, int ID);

// The tip of the crop observation activity and the information text of the crop monitoring operation.
QString CropObservationTip();
QString CropMonitoringInfo();

} // namespace ViticultureLivestockUpdates
