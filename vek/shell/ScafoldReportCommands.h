#pragma once
// The commands of the "&Reports" menu. Most open the report selector of a reporting part of the program (through
// ScafoldCommands::OpenScreen); the perennial crop layouts report and the daily weather data browse and report
// build their own SQL here.

#include "platform/rtl/SysUtils.h"
#include "vek/rainfall/WeatherDays.h"

#include <QString>

namespace ScafoldReportCommands {

// A report title from a menu caption: "..." removed, "&&" read as the word "and", the other "&" removed.
QString ReportTitle(const QString &Caption);
// The perennial crop layouts query; the emitter spacing comes from the plantings for a viticulture-only dataset,
// else from the paddock rows.
QString PerennialLayoutsSQL(bool VitOnly);
// The daily weather browse and report statements and the browse title are the weather pages' own.
inline QString DailyWeatherBrowseSQL(int GaugeID, TDateTime From, TDateTime To)
{
    return WeatherDays::BrowseSQL(GaugeID, From, To);
}
inline QString DailyWeatherReportSQL(int GaugeID, TDateTime From, TDateTime To)
{
    return WeatherDays::ReportSQL(GaugeID, From, To);
}
inline QString DailyWeatherBrowseTitle(const QString &Station, TDateTime From, TDateTime To)
{
    return WeatherDays::BrowseTitle(Station, From, To);
}

void PerennialLayoutsReport();
void DailyWeatherBrowse();
void DailyWeatherReport();
void CropRotationReport();

void RegisterReportCommands();

} // namespace ScafoldReportCommands
