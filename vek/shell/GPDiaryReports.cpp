/*
 * Draws the diary's numeric readings as a line chart and prints one month's calendar as a picture.
 * BuildNumericGraph empties the chart it is handed, takes one series per data type from
 * NumericGraphData and fits both axes to what those series contain, so it can be called again on
 * the same chart. PrintMonthCalendar runs TPrintCalForm modally, and that dialog restyles its own
 * window for paper just before printing it.
 */
#include "vek/shell/GPDiaryReports.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/GlobalSystem.h"
#include "vek/db/widgets/FormLayout.h"
#include "vek/db/dbUtil.h"
#include "vek/base/widgets/KeyForms.h"

#include <QCalendarWidget>
#include <QCategoryAxis>
#include <QChart>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QPushButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>

namespace GPDiaryReports {

// Runs one query per type with both end days included. The type travels as a bound parameter, so a
// name holding a quote mark cannot break the statement.
QList<TNumericSeries> NumericGraphData(const QStringList &Types, TDateTime FromDate, TDateTime ToDate)
{
    QList<TNumericSeries> result;
    for (const QString &type : Types) {
        TNumericSeries series;
        series.Type = type;
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("select ClientID, DataValue, TheDate from NumericData where TheDate >= ") +
                dbUtil::DateToSQL(FromDate) + QStringLiteral(" and TheDate <= ") + dbUtil::DateToSQL(ToDate) +
                QStringLiteral(" and DataType = :Type Order by TheDate"),
            {{QStringLiteral("Type"), type}});
        for (q->First(); !q->Eof(); q->Next()) {
            // Values and Labels grow together: entry i of one belongs to entry i of the other,
            // which BuildNumericGraph relies on.
            series.Values << q->FieldByName(QStringLiteral("DataValue"))->AsFloat();
            series.Labels << SysUtils::DateToStr(q->FieldByName(QStringLiteral("TheDate"))->AsDateTime());
        }
        // A type without readings gives no series, which also keeps the average below from
        // dividing by zero.
        if (series.Values.isEmpty())
            continue;
        // Readings of 3 and 4 average 3.5 and the title ends in 4; readings of 2 and 3 average 2.5
        // and it ends in 2.
        double sum = 0;
        for (double v : series.Values)
            sum += v;
        // std::nearbyint rounds halves to even under the default rounding mode.
        series.Title = type + QStringLiteral(" Average ") +
                       QString::number(qint64(std::nearbyint(sum / series.Values.size())));
        result << series;
    }
    return result;
}

void BuildNumericGraph(QChart *Chart, const QStringList &Types, TDateTime FromDate, TDateTime ToDate)
{
    Chart->removeAllSeries();
    for (QAbstractAxis *axis : Chart->axes())
        Chart->removeAxis(axis);
    auto *axisX = new QCategoryAxis;
    axisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    int longest = 0;
    for (const TNumericSeries &data : NumericGraphData(Types, FromDate, ToDate)) {
        auto *series = new QLineSeries;
        series->setName(data.Title);
        // Evenly spaced whatever the gaps between the dates.
        for (int i = 0; i < data.Values.size(); ++i)
            series->append(i, data.Values[i]);
        Chart->addSeries(series);
        // The date labels come from the longest series, or from the earlier one on a tie, and
        // replace those of a shorter series handled before.
        if (data.Values.size() > longest) {
            longest = int(data.Values.size());
            for (const QString &label : axisX->categoriesLabels())
                axisX->remove(label);
            // A category axis refuses a label it already has, so two readings on one date would
            // lose a label. Label i gets i zero-width spaces, which keeps it unique and looks the
            // same.
            for (int i = 0; i < data.Labels.size(); ++i)
                axisX->append(data.Labels[i] + QString(i, QChar(0x200B)), i);
        }
    }
    // Half a step of room either side, so the first and last dates are labelled and single points are seen.
    axisX->setStartValue(-0.5);
    // A longest series of five points gives -0.5 to 4.5; no data at all gives -0.5 to 0.5.
    axisX->setRange(-0.5, std::max(0, longest - 1) + 0.5);
    auto *axisY = new QValueAxis;
    double low = 0, high = 0;
    bool first = true;
    for (QAbstractSeries *series : Chart->series())
        for (const QPointF &p : static_cast<QLineSeries *>(series)->points()) {
            low = first ? p.y() : std::min(low, p.y());
            high = first ? p.y() : std::max(high, p.y());
            first = false;
        }
    // Values from 10 to 30 give an axis from 9 to 31. Equal values would leave no height, so 7
    // alone gives 6 to 8.
    const double margin = high > low ? (high - low) * 0.05 : 1;
    axisY->setRange(low - margin, high + margin);
    Chart->addAxis(axisX, Qt::AlignBottom);
    Chart->addAxis(axisY, Qt::AlignLeft);
    // Attaching works only once series and axis are both in the chart, hence this second pass.
    for (QAbstractSeries *series : Chart->series()) {
        series->attachAxis(axisX);
        series->attachAxis(axisY);
        static_cast<QLineSeries *>(series)->setPointsVisible(true);
    }
    Chart->legend()->setVisible(true);
    Chart->setTitle(QStringLiteral("Data between %1 and %2")
                        .arg(SysUtils::DateToStr(FromDate), SysUtils::DateToStr(ToDate)));
}

void PrintMonthCalendar(int Day, int Month, int Year)
{
    TPrintCalForm form(Day, Month, Year);
    KeyForms::ShowModal(&form);
}

} // namespace GPDiaryReports

// Month must be 1 to 12, as it indexes the month names.
TPrintCalForm::TPrintCalForm(int Day, int Month, int Year, QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("PrintCalForm"));
    setWindowTitle(QStringLiteral("Printing Monthly Calendar"));
    auto *layout = new QVBoxLayout(this);
    FHeading = new QLabel(QStringLiteral(" ") + SysUtils::FormatSettings().LongMonthNames[Month - 1] +
                              QStringLiteral(" : ") + QString::number(Year),
                          this);
    FHeading->setAutoFillBackground(true);
    FHeading->setStyleSheet(QStringLiteral("color: white; background: #2a4d7a;"));
    layout->addWidget(FHeading);
    FCalendar = new QCalendarWidget(this);
    FCalendar->setFirstDayOfWeek(Qt::Sunday);
    FCalendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    FCalendar->setNavigationBarVisible(false);
    const QDate first(Year, Month, 1);
    // Day is brought into the month: 31 in April selects the 30th, and 0 selects the 1st.
    FCalendar->setSelectedDate(QDate(Year, Month, qBound(1, Day, first.daysInMonth())));
    FCalendar->setCurrentPage(Year, Month);
    layout->addWidget(FCalendar);
    auto *buttons = new QHBoxLayout;
    FPrint = new QPushButton(QStringLiteral("&Print"), this);
    FClose = new QPushButton(QStringLiteral("&Close"), this);
    buttons->addStretch();
    buttons->addWidget(FPrint);
    buttons->addWidget(FClose);
    layout->addLayout(buttons);
    connect(FPrint, &QPushButton::clicked, this, [this] {
        PrintClick();
        accept();
    });
    connect(FClose, &QPushButton::clicked, this, &QDialog::reject);
}

// The changes made here are not undone, so the Print button closes the dialog straight afterwards.
// The buttons are hidden to keep them out of the picture.
void TPrintCalForm::PrintClick()
{
    FPrint->hide();
    FClose->hide();
    FHeading->setStyleSheet(QStringLiteral("color: black; background: white;"));
    resize(width() * 2, height() * 2);
    QFont font = FCalendar->font();
    font.setPointSize(30);
    FCalendar->setFont(font);
    Global::PrintFormImage(this, QCoreApplication::applicationName() + QStringLiteral(" - Calender Report"), true);
}
