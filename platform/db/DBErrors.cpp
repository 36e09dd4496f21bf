#include "platform/db/DBErrors.h"

#include <sqlite3.h>

namespace DBErrors {

QList<TDBError> Entries(const EDBEngineError &E)
{
    TDBError e;
    // The message without the statement the layer appends.
    e.Message = E.Message().section(QStringLiteral("\nStatement: "), 0, 0);
    e.NativeError = E.ErrorCode();
    switch (E.ErrorCode()) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
        // Key violation of the desktop engine; the driver's duplicate-value error.
        e.ErrorCode = 13059;
        e.NativeError = 3022;
        break;
    case SQLITE_CONSTRAINT_NOTNULL:
        // Field value required; the driver's "cannot contain a Null value".
        e.ErrorCode = 9732;
        e.NativeError = 3314;
        break;
    default:
        break;
    }
    return {e};
}

} // namespace DBErrors
