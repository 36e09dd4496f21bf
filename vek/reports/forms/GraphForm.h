// The base window of the program's graphs: the chart, the tool strip (print, printer settings, graph settings,
// the 3-D depth and rotation bars), the pop-up menu, printing, the credit line, the pie slices' percentages and
// the removal of terminology markers. Nothing the user changes here is kept after the window closes.
#pragma once

#include "platform/charts/ChartView.h"
#include "vek/base/widgets/KeyForms.h"

#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;
class QToolButton;

// One pie series' total, found by the series' component name.
struct TPieSeriesData {
    double Total = 0;
    QString SeriesName;
};

class TGraphForm : public T_KeyForm {
    Q_OBJECT
public:
    explicit TGraphForm(QWidget *Parent = nullptr);
    ~TGraphForm() override;

    TChartView *Chart1;
    QLabel *PercentReadOut;
    QWidget *Panel1, *Panel2, *Panel3;
    QPushButton *HelpButton, *CloseButton;
    QToolButton *btPrint, *btPrinterSettings, *btGraphSettings;
    QScrollBar *ThreeDChanger, *Rotater;
    QMenu *PopupMenu1;
    QAction *Print1, *PrintSettings1, *Graphsettings1, *AddExtraTileLine1;

    TChart &Chart() { return Chart1->Chart(); }
    bool TitlesCleaned() const { return FTitlesCleaned; }
    const std::vector<TPieSeriesData> &PieData() const { return FPieData; }

    // Handlers; descendants may override them (pie graphs turn their pie with the rotation bar).
    virtual void btPrintClick();
    virtual void btPrinterSettingsClick();
    virtual void btGraphSettingsClick();
    virtual void AddExtraTileLine1Click();
    virtual void ThreeDChangerChange();
    virtual void ThreeDChangerScroll();
    virtual void RotaterChange();
    virtual void RotaterScroll();
    virtual void Chart1AfterDraw(QPainter &Painter, const QRectF &Rect);
    virtual void Chart1BeforeDrawSeries();
    void PieMarkText(TChartSeries &Sender, int ValueIndex, QString &MarkText);
    // Takes the non-breaking spaces that terminology leaves out of the axis titles and point labels.
    void StripTermMarkers();

protected:
    void showEvent(QShowEvent *Event) override;
    bool event(QEvent *Event) override;

private:
    bool FTitlesCleaned = false;
    std::vector<TPieSeriesData> FPieData;
};

namespace GraphForms {
// The graph settings dialog on a chart; every change applies at once and Cancel keeps them.
void ShowGraphStyles(TChart &Chart, QWidget *Parent = nullptr);
// The bar pattern dialog on a bar series of the chart.
void ShowGraphPatterns(TBarSeries &Series, QWidget *Parent = nullptr);
// Prints the chart on the current printer, landscape, as a 2000 x 1414 page within margins of 3, 5, 3 and 5 per
// cent; the gradient is left on afterwards whatever happens, and a failure reaches the caller.
void PrintChart(TChart &Chart, const QString &Title);
} // namespace GraphForms
