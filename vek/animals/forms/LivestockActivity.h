#pragma once
// A livestock activity started from the animal register: the wizard's shared state prepared for animals chosen in
// the register, the user's tag filter filled with them, the wizard run for today, and the wizard's entry mode put
// back afterwards, also after an error. Kept apart from the register window, whose animal codes clash with the
// livestock mob objects.

class TAnimalList;

namespace LivestockActivity {

// Record kinds the register starts: movements, matings, pregnancy tests, supplementary feeding, veterinary
// treatments and shearing.
enum TRecordKind { rkTreatment = 23, rkMovement = 24, rkMating = 27, rkPregnancyTest = 29, rkSuppFeed = 35, rkShearing = 45 };

// Runs the livestock wizard for the animals with the record kind, the activity fixed to that kind when Fixed;
// True when the wizard reports a saved job. Without a registered wizard it answers False and nothing is kept of
// the preparation but the tag filter.
bool RunForAnimals(const TAnimalList &Animals, int RecordKind, bool Fixed);

} // namespace LivestockActivity
