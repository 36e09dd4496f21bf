/*
 * Keeps tags in the SA_VIDList table and a sorted in-memory copy of them. Load reads the table
 * into a TTagList, and both public loaders are thin wrappers around it. StoreTagEntries and
 * DeleteMarkedTags take that list with its un-assigned count, do their database work inside
 * RunInSavepoint, and change list and count only after it has returned, so a failure there leaves
 * memory as it was. The lookups of a single tag's IDs query the table directly and need no loaded
 * list.
 */
#include "vek/animals/TagList.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/animals/AnimalLifeCycle.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Progress.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"

#include <QScopeGuard>
#include <QSet>

#include <algorithm>

namespace {

// The one ordering of the list: Add and IndexOf must both use it, or the binary searches miss
// entries that are there.
bool LessNoCase(const QString &A, const QString &B)
{
    return QString::compare(A, B, Qt::CaseInsensitive) < 0;
}

QString Cut20(const QString &Text)
{
    return Text.size() <= 20 ? Text : SysUtils::LeftChars(Text, 20);
}

} // namespace

int TTagList::IndexOf(const QString &VisualID) const
{
    // lower_bound gives the first entry not below the key, which may be a different ID or the end;
    // the test that follows settles whether it is a match. Among equal IDs the first is found.
    const auto at = std::lower_bound(FItems.begin(), FItems.end(), VisualID,
                                     [](const auto &Item, const QString &Key) { return LessNoCase(Item.first, Key); });
    if (at == FItems.end() || QString::compare(at->first, VisualID, Qt::CaseInsensitive) != 0)
        return -1;
    return int(at - FItems.begin());
}

TVIDListObj *TTagList::Add(std::unique_ptr<TVIDListObj> Entry)
{
    // The list keeps its own copy of the ID as sort key. Changing VisualID on the entry later
    // neither moves it nor alters what IndexOf finds.
    const QString key = Entry->VisualID;
    // Loads arrive in order: the end is the usual place.
    auto at = FItems.end();
    // An ID below the last one is searched for: adding "b5" to A1, B2, C3 puts it at index 2. This
    // also covers rows whose database sort order differs from LessNoCase. An ID equal to existing
    // ones goes after them.
    if (!FItems.empty() && LessNoCase(key, FItems.back().first))
        at = std::upper_bound(FItems.begin(), FItems.end(), key,
                              [](const QString &Key, const auto &Item) { return LessNoCase(Key, Item.first); });
    // The returned pointer stays good while the vector grows or shifts, since only the owning
    // pointers move; it ends when the entry is deleted.
    return FItems.emplace(at, key, std::move(Entry))->second.get();
}

namespace TagList {

namespace {

std::unique_ptr<TTagList> Load(int *AssignedCount, int *UnassignedCount)
{
    Global::BeginBusyCursor();
    const auto done = qScopeGuard([] { Global::EndBusyCursor(); });
    auto list = std::make_unique<TTagList>();
    int assigned = 0, unassigned = 0;
    TovQuery q;
    q.SetDatabaseName(dbUtil::CurrentDataAlias);
    q.SetSQL(QStringLiteral("SELECT VisualID, Assigned, ElectronicID, NLISID, VIDTag, VIDYear, VIDNumber FROM "
                            "SA_VIDList ORDER BY VisualID"));
    q.Open();
    // The fields are looked up once, before the loop, and then show the current row's values as
    // the query moves on.
    TField *vid = q.FieldByName(QStringLiteral("VisualID"));
    TField *isAssigned = q.FieldByName(QStringLiteral("Assigned"));
    TField *eid = q.FieldByName(QStringLiteral("ElectronicID"));
    TField *nlis = q.FieldByName(QStringLiteral("NLISID"));
    list->Reserve(q.RecordCount());
    for (q.First(); !q.Eof(); q.Next()) {
        auto entry = std::make_unique<TVIDListObj>();
        entry->VisualID = Cut20(vid->AsString());
        entry->Assigned = isAssigned->AsBoolean();
        entry->ElectronicID = Cut20(eid->AsString());
        entry->NLISID = Cut20(nlis->AsString());
        (entry->Assigned ? assigned : unassigned)++;
        list->Add(std::move(entry));
    }
    // The counts are handed out only after the whole read, so a failed query leaves the caller's
    // variables unchanged.
    if (AssignedCount)
        *AssignedCount = assigned;
    if (UnassignedCount)
        *UnassignedCount = unassigned;
    return list;
}

QString TagValue(const QString &Column, const QString &VisualID)
{
    // A bound parameter cannot stand for a column name, so Column is put into the SQL text; it
    // must be a fixed name of the table, as with both callers here.
    const std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT %1 FROM SA_VIDList WHERE VisualID = :VisualID").arg(Column),
                               {{QStringLiteral("VisualID"), VisualID}});
    return q->IsEmpty() ? QString() : q->Field(0)->AsString();
}

} // namespace

std::unique_ptr<TTagList> LoadTagListCounted(int &AssignedCount, int &UnassignedCount)
{
    return Load(&AssignedCount, &UnassignedCount);
}

std::unique_ptr<TTagList> LoadTagList()
{
    return Load(nullptr, nullptr);
}

QString GetTagNLISID(const QString &VisualID)
{
    return TagValue(QStringLiteral("NLISID"), VisualID);
}

QString GetTagElectronicID(const QString &VisualID)
{
    return TagValue(QStringLiteral("ElectronicID"), VisualID);
}

QStringList StoreTagEntries(TTagList &Loaded, const TTagEntries &Entries, TStoreMode Mode, int &UnassignedCount,
                            TProgress *Progress)
{
    if (Progress)
        Progress->setMaximum(Entries.Count());
    // Runs before each entry inside the savepoint, so the EAbort of a cancel leaves through
    // RunInSavepoint. A cancel after the last entry's step is no longer noticed.
    const auto step = [Progress] {
        if (!Progress)
            return;
        if (Progress->isCancelled())
            throw EAbort();
        Progress->step();
    };
    Global::BeginBusyCursor();
    const auto done = qScopeGuard([] { Global::EndBusyCursor(); });
    QStringList rejections;
    // This mode works on the database alone: Loaded and UnassignedCount are not touched, and the
    // answer is an empty list.
    if (Mode == smNLISOnly) {
        dbUtil::RunInSavepoint(dbUtil::MainDatabaseObject(), [&] {
            for (int i = 0; i < Entries.Count(); ++i) {
                step();
                const TVIDListObj &e = *Entries.Objects(i);
                const QString nlis = e.NLISID.trimmed(), vid = e.VisualID.trimmed();
                // Without this test a blank national ID would overwrite the one the animal has.
                if (nlis.isEmpty() || vid.isEmpty())
                    continue;
                AnimalLifeCycle::SetVIDListNLISID(nlis, vid);
                dbUtil::ExecBoundSQL(
                    QStringLiteral("UPDATE SA_AllAnimals SET NLISID = :NLISID WHERE VisualID = :VisualID"),
                    {{QStringLiteral("NLISID"), nlis}, {QStringLiteral("VisualID"), vid}});
            }
        });
        return rejections;
    }
    // The loaded list and the count change only once everything is stored.
    std::vector<std::unique_ptr<TVIDListObj>> stored;
    dbUtil::RunInSavepoint(dbUtil::MainDatabaseObject(), [&] {
        // Catches repeats within the run itself, as Loaded does not yet hold the entries just
        // stored: of "ab1" and "AB1" both become "AB1" and the second is rejected.
        QSet<QString> storedIDs; // upper case
        for (int i = 0; i < Entries.Count(); ++i) {
            step();
            const TVIDListObj &e = *Entries.Objects(i);
            const QString vid = e.VisualID.toUpper();
            QString message;
            int client = 0;
            if (Loaded.IndexOf(vid) >= 0 || storedIDs.contains(vid)) {
                rejections << QStringLiteral("Visual ID \"%1\" already exists").arg(vid);
                continue;
            }
            // The second check runs only when the first has passed, so a rejected entry adds one
            // message, from the check that failed.
            if (!AnimalLifeCycle::CheckEIDAvailable(e.ElectronicID, 0, false, message) ||
                !AnimalLifeCycle::CheckVisualIDAvailable(vid, QString(), 0, AnimalLifeCycle::vcCreateFreeTag, client,
                                                         message)) {
                rejections << message;
                continue;
            }
            // The new row has neither ID yet: only given ones are stored (each then on this tag alone).
            if (!e.ElectronicID.isEmpty())
                AnimalLifeCycle::SetVIDListEID(e.ElectronicID, vid);
            if (!e.NLISID.isEmpty())
                AnimalLifeCycle::SetVIDListNLISID(e.NLISID, vid);
            // Entries stays as the caller made it; the list gets a copy with the upper-case ID and
            // both flags cleared, whatever the entry carried.
            auto copy = std::make_unique<TVIDListObj>(e);
            copy->VisualID = vid;
            copy->Assigned = false;
            copy->Marked = false;
            storedIDs.insert(vid);
            stored.push_back(std::move(copy));
        }
    });
    for (auto &entry : stored) {
        Loaded.Add(std::move(entry));
        ++UnassignedCount;
    }
    return rejections;
}

QStringList RejectionReport(const QStringList &Rejections)
{
    QStringList lines;
    // The heading's own line break leaves an empty line before the messages. It is written even
    // without rejections, then with the number 0.
    lines << QStringLiteral("These (%1) tags already exist in VEK.  Tags must be unique throughout the system.\n")
                 .arg(Rejections.size());
    lines << Rejections;
    return lines;
}

int DeleteMarkedTags(TTagList &Loaded, int &UnassignedCount)
{
    int deleted = 0;
    // The database goes first and the list second, with the same test in both loops; if a delete
    // fails, every entry is still in the list and still marked.
    dbUtil::RunInSavepoint(dbUtil::MainDatabaseObject(), [&] {
        for (int i = 0; i < Loaded.Count(); ++i) {
            const TVIDListObj &e = *Loaded.Objects(i);
            if (e.Assigned || !e.Marked)
                continue;
            dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM SA_VIDList WHERE VisualID = :VisualID"),
                                 {{QStringLiteral("VisualID"), e.VisualID}});
        }
    });
    // Runs backwards because Delete closes the gap: removing index 1 of 3 moves the old index 2 to
    // 1, which has been seen already. The reference e is dead after the Delete.
    for (int i = Loaded.Count() - 1; i >= 0; --i) {
        const TVIDListObj &e = *Loaded.Objects(i);
        if (e.Assigned || !e.Marked)
            continue;
        Loaded.Delete(i);
        --UnassignedCount;
        ++deleted;
    }
    return deleted;
}

} // namespace TagList
