#pragma once
// The water use efficiency comparison graph: one bar per cropped area of a season (all, or those chosen with the
// paddock selector), valued by the mode: 1 net money per area per mm, 2 percentage of potential yield, 3 efficiency,
// 4 available water.

#include "vek/reports/forms/SeasonAreasGraph.h"

class QCheckBox;
class TBarSeries;

class TWUEGraphForm : public TSeasonAreasGraph {
    Q_OBJECT
public:
    explicit TWUEGraphForm(int Mode, QWidget *Parent = nullptr);

    QCheckBox *Irrigation;
    TBarSeries *Series1;
    int Mode;

    void GrabData() override;
};

namespace WUEGraph {

void ShowWUEComparisonGraph(int Mode);
void RegisterGraphs();

} // namespace WUEGraph
