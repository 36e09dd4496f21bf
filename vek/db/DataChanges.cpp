/*
 * Passes record, list and client changes on as signals of one shared notifier; only record changes
 * wait while a hold lives, kept once each in the order first told, until the last THold ends.
 */
#include "vek/db/DataChanges.h"

#include <utility>

namespace DataChanges {
namespace {

int g_holds = 0;

QList<TRecordsChange> &Pending()
{
    static QList<TRecordsChange> pending;
    return pending;
}

} // namespace

TDataChanges &Notifier()
{
    static TDataChanges notifier;
    return notifier;
}

void RecordsChanged(const TRecordsChange &Change)
{
    if (g_holds > 0) {
        if (!Pending().contains(Change))
            Pending().append(Change);
        return;
    }
    Q_EMIT Notifier().RecordsChanged(Change);
    Q_EMIT Notifier().RecordsDelivered();
}

void ListChanged(int ListNo)
{
    Q_EMIT Notifier().ListChanged(ListNo);
}

void ClientSwitched(int ClientID)
{
    // What was held belongs to the client that went.
    Pending().clear();
    Q_EMIT Notifier().ClientSwitched(ClientID);
}

THold::THold()
{
    ++g_holds;
}

THold::~THold()
{
    if (--g_holds > 0)
        return;
    // Emptied before any signal goes out, so a slot that tells or holds new changes works on a
    // fresh list, not the one being walked.
    const QList<TRecordsChange> pending = std::exchange(Pending(), {});
    if (pending.isEmpty())
        return;
    for (const TRecordsChange &change : pending)
        Q_EMIT Notifier().RecordsChanged(change);
    Q_EMIT Notifier().RecordsDelivered();
}

bool Held()
{
    return g_holds > 0;
}

} // namespace DataChanges
