#pragma once
// The records of one animal as the register's detail pages list them: its progeny, matings, pregnancy tests,
// movements, supplementary feedings and treatments. Each loader empties the given list first and appends one
// object per row, in date order.

#include "vek/animals/AnimalObjects.h"
#include "vek/base/KeyedList.h"

#include <QString>

namespace AnimalHistory {

// The animal's offspring (sire or dam) by Visual ID, keyed by AnimalID; a child without a birth weight above 0
// takes its first weighing of the birth weight kind (setting "SA_WeightBirths"), else 0.
void LoadProgeny(int AnimalID, TKeyedList<TAnimalObj> &List);
// A female's matings with their sire; any other sex's with the dams of every pair of the job. Keyed by JobNo.
void LoadMatings(int AnimalID, TKeyedList<TMatingsObj> &List);
void LoadPregnancyTests(int AnimalID, TKeyedList<TPregTestObj> &List);
// Movements by date and job. A transfer out written by another business unit reads as a transfer in from that
// unit, named by its client name (its ID when the unit no longer exists).
void LoadMovements(int AnimalID, TKeyedList<TMovementsObj> &List);
// Condition, when not empty, is ANDed into the statement.
void LoadSuppFeeds(int AnimalID, TKeyedList<TSuppFeedObj> &List, const QString &Condition);
void LoadVetManuTasks(int AnimalID, TKeyedList<TVetManuTaskObj> &List, const QString &Condition);

// The text of a movement's operation (1154 by its comment); empty for others.
QString MovementText(int OperationID, int Comment);

} // namespace AnimalHistory
