#pragma once
// The contacts register as the contacts list shows it: each contact with what it is to the business.

#include <QList>
#include <QString>

namespace Contacts {

struct TContactRow {
    QString Supplier;
    bool Vendor = false, Client = false, Agent = false, Carrier = false, Current = false;
};
// The current client's contacts by name (Kind 0: of every kind).
QList<TContactRow> ContactRows(int Kind);

} // namespace Contacts
