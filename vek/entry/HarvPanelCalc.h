#pragma once
// What the harvest delivery page works out without its window: a load's net price and value, a typed value taken
// back into the discount or the premium, the quantity from a budget's yield, and the figures one area's record of a
// load gets (packages turned into the crop's harvest unit); and the quantity, yield, price and income of a hay,
// fodder or straw row.

namespace HarvPanelCalc {

struct TLoadPrices {
    double BasePrice = 0, Discounts = 0, Premiums = 0, UnitPrice = 0;
};
// Base price plus premiums less discounts; cotton outside a budget has no net price of its own (0), and in the job
// editor keeps what it was loaded with.
double NetPrice(const TLoadPrices &Prices, bool Cotton, bool CottonBudget, bool EditMode);

// A typed load value: the net price becomes value / quantity, the difference going into the discount (price
// lowered) or the premium (raised), to 2 decimals, a negative discount turned into premium. Nothing changes while the
// net price is 0 or the quantity is not above 0; without a base price only the net price follows.
TLoadPrices BackCalculateValue(const TLoadPrices &Prices, double TotUnits, double TotalValue);

// The load of a budget yield over the job's worked area, and the other way round.
double UnitsFromYield(double Yield, double JobWorkedArea);
double YieldFromUnits(double TotUnits, double JobWorkedArea);

// One area's record of a load. Quantity is the area's share (or the whole load); with the crop's special harvest
// units the load is counted in packages of Multiplier units (1 when not above 0): quantities are multiplied and
// prices per package divided by it; without them discounts and premiums are kept to 2 decimals.
struct TRecordFigures {
    double TotUnits = 0, TotCottonUnits = 0, UnitPrice = 0, UnitPriceLint = 0, Discounts = 0, Premiums = 0;
};
TRecordFigures RecordFigures(const TRecordFigures &Row, double Quantity, bool SpecialHarvestUnits, double Multiplier);

// Lint over the whole load, in per cent; 0 without a load.
double TurnOut(double TotCottonUnits, double TotUnits);

// A row of the hay, fodder and straw page over the job's worked area, each figure to 2 decimals.
struct TOtherRow {
    double TotUnits = 0, YieldPer = 0, UnitPrice = 0, Income = 0;
};
// Price or yield typed: the quantity follows the yield only when the two differ in whole units, so a typed
// quantity survives a later price change; then the income.
TOtherRow OtherPriceOrYieldChanged(const TOtherRow &Row, double JobWorkedArea);
// Quantity typed: the yield (0 without an area) and the income.
TOtherRow OtherUnitsChanged(const TOtherRow &Row, double JobWorkedArea);
// Income typed: the price (0 without a quantity).
TOtherRow OtherIncomeChanged(const TOtherRow &Row);

} // namespace HarvPanelCalc
