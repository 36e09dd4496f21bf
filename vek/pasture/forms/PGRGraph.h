#pragma once
// "Pasture Growth Rate": one paddock's recorded growth rates over a season, calendar year or date span, with its
// estimated carrying capacity, forecasts, farm average and lines to compare with (the long-term default growth,
// the paddock's other years, other paddocks). The six display choices are kept per user.

#include "vek/pasture/PGRGraphData.h"
#include "vek/reports/forms/GraphForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TCheckedComboBox;
class TLineSeries;

class TFoodOnOfferGraph : public TGraphForm {
    Q_OBJECT
public:
    explicit TFoodOnOfferGraph(QWidget *Parent = nullptr);

    QComboBox *cbYearStyle, *cboYear, *Paddocks;
    QPushButton *btnDateSpan;
    TCheckedComboBox *cboCompare;
    QCheckBox *cboShowPGR, *cboCC, *cboForeCast, *cboDisplayLb, *cboFarmAvg, *cboOmit, *cbUseAvg;
    TLineSeries *Series2, *Series3, *Series4, *CarryingCapacity;

    TDateTime StartDate = 0, EndDate = 0;
    int PdkID = -999, FarmID = 0;
    bool Initialising = true;
    bool SeasonRemoved = false;

    // Opening: the year styles, the stored options, the years, the axes; drawing is left to the caller.
    void Setup();
    void cboYearChange();
    void btnDateSpanClick();
    void PaddocksChange();
    void FillPaddocks();
    void FillCompareList(const QString &PaddockText);
    void RefreshGraph();
    void OptionClick(QCheckBox *Box);
    void cboFarmAvgClick();
    void cboDisplayLbClick();

    void RaisePGRAxisMax(bool Widen, double Value);
    void LowerPGRAxisMin(double Value);
    void SetDateAxis(bool Widen, TDateTime Start, TDateTime End);

private:
    bool FDetached = false;
    void AdjustAxis(double Value);
    void Plot(TLineSeries *Series, const std::vector<PGRGraph::TPoint> &Points, bool Adjust);
};

namespace PGRGraphs {

void ShowFoodOnOfferGraph();
void RegisterGraphs();

} // namespace PGRGraphs
