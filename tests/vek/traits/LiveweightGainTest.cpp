// Daily liveweight gain: the worked cases as one table (all records, a date range, the last two weighings with two
// on one day, no weighings, the calculate box off, a target already passed, a target date before the last weighing)
// compared row by row in SA_DLWG before it is dropped; batches of 50; the titles and the report's order; the stored
// options' round trip with out-of-range values.

#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/traits/LiveweightGain.h"

#include <gtest/gtest.h>

namespace {

using namespace LiveweightGain;

// Checks the daily gain calculation by seeding four animals, running it on them and comparing the
// work table SA_DLWG with rows worked out by hand. A test that calculates first creates the work
// table, then passes Calculate a list of animal IDs and a set of options, and reads the result
// back as text. The table has to be dropped again before the next case can create it. Two tests
// need no work table: one checks the title and sort order built from the options, the other the
// options' way into the configuration tables and back.
QString S(const char *Text)
{
    return QString::fromUtf8(Text);
}

// The month defaults to March, so gaps can be read off the day numbers: Day(1) to Day(31) is 30
// days.
TDateTime Day(int D, int M = 3)
{
    return SysUtils::EncodeDate(2024, M, D);
}

// Whole day serial of the date, used both in the INSERT statements and in the expected rows, where
// it meets Int(StartDate), Int(EndDate) and Int(TargetDate).
QString DayText(int D, int M = 3)
{
    return QString::number(int(double(Day(D, M))));
}

class LiveweightGainTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        // The 3 matches the one OptionsRoundTripAndOutOfRangeValuesReadAsDefaults hands to
        // SetConfigInteger, so the values it overwrites are the ones LoadOptions reads.
        ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
        // A1 weighed twice a month apart; A2 three times; A3 twice on its last day; A4 never.
        for (const char *row : {"INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID) VALUES (1, 1, 'A1')",
                                "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID) VALUES (1, 2, 'A2')",
                                "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID) VALUES (1, 3, 'A3')",
                                "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID) VALUES (1, 4, 'A4')"})
            Exec(S(row));
        // The spacing is chosen for easy sums: A1 gains 30 kg in 30 days, A2 30 kg in 19 days but
        // 20 kg in its last 10, and A3 15 kg in 9 days if the heavier weight of the 10th counts.
        const struct {
            int Animal, Day;
            double Weight;
        } weighings[] = {{1, 1, 300}, {1, 31, 330}, {2, 1, 300}, {2, 10, 310}, {2, 20, 330},
                         {3, 1, 300}, {3, 10, 305}, {3, 10, 315}};
        for (const auto &w : weighings)
            Exec(S("INSERT INTO SA_WeightRecs (ClientID, AnimalID, WeightID, TheDate, Weight) VALUES (1, %1, 1, %2, %3)")
                     .arg(w.Animal)
                     .arg(DayText(w.Day))
                     .arg(w.Weight));
    }
    void TearDown() override
    {
        // Runs even when an ASSERT has left a test early with the table still there, and also
        // after tests that dropped it themselves or did not create it.
        DropWorkTable();
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }
    // One string per animal with nine cells. Gain and expected weight are rounded to three
    // decimals so that values such as 30 / 19 compare as the text 1.579. The second argument of
    // QueryRows is true for SA_DLWG and left out for the client tables.
    static QStringList Rows()
    {
        return QueryRows(S("SELECT VisualID, StartWeight, Int(StartDate), EndWeight, Int(EndDate), ROUND(DLWG, 3), DaysToTarget, Int(TargetDate), ROUND(ExpWeight, 3) "
                           "FROM SA_DLWG ORDER BY VisualID"),
                         true);
    }
};

TEST_F(LiveweightGainTest, TheWorkedCasesFillTheWorkTable)
{
    const QString d1 = DayText(1), d10 = DayText(10), d20 = DayText(20), d31 = DayText(31);
    // Report type, calculation type and the calculate box stay at their defaults here, which the
    // expected rows show to be days to a weight, all records, and box on. The other option sets
    // are copies that change what their case is about.
    TOptions all;
    all.TargetWeight = 400;
    all.DefaultGain = 0.5;
    TOptions passed = all;
    passed.TargetWeight = 320;
    TOptions lastTwo = all;
    lastTwo.CalcType = ctLastTwo;
    TOptions range = all;
    range.CalcType = ctDateRange;
    // Starting on the 5th cuts off the weighings of the 1st, which leaves A1 one weighing, A2 two
    // and A3 its pair on the 10th.
    range.CalcFrom = Day(5);
    range.CalcTo = Day(31);
    TOptions off = all;
    off.Calculate = false;
    TOptions atDate = all;
    atDate.ReportType = rtWeightAtDate;
    // The 15th lies after A3's last weighing and before those of A1 and A2. A3 therefore gets 315
    // + 5 days at 1.667 = 323.333, while the other two get 0.
    atDate.TargetDate = Day(15);
    const struct {
        const char *Name;
        TOptions Options;
        QStringList Expected;
    } cases[] = {
        {"all records, target 400",
         all,
         {S("A1|300|") + d1 + S("|330|") + d31 + S("|1|70|") + DayText(9, 6) + S("|"),
          // 70 kg at 1.579 kg a day: 44.3 days, the target reached on the 45th.
          S("A2|300|") + d1 + S("|330|") + d20 + S("|1.579|45|") + DayText(4, 5) + S("|"),
          S("A3|300|") + d1 + S("|315|") + d10 + S("|1.667|51|") + DayText(30, 4) + S("|"), S("A4|||||0.5|||")}},
        // Ending above the target while gaining: reached already.
        {"target passed",
         passed,
         {S("A1|300|") + d1 + S("|330|") + d31 + S("|1|0||"), S("A2|300|") + d1 + S("|330|") + d20 + S("|1.579|0||"),
          S("A3|300|") + d1 + S("|315|") + d10 + S("|1.667|3|") + DayText(13) + S("|"), S("A4|||||0.5|||")}},
        // The two latest days, a day counted once with its highest weight; A1 from its only two.
        {"last two",
         lastTwo,
         {S("A1|300|") + d1 + S("|330|") + d31 + S("|1|70|") + DayText(9, 6) + S("|"),
          S("A2|310|") + d10 + S("|330|") + d20 + S("|2|35|") + DayText(24, 4) + S("|"),
          S("A3|300|") + d1 + S("|315|") + d10 + S("|1.667|51|") + DayText(30, 4) + S("|"), S("A4|||||0.5|||")}},
        // A1 has one weighing in range (one day: the default gain); A3's are all on one day.
        {"date range",
         range,
         {S("A1|330|") + d31 + S("|330|") + d31 + S("|0.5|140|") + DayText(18, 8) + S("|"),
          S("A2|310|") + d10 + S("|330|") + d20 + S("|2|35|") + DayText(24, 4) + S("|"),
          S("A3|305|") + d10 + S("|315|") + d10 + S("|0.5|170|") + DayText(27, 8) + S("|"), S("A4|||||0.5|||")}},
        {"calculate off",
         off,
         {S("A1|300|") + d1 + S("|330|") + d31 + S("|0.5|140|") + DayText(18, 8) + S("|"),
          S("A2|300|") + d1 + S("|330|") + d20 + S("|0.5|140|") + DayText(7, 8) + S("|"),
          S("A3|300|") + d1 + S("|315|") + d10 + S("|0.5|170|") + DayText(27, 8) + S("|"), S("A4|||||0.5|||")}},
        // A target date before the last weighing while gaining gives 0.
        {"weight at a date",
         atDate,
         {S("A1|300|") + d1 + S("|330|") + d31 + S("|1|||0"), S("A2|300|") + d1 + S("|330|") + d20 + S("|1.579|||0"),
          S("A3|300|") + d1 + S("|315|") + d10 + S("|1.667|||323.333"), S("A4|||||0.5|||")}},
    };
    for (const auto &c : cases) {
        // A fresh table for each case, so no row of an earlier option set can be taken for a
        // result of this one.
        ASSERT_TRUE(CreateWorkTable()) << c.Name;
        Calculate({1, 2, 3, 4}, c.Options);
        QStringList expected; // NULL reads "-"
        // The table above leaves empty cells for NULL to stay readable. Splitting keeps them, so
        // "A4|||||0.5|||" becomes nine cells and then "A4|-|-|-|-|0.5|-|-|-", the form Rows
        // returns.
        for (const QString &row : c.Expected) {
            QStringList cells = row.split(u'|');
            for (QString &cell : cells)
                if (cell.isEmpty())
                    cell = S("-");
            expected << cells.join(u'|');
        }
        EXPECT_EQ(Rows(), expected) << c.Name;
        DropWorkTable();
    }
}

TEST_F(LiveweightGainTest, AnimalsGoInBatchesOfFifty)
{
    // IDs 1 to 4 already exist from SetUp. The added animals have no weighings, but each must
    // still get its row.
    for (int id = 5; id <= 120; ++id)
        Exec(S("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID) VALUES (1, %1, 'B%1')").arg(id));
    QList<int> ids;
    // Descending on purpose: a batch must keep the order it was given, which ascending IDs would
    // not tell apart from sorting.
    for (int id = 120; id >= 1; --id)
        ids << id;
    const QStringList batches = IDBatches(ids);
    ASSERT_EQ(batches.size(), 3);
    EXPECT_EQ(batches[0].split(u',').size(), 50);
    EXPECT_EQ(batches[1].split(u',').size(), 50);
    // The remainder after 120 to 71 and 70 to 21, so the last, short batch must not be lost.
    EXPECT_EQ(batches[2], S("20,19,18,17,16,15,14,13,12,11,10,9,8,7,6,5,4,3,2,1"));
    EXPECT_TRUE(batches[0].startsWith(S("120,119,")));
    // No animals means no batch at all, not one batch holding an empty string.
    EXPECT_TRUE(IDBatches({}).isEmpty());
    ASSERT_TRUE(CreateWorkTable());
    Calculate(ids, TOptions{});
    // Both counts are needed: the total alone would miss an animal written twice in place of
    // another.
    EXPECT_EQ(QueryRows(S("SELECT COUNT(*), COUNT(DISTINCT AnimalID) FROM SA_DLWG"), true), QStringList{S("120|120")});
}

// A failing trigger on the work table rejects an animal of the second batch: the first batch's rows go with it,
// the table is dropped afterwards as the report window drops it, and no client table has changed.
TEST_F(LiveweightGainTest, AGenerationFailingInTheSecondBatchLeavesNothingBehind)
{
    for (int id = 5; id <= 120; ++id)
        Exec(S("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID) VALUES (1, %1, 'B%1')").arg(id));
    QList<int> ids;
    // Ascending here, so the batches are 1 to 50, 51 to 100 and 101 to 120, and animal 75 falls
    // into the second.
    for (int id = 1; id <= 120; ++id)
        ids << id;
    const auto client = [] {
        return QueryRows(S("SELECT * FROM SA_AllAnimals ORDER BY AnimalID")) +
               QueryRows(S("SELECT * FROM SA_WeightRecs ORDER BY AnimalID, TheDate, Weight"));
    };
    const QStringList before = client();
    ASSERT_TRUE(CreateWorkTable());
    // The trigger sits on the work table and goes with it when that is dropped, so it needs no
    // clean-up of its own.
    RawSQL(WorkFile(), S("CREATE TRIGGER InjectedFault BEFORE INSERT ON SA_DLWG WHEN NEW.AnimalID = 75 BEGIN SELECT "
                         "RAISE(ABORT, 'injected'); END"));
    TOptions o;
    o.TargetWeight = 400;
    EXPECT_ANY_THROW(Calculate(ids, o));
    // Rows of animals 1 to 50 were written before the fault. A count of 0 shows that all batches
    // share one transaction.
    EXPECT_EQ(QueryRows(S("SELECT COUNT(*) FROM SA_DLWG"), true), QStringList{S("0")});
    DropWorkTable();
    EXPECT_EQ(QueryRows(S("SELECT COUNT(*) FROM sqlite_master WHERE name = 'SA_DLWG'"), true), QStringList{S("0")});
    EXPECT_EQ(client(), before);
}

TEST_F(LiveweightGainTest, TitlesAndOrderFollowTheTypeAndOptions)
{
    TOptions o;
    o.TargetWeight = 400;
    o.TargetDate = Day(15);
    o.CalcFrom = Day(1);
    o.CalcTo = Day(31);
    // Sorting by the report value picks the column from the report type: DaysToTarget, ExpWeight
    // or DLWG. Visual ID follows as the tie-break.
    o.SortBy = sbReportValue;
    const struct {
        int Type, Calc;
        bool Calculate;
        QString Title, Order;
    } cases[] = {
        {rtDaysToWeight, ctAllRecords, true, S("Days to reach target weight of : 400") + Global::GetMassUnitShortName() + S(" (All Weight Records)"),
         S(" Order by DaysToTarget DESC,VisualID ASC")},
        {rtWeightAtDate, ctDateRange, true,
         S("Expected weight at target date : Fri. 15 March 2024 (Weight Records from ") + SysUtils::DateToStr(Day(1)) +
             S(" to ") + SysUtils::DateToStr(Day(31)) + S(")"),
         S(" Order by ExpWeight DESC,VisualID ASC")},
        {rtGainPerAnimal, ctLastTwo, true, S("Daily Liveweight Gain values (Last calculated Daily Liveweight Gain)"),
         S(" Order by DLWG DESC,VisualID ASC")},
        {rtGainPerAnimal, ctLastTwo, false, S("Daily Liveweight Gain values"), S(" Order by DLWG DESC,VisualID ASC")},
    };
    // The dates and the target weight stay set throughout, so a title must leave out those its
    // type does not use. With the box off the bracketed part about the records goes too.
    for (const auto &c : cases) {
        o.ReportType = c.Type;
        o.CalcType = c.Calc;
        o.Calculate = c.Calculate;
        EXPECT_EQ(Title(o), c.Title);
        EXPECT_TRUE(ReportSQL(o).endsWith(c.Order)) << ReportSQL(o).toStdString();
    }
    // The report type is still the gain per animal from the last case, which shows that this sort
    // leaves the value column out.
    o.SortBy = sbVisualID;
    EXPECT_TRUE(ReportSQL(o).endsWith(S(" Order by VisualID ASC")));
}

TEST_F(LiveweightGainTest, OptionsRoundTripAndOutOfRangeValuesReadAsDefaults)
{
    TOptions o;
    o.ReportType = rtWeightAtDate;
    o.TargetWeight = 412.25;
    o.TargetDate = Day(15);
    o.Calculate = false;
    o.CalcType = ctDateRange;
    o.CalcFrom = Day(1);
    o.CalcTo = Day(31);
    o.DefaultGain = 0.75;
    o.SortBy = sbGain;
    SaveOptions(o);
    const TOptions r = LoadOptions();
    EXPECT_EQ(r.ReportType, o.ReportType);
    // 412.25 and 0.75 have exact binary forms, so a difference points to the storing and not to
    // rounding.
    EXPECT_DOUBLE_EQ(r.TargetWeight, 412.25);
    EXPECT_EQ(double(r.TargetDate), double(o.TargetDate));
    EXPECT_FALSE(r.Calculate);
    EXPECT_EQ(r.CalcType, ctDateRange);
    EXPECT_EQ(double(r.CalcFrom), double(o.CalcFrom));
    EXPECT_EQ(double(r.CalcTo), double(o.CalcTo));
    EXPECT_DOUBLE_EQ(r.DefaultGain, 0.75);
    EXPECT_EQ(r.SortBy, sbGain);
    // Written past SaveOptions, straight under the stored names. Values above and below the valid
    // range must each fall back on their own to the default of that option.
    ConfigFiler::SetConfigInteger(3, S("SA_DLWG_RptType"), 3);
    ConfigFiler::SetConfigInteger(3, S("SA_DLWG_CalcType"), -1);
    ConfigFiler::SetConfigInteger(3, S("SA_DLWG_SortBy"), 7);
    const TOptions d = LoadOptions();
    EXPECT_EQ(d.ReportType, rtDaysToWeight);
    EXPECT_EQ(d.CalcType, ctAllRecords);
    EXPECT_EQ(d.SortBy, sbVisualID);
}

} // namespace
