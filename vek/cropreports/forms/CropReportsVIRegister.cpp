// The crop income and yield, sundries, herbicide group and crop monitoring reports' screens.

#include "vek/cropreports/forms/CropIncomeForms.h"
#include "vek/cropreports/forms/CropReportsForms.h"
#include "vek/cropreports/forms/CropMonitoringByAreaForms.h"
#include "vek/cropreports/forms/CropMonitoringForms.h"
#include "vek/cropreports/forms/HerbicideHitsForms.h"
#include "vek/cropreports/forms/SundryForms.h"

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
    // "Phenology Timings Report..." of a viticulture-only dataset.
    Register(QStringLiteral("ShowPhenologyReports"), [](const QVariantList &) {
        CropIncomeForms::ShowPhenologyTimingsReportSelection();
        return QVariant();
    });
    // The sundry consumables reports: by crops (true) or by paddocks (false).
    Register(QStringLiteral("ShowSundryReports"), [](const QVariantList &Args) {
        SundryForms::ShowSundryConsumablesReportsSelection(Args.value(0).toBool());
        return QVariant();
    });
    // "&Herbicide Resistance Report...": the group hits of the chosen paddocks and seasons (mode 1).
    Register(QStringLiteral("ShowHerbicideResistanceReports"), [](const QVariantList &Args) {
        HerbicideHitsForms::ShowHerbicideResistanceReportsSelection(Args.value(0, 1).toInt());
        return QVariant();
    });
    // "Crop Moni&toring Reports..." of the cropped-area reports.
    Register(QStringLiteral("ShowCropMonitoringReports"), [](const QVariantList &) {
        CropMonitoringForms::ShowCropMonitoringReportsSelection();
        return QVariant();
    });
    // The main window's "Crop Monitoring Reports..." by crop area (its argument names the multi-client menu).
    Register(QStringLiteral("ShowMultiClientCropMonitoringReports"), [](const QVariantList &) {
        CropMonitoringByAreaForms::ShowCropMonitoringReports();
        return QVariant();
    });
}

} // namespace CropReportsForms
