#pragma once
// The series of the pasture growth rate graph, read from the pasture records: a paddock's growth rates with its
// cumulative growth and estimated carrying capacity, its forecasts, its farm's average, and the entries it can be
// compared with. Dates are inclusive; every value is rounded to one decimal as plotted.

#include "platform/rtl/SysUtils.h"

#include <QString>

#include <array>
#include <vector>

namespace PGRGraph {

struct TPoint {
    TDateTime Date = 0;
    double Value = 0;
    bool operator==(const TPoint &) const = default;
};

// A month table indexed 1..12 (0 unused), each value rounded to one decimal and 0 where the table has no row.
using TMonthValues = std::array<double, 13>;
// "PGRDefaults" or "IntakeDefaults" with the field "PGR" or "Intake".
TMonthValues ReadMonthValues(const QString &Table, const QString &Field);
// The period of a year style: 0 the season (1 July of Year-1 to 30 June of Year), else the calendar year.
void YearPeriod(int Style, int Year, TDateTime &Start, TDateTime &End);
// The paddock's feed on offer target at the break of season, truncated; 0 when not above 0 or missing.
int ReadFOOTarget(int PdkID);

// The paddock's average growth rate per record date in the range (records without a rate are left out).
std::vector<TPoint> PaddockGrowth(int PdkID, TDateTime Start, TDateTime End);
// The forecasts recorded from a week before the range to a week before its end, each placed a week later.
std::vector<TPoint> Forecasts(int PdkID, TDateTime Start, TDateTime End);

struct TFarmAverage {
    QString Farm; // the first row's farm name
    std::vector<TPoint> Points;
};
// The farm's average growth rate per record date: plain for the Pemberlo company, weighted by DseArea otherwise;
// OmitFirst leaves out paddocks in their first year out of crop. A date without any rate gets the month's default
// when UseDefaults holds and is left out otherwise.
TFarmAverage FarmAverage(int FarmID, TDateTime Start, TDateTime End, bool Pemberlo, bool OmitFirst, bool UseDefaults,
                         const TMonthValues &DefaultPGR);

// Cumulative growth: the first record counts as a week, each later one as the days since the one before. The
// carrying capacity is 0 while the target is above the cumulative growth, else the rate over the month's intake
// (0 without intake).
std::vector<TPoint> CarryingCapacity(const std::vector<TPoint> &Growth, int FOOTarget, const TMonthValues &Intake);
std::vector<double> CumulativeGrowth(const std::vector<TPoint> &Growth);

// A compared year's points moved onto the displayed year: day and month kept in year DisplayYear, a year less for
// July to December with the Pemberlo company; 29 February goes to 28 February in a year without it.
std::vector<TPoint> MoveOntoYear(const std::vector<TPoint> &Points, int DisplayYear, bool Pemberlo);
// The range of a compared year Y: the start's day and month in Y (Y-1 with the Pemberlo company) to the end's in Y.
void ComparedRange(TDateTime Start, TDateTime End, int Year, bool Pemberlo, TDateTime &From, TDateTime &To);

struct TCompareEntry {
    QString Text;
    int ID = 0; // -777 the long-term average, the paddock's own ID for one of its years, else another paddock
};
constexpr int LongTermAverage = -777;
// The paddocks not in crop this year with growth records in the range, as "paddock : farm" with their IDs.
std::vector<TCompareEntry> PaddocksWithRecords(TDateTime Start, TDateTime End);
// The comparison entries of a paddock named PaddockText.
std::vector<TCompareEntry> CompareEntries(int PdkID, const QString &PaddockText, TDateTime Start, TDateTime End);

} // namespace PGRGraph
