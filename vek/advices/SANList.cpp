/*
 * Builds the SQL behind the notice list and its stock details, and makes the changes that deleting
 * or printing a notice needs. ListSQL extends BaseSQL, which ties the data module's kept statement
 * to the current client. The client is read anew on each call, so a statement built earlier does
 * not follow a change of client.
 */
#include "vek/advices/SANList.h"

#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSData.h"
#include "vek/livestock/LSJobServices.h"

namespace SANList {

QString BaseSQL()
{
    // Without a data module or a kept statement the result is empty, and ListSQL passes that on
    // unchanged, so callers must test for an empty text before opening it.
    TLSData *data = LSDataModule::GetLSData();
    QString sql = data ? data->DesignSQL(QStringLiteral("SANS")) : QString();
    if (sql.isEmpty())
        return sql;
    dbUtil::InsertSQLWhere(sql, QStringLiteral("QV_AllSANs.ClientID = %1").arg(MultiClient::CurrentClientID));
    dbUtil::SetSQLTextSortOrder(sql, QString(), QString());
    return sql;
}

QString ListSQL(const QString &Condition, const QString &SortSuffix)
{
    QString sql = BaseSQL();
    if (sql.isEmpty())
        return sql;
    if (!Condition.isEmpty())
        dbUtil::InsertSQLWhere(sql, Condition);
    // Any ordering still present is cut off, since a statement can hold only one ORDER BY at its
    // end. The remaining text is trimmed, so SortSuffix has to begin with its own space.
    const int order = sql.indexOf(QLatin1String("ORDER BY"), 0, Qt::CaseInsensitive);
    if (order >= 0)
        sql = sql.left(order).trimmed();
    return sql + SortSuffix;
}

QString StockDetailsSQL(int SANType, int SANID, int ClientID, bool ClientCompany)
{
    // Sales and 1160 serve type 0 and every type the switch doesn't name. Type 3 is the only one
    // that depends on ClientCompany: it reads Transfers with activity 1174 when set, else 1166.
    // The left joins keep statistics rows that have no matching mob or breed.
    QString tally = QStringLiteral("Sales");
    int activity = 1160;
    switch (SANType) {
    case 1:
        tally = QStringLiteral("Purchases"), activity = 1161;
        break;
    case 2:
        tally = QStringLiteral("Transfers"), activity = 1165;
        break;
    case 3:
        tally = QStringLiteral("Transfers"), activity = ClientCompany ? 1174 : 1166;
        break;
    case 4:
        tally = QStringLiteral("Agistments"), activity = 1156;
        break;
    case 5:
        tally = QStringLiteral("Agistments"), activity = 1168;
        break;
    case 6:
        tally = QStringLiteral("Agistments"), activity = 1173;
        break;
    case 7:
        tally = QStringLiteral("Agistments"), activity = 1172;
        break;
    default:
        break;
    }
    return QStringLiteral(
               "SELECT DISTINCT LS_MobStats.%1 AS Tally, LS_MobsList.MobCode, QV_Breeds.Breed, LS_MobStats.AvgWeight "
               "AS Weight, IIf(LS_MobStats.DressedorLiveWeight = 0, 'Live', 'Dressed') AS DressedorLiveWeight, "
               "LS_MobStats.LotNumber FROM (LS_MobStats LEFT JOIN LS_MobsList ON (LS_MobStats.MobID = "
               "LS_MobsList.MobID) AND (LS_MobStats.ClientID = LS_MobsList.ClientID)) LEFT JOIN QV_Breeds ON "
               "LS_MobStats.BreedID = QV_Breeds.BreedID WHERE (LS_MobStats.SANID = %2) AND (LS_MobStats.ClientID = "
               "%3) AND (LS_MobStats.ActivityID = %4)")
        .arg(tally)
        .arg(SANID)
        .arg(ClientID)
        .arg(activity);
}

void DeleteSAN(int SANID, int JobNo)
{
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        LSJobServices::DeleteSANViaFieldOrRaise(QStringLiteral("SANID"), SANID);
        // The guard keeps a notice without a job from clearing the supplier on rows whose JobNo is
        // 0.
        if (JobNo > 0)
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE LS_MobStats SET SupplierID = 0 WHERE JobNo = :job"),
                                 {{QStringLiteral("job"), JobNo}});
    });
}

void SetPrintDate(int SANID, int JobNo, double Today)
{
    // Both numbers must match; if the notice belongs to another job, no row changes and no error
    // is raised here.
    dbUtil::ExecBoundSQL(
        QStringLiteral("UPDATE QV_san SET PrintDate = :d WHERE (SANID = :san) AND (JobNo = :job)"),
        {{QStringLiteral("d"), Today}, {QStringLiteral("san"), SANID}, {QStringLiteral("job"), JobNo}});
}

} // namespace SANList
