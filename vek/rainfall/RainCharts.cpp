#include "vek/rainfall/RainCharts.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/dbUtil.h"

#include <algorithm>
#include <cmath>

namespace RainCharts {

namespace {

// Halves to even, as the frequencies are made whole.
double RoundEven(double X)
{
    return std::nearbyint(X);
}

const char *const MonthFields[] = {"JanTot", "FebTot", "MarTot", "AprTot", "MayTot", "JunTot",
                                   "JulTot", "AugTot", "SepTot", "OctTot", "NovTot", "DecTot"};

} // namespace

QList<int> FrequencyValues(int GaugeID, TFrequencySource Source, int Month, int CurrentYear)
{
    const QString field = Source == fsAnnual    ? QStringLiteral("Rain")
                          : Source == fsMonthly ? QLatin1String(MonthFields[std::clamp(Month, 1, 12) - 1])
                                                : QStringLiteral("Gsr");
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT [Year], %1 FROM MonthTot WHERE GaugeID = :ID ORDER BY [Year]").arg(field),
        {{QStringLiteral("ID"), GaugeID}});
    QList<int> values;
    for (q->First(); !q->Eof(); q->Next()) {
        bool ok = false;
        int year = q->Field(0)->AsString().trimmed().toInt(&ok);
        if (!ok)
            year = 1;
        if (year >= CurrentYear)
            break;
        values << int(RoundEven(q->Field(1)->IsNull() ? 0.0 : q->Field(1)->AsFloat()));
    }
    return values;
}

TFrequencies Frequencies(const QList<int> &Values, bool Cumulative)
{
    TFrequencies f;
    f.AxisTitle = Cumulative ? QStringLiteral("% Chance of rain less than X mm.") : QStringLiteral("Relative Chance (%)");
    int smallest = 9999, largest = 0;
    for (int v : Values) {
        smallest = std::min(smallest, v);
        largest = std::max(largest, v);
    }
    const int width = int(RoundEven((largest - smallest) / 9.0));
    const int half = int(RoundEven(width / 2.0));
    int counts[9] = {};
    for (int k = 1; k <= 9; ++k) {
        f.Labels << QString::number(smallest + (k - 1) * width + half);
        for (int v : Values)
            if (v > smallest + (k - 1) * width && v <= smallest + k * width)
                ++counts[k - 1];
    }
    const int n = int(Values.size()) - 1;
    if (n <= 0)
        return f;
    double previous = 0;
    for (int k = 0; k < 9; ++k) {
        const double share = 100.0 / n * counts[k];
        if (Cumulative) {
            previous = RoundEven(share + previous);
            f.Points << previous;
        } else {
            f.Points << share;
        }
    }
    return f;
}

QString FrequencyTitle(TFrequencySource Source, int Month, bool Cumulative, const QString &Station)
{
    const QString kind = Cumulative ? QStringLiteral("cumulative frequencies for ") : QStringLiteral("relative frequencies for ");
    switch (Source) {
    case fsMonthly:
        return SysUtils::FormatSettings().LongMonthNames[std::clamp(Month, 1, 12) - 1] + QLatin1Char(' ') + kind +
               Station;
    case fsGrowingSeason:
        return QStringLiteral("Growing season totals, ") + kind + Station;
    default:
        return QStringLiteral("Annual totals, ") + kind + Station;
    }
}

} // namespace RainCharts
