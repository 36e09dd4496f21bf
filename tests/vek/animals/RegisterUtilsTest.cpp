// The register's shared routines: import dates, comma texts, masks, name look-ups and the weight kind of an
// imported weighing.

#include "lib/ovdata/ConfigFiler.h"
#include "tests/support/HostileNames.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"
#include "vek/animals/DetailRecords.h"
#include "vek/animals/RegisterUtils.h"
#include "vek/animals/TraitObjects.h"
#include "vek/animals/VisualIDFormat.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace RegisterUtils;

// Routines that need no database are checked first on plain values, and the look-ups then run
// against a small set of rows that RegisterLookups inserts for each test. Most checks are tables
// of input and expected result, with small negative numbers standing for outcomes other than a
// date or an ID. The weight kind is worked out in two ways, by GetWeightIDForAnimal and by the
// texts of the weights page, and both must agree. Missing rows mostly give empty texts, while bad
// input may raise an exception instead.
TEST(RegisterUtilities, ImportDatesCommaTextsAndMasks)
{
    const double today = double(SysUtils::Date());
    struct TDate {
        const char *Text;
        bool NullDefault, YearFirst;
        double Expected; // -1 NULL, -2 today, -3 raises
    };
    // The year-first switch matters for the eight-digit form: "05/03/2024" is read as 5 March
    // although the switch is on. Text that is not accepted gives NULL or today's date, depending
    // on NullDefault, but a ten-character date with slashes and an impossible day raises.
    for (const TDate &c : std::initializer_list<TDate>{
             {"20240229", true, true, SysUtils::EncodeDate(2024, 2, 29)},
             {"29022024", true, false, SysUtils::EncodeDate(2024, 2, 29)},
             {"20240230", true, true, -1}, // 30 February keeps the default
             {"20240230", false, true, -2},
             {"00000000", true, true, -1},
             {"2024AB01", false, true, -2},
             {"05/03/2024", true, true, SysUtils::EncodeDate(2024, 3, 5)},
             {"31/02/2024", true, true, -3}, // an invalid 10-character date raises
             {"2024-03-05", true, true, -1},
             {"5/03/2024", false, false, -2}, // nine characters
             {"", true, false, -1},
         }) {
        // The starting value is neither NULL nor an expected date, so a call that leaves the
        // variable untouched fails the check.
        QVariant date = 123;
        if (c.Expected == -3) {
            EXPECT_THROW(ParseImportDate(QLatin1String(c.Text), c.NullDefault, c.YearFirst, date), Exception) << c.Text;
            continue;
        }
        ParseImportDate(QLatin1String(c.Text), c.NullDefault, c.YearFirst, date);
        if (c.Expected == -1)
            EXPECT_TRUE(date.isNull()) << c.Text;
        else
            EXPECT_EQ(date.toDouble(), c.Expected == -2 ? today : c.Expected) << c.Text;
    }
    // Blanks around an item are dropped, and quotes keep a comma inside it. A trailing comma adds
    // an empty last item, yet a lone comma between blanks gives one empty item, not two.
    for (const auto &[text, items] : std::initializer_list<std::pair<const char *, QStringList>>{
             {"", {}},
             {"a, b ,c", {"a", "b", "c"}},
             {"\"Smith, J\", 5", {"Smith, J", "5"}},
             {"a,b,", {"a", "b", ""}},
             {"a,,b", {"a", "", "b"}},
             {" , ", {""}},
         })
        EXPECT_EQ(SplitCommaText(QLatin1String(text)), items) << text;
    // A negative number of places is treated like zero places.
    for (const auto &[places, mask] :
         std::initializer_list<std::pair<int, const char *>>{{-1, "0"}, {0, "0"}, {1, "0.0"}, {2, "0.00"}})
        EXPECT_EQ(DecimalFormatMask(places), QLatin1String(mask));
    // The text is trimmed only when a comma is found; without one it comes back unchanged, blanks
    // included.
    EXPECT_EQ(TextBeforeComma(QStringLiteral(" AB12 , Daisy, F")), QStringLiteral("AB12"));
    EXPECT_EQ(TextBeforeComma(QStringLiteral(" AB12 ")), QStringLiteral(" AB12 "));
    EXPECT_EQ(LastCharacter(QStringLiteral("ABC")), QStringLiteral("C"));
    EXPECT_TRUE(IsNumberText(QStringLiteral(" 12.5 ")));
    EXPECT_FALSE(IsNumberText(QStringLiteral("12a")));
    // Zeros are counted across the whole text, not just in one run: three before the letter and
    // one after it.
    EXPECT_EQ(CountZeroChars(QStringLiteral("1000a0")), 4);
    EXPECT_EQ(TextToByte(QStringLiteral("17")), 17);
    EXPECT_THROW(TextToByte(QStringLiteral("x")), Exception);
    EXPECT_EQ(ByteToText(200), QStringLiteral("200"));
    EXPECT_EQ(GetPaddockName(-1), QStringLiteral("*Yards*")); // no query: there is no database here
}

class RegisterLookups : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        VIDFormat::UseFormat({});
        // For livestock type 3 the age windows overlap on purpose: 101 covers 150 to 250 days, 99
        // covers 220 to 300 and 98 covers 220 to 260. Type 4 has window 102, from 300 to 400 days.
        // Animal 1 is in mob 5 and has a birth date; animal 2 is off any mob and has none. The
        // fates differ in InPickList and AdminOnly, one of them with a NULL.
        for (const char *row : {
                 "INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk) VALUES (1, 1, 7, 'Creek')",
                 "INSERT INTO LS_Categories (CatID, Category, LivestockType) VALUES (12, 'Cows', 3)",
                 "INSERT INTO LS_Categories (CatID, Category, LivestockType) VALUES (13, 'Ewes', 4)",
                 "INSERT INTO LS_MobsList (ClientID, MobID, MobCode, NickName) VALUES (1, 5, 'CW12A', 'Cows')",
                 "INSERT INTO LS_MobsList (ClientID, MobID, MobCode) VALUES (1, 6, NULL)",
                 "INSERT INTO SA_WeightList (WeightID, WeightName, LivestockTypeID, StartAge, EndAge) VALUES (101, "
                 "'Weaning', 3, 150, 250)",
                 "INSERT INTO SA_WeightList (WeightID, WeightName, LivestockTypeID, StartAge, EndAge) VALUES (99, "
                 "'Overlap', 3, 220, 300)",
                 "INSERT INTO SA_WeightList (WeightID, WeightName, LivestockTypeID, StartAge, EndAge) VALUES (98, "
                 "'Same start', 3, 220, 260)",
                 "INSERT INTO SA_WeightList (WeightID, WeightName, WeightShortName, LivestockTypeID, StartAge, EndAge) "
                 "VALUES (102, 'Yearling', 'YW', 4, 300, 400)",
                 "INSERT INTO SA_TraitList (TraitID, TraitLongName, TraitShortName, ExportName) VALUES (201, "
                 "'Scrotal circumference', NULL, 'SC')",
                 "INSERT INTO SA_Formula (FormulaID, FormulaName, ExportName) VALUES (301, 'Gain', 'GAIN')",
                 "INSERT INTO SA_BreedIndexes (BreedIndexID, LongName, ExportName) VALUES (401, 'Index', 'IDX')",
                 "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, MobID, BirthDate) VALUES (1, 1, "
                 "'2024AA130001', 5, 45000)",
                 "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, MobID) VALUES (1, 2, '2024AB990002', -99)",
                 "INSERT INTO LS_Fates (FateID, Name, InPickList, AdminOnly) VALUES (1, 'Sold', -1, 0)",
                 "INSERT INTO LS_Fates (FateID, Name, InPickList, AdminOnly) VALUES (2, 'Died', -1, NULL)",
                 "INSERT INTO LS_Fates (FateID, Name, InPickList, AdminOnly) VALUES (3, 'Culled', -1, -1)",
                 "INSERT INTO LS_Fates (FateID, Name, InPickList) VALUES (4, 'Hidden', 0)",
             })
            Exec(QString::fromLatin1(row));
    }
    void TearDown() override
    {
        // The format set in SetUp is held outside the fixture object, so it is unloaded here,
        // before the base class takes its data down.
        VIDFormat::UnloadVIDFormat();
        TVekDataFixture::TearDown();
    }
};

TEST_F(RegisterLookups, NamesAreLookedUpByIDAndMissingRowsGiveEmptyTexts)
{
    EXPECT_EQ(GetPaddockName(7), QStringLiteral("Creek"));
    EXPECT_EQ(GetPaddockName(8), QString());
    // Both texts start filled, so the call has to overwrite them.
    QString nick = QStringLiteral("x"), code = QStringLiteral("x");
    GetMobCodeAndNickName(5, nick, code);
    EXPECT_EQ(nick + QLatin1Char('|') + code, QStringLiteral("Cows|CW12A"));
    // Mob 6 exists but has neither code nor nickname. Both texts must become empty and not keep
    // mob 5's values from the call before.
    GetMobCodeAndNickName(6, nick, code);
    EXPECT_EQ(nick + QLatin1Char('|') + code, QStringLiteral("|"));
    EXPECT_EQ(GetMobCode(404), QString());
    // The ID may belong to a trait, a weight, a formula or a breed index. Trait 201 has no short
    // name stored, so the first six characters of its long name are used: "Scrota".
    for (const auto &[id, exported, shortName] : std::initializer_list<std::tuple<int, const char *, const char *>>{
             {201, "SC", "Scrota"}, {102, "", "YW"}, {301, "GAIN", ""}, {401, "IDX", ""}, {0, "", ""}, {-1, "", ""}}) {
        EXPECT_EQ(GetExportName(id), QLatin1String(exported)) << id;
        EXPECT_EQ(GetShortName(id), QLatin1String(shortName)) << id;
    }
    // The name is matched without regard to case, and the ID comes back as text.
    EXPECT_EQ(GetFormulaIDByName(QStringLiteral("gain")), QStringLiteral("301"));
    EXPECT_EQ(GetFormulaIDByName(TestSupport::HostileNames()[0]), QString());
    EXPECT_EQ(GetFormulaName(301), QStringLiteral("Gain"));
    QStringList fates;
    FillPickListFates(fates);
    // The list is sorted for the comparison, so the test does not depend on the order in which the
    // fates are read.
    fates.sort();
    // Fate 2 is included because a NULL in AdminOnly counts as not restricted. Fate 3 is for
    // administrators and fate 4 is not in the pick list.
    EXPECT_EQ(fates, (QStringList{"1", "2"}));
    FillPickListFates(fates);
    EXPECT_EQ(fates.size(), 2); // a filled list is kept
}

// The category number is the two characters before the last of the mob code or, for an animal off any mob, of
// its tag; the age window is the first by start age, then WeightID.
TEST_F(RegisterLookups, TheWeightKindFollowsTheCategoryAndTheAgeAtTheWeighing)
{
    // This equals the birth date stored for animal 1, so the case that passes 0 as the birth gives
    // the same age as the one that passes the date.
    const double born = 45000;
    // The cache lives across the cases, so something kept for one animal that does not apply to
    // the next would show as a wrong name.
    DetailRecords::TWeightKindCache kept;
    // A birth of 0 or an empty VisualID means that the animal's stored value is used, and an empty
    // MobCode that the code is looked up from the mob. Expected is -1 where no weight kind
    // applies.
    struct TCase {
        int AnimalID;
        const char *VisualID;
        int MobID;
        double Birth, Weighed;
        const char *MobCode;
        int Expected;
    };
    // In "CW12A" the two characters before the last are 12, which is category 12 and livestock
    // type 3. At 230 days windows 101, 98 and 99 all hold the age and 101 starts first; at 255
    // days 101 has ended, and 98 wins over 99 by its lower ID. In "2024AA13Z0001" the part read is
    // "AA13Z", giving category 13 and type 4, so 350 days falls in window 102.
    for (const TCase &c : std::initializer_list<TCase>{
             {1, "", 5, born, born + 200, "", 101}, // mob 5's code CW12A: type 3, the weaning window
             {1, "", 5, born, born + 230, "", 101}, // three windows hold it: the earliest start
             {1, "", 5, born, born + 255, "", 98},  // two start together: the lower WeightID
             {1, "", 5, born, born + 280, "", 99},
             {1, "", 5, born, born + 500, "", -1},      // no window
             {1, "", 5, born, born + 200, "XX13Z", -1}, // type 4 has no window for 200 days
             {1, "", 5, born, born + 350, "XX13Z", 102},
             {1, "", 5, born, born + 200, "XXZZZ", 101},     // no number: the animal's own mob
             {1, "", 5, 0, born + 200, "", 101},             // the stored birth date
             {2, "", -99, born, born + 200, "", -1},         // its tag AB990: category 99 is unknown
             {2, "2024A12Z", -99, born, born + 200, "", -1}, // a tag of four characters is not read
             {2, "2024AA13Z0001", -99, born, born + 350, "", 102},
             {-1, "2024AA13Z0001", -99, born, born + 350, "", -1},
             {1, "", 6, born, born + 200, "", 101},       // mob 6 has no code: the animal's own mob
             {2, "", 5, 0, born + 200, "CW12A", -1},      // no birth date
             {1, "", 5, SysUtils::Date() + 5, 0, "", -1}, // born after today
         }) {
        EXPECT_EQ(GetWeightIDForAnimal(c.AnimalID, QLatin1String(c.VisualID), c.MobID, c.Birth, c.Weighed,
                                       QLatin1String(c.MobCode)),
                  c.Expected)
            << c.AnimalID << " " << c.MobID << " " << c.MobCode << " " << c.Weighed - c.Birth;
        // The weights page's texts of the animal, read once for all its weighings, name the same kind, also with
        // the kinds kept from the animals before.
        TWeightObj weighing;
        weighing.AnimalID = c.AnimalID;
        // The name already on the weighing must not come back as the answer: the expected text is
        // that of the kind worked out from the age, or empty when there is none.
        weighing.WeightName = QStringLiteral("any");
        weighing.TheDate = c.Weighed;
        // Each case runs without a cache and then with the shared one. The cast gives both list
        // elements the same pointer type, which a bare nullptr would not.
        for (DetailRecords::TWeightKindCache *cache : {static_cast<DetailRecords::TWeightKindCache *>(nullptr), &kept}) {
            DetailRecords::TWeightKindTexts kinds(c.AnimalID, QLatin1String(c.VisualID), c.MobID,
                                                  QLatin1String(c.MobCode), c.Birth, cache);
            // The second call on the same object must give the same text as the first, now that
            // its data has been read.
            for (int twice = 0; twice < 2; ++twice)
                EXPECT_EQ(kinds.Text(weighing), c.Expected < 0 ? QString() : TraitObjects::GetWeightName(c.Expected))
                    << c.AnimalID << " " << c.MobID << " " << c.MobCode << " " << c.Weighed - c.Birth;
        }
    }
}

TEST_F(RegisterLookups, OperandsAreNamedByKindAndFormulasShowThem)
{
    Exec("INSERT INTO SA_BreedValues (BreedValueID, LongName) VALUES (501, 'Milk')");
    // The kind decides where the ID is looked up: 7 among the traits, 9 the weights, 10 the
    // formulas and 11 the breeding values. A weight ID that is not a number gives the general word
    // "Weight", while kind 8 and an unknown trait give an empty text.
    for (const auto &[kind, id, name] :
         std::initializer_list<std::tuple<int, const char *, const char *>>{{7, "201", "Scrotal circumference"},
                                                                            {9, "101", "Weaning"},
                                                                            {9, "x", "Weight"},
                                                                            {10, "301", "Gain"},
                                                                            {11, "501", "Milk"},
                                                                            {8, "201", ""},
                                                                            {7, "404", ""}})
        EXPECT_EQ(GetOperandName(quint8(kind), QLatin1String(id)), QLatin1String(name)) << kind << id;
    // The second number picks the function, 1 for AVE and 2 for SUM. The middle element is of kind
    // 0, and its text is copied as it stands. An operand is followed by a blank, which explains
    // the one at the end of the line.
    const std::vector<TFormulaElement> formula = {{9, 1, "101", 0, 0}, {0, 0, "+ ", 0, 0}, {7, 2, "201", 0, 0}};
    EXPECT_EQ(FormulaLine(formula), QStringLiteral("AVE(Weaning) + SUM(Scrotal circumference) "));

    // The row holds a fixed date as well as a relative definition, so the test can show that the
    // fixed date is dropped for DateType 2.
    Exec("INSERT INTO SA_Formula (FormulaID, FormulaName, DateType, Interval, IntervalType, BeforeAfter, FirstLast, "
         "TraitID, ElementType, TheDate) VALUES (302, 'Relative', 2, 30, 1, 2, 1, 201, 7, 45000)");
    const std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM SA_Formula WHERE FormulaID = 302"), {});
    TFormulaDateDef date;
    ReadFormulaDateDefinition(date, q.get());
    // The eight values are joined into one text so that a single comparison covers them and shows
    // them together when it fails.
    EXPECT_EQ(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                  .arg(date.DateType)
                  .arg(date.TheDate)
                  .arg(date.Interval)
                  .arg(date.IntervalType)
                  .arg(date.BeforeAfter)
                  .arg(date.FirstLast)
                  .arg(date.TraitID)
                  .arg(date.ElementType),
              QStringLiteral("2 0 30 1 2 1 201 7")); // a relative date keeps no fixed date

    QFile file;
    // The exception is caught by hand because its message is compared as well as its type. If the
    // call returns normally, ADD_FAILURE reports it.
    try {
        OpenTextFileForReading(file, Dir() + QStringLiteral("/missing.txt"));
        ADD_FAILURE() << "no error";
    } catch (const EInOutError &e) {
        // The message must contain the full path as it was passed in, followed by two carriage
        // returns without line feeds.
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to open the file named ") + Dir() +
                                   QStringLiteral("/missing.txt\r\rThis file may have been opened by another "
                                                  "application, or the file path is invalid."));
    }
}
