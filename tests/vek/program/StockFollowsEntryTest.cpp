// The stock on hand follows the activity records exactly, with the program wired: purchases of a herbicide in two
// batches, a wetting agent and gloves, then a spray job with a sundry saved through the activity wizard and
// deleted through the record deletion; after each step the stock per item, location and batch is the purchases
// less exactly the job's stored usage, and the batch picker lists the herbicide's two batches apart.

#include "tests/vek/program/WiredSprayJob.h"

#include "vek/entry/PickBatchNos.h"
#include "vek/inventory/InvStock.h"

namespace {

using namespace SprayJob;

class StockFollowsEntry : public TWiredSprayJob {
protected:
    void SetUp() override
    {
        TWiredSprayJob::SetUp();
        ExecValues(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination, OnFarm, InventoryStore) "
                                  "VALUES (1, 3, 'Chemical Shed', 0, -1)"));
        ExecValues(QStringLiteral(
            "INSERT INTO Inventory (ClientID, InventoryID, ConID, TheDate, Quantity, Cost, BatchNo, LocID, Purchase, "
            "TransactionType) VALUES (1, 8001, 301, 45400, 100, 10, 'G-17', 3, -1, 'P'), (1, 8002, 301, 45401, 50, "
            "10, 'G-18', 3, -1, 'P'), (1, 8003, 302, 45400, 20, 5, NULL, 3, -1, 'P'), (1, 8004, 201, 45400, 30, 2, "
            "NULL, 3, -1, 'P')"));
    }
    // The stock of the item now: of a batch at location 3, or (no batch) of the item anywhere, as its usage rows of
    // an item without tracking name no location.
    static double Stock(int Item, const QString &Batch)
    {
        return Batch.isEmpty() ? InvStock::CalculateStockOnHand(0, 1, Item, 0, 46000, QString())
                               : InvStock::CalculateStockOnHand(InvStock::soBatch | InvStock::soLocation, 1, Item, 3,
                                                                46000, Batch);
    }
    // The job's stored usage of the item: the spray lines split over their batch rows, the sundry lines whole.
    double Used(int Item, const QString &Batch)
    {
        if (Item == ItemGloves)
            return Scalar(QStringLiteral("SELECT Nz(SUM(Quantity), 0) FROM SundRecs WHERE ConID = %1").arg(Item))
                .toDouble();
        const QString split =
            Batch.isEmpty()
                ? QStringLiteral("SELECT Nz(SUM(AmountToDeductFromInventory), 0) FROM ChemRecs WHERE ConID = %1")
                      .arg(Item)
                : QStringLiteral("SELECT Nz(SUM(c.AmountToDeductFromInventory * b.BatchPC / 100), 0) FROM ChemRecs c "
                                 "INNER JOIN ChemRecsBatch b ON b.BatchID = c.BatchID WHERE c.ConID = %1 AND b.BatchNo "
                                 "= '%2'")
                      .arg(Item)
                      .arg(Batch);
        return Scalar(split).toDouble();
    }
    void ExpectStockIsPurchasesLessUsage(const char *Step)
    {
        SCOPED_TRACE(Step);
        const struct {
            int Item;
            const char *Batch;
            double Bought;
        } items[] = {{ConHerbicide, "G-17", 100}, {ConHerbicide, "G-18", 50}, {ConWetter, "", 20}, {ItemGloves, "", 30}};
        for (const auto &i : items) {
            const QString batch = QLatin1String(i.Batch);
            EXPECT_NEAR(Stock(i.Item, batch), i.Bought - Used(i.Item, batch), 1e-9) << i.Item << " " << i.Batch;
        }
        // The whole herbicide, over both batches: the split usage counts once.
        EXPECT_NEAR(Stock(ConHerbicide, QString()), 150 - Used(ConHerbicide, QString()), 1e-9);
    }
};

} // namespace

TEST_F(StockFollowsEntry, TheStockIsThePurchasesLessTheJobsUsageAfterSavingAndDeleting)
{
    ExpectStockIsPurchasesLessUsage("before the job");
    ASSERT_TRUE(Run({Choose(true), Next(), PickAreas(true), Next(), EnterSpray(), Next(), EnterSundry(), Finish()}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The job used something of each item, the herbicide from both batches.
    ASSERT_GT(Used(ConHerbicide, QStringLiteral("G-17")), 0);
    ASSERT_GT(Used(ConHerbicide, QStringLiteral("G-18")), 0);
    ASSERT_GT(Used(ConWetter, QString()), 0);
    ASSERT_GT(Used(ItemGloves, QString()), 0);
    ExpectStockIsPurchasesLessUsage("after saving");
    // The batch picker offers the two herbicide batches apart.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT BatchNo, Location FROM (%1) AS l")
                            .arg(PickBatchNos::LookupSQL(ConHerbicide, InvStock::ikChemical, 45453, true,
                                                         {true, true}))),
              (QStringList{QStringLiteral("G-17|Chemical Shed"), QStringLiteral("G-18|Chemical Shed")}));

    // Deleting the job's records puts every item back to its purchases.
    for (const QString &table : {QStringLiteral("ChemRecs"), QStringLiteral("SundRecs")})
        DeleteRecordsOn(table, Day);
    EXPECT_EQ(Used(ConHerbicide, QString()), 0);
    EXPECT_EQ(Used(ItemGloves, QString()), 0);
    ExpectStockIsPurchasesLessUsage("after deleting");
    EXPECT_NEAR(Stock(ConHerbicide, QStringLiteral("G-17")), 100, 1e-9);
    EXPECT_NEAR(Stock(ItemGloves, QString()), 30, 1e-9);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}
