// The treatment lines: the group spread, the numeric key rule, the quantity and cost chains over units of one kind,
// the product defaults, and the save of lines for single mobs and a group with their labour and batch rows.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "vek/db/Formulae.h"
#include "vek/db/Units.h"
#include "vek/livestock/LSJobRecords.h"
#include "vek/lspages/LSTreatments.h"

#include <gtest/gtest.h>

using namespace LivestockFixture;

namespace {

// The share of a mob is its tally * Treated / Head, rounded and then held to what is still to be
// given out; the last mob takes the remainder without rounding. That keeps the sum equal to
// Treated whatever the rounding does.
TEST(LSTreatmentsShares, EachMobTakesItsShareHalvesToEvenNeverMoreThanRemainsTheLastTheRest)
{
    const struct {
        QList<int> Tallies;
        // Head is passed apart from the tallies and may differ from their sum. With {30, 30} and a
        // Head of 40, the first mob's 30 * 40 / 40 is 30 and the last gets the 10 left. A Head of
        // 0 gives no share to work out, so the first takes 0 and the last all 6.
        int Head, Treated;
        QList<int> Shares;
    } cases[] = {
        {{30, 10}, 40, 20, {15, 5}},
        // 2.5 each: 2, 2, 2 and the rest.
        {{5, 5, 5, 5}, 20, 10, {2, 2, 2, 4}},
        // Rounded alone each would take 1 and write 3 head for 2 treated.
        {{1, 1, 1}, 3, 2, {1, 1, 0}},
        {{3, 3, 1}, 7, 2, {1, 1, 0}},
        // The group's head changed since it was listed: the shares still add up to the head treated.
        {{30, 30}, 40, 40, {30, 10}},
        {{10, 10}, 0, 6, {0, 6}},
        {{7}, 7, 4, {4}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LSTreatments::GroupShares(c.Tallies, c.Head, c.Treated), c.Shares) << c.Head << " " << c.Treated;
}

// These are the UnitIDs of the two Units rows SetUp inserts, and must be changed together with
// them. The raw 50 and 6 in the inserted products, lines and expected rows are the same keys.
constexpr int kMl = 50, kLitre = 6;

class LSTreatmentsTest : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        // Both units have Type 'V' and a Scale in litres, which is what lets a rate in millilitres
        // become a quantity in litres: 5 ml * 200 head * 0.001 = 1 litre.
        for (const char *row : {"6, 'L', 'Litres', 'V', 1, True", "50, 'ml', 'Millilitres', 'V', 0.001, True"})
            Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES (%1)")
                     .arg(QLatin1String(row)));
        // The list is refreshed after the two rows are in, so that the conversions of the rules
        // find them.
        Units::RefreshUnitsList();
        // An empty work table to start from, so that the lines a test saves or loads are its own.
        dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM LSMobRecsWork"));
        Line = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM LSMobRecsWork"), true);
    }
    void TearDown() override
    {
        // The query is released before the base class tears down what it was opened on. Left to
        // the member's destructor it would outlive TearDown, since a fixture is destroyed after
        // that call.
        Line.reset();
        Units::DestroyUnitsList();
        TLivestockTest::TearDown();
    }
    // A line in edit: 5 ml a head for 200 head (1 litre) at 20.00 a litre and 100.00 labour.
    void StartLine()
    {
        Line->Append();
        // The starting figures already agree with one another: 1 litre * 20 + 100 labour = 120,
        // and 100 / 200 head = 0.5. A column that differs afterwards was therefore changed by the
        // typed value or by the rule. CostPerHead is the labour per head, without the product.
        const QList<std::pair<const char *, double>> values{{"ApplUnits", kMl}, {"PurchUnits", kLitre},
                                                             {"RateHd", 5},      {"TotUnits", 1},
                                                             {"Cost", 20},       {"CostPerHead", 0.5},
                                                             {"Labour", 100},    {"TtlCst", 120}};
        for (const auto &[name, value] : values)
            Line->FieldByName(QLatin1String(name))->SetAsFloat(value);
    }
    // The six columns in the order the cases expect them, at three decimals so that the noise of
    // floating-point arithmetic does not fail a comparison. The units are left out, as the rules
    // do not change them here.
    QString Values() const
    {
        QStringList v;
        for (const char *name : {"RateHd", "TotUnits", "Cost", "CostPerHead", "Labour", "TtlCst"})
            v << QString::number(Line->FieldByName(QLatin1String(name))->AsFloat(), 'f', 3);
        return v.join(u'|');
    }
    // The line under test. The rule and default tests append to it and cancel, so their rows are
    // not posted to the work table; the load test hands it to LoadTreatmentJob instead.
    std::unique_ptr<TovQuery> Line;
};

TEST_F(LSTreatmentsTest, ATypedColumnBringsTheOthersInStepAcrossApplicationAndPurchaseUnits)
{
    // A typed rate of 10 ml gives 2 litres and 2 * 20 + 100 = 140; a typed quantity of 3 litres
    // goes back to 3000 / 200 = 15 ml. A labour of 1 a head makes 200 in all and a total of 220. A
    // typed total of 200 leaves the labour alone and puts the rest on the price: (200 - 100) / 1
    // litre = 100.
    const struct {
        const char *Field;
        double Value;
        int TotalTally;
        const char *Expected; // RateHd|TotUnits|Cost|CostPerHead|Labour|TtlCst
    } cases[] = {
        {"RateHd", 10, 200, "10.000|2.000|20.000|0.500|100.000|140.000"},
        {"TotUnits", 3, 200, "15.000|3.000|20.000|0.500|100.000|160.000"},
        {"Cost", 30, 200, "5.000|1.000|30.000|0.500|100.000|130.000"},
        {"CostPerHead", 1, 200, "5.000|1.000|20.000|1.000|200.000|220.000"},
        {"Labour", 50, 200, "5.000|1.000|20.000|0.250|50.000|70.000"},
        {"TtlCst", 200, 200, "5.000|1.000|100.000|0.500|100.000|200.000"},
        // Not above the labour: neither products nor labour cost anything.
        {"TtlCst", 100, 200, "5.000|1.000|0.000|0.500|0.000|100.000"},
        // No head: no rate from a typed quantity, which then follows the rate; no labour per head.
        {"TotUnits", 3, 0, "0.000|0.000|20.000|0.500|100.000|100.000"},
        {"Labour", 80, 0, "5.000|1.000|20.000|0.000|80.000|100.000"},
    };
    for (const auto &c : cases) {
        StartLine();
        // The typed value must be in the line before the rule runs, because the rule is not given
        // it and reads it from the column.
        Line->FieldByName(QLatin1String(c.Field))->SetAsFloat(c.Value);
        const QString field = QLatin1String(c.Field);
        // One rule per typed column. CostRule and TtlCstRule take no head: they work from the
        // quantity and labour already in the line and leave CostPerHead as it was, even where the
        // total clears the labour.
        if (field == QLatin1String("RateHd"))
            LSTreatments::RateRule(*Line, c.TotalTally);
        else if (field == QLatin1String("TotUnits"))
            LSTreatments::TotUnitsRule(*Line, c.TotalTally);
        else if (field == QLatin1String("Cost"))
            LSTreatments::CostRule(*Line);
        else if (field == QLatin1String("CostPerHead"))
            LSTreatments::CostPerHeadRule(*Line, c.TotalTally);
        else if (field == QLatin1String("Labour"))
            LSTreatments::LabourRule(*Line, c.TotalTally);
        else
            LSTreatments::TtlCstRule(*Line);
        // All six columns are compared, so a rule that touches a column it should leave is caught
        // as well as one that works out a wrong value.
        EXPECT_EQ(Values(), QLatin1String(c.Expected)) << c.Field << " " << c.Value;
        Line->Cancel();
    }
}

TEST_F(LSTreatmentsTest, AChosenProductBringsItsUnitsCostAndDefaultRateAndANewOperationClearsTheLine)
{
    // A product with a default rate of 0 brings a rate of 1, and other defaults are rounded to two
    // decimals. 0.125 has an exact binary form, so it is a true half and shows which way halves
    // go. The units are brought in each case, also when rate and cost are kept.
    const struct {
        double DefaultRate;
        bool ApplyRate, KeepCost;
        const char *Expected; // RateHd|ApplUnits|PurchUnits|Cost
    } cases[] = {
        {0, true, false, "1.00|50|6|12.50"},
        {2.346, true, false, "2.35|50|6|12.50"},
        // Half away from zero, not to even.
        {0.125, true, false, "0.13|50|6|12.50"},
        // An edited job's line keeps its rate and its stored cost.
        {2.346, false, true, "7.00|50|6|3.00"},
    };
    for (const auto &c : cases) {
        // The key 300 is used again for each case with another DefaultRate, so the product of the
        // case before has to go first.
        Exec(QStringLiteral("DELETE FROM Consumables WHERE ConID = 300"));
        Exec(QStringLiteral("INSERT INTO Consumables (ConID, ClientID, Consumable, Type, ApplUnits, PurchUnits, "
                            "Cost, DefaultRate, ActivityId, CurrentlyInUse) VALUES (300, 1, 'Drench', 16, 50, 6, "
                            "12.5, %1, 5, True)")
                 .arg(c.DefaultRate));
        Line->Append();
        Line->FieldByName(QStringLiteral("ConID"))->SetAsInteger(300);
        // The 7 here and the 3 for the cost differ from what the product holds, so the result
        // shows whether each was replaced or kept.
        Line->FieldByName(QStringLiteral("RateHd"))->SetAsFloat(7);
        Line->FieldByName(QStringLiteral("Cost"))->SetAsFloat(3);
        LSTreatments::LoadConsumableDefaults(*Line, c.ApplyRate, c.KeepCost);
        const QString got = QStringLiteral("%1|%2|%3|%4")
                                .arg(Line->FieldByName(QStringLiteral("RateHd"))->AsFloat(), 0, 'f', 2)
                                .arg(Line->FieldByName(QStringLiteral("ApplUnits"))->AsInteger())
                                .arg(Line->FieldByName(QStringLiteral("PurchUnits"))->AsInteger())
                                .arg(Line->FieldByName(QStringLiteral("Cost"))->AsFloat(), 0, 'f', 2);
        EXPECT_EQ(got, QLatin1String(c.Expected)) << c.DefaultRate;
        Line->Cancel();
    }
    StartLine();
    Line->FieldByName(QStringLiteral("ConID"))->SetAsInteger(300);
    Line->FieldByName(QStringLiteral("Consumable"))->SetAsString(QStringLiteral("Drench"));
    // The rate stays at 5 while quantity, costs and labour go to 0. Product and method become -1,
    // the value a stored line without them carries too, and not 0 or NULL.
    LSTreatments::ClearEntryRow(*Line);
    EXPECT_EQ(Values(), QStringLiteral("5.000|0.000|0.000|0.000|0.000|0.000"));
    EXPECT_EQ(Line->FieldByName(QStringLiteral("ConID"))->AsInteger(), -1);
    EXPECT_EQ(Line->FieldByName(QStringLiteral("MethodID"))->AsInteger(), -1);
    EXPECT_EQ(Line->FieldByName(QStringLiteral("Consumable"))->AsString(), QString());
    Line->Cancel();
}

TEST_F(LSTreatmentsTest, TheListsOfALineKeepToItsOperationAndProductsInUse)
{
    Exec(QStringLiteral("INSERT INTO LS_Activity (ActivityID, Activity, ClientID) VALUES (5, 'Drenching', 1)"));
    Exec(QStringLiteral("INSERT INTO LS_Method (MethodID, Method) VALUES (7, 'Oral')"));
    Exec(QStringLiteral("INSERT INTO LS_Method (MethodID, Method) VALUES (8, 'Pour-on')"));
    // The link row is what puts a method on an activity's list: 'Pour-on' exists in LS_Method but
    // has no link to 5, so it is not offered.
    Exec(QStringLiteral("INSERT INTO LS_ActMethod (ActivityID, MethodID) VALUES (5, 7)"));
    // Each row after 'Ivomec' misses one condition: 'Old Drench' is not in use, 'Lucerne' has
    // another Type and 'Vaccine' another activity. Passing true lifts the first condition alone,
    // so 'Old Drench' joins the list and the other two stay out.
    for (const char *row : {"300, 'Ivomec', 16, 5, True", "301, 'Old Drench', 16, 5, False", "302, 'Lucerne', 32, 5, "
                                                                                           "True",
                            "303, 'Vaccine', 16, 6, True"})
        Exec(QStringLiteral("INSERT INTO Consumables (ConID, Consumable, Type, ActivityId, CurrentlyInUse) VALUES (%1)")
                 .arg(QLatin1String(row)));
    const auto texts = [](const LSLookups::TLookupItems &Items) {
        QStringList t;
        for (const LSLookups::TLookupItem &i : Items)
            t << i.Text + QLatin1Char('=') + i.ID.toString();
        return t;
    };
    EXPECT_EQ(texts(LSTreatments::ConsumableItems(5, false)), QStringList{QStringLiteral("Ivomec=300")});
    EXPECT_EQ(texts(LSTreatments::ConsumableItems(5, true)),
              (QStringList{QStringLiteral("Ivomec=300"), QStringLiteral("Old Drench=301")}));
    EXPECT_EQ(texts(LSTreatments::MethodItems(5)), QStringList{QStringLiteral("Oral=7")});
}

TEST_F(LSTreatmentsTest, SavedLinesWriteARowPerMobAndTheirLabourAndBatchesOnce)
{
    // A group "Flock" of two mobs on the flat (30 and 10 head) and the ewes on the top.
    Move(MobEwes, Yards, {{PdkTop, 50, 0}}, Day(10), QStringLiteral("Ewes"));
    Move(MobRams, Yards, {{PdkFlat, 30, 0}}, Day(10), QStringLiteral("Flock"));
    Move(MobWethers, Yards, {{PdkFlat, 10, 0}}, Day(10), QStringLiteral("Flock"));
    TKeyedList<TMobObj> mobs;
    // Tally is the head standing and OriginalTally the head treated. The saved row has them the
    // other way round by name: its Tally is the 30 treated and its CurrentMobTally the 50
    // standing.
    auto ewes = std::make_unique<TMobObj>();
    ewes->MobID = MobEwes;
    ewes->MobCode = QStringLiteral("E1");
    ewes->PdkID = PdkTop;
    ewes->Group = QStringLiteral("Ewes");
    ewes->Tally = 50;
    ewes->OriginalTally = 30;
    mobs.Add(QStringLiteral("E110"), std::move(ewes));
    // One entry stands for the whole group: it names the rams alone, has no MobCode, and its key
    // is just the paddock. The save still writes a row for the wethers, whom it finds through the
    // group's moves. Of the 20 treated they get 10 * 20 / 40 = 5, and both rows carry the group's
    // 40 as CurrentMobTally.
    auto flock = std::make_unique<TMobObj>();
    flock->MobID = MobRams;
    flock->PdkID = PdkFlat;
    flock->Group = QStringLiteral("Flock");
    flock->Tally = 40;
    flock->OriginalTally = 20;
    mobs.Add(QStringLiteral("11"), std::move(flock));
    // A mob standing with no head writes nothing.
    auto empty = std::make_unique<TMobObj>();
    empty->MobID = MobMixed;
    empty->MobCode = QStringLiteral("X1");
    empty->PdkID = PdkTop;
    mobs.Add(QStringLiteral("X110"), std::move(empty));

    // Line 1 with two labour rows and a batch; line 2 without; a line without operation is not written.
    dbUtil::ExecWorkSQL(QStringLiteral("INSERT INTO LSMobRecsWork (ActivityID, ConID, MethodID, ApplUnits, RateHd, "
                                       "TotUnits, Cost, Labour, TtlCst, BatchID, BatchNo, MobRecsKey) VALUES (5, "
                                       "300, 7, 50, 5, 0.25, 20, 100, 105, 900, 'B-7', 800)"));
    // This line has no method, labour or batch number, so its rows show MethodID -1, Labour 0 and
    // "-" for the NULL BatchNo. Its 1.00 is shared as 0.6, 0.3 and 0.1.
    dbUtil::ExecWorkSQL(QStringLiteral("INSERT INTO LSMobRecsWork (ActivityID, ConID, MethodID, ApplUnits, RateHd, "
                                       "TotUnits, Cost, Labour, TtlCst, BatchID, MobRecsKey) VALUES (6, 303, -1, 50, "
                                       "2, 0.1, 10, 0, 1, 901, 801)"));
    // The product is filled in here, so it is the missing operation that keeps the line out.
    dbUtil::ExecWorkSQL(QStringLiteral("INSERT INTO LSMobRecsWork (ActivityID, ConID) VALUES (0, 300)"));
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM LabrRecsWork"));
    for (const char *row : {"1, 800, 41, 20, 2, 40", "1, 800, 42, 30, 2, 60"})
        dbUtil::ExecWorkSQL(QStringLiteral("INSERT INTO LabrRecsWork (ClientID, WorkRecsKey, LabrId, Rate, HoursWorked, "
                                           "TotalCost) VALUES (%1)")
                                .arg(QLatin1String(row)));
    LSTreatments::TTreatmentJob job;
    job.JobNo = 5000;
    job.Sequence = Formulae::GetNextPrimaryID();
    job.JobDate = Day(20);
    // The head treated over all entries, 30 + 20, and the divisor of each line's costs: the ewes
    // bear 30 / 50 of the 100 labour, 60, and of the 105 total, 63. It has to match the
    // OriginalTally values or the shares would not add up to the line.
    job.TotalTally = 50;
    // The rows come out entry by entry and, within an entry, line by line, with the group's mobs
    // inside each line; the expected list depends on that order. Sequence and TheDate are compared
    // in the SQL, where a true comparison reads as -1.
    LSTreatments::PostTreatments(job, mobs);

    // Per mob: labour and treatment cost by its head of the 50 treated; the group 15 and 5 of its 40.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, [Group], Tally, CurrentMobTally, ActivityID, ConID, "
                                       "MethodID, UnitID, RateHd, Cost, Labour, TtlCst, BatchID, BatchNo, MobRecsKey, "
                                       "Sequence = %1, TheDate = %2, ClientID FROM ls_MobRecs WHERE JobNo = 5000 ORDER "
                                       "BY AutoRecID")
                            .arg(job.Sequence)
                            .arg(double(job.JobDate))),
              (QStringList{
                  QStringLiteral("102|10|Ewes|30|50|5|300|7|50|5|20|60|63|900|B-7|800|-1|-1|1"),
                  QStringLiteral("102|10|Ewes|30|50|6|303|-1|50|2|10|0|0.6|901|-|801|-1|-1|1"),
                  QStringLiteral("101|11|Flock|15|40|5|300|7|50|5|20|30|31.5|900|B-7|800|-1|-1|1"),
                  QStringLiteral("103|11|Flock|5|40|5|300|7|50|5|20|10|10.5|900|B-7|800|-1|-1|1"),
                  QStringLiteral("101|11|Flock|15|40|6|303|-1|50|2|10|0|0.3|901|-|801|-1|-1|1"),
                  QStringLiteral("103|11|Flock|5|40|6|303|-1|50|2|10|0|0.1|901|-|801|-1|-1|1"),
              }));
    // The labour once, under the line's key.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT WorkRecsKey, LabrId, HoursWorked, TotalCost FROM LabrRecs ORDER BY "
                                       "LabrId")),
              (QStringList{QStringLiteral("800|41|2|40"), QStringLiteral("800|42|2|60")}));
    // Without required batch numbers each line's batch is its whole quantity, under the job it was used in.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT BatchID, BatchNo, Quantity, JobNo = (SELECT Max(JobNo) FROM ls_MobRecs) "
                                       "FROM ChemRecsBatch ORDER BY BatchID")),
              (QStringList{QStringLiteral("900|B-7|0.25|-1"), QStringLiteral("901|-|0.1|-1")}));
}

TEST_F(LSTreatmentsTest, AnEditedJobLoadsOneLinePerTreatmentWithTheLabourOfAllItsMobs)
{
    // Three mobs' shares of one drench (labour 4, 10 and 6) and one mob's vaccine; the drench's labour rows once.
    Exec(QStringLiteral("INSERT INTO Consumables (ConID, ClientID, Consumable, Type, ApplUnits, PurchUnits, Cost, "
                        "ActivityId, CurrentlyInUse) VALUES (300, 1, 'Ivomec', 16, 50, 6, 99, 5, True)"));
    // The three drench rows agree in operation, product, method, rate, cost, key and batch, and
    // differ in mob and labour, so they fold into one line with 4 + 10 + 6 = 20 labour. The fourth
    // has neither product nor batch, and so brings no units and no batch row.
    for (const char *row : {"101, 5, 300, 7, 2.35, 40, 4, 800, 900", "102, 5, 300, 7, 2.35, 40, 10, 800, 900",
                            "103, 5, 300, 7, 2.35, 40, 6, 800, 900", "101, 6, -1, -1, 1, 0, 0, 801, -1"})
        Exec(QStringLiteral("INSERT INTO ls_MobRecs (ClientID, JobNo, MobID, ActivityID, ConID, MethodID, RateHd, "
                            "Cost, Labour, MobRecsKey, BatchID) VALUES (1, 5000, %1)")
                 .arg(QLatin1String(row)));
    Exec(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrId, HoursWorked, TotalCost) VALUES (1, 800, "
                        "41, 2, 20)"));
    Exec(QStringLiteral("INSERT INTO ChemRecsBatch (ClientID, BatchID, BatchNo, Quantity) VALUES (1, 900, 'B-7', "
                        "0.2)"));
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM LabrRecsWork"));
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM ChemRecsBatchWork"));
    // For 100 head the drench needs 2.35 ml * 100 * 0.001 = 0.235 litres, and costs 0.235 * 40 +
    // 20 = 29.4. The 40 is the job's stored price; the product's present 99 is not used. Without
    // units the other line's quantity is not converted: 1 * 100 = 100.
    LSTreatments::LoadTreatmentJob(5000, *Line, 100);
    Line->Close();
    // Units from the product, its stored cost kept; quantity for 100 head, labour per head of the summed labour.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ActivityID, ConID, MethodID, ApplUnits, PurchUnits, RateHd, Round(TotUnits, "
                                       "4), Cost, Labour, CostPerHead, Round(TtlCst, 4), MobRecsKey, BatchID FROM "
                                       "LSMobRecsWork ORDER BY AutoID"),
                        true),
              (QStringList{QStringLiteral("5|300|7|50|6|2.35|0.235|40|20|0.2|29.4|800|900"),
                           QStringLiteral("6|-1|-1|-|-|1|100|0|0|0|0|801|-1")}));
    // The labour row is copied once with its whole 20, not once for each of the three mobs that
    // share the key.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT WorkRecsKey, LabrId, TotalCost FROM LabrRecsWork"), true),
              QStringList{QStringLiteral("800|41|20")});
    // The quantity is the 0.2 stored with the batch, not the 0.235 worked out for the line.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT BatchID, BatchNo, Quantity FROM ChemRecsBatchWork"), true),
              QStringList{QStringLiteral("900|B-7|0.2")});
}

} // namespace
