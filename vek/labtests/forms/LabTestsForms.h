#pragma once
// The laboratory test screens' library: what it connects at start-up.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace LabTestsForms {

using TScreenRegistrar =
    std::function<void(const QString &Creator, std::function<QVariant(const QVariantList &Args)> Screen)>;
// Connects "ShowSaltTestRecords" {} and "ShowNutrientTestRecords" {} through Register.
void Register(const TScreenRegistrar &Register);
// "ShowSoilTestsReport" and "ShowCropSoilTestsReport": the test results tables by paddock and by crop {kind, SQL,
// season, from date, to date, dates mode, items, full, title}.
void RegisterTestResultsReports(const TScreenRegistrar &Register);

} // namespace LabTestsForms
