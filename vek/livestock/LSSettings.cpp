/*
 * Answers each question about a setting by asking the unit that holds it at the moment of the
 * call, so a change made there shows in the next answer. The automatic-transfer switch is the
 * exception: its value lives in this namespace and is written through its setter.
 */
#include "vek/livestock/LSSettings.h"

#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"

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

bool IsQuvoClient()
{
    return CompanySettings::IsQuvo();
}

bool IsPemberloClient()
{
    return CompanySettings::IsPemberlo();
}

QString PaddockWord()
{
    return ProgramOptions::LastInputs().PaddockWordCapitalised;
}

QString ShortSANWord()
{
    return CompanySettings::LivestockTerms().LSShortSAN;
}

bool IsCattleStation()
{
    return ProgramOptions::Flags().CattleStation;
}

bool UseLSAgistAway()
{
    return ProgramOptions::Flags().LSAgistAway;
}

bool UseLSAgistIn()
{
    return ProgramOptions::Flags().LSAgistIn;
}

bool UseLSTransfers()
{
    return ProgramOptions::Flags().LSTransfers;
}

bool UseLSBreeding()
{
    return ProgramOptions::Flags().LSBreeding;
}

bool UseWoolSystem()
{
    return ProgramOptions::Flags().WoolSystem;
}

bool SAPastoralMode()
{
    return ProgramOptions::Flags().SA_PastoralMode;
}

bool LSMultiSelectAlterNum()
{
    return ProgramOptions::Flags().LSMultiSelectAlterNum;
}

namespace {
// Starts false in each run and is not stored from here, so the loaded option has to reach
// SetAutomateTransfers before AutomateTransfers is first consulted.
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
