// A chart on a window: the widget draws its chart at its own size on every paint.
#pragma once

#include "platform/charts/Chart.h"

#include <QWidget>

class TChartView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString shownText READ ShownText)
public:
    explicit TChartView(QWidget *Parent = nullptr);
    TChart &Chart() { return FChart; }
    // The chart as the window shows it now, at the widget's size.
    QImage Grab();
    // What the chart says, as a line: its title lines joined by " / ", then for each series "; " + its title + ":"
    // and its points as " label=value" in the series' value format.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    TChart FChart;
};
