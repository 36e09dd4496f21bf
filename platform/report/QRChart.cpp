/*
 * Draws a chart once into a QPicture at the band's layout stage and hands it over as a page item
 * with a frame, adding no extra height.
 */
#include "platform/report/QRChart.h"

#include <QPainter>
#include <QPicture>

TQRChart::TQRChart(TQRCustomBand *parent, const QString &name) : TQRPrintable(parent, name)
{
    SetAutoSize(false);
    SetBounds(0, 0, 300, 200);
}

TQRChart::~TQRChart() = default;

double TQRChart::Layout(TQuickRep &, TQRBandLayout &out)
{
    QPicture picture;
    {
        // The painter must end before the picture is used.
        QPainter painter(&picture);
        FChart.Draw(painter, QRectF(0, 0, Width(), Height()));
    }
    TQRPageItem it = MakeItem(ikPicture, QRectF(Left(), Top(), Width(), Height()), ItemStyle({}));
    it.SetPicture(picture);
    out.Add(std::move(it));
    AddFrame(out, QRectF(Left(), Top(), Width(), Height()));
    return 0;
}
