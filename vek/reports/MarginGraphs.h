#pragma once
// What the gross margin and the costs-and-income comparison graphs read: the season's paddock-season or
// cropped-area records in their order, each bar's value and label, and the costs graph's titles, which name the
// harvest unit when every area shares it.

#include <QString>

class TDataSet;

namespace MarginGraphs {

// The season's paddock-season records (ByPaddock) or cropped areas, by farm, paddock, season (and crop code).
QString GrossMarginSQL(bool ByPaddock, const QString &Season);
// The season's cropped areas for the costs graph.
QString CropCostsSQL(const QString &Season);

// "paddock:crop/variety", each word capitalised.
QString CropAreaLabel(TDataSet &Row);
// Paddock mode: the net per arable area; crop mode: (income + other income - costs) / area, 0 when either is 0.
double GrossMargin(TDataSet &Row, bool ByPaddock);

// One cropped area's bars: net income and costs per harvest unit, yield per area (0 where a term is 0).
struct TCostBars {
    double NetPerUnit = 0, CostsPerUnit = 0, YieldPerArea = 0;
};
TCostBars CropCosts(TDataSet &Row);

// The three series' titles and the axis titles; Common: every area has HarvestUnit and UnitPer. Axis titles are
// empty when they stay as they are.
struct TCostTitles {
    QString Net, Costs, Yield, LeftAxis, RightAxis;
};
TCostTitles CostTitles(bool Common, const QString &HarvestUnit, const QString &UnitPer, const QString &Currency);

} // namespace MarginGraphs
