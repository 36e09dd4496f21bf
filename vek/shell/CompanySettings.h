#pragma once
// Behaviour of a few client firms: which firm the business is (from the name of client 1 or set by hand in the
// About box), the livestock consignment terms and livestock features that follow from it, and the chemical
// database filter for the data provider of agricultural chemicals.
//
// The firm switches share their store with the configuration file reader (Version::CompanyFlags), which clears
// them when it reads the configuration. The livestock features live in the main window's module switches
// (BrowseSupport::ModuleSwitches).

#include "lib/kestrabase/Kestrabase.h"
#include "vek/clients/SwitchOptions.h"

#include <QString>

#include <functional>

enum TSetCompanySettingsOption { scsoOverride = 0, scsoNoConfigFilerLookups = 1 };
using TSetCompanySettingsOptions = TOptionSet<TSetCompanySettingsOption>;

namespace CompanySettings {

enum TCompanySwitch { csQuvo, csOrbanvale, csQexaril, csPemberlo, csWendmoor, csVantrelGroup, csTolvane };
bool CompanySwitch(TCompanySwitch Switch);
void SetCompanySwitch(TCompanySwitch Switch, bool Value);
inline bool IsQuvo() { return CompanySwitch(csQuvo); }
inline bool IsOrbanvale() { return CompanySwitch(csOrbanvale); }
inline bool IsQexaril() { return CompanySwitch(csQexaril); }
inline bool IsPemberlo() { return CompanySwitch(csPemberlo); }
inline bool IsWendmoor() { return CompanySwitch(csWendmoor); }
inline bool IsVantrelGroup() { return CompanySwitch(csVantrelGroup); }
inline bool IsTolvane() { return CompanySwitch(csTolvane); }
bool UseProjects();
void SetUseProjects(bool Value);

// Livestock features are on and the pasture web service program is installed on the machine.
bool DusqualenInstalled();

// The livestock consignment terms (global settings, read at a client switch).
struct TLivestockTerms {
    QString LSLongSAN = QStringLiteral("Stock Advice Notice");
    QString LSShortSAN = QStringLiteral("SAN");
    QString LSSANPrefix = QStringLiteral("VUR");
    QString LSCCRegNo;
    int LSSANStart = 1;
};
TLivestockTerms &LivestockTerms();

// The filter handed to the chemical database dialog.
struct TKestrabaseFilter {
    TOptionSet<TKestrabaseCompanyCode> CompanyCodes;
    TOptionSet<TKestrabaseIndustryType> IndustryTypes{cditAny};
    TOptionSet<TKestrabaseChemType> ChemTypes{cdctAny};
    bool Filtered = false;
};
TKestrabaseFilter &KestrabaseFilter();

// The company code last chosen in the chemical database dialog (0 when its filter was empty); the chemical
// database installs its own, until then 0.
void SetLastSelectedCompanyCodeSource(std::function<int()> Source);

// Every firm switch (also Marrick and Brackenwold, which the configuration file clears alike) and UseProjects off.
void ClearCompanySwitches();
// "None", else the names of the options present joined by ", ".
QString SetCompanySettingsOptionsText(TSetCompanySettingsOptions Options);
// Derives the name-based switches from client 1's name and loads the terms and livestock features. Failures go
// to the error trap; the switches set before a failure keep their values.
void SetCompanySettings(TSetCompanySettingsOptions Options);
void InitKestrabaseCompanyCodes();
void UpdateKestrabaseCompanyCode();
// Connects SetCompanySettings to the database start-up's "Company Specific" stage.
void RegisterCompanySettingsHandler();
// Puts the terms, the filter and the code source back to their start values (tests, a restart of the start-up).
void ResetCompanySettingsState();

} // namespace CompanySettings
