/*
 * Turns a choice from the fertiliser report list into a finished query and the report it feeds.
 * BaseSQL picks a stored browse query; BuildRun narrows it by plan or budget and dates, then sorts
 * it. Both functions branch on the same entry number and crop switch, so query, sort order and
 * report name have to stay matched.
 */
#include "vek/cropreports/FertiliserReports.h"

#include "vek/cropreports/BudgetAndDates.h"

#include "vek/db/BrowseQueries.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"

namespace FertiliserReports {

namespace {

// The base query of the entry and mode, its own sort order removed, with the plan or budget condition.
QString BaseSQL(const TGenerateInput &In)
{
    QString name;
    if (In.Entry == eNutrients)
        name = In.ByCrops ? QStringLiteral("CropFertNutrients") : QStringLiteral("FertNutrRecs");
    else if (In.Entry == eSpecialBlends)
        name = In.ByCrops ? QStringLiteral("CropSpecialBlendNutrients") : QStringLiteral("SpecialBlendNutrients");
    else
        name = In.ByCrops ? QStringLiteral("CropFertHist") : QStringLiteral("FertRecs");
    QString sql = BrowseQueries::BrowseSQL(name);
    dbUtil::SetSQLTextSortOrder(sql, QString(), QString());
    dbUtil::InsertSQLWhere(sql, PABR::BuildPABRIDWhere(In.BudgetID, false, QStringLiteral("FertRecs")));
    return sql;
}

} // namespace

TGenerated BuildRun(const TGenerateInput &In)
{
    TGenerated out;
    QString sql = BaseSQL(In);
    // The suffix starts as the season, "9999" when no single one is selected, and goes to Narrow
    // together with the query.
    out.Suffix = In.SeasonText;
    BudgetAndDates::Narrow(sql, out.Suffix, QStringLiteral("FertRecs"), In.BudgetID, In.BudgetName, In.TwoDates,
                           In.FromDate, In.ToDate);
    QString sort;
    const QString byArea = QStringLiteral("Farm;Pdk;Year;Consumable"), byCrop = QStringLiteral("Variety;CropName;Year;Consumable");
    switch (In.Entry) {
    case eByArea:
        sort = In.ByCrops ? QStringLiteral("CropName;Farm;Pdk;Year;TheDate") : QStringLiteral("Farm;Pdk;Year;TheDate");
        out.ReportName = In.ByCrops ? QStringLiteral("qrep_FertonCrops") : QStringLiteral("qrep_FertsByPdks");
        out.FilterFields = In.ByCrops ? byCrop : byArea;
        break;
    case eByProduct:
        sort = In.ByCrops ? QStringLiteral("Consumable;CropName;Variety;Year;TheDate")
                          : QStringLiteral("Consumable;Farm;Pdk;Year;TheDate");
        out.ReportName = In.ByCrops ? QStringLiteral("qrep_cFertByFert") : QStringLiteral("qrep_FertsByFerts");
        out.FilterFields = In.ByCrops ? byCrop : byArea;
        break;
    // ReportName and FilterFields stay empty, which marks a nutrient listing; SpecialBlends tells
    // the two listings apart.
    default:
        sort = In.ByCrops ? QStringLiteral("CropName;Variety;Year;TheDate") : QStringLiteral("Farm;Pdk;Year;TheDate");
        out.SpecialBlends = In.Entry == eSpecialBlends;
        break;
    }
    // By product and by crops, for example, CropFertHist ends up sorted by Consumable, CropName,
    // Variety, Year and TheDate for qrep_cFertByFert.
    dbUtil::SetSQLTextSortOrder(sql, sort, QString());
    out.SQL = sql;
    return out;
}

} // namespace FertiliserReports
