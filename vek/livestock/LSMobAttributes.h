#pragma once
// An alteration of mob attributes: new live weights, condition score and DSE rating of chosen mobs at the job's
// moment, the number weighed shared among them, and the save of a body-weight change ("B") per mob.

#include "vek/livestock/LSMobObjects.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace LSMobAttributes {

struct TAttributeEntry {
    double DSE = 0, CS = 0, Ave = 0, Min = 0, Max = 0;
    int NumberWeighed = 0;
};

extern const QString AverageRangeText;
extern const QString MinMaxText;

// The message refusing the weights (whole numbers), empty when they may be saved.
QString WeightRangeProblem(int Ave, int Min, int Max);

// The number weighed shared among mobs of these tallies: each in proportion (halves to even), capped at its tally;
// a shortfall is added to the first mob, an excess taken from the largest mob's share and, where that share runs
// out, from the next largest share, so no share is negative and the shares add up to N.
QList<int> ShareNumberWeighed(const QList<int> &Tallies, int N);

// Writes the job for the mobs (each with its number weighed): an edited job unchanged (notes compared too) is left
// as it is; a changed one is deleted first. An error is reported under "Error occurred in <operation> PanelPost,
// please report" and the silent abort raised, so the wizard rolls back.
void PostAttributeJob(const QList<const TMobObj *> &Mobs, const QList<int> &Weighed, const TAttributeEntry &Entry,
                      const QStringList &Notes);

// The attributes dialog's one line of the work table LSAttributes (the pages of births, matings, pregnancy tests
// and splits apply it when they save).
struct TLineAttributes {
    TAttributeEntry Entry;
    bool Recalc = true;
};
// The line's stored values; false when it has none.
bool LoadLineAttributes(int LineNo, TLineAttributes &Line);
// Replaces the line with one row for the mob (the first of the line's mobs only); with Recalc, or "LsAutoUpdateLU"
// on, the DSE rating follows an average weight above 0.
void SaveLineAttributes(int LineNo, const TMobObj &FirstMob, TLineAttributes Line);
// The dialog's refusal of its values, empty when they may be kept.
QString DialogProblem(const TAttributeEntry &Entry, int TotalTally);

} // namespace LSMobAttributes
