/*
 * Turns stock in livestock units into feed-out seconds and builds the query that supplies the
 * stock and rate figures.
 */
#include "vek/livestock/LSTrailFeeding.h"

#include "vek/livestock/LSMovements.h"

namespace LSTrailFeeding {

int FeedOutSeconds(double TotalDSE, double KgsPerUnit, double KgsPerSec)
{
    // Without this test a zero rate would give an infinite or undefined quotient to round.
    if (KgsPerSec == 0)
        return 0;
    // 200 units at 0.5 kg each and 8 kg per second give 12.5, so 12 seconds.
    return LSMovements::RoundHalfEven(TotalDSE * KgsPerUnit / KgsPerSec);
}

QString FeedTimesSQL(bool ByMob)
{
    const QString source = ByMob ? QStringLiteral("ls_StockingRatesMobs") : QStringLiteral("LS_StockingRates");
    // The paddock form selects an empty literal here, so that both forms return the same columns.
    const QString mob = ByMob ? QStringLiteral("S.MobCode") : QStringLiteral("''");
    return QStringLiteral("SELECT S.Farm, S.Pdk, %1 AS MobCode, S.TotalDSE, C.Type, C.Consumable, C.KgsPerSec, "
                          "C.ConID AS ConId FROM %2 AS S, Consumables AS C WHERE (S.[Current] <> 0) AND (C.Type = 32) "
                          "AND (S.TotalDSE >= 1) AND (C.ConID = :AConID) AND (C.ClientID = S.ClientID) ORDER BY "
                          "S.Farm, S.Pdk")
        .arg(mob, source);
}

} // namespace LSTrailFeeding
