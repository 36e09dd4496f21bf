#pragma once
// The notice list's data: its statement, the stock a notice covers, and deleting a notice.

#include <QString>

namespace SANList {

// The data module's kept statement of the list for the current client, without its ORDER BY; empty when the
// module keeps none.
QString BaseSQL();
// The base with the filter's condition (may be empty) and the sort suffix.
QString ListSQL(const QString &Condition, const QString &SortSuffix);
// The stock covered by notice SANID of the type (the tally column and activity follow the type).
QString StockDetailsSQL(int SANType, int SANID, int ClientID, bool ClientCompany);
// The notice with its transport, charges and declaration rows, and the job's statistics supplier cleared (when
// JobNo is above 0), all in one transaction. Errors propagate after the rollback.
void DeleteSAN(int SANID, int JobNo);
// Today's print date on the notice.
void SetPrintDate(int SANID, int JobNo, double Today);

} // namespace SANList
