#pragma once
// The rainfall data library's start-up connections.

namespace RainfallData {

// Fills the client data update's daily weather rebuild (ClientDataServices::TWeatherStationRebuild).
void Register();

} // namespace RainfallData
