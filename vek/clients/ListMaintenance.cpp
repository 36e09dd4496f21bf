/*
 * Deletes the current row of a list query with its associated data in one transaction on the main
 * database. Prepare and Finish run inside that transaction, so their statements stand or fall with
 * the deletion.
 */
#include "vek/clients/ListMaintenance.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/Errors.h"
#include "vek/db/BulkTables.h"
#include "vek/db/RecordDeletion.h"
#include "vek/db/dbUtil.h"

namespace ListMaintenance {

bool DeleteInTransaction(TDataSet *Query, const QString &ItemName, const QString &NameField, const QString &KeyField,
                         const std::function<bool(const QString &ID)> &Prepare,
                         const std::function<void(const QString &ID)> &Finish, const QString &FailureRoutine)
{
    const QString caption = QStringLiteral("Remove a %1").arg(ItemName);
    // Name and key are read first, because the query may no longer stand on this row after the
    // deletion.
    const QString name = Query->FieldByName(NameField)->AsString();
    const QString id = Query->FieldByName(KeyField)->AsString();
    TDatabase *db = dbUtil::MainDatabaseObject();
    bool deleted = false;
    try {
        db->StartTransaction();
        if (Prepare && !Prepare(id)) {
            db->Rollback();
            return false;
        }
        if (unDBDelete::DeleteRecordWithAssociatedData(Query, caption, ItemName, name, KeyField, id, false, true)) {
            if (Finish)
                Finish(id);
            db->Commit();
            // Set only after Commit has returned, so a failing commit gives False.
            deleted = true;
        } else {
            db->Rollback();
        }
    } catch (...) {
        // The exception may come from StartTransaction itself, when there is nothing to roll back.
        if (db->InTransaction())
            db->Rollback();
        Errors::ShowErrorTrap(std::current_exception(), FailureRoutine);
    }
    return deleted;
}

} // namespace ListMaintenance
