#pragma once
// The season comparison bar graphs of money: the gross margins of the season's paddocks or cropped areas (all, or
// those chosen with the paddock selector), and the costs and income per harvest unit against the yield per area
// of its cropped areas.

#include "vek/reports/forms/SeasonAreasGraph.h"

class TBarSeries;

class TGrossMarginGraphForm : public TSeasonAreasGraph {
    Q_OBJECT
public:
    explicit TGrossMarginGraphForm(bool ByPaddock, QWidget *Parent = nullptr);

    TBarSeries *Series1;

    void GrabData() override;
    void FillFPYSeries();
};

class TCropCostsGraphs : public TSeasonAreasGraph {
    Q_OBJECT
public:
    explicit TCropCostsGraphs(QWidget *Parent = nullptr);

    TBarSeries *Series1, *Series2, *Series3;

    void GrabData() override;
    void FillFPYSeries();
};

namespace MarginGraph {

void ShowCropGrossMarginGraph();
void ShowPaddockGrossMarginGraph();
void ShowCropCostsGraph();
void RegisterGraphs();

} // namespace MarginGraph
