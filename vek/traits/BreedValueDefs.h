#pragma once
// The breed value definitions (SA_BreedValues with their breeds in SA_BreedValuesBreeds) as their editor reads and
// saves them, and the re-marking of the stored records' validity when a definition's range changes. The save is one
// transaction; every text is bound.

#include "vek/animals/BreedValueObjects.h"

#include <QList>
#include <QString>

namespace BreedValueDefs {

// The definition of that ID with its breeds; False (the object as it was) when there is none.
bool LoadBreedValue(int BreedValueID, TBVObj &BreedValue);
// True when another breed value (not ExceptID) has the long name, letter case ignored in every script.
bool BreedValueNameTaken(const QString &LongName, int ExceptID);
// Saves the definition (a new ID when BreedValueID is -1, which the object then holds; else its row replaced) and
// its breeds, in one transaction; texts are cut to their columns, an empty comment and export name stored NULL.
void SaveBreedValue(TBVObj &BreedValue, const QList<int> &BreedIDs);

// The records' validity marks: invalid (0) and valid (-1) ones; clearing every mark of the breed value.
void CountMarks(int BreedValueID, int &nInvalid, int &nValid);
void ClearMarks(int BreedValueID);
// The re-marking a range asks for: records inside [From, To] not marked valid (nIn) and outside not marked invalid
// (nOut); and marking them so, in one transaction.
void CountRangeChanges(int BreedValueID, double From, double To, int &nIn, int &nOut);
void ApplyRange(int BreedValueID, double From, double To);

} // namespace BreedValueDefs
