/*
 * Builds the livestock tables and queries by name in one module object, hands them out on request
 * and closes them together. The record queries are put together from a small description of
 * source, columns, joins and condition, which is kept so that the same list can be rebuilt for a
 * single job. A query's text is first stored as its design text and reaches the query object when
 * it is first looked up; callers may then change it and later restore the design. Handlers run
 * after opening set which fields are visible and how they are labelled for the client's mode. The
 * registration at the end ties the module to the rest of the program, which reaches it through one
 * global pointer that is null until the module is created.
 */
#include "vek/livestock/LSData.h"
#include "vek/livestock/LSStockingQueries.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/ClientDatasetHooks.h"
#include "vek/base/DataModules.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/DiaryDatasetHooks.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSSettings.h"
#include "vek/base/Registry.h"
#include "vek/records/RecsDatasets.h"

#include <QCoreApplication>

// Null until GetLSData creates the module and null again once that object is destroyed, so code
// that must not create it tests this pointer first.
TLSData *LSData = nullptr;

// The record queries share one shape: the kind's rows (alias T, a table or a derived table) with the mob's code,
// category and nickname, the paddock and farm names ("Yards" and no farm for the yards), and the job's notice
// number. Group is the row's own group, else the mob's nickname.
struct TLSData::TRecordSQL {
    // The source alone is required; the defaults below describe a row that is listed by its own
    // PdkID and has its own group.
    explicit TRecordSQL(const QString &From) : Source(From) {}
    QString Source;                            // table name, or "(SELECT ...)"
    QString PdkID = QStringLiteral("T.PdkID"); // the paddock the line shows
    // False keeps T.[Group] out of the text, and the mob's nickname is listed as the group. Needed
    // for a source that supplies no such column, like the derived tables that leave it out.
    bool HasGroup = true;
    // True adds the notice's number and reference by joining QV_san on T.SANID, so the source must
    // then supply SANID.
    bool HasSANID = false;
    // Listed after the shared columns. They may use the aliases T, M, P and J, S with HasSANID,
    // and whatever aliases Joins brings in.
    QStringList Columns;
    QStringList Joins;
    // The bare condition without the word WHERE. It may contain OR, since JobSQL puts it in
    // brackets before adding the job.
    QString Where;
    QString OrderBy;
};

namespace {

// The source has to supply ClientID, JobNo, Sequence, MobID and TheDate as well as the paddock
// column named by PdkID; a derived table must rename its columns to fit. The result is complete
// SQL with no parameters of its own.
QString RecordSQL(const TLSData::TRecordSQL &R)
{
    // Nz turns a null group into an empty text, so null and empty both fall back to the nickname.
    const QString group = R.HasGroup ? QStringLiteral("IIf(Nz(T.[Group], '') = '', M.Nickname, T.[Group]) AS [Group]")
                                     : QStringLiteral("M.Nickname AS [Group]");
    // The paddock expression is used in four places of the text: here as PdkID, in the two tests
    // for -1 and in the join to the paddock list. A move that sets it to T.ToPdkID is therefore
    // listed wholly under its destination, with T.FromPdkID left to the query's own columns.
    QStringList cols = {QStringLiteral("T.ClientID"),
                        QStringLiteral("T.JobNo"),
                        QStringLiteral("T.Sequence"),
                        QStringLiteral("T.MobID"),
                        R.PdkID + QStringLiteral(" AS PdkID"),
                        QStringLiteral("T.TheDate"),
                        QStringLiteral("M.MobCode"),
                        QStringLiteral("M.CatID"),
                        QStringLiteral("M.SubCatID"),
                        QStringLiteral("M.YearBorn"),
                        group,
                        QStringLiteral("IIf(%1 = -1, '', P.Farm) AS Farm").arg(R.PdkID),
                        QStringLiteral("IIf(%1 = -1, 'Yards', P.Pdk) AS Pdk").arg(R.PdkID),
                        QStringLiteral("P.FarmID"),
                        QStringLiteral("J.MSBNo")};
    // Left joins keep a row whose mob, paddock or notice number is not found; inner joins would
    // make it vanish from the list. Mob, paddock and job are matched together with ClientID, so a
    // row is not paired with another client's record of the same number.
    QString from = QStringLiteral("((%1 AS T LEFT JOIN LS_MobsList AS M ON (T.MobID = M.MobID AND T.ClientID = "
                                  "M.ClientID)) LEFT JOIN LSPaddockList AS P ON (%2 = P.PdkID AND T.ClientID = "
                                  "P.ClientID)) LEFT JOIN LS_JobNoMSBNo AS J ON (T.ClientID = J.ClientID AND T.JobNo = "
                                  "J.JobNo)")
                       .arg(R.Source, R.PdkID);
    if (R.HasSANID) {
        cols << QStringLiteral("S.DisplaySANID") << QStringLiteral("S.DocumentRef AS ReferenceNo");
        from = QStringLiteral("(") + from + QStringLiteral(") LEFT JOIN QV_san AS S ON T.SANID = S.SANID");
    }
    // Access SQL wants several joins nested in brackets, so what has been built so far is wrapped
    // before each further join. Two extra joins end as ((from) join1) join2, which lets the second
    // refer to aliases of the first.
    for (const QString &join : R.Joins)
        from = QStringLiteral("(") + from + QStringLiteral(") ") + join;
    cols << R.Columns;
    QString sql = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + from;
    if (!R.Where.isEmpty())
        sql += QStringLiteral(" WHERE ") + R.Where;
    if (!R.OrderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + R.OrderBy;
    return sql;
}

// The number-change columns of LS_MobStats and the adjustment each is listed as.
struct TAdjustment {
    // Put in square brackets when used, as Add is a reserved word in SQL.
    const char *Column;
    const char *Condition;
    // Goes into the select as it stands, so a fixed text needs its own single quotes, and an
    // expression can choose between two texts.
    const char *Text; // SQL expression
};
// A row is listed once for each condition it meets: activity 1154 with DeathsSA 2 and StraysIn 3
// gives the two lines Deaths 2 and Strays In 3. The column Found appears twice, but under
// different activities, so one row's found head are not listed twice.
const TAdjustment Adjustments[] = {
    {"DeathsSA", "T.DeathsSA > 0 AND T.ActivityID IN (1154, 1175)",
     "IIf(T.ActivityID = 1175, 'Est. Deaths', 'Deaths')"},
    {"DeathsReinst", "T.DeathsReinst <> 0", "'Reinstated Deaths'"},
    {"LossesSA", "T.LossesSA <> 0", "'Losses'"},
    {"Found", "T.Found > 0 AND T.ActivityID = 1154", "'Found'"},
    {"RationsSA", "T.RationsSA <> 0", "'Rations'"},
    {"RationsReinst", "T.RationsReinst <> 0", "'Reinstated Rations'"},
    {"StraysIn", "T.StraysIn <> 0", "'Strays In'"},
    {"StraysOut", "T.StraysOut <> 0", "'Strays Out'"},
    {"Add", "T.[Add] <> 0", "'Add (Tally Update)'"},
    {"Remove", "T.[Remove] <> 0", "'Remove (Tally Update)'"},
    {"Found", "T.Found <> 0 AND T.ActivityID = 1185", "'Death & Found'"},
};

// Builds one record select per adjustment and stacks them. The column list is the same in each
// pass, which the union needs, as it pairs columns by position.
QString NumRecsSQL()
{
    QStringList parts;
    for (const TAdjustment &a : Adjustments) {
        TLSData::TRecordSQL r{QStringLiteral("LS_MobStats")};
        r.HasSANID = true;
        r.Columns = {QStringLiteral("T.[%1] AS Tally").arg(QLatin1String(a.Column)),
                     QLatin1String(a.Text) + QStringLiteral(" AS Adjustment"),
                     QStringLiteral("T.ActivityID"),
                     QStringLiteral("T.LotNumber"),
                     QStringLiteral("T.LinkedSANID"),
                     QStringLiteral("T.Comments"),
                     QStringLiteral("T.Edited")};
        r.Where = QLatin1String(a.Condition);
        parts << RecordSQL(r);
    }
    // UNION ALL keeps lines that happen to be equal in all columns, where a plain UNION would
    // merge them and lose head. The outer select gives the stacked rows a name, so they can be
    // sorted by Adjustment, a column that exists only as an alias inside.
    return QStringLiteral("SELECT U.* FROM (") + parts.join(QStringLiteral(" UNION ALL ")) +
           QStringLiteral(") AS U ORDER BY U.JobNo, U.Adjustment");
}

// LS_MobStats summed per job, sequence, mob, paddock and date: the sale and group-transfer lines.
QString GroupedMobStats(const QString &Having)
{
    // Having tests the totals of a group, not single rows: sales of 30 and -10 stay as one line
    // with Tally 20, while 10 and -10 cancel out and fail Sum(Sales) > 0. Columns that are neither
    // key nor sum need an aggregate, so Max takes one value for the group. The result is a
    // bracketed select, ready to be used as a record source with alias T.
    return QStringLiteral(
               "(SELECT ClientID, JobNo, Sequence, MobID, PdkID, TheDate, Max([Group]) AS [Group], Max(ActivityID) AS "
               "ActivityID, Sum(Sales) AS Tally, Sum(Transfers) AS Transfers, Sum(MiscCosts) AS MiscCosts, Sum(TotVal) "
               "AS TotCost, Max(CostPerHead) AS CostPerHead, Max(Comments) AS Comments, Min(Edited) AS Edited, "
               "Max(SANID) AS SANID, Max(SupplierID) AS SupplierID, Max(LinkTo_ClientID) AS LinkTo_ClientID, "
               "Max(AvgWeight) AS AvgWeight, Max(SaleGroup) AS SaleGroup FROM LS_MobStats GROUP BY ClientID, JobNo, "
               "Sequence, MobID, PdkID, TheDate HAVING ") +
           Having + QLatin1Char(')');
}

// The from-paddock of the job's movement (agistments away and returns).
QString JobMoveFromPdk(const QString &Column)
{
    // Runs as a subselect tied to the outer row's ClientID and JobNo, so it works only in a query
    // whose source is called T. Max brings it down to the single value a subselect may return; if
    // a job has several moves, the highest name is shown. The yards have no paddock row to read,
    // hence the fixed 'Yards' for the paddock and an empty farm.
    return QStringLiteral("(SELECT Max(IIf(V.FromPdkID = -1, %1, F.%2)) FROM LS_Moves AS V LEFT JOIN LSPaddockList AS "
                          "F ON (V.FromPdkID = F.PdkID AND V.ClientID = F.ClientID) WHERE V.ClientID = T.ClientID AND "
                          "V.JobNo = T.JobNo)")
        .arg(Column == QLatin1String("Pdk") ? QStringLiteral("'Yards'") : QStringLiteral("''"), Column);
}

// Whether health details were entered for the job's mob (the trading records show it).
const QString HealthStatusEntered =
    QStringLiteral("IIf(EXISTS (SELECT H.AutoRecID FROM QV_SANHealthDetails AS H WHERE H.ClientID = T.ClientID AND "
                   "H.JobNo = T.JobNo AND H.MobID = T.MobID), 1, 0) AS HealthStatusEntered");
// A subselect rather than a join, so that the number of rows stays the same whatever InvSuppliers
// returns; without a match the name is null.
const QString SupplierName =
    QStringLiteral("(SELECT Max(V.Supplier) FROM InvSuppliers AS V WHERE V.SupplierID = T.SupplierID) AS Supplier");

// Several columns in one string: the column lists are joined with commas, so it can stand as one
// element of them. The names of activity, consumable and unit come from subselects, which leave
// the row count alone and give null where an ID has no match.
const QString MobRecsColumns = QStringLiteral(
    "T.Tally, T.RateHd, T.Cost, T.TtlCst AS TotCost, T.ActivityID, T.ConID, T.UnitID, T.BatchNo, T.BatchID, "
    "T.MethodID, T.MobRecsKey, T.CurrentMobTally, T.SelectByIAR, (SELECT Max(A.Activity) FROM LS_Activity AS A WHERE "
    "A.ActivityID = T.ActivityID) AS Activity, (SELECT Max(C.Consumable) FROM Consumables AS C WHERE C.ConID = "
    "T.ConID) AS Consumable, (SELECT Max(U.Unit) FROM Units AS U WHERE U.UnitID = T.UnitID) AS Unit");

// LS_MobStats rows of Where grouped by job, date, sale group (empty counts as "A") and the per-group sale details,
// Head the head sold of a row; sales also group by sequence, sale agreement and selling method.
QString SaleGroupsSQL(const QString &Head, const QString &Where, bool Sales)
{
    // Spelled out both in the select and in the grouping, because Access does not accept a column
    // alias in GROUP BY.
    const QString saleGroup = QStringLiteral("IIf(Nz(LS_MobStats.SaleGroup, '') = '', 'A', LS_MobStats.SaleGroup)");
    // The same text serves as select list and as GROUP BY list. A column that is not aggregated
    // has to be in both, so adding it here keeps the two in step.
    QString keys = QStringLiteral("LS_MobStats.ClientID, LS_MobStats.JobNo, LS_MobStats.TheDate, ");
    if (Sales)
        keys += QStringLiteral("LS_MobStats.Sequence, LS_MobStats.SAID, LS_MobStats.PriceSoldMethod, ");
    // These details are keys, so rows of one sale group that differ in any of them, such as price
    // or weight, come out as separate lines.
    keys += QStringLiteral("LS_MobStats.SalesClassID, LS_MobStats.ConditionScore, LS_MobStats.AvgWeight, "
                           "LS_MobStats.AveWeight, LS_MobStats.Yield, "
                           "LS_MobStats.PriceKg, LS_MobStats.SkinsPerHead, LS_MobStats.CostPerHead, "
                           "LS_MobStats.SRSubCatID, LS_MobStats.YearNumber");
    // The head expression replaces %1 in this middle piece alone, since arg is applied before the
    // pieces are added together. TotWeight is summed row by row: 10 head at an AveWeight of 400
    // add 4000, and a row without a weight adds 0 instead of making the product null.
    return QStringLiteral("SELECT ") + keys + QStringLiteral(", ") + saleGroup + QStringLiteral(" AS SaleGroup, ") +
           saleGroup +
           QStringLiteral(
               " AS SaleGroupDisplay, Sum(%1) AS Sales, Sum(%1) AS Tally, Sum(%1 * Nz(LS_MobStats.AveWeight, "
               "0)) AS TotWeight, Sum(LS_MobStats.TotVal) AS TotVal, Sum(LS_MobStats.TotVal) AS TotCost, "
               "Sum(LS_MobStats.MiscCosts) AS MiscCosts, Max(LS_MobStats.SANID) AS SanID, "
               "Max(LS_MobStats.DressedorLiveWeight) AS DressedorLiveWeight FROM LS_MobStats WHERE ")
               .arg(Head) +
           Where + QStringLiteral(" GROUP BY ") + keys + QStringLiteral(", ") + saleGroup;
}

} // namespace

TLSData::TLSData(QObject *Owner) : QObject(Owner)
{
    setObjectName(QStringLiteral("LSData"));
    // The last argument of AddTable says whether edits of the table go to the edit log; it is set
    // for these first three and not for the others.
    AddTable(QStringLiteral("SubCategories"), QStringLiteral("LS_SubCats"), true);
    AddTable(QStringLiteral("Categories"), QStringLiteral("LS_Categories"), true);
    AddTable(QStringLiteral("MobsList"), QStringLiteral("LS_MobsList"), true);
    AddTable(QStringLiteral("LADiary"), QStringLiteral("La_Diary"), false);
    AddTable(QStringLiteral("StkdPdks"), QStringLiteral("LS_StkdPdks"), false);
    AddTable(QStringLiteral("Mobrecs"), QStringLiteral("LS_MobRecs"), false);
    AddTable(QStringLiteral("MobStats"), QStringLiteral("LS_MobStats"), false);
    AddTable(QStringLiteral("Harvest"), QStringLiteral("LS_Harvest"), false);
    AddTable(QStringLiteral("MateSires"), QStringLiteral("LS_MateSires"), false);
    AddTable(QStringLiteral("Moves"), QStringLiteral("LS_Moves"), false);

    const QString common = QStringLiteral("T.Tally");
    {
        TLSData::TRecordSQL r{QStringLiteral("LS_Moves")};
        // Makes alias P the destination paddock, so the origin needs its own join F further down.
        r.PdkID = QStringLiteral("T.ToPdkID");
        // An origin of 0 is shown as 'New' and -1 as 'Yards'; neither name is read from the
        // paddock list. Any other number takes its name from F, or null if it is not listed there.
        r.Columns = {common,
                     QStringLiteral("T.ToPdkID"),
                     QStringLiteral("T.FromPdkID"),
                     QStringLiteral("IIf(T.FromPdkID = 0, 'New', IIf(T.FromPdkID = -1, 'Yards', F.Pdk)) AS FromPdk"),
                     QStringLiteral("IIf(T.FromPdkID = -1, '', F.Farm) AS FromFarm"),
                     QStringLiteral("P.FarmID AS ToFarmID"),
                     QStringLiteral("P.Farm AS ToFarm"),
                     QStringLiteral("T.TheTime"),
                     QStringLiteral("T.Display"),
                     QStringLiteral("T.SelectByIAR")};
        r.Joins = {
            QStringLiteral("LEFT JOIN LSPaddockList AS F ON (T.FromPdkID = F.PdkID AND T.ClientID = F.ClientID)")};
        // The move half of a split is listed with the split.
        r.Where = QStringLiteral("T.Display <> 0 AND NOT EXISTS (SELECT X.AutoRecID FROM LS_Splits AS X WHERE "
                                 "X.ClientID = T.ClientID AND X.JobNo = T.JobNo AND X.GoneToPdkId = T.ToPdkID AND "
                                 "X.GoneToMobID = T.MobID)");
        r.OrderBy = QStringLiteral("T.JobNo");
        AddQuery(QStringLiteral("MovRecs"), r);
    }
    // Added as finished text without its parts, so JobSQL has nothing to rebuild for this name and
    // returns an empty string.
    AddQuery(QStringLiteral("NumRecs"), NumRecsSQL());
    {
        TLSData::TRecordSQL r{QStringLiteral("LS_MobStats")};
        r.HasSANID = true;
        // The percentage is a plain ratio: 90 births from 100 dams give 0.9. A missing or zero
        // DamTally gives 0, which avoids a division by zero or a null.
        r.Columns = {QStringLiteral("T.Births AS Tally"),
                     QStringLiteral("T.DamMobID"),
                     QStringLiteral("D.MobCode AS Mothers"),
                     QStringLiteral("T.DamTally"),
                     QStringLiteral("IIf(Nz(T.DamTally, 0) = 0, 0, T.Births / T.DamTally) AS Percentage"),
                     QStringLiteral("T.SRSubCatID"),
                     QStringLiteral("T.YearNumber"),
                     QStringLiteral("T.BreedID"),
                     QStringLiteral("T.MarketCategoryID"),
                     QStringLiteral("T.StillBorns"),
                     QStringLiteral("T.MatingID"),
                     QStringLiteral("T.AveWeight"),
                     QStringLiteral("T.AvgWeight"),
                     QStringLiteral("T.ActivityID"),
                     QStringLiteral("T.Comments"),
                     QStringLiteral("T.Edited")};
        r.Joins = {QStringLiteral("LEFT JOIN LS_MobsList AS D ON T.DamMobID = D.MobID")};
        r.Where = QStringLiteral("T.Births <> 0");
        AddQuery(QStringLiteral("Bthrecs"), r);
    }
    {
        TLSData::TRecordSQL r{QStringLiteral("LS_MobStats")};
        r.HasSANID = true;
        // A purchase without a recorded mob tally, or with 0, shows the purchased head as the
        // mob's tally.
        r.Columns = {QStringLiteral("T.Purchases AS Tally"),
                     QStringLiteral("T.CostPerHead AS Cost"),
                     QStringLiteral("T.TotVal AS TotCost"),
                     QStringLiteral("IIf(Nz(T.CurrentMobTally, 0) = 0, T.Purchases, T.CurrentMobTally) AS "
                                    "CurrentMobTally"),
                     QStringLiteral("T.MiscCosts"),
                     QStringLiteral("T.SupplierID"),
                     QStringLiteral("T.BreedID"),
                     QStringLiteral("T.SAID"),
                     QStringLiteral("T.SANID"),
                     QStringLiteral("T.NationalLivestockNumber"),
                     QStringLiteral("T.AvgWeight"),
                     QStringLiteral("T.ActivityID"),
                     QStringLiteral("T.Comments"),
                     QStringLiteral("T.SelectByIAR"),
                     QStringLiteral("T.Edited"),
                     HealthStatusEntered};
        r.Where = QStringLiteral("T.Purchases > 0");
        AddQuery(QStringLiteral("PchRecs"), r);
    }
    {
        TLSData::TRecordSQL r{GroupedMobStats(QStringLiteral("Sum(Sales) > 0"))};
        r.HasSANID = true;
        // Cost is the average over the summed rows: a total of 5000 for 20 head gives 250. Here
        // Tally is the summed sales of the grouped source, not a column of LS_MobStats.
        r.Columns = {QStringLiteral("T.Tally"),      QStringLiteral("T.MiscCosts"),
                     QStringLiteral("T.TotCost"),    QStringLiteral("IIf(T.Tally = 0, 0, T.TotCost / T.Tally) AS Cost"),
                     QStringLiteral("T.SANID"),      QStringLiteral("T.SupplierID"),
                     QStringLiteral("T.AvgWeight"),  QStringLiteral("T.SaleGroup"),
                     QStringLiteral("T.ActivityID"), QStringLiteral("T.Comments"),
                     QStringLiteral("T.Edited"),     HealthStatusEntered};
        AddQuery(QStringLiteral("SalRecs"), r);
    }
    {
        TLSData::TRecordSQL r{QStringLiteral("LS_MobStats")};
        r.HasSANID = true;
        r.Columns = {QStringLiteral("T.Transfers AS Tally"),
                     QStringLiteral("T.CostPerHead"),
                     QStringLiteral("T.MiscCosts"),
                     QStringLiteral("T.TotVal AS TotCost"),
                     QStringLiteral("B.ChildName AS FromFarm"),
                     QStringLiteral("T.LinkTo_ClientID"),
                     QStringLiteral("T.SAID"),
                     QStringLiteral("T.SANID"),
                     QStringLiteral("T.SupplierID"),
                     QStringLiteral("T.ActivityID"),
                     QStringLiteral("T.Comments"),
                     QStringLiteral("T.SelectByIAR"),
                     QStringLiteral("T.Edited"),
                     QStringLiteral("T.AvgWeight"),
                     QStringLiteral("T.DressedorLiveWeight"),
                     QStringLiteral("T.PriceDetails"),
                     SupplierName};
        r.Joins = {QStringLiteral("LEFT JOIN ClientBudget AS B ON T.LinkTo_ClientID = B.ID")};
        // Both signs are listed here. Activity 1174 is left out because QuvoGrpSalesRecs below
        // lists those rows.
        r.Where = QStringLiteral("T.Transfers <> 0 AND T.ActivityID <> 1174");
        AddQuery(QStringLiteral("TrnRecs"), r);
    }
    // Shared by the three agistment queries so that their common columns stay alike; away and
    // returned agistments add the paddock names to their own copy.
    const QStringList agistColumns = {QStringLiteral("T.Agistments AS Tally"),
                                      QStringLiteral("T.CostPerHead"),
                                      QStringLiteral("T.MiscCosts"),
                                      QStringLiteral("T.MiscIncome"),
                                      QStringLiteral("T.TotalDays"),
                                      QStringLiteral("T.TotVal AS TotCost"),
                                      QStringLiteral("T.SupplierID"),
                                      QStringLiteral("T.SaleGroup"),
                                      QStringLiteral("T.SANID"),
                                      QStringLiteral("T.NewMobId"),
                                      QStringLiteral("T.ActivityID"),
                                      QStringLiteral("T.Comments"),
                                      QStringLiteral("T.Edited"),
                                      QStringLiteral("T.AvgWeight"),
                                      QStringLiteral("T.DressedorLiveWeight"),
                                      QStringLiteral("T.PriceDetails"),
                                      SupplierName};
    {
        TLSData::TRecordSQL r{QStringLiteral("LS_MobStats")};
        r.HasSANID = true;
        r.Columns = agistColumns;
        // Rows of sale group 'E' with activity 1172 or 1173 are kept out of this list. Nz matters
        // here: with a null sale group and one of those activities the bracket would be null, its
        // NOT null as well, and the row would be lost.
        r.Where = QStringLiteral("T.Agistments <> 0 AND NOT (Nz(T.SaleGroup, '') = 'E' AND T.ActivityID IN (1172, "
                                 "1173))");
        AddQuery(QStringLiteral("Agtrecs"), r);
    }
    // Builds the away and the return list in one loop, as they differ in name and condition alone:
    // the sign of Agistments separates them, below zero for away and above zero for returns.
    for (const bool away : {true, false}) {
        TLSData::TRecordSQL r{QStringLiteral("LS_MobStats")};
        r.HasSANID = true;
        r.Columns = agistColumns;
        // The origin is looked up in the moves of the same job, since it is not among this query's
        // own columns. The destination is the row's own paddock, which RecordSQL has already
        // joined as P.
        r.Columns << JobMoveFromPdk(QStringLiteral("Pdk")) + QStringLiteral(" AS FromPdk")
                  << JobMoveFromPdk(QStringLiteral("Farm")) + QStringLiteral(" AS FromFarm")
                  << QStringLiteral("P.Farm AS ToFarm");
        r.Where = away ? QStringLiteral("T.Agistments < 0 AND T.SaleGroup = 'E'")
                       : QStringLiteral("T.Agistments > 0 AND T.SaleGroup = 'E'");
        AddQuery(away ? QStringLiteral("AgtAwayRecs") : QStringLiteral("AgtReturnRecs"), r);
    }
    {
        // Activity 1174 keeps a group whatever the sign of its total; other groups need a total
        // above zero. The source calls the summed sales Tally, so the columns below take the head
        // from T.Transfers instead.
        TLSData::TRecordSQL r{GroupedMobStats(QStringLiteral("Sum(Transfers) > 0 OR Max(ActivityID) = 1174"))};
        r.HasSANID = true;
        r.Columns = {QStringLiteral("T.Transfers AS Tally"),
                     QStringLiteral("T.MiscCosts"),
                     QStringLiteral("T.TotCost"),
                     QStringLiteral("IIf(T.Transfers = 0, 0, T.TotCost / T.Transfers) AS Cost"),
                     QStringLiteral("T.CostPerHead"),
                     QStringLiteral("B.ChildName AS ToFarm"),
                     QStringLiteral("T.SANID"),
                     QStringLiteral("T.ActivityID"),
                     QStringLiteral("T.Comments"),
                     QStringLiteral("T.Edited"),
                     HealthStatusEntered};
        r.Joins = {QStringLiteral("LEFT JOIN ClientBudget AS B ON T.LinkTo_ClientID = B.ID")};
        AddQuery(QStringLiteral("QuvoGrpSalesRecs"), r);
    }
    // Divides LS_MobRecs by activity: 1 goes to SupRecs, 9 and 14 to ShearingRecs, the rest above
    // 1 to VetRecs, -2 to PrgRecs and -1 to MatRecs. The conditions do not overlap, so a record is
    // listed in one place; a change to one of them has to be matched in the others.
    const auto mobRecs = [this](const QString &Name, const QString &Where, const QStringList &Extra) {
        TLSData::TRecordSQL r{QStringLiteral("LS_MobRecs")};
        r.Columns = QStringList{MobRecsColumns} + Extra;
        r.Where = Where;
        AddQuery(Name, r);
    };
    mobRecs(QStringLiteral("VetRecs"), QStringLiteral("T.ActivityID > 1 AND T.ActivityID NOT IN (9, 14)"), {});
    mobRecs(QStringLiteral("SupRecs"), QStringLiteral("T.ActivityID = 1"), {});
    mobRecs(QStringLiteral("ShearingRecs"), QStringLiteral("T.ActivityID IN (9, 14)"),
            {QStringLiteral("T.IsCrutching"), QStringLiteral("T.ShearingID"), QStringLiteral("T.Labour")});
    mobRecs(QStringLiteral("PrgRecs"), QStringLiteral("T.ActivityID = -2"),
            {QStringLiteral("T.DueDate"), QStringLiteral("T.MatingID"), QStringLiteral("T.IsLastPregTest")});
    // A mating is one mob record per dam mob of the built-in activity "Mating" (-1), the sire percentage its rate.
    mobRecs(QStringLiteral("MatRecs"), QStringLiteral("T.ActivityID = -1"),
            {QStringLiteral("T.MatingID"), QStringLiteral("T.RateHd AS [Sire Percentage]"),
             QStringLiteral("(SELECT Max(S.MatingSeason) FROM LS_MatingSeasons AS S WHERE S.MatingID = T.MatingID) "
                            "AS Comments")});
    {
        TLSData::TRecordSQL r{QStringLiteral("LS_MateSires")};
        r.HasGroup = false;
        // A sire row's mob is its MobID.
        r.Columns = {QStringLiteral("T.MobID AS SireMobID"), QStringLiteral("T.Tally"), QStringLiteral("SM.MobCode AS SireMobCode"),
                     QStringLiteral("SM.Nickname AS SireGroup"),
                     QStringLiteral("(SELECT Max(R.MobID) FROM LS_MobRecs AS R WHERE R.ClientID = T.ClientID AND "
                                    "R.JobNo = T.JobNo AND R.ActivityID = -1) AS DamMobID")};
        // Joins the mob list a second time, as SM, so that the code and nickname can be listed
        // under sire names of their own. The dam mob comes from the mating record of the same job;
        // with several dam mobs the subselect gives the highest MobID.
        r.Joins = {QStringLiteral("LEFT JOIN LS_MobsList AS SM ON T.MobID = SM.MobID")};
        AddQuery(QStringLiteral("MatSireRecs"), r);
    }
    // The sire rows of one mating (:j, client :c) as the matings page lists them: the sire mobs by paddock, mob
    // and code, then the animals off farm, then the individual animals.
    {
        // A pattern filled in two steps: the first arg puts the part number in place of %1, the
        // second the condition in place of %2. Each part contains :j and :c, so the finished union
        // has both markers three times.
        const QString part = QStringLiteral(
            "SELECT %1 AS Part, S.PdkID AS PdkID, S.MobID AS MobID, M.MobCode AS MobCode, S.OffFarm, S.Tally, "
            "S.CurrentMobTally, S.SireOutDate, P.Pdk FROM (LS_MateSires AS S LEFT JOIN LS_MobsList AS M ON S.MobID = M.MobID) LEFT JOIN LSPaddockList "
            "AS P ON (S.PdkID = P.PdkID AND S.ClientID = P.ClientID) WHERE S.JobNo = :j AND S.ClientID = :c AND %2");
        // Marks a row that names neither a mob nor a paddock: both numbers are -99 or 0.
        const QString individuals = QStringLiteral("S.MobID IN (-99, 0) AND S.PdkID IN (-99, 0)");
        // The conditions exclude one another, so a sire row is listed once: a row with OffFarm set
        // goes to part 1 even if mob and paddock are both 0, because part 2 asks for OffFarm 0.
        // Part is the first sort key and so keeps the three blocks apart. The text is added
        // without parts, so JobSQL does not cover it.
        AddQuery(QStringLiteral("MatSireEditRecs"),
                 part.arg(0).arg(QStringLiteral("Nz(S.OffFarm, 0) = 0 AND NOT (") + individuals + u')') +
                     QStringLiteral(" UNION ALL ") + part.arg(1).arg(QStringLiteral("S.OffFarm <> 0")) +
                     QStringLiteral(" UNION ALL ") +
                     part.arg(2).arg(QStringLiteral("Nz(S.OffFarm, 0) = 0 AND ") + individuals) +
                     QStringLiteral(" ORDER BY Part, PdkID, MobID, MobCode"));
    }
    {
        TLSData::TRecordSQL r{QStringLiteral("LS_Harvest")};
        r.HasGroup = false;
        r.Columns = {QStringLiteral("T.SelectByIAR")};
        AddQuery(QStringLiteral("HarRecs"), r);
    }
    {
        // Joins the weaned mobs of LS_WeaningsDetail to their job's row in LS_Weanings. Mob,
        // paddock and tally come from the detail; date, sequence, mating and the dam mob come from
        // the head row, whose MobID is renamed because T.MobID has to be the weaned mob.
        TLSData::TRecordSQL r{
            QStringLiteral("(SELECT D.ClientID, D.JobNo, W.Sequence, W.TheDate, D.MobID, D.PdkID, D.Tally, "
                           "W.MatingID, W.MobID AS DamMobID FROM LS_WeaningsDetail AS D INNER JOIN LS_Weanings "
                           "AS W ON (D.ClientID = W.ClientID AND D.JobNo = W.JobNo))")};
        r.HasGroup = false;
        // The weight is taken from the attribute row of the same client, job and mob, the highest
        // if there are several, and is null when none was recorded.
        r.Columns = {QStringLiteral("T.Tally"), QStringLiteral("T.MatingID"), QStringLiteral("T.DamMobID"),
                     QStringLiteral("(SELECT Max(A.BW) FROM LS_Attributes AS A WHERE A.ClientID = T.ClientID AND "
                                    "A.JobNo = T.JobNo AND A.MobID = T.MobID) AS WeaningWeight")};
        AddQuery(QStringLiteral("WeaningRecs"), r);
    }
    {
        // Renames the receiving mob and paddock to MobID and ToPdkID, the names the shared shape
        // reads, so a split is listed under the mob it created or joined. The mob it came from is
        // kept as SplitFromMobID and gets its code through the extra join SM.
        TLSData::TRecordSQL r{
            QStringLiteral("(SELECT ClientID, JobNo, Sequence, TheDate, GoneToMobID AS MobID, GoneToPdkId "
                           "AS ToPdkID, PdkId AS FromPdkID, MobId AS SplitFromMobID, [Group], Tally, Edited, "
                           "SANID FROM LS_Splits WHERE MobId > 0)")};
        r.PdkID = QStringLiteral("T.ToPdkID");
        r.HasSANID = true;
        r.Columns = {
            QStringLiteral("T.Tally"),          QStringLiteral("T.ToPdkID"),
            QStringLiteral("T.FromPdkID"),      QStringLiteral("IIf(T.FromPdkID = -1, 'Yards', F.Pdk) AS FromPdk"),
            QStringLiteral("T.SplitFromMobID"), QStringLiteral("SM.MobCode AS splitfrommobcode"),
            QStringLiteral("T.Edited")};
        r.Joins = {
            QStringLiteral("LEFT JOIN LSPaddockList AS F ON (T.FromPdkID = F.PdkID AND T.ClientID = F.ClientID)"),
            QStringLiteral("LEFT JOIN LS_MobsList AS SM ON T.SplitFromMobID = SM.MobID")};
        // Leaves out splits from or to off farm, which is paddock -99.
        r.Where = QStringLiteral("T.FromPdkID <> -99 AND T.ToPdkID <> -99");
        r.OrderBy = QStringLiteral("T.JobNo");
        AddQuery(QStringLiteral("SplitRecs"), r);
    }
    // Shared by the three lists read from LS_StkdPdks below, which differ in their condition on
    // BCDExcept, Current and Tally.
    const QStringList stockedColumns = {common,
                                        QStringLiteral("T.[Current]"),
                                        QStringLiteral("T.BCDExcept"),
                                        QStringLiteral("T.BodyWgt"),
                                        QStringLiteral("T.CsIn"),
                                        QStringLiteral("T.DSE"),
                                        QStringLiteral("T.TheTime")};
    {
        TLSData::TRecordSQL r{QStringLiteral("LS_StkdPdks")};
        r.Columns = stockedColumns;
        r.Where = QStringLiteral("T.BCDExcept = 'G'");
        AddQuery(QStringLiteral("GroupNameChangeRecs"), r);
    }
    {
        TLSData::TRecordSQL r{QStringLiteral("LS_SRReclass")};
        r.HasGroup = false;
        r.Columns = {common,
                     QStringLiteral("T.MatingID"),
                     QStringLiteral("T.SrcSRSubCatID"),
                     QStringLiteral("SC.SRSubCategory AS SrcSRSubCategory"),
                     QStringLiteral("T.SrcYearNumber"),
                     QStringLiteral("T.DestSRSubCatID"),
                     QStringLiteral("DC.SRSubCategory AS DestSRSubCategory"),
                     QStringLiteral("T.DestYearNumber")};
        // The same category list is joined twice, once for the source and once for the
        // destination, so each ID gets its own name.
        r.Joins = {QStringLiteral("LEFT JOIN LS_AllSRCategories AS SC ON T.SrcSRSubCatID = SC.SRSubCatID"),
                   QStringLiteral("LEFT JOIN LS_AllSRCategories AS DC ON T.DestSRSubCatID = DC.SRSubCatID")};
        AddQuery(QStringLiteral("SRReclassRecs"), r);
    }
    // An attribute row written by a livestock activity (a treatment or feeding job) is that activity's.
    const QString lsActivity = QStringLiteral("IIf(EXISTS (SELECT R.AutoRecID FROM LS_MobRecs AS R WHERE R.ClientID = "
                                              "T.ClientID AND R.JobNo = T.JobNo), True, False) AS LSActivity");
    // Used by both attribute queries. The names are read from T, so a derived source has to pass
    // all of these columns through, as the one for AttRecsFull does.
    const QStringList attributeColumns = {QStringLiteral("T.BCDExcept"),    QStringLiteral("T.MinBW"),
                                          QStringLiteral("T.MaxBW"),        QStringLiteral("T.WOSB"),
                                          QStringLiteral("T.IsActual"),     QStringLiteral("T.Wet"),
                                          QStringLiteral("T.WeightNameID"), lsActivity};
    {
        TLSData::TRecordSQL r{QStringLiteral("LS_Attributes")};
        // TallyWeighed is listed twice, as Tally for readers that expect the common name and under
        // its own name, which AttRecsFull uses beside the stocked tally.
        r.Columns = {
            QStringLiteral("T.TallyWeighed AS Tally"), QStringLiteral("T.TallyWeighed"), QStringLiteral("T.DSE"),
            QStringLiteral("T.BW AS BodyWgt"),         QStringLiteral("T.CS AS CsIn"),   QStringLiteral("T.Display")};
        r.Columns << attributeColumns;
        r.Where = QStringLiteral("T.BCDExcept IN ('B', 'C', 'D') OR T.Display <> 0");
        AddQuery(QStringLiteral("AttRecs"), r);
    }
    {
        // Pairs an attribute row with the stocking row of the same client, job, mob and paddock,
        // so that head, DSE, weight and condition are those of the stock while TallyWeighed stays
        // the number weighed. The inner join drops attribute rows that have no such stocking row.
        TLSData::TRecordSQL r{
            QStringLiteral("(SELECT A.ClientID, A.JobNo, A.Sequence, A.TheDate, A.MobID, A.PdkID, A.[Group], "
                           "S.Tally, A.TallyWeighed, S.DSE, S.BodyWgt, S.CsIn, A.BCDExcept, A.MinBW, A.MaxBW, "
                           "A.WOSB, A.IsActual, A.Wet, A.WeightNameID, A.Display FROM LS_Attributes AS A "
                           "INNER JOIN LS_StkdPdks AS S ON (A.ClientID = S.ClientID AND A.JobNo = S.JobNo AND "
                           "A.MobID = S.MobID AND A.PdkID = S.PdkID) WHERE S.BCDExcept IN ('B', 'C', 'D') OR "
                           "A.Display <> 0)")};
        r.Columns = {QStringLiteral("T.Tally"), QStringLiteral("T.TallyWeighed"), QStringLiteral("T.DSE"),
                     QStringLiteral("T.BodyWgt"), QStringLiteral("T.CsIn")};
        r.Columns << attributeColumns;
        r.OrderBy = QStringLiteral("T.JobNo");
        AddQuery(QStringLiteral("AttRecsFull"), r);
    }
    {
        TLSData::TRecordSQL r{QStringLiteral("LS_StkdPdks")};
        r.Columns = stockedColumns;
        // Lists the stocking rows marked '#' or 'N' that are still current.
        r.Where = QStringLiteral("T.BCDExcept IN ('#', 'N') AND T.[Current] <> 0");
        AddQuery(QStringLiteral("PdkRecs"), r);
    }
    {
        TLSData::TRecordSQL r{QStringLiteral("LS_StkdPdks")};
        r.Columns = stockedColumns;
        // Collects stocking rows whose tally has fallen below zero; they need not be current.
        r.Where = QStringLiteral("T.BCDExcept IN ('#', 'N', 'B') AND T.Tally < 0");
        AddQuery(QStringLiteral("LSErrorRecs"), r);
    }
    {
        // Has no condition of its own, so the whole of LS_MobStats is listed; JobSQL then uses the
        // job number as the entire condition.
        TLSData::TRecordSQL r{QStringLiteral("LS_MobStats")};
        r.Columns = {
            QStringLiteral("T.AutoID"),       QStringLiteral("T.ActivityID"),      QStringLiteral("T.DeathsSA"),
            QStringLiteral("T.DeathsReinst"), QStringLiteral("T.RationsSA"),       QStringLiteral("T.RationsReinst"),
            QStringLiteral("T.LossesSA"),     QStringLiteral("T.Found"),           QStringLiteral("T.StraysIn"),
            QStringLiteral("T.StraysOut"),    QStringLiteral("T.[Add]"),           QStringLiteral("T.[Remove]"),
            QStringLiteral("T.Corrections"),  QStringLiteral("T.CurrentMobTally"), QStringLiteral("T.Comments"),
            QStringLiteral("T.SelectByIAR"),  QStringLiteral("T.SANID"),           QStringLiteral("T.Edited")};
        AddQuery(QStringLiteral("AlterRecs"), r);
    }

    // Report queries (read-only): those the data browser lists. The stocked paddocks hold the stocking rows of
    // every date: their readers test each row against the date they report on.
    AddQuery(QStringLiteral("StockedPaddocks"),
             QStringLiteral("SELECT S.* FROM ls_StockedPaddocks AS S WHERE S.MobID > 0 AND S.Tally > 0 AND S.PdkID <> "
                            "-99 ORDER BY S.Farm, S.Pdk, S.MobCode"));
    // A move from the yards has -1 as its origin and no paddock row, so the name is supplied here
    // and the farm stays null.
    AddQuery(QStringLiteral("MobMovements"),
             QStringLiteral("SELECT S.*, IIf(S.ComeFromPdkID = -1, 'Yards', F.Pdk) AS FromPdk, F.Farm AS FromFarm FROM "
                            "ls_StockedPaddocks AS S LEFT JOIN LSPaddockList AS F ON (S.ComeFromPdkID = F.PdkID AND "
                            "S.ClientID = F.ClientID) WHERE S.BCDExcept = '#' ORDER BY S.TheDate, S.Sequence"));
    AddQuery(QStringLiteral("StockingRates"),
             QStringLiteral("SELECT R.* FROM LS_StockingRates AS R WHERE R.PdkID <> -1 ORDER BY R.Farm, R.Pdk"));
    // A paddock of a real farm without current stock, and the days since stock last left it.
    AddQuery(
        QStringLiteral("EmptyPaddocks"),
        QStringLiteral("SELECT P.ClientID, P.FarmID, P.Farm, P.PdkID, P.Pdk, P.DseArea, Max(S.OutDate) AS "
                       "LastOutDate, IIf(Max(S.OutDate) Is Null, Null, Int(Date()) - Max(S.OutDate)) AS DaysEmpty "
                       "FROM LSPaddockList AS P LEFT JOIN LS_StkdPdks AS S ON (S.PdkID = P.PdkID AND S.ClientID = "
                       "P.ClientID) WHERE P.FarmID > 0 AND NOT EXISTS (SELECT C.StkdID FROM LS_StkdPdks AS C WHERE "
                       "C.PdkID = P.PdkID AND C.ClientID = P.ClientID AND C.[Current] <> 0 AND C.Tally > 0) GROUP "
                       "BY P.ClientID, P.FarmID, P.Farm, P.PdkID, P.Pdk, P.DseArea ORDER BY P.Farm, P.Pdk"));
    // The sale rows and the group transfers out, in the same columns.
    AddQuery(QStringLiteral("SalesRpt"),
             QStringLiteral("SELECT * FROM ls_sales ORDER BY TheDate, JobNo, MobCode, Sales"));
    AddQuery(QStringLiteral("QuvoGrpSalesRecsRpt"),
             QStringLiteral("SELECT * FROM ls_QuvoGroupSales ORDER BY TheDate, JobNo, MobCode, Sales"));
    // The sales of a job by sale group and the details the sale page keeps per group (the page reads them into
    // its work table by name and adds "ls_mobstats.JobNo = n", so the table keeps its own name).
    AddQuery(QStringLiteral("SalesBySaleGroups"),
             SaleGroupsSQL(QStringLiteral("LS_MobStats.Sales"), QStringLiteral("LS_MobStats.Sales > 0"), true));
    AddReportQueries();
    AddNoticeBrowsers();
}

// The report queries the livestock reports take and extend: their conditions and sort orders name the tables
// themselves (LS_MobStats.TheDate, LS_Categories.Category, ...), so these texts keep table names without aliases.
void TLSData::AddReportQueries()
{
    // Stocked rows of real mobs (not off farm) with their mob, category and paddock.
    const QString stockedFrom = QStringLiteral(
        "((LS_MobsList INNER JOIN LS_StkdPdks ON (LS_MobsList.MobID = LS_StkdPdks.MobID AND LS_MobsList.ClientID = "
        "LS_StkdPdks.ClientID)) INNER JOIN LS_Categories ON LS_MobsList.CatID = LS_Categories.CatID) LEFT JOIN "
        "LSPaddockList ON (LS_StkdPdks.PdkID = LSPaddockList.PdkID AND LS_StkdPdks.ClientID = LSPaddockList.ClientID)");
    // Any other sex code, and also a null one, ends as 'Mixed', because a comparison with null
    // does not count as true in IIf.
    const QString sexName = QStringLiteral(
        "IIf(LS_MobsList.Sex = 'M', LS_Categories.Males, IIf(LS_MobsList.Sex = 'F', LS_Categories.Females, "
        "IIf(LS_MobsList.Sex = 'N', LS_Categories.Neuter, 'Mixed')))");
    // Weighs the head by their DSE: 50 head at 1.5 give 75. A DSE that is 0, negative or null
    // counts as 1, so those 50 head give 50 and do not drop out of the total.
    const QString dseTally =
        QStringLiteral("Sum(LS_StkdPdks.Tally * IIf(LS_StkdPdks.DSE > 0, LS_StkdPdks.DSE, 1)) AS DSETally");
    // Used as select list and as grouping, and has to end with the sex expression: the select adds
    // " AS SexName" straight after it, which would name the wrong column if another one were put
    // last.
    const QString reconGroup = QStringLiteral("LSPaddockList.BusinessUnit, LS_StkdPdks.ClientID, LSPaddockList.Farm, "
                                              "LSPaddockList.Pdk, LS_StkdPdks.PdkID, "
                                              "LS_StkdPdks.[Current], LS_StkdPdks.TheDate, LS_StkdPdks.OutDate, "
                                              "LS_MobsList.MobCode, LS_MobsList.Nickname, "
                                              "LS_MobsList.Sex, LS_Categories.Category, ") +
                               sexName;
    // Date, out-date and the current flag are part of the grouping, so the rows of all dates stay
    // apart and a report can pick those in force on its own date.
    AddQuery(QStringLiteral("ReconReps"), QStringLiteral("SELECT ") + reconGroup +
                                              QStringLiteral(" AS SexName, Sum(LS_StkdPdks.Tally) AS SumOfTally, ") +
                                              dseTally + QStringLiteral(" FROM ") + stockedFrom +
                                              QStringLiteral(" WHERE LS_StkdPdks.PdkID <> -99 GROUP BY ") + reconGroup);
    // The current stock of each mob in each paddock.
    const QString currentGroup =
        QStringLiteral(
            "LS_StkdPdks.ClientID, LSPaddockList.Farm, LSPaddockList.Pdk, LS_StkdPdks.PdkID, LS_MobsList.MobID, "
            "LS_MobsList.MobCode, LS_MobsList.Nickname, LS_MobsList.Sex, LS_Categories.Category, ") +
        sexName;
    // Current stock alone, so the dates are not needed in the grouping and a mob's current rows in
    // one paddock add up to one line.
    AddQuery(QStringLiteral("ReconReps2"),
             QStringLiteral("SELECT ") + currentGroup +
                 QStringLiteral(" AS SexName, Sum(LS_StkdPdks.Tally) AS SumOfTally, ") + dseTally +
                 QStringLiteral(" FROM ") + stockedFrom +
                 QStringLiteral(" WHERE LS_StkdPdks.PdkID <> -99 AND LS_StkdPdks.[Current] <> 0 GROUP BY ") +
                 currentGroup + QStringLiteral(" ORDER BY LS_Categories.Category, LS_MobsList.MobCode"));
    // One row per mob that was ever stocked; MaxOfCurrent is true when any of its rows is current (true is -1, so
    // the smallest value says so).
    const QString mobGroup =
        QStringLiteral("LS_MobsList.MobID, LS_MobsList.MobCode, LS_MobsList.Nickname, LS_Categories.Category, ") +
        sexName + QStringLiteral(", LS_MobsList.Sex");
    // The select is written out because the minimum stands in the middle of it; its other columns
    // must stay the same set as mobGroup, or the grouping is refused.
    AddQuery(QStringLiteral("ReconReps3"),
             QStringLiteral("SELECT LS_MobsList.MobID, LS_MobsList.MobCode, LS_MobsList.Nickname, "
                            "Min(LS_StkdPdks.[Current]) AS MaxOfCurrent, LS_Categories.Category, ") +
                 sexName + QStringLiteral(" AS SexName, LS_MobsList.Sex FROM ") + stockedFrom +
                 QStringLiteral(" WHERE LS_StkdPdks.PdkID <> -99 GROUP BY ") + mobGroup +
                 QStringLiteral(" ORDER BY LS_Categories.Category, LS_MobsList.MobCode"));
    // The tally by year born ("Mixed" for mixed ages), one column per year.
    const QString ageGroup =
        QStringLiteral("LSPaddockList.Farm, LSPaddockList.Pdk, LS_Categories.Category, ") + sexName +
        QStringLiteral(", LS_StkdPdks.[Current], LS_StkdPdks.TheDate, LS_MobsList.MobCode, LS_StkdPdks.OutDate, "
                       "LS_StkdPdks.PdkID");
    // A crosstab: the result has one column for each year found, so its fields change with the
    // data. 'MX' and '0', the latter also with spaces around it, are gathered in the column Mixed.
    AddQuery(QStringLiteral("AgeSexCat"),
             QStringLiteral("TRANSFORM Sum(LS_StkdPdks.Tally) AS SumOfTally SELECT LSPaddockList.Farm, "
                            "LSPaddockList.Pdk, LS_Categories.Category, ") +
                 sexName +
                 QStringLiteral(" AS SexName, LS_StkdPdks.[Current], LS_StkdPdks.TheDate, LS_MobsList.MobCode, "
                                "LS_StkdPdks.OutDate, LS_StkdPdks.PdkID FROM ") +
                 stockedFrom + QStringLiteral(" WHERE LS_StkdPdks.Tally > 0 GROUP BY ") + ageGroup +
                 QStringLiteral(" PIVOT IIf(LS_MobsList.YearBorn = 'MX' OR Trim(LS_MobsList.YearBorn) = '0', "
                                "'Mixed', LS_MobsList.YearBorn)"));
    // The stocking rate sources: the paddock's head and DSEs per category (a DSE not above 0 counts as 1).
    const QString rateFrom = QStringLiteral(
        "((LS_StkdPdks INNER JOIN LS_MobsList ON (LS_StkdPdks.MobID = LS_MobsList.MobID AND LS_StkdPdks.ClientID = "
        "LS_MobsList.ClientID)) INNER JOIN LS_Categories ON LS_MobsList.CatID = LS_Categories.CatID) INNER JOIN "
        "LSPdks_Reports ON (LS_StkdPdks.PdkID = LSPdks_Reports.PdkID AND LS_StkdPdks.ClientID = "
        "LSPdks_Reports.ClientID)");
    // Ends without FROM, so that StockRatesAnyDate can add its date columns before the source
    // follows.
    const QString rateColumns = QStringLiteral(
        "SELECT LS_StkdPdks.ClientID, LSPdks_Reports.Farm, LSPdks_Reports.Pdk, LS_StkdPdks.PdkID, "
        "Sum(LS_StkdPdks.Tally * IIf(LS_StkdPdks.DSE > 0, LS_StkdPdks.DSE, 1)) AS TotalDSE, Sum(LS_StkdPdks.Tally) AS "
        "TotalNumIn, LS_Categories.Category, LSPdks_Reports.DSEArea");
    // The current flag is a grouping key although StkRateReports does not select it, because its
    // HAVING tests the flag and may use only keys and aggregates.
    const QString rateGroup =
        QStringLiteral(" GROUP BY LS_StkdPdks.ClientID, LSPdks_Reports.Farm, LSPdks_Reports.Pdk, LS_StkdPdks.PdkID, "
                       "LS_StkdPdks.[Current], LS_Categories.Category, LSPdks_Reports.DSEArea");
    AddQuery(QStringLiteral("StkRateReports"),
             rateColumns + QStringLiteral(" FROM ") + rateFrom + rateGroup +
                 QStringLiteral(" HAVING LS_StkdPdks.[Current] <> 0 AND Sum(LS_StkdPdks.Tally) > 0"));
    // The dates are added to the select and to the grouping alike, which keeps each stocking
    // period on its own line. Unlike StkRateReports it does not ask for current stock and leaves
    // off farm rows out by paddock -99.
    AddQuery(QStringLiteral("StockRatesAnyDate"),
             rateColumns + QStringLiteral(", LS_StkdPdks.TheDate, LS_StkdPdks.OutDate, LS_StkdPdks.[Current] FROM ") +
                 rateFrom + rateGroup +
                 QStringLiteral(", LS_StkdPdks.TheDate, LS_StkdPdks.OutDate HAVING Sum(LS_StkdPdks.Tally) > 0 AND "
                                "LS_StkdPdks.PdkID <> -99"));
    AddQuery(QStringLiteral("MobWeightsReport"), QStringLiteral("select * from ls_Mobs"));
    // The current stock whose body weight lies between the bound values Lo and Hi.
    AddQuery(QStringLiteral("WeightRangeRep"),
             QStringLiteral("SELECT LS_StkdPdks.ClientID, LS_StkdPdks.JobNo, LS_StkdPdks.MobID, LS_MobsList.MobCode, "
                            "LS_MobsList.Nickname, LS_Categories.Category, LSPaddockList.Farm, LSPaddockList.Pdk, "
                            "LS_StkdPdks.PdkID, LS_StkdPdks.Tally, LS_StkdPdks.BodyWgt, LS_StkdPdks.CsIn, "
                            "LS_StkdPdks.TheDate FROM ") +
                 stockedFrom +
                 QStringLiteral(" WHERE LS_StkdPdks.[Current] <> 0 AND LS_StkdPdks.Tally > 0 AND LS_StkdPdks.PdkID <> "
                                "-99 AND LS_StkdPdks.BodyWgt >= :Lo AND LS_StkdPdks.BodyWgt <= :Hi ORDER BY "
                                "LS_StkdPdks.BodyWgt, LS_MobsList.MobCode"));

    // Births with the dam mob; the breeder details of the client-company mode are the births of operation 1162.
    const QString births = QStringLiteral(
        "SELECT LS_MobStats.ClientID, LS_MobStats.JobNo, LS_MobStats.MobID, LS_MobsList.MobCode, LS_MobStats.TheDate, "
        "LS_MobStats.Births AS Tally, LS_MobStats.PdkID, LS_MobStats.Comments, LS_MobStats.DamMobID, LS_MOBSLIST_1.MobCode AS "
        "Mothers, LS_MOBSLIST_1.Nickname AS [Group], LS_Categories.Category, LSPdks_Reports.Farm, LSPdks_Reports.Pdk, "
        "LS_MobStats.DamTally, IIf(LS_MobStats.DamTally > 0, LS_MobStats.Births / LS_MobStats.DamTally, 0) AS "
        "Percentage, LS_MobStats.ActivityID FROM (((LS_MobStats LEFT JOIN LS_MobsList ON (LS_MobStats.MobID = "
        "LS_MobsList.MobID AND LS_MobStats.ClientID = LS_MobsList.ClientID)) LEFT JOIN LS_MobsList AS LS_MOBSLIST_1 ON "
        "(LS_MobStats.DamMobID = LS_MOBSLIST_1.MobID AND LS_MobStats.ClientID = LS_MOBSLIST_1.ClientID)) LEFT JOIN LS_Categories ON "
        "LS_MOBSLIST_1.CatID = LS_Categories.CatID) LEFT JOIN LSPdks_Reports ON (LS_MobStats.PdkID = LSPdks_Reports.PdkID AND "
        "LS_MobStats.ClientID = LSPdks_Reports.ClientID) WHERE LS_MobStats.Births > 0");
    // The shared text stops inside its WHERE, so a query can add a further AND condition before
    // its sort order, as the next one does.
    AddQuery(QStringLiteral("BirthReps"),
             births + QStringLiteral(" ORDER BY LS_MobStats.TheDate, LS_MobStats.JobNo, LS_MobsList.MobCode"));
    AddQuery(QStringLiteral("QuvoBreederDetails"),
             births + QStringLiteral(" AND LS_MobStats.ActivityID = 1162 ORDER BY LS_MobStats.TheDate, "
                                     "LS_MobStats.JobNo, LS_MobsList.MobCode"));

    // Mob, category and report paddock of a row of Table (the report joins).
    const auto mobJoins = [](const QString &Table) {
        // Table is put in wherever %1 stands, and the tables keep their own names for the reports'
        // conditions. Left joins keep a row without a known mob or paddock. The caller wraps the
        // result in brackets before adding another join.
        return QStringLiteral("((%1 LEFT JOIN LS_MobsList ON (%1.MobID = LS_MobsList.MobID AND %1.ClientID = "
                              "LS_MobsList.ClientID)) LEFT JOIN LS_Categories ON LS_MobsList.CatID = "
                              "LS_Categories.CatID) LEFT JOIN LSPdks_Reports ON (%1.PdkID = LSPdks_Reports.PdkID AND "
                              "%1.ClientID = LSPdks_Reports.ClientID)")
            .arg(Table);
    };
    // Gives the row's own group, or the mob's nickname if that is null or empty, as RecordSQL does
    // for its alias T. LS_MobsList must be joined in the same query.
    const auto groupOf = [](const QString &Table) {
        return QStringLiteral("IIf(Nz(%1.[Group], '') = '', LS_MobsList.Nickname, %1.[Group]) AS [Group]").arg(Table);
    };
    // Pregnancy tests with the scanning counts of the job's attribute row.
    AddQuery(
        QStringLiteral("PregReps"),
        QStringLiteral("SELECT LS_MobRecs.ClientID, LS_Categories.Category, LS_MobsList.MobCode, LS_MobRecs.PdkID, "
                       "LS_MobRecs.MobID, LS_MobRecs.JobNo, ") +
            groupOf(QStringLiteral("LS_MobRecs")) +
            QStringLiteral(", LS_MobRecs.TheDate, LSPdks_Reports.Farm, LS_MobRecs.ActivityID, LSPdks_Reports.Pdk, "
                           "LS_MobRecs.RateHd, LS_MobRecs.Tally, LS_MobRecs.TtlCst AS TotCost, LS_MobRecs.ExtraData "
                           "AS Multiples, LS_MobRecs.Cost, LS_MobRecs.DueDate, LS_Attributes.OneEmbryo, "
                           "LS_Attributes.TwoEmbryos, LS_Attributes.ThreeEmbryos, LS_Attributes.FourEmbryos FROM (") +
            mobJoins(QStringLiteral("LS_MobRecs")) +
            QStringLiteral(") LEFT JOIN LS_Attributes ON (LS_MobRecs.ClientID = LS_Attributes.ClientID AND "
                           "LS_MobRecs.JobNo = LS_Attributes.JobNo AND LS_MobRecs.MobID = LS_Attributes.MobID AND "
                           "LS_MobRecs.PdkID = LS_Attributes.PdkID) WHERE LS_MobRecs.ActivityID = -2 ORDER BY "
                           "LS_MobRecs.TheDate, LS_MobRecs.JobNo, LS_MobsList.MobCode"));
    // Matings: the dams mated (the mob records of the built-in activity "Mating"), the sire percentage and costs,
    // the due date.
    AddQuery(QStringLiteral("MatingReps1"),
             QStringLiteral("SELECT LS_MobRecs.ClientID, LS_Categories.Category, LS_MobsList.MobCode, "
                            "LS_MobRecs.PdkID, LS_MobRecs.MobID, LS_MobsList.Nickname AS [Group], "
                            "LS_MobRecs.JobNo, LS_MobRecs.TheDate, LSPdks_Reports.Farm, LSPdks_Reports.Pdk, "
                            "LS_MobRecs.Tally, LS_MobRecs.RateHd AS [Sire Percentage], LS_MobRecs.Cost, "
                            "LS_MobRecs.TtlCst AS TotCost, LS_MobRecs.TheDate + Nz(LS_Categories.Gestation, 0) AS "
                            "Due, LS_MobRecs.MatingID FROM ") +
                 mobJoins(QStringLiteral("LS_MobRecs")) +
                 QStringLiteral(" WHERE LS_MobRecs.ActivityID = -1 ORDER BY LS_MobRecs.TheDate, LS_MobRecs.JobNo, "
                                "LS_MobsList.MobCode"));

    // Every number-change row with its mob, dam and paddock; the reports add their own conditions.
    const QString auditFrom = QStringLiteral(
        "(((LS_MobStats LEFT JOIN LS_MobsList ON (LS_MobStats.MobID = LS_MobsList.MobID AND LS_MobStats.ClientID = "
        "LS_MobsList.ClientID)) LEFT JOIN LS_Categories ON LS_MobsList.CatID = LS_Categories.CatID) LEFT JOIN "
        "LS_MobsList AS Dams ON (LS_MobStats.DamMobID = Dams.MobID AND LS_MobStats.ClientID = Dams.ClientID)) LEFT "
        "JOIN LSPdks_Reports ON (LS_MobStats.PdkID = LSPdks_Reports.PdkID AND LS_MobStats.ClientID = "
        "LSPdks_Reports.ClientID)");
    // The audit select is cut into head, tail and keys at the points where the two audit queries
    // differ: Purchases goes between head and tail, Sales between tail and keys. Both queries so
    // keep the same column order.
    const QString auditHead =
        QStringLiteral("SELECT LS_Categories.Category, LS_MobsList.MobCode, Dams.MobCode AS Dam, ") +
        groupOf(QStringLiteral("LS_MobStats")) +
        QStringLiteral(", LS_MobStats.TheDate, LSPdks_Reports.Farm, LSPdks_Reports.Pdk, ");
    const QString auditTail = QStringLiteral(
        "LS_MobStats.Births, LS_MobStats.Rations, LS_MobStats.Deaths, LS_MobStats.Losses, LS_MobStats.Strays, "
        "LS_MobStats.Corrections, ");
    // The marker stands for the Transfers column, which one audit query reads from the table and
    // the other fixes at 0.
    const QString auditKeys = QStringLiteral(
        "LS_MobStats.Agistments, %1 AS Transfers, LS_MobStats.Comments, LS_MobStats.JobNo, LS_MobStats.ClientID, "
        "LS_MobStats.PdkID, LS_MobStats.ActivityID");
    const QString auditOrder =
        QStringLiteral(" ORDER BY LS_Categories.Category, LS_MobsList.MobCode, LS_MobStats.TheDate, LS_MobStats.JobNo");
    AddQuery(QStringLiteral("AuditTrail"), auditHead + QStringLiteral("LS_MobStats.Purchases, ") + auditTail +
                                               QStringLiteral("LS_MobStats.Sales, ") +
                                               auditKeys.arg(QStringLiteral("LS_MobStats.Transfers")) +
                                               QStringLiteral(" FROM ") + auditFrom + auditOrder);
    // The client-company mode: transfers in count as purchases, group transfers out (1174) as sales.
    const QString transferIn =
        QStringLiteral("(Nz(LS_MobStats.Transfers, 0) > 0 AND Nz(LS_MobStats.ActivityID, 0) <> 1174)");
    // With no purchases and 40 transferred under an activity other than 1174, the row shows 40 as
    // Purchases and 0 as Sales; under 1174 it shows 0 and 40. Real purchases and sales go first.
    // Transfers is fixed at 0, since the same head would otherwise be counted a second time.
    AddQuery(QStringLiteral("QuvoAuditTrail"),
             auditHead +
                 QStringLiteral("IIf(LS_MobStats.Purchases > 0, LS_MobStats.Purchases, IIf(%1, LS_MobStats.Transfers, "
                                "0)) AS Purchases, ")
                     .arg(transferIn) +
                 auditTail +
                 QStringLiteral("IIf(Nz(LS_MobStats.Sales, 0) <> 0, LS_MobStats.Sales, IIf(LS_MobStats.ActivityID = "
                                "1174 AND LS_MobStats.Transfers > 0, LS_MobStats.Transfers, 0)) AS Sales, ") +
                 auditKeys.arg(QStringLiteral("0")) + QStringLiteral(", LS_JobNoMSBNo.MSBNo FROM (") + auditFrom +
                 QStringLiteral(") LEFT JOIN LS_JobNoMSBNo ON (LS_MobStats.ClientID = LS_JobNoMSBNo.ClientID AND "
                                "LS_MobStats.JobNo = LS_JobNoMSBNo.JobNo)") +
                 auditOrder);

    // Produce harvested, with the yield per head.
    AddQuery(
        QStringLiteral("ProdRecs"),
        QStringLiteral("SELECT LS_Harvest.ClientID, LS_Harvest.PdkID, LS_Harvest.MobID, ") +
            groupOf(QStringLiteral("LS_Harvest")) +
            QStringLiteral(", LS_Harvest.JobNo, LS_Harvest.TheDate, LS_Harvest.Tally, LS_Harvest.TotalYield, "
                           "LS_Harvest.UnitPrice, LS_Harvest.TotVal, IIf(Nz(LS_Harvest.Tally, 0) = 0, 0, "
                           "LS_Harvest.TotalYield / LS_Harvest.Tally) AS RateHd, LS_MobsList.MobCode, "
                           "LS_MobsList.CatID, LS_MobsList.SubCatID, LS_MobsList.YearBorn, LS_Categories.Category, "
                           "LSPaddockList.Farm, IIf(LS_Harvest.PdkID = -1, 'Yards', LSPaddockList.Pdk) AS Pdk, "
                           "LSPaddockList.LSLoggedOutToPP, Units.Unit, LS_HarvestTypes.Item, LS_JobNoMSBNo.MSBNo "
                           "FROM (((((LS_Harvest LEFT JOIN LS_MobsList ON (LS_Harvest.MobID = LS_MobsList.MobID "
                           "AND LS_Harvest.ClientID = LS_MobsList.ClientID)) LEFT JOIN LS_Categories ON "
                           "LS_MobsList.CatID = LS_Categories.CatID) LEFT JOIN LSPaddockList ON (LS_Harvest.PdkID "
                           "= LSPaddockList.PdkID AND LS_Harvest.ClientID = LSPaddockList.ClientID)) LEFT JOIN "
                           "Units ON LS_Harvest.UnitID = Units.UnitID) LEFT JOIN LS_HarvestTypes ON "
                           "LS_Harvest.HarvestID = LS_HarvestTypes.HarvestID) LEFT JOIN LS_JobNoMSBNo ON "
                           "(LS_Harvest.ClientID = LS_JobNoMSBNo.ClientID AND LS_Harvest.JobNo = "
                           "LS_JobNoMSBNo.JobNo) ORDER BY LS_Harvest.TheDate, LS_Harvest.JobNo"));

    // Purchases (or, in the client-company mode, transfers in outside the group transfers) with their notice.
    const auto purchases = [&](const QString &TallyExpr, const QString &Where) -> QString {
        // The three brackets opened after FROM are closed one by one after the mob joins, the
        // breed and the notice; one more join needs one more bracket at the front. The tally
        // expression is filled in before the group column is added, so that arg touches the first
        // piece alone.
        return QStringLiteral("SELECT LS_MobStats.ClientID, LS_MobStats.JobNo, LS_MobStats.MobID, LS_MobStats.TheDate, "
                              "%1 AS Tally, LS_MobStats.PdkID, LS_MobStats.Comments, LS_MobStats.CostPerHead AS Cost, "
                              "LS_MobStats.MiscCosts, LS_MobStats.TotVal AS TotCost, LS_MobStats.TotVal, "
                              "LS_MobsList.MobCode, ")
                   .arg(TallyExpr) +
               groupOf(QStringLiteral("LS_MobStats")) +
               QStringLiteral(
                   ", LSPdks_Reports.Farm, LSPdks_Reports.Pdk, LS_Categories.Category, QV_Breeds.Breed, "
                   "LS_MobStats.AvgWeight, LS_MobStats.DressedorLiveWeight, LS_MobStats.PriceDetails, "
                   "LS_MobStats.SANID AS SanID, QV_AllSANS.SANType, QV_AllSANS.Station, InvSuppliers.Supplier "
                   "FROM (((") +
               mobJoins(QStringLiteral("LS_MobStats")) +
               QStringLiteral(") LEFT JOIN QV_Breeds ON LS_MobStats.BreedID = QV_Breeds.BreedID) LEFT JOIN QV_AllSANS "
                              "ON LS_MobStats.SANID = QV_AllSANS.SANID) LEFT JOIN InvSuppliers ON "
                              "LS_MobStats.SupplierID = InvSuppliers.SupplierID WHERE ") +
               Where + QStringLiteral(" ORDER BY LS_MobStats.TheDate, LS_MobStats.JobNo, LS_MobsList.MobCode");
    };
    AddQuery(QStringLiteral("PurchReps"),
             purchases(QStringLiteral("LS_MobStats.Purchases"), QStringLiteral("LS_MobStats.Purchases > 0")));
    // Gives the same columns as PurchReps, with the transferred head as Tally, so one report
    // layout can read either query.
    AddQuery(QStringLiteral("QuvoPurchReps"), purchases(QStringLiteral("LS_MobStats.Transfers"), transferIn));
    // Group transfers out (stored as either sign) by sale group.
    AddQuery(QStringLiteral("QuvoGroupSalesBySaleGroups"),
             SaleGroupsSQL(QStringLiteral("Abs(LS_MobStats.Transfers)"),
                           QStringLiteral("LS_MobStats.ActivityID = 1174 AND Nz(LS_MobStats.Transfers, 0) <> 0"),
                           false));

    // Kills for use (reinstated ones negated), with the job's date and the employee who took them.
    const auto rations = [](const QString &Table, const QString &Sign) {
        // Sign is put directly before the number: empty for kills, "-" for reinstated ones, so 3
        // reinstated head become -3 and lower a total. The date is the latest one in the job's
        // LS_MobStats rows, as it is not taken from the ration table. The employee's name and
        // number are filled for purpose '1' alone.
        return QStringLiteral(
                   "SELECT R.ClientID, R.JobNo, (SELECT Max(S.TheDate) FROM LS_MobStats AS S WHERE S.ClientID = "
                   "R.ClientID AND S.JobNo = R.JobNo) AS TheDate, P.FarmID, P.Farm, R.PdkID, B.ChildName, M.MobCode, "
                   "M.Nickname AS NickName, M.CatID, C.Category, R.MobID, %2R.NumberOfDeaths AS NumberOfDeaths, "
                   "IIf(R.Purpose = '1', 'Employee', IIf(R.Purpose = '2', 'Dogs', 'Unknown')) AS Purpose, "
                   "IIf(R.Purpose = '1', E.Supplier, Null) AS Employee, IIf(R.Purpose = '1', E.SupplierNumber, Null) "
                   "AS EmployeeNumber, IIf(R.Purpose = '1' AND E.SupplierID Is Not Null, E.Supplier & ' (' & "
                   "Nz(E.SupplierNumber, '') & ')', 'Dogs') AS EmployeeDisplay FROM ((((%1 AS R LEFT JOIN "
                   "LS_MobsList AS M ON (R.MobID = M.MobID AND R.ClientID = M.ClientID)) LEFT JOIN LS_Categories AS C "
                   "ON M.CatID = C.CatID) LEFT JOIN LSPaddockList AS P ON (R.PdkID = P.PdkID AND R.ClientID = "
                   "P.ClientID)) LEFT JOIN ClientBudget AS B ON R.ClientID = B.ID) LEFT JOIN InvSuppliers AS E ON "
                   "R.EmployeeID = E.SupplierID")
            .arg(Table, Sign);
    };
    // Both halves come from the same function, so their columns match in number and order as the
    // union requires.
    AddQuery(QStringLiteral("RationsRep"),
             QStringLiteral("SELECT K.* FROM (") + rations(QStringLiteral("LS_RationDetails"), QString()) +
                 QStringLiteral(" UNION ALL ") +
                 rations(QStringLiteral("LS_ReinstRationDetails"), QStringLiteral("-")) +
                 QStringLiteral(") AS K ORDER BY K.TheDate, K.Employee, K.NumberOfDeaths"));
}

// The stock advice notice browsers.
void TLSData::AddNoticeBrowsers()
{
    // Type and status are selected a second time under display names. The display columns get
    // handlers that turn the code into words, while SANType stays as stored for the code below
    // that reads it.
    AddQuery(QStringLiteral("SANS"),
             QStringLiteral("SELECT QV_ALLSANS.*, QV_ALLSANS.SANType AS SANDisplayType, QV_ALLSANS.Status AS "
                            "StatusDisplay FROM QV_ALLSANS ORDER BY QV_ALLSANS.[Date] DESC, QV_ALLSANS.Jobno DESC, "
                            "QV_ALLSANS.[SAN No] DESC"));
    // The pointer stays good while more queries are added, because an entry holds its query
    // through a unique_ptr and moving the entry does not move the query.
    TovQuery *sans = Query(QStringLiteral("SANS"));
    // Takes the place of the handler AddQuery installed, so the cattle-station field rules are not
    // applied to this query; their tables have no entry for it.
    sans->AfterOpen = [](TDataSet *DataSet) {
        // Word and mode are read at each opening, so a changed setting takes effect the next time
        // the browser is opened.
        const QString word = LSSettings::ShortSANWord();
        const bool quvo = LSSettings::IsQuvoClient();
        // The browser shows the notice's station, number, type, date, time and parties; outside the client-company
        // mode its reference number too.
        const QStringList shown = {QStringLiteral("Station"),        QStringLiteral("San No"),
                                   QStringLiteral("SANDisplayType"), QStringLiteral("Date"),
                                   QStringLiteral("Time"),           QStringLiteral("ConsignedFrom"),
                                   QStringLiteral("ConsignedTo")};
        // Sets each field either way instead of just hiding some, so a column added to the view
        // stays hidden until it is named in the list above.
        for (int i = 0; i < DataSet->FieldCount(); ++i) {
            TField *f = DataSet->Field(i);
            f->SetVisible(shown.contains(f->FieldName(), Qt::CaseInsensitive) ||
                          (!quvo && f->FieldName().compare(QLatin1String("DocumentRef"), Qt::CaseInsensitive) == 0));
        }
        const struct {
            const char *Field, *Label;
        } labels[] = {{"San No", "~Number"},
                      {"SANType", "~Type"},
                      {"SANDisplayType", "~Type"},
                      {"Date", "~Date"},
                      {"Time", "~Time"}};
        for (const auto &l : labels)
            if (TField *f = DataSet->FindField(QLatin1String(l.Field)))
                f->SetDisplayLabel(word + QLatin1String(l.Label));
        const auto label = [DataSet](const char *Field, const QString &Text) {
            if (TField *f = DataSet->FindField(QLatin1String(Field)))
                f->SetDisplayLabel(Text);
        };
        label("ConsignedFrom", quvo ? QStringLiteral("Consigned~From or Herd") : QStringLiteral("Consigned~From"));
        label("ConsignedTo", quvo ? QStringLiteral("Consigned~To or Herd") : QStringLiteral("Consigned~To"));
        label("DocumentRef", QStringLiteral("Reference~Number"));
        label("EmailDate", QStringLiteral("Last Sent~to KVS"));
        if (TField *f = DataSet->FindField(QStringLiteral("SANDisplayType")))
            f->OnGetText = [](TField *Sender, QString &Text, bool) {
                // A null has to be tested first: 0 is a real type, "External Sale", and an empty
                // field must not be shown as one.
                Text = Sender->IsNull() ? QString() : GetSANTypeName(Sender->AsInteger());
            };
        if (TField *f = DataSet->FindField(QStringLiteral("StatusDisplay")))
            f->OnGetText = [](TField *Sender, QString &Text, bool) { Text = GetSANStatusName(Sender->AsString()); };
        // In the client-company mode a party is the column its notice type names (the second when the first is
        // empty); other types and modes show the column's own text.
        static const char *const kFrom[][2] = {
            {"FromHerd", nullptr},    {"FromSupplier", nullptr}, {"FromClient", nullptr},    {"FromHerd", nullptr},
            {"FromClient", "ToHerd"}, {"FromHerd", nullptr},     {"FromClient", "FromHerd"}, {"FromHerd", nullptr}};
        // Both tables are indexed by notice type and hold eight pairs, for types 0 to 7. Type 0
        // goes from FromHerd to ToSupplier; type 5 goes from FromHerd to ToClient, or to ToHerd if
        // that is empty. They are static because the handlers below keep pointers to them after
        // this function has returned.
        static const char *const kTo[][2] = {{"ToSupplier", nullptr}, {"FromHerd", nullptr}, {"FromHerd", nullptr},
                                             {"ToClient", nullptr},   {"FromHerd", nullptr}, {"ToClient", "ToHerd"},
                                             {"ToHerd", nullptr},     {"ToClient", "ToHerd"}};
        for (const auto &[field, parties] : {std::pair{"ConsignedFrom", kFrom}, std::pair{"ConsignedTo", kTo}}) {
            TField *f = DataSet->FindField(QLatin1String(field));
            if (!f)
                continue;
            // Clears a handler left from an earlier opening in the client-company mode, so that
            // the field shows its own text again.
            if (!quvo) {
                f->OnGetText = nullptr;
                continue;
            }
            // The table pointer is copied under its own name because a structured binding cannot
            // be captured directly in C++17.
            f->OnGetText = [DataSet, parties = parties](TField *Sender, QString &Text, bool) {
                // Set first, so that the early return below leaves the column's own text in place.
                Text = Sender->AsString();
                TField *type = DataSet->FindField(QStringLiteral("SANType"));
                // A missing or null type becomes -1 and is caught by the range test, which also
                // keeps larger types such as 8 from reading past the end of the tables.
                const int t = type && !type->IsNull() ? type->AsInteger() : -1;
                if (t < 0 || t > 7)
                    return;
                const auto column = [DataSet](const char *Name) {
                    // A pair without a second choice has a null name here, and that, like a column
                    // the query lacks, counts as an empty text.
                    TField *c = Name ? DataSet->FindField(QLatin1String(Name)) : nullptr;
                    return c ? c->AsString() : QString();
                };
                Text = column(parties[t][0]);
                // Type 4 shows FromClient as the sender, and ToHerd when FromClient is empty. If
                // the pair has no second column the text stays empty.
                if (Text.isEmpty())
                    Text = column(parties[t][1]);
            };
        }
    };
    // The notices of the clients the user may see.
    const QString userNotices = QStringLiteral(
        "SELECT H.* FROM QV_SANHeadersBrowse AS H WHERE H.ClientID IN (SELECT U.ClientID FROM UserClients AS U WHERE "
        "U.UserID = :UserID) ORDER BY H.TheDate DESC, H.JobNo DESC, H.DisplaySANID DESC");
    for (const QString &name : {QStringLiteral("SANSPemberlo"), QStringLiteral("SAN_QMZBrowseQry")}) {
        AddQuery(name, userNotices);
        TovQuery *q = Query(name);
        // The user is bound at each opening, so the list follows whoever is logged in then. The
        // query is owned by the module together with this handler, so the captured pointer lasts
        // as long as the handler does.
        q->BeforeOpen = [q](TDataSet *) {
            q->ParamByName(QStringLiteral("UserID")).SetValue(MultiClient::GetUserID());
        };
    }
    // Added without text so that the entry exists; the call after it looks the query up by name
    // and fills it in.
    AddQuery(QStringLiteral("QVStationsandPdks"), QString());
    SetAgistmentStationsSQL();
}

// Replaces the text in two places, in the query itself and in the entry's design text. With the
// query alone changed, RestoreDesignSQL would later put the former text back.
void TLSData::SetAgistmentStationsSQL()
{
    TovQuery *q = Query(QStringLiteral("QVStationsandPdks"));
    const QString sql =
        QStringLiteral("SELECT Q.* FROM QV_UniqueStationsandPdks AS Q WHERE Q.FarmID = -10 ORDER BY Q.Station, Q.Pdk");
    // Closed first, so that the text is not replaced under an open result.
    q->Close();
    q->SetSQL(sql);
    for (TQueryEntry &entry : FQueries)
        if (entry.Query.get() == q)
            entry.DesignSQL = sql;
}

TLSData::~TLSData()
{
    // Another object may have taken the global pointer, so it is cleared only when it points to
    // the object being destroyed. Once it is null, GetLSData builds a new module on its next call.
    if (LSData == this)
        LSData = nullptr;
}

void TLSData::AddTable(const QString &Name, const QString &TableName, bool LogEdits)
{
    auto table = std::make_unique<TovTable>();
    table->SetName(Name);
    table->SetDatabaseName(QStringLiteral("VekLocal"));
    table->SetTableName(TableName);
    if (LogEdits) {
        // The table name is captured by value, because the handler runs long after this function
        // and its arguments are gone. The log sees the row before the edit begins and again just
        // before it is posted, which lets it compare the two.
        table->BeforeEdit = [TableName](TDataSet *DataSet) {
            if (TEditOrDelete *log = EditOrDelete::GetEditOrDelete())
                log->BeforeEdit(DataSet, TableName);
        };
        table->BeforePost = [TableName](TDataSet *DataSet) {
            // New rows are posted through here too; they had no BeforeEdit call, so just the edits
            // of existing rows are passed on.
            if (DataSet->State() != dsEdit)
                return;
            // The log can be absent, in which case the row is posted without an entry.
            if (TEditOrDelete *log = EditOrDelete::GetEditOrDelete())
                log->BeforePost(DataSet, TableName);
        };
    }
    FTables.push_back(std::move(table));
}

// The plain overload appends the entry, and the parts are then attached to the last one, so
// nothing may be added between the two lines. Having parts is what lets JobSQL rebuild a query.
void TLSData::AddQuery(const QString &Name, const TRecordSQL &Parts)
{
    AddQuery(Name, RecordSQL(Parts));
    FQueries.back().Parts = std::make_shared<TRecordSQL>(Parts);
}

// Stores the text in the entry without giving it to the query object; Ready does that on the first
// lookup. Names are not checked for duplicates, and since lookups stop at the first match, a
// second query of the same name would not be found.
void TLSData::AddQuery(const QString &Name, const QString &SQL)
{
    TQueryEntry entry;
    entry.Query = std::make_unique<TovQuery>();
    entry.Query->SetName(Name);
    entry.Query->SetDatabaseName(QStringLiteral("VekLocal"));
    entry.Query->AfterOpen = [](TDataSet *DataSet) { ApplyCattleStationFields(DataSet); };
    entry.DesignSQL = SQL;
    FQueries.push_back(std::move(entry));
}

namespace {

// The fields only the cattle-station mode uses ("shown": visible exactly in that mode) and their alternatives
// ("hidden": visible exactly outside it), per dataset.
struct TStationField {
    const char *DataSet, *Field;
    // True for a field of the cattle-station mode, false for one that is shown in its absence.
    bool Shown;
};
// Names a dataset and a field in text, so a field the dataset does not have is simply passed over.
// A dataset may appear here and in the weight and price list below; both are applied.
const TStationField StationFields[] = {
    {"SalesBySaleGroups", "SaleGroupDisplay", true},
    {"SalesBySaleGroups", "DressedorLiveWeight", false},
    {"SalesRpt", "AvgWeight", true},
    {"SalesRpt", "DressedorLiveWeight", true},
    {"SalesRpt", "PriceDetails", true},
    {"SalesRpt", "Comments", true},
    {"SalesRpt", "Supplier", false},
    {"PchRecs", "SANid", true},
    {"PchRecs", "Station", true},
    {"PchRecs", "ConsignedFrom", true},
    {"PchRecs", "ConsignedTo", true},
    {"PurchReps", "SANid", true},
    {"PurchReps", "Station", true},
    {"PurchReps", "ConsignedFrom", true},
    {"PurchReps", "ConsignedTo", true},
    {"PurchReps", "Supplier", false},
    {"Agtrecs", "Supplier", false},
    {"TrnRecs", "Supplier", false},
};
// Each dataset named here is combined with each of the three fields in the next list, all shown in
// the cattle-station mode alone.
const char *const WeightAndPriceDataSets[] = {"Agtrecs", "AgtAwayRecs", "AgtReturnRecs", "TrnRecs", "PurchReps"};
const char *const WeightAndPriceFields[] = {"AvgWeight", "DressedorLiveWeight", "PriceDetails"};

void SetStationField(TDataSet *DataSet, const char *Field, bool Shown, bool Station)
{
    // Visible when the two flags agree: a field with Shown false is visible while Station is false
    // and hidden while it is true.
    if (TField *f = DataSet->FindField(QLatin1String(Field)))
        f->SetVisible(Shown == Station);
}

} // namespace

// Runs after a query opens and again when the mode changes. Both directions are set each time, so
// a field hidden in one mode comes back in the other.
void TLSData::ApplyCattleStationFields(TDataSet *DataSet)
{
    // The rules work on the fields of an open dataset; a closed one is skipped and gets its turn
    // from the AfterOpen handler.
    if (!DataSet || !DataSet->Active())
        return;
    const bool station = LSSettings::IsCattleStation();
    const auto named = [DataSet](const char *Name) {
        return DataSet->Name().compare(QLatin1String(Name), Qt::CaseInsensitive) == 0;
    };
    for (const TStationField &f : StationFields)
        if (named(f.DataSet))
            SetStationField(DataSet, f.Field, f.Shown, station);
    for (const char *name : WeightAndPriceDataSets)
        if (named(name))
            for (const char *field : WeightAndPriceFields)
                SetStationField(DataSet, field, true, station);
    // The same column carries a different heading in each mode, so the label is set both ways as
    // well.
    if (named("SalesRpt"))
        if (TField *f = DataSet->FindField(QStringLiteral("SaleGroup")))
            f->SetDisplayLabel(station ? QStringLiteral("Sale~Group") : QStringLiteral("Sub~Category"));
}

void TLSData::SetCattleStationFieldVisibility()
{
    // Goes to the query objects directly and not through Ready, so a query nobody has used yet is
    // not given its text just for this.
    for (const TQueryEntry &entry : FQueries)
        ApplyCattleStationFields(entry.Query.get());
}

// Ignores case and returns null for an unknown name. The table stays owned by the module, so the
// caller must not delete it.
TovTable *TLSData::Table(const QString &Name) const
{
    for (const auto &table : FTables)
        if (table->Name().compare(Name, Qt::CaseInsensitive) == 0)
            return table.get();
    return nullptr;
}

TovQuery *TLSData::Ready(const TQueryEntry &Entry)
{
    // Done once per query. Without the flag each lookup would put the design text back and wipe
    // out a text the caller had set. Entry is const here, as the lookups are const, yet its flag
    // can be changed.
    if (Entry.SQLPending) {
        Entry.SQLPending = false;
        Entry.Query->SetSQL(Entry.DesignSQL);
    }
    return Entry.Query.get();
}

// Any lookup by name passes through Ready, so a caller gets a query that already has its text.
// Null means there is no query of that name.
TovQuery *TLSData::Query(const QString &Name) const
{
    for (const TQueryEntry &entry : FQueries)
        if (entry.Query->Name().compare(Name, Qt::CaseInsensitive) == 0)
            return Ready(entry);
    return nullptr;
}

TDataSet *TLSData::FindDataset(const QString &Name) const
{
    // Queries are searched first, so a name used by both a query and a table gives the query.
    if (TovQuery *query = Query(Name))
        return query;
    return Table(Name);
}

// Names come in the order the queries were added, and listing them does not load any text.
QStringList TLSData::QueryNames() const
{
    QStringList names;
    for (const TQueryEntry &entry : FQueries)
        names << entry.Query->Name();
    return names;
}

// Returns the stored text, whatever the query object holds at the moment; an unknown name gives an
// empty string.
QString TLSData::DesignSQL(const QString &Name) const
{
    for (const TQueryEntry &entry : FQueries)
        if (entry.Query->Name().compare(Name, Qt::CaseInsensitive) == 0)
            return entry.DesignSQL;
    return QString();
}

// Undoes a caller's change of the text. False means the name is unknown; true is returned also
// when nothing had to be changed.
bool TLSData::RestoreDesignSQL(const QString &Name)
{
    TovQuery *query = Query(Name);
    if (!query)
        return false;
    const QString sql = DesignSQL(Name);
    // A query that still has its design text is left alone, so if it is open it stays open and
    // keeps its position.
    if (query->SQLText() != sql) {
        query->Close();
        query->SetSQL(sql);
    }
    return true;
}

QString TLSData::JobSQL(const QString &Name, int JobNo, const QString &OrderBy) const
{
    for (const TQueryEntry &entry : FQueries)
        if (entry.Query->Name().compare(Name, Qt::CaseInsensitive) == 0 && entry.Parts) {
            // A copy, so the condition and order set here do not stay in the stored parts.
            TRecordSQL r = *entry.Parts;
            const QString condition = QStringLiteral("T.JobNo = %1").arg(JobNo);
            // The brackets are needed because AND binds tighter than OR. For AttRecs and job 12
            // the condition ends as (T.BCDExcept IN ('B', 'C', 'D') OR T.Display <> 0) AND T.JobNo
            // = 12; without them the marked rows of all jobs would come through.
            r.Where = r.Where.isEmpty() ? condition : QStringLiteral("(%1) AND %2").arg(r.Where, condition);
            // Replaces the query's own order, so an empty OrderBy gives unsorted rows.
            r.OrderBy = OrderBy;
            return RecordSQL(r);
        }
    // Reached for an unknown name and for queries added as plain text, such as NumRecs, so the
    // caller has to test for an empty result.
    return QString();
}

// Closes the datasets but keeps them and their texts, so they can be opened again afterwards.
void TLSData::CloseLSDataSets()
{
    for (const auto &table : FTables)
        dbUtil::SafeCloseDataset(table.get());
    for (const TQueryEntry &entry : FQueries)
        dbUtil::SafeCloseDataset(entry.Query.get());
}

// Types 2 and 3 are worded differently in the client-company mode, and 11 and 13 share one name.
// An unknown number gives an empty text, not an error.
QString TLSData::GetSANTypeName(int SANType)
{
    const bool quvo = LSSettings::IsQuvoClient();
    switch (SANType) {
    case 0:
        return QStringLiteral("External Sale");
    case 1:
        return QStringLiteral("External Purchase");
    case 2:
        return quvo ? QStringLiteral("Group Transfer In") : QStringLiteral("Transfers In");
    case 3:
        return quvo ? QStringLiteral("Group Transfer") : QStringLiteral("Transfers Out");
    case 4:
        return QStringLiteral("Agistments In");
    case 5:
        return QStringLiteral("Agistments Out");
    case 6:
        return QStringLiteral("Agistment Returns");
    case 7:
        return QStringLiteral("Agistments Away");
    case 8:
        return QStringLiteral("External Stock Movement Wool");
    case 9:
        return QStringLiteral("External Stock Movement Produce");
    case 10:
        return QStringLiteral("External Stock Movement Milk");
    case 11:
    case 13:
        return QStringLiteral("Stock Adjustment");
    case 12:
        return QStringLiteral("Memo");
    default:
        return QString();
    }
}

// Types 0 to 3 have wording of their own here, with both transfer directions under one name; the
// others fall through to GetSANTypeName, so 4 gives "Agistments In".
QString TLSData::GetQMZSANTypes(int SANType)
{
    switch (SANType) {
    case 0:
        return QStringLiteral("External Stock Movement Livestock");
    case 1:
        return QStringLiteral("Stock Purchase");
    case 2:
    case 3:
        return QStringLiteral("Stock Transfer");
    default:
        return GetSANTypeName(SANType);
    }
}

// The letter is compared in upper case, so "c" and "C" both mean Closed. An empty or unknown
// status gives an empty text.
QString TLSData::GetSANStatusName(const QString &Status)
{
    const QString s = Status.toUpper();
    if (s == QLatin1String("B"))
        return QStringLiteral("Cancelled");
    if (s == QLatin1String("O"))
        return QStringLiteral("Open");
    if (s == QLatin1String("C"))
        return QStringLiteral("Closed");
    if (s == QLatin1String("R"))
        return QStringLiteral("Re-Opened");
    return QString();
}

namespace LSDataModule {

// Leaves functions with other parts of the program, which can then reach the livestock datasets
// without including this module. The pointer is looked at when such a function is called, not when
// it is registered.
void Register()
{
    DataModules::Register(
        DataModules::ModuleOf(30, QStringLiteral("LSData"), LSData, "  LSData DataModule is NIL - Creating new"));
    // Answers null while the module has not been created, and does not create it.
    Registry::Entry<BrowseSupport::TServices>().LSDataQuery = [](const QString &Name) {
        return LSData ? LSData->Query(Name) : nullptr;
    };
    Registry::Entry<Global::TDiaryDatasetHooks>().CloseLSDataSets = &CloseLSDataSets;
    // SQL that calls RecordinDateRange, such as the off farm years of LSCategoryEdit, depends on
    // this registration.
    LSStockingQueries::RegisterRecordinDateRange();
    ClientDatasetHooks::RegisterMadeByProgram(QStringLiteral("LegacyStkdPdksFixed"),
                                              LSJobServices::MarkLegacyStkdPdksFixed);
    // The records' livestock kinds close their datasets here.
    Registry::Entry<dbRecs::TLivestockDatasetCloser>() = [](int, const QString &) { CloseLSDataSets(); };
}

// Does nothing before the module exists: building it just to close its datasets would be wasted
// work.
void CloseLSDataSets()
{
    if (LSData)
        LSData->CloseLSDataSets();
}

// Creates the module on the first call and returns the same object afterwards. The application
// object becomes its parent and deletes it at the end, so callers must not delete it, and the
// application object has to exist before the first call.
TLSData *GetLSData()
{
    if (!LSData)
        LSData = new TLSData(QCoreApplication::instance());
    return LSData;
}

} // namespace LSDataModule
