#pragma once
// The lists screens' library: what it connects at start-up.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace ListsForms {

using TScreenRegistrar =
    std::function<void(const QString &Creator, std::function<QVariant(const QVariantList &Args)> Screen)>;
// Connects the screens "ShowConsumablesList", "ShowRootstockAndClones", "ShowLabTestItemsSetup", "ShowCropSetup",
// "ShowCropSetupForCrop", "ShowMergeItems" and "ShowBeeHiveConfig" through Register, the weeds and pest stages menu
// commands, the units of measure dialogs and the deletion services' dialog defaults.
void Register(const TScreenRegistrar &Register);

} // namespace ListsForms
