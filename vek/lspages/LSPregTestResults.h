#pragma once
// The result of each female of a pregnancy test recorded animal by animal: the results built from the females
// the wizard's animal list holds selected (an edited job's stored results kept), what is applied to several at
// once, the counts over all of them, and the save of one SA_PregTests row per female with her link to the job.

#include "platform/rtl/SysUtils.h"
#include "vek/animals/AnimalObjects.h"

#include <QList>
#include <QString>

class TMobObj;
class TStringList;
template <class T> class TKeyedList;

namespace LSPregTestResults {

// The job date plus the female's gestation days, date part (the job date without a gestation length).
TDateTime DefaultBirthDate(TDateTime JobDate, int Gestation);

// One result per animal of Animals (the wizard's list, TAnimalObj entries) marked selected, in list order: from
// the job's stored row of that animal when editing (JobNo above 0), else not pregnant, no embryo, no birth group
// and the default birth date.
QList<TPregTestObj> BuildResults(const TStringList &Animals, int EditedJobNo, TDateTime JobDate);

// Sets a result as the page's "Apply" does: the group is the first character of the text.
void ApplyResult(TPregTestObj &Result, bool Pregnant, int Embryo, const QString &Group, TDateTime BirthDate);

struct TSummary {
    int Total = 0, Pregnant = 0, Empty = 0, Multiples = 0;
    bool operator==(const TSummary &) const = default;
};
TSummary Summarise(const QList<TPregTestObj> &Results);

struct TResultsJob {
    int JobNo = 0, Sequence = 0, OperationID = 1171;
    TDateTime JobDate = 0;
    bool Editing = false;
};
// Writes the results inside the caller's transaction; a pregnant female with no embryo is stored with 1, one not
// pregnant with 0. A new job: for each female her row and her SA_Jobs link. An edited job: its rows replaced, a
// female not among Originals (the job's animals as loaded, by AnimalID text) linked, and each original female no
// longer selected in Animals taking her rows of the job with her (movements included, whereabouts not
// recalculated). The birth group is stored as its number (early 1, middle 2, late 3). Errors propagate.
void PostResults(const TResultsJob &Job, const QList<TPregTestObj> &Results, const TStringList &Animals,
                 const TStringList &Originals);

// Before the animal pages of a pregnancy test of mobs: the animal selection mode for females to test, the wizard's
// animal list filled and the mob and paddock list made again. An edited job's animals are loaded (each dam mob's
// females counted there, its original animals selected); otherwise each dam mob's animals at the job's moment are
// loaded, all selected when AllTested (the whole mob tested, the selection page passed over). One row per dam mob
// with the number tested and no unidentified head. With ByAnimals (the females picked one by one on the page) the
// picked animals stay as they are and only the mob and paddock list is made again.
void PreparePregTestAnimalPages(const TKeyedList<TMobObj> &Dams, int NumberTested, bool AllTested, bool Editing,
                                int JobNo, int Sequence, TDateTime JobDate, bool ByAnimals = false);

} // namespace LSPregTestResults
