// The paddock lists of the report selectors.

#include "lib/ovglob/MultiOutline.h"
#include "tests/vek/reports/ListingSupport.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/reports/forms/PdkYearList.h"

#include <QComboBox>
#include <QListWidget>

using namespace ReportSelections;

namespace {

using PdkYearListTest = ListingFixture;

// The same routine is tried on three kinds of control: a list and an outline, which it fills, and
// a combo box, which it must refuse through the error trap and not by an exception that reaches
// the caller.
TEST_F(PdkYearListTest, PaddocksOfASeasonFillAListOrAnOutline)
{
    ExecAll(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'Hill'), (1, 2, 'Creek')"));
    ExecAll(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, Paddock, IsCurrent) VALUES "
                           "(1, 1, 11, 'North', 'N', -1), (1, 1, 12, 'South', 'S', -1), (1, 2, 21, 'Flat', 'F', 0)"));
    // Season 2025 holds South and Flat, season 2024 only North, so a filter on 2025 must drop
    // North and leave two of the three paddocks.
    ExecAll(QStringLiteral(
        "INSERT INTO fpystats (ClientID, FarmID, PdkID, [Year]) VALUES (1, 1, 12, '2025'), (1, 2, 21, '2025'), "
        "(1, 1, 11, '2024')"));
    QListWidget list;
    // A season text that is not a number of 2 or more lists every paddock.
    for (const char *season : {"1", "", "abc"}) {
        Fill_PdkYearList(&list, QString::fromLatin1(season));
        // The count stays at 3 on each pass over the same list, so a fill replaces the earlier
        // entries and does not append to them.
        ASSERT_EQ(list.count(), 3) << season;
        EXPECT_EQ(list.item(0)->text(), QStringLiteral("Flat: Creek"));
        // The paddock's ID travels with the item. Flat is listed although its IsCurrent is 0.
        EXPECT_EQ(Global::SlotID(Global::ItemObject(list.item(0))), 21);
    }
    Fill_PdkYearList(&list, QStringLiteral("2025"));
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("South: Hill"));
    EXPECT_EQ(Global::SlotID(Global::ItemObject(list.item(1))), 12);

    TMultiOutline outline;
    Fill_PdkYearList(&outline, QStringLiteral("1"));
    // Two farms at level 1 and three paddocks below them make 5 items, numbered from 1: Creek,
    // Flat, Hill, North, South. Item 5 is therefore South, with ID 12.
    ASSERT_EQ(outline.ItemCount(), 5);
    EXPECT_EQ(outline.Items(1)->Text, QStringLiteral("Creek"));
    EXPECT_EQ(outline.Items(2)->Level(), 2);
    EXPECT_EQ(outline.Items(3)->Text, QStringLiteral("Hill"));
    EXPECT_EQ(Global::SlotID(outline.Items(5)->Data), 12);

    // Checked before the combo box is tried, so the single trap counted below can only come from
    // that call.
    EXPECT_TRUE(Shell.Traps.isEmpty());
    QComboBox combo;
    Fill_PdkYearList(&combo, QStringLiteral("1"));
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Fill_PdkYearList"));
    EXPECT_EQ(Shell.Traps[0].ClassName, QStringLiteral("EBadParam"));
}

} // namespace
