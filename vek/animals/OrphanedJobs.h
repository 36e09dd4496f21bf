#pragma once
// Animal movement rows whose livestock job no longer exists: the statements of the maintenance screen's lists, and
// moving a job's rows (with the job rows of the animals concerned) into the store tables and back, each move one
// transaction that flags the animals for a recalculation of their whereabouts. And the recalculation of every
// animal's whereabouts, or of the flagged ones.

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace OrphanedJobs {

// One row per job of the live rows (Removed: of the stored ones).
QString JobListSQL(bool Removed);
// The movement rows of one job by mob and paddock.
QString MobPdkListSQL(bool Removed, int JobNo);
// One mob and paddock movement of a job; a null ID is matched with "IS NULL".
struct TMovement {
    QVariant FromMobID, FromPdkID, ToMobID, ToPdkID;
};
// "(JobNo = n)", or with the movement "(JobNo = n) AND (FromMobID = ...) AND ... ".
QString MovementCondition(int JobNo, const TMovement *Movement);
// The Visual IDs of the animals of the condition's rows.
QString AnimalsSQL(bool Removed, const QString &Condition);

// Moves the job's rows, movement by movement, and the SA_Jobs rows of their animals into the store tables, stamped
// with the moment; the job's animals are flagged. One transaction: an error undoes the whole move and propagates.
void RemoveJob(int JobNo, TDateTime Moment);
// Brings the job's stored movement and job rows back, stamped with the moment, flags its animals and empties the
// store of the job. One transaction, as above.
void RestoreJob(int JobNo, TDateTime Moment);

// The animals a recalculation covers: all, or (Automatic) only the flagged ones.
QString RecalculationSQL(bool Automatic);
// Recalculates each animal's whereabouts in turn; Step is told the 1-based number and the count before each. An
// animal that fails gives the line "Error: Visual ID "..."; Message: ..." and the run goes on. Returns the lines.
QStringList RecalculateWhereabouts(bool Automatic, const std::function<void(int Number, int Count)> &Step);

} // namespace OrphanedJobs
