// The graph settings dialog and the bar pattern dialog of the graph windows; changes apply to the chart at once.
#pragma once

#include "platform/charts/Chart.h"
#include "vek/base/widgets/KeyForms.h"

class QCheckBox;
class QColorDialog;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

class TGraphStyles : public T_KeyDlgForm {
    Q_OBJECT
public:
    // View, when given, is repainted after each change.
    TGraphStyles(TChart &Chart, QWidget *View, QWidget *Parent = nullptr);
    ~TGraphStyles() override;

    QCheckBox *cbBackPanel, *cbGradient, *cbChartLabel;
    QPushButton *btBackPanelColour, *btGradientColour, *btColour, *btPattern;
    QLabel *BackSwatch, *GradientSwatch, *SeriesSwatch;
    QComboBox *cbYAxisFont, *cbXAxisFont;
    QGroupBox *gbSeries;
    QListWidget *lbSeries, *lbStyle;
    QColorDialog *ColorDialog1, *BackColorDialog, *GradientColorDialog;

    void SelectSeries(int Index);

private:
    TChart &FChart;
    QWidget *FView;
    bool FFilling = false;
    TChartSeries *Current() const;
    void Changed();
    void StyleChosen(int Row);
    void BackPanelClick();
    void GradientClick();
};

class TGraphPatterns : public T_KeyDlgForm {
    Q_OBJECT
public:
    TGraphPatterns(TBarSeries &Series, QWidget *View, QWidget *Parent = nullptr);
    ~TGraphPatterns() override;

    QLabel *Swatch;
    QPushButton *btColour;
    QRadioButton *Patterns[7];
    QColorDialog *ColorDialog1;

private:
    TBarSeries &FSeries;
    QWidget *FView;
};

// The styles in the order the lists show them.
namespace GraphStyleLists {
QStringList BarStyleNames();
QStringList LineStyleNames();
QStringList PatternNames();
TBarStyle BarStyleAt(int Row);
Qt::PenStyle PenStyleAt(int Row);
Qt::BrushStyle BrushStyleAt(int Row);
// -1 where the list has no entry for it.
int RowOfBarStyle(TBarStyle Style);
int RowOfPenStyle(Qt::PenStyle Style);
int RowOfBrushStyle(Qt::BrushStyle Style);
} // namespace GraphStyleLists
