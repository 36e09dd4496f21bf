/*
 * Puts the viticulture-only test and the configuration copy into a registry entry, where other
 * code can call them.
 */
#include "vek/vineyard/VineyardServices.h"

#include "vek/base/Registry.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/vineyard/ViticultureConfigCopy.h"
#include "vek/vineyard/ViticultureOnly.h"

namespace VineyardServices {

void Register()
{
    auto &datasets = Registry::Entry<ClientDataServices::TViticultureDatasets>();
    datasets.IsVitOnlyDataset = ViticultureOnly::IsVitOnlyDataset;
    // Options stays 0 here, so an unpromoted dataset gives true without copying.
    datasets.UpdateCropConfigurationItems = [](const QStringList &Tables) {
        return ViticultureOnly::VitiUpdateCropConfigurationItems(Tables);
    };
}

} // namespace VineyardServices
