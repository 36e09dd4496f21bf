#pragma once
// The water use efficiency options window (report mode from the main menu, graph mode from the graph chooser)
// and the listing that ranks the chosen crops' cropped areas by efficiency, percentage of potential yield or
// money per area per mm of water.

#include "vek/reports/forms/GraphForm.h"
#include "vek/reports/forms/SelectReport.h"
#include "vek/reports/forms/StdListReport.h"

class QCheckBox;

class TREP_WUEvsYieldForm : public T_ReportSelector {
    Q_OBJECT
public:
    explicit TREP_WUEvsYieldForm(bool GraphMode, QWidget *Parent = nullptr);
    ~TREP_WUEvsYieldForm() override;

    QCheckBox *Irrigation = nullptr, *Rain = nullptr, *SoilMoisture = nullptr, *Irrigation2 = nullptr;
    bool GraphMode;

    void FormCreate() override;
    void FormShow() override;
    void cbReportListChange() override;
    void btDoItClick() override;
    void ArrangeSelectionControls() override;
    // The boxes as the settings store holds them, and back.
    void ReadSettings();
    void WriteSettings();
};

class TWueVSYieldRepForm : public T_StdListingForm {
public:
    TWueVSYieldRepForm();
    QString ClassName() const override { return QStringLiteral("TWueVSYieldRepForm"); }
};

// Efficiency, yield and potential yield per area of the chosen crops over the seasons.
class TWUEvsYield : public TGraphForm {
    Q_OBJECT
public:
    explicit TWUEvsYield(QWidget *Parent = nullptr);
    TLineSeries *Series1, *Series2, *Series3;
    void FillSeries(bool IncludeIrrigation);
};

namespace WUEReport {

void ShowWUEvsYieldReportOptions();
// Ranking 0 efficiency, 1 percentage of potential yield, 2 money per area per mm.
void ShowWUEvsYieldReport(bool IncludeIrrigation, bool IncludeRain, bool IncludeSoilMoisture, int Ranking);
void ShowWUEvsYieldGraphOptions();
void ShowWUEvsYieldGraph(bool IncludeIrrigation);
void RegisterGraphs();
// The money per area per mm label ("$ / ha / mm").
QString MoneyPerAreaPerRain();

} // namespace WUEReport
