// The plan model and the feed budget: ordering and rejection, the series rules, copies, loads and the save
// scheme with its rows, a save failing half-way, and the calculation's stated cases with exact four-decimal
// results.

#include "tests/vek/pasture/PastureFixture.h"

#include "vek/pasture/PBClasses.h"

using namespace PB_Classes;
using namespace PB_Globals;

namespace {

TCurrency N(double Value)
{
    return TCurrency::FromDouble(Value);
}

QString Values(const TValueList &Series)
{
    QStringList parts;
    for (int i = 0; i < Series.Count(); ++i)
        parts << SysUtils::FormatDateTime(QStringLiteral("d/m"), Series.GetItem(i)->TheDate) + u'=' +
                     Series.GetItem(i)->Value.ToString();
    return parts.join(u' ');
}

} // namespace

class TPastureModelTest : public TPastureTest {
protected:
    // A monthly plan from July 2024 on the Riverbend top paddock (20 ha) and the Hillside ridge (50 ha), using the
    // ewes and the steers.
    void MakeJulyPlan(double Existing = 1500, double Residual = 0)
    {
        MakePlan(10, QStringLiteral("July plan"), Day(1, 7), 0, 12, 0, {10, 12}, {ClassEwes, ClassSteers}, Existing,
                 Residual);
        LoadIntakeDefaults();
    }
};

TEST_F(TPastureModelTest, ContainersKeepTheirOrderAndRejectDuplicates)
{
    BudgetInfo().BudgetMode = 0;
    TBudgetListObj classes(1);
    struct {
        int Type;
        const char *Name;
        bool Added;
    } rows[] = {{1, "Lambs", true}, {0, "Steers", true}, {1, "Ewes", true}, {1, "ewes", true} /* ordinal */,
                {1, "Ewes", false}, {0, "Ewes", true}};
    int id = 0;
    for (const auto &r : rows)
        EXPECT_EQ(classes.AddSorted(std::make_unique<TBudgetObj>(1, r.Type, ++id, QString(), QString::fromLatin1(r.Name), 0)),
                  r.Added)
            << r.Name;
    QStringList order;
    for (int i = 0; i < classes.Count(); ++i)
        order << QStringLiteral("%1 %2").arg(classes.GetItem(i)->LivestockType).arg(classes.GetItem(i)->StockClass);
    EXPECT_EQ(order, (QStringList{QStringLiteral("0 Ewes"), QStringLiteral("0 Steers"), QStringLiteral("1 Ewes"),
                                  QStringLiteral("1 Lambs"), QStringLiteral("1 ewes")}));
    EXPECT_EQ(classes.GetItem(-1), nullptr);
    EXPECT_EQ(classes.GetItem(5), nullptr);

    TSupplementListObj supplements(1, 10);
    EXPECT_TRUE(supplements.AddSorted(std::make_unique<TSupplementObj>(1, 10, Day(1, 8), 502, QStringLiteral("Hay"), 32,
                                                                       N(0), N(1), N(0), N(5), QString())));
    EXPECT_TRUE(supplements.AddSorted(std::make_unique<TSupplementObj>(1, 10, Day(1, 8), 501, QStringLiteral("Urea"), 1,
                                                                       N(0), N(0), N(46), N(5), QString())));
    EXPECT_TRUE(supplements.AddSorted(std::make_unique<TSupplementObj>(1, 10, Day(1, 7), 502, QStringLiteral("Hay"), 32,
                                                                       N(0), N(1), N(0), N(5), QString())));
    EXPECT_FALSE(supplements.AddSorted(std::make_unique<TSupplementObj>(1, 10, Day(1, 8), 509, QStringLiteral("Hay"),
                                                                        32, N(0), N(1), N(0), N(9), QString())));
    ASSERT_EQ(supplements.Count(), 3);
    EXPECT_EQ(supplements.GetItem(0)->TheDate, Day(1, 7));
    EXPECT_EQ(supplements.GetItem(1)->ConID, 501);
    EXPECT_EQ(supplements.GetItem(2)->GetUnitText(), QStringLiteral("Kg"));
    supplements.Delete(7); // ignored
    EXPECT_EQ(supplements.Count(), 3);
}

TEST_F(TPastureModelTest, SetValueFollowsItsTwoFlags)
{
    BudgetInfo().BudgetMode = 0;
    struct {
        bool Replace, DeleteIfZero;
        double Value;
        const char *Want;
    } cases[] = {
        {true, true, 0, ""},          {true, false, 0, "1/7=0"},   {false, false, 0, "1/7=5"},
        {false, true, -5, ""},        {false, false, -5, "1/7=0"}, {true, false, 2.5, "1/7=2.5"},
        {false, false, 2.5, "1/7=7.5"},
    };
    for (const auto &c : cases) {
        TValueList series;
        series.Add(Day(1, 7), N(5), false);
        EXPECT_FALSE(series.Modified);
        series.SetValue(c.Replace, c.DeleteIfZero, Day(1, 7), N(c.Value));
        EXPECT_EQ(Values(series), QString::fromLatin1(c.Want)) << c.Replace << c.DeleteIfZero << c.Value;
        EXPECT_TRUE(series.Modified);
    }
    // Zero at a date without an item: nothing added, still modified.
    TValueList empty;
    empty.SetValue(false, false, Day(1, 8), N(0));
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_TRUE(empty.Modified);
    // Items of one date keep their arrival order; the period total sums the period only.
    TValueList series;
    series.Add(Day(15, 7), N(2), false);
    series.Add(Day(1, 7), N(1), false);
    series.Add(Day(1, 8), N(4), false);
    series.Add(Day(15, 7), N(3), false);
    EXPECT_EQ(Values(series), QStringLiteral("1/7=1 15/7=2 15/7=3 1/8=4"));
    EXPECT_EQ(series.GetPeriodTotal(Day(1, 7)), N(6));
    series.Add(Day(15, 7), N(9), true);
    EXPECT_EQ(Values(series), QStringLiteral("1/7=1 15/7=3 15/7=9 1/8=4"));
    // Differs compares position by position; Assign is deep and takes the flag.
    TValueList copy;
    copy.Assign(series);
    EXPECT_FALSE(copy.Differs(series));
    copy.GetItem(0)->Value = N(1.0001);
    EXPECT_TRUE(copy.Differs(series));
    EXPECT_EQ(series.GetItem(0)->Value, N(1));
    copy.Delete(0);
    EXPECT_TRUE(copy.Differs(series));
}

TEST_F(TPastureModelTest, PaddockTalliesKeepSlotsAndKeys)
{
    BudgetInfo().BudgetMode = 1;
    TPdkTallyList tallies;
    tallies.SetTally(ClassEwes, 1, Day(7, 7), N(30), true, true);
    tallies.SetTally(ClassSteers, 0, Day(7, 7), N(10), true, true);
    tallies.SetTally(ClassLambs, 0, Day(14, 7), N(5), true, true);
    EXPECT_EQ(tallies.GetTally(0)->ColumnNum, 0);
    EXPECT_EQ(tallies.GetStockClassAt(1, Day(7, 7)), ClassEwes);
    EXPECT_EQ(tallies.GetStockClassAt(1, Day(14, 7)), -1);
    EXPECT_EQ(tallies.IndexOfKey(0, 0, Day(7, 7)), -1);
    EXPECT_EQ(tallies.GetPeriodTotal(0, 0, Day(7, 7)), N(40));
    EXPECT_EQ(tallies.GetPeriodTotal(1, ClassEwes, Day(7, 7)), N(30));
    EXPECT_EQ(tallies.GetPeriodTotal(2, 0, Day(7, 7)), N(10));
    EXPECT_EQ(tallies.CountAtDate(Day(7, 7)), 2);
    // Replacing a slot takes the new class.
    tallies.SetTally(ClassLambs, 1, Day(7, 7), N(12), true, true);
    EXPECT_EQ(tallies.GetStockClassAt(1, Day(7, 7)), ClassLambs);
    tallies.RemoveMissingStockClasses({ClassSteers});
    EXPECT_EQ(tallies.Count(), 1);
    TPdkTallyList copy;
    copy.Assign(tallies);
    EXPECT_EQ(copy.GetTally(0)->StockClassID, ClassSteers);
}

TEST_F(TPastureModelTest, APlanLoadsFromItsTablesAndViews)
{
    MakeJulyPlan();
    // A second class of the same type and name is dropped at load.
    Exec(QStringLiteral("INSERT INTO PB_StockClasses (ClientID, LivestockType, StockClassID, StockClass, Color, "
                        "UserDefined) VALUES (1, 1, 9, 'Ewes', 0, -1)"));
    Write(QStringLiteral("INSERT INTO PB_UsedStockClasses (ClientID, BudgetID, StockClassID) VALUES (1, 10, 9)"));
    SavePBStats(10, ClassEwes, 1, N(100), Day(1, 7));
    SavePBStats(10, ClassEwes, 2, N(1.5), Day(1, 7));
    SavePBPdkStats(10, 10, 3, N(100), ClassEwes, 0, Day(1, 7));
    Write(QStringLiteral("INSERT INTO PB_Supplements (BudgetID, TheDate, PdkId, ConID, ApplyPcnt, Rate) VALUES (10, %1, "
                         "12, 501, 40, 100)")
              .arg(dbUtil::DateToSQL(Day(1, 9))));
    TMasterObj plan(10);
    EXPECT_EQ(plan.BudgetName, QStringLiteral("July plan"));
    ASSERT_EQ(plan.Budgets.Count(), 2);
    EXPECT_EQ(plan.Budgets.GetItem(0)->StockClass, QStringLiteral("Steers"));
    EXPECT_EQ(plan.Budgets.GetItem(0)->TypeName, QStringLiteral("Cattle"));
    const TBudgetObj *ewes = plan.Budgets.GetItem(1);
    EXPECT_EQ(ewes->StockClassID, ClassEwes);
    EXPECT_EQ(ewes->Color, 255);
    // Intake = DSE x the month's intake (1.5 x 1.2).
    EXPECT_EQ(Values(ewes->Intakes), QStringLiteral("1/7=1.8"));
    EXPECT_EQ(ewes->GetTotalIntake(Day(1, 7)), N(180));
    ASSERT_EQ(plan.Paddocks.Count(), 2);
    const TPaddockObj *top = plan.Paddocks.GetItem(plan.Paddocks.IndexOfPaddock(LivestockFixture::PdkTop));
    const TPaddockObj *ridge = plan.Paddocks.GetItem(plan.Paddocks.IndexOfPaddock(LivestockFixture::PdkRidge));
    ASSERT_TRUE(top && ridge);
    EXPECT_EQ(plan.Paddocks.GetItem(0)->Farm, LivestockFixture::FarmHillName); // farm then paddock
    EXPECT_EQ(top->Area, N(20));
    // Stocking rate = 100 head x 1.5 DSE / 20 ha.
    EXPECT_EQ(top->StockingRates.GetPeriodTotal(Day(1, 7)), N(7.5));
    // The ridge's own rates for March and April only; the top paddock has none, so the farm defaults.
    EXPECT_EQ(Values(ridge->GrowthRates), QStringLiteral("1/3=25 1/4=30"));
    EXPECT_EQ(top->GrowthRates.Count(), 12);
    ASSERT_EQ(ridge->Supplements.Count(), 1);
    EXPECT_EQ(ridge->Supplements.GetItem(0)->Consumable, QStringLiteral("Urea"));
    EXPECT_EQ(ridge->Supplements.GetItem(0)->Percent, N(46));
    EXPECT_EQ(ridge->Supplements.GetItem(0)->Unit, QStringLiteral("kg/ha"));
    EXPECT_FALSE(plan.Paddocks.HasSavedPGR);

    // A farm plan keeps to its farm; a copy is deep.
    Exec(QStringLiteral("UPDATE PB_Budgets SET FarmID = 1 WHERE BudgetID = 10"));
    TMasterObj farmPlan(10);
    EXPECT_EQ(farmPlan.Paddocks.Count(), 1);
    std::unique_ptr<TMasterObj> copy = TMasterObj::CopyOf(plan);
    copy->Budgets.GetItem(1)->Tallies.SetValue(true, true, Day(1, 7), N(1));
    EXPECT_EQ(plan.Budgets.GetItem(1)->Tallies.GetPeriodTotal(Day(1, 7)), N(100));
}

TEST_F(TPastureModelTest, SyncAndRefreshFollowTheSetUp)
{
    MakeJulyPlan();
    SavePBPdkStats(10, 10, 3, N(40), ClassSteers, 1, Day(1, 7));
    TMasterObj plan(10);
    // The set-up drops the steers and the ridge, adds the gully and the lambs.
    DeleteBudgetStockClass(10, ClassSteers);
    DeleteBudgetPaddock(10, LivestockFixture::PdkRidge);
    Write(QStringLiteral("DELETE FROM PB_Paddocks WHERE BudgetID = 10 AND PdkID = 12"));
    Write(QStringLiteral("INSERT INTO PB_Paddocks (BudgetID, PdkID) VALUES (10, 13)"));
    Write(QStringLiteral("INSERT INTO PB_UsedStockClasses (ClientID, BudgetID, StockClassID) VALUES (1, 10, 2)"));
    Exec(QStringLiteral("UPDATE PB_StockClasses SET Color = 7 WHERE StockClassID = 1"));
    plan.RefreshStockClasses();
    plan.SyncPaddocks();
    QStringList classes;
    for (int i = 0; i < plan.Budgets.Count(); ++i)
        classes << plan.Budgets.GetItem(i)->StockClass;
    EXPECT_EQ(classes, (QStringList{QStringLiteral("Ewes"), QStringLiteral("Lambs")}));
    EXPECT_EQ(plan.Budgets.GetItem(0)->Color, 7);
    EXPECT_EQ(plan.Paddocks.IndexOfPaddock(LivestockFixture::PdkRidge), -1);
    EXPECT_GE(plan.Paddocks.IndexOfPaddock(LivestockFixture::PdkGully), 0);
    EXPECT_EQ(plan.Paddocks.GetItem(plan.Paddocks.IndexOfPaddock(10))->Allocations.Count(), 0);
    // New defaults reach the intake.
    Exec(QStringLiteral("UPDATE IntakeDefaults SET Intake = 2 WHERE TheMonth = 7"));
    SavePBStats(10, ClassEwes, 2, N(1.5), Day(1, 7));
    plan.Budgets.Load();
    plan.RefreshDefaults();
    EXPECT_EQ(plan.Budgets.GetItem(0)->Intakes.GetPeriodTotal(Day(1, 7)), N(3));
}

TEST_F(TPastureModelTest, SavingWritesTheStatedRows)
{
    MakeJulyPlan();
    SavePBStats(10, ClassEwes, 1, N(100), Day(1, 7));
    SavePBStats(10, ClassEwes, 2, N(1.5), Day(1, 7));
    Write(QStringLiteral("INSERT INTO PB_PdkPGR (BudgetID, PdkID, TheDate, PGR) VALUES (10, 10, %1, 12)")
              .arg(dbUtil::DateToSQL(Day(1, 7))));
    Write(QStringLiteral("INSERT INTO PB_PdkPGR (BudgetID, PdkID, TheDate, PGR) VALUES (10, 12, %1, 8)")
              .arg(dbUtil::DateToSQL(Day(1, 7))));
    Write(QStringLiteral("INSERT INTO PB_Supplements (BudgetID, TheDate, PdkId, ConID, ApplyPcnt, Rate) VALUES (10, %1, "
                         "12, 502, 40, 500)")
              .arg(dbUtil::DateToSQL(Day(1, 8))));
    TMasterObj plan(10);
    EXPECT_TRUE(plan.Paddocks.HasSavedPGR);
    // Mark everything saved as it was loaded, then save unchanged: only the supplements are rewritten.
    ASSERT_TRUE(plan.Save(0));
    const QMap<QString, QStringList> saved = Snapshot();
    EXPECT_FALSE(plan.IsModified());
    Write(QStringLiteral("DELETE FROM PB_Supplements"));
    ASSERT_TRUE(plan.Save(0));
    EXPECT_EQ(Snapshot(), saved);

    // An edit writes its series only.
    TBudgetObj *ewes = plan.Budgets.GetItem(plan.Budgets.IndexOfStockClass(ClassEwes));
    ewes->Tallies.SetValue(true, true, Day(1, 8), N(90));
    TPaddockObj *top = plan.Paddocks.GetItem(plan.Paddocks.IndexOfPaddock(10));
    top->GrowthRates.SetValue(true, true, Day(1, 8), N(12.36));
    EXPECT_TRUE(plan.IsModified());
    ASSERT_TRUE(plan.Save(0));
    EXPECT_FALSE(plan.IsModified());
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT StockClassID, TallyType, Tally FROM PB_Stats WHERE BudgetID = 10 AND "
                                       "TallyType = 1 ORDER BY TheDate")),
              (QStringList{QStringLiteral("1|1|100"), QStringLiteral("1|1|90")}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, PGR FROM PB_PdkPGR WHERE BudgetID = 10 ORDER BY PdkID, TheDate")),
              (QStringList{QStringLiteral("10|12"), QStringLiteral("10|12.4"), QStringLiteral("12|8")}));

    // Under another ID everything non-zero is written and the flags stay, the growth rates' excepted.
    ewes->DSERatings.SetValue(true, true, Day(1, 8), N(1.25));
    top->GrowthRates.SetValue(true, true, Day(1, 9), N(3));
    LoadBudgetInfo(10);
    ASSERT_TRUE(CopyBudget(11, QStringLiteral("Copy")));
    ASSERT_TRUE(plan.Save(11));
    EXPECT_TRUE(ewes->DSERatings.Modified);
    EXPECT_FALSE(top->GrowthRates.Modified);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT StockClassID, TallyType, Tally FROM PB_Stats WHERE BudgetID = 11 ORDER "
                                       "BY TallyType, TheDate")),
              (QStringList{QStringLiteral("1|1|100"), QStringLiteral("1|1|90"), QStringLiteral("1|2|1.5"),
                           QStringLiteral("1|2|1.25"), QStringLiteral("1|3|1.8")}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkId, ConID, ApplyPcnt, Rate FROM PB_Supplements WHERE BudgetID = 11")),
              QStringList{QStringLiteral("12|502|40|500")});
    const QString capacities = QStringLiteral("SELECT PdkID, TheDate, Tally, StockClassID, ColumnNum FROM PB_PdkStats "
                                              "WHERE BudgetID = %1 AND TallyType = 2 ORDER BY PdkID, TheDate");
    EXPECT_EQ(QueryRows(capacities.arg(11)), QueryRows(capacities.arg(10)));
    EXPECT_EQ(QueryRows(capacities.arg(11)).size(), 22); // June has no intake, so no capacity
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PB_PdkPGR WHERE BudgetID = 11")), QStringLiteral("4"));
}

TEST_F(TPastureModelTest, ASaveFailingHalfWayWritesNothingAndKeepsEveryChange)
{
    // Three classes and four paddocks, every series edited.
    MakePlan(10, QStringLiteral("Big"), Day(1, 7), 0, 12, 0, {10, 11, 12, 13}, {ClassEwes, ClassLambs, ClassSteers});
    LoadIntakeDefaults();
    TMasterObj plan(10);
    ASSERT_EQ(plan.Budgets.Count(), 3);
    ASSERT_EQ(plan.Paddocks.Count(), 4);
    for (int i = 0; i < 3; ++i) {
        plan.Budgets.GetItem(i)->Tallies.SetValue(true, true, Day(1, 7), N(10 + i));
        plan.Budgets.GetItem(i)->DSERatings.SetValue(true, true, Day(1, 7), N(1));
    }
    for (int i = 0; i < 4; ++i)
        plan.Paddocks.GetItem(i)->Allocations.SetTally(ClassEwes, 0, Day(1, 8), N(i + 1), true, true);
    plan.RecalcPaddockDSE();
    const QMap<QString, QStringList> before = Snapshot();
    struct {
        const char *Prefix;
        int N;
    } faults[] = {{"INSERT INTO PB_PdkStats", 3}, {"INSERT INTO PB_Stats", 4}, {"DELETE FROM PB_PdkPGR", 2},
                  {"INSERT INTO PB_Supplements", 1}};
    Write(QStringLiteral("INSERT INTO PB_Supplements (BudgetID, TheDate, PdkId, ConID, ApplyPcnt, Rate) VALUES (10, %1, "
                         "13, 502, 0, 50)")
              .arg(dbUtil::DateToSQL(Day(1, 8))));
    plan.Paddocks.GetItem(plan.Paddocks.IndexOfPaddock(13))->Supplements.Load();
    const QMap<QString, QStringList> withSupplement = Snapshot();
    for (const auto &f : faults) {
        FailAt(QString::fromLatin1(f.Prefix), f.N);
        EXPECT_FALSE(plan.Save(0)) << f.Prefix;
        EXPECT_EQ(Snapshot(), withSupplement) << f.Prefix;
        EXPECT_TRUE(plan.IsModified());
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(plan.Budgets.GetItem(i)->Tallies.Modified);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(plan.Paddocks.GetItem(i)->Allocations.Modified);
    }
    Q_UNUSED(before);
    Registry::Entry<TWriteHook>() = nullptr;
    ASSERT_TRUE(plan.Save(0));
    EXPECT_FALSE(plan.IsModified());
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT StockClassID, Tally FROM PB_Stats WHERE TallyType = 1 ORDER BY 1")),
              // Classes in type and name order: steers, ewes, lambs.
              (QStringList{QStringLiteral("1|11"), QStringLiteral("2|12"), QStringLiteral("3|10")}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, Tally FROM PB_PdkStats WHERE TallyType = 3 ORDER BY 1")),
              // Paddocks in farm and name order: gully, ridge, flat, top.
              (QStringList{QStringLiteral("10|4"), QStringLiteral("11|3"), QStringLiteral("12|2"),
                           QStringLiteral("13|1")}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PB_Supplements")), QStringLiteral("1"));
}

TEST_F(TPastureModelTest, WorkingCopiesStoreRestoreAndListTheModified)
{
    MakeJulyPlan();
    MakePlan(20, QStringLiteral("Other"), Day(1, 7), 1, 0, 0, {10}, {ClassEwes});
    TMasterListObj list;
    TMasterObj plan(10);
    plan.Save(0);
    EXPECT_FALSE(list.Restore(10, plan)); // never stored
    EXPECT_EQ(plan.BudgetName, QStringLiteral("July plan"));
    plan.Budgets.GetItem(1)->Tallies.SetValue(true, true, Day(1, 7), N(5));
    list.Store(plan);
    list.Store(plan); // one copy per plan
    EXPECT_EQ(list.Count(), 1);
    TMasterObj other(20);
    EXPECT_EQ(BudgetInfo().BudgetMode, 1);
    list.Store(other);
    TMasterObj shown(20);
    ASSERT_TRUE(list.Restore(10, shown));
    EXPECT_EQ(BudgetInfo().BudgetID, 10);
    EXPECT_EQ(BudgetInfo().BudgetMode, 0);
    EXPECT_EQ(shown.BudgetName, QStringLiteral("July plan"));
    EXPECT_EQ(shown.Budgets.GetItem(1)->Tallies.GetPeriodTotal(Day(1, 7)), N(5));
    auto modified = list.GetModifiedBudgets();
    ASSERT_EQ(modified.size(), 2); // a new weekly plan's default growth rates count as changes
    EXPECT_EQ(modified[0], std::pair(QStringLiteral("July plan"), 10));
    list.Remove(10);
    EXPECT_EQ(list.Count(), 1);
}

// ---- The feed budget

TEST_F(TPastureModelTest, FeedOnOfferCoverAndCapacityFromGrowthAlone)
{
    MakeJulyPlan(1500, 310);
    TMasterObj plan(10);
    TPaddockObj *top = plan.Paddocks.GetItem(plan.Paddocks.IndexOfPaddock(10));
    // Growth 10 in every month: July 1500 / 30 (June's days) + 10, August 70.
    TCurrency pgr, opening, n, feed;
    EXPECT_EQ(top->GetFeedOnOffer(Day(1, 7), true, &pgr, &opening, &n, &feed), N(60));
    EXPECT_EQ(opening, N(50));
    EXPECT_EQ(pgr, N(10));
    EXPECT_EQ(top->GetFeedOnOffer(Day(1, 8), true), N(70));
    EXPECT_EQ(top->GetPastureCover(Day(1, 7)), N(1500));
    EXPECT_EQ(top->GetPastureCover(Day(1, 8)), N(1810));
    // Capacity = (feed on offer - residual per day) / intake: (60 - 10) / 1.2.
    EXPECT_EQ(top->CalcCapacity(Day(1, 7)).ToSQL(), QStringLiteral("41.6667"));
    EXPECT_EQ(top->GetSurplus(Day(1, 7), true), N(50));
    // A month without intake has no capacity (June 2025 here).
    EXPECT_EQ(top->CalcCapacity(Day(1, 6, 2025)), TCurrency());
    EXPECT_EQ(top->Capacities.GetPeriodTotal(Day(1, 7)).ToSQL(), QStringLiteral("41.6667"));
    EXPECT_EQ(top->GetSupplyTotal(Day(1, 7)), N(200));
    // Outside the plan there is no supply.
    EXPECT_EQ(top->GetSupply(Day(1, 6), true), TCurrency());
}

TEST_F(TPastureModelTest, StockDemandAndTheBalanceThatNeverGoesBelowZero)
{
    MakeJulyPlan(0, 0);
    SavePBStats(10, ClassEwes, 1, N(100), Day(1, 7));
    SavePBStats(10, ClassEwes, 2, N(1.5), Day(1, 7));
    SavePBStats(10, ClassSteers, 1, N(4), Day(1, 7));
    SavePBStats(10, ClassSteers, 2, N(10), Day(1, 7));
    // Slot 0 the ewes, slot 1 the steers: both count.
    SavePBPdkStats(10, 10, 3, N(100), ClassEwes, 0, Day(1, 7));
    SavePBPdkStats(10, 10, 3, N(4), ClassSteers, 1, Day(1, 7));
    TMasterObj plan(10);
    TPaddockObj *top = plan.Paddocks.GetItem(plan.Paddocks.IndexOfPaddock(10));
    // (100 x 1.5 + 4 x 10) / 20 = 9.5 DSE/ha; demand 9.5 x 1.2 = 11.4.
    EXPECT_EQ(top->StockingRates.GetPeriodTotal(Day(1, 7)), N(9.5));
    EXPECT_EQ(top->GetDemand(Day(1, 7)), N(11.4));
    EXPECT_EQ(top->GetTotalDSE(Day(1, 7)), N(190));
    // July's deficit (10 - 11.4) empties the balance; August restarts from 0 with 10 of growth.
    EXPECT_EQ(top->GetFeedOnOffer(Day(1, 8), true), N(10));
    EXPECT_EQ(top->GetPastureCover(Day(1, 8)), TCurrency());
    EXPECT_EQ(top->GetSurplus(Day(1, 7), true).ToSQL(), QStringLiteral("-1.4000"));
    // Whole farm: the ridge (50 ha) carries nothing; weighted over 70 ha.
    EXPECT_EQ(plan.GetAllocatedDemand(Day(1, 7)).ToSQL(), QStringLiteral("3.2571"));
    EXPECT_EQ(plan.Budgets.GetTotalIntake(Day(1, 7)), N(228)); // 100 x 1.8 + 4 x 12
    // The ridge grows nothing in July (its own rates are for March and April): 10 x 20 / 70 over all paddocks,
    // 10 over the stocked ones.
    EXPECT_EQ(plan.Paddocks.GetAverageGrowth(true, Day(1, 7)).ToSQL(), QStringLiteral("2.8571"));
    EXPECT_EQ(plan.Paddocks.GetAverageGrowth(false, Day(1, 7)), N(10));
    // Farm balance: 0 opening + 2.8571; the period's surplus 31 x (2.8571 - 228 / 70) is a deficit, floored at 0.
    EXPECT_EQ(plan.GetFarmFeedOnOffer(Day(1, 7), true).ToSQL(), QStringLiteral("2.8571"));
    EXPECT_EQ(plan.GetPeriodSurplus(Day(1, 7)), TCurrency());
    // Without the steers the farm has a surplus: 31 x (2.8571 - 180 / 70) = 31 x 0.2857.
    plan.Budgets.GetItem(plan.Budgets.IndexOfStockClass(ClassSteers))->Tallies.SetValue(true, true, Day(1, 7), N(0));
    EXPECT_EQ(plan.GetPeriodSurplus(Day(1, 7)).ToSQL(), QStringLiteral("8.8567"));
    // A paddock without area: nothing.
    TPaddockObj flat(10, 1, LivestockFixture::PdkFlat, QStringLiteral("Riverbend"), QStringLiteral("Flat"), N(0), false);
    EXPECT_EQ(flat.GetFeedOnOffer(Day(1, 7), true), TCurrency());
    EXPECT_EQ(flat.GetSurplus(Day(1, 7), true), TCurrency());
}

TEST_F(TPastureModelTest, NitrogenAndFeedCountInTheirPeriods)
{
    MakePlan(10, QStringLiteral("Autumn"), Day(1, 3), 0, 12, 0, {10, 12}, {ClassEwes});
    LoadIntakeDefaults();
    Write(QStringLiteral("INSERT INTO PB_Supplements (BudgetID, TheDate, PdkId, ConID, ApplyPcnt, Rate) VALUES (10, %1, "
                         "10, 501, 0, 100)")
              .arg(dbUtil::DateToSQL(Day(1, 3))));
    Write(QStringLiteral("INSERT INTO PB_Supplements (BudgetID, TheDate, PdkId, ConID, ApplyPcnt, Rate) VALUES (10, %1, "
                         "12, 502, 0, 500)")
              .arg(dbUtil::DateToSQL(Day(1, 4))));
    TMasterObj plan(10);
    const TPaddockObj *top = plan.Paddocks.GetItem(plan.Paddocks.IndexOfPaddock(10));
    const TPaddockObj *ridge = plan.Paddocks.GetItem(plan.Paddocks.IndexOfPaddock(12));
    // 100 x 46 / 100 x 19 = 874 in March and April, not May; without the current period March has none.
    struct {
        TDateTime Date;
        bool Current;
        double Want;
    } nitrogen[] = {{Day(1, 3), true, 874}, {Day(1, 4), true, 874}, {Day(1, 5), true, 0},
                    {Day(1, 3), false, 0},  {Day(1, 4), false, 874}, {Day(1, 2), true, 0}};
    for (const auto &c : nitrogen)
        EXPECT_EQ(top->Supplements.GetNResponse(c.Date, c.Current), N(c.Want)) << c.Date << c.Current;
    TCurrency n, feed;
    EXPECT_EQ(top->GetSupply(Day(1, 3), true, &n, &feed), N(884));
    EXPECT_EQ(n, N(874));
    // 500 kg/day on 50 ha, 1 kg per DSE, intake 1.2: 12 kg DM/ha/day in April only, and only when current.
    EXPECT_EQ(ridge->Supplements.GetFeedSupply(ridge->Area, Day(1, 4)), N(12));
    EXPECT_EQ(ridge->GetSupply(Day(1, 4), true, &n, &feed), N(42)); // the ridge's own April rate 30 + 12
    EXPECT_EQ(feed, N(12));
    EXPECT_EQ(ridge->GetSupply(Day(1, 4), false), N(30));
    EXPECT_EQ(ridge->GetSupply(Day(1, 5), true), TCurrency()); // no May rate of its own
    TCurrency pgr;
    ridge->GetFeedOnOffer(Day(1, 4), true, &pgr, nullptr, nullptr, &feed);
    EXPECT_EQ(pgr, N(30));
    // A longer response period reaches further back.
    State().NResponsePeriod = 3;
    EXPECT_EQ(top->Supplements.GetNResponse(Day(1, 5), true), N(874));
    // Refreshed defaults take the consumables' new names and drop entries whose consumable is gone.
    Exec(QStringLiteral("UPDATE Consumables SET Consumable = 'Urea \"46\"' WHERE ConID = 501"));
    Exec(QStringLiteral("DELETE FROM Consumables WHERE ConID = 502"));
    plan.RefreshDefaults();
    ASSERT_EQ(top->Supplements.Count(), 1);
    EXPECT_EQ(top->Supplements.GetItem(0)->Consumable, QStringLiteral("Urea \"46\""));
    EXPECT_EQ(ridge->Supplements.Count(), 0);
    EXPECT_EQ(State().NResponsePeriod, 2); // the settings read again
}

TEST_F(TPastureModelTest, GrowthRateSourcesAndFallbacks)
{
    // Pasture records of the gully over three years.
    struct {
        QDate Date;
        double PGR;
    } records[] = {{QDate(2021, 7, 8), 10}, {QDate(2022, 7, 9), 20}, {QDate(2023, 7, 20), 60},
                   {QDate(2022, 12, 30), 99}, {QDate(2024, 7, 10), 44}, {QDate(2024, 8, 3), 0}};
    for (const auto &r : records)
        Exec(QStringLiteral("INSERT INTO PastureRecs (ClientID, PdkID, TheDate, PGR) VALUES (1, 13, %1, %2)")
                 .arg(dbUtil::DateToSQL(Day(r.Date.day(), r.Date.month(), r.Date.year())))
                 .arg(r.PGR));
    MakePlan(10, QStringLiteral("Monthly"), Day(1, 7), 0, 12, 0, {13}, {});
    LoadIntakeDefaults();
    {
        TMasterObj plan(10);
        TPaddockObj *gully = plan.Paddocks.GetItem(0);
        EXPECT_EQ(gully->GrowthRates.GetPeriodTotal(Day(1, 7)), N(10)); // the farm defaults
        gully->CalcPGRFromHistory();
        // July: (10 + 20 + 60 + 44) / 4; December: 99; August's record is 0 and the default stays removed.
        EXPECT_EQ(gully->GrowthRates.GetPeriodTotal(Day(1, 7)), N(33.5));
        EXPECT_EQ(gully->GrowthRates.GetPeriodTotal(Day(1, 12)), N(99));
        EXPECT_EQ(gully->GrowthRates.GetPeriodTotal(Day(1, 9)), TCurrency());
        EXPECT_TRUE(gully->GrowthRates.Modified);
        gully->RetrieveActualPGR();
        EXPECT_EQ(gully->GrowthRates.GetPeriodTotal(Day(1, 7)), N(44)); // this year's record
        EXPECT_EQ(gully->GrowthRates.GetPeriodTotal(Day(1, 12)), N(99));
        gully->ClearPGR(false);
        EXPECT_EQ(gully->GrowthRates.Count(), 0);
        plan.Paddocks.RestoreDefaultPGR();
        EXPECT_EQ(gully->GrowthRates.Count(), 12);
        plan.Save(0);
    }
    // Saved rates: a newly added paddock gets none.
    Write(QStringLiteral("INSERT INTO PB_Paddocks (BudgetID, PdkID) VALUES (10, 10)"));
    TMasterObj saved(10);
    EXPECT_TRUE(saved.Paddocks.HasSavedPGR);
    EXPECT_EQ(saved.Paddocks.GetItem(saved.Paddocks.IndexOfPaddock(13))->GrowthRates.Count(), 12);
    EXPECT_EQ(saved.Paddocks.GetItem(saved.Paddocks.IndexOfPaddock(10))->GrowthRates.Count(), 0);
    saved.Paddocks.CopyFirstPGRToAll();
    EXPECT_EQ(saved.Paddocks.GetItem(1)->GrowthRates.Count(), saved.Paddocks.GetItem(0)->GrowthRates.Count());

    // Weekly: records of any year on the week's days; a week over 31 December matches none.
    MakePlan(20, QStringLiteral("Weekly"), Day(7, 7), 1, 30, 0, {13}, {});
    TMasterObj weekly(20);
    TPaddockObj *gully = weekly.Paddocks.GetItem(0);
    gully->CalcPGRFromHistory();
    EXPECT_EQ(gully->GrowthRates.GetPeriodTotal(Day(7, 7)), N(24.6667)); // 8, 9 and 10 July of three years
    EXPECT_EQ(gully->GrowthRates.GetPeriodTotal(Day(29, 12)), TCurrency());
    EXPECT_EQ(gully->GrowthRates.GetPeriodTotal(Day(14, 7)), N(60));
}

TEST_F(TPastureModelTest, WeeklyPlansOpenWithTheMonthBeforeTheStart)
{
    // A weekly plan from Sunday 4 July 2021: the opening divides by June's 30 days, not by 7.
    MakePlan(10, QStringLiteral("Weeks"), Day(4, 7, 2021), 1, 52, 0, {10}, {}, 1500);
    LoadIntakeDefaults();
    TMasterObj plan(10);
    TCurrency opening;
    plan.Paddocks.GetItem(0)->GetFeedOnOffer(Day(4, 7, 2021), true, nullptr, &opening);
    EXPECT_EQ(opening, N(50));
    EXPECT_EQ(plan.GetFarmFeedOnOffer(Day(4, 7, 2021), true), N(60));
    // Every week takes its month's default rate; the cover multiplies by 7 days a week.
    EXPECT_EQ(plan.Paddocks.GetItem(0)->GetPastureCover(Day(11, 7, 2021)), N(1570));
    EXPECT_EQ(plan.GetPastureCover(Day(11, 7, 2021)), N(1570));
}
