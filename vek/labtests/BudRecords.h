#pragma once
// Bud dissection records: a record's results are kept one row per item and node (BudRecsDet, Site "1" to "8") and
// edited in the work table BudRecsDetWork, one row per item in use with a result column per node. The work table is
// rebuilt for the record shown; every change of a result writes the record's node rows back in one transaction.

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QVariant>

#include <array>
#include <vector>

namespace LabTests {

constexpr int BudNodes = 8;
// A new bud record's site.
QString BudSite();

struct TBudRow {
    int ID = 0;
    int UserPick = 0;
    QString LongName;
    std::array<QVariant, BudNodes> Results; // null where the node has no result
};

// Empties the work table and fills it with the record's items in use and their stored node results (a stored NULL
// shows as 0; rows whose Site is not a node number are left out). JobNo 0 or less leaves it empty.
void BuildBudWork(int JobNo);
// The work rows of the record in UserPick order.
std::vector<TBudRow> LoadBudWork(int JobNo);
// Sets a node's result (null clears it) in the work table and writes the record's node rows back.
void SetBudResult(int JobNo, int ID, int Node, const QVariant &Result);
// Replaces the record's node rows ("1" to "8"; rows of other sites stay) by the work table's results, in one
// transaction of the main database.
void SaveBudNodeResults(int JobNo);
// Removes an item of the record: its stored node rows and its work row.
void DeleteBudItem(int JobNo, int ID);
// The season a bud record's date gives; empty for no date.
QString BudSeason(TDateTime Date);

} // namespace LabTests
