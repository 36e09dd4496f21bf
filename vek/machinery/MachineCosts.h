#pragma once
// What owning and running a machine costs per year and per unit of use, from its WorkList inputs; the rate pairs
// typed either way (a percentage of the price or an amount per year); the machine's running and fuel rates written
// back into its configuration; and the machine report's own figures, which read the fuel price as cents and the
// lubricants factor as a percentage.

#include <QString>

namespace MachineCosts {

// The stored inputs of one machine (WorkList columns of the same names).
struct TInputs {
    double Price = 0, SaleValue = 0, Useage = 0, Life = 0, Interest = 0;
    double Insurance = 0, Shelter = 0, Repairs = 0, FuelPrice = 0, FuelCons = 0, OilGrease = 0, TyresTube = 0;
    double nInsurance = 0, nShelter = 0, nRepairs = 0, nLubeCosts = 0, nTyres = 0;
    QString Units;
};

struct TCosts {
    double nOppCost = 0, nDepreciation = 0, nFuelPrice = 0, nFuelCon = 0, nTFC = 0, nTVC = 0;
    double nVCPerHour = 0, nTCPerHour = 0, nFCPerHour = 0, nFuelPerHour = 0, nTCPerYear = 0;
};

// Numerator / Usage, 0 when either is 0.
double PerUnit(double Numerator, double Usage);
// The calculator's values (a life of 0 counts as 1 year).
TCosts Compute(const TInputs &In);

// The ten inputs that come in pairs; typing one sets its partner when the typed value and its base are above 0.
enum TPaired {
    piInsurance, pinInsurance, piShelter, pinShelter, piRepairs, pinRepairs, piOilGrease, pinLubeCosts, piTyresTube,
    pinTyres
};
// Applies the rule of the typed input; False when nothing was carried over.
bool ApplyPaired(TInputs &In, TPaired Typed);
// The rules a change of the price, the fuel price or consumption, or the usage re-runs: the amounts typed stay and
// their rates follow.
enum TBase { bPrice, bFuel, bUseage };
void ReapplyForBase(TInputs &In, TBase Changed);

// The configuration update of the machine's work-list row.
struct TConfigRow {
    QString WorkCostType, FuelCostType;
    double DefaultHaHr = 0;
    double WorkCost = 0, Fuel = 0;
};
struct TUpdateOptions {
    bool MachineCosts = false;
    int CostingMethod = 0;  // 0 fixed plus variable less fuel, 1 variable less fuel
    bool FuelCosts = false;
};
struct TUpdateResult {
    bool WorkCostSet = false, FuelSet = false, UnitsNote = false;
};
// Writes Row.WorkCost and Row.Fuel as the options ask. Nothing is written without an option, with no variable
// costs, or with no annual usage (the rates would divide by it). Units the row's cost type cannot be converted
// from (only hours and hectares convert, through DefaultHaHr) leave the value and ask for the units note, once.
TUpdateResult UpdateConfiguration(const TInputs &In, const TCosts &Costs, const TUpdateOptions &Options,
                                  TConfigRow &Row);
QString UnitsNoteText();

// The machine report's figures.
struct TReportCosts {
    double nOppCost = 0, nDepreciation = 0, nFuelCon = 0, nInsurance = 0, nShelter = 0, nFuelCost = 0,
           nLubeCosts = 0, nRepairs = 0, nTyres = 0, nTFC = 0, nTVC = 0, nVCPerHour = 0, nTCPerHour = 0,
           nFCPerHour = 0, nFuelPerHour = 0, nTCPerYear = 0, nTVCPerUnit = 0, nVCLessFuel = 0,
           nVCLessFuelPerUnit = 0;
};
TReportCosts ReportCosts(const TInputs &In);

} // namespace MachineCosts
