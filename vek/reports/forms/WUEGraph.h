#pragma once
// The water use efficiency comparison graph: one bar per cropped area of a season (all, or those chosen with the
// paddock selector), valued by the mode: 1 net money per area per mm, 2 percentage of potential yield, 3 efficiency,
// 4 available water.

#include "vek/reports/forms/GraphForm.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class TAreaList;
class TBarSeries;
class TDataSet;
class TovQuery;

class TWUEGraphForm : public TGraphForm {
    Q_OBJECT
public:
    explicit TWUEGraphForm(int Mode, QWidget *Parent = nullptr);
    ~TWUEGraphForm() override;

    QComboBox *YearList;
    QPushButton *PdksList;
    QCheckBox *Irrigation;
    TBarSeries *Series1;
    std::unique_ptr<TovQuery> Qry;
    std::unique_ptr<TAreaList> Areas;
    QStringList AreaKeys;
    int Mode;
    bool Filling = false;

    void YearListChange();
    void PdksListClick();
    void GrabData();
    void QryFilterRecord(TDataSet *DataSet, bool &Accept);
};

namespace WUEGraph {

void ShowWUEComparisonGraph(int Mode);
void RegisterGraphs();

} // namespace WUEGraph
