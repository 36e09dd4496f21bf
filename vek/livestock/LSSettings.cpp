#include "vek/livestock/LSSettings.h"

#include "vek/clients/UserCaps.h"
#include "vek/db/BrowseSupport.h"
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

bool LSLivestockWrite()
{
    return !UserCaps::Permissions() || UserCaps::Permissions()->Livestock->Write();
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
    return BrowseSupport::ModuleSwitches().CattleStation;
}

bool UseLSAgistAway()
{
    return BrowseSupport::ModuleSwitches().LSAgistAway;
}

bool UseLSAgistIn()
{
    return BrowseSupport::ModuleSwitches().LSAgistIn;
}

bool UseLSTransfers()
{
    return BrowseSupport::ModuleSwitches().LSTransfers;
}

bool UseLSBreeding()
{
    return BrowseSupport::ModuleSwitches().LSBreeding;
}

bool UseWoolSystem()
{
    return BrowseSupport::ModuleSwitches().WoolSystem;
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
