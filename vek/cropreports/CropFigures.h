#pragma once
// The figures that close each crop of the annual crop summary: the cost block (the report's own totals set against
// the crop statistics, the comparison costs and income, the discrepancies), the harvest unit and the bale ratio,
// the price, break-even and per-area and per-harvest-unit figures, and the water use box (available water, return
// per unit of water, potential yield, its percentage and the water use efficiency).

#include <QString>
#include <QStringList>

namespace CropFigures {

// The crop statistics' figures the cost block reads (all 0 when the crop has no statistics row).
struct TCropStats {
    double Area = 0, ChemCost = 0, FertCost = 0, IrriCost = 0, SundCost = 0, SeedCost = 0, WorkCosts = 0,
           LabrCosts = 0, ContractCosts = 0, FuelCosts = 0, Other1 = 0, InsCost = 0, CarriedCosts = 0, TotInc = 0,
           OtherIncome = 0, TotYield = 0;
};

struct TCostBlock {
    // The report's totals C and I, the totals T with other costs, insurance and carried costs, the statistics'
    // cost sum S, the comparison cost V and income W, the income I with other income.
    double C = 0, T = 0, S = 0, V = 0, I = 0, W = 0;
    double DC = 0, DI = 0;
    double CostPerArea = 0, NetPerArea = 0;
    bool HasDiscrepancy() const;
    bool ShowDiscrepancies(bool ShowFinancials, bool AllItemsSelected) const
    {
        return HasDiscrepancy() && ShowFinancials && AllItemsSelected;
    }
};
// Without statistics (Found false) every figure stays 0 but C and I, and no discrepancy is reported.
TCostBlock ComputeCostBlock(bool Found, double C, double I, const TCropStats &Stats, bool AllItemsSelected);

// The seven lines of one crop in the discrepancy list.
QStringList DiscrepancyLines(const QString &Farm, const QString &Pdk, int PdkID, const QString &Year,
                             const QString &Crop, int CropID, int VarietyID, const QStringList &ReportTotals,
                             const TCropStats &Stats, const TCostBlock &Block);

// The harvest unit G (the crop's, else kg or lb), the lint bale unit B and the bale ratio R = scale of B / scale of
// the default G (taken before G is replaced).
struct THarvestUnits {
    int G = 2, B = 9;
    double R = 0;
    QString Short = QStringLiteral("?"), Long = QStringLiteral("?");
};
THarvestUnits HarvestUnits(bool Metric, bool Found, int HarvestUnit);

// Price, break-even and per-unit figures from the harvest yield Y and income H.
struct TYields {
    double Price = 0, BreakEven = 0, YieldPerArea = 0, NetPerUnit = 0, CostPerUnit = 0;
};
TYields ComputeYields(double Y, double H, const TCostBlock &Block, const TCropStats &Stats);

// The water volume factor: mm over hectares to megalitres, or the imperial units' own.
double VolumeFactor(bool Metric);

// The water use box of one crop: W the available water, A the area.
struct TWaterInput {
    bool Metric = true, Cotton = false;
    double W = 0, A = 0, H = 0, S = 0, Y = 0, PotentialYieldGS = 0;
    THarvestUnits Units;
};
struct TWaterFigures {
    double NetPerArea = 0, ReturnPerRain = 0, ReturnPerVolume = 0, Volume = 0;
    // Potential yield Q and whether the mass units could be converted for it; Shown the converted figure.
    double Q = 0, QShown = 0;
    bool HasPotential = false;
    // Mass yield M and its per-area K; whether G is a mass unit.
    double M = 0, K = 0;
    bool HasMass = false;
    double PercentOfPotential = 0, Efficiency = 0;
};
// Conversions between units of different kinds raise, as the units list does.
TWaterFigures ComputeWater(const TWaterInput &In);

} // namespace CropFigures
