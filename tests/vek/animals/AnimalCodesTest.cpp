// Visual ID years and trait definitions as the register reads them.

#include "tests/vek/support/VekDataFixture.h"
#include "vek/animals/TraitObjects.h"
#include "vek/animals/VisualIDFormat.h"

#include <gtest/gtest.h>

TEST(VisualIDYears, TwoDigitYearsAreExpandedAroundEighty)
{
    const std::vector<std::pair<int, int>> cases = {{0, 2000},  {5, 2005},   {80, 2080},   {81, 1981},
                                                    {95, 1995}, {999, 2899}, {1000, 1000}, {2026, 2026}};
    for (const auto &[year, expanded] : cases)
        EXPECT_EQ(VisualIDFormat::ExpandVIDYear(year), expanded) << year;
}

TEST(TraitTypes, CapitalCodesAloneHaveTexts)
{
    const std::vector<std::pair<const char *, const char *>> cases = {{"N", "Numeric"}, {"T", "Text"}, {"L", "List"},
                                                                      {"B", "Yes/No"},  {"D", "Date"}, {"n", ""},
                                                                      {"", ""},         {"X", ""},     {"NT", ""}};
    for (const auto &[code, text] : cases)
        EXPECT_EQ(TraitObjects::TraitTypeText(QLatin1String(code)), QLatin1String(text)) << code;
}

TEST_F(TVekDataFixture, ATraitIsSingleForCreateTypeSInEitherCase)
{
    for (const char *values :
         {"(1, 3, 'Fleece', 'S')", "(1, 4, 'Score', 's')", "(1, 5, 'Weight', 'M')", "(1, 6, 'Colour', NULL)"})
        Exec(QStringLiteral("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, CreateType) VALUES ") +
             QLatin1String(values));
    const std::vector<std::pair<int, bool>> cases = {{3, true},  {4, true},  {5, false}, {6, false},
                                                     {7, false}, {0, false}, {-3, false}};
    for (const auto &[id, single] : cases)
        EXPECT_EQ(TraitObjects::TraitIsSingle(id), single) << id;
}
