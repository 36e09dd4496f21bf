/*
 * Collects the areas of one job from a record table, finds the map link and objects of each, and
 * lists them in a modal window. ShowJobMapReport drives the work: it calls JobMapAreas, which runs
 * one grouped query and then asks MapLinks for the object IDs and mapped area of each row.
 * JobMapAreas lets its exceptions out, while ShowJobMapReport catches them and gives False.
 * JobMapReportSubtitle only builds text and touches neither the database nor the window.
 */
#include "vek/farmmap/JobMapReport.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovmap/MapCoords.h"
#include "lib/ovmap/MapManager.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/farmmap/MapLinks.h"
#include "vek/db/AreaUnit.h"
#include "vek/db/RecsIDs.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace FarmMap {

namespace {

// Only the catalogue's record tables go into the statement.
QString CheckedRecordTable(const QString &Table)
{
    // Stays empty when the lookup raises, so the comparison below then refuses the name.
    QString known;
    try {
        known = dbRecs::GetTableNameForRecsID(dbRecs::GetRecsIDForTableName(Table, true));
    } catch (const Exception &) {
        // Unknown names map to a RecsID without a table.
    }
    // A table name goes into the SQL as plain text, so it must match the catalogue. The test for
    // an empty Table is needed on its own: an empty name would equal an empty known and pass.
    if (Table.isEmpty() || known.compare(Table, Qt::CaseInsensitive) != 0)
        throw Exception(QStringLiteral("\"%1\" is not a record table.").arg(Table));
    // The catalogue's spelling is returned, not the caller's, since the comparison ignores case.
    return known;
}

} // namespace

QList<TJobMapArea> JobMapAreas(const QString &Table, int JobNo, int PdkID)
{
    const QString t = CheckedRecordTable(Table);
    // Job 12 with paddock 5 gives (t.JobNo = 12) AND (t.PdkID = 5). Only -1 drops the second
    // condition; a PdkID of 0 still filters.
    QString where = QStringLiteral("(%1.JobNo = %2)").arg(t).arg(JobNo);
    if (PdkID != -1)
        where += QStringLiteral(" AND (%1.PdkID = %2)").arg(t).arg(PdkID);
    // Records of the same paddock and crop code fold into one row: areas of 10 and 5.5 with links
    // 0 and 31 give 15.5 and link 31. The left join keeps records whose paddock is not in
    // PaddockListAll.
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
            // The first positive link wins: 0, 41 and 40 in this order stop at 41, the arable
            // link.
            a.DataLinkID = q->FieldByName(QLatin1String(field))->AsInteger();
            if (a.DataLinkID > 0)
                break;
        }
        if (a.DataLinkID > 0) {
            // ClientID 0 stands for the current client. The list gets every linked ID, but MapArea
            // sums only objects the map manager finds, so three objects may show the area of two.
            MapLinks::FetchObjectIDsForDataLinkID(0, a.DataLinkID, a.ObjectIDs);
            a.MapArea = MapLinks::GetDataLinkObjectsArea(a.DataLinkID);
        } else {
            // The loop leaves the last value it read, which may be negative; callers get a plain 0
            // for no link.
            a.DataLinkID = 0;
        }
        areas << a;
    }
    return areas;
}

bool ShowJobMapReport(const QString &Table, const QString &Title, int JobNo, int PdkID, QWidget *Parent)
{
    try {
        const QList<TJobMapArea> areas = JobMapAreas(Table, JobNo, PdkID);
        if (areas.isEmpty()) {
            VekMessage::ShowMessageBox(QStringLiteral("Map Report"), QStringLiteral("Information"),
                                       QStringLiteral("There are no areas to show for this job."), VekMessage::mkNote,
                                       VekMessage::taCenter);
            return false;
        }
        // The unit supplies only the label. The recorded area is shown as stored, without
        // conversion.
        const TUnitInfo *unit = dbRecs::GlobalAreaUnit();
        const QString unitName = unit ? unit->NameShort : QStringLiteral("ha");

        QDialog dialog(Parent);
        dialog.setObjectName(QStringLiteral("JobMapReport"));
        dialog.setWindowTitle(QStringLiteral("Map Report"));
        auto *layout = new QVBoxLayout(&dialog);
        auto *title = new QLabel(Title, &dialog);
        title->setObjectName(QStringLiteral("lblTitle"));
        QFont bold = title->font();
        bold.setBold(true);
        bold.setPointSizeF(bold.pointSizeF() * 1.2);
        title->setFont(bold);
        layout->addWidget(title);
        auto *list = new QTreeWidget(&dialog);
        list->setObjectName(QStringLiteral("tvAreas"));
        list->setRootIsDecorated(false);
        list->setHeaderLabels({QStringLiteral("Farm"), QStringLiteral("Paddock"), QStringLiteral("Crop"),
                               QStringLiteral("Area"), QStringLiteral("Map Objects"), QStringLiteral("Map Area")});
        // Each item joins the end of the list as it is built, so the rows keep the query's order.
        for (const TJobMapArea &a : areas) {
            auto *item = new QTreeWidgetItem(list);
            item->setText(0, a.Farm);
            item->setText(1, a.Pdk);
            item->setText(2, a.CropCode);
            item->setText(3, QStringLiteral("%1 %2").arg(SysUtils::FormatFloat(QStringLiteral("0.###"), a.Area), unitName));
            item->setText(4, QString::number(a.ObjectIDs.size()));
            // An area without any object found shows a blank cell instead of a zero.
            item->setText(5, a.MapArea > 0 ? MapCoords::BestTextArea(a.MapArea) : QString());
        }
        // Has to follow the filling, because the widths are measured from the rows present.
        list->header()->resizeSections(QHeaderView::ResizeToContents);
        layout->addWidget(list);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(buttons);
        dialog.resize(560, 320);
        // Cancel, Escape and closing the window all end as Rejected, so they give False just as an
        // empty job does.
        return dialog.exec() == QDialog::Accepted;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ShowJobMapReport"));
        return false;
    }
}

// Tags 8 and 10 use JobDate and ignore the name; tag 9 ignores JobDate and prints Today on a
// second line. Another tag gives an empty title.
QString JobMapReportSubtitle(int Tag, TDateTime JobDate, const QString &PABRName, TDateTime Today)
{
    switch (Tag) {
    case 8:
        return QStringLiteral("Areas for treatment: ") + SysUtils::DateToStr(JobDate);
    case 9:
        return QStringLiteral("Areas for treatment: ") +
               (PABRName.isEmpty() ? QStringLiteral("Unknown") : PABRName) + QStringLiteral("\nPrinted: ") +
               SysUtils::DateToStr(Today);
    case 10:
        return QStringLiteral("Areas treated: ") + SysUtils::DateToStr(JobDate);
    default:
        return QString();
    }
}

} // namespace FarmMap
