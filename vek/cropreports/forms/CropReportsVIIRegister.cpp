// The cotton ginning reports' screens.

#include "vek/cropreports/forms/CottonReportForms.h"
#include "vek/cropreports/forms/CropReportsForms.h"
#include "vek/cropreports/forms/HarvestReportForms.h"
#include "vek/cropreports/forms/StaffReportForms.h"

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
}

} // namespace CropReportsForms
