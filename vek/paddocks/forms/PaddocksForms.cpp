#include "vek/paddocks/forms/PaddocksForms.h"

#include "vek/base/Registry.h"
#include "vek/paddocks/PaddockServices.h"
#include "vek/paddocks/forms/CalcTotalsForm.h"
#include "vek/paddocks/forms/CropPhenology.h"
#include "vek/paddocks/forms/MgmtGroups.h"

namespace PaddocksForms {

void Register(const TScreenRegistrar &Register)
{
    CalculateTotals::RegisterCalculateTotalsCommands(Register);
    CropPhenology::RegisterCropPhenologyCommands(Register);
    Registry::Entry<PaddockServices::TPaddockScreens>().ShowManagementGroups = &PdkGroups::ShowManagementGroups;
}

} // namespace PaddocksForms
