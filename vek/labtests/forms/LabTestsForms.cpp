#include "vek/labtests/forms/LabTestsForms.h"

#include "vek/labtests/forms/TestRecordForms.h"

namespace LabTestsForms {

void Register(const TScreenRegistrar &Register)
{
    Register(QStringLiteral("ShowSaltTestRecords"), [](const QVariantList &) {
        TestRecordForms::ShowTestRecords(LabTests::TMember::Salt);
        return QVariant();
    });
    Register(QStringLiteral("ShowNutrientTestRecords"), [](const QVariantList &) {
        TestRecordForms::ShowTestRecords(LabTests::TMember::Nutrient);
        return QVariant();
    });
}

} // namespace LabTestsForms
