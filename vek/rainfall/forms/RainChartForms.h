#pragma once
// The rainfall charts on the program's graph window: so far the frequencies of a station's past years' rainfall,
// relative or cumulative.

#include "vek/reports/forms/GraphForm.h"

class QComboBox;
class TBarSeries;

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

namespace RainChartForms {

// Opens the frequencies chart: cumulative or relative.
void ShowRainFrequencies(bool Cumulative);
// The charts join the graph chooser under their routine names.
void RegisterGraphs();

} // namespace RainChartForms
