#pragma once
// The paddocks screens' library: what it connects at start-up.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace PaddocksForms {

using TScreenRegistrar =
    std::function<void(const QString &Creator, std::function<QVariant(const QVariantList &Args)> Screen)>;
// Connects the totals' and the phenology screens through Register (CalculateTotals::RegisterCalculateTotalsCommands,
// CropPhenology::RegisterCropPhenologyCommands) and the screens the paddock data services below open
// (PaddockServices::TPaddockScreens).
void Register(const TScreenRegistrar &Register);

} // namespace PaddocksForms
