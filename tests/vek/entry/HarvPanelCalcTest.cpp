// The harvest delivery page's sums: the net price, a typed value taken back into discount or premium, the yield of
// a budget, and one area's record of a load in packages or in the crop's unit.
#include "vek/entry/HarvPanelCalc.h"

#include <gtest/gtest.h>

using namespace HarvPanelCalc;

namespace {

TEST(HarvPanelCalcTest, ATypedValueMovesTheDiscountOrThePremium)
{
    const struct {
        const char *Name;
        TLoadPrices Before;
        double TotUnits, Value;
        TLoadPrices After;
    } cases[] = {
        {"lower: discount", {12, 2, 0, 10}, 50, 450, {12, 3, 0, 9}},
        {"higher: premium, the discount kept", {12, 2, 0, 10}, 50, 650, {12, 2, 3, 13}},
        {"lower with a premium: discount", {12, 0, 5, 17}, 50, 750, {12, 2, 5, 15}},
        // A lower value that still lies above base plus premium (a net price left from before) would need a
        // negative discount: it becomes premium.
        {"negative discount turned into premium", {12, 0, 0, 20}, 50, 750, {12, 0, 3, 15}},
        {"the same value changes nothing", {12, 2, 0, 10}, 50, 500, {12, 2, 0, 10}},
        {"no net price", {12, 12, 0, 0}, 50, 450, {12, 12, 0, 0}},
        {"no quantity", {12, 2, 0, 10}, 0, 450, {12, 2, 0, 10}},
        {"no base price: the net price alone follows", {0, 0, 0, 10}, 50, 450, {0, 0, 0, 9}},
        {"a third to 2 decimals", {10, 0, 0, 10}, 3, 20, {10, 3.33, 0, 20.0 / 3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const TLoadPrices p = BackCalculateValue(c.Before, c.TotUnits, c.Value);
        EXPECT_DOUBLE_EQ(p.BasePrice, c.After.BasePrice);
        EXPECT_DOUBLE_EQ(p.Discounts, c.After.Discounts);
        EXPECT_DOUBLE_EQ(p.Premiums, c.After.Premiums);
        EXPECT_DOUBLE_EQ(p.UnitPrice, c.After.UnitPrice);
        // The net price the page works out from the new parts agrees with the value typed, to the cent.
        if (c.Before.UnitPrice != 0 && c.TotUnits > 0 && c.Before.BasePrice > 0) {
            EXPECT_NEAR(NetPrice(p, false, false, false) * c.TotUnits, c.Value, 0.01 * c.TotUnits);
        }
    }
}

TEST(HarvPanelCalcTest, NetPriceYieldAndTurnOut)
{
    const TLoadPrices p{12, 2, 3, 99};
    EXPECT_DOUBLE_EQ(NetPrice(p, false, false, false), 13);
    EXPECT_DOUBLE_EQ(NetPrice(p, true, true, false), 13);
    EXPECT_DOUBLE_EQ(NetPrice(p, true, false, false), 0);
    EXPECT_DOUBLE_EQ(NetPrice(p, true, false, true), 99);
    EXPECT_DOUBLE_EQ(UnitsFromYield(2.5, 40), 100);
    EXPECT_DOUBLE_EQ(YieldFromUnits(100, 40), 2.5);
    EXPECT_DOUBLE_EQ(YieldFromUnits(100, 0), 0);
    EXPECT_DOUBLE_EQ(TurnOut(40, 160), 25);
    EXPECT_DOUBLE_EQ(TurnOut(40, 0), 0);
}

TEST(HarvPanelCalcTest, AnAreasRecordTurnsPackagesIntoUnits)
{
    const TRecordFigures row{3, 1, 40, 8, 2.004, 1.006};
    const struct {
        const char *Name;
        double Quantity;
        bool Special;
        double Multiplier;
        TRecordFigures Expected;
    } cases[] = {
        {"3 packages of 20 at 40 a package", 3, true, 20, {60, 20, 2, 0.4, 0.1002, 0.0503}},
        {"a package of no size counts as 1", 3, true, 0, {3, 1, 40, 8, 2.004, 1.006}},
        {"the crop's unit: the area's share, parts to 2 decimals", 1.5, false, 20, {1.5, 1, 40, 8, 2, 1.01}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const TRecordFigures r = RecordFigures(row, c.Quantity, c.Special, c.Multiplier);
        EXPECT_DOUBLE_EQ(r.TotUnits, c.Expected.TotUnits);
        EXPECT_DOUBLE_EQ(r.TotCottonUnits, c.Expected.TotCottonUnits);
        EXPECT_DOUBLE_EQ(r.UnitPrice, c.Expected.UnitPrice);
        EXPECT_DOUBLE_EQ(r.UnitPriceLint, c.Expected.UnitPriceLint);
        EXPECT_DOUBLE_EQ(r.Discounts, c.Expected.Discounts);
        EXPECT_DOUBLE_EQ(r.Premiums, c.Expected.Premiums);
    }
}

} // namespace
