#pragma once
// Test data in one statement per table: "INSERT ... VALUES (row), (row)" runs as one INSERT per row, since the
// desktop engine's dialect takes a single row per statement.

#include "vek/db/dbUtil.h"

#include <QString>
#include <QStringList>

inline void ExecValues(const QString &SQL, const QString &Database = QStringLiteral("VekLocal"))
{
    const QString values = QStringLiteral(" VALUES ");
    const qsizetype at = SQL.indexOf(values, 0, Qt::CaseInsensitive);
    if (at < 0) {
        dbUtil::ExecSQLOnAlias(SQL, Database);
        return;
    }
    const QString head = SQL.left(at + values.size());
    const QStringList rows = SQL.mid(at + values.size()).split(QStringLiteral("), ("));
    for (qsizetype i = 0; i < rows.size(); ++i)
        dbUtil::ExecSQLOnAlias(head + (i > 0 ? QStringLiteral("(") : QString()) + rows[i] +
                                   (i + 1 < rows.size() ? QStringLiteral(")") : QString()),
                               Database);
}
