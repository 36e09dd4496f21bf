/*
 * Builds one SQL statement from the list options and reads its rows into area objects with their
 * group names. ReadCroppedAreas takes the text from CroppedAreasSQL, opens it, starts the area
 * module's bulk load on the open query and then folds the joined rows of an area's management
 * groups into one entry. The folding compares neighbouring rows only, so it depends on the sort
 * order CroppedAreasSQL appends, and the two have to change together. Budget mode and the seed
 * company's variant are settled while the text is built, not while the rows are read.
 */
#include "vek/records/CroppedAreas.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/AreaWhere.h"
#include "vek/db/Context.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Version.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PABR.h"

namespace CroppedAreas {

namespace {

using AreaInfo::OverheadPaddocksInUse;
using dbUtil::InsertSQLWhere;

using namespace dBLists;

QString Num(int n)
{
    return QString::number(n);
}

// A column the statement lacks reads the same as NULL, so a CustomSQL with fewer columns can still
// be read.
QString FieldText(TDataSet *DataSet, const char *Name)
{
    TField *f = DataSet->FindField(QString::fromLatin1(Name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

int FieldInt(TDataSet *DataSet, const char *Name, int Fallback)
{
    TField *f = DataSet->FindField(QString::fromLatin1(Name));
    return f && !f->IsNull() ? f->AsInteger() : Fallback;
}

// The key of one cropped area, to find the rows of its management groups.
QString AreaKey(TDataSet *q)
{
    // The bar keeps neighbouring numbers apart: paddock 1 with crop 23 gives "1|23", paddock 12
    // with crop 3 gives "12|3".
    return FieldText(q, "PdkID") + QLatin1Char('|') + FieldText(q, "CropID") + QLatin1Char('|') +
           FieldText(q, "VarietyID") + QLatin1Char('|') + FieldText(q, "Year") + QLatin1Char('|') +
           FieldText(q, "CropCode");
}

// Ends the area binding however the reading ends.
struct TBinding {
    ~TBinding() { AreaInfo::EndAreaInfoBulkLoad(); }
};

} // namespace

QString CroppedAreasSQL(int Options, const QString &Year, const QString &CustomSQL, int AcquirerID, int PdkID)
{
    const bool seedCompany = Version::CompanyFlag("orbanvale");
    bool ok = false;
    // A Year that is no number counts as 0, which means all seasons: no season condition is
    // inserted and the year becomes a sort key instead.
    int year = Year.toInt(&ok);
    if (!ok)
        year = 0;
    const bool byFarm = Options & faByFarm;
    QString sql;
    if (!CustomSQL.isEmpty()) {
        // A custom statement gets the paddock, season, fodder, perennial and active conditions,
        // but not the acquirer, current-paddock or client ones, so it has to bring those itself.
        sql = CustomSQL;
        if (PdkID > 0)
            InsertSQLWhere(sql, Global::GetPdkWhereClause(PdkID, false));
        if (year < 1) {
            dbUtil::SetSQLTextSortOrder(sql,
                                        byFarm ? QStringLiteral("Farm;Pdk;CropName;Variety;CropCode;[Year]")
                                               : QStringLiteral("CropName;Variety;Farm;Pdk;CropCode;[Year]"),
                                        QString());
        } else {
            InsertSQLWhere(sql, QStringLiteral("CropStats.[Year] = ") + dbUtil::QuoteSQLString(Year));
            dbUtil::SetSQLTextSortOrder(sql,
                                        byFarm ? QStringLiteral("Farm;Pdk;CropName;Variety;CropCode")
                                               : QStringLiteral("CropName;Variety;CropCode;Farm;Pdk"),
                                        QString());
        }
    } else {
        sql = dBLists::ListQuerySQL(seedCompany ? QStringLiteral("qryFillAreasOrbanvale")
                                                : QStringLiteral("qryFillAreas"));
        if (PdkID > 0)
            InsertSQLWhere(sql, Global::GetPdkWhereClause(PdkID, false, QStringLiteral("PaddockList")));
        if (Options & faCurrentPdksOnly)
            InsertSQLWhere(sql, QStringLiteral("PaddockList.IsCurrent <> 0"));
        // The group name last: an area's groups follow one another in name order.
        if (year < 1) {
            // The ORDER BY is on the text before most conditions are inserted, so every later
            // condition has to go through InsertSQLWhere; appending one with += would put it
            // behind the sort order.
            sql += byFarm
                       ? QStringLiteral(
                             " ORDER BY PaddockList.Farm, PaddockList.Pdk, CropNames.CropName, "
                             "CropVarieties.Variety, CropStats.CropCode, CropStats.[Year] , PdkGroups.GroupName ")
                       : QStringLiteral(" ORDER BY CropNames.CropName, CropVarieties.Variety, CropStats.CropCode, "
                                        "PaddockList.Farm, PaddockList.Pdk, CropStats.[Year] , PdkGroups.GroupName ");
        } else {
            InsertSQLWhere(sql, QStringLiteral("CropStats.[Year] = ") + dbUtil::QuoteSQLString(Year));
            sql += byFarm ? QStringLiteral(" ORDER BY PaddockList.Farm, PaddockList.Pdk, CropNames.CropName, "
                                           "CropVarieties.Variety, CropStats.CropCode , PdkGroups.GroupName ")
                          : QStringLiteral(" ORDER BY CropNames.CropName, CropVarieties.Variety, CropStats.CropCode, "
                                           "PaddockList.Farm, PaddockList.Pdk , PdkGroups.GroupName ");
        }
        // Here one missing part is enough: a crop with an acquirer but no contract number is
        // listed too. Any other value of 0 or less adds no condition.
        if (AcquirerID == -777)
            InsertSQLWhere(sql, QStringLiteral("(CropStats.AcquirerID IS NULL) OR (CropStats.AcquirerID <= 0) OR "
                                               "(CropStats.ContractNumber IS NULL) OR (CropStats.ContractNumber = "
                                               "\"\")"));
        else if (AcquirerID > 0)
            InsertSQLWhere(sql, QStringLiteral("CropStats.AcquirerID = ") + Num(AcquirerID));
    }
    // One of the three signs is enough, so a crop named "fodder oats" is listed even when its
    // Fodder flag is 0.
    if (Options & faFodderOnly)
        InsertSQLWhere(sql, QStringLiteral("(CropNames.Fodder <> 0) OR (CropNames.CropName LIKE '%fodder%') OR "
                                           "(CropNames.CropType LIKE 'fodder')"));
    if (Options & faNoFodder)
        // A crop without a type or name is no fodder crop (NOT LIKE on NULL would drop it).
        InsertSQLWhere(sql, QStringLiteral("((CropNames.Fodder = 0) OR (CropNames.Fodder IS NULL)) AND  "
                                           "((CropNames.CropName IS NULL) OR (CropNames.CropName NOT LIKE "
                                           "'%fodder%')) AND ((CropNames.CropType IS NULL) OR (CropNames.CropType "
                                           "NOT LIKE 'fodder'))"));
    if (Options & faPerennialsOnly)
        InsertSQLWhere(sql, QStringLiteral("(CropStats.PerennialID IS NOT NULL) AND (CropStats.PerennialID > 0)"));
    // A row whose IsActive was never filled counts as active.
    if (Options & faActiveOnly)
        InsertSQLWhere(sql, QStringLiteral("((CropStats.IsActive IS NULL) OR (CropStats.IsActive <> 0))"));
    if (PABR::InBudgetMode()) {
        // The renaming has to follow the conditions above, because they name CropStats and would
        // otherwise point at a table the statement no longer reads. The budget condition comes
        // after it and names the budget table itself.
        dbUtil::ReplaceTableNameInSQL(sql, QStringLiteral("CropStats"), QStringLiteral("CropStats_Budget"));
        InsertSQLWhere(
            sql, PABR::BuildBudgetIDWhere(PABR::Context().CurrentPABRID, false, QStringLiteral("CropStats_Budget")));
    } else if (seedCompany) {
        // This condition reaches a CustomSQL as well, which then needs CropRecs among its tables.
        InsertSQLWhere(sql, QStringLiteral("CropRecs.PABRID = 0"));
    }
    // The program's query keeps to the client, and to its overheads while they are in use.
    if (CustomSQL.isEmpty()) {
        if (OverheadPaddocksInUse)
            InsertSQLWhere(sql, AreaInfo::BuildClientOrOverheadsWhere(0, QStringLiteral("PaddockList")));
        else
            InsertSQLWhere(sql, QStringLiteral("(PaddockList.ClientID = ") + Num(AppContext::CurrentClientID) +
                                    QStringLiteral(") AND (PaddockList.FarmID <> -20)"));
    }
    return sql;
}

std::vector<TCroppedArea> ReadCroppedAreas(int Options, const QString &Year, const QString &CustomSQL, int AcquirerID,
                                           int PdkID, const std::function<bool(const QString &Farm)> &FarmIncluded)
{
    // Declared ahead of the query, so the bulk load is also ended when the opening raises and none
    // was begun.
    TBinding binding;
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenQuery(CroppedAreasSQL(Options, Year, CustomSQL, AcquirerID, PdkID), dbUtil::ooReRaise);
    AreaInfo::BeginAreaInfoBulkLoad(q.get(), Year);
    TField *groupField = q->FindField(QStringLiteral("GroupName"));
    TField *lineField = q->FindField(QStringLiteral("LineNo"));
    std::vector<TCroppedArea> areas;
    for (q->First(); !q->Eof();) {
        // Both tests look at single rows before any folding, so each group row of a refused farm
        // is passed over by itself.
        if ((FarmIncluded && !FarmIncluded(FieldText(q.get(), "Farm"))) ||
            ((Options & faPerennialsOnly) && FieldInt(q.get(), "PerennialID", 0) <= 0)) {
            q->Next();
            continue;
        }
        TCroppedArea row;
        row.Area = AreaInfo::CreateAreaInfoFromDataset(q.get());
        // A filled CroppedArea column overrides the crop area CreateAreaInfoFromDataset has set;
        // without one that area stays.
        if (TField *cropped = q->FindField(QStringLiteral("CroppedArea")); cropped && !cropped->IsNull())
            row.Area->CropArea = cropped->AsFloat();
        row.LineNo = lineField && !lineField->IsNull() ? lineField->AsInteger() : 0;
        // The rows of the same area's other management groups follow it; they are taken with it.
        if (groupField && !groupField->AsString().isEmpty()) {
            // Rows (A, North), (A, South), (B, North) give area A with North and South and leave
            // the cursor on B, which is why the outer loop has no Next of its own. A group name
            // that repeats under the same key ends the run and starts a new entry.
            const QString key = AreaKey(q.get());
            row.Groups << groupField->AsString();
            for (q->Next(); !q->Eof() && AreaKey(q.get()) == key && !row.Groups.contains(groupField->AsString());
                 q->Next())
                row.Groups << groupField->AsString();
        } else {
            q->Next();
        }
        areas.push_back(std::move(row));
    }
    return areas;
}

} // namespace CroppedAreas
