#pragma once
// The rows of tables as texts (table, then each column's text, joined by "|"), in the order of their first column:
// what the fuzz targets compare to show that a refused or failed reading left a database as it was.

#include "lib/ovdata/ovData.h"

#include <QString>
#include <QStringList>

namespace FuzzRows {

inline QStringList Rows(const QString &Database, const QStringList &Tables)
{
    QStringList all;
    for (const QString &t : Tables) {
        TovQuery q;
        q.SetDatabaseName(Database);
        q.SetSQL(QStringLiteral("SELECT * FROM [%1] ORDER BY 1").arg(t));
        q.Open();
        for (; !q.Eof(); q.Next()) {
            QStringList row{t};
            for (TField *f : q.Fields())
                row << f->AsString();
            all << row.join(QLatin1Char('|'));
        }
    }
    return all;
}

} // namespace FuzzRows
