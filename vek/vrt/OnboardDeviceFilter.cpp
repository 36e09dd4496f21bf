#include "vek/vrt/OnboardDeviceFilter.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/Context.h"

namespace OnboardDeviceFilter {

namespace {

// Stands in where the program has no device filter: every setting reports so instead of answering empty.
class TUnavailableFilter : public TOnboardDeviceFilter {
public:
    QString GetSetting(const QString &) override { Unavailable(); }
    void SetSetting(const QString &, const QString &) override { Unavailable(); }

private:
    [[noreturn]] static void Unavailable()
    {
        throw Exception(QStringLiteral("The onboard device filter is not available on this system."));
    }
};

TFactory &Factory()
{
    static TFactory factory;
    return factory;
}

std::unique_ptr<TOnboardDeviceFilter> &Global()
{
    static std::unique_ptr<TOnboardDeviceFilter> filter;
    return filter;
}

} // namespace

void SetFactory(TFactory Maker)
{
    FreeOnboardDeviceFilter();
    Factory() = std::move(Maker);
}

TOnboardDeviceFilter &Filter()
{
    std::unique_ptr<TOnboardDeviceFilter> &filter = Global();
    if (!filter) {
        if (Factory())
            filter = Factory()();
        if (!filter)
            filter = std::make_unique<TUnavailableFilter>();
    }
    return *filter;
}

void InitialiseOnboardDeviceFilter()
{
    const bool made = Global() != nullptr;
    TOnboardDeviceFilter &filter = Filter();
    if (made)
        return;
    filter.SetSetting(QStringLiteral("ClientID"), QString::number(AppContext::CurrentClientID));
    filter.SetSetting(QStringLiteral("ColorScheme"),
                      ConfigFiler::GetConfigString(5, QStringLiteral("ColourScheme"), QStringLiteral("Default")));
}

void FreeOnboardDeviceFilter()
{
    Global().reset();
}

QString GetOnboardDeviceFilterSetting(const QString &Name)
{
    return Filter().GetSetting(Name);
}

void SetOnboardDeviceFilterSetting(const QString &Name, const QString &Value)
{
    Filter().SetSetting(Name, Value);
}

} // namespace OnboardDeviceFilter
