#pragma once
// A client's map store made from the schema under the name the records and the farm map open it by, which the map
// manager then reads.
#include "tests/lib/ovddf/SchemaFixture.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovmapbase/MapManager.h"
#include "vek/farmmap/DataEntryMap.h"

inline void AddMapStore(const QString &File)
{
    SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), File);
    ovData::ovSession()->AddStandardAlias(PadGlobals::MapStoreDatabase, File);
    TMapManager::SetDatabaseName(PadGlobals::MapStoreDatabase);
}
