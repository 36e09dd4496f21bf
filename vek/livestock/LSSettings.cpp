#include "vek/livestock/LSSettings.h"

#include "vek/db/Terminology.h"
#include "vek/shell/ProgramOptions.h"

namespace LSSettings {

bool AutoUpdateLU()
{
    return ProgramOptions::Flags().LsAutoUpdateLU;
}

int LivestockUnit()
{
    return ProgramOptions::Flags().LivestockUnit;
}

QString DSEName()
{
    return Global::LivestockUnitLabel();
}

namespace {
bool GAutomateTransfers = false;
} // namespace

bool AutomateTransfers()
{
    return GAutomateTransfers;
}

void SetAutomateTransfers(bool Value)
{
    GAutomateTransfers = Value;
}

} // namespace LSSettings
