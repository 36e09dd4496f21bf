// The record editors' writes: weighings (the range of the weight type the animal's age gives, one a day, the
// replacing save), the trait record's four write cases and its trait choice, the breeding value's replacing save,
// each one transaction (a fault half-way leaves the tables as they were), every row carrying the business unit and
// texts of every kind stored as typed.

#include "lib/ovdata/ConfigFiler.h"
#include "tests/support/HostileNames.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/traits/TraitRecords.h"

#include <gtest/gtest.h>

namespace {

using namespace TraitRecords;

// Both days are fixed so that ages can be worked out by hand. kDay lies 152 days after kBorn, so
// animal 1 is 152 days old on it, which is inside the 0 to 200 days of weight type 20.
const TDateTime kBorn = SysUtils::EncodeDate(2024, 1, 1);
const TDateTime kDay = SysUtils::EncodeDate(2024, 6, 1);

// Gives each test a small set of list rows and two animals, readers that turn a table into
// comparable text, and a way to make a write fail. A test calls one of the save functions with
// business unit 1 and compares the whole table afterwards, so a row left behind or touched by
// mistake shows up as well as a wrong value.
class TraitRecordsTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        // The four configuration locations point at the same database, so a setting is looked up
        // in one place whichever location is asked for.
        for (int location : {1, 2, 3, 4})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VekLocal"));
        // The rows depend on each other. Category 12 and both weight types carry livestock type 3,
        // and animal 1 below sits in mob 5. Trait 12 has its CreateType in lower case on purpose:
        // the choice test still expects it among the single traits. The two SA_LocalTraits rows
        // give units 1 and 2 different local traits, 12 and 10.
        for (const char *row : {
                 "INSERT INTO LS_Categories (CatID, Category, LivestockType) VALUES (12, 'Cows', 3)",
                 "INSERT INTO LS_MobsList (ClientID, MobID, MobCode, NickName) VALUES (1, 5, 'CW12A', 'Cows')",
                 // Weight type 20 (0 to 200 days) applies 10 to 50 kg; 21 (201 to 400 days) applies no range.
                 "INSERT INTO SA_WeightList (ClientID, WeightID, WeightName, LivestockTypeID, StartAge, EndAge, "
                 "IsCurrent, ApplyRange, RangeFrom, RangeTo) VALUES (1, 20, 'Weaning', 3, 0, 200, -1, -1, 10, 50.5)",
                 "INSERT INTO SA_WeightList (ClientID, WeightID, WeightName, LivestockTypeID, StartAge, EndAge, "
                 "IsCurrent, ApplyRange, RangeFrom, RangeTo) VALUES (1, 21, 'Yearling', 3, 201, 400, -1, 0, 1, 2)",
                 // Traits: 10 single numeric 1.5 to 9.25; 11 multiple list; 12 BreedPlan single; 13 LambPlan
                 // single; 14 single not current.
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent, "
                 "ApplyRange, RangeFrom, RangeTo, DecimalPlaces, IsBreedPlan, IsLambPlan) VALUES (1, 10, 'Score', "
                 "'N', 'S', -1, -1, 1.5, 9.25, 2, 0, 0)",
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent, "
                 "ListItem, IsBreedPlan, IsLambPlan) VALUES (1, 11, 'Birth Type', 'L', 'M', -1, '0,2,6,9', 0, 0)",
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent, "
                 "IsBreedPlan, IsLambPlan) VALUES (1, 12, 'BP Docility', 'N', 's', -1, -1, 0)",
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent, "
                 "IsBreedPlan, IsLambPlan) VALUES (1, 13, 'LP Worm Count', 'N', 'S', -1, 0, -1)",
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent) "
                 "VALUES (1, 14, 'Old Score', 'N', 'S', 0)",
                 "INSERT INTO SA_LocalTraits (ClientID, TraitID) VALUES (1, 12)",
                 "INSERT INTO SA_LocalTraits (ClientID, TraitID) VALUES (2, 10)",
                 "INSERT INTO SA_BreedValues (ClientID, BreedValueID, LongName, IsCurrent, ApplyRange, RangeFrom, "
                 "RangeTo, DecimalPlaces) VALUES (1, 30, 'Growth', -1, -1, -1.2345, 2.5, 4)",
                 "INSERT INTO SA_BreedValues (ClientID, BreedValueID, LongName, IsCurrent) VALUES (1, 31, 'Old', 0)",
             })
            Exec(QString::fromLatin1(row));
        // The birth date is written as the plain number behind TDateTime, as the day columns are
        // in the inserts further down.
        Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, MobID, BirthDate) VALUES (1, 1, "
                            "'A1', 5, %1)")
                 .arg(double(kBorn)));
        // Animal 2 is the one without data to judge by: no mob row has ID -99 and its birth date
        // stays NULL.
        Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, MobID) VALUES (1, 2, 'A2', -99)"));
    }
    void TearDown() override
    {
        // The reverse of the order in SetUp: the configuration, set up after the base fixture, is
        // closed before it goes.
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }
    // One text per row, the columns joined by "|", with "-" for a column that holds nothing.
    // AutoRecID settles the order of two weighings on the same day, so the expected lists can name
    // them in the order they were added.
    static QStringList Weighings()
    {
        return QueryRows(QStringLiteral("SELECT ClientID, AnimalID, TheDate, WeightID, Weight, Comment, IsValidWeight "
                                        "FROM SA_WeightRecs ORDER BY TheDate, AutoRecID"));
    }
    // Rate, TextValue, Boolean and Date are all read, so a value written to the wrong column, or
    // to a second one, changes the text. The sort does not include the animal: two animals with
    // the same trait and day would have no fixed order.
    static QStringList Traits()
    {
        return QueryRows(QStringLiteral("SELECT ClientID, AnimalID, TraitID, TheDate, Rate, TextValue, Boolean, Date, "
                                        "Comment, IsValidTrait FROM SA_TraitRecs ORDER BY TraitID, TheDate"));
    }
    // Sorted by animal first, so the rows of animal 1 come before the one that must survive on
    // animal 2.
    static QStringList BreedValues()
    {
        return QueryRows(QStringLiteral("SELECT ClientID, AnimalID, TheDate, BreedValueID, Rate, Accuracy, BreedID, "
                                        "Comment, IsValidBreedValue FROM SA_BreedValueRecs ORDER BY AnimalID, TheDate"));
    }
    // Makes the next matching write to the table fail inside SQLite. RAISE(ABORT) undoes only the
    // statement that fired it; what the same transaction did before stays until a rollback, so a
    // save has to roll back to pass. The trigger name is fixed, so one must be dropped before
    // another is made.
    void Fault(const char *When, const char *Table)
    {
        RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault %1 ON %2 BEGIN SELECT RAISE(ABORT, "
                                            "'injected fault'); END")
                                 .arg(QLatin1String(When), QLatin1String(Table)));
    }
    // Expected days are formatted by the library's own function, so the tests do not depend on how
    // a date is spelt.
    static QString D(TDateTime Day)
    {
        return SysUtils::DateToStr(Day);
    }
};

// The check answers with an empty text when the weight may be saved and with the message when not.
// The weight type is found from the animal's age on the day of the weighing, and its range counts
// only if ApplyRange is set.
TEST_F(TraitRecordsTest, TheWeightRangeIsThatOfTheWeightTypeTheAgeGives)
{
    // The stored limits 10 and 50.5 appear in the message without padded decimals.
    const QString refusal =
        QStringLiteral("Please enter a Weight that is within range. Weight type [Weaning] Range 10 to 50.5");
    struct TCase {
        int AnimalID;
        int Age;
        double Weight;
        bool Refused;
    };
    // Both limits belong to the range: 10 and 50.5 pass, 9.9 and 50.6 do not. At 300 days the type
    // is 21, whose 1 to 2 is ignored because its ApplyRange is 0, so 500 passes. At 500 days the
    // last type has ended at 400. Where no range can be found, the weight is accepted.
    for (const TCase c : {TCase{1, 100, 10, false}, TCase{1, 100, 50.5, false}, TCase{1, 100, 50.6, true},
                          TCase{1, 100, 9.9, true}, TCase{1, 300, 500, false}, // no range on the yearling type
                          TCase{1, 500, 500, false},                             // no type at that age
                          TCase{2, 100, 500, false}}) {                          // no category, no birth date
        SCOPED_TRACE(testing::Message() << c.AnimalID << " " << c.Age << " " << c.Weight);
        // The age is turned back into a weighing day by adding it to the birth date, so age 100 is
        // kBorn + 100.
        EXPECT_EQ(WeightRangeProblem(c.AnimalID, QString(), kBorn + c.Age, c.Weight), c.Refused ? refusal : QString());
    }
}

// The second argument of SaveWeighing is the weighing as it was when the editor opened, or null
// for a new one. The save removes the row it replaces and then inserts, so the cases check both
// what has gone and what has stayed.
TEST_F(TraitRecordsTest, AWeighingReplacesThatOfItsTypeAndDayAndAnEditFindsItsOldRow)
{
    const QString hostile = TestSupport::HostileNames().at(0);
    // A new weighing: time of day dropped, weight type 0, the business unit, valid.
    SaveWeighing({1, kDay + 0.75, 41.5, 0, hostile}, nullptr, 1);
    EXPECT_EQ(Weighings(), QStringList{"1|1|" + D(kDay) + "|0|41.5|" + hostile + "|True"});
    // Starts at 0 so that the 41.5 below can only have come from the lookup.
    double weight = 0;
    // The lookup goes by whole days: a time of 0.2 on kDay still finds the weighing that was
    // entered at 0.75.
    EXPECT_TRUE(WeighingOnDay(1, kDay + 0.2, &weight));
    EXPECT_EQ(weight, 41.5);
    EXPECT_FALSE(WeighingOnDay(1, kDay + 1));
    // Again on that day: the one of its type goes first.
    SaveWeighing({1, kDay, 42, 0, QString()}, nullptr, 1);
    // One row, not two: 41.5 has made way for 42, since both are of type 0 on kDay. The empty
    // comment reads back as "-".
    EXPECT_EQ(Weighings(), QStringList{"1|1|" + D(kDay) + "|0|42|-|True"});
    // A weighing of type 20 edited onto another day keeps its type; a weighing of another type that day stays.
    Exec(QStringLiteral("INSERT INTO SA_WeightRecs (ClientID, AnimalID, TheDate, WeightID, Weight) VALUES (1, 1, %1, "
                        "20, 30)")
             .arg(double(kDay)));
    // The old weighing's type and day are the key to the row that is to go, so they must match
    // what is stored.
    const TWeighing old{1, kDay, 30, 20, QString()};
    SaveWeighing({1, kDay + 2, 31, 0, QStringLiteral("moved")}, &old, 1);
    // The new weighing was passed with type 0, yet the row has 20: on an edit the type comes from
    // the old weighing. The type 0 row on kDay has the same animal and day but another type, so it
    // is left alone.
    EXPECT_EQ(Weighings(), (QStringList{"1|1|" + D(kDay) + "|0|42|-|True", "1|1|" + D(kDay + 2) + "|20|31|moved|True"}));
    // An edited weighing without a type (below 0) is found by its day alone.
    const TWeighing untyped{1, kDay, 42, -1, QString()};
    // The stored row on kDay has type 0, which does not equal -1; it is still found, because a
    // type below 0 takes the type out of the search.
    SaveWeighing({1, kDay + 3, 43, 0, QString()}, &untyped, 1);
    // The -1 is carried over to the new row in the same way as the 20 was, although the new
    // weighing says 0.
    EXPECT_EQ(Weighings(), (QStringList{"1|1|" + D(kDay + 2) + "|20|31|moved|True", "1|1|" + D(kDay + 3) + "|-1|43|-|True"}));
    // The result is the number of rows deleted.
    EXPECT_EQ(DeleteWeighingsOnDay(1, kDay + 3), 1);
}

// The two flags of SaveTraitRecord choose the write: the first is true for adding and false for
// editing, the second is true for a trait with a single record and false for one with many. The
// day after them is the record's day when the editor opened, used when a record of a multiple
// trait is edited; the last argument is the business unit.
TEST_F(TraitRecordsTest, TheFourTraitWritesUpdateAddOrMoveTheRecord)
{
    // Animal 1 holds score 5 on kDay and birth type "2" on kDay and kDay + 1.
    Exec(QStringLiteral("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, Rate) VALUES (1, 1, 10, %1, 5)")
             .arg(double(kDay)));
    for (int d : {0, 1})
        Exec(QStringLiteral("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, TextValue) VALUES (1, 1, "
                            "11, %1, '2')")
                 .arg(double(kDay + d)));
    // Rate and TextValue are both filled, so the type alone decides what is stored: type 0 must
    // write the 7 and leave the text empty, type 2 must write the "9" and leave the rate empty.
    const auto record = [](int TraitID, quint8 Type, TDateTime Day) {
        TTraitRecObj r;
        r.TraitID = TraitID;
        r.TraitType = Type;
        r.TheDate = Day;
        r.Rate = 7;
        r.TextValue = QStringLiteral("9");
        r.Comment = QStringLiteral("c");
        return r;
    };
    const QString score = "1|1|10|";
    // These rows were inserted without a comment or IsValidTrait, hence the closing dashes. A row
    // that has been through SaveTraitRecord ends in "c|True", which tells a written row from an
    // untouched one.
    const QString birth0 = "1|1|11|" + D(kDay) + "|-|2|-|-|-|-", birth1 = "1|1|11|" + D(kDay + 1) + "|-|2|-|-|-|-";
    // Add single on a new day: the record moves without a question.
    SaveTraitRecord(1, record(10, 0, kDay + 5), true, true, 0, 1);
    // Still one score: the row of kDay now has day kDay + 5 and rate 7.
    EXPECT_EQ(Traits(), (QStringList{score + D(kDay + 5) + "|7|-|-|-|c|True", birth0, birth1}));
    // Edit single: the animal's record of the trait, whatever its day.
    SaveTraitRecord(1, record(10, 0, kDay + 6), false, true, kDay, 1);
    // The opening day passed is kDay, but the record has been on kDay + 5 since the last write. It
    // is found all the same, as a single trait is looked up by animal and trait.
    EXPECT_EQ(Traits().at(0), score + D(kDay + 6) + "|7|-|-|-|c|True");
    // Add multiple on a day that has one: that one is updated; on another day: a record is added.
    SaveTraitRecord(1, record(11, 2, kDay + 1), true, false, 0, 1);
    EXPECT_EQ(Traits().mid(1), (QStringList{birth0, "1|1|11|" + D(kDay + 1) + "|-|9|-|-|c|True"}));
    SaveTraitRecord(1, record(11, 2, kDay + 9), true, false, 0, 1);
    // One score and three birth types, on kDay, kDay + 1 and kDay + 9.
    EXPECT_EQ(Traits().size(), 4);
    // Edit multiple: the record of the day at opening goes, a new one comes.
    SaveTraitRecord(1, record(11, 2, kDay + 20), false, false, kDay, 1);
    // Only the row of the opening day, kDay, is replaced by the one on kDay + 20. The other two
    // days keep theirs, so an edit of a multiple trait must not delete by trait alone.
    EXPECT_EQ(Traits().mid(1), (QStringList{"1|1|11|" + D(kDay + 1) + "|-|9|-|-|c|True", "1|1|11|" + D(kDay + 9) + "|-|9|-|-|c|True",
                                            "1|1|11|" + D(kDay + 20) + "|-|9|-|-|c|True"}));
    // Edit single of a record gone: added again.
    Exec(QStringLiteral("DELETE FROM SA_TraitRecs WHERE TraitID = 10"));
    // Animal 2 has no record of trait 10, so there is nothing to update and the edit must insert,
    // or the user's entry would be lost.
    SaveTraitRecord(2, record(10, 0, kDay), false, true, kDay, 1);
    EXPECT_EQ(Traits().at(0), "1|2|10|" + D(kDay) + "|7|-|-|-|c|True");
}

TEST_F(TraitRecordsTest, EveryValueTypeAndHostileTextIsStoredAsTyped)
{
    int day = 0;
    // Each text gets a day of its own. On a shared day the save would update the earlier record,
    // and the query by day could not tell the texts apart.
    for (const QString &text : TestSupport::HostileNames()) {
        TTraitRecObj r;
        r.TraitID = 11;
        r.TraitType = 1;
        r.TheDate = kDay + day++;
        r.TextValue = text;
        r.Comment = text;
        SaveTraitRecord(1, r, true, false, 0, 1);
        const QStringList rows = QueryRows(
            QStringLiteral("SELECT TextValue, Comment FROM SA_TraitRecs WHERE TheDate = %1").arg(double(r.TheDate)));
        ASSERT_EQ(rows.size(), 1);
        // The text value is cut to its first 30 characters, while the comment is kept whole.
        EXPECT_EQ(rows[0], SysUtils::LeftChars(text, 30) + "|" + text);
    }
    Exec(QStringLiteral("DELETE FROM SA_TraitRecs"));
    TTraitRecObj r;
    r.TraitID = 11;
    r.TheDate = kDay;
    r.Boolean = true;
    r.Date = kDay + 3.5;
    r.Rate = 2.25;
    // One record object with rate, yes/no and date all set is saved under three types, and only
    // the type's own column may be filled: 0 gives Rate 2.25, 3 gives Boolean, 4 gives Date. The
    // date was set to kDay + 3.5 and comes back as kDay + 3, without its time.
    for (quint8 type : {0, 3, 4}) {
        r.TraitType = type;
        r.TheDate = kDay + type;
        SaveTraitRecord(1, r, true, false, 0, 1);
    }
    EXPECT_EQ(Traits(), (QStringList{"1|1|11|" + D(kDay) + "|2.25|-|-|-|-|True", "1|1|11|" + D(kDay + 3) + "|-|-|True|-|-|True",
                                     "1|1|11|" + D(kDay + 4) + "|-|-|-|" + D(kDay + 3) + "|-|True"}));
}

// A trait must pass several tests at once: current, of the kind asked for, its service in use, its
// group not filtered out, and, if only local traits are wanted, listed for the business unit.
// Trait 14 is not current and so is in none of the results.
TEST_F(TraitRecordsTest, TheTraitChoiceFollowsTheKindServicesFiltersAndBusinessUnit)
{
    const auto names = [](const TTraitChoice &c) {
        QStringList out;
        for (const TTraitObj &t : EditorTraits(c))
            out << t.LongName;
        return out;
    };
    struct TCase {
        TTraitChoice Choice;
        QStringList Expected;
    };
    // The flags in order: single kind, the BreedPlan and LambPlan services, the filters for
    // BreedPlan, LambPlan and other traits, local traits only, then the unit. A filter cannot
    // bring back a trait whose service is off: the first case leaves only Score. The last two
    // differ in the unit alone and give trait 12 for unit 1 and trait 10 for unit 2. Results come
    // sorted by name.
    const TCase cases[] = {
        {{true, false, false, true, true, true, false, 1}, {"Score"}},
        {{false, false, false, true, true, true, false, 1}, {"Birth Type"}},
        {{true, true, true, true, true, true, false, 1}, {"BP Docility", "LP Worm Count", "Score"}},
        {{true, true, true, false, true, true, false, 1}, {"LP Worm Count", "Score"}},
        {{true, true, true, true, true, false, false, 1}, {"BP Docility", "LP Worm Count"}},
        {{true, true, false, true, true, true, true, 1}, {"BP Docility"}},
        {{true, true, false, true, true, true, true, 2}, {"Score"}},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(names(c.Choice), c.Expected);
    TTraitObj t;
    ASSERT_TRUE(LoadEditorTrait(10, t));
    // Limits are held in ten-thousandths: 1.5 becomes 15000 and 9.25 becomes 92500. The checks
    // below go one such step outside, 9.2501 being 92501 and 1.4999 being 14999, while the limits
    // themselves are inside.
    EXPECT_EQ(t.RangeFrom, 15000);
    EXPECT_EQ(t.RangeTo, 92500);
    EXPECT_EQ(t.DecimalPlaces, 2);
    for (const auto &[value, inside] : {std::pair(1.5, true), std::pair(9.25, true), std::pair(9.2501, false),
                                        std::pair(1.4999, false)})
        EXPECT_EQ(InTraitRange(t, value), inside) << value;
}

TEST_F(TraitRecordsTest, ABreedValueRecordReplacesEveryRecordOfThatValue)
{
    // Value 31 is not current, so only 30 is offered.
    const QList<TTraitObj> values = CurrentBreedValues();
    ASSERT_EQ(values.size(), 1);
    EXPECT_EQ(values[0].RangeFrom, -12345);
    EXPECT_TRUE(InBreedValueRange(values[0], -1.2345));
    EXPECT_FALSE(InBreedValueRange(values[0], -1.2346));
    EXPECT_TRUE(InBreedValueRange(values[0], 2.5));
    EXPECT_FALSE(InBreedValueRange(values[0], 2.5001));
    // Two records of the same value on different days, so that the save has more than one to clear
    // away.
    for (int d : {0, 4})
        Exec(QStringLiteral("INSERT INTO SA_BreedValueRecs (ClientID, AnimalID, TheDate, BreedValueID, Rate) VALUES "
                            "(1, 1, %1, 30, 1)")
                 .arg(double(kDay + d)));
    Exec(QStringLiteral("INSERT INTO SA_BreedValueRecs (ClientID, AnimalID, TheDate, BreedValueID, Rate) VALUES (1, 2, "
                        "%1, 30, 1)")
             .arg(double(kDay)));
    EXPECT_TRUE(BreedValueOnDate(1, 30, kDay + 4));
    EXPECT_FALSE(BreedValueOnDate(1, 30, kDay + 5));
    const QString hostile = TestSupport::HostileNames().last();
    // A breed ID of -1 means none and is stored as NULL, shown as "-". Both earlier records of
    // animal 1 go, whatever their day; animal 2's record of the same value must stay, so the
    // delete has to name the animal too.
    SaveBreedValueRecord(1, {30, kDay + 7, 0.5, 0.75, hostile, -1}, 1);
    EXPECT_EQ(BreedValues(), (QStringList{"1|1|" + D(kDay + 7) + "|30|0.5|0.75|-|" + hostile + "|True",
                                          "1|2|" + D(kDay) + "|30|1|-|-|-|-"}));
    SaveBreedValueRecord(1, {30, kDay, 1.5, 0, QString(), 4}, 1);
    // The day is now earlier than that of the record it replaces, which makes no difference. An
    // accuracy of 0 is stored as 0, not left empty, and the breed ID 4 is kept.
    EXPECT_EQ(BreedValues().at(0), "1|1|" + D(kDay) + "|30|1.5|0|4|-|True");
}

// Each table starts with a row that the save deletes before it inserts. The insert is made to
// fail, so without a rollback that row would be missing from the second snapshot.
TEST_F(TraitRecordsTest, ASaveFailingHalfWayLeavesTheTablesAsTheyWere)
{
    Exec(QStringLiteral("INSERT INTO SA_BreedValueRecs (ClientID, AnimalID, TheDate, BreedValueID, Rate) VALUES (1, 1, "
                        "%1, 30, 1)")
             .arg(double(kDay)));
    Exec(QStringLiteral("INSERT INTO SA_WeightRecs (ClientID, AnimalID, TheDate, WeightID, Weight) VALUES (1, 1, %1, 0, "
                        "30)")
             .arg(double(kDay)));
    Exec(QStringLiteral("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, Rate) VALUES (1, 1, 11, %1, 5)")
             .arg(double(kDay)));
    struct TCase {
        const char *Name, *Table;
        std::function<void()> Work;
    };
    TTraitRecObj moved;
    moved.TraitID = 11;
    moved.TheDate = kDay + 1;
    // Same type and day as the stored weighing; otherwise the delete would find nothing and there
    // would be nothing to restore.
    const TWeighing old{1, kDay, 30, 0, QString()};
    const TCase cases[] = {
        {"breed value at its insert", "SA_BreedValueRecs", [] { SaveBreedValueRecord(1, {30, kDay + 1, 2, 0, {}, -1}, 1); }},
        {"weighing at its insert", "SA_WeightRecs", [&] { SaveWeighing({1, kDay, 31, 0, QString()}, &old, 1); }},
        {"moved trait record at its insert", "SA_TraitRecs", [&] { SaveTraitRecord(1, moved, false, false, kDay, 1); }},
    };
    // The three tables as one list, so a failing save is also caught if it changes a table other
    // than its own.
    const auto snapshot = [] { return QStringList{} << BreedValues() << Weighings() << Traits(); };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const QStringList before = snapshot();
        Fault("BEFORE INSERT", c.Table);
        // A check that does not end the test, so the trigger is dropped even if no error came and
        // the next case can create its own.
        EXPECT_ANY_THROW(c.Work());
        RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER InjectedFault"));
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(TraitRecordsTest, TheTransferInDateIsTheLatestIntoTheBusinessUnit)
{
    EXPECT_EQ(LSPageSupport::GetLastTransferInDate(1), 0);
    // Unit 2 has the latest job of all, on kDay + 20, so the answer kDay + 9 shows that the unit
    // is respected. With no such job the function returns 0, as checked above.
    for (const auto &[client, day] : {std::pair(1, kDay), std::pair(1, kDay + 9), std::pair(2, kDay + 20)})
        Exec(QStringLiteral("INSERT INTO SA_Jobs (ClientID, AnimalID, OperationID, TheDate) VALUES (%1, 1, 1184, %2)")
                 .arg(client)
                 .arg(double(day)));
    EXPECT_EQ(LSPageSupport::GetLastTransferInDate(1), kDay + 9);
}

} // namespace
