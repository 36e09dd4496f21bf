#pragma once
// The data side of the register's detail pages: which recorded rows a page lists under its BreedPlan, LambPlan and
// other options, the texts of their cells, the multiple-trait filter's choices, and the deletes of one weighing,
// trait record or breeding value.

#include "vek/animals/TraitObjects.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace DetailRecords {

// The flags one page lists rows by, from the program's options and the page's stored settings.
struct TPlanFlags {
    bool BreedPlan = true, LambPlan = true, Other = true;
    // Whether each option's menu item is offered.
    bool BreedPlanOffered = false, LambPlanOffered = false, OtherOffered = false;
};
// The page's flags: the BreedPlan flag needs the BreedPlan option and its setting, the LambPlan flag likewise; the
// other flag is its setting, or true when its item is not offered (neither option on).
TPlanFlags PlanFlags(bool BreedPlanOption, bool LambPlanOption, bool BreedPlanSetting, bool LambPlanSetting,
                     bool OtherSetting);
// The settings ("SA_MainShowBP" + Suffix, "SA_MainShowLP" + Suffix, "SA_MainShowOthers" + Suffix, per user and
// business unit, default true) read against the program's options. Suffix is "Wgt", "S" or "M".
TPlanFlags LoadPlanFlags(const QString &Suffix);
// A row of a BreedPlan or LambPlan kind is listed by that flag; a row of neither kind by the other flag.
bool RowListed(const TPlanFlags &Flags, bool IsBreedPlan, bool IsLambPlan);

// "All" and then the current multiple traits (CreateType "M" in either case) by long name, with their TraitIDs
// (0 for "All").
QList<QPair<QString, int>> TraitFilterChoices();
// "(SA_TraitRecs.TraitID=" + id + ")", empty for 0.
QString TraitFilterCondition(int TraitID);

// ---- Cell texts
QString DateText(TDateTime Date);
// Whole days from the birth date to the weighing when both are above 0; else empty.
QString WeightAgeDays(TDateTime BirthDate, TDateTime WeighDate);
QString WeightText(double Weight);
// The recorded value as the trait pages show it; on the multiple page a numeric -999999 shows "-".
QString TraitValueText(const TTraitRecObj &Record, bool MultiplePage);
QString BreedValueText(const TTraitRecObj &Record);
QString AccuracyText(double Accuracy);
// The stored index value with the index's decimal places; "NULL" kept as it stands.
QString BreedIndexValueText(const TBreedIndexRecObj &Record);
QString BreedPercentText(double Percentage);
// The sixth column of the weights page: for a weighing with a weight kind, the name of the kind the animal's
// category and age at the weighing give; empty when none or for a weighing without a kind.
QString WeightKindText(const TWeightObj &Weight, const QString &VisualID, int MobID, const QString &MobCode,
                       TDateTime BirthDate);
// A weight kind of a livestock type with its age window.
struct TWeightKind {
    int WeightID = 0;
    double StartAge = 0, EndAge = 0;
    QString Name;
};
// The weight kinds of the livestock type of each category number, as read.
using TWeightKindCache = QHash<int, QList<TWeightKind>>;
// WeightKindText for the weighings of one animal, as the page fills them: the category, the birth date and the
// category's weight kinds are read once, on the first weighing with a kind; the kinds are taken from Cache when it
// holds the category, and kept there when read.
class TWeightKindTexts {
public:
    TWeightKindTexts(int AnimalID, const QString &VisualID, int MobID, const QString &MobCode, TDateTime BirthDate,
                     TWeightKindCache *Cache = nullptr);
    QString Text(const TWeightObj &Weight);

private:
    void Read();
    int FAnimalID, FMobID;
    QString FVisualID, FMobCode;
    TDateTime FBirthDate;
    TWeightKindCache *FCache;
    bool FRead = false;
    double FBirth = 0;
    QList<TWeightKind> FKinds;
};

// ---- Deletes (keyed by the record's own values as loaded; the numeric value is bound, so the row read is the
// row deleted). Each returns the number of rows deleted.
int DeleteTraitRecord(int AnimalID, const TTraitRecObj &Record);
int DeleteWeightRecord(int AnimalID, const TWeightObj &Weight);
// Every record of that breeding value of the animal.
int DeleteBreedValueRecords(int AnimalID, int BreedValueID);

} // namespace DetailRecords
