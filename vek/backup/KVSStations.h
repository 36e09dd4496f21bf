#pragma once
// The station of this installation as the stock advice export and the notices name it: the QV_Stations row
// marked as the current station.

#include <QString>

namespace KVSStations {

// Its StationID; 99 when no station is marked.
int GetCurrentStationID();
// Its name; empty when none.
QString GetCurrentStationName();

} // namespace KVSStations
