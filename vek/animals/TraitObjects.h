#pragma once
// Trait definitions as the register reads them.

#include "platform/rtl/SysUtils.h"

#include <QString>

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

namespace TraitObjects {

// "Numeric", "Text", "List", "Yes/No" or "Date" for the capital codes N, T, L, B, D; empty otherwise.
QString TraitTypeText(const QString &Code);
// True when the trait records one value per animal (CreateType "S" in either case); false for an ID below 1 or
// an unknown trait.
bool TraitIsSingle(int TraitID);

} // namespace TraitObjects
