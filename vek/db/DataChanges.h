#pragma once
// What changed in the data, told to whoever shows it: records of a record table (with the job, day and paddock
// when one), a pick list, the open client. Views refresh on these signals instead of reading flags.
//
// A screen under which the views must not change (a wizard, the record editor, a view being built) holds the
// changes: while any hold lives, record changes are collected and handed on, in order, once the last hold ends.
// GUI thread only.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QObject>

struct TRecordsChange {
    int RecsID = -1; // the record kind; -1 for several or unknown
    int JobNo = 0;
    TDateTime Date = 0;
    int PdkID = 0;
    bool operator==(const TRecordsChange &) const = default;
};

class TDataChanges : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void RecordsChanged(const TRecordsChange &Change);
    // Every record change told so far has been told: a view that noted some refreshes now, once for the lot (a held
    // job of fifty areas tells fifty changes and this once).
    void RecordsDelivered();
    // A pick list's number, -1 for every list.
    void ListChanged(int ListNo);
    void ClientSwitched(int ClientID);
};

namespace DataChanges {

TDataChanges &Notifier();

// Told now, or when the last hold ends.
void RecordsChanged(const TRecordsChange &Change);
void ListChanged(int ListNo);
void ClientSwitched(int ClientID);

// Views stay as they are while a hold lives.
class THold {
public:
    THold();
    ~THold();
    THold(const THold &) = delete;
    THold &operator=(const THold &) = delete;
};
bool Held();

} // namespace DataChanges
