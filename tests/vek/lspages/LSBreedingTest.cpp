// The breeding jobs' data: births shared over the dam mobs (young and stillborns adding up, never more than
// remains), the head mated and the eight test totals shared by head, the embryo summary; the saves of a births job
// (statistics rows, the young stocked into the dams' paddocks, the dams' attributes), a mating (mob records and
// sire rows with their out dates) and a pregnancy test (mob records and attribute rows), and the read-backs of an
// edited job's offspring lines and sire rows.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSWorkLines.h"
#include "vek/lspages/LSBreeding.h"

#include <gtest/gtest.h>

using namespace LivestockFixture;
using LSBreeding::TBirthRecord;

namespace {

std::unique_ptr<TMobObj> Mob(int MobID, int PdkID, const QString &Group, int Head, int InJob = -1)
{
    auto m = std::make_unique<TMobObj>();
    m->MobID = MobID;
    m->PdkID = PdkID;
    m->MobCode = QStringLiteral("M%1").arg(MobID);
    m->Group = Group;
    m->Tally = Head;
    m->OriginalTally = InJob < 0 ? Head : InJob;
    return m;
}

} // namespace

TEST(LSBreedingShares, BirthsAreSharedByHeadNeverMoreThanRemainsAndTheStillbornsAddUp)
{
    struct TCase {
        const char *Name;
        QList<int> Dams;
        int Mothers, Stillborn;
        QList<int> Lines;
        QList<TBirthRecord> Expected;
    } cases[] = {
        // The stated case: 6 and 54 to the 60-head mob, the remaining 4 and 36 to the 40-head one.
        {"two dam mobs", {60, 40}, 90, 0, {10}, {{0, 0, 6, 54, 0}, {0, 1, 4, 36, 0}}},
        // One dam mob: the stillborns by the lines' numbers, the last line the rest.
        {"one dam mob", {80}, 70, 5, {6, 3, 1}, {{0, 0, 6, 70, 3}, {1, 0, 3, 70, 2}, {2, 0, 1, 70, 0}}},
        // Several dam mobs with stillborns: 2 and 1 to the lines, each line's over its records by head.
        {"stillborns over two dam mobs",
         {60, 40},
         90,
         3,
         {6, 4},
         {{0, 0, 4, 54, 1}, {0, 1, 2, 36, 1}, {1, 0, 2, 54, 1}, {1, 1, 2, 36, 0}}},
        // 1.5 rounds to 2 three times: the third is held to the 1 left and the last mob gets no record.
        {"a rounding that would over-give",
         {30, 30, 30, 10},
         100,
         3,
         {5},
         {{0, 0, 2, 30, 1}, {0, 1, 2, 30, 1}, {0, 2, 1, 30, 1}}},
        // A mob whose dams round to nothing gets no record; its young go to no-one.
        {"dams rounding to nothing", {98, 1, 1}, 3, 0, {3}, {{0, 0, 3, 3, 0}}},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(LSBreeding::AllocateBirths(c.Dams, c.Mothers, c.Stillborn, c.Lines), c.Expected) << c.Name;
    EXPECT_TRUE(LSBreeding::EveryDamAllocated({60, 40}, 90, {10}));
    EXPECT_FALSE(LSBreeding::EveryDamAllocated({98, 1, 1}, 3, {3}));
    EXPECT_FALSE(LSBreeding::EveryDamAllocated({30, 30, 30, 10}, 100, {5}));
}

TEST(LSBreedingShares, TheHeadMatedAndTheTestTotalsAreSharedByHeadTheLastMobTakingTheRest)
{
    struct TCase {
        QList<int> Tallies;
        int Total;
        QList<int> Expected;
    } cases[] = {{{50, 30, 20}, 55, {28, 16, 11}},
                 {{20, 30, 50}, 55, {11, 16, 28}},
                 {{1, 1, 98}, 3, {0, 0, 3}},
                 {{10}, 7, {7}},
                 {{}, 5, {}}};
    for (const TCase &c : cases) {
        int head = 0;
        for (int t : c.Tallies)
            head += t;
        EXPECT_EQ(LSBreeding::ShareByTally(c.Tallies, head, c.Total), c.Expected);
    }
    // Each of the eight totals on its own.
    const QList<LSBreeding::TPregTotals> shares =
        LSBreeding::SharePregTotals({20, 30, 50}, {55, 30, 10, 2, 0, 42, 12, 9});
    ASSERT_EQ(shares.size(), 3);
    EXPECT_EQ(shares[0], (LSBreeding::TPregTotals{11, 6, 2, 0, 0, 8, 2, 2}));
    EXPECT_EQ(shares[1], (LSBreeding::TPregTotals{16, 9, 3, 1, 0, 13, 4, 3}));
    EXPECT_EQ(shares[2], (LSBreeding::TPregTotals{28, 15, 5, 1, 0, 21, 6, 4}));
    const LSBreeding::TEmbryoSummary s = LSBreeding::EmbryoSummary(50, 30, 10, 2, 0);
    EXPECT_EQ(s.Empty, 8);
    EXPECT_EQ(s.ExpectedTally, 56);
    EXPECT_DOUBLE_EQ(s.ExpectedPercent, 112);
    EXPECT_EQ(LSBreeding::EmbryoSummary(0, 0, 0, 0, 0).ExpectedPercent, 0);
}

class LSBreedingTest : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        // Ewes (50) on the top and the mixed mob (50) on the flat as dams.
        Move(MobEwes, Yards, {{PdkTop, 50, 0}}, Day(10), QStringLiteral("Ewes"));
        Move(MobMixed, Yards, {{PdkFlat, 50, 0}}, Day(10), QStringLiteral("Mixed"));
        dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM LSAttributes"));
        LSBreeding::ClearBirthsWork();
        LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
        w.reset();
        w.JobNo = 9000;
        w.SetSequence(9001);
        w.SetJobDate(Day(20));
        LSJobServices::LSEditJobDate = Day(20);
    }
    void AddLine(int LineNo, int MobID, const QString &Group, int Number, const QString &YearBorn)
    {
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO LSBirths ([LineNo], MobID, MobCode, [Group], Tally, "
                                            "YearBorn) VALUES (:l, :m, :c, :g, :t, :y)"),
                             {{QStringLiteral("l"), LineNo},
                              {QStringLiteral("m"), MobID},
                              {QStringLiteral("c"), QStringLiteral("M%1").arg(MobID)},
                              {QStringLiteral("g"), Group},
                              {QStringLiteral("t"), Number},
                              {QStringLiteral("y"), YearBorn}},
                             QStringLiteral("VekWorkLocal"));
    }
    void WeighLine(int LineNo, int Tally, double Weight)
    {
        dbUtil::ExecWorkSQL(QStringLiteral("INSERT INTO LSAttributes ([LineNo], Tally, AveWeight, MinWeight, "
                                           "MaxWeight, DSE, CS) VALUES (%1, %2, %3, %3, %3, 1.2, 3)")
                                .arg(LineNo)
                                .arg(Tally)
                                .arg(Weight));
    }
};

TEST_F(LSBreedingTest, ABirthsJobWritesARowPerLineAndDamMobStocksTheYoungAndTheDamsAttributes)
{
    TKeyedList<TMobObj> dams;
    dams.Add(QStringLiteral("a"), Mob(MobEwes, PdkTop, QStringLiteral("Ewes"), 60));
    dams.Add(QStringLiteral("b"), Mob(MobMixed, PdkFlat, QStringLiteral("Mixed"), 40));
    AddLine(1, MobRams, QStringLiteral("Ram lambs"), 6, QStringLiteral("2024"));
    AddLine(2, MobWethers, QStringLiteral("Wether lambs"), 4, QStringLiteral("2024"));
    WeighLine(0, 20, 55);
    WeighLine(1, 4, 20);
    EXPECT_EQ(LSBreeding::NextLineNo(), 3);
    EXPECT_EQ(LSBreeding::OffspringTotal(), 10);
    EXPECT_EQ(LSBreeding::OffspringTotal(2, 7), 13);
    EXPECT_FALSE(LSBreeding::IsOffspringMobUnique(MobRams, 2));
    EXPECT_TRUE(LSBreeding::IsOffspringMobUnique(MobRams, 1));
    EXPECT_TRUE(LSBreeding::NoEmptyOffspringRows());

    LSBreeding::TBirthsJob job;
    job.JobNo = 9000;
    job.Sequence = 9001;
    job.OperationID = 1162;
    job.JobDate = Day(20);
    job.Mothers = 90;
    job.Live = 10;
    job.Stillborn = 3;
    job.MatingID = 4;
    LSBreeding::PostBirths(job, dams);
    EXPECT_EQ(QueryRows(QStringLiteral(
                  "SELECT MobID, [Group], JobNo, Sequence, ActivityID, Births, TheDate = %1, DamTally, StillBorns, "
                  "SRYearBorn, SelectByIAR, PdkID, DamMobID, CurrentMobTally, SAID, MatingID FROM LS_MobStats WHERE "
                  "JobNo = 9000 ORDER BY AutoID")
                  .arg(double(Day(20)))),
              (QStringList{QStringLiteral("101|Ram lambs|9000|9001|1162|4|-1|54|1|2024|False|10|102|60|1|4"),
                           QStringLiteral("101|Ram lambs|9000|9001|1162|2|-1|36|1|2024|False|11|104|40|1|4"),
                           QStringLiteral("103|Wether lambs|9000|9001|1162|2|-1|54|1|2024|False|10|102|60|2|4"),
                           QStringLiteral("103|Wether lambs|9000|9001|1162|2|-1|36|0|2024|False|11|104|40|2|4")}));
    // The young stand in their dams' paddocks, weighed ones with code "B" as the replay reads it from their
    // attribute rows, the others "#"; the dams' weighing is an attribute change of theirs.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, Tally, BCDExcept FROM LS_StkdPdks WHERE JobNo = 9000 "
                                       "AND [Current] <> 0 ORDER BY MobID, PdkID")),
              (QStringList{QStringLiteral("101|10|4|B"), QStringLiteral("101|11|2|B"), QStringLiteral("102|10|50|B"),
                           QStringLiteral("103|10|2|#"), QStringLiteral("103|11|2|#"), QStringLiteral("104|11|50|B")}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, TallyWeighed, BW FROM LS_Attributes WHERE JobNo = 9000 "
                                       "AND MobID = 101 ORDER BY PdkID")),
              (QStringList{QStringLiteral("101|10|2|20"), QStringLiteral("101|11|2|20")}));
    // The dams' weighed line shared by head: 12 of the 20 to the ewes, 8 to the mixed mob.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, TallyWeighed, BW, BCDExcept FROM LS_Attributes WHERE "
                                       "JobNo = 9000 AND MobID IN (102, 104) ORDER BY MobID")),
              (QStringList{QStringLiteral("102|10|12|55|B"), QStringLiteral("104|11|8|55|B")}));

    // Read back as one line per offspring mob with its young added up.
    LSBreeding::ClearBirthsWork();
    LSBreeding::LoadOffspringRows(9000);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT [LineNo], MobID, MobCode, [Group], Tally, YearBorn, Attribs FROM "
                                       "LSBirths ORDER BY [LineNo]"),
                        true),
              (QStringList{QStringLiteral("1|101|M-22-001-01A|M-22-001-01A mob|6|2024|False"),
                           QStringLiteral("2|103|N-22-003-01B|N-22-003-01B mob|4|2024|False")}));
}

TEST_F(LSBreedingTest, AMatingWritesAMobRecordPerDamMobAndASireRowPerSireMobWithItsOutDate)
{
    TKeyedList<TMobObj> dams, sires;
    dams.Add(QStringLiteral("a"), Mob(MobEwes, PdkTop, QStringLiteral("Ewes"), 50));
    dams.Add(QStringLiteral("b"), Mob(MobMixed, PdkFlat, QStringLiteral("Mixed"), 30));
    dams.Add(QStringLiteral("c"), Mob(MobSteers, PdkFlat, QStringLiteral("Others"), 20));
    sires.Add(QStringLiteral("r"), Mob(MobRams, PdkRidge, QStringLiteral("Rams"), 10, 4));
    sires.Objects(sires.Count() - 1)->SireOutDate = Day(25);
    sires.Add(QStringLiteral("w"), Mob(MobWethers, PdkGully, QStringLiteral("Teasers"), 5, 2));
    sires.Add(QStringLiteral("o"), Mob(MobSteers, PdkRidge, QStringLiteral("Late"), 5, 1));
    sires.Objects(sires.Count() - 1)->SireOutDate = Day(15);
    WeighLine(0, 40, 60);
    LSBreeding::TMatingJob job;
    job.JobNo = 9000;
    job.Sequence = 9001;
    job.ActivityID = 77;
    job.JobDate = Day(20);
    job.EarliestOutDate = Day(20);
    job.NumberMated = 55;
    job.PercentSires = 12.5;
    job.CostPerHead = 2;
    job.MatingID = 4;
    LSBreeding::PostMating(job, dams, sires);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, [Group], ActivityID, ConID, MethodID, Tally, "
                                       "CurrentMobTally, RateHd, Cost, TtlCst, SelectByIAR, MatingID, TheDate = %1 "
                                       "FROM LS_MobRecs WHERE JobNo = 9000 ORDER BY AutoRecID")
                            .arg(double(Day(20)))),
              (QStringList{QStringLiteral("102|10|Ewes|77|-1|-1|28|50|12.5|2|56|False|4|-1"),
                           QStringLiteral("104|11|Mixed|77|-1|-1|16|30|12.5|2|32|False|4|-1"),
                           QStringLiteral("105|11|Others|77|-1|-1|11|20|12.5|2|22|False|4|-1")}));
    // An out date before the earliest is not kept; a sire mob without one is NULL.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, OffFarm, Tally, CurrentMobTally, SireOutDate = %1, "
                                       "SireOutDate IS NULL FROM LS_MateSires WHERE JobNo = 9000 ORDER BY AutoRecID")
                            .arg(double(Day(25)))),
              (QStringList{QStringLiteral("101|12|False|4|10|-1|0"), QStringLiteral("103|13|False|2|5|-|-1"),
                           QStringLiteral("105|12|False|1|5|-|-1")}));
    // The dams' weighed line: 20, 12 and 8 of the 40 weighed.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, TallyWeighed, BW FROM LS_Attributes WHERE JobNo = 9000 ORDER "
                                       "BY MobID")),
              (QStringList{QStringLiteral("102|20|60"), QStringLiteral("104|12|60"), QStringLiteral("105|8|60")}));
    // Read back by paddock and mob, the out date dropped when before the earliest asked for.
    QStringList read;
    for (const LSBreeding::TSireRow &r : LSBreeding::LoadMatingSires(9000, Day(26)))
        read << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(r.MobID).arg(r.PdkID).arg(r.MobCode).arg(r.Tally).arg(
                    r.CurrentMobTally).arg(r.SireOutDate > 0);
    EXPECT_EQ(read, (QStringList{QStringLiteral("101|12|M-22-001-01A|4|10|0"), QStringLiteral("105|12|U-22-005-02A|1|5|0"),
                                 QStringLiteral("103|13|N-22-003-01B|2|5|0")}));
    ASSERT_EQ(LSBreeding::LoadMatingSires(9000, Day(20)).first().SireOutDate, Day(25));
}

TEST_F(LSBreedingTest, APregnancyTestWritesItsSharesPerDamMobAndAnEditReplacesThem)
{
    TKeyedList<TMobObj> dams;
    dams.Add(QStringLiteral("a"), Mob(MobMixed, PdkFlat, QStringLiteral("Mixed"), 20));
    dams.Add(QStringLiteral("b"), Mob(MobEwes, PdkTop, QStringLiteral("Ewes"), 80));
    WeighLine(0, 10, 48);
    LSBreeding::TPregTestJob job;
    job.JobNo = 9000;
    job.Sequence = 9001;
    job.ActivityID = 78;
    job.JobDate = Day(20);
    job.DueDate = Day(20, 12);
    job.Totals = {50, 30, 10, 2, 0, 42, 12, 0};
    job.CostPerHead = 1.5;
    job.ExpectedPercent = 112;
    job.MatingID = 4;
    LSBreeding::PostPregTest(job, dams);
    const auto rows = [] {
        return QueryRows(QStringLiteral("SELECT MobID, PdkID, Tally, CurrentMobTally, RateHd, ExtraData, Cost, "
                                        "TtlCst, DueDate = %1, MatingID FROM LS_MobRecs WHERE JobNo = 9000 ORDER BY "
                                        "AutoRecID")
                             .arg(double(Day(20, 12))));
    };
    const auto attributes = [] {
        return QueryRows(QStringLiteral("SELECT MobID, TallyWeighed, BW, Mated, Pregnant, OneEmbryo, TwoEmbryos, "
                                        "ThreeEmbryos, FourEmbryos, BCDExcept, Display FROM LS_Attributes WHERE JobNo "
                                        "= 9000 ORDER BY MobID"));
    };
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("104|11|10|20|112|28.5714285714286|1.5|15|-1|4"),
                                   QStringLiteral("102|10|40|80|112|28.5714285714286|1.5|60|-1|4")}));
    EXPECT_EQ(attributes(), (QStringList{QStringLiteral("102|8|48|True|True|24|8|2|0|B|1"),
                                         QStringLiteral("104|2|48|True|True|6|2|0|0|B|1")}));
    job.Editing = true;
    job.Totals = {50, 0, 0, 0, 0, 0, 0, 0};
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM LSAttributes"));
    LSBreeding::PostPregTest(job, dams);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("104|11|10|20|112|0|1.5|15|-1|4"),
                                   QStringLiteral("102|10|40|80|112|0|1.5|60|-1|4")}));
    EXPECT_EQ(attributes(), (QStringList{QStringLiteral("102|0|0|True|False|0|0|0|0|#|0"),
                                         QStringLiteral("104|0|0|True|False|0|0|0|0|#|0")}));
}
