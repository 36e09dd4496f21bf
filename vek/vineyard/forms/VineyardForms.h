#pragma once
// The vineyard screens' library: what it connects at start-up.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace VineyardForms {

using TScreenRegistrar =
    std::function<void(const QString &Creator, std::function<QVariant(const QVariantList &Args)> Screen)>;
// Connects "ShowCropSeasonEstimates" {} (true when closed with Close), "ShowBudCounts" {} (true when closed with
// OK), "GetWeatherStationDefaults" {} ([station,
// paddock, block, season, crop code] as last saved) and "RunWeatherConversion" {station, paddock, block, crop
// code, season, mode} (true when the converter ran; the weather settings are saved then).
void Register(const TScreenRegistrar &Register);

} // namespace VineyardForms
