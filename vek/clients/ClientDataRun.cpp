// The client runner, kept apart from the list so that the list links without the shared runner.

#include "vek/clients/ClientData.h"

#include "vek/clients/ClientSwitch.h"
#include "vek/clients/UserCaps.h"

namespace ClientData {

void InitialiseClientData(TValidateOptions Options, TProgress *Progress)
{
    if (!UserCaps::UserIsAdmin())
        return;
    DataUpdates::RunUpdateSteps(
        QStringLiteral("ClientData.InitialiseClientData()"), 6, BuildClientDataSteps(Options, CurrentConditions()),
        Options, Progress,
        QStringLiteral("One or more errors were encountered when attempting to initialise this Client Dataset."));
}

void InstallSwitchService()
{
    Registry::Entry<MultiClient::TSwitchServices>().InitialiseClientData = InitialiseClientData;
}

} // namespace ClientData
