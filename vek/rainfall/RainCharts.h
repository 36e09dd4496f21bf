#pragma once
// What the rainfall charts draw, from the station's monthly totals: the frequencies of its past years' rainfall
// in nine classes, relative or cumulative; the annual totals of a span of years, split into the growing season and
// the rest, against the long-term average; one month's totals over a span of years.

#include <QList>

#include <utility>
#include <QString>
#include <QStringList>

namespace RainCharts {

enum TFrequencySource : int { fsAnnual = 0, fsMonthly = 1, fsGrowingSeason = 2 };

// One whole-number total per station-year before CurrentYear, in year order: the year's rain, the month's total
// (Month 1 to 12) or the growing-season rain.
QList<int> FrequencyValues(int GaugeID, TFrequencySource Source, int Month, int CurrentYear);

struct TFrequencies {
    QStringList Labels;   // the nine class labels (the middle of each class)
    QList<double> Points; // empty when fewer than two years
    QString AxisTitle;    // the left axis's title
};
// The values in nine classes (low, high] between the smallest and the largest; the points are percentages of the
// years less one, each added to the one before in cumulative mode and made whole (halves to even).
TFrequencies Frequencies(const QList<int> &Values, bool Cumulative);
// The chart's title.
QString FrequencyTitle(TFrequencySource Source, int Month, bool Cumulative, const QString &Station);

// The station's years, in order.
QStringList StationYears(int GaugeID);

struct TAnnualTotals {
    QStringList Title;    // two lines
    QStringList Labels;   // the years
    QList<double> Growing, NonGrowing, Average; // Average empty without long-term averages
    QString GrowingTitle, NonGrowingTitle, AverageTitle;
};
// The station's years from Start to End (a year that does not read as a number counts as 999), whole numbers.
TAnnualTotals AnnualTotals(int GaugeID, const QString &Station, const QString &Start, const QString &End);

struct TMonthTotals {
    QString Title, SeriesTitle;
    QStringList Labels;
    QList<double> Values;
};
// One month's totals (Month 1 to 12) of the station's years from Start to End, compared as text.
TMonthTotals AnnualMonthTotals(int GaugeID, const QString &Station, int Month, const QString &Start,
                               const QString &End);

// A station-year's months against the long-term averages, another year or nothing, from a start month for twelve
// months (into the following year when the start is not January): as bars, or as running sums.
inline const char *const CompareNothing = "< Nothing >";
inline const char *const CompareAverages = "L.T.Averages";
struct TMonthlySeries {
    QString Title, Series1Title, Series2Title;
    bool Series2Visible = true;
    QStringList Labels;
    QList<double> Values1, Values2;
};
TMonthlySeries MonthlyTotals(int GaugeID, const QString &Station, const QString &Year, int StartMonth,
                             const QString &Compare, bool Cumulative);

// Ten years of monthly totals from the start year (the next recorded year when it is missing), each month's point
// labelled "J" in January, the year's last two digits in June and "D" in December, and the long-term average of
// each month after it.
struct TPattern {
    QString Title;
    QStringList Labels;
    QList<double> Totals, Averages; // Averages empty without long-term averages
};
TPattern RainPattern(int GaugeID, const QString &Station, int StartYear);

// The station's decile periods (the summer row left out) and, when the year is recorded, its rainfall from the
// growing season's start month cumulated over the same periods, stopping at December.
struct TDecileChart {
    QString Title;
    QStringList Labels;
    QList<double> Decile9, Decile5, Decile1, Actual;
};
TDecileChart DecileChart(int GaugeID, const QString &Station, const QString &Year, int StartMonth);

// The daily environmental data of a station over a number of months from a start month: one series per ticked
// measure (Rainfall, Evaporation, MinTemp, MaxTemp, MinHumidity, MaxHumidity, MaxTempHumidity), empty values drawn
// as 0; the left axis from 0 (or lower) to 10, widened to each value + 5 above it.
inline constexpr int WeatherMeasureCount = 7;
extern const char *const WeatherMeasures[WeatherMeasureCount];
struct TDailyWeather {
    QStringList Title;
    double From = 0, To = 0;
    QList<QList<std::pair<double, double>>> Points; // per measure: (date, value)
    double AxisMinimum = 0, AxisMaximum = 10;
};
TDailyWeather DailyWeather(int GaugeID, int ClientID, const QString &Station, int Year, int StartMonth, int Months,
                           const QList<bool> &Ticked);

} // namespace RainCharts
