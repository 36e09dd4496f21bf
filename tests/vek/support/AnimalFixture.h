#pragma once
// An animal register on the livestock client of LivestockFixture: two business units, a user, animals of every sex
// and status over three generations (two of them each other's parent), free and assigned tags, placement, move,
// yards, fate, detach and re-assignment rows written through the register's writers, matings, pregnancy tests,
// feedings and treatments with withholding periods, performance periods, and trait, weight, breeding-value and
// breed-index definitions with records. Texts come from the hostile-names table. Scaled up it serves the
// benchmarks.

#include <QString>

namespace AnimalFixture {

constexpr int OtherClientID = 2;
constexpr int UserID = 5;
// Generation 1: the sire and the dam; generation 2: their daughter, a neuter and one of unknown sex; generation 3:
// the daughter's son by the sire. CycleA and CycleB name each other as parents. Transferred belongs to the other
// business unit. Every status 0 to 8 is held by one of them.
constexpr int Sire = 1, Dam = 2, Daughter = 3, Neuter = 4, Unknown = 5, Grandson = 6, CycleA = 7, CycleB = 8, Sold = 9,
              Transferred = 10;
constexpr int BaseAnimals = 10;
// Job numbers of the movement rows.
constexpr int JobMove = 900, JobYards = 901, JobFate = 902, JobMating = 903, JobTreat = 904, JobFeed = 905,
              JobPregTest = 906;
// A tag no animal has.
inline const QString FreeTag = QStringLiteral("FREE-1");

// Visual ID of a base or extra animal.
QString VisualIDOf(int AnimalID);

// Writes the livestock client, then the register; ExtraAnimals more current animals (IDs from 1001) each get a
// tag, a placement and a move. Returns the number of animals.
int Build(int ExtraAnimals = 0);

} // namespace AnimalFixture
