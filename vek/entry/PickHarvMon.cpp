/*
 * Brings the monitoring work rows of one delivery into line with the items chosen for its crop.
 * The crop's selection is read first, then surplus rows are deleted, and only then is the live
 * query opened that shows which items still need a row. Running it again with the same crop
 * changes nothing, so typed readings survive.
 */
#include "vek/entry/PickHarvMon.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"

#include <QSet>

namespace PickHarvMon {

QList<TMonItem> CropMonItems(int CropID)
{
    QList<TMonItem> items;
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT HarvMonMaster.HarvMonId, HarvMonMaster.Item FROM HarvMonMaster RIGHT JOIN HarvMonSel ON "
                       "HarvMonMaster.HarvMonId = HarvMonSel.HarvMonId WHERE HarvMonSel.CropID = :CropID"),
        {{QStringLiteral("CropID"), CropID}});
    // The right join keeps selections whose item is not in the master list; they arrive with a
    // null ID and are dropped here.
    for (; !q->Eof(); q->Next())
        if (!q->Fields()[0]->IsNull())
            items.append({q->Fields()[0]->AsInteger(), q->Fields()[1]->AsString()});
    return items;
}

void ValidateHarvMonItems(int HarvRecsKey, int CropID)
{
    Global::BeginBusyCursor();
    try {
        const QList<TMonItem> items = CropMonItems(CropID);
        QSet<int> wanted;
        for (const TMonItem &item : items)
            wanted.insert(item.HarvMonId);
        // Rows of items no longer chosen go first.
        QStringList keep;
        for (int id : std::as_const(wanted))
            keep << QString::number(id);
        // With no items the NOT IN part is left out and all the delivery's rows go. Rows with a
        // null item need their own condition because NOT IN is never true for null, and the key is
        // repeated there because OR binds more loosely than AND; without it other deliveries would
        // lose rows.
        dbUtil::ExecBoundSQL(
            QStringLiteral("DELETE FROM HarvRecsMonWork WHERE HarvRecsKey = :Key") +
                (keep.isEmpty() ? QString() : QStringLiteral(" AND HarvMonId NOT IN (%1)").arg(keep.join(u','))) +
                QStringLiteral(" OR (HarvRecsKey = :Key AND HarvMonId IS NULL)"),
            {{QStringLiteral("Key"), HarvRecsKey}}, dbUtil::CurrentWorkAlias);
        std::unique_ptr<TovQuery> rows = dbUtil::OpenWorkQueryEx(
            QStringLiteral("SELECT * FROM HarvRecsMonWork WHERE HarvRecsKey = %1").arg(HarvRecsKey),
            dbUtil::ooLive | dbUtil::ooReRaise);
        QSet<int> present;
        for (rows->First(); !rows->Eof(); rows->Next())
            present.insert(rows->FieldByName(QStringLiteral("HarvMonId"))->AsInteger());
        for (const TMonItem &item : items) {
            if (present.contains(item.HarvMonId))
                continue;
            rows->Append();
            rows->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(AppContext::CurrentClientID);
            rows->FieldByName(QStringLiteral("HarvRecsKey"))->SetAsInteger(HarvRecsKey);
            rows->FieldByName(QStringLiteral("HarvMonId"))->SetAsInteger(item.HarvMonId);
            rows->FieldByName(QStringLiteral("MonItemValue"))->SetAsFloat(0);
            rows->Post();
            // An item selected twice for the crop still gets one row.
            present.insert(item.HarvMonId);
        }
        Global::EndBusyCursor();
    } catch (...) {
        // The busy cursor ends before the error is shown. The caller gets no sign of the failure.
        Global::EndBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Validate Harvest Monitoring Items"));
    }
}

} // namespace PickHarvMon
