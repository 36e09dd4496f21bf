#include "platform/report/QRChart.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPainter>
#include <QPicture>

TQRChart::TQRChart(TQRCustomBand *parent, const QString &name) : TQRPrintable(parent, name), FChart(new QChart)
{
    SetAutoSize(false);
    SetBounds(0, 0, 300, 200);
    FChart->setAnimationOptions(QChart::NoAnimation);
    FChart->setBackgroundRoundness(0);
}

TQRChart::~TQRChart() = default;

double TQRChart::Layout(TQuickRep &, TQRBandLayout &out)
{
    const QRectF box(0, 0, Width(), Height());
    QGraphicsScene scene;
    scene.addItem(FChart.get());
    FChart->setGeometry(box);
    // Layout is settled by the scene's events; render needs it now.
    FChart->layout()->activate();
    QPicture picture;
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter, box, box);
    }
    scene.removeItem(FChart.get());
    TQRPageItem it = MakeItem(ikPicture, QRectF(Left(), Top(), Width(), Height()), ItemStyle({}));
    it.SetPicture(picture);
    out.Add(std::move(it));
    AddFrame(out, QRectF(Left(), Top(), Width(), Height()));
    return 0;
}
