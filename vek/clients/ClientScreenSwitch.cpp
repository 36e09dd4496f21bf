#include "vek/clients/ClientScreenSwitch.h"

#include "platform/rtl/SysUtils.h"

namespace {

ClientScreenSwitch::TSwitcher &Installed()
{
    static ClientScreenSwitch::TSwitcher switcher;
    return switcher;
}

bool RealSwitch(int ClientID, TSwitchOptions Options, TValidateOptions Validate, QProgressBar *Progress, bool ViaDB)
{
    // Until the client switch joins this build the screens report that they cannot switch.
    Q_UNUSED(ClientID);
    Q_UNUSED(Options);
    Q_UNUSED(Validate);
    Q_UNUSED(Progress);
    Q_UNUSED(ViaDB);
    throw Exception(QStringLiteral("The client switch is not part of this build yet."));
}

} // namespace

namespace ClientScreenSwitch {

void SetSwitcher(TSwitcher Switcher)
{
    Installed() = std::move(Switcher);
}

bool SwitchToClient(int ClientID, TSwitchOptions Options, TValidateOptions Validate, QProgressBar *Progress)
{
    return Installed() ? Installed()(ClientID, Options, Validate, Progress, false)
                       : RealSwitch(ClientID, Options, Validate, Progress, false);
}

bool SwitchToDB(int ClientID, TSwitchOptions Options, TValidateOptions Validate, QProgressBar *Progress)
{
    return Installed() ? Installed()(ClientID, Options, Validate, Progress, true)
                       : RealSwitch(ClientID, Options, Validate, Progress, true);
}

} // namespace ClientScreenSwitch
