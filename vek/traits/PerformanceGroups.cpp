/*
 * Copies the performance group records of chosen animals into the work table
 * SA_PerformanceGroupRpt and gives the query that lists them. FillListing clears out the table and
 * fills it in batches, with statements that run on the work database but read the client's file
 * through an IN clause. ListingSQL then reads what FillListing left there.
 */
#include "vek/traits/PerformanceGroups.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/BulkTables.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"

namespace PerformanceGroups {

namespace {

QString ClientFileInClause()
{
    QString file = Global::GetAliasPath(Global::TVekAlias::VEK);
    if (file.isEmpty())
        file = ovData::ovSession()->AliasPath(dbUtil::CurrentDataAlias);
    return QStringLiteral(" IN ") + dbUtil::QuoteSQLString(file);
}

} // namespace

int FillListing(const QList<int> &AnimalIDs, TDateTime From, TDateTime To, bool Between)
{
    try {
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM SA_PerformanceGroupRpt"), {}, dbUtil::CurrentWorkAlias);
    } catch (const std::exception &) {
    }
    // To is ignored unless Between is set. An animal with no record starting then gets no row, as
    // the date test drops the nulls of the LEFT JOIN.
    const QString dates = Between ? QStringLiteral("sap.StartDate BETWEEN %1 AND %2 ").arg(dbUtil::DateToSQL(From), dbUtil::DateToSQL(To))
                                  : QStringLiteral("sap.StartDate = %1 ").arg(dbUtil::DateToSQL(From));
    const QString insert =
        QStringLiteral("INSERT INTO SA_PerformanceGroupRpt (VisualID, StartDate, EndDate, PerformanceGroup) SELECT "
                       "saa.VisualID, sap.StartDate, sap.EndDate, sap.PerformanceGroup FROM [SA_AllAnimals] AS saa LEFT "
                       "JOIN [SA_PerformanceInfo] AS sap ON sap.AnimalID = saa.AnimalID") +
        ClientFileInClause() + QStringLiteral(" WHERE saa.AnimalID IN (%1) AND ") + dates;
    int statements = 0;
    // All batches share one transaction. The count returned is that of the inserts run, not of the
    // rows written, and is 0 for an empty ID list.
    dbUtil::RunInTransaction(dbUtil::WorkDatabaseObject(), [&] {
        for (qsizetype at = 0; at < AnimalIDs.size(); at += BatchSize) {
            QStringList ids;
            for (int id : AnimalIDs.mid(at, BatchSize))
                ids << QString::number(id);
            dbUtil::ExecBoundSQL(insert.arg(ids.join(QLatin1Char(','))), {}, dbUtil::CurrentWorkAlias);
            ++statements;
        }
    });
    return statements;
}

QString ListingSQL()
{
    return QStringLiteral("SELECT VisualID AS [Visual ID], StartDate AS [Start Date], EndDate AS [End Date], "
                          "PerformanceGroup AS [Performance Group] FROM SA_PerformanceGroupRpt ORDER BY VisualID, "
                          "PerformanceGroup");
}

} // namespace PerformanceGroups
