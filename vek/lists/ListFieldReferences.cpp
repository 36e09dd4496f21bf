#include "vek/lists/ListFieldReferences.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"

namespace {

QList<ListFieldReferences::TFieldReference> Read(TovQuery &Query)
{
    QList<ListFieldReferences::TFieldReference> result;
    Query.Open();
    for (Query.First(); !Query.Eof(); Query.Next())
        result.append({Query.FieldByName(QStringLiteral("TableName"))->AsString(),
                       Query.FieldByName(QStringLiteral("FieldName"))->AsString(),
                       Query.FieldByName(QStringLiteral("ForeignKeyTable"))->AsString(),
                       Query.FieldByName(QStringLiteral("ForeignKeyField"))->AsString()});
    Query.Close();
    return result;
}

} // namespace

namespace ListFieldReferences {

QList<TFieldReference> ReferencesTo(const QString &Table, const QString &Field)
{
    ovData::Initialise();
    TovQuery query;
    query.SetDatabaseName(dbUtil::QueriesAlias);
    query.SetSQL(QStringLiteral("SELECT TableName, FieldName, ForeignKeyTable, ForeignKeyField FROM FieldList "
                                "WHERE (ForeignKeyTable = :T) AND (ForeignKeyField = :F) "
                                "ORDER BY TableName, FieldName"));
    query.ParamByName(QStringLiteral("T")).SetAsString(Table);
    query.ParamByName(QStringLiteral("F")).SetAsString(Field);
    return Read(query);
}

QList<TFieldReference> AllReferences()
{
    ovData::Initialise();
    TovQuery query;
    query.SetDatabaseName(dbUtil::QueriesAlias);
    query.SetSQL(QStringLiteral("SELECT TableName, FieldName, ForeignKeyTable, ForeignKeyField FROM FieldList "
                                "WHERE (ForeignKeyTable <> '') ORDER BY TableName, FieldName, ForeignKeyTable"));
    return Read(query);
}

} // namespace ListFieldReferences
