#pragma once
// The settings store on the fixture's databases, as the start-up points it: per-user-and-client and per-client
// settings in the client database, per-user and global ones in the client register.

#include "vek/db/dbUtil.h"

#include "lib/ovdata/ConfigFiler.h"

namespace SettingsStoreFixture {

inline void Use()
{
    ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
    ConfigFiler::SetConfigUserName(QStringLiteral("tester"), true);
    for (int location : {1, 3})
        ConfigFiler::SetConfigDatabase(location, QStringLiteral("VekLocal"));
    for (int location : {2, 4})
        ConfigFiler::SetConfigDatabase(location, QStringLiteral("VEKCBLocal"));
}

// The register's row of the main dataset, as every installation has it.
inline void AddMainDataset()
{
    dbUtil::ExecClientsAndBudgetsSQL(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName, ChildMDB, ChildType) "
                                                    "VALUES (1, 'Main Dataset', 'VEK.MDB', 'CLIENT')"));
}

inline void Release()
{
    ConfigFiler::FinaliseConfigFiler();
    ConfigFiler::SetConfigUserName(QString(), false);
}

} // namespace SettingsStoreFixture
