// The trading kinds' lines: the grid's columns per kind, a line's total and held count, the lines kept in the order
// of the chosen mobs as mobs are chosen and unchosen, their save per kind (statistics rows column by column and the
// head moved, a rebuild giving back the same stocking), and the arrivals of a mob agisted in.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/lspages/LSMobSelections.h"
#include "vek/lspages/LSPageKinds.h"

#include <gtest/gtest.h>

using namespace LivestockFixture;

namespace {

TEST(LSPageKindsLayout, EachTradingKindShowsItsColumnsWithItsTitles)
{
    const auto shown = [](int RecsID, bool Station, bool Editing) {
        QStringList out;
        for (const LSPageKinds::TGridColumn &c : LSPageKinds::GridColumns(RecsID, Station, Editing))
            out << c.Field + QLatin1Char('=') + c.Title + (c.ReadOnly ? QStringLiteral(" (r)") : QString());
        return out.join(QStringLiteral(", ")).toStdString();
    };
    const std::string head = "MobCode=Mob Code (r), Group=Description (r), Paddock=Paddock (r), ";
    EXPECT_EQ(shown(25, false, false), head + "Tally=Number, SupplierID=Sold To, Comments=Comments");
    EXPECT_EQ(shown(32, false, false), head + "Tally=Number~Transferred Out, SupplierID=Transferred To, "
                                              "CostPerHead=Expenses per~Head, TotalCost=Total Cost~for Mob (r), "
                                              "Comments=Comments");
    EXPECT_EQ(shown(28, false, false),
              head + "Tally=Number~Agisted Out, SupplierID=Agisted To, TotalDays=Days since~arrival, "
                     "OriginalIncPerHead=Original Income~per Head per Week (r), CostPerHead=New Income per~Head per "
                     "Week, TotalCost=Total Income~for Mob (r), Comments=Comments");
    // An edited agistment out shows the income it has, without the original.
    EXPECT_EQ(shown(28, false, true),
              head + "Tally=Number~Agisted Out, SupplierID=Agisted To, TotalDays=Days since~arrival, "
                     "CostPerHead=Income per~Head per Week, TotalCost=Total Income~for Mob (r), Comments=Comments");
    EXPECT_EQ(shown(37, false, false),
              head + "Tally=Number~Agisted Away, SupplierID=Destination~Paddock, Comments=Comments");
    // The cattle station: sale group and breed, no buyer but on an agistment away, the weights and prices.
    EXPECT_EQ(shown(38, true, false),
              head + "SaleGroup=Sale~Group, BreedID=Breed, Tally=Number, AvgWeight=Est. Weight, "
                     "DressedOrLiveWeight=Dressed ?, PriceDetails=Price Details, Comments=Comments");
    EXPECT_EQ(shown(37, true, false),
              head + "BreedID=Breed, Tally=Number~Agisted Away, SupplierID=Destination~Paddock, AvgWeight=Est. "
                     "Weight, DressedOrLiveWeight=Dressed ?, PriceDetails=Price Details, Comments=Comments");
}

TEST(LSPageKindsLayout, TheUnknownKindHasNoPage)
{
    try {
        LSPageKinds::IsDetailGridKind(1);
        ADD_FAILURE() << "kind 1 answered";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to retrieve record set for Livestock Activity."));
    }
    EXPECT_TRUE(LSPageKinds::IsDetailGridKind(37));
    EXPECT_FALSE(LSPageKinds::IsDetailGridKind(23));
}

TEST(LSMobSelectionsLines, TotalsHeldCountsAndSaleGroupsByKind)
{
    const struct {
        int RecsID, Tally;
        double Cost;
        int Days;
        double Total;
    } totals[] = {{28, 10, 7, 14, 140}, {28, 10, 7, 0, 0}, {32, 30, 2.5, 9, 75}, {37, 4, 1.25, 9, 5}, {25, 10, 5, 1, 0}};
    for (const auto &c : totals)
        EXPECT_DOUBLE_EQ(LSMobSelections::TotalCost(c.RecsID, c.Tally, c.Cost, c.Days), c.Total) << c.RecsID;
    const struct {
        int RecsID, Typed, Head;
        bool ClientCompany;
        int Held;
    } counts[] = {{32, 60, 50, false, 50}, {32, -1, 50, false, 50}, {32, 20, 50, false, 20}, {25, 60, 50, true, 60},
                  {38, 60, 50, true, 60},  {25, 60, 50, false, 50}, {28, 60, 50, true, 50}};
    for (const auto &c : counts)
        EXPECT_EQ(LSMobSelections::HeldCount(c.RecsID, c.Typed, c.Head, c.ClientCompany), c.Held)
            << c.RecsID << " " << c.Typed;
    TMobObj mob;
    mob.MobID = 7;
    mob.MobCode = QStringLiteral("F24-B");
    EXPECT_EQ(LSMobSelections::SaleGroupOf(28, mob, true), QStringLiteral("I"));
    EXPECT_EQ(LSMobSelections::SaleGroupOf(37, mob, true), QStringLiteral("E"));
    EXPECT_EQ(LSMobSelections::SaleGroupOf(25, mob, true), QStringLiteral("B"));
    EXPECT_EQ(LSMobSelections::SaleGroupOf(25, mob, false), QStringLiteral("A"));
}

constexpr int kAgistPdk = 60;

class LSMobSelectionsTest : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        LSMobSelections::ClearLines();
        // Rams 40 and ewes 50 on the top, wethers 30 on the flat; an agistment paddock away.
        Move(MobRams, Yards, {{PdkTop, 40, 0}}, Day(5), QStringLiteral("Rams"));
        Move(MobEwes, Yards, {{PdkTop, 50, 0}}, Day(5), QStringLiteral("Ewes"));
        Move(MobWethers, Yards, {{PdkFlat, 30, 0}}, Day(5), QStringLiteral("Wethers"));
        Exec(QStringLiteral("INSERT INTO PdkStats (PdkID, ClientID, FarmID, Pdk, IsCurrent) VALUES (%1, 1, -10, "
                            "'Station Creek', True)")
                 .arg(kAgistPdk));
    }
    // A chosen mob: its head standing and the head taking part.
    static void Choose(TKeyedList<TMobObj> &Mobs, int MobID, const char *Code, int PdkID, const char *Group,
                       int Standing, int InJob)
    {
        auto m = std::make_unique<TMobObj>();
        m->MobID = MobID;
        m->MobCode = QLatin1String(Code);
        m->PdkID = PdkID;
        m->Pdk = QStringLiteral("Pdk %1").arg(PdkID);
        m->Group = QLatin1String(Group);
        m->Tally = Standing;
        m->OriginalTally = InJob;
        const QString key = m->MobCode + QString::number(PdkID);
        Mobs.Add(key, std::move(m));
    }
    QStringList Lines() const
    {
        return QueryRows(QStringLiteral("SELECT AutoID, [LineNo], MobID, PdkID, MobCode, [Group], Tally, "
                                        "CurrentMobTally, SaleGroup, SupplierID, NewMobID, BreedID, Comments FROM "
                                        "lsMobSelections ORDER BY AutoID"),
                         true);
    }
    QStringList Stocking() const
    {
        QStringList rows = QueryRows(QStringLiteral(
            "SELECT JobNo, Sequence, TheDate, OutDate, MobID, PdkID, [Group], Tally, ComeFromPdkID, GoneToPdkID, "
            "[Current] FROM LS_StkdPdks"));
        rows.sort();
        return rows;
    }
    LSMobSelections::TSelectionJob Job(int RecsID, int OperationID, int TotalTally, double Misc)
    {
        LSMobSelections::TSelectionJob j;
        j.RecsID = RecsID;
        j.OperationID = OperationID;
        j.JobNo = 7000;
        j.Sequence = Formulae::GetNextPrimaryID();
        j.JobDate = Day(20);
        j.TotalTally = TotalTally;
        j.MiscCosts = Misc;
        return j;
    }
};

TEST_F(LSMobSelectionsTest, LinesFollowTheChosenMobsAndKeepWhatWasTypedWhenRenumbered)
{
    TKeyedList<TMobObj> mobs;
    Choose(mobs, MobRams, "R1", PdkTop, "Rams", 40, 40);
    Choose(mobs, MobEwes, "E1", PdkTop, "Ewes", 50, 20);
    Choose(mobs, MobWethers, "W1", PdkFlat, "Wethers", 30, 30);
    LSMobSelections::TStageOptions o;
    o.SupplierID = 77;
    LSMobSelections::StageLines(32, mobs, o);
    // The sale group of a transfer line is "A" until its save writes "E".
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("1|1|101|10|R1|Rams|40|40|A|77|101|-1|-"),
                                    QStringLiteral("2|2|102|10|E1|Ewes|20|50|A|77|102|-1|-"),
                                    QStringLiteral("3|3|103|11|W1|Wethers|30|30|A|77|103|-1|-")}));
    EXPECT_EQ(mobs.Objects(2)->BodyWgt, 3);
    // The wethers' line has a comment; the ewes are unchosen: the wethers' line becomes line 2 and keeps it.
    dbUtil::ExecWorkSQL(QStringLiteral("UPDATE lsMobSelections SET Comments = 'by truck', SupplierID = 5 WHERE MobID = 103"));
    mobs.Delete(1);
    LSMobSelections::StageLines(32, mobs, o);
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("1|1|101|10|R1|Rams|40|40|A|77|101|-1|-"),
                                    QStringLiteral("2|3|103|11|W1|Wethers|30|30|A|5|103|-1|by truck")}));
    EXPECT_EQ(mobs.Objects(1)->BodyWgt, 2);
    // Chosen again, the ewes come back as a new line after the others.
    Choose(mobs, MobEwes, "E1", PdkTop, "Ewes", 50, 50);
    LSMobSelections::StageLines(32, mobs, o);
    EXPECT_EQ(Lines().last(), QStringLiteral("3|4|102|10|E1|Ewes|50|50|A|77|102|-1|-"));
    LSMobSelections::ClearLines();
    EXPECT_EQ(Lines(), QStringList());
}

TEST_F(LSMobSelectionsTest, EachKindWritesItsStatisticsRowsAndMovesTheHeadAsARebuildWould)
{
    // Jobs one after the other on the 20th; each line: MobID, PdkID, Tally, CostPerHead, TotalDays, SupplierID.
    const struct {
        int RecsID, OperationID;
        double Misc;
        const char *Lines;
        QStringList Stats;
    } cases[] = {
        // Misc costs of 100 shared by head over 30 and 20 (the ewes' 0 head line writes nothing).
        {32, 1166, 100, "101,10,30,2.5,0,8;102,10,0,1,0,8;103,11,20,1,0,8",
         {QStringLiteral("101|10|1166|0|-30|0|0|60|-|135|4.5|E|8|0|101|-"),
          QStringLiteral("103|11|1166|0|-20|0|0|40|-|60|3|E|8|0|103|-")}},
        // 10 head at 7.00 a week for 14 days with 5.00 of income.
        {28, 1168, 5, "103,11,10,7,14,9", {QStringLiteral("103|11|1168|0|0|-10|0|0|5|145|14.5|I|9|14|103|0")}},
        {25, 1160, 0, "101,10,5,0,0,4", {QStringLiteral("101|10|1160|5|0|0|0|0|-|-|0|A|4|0|101|-")}},
        // The head go to the agistment paddock as the same mob: its row there with the head coming in.
        {37, 1172, 12, "102,10,20,3,0,60",
         {QStringLiteral("102|10|1172|0|0|-20|0|12|-|72|3.6|E|60|0|102|-"),
          QStringLiteral("102|60|1172|0|0|20|0|0|0|0|0|I|10|0|102|0")}},
    };
    int jobNo = 7000;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.RecsID);
        LSMobSelections::ClearLines();
        int total = 0, autoID = 0;
        for (const QString &line : QString::fromLatin1(c.Lines).split(u';')) {
            const QStringList v = line.split(u',');
            total += v[2].toInt();
            dbUtil::ExecWorkSQL(QStringLiteral("INSERT INTO lsMobSelections (AutoID, [LineNo], MobID, PdkID, [Group], "
                                               "Tally, CurrentMobTally, CostPerHead, TotalDays, SupplierID, NewMobID, "
                                               "SaleGroup, MarketCategoryID) VALUES (%1, %1, %2, %3, 'G', %4, 50, "
                                               "%5, %6, %7, %2, 'A', -1)")
                                    .arg(++autoID)
                                    .arg(v[0], v[1], v[2], v[3], v[4], v[5]));
        }
        LSMobSelections::TSelectionJob job = Job(c.RecsID, c.OperationID, total, c.Misc);
        job.JobNo = ++jobNo;
        LSMobSelections::PostSelections(job);
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, ActivityID, Sales, Transfers, Agistments, Purchases, "
                                           "MiscCosts, MiscIncome, TotVal, CostPerHead, SaleGroup, SupplierID, "
                                           "TotalDays, NewMobID, SANID FROM LS_MobStats WHERE JobNo = %1 ORDER BY "
                                           "AutoID")
                                .arg(jobNo)),
                  c.Stats);
        const QStringList stocking = Stocking();
        LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, StartDate(), false, false, false);
        EXPECT_EQ(Stocking(), stocking);
    }
    // What stands: 5 rams and 30 ewes on the top, 20 ewes away, the wethers gone from the flat.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, Tally FROM LS_StkdPdks WHERE [Current] <> 0 AND Tally > 0 "
                                       "ORDER BY MobID, PdkID")),
              (QStringList{QStringLiteral("101|-1|10"), QStringLiteral("101|10|5"), QStringLiteral("102|10|30"),
                           QStringLiteral("102|60|20"), QStringLiteral("103|-1|20"), QStringLiteral("104|-1|50"),
                           QStringLiteral("105|-1|20")}));
}

TEST_F(LSMobSelectionsTest, ArrivalsAreListedNewestFirstAndGiveTheirIncomeAndWholeDays)
{
    // Two arrivals of the wethers, an agistment away ("E"), an arrival after the job and one of another mob.
    InsertRows(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, MobID, [Group], Comments, TheDate, "
                              "Agistments, SaleGroup, CostPerHead)"),
               {QStringLiteral("1, 8001, 103, 'Wethers', 'from Smith', %1, 30, 'I', 4.5").arg(double(Day(2))),
                QStringLiteral("1, 8002, 103, 'Wethers', 'second', %1, 10, 'I', 6").arg(double(Day(9) + 0.75)),
                QStringLiteral("1, 8003, 103, 'Wethers', 'away', %1, 10, 'E', 1").arg(double(Day(10))),
                QStringLiteral("1, 8004, 103, 'Wethers', 'later', %1, 10, 'I', 1").arg(double(Day(25))),
                QStringLiteral("1, 8005, 101, 'Rams', 'other', %1, 10, 'I', 1").arg(double(Day(3)))});
    const QList<LSMobSelections::TArrival> arrivals = LSMobSelections::Arrivals(MobWethers, Day(19));
    ASSERT_EQ(arrivals.size(), 2);
    EXPECT_EQ(arrivals[0].JobNo, 8002);
    EXPECT_EQ(arrivals[1].JobNo, 8001);
    EXPECT_TRUE(arrivals[1].Text.startsWith(QStringLiteral("Wethers from Smith Arrived : "))) << arrivals[1].Text.toStdString();
    double cost = -1;
    int days = -1;
    // 9 July in the evening to 19 July: 9 whole days.
    ASSERT_TRUE(LSMobSelections::ArrivalData(MobWethers, 8002, Day(19), cost, days));
    EXPECT_DOUBLE_EQ(cost, 6);
    EXPECT_EQ(days, 9);
    cost = -1, days = -1;
    EXPECT_FALSE(LSMobSelections::ArrivalData(MobWethers, 9999, Day(19), cost, days));
    EXPECT_EQ(cost, -1);
    EXPECT_EQ(days, -1);
    EXPECT_TRUE(LSMobSelections::Arrivals(MobEwes, Day(19)).isEmpty());
}

TEST_F(LSMobSelectionsTest, AnAgistmentAwayPicksItsDestinationFromTheAgistmentFarmOrTheOtherBusinessUnits)
{
    // Agistment paddocks: one of this client standing for unit 7, one for nobody, one retired, one of another client.
    InsertRows(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCurrent, AgistedToClientID)"),
               {QStringLiteral("1, -10, 901, 'Seven Hills', True, 7"), QStringLiteral("1, -10, 902, 'Creek', True, NULL"),
                QStringLiteral("1, -10, 903, 'Old Yards', False, NULL"),
                QStringLiteral("2, -10, 904, 'Elsewhere', True, 8")});
    // The register: this client, unit 7 (has its paddock), unit 8, and unit 9 no longer active.
    for (const char *row : {"1, 'Home Farm', True", "7, 'Seven Hills', True", "8, 'Brookvale', True",
                            "9, 'Archived', False"})
        Exec(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName, IsActive) VALUES (%1)").arg(QLatin1String(row)),
             dbUtil::ClientsAndBudgetsAlias);
    const auto items = [](bool Editing, bool Internal) {
        QStringList out;
        for (const LSLookups::TLookupItem &i : LSMobSelections::SupplierItems(37, Editing, Internal))
            out << i.Text + QLatin1Char('=') + i.ID.toString();
        return out;
    };
    EXPECT_EQ(items(false, false), (QStringList{QStringLiteral("Creek=902"), QStringLiteral("Station Creek=60")}));
    EXPECT_EQ(items(true, false), (QStringList{QStringLiteral("Creek=902"), QStringLiteral("Old Yards=903"),
                                               QStringLiteral("Station Creek=60")}));
    EXPECT_EQ(items(false, true), (QStringList{QStringLiteral("Brookvale=-8"), QStringLiteral("Seven Hills=901")}));
    EXPECT_EQ(items(true, true), (QStringList{QStringLiteral("Archived=-9"), QStringLiteral("Brookvale=-8"),
                                              QStringLiteral("Seven Hills=901")}));
}

TEST_F(LSMobSelectionsTest, SaleRowsAreWrittenPerMobOfTheirGroupWithTheMoneySharedByHead)
{
    // Lines: MobID, PdkID, SaleGroup, head, head standing. Sale rows: SaleGroup, class, head, weight, price a
    // kilogram, price a head.
    const auto stage = [](const QStringList &Lines, const QStringList &Rows) {
        LSMobSelections::ClearLines();
        dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM LSMobStatsWork"));
        int key = 0;
        for (const QString &line : Lines) {
            const QStringList v = line.split(u',');
            dbUtil::ExecWorkSQL(QStringLiteral("INSERT INTO lsMobSelections (AutoID, [LineNo], MobID, PdkID, "
                                               "SaleGroup, Tally, CurrentMobTally, [Group]) VALUES (%1, %1, %2, %3, "
                                               "'%4', %5, %6, 'G')")
                                    .arg(++key)
                                    .arg(v[0], v[1], v[2], v[3], v[4]));
        }
        key = 0;
        for (const QString &row : Rows) {
            const QStringList v = row.split(u',');
            dbUtil::ExecWorkSQL(QStringLiteral("INSERT INTO LSMobStatsWork (AutoID, SaleGroup, SalesClassID, Tally, "
                                               "AveWeight, PriceKg, CostPerHead, DressedorLiveWeight) VALUES (%1, "
                                               "'%2', %3, %4, %5, %6, %7, True)")
                                    .arg(++key)
                                    .arg(v[0], v[1], v[2], v[3], v[4], v[5]));
        }
    };
    // Ewes and rams, 5 head each, in one group; two rows of 5 at 100 and 80 a head; costs 100 and income 20.
    stage({QStringLiteral("102,10,A,5,50"), QStringLiteral("101,10,A,5,40")},
          {QStringLiteral("A,2,5,40,2,80"), QStringLiteral("A,1,5,40,2.5,100")});
    TKeyedList<TMobObj> mobs;
    Choose(mobs, MobEwes, "E1", PdkTop, "Ewes", 50, 5);
    Choose(mobs, MobRams, "R1", PdkTop, "Rams", 40, 5);
    LSMobSelections::TSelectionJob job = Job(25, 1160, 10, 100);
    LSMobSelections::PostSaleRows(job, mobs, 20, QStringLiteral("VD 1"));
    // The rows in class order; the first row 2.5 of the ewes' 5 rounds to 2, the rams take the rest; the last row
    // what each mob has left; the head standing shared the same way.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, Sales, CurrentMobTally, MiscCosts, MiscIncome, TotVal, "
                                       "CostPerHead, PriceKg, AveWeight, SalesClassID, VendorDEC, SaleGroup, "
                                       "DressedOrLiveWeight, ActivityID FROM LS_MobStats WHERE JobNo = 7000 ORDER BY "
                                       "AutoID")),
              (QStringList{QStringLiteral("102|10|2|20|20|4|200|100|2.5|40|1|VD 1|A|True|1160"),
                           QStringLiteral("101|10|3|24|30|6|300|100|2.5|40|1|VD 1|A|True|1160"),
                           QStringLiteral("102|10|3|30|30|6|240|80|2|40|2|VD 1|A|True|1160"),
                           QStringLiteral("101|10|2|16|20|4|160|80|2|40|2|VD 1|A|True|1160")}));
    // Two groups, the last mob chosen in the other one: each mob's rows add up to its head (the head moved out).
    stage({QStringLiteral("102,10,A,6,50"), QStringLiteral("103,11,A,4,30"), QStringLiteral("101,10,B,3,40")},
          {QStringLiteral("A,1,7,0,0,10"), QStringLiteral("A,2,3,0,0,10"), QStringLiteral("B,1,3,0,0,10")});
    TKeyedList<TMobObj> groups;
    Choose(groups, MobEwes, "E1A", PdkTop, "Ewes", 50, 6);
    Choose(groups, MobWethers, "W1A", PdkFlat, "Wethers", 30, 4);
    Choose(groups, MobRams, "R1B", PdkTop, "Rams", 40, 3);
    job = Job(38, 1174, 13, 0);
    job.JobNo = 7001;
    LSMobSelections::PostSaleRows(job, groups, 0, QString());
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, SUM(Transfers), SUM(CurrentMobTally) FROM LS_MobStats WHERE "
                                       "JobNo = 7001 GROUP BY MobID ORDER BY MobID")),
              (QStringList{QStringLiteral("101|3|40"), QStringLiteral("102|6|50"), QStringLiteral("103|4|30")}));
    // The groups named by the sub-category of the first mob whose code ends in them (category 1, the sheep).
    QStringList labels;
    for (const LSSalesDetails::TSaleGroup &g : LSMobSelections::SaleGroups(&groups))
        labels << QStringLiteral("%1=%2 %3").arg(g.Code).arg(g.Count).arg(g.Label);
    EXPECT_EQ(labels, (QStringList{QStringLiteral("A=10 Merino [A]"), QStringLiteral("B=3 Crossbred [B]")}));
    EXPECT_EQ(LSMobSelections::SaleGroups().value(1).Label, QStringLiteral("[B]"));
}

} // namespace
