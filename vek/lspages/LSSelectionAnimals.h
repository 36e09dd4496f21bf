#pragma once
// The individual animals of the jobs whose mobs (or animals) the mob selection page picks: the mode and page of the
// animal page that follows it, the rows and candidates that page works on, and the save of each chosen animal's
// part in the job (its job row, and for the kinds that take animals away their movement and status).

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>

class TAnimalObj;
class TStringList;

class TMobObj;
template <class T> class TKeyedList;

namespace LSSelectionAnimals {

// The animal page's mode for the record kind (23 treatments, 25 sales, 32 transfers out, 35 supplementary feeding,
// 37 agistments away, 38 group transfers, 45 shearing); -1 for a kind whose animals are not chosen that way.
int AnimalPageMode(int RecsID);
// The wizard's page id of that animal page; 0 none.
int AnimalPageID(int RecsID);
// Whether the kind takes its animals out of their mobs: sales, transfers out, agistments away, group transfers.
bool TakesAnimalsAway(int RecsID);

// What a chosen mob's line of the work table says of its animals' way out (found by mob and paddock): the mob and
// paddock they go to on an agistment away, and whether a sale's weights are dressed.
struct TLineWay {
    bool Found = false;
    int NewMobID = 0, SupplierID = 0;
    bool Dressed = false;
};
TLineWay LineWay(int MobID, int PdkID);

// The lists an animal page starts from, made afresh: its rows emptied, the wizard's candidate animals (owned by the
// list) cleared and, editing, the job's animals read back as the originals (with SaleJob a sale's, with their price
// and weight); the candidates' list.
TStringList &StartAnimalLists(bool SaleJob);

// Before the animal page: its mode; one row per chosen mob with the head taking part and the head without animal
// records (on an agistment away the destination paddock's name); the animals of each mob where it stands as the
// candidates, selected when Skip (the page passed over), when their mob is taken whole, or, editing, when they were
// in the job. A sale's animals take their line's sale group and dressed flag (editing, their SAID, price and weight
// of the job), an agistment away's their line's receiving mob and paddock. Editing, the job's animals are read back
// as the originals first.
void BuildAnimalMobPdkList(int RecsID, const TKeyedList<TMobObj> &Mobs, bool Skip, bool ViewOnly);

// With Store, each chosen animal of the list new to the register (AnimalID -1) stored as a new animal at the date;
// one refused is left out. Unless Keep is called, the animals stored are new again when the guard goes (a save that failed after
// them), so that a retry after the rollback stores them once more.
class TStoredNewAnimals {
public:
    TStoredNewAnimals(TStringList &Animals, TDateTime Date, bool Store = true);
    ~TStoredNewAnimals();
    TStoredNewAnimals(const TStoredNewAnimals &) = delete;
    TStoredNewAnimals &operator=(const TStoredNewAnimals &) = delete;
    void Keep() { FAdded.clear(); }

private:
    QList<TAnimalObj *> FAdded;
};

// Inside the caller's transaction: editing, each animal the job had leaves the job's animal rows (its whereabouts
// recalculated when it is no longer chosen; one without an AnimalID ends the save with "AnimalID for "..." is
// zero"), and one no longer chosen on a kind that takes animals away is current again where it stood before the
// job. ByAnimals, each chosen animal new to the register is stored first (one refused is left out). Then each chosen
// animal gets its rows: a sale its movement out, its job row with price and sale line, its weight and its sold
// status; a transfer its movement out and status; an agistment away its movement to the agistment paddock and
// status; every other kind its job row. Errors propagate; animals stored here are new again after a failure.
void SaveJobAnimals(int RecsID, bool ByAnimals);

} // namespace LSSelectionAnimals
