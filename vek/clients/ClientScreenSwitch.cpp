#include "vek/clients/ClientScreenSwitch.h"

#include "vek/clients/ClientSwitch.h"

namespace {

ClientScreenSwitch::TSwitcher &Installed()
{
    static ClientScreenSwitch::TSwitcher switcher;
    return switcher;
}

bool RealSwitch(int ClientID, TSwitchOptions Options, TValidateOptions Validate, TProgress *Progress, bool ViaDB)
{
    return ViaDB ? MultiClient::SwitchToDB(ClientID, Options, Validate, Progress)
                 : MultiClient::SwitchToClient(ClientID, Options, Validate, Progress);
}

} // namespace

namespace ClientScreenSwitch {

void SetSwitcher(TSwitcher Switcher)
{
    Installed() = std::move(Switcher);
}

bool SwitchToClient(int ClientID, TSwitchOptions Options, TValidateOptions Validate, TProgress *Progress)
{
    return Installed() ? Installed()(ClientID, Options, Validate, Progress, false)
                       : RealSwitch(ClientID, Options, Validate, Progress, false);
}

bool SwitchToDB(int ClientID, TSwitchOptions Options, TValidateOptions Validate, TProgress *Progress)
{
    return Installed() ? Installed()(ClientID, Options, Validate, Progress, true)
                       : RealSwitch(ClientID, Options, Validate, Progress, true);
}

} // namespace ClientScreenSwitch
