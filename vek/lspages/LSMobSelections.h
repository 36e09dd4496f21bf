#pragma once
// The chosen mob lines of the trading kinds (sale, agistment out, transfer out, agistment away, group transfer):
// one row per line in the work table lsMobSelections while the job is entered, kept in the order of the wizard's
// Mobs (AutoID i + 1 is entry i); and their save as one LS_MobStats row per line with the head moved out of the
// paddock (into the destination paddock on an agistment away).

#include "platform/rtl/SysUtils.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSMobObjects.h"
#include "vek/lspages/LSSalesDetails.h"

#include <QList>
#include <QString>

namespace LSMobSelections {

inline const QString WorkTable = QStringLiteral("lsMobSelections");

// The sale group a new line takes: "I" on an agistment out, "E" on an agistment away, the mob code's last letter
// in the cattle-station mode, else "A".
QString SaleGroupOf(int RecsID, const TMobObj &Mob, bool CattleStation);

struct TStageOptions {
    bool CattleStation = false, Editing = false, Updating = false;
    // The wizard's SupplierID, the default of a new line.
    int SupplierID = 0;
};
// The work table made to follow Mobs: the rows of mobs no longer chosen deleted, the others renumbered so that
// AutoID i + 1 belongs to entry i (its BodyWgt keeping that AutoID), a new row for each new entry, and each row's
// counts, names and class set from its mob.
void StageLines(int RecsID, TKeyedList<TMobObj> &Mobs, const TStageOptions &Options);
// Every line deleted.
void ClearLines();
// The line's total: on an agistment out Tally x CostPerHead / 7 x TotalDays, on a transfer out or agistment away
// Tally x CostPerHead; 0 on other kinds.
double TotalCost(int RecsID, int Tally, double CostPerHead, int TotalDays);
// The column whose value a line's head count sets back to (the mob's head) unless the client-company mode keeps
// any count on a sale or group transfer.
int HeldCount(int RecsID, int Typed, int HeadStanding, bool ClientCompanyMode);

struct TSelectionJob {
    int RecsID = 0, OperationID = 0, JobNo = 0, Sequence = 0;
    TDateTime JobDate = 0, JobTime = 0;
    int TotalTally = 0;
    // The page's miscellaneous costs (income on an agistment out) for all lines, shared by head.
    double MiscCosts = 0;
    bool SelectByIAR = false, CattleStation = false;
    // Individual animal records in use: a sale row keeps the sale line its animals name.
    bool AnimalMode = false;
    // The wizard's notice number, -1 none.
    int SANID = -1;
};
// The job's LS_MobStats rows replaced by one per line with a mob and head (two on an agistment away to a receiving
// mob) and the head moved out of their paddocks, in the caller's transaction; a failure is raised.
void PostSelections(const TSelectionJob &Job);

// ---- Agistment in: other owners' stock taken onto the farm for a weekly fee, one line per mob
// The job's LS_MobStats rows replaced by one per line with a mob and head (its income a head a week, sale group
// "I") and the head stocked into the yards, in the caller's transaction; a failure is raised. Job.RecsID unused.
void PostAgistmentsIn(const TSelectionJob &Job);
// "Total Agistments In: <head> head at <money> per head per week (Avg.) ".
QString AgistmentsInTotalText(int TotalHead, double TotalWeeklyIncome);
// ---- Purchases (kind 26), transfers in (32) and agistment returns (36): stock coming onto the farm, one line per
// mob with its head and destination paddock
// The job's LS_MobStats rows replaced by one per line with a mob and head (two on an agistment return: the mob
// arriving and the mob leaving the agistment paddock), the herds of the job's notice once, and the head stocked into
// the destination paddocks, in the caller's transaction; a failure is raised.
void PostPurchases(const TSelectionJob &Job);
// A line's total: on an agistment return Tally x CostPerHead / 7 x TotalDays (expenses a head a week), else
// Tally x CostPerHead.
double PurchaseTotalCost(int RecsID, int Tally, double CostPerHead, int TotalDays);
// "<head> at <money> per Head " ("per Head per week" on an agistment return), the average of TotalCost.
QString PurchasesTotalText(int RecsID, int TotalHead, double TotalCost);
// What a mob agisted away brings home: the expenses a head a week and the days since it went, from its latest
// agistment-away job into that paddock up to Date; false (the outputs untouched) when there is none.
bool AgistedAwayTerms(int MobID, int AgistPdkID, TDateTime Date, double &CostPerHead, int &DaysAway);

// ---- Sales and group transfers out: the sale rows of the work table LSMobStatsWork shared out over the mobs sold
// The sale groups of the lines: head selected per group, in group order, labelled "[<group>]" with the name of the
// sub-category it stands for in front: that of the first mob of Mobs whose code ends in the group, the character
// before being its category's ID.
QList<LSSalesDetails::TSaleGroup> SaleGroups(const TKeyedList<TMobObj> *Mobs = nullptr);
// The job's LS_MobStats rows replaced by one per sale row (in the order of group, class and key) and mob of its
// group (LSSalesDetails::ShareOut over Mobs, found in the lines by paddock and mob), with the money shared by head
// and the notice's herd once; in the caller's transaction, a failure raised. Job.RecsID 25 writes Sales, 38
// Transfers.
void PostSaleRows(const TSelectionJob &Job, const TKeyedList<TMobObj> &Mobs, double MiscIncome,
                  const QString &VendorDeclaration);

// An edited job's sale rows read back into LSMobStatsWork, grouped by sale group and sale details (record kind 25
// through the livestock data module's SalesBySaleGroups, 38 through QuvoGroupSalesBySaleGroups), keys from 1;
// outside the cattle-station mode every row in group "A". MiscCosts and MiscIncome get the job's sums.
void LoadSaleRows(int RecsID, int JobNo, bool CattleStation, double &MiscCosts, double &MiscIncome);

// 1 + the largest LineNo of the lines.
int NextLineNo();

// The miscellaneous costs of a saved job (its income on an agistment out): the sum over its statistics rows.
double JobMiscCosts(int RecsID, int JobNo);

// What a line's SupplierID picks from: on an agistment away the agistment farm's paddocks not agisted to another
// client, else the contacts that sell or buy; current ones only for a new job. An internal agistment away picks
// from this client's agistment paddocks that stand for another business unit and the other active business units
// of the client register that have none yet (these by minus their register ID, so never taken for a paddock),
// ordered by name.
LSLookups::TLookupItems SupplierItems(int RecsID, bool Editing, bool Internal = false);

// What a line's SupplierID picks from on the mob selection page ("Sold To", "Agisted To", "Transferred To"): the
// livestock contacts, vendors, clients, agents and carriers, by name, current ones only for a new job; on an
// agistment away as SupplierItems.
LSLookups::TLookupItems SelectionSupplierItems(int RecsID, bool Editing, bool Internal);

// The breeds a line's BreedID picks from, by name.
LSLookups::TLookupItems BreedItems();

// ---- The arrivals of a mob agisted in
struct TArrival {
    int JobNo = 0;
    QString Text;
};
// Its agistment-in rows up to Date (none of sale group "E"), newest first, as "<group> <comments> Arrived : <date>".
QList<TArrival> Arrivals(int MobID, TDateTime Date);
// The arrival's weekly income per head and the whole days from it to Date; false (the outputs untouched) when the
// row is not found.
bool ArrivalData(int MobID, int JobNo, TDateTime Date, double &CostPerHead, int &DaysIn);

} // namespace LSMobSelections
