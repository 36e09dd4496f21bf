#include "vek/lists/RecDeleteServices.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalText.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/CropStatsCosts.h"
#include "vek/records/FPYStatsCosts.h"
#include "vek/records/YearAlloc.h"
#include "vek/records/PABR.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"

namespace RecDeleteServices {

namespace {

std::function<void(TServices &)> &ScreenDefaults()
{
    static std::function<void(TServices &)> install;
    return install;
}

TServices Defaults()
{
    TServices s;
    s.UpdateFPYCosts = [](int PdkID, const QString &Year) {
        FPYStatsCosts::UpdateFPYCosts(PdkID, Year, FPYStatsCosts::KindRange(3, 22), false);
    };
    s.RecalcCropStatsCosts = [](int PdkID, const QString &Year, const QString &CropCode, double Area) {
        CropStatsCosts::RecalcCropStatsCosts(PdkID, Year, CropCode, Area, FPYStatsCosts::KindRange(3, 22), false);
    };
    s.RecalcYearAllocForAreaList = [](TAreaList &Areas, bool UpdateCosts) {
        PadGlobals::RecalcYearAllocForAreaList(&Areas, UpdateCosts);
    };
    s.UseHorticulture = [] { return ConfigFiler::GetConfigBoolean(3, QStringLiteral("UseHorticulture"), false); };
    s.UseIAR = [] { return ConfigFiler::GetConfigBoolean(4, QStringLiteral("UseIAR"), false); };
    if (ScreenDefaults())
        ScreenDefaults()(s);
    return s;
}

} // namespace

TServices &Services()
{
    static TServices services = Defaults();
    return services;
}

void ResetServices()
{
    Services() = Defaults();
}

void SetScreenDefaults(std::function<void(TServices &)> Install)
{
    ScreenDefaults() = std::move(Install);
    if (ScreenDefaults())
        ScreenDefaults()(Services());
}

} // namespace RecDeleteServices
