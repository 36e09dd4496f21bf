#pragma once
// The foreign-key metadata of the client schema, kept in FieldList of the query-definition database: one row per
// column that refers to a master list, naming the list's table and key column. A column that refers to one of
// two lists by record kind has a row for each list.

#include <QList>
#include <QString>

namespace ListFieldReferences {

struct TFieldReference {
    QString TableName;
    QString FieldName;
    QString ForeignKeyTable;
    QString ForeignKeyField;
};

// The columns that refer to Table.Field, ordered by table and column. Errors propagate.
QList<TFieldReference> ReferencesTo(const QString &Table, const QString &Field);
// Every row that names a target, ordered by table, column and target. Errors propagate.
QList<TFieldReference> AllReferences();

} // namespace ListFieldReferences
