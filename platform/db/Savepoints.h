#pragma once
// Savepoints of a database's open transaction: what is done after one can be undone alone, the rest of the
// transaction kept. Savepoints nest and end innermost first; ending the transaction ends them all.

class TDatabase;

namespace DBSavepoints {

// Raises without an open transaction of the database.
void Start(TDatabase *Database);
// Keeps what was done since the innermost savepoint.
void Release(TDatabase *Database);
// Undoes what was done since the innermost savepoint and ends it; the transaction stays open.
void RollbackTo(TDatabase *Database);

} // namespace DBSavepoints
