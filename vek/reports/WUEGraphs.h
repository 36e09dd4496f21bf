#pragma once
// Water use efficiency of cropped areas: the measurement constants of the unit system, the yield in mass units,
// the potential yield of a row, and the comparison graph's query and values for one season (net money per area per
// mm, percentage of potential yield, efficiency, or the water available).

#include <QString>

class TDataSet;

namespace WUEGraphs {

struct TMeasures {
    int MassUnit = 2, BaleUnit = 9;
    double CottonFactor = 0.01;
    double BaleRatio = 0;
};
TMeasures Measures(bool Metric);

// The total yield in the mass unit when the harvest unit is compatible with it, else 0.
double YieldInMass(int HarvestUnit, double TotYield, const TMeasures &M);
// PotentialYieldGS x water, for cotton x the cotton factor x the bale ratio.
double PotentialYield(double PotentialYieldGS, double Water, bool Cotton, const TMeasures &M);

// The season's cropped areas with an actual harvest.
QString ComparisonSQL(const QString &Season);
// The window caption and left axis title of a comparison mode (1 to 4).
QString ComparisonCaption(int Mode);
QString ComparisonAxisTitle(int Mode);

// The water of the current row (its season's rain and soil moisture, with the applied irrigation when asked) and
// the bar value of the mode.
double RowWater(TDataSet &Row, bool WithIrrigation);
double ComparisonValue(TDataSet &Row, int Mode, bool WithIrrigation, const TMeasures &M);

} // namespace WUEGraphs
