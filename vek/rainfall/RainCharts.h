#pragma once
// What the rainfall charts draw, from the station's monthly totals: the frequencies of its past years' rainfall
// in nine classes, relative or cumulative.

#include <QList>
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

} // namespace RainCharts
