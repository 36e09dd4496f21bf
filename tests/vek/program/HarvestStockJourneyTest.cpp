// The stored harvest through the program itself, on the demonstration data of a fresh home folder: two on-farm
// stores added on the storage locations page, a canola load delivered into one through the activity wizard's
// harvest delivery page; then, from "Inventory of Harvested Produce...", part of it sold, part kept as seed and part
// transferred to the other store, and the transfer deleted again. The stored rows are checked after each run. A
// cotton module of the demonstration data gets its bales from a gin's results file through "Cotton Ginning
// Results..." and is reviewed in the gin results window, where its seed and mote are entered.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QFile>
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
                        "Next moCroppedAreas=Canola\\Hyola* Next NewConsumable Selections[0,Class]=CAN1 "
                        "Selections[0,Receipt]=CAN-1 Selections[0,TotUnits]=61.5 Selections[0,BasePrice]=640 "
                        "Selections[0,HarvDestID]=Home%20Silo Commit"),
         // The crop's class, made from the lines page as the user makes one.
         QStringLiteral("CropSetupForm: btAddClass btClose"),
         QStringLiteral("frmHarvestClass: edClass=CAN1 edBasePrice=640 btOK")},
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

// A delivery of 1e300 t is refused in its cell with a note naming the column, where the script stops; the wizard
// then closed (its question answered No) stores nothing of it.
TEST_F(HarvestStockJourney, AHarvestQuantityBeyondReasonIsRefusedInItsCell)
{
    const TRun run = RunProgram(
        Home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,PaddockActivitiesDiary1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("ParentPanel: Add; "
                         "WizardForm: lbOperations=Harvest%20Delivery rbActual edTheDate=18/11/2026 edSeason=2026 "
                         "Next moCroppedAreas=Canola\\Hyola* Next NewConsumable Selections[0,Receipt]=CAN-9 "
                         "Selections[0,TotUnits]=1e300 Commit")}});
    const QStringList wizard = Matching(run.Lines, QStringLiteral("Dialog: WizardForm: "));
    ASSERT_EQ(wizard.size(), 1) << Transcript(run);
    EXPECT_TRUE(wizard[0].endsWith(QStringLiteral(
        "-> failed at Selections[0,TotUnits]=1e300: Selections refused 1e300: '1e300' is not a valid value for Total "
        "Units. It takes a number from 0 to 99999999.")))
        << wizard[0].toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(run);
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT COUNT(*) FROM HarvRecs WHERE Receipt = 'CAN-9' OR TotUnits > 1e6")),
              QStringList{"0"});
}

TEST_F(HarvestStockJourney, AGinsResultsFileIsImportedAndTheModuleReviewed)
{
    Run(QStringLiteral("DemoSwitch"), {});
    if (HasFatalFailure())
        return;
    // A cotton crop on River Flat in 2026 with two modules, M-7 of 1000 kg and M-8.
    for (const char *sql :
         {"INSERT INTO CropNames (ClientID, CropID, CropName, CropType) SELECT ClientID, 99001, 'Cotton', 'Cotton' FROM "
          "PdkStats WHERE Pdk = 'River Flat'",
          "INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, Area) SELECT ClientID, PdkID, '2026', "
          "'Q', 99001, 10 FROM PdkStats WHERE Pdk = 'River Flat'",
          "INSERT INTO HarvRecs (ClientID, JobNo, HarvRecsKey, PdkID, [Year], CropCode, CropID, PABRID, Receipt, "
          "TotUnits, TheDate, Area) SELECT ClientID, 99001, 99001, PdkID, '2026', 'Q', 99001, 0, 'M-7', 1000, 46300, 10 "
          "FROM PdkStats WHERE Pdk = 'River Flat'",
          "INSERT INTO HarvRecs (ClientID, JobNo, HarvRecsKey, PdkID, [Year], CropCode, CropID, PABRID, Receipt, "
          "TotUnits, TheDate, Area) SELECT ClientID, 99002, 99002, PdkID, '2026', 'Q', 99001, 0, 'M-8', 2000, 46301, 10 "
          "FROM PdkStats WHERE Pdk = 'River Flat'"})
        ASSERT_EQ(Rows(Data(), QString::fromLatin1(sql), true), QStringList()) << sql;
    const QString file = Home.path() + QStringLiteral("/gin.csv");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Gin ID,Module,Bale,Lint Kg,Price,Grade\r\nNamoi,m-7,B1,227,1.50,\"S\"\"M; 50%\"\r\n,M-7,B2,200,1.50,"
                "M\r\n,M-8,B3,210,1.60,M\r\n,X-9,B4,100,1,M\r\n");
    }
    Run(QStringLiteral("DemoSwitch,ImportCottonGinningResults1,CottonRecords1"),
        {QStringLiteral("fmImportCottonGinningCSV: btnBrowse cbSeason=2026 grdMapping[1,1]=*%20Module%20Number "
                        "grdMapping[1,2]=*%20Bale%20Number grdMapping[1,3]=Bale%20Weight%20(Lint%20Kg) "
                        "grdMapping[1,4]=Base%20Price/Kg grdMapping[1,5]=GradeCode grab btnImport"),
         QStringLiteral("OpenDialog: fileNameEdit=") + file + QStringLiteral(" buttonBox"),
         QStringLiteral("MemoEditForm: grab btOK"),
         QStringLiteral("CottonTestfrm: edSeedKg=550 edMoteKg=20 edGinningCost=30 grab btnClose")});
    if (HasFatalFailure())
        return;
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT h.Receipt, c.BaleNumbers, c.LintKg, c.GrossIncome, c.GradeCode FROM "
                                          "CottRecs c JOIN HarvRecs h ON h.HarvRecsKey = c.HarvRecsKey ORDER BY "
                                          "c.BaleNumbers")),
              (QStringList{"M-7|B1|227.0|340.5|S\"M; 50%", "M-7|B2|200.0|300.0|M", "M-8|B3|210.0|336.0|M"}));
    // The module seen in the window: lint 427 kg, seed and mote as entered, the trash what is left of it.
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT Receipt, TotCottonUnits, SeedKg, MoteKg, TrashKg, GinningCostPerBale, "
                                          "printf('%.2f', TurnOut), printf('%.2f', UnitPrice) FROM HarvRecs WHERE "
                                          "HarvRecsKey IN (99001, 99002) ORDER BY Receipt")).join(u'\n').toStdString(),
              (QStringList{"M-7|427.0|550.0|20.0|3.0|30.0|42.70|0.58", "M-8|210.0|||||10.50|0.00"}).join(u'\n').toStdString());
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT SourceField, DestField FROM ImportInfo WHERE ImportType = 9 ORDER BY "
                                          "SourceField")),
              (QStringList{"Bale|* Bale Number", "Grade|GradeCode", "Lint Kg|Bale Weight (Lint Kg)",
                           "Module|* Module Number", "Price|Base Price/Kg"}));
}

} // namespace
