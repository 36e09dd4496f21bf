#include "platform/charts/ChartView.h"

#include <QImage>
#include <QPainter>

TChartView::TChartView(QWidget *Parent) : QWidget(Parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    FChart.Draw(painter, QRectF(rect()));
}

QImage TChartView::Grab()
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    FChart.Draw(painter, QRectF(QPointF(0, 0), QSizeF(size())));
    return image;
}
