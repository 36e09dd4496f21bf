// The register's code lists, Visual ID years and trait definitions.

#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/animals/AnimalCodes.h"
#include "vek/animals/TraitObjects.h"
#include "vek/animals/VisualIDFormat.h"
#include "vek/db/Settings.h"

#include <QScopeGuard>

#include <functional>

#include <gtest/gtest.h>

// Drives the code-list, Visual ID and trait-type functions with tables of inputs and expected
// answers, looping over each table so that a failing row is named in its message and the rows
// after it still run. The conversions need no database. The tests on TVekDataFixture do: one reads
// inserted trait rows, the other writes the display options to the configuration and reads them
// back. The Visual ID format, the program flags and the configuration's set-up are shared by the
// whole process, so a test that changes the format puts it back, and the configuration is
// finalised by a scope guard.
TEST(VisualIDYears, TwoDigitYearsAreExpandedAroundEighty)
{
    // The pairs sit on both sides of each limit. 80 is the last year to get 2000 added (2080) and
    // 81 the first to get 1900 (1981). 999 still gets 1900, which makes 2899, and from 1000 on a
    // year stays as given.
    const std::vector<std::pair<int, int>> cases = {{0, 2000},  {5, 2005},   {80, 2080},   {81, 1981},
                                                    {95, 1995}, {999, 2899}, {1000, 1000}, {2026, 2026}};
    for (const auto &[year, expanded] : cases)
        EXPECT_EQ(VisualIDFormat::ExpandVIDYear(year), expanded) << year;
}

// Each part takes its fixed width where the last one ended (and its separator); a part that is no number reads as
// 0; reading stops after the number.
TEST(VisualIDYears, SplittingReadsFixedWidthsInTheFormatsOrder)
{
    struct TCase {
        const char *VisualID;
        VIDFormat::TVIDFormat Format;
        const char *Expected; // prefix|year|number
    };
    // A default-made format reads four characters of year, five of tag and four of number, so
    // "2025ABCDE0012" falls into 2025, ABCDE and 0012. The other formats start as copies of it and
    // change just what their case is about.
    const VIDFormat::TVIDFormat standard;
    VIDFormat::TVIDFormat dashed = standard;
    dashed.Separator = QStringLiteral("-");
    // With the number in place 0, the tag and year after it are never reached: "0012ABCDE2025"
    // gives 12, an empty prefix and year 0.
    VIDFormat::TVIDFormat numberFirst = standard;
    numberFirst.NumberOrder = 0;
    numberFirst.YearOrder = 2;
    numberFirst.TagOrder = 1;
    // The tag is put behind the number as well as switched off, so the number follows the year
    // directly: "250012" is cut into 25 and 0012. The year stays 25, since the split does not
    // expand it as ExpandVIDYear does.
    VIDFormat::TVIDFormat noTag = standard;
    noTag.IncTag = false;
    noTag.TagOrder = 2;
    noTag.NumberOrder = 1;
    noTag.YearDigits = 2;
    const std::vector<TCase> cases = {
        {"2025ABCDE0012", standard, "ABCDE|2025|12"},
        {"2025-ABCDE-0012", dashed, "ABCDE|2025|12"},
        {"XX25ABCDEZZ12", standard, "ABCDE|0|0"}, // no numbers where they should be
        {"0012ABCDE2025", numberFirst, "|0|12"},  // nothing is read after the number
        {"250012", noTag, "|25|12"},              // a two-digit year stands as it is
        {"20", standard, "|20|0"},                // a short Visual ID leaves the rest empty
    };
    // A copy by value, not a reference: UseFormat in the loop replaces the shared format, and the
    // last line needs the first one to put back.
    const VIDFormat::TVIDFormat kept = VIDFormat::Format();
    for (const TCase &c : cases) {
        VIDFormat::UseFormat(c.Format);
        // The outputs start with values no case expects. A part the split leaves untouched would
        // show as "old" or -1, so the short "20" proves that prefix and number are reset even when
        // there is nothing to read for them.
        QString prefix = QStringLiteral("old");
        int year = -1, number = -1;
        VisualIDFormat::SplitVisualID(QLatin1String(c.VisualID), prefix, year, number);
        EXPECT_EQ(QStringLiteral("%1|%2|%3").arg(prefix).arg(year).arg(number), QLatin1String(c.Expected))
            << c.VisualID;
    }
    // EXPECT_EQ does not leave the test, so this is reached after a failed case too, and later
    // tests split by the format they expect.
    VIDFormat::Format() = kept;
}

TEST(TraitTypes, CapitalCodesAloneHaveTexts)
{
    // The code must match as a whole and in capitals: "n" and "NT" give an empty text, just as the
    // unknown "X" does.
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
    // Traits 3 and 4 show that "S" and "s" count alike. Trait 6 has a null CreateType, and 7, 0
    // and -3 have no row; these answer false rather than raise an error.
    const std::vector<std::pair<int, bool>> cases = {{3, true},  {4, true},  {5, false}, {6, false},
                                                     {7, false}, {0, false}, {-3, false}};
    for (const auto &[id, single] : cases)
        EXPECT_EQ(TraitObjects::TraitIsSingle(id), single) << id;
}

TEST(AnimalCodeLists, ConversionsAndTheirEdges)
{
    using namespace AnimalCodes;
    // One entry per conversion, with its pairs of input and expected output. Since Convert takes
    // and gives text, functions on an int or a bool are wrapped in lambdas that translate the
    // argument.
    struct TCase {
        const char *Name;
        std::function<QString(const QString &)> Convert;
        std::vector<std::pair<const char *, const char *>> Pairs;
    };
    // Turns a function that answers an int into one that answers text, so that an index can be
    // compared in the same table: SexCodeToIndex("F") is 2 and is compared as "2".
    const auto number = [](const std::function<int(const QString &)> &f) {
        return [f](const QString &s) { return QString::number(f(s)); };
    };
    // The conversions differ in how strict they are, and the pairs hold them to it. SexTextToCode
    // refuses "male", while SexCodeToIndex takes it as 1. Unknown is index 4 for SexIndexToText,
    // yet SexCodeToIndex gives 0 for "U", so the two are not inverses. MatingTypeText answers "-"
    // where the others answer an empty text.
    const std::vector<TCase> cases = {
        {"SexCodeToText",
         SexCodeToText,
         {{"M", "Male"}, {"F", "Female"}, {"N", "Neuter"}, {"U", "Unknown"}, {"X", ""}}},
        {"SexTextToCode", SexTextToCode, {{"Male", "M"}, {"Unknown", "U"}, {"male", ""}, {"", ""}}},
        {"SexIndexToText",
         [](const QString &s) { return SexIndexToText(s.toInt()); },
         {{"1", "Male"}, {"4", "Unknown"}, {"0", ""}, {"5", ""}}},
        {"SexCodeToIndex", number(SexCodeToIndex), {{"male", "1"}, {"F", "2"}, {"neuter", "3"}, {"U", "0"}, {"", "0"}}},
        {"FirstLetterUpper", FirstLetterUpper, {{"female", "F"}, {"", ""}}},
        {"AnimalStatusText",
         [](const QString &s) { return AnimalStatusText(s.toInt()); },
         {{"0", "Current"}, {"4", "Killed (Rations)"}, {"8", "Not Current"}, {"9", ""}, {"-1", ""}}},
        {"MatingTypeText",
         MatingTypeText,
         {{"N", "Natural"},
          {"AI", "Non-Syncronized AI"},
          {"SAI", "Syncronized AI"},
          {"IVF", "IVF"},
          {"H", "Hand"},
          {"ai", "-"},
          {"", "-"}}},
        {"BirthTypeTextToCode",
         BirthTypeTextToCode,
         {{"AI Sired (AI)", "AI"}, {"AI Sired (A)", "A"}, {"ai and et (ae)", "AE"}, {"Natural", ""}, {"", ""}}},
        {"BirthTypeCodeToText",
         BirthTypeCodeToText,
         {{"AI", "AI Sired (AI)"}, {"a", "AI Sired (A)"}, {"et", "Embryo Transfer (ET)"}, {"EA", ""}, {"", ""}}},
        {"RearTypeTextToCode", RearTypeTextToCode, {{"Natural", "N"}, {"Fostered", "F"}, {"natural", ""}}},
        {"RearTypeCodeToText", RearTypeCodeToText, {{"n", "Natural"}, {"H", "Hand"}, {"X", ""}, {"", ""}}},
        {"YesNoText", [](const QString &s) { return YesNoText(s == QLatin1String("1")); }, {{"1", "Yes"}, {"0", "No"}}},
        {"IsYesText",
         [](const QString &s) { return YesNoText(IsYesText(s)); },
         {{"Yes", "Yes"}, {"yes", "No"}, {"True", "No"}, {"", "No"}}},
    };
    for (const TCase &c : cases)
        for (const auto &[in, out] : c.Pairs)
            EXPECT_EQ(c.Convert(QLatin1String(in)), QLatin1String(out)) << c.Name << "(" << in << ")";
    // sexAll stands for no single sex and so has an empty code; the four others give the letters
    // that SexCodeToText reads.
    const std::vector<std::pair<TSexType, const char *>> types = {{TSexType::sexAll, ""},
                                                                  {TSexType::sexMales, "M"},
                                                                  {TSexType::sexFemales, "F"},
                                                                  {TSexType::sexNeuters, "N"},
                                                                  {TSexType::sexUnknown, "U"}};
    for (const auto &[type, code] : types)
        EXPECT_EQ(SexTypeToCode(type), QLatin1String(code)) << int(type);
}

TEST(AnimalCodeLists, FillersClearOrAppendAsEachDoes)
{
    using namespace AnimalCodes;
    // The entry "old" tells the two kinds of filler apart: it must be gone after one that clears
    // and still be first after one that appends.
    QStringList list{"old"};
    FillSexList(list);
    EXPECT_EQ(list, (QStringList{"Male", "Female", "Neuter", "Unknown"}));
    list = QStringList{"old"};
    FillStatusList(list);
    // "old" plus the nine texts of status 0 to 8 makes ten. ASSERT rather than EXPECT, because
    // first() and last() below must not run on an empty list.
    ASSERT_EQ(list.size(), 10);
    EXPECT_EQ(list.first(), QStringLiteral("old"));
    EXPECT_EQ(list.mid(1, 3), (QStringList{"Current", "Agisted Away", "Transfer Out"}));
    EXPECT_EQ(list.last(), QStringLiteral("Not Current"));
    // The list still holds the ten entries from above, so finding exactly five now shows that this
    // filler clears first. The two fillers after it are shown to clear in the same way, by what
    // the one before left.
    FillBirthTypeList(list);
    EXPECT_EQ(list,
              (QStringList{"Natural (N)", "AI Sired (A)", "AI Sired (AI)", "Embryo Transfer (ET)", "AI and ET (AE)"}));
    FillRearTypeList(list);
    EXPECT_EQ(list, (QStringList{"Natural", "Hand", "Fostered"}));
    FillIntroductionCodeList(list);
    EXPECT_EQ(list, (QStringList{"B", "D", "P", "L", "S", "A", "E"}));
}

TEST_F(TVekDataFixture, DisplayOptionsAreSavedAndReadIntoTheFlags)
{
    ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
    ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
    // Runs however the test is left, so the next test does not find the configuration still set to
    // this database.
    const auto done = qScopeGuard([] { ConfigFiler::FinaliseConfigFiler(); });
    ProgramOptions::TProgramFlags &f = ProgramOptions::Flags();
    // Pairs each option number with its configuration key and the address of its flag. The
    // pointers lead into the shared flags, so the loop sees what SetAnimalDisplayOption really
    // changed.
    const std::vector<std::tuple<int, const char *, bool *>> options = {{1, "SA_ShowNickname", &f.SA_ShowNickname},
                                                                        {2, "SA_ShowOtherID", &f.SA_ShowOtherID},
                                                                        {3, "SA_ShowTattoo", &f.SA_ShowTattoo},
                                                                        {4, "SA_ShowEID", &f.SA_ShowEID},
                                                                        {5, "SA_ShowSex", &f.SA_ShowSex}};
    // The flag is first set to the opposite value, and the configuration is read with the opposite
    // as its default. A setter that did nothing, or a key never written, would therefore fail in
    // either pass.
    for (const bool value : {true, false})
        for (const auto &[option, key, flag] : options) {
            *flag = !value;
            AnimalCodes::SetAnimalDisplayOption(option, value);
            EXPECT_EQ(*flag, value) << key;
            EXPECT_EQ(ConfigFiler::GetConfigBoolean(3, QLatin1String(key), !value), value) << key;
        }
    // 0 and 6 lie just outside options 1 to 5 and must change nothing. The pass with false ran
    // last, so SA_ShowSex is stored as false and would read true if option 6 were taken for 5.
    const ProgramOptions::TProgramFlags before = f;
    AnimalCodes::SetAnimalDisplayOption(6, true);
    AnimalCodes::SetAnimalDisplayOption(0, true);
    EXPECT_EQ(f.SA_ShowNickname, before.SA_ShowNickname);
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(3, QStringLiteral("SA_ShowSex"), false));
}
