#pragma once
// Trail feeding: how long a feed-out takes per paddock or per mob, from the stock on hand in livestock units, a
// ration per unit and the feed's delivery rate.

#include <QString>

namespace LSTrailFeeding {

// Seconds of a feed-out: livestock units x kilograms per unit / kilograms per second, halves to even; 0 when the
// feed has no delivery rate.
int FeedOutSeconds(double TotalDSE, double KgsPerUnit, double KgsPerSec);

// The current stocking of one supplementary feed's paddocks (ByMob: of each mob in them) with at least one
// livestock unit, by farm and paddock; the feed is the parameter AConID. Columns Farm, Pdk, MobCode, TotalDSE,
// Type, Consumable, KgsPerSec, ConId.
QString FeedTimesSQL(bool ByMob);

} // namespace LSTrailFeeding
