#pragma once
// Splitting one mob into several mobs, or joining several mobs into one: the destination lines of the work table
// LSSplits, the rules a job must pass, each source's share of a destination, and the save that moves the shares
// out of the sources and into the destinations and records the LS_Moves and LS_Splits rows the replay reads.

#include "vek/livestock/LSMobObjects.h"

#include <QList>
#include <QString>

namespace LSSplitJoin {

// The destination line being edited, as the rules read it.
struct TSplitLine {
    int LineNo = 0, MobID = -1;
    QString MobCode, YearBorn, SourceMobYearBorn;
};

// The note of a second destination mob while several sources are marked.
extern const QString JoinIntoOneText;
// The note of a second source while the lines name several mobs.
extern const QString SplitOneText;

// Empties LSSplits and the attribute lines of its rows.
void ResetSplitWorkTables();
int NextSplitLineNo();
// The total of the lines; while a line is edited its stored number is replaced by the one typed.
int DestinationTotal(const TSplitLine *Editing, int EditingTally);
int DestinationMobCount();
// The first line's destination mob; -1 none.
int FirstDestinationMob();
// No line but the current one names the mob, or names no mob yet.
bool SourceNotUsedElsewhere(int MobID, int CurrentLineNo);
// A mob may take part in a join only as one mob: the marked sources and the lines' destinations.
bool JoinRefused(int MarkedSources, int ChosenMobID);

// Whether the job may be saved: at least one source and one destination head; a split (one source) keeps its
// destinations within the source's head, a join (several sources into one mob) takes every head; the current line
// names a destination that is no source (in the client-company mode a "-MX-" re-class of a mixed-age source may
// name the source itself).
bool CheckSplit(const QList<const TMobObj *> &Sources, const TSplitLine &Current, int DestinationTotal,
                int DestinationMobs, bool Quvo);

// A source's share of a destination group: its part of the sources' head, rounded halves to even.
int SourceShare(int SourceTally, int SourceTotal, int TallyTreated);

// Writes the job: the edited job deleted first, then per source and destination group the move out, the stocking
// into the destination (code "#", the source's condition, weight and rating), the LS_Moves and LS_Splits rows.
// An error is reported under the page's name and the silent abort raised, so the wizard rolls back.
void PostSplitJob(const QList<const TMobObj *> &Sources);

// With individual animals, inside that save: every animal given a destination mob on the animal page gets its
// movement into that mob and paddock and its job row (an edited job's rewritten); the edited job's animals no longer
// split lose their rows of it.
void SaveSplitAnimals();

// The edited job's LS_Splits rows as destination lines.
void LoadJobSplitRows(int JobNo);

} // namespace LSSplitJoin
