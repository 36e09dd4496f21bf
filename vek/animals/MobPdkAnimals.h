#pragma once
// The individual animals that stand in one mob on one paddock at a date and job sequence, as animal objects or as a
// count, and the animals offered for tag assignment (on no mob) or already assigned (on a mob). One statement
// builder serves the livestock job pages, the single animal editor and the tag tools.

#include "platform/rtl/SysUtils.h"

#include <QHash>
#include <QPair>
#include <QString>

class TStringList;

namespace MobPdkAnimals {

// The statement kinds: the animals of a mob and paddock, the animals offered for tag assignment, those already on
// a mob.
enum TListKind { lkMobPdk = 0, lkAssignable = 1, lkUnassignable = 3 };
// No status condition.
constexpr int AnyStatus = -1;

struct TMobPdkQuery {
    int MobID = 0, PdkID = 0;
    // Below 0: the whole day.
    int Sequence = -1;
    TDateTime Date = 0;
    // Only animals whose status changed within the look-back weeks ("SA_LookBackWk", default 4) up to today.
    bool LookBack = false;
    int StatusFilter = AnyStatus;
    bool OffFarmOnly = false, MalesOnly = false, CountOnly = false, WithParents = false;
    int Kind = lkMobPdk;
    // For the statuses Dead, Killed (Rations) and Lost: the mob and paddock the animal came from.
    int SourceMobID = 0, SourcePdkID = 0;
};

// The animal condition of every kind: the status (alone for a mob or paddock of -9), for kind 3 the mob and
// paddock, the look-back window, then on or off the farm and males only; joined with " AND ".
QString AnimalFilter(const TMobPdkQuery &Query);
// The statement of the kind; empty for an unknown kind. The desktop statement is built in every edition.
QString BuildAnimalsInMobPdkSQL(const TMobPdkQuery &Query);

// Loads the animals into Target (made sorted; owning TAnimalObj objects under their AnimalID text when
// CreateObjects, else the AnimalID texts alone); an animal already listed is not added again. Without a Target
// the count alone is read. Returns the count (the statement's rows: an animal already listed still counts).
int LoadAnimalsInMobPdkEx(const TMobPdkQuery &Query, TStringList *Target, bool CreateObjects);
// The current animals in the mob and paddock (a mob and paddock of -99: the animals without any job, whatever
// their status).
int CountAnimalsInMobPdk(int MobID, int PdkID, int Sequence, TDateTime Date, bool OffFarmOnly, bool MalesOnly,
                         int SourceMobID = 0, int SourcePdkID = 0);
// CountAnimalsInMobPdk of every mob and paddock at once, in one statement, by (MobID, PdkID); a mob and paddock
// without current animals is not in the answer.
QHash<QPair<int, int>, int> CountAnimalsInMobPdks(int Sequence, TDateTime Date, bool OffFarmOnly, bool MalesOnly);
// Animal objects with their parents: on that mob and paddock with status Current (kind 3), or offered for tag
// assignment (kind 1, with their detach dates).
int LoadUnassignableTagAnimals(int MobID, int PdkID, TStringList &Target);
int LoadAssignableTagAnimals(TStringList &Target);

} // namespace MobPdkAnimals
