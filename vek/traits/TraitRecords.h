#pragma once
// The records of one animal that the register's record editors write: weighings (SA_WeightRecs), trait records
// (SA_TraitRecs) and breeding values (SA_BreedValueRecs), with the look-ups and checks the editors make before
// they save. Every save is one transaction (its deletes and its insert or update together), every record written
// carries the business unit, and every value is bound.

#include "platform/rtl/SysUtils.h"
#include "vek/animals/TraitObjects.h"

#include <QList>
#include <QString>

#include <utility>

namespace TraitRecords {

// ---------------------------------------------------------------------------------------------------------------
// Weighings

struct TWeighing {
    int AnimalID = 0;
    TDateTime TheDate = 0;
    double Weight = 0;
    int WeightID = 0; // 0 for a new weighing; an edited one keeps its own
    QString Comment;
};

// The refusal of a weight outside the range of the weight type that the animal's age on Date gives (bounds
// accepted); empty when the weight is accepted or no weight type with a range applies.
QString WeightRangeProblem(int AnimalID, const QString &VisualID, TDateTime Date, double Weight);
// True when the animal has a weighing of any weight type on that day; Weight then holds the first one's weight.
bool WeighingOnDay(int AnimalID, TDateTime Date, double *Weight = nullptr);
// Removes the animal's weighings of that day; the number removed.
int DeleteWeighingsOnDay(int AnimalID, TDateTime Date);
// A new weighing (Old null): the weighing of the same animal, weight type and day goes, then the new row. An edited
// one: the row Old names (by weight type when it has one of 0 or more, else by day alone) goes, then the new row
// with Old's weight type. The day is the date without its time. One transaction.
void SaveWeighing(const TWeighing &Weighing, const TWeighing *Old, int ClientID);

// ---------------------------------------------------------------------------------------------------------------
// Trait records

// The traits the trait record editor offers: current ones of the kind (single or multiple), service traits only
// while their service is on and its filter ticked, only service traits when the other filter is off, and in an
// enterprise edition only the business unit's own; by long name.
struct TTraitChoice {
    bool Single = true;
    bool BreedPlan = false, LambPlan = false;          // the services switched on
    bool ShowBP = true, ShowLP = true, ShowOther = true; // the filter items
    bool Enterprise = false;
    int ClientID = 0;
};
QList<TTraitObj> EditorTraits(const TTraitChoice &Choice);
// The trait's definition as the editors use it; False when there is no such trait.
bool LoadEditorTrait(int TraitID, TTraitObj &Trait);
// True when the animal has a record of the trait on that day.
bool TraitRecordOnDate(int AnimalID, int TraitID, TDateTime Date);
int DeleteTraitRecordOnDate(int AnimalID, int TraitID, TDateTime Date);
// A numeric value inside the trait's range, bounds included (always inside without a range).
bool InTraitRange(const TTraitObj &Trait, double Value);

// The four writes of the trait record editor, each one transaction; Record holds the trait, its type, the day, the
// value of its type and the comment.
//  - add, single: the animal's row of the trait (any day) is updated; else as for multiple;
//  - add, multiple: the row of the animal, trait and day is updated, or a row added;
//  - edit, single: the animal's row of the trait is updated, or a row added when it is gone;
//  - edit, multiple: the row of the day at opening goes and a row is added.
void SaveTraitRecord(int AnimalID, const TTraitRecObj &Record, bool Add, bool Single, TDateTime DateAtOpening,
                     int ClientID);

// ---------------------------------------------------------------------------------------------------------------
// Breeding values

// The current breeding values by long name (ID, LongName, ApplyRange, the range at four decimals, DecimalPlaces).
QList<TTraitObj> CurrentBreedValues();
// The breeds by name: (BreedID, Breed).
QList<std::pair<int, QString>> BreedItems();
bool BreedValueOnDate(int AnimalID, int BreedValueID, TDateTime Date);
// Inside the range held at four decimals, bounds included.
bool InBreedValueRange(const TTraitObj &BreedValue, double Value);

struct TBreedValueRecord {
    int BreedValueID = 0;
    TDateTime TheDate = 0;
    double Rate = 0, Accuracy = 0;
    QString Comment;
    int BreedID = -1; // -1: none (stored NULL)
};
// Every record of the animal and breeding value goes and the new one is inserted, in one transaction.
void SaveBreedValueRecord(int AnimalID, const TBreedValueRecord &Record, int ClientID);

} // namespace TraitRecords
