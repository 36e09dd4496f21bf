#pragma once
// The test results tables: a crosstab of results (soil, leaf or crop monitoring items) listed by paddock or by
// crop, one column per chosen item, in full or as group totals only.

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>

namespace TestResultsReports {

struct TTableInput {
    int Kind = 0; // the test kind of the item list (8-10 crop monitoring)
    QString SQL, Season = QStringLiteral("9999");
    TDateTime FromDate = 0, ToDate = 0;
    bool DatesMode = false;
    QStringList Items;
    bool Full = true;
    QString Title;
};

// Grouped by farm and paddock.
void ShowSoilTestsReport(const TTableInput &In);
// Grouped by crop and variety.
void ShowCropSoilTestsReport(const TTableInput &In);

} // namespace TestResultsReports
