#pragma once
// Trait definitions as the register reads them.

#include "platform/rtl/SysUtils.h"

#include "vek/base/KeyedList.h"

#include <QString>
#include <QStringList>

#include <QtGlobal>

// One trait or weight column of trait data entry, reports, bulk tagging and the record editors. Trait types are
// kept as their index: 0 numeric, 1 text, 2 list, 3 yes/no, 4 date.
struct TTraitObj {
    int ID = 0;       // TraitID, or WeightID for a weight column
    QString LongName; // 50 characters
    quint8 TraitType = 0;
    QString ListItem; // the choices, each followed by ","
    bool ApplyRange = false;
    // The bounds times 10000, rounded: four decimals held exactly.
    qint64 RangeFrom = 0, RangeTo = 0;
    QString Unit;
    QString CreateType; // "S" one record per animal, anything else one per date
    bool IsInBulkAdd = false;
    bool IsWeight = false;
    int DecimalPlaces = 0;
    bool ValidateOnImport = false;
};

// One recorded trait value or breeding value of an animal.
struct TTraitRecObj {
    int ClientID = 0;
    int TraitID = 0; // or the BreedValueID of a breeding value
    QString LongName, ShortName;
    quint8 TraitType = 0;
    TDateTime TheDate = 0;
    double Rate = -999999; // none held
    QString TextValue;     // 30 characters
    bool Boolean = false;
    TDateTime Date = 0;
    QString Unit, Comment;
    bool HasValue = false; // group trait data entry may write the record
    bool IsBreedPlan = false, IsLambPlan = false;
    int DecimalPlaces = 0;
    bool IsValid = true;
    QString Breed;
    double Accuracy = -99; // none
    bool ApplyRange = false;
};

// One weighing of an animal, with its weight type and, for a weighing of a mob job, the mob weighing's name.
struct TWeightObj {
    int ClientID = 0, AnimalID = 0;
    TDateTime TheDate = 0;
    double Weight = 0;
    QString WeightName;
    int WeightID = 0;
    bool IsBreedPlan = false, IsLambPlan = false;
    QString Comment;
    int DecimalPlaces = 0;
    bool IsValidWeight = true; // also when the column is empty
    bool ApplyRange = false;
    QString MobWeightName;
};

// One weight type as the weight list editor keeps it.
struct TWeightListObj {
    int WeightID = 0;
    QString WeightName;
    bool ApplyRange = false;
    float RangeFrom = 0, RangeTo = 0;
    int DecimalPlaces = 0;
};

// One breed of an animal's breed composition.
struct TBreedObj {
    int AnimalID = 0, BreedID = 0;
    QString Breed;
    double Percentage = 0;
};

// One breed index value of an animal.
struct TBreedIndexRecObj {
    int AnimalID = 0, BreedIndexID = 0;
    QString LongName;
    int DecimalPlaces = 0;
    TDateTime LastDate = 0;
    QString IndexValue; // "NULL" without a value
    QString Comment;    // why it could not be calculated
};

namespace TraitObjects {

// Loaders: each empties the list and adds one object per row; the caller owns the list.
// The animal's weighings by date and job, without keys.
void LoadAnimalWeights(int AnimalID, TKeyedList<TWeightObj> &List);
// The animal's trait records of traits of that CreateType (and the extra condition, the program's own SQL), by
// date and job; keyed by TraitID.
void LoadAnimalTraitRecs(int AnimalID, TKeyedList<TTraitRecObj> &List, const QString &CreateType,
                         const QString &ExtraCondition);
// The animal's breeding values, newest first; keyed by BreedValueID.
void LoadAnimalBreedValues(int AnimalID, TKeyedList<TTraitRecObj> &List);
// The animal's breed index values as stored; keyed by BreedIndexID.
void LoadAnimalBreedIndexes(int AnimalID, TKeyedList<TBreedIndexRecObj> &List);
// The animal's breeds, the largest share first.
void LoadAnimalBreeds(int AnimalID, TKeyedList<TBreedObj> &List);

// The current trait's definition from the data module's current traits (or the same query when the module is not
// made); a trait that is not current or not found leaves the object as it was.
void LoadTraitDefinition(TTraitObj &Trait, int TraitID);

// "Weight" for an ID of 0 or less; else the weight's name, empty when unknown.
QString GetWeightName(int WeightID);
QString GetWeightIDByName(const QString &Name);
bool WeightAllowsMultiple(int WeightID);
int GetWeightDecimalPlaces(int WeightID);
int GetTraitDecimalPlaces(int TraitID);
// The first weighing of that kind of the animal; 0 for a WeightID of 0 or none.
double GetAnimalWeight(int AnimalID, int WeightID);
QString GetTraitName(int TraitID);
QString GetTraitIDByName(const QString &LongName);
QString GetTraitOrWeightName(int ID);
// The trait's type code; "N" for a weight, a formula or a breed index; empty otherwise or for an ID of 0 or less.
QString GetTraitTypeCode(int ID);
// The type index of the code (the ID's own code when the ID is above 0); anything unknown is text (1).
int TraitTypeIndex(int ID, const QString &Code);
// True when the current business unit has the trait among its local traits.
bool IsLocalTrait(int TraitID);
// The traits the breeding services reserve, by long and short name.
bool IsReservedTrait(const QString &LongName, const QString &ShortName);
QString GetBreedValueName(int BreedValueID);
QString GetBreedIndexName(int BreedIndexID);
QString GetBreedValueIDByName(const QString &LongName);
QString GetBreedIDByName(const QString &Breed);
QString GetBreedName(int BreedID);
// The names of the breed indexes whose formulas use the breeding value, by name, with their IDs.
QStringList GetBreedIndexesUsingValue(int BreedValueID, QList<int> *BreedIndexIDs = nullptr);

// "Numeric", "Text", "List", "Yes/No" or "Date" for the capital codes N, T, L, B, D; empty otherwise.
QString TraitTypeText(const QString &Code);
// True when the trait records one value per animal (CreateType "S" in either case); false for an ID below 1 or
// an unknown trait.
bool TraitIsSingle(int TraitID);

} // namespace TraitObjects
