#pragma once
// The tag list (tag bucket): Visual ear tags issued ahead of the animals that will wear them, loaded for the
// screens that show or pick them, and the storing of new runs of tags in it.

#include "vek/animals/AnimalObjects.h"
#include "vek/base/KeyedList.h"

#include <QString>
#include <QStringList>

class TProgress;

#include <memory>
#include <utility>
#include <vector>

// A loaded tag list: its entries kept in Visual ID order (letter case ignored), each owned by the list.
class TTagList {
public:
    int Count() const { return int(FItems.size()); }
    QString Strings(int Index) const { return FItems.at(size_t(Index)).first; }
    TVIDListObj *Objects(int Index) const { return FItems.at(size_t(Index)).second.get(); }
    // The position of the Visual ID, -1 when the list does not hold it.
    int IndexOf(const QString &VisualID) const;
    // Puts the entry in its place; returns it.
    TVIDListObj *Add(std::unique_ptr<TVIDListObj> Entry);
    void Delete(int Index) { FItems.erase(FItems.begin() + Index); }
    void Clear() { FItems.clear(); }
    void Reserve(int Count) { FItems.reserve(size_t(Count)); }

private:
    std::vector<std::pair<QString, std::unique_ptr<TVIDListObj>>> FItems;
};

// New tags as made (a created run, an import), in the order made.
using TTagEntries = TKeyedList<TVIDListObj>;

namespace TagList {

// Every tag of the client database with its counts of assigned and un-assigned tags; the caller owns the list.
std::unique_ptr<TTagList> LoadTagListCounted(int &AssignedCount, int &UnassignedCount);
std::unique_ptr<TTagList> LoadTagList();
// The tag's national or electronic ID; empty when there is no such tag.
QString GetTagNLISID(const QString &VisualID);
QString GetTagElectronicID(const QString &VisualID);

enum TStoreMode { smAdd, smNLISOnly };
// Stores the entries, all in one transaction (or a savepoint of the caller's). Add mode: an entry whose Visual ID
// the loaded list holds, whose electronic ID is elsewhere or whose Visual ID is on an animal or a tag is rejected
// (its message in the answer); the others become free tags with their electronic and national IDs (each then on
// that tag alone), join the loaded list and count as un-assigned. NLIS-only mode: each entry's national ID goes to
// its tag and to the animal wearing its Visual ID; nothing is added or rejected. A failure stores nothing, leaves
// the loaded list and the count as they were, and propagates. With Progress each entry is a step, and a cancel stops
// the store with EAbort, nothing stored.
QStringList StoreTagEntries(TTagList &Loaded, const TTagEntries &Entries, TStoreMode Mode, int &UnassignedCount,
                            TProgress *Progress = nullptr);
// The report of rejected tags: a heading line with their number, then one message a line.
QStringList RejectionReport(const QStringList &Rejections);
// Deletes every marked un-assigned tag from the database and the loaded list; returns how many went.
int DeleteMarkedTags(TTagList &Loaded, int &UnassignedCount);

} // namespace TagList
