/*
 * Holds the parts of the chart description that need no Qt Charts: adding points, totals, mark
 * texts, series lookup and the bar width at dates. The drawing code asks for mark texts and widths
 * here, so both follow the points as they stand at that moment.
 */
#include "platform/charts/Chart.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

QString Number(double v)
{
    return QString::number(v, 'g', 15);
}

// Rounded percentage of a value in its series' total, as the marks show it.
QString Percent(double value, double total)
{
    // A total of 0 gives "0 %" instead of a division by zero; 1 of 3 gives "33 %".
    return QString::number(qint64(std::llround(total ? value / total * 100 : 0))) + QStringLiteral(" %");
}

} // namespace

// ---- Series

int TChartSeries::AddY(double Y, const QString &Label, const QColor &Color)
{
    // The count before adding becomes X, so points added this way alone stand at 0, 1, 2.
    return AddXY(Count(), Y, Label, Color);
}

int TChartSeries::AddXY(double X, double Y, const QString &Label, const QColor &Color)
{
    FPoints.push_back(TChartPoint{X, Y, Label, false, Color});
    return Count() - 1;
}

int TChartSeries::AddNullXY(double X, const QString &Label)
{
    FPoints.push_back(TChartPoint{X, 0, Label, true, QColor()});
    return Count() - 1;
}

double TChartSeries::Total() const
{
    double total = 0;
    for (const TChartPoint &p : FPoints)
        if (!p.Null)
            total += p.Y;
    return total;
}

QString TChartSeries::DefaultMarkText(int Index) const
{
    const TChartPoint &p = Point(Index);
    switch (MarkStyle) {
    case msValue: return FormatValue(p.Y);
    case msLabel: return p.Label;
    case msPercent: return Percent(p.Y, Total());
    case msLabelPercent: return p.Label + QLatin1Char(' ') + Percent(p.Y, Total());
    case msLabelValue: return p.Label + QLatin1Char(' ') + FormatValue(p.Y);
    }
    return QString();
}

QString TChartSeries::FormatValue(double Value) const
{
    return ValueText ? ValueText(Value) : Number(Value);
}

QString TChartSeries::MarkText(int Index)
{
    QString text = DefaultMarkText(Index);
    if (OnGetMarkText)
        OnGetMarkText(*this, Index, text);
    return text;
}

// ---- Chart

TChart::TChart()
{
    TitleFont.setPixelSize(13);
    FAxes[apRight].Visible = false;
    FAxes[apTop].Visible = false;
}

TChart::~TChart() = default;

TChartSeries *TChart::FindSeries(const QString &Name) const
{
    for (const auto &s : FSeries)
        if (s->Name() == Name)
            return s.get();
    return nullptr;
}

double TBarSeries::HalfWidth() const
{
    // Sorted copies of the X values give the narrowest gap; equal dates are skipped, as they would
    // give a width of 0. Dates 1, 8 and 10 have gaps 7 and 2, so at 30 percent half a bar is 2 *
    // 0.3 / 2 = 0.3 days.
    std::vector<double> xs;
    for (int i = 0; i < Count(); ++i)
        xs.push_back(Point(i).X);
    std::sort(xs.begin(), xs.end());
    double gap = 7;
    bool found = false;
    for (size_t i = 1; i < xs.size(); ++i)
        if (xs[i] > xs[i - 1] && (!found || xs[i] - xs[i - 1] < gap)) {
            gap = xs[i] - xs[i - 1];
            found = true;
        }
    return gap * BarWidthPercent / 100.0 / 2;
}
