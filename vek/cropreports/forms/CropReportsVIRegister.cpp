// The crop income and yield, sundries, herbicide group and crop monitoring reports' screens.

#include "vek/cropreports/forms/CropIncomeForms.h"
#include "vek/cropreports/forms/CropReportsForms.h"

namespace CropReportsForms {

void RegisterIncomeAndMonitoringReports(const TScreenRegistrar &Register)
{
    // "&Crop Gross Margin Reports...": income and expenses of crops.
    Register(QStringLiteral("ShowCropGrossMarginReports"), [](const QVariantList &) {
        CropIncomeForms::ShowCropGrossMarginReportsSelection();
        return QVariant();
    });
    // "Crop &Yields and Areas Planted Reports...".
    Register(QStringLiteral("ShowCropYieldReports"), [](const QVariantList &) {
        CropIncomeForms::ShowCropYieldsAreasReportsSelection();
        return QVariant();
    });
}

} // namespace CropReportsForms
