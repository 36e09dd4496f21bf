#pragma once
// The treatment lines of a livestock job: one row per product given to every chosen mob, in the work table
// LSMobRecsWork while the job is entered. Here are the rules that keep a line's quantities and costs in step, the
// defaults a chosen product brings, the lists a line picks from, the numeric key rule of its number columns, the
// share of a group's head each mob takes, and the save of the lines as one LS_MobRecs row per line and mob.

#include "platform/rtl/SysUtils.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSMobObjects.h"

#include <QList>
#include <QString>

class TDataSet;

namespace LSTreatments {

inline const QString WorkTable = QStringLiteral("LSMobRecsWork");
// The consumable kind of veterinary products (and of their batch rules).
constexpr int kVetProducts = 16;

// ---- The rules of a line (the current row of Line, which is being edited); TotalTally is the head of all chosen
// mobs. Each sets only the fields it names; the page keeps them from calling one another back.
// Rate per head typed: the total quantity for all head in the purchase unit, the treatment cost, the batch rows.
void RateRule(TDataSet &Line, int TotalTally);
// Total quantity typed: the rate per head back from it, the batch rows, then the rate rule.
void TotUnitsRule(TDataSet &Line, int TotalTally);
// Cost per unit typed: TtlCst = Cost x TotUnits + Labour.
void CostRule(TDataSet &Line);
// Labour cost per head typed: the line's labour for all head, then the treatment cost.
void CostPerHeadRule(TDataSet &Line, int TotalTally);
// The line's labour typed: the labour per head, then the treatment cost.
void LabourRule(TDataSet &Line, int TotalTally);
// Treatment cost typed: the cost per unit from what is above the labour, else cost and labour 0.
void TtlCstRule(TDataSet &Line);
// The work rows of a job being entered emptied: its treatment lines, their labour and their batch rows.
void ClearWork();
// A new operation: no product, method, units or costs.
void ClearEntryRow(TDataSet &Line);
// The chosen product's units (and cost unless KeepCost) onto the line, with ApplyRate its default rate rounded to
// two decimals (1 when it has none). Kind: the consumable kind of the page's products.
void LoadConsumableDefaults(TDataSet &Line, bool ApplyRate, bool KeepCost, int Kind = kVetProducts);

// ---- What a line picks from
// The veterinary products of the activity, those in use unless a job is being edited.
LSLookups::TLookupItems ConsumableItems(int ActivityID, bool Editing);
LSLookups::TLookupItems MethodItems(int ActivityID);

// The members of the client's saved treatment mix of that name (the name bound, never pasted), in their order.
struct TMixMember {
    int ActivityID = 0, ConID = -1, MethodID = -1;
    double RateHd = 0;
    QString Consumable, Method;
};
QList<TMixMember> VetMixMembers(const QString &MixName);
// The same from another of the program's mix tables (LS_VetMixes, LS_SuppFeedMixes).
QList<TMixMember> MixMembers(const QString &MixTable, const QString &MixName);

// ---- Saving
// The head each mob of a group takes when Treated of the group's Head were treated: its share rounded halves to
// even, never more than remains, the last mob the rest.
QList<int> GroupShares(const QList<int> &MobTallies, int Head, int Treated);

struct TTreatmentJob {
    int JobNo = 0, Sequence = 0;
    TDateTime JobDate = 0;
    int TotalTally = 0;
    bool SelectByIAR = false, AnimalMode = false;
    // Feeding: a mob chosen by animals whose head standing is 0 stands with the head taking part, and the animals
    // of no mob keep their mob (treatments write them with MobID -99).
    bool Feeding = false;
    // The consumable kind whose batch rules the lines' batch rows follow.
    int ConsumableKind = kVetProducts;
};
// One LS_MobRecs row per line of LSMobRecsWork (with an operation) and chosen mob, a group entry spread over the
// group's mobs in the paddock at the job's moment; each line's labour and batch rows are copied with the first mob
// that writes a row. Runs in the caller's transaction; a failure is raised.
void PostTreatments(const TTreatmentJob &Job, const TKeyedList<TMobObj> &Mobs);

// An edited job's rows into the lines (Lines: the live work table, empty): one line per treatment, the rows of the
// other mobs with the same operation, product, method, rate and cost adding their labour to it; each line's units
// from its product with the stored cost kept, its labour per head and quantity worked again for TotalTally; the
// lines' labour rows and the job's batches into their work tables.
void LoadTreatmentJob(int JobNo, TDataSet &Lines, int TotalTally, int Kind = kVetProducts);
// Before an edited job is written again (inside the save): the labour rows of its lines and its LS_MobRecs rows.
void DeleteJobTreatments(int JobNo, TDataSet &Lines);

} // namespace LSTreatments
