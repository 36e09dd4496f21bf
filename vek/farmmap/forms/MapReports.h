#pragma once
// The thematic map reports dialog "Reports": a value source of the map report queries (vek/db/MapSQLs.h), a year,
// and the title option. "Show" runs the source's query for the year and lists the value of each map object; with
// the farm map window open its map view shows those objects highlighted (report mode), each labelled with its
// value, zoomed to them, with the report's title when the option is ticked.

#include <QList>
#include <QString>

class QWidget;

namespace MapReports {

// One line of a report: the map object and its value with the unit.
struct TReportLine {
    int MapID = 0;
    QString Farm, Paddock;
    double Value = 0;
    QString Units;
};

// The sources the dialog offers: the query's name and the caption shown.
struct TSource {
    const char *Query;
    const char *Caption;
};
QList<TSource> Sources();

// The rows of source Query (a name of MapSQLs) whose map object is set, for Year ("" every year; a source without a
// year or date column is not filtered).
QList<TReportLine> RunSource(const QString &Query, const QString &Year);

// Shows the dialog modally.
void ShowMapReports(QWidget *Parent = nullptr);

} // namespace MapReports
