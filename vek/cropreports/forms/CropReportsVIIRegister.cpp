// The cotton ginning reports' screens.

#include "vek/cropreports/forms/CottonReportForms.h"
#include "vek/cropreports/forms/CropReportsForms.h"
#include "vek/cropreports/forms/HarvestReportForms.h"
#include "vek/cropreports/forms/StaffReportForms.h"
#include "vek/cropreports/forms/MachineryReportForms.h"
#include "vek/cropreports/forms/ManualTasksReportForms.h"

namespace CropReportsForms {

void RegisterOperationsAndDeliveryReports(const TScreenRegistrar &Register)
{
    // "Cotton &Ginning Reports..." and the cotton results' Reports button.
    Register(QStringLiteral("ShowCottonReports"), [](const QVariantList &) {
        CottonReportForms::ShowCottonReports();
        return QVariant();
    });
    // "Harvest Summaries..." (HarvRep1).
    Register(QStringLiteral("ShowHarvestReports"), [](const QVariantList &) {
        HarvestReportForms::ShowHarvestReports();
        return QVariant();
    });
    // "Staff && Contractor Reports..." (StaffRep).
    Register(QStringLiteral("ShowStaffReports"), [](const QVariantList &) {
        StaffReportForms::ShowStaffContractorReports();
        return QVariant();
    });
    // "Machinery Operations Reports..." of the cropped-area reports {true} and of the paddock reports {false}.
    Register(QStringLiteral("ShowMachineryReports"), [](const QVariantList &Args) {
        MachineryReportForms::ShowWorkMethodReports(Args.value(0).toBool());
        return QVariant();
    });
    // The manual task reports of the cropped-area reports {true} and of the paddock reports {false}.
    Register(QStringLiteral("ShowManualTasksReports"), [](const QVariantList &Args) {
        ManualTasksReportForms::ShowManualTaskReports(Args.value(0).toBool());
        return QVariant();
    });
}

} // namespace CropReportsForms
