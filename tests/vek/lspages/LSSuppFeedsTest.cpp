// The feed lines of a supplementary feeding job: the feeds listed (retired ones marked in the company's layout
// when a job is edited), the units a chosen feed brings, the key limits of the number columns, and the save of an
// edited job, which removes only its mob rows and their labour before writing a row per mob and feed.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "vek/db/Formulae.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/lspages/LSSuppFeeds.h"

#include <gtest/gtest.h>

using namespace LivestockFixture;

class LSSuppFeedsTest : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        // Hay in use, oats retired, a veterinary product of the same activity; the feeding activity is 8.
        Exec(QStringLiteral("INSERT INTO LS_Activity (ActivityID, Activity, ClientID) VALUES (8, 'Feeding', 1)"));
        for (const char *row : {"400, 'Hay', 32, 6, 7, 12.5, 8, True", "401, 'Oats', 32, 6, 6, 300, 8, False",
                                "402, 'Ivomec', 16, 6, 6, 40, 8, True"})
            Exec(QStringLiteral("INSERT INTO Consumables (ConID, Consumable, Type, ApplUnits, PurchUnits, Cost, "
                                "ActivityID, CurrentlyInUse) VALUES (%1)")
                     .arg(QLatin1String(row)));
    }
    static QStringList Names(const LSLookups::TLookupItems &Items)
    {
        QStringList out;
        for (const LSLookups::TLookupItem &i : Items)
            out << i.Text + QLatin1Char('=') + i.ID.toString();
        return out;
    }
};

TEST_F(LSSuppFeedsTest, TheFeedsListedAreThoseInUseUnlessAJobIsEditedWithRetiredOnesMarkedInTheCompanyLayout)
{
    const struct {
        bool Editing, Marked;
        QStringList Listed;
    } cases[] = {
        {false, false, {QStringLiteral("Hay=400")}},
        {false, true, {QStringLiteral("Hay=400")}},
        {true, false, {QStringLiteral("Hay=400"), QStringLiteral("Oats=401")}},
        {true, true, {QStringLiteral("Hay=400"), QStringLiteral("Oats <R>=401")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Names(LSSuppFeeds::FeedItems(8, c.Editing, c.Marked)), c.Listed) << c.Editing << c.Marked;
}

TEST_F(LSSuppFeedsTest, AChosenFeedBringsItsUnitsAndCostButNoRate)
{
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM LSMobRecsWork"));
    std::unique_ptr<TovQuery> line = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM LSMobRecsWork"), true);
    line->Append();
    line->FieldByName(QStringLiteral("ConID"))->SetAsInteger(400);
    line->FieldByName(QStringLiteral("RateHd"))->SetAsFloat(3);
    line->FieldByName(QStringLiteral("Cost"))->SetAsFloat(99);
    LSSuppFeeds::LoadConsumableUnits(*line, true);
    EXPECT_EQ(line->FieldByName(QStringLiteral("PurchUnits"))->AsInteger(), 7);
    EXPECT_EQ(line->FieldByName(QStringLiteral("Cost"))->AsFloat(), 99);
    LSSuppFeeds::LoadConsumableUnits(*line, false);
    EXPECT_EQ(line->FieldByName(QStringLiteral("ApplUnits"))->AsInteger(), 6);
    EXPECT_EQ(line->FieldByName(QStringLiteral("Cost"))->AsFloat(), 12.5);
    EXPECT_EQ(line->FieldByName(QStringLiteral("RateHd"))->AsFloat(), 3);
    LSSuppFeeds::ClearEntryCosts(*line);
    for (const char *name : {"ApplUnits", "PurchUnits", "Cost", "Labour", "CostPerHead", "TotUnits", "TtlCst"})
        EXPECT_EQ(line->FieldByName(QLatin1String(name))->AsFloat(), 0) << name;
    line->Cancel();
}

TEST_F(LSSuppFeedsTest, AnEditedJobLosesOnlyItsMobRowsAndTheirLabourAndAGroupTakesEachFeedPerMob)
{
    // A group "Flock" of three mobs on the flat: 30, 10 and 10 head, all 50 fed.
    Move(MobRams, Yards, {{PdkFlat, 30, 0}}, Day(10), QStringLiteral("Flock"));
    Move(MobWethers, Yards, {{PdkFlat, 10, 0}}, Day(10), QStringLiteral("Flock"));
    Move(MobMixed, Yards, {{PdkFlat, 10, 0}}, Day(10), QStringLiteral("Flock"));
    TKeyedList<TMobObj> mobs;
    auto flock = std::make_unique<TMobObj>();
    flock->MobID = MobRams;
    flock->PdkID = PdkFlat;
    flock->Group = QStringLiteral("Flock");
    flock->Tally = 50;
    flock->OriginalTally = 50;
    mobs.Add(QStringLiteral("11"), std::move(flock));
    const int job = 6000;
    // The job as saved before: one old mob row with its labour, and a row of another table that must stay.
    Exec(QStringLiteral("INSERT INTO ls_MobRecs (ClientID, JobNo, MobID, Tally, ActivityID, ConID, MobRecsKey) "
                        "VALUES (1, %1, 102, 5, 1, 401, 700)")
             .arg(job));
    Exec(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrId, TotalCost) VALUES (1, 800, 41, 7)"));
    Exec(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrId, TotalCost) VALUES (1, 999, 43, 3)"));
    Exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, MobID, ActivityID) VALUES (1, %1, 102, 5)").arg(job));
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM LSMobRecsWork"));
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM LabrRecsWork"));
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM ChemRecsBatchWork"));
    // Hay with 10.00 labour (its labour row under the line's key 800), oats without.
    dbUtil::ExecWorkSQL(QStringLiteral("INSERT INTO LSMobRecsWork (ActivityID, ConID, MethodID, ApplUnits, RateHd, "
                                       "TotUnits, Cost, Labour, TtlCst, BatchID, MobRecsKey) VALUES (1, 400, 0, 6, 2, "
                                       "100, 12.5, 10, 1260, 900, 800)"));
    dbUtil::ExecWorkSQL(QStringLiteral("INSERT INTO LSMobRecsWork (ActivityID, ConID, MethodID, ApplUnits, RateHd, "
                                       "TotUnits, Cost, Labour, TtlCst, BatchID, MobRecsKey) VALUES (1, 401, 0, 6, 1, "
                                       "0.05, 300, 0, 15, 901, 801)"));
    dbUtil::ExecWorkSQL(QStringLiteral("INSERT INTO LabrRecsWork (ClientID, WorkRecsKey, LabrId, Rate, HoursWorked, "
                                       "TotalCost) VALUES (1, 800, 41, 5, 2, 10)"));
    std::unique_ptr<TovQuery> lines = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM LSMobRecsWork"), true);
    LSTreatments::TTreatmentJob feed;
    feed.JobNo = job;
    feed.Sequence = Formulae::GetNextPrimaryID();
    feed.JobDate = Day(20);
    feed.TotalTally = 50;
    LSSuppFeeds::PostFeeds(feed, true, *lines, mobs);

    // Each mob of the group both feeds, by its head of the 50 fed.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, [Group], Tally, CurrentMobTally, ActivityID, ConID, "
                                       "RateHd, Cost, Labour, TtlCst, MobRecsKey FROM ls_MobRecs WHERE JobNo = %1 "
                                       "ORDER BY AutoRecID")
                            .arg(job)),
              (QStringList{
                  QStringLiteral("101|11|Flock|30|50|1|400|2|12.5|6|756|800"),
                  QStringLiteral("103|11|Flock|10|50|1|400|2|12.5|2|252|800"),
                  QStringLiteral("104|11|Flock|10|50|1|400|2|12.5|2|252|800"),
                  QStringLiteral("101|11|Flock|30|50|1|401|1|300|0|9|801"),
                  QStringLiteral("103|11|Flock|10|50|1|401|1|300|0|3|801"),
                  QStringLiteral("104|11|Flock|10|50|1|401|1|300|0|3|801"),
              }));
    // The line's labour rewritten once; another job's labour and the job's other tables untouched.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT WorkRecsKey, LabrId, TotalCost FROM LabrRecs ORDER BY LabrId")),
              (QStringList{QStringLiteral("800|41|10"), QStringLiteral("999|43|3")}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT JobNo, MobID, ActivityID FROM LS_MobStats WHERE JobNo = 6000")),
              (QStringList{QStringLiteral("%1|102|5").arg(job)}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT BatchID FROM ChemRecsBatch ORDER BY BatchID")),
              (QStringList{QStringLiteral("900"), QStringLiteral("901")}));
}
