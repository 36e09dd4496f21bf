#include "vek/farmmap/FarmMap.h"

#include "platform/rtl/SysUtils.h"
#include "vek/base/Registry.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/ClientSwitch.h"
#include "vek/clients/Validation.h"
#include "vek/db/dbUtil.h"

#include <QString>

namespace FarmMap {

bool AskSaveMapChanges()
{
    TMapManager *m = TMapManager::Instance();
    if (!m->GetModified())
        return true;
    switch (VekMessage::AskYesNoCancel(QStringLiteral("Farm Map"), QStringLiteral("Confirmation"),
                                       QStringLiteral("Save changes to Map?"), VekMessage::mkQuestion,
                                       VekMessage::taCenter)) {
    case VekMessage::mrYes:
        m->SaveMapsToFile();
        return true;
    case VekMessage::mrNo:
        // Dropped: the maps are read again from the store, and an open window shows them as stored.
        ReloadMapsFromStore();
        return true;
    default:
        return false;
    }
}

void ReloadMapsFromStore()
{
    dbUtil::DebugLog(QStringLiteral("FarmMap.ReloadMapsFromStore()"), QStringLiteral("Maps read again"));
    TMapManager::Instance()->ReloadFromStore();
    if (const auto &reload = Registry::Entry<TFarmMapWindowHooks>().Reload)
        reload();
}

void CloseFarmMapView(bool ClearPanel)
{
    dbUtil::DebugLog(QStringLiteral("FarmMap.CloseFarmMapView()"),
                     ClearPanel ? QStringLiteral("Closing (panel cleared)") : QStringLiteral("Closing"));
    if (!AskSaveMapChanges())
        Abort();
    if (const auto &close = Registry::Entry<TFarmMapWindowHooks>().Close)
        close(ClearPanel);
}

void PrepareVEKMapping()
{
    dbUtil::DebugLog(QStringLiteral("FarmMap.PrepareVEKMapping()"),
                     QStringLiteral("Map store of client %1").arg(TMapManager::ClientID()));
    // The map manager reads the client's map database and the client's data for the map's farm and paddock names.
    if (TMapManager::DatabaseName().isEmpty())
        TMapManager::SetDatabaseName(QStringLiteral("MappingLocal"));
    if (TMapManager::DataDatabaseName().isEmpty())
        TMapManager::SetDataDatabaseName(QStringLiteral("MappingDataLocal"));
}

void UnPrepareVEKMapping()
{
    dbUtil::DebugLog(QStringLiteral("FarmMap.UnPrepareVEKMapping()"),
                     QStringLiteral("Map store of client %1").arg(TMapManager::ClientID()));
    dbUtil::CloseDatabase(QStringLiteral("MappingLocal"));
    dbUtil::CloseDatabase(QStringLiteral("MappingDataLocal"));
}

void Register()
{
    MultiClient::TSwitchScreens &the = Registry::Entry<MultiClient::TSwitchScreens>();
    the.CloseFarmMapView = &CloseFarmMapView;
    the.PrepareVEKMapping = &PrepareVEKMapping;
    the.UnPrepareVEKMapping = &UnPrepareVEKMapping;
    the.MapClientID = &TMapManager::ClientID;
    the.SetMapClientID = &TMapManager::SetClientID;
    Registry::Entry<MultiClient::TValidationScreens>().FillPointTables = &MapStore::FillPointTables;
}

} // namespace FarmMap
