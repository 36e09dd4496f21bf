#pragma once
// The client's rainfall tables and the rules that derive one figure from another. A station-year is a MonthTot
// row (one station, one calendar year held as text) and, on the daily basis, its twelve DayTotal rows. Every
// routine here takes keys and works on the tables; the recording screen's dataset events call them.
//
// Writes that touch several rows run in one transaction on the client database: a failure rolls back, goes to
// the error trap under the routine's name and changes nothing.

#include "vek/base/Registry.h"
#include "vek/db/WaterUse.h"

#include <QList>
#include <QString>

#include <functional>

class TDataSet;

namespace Rainfall {

// The growing season of Formulae (gsrStart, gsrStop; 4 and 10 when empty).
struct TGrowingSeason {
    int Start = 4;
    int Stop = 10;
};
TGrowingSeason ReadGrowingSeason();

// The English month abbreviation that names the month's fields ("Jan" for 1).
QString MonthAbbreviation(int Month);
// Day fields are those whose name begins "DAY"; month totals those with "TOT" in positions 4 to 6.
bool IsDayField(const QString &FieldName);
bool IsMonthTotalField(const QString &FieldName);

// The day-row totals of a DayTotal row: Wets counts the days above 0, MonthTot is their sum with two decimals
// (the "#.##" rule, 0 for nothing).
struct TDayTotals {
    int Wets = 0;
    double Total = 0;
};
TDayTotals DayTotalsOf(TDataSet *Day);
// Rain (all month totals) and Gsr (the months Start to Stop; none when Start is after Stop) of a MonthTot row,
// empty months counting 0.
struct TRainAndGsr {
    double Rain = 0;
    double Gsr = 0;
};
TRainAndGsr RainAndGsrOf(TDataSet *Month, const TGrowingSeason &Season);

// A new station-year: the MonthTot row and, on the daily basis, its twelve DayTotal rows, every value 0, each row
// with a new MergeJobNo. One transaction; a failure is reported as "Function - Populate Monthly Total" or
// "Function - Populate Daily Total" and leaves nothing. True on success.
bool CreateStationYear(int GaugeID, const QString &Year, bool Daily);
// The parts of CreateStationYear, for callers already inside a transaction; errors propagate.
void PopulateMonthlyTotal(int GaugeID, const QString &Year);
void PopulateDailyTotal(int GaugeID, const QString &Year);
bool StationYearExists(int GaugeID, const QString &Year);

// Re-derives the stored daily row's Wets and MonthTot, copies them into the month of its MonthTot row and
// recalculates Rain and Gsr there. Errors propagate.
void UpdateMonthlyTotalFromDay(int GaugeID, const QString &Year, int Month);
// Rain and Gsr of the stored MonthTot row. Errors propagate.
void RecalcRainAndGsr(int GaugeID, const QString &Year, const TGrowingSeason &Season);
// UpdateMonthlyTotalFromDay for each daily row of the station-year, in one transaction; a failure is reported as
// "Rainfall.UpdateAllMonthlyTotalsFromDailyData()". True on success.
bool UpdateAllMonthlyTotalsFromDailyData(int GaugeID, const QString &Year);

// Saves the typed days (Days[0] is day 1, at most 31) of the station-year's daily row with the day-row totals,
// the month's MonthTot fields, Rain and Gsr, and outside daily-weather mode the days mirrored into
// WeatherStationData; one transaction, reported as "Rainfall.SaveDailyRow()". True on success.
bool SaveDailyRow(int GaugeID, const QString &Year, int Month, const QList<double> &Days, bool DailyWeatherMode);
// Saves the twelve month totals and wet days of a monthly-basis station-year with its Rain and Gsr; one statement,
// reported as "Rainfall.SaveMonthlyRow()". True on success.
bool SaveMonthlyRow(int GaugeID, const QString &Year, const QList<double> &Totals, const QList<double> &WetDays);

// Rebuilds the station's LngtRmav row from all its station-years (the database's averages; the row's URI kept).
// One transaction; reported as "Rainfall.GenerateLongTermAverages()". True on success.
bool GenerateLongTermAverages(int GaugeID);
// Saves typed long-term averages of the station (Rain[0] and Wets[0] January's), LtRain and LtWets their sums,
// after re-deriving the displayed station-year's monthly totals from its daily rows. One transaction, reported as
// "Rainfall.SaveLongTermRow()". True on success.
bool SaveLongTermRow(int GaugeID, const QString &Year, const QList<double> &Rain, const QList<double> &Wets);

// The station's long-term figures for a month of the daily page: the month's average rain and wet days, and the
// averages from January to the month summed and rounded to one decimal; all 0 without a long-term row.
struct TLongTermMonth {
    bool Found = false;
    double Rain = 0, Wets = 0, ToDate = 0;
};
TLongTermMonth LongTermOfMonth(int GaugeID, int Month);

// Rain and Gsr of every station-year of the current client by the given season, in one transaction; reported as
// "Rainfall.AdjustGrowingSeasonRainfall()". True on success.
bool AdjustGrowingSeasonRainfall(const TGrowingSeason &Season);

// The station-year times Factor (0.254 points to millimetres, 3.937 back): on the daily basis every day and
// MonthTot rounded to two decimals, the month totals re-derived from them; on the monthly basis (or with
// DailyBasis false) the month totals unrounded. Outside daily-weather mode the days are mirrored into
// WeatherStationData. One transaction; reported as "Rainfall.ConvertRainfallUnits()". True on success.
bool ConvertRainfallUnits(int GaugeID, const QString &Year, double Factor, bool DailyWeatherMode);
inline constexpr double PointsToMillimetres = 0.254;
inline constexpr double MillimetresToPoints = 3.937;

// Deletes the station-year's DayTotal rows, then its MonthTot row (logged deletes); the station's weather rows,
// averages and deciles stay. One transaction; reported as "Rainfall.DeleteStationYear()". True on success.
bool DeleteStationYear(int GaugeID, const QString &Year);

// One day's rainfall into WeatherStationData (client 0 or less: the current one). A day the month lacks is
// ignored. Above 0 the row gets the value (inserted when missing); 0 or less takes it away: a row holding
// nothing else is deleted, one with other measurements keeps them with Rainfall empty. A failure writes the two
// trace lines under "Rainfall.UpdateWeatherStationData_SingleDay()" and passes the error on.
void UpdateWeatherStationData_SingleDay(int ClientID, int GaugeID, int Year, double Rainfall, int Day, int Month);
// Every day field of the stored daily row into WeatherStationData. Errors propagate.
void SyncMonthToWeatherData(int GaugeID, const QString &Year, int Month);
// Every day of every DayTotal row of the client (0 or less: the current one) into WeatherStationData, in one
// transaction; errors propagate after the rollback.
void RebuildWeatherStationRainfall(int ClientID);
// Every positive day of DayTotal into WeatherStationData; zero days are left alone. Errors propagate.
void CopyDailyTotalsToWeatherData();

// The potential yields of the screens are those of the water-use rules.
inline double CalcPotentialYieldForYear(const QString &Year, int GaugeID)
{
    return WaterUse::PotentialYieldForGaugeYear(Year, GaugeID);
}
inline double CalcPotentialYield(int GSR, int SummerRain)
{
    return WaterUse::PotentialYield(GSR, SummerRain);
}

// Tests: called with a short description before each write of the routines above; a probe that raises fails the
// write there.
struct TWriteProbe : std::function<void(const QString &Step)> {
    using function::function;
    using function::operator=;
};

// Internal: the probe, then the statement with the values bound.
void ProbeWrite(const QString &Step);
// Internal: Work in one transaction of the client database; a failure is rolled back and reported under Routine.
bool RunWhole(const QString &Routine, const std::function<void()> &Work);

} // namespace Rainfall
