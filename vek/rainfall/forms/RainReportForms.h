#pragma once
// The rainfall listings on the program's listing base: the monthly totals of a station over a span of years, the
// daily totals of a station-year (31 day lines by twelve months, with totals and the long-term comparison), and
// the weekly totals of a station over a span of dates.

#include "vek/reports/forms/StdListReport.h"

#include "platform/db/MemTable.h"

class TrptRainWeekTots : public T_StdListingForm {
public:
    TrptRainWeekTots();
    QString ClassName() const override { return QStringLiteral("TrptRainWeekTots"); }
    void FormCreate() override;
    // Previews the weeks in dailyrain.
    void Run();
};

class TMonthTotRepForm : public T_StdListingForm {
public:
    TMonthTotRepForm();
    QString ClassName() const override { return QStringLiteral("TMonthTotRepForm"); }
    // Previews the station-years of the query (values bound by name).
    void Run(const QString &SQL, const QList<std::pair<QString, QVariant>> &Values);

    TQRLabel *Averages[12] = {}, *TotalAverage = nullptr;

private:
    double FSums[12] = {};
    int FCounts[12] = {};
};

// The daily totals of one station-year: the lines come from a table of 31 day lines made before the run.
class TReportForm : public T_StdListingForm {
public:
    TReportForm();
    QString ClassName() const override { return QStringLiteral("TReportForm"); }
    // A value formatted by Format, "-" when it formats to a value equal to 0.
    static QString NoZero(const QString &Format, double Value);
    // Fills the lines and the summary from the station-year's daily rows (Days, in month order) and the station's
    // long-term averages (LongTerm, empty when none), then previews.
    void Run(TDataSet &Days, TDataSet *LongTerm);

    TMemTable Lines;
    TQRLabel *MonthTotals[12] = {}, *Wets[12] = {}, *LongTerms[12] = {}, *Percents[12] = {};
    TQRLabel *AnnualTotal = nullptr, *AnnualWets = nullptr, *AnnualLongTerm = nullptr;
};

// The daily weather rows of a station, by station-year and month, with each group's rain total and averages.
class TqrepWeather : public T_StdListingForm {
public:
    TqrepWeather();
    QString ClassName() const override { return QStringLiteral("TqrepWeather"); }
    void Run(const QString &SQL, const QString &Station, const QString &Year);

    QString Station;
    TQRLabel *MonthName = nullptr, *StationName = nullptr;
    TQRLabel *MonthAverages[6] = {}, *YearAverages[6] = {};

private:
    double FMonthSums[6] = {}, FYearSums[6] = {};
    int FMonthCounts[6] = {}, FYearCounts[6] = {};
};

namespace RainReportForms {

// The message of the daily and weekly reports when no daily rainfall is recorded.
inline const char *const NoDailyRainfall = "No rainfall data was found in your daily rainfall records.\n\nPlease select a "
                                           "rainfall station which has daily rainfall information.";
// The main window's and the rainfall screen's monthly rainfall reports: Tag 1 the monthly totals of a station over
// the years asked (Station and Year preselected); Tag 2, the growing-season rainfall, is not built yet and says so.
void ShowMonthlyRainfallReport(int Tag, const QString &Station, const QString &Year);
// Previews the weather rows of SQL (one station's rows ordered by station, year, month and date).
void PreviewWeatherDataReport(const QString &SQL, const QString &Station, const QString &Year);
// Asks the station and year (preselected when given) and previews their daily totals.
void PreviewDailyTotalsReport(const QString &Station, const QString &Year);
// Asks the station (Station preselected) and the dates, fills dailyrain and previews the weekly totals; the year
// is not used.
void PreviewWeeklyTotalsReport(const QString &Station, const QString &Year);

} // namespace RainReportForms
