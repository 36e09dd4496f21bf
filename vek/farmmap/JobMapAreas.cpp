#include "vek/farmmap/JobMapAreas.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/dbUtil.h"
#include "vek/farmmap/MapLinks.h"

namespace FarmMap {

namespace {

// Only the catalogue's record tables go into the statement.
QString CheckedRecordTable(const QString &Table)
{
    QString known;
    try {
        known = dbRecs::GetTableNameForRecsID(dbRecs::GetRecsIDForTableName(Table, true));
    } catch (const Exception &) {
        // Unknown names map to a RecsID without a table.
    }
    if (Table.isEmpty() || known.compare(Table, Qt::CaseInsensitive) != 0)
        throw Exception(QStringLiteral("\"%1\" is not a record table.").arg(Table));
    return known;
}

} // namespace

QList<TJobMapArea> JobMapAreas(const QString &Table, int JobNo, int PdkID)
{
    const QString t = CheckedRecordTable(Table);
    QString where = QStringLiteral("(%1.JobNo = %2)").arg(t).arg(JobNo);
    if (PdkID != -1)
        where += QStringLiteral(" AND (%1.PdkID = %2)").arg(t).arg(PdkID);
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT %1.PdkID, PaddockListAll.Farm, PaddockListAll.Pdk, %1.CropCode, Sum(%1.Area) AS Area, "
                       "Max(%1.MapId) AS MapID, Min(PaddockListAll.ArableMapID) AS ArableMapID, "
                       "Min(PaddockListAll.PdkMapID) AS PdkMapID FROM %1 LEFT JOIN PaddockListAll ON %1.PdkID = "
                       "PaddockListAll.PdkID WHERE %2 GROUP BY %1.PdkID, PaddockListAll.Farm, PaddockListAll.Pdk, "
                       "%1.CropCode ORDER BY PaddockListAll.Farm, PaddockListAll.Pdk, %1.CropCode")
            .arg(t, where),
        dbUtil::ooReRaise);
    QList<TJobMapArea> areas;
    for (q->First(); !q->Eof(); q->Next()) {
        TJobMapArea a;
        a.PdkID = q->FieldByName(QStringLiteral("PdkID"))->AsInteger();
        a.Farm = q->FieldByName(QStringLiteral("Farm"))->AsString();
        a.Pdk = q->FieldByName(QStringLiteral("Pdk"))->AsString();
        a.CropCode = q->FieldByName(QStringLiteral("CropCode"))->AsString();
        a.Area = q->FieldByName(QStringLiteral("Area"))->AsFloat();
        // A whole-paddock record without a drawing of its own shows the arable area, else the boundary.
        for (const char *field : {"MapID", "ArableMapID", "PdkMapID"}) {
            a.DataLinkID = q->FieldByName(QLatin1String(field))->AsInteger();
            if (a.DataLinkID > 0)
                break;
        }
        if (a.DataLinkID > 0) {
            MapLinks::FetchObjectIDsForDataLinkID(0, a.DataLinkID, a.ObjectIDs);
            a.MapArea = MapLinks::GetDataLinkObjectsArea(a.DataLinkID);
        } else {
            a.DataLinkID = 0;
        }
        areas << a;
    }
    return areas;
}

QString JobMapReportSubtitle(int Tag, TDateTime JobDate, const QString &PABRName, TDateTime Today)
{
    switch (Tag) {
    case 8:
        return QStringLiteral("Areas for treatment: ") + SysUtils::DateToStr(JobDate);
    case 9:
        return QStringLiteral("Areas for treatment: ") + (PABRName.isEmpty() ? QStringLiteral("Unknown") : PABRName) +
               QStringLiteral("\nPrinted: ") + SysUtils::DateToStr(Today);
    case 10:
        return QStringLiteral("Areas treated: ") + SysUtils::DateToStr(JobDate);
    default:
        return QString();
    }
}

} // namespace FarmMap
