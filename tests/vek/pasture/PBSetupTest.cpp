// The plan set-up's data: its sources, the checks in their order, a new plan (weekly from the Sunday, seeded
// rows, linked tallies for every period), an edited plan dropping classes and paddocks, the retrieval of tallies
// up to a period, and each save failing half-way.

#include "tests/vek/pasture/PastureFixture.h"

#include "vek/pasture/PBSetup.h"

using namespace PB_Config;
using namespace PB_Globals;

class TPlanSetupTest : public TPastureTest {
protected:
    TPlanSetup NewSetup(const QString &Name)
    {
        TPlanSetup s;
        s.Mode = smNew;
        s.Name = Name;
        s.Year = 2024;
        s.Month = 7;
        s.Periods = 12;
        s.FarmID = LivestockFixture::FarmRiver;
        s.Mobs = NewPlanMobs();
        s.StockClasses = NewPlanStockClasses();
        s.Paddocks = FarmPaddocks(s.FarmID, 0);
        return s;
    }
    static void Link(TPlanSetup &S, int MobID, int StockClassID)
    {
        for (TMobRow &m : S.Mobs)
            if (m.MobID == MobID)
                m.StockClassID = StockClassID;
    }
    static void Tick(TPlanSetup &S, int StockClassID, bool On)
    {
        for (TStockClassRow &c : S.StockClasses)
            if (c.StockClassID == StockClassID)
                c.Checked = On;
    }
};

TEST_F(TPlanSetupTest, SourcesListMobsClassesAndPaddocks)
{
    TPlanSetup s = NewSetup(QStringLiteral("Plan"));
    // Current mobs of cattle, sheep and goats, by type, category, sub-category and code.
    ASSERT_EQ(s.Mobs.size(), 5);
    EXPECT_EQ(s.Mobs[0].LivestockType, 0);
    EXPECT_EQ(s.Mobs[0].MobID, LivestockFixture::MobSteers);
    EXPECT_EQ(s.StockClasses.size(), 3);
    EXPECT_FALSE(s.StockClasses[0].Checked); // nothing linked yet
    QStringList captions;
    for (const TPaddockRow &p : s.Paddocks)
        captions << p.Caption();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Flat (0.0)"), QStringLiteral("Top (20.0)")}));
    // Classes the editor added come in ticked; gone ones leave; the order is type then name without case.
    QList<TStockClassRow> source = s.StockClasses;
    source.removeAt(0);
    source << TStockClassRow{1, 9, QStringLiteral("ewe hoggets"), false};
    MergeStockClasses(s.StockClasses, source);
    QStringList names;
    for (const TStockClassRow &c : s.StockClasses)
        names << c.StockClass + (c.Checked ? QStringLiteral("+") : QString());
    EXPECT_EQ(names, (QStringList{QStringLiteral("ewe hoggets+"), QStringLiteral("Ewes"), QStringLiteral("Lambs")}));
}

TEST_F(TPlanSetupTest, TheChecksRunInOrderAndNameTheControl)
{
    MakePlan(50, QStringLiteral("Taken \"name\" 'x'"), Day(1, 7), 0, 12, 1, {10}, {});
    struct {
        std::function<void(TPlanSetup &)> Change;
        const char *Want;
        TFocus Focus;
    } cases[] = {
        {[](TPlanSetup &s) { s.Name = QStringLiteral("  "); }, "Please enter a Pasture Plan Name", fcName},
        {[](TPlanSetup &s) { s.Name = QStringLiteral("TAKEN \"NAME\" 'X'"); }, "Pasture Plan Name already exists",
         fcName},
        {[](TPlanSetup &s) { s.FarmID = 0; }, "Please select a farm before proceeding", fcFarm},
        {[](TPlanSetup &) {}, "Please select paddocks before continuing", fcPaddocks},
        {[](TPlanSetup &s) { s.Paddocks[1].Checked = true; }, "", fcNone},
        // Editing: the plan keeps its own name; no farm check.
        {[](TPlanSetup &s) {
             s.Mode = smEdit;
             s.BudgetID = 50;
             s.Name = QStringLiteral("Taken \"name\" 'x'");
             s.FarmID = 0;
             s.Paddocks[0].Checked = true;
         },
         "", fcNone},
    };
    for (const auto &c : cases) {
        TPlanSetup s = NewSetup(QStringLiteral("Fresh"));
        c.Change(s);
        TFocus focus = fcNone;
        EXPECT_EQ(ValidatePlan(s, focus), QString::fromLatin1(c.Want));
        EXPECT_EQ(focus, c.Focus) << c.Want;
    }
}

TEST_F(TPlanSetupTest, ANewWeeklyPlanSeedsItsClassesAndTakesTheLinkedTallies)
{
    using namespace LivestockFixture;
    Move(MobRams, Yards, {{PdkTop, 50}}, Day(5), QString());
    TPlanSetup s = NewSetup(QStringLiteral("Weeks of \"July\""));
    s.BudgetMode = 1;
    s.Periods = 3;
    s.LinkMobs = true;
    s.ExistingCover = TCurrency::FromDouble(1234.56789);
    Link(s, MobRams, ClassEwes);
    Tick(s, ClassEwes, true);
    Tick(s, ClassLambs, true);
    s.Paddocks[1].Checked = true;
    SavePlan(s);
    ASSERT_GT(s.BudgetID, 0);
    // 1 July 2024 is a Monday: the plan starts on Sunday 30 June.
    EXPECT_EQ(BudgetInfo().StartDate, Day(30, 6));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT BudgetName, BudgetMode, Periods, ExistingCover, (LinkedMobs <> 0), FarmID "
                                       "FROM PB_Budgets")),
              QStringList{QStringLiteral("Weeks of \"July\"|1|3|1234.5679|-1|1")});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, StockClassID FROM PB_MobSCLinks")), QStringList{QStringLiteral("101|1")});
    // Two rows per linked class and period; the rams stocked from 5 July count in the weeks from 7 July.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TheDate - %1, StockClassID, TallyType, Tally FROM PB_Stats ORDER BY "
                                       "TheDate, TallyType")
                            .arg(dbUtil::DateToSQL(Day(30, 6)))),
              (QStringList{QStringLiteral("0|1|1|0"), QStringLiteral("0|1|2|0"), QStringLiteral("7|1|1|50"),
                           QStringLiteral("7|1|2|1"), QStringLiteral("14|1|1|50"), QStringLiteral("14|1|2|1")}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID, StockClassID FROM PB_UsedStockClasses ORDER BY 2")),
              (QStringList{QStringLiteral("1|1"), QStringLiteral("1|2")}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID FROM PB_Paddocks")), QStringList{QStringLiteral("10")});
}

TEST_F(TPlanSetupTest, EditingDropsUntickedClassesAndPaddocksAndRetrievalRebuildsThePeriods)
{
    using namespace LivestockFixture;
    TPlanSetup s = NewSetup(QStringLiteral("Monthly"));
    s.Periods = 4;
    Tick(s, ClassEwes, true);
    Tick(s, ClassLambs, true);
    s.Paddocks[0].Checked = s.Paddocks[1].Checked = true;
    SavePlan(s);
    const int id = s.BudgetID;
    for (TDateTime d : PlanPeriods())
        for (int sc : {ClassEwes, ClassLambs}) {
            SavePBStats(id, sc, 1, TCurrency::FromInt(7), d);
            SavePBStats(id, sc, 2, TCurrency::FromDouble(1.5), d);
        }
    SavePBPdkStats(id, PdkFlat, 3, TCurrency::FromInt(7), ClassLambs, 0, Day(1, 7));
    SavePBPdkStats(id, PdkTop, 3, TCurrency::FromInt(7), ClassEwes, 0, Day(1, 7));

    // Edit: the covers change, the lambs and the flat go.
    LoadBudgetInfo(id);
    TPlanSetup e;
    e.Mode = smEdit;
    FillFromBudgetInfo(e);
    e.ResidualCover = TCurrency::FromInt(600);
    e.StockClasses = PlanStockClasses(id);
    e.Paddocks = FarmPaddocks(e.FarmID, id);
    e.Mobs = PlanMobs(id);
    EXPECT_TRUE(e.Mobs.isEmpty());
    ASSERT_EQ(e.Paddocks.size(), 2);
    EXPECT_TRUE(e.Paddocks[0].Checked && e.Paddocks[1].Checked);
    Tick(e, ClassLambs, false);
    e.Paddocks[0].Checked = false; // Flat
    SavePlan(e);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ResidualCover FROM PB_Budgets")), QStringLiteral("600"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PB_Stats WHERE StockClassID = 2")), QStringLiteral("0"));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID FROM PB_PdkStats")), QStringList{QStringLiteral("10")});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID FROM PB_Paddocks")), QStringList{QStringLiteral("10")});

    // Retrieval up to the third period: those periods' rows (DSE ratings too) come back from the mobs; on 1 July,
    // before the move, the ewes' 50 stood in the yards.
    Move(MobEwes, Yards, {{PdkTop, 50}}, Day(1, 8), QString());
    e.Mobs = NewPlanMobs();
    Link(e, MobEwes, ClassEwes);
    RetrieveTallies(e, Day(1, 9));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Month(TheDate), TallyType, Tally FROM PB_Stats ORDER BY TheDate, TallyType")),
              (QStringList{QStringLiteral("7|1|50"), QStringLiteral("7|2|1"), QStringLiteral("8|1|50"), QStringLiteral("8|2|1"), QStringLiteral("9|1|50"),
                           QStringLiteral("9|2|1"), QStringLiteral("10|1|7"), QStringLiteral("10|2|1.5")}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, StockClassID FROM PB_MobSCLinks")), QStringList{QStringLiteral("102|1")});
}

TEST_F(TPlanSetupTest, ASaveOrRetrievalFailingHalfWayLeavesThePlanTablesAsTheyWere)
{
    using namespace LivestockFixture;
    TPlanSetup s = NewSetup(QStringLiteral("Half"));
    s.LinkMobs = true;
    Link(s, MobRams, ClassEwes);
    Link(s, MobSteers, ClassSteers);
    Tick(s, ClassEwes, true);
    s.Paddocks[1].Checked = true;
    const QMap<QString, QStringList> empty = Snapshot();
    const TPBBudgetInfo before = BudgetInfo();
    FailAt(QStringLiteral("INSERT INTO PB_Stats"), 15); // while seeding
    EXPECT_THROW(SavePlan(s), EDatabaseError);
    EXPECT_EQ(Snapshot(), empty);
    EXPECT_EQ(s.BudgetID, 0);
    EXPECT_EQ(BudgetInfo().BudgetID, before.BudgetID);
    Registry::Entry<TWriteHook>() = nullptr;
    SavePlan(s);
    // The steers are linked but their class is not ticked: only the ewes stay, 12 periods x 2 rows.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PB_Stats")), QStringLiteral("24"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PB_Budgets")), QStringLiteral("1"));

    const QMap<QString, QStringList> saved = Snapshot();
    FailAt(QStringLiteral("INSERT INTO PB_Stats"), 1); // after the delete
    Move(MobRams, Yards, {{PdkTop, 50}}, Day(2, 7), QString());
    EXPECT_THROW(RetrieveTallies(s, Day(1, 9)), EDatabaseError);
    EXPECT_EQ(Snapshot(), saved);
    Registry::Entry<TWriteHook>() = nullptr;
    RetrieveTallies(s, Day(1, 9));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Tally FROM PB_Stats WHERE TheDate = %1 AND StockClassID = 1 AND TallyType = 1")
                         .arg(dbUtil::DateToSQL(Day(1, 8)))),
              QStringLiteral("50"));
}
