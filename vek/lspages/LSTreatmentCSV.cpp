/*
 * Chooses the matching page's wizard buttons and prunes its work table, the row counts before and
 * after the delete giving the number removed.
 */
#include "vek/lspages/LSTreatmentCSV.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"

#include <QStringList>

#include <algorithm>

namespace LSTreatmentCSV {

TButtons ButtonsFor(bool Matched, bool PagesFollow, bool ViewOnly)
{
    if (ViewOnly)
        return {};
    return {Matched && PagesFollow, Matched && !PagesFollow};
}

namespace {

int RowCount()
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenWorkQuery(QStringLiteral("SELECT COUNT(*) FROM ") + WorkTable);
    return q->Fields()[0]->AsInteger();
}

} // namespace

int DropUnlistedRows(const QSet<int> &Activities)
{
    // A QSet has no fixed order; sorting gives the same statement text for the same activities.
    QList<int> ids(Activities.begin(), Activities.end());
    std::sort(ids.begin(), ids.end());
    QStringList listed;
    for (int id : ids)
        listed << QString::number(id);
    const int before = RowCount();
    // The list holds the program's own activity numbers, never text from the file.
    QString sql = QStringLiteral("DELETE FROM ") + WorkTable;
    // NOT IN is null for a null ID, hence the separate test. An empty set adds no WHERE, so the
    // whole table is emptied.
    if (!listed.isEmpty())
        sql += QStringLiteral(" WHERE VEKOperationID IS NULL OR VEKOperationID NOT IN (") + listed.join(QLatin1Char(',')) +
               QLatin1Char(')');
    dbUtil::ExecWorkSQL(sql);
    return before - RowCount();
}

} // namespace LSTreatmentCSV
