/*
 * Passes a client switch asked for by a screen to the handler in the registry or, while that entry
 * is empty, to MultiClient. The two public functions differ just in the last flag, which tells the
 * handler or RealSwitch which of the two MultiClient functions is wanted.
 */
#include "vek/clients/ClientScreenSwitch.h"

#include "vek/clients/ClientSwitch.h"
#include "vek/base/Registry.h"

namespace {


bool RealSwitch(int ClientID, TSwitchOptions Options, TValidateOptions Validate, TProgress *Progress, bool ViaDB)
{
    return ViaDB ? MultiClient::SwitchToDB(ClientID, Options, Validate, Progress)
                 : MultiClient::SwitchToClient(ClientID, Options, Validate, Progress);
}

} // namespace

namespace ClientScreenSwitch {


bool SwitchToClient(int ClientID, TSwitchOptions Options, TValidateOptions Validate, TProgress *Progress)
{
    return Registry::Entry<TSwitcher>() ? Registry::Entry<TSwitcher>()(ClientID, Options, Validate, Progress, false)
                       : RealSwitch(ClientID, Options, Validate, Progress, false);
}

bool SwitchToDB(int ClientID, TSwitchOptions Options, TValidateOptions Validate, TProgress *Progress)
{
    return Registry::Entry<TSwitcher>() ? Registry::Entry<TSwitcher>()(ClientID, Options, Validate, Progress, true)
                       : RealSwitch(ClientID, Options, Validate, Progress, true);
}

} // namespace ClientScreenSwitch
