// The shared unit classes: the owning list's look-ups and a unit's one-line description.
#include "lib/ovmapbase/UnitInfo.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

// Fills an owning list with two units and checks look-up by ID, the description of a copied unit
// and clearing.
TEST(UnitsList, LooksUpByIDAndDescribesAUnit)
{
    TestSupport::PinFormatSettings();
    TUnitsList list;
    auto kg = std::make_unique<TUnitInfo>();
    kg->UnitID = 2;
    kg->NameLong = QStringLiteral("Kilograms");
    kg->NameShort = QStringLiteral("kg");
    kg->TypeShort = QStringLiteral("M");
    kg->TypeLong = QStringLiteral("Mass");
    kg->Scale = 1000.5;
    kg->IsMetric = true;
    list.Add(std::move(kg));
    auto ea = std::make_unique<TUnitInfo>();
    ea->UnitID = 16;
    // Add returns the position of the new unit, 1 for the second, and takes over ownership.
    EXPECT_EQ(list.Add(std::move(ea)), 1);

    EXPECT_EQ(list.IndexOfUnitID(16), 1);
    EXPECT_EQ(list.IndexOfUnitID(3), -1);
    EXPECT_EQ(list.FindUnitInfoObject(2), list.GetObject(0));
    // An unknown ID raises here, while IndexOfUnitID answers it with -1.
    EXPECT_EQ(TestSupport::MessageOf([&] { list.FindUnitInfoObject(3); }), QStringLiteral("Unit 3 not found!"));

    // The copy is a separate object owned by the caller, yet describes itself with the values of
    // the first unit.
    const std::unique_ptr<TUnitInfo> copy = list.GetObject(0)->Duplicate();
    EXPECT_NE(copy.get(), list.GetObject(0));
    EXPECT_EQ(copy->Description(),
              QStringLiteral("UnitID = 2, Name Long = \"Kilograms\", Name Short = \"kg\", Type Long = \"Mass\", "
                             "Type Short = M, Scale = 1000.5, Metric = True, Imperial = False, Userdefined = False"));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}
