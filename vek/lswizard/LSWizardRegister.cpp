#include "vek/farmmap/MapMobMoves.h"
#include "vek/lswizard/LSWizard.h"
#include "vek/lswizard/MoveMobPage.h"
#include "vek/lswizard/MoveStockPage.h"

namespace LSWizard {

void Register()
{
    RegisterPageFactory(121, [] { return new TMoveStockFrm; });
    RegisterPageFactory(100, [] { return new TMoveMobfrm; });
    MapMobMoves::SetMovementsDialog(&ShowLivestockMovements);
}

} // namespace LSWizard
