/*
 * Fills a work table with one season's crop areas for the session's user, and writes the active
 * flags from such rows back to the area tables. LoadWorkRows removes the user's earlier rows, then
 * inserts annual crops and perennial plantings with two statements put together from shared pieces
 * of SQL. While a budget is current the same statements are turned towards the budget's area
 * table. Loading takes the budget from the PABR context but SaveStatus takes it as an argument, so
 * the caller has to pass the one the rows were loaded for. A failed load is shown and returns
 * false, while a failed save throws.
 */
#include "vek/paddocks/CropStatusRows.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/Errors.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"

namespace CroppedAreasStatus {

namespace {

// The insert matches columns by position, so this list, AreaColumns and the TheDate that each
// statement adds at the end must keep the same order. A column added to one has to be added to the
// others at the same place.
const QString WorkColumns = QStringLiteral(
    "INSERT INTO CropStatsWork (ClientID, UserID, PdkID, [Year], CropCode, CropID, VarietyID, PerennialID, Area, "
    "IsActive, MapID, URI, [GUID], RemoteGUID, ServerGUID, Pdk, Farm, CropName, Variety, TheDate) ");

// The areas' own columns; the client's area rows carry no record identities of their own, so those stay empty.
const QString AreaColumns = QStringLiteral(
    "SELECT CropStats.ClientID, :UserID AS UserID, CropStats.PdkID, CropStats.[Year], CropStats.CropCode, "
    "CropStats.CropID, CropStats.VarietyID, CropStats.PerennialID, CropStats.Area, CropStats.IsActive, "
    "CropStats.MapID, CropStats.URI, NULL AS [GUID], NULL AS RemoteGUID, NULL AS ServerGUID, PdkStats.Pdk, "
    "Farms.Farm, CropNames.CropName, CropVarieties.Variety, ");

// %1 is the client database's schema name on the one connection.
const QString NormalCrops =
    AreaColumns +
    QStringLiteral(
        "CropRecs.TheDate FROM (((([%1].CropStats INNER JOIN [%1].PdkStats ON CropStats.PdkID = PdkStats.PdkID) "
        "INNER JOIN [%1].Farms ON PdkStats.FarmID = Farms.FarmID) INNER JOIN [%1].CropNames ON CropStats.CropID = "
        "CropNames.CropID) INNER JOIN [%1].CropVarieties ON (CropStats.CropID = CropVarieties.CropID) AND "
        "(CropStats.VarietyID = CropVarieties.VarietyID)) INNER JOIN [%1].CropRecs ON (CropStats.[Year] = "
        "CropRecs.[Year]) AND (CropStats.CropCode = CropRecs.CropCode) AND (CropStats.PdkID = CropRecs.PdkID) AND "
        "(CropStats.ClientID = CropRecs.ClientID) WHERE (CropRecs.MainCrop IS NOT NULL) AND (CropRecs.MainCrop <> 0) "
        "AND ((CropStats.PerennialID IS NULL) OR (CropStats.PerennialID <= 0)) AND (CropStats.ClientID = :ClientID) "
        "AND (CropRecs.ClientID = :ClientID) AND (CropStats.[Year] = :Year) AND (CropRecs.PABRID = :PABRID) AND "
        "(PdkStats.IsCurrent IS NOT NULL) AND (PdkStats.IsCurrent <> 0)");

// A planting is not joined to a sowing record, so its date is NULL. PerennialID > 0 is the exact
// opposite of the test in NormalCrops, so no area is loaded by both statements.
const QString Perennials =
    AreaColumns +
    QStringLiteral(
        "NULL AS TheDate FROM ((([%1].CropStats INNER JOIN [%1].PdkStats ON CropStats.PdkID = PdkStats.PdkID) "
        "INNER JOIN [%1].Farms ON PdkStats.FarmID = Farms.FarmID) INNER JOIN [%1].CropNames ON CropStats.CropID = "
        "CropNames.CropID) INNER JOIN [%1].CropVarieties ON (CropStats.CropID = CropVarieties.CropID) AND "
        "(CropStats.VarietyID = CropVarieties.VarietyID) WHERE (CropStats.ClientID = :ClientID) AND "
        "(CropStats.[Year] = :Year) AND (CropStats.PerennialID > 0) AND (PdkStats.IsCurrent IS NOT NULL) AND "
        "(PdkStats.IsCurrent <> 0)");

// The statement for the client's area table of the moment: a budget's own rows while a budget is current.
QString ForAreaTable(QString SQL)
{
    // The condition goes in before the table is renamed, so that its CropStats prefix is renamed
    // with the rest. In the other order it would refer to a table the statement no longer
    // contains.
    if (PABR::InBudgetMode()) {
        dbUtil::InsertSQLWhere(SQL, QStringLiteral("CropStats.BudgetID = :BudgetID"));
        dbUtil::ReplaceTableNameInSQL(SQL, QStringLiteral("CropStats"), QStringLiteral("CropStats_Budget"));
    }
    return SQL;
}

// The statements differ in their parameters: only the crops have PABRID, and only a budget's have
// BudgetID. Skipping the absent ones lets one list of calls serve them all.
void SetParamIfPresent(TovQuery &Query, const QString &Name, const QVariant &Value)
{
    if (TParam *p = Query.Params().FindParam(Name))
        p->SetValue(Value);
}

} // namespace

// 0 stands for actuals, which is also how SaveStatus reads its Budget argument.
int BudgetID()
{
    return PABR::InBudgetMode() ? PABR::Context().CurrentPABRID : 0;
}

void DeleteUserWorkRows()
{
    // The work table holds rows of several users, so the delete is limited to the session's own.
    dbUtil::ExecWorkSQLNoError(
        QStringLiteral("DELETE FROM CropStatsWork WHERE UserID = %1").arg(MultiClient::SessionUserID()));
}

bool LoadWorkRows(const QString &Season)
{
    // Without this a second load would add the same areas again beside the first.
    DeleteUserWorkRows();
    // The insert runs under the work database's alias but reads the client's tables, so these have
    // to be named with their schema.
    const QString schema = ovData::ovSession()->OpenDatabase(dbUtil::CurrentDataAlias)->Schema();
    const struct {
        const QString &SQL;
        const char *Part;
    } parts[] = {{NormalCrops, "Crops"}, {Perennials, "Perennials"}};
    for (const auto &part : parts) {
        // The work columns are put in front only after ForAreaTable has run, which keeps the name
        // CropStatsWork out of its table replacement.
        const QString sql = WorkColumns + ForAreaTable(part.SQL.arg(schema));
        try {
            TovQuery insert;
            insert.SetDatabaseName(dbUtil::CurrentWorkAlias);
            insert.SetSQL(sql);
            SetParamIfPresent(insert, QStringLiteral("UserID"), MultiClient::SessionUserID());
            SetParamIfPresent(insert, QStringLiteral("ClientID"), MultiClient::CurrentClientID);
            SetParamIfPresent(insert, QStringLiteral("Year"), Season);
            SetParamIfPresent(insert, QStringLiteral("PABRID"), PABR::Context().CurrentPABRID);
            SetParamIfPresent(insert, QStringLiteral("BudgetID"), BudgetID());
            insert.ExecSQL();
        } catch (...) {
            // Rethrowing gives access to the exception by its type: an Exception gets the failing
            // SQL added to its message, and anything else is shown as it is.
            std::exception_ptr error = std::current_exception();
            try {
                throw;
            } catch (Exception &e) {
                e.SetMessage(e.Message() + QStringLiteral("\n\n") + sql);
            } catch (...) {
            }
            Errors::ShowErrorTrap(error, QStringLiteral("TfrmCroppedAreasStatusMaint.RefreshGrid() - ") +
                                             QString::fromLatin1(part.Part));
            // The first failure ends the load, so a failure in the crops means the perennials are
            // not tried.
            return false;
        }
    }
    return true;
}

// Writes every row, changed or not, and stops at the first that does not match exactly one area.
// No transaction is opened here, so earlier updates are undone only if the caller holds one and
// rolls it back.
void SaveStatus(TDataSet *Rows, int Budget)
{
    TovQuery update;
    update.SetDatabaseName(dbUtil::CurrentDataAlias);
    for (Rows->First(); !Rows->Eof(); Rows->Next()) {
        // An annual area stores no planting as NULL or as 0 and below: both match.
        const int perennialID = Rows->FieldByName(QStringLiteral("PerennialID"))->AsInteger();
        // The text is built anew for each row because the test on the planting depends on that
        // row.
        QString sql = QStringLiteral("UPDATE CropStats SET IsActive = :IsActive WHERE (ClientID = :ClientID) AND "
                                     "(PdkID = :PdkID) AND ([Year] = :Year) AND (CropCode = :CropCode) AND ") +
                      (perennialID > 0 ? QStringLiteral("(PerennialID = :PerennialID)")
                                       : QStringLiteral("((PerennialID IS NULL) OR (PerennialID <= 0))"));
        // As in loading, the budget test is added and the table renamed. Without the test, the
        // same area in another budget would match too and the count below would fail.
        if (Budget) {
            sql += QStringLiteral(" AND (BudgetID = :BudgetID)");
            dbUtil::ReplaceTableNameInSQL(sql, QStringLiteral("CropStats"), QStringLiteral("CropStats_Budget"));
        }
        update.SetSQL(sql);
        update.ParamByName(QStringLiteral("IsActive"))
            .SetAsBoolean(Rows->FieldByName(QStringLiteral("IsActive"))->AsBoolean());
        for (const char *key : {"ClientID", "PdkID", "Year", "CropCode"})
            update.ParamByName(QString::fromLatin1(key)).SetValue(Rows->FieldByName(QString::fromLatin1(key))->Value());
        // The planting is a parameter only when it is above 0 and the budget only when one was
        // given, so either may be absent from the text.
        SetParamIfPresent(update, QStringLiteral("PerennialID"), perennialID);
        SetParamIfPresent(update, QStringLiteral("BudgetID"), Budget);
        update.ExecSQL();
        // A flag that reached no area, or several, was not saved as shown.
        if (update.RowsAffected() != 1)
            throw Exception(QStringLiteral("The status of %1 %2 season %3 crop %4 was not saved: %5 areas matched.")
                                .arg(Rows->FieldByName(QStringLiteral("Farm"))->AsString(),
                                     Rows->FieldByName(QStringLiteral("Pdk"))->AsString(),
                                     Rows->FieldByName(QStringLiteral("Year"))->AsString(),
                                     Rows->FieldByName(QStringLiteral("CropCode"))->AsString(),
                                     QString::number(update.RowsAffected())));
    }
}

} // namespace CroppedAreasStatus
