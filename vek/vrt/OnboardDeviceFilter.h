#pragma once
// The onboard-device filter: an outside component reached only through named string settings ("CmdArgs",
// "OVGOpenTb", "OVGMoveNext", ...). One global filter is made on first use by the installed factory; without one
// the stand-in raises "The onboard device filter is not available on this system." through the normal error path.
// Tests install a fake.

#include <QString>

#include <functional>
#include <memory>

class TOnboardDeviceFilter {
public:
    virtual ~TOnboardDeviceFilter() = default;
    virtual QString GetSetting(const QString &Name) = 0;
    virtual void SetSetting(const QString &Name, const QString &Value) = 0;
};

namespace OnboardDeviceFilter {

using TFactory = std::function<std::unique_ptr<TOnboardDeviceFilter>()>;
// The maker of the global filter; an empty factory puts the stand-in back. Frees the filter made before.
void SetFactory(TFactory Factory);

// Makes the global filter on first use and gives it "ClientID" (the open client) and "ColorScheme".
void InitialiseOnboardDeviceFilter();
// The global filter (made on first use); the stand-in raises on every setting.
TOnboardDeviceFilter &Filter();
void FreeOnboardDeviceFilter();

QString GetOnboardDeviceFilterSetting(const QString &Name);
void SetOnboardDeviceFilterSetting(const QString &Name, const QString &Value);

} // namespace OnboardDeviceFilter
