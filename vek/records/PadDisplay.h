#pragma once
// Display names and colours of the paddock activity record kinds, and the pasture-monitoring activity switch. The
// names follow the horticulture option (a planting is "Planting" there, "Seeding and Planting" elsewhere); the
// main window sets the option whenever it loads the client flags.

#include <QColor>
#include <QString>

namespace PadGlobals {

void SetHorticultureNames(bool On);
// The caption of a record kind; "Unknown Recs (n)" for a kind without one.
QString GetDisplayNameForRecsID(int RecsID);
// The text colour of a record kind: 1 recommendation blue, 2 plan red, 4 verifiable green, others black.
QColor GetPABRTypeColour(int PABRType);
// Switches the pasture-monitoring activity (27) of the current client on or off; a failure goes to the error trap.
void SetPastureMonitoringVisibility(bool Visible);

} // namespace PadGlobals
