/*
 * Registers the rainfall data and graphs, then connects each rainfall screen to the name by which
 * callers open it. A registered lambda unpacks its arguments by position from a QVariantList,
 * calls the form or report and packs the answer into a QVariant. A missing argument becomes 0,
 * blank or false, except the page number. Screens that only display answer with an invalid
 * QVariant, the pickers with a list.
 */
#include "vek/rainfall/forms/RainfallForms.h"

#include "vek/rainfall/RainfallData.h"
#include "vek/rainfall/WeatherDays.h"
#include "vek/rainfall/forms/RainChartForms.h"
#include "vek/rainfall/forms/RainPickers.h"
#include "vek/rainfall/forms/RainReportForms.h"
#include "vek/rainfall/forms/RainStationForms.h"
#include "vek/rainfall/forms/RainfallScreen.h"
#include "vek/rainfall/forms/WaterListsForm.h"

namespace RainfallForms {

void Register(const TScreenRegistrar &Register)
{
    RainfallData::Register();
    RainChartForms::RegisterGraphs();
    Register(QStringLiteral("ShowRainfallRecording"), [](const QVariantList &Args) {
        // Callers give the station and year first; the page defaults to the daily totals.
        RainfallScreen::ShowRainfallRecording(Args.size() > 2 ? Args.at(2).toInt() : 1, Args.value(0).toInt(),
                                              Args.value(1).toInt());
        return QVariant();
    });
    Register(QStringLiteral("ShowWeatherStations"), [](const QVariantList &) {
        RainStationForms::ShowWeatherStations();
        return QVariant();
    });
    Register(QStringLiteral("PickStationDates"), [](const QVariantList &Args) {
        QString station;
        // The picker changes station and dates in place, so they start from the caller's values; a
        // missing date starts at 0.
        TDateTime from = Args.value(0).toDouble(), to = Args.value(1).toDouble();
        if (!RainPickers::PickStationDates(station, from, to))
            return QVariant(QVariantList());
        // Dates go back as plain numbers, the form in which they came in.
        return QVariant(QVariantList{station, double(from), double(to)});
    });
    Register(QStringLiteral("PickStationYearRange"), [](const QVariantList &Args) {
        // The years of the daily weather rows up to the given year, that year preselected.
        const int year = Args.value(0).toInt();
        int start = WeatherDays::FirstYear(), end = year;
        QString station;
        if (!RainPickers::PickStationYears(station, start, end, true, year))
            return QVariant(QVariantList());
        return QVariant(QVariantList{station, start, end});
    });
    Register(QStringLiteral("ShowWaterSourcesAndStations"), [](const QVariantList &Args) {
        WaterListsForm::ShowWaterSourcesAndStations(Args.value(0).toInt(), Args.value(1).toBool());
        return QVariant();
    });
    // The tag comes first here, unlike the daily and weekly reports, whose lists start with the
    // station name.
    Register(QStringLiteral("ShowMonthlyTotalsChart"), [](const QVariantList &Args) {
        RainReportForms::ShowMonthlyRainfallReport(Args.value(0).toInt(), Args.value(1).toString(), Args.value(2).toString());
        return QVariant();
    });
    Register(QStringLiteral("ShowDailyTotalsChart"), [](const QVariantList &Args) {
        RainReportForms::PreviewDailyTotalsReport(Args.value(0).toString(), Args.value(1).toString());
        return QVariant();
    });
    // The list order differs from the preview's parameters: the statement is third in the list but
    // first in the call.
    Register(QStringLiteral("PreviewWeatherReport"), [](const QVariantList &Args) {
        // {station name, year, statement}
        RainReportForms::PreviewWeatherDataReport(Args.value(2).toString(), Args.value(0).toString(),
                                                  Args.value(1).toString());
        return QVariant();
    });
    Register(QStringLiteral("ShowWeeklyTotalsReport"), [](const QVariantList &Args) {
        RainReportForms::PreviewWeeklyTotalsReport(Args.value(0).toString(), Args.value(1).toString());
        return QVariant();
    });
    Register(QStringLiteral("ShowRainGaugeAddDialog"),
             [](const QVariantList &) { return QVariant(RainStationForms::EditRainGauge()); });
}

} // namespace RainfallForms
