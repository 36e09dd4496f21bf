/*
 * Keeps the bud counts of vineyard blocks through SQL, with a work table standing between the
 * stored pairs and the editing window. LoadBudCountsWork turns the two monitoring rows of a JobNo
 * into one work row, and SaveBudCounts splits each work row back into two updates by the same
 * JobNo. AddVintage creates new pairs, while CopyTargets only changes readings that exist, so a
 * vintage needs its pairs before targets can be copied into it. Loading empties the work table
 * first, so edits have to be saved before another vintage is loaded. The small queries tell a
 * caller which vintages can be listed, added or copied from.
 */
#include "vek/vineyard/BudCounts.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"

#include <memory>

using namespace SysUtils;

namespace BudCounts {

// The placeholders take the vintage as text and then the client ID, in that order. Each count is
// selected twice, so the Old columns start equal to the editable ones, and Changed starts at 0.
// Grouping by JobNo keeps separate pairs of one block in separate rows.
const char *const kServerFillStatement =
    "INSERT INTO #BudCountsWork (BusinessUnitName, PdkId, PaddockName, PaddockCode, CropID, CropName, CropCode, "
    "VarietyID, Area, [Year], TargetCount, ActualCount, OldTargetCount, OldActualCount, JobNo, TheDate, Changed) "
    "SELECT ClientBudget.ChildName, PdkStats.PdkID, PdkStats.Pdk, PdkStats.IsCode, CmonRecs.CropId, "
    "CropNames.CropName, CmonRecs.CropCode, CmonRecs.VarietyId, PdkStats.AArea, CmonRecs.[Year], "
    "SUM((CmonRecs.Reading)*(1-ABS(SIGN(CmonRecs.ProblemID+102)))), "
    "SUM((CmonRecs.Reading)*(1-ABS(SIGN(CmonRecs.ProblemID+103)))), "
    "SUM((CmonRecs.Reading)*(1-ABS(SIGN(CmonRecs.ProblemID+102)))), "
    "SUM((CmonRecs.Reading)*(1-ABS(SIGN(CmonRecs.ProblemID+103)))), CmonRecs.JobNo, CmonRecs.TheDate, 0\n"
    "FROM ((@dbname..PdkStats PdkStats INNER JOIN @dbname..ClientBudget ClientBudget ON PdkStats.ClientID = "
    "ClientBudget.[ID]) INNER JOIN @dbname..CmonRecs CmonRecs ON PdkStats.ClientID = CmonRecs.ClientID AND "
    "PdkStats.PdkID = CmonRecs.PdkID) INNER JOIN @dbname..CropNames CropNames ON CmonRecs.CropId = "
    "CropNames.CropId\n"
    "WHERE (CmonRecs.ProblemID IN (-102, -103) OR CmonRecs.ProblemID IS NULL) AND (CmonRecs.[Year] = '%s' OR "
    "CmonRecs.[Year] IS NULL) AND PdkStats.ClientID = %d\n"
    "GROUP BY ClientBudget.ChildName, PdkStats.PdkID, PdkStats.Pdk, PdkStats.IsCode, CmonRecs.CropId, "
    "CropNames.CropName, CmonRecs.CropCode, CmonRecs.VarietyId, PdkStats.AArea, CmonRecs.[Year], CmonRecs.JobNo, "
    "CmonRecs.TheDate\n"
    "ORDER BY ClientBudget.ChildName, CmonRecs.[Year], PdkStats.Pdk\n"
    "/*OV*/";

// COALESCE prefers the crop, variety and year of the monitoring row and falls back on those of
// CropStats when the left join found no such row. The placeholders take the source vintage twice
// and then the client ID.
const char *const kServerSourceStatement =
    "SELECT PdkStats.ClientID, ClientBudget.ChildName, PdkStats.PdkID, PdkStats.Pdk, PdkStats.IsCode, "
    "COALESCE(CmonRecs.CropID, CropStats.CropID) AS CropID, COALESCE(CropNames.CropName, CropNames_1.CropName) AS "
    "CropName, COALESCE(CmonRecs.CropCode, CropStats.CropCode) AS CropCode, COALESCE(CmonRecs.VarietyID, "
    "CropStats.VarietyID) AS VarietyID, COALESCE(CmonRecs.[Year], CropStats.[Year]) AS [Year], "
    "SUM((CmonRecs.Reading)*(1-ABS(SIGN(CmonRecs.ProblemID+102)))) AS TargetCount\n"
    "FROM ((((PdkStats INNER JOIN ClientBudget ON PdkStats.ClientID = ClientBudget.[ID]) INNER JOIN CropStats ON "
    "PdkStats.ClientID = CropStats.ClientID AND PdkStats.PdkID = CropStats.PdkID) LEFT JOIN CmonRecs ON "
    "PdkStats.ClientID = CmonRecs.ClientID AND PdkStats.PdkID = CmonRecs.PdkID) LEFT JOIN CropNames ON "
    "CmonRecs.CropID = CropNames.CropID) LEFT JOIN CropNames CropNames_1 ON CropStats.CropID = CropNames_1.CropID\n"
    "WHERE CropStats.Year = '%d' AND (CmonRecs.ProblemID = -102 OR CmonRecs.ProblemID IS NULL) AND "
    "(CmonRecs.[Year] = '%d' OR CmonRecs.[Year] IS NULL) AND PdkStats.ClientID = %d\n"
    "GROUP BY PdkStats.ClientID, ClientBudget.ChildName, PdkStats.PdkID, PdkStats.Pdk, PdkStats.IsCode, "
    "COALESCE(CmonRecs.CropID, CropStats.CropID), COALESCE(CropNames.CropName, CropNames_1.CropName), "
    "COALESCE(CmonRecs.CropCode, CropStats.CropCode), COALESCE(CmonRecs.VarietyID, CropStats.VarietyID), "
    "COALESCE(CmonRecs.[Year], CropStats.[Year])\n"
    "ORDER BY ClientBudget.ChildName, [Year], PdkStats.Pdk\n"
    "/*OV*/";

// Joins the table to itself: CmonRecs is the row written and CmonRecsCopyFrom the row read. The
// first placeholder is the vintage that receives targets and the second the one that gives them,
// so swapping them would copy backwards. Readings other than 0 are replaced too.
const char *const kServerCopyStatement =
    "UPDATE CmonRecs SET CmonRecs.Reading = CmonRecsCopyFrom.Reading FROM CmonRecs INNER JOIN CmonRecs "
    "CmonRecsCopyFrom ON CmonRecs.ClientID = CmonRecsCopyFrom.ClientID AND CmonRecs.PdkID = CmonRecsCopyFrom.PdkID "
    "AND CmonRecs.CropId = CmonRecsCopyFrom.CropId AND CmonRecs.CropCode = CmonRecsCopyFrom.CropCode AND "
    "CmonRecs.VarietyId = CmonRecsCopyFrom.VarietyId AND CmonRecs.ProblemID = CmonRecsCopyFrom.ProblemID\n"
    "WHERE CmonRecs.ProblemID = -102 AND CmonRecs.[Year] = %s AND CmonRecsCopyFrom.[Year] = %s\n"
    "/*OV*/";

namespace {

// The sums of one item's readings: 1 - |Sgn(ProblemID - Item)| is 1 on the item's rows and 0 on the others.
QString ItemSum(int Item)
{
    // The sign is turned because the text adds the number: item -102 gives ProblemID+102. A -102
    // row then has Sgn(0) = 0 and weight 1, while a -103 row has Sgn(-1) = -1 and weight 0.
    // Weighting the rows this way lets one grouped query give both counts as columns of the same
    // row. Nz counts a missing reading as 0.
    return QStringLiteral("SUM(Nz(CmonRecs.Reading, 0)*(1-Abs(Sgn(CmonRecs.ProblemID+%1))))").arg(-Item);
}

// The insert runs in the work database, so its SELECT needs the path of the client's file to find
// the source tables. The VEK alias is tried first, and the session's path for the current data
// alias is used only when that one is empty. The leading space matters, because the clause is
// appended straight after the join.
QString ClientFileInClause()
{
    QString file = Global::GetAliasPath(Global::TVekAlias::VEK);
    if (file.isEmpty())
        file = ovData::ovSession()->AliasPath(dbUtil::CurrentDataAlias);
    return QStringLiteral(" IN ") + dbUtil::QuoteSQLString(file);
}

// [Year] is compared as text in these statements, so the number goes in quotes: 2023 becomes
// '2023'.
QString Year(int Vintage)
{
    return dbUtil::QuoteSQLString(QString::number(Vintage));
}

int MinMaxOther(const char *Function, int Vintage)
{
    // Val makes the comparison numeric; in text order '998' would come after '1998'. MIN or MAX
    // over no rows gives NULL, and the default 0 stands for that.
    return dbUtil::GetSQLIntegerDef(
        QStringLiteral("SELECT %1(Val([Year])) FROM CmonRecs WHERE ProblemID = -102 AND [Year] <> '%2' ")
            .arg(QLatin1String(Function))
            .arg(Vintage),
        0);
}

} // namespace

QList<int> Vintages()
{
    QList<int> result;
    std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(
        QStringLiteral("SELECT DISTINCT [Year] FROM CmonRecs WHERE CmonRecs.ProblemID = -102 ORDER BY [Year]"),
        dbUtil::ooReRaise);
    for (; !rows->Eof(); rows->Next()) {
        bool ok = false;
        const int year = rows->Fields()[0]->AsString().trimmed().toInt(&ok);
        // A year that is not a whole number is left out, since the other functions take the
        // vintage as an int.
        if (ok)
            result << year;
    }
    return result;
}

void LoadBudCountsWork(int Vintage)
{
    // Without this the insert would add to the rows of the vintage loaded before. Edits still in
    // the table are lost here.
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM BudCountsWork"));
    // The selected values must keep the order of the column list, with the target sum before the
    // actual sum, both times. The inner joins leave out blocks that have no monitoring rows. The
    // arg calls at the end belong to the last literal only, so the ItemSum texts are already
    // complete when the pieces are joined.
    const QString sql =
        QStringLiteral("INSERT INTO BudCountsWork (BusinessUnitName, PdkId, PaddockName, PaddockCode, CropID, "
                       "CropName, CropCode, VarietyID, Area, [Year], TargetCount, ActualCount, OldTargetCount, "
                       "OldActualCount, JobNo, TheDate, Changed) SELECT :BusinessUnitName, PdkStats.PdkID, "
                       "PdkStats.Pdk, PdkStats.IsCode, CmonRecs.CropId, CropNames.CropName, CmonRecs.CropCode, "
                       "CmonRecs.VarietyId, PdkStats.AArea, Val(CmonRecs.[Year]), ") +
        ItemSum(kTargetItem) + QStringLiteral(", ") + ItemSum(kActualItem) + QStringLiteral(", ") +
        ItemSum(kTargetItem) + QStringLiteral(", ") + ItemSum(kActualItem) +
        QStringLiteral(", CmonRecs.JobNo, CmonRecs.TheDate, False FROM (PdkStats INNER JOIN CmonRecs ON "
                       "(PdkStats.ClientID = CmonRecs.ClientID) AND (PdkStats.PdkID = CmonRecs.PdkID)) INNER JOIN "
                       "CropNames ON CmonRecs.CropId = CropNames.CropID") +
        ClientFileInClause() +
        QStringLiteral(" WHERE (CmonRecs.ProblemID IN (-102, -103) OR CmonRecs.ProblemID IS NULL) AND "
                       "(CmonRecs.[Year] = %1 OR CmonRecs.[Year] IS NULL) AND (PdkStats.ClientID = %2) GROUP BY "
                       "PdkStats.PdkID, PdkStats.Pdk, PdkStats.IsCode, CmonRecs.CropId, CropNames.CropName, "
                       "CmonRecs.CropCode, CmonRecs.VarietyId, PdkStats.AArea, CmonRecs.[Year], CmonRecs.JobNo, "
                       "CmonRecs.TheDate ORDER BY CmonRecs.[Year], PdkStats.Pdk, CmonRecs.JobNo")
            .arg(Year(Vintage))
            .arg(AppContext::CurrentClientID);
    // Binding the client's name keeps an apostrophe in it from ending a string literal. The work
    // alias is named because BudCountsWork lives there and not in the client's database.
    dbUtil::ExecBoundSQL(sql, {{QStringLiteral("BusinessUnitName"), AppContext::CurrentClientName()}},
                         dbUtil::CurrentWorkAlias);
}

bool CropsExistFor(int Vintage)
{
    return dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT COUNT(*) FROM CropStats WHERE [Year] = '%1' ").arg(Vintage),
                                    0) > 0;
}

bool TargetsOutside(int Vintage)
{
    return dbUtil::GetSQLIntegerDef(
               QStringLiteral("SELECT COUNT(*) FROM CMonRecs WHERE [Year] <> %1 AND ProblemID = -102 ").arg(Year(Vintage)),
               0) > 0;
}

// Both queries use the same filter, so the two bounds are 0 together when no other vintage has
// targets, and equal when exactly one has.
void CopyFromRange(int Vintage, int &Minimum, int &Maximum)
{
    Minimum = MinMaxOther("MIN", Vintage);
    Maximum = MinMaxOther("MAX", Vintage);
}

bool HasChangedRows()
{
    return dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM BudCountsWork WHERE Changed <> 0"), 0,
                                   dbUtil::CurrentWorkAlias) > 0;
}

TDateTime SaveBudCounts()
{
    auto rows = std::make_unique<TovQuery>();
    rows->SetDatabaseName(dbUtil::CurrentWorkAlias);
    rows->SetSQL(QStringLiteral("SELECT JobNo, TargetCount, ActualCount, TheDate FROM BudCountsWork"));
    rows->Open();
    TDateTime last = 0;
    // The cursor reads the work database while the transaction is opened on the main one, so the
    // rows being walked are not the rows being updated.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        for (rows->First(); !rows->Eof(); rows->Next()) {
            const int job = rows->FieldByName(QStringLiteral("JobNo"))->AsInteger();
            // Both rows of a pair carry the same JobNo, so ProblemID has to pick the one to write.
            // An update that finds no row changes nothing, so the missing half of a pair is not
            // created here.
            const auto update = [job](double Reading, int Item) {
                dbUtil::ExecSQL(
                    Format(QStringLiteral("UPDATE CMonRecs SET Reading = %g WHERE ClientID = %d AND JobNo = %d AND "
                                          "ProblemID = %d "),
                           Reading, AppContext::CurrentClientID, job, Item));
            };
            update(rows->FieldByName(QStringLiteral("TargetCount"))->AsFloat(), kTargetItem);
            update(rows->FieldByName(QStringLiteral("ActualCount"))->AsFloat(), kActualItem);
            // Overwritten on each pass, so the result is the date of the last row read, not the
            // latest date in the table.
            last = rows->FieldByName(QStringLiteral("TheDate"))->AsFloat();
        }
    });
    return last;
}

// With NewVintage 2023, Copy set and CopyFrom 2022, a block whose 2022 target is 40 gets a 2023
// pair of 40 and 0. Without Copy, the blocks come from the crops recorded for 2023 and each pair
// is 0 and 0. Existing pairs are not looked for, so a second call for the same vintage adds a
// second set.
void AddVintage(int NewVintage, bool Copy, int CopyFrom, TDateTime Today)
{
    const int source = Copy ? CopyFrom : NewVintage;
    const QString target = ItemSum(kTargetItem);
    // The item and year conditions on CmonRecs stand in the join, not in WHERE. In WHERE they
    // would drop every block without target rows in the source vintage; here such a block stays,
    // and Nz takes its crop, variety and year from CropStats.
    std::unique_ptr<TovQuery> blocks = dbUtil::OpenQuery(
        QStringLiteral("SELECT PdkStats.ClientID, PdkStats.PdkID, PdkStats.Pdk, PdkStats.IsCode, "
                       "Nz(CmonRecs.CropID, CropStats.CropID) AS CropID, Nz(CropNames.CropName, "
                       "CropNames_1.CropName) AS CropName, Nz(CmonRecs.CropCode, CropStats.CropCode) AS CropCode, "
                       "Nz(CmonRecs.VarietyID, CropStats.VarietyID) AS VarietyID, Nz(CmonRecs.[Year], "
                       "CropStats.[Year]) AS TheYear, ") +
            target +
            QStringLiteral(" AS TargetCount FROM (((PdkStats INNER JOIN CropStats ON (PdkStats.ClientID = "
                           "CropStats.ClientID) AND (PdkStats.PdkID = CropStats.PdkID)) LEFT JOIN CmonRecs ON "
                           "(PdkStats.ClientID = CmonRecs.ClientID) AND (PdkStats.PdkID = CmonRecs.PdkID) AND "
                           "(CmonRecs.ProblemID = -102) AND (CmonRecs.[Year] = %1)) LEFT JOIN CropNames ON "
                           "CmonRecs.CropID = CropNames.CropID) LEFT JOIN CropNames AS CropNames_1 ON "
                           "CropStats.CropID = CropNames_1.CropID WHERE (CropStats.[Year] = %1) AND "
                           "(PdkStats.ClientID = %2) GROUP BY PdkStats.ClientID, PdkStats.PdkID, PdkStats.Pdk, "
                           "PdkStats.IsCode, Nz(CmonRecs.CropID, CropStats.CropID), Nz(CropNames.CropName, "
                           "CropNames_1.CropName), Nz(CmonRecs.CropCode, CropStats.CropCode), Nz(CmonRecs.VarietyID, "
                           "CropStats.VarietyID), Nz(CmonRecs.[Year], CropStats.[Year]) ORDER BY PdkStats.Pdk, "
                           "PdkStats.PdkID")
                .arg(Year(source))
                .arg(AppContext::CurrentClientID),
        dbUtil::ooReRaise);
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        for (blocks->First(); !blocks->Eof(); blocks->Next()) {
            // One number is drawn for each block row before the two inserts, so target and actual
            // share it. LoadBudCountsWork groups by it and SaveBudCounts finds the rows by it.
            const int job = Formulae::GetNextPrimaryID();
            const auto field = [&blocks](const char *Name) { return blocks->FieldByName(QLatin1String(Name)); };
            const QString cropCode = field("CropCode")->IsNull() ? QString() : field("CropCode")->AsString();
            const auto insert = [&](int Item, double Reading) {
                dbUtil::ExecSQL(Format(
                    QStringLiteral("INSERT INTO CMonRecs (ClientID, JobNo, PdkID, Year, CropCode, TheDate, CmonType, "
                                   "ProblemID, Reading,  CropId, VarietyId, PABRID) VALUES (%d, %d, %d, %s, %s, %s, "
                                   "%d, %d, %g, %d, %d, 0)"),
                    AppContext::CurrentClientID, job, field("PdkID")->AsInteger(), Year(NewVintage),
                    dbUtil::QuoteOrNull(cropCode), dbUtil::DateToSQL(Today), 3, Item, Reading,
                    field("CropID")->AsInteger(), field("VarietyID")->AsInteger()));
            };
            insert(kTargetItem, Copy ? field("TargetCount")->AsFloat() : 0);
            insert(kActualItem, 0);
        }
    });
}

void CopyTargets(int Vintage, int CopyFrom, bool Overwrite)
{
    // A join on equality never matches NULL, so a row whose crop code or variety is NULL keeps its
    // reading. So does a row with no counterpart in the CopyFrom vintage.
    const QString sql =
        QStringLiteral("UPDATE CmonRecs INNER JOIN CmonRecs AS CmonRecsCopyFrom ON (CmonRecs.ClientID = "
                       "CmonRecsCopyFrom.ClientID) AND (CmonRecs.PdkID = CmonRecsCopyFrom.PdkID) AND (CmonRecs.CropId = "
                       "CmonRecsCopyFrom.CropId) AND (CmonRecs.CropCode = CmonRecsCopyFrom.CropCode) AND "
                       "(CmonRecs.VarietyId = CmonRecsCopyFrom.VarietyId) AND (CmonRecs.ProblemID = "
                       "CmonRecsCopyFrom.ProblemID) SET CmonRecs.Reading = CmonRecsCopyFrom.Reading WHERE "
                       "(CmonRecs.ProblemID = -102) AND (CmonRecs.[Year] = %1) AND (CmonRecsCopyFrom.[Year] = %2)")
            .arg(Year(Vintage), Year(CopyFrom));
    // With targets 0 and 35 facing source targets 40 and 50, the result is 40 and 35 without
    // Overwrite, and 40 and 50 with it. The extra condition can simply be appended because the
    // statement ends inside its WHERE clause.
    dbUtil::ExecSQL(sql + (Overwrite ? QString() : QStringLiteral(" AND CmonRecs.Reading = 0")));
}

} // namespace BudCounts
