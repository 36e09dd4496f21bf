// The attribute work lines of the wizard pages and the group lookups.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "vek/livestock/LSJobRecords.h"
#include "vek/livestock/LSWorkLines.h"

using namespace LivestockFixture;
using namespace LSWorkLines;

namespace {

// Adds one row to LSAttributes in the work database, which is not the LS_Attributes table of the
// jobs. Rows with the same LineNo together form one work line. The weights 1 and 2 and the
// attribute 9 are fixed here, and a test below expects them in the job's row.
void WorkRow(int LineNo, int Tally, double DSE, double CS, double Weight, const QString &Group = QStringLiteral("W"))
{
    TovQuery q;
    q.SetDatabaseName(dbUtil::CurrentWorkAlias);
    // Group is an SQL keyword and needs its brackets. Binding the values as parameters avoids
    // formatting the decimals and quoting the text.
    q.SetSQL(QStringLiteral("INSERT INTO LSAttributes ([LineNo], Tally, DSE, CS, AveWeight, MinWeight, MaxWeight, "
                            "WeightNameID, AttributeID, [Group]) VALUES (:l, :t, :d, :c, :w, 1, 2, 4, 9, :g)"));
    q.ParamByName(QStringLiteral("l")).SetAsInteger(LineNo);
    q.ParamByName(QStringLiteral("t")).SetAsInteger(Tally);
    q.ParamByName(QStringLiteral("d")).SetAsFloat(DSE);
    q.ParamByName(QStringLiteral("c")).SetAsFloat(CS);
    q.ParamByName(QStringLiteral("w")).SetAsFloat(Weight);
    q.ParamByName(QStringLiteral("g")).SetAsString(Group);
    q.ExecSQL();
}

} // namespace

TEST_F(TLivestockTest, AJobsWeighingCopiedIntoAWorkLine)
{
    LSJobRecords::TAttributeValues v;
    v.DSE = 1.2;
    v.CS = 3;
    v.BW = 41.5;
    v.MinBW = 30;
    v.MaxBW = 50;
    v.TallyWeighed = 12;
    v.WeightNameID = 7;
    v.IsActual = true;
    LSJobRecords::UpdateAttributes(7300, 7300, MobEwes, Day(5), PdkTop, QString(), QStringLiteral("B"), v, -1);
    // Gives the row a birth year, which the copies below must match.
    Exec(QStringLiteral("UPDATE LS_Attributes SET SRYearBorn = '22' WHERE JobNo = 7300"));
    EXPECT_EQ(ReadWorkLineAttributes(3).Tally, 0);
    // The row exists but was born in '22, so asking for '23 must copy nothing.
    CopyJobAttributesToWork(3, 7300, MobEwes, PdkTop, 0, QStringLiteral("23"));
    EXPECT_TRUE(QueryRows(QStringLiteral("SELECT * FROM LSAttributes"), true).isEmpty());
    // With job 0 the row is found through the job in the fifth argument, and the work row takes
    // that number, 7300.
    CopyJobAttributesToWork(3, 0, MobEwes, PdkTop, 7300, QStringLiteral("22"));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT [LineNo], JobNo, Tally, AveWeight, MinWeight, MaxWeight, DSE, CS, "
                                       "WeightNameID, IsActual, MobID, PdkID FROM LSAttributes"),
                        true),
              QStringList{QStringLiteral("3|7300|12|41.5|30|50|1.2|3|7|True|102|10")});
    AddWeighedTallyToWorkLine(3, 7300, MobEwes, PdkTop);
    const TWorkLineAttributes a = ReadWorkLineAttributes(3);
    // The line already has 12 head and the job's 12 are added, giving 24. Both weighings are the
    // same, so the average stays at 41.5.
    EXPECT_EQ(a.Tally, 24);
    EXPECT_DOUBLE_EQ(a.AveWeight, 41.5);
    EXPECT_DOUBLE_EQ(a.DSE, 1.2);
    EXPECT_TRUE(a.IsActual);
    EXPECT_EQ(a.WeightNameID, 7);
}

TEST_F(TLivestockTest, AWorkLinesTallyWithinItsLimit)
{
    // A line without rows is within its limit.
    EXPECT_TRUE(IsAttributeTallyWithin(1, 10));
    WorkRow(1, 6, 0, 0, 0);
    WorkRow(1, 4, 0, 0, 0);
    EXPECT_TRUE(IsAttributeTallyWithin(1, 10));
    // The tallies of the line's rows are added before the comparison: 6 + 4 = 10 passes a limit of
    // 10 and fails one of 9.
    EXPECT_FALSE(IsAttributeTallyWithin(1, 9));
    WorkRow(2, -3, 0, 0, 0);
    // A tally of -3 is below the limit but is refused all the same.
    EXPECT_FALSE(IsAttributeTallyWithin(2, 10));
}

TEST_F(TLivestockTest, AWorkLineWrittenIntoTheWizardsJob)
{
    LSJobServices::LSEditJobDate = Day(6);
    // Scaled from 10 to 5 head, halves to even: 5 -> 2.5 -> 2, 3 -> 1.5 -> 2; the row without head ends the line.
    WorkRow(1, 5, 1.5, 2, 40);
    WorkRow(1, 3, 1.8, 3, 44, QStringLiteral("Last"));
    WorkRow(1, 0, 9, 9, 99);
    // Comes after the row without head, so it must leave no trace although it has a tally of its
    // own.
    WorkRow(1, 7, 9, 9, 99);
    // Starting from -1 shows that the call really writes both values.
    double dse = -1, cs = -1;
    ApplyWorkLineAttributesEx(1, MobEwes, Yards, 10, 5, dse, cs, true, true);
    EXPECT_DOUBLE_EQ(dse, 9); // the row that ended the line
    EXPECT_DOUBLE_EQ(cs, 9);
    // The test sets no job number itself. The call must leave a valid one in the wizard data, and
    // the queries below depend on it.
    const int job = LSJobServices::LSWizardData().JobNo;
    ASSERT_TRUE(LSJobServices::IsValidRecordID(job));
    // One attribute row remains for the job, with the values of the last row that had head. Its
    // tally is that row's scaled 2, not the sum of both rows.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT [Group], BCDExcept, DSE, CS, BW, MinBW, MaxBW, TallyWeighed, "
                                       "WeightNameID, Pregnant, IsActual, AttributeID, Display FROM LS_Attributes "
                                       "WHERE JobNo = %1")
                            .arg(job)),
              QStringList{QStringLiteral("Last|B|1.8|3|44|1|2|2|-1|True|False|9|1")});
    // Each row opened a weighed row in the yards, the next one closing it.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Tally, BCDExcept, BodyWgt, [Current] FROM LS_StkdPdks WHERE JobNo = %1 "
                                       "ORDER BY StkdID")
                            .arg(job)),
              (QStringList{QStringLiteral("50|B|40|False"), QStringLiteral("50|B|44|True")}));
    // A job that has its attribute row already is left alone.
    ApplyWorkLineAttributesEx(1, MobEwes, Yards, 0, 0, dse, cs, true, false);
    // Nothing is written to the job, but the output is still reset, from 9 to 0.
    EXPECT_DOUBLE_EQ(dse, 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT TallyWeighed FROM LS_Attributes WHERE JobNo = %1").arg(job)),
              QStringLiteral("2"));
}

// A group line is the mob number, a tab and the tally. The same group object is filled again and
// again, so each call must replace the old lines and total, not add to them.
TEST_F(TLivestockTest, TheMobsOfAGroupNowAndOnADay)
{
    TMobsGroupObj group;
    LSJobRecords::FillMobsGroupCurrent(Yards, QStringLiteral("F-22-002-01A mob"), group);
    EXPECT_EQ(group.Lines, QStringList{QStringLiteral("102\t50")});
    EXPECT_EQ(group.TotalTally, 50);
    TJob move;
    move.MobID = MobEwes;
    move.FromPdkID = Yards;
    move.Dests = {{PdkTop, 30, 0}};
    move.Date = Day(5);
    Apply(move, false);
    LSJobRecords::FillMobsGroupCurrent(Yards, QStringLiteral("F-22-002-01A mob"), group);
    // 30 of the 50 head moved out, leaving 20.
    EXPECT_EQ(group.Lines, QStringList{QStringLiteral("102\t20")});
    // Day 3 is before the move, so the tally must be 50 again although the mob now has 20 there.
    LSJobRecords::FillMobsGroupAtDate(-1, Yards, QStringLiteral("F-22-002-01A mob"), Day(3), group);
    EXPECT_EQ(group.Lines, QStringList{QStringLiteral("102\t50")});
    EXPECT_EQ(group.TotalTally, 50);
    // A move made on the day asked for counts already, so day 5 gives 20.
    LSJobRecords::FillMobsGroupAtDate(-1, Yards, QStringLiteral("F-22-002-01A mob"), Day(5), group);
    EXPECT_EQ(group.Lines, QStringList{QStringLiteral("102\t20")});
}
