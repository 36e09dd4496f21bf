/*
 * Works out the figures of harvest loads and of hay, fodder and straw rows from the values passed
 * in, keeping no state between calls. The functions that react to a typed value take a copy of the
 * row, adjust the dependent figures and return it, so the caller must store the result.
 */
#include "vek/entry/HarvPanelCalc.h"

#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"

#include <cmath>

namespace HarvPanelCalc {

double NetPrice(const TLoadPrices &Prices, bool Cotton, bool CottonBudget, bool EditMode)
{
    if (!Cotton || CottonBudget)
        return Prices.BasePrice + Prices.Premiums - Prices.Discounts;
    return EditMode ? Prices.UnitPrice : 0;
}

TLoadPrices BackCalculateValue(const TLoadPrices &Prices, double TotUnits, double TotalValue)
{
    TLoadPrices p = Prices;
    if (p.UnitPrice == 0 || TotUnits <= 0)
        return p;
    const double price = Global::SafeDivide(TotalValue, TotUnits);
    // Base 300, premiums 10 and discounts 5 give a net price of 305. A value of 2900 for 10 units
    // means 290, so discounts become 20; a value of 3200 means 320, so premiums become 25. Either
    // way base plus premiums less discounts meets the new price.
    if (std::fabs(p.UnitPrice - price) > 1e-6 && p.BasePrice > 0) {
        if (p.UnitPrice - price >= 0)
            p.Discounts = Global::RoundToDecimals(2, p.BasePrice + p.Premiums - price);
        else
            p.Premiums = Global::RoundToDecimals(2, price - p.BasePrice + p.Discounts);
        // Possible when the old net price did not match its parts: base 300 alone with a net price
        // of 330, lowered to 320, gives a discount of -20, kept as a premium of 20.
        if (p.Discounts < 0) {
            p.Premiums = Global::RoundToDecimals(2, std::fabs(p.Discounts) + p.Premiums);
            p.Discounts = 0;
        }
    }
    // Set last, because the comparisons above need the old net price.
    p.UnitPrice = price;
    return p;
}

double UnitsFromYield(double Yield, double JobWorkedArea)
{
    return Yield * JobWorkedArea;
}

double YieldFromUnits(double TotUnits, double JobWorkedArea)
{
    return Global::SafeDivide(TotUnits, JobWorkedArea);
}

TRecordFigures RecordFigures(const TRecordFigures &Row, double Quantity, bool SpecialHarvestUnits, double Multiplier)
{
    TRecordFigures r;
    if (SpecialHarvestUnits) {
        // Four packages of 250 units at 50 each become 1000 units at 0.2, with the value still
        // 200. Prices stay unrounded here: a discount of 1 per package is 0.004 per unit, which
        // two decimals would lose.
        const double m = Multiplier > 0 ? Multiplier : 1.0;
        r.UnitPrice = Global::SafeDivide(Row.UnitPrice, m);
        r.UnitPriceLint = Global::SafeDivide(Row.UnitPriceLint, m);
        r.Discounts = Global::SafeDivide(Row.Discounts, m);
        r.Premiums = Global::SafeDivide(Row.Premiums, m);
        r.TotUnits = Quantity * m;
        r.TotCottonUnits = Row.TotCottonUnits * m;
    } else {
        r.UnitPrice = Row.UnitPrice;
        r.UnitPriceLint = Row.UnitPriceLint;
        r.Discounts = Global::RoundToDecimals(2, Row.Discounts);
        r.Premiums = Global::RoundToDecimals(2, Row.Premiums);
        r.TotUnits = Quantity;
        r.TotCottonUnits = Row.TotCottonUnits;
    }
    return r;
}

double TurnOut(double TotCottonUnits, double TotUnits)
{
    return Global::SafeDivide(TotCottonUnits, TotUnits) * 100;
}

TOtherRow OtherPriceOrYieldChanged(const TOtherRow &Row, double JobWorkedArea)
{
    TOtherRow r = Row;
    const double fromYield = r.YieldPer * JobWorkedArea;
    // With a yield of 2.5 over 100 the product is 250: a quantity of 250.3 stays, while 251 is
    // replaced by 250.
    if (std::round(r.TotUnits) != std::round(fromYield))
        r.TotUnits = Global::RoundToDecimals(2, fromYield);
    r.Income = Global::RoundToDecimals(2, r.TotUnits * r.UnitPrice);
    return r;
}

TOtherRow OtherUnitsChanged(const TOtherRow &Row, double JobWorkedArea)
{
    TOtherRow r = Row;
    r.YieldPer = JobWorkedArea != 0 ? Global::RoundToDecimals(2, r.TotUnits / JobWorkedArea) : 0;
    r.Income = Global::RoundToDecimals(2, r.TotUnits * r.UnitPrice);
    return r;
}

TOtherRow OtherIncomeChanged(const TOtherRow &Row)
{
    TOtherRow r = Row;
    // The typed income is kept even where the rounded price can't reproduce it: 100 over 3 units
    // gives 33.33.
    r.UnitPrice = r.TotUnits != 0 ? Global::RoundToDecimals(2, r.Income / r.TotUnits) : 0;
    return r;
}

} // namespace HarvPanelCalc
