// The cost rules of machinery and manual task rows: one table of cases over the cost-type letters, for hours and
// for cost units, with the manual tasks' differences; the applied tonnes of a row's cost units; the default hours
// of a method; a typed manual total.
#include "tests/vek/support/VekDataFixture.h"

#include "vek/db/Units.h"
#include "vek/entry/WorkCosts.h"

#include <gtest/gtest.h>

namespace {

using WorkCosts::TCostBasis;

TEST(WorkCosts, EachLetterCostsItsComponentPerAreaUnit)
{
    // Hours 2, cost units 100 (5 tonnes), over 10 area units, 400 plants.
    const TCostBasis hours{2, 100, 5, 10, false, 400, false, false};
    TCostBasis units = hours;
    units.ForCostUnits = true;
    TCostBasis manual = hours;
    manual.Manual = true;
    TCostBasis rows = hours;
    rows.RowSelection = true;
    const struct {
        const char *Letter;
        double Rate;
        const TCostBasis &Basis;
        bool Null;
        std::optional<double> Expected;
    } cases[] = {
        {"T", 60, hours, false, 12}, // rate x hours / area
        {"T", 60, units, false, {}}, // hours rule stays when the cost units change
        {"t", 60, hours, false, 12}, // letters in either case
        {"H", 0.5, hours, false, 5}, // rate x cost units / area
        {"H", 0.5, units, false, 5},
        {"V", 0.05, hours, false, 5}, // per applied litre: no division by area
        {"V", 0.05, units, false, 5},
        {"M", 8, hours, false, 4}, // rate x tonnes / area
        {"M", 8, units, false, 4},
        {"M", 8, manual, false, {}}, // manual tasks keep their value
        {"I", 0.1, hours, true, 0},  // piece work without row selection
        {"I", 0.1, rows, true, 4},   // plants x rate / area, only while empty
        {"I", 0.1, rows, false, {}},
        {"I", 0.1, units, true, {}},
        {"O", 9, hours, false, 0},
        {"O", 9, units, false, {}},
        {"A", 9, hours, false, {}}, // a typed value per area stays
        {"", 9, hours, false, {}},
        {"T", 1, TCostBasis{1, 0, 0, 3, false, 0, false, false}, false, 0.33}, // rounded to cents
    };
    for (const auto &c : cases) {
        const auto value = WorkCosts::ComponentValue(QLatin1String(c.Letter), c.Rate, c.Basis, c.Null);
        EXPECT_EQ(value.has_value(), c.Expected.has_value()) << c.Letter << " " << c.Rate;
        if (value && c.Expected) {
            EXPECT_DOUBLE_EQ(*value, *c.Expected) << c.Letter << " " << c.Rate;
        }
    }
}

class WorkCostsUnits : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        for (const char *row : {"2, 'kg', 'Kilograms', 'M', 1, True, False", "3, 't', 'Tonnes', 'M', 1000, True, False",
                                "6, 'L', 'Litres', 'L', 1, True, False"})
            Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial) "
                                "VALUES (%1)")
                     .arg(QLatin1String(row)));
        Units::RefreshUnitsList();
    }
    void TearDown() override
    {
        Units::DestroyUnitsList();
        TVekDataFixture::TearDown();
    }
};

TEST_F(WorkCostsUnits, CostUnitsOfMassAreCountedInTonnes)
{
    EXPECT_DOUBLE_EQ(WorkCosts::AppliedTonnesOf(5000, 2, 0), 5);
    EXPECT_DOUBLE_EQ(WorkCosts::AppliedTonnesOf(5, 3, 0), 5);
    EXPECT_DOUBLE_EQ(WorkCosts::AppliedTonnesOf(400, 6, 0), 400); // not a mass
    EXPECT_DOUBLE_EQ(WorkCosts::AppliedTonnesOf(7, 0, 0), 7);     // no unit
}

TEST(WorkCosts, DefaultHoursAndATypedManualTotal)
{
    // Machinery takes the job's hours to one decimal, else the worked area by the method's area per hour.
    EXPECT_EQ(WorkCosts::DefaultHours(false, 2.46, 40, 10), std::optional(2.5));
    EXPECT_EQ(WorkCosts::DefaultHours(false, 0, 40, 3), std::optional(13.3));
    EXPECT_EQ(WorkCosts::DefaultHours(false, 0, 40, 0), std::nullopt);
    // Manual tasks never the job's hours, and two decimals.
    EXPECT_EQ(WorkCosts::DefaultHours(true, 2.46, 40, 3), std::optional(13.33));
    EXPECT_EQ(WorkCosts::DefaultHours(true, 2.46, 40, 0), std::nullopt);
    // 300 over 10 units with labour 10 and contract 5 raises labour to 25; 100 changes nothing; no area, nothing.
    EXPECT_EQ(WorkCosts::LabourForTypedTotal(300, 10, 10, 5), std::optional(25.0));
    EXPECT_EQ(WorkCosts::LabourForTypedTotal(100, 10, 10, 5), std::nullopt);
    EXPECT_EQ(WorkCosts::LabourForTypedTotal(300, 0, 10, 5), std::nullopt);
}

} // namespace
