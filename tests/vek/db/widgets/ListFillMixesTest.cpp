// Mixes in outlines and menus, and the other two-level outlines, over schema-made tables.
#include "tests/vek/db/widgets/ListFillFixture.h"
#include "vek/db/widgets/ListFillMixes.h"
#include "vek/db/dbUtil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>

using namespace dBLists;

namespace {

// The fixture seeds chemical and machinery mixes with their units, consumables and methods. The
// tests fill outlines through the specific fillers and menus through FillMixes with a query from
// CreateMixQuery, then cover the other outlines with two levels. Some tests add to or change the
// seeded rows before filling again.
class ListFillMixes : public TListFillFixture {
protected:
    void SetUp() override
    {
        TListFillFixture::SetUp();
        // Roundup belongs to two chemical mixes and "Any tractor" to two machinery mixes, so
        // members must repeat under each mix. The machine operations 0, 5 and 3 are there for the
        // menu's filter.
        ExecAll({"INSERT INTO Units (UnitID, Unit) VALUES (1, 'L/ha'), (2, 'kg/ha')",
                 "INSERT INTO Consumables (ConID, Consumable, Type, ApplUnits) VALUES (1, 'Roundup', 2, 1), "
                 "(2, 'Hammer', 2, 1), (3, 'Wetter', 2, 1), (4, 'Urea', 1, 2)",
                 "INSERT INTO ChemMixes (ClientID, MixName, ConID, Rate) VALUES (1, 'Knockdown', 1, 1.5), "
                 "(1, 'Knockdown', 2, 0.025), (1, 'Knockdown', 3, 0.2), (1, 'Spot & spray', 1, 2)",
                 "INSERT INTO WorkList (MethodID, Method, MachOpID) VALUES (1, 'Any tractor', 0), (2, 'Disc', 5), "
                 "(3, 'Plough', 3)",
                 "INSERT INTO MachMixes (ClientID, MixName, MethodID, Rate) VALUES (1, 'General', 1, 1), "
                 "(1, 'Sowing set', 2, 1), (1, 'Sowing set', 1, 1), (1, 'Tillage', 3, 1)"});
    }
};

TEST_F(ListFillMixes, AMixIsATopItemWithItsMembersBelow)
{
    TMultiOutline outline;
    FillChemMixes(&outline);
    // A member shows its rate with the consumable's own unit, decimals kept as entered. Members
    // are not sorted by name: Roundup stands before Hammer.
    EXPECT_EQ(Items(&outline), (QStringList{"Knockdown=-", "  Roundup   (1.5L/ha)=1", "  Hammer   (0.025L/ha)=2",
                                            "  Wetter   (0.2L/ha)=3", "Spot & spray=-", "  Roundup   (2L/ha)=1"}));
    TMultiOutline machinery;
    FillMachMixes(&machinery);
    // The outline shows mixes of every operation, including Tillage; the narrowing to one
    // operation is tested with the menu.
    EXPECT_EQ(Items(&machinery), (QStringList{"General=-", "  Any tractor=1", "Sowing set=-", "  Disc=2",
                                              "  Any tractor=1", "Tillage=-", "  Plough=3"}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(ListFillMixes, MenusOfferOneItemPerMix)
{
    QMenu menu;
    QList<int> clicked;
    // The test owns the query and lends FillMixes a plain pointer, which allows the same query to
    // be filled from more than once.
    std::unique_ptr<TovQuery> chem = ListFillMixQueries::CreateMixQuery(QStringLiteral("ChemMixes"));
    FillMixes(&menu, chem.get(), [&](QAction *item) { clicked << item->data().toInt(); });
    QStringList captions;
    for (QAction *a : menu.actions())
        captions << a->text();
    // The ampersand is doubled so that it shows instead of underlining the next letter.
    EXPECT_EQ(captions, (QStringList{"Knockdown", "Spot && spray"}));
    EXPECT_TRUE(menu.isEnabled());
    menu.actions().at(1)->trigger();
    EXPECT_EQ(clicked, QList<int>{1});

    // Machinery mixes: only those of operation 0 or of the operation being entered.
    ListFillServices::CurrentMachOpID = 5;
    std::unique_ptr<TovQuery> mach = ListFillMixQueries::CreateMixQuery(QStringLiteral("MachMixes"));
    FillMixes(&menu, mach.get(), {});
    captions.clear();
    for (QAction *a : menu.actions())
        captions << a->text() + QLatin1Char('=') + a->data().toString();
    // General passes through operation 0 and Sowing set through Disc with operation 5, while
    // Tillage has operation 3 and is left out. Each action's data is the mix's first member: for
    // Sowing set that is Disc, 2, not "Any tractor", 1.
    EXPECT_EQ(captions, (QStringList{"General=1", "Sowing set=2"}));

    // The second fill with the same query must see the deletion, so the rows are read anew. With
    // nothing to offer, the menu is emptied and disabled.
    Exec(QStringLiteral("DELETE FROM MachMixes"));
    FillMixes(&menu, mach.get(), {});
    EXPECT_TRUE(menu.actions().isEmpty());
    EXPECT_FALSE(menu.isEnabled());
}

TEST_F(ListFillMixes, WrongTargetsAndQueriesAreReported)
{
    QLabel label;
    std::unique_ptr<TovQuery> chem = ListFillMixQueries::CreateMixQuery(QStringLiteral("ChemMixes"));
    FillMixes(&label, chem.get());
    // FillMixes needs a member column besides MixName. This query has just the one column, so the
    // fill ends in an assertion that is recorded as a trap and does not escape to the caller.
    TovQuery noMember;
    noMember.SetName(QStringLiteral("Odd"));
    noMember.SetDatabaseName(QStringLiteral("VekLocal"));
    noMember.SetSQL(QStringLiteral("SELECT MixName FROM ChemMixes"));
    TMultiOutline outline;
    FillMixes(&outline, &noMember);
    // This is an ASSERT because the lines below index into Traps directly.
    ASSERT_EQ(Shell.Traps.size(), 2);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Lists.FillMixes()"));
    EXPECT_EQ(Shell.Traps[0].Message, QStringLiteral("Lists.FillMixes()"));
    EXPECT_TRUE(Shell.Traps[1].Message.startsWith(QStringLiteral("Assertion failure")));
}

TEST_F(ListFillMixes, GaugesWithTheirYearsNewestFirst)
{
    ExecAll({"INSERT INTO RainGauges (ClientID, GaugeID, Gauge) VALUES (1, 1, 'House'), (1, 2, 'Creek')",
             "INSERT INTO MonthTot (GaugeID, Year, Rain) VALUES (1, '2010', 5), (1, '2012', 3), (2, '2011', 4)"});
    TMultiOutline outline;
    FillGaugeYear(&outline);
    // Gauges are sorted by name and their years downwards. A year item carries the ID of its
    // gauge, so either level leads to the same gauge.
    EXPECT_EQ(Items(&outline), (QStringList{"Creek=2", "  2011=2", "House=1", "  2012=1", "  2010=1"}));
    // The filler reads through the shared fetch query and must leave it closed for the next user.
    EXPECT_FALSE(dbUtil::FetchQuery()->Active());
}

TEST_F(ListFillMixes, FertilisersWithTheirNutrients)
{
    ExecAll({"INSERT INTO MasterNutrients (NutrientID, Nutrient) VALUES (1, 'N'), (2, 'P'), (3, 'S')",
             "UPDATE Consumables SET FertType = 1 WHERE ConID = 4",
             "INSERT INTO Consumables (ConID, Consumable, Type, FertType) VALUES (5, 'Blend A', 1, 2)",
             "INSERT INTO FertNutrList (ConID, NutrientID, Percent) VALUES (4, 1, 46), (5, 2, 10.5), (5, 3, 2)"});
    TMultiOutline outline;
    FillFertNutrBlends(&outline, false);
    EXPECT_EQ(Items(&outline), (QStringList{"Urea=4", "  N - 46%=4"}));
    FillFertNutrBlends(&outline, true);
    // With true the blend joins the straight fertiliser instead of replacing it. The nutrient
    // items carry the ConID of their fertiliser, not the NutrientID.
    EXPECT_EQ(Items(&outline), (QStringList{"Blend A=5", "  P - 10.5%=5", "  S - 2%=5", "Urea=4", "  N - 46%=4"}));
}

TEST_F(ListFillMixes, ProduceItemsAlwaysEndWithWool)
{
    TMultiOutline outline;
    FillProduceItems(&outline);
    // Wool is not a row of the register: it is added with the fixed ID -1, so the list is usable
    // even when the table is empty.
    EXPECT_EQ(Items(&outline), (QStringList{"Produce Item=-", "  Wool=-1"}));
    ExecAll({"INSERT INTO LS_ProduceRegister (ProduceID, Item) VALUES (2, 'Milk'), (1, 'Eggs')"});
    FillProduceItems(&outline);
    EXPECT_EQ(Items(&outline), (QStringList{"Produce Item=-", "  Eggs=1", "  Milk=2", "  Wool=-1"}));
}

} // namespace
