#pragma once
// The agistment farm (FarmID -10): its paddocks stand for the places stock is sent to graze away from home. Made on
// demand; the mobs agisted away listed without the yards.

#include "vek/livestock/LSStockingQueries.h"

namespace LSAgistment {

// The farm row, once (named as GetAgistmentFarmName gives it); false after a reported failure.
bool MakeAgistmentFarm();
// The paddock of that name on the agistment farm, made when missing (AgistedToClientID -1: none); an existing one
// gives its PdkID and, when asked, a note. False after a reported failure.
bool MakeAgistmentPdkUsingQuvoStation(const QString &PdkName, int &PdkID, bool ShowExistsMessage,
                                      int AgistedToClientID);
// The mob's OnAgistment flag; false for a missing mob.
bool IsMobOnAgistment(int MobID);
// The mobs of the agistment farm at the moment, under their paddock nodes, without the yards (node or mob). An
// empty Category means all.
LSStockingQueries::TMobPdkList FillAgistedAwayMobsOutline(int AtSequence, bool IncludeAllRows, TDateTime AtDate,
                                                          const QString &Category, int ValueShown);

} // namespace LSAgistment
