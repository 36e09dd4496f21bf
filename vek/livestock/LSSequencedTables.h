#pragma once
// The tables that carry a livestock job's JobNo and Sequence, and the routines that work over all of them at once:
// renumbering one job's sequence, repairing shared or missing sequences, and the individual-animal job tables.

#include <QStringList>

namespace LSSequencedTables {

// The client-database tables whose names begin "ls" or "sa" (any case) with both JobNo and Sequence columns, read
// from the catalogue once and kept for the run.
const QStringList &GetLSSequencedTables();
// Forgets the kept list (tests whose databases differ).
void ResetLSSequencedTables();
// FixAll: every null Sequence, and every Sequence that two jobs of the current client share in a table, becomes
// the row's JobNo; the large tables look for shared sequences among the rows written since their last clean repair
// (LS_SequencesChecked, kept by the schema's triggers). Otherwise the job's rows with OldSequence get NewSequence.
void FixLSSequences(bool FixAll, int JobNo, int NewSequence, int OldSequence);
// The client-database tables, lower-cased, beginning "sa" with JobNo and AnimalID columns.
QStringList GetSAJobTables();
// The client-database tables whose names begin "ls" or "sa" (any case) with a JobNo column, from the catalogue; a
// table that cannot be read is left out.
QStringList GetLSJobTables();
// Deletes the rows of job JobNo from each of Tables (names from the catalogue), in the caller's transaction.
void DeleteJobRows(const QStringList &Tables, int JobNo);

} // namespace LSSequencedTables
