// Breed indexes of an animal from its breeding values: the formula for display, the expression with the animal's
// values, breed and sex matching, missing and invalid values, division by zero and constant zeros, the decimal
// separator of the user's settings, and a failure half-way; fates by name or disposal code.

#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/animals/BreedValueObjects.h"
#include "vek/animals/TraitObjects.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

// Builds small breed index definitions and one animal's breed values in the database, then checks
// what the breed value and trait functions compute, store and load from them. An index is stored
// as ordered parts; these become a formula for display and, with the animal's own values put in,
// an expression that is evaluated and saved as a row of SA_BreedIndexesRecs. SetUp gives each test
// the same indexes 21 to 28, each made for one case, and Stored shows the saved rows as text. The
// later tests add their own traits, weights and fates on top, so their expected IDs and orders
// depend on the rows from SetUp too.
class BreedIndexes : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // Breed value 13 is defined but has no record for animal 1, which makes it missing; 14 has
        // a record marked not valid. The old value 99 of index 21 is there to be replaced, or to
        // survive a failure.
        for (const char *row : {
                 "INSERT INTO QV_Breeds (BreedID, Breed) VALUES (1, 'Angus')",
                 "INSERT INTO QV_Breeds (BreedID, Breed) VALUES (2, 'ANGUS')",
                 "INSERT INTO SA_BreedValues (BreedValueID, LongName) VALUES (11, 'A')",
                 "INSERT INTO SA_BreedValues (BreedValueID, LongName) VALUES (12, 'B')",
                 "INSERT INTO SA_BreedValues (BreedValueID, LongName) VALUES (13, 'C')",
                 "INSERT INTO SA_BreedValues (BreedValueID, LongName) VALUES (14, 'D')",
                 "INSERT INTO SA_BreedValueRecs (AnimalID, BreedValueID, Rate, TheDate) VALUES (1, 11, 10, 45000)",
                 "INSERT INTO SA_BreedValueRecs (AnimalID, BreedValueID, Rate, TheDate) VALUES (1, 12, 6, 45000)",
                 "INSERT INTO SA_BreedValueRecs (AnimalID, BreedValueID, Rate, TheDate, IsValidBreedValue) VALUES (1, "
                 "14, 6, 45000, 0)",
                 "INSERT INTO SA_BreedIndexesRecs (AnimalID, BreedIndexID, IndexValue) VALUES (1, 21, 99)",
             })
            Exec(QString::fromLatin1(row));
        // Index: sex, breed, formula (type:value, type 7 a breeding value's ID, type 8 a constant).
        Index(21, "F", 1, {{7, 11}, {4, 0}, {8, 2.5}, {1, 0}, {5, 0}, {7, 12}, {3, 0}, {8, 3}, {6, 0}});
        Index(22, "B", 1, {{7, 11}, {3, 0}, {8, 0}});                  // division by zero
        Index(23, "F", 1, {{7, 11}, {4, 0}, {8, 0}, {1, 0}, {7, 12}}); // a constant 0 in the middle
        Index(24, "F", 1, {{7, 12}, {2, 0}, {7, 11}, {4, 0}, {8, 0}}); // and at the end
        Index(25, "M", 1, {{7, 11}});                                  // another sex
        Index(26, "F", 2, {{7, 11}});                                  // a breed of another spelling
        Index(27, "F", 1, {{7, 13}, {1, 0}, {7, 11}});                 // a missing value
        Index(28, "B", 1, {{7, 14}, {129, 0}, {7, 11}});               // an invalid value; 129 has type 1
    }
    // Stores one index with its single breed and its parts in the order given. For index 21 the
    // parts read A x 2.5 + ( B / 3 ): type 4 multiplies, 1 adds, 3 divides, and 5 and 6 open and
    // close the bracket.
    void Index(int ID, const char *Sex, int BreedID, std::initializer_list<std::pair<int, double>> Parts)
    {
        // The marker %1 stands twice, so one argument fills both the ID and the name: 21 gives
        // 'I21'.
        Exec(QStringLiteral("INSERT INTO SA_BreedIndexes (BreedIndexID, LongName, Sex) VALUES (%1, 'I%1', '%2')")
                 .arg(ID)
                 .arg(QLatin1String(Sex)));
        Exec(QStringLiteral("INSERT INTO SA_BreedIndexesBreeds (BreedIndexID, BreedID) VALUES (%1, %2)")
                 .arg(ID)
                 .arg(BreedID));
        // Orders start at 1. The number of a part goes to one of two columns by its type: {7, 11}
        // stores BreedValueID 11 and Value 0, {8, 2.5} stores BreedValueID 0 and Value 2.5, and an
        // operator stores 0 in both.
        int order = 0;
        for (const auto &[type, value] : Parts)
            Exec(QStringLiteral("INSERT INTO SA_BreedIndexesValues (BreedIndexID, BreedValueID, ElementType, [Order], "
                                "[Value]) VALUES (%1, %2, %3, %4, %5)")
                     .arg(ID)
                     .arg(type == 7 ? int(value) : 0)
                     .arg(type)
                     .arg(++order)
                     .arg(type == 8 ? value : 0));
    }
    // The last column compares the stored date with today and gives -1 when they are equal, so the
    // expected texts need no date. A null shows as "-".
    static QStringList Stored()
    {
        return QueryRows("SELECT BreedIndexID, IndexValue, Comment, ClientID, LastDate = Int(Date()) FROM "
                         "SA_BreedIndexesRecs ORDER BY BreedIndexID");
    }
};

TEST_F(BreedIndexes, TheFormulaAndTheExpressionAreBuiltFromTheComponents)
{
    TBIObj index;
    const std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM SA_BreedIndexes WHERE BreedIndexID = 21"), {});
    // Loading also reads the breeds and parts of the index: the formula text is ready below
    // without a call to BuildFormulaText.
    index.LoadFromDataset(q.get());
    // The member named BreedValueID holds the ID of the index here, not that of a breed value.
    EXPECT_EQ(index.BreedValueID, 21);
    EXPECT_EQ(index.Breeds.value(QStringLiteral("Angus")), 1);
    EXPECT_EQ(index.FormulaText, QStringLiteral("A x 2.5 + ( B / 3 ) "));
    QString shortMessage, longMessage;
    // Animal 1 has 10 for A and 6 for B. The expression writes "*" where the display formula has
    // "x", and both keep the space after the last part.
    index.BuildExpression(1, QStringLiteral("V1"), shortMessage, longMessage);
    EXPECT_EQ(index.Expression, QStringLiteral("10 * 2.5 + ( 6 / 3 ) "));
    EXPECT_EQ(shortMessage + longMessage, QString());
    // Animal 2 has no values, and the first one missing, A, is reported. The short message leaves
    // out the animal; the long one adds its visual ID.
    index.BuildExpression(2, QStringLiteral("V2"), shortMessage, longMessage);
    EXPECT_EQ(shortMessage, QStringLiteral("Unable to generate BI: Breed Value [A] is missing"));
    EXPECT_EQ(longMessage,
              QStringLiteral("Unable to generate BI: Breed Value [A] is missing for Animal with VID [V2]"));
    // An index without parts gives an empty formula, not an error.
    TBIObj none;
    none.BuildFormulaText();
    EXPECT_EQ(none.FormulaText, QString());
    double value = 0;
    // Division by zero and an unfinished expression are told by the return value; the result comes
    // back through the second argument.
    EXPECT_FALSE(BreedValueObjects::EvaluateExpression(QStringLiteral("1 / 0 "), value));
    EXPECT_FALSE(BreedValueObjects::EvaluateExpression(QStringLiteral("1 + "), value));
    ASSERT_TRUE(BreedValueObjects::EvaluateExpression(QStringLiteral("10 * 0 + 6 "), value));
    EXPECT_EQ(value, 6);
}

// With "," as the user's decimal separator the expression still reads "." numbers.
TEST_F(BreedIndexes, AnAnimalsIndexesAreRecalculatedForItsBreedAndSex)
{
    TFormatSettings &fs = SysUtils::FormatSettings();
    // The settings are shared by the whole program, so a copy is put back when the test is left,
    // also by an exception. Otherwise the comma would carry over into the tests that follow.
    const TFormatSettings kept = fs;
    const auto restore = qScopeGuard([&] { SysUtils::FormatSettings() = kept; });
    fs.DecimalSeparator = QLatin1Char(',');
    fs.ThousandSeparator = QLatin1Char('.');
    AppContext::CurrentClientID = 1;
    QString message;
    BreedValueObjects::RecalculateBreedIndexes(1, QStringLiteral("V1"), QStringLiteral("Angus"), message,
                                               QStringLiteral("F"));
    // Index 21 is 10 * 2.5 + 6 / 3 = 27, in place of the old 99. Index 22 divides by zero and
    // stores neither value nor comment, while 27 and 28 store no value but say why. The constant
    // zeros count as numbers: 23 is 10 * 0 + 6 = 6. Index 25 is for the other sex and 26 for
    // ANGUS, which does not match Angus, so neither gets a row.
    EXPECT_EQ(Stored(), (QStringList{"21|27|-|1|-1", "22|-|-|1|-1", "23|6|-|1|-1", "24|6|-|1|-1",
                                     "27|-|Unable to generate BI: Breed Value [C] is missing|1|-1",
                                     "28|-|Unable to generate BI: Breed Value [D] is invalid|1|-1"}));
    // One text serves the whole call, so the message for index 28 has taken the place of the one
    // for 27. It is the long form, while the rows keep the short one.
    EXPECT_EQ(message, QStringLiteral("Unable to generate BI: Breed Value [D] is invalid for Animal with VID [V1]"));

    BreedValueObjects::RecalculateBreedIndexes(1, QStringLiteral("V1"), QStringLiteral("Angus"), message,
                                               QStringLiteral("M"));
    // Rows of indexes that no longer fit are removed: with sex M only 25 and the two for both
    // sexes, 22 and 28, are left.
    EXPECT_EQ(QueryRows("SELECT BreedIndexID FROM SA_BreedIndexesRecs ORDER BY BreedIndexID"),
              (QStringList{"22", "25", "28"}));
}

TEST_F(BreedIndexes, AFailureAtTheSecondIndexKeepsTheOldValues)
{
    const QStringList before = Stored();
    // The trigger lets an insert pass while the table is empty and refuses it once a row is there.
    // With the old row deleted first, the first new index goes in and the second fails, which is
    // the half-way state wanted here.
    RawSQL(ClientFile(),
           QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON SA_BreedIndexesRecs WHEN (SELECT "
                          "Count(*) FROM SA_BreedIndexesRecs) >= 1 BEGIN SELECT RAISE(ABORT, 'injected "
                          "fault'); END"));
    QString message;
    EXPECT_ANY_THROW(BreedValueObjects::RecalculateBreedIndexes(1, QStringLiteral("V1"), QStringLiteral("Angus"),
                                                                message, QStringLiteral("F")));
    // Both halves must be undone: the old 99 is back and the first new row is gone.
    EXPECT_EQ(Stored(), before);
}

TEST_F(BreedIndexes, FatesAreFoundByNameThenByDisposalCode)
{
    for (const char *row : {"INSERT INTO LS_Fates (FateID, Name, DisposalCode) VALUES (1, 'Sold', 'S')",
                            "INSERT INTO LS_Fates (FateID, Name, DisposalCode) VALUES (2, 'Died', 'D')",
                            "INSERT INTO LS_Fates (FateID, Name, DisposalCode) VALUES (3, 'Dead', 'D')"})
        Exec(QString::fromLatin1(row));
    // The name matches whatever its case. Code D belongs to fates 2 and 3: the first is returned,
    // together with a warning. The last text mixes both kinds of quotes, which must neither break
    // the look-up nor be changed in the message.
    for (const auto &[text, id, message] : std::initializer_list<std::tuple<const char *, const char *, const char *>>{
             {"sold", "1", ""},
             {"S", "1", ""},
             {"D", "2", "Duplicate Disposal Code \"D\" was found."},
             {"O'Neil \"Jo\"", "", "Fate Name or Disposal Code \"O'Neil \"Jo\"\" not found."},
         }) {
        // Both texts start as "old" so that a result left unset shows up; a success has to clear
        // the message.
        QString m = QStringLiteral("old"), f = QStringLiteral("old");
        BreedValueObjects::GetFateID(QString::fromUtf8(text), m, f);
        EXPECT_EQ(f + QLatin1Char('|') + m, QLatin1String(id) + QLatin1Char('|') + QString::fromUtf8(message)) << text;
    }
    EXPECT_EQ(BreedValueObjects::GetFateName(3), QStringLiteral("Dead"));
    // An ID without a fate comes back as its own number in text form.
    EXPECT_EQ(BreedValueObjects::GetFateName(4), QStringLiteral("4"));
}

// The loaders' order and null rules, and the look-ups on the definition tables.
TEST_F(BreedIndexes, LoadersKeepTheirOrderAndNullRulesAndLookUpsAnswerByID)
{
    using namespace TraitObjects;
    // Trait 31 has two records, the later one inserted first, and trait 32 differs in its
    // CreateType, so that order and filter can both be seen.
    for (const char *row : {
             "INSERT INTO SA_TraitList (TraitID, TraitLongName, TraitShortName, TraitType, CreateType, DecimalPlaces) "
             "VALUES (31, 'Temper', 'TMP', 'L', 'S', 1)",
             "INSERT INTO SA_TraitList (TraitID, TraitLongName, TraitType, CreateType) VALUES (32, 'Score', 'N', 'M')",
             "INSERT INTO SA_TraitRecs (ClientID, AnimalID, JobNo, TraitID, TheDate, TextValue) VALUES (1, 1, 7, 31, "
             "45002, 'Calm')",
             "INSERT INTO SA_TraitRecs (ClientID, AnimalID, JobNo, TraitID, TheDate, Rate, IsValidTrait) VALUES (1, 1, "
             "3, 31, 45001, 4, 0)",
             "INSERT INTO SA_TraitRecs (ClientID, AnimalID, JobNo, TraitID, TheDate, Rate) VALUES (1, 1, 3, 32, 45000, "
             "5)",
             "UPDATE SA_BreedValueRecs SET Accuracy = 70, BreedID = 1, TheDate = 45010 WHERE BreedValueID = 12",
             "INSERT INTO sa_BreedInfo (AnimalID, BreedID, Percentage) VALUES (1, 2, 25)",
             "INSERT INTO sa_BreedInfo (AnimalID, BreedID, Percentage) VALUES (1, 1, 75)",
             "INSERT INTO SA_WeightList (WeightID, WeightName, AllowMultiple, DecimalPlaces) VALUES (41, 'Birth', -1, "
             "1)",
             "INSERT INTO SA_WeightRecs (AnimalID, WeightID, Weight) VALUES (1, 41, 38.5)",
             "INSERT INTO SA_LocalTraits (ClientID, TraitID) VALUES (1, 31)",
         })
        Exec(QString::fromLatin1(row));
    TKeyedList<TTraitRecObj> traits;
    // The third argument filters by the CreateType of the trait, which leaves out trait 32; the
    // fourth is an extra condition, empty here.
    LoadAnimalTraitRecs(1, traits, QStringLiteral("S"), QString());
    QStringList rows;
    for (int i = 0; i < traits.Count(); ++i) {
        const TTraitRecObj &r = *traits.Objects(i);
        rows << QStringLiteral("%1|%2|%3|%4|%5|%6")
                    .arg(traits.Strings(i), r.TextValue)
                    .arg(r.Rate)
                    .arg(int(r.IsValid))
                    .arg(r.TraitType)
                    .arg(r.ShortName);
    }
    // The record of 45001 comes before that of 45002. A null Rate loads as -999999 and a null
    // validity as valid; type code L becomes 2.
    EXPECT_EQ(rows, (QStringList{"31||4|0|2|TMP", "31|Calm|-999999|1|2|TMP"}));
    // The condition goes into the loader's own query, so its column is written with the table
    // name.
    LoadAnimalTraitRecs(1, traits, QStringLiteral("S"), QStringLiteral("SA_TraitRecs.JobNo = 7"));
    EXPECT_EQ(traits.Count(), 1);

    TKeyedList<TTraitRecObj> values;
    LoadAnimalBreedValues(1, values);
    rows.clear();
    for (int i = 0; i < values.Count(); ++i) {
        const TTraitRecObj &r = *values.Objects(i);
        rows << QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(values.Strings(i))
                    .arg(r.Rate)
                    .arg(r.Accuracy)
                    .arg(int(r.IsValid))
                    .arg(r.Breed);
    }
    // Value 12 was moved to 45010 above, later than the other two, and comes first. The others
    // share a date, so only their presence is checked, not their order. A null Accuracy loads as
    // -99, and a record without a breed has an empty breed name.
    EXPECT_EQ(rows.first(), QStringLiteral("12|6|70|1|Angus"));
    EXPECT_TRUE(rows.contains(QStringLiteral("14|6|-99|0|")));
    EXPECT_TRUE(rows.contains(QStringLiteral("11|10|-99|1|")));

    TKeyedList<TBreedIndexRecObj> indexes;
    // IndexValue is held as text, and a null in the table becomes the word NULL, not an empty text
    // or 0.
    Exec("UPDATE SA_BreedIndexesRecs SET IndexValue = NULL");
    LoadAnimalBreedIndexes(1, indexes);
    ASSERT_EQ(indexes.Count(), 1);
    EXPECT_EQ(indexes.Strings(0) + QLatin1Char('|') + indexes.Objects(0)->IndexValue + QLatin1Char('|') +
                  indexes.Objects(0)->LongName,
              QStringLiteral("21|NULL|I21"));
    TKeyedList<TBreedObj> breeds;
    LoadAnimalBreeds(1, breeds);
    ASSERT_EQ(breeds.Count(), 2);
    // The breed with 75 per cent comes before the one with 25, although it was inserted second.
    EXPECT_EQ(breeds.Objects(0)->Breed + breeds.Objects(1)->Breed, QStringLiteral("AngusANGUS"));

    AppContext::CurrentClientID = 1;
    // Weight 0 has the general name "Weight", while trait 0 has none; unknown IDs and an empty
    // name give an empty text. Names are found whatever their case: "birth" gives 41. The type
    // code is also answered for IDs outside the trait list: weight 41 and index 21 are both N.
    EXPECT_EQ(QStringList({GetWeightName(0), GetWeightName(41), GetWeightName(404), GetWeightIDByName(QString()),
                           GetWeightIDByName(QStringLiteral("birth")), GetTraitName(0), GetTraitName(32),
                           GetTraitIDByName(QStringLiteral("Temper")), GetTraitOrWeightName(41), GetTraitTypeCode(31),
                           GetTraitTypeCode(41), GetTraitTypeCode(21), GetTraitTypeCode(404), GetBreedValueName(11),
                           GetBreedIndexName(21), GetBreedValueIDByName(QStringLiteral("B")),
                           GetBreedIDByName(QStringLiteral("Angus")), GetBreedName(2), GetBreedName(-1)}),
              (QStringList{"Weight", "Birth", "", "", "41", "", "Score", "31", "Birth", "L", "N", "N", "", "A", "I21",
                           "12", "1", "ANGUS", ""}));
    EXPECT_TRUE(WeightAllowsMultiple(41));
    EXPECT_FALSE(WeightAllowsMultiple(404));
    // Three results in one number, a digit each: 1 for the weight, 1 for trait 31 and 0 for the
    // unknown trait give 1 + 10 + 0 = 11.
    EXPECT_EQ(GetWeightDecimalPlaces(41) + 10 * GetTraitDecimalPlaces(31) + 100 * GetTraitDecimalPlaces(404), 11);
    EXPECT_EQ(GetAnimalWeight(1, 41), 38.5);
    EXPECT_EQ(GetAnimalWeight(1, 0), 0);
    // A known ID decides over the code passed in: weight 41 gives 0 despite T, and trait 31 gives
    // 2, its stored L, despite N. With ID 0 the code counts, whatever its case, and an unknown or
    // empty one gives 1.
    for (const auto &[id, code, index] : std::initializer_list<std::tuple<int, const char *, int>>{
             {0, "d", 4}, {0, "X", 1}, {0, "N", 0}, {0, "", 1}, {41, "T", 0}, {31, "N", 2}})
        EXPECT_EQ(TraitTypeIndex(id, QLatin1String(code)), index) << id << code;
    EXPECT_TRUE(IsLocalTrait(31));
    EXPECT_FALSE(IsLocalTrait(32));
    EXPECT_TRUE(IsReservedTrait(QStringLiteral("nb (number born)"), QStringLiteral("nb")));
    // The long name alone is not enough: the short name has to belong to it, and NR does not go
    // with NB.
    EXPECT_FALSE(IsReservedTrait(QStringLiteral("NB (Number Born)"), QStringLiteral("NR")));
    // IsCurrent has to be set, since LoadTraitDefinition passes over a trait that is not current,
    // as trait 32 shows below.
    Exec("UPDATE SA_TraitList SET IsCurrent = -1, ListItem = 'Calm,Wild,', ApplyRange = -1, RangeFrom = 0.00005, "
         "RangeTo = 12.3456, Unit = 'pts', ValidateOnImport = -1 WHERE TraitID = 31");
    TTraitObj trait;
    LoadTraitDefinition(trait, 31);
    // The range limits are held as whole numbers, ten thousand times the stored value: 12.3456
    // becomes 123456, and 0.00005 gives 0.5, which is rounded up to 1.
    EXPECT_EQ(QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                  .arg(trait.ID)
                  .arg(trait.LongName)
                  .arg(trait.TraitType)
                  .arg(trait.ListItem)
                  .arg(trait.RangeFrom)
                  .arg(trait.RangeTo)
                  .arg(trait.Unit, trait.CreateType)
                  .arg(int(trait.ApplyRange && trait.ValidateOnImport)),
              QStringLiteral("31|Temper|2|Calm,Wild,|1|123456|pts|S|1"));
    TTraitObj kept;
    kept.LongName = QStringLiteral("kept");
    LoadTraitDefinition(kept, 32); // not current
    // When nothing is loaded the object stays as it was: the name set before the call is kept and
    // the ID is still 0.
    EXPECT_EQ(kept.LongName + QString::number(kept.ID), QStringLiteral("kept0"));
    QList<int> ids;
    // Only the indexes with B among their parts are named; the IDs come back through the pointer
    // in the same order as the names.
    EXPECT_EQ(GetBreedIndexesUsingValue(12, &ids), (QStringList{"I21", "I23", "I24"}));
    EXPECT_EQ(ids, (QList<int>{21, 23, 24}));
}

// A weighing of a mob job carries the mob weighing's name from the job's attributes, one row however many of the
// job's mobs were weighed under it; a weighing of no job, or of a weight type that is gone, still loads.
TEST_F(BreedIndexes, AnAnimalsWeighingsLoadByDateAndJobWithTheMobWeighingsName)
{
    using namespace TraitObjects;
    // Job 8 has two attribute rows with the same weighing name, so a plain join would load its
    // weighing twice. Job 3 has -1 in place of a name, two weighings have no job, and type 404 is
    // not in the weight list. The weighing of animal 2 must stay out.
    for (const char *row : {
             "INSERT INTO SA_WeightList (WeightID, WeightName, IsBreedPlan, IsLambPlan, DecimalPlaces, ApplyRange) "
             "VALUES (41, 'Birth', -1, 0, 1, -1)",
             "INSERT INTO SA_WeightList (WeightID, WeightName, IsLambPlan) VALUES (42, 'Weaning', -1)",
             "INSERT INTO LS_WeightNames (WeightNameID, WeightName) VALUES (5, 'Pre-joining \"O''Neil\"')",
             "INSERT INTO LS_Attributes (ClientID, JobNo, MobID, PdkID, WeightNameID) VALUES (1, 8, 1, 1, 5)",
             "INSERT INTO LS_Attributes (ClientID, JobNo, MobID, PdkID, WeightNameID) VALUES (1, 8, 2, 1, 5)",
             "INSERT INTO LS_Attributes (ClientID, JobNo, MobID, PdkID, WeightNameID) VALUES (1, 3, 1, 1, -1)",
             "INSERT INTO SA_WeightRecs (ClientID, AnimalID, JobNo, TheDate, WeightID, Weight, Comment) VALUES (1, 1, 8, "
             "45100, 42, 210.25, 'in the yards')",
             "INSERT INTO SA_WeightRecs (ClientID, AnimalID, JobNo, TheDate, WeightID, Weight, IsValidWeight) VALUES (1, "
             "1, 3, 45100, 41, 190, 0)",
             "INSERT INTO SA_WeightRecs (ClientID, AnimalID, TheDate, WeightID, Weight) VALUES (1, 1, 45000, 41, 38.5)",
             "INSERT INTO SA_WeightRecs (ClientID, AnimalID, TheDate, WeightID, Weight) VALUES (1, 1, 45200, 404, 300)",
             "INSERT INTO SA_WeightRecs (ClientID, AnimalID, TheDate, WeightID, Weight) VALUES (1, 2, 45000, 41, 40)",
         })
        Exec(QString::fromLatin1(row));
    TKeyedList<TWeightObj> weights;
    for (int pass = 0; pass < 2; ++pass) { // loading again starts from an empty list
        LoadAnimalWeights(1, weights);
        QStringList rows;
        for (int i = 0; i < weights.Count(); ++i) {
            const TWeightObj &w = *weights.Objects(i);
            rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10")
                        .arg(weights.Strings(i))
                        .arg(w.TheDate)
                        .arg(w.Weight)
                        .arg(w.WeightName)
                        .arg(w.WeightID)
                        .arg(QString::number(int(w.IsBreedPlan)) + QString::number(int(w.IsLambPlan)) +
                             QString::number(int(w.ApplyRange)) + QString::number(int(w.IsValidWeight)))
                        .arg(w.DecimalPlaces)
                        .arg(w.Comment, w.MobWeightName)
                        .arg(w.ClientID * 10 + w.AnimalID);
        }
        // On the shared date 45100, job 3 comes before job 8 although it was inserted later. The
        // four flags are breed plan, lamb plan, range and validity, so 1010 is the weighing marked
        // not valid; null flags load as 0, but a null validity as 1. The weighing of type 404
        // keeps its weight of 300 and loads with WeightID 0 and no name. The keys of the list are
        // empty, and the final 11 is client 1 times 10 plus animal 1.
        EXPECT_EQ(rows, (QStringList{"|45000|38.5|Birth|41|1011|1|||11",
                                     "|45100|190|Birth|41|1010|1|||11",
                                     "|45100|210.25|Weaning|42|0101|0|in the yards|Pre-joining \"O'Neil\"|11",
                                     "|45200|300||0|0001|0|||11"}))
            << rows.join(QLatin1Char('\n')).toStdString();
    }
    // The list still holds four weighings here, so an animal without any has to empty it too.
    LoadAnimalWeights(404, weights);
    EXPECT_EQ(weights.Count(), 0);
}

} // namespace
