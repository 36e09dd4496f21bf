#pragma once
// Number changes of mobs outside a movement: the ten counts of an alteration and the tally they give, the causes
// of deaths and the ration details staged in the work tables while a page edits them, and the saves: one mob's
// alteration (statistics row, re-stock "N", causes), estimated deaths over many mobs, one job per quick-entry line,
// and found stock or reinstatements of a mob that has no stocking left. Every value reaches SQL bound.

#include "platform/rtl/SysUtils.h"
#include "vek/livestock/LSJobRecords.h"
#include "vek/livestock/LSMobObjects.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace LSNumberChanges {

// The counts of one alteration of a mob.
struct TNumberCounts {
    int Deaths = 0, ReinstDeaths = 0, Rations = 0, ReinstRations = 0, Losses = 0, Found = 0, StraysIn = 0,
        StraysRemoved = 0, Add = 0, Remove = 0;
    // The change of the tally.
    int Change() const
    {
        return Add + ReinstDeaths + ReinstRations + Found + StraysIn - Remove - Deaths - Rations - Losses -
               StraysRemoved;
    }
    bool Any() const
    {
        return Deaths || ReinstDeaths || Rations || ReinstRations || Losses || Found || StraysIn || StraysRemoved ||
               Add || Remove;
    }
    bool operator==(const TNumberCounts &O) const = default;
};

// The statistics row of an alteration: the net columns and the ten raw counts.
LSJobRecords::TMobStatValues StatValues(const TMobObj &Mob, const TNumberCounts &Counts, const QString &Comments);

// ---- Staging (work tables of the work database)
struct TStagedCause {
    int FateID = 0, NumberOfDeaths = 0;
    bool operator==(const TStagedCause &O) const = default;
};
using TStagedCauses = QList<TStagedCause>;

// Empties the causes and both ration-detail work tables.
void ClearStagedDetails();
// The causes of the line replace every staged cause (the page stages one mob at a time).
void StoreStagedCauses(int LineNo, int JobNo, int MobID, int PdkID, const TStagedCauses &Causes);
TStagedCauses StagedCauses(int LineNo);
// The causes stored for the job, mob and paddock.
TStagedCauses LoadJobDeathCauses(int JobNo, int MobID, int PdkID);
bool JobHasDeathCauses(int JobNo);
// The job's stored ration details (or reinstated ones) of the mob and paddock copied into their work table; the
// number of rows staged.
int StageJobRationDetails(int JobNo, int MobID, int PdkID, bool Reinstated);
enum TDetailTable { dtDeathCauses, dtRationDetails, dtReinstRationDetails };
// The number of deaths (or animals) the job's detail rows account for; 0 for JobNo below 1.
int GetJobDetailTotal(TDetailTable Table, int JobNo);
// The job's causes rewritten: deleted, then (with deaths) the staged causes of the line inserted under JobNo.
void SaveJobDeathCauses(int JobNo, int LineNo, int Deaths);

// ---- The alter-numbers page's save, in the wizard's transaction
// An edited job that is unchanged (same date, mob, counts, cause text and notes) is left as it is; a changed one is
// deleted and written again under its number. Any failure is reported ("Error occurred in Alter Mob Numbers
// PanelPost, please report") and raises the silent abort so that the wizard rolls the whole job back.
void PostAlterNumbers(const TMobObj &Mob, const TNumberCounts &Counts, const QString &CauseText,
                      const QStringList &Notes);
// With individual animals, inside that save (before the mob rows): each animal given an adjustment on the animal
// page gets its job row (the kind as alteration and comment), its movement (added, reinstated and found animals into
// their mob, removed ones to no mob, deaths, rations and losses off the farm) and its status, a death also the first
// staged cause as its fate; an edited job's animals are rewritten, and those no longer adjusted get back the status
// the job had taken from them where they stood before it.
void SaveAnimalAlterations();
// Whether the stored alter-numbers job matches the page: false without its row.
bool IsAlterJobUnchanged(int JobNo, const TMobObj &Mob, const TNumberCounts &Counts, const QString &CauseText,
                         const QStringList &Notes);

// ---- Estimated deaths
// The deaths a percentage of the tally gives, cut to whole animals.
int EstimatedDeaths(double Percentage, int Tally);
struct TEstDeathRow {
    const TMobObj *Mob = nullptr;
    int Deaths = 0;
};
// The edited job's stored deaths per mob and paddock equal the rows' (a row without a stored row differs).
bool AreEstDeathsUnchanged(int JobNo, const QList<TEstDeathRow> &Rows);
// Every row with deaths: its statistics row (deaths only) and its re-stock "N". An edited, changed job is deleted
// first; an unchanged one is left. Failures as PostAlterNumbers ("Error occurred in Est. Deaths PanelPost event,
// please report").
void PostEstimatedDeaths(const QList<TEstDeathRow> &Rows);
// With individual animals, inside that save: each dead animal chosen on the animal page and new to the job gets its
// job row (alteration 2), its movement to -9, -9 and the status Dead at the job date; an edited job's animals no
// longer chosen lose their rows of the job and are current again where their movements leave them.
void SaveEstimatedDeathAnimals();

// ---- Quick entry: one job per line of the work table LS_QuickAdd
// The new tally of a line.
int LineNewTally(int MobTally, int Add, int Remove, int RDeaths, int RRations, int Found, int Deaths, int KFD, int KFH,
                 int Lost);
// Every line of LS_QuickAdd in line order: its own job number and sequence, its statistics row (in the client-company
// mode too, so a rebuild keeps the change), its notice (not in the client-company mode), its causes, the job notes
// and the re-stock "N". Errors reach the caller (the wizard rolls back).
void PostQuickEntryLines(const QStringList &Notes);
// The next line number of LS_QuickAdd.
int NextQuickLineNo();
// Every work table of the quick entry emptied: its lines, their causes, ration details and animals.
void ClearQuickWorkTables();
// The causes staged for one line replaced; the line's causes, ration details and animals dropped.
void StoreLineCauses(int LineNo, int MobID, int PdkID, const TStagedCauses &Causes);
void ClearLineDetails(int LineNo);
// What keeps a line from being saved; empty when it may be saved. NewTally is LineNewTally of the line.
struct TQuickLine {
    int MobID = 0, MobTally = 0, Deaths = 0, Add = 0, Remove = 0, RDeaths = 0, KFD = 0, KFH = 0, RRations = 0, Lost = 0,
        Found = 0;
    int NewTally() const
    {
        return LineNewTally(MobTally, Add, Remove, RDeaths, RRations, Found, Deaths, KFD, KFH, Lost);
    }
};
QString QuickLineProblem(const TQuickLine &Line);
inline const QString NegativeTallyText =
    QStringLiteral("Cannot create transaction for Mob Code because tally will be negative.");

// ---- Quick entry with individual animals: the animals of a line kept in the work table SADeathsQuickADD
// The animal page's rows of the line (one per count, as the one-mob page makes them) and its candidates: the mob's
// animals, with additions those on no mob, the mob's dead and rationed animals and every lost one; the animals
// chosen on the line before come back with their kinds, those of other lines are left out. The number of rows.
int PrepareLineAnimals(int LineNo);
// The animals given a kind on the animal page become the line's.
void StoreLineAnimals(int LineNo);
// Whether the line's chosen animals fit its counts and the mob's unidentified head covers every removal given no
// animal. True without individual animals.
bool CheckLineAnimals(const TQuickLine &Line, int LineNo, int IARTally);
// Inside the save of the line's job: each chosen animal's job row, its movement and status (and fate).
void SaveLineAnimals(int JobNo, int Sequence, int LineNo);

// ---- Found stock and reinstatements of mobs without stocking
enum TFoundMode { fmFound = 0, fmRecoveries = 1, fmReinstDeaths = 2, fmReinstRations = 3 };
// Mobs that have no current stocking row and were first stocked on or before the date (CatID 0: every category),
// by category and mob code; the mobs as in the yards (PdkID -1), with their nicknames.
struct TFoundStockMob {
    std::unique_ptr<TMobObj> Mob;
    QString Nickname;
};
std::vector<TFoundStockMob> MobsWithoutStocking(int CatID, TDateTime Date);
// One 1154 job for the mob in its own transaction: the statistics row of the mode, the mob set current, and the
// stock numbers rebuilt from the date. Raises on failure after rolling back; an unknown mode raises Title +
// " - Unknown Job type".
void SaveFoundStock(const TMobObj &Mob, int Mode, int Number, TDateTime Date, const QString &Title);

} // namespace LSNumberChanges
