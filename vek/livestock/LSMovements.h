#pragma once
// A livestock movement as the movements page holds it (one band per mob: its figures, the number moving and the
// corrections of its numbers, and one allocation per destination), the arithmetic of the page and of the
// stock-remaining dialog (allocation by grazing area or by hand, the balance of moving, leaving and corrections),
// and its save through the mob engine: number corrections as one job, the moves as a second.

#include "platform/rtl/SysUtils.h"
#include "vek/livestock/LSGrazingCalcs.h"
#include "vek/livestock/LSMobObjects.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace LSMovements {

// The numbers of one mob's movement: how many move and stay, and the corrections found on the way.
struct TModObj {
    int Moving = 0, Leaving = 0, Add = 0, Remove = 0, Deaths = 0, ReinstDeaths = 0, Rations = 0, ReinstRations = 0,
        Losses = 0, Found = 0, StraysRemoved = 0, StraysIn = 0;
    QString Note;
    // The change of the mob's tally the corrections make.
    int NetChange() const
    {
        return Add - Remove + StraysIn - StraysRemoved - Rations + ReinstRations - Deaths + ReinstDeaths - Losses +
               Found;
    }
    bool AnyCorrection() const
    {
        return Add || Remove || Deaths || ReinstDeaths || Rations || ReinstRations || Losses || Found || StraysIn ||
               StraysRemoved;
    }
};

// One band of the page: the mob (a copy), its numbers, the texts of its editable figures and the allocation text of
// every destination row.
struct TMoveBand {
    std::unique_ptr<TMobObj> Mob;
    TModObj Mod;
    QString Group, CS, LU, BW, DaysIn;
    QStringList Allocations;
    int FirstRow = 1; // the band's first grid row: its causes of deaths are staged under line -FirstRow
};
using TMoveBands = std::vector<TMoveBand>;

// The bands of the wizard's mobs (copies) over its destinations, as the page lays them out: the mob's figures, the
// whole tally moving, allocations "0"; for an edited job the numbers the job moved (ToPdkID sums of its moves, the
// moving number when a destination has none).
TMoveBands BuildMoveBands(const TKeyedList<TMobObj> &Mobs, int DestinationCount, bool IsEdit, int JobNo,
                          const TKeyedList<LSGrazingCalcs::TPdkID> *Destinations);

// ---- Allocation
// Halves to the even neighbour.
int RoundHalfEven(double Value);
// The moving number spread over the destinations in proportion to their grazing areas, halves to even, the rest on
// the last; empty when the areas add up to nothing.
QList<int> AutoAllocation(int Moving, const QList<double> &Areas);
// The page's manual rule after the allocation of row Current (0-based in the band) was typed: the next row takes
// the rest, the later rows 0; the whole number on the first row empties the others. False (the typed cell back to
// "0") when the rows up to Current allocate more than Moving.
bool ManualAllocation(const QString &MovingText, QStringList &Allocations, int Current, int Moving);

// ---- Stock remaining
int NewTally(const TModObj &Mod, int OriginalTally);
// A changed correction lands on the animals moving.
void ApplyCorrection(TModObj &Mod, int OriginalTally);
// The refusal of the dialog's OK; empty when it closes. Total is moving + leaving as shown.
QString StockRemainRefusal(const TModObj &Mod, int OriginalTally, bool QuvoClient);
// The dialog's start values when the movement does not balance yet and nobody is left behind: the rest stays, or a
// surplus is added (found in cattle-station mode).
void PrefillStockRemain(TModObj &Mod, int Tally, int Moved, bool CattleStation);

// ---- Save
// Writes the movement in the caller's transaction: an edited job's rows deleted first, the corrections of each mob
// (re-stock "N", statistics row, causes of deaths) under the wizard's number, then the moves under a second number
// (arrivals "#", or "B" with an attribute row when a figure changed), and the pasture covers re-keyed. In the
// wizard any failure is reported ("Mob Move Form - ovWizardPanelPost") and raises a silent abort so the caller rolls
// back; StandAlone lets it reach the dialog's own report. An edited job that cannot be deleted aborts silently.
void SaveMovement(const TMoveBands &Bands, const TKeyedList<LSGrazingCalcs::TPdkID> &Destinations, bool ViewOnly,
                  bool StandAlone);
// With individual animals, inside that save: an edited job's animals lose their rows of the job (those no longer
// chosen get their whereabouts back), then every chosen animal of the wizard's list gets its movement row from its
// mob and paddock to its destination and its job row. Hand-picked animals all go to LastDestPdkID.
void SaveMoveAnimals(int LastDestPdkID);
// Copies the causes of deaths staged under LineNo into the job; errors reported, the save goes on.
void SaveDeathDetails(int JobNo, int LineNo);
// The temporary number pasture covers of a new movement are kept under, drawn once per wizard pass.
int PastureMoveNo();

// Whether the replay after a save must run over every mob: an edited or inserted job, one before the latest stocking
// row, or a job whose mob list is empty. Otherwise only the wizard's non-current mobs are replayed.
bool NeedsFullReplay(bool IsEdit, bool IsInsert, bool BeforeLastStocking, bool MobsEmpty);
// The stand-alone dialog's OK: numbers drawn, the movement saved and replayed in one transaction, committed. On a
// failure everything is rolled back and reported ("Mob Move Via Map Save"); false.
bool SaveStandAloneMovement(const TMoveBands &Bands, const TKeyedList<LSGrazingCalcs::TPdkID> &Destinations,
                            bool ViewOnly);

} // namespace LSMovements
