// The machinery costs calculator's arithmetic: the computed values with their zero guards, the paired inputs and
// their re-run rules, the configuration update per costing method and unit, and the report's own figures.
#include "vek/machinery/MachineCosts.h"

#include <gtest/gtest.h>

using namespace MachineCosts;

namespace {

// A machine with round figures, so the results can be checked by hand. It sets only the money side
// of each paired input (nInsurance, nShelter and so on). Those amounts make up the totals asserted
// from Compute, and the matching rates stay unset.
TInputs Tractor()
{
    TInputs in;
    in.Price = 100000;
    in.SaleValue = 20000;
    in.Life = 10;
    in.Interest = 5;
    in.Useage = 500;
    in.FuelPrice = 2;
    in.FuelCons = 2;
    in.nInsurance = 1000;
    in.nShelter = 200;
    in.nRepairs = 3000;
    in.nLubeCosts = 200;
    in.nTyres = 800;
    in.Units = QStringLiteral("T");
    return in;
}

TEST(MachineCosts, ComputedValuesAndTheirZeroGuards)
{
    // Fixed: 3000 + 8000 + 1000 insurance + 200 shelter = 12200. Variable: 2000 fuel + 3000
    // repairs + 200 lubricants + 800 tyres = 6000. The hourly figures divide these by 500.
    const TCosts c = Compute(Tractor());
    EXPECT_DOUBLE_EQ(c.nOppCost, 3000);        // 5 % of the mean of 100000 and 20000
    EXPECT_DOUBLE_EQ(c.nDepreciation, 8000);   // 80000 over 10 years
    EXPECT_DOUBLE_EQ(c.nFuelPrice, 2000);      // 2 l x $2 x 500 h
    EXPECT_DOUBLE_EQ(c.nFuelCon, 1000);
    EXPECT_DOUBLE_EQ(c.nTFC, 12200);
    EXPECT_DOUBLE_EQ(c.nTVC, 6000);
    EXPECT_DOUBLE_EQ(c.nVCPerHour, 12);
    EXPECT_DOUBLE_EQ(c.nTCPerHour, 36.4);
    EXPECT_DOUBLE_EQ(c.nFCPerHour, 24.4);
    EXPECT_DOUBLE_EQ(c.nFuelPerHour, 4);
    EXPECT_DOUBLE_EQ(c.nTCPerYear, 18200);

    TInputs noLife = Tractor();
    noLife.Life = 0;
    EXPECT_DOUBLE_EQ(Compute(noLife).nDepreciation, 80000) << "a life of 0 counts as one year";
    TInputs unused = Tractor();
    unused.Useage = 0;
    const TCosts u = Compute(unused);
    for (double perUnit : {u.nVCPerHour, u.nTCPerHour, u.nFCPerHour, u.nFuelPerHour})
        EXPECT_EQ(perUnit, 0);
    EXPECT_EQ(PerUnit(0, 10), 0);
    EXPECT_EQ(PerUnit(10, 0), 0);
}

TEST(MachineCosts, PairedInputsCarryOverAndFollowTheirBase)
{
    // Starting from the amount, the rate is a percentage of the price: 500 / 100000 x 100 = 0.5.
    TInputs in;
    in.Price = 100000;
    in.nInsurance = 500;
    EXPECT_TRUE(ApplyPaired(in, pinInsurance));
    EXPECT_DOUBLE_EQ(in.Insurance, 0.5);
    in.Price = 50000;
    // When a base changes, the amount stays and the rate is worked out again: 500 of 50000 is 1 %.
    // The fuel and usage bases below do the same, even where the rate was the side entered.
    ReapplyForBase(in, bPrice);
    EXPECT_DOUBLE_EQ(in.nInsurance, 500);
    EXPECT_DOUBLE_EQ(in.Insurance, 1);
    // The rate way round; a zero base or value carries nothing.
    in.Shelter = 2;
    EXPECT_TRUE(ApplyPaired(in, piShelter));
    EXPECT_DOUBLE_EQ(in.nShelter, 1000);
    in.Repairs = 3;
    in.Price = 0;
    EXPECT_FALSE(ApplyPaired(in, piRepairs));
    EXPECT_EQ(in.nRepairs, 0);
    // Lubricants as a factor of the annual fuel cost, without 0.01.
    TInputs fuel;
    fuel.FuelPrice = 2;
    fuel.FuelCons = 2;
    fuel.Useage = 500;
    fuel.OilGrease = 0.1;
    EXPECT_TRUE(ApplyPaired(fuel, piOilGrease));
    EXPECT_DOUBLE_EQ(fuel.nLubeCosts, 200);
    fuel.FuelPrice = 4;
    // The fuel base doubles from 2000 to 4000, so the kept 200 is now a factor of 0.05.
    ReapplyForBase(fuel, bFuel);
    EXPECT_DOUBLE_EQ(fuel.OilGrease, 0.05);
    // Tyres are a plain cost per hour of use, not a percentage: 1.5 x 500 = 750. Halving the hours
    // then doubles the rate to 3.
    fuel.TyresTube = 1.5;
    EXPECT_TRUE(ApplyPaired(fuel, piTyresTube));
    EXPECT_DOUBLE_EQ(fuel.nTyres, 750);
    fuel.Useage = 250;
    ReapplyForBase(fuel, bUseage);
    EXPECT_DOUBLE_EQ(fuel.TyresTube, 3);
}

TEST(MachineCosts, TheConfigurationUpdateByMethodAndUnits)
{
    const TInputs in = Tractor();
    // Computed once from the tractor, so the cases differ only in units, options and the row to be
    // updated.
    const TCosts c = Compute(in);
    struct TCase {
        const char *Name;
        // In order: whether to write the work cost, the method (0 fixed plus variable, 1 variable
        // only), and whether to write the fuel.
        TUpdateOptions Options;
        QString Units, WorkType, FuelType;
        // Links hours and hectares. At 2, an hourly cost of 8 becomes 8 / 2 = 4 per hectare, and a
        // per-hectare 8 becomes 8 x 2 = 16 per hour. At 0 no conversion is possible and the note
        // is raised.
        double HaHr;
        double WorkCost, Fuel;
        bool Note;
    } cases[] = {
        // fixed plus variable: 18200 / 500 - 4 = 32.4; variable: 12 - 4 = 8; fuel 4 per hour
        {"fixed plus variable, same units", {true, 0, true}, "T", "T", "T", 0, 32.4, 4, false},
        {"variable only", {true, 1, false}, "T", "T", "T", 0, 8, -1, false},
        {"hours to a per-hectare cost", {true, 1, true}, "T", "A", "A", 2, 4, 2, false},
        {"hectares to a per-hour cost", {true, 1, true}, "A", "T", "T", 2, 16, 8, false},
        {"kilometres do not convert", {true, 0, false}, "D", "A", "A", 2, -1, -1, true},
        {"both mismatched: one note", {true, 0, true}, "D", "A", "A", 2, -1, -1, true},
        {"fuel alone mismatched", {false, 0, true}, "D", "A", "A", 2, -1, -1, true},
        {"no Default Ha/Hr", {true, 1, false}, "T", "A", "A", 0, -1, -1, true},
        {"no option", {false, 0, false}, "T", "T", "T", 0, -1, -1, false},
    };
    for (const TCase &k : cases) {
        SCOPED_TRACE(k.Name);
        TInputs i = in;
        i.Units = k.Units;
        // Both targets start at -1, a value no case computes, so a field left unwritten shows up.
        TConfigRow row{k.WorkType, k.FuelType, k.HaHr, -1, -1};
        const TUpdateResult r = UpdateConfiguration(i, c, k.Options, row);
        EXPECT_NEAR(row.WorkCost, k.WorkCost, 1e-9);
        EXPECT_NEAR(row.Fuel, k.Fuel, 1e-9);
        EXPECT_EQ(r.UnitsNote, k.Note);
        EXPECT_EQ(r.WorkCostSet, k.WorkCost != -1);
    }
    // No variable costs, or no annual usage: nothing is written.
    for (const bool noUsage : {false, true}) {
        TInputs i = in;
        // Clearing the four variable inputs leaves the fixed costs in place, so this also shows
        // that method 0 writes nothing on fixed costs alone.
        if (noUsage)
            i.Useage = 0;
        else
            i.nLubeCosts = i.nRepairs = i.nTyres = i.FuelPrice = 0;
        TConfigRow row{QStringLiteral("T"), QStringLiteral("T"), 0, -1, -1};
        const TUpdateResult r = UpdateConfiguration(i, Compute(i), {true, 0, true}, row);
        EXPECT_FALSE(r.WorkCostSet || r.FuelSet || r.UnitsNote);
        EXPECT_EQ(row.WorkCost, -1);
        EXPECT_EQ(row.Fuel, -1);
    }
}

TEST(MachineCosts, TheReportReadsFuelAsCentsAndLubricantsAsAPercentage)
{
    TInputs in;
    in.FuelPrice = 2;
    in.FuelCons = 2;
    in.Useage = 500;
    in.OilGrease = 0.1;
    in.Price = 100000;
    in.Insurance = 1;
    in.Shelter = 0.5;
    in.Repairs = 2;
    in.TyresTube = 1;
    // Works from the rates, as no amounts are set. Fuel is 2 x 2 x 500 / 100 = 20, where Compute
    // gives 2000 for the same inputs. Lubricants are 0.1 % of that 20, so 0.02.
    const TReportCosts r = ReportCosts(in);
    EXPECT_DOUBLE_EQ(r.nFuelCost, 20);
    EXPECT_DOUBLE_EQ(r.nLubeCosts, 0.02);
    EXPECT_DOUBLE_EQ(r.nInsurance, 1000);
    EXPECT_DOUBLE_EQ(r.nShelter, 500);
    EXPECT_DOUBLE_EQ(r.nRepairs, 2000);
    EXPECT_DOUBLE_EQ(r.nTyres, 500);
    EXPECT_DOUBLE_EQ(r.nTVC, 2520.02);
    EXPECT_DOUBLE_EQ(r.nVCLessFuelPerUnit, 2500.02 / 500);
    // No annual usage: the per-unit lines show 0, not an infinite rate.
    in.Useage = 0;
    const TReportCosts z = ReportCosts(in);
    EXPECT_EQ(z.nVCLessFuelPerUnit, 0);
    EXPECT_EQ(z.nTVCPerUnit, 0);
    EXPECT_EQ(z.nFuelPerHour, 0);
}

} // namespace
