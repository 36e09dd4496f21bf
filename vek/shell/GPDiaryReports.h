#pragma once
// Printed and graphed views of the general-purpose diary: the month calendar printed as a picture, and the line
// graph of numeric readings (one series per data type, points evenly spaced in date order).

#include "platform/rtl/SysUtils.h"

#include <QDialog>
#include <QStringList>

class QCalendarWidget;
class TChart;
class QLabel;
class QPushButton;

namespace GPDiaryReports {

struct TNumericSeries {
    QString Type;
    QList<double> Values;
    // The date of each value as short date text (the axis labels).
    QStringList Labels;
    // The type, " Average " and the average rounded half to even.
    QString Title;
};
// One series per type that has readings between the two days, in the order of Types.
QList<TNumericSeries> NumericGraphData(const QStringList &Types, TDateTime FromDate, TDateTime ToDate);
// Replaces the chart's series by those of the types; the first title line names the period.
void BuildNumericGraph(TChart *Chart, const QStringList &Types, TDateTime FromDate, TDateTime ToDate);

void PrintMonthCalendar(int Day, int Month, int Year);

} // namespace GPDiaryReports

class TPrintCalForm : public QDialog {
    Q_OBJECT
public:
    TPrintCalForm(int Day, int Month, int Year, QWidget *Parent = nullptr);

    QLabel *Heading() const { return FHeading; }
    QCalendarWidget *Calendar() const { return FCalendar; }
    QPushButton *btnPrint() const { return FPrint; }

    // Enlarges the window for paper and prints its picture, landscape.
    void PrintClick();

private:
    QLabel *FHeading;
    QCalendarWidget *FCalendar;
    QPushButton *FPrint;
    QPushButton *FClose;
};
