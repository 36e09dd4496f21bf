#pragma once
// The rows of a query as texts, one per row, columns joined by "|" and NULL shown as "-"; on the client database
// or, with Work set, on the work database.

#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"

#include <QStringList>

inline QStringList QueryRows(const QString &SQL, bool Work = false)
{
    std::unique_ptr<TovQuery> q =
        Work ? dbUtil::OpenWorkQueryEx(SQL, dbUtil::ooReRaise) : dbUtil::OpenQuery(SQL, dbUtil::ooReRaise);
    QStringList rows;
    for (q->First(); !q->Eof(); q->Next()) {
        QStringList row;
        for (int i = 0; i < q->Fields().Count(); ++i)
            row << (q->Field(i)->IsNull() ? QStringLiteral("-") : q->Field(i)->AsString());
        rows << row.join(u'|');
    }
    return rows;
}
