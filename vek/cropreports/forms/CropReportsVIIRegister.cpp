// The cotton ginning reports' screens.

#include "vek/cropreports/forms/CottonReportForms.h"
#include "vek/cropreports/forms/CropReportsForms.h"

namespace CropReportsForms {

void RegisterOperationsAndDeliveryReports(const TScreenRegistrar &Register)
{
    // "Cotton &Ginning Reports..." and the cotton results' Reports button.
    Register(QStringLiteral("ShowCottonReports"), [](const QVariantList &) {
        CottonReportForms::ShowCottonReports();
        return QVariant();
    });
}

} // namespace CropReportsForms
