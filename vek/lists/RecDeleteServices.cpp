/*
 * Forwards the deletion hooks to the cost, year-allocation and client-setting routines, and
 * restores the hook entry to its defaults. The functions keep no state of their own; the shared
 * state is the TServices entry in the registry, which the deletion code reads at each call.
 */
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
#include "vek/base/Registry.h"

namespace RecDeleteServices {

void DefaultUpdateFPYCosts(int PdkID, const QString &Year)
{
    FPYStatsCosts::UpdateFPYCosts(PdkID, Year, FPYStatsCosts::KindRange(3, 22), false);
}

void DefaultRecalcCropStatsCosts(int PdkID, const QString &Year, const QString &CropCode, double Area)
{
    CropStatsCosts::RecalcCropStatsCosts(PdkID, Year, CropCode, Area, FPYStatsCosts::KindRange(3, 22), false);
}

void DefaultRecalcYearAllocForAreaList(TAreaList &Areas, bool UpdateCosts)
{
    PadGlobals::RecalcYearAllocForAreaList(&Areas, UpdateCosts);
}

bool DefaultUseHorticulture()
{
    return ConfigFiler::GetConfigBoolean(3, QStringLiteral("UseHorticulture"), false);
}

bool DefaultUseIAR()
{
    return ConfigFiler::GetConfigBoolean(4, QStringLiteral("UseIAR"), false);
}

void ResetServices()
{
    TServices &services = Registry::Entry<TServices>();
    // Assigning a fresh object also empties hooks without a default, such as
    // CalculateTotalsForPaddockYear. The screen defaults must come afterwards, or this assignment
    // would wipe them.
    services = TServices{};
    if (const auto &screens = Registry::Entry<TScreenDefaults>())
        screens(services);
}

} // namespace RecDeleteServices
