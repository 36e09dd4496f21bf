// The default stock-on-hand tolerances: an empty table reads 0, the categories are found by chemical letter or
// consumable type, a save leaves exactly the fourteen rows in order, and a failing insert leaves the table as it was.
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/db/InvSOH_Tolerances.h"

#include <gtest/gtest.h>

namespace {

class InvSOHTolerancesTest : public TVekDataFixture {};

TEST_F(InvSOHTolerancesTest, AnEmptyTableReadsZeroAndRowsAreFoundByLetterOrType)
{
    TInvSOH_Tolerances t;
    t.Herbicides_Value_Tolerance = 99;
    t.LoadTolerances();
    for (const auto &c : TInvSOH_Tolerances::Categories())
        EXPECT_EQ(t.*c.Value + t.*c.Percent, 0) << c.Name;

    // A seed dressing row and a veterinary row are nobody's default; a NULL reads 0.
    ExecValues(QStringLiteral("INSERT INTO InvTolerances (ConType, ChemType, ValueTolerance, PercentageTolerance) VALUES "
                        "(2, 'H', 12, 3), (9, '', 40, NULL), (1, '', 5, 6), (2, 'S', 77, 77), (16, '', 88, 88)"));
    t.LoadTolerances();
    EXPECT_EQ(t.Herbicides_Value_Tolerance, 12);
    EXPECT_EQ(t.Herbicides_Percent_Tolerance, 3);
    EXPECT_EQ(t.LiquidFerts_Value_Tolerance, 40);
    EXPECT_EQ(t.LiquidFerts_Percent_Tolerance, 0);
    EXPECT_EQ(t.GranularFerts_Percent_Tolerance, 6);
    EXPECT_EQ(t.Sundries_Value_Tolerance, 0);
    EXPECT_EQ(t.Fungicides_Value_Tolerance, 0);
}

TEST_F(InvSOHTolerancesTest, ASaveWritesExactlyTheFourteenRowsOrNothing)
{
    ExecValues(QStringLiteral("INSERT INTO InvTolerances (ConType, ChemType, ValueTolerance, PercentageTolerance) VALUES "
                        "(16, '', 1, 1), (2, 'F', 2, 2)"));
    TInvSOH_Tolerances t;
    t.Fungicides_Value_Tolerance = 5;
    t.Attractants_Percent_Tolerance = 7;
    t.Sundries_Value_Tolerance = 9;
    t.SaveTolerances();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ConType, ChemType, ValueTolerance, PercentageTolerance FROM "
                                       "InvTolerances ORDER BY rowid")),
              (QStringList{"2|F|5|0", "2|H|0|0", "2|I|0|0", "2|W|0|0", "2|A|0|0", "2|O|0|0", "2|D|0|0", "2|R|0|0",
                           "2|E|0|0", "2|G|0|0", "2|T|0|7", "9||0|0", "1||0|0", "4||9|0"}));
    TInvSOH_Tolerances back;
    back.LoadTolerances();
    EXPECT_EQ(back.Sundries_Value_Tolerance, 9);
    EXPECT_EQ(back.Attractants_Percent_Tolerance, 7);

    // The eighth insert fails: the table keeps the rows of the save before.
    const QStringList before = QueryRows(QStringLiteral("SELECT * FROM InvTolerances ORDER BY ConType, ChemType"));
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON InvTolerances WHEN NEW.ChemType = 'R' BEGIN "
                        "SELECT RAISE(ABORT, 'injected fault'); END"));
    t.Sundries_Value_Tolerance = 1;
    EXPECT_ANY_THROW(t.SaveTolerances());
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM InvTolerances ORDER BY ConType, ChemType")), before);
}

} // namespace
