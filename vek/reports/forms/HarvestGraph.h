#pragma once
// The harvest deliveries graph: the actual harvest records of one paddock between two dates, one bar per record
// (crops harvested over long periods). The paddock list holds the paddocks harvested in the period.

#include "vek/reports/forms/GraphForm.h"

#include "platform/rtl/SysUtils.h"

class QComboBox;
class QPushButton;
class TBarSeries;

class THarvestGraph : public TGraphForm {
    Q_OBJECT
public:
    explicit THarvestGraph(QWidget *Parent = nullptr);

    QComboBox *Paddocks;
    QPushButton *Button1;
    TBarSeries *Series1;
    TDateTime FromDate = 0, ToDate = 0;
    int PdkID = -999;
    bool Filling = false;

    // The paddocks harvested in the period, the first selected and drawn.
    void FillPaddocks();
    void PaddocksChange();
    // "&Report Period...": a new period on OK, the paddocks listed again.
    void Button1Click();
};

namespace HarvestGraph {

// The paddock list's and the graph's statements for the period (and the paddock).
QString PaddocksSQL(TDateTime FromDate, TDateTime ToDate);
QString HarvestSQL(int PdkID, TDateTime FromDate, TDateTime ToDate);

// From the start of the previous calendar quarter to today.
void ShowHarvestDeliveriesGraph();
void RegisterGraphs();

} // namespace HarvestGraph
