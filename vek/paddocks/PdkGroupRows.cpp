/*
 * Replaces, deletes and renames the rows that make up a named group of areas in one season, found
 * by a shared name and season condition. Deleting and renaming log the affected rows before their
 * SQL runs, because the log selects them by the old values and would find nothing afterwards.
 * Saving first deletes the old rows, then appends one row per area.
 */
#include "vek/paddocks/PdkGroupRows.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Formulae.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/dBLists.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"

namespace PdkGroups {

namespace {

const QString kGroupWhere = QStringLiteral(" WHERE (GroupName = :GroupName) AND ([Year] = :Season)");

// A statement on the client database with the group's name and season bound.
void PrepareGroupQuery(TovQuery &Query, const QString &SQL, const QString &Name, const QString &Season)
{
    Query.SetDatabaseName(dbUtil::CurrentDataAlias);
    Query.SetSQL(SQL);
    Query.ParamByName(QStringLiteral("GroupName")).SetAsString(Name);
    Query.ParamByName(QStringLiteral("Season")).SetAsString(Season);
}

// The group's rows of the season, each written to the edit/delete log first.
void DeleteGroupRows(const QString &Name, const QString &Season)
{
    TovQuery remove;
    PrepareGroupQuery(remove, QStringLiteral("DELETE FROM PdkGroups") + kGroupWhere, Name, Season);
    // The log gets the delete's own parameters, so the rows logged and the rows removed are chosen
    // by the same values.
    EditOrDelete::GetEditOrDelete()->LogDeletesForSQL(
        QStringLiteral("PdkGroups"), QStringLiteral("SELECT * FROM PdkGroups") + kGroupWhere, &remove.Params());
    remove.ExecSQL();
}

} // namespace

void SaveGroup(const QString &Name, const QString &Season, TAreaList *Areas)
{
    // Lists may be null, and its PdkGroups dataset is closed before the rows change.
    if (::Lists)
        dbUtil::SafeCloseDataset(::Lists->PdkGroups());

    // The old rows go and the new ones come in one transaction: a failure leaves the old group.
    TovDatabase db;
    db.SetDatabaseName(QStringLiteral("SavePdkGroup"));
    db.SetAliasName(dbUtil::CurrentDataAliasName());
    db.StartTransaction();
    try {
        DeleteGroupRows(Name, Season);
        TovQuery rows;
        PrepareGroupQuery(rows, QStringLiteral("SELECT * FROM PdkGroups") + kGroupWhere, Name, Season);
        rows.SetRequestLive(true);
        rows.Open();
        // A null or empty list appends nothing, so the group ends up without rows.
        for (int i = 0; Areas && i < Areas->Count(); ++i) {
            const TAreaInfo *area = Areas->Items(i);
            // With AArea 40 and CropArea 25, a row coded # or @ stores 40 and a row with another
            // crop code stores 25.
            const bool wholePaddock = area->CropCode == QLatin1String("#") || area->CropCode == QLatin1String("@");
            rows.Append();
            rows.FieldByName(QStringLiteral("GroupName"))->SetAsString(Name);
            rows.FieldByName(QStringLiteral("Year"))->SetAsString(Season);
            rows.FieldByName(QStringLiteral("PdkID"))->SetAsInteger(area->PdkID);
            rows.FieldByName(QStringLiteral("CropCode"))->SetAsString(area->CropCode);
            rows.FieldByName(QStringLiteral("Area"))->SetAsFloat(wholePaddock ? area->AArea : area->CropArea);
            rows.FieldByName(QStringLiteral("MergeJobNo"))->SetAsInteger(Formulae::GetNextPrimaryID());
            rows.Post();
        }
        rows.Close();
        db.Commit();
    } catch (...) {
        // Rollback runs only while a transaction is still open; the original exception then goes
        // on to the caller.
        if (db.InTransaction())
            db.Rollback();
        throw;
    }
}

void DeleteGroup(const QString &Name, const QString &Season)
{
    DeleteGroupRows(Name, Season);
}

void RenameGroup(const QString &Name, const QString &Season, const QString &NewName)
{
    TovQuery update;
    // GroupName stays bound to the old name, which the WHERE needs, so the new name has a
    // parameter of its own.
    PrepareGroupQuery(update, QStringLiteral("UPDATE PdkGroups SET GroupName = :NewName") + kGroupWhere, Name, Season);
    update.ParamByName(QStringLiteral("NewName")).SetAsString(NewName);
    TovQuery select;
    PrepareGroupQuery(select, QStringLiteral("SELECT PdkGroups.* FROM PdkGroups") + kGroupWhere, Name, Season);
    EditOrDelete::GetEditOrDelete()->LogKeyChangesForSQL(QStringLiteral("PdkGroups"), select.SQLText(), NewName,
                                                         QStringLiteral("GroupName"), &select.Params());
    update.ExecSQL();
}

void DropNamelessGroups()
{
    // Null is tested separately because an SQL comparison with = does not hold for it.
    dbUtil::DeleteWhere(QStringLiteral("PdkGroups"), QStringLiteral("(GroupName IS NULL) OR (GroupName = '')"));
}

} // namespace PdkGroups
