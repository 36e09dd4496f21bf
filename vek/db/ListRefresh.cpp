/*
 * Remembers which record tables each cache has already read and which tables belong to
 * switched-off activities. MarkListChanged and MarkAllListsChanged touch no set themselves: they
 * tell the change notifier, whose signal comes back to MarkChanged and clears the bits in every
 * consumer's set. The activity lists live in dbRecs, and the set of hidden tables is derived from
 * them, so code that edits those lists directly must go through the functions here to keep the two
 * in step.
 */
#include "vek/db/ListRefresh.h"

#include "vek/db/DataChanges.h"
#include "vek/db/dbUtil.h"
#include "vek/db/RecsIDs.h"

#include <QMap>

namespace {

// Has to stay one below the size of TRecsSet, because set, reset and test on a std::bitset throw
// for a position outside it.
constexpr unsigned kLastRecsID = 55;

// Declared ahead because MarkChanged walks the sets while Consumers connects MarkChanged.
QMap<int, ListRefresh::TRecsSet> &Consumers();

void MarkChanged(int ListNo)
{
    for (ListRefresh::TRecsSet &set : Consumers()) {
        if (ListNo < 0)
            set.reset();
        else if (unsigned(ListNo) <= kLastRecsID)
            set.reset(size_t(ListNo));
    }
}

// Consumer key -> its set; created on first use. The sets follow the change notifier, so a list change or a
// client switch told there reaches every cache, whoever tells it.
QMap<int, ListRefresh::TRecsSet> &Consumers()
{
    static QMap<int, ListRefresh::TRecsSet> consumers;
    // Connects once, on the first call. Changes told before that are not heard, which does no
    // harm: no set exists yet, and a new one starts with nothing marked current.
    [[maybe_unused]] static const bool listening = [] {
        TDataChanges *notifier = &DataChanges::Notifier();
        QObject::connect(notifier, &TDataChanges::ListChanged, notifier, &MarkChanged);
        QObject::connect(notifier, &TDataChanges::ClientSwitched, notifier, [] { MarkChanged(-1); });
        return true;
    }();
    return consumers;
}

ListRefresh::TRecsSet &HiddenSet()
{
    static ListRefresh::TRecsSet set;
    return set;
}

void AddOnce(QList<int> &List, int ID)
{
    if (!List.contains(ID))
        List.append(ID);
}

void RebuildHiddenRecordTables()
{
    // Rebuilt from nothing instead of clearing one bit, since a table must stay hidden while
    // another listed activity still maps to it. An activity shown again for this run but still
    // disabled keeps its table hidden.
    HiddenSet().reset();
    for (const QList<int> *list : {&dbRecs::HiddenActivities(), &dbRecs::DisabledActivities()}) {
        for (int id : *list) {
            // An activity without a record table hides none.
            if (!dbRecs::ActivityHasRecordTable(id))
                continue;
            const int recsID = dbRecs::GetRecsIDForActivityID(id, true);
            if (recsID >= 0 && unsigned(recsID) <= kLastRecsID)
                HiddenSet().set(size_t(recsID));
        }
    }
}

// Runs Step on the shared fetch query when it opened (FetchSQL reports its own failure) and clears it in every
// case.
template <typename TStep> void WithFetch(const QString &SQL, int Options, TStep Step)
{
    // The query is shared, so Step must not fetch through it again, and an exception from Step
    // still clears it before going on to the caller.
    try {
        TovQuery *query = dbUtil::FetchSQL(SQL, Options);
        if (query->Active())
            Step(query);
    } catch (...) {
        dbUtil::ClearSQL();
        throw;
    }
    dbUtil::ClearSQL();
}

} // namespace

namespace ListRefresh {

void MarkListChanged(unsigned char ListNo)
{
    if (ListNo > kLastRecsID)
        return;
    DataChanges::ListChanged(ListNo);
}

void MarkAllListsChanged()
{
    DataChanges::ListChanged(-1);
}

bool IsListUpToDate(unsigned char ListNo, unsigned char ConsumerKey)
{
    // Asking is enough to register the consumer: operator[] adds an empty set for an unknown key,
    // so the first answer is false.
    const TRecsSet &set = Consumers()[ConsumerKey];
    return ListNo <= kLastRecsID && set.test(ListNo);
}

void MarkListUpToDate(unsigned char ListNo, unsigned char ConsumerKey)
{
    TRecsSet &set = Consumers()[ConsumerKey];
    if (ListNo <= kLastRecsID)
        set.set(ListNo);
}

void FreeListRefreshSets()
{
    Consumers().clear();
}

int ConsumerCount()
{
    return int(Consumers().size());
}

void LoadDisabledActivities()
{
    // Only the disabled list is emptied first. Each row then updates both lists, so a row that is
    // not disabled also ends a hiding made for this run.
    ClearDisabledActivities();
    WithFetch(QStringLiteral("SELECT * FROM Activities WHERE ActivityID<100"), 0, [](TovQuery *query) {
        for (query->First(); !query->Eof(); query->Next()) {
            const int id = query->FieldByName(QStringLiteral("ActivityID"))->AsInteger();
            if (id != 0)
                SetActivityEnabled(id, !query->FieldByName(QStringLiteral("Disabled"))->AsBoolean());
        }
    });
}

void SaveDisabledActivities()
{
    WithFetch(
        QStringLiteral("SELECT * FROM [Activities] WHERE [ActivityID] < 100"), dbUtil::ooLive, [](TovQuery *query) {
            for (query->First(); !query->Eof(); query->Next()) {
                const int id = query->FieldByName(QStringLiteral("ActivityID"))->AsInteger();
                if (id == 0)
                    continue;
                query->Edit();
                // Takes the hidden list, so activities hidden just for this run become disabled in
                // the database too.
                query->FieldByName(QStringLiteral("Disabled"))->SetAsBoolean(dbRecs::HiddenActivities().contains(id));
                query->Post();
            }
        });
}

void SetActivityEnabled(int ActivityID, bool Enabled)
{
    if (Enabled) {
        dbRecs::DisabledActivities().removeAll(ActivityID);
        dbRecs::HiddenActivities().removeAll(ActivityID);
    } else {
        AddOnce(dbRecs::DisabledActivities(), ActivityID);
        AddOnce(dbRecs::HiddenActivities(), ActivityID);
    }
    RebuildHiddenRecordTables();
}

void SetActivityVisible(int ActivityID, bool Visible)
{
    if (Visible)
        dbRecs::HiddenActivities().removeAll(ActivityID);
    else
        AddOnce(dbRecs::HiddenActivities(), ActivityID);
    RebuildHiddenRecordTables();
}

void ClearDisabledActivities()
{
    dbRecs::DisabledActivities().clear();
    HiddenSet().reset();
}

bool IsActivityEnabled(int ActivityID)
{
    return !dbRecs::HiddenActivities().contains(ActivityID);
}

bool IsActivityEnabledInDatabase(int ActivityID)
{
    return !dbRecs::DisabledActivities().contains(ActivityID);
}

bool IsLocalActivityFilterActive()
{
    // Looks one way only: hidden 3 and 7 with disabled 3 gives true because of 7, while hidden 3
    // with disabled 3 and 7 gives false.
    for (int id : dbRecs::HiddenActivities())
        if (!dbRecs::DisabledActivities().contains(id))
            return true;
    return false;
}

const TRecsSet &HiddenRecordTables()
{
    return HiddenSet();
}

} // namespace ListRefresh
