// The chart printable: a chart of the chart layer that the report fills when its band prints (in the band's
// BeforePrint), recorded as vectors into a picture item of the page, which every painter replays.
#pragma once

#include "platform/charts/Chart.h"
#include "platform/report/QuickRpt.h"

class TQRChart : public TQRPrintable {
public:
    explicit TQRChart(TQRCustomBand *parent, const QString &name = QString());
    ~TQRChart() override;
    TChart *Chart() { return &FChart; }

protected:
    double Layout(TQuickRep &report, TQRBandLayout &out) override;

private:
    TChart FChart;
};
