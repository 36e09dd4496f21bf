// The production lines: the produce items by name, the save of the lines for a single mob and a group (the group's
// head and quantity shared so that they add up), an edited job's rows replaced, and its load as one line per item
// and price.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"
#include "vek/lspages/LSProduction.h"

#include <gtest/gtest.h>

using namespace LivestockFixture;

class LSProductionTest : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        for (const char *row : {"1, '  Wool ', 4, 60", "2, 'Milk', 0.5, 61", "3, 'alpaca fleece', 9, 60"})
            Exec(QStringLiteral("INSERT INTO LS_HarvestTypes (HarvestID, Item, Price, UnitID) VALUES (%1)")
                     .arg(QLatin1String(row)));
        LSProduction::ClearWork();
    }
};

TEST_F(LSProductionTest, TheItemsAreListedByTheirTrimmedNamesWithUnitAndPrice)
{
    QStringList items;
    for (const LSProduction::TProduceType &p : LSProduction::ProduceItems())
        items << QStringLiteral("%1=%2|%3|%4").arg(p.Item).arg(p.HarvestID).arg(p.UnitID).arg(p.Price);
    EXPECT_EQ(items, (QStringList{QStringLiteral("alpaca fleece=3|60|9"), QStringLiteral("Milk=2|61|0.5"),
                                  QStringLiteral("Wool=1|60|4")}));
}

TEST_F(LSProductionTest, LinesAreWrittenPerMobByHeadAGroupsSharesAddUpAndAnEditReplacesTheJobsRows)
{
    // The ewes (20 of their 50 on the top) and a group "Flock" of 30, 5 and 5 head on the flat, 25 of them taking
    // part: 45 head in all.
    Move(MobEwes, Yards, {{PdkTop, 50, 0}}, Day(10), QStringLiteral("Ewes"));
    Move(MobRams, Yards, {{PdkFlat, 30, 0}}, Day(10), QStringLiteral("Flock"));
    Move(MobWethers, Yards, {{PdkFlat, 5, 0}}, Day(10), QStringLiteral("Flock"));
    Move(MobMixed, Yards, {{PdkFlat, 5, 0}}, Day(10), QStringLiteral("Flock"));
    TKeyedList<TMobObj> mobs;
    auto ewes = std::make_unique<TMobObj>();
    ewes->MobID = MobEwes;
    ewes->MobCode = QStringLiteral("E1");
    ewes->PdkID = PdkTop;
    ewes->Group = QStringLiteral("Ewes");
    ewes->Tally = 50;
    ewes->OriginalTally = 20;
    mobs.Add(QStringLiteral("E110"), std::move(ewes));
    auto flock = std::make_unique<TMobObj>();
    flock->MobID = MobRams;
    flock->PdkID = PdkFlat;
    flock->Group = QStringLiteral("Flock");
    flock->Tally = 40;
    flock->OriginalTally = 25;
    mobs.Add(QStringLiteral("11"), std::move(flock));
    const int job = 7000;
    Exec(QStringLiteral("INSERT INTO LS_Harvest (ClientID, JobNo, HarvestID, MobID, TotalYield) VALUES (1, %1, 2, 102, "
                        "99)")
             .arg(job));
    Exec(QStringLiteral("INSERT INTO LS_Harvest (ClientID, JobNo, HarvestID, MobID, TotalYield) VALUES (1, 7001, 2, "
                        "102, 5)"));
    // 90 kg of wool at 4.00.
    dbUtil::ExecWorkSQL(QStringLiteral("INSERT INTO LSHarvestWork (HarvestID, TotalYield, UnitPrice, UnitID, TotVal) "
                                       "VALUES (1, 90, 4, 60, 360)"));
    LSProduction::TProductionJob p;
    p.JobNo = job;
    p.Sequence = Formulae::GetNextPrimaryID();
    p.JobDate = Day(20);
    p.TotalTally = 45;
    p.Editing = true;
    LSProduction::PostProduction(p, mobs);
    // The group's 25: 18.75 rounds to 19, 3.125 to 3, the last the 3 left; 90 kg shared by head of the 45.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT HarvestID, MobID, PdkID, [Group], Tally, CurrentMobTally, TotalYield, "
                                       "UnitPrice, UnitID, TotVal, Sequence = %1, TheDate = %2, ClientID FROM LS_Harvest "
                                       "WHERE JobNo = %3 ORDER BY AutoRecID")
                            .arg(p.Sequence)
                            .arg(double(p.JobDate))
                            .arg(job)),
              (QStringList{QStringLiteral("1|102|10|Ewes|20|50|40|4|60|160|-1|-1|1"),
                           QStringLiteral("1|101|11|Flock|19|30|38|4|60|152|-1|-1|1"),
                           QStringLiteral("1|103|11|Flock|3|5|6|4|60|24|-1|-1|1"),
                           QStringLiteral("1|104|11|Flock|3|5|6|4|60|24|-1|-1|1")}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TotalYield FROM LS_Harvest WHERE JobNo = 7001")),
              QStringList{QStringLiteral("5")});

    // Loaded again: the four rows are one line of the item and price.
    LSProduction::ClearWork();
    LSProduction::LoadProductionJob(job);
    std::unique_ptr<TovQuery> lines = dbUtil::OpenWorkQuery(
        QStringLiteral("SELECT HarvestID, TotalYield, UnitPrice, UnitID, TotVal FROM LSHarvestWork"));
    QStringList loaded;
    for (; !lines->Eof(); lines->Next()) {
        QStringList v;
        for (int i = 0; i < 5; ++i)
            v << lines->Fields()[i]->AsString();
        loaded << v.join(u'|');
    }
    EXPECT_EQ(loaded, QStringList{QStringLiteral("1|90|4|60|360")});
}
