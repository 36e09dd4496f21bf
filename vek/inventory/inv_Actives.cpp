#include "vek/inventory/inv_Actives.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Context.h"
#include "vek/db/URI.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"

namespace inv_Actives {

void DeleteInvActiveRecsForInvIDOrRaise(int InventoryID)
{
    if (InventoryID <= 0)
        return;
    dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM InvActiveIngredients WHERE (InventoryID = :ID)"),
                         {{QStringLiteral("ID"), InventoryID}});
}

void DeleteInvActiveRecsForInvID(int InventoryID)
{
    try {
        DeleteInvActiveRecsForInvIDOrRaise(InventoryID);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("inv_Actives.DeleteInvActiveRecsForInvID()"));
    }
}

void InsertDefaultActivesForConsumable(int InventoryID, int ConID)
{
    if (InventoryID <= 0 || ConID <= 0)
        return;
    try {
        std::unique_ptr<TovQuery> target = dbUtil::OpenQuery(
            QStringLiteral("SELECT * FROM InvActiveIngredients WHERE (InventoryID = %1)").arg(InventoryID),
            dbUtil::ooLive | dbUtil::ooReRaise);
        if (!target->IsEmpty())
            return;
        std::unique_ptr<TovQuery> defaults = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT * FROM ConsumablesActiveIngredients WHERE (ConID = :ConID) ORDER BY URI"),
            {{QStringLiteral("ConID"), ConID}});
        for (defaults->First(); !defaults->Eof(); defaults->Next()) {
            target->Append();
            dbUtil::CopyRecordFields(defaults.get(), target.get(), QString());
            target->FieldByName(QStringLiteral("InventoryID"))->SetAsInteger(InventoryID);
            target->FieldByName(QStringLiteral("URI"))->Clear();
            target->Post();
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("inv_Actives.InsertDefaultActivesForConsumable()"));
    }
}

int DeleteInvActiveRecsForConID(int ConID)
{
    if (ConID <= 0)
        return 0;
    try {
        ovData::Initialise();
        TovQuery query;
        query.SetDatabaseName(dbUtil::CurrentDataAlias);
        query.SetSQL(QStringLiteral("SELECT DISTINCT InventoryID FROM Inventory WHERE (ConID = :ConID) AND "
                                    "(Purchase <> 0) AND (InventoryID > 0) AND (InventoryID IS NOT NULL)"));
        query.ParamByName(QStringLiteral("ConID")).SetAsInteger(ConID);
        query.Open();
        QList<int> ids;
        for (query.First(); !query.Eof(); query.Next())
            ids.append(query.Fields().Field(0)->AsInteger());
        query.Close();
        int rows = 0;
        for (int id : ids) {
            TovQuery del;
            del.SetDatabaseName(dbUtil::CurrentDataAlias);
            del.SetSQL(QStringLiteral("DELETE FROM InvActiveIngredients WHERE InventoryID = :InventoryID"));
            del.ParamByName(QStringLiteral("InventoryID")).SetAsInteger(id);
            del.ExecSQL();
            rows += qMax(0, del.RowsAffected());
        }
        return rows;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("inv_Actives.DeleteInvActiveRecsForConID()"));
        return -1;
    }
}

void AddActiveToLocalMasterListOrRaise(int ActiveID, const QString &Active)
{
    const QString name = Active.trimmed();
    if (name.isEmpty())
        return;
    ovData::Initialise();
    TovQuery query;
    query.SetDatabaseName(dbUtil::CurrentDataAlias);
    query.SetSQL(QStringLiteral("SELECT Count(*) FROM Actives WHERE ActiveID = :ActiveID"));
    query.ParamByName(QStringLiteral("ActiveID")).SetAsInteger(ActiveID);
    query.Open();
    if (query.Fields().Field(0)->AsInteger() > 0)
        return;
    query.Close();
    query.SetSQL(QStringLiteral(
        "INSERT INTO Actives (ActiveID, Active, ClientID, URI) VALUES (:ActiveID, :Active, :ClientID, :URI)"));
    query.ParamByName(QStringLiteral("ActiveID")).SetAsInteger(ActiveID);
    query.ParamByName(QStringLiteral("Active")).SetAsString(name);
    query.ParamByName(QStringLiteral("ClientID")).SetAsInteger(AppContext::CurrentClientID);
    query.ParamByName(QStringLiteral("URI")).SetAsString(URI::GenerateURI());
    query.ExecSQL();
}

void AddActiveToLocalMasterList(int ActiveID, const QString &Active)
{
    try {
        AddActiveToLocalMasterListOrRaise(ActiveID, Active);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("inv_Actives.AddActiveToLocalMasterList()"));
    }
}

} // namespace inv_Actives
