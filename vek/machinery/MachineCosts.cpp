/*
 * Turns a machine's stored inputs into yearly and per-unit costs by plain arithmetic, keeping no
 * state between calls. Compute adds up the yearly amounts held in TInputs, so a typed rate reaches
 * its totals only after ApplyPaired has turned it into an amount. UpdateConfiguration takes those
 * totals together with the same inputs and derives the rates of a configuration row. ReportCosts
 * follows its own path and rebuilds the amounts from the rates.
 */
#include "vek/machinery/MachineCosts.h"

namespace MachineCosts {

double PerUnit(double Numerator, double Usage)
{
    return Numerator == 0 || Usage == 0 ? 0 : Numerator / Usage;
}

// With a price of 100000, a sale value of 40000, a life of 10 and interest of 8, nOppCost is 8% of
// the average value 70000, so 5600, and nDepreciation is 60000 / 10 = 6000.
TCosts Compute(const TInputs &In)
{
    TCosts c;
    const double life = In.Life == 0 ? 1 : In.Life;
    c.nOppCost = In.Interest * 0.01 * ((In.Price + In.SaleValue) * 0.5);
    c.nDepreciation = (In.Price - In.SaleValue) / life;
    c.nFuelPrice = In.FuelCons * In.FuelPrice * In.Useage;
    c.nFuelCon = In.Useage * In.FuelCons;
    c.nTFC = c.nDepreciation + c.nOppCost + In.nInsurance + In.nShelter;
    c.nTVC = c.nFuelPrice + In.nLubeCosts + In.nRepairs + In.nTyres;
    c.nVCPerHour = PerUnit(c.nTVC, In.Useage);
    c.nTCPerHour = PerUnit(c.nTFC + c.nTVC, In.Useage);
    c.nFCPerHour = PerUnit(c.nTFC, In.Useage);
    c.nFuelPerHour = PerUnit(c.nFuelPrice, In.Useage);
    c.nTCPerYear = c.nTFC + c.nTVC;
    return c;
}

// At a price of 50000, a typed Insurance of 2 sets nInsurance to 1000, and a typed nInsurance of
// 1500 sets Insurance to 3. Only the partner field is written.
bool ApplyPaired(TInputs &In, TPaired Typed)
{
    const double fuel = Compute(In).nFuelPrice;
    // Result is worked out before the call, so a base of 0 can already have produced an infinite
    // or undefined quotient. The test drops it here and leaves the partner as it was.
    const auto carry = [](double Value, double Base, double &Target, double Result) {
        if (Value <= 0 || Base <= 0)
            return false;
        Target = Result;
        return true;
    };
    switch (Typed) {
    case piInsurance:
        return carry(In.Insurance, In.Price, In.nInsurance, In.Insurance * In.Price * 0.01);
    case pinInsurance:
        return carry(In.nInsurance, In.Price, In.Insurance, In.nInsurance / (In.Price * 0.01));
    case piShelter:
        return carry(In.Shelter, In.Price, In.nShelter, In.Shelter * 0.01 * In.Price);
    case pinShelter:
        return carry(In.nShelter, In.Price, In.Shelter, In.nShelter / (In.Price * 0.01));
    case piRepairs:
        return carry(In.Repairs, In.Price, In.nRepairs, In.Price * In.Repairs * 0.01);
    case pinRepairs:
        return carry(In.nRepairs, In.Price, In.Repairs, In.nRepairs / (In.Price * 0.01));
    case piOilGrease:
        // The base here is the yearly fuel cost and the factor is a plain multiplier: fuel of 2000
        // with an OilGrease of 0.1 gives 200.
        return carry(In.OilGrease, fuel, In.nLubeCosts, fuel * In.OilGrease);
    case pinLubeCosts:
        return carry(In.nLubeCosts, fuel, In.OilGrease, In.nLubeCosts / fuel);
    case piTyresTube:
        return carry(In.TyresTube, In.Useage, In.nTyres, In.Useage * In.TyresTube);
    case pinTyres:
        return carry(In.nTyres, In.Useage, In.TyresTube, In.nTyres / In.Useage);
    }
    return false;
}

// If nInsurance is 1000 and the price drops from 50000 to 40000, the amount stays at 1000 and
// Insurance moves from 2 to 2.5.
void ReapplyForBase(TInputs &In, TBase Changed)
{
    switch (Changed) {
    case bPrice:
        ApplyPaired(In, pinRepairs);
        ApplyPaired(In, pinInsurance);
        ApplyPaired(In, pinShelter);
        break;
    case bFuel:
        ApplyPaired(In, pinLubeCosts);
        break;
    case bUseage:
        ApplyPaired(In, pinTyres);
        break;
    }
}

namespace {

// Rate per usage unit converted to the row's cost type; False when the units do not convert.
bool Convert(double Rate, const QString &Units, const QString &CostType, double HaHr, double &Result)
{
    if (CostType == Units) {
        Result = Rate;
        return true;
    }
    // HaHr links the two units: at 4, a rate of 20 per "A" becomes 80 per "T", and the branch
    // below turns 80 back into 20. Without a positive HaHr neither applies, which also keeps the
    // division away from 0.
    if (HaHr > 0 && CostType == QLatin1String("T") && Units == QLatin1String("A")) {
        Result = Rate * HaHr;
        return true;
    }
    if (HaHr > 0 && CostType == QLatin1String("A") && Units == QLatin1String("T")) {
        Result = Rate / HaHr;
        return true;
    }
    return false;
}

} // namespace

TUpdateResult UpdateConfiguration(const TInputs &In, const TCosts &Costs, const TUpdateOptions &Options,
                                  TConfigRow &Row)
{
    TUpdateResult r;
    if ((!Options.MachineCosts && !Options.FuelCosts) || Costs.nTVC <= 0 || In.Useage <= 0)
        return r;
    if (Options.MachineCosts) {
        const double mc = Options.CostingMethod == 0   ? Costs.nTFC + Costs.nTVC
                          : Options.CostingMethod == 1 ? Costs.nTVC
                                                       : 0;
        // Fuel is taken out because it has a rate of its own in Row.Fuel. With nTFC 6000, nTVC
        // 4000, fuel 1500 and a usage of 500, method 0 gives 20 - 3 = 17 and method 1 gives 8 - 3
        // = 5.
        const double rate = mc / In.Useage - Costs.nFuelPrice / In.Useage;
        double value = 0;
        if (Convert(rate, In.Units, Row.WorkCostType, Row.DefaultHaHr, value)) {
            Row.WorkCost = value;
            r.WorkCostSet = true;
        } else {
            r.UnitsNote = true;
        }
    }
    if (Options.FuelCosts) {
        double value = 0;
        if (Convert(Costs.nFuelPrice / In.Useage, In.Units, Row.FuelCostType, Row.DefaultHaHr, value)) {
            Row.Fuel = value;
            r.FuelSet = true;
        } else if (!Options.MachineCosts) {
            r.UnitsNote = true;
        }
    }
    return r;
}

QString UnitsNoteText()
{
    return QStringLiteral("Your Machinery Cost Calculator \"Annual Usage\" units and this Machine's \"Fuel Costing "
                          "Units\" are not the same.\n\nNote : If you have configured this Machine's \"Fuel Costing "
                          "Units\" in either Hours or Hectares, then you may have these units mismatched as long as "
                          "you specify a \"Default Ha/Hr\" value for the Machine, under the Machinery configuration "
                          "list.");
}

TReportCosts ReportCosts(const TInputs &In)
{
    TReportCosts r;
    // Only the three figures that do not depend on the paired amounts or the fuel price are taken
    // from Compute. The totals are added up again below from the report's own amounts.
    const TCosts own = Compute(In);
    r.nOppCost = own.nOppCost;
    r.nDepreciation = own.nDepreciation;
    r.nFuelCon = own.nFuelCon;
    r.nInsurance = In.Insurance * In.Price * 0.01;
    r.nShelter = In.Shelter * 0.01 * In.Price;
    // A fuel price of 150, a consumption of 20 and a usage of 500 give 15000 here, where Compute
    // would give 1500000. An OilGrease of 10 then adds 1500 for lubricants.
    r.nFuelCost = In.FuelPrice * 0.01 * In.FuelCons * In.Useage;
    r.nLubeCosts = r.nFuelCost * In.OilGrease * 0.01;
    r.nRepairs = In.Price * In.Repairs * 0.01;
    r.nTyres = In.Useage * In.TyresTube;
    r.nTFC = r.nDepreciation + r.nOppCost + r.nInsurance + r.nShelter;
    r.nTVC = r.nFuelCost + r.nLubeCosts + r.nRepairs + r.nTyres;
    r.nVCPerHour = PerUnit(r.nTVC, In.Useage);
    r.nTCPerHour = PerUnit(r.nTFC + r.nTVC, In.Useage);
    r.nFCPerHour = PerUnit(r.nTFC, In.Useage);
    r.nFuelPerHour = PerUnit(r.nFuelCost, In.Useage);
    r.nTCPerYear = r.nTFC + r.nTVC;
    r.nTVCPerUnit = PerUnit(r.nTVC, In.Useage);
    r.nVCLessFuel = r.nTVC - r.nFuelCost;
    // Without annual usage the line shows 0, not an infinite rate.
    r.nVCLessFuelPerUnit = PerUnit(r.nVCLessFuel, In.Useage);
    return r;
}

} // namespace MachineCosts
