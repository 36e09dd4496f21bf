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
// The test listings "ShowSoilTestsReport", "ShowCropSoilTestsReport", "ShowSoilTestDetails", "ShowCropSoilDetails"
// and "ShowSoilLeafCombinedReport" {kind, SQL, season, from date, to date, dates mode, items, full, title, and
// optionally management groups, zones, indicator paddocks, record table, data SQL}.
void RegisterTestResultsReports(const TScreenRegistrar &Register);

} // namespace LabTestsForms
