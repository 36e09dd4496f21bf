/*
 * Keeps the run-wide settings values in function-local statics that are made on first use and
 * handed out by reference, so a change made through one reference is seen by every caller. The
 * firm switches and the projects flag are not stored here but passed on to Version and AppContext.
 * The chemical database filter is first built from the stored company code; after a choice in the
 * dialog, UpdateKestrabaseCompanyCode() stores the new code and rebuilds the set.
 */
#include "vek/db/Settings.h"

#include "lib/ovdata/ConfigFiler.h"
#include "vek/db/Context.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalSystem.h"
#include "vek/db/Terminology.h"
#include "vek/db/Version.h"
#include "vek/base/Registry.h"

namespace ProgramOptions {

TProgramFlags &Flags()
{
    static TProgramFlags flags;
    return flags;
}

TOptionInputs &LastInputs()
{
    static TOptionInputs inputs;
    return inputs;
}

QString PerennialTerm()
{
    const QString word = Flags().PerennialCropWord;
    return word.isEmpty() ? QStringLiteral("Perennial Crop") : word;
}

} // namespace ProgramOptions

namespace CompanySettings {
namespace {

const QString kCompanyCodeKey = QStringLiteral("Kestrabase_CompanyCode");

// Indexed by TCompanySwitch, so the order must follow that enum: csPemberlo is 3 and picks
// "pemberlo".
const char *const kSwitchNames[] = {"quvo", "orbanvale", "qexaril", "pemberlo", "wendmoor", "vantrel group", "tolvane"};


bool ViticultureOnlyDataset()
{
    return Global::VitOnly();
}

} // namespace

bool CompanySwitch(TCompanySwitch Switch)
{
    return Version::CompanyFlag(kSwitchNames[Switch]);
}

void SetCompanySwitch(TCompanySwitch Switch, bool Value)
{
    Version::SetCompanyFlag(kSwitchNames[Switch], Value);
}

bool UseProjects()
{
    return AppContext::Current.Settings.UseProjects;
}

void SetUseProjects(bool Value)
{
    AppContext::Current.Settings.UseProjects = Value;
}

bool DusqualenInstalled()
{
    // The registry is read only when the livestock flag is on.
    return Version::Flags().UseLivestock &&
           Global::RegistryValueExists(HKEY_LOCAL_MACHINE, QStringLiteral("\\Software\\Olvenmar\\Dusqualen"),
                                       QStringLiteral("Path"));
}

TLivestockTerms &LivestockTerms()
{
    static TLivestockTerms terms;
    return terms;
}

TKestrabaseFilter &KestrabaseFilter()
{
    static TKestrabaseFilter filter;
    return filter;
}

void ClearCompanySwitches()
{
    Version::ResetCompanySettings();
    AppContext::Current.Settings.UseProjects = false;
}


void InitKestrabaseCompanyCodes()
{
    TKestrabaseFilter &f = KestrabaseFilter();
    f.Filtered = false;
    if (ViticultureOnlyDataset()) {
        f.CompanyCodes = TOptionSet<TKestrabaseCompanyCode>::FromBits(0);
        const int code = ConfigFiler::GetConfigInteger(1, kCompanyCodeKey, 1);
        // The range is tested before the cast; a stored number outside it adds nothing, which
        // leaves cdccMerado alone in the set.
        if (code >= 0 && code <= cdccInfoPest)
            f.CompanyCodes.Include(TKestrabaseCompanyCode(code));
        f.CompanyCodes.Include(cdccMerado);
    } else {
        f.CompanyCodes = {cdccInfoPest};
    }
    f.IndustryTypes = {cditAny};
    f.ChemTypes = {cdctAny};
    f.Filtered = false;
}

void UpdateKestrabaseCompanyCode()
{
    TKestrabaseFilter &f = KestrabaseFilter();
    // With no source installed the code is cdccAny, so nothing is stored below.
    const int code = Registry::Entry<TLastSelectedCompanyCodeSource>()
                         ? Registry::Entry<TLastSelectedCompanyCodeSource>()()
                         : int(cdccAny);
    if (code == cdccMerado || code == cdccInfoPest) {
        ConfigFiler::SetConfigInteger(1, kCompanyCodeKey, code);
        f.CompanyCodes = {TKestrabaseCompanyCode(code)};
    }
    // A viticulture dataset keeps cdccMerado beside the choice: cdccInfoPest gives both. Elsewhere
    // the set is cdccInfoPest whatever was chosen.
    if (ViticultureOnlyDataset())
        f.CompanyCodes.Include(cdccMerado);
    else
        f.CompanyCodes = {cdccInfoPest};
}


// The option flags, the last inputs and the firm switches keep their values.
void ResetCompanySettingsState()
{
    LivestockTerms() = TLivestockTerms();
    KestrabaseFilter() = TKestrabaseFilter();
    Registry::Entry<TLastSelectedCompanyCodeSource>() = nullptr;
    AppContext::Current.Settings.UseProjects = false;
}

} // namespace CompanySettings
