#pragma once
// Seed rows of the query-definition database, loaded into the fixture's copy as the program folder gets them, and
// the table register that a full installation holds.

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

// Every table of the client database in TableList, as the installation registers them.
inline void RegisterClientTables()
{
    TStringList names;
    ovData::ovSession()->GetTableNames(QStringLiteral("VekLocal"), QStringLiteral("*"), false, false, names);
    for (int i = 0; i < names.Count(); ++i)
        dbUtil::ExecQueriesSQL(QStringLiteral("INSERT INTO TableList (TableName) VALUES ('%1')").arg(names[i]));
    dbUtil::ClearTableListCaches();
}

} // namespace ListsTestSupport
