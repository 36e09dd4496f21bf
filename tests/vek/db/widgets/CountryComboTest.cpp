// The country picker.
#include "tests/vek/db/CountryFixture.h"
#include "vek/db/widgets/CountryCombo.h"

#include <QComboBox>

using CountryTests::CountrySettings;

// Fills a bare combo box and checks its row count, its first and last captions and the number
// stored beside the last one.
TEST_F(CountrySettings, TheComboListsTheCountriesByNameWithTheirIDs)
{
    QComboBox combo;
    Country::FillCountryCombo(&combo, 0);
    ASSERT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Anywhere"));
    EXPECT_EQ(combo.itemText(3), QStringLiteral("United States"));
    EXPECT_EQ(combo.itemData(3).toInt(), 3);
}
