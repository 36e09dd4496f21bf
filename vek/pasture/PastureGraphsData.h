#pragma once
// The series of the paddock and livestock graphs beside the growth rate graph: cumulative growth with the feed on
// offer and its utilisation, a paddock's twelve months of grazing with its rainfall and the paddocks compared, the
// feed wedge of a farm, the age-sex numbers of a category and the wool history per shearing year. The readers take
// the client's data; the rules over them are plain functions, so each can be checked on its own.

#include "vek/livestock/LSGrazingCalcs.h"
#include "vek/pasture/PGRGraphData.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace PastureGraphs {

using PGRGraph::TPoint;

// ---- Pickers: a name shown and the ID kept

struct TNamedID {
    QString Name;
    int ID = 0;
};
// The pasture plans by name, for the demand choice of the cumulative graph.
std::vector<TNamedID> PlanNames();
// The farms by name, for the feed wedge.
std::vector<TNamedID> FarmNames();

// ---- Cumulative growth and feed on offer

// The paddock's summed growth rate per record date in the range (no rate counts 0), in date order.
std::vector<TPoint> SummedGrowth(int PdkID, TDateTime Start, TDateTime End);
// The running total: the first record counts as a week, each later one as the days since the one before.
std::vector<TPoint> CumulativeTotals(const std::vector<TPoint> &Growth);
// The paddock's average measured cover per record date in the range (a record without one counts 0).
std::vector<TPoint> MeasuredFOO(int PdkID, TDateTime Start, TDateTime End);

struct TStocking {
    TDateTime Date = 0;
    double Tally = 0; // stock units per hectare
};
// The plan's stocking rates of the paddock in the range, in date order.
std::vector<TStocking> PlanStocking(int BudgetID, int PdkID, TDateTime Start, TDateTime End);
// The feed on offer a plan leaves: at the first date, at the last date of each month before a change of month and
// at the last date, the cumulative total less the month's demand (intake per stock unit and day, times the first
// stocking rate of the month, times its days), 0 when negative. A month without a stocking rate gets no bar.
std::vector<TPoint> PlanFOO(const std::vector<TPoint> &Totals, const std::vector<TStocking> &Stocking,
                            const std::function<double(int Month)> &IntakePerDay);
// For each total the share of it used, (T - F) / T x 100 to two decimals, where a feed on offer bar stands at the
// same date; none where F is not above 0 and HideZero holds; 0 for a total not above 0.
std::vector<TPoint> Utilisation(const std::vector<TPoint> &Totals, const std::vector<TPoint> &FOO, bool HideZero);

struct TWatchLimits {
    int BreakOfSeason = 0, High = 0, Low = 0, Residual = 0;
};
// The paddock's feed on offer watch limits (kg DM/ha, whole), 0 without a row.
TWatchLimits ReadWatchLimits(int PdkID);
struct TLimitLines {
    std::vector<TPoint> BreakOfSeason, High, Low, Residual;
};
// High and low across the plotted span, the break of season over its first third, the residual over its last.
TLimitLines LimitLines(const TWatchLimits &Limits, TDateTime First, TDateTime Last);

// ---- Grazing histories

// The twelve months ending with month Month of Year, oldest first.
using LSGrazingCalcs::MonthWindow;
using LSGrazingCalcs::TMonthWindow;

struct TGrazingMonth {
    QString Label; // the short month name
    double Value = 0;
    std::optional<double> Rain; // none when the gauge has no row for the month's year
};
// The paddock's grazing days per unit area for the window, with the rainfall of its gauge when WithRain holds.
// False for a paddock never stocked.
bool AnnualGrazing(int PdkID, bool Adjust, bool PerKm, const TMonthWindow &Window, bool WithRain,
                   std::vector<TGrazingMonth> &Months);

struct TPaddockKey {
    QString Pdk, Farm;
    bool operator==(const TPaddockKey &) const = default;
};
struct TPaddockBar {
    int PdkID = 0;
    QString Label; // "paddock (Far)"
    double Value = 0;
};
// One bar per paddock of the livestock paddock list (the yards left out) with its twelve months' total; only the
// chosen paddocks when Chosen is not empty; a paddock never stocked gets none, nor, when OnlyStocked holds, one
// whose total is not above 0.
std::vector<TPaddockBar> ComparisonBars(const std::vector<TPaddockKey> &Chosen, bool Adjust, bool PerKm,
                                        bool OnlyStocked, const TMonthWindow &Window);

// ---- Feed wedge

struct TWedgeBar {
    QString Label;
    double Cover = 0;  // the average kg DM/ha
    QString AreaLabel; // the paddock's area, "#.0"
};
// The farm's paddocks with cover recorded from DaysPrior days before End to End, highest average first; paddocks
// sown in End's season left out when ExcludeSown holds.
std::vector<TWedgeBar> FeedWedge(int FarmID, TDateTime End, int DaysPrior, bool ExcludeSown);

// ---- Age-sex numbers

struct TAgeSexRow {
    QString SexName;
    QStringList Columns; // the years born (and "Mixed"), in the crosstab's order
    std::vector<int> Heads;
};
// The current head count of the category by sex word and year born.
std::vector<TAgeSexRow> AgeSexRows(const QString &Category);

// ---- Wool history

struct TWoolYear {
    int Year = 0;
    int FirstMonth = 0; // the lowest shearing month of the year
    double Heads = 0, Greasy = 0, Micron = 0, Yield = 0, Net = 0;
    double AverageMicron() const;
    double AverageYield() const;
    double GreasyPerHead() const;
    double ReturnPerHead() const;
    double ReturnPerKilogram() const;
};
// The shearings' summaries grouped by shearing year, weighted by greasy weight.
std::vector<TWoolYear> WoolYears();

} // namespace PastureGraphs
