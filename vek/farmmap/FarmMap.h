#pragma once
// What a client switch and the main window ask of the farm map: the save question for unsaved map changes, closing
// the map window (installed by the farm map screens), the map manager's client and the new client's map store.

#include "lib/ovmapbase/MapManager.h"

#include <functional>

namespace FarmMap {

// The farm map window, installed by its screens: closing it (undocked first when ClearPanel, then freed with the
// loaded maps) and showing its panels again once its view was read again from the store. Empty while no window can
// exist.
struct TFarmMapWindowHooks {
    std::function<void(bool ClearPanel)> Close;
    std::function<void()> Reload;
};

// True when the maps have no unsaved changes or the user chose to save (Yes) or drop (No) them; False on Cancel.
bool AskSaveMapChanges();
// Drops the loaded maps, unsaved work included, and shows every open map window again from the store (after the
// store was replaced under them, or its changes dropped).
void ReloadMapsFromStore();
// Closes the farm map view; ClearPanel also clears the main window's docked panel. Raises EAbort when the user
// cancels the save question.
void CloseFarmMapView(bool ClearPanel);
// Opens the map store of the open client.
void PrepareVEKMapping();
// Closes the map store's databases again.
void UnPrepareVEKMapping();

// Gives the client switch and the validation what they ask of the map (MultiClient::TSwitchScreens,
// MultiClient::TValidationScreens).
void Register();

} // namespace FarmMap
