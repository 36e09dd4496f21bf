#pragma once
// A livestock activity started from the animal register: the wizard's shared state prepared for animals chosen in
// the register, the user's tag filter filled with them, the wizard run for today, and the wizard's entry mode put
// back afterwards, also after an error. Kept apart from the register window, whose animal codes clash with the
// livestock mob objects.

#include <QString>

class TAnimalList;

namespace LivestockActivity {

// Record kinds the register starts: movements, matings, pregnancy tests, supplementary feeding, veterinary
// treatments and shearing.
enum TRecordKind { rkTreatment = 23, rkMovement = 24, rkMating = 27, rkPregnancyTest = 29, rkSuppFeed = 35, rkShearing = 45 };

// Runs the livestock wizard for the animals with the record kind, the activity fixed to that kind when Fixed;
// True when the wizard reports a saved job. Without a registered wizard it answers False and nothing is kept of
// the preparation but the tag filter.
bool RunForAnimals(const TAnimalList &Animals, int RecordKind, bool Fixed);

// Opens a job of the animal in the livestock job editor: the record dataset of the operation filtered to the job,
// its filter, filtering and open state put back at the end. A pregnancy test job without a record row asks
// whether the animal is to be taken out of the job instead. False, after a note under Caption, when the operation
// has no record dataset.
bool EditJob(int OperationID, int JobNo, int AnimalID, const QString &Caption);

} // namespace LivestockActivity
