// A chart on a window: the widget draws its chart at its own size on every paint.
#pragma once

#include "platform/charts/Chart.h"

#include <QWidget>

class TChartView : public QWidget {
    Q_OBJECT
public:
    explicit TChartView(QWidget *Parent = nullptr);
    TChart &Chart() { return FChart; }
    // The chart as the window shows it now, at the widget's size.
    QImage Grab();

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    TChart FChart;
};
