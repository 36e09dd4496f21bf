#pragma once
// Water use efficiency of cropped areas: the measurement constants of the unit system, the yield in mass units,
// the potential yield of a row, and the comparison graph's query and values for one season (net money per area per
// mm, percentage of potential yield, efficiency, or the water available).

#include <QString>

#include <functional>
#include <vector>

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

// ---- The listing ranking the cropped areas (0 by efficiency, 1 by percentage of potential yield, 2 by money per
// area per mm of water).

// The title after the report's own: the water counted and the ranking.
QString ReportTitle(const QString &Title, bool Irrigation, bool Rain, bool SoilMoisture, int Ranking,
                    const QString &MoneyLabel);
// The cropped areas with an actual harvest (after 1 January 1990), one row each.
QString ReportSourceSQL();
// The work table in the ranking's order.
QString ReportSQL(int Ranking);

// One listing row of the current source row: the parts of its water that are counted; false when that water or
// the potential yield is 0 (the row is left out).
struct TReportRow {
    double Water = 0, PotentialYield = 0, YieldInKgs = 0, Net = 0, DollarsPerMM = 0, WUE = 0, PCofPY = 0;
};
bool ReportRow(TDataSet &Row, bool Irrigation, bool Rain, bool SoilMoisture, const TMeasures &M, TReportRow &Out);
// The row's crop is among the chosen ones (every row when none is chosen): the crop-variety selector's entries
// name the variety, or the crop and the variety as "crop: variety".
bool CropChosen(TDataSet &Row);
// Empties the work table and fills it from the source rows that pass Accept (the chosen crops and seasons).
void FillReportTable(TDataSet &Rows, bool Irrigation, bool Rain, bool SoilMoisture, const TMeasures &M,
                     const std::function<bool(TDataSet &)> &Accept);

// ---- The line graph over seasons.

// The harvested cropped areas of every season, oldest first.
QString SeasonsSQL();
// One season of the rows that pass Accept: efficiency (mass yield per area over water), yield in harvest units
// per area, and the area-weighted potential yield in harvest units per area when the season's harvest unit is a
// mass unit (HasPotential). A / B is 0 unless both are non-zero.
struct TSeasonPoint {
    QString Season;
    double Efficiency = 0, YieldPerArea = 0, PotentialPerArea = 0;
    bool HasPotential = false;
};
std::vector<TSeasonPoint> SeasonPoints(TDataSet &Rows, bool Irrigation, const TMeasures &M,
                                       const std::function<bool(TDataSet &)> &Accept);

} // namespace WUEGraphs
