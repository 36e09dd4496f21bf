/*
 * Paints one chart to the screen or into an image through the same Draw call, at the widget's
 * current size, and builds its text straight from the series, with no painting needed.
 */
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
    // The widget paints opaquely: what the chart leaves uncovered (round its plot) is cleared first.
    painter.fillRect(rect(), palette().window());
    FChart.Draw(painter, QRectF(rect()));
}

QImage TChartView::Grab()
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is filled before the chart is drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    FChart.Draw(painter, QRectF(QPointF(0, 0), QSizeF(size())));
    return image;
}

QString TChartView::ShownText() const
{
    QString text = FChart.Title.join(QStringLiteral(" / "));
    for (int s = 0; s < FChart.SeriesCount(); ++s) {
        const TChartSeries &series = *FChart.Series(s);
        // A series without points still adds its title and colon.
        text += QStringLiteral("; ") + series.Title + QLatin1Char(':');
        for (int i = 0; i < series.Count(); ++i)
            text += QLatin1Char(' ') + series.Point(i).Label + QLatin1Char('=') + series.FormatValue(series.Point(i).Y);
    }
    return text;
}
