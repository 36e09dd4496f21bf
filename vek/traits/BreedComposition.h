#pragma once
// An animal's breed composition (rows of SA_BreedInfo, one per breed with its percentage): the edit window's work
// table of the one animal being edited, its checks and its save, and the composition derived from the parents'.

#include <QString>

namespace BreedComposition {

// Fills the work table SA_BreedInfo with the animal's rows, largest share first.
void PrepareWorkTable(int AnimalID);
// The first check the work table's rows fail, empty when they pass: the shares add up to 99 or 100 (whole
// numbers), every row has a breed and a share above 0, no breed twice.
QString CheckWorkTable();
// Replaces the animal's rows by the work table's, under the animal's business unit, in one transaction.
void SaveWorkTable(int AnimalID);
// Replaces the animal's rows by the average of its parents' compositions (a breed of one parent counts half). In a
// transaction of its own, or inside the caller's in a savepoint, so that a failure restores the animal's rows; a
// failure goes to the error trap ("Calculate Breeding") and the caller goes on.
void CalculateBreedFromParents(int AnimalID, bool InTransaction);

} // namespace BreedComposition
