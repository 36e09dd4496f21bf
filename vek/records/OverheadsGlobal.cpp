/*
 * Builds the SQL that picks out overhead items, sums PdkStats fields and booked totals, and shares
 * a total out by area. The two PdkStats sums give the bases for paddocks and for overhead items,
 * while the booked totals come from the FPYStats views. GetOnFarmProRateredOverheadsForArea chains
 * the last two steps: it fetches the total, then scales it by Area / TotalArea. Rounding goes
 * through RoundHalfEven throughout, to 6 decimals for the sums and 4 for money shares.
 */
#include "vek/records/OverheadsGlobal.h"

#include "vek/clients/MultiClient.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/base/Errors.h"

#include <cmath>

namespace OverheadsGlobal {

namespace {

int ClientOrCurrent(int ClientID)
{
    return ClientID > 0 ? ClientID : MultiClient::CurrentClientID;
}

// Which overhead items: without an account code, with one, or both. A code of blanks only is none.
QString AccountCondition(const QString &Table, bool WithoutAccount, bool WithAccount)
{
    const QString t = Table.isEmpty() ? QString() : Table + QLatin1Char('.');
    // NULL needs its own test, since Trim of NULL compared with '' is not true in SQL and such
    // items would drop out.
    if (WithoutAccount && !WithAccount)
        return QStringLiteral("((%1ACCode IS NULL) OR (Trim(%1ACCode) = ''))").arg(t);
    if (WithAccount && !WithoutAccount)
        return QStringLiteral("((%1ACCode IS NOT NULL) AND (Trim(%1ACCode) <> ''))").arg(t);
    // Both flags set and both flags clear end here alike: an empty condition, which the callers
    // take as no restriction on the account code.
    return QString();
}

double Sum(const QString &SQL)
{
    return RoundHalfEven(6, dbUtil::GetSQLFloat(SQL, QString(), 0));
}

} // namespace

double RoundHalfEven(int N, double X)
{
    // With N = 2, 0.125 scales to 12.5 and rounds to 12, giving 0.12, while 0.375 scales to 37.5
    // and gives 0.38.
    const double scale = std::pow(10.0, N);
    return std::nearbyint(X * scale) / scale; // the default rounding mode is to nearest, ties to even
}

QString BuildClientOrOverheadPaddocksWhere(int ClientID, const QString &Table, bool WithoutAccount, bool WithAccount)
{
    const QString client = QStringLiteral("(%1.ClientID = %2)").arg(Table).arg(ClientOrCurrent(ClientID));
    // With the option off the account flags have no effect and the client condition stands alone.
    if (!AreaInfo::OverheadPaddocksInUse)
        return QStringLiteral(" %1 ").arg(client);
    const QString account = AccountCondition(Table, WithoutAccount, WithAccount);
    const QString overheads = account.isEmpty()
                                  ? QStringLiteral("(%1.FarmID = -20)").arg(Table)
                                  : QStringLiteral("((%1.FarmID = -20) AND %2)").arg(Table, account);
    // The outer brackets keep the OR together when a caller joins more conditions with AND. The
    // account condition limits the overhead branch only, not the client branch.
    return QStringLiteral(" ( %1 OR %2 ) ").arg(client, overheads);
}

QString BuildOverheadPaddocksSQL(bool WithoutAccount, bool WithAccount, bool WithProjects)
{
    const QString select = QStringLiteral("SELECT ClientID, Pdk, PdkID, AArea, ACCode, SpreadMethod FROM PaddockList "
                                          "WHERE (FarmID = -20) AND ");
    QStringList parts;
    if (WithoutAccount)
        parts << select + AccountCondition(QString(), true, false);
    // The selects with and without a code exclude each other, so UNION ALL repeats no item. A
    // column added to the first select must also be added to the PROJECTS select at the same
    // position, since a union pairs columns by position.
    if (WithAccount) {
        parts << select + AccountCondition(QString(), false, true);
        if (WithProjects)
            parts << QStringLiteral("SELECT 0 AS ClientID, 'PROJECTS' AS Pdk, -777 AS PdkID, 0.0 AS AArea, 'PROJECTS' "
                                    "AS ACCode, 0 AS SpreadMethod FROM Formulae");
    }
    // The sort comes once, after the last select, and so orders the whole union.
    return parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY Pdk ");
}

double SumCurrentPaddockField(int ClientID, int FarmID, const QString &Field, const QString &ExtraWhere)
{
    // Only the client's paddocks: in a shared database the others' are no base for this client's overheads.
    QString sql = QStringLiteral("SELECT SUM(%1) FROM PdkStats WHERE (PdkStats.FarmID <> -20) AND (PdkStats.IsCurrent "
                                 "= True) AND (PdkStats.ClientID = %2)")
                      .arg(Field)
                      .arg(ClientOrCurrent(ClientID));
    // FarmID 0 means all farms; any other value, negative ones included, becomes a filter.
    if (FarmID != 0)
        dbUtil::InsertSQLWhere(sql, QStringLiteral("FarmID = %1").arg(FarmID));
    if (!ExtraWhere.trimmed().isEmpty())
        dbUtil::InsertSQLWhere(sql, ExtraWhere);
    return Sum(sql);
}

double SumOverheadPaddocksField(bool WithoutAccount, bool WithAccount, int ClientID, const QString &Field,
                                const QString &ExtraWhere)
{
    Q_UNUSED(ClientID) // the overhead items are shared by the clients
    QString sql = QStringLiteral("SELECT SUM(%1) FROM PdkStats WHERE (PdkStats.FarmID = -20) AND (PdkStats.IsCurrent "
                                 "= True)")
                      .arg(Field);
    const QString account = AccountCondition(QStringLiteral("PdkStats"), WithoutAccount, WithAccount);
    if (!account.isEmpty())
        dbUtil::InsertSQLWhere(sql, account);
    if (!ExtraWhere.trimmed().isEmpty())
        dbUtil::InsertSQLWhere(sql, ExtraWhere);
    return Sum(sql);
}

double GetOnFarmOverheadsTotalValue(int ClientID, int BudgetID, const QString &Year, int OverheadPdkID,
                                    const QString &ExtraWhere)
{
    try {
        const QString view = BudgetID > 0 ? QStringLiteral("FPYStats_BudgetBrowse") : QStringLiteral("FPYStatsBrowse");
        // The overhead items' rows carry the client they were booked for.
        QString sql = QStringLiteral("SELECT SUM(Total) FROM %1 WHERE (%1.FarmID = -20) AND (%1.ClientID = %2) ")
                          .arg(view)
                          .arg(ClientOrCurrent(ClientID));
        // The query already ends in a WHERE clause, so further conditions are simply appended with
        // AND.
        if (OverheadPdkID > 0)
            sql += QStringLiteral(" AND (PdkID = %1) ").arg(OverheadPdkID);
        // A budget takes precedence over the season: with BudgetID above 0 the Year argument is
        // ignored. Without a budget, a blank Year sums all seasons.
        if (BudgetID > 0)
            sql += QStringLiteral(" AND (BudgetID = %1) ").arg(BudgetID);
        else if (!Year.trimmed().isEmpty())
            sql += QStringLiteral(" AND ([Year] = %1) ").arg(dbUtil::Quote(Year));
        if (!ExtraWhere.trimmed().isEmpty())
            sql += QStringLiteral(" AND (") + ExtraWhere + QLatin1Char(')');
        return RoundHalfEven(4, dbUtil::GetSQLFloat(sql, QString(), 0));
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("OverheadsGlobal.GetOnFarmOverheadsTotalValue()"));
        return 0;
    }
}

double CalculateProRateredOverheadTotalForArea(double OverheadsTotal, double Area, double TotalArea)
{
    // No area to share over gives a share of 0 instead of a division by zero.
    if (TotalArea == 0)
        return 0;
    // A total of 1000 for 25 of 300 area units gives 83.3333.
    return RoundHalfEven(4, OverheadsTotal * Area / TotalArea);
}

double GetOnFarmProRateredOverheadsForArea(int ClientID, int BudgetID, const QString &Year, double Area,
                                           double TotalArea, int OverheadPdkID)
{
    try {
        // A failed total has already been reported and arrives here as 0, so the share is 0 too
        // and a caller cannot tell it from having no overheads.
        return CalculateProRateredOverheadTotalForArea(
            GetOnFarmOverheadsTotalValue(ClientID, BudgetID, Year, OverheadPdkID, QString()), Area, TotalArea);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("OverheadsGlobal.GetOnFarmProRateredOverheadsForArea()"));
        return 0;
    }
}

} // namespace OverheadsGlobal
