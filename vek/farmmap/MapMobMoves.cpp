/*
 * Reads the open client's stocked mobs for display and carries a single mob's move into the shared
 * wizard data, then runs whatever dialog was installed. SetMovementsDialog has to run before
 * MoveMobByMap can do anything, since an empty function ends the move at once. The paddock and mob
 * IDs handed out by StandingMobs are the ones MoveMobByMap looks up again.
 */
#include "vek/farmmap/MapMobMoves.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Context.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSJobRecords.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSPickLists.h"

namespace MapMobMoves {

namespace {

TMovementsDialog &Dialog()
{
    static TMovementsDialog dialog;
    return dialog;
}

} // namespace

void SetMovementsDialog(TMovementsDialog Value)
{
    Dialog() = std::move(Value);
}

QList<TStandingMob> StandingMobs()
{
    // RefreshMobDisplay starts a new heading when PdkID differs from the row before, so it relies
    // on this query's order.
    QList<TStandingMob> mobs;
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT MobID, PdkID, Farm, Pdk, MobCode, Category, Tally FROM ls_StockingRatesMobs WHERE "
                       "ClientID = :c AND Tally > 0 ORDER BY Farm, Pdk, MobCode"),
        {{QStringLiteral("c"), AppContext::CurrentClientID}});
    for (q->First(); !q->Eof(); q->Next()) {
        TStandingMob mob;
        mob.MobID = q->FieldByName(QStringLiteral("MobID"))->AsInteger();
        mob.PdkID = q->FieldByName(QStringLiteral("PdkID"))->AsInteger();
        mob.Head = q->FieldByName(QStringLiteral("Tally"))->AsInteger();
        mob.Farm = q->FieldByName(QStringLiteral("Farm"))->AsString();
        mob.Paddock = q->FieldByName(QStringLiteral("Pdk"))->AsString();
        mob.MobCode = q->FieldByName(QStringLiteral("MobCode"))->AsString().trimmed();
        mob.Category = q->FieldByName(QStringLiteral("Category"))->AsString();
        mobs << mob;
    }
    return mobs;
}

bool MoveMobByMap(int MobID, int FromPdkID, int ToPdkID, TDateTime Date, TDateTime Time)
{
    if (!Dialog())
        return false;
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT * FROM ls_CurrentStkdPdks WHERE MobID = :m AND PdkID = :p AND [Current] <> 0"),
        {{QStringLiteral("m"), MobID}, {QStringLiteral("p"), FromPdkID}});
    if (q->IsEmpty())
        return false;
    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    // The guards above return before this reset, so a refused move leaves the wizard data
    // untouched.
    w.reset();
    w.OperationID = 1153;
    w.OperationName = QStringLiteral("Livestock Movements");
    auto mob = std::make_unique<TMobObj>();
    LSMobObjects::FillMobObjFromDataset(*mob, *q, Date, Time);
    // The map position is the stocking row's.
    for (const char *c : {"X", "Y", "Z"})
        if (TField *f = q->FindField(QLatin1String(c)); f && !f->IsNull())
            (*c == 'X' ? mob->X : *c == 'Y' ? mob->Y : mob->Z) = f->AsFloat();
    // The key joins code and paddock, so "A1" in paddock 25 gives "A125"; it is built before mob
    // is moved from.
    const QString key = mob->MobCode.trimmed() + QString::number(mob->PdkID);
    w.Mobs.Add(key, std::move(mob));
    auto dest = std::make_unique<LSGrazingCalcs::TPdkID>();
    dest->PdkID = ToPdkID;
    const double area = LSJobRecords::GetPaddockDSEArea(ToPdkID);
    // A paddock area of 0 or less becomes 1, while 12.5 stays 12.5.
    dest->DSEArea = area > 0 ? area : 1;
    QString farm, pdk;
    LSPickLists::GetPaddockAndFarm(ToPdkID, farm, pdk);
    w.DestPaddocks.Add(pdk, std::move(dest));
    w.SetJobDate(Date);
    w.SetJobTime(Time);
    LSJobServices::LSEditJobDate = SysUtils::DateOf(Date);
    LSJobServices::LSEditJobTime = SysUtils::TimeOf(Time);
    w.FromMap = true;
    bool saved = false;
    try {
        saved = Dialog()();
    } catch (...) {
        // FromMap is true only while the dialog runs, so it is cleared on a throw as well as on a
        // return.
        w.FromMap = false;
        throw;
    }
    w.FromMap = false;
    return saved;
}

} // namespace MapMobMoves
