#pragma once
// A livestock client in the client database of a TVekDataFixture: two farms, paddocks with and without a grazing
// area, two categories (one without a default rating) whose sub-categories share the code "A", and one mob of
// every sex code, each added the way the add-mob path adds it (mob row, a yards row through the engine, a start
// number row). Jobs are written through the mob engine, in wizard mode (numbers drawn into the wizard state) or in
// replay mode (the job's stored numbers). Scaled up (mobs, paddocks, days of moves) it serves the benchmarks.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>

namespace LivestockFixture {

constexpr int ClientID = 1;
constexpr int FarmRiver = 1, FarmHill = 2;
inline const QString FarmRiverName = QStringLiteral("Riverbend"), FarmHillName = QStringLiteral("Hillside");
constexpr int PdkTop = 10 /* Riverbend, DSEArea 20 */, PdkFlat = 11 /* Riverbend, no DSEArea */,
              PdkRidge = 12 /* Hillside, DSEArea 50 */, PdkGully = 13 /* Hillside, DSEArea 10 */;
constexpr int Yards = -1, OffFarm = -99;
constexpr int CatSheep = 1 /* rating 1.5, type 1 */, CatCattle = 2 /* no rating, type 0 */;
constexpr int MobRams = 101 /* M */, MobEwes = 102 /* F */, MobWethers = 103 /* N */, MobMixed = 104 /* X */,
              MobSteers = 105 /* U, cattle */;
// The day the base mobs were added (1 July 2024), with 50 head each (the steers 20).
TDateTime StartDate();

struct TSize {
    int ExtraMobs = 0;     // sheep mobs beyond the base five
    int ExtraPaddocks = 0; // paddocks beyond the base four, on Riverbend
    int Days = 0;          // days of moves: day 1 takes 50 of an extra mob's 100 head out of the yards, each
                           // later day moves 25 from the paddock reached the day before to the next
};

// Writes the base data (and the scaled data) in the open client database. Returns the number of jobs written.
int Build(const TSize &Size = TSize());

enum TJobKind { jkCreate, jkMove, jkAttributes, jkRename };

struct TDest {
    int PdkID = 0;
    int Tally = 0;
    double BodyWgt = 0; // an arrival with a changed weight writes code "B"
};

// One job of one mob. Create stocks Tally head into FromPdkID with Code ("#" a new mob, "N" a number re-stock).
struct TJob {
    TJobKind Kind = jkMove;
    int MobID = 0, FromPdkID = 0;
    QList<TDest> Dests;
    TDateTime Date = 0, Time = 0;
    int Tally = 0;
    QString Code = QStringLiteral("#");
    double DSE = 0, CS = 0, BodyWgt = 0;
    QString Group;
    // Filled by a wizard-mode apply; used by a replay.
    int JobNo = 0, Sequence = 0;
};

// Wizard mode: the wizard state is reset, the engine draws the numbers, and the job keeps them. Replay mode: the
// job's numbers are passed.
void Apply(TJob &Job, bool Replay);

// The operation of the add-mob path's start-number row.
constexpr int kAddMobOperation = 1154;
// Adds a mob row the way the add-mob path does (LstUpdate the day), its yards row and its start-number row
// (Corrections and Add the start number).
void AddMob(int MobID, const QString &Code, int CatID, const QString &SubCatID, const QString &Sex, int Tally,
            TDateTime Date);

} // namespace LivestockFixture
