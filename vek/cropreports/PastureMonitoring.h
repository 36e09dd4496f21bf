#pragma once
// The pasture monitoring reports' data: the entries and stories, the monitoring and growth queries, and the
// carrying capacity of a growth rate over the monthly stock intake.

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>

namespace PastureMonitoring {

enum TEntry { peComposition, peFeedOnOffer, peGrowthRate, peGrowthCapacity };

// The four entries; country 1 calls feed on offer pasture cover.
QStringList Entries(bool Country1);
QString Story(TEntry Entry, const QString &PaddockWord);
// The caption of a listing of kind 0-2; kinds 1 and 2 say what they are listed by.
QString Caption(TEntry Kind, bool ByManagementGroup, const QString &PaddockWord);

struct TMonitoringInput {
    TEntry Entry = peComposition;
    bool DatesMode = false, ByManagementGroup = false;
    TDateTime FromDate = 0, ToDate = 0;
};
// The pasture records of entries 1-3: the entry's condition, the dates in dates mode, the order.
QString MonitoringSQL(const TMonitoringInput &In);
// "Between <from> and <to>" in dates mode, else the season text.
QString SeasonText(const TMonitoringInput &In, const QString &Season);
// The growth records of every paddock between the two dates.
QString GrowthSQL(TDateTime FromDate, TDateTime ToDate);

// The daily intake of a stock unit in the date's month (0 without one) and the paddock's default growth rate.
double GetDefaultIntake(TDateTime Date);
double GetPaddockDefaultGrowthRate(int PdkID, TDateTime Date);

struct TCapacity {
    double PerArea = 0, Forecast = 0, Default = 0, Total = 0;
};
// Growth over the intake of the date (the forecast over that of a week later), the total over the area.
TCapacity CarryingCapacity(double PGR, double ForecastPGR, double DefaultPGR, double Area, TDateTime Date);

} // namespace PastureMonitoring
