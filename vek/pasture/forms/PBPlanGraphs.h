#pragma once
// The planner's two graphs of the open plan, read from its model: "Feed Supply vs Demand" (per period the daily
// supply as stacked growth, fertiliser, feed and carried-over residual against the demand line, with the average
// utilisation in the legend) and "Budgeted Feed on Offer" (the pasture cover against the plan's residual cover).
// Both choose one paddock or all, and for all the total or only the allocated demand.

#include "vek/pasture/PBClasses.h"
#include "vek/reports/forms/GraphForm.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;
class TBarSeries;
class TLineSeries;

// What both graphs share: the model, the paddock choice and the demand choice.
class TfmPBPlanGraph : public TGraphForm {
    Q_OBJECT
public:
    TfmPBPlanGraph(PB_Classes::TMasterObj *Master, QWidget *Parent = nullptr);

    PB_Classes::TMasterObj *Master;
    QComboBox *cbxPaddock;
    QGroupBox *rgDemand;
    QRadioButton *rbTotalDemand, *rbAllocatedDemand;

    // The chosen paddock; nullptr for all (or one no longer in the model).
    PB_Classes::TPaddockObj *ChosenPaddock() const;
    bool AllocatedOnly() const;
    // Title lines: the graph's name, the plan's name, the paddock text.
    void SetTitles(const QString &Name);
    virtual void RefreshGraph() = 0;
};

class TfmSupplyDemandGraph : public TfmPBPlanGraph {
    Q_OBJECT
public:
    TfmSupplyDemandGraph(PB_Classes::TMasterObj *Master, QWidget *Parent = nullptr);
    TBarSeries *Series1, *Series3, *Series4, *Series5, *Series6;
    TLineSeries *Series2;
    QCheckBox *cbUtilisation;
    void RefreshGraph() override;
    // "%Utilisation (Average = 37.5%)" from the totals; 100 % unless the supply exceeds the demand.
    static QString UtilisationTitle(double TotalDemand, double TotalSupply);
};

class TfmPastureCoverGraph : public TfmPBPlanGraph {
    Q_OBJECT
public:
    TfmPastureCoverGraph(PB_Classes::TMasterObj *Master, QWidget *Parent = nullptr);
    ~TfmPastureCoverGraph() override;
    TLineSeries *Series1, *Series2;
    QCheckBox *chkMarks;
    void RefreshGraph() override;
};

namespace PB_PlanGraphs {

void ShowSupplyDemandGraph(PB_Classes::TMasterObj *Master);
void ShowPastureCoverGraph(PB_Classes::TMasterObj *Master);

} // namespace PB_PlanGraphs
