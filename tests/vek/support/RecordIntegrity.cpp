/*
 * Gathers leftover rows as text by asking the database two kinds of question. For a child table,
 * one query tests each key against the record tables that have a matching key column; for a table
 * with paddocks, one query tests PdkID against PdkStats. DanglingRows names the tables and keys
 * and joins the answers, and a column probe keeps the SQL from naming a column that a record table
 * lacks.
 */
#include "tests/vek/support/RecordIntegrity.h"

#include "tests/vek/support/QueryRows.h"
#include "vek/records/PadGlobals.h"
#include "vek/db/RecsIDs.h"

namespace RecordIntegrity {

namespace {

bool HasField(const QString &Table, const QString &Field)
{
    // The condition is never true, so no row is fetched, yet the result still carries the table's
    // columns.
    const std::unique_ptr<TovQuery> probe =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM [%1] WHERE 1 = 0").arg(Table), dbUtil::ooReRaise);
    return probe->FindField(Field) != nullptr;
}

QStringList RecordTables()
{
    QStringList tables = PadGlobals::CroppingRecordTables();
    // Names are compared without case, as SQLite does with table names, so a table in both lists
    // is not searched twice.
    for (const QString &test : dbRecs::GetTestRecsTableList())
        if (!tables.contains(test, Qt::CaseInsensitive))
            tables << test;
    return tables;
}

// Child rows whose key (not NULL, not 0) no record holds in any of the parent columns.
QStringList Orphans(const QString &Child, const QString &Key, const QStringList &ParentColumns)
{
    QStringList held;
    // A key is an orphan only when every clause holds, so they are joined with AND: a LabrRecs row
    // with WorkRecsKey 7 is not reported if 7 stands in WorkRecsKey or ContractRecsKey of just one
    // record table.
    for (const QString &table : RecordTables())
        for (const QString &column : ParentColumns)
            if (HasField(table, column))
                held << QStringLiteral("NOT EXISTS (SELECT 1 FROM [%1] r WHERE r.[%2] = c.[%3])")
                            .arg(table, column, Key);
    QStringList found;
    for (const QString &value :
         QueryRows(QStringLiteral("SELECT c.[%1] FROM [%2] c WHERE (c.[%1] IS NOT NULL) AND (c.[%1] <> 0) AND ")
                       .arg(Key, Child) +
                   held.join(QStringLiteral(" AND "))))
        found << QStringLiteral("%1 %2 %3").arg(Child, Key, value);
    return found;
}

QStringList OfGonePaddocks(const QString &Table)
{
    QStringList found;
    // A PdkID that is NULL, 0 or negative fails the first condition and is not reported.
    for (const QString &value :
         QueryRows(QStringLiteral("SELECT t.PdkID FROM [%1] t WHERE (t.PdkID > 0) AND NOT EXISTS (SELECT 1 FROM "
                                  "PdkStats p WHERE p.PdkID = t.PdkID)")
                       .arg(Table)))
        found << QStringLiteral("%1 PdkID %2").arg(Table, value);
    return found;
}

} // namespace

QStringList DanglingRows()
{
    QStringList found;
    found << Orphans(QStringLiteral("ChemRecsTgt"), QStringLiteral("ChemRecsKey"), {QStringLiteral("ChemRecsKey")});
    for (const char *child : {"ChemRecsSpray", "ChemRecsWeather"})
        found << Orphans(QLatin1String(child), QStringLiteral("SprayID"), {QStringLiteral("SprayID")});
    found << Orphans(QStringLiteral("ChemRecsBatch"), QStringLiteral("BatchID"), {QStringLiteral("BatchID")});
    for (const char *child : {"HarvRecsMon", "CottRecs"})
        found << Orphans(QLatin1String(child), QStringLiteral("HarvRecsKey"), {QStringLiteral("HarvRecsKey")});
    found << Orphans(QStringLiteral("LabrRecs"), QStringLiteral("WorkRecsKey"),
                     {QStringLiteral("WorkRecsKey"), QStringLiteral("ContractRecsKey")});
    found << Orphans(QStringLiteral("YearAlloc"), QStringLiteral("YearPCID"), {QStringLiteral("YearPCID")});
    for (const char *summary : {"FPYStats", "fpystats_Budget", "CropStats", "CropStats_Budget"})
        found << OfGonePaddocks(QLatin1String(summary));
    for (const QString &table : RecordTables())
        if (HasField(table, QStringLiteral("PdkID")))
            found << OfGonePaddocks(table);
    return found;
}

} // namespace RecordIntegrity
