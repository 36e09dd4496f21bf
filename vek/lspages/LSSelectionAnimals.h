#pragma once
// The individual animals of the jobs whose mobs the mob selection page picks and whose animal page follows it
// (treatments, supplementary feeding): the rows and candidates that page works on, and the save of each chosen
// animal's link to the job.

class TMobObj;
template <class T> class TKeyedList;

namespace LSSelectionAnimals {

// The animal page's mode for the record kind (23 treatments, 35 supplementary feeding); -1 for a kind whose
// animals are not chosen that way.
int AnimalPageMode(int RecsID);
// The wizard's page id of that animal page; 0 none.
int AnimalPageID(int RecsID);

// Before the animal page: its mode; one row per chosen mob with the head taking part and the head without animal
// records; the animals of each mob where it stands as the candidates, selected when Skip (the page passed over),
// when their mob is taken whole, or, editing, when they were in the job. Editing, the job's animals are read back
// as the originals first.
void BuildAnimalMobPdkList(int RecsID, const TKeyedList<TMobObj> &Mobs, bool Skip, bool ViewOnly);

// Inside the caller's transaction: editing, each animal the job had leaves the job's animal rows (its whereabouts
// recalculated when it is no longer chosen; one without an AnimalID ends the save with "AnimalID for "..." is
// zero"); then each chosen animal gets its job row. Errors propagate.
void SaveJobAnimals();

} // namespace LSSelectionAnimals
