#pragma once
// What a client switch asks of the farm map: close the map window (offering to save its changes first), tell the
// map manager which client's map is current and open the new client's map store. The map window is not part of
// this build yet, so there is never an open view or an unsaved change; the calls are traced and the map manager's
// client is kept for the map code to come.

#include "lib/ovmapbase/MapManager.h"

namespace FarmMap {

// True when the map has no unsaved changes or the user chose to save or drop them; False when the user cancelled.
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
