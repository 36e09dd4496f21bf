// The paddock statistics, status and pasture monitoring reports' screens.

#include "vek/cropreports/forms/CropReportsForms.h"
#include "vek/cropreports/forms/PaddockStatsReports.h"
#include "vek/cropreports/forms/PastureMonitoringForms.h"

namespace CropReportsForms {

void RegisterPaddockStatusReports(const TScreenRegistrar &Register)
{
    // "Paddock Status Reports...": last soil test, pasture wedge, out of crop, paddock status.
    Register(QStringLiteral("ShowPaddockStatusReports"), [](const QVariantList &) {
        PaddockStatsReports::ShowPaddockStatusReportsSelection();
        return QVariant();
    });
    // "P&addock Statistics Reports...": areas, soils, locations, water, values and the row layouts.
    Register(QStringLiteral("ShowPaddockStatisticsReports"), [](const QVariantList &) {
        PaddockStatsReports::ShowPaddockStatisticsReportsSelection();
        return QVariant();
    });
    // "&Pasture Monitoring Reports...": composition, feed on offer, growth rate, growth and carrying capacity.
    Register(QStringLiteral("ShowPastureMonitoringReports"), [](const QVariantList &) {
        PastureMonitoringForms::ShowPastureMonitoringReportsSelection();
        return QVariant();
    });
}

} // namespace CropReportsForms
