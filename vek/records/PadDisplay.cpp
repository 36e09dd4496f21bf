/*
 * Shows or hides the pasture-monitoring activity by one UPDATE on ACTIVITIES, where the stored
 * flag is the reverse of the parameter: Visible true writes DISABLED = 0, false writes -1.
 */
#include "vek/records/PadDisplay.h"

#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"

namespace PadGlobals {
void SetPastureMonitoringVisibility(bool Visible)
{
    try {
        dbUtil::ExecSQL(QStringLiteral("UPDATE ACTIVITIES SET DISABLED = ") +
                        (Visible ? QStringLiteral("0") : QStringLiteral("-1")) +
                        QStringLiteral(" WHERE ActivityID = 27"));
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PadGlobals.SetPastureMonitoringVisibility()"));
    }
}

} // namespace PadGlobals
