#include "vek/records/PadDisplay.h"

#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"

namespace PadGlobals {
namespace {
bool g_horticulture = false;
}

void SetHorticultureNames(bool On)
{
    g_horticulture = On;
}

QString GetDisplayNameForRecsID(int RecsID)
{
    switch (RecsID) {
    case 9:
        return g_horticulture ? QStringLiteral("Planting") : QStringLiteral("Seeding and Planting");
    case 19:
        return QStringLiteral("Yield Estimates");
    default:
        return QStringLiteral("Unknown Recs (%1)").arg(RecsID);
    }
}

QColor GetPABRTypeColour(int PABRType)
{
    switch (PABRType) {
    case 1:
        return QColor(0, 0, 255);
    case 2:
        return QColor(255, 0, 0);
    case 4:
        return QColor(0, 128, 0);
    default:
        return QColor(0, 0, 0);
    }
}

void SetPastureMonitoringVisibility(bool Visible)
{
    try {
        dbUtil::ExecSQL(QStringLiteral("UPDATE ACTIVITIES SET DISABLED = ") +
                        (Visible ? QStringLiteral("0") : QStringLiteral("-1")) + QStringLiteral(" WHERE ActivityID = 27"));
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PadGlobals.SetPastureMonitoringVisibility()"));
    }
}

} // namespace PadGlobals
