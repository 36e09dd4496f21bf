#pragma once
// The production lines of a livestock production job: one row per produce item of all the chosen mobs, in the work
// table LSHarvestWork while the job is entered, saved as one LS_Harvest row per line and mob with the quantity
// shared out by head.

#include "platform/rtl/SysUtils.h"
#include "vek/livestock/LSMobObjects.h"

#include <QList>
#include <QString>

namespace LSProduction {

inline const QString WorkTable = QStringLiteral("LSHarvestWork");

// A produce item of LS_HarvestTypes with its unit and price.
struct TProduceType {
    int HarvestID = 0, UnitID = 0;
    float Price = 0;
    QString Item;
};
// The produce items by their trimmed names, sorted.
QList<TProduceType> ProduceItems();

void ClearWork();

// An edited job's rows into the work table: one line per item, price and unit, its mobs' quantities and values
// added up.
void LoadProductionJob(int JobNo);

struct TProductionJob {
    int JobNo = 0, Sequence = 0;
    TDateTime JobDate = 0;
    int TotalTally = 0;
    bool SelectByIAR = false, Editing = false;
};
// One LS_Harvest row per line of the work table and chosen mob, a group entry spread over the group's mobs in the
// paddock at the job's moment (each its share of the head, never more than remains, the last the rest); an edited
// job's rows are removed first. Runs in the caller's transaction; a failure is raised.
void PostProduction(const TProductionJob &Job, const TKeyedList<TMobObj> &Mobs);

} // namespace LSProduction
