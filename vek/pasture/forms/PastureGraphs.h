#pragma once
// The paddock and livestock graphs of the graph chooser beside the growth rate graph: cumulative growth with feed
// on offer, a paddock's twelve months of grazing, the paddocks' grazing compared, the feed wedge, the age-sex numbers
// of a category and the wool history. Each window lives for one modal showing and redraws from the data on every
// change; nothing is kept between showings.

#include "vek/pasture/PastureGraphsData.h"
#include "vek/reports/forms/GraphForm.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TAreaList;
class TBarSeries;
class TLineSeries;

// The base of the windows here: handlers run through the error trap and not while the window fills its controls.
class TPastureGraphForm : public TGraphForm {
    Q_OBJECT
public:
    explicit TPastureGraphForm(QWidget *Parent = nullptr);

protected:
    bool Detached = false;
    // A handler for a signal: skipped while detached, errors to the trap.
    std::function<void()> Guarded(std::function<void()> Handler);
    // The controls' row above the chart.
    QWidget *Controls = nullptr;
};

// "Cummulative PGR Graph": total dry matter grown and the feed on offer of one paddock over a period.
class TCummPGRGraph : public TPastureGraphForm {
    Q_OBJECT
public:
    explicit TCummPGRGraph(QWidget *Parent = nullptr);

    QComboBox *cbYearStyle, *cboYear, *Paddocks, *cboBudget;
    QPushButton *btnDateSpan;
    QCheckBox *cboFOO, *cboLimit, *cboDisplayLb, *chkHideZero;
    QRadioButton *rdbFoo, *rdbBudget;
    TBarSeries *Series1, *Series7;
    TLineSeries *Series2, *Series3, *Series4, *Series5, *Series6;

    TDateTime StartDate = 0, EndDate = 0;
    int PdkID = -999;
    bool SeasonRemoved = false;

    void Setup();
    void cboYearChange();
    void btnDateSpanClick();
    void FillPaddocks();
    void RefreshGraph();
};

// "Paddock Grazing Days Histories": one paddock's twelve months of grazing with its rainfall.
class TLSGraph1Form : public TPastureGraphForm {
    Q_OBJECT
public:
    explicit TLSGraph1Form(QWidget *Parent = nullptr);
    ~TLSGraph1Form() override;

    QComboBox *months, *years, *pdks;
    QCheckBox *CheckBox1, *CheckBox2, *PerKm1;
    TBarSeries *Series1;
    TLineSeries *Series2;
    bool Initialising = true;

    void Setup();
    void pdksChange();
    void RefreshGraph();
};

// "Paddock Comparison Graph": the paddocks' twelve-month totals of grazing side by side.
class TlsGraphForm2 : public TPastureGraphForm {
    Q_OBJECT
public:
    explicit TlsGraphForm2(QWidget *Parent = nullptr);
    ~TlsGraphForm2() override;

    QComboBox *months, *years;
    QCheckBox *CheckBox1, *CheckBox2, *PerKm1;
    QPushButton *PdksList;
    TBarSeries *Series1;
    std::unique_ptr<TAreaList> SelectedPdks;
    std::vector<PastureGraphs::TPaddockKey> Keys;

    void Setup();
    void pdksChange();
    void PdksListClick();
    void RefreshGraph();
};

// The feed wedge: a farm's paddocks by their recent pasture cover, highest first.
class TlsFeedWedge : public TPastureGraphForm {
    Q_OBJECT
public:
    explicit TlsFeedWedge(QWidget *Parent = nullptr);

    QComboBox *cbxFarm;
    QDateEdit *edtEndDate;
    QSpinBox *edtDaysPrior;
    QCheckBox *chkShowPaddockAreas, *cbExcludeCrops;
    TBarSeries *Series1;
    QStringList Labels;
    bool Initialising = true;

    void Setup();
    void RefreshGraph();
};

// "Age Sex Numbers Graph": a category's current head by year born, stacked by sex.
class TAgeSex : public TPastureGraphForm {
    Q_OBJECT
public:
    explicit TAgeSex(QWidget *Parent = nullptr);

    QComboBox *cats;
    TBarSeries *Series[4];

    void Setup();
    void RefreshGraph();
};

// "Wool Graphs": micron, yield, wool per head and returns for each shearing year.
class TWoolGraphs : public TPastureGraphForm {
    Q_OBJECT
public:
    explicit TWoolGraphs(QWidget *Parent = nullptr);

    QCheckBox *Micron, *Yield, *AGFW, *ReturnPerHead, *ReturnPerKilogram, *Labels;
    QRadioButton *XYears, *XShearings;
    TLineSeries *Series[5];

    void Setup();
    void RefreshGraph();
};

namespace PastureGraphWindows {

void ShowCummPGRGraph();
void ShowAnnualPdkGrazingGraph();
void ShowComparePdkGrazingGraph();
void ShowFeedWedgeGraph();
void ShowAgeSexGraph();
void ShowWoolGraphs();
// Puts the six windows into the graph chooser's creators.
void RegisterGraphs();

} // namespace PastureGraphWindows
