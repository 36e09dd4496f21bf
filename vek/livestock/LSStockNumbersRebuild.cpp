/*
 * Replays stock numbers from the earliest pending stock-numbers message, or from the chosen date
 * when none is pending, then clears the messages covered.
 */
#include "vek/livestock/LSStockNumbers.h"

#include "vek/db/dbUtil.h"
#include "vek/livestock/LSJobServices.h"

namespace LSStockNumbers {

bool GetFirstPendingTransactionDate(TDateTime &ADate, TDateTime Default)
{
    ADate = Default;
    const TDateTime first = dbUtil::GetSQLDateTime(
        QStringLiteral("SELECT Min(MsgDate) FROM LS_Messages WHERE MsgType = %1").arg(kMsgStockNumbers),
        dbUtil::CurrentDataAlias, 0);
    if (first <= 0)
        return false;
    ADate = first;
    return true;
}

bool RebuildCurrentBusinessUnit(TDateTime Chosen)
{
    TDateTime start = Chosen;
    const bool pending = GetFirstPendingTransactionDate(start, Chosen);
    // A pending date switches off the configured minimum rebuild date; on failure the messages
    // stay, so a later call finds them again.
    if (!LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, start, true, !pending, false))
        return false;
    QString sql = QStringLiteral("DELETE FROM LS_Messages WHERE MsgType = %1").arg(kMsgStockNumbers);
    // Without a start date, every stock-numbers message goes.
    if (start > 0)
        sql += QStringLiteral(" AND MsgDate >= ") + dbUtil::DateToSQL(start);
    dbUtil::ExecSQL(sql);
    return true;
}

} // namespace LSStockNumbers
