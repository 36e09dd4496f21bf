/*
 * Builds the text and figures behind the livestock numbers reports: which entries to offer, the
 * SQL for an entry, and the running sums of its groups. The entry index is the key throughout,
 * picking the caption in Entries, the text in Story and the case in EntrySQL. EntrySQL takes a
 * stored design statement, narrows it, gives it an order and returns the text without running it.
 * The totals structs stand apart from that: rows go in one at a time through Add, and the averages
 * are worked out from the sums when asked for.
 */
#include "vek/lsreports/LSNumbers.h"

#include "vek/db/dbUtil.h"
#include "vek/livestock/LSData.h"

#include <QRegularExpression>

namespace LSNumbers {

namespace {

// A string's position is its TEntryIndex value, so this table, kStories and the enum must keep one
// order. The ranges tested in Entries, such as neSalesByMob to nePurchasesByMob, also rely on
// those neighbours staying together.
const char *const kCaptions[] = {
    "All Number Changes: Between Dates",
    "Deaths and Causes report: Listed by Mobs",
    "Deaths and Causes report : Listed by Paddocks",
    "Sales report : Listed by Mobs",
    "Sales report : Listed by Paddocks",
    "Sales report : Listed by Sales Class",
    "Purchases report : Listed by Mobs",
    "Recorded Losses - Between Dates by Mobs",
    "Recorded Losses - Between Dates by Paddocks",
    "Losses and Found balances - All Mobs",
    "Internal Transfers Out report : Listed by Mobs",
    "Internal Transfers Out report : Listed by Paddocks",
    "Internal Transfers Out report : Listed by Sales Class",
    "Internal Transfers In repport : Listed by Mobs",
    "Killed for Use Report: Grouped by Business Unit",
    "Killed for Use Report: Grouped by Employee",
};

const char *const kStories[] = {
    "This report lists all number changes listed by category for the selected date range.",
    "This report lists deaths and causes details listed by categories for the selected date range.",
    "This report lists deaths and causes details listed by paddocks, for the selected date range.",
    "This report lists mob sales listed by mob categories and for the selected date range.",
    "This report lists mob sales details listed by paddocks for the selected date range.",
    "This report lists mob sales details listed by Sales Class for the selected date range.",
    "This report lists mob purchases details listed by categories and mobs for the selected date range.",
    "This report lists all mob losses (and found) totals between selected dates : listed by mobs.",
    "This report lists all mob losses (and found) totals between selected dates : listed by paddocks",
    "This report lists the balances of all losses and found livestock, for all mobs, for all time.",
    "This report lists mob Transfers Out listed by mob categories and for the selected date range.",
    "This report lists mob Transfers Out details listed by paddocks for the selected date range.",
    "This report lists mob Transfers Out details listed by Sales Class for the selected date range.",
    "This report lists group transfers in listed by categories and mobs for the selected date range.",
    "This report lists Kills For Use grouped by Business Unit and for the selected date range",
    "This report lists Kills For Use grouped by Employee and for the selected date range",
};

QString Statement(const char *Name)
{
    return LSDataModule::GetLSData()->DesignSQL(QString::fromLatin1(Name));
}

void Sort(QString &SQL, const QString &Fields)
{
    // One direction letter goes with each field: "Category;MobCode;TheDate;JobNo" has three
    // semicolons and gets "AAAA". An empty list is handled apart, as counting its semicolons would
    // still give one letter for no field.
    dbUtil::SetSQLTextSortOrder(SQL, Fields, Fields.isEmpty() ? QString() : QString(Fields.count(u';') + 1, u'A'));
}

QString DateCondition(const QString &Field, TDateTime From, TDateTime To)
{
    // Both end dates are included, and the field name is used on both sides.
    return QStringLiteral("(%1 >= %2) AND (%1 <=%3)").arg(Field, dbUtil::DateToSQL(From), dbUtil::DateToSQL(To));
}

} // namespace

QList<TEntry> Entries(bool CattleStation, bool Quvo, bool Pemberlo)
{
    QList<TEntry> list;
    for (int i = 0; i < int(std::size(kCaptions)); ++i) {
        // Without CattleStation the list stops at neLossBalances with 10 entries, and Pemberlo
        // alone adds nothing. With CattleStation there are 14, or 16 when Pemberlo is set too.
        if (i >= neTransfersOutByMob && !CattleStation)
            continue;
        if (i >= neKilledByUnit && !Pemberlo)
            continue;
        QString caption = QString::fromLatin1(kCaptions[i]);
        // Entries 3 to 6 change only when both flags are set, for example to "External Sales
        // report : Listed by Mobs".
        if (CattleStation && Quvo && i >= neSalesByMob && i <= nePurchasesByMob)
            caption = QStringLiteral("External ") + caption;
        // "Internal Transfers Out report" becomes "Group Transfers Out report"; the rest of the
        // caption stays.
        if (CattleStation && i >= neTransfersOutByMob && i <= neTransfersInByMob)
            caption.replace(QRegularExpression(QStringLiteral("internal"), QRegularExpression::CaseInsensitiveOption),
                            QStringLiteral("Group"));
        // The stored index is the table position that Story and EntrySQL expect. Entries are
        // dropped only from the end, so it also matches the position in the list.
        list.append({i, caption});
    }
    return list;
}

QString Story(int Index)
{
    // An index outside the table, such as -1, gives an empty text.
    return Index >= 0 && Index < int(std::size(kStories)) ? QString::fromLatin1(kStories[Index]) : QString();
}

// Each case but the balances fetches a stored statement, adds its condition, then sets the order.
// An index without a case returns an empty string, so check for that before opening a query. Quvo
// matters only to neAllChanges, ClientID only to neLossBalances.
QString EntrySQL(int Index, TDateTime From, TDateTime To, bool Quvo, int ClientID)
{
    const QString d = DateCondition(QStringLiteral("TheDate"), From, To);
    QString sql;
    switch (Index) {
    case neAllChanges:
        sql = Statement(Quvo ? "QuvoAuditTrail" : "AuditTrail");
        Sort(sql, QString());
        dbUtil::InsertSQLWhere(sql, DateCondition(QStringLiteral("LS_MobStats.TheDate"), From, To));
        Sort(sql, QStringLiteral("Category;MobCode;TheDate;JobNo"));
        break;
    case neDeathsByMob:
    case neDeathsByPaddock:
        sql = Statement("AuditTrail");
        Sort(sql, QString());
        // AuditTrail also serves the full list and the losses, so this test is what makes it a
        // deaths report.
        dbUtil::InsertSQLWhere(sql, QStringLiteral("(Deaths <> 0) AND ") + d);
        Sort(sql, Index == neDeathsByMob ? QStringLiteral("Category;MobCode;TheDate;JobNo")
                                         : QStringLiteral("Farm;Pdk;Category;MobCode;TheDate;JobNo"));
        break;
    case neSalesByMob:
    case neTransfersOutByMob:
        // Listed by category: the stored date order would split a category's groups.
        sql = Statement(Index == neSalesByMob ? "SalesRpt" : "QuvoGrpSalesRecsRpt");
        dbUtil::InsertSQLWhere(sql, d);
        Sort(sql, QStringLiteral("Category;SaleGroup;TheDate;JobNo;MobCode"));
        break;
    case neSalesByPaddock:
    case neTransfersOutByPaddock:
        sql = Statement(Index == neSalesByPaddock ? "SalesRpt" : "QuvoGrpSalesRecsRpt");
        Sort(sql, QString());
        dbUtil::InsertSQLWhere(sql, d);
        Sort(sql, Index == neSalesByPaddock ? QStringLiteral("Farm;PdkId;TheDate;JobNo;MobId")
                                            : QStringLiteral("Farm;PdkId;TheDate;JobNo"));
        break;
    case neSalesByClass:
    case neTransfersOutByClass:
        sql = Statement(Index == neSalesByClass ? "SalesRpt" : "QuvoGrpSalesRecsRpt");
        dbUtil::InsertSQLWhere(sql, d);
        // The class comes after Category and SaleGroup, so its rows are consecutive only within
        // one sale group.
        Sort(sql, QStringLiteral("Category;SaleGroup;classname;TheDate;JobNo;MobId;PdkId"));
        break;
    case nePurchasesByMob:
    case neTransfersInByMob:
        sql = Statement(Index == nePurchasesByMob ? "PurchReps" : "QuvoPurchReps");
        Sort(sql, QString());
        dbUtil::InsertSQLWhere(sql, DateCondition(QStringLiteral("LS_MobStats.TheDate"), From, To));
        Sort(sql, QStringLiteral("Category;MobCode;TheDate;JobNo"));
        break;
    case neLossesByMob:
    case neLossesByPaddock:
        sql = Statement("AuditTrail");
        Sort(sql, QString());
        // Testing for nonzero rather than positive keeps rows of either sign, losses as well as
        // found stock.
        dbUtil::InsertSQLWhere(sql, QStringLiteral("(Losses <> 0)"));
        dbUtil::InsertSQLWhere(sql, d);
        Sort(sql, Index == neLossesByMob ? QStringLiteral("Category;MobCode;Farm;Pdk;TheDate;JobNo")
                                         : QStringLiteral("Farm;Pdk;Category;MobCode;TheDate;JobNo"));
        break;
    case neLossBalances: sql = LossBalancesSQL(ClientID); break;
    case neKilledByUnit:
    case neKilledByEmployee:
        // The kills are a union inside a derived table: the dates apply to the whole.
        sql = Statement("RationsRep");
        // The order is dealt with before the wrapping, because this text ends up inside the
        // parentheses; the report's own ORDER BY goes outside them.
        Sort(sql, QString());
        sql = QStringLiteral("SELECT Q.* FROM (") + sql + QStringLiteral(") AS Q WHERE ") +
              DateCondition(QStringLiteral("Q.TheDate"), From, To);
        sql += QStringLiteral("\n\r") + (Index == neKilledByUnit
                                             ? QStringLiteral("ORDER BY TheDate, Employee, NumberOfDeaths")
                                             : QStringLiteral("ORDER BY Purpose DESC, Employee, TheDate, NumberOfDeaths"));
        break;
    default: break;
    }
    return sql;
}

// The inner join drops figures whose mob is not listed for the same client, while the left joins
// keep mobs without a category or paddock. Mobs sharing category, code and nickname fall into one
// row. A mob with losses of 5 and -5 sums to 0 and is left out by the HAVING.
QString LossBalancesSQL(int ClientID)
{
    return QStringLiteral(
               "SELECT LS_Categories.Category, LS_MobsList.MobCode, LS_MobsList.Nickname, SUM(LS_MobStats.Losses) AS "
               "SumOfLosses , LAST(LSPdks_Reports.Farm) AS LastOfFarm FROM ((LS_MobStats INNER JOIN LS_MobsList ON "
               "(LS_MobStats.MobID = LS_MobsList.MobID AND LS_MobStats.ClientID = LS_MobsList.ClientID)) LEFT JOIN "
               "LS_Categories ON LS_MobsList.CatID = LS_Categories.CatID) LEFT JOIN LSPdks_Reports ON "
               "(LS_MobStats.PdkID = LSPdks_Reports.PdkID AND LS_MobStats.ClientID = LSPdks_Reports.ClientID) WHERE "
               "(LS_MobsList.ClientID = %1) GROUP BY LS_Categories.Category, LS_MobsList.MobCode, LS_MobsList.Nickname "
               "HAVING SUM(LS_MobStats.Losses) <> 0 ORDER BY LS_Categories.Category, LS_MobsList.MobCode ")
        .arg(ClientID);
}

// Average weight and head price are weighted by head, the kilogram price by the row's average
// weight. Rows of 10 head at 400 kg and 3.00 per kg, and 30 head at 500 kg and 2.00, give Sales
// 40, SalesWeight 19000, KgPrice 2200 and Weight 900.
void TSalesTotals::Add(double RowSales, double AveWeight, double PriceKg, double PricePerHead, double TotVal,
                       double RowMiscCosts, double RowMiscIncome)
{
    Sales += RowSales;
    SalesWeight += RowSales * AveWeight;
    KgPrice += PriceKg * AveWeight;
    Weight += AveWeight;
    HeadPrice += PricePerHead * RowSales;
    Income += TotVal;
    MiscCosts += RowMiscCosts;
    MiscIncome += RowMiscIncome;
}

double TSalesTotals::AverageWeight() const
{
    // With the two rows above, 19000 / 40 = 475 kg. Only a zero count is guarded, so a negative
    // total still divides.
    return Sales == 0 ? 0 : SalesWeight / Sales;
}

double TSalesTotals::PricePerKg() const
{
    // Continuing the example, 2200 / 900 is about 2.44 per kg.
    return Weight <= 0 ? 0 : KgPrice / Weight;
}

double TSalesTotals::PricePerHead() const
{
    return Sales <= 0 ? 0 : HeadPrice / Sales;
}

void TPurchaseTotals::Add(double RowTally, double RowTotVal, double RowMiscCosts)
{
    Tally += RowTally;
    TotVal += RowTotVal;
    MiscCosts += RowMiscCosts;
}

double TPurchaseTotals::PriceExclMisc() const
{
    // TotVal already contains the miscellaneous costs, so they are taken off here. For 20 head, a
    // value of 10500 and costs of 500, this gives 500 a head and PriceInclMisc gives 525.
    return Tally == 0 ? 0 : (TotVal - MiscCosts) / Tally;
}

double TPurchaseTotals::PriceInclMisc() const
{
    return Tally == 0 ? 0 : TotVal / Tally;
}

QString CauseLine(const QString &Name, int Deaths)
{
    return Name + QStringLiteral(" (") + QString::number(Deaths) + QLatin1Char(')');
}

} // namespace LSNumbers
