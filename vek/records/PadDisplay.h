#pragma once
// The pasture-monitoring activity switch. (Record kinds' captions are dbRecs::GetDisplayNameForRecsID, their
// colours PABR::GetPABRTypeColour.)

#include <QString>

namespace PadGlobals {

// Switches the pasture-monitoring activity (27) of the current client on or off; a failure goes to the error trap.
void SetPastureMonitoringVisibility(bool Visible);

} // namespace PadGlobals
