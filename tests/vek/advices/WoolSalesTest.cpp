// Wool sales and summaries on a client made from schema/ beside another business unit with a lot and sale of the
// same shearing: making a sale ("none" for a blank number, a date and number taken), the unsold check as a table,
// the purge, deleting a sale in one transaction (a fault injected undoing it), the pick lists, the custom lot
// summary, each sale's totals (a missing sale skipped), the lamb marks and the shearing's summary row.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "vek/advices/WoolLots.h"
#include "vek/advices/WoolSales.h"

#include <QScopeGuard>

// Builds a small wool clip for one business unit in a test database, runs the WoolSales functions
// on it and reads the tables back as text rows joined by "|". SetUp links lots to sales through
// SummaryID, and the expected totals in the tests below are worked from that lot table. A changed
// weight, price or brand there therefore shifts figures in several tests at once. Unit 2's lot 91
// and sale 901 sit in the same shearing, so a query that forgets the unit shows up in the results.
class WoolSalesTest : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        Exec(QStringLiteral("INSERT INTO LS_Shearings (ShearingID, ClientID, [Name], StartDate) VALUES (301, 1, "
                            "'Spring', 45000)"));
        // Shearing 302 starts without lots or sales, which lets the tests use it for the empty
        // case and as the wrong shearing for a sale.
        Exec(QStringLiteral("INSERT INTO LS_Shearings (ShearingID, ClientID, [Name], StartDate) VALUES (302, 1, "
                            "'Autumn', 44000)"));
        int id = 1;
        // The type letter decides which figures a lot feeds: F counts as fleece bales, P as pieces
        // bales, and L marks lambs' wool. The rows have ClientID 0, yet unit 1's lots find their
        // descriptions through them.
        for (const auto &[brand, descr, type] : {std::tuple{41, "AAA", "F"}, std::tuple{42, "BBB", "P"},
                                                 std::tuple{43, "LLL", "L"}, std::tuple{44, "OOO", "O"}})
            Exec(QStringLiteral("INSERT INTO LS_WoolList (WoolListID, ClientID, WoolBrandID, Descr, WoolType) VALUES "
                                "(%1, 0, %2, '%3', '%4')")
                     .arg(id++)
                     .arg(brand)
                     .arg(QLatin1String(descr), QLatin1String(type)));
        // Lots of shearing 301: two sold at sale 801, one at 802, one without micron at 801, one brandless unsold;
        // the other unit's lot names sale 901 of its own.
        const struct {
            int Client, Lot, Brand;
            const char *Number;
            double Bales, GWeight, CWeight, GPrice, Micron;
            // A QVariant, so that lot 75 can have no sale at all; an empty one is written as SQL
            // NULL further down.
            QVariant Sale;
        } lots[] = {{1, 71, 41, "1", 4, 800, 560, 10, 20, 801},  {1, 72, 42, "2", 2, 300, 180, 5, 22, 801},
                    {1, 73, 43, "3", 1, 100, 70, 8, 18, 802},     {1, 74, 41, "4", 1, 200, 150, 9, 0, 801},
                    {1, 75, 0, "5", 1, 50, 25, 2, 25, QVariant()}, {2, 91, 41, "1", 9, 999, 999, 99, 30, 901}};
        for (const auto &l : lots)
            Exec(QStringLiteral("INSERT INTO LS_WoolLots (WoolLotID, ClientID, ShearingID, LotNumber, Buyerstype, "
                                "WoolBrandID, Bales, GWeight, CWeight, GPrice, Micron, SummaryID) VALUES (%1, %2, 301, "
                                "'%3', 'AFY', %4, %5, %6, %7, %8, %9, %10)")
                     .arg(l.Lot)
                     .arg(l.Client)
                     .arg(QLatin1String(l.Number))
                     .arg(l.Brand)
                     .arg(l.Bales)
                     .arg(l.GWeight)
                     .arg(l.CWeight)
                     .arg(l.GPrice)
                     .arg(l.Micron)
                     .arg(l.Sale.isNull() ? QStringLiteral("NULL") : l.Sale.toString()));
        // Sale 802 is stored with the literal number "none", the form a blank number takes, so a
        // blank number on day 45010 is already in use.
        for (const auto &[client, sale, number] :
             {std::tuple{1, 801, "A1"}, std::tuple{1, 802, "none"}, std::tuple{2, 901, "Z"}})
            Exec(QStringLiteral("INSERT INTO LS_WoolSales (SaleID, ClientID, ShearingID, SaleNumber, TheDate) VALUES "
                                "(%1, %2, 301, '%3', 45010)")
                     .arg(sale)
                     .arg(client)
                     .arg(QLatin1String(number)));
    }
    QStringList Table(const char *SQL) { return QueryRows(QLatin1String(SQL)); }
    // Snapshot of the lot-to-sale links and the sales of both units. Comparing two snapshots shows
    // a lost link, a lost sale and a change to the other unit; NULL reads as "-".
    QStringList Wool()
    {
        return Table("SELECT ClientID, WoolLotID, SummaryID FROM LS_WoolLots ORDER BY 1, 2") +
               Table("SELECT ClientID, SaleID, SaleNumber FROM LS_WoolSales ORDER BY 1, 2");
    }
};

TEST_F(WoolSalesTest, ANewSaleTakesAFreeDateAndNumberABlankNumberBeingNone)
{
    // 801 "A1" and 802 "none" are on day 45010; the other unit's "Z" does not block this unit.
    const struct {
        double Date;
        const char *Number;
        bool Made;
        // The number expected in the table, which differs from the entered one when that is blank.
        // It is unused where no sale is made.
        const char *Stored;
    } cases[] = {{45010, "A1", false, ""},   {45010, "", false, ""},         {45010, "12", true, "12"},
                 {45011, "", true, "none"},  {45010, "Z", true, "Z"},        {45012, "O'Hare \"1\"", true, "O'Hare \"1\""}};
    for (const auto &c : cases) {
        // A result above 0 is the new sale's id; a refused sale gives something not above 0. The
        // rows made stay for the cases that follow.
        const int id = WoolSales::AddSale(301, c.Date, QString::fromUtf8(c.Number));
        EXPECT_EQ(id > 0, c.Made) << c.Number;
        if (id > 0) {
            EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID, ShearingID, SaleNumber, TheDate FROM LS_WoolSales "
                                               "WHERE SaleID = %1")
                                    .arg(id)),
                      QStringList{QStringLiteral("1|301|%1|%2").arg(QString::fromUtf8(c.Stored), SysUtils::DateToStr(c.Date))});
            // Asked with the number as entered, not as stored: for the blank number on 45011 the
            // check has to find the row saved as "none".
            EXPECT_TRUE(WoolSales::SaleExists(301, c.Date, QString::fromUtf8(c.Number)));
        }
    }
}

TEST_F(WoolSalesTest, ALotIsUnsoldWithoutASaleOfItsOwnShearing)
{
    // The setups add up, so their order matters. The first links unit 1's lots to 801, the next
    // three change lot 75 alone, and the last moves the lots away, leaving unit 1 nothing in 301
    // to be unsold. Sale 901 does exist, but it belongs to the other unit and so does not count.
    const struct {
        const char *Setup;
        bool Unsold;
    } cases[] = {{"UPDATE LS_WoolLots SET SummaryID = 801 WHERE ClientID = 1", false},
                 {"UPDATE LS_WoolLots SET SummaryID = -1 WHERE WoolLotID = 75", true},
                 {"UPDATE LS_WoolLots SET SummaryID = NULL WHERE WoolLotID = 75", true},
                 {"UPDATE LS_WoolLots SET SummaryID = 901 WHERE WoolLotID = 75", true},
                 {"UPDATE LS_WoolLots SET ShearingID = 302 WHERE ClientID = 1", false}};
    Exec(QStringLiteral("INSERT INTO LS_WoolSales (SaleID, ClientID, ShearingID, SaleNumber) VALUES (803, 1, 302, 'x')"));
    for (const auto &c : cases) {
        Exec(QLatin1String(c.Setup));
        EXPECT_EQ(WoolSales::IsAnyWoolLotUnsold(301), c.Unsold) << c.Setup;
    }
    // With no lots at all (the last case moved them), and a lot of 302 linked to 803 there.
    Exec(QStringLiteral("UPDATE LS_WoolLots SET SummaryID = 803 WHERE ClientID = 1"));
    // Every lot of unit 1 is now in 302 and names 803, a sale of that same shearing, so nothing is
    // left unsold.
    EXPECT_FALSE(WoolSales::IsAnyWoolLotUnsold(302));
    // A sale of another shearing counts as no sale.
    Exec(QStringLiteral("UPDATE LS_WoolLots SET SummaryID = 801 WHERE WoolLotID = 71"));
    EXPECT_TRUE(WoolSales::IsAnyWoolLotUnsold(302));
}

TEST_F(WoolSalesTest, DeletingASaleUnlinksItsLotsInOneTransaction)
{
    const QStringList before = Wool();
    // The trigger makes the removal of the sale row fail. If the lots were unlinked outside the
    // same transaction, 71, 72 and 74 would have lost their sale while 801 still stood, and the
    // snapshots would differ.
    Raw(QStringLiteral("CREATE TRIGGER fail_sale BEFORE DELETE ON LS_WoolSales BEGIN SELECT RAISE(ABORT, 'injected'); "
                       "END"));
    EXPECT_THROW(WoolSales::DeleteSale(801), std::exception);
    EXPECT_EQ(Wool(), before);
    Raw(QStringLiteral("DROP TRIGGER fail_sale"));
    WoolSales::DeleteSale(801);
    // The three lots of 801 end with NULL, while lot 73 keeps 802 and the other unit's rows are
    // unchanged.
    EXPECT_EQ(Wool(), (QStringList{"1|71|-", "1|72|-", "1|73|802", "1|74|-", "1|75|-", "2|91|901", "1|802|none",
                                   "2|901|Z"}));
    EXPECT_TRUE(WoolSales::IsAnyWoolLotUnsold(301));
}

TEST_F(WoolSalesTest, ThePurgeRemovesOnlyTheShearingsSalesNoLotNames)
{
    // Neither 804 nor 902 is named by a lot, but 902 is the other unit's and must survive. The
    // returned count of 1 covers 804 alone.
    Exec(QStringLiteral("INSERT INTO LS_WoolSales (SaleID, ClientID, ShearingID, SaleNumber) VALUES (804, 1, 301, 'u')"));
    Exec(QStringLiteral("INSERT INTO LS_WoolSales (SaleID, ClientID, ShearingID, SaleNumber) VALUES (902, 2, 301, 'u')"));
    EXPECT_EQ(WoolSales::PurgeUnusedWoolSales(301), 1);
    EXPECT_EQ(Table("SELECT SaleID FROM LS_WoolSales ORDER BY SaleID"), (QStringList{"801", "802", "901", "902"}));
}

TEST_F(WoolSalesTest, ThePickListsHoldTheShearingsLotsAndTheSummarisedShearings)
{
    const QList<WoolSales::TPickLot> lots = WoolSales::PickLots(301);
    QStringList shown;
    for (const WoolSales::TPickLot &l : lots)
        shown << QStringLiteral("%1|%2|%3|%4|%5").arg(l.WoolLotID).arg(l.LotNumber, l.Descr, l.WoolType, l.BuyersType);
    // Lot 75 has no brand and is still listed, with empty description and type; an inner join to
    // the wool list would drop it. Lot 91 is left out as the other unit's.
    EXPECT_EQ(shown, (QStringList{"71|1|AAA|F|AFY", "72|2|BBB|P|AFY", "73|3|LLL|L|AFY", "74|4|AAA|F|AFY",
                                  "75|5|||AFY"}));
    // Spring's summary belongs to super summary 700, Autumn's does not; a super summary row is no shearing's.
    for (const auto &[id, shearing, super] : {std::tuple{601, 301, 0}, std::tuple{602, 302, 0}, std::tuple{700, 0, -1}})
        Exec(QStringLiteral("INSERT INTO LS_WoolSummaries (SummaryID, ClientID, ShearingID, IsSuperSummary) VALUES "
                            "(%1, 1, %2, %3)")
                 .arg(id)
                 .arg(shearing)
                 .arg(super));
    Exec(QStringLiteral("INSERT INTO LS_WoolSummariesToSuperSummaries (SummaryID, SuperSummaryID, ClientID) VALUES "
                        "(601, 700, 1)"));
    // Rows come by shearing name, so Autumn (602) precedes Spring (601). Selected reflects the
    // link row to 700, and an unlinked shearing is still offered.
    const QList<WoolSales::TPickShearing> items = WoolSales::PickShearings(700);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].Name, QStringLiteral("Autumn"));
    EXPECT_EQ(items[0].SummaryID, 602);
    EXPECT_FALSE(items[0].Selected);
    EXPECT_EQ(items[1].Name, QStringLiteral("Spring"));
    EXPECT_EQ(items[1].SummaryID, 601);
    EXPECT_TRUE(items[1].Selected);
}

TEST_F(WoolSalesTest, TheFiguresOfASetOfLots)
{
    // Lots 71, 72 and 74 (74 without micron): micron (20 x 800 + 22 x 300) / 1100; 75 has no brand.
    const WoolSales::TLotFigures f = WoolSales::LotSummary(301, {71, 72, 74, 75, 999});
    EXPECT_DOUBLE_EQ(f.GreasyKg, 1350);
    EXPECT_DOUBLE_EQ(f.CleanKg, 915);
    EXPECT_DOUBLE_EQ(f.Gross, 8000 + 1500 + 1800 + 100);
    EXPECT_DOUBLE_EQ(f.Bales, 8);
    EXPECT_DOUBLE_EQ(f.FleeceBales, 5);
    EXPECT_DOUBLE_EQ(f.PiecesBales, 2);
    EXPECT_EQ(f.Lots, 4);
    // Micron is weighted by greasy weight. Lot 74 has none, so its 200 kg stay out of the divisor
    // (1350 - 200 = 1150) though they count in GreasyKg; otherwise the mean would be pulled down.
    EXPECT_DOUBLE_EQ(f.Micron(), (20.0 * 800 + 22 * 300 + 25 * 50) / 1150);
    EXPECT_DOUBLE_EQ(f.AvWgt(), 1350.0 / 8);
    EXPECT_DOUBLE_EQ(f.AvLot(), 2);
    EXPECT_DOUBLE_EQ(f.AvYield(), 915.0 / 1350 * 100);
    // No lots: every division 0.
    const WoolSales::TLotFigures none = WoolSales::LotSummary(301, {});
    // Printing with %g would expose a NaN or infinity from a division by zero as text.
    EXPECT_EQ(QString::asprintf("%g %g %g %g", none.Micron(), none.AvWgt(), none.AvLot(), none.AvYield()),
              QStringLiteral("0 0 0 0"));
}

TEST_F(WoolSalesTest, EachSalesTotalsAreWrittenAndAMissingSaleIsSkipped)
{
    // No sale 805 exists, so lot 75 now points nowhere. Its id has to come back in the list while
    // the other sales are still totalled.
    Exec(QStringLiteral("UPDATE LS_WoolLots SET SummaryID = 805 WHERE WoolLotID = 75"));
    QList<int> missing;
    WoolSales::UpdateWoolSales(301, missing);
    EXPECT_EQ(missing, QList<int>{805});
    EXPECT_EQ(Table("SELECT SaleID, TotalGreasyKg, TotalCleanKg, Bales, Flcs, Pcs, Gross, Round(AvgYield, 4), "
                    "Round(AvgMicron, 4), Round(AvWgt, 4), Round(AvLot, 4) FROM LS_WoolSales ORDER BY SaleID"),
              (QStringList{"801|1300|890|7|5|2|11300|68.4615|20.5455|185.7143|2.3333",
                           "802|100|70|1|0|0|800|70|18|100|1", "901|-|-|-|-|-|-|-|-|-|-"}));
}

TEST_F(WoolSalesTest, TheSummaryRowTakesEveryLotAndTheLambMarks)
{
    // All three records start marked as lambs (-1), so the test sees marks being cleared as well
    // as kept.
    for (const auto &[key, mob, tally] : {std::tuple{5001, 11, 300}, std::tuple{5002, 12, 100},
                                          std::tuple{5003, 12, 20}})
        Exec(QStringLiteral("INSERT INTO LS_WoolRecs (ClientID, ShearingID, WoolKey, MobID, Tally, Lambs) VALUES (1, "
                            "301, %1, %2, %3, -1)")
                 .arg(key)
                 .arg(mob)
                 .arg(tally));
    // Mob 12 gave a bale of the lambs' brand; mob 11's old mark is cleared.
    Exec(QStringLiteral("INSERT INTO LS_WoolBales (ClientID, ShearingID, BaleNumber, WoolBrandID, WoolKey, Weight) "
                        "VALUES (1, 301, 1, 43, 5002, 100)"));
    // The mark goes by mob, not by record: the bale names record 5002, and 5003 is marked too
    // because it shares mob 12. This runs before the summary, whose SumLambs of 120 is the tally
    // of the marked records, 100 + 20.
    WoolSales::UpdateLambMobs(301);
    EXPECT_EQ(Table("SELECT WoolKey, Lambs FROM LS_WoolRecs ORDER BY WoolKey"),
              (QStringList{"5001|False", "5002|True", "5003|True"}));
    WoolSales::UpdateWoolSummary(301);
    // The costs are added up and taken from the gross: 1000 + 200 leaves a net of 11000. The gross
    // must already be in the row, so the summary is updated first.
    WoolSales::WriteCosts(301, {1000, 0, 0, 200, 0, 0, 0});
    WoolSales::TSummary s;
    ASSERT_TRUE(WoolSales::ReadSummary(301, s));
    EXPECT_DOUBLE_EQ(s.SumTally, 420);
    EXPECT_DOUBLE_EQ(s.SumTotGfw, 1450);
    EXPECT_DOUBLE_EQ(s.SumTotCfw, 985);
    EXPECT_DOUBLE_EQ(s.SumBales, 9);
    EXPECT_DOUBLE_EQ(s.SumFlcs, 5);
    EXPECT_DOUBLE_EQ(s.SumPcs, 2);
    EXPECT_DOUBLE_EQ(s.SumLambs, 120);
    // Five lots, so the unsold lot 75 counts here, unlike in the totals by sale.
    EXPECT_DOUBLE_EQ(s.SumLots, 5);
    EXPECT_DOUBLE_EQ(s.SumGross, 12200);
    EXPECT_DOUBLE_EQ(s.AvGfw, 1450.0 / 420);
    EXPECT_DOUBLE_EQ(s.AvCfw, 985.0 / 420);
    EXPECT_DOUBLE_EQ(s.AveMicron, (20.0 * 800 + 22 * 300 + 18 * 100 + 25 * 50) / 1250);
    EXPECT_DOUBLE_EQ(s.SumNet, 12200 - 1200);
    // 5 / 2 = 2.5 is shown as 3, so a half rounds up and not to the even number.
    EXPECT_EQ(WoolSales::RatioText(s.SumFlcs, s.SumPcs), QStringLiteral("3 : 1"));
    // A shearing without lots or heads: figures 0, the ratio "0 : 0", the net minus the costs.
    WoolSales::UpdateWoolSummary(302);
    WoolSales::WriteCosts(302, {0, 0, 0, 0, 0, 0, 50});
    WoolSales::TSummary empty;
    ASSERT_TRUE(WoolSales::ReadSummary(302, empty));
    EXPECT_EQ(QString::asprintf("%g %g %g %g", empty.SumTotGfw, empty.AvGfw, empty.AveMicron, empty.SumNet),
              QStringLiteral("0 0 0 -50"));
    // Without pieces bales the ratio reads the bales, never "0 : 1".
    for (const auto &[fleece, pieces, text] : {std::tuple{0.0, 0.0, "0 : 0"}, std::tuple{3.0, 0.0, "3 : 0"},
                                               std::tuple{7.0, 2.0, "4 : 1"}})
        EXPECT_EQ(WoolSales::RatioText(fleece, pieces), QLatin1String(text)) << fleece << ' ' << pieces;
}
