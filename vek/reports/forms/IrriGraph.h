#pragma once
// The irrigation records graph: the water applied month by month on one cropped area (Kind 1) or paddock (Kind 0)
// of a season, or a paddock's budgeted irrigation against its actual records.

#include "vek/reports/forms/GraphForm.h"

class QComboBox;
class TAreaInfo;
class TBarSeries;

class TIrriGraphsForm : public TGraphForm {
    Q_OBJECT
public:
    explicit TIrriGraphsForm(int Kind, QWidget *Parent = nullptr);
    ~TIrriGraphsForm() override;

    QComboBox *YearList, *cbAreas;
    TBarSeries *Actual, *Budget;
    int Kind;
    // Budget mode: the budget, its name and season, the paddock.
    int PABRID = 0, PdkID = 0;
    QString BudgetName, BudgetSeason;
    bool Filling = false;

    TAreaInfo *SelectedArea() const;
    void YearListChange();
    void FillSeries();
};

namespace IrriGraph {

void ShowIrrigationGraph(int Kind);
void ShowBudgetIrrigationGraph(int PABRID, int PdkID);
void RegisterGraphs();

} // namespace IrriGraph
