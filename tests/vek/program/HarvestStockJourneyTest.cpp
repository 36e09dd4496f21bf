// The stored harvest through the program itself, on the demonstration data of a fresh home folder: two on-farm
// stores added on the storage locations page, a canola load delivered into one through the activity wizard's
// harvest delivery page; then, from "Inventory of Harvested Produce...", part of it sold, part kept as seed and part
// transferred to the other store, and the transfer deleted again. The stored rows are checked after each run.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

class HarvestStockJourney : public ::testing::Test {
protected:
    QTemporaryDir Home;
    QString Data() const { return Home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb"); }
    void Run(const QString &Commands, const QStringList &Dialogs, const QString &Answers = QString())
    {
        const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
        const TRun run = RunProgram(
            Home.path(), QStringLiteral("Update Financials=7,Backup Data=7") + Answers, {QStringLiteral("/nosplash")},
            {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), Commands},
             {QStringLiteral("VEK_SCRIPTED_DIALOGS"), Dialogs.join(QStringLiteral("; "))},
             {QStringLiteral("VEK_SCREENSHOT"),
              shots.isEmpty() ? QString() : shots + QStringLiteral("/harvest-stock-%1.png")}});
        ASSERT_TRUE(ScriptedRunDone(run, int(Dialogs.size())));
    }
    QStringList Sales() const
    {
        return Rows(Data(), QStringLiteral("SELECT s.SoldTo, d.Destination, n.Destination, s.TotUnits, s.Class FROM "
                                           "HarvInvSales s LEFT JOIN HarDsLst d ON d.HarvDestID = s.HarvDestID LEFT "
                                           "JOIN HarDsLst n ON n.HarvDestID = s.NewHarvDestID ORDER BY s.MergeJobNo"));
    }
    QStringList Stock() const
    {
        return Rows(Data(), QStringLiteral("SELECT Destination, Class, printf('%.2f', SUM(Qty)) FROM "
                                           "StoredHarvestProduce GROUP BY Destination, Class ORDER BY Destination"));
    }
};

TEST_F(HarvestStockJourney, ADeliveryIntoAStoreIsSoldKeptAsSeedAndTransferred)
{
    Run(QStringLiteral("DemoSwitch,mniStorageLocations,PaddockActivitiesDiary1"),
        {QStringLiteral("fmInvLists: btAddLocation edDestination=Home%20Silo cbIsHarvestDest cbOnFarm btPostLocation "
                        "btAddLocation edDestination=Bunker%20%22B%22 cbIsHarvestDest cbOnFarm btPostLocation "
                        "btCloseLocations"),
         QStringLiteral("ParentPanel: Add"),
         QStringLiteral("WizardForm: lbOperations=Harvest%20Delivery rbActual edTheDate=18/11/2026 edSeason=2026 "
                        "Next moCroppedAreas=Canola\\Hyola* Next Selections[0,Class]=CAN1 Selections[0,Receipt]=CAN-1 "
                        "Selections[0,TotUnits]=61.5 Selections[0,BasePrice]=640 "
                        "Selections[0,HarvDestID]=Home%20Silo Commit")},
        QStringLiteral(",Harvest Delivery=6"));
    if (HasFatalFailure())
        return;
    ASSERT_EQ(Rows(Data(), QStringLiteral("SELECT Destination, OnFarm, InventoryStore FROM HarDsLst WHERE OnFarm <> 0 "
                                          "ORDER BY Destination")),
              (QStringList{"Bunker \"B\"|-1|-1", "Home Silo|-1|-1"}));
    ASSERT_EQ(Stock(), QStringList{"Home Silo|CAN1|61.50"});

    // Sold, kept as seed, transferred: each from the store's one line, each a dialog of its own.
    Run(QStringLiteral("DemoSwitch,HarvInvMenu"),
        {QStringLiteral("SilosForm: btnSell btnSell btnSell grab btnClose"),
         QStringLiteral("SellHarvestForm: cbRecordType=Sold%20Commercially cbDestination=Junee%20Grain%20Terminal "
                        "edQuantity=10 edComment=Truck%20%22A%22%3B%20o'clock btOK"),
         QStringLiteral("SellHarvestForm: cbRecordType=On%20Farm%20Crop%20Seed edQuantity=1.5 btOK"),
         QStringLiteral("SellHarvestForm: cbRecordType=Transfer%20location cbDestination=Bunker%20%22B%22 "
                        "edQuantity=20 grab btOK")});
    if (HasFatalFailure())
        return;
    EXPECT_EQ(Sales(), (QStringList{"C|Home Silo|Junee Grain Terminal|10.0|CAN1", "S|Home Silo||1.5|CAN1",
                                    "T|Home Silo|Bunker \"B\"|20.0|CAN1", "L|Bunker \"B\"||-20.0|CAN1"}));
    EXPECT_EQ(Stock(), (QStringList{"Bunker \"B\"|CAN1|20.00", "Home Silo|CAN1|30.00"}));
    // The seed kept entered the consumables inventory as a purchase of the variety.
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT COUNT(*) FROM Inventory WHERE IFNULL(VarietyID, 0) > 0 AND Purchase <> 0 "
                                          "AND UseThisCost <> 0 AND TransactionType = 'P'")),
              QStringList{"1"});
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT Comment FROM HarvInvSales WHERE SoldTo = 'C'")),
              QStringList{"Truck \"A\"; o'clock"});

    // The transfer, the newest row, deleted: both its halves go.
    Run(QStringLiteral("DemoSwitch,HarvInvMenu"),
        {QStringLiteral("SilosForm: btnDelete btnClose"), QStringLiteral("invHarvSales: grab btnDelete btnClose")},
        QStringLiteral(",Delete Harvest Inventory Records...=6"));
    if (HasFatalFailure())
        return;
    EXPECT_EQ(Sales(), (QStringList{"C|Home Silo|Junee Grain Terminal|10.0|CAN1", "S|Home Silo||1.5|CAN1"}));
    EXPECT_EQ(Stock(), QStringList{"Home Silo|CAN1|50.00"});
}

} // namespace
