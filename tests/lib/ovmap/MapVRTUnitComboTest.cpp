// The rate screens' unit combo box: the unit's item is chosen only when it is found past the first item.

#include "lib/ovmap/MapVRTGlobal.h"

#include <gtest/gtest.h>

#include <QComboBox>

namespace {

TEST(MapVRTUnitCombo, TheUnitsItemIsChosenPastTheFirst)
{
    QComboBox combo;
    combo.addItems({QStringLiteral("Kg/Ha"), QStringLiteral("L/Ha"), QStringLiteral("cm")});
    combo.setCurrentIndex(1);
    MapVRTGlobal::SetVRTUnitComboItemIndex(&combo, vuCentimetres);
    EXPECT_EQ(combo.currentIndex(), 2);
    MapVRTGlobal::SetVRTUnitComboItemIndex(&combo, QStringLiteral("Kg/Ha"));
    EXPECT_EQ(combo.currentIndex(), 2) << "the first item is never chosen this way";
    MapVRTGlobal::SetVRTUnitComboItemIndex(&combo, QStringLiteral("T/Ha"));
    EXPECT_EQ(combo.currentIndex(), 2) << "not in the list";
    MapVRTGlobal::SetVRTUnitComboItemIndex(&combo, QStringLiteral("L/Ha"));
    EXPECT_EQ(combo.currentIndex(), 1);
}

} // namespace
