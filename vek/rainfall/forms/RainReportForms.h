#pragma once
// The rainfall listings on the program's listing base: so far the weekly totals of a station over a span of dates.

#include "vek/reports/forms/StdListReport.h"

class TrptRainWeekTots : public T_StdListingForm {
public:
    TrptRainWeekTots();
    QString ClassName() const override { return QStringLiteral("TrptRainWeekTots"); }
    void FormCreate() override;
    // Previews the weeks in dailyrain.
    void Run();
};

namespace RainReportForms {

// The message of the daily and weekly reports when no daily rainfall is recorded.
inline const char *const NoDailyRainfall = "No rainfall data was found in your daily rainfall records.\n\nPlease select a "
                                           "rainfall station which has daily rainfall information.";
// Asks the station (Station preselected) and the dates, fills dailyrain and previews the weekly totals; the year
// is not used.
void PreviewWeeklyTotalsReport(const QString &Station, const QString &Year);

} // namespace RainReportForms
