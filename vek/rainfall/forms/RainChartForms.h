#pragma once
// The rainfall charts on the program's graph window: the frequencies of a station's past years' rainfall,
// relative or cumulative; the annual totals of a span of years; one month's totals over a span of years; a
// station-year's months as bars or running sums against the long-term averages or another year; the monthly
// pattern over five years; the growing season's deciles against a year; the daily environmental data over a number
// of months.

#include "vek/reports/forms/GraphForm.h"

class QComboBox;
class QSpinBox;
class QCheckBox;
class TAreaSeries;
class TBarSeries;
class TLineSeries;
class TChartSeries;

class TRain_Frequencies : public TGraphForm {
    Q_OBJECT
public:
    explicit TRain_Frequencies(bool Cumulative, QWidget *Parent = nullptr);

    QComboBox *StrChosenGauge, *DataSource, *Months;
    TBarSeries *Series1;

    // Draws the chart for the selections.
    void fillseries1();
    bool Cumulative() const { return FCumulative; }

private:
    bool FCumulative;
    bool FFilling = true;
};

// A station and a span of its years; the charts over years draw from them.
class TRainYearsChart : public TGraphForm {
    Q_OBJECT
public:
    explicit TRainYearsChart(bool WithMonth, QWidget *Parent = nullptr);

    QComboBox *StrChosenGauge, *Months = nullptr, *YearStart, *YearEnd;
    int GaugeID() const;
    virtual void Draw() = 0;

protected:
    // Fills the years of the chosen station, the first as start and the last as end.
    void StationChanged();
    // Connects the selectors once the subclass is built, then draws.
    void Start();
    bool FFilling = true;
};

class TAnnualTots : public TRainYearsChart {
    Q_OBJECT
public:
    explicit TAnnualTots(QWidget *Parent = nullptr);
    TBarSeries *Series1, *Series2;
    TLineSeries *Series3;
    void Draw() override;
};

class TAnnualMTots : public TRainYearsChart {
    Q_OBJECT
public:
    explicit TAnnualMTots(QWidget *Parent = nullptr);
    TBarSeries *Series1;
    void Draw() override;
};

// The monthly totals as bars ("Monthly Totals Charts") or as running sums ("Cummulative Monthly Totals Graphs").
class TMonthTotalsChart : public TGraphForm {
    Q_OBJECT
public:
    explicit TMonthTotalsChart(bool Cumulative, QWidget *Parent = nullptr);

    QComboBox *StrChosenGauge, *Years, *Months, *ComparedTo;
    TChartSeries *Series1, *Series2;
    void StationChanged();
    void Draw();

private:
    bool FCumulative;
    bool FFilling = true;
};

class TRainPattern : public TGraphForm {
    Q_OBJECT
public:
    explicit TRainPattern(QWidget *Parent = nullptr);
    QComboBox *StrChosenGauge;
    QSpinBox *YearStart;
    TAreaSeries *Series1;
    TLineSeries *Series2;
    void StationChanged();
    void Draw();

private:
    bool FFilling = true;
    bool FHasYears = false;
};

class TDeciles : public TGraphForm {
    Q_OBJECT
public:
    TDeciles(int StartMonth, QWidget *Parent = nullptr);
    QComboBox *StrChosenGauge, *YearStart;
    TAreaSeries *Decile9, *Decile5, *Decile1;
    TLineSeries *Actual;
    void StationChanged();
    void Draw();

private:
    int FStartMonth;
    bool FFilling = true;
};

class TDailyWeather : public TGraphForm {
    Q_OBJECT
public:
    explicit TDailyWeather(QWidget *Parent = nullptr);
    QComboBox *StrChosenGauge, *Years, *Months;
    QSpinBox *NumberOfMonths;
    QCheckBox *Measures[7] = {};
    TLineSeries *Series[7] = {};
    void StationChanged();
    void Draw();

private:
    bool FFilling = true;
};

namespace RainChartForms {

// Opens the frequencies chart: cumulative or relative.
void ShowRainFrequencies(bool Cumulative);
void ShowAnnualTotalsChart();
void ShowDailyWeatherChart();
void ShowRainMonthPattern();
// Only the start month is used.
void ShowRainDecilesChart(int StartMonth, int StopMonth);
void ShowMonthTotalsChart();
void ShowCumulativeMonthTotalsChart();
void ShowAnnualMonthTotalsChart();
// The charts join the graph chooser under their routine names.
void RegisterGraphs();

} // namespace RainChartForms
