#pragma once
// The data-entry map's store of the entry benchmarks: a map database made from schema/ in a folder kept for the
// run, under the alias the data-entry map opens, with the farm map, so the wizard and the job editor find it as
// in the program.

#include "lib/ovdata/ovData.h"
#include "lib/ovmapbase/MapManager.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "vek/farmmap/DataEntryMap.h"

#include <QDir>
#include <QTemporaryDir>

inline void MakeBenchMapStore()
{
    static QTemporaryDir folder;
    const QString store = QDir(folder.path()).filePath(QStringLiteral("map.db"));
    SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), store);
    ovData::ovSession()->AddStandardAlias(PadGlobals::MapStoreDatabase, store);
    ExecValues(QStringLiteral("INSERT INTO Maps (MapID, MapName, MapType) VALUES (5, 'Farm', 0)"),
               PadGlobals::MapStoreDatabase);
    TMapManager::Instance()->Clear();
}
