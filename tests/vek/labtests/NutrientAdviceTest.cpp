// The vineyard nutrient advice: the range lookups (the smallest upper bound wins, soil measures by name), the range
// type from the crop, the rules of every nutrient as a table of answers in and codes out, codes sorted as text, the
// advice text from the advice table, the printed lines, the state and the soil answers kept within their ranges.
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/labtests/NutrientAdvice.h"

#include <gtest/gtest.h>

namespace {

using namespace NutrientAdvice;

// Both inserts in SetUp are given this name, so range rows and advice rows go to the same place.
const QString kCB = QStringLiteral("VEKClientsAndBudgets");

// Supplies the two tables the advice reads: ranges that turn a level into a class, and texts that
// turn a code into advice. Tests that need neither are plain TESTs without the fixture.
class NutrientAdviceData : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // Soil measures have NutrientID 0 and are told apart by name; leaf nutrients have a number
        // and an empty name. Neighbouring ranges share a bound, such as 6.5 for Acid and Neutral,
        // so a lookup must decide between two matching rows. Nutrient 203 also has a PinotNoir row
        // that overlaps two of its Normal ones.
        ExecValues(QStringLiteral(
                       "INSERT INTO MeradoNutrRecmdOutComes (NutrientID, Nutrient, RangeType, OutCome, LowerValue, "
                       "UpperValue) VALUES (0, 'SoilAcid', 'Normal', 'Acid', 3, 6.5), (0, 'SoilAcid', 'Normal', "
                       "'Neutral', 6.5, 7.5), (0, 'SoilAcid', 'Normal', 'Alkaline', 7.5, 10), (0, 'ExtractPot', "
                       "'Normal', 'Low', 0, 100), (0, 'ExtractPot', 'Normal', 'Adequate', 100, 200), (0, 'ExtractPot', "
                       "'Normal', 'High', 200, 1000), (0, 'AcNitrogen', 'CoolMild', 'Low', 0, 20), (0, 'AcNitrogen', "
                       "'CoolMild', 'Medium', 20, 50), (0, 'AcNitrogen', 'CoolMild', 'High', 50, 400), (0, "
                       "'AcNitrogen', 'Hot', 'Low', 0, 40), (0, 'AcNitrogen', 'Hot', 'Medium', 40, 80), (0, "
                       "'AcNitrogen', 'Hot', 'High', 80, 500), (203, '', 'Normal', 'Deficient', 0, 0.1), (203, '', "
                       "'Normal', 'Adequate', 0.1, 0.5), (203, '', 'PinotNoir', 'Adequate', 0.2, 0.6), (203, '', "
                       "'Normal', 'Luxury', 0.5, 2)"),
                   kCB);
        // The codes are inserted out of order, and code 11 exists for two nutrients, so that a
        // lookup by code alone or in table order would show.
        ExecValues(QStringLiteral("INSERT INTO MeradoNutrRecmd (NutrientID, NutrientName, RecCode, Recommendation) "
                                  "VALUES (203, 'P', '12', 'Twelve.'), (203, 'P', '110', '  One ten.  '), (203, 'P', "
                                  "'11', 'Eleven.'), (192, 'B', '11', 'Boron eleven.')"),
                   kCB);
    }
    // The starting point of every rule case: pH 6 is Acid (3 to 6.5), potassium 50 is Low (0 to
    // 100) and nitrogen 10 is Low in the cool climate (0 to 20). The values are texts, as TFacts
    // holds them.
    static TFacts Facts(const QString &PH = QStringLiteral("6"))
    {
        TFacts f;
        f.PHText = PH;
        f.PotassiumText = QStringLiteral("50");
        f.NitrogenText = QStringLiteral("10");
        return f;
    }
};

TEST_F(NutrientAdviceData, RangesAreLookedUpByNumberOrMeasureAndTheSmallestUpperBoundWins)
{
    // A shared bound of two ranges: the one ending there.
    EXPECT_EQ(LookupOutcome(203, QString(), QStringLiteral("Normal"), 0.5), QStringLiteral("Adequate"));
    // Just past the shared bound only Luxury (0.5 to 2) still fits.
    EXPECT_EQ(LookupOutcome(203, QString(), QStringLiteral("Normal"), 0.51), QStringLiteral("Luxury"));
    // The range type matters: 0.55 is Adequate for PinotNoir (0.2 to 0.6) but would be Luxury
    // under Normal.
    EXPECT_EQ(LookupOutcome(203, QString(), QStringLiteral("PinotNoir"), 0.55), QStringLiteral("Adequate"));
    // A level above the last upper bound, here 2, has no class and gives an empty text, not the
    // nearest class.
    EXPECT_EQ(LookupOutcome(203, QString(), QStringLiteral("Normal"), 3), QString());
    EXPECT_EQ(LookupOutcome(0, QStringLiteral("SoilAcid"), QStringLiteral("Normal"), 6.5), QStringLiteral("Acid"));
    EXPECT_EQ(LookupOutcome(0, QStringLiteral("SoilAcid"), QStringLiteral("Normal"), -1), QString());
    // The whole span of a measure, from its smallest lower bound to its largest upper bound: 3
    // from Acid and 10 from Alkaline.
    EXPECT_EQ(GetNutrientValueRange(QStringLiteral("SoilAcid")), std::make_pair(3.0, 10.0));
    // The range types are taken together here: CoolMild ends at 400 and Hot at 500, so the upper
    // end is 500.
    EXPECT_EQ(GetNutrientValueRange(QStringLiteral("AcNitrogen")), std::make_pair(0.0, 500.0));
    // An unknown measure gives 0 and 0, which a caller cannot tell from a real span except by its
    // zero width.
    EXPECT_EQ(GetNutrientValueRange(QStringLiteral("Nothing")), std::make_pair(0.0, 0.0));
    EXPECT_EQ(NutrientRangeTexts(203, QStringLiteral("Normal")), std::make_pair(QStringLiteral("0"), QStringLiteral("2")));
    // No row exists for nutrient 199, so the texts fall back to 0 and 1000.
    EXPECT_EQ(NutrientRangeTexts(199, QStringLiteral("Normal")), std::make_pair(QStringLiteral("0"), QStringLiteral("1000")));
    // Two decimals, rounded, with neither thousands separators nor an exponent for large numbers.
    EXPECT_EQ(FormatLevel(1234567.456), QStringLiteral("1234567.46"));
}

// Needs no database, since the range type comes from the crop's names alone.
TEST(NutrientAdviceRangeType, TheCropsNamesPickTheFirstCultivarGroupMentioned)
{
    // The second case names two groups, Red Globe as variety and Ramsey as rootstock, and the
    // variety's group is taken. "Red globe" and " Ram sey" show that blanks and the case of
    // letters do not stop a match. A crop that mentions no group, or has no names at all, is
    // Normal.
    struct {
        QString Crop, Variety, Clone, Root, Expected;
    } cases[] = {
        {"Grapes", "Pinot Noir", "", "", "PinotNoir"},
        {"Grapes", "Red globe", "", "Ramsey", "RedGlobe"},
        {"Grapes", "Shiraz", "", " Ram sey", "Ramsey"},
        {"Grapes", "Shiraz", "", "", "Normal"},
        {"", "", "", "", "Normal"},
    };
    for (const auto &c : cases) {
        TCropInfo crop;
        crop.Fields = {{QStringLiteral("CropName"), c.Crop},
                       {QStringLiteral("Variety"), c.Variety},
                       {QStringLiteral("Clone"), c.Clone},
                       {QStringLiteral("RootStock"), c.Root}};
        EXPECT_EQ(GetRangeType(crop), c.Expected) << c.Variety.toStdString();
    }
}

// Soil answers: pH 6 is acid, 7 neutral, 8 alkaline, 20 none; potassium 50 low, 500 high; nitrogen (cool) 10 low,
// 30 medium, 100 high.
struct TCodeCase {
    int Nutrient;
    // The class of the leaf level, handed over ready made; only the soil classes are looked up
    // from the facts.
    const char *Class;
    // Changes the default facts for one case. It may be empty, which means the defaults are used
    // as they are.
    std::function<void(TFacts &)> Set;
    // The expected codes, separated by single blanks and in the order AdviceCodes returns them, so
    // a change of order fails as well.
    const char *Codes;
};

// The fixture is needed because the facts carry soil values as typed, and their classes come from
// the range rows.
TEST_F(NutrientAdviceData, EveryNutrientsRulesGiveTheirCodes)
{
    // Makes a setter that replaces the pH only. The lambda keeps the bare pointer, which is fine
    // for string literals because they live as long as the program.
    auto ph = [](const char *V) { return [V](TFacts &f) { f.PHText = QLatin1String(V); }; };
    // Read neighbouring rows as pairs, since most differ in one fact. Symptoms add 12 and 51 to
    // the first phosphorus row, and "adequate" in small letters still matches. For MarginalHigh,
    // pH 8 gives 46 but pH 20, which has no class, drops it and keeps 47. Boron treated without
    // symptoms gives the same 15 as no answers at all. Nitrogen 30 is Medium in the cool climate
    // (20 to 50) but Low in the hot one (0 to 40), so HotClimate changes the class as well as the
    // range.
    const TCodeCase cases[] = {
        // Phosphorus
        {Phosphorus, "Adequate", [](TFacts &f) { f.Answers.PhosphorusTESTSOK = f.Answers.PhosphorusHISTORYOK = true; },
         "23 33 48 63 71"},
        {Phosphorus, "adequate",
         [](TFacts &f) { f.Answers.PhosphorusTESTSOK = f.Answers.PhosphorusHISTORYOK = f.Answers.PhosphorusSYMPTOMS = true; },
         "12 23 33 48 51 63 71"},
        {Phosphorus, "Adequate", ph("8"), "24 34 49 71"},
        {Phosphorus, "Luxury", [](TFacts &f) { f.PHText = QStringLiteral("8"); f.Answers.PhosphorusTESTSOK = true; },
         "23 34 410"},
        {Phosphorus, "Deficient", [](TFacts &f) { f.PHText = QStringLiteral("7"); f.Answers.PhosphorusHISTORYOK = true; },
         "22 31 42 62 71"},
        {Phosphorus, "MarginalLow", [](TFacts &f) { f.Answers.PhosphorusSYMPTOMS = f.Answers.PhosphorusTESTSOK = true; },
         "11 21 32 43 61"},
        {Phosphorus, "MarginalHigh", ph("8"), "22 32 46 47 72"},
        {Phosphorus, "MarginalHigh", ph("20"), "22 32 47 72"},
        {Phosphorus, "MarginalHigh", [](TFacts &f) { f.Answers.PhosphorusTESTSOK = f.Answers.PhosphorusHISTORYOK = true; },
         "21 31 45 61 71"},
        {Phosphorus, "MarginalHigh", [](TFacts &f) { f.PHText = QStringLiteral("7"); f.Answers.PhosphorusTESTSOK = true; },
         "21 32 73"},
        {Phosphorus, "MarginalHigh", [](TFacts &f) { f.PHText = QStringLiteral("7"); f.Answers.PhosphorusHISTORYOK = true; },
         "22 31 46 62 71"},
        // Boron
        {Boron, "Marginal", [](TFacts &f) { f.Answers.BoronSOILTREAT = f.Answers.BoronSYMPTOMS = true; }, "13"},
        {Boron, "Marginal", [](TFacts &f) { f.Answers.BoronSYMPTOMS = true; }, "14"},
        {Boron, "Marginal", [](TFacts &f) { f.Answers.BoronSOILTREAT = true; }, "15"},
        {Boron, "Marginal", nullptr, "15"},
        {Boron, "Deficient", nullptr, "12"},
        {Boron, "Excess", [](TFacts &f) { f.Answers.BoronSOILTREAT = true; }, "110"},
        {Boron, "High", nullptr, "19"},
        // Magnesium: R is a rootstock on the crop.
        {Magnesium, "Deficient",
         [](TFacts &f) { f.Answers.MagnesiumSYMPTOMS = true; f.Crop.Fields[QStringLiteral("RootStock")] = QStringLiteral("Ramsey"); },
         "11 21 31"},
        {Magnesium, "MarginalLow", [](TFacts &f) { f.Answers.MagnesiumSYMPTOMS = true; }, "21 32"},
        {Magnesium, "MarginalLow", ph("7"), "35"},
        {Magnesium, "Marginal", [](TFacts &f) { f.Answers.MagnesiumSYMPTOMS = true; }, "22 36"},
        {Magnesium, "Adequate", nullptr, "38"},
        // Manganese
        {Manganese, "Toxic", ph("8"), "119"},
        {Manganese, "Excess", ph("8"), "118"},
        {Manganese, "Excess",
         [](TFacts &f) { f.Answers.ManganeseSPRAYED = true; f.Crop.Fields[QStringLiteral("AttrWaterLoggingInRootZone")] = true; },
         "111"},
        {Manganese, "Deficient", [](TFacts &f) { f.Answers.ManganeseSPRAYED = true; }, "12 21"},
        {Manganese, "Marginal", [](TFacts &f) { f.PHText = QStringLiteral("7"); f.Answers.ManganeseSYMPTOMS = true; },
         "16 21"},
        {Manganese, "Satisfactory", ph("20"), "14"},
        {Manganese, "Satisfactory", [](TFacts &f) { f.PHText = QStringLiteral("7"); f.Answers.ManganeseSPRAYED = true; },
         "110"},
        // Zinc, iron, copper
        {Zinc, "Marginal", [](TFacts &f) { f.Answers.ZincSPRAYED = true; }, "11 21 31"},
        {Zinc, "Contaminated", nullptr, "12 23 33"},
        {Iron, "Anything", [](TFacts &f) { f.Answers.IronSYMPTOMS = true; }, "11 21"},
        {Copper, "Low", [](TFacts &f) { f.Answers.CopperSprayed = true; }, "12"},
        {Copper, "High", nullptr, "15"},
        // Potassium: the crop name without blanks, the soil potassium class, waterlogging.
        {Potassium, "Luxury", [](TFacts &f) { f.Crop.Fields[QStringLiteral("CropName")] = QStringLiteral("Cabernet Sauvig"); },
         "11 45 52"},
        {Potassium, "Deficient", [](TFacts &f) { f.Answers.PotassiumEARLYSYMPTOMS = true; f.PotassiumText = QStringLiteral("500"); },
         "31 42 44 52"},
        {Potassium, "Marginal",
         [](TFacts &f) { f.Answers.PotassiumVERAISSYMPTOMS = true; f.Crop.Fields[QStringLiteral("AttrWaterLoggingInRootZone")] = true; },
         "32 43 51"},
        {Potassium, "Adequate",
         [](TFacts &f) { f.Answers.PotassiumEARLYSYMPTOMS = true; f.Crop.Fields[QStringLiteral("CropName")] = QStringLiteral("Pinot Noir"); },
         "21 31 37 45 52"},
        {Potassium, "Luxury", [](TFacts &f) { f.Answers.PotassiumEARLYSYMPTOMS = true; }, "37 45 52"},
        // Chloride
        {Chloride, "High", nullptr, "16 21 34"},
        {Chloride, "Marginal", [](TFacts &f) { f.Answers.ChlorideSYMPTOMS = true; }, "13 21 33"},
        // Nitrogen: the wish by the applied class of the climate.
        {Nitrogen, "Any", [](TFacts &f) { f.Wish = TFacts::Same; f.NitrogenText = QStringLiteral("30"); }, "11 24"},
        {Nitrogen, "Any", [](TFacts &f) { f.Wish = TFacts::Same; f.NitrogenText = QStringLiteral("30"); f.StateWA = true; },
         "11 24 31"},
        {Nitrogen, "Any", [](TFacts &f) { f.HotClimate = true; f.NitrogenText = QStringLiteral("30"); }, "11 26"},
        {Nitrogen, "Any", [](TFacts &f) { f.Wish = TFacts::Less; f.NitrogenText = QStringLiteral("100"); }, "11 23"},
    };
    for (const TCodeCase &c : cases) {
        // Every case starts from fresh facts, so the answers set by one row cannot leak into the
        // next.
        TFacts f = Facts();
        // Calling an empty std::function throws, so the rows with nullptr have to be passed over
        // here.
        if (c.Set)
            c.Set(f);
        EXPECT_EQ(AdviceCodes(c.Nutrient, QLatin1String(c.Class), f).join(QLatin1Char(' ')), QLatin1String(c.Codes))
            << c.Nutrient << " " << c.Class << " " << c.Codes;
    }
}

TEST_F(NutrientAdviceData, CodesSortAsTextAndPickTheirAdviceInThatOrder)
{
    // Compared as text, "110" falls between "11" and "12", and "410" between "41" and "42"; a
    // numeric sort would put both at the end. The order matters because it is the order in which
    // the advice paragraphs appear.
    QStringList codes{QStringLiteral("12"), QStringLiteral("110"), QStringLiteral("11"), QStringLiteral("42"),
                      QStringLiteral("410"), QStringLiteral("41")};
    SortCodes(codes);
    EXPECT_EQ(codes.join(QLatin1Char(' ')), QStringLiteral("11 110 12 41 410 42"));
    // Codes without a row are skipped; texts are trimmed and apart by an empty line; another nutrient's are not read.
    EXPECT_EQ(AdviceText(203, {QStringLiteral("11"), QStringLiteral("110"), QStringLiteral("12"), QStringLiteral("99")}),
              QStringLiteral("Eleven.\n\n  One ten.  \n\nTwelve."));
    // Nutrient 192 has only code 11, so code 12 gives an empty text although nutrient 203 has a
    // row for it.
    EXPECT_EQ(AdviceText(192, {QStringLiteral("12")}), QString());
}

TEST(NutrientAdvicePrint, LinesAreWrappedAt130BetweenSeparators)
{
    TLeafRecord r;
    r.Year = QStringLiteral("2026");
    r.Site = QStringLiteral("S'1");
    // Ten characters with its blank, which makes the wrapping easy to count: n words take 10n - 1
    // characters once the last blank is gone.
    const QString word = QStringLiteral("abcdefghi ");
    // Three situations in one text: 199 characters of short words that need a second line, an
    // empty line between paragraphs, and a run of 140 characters with no place to break.
    const QString advice = word.repeated(20).trimmed() + QStringLiteral("\n\nwell-drained ") + QString(140, QLatin1Char('x'));
    // The phenology is passed with blanks around it and is expected without them in the heading.
    const QStringList lines = PrintLines(QStringLiteral("Petiole Nutrient Recommendations"), QStringLiteral("Monday"), r,
                                         QStringLiteral("North : Top - Grapes"), QStringLiteral(" Flowering "), advice);
    // The separators are 120 characters wide, ten fewer than the text may be, so the two widths
    // must not be mixed up.
    const QString rule(120, QLatin1Char('-'));
    // An ASSERT, because the checks below index up to lines[13] and would read past the end of a
    // shorter list.
    ASSERT_GE(lines.size(), 14);
    // The heading always takes these eight lines, the last one empty, so the advice starts at
    // index 8.
    EXPECT_EQ(lines.mid(0, 8), QStringList({rule, QStringLiteral("Petiole Nutrient Recommendations for Monday"),
                                            QStringLiteral("Vintage : 2026"), QStringLiteral("Area : North : Top - Grapes"),
                                            QStringLiteral("Site Number : S'1"), QStringLiteral("Phenology : Flowering"),
                                            rule, QString()}));
    EXPECT_EQ(lines[8], word.repeated(13).trimmed()); // 129 characters: the 14th word would pass 130
    // The remaining 7 of the 20 words, 69 characters, stay on a line of their own; the next
    // paragraph is not pulled up to fill it.
    EXPECT_EQ(lines[9], word.repeated(7).trimmed());
    EXPECT_EQ(lines[10], QString());
    // The long run does not fit behind this word, so the line ends at the blank between them and
    // the blank is dropped.
    EXPECT_EQ(lines[11], QStringLiteral("well-drained"));
    EXPECT_EQ(lines[12], QString(130, QLatin1Char('x'))); // no break: cut at the width
    // What is left of the 140 characters after the cut at 130.
    EXPECT_EQ(lines[13], QString(10, QLatin1Char('x')));
    EXPECT_EQ(lines.mid(14), QStringList({QString(), rule}));
}

TEST(NutrientAdviceAnswers, AreaTextStateAndRanges)
{
    TCropInfo crop;
    crop.Fields = {{QStringLiteral("Farm"), QStringLiteral("North")}, {QStringLiteral("Pdk"), QStringLiteral("Block 1")},
                   {QStringLiteral("CropName"), QStringLiteral("Grapes")}, {QStringLiteral("Clone"), QStringLiteral("C7")},
                   {QStringLiteral("Area"), 2.5}};
    // The area is shown with the unit passed in, and the clone follows the crop name.
    EXPECT_EQ(AreaText(crop, QStringLiteral("ha")), QStringLiteral("North : Block 1 - Grapes C7 [2.5 ha]"));
    // A crop without fields gives an empty text, not the bare separators and brackets.
    EXPECT_EQ(AreaText(TCropInfo(), QStringLiteral("ha")), QString());
    // Dots, surrounding blanks and the case of letters do not matter for the abbreviation, as this
    // line and the next show.
    EXPECT_EQ(StateIndexOf(QStringLiteral(" S.A. ")), 4);
    EXPECT_EQ(StateIndexOf(QStringLiteral("w.a")), 7);
    // Full state names are not recognised; -1 means no state was found.
    EXPECT_EQ(StateIndexOf(QStringLiteral("Victoria")), -1);
    // The same pair GetNutrientValueRange gives for SoilAcid in the fixture's data.
    const std::pair<double, double> range{3, 10};
    EXPECT_EQ(ForcedIntoRange(6.5, false, range), QVariant(6.5));
    // This is not a clamp to the nearest bound: 20 lies above the range but becomes the lower
    // bound 3, not 10.
    EXPECT_EQ(ForcedIntoRange(20, false, range), QVariant(3.0));
    EXPECT_EQ(ForcedIntoRange(2, false, range), QVariant(3.0));
    // With the flag set, even a value inside the range is replaced by the lower bound.
    EXPECT_EQ(ForcedIntoRange(6.5, true, range), QVariant(3.0));
    // An empty value takes the same path and comes out as a number, so the result can be used
    // without a check for empty.
    EXPECT_EQ(ForcedIntoRange(QVariant(), true, range), QVariant(3.0));
}

} // namespace
