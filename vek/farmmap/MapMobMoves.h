#pragma once
// A mob dragged on the farm map to another paddock: the livestock wizard's state filled with that one mob and its
// destination, and the movements dialog shown on it (installed by the livestock wizard's screens).

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>

#include <functional>

namespace MapMobMoves {

using TMovementsDialog = std::function<bool()>;
void SetMovementsDialog(TMovementsDialog Dialog);

// The mob as it stands in FromPdkID moved to ToPdkID at the date and time: True when the movement was saved. False
// without the dialog or without the mob standing there.
bool MoveMobByMap(int MobID, int FromPdkID, int ToPdkID, TDateTime Date, TDateTime Time);

// A mob where it stands now, with its head there.
struct TStandingMob {
    int MobID = 0;
    int PdkID = 0;
    int Head = 0;
    QString Farm, Paddock, MobCode, Category;
};
// The open client's mobs on their paddocks, by farm, paddock and mob code: the farm map's mob display.
QList<TStandingMob> StandingMobs();

} // namespace MapMobMoves
