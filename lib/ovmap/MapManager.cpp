/*
 * Keeps map objects and maps in memory by ID, along with the process-wide client ID and database
 * aliases. Objects and maps are separate tables: deleting an object touches no TMap, and Clear
 * empties both. The two exception handlers share one routine that shows the error and then aborts,
 * so neither returns to its caller.
 */
#include "lib/ovmap/MapManager.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapGlobal.h"
#include "platform/rtl/SysUtils.h"

#include <memory>

namespace {
int g_mapClientID = 0;
QString g_dataDatabaseName = QStringLiteral("MappingDataLocal");

bool g_mapDatabaseNameSet = false;

[[noreturn]] void ShowAndAbort(const QString &Kind, std::exception_ptr E, const QString &Routine)
{
    // An abort raised inside the guarded work stays silent.
    if (AppHooks::IsAbort(E))
        std::rethrow_exception(E);
    const QString text = Kind + QStringLiteral(" \"") + AppHooks::ExceptionMessage(E) +
                         QStringLiteral("\" while in function \"") + Routine + QLatin1Char('"');
    // The message is shown here, and the EAbort that follows unwinds the caller without a second
    // one, as aborts are passed on silently above.
    AppHooks::HandleException(std::make_exception_ptr(Exception(text)));
    throw EAbort();
}
} // namespace

QString TMapManager::DatabaseName()
{
    // The default alias holds until SetDatabaseName is first called; a value put straight into
    // gMapDatabaseName does not count.
    return g_mapDatabaseNameSet ? gMapDatabaseName : QStringLiteral("MappingLocal");
}

void TMapManager::SetDatabaseName(const QString &Name)
{
    gMapDatabaseName = Name;
    g_mapDatabaseNameSet = true;
}

QString TMapManager::DataDatabaseName()
{
    return g_dataDatabaseName;
}

void TMapManager::SetDataDatabaseName(const QString &Name)
{
    g_dataDatabaseName = Name;
}

void TMapManager::HandleDBException(std::exception_ptr E, TDataSet *, const QString &Routine)
{
    ShowAndAbort(QStringLiteral("Database error"), E, Routine);
}

void TMapManager::HandleException(std::exception_ptr E, const QString &Routine)
{
    ShowAndAbort(QStringLiteral("Unexpected error"), E, Routine);
}

int TMapManager::ClientID()
{
    return g_mapClientID;
}

void TMapManager::SetClientID(int ClientID)
{
    g_mapClientID = ClientID;
}

TMapManager *TMapManager::Instance()
{
    static TMapManager manager;
    return &manager;
}

const TMapObject *TMapManager::FindObjectID(int ID) const
{
    const auto found = FObjects.find(ID);
    return found == FObjects.end() ? nullptr : &found->second;
}

int TMapManager::NextMapID()
{
    // Never one of the objects' own IDs.
    while (FObjects.count(FNextMapID))
        ++FNextMapID;
    return FNextMapID++;
}

bool TMapManager::DeleteObject(int ID)
{
    if (!FObjects.erase(ID))
        return false;
    for (auto it = FObjects.begin(); it != FObjects.end();)
        it = it->second.ParentID == ID ? FObjects.erase(it) : std::next(it);
    return true;
}

void TMapManager::AddObject(const TMapObject &Object)
{
    FObjects[Object.ID] = Object;
}

TMap *TMapManager::LoadMapID(int MapID)
{
    if (MapID <= 0)
        return nullptr;
    // operator[] makes an empty slot for an unknown ID, and the reference lets the new map be
    // stored in it. Later calls return the same map until Clear.
    std::unique_ptr<TMap> &map = FMaps[MapID];
    if (!map)
        map = std::make_unique<TMap>(MapID);
    return map.get();
}

bool TMapManager::GetModified() const
{
    for (const auto &map : FMaps)
        if (map.second->Modified())
            return true;
    return false;
}

void TMapManager::Clear()
{
    // Destroys the maps, so pointers from LoadMapID and FindObjectID are invalid afterwards.
    // Client ID and aliases stay.
    FMaps.clear();
    FObjects.clear();
    FNextMapID = 1;
}
