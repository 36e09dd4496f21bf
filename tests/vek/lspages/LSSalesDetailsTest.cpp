// The sales details arithmetic: a sale row worked out again per changed column, the shadow rows with the strip's
// texts under a pinned money format, whether the rows may finish, what a new row takes, the selling method, and the
// share-out of the rows over the mobs sold (the stated splits, and several sale groups each keeping its head).

#include "platform/rtl/SysUtils.h"
#include "tests/vek/livestock/LivestockTestBase.h"
#include "vek/lspages/LSSalesDetails.h"

#include <gtest/gtest.h>

using namespace LSSalesDetails;

namespace {

QString Text(const TSaleFigures &R)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(R.Tally)
        .arg(R.AveWeight)
        .arg(R.TotWeight)
        .arg(R.PriceKg)
        .arg(R.SkinsPerHead)
        .arg(R.CostPerHead)
        .arg(R.TotVal);
}

TEST(LSSalesDetails, EachChangedColumnWorksOutTheRowAgain)
{
    struct TCase {
        const char *What;
        TSaleFigures Row;
        TSaleColumn Changed;
        const char *Expected; // Tally|AveWeight|TotWeight|PriceKg|Skins|CostPerHead|TotVal
    };
    const QList<TCase> cases{
        {"tally: value from weight, price and skins", {10, 400, 0, 2, 5, 0, 0}, scTally, "10|400|4000|2|5|0|8050"},
        {"a negative tally is none", {-3, 400, 0, 2, 5, 0, 0}, scTally, "0|400|0|2|5|0|0"},
        {"weight without a price a head: value", {10, 300, 0, 2, 0, 0, 0}, scAveWeight, "10|300|3000|2|0|0|6000"},
        {"weight with a price a head: the price a kilogram follows",
         {10, 400, 0, 0, 20, 500, 0}, scAveWeight, "10|400|4000|1.2|20|500|5000"},
        {"total weight: the average", {8, 0, 3200, 0, 0, 0, 0}, scTotWeight, "8|400|3200|0|0|0|0"},
        {"price a kilogram: value and price a head", {10, 400, 4000, 1.5, 10, 0, 0}, scPriceKg,
         "10|400|4000|1.5|10|610|6100"},
        {"skins: the same rule", {10, 400, 4000, 1.5, 20, 0, 0}, scSkinsPerHead, "10|400|4000|1.5|20|620|6200"},
        {"price a head with skins 20 and weight 400", {10, 400, 4000, 0, 20, 500, 0}, scCostPerHead,
         "10|400|4000|1.2|20|500|5000"},
        {"skins above the price a head: a positive price", {10, 400, 4000, 0, 600, 500, 0}, scCostPerHead,
         "10|400|4000|0.25|600|500|7000"},
        {"no weight and a price a head: value at the price a head", {4, 0, 0, 0, 0, 250, 0}, scCostPerHead,
         "4|0|0|0|0|250|1000"},
        {"total value: the price a head", {4, 0, 0, 0, 0, 0, 1000}, scTotVal, "4|0|0|0|0|250|1000"},
        {"total value of no head: 0", {0, 0, 0, 0, 0, 7, 1000}, scTotVal, "0|0|0|0|0|0|1000"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(Text(Recalculate(c.Row, c.Changed)), QLatin1String(c.Expected)) << c.What;
}

TEST(LSSalesDetails, TheStripReadsTheShadowRowsInTheMoneyFormat)
{
    TFormatSettings &f = SysUtils::FormatSettings();
    const TFormatSettings kept = f;
    f.CurrencyString = QStringLiteral("$");
    f.CurrencyFormat = 0;
    f.CurrencyDecimals = 2;
    f.DecimalSeparator = QLatin1Char('.');
    f.ThousandSeparator = QLatin1Char(',');
    TShadowRows rows;
    EXPECT_EQ(StripTexts(rows), (QStringList{QStringLiteral("0"), {}, {}, {}, {}, {}, {}}));
    const int a = rows.NewRow(), b = rows.NewRow();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    rows.Set(a, {0, 6, 400, 2400, 10, 3060, QStringLiteral("A")});
    rows.Set(b, {0, 4, 500, 2000, 0, 2000, QStringLiteral("B")});
    // 10 head, 4400 kg, 5060 of which 60 for skins.
    EXPECT_EQ(StripTexts(rows), (QStringList{QStringLiteral("10"), QStringLiteral("440.00"), QStringLiteral("4400.0"),
                                             QStringLiteral("$1.14"), QStringLiteral("$6.00"),
                                             QStringLiteral("$506.00"), QStringLiteral("$5,060.00")}));
    EXPECT_EQ(rows.GroupTally(QStringLiteral("A")), 6);
    // A removed row's key is not given again while a higher one stands.
    rows.Remove(a);
    EXPECT_EQ(rows.NewRow(), 3);
    EXPECT_EQ(rows.Row(0), nullptr);
    f = kept;
}

// A tally typed into a row is held to what its group has left beside the group's other rows.
TEST(LSSalesDetails, ATypedTallyIsHeldToWhatItsGroupHasLeft)
{
    const QList<TSaleGroup> groups{{QStringLiteral("A"), 10, {}}};
    TShadowRows rows;
    rows.Set(rows.NewRow(), {0, 6, 0, 0, 0, 0, QStringLiteral("A")});
    const int row = rows.NewRow();
    rows.Set(row, {0, 4, 0, 0, 0, 0, QStringLiteral("A")});
    const struct {
        const char *What;
        const char *Group;
        int Key, Typed, Tally;
    } cases[] = {{"more than is left", "A", row, 7, 4},
                 {"what is left", "A", row, 4, 4},
                 {"less than is left", "A", row, 3, 3},
                 {"a group not in the list", "B", row, 70, 70},
                 {"a row not yet shadowed, the others over the head", "A", 0, 1, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(ClampTypedTally(rows, groups, QLatin1String(c.Group), c.Key, c.Typed), c.Tally) << c.What;
    // The other rows alone over the head: abs(Count - others) as well.
    rows.Set(rows.NewRow(), {0, 8, 0, 0, 0, 0, QStringLiteral("A")});
    EXPECT_EQ(ClampTypedTally(rows, groups, QStringLiteral("A"), row, 0), 4);
}

TEST(LSSalesDetails, TheRowsFinishWhenTheyHoldTheHeadOfThePageAndOfEachGroup)
{
    const QList<TSaleGroup> groups{{QStringLiteral("A"), 6, {}}, {QStringLiteral("B"), 4, {}}};
    struct TCase {
        const char *What;
        int A, B, Total;
        bool Agree;
    };
    for (const TCase &c : QList<TCase>{{"both groups held", 6, 4, 10, true},
                                       {"the page short", 6, 3, 10, false},
                                       {"a group over its head, the page right", 7, 3, 10, false}}) {
        TShadowRows rows;
        rows.Set(rows.NewRow(), {0, c.A, 0, 0, 0, 0, QStringLiteral("A")});
        rows.Set(rows.NewRow(), {0, c.B, 0, 0, 0, 0, QStringLiteral("B")});
        EXPECT_EQ(TotalsAgree(rows, c.Total, groups), c.Agree) << c.What;
    }
    // A new row: the first group short of its head, with what is left of it; refused while all the head is held.
    TShadowRows rows;
    rows.Set(rows.NewRow(), {0, 6, 0, 0, 0, 0, QStringLiteral("A")});
    QString group;
    int tally = 0;
    ASSERT_TRUE(NewRowGroup(rows, 10, groups, group, tally));
    EXPECT_EQ(group, QStringLiteral("B"));
    EXPECT_EQ(tally, 4);
    rows.Set(rows.NewRow(), {0, 4, 0, 0, 0, 0, QStringLiteral("B")});
    EXPECT_FALSE(NewRowGroup(rows, 10, groups, group, tally));
}

TEST(LSSalesDetails, TheSellingMethodGoesBothWays)
{
    for (const auto &[stored, index] : QList<std::pair<int, int>>{{0, -1}, {1, 0}, {2, 1}})
        EXPECT_EQ(GetSellingMethodIndex(stored), index) << stored;
    EXPECT_EQ(GetSellingMethodIndex(7), 0);
    for (const auto &[index, stored] : QList<std::pair<int, int>>{{-1, 0}, {0, 1}, {1, 2}, {5, 1}})
        EXPECT_EQ(SetSellingMethod(index), stored) << index;
}

QStringList Shares(const QList<TSaleLine> &Rows, const QList<TSoldMob> &Mobs, const QList<TSaleGroup> &Groups)
{
    QStringList out;
    for (const TShare &s : ShareOut(Rows, Mobs, Groups))
        out << QStringLiteral("r%1 m%2 %3 cur%4 %5").arg(s.Row).arg(s.Mob).arg(s.Head).arg(s.CurrentMobTally).arg(s.Ratio);
    return out;
}

TEST(LSSalesDetails, TheRowsAreSharedOverTheMobsOfTheirGroup)
{
    const QString A = QStringLiteral("A"), B = QStringLiteral("B");
    // The stated split: 10 head of X (5 of 8 standing) and Y (5 of 5) in two rows of 5.
    EXPECT_EQ(Shares({{A, 5}, {A, 5}}, {{A, 5, 8, true}, {A, 5, 5, true}}, {{A, 10, {}}}),
              (QStringList{"r0 m0 2 cur3 0.2", "r0 m1 3 cur3 0.3", "r1 m0 3 cur5 0.3", "r1 m1 2 cur2 0.2"}));
    // Two groups and three mobs, the last mob chosen in the other group: each row's rest and each group's last row
    // stay in the group, so every mob gives the head it was chosen for (3, 4 and 3: the 10 moved out).
    EXPECT_EQ(Shares({{A, 4}, {A, 3}, {B, 3}}, {{A, 3, 3, true}, {A, 4, 4, true}, {B, 3, 10, true}},
                     {{A, 7, {}}, {B, 3, {}}}),
              (QStringList{"r0 m0 2 cur2 0.2", "r0 m1 2 cur2 0.2", "r1 m0 1 cur1 0.1", "r1 m1 2 cur2 0.2",
                           "r2 m2 3 cur10 0.3"}));
    // A mob without a line on the mob selection page gives nothing; a row of no head writes nothing.
    EXPECT_EQ(Shares({{A, 4}, {A, 0}}, {{A, 4, 4, false}, {A, 4, 4, true}}, {{A, 4, {}}}),
              (QStringList{"r0 m1 4 cur4 1"}));
}

} // namespace

class LSVendorDeclaration : public TLivestockTest {};

TEST_F(LSVendorDeclaration, TheNoticesDeclarationComesFirstThenTheFirstStatisticsRowsThenNone)
{
    Exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, MobID, VendorDEC) VALUES (1, 70, 102, 'NVD 1')"));
    Exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, MobID, VendorDEC) VALUES (1, 70, 103, 'NVD 2')"));
    Exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, MobID) VALUES (1, 71, 102)"));
    Exec(QStringLiteral("INSERT INTO QV_san (SANID, ClientID, JobNo, VendorDEC) VALUES (5, 1, 70, 'From the notice')"));
    Exec(QStringLiteral("INSERT INTO QV_san (SANID, ClientID, JobNo, VendorDEC) VALUES (6, 1, 72, '')"));
    EXPECT_EQ(LSSalesDetails::GetVendorDeclaration(70, true), QStringLiteral("From the notice"));
    EXPECT_EQ(LSSalesDetails::GetVendorDeclaration(70, false), QStringLiteral("NVD 1"));
    EXPECT_EQ(LSSalesDetails::GetVendorDeclaration(71, true), QString());
    EXPECT_EQ(LSSalesDetails::GetVendorDeclaration(72, true), QString());
}
