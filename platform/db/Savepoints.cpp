/*
 * Passes savepoint calls for a database on to the shared TEngine instance, which does the work;
 * nothing is kept here.
 */
#include "platform/db/Savepoints.h"

#include "platform/db/DBTables.h"
#include "platform/db/Engine.h"

namespace DBSavepoints {

void Start(TDatabase *Database)
{
    TEngine::Instance().Savepoint(Database);
}

void Release(TDatabase *Database)
{
    TEngine::Instance().ReleaseSavepoint(Database);
}

void RollbackTo(TDatabase *Database)
{
    TEngine::Instance().RollbackToSavepoint(Database);
}

} // namespace DBSavepoints
