#include "vek/StartupServices.h"

#include "vek/clients/ClientSwitch.h"
#include "vek/clients/Validation.h"
#include "vek/farmmap/FarmMap.h"
#include "vek/paddocks/CalculateTotals.h"
#include "vek/shell/FarmFilter.h"
#include "vek/shell/InitialiseSteps.h"

#include "platform/rtl/SysUtils.h"

namespace StartupServices {
namespace {

TValidateOptions Forced(bool Force)
{
    return Force ? TValidateOptions{vdForceDDF} : TValidateOptions{};
}

} // namespace

void Connect()
{
    Initialise::TStartupServices &services = Initialise::StartupServices();
    services.ValidateGlobalDatabases = [](bool Force) { MultiClient::ValidateGlobalDatabases(Forced(Force)); };
    services.ValidateAllClientDatabases = [](bool Force) { MultiClient::ValidateAllClientDatabases(Forced(Force)); };
    services.SwitchToDB = [](int ClientID) {
        // At start-up there is no client to fall back on.
        if (!MultiClient::SwitchToDB(ClientID, {}, {}, nullptr))
            throw Exception(QStringLiteral("Unable to open the client dataset (ID %1).").arg(ClientID));
    };
    services.PrepareVEKMapping = [] { FarmMap::PrepareVEKMapping(); };
    services.ShowCalculateAllTotals = [] { CalculateTotals::ShowCalculateAllTotals(); };
    MultiClient::SwitchServices().RefreshFarmFilter = [] { FarmFilter::RefreshFarmFilter(); };
}

} // namespace StartupServices
