#pragma once
// Rainfall deciles of a station: the 1st, 5th and 9th decile of the rain of the months before the growing season
// ("Summer", period 0) and of the growing season's first k months (period k), over all the station's years.

#include "platform/rtl/SysUtils.h"
#include "vek/rainfall/RainfallTotals.h"

#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class EDecileError : public Exception {
public:
    using Exception::Exception;
};

// One period: its number and its values, one per station-year, rounded to two decimals; sorted ascending once
// filling ends.
class TRainfallPeriod {
public:
    explicit TRainfallPeriod(unsigned char Period);
    void Add(double Value);
    double Value(int Position) const;
    int Count() const { return int(FValues.size()); }
    unsigned char Period() const { return FPeriod; }
    void SortOn();

private:
    unsigned char FPeriod;
    bool FSorted = false;
    std::vector<double> FValues;
};

struct TDecileResult {
    int Period = 0;
    double Decile1 = 0, Decile5 = 0, Decile9 = 0;
};

// The decile computation of one station with the given number of months before the growing season (0 to 11).
// Reads the station's MonthTot rows on creation; an empty month makes its whole period sum 0.
class TCDecileList {
public:
    TCDecileList(int GaugeID, int SummerMonths);
    // The value at Position of the period, 0 when the period does not exist.
    double ValueAt(int Period, int Position) const;
    int YearCount() const { return FYears; }
    int Step() const { return FYears / 10; }
    bool ValidPeriod(int Period) const;
    // Fills the thirteen results: for d = 1, 5, 9 the value at position d x Step, no interpolation.
    void ComputeAll();
    const std::array<TDecileResult, 13> &Results() const { return FResults; }

private:
    TRainfallPeriod *Find(int Period) const;
    TRainfallPeriod *FindOrAdd(int Period);
    double Decile(int Period, int D) const;

    std::vector<std::unique_ptr<TRainfallPeriod>> FPeriods;
    int FYears = 0;
    int FSummerMonths = 0;
    std::array<TDecileResult, 13> FResults{};
};

namespace Rainfall {

// The label of a period: "Summer", the first season month's short name, or first and last joined by "-".
QString DecilePeriodLabel(int Period, int SeasonStart);

enum TDecileOutcome { doGenerated, doTooFewYears, doDailyWeatherMode, doFailed };
inline constexpr int LeastDecileYears = 10;
// Rebuilds the station's DecileDet rows (periods 0 to the season's length) and ensures its one DecileMast row, in
// one transaction; failures are reported as "Rainfall.GenerateDeciles() - qryDecileDet" or "... - qryDecileMast".
// Nothing in daily-weather mode, and nothing with fewer than ten station-years.
TDecileOutcome GenerateDeciles(int GaugeID, const TGrowingSeason &Season, bool DailyWeatherMode);
// "For VEK to calculate the Deciles, you will require at least 10 years of rainfall data."
QString TooFewYearsMessage();
// Saves typed deciles of one stored period of the station (logged as an edit); a period not stored is no new row.
// Reported as "Rainfall.SaveDecileRow()". True when saved.
bool SaveDecileRow(int GaugeID, int Period, double Decile1, double Decile5, double Decile9);

} // namespace Rainfall
