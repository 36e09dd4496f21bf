#pragma once
// The breeding jobs of the livestock wizard: births (the offspring lines in the work table LSBirths, saved as one
// LS_MobStats row per line and dam mob with the young stocked into the dam mob's paddock), matings (one LS_MobRecs
// row per dam mob and one LS_MateSires row per sire mob) and pregnancy tests (one LS_MobRecs row and one
// LS_Attributes row per dam mob with the embryo counts). Every total is shared over the dam mobs by their head:
// each its rounded share (halves to even), never more than remains, the last mob the rest.

#include "platform/rtl/SysUtils.h"
#include "vek/livestock/LSMobObjects.h"

#include <QList>
#include <QString>

#include <array>

namespace LSBreeding {

inline const QString BirthsTable = QStringLiteral("LSBirths");

// Total shared over the tallies by their share of Head (see above); a Head of 0 gives the last part all.
QList<int> ShareByTally(const QList<int> &Tallies, int Head, int Total);

// ---- Births
// One record of a births job: offspring line Row (index into the lines) born to dam mob Dam (index into the dams).
struct TBirthRecord {
    int Row = 0, Dam = 0;
    int Births = 0, Dams = 0, Stillborn = 0;
    bool operator==(const TBirthRecord &O) const
    {
        return Row == O.Row && Dam == O.Dam && Births == O.Births && Dams == O.Dams && Stillborn == O.Stillborn;
    }
};
// The records of the lines' numbers born to the dam mobs of the given head: each line's births shared over the
// dams by head, each record's dams Round(Mothers x share); a dam mob whose births or dams come to 0 gets no
// record. The stillborns are shared over the lines by their numbers, then each line's over the dam mobs that got a
// record of it, so that the records add up to Stillborn whenever every line has one.
QList<TBirthRecord> AllocateBirths(const QList<int> &DamTallies, int Mothers, int Stillborn, const QList<int> &Lines);
// Every dam mob of head above 0 gets births and dams of every line.
bool EveryDamAllocated(const QList<int> &DamTallies, int Mothers, const QList<int> &Lines);

void ClearBirthsWork();
// One above the highest line number of the work table (1 for none).
int NextLineNo();
// The lines' total; with ExceptLine, that line's stored number replaced by Number.
int OffspringTotal(int ExceptLine = -1, int Number = 0);
// No other line has the mob.
bool IsOffspringMobUnique(int MobID, int LineNo);
// No line without young.
bool NoEmptyOffspringRows();
// The edited job's offspring mobs into the work table, a line per mob with its births added up (LineNo the saved
// selection number).
void LoadOffspringRows(int JobNo);

struct TBirthsJob {
    int JobNo = 0, Sequence = 0, OperationID = 0;
    TDateTime JobDate = 0;
    int Mothers = 0, Live = 0, Stillborn = 0;
    int MatingID = 0; // 0: no season
    bool SelectByIAR = false;
};
// The dam line's attributes per dam mob, then per record of AllocateBirths over the work table's lines (in table
// order) an LS_MobStats row, the line's attributes for the dam mob's paddock and the young stocked there (code
// "B"). Dams are the wizard's mobs: their head standing is their CurrentMobTally. Runs in the caller's
// transaction; a failure is raised.
void PostBirths(const TBirthsJob &Job, const TKeyedList<TMobObj> &Dams);

// ---- Matings
struct TMatingJob {
    int JobNo = 0, Sequence = 0, ActivityID = 0;
    TDateTime JobDate = 0, EarliestOutDate = 0;
    int NumberMated = 0;
    double PercentSires = 0, CostPerHead = 0;
    int MatingID = 0;
    bool SelectByIAR = false;
};
// One LS_MobRecs row per dam mob with its share of the head mated and its share of the dam line's attributes, then
// one LS_MateSires row per sire mob (its out date NULL when there is none or it lies before the earliest).
void PostMating(const TMatingJob &Job, const TKeyedList<TMobObj> &Dams, const TKeyedList<TMobObj> &Sires);
// The sire mobs of a saved mating, in the order the page lists them, a mob per run of rows of the same paddock,
// mob and off-farm flag; an out date before Earliest dropped.
struct TSireRow {
    int MobID = 0, PdkID = 0, Tally = 0, CurrentMobTally = 0;
    bool OffFarm = false;
    QString MobCode, Group, Pdk;
    TDateTime SireOutDate = 0;
};
QList<TSireRow> LoadMatingSires(int JobNo, TDateTime Earliest);

// ---- Pregnancy tests
// The eight totals of a test, in this order.
enum TPregTotal { ptTested, ptOne, ptTwo, ptThree, ptFour, ptPregnant, ptMultiples, ptWeighed, ptCount };
using TPregTotals = std::array<int, ptCount>;
// Each total shared over the dam mobs by head.
QList<TPregTotals> SharePregTotals(const QList<int> &DamTallies, const TPregTotals &Totals);
// Number tested less the four counts; the embryo-weighted count (not below 0) and its percentage of the tested.
struct TEmbryoSummary {
    int Empty = 0, ExpectedTally = 0;
    double ExpectedPercent = 0;
};
TEmbryoSummary EmbryoSummary(int Tested, int One, int Two, int Three, int Four);
struct TPregTestJob {
    int JobNo = 0, Sequence = 0, ActivityID = 0;
    TDateTime JobDate = 0, DueDate = 0;
    TPregTotals Totals{};
    double CostPerHead = 0, ExpectedPercent = 0;
    int MatingID = 0;
    bool SelectByIAR = false, Editing = false;
};
// Dams in the page's order (ascending head): per mob an LS_MobRecs row and its attribute row with its shares of
// the totals; an edited job's mob and attribute rows removed first.
void PostPregTest(const TPregTestJob &Job, const TKeyedList<TMobObj> &Dams);

} // namespace LSBreeding
