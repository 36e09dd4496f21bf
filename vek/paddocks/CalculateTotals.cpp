#include "vek/paddocks/CalculateTotals.h"

#include "vek/db/GlobalEnvironment.h"
#include "vek/shell/VekMessage.h"

namespace CalculateTotals {

void ShowCalculateAllTotals()
{
    VekMessage::ShowMessageBox(QStringLiteral("Calculating Totals..."), QStringLiteral("Please Note"),
                               QStringLiteral("The recalculation of paddock and season totals is not available in "
                                              "this version yet.\n\nNothing was changed."),
                               VekMessage::mkNote, VekMessage::taCenter);
}

} // namespace CalculateTotals
