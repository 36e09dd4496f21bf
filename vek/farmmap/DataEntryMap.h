#pragma once
// The data-entry map: the user map on which the area page shows a job's areas and the user draws sub-areas, with
// a layer group and layer of its own that live only while a job is entered. The map items are members of the job
// context (WizardData()).

#include <QString>

namespace PadGlobals {

extern const QString DataEntryLayerGroupName; // "_PadWizard_"
extern const QString DataEntryLayerName;      // "Data Entry SubAreas"
// The map store's database.
extern const QString MapStoreDatabase;

// Raises the "No user map ..." error when there is no data-entry map.
void CheckDataEntryMap();
// The user map of the client setting "VekMapID", else the first user map (then stored); raises when none.
void FindDataEntryMap();
// Finds the map and makes its data-entry group and layer (and the report group) available; twice adds nothing.
void PrepareDataEntryMap();
// Removes what was drawn or picked for the current job.
void ClearDataEntryMapObjects();
// Gives the map back after the wizard; the job's drawing does not count as an unsaved map change.
void ReleaseDataEntryMap();
// The map layer of the zone drawn by the object; empty when none.
QString GetZoneLayerName(int ObjectID);

} // namespace PadGlobals
