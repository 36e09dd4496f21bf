#pragma once
// Points of the graph series as texts "date=value" for comparing with tables, the date in a format of the test's.

#include "platform/charts/Chart.h"
#include "platform/rtl/SysUtils.h"
#include "vek/pasture/PGRGraphData.h"

#include <QDate>
#include <QStringList>

#include <vector>

namespace GraphPoints {

inline TDateTime D(int Y, int M, int Day)
{
    return SysUtils::EncodeDate(Y, M, Day);
}

inline QString Text(double X, double Y, const QString &DateFormat)
{
    return SysUtils::DateTimeToQDate(X).toString(DateFormat) + u'=' + QString::number(Y);
}

inline QStringList Points(const std::vector<PGRGraph::TPoint> &P, const QString &DateFormat)
{
    QStringList t;
    for (const PGRGraph::TPoint &p : P)
        t << Text(p.Date, p.Value, DateFormat);
    return t;
}

inline QStringList Points(const TChartSeries &S, const QString &DateFormat)
{
    QStringList t;
    for (int i = 0; i < S.Count(); ++i)
        t << Text(S.Point(i).X, S.Point(i).Y, DateFormat);
    return t;
}

} // namespace GraphPoints
