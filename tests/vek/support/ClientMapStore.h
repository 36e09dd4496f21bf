#pragma once
// The client's map store made from schema/ in a test's folder, read by the map manager, holding the user map 5
// "Farm" and nothing loaded yet.

#include "lib/ovdata/ovData.h"
#include "lib/ovmapbase/MapManager.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "vek/farmmap/DataEntryMap.h"

inline void MakeClientMapStore(const QString &Dir)
{
    const QString store = Dir + QStringLiteral("/map.db");
    SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), store);
    ovData::ovSession()->AddStandardAlias(PadGlobals::MapStoreDatabase, store);
    TMapManager::SetDatabaseName(PadGlobals::MapStoreDatabase);
    ExecValues(QStringLiteral("INSERT INTO Maps (MapID, MapName, MapType) VALUES (5, 'Farm', 0)"),
               PadGlobals::MapStoreDatabase);
    TMapManager::Instance()->Clear();
}
