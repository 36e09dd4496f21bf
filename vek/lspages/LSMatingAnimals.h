#pragma once
// A mating recorded animal by animal: the rows the animal selection pages work on (the dams, then the mating
// pairs), and the save of each selected animal's link to the job, its stay in its mob, and its dam, sire and pair
// rows.

#include "platform/rtl/SysUtils.h"

class TMobObj;
class TStringList;
template <class T> class TKeyedList;

namespace LSMatingAnimals {

struct TMatingAnimalsJob {
    int JobNo = 0, Sequence = 0;
    TDateTime JobDate = 0;
    int NumberMated = 0;
    bool Editing = false;
    // The dams were picked one by one on the page.
    bool ByAnimals = false;
    // Every female head mated and every sire head used: the dams page is passed over.
    bool Skip = false;
};

// Before the animal pages: their mode (the mating pairs when Skip, else the dams), the mob and paddock list made
// again with a "Female" row per dam mob and a "Male" row per sire mob. Picked one by one, the page's animals stay
// and no row has unidentified head. Otherwise the wizard's animal list is filled: an edited job's animals with its
// pairs, the originals selected; a new job's females of each dam mob and males of each sire mob where they stand,
// all selected when Skip; each row's unidentified head is the head the mob has less its animals.
void PrepareMatingAnimalPages(const TMatingAnimalsJob &Job, const TKeyedList<TMobObj> &Dams,
                              const TKeyedList<TMobObj> &Sires);

// Writes the selected animals of Animals inside the caller's transaction; an edited job's animal rows are removed
// first. Each: an SA_Jobs row with its mating type ("N" when empty) as comment and a movement leaving it where it
// stands; a female an SA_MatingDams row and an SA_MatingPairs row per mating; any other an SA_MATINGSIRES row with
// the out date of its sire mob (NULL without one). A mating with the unidentified male is not stored. Errors
// propagate.
void WriteMatingAnimalRecords(const TMatingAnimalsJob &Job, const TKeyedList<TMobObj> &Sires,
                              const TStringList &Animals);

} // namespace LSMatingAnimals
