#include "vek/cropreports/forms/CropReportsForms.h"

#include "vek/cropreports/forms/OpsFinancialSummary.h"
#include "vek/cropreports/forms/WithholdingForms.h"
#include "vek/reports/CropReportHooks.h"

namespace CropReportsForms {

void Register(const TScreenRegistrar &Register)
{
    // The paddock gross margin selector's fourth entry.
    Registry::Entry<CropReportHooks::THooks>().ShowOpsAndFinancialSummaryReport = ShowOpsAndFinancialSummaryReport;
    // The quality-assurance menu's withholding periods of treatments, feeds and sprays.
    Register(QStringLiteral("ShowWithholdingReports"), [](const QVariantList &) {
        WithholdingForms::ShowWithholdingPeriodReports();
        return QVariant();
    });
    // The detailed chemical withholding periods ("WHP") and the re-entry intervals ("REI").
    Register(QStringLiteral("ShowChemicalIntervalReport"), [](const QVariantList &Args) {
        WithholdingForms::ShowChemicalWithholdingReports(Args.value(0).toString());
        return QVariant();
    });
    // Batch numbers of chemicals (true) or of livestock treatments (false).
    Register(QStringLiteral("ShowBatchUsageReport"), [](const QVariantList &Args) {
        WithholdingForms::ShowBatchNumberUsageReports(Args.value(0).toBool());
        return QVariant();
    });
}

} // namespace CropReportsForms
