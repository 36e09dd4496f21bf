// The stored harvest: the stock list's statement (locations, the zero threshold, the 12-month cut-off, the sort
// orders), each transaction's rows with their signs and what a feed or seed use and a transfer bring with them,
// the seed generations, and the deletion pairing a transfer with its receiving row; faults half-way leave every
// table as it was.
#include "tests/vek/inventory/HarvestStockFixture.h"

#include "vek/db/BrowseQueries.h"
#include "vek/db/Formulae.h"

#include <gtest/gtest.h>

namespace {

using namespace HarvestFixture;
using namespace HarvestStock;

class HarvestStockTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        Build();
    }
    void TearDown() override
    {
        FaultHook() = nullptr;
        Units::DestroyUnitsList();
        TVekDataFixture::TearDown();
    }
    static QStringList Sales()
    {
        return QueryRows(QStringLiteral("SELECT SoldTo, HarvDestID, NewHarvDestID, PrevHarvDestID, TotUnits, "
                                        "UnitPrice, TheDate, Class, Comment, [Year], CropID, VarietyID FROM "
                                        "HarvInvSales ORDER BY MergeJobNo"));
    }
    static QStringList Purchases()
    {
        return QueryRows(QStringLiteral("SELECT ConID, VarietyID, Cost, Quantity, TheDate, Purchase, BatchNo, "
                                        "CertificationNo, SeedGeneration, UseThisCost, LocID, TransactionType FROM "
                                        "Inventory WHERE InventoryID NOT IN (7701, 7702) ORDER BY InventoryID"));
    }
    static QStringList Snapshot()
    {
        return Sales() + Purchases() + QueryRows(QStringLiteral("SELECT VarietyID, SeedCost FROM CropVarieties"));
    }
    static TTransaction Entered(int Store, int Crop, int Mode, int Type, double Units)
    {
        TTransaction t = NewTransaction(Row(Store, Crop), Mode, 45500.75, QStringLiteral("2024"));
        t.RecordType = Type;
        t.TotUnits = Units;
        t.UnitPrice = 255;
        t.Comment = QStringLiteral("Load \"7\" o'clock; 50%_*");
        return t;
    }
    static double Stock(int Store, int Crop) { return Row(Store, Crop).SumOfTotUnits; }
};

TEST_F(HarvestStockTest, TheListSumsTheStoresMovementsByItsOptions)
{
    const auto rows = [](const TListOptions &O) {
        return QueryRows(QStringLiteral("SELECT Destination, CropName, Variety, Class, SumOfTotUnits, MaxOfUnitPrice, "
                                        "MaxOfTheDate FROM (%1) AS s")
                             .arg(StockListSQL(O)));
    };
    // The plan record and the buyer's delivery hold no stock; newest first by default.
    const QString silo = QStringLiteral("Silo \"A\" o'Neil");
    EXPECT_EQ(rows({}), (QStringList{silo + "|Lucerne|Hunter|-|40|90|45414", "Shed|Barley|Spartacus|F1|30|240|45413",
                                     silo + "|Barley|Spartacus|F1|100|250|45412"}));
    TListOptions shed;
    shed.Locations = {Shed};
    EXPECT_EQ(rows(shed).size(), 1);
    // Sums of 0.0000005 and below 0 are empty; 0.000002 is not.
    const struct {
        double Out;
        bool Shown;
    } residues[] = {{29.9999995, false}, {29.999998, true}, {31, false}};
    for (const auto &r : residues) {
        Exec(QStringLiteral("DELETE FROM HarvInvSales"));
        ExecValues(QStringLiteral("INSERT INTO HarvInvSales (ClientID, MergeJobNo, CropID, VarietyID, Class, "
                                  "HarvDestID, TotUnits, TheDate, SoldTo) VALUES (1, 99, 801, 811, 'F1', 22, %1, "
                                  "45420, 'C')")
                       .arg(r.Out, 0, 'f', 7));
        TListOptions o = shed;
        o.HideZero = true;
        EXPECT_EQ(rows(o).size(), r.Shown ? 1 : 0) << r.Out;
    }
    Exec(QStringLiteral("DELETE FROM HarvInvSales"));
    // The cut-off keeps its time of day: a last movement on the cut-off's own day is older.
    TListOptions old;
    old.HideOld = true;
    old.Cutoff = TwelveMonthsBefore(45413 + 365 + 0.25);
    EXPECT_DOUBLE_EQ(old.Cutoff, 45413.25);
    EXPECT_EQ(rows(old).size(), 1); // only the lucerne of the day after
    // Each sort order's first key.
    const struct {
        int Tag;
        const char *First;
    } sorts[] = {{1, "Shed|Barley"}, {2, "Shed|Barley"}, {3, "Silo \"A\" o'Neil|Lucerne"},
                 {5, "Shed|Barley"}, {6, "Silo \"A\" o'Neil|Lucerne"}};
    for (const auto &s : sorts) {
        TListOptions o;
        o.SortTag = s.Tag;
        EXPECT_TRUE(rows(o).value(0).startsWith(QString::fromUtf8(s.First))) << s.Tag << rows(o).join(';').toStdString();
    }
    EXPECT_EQ(SortKeys(5), (QStringList{"SumOfTotUnits ASC", "CropName", "Variety", "MaxOfTheDate DESC"}));
}

TEST_F(HarvestStockTest, TwelveMonthsBackClampsTheDayAndKeepsTheTime)
{
    EXPECT_DOUBLE_EQ(TwelveMonthsBefore(SysUtils::QDateToDateTime(QDate(2024, 2, 29)) + 0.5),
                     SysUtils::QDateToDateTime(QDate(2023, 2, 28)) + 0.5);
    EXPECT_DOUBLE_EQ(TwelveMonthsBefore(SysUtils::QDateToDateTime(QDate(2026, 12, 16)) + 10.0 / 24),
                     SysUtils::QDateToDateTime(QDate(2025, 12, 16)) + 10.0 / 24);
}

TEST_F(HarvestStockTest, EachTransactionWritesItsRowsWithTheirSigns)
{
    // The new row: the whole quantity on hand (a negative holding made positive), the highest price, the day.
    ExecValues(QStringLiteral("INSERT INTO HarvRecs (ClientID, JobNo, PdkID, [Year], CropCode, CropID, VarietyID, "
                              "TheDate, PABRID, HarvDestID, TotUnits, UnitPrice, Class) VALUES (1, 9006, 10, '2024', "
                              "'A', 801, 811, 45415, 0, 22, -42.5, 1, 'F1')"));
    const TTransaction fresh = NewTransaction(Row(Shed, Barley), hmSell, 45500.75, QStringLiteral("2024"));
    EXPECT_DOUBLE_EQ(fresh.TotUnits, 12.5);
    EXPECT_DOUBLE_EQ(fresh.UnitPrice, 240);
    EXPECT_DOUBLE_EQ(fresh.TheDate, 45500);
    EXPECT_EQ(fresh.RecordType, rtSale);
    EXPECT_EQ(NewTransaction(Row(Shed, Barley), hmAdjust, 45500, {}).RecordType, rtAdjust);
    Exec(QStringLiteral("DELETE FROM HarvRecs WHERE JobNo = 9006"));

    const QString note = QStringLiteral("Load \"7\" o'clock; 50%_*");
    const TSeedGeneration seed = NextSeedGeneration(Barley, Spartacus);
    EXPECT_TRUE(seed.Found);
    EXPECT_EQ(seed.CertificationNo, QStringLiteral("C-10"));
    EXPECT_EQ(seed.SeedGeneration, QStringLiteral("4"));
    const TSeedGeneration none = NextSeedGeneration(Lucerne, Hunter);
    EXPECT_FALSE(none.Found);
    EXPECT_EQ(none.SeedGeneration, QStringLiteral("1"));

    const struct {
        const char *Name;
        int Store, Crop, Mode, Type;
        double Units;
        int Destination, Feed;
        QStringList Sales, Purchases;
        double SiloStock;
    } cases[] = {
        {"sale", SiloA, Barley, hmSell, rtSale, 20, Buyer, 0,
         {"C|21|23|21|20|255|27/07/2024|F1|" + note + "|2024|801|811"}, {}, 80},
        {"feed", SiloA, Barley, hmSell, rtFeed, 10, 0, FeedItem,
         {"F|21|-|21|10|255|27/07/2024|F1|" + note + "|2024|801|811"}, {"601|-|255|10|27/07/2024|True|-|-|-|True|21|P"}, 90},
        // 3 t into kilograms, at the seed's batch and generation; the variety's seed cost becomes the price.
        {"seed", SiloA, Barley, hmSell, rtSeed, 3, Buyer, 0,
         {"S|21|-|21|3|255|27/07/2024|F1|" + note + "|2024|801|811"},
         {"-|811|255|3000|27/07/2024|True|C-10/4|C-10|4|True|21|P"}, 97},
        // Bales do not convert to kilograms: the quantity stays.
        {"seed of incompatible units", SiloA, Lucerne, hmSell, rtSeed, 4, 0, 0,
         {"S|21|-|21|4|255|27/07/2024|-|" + note + "|2024|802|812"}, {"-|812|255|4|27/07/2024|True|-|-|1|True|21|P"}, 36},
        {"transfer", SiloA, Barley, hmSell, rtTransfer, 8, Shed, 0,
         {"T|21|22|21|8|255|27/07/2024|F1|" + note + "|2024|801|811", "L|22|-|21|-8|255|27/07/2024|F1|" + note + "|2024|801|811"},
         {}, 92},
        {"adjust down by 5", SiloA, Barley, hmAdjust, rtSale, -5, Buyer, 0,
         {"A|21|-|21|5|255|27/07/2024|F1|" + note + "|2024|801|811"}, {}, 95},
        {"add 10", SiloA, Barley, hmAdd, rtSale, 10, 0, 0,
         {"M|21|-|21|-10|255|27/07/2024|F1|" + note + "|2024|801|811"}, {}, 110},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Exec(QStringLiteral("DELETE FROM HarvInvSales"));
        Exec(QStringLiteral("DELETE FROM Inventory WHERE InventoryID NOT IN (7701, 7702)"));
        TTransaction t = Entered(c.Store, c.Crop, c.Mode, c.Type, c.Units);
        t.NewHarvDestID = c.Destination;
        t.FeedID = c.Feed;
        const TSeedGeneration s = NextSeedGeneration(c.Crop, t.Stock.VarietyID);
        PostTransaction(t, s.Found ? s.CertificationNo + QStringLiteral("/") + s.SeedGeneration : QString(), s);
        EXPECT_EQ(Sales(), c.Sales);
        EXPECT_EQ(Purchases(), c.Purchases);
        EXPECT_DOUBLE_EQ(Stock(SiloA, c.Crop), c.SiloStock);
    }
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT SeedCost FROM CropVarieties WHERE VarietyID = 811")),
              QStringList{"255"});
    // The transfer's receiving row is two record IDs above it and the shed holds the 8.
    Exec(QStringLiteral("DELETE FROM HarvInvSales"));
    TTransaction t = Entered(SiloA, Barley, hmSell, rtTransfer, 8);
    t.NewHarvDestID = Shed;
    PostTransaction(t, {}, {});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MergeJobNo - %1 FROM HarvInvSales WHERE SoldTo = 'L'").arg(t.MergeJobNo)),
              QStringList{"2"});
    EXPECT_DOUBLE_EQ(Stock(Shed, Barley), 38);
}

TEST_F(HarvestStockTest, AFaultHalfWayWritesNothing)
{
    for (int step : {1, 2, 3}) {
        SCOPED_TRACE(step);
        const QStringList before = Snapshot();
        FaultHook() = [step](int Step) {
            if (Step == step)
                throw EDatabaseError(QStringLiteral("disk full"));
        };
        TTransaction t = Entered(SiloA, Barley, hmSell, step == 2 ? rtSeed : rtTransfer, 8);
        t.NewHarvDestID = Shed;
        EXPECT_THROW(PostTransaction(t, QStringLiteral("B-1"), {}), EDatabaseError);
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(HarvestStockTest, DeletingATransferTakesItsReceivingRowOrNothing)
{
    const auto sale = [](int Merge, const char *SoldTo, int Dest, int NewDest, double Units, const char *Time) {
        ExecValues(QStringLiteral("INSERT INTO HarvInvSales (ClientID, MergeJobNo, CropID, VarietyID, Class, "
                                  "HarvDestID, NewHarvDestID, TotUnits, TheDate, TheTime, SoldTo, [Year]) VALUES (1, "
                                  "%1, 801, 811, 'F1', %2, %3, %4, 45500, %5, '%6', '2024')")
                       .arg(Merge)
                       .arg(Dest)
                       .arg(NewDest > 0 ? QString::number(NewDest) : QStringLiteral("NULL"))
                       .arg(Units)
                       .arg(QLatin1String(Time))
                       .arg(QLatin1String(SoldTo)));
    };
    const auto merges = [] { return QueryRows(QStringLiteral("SELECT MergeJobNo FROM HarvInvSales ORDER BY 1")); };
    // Paired by "plus 2" among two candidates; a second transfer whose receiving row is the only candidate (an ID
    // drawn between them); a third whose receiving row went to another store.
    sale(100, "T", 21, 22, 8, "NULL");
    sale(101, "L", 22, 0, -8, "NULL");
    sale(102, "L", 22, 0, -8, "NULL");
    sale(200, "t", 21, 22, 5, "0.5");
    sale(205, "L", 22, 0, -5, "0.5");
    sale(300, "T", 21, 22, 4, "0.75");
    sale(303, "L", 24, 0, -4, "0.75");
    EXPECT_EQ(ReceivingRowOf(100), 102);
    EXPECT_EQ(ReceivingRowOf(200), 205);
    EXPECT_EQ(ReceivingRowOf(300), 0);
    // The list leaves the receiving rows out, newest first.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MergeJobNo FROM (%1) AS d").arg(DeletionListSQL(Barley, Spartacus))),
              (QStringList{"300", "200", "100"}));
    EXPECT_THROW(DeleteTransaction(300), Exception);
    EXPECT_EQ(merges().size(), 7);
    // A fault after the first delete keeps both rows.
    FaultHook() = [](int) { throw EDatabaseError(QStringLiteral("disk full")); };
    EXPECT_THROW(DeleteTransaction(200), EDatabaseError);
    EXPECT_EQ(merges().size(), 7);
    FaultHook() = nullptr;
    DeleteTransaction(100);
    DeleteTransaction(200);
    EXPECT_EQ(merges(), (QStringList{"101", "300", "303"}));
    EXPECT_EQ(ListedAs(QStringLiteral("t")), QStringLiteral("Transfer"));
    EXPECT_EQ(ListedAs(QVariant()), QStringLiteral("Adjusted"));
    EXPECT_EQ(ListedAs(QStringLiteral("X")), QStringLiteral("Sale"));
    EXPECT_EQ(ToWithoutDestination(QStringLiteral("F")), QStringLiteral("On Farm Stock Feed"));
}

} // namespace

namespace {

// The browse of harvest sales reads the stock transactions: a sale with its buyer, a transfer with its receiving
// store, the receiving row itself left out.
TEST_F(HarvestStockTest, TheHarvestSalesBrowseListsTheTransactions)
{
    TTransaction sale = Entered(SiloA, Barley, hmSell, rtSale, 20);
    sale.NewHarvDestID = Buyer;
    PostTransaction(sale, {}, {});
    TTransaction transfer = Entered(SiloA, Barley, hmSell, rtTransfer, 8);
    transfer.NewHarvDestID = Shed;
    transfer.TheDate = 45501;
    PostTransaction(transfer, {}, {});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Location, Crop, Variety, Class, Buyer, Quantity, Unit, [Unit Price], "
                                       "[Total Value], Invoice FROM (%1) AS b")
                            .arg(BrowseQueries::BrowseSQL(QStringLiteral("HarvestSales")))),
              (QStringList{"Silo \"A\" o'Neil|Barley|Spartacus|F1|Buyer|20|t|255|5100|Load \"7\" o'clock; 50%_*",
                           "Silo \"A\" o'Neil|Barley|Spartacus|F1|Shed|8|t|255|2040|Load \"7\" o'clock; 50%_*"}));
}

} // namespace
