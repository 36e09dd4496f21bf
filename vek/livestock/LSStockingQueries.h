#pragma once
// Which mobs stood in which paddocks at a moment (a date, a time of day and a sequence within the day), and with
// what numbers: the mob/paddock list behind every livestock picker, the tests of whether a stocking row is in
// force at a moment, and the tally before a moment. The list is built as items with owned mob objects; the
// screens put the items into their outline, list box or combo.

#include "platform/rtl/SysUtils.h"
#include "vek/livestock/LSMobObjects.h"

#include <QString>

#include <memory>
#include <vector>

class TStringList;

namespace LSStockingQueries {

// The farm argument's markers.
inline const QString AllFarmsMarker = QStringLiteral("Olvenmar**All Farms**Olvenmar");
inline const QString TransferredInLivestock = QStringLiteral("Transferred In Livestock");
inline const QString AllCategories = QStringLiteral("All");

// What the list is built for: the texts differ by kind.
enum TMobListTarget { mtNone, mtOutline, mtListBox, mtCombo, mtStringList };

struct TMobPdkListOptions {
    QString Farm = AllFarmsMarker, Category = AllCategories;
    bool SortByMob = false, IncludeAllRows = false, AgistedOnly = false;
    TDateTime AtDate = 0, AtTime = 0;
    int AtSequence = -1; // -1: the end of the day
    int ValueShown = 0;  // 0 tally, 1 DSE, 2 condition, 3 weight, 4 none (combo: tally), 5 tally and DSE
    TSexType Sex = sexAll;
    bool AddOffFarmAnimals = false, IncludeMixedSex = true, YardsOnly = false;
    int AccountsLink = 0;   // 1 linked only, 2 not linked only
    int LivestockType = -1; // -1 any; 0 and 5 both select 0 and 5
    bool ExcludeAgisted = false, ExcludeInternalAgistment = false, BreedersOnly = false;
    QString ExtraCondition; // SQL of the caller, ANDed in brackets
    bool ToWorkTable = false, OffFarmOnly = false;
    int DamsOfMatingID = 0;
    int YearBornFilter = 0; // 1 mixed-age mobs only, 2 none of them
};

// One item of the list: a top-level node (Level 0, outline only) or an entry with its mob.
struct TMobPdkItem {
    QString Text;
    int Level = 1;
    std::unique_ptr<TMobObj> Mob;
};

struct TMobPdkList {
    // The number of rows the query returned (before the history and sex tests), -1 when none or on failure.
    int Result = -1;
    std::vector<TMobPdkItem> Items;
};

// The mobs and paddocks at the moment. A failure is shown in the message box; the items built so far stay.
TMobPdkList FillMobPdkList(TMobListTarget Target, const TMobPdkListOptions &Options);
// The item texts in a string list, each with its mob as the object (the list then owns the mobs).
int FillMobPdkStrings(TStringList &List, const TMobPdkListOptions &Options);

// The fixed option sets of the pickers. Options not named are those of TMobPdkListOptions (all sexes, mixed
// mobs in, any livestock type, midnight).
TMobPdkList FillMobPdkListAtDate(TMobListTarget Target, const QString &Farm, const QString &Category,
                                 bool IncludeAllRows, TDateTime AtDate, TDateTime AtTime, int AtSequence,
                                 int ValueShown, bool ExcludeAgisted, bool ExcludeInternalAgistment, bool ToWorkTable,
                                 bool OffFarmOnly, int DamsOfMatingID, int YearBornFilter);
TMobPdkList FillFemaleMobPdkList(TMobListTarget Target, const QString &Farm, const QString &Category,
                                 bool IncludeAllRows, TDateTime AtDate, int AtSequence, int ValueShown,
                                 bool ExcludeAgisted, bool ExcludeInternalAgistment, int DamsOfMatingID);
TMobPdkList FillBreederMobPdkList(TMobListTarget Target, const QString &Farm, const QString &Category,
                                  bool IncludeAllRows, TDateTime AtDate, int AtSequence, int ValueShown,
                                  bool ExcludeAgistment, bool BreedersOnly);
// The male mobs of every farm and category of the given category's livestock type, for a list box, with the
// animals off farm.
TMobPdkList FillSireMobList(const QString &Category, TDateTime AtDate, int AtSequence, int ValueShown);
// The number of rows FillSireMobList would read; -1 when none.
int CountSireMobs(const QString &Category, TDateTime AtDate, int AtSequence);
TMobPdkList FillAgistedMobPdkList(TMobListTarget Target, const QString &Farm, const QString &Category,
                                  bool IncludeAllRows, TDateTime AtDate, int AtSequence, int ValueShown,
                                  bool ExcludeInternalAgistment);

// A row covers the day when it is in force on it (whole days; on the latest stocking day, only current rows).
bool IsStockedAtDate(bool Current, TDateTime TheDate, TDateTime OutDate, TDateTime AtDate, TDateTime LastStockDate);
// The same at a sequence of the day: the row of the mob and paddock in force just before the moment must be this
// one.
bool IsMobRowStockedAt(bool Current, int MobID, int PdkID, TDateTime TheDate, TDateTime OutDate, TDateTime AtDate,
                       TDateTime LastStockDate, int AtSequence, int RowSequence);
// The tally of the mob's latest row in the paddock strictly before the moment; 0 when none.
int GetMobTallyBefore(int Sequence, int PdkID, int MobID, TDateTime TheDate);
// True when the moment lies before the latest stocking row; LastDate is that row's day (today when there is none).
bool IsBeforeLastStocking(int Sequence, TDateTime &LastDate, TDateTime Date);
// The SQL function RecordinDateRange(TheDate, OutDate, AtDate, Current, ClientID): -1 when the stocking row is in
// force on AtDate as IsStockedAtDate decides, the client's latest stocking date read once per statement; 0
// otherwise. Registered on the database connection by the livestock data module's start-up.
void RegisterRecordinDateRange();

// Individual animals marked off farm: Sex 0 all, 1 males, 2 females.
int CountOffFarmAnimals(int Sex);

} // namespace LSStockingQueries
