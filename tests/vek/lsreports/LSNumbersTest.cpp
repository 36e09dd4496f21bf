// The livestock numbers reports' data on the month of livestock data with money: the entries each mode offers and
// their renames, every entry's statement run with its dates and sort, the losses balances of all time, and the
// sales and purchases group figures with their zero guards.

#include "tests/vek/lsreports/NumbersFixture.h"
#include "vek/lsreports/LSNumbers.h"

#include <QRegularExpression>

using namespace LSNumbers;

namespace {

QStringList Captions(const QList<TEntry> &Entries)
{
    QStringList c;
    for (const TEntry &e : Entries)
        c << QString::number(e.Index) + QLatin1Char(':') + e.Caption;
    return c;
}

} // namespace

TEST(LSNumbersEntries, PrunedAndRenamedByMode)
{
    const QStringList plain = Captions(Entries(false, false, false));
    ASSERT_EQ(plain.size(), 10);
    EXPECT_EQ(plain.last(), QStringLiteral("9:Losses and Found balances - All Mobs"));
    EXPECT_EQ(plain[3], QStringLiteral("3:Sales report : Listed by Mobs"));
    // The cattle station without Pemberlo: 0 to 13, "Internal" read as "Group".
    const QStringList station = Captions(Entries(true, false, false));
    ASSERT_EQ(station.size(), 14);
    EXPECT_EQ(station[10], QStringLiteral("10:Group Transfers Out report : Listed by Mobs"));
    EXPECT_EQ(station[13], QStringLiteral("13:Group Transfers In repport : Listed by Mobs"));
    EXPECT_EQ(station[6], QStringLiteral("6:Purchases report : Listed by Mobs"));
    const QStringList quvo = Captions(Entries(true, true, true));
    ASSERT_EQ(quvo.size(), 16);
    EXPECT_EQ(quvo.mid(3, 4), (QStringList{QStringLiteral("3:External Sales report : Listed by Mobs"),
                                           QStringLiteral("4:External Sales report : Listed by Paddocks"),
                                           QStringLiteral("5:External Sales report : Listed by Sales Class"),
                                           QStringLiteral("6:External Purchases report : Listed by Mobs")}));
    EXPECT_EQ(quvo[15], QStringLiteral("15:Killed for Use Report: Grouped by Employee"));
    // Pemberlo outside the station mode adds nothing.
    EXPECT_EQ(Entries(false, false, true).size(), 10);
    EXPECT_EQ(Story(13), QStringLiteral("This report lists group transfers in listed by categories and mobs for the "
                                        "selected date range."));
}

TEST(LSNumbersTotals, WeightedAveragesAndZeroGuards)
{
    TSalesTotals t;
    EXPECT_EQ(t.AverageWeight(), 0);
    EXPECT_EQ(t.PricePerKg(), 0);
    EXPECT_EQ(t.PricePerHead(), 0);
    t.Add(3, 50, 4, 200, 600, 30, 0);
    t.Add(2, 60, 5, 300, 600, 0, 10);
    EXPECT_DOUBLE_EQ(t.AverageWeight(), 54.0);
    EXPECT_DOUBLE_EQ(t.PricePerKg(), 500.0 / 110.0);
    EXPECT_DOUBLE_EQ(t.PricePerHead(), 240.0);
    // A return cancelling the sales: no head, no averages; negative sums show as 0.
    TSalesTotals back;
    back.Add(2, 10, 1, 5, -50, -3, 0);
    back.Add(-2, 10, 1, 5, 0, 0, 0);
    EXPECT_EQ(back.AverageWeight(), 0);
    EXPECT_EQ(back.PricePerHead(), 0);
    EXPECT_EQ(TSalesTotals::Positive(back.Income), 0);
    EXPECT_EQ(TSalesTotals::Positive(back.MiscCosts), 0);

    TPurchaseTotals p;
    EXPECT_EQ(p.PriceInclMisc(), 0);
    p.Add(7, 770, 70);
    p.Add(3, 300, 0);
    EXPECT_DOUBLE_EQ(p.PriceExclMisc(), 100.0);
    EXPECT_DOUBLE_EQ(p.CostsExclMisc(), 1000.0);
    EXPECT_DOUBLE_EQ(p.PriceInclMisc(), 107.0);
    EXPECT_EQ(CauseLine(QStringLiteral("Fox"), 2), QStringLiteral("Fox (2)"));
}

class LSNumbersSQLTest : public TNumbersTest {
protected:
    QStringList Run(int Index, const QString &Columns, bool Quvo = false)
    {
        QString sql = EntrySQL(Index, Day(1), Day(31), Quvo, 1);
        // Only the columns asked for, in the statement's own order.
        const qsizetype from = sql.indexOf(QLatin1String(" FROM "), 0, Qt::CaseInsensitive);
        EXPECT_GT(from, 0);
        return QueryRows(QStringLiteral("SELECT ") + Columns + QStringLiteral(" FROM (") + sql + QStringLiteral(")"));
    }
};

TEST_F(LSNumbersSQLTest, EveryEntrysStatementWithItsDatesAndSort)
{
    using namespace LivestockFixture;
    // All changes of July by category, mob, date and job: June's births and losses of the rams are left out.
    const QStringList all = Run(neAllChanges, QStringLiteral("JobNo"));
    EXPECT_EQ(all.size(), 15);
    EXPECT_FALSE(all.contains(QStringLiteral("510")));
    EXPECT_TRUE(EntrySQL(neAllChanges, Day(1), Day(31), false, 1).contains(QLatin1String("LS_MobStats.TheDate >=")));
    // The client company's form: group transfers out as sales, transfers in as purchases.
    EXPECT_EQ(Run(neAllChanges, QStringLiteral("JobNo, Purchases, Sales, Transfers"), true)
                  .filter(QRegularExpression(QStringLiteral("^50[34]\\|"))),
              (QStringList{QStringLiteral("503|0|4|0"), QStringLiteral("504|6|0|0")}));
    // Deaths: the ewes' two and the mixed mob's correction, by mob; by paddock Flat (Riverbend) before Top.
    EXPECT_EQ(Run(neDeathsByMob, QStringLiteral("MobCode, Deaths, JobNo")),
              (QStringList{QStringLiteral("F-22-002-01A|2|505"), QStringLiteral("X-MX-004-01B|-1|511")}));
    EXPECT_EQ(Run(neDeathsByPaddock, QStringLiteral("Pdk, JobNo")),
              (QStringList{QStringLiteral("Flat|505"), QStringLiteral("Top|511")}));
    // Sales: by category and sale group (not in the stored date order, which would split the sheep), by paddock
    // (farm then paddock; the sale off farm has none) and by sale group and class.
    EXPECT_EQ(Run(neSalesByMob, QStringLiteral("JobNo, Sales, PricePerHead")),
              (QStringList{QStringLiteral("512|1|1200"), QStringLiteral("502|3|200"), QStringLiteral("523|2|300")}));
    EXPECT_EQ(Run(neSalesByPaddock, QStringLiteral("JobNo")),
              (QStringList{QStringLiteral("512"), QStringLiteral("523"), QStringLiteral("502")}));
    EXPECT_EQ(Run(neSalesByClass, QStringLiteral("Category, SaleGroup, JobNo")),
              (QStringList{Cattle + QStringLiteral("|ST|512"), QStringLiteral("Sheep|RA|502"),
                           QStringLiteral("Sheep|RA|523")}));
    EXPECT_EQ(Run(nePurchasesByMob, QStringLiteral("MobCode, Tally, TotVal, Nz(MiscCosts, 0)")),
              (QStringList{QStringLiteral("F-22-002-01A|7|770|70"), QStringLiteral("N-22-003-01B|3|300|0")}));
    // Losses: the mixed mob's loss and find, the ewes' loss; June's is outside.
    EXPECT_EQ(Run(neLossesByMob, QStringLiteral("MobCode, Losses, JobNo")),
              (QStringList{QStringLiteral("F-22-002-01A|2|505"), QStringLiteral("X-MX-004-01B|1|521"),
                           QStringLiteral("X-MX-004-01B|-1|522")}));
    EXPECT_EQ(Run(neLossesByPaddock, QStringLiteral("Pdk, JobNo")),
              (QStringList{QStringLiteral("Flat|505"), QStringLiteral("Top|521"), QStringLiteral("Top|522")}));
    // Group transfers out (job 503) and in (504, 1165).
    EXPECT_EQ(Run(neTransfersOutByMob, QStringLiteral("JobNo, Sales")), QStringList{QStringLiteral("503|4")});
    EXPECT_EQ(Run(neTransfersOutByPaddock, QStringLiteral("JobNo")), QStringList{QStringLiteral("503")});
    EXPECT_EQ(Run(neTransfersOutByClass, QStringLiteral("JobNo")), QStringList{QStringLiteral("503")});
    EXPECT_EQ(Run(neTransfersInByMob, QStringLiteral("JobNo, Tally")), QStringList{QStringLiteral("504|6")});
}

TEST_F(LSNumbersSQLTest, LossesBalancesAndKillsForUse)
{
    // All time, no dates: the rams' June loss counts (their last farm Hillside, of their last record); the mixed mob's loss and find cancel and are left out.
    const QString balances = EntrySQL(neLossBalances, Day(1), Day(31), false, 1);
    EXPECT_TRUE(balances.contains(QLatin1String("LAST(LSPdks_Reports.Farm)")));
    EXPECT_TRUE(balances.contains(QLatin1String("HAVING SUM(LS_MobStats.Losses) <> 0")));
    EXPECT_EQ(QueryRows(balances), (QStringList{QStringLiteral("Sheep|F-22-002-01A|F-22-002-01A mob|2|Riverbend"),
                                                QStringLiteral("Sheep|M-22-001-01A|M-22-001-01A mob|1|Hillside")}));
    EXPECT_TRUE(QueryRows(LossBalancesSQL(2)).isEmpty());
    // Kills for use: the reinstated one negative, the dogs' without an employee; by date (the ewes' on the 4th,
    // the reinstated rams' on the 5th), or the employees' before the dogs'.
    const QString byUnit = EntrySQL(neKilledByUnit, Day(1), Day(31), false, 1);
    EXPECT_TRUE(byUnit.endsWith(QLatin1String("\n\rORDER BY TheDate, Employee, NumberOfDeaths")));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT JobNo, ChildName, NumberOfDeaths, Purpose, EmployeeDisplay FROM (") +
                        byUnit + QStringLiteral(")")),
              (QStringList{QStringLiteral("506|Main Unit|1|Employee|") + Employee + QStringLiteral(" (E7)"),
                           QStringLiteral("501|Main Unit|-1|Employee|") + Employee + QStringLiteral(" (E7)"),
                           QStringLiteral("508|Main Unit|2|Dogs|Dogs")}));
    const QString byEmployee = EntrySQL(neKilledByEmployee, Day(1), Day(31), false, 1);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT JobNo FROM (") + byEmployee + QStringLiteral(")")),
              (QStringList{QStringLiteral("506"), QStringLiteral("501"), QStringLiteral("508")}));
    // The period narrows the kills: only the dogs' of the 20th.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT JobNo FROM (") + EntrySQL(neKilledByEmployee, Day(10), Day(31), false, 1) +
                        QStringLiteral(")")),
              QStringList{QStringLiteral("508")});
}

TEST_F(LSNumbersSQLTest, TheDeathCausesViewsColumns)
{
    // Every column the deaths listings read, a cause without its fate named "Unknown".
    LSBoundSQL::Insert(QStringLiteral("LS_DeathCauses"), {{QStringLiteral("ClientID"), 1},
                                                          {QStringLiteral("JobNo"), 511},
                                                          {QStringLiteral("MobID"), LivestockFixture::MobMixed},
                                                          {QStringLiteral("PdkID"), LivestockFixture::PdkTop},
                                                          {QStringLiteral("FateID"), 9},
                                                          {QStringLiteral("NumberOfDeaths"), 1}});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID, JobNo, MobID, PdkID, FateID, Name, NumberOfDeaths FROM "
                                       "vwLS_DeathCauses ORDER BY JobNo, FateID")),
              (QStringList{QStringLiteral("1|505|102|11|1|Fox|1"), QStringLiteral("1|505|102|11|2|Heat O'Neil \"Big\"|1"),
                           QStringLiteral("1|511|104|10|9|Unknown|1")}));
}
