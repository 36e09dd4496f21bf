#pragma once
// The crop, chemical and quality-assurance reports' screens, registered by name for the menus that open them.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace CropReportsForms {

using TScreenRegistrar =
    std::function<void(const QString &Creator, std::function<QVariant(const QVariantList &Args)> Screen)>;
// Connects "ShowWithholdingReports", "ShowChemicalIntervalReport" (mode "WHP" or "REI") and
// "ShowBatchUsageReport" (true for chemicals, false for livestock), "ShowAnnualPaddockSummaryReports" (budget,
// paddock, season, crop report), "ShowBudgetSummaryTimingsReport" (budget), "ShowProductsConsumedReport" (budget,
// kind, budget name); fills the crop report hooks' paddock summary and products consumed.
void Register(const TScreenRegistrar &Register);
// "ShowCropGrossMarginReports", "ShowCropYieldReports", "ShowSundryReports" (by crops),
// "ShowHerbicideResistanceReports" (mode) and the crop monitoring reports.
void RegisterIncomeAndMonitoringReports(const TScreenRegistrar &Register);
// "ShowCottonReports".
void RegisterOperationsAndDeliveryReports(const TScreenRegistrar &Register);
// "ShowPaddockStatusReports", "ShowPaddockStatisticsReports" and "ShowPastureMonitoringReports".
void RegisterPaddockStatusReports(const TScreenRegistrar &Register);

} // namespace CropReportsForms
