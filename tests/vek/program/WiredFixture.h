#pragma once
// The program's databases made from schema/ with the program's own wiring (StartupServices::Connect()) in place, and
// the client's map store: the user map 5 "Farm" in a store of the test's folder, opened and closed by path so that
// a child process can work on a fresh copy of it.

#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/StartupServices.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovmapbase/MapManager.h"
#include "lib/ovmapbase/dbMapUtil.h"
#include "platform/db/DBTables.h"
#include "vek/base/Registry.h"
#include "vek/clients/Validation.h"
#include "vek/farmmap/DataEntryMap.h"

#include <QFileInfo>

namespace WiredStore {

inline void OpenStore(const QString &Path)
{
    if (!ovData::ovSession()->IsAlias(PadGlobals::MapStoreDatabase))
        ovData::ovSession()->AddStandardAlias(PadGlobals::MapStoreDatabase, Path);
    TMapManager::SetDatabaseName(QString());
    TMapManager::SetDatabaseName(PadGlobals::MapStoreDatabase);
    TMapManager::Instance()->Clear();
}

// Every map freed and the file let go by this process's connection.
inline void CloseStore(const QString &Path)
{
    TMapManager::Instance()->Clear();
    TMapManager::SetDatabaseName(QString());
    dbMapUtil::MapClearSQL();
    TSession *session = ovData::ovSession();
    for (int i = session->DatabaseCount() - 1; i >= 0; --i)
        if (TDatabase *db = session->Databases(i);
            db->Connected() && QFileInfo(db->FilePath()).canonicalFilePath() == QFileInfo(Path).canonicalFilePath())
            db->Close();
    session->DeleteAlias(PadGlobals::MapStoreDatabase);
}

// A new store from the schema holding the user map 5 "Farm", its point tables filled as the client's validation
// fills them; open.
inline void MakeStore(const QString &Path)
{
    SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), Path);
    ovData::ovSession()->AddStandardAlias(PadGlobals::MapStoreDatabase, Path);
    Registry::Entry<MultiClient::TValidationScreens>().FillPointTables(PadGlobals::MapStoreDatabase);
    OpenStore(Path);
    ExecValues(QStringLiteral("INSERT INTO Maps (MapID, MapName, MapType) VALUES (5, 'Farm', 0)"),
               PadGlobals::MapStoreDatabase);
}

} // namespace WiredStore

class TWiredFixture : public TVekDataFixture {
protected:
    void SetUp() override
    {
        StartupServices::Connect();
        TVekDataFixture::SetUp();
    }
};
