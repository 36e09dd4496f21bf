/*
 * Turns a report choice on manual work records into a finished query, a title suffix and either a
 * standard report name or a listing. The shared machinery code supplies the narrowed query and the
 * suffix; BuildRun then adds the crop condition, picks the layout by entry and sets the sort order
 * last. ReportName is filled only when Listing stays lsNone.
 */
#include "vek/cropreports/ManualTasksReports.h"

#include "vek/db/dbUtil.h"

namespace ManualTasksReports {

TGenerated BuildRun(const TGenerateInput &In)
{
    TGenerated out;
    const QString table = QStringLiteral("ManuRecs");
    QString sql = MachineryReports::NarrowedSQL(
        In.ByCrops ? QStringLiteral("ManualWorkRecsByCrop") : QStringLiteral("ManualWorkRecs"), table, In);
    // Both names must be present, so records with no matching crop or variety drop out of the crop
    // reports.
    if (In.ByCrops)
        dbUtil::InsertSQLWhere(sql, QStringLiteral("(((CropNames.cropname IS NOT NULL)) and ((CropVarieties.varietyid IS "
                                                   "NOT NULL)))"));
    out.Suffix = MachineryReports::Suffix(table, In);
    QString order;
    const bool p = In.Projects;
    // The category report is of paddock data only; from the crop menu it reads the crops like entry 1.
    const int entry = In.ByCrops && In.Entry == eByCategory ? eByTask : In.Entry;
    switch (entry) {
    case eByArea:
        if (In.ByCrops) {
            order = QStringLiteral("CropName;Variety;Year;TheDate");
            out.ReportName = QStringLiteral("qrep_ManByCrop");
            out.FilterFields = QStringLiteral("Variety;CropName;Year;Task");
        } else {
            // ProjectName leads so that a project's rows stay together; the other sort fields are
            // the same either way.
            order = p ? QStringLiteral("[ProjectName];Farm;Pdk;Year;methodid;TheDate")
                      : QStringLiteral("Farm;Pdk;Year;methodid;TheDate");
            out.Listing = p ? lsByPaddocksInProjects : lsByPaddocks;
        }
        break;
    case eByTask:
        if (In.ByCrops) {
            order = QStringLiteral("Method;CropName;Year;TheDate");
            out.ReportName = QStringLiteral("qrep_CopsByMan");
            out.FilterFields = QStringLiteral("Variety;CropName;Year;Task");
        } else {
            order = p ? QStringLiteral("[ProjectName];Method;Farm;Pdk;Year;TheDate") : QStringLiteral("Method;Farm;Pdk;Year;TheDate");
            out.ReportName = p ? QStringLiteral("qrep_ManworkbyManworkProjects") : QStringLiteral("qrep_ManworkbyManwork");
            out.FilterFields = QStringLiteral("Farm;Pdk;Year;Task");
        }
        break;
    // Never reached with ByCrops, since entry 2 has become 1 by then, so it needs no crop branch.
    case eByCategory:
        order = p ? QStringLiteral("[ProjectName];Description;Method;Farm;Pdk;Year;TheDate")
                  : QStringLiteral("Description;Method;Farm;Pdk;Year;TheDate");
        out.ReportName = p ? QStringLiteral("qrep_ManWorkByManWorkCatProjects") : QStringLiteral("qrep_ManWorkByManWorkCat");
        out.FilterFields = QStringLiteral("Farm;Pdk;Year;Description");
        break;
    // Entry 3 lands here, as does any unknown number. The Projects flag makes no difference to
    // this listing.
    default:
        order = QStringLiteral("Farm;Pdk;CropName;Variety;Task;Year;TheDate");
        out.Listing = lsByCropsInPaddocks;
        break;
    }
    // Standard reports have set their own filter fields above; the listings share one set.
    if (out.Listing != lsNone)
        out.FilterFields = ListingFilterFields;
    dbUtil::SetSQLTextSortOrder(sql, order, QString());
    out.SQL = sql;
    return out;
}

} // namespace ManualTasksReports
