#pragma once
// Group actions of the animal register on many animals at once: the animals offered for a group delete or a detach
// from their mobs, the group delete in batches inside one transaction that a cancel or any error rolls back, and
// the detach that gives each animal its own movement and job row, also in one transaction.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>

#include <functional>

class TAnimalList;

namespace GroupActions {

enum TGroupMode { gmDelete = 1, gmDetach = 2 };
// Where the offered animals come from: the register's chosen animals, every animal the register shows, or all the
// client's animals.
enum TGroupSource { gsRegisterSelected = 0, gsRegisterAll = 1, gsAll = 2 };

struct TGroupEntry {
    QString VisualID;
    int AnimalID = 0;
    bool operator==(const TGroupEntry &) const = default;
};

// The statement listing the animals of a source other than the register's chosen animals, ordered by Visual ID.
// A delete offers no off-farm animal and, unless IncludeWithTransactions, only animals of no mob and paddock.
QString ListStatement(int Mode, int Source, bool IncludeWithTransactions);
// The animals offered: for gsRegisterSelected the register's list as it came (for a delete without
// IncludeWithTransactions only those of mob and paddock -99); else the rows of ListStatement.
QList<TGroupEntry> LoadEntries(int Mode, int Source, bool IncludeWithTransactions, const TAnimalList *Selected);

// The number of animals each DeleteAnimals call of a group delete takes.
constexpr int kDeleteBatch = 50;
// Deletes the animals in batches of kDeleteBatch inside one transaction of the main file. Step runs after each
// animal with the number done; it answers False to cancel, which rolls every batch back. True when committed.
// An error rolls everything back and propagates.
bool GroupDeleteAnimals(const QList<int> &AnimalIDs, const std::function<bool(int Done)> &Step);

// Each animal detached from its mob on the date (its date part): a drawn sequence number, a movement row of JobNo
// -2 from and to mob and paddock -99, a job row of the same number, and the animal current with no status date.
// One transaction: an error leaves every animal as it was and propagates.
void DetachAnimals(const QList<int> &AnimalIDs, TDateTime Date);

} // namespace GroupActions
