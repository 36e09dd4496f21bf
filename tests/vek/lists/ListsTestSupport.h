#pragma once
// Seed rows of the query-definition database, loaded into the fixture's copy as the program folder gets them.

#include "lib/ovdata/ovData.h"
#include "lib/ovxml/ovXMLDB.h"
#include "platform/rtl/Classes.h"
#include "tests/support/TestSupport.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"

#include <QString>
#include <QStringList>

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
    ovXMLDB::XMLtoDB(TestSupport::SourcePath(QStringLiteral("resources/templates/VEKQueries.xml")), database.DatabaseName(),
                     &tables, {}, {}, dbOlvenmar, {}, {});
    database.Close();
}

// The table register of the seed, through which the all-tables operations find the client tables.
inline void RegisterClientTables()
{
    LoadQueriesSeed(QStringLiteral("TableList"));
    dbUtil::ClearTableListCaches();
}

// Every row of the statement as the text of its values ("<null>" for NULL) joined by "|", sorted: tables compared
// row by row.
inline QStringList RowsOf(const QString &SQL, const QString &Database = QStringLiteral("VekLocal"))
{
    TovQuery q;
    q.SetDatabaseName(Database);
    q.SetSQL(SQL);
    q.Open();
    QStringList rows;
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList values;
        for (int i = 0; i < q.FieldCount(); ++i)
            values << (q.Field(i)->IsNull() ? QStringLiteral("<null>") : q.Field(i)->AsString());
        rows << values.join(QLatin1Char('|'));
    }
    rows.sort();
    return rows;
}

} // namespace ListsTestSupport
