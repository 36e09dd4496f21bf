// The job records: the attribute row's DSE rule, the statistics row and its refusals, the split row's optional
// columns, and the small stocking lookups.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "vek/livestock/LSGrazingCalcs.h"
#include "vek/livestock/LSJobRecords.h"

using namespace LivestockFixture;
using namespace LSJobRecords;

// Five passes write the same job number 7000, and the query expects a single row after each, so
// UpdateAttributes has to replace the job's earlier row instead of adding another.
TEST_F(TLivestockTest, TheAttributeRowsDSEWhenNoneIsGiven)
{
    // A DSE above 0 is stored as given, whatever the flag or the weight. Without one, the weight
    // counts only under the flag: 450 kg is ten units of 45 kg, and 5.62 is 10 to the power 0.75
    // (5.623) at two decimals. With no weight either, the row gets 1, not 0.
    const struct {
        bool AutoUpdate;
        double DSE, BW;
        const char *Stored;
    } cases[] = {{false, 0, 450, "1"},
                 {true, 0, 450, "5.62"},
                 {true, 0, 0, "1"},
                 {true, 2.5, 450, "2.5"},
                 {false, 2.5, 0, "2.5"}};
    for (const auto &c : cases) {
        ProgramOptions::Flags().LsAutoUpdateLU = c.AutoUpdate;
        TAttributeValues v;
        v.DSE = c.DSE;
        v.BW = c.BW;
        // The fraction is cut, not rounded: 12.9 reads back as 12. In the same way the 0.4 of a
        // day added to the date below is gone from the stored row.
        v.TallyWeighed = 12.9;
        UpdateAttributes(7000, 7000, MobEwes, Day(3) + 0.4, PdkTop, QString(), QStringLiteral("B"), v, -1);
        EXPECT_EQ(
            QueryRows(QStringLiteral("SELECT ClientID, DSE, TallyWeighed, [Group], TheDate FROM LS_Attributes WHERE "
                                     "JobNo = 7000")),
            QStringList{QStringLiteral("1|%1|12|-|3/07/2024").arg(QLatin1String(c.Stored))})
            << c.AutoUpdate << " " << c.DSE << " " << c.BW;
    }
    // 45 kg is one livestock unit; nothing is no rating.
    EXPECT_DOUBLE_EQ(LSGrazingCalcs::CalcDSEFromWeight(45), 1);
    EXPECT_DOUBLE_EQ(LSGrazingCalcs::CalcDSEFromWeight(0), 0);
    // This stands last because the two expectations above need the unit the fixture set. A unit of
    // 0 gives no rating instead of a division by zero.
    ProgramOptions::Flags().LivestockUnit = 0;
    EXPECT_DOUBLE_EQ(LSGrazingCalcs::CalcDSEFromWeight(45), 0);
}

TEST_F(TLivestockTest, StatisticsRowsRefuseAnInvalidMobAndNumberTheirOwnJob)
{
    TMobStatValues v;
    v.Deaths = 2;
    // Both kinds of quote are in the group so that the text has to pass through the INSERT
    // unchanged. The refused call leaves v as it is, and the second call writes the same deaths
    // and group.
    v.Group = QStringLiteral("It's \"ours\"");
    UpdateMobStatistics(7100, 7100, 1154, Day(3), -5, PdkTop, v);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LS_MobStats WHERE JobNo = 7100")), QStringLiteral("0"));
    // An ASSERT, since the lines below index the first message and would read past an empty list.
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Livestock..."));
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Problem"));
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Error : Unable to udpate \"Mob Statistics\" table - invalid "
                                                     "\"MobID\"\n\n...in function : Update Mob Statistics\""));
    EXPECT_EQ(Shell.Messages[0].MsgKind, VekMessage::mkError);

    // With job 0 given and none in the wizard data, the row must get a number of its own, and the
    // wizard data must still hold -1 afterwards. The number isn't known beforehand, so the query
    // finds the row by its activity and tests for a positive value; -1 is a true comparison.
    LSJobServices::LSWizardData().JobNo = -1;
    v.AveWeight = 38.5;
    UpdateMobStatistics(0, 0, 1154, Day(3), MobEwes, PdkTop, v);
    EXPECT_EQ(LSJobServices::LSWizardData().JobNo, -1);
    EXPECT_EQ(QueryRows(QStringLiteral(
                  "SELECT ClientID, Deaths, [Group], AveWeight, AvgWeight, SRSubCatID, YearNumber, "
                  "(JobNo > 0), (Sequence > 0) FROM LS_MobStats WHERE ActivityID = 1154 AND PdkID <> -1")),
              QStringList{QStringLiteral("1|2|It's \"ours\"|38.5|38.5|0|0|-1|-1")});
}

TEST_F(TLivestockTest, SplitRowsWriteAValidAdviceAndASetEditDateOnly)
{
    TSplitValues v;
    v.GoneToMobId = MobRams;
    v.Tally = 5;
    AddSplitRecord(7200, 7200, MobEwes, Day(4), v);
    // The second row reuses v, so it differs from the first just in these two values. In the first
    // row both columns read "-", not 0.
    v.SANID = 33;
    v.LastEdited = Day(5) + 0.5;
    AddSplitRecord(7201, 7201, MobEwes, Day(4), v);
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT JobNo, MobId, GoneToMobID, Tally, SANID, (LastEdited > 0) FROM LS_Splits "
                                 "WHERE JobNo >= 7200 ORDER BY JobNo")),
        (QStringList{QStringLiteral("7200|102|101|5|-|-"), QStringLiteral("7201|102|101|5|33|-1")}));
}

TEST_F(TLivestockTest, PaddockAreaAndGroupLookups)
{
    // No area, the yards and an unknown paddock all give 0, so a caller that divides by the result
    // has to test it first.
    EXPECT_DOUBLE_EQ(GetPaddockDSEArea(PdkTop), 20);
    EXPECT_DOUBLE_EQ(GetPaddockDSEArea(PdkFlat), 0);
    EXPECT_DOUBLE_EQ(GetPaddockDSEArea(Yards), 0);
    EXPECT_DOUBLE_EQ(GetPaddockDSEArea(4242), 0);
    EXPECT_EQ(GetMobGroupInPaddock(Yards, MobEwes, true), QStringLiteral("F-22-002-01A mob"));
    EXPECT_EQ(GetMobGroupInPaddock(PdkTop, MobEwes, false), QString());
    TJob move;
    move.MobID = MobEwes;
    move.FromPdkID = Yards;
    // All 50 ewes leave the yards, which is why the yards later give no group when the last
    // argument is true. With false the mob's past stay still counts and its old group comes back.
    move.Dests = {{PdkTop, 50, 0}};
    move.Date = Day(5);
    // The blanks around the group are there to be trimmed: the look-up gives "Moved".
    move.Group = QStringLiteral("  Moved  ");
    Apply(move, false);
    EXPECT_EQ(GetMobGroupInPaddock(PdkTop, MobEwes, true), QStringLiteral("Moved"));
    EXPECT_EQ(GetMobGroupInPaddock(Yards, MobEwes, true), QString());
    EXPECT_EQ(GetMobGroupInPaddock(Yards, MobEwes, false), QStringLiteral("F-22-002-01A mob"));
}
