#pragma once
// The commands of the "&Reports" menu. Most open the report selector of a reporting part of the program (through
// ScafoldCommands::OpenScreen); the perennial crop layouts report and the daily weather data browse and report
// build their own SQL here.

#include "platform/rtl/SysUtils.h"

#include <QString>

namespace ScafoldReportCommands {

// A report title from a menu caption: "..." removed, "&&" read as the word "and", the other "&" removed.
QString ReportTitle(const QString &Caption);
// The perennial crop layouts query; the emitter spacing comes from the plantings for a viticulture-only dataset,
// else from the paddock rows.
QString PerennialLayoutsSQL(bool VitOnly);
// The daily weather rows of one station over a period (browse), and over a year in report order.
QString DailyWeatherBrowseSQL(int GaugeID, TDateTime From, TDateTime To);
QString DailyWeatherReportSQL(int GaugeID, TDateTime From, TDateTime To);
// "Daily Weather Data for <station> for the Period <from> to <to>", dates in the short date format.
QString DailyWeatherBrowseTitle(const QString &Station, TDateTime From, TDateTime To);

void PerennialLayoutsReport();
void DailyWeatherBrowse();
void DailyWeatherReport();
void CropRotationReport();

void RegisterReportCommands();

} // namespace ScafoldReportCommands
