#pragma once
// What a client switch and the main window ask of the farm map: the save question for unsaved map changes, closing
// the map window (installed by the farm map screens), the map manager's client and the new client's map store.

#include "lib/ovmapbase/MapManager.h"

#include <functional>

namespace FarmMap {

// The farm map window's closing: undocked first when ClearPanel, then freed with the loaded maps. Empty while
// no window can exist.
struct TFarmMapWindowClose : std::function<void(bool ClearPanel)> {
    using std::function<void(bool ClearPanel)>::function;
    using std::function<void(bool ClearPanel)>::operator=;
};

// True when the maps have no unsaved changes or the user chose to save (Yes) or drop (No) them; False on Cancel.
bool AskSaveMapChanges();
// Closes the farm map view; ClearPanel also clears the main window's docked panel. Raises EAbort when the user
// cancels the save question.
void CloseFarmMapView(bool ClearPanel);
// Opens the map store of the open client.
void PrepareVEKMapping();

// Gives the client switch and the validation what they ask of the map (MultiClient::TSwitchScreens,
// MultiClient::TValidationScreens).
void Register();

} // namespace FarmMap
