// The chart printable: a Qt Charts chart that the report fills when its band prints (in the band's BeforePrint),
// recorded as vectors into a picture item of the page, which every painter replays.
#pragma once

#include "platform/report/QuickRpt.h"

#include <memory>

class QChart;

class TQRChart : public TQRPrintable {
public:
    explicit TQRChart(TQRCustomBand *parent, const QString &name = QString());
    ~TQRChart() override;
    // The chart, owned by the printable; animations are off so that each print is complete at once.
    QChart *Chart() const { return FChart.get(); }

protected:
    double Layout(TQuickRep &report, TQRBandLayout &out) override;

private:
    std::unique_ptr<QChart> FChart;
};
