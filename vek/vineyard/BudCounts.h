#pragma once
// Target and actual bud counts of the vineyard blocks. Each block, crop and variety keeps, per vintage, a pair of
// crop-monitoring rows (CMonRecs) sharing one JobNo: the fixed item -102 "Target Bud Number" and -103 "Actual Bud
// Number". The bud-count window edits one vintage at a time in the work table BudCountsWork, one row per pair.
//
// The statements below are the desktop database's: the work table is filled by one INSERT ... SELECT that reads
// the client's tables through " IN '<client database>'", and the client's name is bound. The database server's
// texts are kept beside them for a server mode.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>

namespace BudCounts {

inline constexpr int kTargetItem = -102;
inline constexpr int kActualItem = -103;

// The server dialect's texts ("@dbname" the client database's name, "#BudCountsWork" its temporary table).
extern const char *const kServerFillStatement;
extern const char *const kServerSourceStatement;
extern const char *const kServerCopyStatement;

// The vintages that hold target rows, in order.
QList<int> Vintages();
// Empties BudCountsWork and fills it with the pairs of Vintage (the current client's blocks).
void LoadBudCountsWork(int Vintage);
// True when crops are recorded for Vintage (a new vintage can be added).
bool CropsExistFor(int Vintage);
// True when another vintage than Vintage holds targets (something to copy from).
bool TargetsOutside(int Vintage);
// The lowest and highest vintage other than Vintage holding targets; 0 when none.
void CopyFromRange(int Vintage, int &Minimum, int &Maximum);
// True when a row of the work table has Changed set.
bool HasChangedRows();
// Writes the counts of every work row (changed or not) back to its pair, all in one transaction; a failure
// rolls back and propagates. The date of the last row (0 without rows), for the diary's rebuild.
TDateTime SaveBudCounts();
// Adds a pair for every block with crops in the source vintage (CopyFrom when Copy, else NewVintage): the target
// from CopyFrom's targets when Copy, else 0; the actual 0; dated Today. One transaction.
void AddVintage(int NewVintage, bool Copy, int CopyFrom, TDateTime Today);
// The targets of Vintage take those of CopyFrom for the same block, crop and variety; without Overwrite only
// targets of 0.
void CopyTargets(int Vintage, int CopyFrom, bool Overwrite);

} // namespace BudCounts
