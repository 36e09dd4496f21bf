#pragma once
// Behaviour of a few client firms: which firm the business is (from the name of client 1 or set by hand in the
// About box), the livestock consignment terms and livestock features that follow from it, and the chemical
// database filter for the data provider of agricultural chemicals.
//
// The firm switches share their store with the configuration file reader (Version::CompanyFlags), which clears
// them when it reads the configuration. The livestock features live in the main window's module switches
// (BrowseSupport::ModuleSwitches). The values the other units read are in vek/db/Settings.h.

#include "vek/db/Settings.h"

#include <QString>

enum TSetCompanySettingsOption { scsoOverride = 0, scsoNoConfigFilerLookups = 1 };
using TSetCompanySettingsOptions = TOptionSet<TSetCompanySettingsOption>;

namespace CompanySettings {

// "None", else the names of the options present joined by ", ".
QString SetCompanySettingsOptionsText(TSetCompanySettingsOptions Options);
// Derives the name-based switches from client 1's name and loads the terms and livestock features. Failures go
// to the error trap; the switches set before a failure keep their values.
void SetCompanySettings(TSetCompanySettingsOptions Options);
// Connects SetCompanySettings to the database start-up's "Company Specific" stage and to every client switch.
void RegisterCompanySettingsHandler();

} // namespace CompanySettings
