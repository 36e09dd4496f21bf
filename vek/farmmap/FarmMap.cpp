#include "vek/farmmap/FarmMap.h"

#include "platform/rtl/SysUtils.h"
#include "vek/base/Registry.h"
#include "vek/clients/ClientSwitch.h"
#include "vek/clients/Validation.h"
#include "vek/db/dbUtil.h"

#include <QString>

namespace FarmMap {

bool AskSaveMapChanges()
{
    return true;
}

void CloseFarmMapView(bool ClearPanel)
{
    dbUtil::DebugLog(QStringLiteral("FarmMap.CloseFarmMapView()"),
                     ClearPanel ? QStringLiteral("No map view open (panel cleared)") : QStringLiteral("No map view open"));
    if (!AskSaveMapChanges())
        Abort();
}

void PrepareVEKMapping()
{
    dbUtil::DebugLog(QStringLiteral("FarmMap.PrepareVEKMapping()"),
                     QStringLiteral("Map store of client %1").arg(TMapManager::ClientID()));
}

void Register()
{
    MultiClient::TSwitchScreens &the = Registry::Entry<MultiClient::TSwitchScreens>();
    the.CloseFarmMapView = &CloseFarmMapView;
    the.PrepareVEKMapping = &PrepareVEKMapping;
    the.MapClientID = &TMapManager::ClientID;
    the.SetMapClientID = &TMapManager::SetClientID;
    Registry::Entry<MultiClient::TValidationScreens>().FillPointTables = &MapStore::FillPointTables;
}

} // namespace FarmMap
