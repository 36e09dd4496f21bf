#pragma once
// Rows for the backup tests, written with bound values into tables made from schema/.

#include "lib/ovdata/ovData.h"

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

// One INSERT with every value bound: (column, value) pairs; a null QVariant writes NULL.
inline void InsertRow(const QString &Table, std::initializer_list<std::pair<const char *, QVariant>> Values,
                      const QString &Database = QStringLiteral("VekLocal"))
{
    QStringList columns, params;
    for (const auto &[name, value] : Values) {
        columns << QString::fromLatin1(name);
        params << QLatin1Char(':') + QString::fromLatin1(name);
    }
    TovQuery query;
    query.SetDatabaseName(Database);
    query.SetSQL(QStringLiteral("INSERT INTO ") + Table + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
                 QStringLiteral(") VALUES (") + params.join(QStringLiteral(", ")) + QLatin1Char(')'));
    for (const auto &[name, value] : Values)
        query.ParamByName(QString::fromLatin1(name)).SetValue(value);
    query.ExecSQL();
}
