/*
 * Puts Rainfall::RebuildWeatherStationRainfall into the registry entry through which the client
 * data update reaches it, once Register is called.
 */
#include "vek/rainfall/RainfallData.h"

#include "vek/base/Registry.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/rainfall/RainfallTotals.h"

namespace RainfallData {

void Register()
{
    Registry::Entry<ClientDataServices::TWeatherStationRebuild>() = Rainfall::RebuildWeatherStationRainfall;
}

} // namespace RainfallData
