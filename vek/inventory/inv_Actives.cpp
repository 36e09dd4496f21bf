#include "vek/inventory/inv_Actives.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"
#include "vek/shell/Errors.h"

namespace inv_Actives {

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

} // namespace inv_Actives
