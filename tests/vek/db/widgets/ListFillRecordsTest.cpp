// The pickers of the records' screens: the seven season lists, the periods of a budget, the budget names and the
// columns of crop lookup combos.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/Version.h"
#include "vek/db/widgets/ListComboControls.h"
#include "vek/db/widgets/ListFillRecords.h"
#include "vek/records/PABR.h"

#include <QComboBox>

using namespace PadGlobals;

namespace {

// CroppingFixture::Build runs after the base SetUp, so the records it adds go into the fresh
// database. Version::Flags() returns a reference to state that outlives the test, so SetUp keeps a
// copy in Saved and TearDown writes it back.
class ListFillRecords : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CroppingFixture::Build();
        Saved = Version::Flags();
    }
    void TearDown() override
    {
        Version::Flags() = Saved;
        TVekDataFixture::TearDown();
    }
    static QStringList Items(const QComboBox &Combo)
    {
        QStringList items;
        for (int i = 0; i < Combo.count(); ++i)
            items << Combo.itemText(i);
        return items;
    }
    Version::TVersionFlags Saved;
};

TEST_F(ListFillRecords, SevenKindsOfSeasonList)
{
    for (const char *date : {"#8/1/2023#", "#3/1/2024#", "#9/1/2024#"}) {
        Exec(QStringLiteral("INSERT INTO PA_Diary (ClientID, TheDate, ChemRecs) VALUES (1, %1, True)")
                 .arg(QLatin1String(date)));
        Exec(QStringLiteral("INSERT INTO LA_Diary (ClientID, TheDate) VALUES (1, %1)").arg(QLatin1String(date)));
    }
    // A pasture record without a season counts by its calendar year.
    Exec(QStringLiteral("INSERT INTO PastureRecs (ClientID, JobNo, PdkID, [Year], TheDate, PABRID) VALUES "
                        "(1, 90, 11, NULL, #2/2/2022#, 0)"));
    // The index is the kind passed to FillYearsComboBox, and every row runs from the newest season
    // down. Kinds 3 and 6 give 2025 and 2024 where most others give 2024 and 2023. Kind 4 is where
    // the pasture record dated 2 February 2022 shows up, as 2022.
    const QStringList expected[] = {
        {"2024", "2023"}, {"2024", "2023"}, {"2024", "2023"}, {"2025", "2024"},
        {"2024", "2022"}, {"2024", "2023"}, {"2025", "2024"},
    };
    // One combo serves all seven kinds and starts with a stale item, so a fill that added to the
    // old items would fail the comparison.
    QComboBox combo;
    combo.addItem(QStringLiteral("stale"));
    for (int kind = 0; kind <= 6; ++kind) {
        FillYearsComboBox(kind, &combo);
        EXPECT_EQ(Items(combo), expected[kind]) << kind;
    }
    FillPaddockYearsComboBox(&combo);
    EXPECT_EQ(Items(combo), expected[0]);
    // The kinds run from 0 to 6, and 7 is the first number past them.
    EXPECT_THROW(FillYearsComboBox(7, &combo), Exception);
}

TEST(BudgetPeriodPickers, MonthsOrWeeksRefilled)
{
    QComboBox monthly, weekly;
    // A month that is partly covered counts: 15 January to 20 March gives three items. The item
    // data holds the first day of the month, so item 1 carries 1 February.
    FillObjectWithBudgetDates(&monthly, true, SysUtils::EncodeDate(2011, 1, 15), SysUtils::EncodeDate(2011, 3, 20));
    ASSERT_EQ(monthly.count(), 3);
    EXPECT_EQ(monthly.itemText(0), QStringLiteral("January 2011"));
    EXPECT_EQ(monthly.itemText(2), QStringLiteral("March 2011"));
    EXPECT_EQ(monthly.itemData(1).toInt(), int(SysUtils::EncodeDate(2011, 2, 1)));
    // Weeks step by seven days from the start date, and the end date is included: 3, 10 and 17
    // January.
    FillObjectWithBudgetDates(&weekly, false, SysUtils::EncodeDate(2011, 1, 3), SysUtils::EncodeDate(2011, 1, 17));
    ASSERT_EQ(weekly.count(), 3);
    EXPECT_EQ(weekly.itemText(0), QStringLiteral("Mon. 3 January 2011"));
    EXPECT_EQ(weekly.itemText(2), QStringLiteral("Mon. 17 January 2011"));
    EXPECT_EQ(weekly.itemData(1).toInt(), int(SysUtils::EncodeDate(2011, 1, 10)));
    // Refilled, not added to; another kind of object is left alone.
    FillObjectWithBudgetDates(&weekly, true, SysUtils::EncodeDate(2011, 1, 3), SysUtils::EncodeDate(2011, 1, 4));
    EXPECT_EQ(weekly.count(), 1);
    QObject other;
    EXPECT_NO_THROW(FillObjectWithBudgetDates(&other, true, 0, 100));
}

TEST_F(ListFillRecords, BudgetNamesCombo)
{
    // Alpha is inserted last yet expected first, ahead of the Budget 2024 record that is already
    // there after SetUp, so the names are sorted.
    PABR::InsertPABRRecord(0, 650, QStringLiteral("Alpha"), 3, 0, 0, 0, 0, 2025, false);
    QComboBox mapped, plain;
    PABR::FillBudgetNamesCombo(&mapped, true);
    PABR::FillBudgetNamesCombo(&plain, false);
    ASSERT_EQ(plain.count(), 2);
    EXPECT_EQ(plain.itemText(0), QStringLiteral("Alpha"));
    EXPECT_EQ(plain.itemText(1), QStringLiteral("Budget 2024"));
    ASSERT_EQ(mapped.count(), 2);
}

TEST_F(ListFillRecords, CropLookupColumns)
{
    TwwDBLookupCombo combo;
    Version::Flags().UseViticulture = false;
    SetCropLookupDisplayFields(&combo);
    // An entry holds field, width and title, parted by tabs. The flag swaps the first two fields,
    // while the widths 20 and 15 stay with the position. The second call must replace the three
    // columns, not add to them.
    EXPECT_EQ(combo.Selected(), (QStringList{"Variety\t20\tVariety", "CropName\t15\tCrop Name", "Area\t10\tArea"}));
    Version::Flags().UseViticulture = true;
    SetCropLookupDisplayFields(&combo);
    EXPECT_EQ(combo.Selected(), (QStringList{"CropName\t20\tCrop Name", "Variety\t15\tVariety", "Area\t10\tArea"}));
}

} // namespace
