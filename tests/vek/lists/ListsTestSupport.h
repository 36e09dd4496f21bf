#pragma once
// Seed rows of the query-definition database, loaded into the fixture's copy as the program folder gets them.

#include "lib/ovdata/ovData.h"
#include "lib/ovxml/ovXMLDB.h"
#include "platform/rtl/Classes.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"

#include <QString>

namespace ListsTestSupport {

inline void LoadQueriesSeed(const QString &Table)
{
    ovData::Initialise();
    TovDatabase database;
    database.SetAliasName(QStringLiteral("VEKQueriesLocal"));
    database.SetDatabaseName(QStringLiteral("QueriesSeedForTests"));
    database.SetLoginPrompt(false);
    database.Open();
    TStringList tables;
    tables.Add(Table);
    ovXMLDB::XMLtoDB(QStringLiteral(VEK_SOURCE_DIR "/resources/templates/VEKQueries.xml"), database.DatabaseName(),
                     &tables, {}, {}, dbOlvenmar, {}, {});
    database.Close();
}

// The table register of the seed, through which the all-tables operations find the client tables.
inline void RegisterClientTables()
{
    LoadQueriesSeed(QStringLiteral("TableList"));
    dbUtil::ClearTableListCaches();
}

} // namespace ListsTestSupport
