#pragma once
// A births job recorded with individual animals: the lists the pages after the births page work on (the dams
// that gave birth, the first dam mob's row, one row per offspring mob), the newborn animals of the job's animal
// list, and what the birth parents page does to them before the save.

#include "platform/rtl/SysUtils.h"
#include "vek/livestock/LSMobObjects.h"

#include <QList>
#include <QString>

class TAnimalObj;
template <class T> class TKeyedList;

namespace LSBirthAnimals {

// The job's animal list marks a dam with this SAID; a positive one is the offspring line an animal is born into.
constexpr int DamSAID = 999;

struct TBirthAnimalsJob {
    int JobNo = 0, Sequence = 0;
    TDateTime JobDate = 0;
    int Mothers = 0;
    // The dams were ticked one by one on the births page.
    bool ByAnimals = false;
};

// One offspring line of the births page.
struct TOffspringLine {
    QString MobCode;
    int MobID = 0, Number = 0;
};

// Before the animal pages: the dams' list made again from the job's selected dams (merged by AnimalID, then Visual
// ID); the row list made again with one row per offspring line; with the dams chosen by mobs the first dam mob's
// row (the mothers entered, none identified yet, its head without animal records) and its animals where they
// stand as the dams to choose from; the animal page set to choose dams.
void BuildDamAndMobLists(const TBirthAnimalsJob &Job, const TKeyedList<TMobObj> &DamMobs,
                         const QList<TOffspringLine> &Lines);

// The sex of the young an offspring mob takes, by its code's first letter: M males, F females, N neuters, any
// other every sex.
TSexType OffspringSexType(const QString &MobCode);

// Whether an offspring line of the births page has more animals chosen than its number.
bool AnyLineOverChosen();

// The animals of the job given to the offspring line go back to no mob and no line, unselected.
void UnassignRowAnimals(int MobID, int LineNo);

// The newborn animals of the job's list (selected, on an offspring line), in list order.
QList<TAnimalObj *> OffspringAnimals();
// The selected dams of the dams' list, in list order.
QList<TAnimalObj *> SelectedDams();

// On entering the parents page: an offspring without a birth date gets the job's date, so changes made on the
// page survive leaving and coming back.
void GiveBirthDates(const QList<TAnimalObj *> &Offspring, TDateTime JobDate);
// The parent (a sire, or a dam) of each offspring: AnimalID -1 for none, the nickname cut to 25 characters.
void ApplyParent(const QList<TAnimalObj *> &Offspring, bool Sire, int ParentID, const QString &Nickname);

// The details typed for one offspring, each cut to its column.
struct TBirthDetails {
    TDateTime BirthDate = 0;
    QString NickName, Tattoo, OtherID;
    double BirthWeight = 0;
};
void UpdateDetails(TAnimalObj &Offspring, const TBirthDetails &Details);

} // namespace LSBirthAnimals
