/*
 * Reads the current client's contacts from ContactsBrowse into plain rows, sorted by name.
 */
#include "vek/machinery/Contacts.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"

namespace Contacts {

QList<TContactRow> ContactRows(int)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT Supplier, Is_Vendor, Is_Client, Is_Agent, Is_Carrier, IsCurrent FROM ContactsBrowse "
                       "WHERE ClientID = :c ORDER BY Supplier"),
        {{QStringLiteral("c"), AppContext::CurrentClientID}});
    QList<TContactRow> rows;
    // Fields are read by position, so the SELECT list, these indexes and the member order of
    // TContactRow must stay in step.
    for (; !q->Eof(); q->Next())
        rows.append({q->Fields()[0]->AsString(), q->Fields()[1]->AsBoolean(), q->Fields()[2]->AsBoolean(),
                     q->Fields()[3]->AsBoolean(), q->Fields()[4]->AsBoolean(), q->Fields()[5]->AsBoolean()});
    return rows;
}

} // namespace Contacts
