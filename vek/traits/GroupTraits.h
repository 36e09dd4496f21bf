#pragma once
// Group trait data entry: the animals the register shows, a data-entry task's columns (traits and weight kinds),
// the animals' stored records of them, and the writing of one value per column to many animals. Each record is
// written on its own (an update of the one found, else an insert), with the business unit and bound values.

#include "vek/animals/AnimalObjects.h"
#include "vek/base/KeyedList.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace GroupTraits {

// The animals of the register's work table, by Visual ID.
std::vector<std::unique_ptr<TAnimalObj>> RegisterAnimals();

// The task's columns by their order: a trait column (ID TraitID, its type, list items, range, unit, create type
// and decimals) or a weight column (IsWeight, ID WeightID, numeric, "M" when the kind allows many, else "S").
// Columns whose trait or weight kind is gone are left out.
QList<TTraitObj> TaskColumns(int TaskID);

// The animal's stored record of the column: for "S" whatever its date, for "M" the one on Date. False when none.
bool FindStoredRecord(int AnimalID, const TTraitObj &Column, TDateTime Date, TTraitRecObj &Record);

// Writes the record of the column (Record: the day, the value of the column's type, the comment): for "S" the
// animal's record of it is updated (moved to the day) or one added; for "M" the record of that day is updated or
// one added. Valid, with the business unit.
void WriteRecord(int AnimalID, const TTraitObj &Column, const TTraitRecObj &Record, int ClientID);

// The range check of Apply: the value text (-99 standing for unreadable text) inside the column's range, bounds
// included; -99 itself is refused. Always true without a range or for an empty text.
bool ValueInRange(const TTraitObj &Column, const QString &Text);
// A number typed into a numeric column shown with the column's decimals; other text as typed.
QString FormatNumber(const TTraitObj &Column, const QString &Text);

} // namespace GroupTraits
