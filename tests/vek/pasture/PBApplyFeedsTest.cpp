// The feeding of one paddock and period without the dialog: the heading, the loading and split rules, the feed and
// nitrogen recommendations as a table, a typed amount kept and let go, one ticked fertiliser, the OK check, the
// entries written (feed repeated within the plan only, nitrogen never) and the split stored in one transaction.

#include "tests/vek/pasture/PastureFixture.h"

#include "vek/pasture/PBApplyFeeds.h"
#include "vek/pasture/PBClasses.h"

using namespace PB_ApplyFeeds;
using namespace PB_Classes;
using namespace PB_Globals;

class TPBApplyFeedsTest : public TPastureTest {
protected:
    void SetUp() override
    {
        TPastureTest::SetUp();
        Exec(QStringLiteral("UPDATE Units SET Type = 'M'"));
        MakePlan(10, QStringLiteral("July plan"), Day(1, 7), 0, 12, 0, {LivestockFixture::PdkTop,
                 LivestockFixture::PdkRidge}, {ClassEwes}, 1500);
        LoadIntakeDefaults();
        Plan = std::make_unique<TMasterObj>(10);
        Top = Plan->Paddocks.GetItem(Plan->Paddocks.IndexOfPaddock(LivestockFixture::PdkTop));
        Ridge = Plan->Paddocks.GetItem(Plan->Paddocks.IndexOfPaddock(LivestockFixture::PdkRidge));
        // 100 ewes of 1 DSE on the top paddock (20 ha) in July: 5 DSE/ha eating 6 kg DM/ha/day.
        TBudgetObj *ewes = Plan->Budgets.GetItem(0);
        ewes->Tallies.SetValue(true, true, Day(1, 7), TCurrency::FromInt(100));
        ewes->DSERatings.SetValue(true, true, Day(1, 7), TCurrency::FromInt(1));
        ewes->RecalcIntake();
        Top->Allocations.SetTally(ClassEwes, 0, Day(1, 7), TCurrency::FromInt(100), true, true);
        Plan->RecalcPaddockDSE();
        Plan->Paddocks.RecalcCapacity();
    }
    static QString Money(TCurrency Value) { return SysUtils::FormatFloat(QStringLiteral("0.00"), Value.ToDouble()); }
    static QStringList Entries(const TPaddockObj *P)
    {
        QStringList rows;
        for (int i = 0; i < P->Supplements.Count(); ++i) {
            const TSupplementObj *e = P->Supplements.GetItem(i);
            rows << QStringLiteral("%1 %2 %3 rate %4 pcnt %5 apply %6")
                        .arg(SysUtils::FormatDateTime(QStringLiteral("d/m/yy"), e->TheDate), e->Consumable)
                        .arg(e->Type)
                        .arg(Money(e->Rate), e->Percent.ToString(), e->ApplyPcnt.ToString());
        }
        rows.sort();
        return rows;
    }
    std::unique_ptr<TMasterObj> Plan;
    TPaddockObj *Top = nullptr, *Ridge = nullptr;
};

TEST_F(TPBApplyFeedsTest, OpeningReadsTheDeficitTheRowsAndTheSplit)
{
    // July: 1500 / 30 + 10 on offer, 6 eaten: a surplus, used as if it were a deficit.
    TApplyFeeds feeds(Top, Day(1, 7));
    EXPECT_EQ(feeds.Heading(QStringLiteral("ha")), QStringLiteral("Surplus: 54.0 kg DM/ha/Day"));
    EXPECT_EQ(feeds.Deficit, TCurrency::FromInt(54));
    EXPECT_TRUE(feeds.HasAnimals);
    EXPECT_EQ(feeds.Position, 50); // no stored split
    // The one feed and the one nitrogen fertiliser of a paddock without entries are chosen.
    ASSERT_EQ(feeds.Feeds.size(), 1);
    EXPECT_EQ(feeds.Feeds[0].Consumable, QStringLiteral("Hay"));
    EXPECT_EQ(feeds.Feeds[0].Pcnt, 100);
    ASSERT_EQ(feeds.Nitrogen.size(), 1);
    EXPECT_EQ(feeds.Nitrogen[0].Consumable, QStringLiteral("Urea"));
    EXPECT_EQ(feeds.Nitrogen[0].NitrogenPcnt, TCurrency::FromInt(46));
    EXPECT_TRUE(feeds.Nitrogen[0].Apply);

    // Without animals: no split to move; entries at the date load into their rows.
    Ridge->Supplements.SetSupplement(ConUrea, QStringLiteral("Urea"), Day(1, 7), 1, TCurrency::FromInt(100), TCurrency(),
                                     TCurrency::FromInt(46), TCurrency::FromInt(80), QStringLiteral("kg/ha"));
    Ridge->Supplements.SetSupplement(ConHay, QStringLiteral("Hay"), Day(1, 8), 32, TCurrency::FromInt(40),
                                     TCurrency::FromInt(1), TCurrency(), TCurrency::FromInt(9), QString());
    TApplyFeeds ridge(Ridge, Day(1, 7));
    EXPECT_FALSE(ridge.HasAnimals);
    EXPECT_EQ(ridge.Position, 0);
    EXPECT_TRUE(ridge.Nitrogen[0].Apply);
    EXPECT_EQ(ridge.Nitrogen[0].Actual, TCurrency::FromInt(80));
    EXPECT_EQ(ridge.Feeds[0].Pcnt, 0); // its entry is of August
    // A stored split is read back.
    TApplyFeeds split(Top, Day(1, 7));
    split.Position = 70;
    split.StorePosition();
    EXPECT_EQ(TApplyFeeds(Top, Day(1, 7)).Position, 70);
}

TEST_F(TPBApplyFeedsTest, RecommendationsFollowTheSplitAndTypedAmountsStayUntilCleared)
{
    TApplyFeeds feeds(Top, Day(1, 7));
    // Split, feed recommended (share x kg per DSE x fed DSE x area), fertiliser recommended (kg N / response /
    // content) and the growth of the actual rate.
    struct {
        int Position;
        const char *Feed, *Nitrogen, *Growth;
    } rows[] = {
        {50, "450.00", "3.09", "27.01"}, // 27 / 1.2 x 20; 27 / 19 / 0.46; 0.46 x 3.09 x 19
        {100, "900.00", "0.00", "0.00"},
        {0, "0.00", "6.18", "54.01"},
        {25, "225.00", "4.63", "40.47"}, // 40.5 / 19 = 2.1316, / 0.46 = 4.6339
    };
    for (const auto &r : rows) {
        feeds.Position = r.Position;
        feeds.RecalcAll();
        EXPECT_EQ(Money(feeds.Feeds[0].Recommend) + u'/' + Money(feeds.Feeds[0].Actual),
                  QLatin1String(r.Feed) + u'/' + QLatin1String(r.Feed))
            << r.Position;
        EXPECT_EQ(Money(feeds.Nitrogen[0].Recommend), QLatin1String(r.Nitrogen)) << r.Position;
        EXPECT_EQ(Money(feeds.Nitrogen[0].Growth), QLatin1String(r.Growth)) << r.Position;
    }
    // A typed amount stays through moves of the split; cleared, the recommendation comes back.
    feeds.Feeds[0].Actual = TCurrency::FromInt(500);
    feeds.RecalcFeed(0);
    feeds.Position = 100;
    feeds.RecalcAll();
    EXPECT_EQ(Money(feeds.Feeds[0].Actual), QStringLiteral("500.00"));
    EXPECT_EQ(Money(feeds.Feeds[0].Recommend), QStringLiteral("900.00"));
    feeds.Feeds[0].Actual = TCurrency();
    feeds.RecalcFeed(0);
    EXPECT_EQ(Money(feeds.Feeds[0].Actual), QStringLiteral("900.00"));
    // Nothing is recalculated while loading.
    feeds.Loading = true;
    feeds.Position = 50;
    feeds.RecalcAll();
    EXPECT_EQ(Money(feeds.Feeds[0].Recommend), QStringLiteral("900.00"));
}

TEST_F(TPBApplyFeedsTest, OneFertiliserTheShareCheckAndWhatOKWrites)
{
    InsertRows(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ApplUnits, FeedKgPerDay)"),
               {QStringLiteral("1, 504, 'Nitram', 1, 71, 0"), QStringLiteral("1, 505, 'Silage', 32, 71, 2")});
    InsertRows(QStringLiteral("INSERT INTO FertNutrList (ConID, NutrientID, Percent)"), {QStringLiteral("504, 1, 34")});
    // April 2025: two months of the plan follow it.
    const TDateTime april = Day(1, 4, 2025);
    TApplyFeeds feeds(Top, april);
    ASSERT_EQ(feeds.Feeds.size(), 2);
    ASSERT_EQ(feeds.Nitrogen.size(), 2);
    EXPECT_EQ(feeds.Feeds[0].Pcnt + feeds.Feeds[1].Pcnt, 0); // two feeds: none chosen
    EXPECT_FALSE(feeds.Nitrogen[0].Apply || feeds.Nitrogen[1].Apply);
    feeds.Nitrogen[0].Apply = true;
    feeds.RecalcNitrogen(0, true);
    feeds.Nitrogen[1].Apply = true;
    feeds.RecalcNitrogen(1, true);
    // In name order: Nitram, then Urea, which is ticked last.
    EXPECT_FALSE(feeds.Nitrogen[0].Apply);
    EXPECT_TRUE(feeds.Nitrogen[1].Apply);

    feeds.Position = 60;
    struct {
        int Hay, Silage;
        bool Accepted;
    } shares[] = {{60, 30, false}, {60, 40, true}, {0, 0, true}, {100, 0, true}};
    for (const auto &s : shares) {
        feeds.Feeds[0].Pcnt = s.Hay;
        feeds.Feeds[1].Pcnt = s.Silage;
        EXPECT_EQ(feeds.CheckOK().isEmpty(), s.Accepted) << s.Hay << "+" << s.Silage;
    }
    EXPECT_EQ(TApplyFeeds(Top, april).CheckOK(), QString());
    feeds.Feeds[0].Pcnt = 60;
    feeds.Feeds[1].Pcnt = 30;
    EXPECT_EQ(feeds.CheckOK(), QStringLiteral("Please finish selecting the Supplementary Feeding to use"));

    // Hay only, repeated for 3 more months of which the plan has 2; nitrogen at the date only. An older entry of
    // the date goes.
    Top->Supplements.SetSupplement(505, QStringLiteral("Silage"), april, 32, TCurrency::FromInt(100),
                                   TCurrency::FromInt(2), TCurrency(), TCurrency::FromInt(5), QString());
    feeds.Feeds[0].Pcnt = 100;
    feeds.Feeds[1].Pcnt = 0;
    feeds.Feeds[0].Actual = TCurrency::FromInt(300);
    feeds.Nitrogen[1].Actual = TCurrency::FromInt(10);
    feeds.Repeat = 3;
    feeds.Apply();
    EXPECT_EQ(Entries(Top), (QStringList{QStringLiteral("1/4/25 Hay 32 rate 300.00 pcnt 0 apply 100"),
                                         QStringLiteral("1/4/25 Urea 1 rate 10.00 pcnt 46 apply 100"),
                                         QStringLiteral("1/5/25 Hay 32 rate 300.00 pcnt 0 apply 100"),
                                         QStringLiteral("1/6/25 Hay 32 rate 300.00 pcnt 0 apply 100")}));
    EXPECT_TRUE(Top->Supplements.Modified);
    // All feed: the date's nitrogen goes; the repeated months keep their feed.
    feeds.Position = 100;
    feeds.Repeat = 0;
    feeds.Apply();
    EXPECT_EQ(Entries(Top).size(), 3);
    EXPECT_FALSE(Entries(Top).join(u' ').contains(QStringLiteral("Urea")));
}

TEST_F(TPBApplyFeedsTest, TheSplitIsStoredWholeOrNotAtAll)
{
    TApplyFeeds feeds(Top, Day(1, 7));
    feeds.Position = 30;
    feeds.StorePosition();
    const auto before = Snapshot();
    feeds.Position = 80;
    FailAt(QStringLiteral("INSERT INTO PB_Slider"), 1);
    EXPECT_THROW(feeds.StorePosition(), EDatabaseError);
    EXPECT_EQ(Snapshot(), before);
    Registry::Entry<PB_Globals::TWriteHook>() = nullptr;
    feeds.StorePosition();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT BudgetID, PdkID, Position FROM PB_Slider")),
              QStringList{QStringLiteral("10|%1|80").arg(LivestockFixture::PdkTop)});
    EXPECT_EQ(RoundTo2(TCurrency::FromDouble(2.345)), TCurrency::FromDouble(2.35));
    EXPECT_EQ(RoundTo2(TCurrency::FromDouble(-2.345)), TCurrency::FromDouble(-2.35));
}
