#pragma once
// The tables a data merging cycle moves, listed in TableList with their key and ID columns in FieldList: what the
// merging tests and the log-in's fuzz target both start from.

#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"

#include <QString>
#include <QStringList>

namespace MergingTables {

inline QStringList Tables()
{
    return {QStringLiteral("CropNames"), QStringLiteral("ChemRecs"), QStringLiteral("CropStats"),
            QStringLiteral("Jottings"),  QStringLiteral("GPDDates"), QStringLiteral("Formulae"),
            QStringLiteral("EditDelete")};
}

// Replaces the rows of TableList and FieldList (queries database) by the cycle's tables and columns.
inline void List()
{
    dbUtil::ExecQueriesSQL(QStringLiteral("DELETE FROM TableList"));
    for (const QString &t : Tables())
        dbUtil::ExecQueriesSQL(QStringLiteral("INSERT INTO TableList (TableName) VALUES ('%1')").arg(t));
    dbUtil::ExecQueriesSQL(QStringLiteral("DELETE FROM FieldList"));
    const char *const fields[][5] = {
        {"CropNames", "CropID", "1", "1", ""},          {"ChemRecs", "AutoRecID", "0", "1", ""},
        {"ChemRecs", "JobNo", "1", "0", ""},            {"ChemRecs", "SprayID", "1", "0", ""},
        {"CropStats", "CropID", "1", "0", "CropNames"}, {"CropStats", "AutoRecID", "0", "1", ""},
        {"Jottings", "JotID", "0", "1", ""},            {"GPDDates", "TheDate", "0", "1", ""},
    };
    for (const auto &f : fields)
        dbUtil::ExecQueriesSQL(QStringLiteral("INSERT INTO FieldList (TableName, FieldName, IsID, IsKey, "
                                              "ForeignKeyTable, ForeignKeyField) VALUES ('%1', '%2', %3, %4, '%5', "
                                              "'%6')")
                                   .arg(QLatin1String(f[0]), QLatin1String(f[1]), QLatin1String(f[2]),
                                        QLatin1String(f[3]), QLatin1String(f[4]), QLatin1String(*f[4] ? f[1] : "")));
    dbUtil::ClearTableListCaches();
}

} // namespace MergingTables
