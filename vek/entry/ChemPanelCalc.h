#pragma once
// The arithmetic of the spray page, kept apart from its controls: the linked quantities of a chemical line (rate,
// units per 100 of water, concentration factor, total units, the amount taken from stock and the costs), the band
// factor, total water and water rate, the spray row a new job starts from, the default weather times and hours,
// and the wind-direction entry rule. A step that fails (incompatible units, a zero band or configuration) gives 0
// for what it computes, silently.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>

namespace ChemPanel {

// What the chain reads besides the line.
struct TSprayContext {
    double JobArea = 0;   // the job's worked area (the edited record's in the job editor without "Apply changes")
    double WaterRate = 0; // spray water per area unit
    double BandPc = 100, ConfigPc = 100;
    bool BandOption = false;       // "ChemicalsBAndC"
    bool FactorVisible = false;    // the concentration factor column (horticulture)
    bool DeductionVisible = false; // the amount-from-stock column (inventory, actuals)
    bool Loading = false;          // the job editor is loading the job
};

// The quantities of one chemical line.
struct TChemLine {
    double Rate = 0, PcWater = 0, ConcentrationFactor = 1, TotUnits = 0, AmountToDeductFromInventory = 0;
    double Cost = 0, TotCst = 0;
    int ApplUnits = 0, PurchUnits = 0;
    bool SeasonTotalOk = false;
};

// BandPc/100 x ConfigPc/100 when the band option is on and the two do not add up to 200; else 1.
// Chemical types whose lines name their targets (fungicides, insecticides, herbicides, attractants, organics).
bool TakesTargets(const QString &ChemType);
// What a line's Target shows before any is picked: "(space)" where the type takes targets, "N/A" otherwise.
QString NoTargetText(const QString &ChemType);
double BandFactor(const TSprayContext &Context);
bool BandRuleApplies(const TSprayContext &Context);

// The rate leads: total units, units per 100 of water, the deduction (unless loading) and the total cost.
void RateChanged(TChemLine &Line, const TSprayContext &Context);
// Units per 100 of water lead (not while loading): the rate from the water rate, then the rate chain.
void PcWaterChanged(TChemLine &Line, const TSprayContext &Context);
// The factor leads (column visible, not loading); a factor of 0 or below on a row being edited becomes 1.
void ConcentrationFactorChanged(TChemLine &Line, const TSprayContext &Context, bool Editing);
// The total leads: the rate back through units, area and band factor, then the rate chain.
void TotUnitsChanged(TChemLine &Line, const TSprayContext &Context);
void CostChanged(TChemLine &Line);
// Per dosing rule: units per 100 of water lead for DefaultRateType 1, else the rate.
void RecalcByRateType(TChemLine &Line, int DefaultRateType, const TSprayContext &Context);
// Cost per area unit (CostHa): 0 without a job area or without both units.
double CostPerArea(const TChemLine &Line, const TSprayContext &Context, double JobWorkedAreaTotal);

// Total water of the job from its water rate, and back (0 for no area).
double TotalWaterFromRate(const TSprayContext &Context);
double WaterRateFromTotal(double TotalWater, const TSprayContext &Context);

// The spray row a new job starts from: the latest recorded spray of the client's records (by record URI, then
// date, then job, newest first), each value rounded to 3 decimals, with the defaults (water rate 50, tank 0, band
// and configuration 100) for what it lacks; the total water is recomputed for the job's area when the latest has
// none or the job's areas changed.
struct TSprayDefaults {
    double WaterRate = 50, TankVolume = 0, BandPc = 100, ConfigPc = 100, TotalWater = 0;
};
TSprayDefaults DefaultSprayRow(double JobWorkedAreaTotal, bool AreasChanged, bool BandOption);

// Weather rows. The start of a new row: an hour after the latest stop, else 7:30 after the latest start, else 6:30
// on the job day. The stop for a start: the job day's 16:30 unless that is before the start, then start + 4:30.
TDateTime DefaultWeatherStart(TDateTime MaxStart, TDateTime MaxStop, TDateTime JobDate);
TDateTime DefaultWeatherStop(TDateTime Start, TDateTime Stop, TDateTime JobDate);
struct TWeatherTimes {
    TDateTime Start = 0, Stop = 0;
};
// Hours sprayed over all rows; "Total Hours: %s" for the footer, empty when there are none.
double SprayHoursTotal(const QList<TWeatherTimes> &Rows);
QString SprayHoursFooter(double Hours);
// Whether a typed character is kept in the wind direction, Text being the text with it.
bool WindDirKeyAccepted(QChar Key, const QString &Text);
// A whole number of degrees from 0 up shows as "%d°"; anything else as typed.
QString WindDirDisplay(const QString &Text);
// How the spray row and the weather rows show their values: the water rate per area unit ("50 L / ha"), the total
// water ("5000 L "), the temperature in the unit system's degrees and the wind speed in its speed unit.
QString WaterRateDisplay(double Value);
QString TotalWaterDisplay(double Value);
QString TempDisplay(double Value);
QString WindStrDisplay(double Value);

} // namespace ChemPanel
