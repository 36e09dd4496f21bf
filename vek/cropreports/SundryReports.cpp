/*
 * Turns the choices for a sundry consumables report into one finished query plus the report name,
 * filter fields and title suffix that go with it. The stored browse query is first narrowed to
 * actual records or one budget, then to the dates, and sorted last. It only edits text and runs
 * nothing.
 */
#include "vek/cropreports/SundryReports.h"

#include "vek/db/BrowseQueries.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"

namespace SundryReports {

TGenerated BuildRun(const TGenerateInput &In)
{
    TGenerated out;
    QString sql = BrowseQueries::BrowseSQL(QStringLiteral("SundRecs"));
    dbUtil::SetSQLTextSortOrder(sql, QString(), QString());
    // A budget ID of zero or below is passed on as 0, the value for actual records.
    dbUtil::InsertSQLWhere(sql, PABR::BuildPABRIDWhere(In.BudgetID > 0 ? In.BudgetID : 0, false, QStringLiteral("SundRecs")));
    out.Suffix = In.SeasonText;
    if (In.BudgetID > 0) {
        dbUtil::ReplaceTableNameInSQL(sql, QStringLiteral("CropStats"), QStringLiteral("CropStats_Budget"));
        // Must follow the table renaming, because the searched text already contains the new name.
        // The added BudgetID term keeps a crop from matching the rows of other budgets. The
        // replacement needs the join written exactly like this; otherwise the text stays
        // unchanged.
        sql.replace(QStringLiteral("(SundRecs.CropCode = CropStats_Budget.CropCode)"),
                    QStringLiteral("(SundRecs.CropCode = CropStats_Budget.CropCode) AND "
                                   "(SundRecs.PABRID = CropStats_Budget.BudgetID)"));
        out.Suffix = QStringLiteral(" - Budget: ") + In.BudgetName;
    }
    if (In.TwoDates)
        dbUtil::InsertSQLWhere(sql, QStringLiteral("(SundRecs.TheDate >= %1) AND (SundRecs.TheDate <= %2)")
                                        .arg(dbUtil::DateToSQL(In.FromDate), dbUtil::DateToSQL(In.ToDate)));
    // Entry and ByCrops together pick one of four sets, and the order, report and filter fields of
    // a set belong together. An entry other than eByArea is handled as the sundry listing.
    QString order;
    if (In.Entry == eByArea) {
        order = In.ByCrops ? QStringLiteral("CropName;Variety;Farm;Pdk;Sundrecs.Year;Sundrecs.TheDate")
                           : QStringLiteral("Farm;Pdk;Sundrecs.Year;Sundrecs.TheDate");
        out.ReportName = In.ByCrops ? QStringLiteral("qrep_SundsOnCrops") : QStringLiteral("qrep_SundsBypdk");
        out.FilterFields = In.ByCrops ? QStringLiteral("Variety;CropName;Year;Item") : QStringLiteral("Farm;Pdk;Year;Item");
    } else {
        order = In.ByCrops ? QStringLiteral("item;CropName;Variety;Sundrecs.Year;Sundrecs.TheDate")
                           : QStringLiteral("item;Farm;Pdk;Sundrecs.Year;Sundrecs.TheDate");
        out.ReportName = In.ByCrops ? QStringLiteral("qrep_CSundsBySunds") : QStringLiteral("qrep_SundsBySunds");
        out.FilterFields = In.ByCrops ? QStringLiteral("Variety;CropName;Year;item") : QStringLiteral("Farm;Pdk;Year;Item");
    }
    dbUtil::SetSQLTextSortOrder(sql, order, QString());
    out.SQL = sql;
    return out;
}

} // namespace SundryReports
