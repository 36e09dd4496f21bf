/*
 * Builds each query as finished text from a fixed SELECT whose string dbUtil::InsertSQLWhere then
 * edits in place. The values are written into the text, so the caller has no parameters to bind.
 */
#include "vek/reports/CropReportHooks.h"

#include "vek/db/dbUtil.h"

namespace CropReportHooks {

QString CropSummarySQL(const QString &Season, int ClientID)
{
    QString sql = QStringLiteral(
        "SELECT CropStats.ClientID, CropStats.Year, PaddockList.Farm, CropNames.CropName, CropVarieties.Variety, "
        "CropStats.Area, PaddockList.Pdk FROM PaddockList INNER JOIN (CropVarieties INNER JOIN (CropStats INNER JOIN "
        "CropNames ON CropStats.CropId = CropNames.CropID) ON CropVarieties.VarietyID = CropStats.VarietyId) ON "
        "PaddockList.PdkID = CropStats.PdkID ORDER BY PaddockList.Farm, CropNames.CropName, PaddockList.Pdk");
    // The year is compared as quoted text, the client as a bare number. The base text already ends
    // in ORDER BY, so a condition simply appended would be misplaced.
    dbUtil::InsertSQLWhere(sql, QStringLiteral("(CropStats.Year = ") + dbUtil::Quote(Season) +
                                    QStringLiteral(") AND (CropStats.ClientID = ") + QString::number(ClientID) +
                                    QStringLiteral(")"));
    return sql;
}

QString ConsumedSQL(int ClientID)
{
    QString sql = QStringLiteral("SELECT ConsumablesTotal.* FROM ConsumablesTotal ORDER BY ConsumablesTotal.SortOrder, "
                                 "ConsumablesTotal.Consumable, ConsumablesTotal.[Year]");
    dbUtil::InsertSQLWhere(sql, QStringLiteral("ConsumablesTotal.ClientID = ") + QString::number(ClientID));
    // PABRID 0 keeps to the actual records; rows under other values would otherwise be listed too.
    dbUtil::InsertSQLWhere(sql, QStringLiteral("ConsumablesTotal.PABRID = 0"));
    return sql;
}

} // namespace CropReportHooks
